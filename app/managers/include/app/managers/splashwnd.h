#pragma once
// The splash window shown while the program starts and while it closes.
//
// The window lives on the program's user-interface thread (every window does
// here): the start-up splash is created as early as start-up allows, painted
// at once, and closed when the main frame shows; the closing splash is shown
// when the frame manager closes and goes when the program ends. A picture
// (a bitmap resource) fills it; with a colour key other than white, the
// pixels of that colour are cut out of the window. A text is drawn over the
// picture in its rectangle; the closing splash adds a moving busy bar,
// minimises itself after a few seconds and, when still there after a minute,
// runs its time-out routine (without one it ends the process with -1).
//
// The window ignores WM_CLOSE from the system (Alt+F4, the taskbar) and the
// restore and close system commands; CloseSplash closes it. A press of the
// left button drags it.
#include "win32/afxwin.h"
#include "win32/gdi.h"

class CProgressCtrlEx;

class CSplashWnd : public CWnd {
    DECLARE_DYNAMIC(CSplashWnd)

public:
    static constexpr COLORREF kNoColorKey = 0xFFFFFF;
    static constexpr UINT_PTR kTimeoutTimer = 1;
    static constexpr UINT_PTR kMinimizeTimer = 2;
    static constexpr UINT kTimeoutMs = 60000;
    static constexpr UINT kProgressId = 6700;
    static constexpr UINT kIconId = 2;
    using TimeoutCallback = void (*)();

    CSplashWnd();
    ~CSplashWnd() override;

    // ---- set-up, before CreateSplash ----
    // Loads the picture; FALSE when the resource is missing.
    BOOL SetBitmap(UINT resourceId, COLORREF colorKey);
    void SetText(const CString& text);
    void SetTextRect(int left, int top, int right, int bottom);
    void SetTextColor(COLORREF color);
    void SetProgress(int on) { m_progressOn = on; }
    void SetTimeoutCallback(TimeoutCallback callback) { m_timeout = callback; }
    void SetMinimizeSeconds(int seconds) { m_minimizeSeconds = seconds; }

    // Works out the window's shape from the picture (RegionFromBitmap) ahead
    // of CreateSplash; nothing is made or shown. A later SetBitmap drops it.
    void PrepareShape();
    // Creates the window (topmost, centred, as large as the picture; 0 x 0
    // without one), shows it and paints it at once. FALSE when the window
    // cannot be made. The window takes the shape worked out ahead, else works
    // it out now.
    BOOL CreateSplash();
    // Allows the window to close and closes it.
    void CloseSplash();

    const CString& GetText() const { return m_text; }
    CRect GetTextRect() const { return m_textRect; }
    CSize GetPictureSize() const { return CSize(m_width, m_height); }
    CProgressCtrlEx* GetProgress() const { return m_progress; }
    CWnd* GetHiddenOwner() const { return m_owner.GetSafeHwnd() ? const_cast<CWnd*>(&m_owner) : nullptr; }

    // The window shape of a picture: one rectangle per run of pixels, row by
    // row from the bottom, whose colour is not the key. The caller owns the
    // region; null for no picture.
    static HRGN RegionFromBitmap(HBITMAP bitmap, COLORREF colorKey);

protected:
    int OnCreate(LPCREATESTRUCT cs);
    void OnClose();
    void OnTimer(UINT_PTR id);
    void OnPaint();
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnSysCommand(UINT id, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void EndProgress();

    int m_closeAllowed = 0;
    CBitmap m_bitmap;
    int m_height = 0;
    int m_width = 0;
    CWnd m_owner;
    HICON m_icon = nullptr;
    COLORREF m_colorKey = kNoColorKey;
    HRGN m_shape = nullptr;   // from PrepareShape, until the window takes it
    CFont m_font;
    CString m_text;
    CRect m_textRect;
    UINT m_format = DT_VCENTER | DT_WORDBREAK;
    COLORREF m_textColor = 0;
    int m_progressOn = 0;
    CProgressCtrlEx* m_progress = nullptr;
    TimeoutCallback m_timeout = nullptr;
    int m_minimizeSeconds = 0;
};

// The two set-ups: the start-up splash (picture 98, title and version in
// blue) and the closing splash (picture 99, the closing text in red, the busy
// bar, minimised after 5 seconds, `timeout` after a minute).
// Starts decoding the start-up splash's picture on a thread of its own, so
// that SetUpStartupSplash finds it decoded (asked as early as the edition of
// the resources is chosen).
void PrefetchStartupSplash();
void SetUpStartupSplash(CSplashWnd& splash, const CString& version);
void SetUpClosingSplash(CSplashWnd& splash, CSplashWnd::TimeoutCallback timeout);
