// CStockMgr: login, logout and service events of the login service
// (message 1134), the user's exchange rights and trade sources, and the
// system files put in place at login.
#include "common/stock/stockmgr.h"
#include "common/stock/newscage.h"

#include "common/base/appwnd.h"
#include "common/frame/companionbridge.h"
#include "common/frame/framemgrservices.h"
#include "common/frame/sessionframeservices.h"
#include "common/managers/managerregistry.h"
#include "common/frame/framebars.h"
#include "common/frame/framepages.h"
#include "common/menu/menuconfig.h"
#include "common/base/qvcpathmgr.h"
#include "common/base/appservices.h"
#include "msxml/msxml.h"
#include "common/menu/pagenumbers.h"
#include "common/symbol/symbolhistory.h"
#include "common/base/sysparam.h"
#include "quote/vdapi.h"
#include "qvlog/qvlog.h"
#include "qvrcfile/qvrcfile.h"
#include "qvrcfile/qvundata.h"
#include "qvs/qvsapi.h"
#include "qvstock/qvdefs.h"
#include "qvsymbol/qvsymbol.h"
#include "qvtitle/qvtitle.h"
#include "resources/userdata.h"
#include "win32/winbase.h"
#include "zirevu/regconfig.h"
#include "zirevu/xmldoc.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {
CQVLog g_log("StockMgr");
int g_accountQueryMode = 0;

// Login-service event types handled before the relay.
enum : int {
    kEvSymbolList = 4,
    kEvTitles = 5,
    kEvSysParam = 12,
    kEvPageNumbers = 13,
    kEvPaneDefaults = 14,
    kEvConnection = 18,
    kEvMenus = 19,
    kEvStartupState = 20,
};

// Notification 9 of the login service: a trade account's holdings changed.
constexpr int kNotifyHoldings = 9;
// Notification 8: a trading service logged in or out; the record holds the
// service's id (32 bytes at 0).
constexpr int kNotifyTradeService = 8;
constexpr size_t kTradeServiceIdSize = 32;
// The account type of overseas accounts, whose holdings list the companion
// program is given too.
constexpr int kOverseasAccount = 3;

// The main frames' screen of the account-query pages.
constexpr int kQueryScreen = 3;

// Interface functions of the user that allow real-time sorting.
constexpr const char* kRealtimeSortFunc = "RTSORT";

// Registry key of the spreadsheet add-in, followed by the add-in's name
// (string 47301).
constexpr const char* kAddInKey = "Software\\Microsoft\\Office\\Excel\\Addins\\";
constexpr UINT kAddInNameId = 47301;

CString JoinPath(const CString& folder, const char* name) {
    CString path = folder;
    if (!path.IsEmpty() && path[path.GetLength() - 1] != '\\' && path[path.GetLength() - 1] != '/') path += "\\";
    path += name;
    return path;
}

// Whether a connection-state event's text ("state service-id") says that
// the session's own connection dropped: state 0 with no trading service.
bool IsConnectionDrop(const char* text) {
    if (!text) return false;
    const std::string_view t(text, strnlen(text, 512 - 76));
    const size_t first = t.find_first_not_of(" \t");
    if (first == std::string_view::npos) return false;
    const size_t end = t.find_first_of(" \t", first);
    if (t.substr(first, end == std::string_view::npos ? std::string_view::npos : end - first) != "0") return false;
    return end == std::string_view::npos || t.find_first_not_of(" \t\r\n", end) == std::string_view::npos;
}

// The quote status that follows a drop of the connection: each connected
// status becomes its own lost form, anything else the failed pull.
int DroppedQuoteStatus(int status) {
    switch (status) {
    case VDCONN_UP: return VDCONN_DOWN;
    case VDCONN_UP_PULL: return VDCONN_DOWN_PULL;
    case VDCONN_UP_HTTP: return VDCONN_DOWN_HTTP;
    default: return VDCONN_PULL_FAILED;
    }
}

int ComputeAccountQueryMode() {
    QVS_TORINFO info{};
    if (!QVSGetTORInfo(&info)) return 0;
    int mode = 0;
    if (info.Account[0] != '\0') {
        switch (info.Type) {
        case 0: mode = 0; break;
        case 1: mode = 4; break;
        case 3: mode = 2; break;
        default: mode = 1; break;
        }
    }
    QVSFreeTORInfo(&info);
    return mode;
}
} // namespace

