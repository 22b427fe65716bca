// Drives the program's whole start-up in this process: guard, logger, login dialog, resources,
// main window, event loop and shutdown. Each case builds its own application object.
#include "CSystemResources.h"
#include "CVelmora.h"
#include "TestHome.h"
#include "VelmoraMain.h"
#include "log_api/LogApi.h"
#include "login_api/CLoginDlg.h"
#include "msgbus_api/MsgBus.h"
#include "point_change_api/CDpcdaForApp.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

// Holds the hook each case sets before starting the program; cleanup() clears it so a later case's
// application never runs an earlier case's hook.
std::function<void()> g_onAppStart;

void callOnAppStart() {
    if (g_onAppStart) {
        g_onAppStart();
    }
}
// Registers callOnAppStart to run whenever a QCoreApplication is constructed, so the hook set by
// the case runs inside runVelmora once its application exists and before its event loop starts.
Q_COREAPP_STARTUP_FUNCTION(callOnAppStart)

template <typename T>
T* visibleTopLevel() {
    // Hidden widgets are skipped, so a dialog that has already been closed is not found again;
    // returns null when no visible widget of type T exists.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* t = qobject_cast<T*>(w); t && t->isVisible()) {
            return t;
        }
    }
    return nullptr;
}

// Runs step() from the event loop every few milliseconds until it returns true.
void pollUntil(std::function<bool()> step) {
    // The timer is parented to the application, so it is deleted with it; pollUntil therefore
    // needs an existing application, which is why it is only called from the start-up hook.
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [timer, step] {
        if (step()) {
            timer->stop();
        }
    });
    timer->start(10);
}

int runProgram(CSystemResources& res) {
    // QApplication needs argc and argv to stay valid for its whole life, so both live in static
    // storage; argv is null-terminated and name is a writable array.
    static char name[] = "velmora";
    static char* argv[] = {name, nullptr};
    int argc = 1;
    return runVelmora(res, argc, argv);
}

}  // namespace

class TstStartup : public QObject {
    Q_OBJECT

private slots:
    // Runs after each case.
    void cleanup() { g_onAppStart = nullptr; }
    void cancelledLoginExitsZero();
    void loginReachesMainWindowWithDialogIds();
};

void TstStartup::cancelledLoginExitsZero() {
    TestHome home;
    bool windowSeen = false;
    g_onAppStart = [&] {
        pollUntil([&] {
            // Checked before the dialog is cancelled, and kept true once seen, so a main window
            // that shows up at any point is caught.
            windowSeen = windowSeen || visibleTopLevel<CVelmora>();
            auto* dlg = visibleTopLevel<CLoginDlg>();
            if (dlg) {
                dlg->findChild<QPushButton*>("pushButton_cancel")->click();
            }
            // Polling stops once the dialog has been found and cancelled; until the dialog appears
            // the timer keeps firing.
            return dlg != nullptr;
        });
    };
    {
        // Scoped so the destructor of res runs before the global-thread check below, which
        // therefore covers teardown.
        CSystemResources res;
        QCOMPARE(runProgram(res), 0);
        QVERIFY(!windowSeen);
        // After a cancelled login nothing was set up: no database object, no bus, and the logger
        // lookup reports failure through ok.
        QVERIFY(!res.getDbApi());
        QVERIFY(!qov_net::isMsgBusReady());
        bool ok = true;
        qov_public::getLogger(ok);
        QVERIFY(!ok);
    }
    QVERIFY(!qov_service::CDpcdaForApp::isGlobalThreadRunning());
}

void TstStartup::loginReachesMainWindowWithDialogIds() {
    TestHome home;
    bool loggerRunningInWindow = false;
    bool dbOpenInWindow = false;
    // Declared outside the hook so the poll lambda can query the live resources while the main
    // window is open.
    CSystemResources res;
    g_onAppStart = [&] {
        pollUntil([&] {
            if (auto* dlg = visibleTopLevel<CLoginDlg>()) {
                dlg->findChild<QLineEdit*>("lineEdit_user")->setText("engineer");
                dlg->findChild<QLineEdit*>("lineEdit_password")->setText("velmora");
                dlg->findChild<QPushButton*>("pushButton_ok")->click();
                // Returning false keeps polling until the main window replaces the dialog.
                return false;
            }
            if (auto* window = visibleTopLevel<CVelmora>()) {
                bool ok = false;
                qov_public::getLogger(ok);
                loggerRunningInWindow = ok;
                dbOpenInWindow = res.openDbApi() != nullptr;
                // Closing the only window ends the event loop, which lets runProgram return.
                window->close();
                return true;
            }
            return false;
        });
    };
    {
        QCOMPARE(runProgram(res), 0);
        QVERIFY(loggerRunningInWindow);
        QVERIFY(dbOpenInWindow);
        // Initialisation resets both ids; the dialog's must win.
        QCOMPARE(res.getUserId(), 1001);
        QCOMPARE(res.getUserGroupId(), 10);
        QCOMPARE(res.getSrcTag(), QStringLiteral("velmora"));
        QVERIFY(qov_net::isMsgBusReady());
        // Explicit release; the bus check after the block shows that release takes the bus down.
        res.releaseSystemResources();
    }
    QVERIFY(!qov_net::isMsgBusReady());
    QVERIFY(!qov_service::CDpcdaForApp::isGlobalThreadRunning());
}

int main(int argc, char* argv[]) {
    TstStartup test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_startup.moc"
