/*
 * Checks the FES wire codec against byte-exact tables. Frames are packed around a payload and
 * their checksum is verified. Each request struct is encoded and compared with hand-written bytes,
 * and those bytes are then decoded and re-encoded to prove the two directions agree. Reply heads
 * and records are decoded from bytes that Wire builds at fixed offsets, then rendered by the str
 * overloads into a field list, so one string compare covers every field; rows also probe short
 * buffers, bad DataLen values and texts that fill their field. Separate tables walk record runs in
 * a reply page, read and write fixed-width text, and step through page indexes.
 */
#include "CFesFrame.h"
#include "FesBytes.h"
#include "FesCodec.h"
#include "FesReplies.h"
#include "FesRequests.h"
#include "FesTestBytes.h"

#include <QtTest>

using festest::hex;
using festest::Wire;

using Transcode = QByteArray (*)(const QByteArray&);   // decode then encode again
using Describe = QString (*)(const QByteArray&, int);  // decode (data, dataLen) into a field list
// Registers the two function-pointer types so QTest data columns can carry them; each row names
// the codec routine for its own record type.
Q_DECLARE_METATYPE(Transcode)
Q_DECLARE_METATYPE(Describe)

namespace {

// Decodes the whole buffer from offset 0 into R and encodes it back. A refused decode returns a
// marker string, so the hex comparison fails visibly instead of comparing an empty result.
template <class R>
QByteArray transcode(const QByteArray& bytes) {
    R record;
    if (!fes::decode(bytes, bytes.size(), 0, record)) {
        return QByteArray("not decoded");
    }
    return fes::encode(record);
}

// Each str overload prints a record as space-separated name=value pairs; reply heads start with
// this common part, so page, last-page and flag are checked for every head type.
QString str(const SFesPayloadHead& h) {
    return QString("cmd=%1 page=%2 last=%3 flag=%4")
        .arg(h.cmd)
        .arg(h.pageIndex())
        .arg(h.isLastPage())
        .arg(h.flag);
}
QString str(const SFesRtuListReplyHead& r) {
    return QString("%1 sub=%2 total=%3").arg(str(r.head)).arg(r.subType).arg(r.rtuTotal);
}
QString str(const SFesRtuRecord& r) {
    return QString("rtu=%1 use=%2 points=%3 desc=%4")
        .arg(r.rtuNo)
        .arg(r.useFlag)
        .arg(r.pointCount)
        .arg(r.desc);
}
QString str(const SFesParamReplyHead& r) {
    return QString("%1 sub=%2 rtu=%3 total=%4")
        .arg(str(r.head))
        .arg(r.subType)
        .arg(r.rtuNo)
        .arg(r.pointTotal);
}
QString str(const SFesPointParamRecord& r) {
    return QString("point=%1 use=%2 name=%3").arg(r.pointNo).arg(r.useFlag).arg(r.name);
}
QString str(const SFesFwPointParamRecord& r) {
    return QString("point=%1 use=%2 desc=%3 src=%4/%5")
        .arg(r.pointNo)
        .arg(r.useFlag)
        .arg(r.desc)
        .arg(r.srcRtuNo)
        .arg(r.srcPointNo);
}
QString str(const SFesValueReplyHead& r) {
    return QString("%1 sub=%2 rtu=%3").arg(str(r.head)).arg(r.subType).arg(r.rtuNo);
}
QString str(const SFesPointValueRecord& r) {
    return QString("point=%1 int=%2 float=%3 status=%4 time=%5")
        .arg(r.pointNo)
        .arg(r.intValue())
        .arg(double(r.floatValue()))
        .arg(r.status)
        .arg(r.time);
}
QString str(const SFesAccValueRecord& r) {
    return QString("point=%1 value=%2 status=%3 time=%4")
        .arg(r.pointNo)
        .arg(r.value)
        .arg(r.status)
        .arg(r.time);
}
QString str(const SFesParamListReplyHead& r) {
    return str(r.head);
}
QString str(const SFesChanParamRecord& r) {
    QString s = QString("chan=%1 tag=%2 desc=%3 use=%4 state=%5 link=%6 mode=%7 proto=%8")
                    .arg(r.chanNo)
                    .arg(r.tag, r.desc)
                    .arg(r.useFlag)
                    .arg(r.state)
                    .arg(r.linkType)
                    .arg(r.chanMode)
                    .arg(r.protocolType);
    // Every address slot is printed as " ip:port", empty ones included, which the channel
    // parameter row shows as ":0".
    for (const SFesChanAddr& a : r.addrs) {
        s += QString(" %1:%2").arg(a.ip).arg(a.port);
    }
    s += QString(" wait=%1 link=%2 reconn=%3 recv=%4 resp=%5 rbuf=%6 sbuf=%7 err=%8 standby=%9,%10,%11")
             .arg(r.connWaitTime)
             .arg(r.linkTimeout)
             .arg(r.reconnectCount)
             .arg(r.recvTimeout)
             .arg(r.respTimeout)
             .arg(r.recvBufLen)
             .arg(r.sendBufLen)
             .arg(double(r.frameErrorLimit))
             .arg(r.standbyChans[0])
             .arg(r.standbyChans[1])
             .arg(r.standbyChans[2]);
    return s;
}
QString str(const SFesRtuParamRecord& r) {
    return QString("rtu=%1 desc=%2 use=%3 state=%4 addr=%5 chan=%6 ai=%7 di=%8 acc=%9 fail=%10")
        .arg(r.rtuNo)
        .arg(r.desc)
        .arg(r.useFlag)
        .arg(r.state)
        .arg(r.rtuAddr)
        .arg(r.chanNo)
        .arg(r.aiCount)
        .arg(r.diCount)
        .arg(r.accCount)
        .arg(r.failLimit);
}
QString str(const SFesEventReplyHead& r) {
    return QString("%1 type=%2 overflow=%3").arg(str(r.head)).arg(r.eventType).arg(r.overflow);
}
QString str(const SFesSoeRecord& r) {
    return QString("tag=%1 status=%2 value=%3 time=%4 faults=%5 src=%6,%7,%8,%9 val=%10,%11,%12,%13")
        .arg(r.tagName)
        .arg(r.status)
        .arg(r.value)
        .arg(r.time)
        .arg(r.faultCount)
        .arg(r.faultSources[0])
        .arg(r.faultSources[1])
        .arg(r.faultSources[2])
        .arg(r.faultSources[3])
        .arg(double(r.faultValues[0]))
        .arg(double(r.faultValues[1]))
        .arg(double(r.faultValues[2]))
        .arg(double(r.faultValues[3]));
}
QString str(const SFesChanEventRecord& r) {
    return QString("tag=%1 state=%2 rate=%3 time=%4")
        .arg(r.chanTag)
        .arg(r.state)
        .arg(double(r.errorRate))
        .arg(r.time);
}
QString str(const SFesSoeMemoryReplyHead& r) {
    return QString("%1 first=%2").arg(str(r.head)).arg(r.firstIndex);
}
QString str(const SFesChanMonHead& r) {
    return QString("%1 chan=%2 rx=%3 tx=%4 err=%5 overflow=%6")
        .arg(str(r.head))
        .arg(r.chanNo)
        .arg(r.recvCount)
        .arg(r.sendCount)
        .arg(r.errorCount)
        .arg(r.overflow);
}
QString str(const SFesChanMonRecord& r) {
    return QString("dir=%1 kind=%2 time=%3 data=%4")
        .arg(r.direction)
        .arg(r.kind)
        .arg(r.time)
        .arg(QString::fromLatin1(r.data.toHex()));
}
QString str(const SFesChanCountReply& r) {
    return QString("%1 chan=%2 rx=%3 tx=%4 err=%5")
        .arg(str(r.head))
        .arg(r.chanNo)
        .arg(r.recvCount)
        .arg(r.sendCount)
        .arg(r.errorCount);
}

// Decodes at offset 0, honouring dataLen rather than the buffer size, and prints "refused" when
// decode fails, so refusal rows compare as a plain string.
template <class R>
QString describe(const QByteArray& data, int dataLen) {
    R record;
    return fes::decode(data, dataLen, 0, record) ? str(record) : QString("refused");
}

// Records of a reply page, each shown by its first key field.
template <class R>
QString keys(const QByteArray& data, int dataLen, int first, qint64 (*key)(const R&)) {
    QStringList out;
    // decodeRecords starts at byte first and yields only whole records inside dataLen; the
    // recordWalk rows show that it yields nothing at all when dataLen itself is out of range.
    for (const R& r : fes::decodeRecords<R>(data, dataLen, first)) {
        out << QString::number(key(r));
    }
    return out.join(',');
}

qint64 pointKey(const SFesPointValueRecord& r) {
    return r.pointNo;
}
qint64 chanKey(const SFesChanParamRecord& r) {
    return r.chanNo;
}
// The monitor walk is keyed on time, which recordWalk_data sets to a distinct value in each
// record.
qint64 monKey(const SFesChanMonRecord& r) {
    return r.time;
}

// Builds a value reply page: a 16-byte head with cmd 0x87 and page word 0x8000, then 20-byte
// records whose first 32-bit field holds the point number 1, 2, 3 and so on; two records make 56
// bytes.
QByteArray valuePage(int records) {
    Wire w(16 + 20 * records);
    w.head(0x87, 0x8000);
    for (int i = 0; i < records; ++i) {
        w.i32(16 + 20 * i, i + 1);
    }
    return w;
}

}  // namespace

