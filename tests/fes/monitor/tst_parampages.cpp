// The channel and RTU parameter pages on their own: the form, the refresh request, the page
// chain, every column of both tables, and replies that are short, long, foreign or garbage.

#include "CDataMng.h"
#include "ChanParamDlg.h"
#include "FesPageFixture.h"
#include "MessageBoxRecorder.h"
#include "ParamTestSupport.h"
#include "RtuParamDlg.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QPointer>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace paramtest;

namespace {

// Chooses which of the two dialogs a PageUnderTest builds; data rows store it as an int column and
// the tests cast it back with Kind(kind).
enum Kind { Channel, Rtu };

// One parameter page with what the tests need of it; deletes it unless it closed itself away.
class PageUnderTest {
public:
    // Each branch pairs a dialog with the object names its own form uses for the table and the
    // refresh button, plus the command byte and record size that replies are built and measured
    // with. findChild returns null when a name does not match, which form() catches through
    // QVERIFY(page.button) and QVERIFY(table).
    explicit PageUnderTest(Kind kind) : kind(kind) {
        if (kind == Channel) {
            dlg = new ChanParamDlg(22);
            table = dlg->findChild<QTableWidget*>("ChanParamTable");
            button = dlg->findChild<QPushButton*>("RefeshButton");
            cmd = FES_CMD_CHAN_PARAM;
            recordSize = SFesChanParamRecord::Size;
        } else {
            dlg = new RtuParamDlg(23);
            table = dlg->findChild<QTableWidget*>("ParamTable");
            button = dlg->findChild<QPushButton*>("RefreshButton");
            cmd = FES_CMD_RTU_PARAM;
            recordSize = SFesRtuParamRecord::Size;
        }
    }
    // If the dialog already deleted itself through WA_DeleteOnClose, the QPointer has gone null
    // and deleting null does nothing, so the destructor never frees the dialog twice.
    ~PageUnderTest() { delete dlg.data(); }
    // Copies are forbidden because two copies would both delete the same dialog.
    PageUnderTest(const PageUnderTest&) = delete;
    PageUnderTest& operator=(const PageUnderTest&) = delete;

    // A reply code is the request command with kFesReplyBit set; faultyReplies shows that a page
    // takes no other code, not even the bare command.
    quint8 replyCode() const { return cmd | kFesReplyBit; }
    // The sibling table's reply code, used to check that a page ignores replies meant for the
    // other dialog.
    quint8 otherReplyCode() const {
        return (kind == Channel ? FES_CMD_RTU_PARAM : FES_CMD_CHAN_PARAM) | kFesReplyBit;
    }
    // Column 0 of either table shows the number a record was built with, so the tests read that
    // column back to see which records landed and in what order.
    QByteArray record(int no) const { return kind == Channel ? chanRecord(no) : rtuRecord(no); }
    // Delivers one record as a single last page; the table then holds exactly that row.
    void deliverSole(const QByteArray& record) { deliverRecords(kFesLastPageBit, {record}); }

    // The two dialogs are unrelated classes with their own setNetState, so the call is dispatched
    // by qobject_cast; if dlg has gone null both casts fail and nothing happens.
    void setNetState(int flag) {
        if (auto* chan = qobject_cast<ChanParamDlg*>(dlg)) {
            chan->setNetState(flag);
        } else if (auto* rtu = qobject_cast<RtuParamDlg*>(dlg)) {
            rtu->setNetState(flag);
        }
    }
    // Through the data hub, as a relayed reply arrives.
    void deliverRaw(int code, const QByteArray& data, int len) {
        if (kind == Channel) {
            emit CDataMng::instance()->ChanParamSig(code, data, len);
        } else {
            emit CDataMng::instance()->RtuParamSig(code, data, len);
        }
    }
    // Bit 0x8000 of pageWord marks the last page and the low 15 bits carry the page index, as
    // garbageReplies models it; records keep the given order.
    void deliver(quint16 pageWord, const QList<int>& numbers) {
        QList<QByteArray> records;
        for (int no : numbers) {
            records << record(no);
        }
        deliverRecords(pageWord, records);
    }
    // len is the payload's own size while the buffer handed over comes from replyBuffer, so a
    // well-formed reply always has len within the data.
    void deliverRecords(quint16 pageWord, const QList<QByteArray>& records) {
        const QByteArray payload = replyPayload(replyCode(), pageWord, records);
        deliverRaw(replyCode(), replyBuffer(payload), payload.size());
    }

