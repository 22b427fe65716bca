#pragma once

#include <QVector>

// Row of the first table row that shows each point number, so a value finds its row without a
// scan. Point numbers outside 0..count-1 are never indexed (such rows are never made).
class CPointRowIndex {
public:
    // The table was emptied for an RTU with count points.
    void reset(int count);
    // A row was appended; an earlier row of the same number stays the one found.
    void addRow(int pointNo, int row);
    // The rows were reordered: pointNos[row] is the number shown in each row, top to bottom.
    void rebuild(const QVector<int>& pointNos);
    // -1 when no row shows the number.
    int rowOf(int pointNo) const;

private:
    QVector<int> m_rows;
};
