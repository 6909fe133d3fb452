// The derived orders child: a futures contract's implied bid and ask.
#include "panes/tick/bidask/tickderivedorderswnd.h"

#include "common/paint/colorset.h"
#include "common/paint/quoteformat.h"
#include "dizi/fontref.h"
#include "panes/tick/pane/tickmodedata.h"
#include "qvstock/stockkey.h"
#include "resources/strings.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CTickDerivedOrdersWnd, CTickChildWnd)

BEGIN_MESSAGE_MAP(CTickDerivedOrdersWnd, CTickChildWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_VSCROLL()
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

namespace {

constexpr UINT kDrawFormat = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX;

// A field at 0 is treated like a missing one, so both appear as "--".
bool MissingOrZero(int v) { return v == 0 || v == QV_MISSING; }

// No font or no text counts as width 0, which leaves a column as wide as it was.
int TextWidth(CDC* dc, CFontRef* font, const CString& text) {
    return font && !text.IsEmpty() ? static_cast<int>(font->CalcTextSizeCached(dc, text).cx) : 0;
}

} // namespace

// ---- rules ----

CString CTickDerivedOrdersWnd::TitleOf(int field) {
    switch (field) {
    case FID_IMPLIED_BID: return CStrUtil::LoadResourceString(39133);
    case FID_IMPLIED_BID_VOLUME: return CStrUtil::LoadResourceString(39132);
    case FID_IMPLIED_ASK: return CStrUtil::LoadResourceString(39134);
    case FID_IMPLIED_ASK_VOLUME: return CStrUtil::LoadResourceString(39135);
    default: return CString();
    }
}

// Spreads the free width over the gaps, each held between 10 and 70, and centres what remains.
// Width 400 with sum 200 and 4 columns gives 200 / 3 = 66, used 398 and indent 1. Width 600 gives
// 133, held to 70, so 410 is used and the indent is 95. At width 210 the gap is 10 and 230 is
// needed: the indent stays 0 and the table runs past the right edge, where DrawOrdersTable cuts
// it.
int CTickDerivedOrdersWnd::ColumnGap(int width, int sum, int count, int& indent) {
    indent = 0;
    if (count < 2) return 0;
    const int gap = std::clamp((width - sum) / (count - 1), 10, 70);
    const int used = sum + gap * (count - 1);
    if (used < width) indent = (width - used) / 2;
    return gap;
}

// ---- window ----

CTickDerivedOrdersWnd::CTickDerivedOrdersWnd() { SetHearsAllSymbols(false); }

BOOL CTickDerivedOrdersWnd::PreCreateWindow(CREATESTRUCT& cs) {
    // Keeps the table's painting from drawing over the scroll bar, which is a child window.
    cs.style |= WS_CLIPCHILDREN;
    return CTickChildWnd::PreCreateWindow(cs);
}

int CTickDerivedOrdersWnd::OnCreate(LPCREATESTRUCT lpcs) {
    if (CTickChildWnd::OnCreate(lpcs) == -1) return -1;
    CColorSet* scheme = GetColorScheme();
    // Set before Create, which takes the style as an argument. A scroll bar that cannot be created
    // fails the whole window.
    m_scrollStyle = scheme ? scheme->GetStyle() : 0;
    if (!m_scrollBar.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(0, 0, 0, 0), this, kScrollBarId,
                            nullptr, m_scrollStyle))
        return -1;
    ResetScroll();
    return 0;
}

BOOL CTickDerivedOrdersWnd::IsAvailable() {
    CStockKey* key = GetStockKey();
    return key && key->GetSymbolType() == kFuturesType;
}

void CTickDerivedOrdersWnd::BindSymbol() {
    CStockKey* key = GetStockKey();
    // Without a symbol the previous layout is kept. A symbol of another type sets no columns, and
    // with none MeasureColumns and DrawOrdersTable return at once.
    if (!key) return;
    m_layout = key->GetSymbolType() == kFuturesType ? 1 : 0;
    m_columnCount = m_layout == 1 ? 4 : 0;
}

void CTickDerivedOrdersWnd::ResetScroll() {
    if (!m_scrollBar.GetSafeHwnd()) return;
    // A zeroed structure with SIF_ALL sets range, page and position to 0 together; the bar is then
    // hidden.
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    m_scrollBar.SetScrollInfo(&info, FALSE);
    m_scrollBar.ShowWindow(SW_HIDE);
}