    // Fixed at construction; the helpers that pick commands and records branch on it.
    const Kind kind;
    // A QPointer, so it reads null once the dialog deletes itself on close.
    QPointer<QDialog> dlg;
    // Null if the table's object name was not found.
    QTableWidget* table = nullptr;
    QPushButton* button = nullptr;
    // Request command of this page; reply codes are derived from it.
    quint8 cmd = 0;
    // Bytes per record; faultyReplies uses one byte less of it to build an incomplete record.
    int recordSize = 0;
};

// Turns expected record numbers into the texts column 0 should show, e.g. {3, 4} becomes "3", "4".
QStringList numbersText(const QList<int>& numbers) {
    QStringList texts;
    for (int no : numbers) {
        texts << QString::number(no);
    }
    return texts;
}

// Used through QTest::addRow's %s so each data row's name says which page it runs on.
const char* kindName(Kind kind) {
    return kind == Channel ? "channel" : "rtu";
}

// One scripted reply in paging_data: word is the page word sent, records how many consecutively
// numbered records it carries.
struct PageReply {
    quint16 word;
    int records;
};
using PageReplies = QVector<PageReply>;

// What a faulty reply looks like; the page already shows records 1 and 2.
enum Fault {
    // len is one above kFesReplyBufferSize while the buffer really holds that many bytes, so only
    // the length cap can reject it.
    LenAbove4096,
    LenBeyondData,
    LenBelowHead,
    LenZero,
    LenNegative,
    // Right payload, but the other table's reply code.
    ForeignCode,
    RequestCode,
    // Two whole records plus one byte short of a third; the whole ones must still be taken.
    TrailingPart,
    PartOnly,
};

// The exact warning text a page shows when refresh is clicked with the link flag at 0.
const QString kLinkDown = QStringLiteral("通信中断，无法读取数据。请连接FES系统！");

}  // namespace

// Registers PageReplies with Qt's meta-type system so QTest::addColumn and QFETCH can carry it;
// the macro has to stand outside any namespace, hence the break in the anonymous namespace.
Q_DECLARE_METATYPE(PageReplies)

namespace {

// The one row's cell: no item where the page leaves the cell empty (a null text).
void compareSoleCell(const PageUnderTest& page, int column, const QString& text) {
    // Checking the row count first makes a page that appended to or dropped the record fail here
    // rather than on a wrong cell. A failing QCOMPARE only returns from this helper, which is why
    // every caller uses it as its last step.
    QCOMPARE(page.table->rowCount(), 1);
    const QTableWidgetItem* item = page.table->item(0, column);
    if (text.isNull()) {
        QVERIFY(!item);
        return;
    }
    QVERIFY(item);
    QCOMPARE(item->text(), text);
}

}  // namespace

// Every test with a _data twin runs once per data row, and init and cleanup wrap each row.
class TestParamPages : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void form_data();
    void form();
    void refresh_data();
    void refresh();
    void escapeIsSwallowed_data();
    void escapeIsSwallowed();
    void paging_data();
    void paging();
    void faultyReplies_data();
    void faultyReplies();
    void garbageReplies_data();
    void garbageReplies();

    void channelRow();
    void channelCodes_data();
    void channelCodes();
    void rtuRow();
    void rtuCodes_data();
    void rtuCodes();

private:
    // Lives from initTestCase to cleanupTestCase, so all pages of the run share one prepared home.
    std::unique_ptr<FesTestHome> m_home;
    // Recreated for each data row, so the box counts read by refresh() and paging() start at zero.
    std::unique_ptr<MessageBoxRecorder> m_boxes;
};

void TestParamPages::initTestCase() {
    m_home = std::make_unique<FesTestHome>();
    // A failure here aborts the whole run before any page is built.
    QVERIFY(m_home->isValid());
}

void TestParamPages::cleanupTestCase() {
    m_home.reset();
}

void TestParamPages::init() {
    m_boxes = std::make_unique<MessageBoxRecorder>();
}

void TestParamPages::cleanup() {
    m_boxes.reset();
}

// wide and narrow list column indices; any column listed in neither must keep the header's default
// section size.
void TestParamPages::form_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QStringList>("headers");
    QTest::addColumn<int>("elide");
    QTest::addColumn<QList<int>>("wide");    // 130 pixels
    QTest::addColumn<QList<int>>("narrow");  // 80 pixels

    // Fifteen fixed headers, then four IP/PortNo pairs and four more, 27 columns in all, which
    // matches the 27 texts channelRow expects.
    QStringList chan{"通道号",   "通道描述", "使用标志",       "当前状态",       "通信方式",
                     "通道方式", "规约类型", "连接等待时间",   "链接超时",       "重连次数",
                     "接收超时", "响应超时", "接收缓存区长度", "发送缓存区长度", "帧错误标准"};
    // The pairs are interleaved, IP1, PortNo1, IP2 and so on, the same order in which channelRow
    // expects the addresses and ports.
    for (int n = 1; n <= 4; ++n) {
        chan << QString("IP%1").arg(n) << QString("PortNo%1").arg(n);
    }
    chan << "备用通道号1"
         << "备用通道号2"
         << "备用通道号3"
         << "本地端口号";
    QTest::newRow("channel") << int(Channel) << "ChanParamDlg"
                             << "通道参数" << QSize(574, 293) << chan << int(Qt::ElideLeft)
                             << QList<int>{14, 16, 18, 20} << QList<int>{15, 17, 19, 21};
    // The RTU page passes empty width lists, so every one of its ten columns must keep the default
    // width.
    QTest::newRow("rtu") << int(Rtu) << "RtuParamDlg"
                         << "RTU参数" << QSize(588, 328)
                         << QStringList{"RTU号",  "描述",       "使用标志",   "当前状态",   "RTU地址",
                                        "通道号", "模拟量个数", "数字量个数", "累积量个数", "失败计数限值"}
                         << int(Qt::ElideRight) << QList<int>{} << QList<int>{};
}

