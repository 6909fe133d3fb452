// The tick-by-tick order table (tick child kind 46): one of the four
// tick-by-tick kinds of the pane's symbol by the settings' HTType, with the
// bands of kinds 43 and 42 and the market-order mark.
#include "panes/tick/lists/tickhttablewnd.h"

#include "common/paint/colorset.h"
#include "common/paint/quoteformat.h"
#include "common/stock/stockmgr.h"
#include "dizi/fontref.h"
#include "dizi/qvtwostatebtn.h"
#include "kit/xtpcommandbars.h"
#include "panes/tick/pane/tickmodedata.h"
#include "panes/tick/pane/tickpanewnd.h"
#include "qvstock/stockkey.h"
#include "qvsymbol/qvsymbol.h"
#include "resources/strings.h"
#include "ridaravir/drawfunc.h"
#include "zirevu/textutil.h"

#include <algorithm>
#include <cstdlib>

// Keeps two parallel lists, one of tick indexes and one of band flags, for the list kind the
// host's mode data selects, and paints them as a table. LoadRows fills both lists from the stock
// key. The paint and width code then index them by the same row number, so they must stay equal in
// length. Symbol, font, show and data events reload the rows, redo layout and scrolling, and then
// measure the columns, because measuring needs the visible range. Choosing another kind writes it
// to the mode data and runs the show path again. Cell text goes through a per-row symbol, since
// rows can name symbols other than the pane's own.
IMPLEMENT_DYNCREATE(CTickHTCTableWnd, CTickHTTableBase)

BEGIN_MESSAGE_MAP(CTickHTCTableWnd, CTickHTTableBase)
    ON_WM_CREATE()
    ON_WM_CTLCOLOR()
    ON_COMMAND(CTickHTCTableWnd::kToggleId, OnToggle)
    ON_WM_CONTEXTMENU()
    ON_COMMAND_RANGE(CTickHTCTableWnd::kKindCmdFirst, CTickHTCTableWnd::kKindCmdLast, OnKindCommand)
END_MESSAGE_MAP()

namespace {

constexpr UINT kStrNoValue = 39118;
constexpr UINT kStrBuy = 40240, kStrSell = 40241;
constexpr UINT kStrTitle = 41110;
constexpr UINT kStrKindChoices = 41118;   // 41118..41122: none, best prices, trades, orders, fills

bool Missing(int v) { return v == QV_MISSING; }

// A null font or empty text counts as zero width, so callers can take the maximum without testing
// first.
int TextWidth(CDC* dc, CFontRef* font, const CString& text) {
    return font && !text.IsEmpty() ? static_cast<int>(font->CalcTextSizeCached(dc, text).cx) : 0;
}

// Null without a stock manager, and whatever the manager returns otherwise; the callers test the
// result before each lookup.
CSymbolTableMgr* SymbolTable() { return g_pStockMgr ? g_pStockMgr->GetSymbolTableMgr() : nullptr; }

} // namespace

// ---- rules ----

int CTickHTCTableWnd::TickKindOf(int htType) {
    // Zero stands for "no list": LoadRows, OnTicksArrived and DrawRows stop on it, so a new type
    // needs a case here before it shows any rows.
    switch (htType) {
    case 1: return TICK_HT_BEST;
    case 2: return TICK_HT_TRADES;
    case 3: return TICK_HT_BOOK_ORDERS;
    case 4: return TICK_HT_FILLS;
    default: return 0;
    }
}

std::vector<int> CTickHTCTableWnd::ColumnsOf(int htType) {
    switch (htType) {
    case 1: return {FID_CODE, FID_BID, FID_BEST_BID_VOLUME, FID_ASK, FID_BEST_ASK_VOLUME};
    // This is the longest set. The constructor gives m_widths six slots and UpdateColumnWidths
    // indexes them by column, so a seventh column needs a larger m_widths too.
    case 2: return {FID_TIME, FID_CODE, FID_BID, FID_ASK, FID_PRICE, FID_VOLUME};
    case 3: return {FID_CODE, FID_LEVEL_SIDE, FID_PRICE, FID_VOLUME};
    case 4: return {FID_TIME, FID_CODE, FID_PRICE, FID_VOLUME};
    default: return {};
    }
}

