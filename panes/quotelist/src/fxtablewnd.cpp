// The foreign-exchange cross-rate table and its view.
#include "panes/quotelist/fxtablewnd.h"

#include "pages/records/pageurl.h"
#include "pages/view/pagedocument.h"
#include "common/menu/menuconfig.h"
#include "common/menu/modulemap.h"
#include "common/base/appwnd.h"
#include "common/paint/colorset.h"
#include "common/controls/gridbasewnd.h"
#include "common/stock/stockmgr.h"
#include "dizi/fontref.h"
#include "qvstock/stockkey.h"
#include "resources/strings.h"
#include "ridaravir/drawfunc.h"
#include "win32/preview.h"
#include "win32/timeutil.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr UINT kCmdFontLarger = 6105;
constexpr UINT kCmdFontSmaller = 6106;
constexpr UINT kCmdFontDefault = 6107;
constexpr UINT kCmdRefresh = 6203;
constexpr UINT kMsgColorChange = 0x604;
constexpr UINT kMsgReload = 0x605;
constexpr UINT kMsgRelayout = 0x609;

// Lets callers pass on a null reference, which gives a null font.
CFont* FontOf(CFontRef* ref) { return ref ? ref->GetFont() : nullptr; }

// The height of a line of text in `font` on this window's screen.
int TextHeight(CWnd* wnd, CFontRef* font) {
    CClientDC dc(wnd);
    CFont* old = font ? dc.SelectObject(font->GetFont()) : nullptr;
    const int h = dc.GetTextExtent(CString("國")).cy;
    if (old) dc.SelectObject(old);
    // The floor of 12 keeps GetRowHeight, which doubles it, at 24 or more.
    return std::max(h, 12);
}

int TextWidth(CDC* dc, CFontRef* font, const CString& text) {
    CFont* old = font ? dc->SelectObject(font->GetFont()) : nullptr;
    const int w = dc->GetTextExtent(text).cx;
    if (old) dc->SelectObject(old);
    return w;
}

} // namespace

IMPLEMENT_DYNAMIC(CFXTableWnd, CWnd)