int GetAccountQueryMode() { return g_accountQueryMode; }

LRESULT CStockMgr::OnSessionNotify(WPARAM wParam, LPARAM lParam) {
    switch (static_cast<int>(wParam)) {
    case QVS_NOTIFY_LOGIN:
        if (lParam) {
            const int32_t state = *reinterpret_cast<const int32_t*>(lParam);
            if (state == 0) OnLogin();
            else if (state == 999) OnLogout();
        }
        break;
    case QVS_NOTIFY_EVENT:
        if (lParam) {
            // The session manager relays the block that QVSGetNotify filled:
            // the event type at 0 and its text at 76.
            int32_t type = 0;
            std::memcpy(&type, reinterpret_cast<const char*>(lParam), sizeof type);
            OnServiceMessage(type, reinterpret_cast<const char*>(lParam) + 76);
        }
        break;
    case kNotifyHoldings:
        if (lParam) OnHoldingsChanged(reinterpret_cast<const char*>(lParam));
        break;
    case kNotifyTradeService:
        if (lParam) OnTradeServiceLogin(reinterpret_cast<const char*>(lParam));
        break;
    default:
        break;
    }
    return SendNotifyWndMsg(WM_SESSION_NOTIFY, wParam, lParam);
}

void CStockMgr::OnLogin() {
    char buffer[260] = {};
    if (QVSGetHtmlHost(buffer, sizeof buffer)) m_htmlServer = buffer;
    std::memset(buffer, 0, sizeof buffer);
    if (QVSGetUserInfo(9, buffer, sizeof buffer, "")) m_userId = buffer;
    if (m_pNewsCage) m_pNewsCage->LoadCategories();

    if (m_pSymbolListMgr) {
        CUIntArray exchIds;
        QVS_AUTHINFO* rights = nullptr;
        int count = 0;
        if (QVSGetLoginInfoAuth(0, &rights, &count) && rights) {
            for (int i = 0; i < count; ++i) {
                const int id = std::atoi(rights[i].ID);
                if (id > 0) exchIds.Add(static_cast<UINT>(id));
            }
            QVSFree(rights);
        }
        m_pSymbolListMgr->GetSymbolTableMgr()->InitAuthorizedExch(exchIds);
        m_pSymbolListMgr->ReLoadDefaultExch();
        m_pSymbolListMgr->UpdateQVSymbolList();
        // the recent symbols, read before there was a symbol table, lose
        // those it does not know
        GetSymbolHistory().Recheck();
        // the user's extra features, taken back at the logout
        m_extraFeatures.Empty();
        if (IAppServices* app = GetAppServices()) {
            const CString features = app->GetUserFeatures(FALSE);
            if (!features.IsEmpty() && m_pSymbolListMgr->AddExtraQVInfo(features)) m_extraFeatures = features;
        }
    }
    LoadTradeSources();
    RebuildAuthorisedExchanges();
    g_accountQueryMode = ComputeAccountQueryMode();
    if (IAppServices* app = GetAppServices()) app->SetQueryLoginKind(g_accountQueryMode);
    RefreshQueryAccountViews();

    if (g_pSysParam->GetSaveSettingByAcc()) {
        // the settings live in the account's own folders
        CQvcPathMgr& paths = GetQvcPathMgr();
        paths.SetUserSubDir(m_userId);
        if (paths.IsInit()) {
            m_userDataFolder = paths.GetUserDataDir();
            m_userFolder = paths.GetUserRootDir(TRUE);
        }
        if (!g_pSysParam->LoadFrom(m_userDataFolder)) {
            g_pSysParam->ResetDefaults();
            g_pSysParam->SetSaveSettingByAcc(1);
        }
    }
    if (!m_userDataFolder.IsEmpty()) {
        qvRCSetPath(m_userDataFolder);
        qvRCFileInit(m_region);
        CPageNoTable::Instance().SetFolderAndLoad(m_userDataFolder);
    }
    if (!m_userFolder.IsEmpty()) {
        for (const char* sub : {"Page", "Layout", "Favorite", "Recent", "Data"})
            gfnBuildFolders(JoinPath(JoinPath(m_userFolder, sub), ""));
    }
    if (!m_userDataFolder.IsEmpty()) {
        // a new user's Data folder gets the default settings files; files the
        // user already has are never touched
        std::string error;
        if (!sorvik::res::WriteDefaultUserFiles(sorvik::res::CurrentEdition(), m_userDataFolder.GetString(), &error))
            g_log.Write(QVLOG_ERROR, "default user files not written: %s", error.c_str());
        // the user's own stores (entered strategies) from the user's folder
        if (ISessionFrameServices* frameMgr = GetSessionFrameServices()) frameMgr->ReloadUserStores(m_userDataFolder);
    }
    // The alerts follow the user's folders; the symbol alerts start.
    if (IManagerRegistry* mgr = GetManagerRegistry()) mgr->ResetAlertFolders();
    if (ISessionFrameServices* frameMgr = GetSessionFrameServices()) frameMgr->InitSymbolAlerts();
    PrepareSystemFiles();
    RegisterSpreadsheetAddIn();
    InitManagers();
    // the user's interface functions, which the menus and screens check
    if (IAppServices* app = GetAppServices()) app->CacheUserValue("UIFUNC");
    ApplyRealtimeSortRight();
    ApplySystemFontsToFrames();
}

