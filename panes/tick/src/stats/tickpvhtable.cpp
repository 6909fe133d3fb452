// The price-volume table: price and volume pairs in column groups, the
// list running down one group and on into the next.
#include "panes/tick/stats/tickpvhwnd.h"

#include "common/paint/colorset.h"
#include "dizi/fontref.h"
#include "dizi/qvtooltip.h"
#include "pages/modes/modedata.h"
#include "panes/tick/pane/tickmodedata.h"
#include "panes/tick/pane/tickpanewnd.h"
#include "qvstock/stockkey.h"
#include "resources/strings.h"

#include <algorithm>

// Lays out, scrolls and paints the rows of m_arrShown as a grid of price and volume columns.
// ComputeTableLayout measures the text and yields the number of column groups and rows per group;
// UpdateScrollRange turns those into a scroll range, and DrawTable runs the same measurement again
// when it paints. The scroll bar holds the only scroll position, counted in rows, and DrawTable
// reads it back from there. RowAtPosition maps a position on screen to an index in the list, which
// is how the two table classes differ in direction.
IMPLEMENT_DYNCREATE(CTickPVHTableWnd, CTickPVHWnd)
IMPLEMENT_DYNCREATE(CTickPVHTableWnd1, CTickPVHTableWnd)

BEGIN_MESSAGE_MAP(CTickPVHTableWnd, CTickPVHWnd)
    ON_WM_VSCROLL()
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

