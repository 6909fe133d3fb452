// CGroupBarTheme: the trade group bar's painting on the kit's ribbon theme.
#include "app/mainframe/groupbartheme.h"

#include "dizi/datbutton.h"
#include "kit/xtpcommandbars.h"
#include "kit/xtpcommandbarsbar.h"
#include "kit/xtpimagemanager.h"
#include "qvtrade/tradecolor.h"

#include <algorithm>

// The gradient colours are fetched once, here; FillCommandBarEntry reads the members, so a later
// change of the panel colours does not reach the bar by itself.
CGroupBarTheme::CGroupBarTheme()
    : m_gradientBottom(GetColor(VTC_PANEL_BK_BOTTOM)), m_gradientTop(GetColor(VTC_PANEL_BK)) {
    // Flat buttons without shadows or the Office font of the ribbon look.
    m_bShowShadow = FALSE;
    m_bThemedStatusBar = FALSE;
    m_bUseOfficeFont = FALSE;
}

CGroupBarTheme::~CGroupBarTheme() = default;

// Paints bars of normal type only; for other types it returns without drawing. The stripes go on
// after the gradient, which would otherwise cover them.
void CGroupBarTheme::FillCommandBarEntry(CDC* pDC, CXTPCommandBar* pBar) {
    if (!pDC || !pBar || pBar->GetType() != xtpBarTypeNormal) return;
    CRect rc;
    pBar->GetClientRect(&rc);
    CXTPDrawHelpers::GradientFill(pDC, &rc, m_gradientTop, m_gradientBottom, FALSE);
    const int height = std::max(1, rc.Height());
    // One-pixel stripes, every third row. On a bar 30 high with top 0 they fall on rows 1, 4 and
    // so on to 28, and the weight passed to the blend drops from about 0.97 to 0.07.
    for (int y = rc.top + 1; y < rc.bottom; y += 3) {
        const double f = static_cast<double>(y - rc.top) / height;
        pDC->FillSolidRect(rc.left, y, rc.Width(), 1, CXTPDrawHelpers::BlendColors(m_lineTop, m_lineBottom, 1.0 - f));
    }
}

// The four values are margin widths per side, not coordinates: a normal bar gets 5 above and below
// and none at the sides.
CRect CGroupBarTheme::GetCommandBarBorders(CXTPCommandBar* pBar) {
    if (!pBar) return CRect(0, 0, 0, 0);
    switch (pBar->GetType()) {
    case xtpBarTypePopup: return CRect(1, 1, 1, 1);
    case xtpBarTypeNormal: return CRect(0, 5, 0, 5);
    default: return CRect(0, 0, 0, 0);
    }
}

CSize CGroupBarTheme::DrawCommandBarGripper(CDC*, CXTPCommandBar*, BOOL) { return CSize(0, 0); }

void CGroupBarTheme::DrawRectangle(CDC* pDC, CRect rc, BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bChecked,
                                   BOOL, XTPBarType, XTPBarPosition) {
    DrawDatButton(pDC, rc, bSelected, bPressed, bEnabled, bChecked);
}

// The first match wins, so the order matters: disabled beats every other state, and selected with
// checked must give 47 before the plain selected test gives 45. nPressed is an int because 2
// differs from 1: alone, 1 gives 45 and 2 gives 47.
int CGroupBarTheme::TextColorIndex(BOOL bEnabled, BOOL bSelected, int nPressed, BOOL bChecked, BOOL bPopuped,
                                   XTPBarPosition barPosition) {
    if (!bEnabled) return 40;
    if (bPopuped) return 46;
    if (bChecked && !bSelected && !nPressed) return 45;
    if (nPressed == 2) return 47;
    if (bSelected && (nPressed || bChecked)) return 47;
    if (bSelected || nPressed) return 45;
    return barPosition == xtpBarPopup ? 44 : 46;
}

// Leaves the text colour and transparent mode set in the DC on purpose: the caption drawn next by
// DrawControlToolBarParent relies on both.
void CGroupBarTheme::DrawButtonState(CDC* pDC, CRect rc, BOOL bEnabled, BOOL bSelected, int nPressed, BOOL bChecked,
                                     BOOL bPopuped, XTPBarPosition barPosition) {
    DrawRectangle(pDC, rc, bSelected, nPressed, bEnabled, bChecked, bPopuped, xtpBarTypeRibbon, barPosition);
    pDC->SetTextColor(GetXtremeColor(static_cast<UINT>(
        TextColorIndex(bEnabled, bSelected, nPressed, bChecked, bPopuped, barPosition))));
    pDC->SetBkMode(TRANSPARENT);
}

