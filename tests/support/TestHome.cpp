/*
 * Builds a throwaway product home in a temporary directory and points VELMORA_HOME at it. The
 * constructor creates the directory tree, copies the ini and the style sheet from the source tree,
 * and applies the given settings. It then optionally builds plant.db from the sample SQL script
 * and only after that sets VELMORA_HOME. The destructor stops logging if it was started and
 * restores the previous value, or unsets the variable. Settings go straight into the copied ini
 * through QSettings. Database work uses short-lived SQLite connections with unique names.
 */
#include "TestHome.h"

#include "log_api/LogApi.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>
#include <QUuid>

QString TestHome::sourceDir() {
    const QByteArray dir = qgetenv("VELMORA_SOURCE_DIR");
    return dir.isEmpty() ? QDir::currentPath() : QString::fromLocal8Bit(dir);
}

TestHome::TestHome(const QMap<QString, QString>& settings, bool withPlant) {
    // Saved before it is changed; an empty previous value is restored as unset.
    m_previousHome = qgetenv("VELMORA_HOME");
    const QString src = sourceDir();
    for (const char* sub :
         {"bin/linux-x86_64", "data/conf", "data/sample", "data/model", "log", "resource/style/light"}) {
        QDir().mkpath(file(sub));
    }
    QFile::copy(src + "/data/conf/velmora.ini", file("data/conf/velmora.ini"));
    // QFile::copy keeps the source permissions, which may forbid writing; owner read/write lets
    // setSetting update the copy.
    QFile(file("data/conf/velmora.ini")).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    QFile::copy(src + "/data/resource/style/light/velmora.qss", file("resource/style/light/velmora.qss"));
    for (auto it = settings.begin(); it != settings.end(); ++it) {
        setSetting(it.key(), it.value());
    }
    // m_valid is false if the temporary directory failed or if the plant database was requested
    // and could not be built.
    m_valid =
        m_dir.isValid() && (!withPlant || buildDatabase(src + "/data/sample/plant.sql", databasePath()));
    qputenv("VELMORA_HOME", m_dir.path().toLocal8Bit());
}

TestHome::~TestHome() {
    if (m_logging) {
        qov_public::StopLogSystem();
    }
    if (m_previousHome.isEmpty()) {
        qunsetenv("VELMORA_HOME");
    } else {
        qputenv("VELMORA_HOME", m_previousHome);
    }
}

void TestHome::startLogger() {
    qov_public::StartLogSystem("BASE", "velmora");
    m_logging = true;
}

void TestHome::setSetting(const QString& key, const QString& value) {
    QSettings ini(file("data/conf/velmora.ini"), QSettings::IniFormat);
    ini.setIniCodec("UTF-8");
    ini.setValue(key, value);
}

// Lines are gathered until one ends in ';' after trimming, and the gathered text then runs as one
// statement. Lines starting with '--' are skipped whole, while a trailing comment after code stays
// in the statement. Text after the last ';' is not run. The first statement that fails stops the
// build and returns false.
bool TestHome::buildDatabase(const QString& sqlFile, const QString& dbFile, QString* error) {
    QFile sql(sqlFile);
    if (!sql.open(QIODevice::ReadOnly)) {
        if (error)
            *error = "cannot read " + sqlFile;
        return false;
    }
    QTextStream in(&sql);
    in.setCodec("UTF-8");
    return withDatabase(dbFile, [&](QSqlDatabase& db) {
        QSqlQuery query(db);
        QString statement;
        while (!in.atEnd()) {
            const QString line = in.readLine();
            if (line.trimmed().startsWith("--"))
                continue;
            statement += line + "\n";
            if (line.trimmed().endsWith(';')) {
                if (!query.exec(statement)) {
                    if (error)
                        *error = query.lastError().text() + ": " + statement;
                    return false;
                }
                statement.clear();
            }
        }
        return true;
    });
}

bool TestHome::withDatabase(const QString& dbFile, const std::function<bool(QSqlDatabase& db)>& work) {
    // A UUID-based name keeps this connection apart from every other named connection.
    const QString name = "testdb_" + QUuid::createUuid().toString();
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
        db.setDatabaseName(dbFile);
        ok = db.open() && work(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}
