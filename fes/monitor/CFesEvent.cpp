#include "CFesEvent.h"

#include "CActiveWindow.h"
#include "ui_CFesEvent.h"

#include <iterator>

CFesEvent::CFesEvent(QWidget* parent) : QWidget(parent), ui(new Ui::CFesEvent) {
    ui->setupUi(this);
    ui->tabWidget->setCurrentIndex(0);
}

CFesEvent::~CFesEvent() {
    delete ui;
}

void CFesEvent::init(bool netConnected) {
    m_netState = netConnected ? 1 : 0;
    connect(ui->tabWidget, &QTabWidget::currentChanged, this, &CFesEvent::setActiveWindow);
}

void CFesEvent::slotActiveWindow() {
    setActiveWindow(ui->tabWidget->currentIndex());
}

void CFesEvent::setActiveWindow(int current) {
    const bool known = current >= 0 && current < int(std::size(PageIds));
    CActiveWindow::instance()->setActiveWindow(known ? PageIds[current] : 0);
}

void CFesEvent::OnNetConnect() {
    m_netState = 1;
}

void CFesEvent::OnNetDisConnect() {
    m_netState = 0;
}