class TstFesCodec : public QObject {
    Q_OBJECT

private slots:
    void frame_data();
    void frame();
    void request_data();
    void request();
    void reply_data();
    void reply();
    void recordWalk_data();
    void recordWalk();
    void text_data();
    void text();
    void textWrite_data();
    void textWrite();
    void nextPage_data();
    void nextPage();
};

void TstFesCodec::frame_data() {
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QByteArray>("frame");
    // Sync EB 90 EB 90, payload length 04 00, the payload, then the sum of the length bytes and
    // the payload, 4 + 1 + 0x80 = 0x85, low byte first.
    QTest::newRow("heartbeat") << hex("01 00 00 80") << hex("EB 90 EB 90 04 00 01 00 00 80 85 00");
    // An empty payload still gets length and sum fields, both zero.
    QTest::newRow("empty payload") << QByteArray() << hex("EB 90 EB 90 00 00 00 00");
    // 300 x 0xFF + length bytes 2C 01 = 76545, of which the low 16 bits 0x2B01 are carried.
    QTest::newRow("sum wraps at 65536")
        << QByteArray(300, '\xFF') << hex("EB 90 EB 90 2C 01") + QByteArray(300, '\xFF') + hex("01 2B");
}

void TstFesCodec::frame() {
    QFETCH(QByteArray, payload);
    QFETCH(QByteArray, frame);
    QCOMPARE(CFesFrame::pack(payload), frame);
    // sumMatches must accept each packed frame over its full size.
    QVERIFY(CFesFrame::sumMatches(frame.constData(), frame.size()));
    QCOMPARE(CFesFrame::heartbeat(), hex("EB 90 EB 90 04 00 01 00 00 80 85 00"));
    char out[2048];
    // With the kFesMaxRequestPayload limit passed in, a 1025-byte payload gets -1, even though out
    // has 2048 bytes of room.
    QCOMPARE(CFesFrame::pack(out, 1025, out, sizeof out, kFesMaxRequestPayload), -1);
    // A 4-byte payload needs 4 sync + 2 length + 4 payload + 2 sum = 12 bytes, one more than the
    // 11 given.
    QCOMPARE(CFesFrame::pack(out, 4, out + 8, 11), -1);  // no room for the sum
}

