#pragma once

#include <QString>

// The window's style sheet, "velmora.qss" of the light style, read whole as UTF-8 up to the
// first zero byte; empty when the file cannot be opened.
QString loadStyleSheet();
// False for an empty text; else out = text.
bool getStyleSheet(const QString& text, QString& out);
