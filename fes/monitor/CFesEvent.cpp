/*
 * Registers the event page's three tabs with the page host. Each tab gets its page id from PageIds
 * by position and the slot that starts or refreshes its data.
 */
#include "CFesEvent.h"

#include "ChanEventDlg.h"
#include "SoeEventDlg.h"
#include "SoeMemorydlg.h"
#include "ui_CFesEvent.h"

CFesEvent::CFesEvent(QWidget* parent) : CFesPageHost(parent), ui(new Ui::CFesEvent) {
    ui->setupUi(this);
    setTabs(ui->tabWidget, {tab<SoeEventDlg>(PageIds[0], true, &SoeEventDlg::OnStartRefreshData),
                            tab<ChanEventDlg>(PageIds[1], true, &ChanEventDlg::OnStartRefreshData),
                            tab<SoeMemorydlg>(PageIds[2], true, &SoeMemorydlg::OnRefreshData)});
}

CFesEvent::~CFesEvent() {
    delete ui;
}
