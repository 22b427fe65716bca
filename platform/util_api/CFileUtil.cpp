/*
 * Builds absolute paths to the product's configuration, resource and program files from the
 * configured product home. It also finds the running program's folder.
 */
#include "util_api/CFileUtil.h"

#include "config/CPlatformConfig.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace qov_public {

std::string CFileUtil::getCurModuleDir() {
    // Without a QCoreApplication instance, applicationDirPath cannot be asked, so the process's
    // current directory is used instead.
    const QString dir =
        QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    return (QDir::cleanPath(dir) + "/").toStdString();
}

std::string CFileUtil::getProductHome() {
    return CPlatformConfig::productHome().toStdString();
}

std::string CFileUtil::getPathOfCfgFile(const std::string& file, const std::string& dir) {
    (void)dir;
    return (CPlatformConfig::productHome() + "/data/conf/" + QString::fromStdString(file)).toStdString();
}

std::string CFileUtil::getPathOfResFile(const std::string& file, const std::string& dir,
                                        const std::string& language) {
    (void)dir;
    (void)language;
    // Neither dir nor language changes the result; the file always sits directly under H/resource.
    return (CPlatformConfig::productHome() + "/resource/" + QString::fromStdString(file)).toStdString();
}

std::string CFileUtil::getPathOfBinFile(const std::string& file, std::string* errorText) {
    const QString name = QString::fromStdString(file);
    const QString own = CPlatformConfig::productHome() + "/bin/linux-x86_64/" + name;
    // The product's own copy takes precedence over one found on PATH. isExecutable is false for a
    // missing file, so a missing file falls through to the PATH search.
    if (QFileInfo(own).isExecutable()) {
        return own.toStdString();
    }
    const QString onPath = QStandardPaths::findExecutable(name);
    // errorText is optional and is written only when both searches fail. On success it keeps
    // whatever it held before.
    if (onPath.isEmpty() && errorText) {
        *errorText = "program not found: " + file;
    }
    return onPath.toStdString();
}

const char* CFileUtil::getProcSuffix() {
    // Program names carry no suffix on this platform, so callers append nothing.
    return "";
}

}  // namespace qov_public
