#pragma once
// The frame of the quick query dialogs (holdings, open interest, futures
// privileges): a resizable child dialog with an account combo (670) and a
// query button (743) in a tool row above its result view (the report grid
// 6947, or the privilege dialog's HTML view), one asynchronous request of
// the trading service at a time, and the messages it shares with the trade
// library's stock manager.
//
// The request cycle: idle (the query button enabled) and in flight (button
// disabled, the current request pending) from the start of a query until
// its answer (0x539), a failed start or its cancel (a cancelled request
// never answers). A query the user starts with the
// query button is announced after a good answer: 0x563 (the dialog's window,
// its market code) is posted to the stock manager's window, which relays it
// to every registered report window; any other query ("automatic": 0x605,
// 0x496, 0x563 of another window, an account change, the service check) is
// not. Automatic queries need a visible window, the query button and a
// selected account.
//
// Messages: 0x46E session notices (kind 18 status 0 or 2, a trade login
// record) run the service check; 0x605 and 0x496 query; 0x563 re-queries
// for a sender other than the dialog and the dialog's market, while the
// dialog is shown and the main frame's active child is a page (3 or less).
// Enter and Escape never close the dialog; its keys go to the parent first
// (F5 asks the parent to refresh it, Alt+F10 asks it to zoom).
#include "kit/xtbutton.h"
#include "kit/xtresize.h"
#include "qvreport/datrecitem.h"
#include "qvreport/datreportctrl.h"
#include "qvreport/stocktraderec.h"
#include "qvtradeproxy/tradeproxy.h"
#include "trade/reports/ctrllayout.h"
#include "trade/reports/linknumberitem.h"
#include "win32/ctrl.h"
#include "win32/menu.h"

#include <memory>
#include <vector>

class COrder;

// A menu button (741): its popup menu and a drop mark at its right end.
class CQueryTypeMenuButton : public CXTButton {
    DECLARE_DYNAMIC(CQueryTypeMenuButton)
public:
    CMenu& GetMenu() { return m_menu; }
    // Tracks the menu at the button's lower-left corner; the chosen command
    // (0 when dismissed). `owner` receives no command.
    UINT TrackMenu(CWnd* owner);
    // Answers the next TrackMenu at once with `command` (tests).
    static void SetNextChoice(UINT command);

    void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;

private:
    CMenu m_menu;
};

// A number cell whose whole text is one link, underlined in the grid's link
// colour (which the row sets to the cell's text colour); an invalid value
// shows blank.
class CHyperlinkNumberItem : public CReportRecordItemLinkNumber {
    DECLARE_DYNAMIC(CHyperlinkNumberItem)
public:
    explicit CHyperlinkNumberItem(double value);
};

// A grid row that owns its copy of an order record.
class COwnedOrderRec : public CStockTradeRec {
    DECLARE_DYNAMIC(COwnedOrderRec)
public:
    explicit COwnedOrderRec(const COrder& order);
    ~COwnedOrderRec() override;
    // Link cells take the row's text colour as their link colour.
    void GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs, XTP_REPORTRECORDITEM_METRICS* pMetrics) override;

protected:
    std::unique_ptr<COrder> m_order;
};

class CQuickQueryFrame : public CXTResizeDialog {
    DECLARE_DYNAMIC(CQuickQueryFrame)
public:
    enum : UINT {
        IDC_QUERY_ACCOUNT = 670,
        IDC_QUERY_CURRENCY = 678,
        IDC_QUERY_VIEW = 741,
        IDC_QUERY_BUTTON = 743,
        IDC_QUERY_COLUMNS = 745,
        IDC_QUERY_HTML = 6934,
        IDC_QUERY_GRID = 6947,
    };
    static constexpr UINT kMsgAnswer = 0x539;
    static constexpr UINT kMsgColours = 0x604;
    static constexpr UINT kMsgRefresh = 0x605;
    static constexpr UINT kMsgSession = 0x46E;
    static constexpr UINT kMsgRequery = 0x563;
    static constexpr UINT kMsgQuote = 0x464;
    static constexpr UINT kMsgTradeNotify = 0x496;
    // The market codes of 0x563.
    enum : int { kMarketStock = 1, kMarketFutOpt = 2, kMarketOverseas = 3 };

    CQuickQueryFrame(UINT templateId, CWnd* parent);
    ~CQuickQueryFrame() override;

    // Creates the window as a child of `parent`; `usePaneColours`: the grid
    // takes the colour scheme of its window.
    BOOL Create(CWnd* parent, BOOL usePaneColours = TRUE);
    // Reads the service's state again: connected (2 or 3), the accounts are
    // listed again (and the dialog queries when it does so after a check);
    // otherwise every request is dropped and the dialog emptied.
    virtual void CheckService();
    // Lists only `account`, selects it and queries (the quick-trade host).
    virtual void SetAccount(const VTP_ACCOUNT_INFO& account);

