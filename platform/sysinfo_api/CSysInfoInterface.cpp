/*
 * Answers node and application queries. Node facts come from the name and domain given at
 * construction. Application lookups scan the configuration database when asked.
 * createSysInfoInstance reads the domain and node name from the platform configuration, and builds
 * the object only when the domain is a positive number. The database connection is created on the
 * first application lookup and kept in m_db for later calls.
 */
#include "sysinfo_api/CSysInfoInterface.h"

#include "config/CPlatformConfig.h"
#include "sqldb_api/CDbApi.h"

#include <QHostInfo>
#include <QSqlQuery>
#include <QVariant>

using qov_public::CPlatformConfig;

CSysInfoInterface::CSysInfoInterface(const std::string& nodeName, int domainId)
    : m_nodeName(nodeName), m_domainId(domainId) {}

CSysInfoInterface::~CSysInfoInterface() = default;

// Fills only nodeName and domainId and always returns 0. The other SNodeInfo fields keep whatever
// the caller put in them.
int CSysInfoInterface::getLocalNodeInfo(SNodeInfo& info) {
    info.nodeName = m_nodeName;
    info.domainId = m_domainId;
    return 0;
}

int CSysInfoInterface::getAppInfoBySubsystemId(int subsystemId, SAppInfo& info) {
    // The database object is created on first use and then reused. A failed open leaves it in
    // place, so the next call tries to open it again.
    if (!m_db) {
        m_db.reset(new qov_dbms::CDbApi());
    }
    if (!m_db->isOpen() && !m_db->open()) {
        return -1;
    }
    QSqlQuery query;
    // Rows come in descending APP_ID order, so the first match is the highest APP_ID. The isActive
    // check ends the loop at once when the query did not run, and the call then returns -1.
    m_db->execute("SELECT APP_ID, SUB_SYSTEM FROM sys_model_app_info ORDER BY APP_ID DESC", query);
    while (query.isActive() && query.next()) {
        // SUB_SYSTEM holds a comma list. For example, " 3, 7,,12" splits into " 3", " 7" and "12",
        // and after trimming the second entry matches subsystemId 7. An entry that is not a number
        // converts to 0, so subsystemId 0 would match it.
        const QStringList subs = query.value("SUB_SYSTEM").toString().split(',', Qt::SkipEmptyParts);
        for (const QString& sub : subs) {
            if (sub.trimmed().toInt() == subsystemId) {
                info.appId = query.value("APP_ID").toInt();
                return 0;
            }
        }
    }
    return -1;
}

bool createSysInfoInstance(boost::shared_ptr<CSysInfoInterface>& sysInfo) {
    sysInfo.reset();
    bool ok = false;
    // The default of 1 applies when the key is absent. A non-numeric or non-positive value makes
    // creation fail and leaves sysInfo empty.
    const int domainId = CPlatformConfig::value("node/domain_id", 1).toInt(&ok);
    if (!ok || domainId <= 0) {
        return false;
    }
    QString nodeName = CPlatformConfig::value("node/name").toString().trimmed();
    if (nodeName.isEmpty()) {
        // An empty or blank configured name falls back to the machine's host name.
        nodeName = QHostInfo::localHostName();
    }
    sysInfo.reset(new CSysInfoInterface(nodeName.toStdString(), domainId));
    return true;
}
