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
#include "win32/afxwin.h"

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
