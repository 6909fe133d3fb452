// The quick-trade price ladder window and its rows.
#include "trade/quick/qtladderwnd.h"
#include "trade/quick/qtmodedata.h"

#include "common/base/appwnd.h"
#include "kit/xtbutton.h"
#include "kit/xtpreportcolumn.h"
#include "kit/xtpreportcontrol.h"
#include "kit/xtpreportrow.h"
#include "kit/xtpreportrecord.h"
#include "qvreport/customheader.h"
#include "qvreport/datreportcol.h"
#include "qvlog/qvlogmgr.h"
#include "qvstock/stockkey.h"
#include "qvtrade/order.h"
#include "qvtrade/tradecolor.h"
#include "win32/msgbox.h"
#include "win32/wnddc.h"
#include "zirevu/textutil.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <vector>

namespace {

// Ties three places together: the footer button ApplySettings checks, the command ToggleLock sends
// to the grid, and the case in OnFooterCommand that flips the lock.
constexpr UINT kLockId = 25109;
constexpr int kPriceColumn = 3;

// Quote fields the ladder reads.
constexpr int FID_UPPER = 10, FID_LOWER = 11, FID_LAST = 48, FID_REF_STAND_IN = 6, FID_TOTALS_TEXT = 47;
// RefreshRow reads this field both as text and as a number to choose the colour of the current
// price.
constexpr int FID_TICK_MARK = 53;
// Entry i of a price array belongs with entry i of the volume array of the same side; RefreshRow
// looks up a volume by the index of the price it matched, so the order has to stay the same in
// both.
constexpr int kBidPrice[5] = {17, 18, 19, 20, 21};
constexpr int kBidVol[5] = {22, 23, 24, 25, 26};
constexpr int kAskPrice[5] = {27, 28, 29, 30, 31};
constexpr int kAskVol[5] = {32, 33, 34, 35, 36};

// Zero and the two extremes of a 32-bit int all count as "no value", so a field that is really 0
// is treated as absent too.
bool Missing(int v) { return v == 0 || v == 0x7FFFFFFF || v == static_cast<int>(0x80000000u); }

// Virtual-key codes of the hot-key actions 0-11.
constexpr UINT kActionKeys[12] = {37, 39, 38, 40, 32, 191, 56, 53, 55, 36, 111, 106};

// InitHeader in WM_CREATE is told there are seven entries, and the row constructor adds seven
// cells in the same order. A column added here needs a cell there and a new count in the
// InitHeader call.
const SorvikFieldReport kColumns[7] = {
    {RUNTIME_CLASS(CDatReportCol), 0, 60500, 38, -1, 0, 5, 0, 1, 0},
    {RUNTIME_CLASS(CDatReportCol), 1, 60501, 52, -1, 0, 5, 0, 1, 0},
    {RUNTIME_CLASS(CDatReportCol), 2, 60507, 52, -1, 0, 5, 0, 1, 0},
    {RUNTIME_CLASS(CDatReportCol), 3, 60503, 61, -1, 0, 5, 0, 1, 0},
    {RUNTIME_CLASS(CDatReportCol), 4, 60508, 52, -1, 0, 5, 0, 1, 0},
    {RUNTIME_CLASS(CDatReportCol), 5, 60505, 52, -1, 0, 5, 0, 1, 0},
    {RUNTIME_CLASS(CDatReportCol), 6, 60506, 38, -1, 0, 5, 0, 1, 0},
};

// Makes a one-entry list. That entry, at index 0, is where CQTCancelItemButton keeps its shown
// state. The caller owns the list until a button takes it, and each button needs a list of its
// own, or showing one would show the other.
CQTActionArgs* CancelActions() {
    auto* a = new CQTActionArgs;
    a->Add(CQTLadderWnd3::kCancelAction, 14, TRUE, 0);
    return a;
}

} // namespace

// ---------------------------------------------------------------------------
// Rows

BOOL CQTCancelItemButton::IsShown() const {
    // The shown state lives in the first action of the list, not in the button. A button with no
    // list or no first action counts as hidden.
    CActionArg* a = m_pActions ? m_pActions->GetAt(0) : nullptr;
    return a && a->nShown != 0;
}

void CQTCancelItemButton::SetShown(BOOL bShown) {
    // Does nothing when there is no first action, so such a button stays hidden.
    if (CActionArg* a = m_pActions ? m_pActions->GetAt(0) : nullptr) a->nShown = bShown ? 1 : 0;
}

int CQTCancelItemButton::Draw(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs) {
    // A hidden button is drawn as a plain record item, which leaves an ordinary cell in its place.
    if (IsShown()) return CQTReportItemButton::Draw(pDrawArgs);
    return CXTPReportRecordItem::Draw(pDrawArgs);
}

void CQTCancelItemButton::OnClick(XTP_REPORTRECORDITEM_CLICKARGS* pClickArgs) {
    // The hidden state has to be tested here as well as in Draw, or a click on the blank cell
    // would still run the base class's button handling.
    if (IsShown()) CQTReportItemButton::OnClick(pClickArgs);
}

IMPLEMENT_DYNAMIC(CQuickTradeRec3, CStockTradeRec)

namespace {

// A cell into a ladder row; freed when the row cannot take it.
void AddLadderCell(CQuickTradeRec3* row, CXTPReportRecordItem* cell) {
    // Holds the cell while AddItem runs, so an exception there frees it. The release comes after
    // the call because from then on the row has the cell.
    std::unique_ptr<CXTPReportRecordItem> owned(cell);
    row->AddItem(owned.get());
    owned.release();
}

// A button cell that takes its list (the list freed when no cell is made).
CQTCancelItemButton* NewLadderButton(std::unique_ptr<CQTActionArgs>& actions) {
    // The button is made before the list is released: if new throws, the unique_ptr still owns the
    // list and frees it. Releasing first would leak it.
    auto* button = new CQTCancelItemButton(actions.get());
    actions.release();
    return button;
}

} // namespace

CQuickTradeRec3::CQuickTradeRec3(CQTActionArgs* pActions0, CQTActionArgs* pActions6)
    : CStockTradeRec(FALSE, nullptr, nullptr, nullptr) {
    // Both lists are taken over before any cell is made, so an exception at any later step frees
    // whichever list has not yet gone to a button.
    std::unique_ptr<CQTActionArgs> first(pActions0), second(pActions6);
    // The order of these calls fixes the cell numbers: 0 and 6 are the cancel buttons, 1 to 5 the
    // texts. Text(), Button(), RefreshRow and OrderFromCell all rely on it.
    AddLadderCell(this, NewLadderButton(first));
    AddLadderCell(this, new CQTReportItemText(GetColor(55), GetColor(60), TRUE, GetColor(62), 0, " ", TRUE));
    AddLadderCell(this, new CQTReportItemText(GetColor(56), GetColor(60), TRUE, GetColor(62), 0, " ", TRUE));
    AddLadderCell(this, new CQTReportItemText(GetColor(57), GetColor(62), FALSE, GetColor(62), 0, " ", FALSE));
    AddLadderCell(this, new CQTReportItemText(GetColor(58), GetColor(61), TRUE, GetColor(62), 0, " ", TRUE));
    AddLadderCell(this, new CQTReportItemText(GetColor(59), GetColor(61), TRUE, GetColor(62), 0, " ", TRUE));
    AddLadderCell(this, NewLadderButton(second));
}

CQuickTradeRec3::~CQuickTradeRec3() = default;

void CQuickTradeRec3::GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs, XTP_REPORTRECORDITEM_METRICS* pMetrics) {
    if (!pMetrics) return;
    // A selected row of a focused ladder shows light green behind each
    // cell's own text colour; the column dividers are grey.
    CXTPReportPaintManager* paint =
        pDrawArgs && pDrawArgs->pControl ? pDrawArgs->pControl->GetPaintManager() : nullptr;
    // The highlight and grid colours are set on the paint manager, which belongs to the whole
    // control and not to a cell. They are therefore written again for each cell whose metrics are
    // asked for.
    if (paint) {
        // Comes first because the foreground test below reads what the cell has just filled in.
        if (pDrawArgs->pItem) pDrawArgs->pItem->GetItemMetrics(pDrawArgs, pMetrics);
        if (pMetrics->clrForeground != XTP_REPORT_COLOR_DEFAULT)
            paint->m_clrHighlightText.SetCustomValue(pMetrics->clrForeground);
        paint->m_clrHighlight.SetCustomValue(RGB(196, 223, 155));
        paint->SetGridColor(RGB(128, 128, 128));
    }
    // Written last, so it replaces any background the cell's own metrics put there.
    pMetrics->clrBackground = GetColor(14);
}

