#pragma once
// The order-entry bar of the trade library (CTradeBar): one child dialog in
// which an order of the bar's market kind is entered from the keyboard
// (account, side, symbol, quantity, price, price type and the market's own
// choices), checked, and handed to the parent window:
//
//   SendMessage(parent, WM_VT_TRADE_CONTEXT (0x537), -1, const COrder*)
//
// The parent sends it (CDealMgr::SendOrder) and returns the send's result;
// the bar shows whether the order left and, while it waits, listens to the
// trade notifications the stock manager relays (CStockMgr2): once the
// broker's report of that order comes, the status line shows the order's
// state instead, and each later notice of the account (a fill at the
// exchange) shows it again until nothing of the order is left working.
// Once an order has left, the entry empties the price, the quantity and the
// symbol as the customer's after-order options of that market say (the
// order settings' market words); an order that did not leave keeps them.
// Tab moves between the fields and the arrow keys switch the side. Enter
// goes on as a trader fills an order: in the symbol field it
// checks the symbol (a wrong one is worded and the field keeps the focus)
// and moves to the quantity, in the quantity to the price (a market order
// is sent from there), in the other choices to the next field; Enter in the
// price field or on the send button sends. Esc empties the entry.
//
// Under the fields a quote line names the symbol entered and shows its last
// trade, bid and ask from the stock manager's quote pool (coloured against
// the reference), kept current by the quote notifications it relays; it is
// emptied while the symbol is being typed, so a name never stands beside a
// code it does not belong to.
#include "qvtrade/order.h"
#include "win32/dlg.h"

inline constexpr UINT WM_VT_TRADE_CONTEXT = 0x537;

// Control ids of the bar's fields.
enum : int {
    IDC_VTBAR_ACCOUNT = 2201,
    IDC_VTBAR_BUY = 2202,
    IDC_VTBAR_SELL = 2203,
    IDC_VTBAR_SYMBOL = 2204,
    IDC_VTBAR_KIND = 2205,      // stock: trade type; futures and options: open/close
    IDC_VTBAR_QTY = 2206,
    IDC_VTBAR_UNIT = 2207,
    IDC_VTBAR_PRICE = 2208,
    IDC_VTBAR_PRICETYPE = 2209,
    IDC_VTBAR_COND = 2210,      // futures and options: ROD, IOC, FOK
    IDC_VTBAR_STATUS = 2211,
    IDC_VTBAR_ACCOUNT_LABEL = 2212,
    IDC_VTBAR_SYMBOL_LABEL = 2213,
    IDC_VTBAR_QTY_LABEL = 2214,
    IDC_VTBAR_PRICE_LABEL = 2215,
    IDC_VTBAR_GTC = 2216,       // overseas: the good-till setting (CDealMgr::GTCSettingDlg)
    IDC_VTBAR_QUOTE = 2217,     // the symbol's name and quote
};

// What a trade view asks of the bar's active order entry.
class CTradeBarCtxInterface {
public:
    // Puts an order's fields into the entry (`show` non-zero: show them now).
    // `options`: the price options of CTradeUtility::GetPriceRuleOpt (0:
    // the price as given).
    virtual BOOL LoadOrder(const COrder* order, int show, int options) = 0;
    virtual void SetDlgViewData(DWORD value) = 0;
    virtual void SetDlgCreditType(int type, int reserved) = 0;

protected:
    ~CTradeBarCtxInterface() = default;
};

// The deal side of the active order entry: enabling and order loading.
class CDealHelper {
public:
    // Enables order entry for a trading service (disabled: nothing can be sent).
    virtual void EnableDeal(const char* tsid, BOOL enable, int reserved) = 0;
    virtual BOOL PutOrder(int show, const COrder* order) = 0;

protected:
    ~CDealHelper() = default;
};

class CTradeBarLayout;
class CDealMgr;
class CXTPPropExchange;

class CTradeBar : public CDialog, public CTradeBarCtxInterface, public CDealHelper {
public:
    CTradeBar();
    ~CTradeBar() override;

