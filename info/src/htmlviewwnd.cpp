// The web page view of a page document and the page's host.
#include "info/htmlviewwnd.h"

#include "info/plugininstalldlg.h"
#include "info/pagemapservices.h"
#include "pages/records/pageurl.h"
#include "pages/view/pagedocument.h"
#include "common/frame/framebars.h"
#include "common/frame/framepages.h"
#include "common/frame/framesymbolentry.h"
#include "common/menu/menuconfig.h"
#include "common/menu/menuconfig_text.h"
#include "common/base/appwnd.h"
#include "common/base/appservices.h"
#include "common/base/startupsettings.h"
#include "common/paint/colorset.h"
#include "common/paint/splitstring.h"
#include "common/stock/stockmgr.h"
#include "common/symbol/symbolinput.h"
#include "common/base/sysparam.h"

#include "quote/vdapi.h"
#include "qvlog/qvlog.h"
#include "qvs/qvsapi.h"
#include "qvstock/qvdefs.h"
#include "qvstock/stockkey.h"
#include "qvsymbol/qvsymbol.h"
#include "inet/wininet.h"
#include "kit/xtpdocking.h"
#include "web/qvhtmlctrl.h"
#include "win32/registry.h"
#include "zirevu/qvcutil.h"
#include "resources/strings.h"

#include <json/json.h>

#include <cstring>
#include <initializer_list>
#include <map>
#include <sstream>
#include <utility>
#include <vector>

IMPLEMENT_DYNCREATE(CHtmlViewWnd, CChildViewWnd)

namespace {

CQVLog& Log()
{
    static CQVLog log("CHtmlViewWnd");
    return log;
}

constexpr const char* kHtmlServerMacro = "[SORVIK.HTMLSERVER]";
constexpr const char* kHelpMarker = ";TarvelHELP";
constexpr const char* kDav3Page = "dav3.aspx";
constexpr int kNoResolveScreenMode = 5;
constexpr UINT kStrWebPage = 40000;

// Puts the scheme `to` in place of the address's scheme `from` (any case);
// the rest of the address, a query holding other addresses included, stays
// as it is. Nothing for an address of another scheme.
void SwapScheme(CString& address, const char* from, const char* to)
{
    const CString prefix = CString(from) + "://";
    if (address.Left(prefix.GetLength()).CompareNoCase(prefix) == 0)
        address = CString(to) + address.Mid(static_cast<int>(std::strlen(from)));
}

CString HtmlServerText()
{
    return g_pStockMgr ? g_pStockMgr->GetHtmlServer() : CString();
}

// The view's browser control: a changed page title reaches the view.
class HtmlViewTitledCtrl : public CQVHtmlCtrl {
public:
    explicit HtmlViewTitledCtrl(CHtmlViewWnd* view) : m_view(view) {}

protected:
    void OnTitleChanged(LPCSTR title) override { m_view->OnBrowserTitleChanged(title); }
    void OnStatusTextChanged(LPCSTR text) override { m_view->OnBrowserStatusText(text); }

private:
    CHtmlViewWnd* m_view;
};

} // namespace

// ---------------------------------------------------------------- side menu

CHtmlMenuRecord::CHtmlMenuRecord() { Reset(); }

void CHtmlMenuRecord::Reset()
{
    m_strItem = "-1";
    m_strGroup = "-1";
    m_strContent.Empty();
    m_strSubstitutions.Empty();
    m_strSecondContent.Empty();
}

CString CHtmlMenuRecord::ExpandAddress(const CString& address, const CString& linkList) const
{
    IAppServices* app = GetAppServices();
    CString out = app ? app->ExpandUrlMacros(address) : address;
    CStringArray items;
    SplitString(linkList, items, ',', TRUE);
    for (int i = 0; i < items.GetSize(); ++i) {
        CStringArray parts;
        SplitString(items[i], parts, '$', TRUE);
        if (parts.GetSize() == 0 || out.Find(parts[0]) < 0)
            continue;
        out.Replace(parts[0], parts.GetSize() == 2 ? parts[1] : CString());
    }
    return out;
}

// ---------------------------------------------------------------- the view