CQTReportItemText* CQuickTradeRec3::Text(int column) const {
    // Columns 1 to 5 hold texts; any other number gives null, as does a cell of another type.
    // Callers have to test the result.
    return column >= 1 && column <= 5 ? dynamic_cast<CQTReportItemText*>(GetItem(column)) : nullptr;
}

CQTCancelItemButton* CQuickTradeRec3::Button(int column) const {
    // The counterpart of Text() for the two cancel columns, with null for any other column.
    return column == 0 || column == 6 ? dynamic_cast<CQTCancelItemButton*>(GetItem(column)) : nullptr;
}

// ---------------------------------------------------------------------------
// The grid answers the quick-price buttons from the ladder's quote.

class CQTLadderWnd3::Grid : public CQTDatReportCtrl3 {
public:
    explicit Grid(CQTLadderWnd3* owner) : m_owner(owner) {}
    BOOL GetQuoteFieldText(int nField, CString& strText) override {
        // The key is asked of the window on each call, so the grid follows a change of symbol
        // without being told.
        CStockKey* key = m_owner->Key();
        if (!key) return FALSE;
        int v = key->GetField(nField);
        if (Missing(v) || v < 0) return FALSE;
        // The field is a whole number in the symbol's smallest price unit; the key turns it into
        // text. Text that is blank after trimming is reported as no quote.
        key->GetPriceString(v, strText);
        strText.Trim();
        return !strText.IsEmpty();
    }

    // The rows on screen as a locked ladder paints them (the highest price in
    // the first place, the lowest two places above the cut row, the rows
    // stretched to fill the area), also between a layout and the next paint:
    // a click comes before the paint and must find the row it was shown.
    void AdjustLayout() override {
        // The base layout runs first and stands as it is for an unlocked ladder. For a locked one
        // PlaceScreenRows then puts the rows in their pinned places.
        CQTDatReportCtrl3::AdjustLayout();
        if (!GetSafeHwnd() || !m_owner->IsLocked()) return;
        const CRect area = GetReportRectangle();
        // The lowest price is at row count - 2, so fewer than two rows leave nothing to pin.
        if (GetRows()->GetCount() < 2 || area.IsRectEmpty()) return;
        PlaceScreenRows(nullptr, area, true);
    }

protected:
    // A locked ladder shows its highest and lowest prices in pinned places.
    // The kit would scroll a pressed row into view as it takes the focus:
    // the page would move under the mouse and the click land on another
    // price. While locked no row takes the focus.
    BOOL OnFocusChanging(CXTPReportRow* pNewRow, CXTPReportColumn* pNewColumn) override {
        if (m_owner->IsLocked()) return FALSE;
        return CQTDatReportCtrl3::OnFocusChanging(pNewRow, pNewColumn);
    }

private:
    // Not owned. The window holds the grid through m_pGrid, so the window is there for as long as
    // the grid is.
    CQTLadderWnd3* m_owner;
};

// ---------------------------------------------------------------------------

CQTLadderWnd3::CQTLadderWnd3() : m_pGrid(std::make_unique<Grid>(this)) {
    // Slot i answers to keys[i] and starts with the scheme colour fills[i] and text colour 0. The
    // two can differ: slot 1 has key 56 but starts with colour 55, and slot 11 has key 41 but
    // starts with colour 51. ApplySettings may recolour the slots later, in this same order.
    const int keys[14] = {55, 56, 57, 58, 59, 63, 64, 65, 66, 50, 51, 41, 54, 53};
    const int fills[14] = {55, 55, 57, 59, 59, 63, 64, 65, 66, 50, 51, 51, 54, 51};
    for (int i = 0; i < 14; ++i) m_slots[i] = {keys[i], GetColor(fills[i]), 0};
}

CQTLadderWnd3::~CQTLadderWnd3() {
    // The window is destroyed here, while the object is still a CQTLadderWnd3, so WM_DESTROY
    // reaches this class's WindowProc with the grid and the order maps alive. In the base
    // destructor it would be too late for that.
    if (GetSafeHwnd()) DestroyWindow();
}

BOOL CQTLadderWnd3::Create(CWnd* pParent, UINT nID, const RECT& rect) {
    // Fails also when the grid or its header cannot be made, because WindowProc then answers
    // WM_CREATE with -1. WS_CLIPCHILDREN keeps the painting of the frame off the grid.
    return CWnd::Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect, pParent, nID);
}

CStockKey* CQTLadderWnd3::Key() const {
    // Looked up afresh on each call and not stored. The result is null without a pool or a symbol,
    // or when the pool returns none, so callers test it.
    return m_pPool && !m_strSymbol.IsEmpty() ? m_pPool->GetPoolStockKey(m_strSymbol.GetString()) : nullptr;
}

int CQTLadderWnd3::GetDecimalBase() const {
    CStockKey* key = Key();
    // Ten to the power of the symbol's decimals: two decimals give 100, and no key gives 1.
    int base = 1;
    for (int i = key ? key->GetDecimalPt() : 0; i > 0; --i) base *= 10;
    return base;
}

// Applies to the user's own quantities; quote volumes are shown as they arrive. The division is a
// whole-number one, so with deal 0 a quantity of 2500 shows as 2.
int CQTLadderWnd3::VolUnit() const { return m_nDeal == 0 ? 1000 : 1; }

int CQTLadderWnd3::CurrentPrice(CStockKey* key) const {
    // Falls back to a second field when there is no last price. That one may be missing too, so
    // the result can still be "no value" and BuildRowsAroundPrice tests it again.
    int c = key->GetField(FID_LAST);
    if (Missing(c)) c = key->GetField(FID_REF_STAND_IN);
    return c;
}

int CQTLadderWnd3::GetRowPrice(int row) const {
    // Gives 0 both for a row outside the list and for a row without a price, such as the closing
    // one, so callers need a single test.
    return row >= 0 && row < static_cast<int>(m_prices.size()) ? m_prices[static_cast<size_t>(row)] : 0;
}

int CQTLadderWnd3::FindRow(int nPrice) const {
    // Zero is refused because the closing entry of the list is 0 and would match.
    if (nPrice == 0) return -1;
    // Both bounds are needed: SetSymbol empties m_prices while m_nCount still has the old number
    // of rows.
    for (int i = 0; i < m_nCount && i < static_cast<int>(m_prices.size()); ++i)
        if (m_prices[static_cast<size_t>(i)] == nPrice) return i;
    return -1;
}

void CQTLadderWnd3::SetStockPool(CStockkeyPoolMgr* pPool) { m_pPool = pPool; }

void CQTLadderWnd3::ClearCursors() {
    // A row of -1 means "not placed": in key mode RefreshRow puts such a cursor on the current
    // price when it fills that row. The prices go to 0 as well, which keeps the arrow keys from
    // sending an order until a cursor has a price again.
    m_nBuyCursor = m_nSellCursor = -1;
    m_nBuyCursorPrice = m_nSellCursorPrice = 0;
}

void CQTLadderWnd3::SetButtonCaptions() {
    if (!m_pGrid->GetSafeHwnd()) return;
    CString buy, sell;
    // Deal 0 has captions of its own because OnFooterCommand sends another kind of price for it
    // from these same two buttons.
    buy.LoadString(m_nDeal == 0 ? 60531 : 60525);
    sell.LoadString(m_nDeal == 0 ? 60532 : 60526);
    if (CXTButton* b = m_pGrid->GetFooterButton(25101)) b->SetWindowText(buy);
    if (CXTButton* b = m_pGrid->GetFooterButton(25104)) b->SetWindowText(sell);
}

