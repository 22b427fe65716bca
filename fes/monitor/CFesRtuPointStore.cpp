/*
 * Holds the RTU list and each RTU's point array for one point page. startRtuList and startPoints
 * size the storage from counts announced on page 0, and addRtus fills entries in arrival order.
 * setParam and setValue store a record only at a point number inside the array. boundedCount turns
 * negative counts into 0, and counts above the caps are logged and refused before anything
 * changes.
 */
#include "CFesRtuPointStore.h"

#include "log_api/VelmoraLog.h"

namespace {

int boundedCount(qint32 announced) {
    // Only the lower bound is applied here, and callers check the cap first: -3 gives 0 and 5
    // gives 5.
    return announced < 0 ? 0 : announced;
}

}  // namespace

SFesPointValue SFesPointValue::fromRecord(const SFesPointValueRecord& record, bool isFloat) {
    SFesPointValue value;
    value.pointNo = record.pointNo;
    // Only the field that matches the kind is set; the other one keeps its 0 default.
    if (isFloat) {
        value.floatValue = record.floatValue();
    } else {
        value.intValue = record.intValue();
    }
    value.status = record.status;
    value.time = record.time;
    return value;
}

SFesPointValue SFesPointValue::fromRecord(const SFesAccValueRecord& record) {
    SFesPointValue value;
    value.pointNo = record.pointNo;
    value.intValue = record.value;
    value.status = record.status;
    value.time = record.time;
    return value;
}

bool SFesRtuEntry::setParam(const SFesPointParamRecord& record) {
    // holds checks against the array's actual size, so a record for point 10 on a 10-point array
    // is dropped.
    if (!holds(record.pointNo)) {
        return false;
    }
    points[record.pointNo].param = record;
    return true;
}

bool SFesRtuEntry::setValue(const SFesPointValue& value) {
    if (!holds(value.pointNo)) {
        return false;
    }
    points[value.pointNo].value = value;
    return true;
}

bool CFesRtuPointStore::startRtuList(qint32 announced) {
    if (announced > MaxRtuCount) {
        LOG_ERROR("RTU列表数量[%d]超过上限[%d],忽略!", announced, MaxRtuCount);
        return false;
    }
    clear();
    m_rtus.resize(boundedCount(announced));
    return true;
}

int CFesRtuPointStore::addRtus(const QVector<SFesRtuRecord>& records) {
    // For example, with capacity 5, 3 entries filled and 4 records arriving, 2 are taken and the
    // other 2 dropped. Once the list is full, 0 are taken.
    const int taken = qMin(records.size(), m_rtus.size() - m_filled);
    for (int i = 0; i < taken; ++i) {
        m_rtus[m_filled++].rtu = records.at(i);
    }
    return taken;
}

SFesRtuEntry* CFesRtuPointStore::findRtu(qint32 rtuNo) {
    // Only filled entries are searched, so the default records in the unfilled tail never match.
    for (int i = 0; i < m_filled; ++i) {
        if (m_rtus.at(i).rtu.rtuNo == rtuNo) {
            return &m_rtus[i];
        }
    }
    return nullptr;
}

bool CFesRtuPointStore::startPoints(SFesRtuEntry& entry, qint32 announced) {
    if (announced > MaxPointCount) {
        LOG_ERROR("RTU[%d]点数[%d]超过上限[%d],忽略!", entry.rtu.rtuNo, announced, MaxPointCount);
        return false;
    }
    const int count = boundedCount(announced);
    // The RTU record's point count is overwritten with the bounded count, so it stays equal to
    // points.size().
    entry.rtu.pointCount = count;
    entry.points = QVector<SFesPointEntry>(count);
    return true;
}

void CFesRtuPointStore::clear() {
    m_rtus.clear();
    m_filled = 0;
}
