// The mini-trade quote window.
#include "trade/mini/minitradequotewnd.h"

#include "common/base/appwnd.h"
#include "common/managers/managerregistry.h"
#include "common/managers/quotemanager.h"
#include "common/paint/colorset.h"
#include "common/paint/fontmgr.h"
#include "common/stock/stockmgr.h"
#include "common/symbol/symbolhistory.h"
#include "common/symbol/symbolinput.h"
#include "pages/view/paneservices.h"
#include "common/base/sysparam.h"
#include "panes/tick/related/tickbenchmark.h"
#include "qvstock/qvdefs.h"
#include "qvsymbol/qvsymbol.h"
#include "qvstock/stockkey.h"
#include "qvtrade/dealmgr.h"
#include "qvtrade/order.h"
#include "qvtrade/orderutil.h"
#include "qvreport/qvreport.h"
#include "trade/connection/tradesvcconfig.h"
#include "quote/vdapi.h"
#include "trade/mini/miniquotesearch.h"
#include "trade/mini/minitradebase.h"
#include "trade/mini/minitradequotetab.h"
#include "trade/mini/mttickwnds.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

// Shows the quote of one symbol on a mini-trade page and can keep it in step with the order being
// entered there. Symbol changes replace m_pKey, the stock key this window owns, and
// ApplySymbolToViews then hands the symbol to the search strip on top and the tab container below
// it. Typed and searched symbols pass through SetSymbol, which may send a prepared order to the
// parent page, while symbols taken from an order pass through OnSyncSymbol, which sends none back.
// m_bSync and m_bSkipNextSync decide whether an order's symbol is followed. Quote notifications
// update the key first and are then forwarded to both children.
IMPLEMENT_DYNCREATE(CMiniTradeQuoteWnd, CMiniTradeBaseWnd)

namespace {

// String resource ids of the tabs, in slot order. They must stay parallel to the class list given
// to SetChildClasses in OnCreateWnd, since the container pairs text and window by index.
constexpr UINT kTabTexts[4] = {39051, 39052, 39053, 39058};
// Marks "no price" between OrderPriceOfTexts and PrepareQuoteOrder. It is compared with exact
// equality, which works because the constant is passed through without arithmetic.
constexpr double kMissingPrice = -2147483648.0;
// PrepareQuoteOrder accepts either of these two connection states. A missing quote manager counts
// as state 0 and is refused.
constexpr int kQuoteConnected = 2, kQuoteConnected2 = 3;

// Without a font manager the size falls back to 12, so the constructor can run before one exists.
int ScreenFontStep(int steps) {
    if (!g_pFontMgr) return 12;
    return g_pFontMgr->StepFontSize(g_pFontMgr->GetScreenDefaultFontSize(), steps);
}

} // namespace

// The container and its children read these settings through the host lookup. Layout 1 shows one
// slot at a time, where layout 2 would stack two, and tab alignment 2 puts the tab strip at the
// bottom.
CMiniTradeQuoteWnd::CMiniTradeQuoteWnd() {
    m_modeData.SetShowInd(0);
    m_modeData.SetFontSize(ScreenFontStep(-1));
    m_modeData.SetShowTab(1);
    m_modeData.SetTabAlignType(2);
    m_modeData.SetLayout(1);
    m_modeData.ClearSymbol();
}

// The window goes first, while this class still receives its own WM_DESTROY and the children can
// still reach the key. Deleting m_pKey before that would leave them with a dangling pointer during
// teardown.
CMiniTradeQuoteWnd::~CMiniTradeQuoteWnd() {
    if (GetSafeHwnd()) DestroyWindow();
    delete m_pKey;
    m_pKey = nullptr;
}

CDC* CMiniTradeQuoteWnd::GetMemDC(int cx, int cy, BOOL flag) { return GetSharedMemDC(cx, cy, flag); }

// Null when the parent is some other kind of window, so callers test the result before use.
CMiniTradeTabQuoteBase* CMiniTradeQuoteWnd::GetPage() const {
    return dynamic_cast<CMiniTradeTabQuoteBase*>(GetParent());
}

