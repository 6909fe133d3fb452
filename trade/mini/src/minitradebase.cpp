// The mini order dialogs and the deal-kind tables of the mini trade.
#include "trade/mini/minitradebase.h"

#include "qvtrade/dealmgr.h"
#include "trade/views/tradekinds.h"
#include "win32/dlgtemplate.h"

#include <algorithm>
#include <vector>

namespace minitrade {

// Maps deal kinds to mask bits, captions and tab order, tests whether a symbol's market can be
// traded, and provides the dialog that wraps one order bar for one fixed deal kind. CreateMiniDlg
// builds the dialog, OnInitDialog creates the bar inside it, and SetTradeService later gives the
// bar its markets and login state. Orders checked in the bar leave through WM_MT_TRADE_CONTEXT,
// which the dialog hands to its host.
int DealSupportBit(int deal) {
    static constexpr int kBits[kDealKinds] = {1, 2, 4, 8, 16, 32, 2};
    return deal >= 0 && deal < kDealKinds ? kBits[deal] : 0;
}

// Gives the kind's bit in the account mask, 1, 2 or 16. The 0 for other kinds makes a test with &
// fail.
int DealAccountBit(int deal) {
    switch (DealToAccountKind(deal)) {
    case 1: return 1;
    case 2: return 2;
    case 3: return 16;
    default: return 0;
    }
}

UINT DealCaptionId(int deal) {
    static constexpr UINT kIds[kDealKinds] = {62640, 62641, 62643, 62644, 62646, 62645, 62642};
    return deal >= 0 && deal < kDealKinds ? kIds[deal] : 0;
}

const std::array<int, kDealKinds>& DefaultDealOrder() {
    static const std::array<int, kDealKinds> order{0, 1, 2, 6, 3, 5, 4};
    return order;
}

int SymbolKindToTradeType(int kind, int subKind) { return ::SymbolKindToTradeType(kind, subKind); }

// A missing order, a missing manager and a failed lookup all give 0, the same as an order without
// options.
int PriceRuleOption(const COrder* order) {
    CDealMgr* mgr = DealMgr();
    if (!order || !mgr) return 0;
    int options = 0;
    if (!CTradeUtility::GetPriceRuleOpt(*order, mgr->TradeConnState(mgr->GetActServiceTSID()), &options)) return 0;
    return options;
}

} // namespace minitrade

// ---- the trade context ----

BOOL CTradeCtxBase::IsSupportedMarket(const char* symbolId) {
    const CString id = symbolId ? symbolId : "";
    const int dot = id.Find('.');
    CDealMgr* mgr = DealMgr();
    if (dot < 0 || !mgr) return FALSE;
    // The market is what follows the first dot: "2330.TW" has its dot at 4 and gives "TW". An id
    // without a dot was turned away above.
    const CString market = id.Mid(dot + 1);
    // The trading service's market list names the overseas markets; the
    // domestic ones are always traded.
    for (const char* home : {"TW", "TWO", "TF"})
        if (market.CompareNoCase(home) == 0) return TRUE;
    // The markets of this context's service, compared byte for byte.
    std::vector<CMarketInfo> markets;
    if (!mgr->GetSupportMarket(GetTSID(), markets)) return FALSE;
    for (const CMarketInfo& m : markets)
        if (m.Code == market) return TRUE;
    return FALSE;
}

CString CTradeCtxBase::GetTSID() {
    CDealMgr* mgr = DealMgr();
    return mgr ? mgr->GetActServiceTSID() : CString();
}

// ---- the mini order dialog ----

IMPLEMENT_DYNAMIC(CMiniTradeBase, CDialog)

namespace {

void EnsureTemplate() {
    // The dialog is a child of its tab: a template of another dialog under
    // the same id is never taken in its place.
    DlgTemplateEx t;
    if (AfxFindDialogTemplate(CMiniTradeBase::kTemplateId, t) && t.name == "IDD_MINITRADE_ORDER") return;
    AfxRegisterDialogTemplate(
        "<dialog id=\"25179\" name=\"IDD_MINITRADE_ORDER\" caption=\"\" size=\"9\" width=\"200\" height=\"60\" "
        "style=\"WS_CHILD|WS_CLIPCHILDREN|WS_CLIPSIBLINGS\"></dialog>");
}

// The bar's market bit of a deal kind: stocks 1, futures and options 2, overseas 16.
int BarSupportOf(int deal) {
    switch (deal) {
    case VT_DEAL_STOCK:
    case VT_DEAL_EMERGING: return 1;
    case VT_DEAL_FUTURE:
    case VT_DEAL_OPTION: return 2;
    case VT_DEAL_OVERSEAS: return 16;
    default: return 0;
    }
}

} // namespace

