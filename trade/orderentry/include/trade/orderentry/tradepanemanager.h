#pragma once
// The docking trade panes of a main frame: one pane per trading service of
// the deal manager (id 6600 + the service's index), each showing the trade
// library's order-entry bar for its service. The panes dock at the top or
// the bottom of the frame (never left or right), float, or hide; the current
// pane is the one the frame's trade page and trade views work with.
//
// The report pane (6703) shows the day's orders and fills of the current
// service (CTradeReportPane); it docks at any side, or is replaced by the
// floating report window (the frame's choice).
//
// Settings kept in the frame's registry configuration: "OrderBarProp"
// ("Visible" default 1, "Direction" 2 top or 3 bottom, default 3),
// "ReportBarProp" (the report pane: "Visible" default 1, "Direction" 0-3,
// default 3) and "ReportBarTradeModeProp" (kept as read); the report's own
// settings (layout, splitter) in the frame's "Setting" section.
//
// The bar of a pane hands its orders (0x537 with -1) to the pane's window,
// which passes them to OnTradeCommand; they leave through the deal manager.
//
// The quote windows reach the manager as their ITradeOrderEntry (the manager
// adds itself to that list when it is made), the trade panes' logins through
// the handler it adds to CTradePanes.
#include "kit/xtpdocking.h"
#include "panes/quotelist/tradeorderentry.h"
#include "qvtrade/order.h"
#include "trade/connection/menuhandlers.h"
#include "trade/connection/tradepanes.h"
#include "trade/reports/tradereportdlg.h"

#include <functional>
#include <map>
#include <memory>

class CTradeBar;
class CKBTradeBar;
class CRegConfig;
class CTradeReportPane;
class CTradeReportDlg;
class CTradeReportModeData;
class CTradePaneWnd;
class CWebTradeWnd;
class COrder;
class CXTPControls;
class CMenu;

