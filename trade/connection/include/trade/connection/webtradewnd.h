#pragma once
// The broker's web trade page inside a trade pane: the pane's order-entry
// area for brokers that take orders on web pages of their own. It shows the
// service's "Logout" page (or a short note) while the service is logged out,
// its "TradeBar" page with the customer's web-trade values while logged in,
// and that page with an order's values when an order is routed to it.
//
// The values appended to a page address (in this order, as the trade
// library gives them, without URL encoding): "?a=<login ID>&b=<launch
// value b>&c=..&d=..&e=.." (CTradeUtility::EncryptWebMessage's third,
// first and second results); an order adds "&f=<code>&g=B|S&h=0&i=<price,
// two decimals>". The login's header block (trusted hosts only) goes with
// every page, so the broker's page knows the customer's session.
#include "kit/xtresize.h"
#include "win32/afxwin.h"

#include <functional>
#include <memory>

class CHtmlMessageWnd;
class COrder;

inline constexpr UINT kWebTradeChildId = 11052;
inline constexpr UINT kWebTradeHtmlId = 11051;
// The note shown when the service has no pages configured.
inline constexpr UINT kWebTradeNoPageString = 47431;

// The web-trade values for a login ID, launch value b and launch token
// appended to `url` ("?" and "a=" first, even after a query).
CString AppendWebTradeParams(const CString& url, const CString& loginId, const CString& paramB,
                             const CString& token);
// An address with its signed web-trade values (c, d, e after the last "?")
// shown as "***": what the log may keep.
CString MaskWebTradeSignature(const CString& url);
// The order values of the web trade page appended to `url`.
CString AppendWebOrderParams(const CString& url, const COrder& order);

class CWebTradeWnd : public CWnd {
public:
    CWebTradeWnd();
    ~CWebTradeWnd() override;

    BOOL Create(CWnd* pParent, const RECT& rect, UINT id = kWebTradeChildId);
    // The active service's logout page, or the note of string 47431.
    void ShowStartPage();
    // The active service's trade page with the web-trade values; FALSE when
    // it has none.
    BOOL ShowTradePage();
    // The trade page with the order's values (only while the primary
    // connection is up); FALSE when nothing was shown.
    BOOL SendOrder(const COrder* pOrder);
    // The address shown last (empty before any).
    const CString& GetShownAddress() const { return m_strShown; }
    CHtmlMessageWnd* GetHtml() const { return m_pHtml.get(); }

protected:
    int OnCreate(LPCREATESTRUCT cs);
    void OnDestroy();
    void OnSize(UINT type, int cx, int cy);
    LRESULT OnRequery(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void ShowAddress(const CString& url);
    std::unique_ptr<CHtmlMessageWnd> m_pHtml;
    CString m_strShown;
};

// The broker's order and fill query pages: the web page window that the
// quick-report pane embeds (page kind 3 "QueryOrder" by default, 4
// "MatchOrder"), or a window of its own that the trade menu opens. It follows
// the trade login: a logged-in service shows the page of its kind with the
// web-trade values and "&item=1" (kind 3) or "&item=2" (kind 4), a
// logged-out one its "Logout" page; a service without configuration the note
// of string 47431. A missing page leaves the view as it is.
inline constexpr UINT kWebTradePageDialog = 11053;
inline constexpr UINT kWebTradePageHtmlId = 6938;
// Captions of the window of its own: kind 3 and kind 4.
inline constexpr UINT kWebQueryOrderTitle = 62710;
inline constexpr UINT kWebQueryMatchTitle = 62711;

// The web-trade values of a page kind (the "&item" value of kinds 3 and 4).
CString AppendWebPageParams(const CString& url, const CString& loginId, const CString& paramB,
                            const CString& token, int kind);

class CWebTradePageDlg : public CXTResizeDialog {
public:
    explicit CWebTradePageDlg(CWnd* pParent = nullptr, int kind = 3);
    ~CWebTradePageDlg() override;

    void SetPageKind(int kind) { m_nKind = kind; }
    // The key forwarding of the pane that embeds the dialog (the mini
    // trade's relay towards that pane): every message goes there first, and
    // the dialog's own pre-translation runs only when it answers -1 (not
    // handled). A window of its own forwards nothing.
    void SetKeyForwarding(std::function<int(const MSG*)> forwarding) { m_keyForwarding = std::move(forwarding); }
    int GetPageKind() const { return m_nKind; }
    // Modeless, from template 11053, as a child of `pParent`.
    BOOL Create(CWnd* pParent);
    // Modeless, as a resizable window of its own owned by `pOwner`, captioned
    // by its kind; it deletes itself when it is closed.
    BOOL CreateFloating(CWnd* pOwner);
    BOOL IsFloating() const { return m_bFloating; }

    // The page of a service: logged in, the page of the kind with the values
    // (nothing when the service has none); logged out, its "Logout" page
    // (nothing when it has none); without configuration the note 47431.
    void ShowServicePage(const CString& tsid, BOOL loggedIn);
    // The address shown last (empty before any, or after the note).
    const CString& GetShownAddress() const { return m_strShown; }
    CHtmlMessageWnd* GetHtml() const { return m_pHtml.get(); }

    // Every web page window of a service follows its login (the trade
    // panes' connection changes call it).
    static void NotifyServiceLogin(const CString& tsid, BOOL loggedIn);
    // The window of its own of a kind, made on first use and brought to the
    // front; null when it cannot be made.
    static CWebTradePageDlg* ShowFloating(CWnd* pOwner, int kind);

protected:
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL LoadDialogTemplate(DlgTemplateEx& out) override;
    void DoDataExchange(CDataExchange*) override {}
    void OnOK() override;
    void OnCancel() override;
    void PostNcDestroy() override;
    int OnCreate(LPCREATESTRUCT cs);
    void OnDestroy();
    void OnSize(UINT type, int cx, int cy);
    void OnLButtonDown(UINT flags, CPoint point);
    LRESULT OnLoginNotify(WPARAM wParam, LPARAM lParam);
    LRESULT OnRequery(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void ShowAddress(const CString& url, const CString& tsid);
    std::unique_ptr<CHtmlMessageWnd> m_pHtml;
    std::function<int(const MSG*)> m_keyForwarding;
    int m_nKind = 3;
    BOOL m_bFloating = FALSE;
    CString m_strShown;
};