UINT CTickHTCTableWnd::KindChoiceTitle(int htType) {
    // The titles must stay consecutive in the resources and in type order: type 3 gives 41118 + 3
    // = 41121. Out of range gives 0.
    return htType >= 0 && htType <= 4 ? kStrKindChoices + static_cast<UINT>(htType) : 0;
}

// Flips the parity each time the value differs from the one before, so rows with equal
// neighbouring values share a band. With previous 5 and parity false, the values 5, 5, 7 give
// false, false, true; with previous 4 they give true, true, false.
std::vector<bool> CTickHTCTableWnd::BandsOf(const std::vector<int>& values, int previous, bool parity) {
    std::vector<bool> bands;
    bands.reserve(values.size());
    for (int v : values) {
        if (v != previous) {
            parity = !parity;
            previous = v;
        }
        bands.push_back(parity);
    }
    return bands;
}

// ---- window ----

CTickHTCTableWnd::CTickHTCTableWnd() { m_widths.assign(6, 0); }
CTickHTCTableWnd::~CTickHTCTableWnd() = default;

// Without mode data, or with a stored value outside 1 to 4, the answer is 0, so the rest of the
// class can switch on it without range checks. The const_cast is there because GetHostModeData is
// called on a non-const object.
int CTickHTCTableWnd::GetHTType() const {
    CTickModeData* data = const_cast<CTickHTCTableWnd*>(this)->GetHostModeData();
    const int type = data ? data->GetHTType() : 0;
    return type >= 1 && type <= 4 ? type : 0;
}

// These are the same two types whose rows OnTicksArrived appends rather than reloads; the toggle
// has no effect on the others.
BOOL CTickHTCTableWnd::LatestAtTopApplies() const {
    const int type = GetHTType();
    return type == 2 || type == 4;
}

int CTickHTCTableWnd::OnCreate(LPCREATESTRUCT lpcs) {
    // The base creates the window first; returning -1 here or below makes Windows abandon the
    // creation. The brush is made last, once the parts exist.
    if (CTickHTTableBase::OnCreate(lpcs) == -1) return -1;
    CColorSet* scheme = GetColorScheme();
    if (!CreateParts(kScrollBarId, scheme ? scheme->GetStyle() : 0)) return -1;
    m_brush.CreateSolidBrush(SchemeColor(20));
    m_hasMark = FALSE;
    return 0;
}

HBRUSH CTickHTCTableWnd::OnCtlColor(CDC* pDC, CWnd*, UINT) {
    if (pDC) {
        pDC->SetBkMode(TRANSPARENT);
        pDC->SetTextColor(SchemeColor(21));
    }
    // The system uses the brush after this call returns, so it has to be a member that outlives
    // the call, not a local one.
    return static_cast<HBRUSH>(m_brush.GetSafeHandle());
}

CString CTickHTCTableWnd::ColumnTitle(int field) const {
    UINT id = 0;
    switch (field) {
    case FID_CODE: case FID_NAME: id = 39016; break;
    case FID_TIME: id = 38994; break;
    // Types 1 and 3 share one price title and the others use a second one, so the title has to be
    // asked for again after the type changes.
    case FID_PRICE: id = GetHTType() == 1 || GetHTType() == 3 ? 40122 : 40124; break;
    case FID_BID: id = 41106; break;
    case FID_ASK: id = 41108; break;
    case FID_VOLUME: id = 40123; break;
    case FID_TOTAL_VOLUME: id = 60070; break;
    case FID_SIDE: case FID_LEVEL_SIDE: id = 40121; break;
    case FID_BEST_BID_VOLUME: id = 41107; break;
    case FID_BEST_ASK_VOLUME: id = 41109; break;
    default: return CString();
    }
    return CStrUtil::LoadResourceString(id);
}

// DrawRows works out the alignment of the cells separately by the same rule; change both together
// or titles and values no longer line up.
UINT CTickHTCTableWnd::HeaderAlign(int field) const {
    if (field == FID_CODE || field == FID_TIME) return DT_LEFT;
    if (field == FID_LEVEL_SIDE || field == FID_SIDE) return DT_CENTER;
    return DT_RIGHT;
}

// ---- rows ----

