// The report paint manager: the kit's flat look for grids.
#include "controls/xt_theme.h"
#include "kit/xtpreportcontrol.h"
#include "win32/wnddc.h"

#include <algorithm>

// Paints the parts of a report with solid rectangles, text and icons, and works out the heights of
// rows, header and group-by area. The constructor makes the fonts and loads the theme's colours;
// changing the text or caption font clears its cached height, which is measured again when next
// asked for. The drawing methods take their rectangles from the caller, and those that select a
// font put the previous one back before they return. DrawItemCaption also writes state: it stores
// in each link it draws the rectangle that click handling later tests.
IMPLEMENT_DYNCREATE(CXTPReportPaintManager, CCmdTarget)

namespace {

// Shared by cells, group rows, header and footer, so their texts keep in line when it changes.
constexpr int kCellPadding = 5;

// A DC for measuring text outside painting.
class MeasureDC {
public:
    // The screen's DC, borrowed for the life of this object.
    MeasureDC() : m_hdc(::GetDC(nullptr)) { m_dc.Attach(m_hdc); }
    ~MeasureDC() {
        // Detached first, because the CDC's destructor would otherwise delete a handle that has to
        // go back through ReleaseDC.
        m_dc.Detach();
        ::ReleaseDC(nullptr, m_hdc);
    }
    CDC* operator->() { return &m_dc; }
    CDC* get() { return &m_dc; }

private:
    HDC m_hdc;
    CDC m_dc;
};

void HLine(CDC* pDC, int x1, int x2, int y, COLORREF clr, XTPReportGridStyle style) {
    // x2 is exclusive, so equal ends mean an empty line.
    if (x2 <= x1) return;
    switch (style) {
    case xtpReportGridNoLines:
        return;
    case xtpReportGridSolid:
        pDC->FillSolidRect(x1, y, x2 - x1, 1, clr);
        return;
    default: {
        // Small dots are 1 on and 1 off, large dots 2 and 2, dashes 4 on and 3 off.
        int on = style == xtpReportGridSmallDots ? 1 : (style == xtpReportGridLargeDots ? 2 : 4);
        int off = style == xtpReportGridDashes ? 3 : on;
        // The last piece is cut at the end of the line: dashes from 0 to 10 cover 0 to 4 and 7 to
        // 10.
        for (int x = x1; x < x2; x += on + off) pDC->FillSolidRect(x, y, std::min(on, x2 - x), 1, clr);
    }
    }
}

void VLine(CDC* pDC, int x, int y1, int y2, COLORREF clr, XTPReportGridStyle style) {
    if (y2 <= y1) return;
    switch (style) {
    case xtpReportGridNoLines:
        return;
    case xtpReportGridSolid:
        pDC->FillSolidRect(x, y1, 1, y2 - y1, clr);
        return;
    default: {
        // The same patterns as in HLine, running downwards and starting afresh at y1.
        int on = style == xtpReportGridSmallDots ? 1 : (style == xtpReportGridLargeDots ? 2 : 4);
        int off = style == xtpReportGridDashes ? 3 : on;
        for (int y = y1; y < y2; y += on + off) pDC->FillSolidRect(x, y, 1, std::min(on, y2 - y), clr);
    }
    }
}

void Frame(CDC* pDC, const CRect& rc, COLORREF clr) {
    // The border lies inside the rectangle, whose right and bottom edges are exclusive; hence the
    // -1 on those two sides.
    pDC->FillSolidRect(rc.left, rc.top, rc.Width(), 1, clr);
    pDC->FillSolidRect(rc.left, rc.bottom - 1, rc.Width(), 1, clr);
    pDC->FillSolidRect(rc.left, rc.top, 1, rc.Height(), clr);
    pDC->FillSolidRect(rc.right - 1, rc.top, 1, rc.Height(), clr);
}

// A filled triangle pointing down (or up) inside rc, drawn with lines.
void Chevron(CDC* pDC, const CRect& rc, BOOL bDown, COLORREF clr) {
    // An odd width lets the triangle end in a single pixel. A width of 9 gives 5 rows of 9, 7, 5,
    // 3 and 1 pixels.
    int w = std::min(rc.Width(), 9) | 1;
    int h = (w + 1) / 2;
    int x0 = rc.left + (rc.Width() - w) / 2;
    int y0 = rc.top + (rc.Height() - h) / 2;
    for (int i = 0; i < h; ++i) {
        // Pointing up uses the same rows from the bottom, with the widest one lowest.
        int row = bDown ? i : h - 1 - i;
        pDC->FillSolidRect(x0 + i, y0 + row, w - 2 * i, 1, clr);
    }
}

// A triangle pointing right (collapsed) inside rc.
void RightChevron(CDC* pDC, const CRect& rc, COLORREF clr) {
    // Chevron turned on its side: columns of 9, 7, 5, 3 and 1 pixels from left to right.
    int h = std::min(rc.Height(), 9) | 1;
    int w = (h + 1) / 2;
    int x0 = rc.left + (rc.Width() - w) / 2;
    int y0 = rc.top + (rc.Height() - h) / 2;
    for (int i = 0; i < w; ++i) pDC->FillSolidRect(x0 + i, y0 + i, 1, h - 2 * i, clr);
}

} // namespace

