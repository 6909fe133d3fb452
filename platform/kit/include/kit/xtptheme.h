#pragma once
// Themes: the paint manager that draws command bars, pop-up bars, controls on
// them and the status bar, the kit's colour table, and drawing helpers.
//
// Every theme number draws in the kit's one look (light, flat, with a blue
// accent); the numbers are kept because callers ask which theme is current
// (IsOffice2007Theme, GetCurrentTheme) and derive their own painters from
// CXTPOfficeTheme and CXTPRibbonTheme, overriding the virtual drawing steps.
//
// Colours: GetXtremeColor(n) gives the kit's colour n. Numbers below 30 are
// the system colours (COLOR_BTNTEXT ...); 30 and above are the kit's own
// (XPCOLOR_*). A colour can be overridden (SetXtremeColor); CLR_NONE means
// "not set" (the caller then uses its fallback).
//
// Theme descriptions: a named description (an INI text, asked for by name from
// the program's resources through the theme resource loader) sets colours of
// the Office 2007 look:
//   [Colors]
//   BarFace=243 245 248        ; any XPCOLOR_ name without the prefix, or a number
//   Accent=0 120 212           ; the accent colour (hot and pressed states)
#include "kit/xtcolorref.h"
#include "kit/xtpimagemanager.h"
#include "win32/gdi.h"
#include "win32/msgmap.h"

class CXTPCommandBar;
class CXTPControl;
class CXTPControlComboBox;
class CXTPControlEdit;
class CXTPPopupBar;
class CXTPStatusBar;
class CXTPStatusBarPane;

enum XTPPaintTheme {
    xtpThemeOffice2000 = 0,
    xtpThemeOfficeXP = 1,
    xtpThemeOffice2003 = 2,
    xtpThemeNativeWinXP = 3,
    xtpThemeWhidbey = 4,
    xtpThemeOffice2007 = 5,
    xtpThemeRibbon = 6,
    xtpThemeVisualStudio2008 = 7,
    xtpThemeCustom = 8,
};

enum XTPBarPosition {
    xtpBarTop = 0,
    xtpBarBottom = 1,
    xtpBarLeft = 2,
    xtpBarRight = 3,
    xtpBarFloating = 4,
    xtpBarPopup = 5,
    xtpBarListBox = 6,
    xtpBarNone = 7,
};

enum XTPBarType {
    xtpBarTypeMenuBar = 0,
    xtpBarTypeNormal = 1,
    xtpBarTypePopup = 2,
    xtpBarTypeRibbon = 3,
};

// The kit's colours (see the top of this file).
enum {
    XPCOLOR_BASE = 30,
    XPCOLOR_TOOLBAR_FACE = 30,
    XPCOLOR_HIGHLIGHT = 31,
    XPCOLOR_HIGHLIGHT_BORDER = 32,
    XPCOLOR_HIGHLIGHT_PUSHED = 33,
    XPCOLOR_ICONSHADDOW = 34,
    XPCOLOR_GRAYTEXT = 35,
    XPCOLOR_HIGHLIGHT_CHECKED = 36,
    XPCOLOR_HIGHLIGHT_CHECKED_BORDER = 37,
    XPCOLOR_TOOLBAR_GRIPPER = 38,
    XPCOLOR_SEPARATOR = 39,
    XPCOLOR_DISABLED = 40,
    XPCOLOR_MENUBAR_FACE = 41,
    XPCOLOR_MENUBAR_EXPANDED = 42,
    XPCOLOR_MENUBAR_BORDER = 43,
    XPCOLOR_MENUBAR_TEXT = 44,
    XPCOLOR_HIGHLIGHT_TEXT = 45,
    XPCOLOR_TOOLBAR_TEXT = 46,
    XPCOLOR_PUSHED_TEXT = 47,
    XPCOLOR_TAB_INACTIVE_BACK = 48,
    XPCOLOR_TAB_INACTIVE_TEXT = 49,
    XPCOLOR_HIGHLIGHT_PUSHED_BORDER = 50,
    XPCOLOR_CHECKED_TEXT = 51,
    XPCOLOR_3DFACE = 52,
    XPCOLOR_3DSHADOW = 53,
    XPCOLOR_EDITCTRLBORDER = 54,
    XPCOLOR_FRAME = 55,
    XPCOLOR_SPLITTER_FACE = 56,
    XPCOLOR_LABEL = 57,
    XPCOLOR_STATICFRAME = 58,
    XPCOLOR_HIGHLIGHT_DISABLED_BORDER = 59,
    XPCOLOR_TOOLBAR_GRAYTEXT = 60,
    XPCOLOR_FLOATBAR_BORDER = 61,
    XPCOLOR_STATUSBAR_FACE = 62,
    XPCOLOR_STATUSBAR_TEXT = 63,
    XPCOLOR_STATUSBAR_BORDER = 64,
    XPCOLOR_POPUP_FACE = 65,
    XPCOLOR_POPUP_GUTTER = 66,
    XPCOLOR_ACCENT = 67,
    XPCOLOR_CAPTION_FACE = 68,
    XPCOLOR_CAPTION_TEXT = 69,
    XPCOLOR_CAPTION_ACTIVE_FACE = 70,
    XPCOLOR_CAPTION_ACTIVE_TEXT = 71,
    XPCOLOR_TAB_FACE = 72,
    XPCOLOR_TAB_SELECTED_FACE = 73,
    XPCOLOR_TAB_SELECTED_TEXT = 74,
    XPCOLOR_TAB_BORDER = 75,
    XPCOLOR_AUTOHIDE_FACE = 76,
    XPCOLOR_CAPTION_BUTTON_HOT = 137,
    XPCOLOR_CAPTION_BUTTON_HOT2 = 138,      // unset unless a theme sets it
    XPCOLOR_CAPTION_BUTTON_PRESSED = 140,
    XPCOLOR_CAPTION_BUTTON_PRESSED2 = 141,  // unset unless a theme sets it
    XPCOLOR_LAST = 160,
};

