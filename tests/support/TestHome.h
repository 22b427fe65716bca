#pragma once

#include <QMap>
#include <QString>
#include <QTemporaryDir>

#include <functional>

class QSqlDatabase;

// A product home of a test's own: H/data/conf/velmora.ini, H/data/sample/plant.db built from the
// sample plant, the style sheet, H/log. Sets VELMORA_HOME for the test process while it lives.
class TestHome {
public:
    // settings: "group/key" -> value, written over the defaults.
    explicit TestHome(const QMap<QString, QString>& settings = {}, bool withPlant = true);
    ~TestHome();

    bool isValid() const { return m_valid; }
    QString path() const { return m_dir.path(); }
    QString file(const QString& relative) const { return m_dir.path() + "/" + relative; }
    QString databasePath() const { return file("data/sample/plant.db"); }
    void setSetting(const QString& key, const QString& value);
    // Starts the program's logger, writing to H/log; it stops before the home goes.
    void startLogger();

    static QString sourceDir();
    // Builds an SQLite file from an SQL script (statements end with ';' at a line end).
    static bool buildDatabase(const QString& sqlFile, const QString& dbFile, QString* error = nullptr);
    // Runs work on a connection of its own to an SQLite file, closed after; false when the file
    // does not open or work fails.
    static bool withDatabase(const QString& dbFile, const std::function<bool(QSqlDatabase& db)>& work);

private:
    QTemporaryDir m_dir;
    QByteArray m_previousHome;
    bool m_valid = false;
    bool m_logging = false;
};