// Returning -1 makes the window creation fail, so each error path first takes down what was
// already built.
int CMiniTradeQuoteWnd::OnCreateWnd() {
    CMiniTradeTabQuoteBase* page = GetPage();
    if (page)
        if (auto* tab = dynamic_cast<CMiniTradeQuoteTab*>(page->GetTabControl())) m_bSync = tab->GetSyncSymbol();
    if (auto* dlg = dynamic_cast<CMiniTradeQuoteDlg*>(page)) dlg->ShowSyncState(m_bSync);
    m_pContainer = std::make_unique<CMTTabContainerWnd>();
    // Classes, texts and fallback parent have to be set before CreateEx, because the container
    // creates its children while it handles its own WM_CREATE.
    m_pContainer->SetChildClasses({RUNTIME_CLASS(CMTTickChartWnd), RUNTIME_CLASS(CMTTickQuoteWnd),
                                   RUNTIME_CLASS(CMTTickTSWnd), RUNTIME_CLASS(CMTTickKWnd)});
    m_pContainer->SetTabTexts({static_cast<int>(kTabTexts[0]), static_cast<int>(kTabTexts[1]),
                               static_cast<int>(kTabTexts[2]), static_cast<int>(kTabTexts[3])});
    m_pContainer->SetFallbackParent(this);
    if (!m_pContainer->CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), this,
                                kContainerId)) {
        m_pContainer.reset();
        return -1;
    }
    m_pStrip = std::make_unique<CMiniQuoteSearchWnd>();
    if (!m_pStrip->CreateStrip(this, kStripId)) {
        m_pStrip.reset();
        m_pContainer->DestroyWindow();
        m_pContainer.reset();
        return -1;
    }
    // Registered last, once both children exist. OnDestroyWnd removes the registration before it
    // takes the children down.
    if (g_pStockMgr) g_pStockMgr->AddNotifyWnd(m_hWnd);
    return 0;
}

// Runs before Windows destroys the child windows, so the container can still find its host while
// it closes. The strip's window is destroyed here, but its object lives on until the member itself
// is released.
void CMiniTradeQuoteWnd::OnDestroyWnd() {
    if (g_pStockMgr) g_pStockMgr->RemoveNotifyWnd(m_hWnd);
    if (m_pContainer) {
        if (m_pContainer->GetSafeHwnd()) m_pContainer->DestroyWindow();
        m_pContainer.reset();
    }
    if (m_pStrip && m_pStrip->GetSafeHwnd()) m_pStrip->DestroyWindow();
}

// Takes the taller of the two mode-data fonts, measured on a full-width character, adds 4 and
// never goes below 16. A 15-pixel text gives 19, and with no font at all the result is max(4, 16)
// = 16.
int CMiniTradeQuoteWnd::GetStripHeight() {
    int h = 0;
    CClientDC dc(this);
    for (int kind : {0, 1}) {
        CFontRef* font = m_modeData.GetFont(kind);
        if (!font || !font->GetFont()) continue;
        // The old font has to be selected back before the DC is released, as a font must not stay
        // selected in a DC that goes away.
        CFont* old = dc.SelectObject(font->GetFont());
        h = std::max<int>(h, dc.GetTextExtent(CString("國")).cy);
        dc.SelectObject(old);
    }
    return std::max(h + 4, 16);
}

// Places the search strip at the top and gives the container the rest. For a 200 by 100 client and
// a strip height of 19, strip is 21 and the area runs from (2, 3) to (198, 99): the search strip
// covers y 3 to 24 and the container the 75 pixels from 24 to 99. If the area is lower than the
// strip, the container gets height 0.
void CMiniTradeQuoteWnd::Layout(int cx, int cy) {
    if (cx <= 0 || cy <= 0) return;
    CRect rc(0, 0, cx, cy);
    rc.DeflateRect(2, 1);
    rc.top += 2;
    const int strip = GetStripHeight() + 2;
    if (m_pStrip && m_pStrip->GetSafeHwnd())
        m_pStrip->MoveWindow(rc.left, rc.top, rc.Width(), std::min<int>(strip, rc.Height()), TRUE);
    if (m_pContainer && m_pContainer->GetSafeHwnd())
        m_pContainer->MoveWindow(rc.left, rc.top + strip, rc.Width(), std::max<int>(rc.Height() - strip, 0), TRUE);
}

