// Cells of the quick-trade price ladder.
#include "qvreport/qtreport.h"
#include "qvreport/paintmgr.h"
#include "kit/xtpreportcontrol.h"
#include "look.h"

#include <algorithm>

// Draws the cells of a report grid and keeps their hover and press state. The grid passes mouse
// events in as QT_MOUSE_ flags; these set booleans or button states, and the next Draw of a text
// cell turns its booleans into fill and frames. Draw also stores the rectangle it was given, which
// DrawMoveRect later invalidates when the grid has no rectangle at hand.
IMPLEMENT_DYNAMIC(CQTReportItemText, CXTPReportRecordItemText)
IMPLEMENT_DYNAMIC(CQTReportItemButton, CDatRecItemButton)

CQTReportItemText::CQTReportItemText(COLORREF clrFill, COLORREF clrSecond, BOOL bHoverFrame, COLORREF clrThird,
                                     COLORREF clrText, LPCTSTR lpszText, BOOL bPressable)
    : CXTPReportRecordItemText(lpszText),
      m_clrFill(clrFill),
      m_clrSecond(clrSecond),
      m_clrThird(clrThird),
      m_bHoverFrame(bHoverFrame),
      m_bPressable(bPressable) {
    SetTextColor(clrText);
    SetEditable(FALSE);
}

void CQTReportItemText::OnMouseMove(UINT nFlags, CPoint, CXTPReportControl*) {
    if (nFlags & QT_MOUSE_HOVER_ON) m_bHover = TRUE;
    if (nFlags & QT_MOUSE_HOVER_OFF) m_bHover = FALSE;
    if (nFlags & QT_MOUSE_PRESSED) m_bButtonDown = TRUE;
    if (nFlags & QT_MOUSE_RELEASED) m_bButtonDown = FALSE;
}

// An empty rc means the caller does not know the place, so the rectangle of the last draw is used;
// if there is none either, nothing is invalidated. An nFlag of 0 turns hover on, any other value
// turns it off.
void CQTReportItemText::DrawMoveRect(CXTPReportControl* pGrid, CRect rc, int nFlag) {
    if (!rc.IsRectEmpty()) m_rcLast = rc;
    m_bHover = nFlag == 0;
    if (pGrid && pGrid->GetSafeHwnd() && !m_rcLast.IsRectEmpty()) {
        CRect inv = m_rcLast;
        inv.InflateRect(1, 1);
        pGrid->InvalidateRect(&inv, FALSE);
    }
}

int CQTReportItemText::Draw(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs) {
    if (!pDrawArgs || !pDrawArgs->pDC || !pDrawArgs->pControl) return 0;
    CDC* pDC = pDrawArgs->pDC;
    const CRect& rc = pDrawArgs->rcItem;
    m_rcLast = rc;
    // Fill: the pressed look, else the cell's colour.
    pDC->FillSolidRect(&rc, m_bPressable && (m_bPressed || m_bButtonDown) ? m_clrSecond : m_clrFill);
    COLORREF text = m_clrText == XTP_REPORT_COLOR_DEFAULT ? RGB(0, 0, 0) : m_clrText;
    // Up or down colouring replaces the text colour by the sign of m_nUpDown; zero keeps the
    // colour chosen above. With another kind of paint manager the fixed look colours serve.
    if (m_bUpDownSet) {
        auto* pm = dynamic_cast<CReportDatRepPaintMgr*>(pDrawArgs->pControl->GetPaintManager());
        text = m_nUpDown > 0 ? (pm ? pm->GetUpColor() : qvreport_look::kUp)
                             : (m_nUpDown < 0 ? (pm ? pm->GetDownColor() : qvreport_look::kDown) : text);
    }
    CXTPReportPaintManager* pm = pDrawArgs->pControl->GetPaintManager();
    CFont* old = pDC->SelectObject(m_bCurPrice ? pm->GetTextFontBold() : pm->GetTextFont());
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(text);
    CRect t = rc;
    t.DeflateRect(3, 0);
    int align = m_nAlignment >= 0 ? m_nAlignment
                                  : (pDrawArgs->pColumn ? pDrawArgs->pColumn->GetAlignment() : DT_CENTER);
    pDC->DrawText(GetCaption(pDrawArgs->pColumn), &t, static_cast<UINT>(align) | DT_VCENTER | DT_SINGLELINE);
    pDC->SelectObject(old);
    if (m_bCurPrice) qvreport_look::Frame(pDC, rc, text);
    if (m_bHoverFrame && m_bHover) {
        CRect f = rc;
        qvreport_look::Frame(pDC, f, m_clrThird);
        f.DeflateRect(1, 1);
        qvreport_look::Frame(pDC, f, m_clrThird);
    }
    return rc.Width();
}

CQTReportItemButton::CQTReportItemButton(CQTActionArgs* pActions) : CDatRecItemButton(pActions) {}

// A cell 90 wide with three buttons gives each 30, and index 1 spans left + 31 to left + 59. The
// count is taken as at least 1, so an empty action list does not divide by zero.
CRect CQTReportItemButton::ButtonRect(const CRect& rcItem, int nIndex) const {
    // The ladder's buttons share the cell's width.
    int n = std::max(1, m_pActions->GetSize());
    int w = rcItem.Width() / n;
    CRect rc(rcItem.left + nIndex * w + 1, rcItem.top + 1, rcItem.left + (nIndex + 1) * w - 1, rcItem.bottom - 1);
    return rc;
}

void CQTReportItemButton::OnMouseMove(UINT nFlags, CPoint, CXTPReportControl*) {
    for (int i = 0; i < m_pActions->GetSize(); ++i) {
        CActionArg* a = m_pActions->GetAt(i);
        if (nFlags & QT_MOUSE_PRESSED) a->nState = 1;
        if (nFlags & (QT_MOUSE_RELEASED | QT_MOUSE_HOVER_OFF)) a->nState = 0;
    }
}
