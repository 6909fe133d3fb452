// The program's command bars: the tool bars' right-click menu and overflow.
#include "app/mainframe/qvbarsmgr.h"

#include "app/mainframe/mainframe.h"
#include "common/base/appwnd.h"
#include "common/frame/framemgrservices.h"
#include "common/stock/featurecheck.h"
#include "kit/xtpcommandbarsbar.h"
#include "kit/xtpimagemanager.h"
#include "win32/wnddc.h"
#include "win32/menu.h"

// Supplies the tool bars' context menu, passes the text layout on to the overflow bar, draws
// gallery items and paints framed pop-ups. ContextMenu asks OffersToolBarMenu first, then has
// LoadToolBarMenu trim the resource menu to what the user may use. The theme class changes
// painting just for pop-ups whose opener carries kFramedPopupTag and leaves other bars to the
// ribbon theme.
IMPLEMENT_DYNCREATE(CQVBarsMgr, CXTPCommandBars)

namespace {

constexpr int kFillReportFeature = 14;
constexpr UINT kCmdFillReportBar = 6262;
constexpr UINT kCmdFillReportSettings = 6263;
constexpr int kNoMenuScreenKind = 3;

} // namespace

// On success the caller owns a loaded menu whose first submenu is the pop-up to track. Only a
// simpleMode of exactly 1 picks the short menu.
BOOL CQVBarsMgr::LoadToolBarMenu(CMenu& menu, int simpleMode, BOOL fillReports) {
    if (!menu.LoadMenu(simpleMode == 1 ? kMenuToolBarsSimple : kMenuToolBars)) return FALSE;
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup) return FALSE;
    // Both fill report commands are removed by command id, so their position in the resource does
    // not matter.
    if (!fillReports) {
        popup->DeleteMenu(kCmdFillReportBar, MF_BYCOMMAND);
        popup->DeleteMenu(kCmdFillReportSettings, MF_BYCOMMAND);
    }
    return TRUE;
}

BOOL CQVBarsMgr::OffersToolBarMenu(CWnd* site) {
    // No menu while the current screen's status-bar tab is of kind 3.
    auto* main = dynamic_cast<CMainFrame*>(site);
    // A site that is not a main frame, or one without a status bar, still offers the menu.
    return !(main && main->GetStatusBar() && main->TabKind(main->GetActiveScreen()) == kNoMenuScreenKind);
}

void CQVBarsMgr::ContextMenu(CXTPToolBar*, CPoint point) {
    if (!OffersToolBarMenu(GetSite())) return;
    IFrameMgrServices* mgr = GetFrameMgrServices();
    CMenu menu;
    // Without frame manager services the full menu is used, as for mode 0.
    if (!LoadToolBarMenu(menu, mgr ? mgr->IsSimpleMode() : 0, IsFeatureAllowed(kFillReportFeature))) return;
    CWnd* frame = GetSite();
    TrackPopupMenu(menu.GetSubMenu(0), 0, point.x, point.y, frame, nullptr, frame, this);
    // The tracked submenu belongs to this menu, so it is destroyed only after tracking returns.
    menu.DestroyMenu();
}

void CQVBarsMgr::GetHiddenControls(CXTPToolBar* pToolBar, CXTPCommandBar* pExpandBar) {
    if (!pToolBar || !pExpandBar) return;
    // The text setting is copied before the base class fills the expand bar, so hidden buttons
    // look as they did on the tool bar.
    if (pToolBar->IsTextBelowIcons()) pExpandBar->ShowTextBelowIcons(TRUE);
    CXTPCommandBars::GetHiddenControls(pToolBar, pExpandBar);
}

// ---- gallery items

CQVGalleryItem::CQVGalleryItem(int nId, LPCSTR lpszCaption) {
    SetID(nId);
    SetCaption(lpszCaption);
}