// For font changes, where the strip height may differ although the window size does not. The
// container is told explicitly because one that keeps its size receives no WM_SIZE.
void CMiniTradeQuoteWnd::RecalcLayout() {
    if (!GetSafeHwnd()) return;
    CRect rc;
    GetClientRect(&rc);
    Layout(rc.Width(), rc.Height());
    if (m_pContainer && m_pContainer->GetSafeHwnd()) m_pContainer->OnFontChanged();
}

void CMiniTradeQuoteWnd::PaintWnd() {
    // Constructed before the scheme test on purpose: CPaintDC validates the update region, and
    // leaving without it would make Windows send WM_PAINT again and again.
    CPaintDC dc(this);
    CColorSet* scheme = GetColorSetOfWnd(this);
    if (!scheme) return;
    CRect client;
    GetClientRect(&client);
    CRect clip;
    dc.GetClipBox(&clip);
    // Only the clip box is filled and copied. Without a memory DC the fill goes straight to the
    // screen.
    CDC* mem = GetMemDC(client.Width(), client.Height(), FALSE);
    CDC* out = mem ? mem : &dc;
    out->FillSolidRect(&clip, scheme->GetColor(20));
    if (mem) dc.BitBlt(clip.left, clip.top, clip.Width(), clip.Height(), mem, clip.left, clip.top, SRCCOPY);
}

// ---- symbols ----

void CMiniTradeQuoteWnd::ApplySymbolToViews() {
    if (!m_pKey) return;
    const CString id = m_pKey->GetID();
    // The mode data takes the id before the container reloads, because the children consult the
    // host's mode data while they reload.
    m_modeData.SetSymbol(id, TRUE, TRUE);
    if (m_pStrip) m_pStrip->SetSymbolText(id);
    if (m_pContainer && m_pContainer->GetSafeHwnd()) {
        m_pContainer->Reload();
        m_pContainer->Invalidate(FALSE);
        // Paints the visible children at once instead of waiting for the next WM_PAINT.
        m_pContainer->RepaintNow();
    }
}

// A symbol that is already shown succeeds without a reload. The new key is made before the old one
// is deleted, so an unknown symbol returns FALSE and leaves the current quote as it was.
BOOL CMiniTradeQuoteWnd::SwitchSymbol(const CString& symbol) {
    if (m_pKey && m_pKey->IsMyID(symbol)) return TRUE;
    if (!g_pStockMgr) return FALSE;
    CStockKey* key = nullptr;
    if (!g_pStockMgr->NewStockKey(symbol, &key, 1) || !key) return FALSE;
    delete m_pKey;
    m_pKey = key;
    m_pKey->UpdateQuote();
    ApplySymbolToViews();
    return TRUE;
}

// Used for option combinations, where another symbol is quoted in place of the order's own. As in
// SwitchSymbol, the current key is replaced only once the new one exists.
BOOL CMiniTradeQuoteWnd::SwitchToQuoteSymbol(const CString& symbol) {
    if (!g_pStockMgr) return FALSE;
    CString target;
    // The related symbol of relation kind 3, else the spot symbol's "V1".
    CStringArray related;
    if (g_pStockMgr->GetRelationIDs(symbol, 3, related) && related.GetSize() > 0) target = related.GetAt(0);
    if (target.IsEmpty()) {
        CStockKey* key = nullptr;
        if (!g_pStockMgr->NewStockKey(symbol, &key, 1) || !key) return FALSE;
        CString base;
        // The spot symbol is this field plus the order symbol's own suffix, dot included: a field
        // of "ABC" and a symbol ending in ".TF" give "ABC.TF". A symbol without a dot cannot be
        // mapped and fails.
        key->GetFieldString(184, base);
        // The lookup keys in this function are owned here and are freed as soon as their field has
        // been read, before the next return.
        delete key;
        const int dot = symbol.ReverseFind('.');
        if (dot < 0 || base.IsEmpty()) return FALSE;
        const CString spot = base + symbol.Mid(dot);
        CStockKey* spotKey = nullptr;
        if (!g_pStockMgr->NewStockKey(spot, &spotKey, 1) || !spotKey) return FALSE;
        CString v1;
        const BOOL have = spotKey->GetExtAttrField(17, "V1", v1);
        delete spotKey;
        if (!have || v1.IsEmpty()) return FALSE;
        CStockKey* v1Key = nullptr;
        if (!g_pStockMgr->NewStockKey(v1, &v1Key, 1) || !v1Key) return FALSE;
        const CString spotId = v1Key->GetSpotID();
        delete v1Key;
        // The spot id of the "V1" symbol is preferred; when it has none, the "V1" symbol itself is
        // quoted.
        target = spotId.IsEmpty() ? v1 : spotId;
    }
    if (m_pKey && m_pKey->IsMyID(target)) return TRUE;
    CStockKey* key = nullptr;
    if (!g_pStockMgr->NewStockKey(target, &key, 1) || !key) return FALSE;
    delete m_pKey;
    m_pKey = key;
    m_pKey->UpdateQuote();
    ApplySymbolToViews();
    return TRUE;
}

