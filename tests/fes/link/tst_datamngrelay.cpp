/*
 * Checks that CDataMng is a plain relay hub, reading its meta-object rather than its source. The
 * signals and slots it declares must equal SendCmdSig plus the kRelayPairs table, in table order,
 * each with the (int,QByteArray,int) shape. Each relay slot, invoked directly, must raise its own
 * paired signal and no other, with the same arguments. Two further cases drive the hub through
 * real connections: a reply emitted on a worker thread, and a request chained signal to signal.
 * TestHome lives for the whole run, while cleanup releases the hub singleton after every case so
 * connections made in one case cannot reach the next.
 */
#include "CDataMng.h"
#include "TestHome.h"

#include <QMetaMethod>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include <map>
#include <memory>
#include <tuple>

namespace {

// A slot name and the signal it must re-emit, both bare names without a parameter list, since they
// are compared with QMetaMethod::name().
struct SRelayPair {
    const char* slot;
    const char* signal;
};

// The relay as the FES pages and the FES page know it, in declaration order.
const SRelayPair kRelayPairs[] = {
    {"OnRecvFesChanParamCmd", "ChanParamSig"},
    {"OnRecvFesRtuParamCmd", "RtuParamSig"},
    {"OnRecvFesDataRTUInfoAiResp", "RtuInfoAiSig"},
    {"OnRecvFesDataAiParamResp", "AiParamSig"},
    {"OnRecvFesDataAiDataResp", "AiDataSig"},
    {"OnRecvFesDataRTUInfoDiResp", "RtuInfoDiSig"},
    {"OnRecvFesDataDiParamResp", "DiParamSig"},
    {"OnRecvFesDataDiDataResp", "DiDataSig"},
    {"OnRecvFesDataRTUInfoPiResp", "RtuInfoPiSig"},
    {"OnRecvFesDataPiParamResp", "PiParamSig"},
    {"OnRecvFesDataPiDataResp", "PiDataSig"},
    {"OnRecvFesDataRTUInfoMiResp", "RtuInfoMiSig"},
    {"OnRecvFesDataMiParamResp", "MiParamSig"},
    {"OnRecvFesDataMiDataResp", "MiDataSig"},
    {"OnRecvFesEventChanEventResp", "ChanEventSig"},
    {"OnRecvFesEventSoeEventResp", "SoeEventSig"},
    {"OnRecvFesEventSoeMemoryResp", "SoeMemorySig"},
    {"OnRecvFesDataSimRTUInfoAiResp", "RtuInfoSimAiSig"},
    {"OnRecvFesDataSimAiParamResp", "SimAiParamSig"},
    {"OnRecvFesDataSimAiDataResp", "SimAiDataSig"},
    {"OnRecvFesDataSimSetValueAiResp", "SimAiStartSig"},
    {"OnRecvFesDataSimStopSetAiResp", "SimAiStopSig"},
    {"OnRecvFesDataSimRTUInfoDiResp", "RtuInfoSimDiSig"},
    {"OnRecvFesDataSimDiParamResp", "SimDiParamSig"},
    {"OnRecvFesDataSimDiDataResp", "SimDiDataSig"},
    {"OnRecvFesDataSimSetValueDiResp", "SimDiStartSig"},
    {"OnRecvFesDataSimStopSetDiResp", "SimDiStopSig"},
    {"OnRecvFesDataSimRTUInfoPiResp", "RtuInfoSimAccSig"},
    {"OnRecvFesDataSimPiParamResp", "SimAccParamSig"},
    {"OnRecvFesDataSimPiDataResp", "SimAccDataSig"},
    {"OnRecvFesDataSimSetValuePiResp", "SimAccStartSig"},
    {"OnRecvFesDataSimStopSetPiResp", "SimAccStopSig"},
    {"OnRecvFesDataSimRTUInfoMiResp", "RtuInfoSimMiSig"},
    {"OnRecvFesDataSimMiParamResp", "SimMiParamSig"},
    {"OnRecvFesDataSimMiDataResp", "SimMiDataSig"},
    {"OnRecvFesDataSimSetValueMiResp", "SimMiStartSig"},
    {"OnRecvFesDataSimStopSetMiResp", "SimMiStopSig"},
    {"OnRecvFesDataSimRTUInfoSimEventResp", "RtuInfoSimEventSig"},
    {"OnRecvFesDataDiParamSimEventResp", "SimEventDiParamSig"},
    {"OnRecvFesDataCreateSoeSimEventResp", "SimEventCreateSig"},
    {"OnRecvtFesCtrlSimRTUInfoAoResp", "RtuInfoSimAoSig"},
    {"OnRecvFesCtrlSimAoParamResp", "SimAoParamSig"},
    {"OnRecvFesCtrlSimControlAoResp", "SimAoControlSig"},
    {"OnRecvtFesCtrlSimRTUInfoDoResp", "RtuInfoSimDoSig"},
    {"OnRecvFesCtrlSimDoParamResp", "SimDoParamSig"},
    {"OnRecvFesCtrlSimControlDoResp", "SimDoControlSig"},
    {"OnRecvtFesCtrlSimRTUInfoMoResp", "RtuInfoSimMoSig"},
    {"OnRecvFesCtrlSimMoParamResp", "SimMoParamSig"},
    {"OnRecvFesCtrlSimControlMoResp", "SimMoControlSig"},
    {"OnRecvFesForwDataRTUInfoAiResp", "RtuInfoSimFwAiSig"},
    {"OnRecvFesForwDataAiParamResp", "SimFwAiParamSig"},
    {"OnRecvFesForwDataAiDataResp", "SimFwAiDataSig"},
    {"OnRecvFesForwDataRTUInfoDiResp", "RtuInfoSimFwDiSig"},
    {"OnRecvFesForwDataDiParamResp", "SimFwDiParamSig"},
    {"OnRecvFesForwDataDiDataResp", "SimFwDiDataSig"},
    {"OnRecvFesForwDataRTUInfoDDiResp", "RtuInfoSimFwDDiSig"},
    {"OnRecvFesForwDataDDiParamResp", "SimFwDDiParamSig"},
    {"OnRecvFesForwDataDDiDataResp", "SimFwDDiDataSig"},
    {"OnRecvFesForwDataRTUInfoAccResp", "RtuInfoSimFwAccSig"},
    {"OnRecvFesForwDataAccParamResp", "SimFwAccParamSig"},
    {"OnRecvFesForwDataAccDataResp", "SimFwAccDataSig"},
    {"OnRecvFesForwDataRTUInfoMiResp", "RtuInfoFwMiSig"},
    {"OnRecvFesForwDataMiParamResp", "FwMiParamSig"},
    {"OnRecvFesForwDataMiDataResp", "FwMiDataSig"},
    // The user-defined command page's replies.
    {"OnRecvFesCtrlSimRTUInfoDefCmdResp", "RtuInfoDefCmdSig"},
    {"OnRecvFesCtrlSimControlDefCmdResp", "DefCmdControlSig"},
};

// Normalised parameter list every relay method must have; appended to a bare name it forms the
// lookup key for indexOfMethod and the expected methodSignature.
const QByteArray kSignature = "(int,QByteArray,int)";

// Collects CDataMng's own methods of one kind in meta-object index order; starting at methodOffset
// leaves out everything inherited from QObject, such as destroyed, so the compared lists hold only
// what the hub declares.
QList<QMetaMethod> ownMethods(QMetaMethod::MethodType type) {
    const QMetaObject& meta = CDataMng::staticMetaObject;
    QList<QMetaMethod> methods;
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        if (meta.method(i).methodType() == type)
            methods << meta.method(i);
    }
    return methods;
}

