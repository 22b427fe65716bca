/*
 * Reads the light-style sheet "velmora.qss" from the path given by CFileStyle. The text is cut at
 * the first zero byte and decoded as UTF-8. getStyleSheet passes only non-empty text through.
 */
#include "StyleLoader.h"

#include "util_api/CFileStyle.h"

#include <QFile>

QString loadStyleSheet() {
    const std::string path = qov_public::CFileStyle::getPathOfStyleFile("velmora.qss", "product", "light");
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) {
        return QString();
    }
    QByteArray bytes = file.readAll();
    // Bytes from the first zero onward are dropped, and an unopenable file gives an empty string.
    const int zero = bytes.indexOf('\0');
    if (zero >= 0) {
        bytes.truncate(zero);
    }
    return QString::fromUtf8(bytes);
}

bool getStyleSheet(const QString& text, QString& out) {
    if (text.isEmpty()) {
        return false;
    }
    out = text;
    return true;
}