BEGIN_MESSAGE_MAP(CHtmlViewWnd, CChildViewWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_QUOTE_NOTIFY, OnQuoteNotify)
    ON_MESSAGE(CHtmlViewWnd::kMsgLoginResult, OnLoginResult)
    ON_MESSAGE(CHtmlViewWnd::kMsgSymbol, OnShowSymbolMsg)
    ON_MESSAGE(CHtmlViewWnd::kMsgColors, OnColorsChanged)
    ON_MESSAGE(CHtmlViewWnd::kMsgRefresh, OnRefreshMsg)
    ON_COMMAND(6113, OnCopy)
    ON_COMMAND(6204, OnPrevSymbol)
    ON_COMMAND(6205, OnNextSymbol)
    ON_COMMAND_RANGE(6481, 6482, OnOpenSymbolPage)
    ON_COMMAND_RANGE(6105, 6107, OnFontSize)
    ON_UPDATE_COMMAND_UI(6113, OnUpdateEnabled)
    ON_UPDATE_COMMAND_UI(6203, OnUpdateEnabled)
    ON_UPDATE_COMMAND_UI(6204, OnUpdatePrevSymbol)
    ON_UPDATE_COMMAND_UI(6205, OnUpdateNextSymbol)
    ON_UPDATE_COMMAND_UI_RANGE(6105, 6107, OnUpdateFontSize)
    ON_UPDATE_COMMAND_UI_RANGE(5022, 5023, OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI_RANGE(6102, 6104, OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI_RANGE(6108, 6112, OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI_RANGE(6114, 6116, OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI(6118, OnUpdateDisabled)
END_MESSAGE_MAP()

CHtmlViewWnd::CHtmlViewWnd()
{
    // A page keeps a few data channels.
    for (CMapStringToString* map : {&m_channelName1, &m_channelName2, &m_channelName3, &m_channelData})
        map->InitHashTable(10);
}
CHtmlViewWnd::~CHtmlViewWnd() = default;

CWnd* CHtmlViewWnd::MainFrame() const
{
    CWnd* main = GetMainFrameOfWnd(const_cast<CHtmlViewWnd*>(this));
    return IsMainFrameWnd(main) ? main : nullptr;
}

BOOL CHtmlViewWnd::IsActivePage() const
{
    return IsOnCurrentScreen();
}

BOOL CHtmlViewWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.dwExStyle &= ~WS_EX_CLIENTEDGE;
    return CChildViewWnd::PreCreateWindow(cs);
}

int CHtmlViewWnd::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CChildViewWnd::OnCreate(lpcs) == -1)
        return -1;
    m_fonts.ResetSize();
    if (!MainFrame())
        return -1;
    // The view's own control: the page runs inside this view only.
    m_pCtrl = std::make_unique<HtmlViewTitledCtrl>(this);
    CColorSet* colors = GetColorSetOfWnd(this);
    if (!m_pCtrl->Create(CRect(0, 0, 0, 0), this, 1, 3, colors ? colors->GetStyle() : 0)) {
        m_pCtrl.reset();
        return -1;
    }
    m_pCtrl->SetHtmlExternal(this);
    m_pCtrl->Navigate2("about:blank");
    m_pCtrl->ShowWindow(SW_SHOW);
    m_pCtrl->Set3DBorder(FALSE);
    if (!g_pStockMgr || !g_pStockMgr->AddNotifyWnd(GetSafeHwnd()))
        return -1;
    m_bNotifyRegistered = TRUE;
    m_pMenu = std::make_unique<CHtmlMenuRecord>();
    return 0;
}

void CHtmlViewWnd::OnInitialUpdate()
{
    if (!m_pCtrl)
        return;
    m_pCtrl->SetHtmlExternal(this);
    IPageDocument* doc = GetDocument();
    m_strDocAddress = doc ? doc->GetUrlText() : CString();
    StripAddressTag(m_strDocAddress);
    CString address = m_strDocAddress;
    if (doc && doc->GetKind() == URL_HTTP2)
        SwapScheme(address, "http2", "http");
    CString headers;
    if (IAppServices* app = GetAppServices())
        app->BuildWebHeaders(m_strDocAddress, headers);
    BuildStyleTexts();
    m_strPrevSymbol.Empty();
    m_strNextSymbol.Empty();
    InitQuotePools();
    ApplyKeyboardFilter();
    m_pCtrl->SetHeaderText(headers);
    NavigateUrl(address, headers, TRUE);
    CRect rect;
    GetClientRect(&rect);
    ResizeBrowser(rect.Width(), rect.Height());
}

void CHtmlViewWnd::Reopen(const CString& address)
{
    if (!m_pCtrl)
        return;
    // The new navigation ends the load of the page shown now.
    ResetPageState();
    NavigateTo(address, FALSE, FALSE, TRUE);
}

void CHtmlViewWnd::StripAddressTag(CString& address)
{
    const int bar = address.Find('|');
    if (bar < 0)
        return;
    const int tag = address.Find("&c", bar);
    if (tag < 0)
        return;
    address.Delete(bar, tag - bar);
}

void CHtmlViewWnd::ParsePageKeyMap(const CString& text, std::map<CString, CString>& out)
{
    out.clear();
    int pos = 0;
    for (CString part = text.Tokenize(",", pos); !part.IsEmpty(); part = text.Tokenize(",", pos)) {
        const int semi = part.Find(';');
        if (semi < 0)
            continue;
        int inner = semi + 1;
        const CString code = part.Tokenize(";", inner);
        const CString path = part.Left(semi);
        if (!code.IsEmpty() && !path.IsEmpty())
            out[code] = path;
    }
}

BOOL CHtmlViewWnd::IsWebDataAddress(const CString& address)
{
    // The same host whose pages the time-section window keeps in the history.
    return CStartupSettings::IsWebDataAddress(address);
}

CString CHtmlViewWnd::WebDataPageKey(const CString& address)
{
    CString key = address;
    const int query = key.Find('?');
    if (query >= 0)
        key = key.Left(query);
    if (key.Right(1) == "/")
        key = key.Left(key.GetLength() - 1);
    const int slash = key.ReverseFind('/');
    if (slash >= 0)
        key = key.Mid(slash + 1);
    key.Replace(".", "_");
    return key;
}

BOOL CHtmlViewWnd::FillSymbolAddress(const CString& format, const CString& area, const CString& symbol,
                                     const CString& mode, CString& out)
{
    // The configured text is a printf format only when it has no conversion
    // but up to three "%s".
    out.Empty();
    if (menutext::CountFormatCodes(format, "sss") < 0)
        return FALSE;
    out.Format(format.GetString(), area.GetString(), symbol.GetString(), mode.GetString());
    return TRUE;
}

CString CHtmlViewWnd::ChannelKey(const CString& n1, const CString& n2, const CString& n3)
{
    CString key;
    key.Format("[%s][%s][%s]", n1.GetString(), n2.GetString(), n3.GetString());
    return key;
}

void CHtmlViewWnd::BuildStyleTexts()
{
    IAppServices* app = GetAppServices();
    CColorSet* colors = GetColorSetOfWnd(this);
    if (app && colors)
        app->ExpandHtmlStyle(m_strStyle, &m_fonts, colors);
    if (colors)
        colors->GetHtmlStyle2(m_strStyle2);
}

void CHtmlViewWnd::PostLayout()
{
    if (m_pCtrl && m_pCtrl->GetSafeHwnd())
        m_pCtrl->PostMessage(kMsgLayout, 0, 0);
}

void CHtmlViewWnd::ApplyKeyboardFilter()
{
    if (m_pCtrl)
        m_pCtrl->SetbFilterKeyboard(g_pSysParam ? g_pSysParam->GetKeyBoardType() : 0);
}

BOOL CHtmlViewWnd::IsKnownSymbol(const CString& symbol)
{
    // Field 136 of the symbol table must be there: a symbol that is not in the
    // table, or has no such field, reads as the missing text "--".
    if (symbol.IsEmpty())
        return FALSE;
    CString area;
    CStaticKey::GetFieldString(symbol, FID_AREA_CODE, area);
    return !area.IsEmpty() && area != "--";
}

void CHtmlViewWnd::ResizeBrowser(int cx, int cy)
{
    if (m_pCtrl && m_pCtrl->GetSafeHwnd())
        m_pCtrl->MoveWindow(0, 0, cx, cy, TRUE);
}

void CHtmlViewWnd::ShowSymbolList(const CString&) {}

void CHtmlViewWnd::ResetPageState()
{
    DropDataChannels();
    ReleaseQuoteList();
    ReleaseTickPool();
}

// ---------------------------------------------------------------- navigation

void CHtmlViewWnd::NavigateTo(const CString& address, BOOL bKeepScheme, BOOL bHistory, BOOL bResolve)
{
    IAppServices* app = GetAppServices();
    CString headers;
    if (app)
        app->BuildWebHeaders(address, headers);
    ++m_nNavigations;
    m_pageKeys.clear();
    const CString expanded = app ? app->ExpandUrlMacros(address) : address;
    NavigateDocument(expanded, bKeepScheme, bHistory);
    NavigateUrl(expanded, headers, bResolve);
}

void CHtmlViewWnd::NavigateUrl(const CString& address, const CString& headers, BOOL bResolve)
{
    if (address.IsEmpty() || !m_pCtrl)
        return;
    CString url = address;
    while (url.Replace(kHelpMarker, "") > 0) {
    }
    if (IAppServices* app = GetAppServices())
        url = app->ExpandUrlMacros(url);
    // The maker's dav3 pages are never resolved, nor any page in screen mode 5.
    auto* main = dynamic_cast<IFramePages*>(MainFrame());
    if (bResolve && address.Find(kDav3Page) < 0 && !(main && main->GetScreenMode() == kNoResolveScreenMode))
        url = ResolvePageAddress(url, TRUE);
    // A document of kind http2 navigates as plain http.
    if (url.Left(8).CompareNoCase("http2://") == 0)
        url = "http://" + url.Mid(8);
    // Pages of the web-data host keep their history entries.
    const DWORD flags = IsWebDataAddress(m_strDocAddress) ? 0 : 2;
    m_pCtrl->Navigate(url, flags, nullptr, headers.IsEmpty() ? nullptr : headers.GetString());
}

int CHtmlViewWnd::SplitPageQuery(const CString& address, CString values[3])
{
    for (int k = 0; k < 3; ++k)
        values[k].Empty();
    const int at = address.Find('?');
    if (at < 0)
        return 0;
    CString query = address.Mid(at);
    query.TrimLeft('?');
    query.MakeUpper();
    std::vector<CString> parts;
    for (int start = 0; start <= query.GetLength();) {
        int end = query.Find('&', start);
        if (end < 0)
            end = query.GetLength();
        if (end > start)
            parts.push_back(query.Mid(start, end - start));
        start = end + 1;
    }
    const char* const keys[3] = {"A=", "B=", "C="};
    for (int k = 0; k < 3; ++k) {
        if (query.Find(keys[k]) < 0)
            continue;
        for (CString& part : parts) {
            if (part.Find(keys[k]) < 0)
                continue;
            part.Replace(keys[k], "");
            values[k] = part;
        }
    }
    return static_cast<int>(parts.size());
}

CString CHtmlViewWnd::ResolvePageAddress(const CString& address, BOOL askJson)
{
    IPageMapServices* mgr = GetPageMapServices();
    if (!mgr || address.Find("aspx?") < 0 || address.Find("QuentaWeb") >= 0)
        return address;
    CString values[3];
    const int parts = SplitPageQuery(address, values);
    CStringArray args;
    args.Add(address);
    for (const CString& v : values)
        args.Add(v);
    CString result;
    bool answered = false;
    if (askJson) {
        const CString json = mgr->ResolvePageJson(args, address);
        if (!json.IsEmpty() && json != address) {
            Json::Value root;
            Json::CharReaderBuilder builder;
            std::string errors;
            std::istringstream in(std::string(json.GetString()));
            if (Json::parseFromStream(builder, in, &root, &errors) && root.isObject()) {
                answered = true;
                if (root["url"].isString())
                    result = root["url"].asCString();
                // The page side pane follows "hMenu" where the frame has one.
                if (auto* main = dynamic_cast<IFrameBars*>(MainFrame()))
                    main->ShowSidePaneForPage(root["hMenu"].isNumeric() && root["hMenu"].asInt() == 1);
            }
        }
    }
    if (!answered)
        result = mgr->ResolvePageUrl(args, address);
    CString out = address;
    if (!result.IsEmpty() && result.Find("aspx?") < 0) {
        out = CString(kHtmlServerMacro) + result;
        out = "http://" + out;
        if (IAppServices* app = GetAppServices())
            out = app->ExpandUrlMacros(out);
    }
    if (parts > 1 && !values[0].IsEmpty())
        InternetSetCookie(out, "SorvikGroup", values[0]);
    return out;
}

BOOL CHtmlViewWnd::NavigateDocument(const CString& address, BOOL bKeepScheme, BOOL bHistory)
{
    if (m_strPageAddress.IsEmpty())
        return FALSE;
    CPageUrl url;
    if (!url.Parse(address) || (url.GetKind() != URL_HTTP && url.GetKind() != URL_HTTP2))
        return FALSE;
    CPageUrl old;
    old.Parse(m_strPageAddress);
    ResetPageState();
    m_strPageAddress.Empty();
    m_strPageTitle.Empty();
    m_strArea.Empty();
    m_strSymbol.Empty();
    m_strMode.Empty();
    m_strPrevSymbol.Empty();
    m_strNextSymbol.Empty();
    if (address.Right(4).CompareNoCase(".pdf") == 0)
        return FALSE;
    CString newAddress = address;
    if (bKeepScheme && old.GetKind() != url.GetKind()) {
        if (old.GetKind() == URL_HTTP)
            SwapScheme(newAddress, "http2", "http");
        else
            SwapScheme(newAddress, "http", "http2");
    }
    m_strDocAddress = newAddress;
    IPageDocument* doc = GetDocument();
    if (!doc)
        return TRUE;
    doc->SetTitleText(CStrUtil::LoadResourceString(kStrWebPage));
    CPageUrl parsed;
    if (parsed.Parse(newAddress))
        doc->SetPageUrl(parsed);
    if (bHistory)
        doc->PushToHistory();
    else
        doc->AddToRecent();
    return TRUE;
}

void CHtmlViewWnd::ShowSymbol(const CString& symbol)
{
    IPageDocument* doc = GetDocument();
    CString area;
    if (!doc || !IsKnownSymbol(symbol))
        return;
    CStaticKey::GetFieldString(symbol, FID_AREA_CODE, area);
    IAppServices* app = GetAppServices();
    CString address;
    if (!m_pageKeys.empty()) {
        m_strSymbol = symbol;
        CString exch;
        if (g_pStockMgr)
            g_pStockMgr->LookUpSymbolGetString(112, symbol, "", exch);
        auto it = m_pageKeys.find(exch);
        if (it != m_pageKeys.end()) {
            address = CString("http://") + kHtmlServerMacro + "/SORVIKWeb/" + it->second + kHelpMarker;
            if (app)
                address = app->ExpandUrlMacros(address, m_strSymbol);
        }
    }
    if (address.IsEmpty()) {
        if (area.CompareNoCase(m_strArea) != 0) {
            m_strArea = area;
            m_strMode.Empty();
        }
        m_strSymbol = symbol;
        CString format;
        if (!g_pMenuConfig || !g_pMenuConfig->GetTypedUrl(4, format) || format.IsEmpty())
            return;
        if (!FillSymbolAddress(format, m_strArea, m_strSymbol, m_strMode, address)) {
            Log().Write(QVLOG_WARN, "CHtmlViewWnd::ShowSymbol: typed address 4 is no address of area, symbol and mode: %s",
                        format.GetString());
            return;
        }
        if (app)
            address = app->ExpandUrlMacros(address);
    }
    if (doc->GetKind() == URL_HTTP2 && m_pCtrl) {
        m_pCtrl->SetScroll(TRUE);
        PostLayout();
    }
    NavigateTo(address, FALSE, TRUE, FALSE);
    // The side pane follows the symbol's page.
    if (auto* bars = dynamic_cast<IFrameBars*>(MainFrame()))
        bars->ShowSidePaneForAddress(doc->GetUrlText());
}

// ---------------------------------------------------------------- page reports

void CHtmlViewWnd::SetPageInfo(CString& address, CString& title)
{
    IPageDocument* doc = GetDocument();
    if (!doc)
        return;
    m_strPageTitle = title;
    CString reported = address;
    const CString server = HtmlServerText();
    if (!server.IsEmpty())
        reported.Replace(server, kHtmlServerMacro);
    const BOOL http2Doc = doc->GetKind() == URL_HTTP2;
    auto adopt = [&](BOOL bFirst) {
        m_strPageAddress = reported;
        doc->SetTitleText(m_strPageTitle);
        if (http2Doc)
            SwapScheme(m_strPageAddress, "http", "http2");
        CPageUrl url;
        if (url.Parse(m_strPageAddress)) {
            if (bFirst)
                url.SetTag("SET_TITLE");
            doc->SetPageUrl(url);
        }
        if (bFirst)
            doc->AddToRecent();
        else
            doc->PushToHistory();
    };
    auto keep = [&] {
        doc->SetTitleText(m_strPageTitle);
        doc->AddToRecent();
    };
    if (m_strPageAddress.IsEmpty()) {
        adopt(TRUE);
    } else if (m_strPageAddress == reported) {
        keep();
    } else if (m_strPageAddress.Find("http2") < 0) {
        adopt(FALSE);
    } else {
        CString plain = m_strPageAddress;
        SwapScheme(plain, "http2", "http");
        if (plain == reported)
            keep();
        else
            adopt(FALSE);
    }
    // The active page's side pane shows the page's menu (a page without
    // one leaves the pane as its address set it).
    if (IsActivePage() && m_pMenu) {
        if (!m_pMenu->m_strContent.IsEmpty())
            UpdateSidePaneMenu();
        if (!m_pMenu->m_strSecondContent.IsEmpty())
            UpdateSidePaneSecond();
    }
}

void CHtmlViewWnd::SetPageContext(CString& area, CString& symbol, CString& mode)
{
    m_strArea = area;
    m_strSymbol = symbol;
    m_strMode = mode;
    m_strPrevSymbol.Empty();
    m_strNextSymbol.Empty();
}

void CHtmlViewWnd::OnDocumentComplete(CString& address)
{
    IPageDocument* doc = GetDocument();
    const CString server = HtmlServerText();
    const BOOL skip = address == "about:blank" || (!server.IsEmpty() && address.Find(server) >= 0) ||
                      (!m_strPageAddress.IsEmpty() && m_strPageAddress.Find(address) < 0) ||
                      address.Find("javascript:") >= 0;
    if (!skip && doc && m_pCtrl) {
        CString key;
        if (IsWebDataAddress(address)) {
            key = WebDataPageKey(address);
            // A web-data page has no side menu of its own; in a frame
            // without the side pane's manager nothing more happens.
            auto* bars = dynamic_cast<IFrameBars*>(MainFrame());
            if (MainFrame() && (!bars || !bars->HasSidePaneManager()))
                return;
            if (bars && m_pMenu) {
                m_pMenu->Reset();
                bars->SetSidePaneHelpData(0, m_pMenu->m_strContent);
                bars->SetSidePaneHelpData(1, m_pMenu->m_strSecondContent);
            }
        } else {
            key = m_pCtrl->GetHtmltagContent("title");
        }
        doc->SetTitleText(key.IsEmpty() ? CString(address) : key);
        if (m_strPageAddress.IsEmpty() && address.Find("QuentaWeb") < 0) {
            m_strPageAddress = address;
            CPageUrl url;
            if (url.Parse(address))
                doc->SetPageUrl(url);
            doc->AddToRecent();
        }
    }
    if (auto* main = dynamic_cast<IFramePages*>(MainFrame()))
        main->StopActivityAnimation();
    if (m_pCtrl && m_pCtrl->GetSafeHwnd()) {
        // An http2 page scrolls by itself; a plain page gets the view's bars.
        m_pCtrl->SetScroll(!(doc && doc->GetKind() == URL_HTTP2));
        PostLayout();
        m_pCtrl->SetFocusToDocument();
    }
    Log().Write(64, "CHtmlViewWnd::OnDocumentComplete() : Url = %s", address.GetString());
}

void CHtmlViewWnd::OnBrowserTitleChanged(LPCSTR title)
{
    IPageDocument* doc = GetDocument();
    if (doc && title && *title)
        doc->SetTitleText(title);
}

void CHtmlViewWnd::OnBrowserStatusText(LPCSTR text)
{
    // The frame's message line shows it, as for the frame's own hints.
    if (auto* bars = dynamic_cast<IFrameBars*>(MainFrame()))
        bars->SetStatusText(text ? text : "");
}

void CHtmlViewWnd::OnBeforeNavigate(CString& address, int, CString& targetFrame, CString&, CString&, BOOL*)
{
    if (targetFrame.IsEmpty())
        NavigateDocument(address, TRUE, TRUE);
    if (address.Find("http://") >= 0)
        Log().Write(64, "CHtmlViewWnd::OnBeforeNavigate() : Url = %s", address.GetString());
}

void CHtmlViewWnd::OnProgress(int progress, int maximum)
{
    auto* main = dynamic_cast<IFramePages*>(MainFrame());
    if (!main)
        return;
    // The frame's busy animation plays while the active page downloads.
    if (IsActivePage() && maximum > 0 && progress <= maximum)
        main->PlayBusyAnimation(TRUE);
    else
        main->StopActivityAnimation();
}

void CHtmlViewWnd::GetBrowserSize(CString& out)
{
    out.Empty();
    if (!IsActivePage() || !m_pCtrl || !m_pCtrl->GetSafeHwnd())
        return;
    CRect rect;
    m_pCtrl->GetClientRect(&rect);
    out.Format("%dX%d", rect.Width(), rect.Height());
}

void CHtmlViewWnd::IsActiveView(int* active)
{
    if (active)
        *active = IsActivePage() ? 1 : 0;
}

// ---------------------------------------------------------------- symbols and addresses

void CHtmlViewWnd::OpenSymbol(CString& text, CString& mode)
{
    if (auto* main = dynamic_cast<IFrameSymbolEntry*>(MainFrame()))
        main->PostSymbolCommand(mode == "1" ? 0 : 51, text);
}

void CHtmlViewWnd::OpenSymbolDefault(CString& text)
{
    if (auto* main = dynamic_cast<IFrameSymbolEntry*>(MainFrame()))
        main->PostSymbolCommand(0, text);
}

void CHtmlViewWnd::OpenSymbolChart(CString& text, CString& letter)
{
    auto* main = dynamic_cast<IFrameSymbolEntry*>(MainFrame());
    if (!main)
        return;
    int sub = 0;
    if (letter == "A")
        sub = 5;
    else if (letter == "B")
        sub = 6;
    else if (letter == "C")
        sub = 7;
    else if (letter == "D")
        sub = 12;
    if (sub == 0) {
        main->PostSymbolCommand(52, text);
        return;
    }
    CString layout;
    layout.Format("M_1_1,S0_%d_%d_%d_%d_%d,S1_%d_%d_%d_%d,S2_%d", 2001, 5, 10, 20, 60, 1002, 9, 3, 3, sub);
    main->PostSymbolCommand(1, text + ";" + layout);
}

void CHtmlViewWnd::ShowSymbolInput(CString& text)
{
    CWnd* main = MainFrame();
    if (auto* pages = dynamic_cast<IFramePages*>(main))
        pages->KillAutoPlayTimer();
    if (auto* entry = dynamic_cast<IFrameSymbolEntry*>(main))
        entry->ShowSymbolInputStr(text, TRUE, 1, -1);
}

void CHtmlViewWnd::SetNeighbourSymbols(CString& previous, CString& next)
{
    m_strPrevSymbol = previous;
    m_strNextSymbol = next;
}

void CHtmlViewWnd::OpenUrl(CString& address)
{
    auto* main = dynamic_cast<IFrameSymbolEntry*>(MainFrame());
    IAppServices* app = GetAppServices();
    if (address.IsEmpty() || !main)
        return;
    main->PostSymbolCommand(62, app ? app->ExpandUrlMacros(address, m_strSymbol) : address);
}

void CHtmlViewWnd::DownloadToTemp(CString&, CString& address, CString&, int* done)
{
    if (done)
        *done = 0;
    IAppServices* app = GetAppServices();
    const CString expanded = app ? app->ExpandUrlMacros(address) : address;
    char temp[MAX_PATH] = {};
    const int slash = expanded.ReverseFind('/');
    if (expanded.IsEmpty() || slash < 0 || !GetTempPath(sizeof temp, temp) || !temp[0])
        return;
    // The file stays inside the temporary folder.
    const CString name = expanded.Mid(slash + 1);
    if (name.IsEmpty() || name.Find('\\') >= 0 || name.Find(':') >= 0 || name.Find("..") >= 0)
        return;
    CString target = temp;
    if (target.Right(1) != "\\" && target.Right(1) != "/")
        target += "\\";
    target += name;
    if (CQvcUtil::IsFile(target))
        ::DeleteFile(target);
    CPluginInstallDlg dialog(this);
    dialog.SetTask(expanded, target);
    if (dialog.DoModal() == IDOK && done)
        *done = 1;
}

void CHtmlViewWnd::OpenTypedUrl(CString& parameter)
{
    auto* main = dynamic_cast<IFramePages*>(MainFrame());
    CString format;
    if (parameter.IsEmpty() || !main || !g_pMenuConfig || !g_pMenuConfig->GetTypedUrl(3, format) ||
        format.IsEmpty())
        return;
    // The configured address takes the parameter in its "%s"; it is never
    // used as a printf format.
    main->ExecuteUrl(menutext::FillPattern(format, parameter));
}

void CHtmlViewWnd::GetSymbolDisplayName(CString& symbol, CString& out)
{
    const int dot = symbol.Find('.');
    if (symbol.IsEmpty() || dot < 0)
        return;
    out = symbol;
    // The code from the symbol table, or the text before the first '.'.
    CString code = symbol.Left(dot);
    if (CSymbolTableMgr* table = g_pStockMgr ? g_pStockMgr->GetSymbolTableMgr() : nullptr) {
        CString tableCode;
        int exchId = 0;
        if (table->GetSymbolAndExchID(symbol, tableCode, exchId))
            code = tableCode;
    }
    CString name;
    if (g_pStockMgr && g_pStockMgr->LookUpSymbolGetString(2, symbol, "", name) && !name.IsEmpty())
        out.Format("%s %s", code.GetString(), name.GetString());
}

void CHtmlViewWnd::SetPageKeyMap(CString& text)
{
    ParsePageKeyMap(text, m_pageKeys);
}

// ---------------------------------------------------------------- shared values

void CHtmlViewWnd::SetSharedValues(CString& first, CString& second, CString& third)
{
    // Slots 0-2 of the main frame's current screen.
    auto* main = dynamic_cast<IFramePages*>(MainFrame());
    if (!main)
        return;
    const CString* values[] = {&first, &second, &third};
    for (int i = 0; i < 3; ++i)
        main->SetPageSlot(i, *values[i]);
}

void CHtmlViewWnd::GetSharedValue(int index, CString& out)
{
    // Without a main frame nothing is read: the out text stays as it came.
    if (auto* main = dynamic_cast<IFramePages*>(MainFrame())) {
        out.Empty();
        main->GetPageSlot(index, out);
    }
}

void CHtmlViewWnd::SetNamedValue(CString& name, CString& value)
{
    if (auto* main = dynamic_cast<IFramePages*>(MainFrame()))
        main->SetPageValue('n', name, value);
}

void CHtmlViewWnd::GetNamedValue(CString& name, CString& out)
{
    if (auto* main = dynamic_cast<IFramePages*>(MainFrame())) {
        out.Empty();
        main->GetPageValue('n', name, out);
    }
}

// ---------------------------------------------------------------- log, environment, styles

void CHtmlViewWnd::OnWriteLog(CString& text)
{
    char fullId[1024] = {};
    QVSGetUserInfo(9, fullId, sizeof fullId);
    Log().Write(8, "CHtmlViewWnd::OnWriteLog() : FullID : %s\n", fullId);
    Log().Write(8, "CHtmlViewWnd::OnWriteLog() : Url : %s\n", m_strPageAddress.GetString());
    Log().Write(8, "CHtmlViewWnd::OnWriteLog() : Title : %s\n", m_strPageTitle.GetString());
    Log().Write(8, "CHtmlViewWnd::OnWriteLog() : Area : %s\n", m_strArea.GetString());
    Log().Write(8, "CHtmlViewWnd::OnWriteLog() : SymbolID : %s\n", m_strSymbol.GetString());
    Log().Write(8, "CHtmlViewWnd::OnWriteLog() : Mode : %s\n", m_strMode.GetString());
    Log().Write(8, "CHtmlViewWnd::OnWriteLog() : Log : %s\n", text.GetString());
}

void CHtmlViewWnd::GetEnvValue(CString& name, CString& parameter, CString&, CString& out)
{
    IAppServices* app = GetAppServices();
    if (name == "APPVERSION") {
        if (app)
            out = app->GetIdentity().strFullVersion;
    } else if (name == "CSSTYPE") {
        if (m_nStyleMode)
            out = m_strStyle;
    } else if (name == "SLVTYPE") {
        out = m_strStyle2;
    } else if (name == "SYMBOLAUTH") {
        BOOL authorized = FALSE;
        if (g_pStockMgr)
            g_pStockMgr->IsSymbolExchAuthorized(parameter, &authorized);
        out = authorized ? "1" : "0";
    } else if (name == "DATASET") {
        out = CStrUtil::LoadResourceString(10018);
    } else if (name == "DDESERVERNAME") {
        out = CStrUtil::LoadResourceString(47300);
    } else if (app) {
        out = app->GetUserInfoValue(name);
    }
}

int CHtmlViewWnd::SetStyleMode(CString& a, CString& b)
{
    const int first = std::atoi(a);
    const int second = std::atoi(b);
    if (first == 0 && second == 1)
        m_nStyleMode = 1;
    return second;
}

void CHtmlViewWnd::RefreshLayout()
{
    PostLayout();
}

void CHtmlViewWnd::RegistryValueExists(CString& path, int* exists)
{
    if (!exists)
        return;
    *exists = 0;
    const int first = path.Find('\\');
    const int last = path.ReverseFind('\\');
    if (first <= 0 || last <= first)
        return;
    const CString root = path.Left(first);
    const CString subKey = path.Mid(first + 1, last - first - 1);
    const CString value = path.Mid(last + 1);
    if (subKey.IsEmpty() || value.IsEmpty())
        return;
    HKEY hRoot = nullptr;
    if (root == "HKEY_LOCAL_MACHINE")
        hRoot = HKEY_LOCAL_MACHINE;
    else if (root == "HKEY_CURRENT_USER")
        hRoot = HKEY_CURRENT_USER;
    else
        return;
    HKEY key = nullptr;
    if (RegOpenKeyEx(hRoot, subKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return;
    std::vector<BYTE> buffer(65535);
    DWORD size = static_cast<DWORD>(buffer.size());
    DWORD type = 0;
    if (RegQueryValueEx(key, value, nullptr, &type, buffer.data(), &size) == ERROR_SUCCESS)
        *exists = 1;
    RegCloseKey(key);
}

// ---------------------------------------------------------------- data channels

void CHtmlViewWnd::AddHtmlData(CString& name1, CString& name2, CString& name3)
{
    const CString key = ChannelKey(name1, name2, name3);
    CString first;
    if (m_channelName1.Lookup(key, first) && first == name1)
        return;
    m_channelName1.SetAt(key, name1);
    m_channelName2.SetAt(key, name2);
    m_channelName3.SetAt(key, name3);
    VDAddHtmlData(name1, name2, name3, 0);
}

void CHtmlViewWnd::RemoveHtmlData(CString& name1, CString& name2, CString& name3)
{
    const CString key = ChannelKey(name1, name2, name3);
    CString first;
    if (!m_channelName1.Lookup(key, first) || first != name1)
        return;
    m_channelName1.RemoveKey(key);
    m_channelName2.RemoveKey(key);
    m_channelName3.RemoveKey(key);
    m_channelData.RemoveKey(key);
    VDRemoveHtmlData(name1, name2, name3);
}

void CHtmlViewWnd::ClearHtmlData(CString& name1, CString& name2, CString& name3)
{
    VDClearHtmlData(name1, name2, name3);
}

void CHtmlViewWnd::GetHtmlData(CString& name1, CString& name2, CString& name3, CString& out)
{
    const CString key = ChannelKey(name1, name2, name3);
    CString cached;
    if (m_channelData.Lookup(key, cached)) {
        out = cached;
        return;
    }
    void* buffer = nullptr;
    int length = 0;
    IAppServices* app = GetAppServices();
    const CString appId = app ? app->GetIdentity().strAppId : CString();
    const BOOL ok = VDGetHtmlData(name1, name2, name3, &buffer, &length, appId);
    if (ok && buffer) {
        out = CString(static_cast<const char*>(buffer), length);
        m_channelData.SetAt(key, out);
    }
    VDFree(buffer);
}

void CHtmlViewWnd::OnHtmlDataNotify(const char* record)
{
    if (!record)
        return;
    const CString n1(record, static_cast<int>(strnlen(record, 19)));
    const CString n2(record + 20, static_cast<int>(strnlen(record + 20, 16)));
    const CString n3(record + 37, static_cast<int>(strnlen(record + 37, 256)));
    const CString key = ChannelKey(n1, n2, n3);
    CString first;
    if (!m_channelName1.Lookup(key, first) || first != n1)
        return;
    void* buffer = nullptr;
    int length = 0;
    IAppServices* app = GetAppServices();
    const CString appId = app ? app->GetIdentity().strAppId : CString();
    VDGetHtmlData(n1, n2, n3, &buffer, &length, appId);
    m_channelData.SetAt(key, buffer ? CString(static_cast<const char*>(buffer), length) : CString());
    VDFree(buffer);
    CStringArray args;
    args.Add(n1);
    args.Add(n2);
    args.Add(n3);
    FireEvent("OnHtmlDataChange", args);
}

void CHtmlViewWnd::DropDataChannels()
{
    POSITION pos = m_channelName1.GetStartPosition();
    while (pos) {
        CString key, n1, n2, n3;
        m_channelName1.GetNextAssoc(pos, key, n1);
        if (m_channelName2.Lookup(key, n2) && m_channelName3.Lookup(key, n3))
            VDRemoveHtmlData(n1, n2, n3);
    }
    m_channelName1.RemoveAll();
    m_channelName2.RemoveAll();
    m_channelName3.RemoveAll();
    m_channelData.RemoveAll();
}

void CHtmlViewWnd::ReleaseQuotes(int flag)
{
    if (flag == 0)
        DropDataChannels();
    ReleaseSubscriptions(flag != 0);
}

void CHtmlViewWnd::ClearDataChannels()
{
    POSITION pos = m_channelName1.GetStartPosition();
    while (pos) {
        CString key, n1, n2, n3;
        m_channelName1.GetNextAssoc(pos, key, n1);
        if (m_channelName2.Lookup(key, n2) && m_channelName3.Lookup(key, n3)) {
            VDRemoveHtmlData(n1, n2, n3);
            VDClearHtmlData(n1, n2, n3);
        }
    }
    m_channelName1.RemoveAll();
    m_channelName2.RemoveAll();
    m_channelName3.RemoveAll();
    m_channelData.RemoveAll();
    if (m_pMenu)
        m_pMenu->Reset();
}

void CHtmlViewWnd::FireEvent(LPCSTR name, const CStringArray& args)
{
    if (!name || !*name || !m_pCtrl)
        return;
    m_pCtrl->FireEvent(name, args);
}

// ---------------------------------------------------------------- side menu

void CHtmlViewWnd::SelectMenu(CString group, CString item)
{
    if (!m_pMenu)
        return;
    if (group == "-1" || item == "-1") {
        m_pMenu->m_strItem = "-1";
        return;
    }
    if (m_pMenu->m_strGroup == group && m_pMenu->m_strItem == item) {
        if (IsActivePage())
            UpdateSidePaneMenu();
        return;
    }
    if (!m_strSymbol.IsEmpty() && m_pMenu->m_strSubstitutions.Find(m_strSymbol) >= 0)
        return;
    m_pMenu->Reset();
    m_pMenu->m_strGroup = group;
    m_pMenu->m_strItem = item;
    CStringArray args;
    args.Add(item);
    IAppServices* app = GetAppServices();
    args.Add(app ? app->GetRegion() : CString());
    FireEvent("OnGetHtmlMenuData", args);
}

void CHtmlViewWnd::SetMenuContent(CString& text)
{
    if (!m_pMenu)
        return;
    m_pMenu->m_strContent = text;
    if (IsActivePage())
        UpdateSidePaneMenu();
}

void CHtmlViewWnd::SetMenuSubstitutions(CString& text)
{
    if (m_pMenu)
        m_pMenu->m_strSubstitutions = text;
}

void CHtmlViewWnd::SetMenuSecondContent(CString& text)
{
    if (!m_pMenu)
        return;
    m_pMenu->m_strSecondContent = text;
    // An empty text empties the pane's second content too.
    auto* main = dynamic_cast<IFrameBars*>(MainFrame());
    if (main && IsActivePage())
        main->SetSidePaneHelpData(1, m_pMenu->m_strSecondContent);
}

void CHtmlViewWnd::UpdateSidePaneSecond()
{
    // The side pane's second content is its help data 1.
    auto* main = dynamic_cast<IFrameBars*>(MainFrame());
    if (main && m_pMenu && !m_pMenu->m_strSecondContent.IsEmpty())
        main->SetSidePaneHelpData(1, m_pMenu->m_strSecondContent);
}

void CHtmlViewWnd::UpdateSidePaneMenu()
{
    // The frame's side pane shows the page's help menu and selects the
    // page's own entry; no menu hides the pane.
    auto* main = dynamic_cast<IFrameBars*>(MainFrame());
    IPageDocument* doc = GetDocument();
    if (!main || !m_pMenu || !doc)
        return;
    main->SetSidePaneFocusAllowed(FALSE);
    if (main->SetSidePaneHelpData(0, m_pMenu->m_strContent))
        main->SetSidePaneHelpData(1, m_pMenu->m_strItem);
    // The page goes with the pane as it is shown now (recent pages too).
    const BOOL shown = main->IsHelpPaneShown() ? TRUE : FALSE;
    if (shown != (doc->IsHelp() ? TRUE : FALSE)) {
        doc->SetHelp(shown);
        doc->AddToRecent();
    }
}

void CHtmlViewWnd::ExecuteMenuItem(const CString& text)
{
    CWnd* mainWnd = MainFrame();
    auto* main = dynamic_cast<IFramePages*>(mainWnd);
    auto* entry = dynamic_cast<IFrameSymbolEntry*>(mainWnd);
    if (text.IsEmpty() || !m_pMenu)
        return;
    if (text.CompareNoCase("ExecTick") == 0 || text.CompareNoCase("ExecK") == 0) {
        if (entry && !m_strSymbol.IsEmpty())
            entry->OpenSymbolPage(m_strSymbol, text.CompareNoCase("ExecTick") == 0);
        return;
    }
    if (text.CompareNoCase("ExecWarrant") == 0) {
        CString url;
        if (main && g_pMenuConfig && g_pMenuConfig->GetTypedUrl(95, url) && !url.IsEmpty())
            main->ExecuteUrl(url);
        return;
    }
    if (m_pMenu->m_strSubstitutions.IsEmpty() || !main)
        return;
    CPageUrl url;
    auto* bars = dynamic_cast<IFrameBars*>(mainWnd);
    if (url.Parse(text) && url.GetKind() == URL_OHTTP) {
        main->ExecuteUrl(m_pMenu->ExpandAddress(text, m_pMenu->m_strSubstitutions));
        if (bars)
            bars->SetSidePaneFocusAllowed(FALSE);
        return;
    }
    const CString address = m_pMenu->ExpandAddress(CString("http://") + kHtmlServerMacro + text, m_pMenu->m_strSubstitutions);
    ResetPageState();
    NavigateTo(address, FALSE, TRUE, FALSE);
    // The pane that started it keeps the keys while the page comes.
    if (bars)
        bars->SetSidePaneFocusAllowed(TRUE);
}

// ---------------------------------------------------------------- printing

BOOL CHtmlViewWnd::Print()
{
    if (m_pCtrl)
        m_pCtrl->IEDefaultPrint("&w&b&p/&P", "&u&b&d");
    return TRUE;
}

BOOL CHtmlViewWnd::PrintPreview()
{
    if (m_pCtrl)
        m_pCtrl->IEDefaultPrintPreview("&w&b&p/&P", "&u&b&d");
    return TRUE;
}

void CHtmlViewWnd::PrintContent(CDC* pDC, int, int, CPrintInfo*)
{
    if (pDC && m_pCtrl)
        m_pCtrl->Printing(pDC, 1.0);
}

// ---------------------------------------------------------------- messages

BOOL CHtmlViewWnd::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN && OnKeyHook(static_cast<UINT>(pMsg->wParam)))
        return TRUE;
    if (CChildViewWnd::PreTranslateMessage(pMsg))
        return TRUE;
    if (!m_pCtrl || !m_pCtrl->GetSafeHwnd() || m_strDocAddress.IsEmpty())
        return FALSE;
    if (pMsg->message == WM_KEYDOWN && g_pSysParam && g_pSysParam->GetKeyBoardType() == 1)
        return TranslateHotKey(static_cast<UINT>(pMsg->wParam), FALSE);
    return FALSE;
}

void CHtmlViewWnd::OnSize(UINT nType, int cx, int cy)
{
    CChildViewWnd::OnSize(nType, cx, cy);
    if (nType == SIZE_MINIMIZED || cx == 0 || cy == 0 || !m_pCtrl || !m_pCtrl->GetSafeHwnd())
        return;
    ResizeBrowser(cx, cy);
}

void CHtmlViewWnd::OnSetFocus(CWnd*)
{
    if (m_pCtrl && m_pCtrl->GetSafeHwnd())
        m_pCtrl->SetFocusToDocument();
}

void CHtmlViewWnd::OnDestroy()
{
    if (m_pCtrl && m_pCtrl->GetSafeHwnd()) {
        FireEvent("OnSorvikExternalonunload", CStringArray());
        m_pCtrl->SetHtmlExternal(nullptr);
        m_pCtrl->ShowWindow(SW_HIDE);
        m_pCtrl->Stop();
        m_pCtrl->DestroyWindow();
    }
    DropDataChannels();
    ReleaseQuoteList();
    ReleaseTickPool();
    if (m_bNotifyRegistered && g_pStockMgr)
        g_pStockMgr->RemoveNotifyWnd(GetSafeHwnd());
    m_bNotifyRegistered = FALSE;
    CChildViewWnd::OnDestroy();
}

LRESULT CHtmlViewWnd::OnQuoteNotify(WPARAM wParam, LPARAM lParam)
{
    return HandleQuoteNotify(wParam, lParam);
}

LRESULT CHtmlViewWnd::OnLoginResult(WPARAM wParam, LPARAM lParam)
{
    const auto* result = reinterpret_cast<const int32_t*>(lParam);
    if (wParam != 0 || !result || result[0] != 0 || !m_pMenu)
        return 0;
    CString headers;
    if (IAppServices* app = GetAppServices())
        app->BuildWebHeaders(m_strDocAddress, headers);
    CStringArray args;
    args.Add(m_pMenu->m_strItem);
    IAppServices* app = GetAppServices();
    args.Add(app ? app->GetRegion() : CString());
    FireEvent("OnGetHtmlMenuData", args);
    return 0;
}

LRESULT CHtmlViewWnd::OnShowSymbolMsg(WPARAM wParam, LPARAM)
{
    if (wParam)
        ShowSymbol(reinterpret_cast<const char*>(wParam));
    return 1;
}

LRESULT CHtmlViewWnd::OnColorsChanged(WPARAM, LPARAM)
{
    CColorSet* colors = GetColorSetOfWnd(this);
    if (!m_nStyleMode || !colors)
        return 0;
    BuildStyleTexts();
    FireEvent("OnSetCSS", CStringArray());
    if (m_pCtrl) {
        m_pCtrl->SetScrollBarColor(colors->GetStyle());
        m_pCtrl->Invalidate();
    }
    return 0;
}

LRESULT CHtmlViewWnd::OnRefreshMsg(WPARAM, LPARAM)
{
    if (!m_pCtrl)
        return 0;
    m_pCtrl->MoveScrollBar(0);
    ClearDataChannels();
    RefreshQuoteData();
    m_pCtrl->Refresh();
    PostLayout();
    return 0;
}

void CHtmlViewWnd::OnCopy()
{
    if (m_pCtrl)
        m_pCtrl->Copy();
}

void CHtmlViewWnd::OnPrevSymbol()
{
    if (!m_strPrevSymbol.IsEmpty())
        ShowSymbol(CString(m_strPrevSymbol));
}

void CHtmlViewWnd::OnNextSymbol()
{
    if (!m_strNextSymbol.IsEmpty())
        ShowSymbol(CString(m_strNextSymbol));
}

void CHtmlViewWnd::OnOpenSymbolPage(UINT nID)
{
    auto* main = dynamic_cast<IFrameSymbolEntry*>(MainFrame());
    if (main && !m_strSymbol.IsEmpty() && IsKnownSymbol(m_strSymbol))
        main->OpenSymbolPage(m_strSymbol, nID == 6481);
}

void CHtmlViewWnd::OnFontSize(UINT nID)
{
    if (!m_nStyleMode)
        return;
    const BOOL changed = nID == 6105 ? m_fonts.Increase() : nID == 6106 ? m_fonts.Decrease() : m_fonts.ResetSize();
    if (!changed)
        return;
    CRect rect;
    GetClientRect(&rect);
    ResizeBrowser(rect.Width(), rect.Height());
    BuildStyleTexts();
    FireEvent("OnSetCSS", CStringArray());
    PostLayout();
}

void CHtmlViewWnd::OnUpdateEnabled(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }
void CHtmlViewWnd::OnUpdateDisabled(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
void CHtmlViewWnd::OnUpdatePrevSymbol(CCmdUI* pCmdUI) { pCmdUI->Enable(!m_strPrevSymbol.IsEmpty()); }
void CHtmlViewWnd::OnUpdateNextSymbol(CCmdUI* pCmdUI) { pCmdUI->Enable(!m_strNextSymbol.IsEmpty()); }

void CHtmlViewWnd::OnUpdateFontSize(CCmdUI* pCmdUI)
{
    if (!m_nStyleMode) {
        pCmdUI->Enable(FALSE);
        return;
    }
    if (pCmdUI->m_nID == 6107)
        pCmdUI->Enable(TRUE);
    else
        m_fonts.OnUpdateSizeCmd(pCmdUI);
}
