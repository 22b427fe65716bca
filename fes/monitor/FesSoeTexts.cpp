/*
 * Builds the SOE pages' column headers and each record's cell texts; fesSoeTexts yields thirteen
 * texts that match the thirteen headers.
 */
#include "FesSoeTexts.h"

#include "FesReplies.h"
#include "pointTimeText.h"

QStringList fesSoeHeaders() {
    return {"时间",    "标签名",  "点值",    "点状态",  "故障个数", "故障源1", "故障值1",
            "故障源2", "故障值2", "故障源3", "故障值3", "故障源4",  "故障值4"};
}

QStringList fesSoeTexts(const SFesSoeRecord& record) {
    // The FES keeps its times signed; a stamp past 2^63 is one before 1970.
    QStringList texts{pointTimeText(static_cast<qint64>(record.time)), record.tagName,
                      QString::number(record.value), QString::number(record.status),
                      QString::number(record.faultCount)};
    // All four fault slots are written whatever faultCount says, and each value keeps six
    // significant digits.
    for (int i = 0; i < 4; ++i) {
        texts << QString::number(record.faultSources[i])
              << QString::number(double(record.faultValues[i]), 'g', 6);
    }
    return texts;
}
