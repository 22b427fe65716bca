/*
 * Keeps, for each point number, the first table row that shows it, with -1 for none; reset sets
 * the size, addRow and rebuild fill it, and rebuild keeps reset's size.
 */
#include "CPointRowIndex.h"

void CPointRowIndex::reset(int count) {
    m_rows.fill(-1, qMax(count, 0));
}

void CPointRowIndex::addRow(int pointNo, int row) {
    if (pointNo >= 0 && pointNo < m_rows.size() && m_rows.at(pointNo) < 0) {
        m_rows[pointNo] = row;
    }
}

void CPointRowIndex::rebuild(const QVector<int>& pointNos) {
    m_rows.fill(-1);
    for (int row = 0; row < pointNos.size(); ++row) {
        addRow(pointNos.at(row), row);
    }
}

int CPointRowIndex::rowOf(int pointNo) const {
    return pointNo >= 0 && pointNo < m_rows.size() ? m_rows.at(pointNo) : -1;
}