// Looks a method up by full signature; an unknown name yields a default QMetaMethod, which the
// caller's isValid check turns into a failure rather than an out-of-range index.
QMetaMethod method(const char* name) {
    const QMetaObject& meta = CDataMng::staticMetaObject;
    const int index = meta.indexOfMethod(QByteArray(name) + kSignature);
    return index < 0 ? QMetaMethod() : meta.method(index);
}

// A request sender as the pages are: a signal of its own, chained to the hub's.
class Page : public QObject {
    Q_OBJECT
signals:
    // Same parameter list as the hub's SendCmdSig, which a signal-to-signal connect needs.
    void SendCmdSig(int CmdCode, QByteArray Data, int DataLen);
};

// Stands in for the protocol thread's side: its signal is emitted from a worker thread.
class ReplySource : public QObject {
    Q_OBJECT
signals:
    // Parameter list matches OnRecvFesDataAiDataResp, so the two can be connected by member
    // pointer.
    void AiDataSig(int CmdCode, QByteArray Data, int DataLen);
};

// Records every delivered triple in arrival order, so the request case can check both content and
// count.
class Mailbox : public QObject {
    Q_OBJECT
public:
    QList<std::tuple<int, QByteArray, int>> taken;
public slots:
    void OnRecvCmd(int CmdCode, QByteArray Data, int DataLen) { taken.append({CmdCode, Data, DataLen}); }
};

}  // namespace

