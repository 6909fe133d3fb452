// The paint manager and record items of the account-query report grids.
#include "trade/acct/acctpaint.h"

#include "kit/xtpreportcolumn.h"
#include "kit/xtpreportcontrol.h"
#include "kit/xtpreportrow.h"
#include "zirevu/textutil.h"

#include <algorithm>
#include <cstring>

// Paints the header and row backgrounds of report grids and supplies cells with their own
// colouring, sorting and number text. Header painting measures caption and icon first, passes the
// widths to a layout step that does no drawing, then draws into the rectangles it returns. Row
// painting picks a colour by row parity and also stores it in the background members of the paint
// manager, so those hold the colour of the last row filled. Text cells adjust the metrics and hand
// the caption back to the control's paint manager, and a dot in their tooltip turns them into
// clickable symbols.
IMPLEMENT_DYNCREATE(CSorvikReportPaintManager, CReportDatRepPaintMgr)
IMPLEMENT_DYNCREATE(CAuthMatchReportRecordItemText, CXTPReportRecordItemText)
IMPLEMENT_DYNCREATE(CAuthMatchReportRecordItemProdID, CXTPReportRecordItemText)
IMPLEMENT_DYNCREATE(CAuthMatchReportRecordItemNumber, CXTPReportRecordItemNumber)

namespace {

// Moves each channel num/den of the way from a to b in integer arithmetic. A channel going from
// 200 to 100 with num 19 and den 20 gives (200*1 + 100*19)/20 = 105. A den of zero or less returns
// a, which avoids the division.
COLORREF Blend(COLORREF a, COLORREF b, int num, int den) {
    if (den <= 0)
        return a;
    auto ch = [&](int ca, int cb) { return (ca * (den - num) + cb * num) / den; };
    return RGB(ch(GetRValue(a), GetRValue(b)), ch(GetGValue(a), GetGValue(b)), ch(GetBValue(a), GetBValue(b)));
}

} // namespace

// ---- paint manager -----------------------------------------------------------------

CSorvikReportPaintManager::CSorvikReportPaintManager() {
    HeaderSeparatorColor = m_clrGridLine.GetValue();
    const COLORREF back = GetControlBackColor(nullptr);
    m_clrControlBack.SetCustomValue(back);
    m_clrBackground.SetCustomValue(back);
}

// Returns the previous pair, even colour first, so that a caller can put it back later. Nothing is
// redrawn here; the new colours show at the next FillRow.
std::pair<COLORREF, COLORREF> CSorvikReportPaintManager::SetRowColors(COLORREF clrEven, COLORREF clrOdd) {
    std::pair<COLORREF, COLORREF> old(EvenRowColor, OddRowColor);
    EvenRowColor = clrEven;
    OddRowColor = clrOdd;
    return old;
}

// The colours are kept here as well as in the base class because DrawColumn builds its gradient
// from these own copies.
void CSorvikReportPaintManager::SetColumnColor(COLORREF clrTop, COLORREF clrBottom) {
    CReportDatRepPaintMgr::SetColumnColor(clrTop, clrBottom);
    GradientTopColor = clrTop;
    GradientBottomColor = clrBottom;
}

void CSorvikReportPaintManager::SetColumnSeparatorColor(COLORREF clr) {
    CReportDatRepPaintMgr::SetColumnSeparatorColor(clr);
    HeaderSeparatorColor = clr;
}

void CSorvikReportPaintManager::FillRow(CDC* pDC, CXTPReportRow* pRow, CRect rcRow) {
    if (!pDC)
        return;
    const int index = pRow ? pRow->GetIndex() : -1;
    // A null row or a negative index gets the plain control background, and the stored row colours
    // stay as they were.
    if (index < 0) {
        pDC->FillSolidRect(&rcRow, GetControlBackColor(nullptr));
        return;
    }
    const COLORREF clr = index % 2 == 0 ? EvenRowColor : OddRowColor;
    m_clrControlBack.SetCustomValue(clr);
    m_clrBackground.SetCustomValue(clr);
    // Both members get the same standard colour, so they still agree when the row colour is
    // XTP_REPORT_COLOR_DEFAULT.
    m_clrControlBack.SetStandardValue(m_clrBackground.GetStandardColor());
    // XTP_REPORT_COLOR_DEFAULT is a marker and not a paintable colour, so the standard colour is
    // resolved before filling.
    pDC->FillSolidRect(&rcRow, clr == XTP_REPORT_COLOR_DEFAULT ? m_clrBackground.GetStandardColor() : clr);
}