void TstFesCodec::request_data() {
    QTest::addColumn<QByteArray>("encoded");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<Transcode>("transcode");

    // Left at their defaults, firstPoint and lastPoint each go out as FF FF FF FF, that is -1.
    SFesValueRequest all;
    all.cmd = FES_CMD_AI_DATA;
    all.rtuNo = 5;
    QTest::newRow("value request, every point of RTU 5")
        << fes::encode(all) << hex("07 00 00 00 00 00 00 00 05 00 00 00 FF FF FF FF FF FF FF FF")
        << Transcode(&transcode<SFesValueRequest>);
    SFesValueRequest range = all;
    range.firstPoint = 0;
    // 300 is 0x12C, written little-endian as 2C 01 00 00.
    range.lastPoint = 300;
    QTest::newRow("value request up to point 300")
        << fes::encode(range) << hex("07 00 00 00 00 00 00 00 05 00 00 00 00 00 00 00 2C 01 00 00")
        << Transcode(&transcode<SFesValueRequest>);

    SFesRtuListRequest list;
    list.page = 1;
    list.subType = FES_SUB_SIM_AI;
    QTest::newRow("second page of the RTU list for requester 3")
        << fes::encode(list) << hex("1B 01 00 00 03 00 00 00") << Transcode(&transcode<SFesRtuListRequest>);
    // 0x8000 goes out as FF 7F, so the encoder clamps the page to 0x7FFF rather than masking it,
    // which would have given 00 00; bit 15, the last-page mark in replies, is not sent.
    list.page = 0x8000;
    QTest::newRow("bit 15 never goes out")
        << fes::encode(list) << hex("1B FF 7F 00 03 00 00 00") << Transcode(&transcode<SFesRtuListRequest>);

    SFesParamRequest param;
    param.cmd = FES_CMD_FW_DDI_PARAM;
    param.page = 2;
    param.subType = FES_SUB_DDI;
    // 0x01020304 is written 04 03 02 01, lowest byte first.
    param.rtuNo = 0x01020304;
    QTest::newRow("forwarded double-point parameters")
        << fes::encode(param) << hex("28 02 00 00 0E 00 00 00 04 03 02 01")
        << Transcode(&transcode<SFesParamRequest>);

    SFesHeadRequest head;
    head.cmd = FES_CMD_CHAN_PARAM;
    head.page = 3;
    QTest::newRow("channel parameters, page 3")
        << fes::encode(head) << hex("02 03 00 00") << Transcode(&transcode<SFesHeadRequest>);

    SFesEventRequest event;
    event.eventType = FES_EVT_CHAN;
    QTest::newRow("channel events") << fes::encode(event) << hex("0C 00 00 00 02 00 00 00")
                                    << Transcode(&transcode<SFesEventRequest>);

    SFesChanMonRequest mon;
    mon.chanNo = 258;
    QTest::newRow("monitor channel 258")
        << fes::encode(mon) << hex("0D 00 00 00 02 01 00 00") << Transcode(&transcode<SFesChanMonRequest>);

    SFesSimAiSetRequest ai;
    // In fixed mode only value and status are sent; minimum, maximum, step and the 99 in the sim
    // triple are written as zero.
    ai.sim = {FES_SIM_FIXED, FES_SCOPE_POINT, 99};
    ai.value = 1.5f;
    ai.status = 1;
    ai.minimum = 2;
    ai.maximum = 3;
    ai.step = 4;
    ai.rtuNo = 3;
    ai.pointNo = 7;
    QTest::newRow("analogue fixed value: unused fields zero")
        << fes::encode(ai)
        << hex("10 00 00 00 01 01 00 00 00 00 C0 3F 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
               "03 00 00 00 07 00 00 00")
        << Transcode(&transcode<SFesSimAiSetRequest>);
    // For a ramp, the third sim field goes out as a 16-bit 0A 00, value and status are zeroed, and
    // minimum, maximum and step carry -1.0, 2.0 and 0.5; an rtuNo and pointNo of -1 become FF FF
    // FF FF.
    ai.sim = {FES_SIM_LINEAR, FES_SCOPE_RTU, 10};
    ai.minimum = -1.0f;
    ai.maximum = 2.0f;
    ai.step = 0.5f;
    ai.rtuNo = -1;
    ai.pointNo = -1;
    QTest::newRow("analogue ramp")
        << fes::encode(ai)
        << hex("10 00 00 00 02 02 0A 00 00 00 00 00 00 00 00 00 00 00 80 BF 00 00 00 40 00 00 00 3F"
               "FF FF FF FF FF FF FF FF")
        << Transcode(&transcode<SFesSimAiSetRequest>);
    // Random over every RTU keeps rtuNo and pointNo at -1 from the row above, but zeroes the third
    // sim field and all 20 bytes of value, status, minimum, maximum and step.
    ai.sim = {FES_SIM_RANDOM, FES_SCOPE_ALL, 10};
    QTest::newRow("analogue random, every RTU")
        << fes::encode(ai)
        << hex("10 00 00 00 03 03 00 00") + QByteArray(20, '\0') + hex("FF FF FF FF FF FF FF FF")
        << Transcode(&transcode<SFesSimAiSetRequest>);

    SFesSimMiSetRequest mi;
    // -2 goes out as the signed 32-bit FE FF FF FF; the 12 zero bytes follow status, as in the
    // fixed analogue row.
    mi.value = -2;
    mi.status = 4;
    mi.rtuNo = 1;
    mi.pointNo = 2;
    QTest::newRow("mixed fixed value") << fes::encode(mi)
                                       << hex("21 00 00 00 01 01 00 00 FE FF FF FF 04 00 00 00") +
                                              QByteArray(12, '\0') + hex("01 00 00 00 02 00 00 00")
                                       << Transcode(&transcode<SFesSimMiSetRequest>);

    SFesSimDiSetRequest di;
    // 0x0102 is written 02 01; in this mode value and status both go out as zero, although each is
    // set to 1.
    di.sim = {FES_SIM_LINEAR, FES_SCOPE_POINT, 0x0102};
    di.value = 1;
    di.status = 1;
    di.rtuNo = 4;
    di.pointNo = 5;
    QTest::newRow("digital toggling")
        << fes::encode(di) << hex("12 00 00 00 02 01 02 01 00 00 00 00 00 00 00 00 04 00 00 00 05 00 00 00")
        << Transcode(&transcode<SFesSimDiSetRequest>);

    SFesSimAccSetRequest acc;
    // The 64-bit value is written lowest byte first over 8 bytes; minimum 9 is not sent in fixed
    // mode.
    acc.value = 0x0102030405060708LL;
    acc.status = 1;
    acc.minimum = 9;
    acc.rtuNo = 6;
    acc.pointNo = 7;
    QTest::newRow("accumulator 64-bit value")
        << fes::encode(acc)
        << hex("14 00 00 00 01 01 00 00 08 07 06 05 04 03 02 01 01 00 00 00") + QByteArray(12, '\0') +
               hex("06 00 00 00 07 00 00 00")
        << Transcode(&transcode<SFesSimAccSetRequest>);

    SFesSoeCreateRequest soe;
    soe.rtuNo = 5;
    soe.pointNo = 6;
    soe.value = 1;
    soe.status = 1;
    soe.faultCount = 2;
    soe.faultSources = {1, 2, 3, 4};
    // The floats 1.0 and -2.0 appear as 00 00 80 3F and 00 00 00 C0, and the zero values as zero
    // bytes.
    soe.faultValues = {1.0f, 0, 0, -2.0f};
    QTest::newRow("SOE creation")
        << fes::encode(soe)
        << hex("16 00 00 00 01 00 00 00 01 00 00 00 05 00 00 00 06 00 00 00 01 00 00 00 01 00 00 00"
               "02 00 00 00 01 00 00 00 02 00 00 00 03 00 00 00 04 00 00 00"
               "00 00 80 3F 00 00 00 00 00 00 00 00 00 00 00 C0")
        << Transcode(&transcode<SFesSoeCreateRequest>);

    SFesCtrlRequest ao;
    ao.cmd = FES_CMD_SIM_AO_CONTROL;
    ao.rtuNo = 3;
    ao.pointNo = 9;
    // setFloatValue stores 12.5 as its IEEE bit pattern, 00 00 48 41 on the wire; setIntValue(-1)
    // below fills the same four bytes with FF FF FF FF.
    ao.setFloatValue(12.5f);
    ao.ctrlType = FES_CTRL_EXECUTE;
    QTest::newRow("analogue output execute") << fes::encode(ao)
                                             << hex("18 00 00 00 03 00 00 00") + QByteArray(176, '\0') +
                                                    hex("09 00 00 00 00 00 48 41 03 00 00 00 00 00 00 00")
                                             << Transcode(&transcode<SFesCtrlRequest>);
    SFesCtrlRequest dout;
    dout.rtuNo = 1;
    dout.pointNo = 2;
    dout.setIntValue(-1);
    dout.ctrlType = FES_CTRL_CANCEL;
    QTest::newRow("digital output cancel") << fes::encode(dout)
                                           << hex("17 00 00 00 01 00 00 00") + QByteArray(176, '\0') +
                                                  hex("02 00 00 00 FF FF FF FF 02 00 00 00 00 00 00 00")
                                           << Transcode(&transcode<SFesCtrlRequest>);
}