BEGIN_MESSAGE_MAP(CFXTableWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_VSCROLL()
    ON_WM_HSCROLL()
    ON_WM_TIMER()
    ON_WM_DRAWITEM()
    ON_MESSAGE(WM_QUOTE_NOTIFY, OnQuoteNotify)
    ON_MESSAGE(kMsgColorChange, OnColorChange)
    ON_MESSAGE(kMsgReload, OnReload)
    ON_MESSAGE(kMsgRelayout, OnRelayout)
    ON_COMMAND(kCmdFontLarger, OnFontLarger)
    ON_COMMAND(kCmdFontSmaller, OnFontSmaller)
    ON_COMMAND(kCmdFontDefault, OnFontDefault)
    ON_UPDATE_COMMAND_UI(kCmdFontLarger, OnUpdateFontLarger)
    ON_UPDATE_COMMAND_UI(kCmdFontSmaller, OnUpdateFontSmaller)
    ON_UPDATE_COMMAND_UI(kCmdRefresh, OnUpdateRefresh)
END_MESSAGE_MAP()

CFXTableWnd::CFXTableWnd() = default;

// OnDestroy has normally emptied both already, and then these calls have nothing left to do.
CFXTableWnd::~CFXTableWnd() {
    if (m_pModel) m_pModel->Clear();
    DeleteKeys();
}

// Without a window or a colour set everything comes out black instead of failing.
COLORREF CFXTableWnd::Color(int index) {
    CColorSet* scheme = GetSafeHwnd() ? GetColorSetOfWnd(this) : nullptr;
    return scheme ? scheme->GetColor(index) : RGB(0, 0, 0);
}

// This window owns the keys. The list is emptied along with them, so no deleted pointer stays
// behind.
void CFXTableWnd::DeleteKeys() {
    for (CStockKey* key : m_keys) delete key;
    m_keys.clear();
}

// Without the stock manager's notifications the table could not follow prices, so a failed
// registration makes the window's creation fail.
int CFXTableWnd::OnCreate(LPCREATESTRUCT lpcs) {
    if (CWnd::OnCreate(lpcs) == -1) return -1;
    if (!g_pStockMgr || !g_pStockMgr->AddNotifyWnd(m_hWnd)) return -1;
    m_registered = TRUE;
    CColorSet* scheme = GetColorSetOfWnd(this);
    const int style = scheme ? scheme->GetStyle() : 1;
    const CRect none(0, 0, 0, 0);
    // Bars and corner are created hidden and without size; OnSize places them and
    // UpdateScrollRanges decides which bars show.
    m_vScroll.Create(nullptr, nullptr, WS_CHILD | SBS_VERT, none, this, IDC_VSCROLL, nullptr, style);
    m_hScroll.Create(nullptr, nullptr, WS_CHILD | SBS_HORZ, none, this, IDC_HSCROLL, nullptr, style);
    m_corner.Create("", WS_CHILD | BS_OWNERDRAW, none, this, IDC_CORNER);
    m_fonts.ResetSize();
    m_fitFonts.ResetSize();
    LoadList();
    // The width is measured in the cell font, so the font sizes have to be reset before this.
    ComputeColumnWidth();
    // Twice a second the timer lets EndFlashes look for highlights that have run out.
    SetTimer(TIMER_FLASH, 500, nullptr);
    return 0;
}

// Timer and notifications stop before the model and keys go, so no late message can reach a
// deleted key.
void CFXTableWnd::OnDestroy() {
    KillTimer(TIMER_FLASH);
    if (m_registered && g_pStockMgr) g_pStockMgr->RemoveNotifyWnd(m_hWnd);
    m_registered = FALSE;
    if (m_pModel) m_pModel->Clear();
    m_pModel.reset();
    DeleteKeys();
    CWnd::OnDestroy();
}

// ------------------------------------------------------------------ the list

void CFXTableWnd::LoadList() {
    // Reads the numbered list again from scratch. Entry k of m_keys, m_directions and m_names
    // belongs to currency k + 1 of the table, so an item that yields no key is left out of all
    // three.
    DeleteKeys();
    m_directions.clear();
    m_names.clear();
    m_nCurrencyCount = 0;
    CModuleGroup group;
    // A negative list number or an absent menu configuration gives an empty list, and the table
    // then shows only the base currency.
    CModuleMap* map = m_nListNumber >= 0 && g_pMenuConfig ? g_pMenuConfig->GetUrlMap(m_nListNumber) : nullptr;
    if (map && map->GetGroup(m_nListNumber, group)) {
        for (const CModuleItem& item : group.m_items) {
            CStockKey* key = nullptr;
            if (!g_pStockMgr || !g_pStockMgr->NewStockKey(item.m_strName, &key, 0) || !key) continue;
            key->UpdateTick(2);
            m_keys.push_back(key);
            m_directions.push_back(item.m_strUrl);
        }
    }
    m_nCurrencyCount = static_cast<int>(m_keys.size());
    for (CStockKey* key : m_keys) m_names.push_back(key->GetName());
    RebuildModel();
}

void CFXTableWnd::ReadDirections() {
    // The item list's second texts of the listed symbols, in the keys' order
    // (items without a key were left out of the keys).
    CModuleGroup group;
    CModuleMap* map = m_nListNumber >= 0 && g_pMenuConfig ? g_pMenuConfig->GetUrlMap(m_nListNumber) : nullptr;
    if (!map || !map->GetGroup(m_nListNumber, group)) return;
    size_t k = 0;
    for (const CModuleItem& item : group.m_items) {
        if (k >= m_keys.size()) break;
        // The key index moves on only at a match, so items without a key are passed over.
        // m_directions has one entry per key since LoadList, which makes the index valid for both.
        if (item.m_strName.CompareNoCase(m_keys[k]->GetID()) != 0) continue;
        m_directions[k++] = item.m_strUrl;
    }
}

void CFXTableWnd::RebuildModel() {
    if (m_pModel) m_pModel->Clear();
    m_pModel = std::make_unique<CFXTableModel>();
    // One more than the number of keys, for the base currency at position 0: three keys make a
    // table of four by four.
    m_pModel->Build(&m_keys, m_directions, m_nCurrencyCount + 1);
}

// Currency 0 is the base currency, named by a resource string; currency k has the name at k - 1,
// and one beyond the list has none.
CString CFXTableWnd::GetHeaderText(int currency) const {
    if (currency == 0) return CStrUtil::LoadResourceString(IDS_BASE_CURRENCY);
    const size_t k = static_cast<size_t>(currency - 1);
    return k < m_names.size() ? m_names[k] : CString();
}

// ------------------------------------------------------------------ geometry

int CFXTableWnd::GetRowHeight() { return 2 * TextHeight(this, m_fonts.GetFont(0, TRUE)); }

// Room for ten digits in the cell font, but at least 40. The geometry uses the stored width, so
// this has to run after every font change and before Layout.
void CFXTableWnd::ComputeColumnWidth() {
    if (!GetSafeHwnd()) return;
    CClientDC dc(this);
    m_nColWidth = std::max(TextWidth(&dc, m_fonts.GetFont(2, TRUE), "0000000000"), 40);
}

BOOL CFXTableWnd::NeedsVScroll(int rowHeight) const {
    // The three extra lines are the title, the header and the base currency: five currencies in
    // rows of 24 need 192 pixels. Room for the other scroll bar is always set aside.
    return (m_nCurrencyCount + 3) * rowHeight > m_cyClient - kScrollBarSize;
}

// Two extra columns here, the row headers and the base currency, as there is no counterpart to the
// title line.
BOOL CFXTableWnd::NeedsHScroll() const { return (m_nCurrencyCount + 2) * m_nColWidth > m_cxClient - kScrollBarSize; }

BOOL CFXTableWnd::IsVScrollShown() const { return m_bVScroll; }
BOOL CFXTableWnd::IsHScrollShown() const { return m_bHScroll; }

// Makes the table rectangle a whole number of columns and lines: an area 450 wide with columns of
// 100 gives four. It also ends after the last currency, counted from the first one shown, so it
// has to be redone after each scroll.
void CFXTableWnd::Layout() {
    const int rh = GetRowHeight();
    CRect area(kMargin, kMargin, m_cxClient - kMargin - kScrollBarSize, m_cyClient - kMargin - kScrollBarSize);
    // The inner maximum of 1 keeps the upper limit from falling below the lower one, which clamp
    // requires.
    const int columns = std::clamp(area.Width() / std::max(m_nColWidth, 1), 1, std::max(m_nCurrencyCount + 2 - m_nFirstCol, 1));
    const int lines = std::clamp(area.Height() / std::max(rh, 1), 1, std::max(m_nCurrencyCount + 3 - m_nFirstRow, 1));
    m_rcTable = CRect(area.left, area.top, area.left + m_nColWidth * columns, area.top + rh * lines);
}

// Sets each bar's range, or hides the bar and returns to the first currency. That can change
// m_nFirstRow and m_nFirstCol, so callers that must stay in step run Layout again afterwards.
void CFXTableWnd::UpdateScrollRanges() {
    const int rh = GetRowHeight();
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    if (NeedsVScroll(rh)) {
        info.nMin = 0;
        // Positions run from 0 to the count inclusive, because the base currency scrolls with the
        // others.
        info.nMax = m_nCurrencyCount;
        // Title and header do not scroll, so with ten lines fitting the page is eight. The
        // horizontal page subtracts one header column.
        info.nPage = static_cast<UINT>(std::max((m_cyClient - m_rcTable.top - kScrollBarSize) / std::max(rh, 1) - 2, 1));
        info.nPos = m_nFirstRow;
        m_vScroll.SetScrollInfo(&info, TRUE);
        m_vScroll.ShowWindow(SW_SHOWNA);
        m_bVScroll = TRUE;
    } else {
        m_nFirstRow = 0;
        m_vScroll.ShowWindow(SW_HIDE);
        m_bVScroll = FALSE;
    }
    if (NeedsHScroll()) {
        info.nMin = 0;
        info.nMax = m_nCurrencyCount;
        info.nPage =
            static_cast<UINT>(std::max((m_cxClient - m_rcTable.left - kScrollBarSize) / std::max(m_nColWidth, 1) - 1, 1));
        info.nPos = m_nFirstCol;
        m_hScroll.SetScrollInfo(&info, TRUE);
        m_hScroll.ShowWindow(SW_SHOWNA);
        m_bHScroll = TRUE;
    } else {
        m_nFirstCol = 0;
        m_hScroll.ShowWindow(SW_HIDE);
        m_bHScroll = FALSE;
    }
}

CRect CFXTableWnd::GetCellRect(int row, int column) const {
    // Lines: the title, the header, then currencies from m_nFirstRow; columns:
    // the header, then currencies from m_nFirstCol. -1 stands for a header.
    const int rh = const_cast<CFXTableWnd*>(this)->GetRowHeight();
    const int line = row < 0 ? 1 : 2 + row - m_nFirstRow;
    const int col = column < 0 ? 0 : 1 + column - m_nFirstCol;
    // Rows and columns scrolled out at the start have an empty rectangle, which painting and
    // invalidating skip.
    if ((row >= 0 && row < m_nFirstRow) || (column >= 0 && column < m_nFirstCol)) return CRect();
    CRect cell(m_rcTable.left + col * m_nColWidth, m_rcTable.top + line * rh, m_rcTable.left + (col + 1) * m_nColWidth,
               m_rcTable.top + (line + 1) * rh);
    // A cell counts only if it fits entirely, so none is drawn cut off at the right or bottom.
    if (cell.right > m_rcTable.right || cell.bottom > m_rcTable.bottom) return CRect();
    return cell;
}

// Shrinks m_fitFonts until the table needs no scroll bar or the font cannot get smaller. The
// measuring methods read m_fonts, so the fitted set takes its place during the loop. The displayed
// set and its column width are then put back.
void CFXTableWnd::FitFonts() {
    const CFontSet kept = m_fonts;
    m_fonts = m_fitFonts;
    ComputeColumnWidth();
    while ((NeedsVScroll(GetRowHeight()) || NeedsHScroll()) && m_fonts.CanDecrease() && m_fonts.Decrease())
        ComputeColumnWidth();
    m_fitFonts = m_fonts;
    m_fonts = kept;
    ComputeColumnWidth();
}

void CFXTableWnd::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    m_cxClient = cx;
    m_cyClient = cy;
    if (cx <= 0 || cy <= 0) return;
    // Each bar stops short of the other, leaving the square where they would meet to the corner
    // control.
    m_vScroll.MoveWindow(cx - kScrollBarSize, 0, kScrollBarSize, std::max(cy - kScrollBarSize, 0), FALSE);
    m_hScroll.MoveWindow(0, cy - kScrollBarSize, std::max(cx - kScrollBarSize, 0), kScrollBarSize, FALSE);
    m_corner.MoveWindow(cx - kScrollBarSize, cy - kScrollBarSize, kScrollBarSize, kScrollBarSize, FALSE);
    m_corner.ShowWindow(SW_SHOWNA);
    FitFonts();
    Layout();
    UpdateScrollRanges();
    // A second pass, because UpdateScrollRanges may have reset the first row or column that Layout
    // starts from.
    Layout();
    Invalidate(FALSE);
}

