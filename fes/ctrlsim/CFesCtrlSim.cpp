#include "CFesCtrlSim.h"

#include "CActiveWindow.h"
#include "ui_CFesCtrlSim.h"

#include <iterator>

CFesCtrlSim::CFesCtrlSim(QWidget* parent) : QWidget(parent), ui(new Ui::CFesCtrlSim) {
    ui->setupUi(this);
}

CFesCtrlSim::~CFesCtrlSim() {
    delete ui;
}

void CFesCtrlSim::init(bool netConnected) {
    m_netState = netConnected ? 1 : 0;
    // The user-defined command tab of the form is not offered.
    ui->tabWidget->removeTab(ui->tabWidget->indexOf(ui->tab_4));
    connect(ui->tabWidget, &QTabWidget::currentChanged, this, &CFesCtrlSim::setActiveWindow);
}

void CFesCtrlSim::slotActiveWindow() {
    setActiveWindow(ui->tabWidget->currentIndex());
}

void CFesCtrlSim::setActiveWindow(int current) {
    const bool known = current >= 0 && current < int(std::size(PageIds));
    CActiveWindow::instance()->setActiveWindow(known ? PageIds[current] : 0);
}

void CFesCtrlSim::OnNetConnect() {
    m_netState = 1;
}

void CFesCtrlSim::OnNetDisConnect() {
    m_netState = 0;
}