void TstFesCodec::request() {
    QFETCH(QByteArray, encoded);
    QFETCH(QByteArray, expected);
    QFETCH(Transcode, transcode);
    // Compared as spaced hex, so a failure prints readable bytes.
    QCOMPARE(encoded.toHex(' '), expected.toHex(' '));
    // The hand-written bytes must survive decode followed by encode unchanged, so decoder and
    // encoder agree on every offset.
    QCOMPARE(transcode(expected).toHex(' '), expected.toHex(' '));
}

void TstFesCodec::reply_data() {
    QTest::addColumn<QByteArray>("wire");
    QTest::addColumn<int>("dataLen");
    QTest::addColumn<Describe>("describe");
    QTest::addColumn<QString>("fields");
    QTest::addColumn<Transcode>("transcode");  // null when the bytes do not come back the same

    // UTF-8 bytes of a non-ASCII text, so the description must be decoded as UTF-8 for the row to
    // match.
    const QByteArray chineseDesc = QString("主变RTU").toUtf8();
    // cmd 0x9B with page word 0x8002 prints as cmd=155 page=2 last=1: bit 15 is the last-page mark
    // and the low bits the index.
    QByteArray w = Wire(16).head(0x9B, 0x8002).i32(4, 3).i32(8, 42);
    QTest::newRow("RTU list head") << w << 16 << Describe(&describe<SFesRtuListReplyHead>)
                                   << "cmd=155 page=2 last=1 flag=0 sub=3 total=42"
                                   << Transcode(&transcode<SFesRtuListReplyHead>);
    // Fifteen bytes cannot hold the 16-byte head; the next two rows show that a DataLen past the
    // buffer, or below zero, is refused as well.
    QTest::newRow("RTU list head, reply shorter than its head")
        << w.left(15) << 15 << Describe(&describe<SFesRtuListReplyHead>) << "refused" << Transcode(nullptr);
    QTest::newRow("RTU list head, DataLen beyond Data")
        << w.left(15) << 16 << Describe(&describe<SFesRtuListReplyHead>) << "refused" << Transcode(nullptr);
    QTest::newRow("RTU list head, negative DataLen")
        << w << -1 << Describe(&describe<SFesRtuListReplyHead>) << "refused" << Transcode(nullptr);
    w = Wire(76).i32(0, 17).i32(4, 1).i32(8, 250).bytes(12, chineseDesc);
    QTest::newRow("RTU record") << w << 76 << Describe(&describe<SFesRtuRecord>)
                                << "rtu=17 use=1 points=250 desc=主变RTU"
                                << Transcode(&transcode<SFesRtuRecord>);
    // The decoder passes counts through unchecked: -1 here and 0x7FFFFFFF below both print as read
    // and re-encode to the same bytes.
    w = Wire(20).head(0x86, 0).i32(4, 3).i32(8, 5).i32(12, -1);
    QTest::newRow("parameter head with a negative count")
        << w << 20 << Describe(&describe<SFesParamReplyHead>)
        << "cmd=134 page=0 last=0 flag=0 sub=3 rtu=5 total=-1" << Transcode(&transcode<SFesParamReplyHead>);
    w = Wire(20).head(0x86, 0).i32(12, 0x7FFFFFFF);
    QTest::newRow("parameter head with a huge count")
        << w << 20 << Describe(&describe<SFesParamReplyHead>)
        << "cmd=134 page=0 last=0 flag=0 sub=0 rtu=0 total=2147483647"
        << Transcode(&transcode<SFesParamReplyHead>);
    w = Wire(72).i32(0, 300).i32(4, 1).bytes(8, "AI_300");
    QTest::newRow("point parameter") << w << 72 << Describe(&describe<SFesPointParamRecord>)
                                     << "point=300 use=1 name=AI_300"
                                     << Transcode(&transcode<SFesPointParamRecord>);
    w = Wire(80).i32(0, 1).bytes(8, "fw").i32(72, 9).i32(76, 77);
    QTest::newRow("forwarded point parameter")
        << w << 80 << Describe(&describe<SFesFwPointParamRecord>) << "point=1 use=0 desc=fw src=9/77"
        << Transcode(&transcode<SFesFwPointParamRecord>);
    w = Wire(16).head(0xAB, 0x8001).i32(8, 12);
    QTest::newRow("value head") << w << 16 << Describe(&describe<SFesValueReplyHead>)
                                << "cmd=171 page=1 last=1 flag=0 sub=0 rtu=12"
                                << Transcode(&transcode<SFesValueReplyHead>);
    // int and float are two views of the same four bytes: 12.5f has the bit pattern 0x41480000,
    // printed as 1095237632.
    w = Wire(20).i32(0, 7).f32(4, 12.5f).i32(8, 9).i64(12, 1700000000123LL);
    QTest::newRow("analogue value") << w << 20 << Describe(&describe<SFesPointValueRecord>)
                                    << "point=7 int=1095237632 float=12.5 status=9 time=1700000000123"
                                    << Transcode(&transcode<SFesPointValueRecord>);
    // The value is 64-bit: -5000000000 does not fit in 32 bits and must come back whole.
    w = Wire(24).i32(0, 8).i64(4, -5000000000LL).i32(12, 1).i64(16, 1700000000456LL);
    QTest::newRow("accumulator value beyond 32 bits")
        << w << 24 << Describe(&describe<SFesAccValueRecord>)
        << "point=8 value=-5000000000 status=1 time=1700000000456"
        << Transcode(&transcode<SFesAccValueRecord>);
    // This head is only 5 bytes, so the channel records after it start at an odd offset, as the
    // recordWalk row with records at 5 and 333 also shows.
    w = Wire(5).head(0x82, 0x8000);
    QTest::newRow("channel parameter head")
        << w << 5 << Describe(&describe<SFesParamListReplyHead>) << "cmd=130 page=0 last=1 flag=0"
        << Transcode(&transcode<SFesParamListReplyHead>);
    // Address slots are 32 bytes of text plus a 32-bit port, 36 bytes apart from offset 140; the
    // slot at 212 is left empty and prints as ":0", and the one at 248 fills all 32 bytes. 0xFD at
    // 139 is read as a signed byte, giving proto=-3.
    w = Wire(328)
            .i32(0, 3)
            .bytes(4, "CH3")
            .bytes(68, QString("通道三").toUtf8())
            .u8(132, 1)
            .i32(133, 2)
            .u8(137, 5)
            .u8(138, 1)
            .u8(139, 0xFD)
            .bytes(140, "192.168.1.10")
            .i32(172, 2404)
            .bytes(176, "10.0.0.1")
            .i32(208, 502)
            .bytes(248, "1234567890123456789012345678901X")
            .i32(280, 7)
            .i32(284, 1)
            .i32(288, 2)
            .i32(292, 3)
            .i32(296, 4000)
            .i32(300, 5)
            .i32(304, 6)
            .i32(308, 7)
            .f32(312, 0.25f)
            .i32(316, 4)
            .i32(320, 5)
            .i32(324, -1);
    // getText takes all 32 bytes when no zero ends them, while putText keeps the last byte for a
    // terminator, so this record cannot round-trip.
    QTest::newRow("channel parameter (unaligned, signed, 32-byte address without terminator)")
        << w << 328 << Describe(&describe<SFesChanParamRecord>)
        << "chan=3 tag=CH3 desc=通道三 use=1 state=2 link=5 mode=1 proto=-3 192.168.1.10:2404 10.0.0.1:502 "
           ":0 "
           "1234567890123456789012345678901X:7 wait=1 link=2 reconn=3 recv=4000 resp=5 rbuf=6 sbuf=7 "
           "err=0.25 "
           "standby=4,5,-1"
        << Transcode(nullptr);  // an address without terminator is shortened on the way out
    w = Wire(164)
            .i32(0, 11)
            .bytes(4, "RTU-11")
            .i32(132, 1)
            .i32(136, 2)
            .i32(140, 33)
            .i32(144, 3)
            .i32(148, 40)
            .i32(152, 50)
            .i32(156, 60)
            .i32(160, 70);
    QTest::newRow("RTU parameter")
        << w << 164 << Describe(&describe<SFesRtuParamRecord>)
        << "rtu=11 desc=RTU-11 use=1 state=2 addr=33 chan=3 ai=40 di=50 acc=60 fail=70"
        << Transcode(&transcode<SFesRtuParamRecord>);
    w = Wire(16).head(0x8C, 0).i32(4, 2).i32(8, 1);
    QTest::newRow("event head") << w << 16 << Describe(&describe<SFesEventReplyHead>)
                                << "cmd=140 page=0 last=0 flag=0 type=2 overflow=1"
                                << Transcode(&transcode<SFesEventReplyHead>);
    // 0x80000001 at 112 prints as 2147483649, so status is read unsigned, while -1 at 116 prints
    // signed; the fault values at 148 and 160 are the first and fourth of four floats.
    w = Wire(164)
            .bytes(48, "SOE_TAG")
            .i32(112, 0x80000001LL)
            .i32(116, -1)
            .i64(120, 1700000000999LL)
            .i32(128, 2)
            .i32(132, 1)
            .i32(136, 2)
            .i32(140, 3)
            .i32(144, 4)
            .f32(148, 0.5f)
            .f32(160, -1.0f);
    QTest::newRow("SOE record")
        << w << 164 << Describe(&describe<SFesSoeRecord>)
        << "tag=SOE_TAG status=2147483649 value=-1 time=1700000000999 faults=2 src=1,2,3,4 "
           "val=0.5,0,0,-1"
        << Transcode(&transcode<SFesSoeRecord>);
    // A tag filling all 64 bytes is read whole, but encoding would end it with a zero, so no round
    // trip is checked.
    w = Wire(80).bytes(0, QByteArray(64, 'T')).i32(64, 4).f32(68, 0.125f).i64(72, 1700000000000LL);
    QTest::newRow("channel event, tag without terminator")
        << w << 80 << Describe(&describe<SFesChanEventRecord>)
        << "tag=" + QString(64, 'T') + " state=4 rate=0.125 time=1700000000000" << Transcode(nullptr);
    // Page word 0x8003 is page index 3 with the last-page mark.
    w = Wire(12).head(0xA4, 0x8003).i32(4, 1000);
    QTest::newRow("SOE memory head") << w << 12 << Describe(&describe<SFesSoeMemoryReplyHead>)
                                     << "cmd=164 page=3 last=1 flag=0 first=1000"
                                     << Transcode(&transcode<SFesSoeMemoryReplyHead>);
    w = Wire(28).head(0x8D, 0).i32(4, 6).i32(8, 100).i32(12, 200).i32(16, 3).i32(20, 1);
    QTest::newRow("channel monitor head")
        << w << 28 << Describe(&describe<SFesChanMonHead>)
        << "cmd=141 page=0 last=0 flag=0 chan=6 rx=100 tx=200 err=3 overflow=1"
        << Transcode(&transcode<SFesChanMonHead>);
    // The length field at offset 2 says 5, so only five of the six data bytes written are shown.
    w = Wire(312).u8(0, 1).u16(2, 5).i64(4, 1700000000321LL).bytes(12, hex("01 02 03 04 05 06"));
    QTest::newRow("channel monitor record")
        << w << 312 << Describe(&describe<SFesChanMonRecord>)
        << "dir=1 kind=0 time=1700000000321 data=0102030405" << Transcode(nullptr);
    // A length of 0xFFFF is capped at the 300 bytes the 312-byte record holds after its 12-byte
    // lead.
    w = Wire(312).u8(1, 1).u16(2, 0xFFFF).bytes(12, QByteArray(300, 'x'));
    QTest::newRow("channel monitor record claiming 65535 bytes")
        << w << 312 << Describe(&describe<SFesChanMonRecord>)
        << "dir=0 kind=1 time=0 data=" + QString::fromLatin1(QByteArray(300, 'x').toHex())
        << Transcode(nullptr);
    w = Wire(20).head(0x8F, 0x8000).i32(4, 6).i32(8, 1).i32(12, 2).i32(16, 3);
    QTest::newRow("counter reply") << w << 20 << Describe(&describe<SFesChanCountReply>)
                                   << "cmd=143 page=0 last=1 flag=0 chan=6 rx=1 tx=2 err=3"
                                   << Transcode(&transcode<SFesChanCountReply>);
}