    CDatReportCtrl* GetGrid() const { return m_grid.get(); }
    CComboBox& GetAccountBox() { return m_comboAccount; }
    CButton& GetQueryButton() { return m_btnQuery; }
    const std::vector<VTP_ACCOUNT_INFO>& GetAccounts() const { return m_accounts; }
    const VTP_ACCOUNT_INFO* GetSelectedAccount() const { return m_selected; }
    ITSRequest* GetCurrentRequest() const { return m_request; }
    BOOL IsQueryRunning() const;
    int GetAutoFlag() const { return m_nAuto; }
    const CCtrlLayout& GetLayout() const { return m_layout; }

    // The user's query (the query button).
    void OnQueryButton();
    // A query the user did not start; FALSE when it may not run.
    BOOL AutoQuery();

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnOK() override {}
    void OnCancel() override {}

    // Account text of the combo ("id name").
    static CString GetAccountDisplayText(const VTP_ACCOUNT_INFO& account);

protected:
    // ---- what each dialog gives the frame
    // The service the dialog lists and queries (the deal manager's active one
    // unless the dialog says otherwise).
    virtual CString ServiceId();
    virtual bool KeepsAccountKind(int kind) const = 0;
    // The controls after the account combo and query button, and the grid's
    // header and columns; FALSE fails the dialog.
    virtual BOOL InitOwnControls() { return TRUE; }
    virtual BOOL InitGrid() { return TRUE; }
    // The ids of the tool row, in order.
    virtual std::vector<UINT> TopRowIds() const = 0;
    // After the accounts were listed (and before the selection is taken).
    virtual void OnAccountsFilled() {}
    // The query model's start; FALSE when nothing was started.
    virtual BOOL StartQuery() = 0;
    // The answer of the current request (the rows were emptied).
    virtual void ProcessAnswer() = 0;
    // The market code the dialog announces and follows with 0x563.
    virtual int MarketCode() const = 0;
    // Whether the service check queries (after listing the accounts).
    virtual bool QueriesOnServiceCheck() const;
    // The selection was taken (m_selected is the chosen account or null).
    virtual void OnSelectionTaken() {}
    // The user chose another account in the combo (CBN_SELCHANGE 670).
    virtual void OnAccountSelChange() { TakeSelection(); }
    // The result view below the tool row (the grid unless overridden).
    virtual CWnd* ResultView();
    virtual void EmptyResult() {}
    virtual LRESULT OnLinkClick(const XTP_NM_REPORTRECORDITEM* item) { (void)item; return 0; }
    virtual LRESULT OnQuoteNotify(WPARAM, LPARAM) { return 0; }
    virtual BOOL OnOwnCommand(UINT id) { (void)id; return FALSE; }
    // Whether 0x496, 0x563 and 0x464 are followed (the privilege dialog does not).
    virtual bool FollowsTradeMessages() const { return true; }
    // The focus goes to the account combo after the query button's message.
    virtual bool FocusAccountAfterMessage() const { return true; }
    // Whether the colour scheme's message (0x604) recolours the grid.
    virtual bool FollowsColourScheme() const { return true; }
    // The window's grid is going away: the query model lets go of it.
    virtual void OnGridDestroying() {}

    // ---- the frame's steps, for the dialogs
    BOOL FillAccounts();
    void TakeSelection();
    void RunQuery();
    void OnAnswer();
    void CancelRunning(bool release);
    void EmptyRows();
    void Arrange(int cx, int cy);
    void BuildLayout(const std::vector<UINT>& ids);
    // Hands a new request to the dialog (the previous one is released).
    void SetCurrentRequest(ITSRequest* request);
    // Posts 0x563 (window, market code) to the stock manager's window.
    void AnnounceRequery(int marketCode);
    // Starts `request` for the selected account of `object`, answering to
    // this window; on success it becomes the current request.
    BOOL StartRequest(ITSObject* object, ITSRequest* request);
    // The trade date (yyyymmdd) of a date type of the service: the local
    // calendar date of the login service's date, of the current time when
    // the service has none.
    static int TradeDate(const CString& tsid, int dateType);
    // The quote pool name of the program.
    static const char* QuotePoolName();
    void ApplyColours();
    BOOL RouteToTradePane(const COrder& order);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    LRESULT OnSessionNotice(WPARAM wParam, LPARAM lParam);
    void OnRequery(HWND sender, int marketCode);

    UINT m_nTemplate;
    std::unique_ptr<CDatReportCtrl> m_grid;
    CComboBox m_comboAccount;
    CXTButton m_btnQuery;
    std::vector<VTP_ACCOUNT_INFO> m_accounts;
    const VTP_ACCOUNT_INFO* m_selected = nullptr;
    ITSRequest* m_request = nullptr;
    CCtrlLayout m_layout;
    BOOL m_bUsePaneColours = TRUE;
    int m_nAuto = 1;
};
