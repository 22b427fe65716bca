/*
 * Opens one named Qt SQL connection per CDbApi object, with settings read from the configuration
 * each time open runs. QPSQL takes host, port, name, user and password keys; any other driver is
 * set up as SQLite on a file. execute rebinds the caller's QSqlQuery to this connection, runs
 * plain or bound statements and records failures in m_lastError. close, called by open and by the
 * destructor, removes the named connection.
 */
#include "sqldb_api/CDbApi.h"

#include "config/CPlatformConfig.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>

namespace qov_dbms {

namespace {

// Numbers connection names across all objects: the first gets velmora_db_0 and the next
// velmora_db_1, so objects in one process get distinct names.
QAtomicInt g_connectionCounter;

using qov_public::CPlatformConfig;

bool configureSqlite(QSqlDatabase& db, QString& error) {
    // A relative path such as the default data/sample/plant.db is resolved under the product home.
    const QString path =
        CPlatformConfig::homePath(CPlatformConfig::value("database/path", "data/sample/plant.db").toString());
    // The configuration database is only read; read-only also keeps a missing file from
    // being created empty and then "opening" fine.
    if (!QFileInfo(path).isFile()) {
        error = QStringLiteral("database file not found: ") + path;
        return false;
    }
    db.setDatabaseName(path);
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    return true;
}

void configurePostgres(QSqlDatabase& db) {
    db.setHostName(CPlatformConfig::value("database/host", "127.0.0.1").toString());
    db.setPort(CPlatformConfig::value("database/port", 5432).toInt());
    db.setDatabaseName(CPlatformConfig::value("database/name", "velmora").toString());
    db.setUserName(CPlatformConfig::value("database/user", "velmora").toString());
    db.setPassword(CPlatformConfig::value("database/password", "").toString());
}

}  // namespace

CDbApi::CDbApi(EDbConnType type)
    : m_type(type),
      m_connectionName(QStringLiteral("velmora_db_%1").arg(g_connectionCounter.fetchAndAddOrdered(1))) {}

CDbApi::~CDbApi() {
    close();
}

bool CDbApi::open() {
    // Dropping any earlier connection first lets open run again on the same object without
    // addDatabase clashing with its own name.
    close();
    const QString driver = CPlatformConfig::value("database/driver", "QSQLITE").toString();
    QSqlDatabase db = QSqlDatabase::addDatabase(driver, m_connectionName);
    bool ready = true;
    if (driver == QLatin1String("QPSQL")) {
        configurePostgres(db);
    } else {
        // Any driver name other than QPSQL takes this branch, not only QSQLITE.
        ready = configureSqlite(db, m_lastError);
    }
    // Skipped when configureSqlite already failed, so its file-not-found message is kept.
    if (ready && !db.open()) {
        m_lastError = db.lastError().text();
        ready = false;
    }
    return ready;
}

bool CDbApi::isOpen() const {
    return QSqlDatabase::contains(m_connectionName) &&
           QSqlDatabase::database(m_connectionName, false).isOpen();
}

void CDbApi::close() {
    if (!QSqlDatabase::contains(m_connectionName)) {
        return;
    }
    {
        // The handle is scoped so that it is destroyed before removeDatabase, which expects no
        // QSqlDatabase copies to still be in use.
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
}

bool CDbApi::execute(const QString& sql, QSqlQuery& query) {
    return execute(sql, QVariantList(), query);
}

bool CDbApi::execute(const QString& sql, const QVariantList& params, QSqlQuery& query) {
    // The query is rebound before the open check, so even on failure the caller's query refers to
    // this connection.
    query = QSqlQuery(QSqlDatabase::database(m_connectionName, false));
    if (!isOpen()) {
        m_lastError = QStringLiteral("connection not open");
        return false;
    }
    // Without parameters the text runs directly; with them, ok stays false unless prepare succeeds
    // and the bound exec does too.
    bool ok = params.isEmpty() ? query.exec(sql) : false;
    if (!params.isEmpty() && query.prepare(sql)) {
        for (const QVariant& param : params) {
            query.addBindValue(param);
        }
        ok = query.exec();
    }
    if (!ok) {
        // A failed prepare also lands here, with its error read from the query.
        m_lastError = query.lastError().text();
    }
    return ok;
}

}  // namespace qov_dbms
