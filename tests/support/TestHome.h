#pragma once

#include <QMap>
#include <QString>
#include <QTemporaryDir>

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

    static QString sourceDir();
    // Builds an SQLite file from an SQL script (statements end with ';' at a line end).
    static bool buildDatabase(const QString& sqlFile, const QString& dbFile, QString* error = nullptr);

private:
    QTemporaryDir m_dir;
    QByteArray m_previousHome;
    bool m_valid = false;
};
