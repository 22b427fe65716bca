/*
 * Locates the product home, the configuration file under it and home-relative paths, and reads
 * single settings from that file.
 */
#include "config/CPlatformConfig.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>

namespace qov_public {

QString CPlatformConfig::productHome() {
    const QByteArray env = qgetenv("VELMORA_HOME");
    if (!env.isEmpty()) {
        return QDir(QString::fromLocal8Bit(env)).absolutePath();
    }
    // Without a QCoreApplication the working directory is used instead. For example, binDir
    // /opt/p/bin/x gives the home /opt/p.
    const QString binDir =
        QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    return QDir::cleanPath(binDir + "/../..");
}

QString CPlatformConfig::configFilePath() {
    return productHome() + "/data/conf/velmora.ini";
}

QVariant CPlatformConfig::value(const QString& key, const QVariant& defaultValue) {
    // The file is opened anew on each call, so edits show on the next read; a missing file or key
    // yields defaultValue.
    QSettings settings(configFilePath(), QSettings::IniFormat);
    settings.setIniCodec("UTF-8");
    return settings.value(key, defaultValue);
}

QString CPlatformConfig::homePath(const QString& relative) {
    if (QDir::isAbsolutePath(relative)) {
        return relative;
    }
    return QDir::cleanPath(productHome() + "/" + relative);
}

}  // namespace qov_public