int CQTLadderWnd3::SetSymbol(const CString& symbol, int deal) {
    // An empty symbol leaves the ladder as it was; ClearSymbol is the way to empty it.
    if (symbol.IsEmpty()) return 0;
    ClearCursors();
    m_strSymbol = symbol;
    m_nDeal = deal;
    // The maps are keyed by price alone, so orders of the old symbol would show up at equal prices
    // of the new one. The orders of the new symbol have to be given through SetOrders after this
    // call.
    m_buy.clear();
    m_sell.clear();
    // Emptied so that BuildPriceRows cannot take its early exits and keep the old symbol's prices.
    m_prices.clear();
    RefreshLadder();
    CentreOnCurrentPrice();
    SetButtonCaptions();
    return 1;
}

int CQTLadderWnd3::ClearSymbol(int flag) {
    // Only a flag of 0 clears the ladder; any other value returns 0 with nothing changed.
    if (flag != 0) return 0;
    ClearCursors();
    m_strSymbol.Empty();
    m_nDeal = 0;
    m_buy.clear();
    m_sell.clear();
    m_prices.clear();
    m_nCount = 0;
    m_nCurRow = 0;
    if (m_pGrid->GetSafeHwnd()) {
        m_pGrid->ClearMarks();
        m_pGrid->ResetContent(FALSE);
        m_pGrid->Populate();
        CentreOnCurrentPrice();
        SetButtonCaptions();
        CRect rc;
        m_pGrid->GetClientRect(&rc);
        // Sends the grid its own present size, so it goes through its size handling again although
        // the size has not changed.
        m_pGrid->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(rc.Width(), rc.Height()));
    }
    return 1;
}

int CQTLadderWnd3::ScaledPrice(const COrder* order) const {
    CStockKey* key = Key();
    // Turns the order's price into the whole-number unit of the ladder's rows. A null order, no
    // key, a failed conversion, a result of zero or less and one too large for an int all give 0,
    // which AddOwnOrder takes as "no price".
    std::int64_t scaled = 0;
    if (!order || !key || !order->Price.ToScaled(key->GetDecimalPt(), &scaled)) return 0;
    if (scaled <= 0 || scaled > 0x7FFFFFFF) return 0;
    return static_cast<int>(scaled);
}

void CQTLadderWnd3::AddOwnOrder(const COrder* order) {
    // Adds to what the map already has, so an order passed twice counts twice; SetOrders clears
    // the maps first and UpdatePriceLevel erases the level. An order with Vol 5, CancelVol 5 and
    // MatchVol 0 is skipped, while one with CancelVol 3 and MatchVol 2 is kept for the sake of its
    // fill.
    if (!order || order->Vol == 0) return;
    // An order cancelled whole before any fill leaves nothing at its price.
    if (order->Vol - order->CancelVol <= 0 && order->MatchVol == 0) return;
    if (order->BS != VT_BS_BUY && order->BS != VT_BS_SELL) return;
    int price = ScaledPrice(order);
    if (price == 0) return;
    auto& map = order->BS == VT_BS_BUY ? m_buy : m_sell;
    // The first order at a price creates the entry and later ones add to it. The side and the
    // price are simply written again, being the same for orders that share a key.
    CQTPriceOrder& e = map[price];
    e.bBuy = order->BS == VT_BS_BUY;
    e.dPrice = order->Price.ToDouble();
    e.Add(order->Vol, order->CancelVol, order->MatchVol);
}

int CQTLadderWnd3::SetOrders(const std::vector<const COrder*>* orders) {
    // Null changes nothing, whereas an empty list is a valid answer and removes all the orders
    // shown.
    if (!orders) return 0;
    m_buy.clear();
    m_sell.clear();
    for (const COrder* o : *orders) AddOwnOrder(o);
    RefreshLadder();
    return 1;
}

int CQTLadderWnd3::UpdatePriceLevel(int nPrice, char side, const std::vector<const COrder*>& orders) {
    // Replaces one price on one side. The entry is erased first, so a list without a matching
    // order removes the level and one with matches does not count them on top of the old sums.
    // Orders of another side or price in the list are passed over.
    if (side != VT_BS_BUY && side != VT_BS_SELL) return 0;
    (side == VT_BS_BUY ? m_buy : m_sell).erase(nPrice);
    for (const COrder* o : orders)
        if (o && o->BS == side && ScaledPrice(o) == nPrice) AddOwnOrder(o);
    // A price that is not in the list still has its map entry updated; it is just not drawn now,
    // nor are the totals, until a later refresh.
    int row = FindRow(nPrice);
    if (row >= 0 && m_pGrid->GetSafeHwnd()) {
        // The row comes before the totals because both may be the same record: the totals are
        // written over the last row on the page and must win.
        RefreshRow(row);
        RefreshTotalsRow();
        m_pGrid->RedrawControl();
    }
    return 1;
}

// ---- Price list

int CQTLadderWnd3::BuildRowsAroundPrice(CStockKey* key, int cur) {
    // Lists 101 rows: the current price at index 50, fifty prices above it, up to 49 below it, and
    // a closing 0 at index 100. Returns 1 when the list was written and 0 when the old one was
    // kept.
    constexpr int N = 50;
    // Without a usable price the rows are there but all hold 0. The current row is then 0, which
    // also makes MoveCursors do nothing.
    if (cur < 1 || Missing(cur)) {
        m_prices.assign(2 * N + 1, 0);
        m_nCount = 2 * N + 1;
        m_nCurRow = 0;
        return 1;
    }
    // An unlocked list that already has prices is kept, so the rows do not shift under the user as
    // the price moves; m_nCurRow stays as it was. An all-zero list fails the last test and is
    // replaced once a price arrives.
    if (!m_prices.empty() && !m_bLock && m_prices[0] != 0) return 0;
    m_nCurRow = N;
    m_nCount = 2 * N + 1;
    m_prices.assign(static_cast<size_t>(m_nCount), 0);
    m_prices[N] = cur;
    // Works upward, each row taking its price from the one below it, so the loop has to run from
    // index 49 down to 0.
    for (int i = N - 1; i >= 0; --i) {
        int p = m_prices[static_cast<size_t>(i + 1)];
        int up = key->FindUpperPrice1(p);
        // When the lookup gives no higher price, the spread is added instead. It is asked for at p
        // + 1, the side being moved to, because the tick may change at p.
        if (up == p || Missing(up)) up = p + key->FindSpread(p + 1, nullptr);
        m_prices[static_cast<size_t>(i)] = up;
    }
    // Once a price reaches 0 the rest stay 0, since p - 1 >= 1 no longer holds: after a price of 1
    // comes 0, and then 0 down to the end.
    for (int j = N + 1; j <= 2 * N - 1; ++j) {
        int p = m_prices[static_cast<size_t>(j - 1)];
        int down = 0;
        if (p - 1 >= 1) {
            down = key->FindLowerPrice1(p);
            if (down == p || Missing(down)) down = p - key->FindSpread(p - 1, nullptr);
            if (down < 1) down = 0;
        }
        m_prices[static_cast<size_t>(j)] = down;
    }
    // The last entry has no price, so the lowest price row is at count - 2, the index used for it
    // throughout.
    m_prices[2 * N] = 0;
    return 1;
}

