// The paint manager: fonts, metrics and the drawing of command bars, their
// controls and the status bar, in the kit's flat light look.
#include "kit/xtpcommandbars.h"
#include "kit/xtpstatusbar.h"
#include "kit/xtptheme.h"
#include "theme/themeinternal.h"

#include <algorithm>
#include <cstring>
#include <memory>

using namespace xtpkit_internal;

namespace {

// Draws command bars, their controls and the status bar through one process-wide paint manager,
// held by the pointer below, created on first use and freed by Done(). CreateTheme picks the
// subclass; CreateFonts builds the fonts and m_nTextHeight, on which the size calculations for
// bars, controls and captions rest. The control methods work out a size first, return it when
// bDraw is false, and otherwise also paint into the rectangle the control already holds, so
// measuring and drawing share the same arithmetic. DrawControl chooses between a menu-row layout
// and a toolbar layout by the type of the parent bar. Colours come from GetXtremeColor.
std::unique_ptr<CXTPPaintManager>& GlobalManager() {
    static auto* p = new std::unique_ptr<CXTPPaintManager>;
    return *p;
}

LOGFONT DefaultFont() {
    LOGFONT lf{};
    // A negative height asks GDI for the character height, without internal leading, rather than
    // the cell height.
    lf.lfHeight = -13;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    // The copy stops one byte short of the array, and the structure was zeroed above, so the face
    // name stays terminated.
    std::strncpy(lf.lfFaceName, "Microsoft JhengHei", sizeof(lf.lfFaceName) - 1);
    return lf;
}

// A null control, or one without a parent bar, counts as not being on a pop-up, so DrawControl
// sends it to the toolbar layout.
bool IsPopupParent(CXTPControl* pControl) {
    CXTPCommandBar* bar = pControl ? pControl->GetParent() : nullptr;
    return bar && bar->GetType() == xtpBarTypePopup;
}

} // namespace

// The second argument must name the direct base class, because IsKindOf walks this chain. The
// Ribbon theme therefore also counts as 2007, 2003 and Office, while the default theme derives
// straight from the paint manager.
IMPLEMENT_DYNAMIC(CXTPPaintManager, CCmdTarget)
IMPLEMENT_DYNAMIC(CXTPDefaultTheme, CXTPPaintManager)
IMPLEMENT_DYNAMIC(CXTPOfficeTheme, CXTPPaintManager)
IMPLEMENT_DYNAMIC(CXTPOffice2003Theme, CXTPOfficeTheme)
IMPLEMENT_DYNAMIC(CXTPOffice2007Theme, CXTPOffice2003Theme)
IMPLEMENT_DYNAMIC(CXTPRibbonTheme, CXTPOffice2007Theme)

CXTPPaintManager::CXTPPaintManager() {
    // m_lfRegular must be filled before CreateFonts runs, and it is kept so that RefreshMetrics
    // can rebuild the fonts later.
    m_lfRegular = DefaultFont();
    CreateFonts(m_lfRegular);
}

CXTPPaintManager::~CXTPPaintManager() = default;

// Drops one reference and deletes the object when none are left. The manager held by
// GlobalManager() is exempt, since its unique_ptr owns it and deleting it here would lead to a
// second delete.
void CXTPPaintManager::InternalRelease() {
    if (--m_nRefs > 0) return;
    if (GlobalManager().get() == this) return;  // the global one lives until Done()
    delete this;
}

// Returns a new manager that the caller must own; SetTheme and XTPPaintManager hand it straight to
// the global pointer. Values without a case of their own, xtpThemeOffice2000 among them, give
// CXTPDefaultTheme.
CXTPPaintManager* CXTPPaintManager::CreateTheme(XTPPaintTheme paintTheme) {
    CXTPPaintManager* p = nullptr;
    switch (paintTheme) {
    case xtpThemeOfficeXP: p = new CXTPOfficeTheme; break;
    case xtpThemeOffice2003: p = new CXTPOffice2003Theme; break;
    case xtpThemeOffice2007: p = new CXTPOffice2007Theme; break;
    case xtpThemeRibbon: p = new CXTPRibbonTheme; break;
    default: p = new CXTPDefaultTheme; break;
    }
    // The theme id is stored before the refresh, so anything RefreshMetrics reaches already sees
    // the final value.
    p->m_themeCurrent = paintTheme;
    p->RefreshMetrics();
    return p;
}

// The new manager is fully built before reset() deletes the previous one. Pointers obtained
// earlier from XTPPaintManager() are stale after this call, so fetch the manager again instead of
// keeping it.
void CXTPPaintManager::SetTheme(XTPPaintTheme paintTheme) {
    GlobalManager().reset(CreateTheme(paintTheme));
    NotifyThemeChanged();
}

// Takes ownership: the theme must have been allocated with new, because the global pointer later
// deletes it. Null is ignored and leaves the current theme in place.
void CXTPPaintManager::SetCustomTheme(CXTPPaintManager* pTheme) {
    if (!pTheme) return;
    GlobalManager().reset(pTheme);
    // The theme is already global here, so code that calls XTPPaintManager() during the refresh or
    // the notification gets the new one.
    pTheme->RefreshMetrics();
    NotifyThemeChanged();
}

void CXTPPaintManager::Done() { GlobalManager().reset(); }

// Creates the default theme on demand, so the result is not null. A call after Done() builds a new
// manager rather than failing.
CXTPPaintManager* XTPPaintManager() {
    auto& g = GlobalManager();
    if (!g) g.reset(CXTPPaintManager::CreateTheme(xtpThemeOffice2000));
    return g.get();
}

// Rebuilds the five fonts from one description and then measures the text height. It runs at
// construction and again on each refresh or font change, which is why the existing fonts are
// released first.
void CXTPPaintManager::CreateFonts(const LOGFONT& lf) {
    m_fntRegular.DeleteObject();
    m_fntRegularBold.DeleteObject();
    m_fntIcon.DeleteObject();
    m_fntSmCaption.DeleteObject();
    m_fntVert.DeleteObject();
    m_fntRegular.CreateFontIndirect(&lf);
    LOGFONT bold = lf;
    bold.lfWeight = FW_BOLD;
    m_fntRegularBold.CreateFontIndirect(&bold);
    m_fntIcon.CreateFontIndirect(&lf);
    LOGFONT cap = lf;
    cap.lfWeight = FW_BOLD;
    m_fntSmCaption.CreateFontIndirect(&cap);
    LOGFONT vert = lf;
    // The angle is in tenths of a degree, so 2700 is 270 degrees and text runs downwards.
    // Escapement and orientation are set alike because GDI's compatible mode expects them to
    // match.
    vert.lfEscapement = 2700;
    vert.lfOrientation = 2700;
    m_fntVert.CreateFontIndirect(&vert);
    TEXTMETRIC tm{};
    CDC* dc = MeasureDC();
    // The text height has to be read with the regular font selected. The former font goes back
    // afterwards, so the measuring DC does not still hold m_fntRegular when the next call deletes
    // it.
    CFont* old = dc->SelectObject(&m_fntRegular);
    dc->GetTextMetrics(&tm);
    dc->SelectObject(old);
    // A floor of 12 keeps rows usable with a tiny font; a measured height of 16 is taken as it is.
    m_nTextHeight = std::max<int>(12, tm.tmHeight);
}