void CStockMgr::ApplySystemFontsToFrames() {
    IFrameMgrServices* frameMgr = GetFrameMgrServices();
    if (!frameMgr) return;
    for (int i = 0; i < GetMainFrameCount(); ++i)
        if (CWnd* wnd = GetMainFrameAt(i); wnd && wnd->GetSafeHwnd())
            if (auto* frame = dynamic_cast<IFrameBars*>(wnd)) frame->ApplySystemFonts();
}

void CStockMgr::RefreshQueryAccountViews() {
    IFrameMgrServices* frameMgr = GetFrameMgrServices();
    if (!frameMgr) return;
    if (g_accountQueryMode != 0) {
        for (int i = 0; i < GetMainFrameCount(); ++i) {
            auto* frame = dynamic_cast<IFramePages*>(GetMainFrameAt(i));
            if (!frame || !frame->IsQueryPaneAvailable(TRUE, kQueryScreen)) continue;
            CString url;
            if (frame->LookupMapText(g_accountQueryMode, url) && !url.IsEmpty())
                frame->LoadScreenPage(kQueryScreen, url, 0);
        }
    }
    // The report windows' account filter: the login's accounts.
    RefreshSalesAccounts(0);
}

void CStockMgr::ApplyRealtimeSortRight() {
    IAppServices* app = GetAppServices();
    const CString funcs = app ? app->GetCachedUserValue("UIFUNC") : CString();
    g_pSysParam->SetRTSortRight(funcs.Find(kRealtimeSortFunc) >= 0 ? 1 : 0);
}

void CStockMgr::OnLogout() {
    // The registry remembers who was logged in.
    if (IManagerRegistry* registry = GetManagerRegistry()) registry->SetRememberedUserId(m_userId);
    ClearAuthorisedExchanges();
    // The features added at the login are the ones taken back: the session
    // may no longer tell them once the user is logged out.
    if (m_pSymbolListMgr && !m_extraFeatures.IsEmpty()) m_pSymbolListMgr->RemoveExtraQVInfo(m_extraFeatures);
    m_extraFeatures.Empty();
    if (ISessionFrameServices* frameMgr = GetSessionFrameServices()) frameMgr->LogoutSymbolAlerts();
}

void CStockMgr::OnTradeServiceLogin(const char* record) {
    // The service's holdings lists are dropped; the holdings notifications
    // that follow its login build them again. The trade library, the
    // plug-ins, the hosted services and the companion bridge follow the
    // service's login through the trade connection and the main frames.
    const CString service(record, static_cast<int>(strnlen(record, kTradeServiceIdSize)));
    if (m_pSymbolListMgr && !service.IsEmpty()) m_pSymbolListMgr->UpdateTSLogin(service);
}

void CStockMgr::OnConnectionDropped() {
    ISessionFrameServices* frameMgr = GetSessionFrameServices();
    if (!frameMgr) return;
    frameMgr->SetQuoteStatusCode(DroppedQuoteStatus(frameMgr->GetQuoteStatusCode()));
    frameMgr->ShowConnectionState(5, CString());
}