// Returns the text and, through the two references, the colour entries to draw it with. Back entry
// 20 stands for the plain background, which DrawOrdersTable does not fill. Both are set first, so
// every early return leaves usable colours.
CString CTickDerivedOrdersWnd::GetValueText(int field, int& textEntry, int& backEntry) {
    textEntry = 27;
    backEntry = 20;
    CStockKey* key = GetStockKey();
    if (!key) return CString("--");
    const int ref = key->GetField(FID_REF);
    CString text;
    // One call gives both forms: the number decides on "--" and on the colour, the text is what a
    // price cell shows.
    const int value = key->GetFieldString(field, text, 0);
    if (MissingOrZero(value)) return CString("--");
    // Volumes are formatted again from the number with the symbol's volume fields, and return
    // before the price colouring below.
    if (field == FID_IMPLIED_BID_VOLUME || field == FID_IMPLIED_ASK_VOLUME) {
        text.Empty();
        FormatQuoteValue(key->GetID(), key->GetSymbolType(), key->GetSubType(), &text, value, field,
                         key->GetField(FID_REF_VOLUME), key->GetField(FID_VOLUME_UNIT), nullptr, 0);
        return text.IsEmpty() ? CString("--") : text;
    }
    // Without a positive reference the default colours stay. The limits are tested first because a
    // price at a limit also lies above or below the reference. With ref 100 and no limit hit, 105
    // takes entry 28, 95 takes 29 and 100 takes 27.
    if (ref > 0) {
        if (value == key->GetField(FID_LIMIT_UP)) {
            backEntry = 31;
            textEntry = 347;
        } else if (value == key->GetField(FID_LIMIT_DOWN)) {
            backEntry = 33;
            textEntry = 348;
        } else {
            textEntry = value > ref ? 28 : value < ref ? 29 : 27;
        }
    }
    return text.IsEmpty() ? CString("--") : text;
}

// Widths only grow here, so columns do not shrink and jump as values change. A caller that wants
// them fitted anew fills them with 0 first. FALSE means that nothing was measured, for want of a
// symbol, a window or columns.
BOOL CTickDerivedOrdersWnd::MeasureColumns(BOOL titles, BOOL values) {
    CTickModeData* data = GetHostModeData();
    if (!GetStockKey() || !GetSafeHwnd() || m_columnCount <= 0) return FALSE;
    CClientDC dc(this);
    CFontRef* titleFont = data ? data->GetFont(0) : nullptr;
    CFontRef* valueFont = data ? data->GetSmallerFont(1) : nullptr;
    for (int i = 0; i < m_columnCount; ++i) {
        const int field = kColumnFields[i];
        int& w = m_columnWidths[static_cast<size_t>(i)];
        // Without a font the column still gets at least 10 pixels.
        if (titles) w = std::max(w, titleFont ? TextWidth(&dc, titleFont, TitleOf(field)) : 10);
        if (values) {
            int textEntry = 0, backEntry = 0;
            w = std::max(w, valueFont ? TextWidth(&dc, valueFont, GetValueText(field, textEntry, backEntry)) : 10);
        }
    }
    return TRUE;
}

void CTickDerivedOrdersWnd::GetAreas(CDC* pDC, CRect& title, CRect& values) {
    CRect client;
    GetClientRect(&client);
    client.left += 1;
    client.top += 1;
    client.right -= 1;
    title = client;
    // The title line is held to the client height, and the values area below is never inverted, so
    // a very low window gives empty areas instead of negative ones.
    title.bottom = std::min(client.top + std::max(GetLineHeight(pDC, 0, FALSE, TRUE), 0), client.bottom);
    values = client;
    values.top = title.bottom;
    values.bottom = std::max(values.top, client.bottom - 1);
}