int CQTLadderWnd3::BuildPriceRows() {
    CStockKey* key = Key();
    if (!key) return 0;
    const size_t before = m_prices.size();
    int U = key->GetField(FID_UPPER), L = key->GetField(FID_LOWER), C = CurrentPrice(key);
    // Without both limits, or with limits that make no range, the list is built around the current
    // price. The first build goes this way even when the limits are known; later ones with valid
    // limits go on to the full range.
    if (Missing(U) || Missing(L) || U <= L || !m_bFirstBuilt) {
        m_bFirstBuilt = TRUE;
        (void)before;
        return BuildRowsAroundPrice(key, C);
    }
    // The list already fits these limits and this current price. The lower limit is compared at
    // size - 2 because the last entry is the closing 0.
    if (m_prices.size() >= 2 && m_prices[0] == U && m_prices[m_prices.size() - 2] == L && m_nCurRow >= 0 &&
        m_nCurRow < static_cast<int>(m_prices.size()) && m_prices[static_cast<size_t>(m_nCurRow)] == C)
        return 0;
    // From the upper limit down one tick a row to the first price at or below
    // the lower limit; the current-price row is the number of prices above it.
    m_prices.clear();
    // With U = 110, L = 100, a tick of 5 and C = 105, the list becomes 110, 105, 100, 0. One price
    // lies above C, so m_nCurRow is 1, and m_nCount is 4.
    m_nCurRow = 0;
    int P = U;
    m_prices.push_back(U);
    while (P > L) {
        if (C < P) ++m_nCurRow;
        int next = key->FindLowerPrice(P);
        // Covers a lookup that stays put, goes up or gives no value. The step is at least 1, so P
        // falls each time and the loop reaches L.
        if (next == P || Missing(next) || next > P) next = P - std::max(1, key->FindSpread(P - 1, nullptr));
        P = next;
        m_prices.push_back(P);
        if (m_prices.size() > 20000) break;  // a broken tick table never runs away
    }
    m_prices.push_back(0);
    m_nCount = static_cast<int>(m_prices.size());
    // Compares the length alone, since 1 asks RefreshLadder for new rows. Other prices in a list
    // of the same length fit in the rows already there, and RefreshRow fills them in.
    return m_prices.size() != before ? 1 : 0;
}

void CQTLadderWnd3::RebuildRows() {
    if (!m_pGrid->GetSafeHwnd()) return;
    // Rows are remade only when their number is wrong; their contents are RefreshRow's work. A
    // call after a rebuilt list of the same length therefore costs nothing.
    if (m_pGrid->GetRecords()->GetCount() == m_nCount) return;
    m_pGrid->BeginUpdate();
    m_pGrid->ClearMarks();
    m_pGrid->ResetContent(FALSE);
    for (int i = 0; i < m_nCount; ++i) {
        // A row that cannot be built (memory exhausted) leaves its level
        // without a row; the next levels still get theirs.
        try {
            std::unique_ptr<CQuickTradeRec3> row(new CQuickTradeRec3(CancelActions(), CancelActions()));
            m_pGrid->AddRecord(row.get());
            // Released after AddRecord has returned, so an exception on the way still frees the
            // row.
            row.release();
        } catch (const std::bad_alloc&) {
            // With a row short, the record count no longer equals m_nCount, so the next
            // RefreshLadder comes here again and tries to build them all.
            CString text;
            text.Format("row %d could not be built", i);
            CQvLogMgr::WriteLog("CQTLadderWnd3", "REBUILD_ROWS", text);
        }
    }
    m_pGrid->Populate();
    // Follows Populate because it works with the grid's rows, and returns at once when there are
    // none.
    CentreOnCurrentPrice();
    m_pGrid->EndUpdate();
}

// ---- Refreshing

void CQTLadderWnd3::ColourOf(int key, COLORREF& fill, COLORREF& text) const {
    // The slots come first, as they carry the user's colours. A key outside the 14 slots gets its
    // scheme colour with text colour 0.
    for (const Slot& s : m_slots)
        if (s.key == key) {
            fill = s.fill;
            text = s.text;
            return;
        }
    fill = GetColor(key);
    text = 0;
}

// Fills the record of list row `row` (the locked ladder's grid shows records
// 0 and count - 2 in its pinned places).
void CQTLadderWnd3::RefreshRow(int row) {
    const int record = row;
    CXTPReportRecords* records = m_pGrid->GetRecords();
    if (record < 0 || record >= records->GetCount()) return;
    auto* rec = dynamic_cast<CQuickTradeRec3*>(records->GetAt(record));
    if (!rec) return;
    CStockKey* key = Key();
    const int P = GetRowPrice(row);
    // Stays 0 without a key; the tests for the current price below check for that, so empty rows
    // are not taken for it.
    const int C = key ? CurrentPrice(key) : 0;
    const int unit = VolUnit();
    auto colour = [&](CQTReportItemText* cell, int slot) {
        COLORREF f, t;
        ColourOf(slot, f, t);
        cell->SetFillColor(f);
        cell->SetTextColor(t);
    };
    // Writes the user's own orders at this price as quantity(filled): with deal 0, a quantity of
    // 3000 with 1000 filled gives "3(1)". A price without orders gives a single space.
    auto own = [&](const std::map<int, CQTPriceOrder>& map) {
        CString s(" ");
        auto it = P ? map.find(P) : map.end();
        if (it != map.end())
            s.Format("%lld(%lld)", static_cast<long long>(it->second.nQuantity / unit),
                     static_cast<long long>(it->second.nFilled / unit));
        return s;
    };
    // Looks for this row's price among the five quoted levels of one side and writes that level's
    // volume. A row between the levels or outside them stays blank.
    auto level = [&](const int* prices, const int* vols) {
        CString s(" ");
        if (!key || P == 0) return s;
        for (int i = 0; i < 5; ++i) {
            int lp = key->GetField(prices[i]);
            if (lp != 0 && !Missing(lp) && lp == P) {
                int v = key->GetField(vols[i]);
                if (!Missing(v)) s.Format("%d", v);
            }
        }
        return s;
    };
    for (int c = 1; c <= 5; ++c) {
        CQTReportItemText* cell = rec->Text(c);
        if (!cell) continue;
        cell->SetPriceUpDown(0);
        switch (c) {
        case 1: cell->SetValue(own(m_buy)); colour(cell, 55); break;
        case 2: cell->SetValue(level(kBidPrice, kBidVol)); colour(cell, 56); break;
        case 4: cell->SetValue(level(kAskPrice, kAskVol)); colour(cell, 58); break;
        case 5: cell->SetValue(own(m_sell)); colour(cell, 59); break;
        case 3: {
            CString text(" ");
            if (P != 0 && key) key->GetPriceString(P, text);
            if (text.IsEmpty()) text = " ";
            cell->SetValue(text);
            cell->SetPriceValue(P);
            // The mark of the current price is shown on a locked ladder only; an unlocked one
            // shows the price by its colour.
            cell->SetCurPriceMark(C != 0 && P == C && m_bLock);
            // Cursors not yet placed start here, on the current price, and so stay at -1 until
            // that row is filled in key mode.
            if (m_bKeyMode && P != 0 && P == C) {
                if (m_nBuyCursor == -1) m_nBuyCursor = row;
                if (m_nSellCursor == -1) m_nSellCursor = row;
            }
            // The price under a cursor is stored as its row is filled, and OnKey sends orders at
            // the stored price. Code that moves a cursor must therefore refresh its row before the
            // next key, as MoveCursors does.
            const bool buyHere = m_nBuyCursor == row, sellHere = m_nSellCursor == row;
            if (buyHere) m_nBuyCursorPrice = P;
            if (sellHere) m_nSellCursorPrice = P;
            // Tested before the cursors, so a cursor on the first or the lowest price row keeps
            // the red or green fill. With both cursors on one row, neither cursor colour is used
            // and the row is coloured as if it had none.
            if (row == 0 || row == m_nCount - 2) {
                // The limit rows: red and green behind the text colour the
                // cell already has.
                cell->SetFillColor(row == 0 ? RGB(255, 0, 0) : RGB(0, 255, 0));
            } else if (buyHere && !sellHere) {
                colour(cell, 65);
            } else if (sellHere && !buyHere) {
                colour(cell, 66);
            } else if (P == C && C != 0 && key) {
                // The mark is accepted as the text "1", the character code of '1' or the number 1,
                // and likewise for 2. Anything else leaves the ordinary price colour.
                CString mark;
                key->GetFieldString(FID_TICK_MARK, mark);
                int tick = key->GetField(FID_TICK_MARK);
                bool one = mark == "1" || tick == '1' || tick == 1;
                bool two = mark == "2" || tick == '2' || tick == 2;
                colour(cell, one ? 63 : two ? 64 : 57);
            } else {
                colour(cell, 57);
            }
            break;
        }
        }
    }
    // A cancel button is shown while part of the quantity here is unfilled: 5 with 2 filled shows
    // it, 5 with 5 filled hides it.
    auto open = [&](const std::map<int, CQTPriceOrder>& map) {
        auto it = P ? map.find(P) : map.end();
        return it != map.end() && it->second.nFilled < it->second.nQuantity;
    };
    if (CQTCancelItemButton* b = rec->Button(0)) b->SetShown(open(m_buy));
    if (CQTCancelItemButton* b = rec->Button(6)) b->SetShown(open(m_sell));
}