CXTPReportPaintManager::CXTPReportPaintManager() {
    // Text, caption and preview start from the same font but are separate objects, so that each
    // can be replaced alone.
    LOGFONT lf = xtkit::ThemeLogFont();
    m_fontText.CreateFontIndirect(&lf);
    m_fontCaption.CreateFontIndirect(&lf);
    m_fontPreview.CreateFontIndirect(&lf);
    // Needs m_fontText to exist, since the bold font is derived from it.
    RebuildBoldFont();
    m_strNoItems = "There are no items to show.";
    m_strNoGroupBy = "Drag a column header here to group by that column.";
    RefreshMetrics();
}

CXTPReportPaintManager::~CXTPReportPaintManager() = default;

void CXTPReportPaintManager::RefreshMetrics() {
    using namespace xtkit;
    // Sets colours alone; fonts and cached heights are left as they are. Highlight colours serve
    // selected rows while the control has the focus, selected-row colours when it has not.
    m_clrControlBack.SetStandardValue(kWindow);
    m_clrBackground.SetStandardValue(kWindow);
    m_clrWindowText.SetStandardValue(kText);
    m_clrHighlight.SetStandardValue(kSelection);
    m_clrHighlightText.SetStandardValue(kText);
    m_clrSelectedRow.SetStandardValue(kSelectionInactive);
    m_clrSelectedRowText.SetStandardValue(kText);
    m_clrGridLine.SetStandardValue(kLine);
    m_clrHeaderControl.SetStandardValue(kSurface);
    m_clrCaptionText.SetStandardValue(RGB(0x3A, 0x40, 0x48));
    m_clrHeaderSeparator.SetStandardValue(RGB(0xD5, 0xD9, 0xDE));
    m_clrGroupRowText.SetStandardValue(kAccentDark);
    m_clrGroupShadeBack.SetStandardValue(kSurfaceAlt);
    m_clrGroupBoxBack.SetStandardValue(RGB(0xE9, 0xEC, 0xF0));
    m_clrHotDivider.SetStandardValue(kAccent);
    m_clrHyperlink.SetStandardValue(kLink);
    m_clrPreviewText.SetStandardValue(kTextMuted);
    m_clrFocusedRow.SetStandardValue(kAccent);
}

int CXTPReportPaintManager::TextHeight(CFont* pFont) {
    MeasureDC dc;
    CFont* old = dc->SelectObject(pFont);
    TEXTMETRIC tm{};
    dc->GetTextMetrics(&tm);
    // The font is taken out of the DC before the DC is released.
    dc->SelectObject(old);
    // The fallback keeps the result above zero, which the callers' caches use to mean "not
    // measured yet".
    return tm.tmHeight > 0 ? tm.tmHeight : 14;
}

void CXTPReportPaintManager::RebuildBoldFont() {
    LOGFONT lf{};
    m_fontText.GetLogFont(&lf);
    lf.lfWeight = FW_BOLD;
    // The CFont holds one handle, so the old font is deleted before a new one is created in its
    // place.
    m_fontBoldText.DeleteObject();
    m_fontBoldText.CreateFontIndirect(&lf);
}

void CXTPReportPaintManager::SetTextFont(LOGFONT& lf) {
    m_fontText.DeleteObject();
    m_fontText.CreateFontIndirect(&lf);
    // The bold font follows the text font; left out, group rows would keep the old face and size.
    RebuildBoldFont();
    m_nTextHeight = 0;  // measured when first needed
}