namespace {

constexpr int kRowGap = 2;
// DT_VCENTER takes effect only together with DT_SINGLELINE, so the two must stay paired.
constexpr UINT kCellFormat = DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;

// DT_CALCRECT makes DrawText grow the empty rectangle to fit the text without painting, so the
// width of that rectangle is the answer. The old font goes back before returning because the
// caller goes on using the DC.
int TextWidth(CDC* dc, CFontRef* font, const CString& text) {
    CFont* old = dc->SelectObject(font->GetFont());
    CRect r(0, 0, 0, 0);
    dc->DrawText(text, &r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    dc->SelectObject(old);
    return r.Width();
}

// IntersectRect fails for empty rectangles, so an empty cell meets nothing. Touching edges do not
// count either.
bool Meets(const CRect& a, const CRect& b) {
    CRect hit;
    return hit.IntersectRect(&a, &b) != FALSE;
}

} // namespace

CTickPVHTableWnd::CTickPVHTableWnd() = default;

// Clearing m_bPriceOrder makes ApplyZoom sort the shown list by volume and makes fnGetSession be
// called with 0 instead of 1.
CTickPVHTableWnd1::CTickPVHTableWnd1() { m_bPriceOrder = FALSE; }

// Runs the list backwards: with 100 rows, position 0 shows index 99 and position 99 shows index 0.
// CentreOnLastPrice applies the same mirror, so the two must change together.
int CTickPVHTableWnd::RowAtPosition(int p) const { return m_arrShown.fnGetSize() - 1 - p; }
int CTickPVHTableWnd1::RowAtPosition(int p) const { return p; }

// ---- layout ----

void CTickPVHTableWnd::GetControlRects(std::array<CRect, 5>& buttons, CRect& scroll) {
    // The strip is placed in the full content area (FALSE), while the table is laid out in the
    // area with the strip taken off (TRUE), so the two do not overlap.
    PlaceStrip(GetContentRect(FALSE), buttons, scroll, TRUE);
}

// Moves the real child windows to the rectangles that DrawControls also asks for when it prints,
// so both follow one layout. Button ids run on from kZoomOutId in the order of the array.
void CTickPVHTableWnd::LayoutControls() {
    std::array<CRect, 5> buttons;
    CRect scroll;
    GetControlRects(buttons, scroll);
    for (int i = 0; i < 5; ++i)
        if (CWnd* button = GetButton(kZoomOutId + static_cast<UINT>(i))) PlaceControl(*button, buttons[static_cast<size_t>(i)]);
    PlaceControl(m_scrollBar, scroll);
}

// Takes a list index, not a screen position. When there is no such row both texts stay empty and
// add nothing to the measured widths.
void CTickPVHTableWnd::FormatRowTexts(int index, CString& price, CString& volume) {
    price.Empty();
    volume.Empty();
    const PVHSession* row = m_arrShown.fnGetSession(index, m_bPriceOrder ? 1 : 0);
    if (!row) return;
    price = FormatPrice(row->nPrice);
    volume = FormatVolume(row->dVolume);
}

// Returns FALSE when the DC, host pane, mode data or a font is absent, and callers must not use
// the layout then. It does not depend on the scroll position.
BOOL CTickPVHTableWnd::ComputeTableLayout(CDC* pDC, PVHTableLayout& layout) {
    CTickModeData* data = GetHostModeData();
    if (!pDC || !FindHostTickPane(nullptr) || !data) return FALSE;
    CFontRef* textFont = data->GetFont(0);
    CFontRef* digitFont = data->GetFont(1);
    if (!textFont || !digitFont) return FALSE;
    layout.content = GetContentRect(TRUE);
    const CString priceHeader = CStrUtil::LoadResourceString(kStrPriceHeader);
    const CString volumeHeader = CStrUtil::LoadResourceString(kStrVolumeHeader);
    layout.headerHeight = std::max(textFont->CalcTextSize(pDC, priceHeader).cy,
                                   textFont->CalcTextSize(pDC, volumeHeader).cy);
    layout.priceWidth = TextWidth(pDC, textFont, priceHeader);
    layout.volumeWidth = TextWidth(pDC, textFont, volumeHeader);
    // Measures the whole list and not just the visible rows, so the columns keep their widths
    // while the user scrolls.
    for (int i = 0, n = m_arrShown.fnGetSize(); i < n; ++i) {
        CString price, volume;
        FormatRowTexts(i, price, volume);
        layout.priceWidth = std::max(layout.priceWidth, TextWidth(pDC, digitFont, price));
        layout.volumeWidth = std::max(layout.volumeWidth, TextWidth(pDC, digitFont, volume));
    }
    layout.rowHeight = digitFont->CalcTextSizeCached(pDC, "0123456789").cy;
    const int width = layout.content.Width();
    // A group needs both columns plus 44 pixels, and at least one group is kept however narrow the
    // window. With a width of 400 and columns of 50 and 60, 400 / 154 gives 2 groups.
    layout.groups = std::max(width / (layout.priceWidth + layout.volumeWidth + 44), 1);
    // Each group gets two gaps, one before the price and one between price and volume. In the same
    // example (400 - 220) / 4 gives 45. In a window narrower than the two columns the gap turns
    // negative, which DrawTable handles by leaving out the volume.
    layout.gap = (width - (layout.priceWidth + layout.volumeWidth) * layout.groups) / (2 * layout.groups);
    // The 2 is the space under the header. With a content height of 300, a header of 14 and rows
    // of 12, 284 / 14 gives 20 rows. The test on the divisor prevents a division by zero.
    layout.rowsPerGroup = layout.rowHeight + kRowGap > 0
                              ? (layout.content.Height() - layout.headerHeight - 2) / (layout.rowHeight + kRowGap)
                              : 0;
    return TRUE;
}

// ---- scrolling ----

BOOL CTickPVHTableWnd::CalcScrollRange(int rows, int groups, int perGroup, ScrollRange& range) {
    // One page is the whole grid. FALSE means that the rows fit or that there is no room for a
    // row, and the caller then disables the bar.
    const int page = groups * perGroup;
    if (!(rows > page && page > 0 && rows > 0)) return FALSE;
    range.pos = std::clamp(range.pos, 0, rows - page);
    if (perGroup > 4) {
        // Both branches let the bar end at rows - page, since a scroll bar stops at max - page +
        // 1. With 100 rows in 3 groups of 20, max is 59 and page 20, so it stops at 40, which is
        // 100 - 60. What differs is the page size that OnVScroll hands to ScrollTarget: one group
        // here, the whole grid in the other branch.
        range.max = rows - 1 - perGroup * (groups - 1);
        range.page = perGroup;
    } else {
        range.max = rows - 1;
        range.page = page;
    }
    return TRUE;
}

int CTickPVHTableWnd::CentreOnLastPrice(int n) {
    // From here on OnSize stops asking for centring, so a resize keeps the user's position.
    m_bLayoutValid = TRUE;
    const int rows = m_arrShown.fnGetSize();
    CStockKey* key = GetStockKey();
    const int last = key ? key->GetField(FID_PRICE) : QV_MISSING;
    // Without a matching row index 0 stands, which is the first page in volume order and, after
    // the mirror below, the last page in price order.
    int i = 0;
    for (int r = 0; r < rows; ++r) {
        const PVHSession* row = m_arrShown.fnGetSession(r, m_bPriceOrder ? 1 : 0);
        if (row && row->nHigh >= last && row->nLow <= last) {
            i = r;
            break;
        }
    }
    // From list index to screen position. With 100 rows, 30 on a page and the price found at index
    // 70, i becomes 29 and the result 29 - 15 = 14.
    if (m_bPriceOrder) i = rows - 1 - i;
    const int pos = i - n / 2;
    // The inner max keeps the upper bound from falling below 0, as std::clamp needs low <= high.
    return std::clamp(pos, 0, std::max(rows - n, 0));
}

int CTickPVHTableWnd::GetScrollPosition() const {
    if (!m_scrollBar.GetSafeHwnd()) return 0;
    return m_scrollBar.GetScrollPos();
}

void CTickPVHTableWnd::UpdateScrollRange(BOOL centre) {
    if (!GetSafeHwnd() || !m_scrollBar.GetSafeHwnd()) return;
    CClientDC dc(this);
    PVHTableLayout layout;
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    ScrollRange range;
    range.pos = GetScrollPosition();
    const int rows = m_arrShown.fnGetSize();
    const BOOL laid = ComputeTableLayout(&dc, layout);
    // Centring replaces the old position before CalcScrollRange limits it; without centring the
    // old position is only pulled back into range.
    if (laid && centre && layout.groups * layout.rowsPerGroup > 0)
        range.pos = std::max(CentreOnLastPrice(layout.groups * layout.rowsPerGroup), 0);
    if (laid && CalcScrollRange(rows, layout.groups, layout.rowsPerGroup, range)) {
        info.nMin = 0;
        info.nMax = range.max;
        info.nPage = static_cast<UINT>(range.page);
        info.nPos = range.pos;
        m_scrollBar.SetScrollInfo(&info, TRUE);
        m_scrollBar.EnableWindow(TRUE);
    } else {
        // info still holds zeros here, so range and position go back to 0 and DrawTable starts at
        // the first row.
        m_scrollBar.SetScrollInfo(&info, TRUE);
        m_scrollBar.EnableWindow(FALSE);
    }
}

void CTickPVHTableWnd::OnVScroll(UINT code, UINT pos, CScrollBar*) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    if (!m_scrollBar.GetSafeHwnd() || !m_scrollBar.GetScrollInfo(&info)) return;
    const int at = ScrollTarget(info, code, pos, static_cast<int>(info.nPage));
    // Nothing moved, for instance at either end of the range, so no repaint is asked for.
    if (at == info.nPos) return;
    m_scrollBar.SetScrollPos(at, TRUE);
    Invalidate(FALSE);
}

