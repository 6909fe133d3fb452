#pragma once
// The pop-up (toast) control: a small top-most window near the notification
// area made of items (texts, links, icons, buttons, coloured frames), shown
// for a while or until closed, optionally animated and movable.
//
// The owner given to Show gets XTPWM_POPUPCONTROL_NOTIFY with wParam
// XTP_PCN_ITEMCLICK and lParam the clicked item, or XTP_PCN_STATECHANGED and
// lParam the control when the state changes. The owner may close or delete
// the control while it handles either; the control touches nothing of itself
// after sending the closed state.
#include "kit/xtcolorref.h"
#include "win32/gdi.h"
#include "win32/wnd.h"

#include <vector>

#define XTPWM_POPUPCONTROL_NOTIFY 0x274D
#define XTP_PCN_ITEMCLICK 1
#define XTP_PCN_STATECHANGED 2
#define XTP_PCN_POSCHANGED 3

enum XTPPopupAnimation {
    xtpPopupAnimationNone = 0,
    xtpPopupAnimationFade = 1,
    xtpPopupAnimationSlide = 2,
    xtpPopupAnimationUnfold = 3,
};

enum XTPPopupState {
    xtpPopupStateClosed = 0,
    xtpPopupStateExpanding = 1,
    xtpPopupStateShow = 2,
    xtpPopupStateCollapsing = 3,
};

enum XTPPopupPaintTheme {
    xtpPopupThemeOffice2000 = 0,
    xtpPopupThemeOffice2003 = 1,
    xtpPopupThemeOffice2007 = 2,
    xtpPopupThemeMSN = 3,
    xtpPopupThemeCustom = 4,
};

class CXTPPopupControl;

class CXTPPopupItem : public CCmdTarget {
    DECLARE_DYNAMIC(CXTPPopupItem)
public:
    // A rectangle in the pop-up's client coordinates; colours -1 draw no
    // background or border.
    CXTPPopupItem(LPCRECT rcItem = nullptr, LPCTSTR lpszCaption = nullptr, COLORREF clrBackground = CLR_NONE,
                  COLORREF clrBorder = CLR_NONE);
    ~CXTPPopupItem() override;

    CXTPPopupControl* GetPopupControl() const { return m_pControl; }
    int GetIndex() const;

    void SetID(int nID) { m_nID = nID; }
    int GetID() const { return m_nID; }
    void SetCaption(LPCTSTR lpszCaption) { m_strCaption = lpszCaption ? lpszCaption : ""; Redraw(); }
    CString GetCaption() const { return m_strCaption; }
    CRect GetRect() const { return m_rcItem; }
    void Move(LPCRECT rc);

    // Look
    void SetTextColor(COLORREF clrText) { m_clrText = clrText; }
    COLORREF GetTextColor() const { return m_clrText; }
    void SetBackgroundColor(COLORREF clr) { m_clrBackground = clr; }
    COLORREF GetBackgroundColor() const { return m_clrBackground; }
    void SetBorderColor(COLORREF clr) { m_clrBorder = clr; }
    COLORREF GetBorderColor() const { return m_clrBorder; }
    // DT_LEFT/DT_CENTER/DT_RIGHT, DT_VCENTER|DT_SINGLELINE, DT_WORDBREAK,
    // DT_END_ELLIPSIS, DT_NOPREFIX.
    void SetTextAlignment(UINT nAlign) { m_nAlign = nAlign; }
    UINT GetTextAlignment() const { return m_nAlign; }
    void SetBold(BOOL bBold) { m_bBold = bBold; }
    BOOL IsBold() const { return m_bBold; }
    // The item's own font (copied); without one the paint manager's.
    void SetCaptionFont(CFont* pFont);
    void SetCaptionFont(const LOGFONT& lf);
    CFont* GetCaptionFont();
    // A link draws underlined when hot and is clickable.
    void SetHyperLink(BOOL bHyperLink = TRUE) { m_bHyperLink = bHyperLink; }
    BOOL IsHyperLink() const { return m_bHyperLink; }
    // A button shows hot and pressed states.
    void SetButton(BOOL bButton = TRUE) { m_bButton = bButton; }
    BOOL IsButton() const { return m_bButton; }
    // An icon of the caller's (it must outlive the item), drawn at the top
    // left of the item at the given size (0: the item's size).
    void SetIcon(HICON hIcon, CSize szIcon = CSize(0, 0)) { m_hIcon = hIcon; m_szIcon = szIcon; }
    HICON GetIcon() const { return m_hIcon; }
    CSize GetIconSize() const { return m_szIcon; }
    BOOL HasOwnFont() const { return m_pFont != nullptr; }
    // Clicks reach the owner for buttons, links and items with an id.
    BOOL IsClickable() const { return m_bButton || m_bHyperLink || m_nID != 0; }

    // Height (width) the caption needs at the item's width (text width), in
    // the item's font; the item's rectangle is made that tall (wide).
    int CalculateHeight();
    int CalculateWidth();

    BOOL IsHot() const;
    BOOL IsPressed() const;

    void Redraw();

private:
    friend class CXTPPopupControl;
    CXTPPopupControl* m_pControl = nullptr;
    CRect m_rcItem;
    CString m_strCaption;
    int m_nID = 0;
    COLORREF m_clrText = CLR_NONE;
    COLORREF m_clrBackground;
    COLORREF m_clrBorder;
    UINT m_nAlign = DT_LEFT | DT_NOPREFIX;
    BOOL m_bBold = FALSE;
    BOOL m_bHyperLink = FALSE;
    BOOL m_bButton = FALSE;
    HICON m_hIcon = nullptr;
    CSize m_szIcon;
    CFont* m_pFont = nullptr;  // owned copy
};

