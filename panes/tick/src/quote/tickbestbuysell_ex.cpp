// The extended best bid/ask window: ten-level ladder and columns for the
// exchanges that grant ten levels, the layout button (command 8987) that
// switches them through the pane's "BestBuySellQdtType", the scroll bar,
// and the value texts and colours of levels 1 to 10, the totals and the
// limit prices.
#include "panes/tick/quote/tickbestbuysell.h"

#include "common/paint/colorset.h"
#include "common/stock/exchauthdlg.h"
#include "common/stock/quotecheck.h"
#include "common/paint/quoteformat.h"
#include "dizi/fontref.h"
#include "pages/modes/modedata.h"
#include "panes/tick/pane/tickmodedata.h"
#include "panes/tick/pane/tickpanewnd.h"
#include "qvs/qvsapi.h"
#include "qvstock/qvstock.h"
#include "resources/strings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

// Draws a best bid and ask table whose form depends on the symbol. GetTableMode derives a mode
// from symbol type, exchange and quote right, and GetCurrentLayout turns mode 3 into 4 when
// m_qdtType asks for columns. Symbol, size and font changes go through ApplyLayout, which places
// the button and scroll bar and refreshes m_quoteArea. Painting recomputes that area, then
// DrawTable picks a layout routine, which measures the shared column widths before it draws rows
// and price markers. Outside layouts 3 and 4 the base class paints and both controls stay hidden.
IMPLEMENT_DYNCREATE(CTickBestBuySellExWnd, CTickBestBuySellWnd)

