// The paint manager of the symbol edit bars (see symbolbartheme.h).
#include "common/paint/symbolbartheme.h"

#include "kit/xtpcommandbarsbar.h"
#include "kit/xtpcommandbarscontrols.h"

namespace {
// Paints command bars in a flat style: one background colour fills the bars and control faces, and
// the text colour draws frames and arrows. The combo box is painted by the base class first and
// then painted over, with DrawRectangle drawing its button when it is selected. FillAndFrame does
// the filling and framing that both share. The colour setters only store values, so a new colour
// shows at the next paint.
constexpr COLORREF kNone = static_cast<COLORREF>(-1);
} // namespace

CSymbolBarTheme::CSymbolBarTheme()
    : m_crBack(GetXtremeColor(30)), m_crEditBack(GetXtremeColor(30)), m_crText(GetXtremeColor(15)) {}

void CSymbolBarTheme::SetBackColor(COLORREF colour) {
    m_crBack = colour;
    m_crEditBack = colour;
}

void CSymbolBarTheme::SetTextColor(COLORREF colour) { m_crText = colour; }

// The flag goes to the paint manager, not the bar, so it reaches whatever else is painted through
// the same theme. A bar with another kind of manager, or none, is left alone.
void CSymbolBarTheme::SetCommandBarPaintToDC(CXTPCommandBar* pBar, BOOL bPaintToDC) {
    if (!pBar) return;
    if (auto* theme = dynamic_cast<CSymbolBarTheme*>(pBar->GetPaintManager())) theme->SetPaintToDC(bPaintToDC);
}

// kNone leaves out the fill or the frame. A frame in the fill's colour is skipped too, since it
// would not show.
void CSymbolBarTheme::FillAndFrame(CDC* pDC, const CRect& rc, COLORREF fill, COLORREF frame) {
    if (fill != kNone) pDC->FillSolidRect(&rc, fill);
    if (frame != kNone && frame != fill) pDC->Draw3dRect(&rc, frame, frame);
}

CSize CSymbolBarTheme::DrawControlComboBox(CDC* pDC, CXTPControlComboBox* pControl, BOOL bDraw) {
    // The kit lays the box out and paints it first; the faces then take the
    // pane's colours.
    const CSize size = CXTPOfficeTheme::DrawControlComboBox(pDC, pControl, bDraw);
    // The kit's size is returned unchanged on every path, so the repaint never alters the layout.
    if (!bDraw || !pControl) return size;
    CRect rc = pControl->GetRect();
    const int width = pControl->GetWidth() > 0 ? pControl->GetWidth() : rc.Width();
    // The box sits at the right end of the control: a control from 10 to 210 with a width of 120
    // gives left = 90. What lies further left stays as the kit painted it.
    rc.left = rc.right - width;
    CRect button = pControl->GetDropDownButtonRect();
    CXTPCommandBar* bar = pControl->GetParent();
    if (!pControl->GetEnabled()) {
        CRect face(rc.left + 1, rc.top, rc.right, rc.bottom);
        FillAndFrame(pDC, face, m_crBack, pControl->GetSelected() ? m_crText : kNone);
        button.DeflateRect(1, 1);
    } else {
        CRect inside(rc.left + 1, rc.top + 1, button.left + 1, rc.bottom - 1);
        pDC->FillSolidRect(&inside, m_crBack);
        if (pControl->GetSelected()) {
            // This fill covers the button as well, so the button's own rectangle has to be drawn
            // after it.
            FillAndFrame(pDC, rc, m_crBack, m_crText);
            DrawRectangle(pDC, button, TRUE, pControl->GetDroppedState(), TRUE, FALSE, FALSE,
                          bar ? bar->GetType() : xtpBarTypeNormal, bar ? bar->GetPosition() : xtpBarTop);
            button.DeflateRect(1, 1);
        } else {
            button.DeflateRect(1, 1);
            if (bar && bar->GetType() == xtpBarTypePopup) {
                const COLORREF edge = GetXtremeColor(53);
                pDC->Draw3dRect(&rc, edge, edge);
            }
            // The kit's face of the button goes: the arrow is drawn in the
            // text colour on the bar's background.
            pDC->FillSolidRect(&button, m_crBack);
        }
    }
    if (IsPaintToDC()) {
        // The fills above cover any text painted earlier, so it is drawn again here. Each branch
        // has already shrunk the button by one pixel: a button that began at 100 now begins at
        // 101, and the text ends at 99.
        CRect text(rc.left + 2, rc.top + 1, button.left - 2, rc.bottom - 1);
        pControl->DrawEditText(pDC, text);
    }
    CXTPDrawHelpers::DrawArrow(pDC, CPoint(button.CenterPoint().x, button.CenterPoint().y + 1), 4,
                               CXTPDrawHelpers::arrowDown, m_crText);
    return size;
}

// The states are tested by priority: disabled, popped up, selected or pressed, then checked. With
// none set nothing is painted and the background stays visible. The bar's type and position play
// no part.
void CSymbolBarTheme::DrawRectangle(CDC* pDC, CRect rc, BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bChecked,
                                    BOOL bPopuped, XTPBarType, XTPBarPosition) {
    if (!bEnabled) {
        if (bSelected || bChecked) FillAndFrame(pDC, rc, m_crBack, m_crText);
        return;
    }
    if (bPopuped) {
        FillAndFrame(pDC, rc, m_crText, m_crText);
        return;
    }
    if (bSelected || bPressed)
        FillAndFrame(pDC, rc, m_crBack, m_crText);
    else if (bChecked)
        FillAndFrame(pDC, rc, m_crBack, kNone);
}

void CSymbolBarTheme::FillCommandBarEntry(CDC* pDC, CXTPCommandBar* pBar) {
    if (!pBar || !pBar->GetSafeHwnd()) return;
    CRect rc;
    pBar->GetClientRect(&rc);
    switch (pBar->GetPosition()) {
    case xtpBarFloating: {
        // A double rectangle with its four inner corners set.
        const COLORREF pen = GetXtremeColor(61);
        // A floating bar takes fixed theme colours, so SetBackColor does not change it.
        const COLORREF brush = GetXtremeColor(30);
        pDC->FillSolidRect(&rc, brush);
        pDC->Draw3dRect(&rc, pen, pen);
        CRect inner = rc;
        inner.DeflateRect(1, 1);
        pDC->Draw3dRect(&inner, pen, pen);
        pDC->SetPixel(2, 2, pen);
        pDC->SetPixel(rc.right - 2, 2, pen);
        pDC->SetPixel(2, rc.bottom - 2, pen);
        pDC->SetPixel(rc.right - 2, rc.bottom - 2, pen);
        break;
    }
    case xtpBarPopup:
        pDC->FillSolidRect(&rc, m_crBack);
        // The gripper and the intersect strip come after the fill, which would otherwise cover
        // them.
        if (pBar->GetType() == xtpBarTypePopup) DrawPopupBarGripper(pDC, 1, 2, 20, rc.bottom - 4, FALSE);
        if (auto* popup = dynamic_cast<CXTPPopupBar*>(pBar)) FillIntersectRect(pDC, popup, GetXtremeColor(30));
        break;
    default:
        pDC->FillSolidRect(&rc, m_crBack);
        break;
    }
}