void CTickDerivedOrdersWnd::DrawOrdersTable(CDC* pDC, const CRect& clip) {
    CTickModeData* data = GetHostModeData();
    if (!data || m_columnCount <= 0) return;
    CRect title, values;
    GetAreas(pDC, title, values);
    int sum = 0;
    for (int i = 0; i < m_columnCount; ++i) sum += m_columnWidths[static_cast<size_t>(i)];
    int indent = 0;
    const int gap = ColumnGap(title.Width(), sum, m_columnCount, indent);
    // Both areas are narrowed on both sides, so title.right and values.right, where cells are cut,
    // move in with the indent.
    title.DeflateRect(indent, 0);
    values.DeflateRect(indent, 0);
    CFontRef* titleFont = data->GetFont(0);
    CFontRef* valueFont = data->GetSmallerFont(1);
    const int valueHeight = GetLineHeight(pDC, 1, TRUE, TRUE);
    // The lambda selects fonts and the loop changes colours; RestoreDC puts back the caller's
    // font, text colour and background mode in one go.
    const int saved = pDC->SaveDC();
    pDC->SetBkMode(TRANSPARENT);
    auto drawCell = [&](const CString& shown, CRect cell, const CRect& area, CFontRef* font, BOOL digits) {
        if (!font) return;
        pDC->SelectObject(font->GetFont());
        const int width = TextWidth(pDC, font, shown);
        CString text = shown;
        // Text too wide for its cell is shortened by DT_END_ELLIPSIS in DrawText; the block below
        // covers cells too narrow even for that.
        if (width > cell.Width()) {
            // When not even the shortest form fits, only the dots stay.
            const int shortest = std::min(TextWidth(pDC, font, digits ? "9..." : "國..."), width);
            if (shortest > cell.Width()) text = "...";
        }
        // A cell past the area's right edge keeps the start its right-aligned
        // text would have and is cut at the edge.
        const bool cut = cell.right > area.right;
        cell.left = std::max(cell.left, cell.right - width);
        cell.right = std::min(cell.right, area.right);
        // A column that begins beyond the area's edge has nothing left to draw.
        if (cell.right <= cell.left) return;
        pDC->DrawText(text, &cell, kDrawFormat | (cut ? DT_LEFT : DT_RIGHT));
    };
    int x = title.left;
    CRect meet;
    // The title line is tested against the clip once for all columns; value cells are tested one
    // by one, so a value outside the clip is not even formatted.
    const bool titlesMet = meet.IntersectRect(&title, &clip) != FALSE;
    for (int i = 0; i < m_columnCount; ++i) {
        const int w = m_columnWidths[static_cast<size_t>(i)];
        const int field = kColumnFields[i];
        const CRect head(x, title.top, x + w, title.bottom);
        if (titlesMet) {
            pDC->SetTextColor(SchemeColor(92));
            drawCell(TitleOf(field), head, title, titleFont, FALSE);
        }
        // There is one line of values, cut off when the area is lower than a line.
        const CRect cell(x, values.top, x + w, std::min(values.top + valueHeight, values.bottom));
        if (meet.IntersectRect(&cell, &clip)) {
            int textEntry = 27, backEntry = 20;
            const CString text = GetValueText(field, textEntry, backEntry);
            if (backEntry != 20) {
                // The fill stops at the area's edge like the text, so a cell that is cut does not
                // colour the indent or border beyond it.
                CRect back = cell;
                back.right = std::min(back.right, values.right);
                pDC->FillSolidRect(&back, SchemeColor(backEntry));
            }
            pDC->SetTextColor(SchemeColor(textEntry));
            drawCell(text, cell, values, valueFont, TRUE);
        }
        x += w + gap;
    }
    pDC->RestoreDC(saved);
}

void CTickDerivedOrdersWnd::RepaintTable() {
    if (!GetSafeHwnd()) return;
    // While the pane defers repaints, only the wish for one is recorded and nothing is invalidated
    // here.
    if (IsPaneRepaintDeferred()) {
        SetPaneRepaintPending(TRUE);
        return;
    }
    InvalidateUnlessPending(this, nullptr, FALSE);
}

void CTickDerivedOrdersWnd::OnDraw(CDC* pDC) {
    PaintClipBox(pDC, [this](CDC* dc, const CRect& clip) {
        CRect inner;
        GetClientRect(&inner);
        inner.DeflateRect(1, 1);
        CRect meet;
        // The clip must touch the inside of the one pixel border, and nothing is drawn before the
        // parent is ready.
        if (IsParentReady() && meet.IntersectRect(&inner, &clip)) DrawOrdersTable(dc, clip);
    });
}

void CTickDerivedOrdersWnd::DrawToDC(CDC* pDC, int scale) {
    if (!pDC || !GetSafeHwnd()) return;
    CRect client;
    GetClientRect(&client);
    // This DC gets the whole client area regardless of any update region, so the background is
    // filled here first.
    pDC->FillSolidRect(&client, SchemeColor(20));
    if (IsParentReady()) DrawOrdersTable(pDC, client);
    // The scroll bar's picture at the right edge when fewer value lines fit
    // than the symbol has trades.
    CStockKey* key = GetStockKey();
    if (!key || !m_scrollBar.GetSafeHwnd()) return;
    CRect title, values;
    GetAreas(pDC, title, values);
    const int lineHeight = GetLineHeight(pDC, 1, TRUE, TRUE);
    if (lineHeight <= 0) return;
    // With 100 pixels of height and lines of 20, five lines fit, and the bar is drawn only if the
    // trade index is above 5.
    const int lines = values.Height() / lineHeight;
    if (lines < 1 || lines >= key->GetTickCurrentIndex(TICK_TRADE)) return;
    const CPoint at(client.right - 17, client.top + 1);
    const int saved = pDC->SaveDC();
    // The viewport origin is in device units, so the position is multiplied by the scale: a client
    // right of 300 gives x 283, or 566 at scale 2. A scale below 1 counts as 1.
    pDC->OffsetViewportOrg(at.x * std::max(scale, 1), at.y * std::max(scale, 1));
    m_scrollBar.Printing(pDC);
    pDC->RestoreDC(saved);
}