void TestParamPages::form() {
    QFETCH(int, kind);
    QFETCH(QString, name);
    QFETCH(QString, title);
    QFETCH(QSize, size);
    QFETCH(QStringList, headers);
    QFETCH(int, elide);
    QFETCH(QList<int>, wide);
    QFETCH(QList<int>, narrow);
    // The channel dialog must print this debug line at some point during the test; ignoreMessage
    // silences it and also fails the test if it never appears.
    if (kind == Channel) {
        QTest::ignoreMessage(QtDebugMsg, " close is delete");
    }
    PageUnderTest page{Kind(kind)};

    QCOMPARE(page.dlg->objectName(), name);
    QCOMPARE(page.dlg->windowTitle(), title);
    QCOMPARE(page.dlg->size(), size);
    QVERIFY(page.dlg->windowFlags().testFlag(Qt::Window));
    QVERIFY(page.dlg->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    // Because of this attribute a closed page deletes itself, which is why PageUnderTest keeps the
    // dialog in a QPointer.
    QVERIFY(page.dlg->testAttribute(Qt::WA_DeleteOnClose));

    QVERIFY(page.button);
    QCOMPARE(page.button->text(), QString("刷新"));
    QCOMPARE(page.button->minimumHeight(), 23);
    QCOMPARE(page.button->maximumHeight(), 23);
    auto* grid = page.dlg->findChild<QGridLayout*>("gridLayout");
    QVERIFY(grid);
    QCOMPARE(grid->horizontalSpacing(), 1);
    QCOMPARE(grid->verticalSpacing(), 6);
    QCOMPARE(grid->contentsMargins(), QMargins(0, 6, 0, 0));
    int row, col, rowSpan, colSpan;
    // The four values come back in the order row, column, row span, column span: the table sits in
    // grid row 1, column 0, spanning two columns.
    grid->getItemPosition(grid->indexOf(page.table), &row, &col, &rowSpan, &colSpan);
    QCOMPARE(QList<int>({row, col, rowSpan, colSpan}), QList<int>({1, 0, 1, 2}));

    QTableWidget* table = page.table;
    QVERIFY(table);
    QStringList shown;
    for (int c = 0; c < table->columnCount(); ++c) {
        shown << table->horizontalHeaderItem(c)->text();
    }
    QCOMPARE(shown, headers);
    QCOMPARE(table->rowCount(), 0);
    QCOMPARE(table->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(table->selectionBehavior(), QAbstractItemView::SelectRows);
    QVERIFY(table->verticalHeader()->isHidden());
    QVERIFY(!table->isSortingEnabled());
    QCOMPARE(int(table->textElideMode()), elide);
    // The reference width is read from the header at run time rather than hard-coded, so a column
    // only fails if it was changed from the default when it should not have been.
    const int plain = table->horizontalHeader()->defaultSectionSize();
    for (int c = 0; c < table->columnCount(); ++c) {
        const int width = wide.contains(c) ? 130 : narrow.contains(c) ? 80 : plain;
        // The message names the column, because a bare boolean failure would not say which of the
        // 27 is wrong.
        QVERIFY2(table->columnWidth(c) == width, qPrintable(QString("column %1").arg(c)));
    }
}

// Four rows: each page with the link flag down and up.
void TestParamPages::refresh_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("linkUp");
    for (Kind kind : {Channel, Rtu}) {
        QTest::addRow("%s, link down", kindName(kind)) << int(kind) << false;
        QTest::addRow("%s, link up", kindName(kind)) << int(kind) << true;
    }
}

void TestParamPages::refresh() {
    QFETCH(int, kind);
    QFETCH(bool, linkUp);
    PageUnderTest page{Kind(kind)};
    // The table is filled first so the test can show that a click leaves the old rows until an
    // answer arrives.
    page.deliver(kFesLastPageBit, {7});
    page.setNetState(linkUp ? 1 : 0);
    // Created after the delivery, so only requests caused by the click are taken.
    RequestLog log;

    QTest::mouseClick(page.button, Qt::LeftButton);
    const QList<Request> requests = log.take();
    QCOMPARE(column(page.table, 0), QStringList{"7"});  // emptied only by the answer
    // With the link down the click must send nothing and raise exactly one warning box with the
    // expected title and text.
    if (!linkUp) {
        QVERIFY(requests.isEmpty());
        QCOMPARE(m_boxes->boxes.size(), 1);
        QCOMPARE(m_boxes->boxes[0].kind, CMessageBox::Warning);
        QCOMPARE(m_boxes->boxes[0].title, QString("告警"));
        QCOMPARE(m_boxes->boxes[0].text, kLinkDown);
        return;
    }
    QVERIFY(m_boxes->boxes.isEmpty());
    // With the link up there is exactly one request, for page 0, and no box.
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests[0].code, int(page.cmd));
    QCOMPARE(requests[0].bytes, pageRequest(page.cmd, 0));
    QCOMPARE(requests[0].bufferSize, 1024);
}

