// CXTPCommandBar: controls, layout, painting and mouse of every bar.
#include "bars/barsinternal.h"
#include "kit/xtpbufferdc.h"
#include "kit/xtppropexchange.h"
#include "theme/themeinternal.h"
#include "win32/frame.h"
#include "win32/wnddc.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

using namespace xtpkit_internal;

namespace {
// Main-axis space in front of a control that begins a group. LayoutControls adds it while
// totalling, while fitting and while placing; the three must agree, or controls would run past the
// length reported.
constexpr int kSeparator = 7;
// Main-axis room for the button that opens the pop-up of controls that did not fit.
constexpr int kExpandWidth = 14;
// Timer id shared by OnTrackMouseMove, which starts the wait, and OnTimer, which acts on it.
constexpr UINT_PTR kHoverTimer = 0x5A01;

// The menu item's caption and its shortcut text (after a tab).
void SplitMenuText(const CString& text, CString& caption, CString& shortcut) {
    int tab = text.Find('\t');
    if (tab < 0) {
        caption = text;
        shortcut.Empty();
    } else {
        // "Save\tCtrl+S" has its tab at 4, so the caption is "Save" and the shortcut text
        // "Ctrl+S".
        caption = text.Left(tab);
        shortcut = text.Mid(tab + 1);
    }
}
} // namespace

IMPLEMENT_DYNAMIC(CXTPCommandBar, CWnd)

