// The main frame's text rules of addresses, which need no window: screen tab
// kinds, the account-query group, companion keys, the symbol placeholder of
// menu addresses, typed paths and the outside browser.
#include "app/mainframe/mainframe.h"

#include "pages/records/pageurl.h"
#include "common/base/appservices.h"
#include "resources/strings.h"
#include "web/htmlview.h"
#include "qvlog/qvlog.h"
#include "win32/fileapi.h"
#include "win32/process.h"

#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int kQueryScreen = 3;
constexpr int kTradeScreen = 4;
constexpr int kSalesMapId = 1500;
constexpr int kChangePwdGroupId = 1505;

constexpr const char* kMenuSymbol = "[SORVIK.MENUSYMBOL]";
constexpr const char* kSymbolMacro = "[SORVIK.SYMBOL]";
constexpr const char* kDefSymbolMacro = "[SORVIK.DEFSYMBOL0]";
constexpr const char* kHtmlServerMacro = "[SORVIK.HTMLSERVER]";

CQVLog& BrowserLog()
{
    // The log object is built at the first call and shared by later ones.
    static CQVLog log("MainFrame");
    return log;
}

bool ContainsNoCase(CString text, CString part)
{
    text.MakeUpper();
    part.MakeUpper();
    return text.Find(part) >= 0;
}

// A leading slash of either kind or a colon in second place counts as absolute, so "C:" and
// "C:a.txt" do too, while an empty text does not.
bool IsAbsolutePath(const CString& path)
{
    if (path.IsEmpty())
        return false;
    const char c = path[0];
    if (c == '/' || c == '\\')
        return true;
    return path.GetLength() >= 2 && path[1] == ':';
}

} // namespace

// Screens 0 to 2 share kind 1, 3 gives 2, 4 gives 3, and 5 to 7 give 4 to 6. Any other number,
// negative ones included, gives 0.
int CMainFrame::GetScreenKind(int screen)
{
    if (screen >= 0 && screen <= 2)
        return 1;
    if (screen == kQueryScreen)
        return 2;
    if (screen == kTradeScreen)
        return 3;
    if (screen >= 5 && screen <= 7)
        return screen - 1;
    return 0;
}

// Compares the text between the first '>' and the next '<': "<a>0</a>" is cut to "0" and gives
// 1505. Any other content, empty text included, gives 1500.
int CMainFrame::GetQueryGroupId(LPCSTR changePwdInfo)
{
    CString text(changePwdInfo);
    const int close = text.Find('>');
    if (close >= 0)
        text = text.Mid(close + 1);
    const int open = text.Find('<');
    if (open >= 0)
        text = text.Left(open);
    return text == "0" ? kChangePwdGroupId : kSalesMapId;
}

// Reduces an address to a key by its first six characters, compared without case. An "https:"
// address matches no branch and comes back unchanged.
CString CMainFrame::BuildCompanionKey(LPCSTR pszUrl)
{
    CString key(pszUrl);
    const CString head = key.Left(6);
    if (head.CompareNoCase("module") == 0)
        return key;
    if (head.CompareNoCase("http:/") == 0) {
        const int q = key.Find('?');
        if (q >= 0)
            key = key.Mid(q + 1);
        key.Replace(";TarvelHELP", "");
        // Removes the first "&b=" parameter up to the next '&' or the end: "a=1&b=2&c=3" becomes
        // "a=1&c=3". A "b=" that opens the query has no '&' before it and stays.
        const int b = key.Find("&b=");
        if (b >= 0) {
            const int amp = key.Find('&', b + 3);
            key.Delete(b, amp < 0 ? key.GetLength() - b : amp - b);
        }
        return key;
    }
    if (head.CompareNoCase("page:/") == 0) {
        const int semi = key.Find(';');
        if (semi >= 0)
            key = key.Left(semi);
        key.TrimRight('?');
        return key;
    }
    return key;
}

// Returns the address with the placeholder replaced and reports through symbol which symbol still
// applies. symbol comes back empty when webExchanges does not list the exchange or the drop rule
// below applies.
CString CMainFrame::ExpandMenuSymbolUrl(const CString& url, const CString& symbolId, const CString& exchId,
                                        const CString& webExchanges, BOOL bThirdLevel, CString& symbol)
{
    CString address = url;
    symbol = symbolId;
    const CString& exch = exchId;
    // An empty exchange id occurs in every text: it neither empties the
    // symbol nor counts as missing from the address (the top menus drop the
    // symbol for it by their own rule below).
    if (!exch.IsEmpty() && !ContainsNoCase(webExchanges, exch))
        symbol.Empty();
    const bool hasExch = exch.IsEmpty() || ContainsNoCase(address, exch);
    const bool htmlServer = address.Find(kHtmlServerMacro) >= 0;
    const bool tw = ContainsNoCase(address, "TW");
    const bool te = exch.CompareNoCase("TE") == 0;
    // With an empty exchange id hasExch is true, so a third-level menu never drops the symbol for
    // it, while a top menu does unless the address contains "TW". A "TE" exchange is never
    // dropped.
    const bool drop = bThirdLevel ? (!hasExch && htmlServer && !tw && !te)
                                  : (((!hasExch && htmlServer) || exch.IsEmpty()) && !tw && !te);
    if (drop) {
        address.Replace(kMenuSymbol, "");
        symbol.Empty();
        return address;
    }
    CPageUrl parsed;
    if (parsed.Parse(address) && parsed.GetKind() == URL_HTTP) {
        address.Replace(kMenuSymbol, symbol.IsEmpty() ? kDefSymbolMacro : symbol.GetString());
        return address;
    }
    // Here the symbol itself is not written into the address; the caller gets it only through the
    // symbol parameter.
    address.Replace(kMenuSymbol, kSymbolMacro);
    return address;
}