// The name lookup serves as a check that the symbol exists; the name itself is not used. History
// and the order to the page follow only after a successful switch, so a refused symbol reaches
// neither.
BOOL CMiniTradeQuoteWnd::SetSymbol(const CString& symbol) {
    CString display;
    if (!GetSymbolInfoName(symbol, display)) return FALSE;
    if (CMiniTradeTabQuoteBase* page = GetPage()) page->SetSymbolText(symbol);
    if (!SwitchSymbol(symbol)) return FALSE;
    if (g_pSysParam && g_pSysParam->m_remRecentSymbol) GetSymbolHistory().Add(symbol);
    // OnSyncSymbol switches without going through here, so following an order does not send
    // another order back to the page.
    if (m_bSync) SendQuoteOrder();
    return TRUE;
}

BOOL CMiniTradeQuoteWnd::GoSymbol(const CString& text) {
    CString id;
    if (!ResolveSymbolInput(m_hWnd, text, id) || id.IsEmpty()) return FALSE;
    return SetSymbol(id);
}

BOOL CMiniTradeQuoteWnd::SearchSymbol(const CString& text) {
    CSysParam* params = g_pSysParam;
    if (!g_pStockMgr || !params) return FALSE;
    // The next WM_MT_SYNC_SYMBOL will be swallowed once, so it cannot replace the symbol the user
    // is about to choose.
    m_bSkipNextSync = TRUE;
    CString typed = text;
    typed.Trim();
    CQVSymbolListMgr* lists = g_pStockMgr->GetSymbolListMgr();
    if (!lists) return FALSE;
    CUIntArray order;
    params->GetUserDefExchOrder(order);
    CString orderText;
    // Joins the exchange numbers with commas: 3, 1 and 2 become "3,1,2".
    for (INT_PTR i = 0; i < order.GetSize(); ++i) {
        CString n;
        n.Format(i ? ",%u" : "%u", order.GetAt(i));
        orderText += n;
    }
    lists->LoadDefExchOrder(orderText);
    SymbolInfo chosen{};
    if (CQVSymbolListMgr::DoSearchUI(lists, g_pStockMgr->GetSymbolTableMgr(), m_hWnd, typed, &chosen, 1, nullptr)) {
        // The length is bounded by the array size because the id may fill the array without a
        // terminating zero.
        CString id(chosen.id, static_cast<int>(strnlen(chosen.id, sizeof chosen.id)));
        id.Trim();
        if (!id.IsEmpty()) SetSymbol(id);
    }
    // TRUE means that the search was run, also when the user chose nothing.
    return TRUE;
}

void CMiniTradeQuoteWnd::ToggleSync() {
    // Tested before the flip, so it applies when sync is being turned on: a skip left from earlier
    // must not swallow the first order that should be followed.
    if (!m_bSync) m_bSkipNextSync = FALSE;
    m_bSync = !m_bSync;
    CMiniTradeTabQuoteBase* page = GetPage();
    if (auto* dlg = dynamic_cast<CMiniTradeQuoteDlg*>(page)) dlg->ShowSyncState(m_bSync);
    // Stored in the tab control, where OnCreateWnd of a later quote window reads it.
    if (page)
        if (auto* tab = dynamic_cast<CMiniTradeQuoteTab*>(page->GetTabControl())) tab->SetSyncSymbol(m_bSync);
}