BEGIN_MESSAGE_MAP(CTickBestBuySellExWnd, CTickBestBuySellWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_VSCROLL()
    ON_COMMAND(CTickBestBuySellExWnd::kLayoutButtonId, OnToggleQdtType)
END_MESSAGE_MAP()

namespace {

constexpr UINT kButtonBitmap = 57;
// Width of the scroll bar and side of the square button below it. Every ten-level drawing path
// keeps this strip free at the right edge.
constexpr int kBar = 16;

// Both ends count, so In(21, 17, 21) is true.
bool In(int v, int first, int last) { return v >= first && v <= last; }

// Bid levels 1-5 and 6-10 come first, then ask levels 1-5 and 6-10. The fields between these
// ranges hold the matching volumes.
bool IsTenLevelPrice(int f) { return In(f, 17, 21) || In(f, 27, 31) || In(f, 231, 235) || In(f, 241, 245); }
bool IsTenLevelVolume(int f) { return In(f, 22, 26) || In(f, 32, 36) || In(f, 236, 240) || In(f, 246, 250); }

// Bid price fields of levels 1-10, ask price fields of levels 1-10.
int BidPrice(int level) { return level <= 5 ? 16 + level : 225 + level; }
// Level 5 gives 31 and level 6 gives 241, because levels 6 to 10 sit in a separate block of
// fields. On both sides a level's volume field is its price field plus 5, for example 241 and 246;
// the measuring and row code rely on that.
int AskPrice(int level) { return level <= 5 ? 26 + level : 235 + level; }

} // namespace

CTickBestBuySellExWnd::CTickBestBuySellExWnd() = default;
CTickBestBuySellExWnd::~CTickBestBuySellExWnd() = default;

BOOL CTickBestBuySellExWnd::HasExchangeQuoteRight(int exchange) {
    // The login service's level of the exchange: 68 for exchange 8, 69 for 9.
    return IsExchangeLevelAuthorized(exchange);
}

// Asks for mode 3 rather than the current layout, so the answer stays TRUE when the user has
// switched to columns.
BOOL CTickBestBuySellExWnd::IsAvailable() {
    int layout = 0;
    return GetTableMode(GetStockKey(), layout) && layout == 3 ? TRUE : FALSE;
}

// Returns FALSE only for a null key. A symbol type without a table still returns TRUE with mode 0,
// so callers must look at the mode as well as the result.
BOOL CTickBestBuySellExWnd::GetTableMode(CStockKey* key, int& mode) {
    mode = 0;
    if (!key) return FALSE;
    const int type = key->GetSymbolType();
    if (type == 1 || type == 6 || type == 9) {
        mode = 1;
    } else if (type == 16) {
        const int exchange = key->GetExchID();
        // Type 16 gets ten levels only on exchange 8 or 9 and only with the quote right; otherwise
        // it falls back to mode 2, the depth table.
        mode = (exchange == 8 || exchange == 9) && HasExchangeQuoteRight(exchange) ? 3 : 2;
    }
    return TRUE;
}

// Combines what the symbol permits with what the user chose. The column choice counts only on top
// of mode 3, so a stored 4 has no effect on symbols without ten levels.
int CTickBestBuySellExWnd::GetCurrentLayout() {
    int layout = 0;
    if (!GetTableMode(GetStockKey(), layout)) return 0;
    if (layout == 3 && m_qdtType == 4) layout = 4;
    return layout;
}

CString CTickBestBuySellExWnd::GetFieldLabel(int field) {
    // The ladder's string ids form one run: 62511 for the bid total, 62512-62521 for bid levels
    // 1-10, 62522 for the ask total, 62523-62532 for ask levels 1-10. Field 233, for example,
    // gives 62519. An unlisted field keeps id 0 and yields an empty label.
    UINT id = 0;
    if (In(field, 17, 21)) id = 62512 + static_cast<UINT>(field - 17);
    else if (In(field, 231, 235)) id = 62517 + static_cast<UINT>(field - 231);
    else if (In(field, 27, 31)) id = 62523 + static_cast<UINT>(field - 27);
    else if (In(field, 241, 245)) id = 62528 + static_cast<UINT>(field - 241);
    else if (field == 259) id = 62511;
    else if (field == 260) id = 62522;
    else if (field == 40) id = 39007;
    else if (field == 42) id = 39008;
    return id ? CStrUtil::LoadResourceString(id) : CString();
}

// Returns the raw number and fills the display text separately. GetCellLook compares the number
// for colours, while DrawPriceMarkers compares the texts, so both must come from the same read.
int CTickBestBuySellExWnd::GetFieldValueText(int field, CString& text) {
    text.Empty();
    CStockKey* key = GetStockKey();
    if (!key) return kMissing;
    const int type = key->GetSymbolType();
    const int sub = key->GetSubType();
    if (IsTenLevelPrice(field) || field == 251 || field == 252) {
        const int v = ReadFieldString(field, text);
        if (v == 0 || v == kMissing) text = "--";
        return v;
    }
    if (IsTenLevelVolume(field))
        return ReadVolumeText(key, field, text);
    if (field == 106 || field == 107) {
        const int v = ReadFieldString(field, text);
        const int scale = GetQuoteScale(key);
        // Without a scale, or when formatting yields nothing, the text that ReadFieldString
        // delivered stays in place.
        if (v != kMissing && scale != kMissing) {
            CString out;
            FormatQuoteValue(key->GetID(), type, sub, &out, v, field, ReadField(13), scale, nullptr, 0);
            if (!out.IsEmpty()) text = out;
        }
        // Runs after the formatting so that an invalid value shows as 0 whatever text was built
        // before.
        if (!IsValidQuoteValue(v, type, sub)) text = "0";
        return v;
    }
    if (field == 259 || field == 260) {
        const int v = ReadFieldString(field, text);
        // The totals take their scale from field 128, unlike fields 106 and 107, which use
        // GetQuoteScale.
        const int scale = ReadField(128);
        if (v == 0 || v == kMissing) {
            text = "0";
        } else if (scale != kMissing) {
            CString out;
            FormatQuoteValue(key->GetID(), type, sub, &out, v, field, ReadField(13), scale, nullptr, 0);
            if (!out.IsEmpty()) text = out;
        }
        return v;
    }
    // Fields with no rule here show a placeholder, yet the caller still gets their raw value.
    text = "---";
    return ReadField(field);
}

CTickBestBuySellWnd::CellLook CTickBestBuySellExWnd::GetCellLook(int field) {
    CellLook look;
    look.value = GetFieldValueText(field, look.text);
    const int v = look.value;
    const int reference = ReadField(6);
    if (IsTenLevelPrice(field)) {
        if (v == 0 || v == kMissing) {
            look.text = "--";
        } else if (v == ReadField(10)) {
            look.textEntry = 347;
            look.backEntry = 31;
            look.boxToText = true;
        } else if (v == ReadField(11)) {
            look.textEntry = 348;
            look.backEntry = 33;
            look.boxToText = true;
        } else {
            // Entry 28 is for prices above field 6, 29 for below and 27 for equal.
            look.textEntry = v > reference ? 28 : v < reference ? 29 : 27;
        }
    } else if (field == 251 || field == 252) {
        look.backEntry = 399;
        // The colour is chosen only against a positive reference; otherwise the look keeps its
        // default text entry.
        if (v == 0 || v == kMissing) look.text = "--";
        else if (reference != kMissing && reference > 0) look.textEntry = v > reference ? 28 : v < reference ? 29 : 27;
    } else if (field == 259 || field == 260) {
        look.backEntry = 399;
    } else if (field == 106 || field == 107) {
        look.text = "(" + look.text + ")";
        look.brackets = true;
    }
    return look;
}

// Drops a right-aligned label of field 17 or 27 when field 12 holds '1' or '2'. The base class is
// then called with FALSE because the rule has already been applied. DrawLadderRow passes DT_LEFT
// and FALSE, so ladder labels are drawn regardless of the mark.
void CTickBestBuySellExWnd::DrawLabelCell(CDC* pDC, CRect cell, const CRect& area, int field, UINT align,
                                          BOOL markerRule) {
    // The level-1 labels give way to the side mark at the right.
    if (markerRule && (field == 17 || field == 27) && align == DT_RIGHT && cell.left <= area.right) {
        const int mark = ReadField(12);
        if (mark == '1' || mark == '2') return;
    }
    CTickBestBuySellWnd::DrawLabelCell(pDC, cell, area, field, align, FALSE);
}

// ---- layout ----

void CTickBestBuySellExWnd::ReadQdtType() {
    if (!GetStockKey()) return;
    CTickModeData* data = GetHostModeData();
    m_qdtType = data ? data->GetBestBuySellQdtType() : 3;
}

// Returns the client area less a header strip when the host's own layout is 3, a setting separate
// from the table mode. With a clock text 12 high and a larger font height of 15, the strip is 12 /
// 2 + (15 * 108 / 100 + 2) + 4 = 6 + 18 + 4 = 28 pixels.
CRect CTickBestBuySellExWnd::CalcQuoteArea() {
    CRect area;
    GetClientRect(&area);
    CTickModeData* data = GetHostModeData();
    if (data && data->GetLayout() == 3) {
        CClientDC dc(this);
        CFontRef* small = data->GetSmallerFont(1);
        CFontRef* text = data->GetFont(0);
        CFontRef* digit = data->GetFont(1);
        const int clock = small ? small->CalcTextSizeCached(&dc, "00:00").cy : 0;
        const int header = std::max(text ? text->CalcTextSizeCached(&dc, "國").cy : 0,
                                    digit ? digit->CalcTextSizeCached(&dc, "0").cy : 0) * 108 / 100 + 2;
        area.top += clock / 2 + header + 4;
    }
    return area;
}

// Does nothing until the host has its main font. m_quoteArea has to be refreshed first, since the
// button position and UpdateScrollBar both read it. The controls are moved without repainting, and
// the final invalidation covers them all.
void CTickBestBuySellExWnd::RelayoutQuote() {
    CTickModeData* data = GetHostModeData();
    if (!data || !data->GetFont(0) || !GetSafeHwnd()) return;
    m_quoteArea = CalcQuoteArea();
    if (m_button.GetSafeHwnd()) {
        const CRect square(m_quoteArea.right - kBar, m_quoteArea.bottom - kBar, m_quoteArea.right, m_quoteArea.bottom);
        m_button.MoveWindow(&square, FALSE);
        m_button.ShowWindow(SW_SHOW);
    }
    UpdateScrollBar();
    if (CColorSet* scheme = GetColorScheme(); scheme && m_scrollBar.GetSafeHwnd()) m_scrollBar.ColorSetChange(scheme->GetStyle());
    InvalidateRect(nullptr, FALSE);
}

// Checks for the button because a size or symbol notification can arrive before OnCreate has built
// the controls. A checked button means ladder, an unchecked one means columns.
void CTickBestBuySellExWnd::ApplyLayout() {
    if (!GetSafeHwnd() || !m_button.GetSafeHwnd()) return;
    const int layout = GetStockKey() ? GetCurrentLayout() : 0;
    if (layout == 3 || layout == 4) {
        RelayoutQuote();
        m_button.SetCheck(layout == 3 ? BST_CHECKED : BST_UNCHECKED);
    } else {
        m_button.ShowWindow(SW_HIDE);
        m_scrollBar.ShowWindow(SW_HIDE);
    }
}

void CTickBestBuySellExWnd::UpdateScrollBar() {
    if (!m_scrollBar.GetSafeHwnd()) return;
    const CRect area = m_quoteArea;
    CClientDC dc(this);
    const int h = GetRowHeight(&dc);
    const int rows = h > 0 ? (area.Height() - kBar) / h : 0;
    // Index of the last row: the ladder has 20 levels and two totals, rows 0-21, while columns put
    // one total and ten levels in each half, rows 0-10.
    const int last = GetCurrentLayout() == 4 ? 10 : 21;
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    // When all rows fit, the zeroed structure is still sent, which resets range, page and position
    // so that no old offset remains. Otherwise the position also returns to 0, so each relayout or
    // toggle starts at the top row.
    const bool all = rows > last;
    if (!all) {
        info.nMin = 0;
        info.nMax = last;
        // A window lower than the button gives a negative row count, which must not be cast to an
        // unsigned page size.
        info.nPage = static_cast<UINT>(std::max(rows, 0));
        info.nPos = 0;
    }
    m_scrollBar.SetScrollInfo(&info, TRUE);
    m_scrollBar.EnableWindow(all ? FALSE : TRUE);
    CRect bar(area.right - kBar, area.top, area.right, area.bottom - kBar);
    // The shift exceeds the bar's 16 pixels, so the bar starts one pixel past the right edge of
    // the client area and is clipped away.
    if (GetHostModeData() && IsFullScreenBare(this)) bar.OffsetRect(17, 0);
    m_scrollBar.MoveWindow(&bar, FALSE);
    m_scrollBar.ShowWindow(SW_SHOW);
}

void CTickBestBuySellExWnd::OnVScroll(UINT code, UINT, CScrollBar*) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    if (!m_scrollBar.GetScrollInfo(&info) || info.fMask == 0) return;
    int pos = info.nPos;
    switch (code) {
    case SB_LINEUP: pos -= 1; break;
    case SB_LINEDOWN: pos += 1; break;
    // Paging moves one row less than a page, so one row stays in view for orientation. With a page
    // of 8, position 10 goes to 3, or down to 17 before the clamp.
    case SB_PAGEUP: pos = pos - static_cast<int>(info.nPage) + 1; break;
    case SB_PAGEDOWN: pos = pos + static_cast<int>(info.nPage) - 1; break;
    case SB_THUMBTRACK:
    // The position is taken from the scroll info because the one in the message carries only 16
    // bits.
    case SB_THUMBPOSITION: pos = info.nTrackPos; break;
    default: return;
    }
    // The highest position is the one that puts the last row at the bottom: with range 0-21 and a
    // page of 8 it is 21 - 8 + 1 = 14.
    pos = std::clamp(pos, info.nMin, std::max(info.nMin, info.nMax - static_cast<int>(info.nPage) + 1));
    if (pos == info.nPos) return;
    m_scrollBar.SetScrollPos(pos, TRUE);
    InvalidateRect(nullptr, FALSE);
    // Paints at once so that the rows follow the thumb while it is dragged.
    UpdateWindow();
}

