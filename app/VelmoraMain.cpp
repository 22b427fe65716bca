/*
 * Runs the guarded application. A later start ends inside the SingleApplication constructor,
 * before logging or login. After a cancelled login, logging is stopped and 0 is returned.
 * Otherwise the shared resources are initialised, the user's ids are applied, and the main window
 * runs the event loop. A greeting from a later start raises the window again.
 */
#include "VelmoraMain.h"

#include "CSystemResources.h"
#include "CVelmora.h"
#include "SingleApplication.h"
#include "log_api/LogApi.h"
#include "login_api/CLoginDlg.h"

#include <QIcon>
#include <QTextCodec>

#include <memory>

namespace {

int runLoggedIn(CSystemResources& resources, SingleApplication& app, CLoginDlg& login) {
    int userId = -1;
    QString userName, userDesc;
    login.getUserInfo(userId, userName, userDesc);
    int groupId = -1;
    QString groupName;
    int reserved = 0;
    login.getUserGroupInfo(groupId, groupName, reserved);

    // Both ids come from the login dialog before initialisation, which resets them to -1.
    resources.initSystemResources();
    // After initialisation, which resets both ids.
    resources.setUserId(userId);
    resources.setUserGroupId(groupId);

    std::unique_ptr<CVelmora> window(new CVelmora(&resources, nullptr));
    CVelmora* shown = window.get();
    // A later start's greeting shows, restores and activates the existing window. The lambda holds
    // the raw pointer, which stays valid for as long as the event loop runs.
    QObject::connect(
        &app, &SingleApplication::instanceStarted, &app,
        [shown]() {
            shown->show();
            shown->showNormal();
            shown->activateWindow();
        },
        Qt::DirectConnection);
    window->show();
    const int code = app.exec();
    // The window is destroyed before logging stops and before app leaves scope.
    window.reset();
    qov_public::StopLogSystem();
    return code;
}

}  // namespace

int runVelmora(CSystemResources& resources, int& argc, char* argv[]) {
    // A second start under the same key exits inside this constructor, with code 0, before any
    // login is shown.
    SingleApplication app(argc, argv, false, SingleApplication::Mode::PerUserInstance, 1000);
    QApplication::setWindowIcon(QIcon(":/velmora.ico"));
    qov_public::StartLogSystem("BASE", "velmora");
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("utf8"));

    CLoginDlg login(nullptr);
    if (login.exec() == 0) {
        qov_public::StopLogSystem();
        return 0;
    }
    return runLoggedIn(resources, app, login);
}