// ------------------------------------------------------------------ painting

BOOL CFXTableWnd::OnEraseBkgnd(CDC*) { return TRUE; }

// Draws the whole table for the screen and for printing alike. Only the background fill is limited
// to the clip; the DC's font, text colour and mode are restored at the end.
void CFXTableWnd::PaintTable(CDC* dc, const CRect& clip) {
    dc->FillSolidRect(&clip, Color(20));
    const int rh = GetRowHeight();
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const COLORREF oldText = dc->GetTextColor();
    // Remembers the font that was in the DC at the start, from whichever selection succeeds first.
    CFont* oldFont = nullptr;
    // Title line.
    CRect title(m_rcTable.left, m_rcTable.top, m_rcTable.right, m_rcTable.top + rh);
    if (CFont* f = FontOf(m_fonts.GetLargerFont(1, 0, TRUE))) oldFont = dc->SelectObject(f);
    dc->SetTextColor(Color(21));
    CString titleText = CStrUtil::LoadResourceString(IDS_TITLE);
    dc->DrawText(titleText, &title, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
    // Border and grid of the lines under the title.
    const CRect body(m_rcTable.left, m_rcTable.top + rh, m_rcTable.right, m_rcTable.bottom);
    CDrawFunc::DrawChartBorder(dc, body, Color(338));
    // One-pixel lines on the column edges. The cells are shrunk by a pixel on each side before
    // filling, so these lines stay visible.
    for (int x = body.left + m_nColWidth; x < body.right; x += m_nColWidth) dc->FillSolidRect(x, body.top, 1, body.Height(), Color(338));
    for (int y = body.top + rh; y < body.bottom; y += rh) dc->FillSolidRect(body.left, y, body.Width(), 1, Color(338));
    CFont* cellFont = FontOf(m_fonts.GetFont(2, TRUE));
    if (cellFont) {
        CFont* prev = dc->SelectObject(cellFont);
        if (!oldFont) oldFont = prev;
    }
    const UINT format = DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;
    // A column narrower than one character plus dots shows only "...", since a shortened name or
    // rate would be misleading.
    const int headerMin = dc->GetTextExtent(CString("國...")).cx;
    const int cellMin = dc->GetTextExtent(CString("0...")).cx;
    // Corner and headers.
    CRect corner = GetCellRect(-1, -1);
    corner.DeflateRect(1, 1);
    dc->FillSolidRect(&corner, Color(345));
    dc->SetTextColor(Color(339));
    // Counts to m_nCurrencyCount inclusive, as position 0 is the base currency and the last key
    // sits at the count itself.
    for (int c = m_nFirstCol; c <= m_nCurrencyCount; ++c) {
        CRect cell = GetCellRect(-1, c);
        if (cell.IsRectEmpty()) continue;
        cell.DeflateRect(1, 1);
        dc->FillSolidRect(&cell, Color(340));
        dc->DrawText(cell.Width() < headerMin ? CString("...") : GetHeaderText(c), &cell, format);
    }
    for (int r = m_nFirstRow; r <= m_nCurrencyCount; ++r) {
        CRect cell = GetCellRect(r, -1);
        if (cell.IsRectEmpty()) continue;
        cell.DeflateRect(1, 1);
        dc->FillSolidRect(&cell, Color(340));
        dc->DrawText(cell.Width() < headerMin ? CString("...") : GetHeaderText(r), &cell, format);
    }
    // Cells.
    for (int r = m_nFirstRow; r <= m_nCurrencyCount; ++r)
        for (int c = m_nFirstCol; c <= m_nCurrencyCount; ++c) {
            CRect cell = GetCellRect(r, c);
            if (cell.IsRectEmpty()) continue;
            cell.DeflateRect(1, 1);
            const bool changed = m_pModel && m_pModel->IsCellChanged(r, c);
            // The diagonal keeps its own colour, then a fresh change wins over the row stripes.
            // The stripes go by currency number, not screen line, so they move with the rows when
            // scrolling.
            const int back = r == c ? 345 : changed ? 346 : (r % 2 ? 343 : 342);
            dc->FillSolidRect(&cell, Color(back));
            // The diagonal shows a plain "1" instead of the model's "1.0000". The text also stands
            // when the model has no such cell.
            CString text = "1";
            if (r != c && m_pModel) m_pModel->GetCellText(r, c, text);
            if (cell.Width() < cellMin) text = "...";
            dc->SetTextColor(Color(344));
            dc->DrawText(text, &cell, format);
        }
    if (oldFont) dc->SelectObject(oldFont);
    dc->SetTextColor(oldText);
    dc->SetBkMode(oldMode);
}

// Draws through the shared memory DC and copies only the clipped part, which avoids flicker. If no
// such DC is to be had, the table is painted straight on the window.
void CFXTableWnd::OnPaint() {
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    CRect clip;
    paint.GetClipBox(&clip);
    // The strips of the scroll bars are the bars' own while they are shown;
    // a hidden bar's strip is background like the rest.
    clip.IntersectRect(&clip, CRect(0, 0, client.right - (m_bVScroll ? kScrollBarSize : 0),
                                    client.bottom - (m_bHScroll ? kScrollBarSize : 0)));
    if (clip.IsRectEmpty()) return;
    CDC* mem = CGridBaseWnd::SharedMemDC().GetDC(client.Size(), false);
    CDC* target = mem ? mem : &paint;
    PaintTable(target, clip);
    if (mem) paint.BitBlt(clip.left, clip.top, clip.Width(), clip.Height(), mem, clip.left, clip.top, SRCCOPY);
}

void CFXTableWnd::RepaintCell(int row, int column) {
    const CRect cell = GetCellRect(row, column);
    if (!cell.IsRectEmpty()) InvalidateRect(&cell, FALSE);
}

// Covers the row and the column that UpdateSymbol may have changed. Each is tested by itself,
// because a currency scrolled out as a row can still be visible as a column.
void CFXTableWnd::RepaintCurrency(int currency) {
    const int rh = GetRowHeight();
    if (currency >= m_nFirstRow) {
        // Currency 3 with m_nFirstRow at 1 lies 2 + 3 - 1 = 4 lines below the table's top.
        const int top = m_rcTable.top + (2 + currency - m_nFirstRow) * rh;
        CRect line(m_rcTable.left + m_nColWidth, top, m_rcTable.right, top + rh);
        InvalidateRect(&line, FALSE);
    }
    if (currency >= m_nFirstCol) {
        const int left = m_rcTable.left + (1 + currency - m_nFirstCol) * m_nColWidth;
        CRect column(left, m_rcTable.top + 2 * rh, left + m_nColWidth, m_rcTable.bottom);
        InvalidateRect(&column, FALSE);
    }
}

void CFXTableWnd::OnDrawItem(int id, LPDRAWITEMSTRUCT item) {
    // The corner is the only owner-drawn control handled, filled with the table's background
    // colour.
    if (id != static_cast<int>(IDC_CORNER) || !item) return;
    CDC* dc = CDC::FromHandle(item->hDC);
    dc->FillSolidRect(&item->rcItem, Color(20));
}

// ------------------------------------------------------------------ scrolling

void CFXTableWnd::Scroll(bool vertical, UINT code, UINT pos) {
    // A hidden bar means that everything fits that way, so its first position must stay 0.
    if (vertical ? !IsVScrollShown() : !IsHScrollShown()) return;
    CFlatScrollbar& bar = vertical ? m_vScroll : m_hScroll;
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_ALL;
    bar.GetScrollInfo(&info);
    const int page = std::max(static_cast<int>(info.nPage), 1);
    // The furthest start that still fills the page: ten currencies plus the base with a page of
    // four give 7, which shows positions 7 to 10.
    const int last = std::max(m_nCurrencyCount + 1 - page, 0);
    int& first = vertical ? m_nFirstRow : m_nFirstCol;
    int next = first;
    switch (code) {
    case SB_LINEUP: next = first - 1; break;
    case SB_LINEDOWN: next = first + 1; break;
    case SB_PAGEUP: next = first - page; break;
    case SB_PAGEDOWN: next = first + page; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: next = static_cast<int>(pos); break;
    default: return;
    }
    next = std::clamp(next, 0, last);
    // At either end nothing moves, and the repaint is spared.
    if (next == first) return;
    first = next;
    bar.SetScrollPos(first, TRUE);
    // The number of columns and lines left to show depends on the new start.
    Layout();
    CRect area(0, 0, m_cxClient - kScrollBarSize, m_cyClient - kScrollBarSize);
    InvalidateRect(&area, FALSE);
}

void CFXTableWnd::OnVScroll(UINT code, UINT pos, CScrollBar*) { Scroll(true, code, pos); }
void CFXTableWnd::OnHScroll(UINT code, UINT pos, CScrollBar*) { Scroll(false, code, pos); }

// ------------------------------------------------------------------ updates

void CFXTableWnd::EndFlashes() {
    if (!m_pModel) return;
    // A cell flashes until its change is more than one whole second old; the
    // model keeps the change time plus one second as the cell's expiry.
    const std::time_t limit = CTime::GetCurrentTime().GetTime() - 1;
    for (int r = 0; r <= m_nCurrencyCount; ++r)
        for (int c = 0; c <= m_nCurrencyCount; ++c) {
            // A change at second 100 has expiry 101. At 101 the test compares 100 with 100 and the
            // cell stays lit; at 102 it compares 100 with 101 and the highlight goes.
            if (!m_pModel->IsCellChanged(r, c) || m_pModel->GetCellExpiry(r, c).GetTime() - 1 >= limit) continue;
            m_pModel->ClearCellChanged(r, c);
            RepaintCell(r, c);
        }
}

void CFXTableWnd::OnTimer(UINT_PTR id) {
    if (id == TIMER_FLASH) EndFlashes();
    else CWnd::OnTimer(id);
}

// Offers the notification to each key and acts for those that accept it. Kinds 1 and 2 reload the
// whole list, while 3 and 5 refresh only the currency concerned.
LRESULT CFXTableWnd::OnQuoteNotify(WPARAM wParam, LPARAM lParam) {
    const int kind = static_cast<int>(wParam);
    for (size_t k = 0; k < m_keys.size(); ++k) {
        CStockKey* key = m_keys[k];
        if (!key->OnVDSDataNotify(wParam, lParam)) continue;
        ReadDirections();
        if (kind == 1 || kind == 2) {
            LoadList();
            Layout();
            UpdateScrollRanges();
            Invalidate(FALSE);
            // LoadList has just deleted and replaced the keys this loop walks over, so the method
            // must leave at once.
            return 0;
        }
        if (kind == 3 || kind == 5) {
            // Both flags are read before either update call, so refreshing the ticks cannot affect
            // the answer for the quote.
            const BOOL ticks = key->IsTickUpdated(1);
            const BOOL quote = key->IsQuoteUpdated();
            if (!ticks && !quote) continue;
            if (ticks) key->UpdateTick(1);
            if (quote) key->UpdateQuote();
            // Key k is currency k + 1, as position 0 belongs to the base currency.
            if (m_pModel) m_pModel->UpdateSymbol(m_keys, static_cast<int>(k) + 1, m_directions);
            RepaintCurrency(static_cast<int>(k) + 1);
        }
    }
    return 0;
}

// The bars keep a style of their own and have to be told; the table looks its colours up again at
// each paint.
LRESULT CFXTableWnd::OnColorChange(WPARAM, LPARAM) {
    CColorSet* scheme = GetColorSetOfWnd(this);
    const int style = scheme ? scheme->GetStyle() : 1;
    m_vScroll.ColorSetChange(style);
    m_hScroll.ColorSetChange(style);
    Invalidate(FALSE);
    return 0;
}

// Loads the list, then shows every rate as "--" before computing them again. UpdateWindow paints
// at once; without it both invalidations would merge and the blank state would not be seen.
LRESULT CFXTableWnd::OnReload(WPARAM, LPARAM) {
    LoadList();
    if (m_pModel) m_pModel->ResetAll();
    Invalidate(FALSE);
    UpdateWindow();
    RebuildModel();
    Layout();
    UpdateScrollRanges();
    Invalidate(FALSE);
    return 0;
}

LRESULT CFXTableWnd::OnRelayout(WPARAM, LPARAM) {
    AfterFontChange();
    return 0;
}

// The column width comes first, since Layout and the scroll ranges are computed from it. The last
// Layout picks up a first row or column that was reset when a bar disappeared.
void CFXTableWnd::AfterFontChange() {
    ComputeColumnWidth();
    Layout();
    UpdateScrollRanges();
    Layout();
    Invalidate(FALSE);
}

void CFXTableWnd::OnFontLarger() {
    m_fonts.Increase();
    AfterFontChange();
}

void CFXTableWnd::OnFontSmaller() {
    m_fonts.Decrease();
    AfterFontChange();
}

void CFXTableWnd::OnFontDefault() {
    m_fonts.ResetSize();
    AfterFontChange();
}

void CFXTableWnd::OnUpdateFontLarger(CCmdUI* cmd) { m_fonts.OnUpdateSizeCmd(cmd); }
void CFXTableWnd::OnUpdateFontSmaller(CCmdUI* cmd) { m_fonts.OnUpdateSizeCmd(cmd); }
void CFXTableWnd::OnUpdateRefresh(CCmdUI* cmd) { cmd->Enable(TRUE); }

// ------------------------------------------------------------------ printing

void CFXTableWnd::PrintTable(CDC* dc, int orientation, CPrintInfo* info) {
    if (!dc || !GetSafeHwnd()) return;
    CRect window;
    GetClientRect(&window);
    if (window.IsRectEmpty()) return;
    const int pw = dc->GetDeviceCaps(HORZRES), ph = dc->GetDeviceCaps(VERTRES);
    // The factor leaves 300 units free across and 400 down. For a page of 4800 by 6800 and a
    // window of 800 by 600 it is the smaller of 5 and 10, so 5; it never drops below 1.
    const int scale = std::max(std::min((ph - 400) / window.Height(), (pw - 300) / window.Width()), 1);
    int dx = 0, dy = 0;
    if (orientation == 0 || orientation == 1) {
        dy = 200;
        // Centres the table: 4800 - 5 * 800 leaves 800, so it starts at 400.
        dx = std::max((pw - scale * window.Width()) / 2, 0);
    }
    // Mapping modes and colours change several times below; the matching RestoreDC at the end
    // undoes them all.
    const int saved = dc->SaveDC();
    // 0xFFFF is the value MFC holds while no last page is set, and then a "page x of y" text has
    // no total to show.
    if (info && info->GetMaxPage() != 0xFFFF) {
        dc->SetMapMode(MM_ISOTROPIC);
        dc->SetWindowExt(pw, ph);
        // Each logical unit covers two device units, which is why the positions below are halved:
        // the right edge (pw - 150) / 2 lands at pw - 150. In this mapping mode the window extent
        // must be set before the viewport extent.
        dc->SetViewportExt(2 * pw, 2 * ph);
        CFontRef* font = nullptr;
        if (g_pFontMgr) g_pFontMgr->GetTextFont(0, &font);
        CFont* old = font ? dc->SelectObject(font->GetFont()) : nullptr;
        dc->SetTextColor(Color(46));
        dc->SetBkColor(RGB(255, 255, 255));
        CRect header(75, 0, (pw - 150) / 2, 100);
        CString title;
        if (CWnd* frame = AfxGetMainWnd()) frame->GetWindowText(title);
        dc->DrawText(title, &header, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
        CString pages;
        pages.Format(CStrUtil::LoadResourceString(IDS_PAGE_OF).GetString(), info->m_nCurPage, info->GetMaxPage());
        dc->DrawText(pages, &header, DT_RIGHT | DT_SINGLELINE | DT_VCENTER);
        CRect footer(75, (ph - 100) / 2, (pw - 150) / 2, ph / 2);
        const CTime now = CTime::GetCurrentTime();
        CString stamp;
        stamp.Format("%d/%d/%d %0.2d:%0.2d:%0.2d", now.GetYear(), now.GetMonth(), now.GetDay(), now.GetHour() % 12,
                     now.GetMinute(), now.GetSecond());
        dc->DrawText(stamp, &footer, DT_RIGHT | DT_SINGLELINE | DT_VCENTER);
        if (old) dc->SelectObject(old);
    }
    dc->SetMapMode(MM_ISOTROPIC);
    dc->SetWindowExt(window.Width(), window.Height());
    // From here one window pixel covers scale device units, so the same client coordinates serve
    // for the paper.
    dc->SetViewportExt(scale * window.Width(), scale * window.Height());
    dc->SetViewportOrg(dx, dy);
    CDC* mem = CGridBaseWnd::SharedMemDC().GetDC(window.Size(), false);
    if (mem) {
        PaintTable(mem, window);
        if (info && info->m_bPreview) {
            dc->BitBlt(0, 0, window.Width(), window.Height(), mem, 0, 0, SRCCOPY);
        } else {
            // In tiles, as printers take large blocks badly.
            for (int y = 0; y < window.Height(); y += 50)
                for (int x = 0; x < window.Width(); x += 50)
                    dc->BitBlt(x, y, std::min(50, window.Width() - x), std::min(50, window.Height() - y), mem, x, y, SRCCOPY);
        }
    } else {
        // Without a memory DC the table is drawn directly on the printer DC through the same
        // mapping.
        PaintTable(dc, window);
    }
    for (CFlatScrollbar* bar : {&m_vScroll, &m_hScroll}) {
        // Only bars that are shown on the screen are printed.
        if (!bar->GetSafeHwnd() || !(bar == &m_vScroll ? m_bVScroll : m_bHScroll)) continue;
        CRect r;
        bar->GetWindowRect(&r);
        ScreenToClient(&r);
        const int inner = dc->SaveDC();
        // A bar draws from its own origin, and the viewport origin is in device units. A bar at
        // left 500 with scale 5 and dx 400 therefore starts at 2900.
        dc->SetViewportOrg(dx + scale * r.left, dy + scale * r.top);
        bar->Printing(dc);
        dc->RestoreDC(inner);
    }
    dc->RestoreDC(saved);
}

// ------------------------------------------------------------------ the view

IMPLEMENT_DYNCREATE(CFXTableViewWnd, CChildViewWnd)

BEGIN_MESSAGE_MAP(CFXTableViewWnd, CChildViewWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
END_MESSAGE_MAP()

CFXTableViewWnd::CFXTableViewWnd() = default;
CFXTableViewWnd::~CFXTableViewWnd() = default;

int CFXTableViewWnd::OnCreate(LPCREATESTRUCT lpcs) {
    if (CChildViewWnd::OnCreate(lpcs) == -1) return -1;
    if (IPageDocument* doc = GetDocument()) {
        const CString query = doc->GetPageUrl().GetQuery();
        // The number must be set before the table is created, because the table loads its list in
        // its own OnCreate. Without a query it keeps its initial number.
        if (!query.IsEmpty()) m_table.SetListNumber(std::atoi(query));
    }
    CRect client;
    GetClientRect(&client);
    if (!m_table.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, client, this, IDC_TABLE)) return -1;
    return 0;
}

void CFXTableViewWnd::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    // An empty size leaves the table at its last one.
    if (cx != 0 && cy != 0 && m_table.GetSafeHwnd()) m_table.MoveWindow(0, 0, cx, cy, TRUE);
}

// Only the orientation and the print info are passed on; the two unnamed numbers have no effect
// here.
void CFXTableViewWnd::PrintContent(CDC* pDC, int, int nOrientation, CPrintInfo* pInfo) {
    m_table.PrintTable(pDC, nOrientation, pInfo);
}
