#include "pointTimeText.h"

#include <QDateTime>
#include <QHash>

#include <climits>

namespace {

// Local time costs a time-zone lookup per conversion. A UTC offset that is the same at both ends
// of a quarter hour holds inside it (zones change offset at most once in that span, on a quarter
// hour), so it is looked up once per quarter hour and applied to every second in it.
constexpr qint64 kBucketSecs = 900;
constexpr int kMaxBuckets = 256;
constexpr int kMixed = INT_MIN;

qint64 floorDiv(qint64 value, qint64 divisor) {
    const qint64 quotient = value / divisor;
    return quotient * divisor > value ? quotient - 1 : quotient;
}

int bucketOffset(qint64 bucket) {
    thread_local QHash<qint64, int> offsets;
    const auto found = offsets.constFind(bucket);
    if (found != offsets.constEnd()) {
        return *found;
    }
    if (offsets.size() >= kMaxBuckets) {
        offsets.clear();
    }
    const qint64 first = bucket * kBucketSecs;
    const int offset = QDateTime::fromSecsSinceEpoch(first).offsetFromUtc();
    const int lastOffset = QDateTime::fromSecsSinceEpoch(first + kBucketSecs - 1).offsetFromUtc();
    const int kept = offset == lastOffset ? offset : kMixed;
    offsets.insert(bucket, kept);
    return kept;
}

QDateTime localTime(qint64 secs) {
    const int offset = bucketOffset(floorDiv(secs, kBucketSecs));
    return offset == kMixed ? QDateTime::fromSecsSinceEpoch(secs)
                            : QDateTime::fromSecsSinceEpoch(secs, Qt::OffsetFromUTC, offset);
}

}  // namespace

QString pointTimeText(qint64 msecs) {
    const qint64 secs = floorDiv(msecs, 1000);
    const qint64 millis = msecs - secs * 1000;
    const QString date = localTime(secs).toString("yyyy-MM-dd hh:mm:ss");
    return QString("%1.%2").arg(date).arg(millis, 3, 10, QChar('0'));
}
