/*
 * Helpers for the FES page tests: a temporary working directory scoped to an object, a rewrite of
 * the test database's application table, whole-file read and write, and a lookup of the link
 * panel's widgets by object name. LinkPanel finds its widgets once, at construction; the helpers
 * after it dereference all five pointers, so isComplete() should be checked first.
 */
#pragma once

// Fixtures shared by the FES page tests.

#include "CFessim.h"
#include "TestHome.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPair>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

// Makes a fresh temporary directory the working directory while it lives: the page reads and
// writes "FesSimIP.txt" there.
class WorkingDir {
public:
    // The temporary directory exists before the constructor body switches into it.
    WorkingDir() : m_previous(QDir::currentPath()) { QDir::setCurrent(m_dir.path()); }
    // The destructor body runs before m_dir is destroyed, so the old directory is current again
    // before the temporary one is removed.
    ~WorkingDir() { QDir::setCurrent(m_previous); }
    WorkingDir(const WorkingDir&) = delete;
    WorkingDir& operator=(const WorkingDir&) = delete;

    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const { return m_dir.path() + "/" + name; }

private:
    QTemporaryDir m_dir;
    QString m_previous;
};

using AppRows = QList<QPair<int, QString>>;

// Replaces the application table of the test's database.
inline bool setApplications(const QString& dbFile, const AppRows& apps) {
    // Every old row is deleted first, so an empty list leaves the table empty; once a step fails,
    // && skips the remaining prepares and execs, and false is returned.
    return TestHome::withDatabase(dbFile, [&apps](QSqlDatabase& db) {
        QSqlQuery query(db);
        bool ok = query.exec("DELETE FROM sys_model_app_info");
        for (const auto& app : apps) {
            ok = ok && query.prepare(
                           "INSERT INTO sys_model_app_info (APP_ID, TAG_NAME, DESCRIPTION) VALUES (?, ?, ?)");
            query.addBindValue(app.first);
            query.addBindValue(app.second);
            // TAG_NAME and DESCRIPTION both get the same name.
            query.addBindValue(app.second);
            ok = ok && query.exec();
        }
        return ok;
    });
}

inline QByteArray readFile(const QString& path) {
    QFile file(path);
    // A missing file and an empty file both give an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // True only when the file opened and every byte was written; any earlier contents are
    // truncated.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// The link panel's widgets.
struct LinkPanel {
    // Any widget that is not found stays null.
    explicit LinkPanel(CFessim* page)
        : app(page->findChild<QComboBox*>("comboBox_app")),
          ip(page->findChild<QLineEdit*>("lineEdit_ip")),
          port(page->findChild<QLineEdit*>("lineEdit_port")),
          button(page->findChild<QPushButton*>("pushButton_connect")),
          status(page->findChild<QLabel*>("label_netStatus")) {}

    bool isComplete() const { return app && ip && port && button && status; }
    void setAddress(const QString& host, int portNo) {
        ip->setText(host);
        port->setText(QString::number(portNo));
    }
    // inputsEnabled and inputsDisabled are not opposites: when only some inputs are enabled, both
    // return false.
    bool inputsEnabled() const { return app->isEnabled() && ip->isEnabled() && port->isEnabled(); }
    bool inputsDisabled() const { return !app->isEnabled() && !ip->isEnabled() && !port->isEnabled(); }

    QComboBox* app;
    QLineEdit* ip;
    QLineEdit* port;
    QPushButton* button;
    QLabel* status;
};
