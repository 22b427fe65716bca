#include "CFesParamShow.h"

#include "CActiveWindow.h"
#include "ui_CFesParamShow.h"

#include <QDebug>

#include <iterator>

CFesParamShow::CFesParamShow(QWidget* parent) : QWidget(parent), ui(new Ui::CFesParamShow) {
    ui->setupUi(this);
}

CFesParamShow::~CFesParamShow() {
    delete ui;
}

void CFesParamShow::init(bool netConnected) {
    m_netState = netConnected ? 1 : 0;
    connect(ui->tabWidget, &QTabWidget::currentChanged, this, &CFesParamShow::setActiveWindow);
}

void CFesParamShow::slotActiveWindow() {
    setActiveWindow(ui->tabWidget->currentIndex());
}

void CFesParamShow::setActiveWindow(int current) {
    qDebug() << "setActiveWindow:" << current;
    const bool known = current >= 0 && current < int(std::size(PageIds));
    CActiveWindow::instance()->setActiveWindow(known ? PageIds[current] : 0);
}

void CFesParamShow::OnNetConnect() {
    m_netState = 1;
}

void CFesParamShow::OnNetDisConnect() {
    m_netState = 0;
}
