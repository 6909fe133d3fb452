#pragma once
// The trade panes of a main frame as the trade views see them: one per trading
// service of the deal manager (pane id 6600 + the service's index), each
// holding its service's layout store (the "GroupDocs" section of the broker's
// trade layout, a CDatAppProp). The pane of the current service is the one
// the trade page and its views read their groups, bar and settings from.
//
// The panes belong to the frame's top-level window (a main frame, or the
// frame a trade page sits in); they are made on first use and dropped when
// that window is gone.
#include "qvtrade/layout.h"
#include "win32/afxwin.h"

#include <functional>
#include <memory>
#include <vector>

class ITradePage;
class CXTPPropExchangeXMLNode;

// The layout store of one service's trade pane.
class CTradePaneContext : public CDatAppProp {
public:
    CTradePaneContext(const CString& tsid, int paneId) : m_strPaneTSID(tsid), m_nPaneID(paneId) {}
    const CString& GetPaneTSID() const { return m_strPaneTSID; }
    int GetPaneID() const { return m_nPaneID; }
    BOOL IsLoaded() const { return m_bLoaded; }
    // Loads the service's layout when none is held yet or the service's
    // product kinds changed since; FALSE when the service has no layout.
    BOOL LoadAppProp();
    // Puts the service's home view group into the store as group 508 (and,
    // unless the group says otherwise, makes it the start group); FALSE when
    // the service has none.
    BOOL LoadHomeLayout();

private:
    CString m_strPaneTSID;
    int m_nPaneID = 0;
    BOOL m_bLoaded = FALSE;
};

class CTradePanes {
public:
    static constexpr int kFirstPaneId = 6600;

    // The panes of the window's top-level frame; made when `create` is set.
    static CTradePanes* Of(CWnd* pWnd, BOOL create = FALSE);
    // The frame the panes of a window belong to (a main frame, else the
    // window's top-level frame).
    static CWnd* HostFrameOf(CWnd* pWnd);

    // One pane per service of the deal manager; FALSE without one.
    BOOL Init();
    int GetCount() const { return static_cast<int>(m_panes.size()); }
    // The pane of an id (the current one for a negative id); null when none.
    CTradePaneContext* Find(int id) const;
    // The pane of a service (case ignored; the current one for an empty id).
    CTradePaneContext* FindByTSID(LPCSTR tsid) const;
    CString GetActiveTSID() const;
    int GetCurrentPaneID() const { return m_nCurrent; }

    // The user switches service: the pane's layout is loaded on first use,
    // the frame's trade page shows the layout's start group (InitDoc) and
    // dealing follows the service's connection state.
    BOOL ActivateTradePane(int id);
    // A service logged in (2) or out (0): the frame's trade page enables or
    // disables its views and saves or reloads their settings. Other states
    // change nothing. FALSE when no pane has that service.
    BOOL OnTradeConnState(LPCSTR tsid, int state, int flag);

    // OnTradeConnState for the panes of every frame: what the trade
    // connection calls when a service logs in or out. The report
    // configuration of the active service follows its login first, then the
    // handlers below run, then the broker's web query pages and the panes.
    static void NotifyTradeConnState(LPCSTR tsid, int state, int flag);

    // Who else follows the logins: the docking trade panes of a main frame
    // (CTradePaneManager, trade/orderentry) add a handler when they are made
    // and remove it, by the same owner, when they go. The handlers run in
    // the order they were added.
    using ConnStateHandler = std::function<void(LPCSTR tsid, int state, int flag)>;
    static void AddConnStateHandler(const void* owner, ConnStateHandler handler);
    static void RemoveConnStateHandler(const void* owner);

    // The trade page of the frame (registered by the page itself).
    void SetTradeView(ITradePage* pView);
    ITradePage* GetTradeView() const;

private:
    std::vector<std::unique_ptr<CTradePaneContext>> m_panes;
    int m_nCurrent = kFirstPaneId;
    HWND m_hTradeView = nullptr;
};

// The layout store of the trade pane of that service (empty: the current
// pane) of the window's frame; null without frame, pane or a loaded store.
CTradePaneContext* GetTradePaneContext(CWnd* pWnd, LPCSTR tsid);
// The service id of the current trade pane of the window's frame; empty
// when none.
CString GetMainFrameTradeTSID(CWnd* pWnd);

// Puts a service's home view group (a "GroupDoc" element, XML text) into a
// layout store as group 508; unless its "DefaultHome" is 0 the store's
// "InitDoc" becomes 508. FALSE for an empty or unreadable text.
BOOL ApplyHomeLayout(CXTPPropExchangeXMLNode* pStore, const CString& groupDocXml);