void CXTPPaintManager::RefreshMetrics() { CreateFonts(m_lfRegular); }

// A null pLogFont or a set bUseStandardFont returns to the default font. The choice is stored in
// m_lfRegular, so later refreshes of this manager keep it.
void CXTPPaintManager::SetCommandBarsFontIndirect(const LOGFONT* pLogFont, BOOL bUseStandardFont) {
    m_lfRegular = (pLogFont && !bUseStandardFont) ? *pLogFont : DefaultFont();
    CreateFonts(m_lfRegular);
}

// Removes the mnemonic markers in place: "&File" becomes "File" and "Save && Exit" becomes "Save &
// Exit". A lone '&' at the end of the text is dropped.
void CXTPPaintManager::StripMnemonics(CString& strClear) {
    const std::string& s = strClear.str();
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '&') {
            if (i + 1 < s.size() && s[i + 1] == '&') {
                out += '&';
                // Steps over the second '&' of the pair; otherwise the next pass would treat it as
                // a marker of its own.
                ++i;
            }
            continue;  // a single '&' marks the next character
        }
        out += s[i];
    }
    strClear = CString(out.c_str());
}

// Works on a copy and accepts null, which gives an empty string.
CString CXTPPaintManager::StripMnemonics(LPCSTR lpszText) {
    CString s = lpszText ? lpszText : "";
    StripMnemonics(s);
    return s;
}

// ----------------------------------------------------------------------------
// Command bars

void CXTPPaintManager::FillCommandBarEntry(CDC* pDC, CXTPCommandBar* pBar) {
    // Paints the background of the whole client area, so it has to come before the controls. The
    // order within a case matters too: face first, then gutter, frame and joins on top.
    CRect rc;
    pBar->GetClientRect(&rc);
    switch (pBar->GetType()) {
    case xtpBarTypePopup: {
        pDC->FillSolidRect(rc, GetXtremeColor(XPCOLOR_POPUP_FACE));
        // Combo box lists are pop-up bars as well, but their rows have no icon column, so they get
        // no gutter.
        if (!pBar->IsKindOf(RUNTIME_CLASS(CXTPControlComboBoxList))) {
            CSize icon = pBar->GetIconSize();
            // The gutter is as wide as the one DrawControlPopupParent reserves, icon width plus
            // 10: 26 pixels for 16-pixel icons. Change both together, or icons and captions drift
            // off the strip. The one-pixel inset leaves room for the frame.
            DrawPopupBarGripper(pDC, rc.left + 1, rc.top + 1, icon.cx + 10, rc.Height() - 2);
        }
        FrameRect(pDC, rc, GetXtremeColor(XPCOLOR_MENUBAR_BORDER));
        // Must follow FrameRect, because it paints over part of the top border. The cast relies on
        // bars of pop-up type being CXTPPopupBar objects.
        FillIntersectRect(pDC, static_cast<CXTPPopupBar*>(pBar), GetXtremeColor(XPCOLOR_MENUBAR_EXPANDED));
        break;
    }
    case xtpBarTypeMenuBar:
        pDC->FillSolidRect(rc, GetXtremeColor(XPCOLOR_MENUBAR_FACE));
        // A docked menu bar gets a line along its bottom edge; a floating one does not.
        if (pBar->GetPosition() != xtpBarFloating)
            pDC->FillSolidRect(rc.left, rc.bottom - 1, rc.Width(), 1, GetXtremeColor(XPCOLOR_SEPARATOR));
        break;
    default:
        pDC->FillSolidRect(rc, GetXtremeColor(XPCOLOR_TOOLBAR_FACE));
        if (pBar->GetPosition() == xtpBarFloating)
            FrameRect(pDC, rc, GetXtremeColor(XPCOLOR_FLOATBAR_BORDER));
        break;
    }
}

// Returns the space the gripper takes along the bar, 8 pixels, or an empty size when the bar has
// none. The answer does not depend on bDraw, so layout and painting agree.
CSize CXTPPaintManager::DrawCommandBarGripper(CDC* pDC, CXTPCommandBar* pBar, BOOL bDraw) {
    if (pBar->GetType() == xtpBarTypePopup || pBar->GetPosition() == xtpBarFloating ||
        pBar->GetPosition() == xtpBarPopup || !pBar->GetShowGripper())
        return CSize(0, 0);
    DWORD flags = pBar->GetFlags();
    // A bar that can neither align to a side nor float cannot be dragged anywhere, and a stretched
    // bar fills its row, so neither shows a gripper.
    if (!(flags & (xtpFlagAlignAny | xtpFlagFloating)) || (flags & xtpFlagStretched)) return CSize(0, 0);
    CRect rc;
    pBar->GetClientRect(&rc);
    BOOL vert = pBar->IsVerticalPosition();
    if (bDraw) {
        COLORREF clr = GetXtremeColor(XPCOLOR_TOOLBAR_GRIPPER);
        if (!vert) {
            // Dots of 2 by 2 pixels repeat every 4 pixels, and the loop condition keeps the last
            // one whole. With top 0 and bottom 26 they start at 5, 9, 13 and 17; 21 would end at
            // 23, past the limit of 22.
            for (int y = rc.top + 5; y + 2 <= rc.bottom - 4; y += 4) pDC->FillSolidRect(rc.left + 3, y, 2, 2, clr);
        } else {
            for (int x = rc.left + 5; x + 2 <= rc.right - 4; x += 4) pDC->FillSolidRect(x, rc.top + 3, 2, 2, clr);
        }
    }
    return vert ? CSize(0, 8) : CSize(8, 0);
}

// The CRect is used as four margins (left, top, right, bottom), not as an area.
CRect CXTPPaintManager::GetCommandBarBorders(CXTPCommandBar* pBar) {
    switch (pBar->GetType()) {
    case xtpBarTypePopup: return CRect(1, 3, 1, 3);
    case xtpBarTypeMenuBar: return CRect(2, 1, 2, 2);
    default: return pBar->GetPosition() == xtpBarFloating ? CRect(3, 3, 3, 3) : CRect(2, 2, 2, 2);
    }
}

