#pragma once
// CNoticeBar: the notice window of a main frame. After a trade login the
// broker's server announces a web page (an address and a cookie text); the
// window floats near the frame's top and shows it, with a check box
// "do not show this notice again". A ticked box keeps the same notice (same
// address and cookie) from showing until the server announces another one.
// The box and the last notice are stored when the user closes the window.
#include "common/controls/qvdockframe.h"
#include "common/paint/colorset.h"
#include "common/paint/fontmgr.h"
#include "win32/ctrl.h"

class CQVHtmlCtrl;

// What ShowNotice is asked to show: the page, its cookie text and, when not
// zero, the floating height and width.
struct CNoticeRequest {
    CString url;
    CString cookie;
    int height = 0;
    int width = 0;
};

class CNoticeBar : public CFloatDialogBar {
    DECLARE_DYNAMIC(CNoticeBar)
public:
    enum : UINT {
        kTemplateId = 9486,
        kHtmlId = 9605,
        kCheckId = 9606,
        kStrNotAgain = 47362,
    };
    static constexpr const char* kSection = "Settings";
    static constexpr const char* kNotNoticeValue = "NotNotice";
    static constexpr const char* kUrlValue = "NoticeUrl";
    static constexpr const char* kCookieValue = "NoticeCookie";

    CNoticeBar();
    ~CNoticeBar() override;

    // Creates the window in `frame`, floating hidden in a CQvDockFrame, with
    // the title string `titleId`, the bar id and a copy of `fonts` (or none);
    // reads the stored check box and last notice.
    BOOL Create(CFrameWnd* frame, UINT titleId, UINT barId, CFontSet* fonts);
    // Shows the notice; 1 when shown, 0 when not (no request, no address or
    // cookie, an address that is not a web page, or the same notice as the
    // last one while the check box is ticked).
    int ShowNotice(const CNoticeRequest* request);
    // Stores the check box, the last address and the last cookie.
    void SaveSettings();
    // Selects preset 2 of the window's colour scheme again (after the frame's
    // display settings changed).
    void ReapplyColors();

    // The page's address as the page control is sent to it: the program's
    // placeholders expanded; empty unless it is an http or https address.
    static CString PageAddress(const CString& url);

    BOOL OnFloatingClose() override;
    CSize CalcDynamicLayout(int nLength, DWORD nMode) override;
    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void OnUpdateCmdUI(CFrameWnd*, BOOL) override {}

    // ---- state (also read by tests)
    const CString& GetLastUrl() const { return m_lastUrl; }
    const CString& GetLastCookie() const { return m_lastCookie; }
    const CString& GetShownAddress() const { return m_shownAddress; }
    BOOL IsNotAgainChecked() const;
    CButton& GetCheckBox() { return m_check; }
    CQVHtmlCtrl* GetHtmlCtrl() const { return m_html; }
    CQvDockFrame* GetDockFrame() const { return m_dock; }
    CColorSet& GetScheme() { return m_scheme; }
    BOOL IsShown() const;

protected:
    // Makes the page control on first use; FALSE when it cannot be made.
    BOOL CreatePageControl();
    void Layout(int cx, int cy);
    void OnSize(UINT nType, int cx, int cy);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    CFrameWnd* m_host = nullptr;
    CQvDockFrame* m_dock = nullptr;
    CFontSet m_fonts;
    CQVHtmlCtrl* m_html = nullptr;
    CButton m_check;
    CString m_lastUrl;
    CString m_lastCookie;
    CString m_shownAddress;
    CColorSet m_scheme;
};