    // The market kind (VT_DEAL) before creation.
    void SetTrade(int deal) { m_deal = deal; }
    int GetTrade() const { return m_deal; }
    // Which market kinds the bar may switch to: bits 1 stock, 2 futures and
    // options, 16 overseas (the kind list then chooses the market, HK or US,
    // and quantities are shares).
    void SetSupportTrade(int bits) { m_support = bits; }
    int GetSupportTrade() const { return m_support; }
    void EnableQuote(BOOL on) { m_quote = on; }
    void EnableIndicator(BOOL on) { m_indicator = on; }
    // The host's mode of showing the bar, as the host set the bar up (a
    // trade page or window 3, the order basket 5; the trade page gives 4
    // while it shows group kind 12).
    void SetHostMode(int mode) { m_hostMode = mode; }
    int GetHostMode() const { return m_hostMode; }
    // Creates the bar as a child of `parent` at its top left corner.
    BOOL TradeBarCreate(CWnd* parent, UINT id = 0);
    // Switches the market kind; FALSE for one the bar does not support.
    BOOL ChangeTrade(int deal, int reserved = 0);
    // The size the bar needs (pixels).
    void GetMinMaxSize(SIZE* minSize, SIZE* maxSize) const;

    CTradeBarCtxInterface* GetActiveTradeDlgInterface() { return m_hWnd ? this : nullptr; }
    CDealHelper* GetActiveTradeDlgDealHelper() { return m_hWnd ? this : nullptr; }

    // The order the fields describe (not checked).
    COrder GetOrder() const;

    // Takes the market set-up of a trading service from the deal manager:
    // the service whose accounts the bar offers and, once it is logged in,
    // the market kinds its accounts trade (the bar supports no others; a
    // later SetSupportTrade sets them as given). A bar showing a market the
    // service has no account for switches to one it has. FALSE without a
    // manager or for a service it does not know.
    BOOL SetupMarketInfo(CDealMgr* mgr, const char* tsid);
    // The bar's own settings in its section of the trade layout: the market
    // kind shown, the account last chosen in each market, the price type
    // and the futures condition. Loading applies them to a bar that exists
    // (an account the service no longer has is ignored).
    void DoPropExchange(CXTPPropExchange* px);

    // The bar's layout handler (owned; the previous one is deleted) and the
    // trading service whose accounts the bar offers. The handler places the
    // fields on every size change; null keeps the template's places.
    void SetLayoutHandler(CTradeBarLayout* handler, const char* tsid);
    CTradeBarLayout* GetLayoutHandler() const { return m_pLayout; }
    // Where valid orders go (message 0x537); the parent when none is set.
    void SetNotifyWnd(HWND hWnd) { m_hNotify = hWnd; }
    // The bar's requests to its main frame, sent like the orders (the
    // codes of qvtrade/tradecontext.h; the receiver owns what they carry):
    // a symbol the customer entered and Enter checked goes to the page
    // (VT_CTX_PAGE_SYMBOL), and the bar's context menu asks for the quota
    // details of the order entered (VT_CTX_QUOTA_DETAIL), for the trade
    // page at the order view (value 0) or the track view (1) of the bar's
    // market (VT_CTX_TRADE_GROUP; value 2 instead while the bar's service
    // is not connected) and, on futures and options, for their password
    // login (VT_CTX_FUTOPT_LOGIN). Off until a host that passes them on to
    // a main frame turns them on.
    void EnableFrameRequests(BOOL on) { m_frameRequests = on ? TRUE : FALSE; }
    BOOL FrameRequestsEnabled() const { return m_frameRequests; }
    // The context menu's 加入下單匣: the order entered goes to the order
    // basket (VT_CTX_BASKET_ORDER, the order on the bar's stack; the host
    // passes it on to a basket, which checks it and adds a copy to its
    // selected tab) instead of to the market; a host that has no basket to
    // give it to answers 0, and the entry says the order was not added. Off
    // until a host that passes it on to a basket turns it on.
    void EnableBasketRequests(BOOL on) { m_basketRequests = on ? TRUE : FALSE; }
    BOOL BasketRequestsEnabled() const { return m_basketRequests; }
    // Sends one of those requests; FALSE when it is off, has nothing to
    // carry (no symbol, no account) or nobody to go to.
    BOOL SendFrameRequest(int code, int value = 0);
    // The side the entry shows: 'B', 'S' or 'N' (none chosen).
    char GetUiBS() const;