// Swaps ladder (3) and columns (4). A stored 2 counts as ladder and so becomes 4; other values
// leave everything unchanged.
void CTickBestBuySellExWnd::OnToggleQdtType() {
    if (!GetColorScheme()) return;
    int value = m_qdtType == 2 ? 3 : m_qdtType;
    if (value == 3) value = 4;
    else if (value == 4) value = 3;
    else return;
    // Must be set before UpdateScrollBar, which reads it through GetCurrentLayout to choose the
    // row range.
    m_qdtType = value;
    UpdateScrollBar();
    InvalidateRect(nullptr, FALSE);
    UpdateWindow();
    if (CTickModeData* data = GetHostModeData()) {
        data->SetBestBuySellQdtType(value);
        // The page keeps the choice when it is saved.
        if (CTickPaneWnd* pane = FindHostTickPane(nullptr)) pane->SetPageModified(2, 0, 0);
    }
    if (m_button.GetSafeHwnd()) m_button.SetCheck(value == 3 ? BST_CHECKED : BST_UNCHECKED);
}

// ---- notifications ----

void CTickBestBuySellExWnd::OnSymbolChanged() {
    // The controls and the quote area are adapted to the new symbol before the base class reacts
    // to it.
    ApplyLayout();
    CTickBestBuySellWnd::OnSymbolChanged();
}

