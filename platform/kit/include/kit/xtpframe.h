#pragma once
// Frames with command bars: CXTPFrameWnd (an SDI frame) and CXTPMDIFrameWnd
// (an MDI frame). They own their CXTPCommandBars (InitCommandBars), hand them
// every message first (OnFrameWndMsg) and every key (PreTranslateFrameMessage),
// and lay out, in this order from the frame's edges inwards: status bars, the
// tool bars' dock bars (top, bottom, left, right), other bars, the docking
// panes, then the view or MDI client in what is left.
//
// CXTPOffice2007FrameHook is the second base of frames with the Office 2007
// caption. On this platform the window manager draws top-level captions, so
// the hook keeps the frame's state (enabled, its command bars) for the
// callers and themes the frame's client area only.
#include "kit/xtpcommandbars.h"
#include "win32/frame.h"

class CXTPOffice2007FrameHook {
public:
    CXTPOffice2007FrameHook();
    virtual ~CXTPOffice2007FrameHook();
    // Turns the Office 2007 frame on for pSite (null turns it off).
    void EnableOffice2007Frame(CWnd* pSite, CXTPCommandBars* pCommandBars = nullptr);
    BOOL IsFrameHooked() const { return m_pSite != nullptr; }
    CWnd* GetSite() const { return m_pSite; }
    CXTPCommandBars* GetCommandBars() const { return m_pCommandBars; }
    // Redraws the frame (after a theme change).
    void RedrawFrame();

private:
    CWnd* m_pSite = nullptr;
    CXTPCommandBars* m_pCommandBars = nullptr;
};

// What the two frames share (written once for both bases).
class CXTPFrameCommandBarsHost {
public:
    CXTPCommandBars* GetCommandBars() const { return m_pCommandBars; }

protected:
    CXTPFrameCommandBarsHost() = default;
    ~CXTPFrameCommandBarsHost();
    BOOL HostInitCommandBars(CFrameWnd* pFrame, CRuntimeClass* pCommandBarsClass);
    void HostDestroyCommandBars();
    // Lays the frame out (see the top of this file).
    void HostRecalcLayout(CFrameWnd* pFrame, const CRect& rcBorder);
    void HostSaveCommandBars(LPCSTR lpszProfileName, BOOL bSaveOnlyCustomized);
    void HostLoadCommandBars(LPCSTR lpszProfileName, BOOL bSilent);
    CXTPCommandBars* m_pCommandBars = nullptr;
};

class CXTPFrameWnd : public CFrameWnd, public CXTPFrameCommandBarsHost {
    DECLARE_DYNCREATE(CXTPFrameWnd)
public:
    CXTPFrameWnd();
    ~CXTPFrameWnd() override;

    // Makes the command bars (of a run-time class derived from
    // CXTPCommandBars), with this frame as their site and docking enabled.
    virtual BOOL InitCommandBars(CRuntimeClass* pCommandBarsClass = nullptr);
    // Bar layout, options and shortcuts under the profile name.
    void SaveCommandBars(LPCSTR lpszProfileName, BOOL bSaveOnlyCustomized = TRUE);
    void LoadCommandBars(LPCSTR lpszProfileName, BOOL bSilent = FALSE);

    void RecalcLayout(BOOL bNotify = TRUE) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnSetPreviewMode(BOOL bPreview, CPrintPreviewState* pState) override;
    void OnUpdateFrameMenu(HMENU hMenuAlt) override;
};

class CXTPMDIFrameWnd : public CMDIFrameWnd, public CXTPFrameCommandBarsHost {
    DECLARE_DYNCREATE(CXTPMDIFrameWnd)
public:
    CXTPMDIFrameWnd();
    ~CXTPMDIFrameWnd() override;

    virtual BOOL InitCommandBars(CRuntimeClass* pCommandBarsClass = nullptr);
    void SaveCommandBars(LPCSTR lpszProfileName, BOOL bSaveOnlyCustomized = TRUE);
    void LoadCommandBars(LPCSTR lpszProfileName, BOOL bSilent = FALSE);

    void RecalcLayout(BOOL bNotify = TRUE) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnSetPreviewMode(BOOL bPreview, CPrintPreviewState* pState) override;
    void OnUpdateFrameMenu(HMENU hMenuAlt) override;
};
