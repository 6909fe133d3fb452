// Address menus and the frame's screen commands.
//
// Most menu items carry an address instead of a fixed command: the menu
// builder stores it under a command id in one of the frame's address tables,
// and the handlers here turn the id back into its address, fill in the symbol
// placeholders, route it to the right screen and dispatch it (ExecuteUrl).
//
//   table  ids            handled as
//   0      2001-3500      menu address command (top menus)
//   1      50001-60000    address run as it is
//   2      3501-4000      symbol pop-up item, re-posted as id + 500
//   3      23001-24000    trade account switch
//   4      24002-25000    menu address command (third-level menus)
//
// Screen commands: 9450-9459 select screen id - 9450; 6460-6468, 9242-9252
// and 9254-9262 select the status-bar tab of a screen (which comes back as
// 9450 + screen).
#include "app/mainframe/mainframe.h"

#include <functional>

#include "common/base/appwnd.h"
#include "common/frame/framemgrservices.h"
#include "app/mainframe/mainstatusbar.h"
#include "common/menu/menuconfig.h"
#include "app/mainframe/menucommandmap.h"
#include "common/menu/modulemap.h"
#include "pages/records/pageurl.h"
#include "app/doc/qvdoc.h"
#include "common/base/appservices.h"
#include "common/stock/stockmgr.h"
#include "qvsymbol/qvsymbol.h"
#include "common/base/sysparam.h"
#include "resources/strings.h"
#include "trade/connection/tradeconncmds.h"
#include "trade/reports/quickqueryhostdlg.h"
#include "web/websettings.h"

namespace {

enum TableIndex { kTopTable = 0, kSecondTable = 1, kSymbolPopupTable = 2, kAccountTable = 3, kThirdTable = 4 };

struct IdRange {
    UINT first, last;
    bool Has(UINT id) const { return id >= first && id <= last; }
};

constexpr IdRange kTopMenuIds{2001, 3500};
constexpr IdRange kSecondIds{50001, 60000};
constexpr IdRange kSymbolPopupIds{3501, 4000};
constexpr IdRange kSymbolPopupRepostIds{4001, 4500};
constexpr IdRange kThirdLevelIds{24002, 25000};
constexpr IdRange kSelectScreenIds{9450, 9459};
constexpr IdRange kScreenTabIds{6460, 6468};
constexpr IdRange kViewScreenTabIds{9242, 9252};
constexpr IdRange kScreenTabIds2{9254, 9262};
constexpr UINT kCmdFavourites = 6432;
constexpr UINT kCmdNewsEmbed = 26078;
constexpr UINT kCmdQuickTrade = 6264;
constexpr UINT kCmdMiniTrade = 6265;
constexpr UINT kCmdOrderBasket = 6272;
constexpr UINT kCmdActReportSettings = 1911;
constexpr UINT kCmdAlertSetup = 1930;
constexpr UINT kCmdAlertHistory = 1931;
constexpr UINT kStrSymbolPageItem = 47096;
constexpr int kFavouritesMapId = 2000;
constexpr int kRichContentScreen = 5;

constexpr const char* kMenuSymbol = "[SORVIK.MENUSYMBOL]";

CString g_richContentMarker;

} // namespace

void CMainFrame::SetRichContentMarker(LPCSTR marker)
{
    g_richContentMarker = marker;
}

CString CMainFrame::GetRichContentMarker()
{
    if (!g_richContentMarker.IsEmpty())
        return g_richContentMarker;
    // The rich-content area's address of the web settings ("RichContent"),
    // host and path without the scheme.
    CString address(web::PageAddress("RichContent").c_str());
    if (address.Find("[SORVIK.HTMLSERVER]") >= 0) {
        IAppServices* app = GetAppServices();
        if (!app)
            return CString();
        address = app->ExpandUrlMacros(address);
        // Without a web-page server the area has no address.
        if (address.Find("://") < 0 || address.Find(":///") >= 0 || address.Find("[SORVIK.") >= 0)
            return CString();
    }
    const int scheme = address.Find("://");
    return scheme >= 0 ? address.Mid(scheme + 3) : address;
}

// ---- the symbol of menu addresses ---------------------------------------------

