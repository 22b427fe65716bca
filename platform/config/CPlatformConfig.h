#pragma once

#include <QString>
#include <QVariant>

namespace qov_public {

// The one configuration file of the product: H/data/conf/velmora.ini.
// Every key has a default that works on one machine with nothing edited.
class CPlatformConfig {
public:
    // The product home: $VELMORA_HOME when set, else two levels above the program's directory.
    static QString productHome();
    static QString configFilePath();
    static QVariant value(const QString& key, const QVariant& defaultValue = QVariant());
    // A path from the configuration: absolute as given, else relative to the product home.
    static QString homePath(const QString& relative);
};

}  // namespace qov_public