BEGIN_MESSAGE_MAP(CXTPCommandBar, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONDOWN()
    ON_WM_RBUTTONUP()
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_WM_CAPTURECHANGED()
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

CXTPCommandBar::CXTPCommandBar() { m_pControls = new CXTPControls(this); }

CXTPCommandBar::~CXTPCommandBar() {
    // The window goes first: its OnDestroy still walks m_pControls and reports to m_pCommandBars.
    if (m_hWnd) DestroyWindow();
    delete m_pControls;
    // GetControlCount, GetControl and FindControl test this pointer, so a late call finds an empty
    // bar.
    m_pControls = nullptr;
    if (m_pPaintManager) m_pPaintManager->InternalRelease();
    if (m_pImageManager) m_pImageManager->InternalRelease();
}

// Drops one reference; with the last one the bar deletes itself, so a caller must not touch it
// after giving up its reference.
void CXTPCommandBar::InternalRelease() {
    if (--m_nRefs > 0) return;
    // Destroyed while the object is still whole, so the window's last messages reach the handlers
    // of derived classes; inside the base destructor they no longer would.
    if (m_hWnd) DestroyWindow();
    delete this;
}

int CXTPCommandBar::GetControlCount() const { return m_pControls ? m_pControls->GetCount() : 0; }

CXTPControl* CXTPCommandBar::GetControl(int nIndex) const { return m_pControls ? m_pControls->GetAt(nIndex) : nullptr; }

CXTPControl* CXTPCommandBar::FindControl(XTPControlType type, int nId, BOOL bVisible, BOOL bRecursive) const {
    return m_pControls ? m_pControls->FindControl(type, nId, bVisible, bRecursive) : nullptr;
}

void CXTPCommandBar::SetCommandBars(CXTPCommandBars* pCommandBars) {
    m_pCommandBars = pCommandBars;
    if (m_pControls) m_pControls->SetCommandBars(pCommandBars);
}

// Finds the window that is asked to create controls and that receives command updates: the bar's
// own site first, then that of the command bars, then the window's owner or parent. Null is
// possible, so callers check.
CWnd* CXTPCommandBar::GetSite() const {
    if (m_pSiteWnd) return m_pSiteWnd;
    if (m_pCommandBars && m_pCommandBars->GetSite()) return m_pCommandBars->GetSite();
    if (m_hWnd) {
        if (CWnd* owner = GetOwner()) return owner;
        return GetParent();
    }
    return nullptr;
}

void CXTPCommandBar::SetTitle(LPCSTR lpszTitle) {
    m_strTitle = lpszTitle ? lpszTitle : "";
    if (m_hWnd) SetWindowText(m_strTitle.GetString());
}

void CXTPCommandBar::SetFlags(DWORD dwFlagsAdd, DWORD dwFlagsRemove) {
    DWORD old = m_dwFlags;
    // Removal comes after adding, so a flag named in both ends up cleared: flags 1, add 6, remove
    // 2 gives 7 and then 5.
    m_dwFlags = (m_dwFlags | dwFlagsAdd) & ~dwFlagsRemove;
    // An unchanged value costs no new layout of the frame.
    if (old != m_dwFlags) DelayLayout();
}

// The bar's own manager wins, then that of the command bars, then the global one. Painting and
// layout ask here each time, so a change further up the chain takes effect without being copied
// into the bars.
CXTPPaintManager* CXTPCommandBar::GetPaintManager() const {
    if (m_pPaintManager) return m_pPaintManager;
    if (m_pCommandBars) return m_pCommandBars->GetPaintManager();
    return XTPPaintManager();
}

void CXTPCommandBar::SetPaintManager(CXTPPaintManager* pPaintManager) {
    // Going on with the same pointer would release the manager and then keep using it.
    if (pPaintManager == m_pPaintManager) return;
    if (m_pPaintManager) m_pPaintManager->InternalRelease();
    m_pPaintManager = pPaintManager;   // the bar owns the reference it is given
    if (m_pPaintManager) m_pPaintManager->RefreshMetrics();
    DelayLayout();
}

CXTPImageManager* CXTPCommandBar::GetImageManager() const {
    if (m_pImageManager) return m_pImageManager;
    if (m_pCommandBars) return m_pCommandBars->GetImageManager();
    return XTPImageManager();
}

void CXTPCommandBar::SetImageManager(CXTPImageManager* pImageManager) {
    if (pImageManager == m_pImageManager) return;
    if (m_pImageManager) m_pImageManager->InternalRelease();
    m_pImageManager = pImageManager;
    // A repaint is enough, because GetIconSize takes nothing from the image manager and so the
    // layout stays as it is.
    Redraw();
}

// A size set on the bar counts only when both sides are positive. Otherwise the options decide,
// and pop-ups have their own icon size whatever bLargeIcons says. A bar without command bars uses
// 16 by 16.
CSize CXTPCommandBar::GetIconSize() const {
    if (m_szIcons.cx > 0 && m_szIcons.cy > 0) return m_szIcons;
    if (m_pCommandBars) {
        CXTPCommandBarsOptions* o = m_pCommandBars->GetCommandBarsOptions();
        if (m_barType == xtpBarTypePopup) return o->szPopupIcons;
        return o->bLargeIcons ? o->szLargeIcons : o->szIcons;
    }
    return CSize(16, 16);
}

void CXTPCommandBar::SetIconSize(CSize size) {
    m_szIcons = size;
    DelayLayout();
}

CSize CXTPCommandBar::GetButtonSize() const { return m_szButtons; }

void CXTPCommandBar::SetButtonSize(CSize size) {
    m_szButtons = size;
    DelayLayout();
}

BOOL CXTPCommandBar::IsTextBelowIcons() const {
    // Pop-ups and menu bars answer FALSE whatever the bar's own flag or the common option says.
    if (m_barType != xtpBarTypeNormal) return FALSE;
    return m_bTextBelow || (m_pCommandBars && m_pCommandBars->GetCommandBarsOptions()->bShowTextBelowIcons);
}

BOOL CXTPCommandBar::IsVisible() const { return m_bVisible; }

void CXTPCommandBar::SetVisible(BOOL bVisible) {
    // The state is kept even before there is a window, and IsVisible reports this value and not
    // what the window system shows.
    m_bVisible = bVisible ? TRUE : FALSE;
    // SW_SHOWNA shows the bar without activating it, so the active window stays active.
    if (m_hWnd) ShowWindow(m_bVisible ? SW_SHOWNA : SW_HIDE);
}

BOOL CXTPCommandBar::IsKeyboardCuesVisible() const {
    return m_pCommandBars ? m_pCommandBars->IsKeyboardCuesVisible() : TRUE;
}

// ----------------------------------------------------------------------------
// Filling

CXTPControl* CXTPCommandBar::CreateItemControl(XTP_COMMANDBARS_CREATECONTROL& cc, CMenu* pSubMenu, int nBefore) {
    // Every button and menu item is made here. The site is offered the item first and may supply a
    // control of its own; otherwise one is made from the type, id, caption and style in cc. The
    // site sees cc twice: before the control exists and after it is finished.
    cc.pCommandBar = this;
    cc.pControl = nullptr;
    CWnd* site = GetSite();
    LRESULT answered = site && site->GetSafeHwnd() ? site->SendMessage(WM_XTP_CREATECONTROL, 0, reinterpret_cast<LPARAM>(&cc)) : 0;
    CXTPControl* c = nullptr;
    // Both a non-zero answer and a control are needed; with only one of them the default control
    // is made.
    if (answered && cc.pControl) {
        c = cc.pControl;
        // The site's control keeps an id or caption it already has; only the missing ones are
        // filled in from the item.
        if (c->GetID() == 0 && cc.nID != 0) c->SetID(cc.nID);
        m_pControls->Add(c, 0, nullptr, nBefore);
        if (c->GetCaption().IsEmpty()) c->SetCaption(cc.strCaption.GetString());
    } else {
        XTPControlType type = cc.controlType;
        c = m_pControls->Add(type, cc.nID, nullptr, nBefore);
        if (!cc.strCaption.IsEmpty()) c->SetCaption(cc.strCaption.GetString());
        if (cc.buttonStyle != xtpButtonAutomatic) c->SetStyle(cc.buttonStyle);
    }
    // A sub-menu fills the pop-up bar unless the site gave the control its own.
    if (auto* popup = dynamic_cast<CXTPControlPopup*>(c)) {
        CXTPCommandBar* bar = popup->GetCommandBar();
        // A pop-up bar the site has already filled is left alone, and one it supplied empty is
        // filled from the menu.
        if (pSubMenu && (!bar || bar->GetControlCount() == 0)) {
            if (!bar) {
                CXTPPopupBar* created = CXTPPopupBar::CreatePopupBar(m_pCommandBars);
                popup->SetCommandBar(created);
                // Gives up the creator's reference. The bar is used further down, so from here on
                // it lives by the reference the control holds.
                created->InternalRelease();
                bar = created;
            }
            // LoadMenu comes back to CreateItemControl for each item, so nested sub-menus are
            // filled to their full depth.
            bar->LoadMenu(pSubMenu, TRUE);
        }
        if (bar && bar->GetTitle().IsEmpty()) bar->SetTitle(CXTPPaintManager::StripMnemonics(c->GetCaption().GetString()));
    }
    // Set for default controls too, so the second message always carries the control that was
    // added. What the site puts in cc.pControl during that message is not read back.
    cc.pControl = c;
    if (site && site->GetSafeHwnd()) site->SendMessage(WM_XTP_AFTERCREATECONTROL, 0, reinterpret_cast<LPARAM>(&cc));
    return c;
}

BOOL CXTPCommandBar::SetButtons(const UINT* pButtons, int nCount) {
    // A null array with a count of 0 is accepted and simply empties the bar.
    if (!pButtons && nCount > 0) return FALSE;
    m_pControls->RemoveAll();
    BOOL beginGroup = FALSE;
    for (int i = 0; i < nCount; ++i) {
        // An id of 0 is a separator: it makes no control but marks the next one as the start of a
        // group. {100, 0, 200} gives two controls, the second beginning a group. Several zeros in
        // a row count as one, and one at the end has no effect.
        if (pButtons[i] == 0) {
            beginGroup = TRUE;
            continue;
        }
        XTP_COMMANDBARS_CREATECONTROL cc;
        cc.nID = static_cast<int>(pButtons[i]);
        cc.bToolBar = m_barType == xtpBarTypeNormal;
        // The position in the array, zeros included, so it can be higher than the control's index
        // in the bar.
        cc.nIndex = i;
        cc.controlType = xtpControlButton;
        CXTPControl* c = CreateItemControl(cc, nullptr, -1);
        if (c && beginGroup) c->SetBeginGroup(TRUE);
        beginGroup = FALSE;
    }
    DelayLayout();
    return TRUE;
}

// Turns each menu item into a control. Separators become the group mark of the next control, and
// the text after a tab becomes the shortcut text. With bRemoveControls FALSE the items are added
// after the controls already there.
BOOL CXTPCommandBar::LoadMenu(CMenu* pMenu, BOOL bRemoveControls) {
    if (!pMenu || !pMenu->GetSafeHmenu()) return FALSE;
    if (bRemoveControls) m_pControls->RemoveAll();
    int n = pMenu->GetMenuItemCount();
    BOOL beginGroup = FALSE;
    for (int i = 0; i < n; ++i) {
        UINT state = pMenu->GetMenuState(static_cast<UINT>(i), MF_BYPOSITION);
        // An item that opens a sub-menu has its flags in the low byte and the
        // sub-menu's item count in the high byte.
        if (state & MF_POPUP) state &= 0xFF;
        // The high byte had to go first: a sub-menu of eight items puts 0x0800 there, which is the
        // value of MF_SEPARATOR, and the item would be skipped as a separator.
        if (state & MF_SEPARATOR) {
            beginGroup = TRUE;
            continue;
        }
        CString text;
        pMenu->GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
        CMenu* sub = pMenu->GetSubMenu(i);
        XTP_COMMANDBARS_CREATECONTROL cc;
        cc.nIndex = i;
        cc.pMenu = pMenu;
        cc.bToolBar = m_barType == xtpBarTypeNormal;
        CString shortcut;
        SplitMenuText(text, cc.strCaption, shortcut);
        if (sub) {
            MENUITEMINFO mii{};
            mii.cbSize = sizeof(mii);
            mii.fMask = MIIM_ID;
            pMenu->GetMenuItemInfo(static_cast<UINT>(i), &mii, TRUE);
            UINT_PTR subValue = reinterpret_cast<UINT_PTR>(sub->GetSafeHmenu());
            // An item that opens a sub-menu may carry the sub-menu's handle as its id, cut to 32
            // bits. That value, 0 and 0xFFFFFFFF all become -1, so a handle is never mistaken for
            // a command id.
            cc.nID = (mii.wID == 0 || mii.wID == static_cast<UINT>(subValue) || mii.wID == 0xFFFFFFFF)
                         ? -1 : static_cast<int>(mii.wID);
            cc.controlType = xtpControlPopup;
        } else {
            cc.nID = static_cast<int>(pMenu->GetMenuItemID(i));
            cc.controlType = xtpControlButton;
        }
        CXTPControl* c = CreateItemControl(cc, sub, -1);
        // A pending group mark survives this and goes to the next control that is made.
        if (!c) continue;
        if (beginGroup) c->SetBeginGroup(TRUE);
        beginGroup = FALSE;
        if (state & MF_CHECKED) c->SetChecked(TRUE);
        if (state & (MF_GRAYED | MF_DISABLED)) c->SetEnabled(FALSE);
        if (state & MF_DEFAULT) c->SetItemDefault(TRUE);
        // A shortcut written in the menu text wins. The accelerator tables are asked only for
        // pop-up items with a positive id and no such text.
        if (shortcut.IsEmpty() && m_pCommandBars && c->GetID() > 0 && m_barType == xtpBarTypePopup)
            m_pCommandBars->GetShortcutManager()->FindDefaultAccelerator(static_cast<UINT>(c->GetID()), shortcut);
        if (!shortcut.IsEmpty()) c->SetShortcutText(shortcut.GetString());
    }
    DelayLayout();
    return TRUE;
}

BOOL CXTPCommandBar::LoadToolBar(UINT nIDResource, BOOL bLoadIcons) {
    XTP_TOOLBAR_RESOURCE res;
    if (!XTPLoadToolBarResource(nIDResource, res)) return FALSE;
    if (bLoadIcons) {
        // The icons go to the manager GetImageManager finds, which may be the one shared through
        // the command bars. The toolbar's own id serves as bitmap id when the resource names none.
        GetImageManager()->SetIcons(res.nIDBitmap ? res.nIDBitmap : nIDResource, res.commands.data(),
                                    static_cast<int>(res.commands.size()), res.szButton);
    }
    return SetButtons(res.commands.data(), static_cast<int>(res.commands.size()));
}

void CXTPCommandBar::OnControlsChanged() {
    // The indexes are positions, so one that now lies past the end is dropped. The value -2, which
    // stands for the expand button, passes this test unchanged.
    if (m_nSelected >= GetControlCount()) m_nSelected = -1;
    if (m_nPopuped >= GetControlCount()) m_nPopuped = -1;
    DelayLayout();
}

// ----------------------------------------------------------------------------
// Layout

CRect CXTPCommandBar::GetControlsArea() const {
    CRect rc;
    if (m_hWnd) GetClientRect(&rc);
    return rc;
}

// Measures the visible controls, decides how many fit into nLength, then places them along the
// main axis (y when bVert, else x). Without bCommit no rectangle, child window or m_szLayout
// changes, but the xtpHideWrap flags and m_rcExpand are still rewritten, so a measuring call
// should be followed by a committing one. An nLength of 0 means no limit.
CSize CXTPCommandBar::LayoutControls(int nLength, BOOL bVert, BOOL bCommit) {
    CDC* dc = MeasureDC();
    CXTPPaintManager* pm = GetPaintManager();
    const BOOL popup = m_barType == xtpBarTypePopup;
    CRect borders = pm->GetCommandBarBorders(this);
    CSize grip = pm->DrawCommandBarGripper(dc, this, FALSE);
    struct Item {
        CXTPControl* c;
        CSize sz;
        bool group;
        bool right;
    };
    std::vector<Item> items;
    for (int i = 0; i < GetControlCount(); ++i) {
        CXTPControl* c = GetControl(i);
        // Clears what an earlier, shorter layout left behind, before visibility is asked, so that
        // every control gets a new chance to fit.
        c->m_dwHideFlags &= ~static_cast<DWORD>(xtpHideWrap);
        // A control may hide itself for the bar's docking.
        if (!popup) c->OnCalcDynamicSize(bVert ? LM_VERTDOCK : (LM_HORZ | LM_HORZDOCK));
        if (!c->IsVisible()) {
            if (bCommit) {
                // An empty rectangle keeps the control out of HitTest, GetNext and DrawCommandBar.
                c->SetRect(CRect());
                c->OnShowWindowsInBar(FALSE);
            }
            continue;
        }
        CSize sz = c->GetSize(dc);
        // A group gap needs a visible control before it, so the first one shown never gets one,
        // even with its begin-group mark. Right alignment is ignored in pop-ups.
        items.push_back(Item{c, sz, c->GetBeginGroup() != FALSE && !items.empty(),
                             !popup && (c->GetFlags() & xtpFlagRightAlign) != 0});
    }
    // The borders rectangle holds four widths, not a position; the gripper takes its room after
    // the leading border.
    const int mainStart = bVert ? borders.top + grip.cy : borders.left + grip.cx;
    const int mainEnd = bVert ? borders.bottom : borders.right;
    int cross = 0;
    // The largest control sets the cross size for all of them, so every control in the bar is
    // equally high, or equally wide when vertical.
    for (const Item& it : items) cross = std::max<int>(cross, bVert ? it.sz.cx : it.sz.cy);
    if (popup) cross = std::max(cross, 140);
    // A bar without visible controls still gets a thickness. With 16-pixel icons a vertical one
    // gets 24, and a horizontal one with a text height of 13 gets the larger of 23 and 22.
    if (cross == 0) cross = bVert ? GetIconSize().cx + 8 : std::max<int>(GetIconSize().cy + 7, pm->GetTextHeight() + 9);
    // Main-axis extent of everything.
    int total = mainStart;
    // With a start of 10, two buttons 23 wide, the second beginning a group, and an end border of
    // 2, this comes to 10 + 23 + 7 + 23 + 2 = 65.
    for (const Item& it : items) total += (it.group ? kSeparator : 0) + (bVert ? it.sz.cy : it.sz.cx);
    total += mainEnd;

    // Controls that do not fit go to the "more" pop-up.
    m_rcExpand.SetRectEmpty();
    size_t shown = items.size();
    // Pop-ups and floating bars never drop controls; only a docked bar with a given length does.
    const BOOL canWrap = !popup && nLength > 0 && m_barPosition != xtpBarFloating;
    const BOOL expandAlways = !popup && m_barType == xtpBarTypeNormal && m_pCommandBars &&
                              m_pCommandBars->GetCommandBarsOptions()->bShowExpandButtonAlways;
    if (canWrap && total > nLength) {
        // Room for the expand button is set aside before fitting. In the example above with
        // nLength 60, room is 44: the first button ends at 33, the second would end at 63, so one
        // is shown.
        int room = nLength - mainEnd - kExpandWidth;
        int pos = mainStart;
        shown = 0;
        for (const Item& it : items) {
            int need = (it.group ? kSeparator : 0) + (bVert ? it.sz.cy : it.sz.cx);
            // Stops at the first control that does not fit, even if a later, narrower one would,
            // so the controls left over are always the last ones and the order is kept.
            if (pos + need > room) break;
            pos += need;
            ++shown;
        }
        // Marks the controls as hidden for lack of room; the next layout takes the mark off again.
        for (size_t k = shown; k < items.size(); ++k) items[k].c->m_dwHideFlags |= xtpHideWrap;
    }
    const BOOL expand = shown < items.size() || expandAlways;

    // Placement.
    int pos = mainStart;
    int extent = 0;
    for (size_t k = 0; k < shown; ++k) {
        const Item& it = items[k];
        pos += it.group ? kSeparator : 0;
        int len = bVert ? it.sz.cy : it.sz.cx;
        if (bCommit) {
            CRect rc = bVert ? CRect(borders.left, pos, borders.left + (popup ? cross : cross), pos + len)
                             : CRect(pos, borders.top, pos + len, borders.top + cross);
            it.c->SetRect(rc);
        }
        pos += len;
    }
    // The length really used, counted from what was placed and not from the total: in the example
    // 33 + 14 + 2 = 49.
    extent = pos + (expand ? kExpandWidth : 0) + mainEnd;
    int length = extent;
    // A stretched bar fills the length offered but is never made shorter than its content.
    if ((m_dwFlags & xtpFlagStretched) && nLength > 0 && !popup) length = std::max(length, nLength);
    if (bCommit) {
        // Right-aligned controls move to the far end of a bar longer than its content.
        int freeSpace = length - extent;
        if (freeSpace > 0) {
            int shift = freeSpace;
            // Walks back from the last shown control and stops at the first that is not
            // right-aligned, so only an unbroken run at the end moves. All of the run shifts by
            // the same amount and keeps its inner gaps: content of 200 in a length of 300 moves it
            // by 100.
            for (size_t k = shown; k-- > 0;) {
                if (!items[k].right) break;
                CRect rc = items[k].c->GetRect();
                if (bVert) rc.OffsetRect(0, shift);
                else rc.OffsetRect(shift, 0);
                items[k].c->SetRect(rc);
            }
        }
        for (size_t k = shown; k < items.size(); ++k) {
            items[k].c->SetRect(CRect());
            items[k].c->OnShowWindowsInBar(FALSE);
        }
        if (expand) {
            // Measured from the final length, so in a stretched bar the button sits at the far end
            // and not right behind the last control.
            int at = length - mainEnd - kExpandWidth;
            m_rcExpand = bVert ? CRect(borders.left, at, borders.left + cross, at + kExpandWidth)
                               : CRect(at, borders.top, at + kExpandWidth, borders.top + cross);
        }
        // Comes after the right-aligned controls have moved, so that child windows appear at their
        // final places.
        for (size_t k = 0; k < shown; ++k) items[k].c->OnShowWindowsInBar(TRUE);
    }
    int thickness = cross + (bVert ? borders.left + borders.right : borders.top + borders.bottom);
    CSize sz = bVert ? CSize(thickness, length) : CSize(length, thickness);
    if (bCommit) m_szLayout = sz;
    return sz;
}

CSize CXTPCommandBar::CalcDynamicLayout(int nLength, DWORD dwMode) {
    // LM_VERTDOCK forces vertical and LM_HORZ alone forces horizontal; with neither, the bar's
    // present position decides.
    BOOL vert = (dwMode & LM_VERTDOCK) || (!(dwMode & LM_HORZ) && IsVerticalPosition());
    return LayoutControls(nLength, vert, (dwMode & LM_COMMIT) != 0);
}

void CXTPCommandBar::RepositionControls() {
    if (!m_hWnd) return;
    CRect rc;
    GetClientRect(&rc);
    // Pop-ups always run downwards, whatever position is stored for them.
    BOOL vert = m_barType == xtpBarTypePopup || IsVerticalPosition();
    LayoutControls(vert ? rc.Height() : rc.Width(), vert, TRUE);
    m_bLayoutPending = FALSE;
}

// Catches up on a layout that DelayLayout only marked; painting and the idle update call it before
// they rely on the controls' rectangles.
void CXTPCommandBar::EnsureLayout() {
    if (m_bLayoutPending && m_hWnd) RepositionControls();
}

void CXTPCommandBar::DelayLayout() {
    // Marked even without a window, so changes made before creation are not lost. With a window, a
    // bar that is not a pop-up also has the frame laid out anew, because its own size may change
    // with its controls.
    m_bLayoutPending = TRUE;
    if (!m_hWnd) return;
    Invalidate(FALSE);
    if (m_barType != xtpBarTypePopup && m_pCommandBars) m_pCommandBars->RecalcFrameLayout(TRUE);
}

void CXTPCommandBar::DelayRedraw() {
    if (m_hWnd) Invalidate(FALSE);
}

void CXTPCommandBar::Redraw() {
    if (m_hWnd) {
        Invalidate(FALSE);
        UpdateWindow();
    }
}

void CXTPCommandBar::OnSize(UINT nType, int cx, int cy) {
    CWnd::OnSize(nType, cx, cy);
    RepositionControls();
    Invalidate(FALSE);
}

// ----------------------------------------------------------------------------
// Painting

BOOL CXTPCommandBar::OnEraseBkgnd(CDC*) { return TRUE; }

void CXTPCommandBar::OnPaint() {
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    if (rc.IsRectEmpty()) return;
    // Drawing uses the stored rectangles of the controls, so a pending layout has to be done
    // first.
    EnsureLayout();
    CXTPBufferDC buffer(&dc, rc);
    // Draws straight to the window when no buffer could be made.
    DrawCommandBar(buffer.IsBuffered() ? static_cast<CDC*>(&buffer) : static_cast<CDC*>(&dc), rc);
}

void CXTPCommandBar::DrawCommandBar(CDC* pDC, CRect) {
    CXTPPaintManager* pm = GetPaintManager();
    pm->FillCommandBarEntry(pDC, this);
    // The gripper's rectangle is worked out while painting, and OnLButtonDown reads it; before the
    // first paint the bar therefore cannot be dragged.
    m_rcGripper.SetRectEmpty();
    CSize grip = pm->DrawCommandBarGripper(pDC, this, TRUE);
    if (grip.cx || grip.cy) {
        CRect rc;
        GetClientRect(&rc);
        // A gripper with a width is a strip down the left edge, one with only a height a strip
        // along the top. The 2 extra pixels make it easier to hit.
        m_rcGripper = grip.cx ? CRect(rc.left, rc.top, rc.left + grip.cx + 2, rc.bottom)
                              : CRect(rc.left, rc.top, rc.right, rc.top + grip.cy + 2);
    }
    bool first = true;
    for (int i = 0; i < GetControlCount(); ++i) {
        CXTPControl* c = GetControl(i);
        if (!c->IsVisible() || c->GetRect().IsRectEmpty()) continue;
        // Skips the line before the first control drawn, matching the layout, which leaves no gap
        // there.
        if (c->GetBeginGroup() && !first) pm->DrawCommandBarSeparator(pDC, this, c, TRUE);
        first = false;
        c->Draw(pDC);
    }
    // The expand button is not a control: in m_nSelected and m_nPopuped it is represented by -2.
    if (!m_rcExpand.IsRectEmpty())
        pm->DrawExpandButton(pDC, m_rcExpand, m_nSelected == -2, m_nPopuped == -2, IsVerticalPosition());
}

// ----------------------------------------------------------------------------
// State

CXTPControl* CXTPCommandBar::GetSelected() const { return m_nSelected >= 0 ? GetControl(m_nSelected) : nullptr; }

// Null for -1 (none) and also for -2, the expand button, which has no control object.
CXTPControl* CXTPCommandBar::GetPopuped() const { return m_nPopuped >= 0 ? GetControl(m_nPopuped) : nullptr; }

// Disabled controls are found as well, so callers check GetEnabled themselves. Controls that did
// not fit have an empty rectangle and are never hit.
CXTPControl* CXTPCommandBar::HitTest(CPoint point) const {
    for (int i = 0; i < GetControlCount(); ++i) {
        CXTPControl* c = GetControl(i);
        if (c->IsVisible() && c->GetRect().PtInRect(point)) return c;
    }
    return nullptr;
}

BOOL CXTPCommandBar::SetSelected(int nSelected, BOOL bKeyboard) {
    if (nSelected == m_nSelected) return FALSE;
    CXTPControl* old = GetSelected();
    // Stored before the controls are told, so that they already see the new selection when they
    // ask the bar. The old control hears first, then the new one.
    m_nSelected = nSelected;
    m_bKeyboardSelect = bKeyboard;
    if (old) old->OnSetSelected(FALSE);
    if (CXTPControl* now = GetSelected()) {
        now->OnSetSelected(TRUE);
    } else if (m_pCommandBars && !m_pCommandBars->IsTracking()) {
        // Clears the prompt once nothing is selected, except while menus are tracked.
        m_pCommandBars->SetStatusPrompt(nullptr);
    }
    // There is no control to repaint the expand button when its highlight changes, so it is
    // invalidated here.
    if (!m_rcExpand.IsRectEmpty()) InvalidateRect(&m_rcExpand, FALSE);
    return TRUE;
}

// Finds the next control the keyboard can reach, wrapping at both ends. Of four controls, 3 going
// forward gives (3 + 1 + 4) % 4 = 0. The starting control is tried last, so it is returned when it
// is the only candidate; -1 means there is none.
int CXTPCommandBar::GetNext(int nIndex, int nDirection) const {
    int n = GetControlCount();
    if (n == 0) return -1;
    int i = nIndex;
    for (int k = 0; k < n; ++k) {
        i = (i + nDirection + n) % n;
        // Starting backwards from -1, the formula gives 2 for four controls; this puts it right to
        // 3, the last one.
        if (nIndex < 0 && nDirection < 0 && k == 0) i = n - 1;
        CXTPControl* c = GetControl(i);
        if (c->IsVisible() && !c->GetRect().IsRectEmpty() && c->IsFocusable() && c->GetType() != xtpControlLabel) return i;
    }
    return -1;
}

void CXTPCommandBar::CloseOpenPopup() {
    if (m_nPopuped < 0) return;
    CXTPControl* old = GetControl(m_nPopuped);
    // Reset before the control is told to close, so that a call coming back into the bar meanwhile
    // finds nothing open.
    m_nPopuped = -1;
    if (auto* popup = dynamic_cast<CXTPControlPopup*>(old)) popup->OnSetPopup(FALSE);
    else if (auto* combo = dynamic_cast<CXTPControlComboBox*>(old)) combo->ShowDropDown(FALSE);
}

// Closes any other open pop-up, then opens this one. On a bar that is not itself a pop-up it also
// runs the tracking loop, and then returns only after the menu has ended.
BOOL CXTPCommandBar::OpenPopupControl(int nIndex, BOOL bKeyboard, BOOL bSelectFirst) {
    if (nIndex == m_nPopuped && nIndex >= 0) return TRUE;
    CloseOpenPopup();
    auto* control = dynamic_cast<CXTPControlPopup*>(GetControl(nIndex));
    if (!control || !control->GetEnabled()) return FALSE;
    m_nPopuped = nIndex;
    SetSelected(nIndex, bKeyboard);
    // Has to be set before OnSetPopup, which opens the bar that reads it.
    if (auto* popupBar = dynamic_cast<CXTPPopupBar*>(control->GetCommandBar())) popupBar->m_bSelectFirst = bSelectFirst;
    if (!control->OnSetPopup(TRUE)) {
        // Only undone if the index is still this one: a call during OnSetPopup may have opened
        // another pop-up.
        if (m_nPopuped == nIndex) m_nPopuped = -1;
        return FALSE;
    }
    if (m_barType != xtpBarTypePopup && m_pCommandBars) {
        CXTPPopupTracker* tracker = m_pCommandBars->GetTracker();
        auto* popupBar = dynamic_cast<CXTPPopupBar*>(control->GetCommandBar());
        // If a loop is already running, the new pop-up is left to it and no second loop is
        // started.
        if (tracker && popupBar && !tracker->IsTracking()) {
            tracker->Run(popupBar, this, GetSite(), FALSE, TRUE);
            // The command chosen in the menu may have destroyed the bar's window, hence the test.
            if (m_hWnd) SetSelected(-1);
        }
    }
    return TRUE;
}

BOOL CXTPCommandBar::SetPopuped(int nPopuped, BOOL bKeyboard) {
    // Every negative index means close.
    if (nPopuped < 0) {
        CloseOpenPopup();
        return TRUE;
    }
    return OpenPopupControl(nPopuped, bKeyboard);
}

void CXTPCommandBar::OnTrackMouseMove(CPoint point) {
    CXTPControl* hit = HitTest(point);
    int index = hit ? hit->GetIndex() : -1;
    if (index != m_nSelected) {
        SetSelected(index);
        if (m_barType == xtpBarTypePopup) {
            // The pointer resting on an item opens its sub-pop-up, or closes
            // the one of another item.
            KillTimer(kHoverTimer);
            // Waits 250 ms in two cases: the pointer is on a pop-up item that is not open, or
            // something is open and the pointer has left its item. Returning to the open item
            // before the time is up starts no new wait, so its pop-up stays.
            if ((hit && dynamic_cast<CXTPControlPopup*>(hit) && hit != GetPopuped()) || (m_nPopuped >= 0 && hit != GetPopuped()))
                SetTimer(kHoverTimer, 250, nullptr);
        }
    }
    if (hit) hit->OnMouseMove(point);
}

void CXTPCommandBar::OnTrackLButtonDown(CPoint point) {
    CXTPControl* hit = HitTest(point);
    if (!hit || !hit->GetEnabled()) return;
    // A wait still running would otherwise open or close a sub-pop-up after the click had been
    // handled.
    KillTimer(kHoverTimer);
    hit->OnClick(FALSE, point);
}

void CXTPCommandBar::SetTrackingMode(int bMode, BOOL bSelectFirst, BOOL bKeyboard) {
    m_bTracking = bMode ? TRUE : FALSE;
    // Starting from -1 going forward selects the first control that can take the keyboard.
    if (m_bTracking && bSelectFirst) SetSelected(GetNext(-1, 1), bKeyboard);
    if (!m_bTracking) {
        SetPopuped(-1);
        SetSelected(-1);
    }
}

BOOL CXTPCommandBar::OnHookKeyDown(UINT nChar, LPARAM lParam) {
    CXTPControl* sel = GetSelected();
    // The selected control sees the key first, so an edit or combo box can use the arrows itself.
    if (sel && sel->OnHookKeyDown(nChar, lParam)) return TRUE;
    const BOOL vert = IsVerticalPosition();
    switch (nChar) {
    case VK_LEFT:
    case VK_UP:
        // True for the arrow that runs along the bar: Left on a horizontal bar, Up on a vertical
        // one. The other arrow is left unused.
        if ((nChar == VK_LEFT) != static_cast<bool>(vert)) {
            SetSelected(GetNext(m_nSelected, -1), TRUE);
            return TRUE;
        }
        return FALSE;
    case VK_RIGHT:
    case VK_DOWN:
        if ((nChar == VK_RIGHT) != static_cast<bool>(vert)) {
            SetSelected(GetNext(m_nSelected, 1), TRUE);
            return TRUE;
        }
        // The arrow across the bar opens the selected pop-up: Down on a horizontal bar, Right on a
        // vertical one.
        if (sel && dynamic_cast<CXTPControlPopup*>(sel)) return ProcessSpecialKey(xtpKeyPopup) == xtpSpecialKeyHandled;
        return FALSE;
    default: {
        const int key = SpecialKeyOf(nChar);
        if (key < 0) return FALSE;
        // Passing through is not possible while the bar itself has the
        // keyboard: the key is then simply used up.
        return ProcessSpecialKey(static_cast<XTPSpecialKey>(key)) != xtpSpecialKeyUnused;
    }
    }
}

int CXTPCommandBar::SpecialKeyOf(UINT nChar) {
    switch (nChar) {
    // A negative key state means the key is held, so Shift+Tab goes backwards.
    case VK_TAB: return (::GetKeyState(VK_SHIFT) < 0) ? xtpKeyPrev : xtpKeyNext;
    case VK_BACK: return xtpKeyBack;
    case VK_ESCAPE: return xtpKeyEscape;
    case VK_RETURN: return xtpKeyReturn;
    case VK_HOME: return xtpKeyHome;
    case VK_END: return xtpKeyEnd;
    default: return -1;
    }
}

BOOL CXTPCommandBar::ProcessSpecialKey(XTPSpecialKey key) {
    // Special keys mean something only in tracking mode; otherwise they are reported as unused.
    if (!m_bTracking) return xtpSpecialKeyUnused;
    CXTPControl* sel = GetSelected();
    switch (key) {
    case xtpKeyNext:
    case xtpKeyPrev:
        SetSelected(GetNext(m_nSelected, key == xtpKeyNext ? 1 : -1), TRUE);
        return xtpSpecialKeyHandled;
    case xtpKeyHome:
    case xtpKeyEnd:
        // Home searches forward from before the first control, End backwards from past the last
        // one: with four controls End starts at (4 - 1 + 4) % 4 = 3. Controls that cannot take the
        // keyboard are skipped in that direction.
        SetSelected(key == xtpKeyHome ? GetNext(-1, 1) : GetNext(GetControlCount(), -1), TRUE);
        return xtpSpecialKeyHandled;
    case xtpKeyPopup:
        if (sel && dynamic_cast<CXTPControlPopup*>(sel)) {
            OpenPopupControl(m_nSelected, TRUE, TRUE);
            return xtpSpecialKeyHandled;
        }
        return xtpSpecialKeyUnused;
    case xtpKeyReturn:
        if (!sel) return xtpSpecialKeyUnused;
        sel->OnClick(TRUE);
        return xtpSpecialKeyHandled;
    case xtpKeyEscape:
        // Leaving tracking mode also closes the open pop-up and clears the selection.
        SetTrackingMode(FALSE);
        return xtpSpecialKeyHandled;
    case xtpKeyBack:
    default:
        return xtpSpecialKeyUnused;
    }
}

// ----------------------------------------------------------------------------
// Mouse

void CXTPCommandBar::OnControlClicked(CXTPControl* pControl, CPoint point) { pControl->OnClick(FALSE, point); }

void CXTPCommandBar::ShowExpandPopup() {
    if (!m_pCommandBars) return;
    CXTPPopupBar* popup = CXTPPopupBar::CreatePopupBar(m_pCommandBars);
    // Collects the controls the layout left out of a tool bar; other kinds of bar have none
    // collected.
    if (auto* tb = dynamic_cast<CXTPToolBar*>(this)) m_pCommandBars->GetHiddenControls(tb, popup);
    CRect rc = m_rcExpand;
    ClientToScreen(&rc);
    // Draws the expand button as open while the pop-up is up.
    m_nPopuped = -2;
    InvalidateRect(&m_rcExpand, FALSE);
    CXTPCommandBars::TrackPopupMenu(popup, 0, rc.left, rc.bottom, GetSite(), &rc, GetSite());
    popup->InternalRelease();
    m_nPopuped = -1;
    // The command run from the pop-up may have ended the bar's window.
    if (m_hWnd) InvalidateRect(&m_rcExpand, FALSE);
}

void CXTPCommandBar::OnMouseMove(UINT nFlags, CPoint point) {
    // While menus are tracked the tracker gets every move in screen coordinates, because the
    // pointer may belong to another bar or pop-up than the one that received the message.
    if (m_pCommandBars && m_pCommandBars->IsTracking()) {
        CPoint pt = point;
        ClientToScreen(&pt);
        m_pCommandBars->GetTracker()->OnMouseMessage(WM_MOUSEMOVE, pt);
        return;
    }
    if (m_bDragging) {
        CPoint screen = point;
        ClientToScreen(&screen);
        if (auto* tb = dynamic_cast<CXTPToolBar*>(this)) {
            // The drag starts only beyond 4 pixels, both directions added: a move by 3 and 1 does
            // nothing, one by 3 and 2 does.
            if (std::abs(screen.x - m_ptDragStart.x) + std::abs(screen.y - m_ptDragStart.y) > 4 && m_pCommandBars) {
                // Dragged by the gripper: dock where the pointer is, or float.
                XTPBarPosition target = xtpBarFloating;
                for (int side = 0; side < 4; ++side) {
                    CXTPDockBar* dock = m_pCommandBars->GetDockBar(static_cast<XTPBarPosition>(side));
                    if (!dock || !dock->GetSafeHwnd()) continue;
                    CRect rc;
                    dock->GetWindowRect(&rc);
                    // Top and bottom (0 and 1) are widened by 12 pixels vertically, left and right
                    // horizontally, so even a side with no bars and no thickness can be hit.
                    rc.InflateRect(side >= 2 ? 12 : 0, side < 2 ? 12 : 0);
                    // xtpFlagAlignTop, Bottom, Left and Right are 1 << the side's position.
                    if (rc.PtInRect(screen) && (m_dwFlags & (1u << side))) {
                        target = static_cast<XTPBarPosition>(side);
                        break;
                    }
                }
                // No side accepts the bar here and it may not float: it stays where it is, and the
                // drag goes on.
                if (target == xtpBarFloating && !(m_dwFlags & xtpFlagFloating)) return;
                if (target == xtpBarFloating) {
                    CRect rc;
                    GetWindowRect(&rc);
                    // Keeps the bar's size and puts its corner 10 pixels up and left of the
                    // pointer.
                    tb->SetFloatingRect(CRect(screen.x - 10, screen.y - 10, screen.x - 10 + rc.Width(), screen.y - 10 + rc.Height()));
                    // The drag ends before the bar floats, since its window is about to change
                    // place.
                    m_bDragging = FALSE;
                    ReleaseCapture();
                    tb->SetPosition(xtpBarFloating);
                    return;
                }
                CXTPDockBar* dock = m_pCommandBars->GetDockBar(target);
                int row = -1, offset = 0;
                dock->HitTestPlace(screen, row, offset);
                if (target != m_barPosition) {
                    // On a change of side, row and offset are stored before SetPosition docks the
                    // bar. On the same side only the place changes. Either way the drag goes on
                    // until the button comes up.
                    tb->m_nDockRow = row;
                    tb->m_nDockOffset = offset;
                    tb->SetPosition(target);
                } else {
                    tb->SetDockPlace(row, offset);
                }
            }
        }
        return;
    }
    if (!m_bMouseTracked) {
        TRACKMOUSEEVENT tme{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
        ::TrackMouseEvent(&tme);
        // A TME_LEAVE request is used up by one WM_MOUSELEAVE; OnMouseLeave clears this flag so
        // that the next move asks again.
        m_bMouseTracked = TRUE;
    }
    CXTPControl* hit = HitTest(point);
    if (m_nPressed >= 0) {
        // A pressed button shows pressed only while the pointer is over it.
        CXTPControl* pressed = GetControl(m_nPressed);
        if (pressed) pressed->SetPressed(pressed->GetRect().PtInRect(point) ? 1 : 0);
    }
    int index = hit && hit->GetEnabled() ? hit->GetIndex() : -1;
    // Pop-ups highlight disabled items too, other bars do not.
    if (hit && !hit->GetEnabled() && m_barType == xtpBarTypePopup) index = hit->GetIndex();
    if (index < 0 && m_rcExpand.PtInRect(point)) index = -2;
    SetSelected(index);
    if (hit) hit->OnMouseMove(point);
    if (m_pCommandBars) m_pCommandBars->GetToolTipContext()->FilterToolTipMessage(this, WM_MOUSEMOVE, nFlags, MAKELPARAM(point.x, point.y));
}

void CXTPCommandBar::OnMouseLeave() {
    m_bMouseTracked = FALSE;
    if (m_pCommandBars && m_pCommandBars->IsTracking()) return;
    // With a control's pop-up open, its highlight stays although the pointer has left.
    if (m_nPopuped < 0) SetSelected(-1);
    if (m_pCommandBars) m_pCommandBars->GetToolTipContext()->FilterToolTipMessage(this, WM_MOUSELEAVE, 0, 0);
}

void CXTPCommandBar::OnLButtonDown(UINT nFlags, CPoint point) {
    if (m_pCommandBars) m_pCommandBars->GetToolTipContext()->FilterToolTipMessage(this, WM_LBUTTONDOWN, nFlags, MAKELPARAM(point.x, point.y));
    if (m_pCommandBars && m_pCommandBars->IsTracking()) {
        CPoint pt = point;
        ClientToScreen(&pt);
        m_pCommandBars->GetTracker()->OnMouseMessage(WM_LBUTTONDOWN, pt);
        return;
    }
    // Only tool bars that are not stretched can be dragged by the gripper.
    if (!m_rcGripper.IsRectEmpty() && m_rcGripper.PtInRect(point) && dynamic_cast<CXTPToolBar*>(this) &&
        !(m_dwFlags & xtpFlagStretched)) {
        m_bDragging = TRUE;
        m_ptDragStart = point;
        // Kept in screen coordinates, because the bar itself moves under the pointer during the
        // drag.
        ClientToScreen(&m_ptDragStart);
        SetCapture();
        return;
    }
    if (m_rcExpand.PtInRect(point)) {
        ShowExpandPopup();
        return;
    }
    CXTPControl* hit = HitTest(point);
    if (!hit || !hit->GetEnabled()) return;
    // Read before the click, which may run a command or a menu loop and remove the control.
    // Afterwards the control is looked up again by this index and compared before it is used.
    int index = hit->GetIndex();
    OnControlClicked(hit, point);
    // Still there and pressed: follow the button until it comes up.
    if (m_hWnd && index >= 0 && GetControl(index) == hit && hit->GetPressed()) {
        m_nPressed = index;
        SetCapture();
    }
}

void CXTPCommandBar::OnLButtonUp(UINT nFlags, CPoint point) {
    // The drag of a tracked pop-up of its own ends where the button is let go.
    if (IsTrackDragging() && m_pCommandBars && m_pCommandBars->IsTracking()) {
        CPoint pt = point;
        ClientToScreen(&pt);
        m_pCommandBars->GetTracker()->OnMouseMessage(WM_LBUTTONUP, pt);
        return;
    }
    if (m_bDragging) {
        m_bDragging = FALSE;
        ReleaseCapture();
        return;
    }
    if (m_nPressed >= 0) {
        int index = m_nPressed;
        // Must be cleared before the capture is released. Releasing it calls OnCaptureChanged,
        // which would take a pressed button as cancelled and unpress it before OnLButtonUp could
        // run.
        m_nPressed = -1;
        if (::GetCapture() == m_hWnd) ReleaseCapture();
        if (CXTPControl* c = GetControl(index)) c->OnLButtonUp(point);
        return;
    }
    CWnd::OnLButtonUp(nFlags, point);
}

// The second press of a double click counts as an ordinary press, so quick repeated clicks each
// take effect.
void CXTPCommandBar::OnLButtonDblClk(UINT nFlags, CPoint point) { OnLButtonDown(nFlags, point); }

void CXTPCommandBar::OnRButtonDown(UINT nFlags, CPoint point) {
    if (m_pCommandBars && m_pCommandBars->IsTracking()) {
        CPoint pt = point;
        ClientToScreen(&pt);
        m_pCommandBars->GetTracker()->OnMouseMessage(WM_RBUTTONDOWN, pt);
        return;
    }
    CWnd::OnRButtonDown(nFlags, point);
}

void CXTPCommandBar::OnRButtonUp(UINT nFlags, CPoint point) {
    if (m_pCommandBars && !m_pCommandBars->IsTracking() && m_barType != xtpBarTypePopup) {
        if (auto* tb = dynamic_cast<CXTPToolBar*>(this)) {
            CPoint pt = point;
            ClientToScreen(&pt);
            m_pCommandBars->ContextMenu(tb, pt);
            return;
        }
    }
    CWnd::OnRButtonUp(nFlags, point);
}

void CXTPCommandBar::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent == kHoverTimer) {
        // A timer repeats until killed; this makes the hover wait act once.
        KillTimer(kHoverTimer);
        m_nHoverTimer = 0;
        // The selection is read when the time is up, so what counts is the item the pointer rests
        // on then. A pop-up item opens; on any other item, or none, the open sub-pop-up closes.
        CXTPControl* sel = GetSelected();
        if (sel && dynamic_cast<CXTPControlPopup*>(sel)) {
            sel->OnMouseHover();
        } else if (m_barType == xtpBarTypePopup && m_nPopuped >= 0) {
            CloseOpenPopup();
        }
        return;
    }
    CWnd::OnTimer(nIDEvent);
}

