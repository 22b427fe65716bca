/*
 * Loads the front-end configuration from the database on first request, keeps it in member caches
 * and serves copies. Channels, devices and seven point tables each carry a loaded flag that is set
 * only after a successful query, so a failed read is retried by the next getter call. Point rows
 * take their device description from the device cache, which is why each point getter loads
 * devices first. Per-device point-number ranges are built from a point cache and fixed once that
 * cache has loaded. The relay slots at the end only re-emit what they receive.
 */
#include "CDataMng.h"

#include "log_api/VelmoraLog.h"
#include "sqldb_api/CDbApi.h"

#include <QSqlQuery>

// Null until instance() runs, and null again after releaseInstance() or a direct delete.
CDataMng* CDataMng::s_instance = nullptr;

namespace {

// Columns are read by name, so their order in each SELECT does not matter; the ORDER BY clauses
// only set the order in which rows arrive, and each loader then stores them under keys.
const char* const kChanSql =
    "SELECT TAG_NAME,CHAN_NO,DESCRIPTION,RES_PARA_INT4 FROM fes_channel_para ORDER BY CHAN_NO";
const char* const kDevSql = "SELECT RTU_NO,TAG_NAME,DEV_NAME,DEV_DESC FROM fes_dev_info ORDER BY RTU_NO";
const char* const kAppSql = "SELECT APP_ID,TAG_NAME,DESCRIPTION FROM sys_model_app_info ORDER BY APP_ID";
// The four monitored tables select APP_TAG_NAME; the three control tables below do not, matching
// the hasAppTag flags the constructor passes.
const char* const kAiSql =
    "SELECT DOT_NO,RTU_NO,TAG_NAME,DESCRIPTION,APP_TAG_NAME,RES_PARA_INT1,DEV_TAG FROM fes_analog ORDER BY "
    "RTU_NO";
const char* const kDiSql =
    "SELECT DOT_NO,RTU_NO,TAG_NAME,DESCRIPTION,APP_TAG_NAME,RES_PARA_INT1,DEV_TAG FROM fes_digital ORDER BY "
    "RTU_NO";
const char* const kPiSql =
    "SELECT DOT_NO,RTU_NO,TAG_NAME,DESCRIPTION,APP_TAG_NAME,RES_PARA_INT1,DEV_TAG FROM fes_accuml ORDER BY "
    "RTU_NO";
const char* const kMiSql =
    "SELECT DOT_NO,RTU_NO,TAG_NAME,DESCRIPTION,APP_TAG_NAME,RES_PARA_INT1,DEV_TAG FROM fes_mix ORDER BY "
    "RTU_NO";
const char* const kAoSql =
    "SELECT DOT_NO,RTU_NO,TAG_NAME,DESCRIPTION,RES_PARA_INT1,DEV_TAG FROM fes_analog_ctrl ORDER BY RTU_NO";
const char* const kDoSql =
    "SELECT DOT_NO,RTU_NO,TAG_NAME,DESCRIPTION,RES_PARA_INT1,DEV_TAG FROM fes_digital_ctrl ORDER BY RTU_NO";
const char* const kMoSql =
    "SELECT DOT_NO,RTU_NO,TAG_NAME,DESCRIPTION,RES_PARA_INT1,DEV_TAG FROM fes_mix_ctrl ORDER BY RTU_NO";

// Column lookup by name; an unknown column gives an invalid QVariant, which converts to 0 here and
// to an empty string in textColumn.
int intColumn(const QSqlQuery& query, const char* column) {
    return query.value(column).toInt();
}

QString textColumn(const QSqlQuery& query, const char* column) {
    return query.value(column).toString();
}

// Reads one row of any point table; with hasAppTag false the query has no APP_TAG_NAME column, so
// that field keeps its default instead of being read. DEV_DESC is not filled here; loadPoints sets
// it.
SFESPOINTINFO readPoint(const QSqlQuery& query, bool hasAppTag) {
    SFESPOINTINFO point;
    point.DOT_NO = intColumn(query, "DOT_NO");
    point.RTU_NO = intColumn(query, "RTU_NO");
    point.TAG_NAME = textColumn(query, "TAG_NAME");
    point.DESCRIPTION = textColumn(query, "DESCRIPTION");
    if (hasAppTag) {
        point.APP_TAG_NAME = textColumn(query, "APP_TAG_NAME");
    }
    point.RES_PARA_INT1 = intColumn(query, "RES_PARA_INT1");
    point.DEV_TAG = textColumn(query, "DEV_TAG");
    return point;
}

// Ranges by DEV_TAG alone: an empty tag, or one that names no device, forms a group of its own.
FesRangeCache buildRanges(const FesPointCache& points) {
    FesRangeCache ranges;
    for (auto rtu = points.cbegin(); rtu != points.cend(); ++rtu) {
        // Looked up with operator[], so every RTU in the point cache gets an entry, even one whose
        // point list is empty.
        QMap<QString, SFESDEVMAXANDMINPOINTNO>& devices = ranges[rtu.key()];
        for (const SFESPOINTINFO& point : rtu.value()) {
            // Example: RTU 1 with points DOT_NO 5, 2 and 9 on device "A" starts at MIN 5 MAX 5,
            // then becomes MIN 2 MAX 5, then MIN 2 MAX 9.
            auto range = devices.find(point.DEV_TAG);
            if (range == devices.end()) {
                SFESDEVMAXANDMINPOINTNO entry;
                entry.RTU_NO = rtu.key();
                entry.DEV_TAG = point.DEV_TAG;
                entry.MIN_DOT_NO = entry.MAX_DOT_NO = point.DOT_NO;
                devices.insert(point.DEV_TAG, entry);
            } else {
                range->MIN_DOT_NO = qMin(range->MIN_DOT_NO, point.DOT_NO);
                range->MAX_DOT_NO = qMax(range->MAX_DOT_NO, point.DOT_NO);
            }
        }
    }
    return ranges;
}

}  // namespace

