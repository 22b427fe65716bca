#include "CFesFrameRing.h"
#include "FesProtocol.h"
#include "FesTestBytes.h"

#include <QtTest>

namespace {

// Pushes the stream through the store in receive-sized chunks; returns the frames taken.
int parse(const QByteArray& stream) {
    static char payload[kFesMaxReplyPayload];
    CFesFrameRing ring;
    int frames = 0;
    int len = 0;
    for (int at = 0; at < stream.size(); at += 1024) {
        ring.write(stream.constData() + at, qMin(1024, stream.size() - at));
        for (CFesFrameRing::EScan r;
             (r = ring.next(payload, sizeof payload, &len)) != CFesFrameRing::ScanNeedMore;) {
            frames += r == CFesFrameRing::ScanFrame;
        }
    }
    return frames;
}

}  // namespace

class BenchFesFrameRing : public QObject {
    Q_OBJECT

private slots:
    void validFrames();
    void falseHeaders();
};

// About 4 MB of frames of every size up to the largest.
void BenchFesFrameRing::validFrames() {
    QByteArray stream;
    int count = 0;
    for (int len = 4; stream.size() < (4 << 20);
         len = 4 + (len * 37 + 11) % (kFesMaxReplyPayload - 3), ++count) {
        stream += festest::frame(QByteArray(len, '\x8D'));
    }
    int frames = 0;
    QBENCHMARK {
        frames = parse(stream);
    }
    QCOMPARE(frames, count);
}

// 1 MB where every 8 bytes a sync announces a 2032-byte payload whose sum never matches: the
// costliest stream for the resync.
void BenchFesFrameRing::falseHeaders() {
    QByteArray stream;
    while (stream.size() < (1 << 20)) {
        stream += festest::hex("EB 90 EB 90 F0 07 55 55");
    }
    int frames = -1;
    QBENCHMARK {
        frames = parse(stream);
    }
    QCOMPARE(frames, 0);
}

QTEST_APPLESS_MAIN(BenchFesFrameRing)
#include "bench_fesframering.moc"
