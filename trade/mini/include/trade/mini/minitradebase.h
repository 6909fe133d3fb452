#pragma once
// The mini order dialogs of the mini trade, one per deal kind (VT_DEAL), and
// what the mini trade shares about deal kinds.
//
// A mini order dialog is a borderless child dialog holding the trade
// library's order-entry bar (CTradeBar) fixed to its deal kind. The bar hands
// a checked order to the dialog as the trade-context message (0x537, -1); the
// dialog passes it to its host (the mini-trade host or the embedded report
// dialog) and returns the host's answer, which the bar shows. An order the
// host hands to the dialog (OrderToDlg) fills the bar's fields.
//
// CTradeCtxBase is the trade-context side of the host: which markets the
// active trading service trades and where a routed order goes.
#include "qvtrade/order.h"
#include "qvtrade/tradebar.h"
#include "win32/dlg.h"

#include <array>

inline constexpr UINT WM_MT_TRADE_CONTEXT = 0x537;

namespace minitrade {

inline constexpr int kDealKinds = 7;
// The support bit of a deal kind in the trade support masks (0 for a value
// outside 0-6).
int DealSupportBit(int deal);
// The bit of a deal kind in the account mask (CDealMgr::GetAccountSupportTrade):
// 1 stocks and emerging stocks, 2 futures and options of every kind, 16
// overseas; 0 for a value outside 0-6.
int DealAccountBit(int deal);
// The tab caption string of a deal kind (0 for a value outside 0-6).
UINT DealCaptionId(int deal);
// The order of the mini dialogs when the trading service names none.
const std::array<int, kDealKinds>& DefaultDealOrder();
// The deal kind of a symbol kind and sub-kind (::SymbolKindToTradeType of
// trade/views/tradekinds.h).
int SymbolKindToTradeType(int kind, int subKind);
// The price options of an order routed to a mini dialog
// (CTradeUtility::GetPriceRuleOpt with the active trading service's
// connection state): a price with more decimals than its market's goes onto
// the tick, an order without a limit price leaves the price empty, and an
// order while the service is not connected says so.
int PriceRuleOption(const COrder* order);

} // namespace minitrade

class CTradeCtxBase {
public:
    virtual ~CTradeCtxBase() = default;
    // Whether the text after the first "." of a symbol id is a domestic
    // market (TW, TWO, TF) or one the context's service (GetTSID) lists; FALSE for
    // an id without a ".".
    virtual BOOL IsSupportedMarket(const char* symbolId);
    // The active trading service (empty without a deal manager).
    virtual CString GetTSID();
    // The default side of an order from a quote cell that has no side of
    // its own ('N': none).
    virtual int GetCtxKind() { return 78; }
    virtual int GetCtxFlags() { return 0; }
    // The order being entered, or null.
    virtual const COrder* GetCurrentOrder() { return nullptr; }
    virtual void OnOrder(COrder* order) { (void)order; }
};

class CMiniTradeBase : public CDialog {
    DECLARE_DYNAMIC(CMiniTradeBase)
public:
    // Its own empty child template (25173 is the order basket's dialog).
    static constexpr UINT kTemplateId = 25179;
    static constexpr UINT kBarId = 1000;

    // `mode` 0 for the floating host, 1 for the embedded report dialog.
    CMiniTradeBase(int deal, int mode);
    ~CMiniTradeBase() override;

    int GetDeal() const { return m_nDeal; }
    int GetMode() const { return m_nMode; }
    BOOL CreateMini(CWnd* parent);

    // The window routed orders go to (the host), and in the embedded dialog
    // the pane that holds it.
    void SetHost(CWnd* host) { m_pHost = host; }
    CWnd* GetHost() const { return m_pHost; }
    void SetPane(CWnd* pane) { m_pPane = pane; }
    CWnd* GetPane() const { return m_pPane; }

    // The trading service whose accounts the bar offers; entry is enabled
    // while it is logged in.
    virtual void SetTradeService(const char* tsid, BOOL loggedIn);
    // The quote id of the symbol the bar holds (empty when none is entered).
    virtual CString GetCurSymbol();
    // Puts an order into the bar; FALSE for a null order or one of another
    // deal kind.
    virtual BOOL OrderToDlg(const COrder* order, int priceRuleOption);
    // The embedded dialog calls this with FALSE after creation.
    virtual void SetStandalone(BOOL standalone) { m_bStandalone = standalone; }
    BOOL IsStandalone() const { return m_bStandalone; }
    // Its tab became the current one (embedded dialog): the bar takes the focus.
    virtual void OnActivateTab();

    CTradeBar& GetBar() { return m_bar; }
    // The bar's height at the top of the dialog (0: the whole dialog).
    void SetBarHeight(int height);
    BOOL IsDealEnabled() const { return m_bEnabled; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void FitToBar();

    int m_nDeal;
    int m_nMode;
    CWnd* m_pHost = nullptr;
    CWnd* m_pPane = nullptr;
    BOOL m_bStandalone = TRUE;
    BOOL m_bEnabled = FALSE;
    int m_nBarHeight = 0;
    CTradeBar m_bar;
};

class CCreateMiniDialog {
public:
    // A mini order dialog of a deal kind as a hidden child of `parent`; null
    // for the two-leg kinds (3 and 6: the bar enters one symbol) and for a
    // value outside 0-6, or when the window cannot be made.
    static CMiniTradeBase* CreateMiniDlg(CWnd* parent, int deal, int mode);
};