// ---- the pane's hooks ----

void CTickDerivedOrdersWnd::OnShowChild(BOOL shown) {
    // The layout is bound even when the child is being hidden; measuring and repainting wait until
    // it is shown.
    BindSymbol();
    if (shown) OnSymbolChanged();
}

void CTickDerivedOrdersWnd::OnSymbolChanged() {
    // This comes first because the column count decides what MeasureColumns measures. The widths
    // are then cleared, or the new symbol would keep the widest texts of the old one.
    BindSymbol();
    m_columnWidths.fill(0);
    ResetScroll();
    MeasureColumns(TRUE, TRUE);
    if (m_scrollBar.GetSafeHwnd()) m_scrollBar.ColorSetChange(m_scrollStyle);
    RepaintTable();
}

void CTickDerivedOrdersWnd::OnFontChanged() {
    ResetScroll();
    // Widths measured with the old font would otherwise remain as a minimum.
    m_columnWidths.fill(0);
    MeasureColumns(TRUE, TRUE);
    RepaintTable();
}

void CTickDerivedOrdersWnd::OnDataReload() {
    m_columnWidths.fill(0);
    ResetScroll();
    MeasureColumns(TRUE, TRUE);
    if (!GetSafeHwnd()) return;
    // Paints at once and does not go through RepaintTable, so a deferred repaint does not hold
    // back reloaded data.
    Invalidate(FALSE);
    UpdateWindow();
}

void CTickDerivedOrdersWnd::OnColorChanged() {
    if (m_scrollBar.GetSafeHwnd()) m_scrollBar.ColorSetChange(m_scrollStyle);
    RepaintTable();
}

void CTickDerivedOrdersWnd::OnVDDataNotify(WPARAM kind, LPARAM, BOOL forThisSymbol) {
    CStockKey* key = GetStockKey();
    if (!key) {
        RepaintTable();
        return;
    }
    // Only kinds from VDS_QUOTE to VDS_TICK_RELOAD count, so this relies on the numeric order of
    // those constants. Notices for other symbols, or without an updated quote, cause no repaint.
    if (!forThisSymbol || kind < VDS_QUOTE || kind > VDS_TICK_RELOAD || !key->IsQuoteUpdated()) return;
    ResetScroll();
    // Titles are measured again only on a full quote notice; the widths are not cleared, so an
    // update can widen a column but not narrow it.
    MeasureColumns(kind == VDS_QUOTE, TRUE);
    RepaintTable();
}

// ---- messages ----

void CTickDerivedOrdersWnd::OnSize(UINT type, int cx, int cy) {
    CTickChildWnd::OnSize(type, cx, cy);
    // A minimised or empty window has no room for the table, so nothing is measured.
    if (type == SIZE_MINIMIZED || cx == 0 || cy == 0) {
        if (m_scrollBar.GetSafeHwnd()) m_scrollBar.ShowWindow(SW_HIDE);
        return;
    }
    ResetScroll();
    MeasureColumns(FALSE, TRUE);
}

void CTickDerivedOrdersWnd::OnVScroll(UINT code, UINT pos, CScrollBar*) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    if (!m_scrollBar.GetSafeHwnd() || !m_scrollBar.GetScrollInfo(&info)) return;
    // The step passed for paging is one less than the page, so one line stays in view, and it is
    // at least 1 even when the page is 0.
    const int at = ScrollTarget(info, code, pos, std::max(static_cast<int>(info.nPage) - 1, 1));
    if (at == info.nPos) return;
    m_scrollBar.SetScrollPos(at, TRUE);
    if (MeasureColumns(FALSE, TRUE)) {
        RepaintTable();
        return;
    }
    // Reached only when nothing could be measured: then just the values area is repainted, and at
    // once.
    CClientDC dc(this);
    CRect title, values;
    GetAreas(&dc, title, values);
    InvalidateRect(&values, FALSE);
    UpdateWindow();
}

void CTickDerivedOrdersWnd::OnKeyDown(UINT ch, UINT, UINT) {
    // A negative code marks a key that does not scroll. The others are sent on as WM_VSCROLL, so
    // keys and the bar share the handling in OnVScroll.
    const int code = ScrollCodeOfKey(ch);
    if (code < 0) return;
    SendMessage(WM_VSCROLL, MAKEWPARAM(code, 0), reinterpret_cast<LPARAM>(m_scrollBar.GetSafeHwnd()));
}
