#pragma once
// CRedirectUrlWnd: the frame manager's hidden page of the maker's page map
// (child id 9470). After a login it loads the page map of the user's
// application, data set and features; the page's two script functions then
// turn a page address of the maker's site into its real address:
//   getPageUrl(address, A, B, C, text)   -> the address text
//   getPageJSON(address, A, B, C, text)  -> a JSON text {"url": ..., "hMenu": ...}
// Each takes the arguments and the text and returns the text, which the page
// may have rewritten.
//
// The window is also the page's host (window.external): the page may ask
// for environment values (the program's version, the user's features and
// the user's values); every other call of the page does nothing here.
#include "web/nullhtmlexternal.h"
#include "win32/afxwin.h"

#include <memory>

class CQVHtmlCtrl;

class CRedirectUrlWnd : public CWnd, public CNullHtmlExternal {
    DECLARE_DYNCREATE(CRedirectUrlWnd)
public:
    static constexpr UINT kId = 9470;
    static constexpr UINT kHtmlId = 9471;
    CRedirectUrlWnd();
    ~CRedirectUrlWnd() override;

    // The hidden child window of `parent`; its page control is made when the
    // window is created and starts on "about:blank".
    BOOL Create(CWnd* parent);
    // Navigates to `url` unless it is empty or already the current address
    // (compared byte by byte); FALSE when nothing was navigated.
    BOOL SetUrl(const CString& url);
    CString GetUrl() const { return m_strUrl; }
    // Loads the page map from an http or https address (once for one
    // address); FALSE for another address or without a page control.
    BOOL LoadPageMap(const CString& url);
    const CString& GetPageMapUrl() const { return m_strUrl; }
    // Fires "getPageUrl" or "getPageJSON" with the arguments followed by
    // the text and puts the page's answer into the text. FALSE (the text
    // unchanged) before the page map is loaded or when the page does not
    // answer.
    BOOL FirePageEvent(LPCSTR name, const CStringArray& args, CString& text);
    // The page's answer to "getPageUrl" or "getPageJSON" for `text`; the
    // text itself when the page cannot answer.
    CString GetPageUrl(const CString& text, const CStringArray& args);
    CString GetPageJSON(const CString& text, const CStringArray& args);
    CQVHtmlCtrl* GetHtmlCtrl() const { return m_pHtml.get(); }

    // The page's environment query: "APPVERSION" the program's full version,
    // "FEATURES" the user's feature list in its "@code@" form, any other key
    // the user's value of that key.
    void GetEnvValue(CString& name, CString& parameter, CString& a3, CString& out) override;

    // Everything else the page may call does nothing (the null host's).

protected:
    int OnCreate(LPCREATESTRUCT cs);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void DropHtml();

    std::unique_ptr<CQVHtmlCtrl> m_pHtml;
    CString m_strUrl;
};
