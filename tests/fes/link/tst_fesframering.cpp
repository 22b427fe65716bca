/*
 * Drives CFesFrameRing the way a link reader would: bytes go in through write in arbitrary chunks,
 * and next is called until it answers ScanNeedMore, each call yielding a payload or a rejected
 * stretch. The table-driven scan test pins exact payloads and error counts for splits, garbage,
 * false syncs, bad sums, oversize lengths and short payloads. The capacity test checks that write
 * refuses a chunk whole. Two seeded fuzz tests check that frames survive random chunking amid
 * garbage, and that random input leaves less than one whole frame stored after each drain.
 */
#include "CFesFrameRing.h"
#include "FesProtocol.h"
#include "FesTestBytes.h"

#include <QRandomGenerator>
#include <QtTest>

#include <memory>

using festest::frame;
using festest::hex;

namespace {

// Result of one feed: payloads in the order they were taken, plus an error tally where each
// non-frame scan result adds one.
struct Scan {
    QList<QByteArray> payloads;
    int errors = 0;
};

// Feeds each chunk and takes everything that is complete after it. The payload buffer is
// exactly as large as the largest payload, so the sanitizer sees any write past it.
Scan feed(CFesFrameRing& ring, const QList<QByteArray>& chunks) {
    Scan scan;
    std::unique_ptr<char[]> payload(new char[kFesMaxReplyPayload]);
    for (const QByteArray& chunk : chunks) {
        if (!ring.write(chunk.constData(), chunk.size())) {
            // A refused write adds 1000, far above any scan-error count a row expects, so a
            // refusal cannot hide among ordinary errors.
            scan.errors += 1000;
        }
        int len = -1;
        // Drains after every chunk rather than once at the end, so each row also checks what is
        // complete at each chunk boundary; ScanNeedMore ends the drain and the leftover bytes wait
        // for the next chunk.
        for (CFesFrameRing::EScan r;
             (r = ring.next(payload.get(), kFesMaxReplyPayload, &len)) != CFesFrameRing::ScanNeedMore;) {
            if (r == CFesFrameRing::ScanFrame) {
                scan.payloads << QByteArray(payload.get(), len);
            } else {
                ++scan.errors;
            }
        }
    }
    return scan;
}

QList<QByteArray> bytewise(const QByteArray& bytes) {
    QList<QByteArray> out;
    for (char c : bytes) {
        out << QByteArray(1, c);
    }
    return out;
}

QByteArray badSum(QByteArray f) {
    // Flips the lowest bit of the frame's final byte, leaving sync and length untouched; the rows
    // expect such a frame to be rejected while the frame after it still comes through.
    f[f.size() - 1] = char(f.at(f.size() - 1) ^ 0x01);
    return f;
}

}  // namespace

class TstFesFrameRing : public QObject {
    Q_OBJECT

private slots:
    void scan_data();
    void scan();
    void refusesChunkThatDoesNotFit();
    void fuzzFramesAmidGarbage();
    void fuzzRandomStreamStaysBounded();
};

void TstFesFrameRing::scan_data() {
    // Each row gives the chunks written, the payloads expected in order, and the exact number of
    // scan errors.
    QTest::addColumn<QList<QByteArray>>("chunks");
    QTest::addColumn<QList<QByteArray>>("payloads");
    QTest::addColumn<int>("errors");

    const QByteArray a = hex("8D 00 00 00 01 00 00 00 AA");
    const QByteArray b = hex("87 00 80 00 00 00 00 00 05 00 00 00 00 00 00 00");
    const QByteArray fa = frame(a);
    const QByteArray fb = frame(b);
    using L = QList<QByteArray>;

    QTest::newRow("whole frame") << L{fa} << L{a} << 0;
    QTest::newRow("byte by byte") << bytewise(fa) << L{a} << 0;
    QTest::newRow("split inside the length") << L{fa.left(5), fa.mid(5)} << L{a} << 0;
    // Only 9 of fa's bytes ever arrive, so the frame stays pending: no payload and no error.
    QTest::newRow("head waits for its body") << L{fa.left(6), fa.mid(6, 3)} << L{} << 0;
    QTest::newRow("two frames in one chunk") << L{fa + fb} << L{a, b} << 0;
    QTest::newRow("frame and a half, then the rest") << L{fa + fb.left(10), fb.mid(10)} << L{a, b} << 0;
    QTest::newRow("garbage before a frame") << L{hex("00 11 22 EB") + fa} << L{a} << 1;
    QTest::newRow("garbage without sync, frame later") << L{QByteArray(100, '\x55'), fa} << L{a} << 1;
    QTest::newRow("sync prefix, then a real frame") << L{hex("EB 90 EB"), fa} << L{a} << 1;
    QTest::newRow("bad sum, good frame behind it") << L{badSum(fa) + fb} << L{b} << 2;
    // Same bytes as the previous row, but fb arrives in a later chunk, so the corrupted frame is
    // judged before anything follows it; the outcome must not change.
    QTest::newRow("bad sum seen before its follower arrives") << L{badSum(fa), fb} << L{b} << 2;
    QTest::newRow("length above 2040, good frame behind it")
        << L{hex("EB 90 EB 90 F9 07 00 00") + fb} << L{b} << 2;
    QTest::newRow("length 0xFFFF, good frame behind it") << L{hex("EB 90 EB 90 FF FF") + fb} << L{b} << 2;
    // An empty payload and a 3-byte payload are framed properly but are shorter than a payload
    // head; each counts one error, and fb behind them is still taken.
    QTest::newRow("payloads shorter than a head are dropped")
        << L{frame(QByteArray()) + frame(hex("01 02 03")) + fb} << L{b} << 2;
    QTest::newRow("sync bytes inside a payload")
        << L{frame(hex("8D 00 00 00 EB 90 EB 90 10 00"))} << L{hex("8D 00 00 00 EB 90 EB 90 10 00")} << 0;
    // A payload of exactly kFesMaxReplyPayload fills the feed buffer to its last byte, and
    // splitting at 1000 makes the frame straddle two writes.
    const QByteArray largest = QByteArray(kFesMaxReplyPayload, '\x8D');
    QTest::newRow("largest payload") << L{frame(largest).left(1000), frame(largest).mid(1000)} << L{largest}
                                     << 0;
}