void CTickHTCTableWnd::LoadRows(BOOL reset) {
    CStockKey* key = GetStockKey();
    const int kind = TickKindOf(GetHTType());
    // This returns before the clear, so without a key or a kind the old rows stay even on a reset.
    // OnSymbolChanged, OnFontChanged and OnShowChild therefore empty the lists themselves before
    // calling.
    if (!key || !kind) return;
    if (IsSequenceKind(kind)) key->UpdateTick(kind, 0, 0);
    else key->UpdateNotsequenceTick(kind);
    key->UpdateQuote();
    if (reset) {
        m_rowTicks.clear();
        m_bands.clear();
    }
    // Ticks from the present row count up to the key's index are appended. After a reset the lists
    // are empty, so the count is read only after the clear.
    const int n = key->GetTickCurrentIndex(kind);
    const int i = GetRowCount();
    if (n <= i) return;
    if (kind == TICK_HT_BEST || kind == TICK_HT_TRADES) {
        for (int t = i; t < n; ++t) {
            m_rowTicks.push_back(t);
            // These kinds have no bands, but a flag is still stored for each row to keep m_bands
            // as long as m_rowTicks.
            m_bands.push_back(false);
        }
        return;
    }
    auto valueOf = [&](int tick) {
        CString text;
        key->GetTickFieldString(kind, tick, FID_ORDER_SEQ, text);
        // Text that doesn't start with a number reads as 0, so neighbouring rows without a
        // sequence number fall into one band.
        return std::atoi(text.GetString());
    };
    std::vector<int> values;
    for (int t = i; t < n; ++t) values.push_back(valueOf(t));
    const bool parity = m_bands.empty() ? false : m_bands.back();
    // A run of one order continues across calls: if the last loaded row is order 12 with band
    // true, new rows 12 and 15 get true and false. On an empty list tick 0 is compared with
    // itself, so the first band is false. Tick 0 exists here because n is greater than i.
    const std::vector<bool> bands = BandsOf(values, valueOf(i > 0 ? i - 1 : 0), parity);
    for (int t = i; t < n; ++t) {
        m_rowTicks.push_back(t);
        m_bands.push_back(bands[static_cast<size_t>(t - i)]);
    }
}

void CTickHTCTableWnd::ReloadAll() {
    // The order matters: layout and scrolling settle which rows are visible, and
    // UpdateColumnWidths measures just those.
    LoadRows(TRUE);
    LayoutClient();
    UpdateScrollInfo(3);
    UpdateColumnWidths();
    // While the pane defers repainting, the request is only noted as pending, which spares a
    // repaint for each notification.
    if (IsPaneRepaintDeferred()) SetPaneRepaintPending(TRUE);
    else if (GetSafeHwnd()) Invalidate(FALSE);
}

void CTickHTCTableWnd::OnTicksArrived() {
    CStockKey* key = GetStockKey();
    const int type = GetHTType();
    const int kind = TickKindOf(type);
    if (!key || !GetHostModeData() || !kind) return;
    // A list of a sequence kind grows: its new rows tell what arrived, also
    // when another child of the pane took the kind first.
    if (type == 2 || type == 4) {
        if (key->GetTickCurrentIndex(kind) <= GetRowCount() && !key->IsTickUpdated(kind)) return;
        // Taken before the load, so that PaintAppended gets the last row as it stood before the
        // new ticks came in.
        const int oldLast = m_lastRow;
        LoadRows(FALSE);
        PaintAppended(oldLast, TRUE, FALSE);
    } else if (key->IsTickUpdated(kind)) {
        // Types 1 and 3 are not append-only lists here, so any update rebuilds the whole table.
        ReloadAll();
    }
}

// ---- hooks ----

void CTickHTCTableWnd::OnSymbolChanged() {
    // The cached keys belong to symbols named by the old rows. Clearing them invalidates every
    // pointer RowKey has handed out from the cache, so none may be held across a symbol change.
    m_rowKeys.clear();
    m_rowTicks.clear();
    m_bands.clear();
    // Widths must go back to zero: with no rows in view UpdateColumnWidths keeps the larger of old
    // width and title, and would carry over the previous symbol's widths.
    std::fill(m_widths.begin(), m_widths.end(), 0);
    LoadRows(TRUE);
    LayoutClient();
    m_lastRow = -1;
    UpdateScrollInfo(1);
    UpdateColumnWidths();
    if (GetSafeHwnd()) {
        CRect client;
        GetClientRect(&client);
        GetMemDC(client.Width(), client.Height(), FALSE);
        if (CColorSet* scheme = GetColorScheme()) m_scroll.ColorSetChange(scheme->GetStyle());
        Invalidate(FALSE);
    }
}