// The kit's colour n (CLR_NONE for an unset slot).
COLORREF GetXtremeColor(UINT nIndex);
void SetXtremeColor(UINT nIndex, COLORREF clr);
// Back to the look's own colours.
void RefreshXtremeColors();

class CXTPColorManager {
public:
    COLORREF GetColor(int nIndex) const { return GetXtremeColor(static_cast<UINT>(nIndex)); }
    void SetColor(int nIndex, COLORREF clr) { SetXtremeColor(static_cast<UINT>(nIndex), clr); }
    void RefreshColors() { RefreshXtremeColors(); }
    // A blend of two colours: nPercent of clrA, the rest clrB.
    static COLORREF LightColor(COLORREF clrA, COLORREF clrB, int nPercent);
};
CXTPColorManager* XTPColorManager();

class CXTPDrawHelpers {
public:
    // Gradient from clrFrom to clrTo, horizontal (left to right) or vertical.
    static void GradientFill(CDC* pDC, LPCRECT lpRect, COLORREF clrFrom, COLORREF clrTo, BOOL bHorz);
    static void GradientFill(CDC* pDC, LPCRECT lpRect, const CXTPPaintManagerColor& clrFrom,
                             const CXTPPaintManagerColor& clrTo, BOOL bHorz) {
        GradientFill(pDC, lpRect, clrFrom.GetValue(), clrTo.GetValue(), bHorz);
    }
    // weight parts of clrA and (1 - weight) of clrB.
    static COLORREF BlendColors(COLORREF clrA, COLORREF clrB, double weight);
    static void DrawLine(CDC* pDC, int x1, int y1, int x2, int y2, COLORREF clr);
    // A small triangle (arrow) pointing down, right, up or left, centred.
    enum ArrowDirection { arrowDown, arrowRight, arrowUp, arrowLeft };
    static void DrawArrow(CDC* pDC, CPoint ptCentre, int nSize, ArrowDirection dir, COLORREF clr);
    static void DrawCheckMark(CDC* pDC, const CRect& rc, COLORREF clr);
    static void DrawCross(CDC* pDC, const CRect& rc, COLORREF clr);
    static BOOL IsTopParentActive(HWND hWnd);
};

// Text helpers of the paint manager.
class CXTPPaintManager : public CCmdTarget {
    DECLARE_DYNAMIC(CXTPPaintManager)
public:
    CXTPPaintManager();
    ~CXTPPaintManager() override;

    // ---- the current (global) paint manager
    static CXTPPaintManager* CreateTheme(XTPPaintTheme paintTheme);
    // Replaces the global paint manager with a new one of that theme.
    static void SetTheme(XTPPaintTheme paintTheme);
    // Installs a custom paint manager as the global one (takes ownership).
    static void SetCustomTheme(CXTPPaintManager* pTheme);
    // Drops the global paint manager (the next use makes a theme-0 one).
    static void Done();

    XTPPaintTheme BaseTheme() const { return m_themeCurrent; }
    XTPPaintTheme GetCurrentTheme() const { return m_themeCurrent; }
    BOOL IsOffice2007Theme() const {
        return m_themeCurrent == xtpThemeOffice2007 || m_themeCurrent == xtpThemeRibbon;
    }