    // CTradeBarCtxInterface
    BOOL LoadOrder(const COrder* order, int show, int options) override;
    void SetDlgViewData(DWORD value) override { m_viewData = value; }
    void SetDlgCreditType(int type, int) override { m_creditType = type; }
    // CDealHelper
    void EnableDeal(const char* tsid, BOOL enable, int reserved) override;
    BOOL PutOrder(int show, const COrder* order) override { return LoadOrder(order, show, 0); }

    // Tab, the arrows, Enter and Esc inside the bar work as in a dialog of
    // its own, also where the bar sits in another dialog or view.
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

private:
    void FillChoices();
    void FillAccounts();
    void ShowStatus(const CString& text, bool error);
    // After an order of that market kind has left: empties the price, the
    // quantity and the symbol as the customer's after-order options say.
    void ClearAfterOrder(int deal);
    // A trade notification (VTP_TRADE_NOTIFY): the report of the order the
    // bar waits for puts that order's state into the status line.
    void OnTradeNotify(const void* record);
    // Enter in field `id`: FALSE leaves the key to the dialog (which sends).
    BOOL OnEnterInField(int id);
    // The quote line for the symbol field's text: the symbol is pooled
    // (the previous one let go) and its name and quote shown; an empty or
    // unknown symbol empties the line.
    void ShowSymbolQuote();
    void RefreshQuoteLine();
    void ReleaseQuote();
    // Runs the good-till setting on the order the fields describe.
    void EditGoodTill();
    // The context menu of the frame requests at a screen point.
    void ShowRequestMenu(CPoint at);
    // The good-till setting as the status line words it ("" for the day).
    CString GoodTillText() const;

    int m_deal = VT_DEAL_STOCK;
    int m_support = 1 | 2;
    BOOL m_quote = TRUE;
    BOOL m_indicator = TRUE;
    int m_hostMode = 0;
    BOOL m_enabled = TRUE;
    DWORD m_viewData = 0xFFFFFFFF;
    int m_creditType = 0;
    CString m_tsid;
    bool m_statusError = false;
    // Overseas: the good-till setting the next orders carry (rule 1: till
    // the date m_gtcDate), kept until the customer changes it.
    int m_gtcRule = 0;
    long m_gtcDate = 0;
    CTradeBarLayout* m_pLayout = nullptr;
    HWND m_hNotify = nullptr;
    BOOL m_frameRequests = FALSE;
    BOOL m_basketRequests = FALSE;
    // The order sent last while its report is awaited: service, account,
    // account kind (1 stock, 2 futures and options) and the client reference
    // the bar gave it; no reference when nothing is awaited.
    CString m_waitTsid, m_waitAccount, m_waitCid;
    int m_waitKind = 0;
    // Once its report came: the order the bar follows until nothing of it
    // is left working, its state shown as the account's later notices come.
    CString m_followOrderNo, m_followOid;
    CString m_savedAccount[3];   // stock, futures and options, overseas
    // Two-leg orders: whether the first leg takes the second leg's side
    // (a straddle) rather than the other one (a calendar spread).
    bool m_legsSameSide = false;
    // The quote id held in the stock manager's pool for the quote line, and
    // the line's colour (0 none, 1 rising, -1 falling).
    CString m_quoteId, m_quoteCode;
    int m_quoteTrend = 0;
};

// The keyboard trade bar: the order-entry bar in one narrow column for a
// pane of its own, worked from the keyboard alone: F1 buys, F2 sells, Up
// and Down in the price field step the price by the market's tick, Enter
// sends, Esc empties. Single-leg stock, futures and options orders.
class CKBTradeBar : public CTradeBar {
public:
    CKBTradeBar();
    ~CKBTradeBar() override;

    // After creation: the column layout (unless a handler was given) and the
    // first market kind the bar supports.
    BOOL Init();
    // Market kinds the bar enters: stock and emerging stock (support bit 1),
    // futures and options (bit 2); not two-leg orders.
    BOOL IsSupportedTradeDealType(int deal) const;
    // Puts an order into the fields (as LoadOrder, with the price options
    // of CTradeUtility::GetPriceRuleOpt).
    BOOL Order2Ui(const COrder* order, int show, int options);
    BOOL PreTranslateMessage(MSG* msg) override;

private:
    // Moves the price in the price field by `steps` ticks of the market.
    void StepPrice(int steps);
};