// garbageReplies_data reuses these two rows, one per page kind.
void TestParamPages::escapeIsSwallowed_data() {
    QTest::addColumn<int>("kind");
    QTest::newRow("channel") << int(Channel);
    QTest::newRow("rtu") << int(Rtu);
}

void TestParamPages::escapeIsSwallowed() {
    QFETCH(int, kind);
    PageUnderTest page{Kind(kind)};
    page.dlg->show();
    // Waiting for exposure makes sure the key event reaches a mapped window.
    QVERIFY(QTest::qWaitForWindowExposed(page.dlg));
    QSignalSpy finished(page.dlg.data(), &QDialog::finished);

    QTest::keyClick(page.dlg, Qt::Key_Escape);
    // Flushes pending deleteLater calls, so a page that had closed itself would be gone and the
    // QPointer null by the next check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(page.dlg);
    QVERIFY(page.dlg->isVisible());
    // QDialog normally answers Escape with reject(), which emits finished; a count of 0 shows the
    // key never got that far.
    QCOMPARE(finished.count(), 0);
}

void TestParamPages::paging_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<PageReplies>("replies");  // the records of all replies are numbered 1, 2, ...
    QTest::addColumn<QList<int>>("rows");      // numbers shown, top down
    QTest::addColumn<QList<int>>("asked");     // pages requested

    for (Kind kind : {Channel, Rtu}) {
        const int k = int(kind);
        const char* n = kindName(kind);
        // One last page: three rows, no further request.
        QTest::addRow("%s: first page is the last", n)
            << k << PageReplies{{0x8000, 3}} << QList<int>{1, 2, 3} << QList<int>{};
        // Page 0 without the last-page bit asks for page 1, and 0x8001 appends record 3 and ends
        // the chain.
        QTest::addRow("%s: two pages", n)
            << k << PageReplies{{0x0000, 2}, {0x8001, 1}} << QList<int>{1, 2, 3} << QList<int>{1};
        // Records 1 and 2 arrive on page 0 and page 1 is asked; a second page 0 clears them and
        // shows record 3, asking for page 1 again; 0x8001 then appends record 4, leaving rows 3
        // and 4 and two requests for page 1.
        QTest::addRow("%s: page 0 again starts over", n)
            << k << PageReplies{{0x0000, 2}, {0x0000, 1}, {0x8001, 1}} << QList<int>{3, 4}
            << QList<int>{1, 1};
        // The page does not check that indexes follow in sequence: page 3 after a finished list
        // simply appends and asks for page 4.
        QTest::addRow("%s: a later page appends and asks for the next", n)
            << k << PageReplies{{0x8000, 1}, {0x0003, 2}} << QList<int>{1, 2, 3} << QList<int>{4};
        // The request for 256 shows the page index is not cut down to one byte.
        QTest::addRow("%s: page 255 asks for 256", n)
            << k << PageReplies{{0x00FF, 1}} << QList<int>{1} << QList<int>{256};
        // A reply with a head and no records still counts as page 0: it clears the table and asks
        // for page 1.
        QTest::addRow("%s: head-only page 0 empties the table", n)
            << k << PageReplies{{0x8000, 2}, {0x0000, 0}} << QList<int>{} << QList<int>{1};
        QTest::addRow("%s: head-only last page 0", n)
            << k << PageReplies{{0x8000, 2}, {0x8000, 0}} << QList<int>{} << QList<int>{};
        // A request never carries the last-page bit, so the chain ends at the highest index.
        QTest::addRow("%s: page 0x7FFF ends the chain", n)
            << k << PageReplies{{0x7FFF, 1}} << QList<int>{1} << QList<int>{};
    }
}

// The link flag stays 0 throughout: the chain does not look at it.
void TestParamPages::paging() {
    // Records are numbered across all replies by the running counter next, so each number says
    // which reply brought it.
    QFETCH(int, kind);
    QFETCH(PageReplies, replies);
    QFETCH(QList<int>, rows);
    QFETCH(QList<int>, asked);
    PageUnderTest page{Kind(kind)};
    RequestLog log;

    int next = 1;
    for (const PageReply& reply : replies) {
        QList<int> numbers;
        for (int i = 0; i < reply.records; ++i) {
            numbers << next++;
        }
        page.deliver(reply.word, numbers);
    }
    // Rows and requests are compared in order, so a duplicated or swapped request fails as well.
    QCOMPARE(column(page.table, 0), numbersText(rows));
    const QList<Request> requests = log.take();
    QCOMPARE(requests.size(), asked.size());
    for (int i = 0; i < asked.size(); ++i) {
        QCOMPARE(requests[i].code, int(page.cmd));
        QCOMPARE(requests[i].bytes, pageRequest(page.cmd, asked[i]));
        QCOMPARE(requests[i].bufferSize, 1024);
    }
    // No warning box appears even though the link flag is 0, because replies alone drive the
    // chain.
    QVERIFY(m_boxes->boxes.isEmpty());
}