// The line is drawn 4 pixels before the control, outside its own rectangle, so the layout has to
// leave a gap there. Nothing is measured: without bDraw the call does nothing.
void CXTPPaintManager::DrawCommandBarSeparator(CDC* pDC, CXTPCommandBar* pBar, CXTPControl* pControl, BOOL bDraw) {
    if (!bDraw || !pControl) return;
    CRect rc = pControl->GetRect();
    COLORREF clr = GetXtremeColor(XPCOLOR_SEPARATOR);
    if (pBar->GetType() == xtpBarTypePopup) {
        CRect client;
        pBar->GetClientRect(&client);
        // On a pop-up the line starts past the gutter, at 30 pixels for 16-pixel icons, and stops
        // 4 pixels short of the right edge.
        int x = client.left + pBar->GetIconSize().cx + 14;
        pDC->FillSolidRect(x, rc.top - 4, client.right - 4 - x, 1, clr);
    } else if (pBar->IsVerticalPosition()) {
        // On a vertical bar the controls are stacked, so the separator is a horizontal line above
        // the control; on a horizontal bar it is an upright line to its left.
        pDC->FillSolidRect(rc.left + 3, rc.top - 4, rc.Width() - 6, 1, clr);
    } else {
        pDC->FillSolidRect(rc.left - 4, rc.top + 3, 1, rc.Height() - 6, clr);
    }
}

CSize CXTPPaintManager::DrawControl(CDC* pDC, CXTPControl* pControl, BOOL bDraw) {
    if (IsPopupParent(pControl)) return DrawControlPopupParent(pDC, pControl, bDraw);
    return DrawControlToolBarParent(pDC, pControl, bDraw);
}

// A control without a parent bar is measured with 16 by 16 icons.
CSize CXTPPaintManager::GetIconSize(CXTPControl* pControl) const {
    CXTPCommandBar* bar = pControl->GetParent();
    return bar ? bar->GetIconSize() : CSize(16, 16);
}

// The order of the tests sets the priority. Disabled wins over everything, and menu bar text keeps
// one colour whether or not it is selected or open, since that test comes before the pressed and
// selected ones.
COLORREF CXTPPaintManager::GetControlTextColor(CXTPControl* pControl) {
    if (!pControl->GetEnabled()) return GetXtremeColor(XPCOLOR_DISABLED);
    CXTPCommandBar* bar = pControl->GetParent();
    if (bar && bar->GetType() == xtpBarTypeMenuBar) return GetXtremeColor(XPCOLOR_MENUBAR_TEXT);
    if (pControl->GetPressed() || pControl->GetPopuped()) return GetXtremeColor(XPCOLOR_PUSHED_TEXT);
    if (pControl->GetSelected()) return GetXtremeColor(XPCOLOR_HIGHLIGHT_TEXT);
    return GetXtremeColor(XPCOLOR_TOOLBAR_TEXT);
}

// Draws the caption on one line, centred vertically and cut with an ellipsis if it does not fit.
// The unnamed parameters have no effect.
void CXTPPaintManager::DrawControlText(CDC* pDC, CXTPControl* pControl, CRect rcText, BOOL, BOOL bCentre, BOOL) {
    CString caption = pControl->GetCaption();
    if (caption.IsEmpty()) return;
    CXTPCommandBar* bar = pControl->GetParent();
    UINT fmt = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | (bCentre ? DT_CENTER : DT_LEFT);
    // DT_HIDEPREFIX only suppresses the underline; the '&' itself is still consumed and not
    // printed.
    if (bar && !bar->IsKeyboardCuesVisible()) fmt |= DT_HIDEPREFIX;
    CFont* old = pDC->SelectObject(pControl->IsItemDefault() ? &m_fntRegularBold : &m_fntRegular);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(GetControlTextColor(pControl));
    pDC->DrawText(caption, &rcText, fmt);
    pDC->SelectObject(old);
}

void CXTPPaintManager::DrawSplitArrow(CDC* pDC, CRect rc, CXTPControl* pControl, BOOL) {
    COLORREF clr = pControl->GetEnabled() ? GetXtremeColor(XPCOLOR_TOOLBAR_TEXT) : GetXtremeColor(XPCOLOR_DISABLED);
    CXTPDrawHelpers::DrawArrow(pDC, CPoint(rc.CenterPoint().x, rc.CenterPoint().y + 1), 4, CXTPDrawHelpers::arrowDown, clr);
}

// Draws the state background behind a control. States overlap, so the tests run by priority:
// pop-up row, open, disabled, pressed, selected, checked. A control in none of these states gets
// nothing and the bar shows through.
void CXTPPaintManager::DrawRectangle(CDC* pDC, CRect rc, BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bChecked,
                                     BOOL bPopuped, XTPBarType barType, XTPBarPosition barPosition) {
    if (barType == xtpBarTypePopup) {
        // Menu rows show only the selection here; the checked box is drawn by
        // DrawControlPopupParent.
        if (bSelected && bEnabled) FillRoundRect(pDC, rc, GetXtremeColor(XPCOLOR_HIGHLIGHT), CLR_NONE, 4);
        return;
    }
    if (bPopuped) {
        if (barType == xtpBarTypeMenuBar) {
            pDC->FillSolidRect(rc, GetXtremeColor(XPCOLOR_MENUBAR_EXPANDED));
            COLORREF b = GetXtremeColor(XPCOLOR_MENUBAR_BORDER);
            // Only the top, left and right edges are drawn. The bottom stays open so that the menu
            // title runs into its pop-up, whose border FillIntersectRect opens at the same place.
            pDC->FillSolidRect(rc.left, rc.top, rc.Width(), 1, b);
            pDC->FillSolidRect(rc.left, rc.top, 1, rc.Height(), b);
            pDC->FillSolidRect(rc.right - 1, rc.top, 1, rc.Height(), b);
        } else {
            FillRoundRect(pDC, rc, GetXtremeColor(XPCOLOR_HIGHLIGHT_PUSHED), GetXtremeColor(XPCOLOR_HIGHLIGHT_PUSHED_BORDER));
        }
        return;
    }
    if (!bEnabled) {
        // A disabled control does not react to hover or press, but a checked one keeps an outline
        // so that its state can still be read.
        if (bChecked) FillRoundRect(pDC, rc, CLR_NONE, GetXtremeColor(XPCOLOR_HIGHLIGHT_DISABLED_BORDER));
        return;
    }
    // Hovering over a checked control uses the pushed colours, which sets it apart from one that
    // is only selected or only checked.
    if (bPressed || (bSelected && bChecked)) {
        FillRoundRect(pDC, rc, GetXtremeColor(XPCOLOR_HIGHLIGHT_PUSHED), GetXtremeColor(XPCOLOR_HIGHLIGHT_PUSHED_BORDER));
    } else if (bSelected) {
        FillRoundRect(pDC, rc, GetXtremeColor(XPCOLOR_HIGHLIGHT), GetXtremeColor(XPCOLOR_HIGHLIGHT_BORDER));
    } else if (bChecked) {
        FillRoundRect(pDC, rc, GetXtremeColor(XPCOLOR_HIGHLIGHT_CHECKED), GetXtremeColor(XPCOLOR_HIGHLIGHT_CHECKED_BORDER));
    }
    (void)barPosition;
}