// A pending skip is used up first, even with sync off or a null order, and reports TRUE although
// nothing is switched. After that, FALSE means the order's symbol was not taken.
BOOL CMiniTradeQuoteWnd::OnSyncSymbol(const COrder* order) {
    if (m_bSkipNextSync) {
        m_bSkipNextSync = FALSE;
        return TRUE;
    }
    if (!m_bSync || !order) return FALSE;
    // A calendar spread is quoted under its spread id ("TXFK6/L6.TF").
    CString symbol = order->StockID;
    if (order->DealType == VT_DEAL_FUTURE_COMBO &&
        !COrderUtil::MakeFutureMProdID(order->StockID, order->Leg2StockID, symbol))
        return FALSE;
    if (symbol.IsEmpty() || !g_pStockMgr) return FALSE;
    // The id is normalised before the name lookup, and both must succeed, so an unknown symbol
    // leaves the quote alone.
    const CString normal = g_pStockMgr->HandleDefaultExchangeSymbol(symbol);
    CString known;
    if (normal.IsEmpty() || !GetSymbolInfoName(normal, known)) return FALSE;
    const BOOL ok = order->DealType == VT_DEAL_OPTION_COMBO ? SwitchToQuoteSymbol(normal) : SwitchSymbol(normal);
    if (!ok) return FALSE;
    // The text comes from the key and not from the order, because an option combination ends up on
    // a different symbol.
    if (CMiniTradeTabQuoteBase* page = GetPage(); page && m_pKey) page->SetSymbolText(m_pKey->GetID());
    return TRUE;
}

// Shows an order's symbol once, even when sync is off. Both flags are saved and restored, so the
// user's setting and a skip still pending survive the call.
BOOL CMiniTradeQuoteWnd::FollowOrder(const COrder* order) {
    const BOOL sync = m_bSync, skip = m_bSkipNextSync;
    m_bSync = TRUE;
    m_bSkipNextSync = FALSE;
    const BOOL shown = OnSyncSymbol(order);
    m_bSync = sync;
    m_bSkipNextSync = skip;
    return shown;
}

// Field 48 wins, and "--" in it means no value. "101.5" and "100" give 101.5, "--" and "100" give
// 100, and "--" twice gives kMissingPrice. Text without a leading number is read as 0, which is
// not the missing value.
double CMiniTradeQuoteWnd::OrderPriceOfTexts(const CString& field48, const CString& field6) {
    CString text = field48;
    text.Trim();
    if (text == "--") {
        text = field6;
        text.Trim();
        if (text == "--") return kMissingPrice;
    }
    return std::strtod(text.GetString(), nullptr);
}