// Not guarded against concurrent first calls; the constructor also tries to open the database, so
// the first call does that work.
CDataMng* CDataMng::instance() {
    if (!s_instance) {
        s_instance = new CDataMng;
    }
    return s_instance;
}

// The destructor clears s_instance too; resetting it here keeps the pointer null even when no
// instance existed, where deleting null does nothing.
void CDataMng::releaseInstance() {
    delete s_instance;
    s_instance = nullptr;
}

// The initialiser order must follow EPointKind, since m_points is indexed by kind: Ai, Di, Pi, Mi
// with APP_TAG_NAME, then Ao, Do, Mo without.
CDataMng::CDataMng()
    : QObject(nullptr), m_points{{kAiSql, true},  {kDiSql, true},  {kPiSql, true}, {kMiSql, true},
                                 {kAoSql, false}, {kDoSql, false}, {kMoSql, false}} {
    m_db = new qov_dbms::CDbApi(qov_dbms::DB_CONN_MODEL_READ);
    // The connection may stay closed here; construction still completes and the object is usable.
    ensureOpen();
}

// Clears s_instance only when this object is the registered one, so deleting the instance directly
// leaves no dangling pointer for instance() to return.
CDataMng::~CDataMng() {
    m_db->close();
    delete m_db;
    if (s_instance == this) {
        s_instance = nullptr;
    }
}

// A connection that could not be opened is tried again at the next load, so a database that
// comes up later still fills the caches.
bool CDataMng::ensureOpen() {
    // The || short-circuits: open() runs only when the connection is not already open.
    if (m_db->isOpen() || m_db->open()) {
        return true;
    }
    LOG_ERROR("ensureOpen()-FES configuration database not open: %s", m_db->lastError().toUtf8().constData());
    return false;
}

bool CDataMng::runQuery(const char* sql, QSqlQuery& query) {
    if (!ensureOpen()) {
        return false;
    }
    // Success is judged from the query's active state afterwards, not from anything execute
    // returns.
    m_db->execute(QString::fromLatin1(sql), query);
    if (query.isActive()) {
        return true;
    }
    // The SQL text is logged with the error so the failing table can be told apart.
    LOG_ERROR("runQuery()-query failed: [%s] %s", sql, m_db->lastError().toUtf8().constData());
    return false;
}

// Cached after the first successful read; until then each call queries again. On a failed query
// the cleared, empty cache is returned and m_chanLoaded stays false.
FesChanCache CDataMng::getChanInfo() {
    if (m_chanLoaded) {
        return m_chans;
    }
    m_chans.clear();
    QSqlQuery query;
    if (!runQuery(kChanSql, query)) {
        return m_chans;
    }
    while (query.next()) {
        SFESCHANINFO chan;
        chan.CHAN_NO = intColumn(query, "CHAN_NO");
        chan.TAG_NAME = textColumn(query, "TAG_NAME");
        chan.DESCRIPTION = textColumn(query, "DESCRIPTION");
        chan.RES_PARA_INT4 = intColumn(query, "RES_PARA_INT4");
        m_chans.insert(chan.CHAN_NO, chan);
    }
    m_chanLoaded = true;
    return m_chans;
}

// Same retry rule as getChanInfo; loadDevices does the work so the point getters can share it.
FesDevCache CDataMng::getDevInfo() {
    loadDevices();
    return m_devs;
}

