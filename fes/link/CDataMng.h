/*
 * Declares the FES data hub, a single QObject that other code reaches through instance(). Its
 * private part keeps one SPointTable per EPointKind and one SRangeTable per monitored kind, each
 * with its own loaded or built flag, beside flags and caches for channels and devices; the getters
 * fill these on demand through runQuery. The rest of the class is a wide, flat set of relay slots,
 * each paired with one signal and grouped by the FES page that listens. Adding a reply means
 * declaring both halves here and adding one relay line in the source.
 */
#pragma once

#include "FesCacheTypes.h"

#include <QByteArray>
#include <QObject>

// Only the private runQuery uses it, so a forward declaration is enough here.
class QSqlQuery;

namespace qov_dbms {
// Held through a pointer, so its header stays out of this one.
class CDbApi;
}

// Data hub of the FES side, GUI thread only. It holds read-once caches of the front-end
// configuration, each handed out as a copy, and relays the FES pages' requests and the
// protocol thread's replies: every relay slot re-emits its reply, unchanged, on the signal of
// the same name as the protocol thread's, so a reply crosses threads once, into the slot.
class CDataMng : public QObject {
    Q_OBJECT

public:
    // The one instance, created by the first call (which must come from the GUI thread).
    static CDataMng* instance();
    // Closes the connection and destroys the instance; the next instance() starts afresh.
    static void releaseInstance();
    // Public, so deleting the instance directly is allowed; it then resets the static pointer as
    // releaseInstance does.
    ~CDataMng() override;

