#include "CFesData.h"

#include "CActiveWindow.h"
#include "ui_CFesData.h"

#include <iterator>

CFesData::CFesData(QWidget* parent) : QWidget(parent), ui(new Ui::CFesData) {
    ui->setupUi(this);
}

CFesData::~CFesData() {
    delete ui;
}

void CFesData::init(bool netConnected) {
    m_connected = netConnected;
    connect(ui->tabWidget, &QTabWidget::currentChanged, this, &CFesData::setActiveWindow);
}

void CFesData::slotActiveWindow() {
    setActiveWindow(ui->tabWidget->currentIndex());
}

void CFesData::setActiveWindow(int current) {
    const bool known = current >= 0 && current < int(std::size(PageIds));
    CActiveWindow::instance()->setActiveWindow(known ? PageIds[current] : 0);
}

void CFesData::OnNetConnect() {
    m_connected = true;
}

void CFesData::OnNetDisConnect() {
    m_connected = false;
}