void CStockMgr::OnHoldingsChanged(const char* record) {
    if (!m_pSymbolListMgr) return;
    const CString service(record, static_cast<int>(strnlen(record, 32)));
    const CString account(record + 32, static_cast<int>(strnlen(record + 32, 32)));
    int32_t type = 0;
    std::memcpy(&type, record + 64, sizeof type);
    m_pSymbolListMgr->UpDataTSAccHodling(service, account, type);
    if (type != kOverseasAccount) return;
    CString listId;
    listId.Format("%d%s", kOverseasAccount, account.GetString());
    CString symbols, name;
    m_pSymbolListMgr->GetSymoblIDList(listId, symbols, LISTTYPE_TS);
    m_pSymbolListMgr->GetSymbolListName(listId, name, LISTTYPE_TS);
    IFrameMgrServices* frameMgr = GetFrameMgrServices();
    if (ICompanionBridge* bridge = frameMgr ? frameMgr->GetCompanion() : nullptr)
        bridge->SyncSymbolList(LISTTYPE_TS, listId, name, symbols);
}

void CStockMgr::OnServiceMessage(int type, const char* text) {
    switch (type) {
    case kEvSymbolList:
        if (m_pSymbolListMgr) m_pSymbolListMgr->UpdateQVSymbolList();
        break;
    case kEvTitles:
        if (m_pTitleMgr) m_pTitleMgr->Update();
        break;
    case kEvSysParam:
        g_pSysParam->Reload();
        ApplyRealtimeSortRight();
        ApplySystemFontsToFrames();
        break;
    case kEvPageNumbers:
        CPageNoTable::Instance().Load();
        break;
    case kEvPaneDefaults:
        GetQvcPathMgr().LoadDefaultPaneRecord();
        break;
    case kEvMenus: {
        // the first field of the text names the program version it is for
        const CString version = GetManagerRegistry() ? GetManagerRegistry()->GetVersionKey() : CString();
        const std::string_view t(text), v(version.GetString());
        if (!v.empty() && t.substr(0, t.find(',')) == v.substr(0, v.find(','))) g_pMenuConfig->Reload();
        break;
    }
    case kEvStartupState: {
        // The application's start-state flag (unassigned panes open the mode
        // choice, the frame manager's commands run) follows the new state.
        if (IAppServices* app = GetAppServices()) app->RefreshAppStartState();
        int state = 0;
        if (QVSGetAppInitState(&state) && state == 2 && m_pSymbolListMgr) m_pSymbolListMgr->ReLoadDefaultExch();
        break;
    }
    case kEvConnection:
        if (IsConnectionDrop(text)) OnConnectionDropped();
        break;
    default:
        break;
    }
}

// ---- rights and trade sources --------------------------------------------------------

void CStockMgr::ClearAuthorisedExchanges() {
    for (auto& e : m_authExch) delete e.second;
    m_authExch.clear();
}

BOOL CStockMgr::RebuildAuthorisedExchanges() {
    ClearAuthorisedExchanges();
    QVS_AUTHINFO* rights = nullptr;
    int rightCount = 0;
    void* exchBlock = nullptr;
    int exchCount = 0;
    const BOOL haveRights = QVSGetLoginInfoAuth(0, &rights, &rightCount) && rights;
    const BOOL haveExch = VDGetExch(&exchBlock, &exchCount, 0) && exchBlock;
    if (haveRights && haveExch) {
        const auto* exch = static_cast<const QVExchRecord*>(exchBlock);
        for (int i = 0; i < rightCount; ++i) {
            const int16_t id = static_cast<int16_t>(std::atoi(rights[i].ID));
            for (int j = 0; j < exchCount; ++j) {
                if (exch[j].exchId != id) continue;
                char code[sizeof exch[j].code + 1] = {};
                std::memcpy(code, exch[j].code, sizeof exch[j].code);
                auto* copy = new QVS_AUTHINFO(rights[i]);
                bool replaced = false;
                for (auto& e : m_authExch)
                    if (e.first == code) {
                        delete e.second;
                        e.second = copy;
                        replaced = true;
                    }
                if (!replaced) m_authExch.emplace_back(CString(code), copy);
                break;
            }
        }
    }
    if (rights) QVSFree(rights);
    if (exchBlock) VDFree(exchBlock);
    return haveRights && haveExch;
}

const QVS_AUTHINFO* CStockMgr::GetExchangeRight(const char* exchCode) const {
    for (const auto& e : m_authExch)
        if (e.first == (exchCode ? exchCode : "")) return e.second;
    return nullptr;
}

