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

// Paints ribbon context tabs, tool bar buttons and the docking panes' vertical tabs and captions
// on top of the kit's themes. For a context tab, DrawTabItem lets DrawContextTab choose and draw
// the picture and the separator lines, then writes the caption over them. The vertical tab look is
// a single shared object: Instance creates it on first use, this holder releases it at program
// exit, and each docking-pane theme adds a reference of its own. Both RefreshMetrics methods
// derive their fonts from the kit's current regular font.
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
    // Polyline leaves out the last point, so SetPixel adds it. The lines use the pen the caller
    // has selected, which must have the same colour as clr.
    pDC->Polyline(points, 7);
    pDC->SetPixel(x, y + 6, clr);
}

// The kit's named pictures of the context tabs, drawn by the kit's own
// means: each part of "CONTEXTTABBLUE" a rounded frame filled with a
// top-to-bottom blend, stretched over its rectangle (the 5-pixel margins
// hold the rounded frame); "CONTEXTTABSEPARATOR" a line in the frame colour.
struct ContextTabPart {
    // The number that ContextTabImagePart returns; a part without an entry in the table is not
    // drawn.
    int part;
    COLORREF top, bottom, frame;
};
const ContextTabPart kContextTabBlue[] = {
    {3, RGB(0xF5, 0xF9, 0xFF), RGB(0xD5, 0xE4, 0xF7), RGB(0x9E, 0xBA, 0xE1)},
    {4, RGB(0xDC, 0xEA, 0xFB), RGB(0xA9, 0xC8, 0xF0), RGB(0x6F, 0x99, 0xD3)},
};
constexpr COLORREF kContextTabSeparator = RGB(0x9E, 0xBA, 0xE1);

// Gives step i of n between two colours, each channel by itself. From 0 to 100 with n = 5, step 2
// gives 100 * 2 / 4 = 50; step 0 is exactly a and step n - 1 exactly b. The test for n <= 1 avoids
// a division by zero.
COLORREF Blend(COLORREF a, COLORREF b, int i, int n) {
    const auto mix = [&](int x, int y) { return n <= 1 ? x : x + (y - x) * i / (n - 1); };
    return RGB(mix(GetRValue(a), GetRValue(b)), mix(GetGValue(a), GetGValue(b)), mix(GetBValue(a), GetBValue(b)));
}

BOOL DrawContextTabImage(CDC* pDC, const CString& name, int part, const CRect& rc, int margin) {
    // FALSE tells the caller that nothing was painted. Only the blue picture exists here, which is
    // enough because ContextTabImageName asks for colour 1.
    if (name != "CONTEXTTABBLUE" || rc.IsRectEmpty()) return FALSE;
    const ContextTabPart* look = nullptr;
    for (const ContextTabPart& p : kContextTabBlue)
        if (p.part == part) look = &p;
    if (!look) return FALSE;
    // The blend fills the inside; the frame's corners are rounded within the margins.
    const int h = rc.Height();
    // The first and last rows are left to the frame. At a height of 20 the rows 1 to 18 are
    // filled, each with its step out of 20.
    for (int y = 1; y < h - 1; ++y) pDC->FillSolidRect(rc.left + 1, rc.top + y, rc.Width() - 2, 1, Blend(look->top, look->bottom, y, h));
    CPen pen(PS_SOLID, 1, look->frame);
    CPen* oldPen = pDC->SelectObject(&pen);
    // The empty brush keeps RoundRect from filling over the blend just drawn.
    CGdiObject* oldBrush = pDC->SelectStockObject(NULL_BRUSH);
    // The rounding is held to half the shorter side: a margin of 5 on a tab 8 high gives 4.
    const int round = std::min<int>(margin, std::min<int>(rc.Width(), h) / 2);
    pDC->RoundRect(rc.left, rc.top, rc.right, rc.bottom, round, round);
    // The pen must leave the device context before its destructor deletes it at the end of the
    // function.
    pDC->SelectObject(oldPen);
    if (oldBrush) pDC->SelectObject(oldBrush);
    return TRUE;
}

} // namespace

// ---- the main frames' theme

CString CQVMainFrameTheme::ContextTabImageName() {
    CString name;
    // The image is always taken in colour 1, whatever the tab's colour.
    name.Format("CONTEXTTAB%s", ContextColorName(1).GetString());
    return name;
}

int CQVMainFrameTheme::ContextTabImagePart(BOOL hasColor, BOOL selected, BOOL pressed) {
    // Part 4 is for a tab with a context colour, or one that is both selected and pressed; a tab
    // that is merely selected gets part 3.
    return hasColor || (selected && pressed) ? 4 : 3;
}