inline constexpr UINT kTradePaneTitleString = 37009;
// Ids of the trade menu's items (the frame hands them to the pane manager).
inline constexpr UINT kTradeMenuFirstId = 6705;
inline constexpr UINT kTradeMenuLastId = 6798;
// The trade button of the menu bar (the frame answers with the trade menu).
inline constexpr UINT kCmdTradeMenuButton = 6799;
// A trade menu item's address: view y of view group x, packed (y << 16) | x.
inline constexpr DWORD PackTradeMenuAddress(int x, int y) {
    return (static_cast<DWORD>(y) << 16) | (static_cast<DWORD>(x) & 0xFFFF);
}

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
    // The report of a report pane (null before the content is made).
    CTradeReportPane* GetReportPane() const { return m_pReport.get(); }
    // The broker's web trade page of a kind-3 pane (null before it is made).
    CWebTradeWnd* GetWebTradeWnd() const { return m_pWebTrade.get(); }
    // The keyboard trade bar of a kind-4 pane (null before it is made).
    CKBTradeBar* GetKBTradeBar() const { return m_pKBBar.get(); }
    // How the last order routed to the keyboard bar came: 0 one contract,
    // 1 a two-leg order (futures and options apart).
    int GetFutureLegMode() const { return m_nFutureLegMode; }
    int GetOptionLegMode() const { return m_nOptionLegMode; }
    // Remembers the leg mode of an order's deal kind (1 and 6 futures, 2
    // and 3 options; others change nothing).
    void SetLegModeOfDeal(int deal);
    CWnd* GetContentWnd() const;

    // Makes the surface of the pane's kind in a window of `pParent` (once)
    // and attaches it; FALSE when it cannot be made (the pane keeps what it
    // had): the order-entry bar (kind 1), the report (kind 2), the broker's
    // web trade page (kind 3) or the keyboard trade bar (kind 4). A pane
    // that changed kind drops the surface of its old kind first.
    BOOL RebuildContent(CWnd* pParent, BOOL bKeepShown);
    // The trading service's display name; empty when unknown.
    CString DisplayName() const;
    // Takes the content out of the pane and destroys it.
    void DestroyContent();
    // Enables or disables order entry on the bar.
    void EnableDeal(BOOL bEnable, int flag);
    // Whether the pane floats, or floated when it was hidden.
    BOOL WasFloating() const { return IsFloating() || (IsClosed() && m_lastState == stateFloating); }

    // ---- the pane's web and report roads (tradepaneframes.cpp)
    // The broker's home page of the pane's service (the service object's
    // <ServicePage>) in a browser window; FALSE when the service names none.
    BOOL OpenServicePage();
    // Hands the report key "<prefix>:<TSID>:<text>" to the broker's own
    // report program when the service names one (CDealMgr::GetTradeExe),
    // else to the frame's report window, which shows the market of the key's
    // deal type; FALSE when neither can take it.
    BOOL OpenReportKey(LPCSTR prefix, LPCSTR text);
    // Starts the report program `name` of the program folder with `key` as
    // its one argument, in that folder. FALSE, nothing started, for a name
    // that is not a plain file name of an executable file there. `process`
    // (when given) receives a waitable handle of the started program.
    static BOOL StartReportProgram(LPCSTR name, LPCSTR key, HANDLE* process = nullptr);
    // OpenReportKey "F" with "<deal type>:<trade type>" of the bar's order,
    // or "<deal>" of the bar without one.
    BOOL OpenTradeBarReport();
    // The key the last OpenReportKey handed over (empty before any).
    const CString& GetLastReportKey() const { return m_strLastReportKey; }

    // ---- the trade menu (tradepanemenu.cpp)
    // Fills `controls` from the service's "TradeMenu2007" menu: an element
    // with items becomes a pop-up captioned "Text", any other a button
    // (caption and description "Text", tip "Tips", parameter "Param", tag
    // the packed "Url", id nextId on). A button whose address is 0 keeps its
    // handler record ("Footer", "Class") and its "Param" by footer. The maps
    // are cleared first at depth 0. The number of controls added at this
    // depth; 0 when the service has no such menu.
    int BuildTradeMenu2007(CXTPControls* controls, UINT& nextId, int depth, int& index);
    // The same from a menu text.
    int BuildTradeMenu2007FromXml(const CString& xml, CXTPControls* controls, UINT& nextId);
    // Fills a menu (classic "TradeMenu": its "Trade", "Query" and "Book"
    // sections as pop-ups; `flat`: each "Trade" group its own pop-up) from a
    // menu text, ids from nextId on; the number of items added.
    int BuildClassicMenuFromXml(const CString& xml, CMenu* target, UINT& nextId, BOOL flat);
    DWORD LookupMenuAddress(UINT id) const;
    CString LookupMenuParam(int footer) const;
    // The handler record of an item; null when it has none.
    const CTradeMenuItemRecord* LookupMenuRecord(UINT id) const;
    // The "Param" of an item of the menu 2007 (empty when it has none).
    CString LookupItemParam(UINT id) const;
    void ClearMenuMaps();

private:
    BOOL RebuildKeyboardBar(CWnd* pParent, BOOL bKeepShown);
    CString m_strTSID;
    int m_nKind = kKindTradeBar;
    std::unique_ptr<CTradePaneWnd> m_pWnd;
    std::unique_ptr<CTradeBar> m_pBar;
    std::unique_ptr<CTradeReportPane> m_pReport;
    std::unique_ptr<CWebTradeWnd> m_pWebTrade;
    std::unique_ptr<CKBTradeBar> m_pKBBar;
    int m_nFutureLegMode = 0;
    int m_nOptionLegMode = 0;
    // The trade menu: item id to packed address, item id to handler record,
    // footer to "Param", item id to "Param".
    std::map<UINT, DWORD> m_menuAddress;
    std::map<UINT, std::unique_ptr<CTradeMenuItemRecord>> m_menuHandlers;
    std::map<int, CString> m_menuParams;
    std::map<UINT, CString> m_itemParams;
    CString m_strLastReportKey;
};

// The caption command of the trade panes' containers: the service's home page.
inline constexpr UINT kCmdServicePage = 6620;

