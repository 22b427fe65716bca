/*
 * Sets up and tears down the services the pages share, in a fixed order: the message bus and its
 * global processing thread, then a read-only database connection, then a location-to-domain map
 * read through that connection, then node information and the identity fields. initSystemResources
 * stops at the first step that fails and returns that step's code, so each later step can rely on
 * the earlier ones. releaseSystemResources undoes the steps and also runs from the destructor.
 */
#include "CSystemResources.h"

#include "msgbus_api/MsgBus.h"
#include "point_change_api/CDpcdaForApp.h"
#include "sqldb_api/CDbApi.h"

#include <QDebug>
#include <QSqlQuery>
#include <QVariant>

CSystemResources::CSystemResources() = default;

CSystemResources::~CSystemResources() {
    releaseSystemResources();
}

int CSystemResources::initSystemResources() {
    if (!initMsgBus()) {
        qDebug() << "初始化消息总线失败";
        return -1;
    }
    if (!initDbInterface()) {
        qDebug() << "初始化数据库接口失败";
        return -2;
    }
    // The map step supplies its own failure code, -3, which is passed on unchanged.
    const int mapResult = initLcId2DomainId();
    if (mapResult != 0) {
        return mapResult;
    }
    return initSysInfo();
}

bool CSystemResources::initMsgBus() {
    if (!qov_net::initMsgBus("velmoraAppName", "velmoraProcessName", true)) {
        qDebug() << "初始化消息总线失败";
        return false;
    }
    if (!qov_service::CDpcdaForApp::initGlobalThread(false)) {
        qDebug() << "初始化消息总线全局处理线程失败";
        return false;
    }
    return true;
}

bool CSystemResources::initDbInterface() {
    m_dbApi = new qov_dbms::CDbApi(qov_dbms::DB_CONN_MODEL_READ);
    if (!m_dbApi->open()) {
        qDebug() << "数据库接口打开失败";
        return false;
    }
    return true;
}

int CSystemResources::initLcId2DomainId() {
    QSqlQuery query;
    // Uses m_dbApi, so it needs initDbInterface to have succeeded first; initSystemResources keeps
    // that order. If a LOCATION_ID appears on several rows, the last row read decides its domain.
    m_dbApi->execute("SELECT LOCATION_ID,DOMAIN_ID FROM sys_model_location_info ORDER BY LOCATION_ID", query);
    if (!query.isActive()) {
        qDebug() << "查询表sys_model_location_info失败";
        return -3;
    }
    while (query.next()) {
        m_locationToDomain[query.value("LOCATION_ID").toInt()] = query.value("DOMAIN_ID").toInt();
    }
    return 0;
}

int CSystemResources::initSysInfo() {
    // The interface is created into the shared pointer, and a null result gives -4. The identity
    // fields below are set only after that check, so on failure they keep their defaults.
    createSysInfoInstance(m_sysInfo);
    if (!m_sysInfo) {
        return -4;
    }
    SNodeInfo node;
    m_sysInfo->getLocalNodeInfo(node);
    m_srcTag = QStringLiteral("velmora");
    m_srcDomainId = node.domainId;
    m_appId = 4;
    m_hostName = QString::fromStdString(node.nodeName);
    m_instName = QStringLiteral("velmoraInst");
    m_commName = QStringLiteral("velmoraCtlComm");
    // Both ids are reset here; runLoggedIn sets the logged-in user's ids after this call.
    m_userId = -1;
    m_userGroupId = -1;
    return 0;
}

// Releases in reverse order of setup: system information, then the database (closed before it is
// deleted), then the bus thread before the bus itself.
void CSystemResources::releaseSystemResources() {
    m_sysInfo.reset();
    if (m_dbApi) {
        m_dbApi->close();
        delete m_dbApi;
        m_dbApi = nullptr;
    }
    qov_service::CDpcdaForApp::releaseGlobalThread();
    qov_net::releaseMsgBus();
}

qov_dbms::CDbApi* CSystemResources::openDbApi() const {
    return m_dbApi && m_dbApi->isOpen() ? m_dbApi : nullptr;
}

int CSystemResources::getDomainIdByLocationId(int locationId) {
    // An unknown location is remembered with domain 0, as callers expect a stable answer.
    return m_locationToDomain.insert(locationId, m_locationToDomain.value(locationId, 0)).value();
}

int CSystemResources::getAppInfoBySubsystemId(int subSystemId, SAppInfo& out) {
    // Null before initSysInfo has run or when it failed.
    if (!m_sysInfo) {
        return -1;
    }
    m_sysInfo->getAppInfoBySubsystemId(subSystemId, out);
    return 0;
}