    // Channels by CHAN_NO; read once after the first success, retried while reads fail.
    FesChanCache getChanInfo();
    // Devices by RTU_NO, then by tag name.
    FesDevCache getDevInfo();
    // The point getters load the device cache first, for the rows' DEV_DESC.
    FesPointCache getAiPointInfo();
    // Each point getter returns rows keyed by RTU_NO, then DOT_NO.
    FesPointCache getDiPointInfo();
    FesPointCache getPiPointInfo();
    FesPointCache getMiPointInfo();
    // The three output kinds have no APP_TAG_NAME column and no range getter.
    FesPointCache getAoPointInfo();
    FesPointCache getDoPointInfo();
    FesPointCache getMoPointInfo();
    // Ranges come from the point cache of the same kind; call its point getter first.
    FesRangeCache getAiMaxMinNo();
    // Each range getter returns, per RTU, one min and max DOT_NO for each DEV_TAG, logging them at
    // debug level.
    FesRangeCache getDiMaxMinNo();
    FesRangeCache getPiMaxMinNo();
    FesRangeCache getMiMaxMinNo();
    // Applications above id 3, read afresh at every call.
    FesAppList getAppInfo();

signals:
    // Same three arguments as every reply signal: command code, payload and its length.
    void SendCmdSig(int CmdCode, QByteArray Data, int DataLen);
    // Parameter pages.
    void ChanParamSig(int CmdCode, QByteArray Data, int DataLen);
    // Parameter replies keep the Cmd suffix of their slots rather than Resp.
    void RtuParamSig(int CmdCode, QByteArray Data, int DataLen);
    // Point monitors.
    void RtuInfoAiSig(int CmdCode, QByteArray Data, int DataLen);
    // Each monitored kind has three signals: the RTU list, the point parameters, then the live
    // values.
    void AiParamSig(int CmdCode, QByteArray Data, int DataLen);
    void AiDataSig(int CmdCode, QByteArray Data, int DataLen);
    void RtuInfoDiSig(int CmdCode, QByteArray Data, int DataLen);
    void DiParamSig(int CmdCode, QByteArray Data, int DataLen);
    void DiDataSig(int CmdCode, QByteArray Data, int DataLen);
    void RtuInfoPiSig(int CmdCode, QByteArray Data, int DataLen);
    void PiParamSig(int CmdCode, QByteArray Data, int DataLen);
    void PiDataSig(int CmdCode, QByteArray Data, int DataLen);
    void RtuInfoMiSig(int CmdCode, QByteArray Data, int DataLen);
    void MiParamSig(int CmdCode, QByteArray Data, int DataLen);
    void MiDataSig(int CmdCode, QByteArray Data, int DataLen);
    // Event pages.
    void ChanEventSig(int CmdCode, QByteArray Data, int DataLen);
    void SoeEventSig(int CmdCode, QByteArray Data, int DataLen);
    void SoeMemorySig(int CmdCode, QByteArray Data, int DataLen);
    // Value and event simulation (accumulator signals say Acc, their slots Pi).
    void RtuInfoSimAiSig(int CmdCode, QByteArray Data, int DataLen);
    void SimAiParamSig(int CmdCode, QByteArray Data, int DataLen);
    void SimAiDataSig(int CmdCode, QByteArray Data, int DataLen);
    // SetValue replies surface as Start signals and StopSet replies as Stop signals.
    void SimAiStartSig(int CmdCode, QByteArray Data, int DataLen);
    void SimAiStopSig(int CmdCode, QByteArray Data, int DataLen);
    void RtuInfoSimDiSig(int CmdCode, QByteArray Data, int DataLen);
    void SimDiParamSig(int CmdCode, QByteArray Data, int DataLen);
    void SimDiDataSig(int CmdCode, QByteArray Data, int DataLen);
    void SimDiStartSig(int CmdCode, QByteArray Data, int DataLen);
    void SimDiStopSig(int CmdCode, QByteArray Data, int DataLen);
    void RtuInfoSimAccSig(int CmdCode, QByteArray Data, int DataLen);
    void SimAccParamSig(int CmdCode, QByteArray Data, int DataLen);
    void SimAccDataSig(int CmdCode, QByteArray Data, int DataLen);
    void SimAccStartSig(int CmdCode, QByteArray Data, int DataLen);
    void SimAccStopSig(int CmdCode, QByteArray Data, int DataLen);
    void RtuInfoSimMiSig(int CmdCode, QByteArray Data, int DataLen);
    void SimMiParamSig(int CmdCode, QByteArray Data, int DataLen);
    void SimMiDataSig(int CmdCode, QByteArray Data, int DataLen);
    void SimMiStartSig(int CmdCode, QByteArray Data, int DataLen);
    void SimMiStopSig(int CmdCode, QByteArray Data, int DataLen);
    // The event simulation replies: RTU list, digital parameters, and the result of creating an
    // SOE.
    void RtuInfoSimEventSig(int CmdCode, QByteArray Data, int DataLen);
    void SimEventDiParamSig(int CmdCode, QByteArray Data, int DataLen);
    void SimEventCreateSig(int CmdCode, QByteArray Data, int DataLen);
    // Output control simulation (the RTU-list slots are spelled OnRecvt).
    void RtuInfoSimAoSig(int CmdCode, QByteArray Data, int DataLen);
    void SimAoParamSig(int CmdCode, QByteArray Data, int DataLen);
    // Control replies surface as Control signals; the output kinds have no data signal.
    void SimAoControlSig(int CmdCode, QByteArray Data, int DataLen);
    void RtuInfoSimDoSig(int CmdCode, QByteArray Data, int DataLen);
    void SimDoParamSig(int CmdCode, QByteArray Data, int DataLen);
    void SimDoControlSig(int CmdCode, QByteArray Data, int DataLen);
    void RtuInfoSimMoSig(int CmdCode, QByteArray Data, int DataLen);
    void SimMoParamSig(int CmdCode, QByteArray Data, int DataLen);
    void SimMoControlSig(int CmdCode, QByteArray Data, int DataLen);
    // Forwarded data monitors.
    void RtuInfoSimFwAiSig(int CmdCode, QByteArray Data, int DataLen);
    void SimFwAiParamSig(int CmdCode, QByteArray Data, int DataLen);
    void SimFwAiDataSig(int CmdCode, QByteArray Data, int DataLen);
    void RtuInfoSimFwDiSig(int CmdCode, QByteArray Data, int DataLen);
    void SimFwDiParamSig(int CmdCode, QByteArray Data, int DataLen);
    void SimFwDiDataSig(int CmdCode, QByteArray Data, int DataLen);
    // Served by the DDi slots below; the trio follows the same list, parameters, data order as the
    // others.
    void RtuInfoSimFwDDiSig(int CmdCode, QByteArray Data, int DataLen);
    void SimFwDDiParamSig(int CmdCode, QByteArray Data, int DataLen);
    void SimFwDDiDataSig(int CmdCode, QByteArray Data, int DataLen);
    void RtuInfoSimFwAccSig(int CmdCode, QByteArray Data, int DataLen);
    void SimFwAccParamSig(int CmdCode, QByteArray Data, int DataLen);
    void SimFwAccDataSig(int CmdCode, QByteArray Data, int DataLen);
    void RtuInfoFwMiSig(int CmdCode, QByteArray Data, int DataLen);
    void FwMiParamSig(int CmdCode, QByteArray Data, int DataLen);
    void FwMiDataSig(int CmdCode, QByteArray Data, int DataLen);
    // User-defined command page.
    void RtuInfoDefCmdSig(int CmdCode, QByteArray Data, int DataLen);
    void DefCmdControlSig(int CmdCode, QByteArray Data, int DataLen);

public slots:
    // Parameter pages.
    void OnRecvFesChanParamCmd(int CmdCode, QByteArray Data, int DataLen);
    // Connected to the protocol thread's signals; each body is one emit, produced by the relay
    // macro in the source.
    void OnRecvFesRtuParamCmd(int CmdCode, QByteArray Data, int DataLen);
    // Point monitors.
    void OnRecvFesDataRTUInfoAiResp(int CmdCode, QByteArray Data, int DataLen);
    void OnRecvFesDataAiParamResp(int CmdCode, QByteArray Data, int DataLen);
    void OnRecvFesDataAiDataResp(int CmdCode, QByteArray Data, int DataLen);
    void OnRecvFesDataRTUInfoDiResp(int CmdCode, QByteArray Data, int DataLen);
    void OnRecvFesDataDiParamResp(int CmdCode, QByteArray Data, int DataLen);
    void OnRecvFesDataDiDataResp(int CmdCode, QByteArray Data, int DataLen);
    void OnRecvFesDataRTUInfoPiResp(int CmdCode, QByteArray Data, int DataLen);
    void OnRecvFesDataPiParamResp(int CmdCode, QByteArray Data, int DataLen);
    void OnRecvFesDataPiDataResp(int CmdCode, QByteArray Data, int DataLen);
    void OnRecvFesDataRTUInfoMiResp(int CmdCode, QByteArray Data, int DataLen);
    void OnRecvFesDataMiParamResp(int CmdCode, QByteArray Data, int DataLen);
    void OnRecvFesDataMiDataResp(int CmdCode, QByteArray Data, int DataLen);
    // Event pages.
    void OnRecvFesEventChanEventResp(int CmdCode, QByteArray Data, int DataLen);
    void OnRecvFesEventSoeEventResp(int CmdCode, QByteArray Data, int DataLen);
    void OnRecvFesEventSoeMemoryResp(int CmdCode, QByteArray Data, int DataLen);
    // Value and event simulation (accumulator signals say Acc, their slots Pi).
    void OnRecvFesDataSimRTUInfoAiResp(int CmdCode, QByteArray Data, int DataLen);
    void OnRecvFesDataSimAiParamResp(int CmdCode, QByteArray Data, int DataLen);
    void OnRecvFesDataSimAiDataResp(int CmdCode, QByteArray Data, int DataLen);
    // Pairs with SimAiStartSig.
    void OnRecvFesDataSimSetValueAiResp(int CmdCode, QByteArray Data, int DataLen);
    void OnRecvFesDataSimStopSetAiResp(int CmdCode, QByteArray Data, int DataLen);
    void OnRecvFesDataSimRTUInfoDiResp(int CmdCode, QByteArray Data, int DataLen);
    void OnRecvFesDataSimDiParamResp(int CmdCode, QByteArray Data, int DataLen);
    void OnRecvFesDataSimDiDataResp(int CmdCode, QByteArray Data, int DataLen);
    void OnRecvFesDataSimSetValueDiResp(int CmdCode, QByteArray Data, int DataLen);
    void OnRecvFesDataSimStopSetDiResp(int CmdCode, QByteArray Data, int DataLen);
    // Pi here, Acc on the paired signals.
    void OnRecvFesDataSimRTUInfoPiResp(int CmdCode, QByteArray Data, int DataLen);
    void OnRecvFesDataSimPiParamResp(int CmdCode, QByteArray Data, int DataLen);
    void OnRecvFesDataSimPiDataResp(int CmdCode, QByteArray Data, int DataLen);
    void OnRecvFesDataSimSetValuePiResp(int CmdCode, QByteArray Data, int DataLen);
    void OnRecvFesDataSimStopSetPiResp(int CmdCode, QByteArray Data, int DataLen);
    void OnRecvFesDataSimRTUInfoMiResp(int CmdCode, QByteArray Data, int DataLen);
    void OnRecvFesDataSimMiParamResp(int CmdCode, QByteArray Data, int DataLen);
    void OnRecvFesDataSimMiDataResp(int CmdCode, QByteArray Data, int DataLen);
    void OnRecvFesDataSimSetValueMiResp(int CmdCode, QByteArray Data, int DataLen);
    void OnRecvFesDataSimStopSetMiResp(int CmdCode, QByteArray Data, int DataLen);
    void OnRecvFesDataSimRTUInfoSimEventResp(int CmdCode, QByteArray Data, int DataLen);
    void OnRecvFesDataDiParamSimEventResp(int CmdCode, QByteArray Data, int DataLen);
    void OnRecvFesDataCreateSoeSimEventResp(int CmdCode, QByteArray Data, int DataLen);
    // Output control simulation (the RTU-list slots are spelled OnRecvt).
    void OnRecvtFesCtrlSimRTUInfoAoResp(int CmdCode, QByteArray Data, int DataLen);
    void OnRecvFesCtrlSimAoParamResp(int CmdCode, QByteArray Data, int DataLen);
    void OnRecvFesCtrlSimControlAoResp(int CmdCode, QByteArray Data, int DataLen);
    void OnRecvtFesCtrlSimRTUInfoDoResp(int CmdCode, QByteArray Data, int DataLen);
    void OnRecvFesCtrlSimDoParamResp(int CmdCode, QByteArray Data, int DataLen);
    void OnRecvFesCtrlSimControlDoResp(int CmdCode, QByteArray Data, int DataLen);
    void OnRecvtFesCtrlSimRTUInfoMoResp(int CmdCode, QByteArray Data, int DataLen);
    void OnRecvFesCtrlSimMoParamResp(int CmdCode, QByteArray Data, int DataLen);
    void OnRecvFesCtrlSimControlMoResp(int CmdCode, QByteArray Data, int DataLen);
    // Forwarded data monitors.
    void OnRecvFesForwDataRTUInfoAiResp(int CmdCode, QByteArray Data, int DataLen);
    void OnRecvFesForwDataAiParamResp(int CmdCode, QByteArray Data, int DataLen);
    void OnRecvFesForwDataAiDataResp(int CmdCode, QByteArray Data, int DataLen);
    void OnRecvFesForwDataRTUInfoDiResp(int CmdCode, QByteArray Data, int DataLen);
    void OnRecvFesForwDataDiParamResp(int CmdCode, QByteArray Data, int DataLen);
    void OnRecvFesForwDataDiDataResp(int CmdCode, QByteArray Data, int DataLen);
    // The DDi slots pair with the SimFwDDi signals.
    void OnRecvFesForwDataRTUInfoDDiResp(int CmdCode, QByteArray Data, int DataLen);
    void OnRecvFesForwDataDDiParamResp(int CmdCode, QByteArray Data, int DataLen);
    void OnRecvFesForwDataDDiDataResp(int CmdCode, QByteArray Data, int DataLen);
    void OnRecvFesForwDataRTUInfoAccResp(int CmdCode, QByteArray Data, int DataLen);
    void OnRecvFesForwDataAccParamResp(int CmdCode, QByteArray Data, int DataLen);
    void OnRecvFesForwDataAccDataResp(int CmdCode, QByteArray Data, int DataLen);
    // Pairs with RtuInfoFwMiSig, which has no Sim in its name.
    void OnRecvFesForwDataRTUInfoMiResp(int CmdCode, QByteArray Data, int DataLen);
    void OnRecvFesForwDataMiParamResp(int CmdCode, QByteArray Data, int DataLen);
    void OnRecvFesForwDataMiDataResp(int CmdCode, QByteArray Data, int DataLen);
    // User-defined command page.
    void OnRecvFesCtrlSimRTUInfoDefCmdResp(int CmdCode, QByteArray Data, int DataLen);
    void OnRecvFesCtrlSimControlDefCmdResp(int CmdCode, QByteArray Data, int DataLen);

private:
    // The four monitored kinds come first: only they have ranges.
    enum EPointKind { KindAi, KindDi, KindPi, KindMi, KindAo, KindDo, KindMo, PointKindCount };
    // Equals 4: KindAi to KindMi are 0 to 3, so m_ranges holds exactly the monitored kinds and
    // KindAo marks where ranges stop.
    static constexpr int RangeKindCount = KindAo;