// The container of trade panes, docked or floating: its caption carries the
// service's home page (6620) and the hide button (9901; the close button
// never shows). A right click on the caption of a floating one offers every
// trade pane by its service's name and shows the chosen one.
class CTradePaneContainer : public CXTPDockingPaneTabbedContainer {
public:
    CTradePaneContainer();
    BOOL IsCaptionButtonVisible(CXTPDockingPaneCaptionButton* pButton) override;
    void OnCaptionButtonClick(CXTPDockingPaneCaptionButton* pButton) override;

protected:
    void OnRButtonUp(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()
};

class CTradePaneManager : public CXTPDockingPaneManager, public ITradeOrderEntry {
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
    // The trade settings' trade-bar pane type for the trade panes: 4 makes
    // the order-entry panes (kinds 1 and 4) keyboard trade bars, any other
    // value order-entry bars; a shown pane whose kind changed is rebuilt.
    // The number of panes that changed kind.
    int ApplyTradeBarPaneType(int paneType);
    // ApplyTradeBarPaneType on the panes of every frame.
    static void ApplyTradeBarPaneTypeAll(int paneType);
    // The pane kind of an order-entry pane for a pane type (4: keyboard bar).
    static int KindOfPaneType(int paneType);

    // The pane of an id (the current one for a negative id); null if none.
    CTradePane* FindTradePane(int id) const;
    // The pane of a service (case ignored; empty: the current pane).
    CTradePane* FindTradePaneByTSID(LPCSTR tsid) const;
    // Panes of a kind (all for 0).
    int CountPanes(int kind) const;
    CString GetActiveTSID() const;
    int GetCurrentPaneID() const { return m_nCurrentPane; }
    int GetOrderBarDirection() const { return m_nOrderBarDirection; }
    int GetReportBarDirection() const { return m_nReportBarDirection; }
    // The sides the panes dock at next (the order pane 2 or 3, the report
    // pane 0-3; others are ignored); the report lays itself out for its side.
    void SetOrderBarDirection(int direction);
    void SetReportBarDirection(int direction);
    // Whether the report pane stays shown while the status bar's switch is
    // hidden ("ReportBarTradeModeProp").
    BOOL GetReportShownFlag() const { return m_nReportBarTradeMode != 0; }
    void SetReportShownFlag(BOOL shown) { m_nReportBarTradeMode = shown ? 1 : 0; }
    // The report settings both report hosts share (owned).
    CTradeReportModeData* GetReportModeData() const { return m_pReportMode.get(); }
    // The report window that floats instead of the report pane; made on
    // first use when `create` is set, placed with the sizes of the last
    // session and shown when that session left it shown (else hidden).
    CTradeReportDlg* GetReportDialog(BOOL create);
    // Shows the report window with its content brought up to date, or (when
    // visible) keeps its settings and hides it.
    void ShowReportDialog(BOOL show);
    // Keeps the report window's sizes and whether it shows for the next
    // start (section "ReportDlgProp"); the frame calls it while closing,
    // before its owned windows go.
    void SaveReportPlacement();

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
    // Sends orders through the deal manager from the current pane's window
    // (the broker's answers come back there). An order that may not be sent
    // stops the whole list: nothing leaves, the customer is told and the
    // refusal is logged. The orders get their trade dates and, after the
    // send, the fields the send filled in (client reference, answers). Once
    // something left, the report window opens on the first order's market.
    // The deal manager's result (0: nothing sent).
    int SendOrders(COrderArray* orders);

    // Docks a pane at a side (-1: its side), showing it. Trade panes dock at
    // the top or the bottom, the report pane at any side; the report pane
    // docks beside the client area at the left or right or when the trade
    // pane is at the top, a trade pane when the report pane is at the bottom;
    // otherwise at the frame's edge. The side is remembered.
    void DockTradePane(CTradePane* pPane, int direction);
    // Docks the current trade pane or the report pane.
    void ShowPaneDocked(int direction, BOOL bReportPane);
    BOOL IsPaneShown(CXTPDockingPane* pPane) const;
    // Shows a hidden pane where it was: a pane that floated comes back in its
    // floating frame, brought onto the work area; any other is docked at its
    // side (DockTradePane). FALSE when the pane cannot be shown.
    BOOL ShowTradePane(CTradePane* pPane);
    // Moves a floating frame whose top lies on or below the bottom of its
    // work area (within 2 pixels) up so that its bottom is that bottom.
    static void KeepFrameOnWorkArea(CWnd* pFrame);
    // The caption pop-up of a docked order pane: the keyboard trade bar
    // (string 37086, checked when shown; choosing it switches every frame's
    // order panes between the keyboard bar and the order-entry bar) and the
    // open/close code futures and options orders from quotes take (37082:
    // none 37083, day trade 57774, automatic 57775; the one in force
    // checked). FALSE when nothing was chosen.
    BOOL ShowPaneCaptionMenu(int x, int y);
    // Stores the choice as the trade settings' trade-bar pane type (4 or
    // 0), saves them and applies it to the panes of every frame.
    BOOL SetKeyboardBarChosen(BOOL keyboard);
    // Stores the trade settings' open/close default (-1 none,
    // VT_OFFSET_DAYTRADE or VT_OFFSET_AUTO) and saves them; FALSE for
    // another code.
    BOOL SetOpenCloseDefault(int offset);
    static constexpr UINT kKeyboardBarMenuString = 37086;
    static constexpr UINT kOpenCloseMenuString = 37082;
    static constexpr UINT kOpenCloseNoneString = 37083;
    static constexpr UINT kOpenCloseDayTradeString = 57774;
    static constexpr UINT kOpenCloseAutoString = 57775;
    // A pop-up at the screen point listing the panes of kinds 1 and 3 by
    // their services' names (an optional status text first): the chosen
    // pane's id, 0 when none was chosen, -1 when the pop-up cannot be made.
    int ShowPaneChooser(int x, int y, LPCSTR statusText);
    // The report window of a report key ("<prefix>:<TSID>:<deal type>..."):
    // the docked report pane when shown, else the floating report window,
    // switched to the key's market; FALSE when neither can be had.
    BOOL OpenReportForKey(const CString& key);

