/*
 * Converts fixed-width, zero-padded byte fields to and from QString as UTF-8.
 */
#include "FesBytes.h"

namespace fes {

QString getText(const char* p, int width) {
    if (width <= 0) {
        return QString();
    }
    const void* end = std::memchr(p, 0, static_cast<size_t>(width));
    // With no zero byte inside width, the text fills the whole field.
    const int len = end ? int(static_cast<const char*>(end) - p) : width;
    return QString::fromUtf8(p, len);
}

void putText(char* p, int width, const QString& text) {
    if (width <= 0) {
        return;
    }
    std::memset(p, 0, static_cast<size_t>(width));
    const QByteArray utf8 = text.toUtf8();
    // "a€" is 4 bytes; with width 4, len starts at 3, steps back over two continuation bytes to 1,
    // and only "a" is written.
    int len = qMin(utf8.size(), width - 1);
    // Step back over continuation bytes so no character is cut in half.
    if (len < utf8.size()) {
        while (len > 0 && (static_cast<quint8>(utf8[len]) & 0xC0) == 0x80) {
            --len;
        }
    }
    std::memcpy(p, utf8.constData(), static_cast<size_t>(len));
}

}  // namespace fes
