/*
 * Maps a status word to one text, with later tests overwriting earlier ones. For example, 0x6
 * gives 点值超限 and 0x1 gives 状态正常.
 */
#include "pointStatusToQString.h"

#include <QObject>

QString pointStatusToQString(int status) {
    QString text = QObject::tr("状态正常");
    if ((status & 0x1) == 0) {
        text = QObject::tr("值未更新");
    }
    if (status & 0x2) {
        text = QObject::tr("点值无效");
    }
    if (status & 0x4) {
        text = QObject::tr("点值超限");
    }
    if (status & 0x8) {
        text = QObject::tr("通信中断");
    }
    return text;
}