class TstDataMngRelay : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { m_home = std::make_unique<TestHome>(); }
    void cleanupTestCase() { m_home.reset(); }
    // A fresh hub per case: no connection left over from another.
    void cleanup() { CDataMng::releaseInstance(); }

    void metaObjectHoldsExactlyThePairs();
    void relayPassesReplyUnchanged_data();
    void relayPassesReplyUnchanged();
    void replyFromWorkerArrivesOnGuiThreadInOrder();
    void requestReachesMailboxWithinTheEmit();

private:
    std::unique_ptr<TestHome> m_home;
};

// Builds the expected lists from the table: SendCmdSig comes first among signals, then each pair's
// signal, and slots follow table order. A renamed, reordered, added or dropped method on either
// side changes the compared lists.
void TstDataMngRelay::metaObjectHoldsExactlyThePairs() {
    QStringList wantSignals{"SendCmdSig"};
    QStringList wantSlots;
    for (const SRelayPair& pair : kRelayPairs) {
        wantSignals << pair.signal;
        wantSlots << pair.slot;
    }
    QStringList gotSignals;
    for (const QMetaMethod& m : ownMethods(QMetaMethod::Signal))
        gotSignals << m.name();
    QStringList gotSlots;
    for (const QMetaMethod& m : ownMethods(QMetaMethod::Slot))
        gotSlots << m.name();
    QCOMPARE(gotSignals, wantSignals);
    QCOMPARE(gotSlots, wantSlots);
    // Pins the table at 66 rows, so deleting a row together with its hub slot and signal still
    // fails here.
    QCOMPARE(int(sizeof(kRelayPairs) / sizeof(kRelayPairs[0])), 66);

    const QList<QByteArray> names{"CmdCode", "Data", "DataLen"};
    // Every own signal and slot must have exactly the shared signature, the parameter names
    // CmdCode, Data and DataLen, and public access.
    for (const QMetaMethod& m : ownMethods(QMetaMethod::Signal) + ownMethods(QMetaMethod::Slot)) {
        QCOMPARE(m.methodSignature(), m.name() + kSignature);
        QCOMPARE(m.parameterNames(), names);
        QCOMPARE(m.access(), QMetaMethod::Public);
    }
}

// Rows come from the meta-object's slots, so a slot the list does not know fails here too.
void TstDataMngRelay::relayPassesReplyUnchanged_data() {
    QTest::addColumn<QByteArray>("slotName");
    QTest::addColumn<QByteArray>("signalName");
    // One row per slot the hub actually declares, named after the slot; a slot with no table entry
    // gets an empty signal name, which QVERIFY2 in the test body rejects.
    for (const QMetaMethod& slot : ownMethods(QMetaMethod::Slot)) {
        QByteArray signal;
        for (const SRelayPair& pair : kRelayPairs) {
            if (slot.name() == pair.slot)
                signal = pair.signal;
        }
        QTest::newRow(slot.name().constData()) << slot.name() << signal;
    }
}

