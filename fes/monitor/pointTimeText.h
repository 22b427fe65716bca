#pragma once

#include <QString>
#include <QtGlobal>

// Local time of a FES time stamp (ms since 1970 UTC) as "yyyy-MM-dd hh:mm:ss.zzz". Times before
// 1970 are split by floor division, so the milliseconds always read 000 to 999.
QString pointTimeText(qint64 msecs);
