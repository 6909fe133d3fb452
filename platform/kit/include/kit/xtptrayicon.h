#pragma once
// The tray icon: an icon in the desktop's notification area with a tooltip,
// balloon texts and an animation, whose mouse actions reach the owner window
// as a callback message (wParam the icon's id, lParam the mouse message:
// WM_LBUTTONUP, WM_RBUTTONUP, WM_LBUTTONDBLCLK, WM_MBUTTONUP, or
// NIN_BALLOONUSERCLICK when a balloon was clicked).
//
// Where the desktop has no notification area (a server, the offscreen
// platform of the tests) the icon keeps its state and answers every call, but
// nothing is shown: IsTrayAvailable() is FALSE, and ShowIcon and
// ShowBalloonTip return FALSE.
//
// Icons come as HICONs or as resource ids; ids are turned into icons by the
// loader the program sets (SetIconLoader). An id without an icon is drawn as
// the kit's own tray mark, so animation frames stay distinct.
#include "win32/wnd.h"

#include <memory>
#include <vector>

// The default callback message to the owner.
#define XTWM_TRAYICON_NOTIFY 0x273D
#define NIN_BALLOONUSERCLICK (WM_USER + 5)
// Balloon icons
#define NIIF_NONE 0x00000000
#define NIIF_INFO 0x00000001
#define NIIF_WARNING 0x00000002
#define NIIF_ERROR 0x00000003

class CXTPTrayIcon : public CWnd {
    DECLARE_DYNAMIC(CXTPTrayIcon)
public:
    using IconLoader = HICON (*)(UINT nIDResource);

    CXTPTrayIcon();
    ~CXTPTrayIcon() override;

    // Makes the icon (shown when the desktop has a notification area):
    // tooltip text, owner (gets the callback messages), icon resource, menu
    // resource kept for the owner, default command (sent to the owner on a
    // double click the owner leaves unanswered). FALSE without an owner. An
    // icon of the program's own (HICON) is given with SetIcon afterwards.
    BOOL Create(LPCTSTR lpszCaption, DWORD dwStyle, CWnd* pParentWnd, UINT uIcon, UINT uMenuID = 0,
                UINT uDefMenuItemID = 0, bool bDefMenuItemByPos = false);

    static BOOL IsTrayAvailable();
    static void SetIconLoader(IconLoader loader);

    BOOL ShowIcon();
    BOOL HideIcon();
    BOOL IsIconVisible() const { return m_bVisible; }
    // The icon's rectangle on the screen, where the notification area tells
    // it; FALSE (rectangle untouched) while the icon is hidden or the area
    // does not say.
    BOOL GetIconRect(RECT* pRect) const;

    BOOL SetIcon(HICON hIcon);
    BOOL SetIcon(UINT nIDResource);
    HICON GetIcon() const { return m_hIcon; }
    UINT GetIconID() const { return m_nIconID; }
    BOOL SetTooltipText(LPCTSTR lpszTipText);
    CString GetTooltipText() const { return m_strTooltip; }

    // A balloon near the icon for uTimeout seconds; an empty text takes the
    // balloon away. FALSE when nothing could be shown.
    BOOL ShowBalloonTip(LPCTSTR lpszInfo = nullptr, LPCTSTR lpszInfoTitle = nullptr, DWORD dwInfoFlags = NIIF_NONE,
                        UINT uTimeout = 10);

    // Animation: the frames (icons or ids) are shown in turn every uElapse
    // milliseconds until StopAnimation, which puts the icon back.
    BOOL SetAnimationIcons(const UINT* lpIDArray, int nIDCount);
    BOOL SetAnimationIcons(const HICON* lpIconArray, int nCount);
    BOOL StartAnimation(UINT uElapse = 500);
    void StopAnimation();
    BOOL IsAnimating() const { return m_bAnimating; }
    // The frame shown now (-1 while not animating).
    int GetAnimationFrame() const { return m_bAnimating ? m_nFrame : -1; }

    void SetCallbackMessage(UINT uMessage) { m_uCallback = uMessage; }
    UINT GetCallbackMessage() const { return m_uCallback; }
    UINT GetMenuID() const { return m_uMenuID; }
    UINT GetDefaultMenuItem() const { return m_uDefItem; }
    CWnd* GetNotificationWnd() const { return CWnd::FromHandle(m_hOwner); }
    UINT GetTrayID() const { return m_uID; }

    // A mouse action on the icon (the desktop's, or a test's): sends the
    // callback to the owner; a double click the owner answers with 0 runs the
    // default command.
    virtual LRESULT OnTrayNotification(UINT uMouseMessage);

protected:
    void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()

private:
    struct Impl;
    BOOL CreateCommon(LPCTSTR lpszCaption, CWnd* pParentWnd);
    void ShowFrame(HICON hIcon, UINT nID);
    std::unique_ptr<Impl> m_impl;
    HWND m_hOwner = nullptr;
    UINT m_uCallback = XTWM_TRAYICON_NOTIFY;
    UINT m_uID = 1;
    UINT m_uMenuID = 0;
    UINT m_uDefItem = 0;
    CString m_strTooltip;
    HICON m_hIcon = nullptr;
    UINT m_nIconID = 0;
    BOOL m_bVisible = FALSE;
    BOOL m_bAnimating = FALSE;
    int m_nFrame = 0;
    std::vector<HICON> m_frameIcons;
    std::vector<UINT> m_frameIDs;
};

// The name the program's code uses.
using CXTTrayIcon = CXTPTrayIcon;