// Draws the pop-up; a theme is a set of its values.
class CXTPPopupPaintManager : public CCmdTarget {
    DECLARE_DYNAMIC(CXTPPopupPaintManager)
public:
    CXTPPopupPaintManager();
    ~CXTPPopupPaintManager() override;

    virtual void RefreshMetrics();
    virtual void DrawBackground(CDC* pDC, CXTPPopupControl* pControl, CRect rcClient);
    virtual void DrawItem(CDC* pDC, CXTPPopupItem* pItem);

    CXTPPaintManagerColor m_clrBackground;   // window background
    CXTPPaintManagerColor m_clrBackgroundLight;  // top of the background
    CXTPPaintManagerColor m_clrFrame;
    CXTPPaintManagerColor m_clrText;
    CXTPPaintManagerColor m_clrLink;
    CXTPPaintManagerColor m_clrButtonHot;
    CXTPPaintManagerColor m_clrButtonPressed;
    CFont m_fntText;
    CFont m_fntTextBold;
    CFont m_fntLink;  // underlined
};

class CXTPPopupControl : public CWnd {
    DECLARE_DYNAMIC(CXTPPopupControl)
public:
    CXTPPopupControl();
    ~CXTPPopupControl() override;

    // Items (the control owns them)
    CXTPPopupItem* AddItem(CXTPPopupItem* pItem);
    void RemoveItem(CXTPPopupItem* pItem);
    void RemoveItem(int nIndex);
    void RemoveAllItems();
    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    CXTPPopupItem* GetItem(int nIndex) const;
    CXTPPopupItem* HitTest(CPoint pt) const;

    // Size and place. The position is the bottom-right corner of the pop-up
    // in screen coordinates; until set, the corner of the primary monitor's
    // work area.
    void SetPopupSize(CSize sz);
    CSize GetPopupSize() const { return m_szPopup; }
    void SetPopupPos(CPoint ptPopup);
    CPoint GetPopupPos() const;

    // Timing (milliseconds). Show delay 0 keeps the pop-up until closed.
    void SetPopupAnimation(XTPPopupAnimation popupAnimation) { m_nAnimation = popupAnimation; }
    XTPPopupAnimation GetPopupAnimation() const { return m_nAnimation; }
    void SetShowDelay(int nShowDelay) { m_nShowDelay = nShowDelay < 0 ? 0 : nShowDelay; }
    int GetShowDelay() const { return m_nShowDelay; }
    void SetAnimateDelay(int nAnimateDelay) { m_nAnimateDelay = nAnimateDelay < 0 ? 0 : nAnimateDelay; }
    int GetAnimateDelay() const { return m_nAnimateDelay; }
    // 255 opaque. The window layer shows pop-ups opaque; the value is kept for
    // callers that read it back.
    // The window's opacity (255 opaque); a fade animation runs up to it.
    void SetTransparency(BYTE bTransparency) {
        m_nTransparency = bTransparency;
        if (m_hWnd && m_nState == xtpPopupStateShow) ::SetLayeredWindowAttributes(m_hWnd, 0, bTransparency, LWA_ALPHA);
    }
    BYTE GetTransparency() const { return m_nTransparency; }
    // The user may drag the pop-up by its background.
    void AllowMove(BOOL bAllowMove) { m_bAllowMove = bAllowMove; }
    BOOL IsAllowMove() const { return m_bAllowMove; }

    void SetTheme(XTPPopupPaintTheme theme);
    // Installs a paint manager (owned from now on).
    void SetTheme(CXTPPopupPaintManager* pPaintManager);
    XTPPopupPaintTheme GetTheme() const { return m_nTheme; }
    CXTPPopupPaintManager* GetPaintManager() const { return m_pPaintManager; }

    // Opens the window (top-most, owned by pParent, which gets the
    // notifications) and starts the animation or shows it at once. FALSE when
    // it is already open or the window cannot be made.
    virtual BOOL Show(CWnd* pParent);
    // Closes at once (no animation); the owner gets the closed state.
    virtual void Close();
    XTPPopupState GetPopupState() const { return m_nState; }

    CXTPPopupItem* GetHotItem() const { return m_pHotItem; }
    CXTPPopupItem* GetPressedItem() const { return m_pPressedItem; }

protected:
    virtual void OnClick(CXTPPopupItem* pItem);
    void SetPopupState(XTPPopupState state);
    void Notify(WPARAM wParam, LPARAM lParam);
    void StartClosing();
    CRect WindowRectAt(double shown) const;

    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnTimer(UINT_PTR nIDEvent);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnMouseLeave();
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnCaptureChanged(CWnd* pWnd);
    int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
    void PostNcDestroy() override;
    DECLARE_MESSAGE_MAP()

private:
    std::vector<CXTPPopupItem*> m_items;
    CXTPPopupPaintManager* m_pPaintManager;
    XTPPopupPaintTheme m_nTheme = xtpPopupThemeOffice2003;
    XTPPopupAnimation m_nAnimation = xtpPopupAnimationNone;
    XTPPopupState m_nState = xtpPopupStateClosed;
    CSize m_szPopup{170, 130};
    CPoint m_ptPopup{-1, -1};
    int m_nShowDelay = 5000;
    int m_nAnimateDelay = 256;
    BYTE m_nTransparency = 255;
    BOOL m_bAllowMove = FALSE;
    HWND m_hOwner = nullptr;
    CXTPPopupItem* m_pHotItem = nullptr;
    CXTPPopupItem* m_pPressedItem = nullptr;
    BOOL m_bTracking = FALSE;
    BOOL m_bDragging = FALSE;
    CPoint m_ptDragStart;
    CRect m_rcDragStart;
    DWORD m_dwAnimStart = 0;
    DWORD m_dwShowStart = 0;
};