void CTickBestBuySellExWnd::OnShowChild(BOOL shown) {
    // The stored choice has to be loaded first, because OnSymbolChanged lays the window out from
    // m_qdtType.
    ReadQdtType();
    if (shown) OnSymbolChanged();
}

void CTickBestBuySellExWnd::OnFontChanged() {
    ApplyLayout();
    // ApplyLayout invalidates only for layouts 3 and 4, so the other tables need this call to be
    // redrawn in the new font.
    if (GetSafeHwnd()) InvalidateRect(nullptr, FALSE);
}

void CTickBestBuySellExWnd::OnColorChanged() {
    if (CColorSet* scheme = GetColorScheme(); scheme && m_scrollBar.GetSafeHwnd()) {
        m_scrollBar.ColorSetChange(scheme->GetStyle());
        m_button.InitBitmap(kButtonBitmap, CSize(16, 16), scheme->GetStyle());
    }
    if (GetSafeHwnd()) {
        InvalidateRect(nullptr, FALSE);
        UpdateWindow();
    }
}

// Creates both controls with empty rectangles and hides them; ApplyLayout gives them a place once
// the layout is known. Any failed creation returns -1, which makes the window creation fail.
// Without a colour scheme, style 1 is used.
int CTickBestBuySellExWnd::OnCreate(LPCREATESTRUCT lpcs) {
    if (CTickBestBuySellWnd::OnCreate(lpcs) == -1) return -1;
    CColorSet* scheme = GetColorScheme();
    const int style = scheme ? scheme->GetStyle() : 1;
    if (!m_scrollBar.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(0, 0, 0, 0), this, kScrollBarId,
                            nullptr, style))
        return -1;
    if (!m_button.Create("", WS_CHILD | WS_CLIPSIBLINGS | BS_CENTER, CRect(0, 0, 0, 0), this, kLayoutButtonId)) return -1;
    // The strip's cell of the layout button.
    m_button.InitBitmap(kButtonBitmap, CSize(16, 16), style);
    m_button.SetButtonStyle(2, TRUE);
    m_button.SetCheck(BST_UNCHECKED);
    m_button.ShowWindow(SW_HIDE);
    m_scrollBar.ShowWindow(SW_HIDE);
    return 0;
}