void CTickPVHTableWnd::OnKeyDown(UINT ch, UINT, UINT) {
    const int code = ScrollCodeOfKey(ch);
    if (code < 0) return;
    // Keys take the same path as the mouse, through OnVScroll, so the limits live in one place.
    SendMessage(WM_VSCROLL, MAKEWPARAM(code, 0), reinterpret_cast<LPARAM>(m_scrollBar.GetSafeHwnd()));
}

// ---- child events ----

void CTickPVHTableWnd::OnFontChanged() {
    // Text widths and row height depend on the font, so the scroll range has to be worked out
    // again before the repaint.
    UpdateScrollRange(FALSE);
    UpdatePriceRange();
    if (GetSafeHwnd()) Invalidate(FALSE);
}

// ---- painting ----

void CTickPVHTableWnd::DrawRow(CDC* pDC, const PVHSession& row, const CRect& priceCell, const CRect& volumeCell,
                               UINT tipId) {
    CStockKey* key = GetStockKey();
    CTickModeData* data = GetHostModeData();
    if (!key || !data) return;
    CFontRef* font = data->GetFont(1);
    if (!font) return;
    const int last = GetLastPrice();
    const int ref = key->GetField(FID_REF);
    const int up = key->GetField(FID_LIMIT_UP);
    const int down = key->GetField(FID_LIMIT_DOWN);
    int price = std::max(row.nPrice, 0);
    // This replacement only steers the choice of colour; the cell text below still prints
    // row.nPrice.
    if (key->GetSymbolType() == 9 && price == 0) price = down;
    const bool lastInRow = last != -1 && last >= row.nLow && last <= row.nHigh;
    int back = 20, text = 27;
    // The mark of the row: rising (1), falling (-1) or none; the volume
    // takes its colour from it.
    int mark = 0;
    // The order of the tests decides: a limit price wins over the last price, and that wins over
    // the comparison with the reference price. With a reference of 100, a row at 103 is rising and
    // one at 98 falling, unless an earlier test takes them.
    if (up != QV_MISSING && up != 0 && price == up) {
        back = 31;
        text = 347;
        mark = 1;
    } else if (down != QV_MISSING && down != 0 && price == down) {
        back = 33;
        text = 348;
        mark = -1;
    } else if (lastInRow) {
        text = 94;
    } else if (price == ref || ref <= 0 || ref == QV_MISSING) {
        text = 27;
    } else {
        mark = price > ref ? 1 : -1;
        text = mark > 0 ? 28 : 29;
    }
    // Here the last price is tested first, so a row at a limit that also holds the last price
    // keeps its limit colours on the price but takes 95 for the volume.
    const int volumeText = lastInRow ? 95 : mark < 0 ? 29 : mark > 0 ? 28 : 27;

    CFont* oldFont = pDC->SelectObject(font->GetFont());
    const COLORREF oldText = pDC->GetTextColor();
    const COLORREF oldBack = pDC->GetBkColor();
    const int oldMode = pDC->SetBkMode(OPAQUE);
    // The background colour fills the text's own box; the rest of the cell
    // keeps colour 20.
    pDC->FillSolidRect(&priceCell, SchemeColor(20));
    CRect cell = priceCell;
    pDC->SetTextColor(SchemeColor(text));
    // FillSolidRect works through the DC's background colour, so this has to come after the fill.
    pDC->SetBkColor(SchemeColor(back));
    pDC->DrawText(FormatPrice(row.nPrice), &cell, kCellFormat);
    if (!volumeCell.IsRectEmpty()) {
        pDC->FillSolidRect(&volumeCell, SchemeColor(20));
        cell = volumeCell;
        pDC->SetTextColor(SchemeColor(volumeText));
        pDC->SetBkColor(SchemeColor(20));
        pDC->DrawText(FormatVolume(row.dVolume), &cell, kCellFormat);
    }
    if (m_pToolTip && m_pToolTip->GetSafeHwnd()) {
        const CRect tip(priceCell.left, priceCell.top, volumeCell.IsRectEmpty() ? priceCell.right : volumeCell.right,
                        priceCell.bottom);
        m_pToolTip->AddRectTool(this, RowTip(row), &tip, tipId);
    }
    pDC->SetBkMode(oldMode);
    pDC->SetBkColor(oldBack);
    pDC->SetTextColor(oldText);
    pDC->SelectObject(oldFont);
}

