#include "CFesForwardData.h"

#include "CActiveWindow.h"
#include "ui_CFesForwardData.h"

#include <iterator>

CFesForwardData::CFesForwardData(QWidget* parent) : QWidget(parent), ui(new Ui::CFesForwardData) {
    ui->setupUi(this);
}

CFesForwardData::~CFesForwardData() {
    delete ui;
}

void CFesForwardData::init(bool netConnected) {
    m_connected = netConnected;
    connect(ui->tabWidget, &QTabWidget::currentChanged, this, &CFesForwardData::setActiveWindow);
}

void CFesForwardData::slotActiveWindow() {
    setActiveWindow(ui->tabWidget->currentIndex());
}

void CFesForwardData::setActiveWindow(int current) {
    const bool known = current >= 0 && current < int(std::size(PageIds));
    CActiveWindow::instance()->setActiveWindow(known ? PageIds[current] : 0);
}

void CFesForwardData::OnNetConnect() {
    m_connected = true;
}

void CFesForwardData::OnNetDisConnect() {
    m_connected = false;
}