void CTickBestBuySellExWnd::OnSize(UINT type, int cx, int cy) {
    CTickBestBuySellWnd::OnSize(type, cx, cy);
    // A minimized or empty window has no usable area, so the last layout is kept until a real size
    // arrives.
    if (type == SIZE_MINIMIZED || cx <= 0 || cy <= 0) return;
    ApplyLayout();
}

// ---- painting ----

void CTickBestBuySellExWnd::OnDraw(CDC* pDC) {
    const int layout = GetCurrentLayout();
    if (layout != 3 && layout != 4) {
        CTickBestBuySellWnd::OnDraw(pDC);
        return;
    }
    // Clears what an earlier paint left in the shared members; DrawToDC does the same.
    m_cells.clear();
    m_bars.clear();
    m_lastColumns = 0;
    CRect client;
    GetClientRect(&client);
    CRect clip;
    pDC->GetClipBox(&clip);
    // Drawing goes to a memory bitmap to avoid flicker, or straight to pDC when none is available.
    // The bitmap is filled in full, but only the clip box is copied to the screen.
    CDC* mem = GetMemDC(client.Width(), client.Height(), FALSE);
    CDC* target = mem ? mem : pDC;
    target->FillSolidRect(&client, SchemeColor(20));
    // The ten-level layouts take their bounds from m_quoteArea and not from the area passed to
    // DrawTable, so it must be current before that call.
    m_quoteArea = CalcQuoteArea();
    if (IsParentReady()) {
        CRect area = client;
        area.right -= kBar;
        DrawTable(target, area, clip);
    }
    if (mem) pDC->BitBlt(clip.left, clip.top, clip.Width(), clip.Height(), mem, clip.left, clip.top, SRCCOPY);
}

void CTickBestBuySellExWnd::DrawToDC(CDC* pDC, int scale) {
    const int layout = GetCurrentLayout();
    if (layout != 3 && layout != 4) {
        CTickBestBuySellWnd::DrawToDC(pDC, scale);
        return;
    }
    if (!pDC || !GetSafeHwnd()) return;
    m_cells.clear();
    m_bars.clear();
    m_lastColumns = 0;
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, SchemeColor(20));
    if (!IsParentReady()) return;
    m_quoteArea = CalcQuoteArea();
    // The button and scroll bar are windows of their own and would be absent from a foreign device
    // context, so each is printed explicitly when visible.
    if (m_button.GetSafeHwnd() && (m_button.GetStyle() & WS_VISIBLE)) m_button.Printing(pDC);
    CRect area = client;
    area.right -= kBar;
    DrawTable(pDC, area, area);
    if (m_scrollBar.GetSafeHwnd() && (m_scrollBar.GetStyle() & WS_VISIBLE)) m_scrollBar.Printing(pDC);
}

// Tables 1 and 2 draw into the passed area; layouts 3 and 4 receive the clip rectangle but ignore
// it.
void CTickBestBuySellExWnd::DrawTable(CDC* pDC, const CRect& area, const CRect& clip) {
    CStockKey* key = GetStockKey();
    if (!key || !IsTableSymbol(key)) return;
    int layout = 0;
    if (!GetTableMode(key, layout)) return;
    if (layout == 3 && m_qdtType == 4) layout = 4;
    switch (layout) {
    case 1: DrawStockTable(pDC, area, key); break;
    case 2: DrawDepthTable(pDC, area, key); break;
    case 3: DrawLadderLayout(pDC, clip); break;
    case 4: DrawColumnsLayout(pDC, clip); break;
    default: break;
    }
}

