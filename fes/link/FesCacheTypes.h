#pragma once

#include <QMap>
#include <QString>
#include <QVector>

// Rows of the front-end configuration as the FES pages receive them from CDataMng.
// Field names follow the database columns they are read from.

// One row of fes_channel_para.
struct SFESCHANINFO {
    int CHAN_NO = -1;
    QString TAG_NAME;
    QString DESCRIPTION;
    int RES_PARA_INT4 = -1;  // the channel's local port
};

// One row of fes_dev_info.
struct SFESDEVINFO {
    int RTU_NO = -1;
    QString TAG_NAME;  // what points refer to through DEV_TAG
    QString DEV_NAME;
    QString DEV_DESC;  // the text the pages show
};

// One row of a front-end point table (fes_analog ... fes_mix_ctrl).
struct SFESPOINTINFO {
    int DOT_NO = -1;
    int RTU_NO = -1;
    QString TAG_NAME;
    QString DESCRIPTION;
    QString APP_TAG_NAME;    // empty for the output (control) tables
    int RES_PARA_INT1 = -1;  // telecontrol number
    QString DEV_TAG;
    QString DEV_DESC;  // joined from the device cache when the row is loaded
};

// The point-number range of one device of one RTU. The default (lowest above highest)
// stands for a device without a range.
struct SFESDEVMAXANDMINPOINTNO {
    static constexpr int NoLowest = 10000000;

    int RTU_NO = -1;
    QString DEV_TAG;
    int MIN_DOT_NO = NoLowest;
    int MAX_DOT_NO = -1;

    bool isValid() const { return MIN_DOT_NO <= MAX_DOT_NO; }
};

// One row of sys_model_app_info.
struct SMODELAPPINFO {
    int APP_ID = -1;
    QString TAG_NAME;
    QString DESCRIPTION;
};

inline bool operator==(const SFESCHANINFO& a, const SFESCHANINFO& b) {
    return a.CHAN_NO == b.CHAN_NO && a.TAG_NAME == b.TAG_NAME && a.DESCRIPTION == b.DESCRIPTION &&
           a.RES_PARA_INT4 == b.RES_PARA_INT4;
}

inline bool operator==(const SFESDEVINFO& a, const SFESDEVINFO& b) {
    return a.RTU_NO == b.RTU_NO && a.TAG_NAME == b.TAG_NAME && a.DEV_NAME == b.DEV_NAME &&
           a.DEV_DESC == b.DEV_DESC;
}

inline bool operator==(const SFESPOINTINFO& a, const SFESPOINTINFO& b) {
    return a.DOT_NO == b.DOT_NO && a.RTU_NO == b.RTU_NO && a.TAG_NAME == b.TAG_NAME &&
           a.DESCRIPTION == b.DESCRIPTION && a.APP_TAG_NAME == b.APP_TAG_NAME &&
           a.RES_PARA_INT1 == b.RES_PARA_INT1 && a.DEV_TAG == b.DEV_TAG && a.DEV_DESC == b.DEV_DESC;
}

inline bool operator==(const SFESDEVMAXANDMINPOINTNO& a, const SFESDEVMAXANDMINPOINTNO& b) {
    return a.RTU_NO == b.RTU_NO && a.DEV_TAG == b.DEV_TAG && a.MIN_DOT_NO == b.MIN_DOT_NO &&
           a.MAX_DOT_NO == b.MAX_DOT_NO;
}

inline bool operator==(const SMODELAPPINFO& a, const SMODELAPPINFO& b) {
    return a.APP_ID == b.APP_ID && a.TAG_NAME == b.TAG_NAME && a.DESCRIPTION == b.DESCRIPTION;
}

// Channels by CHAN_NO.
using FesChanCache = QMap<int, SFESCHANINFO>;
// Devices by RTU_NO, then TAG_NAME.
using FesDevCache = QMap<int, QMap<QString, SFESDEVINFO>>;
// Points by RTU_NO, then DOT_NO.
using FesPointCache = QMap<int, QMap<int, SFESPOINTINFO>>;
// Point-number ranges by RTU_NO, then DEV_TAG.
using FesRangeCache = QMap<int, QMap<QString, SFESDEVMAXANDMINPOINTNO>>;
using FesAppList = QVector<SMODELAPPINFO>;