// Fills an order for the shown symbol and returns FALSE as soon as a check fails. By then order
// may have been reset and partly filled, so callers use it only after TRUE.
BOOL CMiniTradeQuoteWnd::PrepareQuoteOrder(COrder& order) {
    IQuoteManager* quotes = GetQuoteMgr();
    const int state = quotes ? quotes->GetConnState() : 0;
    if ((state != kQuoteConnected && state != kQuoteConnected2) || !m_pKey) return FALSE;
    CString id = m_pKey->GetReadID();
    if (id.IsEmpty()) id = m_pKey->GetID();
    if (id.IsEmpty()) return FALSE;
    order = COrder();
    order.DealType = VT_DEAL_STOCK;
    CString f48, f6;
    m_pKey->GetFieldString(48, f48);
    m_pKey->GetFieldString(6, f6);
    m_price = OrderPriceOfTexts(f48, f6);
    // Cleared before the checks and set again only after them, so a refused symbol leaves no legs
    // of an earlier one behind.
    m_leg1.Empty();
    m_leg2.Empty();
    // The trading service must trade the symbol's market.
    CDealMgr* mgr = DealMgr();
    CTradeCtxBase market;
    // Both checks against the trading service are skipped when there is no deal manager.
    if (mgr && !market.IsSupportedMarket(id)) return FALSE;
    // The symbol's trade id, or a calendar spread's two legs with theirs.
    CString leg1, leg2;
    char tradeId[32] = {};
    // A symbol with its own trade id is one leg, and leg2 stays empty. Otherwise it must split
    // into two ids that each have a trade id. The empty second leg is what later tells the two
    // cases apart.
    if (VDGetTradeID(id, tradeId, sizeof tradeId) && tradeId[0]) {
        leg1 = id;
    } else {
        char ta[32] = {}, tb[32] = {};
        if (!COrderUtil::FutureMID2TwoID(id, leg1, leg2) || !VDGetTradeID(leg1, ta, sizeof ta) || !ta[0] ||
            !VDGetTradeID(leg2, tb, sizeof tb) || !tb[0])
            return FALSE;
    }
    // The service must place orders of the symbol's type.
    if (mgr && !mgr->IsSupportedTradeSymbolType(mgr->GetActServiceTSID(), m_pKey->GetSymbolType())) return FALSE;
    m_leg1 = leg1;
    m_leg2 = leg2;
    m_symbolType = m_pKey->GetSymbolType();
    m_subType = m_pKey->GetSubType();
    m_prepValue = 999;
    order.DealType = minitrade::SymbolKindToTradeType(m_symbolType, m_subType);
    // 99 is the result for a symbol kind that has no trade type here.
    if (order.DealType == 99) return FALSE;
    order.BS = VT_BS_BUY;
    CString trade, code;
    if (COrderUtil::ConvertSymbol(m_leg1, order.DealType, trade, code)) {
        order.ID = trade;
        order.SymbolCode = code;
    }
    order.StockID = m_leg1;
    if (!m_leg2.IsEmpty()) {
        CString trade2, code2;
        if (COrderUtil::ConvertSymbol(m_leg2, order.DealType, trade2, code2)) order.Leg2ID = trade2;
        order.Leg2StockID = m_leg2;
    }
    // With no price, order.Price stays as COrder() made it.
    if (m_price != kMissingPrice) {
        CString text;
        text.Format("%g", m_price);
        VTPrice::FromText(text.GetString(), &order.Price);
    }
    // The trade type is left to the market (or the bar's own kind), the
    // order type unset.
    order.TT = m_prepValue;
    m_prepValue = 999;
    order.OT = -1;
    order.Offset = VT_OFFSET_AUTO;
    order.PT = order.DealType == VT_DEAL_OPTION ? 0 : VT_PT_LIMIT;
    order.Cond = VT_COND_ROD;
    // The market fields from the active trading service's configuration.
    IActReportConfig* config = mgr ? GetTradeSvcConfig(mgr->GetActServiceTSID()) : nullptr;
    // The general configuration stands in when there is no deal manager or its active service has
    // no configuration.
    if (!config) config = QVGetReportConfigUtil();
    if (config) config->ResolveMarketInfo(&order, TRUE);
    return TRUE;
}

BOOL CMiniTradeQuoteWnd::SendQuoteOrder() {
    CWnd* page = GetParent();
    if (!page) return FALSE;
    COrder order;
    if (!PrepareQuoteOrder(order)) return FALSE;
    // The order lives on this stack frame. SendMessage returns only after the page has handled it,
    // so the receiver may use the pointer during the call but must copy what it wants to keep.
    page->SendMessage(WM_MT_TRADE_CONTEXT, static_cast<WPARAM>(-11), reinterpret_cast<LPARAM>(&order));
    return TRUE;
}

// The tab control is told the size even when a limit kept it unchanged, while this window lays
// itself out again only on a real change. Should the same size come back as WM_MT_FONT_SIZE, the
// handler ignores it.
void CMiniTradeQuoteWnd::FontStep(UINT id) {
    const int before = m_modeData.GetFontSize();
    if (id == 25275) m_modeData.IncreaseFontSize();
    else if (id == 25276) m_modeData.DecreaseFontSize();
    else return;
    const int size = m_modeData.GetFontSize();
    if (CMiniTradeTabQuoteBase* page = GetPage())
        if (CWnd* tab = page->GetTabControl()) tab->SendMessage(WM_MT_FONT_SIZE, 0, size);
    if (size != before) {
        RecalcLayout();
        Invalidate(FALSE);
    }
}