    // ---- orders from quotes (tradepanerouting.cpp) ----
    // Commands that start an order: buy and sell of the context symbol, and
    // a ready order (7125 from quotes, 7126 from the symbol input).
    enum : UINT { kCmdBuy = 6621, kCmdSell = 6622, kCmdReadyOrder = 7125, kCmdReadyOrderInput = 7126 };
    // Quote fields whose cells start an order when clicked.
    static BOOL IsOrderField(int field);
    // The side command of a clicked field: kCmdBuy, kCmdSell or 0 (the side
    // the order entry shows).
    static UINT SideCommandOfField(int field);
    // The deal kind (VT_DEAL) of a quote symbol type and sub-type; 99 for a
    // symbol no order desk takes.
    static int DealTypeOfSymbol(int kind, int subKind);
    // Whether the current pane's service takes orders on the symbol's market
    // (the text after its last '.'): the Taiwan markets by the service's
    // product kinds, any other by the service's market list.
    BOOL IsMarketSupported(LPCSTR symbol) const;
    // Whether the current pane's service trades symbols of that type.
    BOOL IsSupportedTradeSymbolType(int kind, int subKind) const;
    // Keeps the clicked symbol (split into its legs when it is a two-month
    // futures id) and price as the context order; FALSE when the service
    // cannot trade it.
    BOOL SetContextOrder(int kind, int subKind, LPCSTR symbol, double price);
    // Whether a cell of that symbol and field can start an order; sets the
    // order cursor when it can.
    BOOL TestOrderCursor(int kind, int subKind, LPCSTR symbol, int field);
    // Fields 226-228 mark the next order as the special trade type 1.
    void SetPendingTradeType(int field);
    // The context order into `order` for a command (side, symbols, price,
    // trade type, open/close code, condition, quantity); FALSE when the
    // symbol has no deal kind. The price is the context's; without one, a
    // buy or sell from a quote (`fromQuote`) takes the quote's price on the
    // side the customer's price-side rule names (COrderUtil::GetTradeSetBS),
    // or none when the quote has no such price or the symbol is a spread.
    // Futures and options take the trade settings' default open/close code.
    BOOL BuildContextOrder(UINT commandId, COrder& order, int routeSetting, BOOL fromQuote);
    // The quantity the order entry already shows for the same symbols and
    // side (route 0), else none.
    BOOL FillDefaultQuantity(UINT commandId, COrder& order, int routeSetting);
    // Builds the order of a command (or copies the ready order of 7125 and
    // 7126) and hands it to where the trade settings route orders (-1: their
    // choice): 0 the current trade pane, shown first; 1 and 2 the main frame
    // (0x537 with -22 and a copy it owns). Nothing is sent. FALSE when no
    // surface took it.
    BOOL RouteOrderToTradePane(UINT commandId, const COrder* pOrder, int routeSetting, BOOL fromQuote) override;
    // A quote window's context menu: when the symbol can be the context
    // order, a separator, the buy and sell items and a separator are
    // appended; FALSE (menu unchanged) otherwise.
    BOOL AppendOrderItems(int kind, int subKind, LPCSTR symbol, CMenu* pMenu) override;
    // Whether the context order is the one a context menu's buy and sell
    // items were just appended for; cleared by the call. The menu bar's buy
    // and sell take the active page's symbol instead.
    BOOL TakeMenuContext();
    // A context menu closed: the context its buy and sell items were
    // appended for no longer stands for an order (every frame's manager).
    static void DropMenuContexts();
    void DropMenuContext() override { m_bMenuContext = FALSE; }
    // The current pane's order-entry bar (null before its content is made).
    CTradeBar* GetOrderEntryBar() override;
    // Docks the current trade pane at its side (ShowPaneDocked(-1, FALSE)).
    void ShowOrderEntry() override { ShowPaneDocked(-1, FALSE); }
    CWnd* GetOrderEntryFrame() const override { return m_pFrame; }
    const CString& GetContextSymbol() const { return m_strContextID; }
    const CString& GetContextSymbol2() const { return m_strContextID2; }
    double GetContextPrice() const { return m_dContextPrice; }
    int GetPendingTradeType() const { return m_nPendingTradeType; }

