#pragma once
// CHtmlViewWnd: the view window of a page document whose address is a web
// page ("http" or "http2"). It shows the page in a browser control of its
// own, is the page's host (window.external), and keeps the document in step
// with the page: title, address (with the HTML server put back as
// "[SORVIK.HTMLSERVER]"), recent pages and page history.
//
// Scripts of the page reach the host operations of CHtmlExternal; the view
// calls script functions of the page ("OnSetCSS", "OnHtmlDataChange",
// "OnGetHtmlMenuData", "OnSorvikExternalonunload") when styles, data
// channels or the side menu change and when it goes.
#include "pages/view/browserview.h"
#include "pages/view/childviewwnd.h"
#include "common/paint/fontmgr.h"
#include "web/htmlexternal.h"
#include "qvstock/stockkey.h"

#include <map>
#include <memory>

class CQVHtmlCtrl;
class CColorSet;
namespace Json {
class Value;
}

// The side-menu record of a page: the keys of the side-menu data the page has
// loaded (item and menu, "-1" while none), the side pane's texts in its
// first and second mode, and the link list ("old$new,...") with which the
// page's menu addresses are rewritten.
class CHtmlMenuRecord {
public:
    CHtmlMenuRecord();
    virtual ~CHtmlMenuRecord() = default;

    // Item and menu keys "-1", the three texts empty.
    void Reset();
    // The address with its placeholders expanded, then, for each item of the
    // comma-separated list in order, every occurrence of the item's first
    // "$"-separated part replaced by its second part (an item of exactly two
    // parts) or removed (an item of one part or of more than two).
    CString ExpandAddress(const CString& address, const CString& linkList) const;

    CString m_strItem;
    CString m_strGroup;
    CString m_strContent;
    CString m_strSubstitutions;
    CString m_strSecondContent;
};

class CHtmlViewWnd : public CChildViewWnd, public CHtmlExternal, public IBrowserViewWnd {
    DECLARE_DYNCREATE(CHtmlViewWnd)
public:
    static constexpr UINT kMsgSymbol = 0x601;
    static constexpr UINT kMsgColors = 0x604;
    static constexpr UINT kMsgRefresh = 0x605;
    static constexpr UINT kMsgLoginResult = 0x46E;
    static constexpr UINT kMsgLayout = 0x52D;

    CHtmlViewWnd();
    ~CHtmlViewWnd() override;

    // ---- view-window hooks
    void OnInitialUpdate() override;
    void PrintContent(CDC* pDC, int nPrintMode, int nOrientation, CPrintInfo* pInfo) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // ---- navigation
    BOOL IsKnownSymbol(const CString& symbol) override;
    virtual void ResizeBrowser(int cx, int cy);
    virtual void ShowSymbolList(const CString& symbols);

    // ---- quotes and ticks for the page
    // The key-value request style: "IDS" gives the ids, "Field" and "TickID"
    // the field list, "TickInfo" the tick range (digits and commas kept).
    virtual BOOL ParseKeyValues(const Json::Value& value, CString& ids, CString& fields, CString& range);
    // A scalar's text (empty but for a string); an object's last member's
    // text; FALSE for an array.
    virtual BOOL ValueToText(const Json::Value& value, CString& text);
    virtual BOOL ParseJson(const CString& text, Json::Value& out);
    // Subscribes the comma-separated ids as the page's quote list (or
    // replaces the list); 0 when the quote library refuses them.
    virtual int SubscribeQuoteList(const CString& ids);
    // Adds a symbol's tick stream of every tick type given; 0 for a symbol
    // already added or one the quote library refuses.
    virtual int AddTickSymbol(const CString& symbol, const CUIntArray& tickTypes);
    virtual int ReadQuoteValue(const Json::Value& root, CString& out);
    virtual int ReadTickValue(const Json::Value& root, CString& out);
    virtual CString BuildQuoteJson(const CStringArray& ids, const CUIntArray& fields);
    virtual CString BuildTickJson(const CString& symbol, int type, int start, int count, const CUIntArray& fields);