CMiniTradeBase::CMiniTradeBase(int deal, int mode) : CDialog(kTemplateId, nullptr), m_nDeal(deal), m_nMode(mode) {
    // Both calls come before the bar has a window. A kind BarSupportOf does not list gets 0 here,
    // and CreateMini refuses to create its dialog.
    m_bar.SetTrade(deal);
    m_bar.SetSupportTrade(BarSupportOf(deal));
}

CMiniTradeBase::~CMiniTradeBase() {
    // The bar is a member and a child of this window, so the window has to go before the members
    // are destroyed.
    if (GetSafeHwnd()) DestroyWindow();
}

BOOL CMiniTradeBase::CreateMini(CWnd* parent) {
    if (!parent || !BarSupportOf(m_nDeal)) return FALSE;
    EnsureTemplate();
    return Create(kTemplateId, parent);
}

BOOL CMiniTradeBase::OnInitDialog() {
    CDialog::OnInitDialog();
    // The dialog still opens when the bar cannot be created, which is why the other methods test
    // the bar's handle first.
    if (!m_bar.TradeBarCreate(this, kBarId)) return TRUE;
    m_bar.ShowWindow(SW_SHOW);
    FitToBar();
    return TRUE;
}

// Sizes the dialog to the bar's minimum; the WM_SIZE that follows then sizes the bar.
void CMiniTradeBase::FitToBar() {
    if (!m_bar.GetSafeHwnd()) return;
    SIZE least{0, 0};
    m_bar.GetMinMaxSize(&least, nullptr);
    SetWindowPos(nullptr, 0, 0, least.cx, least.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CMiniTradeBase::SetTradeService(const char* tsid, BOOL loggedIn) {
    m_bEnabled = loggedIn;
    if (!m_bar.GetSafeHwnd()) return;
    if (CDealMgr* mgr = DealMgr()) m_bar.SetupMarketInfo(mgr, tsid);
    // The dialog stays on its own deal kind, whatever the accounts trade.
    m_bar.SetSupportTrade(BarSupportOf(m_nDeal));
    m_bar.ChangeTrade(m_nDeal);
    m_bar.EnableDeal(tsid, loggedIn, 0);
}

// A height of 0 or less lets the bar fill the dialog. A height of 300 gives a bar of 300 in a
// client area of 400, but 250 in one of 250. The value is kept for later WM_SIZE messages.
void CMiniTradeBase::SetBarHeight(int height) {
    m_nBarHeight = height;
    if (!m_bar.GetSafeHwnd() || !GetSafeHwnd()) return;
    CRect rc;
    GetClientRect(&rc);
    m_bar.MoveWindow(0, 0, rc.Width(), height > 0 ? std::min<int>(height, rc.Height()) : rc.Height());
}

CString CMiniTradeBase::GetCurSymbol() {
    if (!m_bar.GetSafeHwnd()) return CString();
    const COrder order = m_bar.GetOrder();
    return order.StockID;
}

BOOL CMiniTradeBase::OrderToDlg(const COrder* order, int priceRuleOption) {
    // An order of another kind is refused, since the dialog does not switch its own kind.
    if (!order || order->DealType != m_nDeal || !m_bar.GetSafeHwnd()) return FALSE;
    return m_bar.LoadOrder(order, 1, priceRuleOption);
}

void CMiniTradeBase::OnActivateTab() {
    if (m_bar.GetSafeHwnd() && IsWindowVisible()) m_bar.SetFocus();
}

LRESULT CMiniTradeBase::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_MT_TRADE_CONTEXT:
        // The bar's checked order (or another trade-context request) goes to the host.
        if (m_pHost && m_pHost->GetSafeHwnd()) return m_pHost->SendMessage(message, wParam, lParam);
        return 0;
    case WM_SIZE: {
        const LRESULT r = CDialog::WindowProc(message, wParam, lParam);
        const int cx = LOWORD(lParam), cy = HIWORD(lParam);
        if (m_bar.GetSafeHwnd() && cx > 0 && cy > 0) m_bar.MoveWindow(0, 0, cx, m_nBarHeight > 0 ? std::min(m_nBarHeight, cy) : cy);
        return r;
    }
    default: break;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

// The caller owns the returned dialog and has to delete it. It comes back hidden, and null stands
// for a missing parent, an unlisted kind or a failed creation.
CMiniTradeBase* CCreateMiniDialog::CreateMiniDlg(CWnd* parent, int deal, int mode) {
    if (!parent || !BarSupportOf(deal)) return nullptr;
    auto* dlg = new CMiniTradeBase(deal, mode);
    if (!dlg->CreateMini(parent)) {
        delete dlg;
        return nullptr;
    }
    dlg->ShowWindow(SW_HIDE);
    return dlg;
}