void CXTPReportPaintManager::SetCaptionFont(LOGFONT& lf) {
    m_fontCaption.DeleteObject();
    m_fontCaption.CreateFontIndirect(&lf);
    // Zero makes GetHeaderHeight measure the new font at its next call.
    m_nCaptionHeight = 0;
}

void CXTPReportPaintManager::SetPreviewFont(LOGFONT& lf) {
    // There is no height to clear here, because GetPreviewHeight measures the preview text at
    // every call.
    m_fontPreview.DeleteObject();
    m_fontPreview.CreateFontIndirect(&lf);
}

void CXTPReportPaintManager::SetGridStyle(BOOL bVertical, XTPReportGridStyle gridStyle) {
    (bVertical ? m_verticalGridStyle : m_horizontalGridStyle) = gridStyle;
}

XTPReportGridStyle CXTPReportPaintManager::GetGridStyle(BOOL bVertical) const {
    return bVertical ? m_verticalGridStyle : m_horizontalGridStyle;
}

int CXTPReportPaintManager::GetRowHeight(CDC* pDC, CXTPReportRow* pRow) {
    // Measures at most once per text font, and not at all while a fixed row height is set.
    if (m_nRowHeight <= 0 && m_nTextHeight <= 0) m_nTextHeight = TextHeight(&m_fontText);
    // A text height of 15 gives 23 and one of 11 gives the minimum of 20. A fixed height is taken
    // as it is, without that minimum.
    int h = m_nRowHeight > 0 ? m_nRowHeight : std::max(20, m_nTextHeight + 8);
    // Group rows are 6 higher, on top of a fixed height as well.
    if (pRow && pRow->IsGroupRow()) h += 6;
    return h;
}

int CXTPReportPaintManager::GetRowHeight(CDC* pDC, CXTPReportRow* pRow, int nTotalWidth) {
    int h = GetRowHeight(pDC, pRow);
    // The preview's height is added for ordinary rows in preview mode whose record has a preview
    // item. Other rows keep the plain height, whatever their width.
    if (pRow && !pRow->IsGroupRow() && pRow->GetControl() && pRow->GetControl()->IsPreviewMode() &&
        pRow->GetRecord() && pRow->GetRecord()->GetItemPreview()) {
        if (pDC) {
            h += pRow->GetRecord()->GetItemPreview()->GetPreviewHeight(pDC, pRow, nTotalWidth);
        } else {
            // Layout may ask without a DC at hand; the screen's is borrowed to measure the wrapped
            // text.
            MeasureDC dc;
            h += pRow->GetRecord()->GetItemPreview()->GetPreviewHeight(dc.get(), pRow, nTotalWidth);
        }
    }
    return h;
}

int CXTPReportPaintManager::GetHeaderHeight() {
    if (m_nHeaderHeight <= 0 && m_nCaptionHeight <= 0) m_nCaptionHeight = TextHeight(&m_fontCaption);
    // A caption height of 15 gives 27; small fonts stop at 24, and a fixed height overrides both.
    return m_nHeaderHeight > 0 ? m_nHeaderHeight : std::max(24, m_nCaptionHeight + 12);
}

// Follows the header, so a header of 27 gives 43.
int CXTPReportPaintManager::GetGroupByHeight() { return GetHeaderHeight() + 16; }

void CXTPReportPaintManager::FillRow(CDC* pDC, CXTPReportRow* pRow, CRect rcRow) {
    // Cells with the default background do not fill themselves while unselected, so they rely on
    // this fill.
    pDC->FillSolidRect(&rcRow, m_clrBackground);
}

void CXTPReportPaintManager::DrawHorizontalLine(CDC* pDC, int x, int y, int cx, COLORREF clr) {
    if (pDC && cx > 0) pDC->FillSolidRect(x, y, cx, 1, clr);
}

void CXTPReportPaintManager::DrawGrid(CDC* pDC, BOOL bVertical, CRect rc) {
    // Lines take the last pixel column or row inside the rectangle, so neighbouring cells do not
    // draw theirs twice. The two directions have separate styles.
    if (bVertical)
        VLine(pDC, rc.right - 1, rc.top, rc.bottom, m_clrGridLine, m_verticalGridStyle);
    else
        HLine(pDC, rc.left, rc.right, rc.bottom - 1, m_clrGridLine, m_horizontalGridStyle);
}

void CXTPReportPaintManager::DrawFocusedRow(CDC* pDC, CRect rcRow) {
    if (rcRow.IsRectEmpty()) return;
    Frame(pDC, rcRow, m_clrFocusedRow);
}