void CMainFrame::RunMenuAddress(UINT nID, BOOL bThirdLevel)
{
    CMenuCommandMap* table = GetUrlTable(bThirdLevel ? kThirdTable : kTopTable);
    CString url, caption, desc;
    if (!table || !table->Lookup(nID, url, caption, desc))
        return;
    IAppServices* app = GetAppServices();
    if (url.Find(kMenuSymbol) < 0) {
        if (app)
            url = app->ExpandUrlMacros(url);
    } else {
        // The symbol box's text made a full symbol id by the symbol table, and
        // its exchange code; without a symbol table, the text itself and the
        // text after its last '.'.
        // The symbol typed in the frame's symbol box.
        CString symbolId = GetSymbolBoxText();
        CString exch;
        CSymbolTableMgr* symbols = g_pStockMgr ? g_pStockMgr->GetSymbolTableMgr() : nullptr;
        if (symbols) {
            CString full;
            if (!symbolId.IsEmpty() && symbols->LookUpSymbolGetString(1, symbolId, "", full)) {
                symbolId = full;
                symbols->LookUpSymbolGetString(112, symbolId, "", exch);
            } else {
                symbolId.Empty();
            }
        } else {
            const int dot = symbolId.ReverseFind('.');
            exch = dot < 0 ? CString() : symbolId.Mid(dot + 1);
        }
        const CString webExchanges = app ? app->GetHtmlKey(FALSE) : CString();
        CString symbol;
        url = ExpandMenuSymbolUrl(url, symbolId, exch, webExchanges, bThirdLevel, symbol);
        if (app)
            url = symbol.IsEmpty() ? app->ExpandUrlMacros(url) : app->ExpandUrlMacros(url, symbol);
    }
    AppendPageState(url);
    OpenMenuUrl(url);
}

// ---- routing -------------------------------------------------------------------

int CMainFrame::OpenMenuUrl(LPCSTR pszUrl)
{
    const CString url(pszUrl);
    if (url.IsEmpty())
        return 0;
    const CString marker = GetRichContentMarker();
    const bool rich = !marker.IsEmpty() && url.Find(marker) >= 0;
    const bool onRightScreen = rich ? m_currentScreen == kRichContentScreen : m_currentScreen != kRichContentScreen;
    if (onRightScreen) {
        ExecuteUrl(url, 0);
        return 1;
    }
    SetRedraw(FALSE);
    const int target = rich ? kRichContentScreen : 0;
    SelectScreen(target, FALSE, TRUE);
    // Screen 5 has no tab of its own to select: it is activated directly.
    if (m_currentScreen != target)
        ActivateScreen(target, FALSE, TRUE);
    ExecuteUrl(CqvDoc::EmptyModuleAddress(), 0);
    SetRedraw(TRUE);
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_ERASE | RDW_FRAME);
    RecalcLayout();
    NotifyScreenTradeViewActive();
    ExecuteUrl(url, 0);
    return 1;
}

LRESULT CMainFrame::OnOpenMenuUrlMessage(WPARAM wParam, LPARAM)
{
    OpenMenuUrl(reinterpret_cast<LPCSTR>(wParam));
    return 1;
}

LRESULT CMainFrame::OnOpenBrowserMessage(WPARAM wParam, LPARAM)
{
    CString url(reinterpret_cast<LPCSTR>(wParam));
    if (url.Find("http://") < 0)
        url = "ohttp://" + url;
    else
        url.Replace("http://", "ohttp://");
    OpenUrlInBrowser(url);
    return 0;
}

void CMainFrame::ExecuteExpandedUrl(LPCSTR pszUrl)
{
    if (!pszUrl || !*pszUrl)
        return;
    CString url(pszUrl);
    if (IAppServices* app = GetAppServices())
        url = app->ExpandUrlMacros(url);
    ExecuteUrl(url, 0);
}

void CMainFrame::GetMessageString(UINT nID, CString& rMessage) const
{
    const int index = kTopMenuIds.Has(nID) ? kTopTable : kSecondIds.Has(nID) ? kSecondTable : -1;
    if (index >= 0) {
        CMenuCommandMap* table = GetUrlTable(index);
        CString url, caption, desc;
        if (table && table->Lookup(nID, url, caption, desc)) {
            rMessage = desc;
            return;
        }
    }
    CXTPMDIFrameWnd::GetMessageString(nID, rMessage);
}