BOOL CStockMgr::LoadTradeSources() {
    m_tradeSources[0].RemoveAll();
    m_tradeSources[1].RemoveAll();
    std::string buffer(5120, '\0');
    if (!QVSGetUserInfo(24, buffer.data(), static_cast<int>(buffer.size()), "Source")) return FALSE;
    buffer.resize(std::strlen(buffer.c_str()));
    if (buffer.empty()) return FALSE;
    CXmlDoc doc;
    if (!doc.LoadString(buffer.c_str())) return FALSE;
    const char* paths[2] = {"/Source/Stock", "/Source/Future"};
    for (int kind = 0; kind < 2; ++kind) {
        msxml::IXMLDOMNodePtr node = doc.SelectSingleNode(paths[kind]);
        if (node == nullptr) continue;
        for (msxml::IXMLDOMNodePtr child = node->firstChild(); child != nullptr; child = child->nextSibling()) {
            msxml::IXMLDOMElementPtr el = child;
            if (el == nullptr) continue;
            CString id, name;
            if (el->getAttribute("TradeID", &id) == S_OK && el->getAttribute("TradeName", &name) == S_OK)
                m_tradeSources[kind].SetAt(id, name);
        }
    }
    return TRUE;
}

BOOL CStockMgr::GetTradeSourceName(int kind, const char* tradeId, CString& name) const {
    if (kind != 0 && kind != 1) return FALSE;
    CString found;
    if (!m_tradeSources[kind].Lookup(tradeId ? tradeId : "", found)) return FALSE;
    name = found;
    return TRUE;
}

// ---- files at login ------------------------------------------------------------------------

void CStockMgr::PrepareSystemFiles() {
    if (m_userDataFolder.IsEmpty() || m_installFolder.IsEmpty()) return;
    const CString common = JoinPath(m_installFolder, "qvCommon.dll");
    const CString title = JoinPath(m_userDataFolder, "qvSysTitle.dll");
    const CString sysFile = JoinPath(m_userDataFolder, "qvSysFile.dll");
    const CString oldSysFile = JoinPath(m_userDataFolder, "OldqvSysFile.dll");
    CString dbName;
    dbName.Format("QvSysFileSQLite%s.db", m_region.GetString());
    const CString db = JoinPath(m_userDataFolder, dbName);

    if (!::PathFileExists(title)) ::CopyFile(common, title, FALSE);
    if (!::PathFileExists(db)) {
        if (!::PathFileExists(sysFile)) {
            if (::PathFileExists(oldSysFile)) ::MoveFile(oldSysFile, sysFile);
            else ::CopyFile(common, sysFile, FALSE);
        }
        if (::PathFileExists(sysFile)) qvCopyDllInfoToDB();
    }
    if (::PathFileExists(sysFile)) {
        if (::PathFileExists(oldSysFile)) ::DeleteFile(oldSysFile);
        ::MoveFile(sysFile, oldSysFile);
    }
}

void CStockMgr::RegisterSpreadsheetAddIn() {
    if (m_userDataFolder.IsEmpty()) return;
    CRegConfig reg;
    CString name;
    name.LoadString(kAddInNameId);
    CString key = kAddInKey;
    key += name;
    if (!reg.Init(key)) return;
    reg.Save("", "UserDataPath", m_userDataFolder);
}

BOOL CStockMgr::GetQueryAccount(CString& account, CString& userId, int kind, BOOL loggedIn) const {
    if (loggedIn && !QVSIsLogin()) return FALSE;
    QVS_TORINFO info{};
    if (!QVSGetTORInfo(&info)) return FALSE;
    userId = CString(info.UserName, static_cast<int>(strnlen(info.UserName, sizeof info.UserName)));
    BOOL found = FALSE;
    if (kind == 0) {
        account = CString(info.Account, static_cast<int>(strnlen(info.Account, sizeof info.Account)));
        found = TRUE;
    } else {
        account.Empty();
        for (int i = 0; info.Branches && i < info.BranchCount; ++i) {
            const QVS_TORBRANCH& b = info.Branches[i];
            if (static_cast<int>(b.Branch) == kind) {
                account = CString(b.Account, static_cast<int>(strnlen(b.Account, sizeof b.Account)));
                found = TRUE;
                break;
            }
        }
    }
    QVSFreeTORInfo(&info);
    return found;
}
