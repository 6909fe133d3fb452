#pragma once
// The web items of a trade menu: each names a handler class, which the
// trade pane makes by its name, asks to open the item's page once, and
// deletes. The handlers differ in how they sign the customer in: not at all
// (CMenuCustomHandler), by posting the customer's secret sealed for the
// broker with the login's header block (CMenuPurchaseHandler, CTrustIE), by
// filling the page's login form (CMenuKQFFormFiller, CMenuDayReportHandler),
// or by putting a certificate session or a check code into the address
// (CMenuCertHandler, CMenuCAHandler).
//
// Pages open in browser windows of the program; a window belongs to the
// customer from then on (the program never closes it before it ends).
#include "win32/afxwin.h"

#include <ctime>
#include <functional>
#include <memory>
#include <string>

class CWebBrowserWnd;

// A web item of a trade menu as the trade pane keeps it: the number of its
// handler (the item's "Footer") and the handler class the menu names.
struct CTradeMenuItemRecord {
    int nFooter = -1;
    CString strClass;
};

class ITSConfig;

class CMenuCustomHandler : public CWnd {
    DECLARE_DYNCREATE(CMenuCustomHandler)
public:
    // Opens `page` (an address or an address pattern) for the trading
    // service `tsid`; `item` may be null. Non-zero when the page was opened
    // or is being opened.
    virtual BOOL HandleMenuItem(LPCSTR page, LPCSTR tsid, const CTradeMenuItemRecord* item);

    // The address with the program's place holders ("[SORVIK.HTMLSERVER]")
    // filled in.
    static CString ExpandAddress(LPCSTR page);
    // The broker's home page of a service's set-up text (its <ServicePage>,
    // place holders filled in); empty when it names none.
    static CString BrokerPageAddress(ITSConfig* config);
};

class CMenuPurchaseHandler : public CMenuCustomHandler {
    DECLARE_DYNCREATE(CMenuPurchaseHandler)
public:
    BOOL HandleMenuItem(LPCSTR page, LPCSTR tsid, const CTradeMenuItemRecord* item) override;
};

class CTrustIE : public CMenuCustomHandler {
    DECLARE_DYNCREATE(CTrustIE)
public:
    BOOL HandleMenuItem(LPCSTR page, LPCSTR tsid, const CTradeMenuItemRecord* item) override;
};

class CMenuKQFFormFiller : public CMenuCustomHandler {
    DECLARE_DYNCREATE(CMenuKQFFormFiller)
public:
    BOOL HandleMenuItem(LPCSTR page, LPCSTR tsid, const CTradeMenuItemRecord* item) override;
};

class CMenuDayReportHandler : public CMenuCustomHandler {
    DECLARE_DYNCREATE(CMenuDayReportHandler)
public:
    BOOL HandleMenuItem(LPCSTR page, LPCSTR tsid, const CTradeMenuItemRecord* item) override;
};

class CMenuCertHandler : public CMenuCustomHandler {
    DECLARE_DYNCREATE(CMenuCertHandler)
public:
    BOOL HandleMenuItem(LPCSTR page, LPCSTR tsid, const CTradeMenuItemRecord* item) override;
};

class CMenuCAHandler : public CMenuCustomHandler {
    DECLARE_DYNCREATE(CMenuCAHandler)
public:
    BOOL HandleMenuItem(LPCSTR page, LPCSTR tsid, const CTradeMenuItemRecord* item) override;
};

// The check text of the certificate-authority pages for a login ID at a
// local time: the digit-weighted code (item 7001) or the date-sum code
// (items 7005, 7006).
class CCACheckCode {
public:
    virtual ~CCACheckCode() = default;
    virtual void Make(CString& out, const CString& loginId, const struct tm& time) const = 0;
    // The code of an item; null for items without one.
    static std::unique_ptr<CCACheckCode> ForItem(int itemId);
    // The date-sum code's constants, agreed with the broker's pages.
    static constexpr int kDateSumDivisor = 7;
    static constexpr int kDateSumModulus = 100000;
};