int CQTLadderWnd3::GetTotalsRow() {
    if (!m_pGrid->GetSafeHwnd() || m_nCount == 0) return -1;
    // The totals have no record of their own: they are written over whichever row is last on the
    // page. They move as the page scrolls, so the index is worked out anew on each call.
    int top = m_pGrid->GetTopRowIndex();
    int fit = m_pGrid->RowsFitting(top, TRUE);
    if (fit <= 0) return -1;
    // With row 20 on top and 15 rows fitting, the totals are in row 34. A list that ends sooner
    // has them in its last row.
    return std::min(top + fit - 1, m_nCount - 1);
}

void CQTLadderWnd3::RefreshTotalsRow() {
    int row = GetTotalsRow();
    CXTPReportRecords* records = m_pGrid->GetRecords();
    // GetTotalsRow gives -1 without a window or when no row fits, and then nothing is written.
    if (row < 0 || row >= records->GetCount()) return;
    auto* rec = dynamic_cast<CQuickTradeRec3*>(records->GetAt(row));
    CStockKey* key = Key();
    if (!rec) return;
    const int unit = VolUnit();
    auto colour = [&](CQTReportItemText* cell, int slot) {
        COLORREF f, t;
        ColourOf(slot, f, t);
        cell->SetFillColor(f);
        cell->SetTextColor(t);
    };
    // The raw quantities are summed and divided once at the end: two orders of 1500 at a unit of
    // 1000 show 3, where dividing each first would give 2. Nothing is shown when there are no
    // orders or all of them are filled.
    auto sums = [&](const std::map<int, CQTPriceOrder>& map) {
        long long q = 0, f = 0;
        for (const auto& [p, e] : map) q += e.nQuantity, f += e.nFilled;
        CString s(" ");
        if (q > 0 && f < q) s.Format("%lld(%lld)", q / unit, f / unit);
        return s;
    };
    // Missing and negative volumes are left out. Without a key the loop does not run and the cell
    // stays blank.
    auto volumes = [&](const int* vols) {
        long long v = 0;
        for (int i = 0; i < 5 && key; ++i) {
            int x = key->GetField(vols[i]);
            if (!Missing(x) && x > 0) v += x;
        }
        CString s(" ");
        if (v > 0) s.Format("%lld", v);
        return s;
    };
    // The record may still have a button from its time as a price row. It is hidden because the
    // totals stand for no single price.
    if (CQTCancelItemButton* b = rec->Button(0)) b->SetShown(FALSE);
    if (CQTCancelItemButton* b = rec->Button(6)) b->SetShown(FALSE);
    if (CQTReportItemText* c = rec->Text(1)) c->SetValue(sums(m_buy)), colour(c, 50);
    if (CQTReportItemText* c = rec->Text(5)) c->SetValue(sums(m_sell)), colour(c, 54);
    if (CQTReportItemText* c = rec->Text(2)) c->SetValue(volumes(kBidVol)), colour(c, 51);
    if (CQTReportItemText* c = rec->Text(4)) c->SetValue(volumes(kAskVol)), colour(c, 53);
    if (CQTReportItemText* c = rec->Text(3)) {
        CString t(" ");
        if (key) key->GetFieldString(FID_TOTALS_TEXT, t);
        if (t.IsEmpty()) t = " ";
        c->SetValue(t);
        // Removes the price and the mark that RefreshRow left in this record, so the cell no
        // longer passes for a price row.
        c->SetPriceValue(0);
        c->SetCurPriceMark(FALSE);
        colour(c, 41);
    }
}

int CQTLadderWnd3::RefreshLadder() {
    if (!m_pGrid->GetSafeHwnd()) return 0;
    m_pGrid->BeginUpdate();
    // Kept so that the cursors can be moved by as many rows as the current price has moved.
    const int oldCur = m_nCurRow;
    // The record count is checked as well, which catches a list whose length changed while there
    // was no window and rows that could not be built earlier.
    if (BuildPriceRows() == 1 || m_pGrid->GetRecords()->GetCount() != m_nCount) RebuildRows();
    if (m_nCurRow != oldCur) {
        if (m_bLock) CentreOnCurrentPrice();
        if (m_bKeyMode && m_nBuyCursor >= 0 && m_nSellCursor >= 0) {
            // If the current row goes from 10 to 12, a cursor at 13 goes to 15 and keeps its
            // distance. The clamp ends at count - 2, the lowest price, so no cursor lands on the
            // closing row.
            const int d = m_nCurRow - oldCur;
            m_nBuyCursor = std::clamp(m_nBuyCursor + d, 0, std::max(0, m_nCount - 2));
            m_nSellCursor = std::clamp(m_nSellCursor + d, 0, std::max(0, m_nCount - 2));
        }
    }
    // Read after the centring above, which may have changed the top row. When no row fits, the
    // update begun earlier must still be ended before returning.
    int first = m_pGrid->GetTopRowIndex();
    int fit = m_nCount > 0 ? m_pGrid->RowsFitting(first, TRUE) : 0;
    if (m_nCount == 0 || fit <= 0) {
        m_pGrid->EndUpdate();
        return 0;
    }
    int last = std::min(first + fit - 1, m_nCount - 1);
    // Fills the rows beyond the page that a spread can reach. With a count of 3 and a step of 2
    // the range grows by 4 rows at the top and 5 at the bottom, so 20 to 34 becomes 16 to 39,
    // within the list.
    if (m_bSpread) {
        first = std::max(0, first - (m_nSpreadCount - 1) * m_nSpreadStep);
        last = std::min(m_nCount - 1, last + (m_nSpreadCount - 1) * m_nSpreadStep + 1);
    }
    for (int r = first; r <= last; ++r) RefreshRow(r);
    if (m_bLock && m_nCount >= 2) {
        // The pinned places show the highest and the lowest price.
        RefreshRow(0);
        RefreshRow(m_nCount - 2);
    }
    // Has to follow all the row refreshes, since one of them may just have written a price over
    // the totals record.
    RefreshTotalsRow();
    m_pGrid->EndUpdate();
    // Prices may now have changed under a mouse that has not moved. A posted mouse move at the
    // present position makes the grid look at the pointer again.
    if (m_bLock && m_bSpread) {
        CPoint pt;
        GetCursorPos(&pt);
        ::ScreenToClient(m_pGrid->GetSafeHwnd(), &pt);
        m_pGrid->PostMessage(WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y));
    }
    m_pGrid->RedrawControl();
    return 1;
}

void CQTLadderWnd3::CentreOnCurrentPrice() {
    if (!m_pGrid->GetSafeHwnd()) return;
    int count = m_pGrid->GetRows()->GetCount();
    if (count == 0) return;
    int page = std::max(1, m_pGrid->RowsFitting(0, TRUE));
    // With 15 rows to a page and the current price in row 50, the top is 50 - 7 + 1 = 44. The
    // clamp keeps the page within the list when the current price is near either end.
    int top = m_nCurRow - page / 2 + 1;
    top = std::clamp(top, 0, std::max(0, count - page));
    m_pGrid->SetTopRow(top);
}

void CQTLadderWnd3::FocusGrid() {
    if (m_pGrid->GetSafeHwnd()) m_pGrid->SetFocus();
}

void CQTLadderWnd3::ToggleLock() {
    // Sends the lock button's command instead of flipping m_bLock here, because the flip goes with
    // the settings, the scrolling and the refresh handled in OnFooterCommand.
    if (m_pGrid->GetSafeHwnd()) m_pGrid->SendMessage(WM_COMMAND, kLockId, 0);
}