void CDataMng::loadDevices() {
    if (m_devLoaded) {
        return;
    }
    m_devs.clear();
    QSqlQuery query;
    if (!runQuery(kDevSql, query)) {
        return;
    }
    while (query.next()) {
        SFESDEVINFO dev;
        dev.RTU_NO = intColumn(query, "RTU_NO");
        dev.TAG_NAME = textColumn(query, "TAG_NAME");
        dev.DEV_NAME = textColumn(query, "DEV_NAME");
        dev.DEV_DESC = textColumn(query, "DEV_DESC");
        // Nested by RTU_NO, then TAG_NAME; loadPoints looks devices up by a point's RTU_NO and
        // DEV_TAG in that same order.
        m_devs[dev.RTU_NO].insert(dev.TAG_NAME, dev);
    }
    m_devLoaded = true;
}

// Same pattern per kind: return at once when loaded, otherwise query and mark loaded only on
// success.
void CDataMng::loadPoints(SPointTable& table) {
    if (table.loaded) {
        return;
    }
    table.rows.clear();
    QSqlQuery query;
    if (!runQuery(table.sql, query)) {
        return;
    }
    while (query.next()) {
        SFESPOINTINFO point = readPoint(query, table.hasAppTag);
        // A point whose RTU or DEV_TAG names no loaded device falls back to a default entry,
        // leaving DEV_DESC empty; the same happens to every point when the device table could not
        // be read.
        point.DEV_DESC = m_devs.value(point.RTU_NO).value(point.DEV_TAG).DEV_DESC;
        // Stored by RTU_NO and then DOT_NO; buildRanges walks this nesting.
        table.rows[point.RTU_NO].insert(point.DOT_NO, point);
    }
    table.loaded = true;
}

// Devices are loaded before points so DEV_DESC can be filled; the rows are returned by value, so
// callers cannot alter the cache.
FesPointCache CDataMng::pointInfo(EPointKind kind) {
    loadDevices();
    loadPoints(m_points[kind]);
    return m_points[kind].rows;
}

FesPointCache CDataMng::getAiPointInfo() {
    return pointInfo(KindAi);
}
FesPointCache CDataMng::getDiPointInfo() {
    return pointInfo(KindDi);
}
FesPointCache CDataMng::getPiPointInfo() {
    return pointInfo(KindPi);
}
FesPointCache CDataMng::getMiPointInfo() {
    return pointInfo(KindMi);
}
FesPointCache CDataMng::getAoPointInfo() {
    return pointInfo(KindAo);
}
FesPointCache CDataMng::getDoPointInfo() {
    return pointInfo(KindDo);
}
FesPointCache CDataMng::getMoPointInfo() {
    return pointInfo(KindMo);
}

// Fixed only once its point cache has loaded: ranges taken from a table that could not be read
// yet would otherwise stay empty for the rest of the run.
const FesRangeCache& CDataMng::rangesOf(EPointKind kind) {
    // Only indexes 0 to 3 exist in m_ranges, so kind must be one of KindAi to KindMi; the four
    // range getters are the only callers.
    SRangeTable& range = m_ranges[kind];
    if (!range.built) {
        // Rebuilt on every call until built; before the point getter has run, the rows are empty
        // and so are the ranges.
        range.ranges = buildRanges(m_points[kind].rows);
        range.built = m_points[kind].loaded;
    }
    return range.ranges;
}

// Flattens RTU by RTU, device by device; used here only to feed the debug logs.
QVector<SFESDEVMAXANDMINPOINTNO> CDataMng::rangeEntries(const FesRangeCache& ranges) {
    QVector<SFESDEVMAXANDMINPOINTNO> entries;
    for (const auto& devices : ranges) {
        for (const SFESDEVMAXANDMINPOINTNO& entry : devices) {
            entries.append(entry);
        }
    }
    return entries;
}

FesRangeCache CDataMng::getAiMaxMinNo() {
    // Holds a reference into m_ranges; the return statement copies it.
    const FesRangeCache& ranges = rangesOf(KindAi);
    // Logs every range at debug level and then hands back a copy; the Di, Pi and Mi getters below
    // do the same for their kinds.
    for (const SFESDEVMAXANDMINPOINTNO& r : rangeEntries(ranges)) {
        LOG_DEBUG("getAiMaxMinNo()-RTU:[%d],dev:[%s],max:[%d],min:[%d]", r.RTU_NO,
                  r.DEV_TAG.toUtf8().constData(), r.MAX_DOT_NO, r.MIN_DOT_NO);
    }
    return ranges;
}

