#pragma once

#include "CDataMng.h"
#include "FesProtocol.h"

#include <QSize>

// What sets one point monitor apart from the others: its identity towards the FES, the data
// hub and the active-page register, the kind of its values, and a few details of its form.
struct SPointMonKind {
    enum EValueKind {
        FloatValue,  // float32 in a 20-byte record
        IntValue,    // int32 in a 20-byte record
        Int64Value,  // int64 in a 24-byte record
    };
    using HubSignal = void (CDataMng::*)(int, QByteArray, int);
    using PointGetter = FesPointCache (CDataMng::*)();
    using RangeGetter = FesRangeCache (CDataMng::*)();

    const char* objectName;  // the page's form name, e.g. "AiMonDlg"
    int pageId;              // its id in the active-page register
    qint32 subType;          // requester id the FES echoes
    quint8 paramCmd;
    quint8 dataCmd;
    EValueKind valueKind;
    HubSignal rtuListSignal;
    HubSignal paramSignal;
    HubSignal dataSignal;
    PointGetter pointGetter;
    RangeGetter rangeGetter;
    // A click on the selected RTU row and the end of a parameter transfer toggle polling
    // instead of switching it on.
    bool togglesPolling;
    // The device combo reaches the filter from the event loop, after the current event.
    bool queuedFilter;
    // The "RTU号" and "使用标志" headers are left-aligned.
    bool leftAlignedRtuHeaders;
    QSize initialSize;
    const char* deviceLabelName;
    const char* deviceRowLayoutName;  // the box holding the refresh button, label and combo
    const char* tablesLayoutName;     // the box holding the two tables
};
