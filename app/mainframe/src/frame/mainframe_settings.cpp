// CMainFrame: registry settings of a frame, the screens' last pages, the
// screen mode, the bar layout, the custom bars, the one-time move of the
// older product's keys, and the window title.
//
// Registry layout, under HKEY_CURRENT_USER\Software\<company>\<product>\<app id>:
//   <n> or <n>-Simple                   the frame's key (frame number n)
//     Setting | <user id>-Setting       settings values (per user when
//                                       "SaveSettingByAcc" is on and a user
//                                       is logged in)
//     Setting                           "TradeViewInit", "szTarvelHelpDocType"
//     CustomBar0, CustomBar1            "Data" (command ids), "TextOpt"
//     BarState-...                      the command bars' layout (kit format)
#include "app/mainframe/mainframe.h"
#include "info/usersettings.h"

#include "trade/sidepane/tarveldockmanager.h"
#include "info/newsbarmodedata.h"
#include "trade/fillbar/matchreportbardata.h"

#include "common/base/appwnd.h"
#include "app/doc/childframe.h"
#include "common/frame/framemgrservices.h"
#include "app/mainframe/mainstatusbar.h"
#include "common/menu/menuconfig.h"
#include "app/mainframe/recentpagelist.h"
#include "common/frame/monitorlist.h"
#include "common/base/qvcpathmgr.h"
#include "app/doc/qvdoc.h"
#include "common/base/appservices.h"
#include "common/stock/stockmgr.h"
#include "kit/xtpcommandbars.h"
#include "common/base/sysparam.h"
#include "qvs/qvsapi.h"
#include "qvtrade/dealmgr.h"
#include "trade/orderentry/datview.h"
#include "resources/strings.h"
#include "win32/app.h"
#include "win32/fileapi.h"
#include "zirevu/textutil.h"

#include <cstdlib>
#include "zirevu/xmldoc.h"

#include <string>
#include <vector>

