/*
 * Tests the main window CVelmora. It checks the tab layout and titles, when the status line is
 * visible after a sequence of tab changes, the text slot_selectTextEdit writes in its point and
 * table forms, and how the style sheet file is loaded. Each test builds its own TestHome and
 * starts the logger before creating the window. The slots are invoked by name through QMetaObject,
 * so their names and argument types must stay exactly as written.
 */
#include "CSystemResources.h"
#include "CVelmora.h"
#include "LogCapture.h"
#include "StyleLoader.h"
#include "TestHome.h"
#include "log_api/LogApi.h"

#include <QFile>
#include <QTabWidget>
#include <QTextEdit>
#include <QtTest>

class TstMainWindow : public QObject {
    Q_OBJECT

private slots:
    // Runs after every test function and stops the log system that each test started with
    // startLogger.
    void cleanup() { qov_public::StopLogSystem(); }
    void formLayout();
    void statusLineVisibility_data();
    void statusLineVisibility();
    void pointStatusText_data();
    void pointStatusText();
    void tableStatusTextUnchanged();
    void styleSheet_data();
    void styleSheet();
};

namespace {

// Finds the status line by its object name, so renaming it in the form breaks every test that uses
// this helper.
QTextEdit* statusLine(CVelmora& w) {
    return w.findChild<QTextEdit*>("textEdit_status");
}

}  // namespace

void TstMainWindow::formLayout() {
    TestHome home;
    home.startLogger();
    CSystemResources res;
    CVelmora w(&res);
    auto* tabs = w.findChild<QTabWidget*>("tabWidget");
    QVERIFY(tabs);
    QCOMPARE(tabs->count(), 4);
    const QStringList texts = {QStringLiteral(" 事件信息"), QStringLiteral("实时数据"),
                               QStringLiteral("实时库表"), QStringLiteral("前置数据")};
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(tabs->tabText(i), texts[i]);
    }
    QCOMPARE(tabs->currentIndex(), 0);
    QCOMPARE(w.windowTitle(), QStringLiteral("Velmora"));
    QVERIFY(!w.windowIcon().isNull());
    // value(0) is the first size the icon offers, or an invalid QSize when it offers none, so an
    // empty size list also fails this comparison.
    QCOMPARE(w.windowIcon().availableSizes().value(0), QSize(32, 32));
    QCOMPARE(statusLine(w)->maximumHeight(), 25);
    QCOMPARE(statusLine(w)->toolTip(), QStringLiteral("具体状态"));
}

void TstMainWindow::statusLineVisibility_data() {
    QTest::addColumn<QList<int>>("tabs");
    QTest::addColumn<bool>("visible");
    // Each row lists the tabs selected in order after construction. The window starts on tab 0, so
    // an empty list checks the initial state.
    QTest::newRow("at start") << QList<int>{} << false;
    QTest::newRow("points") << QList<int>{1} << true;
    QTest::newRow("tables") << QList<int>{2} << true;
    QTest::newRow("back to events") << QList<int>{1, 0} << false;
    // Going from tab 2 to tab 3 hides the line, and going from 3 to 2 shows it. Visibility follows
    // the tab selected last, not the path taken to reach it.
    QTest::newRow("fes") << QList<int>{2, 3} << false;
    QTest::newRow("fes then tables") << QList<int>{3, 2} << true;
}

void TstMainWindow::statusLineVisibility() {
    QFETCH(QList<int>, tabs);
    QFETCH(bool, visible);
    TestHome home;
    home.startLogger();
    CSystemResources res;
    CVelmora w(&res);
    // isVisible is true only for a shown window, so the window must be exposed before the tabs
    // change.
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    for (int tab : tabs) {
        w.findChild<QTabWidget*>("tabWidget")->setCurrentIndex(tab);
    }
    QCOMPARE(statusLine(w)->isVisible(), visible);
}