void CXTPCommandBar::OnCaptureChanged(CWnd* pWnd) {
    if (m_nPressed >= 0 && (!pWnd || pWnd->GetSafeHwnd() != m_hWnd)) {
        // Capture lost to another window cancels the press: the button springs back without its
        // click being completed.
        if (CXTPControl* c = GetControl(m_nPressed)) c->SetPressed(0);
        m_nPressed = -1;
    }
    m_bDragging = FALSE;
    CWnd::OnCaptureChanged(pWnd);
}

void CXTPCommandBar::OnDestroy() {
    // Child windows of the controls are hidden and the command bars told before the base class
    // finishes the destruction.
    for (int i = 0; i < GetControlCount(); ++i) GetControl(i)->OnShowWindowsInBar(FALSE);
    if (m_pCommandBars) m_pCommandBars->OnBarDestroyed(this);
    CWnd::OnDestroy();
}

// ----------------------------------------------------------------------------
// Command update

void CXTPCommandBar::OnUpdateCmdUI() {
    // The site is the target of the command updates; without one the controls keep their state.
    CWnd* site = GetSite();
    if (!site) return;
    BOOL disable = AutoMenuEnable(site);
    UINT activeTemplate = m_pCommandBars ? m_pCommandBars->GetActiveDocTemplate() : 0;
    BOOL layout = FALSE;
    for (int i = 0; i < GetControlCount(); ++i) {
        CXTPControl* c = GetControl(i);
        const auto& templates = c->GetAssignedDocTemplates();
        if (!templates.empty() || !c->m_excludedTemplates.empty()) {
            // Hidden when templates are assigned and the active one is not among them, or when the
            // active one is excluded. A control assigned to 129 is hidden while 130 is active; one
            // with neither list is left alone.
            BOOL hide = (!templates.empty() && std::find(templates.begin(), templates.end(), activeTemplate) == templates.end()) ||
                        std::find(c->m_excludedTemplates.begin(), c->m_excludedTemplates.end(), activeTemplate) !=
                            c->m_excludedTemplates.end();
            // Only a real change asks for a layout, and that once after the loop, however many
            // controls changed.
            if (c->SetHideFlag(xtpHideDocTemplate, hide)) layout = TRUE;
        }
        c->UpdateCommandUI(site, disable);
    }
    if (layout) DelayLayout();
}