void CGroupBarTheme::DrawControlEntry(CDC* pDC, CXTPControl* pControl) {
    if (!pDC || !pControl) return;
    CRect rc = pControl->GetRect();
    CXTPCommandBar* bar = pControl->GetParent();
    const XTPButtonStyle style = pControl->GetStyle();
    if (bar && (style == xtpButtonCaption || style == xtpButtonIconAndCaption)) {
        // Shrunk, centred, to the bar's icon size.
        const CSize icon = bar->GetIconSize();
        // The face shrinks only if the icon size is smaller in both directions; otherwise it fills
        // the whole control.
        if (icon.cx > 0 && icon.cy > 0 && icon.cx < rc.Width() && icon.cy < rc.Height()) {
            const CPoint c = rc.CenterPoint();
            // Right and bottom are counted from left and top, so odd sizes survive: width 15
            // around x 50 runs from 43 to 58, where adding half again would give 14.
            rc = CRect(c.x - icon.cx / 2, c.y - icon.cy / 2, c.x - icon.cx / 2 + icon.cx, c.y - icon.cy / 2 + icon.cy);
        }
    }
    DrawButtonState(pDC, rc, pControl->GetEnabled(), pControl->GetSelected(), pControl->GetPressed(),
                    pControl->GetChecked(), pControl->GetPopuped(), bar ? bar->GetPosition() : xtpBarTop);
}

// Serves both passes: with bDraw false it only measures. Controls other than plain buttons, and a
// null control, go to the base class.
CSize CGroupBarTheme::DrawControlToolBarParent(CDC* pDC, CXTPControl* pControl, BOOL bDraw) {
    if (!pControl || pControl->GetType() != xtpControlButton)
        return CXTPRibbonTheme::DrawControlToolBarParent(pDC, pControl, bDraw);
    CXTPCommandBar* bar = pControl->GetParent();
    const CSize icon = bar ? bar->GetIconSize() : CSize(16, 16);
    const XTPButtonStyle style = pControl->GetStyle();
    if (style == xtpButtonCaption || style == xtpButtonIconAndCaption) {
        const CString caption = StripMnemonics(pControl->GetCaption());
        // The font must be selected before the text is measured, and each return below puts the
        // old one back.
        CFont* old = pDC->SelectObject(&m_fntRegular);
        const CSize extent = pDC->GetTextExtent(caption);
        const CSize size(extent.cx + 7, std::max(icon.cy + 2, 6 + (pControl->GetSelected() ? 1 : 0)));
        if (!bDraw) {
            pDC->SelectObject(old);
            // The bar's fixed button size; a bar without one measures its
            // captions.
            const CSize fixed = bar ? bar->GetButtonSize() : CSize();
            // Width and height fall back separately: a fixed size of 60 by 0 with a 40 wide
            // measured size of height 18 gives 60 by 18.
            return CSize(fixed.cx > 0 ? fixed.cx : size.cx, fixed.cy > 0 ? fixed.cy : size.cy);
        }
        // The face comes first, since it would cover the caption and also sets its colour.
        DrawControlEntry(pDC, pControl);
        CRect text = pControl->GetRect();
        // Only the caption moves when pressed; the face stays in place.
        if (pControl->GetPressed()) text.OffsetRect(1, 1);
        pDC->DrawText(caption, &text, DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_END_ELLIPSIS);
        pDC->SelectObject(old);
        return size;
    }
    if (bDraw) {
        if (CXTPImageManagerIcon* image = pControl->GetImage(icon.cx)) {
            const CRect rc = pControl->GetRect();
            // Centred across but one pixel below the top, matching the returned height of icon
            // plus 2. In a width of 21, a 16 wide icon starts 2 from the left.
            const CPoint at(rc.left + (rc.Width() - icon.cx) / 2, rc.top + 1);
            DrawImage(pDC, at, icon, image, pControl->GetSelected(), pControl->GetPressed(), pControl->GetEnabled(),
                      pControl->GetChecked(), pControl->GetPopuped(), TRUE);
        }
    }
    return CSize(icon.cx + 5, icon.cy + 2);
}
