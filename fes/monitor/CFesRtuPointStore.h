#pragma once

#include "FesReplies.h"

#include <QVector>

// The last value a value reply gave one point. Whole values (digital, accumulator, mixed) are
// kept in intValue, analogue ones in floatValue.
struct SFesPointValue {
    qint32 pointNo = 0;
    qint64 intValue = 0;
    float floatValue = 0;
    quint32 status = 0;
    qint64 time = 0;

    static SFesPointValue fromRecord(const SFesPointValueRecord& record, bool isFloat);
    static SFesPointValue fromRecord(const SFesAccValueRecord& record);
};

struct SFesPointEntry {
    SFesPointParamRecord param;
    SFesPointValue value;
};

// One RTU of the last RTU list with the point array its last parameter transfer sized. The
// array's real length bounds every point number used on it.
struct SFesRtuEntry {
    SFesRtuRecord rtu;
    QVector<SFesPointEntry> points;

    int pointCount() const { return points.size(); }
    bool holds(qint32 pointNo) const { return pointNo >= 0 && pointNo < points.size(); }
    // False, and nothing kept, for a point number outside the array.
    bool setParam(const SFesPointParamRecord& record);
    bool setValue(const SFesPointValue& value);
};

// RTU list and point arrays of one point page, without widgets. Counts announced by the FES
// are trusted only within the caps below: a negative count counts as 0, a larger one than the
// cap is refused with an ERROR record.
class CFesRtuPointStore {
public:
    static constexpr int MaxRtuCount = 65536;
    static constexpr int MaxPointCount = 262144;

    // Page 0 of an RTU list: every entry and point array of the old list goes, and room is made
    // for the announced count. False, with nothing changed, when the count is above the cap.
    bool startRtuList(qint32 announced);
    // Fills the next free entries; records beyond the announced count are dropped. Returns how
    // many of the records, from the first, were taken.
    int addRtus(const QVector<SFesRtuRecord>& records);
    int rtuCapacity() const { return m_rtus.size(); }
    int rtuCount() const { return m_filled; }
    const SFesRtuEntry& rtuAt(int index) const { return m_rtus.at(index); }
    // First filled entry of that RTU number, or null.
    SFesRtuEntry* findRtu(qint32 rtuNo);

    // Page 0 of a parameter transfer: a fresh array of the announced length for the entry, whose
    // point count becomes that length. False, with nothing changed, above the cap.
    static bool startPoints(SFesRtuEntry& entry, qint32 announced);

    void clear();

private:
    QVector<SFesRtuEntry> m_rtus;
    int m_filled = 0;
};