namespace {

constexpr char kOldProductKey[] = "Tarvel2005";
// Limits for the registry enumeration below. The buffers are one element longer than these sizes,
// so a name or text that fills its limit still ends in a zero.
constexpr DWORD kMaxName = 1024;
constexpr DWORD kMaxStringBytes = 65535;

// Without a frame manager the answer is FALSE, so paths and keys are then built for the ordinary
// interface. GetBarStateKey asks again at each call, while the registry path keeps the answer
// SetFrameNumber got.
BOOL IsSimpleInterface() {
    IFrameMgrServices* mgr = GetFrameMgrServices();
    return mgr && mgr->IsSimpleMode() == 1;
}

// Copies the string and integer values of one key into another (created
// where missing).
void CopyValues(HKEY from, const CString& toPath) {
    HKEY to = nullptr;
    // Opens the target key if it is already there, so a value of the same name in it is
    // overwritten by the old one.
    if (::RegCreateKeyEx(HKEY_CURRENT_USER, toPath, 0, nullptr, 0, KEY_WRITE, nullptr, &to, nullptr) != ERROR_SUCCESS)
        return;
    for (DWORD i = 0;; ++i) {
        char name[kMaxName + 1] = {};
        // RegEnumValue replaces both sizes with the lengths it found, so they must be set back to
        // the full buffer on every turn. Otherwise a short value would shrink the room for the
        // next one.
        DWORD nameSize = kMaxName;
        DWORD type = 0;
        std::vector<BYTE> data(kMaxStringBytes + 1);
        DWORD dataSize = kMaxStringBytes;
        LSTATUS st = ::RegEnumValue(from, i, name, &nameSize, nullptr, &type, data.data(), &dataSize);
        if (st == ERROR_NO_MORE_ITEMS) break;
        if (st != ERROR_SUCCESS) continue;
        // dataSize is now the length read, so the data goes over byte for byte. Other types, such
        // as REG_BINARY or REG_EXPAND_SZ, are not carried over.
        if (type == REG_SZ || type == REG_DWORD) ::RegSetValueEx(to, name, 0, type, data.data(), dataSize);
    }
    ::RegCloseKey(to);
}

// Walks the old tree: keys without sub-keys have their values copied to the
// same place under the new product key; "Setting" keys are skipped.
void CopyTree(const CString& fromPath, const CString& toPath) {
    HKEY key = nullptr;
    if (::RegOpenKeyEx(HKEY_CURRENT_USER, fromPath, 0, KEY_READ, &key) != ERROR_SUCCESS) return;
    // The names are gathered first and the key is closed before the recursion, so just one
    // enumeration handle is open at a time however deep the tree is.
    std::vector<CString> subKeys;
    for (DWORD i = 0;; ++i) {
        char name[kMaxName + 1] = {};
        DWORD nameSize = kMaxName;
        if (::RegEnumKeyEx(key, i, name, &nameSize, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        subKeys.emplace_back(name);
    }
    // A key with sub-keys passes on none of its own values, and a skipped "Setting" counts as a
    // sub-key here. For example, a frame key holding "Setting" and "CustomBar0" yields the values
    // of CustomBar0 alone.
    if (subKeys.empty()) CopyValues(key, toPath);
    ::RegCloseKey(key);
    for (const CString& sub : subKeys) {
        // The whole name is compared, ignoring case as the registry does. A per-user section such
        // as "abc-Setting" does not match and is copied.
        if (sub.CompareNoCase("Setting") == 0) continue;
        CopyTree(fromPath + "\\" + sub, toPath + "\\" + sub);
    }
}

} // namespace

// ---- keys and sections ----

void CMainFrame::SetFrameNumber(int number) {
    // The number must be set before the path is made from it. The registry object is then closed
    // and opened on the new path, so that later loads and saves go to this frame's key.
    m_frameNumber = number;
    m_registryPath = MakeRegistryPath(number, IsSimpleInterface());
    m_registry.Close();
    m_registry.Init(m_registryPath);
    // Index 0 is the window's extra bytes, so the window class must reserve room for a LONG. With
    // no window yet the number is kept in the member alone.
    if (m_hWnd) ::SetWindowLong(m_hWnd, 0, number);
}

// Worked out anew at each call from the current user, so a login or logout between a load and a
// save can change the section. A missing stock manager counts as no user, and missing system
// parameters as not saving by account.
CString CMainFrame::GetSettingSection() const {
    CString user = g_pStockMgr ? g_pStockMgr->GetUserID() : CString();
    BOOL byAccount = g_pSysParam && g_pSysParam->GetSaveSettingByAcc();
    return MakeSettingSection(user, byAccount);
}

CString CMainFrame::GetBarStateKey() const { return MakeBarStateKey(m_frameNumber, IsSimpleInterface()); }

// The file number is one less than the frame number: frame 1 uses Accounts0.xml, frame 2
// Accounts1.xml.
CString CMainFrame::GetFillReportAccountsPath() const {
    CString path;
    path.Format("%s\\MatchReport\\Accounts%d.xml", GetQvcPathMgr().GetUserDataDir().GetString(), m_frameNumber - 1);
    return path;
}

// ---- settings values ----

bool CMainFrame::ParseShowFutureFin(const char* text, bool current) {
    if (!text || !*text)
        return current;
    CString value(text);
    if (const int open = value.Find('>'); open >= 0) {
        value = value.Mid(open + 1);
        if (const int close = value.Find('<'); close >= 0)
            value = value.Left(close);
    }
    value.Trim();
    return std::atoi(value.GetString()) == 1;
}

void CMainFrame::LoadSettings() {
    // Fetched once, so that one pass reads its values from a single section.
    const CString section = GetSettingSection();
    char futureFin[1024] = {};
    // This flag comes from the session service, not the registry. If the service has no answer,
    // the member keeps its value.
    if (QVSGetUserInfo(24, futureFin, sizeof futureFin, "ShowFutureFin"))
        m_showFutureFin = ParseShowFutureFin(futureFin, m_showFutureFin);
    m_showSync = m_registry.LoadInt(section, "ShowSync", 0);
    m_colorPreset = m_registry.LoadInt(section, "ColorSet", 0);
    m_showTickPane = m_registry.LoadInt(section, "ShowTickPane", 1);
    m_matchPage = m_registry.LoadInt(section, "MatchPage", 0);
    m_fxoiPage = m_registry.LoadInt(section, "FXOIPage", 0);
    m_matchColorSet = m_registry.LoadInt(section, "MatchColorSet", 0);
    // The stored "TarvelHelpDock" is not read here; SaveSettings sets the member from the help
    // pane's visibility before writing it.
    m_helpDocked = 0;
    // The side pane's tab order, current page and mode.
    // (A pane still to be made reads them when it is made.)
    m_sidePaneStateRead = 1;
    // A suspended pane is passed over here and in SaveSettings alike, so its stored state is
    // neither applied nor overwritten.
    if (CTarvelDockingPaneManager* side = GetSidePaneManager(); side && !side->IsSidePanePending())
        if (CTarvelPane* pane = side->GetSidePane(); pane && !pane->m_suspended) pane->GetDialog().LoadState(&m_registry);
    m_showNewsBar = m_registry.LoadInt(section, "ShowBottomNewsBar", 0);
    if (m_newsBarData) m_newsBarData->LoadFromRegistry(&m_registry);

    // The fill-report bar's accounts: read from the user data folder, where
    // SaveSettings writes them too; the registry's list fills in when the
    // file gives none.
    CXmlDoc accounts;
    // Emptied before the file is tried, so that accounts from an earlier load do not stay when the
    // file is missing. The file must be read before LoadFromConfig, which supplies the registry's
    // list.
    if (m_matchReportBarData) m_matchReportBarData->SetAccounts(CStringArray());
    if (accounts.LoadFile(GetFillReportAccountsPath())) {
        m_fillReportAccounts = accounts.GetXml();
        if (m_matchReportBarData) m_matchReportBarData->ReadAccountsXml(accounts);
    }
    m_showFillBar = m_registry.LoadInt(section, "ShowMatchReporBar", 0);
    if (m_matchReportBarData) m_matchReportBarData->LoadFromConfig(&m_registry, section);
    // The spellings "Floaging" and "ShowMatchReporBar" are the names stored in users' registries.
    // Correcting one, even in both load and save, would lose the values already saved.
    m_floating = m_registry.LoadInt(section, "Floaging", 0);
    SaveTradeViewGroup();
    m_showEasyBar = m_registry.LoadInt(section, "ShowEasyBar", 1);
}

// Counterpart of LoadSettings: value names and sections must match there, or a setting falls back
// to its default at the next load.
void CMainFrame::SaveSettings() {
    const CString section = GetSettingSection();
    m_registry.Save(section, "ShowSync", m_showSync);
    m_registry.Save(section, "ColorSet", m_colorPreset);
    m_registry.Save(section, "ShowTickPane", m_showTickPane);
    m_registry.Save(section, "MatchPage", m_matchPage);
    m_registry.Save(section, "FXOIPage", m_fxoiPage);
    m_registry.Save(section, "MatchColorSet", m_matchColorSet);
    m_helpDocked = IsHelpPaneShown() ? 1 : 0;
    m_registry.Save(section, "TarvelHelpDock", m_helpDocked);
    // (A pane not made yet has changed nothing the registry holds.)
    if (CTarvelDockingPaneManager* side = GetSidePaneManager(); side && !side->IsSidePanePending())
        if (CTarvelPane* pane = side->GetSidePane(); pane && !pane->m_suspended) pane->GetDialog().SaveState(&m_registry);
    m_registry.Save(section, "ShowBottomNewsBar", m_showNewsBar);
    if (m_newsBarData) m_newsBarData->SaveToRegistry(&m_registry);
    if (m_matchReportBarData) {
        // WriteAccountsXml needs this folder, which must stay the one GetFillReportAccountsPath
        // names. CreateDirectory makes just the last level and fails without effect if it exists.
        CString folder = GetQvcPathMgr().GetUserDataDir() + "\\MatchReport";
        ::CreateDirectory(folder, nullptr);
        m_matchReportBarData->WriteAccountsXml(GetFillReportAccountsPath());
    }
    m_registry.Save(section, "ShowMatchReporBar", m_showFillBar);
    if (m_matchReportBarData) m_matchReportBarData->SaveToConfig(&m_registry, section);
    if (m_recentList) m_recentList->Save(m_registry);
    SaveTradeViewGroup();
    m_registry.Save(section, "Floaging", m_floating);
    m_registry.Save(section, "ShowEasyBar", m_showEasyBar);
}

void CMainFrame::SaveScreenUrls() {
    const CString section = GetSettingSection();
    BOOL homeSeen = FALSE;
    const CString homeAddress = GetMenuConfig() ? GetMenuConfig()->GetHomeDocModule() : CString();
    for (int screen = 0; screen < 3; ++screen) {
        CChildFrame* child = FindScreenFrame(screen);
        CqvDoc* doc = child ? dynamic_cast<CqvDoc*>(child->GetActiveDocument()) : nullptr;
        // A screen without a frame or document keeps the address and title saved for it earlier.
        if (!doc) continue;
        CString address, title;
        // A blank page or module number 0 has nothing worth reopening, so address and title stay
        // empty and the remembered entry below may fill them.
        const BOOL blank = doc->IsPageDoc() && doc->GetAddress().IsEmpty();
        const BOOL emptyModule = doc->IsModuleDoc() && doc->GetModuleNo() == 0;
        if (!blank && !emptyModule) {
            address = doc->GetUrlText();
            // The home document is stored as an empty address, so the registry does not pin the
            // home address of the day.
            if (!homeAddress.IsEmpty() && address == homeAddress) {
                homeSeen = TRUE;
                address.Empty();
            } else {
                title = doc->GetTitle();
            }
        }
        CString stored;
        // With nothing to save, and no home page met so far in this loop, the entry remembered for
        // the screen is written back instead of being wiped. It is split at the first semicolon:
        // "News;abc;1" gives the title "News" and the address "abc;1". Without a semicolon the
        // whole text is the title.
        if (address.IsEmpty() && !homeSeen && m_screenUrls.Lookup(screen, stored)) {
            int semi = stored.Find(';');
            title = semi >= 0 ? stored.Left(semi) : stored;
            address = semi >= 0 ? stored.Mid(semi + 1) : CString();
        }
        CString name;
        name.Format("LastUrl%d", screen);
        m_registry.Save(section, name, address);
        name.Format("LastUrlTitle%d", screen);
        m_registry.Save(section, name, title);
    }
    m_registry.Save(section, "LastWS", m_currentScreen);
    CMonitorList& monitors = CMonitorList::Instance();
    // With a single monitor the earlier value is left alone, so the choice survives a time without
    // the second monitor.
    if (monitors.GetMonitorCount() > 1) m_registry.Save(section, "LastMonitor", monitors.MonitorOfWindow(m_hWnd));
}

void CMainFrame::SaveScreenMode() { m_registry.Save(GetSettingSection(), "DispMode", m_screenMode); }

void CMainFrame::RestoreScreenMode() { SetScreenMode(m_registry.LoadInt(GetSettingSection(), "DispMode", 0)); }

// ---- bar layout ----

void CMainFrame::MoveOldVersionKeys() {
    CWinApp* app = AfxGetApp();
    if (!app || !app->m_pszRegistryKey) return;
    CString company = app->m_pszRegistryKey;  // <company>\<product>
    CString oldPath, newPath;
    // Both paths end in the plain frame number, so a "-Simple" key of the older product is not
    // looked for.
    oldPath.Format("Software\\%s\\%s\\%d", company.GetString(), kOldProductKey, m_frameNumber);
    newPath.Format("Software\\%s\\%s\\%d", company.GetString(), app->m_pszProfileName ? app->m_pszProfileName : "",
                   m_frameNumber);
    HKEY probe = nullptr;
    // The old key itself marks the work as still to do. It is deleted after the copy, so later
    // calls from LoadBarLayout end here.
    if (::RegOpenKeyEx(HKEY_CURRENT_USER, oldPath, 0, KEY_READ, &probe) != ERROR_SUCCESS) return;
    ::RegCloseKey(probe);
    CopyTree(oldPath, newPath);
    ::RegDeleteTree(HKEY_CURRENT_USER, oldPath);
    ::RegDeleteKey(HKEY_CURRENT_USER, oldPath);
}

BOOL CMainFrame::LoadBarLayout() {
    // Comes before the reads below, so that they see the values just moved.
    MoveOldVersionKeys();
    CXTPCommandBars* bars = GetCommandBars();
    // SaveBarLayout sets this flag. Without it the bars stay as they were built, and the FALSE
    // result tells the caller that no layout was loaded.
    const BOOL saved = m_registry.LoadInt(GetSettingSection(), "BarSaved", 0) != 0;
    if (bars && saved) {
        const CString key = GetBarStateKey();
        bars->LoadOptions(key);
        bars->LoadBarState(key);
        if (bars->GetShortcutManager()) bars->GetShortcutManager()->LoadShortcuts(key);
    }
    // Runs with or without a saved layout, and after any stored shortcuts have been loaded.
    LoadAccelerators();
    return bars && saved;
}

BOOL CMainFrame::SaveBarLayout() {
    CXTPCommandBars* bars = GetCommandBars();
    // The status bar is needed because it supplies the kind of the current screen for the next
    // test.
    if (!bars || !m_statusBar || !m_statusBar->m_hWnd) return FALSE;
    // Only a normal screen's layout is kept: special screens change the bars.
    if (m_statusBar->GetScreenKind(m_currentScreen) != 1) return FALSE;
    const CString key = GetBarStateKey();
    bars->SaveOptions(key);
    bars->SaveBarState(key);
    if (bars->GetShortcutManager()) bars->GetShortcutManager()->SaveShortcuts(key);
    // Written last, once the layout is stored. The flag lies in the settings section, which can be
    // per user, while the layout key is made from the frame number and interface, so users of one
    // frame share a layout but not the flag.
    m_registry.Save(GetSettingSection(), "BarSaved", 1);
    return TRUE;
}

// ---- custom bars ----

void CMainFrame::LoadCustomBars() {
    for (int i = 0; i < 2; ++i) {
        CString section;
        // These sections lie beside the settings section, so the custom bars are the same for
        // every user of the frame.
        section.Format("CustomBar%d", i);
        CUIntArray2 ids;
        // Text that cannot be parsed leaves an empty bar rather than part of a list.
        if (!ids.FromString(m_registry.LoadString(section, "Data", ""))) ids.RemoveAll();
        m_customBars[i].commands.RemoveAll();
        m_customBars[i].commands.Append(ids);
        m_customBars[i].textOption = m_registry.LoadInt(section, "TextOpt", 0);
    }
}

void CMainFrame::SaveCustomBars() {
    for (int i = 0; i < 2; ++i) {
        CString section;
        section.Format("CustomBar%d", i);
        CUIntArray2 ids;
        // Copied into a CUIntArray2 for its ToString, whose text LoadCustomBars reads back with
        // FromString.
        ids.Append(m_customBars[i].commands);
        m_registry.Save(section, "Data", ids.ToString());
        m_registry.Save(section, "TextOpt", m_customBars[i].textOption);
    }
}

// ---- title ----

CString CMainFrame::ComposeTitle() const {
    IAppServices* app = GetAppServices();
    const CString caption = CStrUtil::LoadResourceString(59401);
    const CString version = app ? app->GetIdentity().strVersion : CString();
    CString connection;
    IFrameMgrServices* mgr = GetFrameMgrServices();
    // The login text is used once the application reports its start state ready and a frame
    // manager exists; until then a fixed text stands in.
    if (app && app->IsAppStartStateReady() && mgr) connection = mgr->GetLoginStateText();
    else connection = CStrUtil::LoadResourceString(60110);

    CString title;
    // With fewer than two screens there is nothing to tell apart, so the title is short: caption
    // "A", version "5" and state "On" give "[A 5][On]".
    if (m_screens.GetSize() < 2) {
        title.Format("[%s %s][%s]", caption.GetString(), version.GetString(), connection.GetString());
    } else {
        const CString base = CStrUtil::LoadResourceString(57344);
        // Without a status bar window the kind is 0, which leads to the numbered form below.
        int kind = m_statusBar && m_statusBar->m_hWnd ? m_statusBar->GetScreenKind(m_currentScreen) : 0;
        if (kind == 2 || kind == 3) {
            CString name;
            if (kind == 2) name = CStrUtil::LoadResourceString(47451);
            else if (m_tradeView && m_tradeView->m_hWnd) m_tradeView->GetWindowText(name);
            else name = CStrUtil::LoadResourceString(38230);
            title.Format("%s [%s %s][%s][%s]", base.GetString(), caption.GetString(), version.GetString(),
                         connection.GetString(), name.GetString());
        } else {
            // Screens count from 0 in the code and from 1 in the title, so screen 2 shows as [3].
            title.Format("%s [%s %s][%s%s][%d]", base.GetString(), caption.GetString(), version.GetString(), "",
                         connection.GetString(), m_currentScreen + 1);
        }
    }
    // The trade connection's and the message service's states.
    if (CDealMgr* deal = DealMgr()) {
        const int trade = deal->TradeConnState();
        // The two services share three texts but number their states differently: trade state 1
        // gives 38992, while message state 1 gives 38993. Without a deal manager neither state is
        // shown.
        const UINT tradeText = (trade == 1 || trade == 4) ? 38992 : (trade == 2 || trade == 3) ? 38993 : 38991;
        CString with;
        // Built in a second string because Format must not write to the string it is reading as an
        // argument.
        with.Format("%s [%s : %s]", title.GetString(), CStrUtil::LoadResourceString(47393).GetString(),
                    CStrUtil::LoadResourceString(tradeText).GetString());
        const UINT msgText = m_msgServiceState == 1 ? 38993 : m_msgServiceState == 0 ? 38991 : 38992;
        title.Format("%s [%s : %s]", with.GetString(), CStrUtil::LoadResourceString(37173).GetString(),
                     CStrUtil::LoadResourceString(msgText).GetString());
    }
    // The session's own addition to the title.
    if (CUserSettings* settings = GetUserSettingStore(); settings && !settings->TitleSuffix.IsEmpty()) {
        CString with;
        with.Format("%s [%s]", title.GetString(), settings->TitleSuffix.GetString());
        title = with;
    }
    return title;
}

void CMainFrame::OnUpdateFrameTitle(BOOL) {
    if (!m_hWnd) return;
    CString title = ComposeTitle();
    CString current;
    GetWindowText(current);
    // Set on a real change alone, since this runs repeatedly and each SetWindowText would redraw
    // the caption.
    if (current != title) SetWindowText(title);
}