void CXTPPaintManager::DrawControlEntry(CDC* pDC, CXTPControl* pControl) {
    CXTPCommandBar* bar = pControl->GetParent();
    XTPBarType type = bar ? bar->GetType() : xtpBarTypeNormal;
    XTPBarPosition pos = bar ? bar->GetPosition() : xtpBarTop;
    CRect rc = pControl->GetRect();
    // The highlight on a menu row is inset by 3 pixels on both sides, so it does not touch the
    // pop-up's frame.
    if (type == xtpBarTypePopup) rc.DeflateRect(3, 0);
    DrawRectangle(pDC, rc, pControl->GetSelected(), pControl->GetPressed() != 0, pControl->GetEnabled(),
                  pControl->GetChecked(), pControl->GetPopuped(), type, pos);
}

void CXTPPaintManager::DrawImage(CDC* pDC, CPoint pt, CSize sz, CXTPImageManagerIcon* pImage, BOOL bSelected,
                                 BOOL bPressed, BOOL bEnabled, BOOL bChecked, BOOL bPopuped, BOOL) {
    // Picks one image state by priority: disabled, pressed or open, hot, checked. Except for
    // disabled, a state is used only if the icon has an image for it, so a pressed icon without a
    // pressed image can still show its hot one.
    if (!pImage) return;
    XTPImageState state = xtpImageNormal;
    if (!bEnabled)
        state = xtpImageDisabled;
    else if ((bPressed || bPopuped) && pImage->HasImage(xtpImagePressed))
        state = xtpImagePressed;
    else if (bSelected && pImage->HasImage(xtpImageHot))
        state = xtpImageHot;
    else if (bChecked && pImage->HasImage(xtpImageChecked))
        state = xtpImageChecked;
    pImage->Draw(pDC, pt, state, sz);
}

CSize CXTPPaintManager::DrawControlToolBarParent(CDC* pDC, CXTPControl* pControl, BOOL bDraw) {
    // Resolves the style, computes the size, and draws only if asked. The returned size is the
    // control's wish; drawing uses GetRect(), which may be larger.
    CXTPCommandBar* bar = pControl->GetParent();
    const BOOL menuBar = bar && bar->GetType() == xtpBarTypeMenuBar;
    const CSize icon = GetIconSize(pControl);
    CXTPImageManagerIcon* image = pControl->GetImage(icon.cx);
    XTPButtonStyle style = pControl->GetStyle();
    // Automatic style: menu bars and labels show text, bars with text below icons show both, and
    // other controls show the icon. A control with a caption but no image falls back to the
    // caption; with neither, it stays an icon button.
    if (style == xtpButtonAutomatic) {
        if (menuBar || pControl->GetType() == xtpControlLabel)
            style = xtpButtonCaption;
        else if (bar && bar->IsTextBelowIcons())
            style = xtpButtonIconAndCaptionBelow;
        else
            style = image || pControl->GetCaption().IsEmpty() ? xtpButtonIcon : xtpButtonCaption;
    }
    if (bar && bar->IsTextBelowIcons() && style == xtpButtonIconAndCaption) style = xtpButtonIconAndCaptionBelow;
    const bool showIcon = style == xtpButtonIcon || style == xtpButtonIconAndCaption || style == xtpButtonIconAndCaptionBelow;
    const bool showText = style != xtpButtonIcon;
    const XTPControlType type = pControl->GetType();
    const bool split = type == xtpControlSplitButtonPopup;
    // A pop-up control on a menu bar gets no arrow, because its title alone opens the menu.
    const bool dropArrow = (type == xtpControlButtonPopup) || (type == xtpControlPopup && !menuBar);
    CString caption = pControl->GetCaption();
    CSize text = showText ? TextExtent(&m_fntRegular, caption, true) : CSize(0, 0);
    // An empty caption still counts as one line of text in height, but adds no width.
    if (showText && caption.IsEmpty()) text = CSize(0, m_nTextHeight);

    CSize sz;
    if (style == xtpButtonIconAndCaptionBelow) {
        // The height matches the offsets used for drawing below. With a 32-pixel icon and a text
        // height of 16 it is 58: the icon starts at 4, and the text area runs from 38 to 56.
        sz.cx = std::max<int>(icon.cx + 8, text.cx + 10);
        sz.cy = icon.cy + m_nTextHeight + 10;
    } else {
        int w = 0;
        if (showIcon) w += icon.cx;
        // The 5-pixel gap is the one added to x after the icon when drawing. A 16-pixel icon with
        // a 40-pixel caption gives 61, plus 14 of padding, so 75.
        if (showText && !caption.IsEmpty()) w += (showIcon ? 5 : 0) + text.cx;
        sz.cx = w + (showText ? (menuBar ? 16 : 14) : 8);
        sz.cy = std::max<int>(showIcon ? icon.cy + 7 : 0, m_nTextHeight + 9);
        // Keeps caption-only buttons as tall as icon buttons on the same toolbar.
        if (!showIcon && bar && !menuBar) sz.cy = std::max<int>(sz.cy, icon.cy + 7);
    }
    if (split) sz.cx += m_nSplitButtonDropDownWidth;
    else if (dropArrow) sz.cx += 10;
    // The bar's button size acts as a minimum, not a fixed size. The width applies only to plain
    // icon buttons, since captions and arrows need widths of their own.
    if (bar && !menuBar) {
        CSize btn = bar->GetButtonSize();
        if (btn.cx > 0 && style == xtpButtonIcon && !split && !dropArrow) sz.cx = std::max<int>(sz.cx, btn.cx);
        if (btn.cy > 0) sz.cy = std::max<int>(sz.cy, btn.cy);
    }
    if (!bDraw) return sz;

    CRect rc = pControl->GetRect();
    DrawControlEntry(pDC, pControl);
    CRect rcContent = rc;
    // The arrow part is cut from the right before the content is placed, so icon and text are
    // centred in what remains. The dividing line of a split button appears only while it is
    // selected or open.
    if (split) {
        CRect rcArrow(rc.right - m_nSplitButtonDropDownWidth, rc.top, rc.right, rc.bottom);
        rcContent.right = rcArrow.left;
        if (pControl->GetSelected() || pControl->GetPopuped())
            pDC->FillSolidRect(rcArrow.left, rc.top + 3, 1, rc.Height() - 6, GetXtremeColor(XPCOLOR_HIGHLIGHT_BORDER));
        DrawSplitArrow(pDC, rcArrow, pControl, FALSE);
    } else if (dropArrow) {
        CRect rcArrow(rc.right - 12, rc.top, rc.right - 2, rc.bottom);
        rcContent.right = rcArrow.left;
        DrawSplitArrow(pDC, rcArrow, pControl, FALSE);
    }
    // Pressing moves the content one pixel right and down. This affects only the side-by-side
    // layout further down.
    const int shift = (pControl->GetPressed() && !menuBar) ? 1 : 0;
    if (style == xtpButtonIconAndCaptionBelow) {
        CPoint pt(rcContent.CenterPoint().x - icon.cx / 2, rcContent.top + 4);
        if (image)
            DrawImage(pDC, pt, icon, image, pControl->GetSelected(), pControl->GetPressed(), pControl->GetEnabled(),
                      pControl->GetChecked(), pControl->GetPopuped());
        CRect rcText(rcContent.left + 2, pt.y + icon.cy + 2, rcContent.right - 2, rcContent.bottom - 2);
        DrawControlText(pDC, pControl, rcText, FALSE, TRUE, FALSE);
        return sz;
    }
    // With text, the content starts 7 pixels in; an icon alone is centred, so a 16-pixel icon in a
    // 24-pixel button starts at 4.
    int x = rcContent.left + (showText ? 7 : (rcContent.Width() - icon.cx) / 2) + shift;
    if (showIcon) {
        CPoint pt(x, rcContent.top + (rcContent.Height() - icon.cy) / 2 + shift);
        if (image) {
            DrawImage(pDC, pt, icon, image, pControl->GetSelected(), pControl->GetPressed(), pControl->GetEnabled(),
                      pControl->GetChecked(), pControl->GetPopuped());
        } else if (!showText) {
            // No image: a neutral square so that the button stays visible.
            FillRoundRect(pDC, CRect(pt, icon), GetXtremeColor(XPCOLOR_ICONSHADDOW), CLR_NONE, 3);
        }
        // The icon's space is skipped even when there is no image, so captions stay in line with
        // the width measured above.
        x += icon.cx + 5;
    }
    if (showText) {
        CRect rcText(x, rcContent.top + shift, rcContent.right - 4 + shift, rcContent.bottom + shift);
        // Captions without an icon are centred, except on a menu bar, where they start at the left
        // padding.
        DrawControlText(pDC, pControl, rcText, FALSE, !showIcon && !menuBar, FALSE);
    }
    return sz;
}