// ---- Settings

int CQTLadderWnd3::ApplySettings(const QTModeData* s) {
    if (!s) return 0;
    m_nDblClk = s->GetDblClk();
    m_bRightCancel = s->GetRBtnDel();
    // The ranges bound the number of orders one click can send to 10, and keep the step at 1 or
    // more, without which a spread would not move from its row.
    m_nSpreadCount = std::clamp(s->GetSpreadNum(), 1, 10);
    m_nSpreadStep = std::clamp(s->GetSpreadPt(), 1, 3);
    m_bSpread = s->GetSpreadOrder();
    // The colour list: exactly 14 whole triples recolour the slots.
    CUIntArray2 list;
    if (list.FromString(s->GetColourText()) && list.GetSize() / 3 == 14) {
        for (int i = 0; i < 14; ++i) {
            // The third number of each triple is not used here. The triples follow the order of
            // the slots set up in the constructor.
            m_slots[i].fill = list[3 * i];
            m_slots[i].text = list[3 * i + 1];
        }
    }
    // Compared before m_bKeyMode takes the new value. Switching the mode drops the cursors, so key
    // mode starts again from the current price.
    if (s->GetKeyEnable() != m_bKeyMode) ClearCursors();
    m_bKeyMode = s->GetKeyEnable() != 0;
    CUIntArray actions;
    s->GetKeyCheck(actions);
    // Both lists are built from nothing each time, so an action the user has switched off loses
    // its key.
    m_keyActions.clear();
    m_hotKeys.clear();
    for (INT_PTR i = 0; i < actions.GetSize(); ++i) {
        UINT a = actions[i];
        // kActionKeys has 12 entries, and this keeps a larger number from reading beyond it.
        if (a >= 12) continue;
        m_keyActions.push_back(a);
        m_hotKeys[kActionKeys[a]] = static_cast<int>(a);
        // Two actions have a second key: 5 is reached by 191 and 111, 6 by 56 and 106. The second
        // key is added to m_hotKeys only, not to m_keyActions.
        if (a == 5) m_hotKeys[kActionKeys[10]] = 10;
        if (a == 6) m_hotKeys[kActionKeys[11]] = 11;
    }
    // Key mode rules out spread orders. This has to come before the copying below, or the grid
    // would still have the spread on.
    if (m_bKeyMode) m_bSpread = FALSE;
    // The grid works from copies of these settings, so a change made to the window's members alone
    // would not reach it.
    m_pGrid->m_nDblClickMode = m_nDblClk;
    m_pGrid->m_bRightCancel = m_bRightCancel;
    m_pGrid->m_bSpreadOn = m_bSpread;
    m_pGrid->m_nSpreadCount = m_nSpreadCount;
    m_pGrid->m_nSpreadStep = m_nSpreadStep;
    m_pGrid->m_bKeyEnable = m_bKeyMode;
    if (CXTButton* lock = m_pGrid->GetSafeHwnd() ? m_pGrid->GetFooterButton(kLockId) : nullptr)
        lock->SetChecked(s->GetFiveCenter() != 0);
    // True when the lock changed through the settings. After a press of the lock button m_bLock
    // already has the new value, so the block is skipped and the list is not built twice.
    if ((s->GetFiveCenter() != 0) != (m_bLock != 0)) {
        m_bLock = s->GetFiveCenter() != 0;
        m_pGrid->m_bScrollEnabled = !m_bLock;
        if (m_bLock && m_pGrid->GetSafeHwnd()) m_pGrid->SetFocusedRow(nullptr);
        // An unlocked list would otherwise be kept as it is by BuildRowsAroundPrice.
        m_prices.clear();
        RefreshLadder();
        CentreOnCurrentPrice();
    }
    return 1;
}

// ---- Orders from cells

void CQTLadderWnd3::OrderFromCell(int row, int column, BOOL bCancel, BOOL bPlace) {
    // The flags choose the act: bCancel comes from the cancel buttons, bPlace sends an order, and
    // neither of them, as from a right click, cancels the user's orders at that price. A click on
    // the price column does nothing.
    if (row < 0 || row >= m_nCount || row >= static_cast<int>(m_prices.size()) || column < 0 || column > 6) return;
    const int P = m_prices[static_cast<size_t>(row)];
    if (P == 0 || !Key() || !m_pContext) return;
    auto cancelAt = [&](char side) {
        const auto& map = side == VT_BS_BUY ? m_buy : m_sell;
        // The context is called only if the ladder knows of an order at this price on this side.
        if (map.count(P)) m_pContext->CancelAtPrice(P, side);
    };
    switch (column) {
    case 0: if (bCancel) cancelAt(VT_BS_BUY); break;
    case 6: if (bCancel) cancelAt(VT_BS_SELL); break;
    case 1:
    case 2:
    case 4:
    case 5: {
        const char side = column <= 2 ? VT_BS_BUY : VT_BS_SELL;
        if (bCancel) break;
        if (bPlace) {
            // A spread starts at the clicked row, so PlaceSpreadOrders gets the row and not the
            // price.
            if (m_bSpread) PlaceSpreadOrders(side, row);
            else m_pContext->SendOrder(side, QT_PRICE_LIMIT, P);
        } else {
            cancelAt(side);
        }
        break;
    }
    default:
        break;
    }
}

void CQTLadderWnd3::PlaceSpreadOrders(char side, int row) {
    if (!m_pContext) return;
    // Buys step down the list to lower prices, sells step up to higher ones. From row 20 with a
    // step of 2 and a count of 3, a buy takes rows 20, 22 and 24, a sell 20, 18 and 16. Running
    // off the list ends the spread early.
    const int step = std::max(1, m_nSpreadStep) * (side == VT_BS_BUY ? 1 : -1);
    std::vector<int> prices;
    for (int k = 0, r = row; k < m_nSpreadCount && r >= 0 && r < m_nCount; ++k, r += step) {
        // The totals row and empty rows are passed over but counted.
        if (r == GetTotalsRow()) continue;
        int p = GetRowPrice(r);
        if (p != 0) prices.push_back(p);
    }
    // The prices go out in a single call, and none is made when no row had a price.
    if (!prices.empty()) m_pContext->SendOrders(side, QT_PRICE_LIMIT, prices);
}

// Returns nonzero for a notification it has dealt with; for 0, WindowProc passes the message on to
// CWnd.
LRESULT CQTLadderWnd3::OnGridNotify(NMHDR* pHdr) {
    // Only these notifications carry a row and a column.
    const UINT code = pHdr->code;
    if (code != NM_CLICK && code != NM_DBLCLK && code != NM_RCLICK && code != NM_RDBLCLK && code != DAT_NM_ACTIONCLICK)
        return 0;
    auto* nm = reinterpret_cast<XTP_NM_REPORTRECORDITEM*>(pHdr);
    if (!nm->pRow || !nm->pColumn || !Key()) return 0;
    const int row = nm->pRow->GetIndex();
    const int column = nm->pColumn->GetItemIndex();
    // The totals cover a row that still has a price in m_prices, so without this test a click on
    // them would send an order at a price the user cannot see.
    if (row == GetTotalsRow()) return 0;
    switch (pHdr->code) {
    // The subtraction is unsigned and stays right when the tick count wraps around.
    case NM_CLICK:
        // In single-click mode the release that ends a double click is not a
        // second click: a double click sends one order.
        if (m_nDblClk == 0 && !(m_dwDblClkTick && GetTickCount() - m_dwDblClkTick <= GetDoubleClickTime()))
            OrderFromCell(row, column, FALSE, TRUE);
        // Cleared by each click, so a double click suppresses one release and the next real click
        // works at once.
        m_dwDblClkTick = 0;
        break;
    case NM_DBLCLK:
        // The tick is kept at 1 or more because 0 stands for "no double click pending".
        if (m_nDblClk != 0) OrderFromCell(row, column, FALSE, TRUE);
        else m_dwDblClkTick = std::max<DWORD>(1, GetTickCount());
        break;
    case NM_RCLICK:
        // Cancelling follows the mode for placing orders: one right click in single-click mode, a
        // double one otherwise.
        if (m_bRightCancel && m_nDblClk == 0) OrderFromCell(row, column, FALSE, FALSE);
        break;
    case NM_RDBLCLK:
        if (m_bRightCancel && m_nDblClk != 0) OrderFromCell(row, column, FALSE, FALSE);
        break;
    case DAT_NM_ACTIONCLICK:
        if (column == 0 || column == 6) OrderFromCell(row, column, TRUE, FALSE);
        break;
    default:
        return 0;
    }
    return 1;
}

