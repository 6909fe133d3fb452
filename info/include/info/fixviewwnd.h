#pragma once
// The fixed-page views (modules 2 and 22 of the module addresses, whose query
// is the page symbol: "module://2?MKT01.FP").
//
// A fixed page is a page of the quote service made of numbered rows of
// fixed-length text that the service keeps up to date. The page symbol's
// extended attributes (its first record of type 201 to 300) name the page
// (V1) and the information-data type (V2) of its HTML template; the template
// holds one element per row, "sp001", "sp002" and so on. The view shows the
// template in a browser control, writes each row's text into its element and
// marks highlighted rows with the class "tr" (1, rising) or "tg" (2,
// falling); a page-change notification (kind 24) rewrites the rows listed in
// it, or all rows.
//
// CFixViewExWnd differs only in that the scripts of its template reach a page
// host with four operations (open a symbol, whether the view is on the
// current screen, clear a data channel, open an address): the control lets
// the text this view sets into it call these four and no other, and no page
// the control goes to afterwards calls any.
//
// The steps of CTextViewWnd are the view's own: CreateControls makes the
// browser control (CreateContent), OpenPage sets up the page (StartData),
// ClosePage drops it (StopData), RequestData asks the key again (ResetData),
// Refresh shows the template and fills every row (ReloadPage),
// ApplyColorScheme rebuilds the style head (RefreshStyle). ShowPage,
// SetPageText and OnPageData are the steps a text-screen subclass replaces.
#include "common/paint/fontmgr.h"
#include "info/textviewwnd.h"
#include "pages/view/fixedpageview.h"
#include "qvstock/qvdefs.h"
#include "web/htmlexternal.h"

#include <memory>
#include <vector>

class CQVHtmlCtrl;
class CColorSet;

class CFixViewWnd : public CTextViewWnd, public IFixedPageView {
    DECLARE_DYNCREATE(CFixViewWnd)
public:
    static constexpr UINT kHtmlId = 6501;
    static constexpr UINT kStrLoading = 37002;
    static constexpr UINT kMsgLoginNotify = 0x46E;
    static constexpr UINT_PTR kWaitTimer = 1;
    static constexpr UINT kCmdFontLarger = 6105, kCmdFontSmaller = 6106, kCmdFontDefault = 6107;
    // The waiting page shown while the page is not set up, when string 37002 is empty.
    static const char* const kBuiltInLoadingPage;

    CFixViewWnd();
    ~CFixViewWnd() override;

    void OnInitialUpdate() override;

    // ---- the steps of the text view
    BOOL CreateControls() override;
    void DestroyControls() override;
    BOOL ApplyColorScheme() override;
    BOOL OpenPage() override;
    void ClosePage() override;
    void RequestData() override;
    BOOL Refresh() override;
    void Draw(CDC* pDC) override;

    // ---- the fixed page's own steps
    virtual BOOL CreateContent();
    virtual void DestroyContent();
    virtual BOOL RefreshStyle();
    virtual BOOL StartData();
    virtual void StopData();
    virtual void ResetData();
    virtual BOOL ReloadPage();
    virtual void DrawContent(CDC* pDC);
    // Ends the wait for the information data (the document is complete).
    virtual void EndWait();
    // Reads the page template and shows it with the style head.
    virtual BOOL LoadInfoPage();
    // A page-change notification: rewrites the rows it lists (or all rows).
    virtual int OnFixPageUpdate(int kind, const void* record);
    // Writes `count` rows of the page (row size from the page's attributes)
    // into their elements: with `idList` ("5,12") into the elements of those
    // row numbers, else into sp001, sp002, ...
    virtual int FillRows(const char* rows, int count, const char* idList);
    // Shows the page (the template); the text-screen view shows its screen.
    virtual BOOL ShowPage();
    // The whole page's bytes read on refresh.
    virtual BOOL SetPageText(const char* text, int length);
    // The page data notification (kind 24).
    virtual BOOL OnPageData(int kind, const void* record);

    // ---- printing through the browser (commands 6008, 57607 and 6007 of the document view)
    BOOL PrintPage() override;
    BOOL PreviewPage() override;

    // ---- parts of the steps
    // The first record of type 201 to 300 and the five numbers of its text;
    // FALSE when there is none.
    BOOL SelectPageAttr(const ExtendedAttr* records, int count);
    // Reads the five numbers ("Type", "V1" ... "V4") of an attribute text
    // into `values`; names that do not occur keep their values.
    static void ParseAttrText(const char* text, int values[5]);
    // The text of the root's first child of an information-data XML text.
    static BOOL ParseInfoXml(const CString& xml, CString& out);
    BOOL ReadInfoData(CString& out, BOOL allowWait);
    BOOL ReadInfoPage(CString& out);
    BOOL ShowPageBody(const CString& html);
    // Writes one row's element: inner text and class ("tg" for 2, "tr" for 1).
    BOOL SetCell(const CString& id, const CString& text, int highlight);
    void AdjustBrowserSize();
    // The scheme's first HTML style text with its font sizes: one step
    // smaller, `size` and one step larger.
    static void BuildStyleHead(CColorSet* scheme, int size, CString& head);
    void SetViewTitle();
    // Whether a quote notification ends the wait or reloads the page.
    void WakeOrReload();

