// The vertical tab look and the docking-pane theme.
#include "common/controls/qvthemes.h"

#include "kit/xtpcommandbarsbar.h"
#include "kit/xtpcommandbarscontrols.h"
#include "kit/xtpimagemanager.h"
#include "kit/xtptheme.h"
#include "win32/gdi.h"

#include <algorithm>

#include <cstdio>
#include <memory>

namespace {

struct TabLookHolder {
    CQVVerticalTabPaintManager* look = nullptr;
    ~TabLookHolder() {
        if (look) look->InternalRelease();
    }
};

// One '>' of seven points from its top-left corner, and its last pixel.
void DrawArrowMark(CDC* pDC, int x, int y, COLORREF clr) {
    const POINT points[7] = {{x, y}, {x + 1, y + 1}, {x + 2, y + 2}, {x + 3, y + 3},
                             {x + 2, y + 4}, {x + 1, y + 5}, {x, y + 6}};
    pDC->Polyline(points, 7);
    pDC->SetPixel(x, y + 6, clr);
}

} // namespace

// ---- the main frames' theme

CString CQVMainFrameTheme::ContextColorName(int nColor) {
    static const char* const kNames[] = {"BLUE", "YELLOW", "GREEN", "RED", "PURPLE", "CYAN", "ORANGE"};
    return nColor >= 1 && nColor <= 7 ? CString(kNames[nColor - 1]) : CString();
}

CSize CQVMainFrameTheme::DrawControlToolBarParent(CDC* pDC, CXTPControl* pControl, BOOL bDraw) {
    CXTPCommandBar* bar = pControl ? pControl->GetParent() : nullptr;
    if (!bar || pControl->GetType() != xtpControlButton || bar->GetType() == xtpBarTypeMenuBar)
        return CXTPRibbonTheme::DrawControlToolBarParent(pDC, pControl, bDraw);
    const CSize icon = bar->GetIconSize();
    const CRect rc = pControl->GetRect();
    const XTPButtonStyle style = pControl->GetStyle();
    // A button of the automatic style that has no icon shows its caption.
    CXTPImageManagerIcon* image = pControl->GetImage(icon.cx);
    if (style != xtpButtonCaption && style != xtpButtonIconAndCaption && (image || style == xtpButtonIcon)) {
        if (bDraw) {
            DrawRectangle(pDC, rc, pControl->GetSelected(), pControl->GetPressed(), pControl->GetEnabled(),
                          pControl->GetChecked(), FALSE, bar->GetType(), bar->GetPosition());
            if (image)
                DrawImage(pDC, CPoint(rc.left + (rc.Width() - icon.cx) / 2, rc.top + 1), icon, image,
                          pControl->GetSelected(), pControl->GetPressed(), pControl->GetEnabled(),
                          pControl->GetChecked());
        }
        return CSize(icon.cx + 2, icon.cy + 2);
    }
    CFont* old = pDC->SelectObject(GetRegularFont());
    const CString caption = StripMnemonics(pControl->GetCaption().GetString());
    CSize text = pDC->GetTextExtent(caption);
    if (caption.IsEmpty()) text.cy = GetTextHeight();
    if (bDraw) {
        DrawRectangle(pDC, rc, pControl->GetSelected(), pControl->GetPressed(), pControl->GetEnabled(),
                      pControl->GetChecked(), FALSE, bar->GetType(), bar->GetPosition());
        pDC->SetBkMode(TRANSPARENT);
        pDC->SetTextColor(GetControlTextColor(pControl));
        DrawControlText(pDC, pControl, rc, FALSE, TRUE, FALSE);
    }
    pDC->SelectObject(old);
    const CSize button = bar->GetButtonSize();
    return CSize(std::max<int>(button.cx, text.cx + 4), std::max<int>(button.cy, text.cy + 6));
}

// ---- the vertical tab look and the docking-pane theme

CQVVerticalTabPaintManager* CQVVerticalTabPaintManager::Instance() {
    static TabLookHolder holder;
    if (!holder.look) {
        holder.look = new CQVVerticalTabPaintManager;
        holder.look->SetFontIndirect(nullptr, TRUE);
    }
    return holder.look;
}