void CTickHTCTableWnd::OnVDDataNotify(WPARAM kind, LPARAM, BOOL forThisSymbol) {
    switch (kind) {
    case VDS_SYMBOL_TABLE:
    case VDS_EXCH_SYMBOL_CHANGE:
    case VDS_QUOTE:
        // These reload whichever symbol the notice is for, since rows can name other symbols and
        // their names come from the symbol table. The tick notices below are filtered by symbol.
        ReloadAll();
        break;
    case VDS_QUOTE_TICK:
    case VDS_TICK:
        if (forThisSymbol) OnTicksArrived();
        break;
    case VDS_TICK_RELOAD:
        if (forThisSymbol) ReloadAll();
        break;
    default:
        break;
    }
}

void CTickHTCTableWnd::OnFontChanged() {
    m_rowTicks.clear();
    m_bands.clear();
    std::fill(m_widths.begin(), m_widths.end(), 0);
    // Heights are computed anew before LayoutClient, so that the layout works with the new font's
    // rows.
    ComputeHeights();
    LoadRows(TRUE);
    LayoutClient();
    UpdateScrollInfo(2);
    UpdateColumnWidths();
    if (GetSafeHwnd()) Invalidate(FALSE);
}

void CTickHTCTableWnd::OnColorChanged() {
    CColorSet* scheme = GetColorScheme();
    // Without a usable scheme the present brush is kept, so OnCtlColor still has one to return.
    if (!scheme || scheme->GetStyle() < 0) return;
    m_scroll.ColorSetChange(scheme->GetStyle());
    // The old brush has to be deleted first: a CBrush that still holds a handle can't take a new
    // one without leaking it, and MFC debug builds assert.
    m_brush.DeleteObject();
    m_brush.CreateSolidBrush(SchemeColor(20));
    if (GetSafeHwnd()) Invalidate(FALSE);
}

void CTickHTCTableWnd::OnShowChild(BOOL shown) {
    // Hiding needs no work because showing rebuilds everything. ChooseHTType also calls this on a
    // table already in view, so it must not assume a hidden start.
    if (!shown) return;
    SyncLatestAtTop(FALSE, FALSE);
    m_rowTicks.clear();
    m_bands.clear();
    std::fill(m_widths.begin(), m_widths.end(), 0);
    ComputeHeights();
    OnColorChanged();
    OnSymbolChanged();
}

void CTickHTCTableWnd::OnDataReload() {
    LoadRows(TRUE);
    LayoutClient();
    UpdateScrollInfo(2);
    UpdateColumnWidths();
    if (GetSafeHwnd()) Invalidate(FALSE);
}

void CTickHTCTableWnd::OnToggle() {
    if (!LatestAtTopApplies()) return;
    SyncLatestAtTop(TRUE, TRUE);
    UpdateScrollInfo(6);
    UpdateColumnWidths();
    Invalidate(FALSE);
}

// ---- the table kind ----

void CTickHTCTableWnd::ChooseHTType(int htType) {
    CTickModeData* data = GetHostModeData();
    // The comparison uses the stored value, not the normalised one: a stored 7 is displayed as 0,
    // yet choosing 0 still writes it. Choosing the stored type again neither reloads nor marks the
    // page modified.
    if (!data || htType < 0 || htType > 4 || data->GetHTType() == htType) return;
    // The type is stored before OnShowChild runs, since the reload reads it back through
    // GetHTType.
    data->SetHTType(htType);
    if (CTickPaneWnd* pane = FindHostTickPane(nullptr)) pane->MarkPageModified(1);
    // another kind: its columns, its title strip and its toggle, loaded afresh
    OnShowChild(TRUE);
}

// Menu ids are the first command id plus the type, so the subtraction gives the type back; the
// message map limits the range.
void CTickHTCTableWnd::OnKindCommand(UINT id) { ChooseHTType(static_cast<int>(id - kKindCmdFirst)); }