void CTickPVHTableWnd::DrawTable(CDC* pDC, const CRect& clip) {
    CTickModeData* data = GetHostModeData();
    if (!pDC || !data) return;
    if (!Meets(GetContentRect(TRUE), clip)) return;
    if (m_pToolTip && m_pToolTip->GetSafeHwnd()) m_pToolTip->ClearAllToolTip(this);
    PVHTableLayout l;
    if (!ComputeTableLayout(pDC, l)) return;
    CFontRef* textFont = data->GetFont(0);
    const int scroll = GetScrollPosition();
    const int rows = m_arrShown.fnGetSize();
    const CString priceHeader = CStrUtil::LoadResourceString(kStrPriceHeader);
    const CString volumeHeader = CStrUtil::LoadResourceString(kStrVolumeHeader);
    UINT tipId = 1;
    for (int g = 0; g < l.groups; ++g) {
        // Groups are measured from the right edge, so pixels lost in rounding end up at the left.
        // With columns of 50 and 60 and a gap of 45 a group takes 200.
        const int right = l.content.right - (l.priceWidth + 2 * l.gap + l.volumeWidth) * (l.groups - 1 - g);
        const int top = l.content.top, bottom = l.content.top + l.headerHeight;
        CRect priceCell, volumeCell;
        // When the group is too narrow for both columns and the gap, the price starts at the left
        // edge and the volume cell may stay empty. An empty volume cell makes the header and the
        // rows below show prices alone.
        if (l.priceWidth + l.volumeWidth + l.gap < right - l.content.left) {
            volumeCell = CRect(right - l.volumeWidth, top, right, bottom);
            priceCell = CRect(volumeCell.left - l.gap - l.priceWidth, top, volumeCell.left - l.gap, bottom);
        } else {
            priceCell = CRect(l.content.left, top, l.content.left + l.priceWidth, bottom);
            if (l.priceWidth + l.volumeWidth < right - l.content.left)
                volumeCell = CRect(priceCell.right + l.gap, top, right, bottom);
            else
                priceCell.right = std::min<int>(priceCell.right, right);
        }
        // Only the drawing depends on the clip. The header cells must be worked out in any case,
        // since the rows take their left and right edges from them.
        if (Meets(priceCell, clip) || (!volumeCell.IsRectEmpty() && Meets(volumeCell, clip))) {
            CFont* old = pDC->SelectObject(textFont->GetFont());
            const int mode = pDC->SetBkMode(TRANSPARENT);
            const COLORREF colour = pDC->SetTextColor(SchemeColor(93));
            pDC->FillSolidRect(&priceCell, SchemeColor(20));
            CRect r = priceCell;
            pDC->DrawText(priceHeader, &r, kCellFormat);
            if (!volumeCell.IsRectEmpty()) {
                pDC->FillSolidRect(&volumeCell, SchemeColor(20));
                r = volumeCell;
                pDC->DrawText(volumeHeader, &r, kCellFormat);
            }
            pDC->SetTextColor(colour);
            pDC->SetBkMode(mode);
            pDC->SelectObject(old);
        }
        for (int j = 0; j < l.rowsPerGroup; ++j) {
            // The list goes on from group to group: with 20 rows per group and a scroll position
            // of 5, the second group starts at position 25.
            const int p = g * l.rowsPerGroup + scroll + j;
            if (p >= rows) break;
            const int y = bottom + 2 + j * (l.rowHeight + kRowGap);
            const CRect rowPrice(priceCell.left, y, priceCell.right, y + l.rowHeight);
            const CRect rowVolume = volumeCell.IsRectEmpty()
                                        ? CRect()
                                        : CRect(volumeCell.left, y, volumeCell.right, y + l.rowHeight);
            if (!Meets(rowPrice, clip) && (rowVolume.IsRectEmpty() || !Meets(rowVolume, clip))) continue;
            const PVHSession* row = m_arrShown.fnGetSession(RowAtPosition(p), m_bPriceOrder ? 1 : 0);
            if (row) DrawRow(pDC, *row, rowPrice, rowVolume, tipId++);
        }
    }
}

