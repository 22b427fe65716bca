/*
 * Registers the data page's four monitor tabs with the page host. Each tab pairs a page id taken
 * from PageIds by position with a monitor type and its OnRTURefresh slot. Only the analogue tab
 * carries true.
 */
#include "CFesData.h"

#include "AiMonDlg.h"
#include "DiMonDlg.h"
#include "MiMonDlg.h"
#include "PiMonDlg.h"
#include "ui_CFesData.h"

CFesData::CFesData(QWidget* parent) : CFesPageHost(parent), ui(new Ui::CFesData) {
    ui->setupUi(this);
    setTabs(ui->tabWidget, {tab<AiMonDlg>(PageIds[0], true, &AiMonDlg::OnRTURefresh),
                            tab<DiMonDlg>(PageIds[1], false, &DiMonDlg::OnRTURefresh),
                            tab<PiMonDlg>(PageIds[2], false, &PiMonDlg::OnRTURefresh),
                            tab<MiMonDlg>(PageIds[3], false, &MiMonDlg::OnRTURefresh)});
}

CFesData::~CFesData() {
    delete ui;
}

CPointMonDlg* CFesData::page(int tab) const {
    // A null page from the host stays null through the static_cast.
    return static_cast<CPointMonDlg*>(CFesPageHost::page(tab));
}
