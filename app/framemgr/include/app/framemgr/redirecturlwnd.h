#pragma once
// CRedirectUrlWnd: the frame manager's hidden page of the maker's page map
// (child id 9470). After a login it loads the page map of the user's
// application, data set and features; the page's two script functions then
// turn a page address of the maker's site into its real address:
//   getPageUrl(address, A, B, C, text)   -> the address text
//   getPageJSON(address, A, B, C, text)  -> a JSON text {"url": ..., "hMenu": ...}
// Each takes the arguments and the text and returns the text, which the page
// may have rewritten.
#include "win32/afxwin.h"

#include <memory>

class CQVHtmlCtrl;

class CRedirectUrlWnd : public CWnd {
public:
    static constexpr UINT kId = 9470;
    CRedirectUrlWnd();
    ~CRedirectUrlWnd() override;

    // The hidden child window of `parent` with its page control.
    BOOL Create(CWnd* parent);
    // Loads the page map from an http or https address; FALSE for another
    // address or without a window.
    BOOL LoadPageMap(const CString& url);
    const CString& GetPageMapUrl() const { return m_strUrl; }
    // Fires "getPageUrl" or "getPageJSON" with the arguments followed by
    // the text and puts the page's answer into the text. FALSE (the text
    // unchanged) before the page map is loaded or when the page does not
    // answer.
    BOOL FirePageEvent(LPCSTR name, const CStringArray& args, CString& text);
    CQVHtmlCtrl* GetHtmlCtrl() const { return m_pHtml.get(); }

private:
    std::unique_ptr<CQVHtmlCtrl> m_pHtml;
    CString m_strUrl;
};
