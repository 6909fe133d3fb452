#pragma once
// CTimeSectionBar: the floating window of a main frame that shows the web
// page of a chart period (the time-section drawing tool hands it a symbol and
// the first and last dates of a span of bars). The page talks back through
// the host interface: it names the window's caption when it wants to be
// seen, asks for environment values and opens addresses in the main frame.
#include "chart/intervalpage.h"
#include "common/controls/qvdockframe.h"
#include "common/paint/fontmgr.h"
#include "web/htmlexternal.h"
#include "win32/afxext.h"

class CQVHtmlCtrl;

class CTimeSectionBar : public CFloatDialogBar, public CIntervalPageHost, public CHtmlExternal {
public:
    static constexpr UINT kTemplateId = 9486;
    static constexpr UINT kHtmlId = 9608;
    static constexpr UINT kStrAddress = 63527;
    static constexpr UINT kStrLoading = 40000;

    CTimeSectionBar();
    ~CTimeSectionBar() override;

    BOOL Create(CFrameWnd* frame, UINT titleId, UINT barId, CFontSet* fonts);
    // The page of the period (CIntervalPageHost).
    void Open(const char* symbol, const char* firstDate, const char* lastDate) override;
    void ApplyStyle() override;

    // The page's address: the template with the placeholders of the symbol
    // expanded and "[SORVIK.DATE1]" / "[SORVIK.DATE2]" replaced by the dates.
    static CString BuildAddress(const CString& addressTemplate, const CString& expanded, const CString& firstDate,
                                const CString& lastDate);
    // "%s&Features=%s" of an address and the feature list.
    static CString WithFeatures(const CString& address, const CString& features);
    // The navigation flags of a period page: 0 (a history entry) for an
    // address on the history-exempt host (its name or IPv4 address, the
    // web-data host of CStartupSettings::ReadWebDataHost), 2 (none) for any
    // other, and for every address while no such host is set.
    static DWORD NavigationFlags(const CString& address, const CString& exemptHost,
                                 const CString& exemptIp = CString());

    // ---- host callbacks
    void SetPageInfo(CString& address, CString& title) override;   // show with the title
    void GetEnvValue(CString& name, CString& parameter, CString& a3, CString& out) override;
    void OpenUrl(CString& address) override;
    void OnProgress(int, int) override {}
    void OnDocumentComplete(CString&) override {}
    void OnBeforeNavigate(CString&, int, CString&, CString&, CString&, BOOL*) override {}
    void SetPageContext(CString&, CString&, CString&) override {}

    void ShowWithTitle(const CString& title);
    CQVHtmlCtrl* GetHtmlCtrl() const { return m_html; }
    const CString& GetLastAddress() const { return m_lastAddress; }

    CSize CalcDynamicLayout(int nLength, DWORD nMode) override;
    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;

protected:
    void PlaceFrame(BOOL show);
    // Makes the page control on first use; FALSE when it cannot be made.
    BOOL CreatePageControl();
    void OnSize(UINT nType, int cx, int cy);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    CFrameWnd* m_host = nullptr;
    CQVHtmlCtrl* m_html = nullptr;
    CFontSet m_fonts;
    CString m_lastAddress;
    BOOL m_registered = FALSE;
};