// Splits a header cell into icon, caption and triangle rectangles, from left to right; parts that
// don't apply stay empty. With a cell 0 to 100 wide, no indent, right alignment, caption 40, icon
// 16, a triangle and both member flags set, need is 46 + 18 + 27 = 91. The icon then spans 9 to
// 25, the caption 30 to 78 and the triangle 80 to 97.
CSorvikReportPaintManager::ColumnLayout CSorvikReportPaintManager::LayoutColumn(CXTPReportColumn* pColumn,
                                                                                CRect rcCell, int nCaptionWidth,
                                                                                int nIconWidth, BOOL bTriangle) const {
    ColumnLayout out;
    if (!pColumn)
        return out;
    const bool hasIcon = nIconWidth > 0;
    int w = nCaptionWidth;
    CRect t = rcCell;
    t.left += pColumn->GetIndent();
    const int align = pColumn->GetHeaderAlignment() & (DT_LEFT | DT_CENTER | DT_RIGHT);
    // DT_LEFT is zero, so left alignment is what remains when neither other bit is set. A cell no
    // wider than need also keeps its left start, which stops the content from being pushed out
    // past the left edge.
    if (m_bColumnCaptionAlign && align != DT_LEFT) {
        int need = w + 6;
        if (hasIcon)
            need += nIconWidth + 2;
        if (bTriangle)
            need += 27;
        if (t.Width() > need) {
            if (align & DT_RIGHT)
                t.left = t.right - need;
            else if (align & DT_CENTER)
                t.left = (t.left + t.right - need) / 2;
        }
    }
    if (hasIcon) {
        out.rcIcon = CRect(t.left, t.top, t.left + nIconWidth, t.bottom);
        t.left += nIconWidth + 2;
    }
    t.DeflateRect(3, 0, 3, 0);
    CRect s = t;
    if (nCaptionWidth > 0 && !t.IsRectEmpty()) {
        if (m_bSortTriangleKeepsRoom && bTriangle) {
            // Reserves 27 pixels for the triangle at the caption's expense. If only 20 pixels
            // remain, w becomes -5, the caption shrinks to 3 pixels and the triangle starts 5
            // pixels from the caption's left edge.
            w = std::max(std::min(w, t.Width() - 27), -5);
            t.right = std::min(t.right, t.left + w + 8);
        }
        out.rcCaption = t;
        s.left += w;
    }
    out.nCaptionWidth = w;
    if (bTriangle) {
        s.left += 10;
        out.rcTriangle = s;
    }
    return out;
}

void CSorvikReportPaintManager::DrawColumn(CDC* pDC, CXTPReportColumn* pColumn, CXTPReportHeader* pHeader,
                                           CRect rcColumn, BOOL bDrawExternal) {
    if (!pDC || !pColumn)
        return;
    const int icon = pColumn->GetIconID();
    const CString caption = pColumn->GetCaption();
    CRect r = rcColumn;
    r.bottom -= 1;
    const int h = r.Height();
    // One strip per pixel row. The last one has y = h - 1, so it comes close to the bottom colour
    // without quite reaching it.
    for (int y = 0; y < h; ++y)
        pDC->FillSolidRect(r.left, r.top + y, r.Width(), 1, Blend(GradientTopColor, GradientBottomColor, y, h));
    const int lineLength = r.bottom - r.top - 3;
    if (lineLength > 0)
        pDC->FillSolidRect(r.right - 1, r.top + 1, 1, lineLength, HeaderSeparatorColor);
    r.bottom -= 1;

    const BOOL triangle = pColumn->IsSorted() && !pDC->IsPrinting();
    // The caption font must be selected before measuring, since the text width depends on it; the
    // old font goes back at the end.
    CFont* oldFont = pDC->SelectObject(&m_fontCaption);
    const int w = caption.IsEmpty() ? 0 : pDC->GetTextExtent(caption.GetString(), caption.GetLength()).cx;
    CXTPReportControl* pControl = pColumn->GetControl();
    int iconWidth = 0;
    if (icon != XTP_REPORT_NOICON && pControl)
        iconWidth = DrawBitmap(nullptr, pControl, r, icon).cx;
    // an empty caption still needs a width of at least one pixel to count as a caption
    const ColumnLayout layout = LayoutColumn(pColumn, r, caption.IsEmpty() ? 0 : std::max(w, 1), iconWidth, triangle);
    if (iconWidth > 0)
        DrawBitmap(pDC, pControl, layout.rcIcon, icon);
    pDC->SetBkMode(TRANSPARENT);
    if (!caption.IsEmpty() && !layout.rcCaption.IsRectEmpty()) {
        pDC->SetTextColor(m_clrCaptionText.GetValue());
        CRect rcText = layout.rcCaption;
        pDC->DrawText(caption.GetString(), caption.GetLength(), &rcText,
                      DT_END_ELLIPSIS | DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER);
    }
    if (triangle)
        DrawTriangle(pDC, layout.rcTriangle, pColumn->IsSortedDecreasing());
    pDC->SelectObject(oldFont);
}