void TstFesCodec::reply() {
    QFETCH(QByteArray, wire);
    QFETCH(int, dataLen);
    QFETCH(Describe, describe);
    QFETCH(QString, fields);
    QFETCH(Transcode, transcode);
    QCOMPARE(describe(wire, dataLen), fields);
    if (transcode) {
        QCOMPARE(transcode(wire).toHex(' '), wire.toHex(' '));
    }
}

void TstFesCodec::recordWalk_data() {
    QTest::addColumn<QString>("walked");
    QTest::addColumn<QString>("expected");

    // Value records start right after the 16-byte head.
    const auto values = [](const QByteArray& data, int len) {
        return keys<SFesPointValueRecord>(data, len, 16, pointKey);
    };
    QTest::newRow("value reply of 16 bytes holds no record") << values(valuePage(0), 16) << "";
    // 56 = 16 + 2 × 20; in the next row, 75 falls one byte short of the 76 a third record needs.
    QTest::newRow("value reply of 56 bytes holds two") << values(valuePage(2), 56) << "1,2";
    QTest::newRow("a part record is left") << values(valuePage(3), 75) << "1,2";
    // DataLen 56 limits the walk to two records, though the buffer behind holds 4000 bytes more.
    QTest::newRow("DataLen counts, not the buffer behind it")
        << values(valuePage(3) + QByteArray(4000, '\1'), 56) << "1,2";
    // A DataLen past the buffer, below zero or above 4096 yields no records at all, not just the
    // ones that fit; the 250-record page is 5016 bytes, so 4097 is refused only for its size.
    QTest::newRow("DataLen beyond Data") << values(valuePage(2), 76) << "";
    QTest::newRow("negative DataLen") << values(valuePage(2), -20) << "";
    QTest::newRow("DataLen above 4096") << values(valuePage(250), 4097) << "";
    // The first offset, 40, lies past DataLen 36.
    QTest::newRow("first record beyond DataLen")
        << keys<SFesPointValueRecord>(valuePage(1), 36, 40, pointKey) << "";

    Wire chan(5 + 2 * 328);
    // 661 = 5 + 2 × 328, so the second record starts at 5 + 328 = 333.
    chan.head(0x82, 0x8000).i32(5, 11).i32(333, 12);
    QTest::newRow("channel parameter reply of 661 bytes: records at 5 and 333")
        << keys<SFesChanParamRecord>(chan, 661, 5, chanKey) << "11,12";

    Wire mon(28 + 6 * 312);
    mon.head(0x8D, 0);
    for (int i = 0; i < 6; ++i) {
        // Each monitor record's time sits 4 bytes into it, giving keys 100 to 105 across 28 + 6 ×
        // 312 = 1900 bytes.
        mon.i64(28 + 312 * i + 4, 100 + i);
    }
    QTest::newRow("channel monitor frame of 1900 bytes holds six")
        << keys<SFesChanMonRecord>(mon, 1900, 28, monKey) << "100,101,102,103,104,105";
    // The six-record frame must also fit within a reply payload.
    QVERIFY(1900 <= kFesMaxReplyPayload);
}