// Returns bits: 1 for a line at the left edge, 2 for one at the right. A flagged tab gives 3 when
// it is the last one or the next visible tab is flagged too, and 1 when the next visible tab is
// plain, whatever hidden tabs stand between. A tab without either flag gives 0.
int CQVMainFrameTheme::ContextTabSeparatorEdges(CXTPTabManager* pManager, CXTPRibbonTab* pTab) {
    if (!pTab || !(pTab->m_bContextGroupStart || pTab->m_bContextGroupEnd)) return 0;
    // The right edge too, unless a next visible tab exists and has neither
    // flag (a tab of no ribbon has none).
    bool nextWithoutFlag = false;
    if (pManager)
        for (int i = pTab->GetIndex() + 1; i < pManager->GetItemCount(); ++i) {
            CXTPTabManagerItem* item = pManager->GetItem(i);
            if (!item || !item->IsVisible()) continue;
            auto* next = dynamic_cast<CXTPRibbonTab*>(item);
            nextWithoutFlag = !next || !(next->m_bContextGroupStart || next->m_bContextGroupEnd);
            // The first visible neighbour decides; tabs further on don't matter.
            break;
        }
    return nextWithoutFlag ? 1 : 1 | 2;
}

BOOL CQVMainFrameTheme::DrawContextTab(CDC* pDC, CXTPTabManager* pManager, CXTPRibbonTab* pTab) {
    if (!pDC || !pTab) return FALSE;
    const CRect rc = pTab->GetRect();
    if (rc.IsRectEmpty()) return FALSE;
    const BOOL hasColor = pTab->GetContextColor() != 0;
    const BOOL selected = pTab->IsSelected();
    BOOL drawn = FALSE;
    // A tab that is neither selected nor coloured can still be here for its group flags; it gets
    // just the separator lines.
    if (selected || hasColor)
        drawn = DrawContextTabImage(pDC, ContextTabImageName(),
                                    ContextTabImagePart(hasColor, selected, pTab->IsPressed()), rc, 5);
    const int edges = ContextTabSeparatorEdges(pManager, pTab);
    if (edges & 1) pDC->FillSolidRect(rc.left, rc.top, 1, rc.Height(), kContextTabSeparator);
    if (edges & 2) pDC->FillSolidRect(rc.right - 1, rc.top, 1, rc.Height(), kContextTabSeparator);
    // TRUE means that something was painted, be it the picture or a line.
    return drawn || edges != 0;
}