FesRangeCache CDataMng::getDiMaxMinNo() {
    const FesRangeCache& ranges = rangesOf(KindDi);
    for (const SFESDEVMAXANDMINPOINTNO& r : rangeEntries(ranges)) {
        LOG_DEBUG("getDiMaxMinNo()-RTU:[%d],dev:[%s],max:[%d],min:[%d]", r.RTU_NO,
                  r.DEV_TAG.toUtf8().constData(), r.MAX_DOT_NO, r.MIN_DOT_NO);
    }
    return ranges;
}

FesRangeCache CDataMng::getPiMaxMinNo() {
    const FesRangeCache& ranges = rangesOf(KindPi);
    for (const SFESDEVMAXANDMINPOINTNO& r : rangeEntries(ranges)) {
        LOG_DEBUG("getPiMaxMinNo()-RTU:[%d],dev:[%s],max:[%d],min:[%d]", r.RTU_NO,
                  r.DEV_TAG.toUtf8().constData(), r.MAX_DOT_NO, r.MIN_DOT_NO);
    }
    return ranges;
}

FesRangeCache CDataMng::getMiMaxMinNo() {
    const FesRangeCache& ranges = rangesOf(KindMi);
    for (const SFESDEVMAXANDMINPOINTNO& r : rangeEntries(ranges)) {
        LOG_DEBUG("getMiMaxMinNo()-RTU:[%d],dev:[%s],max:[%d],min:[%d]", r.RTU_NO,
                  r.DEV_TAG.toUtf8().constData(), r.MAX_DOT_NO, r.MIN_DOT_NO);
    }
    return ranges;
}

// Not cached: m_apps is cleared and refilled on each call, so a failed query returns an empty
// list.
FesAppList CDataMng::getAppInfo() {
    m_apps.clear();
    QSqlQuery query;
    if (!runQuery(kAppSql, query)) {
        return m_apps;
    }
    while (query.next()) {
        SMODELAPPINFO app;
        app.APP_ID = intColumn(query, "APP_ID");
        app.DESCRIPTION = textColumn(query, "DESCRIPTION");
        app.TAG_NAME = textColumn(query, "TAG_NAME");
        // Only ids above 3 are kept; for rows with APP_ID 1 to 5 the list holds 4 and 5.
        if (app.APP_ID > 3) {
            m_apps.append(app);
        }
    }
    return m_apps;
}

// Each relay slot passes its reply on unchanged; the pages do every check themselves.
#define FES_RELAY(slotName, signalName)                                  \
    void CDataMng::slotName(int CmdCode, QByteArray Data, int DataLen) { \
        emit signalName(CmdCode, Data, DataLen);                         \
    }