// The inset DrawItemCaption applies, for code that has to line up with the drawn text.
int CXTPReportPaintManager::GetItemTextInset() { return kCellPadding; }

void CXTPReportPaintManager::DrawItemCaption(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs, XTP_REPORTRECORDITEM_METRICS* pMetrics) {
    if (!pDrawArgs || !pMetrics || !pDrawArgs->pDC) return;
    const CString& text = pMetrics->strText;
    if (text.IsEmpty()) return;
    CDC* pDC = pDrawArgs->pDC;
    CRect rc = pDrawArgs->rcItem;
    rc.DeflateRect(kCellPadding, 0);
    // A cell of 10 pixels or less has no room left between the paddings.
    if (rc.right <= rc.left) return;
    // Both ways out from here, the plain one and the one with links, must select `old` again.
    CFont* old = pDC->SelectObject(pMetrics->pFont ? pMetrics->pFont : &m_fontText);
    pDC->SetBkMode(TRANSPARENT);
    COLORREF clr = pMetrics->clrForeground == XTP_REPORT_COLOR_DEFAULT ? static_cast<COLORREF>(m_clrWindowText)
                                                                        : pMetrics->clrForeground;
    pDC->SetTextColor(clr);
    // Keeps just the horizontal alignment; the same field can also carry DT_WORDBREAK, which is
    // tested separately below.
    int align = pMetrics->nColumnAlignment & (DT_LEFT | DT_CENTER | DT_RIGHT);
    CXTPReportRecordItem* pItem = pDrawArgs->pItem;
    int links = pItem ? pItem->GetHyperlinksCount() : 0;
    if (links == 0) {
        // DT_NOPREFIX shows an ampersand as it is instead of underlining the next letter.
        UINT fmt = static_cast<UINT>(align) | DT_NOPREFIX;
        // Wrapped text starts at the top of the cell, because DT_VCENTER works for single lines
        // only. Text with links does not come this way and stays on one line.
        if (pMetrics->nColumnAlignment & DT_WORDBREAK)
            fmt |= DT_WORDBREAK;
        else
            fmt |= DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;
        pDC->DrawText(text.GetString(), text.GetLength(), &rc, fmt);
        pDC->SelectObject(old);
        return;
    }
    // With hyperlinks: the text in runs, the linked runs underlined in the
    // link colour; each link remembers where it was drawn.
    CSize total = pDC->GetTextExtent(text.GetString(), text.GetLength());
    // Text wider than the cell starts at the left edge whatever its alignment, so its beginning
    // stays visible. In a cell from 0 to 100, a text 60 wide starts at 20 when centred and at 40
    // when right-aligned.
    int x = rc.left;
    if (align == DT_CENTER)
        x = rc.left + std::max(0, (rc.Width() - total.cx) / 2);
    else if (align == DT_RIGHT)
        x = std::max(rc.left, rc.right - total.cx);
    int y = rc.top + (rc.Height() - total.cy) / 2;
    CXTPReportHyperlinks* hl = pItem->GetHyperlinks();
    int pos = 0;
    int len = text.GetLength();
    CRect clipRc = rc;
    // Draws the characters from `from` up to but not including `to` at x, then moves x on. Runs
    // must therefore be drawn in text order.
    auto run = [&](int from, int to, bool link, CXTPReportHyperlink* h) {
        if (to <= from) return;
        CSize sz = pDC->GetTextExtent(text.GetString() + from, to - from);
        // Cut at the cell's edge so that the clickable area does not reach into the next column.
        CRect r(x, y, std::min(x + sz.cx, clipRc.right), y + sz.cy);
        pDC->SetTextColor(link ? static_cast<COLORREF>(m_clrHyperlink) : clr);
        pDC->ExtTextOut(x, y, ETO_CLIPPED, &clipRc, text.GetString() + from, static_cast<UINT>(to - from), nullptr);
        if (link) {
            // A run starting beyond the edge has a negative width here, which the max turns into
            // no underline.
            pDC->FillSolidRect(x, y + sz.cy - 1, std::max(0, r.Width()), 1, m_clrHyperlink);
            // HitTestHyperlink compares clicks with this rectangle.
            if (h) h->m_rcHyperSpot = r;
        }
        // Moves by the full width even when the run was clipped, so that what follows stays
        // outside the cell too.
        x += sz.cx;
    };
    for (int i = 0; i < links && pos < len; ++i) {
        CXTPReportHyperlink* h = hl->GetAt(i);
        if (!h) continue;
        // Both ends are held within the text and behind the previous link. With links at 0 to 5
        // and 3 to 7, the second is drawn from 5 to 7, so links should be added in the order of
        // their start.
        int b = std::max(pos, std::min(len, h->m_nHyperTextBegin));
        int e = std::max(b, std::min(len, h->m_nHyperTextBegin + h->m_nHyperTextLen));
        run(pos, b, false, nullptr);
        run(b, e, true, h);
        pos = e;
    }
    // What remains after the last link, or the whole text if the links turned out empty.
    run(pos, len, false, nullptr);
    pDC->SelectObject(old);
}

