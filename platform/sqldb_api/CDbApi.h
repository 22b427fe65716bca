#pragma once

#include <QSqlQuery>
#include <QString>
#include <QVariantList>

namespace qov_dbms {

enum EDbConnType { DB_CONN_MODEL_READ = 0 };

// One connection to the configuration database. QSQLITE on a file by default (read-only),
// QPSQL when the configuration names a PostgreSQL server. Each object has its own connection name,
// so objects may live in different threads.
class CDbApi {
public:
    explicit CDbApi(EDbConnType type = DB_CONN_MODEL_READ);
    ~CDbApi();
    CDbApi(const CDbApi&) = delete;
    CDbApi& operator=(const CDbApi&) = delete;

    bool open();
    bool isOpen() const;
    void close();

    // Runs sql on this connection; query is rebound to it and holds the result, positioned
    // before the first row. Fixed statement texts only: anything from the user or the
    // network goes through the bound form below.
    bool execute(const QString& sql, QSqlQuery& query);
    // Same, with positional '?' parameters bound in order.
    bool execute(const QString& sql, const QVariantList& params, QSqlQuery& query);

    EDbConnType type() const { return m_type; }
    QString connectionName() const { return m_connectionName; }
    QString lastError() const { return m_lastError; }

private:
    EDbConnType m_type;
    QString m_connectionName;
    QString m_lastError;
};

}  // namespace qov_dbms
