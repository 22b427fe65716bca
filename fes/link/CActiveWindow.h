#pragma once

// Which FES page may poll: the id of the page last brought to the front inside the FES tab,
// 0 for none. Written by the page hosts, read by the polling pages' timers; GUI thread only.
class CActiveWindow {
public:
    // The one register, created holding 0 by the first call; it lives until the process ends.
    static CActiveWindow* instance();

    void setActiveWindow(int id);
    int getActiveWindow() const { return m_activeId; }

    CActiveWindow(const CActiveWindow&) = delete;
    CActiveWindow& operator=(const CActiveWindow&) = delete;

private:
    CActiveWindow() = default;

    int m_activeId = 0;
};