// ---- text item -----------------------------------------------------------------------

CAuthMatchReportRecordItemText::CAuthMatchReportRecordItemText(LPCTSTR szText, double dValue)
    : CXTPReportRecordItemText(szText), m_dValue(dValue) {}

// Sets the colour in the slot of the current colour index, growing the list when needed. With
// index 3 and an empty list the size becomes 4, and slots 0 to 2 hold 0, which is black. A
// negative index means no slot, and the call does nothing.
void CAuthMatchReportRecordItemText::SetColor(COLORREF clr) {
    if (m_nColorIndex < 0)
        return;
    if (static_cast<size_t>(m_nColorIndex) >= m_colors.size())
        m_colors.resize(static_cast<size_t>(m_nColorIndex) + 1, 0);
    m_colors[static_cast<size_t>(m_nColorIndex)] = clr;
}

BOOL CAuthMatchReportRecordItemText::IsSymbolTooltip() const { return GetTooltip().Find('.') >= 0; }

// Measuring has a side effect: the row is deselected. The base class runs first, so it still sees
// the row's earlier selection state.
void CAuthMatchReportRecordItemText::GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs,
                                                    XTP_REPORTRECORDITEM_METRICS* pItemMetrics) {
    CXTPReportRecordItemText::GetItemMetrics(pDrawArgs, pItemMetrics);
    if (pDrawArgs && pDrawArgs->pRow)
        pDrawArgs->pRow->SetSelected(FALSE);
}

void CAuthMatchReportRecordItemText::OnDrawCaption(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs,
                                                   XTP_REPORTRECORDITEM_METRICS* pMetrics) {
    if (!pDrawArgs || !pMetrics || !pDrawArgs->pDC || !pDrawArgs->pControl)
        return;
    CDC* pDC = pDrawArgs->pDC;
    const bool printing = pDC->IsPrinting() != FALSE;
    const CRect rc = pDrawArgs->rcItem;
    // the cell and the pixel row above it; the clip is added to the DC's own
    // and taken off again with the DC's saved state
    CRgn clip;
    clip.CreateRectRgn(rc.left, rc.top - 1, rc.right, rc.bottom);
    int saved = 0;
    if (!printing) {
        saved = pDC->SaveDC();
        pDC->SelectClipRgn(&clip, RGN_AND);
    }
    // This has to come before the text and colour changes below, because it fills the metrics that
    // they override.
    GetItemMetrics(pDrawArgs, pMetrics);
    pMetrics->strText = GetCaption(pDrawArgs->pColumn);
    if (pMetrics->clrBackground != XTP_REPORT_COLOR_DEFAULT)
        pDC->FillSolidRect(&rc, pMetrics->clrBackground);
    // A slot colour replaces the foreground chosen so far; an index outside the list leaves that
    // foreground alone.
    if (m_nColorIndex >= 0 && static_cast<size_t>(m_nColorIndex) < m_colors.size())
        pMetrics->clrForeground = m_colors[static_cast<size_t>(m_nColorIndex)];
    pDrawArgs->pControl->GetPaintManager()->DrawItemCaption(pDrawArgs, pMetrics);
    // SaveDC returns 0 on failure, and then there is no saved state to restore.
    if (!printing && saved)
        pDC->RestoreDC(saved);
    clip.DeleteObject();
}