void TestParamPages::faultyReplies_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("fault");
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<QList<int>>("asked");
    // A refused reply must leave rows 1 and 2 in place and ask for nothing.
    const QList<int> kept{1, 2};
    for (Kind kind : {Channel, Rtu}) {
        const int k = int(kind);
        const char* n = kindName(kind);
        QTest::addRow("%s: DataLen above 4096", n) << k << int(LenAbove4096) << kept << QList<int>{};
        QTest::addRow("%s: DataLen beyond the data", n) << k << int(LenBeyondData) << kept << QList<int>{};
        QTest::addRow("%s: DataLen below the head", n) << k << int(LenBelowHead) << kept << QList<int>{};
        QTest::addRow("%s: DataLen 0", n) << k << int(LenZero) << kept << QList<int>{};
        QTest::addRow("%s: DataLen negative", n) << k << int(LenNegative) << kept << QList<int>{};
        QTest::addRow("%s: the other table's code", n) << k << int(ForeignCode) << kept << QList<int>{};
        QTest::addRow("%s: a request code", n) << k << int(RequestCode) << kept << QList<int>{};
        // Records 3 and 4 replace 1 and 2, since the reply is page 0, the incomplete tail is
        // dropped and page 1 is asked.
        QTest::addRow("%s: trailing part record left", n)
            << k << int(TrailingPart) << QList<int>{3, 4} << QList<int>{1};
        // The head is taken, so the table empties and page 1 is asked, but the partial record
        // makes no row.
        QTest::addRow("%s: only a part record", n) << k << int(PartOnly) << QList<int>{} << QList<int>{1};
    }
}

// Each faulty reply is a page 0 that would empty the table and ask for page 1 if it were taken.
void TestParamPages::faultyReplies() {
    QFETCH(int, kind);
    QFETCH(int, fault);
    QFETCH(QList<int>, rows);
    QFETCH(QList<int>, asked);
    PageUnderTest page{Kind(kind)};
    // Records 1 and 2 on a last page, so nothing is pending before the faulty reply arrives.
    page.deliver(kFesLastPageBit, {1, 2});
    RequestLog log;

    const QByteArray payload = replyPayload(page.replyCode(), 0, {page.record(3), page.record(4)});
    const QByteArray data = replyBuffer(payload);
    // One byte short of a whole record; 0xFF fill makes any row built from it easy to notice.
    const QByteArray part(page.recordSize - 1, '\xFF');
    switch (Fault(fault)) {
        case LenAbove4096:
            // The payload is padded with 5000 zero bytes so the buffer really holds len bytes and
            // only the cap can refuse the reply.
            page.deliverRaw(page.replyCode(), payload + QByteArray(5000, '\0'), kFesReplyBufferSize + 1);
            break;
        case LenBeyondData:
            // The bare payload is sent instead of replyBuffer's result, so len points one byte
            // past the data.
            page.deliverRaw(page.replyCode(), payload, payload.size() + 1);
            break;
        case LenBelowHead:
            // len one byte short of the reply head.
            page.deliverRaw(page.replyCode(), data, SFesParamListReplyHead::Size - 1);
            break;
        case LenZero:
            page.deliverRaw(page.replyCode(), data, 0);
            break;
        case LenNegative:
            page.deliverRaw(page.replyCode(), data, -1);
            break;
        case ForeignCode:
            page.deliverRaw(page.otherReplyCode(), data, payload.size());
            break;
        case RequestCode:
            // The plain command without the reply bit must be refused like any foreign code.
            page.deliverRaw(page.cmd, data, payload.size());
            break;
        case TrailingPart:
            // len covers the payload and the partial record, and (len - head) / recordSize still
            // rounds down to two records.
            page.deliverRaw(page.replyCode(), replyBuffer(payload + part), payload.size() + part.size());
            break;
        case PartOnly: {
            // A head with no records followed by the partial bytes: the record count is
            // (recordSize - 1) / recordSize, which is 0.
            const QByteArray head = replyPayload(page.replyCode(), 0, {});
            page.deliverRaw(page.replyCode(), replyBuffer(head + part), head.size() + part.size());
            break;
        }
    }
    QCOMPARE(column(page.table, 0), numbersText(rows));
    const QList<Request> requests = log.take();
    QCOMPARE(requests.size(), asked.size());
    for (int i = 0; i < asked.size(); ++i) {
        QCOMPARE(requests[i].bytes, pageRequest(page.cmd, asked[i]));
    }
}

// One row per page kind, the same rows escapeIsSwallowed uses.
void TestParamPages::garbageReplies_data() {
    escapeIsSwallowed_data();
}