LOGFONT CQVVerticalTabPaintManager::MakeVerticalFont(const LOGFONT& base, BOOL bold) {
    LOGFONT vert = base;
    std::snprintf(vert.lfFaceName, sizeof vert.lfFaceName, "@%s", base.lfFaceName);
    vert.lfOrientation = 900;
    vert.lfEscapement = 2700;
    vert.lfHeight = -12;
    if (bold) vert.lfWeight = FW_BOLD;
    return vert;
}

void CQVVerticalTabPaintManager::RefreshMetrics() {
    LOGFONT lf{};
    XTPPaintManager()->GetRegularFont()->GetLogFont(&lf);
    const LOGFONT vert = MakeVerticalFont(lf, FALSE);
    SetVerticalFont(&vert);
    const LOGFONT bold = MakeVerticalFont(lf, TRUE);
    m_fntVerticalBold.DeleteObject();
    m_fntVerticalBold.CreateFontIndirect(&bold);
    CXTPTabPaintManager::RefreshMetrics();
    if (GetAppearanceSet()) GetAppearanceSet()->RefreshMetrics();
}

CQVDockingPaneTheme::CQVDockingPaneTheme() {
    CQVVerticalTabPaintManager* tabs = CQVVerticalTabPaintManager::Instance();
    tabs->InternalAddRef();
    SetTabPaintManager(tabs);
    RefreshMetrics();
}

void CQVDockingPaneTheme::RefreshMetrics() {
    CXTPDockingPaneOffice2003Theme::RefreshMetrics();
    if (CXTPTabPaintManager* tabs = GetTabPaintManager()) {
        tabs->SetAppearance(xtpTabAppearanceFlat);
        tabs->SetColor(xtpTabColorOffice2007);
        tabs->SetLayout(xtpTabLayoutSizeToFit);
    }
    LOGFONT lf{};
    XTPPaintManager()->GetRegularFont()->GetLogFont(&lf);
    const LOGFONT vert = CQVVerticalTabPaintManager::MakeVerticalFont(lf, FALSE);
    SetVerticalFont(&vert);
    SetCaptionHeight(kCaptionHeight);
}

CRect CQVDockingPaneTheme::HomeButtonFace(const CRect& rcButton) const {
    const CSize size = GetCaptionButtonSize();
    const CPoint c = rcButton.CenterPoint();
    return CRect(c.x - size.cx / 2, c.y - size.cy / 2, c.x - size.cx / 2 + size.cx, c.y - size.cy / 2 + size.cy);
}

void CQVDockingPaneTheme::DrawCaptionButton(CDC* pDC, CXTPDockingPaneCaptionButton* pButton, COLORREF clrButton) {
    if (!pButton || pButton->GetID() != kCmdServicePage) {
        CXTPDockingPaneOffice2003Theme::DrawCaptionButton(pDC, pButton, clrButton);
        return;
    }
    const CRect rc = pButton->GetRect();
    if (pButton->IsPressed() || pButton->IsHot()) {
        COLORREF face = GetXtremeColor(pButton->IsPressed() ? XPCOLOR_CAPTION_BUTTON_PRESSED2 : XPCOLOR_CAPTION_BUTTON_HOT2);
        if (face == CLR_NONE)
            face = GetXtremeColor(pButton->IsPressed() ? XPCOLOR_CAPTION_BUTTON_PRESSED : XPCOLOR_CAPTION_BUTTON_HOT);
        const CRect square = HomeButtonFace(rc);
        CBrush brush(face);
        CPen frame(PS_SOLID, 1, GetXtremeColor(XPCOLOR_MENUBAR_BORDER));
        CBrush* oldBrush = pDC->SelectObject(&brush);
        CPen* oldPen = pDC->SelectObject(&frame);
        pDC->RoundRect(square.left, square.top, square.right, square.bottom, 6, 6);
        pDC->SelectObject(oldPen);
        pDC->SelectObject(oldBrush);
        clrButton = GetXtremeColor(XPCOLOR_TOOLBAR_TEXT);
    }
    // Two arrow marks pointing out of the pane: the service's own pages.
    const CPoint c = rc.CenterPoint();
    CPen pen(PS_SOLID, 1, clrButton);
    CPen* old = pDC->SelectObject(&pen);
    DrawArrowMark(pDC, c.x - 5, c.y - 4, clrButton);
    DrawArrowMark(pDC, c.x - 1, c.y - 4, clrButton);
    pDC->SelectObject(old);
}