// Finds the widest label, price and volume over both sides and the totals, including rows scrolled
// out of view. That keeps the columns from shifting while the user scrolls.
void CTickBestBuySellExWnd::MeasureTenLevelColumns(CDC* pDC) {
    std::fill(std::begin(m_tenWidths), std::end(m_tenWidths), 0);
    std::vector<int> prices = {252};
    for (int level = 10; level >= 1; --level) prices.push_back(AskPrice(level));
    for (int level = 1; level <= 10; ++level) prices.push_back(BidPrice(level));
    prices.push_back(251);
    for (int f : prices) {
        // The totals rows pair price 252 with label and volume 260, and price 251 with 259. Level
        // rows use the price field for the label and the field plus 5 for the volume.
        const int labelField = f == 252 ? 260 : f == 251 ? 259 : f;
        const int volumeField = f == 252 ? 260 : f == 251 ? 259 : f + 5;
        CString t;
        m_tenWidths[0] = std::max(m_tenWidths[0], GetTextWidth(pDC, 0, GetFieldLabel(labelField), FALSE));
        GetFieldValueText(f, t);
        m_tenWidths[1] = std::max(m_tenWidths[1], GetTextWidth(pDC, 1, t, FALSE));
        GetFieldValueText(volumeField, t);
        m_tenWidths[2] = std::max(m_tenWidths[2], GetTextWidth(pDC, 1, t, FALSE));
    }
}

// Rows carry scrolled coordinates while m_quoteArea stays fixed. With a bottom of 200, a row
// ending at 201 is drawn and one ending at 202 is not.
BOOL CTickBestBuySellExWnd::IsRowShown(const CRect& row) const {
    // Rows scrolled above the area or reaching more than a pixel past its
    // bottom stay undrawn, so no row shows cut; scrolling brings them in.
    return row.top >= m_quoteArea.top && row.bottom <= m_quoteArea.bottom + 1 ? TRUE : FALSE;
}

// Relies on m_tenWidths and m_tenGap being set by the layout routine. With widths 30, 50 and 40
// and a gap of 40, the label spans 0-30, the price 30-120 and the volume 160-200, measured from
// the row's left edge.
void CTickBestBuySellExWnd::DrawLadderRow(CDC* pDC, const CRect& row, const CRect& area, int field) {
    const int priceField = field == 259 ? 251 : field == 260 ? 252 : field;
    const int volumeField = field == 259 || field == 260 ? field : field + 5;
    CRect label(row.left, row.top, row.left + m_tenWidths[0], row.bottom);
    DrawLabelCell(pDC, label, area, field, DT_LEFT, FALSE);
    CRect price(label.right, row.top, label.right + m_tenWidths[1] + m_tenGap, row.bottom);
    DrawValueCell(pDC, price, area, priceField, DT_RIGHT);
    CRect volume(price.right + m_tenGap, row.top, price.right + m_tenGap + m_tenWidths[2], row.bottom);
    DrawValueCell(pDC, volume, area, volumeField, DT_RIGHT);
}

