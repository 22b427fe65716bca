/*
 * Keeps just the link state, set by setNetState or by the two link slots, and the page id it was
 * made with; closing emits closed before QDialog's own close handling runs.
 */
#include "ChanMonDlg.h"

#include <QCloseEvent>

ChanMonDlg::ChanMonDlg(int id, QWidget* parent) : QDialog(parent), m_pageId(id) {
    setWindowTitle(tr("通道监视"));
    resize(652, 445);
}

ChanMonDlg::~ChanMonDlg() = default;

void ChanMonDlg::setNetState(bool connected) {
    m_connected = connected;
}

void ChanMonDlg::OnNetConnect() {
    m_connected = true;
}

void ChanMonDlg::OnNetDisConnect() {
    m_connected = false;
}

void ChanMonDlg::OnRecvChanMonStartResp(int, QByteArray, int) {}

void ChanMonDlg::OnRecvChanMonStopResp(int, QByteArray, int) {}

void ChanMonDlg::OnRecvChanClearResp(int, QByteArray, int) {}

void ChanMonDlg::closeEvent(QCloseEvent* event) {
    emit closed();
    QDialog::closeEvent(event);
}