    // ---- the trade menu (tradepanemenu.cpp)
    // The current pane's classic menu: the "Trade", "Query" and "Book"
    // pop-ups appended to `target`; the flat form makes each "Trade" group a
    // pop-up and ends with the trade pane's toggle (5069). The number of
    // items added.
    int BuildTradeMenu(CMenu* target);
    int BuildTradeMenuFlat(CMenu* menu);
    // The current pane's menu 2007 into a control list; the number added.
    int BuildTradeMenu2007(CXTPControls* controls);
    DWORD LookupMenuAddress(UINT id) const;
    CString LookupMenuParam(int footer) const;
    CString LookupItemParam(UINT id) const;
    // An item whose parameter is "CMD" posts its footer number as a command
    // to the frame; FALSE for other items.
    BOOL PostMenuCommand(UINT id, LPCSTR param);
    // Runs the handler class of an item (the service's configuration may
    // name another for its footer) on its page; FALSE when the item has no
    // handler or the class is not a CMenuCustomHandler.
    BOOL RunMenuHandler(UINT id, LPCSTR param);
    // Called when the current pane's menu may have changed (a pane made or
    // activated, its service logged in or out): the frame rebuilds the
    // menu bar's trade menu.
    void SetMenuChangedHandler(std::function<void()> handler) { m_onMenuChanged = std::move(handler); }

    CXTPDockingPaneBase* OnCreatePane(XTPDockingPaneType type, CXTPDockingPaneLayout* pLayout) override;
    // Trade panes dock at the top or the bottom only.
    BOOL CanDockAt(CXTPDockingPane* pPane, XTPDockingPaneDirection direction) override;
    // A dragged floating trade pane moves only while its frame still meets
    // the work area.
    BOOL CanMoveFloatingFrame(CXTPDockingPaneMiniWnd* pMini, const CRect& rcTarget) override;

private:
    // Makes the hidden report pane once.
    void MakeReportPane();
    // The report pane and a shown report window take the current service's
    // accounts (none unless `state`, the service's connection state, is 2;
    // -1: the deal manager's).
    void ReloadReportAccounts(int state = -1);
    CFrameWnd* m_pFrame = nullptr;
    CRegConfig* m_pRegistry = nullptr;
    int m_nOrderBarDirection = 3;
    int m_nOrderBarVisible = 1;
    int m_nReportBarDirection = 3;
    int m_nReportBarVisible = 1;
    int m_nReportBarTradeMode = 0;
    int m_nCurrentPane = 6600;
    std::unique_ptr<CTradeReportModeData> m_pReportMode;
    std::unique_ptr<CTradeReportDlg> m_pReportDlg;
    // The context order of the last clicked quote.
    CString m_strContextID;
    CString m_strContextID2;
    int m_nContextKind = 0;
    int m_nContextSubKind = 0;
    double m_dContextPrice = 0.0;
    int m_nPendingTradeType = 999;
    BOOL m_bMenuContext = FALSE;
    std::function<void()> m_onMenuChanged;
    void NotifyMenuChanged() {
        if (m_onMenuChanged)
            m_onMenuChanged();
    }
};

