/*
 * Data-simulation page with five tabs registered through setTabs. The entries are listed in tab
 * order with page ids 5 to 9, the same values as PageIds. Each entry's remaining fields start as
 * false and null. The generated form is owned here and deleted in the destructor.
 */
#include "CFesDataSim.h"

#include "ui_CFesDataSim.h"

CFesDataSim::CFesDataSim(QWidget* parent) : CFesPageHost(parent), ui(new Ui::CFesDataSim) {
    ui->setupUi(this);
    setTabs(ui->tabWidget,
            {STab{5, false, nullptr, nullptr, nullptr}, STab{6, false, nullptr, nullptr, nullptr},
             STab{7, false, nullptr, nullptr, nullptr}, STab{8, false, nullptr, nullptr, nullptr},
             STab{9, false, nullptr, nullptr, nullptr}});
}

CFesDataSim::~CFesDataSim() {
    delete ui;
}