void TstMainWindow::pointStatusText_data() {
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("expected");
    // Each gap is a full-width comma, a run of spaces and a label: 23 spaces before the value and
    // 21 before the status. The plain row therefore expects the prefix, ai.1, gap1, 5, gap2 and
    // the status, in that order.
    const QString gap1 = QStringLiteral("，") + QString(23, ' ') + QStringLiteral("值为");
    const QString gap2 = QStringLiteral("，") + QString(21, ' ') + QStringLiteral("状态为");
    QTest::newRow("plain") << QStringLiteral("正常") << "ai.1" << 5
                           << QStringLiteral("当前标签为ai.1") + gap1 + "5" + gap2 + QStringLiteral("正常");
    QTest::newRow("negative") << "s"
                              << "t" << -12 << QStringLiteral("当前标签为t") + gap1 + "-12" + gap2 + "s";
    // Empty name and status still produce the fixed labels and padding, with 0 as the value.
    QTest::newRow("empty texts") << ""
                                 << "" << 0 << QStringLiteral("当前标签为") + gap1 + "0" + gap2;
}

void TstMainWindow::pointStatusText() {
    QFETCH(QString, status);
    QFETCH(QString, name);
    QFETCH(int, value);
    QFETCH(QString, expected);
    TestHome home;
    home.startLogger();
    CSystemResources res;
    CVelmora w(&res);
    // The three-argument overload formats a point's status. invokeMethod returns false when no
    // slot with these argument types exists, which the QVERIFY catches.
    QVERIFY(QMetaObject::invokeMethod(&w, "slot_selectTextEdit", Q_ARG(QString, status), Q_ARG(QString, name),
                                      Q_ARG(int, value)));
    QCOMPARE(statusLine(w)->toPlainText(), expected);
    QVERIFY(statusLine(w)->isReadOnly());
}

void TstMainWindow::tableStatusTextUnchanged() {
    TestHome home;
    home.startLogger();
    CSystemResources res;
    CVelmora w(&res);
    const QString text = QStringLiteral("  位0: 1  位1: 0 ");
    // The one-argument overload shows the text exactly as given, including its leading and
    // trailing spaces.
    QVERIFY(QMetaObject::invokeMethod(&w, "slot_selectTextEdit", Q_ARG(QString, text)));
    QCOMPARE(statusLine(w)->toPlainText(), text);
    QVERIFY(statusLine(w)->isReadOnly());
}

void TstMainWindow::styleSheet_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("present");
    QTest::addColumn<QString>("expected");
    QTest::newRow("ascii") << QByteArray("QWidget { color: red; }") << true << "QWidget { color: red; }";
    QTest::newRow("utf8") << QByteArray("/* 主窗口 */ QLabel { color: blue; }") << true
                          << QStringLiteral("/* 主窗口 */ QLabel { color: blue; }");
    // The explicit length of 17 puts the zero byte and the bytes after it into the file. The
    // loader is expected to stop at the zero byte.
    QTest::newRow("stops at zero byte") << QByteArray("QLabel {}\0garbage", 17) << true << "QLabel {}";
    // An empty file and a missing file both give an empty sheet. They are told apart only by
    // whether the file exists.
    QTest::newRow("empty") << QByteArray() << true << "";
    QTest::newRow("missing") << QByteArray() << false << "";
}

void TstMainWindow::styleSheet() {
    QFETCH(QByteArray, content);
    QFETCH(bool, present);
    QFETCH(QString, expected);
    TestHome home;
    home.startLogger();
    const QString path = home.file("resource/style/light/velmora.qss");
    // Removes any file left by an earlier row, so the missing row really starts with no file.
    QFile::remove(path);
    if (present) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    // loadStyleSheet is checked on its own first. The window's constructor must then apply the
    // same text.
    QCOMPARE(loadStyleSheet(), expected);
    // The capture starts after the direct load, so the log check below concerns the window's own
    // loading attempt.
    LogCapture capture;
    CSystemResources res;
    CVelmora w(&res);
    QCOMPARE(w.styleSheet(), expected);
    // The failure message is expected exactly when the sheet is empty, so an empty file is logged
    // the same way as a missing one.
    const bool logged = capture.contains(40000, QStringLiteral("MainWindow::initSheet():获取样式文件失败!"));
    QCOMPARE(logged, expected.isEmpty());
}

QTEST_MAIN(TstMainWindow)
#include "tst_mainwindow.moc"
