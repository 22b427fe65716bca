#include "CFesCtrlSim.h"

#include "ui_CFesCtrlSim.h"

CFesCtrlSim::CFesCtrlSim(QWidget* parent) : CFesPageHost(parent), ui(new Ui::CFesCtrlSim) {
    ui->setupUi(this);
    // The user-defined command tab of the form is not offered.
    ui->tabWidget->removeTab(ui->tabWidget->indexOf(ui->tab_4));
    setTabs(ui->tabWidget,
            {STab{10, false, nullptr, nullptr, nullptr}, STab{11, false, nullptr, nullptr, nullptr},
             STab{12, false, nullptr, nullptr, nullptr}});
}

CFesCtrlSim::~CFesCtrlSim() {
    delete ui;
}