    virtual void ShowSymbol(const CString& symbol);
    // Makes the document follow a new page address; FALSE (nothing changed)
    // before the page reported itself or for an address that is no web page.
    virtual BOOL NavigateDocument(const CString& address, BOOL bKeepScheme, BOOL bHistory);
    void NavigateTo(const CString& address, BOOL bKeepScheme, BOOL bHistory, BOOL bResolve);
    void NavigateUrl(const CString& address, const CString& headers, BOOL bResolve);
    // The real address of a maker's page whose address ends in ".aspx?": the
    // frame manager's page map answers it by the query's A=, B= and C=
    // values (its JSON answer with `askJson`, which also shows or hides the
    // page side pane by "hMenu"); an answer is put on the HTML server. The
    // address unchanged without an answer, a frame manager, or for
    // "QuentaWeb" pages. A query of more than one part with an A= value sets
    // the "SorvikGroup" cookie of the address.
    CString ResolvePageAddress(const CString& address, BOOL askJson);
    // The A=, B= and C= values of an address's query (upper case, each the
    // last part holding its key, with the key taken out), and how many
    // parts the query has.
    static int SplitPageQuery(const CString& address, CString values[3]);
    // Re-uses the view for another address of its document (the owner view).
    void Reopen(const CString& address) override;
    // Drops the data channels, releases the quote list and the tick pool.
    void ResetPageState();
    void DropDataChannels();
    // With flag 0 the page's quote subscriptions go: its data channels and
    // the data read from them, its quote list and its tick streams; with 1
    // nothing.
    virtual void ReleaseQuotes(int flag);
    // With FALSE the tick streams and the quote list go.
    void ReleaseSubscriptions(BOOL flag);
    void ReleaseTickPool();
    void ReleaseQuoteList();
    // The page's quote list and tick streams read their data again.
    void RefreshQuoteData();
    void InitQuotePools();
    BOOL HasQuoteList() const { return m_nQuoteList != 0; }
    const CString& GetQuoteListText() const { return m_strQuoteList; }
    int GetTickSymbolCount() const { return static_cast<int>(m_tickSymbols.GetCount()); }
    // The login user id of a trading service (FALSE without a login); the
    // trading connection layer provides it for the page's holdings call.
    using TradeUserLookup = BOOL (*)(const CString& serviceId, CString& userId);
    static void SetTradeUserLookup(TradeUserLookup lookup);
    void ClearDataChannels();
    virtual void FireEvent(LPCSTR name, const CStringArray& args);
    BOOL Print() override;
    BOOL PrintPreview() override;
    void UpdateSidePaneMenu();
    // The side pane's second content from the side-menu record (nothing
    // while it is empty).
    void UpdateSidePaneSecond();
    // Whether the page gave a side menu.
    BOOL HasSideMenu() const { return m_pMenu && !m_pMenu->m_strContent.IsEmpty(); }
    void ExecuteMenuItem(const CString& text);
    void ApplyKeyboardFilter();
    int GetNavigationCount() const override { return m_nNavigations; }
    CQVHtmlCtrl* GetHtmlCtrl() const { return m_pCtrl.get(); }

    // Removes the tag of an address: the part from its vertical bar up to,
    // not including, the first "&c" after it (nothing without "&c").
    static void StripAddressTag(CString& address);
    // Exchange code -> page path from "path;code,path;code,...".
    static void ParsePageKeyMap(const CString& text, std::map<CString, CString>& out);
    // The address of a symbol's page from the typed address template: its
    // "%s" take area, symbol id and mode in this order. FALSE (out empty)
    // when the template has any other conversion or more than three.
    static BOOL FillSymbolAddress(const CString& format, const CString& area, const CString& symbol,
                                  const CString& mode, CString& out);
    // The key of a data channel: "[name1][name2][name3]".
    static CString ChannelKey(const CString& n1, const CString& n2, const CString& n3);
    // Whether an address is on the special web-data host: it holds the host
    // name or the IPv4 address of qv.ini's [Web] "NoHistoryHost" and
    // "NoHistoryHostIP" (any case); FALSE while neither is set.
    static BOOL IsWebDataAddress(const CString& address);
    // The page key of a web-data page: the address without its query and
    // its directories, every "." as "_".
    static CString WebDataPageKey(const CString& address);