// Random bytes, lengths and codes: a page takes exactly the acceptable replies, whole records only.
void TestParamPages::garbageReplies() {
    QFETCH(int, kind);
    PageUnderTest page{Kind(kind)};
    RequestLog log;
    // A fixed seed per kind makes any failing round reproducible, and the two kinds draw different
    // byte streams.
    QRandomGenerator random(20240611u + quint32(kind));
    for (int round = 0; round < 400; ++round) {
        // Sizes run from 0 to 4299, so some buffers are larger than the reply cap and some are
        // empty.
        QByteArray data(random.bounded(0, 4300), '\0');
        for (char& byte : data) {
            byte = char(random.bounded(256));
        }
        // About one round in four uses a random code; such a code can still equal the reply code,
        // which is why the model tests the code itself rather than this choice.
        const int code = random.bounded(4) == 0 ? random.bounded(256) : page.replyCode();
        int len = data.size();
        // Cases 0 to 3 give an arbitrary length, one past the data, one above the cap, or a tiny
        // one; the default leaves len at the buffer's size.
        switch (random.bounded(5)) {
            case 0:
                len = random.bounded(-10, 4200);
                break;
            case 1:
                len = data.size() + random.bounded(1, 100);
                break;
            case 2:
                len = kFesReplyBufferSize + random.bounded(1, 100);
                break;
            case 3:
                len = random.bounded(0, 8);
                break;
            default:
                break;
        }
        // Kept so the model can add later pages to the rows already shown.
        const int before = page.table->rowCount();
        page.deliverRaw(code, data, len);

        // The model of acceptance: the right reply code, at least a whole head, and len within
        // both the cap and the buffer.
        const bool taken = code == page.replyCode() && len >= SFesParamListReplyHead::Size &&
                           len <= qMin(kFesReplyBufferSize, data.size());
        int rows = before;
        bool asks = false;
        if (taken) {
            // The page word is read from bytes 1 and 2, low byte first.
            const int word = quint8(data[1]) | (quint8(data[2]) << 8);
            // Page index 0 starts from an empty table, any other index appends, and only whole
            // records count. E.g. before 5, index 2, and len = head + 2 * recordSize + 3 gives 5 +
            // 2 = 7 rows.
            rows =
                ((word & 0x7FFF) == 0 ? 0 : before) + (len - SFesParamListReplyHead::Size) / page.recordSize;
            // A further page is asked only without the last-page bit and below index 0x7FFF.
            asks = (word & 0x8000) == 0 && (word & 0x7FFF) < 0x7FFF;
        }
        QCOMPARE(page.table->rowCount(), rows);
        // take() also clears the log, so each round counts only its own request.
        QCOMPARE(log.take().size(), asks ? 1 : 0);
    }
}

void TestParamPages::channelRow() {
    PageUnderTest page{Channel};
    // Every field gets a distinct value, so two swapped columns would show up as a mismatch.
    SFesChanParamRecord r;
    r.chanNo = 7;  // local port 30002 in the sample plant
    // No column shows the tag; the expected row has no text for it.
    r.tag = "ch_hidden_tag";
    r.desc = "东湖站Modbus串口通道";
    r.useFlag = 1;
    r.state = 2;
    r.linkType = 5;
    r.chanMode = 1;
    r.protocolType = 21;
    r.addrs = {{{"COM3", 9601}, {"COM4", 9602}, {"10.0.0.3", 9603}, {"10.0.0.4", 9604}}};
    r.connWaitTime = 101;
    r.linkTimeout = 102;
    r.reconnectCount = 103;
    // Shown as "104": the column gives whole seconds and drops the 999 milliseconds.
    r.recvTimeout = 104999;
    r.respTimeout = 105;
    r.recvBufLen = 106;
    r.sendBufLen = 107;
    r.frameErrorLimit = 0.125f;
    r.standbyChans = {201, 202, 203};
    // A single last page, so the table holds exactly this row.
    page.deliverSole(fes::encode(r));

    QCOMPARE(page.table->rowCount(), 1);
    const QStringList expected{"7",           "东湖站Modbus串口通道",
                               "使用",        "通道运行",
                               "Serial Port", "单通道通信",
                               "21",          "101",
                               "102",         "103",
                               "104",         "105",
                               "106",         "107",
                               "0.125",       "COM3",
                               "9601",        "COM4",
                               "9602",        "10.0.0.3",
                               "9603",        "10.0.0.4",
                               "9604",        "201",
                               "202",         "203",
                               "30002"};
    // Every column must have an item here; a cell without one would fail this test rather than
    // give an empty text.
    QStringList shown;
    for (int c = 0; c < page.table->columnCount(); ++c) {
        shown << page.table->item(0, c)->text();
    }
    QCOMPARE(shown, expected);
}