// Marks where the reference price, field 251 or 252, lies among the ten levels: a diamond on the
// matching level, or an arrow on level 10 when it lies beyond. Entry level - 1 of rows must hold
// that level's rectangle, whatever the drawing order. Only the left edge of box0 is used.
void CTickBestBuySellExWnd::DrawPriceMarkers(CDC* pDC, const CRect& box0, int rowHeight, const std::vector<CRect>& rows,
                                             bool bidSide) {
    CStockKey* key = GetStockKey();
    if (!key || key->GetExchID() == 9 || rows.size() < 10) return;
    const int reference = ReadField(bidSide ? 251 : 252);
    if (reference == 0 || reference == kMissing) return;
    const COLORREF colour = bidSide ? RGB(255, 0, 0) : RGB(0, 255, 0);
    // Leaves about a quarter of the row free above and below: a row 19 high gets an inset of 5 and
    // a marker 9 high.
    const int inset = (rowHeight + 1) / 4;
    CBrush brush(colour);
    CPen pen(PS_SOLID, 1, colour);
    CBrush* oldBrush = pDC->SelectObject(&brush);
    CPen* oldPen = pDC->SelectObject(&pen);
    auto boxOf = [&](const CRect& row) {
        return CRect(box0.left, row.top + inset, box0.left + 10, row.bottom - inset);
    };
    auto triangle = [&](const CRect& b, bool up) {
        POINT p[3];
        if (up) p[0] = {b.left + b.Width() / 2, b.top}, p[1] = {b.right, b.bottom}, p[2] = {b.left, b.bottom};
        else p[0] = {b.left, b.top}, p[1] = {b.right, b.top}, p[2] = {b.left + b.Width() / 2, b.bottom};
        pDC->Polygon(p, 3);
    };
    auto arrows = [&](const CRect& b, bool up, bool twice) {
        if (!twice) {
            triangle(b, up);
            return;
        }
        const int half = b.Height() / 2;
        triangle(CRect(b.left, b.top, b.right, b.top + half), up);
        triangle(CRect(b.left, b.top + half, b.right, b.bottom), up);
    };
    CString refText;
    GetFieldValueText(bidSide ? 251 : 252, refText);
    for (int level = 1; level <= 10; ++level) {
        CString t;
        GetFieldValueText(bidSide ? BidPrice(level) : AskPrice(level), t);
        // Comparing texts makes prices equal when they look equal on screen. The first match ends
        // the search, even if its row is scrolled out and gets no diamond.
        if (t != refText) continue;
        if (!IsRowShown(rows[static_cast<size_t>(level - 1)])) break;
        const CRect b = boxOf(rows[static_cast<size_t>(level - 1)]);
        const POINT p[4] = {{b.left + b.Width() / 2, b.top}, {b.right, b.top + b.Height() / 2},
                            {b.left + b.Width() / 2, b.bottom}, {b.left, b.top + b.Height() / 2}};
        pDC->Polygon(p, 4);
        break;
    }
    const int last = ReadField(bidSide ? BidPrice(10) : AskPrice(10));
    CString lastText;
    GetFieldValueText(bidSide ? BidPrice(10) : AskPrice(10), lastText);
    if (last != kMissing && last != 0 && IsRowShown(rows[9])) {
        int far = last;
        // Walks ten price steps past level 10, down for bids and up for asks. If the lookup
        // returns the same price, the spread is applied instead so that the walk still advances.
        for (int i = 0; i < 10; ++i) {
            const int next = bidSide ? key->FindLowerPrice(far) : key->FindUpperPrice(far);
            far = next != far ? next : far + (bidSide ? -1 : 1) * key->FindSpread(far);
        }
        // Brings the raw price to display units, since the other two numbers are parsed from
        // display texts. If the tenth bid is 9950 with two decimals and ten steps lead to 9850,
        // scaled is 98.50. A reference of 99.00 then gives one down arrow and 98.00 gives two.
        const double scaled = far / std::pow(10.0, key->GetDecimalPt());
        const double refNumber = std::atof(refText), lastNumber = std::atof(lastText);
        const CRect b = boxOf(rows[9]);
        if (bidSide && refNumber < lastNumber) arrows(b, false, refNumber < scaled);
        if (!bidSide && refNumber > lastNumber) arrows(b, true, refNumber > scaled);
    }
    // The pen and brush are local objects and must be deselected before they are destroyed.
    pDC->SelectObject(oldPen);
    pDC->SelectObject(oldBrush);
}

// Stacks the ask total, asks 10 to 1, bids 1 to 10 and the bid total, so the best prices meet at
// the middle line. Exchange 9 has no totals rows and no markers.
void CTickBestBuySellExWnd::DrawLadderLayout(CDC* pDC, const CRect&) {
    CStockKey* key = GetStockKey();
    CTickModeData* data = GetHostModeData();
    if (!key || !data || !data->GetFont(0)) return;
    const int h = GetRowHeight(pDC);
    if (h <= 0) return;
    MeasureTenLevelColumns(pDC);
    CRect area = m_quoteArea;
    area.right -= kBar;
    // Scrolling moves the whole table up by full rows; IsRowShown then drops what falls outside
    // the fixed area.
    area.OffsetRect(0, -h * GetScrollRow());
    const int width = area.Width() - 4;
    // The two gaps share the free width: 200 pixels with columns of 30, 50 and 40 give 40 each.
    // The minimum of 10 leaves room for a marker, which is 10 wide.
    m_tenGap = std::max(10, (width - m_tenWidths[0] - m_tenWidths[1] - m_tenWidths[2]) / 2);
    CPen grid(PS_SOLID, 1, SchemeColor(70));
    CPen* oldPen = pDC->SelectObject(&grid);
    const bool totals = key->GetExchID() != 9;
    int y = area.top;
    auto line = [&](int at) {
        pDC->MoveTo(area.left, at);
        pDC->LineTo(area.right, at);
    };
    auto row = [&](int field, bool fill) {
        const CRect r(area.left + 2, y, area.right - 2, y + h);
        if (IsRowShown(r)) {
            if (fill) pDC->FillSolidRect(CRect(area.left + 1, r.top, area.right, r.bottom), SchemeColor(399));
            DrawLadderRow(pDC, r, area, field);
        }
        // Advances for hidden rows too, so later rows and the returned rectangles keep their
        // places.
        y += h;
        return r;
    };
    if (totals) {
        line(y);
        ++y;
        row(260, true);
        line(y);
        ++y;
    }
    std::vector<CRect> asks(10);
    for (int level = 10; level >= 1; --level) asks[static_cast<size_t>(level - 1)] = row(AskPrice(level), false);
    // This is the right edge of the price column, so markers fall into the gap before the volume.
    const int markerLeft = area.left + 2 + m_tenWidths[0] + m_tenWidths[1] + m_tenGap;
    if (totals && ReadField(27) != kMissing && ReadField(27) != 0)
        DrawPriceMarkers(pDC, CRect(markerLeft, 0, markerLeft + 10, 0), h, asks, false);
    line(y);
    ++y;
    std::vector<CRect> bids(10);
    for (int level = 1; level <= 10; ++level) bids[static_cast<size_t>(level - 1)] = row(BidPrice(level), false);
    if (totals && ReadField(17) != kMissing && ReadField(17) != 0)
        DrawPriceMarkers(pDC, CRect(markerLeft, 0, markerLeft + 10, 0), h, bids, true);
    if (totals) {
        line(y);
        ++y;
        row(259, true);
    }
    // The frame uses m_quoteArea for its vertical bounds, because area has been shifted by the
    // scroll offset.
    pDC->MoveTo(area.left, m_quoteArea.bottom - 1);
    pDC->LineTo(area.right, m_quoteArea.bottom - 1);
    pDC->MoveTo(area.right - 1, m_quoteArea.top);
    pDC->LineTo(area.right - 1, m_quoteArea.bottom);
    pDC->MoveTo(area.left, m_quoteArea.top);
    pDC->LineTo(area.left, m_quoteArea.bottom);
    pDC->SelectObject(oldPen);
}