// The browser window a form filler watches: its top-level document
// completing and its closing go to the owner.
class CWebFormFiller;
class CBrowserLink {
public:
    explicit CBrowserLink(CWebFormFiller* owner);
    ~CBrowserLink();
    // Opens a visible browser window on the address; FALSE (the owner is
    // never called back) when it cannot be made or navigated.
    BOOL Open(LPCSTR url);
    // Lets the window go: closed when `quit` is set and it is still open,
    // else handed to the customer's windows.
    void Close(BOOL quit);
    CWebBrowserWnd* GetBrowser() const { return m_pBrowser.get(); }
    BOOL HasQuit() const { return m_bQuit; }

private:
    std::unique_ptr<CWebBrowserWnd> m_pBrowser;
    CWebFormFiller* m_pOwner;
    BOOL m_bQuit = TRUE;
};

// Fills the login form of the first page a browser window completes and
// submits it, then deletes itself; made with new, never deleted by others.
class CWebFormFiller {
public:
    enum Kind { kKQF, kDayReport };
    CWebFormFiller(Kind kind, LPCSTR url, LPCSTR loginId, LPCSTR password);
    virtual ~CWebFormFiller();
    // Opens the page (nothing for an empty address); the filler lives on
    // until the page completes or the window closes.
    BOOL Start();
    virtual void OnDocumentComplete(CWebBrowserWnd* browser);
    virtual void OnBrowserQuit();
    // The field names and the submit script of a kind.
    static void FieldsOf(Kind kind, CString& idField, CString& passwordField, CString& submit);
    // The script that fills every form holding both fields of a kind and
    // submits each (values as script string literals); it answers the
    // number of forms submitted.
    static CString FillScript(Kind kind, const CString& loginId, const CString& password);

private:
    Kind m_kind;
    CString m_strUrl, m_strLoginId, m_strPassword;
    CBrowserLink m_link;
};

// Where the handlers' pages go: by default browser windows of the program.
// A test puts a hook in its place; TRUE from it counts as opened.
struct CMenuWebRequest {
    CString url;
    CString headers;
    std::string body;       // posted when not empty
    BOOL front = FALSE;     // the window is brought to the front
    // Non-zero: the one window kept for this number shows the page (made
    // again when the customer closed it), at width x height when given.
    int reuse = 0;
    int width = 0;
    int height = 0;
};
using MenuWebHook = std::function<BOOL(const CMenuWebRequest&)>;
MenuWebHook SetMenuWebHook(MenuWebHook hook);
// Opens one request in a new browser window of the customer's.
BOOL OpenMenuWebRequest(const CMenuWebRequest& request);
// The broker's overseas-trading web page signed in as the customer, after a
// trade login: only when the login UID of the service holds an account with
// the web-login flag. The page is the service's view setting 5085 (text 2;
// width value 1, height value 5) or the HTML host's
// "/HKWeb/WebLoginGLN.aspx?a=Contract" at 700 x 720; the customer's password
// goes sealed for the login's session with its header block and the
// settlement type. A second login reuses the window while it is open. FALSE
// when nothing was opened.
BOOL OpenOverseasWebLogin(LPCSTR tsid, const CString& uid);
// Closes the browser windows the handlers opened (the program ends).
void CloseMenuBrowserWindows();
// A trade view's menu action: makes the handler class named `className`
// (CMenuPurchaseHandler when the name is empty or names no registered
// class), which must be a CMenuCustomHandler, and has it open `param` for
// the deal manager's active service with the record (value, no class).
// FALSE when no handler was made.
BOOL RunTradeViewMenuHandler(DWORD_PTR value, LPCSTR param, LPCSTR className);
// Makes an object of `cls`, which must be a CMenuCustomHandler, and has it
// open `page` for the service `tsid` with `item`. FALSE when no handler was
// made.
BOOL RunMenuHandlerClass(CRuntimeClass* cls, LPCSTR page, LPCSTR tsid, const CTradeMenuItemRecord* item);
