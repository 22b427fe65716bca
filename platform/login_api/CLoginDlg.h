#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace qov_dbms {
class CDbApi;
}

// The platform's login: user and password checked against sys_model_user_info, whose
// PASSWORD column holds "pbkdf2-sha256$<iterations>$<salt hex>$<key hex>".
class CLoginDlg : public QDialog {
    Q_OBJECT

public:
    explicit CLoginDlg(QWidget* parent = nullptr);
    ~CLoginDlg() override;

    // Filled after a successful login; ids stay untouched otherwise.
    int getUserInfo(int& userId, QString& userName, QString& userDesc);
    int getUserGroupInfo(int& groupId, QString& groupName, int& reserved);

    // Checks one stored PASSWORD value against a clear-text password.
    static bool verifyPassword(const QString& stored, const QString& password);
    static QString hashPassword(const QString& password, const QByteArray& salt, int iterations = 10000);

private slots:
    void onLogin();

private:
    bool checkCredentials(const QString& user, const QString& password, QString& error);

    QLineEdit* m_user;
    QLineEdit* m_password;
    QLabel* m_message;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    bool m_loggedIn = false;
    int m_userId = -1;
    int m_groupId = -1;
    QString m_userName;
    QString m_userDesc;
    QString m_groupName;
};
