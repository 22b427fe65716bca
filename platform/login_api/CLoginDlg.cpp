/*
 * Builds the login dialog in code and checks the entered user and password against the
 * configuration database. onLogin runs checkCredentials, which opens a CDbApi, looks the user up
 * by name with a bound parameter and checks the PASSWORD column with verifyPassword. On success it
 * stores the user and group fields, sets m_loggedIn and accepts the dialog; the getters report
 * those fields only after that. hashPassword produces values in the format verifyPassword reads.
 */
#include "login_api/CLoginDlg.h"

#include "sqldb_api/CDbApi.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPasswordDigestor>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>
#include <QVariant>

namespace {

// PBKDF2 output length in bytes; hashPassword and verifyPassword must use the same value.
const int kKeyLength = 32;

// Compares without an early exit so the time taken does not tell how much matched.
bool sameBytes(const QByteArray& a, const QByteArray& b) {
    // Sizes are compared first, so only keys of equal length reach the loop.
    if (a.size() != b.size()) {
        return false;
    }
    unsigned char diff = 0;
    for (int i = 0; i < a.size(); ++i) {
        // Any differing byte leaves bits set in diff, and diff is never cleared.
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    }
    return diff == 0;
}

}  // namespace

CLoginDlg::CLoginDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("CLoginDlg");
    setWindowTitle(QStringLiteral("用户登录"));
    m_user = new QLineEdit(this);
    m_user->setObjectName("lineEdit_user");
    m_password = new QLineEdit(this);
    m_password->setObjectName("lineEdit_password");
    m_password->setEchoMode(QLineEdit::Password);
    m_message = new QLabel(this);
    m_message->setObjectName("label_message");
    m_ok = new QPushButton(QStringLiteral("登录"), this);
    m_ok->setObjectName("pushButton_ok");
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("取消"), this);
    m_cancel->setObjectName("pushButton_cancel");

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("用户名"), m_user);
    form->addRow(QStringLiteral("密码"), m_password);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_message);
    layout->addLayout(buttons);

    connect(m_ok, &QPushButton::clicked, this, &CLoginDlg::onLogin);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

CLoginDlg::~CLoginDlg() = default;

int CLoginDlg::getUserInfo(int& userId, QString& userName, QString& userDesc) {
    // Returns -1 and leaves the arguments untouched until a login has succeeded; returns 0 after.
    if (!m_loggedIn) {
        return -1;
    }
    userId = m_userId;
    userName = m_userName;
    userDesc = m_userDesc;
    return 0;
}

int CLoginDlg::getUserGroupInfo(int& groupId, QString& groupName, int& reserved) {
    if (!m_loggedIn) {
        return -1;
    }
    groupId = m_groupId;
    groupName = m_groupName;
    // reserved is always set to 0.
    reserved = 0;
    return 0;
}

void CLoginDlg::onLogin() {
    QString error;
    // The user name is trimmed, but the password is used exactly as typed.
    if (checkCredentials(m_user->text().trimmed(), m_password->text(), error)) {
        m_loggedIn = true;
        accept();
        return;
    }
    m_message->setText(error);
    // On failure only the password is cleared and focused for a retry; the user name stays.
    m_password->clear();
    m_password->setFocus();
}

bool CLoginDlg::checkCredentials(const QString& user, const QString& password, QString& error) {
    qov_dbms::CDbApi db;
    // query is declared after db, so it is destroyed first, before db's destructor removes the
    // connection.
    if (!db.open()) {
        error = QStringLiteral("无法连接配置数据库：") + db.lastError();
        return false;
    }
    QSqlQuery query;
    db.execute(
        "SELECT u.USER_ID, u.USER_GROUP_ID, u.DESCRIPTION, u.PASSWORD, g.DESCRIPTION AS GROUP_DESC "
        "FROM sys_model_user_info u LEFT JOIN sys_model_user_group_info g ON g.USER_GROUP_ID = "
        "u.USER_GROUP_ID "
        "WHERE u.USER_NAME = ?",
        {user}, query);
    // A failed query, an unknown user and a wrong password all give the same message.
    if (!query.isActive() || !query.next() || !verifyPassword(query.value("PASSWORD").toString(), password)) {
        error = QStringLiteral("用户名或密码错误");
        return false;
    }
    // Because of the LEFT JOIN, a user with no matching group row still logs in, with an empty
    // group name.
    m_userId = query.value("USER_ID").toInt();
    m_groupId = query.value("USER_GROUP_ID").toInt();
    m_userDesc = query.value("DESCRIPTION").toString();
    m_groupName = query.value("GROUP_DESC").toString();
    // The trimmed name used in the lookup is stored, not the raw field text.
    m_userName = user;
    return true;
}

bool CLoginDlg::verifyPassword(const QString& stored, const QString& password) {
    const QStringList parts = stored.split('$');
    // A value such as "pbkdf2-sha256$10000$<salt hex>$<key hex>" splits into four parts; any other
    // scheme or part count fails.
    if (parts.size() != 4 || parts[0] != QLatin1String("pbkdf2-sha256")) {
        return false;
    }
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    // Counts outside 1 to 10,000,000 are refused, which also limits how long one check can take.
    if (!ok || iterations <= 0 || iterations > 10000000) {
        return false;
    }
    const QByteArray salt = QByteArray::fromHex(parts[2].toLatin1());
    const QByteArray expected = QByteArray::fromHex(parts[3].toLatin1());
    const QByteArray derived = QPasswordDigestor::deriveKeyPbkdf2(
        QCryptographicHash::Sha256, password.toUtf8(), salt, iterations, kKeyLength);
    // A stored value whose key part decodes to nothing is refused outright.
    return !expected.isEmpty() && sameBytes(derived, expected);
}

// With 10000 iterations the result starts "pbkdf2-sha256$10000$", followed by the salt in hex and
// the 32-byte key as 64 hex characters.
QString CLoginDlg::hashPassword(const QString& password, const QByteArray& salt, int iterations) {
    const QByteArray key = QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(),
                                                              salt, iterations, kKeyLength);
    return QStringLiteral("pbkdf2-sha256$%1$%2$%3")
        .arg(iterations)
        .arg(QString::fromLatin1(salt.toHex()), QString::fromLatin1(key.toHex()));
}