void TestParamPages::channelCodes_data() {
    QTest::addColumn<QString>("field");
    // qint64 holds both the negative and the large values the rows need; channelCodes narrows each
    // to its field's type.
    QTest::addColumn<qint64>("value");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");  // null: the cell has no item

    const QString none;
    // States 0 to 4 have texts; 7 and -1 leave the cell without an item, which is what the null
    // text none means.
    const QStringList states{"未使用", "通道检测", "通道运行", "通道停止", "接收帧错误率高"};
    for (int s = 0; s < states.size(); ++s) {
        QTest::addRow("state %d", s) << "state" << qint64(s) << 3 << states[s];
    }
    QTest::newRow("state 7: no item") << "state" << qint64(7) << 3 << none;
    QTest::newRow("state -1: no item") << "state" << qint64(-1) << 3 << none;
    // Link types 0 to 5 have their own texts; 6 and 255 fall back to the text of type 0.
    const QStringList links{"Unknown Type", "TCP Client", "TCP Server",
                            "UDP Client",   "UDP Server", "Serial Port"};
    for (int t = 0; t < links.size(); ++t) {
        QTest::addRow("link type %d", t) << "linkType" << qint64(t) << 4 << links[t];
    }
    QTest::newRow("link type 6") << "linkType" << qint64(6) << 4 << "Unknown Type";
    QTest::newRow("link type 255") << "linkType" << qint64(255) << 4 << "Unknown Type";
    // Only mode 0 gives the first text; 1 and 2 both give the second.
    QTest::newRow("mode 0") << "chanMode" << qint64(0) << 5 << "双通道通信";
    QTest::newRow("mode 1") << "chanMode" << qint64(1) << 5 << "单通道通信";
    QTest::newRow("mode 2") << "chanMode" << qint64(2) << 5 << "单通道通信";
    // Any nonzero use flag, including 0x80, counts as in use.
    QTest::newRow("use 0") << "use" << qint64(0) << 2 << "未使用";
    QTest::newRow("use 1") << "use" << qint64(1) << 2 << "使用";
    QTest::newRow("use 0x80") << "use" << qint64(0x80) << 2 << "使用";
    // The protocol byte is shown signed: 0xFF reads -1 and 0x80 reads -128.
    QTest::newRow("protocol byte 0xFF") << "protocol" << qint64(0xFF) << 6 << "-1";
    QTest::newRow("protocol byte 0x80") << "protocol" << qint64(0x80) << 6 << "-128";
    QTest::newRow("protocol byte 0x7F") << "protocol" << qint64(0x7F) << 6 << "127";
    // Milliseconds become whole seconds truncated toward zero: 2500 gives 2, -2500 gives -2, and
    // ±999 give 0.
    QTest::newRow("receive time-out 2500") << "recvTimeout" << qint64(2500) << 10 << "2";
    QTest::newRow("receive time-out -2500") << "recvTimeout" << qint64(-2500) << 10 << "-2";
    QTest::newRow("receive time-out 999") << "recvTimeout" << qint64(999) << 10 << "0";
    QTest::newRow("receive time-out -999") << "recvTimeout" << qint64(-999) << 10 << "0";
    // value is in millionths of the limit; 0 selects exactly 1e-7 instead. The texts follow six
    // significant digits, so 1234567 shows "1.23457e+06".
    QTest::newRow("frame error 0.05") << "frameErrorMicro" << qint64(50000) << 14 << "0.05";
    QTest::newRow("frame error 1e-07") << "frameErrorMicro" << qint64(0) << 14 << "1e-07";
    QTest::newRow("frame error 1234567") << "frameErrorMicro" << qint64(1234567000000) << 14 << "1.23457e+06";
    // Column 26 comes from the configuration looked up by channel number; 6 gives 30001, 8 gives
    // 2404, and an unconfigured 99 gives "-1".
    QTest::newRow("channel in the configuration") << "chanNo" << qint64(6) << 26 << "30001";
    QTest::newRow("channel 8 of the configuration") << "chanNo" << qint64(8) << 26 << "2404";
    QTest::newRow("channel not configured") << "chanNo" << qint64(99) << 26 << "-1";
    // A negative channel number is shown signed in column 0.
    QTest::newRow("channel number negative") << "chanNo" << qint64(-3) << 0 << "-3";
    // A 64-byte description with no NUL still shows all 64 characters, and one with a NUL at byte
    // 63 shows 63.
    QTest::newRow("description without NUL") << "descFull" << qint64(0) << 1 << QString(64, 'd');
    QTest::newRow("description, 63 bytes and NUL") << "desc63" << qint64(0) << 1 << QString(63, 'e');
    // An address filling all 32 bytes shows in full in column 17, and the next row checks that
    // port 4242 in column 18 is unaffected by it.
    QTest::newRow("address without NUL") << "ip2Full" << qint64(0) << 17 << QString(32, '9');
    QTest::newRow("port after an address without NUL") << "ip2Full" << qint64(0) << 18 << "4242";
}

void TestParamPages::channelCodes() {
    QFETCH(QString, field);
    QFETCH(qint64, value);
    QFETCH(int, column);
    QFETCH(QString, text);
    PageUnderTest page{Channel};

    SFesChanParamRecord r;
    // Set in every row, so the ip2Full rows can see that this port survives a full-width address.
    r.addrs[1].port = 4242;
    if (field == "state") {
        r.state = qint32(value);
    } else if (field == "linkType") {
        r.linkType = quint8(value);
    } else if (field == "chanMode") {
        r.chanMode = quint8(value);
    } else if (field == "use") {
        r.useFlag = quint8(value);
    } else if (field == "protocol") {
        // The double cast keeps the byte pattern, so 0xFF is stored as -1.
        r.protocolType = qint8(quint8(value));
    } else if (field == "recvTimeout") {
        r.recvTimeout = qint32(value);
    } else if (field == "frameErrorMicro") {
        r.frameErrorLimit = value == 0 ? 1e-7f : float(double(value) / 1e6);
    } else if (field == "chanNo") {
        r.chanNo = qint32(value);
    }
    // The bytes are patched after encoding so that exact raw texts, including ones with no
    // terminating NUL, reach the page; bytes 68 to 131 carry the description and 176 to 207 the
    // second address.
    QByteArray bytes = fes::encode(r);
    if (field == "descFull") {
        bytes.replace(68, 64, QByteArray(64, 'd'));
    } else if (field == "desc63") {
        bytes.replace(68, 64, QByteArray(63, 'e') + '\0');
    } else if (field == "ip2Full") {
        bytes.replace(176, 32, QByteArray(32, '9'));
    }
    page.deliverSole(bytes);
    compareSoleCell(page, column, text);
}

