#pragma once

#include <QPointer>
#include <QVector>
#include <QWidget>

#include <functional>

class QTabWidget;

// A page of the FES page's stack: a tab widget whose tabs each hold one FES page. Bringing a tab
// forward makes its page the active FES page (creating it first when needed) and lets it start its
// data flow; link changes are passed on to every page that exists.
class CFesPageHost : public QWidget {
    Q_OBJECT

public:
    // What the host knows of the page in one tab.
    struct STab {
        int pageId = 0;
        bool createAtInit = false;
        std::function<QWidget*(int pageId)> create;
        std::function<void(QWidget*, bool connected)> setNetState;
        std::function<void(QWidget*)> activate;  // empty: bringing the tab forward requests nothing
    };

    // A tab holding a Page(int pageId, QWidget* parent) with setNetState; activate may be null.
    template <class Page>
    static STab tab(int pageId, bool createAtInit, void (Page::*activate)() = nullptr);

    explicit CFesPageHost(QWidget* parent = nullptr);
    ~CFesPageHost() override;

    // Once, after the FES page has laid the host out.
    void init(bool netConnected);
    bool netConnected() const { return m_connected; }
    // The page of a tab, or null while it does not exist.
    QWidget* page(int tab) const;

public slots:
    void slotActiveWindow();
    void OnNetConnect();
    void OnNetDisConnect();

protected slots:
    virtual void setActiveWindow(int current);

protected:
    // Called by the concrete host once its form is set up.
    void setTabs(QTabWidget* tabWidget, const QVector<STab>& tabs);

private:
    QWidget* ensurePage(int tab);
    void createPage(int tab);
    void passNetState();

    QTabWidget* m_tabWidget = nullptr;
    QVector<STab> m_tabs;
    // Pages that close themselves are gone from their tab; the host never touches them again.
    QVector<QPointer<QWidget>> m_pages;
    bool m_connected = false;
    bool m_initialised = false;
};

template <class Page>
CFesPageHost::STab CFesPageHost::tab(int pageId, bool createAtInit, void (Page::*activate)()) {
    STab t;
    t.pageId = pageId;
    t.createAtInit = createAtInit;
    t.create = [](int id) -> QWidget* { return new Page(id, nullptr); };
    t.setNetState = [](QWidget* w, bool connected) { static_cast<Page*>(w)->setNetState(connected); };
    if (activate) {
        t.activate = [activate](QWidget* w) { (static_cast<Page*>(w)->*activate)(); };
    }
    return t;
}