void TstFesCodec::recordWalk() {
    QFETCH(QString, walked);
    QFETCH(QString, expected);
    QCOMPARE(walked, expected);
}

void TstFesCodec::text_data() {
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QString>("text");
    QTest::newRow("no terminator yields the whole field") << QByteArray(64, 'A') << QString(64, 'A');
    QTest::newRow("ends at the first zero") << QByteArray("abc\0def", 7) + QByteArray(57, '\0') << "abc";
    QTest::newRow("empty") << QByteArray(64, '\0') << "";
    // Six UTF-8 bytes plus 58 zeros make the 64-byte field.
    QTest::newRow("UTF-8") << QString("通道").toUtf8() + QByteArray(58, '\0') << "通道";
}

void TstFesCodec::text() {
    QFETCH(QByteArray, field);
    QFETCH(QString, text);
    QCOMPARE(field.size(), 64);
    // The bytes after the field must not leak into the text.
    const QByteArray padded = field + "TAIL";
    // Reading 64 bytes, getText stops at the first zero byte or at the width, whichever comes
    // first.
    QCOMPARE(fes::getText(padded.constData(), 64), text);
}

void TstFesCodec::textWrite_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<QByteArray>("field");
    // putText writes at most width - 1 text bytes, zero-pads the rest and does not split a UTF-8
    // character: "中文" is two three-byte characters, so with width 5 only the first fits before the
    // terminator, and with width 3 none does.
    QTest::newRow("fits") << "ab" << 4 << hex("61 62 00 00");
    QTest::newRow("cut so a zero ends it") << "abcd" << 4 << hex("61 62 63 00");
    QTest::newRow("cut at a character boundary") << "中文" << 5 << hex("E4 B8 AD 00 00");
    QTest::newRow("no whole character fits") << "中" << 3 << hex("00 00 00");
}

