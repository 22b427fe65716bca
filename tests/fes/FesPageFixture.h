#pragma once

// Fixtures shared by the FES page tests: the home a test case runs in, the state every test
// starts from, and the requests the pages hand to the data hub.

#include "CActiveWindow.h"
#include "CDataMng.h"
#include "FesProtocol.h"
#include "MessageBoxRecorder.h"
#include "TestHome.h"

#include <QByteArray>
#include <QSignalSpy>

#include <memory>

// The product home of a test case. The data hub, loaded from the home's database, goes first.
class FesTestHome : public TestHome {
public:
    using TestHome::TestHome;
    ~FesTestHome() { CDataMng::releaseInstance(); }
    FesTestHome(const FesTestHome&) = delete;
    FesTestHome& operator=(const FesTestHome&) = delete;
};

// Starts a test with no FES page active; the recorder answers and records every message box.
inline std::unique_ptr<MessageBoxRecorder> startPageTest() {
    CActiveWindow::instance()->setActiveWindow(0);
    return std::make_unique<MessageBoxRecorder>();
}

// A reply payload as the protocol thread hands it on: led by the payload, padded to at least the
// thread's reply buffer.
inline QByteArray relayBuffer(const QByteArray& payload) {
    return payload + QByteArray(qMax(0, kFesReplyBufferSize - payload.size()), '\0');
}

// A page host as the FES page makes it: created, then told the link state.
template <class Host>
std::unique_ptr<Host> makeHost(bool netConnected) {
    auto host = std::make_unique<Host>();
    host->init(netConnected);
    return host;
}

// The requests the pages hand to the data hub, in order: code, buffer and request length.
class HubRequestLog {
public:
    HubRequestLog() : m_spy(CDataMng::instance(), &CDataMng::SendCmdSig) {}

    int count() const { return m_spy.count(); }
    int cmd(int i) const { return m_spy.at(i).at(0).toInt(); }
    int dataSize(int i) const { return m_spy.at(i).at(1).toByteArray().size(); }
    int dataLen(int i) const { return m_spy.at(i).at(2).toInt(); }
    // The request's leading dataLen bytes.
    QByteArray payload(int i) const { return m_spy.at(i).at(1).toByteArray().left(dataLen(i)); }
    void clear() { m_spy.clear(); }
    QSignalSpy& spy() { return m_spy; }

private:
    QSignalSpy m_spy;
};
