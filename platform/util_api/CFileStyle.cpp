/*
 * Resolves the current style name from the platform configuration and builds paths to style files
 * under the product home's resource/style folder.
 */
#include "util_api/CFileStyle.h"

#include "config/CPlatformConfig.h"

namespace qov_public {

std::string CFileStyle::getCurStyle(const std::string& defaultStyle) {
    const QString style = CPlatformConfig::value("style/name").toString().trimmed();
    return style.isEmpty() ? defaultStyle : style.toStdString();
}

std::string CFileStyle::getPathOfStyleFile(const std::string& file, const std::string& dir,
                                           const std::string& style) {
    (void)dir;
    // Only style and file shape the path, and dir plays no part. For example, style "dark" and
    // file "a.qss" give H/resource/style/dark/a.qss.
    return (CPlatformConfig::productHome() + "/resource/style/" + QString::fromStdString(style) + "/" +
            QString::fromStdString(file))
        .toStdString();
}

}  // namespace qov_public