LRESULT CXTPCommandBar::OnIdleUpdateCmdUI(WPARAM, LPARAM) {
    // Hidden bars are skipped, which spares their handlers the calls.
    if (m_hWnd && IsWindowVisible()) {
        OnUpdateCmdUI();
        // Follows the update, which may have shown or hidden controls and so left a layout
        // pending.
        EnsureLayout();
    }
    return 0;
}

LRESULT CXTPCommandBar::OnSizeParentMsg(WPARAM, LPARAM) { return 0; }

// Gives the tooltip for the control at a point: its own tip, or else its caption without the
// mnemonic mark. Returns the control's id, or -1 for no tooltip, which is also the answer for
// edits, custom controls, menu bars and, unless the option allows it, pop-ups.
INT_PTR CXTPCommandBar::OnToolHitTest(CPoint point, TOOLINFO* pTI) const {
    CXTPControl* c = HitTest(point);
    if (!c || c->GetType() == xtpControlCustom || c->GetType() == xtpControlEdit) return -1;
    if (m_barType == xtpBarTypePopup && !(m_pCommandBars && m_pCommandBars->GetCommandBarsOptions()->bShowPopupBarToolTips))
        return -1;
    if (m_barType == xtpBarTypeMenuBar) return -1;
    CString tip = c->GetTooltip();
    if (tip.IsEmpty()) tip = CXTPPaintManager::StripMnemonics(c->GetCaption().GetString());
    if (tip.IsEmpty()) return -1;
    // Adds the accelerator of a command to the tip, as in "Save (Ctrl+S)".
    if (m_pCommandBars && m_pCommandBars->GetCommandBarsOptions()->bToolBarAccelTips && c->GetID() > 0) {
        CString keys;
        if (m_pCommandBars->GetShortcutManager()->FindDefaultAccelerator(static_cast<UINT>(c->GetID()), keys))
            tip += " (" + keys + ")";
    }
    // pTI may be null when only the id is wanted.
    if (pTI) CXTPToolTipContext::FillInToolInfo(pTI, m_hWnd, c->GetRect(), c->GetID(), tip, tip, c->GetDescription());
    return c->GetID();
}

// Serves both saving and loading: the values pass through locals, which hold the present state
// when saving and are copied back only when loading. The title is exchanged in the member itself.
void CXTPCommandBar::DoPropExchange(CXTPPropExchange* pPX) {
    DWORD id = m_nBarID;
    PX_DWord(pPX, "BarID", id, 0);
    PX_String(pPX, "Title", m_strTitle, "");
    BOOL visible = IsVisible();
    PX_Bool(pPX, "Visible", visible, TRUE);
    int position = m_barPosition;
    PX_Int(pPX, "Position", position, xtpBarTop);
    if (pPX->IsLoading()) {
        m_nBarID = id;
        m_bVisible = visible;
        // A stored number outside the range cannot become an invalid position: -3 gives 0, and one
        // above xtpBarNone gives xtpBarNone. Only the members are set here; no window is shown or
        // moved.
        m_barPosition = static_cast<XTPBarPosition>(std::clamp(position, 0, static_cast<int>(xtpBarNone)));
    }
}
