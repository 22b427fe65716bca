#pragma once

#include "sysinfo_api/SysInfoTypes.h"

#include <boost/shared_ptr.hpp>

#include <memory>

namespace qov_dbms {
class CDbApi;
}

// Node and application facts: the node from the configuration file, applications from
// the configuration database's sys_model_app_info.
class CSysInfoInterface {
public:
    CSysInfoInterface(const std::string& nodeName, int domainId);
    ~CSysInfoInterface();

    int getLocalNodeInfo(SNodeInfo& info);
    // The highest APP_ID whose SUB_SYSTEM list holds subsystemId; -1 and info untouched when none.
    int getAppInfoBySubsystemId(int subsystemId, SAppInfo& info);

private:
    std::string m_nodeName;
    int m_domainId;
    std::unique_ptr<qov_dbms::CDbApi> m_db;
};

// Fills sysInfo; false (and an empty pointer) when the node configuration is unusable.
bool createSysInfoInstance(boost::shared_ptr<CSysInfoInterface>& sysInfo);