// ---- notifications ----

LRESULT CMiniTradeQuoteWnd::OnQuoteNotify(WPARAM kind, LPARAM data) {
    if (!m_pKey) return 0;
    // counts travels with the data to both children and tells them whether it concerns what they
    // show.
    BOOL counts = m_pKey->OnVDSDataNotify(kind, data) ? TRUE : FALSE;
    if (kind == 6 && data) {
        const CString symbol = m_modeData.GetSymbolID();
        if (symbol.IsEmpty()) return 0;
        const auto* record = reinterpret_cast<const VDSSymbolRecord*>(data);
        // One byte longer than the record's field and zero-filled, so the copied id is terminated
        // even when the field is full.
        char id[sizeof(record->symbol) + 1] = {};
        std::memcpy(id, record->symbol, sizeof(record->symbol));
        // A record also counts when it belongs to a symbol of the benchmark list in use, provided
        // benchmarks are shown.
        if (symbol.CompareNoCase(id) == 0) counts = TRUE;
        else if (m_modeData.GetShowBenchmark())
            if (CTickBenchmarkList* list = m_modeData.GetBenchmarkList(m_modeData.GetBenchmarkListIndex()))
                for (const CTickBenchmarkItem& item : list->GetItems())
                    if (item.symbolId.CompareNoCase(id) == 0) counts = TRUE;
    }
    // The key is refreshed before the data is forwarded, so the children read current values.
    if (counts && kind == 3) m_pKey->UpdateQuote();
    if (m_pContainer && m_pContainer->GetSafeHwnd()) m_pContainer->OnVDDataNotify(kind, data, counts);
    if (m_pStrip && m_pStrip->GetSafeHwnd()) m_pStrip->OnQuoteNotify(kind, data, counts);
    return 0;
}

LRESULT CMiniTradeQuoteWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: {
        const LRESULT r = CMiniTradeBaseWnd::WindowProc(message, wParam, lParam);
        // The base class handles WM_CREATE first; the children are built only if it accepted the
        // window.
        if (r == -1) return -1;
        return OnCreateWnd();
    }
    case WM_DESTROY:
        OnDestroyWnd();
        break;
    case WM_SIZE:
        if (wParam != SIZE_MINIMIZED) Layout(LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_PAINT:
        PaintWnd();
        return 0;
    case WM_ERASEBKGND:
        // Claims the background as erased, since PaintWnd fills it, and so avoids flicker.
        return 1;
    case 0x464:
        return OnQuoteNotify(wParam, lParam);
    case WM_MT_FONT_SIZE:
        // Sizes of zero or less are ignored, and an equal size ends any exchange of the message
        // between this window and its tab.
        if (static_cast<int>(lParam) > 0 && static_cast<int>(lParam) != m_modeData.GetFontSize()) {
            m_modeData.SetFontSize(static_cast<int>(lParam));
            RecalcLayout();
            Invalidate(FALSE);
        }
        return 0;
    case WM_MT_APPEARANCE:
        if (m_pContainer && m_pContainer->GetSafeHwnd()) m_pContainer->OnColorChanged();
        if (m_pStrip && m_pStrip->GetSafeHwnd()) m_pStrip->Invalidate(FALSE);
        Invalidate(FALSE);
        return 0;
    case WM_MT_SYNC_SYMBOL:
        return OnSyncSymbol(reinterpret_cast<const COrder*>(lParam));
    case WM_MT_GO_SYMBOL:
        m_bSkipNextSync = TRUE;
        // A null lParam is read as empty text.
        return GoSymbol(lParam ? CString(reinterpret_cast<const char*>(lParam)) : CString());
    case WM_MT_SEARCH_SYMBOL:
        return SearchSymbol(lParam ? CString(reinterpret_cast<const char*>(lParam)) : CString());
    case WM_MT_TOGGLE_SYNC:
        ToggleSync();
        return 0;
    case WM_MT_FONT_STEP:
        FontStep(static_cast<UINT>(wParam));
        return 0;
    default: break;
    }
    return CMiniTradeBaseWnd::WindowProc(message, wParam, lParam);
}
