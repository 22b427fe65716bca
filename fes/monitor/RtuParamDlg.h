#pragma once

#include "CFesParamDlg.h"

struct SFesRtuParamRecord;

namespace Ui {
class RtuParamDlg;
}

// Tab "RTU参数" of the parameter host: the RTUs the front-end system serves, with address, channel,
// point counts, failure limit and state, one row an RTU.
class RtuParamDlg : public CFesParamDlg {
    Q_OBJECT

public:
    enum Column {
        ColRtuNo = 0,
        ColDesc = 1,
        ColUse = 2,
        ColState = 3,
        ColRtuAddr = 4,
        ColChanNo = 5,
        ColAiCount = 6,
        ColDiCount = 7,
        ColAccCount = 8,
        ColFailLimit = 9,
        ColumnCount = 10,
    };

    RtuParamDlg(int pageId, QWidget* parent = nullptr);
    ~RtuParamDlg() override;

protected:
    void appendRecords(const QByteArray& Data, int DataLen) override;

private:
    void appendRow(const SFesRtuParamRecord& record);
    QString stateText(qint32 state) const;

    Ui::RtuParamDlg* ui;
};
