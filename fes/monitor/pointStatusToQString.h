#pragma once

#include <QString>

// Text of a FES point status word: bit 0 clear "值未更新", bit 1 "点值无效", bit 2 "点值超限",
// bit 3 "通信中断"; where several apply the last of these wins, none of them "状态正常".
QString pointStatusToQString(int status);