BOOL CMainFrame::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // Logged out or without exchange rights the gate answers the update
    // requests itself.
    if (const int gated = GateCommandUpdate(nID, nCode, pExtra); gated >= 0)
        return gated;
    if (CXTPMDIFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    // Commands the frame manager runs for this frame, always enabled: one
    // more quick-trade dialog, the mini trade's host, the basket dialog.
    auto viaFrameMgr = [&](const std::function<void(IFrameMgrServices*)>& run) {
        if (nCode == static_cast<int>(CN_UPDATE_COMMAND_UI)) {
            if (pExtra)
                static_cast<CCmdUI*>(pExtra)->Enable(TRUE);
            return TRUE;
        }
        if (nCode != CN_COMMAND)
            return FALSE;
        if (!pHandlerInfo)
            if (IFrameMgrServices* mgr = GetFrameMgrServices())
                run(mgr);
        return TRUE;
    };
    if (nID == kCmdQuickTrade)
        return viaFrameMgr([this](IFrameMgrServices* mgr) { mgr->OpenNextQuickTradeBar(this); });
    if (nID == kCmdMiniTrade)
        return viaFrameMgr([this](IFrameMgrServices* mgr) { mgr->ToggleMiniTrade(this); });
    if (nID == kCmdOrderBasket)
        return viaFrameMgr([this](IFrameMgrServices* mgr) {
            if (mgr->GetFrameMgrWnd()->GetSafeHwnd())
                mgr->GetFrameMgrWnd()->SendMessage(WM_FRAMEMGR_TOGGLE_BASKET, 0, reinterpret_cast<LPARAM>(GetSafeHwnd()));
        });
    // The order and fill notification settings are the frame manager's
    // command, offered as it says.
    // So are the alert set-up and the alert history.
    // So are the pop-up switch (1910), the connection settings (1912), the
    // reserved 1913-1919 and the futures password page (1936).
    if (nID == kCmdActReportSettings || nID == kCmdAlertSetup || nID == kCmdAlertHistory || nID == 1910 ||
        (nID >= 1912 && nID <= 1919) || nID == 1936) {
        CWnd* mgr = GetFrameMgrWindow();
        return mgr && mgr->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    }
    // The bookmark bar's list, entries and pop-ups, and its show command.
    if (BookmarkOnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    // The display modes and the account reports.
    if (ScreenModeOnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    // Another main frame here, and the log-out through the frame manager.
    if (MoreFramesOnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    // The trade connection's commands (account setting and the like).
    if (TradeConnOnCmdMsg(this, nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    // The quick query windows (holdings, open interest, futures privileges).
    if (QuickQueryOnCmdMsg(this, nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    if (nCode == static_cast<int>(CN_UPDATE_COMMAND_UI))
        return OnUpdateAddressCommand(nID, static_cast<CCmdUI*>(pExtra));
    if (nCode != CN_COMMAND)
        return FALSE;
    if (pHandlerInfo)
        return HandlesAddressCommand(nID);
    return OnAddressCommand(nID);
}

BOOL CMainFrame::OnUpdateAddressCommand(UINT nID, CCmdUI* pCmdUI)
{
    if (!pCmdUI)
        return FALSE;
    if (kTopMenuIds.Has(nID) || kThirdLevelIds.Has(nID) || kSecondIds.Has(nID)) {
        pCmdUI->Enable(TRUE);
        return TRUE;
    }
    if (nID == kCmdFavourites || nID == kCmdNewsEmbed) {
        if (pCmdUI->m_pMenu)
            pCmdUI->Enable(TRUE);
        return TRUE;
    }
    if (kScreenTabIds.Has(nID)) {
        pCmdUI->Enable(IsScreenAvailable(static_cast<int>(nID - kScreenTabIds.first)));
        pCmdUI->SetCheck(static_cast<int>(nID - kScreenTabIds.first) == m_currentScreen);
        return TRUE;
    }
    return FALSE;
}

BOOL CMainFrame::HandlesAddressCommand(UINT nID)
{
    for (const IdRange& r : {kTopMenuIds, kThirdLevelIds, kSecondIds, kSymbolPopupIds, kSymbolPopupRepostIds,
                             kSelectScreenIds, kScreenTabIds, kViewScreenTabIds, kScreenTabIds2})
        if (r.Has(nID))
            return TRUE;
    return nID == kCmdFavourites || nID == kCmdNewsEmbed || nID == kCmdExportQuote || nID == kCmdExportKLine ||
           nID == kCmdExportHist || nID == kCmdExportIndustry || nID == kCmdEnvTestReport;
}

void CMainFrame::SelectScreenTab(int screen)
{
    if (!m_statusBar || !IsScreenAvailable(screen))
        return;
    // The tab strip answers with command 9450 + screen, which switches.
    m_statusBar->SelectScreen(screen);
    if (m_currentScreen != screen)
        SelectScreen(screen, TRUE, TRUE);
}

BOOL CMainFrame::OnAddressCommand(UINT nID)
{
    if (kTopMenuIds.Has(nID)) {
        RunMenuAddress(nID, FALSE);
        return TRUE;
    }
    if (kThirdLevelIds.Has(nID)) {
        RunMenuAddress(nID, TRUE);
        return TRUE;
    }
    if (kSecondIds.Has(nID)) {
        CString url, caption, desc;
        CMenuCommandMap* table = GetUrlTable(kSecondTable);
        if (table && table->Lookup(nID, url, caption, desc))
            ExecuteUrl(url, 0);
        return TRUE;
    }
    if (kSymbolPopupIds.Has(nID)) {
        PostMessage(WM_COMMAND, MAKEWPARAM(nID + 500, 0), 0);
        return TRUE;
    }
    if (kSymbolPopupRepostIds.Has(nID)) {
        OnSymbolPopupItem(nID - 500);
        return TRUE;
    }
    if (nID == kCmdFavourites) {
        CMenuConfig* config = GetMenuConfig();
        if (config && config->ReloadUrlMap(kFavouritesMapId, ""))
            ExecuteUrl(MakeModuleAddress(kFavouritesMapId), 0);
        return TRUE;
    }
    if (nID == kCmdNewsEmbed) {
        OnNewsEmbed();
        return TRUE;
    }
    if (nID == kCmdExportQuote || nID == kCmdExportKLine || nID == kCmdExportHist || nID == kCmdExportIndustry) {
        OnSpreadsheetExport(nID);
        return TRUE;
    }
    if (nID == kCmdEnvTestReport) {
        OnEnvTestReport();
        return TRUE;
    }
    if (kSelectScreenIds.Has(nID)) {
        SelectScreen(static_cast<int>(nID - kSelectScreenIds.first), TRUE, TRUE);
        return TRUE;
    }
    if (kScreenTabIds.Has(nID)) {
        SelectScreenTab(static_cast<int>(nID - kScreenTabIds.first));
        return TRUE;
    }
    if (kViewScreenTabIds.Has(nID)) {
        // The active view had these keys first (the routing above). In the
        // keyboard mode where views take hot keys first, a window other than
        // a page view that did not take the key swallows it.
        if (g_pSysParam->m_keyBoardType != 1 || IsActiveViewPageView())
            SelectScreenTab(static_cast<int>(nID - kViewScreenTabIds.first));
        return TRUE;
    }
    if (kScreenTabIds2.Has(nID)) {
        SelectScreenTab(static_cast<int>(nID - kScreenTabIds2.first));
        return TRUE;
    }
    return FALSE;
}

void CMainFrame::OnSymbolPopupItem(UINT nID)
{
    CMenuCommandMap* table = GetUrlTable(kSymbolPopupTable);
    CString url, caption, desc;
    if (!table || !table->Lookup(nID, url, caption, desc))
        return;
    // The item of the symbol's page opens the page of the symbol's class
    // when the default page map has one.
    const CString pageCaption = CStrUtil::LoadResourceString(kStrSymbolPageItem);
    CString classUrl;
    if (!pageCaption.IsEmpty() && pageCaption.CompareNoCase(caption) == 0 &&
        GetSymbolClassUrl(m_pendingSymbol, classUrl) && !classUrl.IsEmpty())
        url = classUrl;
    if (IAppServices* app = GetAppServices())
        url = app->ExpandUrlMacros(url, m_pendingSymbol);
    if (!url.IsEmpty())
        OpenMenuUrl(url);
}