void TstFesFrameRing::scan() {
    QFETCH(QList<QByteArray>, chunks);
    QFETCH(QList<QByteArray>, payloads);
    QFETCH(int, errors);
    CFesFrameRing ring;
    const Scan scan = feed(ring, chunks);
    QCOMPARE(scan.payloads, payloads);
    QCOMPARE(scan.errors, errors);
}

void TstFesFrameRing::refusesChunkThatDoesNotFit() {
    CFesFrameRing ring;
    const QByteArray head = frame(hex("8D 00 00 00")).left(6);
    QVERIFY(ring.write(head.constData(), head.size()));
    // With 6 bytes held, Capacity - 6 + 1 is exactly one byte too many, so the write must be
    // refused whole and size stays 6; after clear the same chunk fits with one byte to spare.
    const QByteArray big(CFesFrameRing::Capacity - head.size() + 1, '\0');
    QVERIFY(!ring.write(big.constData(), big.size()));
    QCOMPARE(ring.size(), head.size());
    ring.clear();
    QCOMPARE(ring.size(), 0);
    QVERIFY(ring.write(big.constData(), big.size()));
}

// Every frame comes through whole, whatever the chunking and the sync-free garbage around it;
// the stream is long enough to wrap the store many times.
void TstFesFrameRing::fuzzFramesAmidGarbage() {
    // A fixed seed keeps the generated stream and its chunking the same on every run.
    QRandomGenerator rng(20240611);
    QByteArray stream;
    QList<QByteArray> sent;
    for (int i = 0; i < 400; ++i) {
        QByteArray garbage(int(rng.bounded(40)), '\0');
        for (char& c : garbage) {
            // bounded(0xEB) yields 0..0xEA, so no garbage byte equals EB and garbage can never
            // begin a sync.
            c = char(rng.bounded(0xEB));
        }
        // bounded(kFesMaxReplyPayload - 3) yields 0..max-4, so payload lengths run from 4 up to
        // kFesMaxReplyPayload inclusive.
        QByteArray payload(4 + int(rng.bounded(kFesMaxReplyPayload - 3)), '\0');
        for (char& c : payload) {
            c = char(rng.bounded(256));
        }
        stream += garbage + frame(payload);
        sent << payload;
    }
    QList<QByteArray> chunks;
    for (int at = 0; at < stream.size();) {
        // Chunks are 1 to 1024 bytes long; mid simply returns fewer bytes for the last chunk when
        // the stream runs out.
        const int n = 1 + int(rng.bounded(1024));
        chunks << stream.mid(at, n);
        at += n;
    }
    CFesFrameRing ring;
    QCOMPARE(feed(ring, chunks).payloads, sent);
}

// Random bytes with plenty of false syncs: nothing taken is malformed and the store never holds
// more than one unfinished frame.
void TstFesFrameRing::fuzzRandomStreamStaysBounded() {
    QRandomGenerator rng(7);
    CFesFrameRing ring;
    std::unique_ptr<char[]> payload(new char[kFesMaxReplyPayload]);
    for (int i = 0; i < 3000; ++i) {
        QByteArray chunk(1 + int(rng.bounded(1024)), '\0');
        for (char& c : chunk) {
            c = char(rng.bounded(256));
        }
        // About one chunk in four gets the four sync bytes inserted at a random offset, growing it
        // by 4 and creating false frame starts.
        if (rng.bounded(4) == 0) {
            chunk.insert(int(rng.bounded(chunk.size())), hex("EB 90 EB 90"));
        }
        // Every write must succeed, which only holds if the drain after the previous chunk
        // released space.
        QVERIFY(ring.write(chunk.constData(), chunk.size()));
        int len = 0;
        for (CFesFrameRing::EScan r;
             (r = ring.next(payload.get(), kFesMaxReplyPayload, &len)) != CFesFrameRing::ScanNeedMore;) {
            if (r == CFesFrameRing::ScanFrame) {
                QVERIFY(len >= SFesPayloadHead::Size && len <= kFesMaxReplyPayload);
            }
        }
        // After draining, what remains must be smaller than one whole frame; the current size is
        // printed on failure.
        QVERIFY2(ring.size() < kFesMaxFrameSize, qPrintable(QString::number(ring.size())));
    }
}

// No application object is created; the ring needs no event loop or widgets.
QTEST_APPLESS_MAIN(TstFesFrameRing)
#include "tst_fesframering.moc"