CSize CXTPReportPaintManager::DrawBitmap(CDC* pDC, CXTPReportControl* pControl, CRect rcColumn, int iIcon) {
    // An empty size tells the caller that there is no icon and no room to leave for it.
    if (!pControl || iIcon < 0) return CSize(0, 0);
    HICON icon = pControl->GetIcon(iIcon);
    if (!icon) return CSize(0, 0);
    CSize sz = pControl->GetIconSize();
    // Without a DC the icon is just measured.
    if (pDC) {
        int y = rcColumn.top + (rcColumn.Height() - sz.cy) / 2;
        ::DrawIconEx(pDC->GetSafeHdc(), rcColumn.left + 2, y, icon, sz.cx, sz.cy, 0, nullptr, DI_NORMAL);
    }
    // Includes the 2 pixels left of the icon; a gap after it is up to the caller.
    return CSize(sz.cx + 2, sz.cy);
}

void CXTPReportPaintManager::DrawCheckbox(CDC* pDC, CRect rcCheck, BOOL bChecked, BOOL bEnabled) {
    using namespace xtkit;
    // Edge and fill are chosen separately: a disabled box keeps the pale edge, and when checked it
    // is filled with the disabled text colour instead of the accent.
    COLORREF edge = bEnabled ? (bChecked ? kAccent : kBorder) : kLine;
    pDC->FillSolidRect(&rcCheck, bChecked ? (bEnabled ? kAccent : kTextDisabled) : kWindow);
    Frame(pDC, rcCheck, edge);
    if (!bChecked) return;
    // A check mark two pixels thick: down from the left, then up to the right.
    int x = rcCheck.left + 3;
    // The strokes have fixed lengths that suit the 13-pixel box of an item. With that box at 0,0
    // the mark starts at 3,5, turns at about 6,7 and ends at 10,3; a larger box would get the same
    // small mark.
    int y = rcCheck.top + rcCheck.Height() / 2;
    for (int i = 0; i < 3; ++i) pDC->FillSolidRect(x + i, y + i - 1, 1, 2, kWindow);
    for (int i = 0; i < 5; ++i) pDC->FillSolidRect(x + 3 + i, y + 1 - i, 1, 2, kWindow);
}

void CXTPReportPaintManager::DrawTreeButton(CDC* pDC, CRect rcButton, BOOL bExpanded) {
    if (rcButton.IsRectEmpty()) return;
    // An expanded group points down, a collapsed one to the right.
    if (bExpanded)
        Chevron(pDC, rcButton, TRUE, xtkit::kTextMuted);
    else
        RightChevron(pDC, rcButton, xtkit::kTextMuted);
}

