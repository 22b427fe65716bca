/*
 * Hosts the tabs of one FES page and makes each tab's page through per-tab callbacks, some at init
 * and the rest on first visit. setTabs must run first, then init once, after which tab changes
 * update the active-page register and call the tab's activate hook. The host remembers the link
 * state and passes it to every page that exists.
 */
#include "CFesPageHost.h"

#include "CActiveWindow.h"

#include <QGridLayout>
#include <QTabWidget>

CFesPageHost::CFesPageHost(QWidget* parent) : QWidget(parent) {}

// QPointer turns null when a page has been destroyed elsewhere, so only live pages are deleted.
CFesPageHost::~CFesPageHost() {
    for (const QPointer<QWidget>& page : qAsConst(m_pages)) {
        delete page.data();
    }
}

void CFesPageHost::setTabs(QTabWidget* tabWidget, const QVector<STab>& tabs) {
    m_tabWidget = tabWidget;
    m_tabs = tabs;
    // One null slot per tab; page() returns null for tabs whose page is not made.
    m_pages.fill(nullptr, tabs.size());
}

void CFesPageHost::init(bool netConnected) {
    if (m_initialised) {
        return;
    }
    m_initialised = true;
    m_connected = netConnected;
    for (int i = 0; i < m_tabs.size(); ++i) {
        if (m_tabs[i].createAtInit) {
            createPage(i);
        }
    }
    // Connected last, so no tab change reaches setActiveWindow before the init-time pages exist.
    connect(m_tabWidget, &QTabWidget::currentChanged, this, &CFesPageHost::setActiveWindow);
}

QWidget* CFesPageHost::page(int tab) const {
    return tab >= 0 && tab < m_pages.size() ? m_pages[tab].data() : nullptr;
}

void CFesPageHost::slotActiveWindow() {
    setActiveWindow(m_tabWidget->currentIndex());
}

// The register is written before the page asks for anything, so the page that polled until now
// falls silent first.
void CFesPageHost::setActiveWindow(int current) {
    // Covers the -1 QTabWidget reports when it has no current tab.
    if (current < 0 || current >= m_tabs.size()) {
        CActiveWindow::instance()->setActiveWindow(0);
        return;
    }
    QWidget* monitor = ensurePage(current);
    CActiveWindow::instance()->setActiveWindow(m_tabs[current].pageId);
    if (monitor && m_tabs[current].activate) {
        m_tabs[current].activate(monitor);
    }
}

// Pages made at init are never made again: one that closed itself stays gone.
QWidget* CFesPageHost::ensurePage(int tab) {
    if (!m_pages[tab] && !m_tabs[tab].createAtInit) {
        createPage(tab);
    }
    return m_pages[tab];
}

void CFesPageHost::createPage(int tab) {
    if (!m_tabs[tab].create) {
        return;
    }
    QWidget* created = m_tabs[tab].create(m_tabs[tab].pageId);
    m_pages[tab] = created;
    m_tabs[tab].setNetState(created, m_connected);
    // The page goes into the tab's own widget, in cell 0,0 of a grid that gets zero margins when
    // it has to be made here.
    QWidget* holder = m_tabWidget->widget(tab);
    auto* grid = qobject_cast<QGridLayout*>(holder->layout());
    if (!grid) {
        grid = new QGridLayout(holder);
        grid->setSpacing(6);
        grid->setContentsMargins(0, 0, 0, 0);
    }
    grid->addWidget(created, 0, 0, 1, 1);
}

void CFesPageHost::OnNetConnect() {
    m_connected = true;
    passNetState();
}

void CFesPageHost::OnNetDisConnect() {
    m_connected = false;
    passNetState();
}

void CFesPageHost::passNetState() {
    for (int i = 0; i < m_pages.size(); ++i) {
        if (m_pages[i]) {
            m_tabs[i].setNetState(m_pages[i], m_connected);
        }
    }
}