    // ---- what the page reported
    const CString& GetDocAddress() const { return m_strDocAddress; }
    const CString& GetPageAddress() const { return m_strPageAddress; }
    const CString& GetPageTitle() const { return m_strPageTitle; }
    const CString& GetSymbolId() const { return m_strSymbol; }
    BOOL IsStyleMode() const { return m_nStyleMode != 0; }
    const CString& GetStyleText() const { return m_strStyle; }

    // ---- page host operations
    void SetPageInfo(CString& address, CString& title) override;
    void SetPageContext(CString& area, CString& symbol, CString& mode) override;
    // The symbol search dialog (one dialog at a time); the chosen symbol id,
    // empty when none was chosen.
    void QuerySymbol(CString& query, CString&, CString&, CString& out) override;
    // The dialog that adds the symbols to one of the user's groups.
    void AddSymbolsToGroup(CString& symbols, CString&) override;
    // The main frame's pop-up menu of a symbol the quote store knows, at the pointer.
    void ShowSymbolMenu(CString& symbol) override;
    // Appends "name:id,id,..." of each of the user's lists, ";" between them.
    void GetSymbolGroups(CString&, CString& out) override;
    void OpenSymbol(CString& text, CString& mode) override;
    void OpenSymbolChart(CString& text, CString& letter) override;
    void ShowSymbolInput(CString& text) override;
    void SetSharedValues(CString& first, CString& second, CString& third) override;
    void GetSharedValue(int index, CString& out) override;
    void SetNeighbourSymbols(CString& previous, CString& next) override;
    void GetBrowserSize(CString& out) override;
    void OnProgress(int progress, int maximum) override;
    void OnDocumentComplete(CString& address) override;
    void OnBeforeNavigate(CString& address, int flags, CString& targetFrame, CString& postData, CString& headers,
                          BOOL* cancel) override;
    void IsActiveView(int* active) override;
    // The browser control's page title changed: a title that is not empty
    // becomes the document's.
    void OnBrowserTitleChanged(LPCSTR title);
    // The browser control's status text changed: the frame's message line
    // shows it.
    void OnBrowserStatusText(LPCSTR text);
    void SetNamedValue(CString& name, CString& value) override;
    void GetNamedValue(CString& name, CString& out) override;
    void OnWriteLog(CString& text) override;
    void GetHtmlData(CString& name1, CString& name2, CString& name3, CString& out) override;
    void AddHtmlData(CString& name1, CString& name2, CString& name3) override;
    void RemoveHtmlData(CString& name1, CString& name2, CString& name3) override;
    void ClearHtmlData(CString& name1, CString& name2, CString& name3) override;
    void GetEnvValue(CString& name, CString& parameter, CString& a3, CString& out) override;
    int SetStyleMode(CString& a, CString& b) override;
    void OpenUrl(CString& address) override;
    // Downloads the expanded address into the temporary folder under the
    // name after its last '/' with the download dialog; *done is 1 when the
    // file arrived.
    void DownloadToTemp(CString&, CString& address, CString&, int* done) override;
    void OpenSymbolDefault(CString& text) override;
    void SetParamsFromPage(CString&, CString&, CString&) override {}
    void GetParamsForPage(CString&, CString&, CString&, CString&) override {}
    void RegistryValueExists(CString& path, int* exists) override;
    void RefreshLayout() override;
    void OpenTypedUrl(CString& parameter) override;
    void SetDetailParamsFromPage(CString&, CString&, CString&) override {}
    void GetDetailParamsForPage(CString&, CString&, CString&, CString&) override {}
    void ShowSymbolList(CString& symbols) override { ShowSymbolList(static_cast<const CString&>(symbols)); }
    void Reserved44(CString&) override {}
    void Reserved45(CString&, CString&) override {}
    void Reserved46(CString&, CString&) override {}
    void SelectMenu(CString group, CString item) override;
    void SetMenuContent(CString& text) override;
    void SetMenuSubstitutions(CString& text) override;
    void SetMenuSecondContent(CString& text) override;
    void GetSymbolDisplayName(CString& symbol, CString& out) override;
    void SetPageKeyMap(CString& text) override;
    void Reserved56(CString&, CString&) override {}
    int SubscribeQuotes(CString& symbols) override;
    int AddTick(CString& symbol, CString& tickTypes) override;
    void ReleaseQuotes() override;
    void RemoveTick(CString& symbol, CString& a2) override;
    int ReadQuote(CString& symbols, CString& fields, CString& out) override;
    int ReadTick(CString& symbol, CString& fields, CString& range, CString& out) override;
    void GetAccountHoldings(CString& account, CString& out) override;
    int ReadSymbolQuoteJSON(CString& json) override;
    int AddTickJSON(CString& json) override;
    void ReleaseSymbolQuoteJSON() override;
    int ReadQuoteJSON(CString& json, CString& out) override;
    int ReadTickJSON(CString& json, CString& out) override;
    // A relayed quote notification (message 1124): kind 39 for the data
    // channels, else the page's quote list and tick streams; returns 1.
    LRESULT HandleQuoteNotify(WPARAM kind, LPARAM record);

protected:
    // The main frame of the view (its interfaces: see GetMainFrameOfWnd), or null.
    CWnd* MainFrame() const;
    BOOL IsActivePage() const;
    // The page style text from the colour scheme's HTML style at the view's sizes.
    void BuildStyleTexts();
    void PostLayout();
    // The page's data channel changed (quote notification kind 39).
    void OnHtmlDataNotify(const char* record);

