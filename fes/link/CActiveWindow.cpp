/*
 * Keeps the one register in a function-local static pointer, never deleted, and logs every new id.
 */
#include "CActiveWindow.h"

#include "log_api/VelmoraLog.h"

CActiveWindow* CActiveWindow::instance() {
    static CActiveWindow* const s_instance = new CActiveWindow;
    return s_instance;
}

void CActiveWindow::setActiveWindow(int id) {
    LOG_INFO("setActiveWindow():设置激活窗口为%d", id);
    m_activeId = id;
}
