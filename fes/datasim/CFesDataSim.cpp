#include "CFesDataSim.h"

#include "CActiveWindow.h"
#include "ui_CFesDataSim.h"

#include <iterator>

CFesDataSim::CFesDataSim(QWidget* parent) : QWidget(parent), ui(new Ui::CFesDataSim) {
    ui->setupUi(this);
}

CFesDataSim::~CFesDataSim() {
    delete ui;
}

void CFesDataSim::init(bool netConnected) {
    m_connected = netConnected;
    connect(ui->tabWidget, &QTabWidget::currentChanged, this, &CFesDataSim::setActiveWindow);
}

void CFesDataSim::slotActiveWindow() {
    setActiveWindow(ui->tabWidget->currentIndex());
}

void CFesDataSim::setActiveWindow(int current) {
    const bool known = current >= 0 && current < int(std::size(PageIds));
    CActiveWindow::instance()->setActiveWindow(known ? PageIds[current] : 0);
}

void CFesDataSim::OnNetConnect() {
    m_connected = true;
}

void CFesDataSim::OnNetDisConnect() {
    m_connected = false;
}