void CQTLadderWnd3::OnFooterCommand(UINT id) {
    // For deal 0 the two order buttons send limit-up and limit-down kinds, otherwise market
    // orders. The price passed with them is 0, as the kind stands in its place.
    const char buyKind = m_nDeal == 0 ? QT_PRICE_LIMIT_UP : QT_PRICE_MARKET;
    const char sellKind = m_nDeal == 0 ? QT_PRICE_LIMIT_DOWN : QT_PRICE_MARKET;
    switch (id) {
    case 25100: if (m_pContext) m_pContext->CancelSide(VT_BS_BUY); break;
    case 25105: if (m_pContext) m_pContext->CancelSide(VT_BS_SELL); break;
    // Sending needs a symbol with a key, whereas the two cancel commands above go out without that
    // test.
    case 25101: if (m_pContext && Key()) m_pContext->SendOrder(VT_BS_BUY, buyKind, 0); break;
    case 25104: if (m_pContext && Key()) m_pContext->SendOrder(VT_BS_SELL, sellKind, 0); break;
    case kLockId: {
        QTModeData* s = m_pContext ? m_pContext->GetSettings() : nullptr;
        // With settings at hand the lock is stored there and m_bLock is read back, so the two
        // agree. Without them only the window's own flag changes.
        if (s) {
            s->SetFiveCenter(s->GetFiveCenter() ? 0 : 1);
            m_bLock = s->GetFiveCenter() != 0;
        } else {
            m_bLock = !m_bLock;
        }
        m_pGrid->m_bScrollEnabled = !m_bLock;
        if (m_bLock) m_pGrid->SetFocusedRow(nullptr);  // a focused row would be scrolled back to on a press
        // Centring comes first because RefreshLadder fills the rows from the present top row on.
        CentreOnCurrentPrice();
        RefreshLadder();
        // Also brings the check mark of the footer button into line with the new setting.
        if (s) ApplySettings(s);
        break;
    }
    default:
        break;
    }
    // The press may have left the focus on the footer. PreTranslateMessage takes keys meant for
    // this window or the grid, so the focus goes back for the hot keys to work.
    FocusGrid();
    Invalidate(FALSE);
}

BOOL CQTLadderWnd3::IsPriceOrderable(double dPrice, int* pScaled) const {
    CStockKey* key = Key();
    // Written as a negated comparison so that a NaN is refused too.
    if (!key || !(dPrice > 0)) return FALSE;
    const int base = GetDecimalBase();
    const double scaled = dPrice * base;
    // With two decimals, 12.34 scales to 1234 and passes. 12.345 scales to 1234.5, half a unit
    // from the nearest whole number, and is refused. The small tolerance allows for rounding in
    // the double.
    const double nearest = std::floor(scaled + 0.5);
    // More decimals than the symbol's prices: off the tick grid.
    if (std::fabs(scaled - nearest) > 1e-6 * std::max(1.0, nearest) || nearest > 0x7FFFFFFF) return FALSE;
    const int p = static_cast<int>(nearest);
    // Written before the limits and the tick are tested, so the caller may find a value here even
    // when the answer is FALSE.
    if (pScaled) *pScaled = p;
    int U = key->GetField(FID_UPPER), L = key->GetField(FID_LOWER);
    // Without both limits the price passes on its decimals alone, with no tick test.
    if (Missing(U) || Missing(L)) return TRUE;
    if (U < L || p < L || p > U) return FALSE;
    // On the tick grid: stepping down a tick and back up lands on it again.
    int down = key->FindLowerPrice(p);
    // No lower price was found, as can happen at the bottom of the range. The step down is then
    // taken with the spread, and the lower limit itself is accepted in any case.
    if (down == p || Missing(down) || down <= 0) return key->FindUpperPrice(p - key->FindSpread(p - 1, nullptr)) == p || p == L;
    // With a tick of 5, a price of 103 that steps down to 100 comes back up to 105 and is refused.
    return key->FindUpperPrice(down) == p && key->CheckUpperPrice(p);
}

void CQTLadderWnd3::OnTypedPrice(QT_LADDER_PRICE* pRec) {
    // Takes over the record that came with WM_QTLADDER_PRICE and frees it on every way out, so the
    // sender must not use it again.
    std::unique_ptr<QT_LADDER_PRICE> rec(pRec);
    if (!rec || !m_pContext || !Key()) return;
    int scaled = 0;
    if (!IsPriceOrderable(rec->dPrice, &scaled)) {
        // The user may override the limits and the tick here; any answer but yes sends nothing.
        if (ShowMessageId(this, 60519, MB_YESNO) != IDYES) return;
        // Asked and confirmed: the price still has to be a whole number of
        // the symbol's smallest unit, or nothing is sent.
        const double s = rec->dPrice * GetDecimalBase();
        if (std::fabs(s - std::floor(s + 0.5)) > 1e-6 * std::max(1.0, s) || s < 1) return;
        scaled = static_cast<int>(std::floor(s + 0.5));
    }
    m_pContext->SendOrder(rec->nSide == 0 ? VT_BS_BUY : VT_BS_SELL, QT_PRICE_LIMIT, scaled);
}

// ---- Keys

void CQTLadderWnd3::MoveCursors(BOOL bUp) {
    // A current row of 0 is also what a ladder without prices has, and then there is nowhere to
    // move.
    if (m_nCurRow == 0) return;
    const int maxRow = std::max(0, m_nCount - 2);
    int& buy = m_nBuyCursor;
    int& sell = m_nSellCursor;
    // Up moves the buy cursor one row up, to a higher price, and the sell cursor one row down, to
    // a lower one; down does the reverse. From row 50, up puts buy at 49 and sell at 51. A cursor
    // not yet placed starts from the current row.
    if (bUp) {
        buy = (buy == -1 ? m_nCurRow : buy) - 1;
        sell = (sell == -1 ? m_nCurRow : sell) + 1;
    } else {
        sell = (sell == -1 ? m_nCurRow : sell) - 1;
        buy = (buy == -1 ? m_nCurRow : buy) + 1;
    }
    // When the distances differ, the cursor nearer to the current row has its step taken back.
    // With the current row at 50, buy at 48 and sell at 51, down gives 49 and 50; sell then
    // returns to 51 and both are one row away.
    const int db = std::abs(buy - m_nCurRow), ds = std::abs(sell - m_nCurRow);
    if (db < ds) buy += bUp ? 1 : -1;
    else if (db > ds) sell += bUp ? -1 : 1;
    m_nBuyCursor = std::clamp(m_nBuyCursor, 0, maxRow);
    m_nSellCursor = std::clamp(m_nSellCursor, 0, maxRow);
    // A cursor moves by one row at most, so the neighbours include the row it left, which has to
    // lose its colour. Filling these rows also stores the new cursor prices.
    for (int r : {m_nBuyCursor - 1, m_nBuyCursor, m_nBuyCursor + 1, m_nSellCursor - 1, m_nSellCursor,
                  m_nSellCursor + 1})
        if (r >= 0 && r < m_nCount) RefreshRow(r);
    RefreshTotalsRow();
    m_pGrid->RedrawControl();
}