void CTickHTCTableWnd::OnContextMenu(CWnd*, CPoint point) {
    CTickModeData* data = GetHostModeData();
    if (!data) return;
    CMenu menu;
    if (!menu.CreatePopupMenu()) return;
    const int current = GetHTType();
    for (int type = 0; type <= 4; ++type)
        menu.AppendMenu(MF_STRING | (type == current ? MF_CHECKED : 0), kKindCmdFirst + static_cast<UINT>(type),
                        CStrUtil::LoadResourceString(KindChoiceTitle(type)));
    // Shows the current type with a radio mark and clears the mark from the other entries.
    menu.CheckMenuRadioItem(kKindCmdFirst, kKindCmdLast, kKindCmdFirst + static_cast<UINT>(current), MF_BYCOMMAND);
    if (point.x == -1 && point.y == -1) {   // from the keyboard: the table's corner
        point = m_tableRect.TopLeft();
        ClientToScreen(&point);
    }
    // The menu runs its own message loop, during which this window can be destroyed. The handle is
    // kept in a local so that the test afterwards doesn't touch the object.
    HWND self = m_hWnd;
    const UINT chosen = CXTPCommandBars::TrackPopupMenu(&menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, point.x, point.y, this);
    if (!::IsWindow(self)) return;
    menu.DestroyMenu();
    // TPM_RETURNCMD returns the id instead of sending WM_COMMAND, so the handler is called
    // directly. A cancelled menu returns 0 and falls outside the range.
    if (chosen >= kKindCmdFirst && chosen <= kKindCmdLast) OnKindCommand(chosen);
}

void CTickHTCTableWnd::PlaceButtons(const CRect& bar) {
    CTickHTTableBase::PlaceButtons(bar);
}

// ---- widths ----

BOOL CTickHTCTableWnd::UpdateColumnWidths() {
    CStockKey* key = GetStockKey();
    const std::vector<int> cols = Columns();
    const int kind = TickKindOf(GetHTType());
    if (!key || cols.empty() || !GetSafeHwnd()) return FALSE;
    CClientDC dc(this);
    const int count = static_cast<int>(cols.size());
    // Each column gets at least an equal share of the body. With a body of 400 and four columns
    // the share is 100; a title of 60 and a widest cell of 130 then give a width of 130. The early
    // return on empty columns prevents a division by zero.
    const int share = std::max(m_bodyRect.Width(), 0) / count;
    CFontRef* text = Font(0, FALSE);
    CFontRef* smallText = Font(0, TRUE);
    CFontRef* smallDigit = Font(1, TRUE);
    int first = -1, last = -1;
    GetVisibleRange(first, last);
    const bool rows = first >= 0;
    // With the latest row at the top, first can be greater than last, so the bounds are sorted for
    // the loop.
    const int lo = std::min(first, last), hi = std::max(first, last);
    BOOL changed = FALSE;
    for (int c = 0; c < count; ++c) {
        const int field = cols[static_cast<size_t>(c)];
        const int h = std::max(TextWidth(&dc, text, ColumnTitle(field)), share);
        int d = share;
        for (int r = lo; rows && r <= hi; ++r) {
            const int tick = m_rowTicks[static_cast<size_t>(r)];
            CString cell;
            if (field == FID_CODE) {
                key->GetTickFieldString(kind, tick, FID_CODE, cell);
                CString name;
                // Measures the name where the table has one, because CellText displays the name in
                // place of the code.
                if (CSymbolTableMgr* table = SymbolTable(); table && table->LookUpSymbolGetString(2, cell, "", name))
                    cell = name;
                d = std::max(d, TextWidth(&dc, smallText, cell));
            } else if (field == FID_VOLUME && key->GetSymbolType() != 6) {
                const int v = key->GetTickFieldString(kind, tick, field, cell);
                if (!Missing(v))
                    FormatQuoteValue(key->GetID(), key->GetSymbolType(), key->GetSubType(), &cell, v, field,
                                     key->GetField(FID_REF_VOLUME), 1, nullptr, 0);
                d = std::max(d, TextWidth(&dc, smallDigit, cell));
            } else {
                key->GetTickFieldString(kind, tick, field, cell);
                d = std::max(d, TextWidth(&dc, smallDigit, cell));
            }
        }
        int& w = m_widths[static_cast<size_t>(c)];
        const int old = w;
        const int next = rows ? std::max(h, d) : std::max(w, h);
        // While rows are in view this amounts to next != old: an old width equal to h or d can't
        // be above the new maximum, and one above both counts as a shrink.
        if (next > old || (old != h && old != d)) changed = TRUE;
        w = next;
    }
    return changed;
}

// ---- painting ----