    int OnCreate(LPCREATESTRUCT lpcs);
    void OnSize(UINT nType, int cx, int cy);
    void OnSetFocus(CWnd* pOldWnd);
    void OnDestroy();
    LRESULT OnQuoteNotify(WPARAM wParam, LPARAM lParam);
    LRESULT OnLoginResult(WPARAM wParam, LPARAM lParam);
    LRESULT OnShowSymbolMsg(WPARAM wParam, LPARAM lParam);
    LRESULT OnColorsChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnRefreshMsg(WPARAM wParam, LPARAM lParam);
    void OnCopy();
    void OnPrevSymbol();
    void OnNextSymbol();
    void OnOpenSymbolPage(UINT nID);
    void OnFontSize(UINT nID);
    void OnUpdateEnabled(CCmdUI* pCmdUI);
    void OnUpdateDisabled(CCmdUI* pCmdUI);
    void OnUpdatePrevSymbol(CCmdUI* pCmdUI);
    void OnUpdateNextSymbol(CCmdUI* pCmdUI);
    void OnUpdateFontSize(CCmdUI* pCmdUI);

    std::unique_ptr<CQVHtmlCtrl> m_pCtrl;
    int m_nNavigations = 0;
    CString m_strDocAddress;
    CString m_strPageAddress;
    CString m_strPageTitle;
    CString m_strArea;
    CString m_strSymbol;
    CString m_strMode;
    CString m_strPrevSymbol;
    CString m_strNextSymbol;
    // Data channels by key: their three names and the data last read.
    CMapStringToString m_channelName1, m_channelName2, m_channelName3, m_channelData;
    CString m_strStyle;
    CFontSet m_fonts;
    CString m_strStyle2;
    int m_nStyleMode = 0;
    std::unique_ptr<CHtmlMenuRecord> m_pMenu;
    std::map<CString, CString> m_pageKeys;
    BOOL m_bNotifyRegistered = FALSE;
    // The page's quote list and tick streams.
    CStockkeyPoolMgr m_quotePool;
    CString m_strQuoteList;
    DWORD m_nQuoteList = 0;
    CStockkeyPoolMgr m_tickPool;
    CMapStringToString m_tickSymbols;

    DECLARE_MESSAGE_MAP()
};