void CQTLadderWnd3::OnKey(UINT vk) {
    // These three keys are passed on even outside key mode. Home goes on from here and may also
    // centre the ladder below.
    if (vk == VK_INSERT || vk == VK_HOME || vk == VK_ESCAPE)
        if (m_pContext) m_pContext->HandleKey(static_cast<int>(vk));
    if (!m_bKeyMode) return;
    // The number-pad keys 0 to 9 pick the quantity presets 0 to 9 and need no ticked action.
    if (vk >= 96 && vk <= 105) {
        if (m_pContext) m_pContext->SelectQuantityPreset(static_cast<int>(vk - 96));
        return;
    }
    // Left and right pass without being in m_hotKeys because with Shift they stand for actions 7
    // and 8, which are listed under other keys. Each case below tests its own action.
    if (vk != VK_LEFT && vk != VK_RIGHT && !m_hotKeys.count(vk)) return;
    auto enabled = [&](UINT a) { return std::find(m_keyActions.begin(), m_keyActions.end(), a) != m_keyActions.end(); };
    const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    switch (vk) {
    case VK_UP: MoveCursors(TRUE); break;
    case VK_DOWN: MoveCursors(FALSE); break;
    case VK_LEFT:
        if (!m_pContext) break;
        if (shift) {
            if (enabled(7)) m_pContext->SendOrder(VT_BS_BUY, m_nDeal == 0 ? QT_PRICE_LIMIT_UP : QT_PRICE_MARKET, 0);
        } else if (enabled(0) && m_nBuyCursorPrice != 0) {
            // Without a cursor price there is nothing to send at.
            m_pContext->SendOrder(VT_BS_BUY, QT_PRICE_LIMIT, m_nBuyCursorPrice);
        }
        break;
    case VK_RIGHT:
        if (!m_pContext) break;
        if (shift) {
            if (enabled(8)) m_pContext->SendOrder(VT_BS_SELL, m_nDeal == 0 ? QT_PRICE_LIMIT_DOWN : QT_PRICE_MARKET, 0);
        } else if (enabled(1) && m_nSellCursorPrice != 0) {
            m_pContext->SendOrder(VT_BS_SELL, QT_PRICE_LIMIT, m_nSellCursorPrice);
        }
        break;
    case VK_SPACE: if (m_pContext) m_pContext->CancelSide(VT_BS_NONE); break;
    case 56:
    case 106: if (m_pContext) m_pContext->CancelSide(VT_BS_SELL); break;
    case 191:
    case 111: if (m_pContext) m_pContext->CancelSide(VT_BS_BUY); break;
    case VK_HOME:
        // A locked ladder is centred as its current row changes, so the key has work to do on an
        // unlocked one only.
        if (!m_bLock) {
            CentreOnCurrentPrice();
            RefreshLadder();
        }
        break;
    default:
        break;
    }
}

BOOL CQTLadderWnd3::PreTranslateMessage(MSG* pMsg) {
    if (pMsg && pMsg->message == WM_KEYDOWN &&
        (pMsg->hwnd == m_hWnd || pMsg->hwnd == m_pGrid->GetSafeHwnd())) {
        // Keys pressed while the grid has the focus are brought to this window, where WindowProc
        // hands them to OnKey. Returning TRUE ends the message here, so the grid does not get it
        // as well.
        SendMessage(WM_KEYDOWN, pMsg->wParam, pMsg->lParam);
        return TRUE;
    }
    return CWnd::PreTranslateMessage(pMsg);
}

// ---- Window

void CQTLadderWnd3::Layout(int cx, int cy) {
    // The margin of 4 pixels leaves room for the four rings drawn by Paint; the two must change
    // together. The sizes are kept from going below 0 in a very small window.
    if (m_pGrid->GetSafeHwnd()) m_pGrid->MoveWindow(4, 4, std::max(0, cx - 8), std::max(0, cy - 8));
    m_pGrid->m_bScrollEnabled = !m_bLock;
    if (m_bLock) CentreOnCurrentPrice();
    // Posted, not sent, so the rows are refreshed after the handling of the size change is over.
    PostMessage(WM_QTLADDER_SCROLLED, 0, 0);
}

void CQTLadderWnd3::Paint() {
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    const bool focus = m_bKeyMode && m_pGrid->GetSafeHwnd() && CWnd::GetFocus() == m_pGrid.get();
    // Each pass draws a one-pixel frame and moves inwards. When the grid has the focus in key
    // mode, the two inner rings take the focus colour.
    for (int ring = 0; ring < 4; ++ring) {
        COLORREF c = ring < 3 ? GetColor(4) : RGB(0xC0, 0xC0, 0xC0);
        if (focus && ring >= 2) c = 0x7066F1;
        dc.Draw3dRect(&rc, c, c);
        rc.DeflateRect(1, 1);
    }
}

LRESULT CQTLadderWnd3::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: {
        LRESULT r = CWnd::WindowProc(message, wParam, lParam);
        if (r == -1) return -1;
        // Answering WM_CREATE with -1 makes the creation of the window fail, so a ladder without a
        // grid or columns does not come into being.
        if (!m_pGrid->Create(this, kGridId)) return -1;
        m_pGrid->SetRowHeight(m_nRowHeight);
        m_pGrid->SelectionEnable(FALSE);
        if (!CCustomReportHeader::InitHeader(m_pGrid.get(), kColumns, 7)) return -1;
        m_pGrid->SendMessage(WM_SIZE);
        // Done only now because RebuildRows needs the grid's window, and after the header so that
        // the columns are there for the rows.
        RebuildRows();
        SetButtonCaptions();
        return 0;
    }
    case WM_DESTROY:
        if (m_pGrid->GetSafeHwnd()) m_pGrid->DestroyWindow();
        // The orders go with the window, so a window created again shows none until SetOrders is
        // called.
        m_buy.clear();
        m_sell.clear();
        break;
    case WM_SIZE:
        Layout(LOWORD(lParam), HIWORD(lParam));
        break;
    case WM_PAINT:
        Paint();
        return 0;
    case WM_ERASEBKGND:
        // Reports the background as erased to avoid flicker; Paint draws the border and the grid
        // covers the rest.
        return 1;
    case WM_KEYDOWN: {
        LRESULT r = CWnd::WindowProc(message, wParam, lParam);
        OnKey(static_cast<UINT>(wParam));
        return r;
    }
    case WM_NOTIFY: {
        auto* hdr = reinterpret_cast<NMHDR*>(lParam);
        if (hdr && hdr->idFrom == kGridId) {
            LRESULT r = OnGridNotify(hdr);
            // A notification dealt with ends here; others go on to CWnd.
            if (r) return r;
        }
        break;
    }
    case WM_QTLADDER_COMMAND:
        OnFooterCommand(static_cast<UINT>(wParam));
        return 0;
    case WM_QTLADDER_SCROLLED:
        // RefreshLadder fills just the rows on or near the page, so rows newly scrolled into view
        // need this to show present values, and the totals have to move to the new last row.
        RefreshLadder();
        return 0;
    case WM_QTLADDER_PRICE:
        OnTypedPrice(reinterpret_cast<QT_LADDER_PRICE*>(wParam));
        return 0;
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

CString CQTLadderWnd3::GetCellText(int row, int column) const {
    CXTPReportRecords* records = m_pGrid->GetRecords();
    if (!m_pGrid->GetSafeHwnd() || row < 0 || row >= records->GetCount()) return CString();
    auto* rec = dynamic_cast<CQuickTradeRec3*>(records->GetAt(row));
    CQTReportItemText* cell = rec ? rec->Text(column) : nullptr;
    if (!cell) return CString();
    // A blank cell holds a single space, so it comes back as an empty string. The button columns
    // and rows outside the grid give an empty string too.
    CString t = cell->GetValue();
    t.Trim();
    return t;
}

BOOL CQTLadderWnd3::IsCancelShown(int row, int column) const {
    CXTPReportRecords* records = m_pGrid->GetRecords();
    if (!m_pGrid->GetSafeHwnd() || row < 0 || row >= records->GetCount()) return FALSE;
    auto* rec = dynamic_cast<CQuickTradeRec3*>(records->GetAt(row));
    // Button() gives null for the columns other than 0 and 6, so those report FALSE.
    CQTCancelItemButton* b = rec ? rec->Button(column) : nullptr;
    return b && b->IsShown();
}