namespace {

// The browser windows opened for outside-browser addresses, with their
// names; a closed one is dropped at the next opening.
struct BrowserWindow {
    CString name;
    std::unique_ptr<CWebBrowserWnd> wnd;
};

std::vector<BrowserWindow>& BrowserWindows()
{
    static std::vector<BrowserWindow> windows;
    return windows;
}

void OpenInBrowserWindow(const CString& url, const CString& name, const CString& headers)
{
    auto& windows = BrowserWindows();
    // Closed windows go first, so that the search by name below cannot pick one.
    std::erase_if(windows, [](const BrowserWindow& w) { return !w.wnd->IsOpen(); });
    CWebBrowserWnd* target = nullptr;
    // An unnamed address skips the search and gets a new window. Names are compared with case.
    if (!name.IsEmpty())
        for (BrowserWindow& w : windows)
            if (w.name == name)
                target = w.wnd.get();
    if (!target) {
        auto wnd = std::make_unique<CWebBrowserWnd>();
        if (!wnd->Open(CStrUtil::LoadResourceString(57344))) {
            BrowserLog().Write(QVLOG_WARN, "CMainFrame: no browser window for %s", url.GetString());
            return;
        }
        // The pointer is taken before the move empties wnd. It stays valid when the vector grows,
        // because only the owning pointers move.
        target = wnd.get();
        windows.push_back({name, std::move(wnd)});
    }
    target->Navigate2(url, headers.IsEmpty() ? nullptr : headers.GetString());
    target->ShowWindow(SW_SHOW);
    target->SetForegroundWindow();
}

// While this is null, OpenBrowser uses the program's own browser window.
BrowserOpener g_browserOpener = nullptr;

void OpenBrowser(const CString& url, const CString& name, const CString& headers)
{
    (g_browserOpener ? g_browserOpener : &OpenInBrowserWindow)(url, name, headers);
}

} // namespace

void SetBrowserOpener(BrowserOpener opener) { g_browserOpener = opener; }

void CloseBrowserWindows()
{
    auto& windows = BrowserWindows();
    for (BrowserWindow& w : windows)
        if (w.wnd->IsOpen())
            w.wnd->Quit();
    windows.clear();
}

// TRUE means that the address parsed and is of an outside-browser kind, not that a window opened:
// OpenBrowser reports nothing back.
BOOL OpenUrlInBrowser(LPCSTR pszUrl)
{
    CPageUrl url;
    if (!pszUrl || !url.Parse(pszUrl))
        return FALSE;
    if (url.GetKind() != URL_OHTTP && url.GetKind() != URL_OHTTPS)
        return FALSE;
    // The page goes to the program's own browser window with the session's
    // headers; a qualifier names the window that shows it.
    const CString target = BuildUrlText(url.GetKind(), url.GetAddress(), url.GetQuery());
    CString headers;
    if (IAppServices* app = GetAppServices())
        app->BuildWebHeaders(target, headers);
    OpenBrowser(target, url.GetQualifier(), headers);
    return TRUE;
}

// The address is passed on unparsed and without headers; the empty name keeps an existing window
// from being reused.
void OpenInNewBrowserWindow(LPCSTR pszUrl)
{
    if (pszUrl && *pszUrl)
        OpenBrowser(pszUrl, CString(), CString());
}

// pszPath must have room for MAX_PATH characters. Text after the last quote is dropped: "\"/a
// b.txt\" /x" loses its opening quote, then everything from the closing one, leaving "/a b.txt".
BOOL ResolveShortcutPath(char* pszPath, LPCSTR pszText)
{
    const char* text = pszText ? pszText : "";
    if (*text == '"')
        ++text;
    CString work(text, static_cast<int>(strnlen(text, MAX_PATH - 1)));
    const int quote = work.ReverseFind('"');
    if (quote >= 0)
        work = work.Left(quote);
    // If the current directory cannot be read, the path stays relative. Joining can lengthen the
    // text past the first limit, hence the second cap before the copy.
    if (!IsAbsolutePath(work) && !work.IsEmpty()) {
        char cwd[MAX_PATH] = {};
        if (::GetCurrentDirectory(MAX_PATH, cwd) > 0)
            work = CString(cwd) + "/" + work;
    }
    // Shell shortcuts of this desktop are symbolic links, which opening the
    // file follows by itself.
    const int n = work.GetLength() < MAX_PATH - 1 ? work.GetLength() : MAX_PATH - 1;
    std::memcpy(pszPath, work.GetString(), static_cast<size_t>(n));
    pszPath[n] = '\0';
    return TRUE;
}