// Draws one of three things: a label, an image centred on the item's frame, or the caption when
// there is no image.
void CQVGalleryItem::Draw(CDC* pDC, CXTPControlGallery* pGallery, CRect rcItem, BOOL bEnabled, BOOL bSelected,
                          BOOL bPressed, BOOL bChecked) {
    if (IsLabel()) {
        if (pGallery) pGallery->DrawLabel(pDC, this, rcItem);
        return;
    }
    // An item drawn outside a gallery, or in one without a parent bar, falls back to the global
    // paint manager.
    CXTPPaintManager* pm = pGallery && pGallery->GetParent() ? pGallery->GetParent()->GetPaintManager() : XTPPaintManager();
    if (CXTPImageManagerIcon* image = GetImage()) {
        pm->DrawRectangle(pDC, rcItem, bSelected, bPressed, bEnabled, bChecked, FALSE, xtpBarTypeNormal, xtpBarPopup);
        // Centring halves the image: a 16 pixel wide image in an item whose centre is x = 50
        // starts at 42.
        const CPoint pt(rcItem.CenterPoint().x - image->GetWidth() / 2, rcItem.CenterPoint().y - image->GetHeight() / 2);
        image->Draw(pDC, pt, bEnabled ? xtpImageNormal : xtpImageDisabled);
        return;
    }
    CRect rcBack = rcItem;
    rcBack.DeflateRect(2, 2);
    pm->DrawRectangle(pDC, rcBack, bSelected, bPressed, bEnabled, bChecked, FALSE, xtpBarTypeNormal, xtpBarPopup);
    CFont* old = pDC->SelectObject(pm->GetRegularFont());
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(GetXtremeColor(bEnabled ? XPCOLOR_TOOLBAR_TEXT : XPCOLOR_DISABLED));
    // DT_NOPREFIX prints an ampersand as it stands, and a caption that is too long ends in dots.
    pDC->DrawText(GetCaption(), &rcBack, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    // The previous font goes back in, since the DC is the caller's.
    pDC->SelectObject(old);
}

// ---- the frame manager's theme

CQVFrameMgrTheme::CQVFrameMgrTheme() {
    m_bFlatToolBar = TRUE;
    m_bShowShadow = TRUE;
    m_bThemedStatusBar = TRUE;
    RefreshMetrics();
    m_bSelectImageInPopupBar = TRUE;
    m_bClearTypeTextQuality = TRUE;
}

CSize CQVFrameMgrTheme::DrawControlToolBarParent(CDC* pDC, CXTPControl* pControl, BOOL bDraw) {
    return CXTPPaintManager::DrawControlToolBarParent(pDC, pControl, bDraw);
}

// The tag sits on the control that opened the pop-up, so a pop-up without an opener is not framed.
BOOL CQVFrameMgrTheme::IsFramedPopup(CXTPCommandBar* pBar) {
    auto* popup = dynamic_cast<CXTPPopupBar*>(pBar);
    if (!popup || popup->GetPosition() != xtpBarPopup) return FALSE;
    CXTPControlPopup* opener = popup->GetControlPopup();
    return opener && opener->GetTag() == kFramedPopupTag;
}

void CQVFrameMgrTheme::FillCommandBarEntry(CDC* pDC, CXTPCommandBar* pBar) {
    if (!IsFramedPopup(pBar)) {
        CXTPRibbonTheme::FillCommandBarEntry(pDC, pBar);
        return;
    }
    CRect rc;
    pBar->GetClientRect(&rc);
    const COLORREF frame = GetXtremeColor(XPCOLOR_TOOLBAR_FACE);
    // The whole area is filled first and the four one-pixel edges are drawn over it; the other
    // order would wipe the edges out.
    pDC->FillSolidRect(rc, GetXtremeColor(XPCOLOR_MENUBAR_BORDER));
    pDC->FillSolidRect(rc.left, rc.top, rc.Width(), 1, frame);
    pDC->FillSolidRect(rc.left, rc.bottom - 1, rc.Width(), 1, frame);
    pDC->FillSolidRect(rc.left, rc.top, 1, rc.Height(), frame);
    pDC->FillSolidRect(rc.right - 1, rc.top, 1, rc.Height(), frame);
    if (pBar->GetType() == xtpBarTypePopup) {
        // The separator beside the icon column.
        const int x = rc.left + pBar->GetIconSize().cx + 10;
        // Two adjoining lines make an etched separator: with 16 pixel icons they are at 26 and 27
        // from the left, 2 pixels short of the top and bottom.
        pDC->FillSolidRect(x, rc.top + 2, 1, rc.Height() - 4, GetXtremeColor(XPCOLOR_SEPARATOR));
        pDC->FillSolidRect(x + 1, rc.top + 2, 1, rc.Height() - 4, GetXtremeColor(XPCOLOR_3DFACE));
    }
    // The cast holds because IsFramedPopup has already proved the bar to be a CXTPPopupBar.
    FillIntersectRect(pDC, static_cast<CXTPPopupBar*>(pBar), frame);
}