void CQVContextTabPaintManager::DrawTabItem(CDC* pDC, CXTPTabManager* pManager, CXTPTabManagerItem* pItem) {
    auto* tab = dynamic_cast<CXTPRibbonTab*>(pItem);
    // The kit draws items that are no ribbon tabs, tabs that stand vertically, and tabs that are
    // unselected, without colour and without group flags.
    if (!tab || !pManager || !pManager->IsHorizontalPosition() || (!tab->IsSelected() && tab->GetContextColor() == 0 &&
                                                                    !tab->m_bContextGroupStart && !tab->m_bContextGroupEnd)) {
        CXTPTabPaintManager::DrawTabItem(pDC, pManager, pItem);
        return;
    }
    CQVMainFrameTheme::DrawContextTab(pDC, pManager, tab);
    CRect rcText = tab->GetRect();
    rcText.DeflateRect(m_pAppearanceSet->m_rcButtonMargin.left, m_pAppearanceSet->m_rcButtonMargin.top,
                       m_pAppearanceSet->m_rcButtonMargin.right, m_pAppearanceSet->m_rcButtonMargin.bottom);
    CXTPTabPaintManagerColorSet* colors = m_pColorSet.get();
    pDC->SetBkMode(TRANSPARENT);
    // Disabled is tested first, so a disabled tab has the disabled colour even while selected.
    pDC->SetTextColor(!tab->IsEnabled() ? colors->m_clrTextDisabled.GetValue()
                      : tab->IsSelected() ? colors->m_clrTextSelected.GetValue()
                                          : colors->m_clrTextNormal.GetValue());
    CFont* old = pDC->SelectObject((m_bBoldSelected && tab->IsSelected()) ? &m_fntBold : &m_fntNormal);
    pDC->DrawText(tab->GetCaption(), &rcText, DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    pDC->SelectObject(old);
}

CString CQVMainFrameTheme::ContextColorName(int nColor) {
    static const char* const kNames[] = {"BLUE", "YELLOW", "GREEN", "RED", "PURPLE", "CYAN", "ORANGE"};
    // Colours count from 1: 3 gives "GREEN". Zero, negative numbers and those above 7 give an
    // empty string instead of reading outside the table.
    return nColor >= 1 && nColor <= 7 ? CString(kNames[nColor - 1]) : CString();
}

// Measures and draws in one method: the size is returned either way, and bDraw decides whether
// anything is painted. Controls other than plain buttons, and whatever stands on a menu bar, go to
// the base theme.
CSize CQVMainFrameTheme::DrawControlToolBarParent(CDC* pDC, CXTPControl* pControl, BOOL bDraw) {
    CXTPCommandBar* bar = pControl ? pControl->GetParent() : nullptr;
    if (!bar || pControl->GetType() != xtpControlButton || bar->GetType() == xtpBarTypeMenuBar)
        return CXTPRibbonTheme::DrawControlToolBarParent(pDC, pControl, bDraw);
    const CSize icon = bar->GetIconSize();
    const CRect rc = pControl->GetRect();
    const XTPButtonStyle style = pControl->GetStyle();
    // A button of the automatic style that has no icon shows its caption.
    CXTPImageManagerIcon* image = pControl->GetImage(icon.cx);
    // An icon-only button takes this branch even without a picture and then shows just its face.
    // The automatic style comes here only when a picture is found.
    if (style != xtpButtonCaption && style != xtpButtonIconAndCaption && (image || style == xtpButtonIcon)) {
        if (bDraw) {
            DrawRectangle(pDC, rc, pControl->GetSelected(), pControl->GetPressed(), pControl->GetEnabled(),
                          pControl->GetChecked(), FALSE, bar->GetType(), bar->GetPosition());
            if (image)
                DrawImage(pDC, CPoint(rc.left + (rc.Width() - icon.cx) / 2, rc.top + 1), icon, image,
                          pControl->GetSelected(), pControl->GetPressed(), pControl->GetEnabled(),
                          pControl->GetChecked());
        }
        // One pixel is added on each side, so a 16 by 16 icon asks for 18 by 18.
        return CSize(icon.cx + 2, icon.cy + 2);
    }
    // The font must be selected before the caption is measured, also when nothing is drawn.
    CFont* old = pDC->SelectObject(GetRegularFont());
    const CString caption = StripMnemonics(pControl->GetCaption().GetString());
    CSize text = pDC->GetTextExtent(caption);
    // An empty caption has no height of its own, so the font's text height is used.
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
    // The bar's button size is the least. A text of 30 by 13 on a bar with buttons of 23 by 22
    // gives 34 by 22: the width comes from the text plus 4, the height from the bar.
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
    // A leading "@" picks the face's variant for vertical writing. The name is read from base, not
    // from vert, so the source and the target don't overlap, and snprintf keeps the result within
    // the field.
    std::snprintf(vert.lfFaceName, sizeof vert.lfFaceName, "@%s", base.lfFaceName);
    vert.lfOrientation = 900;
    // Both angles are in tenths of a degree, so the line of text runs at 270 degrees, downwards.
    vert.lfEscapement = 2700;
    // A negative height sets the character height, here 12 units, whatever the size of the base
    // font.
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
    // This method can run again whenever the metrics change, so the old bold font is dropped
    // before the object takes a new one.
    m_fntVerticalBold.DeleteObject();
    m_fntVerticalBold.CreateFontIndirect(&bold);
    CXTPTabPaintManager::RefreshMetrics();
    if (GetAppearanceSet()) GetAppearanceSet()->RefreshMetrics();
}

CQVDockingPaneTheme::CQVDockingPaneTheme() {
    CQVVerticalTabPaintManager* tabs = CQVVerticalTabPaintManager::Instance();
    // This reference is the theme's own, apart from the one that the holder in Instance releases.
    tabs->InternalAddRef();
    SetTabPaintManager(tabs);
    // Runs after the tab look is set, because RefreshMetrics reaches the tabs through
    // GetTabPaintManager.
    RefreshMetrics();
}

void CQVDockingPaneTheme::RefreshMetrics() {
    CXTPDockingPaneOffice2003Theme::RefreshMetrics();
    if (CXTPTabPaintManager* tabs = GetTabPaintManager()) {
        // Set after the base's refresh, so that these choices are the ones that stand.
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
    // The far edges are computed from the near ones, so that an odd size loses no pixel to the
    // halving: a width of 15 runs from 7 left of the centre to 8 right of it.
    return CRect(c.x - size.cx / 2, c.y - size.cy / 2, c.x - size.cx / 2 + size.cx, c.y - size.cy / 2 + size.cy);
}

void CQVDockingPaneTheme::DrawCaptionButton(CDC* pDC, CXTPDockingPaneCaptionButton* pButton, COLORREF clrButton) {
    // Only the service page button is drawn here; other buttons, and a null one, go to the base.
    if (!pButton || pButton->GetID() != kCmdServicePage) {
        CXTPDockingPaneOffice2003Theme::DrawCaptionButton(pDC, pButton, clrButton);
        return;
    }
    const CRect rc = pButton->GetRect();
    if (pButton->IsPressed() || pButton->IsHot()) {
        COLORREF face = GetXtremeColor(pButton->IsPressed() ? XPCOLOR_CAPTION_BUTTON_PRESSED2 : XPCOLOR_CAPTION_BUTTON_HOT2);
        // CLR_NONE means that the first choice has no colour set, so the plain caption button
        // colour is used.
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
        // On a lit face the arrows change to the tool bar's text colour; otherwise they keep the
        // colour passed in.
        clrButton = GetXtremeColor(XPCOLOR_TOOLBAR_TEXT);
    }
    // Two arrow marks pointing out of the pane: the service's own pages.
    const CPoint c = rc.CenterPoint();
    CPen pen(PS_SOLID, 1, clrButton);
    CPen* old = pDC->SelectObject(&pen);
    // Each mark is 4 pixels wide and 7 high, so starting them 4 apart puts them side by side, from
    // 5 left of the centre to 2 right of it.
    DrawArrowMark(pDC, c.x - 5, c.y - 4, clrButton);
    DrawArrowMark(pDC, c.x - 1, c.y - 4, clrButton);
    pDC->SelectObject(old);
}