CString CTickHTCTableWnd::RowSymbol(int kind, int tick) {
    CStockKey* key = GetStockKey();
    if (!key) return CString();
    CString code;
    key->GetTickFieldString(kind, tick, FID_CODE, code);
    CString id;
    if (CSymbolTableMgr* table = SymbolTable()) {
        // A code the table doesn't know gives an empty symbol, which PriceText and CellText turn
        // into the no-value text.
        if (!table->LookUpSymbolGetString(1, code, "", id)) id.Empty();
    } else if (code != "--") {
        id = code;   // without a symbol table the quote library's key tells (PriceText)
    }
    return id;
}

CStockKey* CTickHTCTableWnd::RowKey(const CString& symbol) {
    CStockKey* key = GetStockKey();
    if (symbol.IsEmpty()) return nullptr;
    // Rows of the pane's own symbol use its key directly, so no second key is made for it.
    if (key && symbol == key->GetID()) return key;
    // The map owns the key and the caller just borrows it. A key is set up once per symbol; one
    // that fails to bind stays in the map, so repaints don't repeat the setup, and yields null
    // until it is bound.
    std::unique_ptr<CStockKey>& other = m_rowKeys[symbol.GetString()];
    if (!other) {
        other = std::make_unique<CStockKey>();
        other->Setup(symbol);
    }
    return other->IsBound() ? other.get() : nullptr;
}

CString CTickHTCTableWnd::PriceText(const CString& symbol, int value) {
    if (symbol.IsEmpty() || Missing(value) || value == 0) return CStrUtil::LoadResourceString(kStrNoValue);
    CStockKey* row = RowKey(symbol);
    if (!row) return CStrUtil::LoadResourceString(kStrNoValue);
    int shown = 0;
    const int decimals = row->GetDecimalPt();
    // The value is an integer scaled by the symbol's decimals, while FindSpread sets how many
    // digits to show, capped at 4. For 12340 with 2 decimals and 1 shown digit the text is
    // "123.4". Decimals outside 0 to 9 leave the divisor at 1.
    row->FindSpread(value, &shown);
    double divisor = 1;
    if (decimals >= 0 && decimals <= 9)
        for (int i = 0; i < decimals; ++i) divisor *= 10;
    CString text;
    text.Format("%.*f", std::min(shown, 4), value / divisor);
    return text;
}

CString CTickHTCTableWnd::CellText(int kind, int tick, int field, int* colour) {
    // The caller must have a stock key, as DrawRows checks before its loops. The colour is set to
    // a default first, so just the buy and sell cases need to change it.
    CStockKey* key = GetStockKey();
    *colour = 27;
    CString raw;
    const int value = key->GetTickFieldString(kind, tick, field, raw);
    switch (field) {
    case FID_CODE: {
        CString name;
        // A code without a name in the table, or with no table at all, is shown as it came.
        if (CSymbolTableMgr* table = SymbolTable(); table && table->LookUpSymbolGetString(2, raw, "", name))
            return name;
        return raw;
    }
    case FID_TIME:
        return raw;
    case FID_PRICE:
    case FID_BID:
    case FID_ASK:
        return PriceText(RowSymbol(kind, tick), value);
    case FID_VOLUME:
    case FID_TOTAL_VOLUME:
    case FID_BEST_BID_VOLUME:
    case FID_BEST_ASK_VOLUME: {
        const CString symbol = RowSymbol(kind, tick);
        CStockKey* row = RowKey(symbol);
        if (!row || Missing(value)) return CStrUtil::LoadResourceString(kStrNoValue);
        // the volume in the units of the symbol the row names (an index's
        // rows name its members)
        CString text;
        FormatQuoteValue(symbol, row->GetSymbolType(), row->GetSubType(), &text, value, field,
                         key->GetField(FID_REF_VOLUME), 1, nullptr, 0);
        return text;
    }
    case FID_SIDE:
    case FID_LEVEL_SIDE:
        // A row without a known symbol shows no side either, in keeping with its price and volume
        // cells.
        if (RowSymbol(kind, tick).IsEmpty()) return CStrUtil::LoadResourceString(kStrNoValue);
        if (raw == "0") {
            *colour = 28;
            return CStrUtil::LoadResourceString(kStrBuy);
        }
        if (raw == "1") {
            *colour = 29;
            return CStrUtil::LoadResourceString(kStrSell);
        }
        return raw;
    default:
        return raw;
    }
}

