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
#include "web/htmlexternal.h"
#include "win32/afxwin.h"

#include <memory>

class CQVHtmlCtrl;

class CRedirectUrlWnd : public CWnd, public CHtmlExternal {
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
    CQVHtmlCtrl* GetHtmlCtrl() const { return m_pHtml.get(); }

    // The page's environment query: "APPVERSION" the program's full version,
    // "FEATURES" the user's feature list in its "@code@" form, any other key
    // the user's value of that key.
    void GetEnvValue(CString& name, CString& parameter, CString& a3, CString& out) override;

    // Everything else the page may call does nothing.
    void SetPageInfo(CString&, CString&) override {}
    void SetPageContext(CString&, CString&, CString&) override {}
    void QuerySymbol(CString&, CString&, CString&, CString&) override {}
    void OpenSymbol(CString&, CString&) override {}
    void OpenSymbolChart(CString&, CString&) override {}
    void AddSymbolsToGroup(CString&, CString&) override {}
    void ShowSymbolInput(CString&) override {}
    void SetSharedValues(CString&, CString&, CString&) override {}
    void GetSharedValue(int, CString&) override {}
    void SetNeighbourSymbols(CString&, CString&) override {}
    void GetBrowserSize(CString&) override {}
    void OnProgress(int, int) override {}
    void OnDocumentComplete(CString&) override {}
    void IsActiveView(int*) override {}
    void ShowSymbolMenu(CString&) override {}
    void SetNamedValue(CString&, CString&) override {}
    void GetNamedValue(CString&, CString&) override {}
    void OnWriteLog(CString&) override {}
    void GetHtmlData(CString&, CString&, CString&, CString&) override {}
    void AddHtmlData(CString&, CString&, CString&) override {}
    void RemoveHtmlData(CString&, CString&, CString&) override {}
    void ClearHtmlData(CString&, CString&, CString&) override {}
    int SetStyleMode(CString&, CString&) override { return 0; }
    void OpenUrl(CString&) override {}
    void OpenSymbolDefault(CString&) override {}
    void SetParamsFromPage(CString&, CString&, CString&) override {}
    void GetParamsForPage(CString&, CString&, CString&, CString&) override {}
    void RegistryValueExists(CString&, int*) override {}
    void DownloadToTemp(CString&, CString&, CString&, int*) override {}
    void RefreshLayout() override {}
    int SubscribeQuotes(CString&) override { return 0; }
    int AddTick(CString&, CString&) override { return 0; }
    void ReleaseQuotes() override {}
    void RemoveTick(CString&, CString&) override {}
    int ReadQuote(CString&, CString&, CString&) override { return 0; }
    int ReadTick(CString&, CString&, CString&, CString&) override { return 0; }
    void OpenTypedUrl(CString&) override {}
    void SetDetailParamsFromPage(CString&, CString&, CString&) override {}
    void GetDetailParamsForPage(CString&, CString&, CString&, CString&) override {}
    void GetSymbolGroups(CString&, CString&) override {}
    void GetAccountHoldings(CString&, CString&) override {}
    void ShowSymbolList(CString&) override {}
    void Reserved44(CString&) override {}
    void Reserved45(CString&, CString&) override {}
    void Reserved46(CString&, CString&) override {}
    void SelectMenu(CString, CString) override {}
    void SetMenuContent(CString&) override {}
    void SetMenuSubstitutions(CString&) override {}
    void SetMenuSecondContent(CString&) override {}
    void GetSymbolDisplayName(CString&, CString&) override {}
    void SetPageKeyMap(CString&) override {}
    int ReadSymbolQuoteJSON(CString&) override { return 0; }
    int AddTickJSON(CString&) override { return 0; }
    void ReleaseSymbolQuoteJSON() override {}
    void Reserved56(CString&, CString&) override {}
    int ReadQuoteJSON(CString&, CString&) override { return 0; }
    int ReadTickJSON(CString&, CString&) override { return 0; }
    void OnBeforeNavigate(CString&, int, CString&, CString&, CString&, BOOL*) override {}

protected:
    int OnCreate(LPCREATESTRUCT cs);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void DropHtml();

    std::unique_ptr<CQVHtmlCtrl> m_pHtml;
    CString m_strUrl;
};