void TstDataMngRelay::relayPassesReplyUnchanged() {
    QFETCH(QByteArray, slotName);
    QFETCH(QByteArray, signalName);
    QVERIFY2(!signalName.isEmpty(), "relay slot without a known signal");
    CDataMng* hub = CDataMng::instance();
    const QMetaMethod slot = method(slotName.constData());
    QVERIFY(slot.isValid());

    // One spy on each own signal, SendCmdSig included, keyed by name, so a slot that raises a
    // wrong or an extra signal shows up in the counts below.
    std::map<QByteArray, std::unique_ptr<QSignalSpy>> spies;
    for (const QMetaMethod& signal : ownMethods(QMetaMethod::Signal)) {
        spies[signal.name()] = std::make_unique<QSignalSpy>(hub, signal);
    }
    QVERIFY(spies.count(signalName) == 1);

    // 4096 bytes whose pattern depends on the slot's method index, so each row sends different
    // content.
    QByteArray data(4096, '\0');
    for (int i = 0; i < data.size(); ++i)
        data[i] = char(i * 7 + slot.methodIndex());
    // Code and length also vary by index: an index of 10 gives code 0x8A and length 30, and the
    // modulo keeps every code within 0x80 to 0xAF. The length never equals the 4096-byte buffer
    // size, so a relay that recomputed it from the data would not match.
    const int code = 0x80 + slot.methodIndex() % 48;
    const int length = 20 + slot.methodIndex();
    // DirectConnection runs the slot inside invoke, so every spy has already counted when it
    // returns and no event loop is needed.
    QVERIFY(slot.invoke(hub, Qt::DirectConnection, Q_ARG(int, code), Q_ARG(QByteArray, data),
                        Q_ARG(int, length)));

    // The paired signal must fire exactly once and each of the other 66 own signals not at all.
    for (const auto& spy : spies) {
        QCOMPARE(spy.second->count(), spy.first == signalName ? 1 : 0);
    }
    const QList<QVariant> args = spies[signalName]->takeFirst();
    QCOMPARE(args[0].toInt(), code);
    QCOMPARE(args[1].toByteArray(), data);
    QCOMPARE(args[2].toInt(), length);
    // Passed on by reference count, not copied.
    QCOMPARE(args[1].toByteArray().constData(), data.constData());
}

// ReplySource lives in this thread but emits from a worker, so the auto connection queues each
// call toward the hub. The lambda, bound to this object as context, records each code and the
// thread it ran on.
void TstDataMngRelay::replyFromWorkerArrivesOnGuiThreadInOrder() {
    CDataMng* hub = CDataMng::instance();
    ReplySource source;
    connect(&source, &ReplySource::AiDataSig, hub, &CDataMng::OnRecvFesDataAiDataResp);
    QList<int> codes;
    QList<QThread*> threads;
    connect(hub, &CDataMng::AiDataSig, this, [&](int CmdCode, QByteArray, int) {
        codes << CmdCode;
        threads << QThread::currentThread();
    });

    std::unique_ptr<QThread> worker(QThread::create([&source] {
        for (int code = 1; code <= 3; ++code)
            emit source.AiDataSig(code, QByteArray(4096, char(code)), 16);
    }));
    worker->start();
    // Waiting first means all three emissions are queued before checking; QTRY_COMPARE then spins
    // the event loop until they are delivered or its timeout expires, and they must arrive as 1,
    // 2, 3.
    QVERIFY(worker->wait(5000));
    QTRY_COMPARE(codes, (QList<int>{1, 2, 3}));
    // Every delivery must have run on the test's own thread, not on the worker.
    for (QThread* thread : threads)
        QCOMPARE(thread, QThread::currentThread());
}

// Page, hub and Mailbox share one thread, so both hops are direct and Mailbox holds each request
// as soon as emit returns, without running the event loop.
void TstDataMngRelay::requestReachesMailboxWithinTheEmit() {
    CDataMng* hub = CDataMng::instance();
    Page page;
    Mailbox mailbox;
    // Connecting a signal to the hub's signal chains them: the hub re-emits whatever the page
    // sends.
    connect(&page, &Page::SendCmdSig, hub, &CDataMng::SendCmdSig);
    connect(hub, &CDataMng::SendCmdSig, &mailbox, &Mailbox::OnRecvCmd);

    // Nothing is checked on the way: not the code, not the length.
    QByteArray request(1024, '\x11');
    emit page.SendCmdSig(7, request, 20);
    // A length of 5000, far above the 1024-byte request, still arrives unchanged.
    emit page.SendCmdSig(3, request, 5000);
    QCOMPARE(mailbox.taken.size(), 2);
    QCOMPARE(std::get<0>(mailbox.taken[0]), 7);
    QCOMPARE(std::get<1>(mailbox.taken[0]), request);
    QCOMPARE(std::get<2>(mailbox.taken[0]), 20);
    QCOMPARE(std::get<0>(mailbox.taken[1]), 3);
    QCOMPARE(std::get<2>(mailbox.taken[1]), 5000);
}

QTEST_MAIN(TstDataMngRelay)
#include "tst_datamngrelay.moc"
