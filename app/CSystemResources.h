#pragma once

#include "sysinfo_api/CSysInfoInterface.h"

#include <QMap>
#include <QString>

#include <boost/shared_ptr.hpp>

namespace qov_dbms {
class CDbApi;
}

// What the tab pages share: the configuration-database connection, the location-to-domain map,
// the identity that command heads carry and the system information. Made once by main on its stack.
class CSystemResources {
public:
    CSystemResources();
    ~CSystemResources();
    CSystemResources(const CSystemResources&) = delete;
    CSystemResources& operator=(const CSystemResources&) = delete;

    // 0, or the failed step: -1 bus, -2 database, -3 location map, -4 node information.
    int initSystemResources();
    void releaseSystemResources();

    // Null until the database step ran; present but not open when opening failed.
    qov_dbms::CDbApi* getDbApi() const { return m_dbApi; }
    // A usable connection: present and open. Null otherwise.
    qov_dbms::CDbApi* openDbApi() const;
    int getDomainIdByLocationId(int locationId);
    // 0 when the record was filled; -1, record untouched, without system information.
    int getAppInfoBySubsystemId(int subSystemId, SAppInfo& out);

    QString getSrcTag() const { return m_srcTag; }
    QString getHostName() const { return m_hostName; }
    QString getInstName() const { return m_instName; }
    QString getCommName() const { return m_commName; }
    int getSrcDomainId() const { return m_srcDomainId; }
    int getAppId() const { return m_appId; }
    int getUserId() const { return m_userId; }
    int getUserGroupId() const { return m_userGroupId; }
    void setUserId(int userId) { m_userId = userId; }
    void setUserGroupId(int groupId) { m_userGroupId = groupId; }

private:
    bool initMsgBus();
    bool initDbInterface();
    int initLcId2DomainId();
    int initSysInfo();

    qov_dbms::CDbApi* m_dbApi = nullptr;
    QMap<int, int> m_locationToDomain;
    QString m_srcTag;
    int m_srcDomainId = 0;
    int m_appId = 0;
    QString m_hostName;
    QString m_instName;
    QString m_commName;
    int m_userId = -1;
    int m_userGroupId = -1;
    boost::shared_ptr<CSysInfoInterface> m_sysInfo;
};