    // Reference counting (bars that keep a paint manager of their own).
    void InternalAddRef() { ++m_nRefs; }
    void InternalRelease();

    // Metrics and fonts, recomputed from the look and the font settings.
    virtual void RefreshMetrics();
    CFont* GetRegularFont() { return &m_fntRegular; }
    CFont* GetRegularBoldFont() { return &m_fntRegularBold; }
    CFont* GetIconFont() { return &m_fntIcon; }
    CFont* GetSmCaptionFont() { return &m_fntSmCaption; }
    CFont* GetVerticalFont() { return &m_fntVert; }
    // Sets the command bars' font (lfHeight in pixels, negative = character height).
    void SetCommandBarsFontIndirect(const LOGFONT* pLogFont, BOOL bUseStandardFont = FALSE);
    int GetTextHeight() const { return m_nTextHeight; }
    int GetSplitDropDownWidth() const { return m_nSplitButtonDropDownWidth; }

    COLORREF GetXtremeColor(UINT nIndex) const { return ::GetXtremeColor(nIndex); }
    // Removes the mnemonic marks of a caption: each single '&' goes, "&&"
    // becomes "&".
    static void StripMnemonics(CString& strClear);
    static CString StripMnemonics(LPCSTR lpszText);

    // ---- command bars (each step may be overridden by a derived theme)
    // Background of a bar (tool bar, menu bar, pop-up bar).
    virtual void FillCommandBarEntry(CDC* pDC, CXTPCommandBar* pBar);
    // The gripper of a docked bar; returns its size (0, 0 for none).
    virtual CSize DrawCommandBarGripper(CDC* pDC, CXTPCommandBar* pBar, BOOL bDraw = TRUE);
    // Border widths of a bar (left, top, right, bottom in the rectangle).
    virtual CRect GetCommandBarBorders(CXTPCommandBar* pBar);
    // A group separator before pControl.
    virtual void DrawCommandBarSeparator(CDC* pDC, CXTPCommandBar* pBar, CXTPControl* pControl, BOOL bDraw = TRUE);
    // Draws (or only measures) a control; dispatches on where it sits.
    virtual CSize DrawControl(CDC* pDC, CXTPControl* pControl, BOOL bDraw = TRUE);
    // A control on a tool bar or menu bar.
    virtual CSize DrawControlToolBarParent(CDC* pDC, CXTPControl* pControl, BOOL bDraw);
    // A control on a pop-up bar.
    virtual CSize DrawControlPopupParent(CDC* pDC, CXTPControl* pControl, BOOL bDraw);
    // The background of a control by its state.
    virtual void DrawControlEntry(CDC* pDC, CXTPControl* pControl);
    // A button background by state.
    virtual void DrawRectangle(CDC* pDC, CRect rc, BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bChecked,
                               BOOL bPopuped, XTPBarType barType, XTPBarPosition barPosition);
    virtual CSize DrawControlComboBox(CDC* pDC, CXTPControlComboBox* pControl, BOOL bDraw);
    virtual CSize DrawControlEdit(CDC* pDC, CXTPControlEdit* pControl, BOOL bDraw);
    // The left band of a pop-up bar (where icons sit).
    virtual void DrawPopupBarGripper(CDC* pDC, int x, int y, int cx, int cy, BOOL bExpanded = FALSE);
    // The part of a pop-up bar's border that touches the control that opened it.
    virtual void FillIntersectRect(CDC* pDC, CXTPPopupBar* pPopupBar, COLORREF clr);
    // An icon by the control's state.
    virtual void DrawImage(CDC* pDC, CPoint pt, CSize sz, CXTPImageManagerIcon* pImage, BOOL bSelected,
                           BOOL bPressed, BOOL bEnabled = TRUE, BOOL bChecked = FALSE, BOOL bPopuped = FALSE,
                           BOOL bToolBarImage = TRUE);
    // The caption of a floating bar; returns its height.
    virtual int DrawFloatingBarCaption(CDC* pDC, CXTPCommandBar* pBar, CRect rcCaption, BOOL bDraw = TRUE);
    // The button that shows the controls that do not fit ("more").
    virtual void DrawExpandButton(CDC* pDC, CRect rc, BOOL bSelected, BOOL bPressed, BOOL bVertical);

    // ---- status bar
    virtual void FillStatusBar(CDC* pDC, CXTPStatusBar* pBar);
    virtual void DrawStatusBarPaneBorder(CDC* pDC, CRect rc, CXTPStatusBarPane* pPane, BOOL bGripperPane);
    virtual void DrawStatusBarPaneEntry(CDC* pDC, CRect rcItem, CXTPStatusBarPane* pPane);
    virtual void DrawStatusBarGripper(CDC* pDC, CRect rcClient);