CSize CXTPPaintManager::DrawControlPopupParent(CDC* pDC, CXTPControl* pControl, BOOL bDraw) {
    // Lays out a menu row as gutter, caption, shortcut and arrow. The bar must share one gutter
    // width between its rows, so it comes from the bar's icon size and not from this control's
    // image.
    CXTPCommandBar* bar = pControl->GetParent();
    const CSize icon = bar ? bar->GetIconSize() : CSize(16, 16);
    const int gutter = icon.cx + 10;
    const XTPControlType type = pControl->GetType();
    const bool subMenu = type == xtpControlPopup || type == xtpControlButtonPopup || type == xtpControlSplitButtonPopup;
    CString caption = pControl->GetCaption();
    CString shortcut = pControl->GetShortcutText();
    CFont* font = pControl->IsItemDefault() ? &m_fntRegularBold : &m_fntRegular;
    CSize text = TextExtent(font, caption, true);
    CSize keys = shortcut.IsEmpty() ? CSize(0, 0) : TextExtent(&m_fntRegular, shortcut);
    CSize sz;
    // Example: a 16-pixel icon, a 60-pixel caption and a 30-pixel shortcut without a submenu give
    // 26 + 60 + 58 + 16 = 160, plus m_nPopupBarTextPadding. The 28 keeps caption and shortcut
    // apart; 22 instead of 16 makes room for the submenu arrow.
    sz.cx = gutter + m_nPopupBarTextPadding + text.cx + (keys.cx ? keys.cx + 28 : 0) + (subMenu ? 22 : 16);
    sz.cy = std::max<int>(m_nTextHeight + 9, icon.cy + 8);
    if (type == xtpControlLabel) sz.cx = text.cx + 16;
    if (!bDraw) return sz;

    CRect rc = pControl->GetRect();
    // A label is a heading with its own background, so it returns before any highlight, icon or
    // arrow is drawn. DT_NOPREFIX prints '&' literally here.
    if (type == xtpControlLabel) {
        pDC->FillSolidRect(rc, GetXtremeColor(XPCOLOR_LABEL));
        CRect rcText(rc.left + 8, rc.top, rc.right - 4, rc.bottom);
        CFont* old = pDC->SelectObject(&m_fntRegularBold);
        pDC->SetBkMode(TRANSPARENT);
        pDC->SetTextColor(GetXtremeColor(XPCOLOR_TOOLBAR_TEXT));
        pDC->DrawText(caption, &rcText, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
        pDC->SelectObject(old);
        return sz;
    }
    DrawControlEntry(pDC, pControl);
    const BOOL enabled = pControl->GetEnabled();
    CRect rcGutter(rc.left + 3, rc.top, rc.left + 3 + gutter - 2, rc.bottom);
    CXTPImageManagerIcon* image = pControl->GetImage(icon.cx);
    // Centres the icon in the gutter; for 16-pixel icons it starts 7 pixels from the row's left
    // edge.
    CPoint pt(rcGutter.left + (rcGutter.Width() - icon.cx) / 2, rc.top + (rc.Height() - icon.cy) / 2);
    // The checked box is drawn before the image, so it frames the icon. A row without an image
    // gets a dot for a radio button or a tick for other types.
    if (pControl->GetChecked()) {
        CRect box(pt, icon);
        box.InflateRect(2, 2);
        FillRoundRect(pDC, box, GetXtremeColor(XPCOLOR_HIGHLIGHT_CHECKED), GetXtremeColor(XPCOLOR_HIGHLIGHT_CHECKED_BORDER), 3);
        if (!image) {
            COLORREF clr = enabled ? GetXtremeColor(XPCOLOR_ACCENT) : GetXtremeColor(XPCOLOR_DISABLED);
            if (type == xtpControlRadioButton) {
                CPoint c = box.CenterPoint();
                FillRoundRect(pDC, CRect(c.x - 3, c.y - 3, c.x + 3, c.y + 3), clr, clr, 6);
            } else {
                CXTPDrawHelpers::DrawCheckMark(pDC, box, clr);
            }
        }
    }
    if (image)
        DrawImage(pDC, pt, icon, image, pControl->GetSelected(), FALSE, enabled, pControl->GetChecked(), FALSE, FALSE);
    CRect rcText(rc.left + gutter + m_nPopupBarTextPadding, rc.top, rc.right - (subMenu ? 22 : 12), rc.bottom);
    UINT fmt = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;
    if (bar && !bar->IsKeyboardCuesVisible()) fmt |= DT_HIDEPREFIX;
    CFont* old = pDC->SelectObject(font);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(enabled ? GetXtremeColor(XPCOLOR_MENUBAR_TEXT) : GetXtremeColor(XPCOLOR_DISABLED));
    pDC->DrawText(caption, &rcText, fmt);
    if (!shortcut.IsEmpty()) {
        // The caption may have used the bold font, but the shortcut was measured with the regular
        // one. The font saved before the caption is restored once, after both texts.
        pDC->SelectObject(&m_fntRegular);
        // The shortcut shares the caption's rectangle and is aligned to its right edge; the two
        // stay apart because of the width reserved when measuring.
        CRect rcKeys = rcText;
        pDC->SetTextColor(enabled ? GetXtremeColor(XPCOLOR_TAB_INACTIVE_TEXT) : GetXtremeColor(XPCOLOR_DISABLED));
        pDC->DrawText(shortcut, &rcKeys, DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOPREFIX);
    }
    pDC->SelectObject(old);
    if (subMenu) {
        COLORREF clr = enabled ? GetXtremeColor(XPCOLOR_MENUBAR_TEXT) : GetXtremeColor(XPCOLOR_DISABLED);
        if (type == xtpControlSplitButtonPopup)
            pDC->FillSolidRect(rc.right - 22, rc.top + 4, 1, rc.Height() - 8, GetXtremeColor(XPCOLOR_SEPARATOR));
        CXTPDrawHelpers::DrawArrow(pDC, CPoint(rc.right - 12, rc.CenterPoint().y), 4, CXTPDrawHelpers::arrowRight, clr);
    }
    return sz;
}

CSize CXTPPaintManager::DrawControlComboBox(CDC* pDC, CXTPControlComboBox* pControl, BOOL bDraw) {
    // The measured width is the box plus an optional label, and drawing anchors the box to the
    // right edge, so extra room in the control falls between label and box.
    const bool popup = IsPopupParent(pControl);
    int width = pControl->GetWidth() > 0 ? pControl->GetWidth() : 120;
    CSize label(0, 0);
    // The caption goes before the box on a pop-up bar, and on any bar for a
    // control whose style shows its caption.
    const XTPButtonStyle style = pControl->GetStyle();
    const bool captionStyle =
        style == xtpButtonCaption || style == xtpButtonIconAndCaption || style == xtpButtonCaptionAndDescription;
    if ((popup || captionStyle) && !pControl->GetCaption().IsEmpty())
        label = TextExtent(&m_fntRegular, pControl->GetCaption(), true);
    // With a 40-pixel caption and a 120-pixel box the width is 172: the label spans 8 to 48 and
    // the box starts at 52. The height is at least 22.
    CSize sz(width + (label.cx ? label.cx + 12 : 0), std::max<int>(m_nTextHeight + 9, 22));
    if (!bDraw) return sz;
    CRect rc = pControl->GetRect();
    if (label.cx) {
        CRect rcLabel(rc.left + 8, rc.top, rc.left + 8 + label.cx, rc.bottom);
        CFont* old = pDC->SelectObject(&m_fntRegular);
        pDC->SetBkMode(TRANSPARENT);
        pDC->SetTextColor(GetControlTextColor(pControl));
        pDC->DrawText(pControl->GetCaption(), &rcLabel, DT_SINGLELINE | DT_VCENTER);
        pDC->SelectObject(old);
    }
    CRect rcBox(rc.right - width, rc.top + 1, rc.right, rc.bottom - 1);
    // An open list keeps the box highlighted even after the pointer has left it.
    const BOOL hot = pControl->GetSelected() || pControl->GetDroppedState();
    COLORREF border = !pControl->GetEnabled() ? GetXtremeColor(XPCOLOR_HIGHLIGHT_DISABLED_BORDER)
                      : hot                   ? GetXtremeColor(XPCOLOR_HIGHLIGHT_PUSHED_BORDER)
                                              : GetXtremeColor(XPCOLOR_EDITCTRLBORDER);
    FillRoundRect(pDC, rcBox, pControl->GetEnabled() ? RGB(255, 255, 255) : GetXtremeColor(XPCOLOR_3DFACE), border, 3);
    CRect rcButton = pControl->GetDropDownButtonRect();
    if (hot) pDC->FillSolidRect(rcButton.left, rcButton.top + 1, rcButton.Width() - 1, rcButton.Height() - 2, GetXtremeColor(XPCOLOR_HIGHLIGHT));
    CXTPDrawHelpers::DrawArrow(pDC, CPoint(rcButton.CenterPoint().x, rcButton.CenterPoint().y + 1), 4,
                               CXTPDrawHelpers::arrowDown,
                               pControl->GetEnabled() ? GetXtremeColor(XPCOLOR_TOOLBAR_TEXT) : GetXtremeColor(XPCOLOR_DISABLED));
    const BOOL editWindow = pControl->GetEditCtrl() && pControl->GetEditCtrl()->GetSafeHwnd();
    // The text is painted here for a pure drop-down list, or while no edit window exists.
    // Otherwise the edit window shows its own text, and it is drawn below only when m_bPaintToDC
    // asks for the whole picture in the given DC.
    if (pControl->GetDropDownListStyle() || !editWindow) {
        CRect rcText = pControl->GetEditRect();
        CFont* old = pDC->SelectObject(&m_fntRegular);
        pDC->SetBkMode(TRANSPARENT);
        pDC->SetTextColor(pControl->GetEnabled() ? GetXtremeColor(XPCOLOR_TOOLBAR_TEXT) : GetXtremeColor(XPCOLOR_DISABLED));
        pDC->DrawText(pControl->GetEditText(), &rcText, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
        pDC->SelectObject(old);
    } else if (m_bPaintToDC) {
        pDC->SetBkMode(TRANSPARENT);
        const COLORREF oldColor = pDC->SetTextColor(pControl->GetEnabled() ? GetXtremeColor(XPCOLOR_TOOLBAR_TEXT)
                                                                           : GetXtremeColor(XPCOLOR_DISABLED));
        pControl->DrawEditText(pDC, pControl->GetEditRect());
        pDC->SetTextColor(oldColor);
    }
    return sz;
}

CSize CXTPPaintManager::DrawControlEdit(CDC* pDC, CXTPControlEdit* pControl, BOOL bDraw) {
    // Like the combo box, the field sits at the right edge with the label before it, but whether
    // there is a label is decided by IsLabelVisible().
    int width = pControl->GetWidth() > 0 ? pControl->GetWidth() : 100;
    CSize label(0, 0);
    if (pControl->IsLabelVisible() && !pControl->GetCaption().IsEmpty())
        label = TextExtent(&m_fntRegular, pControl->GetCaption(), true);
    // A 40-pixel label and the default width of 100 give 150: the label spans 4 to 44 and the
    // field starts at 50.
    CSize sz(width + (label.cx ? label.cx + 10 : 0), std::max<int>(m_nTextHeight + 9, 22));
    if (!bDraw) return sz;
    CRect rc = pControl->GetRect();
    if (label.cx) {
        CRect rcLabel(rc.left + 4, rc.top, rc.left + 4 + label.cx, rc.bottom);
        CFont* old = pDC->SelectObject(&m_fntRegular);
        pDC->SetBkMode(TRANSPARENT);
        pDC->SetTextColor(GetControlTextColor(pControl));
        pDC->DrawText(pControl->GetCaption(), &rcLabel, DT_SINGLELINE | DT_VCENTER);
        pDC->SelectObject(old);
    }
    CRect rcBox(rc.right - width, rc.top + 1, rc.right, rc.bottom - 1);
    COLORREF border = pControl->GetSelected() ? GetXtremeColor(XPCOLOR_HIGHLIGHT_PUSHED_BORDER)
                                              : GetXtremeColor(XPCOLOR_EDITCTRLBORDER);
    FillRoundRect(pDC, rcBox, pControl->GetEnabled() ? RGB(255, 255, 255) : GetXtremeColor(XPCOLOR_3DFACE), border, 3);
    // When painting to a DC with an existing edit window, the control draws its own text.
    // Otherwise the manager draws it only if that window is absent or not visible, so a visible
    // window's text is not painted twice.
    if (m_bPaintToDC && pControl->GetEditCtrl() && pControl->GetEditCtrl()->GetSafeHwnd()) {
        pDC->SetBkMode(TRANSPARENT);
        const COLORREF oldColor = pDC->SetTextColor(pControl->GetEnabled() ? GetXtremeColor(XPCOLOR_TOOLBAR_TEXT)
                                                                           : GetXtremeColor(XPCOLOR_DISABLED));
        pControl->DrawEditText(pDC, pControl->GetEditRect());
        pDC->SetTextColor(oldColor);
    } else if (!pControl->GetEditCtrl() || !pControl->GetEditCtrl()->GetSafeHwnd() || !pControl->GetEditCtrl()->IsWindowVisible()) {
        CRect rcText = pControl->GetEditRect();
        CFont* old = pDC->SelectObject(&m_fntRegular);
        pDC->SetBkMode(TRANSPARENT);
        pDC->SetTextColor(pControl->GetEnabled() ? GetXtremeColor(XPCOLOR_TOOLBAR_TEXT) : GetXtremeColor(XPCOLOR_DISABLED));
        pDC->DrawText(pControl->GetEditText(), &rcText, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
        pDC->SelectObject(old);
    }
    return sz;
}

void CXTPPaintManager::DrawPopupBarGripper(CDC* pDC, int x, int y, int cx, int cy, BOOL) {
    pDC->FillSolidRect(x, y, cx, cy, GetXtremeColor(XPCOLOR_POPUP_GUTTER));
}

// Opens a gap in the pop-up's top border under the menu title that opened it, so both look like
// one shape. Pop-ups opened from other bars, or without an opener, keep their full border.
void CXTPPaintManager::FillIntersectRect(CDC* pDC, CXTPPopupBar* pPopupBar, COLORREF clr) {
    if (!pPopupBar || !pPopupBar->GetSafeHwnd()) return;
    CXTPControlPopup* opener = pPopupBar->GetControlPopup();
    if (!opener || !opener->GetParent() || opener->GetParent()->GetType() != xtpBarTypeMenuBar) return;
    CRect rcExclude = pPopupBar->GetExcludeRect();
    CRect rcWindow;
    pPopupBar->GetWindowRect(&rcWindow);
    // The opening menu-bar control continues into the pop-up's top border.
    if (rcExclude.bottom != rcWindow.top) return;
    // Turns the overlap of both rectangles into window-relative positions, leaving one pixel at
    // each end for the side borders. A title from 100 to 160 over a window starting at 100 fills 1
    // up to 59. No overlap gives right <= left and draws nothing.
    int left = std::max<int>(rcExclude.left, rcWindow.left) - rcWindow.left + 1;
    int right = std::min<int>(rcExclude.right, rcWindow.right) - rcWindow.left - 1;
    if (right > left) pDC->FillSolidRect(left, 0, right - left, 1, clr);
}

int CXTPPaintManager::DrawFloatingBarCaption(CDC* pDC, CXTPCommandBar* pBar, CRect rcCaption, BOOL bDraw) {
    // The caption height follows the text height, and bDraw false returns it without touching the
    // DC or the bar.
    int h = m_nTextHeight + 6;
    if (!bDraw) return h;
    rcCaption.bottom = rcCaption.top + h;
    pDC->FillSolidRect(rcCaption, GetXtremeColor(XPCOLOR_CAPTION_FACE));
    CRect rcText = rcCaption;
    // The 20 pixels on the right keep a long title clear of the close cross, whose area begins 18
    // pixels from the edge.
    rcText.DeflateRect(6, 0, 20, 0);
    CFont* old = pDC->SelectObject(&m_fntSmCaption);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(GetXtremeColor(XPCOLOR_CAPTION_TEXT));
    pDC->DrawText(pBar->GetTitle(), &rcText, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    pDC->SelectObject(old);
    CRect rcClose(rcCaption.right - 18, rcCaption.top, rcCaption.right - 2, rcCaption.bottom);
    CXTPDrawHelpers::DrawCross(pDC, rcClose, GetXtremeColor(XPCOLOR_CAPTION_TEXT));
    return h;
}

void CXTPPaintManager::DrawExpandButton(CDC* pDC, CRect rc, BOOL bSelected, BOOL bPressed, BOOL bVertical) {
    // Reuses the toolbar button look, passed as enabled, unchecked and not open, so only hover and
    // press change it.
    DrawRectangle(pDC, rc, bSelected, bPressed, TRUE, FALSE, FALSE, xtpBarTypeNormal, xtpBarTop);
    COLORREF clr = GetXtremeColor(XPCOLOR_TOOLBAR_TEXT);
    CPoint c = rc.CenterPoint();
    if (!bVertical) {
        // Two small chevrons pointing right, then an arrow down.
        for (int k = 0; k < 2; ++k) {
            int x = c.x - 3 + k * 4;
            for (int i = 0; i < 3; ++i) {
                // Each chevron is drawn pixel by pixel: the upper arm goes down from row -5 and
                // the lower one up from row -1, and both meet at row -3 in the third column. The
                // second chevron starts 4 pixels further right.
                pDC->FillSolidRect(x + i, c.y - 5 + i, 1, 1, clr);
                pDC->FillSolidRect(x + i, c.y - 1 - i, 1, 1, clr);
            }
        }
        CXTPDrawHelpers::DrawArrow(pDC, CPoint(c.x, c.y + 5), 3, CXTPDrawHelpers::arrowDown, clr);
    } else {
        CXTPDrawHelpers::DrawArrow(pDC, CPoint(c.x, c.y), 3, CXTPDrawHelpers::arrowRight, clr);
    }
}

// ----------------------------------------------------------------------------
// Status bar

void CXTPPaintManager::FillStatusBar(CDC* pDC, CXTPStatusBar* pBar) {
    CRect rc;
    pBar->GetClientRect(&rc);
    pDC->FillSolidRect(rc, GetXtremeColor(XPCOLOR_STATUSBAR_FACE));
    pDC->FillSolidRect(rc.left, rc.top, rc.Width(), 1, GetXtremeColor(XPCOLOR_STATUSBAR_BORDER));
}

void CXTPPaintManager::DrawStatusBarPaneBorder(CDC* pDC, CRect rc, CXTPStatusBarPane* pPane, BOOL bGripperPane) {
    // The border is a single line at the right edge of the pane, left out for panes with
    // SBPS_NOBORDERS and for the pane that holds the gripper.
    if (!pPane || (pPane->GetStyle() & SBPS_NOBORDERS) || bGripperPane) return;
    pDC->FillSolidRect(rc.right - 1, rc.top + 3, 1, rc.Height() - 6, GetXtremeColor(XPCOLOR_STATUSBAR_BORDER));
}

void CXTPPaintManager::DrawStatusBarPaneEntry(CDC* pDC, CRect rcItem, CXTPStatusBarPane* pPane) {
    if (!pPane) return;
    CXTPStatusBar* bar = pPane->GetStatusBar();
    COLORREF back = pPane->GetBackgroundColor();
    // Both special values mean that the pane has no colour of its own, so the background from
    // FillStatusBar stays visible.
    if (back != CLR_DEFAULT && back != CLR_NONE) {
        CRect rcFill = rcItem;
        if (!(pPane->GetStyle() & SBPS_NOBORDERS)) rcFill.DeflateRect(1, 1);
        pDC->FillSolidRect(rcFill, back);
    }
    CRect rc = rcItem;
    CRect margins = pPane->GetMargins();
    rc.DeflateRect(margins.left, margins.top, margins.right, margins.bottom);
    CFont* font = pPane->GetTextFont();
    // The pane's font must be selected before GetTextExtent, or the alignment would rest on the
    // wrong text width.
    CFont* old = pDC->SelectObject(font);
    CString text = pPane->GetText();
    CXTPImageManagerIcon* icon = pPane->GetImage();
    const BOOL enabled = pPane->IsEnabled();
    int content = 0;
    CSize ext = text.IsEmpty() ? CSize(0, 0) : pDC->GetTextExtent(text);
    if (icon) content += icon->GetWidth() + (text.IsEmpty() ? 0 : 2);
    content += ext.cx;
    int align = pPane->GetTextAlignment();
    // Alignment moves icon and text as one block. With 68 pixels of content in a pane of 100,
    // right alignment starts at 32 and centring at 16. Content that does not fit starts at the
    // left, and the text is cut with an ellipsis.
    if (content < rc.Width()) {
        if (align == DT_RIGHT)
            rc.left = rc.right - content;
        else if (align == DT_CENTER)
            rc.left += (rc.Width() - content) / 2;
    }
    if (icon) {
        CPoint pt(rc.left, rc.top + (rc.Height() - icon->GetHeight()) / 2);
        icon->Draw(pDC, pt, enabled ? xtpImageNormal : xtpImageDisabled);
        // The same 2-pixel gap was counted in the content width, so the text ends where the
        // alignment expects.
        rc.left += icon->GetWidth() + 2;
    }
    // The text of a disabled pane is shown only if the bar asks for it, while its icon is still
    // drawn in the disabled state.
    if (!text.IsEmpty() && (enabled || (bar && bar->GetDrawDisabledText()))) {
        pDC->SetBkMode(TRANSPARENT);
        COLORREF clr = pPane->GetTextColor();
        if (clr == CLR_DEFAULT || clr == CLR_NONE) clr = GetXtremeColor(XPCOLOR_STATUSBAR_TEXT);
        // Comes after the pane's own colour is resolved, so disabled text is grey-state coloured
        // even in a pane with a custom text colour.
        if (!enabled) clr = GetXtremeColor(XPCOLOR_DISABLED);
        pDC->SetTextColor(clr);
        pDC->DrawText(text, &rc, DT_NOPREFIX | DT_EXPANDTABS | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
    }
    pDC->SelectObject(old);
}

void CXTPPaintManager::DrawStatusBarGripper(CDC* pDC, CRect rcClient) {
    // Six dots form a triangle in the bottom right corner: one in the top row, two in the middle
    // and three at the bottom, spaced 4 pixels apart. Row 0 lies 12 pixels above the bottom edge
    // and row 2 lies 4 above it.
    COLORREF clr = GetXtremeColor(XPCOLOR_TOOLBAR_GRIPPER);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col <= row; ++col)
            pDC->FillSolidRect(rcClient.right - 4 - col * 4, rcClient.bottom - 4 - (2 - row) * 4, 2, 2, clr);
}
