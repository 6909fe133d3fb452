// The tick pane's quote table child: the market toggle of symbol type 2 and
// order entry from a double click on a value cell.
#include "panes/tick/quote/tickquotewnd.h"

#include "common/base/appwnd.h"
#include "common/managers/quotemanager.h"
#include "common/managers/managerregistry.h"
#include "common/frame/framebars.h"
#include "common/paint/colorset.h"
#include "dizi/qvtwostatebtn.h"
#include "pages/view/panewnd.h"
#include "panes/tick/pane/tickmodedata.h"
#include "qvstock/qvstock.h"
#include "qvtrade/orderutil.h"
#include "qvtrade/tradebar.h"
#include "panes/quotelist/tradeorderentry.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr UINT kToggleAll = 1101;
constexpr UINT kToggleRegular = 1102;
constexpr UINT kToggleBitmapAll = 7620;       // + scheme style, cells 32 x 16
constexpr UINT kToggleBitmapRegular = 7686;   // + scheme style, cells 64 x 16
constexpr UINT kOrderCursor = 999;

bool In(int v, int first, int last) { return v >= first && v <= last; }

// Quote fields whose price an order may take.
bool IsOrderField(int f) {
    // Both ends of each range count. A field that fails this test gets neither the order cursor
    // nor an order, since OpenOrderEntryFrom serves both through the same check.
    return In(f, 6, 11) || In(f, 17, 21) || In(f, 27, 31) || f == 44 || In(f, 48, 50) || In(f, 82, 85) || f == 143 ||
           f == 170 || f == 171 || In(f, 226, 228) || f == 1001 || f == 1003;
}

// The side an order from a field starts on.
char SideOfField(int f) {
    // Not every order field has a side: 10, 11, 44 and 82 to 85, for example, pass IsOrderField
    // but fall through to VT_BS_NONE.
    if (In(f, 6, 9) || In(f, 17, 21) || f == 48 || f == 49 || f == 226 || f == 228) return VT_BS_BUY;
    if (In(f, 27, 31) || f == 50 || f == 227) return VT_BS_SELL;
    return VT_BS_NONE;
}

// The price text of a field, else of field 48, else of field 6; empty when
// all read "--".
CString OrderPriceText(CStockKey* key, int field) {
    // Only the price falls back, not the side. If field 27 reads "--" and field 48 reads "12.5",
    // the order is still a sell, priced 12.5.
    for (int f : {field, 48, 6}) {
        CString text;
        key->GetFieldString(f, text);
        text.Trim();
        if (!text.IsEmpty() && text != "--") return text;
    }
    return CString();
}

} // namespace

// ---- toggle buttons ----

void CTickQuoteWnd::CreateToggleButtons() {
    // Repeat calls do nothing once both buttons exist. If only the first was created, the loop
    // starts over and replaces it.
    if (m_toggle[0] && m_toggle[1]) return;
    if (!GetSafeHwnd()) return;
    const int market = GetTSEMarket();
    for (int i = 0; i < 2; ++i) {
        auto button = std::make_unique<CQVTwoStateBtn>();
        if (!button->Create("", WS_CHILD | WS_CLIPSIBLINGS | WS_GROUP | BS_CENTER, CRect(0, 0, 0, 0), this,
                            i == 0 ? kToggleAll : kToggleRegular))
            return;
        button->SetButtonStyle(2, TRUE);
        // Slot i stands for market value i + 1, a mapping PlaceToggleButtons and OnToggleMarket
        // also rely on.
        button->SetCheck(market == i + 1 ? BST_CHECKED : BST_UNCHECKED);
        m_toggle[static_cast<size_t>(i)] = std::move(button);
    }
    LoadToggleBitmaps();
}

void CTickQuoteWnd::LoadToggleBitmaps() {
    CColorSet* scheme = GetColorScheme();
    const int style = scheme ? scheme->GetStyle() : 0;
    // The style is added to the bitmap base, so style 2 loads 7622 and 7688; a negative one would
    // land below the base.
    if (style < 0 || !m_toggle[0] || !m_toggle[1]) return;
    m_toggle[0]->InitBitmap(kToggleBitmapAll + static_cast<UINT>(style), CSize(32, 16), style);
    m_toggle[1]->InitBitmap(kToggleBitmapRegular + static_cast<UINT>(style), CSize(64, 16), style);
}