void CTickHTCTableWnd::DrawTitle(CDC* pDC) {
    CStockKey* key = GetStockKey();
    CFontRef* font = Font(0, TRUE);
    if (!key || !font) return;
    const CTarvelDateTime date(key->GetField(FID_TICK_DATE));
    CString time;
    key->GetFieldString(FID_TIME, time);
    CString text;
    text.Format("%s%d/%d/%d %s", CStrUtil::LoadResourceString(kStrTitle).GetString(), date.GetYear(), date.GetMonth(),
                date.GetDay(), time.GetString());
    CRect strip(0, 0, m_tableRect.right, m_tableRect.top);
    strip.left += 2;
    strip.top += 2;
    // The font, text colour and background mode are put back afterwards, so that later drawing on
    // this DC isn't affected.
    CFont* old = pDC->SelectObject(font->GetFont());
    const COLORREF oldText = pDC->SetTextColor(SchemeColor(21));
    const int mode = pDC->SetBkMode(TRANSPARENT);
    pDC->DrawText(text, &strip, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    pDC->SetBkMode(mode);
    pDC->SetTextColor(oldText);
    pDC->SelectObject(old);
}

void CTickHTCTableWnd::DrawList(CDC* pDC, const CRect& clip) {
    CRect hit;
    if (!hit.IntersectRect(&clip, &m_tableRect)) return;
    if (GetHTType() == 1) DrawTitle(pDC);
    DrawHeader(pDC);
    DrawRows(pDC, clip);
}

void CTickHTCTableWnd::DrawRows(CDC* pDC, const CRect& clip) {
    CStockKey* key = GetStockKey();
    const int type = GetHTType();
    const int kind = TickKindOf(type);
    const std::vector<int> cols = Columns();
    if (!key || !kind || cols.empty()) return;
    int first = -1, last = -1;
    GetVisibleRange(first, last);
    if (first < 0) return;
    // Rows are walked from top to bottom of the screen, downwards in index when the latest is at
    // the top, while position counts up from 0. The loops end by testing for last after the body,
    // which works in both directions.
    const int step = first <= last ? 1 : -1;
    // the mark of an order at the market, once any row in view has one
    if (type == 2 || type == 4) {
        // This pass comes before any cell is painted, because one mark shifts the prices of all
        // rows in view and they must shift alike.
        for (int r = first;; r += step) {
            CString mark;
            key->GetTickFieldString(kind, m_rowTicks[static_cast<size_t>(r)], FID_NOTE_TEXT, mark);
            if (mark.CompareNoCase(QV_MARKET_ORDER_MARK) == 0) m_hasMark = TRUE;
            if (r == last) break;
        }
    }
    CRect body = m_bodyRect;
    body.IntersectRect(&body, &clip);
    const COLORREF background = SchemeColor(20);
    // bands: each run of rows with one parity
    if (type == 3 || type == 4) {
        const int lastCol = static_cast<int>(cols.size()) - 1;
        int position = 0;
        int runStart = 0;
        // Draws one rectangle per run instead of one per row, before the text, which the fill
        // would otherwise cover. For flags true, true, false, the first run is drawn at position 1
        // and covers 0 and 1; runStart then becomes 2.
        for (int r = first;; r += step, ++position) {
            const bool band = m_bands[static_cast<size_t>(r)];
            // The test for last comes first so that the neighbour beyond the visible range,
            // possibly index -1, is never read.
            const bool ends = r == last || m_bands[static_cast<size_t>(r + step)] != band;
            if (ends) {
                const CRect a = CellRect(0, runStart), b = CellRect(lastCol, position);
                CRect run(a.left - 1, a.top - RowInset(), b.right + 1, b.bottom + RowInset());
                CRect shown;
                if (shown.IntersectRect(&run, &m_bodyRect)) {
                    pDC->FillSolidRect(&shown, SchemeColor(band ? 124 : 125));
                    CDrawFunc::DrawChartBorder(pDC, shown, SchemeColor(band ? 126 : 127));
                }
                runStart = position + 1;
            }
            if (r == last) break;
        }
    }
    CFontRef* digit = Font(1, TRUE);
    CFontRef* text = Font(0, TRUE);
    const int markWidth = TextWidth(pDC, digit, " ") + TextWidth(pDC, digit, "M");
    int position = 0;
    for (int r = first;; r += step, ++position) {
        const int tick = m_rowTicks[static_cast<size_t>(r)];
        // The cell background has to match the band fill painted above, or the cells would show as
        // patches on it.
        const COLORREF back = type == 3 || type == 4 ? SchemeColor(m_bands[static_cast<size_t>(r)] ? 124 : 125) : background;
        for (size_t c = 0; c < cols.size(); ++c) {
            CRect cell = CellRect(static_cast<int>(c), position);
            if (cell.IsRectEmpty() || cell.left >= m_bodyRect.right) continue;
            const int field = cols[c];
            int colour = 27;
            const CString value = CellText(kind, tick, field, &colour);
            const bool textFont = field == FID_CODE || field == FID_SIDE || field == FID_LEVEL_SIDE;
            const UINT align = field == FID_CODE || field == FID_TIME ? DT_LEFT
                               : field == FID_SIDE || field == FID_LEVEL_SIDE ? DT_CENTER
                                                                              : DT_RIGHT;
            const bool price = field == FID_PRICE || field == FID_BID || field == FID_ASK;
            if (type == 4 && m_hasMark && price) {
                // Room for a space and an "M" is taken from the right of every price. In a cell
                // from 100 to 180, with a space of 4 and an "M" of 9, the price ends at 167 and
                // the mark takes 171 to 180. The maximum keeps a narrow cell from turning inside
                // out.
                CRect priceCell = cell;
                priceCell.right = std::max(priceCell.left, priceCell.right - markWidth);
                DrawCell(pDC, digit, value, priceCell, m_bodyRect, SchemeColor(colour), back, DT_RIGHT, TRUE);
                CRect markCell(std::max(cell.left, cell.right - TextWidth(pDC, digit, "M")), cell.top, cell.right,
                               cell.bottom);
                CString mark;
                key->GetTickFieldString(kind, tick, FID_NOTE_TEXT, mark);
                if (mark == "--") mark.Empty();   // the library's text of an empty mark
                // A mark is left out where the price itself shows as no value.
                if (!mark.IsEmpty() && value != CStrUtil::LoadResourceString(kStrNoValue))
                    DrawCell(pDC, digit, mark, markCell, m_bodyRect, SchemeColor(21), back, DT_RIGHT, TRUE);
                continue;
            }
            DrawCell(pDC, textFont ? text : digit, value, cell, m_bodyRect, SchemeColor(colour), back, align,
                     !textFont);
        }
        if (r == last) break;
    }
}

void CTickHTCTableWnd::OnDraw(CDC* pDC) {
    if (!pDC) return;
    // On an edit system page the table is drawn even without a type; elsewhere type 0 shows the
    // notice in place of the table.
    if (!IsEditSystemPage() && (!GetHostModeData() || GetHTType() == 0)) {
        if (m_toggle && m_toggle->GetSafeHwnd()) m_toggle->ShowWindow(SW_HIDE);
        DrawUnavailableNotice(pDC);
        return;
    }
    PaintClipBox(pDC, [this](CDC* dc, const CRect& clip) {
        // Tested inside the callback, so nothing of the list is drawn until the parent is ready.
        if (!IsParentReady()) return;
        DrawList(dc, clip);
    });
    ValidateRect(&m_tableRect);
}

void CTickHTCTableWnd::DrawToDC(CDC* pDC, int) {
    if (!pDC || !GetSafeHwnd()) return;
    if (!IsEditSystemPage() && GetHTType() == 0) {
        DrawUnavailableNotice(pDC);
        return;
    }
    CRect client;
    GetClientRect(&client);
    // The target is a DC from the caller, so the whole client area is filled before the header and
    // rows go on top.
    pDC->FillSolidRect(&client, SchemeColor(20));
    if (IsParentReady()) {
        DrawHeader(pDC);
        DrawRows(pDC, client);
    }
    // Child windows don't appear when the parent draws to another DC, so the toggle and the scroll
    // bar are asked to print themselves, the bar just when at least one row fits in the body.
    if (m_toggle && m_toggle->GetSafeHwnd() && (m_toggle->GetStyle() & WS_VISIBLE)) m_toggle->Printing(pDC);
    if (m_rowHeight > 0 && m_bodyRect.Height() >= m_rowHeight && IsScrollInUse() && m_scroll.GetSafeHwnd())
        m_scroll.Printing(pDC);
}