    // Has no default constructor, so m_points must be filled by the constructor's brace list, in
    // EPointKind order.
    struct SPointTable {
        SPointTable(const char* statement, bool withAppTag) : sql(statement), hasAppTag(withAppTag) {}
        // Points at one of the string constants in the source, which live for the whole run.
        const char* sql;
        // Whether readPoint may read APP_TAG_NAME from this table's rows.
        bool hasAppTag;
        // Set only after a successful query; loadPoints skips the database once it is true.
        bool loaded = false;
        // Keyed by RTU_NO, then DOT_NO.
        FesPointCache rows;
    };
    struct SRangeTable {
        // Becomes true only when built from a loaded point cache; until then rangesOf rebuilds on
        // each call.
        bool built = false;
        FesRangeCache ranges;
    };

    // Private: instances come only from instance().
    CDataMng();
    // Opens the connection if needed; false means no query should run.
    bool ensureOpen();
    // Fills query and returns true only when it ended active; errors are logged.
    bool runQuery(const char* sql, QSqlQuery& query);
    void loadDevices();
    void loadPoints(SPointTable& table);
    FesPointCache pointInfo(EPointKind kind);
    const FesRangeCache& rangesOf(EPointKind kind);
    // Static: it reads only its argument.
    static QVector<SFESDEVMAXANDMINPOINTNO> rangeEntries(const FesRangeCache& ranges);

    // Defined in the source as null.
    static CDataMng* s_instance;

    // Owned; created in the constructor, closed and deleted in the destructor.
    qov_dbms::CDbApi* m_db = nullptr;
    // Set only after a successful read; while false each getter queries again.
    bool m_chanLoaded = false;
    bool m_devLoaded = false;
    // Shared by getDevInfo and every point load, for DEV_DESC.
    FesDevCache m_devs;
    // Indexed by EPointKind.
    SPointTable m_points[PointKindCount];
    FesChanCache m_chans;
    // Indexed by KindAi to KindMi only.
    SRangeTable m_ranges[RangeKindCount];
    // Refilled on every getAppInfo call and returned as a copy.
    FesAppList m_apps;
};