void CAuthMatchReportRecordItemText::OnClick(XTP_REPORTRECORDITEM_CLICKARGS* pClickArgs) {
    if (pClickArgs && pClickArgs->pControl && IsSymbolTooltip()) {
        // The message goes to the grandparent of the grid control, so the window nesting matters
        // here.
        CWnd* pReportWnd = pClickArgs->pControl->GetParent();
        CWnd* pView = pReportWnd ? pReportWnd->GetParent() : nullptr;
        if (pView && pView->GetSafeHwnd()) {
            const CString tooltip = GetTooltip();
            // SendMessage returns after the handler has finished, so the local string outlives the
            // call. A handler that needs the text later must copy it.
            pView->SendMessage(WM_REPORT_SYMBOL, reinterpret_cast<WPARAM>(tooltip.GetString()), 0);
        }
    }
    CXTPReportRecordItemText::OnClick(pClickArgs);
}

void CAuthMatchReportRecordItemText::OnMouseMove(UINT nFlags, CPoint point, CXTPReportControl* pControl) {
    // IDC_HAND is a shared system cursor and must not be destroyed.
    if (IsSymbolTooltip())
        ::SetCursor(::LoadCursor(nullptr, IDC_HAND));
    CXTPReportRecordItemText::OnMouseMove(nFlags, point, pControl);
}

// ---- product item --------------------------------------------------------------------

CAuthMatchReportRecordItemProdID::CAuthMatchReportRecordItemProdID(LPCTSTR szName, LPCTSTR szCompareKey)
    : CXTPReportRecordItemText(szName), m_strCompareKey(szCompareKey ? szCompareKey : "") {}

// Sorts by the compare key, not by the name shown. The comparison is bytewise and case-sensitive,
// so "10" comes before "9" and "B" before "a". An item of another type, or null, counts as having
// an empty key.
int CAuthMatchReportRecordItemProdID::Compare(CXTPReportColumn*, CXTPReportRecordItem* pItem) {
    const auto* other = dynamic_cast<CAuthMatchReportRecordItemProdID*>(pItem);
    const char* theirs = other ? other->m_strCompareKey.GetString() : "";
    return std::strcmp(m_strCompareKey.GetString(), theirs);
}

// ---- number item ---------------------------------------------------------------------

CAuthMatchReportRecordItemNumber::CAuthMatchReportRecordItemNumber(double dValue, int nConvertMode, LPCTSTR szSuffix,
                                                                   LPCTSTR szPrefix)
    : CXTPReportRecordItemNumber(dValue), m_nConvertMode(nConvertMode), m_strSuffix(szSuffix ? szSuffix : ""),
      m_strPrefix(szPrefix ? szPrefix : "") {}

CAuthMatchReportRecordItemNumber::CAuthMatchReportRecordItemNumber(double dValue, LPCTSTR szFormat, int nConvertMode,
                                                                   LPCTSTR szSuffix, LPCTSTR szPrefix)
    : CXTPReportRecordItemNumber(dValue, szFormat), m_nConvertMode(nConvertMode),
      m_strSuffix(szSuffix ? szSuffix : ""), m_strPrefix(szPrefix ? szPrefix : "") {}

// Formats through the base class, converts that text by the mode, and adds prefix and suffix last
// so that they bypass the conversion. A hidden zero returns an empty string without either of
// them. The test is for exact zero, so 0.001 is still shown even if its format rounds it to 0.00.
CString CAuthMatchReportRecordItemNumber::GetCaption(CXTPReportColumn* pColumn) {
    if (m_bHideZero && m_dValue == 0)
        return CString();
    CString text = CNumberUtil::ConvertNumber(CXTPReportRecordItemNumber::GetCaption(pColumn), m_nConvertMode);
    return m_strPrefix + text + m_strSuffix;
}
