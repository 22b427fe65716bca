/*
 * Builds the forwarded-data page from its form and registers five tabs with ids 14 to 18, matching
 * PageIds by index; the destructor frees only the form.
 */
#include "CFesForwardData.h"

#include "ui_CFesForwardData.h"

CFesForwardData::CFesForwardData(QWidget* parent) : CFesPageHost(parent), ui(new Ui::CFesForwardData) {
    ui->setupUi(this);
    setTabs(ui->tabWidget,
            {STab{14, false, nullptr, nullptr, nullptr}, STab{15, false, nullptr, nullptr, nullptr},
             STab{16, false, nullptr, nullptr, nullptr}, STab{17, false, nullptr, nullptr, nullptr},
             STab{18, false, nullptr, nullptr, nullptr}});
}

CFesForwardData::~CFesForwardData() {
    delete ui;
}
