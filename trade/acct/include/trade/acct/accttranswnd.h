#pragma once
// CReportQueryTransWnd: the customer's transaction history, one HTML page
// that the account-query service sends ready-made (answer "Q040"). Three
// strips: the title line, the account line (branch code and verified query
// id) and the page, shown in an HTML control that scrolls it. The page's
// head is the colour scheme's HTML style with the view's font sizes, so a
// font or colour change rebuilds the page around the body text kept from
// the last answer. A change of the account on its notice stream (account
// kind 3, events 1 and 4) asks again; events 2 and 3 tell the service that
// data is ready. The window has no report control and no rows.
// User-interface thread only.
#include "info/summarygrid.h"
#include "qvquery/torapi.h"
#include "trade/acct/acctcolors.h"
#include "trade/acct/acctformat.h"
#include "trade/acct/acctviewbase.h"
#include "web/qvhtmlctrl.h"

#include <vector>

class CMsgSymbol;

// The page control: the HTML control keeping the body text of the last answer.
class CReportTransHtmlCtrl : public CQVHtmlCtrl {
public:
    CReportTransHtmlCtrl() = default;
    ~CReportTransHtmlCtrl() override;
    CString m_bodyText{"<body></body>"};
};

class CReportQueryTransWnd : public CReportWindowBase {
    DECLARE_DYNCREATE(CReportQueryTransWnd)
public:
    static constexpr UINT kHtmlId = 9724;

    CReportQueryTransWnd();
    ~CReportQueryTransWnd() override;  // cancels and releases the query

    // ---- CReportWindowBase ----
    // Prepares the window and sends the query (the window has one display).
    void SwitchView() override;
    void StartQuery() override { SwitchView(); }
    // The page stays as it was: the window is only hidden behind the panel.
    void ClearReport() override {}

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    CReportTransHtmlCtrl& GetHtmlCtrl() { return m_html; }
    const CString& GetBodyText() const { return m_html.m_bodyText; }
    const TORParamQueryTDF& GetQueryRecord() const { return m_query; }
    DWORD GetQueryHandle() const { return m_queryHandle; }
    const CRect& GetTitleRect() const { return m_titleRect; }
    const CRect& GetAccountRect() const { return m_accountRect; }
    const CRect& GetControlRect() const { return m_controlRect; }
    const CReportFontSet& GetFontSet() const { return m_fonts; }
    // The head of the page: the scheme's HTML style with the font sizes.
    CString MakeHead();
    // The last document given to the control.
    const CString& GetShownDocument() const { return m_shown; }
    // The text an answer's records make: up to the first NUL, right-trimmed.
    static CString BodyFromRecords(const char* data, std::size_t size);

    // ---- messages ----
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnDestroy();
    void OnPaint();
    void OnSize(UINT nType, int cx, int cy);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    LRESULT OnQueryNotify(WPARAM wParam, LPARAM lParam);
    LRESULT OnNoticePush(WPARAM wParam, LPARAM lParam);
    LRESULT OnRequery(WPARAM wParam, LPARAM lParam);
    LRESULT OnColorSetChanged(WPARAM wParam, LPARAM lParam);
    void OnFontCommand(UINT id);

protected:
    DECLARE_MESSAGE_MAP()

private:
    CReportViewBase* GetReportView() const;
    void RebuildFontSet();
    bool Prepare();
    void RecalcLayout(int cx, int cy);
    // The page from the body text (`clear`: an empty body, the text kept).
    void ShowPage(bool clear);
    void ReleaseQuery(bool cancel);
    void DrawWindow(CDC* dc, const CRect& client);

    CReportFontSet m_fonts;
    CReportTransHtmlCtrl m_html;
    CSummaryGrid m_accountGrid;
    CRect m_titleRect, m_accountRect, m_controlRect;
    DWORD m_queryHandle = 0;
    std::vector<CString> m_codes;
    TORParamQueryTDF m_query{};
    char m_msgId[9] = {};
    char m_msgKey[17] = {};
    CMatchColorSetPtr m_colorSet;
    CString m_shown;
    bool m_registered = false;
};