void CXTPReportPaintManager::DrawGroupRow(CDC* pDC, CXTPReportGroupRow* pRow, CRect rcRow,
                                          XTP_REPORTRECORDITEM_METRICS* pMetrics) {
    COLORREF back = pMetrics->clrBackground == XTP_REPORT_COLOR_DEFAULT ? static_cast<COLORREF>(m_clrGroupShadeBack)
                                                                        : pMetrics->clrBackground;
    BOOL selected = pRow->IsSelected() && pRow->GetControl()->IsSelectionEnabled();
    // Selection overrides even a background set in the metrics, while the text colour below stays
    // as the metrics have it.
    if (selected) back = ::GetFocus() == pRow->GetControl()->GetSafeHwnd() ? m_clrHighlight : m_clrSelectedRow;
    pDC->FillSolidRect(&rcRow, back);
    pDC->FillSolidRect(rcRow.left, rcRow.bottom - 1, rcRow.Width(), 1, m_clrHeaderSeparator);
    // The text starts 6 pixels after the button, so the indent of nested groups comes from the
    // button's rectangle.
    CRect btn = pRow->GetExpandButtonRect();
    DrawTreeButton(pDC, btn, pRow->IsExpanded());
    CRect rcText(btn.right + 6, rcRow.top, rcRow.right - kCellPadding, rcRow.bottom);
    pDC->SetBkMode(TRANSPARENT);
    CFont* old = pDC->SelectObject(pMetrics->pFont ? pMetrics->pFont : &m_fontBoldText);
    pDC->SetTextColor(pMetrics->clrForeground == XTP_REPORT_COLOR_DEFAULT ? static_cast<COLORREF>(m_clrGroupRowText)
                                                                          : pMetrics->clrForeground);
    const CString& caption = pMetrics->strText;
    pDC->DrawText(caption.GetString(), caption.GetLength(), &rcText,
                  DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    // The number of rows in the group, after the caption in the muted colour.
    CSize sz = pDC->GetTextExtent(caption.GetString(), caption.GetLength());
    // The caption had to be measured before this switch, while its own font was still selected.
    // `old` still holds the DC's first font, so one restore at the end is enough.
    pDC->SelectObject(&m_fontText);
    CString count;
    count.Format("(%d)", pRow->GetRecordCount());
    // With the text starting at 30 and a caption 100 wide, the count starts at 136.
    CRect rcCount(rcText.left + sz.cx + 6, rcRow.top, rcRow.right - kCellPadding, rcRow.bottom);
    // A caption that fills the row pushes the start past the right edge, and the count is left
    // out.
    if (rcCount.left < rcCount.right) {
        pDC->SetTextColor(xtkit::kTextMuted);
        pDC->DrawText(count.GetString(), count.GetLength(), &rcCount, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
    pDC->SelectObject(old);
}

void CXTPReportPaintManager::DrawPreviewText(CDC* pDC, CXTPReportRow* pRow, CRect rcPreview, LPCTSTR lpszText) {
    if (!lpszText || !*lpszText) return;
    CFont* old = pDC->SelectObject(&m_fontPreview);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(m_clrPreviewText);
    CRect rc = rcPreview;
    // The left edge is kept as the caller set it. The 4 pixels taken in height fit into the 6 that
    // GetPreviewHeight adds to the text.
    rc.DeflateRect(0, 1, kCellPadding, 3);
    pDC->DrawText(lpszText, -1, &rc, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
    pDC->SelectObject(old);
}

void CXTPReportPaintManager::DrawNoItems(CDC* pDC, CRect rcRows) {
    // An empty message switches the notice off.
    if (m_strNoItems.IsEmpty()) return;
    CFont* old = pDC->SelectObject(&m_fontText);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(xtkit::kTextMuted);
    // A null row gives the height of an ordinary row, without the extra for groups.
    CRect rc(rcRows.left, rcRows.top + 5, rcRows.right, rcRows.top + 5 + GetRowHeight(pDC, nullptr));
    pDC->DrawText(m_strNoItems.GetString(), m_strNoItems.GetLength(), &rc,
                  DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    pDC->SelectObject(old);
}

void CXTPReportPaintManager::FillHeaderControl(CDC* pDC, CRect rcHeader) {
    pDC->FillSolidRect(&rcHeader, m_clrHeaderControl);
    // Drawn after the fill, which covers the same pixel row.
    pDC->FillSolidRect(rcHeader.left, rcHeader.bottom - 1, rcHeader.Width(), 1, m_clrHeaderSeparator);
}

void CXTPReportPaintManager::DrawColumn(CDC* pDC, CXTPReportColumn* pColumn, CXTPReportHeader* pHeader, CRect rcColumn,
                                        BOOL bDrawExternal) {
    if (!pColumn) return;
    if (bDrawExternal) {
        // A dragged column or a box of the group-by area: a framed chip.
        pDC->FillSolidRect(&rcColumn, m_clrHeaderControl);
        Frame(pDC, rcColumn, m_clrHeaderSeparator);
    } else {
        // Inside the header a divider at the right edge is enough, 4 pixels short at either end:
        // 19 high in a header of 27.
        pDC->FillSolidRect(rcColumn.right - 1, rcColumn.top + 4, 1, std::max(0, rcColumn.Height() - 8), m_clrHeaderSeparator);
    }
    CRect rc = rcColumn;
    // The additional pixel on the right keeps the caption clear of the divider.
    rc.DeflateRect(kCellPadding + pColumn->GetIndent(), 0, kCellPadding + 1, 1);
    CXTPReportControl* pControl = pColumn->GetControl();
    if (pColumn->GetIconID() != XTP_REPORT_NOICON && pControl) {
        CSize sz = DrawBitmap(pDC, pControl, rc, pColumn->GetIconID());
        rc.left += sz.cx > 0 ? sz.cx + 2 : 0;
    }
    // Printed headers show no sort triangle.
    BOOL sorted = pColumn->IsSorted() && !pDC->IsPrinting();
    CRect rcTriangle;
    // The triangle's rectangle stays empty for an unsorted or too narrow column, and the last line
    // of the method goes by that.
    if (sorted && rc.Width() > 12) {
        rcTriangle = CRect(rc.right - 9, rc.top, rc.right, rc.bottom);
        // 9 pixels for the triangle and 4 as a gap. Without this the caption may run under the
        // triangle, which is drawn after it for that reason.
        if (m_bSortTriangleKeepsRoom) rc.right -= 13;
    }
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(m_clrCaptionText);
    CFont* old = pDC->SelectObject(&m_fontCaption);
    CString caption = pColumn->GetCaption();
    // With the option off, captions are left-aligned whatever the column says.
    int align = m_bColumnCaptionAlign ? pColumn->GetHeaderAlignment() & (DT_LEFT | DT_CENTER | DT_RIGHT) : DT_LEFT;
    if (rc.right > rc.left)
        pDC->DrawText(caption.GetString(), caption.GetLength(), &rc,
                      static_cast<UINT>(align) | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    pDC->SelectObject(old);
    if (!rcTriangle.IsRectEmpty()) DrawTriangle(pDC, rcTriangle, pColumn->IsSortedDecreasing());
}

void CXTPReportPaintManager::DrawTriangle(CDC* pDC, CRect rcTriangle, BOOL bToDown) {
    // Decreasing order points down. Chevron centres the triangle in the full height given.
    Chevron(pDC, CRect(rcTriangle.left, rcTriangle.top, rcTriangle.left + 9, rcTriangle.bottom), bToDown,
            xtkit::kTextMuted);
}

void CXTPReportPaintManager::FillGroupByControl(CDC* pDC, CRect rcGroupBy) {
    pDC->FillSolidRect(&rcGroupBy, m_clrGroupBoxBack);
    pDC->FillSolidRect(rcGroupBy.left, rcGroupBy.bottom - 1, rcGroupBy.Width(), 1, m_clrHeaderSeparator);
}

void CXTPReportPaintManager::DrawNoGroupByText(CDC* pDC, CRect rcItem) {
    CFont* old = pDC->SelectObject(&m_fontText);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(xtkit::kTextMuted);
    CRect rc = rcItem;
    // A wider inset than that of cells; the text stays vertically centred in the area.
    rc.DeflateRect(8, 0);
    pDC->DrawText(m_strNoGroupBy.GetString(), m_strNoGroupBy.GetLength(), &rc,
                  DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    pDC->SelectObject(old);
}

void CXTPReportPaintManager::FillFooter(CDC* pDC, CRect rcFooter) {
    pDC->FillSolidRect(&rcFooter, m_clrHeaderControl);
    // The line is at the top here, where the footer meets the rows, and not at the bottom as in
    // the header.
    pDC->FillSolidRect(rcFooter.left, rcFooter.top, rcFooter.Width(), 1, m_clrHeaderSeparator);
}

void CXTPReportPaintManager::DrawColumnFooter(CDC* pDC, CXTPReportColumn* pColumn, CRect rcColumn) {
    CString text = pColumn->GetFooterText();
    // Columns without a footer text show the plain fill.
    if (text.IsEmpty()) return;
    CRect rc = rcColumn;
    // The cells' padding and, below, the column's own alignment rather than the header's, so that
    // a total stands in line with the values above it.
    rc.DeflateRect(kCellPadding, 0);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(m_clrCaptionText);
    CFont* old = pDC->SelectObject(&m_fontCaption);
    pDC->DrawText(text.GetString(), text.GetLength(), &rc,
                  static_cast<UINT>(pColumn->GetAlignment() & (DT_LEFT | DT_CENTER | DT_RIGHT)) | DT_SINGLELINE |
                      DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    pDC->SelectObject(old);
}