// Each expansion defines one slot that emits its paired signal with the same code, payload and
// length; both names must be declared in the header.
FES_RELAY(OnRecvFesChanParamCmd, ChanParamSig)
FES_RELAY(OnRecvFesRtuParamCmd, RtuParamSig)
FES_RELAY(OnRecvFesDataRTUInfoAiResp, RtuInfoAiSig)
FES_RELAY(OnRecvFesDataAiParamResp, AiParamSig)
FES_RELAY(OnRecvFesDataAiDataResp, AiDataSig)
FES_RELAY(OnRecvFesDataRTUInfoDiResp, RtuInfoDiSig)
FES_RELAY(OnRecvFesDataDiParamResp, DiParamSig)
FES_RELAY(OnRecvFesDataDiDataResp, DiDataSig)
FES_RELAY(OnRecvFesDataRTUInfoPiResp, RtuInfoPiSig)
FES_RELAY(OnRecvFesDataPiParamResp, PiParamSig)
FES_RELAY(OnRecvFesDataPiDataResp, PiDataSig)
FES_RELAY(OnRecvFesDataRTUInfoMiResp, RtuInfoMiSig)
FES_RELAY(OnRecvFesDataMiParamResp, MiParamSig)
FES_RELAY(OnRecvFesDataMiDataResp, MiDataSig)
FES_RELAY(OnRecvFesEventChanEventResp, ChanEventSig)
FES_RELAY(OnRecvFesEventSoeEventResp, SoeEventSig)
FES_RELAY(OnRecvFesEventSoeMemoryResp, SoeMemorySig)
FES_RELAY(OnRecvFesDataSimRTUInfoAiResp, RtuInfoSimAiSig)
FES_RELAY(OnRecvFesDataSimAiParamResp, SimAiParamSig)
FES_RELAY(OnRecvFesDataSimAiDataResp, SimAiDataSig)
FES_RELAY(OnRecvFesDataSimSetValueAiResp, SimAiStartSig)
FES_RELAY(OnRecvFesDataSimStopSetAiResp, SimAiStopSig)
FES_RELAY(OnRecvFesDataSimRTUInfoDiResp, RtuInfoSimDiSig)
FES_RELAY(OnRecvFesDataSimDiParamResp, SimDiParamSig)
FES_RELAY(OnRecvFesDataSimDiDataResp, SimDiDataSig)
FES_RELAY(OnRecvFesDataSimSetValueDiResp, SimDiStartSig)
FES_RELAY(OnRecvFesDataSimStopSetDiResp, SimDiStopSig)
FES_RELAY(OnRecvFesDataSimRTUInfoPiResp, RtuInfoSimAccSig)
FES_RELAY(OnRecvFesDataSimPiParamResp, SimAccParamSig)
FES_RELAY(OnRecvFesDataSimPiDataResp, SimAccDataSig)
FES_RELAY(OnRecvFesDataSimSetValuePiResp, SimAccStartSig)
FES_RELAY(OnRecvFesDataSimStopSetPiResp, SimAccStopSig)
FES_RELAY(OnRecvFesDataSimRTUInfoMiResp, RtuInfoSimMiSig)
FES_RELAY(OnRecvFesDataSimMiParamResp, SimMiParamSig)
FES_RELAY(OnRecvFesDataSimMiDataResp, SimMiDataSig)
FES_RELAY(OnRecvFesDataSimSetValueMiResp, SimMiStartSig)
FES_RELAY(OnRecvFesDataSimStopSetMiResp, SimMiStopSig)
FES_RELAY(OnRecvFesDataSimRTUInfoSimEventResp, RtuInfoSimEventSig)
FES_RELAY(OnRecvFesDataDiParamSimEventResp, SimEventDiParamSig)
FES_RELAY(OnRecvFesDataCreateSoeSimEventResp, SimEventCreateSig)
FES_RELAY(OnRecvtFesCtrlSimRTUInfoAoResp, RtuInfoSimAoSig)
FES_RELAY(OnRecvFesCtrlSimAoParamResp, SimAoParamSig)
FES_RELAY(OnRecvFesCtrlSimControlAoResp, SimAoControlSig)
FES_RELAY(OnRecvtFesCtrlSimRTUInfoDoResp, RtuInfoSimDoSig)
FES_RELAY(OnRecvFesCtrlSimDoParamResp, SimDoParamSig)
FES_RELAY(OnRecvFesCtrlSimControlDoResp, SimDoControlSig)
FES_RELAY(OnRecvtFesCtrlSimRTUInfoMoResp, RtuInfoSimMoSig)
FES_RELAY(OnRecvFesCtrlSimMoParamResp, SimMoParamSig)
FES_RELAY(OnRecvFesCtrlSimControlMoResp, SimMoControlSig)
FES_RELAY(OnRecvFesForwDataRTUInfoAiResp, RtuInfoSimFwAiSig)
FES_RELAY(OnRecvFesForwDataAiParamResp, SimFwAiParamSig)
FES_RELAY(OnRecvFesForwDataAiDataResp, SimFwAiDataSig)
FES_RELAY(OnRecvFesForwDataRTUInfoDiResp, RtuInfoSimFwDiSig)
FES_RELAY(OnRecvFesForwDataDiParamResp, SimFwDiParamSig)
FES_RELAY(OnRecvFesForwDataDiDataResp, SimFwDiDataSig)
FES_RELAY(OnRecvFesForwDataRTUInfoDDiResp, RtuInfoSimFwDDiSig)
FES_RELAY(OnRecvFesForwDataDDiParamResp, SimFwDDiParamSig)
FES_RELAY(OnRecvFesForwDataDDiDataResp, SimFwDDiDataSig)
FES_RELAY(OnRecvFesForwDataRTUInfoAccResp, RtuInfoSimFwAccSig)
FES_RELAY(OnRecvFesForwDataAccParamResp, SimFwAccParamSig)
FES_RELAY(OnRecvFesForwDataAccDataResp, SimFwAccDataSig)
FES_RELAY(OnRecvFesForwDataRTUInfoMiResp, RtuInfoFwMiSig)
FES_RELAY(OnRecvFesForwDataMiParamResp, FwMiParamSig)
FES_RELAY(OnRecvFesForwDataMiDataResp, FwMiDataSig)
FES_RELAY(OnRecvFesCtrlSimRTUInfoDefCmdResp, RtuInfoDefCmdSig)
FES_RELAY(OnRecvFesCtrlSimControlDefCmdResp, DefCmdControlSig)

#undef FES_RELAY