void TstFesCodec::textWrite() {
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(QByteArray, field);
    // One guard byte of 0x7F past the width must be left untouched by putText.
    QByteArray out(width + 1, '\x7F');
    fes::putText(out.data(), width, text);
    QCOMPARE(out.left(width).toHex(' '), field.toHex(' '));
    QCOMPARE(out.at(width), '\x7F');
}

void TstFesCodec::nextPage_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("next");
    // fesNextPage gives index + 1 while bit 15 is clear and -1 once it is set; 0x7FFE asks for
    // 0x7FFF, but a page at 0x7FFF ends the transfer, as no higher index can be asked for.
    QTest::newRow("first page asks for the second") << 0x0000 << 1;
    QTest::newRow("page 3 asks for page 4") << 0x0003 << 4;
    QTest::newRow("first and last at once") << 0x8000 << -1;
    QTest::newRow("last page") << 0x8003 << -1;
    QTest::newRow("highest page that may be asked for") << 0x7FFE << 0x7FFF;
    QTest::newRow("a transfer stops at index 0x7FFF") << 0x7FFF << -1;
}

void TstFesCodec::nextPage() {
    QFETCH(int, page);
    QFETCH(int, next);
    SFesPayloadHead head;
    // A 4-byte Wire head with cmd 0x9B and the page word is parsed by readFrom, so the page is
    // tested as the decoder sees it.
    head.readFrom(Wire(4).head(0x9B, unsigned(page)).operator QByteArray().constData());
    QCOMPARE(fesNextPage(head), next);
}

// QTEST_APPLESS_MAIN runs the cases without creating an application object, since they call codec
// functions only.
QTEST_APPLESS_MAIN(TstFesCodec)
#include "tst_fescodec.moc"
