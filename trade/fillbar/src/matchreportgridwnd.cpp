// The fill-report grids of the bar and of the pane.
#include "trade/fillbar/matchreportgridwnd.h"

#include "common/paint/colorset.h"
#include "dizi/flatscrollbar.h"
#include "dizi/fontref.h"
#include "resources/strings.h"
#include "trade/fillbar/matchreportbardata.h"
#include "trade/fillbar/matchreportcolors.h"
#include "trade/fillbar/matchreportpanewnd.h"
#include "trade/mini/selectfont.h"
#include "pages/modes/matchreportmodedata.h"

#include <algorithm>

namespace {

// Reset reads the nine column titles as IDS_FIRST_TITLE + column, so 50263 to 50271 must stay
// consecutive and in column order.
enum : UINT { IDS_LINK = 50262, IDS_FIRST_TITLE = 50263 };

// Entry numbers in the colour scheme, looked up through Color().
enum : int {
    kGridBackground = 20,
    kLinkText = 21,
    kRefPrice1 = 31,
    kRefPrice2 = 33,
    kHeaderBackground = 50,
    kHeaderEdgeLight = 52,
    kHeaderEdgeDark = 53,
    kHeaderText = 56,
    kRowEven = 58,
    kMarkedPriceText = 347,
};

// The sample text that sets each column's least width, and its font (0 text, 1 digits).
struct ColumnSample {
    const char* text;
    int font;
    // String whose width counts beside the sample's.
    UINT widthTitle;
};
// Indexed by column number. Column 0 measures the link text, 50262, rather than its title, 50263,
// as the link is what its cells show.
const ColumnSample kSamples[CMatchReportGridWnd::kColumns] = {
    {"查詢", 1, 50262},     {"99:99:99", 1, 50264},  {"99999", 1, 50265},
    {"9999999", 1, 50266},  {"國", 0, 50267},        {"股票名.(8888)", 0, 50268},
    {"國國(國)", 0, 50269}, {"9999.99", 1, 50270},   {"9999999999", 1, 50271},
};

bool DigitColumn(int c) { return c == 1 || c == 2 || c == 3 || c == 7 || c == 8; }

UINT AlignOf(int c) {
    if (c == 4) return DT_CENTER;
    if (c == 3 || c == 7 || c == 8) return DT_RIGHT;
    return DT_LEFT;
}

constexpr UINT kTextFlags = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX;
// Space between a cell's edge and its text.
constexpr int kTextPadding = 2;
// What the painters take from a column's width before its text: the header
// cell and the link cell are shrunk by 1 on each side, every text keeps its
// padding. A column's least width holds its sample text after both.
constexpr int kCellInsets = 2 * (1 + kTextPadding);

int TextWidth(CDC* dc, CFontRef* font, const CString& text) {
    if (!font) return 0;
    return font->CalcTextSize(dc, text).cx;
}

// Zero counts as present here; DrawCell excludes it separately.
bool Present(int price) { return price != kMatchReportMissingPrice; }

} // namespace

