#pragma once
// The docking trade panes of a main frame: one pane per trading service of
// the deal manager (id 6600 + the service's index), each showing the trade
// library's order-entry bar for its service. The panes dock at the top or
// the bottom of the frame (never left or right), float, or hide; the current
// pane is the one the frame's trade page and trade views work with.
//
// Settings kept in the frame's registry configuration: "OrderBarProp"
// ("Visible" default 1, "Direction" 2 top or 3 bottom, default 3),
// "ReportBarProp" and "ReportBarTradeModeProp" (kept as read; the report
// pane is not made).
//
// The bar of a pane hands its orders (0x537 with -1) to the pane's window,
// which passes them to OnTradeCommand; they leave through the deal manager.
#include "kit/xtpdocking.h"

#include <memory>

class CTradeBar;
class CRegConfig;
class CTradePaneWnd;
class COrder;

inline constexpr int kTradeReportPaneId = 6703;
inline constexpr UINT kTradePaneTitleString = 37009;

class CTradePane : public CXTPDockingPane {
    DECLARE_DYNCREATE(CTradePane)
public:
    enum : int { kKindTradeBar = 1, kKindReport = 2, kKindWebTrade = 3, kKindKeyboardBar = 4 };

    CTradePane();
    ~CTradePane() override;

    const CString& GetTSID() const { return m_strTSID; }
    void SetTSID(LPCSTR tsid) { m_strTSID = tsid ? tsid : ""; }
    int GetKind() const { return m_nKind; }
    void SetKind(int kind) { m_nKind = kind; }
    // The order-entry bar (null before the content is made).
    CTradeBar* GetTradeBar() const { return m_pBar.get(); }
    CWnd* GetContentWnd() const;

    // Makes the surface of the pane's kind in a window of `pParent` (once)
    // and attaches it; FALSE when it cannot be made (the pane keeps what it
    // had). Only the order-entry bar (kind 1) exists.
    BOOL RebuildContent(CWnd* pParent, BOOL bKeepShown);
    // The trading service's display name; empty when unknown.
    CString DisplayName() const;
    // Takes the content out of the pane and destroys it.
    void DestroyContent();
    // Enables or disables order entry on the bar.
    void EnableDeal(BOOL bEnable, int flag);

private:
    CString m_strTSID;
    int m_nKind = kKindTradeBar;
    std::unique_ptr<CTradePaneWnd> m_pWnd;
    std::unique_ptr<CTradeBar> m_pBar;
};

class CTradePaneManager : public CXTPDockingPaneManager {
public:
    CTradePaneManager();
    ~CTradePaneManager() override;

    // Reads the settings, installs the panes on the frame and makes one
    // hidden pane per trading service; the current pane is docked when
    // "OrderBarProp" says visible. FALSE without a deal manager (no panes).
    BOOL Init(CFrameWnd* pFrame, CRegConfig* pRegistry);
    // Writes the settings and destroys the panes.
    void Term();
    // Makes the panes of services the deal manager lists and no pane has
    // yet (the current one docked when the settings show it); the number made.
    int SyncPanes();

    // The pane of an id (the current one for a negative id); null if none.
    CTradePane* FindTradePane(int id) const;
    // The pane of a service (case ignored; empty: the current pane).
    CTradePane* FindTradePaneByTSID(LPCSTR tsid) const;
    // Panes of a kind (all for 0).
    int CountPanes(int kind) const;
    CString GetActiveTSID() const;
    int GetCurrentPaneID() const { return m_nCurrentPane; }
    int GetOrderBarDirection() const { return m_nOrderBarDirection; }

    // The user switches service: the pane becomes current, its layout and
    // the service's home layout are loaded, the frame's trade page shows the
    // layout's start group, dealing follows the service's connection and
    // the deal manager's active service changes.
    BOOL ActivateTradePane(int id);
    // A service logged in (2: its bar deals) or out (0: it does not); state
    // 1 changes nothing. FALSE when no pane has that service.
    BOOL OnTradeConnState(LPCSTR tsid, int state, int flag);
    // OnTradeConnState on the panes of every frame.
    static void NotifyTradeConnState(LPCSTR tsid, int state, int flag);
    // Trade commands (0x537): -1 one order (sent), -13 orders (sent), -8
    // hide the pane (lParam its id, 0 the first), -5 deal with the current
    // pane's connection; others return 1 untouched.
    LRESULT OnTradeCommand(WPARAM code, LPARAM data);

    // Docks a pane at a side (-1: its side), showing it.
    void DockTradePane(CTradePane* pPane, int direction);
    // Docks the current trade pane (the report pane is not made).
    void ShowPaneDocked(int direction, BOOL bReportPane);
    BOOL IsPaneShown(CXTPDockingPane* pPane) const;

    CXTPDockingPaneBase* OnCreatePane(XTPDockingPaneType type, CXTPDockingPaneLayout* pLayout) override;
    // Trade panes dock at the top or the bottom only.
    BOOL CanDockAt(CXTPDockingPane* pPane, XTPDockingPaneDirection direction) override;

private:
    CFrameWnd* m_pFrame = nullptr;
    CRegConfig* m_pRegistry = nullptr;
    int m_nOrderBarDirection = 3;
    int m_nOrderBarVisible = 1;
    int m_nReportBarDirection = 3;
    int m_nReportBarVisible = 1;
    int m_nReportBarTradeMode = 0;
    int m_nCurrentPane = 6600;
};

// Puts a service's home view group (a "GroupDoc" element, XML text) into a
// layout store as group 508; unless its "DefaultHome" is 0 the store's
// "InitDoc" becomes 508. FALSE for an empty or unreadable text.
class CXTPPropExchangeXMLNode;
BOOL ApplyHomeLayout(CXTPPropExchangeXMLNode* pStore, const CString& groupDocXml);