// A null row hides the buttons. A row with left 0, top 20 and bottom 38 puts them at x 2 to 34 and
// 38 to 102, y 21 to 37, which matches the 16 pixel bitmap cells.
void CTickQuoteWnd::PlaceToggleButtons(const CRect* row) {
    if (!m_toggle[0] || !m_toggle[1]) return;
    if (!row) {
        for (auto& button : m_toggle)
            if (button->IsWindowVisible()) button->ShowWindow(SW_HIDE);
        return;
    }
    const int top = row->top + 1, bottom = row->bottom - 1;
    const CRect first(row->left + 2, top, row->left + 2 + 32, bottom);
    const CRect second(first.right + 4, top, first.right + 4 + 64, bottom);
    for (int i = 0; i < 2; ++i) {
        CQVTwoStateBtn* button = m_toggle[static_cast<size_t>(i)].get();
        const CRect& want = i == 0 ? first : second;
        CRect now;
        button->GetWindowRect(&now);
        // GetWindowRect gives screen coordinates, while the wanted rectangle is in client
        // coordinates. Comparing them after conversion skips needless moves.
        ScreenToClient(&now);
        if (now != want) button->MoveWindow(&want, FALSE);
        if (!button->IsWindowVisible()) button->ShowWindow(SW_SHOW);
        button->SetCheck(GetTSEMarket() == i + 1 ? BST_CHECKED : BST_UNCHECKED);
    }
}

void CTickQuoteWnd::OnToggleMarket(UINT id) {
    const int value = id == kToggleAll ? 1 : 2;
    CTickModeData* data = GetHostModeData();
    if (!m_toggle[0] || !m_toggle[1] || !data || GetTSEMarket() == value) return;
    m_toggle[0]->SetCheck(value == 1 ? BST_CHECKED : BST_UNCHECKED);
    m_toggle[1]->SetCheck(value == 2 ? BST_CHECKED : BST_UNCHECKED);
    // The market is stored before the measures are reset and the pane is repainted, so both steps
    // run with the new value in place.
    data->SetTSEMarket(value);
    ResetMeasures();
    Repaint();
}

// ---- order entry ----

BOOL CTickQuoteWnd::OpenOrderEntry(CStockKey* key, int field, BOOL query) {
    return OpenOrderEntryFrom(this, key, field, query);
}

// With query set, this runs the checks up to the symbol conversion, sets the cursor and stops
// before any order is loaded. Hovering and double clicking therefore agree on which cells qualify.
BOOL CTickQuoteWnd::OpenOrderEntryFrom(CWnd* from, CStockKey* key, int field, BOOL query) {
    IQuoteManager* quotes = GetQuoteMgr();
    const int state = quotes ? quotes->GetConnState() : 0;
    // A missing quote manager counts as state 0 and is refused like any state other than 2 or 3.
    if (!key || (state != 2 && state != 3)) return FALSE;
    ITradeOrderEntry* entry = ITradeOrderEntry::OfWnd(from);
    CTradeBar* bar = entry ? entry->GetOrderEntryBar() : nullptr;
    if (!bar || !bar->GetSafeHwnd() || !IsOrderField(field)) return FALSE;
    CString symbol = key->GetReadID();
    if (symbol.IsEmpty()) symbol = key->GetID();
    COrder order;
    // The deal type must be set before ConvertSymbol, which takes it as input.
    order.DealType = bar->GetTrade();
    CString id, code;
    if (!COrderUtil::ConvertSymbol(symbol.GetString(), order.DealType, id, code)) return FALSE;
    if (query) {
        if (HCURSOR cursor = ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(kOrderCursor))) ::SetCursor(cursor);
        return TRUE;
    }
    order.ID = id;
    order.SymbolCode = code;
    order.StockID = key->GetID();
    order.BS = SideOfField(field);
    const CString price = OrderPriceText(key, field);
    // Without a usable price text, Price keeps the value COrder was constructed with.
    if (!price.IsEmpty()) VTPrice::FromText(price.GetString(), &order.Price);
    if (!bar->LoadOrder(&order, 1, 0)) return FALSE;
    // A non-null bar can only have come from entry, so entry needs no check of its own here.
    entry->ShowOrderEntry();
    return TRUE;
}

void CTickQuoteWnd::OnLButtonDblClk(UINT flags, CPoint point) {
    const int field = HitTest(point);
    if (field != 0 && IsOrderEntryEnabled()) {
        CStockKey* key = GetStockKey();
        // The page is told of the symbol only after the order was loaded.
        if (key && OpenOrderEntry(key, field, FALSE))
            if (auto* pane = dynamic_cast<CPaneWnd*>(GetParentPane())) pane->NotifyPageSymbol(key->GetID(), FALSE, TRUE, "", 0);
    }
    CTickChildWnd::OnLButtonDblClk(flags, point);
}

BOOL CTickQuoteWnd::OnSetCursor(CWnd* pWnd, UINT hitTest, UINT message) {
    // WM_SETCURSOR carries no mouse position, so it is read from the system and converted for
    // HitTest.
    CPoint point;
    ::GetCursorPos(&point);
    ScreenToClient(&point);
    const int field = HitTest(point);
    // A null key is fine here because OpenOrderEntryFrom rejects it. Returning TRUE keeps the base
    // class from replacing the cursor just set.
    if (field != 0 && IsOrderEntryEnabled() && OpenOrderEntry(GetStockKey(), field, TRUE)) return TRUE;
    return CTickChildWnd::OnSetCursor(pWnd, hitTest, message);
}