BEGIN_MESSAGE_MAP(CMatchReportGridWnd, CGridBaseWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_VSCROLL()
    ON_WM_SETCURSOR()
    ON_WM_KEYDOWN()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
END_MESSAGE_MAP()

CMatchReportGridWnd::CMatchReportGridWnd() {
    // The Windows scroll call identifies the structure by cbSize, so it's set once here and the
    // later updates change only the values.
    m_info.cbSize = sizeof m_info;
    m_info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;
}

// Also frees a scroll bar whose creation failed in Create. The settings are deleted only if this
// grid made them.
CMatchReportGridWnd::~CMatchReportGridWnd() {
    delete m_scroll;
    if (m_ownsSettings) delete m_settings;
}

// Returns 0 on success and -1 on failure. After -1 the grid's own window may already exist, so the
// caller has to destroy it, as the bar does in its OnCreate.
int CMatchReportGridWnd::Create(CWnd* parent, const RECT& rect, UINT id) {
    if (!CreateGrid(parent, rect, id)) return -1;
    SetResizable(FALSE);
    m_scroll = new CFlatScrollbar;
    if (!m_scroll->Create(nullptr, nullptr, 0x50000301, CRect(0, 0, 0, 0), this, kScrollId, nullptr, Style()))
        return -1;
    // The settings are made last, so a message handled during creation can find none; the font
    // helpers and DrawCell therefore accept null settings.
    if (m_ownsSettings) {
        m_settings = new CMatchReportBarData;
        m_settings->Normalize();
    }
    return 0;
}

int CMatchReportGridWnd::OnCreate(LPCREATESTRUCT cs) { return CWnd::OnCreate(cs); }

// Nulling the pointer keeps the destructor from deleting the settings a second time.
void CMatchReportGridWnd::OnDestroy() {
    if (m_ownsSettings) {
        delete m_settings;
        m_settings = nullptr;
    }
    CWnd::OnDestroy();
}

// Source of both fonts. The pane's grid replaces it to use its parent's settings, so shared code
// has to go through this method and not through m_settings.
CModeData* CMatchReportGridWnd::FontSettings() { return m_settings; }

CFontRef* CMatchReportGridWnd::TextFont() {
    CModeData* s = FontSettings();
    return s ? s->GetFont(0) : nullptr;
}

CFontRef* CMatchReportGridWnd::DigitFont() {
    CModeData* s = FontSettings();
    return s ? s->GetFont(1) : nullptr;
}

// Falls back to black when there is no colour scheme.
COLORREF CMatchReportGridWnd::Color(int entry) {
    CColorSetUtil* scheme = GetColorSet();
    return scheme ? scheme->GetColor(entry) : RGB(0, 0, 0);
}

int CMatchReportGridWnd::Style() {
    CColorSetUtil* scheme = GetColorSet();
    return scheme ? scheme->GetStyle() : 0;
}

// Columns are added with width 0; LayoutColumns works out the real widths from the fonts and the
// client area.
void CMatchReportGridWnd::Reset() {
    RemoveAllColumns();
    for (int c = 0; c < kColumns; ++c) AddColumn(CStrUtil::LoadResourceString(IDS_FIRST_TITLE + c), 0, TRUE);
    // Every column is fixed: none scrolls, they share the width.
    m_nFixedColumns = kColumns;
    m_nScrollColumn = kColumns;
    Relayout();
}

// Needed after a font change. The text height is set first because the number of rows that fit
// depends on it, and that number decides whether the scroll bar appears.
void CMatchReportGridWnd::Relayout() {
    SetRowTextHeight(GetTextHeight());
    RefreshLayout();
    LayoutScrollBar();
    if (m_hWnd) Invalidate(FALSE);
    if (m_scroll && m_scroll->m_hWnd) m_scroll->Invalidate(FALSE);
}

int CMatchReportGridWnd::GetTextHeight() {
    CFontRef* font = TextFont();
    if (!font) return 0;
    return font->CalcTextSize(nullptr, CString("國")).cy;
}

int CMatchReportGridWnd::GetHeaderHeight() {
    if (!IsHeaderShown()) return 0;
    CFontRef* font = TextFont();
    // The 6 extra pixels are room around the title: a font height of 14 gives a header of 20.
    return (font ? font->GetHeight() : 0) + 6;
}

// Gives each column its least width, hides columns from the right while they don't fit, then
// shares out what is left. For instance, 500 pixels with 460 needed by nine columns adds 40 / 9 =
// 4 to each, and the remaining 4 go to column 8.
void CMatchReportGridWnd::LayoutColumns() {
    CRect client;
    if (m_hWnd) GetClientRect(&client);
    CFontRef* text = TextFont();
    CFontRef* digit = DigitFont();
    int needed = 0, shown = 0;
    for (int c = 0; c < kColumns && c < m_nColumnCount; ++c) {
        const ColumnSample& s = kSamples[c];
        const int sample = TextWidth(nullptr, s.font ? digit : text, CString(s.text));
        const int title = TextWidth(nullptr, text, CStrUtil::LoadResourceString(s.widthTitle));
        m_columns[c].shown = TRUE;
        // The larger of sample and title, so neither is cut at the least width. Without a text
        // font every column gets 0.
        m_columns[c].width = text ? std::max(sample, title) + kCellInsets : 0;
        needed += m_columns[c].width;
        ++shown;
    }
    // Reserves the scroll bar's strip, so that columns are neither stretched under it nor counted
    // as fitting beside it.
    if (HasMoreRowsThanFit()) needed += kScrollWidth;
    const int width = client.Width();
    // Stops at column 3, so columns 0 to 2 stay even in a window too narrow for them.
    for (int c = std::min(m_nColumnCount, kColumns) - 1; c >= 3 && needed > width; --c) {
        m_columns[c].shown = FALSE;
        needed -= m_columns[c].width;
        --shown;
    }
    if (needed < width && shown > 0) {
        const int extra = (width - needed) / shown;
        const int rest = (width - needed) % shown;
        for (int c = 0; c < kColumns && c < m_nColumnCount; ++c)
            if (m_columns[c].shown) m_columns[c].width += extra;
        // If column 8 is hidden the remainder stays unused: 50 spare pixels over eight columns add
        // 6 each and leave 2.
        if (m_nColumnCount > 8 && m_columns[8].shown) m_columns[8].width += rest;
    }
    // Called once the widths are final, and before the loop below, whose cleared flags have to be
    // the last word.
    CGridBaseWnd::LayoutColumns();
    // A hidden column has no rectangle: it is neither painted nor hit.
    for (int c = 0; c < kColumns && c < m_nColumnCount; ++c)
        if (!m_columns[c].shown) m_columns[c].visible = m_columns[c].fullyVisible = FALSE;
}

// Used for both the hover test and the underline, so the two agree. A cell from 0 to 60 shrinks to
// 1..59 and, after padding, to 3..57; a text 24 wide then gives 3..27. In a cell too narrow for
// any text the right edge is held at the left one.
CRect CMatchReportGridWnd::GetLinkTextRect(const RECT& cellRect) {
    // the link's cell is shrunk by 1 and its text drawn inside the padding
    CRect cell(cellRect);
    cell.DeflateRect(1, 1);
    CRect text = cell;
    text.DeflateRect(kTextPadding, 0);
    const int width = TextWidth(nullptr, TextFont(), CStrUtil::LoadResourceString(IDS_LINK));
    text.right = std::max(text.left, std::min<LONG>(text.right, text.left + width));
    return text;
}

BOOL CMatchReportGridWnd::HasMoreRowsThanFit() {
    if (!m_hWnd) return FALSE;
    return m_rows.GetCount() > GetVisibleRowCount();
}

// Shows the bar at the right edge when rows overflow. Otherwise it hides the bar and resets m_top
// to 0, since a leftover offset would hide the first rows with no way to scroll back.
void CMatchReportGridWnd::LayoutScrollBar() {
    if (!m_hWnd || !m_scroll || !m_scroll->m_hWnd) return;
    CRect client;
    GetClientRect(&client);
    if (HasMoreRowsThanFit()) {
        m_scroll->MoveWindow(CRect(client.Width() - kScrollWidth, 0, client.Width(), client.Height()), FALSE);
        m_scroll->ShowWindow(SW_SHOW);
        UpdateScrollInfo();
    } else {
        m_scroll->ShowWindow(SW_HIDE);
        m_scroll->MoveWindow(CRect(0, 0, 0, 0), FALSE);
        m_top = 0;
    }
}

void CMatchReportGridWnd::UpdateScrollInfo() {
    if (!m_scroll || !m_scroll->m_hWnd) return;
    const int count = m_rows.GetCount();
    const int page = GetVisibleRowCount();
    m_info.nMin = 0;
    // The range includes its last position, hence count - 1.
    m_info.nMax = std::max(count - 1, 0);
    m_info.nPage = static_cast<UINT>(std::max(page, 0));
    m_info.nPos = m_top;
    // Pulls m_top back when rows were removed below it. With 20 rows, a page of 5 and m_top 18,
    // nMax is 19 and 20 < 23, so m_top becomes 19 - 5 + 1 = 15 and the last row sits at the
    // bottom.
    if (m_info.nMax >= page && m_info.nMax + 1 < m_top + page) {
        m_top = m_info.nMax - page + 1;
        m_info.nPos = m_top;
    }
    m_info.nTrackPos = m_info.nPos;
    if (count - 1 < page) m_scroll->ShowWindow(SW_HIDE);
    m_scroll->SetScrollInfo(&m_info, TRUE);
}

// The scroll bar is refreshed after the row store has changed, as its range and visibility come
// from the row count. Repainting is left to the caller, as in AddReport of the bar.
void CMatchReportGridWnd::ApplyMessage(const CMatchReportMessage& message) {
    m_rows.AddMessage(message, GetMatchReportSymbols());
    LayoutScrollBar();
    RefreshLayout();
}

void CMatchReportGridWnd::RemoveByIdAndKey(const CStringArray& ids, const CStringArray& accounts) {
    m_rows.RemoveByIdAndKey(ids, accounts, TRUE);
    LayoutScrollBar();
    RefreshLayout();
}

void CMatchReportGridWnd::Clear() {
    m_rows.RemoveAll();
    LayoutScrollBar();
    RefreshLayout();
}

void CMatchReportGridWnd::ColorChange() {
    if (m_scroll && m_scroll->m_hWnd) m_scroll->ColorSetChange(Style());
    if (m_hWnd) Invalidate(FALSE);
}

// Works out a new first row and repaints only if it moved. OnKeyDown sends its keys through here
// too, so the limits are the same for mouse and keyboard.
void CMatchReportGridWnd::OnVScroll(UINT code, UINT pos, CScrollBar*) {
    if (!HasMoreRowsThanFit()) return;
    const int count = m_rows.GetCount();
    const int visible = GetVisibleRowCount();
    int top = m_top;
    switch (code) {
    case SB_LINEUP:
        if (top > 0) --top;
        break;
    case SB_LINEDOWN:
        // Stops when the last row is already at the bottom.
        if (top + visible != count) ++top;
        break;
    case SB_PAGEUP: top = std::max(top - visible, 0); break;
    case SB_PAGEDOWN:
        top += visible;
        // Keeps the last page full: with 20 rows, 6 visible and top 12, the step to 18 would show
        // 2 rows, so top becomes 14.
        if (count - top < visible) top = std::max(count - visible, 0);
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: {
        const int p = static_cast<int>(static_cast<short>(pos));
        if (p < 0) break;
        top = std::min(p, count);
        // Dragging to the end stops at count - visible, not at the last row.
        top = std::max(std::min(top, count - visible), 0);
        break;
    }
    default: break;
    }
    if (top != m_top) {
        m_top = top;
        Invalidate(FALSE);
    }
    // Runs even if the top row didn't move, so that the thumb returns to the position that matches
    // m_top.
    UpdateScrollInfo();
}

void CMatchReportGridWnd::OnSize(UINT type, int cx, int cy) {
    CGridBaseWnd::OnSize(type, cx, cy);
    if (type == SIZE_MINIMIZED || cx == 0 || cy == 0) return;
    Invalidate(FALSE);
    const int visible = GetVisibleRowCount();
    // A taller window may show more rows than are left below m_top. With 20 rows, 8 visible and
    // m_top 14, it moves back to 12 so no blank space opens under the last row.
    if (visible > 0 && m_top + visible >= m_rows.GetCount()) m_top = std::max(m_rows.GetCount() - visible, 0);
    LayoutScrollBar();
}

BOOL CMatchReportGridWnd::OnSetCursor(CWnd*, UINT, UINT) {
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
    // TRUE ends the cursor handling, so no default cursor replaces the arrow.
    return TRUE;
}

// Backspace and Space go to the parent even without a scroll bar. The scrolling keys act only
// while the bar is visible; other keys are dropped.
void CMatchReportGridWnd::OnKeyDown(UINT key, UINT, UINT) {
    if (key == VK_BACK || key == VK_SPACE) {
        if (CWnd* parent = GetParent()) parent->PostMessage(WM_KEYDOWN, key, 0);
        return;
    }
    if (!m_scroll || !m_scroll->m_hWnd || !m_scroll->IsWindowVisible()) return;
    UINT code = 0;
    switch (key) {
    case VK_PRIOR: code = SB_PAGEUP; break;
    case VK_NEXT: code = SB_PAGEDOWN; break;
    case VK_UP: code = SB_LINEUP; break;
    case VK_DOWN: code = SB_LINEDOWN; break;
    default: return;
    }
    SendMessage(WM_VSCROLL, code, reinterpret_cast<LPARAM>(m_scroll->m_hWnd));
}

// Default goes straight to the window procedure, so the base grid's own click handling doesn't
// run.
void CMatchReportGridWnd::OnLButtonDown(UINT flags, CPoint point) { Default(); }

void CMatchReportGridWnd::OnMouseMove(UINT flags, CPoint point) {
    // Windows ends leave tracking once WM_MOUSELEAVE has been delivered, so it is requested again
    // on each move.
    TRACKMOUSEEVENT tme{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
    ::TrackMouseEvent(&tme);
    int row = -1, column = -1;
    CRect cell;
    if (!HitTest(point, &row, &column, &cell) || column != 0) return;
    CRect link = cell;
    // The hot area runs from the cell's left edge to the end of the link text, not over the whole
    // cell.
    link.right = GetLinkTextRect(cell).right;
    const int before = m_hover;
    if (link.PtInRect(point)) {
        m_hover = row;
        // Only the row losing the underline and the row gaining it are repainted; moving within
        // the same link repaints nothing.
        if (before >= 0 && before != row) InvalidateRow(before, TRUE);
        if (before != row) InvalidateRow(row, TRUE);
    } else {
        m_hover = -1;
        if (before >= 0) InvalidateRow(before, TRUE);
    }
}

void CMatchReportGridWnd::OnMouseLeave() {
    const int before = m_hover;
    // Cleared before the repaint, so that DrawCell no longer underlines the row.
    m_hover = -1;
    if (before >= 0) InvalidateRow(before, TRUE);
}

// The whole of column 0 reacts, not just the link text. A position without a row, or a second leg,
// leaves the account empty and ends in the default handling.
void CMatchReportGridWnd::OnLButtonDblClk(UINT flags, CPoint point) {
    int row = -1, column = -1;
    if (!HitTest(point, &row, &column, nullptr) || column != 0) {
        Default();
        return;
    }
    // HitTest counts rows from the top of the window; m_top turns that into an index in the store.
    const CMatchReportRow* r = m_rows.RowAt(m_top + row);
    CMatchReportOpenRow open;
    if (r) {
        open.account = r->secondLeg ? CString() : r->accountText;
        open.marketCode = r->marketCode;
    }
    CWnd* parent = GetParent();
    if (open.account.IsEmpty() || !parent) {
        Default();
        return;
    }
    const UINT message = OpenRowMessage();
    // Sent, not posted, because open lives on this stack frame and the receiver reads it through
    // the pointer.
    parent->SendMessage(message, reinterpret_cast<WPARAM>(&open), static_cast<LPARAM>(message));
}

// ---- painting ----

void CMatchReportGridWnd::DrawBackground(CDC* pDC, const RECT* area) { pDC->FillSolidRect(area, Color(kGridBackground)); }

// The fill has to come first, as the base class then draws the cells on top. Stripes go by
// position in the window, so they stay in place while the rows scroll.
void CMatchReportGridWnd::DrawRowCells(int row, const RECT* rowRect, CDC* pDC) {
    // Odd rows take the grid's background: entry 59 is the light grey of
    // hovered texts, on which the rows' light texts cannot be read.
    pDC->FillSolidRect(rowRect, Color(row % 2 == 0 ? kRowEven : kGridBackground));
    CGridBaseWnd::DrawRowCells(row, rowRect, pDC);
}

void CMatchReportGridWnd::DrawHeaderCell(int column, const RECT* cellRect, CDC* pDC) {
    CFontRef* font = TextFont();
    if (!font || !pDC || !cellRect) return;
    CRect cell(*cellRect);
    cell.DeflateRect(1, 1);
    pDC->FillSolidRect(&cell, Color(kHeaderBackground));
    pDC->Draw3dRect(cellRect, Color(kHeaderEdgeLight), Color(kHeaderEdgeDark));
    pDC->SetTextColor(Color(kHeaderText));
    pDC->SetBkMode(TRANSPARENT);
    CSelectFont guard(pDC, font->GetFont());
    CString title = m_columns[column].title;
    CRect inner = cell;
    inner.DeflateRect(2, 0);
    // When not even one character and the dots would fit, the title is reduced to the dots alone.
    if (inner.Width() < TextWidth(pDC, font, CString("國..."))) title = "...";
    pDC->DrawText(title, &inner, AlignOf(column) | kTextFlags);
    // Leaves the context opaque and with the background entry as text colour, whatever it had
    // before.
    pDC->SetTextColor(Color(kGridBackground));
    pDC->SetBkMode(OPAQUE);
}

// Draws one cell. Positions past the last row use an empty row, so they show no text. A second leg
// leaves columns 0 to 3 blank, and its link is absent too.
void CMatchReportGridWnd::DrawCell(int row, int column, const RECT* cellRect, CDC* pDC) {
    if (!FontSettings() || !pDC || !cellRect) return;
    static const CMatchReportRow kEmpty;
    const CMatchReportRow* found = m_rows.RowAt(m_top + row);
    const CMatchReportRow& r = found ? *found : kEmpty;
    CFontRef* font = DigitColumn(column) ? DigitFont() : TextFont();
    CSelectFont guard(pDC, font ? font->GetFont() : nullptr);
    const COLORREF oldText = pDC->GetTextColor();
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    CRect cell(*cellRect);
    CString text;
    switch (column) {
    case 0:
        if (found && !r.secondLeg) {
            text = CStrUtil::LoadResourceString(IDS_LINK);
            cell.DeflateRect(1, 1);
        }
        break;
    case 1: text = r.secondLeg ? CString() : r.timeText; break;
    case 2: text = r.secondLeg ? CString() : r.orderNo; break;
    case 3: text = r.secondLeg ? CString() : r.accountText; break;
    case 4: text = r.reportText; break;
    case 5: text = r.symbolText; break;
    case 6: text = r.sideText; break;
    case 7: text = r.priceText; break;
    case 8: text = r.quantityText; break;
    default: break;
    }
    BOOL marked = FALSE;
    // Highlights a price equal to a reference price. A missing or zero price is never marked, and
    // if both references match, the first one's colour wins.
    if (column == 7 && found && Present(r.price) && r.price != 0) {
        if (Present(r.refPrice1) && r.refPrice1 == r.price) {
            pDC->FillSolidRect(&cell, Color(kRefPrice1));
            marked = TRUE;
        } else if (Present(r.refPrice2) && r.refPrice2 == r.price) {
            pDC->FillSolidRect(&cell, Color(kRefPrice2));
            marked = TRUE;
        }
    }
    COLORREF color;
    if (column == 0) color = Color(kLinkText);
    else if (marked) color = Color(kMarkedPriceText);
    else {
        color = MatchReportTextColor(Style(), column, r.sideClass);
        // MatchReportTextColor gives 0 for a style it doesn't know; the link colour keeps the text
        // from being drawn black.
        if (color == 0) color = Color(kLinkText);
    }
    pDC->SetTextColor(color);
    CRect textRect = cell;
    textRect.DeflateRect(kTextPadding, 0);
    pDC->DrawText(text, &textRect, AlignOf(column) | kTextFlags);
    if (column == 0 && row == m_hover && !text.IsEmpty()) {
        // directly below the link's (shrunk) cell, under the text as drawn
        const CRect link = GetLinkTextRect(*cellRect);
        // With a cell bottom of 20 the shrunk cell ends at 19, so the line fills 19 to 20, the
        // last pixel row inside the full cell.
        pDC->FillSolidRect(CRect(link.left, cell.bottom, link.right, cell.bottom + 1), Color(kLinkText));
    }
    pDC->SetTextColor(oldText);
    pDC->SetBkMode(oldMode);
}

// ---- the pane's grid ----

CMatchReportPaneGridWnd::CMatchReportPaneGridWnd() { m_ownsSettings = FALSE; }

// The settings belong to the pane, and m_ownsSettings is FALSE, so this grid neither creates nor
// deletes them. With a parent of another type the result is null and DrawCell draws nothing.
CModeData* CMatchReportPaneGridWnd::FontSettings() {
    auto* pane = dynamic_cast<CMatchReportPaneWnd*>(GetParent());
    return pane ? pane->GetSettings() : nullptr;
}

// Draws the grid into a given context, then the scroll bar if it is visible, since that is a
// separate child window OnDraw doesn't cover.
void CMatchReportPaneGridWnd::PrintTo(CDC* dc, double scale) {
    if (!dc || !m_hWnd) return;
    OnDraw(dc);
    if (!m_scroll || !m_scroll->m_hWnd || !m_scroll->IsWindowVisible()) return;
    CRect r;
    m_scroll->GetWindowRect(&r);
    ScreenToClient(&r);
    const CPoint org = dc->GetViewportOrg();
    // Moves the origin to the bar's place, scaled to the target: origin 100, left edge 380 and
    // scale 2.0 give 100 + 760 = 860. The old origin is put back afterwards for the caller.
    dc->SetViewportOrg(org.x + static_cast<int>(r.left * scale), org.y + static_cast<int>(r.top * scale));
    m_scroll->Printing(dc);
    dc->SetViewportOrg(org);
}
