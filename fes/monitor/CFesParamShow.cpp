/*
 * Registers the channel and RTU parameter tabs with the page host, each calling OnRefresh.
 * setActiveWindow logs the index at debug level and then defers to the host.
 */
#include "CFesParamShow.h"

#include "ChanParamDlg.h"
#include "RtuParamDlg.h"
#include "ui_CFesParamShow.h"

#include <QDebug>

CFesParamShow::CFesParamShow(QWidget* parent) : CFesPageHost(parent), ui(new Ui::CFesParamShow) {
    ui->setupUi(this);
    setTabs(ui->tabWidget, {tab<ChanParamDlg>(PageIds[0], true, &ChanParamDlg::OnRefresh),
                            tab<RtuParamDlg>(PageIds[1], true, &RtuParamDlg::OnRefresh)});
}

CFesParamShow::~CFesParamShow() {
    delete ui;
}

void CFesParamShow::setActiveWindow(int current) {
    qDebug() << "setActiveWindow:" << current;
    CFesPageHost::setActiveWindow(current);
}