// Puts bids at the left and asks at the right, both counting from level 1 downwards under their
// total, so equal levels share a row and one scroll position serves both halves.
void CTickBestBuySellExWnd::DrawColumnsLayout(CDC* pDC, const CRect&) {
    CStockKey* key = GetStockKey();
    CTickModeData* data = GetHostModeData();
    if (!key || !data || !data->GetFont(0)) return;
    const int h = GetRowHeight(pDC);
    if (h <= 0) return;
    MeasureTenLevelColumns(pDC);
    CRect area = m_quoteArea;
    area.right -= kBar;
    area.OffsetRect(0, -h * GetScrollRow());
    const int middle = area.left + area.Width() / 2;
    const bool totals = key->GetExchID() != 9;
    CPen grid(PS_SOLID, 1, SchemeColor(70));
    CPen* oldPen = pDC->SelectObject(&grid);
    for (int side = 0; side < 2; ++side) {
        const bool bid = side == 0;
        const CRect column = bid ? CRect(area.left, area.top, middle - 2, area.bottom)
                                 : CRect(middle + 4, area.top, area.right - 2, area.bottom);
        // Set for each side before its rows, as DrawLadderRow reads it and the halves differ in
        // width. An area 300 wide gives columns of 148 and 144; with text widths totalling 120 the
        // gaps are 12 and 10.
        m_tenGap = std::max(10, (column.Width() - 4 - m_tenWidths[0] - m_tenWidths[1] - m_tenWidths[2]) / 2);
        int y = column.top;
        auto row = [&](int field, bool fill) {
            const CRect r(column.left + 2, y, column.right - 2, y + h);
            if (IsRowShown(r)) {
                if (fill) pDC->FillSolidRect(CRect(column.left + 1, r.top, column.right, r.bottom), SchemeColor(399));
                DrawLadderRow(pDC, r, column, field);
            }
            y += h;
            return r;
        };
        if (totals) {
            row(bid ? 259 : 260, true);
            pDC->MoveTo(column.left, y);
            pDC->LineTo(column.right, y);
            ++y;
        }
        std::vector<CRect> rows(10);
        for (int level = 1; level <= 10; ++level)
            rows[static_cast<size_t>(level - 1)] = row(bid ? BidPrice(level) : AskPrice(level), false);
        const int markerLeft = column.left + 2 + m_tenWidths[0] + m_tenWidths[1] + m_tenGap;
        const int first = ReadField(bid ? 17 : 27);
        if (totals && first != kMissing && first != 0)
            DrawPriceMarkers(pDC, CRect(markerLeft, 0, markerLeft + 10, 0), h, rows, bid);
    }
    // The divider runs in the free space between the halves, which end at middle - 2 and start at
    // middle + 4.
    pDC->MoveTo(middle + 2, m_quoteArea.top);
    pDC->LineTo(middle + 2, m_quoteArea.bottom);
    pDC->MoveTo(area.left, m_quoteArea.bottom - 1);
    pDC->LineTo(area.right, m_quoteArea.bottom - 1);
    pDC->MoveTo(area.right - 1, m_quoteArea.top);
    pDC->LineTo(area.right - 1, m_quoteArea.bottom);
    pDC->MoveTo(area.left, m_quoteArea.top);
    pDC->LineTo(area.left, m_quoteArea.bottom);
    pDC->SelectObject(oldPen);
}
