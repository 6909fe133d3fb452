// CMainFrame: the web pages of the current symbol.
//
// Module group 1104 of the menu configuration lists web pages about a
// symbol (company data, revenue, institutional trading, ...), each an
// address that names the symbol by "[SORVIKSTKPAGE.SYMBOL]" and its market
// area by "[SORVIKSTKPAGE.AREA]". Pop-up 7050 of the page menu lists the
// group's items as commands 7051-7076 when it opens; choosing one takes the
// symbol of the active page's active pane, reads its area (quote field 136;
// a symbol without one is left out and the area reads "A-CN"), fills both
// in and opens the address in a page of the program's own browser window.
//
// The symbol and the area are filled into web addresses ("http://") only,
// percent-encoded, so that neither can change where the address leads; an
// item of another kind (a page, a module, a command of the program) opens as
// the configuration gives it, as the items of every other address menu do.
#include "app/mainframe/mainframe.h"

#include "pages/records/pageurl.h"
#include "pages/view/qvview.h"
#include "common/menu/menuconfig.h"
#include "common/menu/modulemap.h"
#include "common/base/appservices.h"
#include "kit/xtpcommandbarsbar.h"
#include "kit/xtpcommandbarscontrols.h"
#include "pages/view/panewnd.h"
#include "pages/view/pageviewwnd.h"
#include "qvstock/qvdefs.h"
#include "qvstock/stockkey.h"
#include "resources/strings.h"
#include "win32/menu.h"
#include "zirevu/textutil.h"

namespace {

constexpr const char* kSymbolMark = "[SORVIKSTKPAGE.SYMBOL]";
constexpr const char* kAreaMark = "[SORVIKSTKPAGE.AREA]";
constexpr const char* kDefaultArea = "A-CN";
constexpr UINT kStrNoSymbolWebPage = 47981;

// The host of a parsed web address: its address part up to the first '/'.
CString HostOf(const CPageUrl& url)
{
    const CString address = url.GetAddress();
    const int slash = address.Find('/');
    return slash < 0 ? address : address.Left(slash);
}

// The items of group 1104, or false without the map or the group.
bool SymbolWebGroup(CModuleGroup& group)
{
    CMenuConfig* config = GetMenuConfig();
    CModuleMap* map = config ? config->GetUrlMap(CMainFrame::kSymbolWebGroupId) : nullptr;
    return map && map->GetGroup(CMainFrame::kSymbolWebGroupId, group);
}

CString MenuCaption(const CString& name)
{
    CString caption = name;
    caption.Replace("&", "&&");
    return caption;
}

} // namespace

CString CMainFrame::FillSymbolWebUrl(const CString& url, const CString& symbol, const CString& area)
{
    CPageUrl before;
    if (!before.Parse(url) || before.GetKind() != URL_HTTP || url.Left(7).CompareNoCase("http://") != 0)
        return CString();
    CString filled = url;
    filled.Replace(kAreaMark, CUrlEncoder::Encode(area));
    filled.Replace(kSymbolMark, CUrlEncoder::Encode(symbol));
    CPageUrl after;
    if (!after.Parse(filled) || after.GetKind() != URL_HTTP || HostOf(after).CompareNoCase(HostOf(before)) != 0)
        return CString();
    return filled;
}

CString CMainFrame::GetActivePageSymbol()
{
    auto* view = dynamic_cast<CqvView*>(GetActiveViewWnd());
    auto* page = view ? dynamic_cast<CPageViewWnd*>(reinterpret_cast<CWnd*>(view->GetChildWnd())) : nullptr;
    // The page view answers with its active pane's symbol text.
    CString symbol;
    if (!page || !page->GetSelectionText(symbol, FALSE))
        symbol.Empty();
    symbol.Trim();
    return symbol;
}

void CMainFrame::OnSymbolWebPage(UINT nID)
{
    // 7077 is the pop-up's disabled item of an empty group.
    CModuleGroup group;
    if (nID > kCmdSymbolWebLast || !SymbolWebGroup(group) || group.m_items.empty())
        return;
    const size_t index = nID - kCmdSymbolWebFirst;
    if (index >= group.m_items.size())
        return;
    CString url = group.m_items[index].m_strUrl;
    CPageUrl parsed;
    if (url.IsEmpty() || !parsed.Parse(url))
        return;
    if (IAppServices* app = GetAppServices())
        url = app->ExpandUrlMacros(url);
    if (parsed.GetKind() != URL_HTTP) {
        AppendPageState(url);
        ExecuteUrl(url, 0);
        return;
    }
    CString symbol = GetActivePageSymbol();
    CString area = kDefaultArea;
    // A text field reads "--" when the symbol or the field is missing.
    CString field;
    if (!symbol.IsEmpty())
        CStaticKey::GetFieldString(symbol, FID_AREA_CODE, field);
    if (field.IsEmpty() || field == "--")
        symbol.Empty();
    else
        area = field;
    // An address the filling would turn elsewhere is not opened.
    url = FillSymbolWebUrl(url, symbol, area);
    if (url.IsEmpty())
        return;
    AppendPageState(url);
    ExecuteUrl(url, 0);
}

void CMainFrame::OnUpdateSymbolWebPage(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(pCmdUI->m_nID != kCmdSymbolWebNone);
}

BOOL CMainFrame::FillSymbolWebPopup(CXTPPopupBar* popup)
{
    CXTPControlPopup* opener = popup ? popup->GetControlPopup() : nullptr;
    if (!opener || opener->GetID() != static_cast<int>(kCmdSymbolWebPopup))
        return FALSE;
    CModuleGroup group;
    SymbolWebGroup(group);
    CMenu built;
    if (!built.CreatePopupMenu())
        return TRUE;
    const size_t count = kCmdSymbolWebLast - kCmdSymbolWebFirst + 1;
    for (size_t i = 0; i < group.m_items.size() && i < count; ++i)
        built.AppendMenu(MF_STRING, kCmdSymbolWebFirst + static_cast<UINT>(i), MenuCaption(group.m_items[i].m_strName));
    if (built.GetMenuItemCount() == 0)
        built.AppendMenu(MF_STRING, kCmdSymbolWebNone, CStrUtil::LoadResourceString(kStrNoSymbolWebPage));
    popup->LoadMenu(&built, TRUE);
    return TRUE;
}
