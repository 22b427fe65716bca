#pragma once

#include <QString>
#include <QWidget>

class CFessim;
class CSystemResources;
class Ui_CVelmora;

// The main window: four tabs (events, real-time data, real-time database tables, FES data)
// and a one-line status box under them.
class CVelmora : public QWidget {
    Q_OBJECT

public:
    explicit CVelmora(CSystemResources* sysRes, QWidget* parent = nullptr);
    ~CVelmora() override;

private slots:
    void changeTab(int index);
    void slot_selectTextEdit(QString allStatus, QString m_allName, int m_value);
    void slot_selectTextEdit(QString allQString);

private:
    void initSheet();
    void init();
    void createWidgets();
    void initLayout();
    void initConnect();
    void initFesLayout();
    void showFesTab();

    CSystemResources* m_sysRes;
    CFessim* m_pFessim = nullptr;  // made the first time the FES tab is shown
    Ui_CVelmora* ui;
};