void TestParamPages::rtuRow() {
    PageUnderTest page{Rtu};
    SFesRtuParamRecord r;
    r.rtuNo = 11;
    r.desc = "北郊主变电所综自RTU";
    r.useFlag = 1;
    r.state = 1;
    r.rtuAddr = 31;
    r.chanNo = 6;
    r.aiCount = 14;
    r.diCount = 12;
    r.accCount = 4;
    r.failLimit = 5;
    QByteArray bytes = fes::encode(r);
    // Bytes 68 to 131 of an RTU record get a text that no column shows, so the expected row below
    // holds only the description.
    bytes.replace(68, 64, QByteArray("second_text_hidden").leftJustified(64, '\0'));
    page.deliverSole(bytes);

    QCOMPARE(page.table->rowCount(), 1);
    QStringList shown;
    for (int c = 0; c < page.table->columnCount(); ++c) {
        shown << page.table->item(0, c)->text();
    }
    QCOMPARE(shown,
             (QStringList{"11", "北郊主变电所综自RTU", "使用", "通信正常", "31", "6", "14", "12", "4", "5"}));
}

void TestParamPages::rtuCodes_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<qint64>("value");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");  // null: the cell has no item

    const QString none;
    // Values are written as unsigned 32-bit patterns; the RTU number column shows them unsigned,
    // 0x80000000 as "2147483648".
    QTest::newRow("RTU number with the top bit") << "rtuNo" << qint64(0x80000000u) << 0 << "2147483648";
    QTest::newRow("RTU number all ones") << "rtuNo" << qint64(0xFFFFFFFFu) << 0 << "4294967295";
    // The same all-ones pattern reads -1 in the address column, which is shown signed, as are the
    // channel and count columns.
    QTest::newRow("address all ones") << "rtuAddr" << qint64(0xFFFFFFFFu) << 4 << "-1";
    // Bits above the low byte alone still count as in use.
    QTest::newRow("use 0x00000100") << "use" << qint64(0x100) << 2 << "使用";
    QTest::newRow("use top bit") << "use" << qint64(0x80000000u) << 2 << "使用";
    QTest::newRow("use 0") << "use" << qint64(0) << 2 << "未使用";
    QTest::newRow("state 0") << "state" << qint64(0) << 3 << "未使用";
    QTest::newRow("state 1") << "state" << qint64(1) << 3 << "通信正常";
    QTest::newRow("state 2") << "state" << qint64(2) << 3 << "通信中断";
    // Only states 0 to 2 have texts; 3 and -1 leave the cell without an item.
    QTest::newRow("state 3: no item") << "state" << qint64(3) << 3 << none;
    QTest::newRow("state -1: no item") << "state" << qint64(0xFFFFFFFFu) << 3 << none;
    QTest::newRow("channel negative") << "chanNo" << qint64(0xFFFFFFF9u) << 5 << "-7";
    QTest::newRow("analogue count negative") << "aiCount" << qint64(0xFFFFFFFFu) << 6 << "-1";
    QTest::newRow("failure limit largest") << "failLimit" << qint64(0x7FFFFFFF) << 9 << "2147483647";
    QTest::newRow("description without NUL") << "descFull" << qint64(0) << 1 << QString(64, 'r');
}

void TestParamPages::rtuCodes() {
    QFETCH(QString, field);
    QFETCH(qint64, value);
    QFETCH(int, column);
    QFETCH(QString, text);
    PageUnderTest page{Rtu};

    SFesRtuParamRecord r;
    // Narrows the 32-bit pattern to qint32 through quint32, so 0xFFFFFFFF becomes -1 and
    // 0x80000000 becomes INT_MIN.
    const qint32 v = qint32(quint32(value));
    if (field == "rtuNo") {
        r.rtuNo = v;
    } else if (field == "rtuAddr") {
        r.rtuAddr = v;
    } else if (field == "use") {
        r.useFlag = v;
    } else if (field == "state") {
        r.state = v;
    } else if (field == "chanNo") {
        r.chanNo = v;
    } else if (field == "aiCount") {
        r.aiCount = v;
    } else if (field == "failLimit") {
        r.failLimit = v;
    }
    QByteArray bytes = fes::encode(r);
    if (field == "descFull") {
        // In the RTU record the description lies at bytes 4 to 67.
        bytes.replace(4, 64, QByteArray(64, 'r'));
    }
    page.deliverSole(bytes);
    compareSoleCell(page, column, text);
}

// QTEST_MAIN creates the application object the widgets need; the moc include is required because
// the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TestParamPages)
#include "tst_parampages.moc"
