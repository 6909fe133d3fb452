#pragma once
// CXTButton: a push button drawn by the kit (flat or semi-flat look, hot and
// pressed states, an icon or bitmap beside or above the text, a checked
// state for buttons that act as toggles). It works on a button made by a
// dialog template (SubclassDlgItem / DDX_Control) or by Create; its clicks
// are the button's (BN_CLICKED to the parent).
//
// Drawing goes through the virtual DrawItem, so a derived button may paint
// itself or call the base for the kit's look.
#include "kit/xtcolorref.h"
#include "win32/ctrl.h"

// Kit button styles (SetXButtonStyle); they combine.
#define BS_XT_FLAT 0x0001           // no frame until the mouse is over it
#define BS_XT_SEMIFLAT 0x0002       // a thin frame always
#define BS_XT_TWOROWS 0x0008        // image above the text
#define BS_XT_SHOWFOCUS 0x0010      // a focus mark when it has the focus
#define BS_XT_HILITEPRESSED 0x0020  // a checked button shows the pressed colour
#define BS_XT_XPFLAT 0x0040         // flat with a hot frame in the accent colour
#define BS_XT_WINXP_COMPAT 0x1000   // the kit's themed look (rounded face)

class CXTButton;

// How kit buttons look; a program may install its own (derived) theme for one
// button or as the default of all buttons.
class CXTButtonTheme : public CCmdTarget {
    DECLARE_DYNAMIC(CXTButtonTheme)
public:
    CXTButtonTheme();
    ~CXTButtonTheme() override;

    virtual void RefreshMetrics();
    // Draws the whole button.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDIS, CXTButton* pButton);
    virtual void DrawButtonBackground(CDC* pDC, UINT nState, CRect& rcItem, CXTButton* pButton);
    virtual void DrawButtonText(CDC* pDC, UINT nState, CRect& rcItem, CXTButton* pButton);
    virtual void DrawButtonImage(CDC* pDC, UINT nState, CRect& rcItem, CXTButton* pButton);
    virtual void DrawFocusRect(CDC* pDC, CRect& rcItem);

    // Pressed buttons move their image and text by a pixel.
    void EnableIconAnimation(BOOL bAnimate) { m_bAnimateIcon = bAnimate; }
    BOOL IsIconAnimationEnabled() const { return m_bAnimateIcon; }

    // The theme every button without its own uses (owned; null: the kit's).
    static void SetDefaultTheme(CXTButtonTheme* pTheme);
    static CXTButtonTheme* GetDefaultTheme();

    CXTPPaintManagerColor m_crBack;
    CXTPPaintManagerColor m_crBackHot;
    CXTPPaintManagerColor m_crBackPushed;
    CXTPPaintManagerColor m_crBackChecked;
    CXTPPaintManagerColor m_crBorder;
    CXTPPaintManagerColor m_crBorderHot;
    CXTPPaintManagerColor m_crText;
    CXTPPaintManagerColor m_crTextDisabled;

protected:
    BOOL m_bAnimateIcon = TRUE;
};

class CXTButton : public CButton {
    DECLARE_DYNAMIC(CXTButton)
public:
    CXTButton();
    ~CXTButton() override;

    // Kit style (BS_XT_*). Returns the former style.
    DWORD SetXButtonStyle(DWORD dwxStyle, BOOL bRedraw = TRUE);
    DWORD GetXButtonStyle() const { return m_dwxStyle; }

    // A toggle look: checked draws the button pressed in. SetStateX presses
    // (TRUE) or releases the button's look.
    void SetChecked(BOOL bChecked);
    BOOL GetChecked() const { return m_bChecked; }
    void SetStateX(BOOL bPushed);
    BOOL GetStateX() const { return m_bStateX; }

    // Images: an icon (and another while the mouse is over it) or a bitmap
    // whose mask colour is transparent, drawn at the given size. The caller
    // keeps the icons; the bitmap is copied.
    BOOL SetIcon(CSize size, HICON hIcon, HICON hIconHot = nullptr, BOOL bRedraw = TRUE);
    BOOL SetBitmap(CSize size, HBITMAP hBitmap, COLORREF clrMask = RGB(192, 192, 192), BOOL bRedraw = TRUE);
    CSize GetImageSize() const { return m_szImage; }
    HICON GetButtonIcon() const { return m_hIcon; }
    // Fixed places for the image and the text (client coordinates), instead
    // of the kit's layout.
    void SetTextAndImagePos(CPoint ptImage, CPoint ptText, BOOL bRedraw = TRUE);
    BOOL HasUserPositions() const { return m_bUserPos; }
    CPoint GetImagePos() const { return m_ptImage; }
    CPoint GetTextPos() const { return m_ptText; }
    // Gap between image and text (pixels).
    void SetImageGap(int nGap) { m_nGap = nGap; }
    int GetImageGap() const { return m_nGap; }

    // Colours (CLR_NONE: the theme's).
    virtual void SetColorText(COLORREF clrText);
    void SetColorFace(COLORREF clrFace);
    COLORREF GetColorText() const { return m_clrText; }
    COLORREF GetColorFace() const { return m_clrFace; }

    // The button's theme (owned; null: the default theme).
    void SetTheme(CXTButtonTheme* pTheme);
    CXTButtonTheme* GetTheme() const;

    BOOL IsHot() const { return m_bHot; }
    // Draws the button (called for every paint); the base uses the theme.
    void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;
    void DrawImage(CDC* pDC, CPoint pt, BOOL bHot, BOOL bDisabled);

protected:
    void PreSubclassWindow() override;
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnMouseLeave();
    void OnSetFocus(CWnd* pOldWnd);
    void OnKillFocus(CWnd* pNewWnd);
    void OnEnable(BOOL bEnable);
    LRESULT OnSetStateMsg(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    DWORD m_dwxStyle = BS_XT_WINXP_COMPAT;
    BOOL m_bChecked = FALSE;
    BOOL m_bStateX = FALSE;
    BOOL m_bHot = FALSE;
    BOOL m_bTracking = FALSE;
    HICON m_hIcon = nullptr;
    HICON m_hIconHot = nullptr;
    CBitmap m_bitmap;
    COLORREF m_clrMask = CLR_NONE;
    CSize m_szImage;
    BOOL m_bUserPos = FALSE;
    CPoint m_ptImage;
    CPoint m_ptText;
    int m_nGap = 4;
    COLORREF m_clrText = CLR_NONE;
    COLORREF m_clrFace = CLR_NONE;
    CXTButtonTheme* m_pTheme = nullptr;
};