    int GetV(int index) const { return m_values[index]; }   // 0 Type, 1 V1, 2 V2, 3 V3, 4 V4
    const FixPageAttr& GetFixPageAttr() const { return m_pageAttr; }
    CQVHtmlCtrl* GetHtmlCtrl() const { return m_pHtml.get(); }
    CFontSet& GetFontSet() { return m_fonts; }
    BOOL IsWaiting() const { return m_bWaiting; }
    BOOL IsTimedOut() const { return m_bTimedOut; }
    const CString& GetLoadingText() const { return m_strLoadingText; }
    // The page's HTML body as the control has it.
    CString GetBodyHtml();

    // The document size last applied by any fixed-page view (shared).
    static CSize& DocSizeCache();

protected:
    // The browser's events for the view: its document-complete report ends
    // the wait for the information data (EndWait). The page's scripts reach
    // no operation through it.
    class CEventHost : public CHtmlExternal {
    public:
        explicit CEventHost(CFixViewWnd* view) : m_pView(view) {}
        void OnDocumentComplete(CString& address) override;

    private:
        CFixViewWnd* m_pView;
    };
    // The host object handed to the control: the view's event host here.
    virtual CHtmlExternal* GetPageHost() { return &m_events; }
    // The text and class name of the row elements written in one script.
    BOOL SetCells(const CStringArray& ids, const CStringArray& texts, const CStringArray& classes);

    int OnCreate(LPCREATESTRUCT lpcs);
    void OnSize(UINT nType, int cx, int cy);
    void OnTimer(UINT_PTR nIDEvent);
    void OnPaint();
    void OnFontCommand(UINT nID);
    void OnUpdateFontSize(CCmdUI* pCmdUI);
    void OnUpdateFontDefault(CCmdUI* pCmdUI);
    LRESULT OnQuoteNotify(WPARAM wParam, LPARAM lParam);
    LRESULT OnLoginNotify(WPARAM wParam, LPARAM lParam);
    LRESULT OnRefreshMsg(WPARAM wParam, LPARAM lParam);

    std::unique_ptr<CQVHtmlCtrl> m_pHtml;
    BOOL m_bDocReady = FALSE;                 // the blank document loaded
    CString m_strLoadingText;
    ExtendedAttr m_attr;
    int m_values[5];                          // Type, V1, V2, V3, V4
    FixPageAttr m_pageAttr{};
    BOOL m_bTimedOut = FALSE;
    BOOL m_bWaiting = FALSE;
    BOOL m_bInfoAdded = FALSE;                // the template's information data was added
    CFontSet m_fonts;
    CEventHost m_events{this};

    DECLARE_MESSAGE_MAP()
};

class CFixViewExWnd : public CFixViewWnd {
    DECLARE_DYNCREATE(CFixViewExWnd)
public:
    CFixViewExWnd();
    ~CFixViewExWnd() override;

    BOOL CreateContent() override;
    void EndWait() override;
    // Whether the template's OpenUrl may open an address (placeholders
    // expanded): a web page of a trusted host (http, http2, http-F10, ohttp,
    // ohttps, https) or a module window; no page file, frame command or
    // plug-in.
    static BOOL IsOpenableAddress(const CString& address);

    // The page host's operations.
    // The base view's event host (its document-complete report: EndWait)
    // with the page calls of this view.
    class CPageHost : public CEventHost {
    public:
        explicit CPageHost(CFixViewExWnd* view) : CEventHost(view), m_pView(view) {}
        void OpenSymbol(CString& text, CString& mode) override;
        void IsActiveView(int* active) override;
        void ClearHtmlData(CString& name1, CString& name2, CString& name3) override;
        void OpenUrl(CString& address) override;

    private:
        CFixViewExWnd* m_pView;
    };
    CPageHost& GetHost() { return m_host; }

    // Posted by OpenUrl: runs the next address it took.
    static constexpr UINT kMsgOpenAddress = WM_APP + 0x153;

protected:
    CHtmlExternal* GetPageHost() override { return &m_host; }
    LRESULT OnOpenAddress(WPARAM wParam, LPARAM lParam);

private:
    CPageHost m_host{this};
    std::vector<CString> m_pendingUrls;   // checked and expanded, in call order

    DECLARE_MESSAGE_MAP()
};