    // Paint to DC: set while a bar is drawn into a device context that is not
    // its window's (printing, pictures of a pane). The edit windows of edit
    // and combo controls are not part of such a drawing, so their texts are
    // then drawn by the controls (DrawEditText).
    void SetPaintToDC(BOOL bPaintToDC) { m_bPaintToDC = bPaintToDC; }
    BOOL IsPaintToDC() const { return m_bPaintToDC; }

    // Switches that derived themes turn on or off.
    BOOL m_bFlatToolBar = TRUE;         // no 3D edges around tool bars
    BOOL m_bShowShadow = TRUE;          // pop-up bars cast a shadow line
    BOOL m_bThemedStatusBar = TRUE;     // the status bar uses the bar colours
    BOOL m_bThickCheckMark = FALSE;
    BOOL m_bEnableAnimation = FALSE;    // pop-ups open at once either way
    BOOL m_bSelectImageInPopupBar = FALSE;
    BOOL m_bClearTypeTextQuality = TRUE;
    BOOL m_bUseOfficeFont = TRUE;
    int m_nStatusBarMinHeight = 22;
    int m_nPopupBarTextPadding = 8;
    BOOL m_bPaintToDC = FALSE;

protected:
    // Helpers for derived themes.
    void DrawControlText(CDC* pDC, CXTPControl* pControl, CRect rcText, BOOL bVert, BOOL bCentre, BOOL bTriangle);
    COLORREF GetControlTextColor(CXTPControl* pControl);
    CSize GetIconSize(CXTPControl* pControl) const;
    void DrawSplitArrow(CDC* pDC, CRect rc, CXTPControl* pControl, BOOL bVert);
    void CreateFonts(const LOGFONT& lf);

    XTPPaintTheme m_themeCurrent = xtpThemeOffice2000;
    CFont m_fntRegular;
    CFont m_fntRegularBold;
    CFont m_fntIcon;
    CFont m_fntSmCaption;
    CFont m_fntVert;
    LOGFONT m_lfRegular{};
    int m_nTextHeight = 16;
    int m_nSplitButtonDropDownWidth = 12;
    long m_nRefs = 1;
    friend class CXTPCommandBars;
};

// The global paint manager (made on first use with theme 0).
CXTPPaintManager* XTPPaintManager();

// The themes by number; each is the kit's look with its number.
class CXTPDefaultTheme : public CXTPPaintManager {
    DECLARE_DYNAMIC(CXTPDefaultTheme)
public:
    CXTPDefaultTheme() { m_themeCurrent = xtpThemeOffice2000; }
};
class CXTPOfficeTheme : public CXTPPaintManager {
    DECLARE_DYNAMIC(CXTPOfficeTheme)
public:
    CXTPOfficeTheme() { m_themeCurrent = xtpThemeOfficeXP; }
};
class CXTPOffice2003Theme : public CXTPOfficeTheme {
    DECLARE_DYNAMIC(CXTPOffice2003Theme)
public:
    CXTPOffice2003Theme() { m_themeCurrent = xtpThemeOffice2003; }
};
class CXTPOffice2007Theme : public CXTPOffice2003Theme {
    DECLARE_DYNAMIC(CXTPOffice2007Theme)
public:
    CXTPOffice2007Theme() { m_themeCurrent = xtpThemeOffice2007; }
};
class CXTPRibbonTheme : public CXTPOffice2007Theme {
    DECLARE_DYNAMIC(CXTPRibbonTheme)
public:
    CXTPRibbonTheme() { m_themeCurrent = xtpThemeRibbon; }
};

// The Office 2007 theme descriptions.
class CXTPOffice2007Images : public CCmdTarget {
public:
    // Loads the description named lpszIniFileName (e.g. "OFFICE2007AQUA.INI")
    // from the resources of hResource through the theme resource loader and
    // applies its colours. FALSE (nothing changes) when it cannot be found.
    BOOL SetHandle(HINSTANCE hResource, LPCSTR lpszIniFileName);
    // Applies a description given as text.
    BOOL LoadFromText(LPCSTR lpszIniText);
    CString GetCurrentName() const { return m_strName; }
    // Asks every image user to redraw (after the description changed).
    void RefreshImages();

private:
    CString m_strName;
};
CXTPOffice2007Images* XTPOffice2007Images();

// Named text resources of the program (theme descriptions) come from the
// resources layer through this loader.
using XTPThemeResourceLoader = BOOL (*)(HINSTANCE hResource, LPCSTR lpszName, CString& text);
void XTPSetThemeResourceLoader(XTPThemeResourceLoader loader);
