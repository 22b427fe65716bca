/*
 * Main window: applies the style sheet, sizes the splitters and shows the status box only on the
 * tabs that use it. The FES tab's content is created on the first visit to tab 3. On every visit
 * to that tab while its link is down, a connection is attempted. The two slot_selectTextEdit
 * overloads fill the status box, one with a composed line and one with text as given.
 */
#include "CVelmora.h"

#include "CFessim.h"
#include "CSystemResources.h"
#include "StyleLoader.h"
#include "log_api/VelmoraLog.h"
#include "ui_CVelmora.h"

#include <QGridLayout>
#include <QIcon>

CVelmora::CVelmora(CSystemResources* sysRes, QWidget* parent)
    : QWidget(parent), m_sysRes(sysRes), ui(new Ui_CVelmora) {
    ui->setupUi(this);
    setWindowTitle(tr("Velmora"));
    setWindowIcon(QIcon(":/velmora.ico"));
    initSheet();
    init();
    // Connected last so that the initial tab 0 does not pass through changeTab.
    connect(ui->tabWidget, SIGNAL(currentChanged(int)), this, SLOT(changeTab(int)));
}

CVelmora::~CVelmora() {
    delete ui;
}

void CVelmora::initSheet() {
    QString sheet;
    // An empty or unreadable sheet leaves the default style and is logged.
    if (getStyleSheet(loadStyleSheet(), sheet)) {
        setStyleSheet(sheet);
    } else {
        LOG_ERROR("MainWindow::initSheet():获取样式文件失败!");
    }
}

void CVelmora::init() {
    createWidgets();
    initLayout();
    initConnect();
}

void CVelmora::createWidgets() {}

void CVelmora::initLayout() {
    ui->textEdit_status->setToolTip(QStringLiteral("具体状态"));
    ui->textEdit_status->hide();
    // Initial widths in the ratio 200:900, left pane to right.
    ui->splitter_2->setSizes({200, 900});
    ui->splitter->setSizes({200, 900});
}

void CVelmora::initConnect() {}

void CVelmora::changeTab(int index) {
    // Tabs 0 and 3 hide the status box, while 1 and 2 show it. Tab 3 also brings up the FES
    // content, and any other index changes nothing.
    switch (index) {
        case 0:
            ui->textEdit_status->hide();
            break;
        case 1:
        case 2:
            ui->textEdit_status->show();
            break;
        case 3:
            ui->textEdit_status->hide();
            showFesTab();
            break;
        default:
            break;
    }
}

void CVelmora::initFesLayout() {
    // Created without a parent; adding it to a layout on tab_fes reparents it to that tab, so it
    // is deleted with the tab. init runs after it has been placed.
    m_pFessim = new CFessim(nullptr);
    auto* layout = new QGridLayout(ui->tab_fes);
    layout->setSpacing(6);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pFessim, 0, 0, 1, 1);
    m_pFessim->init();
}

// Each visit while the link is down tries the address in the page's fields; a link that is up
// is left alone, and so is the page that last had the right to poll.
void CVelmora::showFesTab() {
    if (!m_pFessim) {
        initFesLayout();
    }
    // slot_connect is tried only when the link is down, and the active page is set only when that
    // attempt succeeds.
    if (!m_pFessim->isConnected() && m_pFessim->slot_connect()) {
        m_pFessim->setActiveWindow(m_pFessim->currentPage());
    }
}

void CVelmora::slot_selectTextEdit(QString allStatus, QString m_allName, int m_value) {
    ui->textEdit_status->setReadOnly(true);
    // Composes one line from the tag name, the value and the status text, in that order.
    ui->textEdit_status->setText(QStringLiteral("当前标签为") + m_allName +
                                 QStringLiteral("，                       值为") + QString::number(m_value) +
                                 QStringLiteral("，                     状态为") + allStatus);
}

void CVelmora::slot_selectTextEdit(QString allQString) {
    ui->textEdit_status->setReadOnly(true);
    ui->textEdit_status->setText(allQString);
}
