#pragma once
// The MDI child frame of a page, web or module view. Each belongs to one
// numbered screen of its main frame, always shown maximised, without caption,
// and cannot be closed or cycled from the system menu. The parts below the
// application reach it as IPageChildFrame (pages/view/pagechildframe.h); it
// reaches its main frame as IDocMainFrame (app/doc/docmainframe.h),
// IFramePages and IFrameBars.
#include "pages/view/pagechildframe.h"
#include "win32/afxwin.h"

class CqvDoc;

class CChildFrame : public CMDIChildWnd, public IPageChildFrame {
    DECLARE_DYNCREATE(CChildFrame)
public:
    CChildFrame();
    ~CChildFrame() override;

    int GetScreenNo() const override { return m_nScreen; }
    BOOL IsFrameActive() const { return m_bActive; }
    // The main frame the frame belongs to: the one its template opens pages
    // on, else its MDI frame when that is a main frame (IDocMainFrame); null
    // otherwise.
    CMDIFrameWnd* GetMainFrame() const;
    CWnd* GetMainFrameWnd() const override;

    // Frame title from the document title, its modified marks and (with
    // bAddMode) the mode of the active pane; renames the screen tab.
    void UpdateTitle(BOOL bAddMode) override;
    // Passes the flag to a trade view shown in the frame.
    void NotifyTradeView(int nFlag);

    // Command 6117: the page shown becomes a working copy (a new untitled,
    // unlocked page that is no system page) in this frame; 35041 when it
    // cannot. It reaches the frame after the view, its document and its
    // window, which may take the id for commands of their own.
    static constexpr UINT kCmdWorkingCopy = 6117;
    BOOL CanMakeWorkingCopy() const;
    void OnWorkingCopy();
    void OnUpdateWorkingCopy(CCmdUI* pCmdUI);

    // The address part that keeps a frame from renaming its screen tab.
    static void SetRichPageMarker(LPCSTR marker);
    static CString GetRichPageMarker();

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void ActivateFrame(int nCmdShow = -1) override;
    void OnUpdateFrameTitle(BOOL bAddToTitle) override;

    int OnCreate(LPCREATESTRUCT lpcs);
    void OnDestroy();
    void OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd* pDeactivateWnd);
    void OnSysCommand(UINT nID, LPARAM lParam);
    void OnSize(UINT nType, int cx, int cy);

protected:
    int m_nScreen = -1;
    BOOL m_bActive = FALSE;
    CMDIFrameWnd* m_pMainFrame = nullptr;
    DECLARE_MESSAGE_MAP()
};
