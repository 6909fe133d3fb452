// The bridge to the US-market companion program: its pipes, the actions it
// sends back, the commands this program sends it and its launch.
#include "app/framemgr/companionbridge.h"

#include "common/base/appwnd.h"
#include "app/managers/qvcmgr.h"
#include "common/stock/stockmgr.h"
#include "info/usersettings.h"
#include "qvlog/qvlog.h"
#include "qvs/qvsapi.h"
#include "qvsymbol/qvsymbol.h"
#include "qvtrade/dealmgr.h"
#include "resources/strings.h"
#include "win32/files.h"
#include "win32/msgbox.h"
#include "win32/pipe.h"
#include "win32/process.h"
#include "win32/profile.h"
#include "win32/registry.h"
#include "win32/winuser.h"

#include <json/json.h>

#include <cstdlib>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr const char kOutMarker[] = ";VexoPARAM";
constexpr const char kInMarker[] = ";TarvelUSPARAM";
constexpr const char kCompanionAppId[] = "SORVIKUS";
constexpr const char kCompanionWndClass[] = "SORVIKFrameMgrSORVIKUS";
constexpr const char kSetupSection[] = "TarvelUS_Setup";
constexpr DWORD kPipeBuffer = 16384;
constexpr int kStoreSize = 1000;
constexpr int kUSListType = 1;
constexpr int kTradeListType = 6;
constexpr UINT IDS_ALLUS_LIST = 51317;
constexpr UINT IDS_SETUP_RUNNING = 51320;
constexpr UINT IDS_COMPANION_NOTICE = 51321;
constexpr UINT IDS_ASK_INSTALL = 51322;
constexpr UINT IDS_OTHER_LOGIN = 51323;
constexpr UINT IDS_COMPANION_KEY = 51324;
constexpr UINT IDS_NO_DOWNLOAD = 51325;
constexpr UINT IDS_NOT_LOGGED_IN = 35093;
constexpr size_t kRightsValueOffset = 290;

CQVLog& Log() {
    static CQVLog log("CTarvelUSNamedPipeMgr");
    return log;
}

CString SessionKey() {
    CUserSettings* settings = GetUserSettingStore();
    return settings ? settings->Key() : CString();
}

// A value of the companion's registry key, trimmed; empty when missing.
CString CompanionValue(const char* name, DWORD limit) {
    const CString path = CStrUtil::LoadResourceString(IDS_COMPANION_KEY);
    HKEY key = nullptr;
    if (path.IsEmpty() || RegOpenKeyEx(HKEY_CURRENT_USER, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return {};
    std::vector<char> buffer(limit + 1, '\0');
    DWORD size = limit;
    DWORD type = 0;
    CString value;
    if (RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<LPBYTE>(buffer.data()), &size) == ERROR_SUCCESS)
        value = CString(buffer.data());
    RegCloseKey(key);
    value.Trim();
    return value;
}

// The session's rights records (kind 0); the caller frees them.
struct Rights {
    QVS_AUTHINFO* records = nullptr;
    int count = 0;
    bool ok = false;
    Rights() { ok = QVSGetLoginInfoAuth(0, &records, &count) != FALSE; }
    ~Rights() {
        if (records) QVSFree(records);
    }
    Rights(const Rights&) = delete;
    Rights& operator=(const Rights&) = delete;
};

CString RecordValue(const QVS_AUTHINFO& record) {
    const char* bytes = reinterpret_cast<const char*>(&record);
    const size_t room = sizeof(QVS_AUTHINFO) - kRightsValueOffset;
    return CString(std::string(bytes + kRightsValueOffset, strnlen(bytes + kRightsValueOffset, room)).c_str());
}

CString RecordId(const QVS_AUTHINFO& record) {
    return CString(std::string(record.ID, strnlen(record.ID, sizeof record.ID)).c_str());
}

bool ParseParams(const CString& json, Json::Value& params, bool& parsed) {
    Json::Value root;
    Json::CharReaderBuilder builder;
    std::string errors;
    const std::string text = json.GetString();
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    parsed = reader->parse(text.data(), text.data() + text.size(), &root, &errors);
    if (!parsed || !root.isObject()) {
        parsed = false;
        return false;
    }
    const Json::Value& p = root["params"];
    if (!p.isObject() || p.empty()) return false;
    params = p;
    return true;
}

// A value inside the launch parameter's quotes: written as JSON writes a
// string, so that a quote or backslash in a symbol or page number stays part
// of its value and cannot add members.
CString JsonInner(const CString& value) {
    const std::string quoted = Json::valueToQuotedString(value.GetString());
    return CString(quoted.substr(1, quoted.size() - 2).c_str());
}

// A string member; empty when missing. A member of another type throws.
CString Member(const Json::Value& params, const char* name) {
    if (!params.isMember(name)) return {};
    return CString(params[name].asString().c_str());
}

} // namespace

BEGIN_MESSAGE_MAP(CTarvelUSNamedPipeMgr, CWnd)
    ON_MESSAGE(CTarvelUSNamedPipeMgr::kMsgAction, OnDoVexoAction)
    ON_MESSAGE(CTarvelUSNamedPipeMgr::kMsgShowNotice, OnShowNotice)
END_MESSAGE_MAP()

CTarvelUSNamedPipeMgr::CTarvelUSNamedPipeMgr() : m_hServerPipe(INVALID_HANDLE_VALUE), m_hClient(INVALID_HANDLE_VALUE) {}

CTarvelUSNamedPipeMgr::~CTarvelUSNamedPipeMgr() {
    // Closing the server pipe ends a wait or read of the reader.
    HANDLE pipe = m_hServerPipe.exchange(INVALID_HANDLE_VALUE);
    if (pipe != INVALID_HANDLE_VALUE) CloseHandle(pipe);
    if (m_reader.joinable()) m_reader.join();
    Close();
    if (GetSafeHwnd()) DestroyWindow();
}

CString CTarvelUSNamedPipeMgr::ServerPipeName(const CString& appId) {
    CString name;
    name.Format("\\\\.\\pipe\\DataPipe%s_Vexo", appId.GetString());
    return name;
}

CString CTarvelUSNamedPipeMgr::ClientPipeName() {
    CString name;
    name.Format("\\\\.\\pipe\\DataPipe%s_TarvelUS", kCompanionAppId);
    return name;
}

BOOL CTarvelUSNamedPipeMgr::Init(CWnd* parent, UINT id) {
    if (!Create(nullptr, "", WS_CHILD, CRect(0, 0, 0, 0), parent, id)) return FALSE;
    CUserSettings* settings = GetUserSettingStore();
    const CString appId = settings ? settings->AppID() : CString();
    HANDLE pipe = CreateNamedPipe(ServerPipeName(appId), PIPE_ACCESS_DUPLEX,
                                  PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT, PIPE_UNLIMITED_INSTANCES,
                                  kPipeBuffer, kPipeBuffer, 0, nullptr);
    Log().Write(QVLOG_INFO, "CTarvelUSNamedPipeMgr::Init() CreatePipe status:%lu",
                static_cast<unsigned long>(GetLastError()));
    m_hServerPipe = pipe;
    try {
        m_reader = std::thread([this, hwnd = GetSafeHwnd()] { ReaderLoop(hwnd); });
    } catch (const std::exception&) {
        Log().Write(QVLOG_ERROR, "AfxBeginThread fail : Pipe_Vexo StartThread");
        return FALSE;
    }
    m_strStatusFile = CString(win32::HomeProgramFolder().c_str()) + "\\SetupStatus.ini";
    return TRUE;
}

void CTarvelUSNamedPipeMgr::Close() {
    HANDLE client = m_hClient.exchange(INVALID_HANDLE_VALUE);
    if (client != INVALID_HANDLE_VALUE) CloseHandle(client);
}

// ---- receiving ---------------------------------------------------------------

void CTarvelUSNamedPipeMgr::ReaderLoop(HWND target) {
    while (m_hServerPipe.load() != INVALID_HANDLE_VALUE) {
        HANDLE pipe = m_hServerPipe.load();
        Log().Write(QVLOG_INFO, "Handle_Vexo_Message() : Start");
        if (!ConnectNamedPipe(pipe, nullptr) && GetLastError() != ERROR_PIPE_CONNECTED) break;
        Log().Write(QVLOG_INFO, "Handle_Vexo_Message() : ConnectNamedPipe ok");
        std::string received;
        for (;;) {
            char piece[kPipeBuffer];
            DWORD got = 0;
            const BOOL done = ReadFile(pipe, piece, sizeof piece, &got, nullptr);
            const DWORD error = done ? ERROR_SUCCESS : GetLastError();
            if (!done && error != ERROR_MORE_DATA) {
                Log().Write(QVLOG_INFO, "Handle_Vexo_Message() : fFinishRead Error : %lu",
                            static_cast<unsigned long>(error));
                HANDLE mine = m_hServerPipe.exchange(INVALID_HANDLE_VALUE);
                if (mine != INVALID_HANDLE_VALUE) CloseHandle(mine);
                Log().Write(QVLOG_INFO, "g_hPipe_Vexo == INVALID_HANDLE_VALUE");
                return;
            }
            received.append(piece, got);
            Log().Write(QVLOG_INFO, "Handle_Vexo_Message() : fFinishRead suss! : %s",
                        HideKeys(received.c_str()).GetString());
            if (done) break;
        }
        const int number = StoreReceived(received.c_str());
        if (number) Log().Write(QVLOG_INFO, "%s", HideKeys(received.c_str()).GetString());
        DisconnectNamedPipe(pipe);
        if (number) ::PostMessage(target, kMsgAction, static_cast<WPARAM>(number), 0);
    }
}

int CTarvelUSNamedPipeMgr::StoreReceived(const CString& text) {
    if (text.Find(kInMarker) < 0) return 0;
    std::lock_guard<std::mutex> lock(m_storeLock);
    m_nCounter = m_nCounter % kStoreSize + 1;
    m_store[m_nCounter] = text;
    return m_nCounter;
}

CString CTarvelUSNamedPipeMgr::TakeReceived(int number) {
    std::lock_guard<std::mutex> lock(m_storeLock);
    auto it = m_store.find(number);
    if (it == m_store.end()) return {};
    CString text = it->second;
    m_store.erase(it);
    return text;
}

CString CTarvelUSNamedPipeMgr::HideKeys(const CString& text) {
    // A string value up to its closing quote, or to the end of a text that
    // breaks off inside it; a value of another type up to the next
    // separator. A received text need not be well-formed JSON.
    static const std::regex strings("(\"(token|VDKey)\"\\s*:\\s*\")(?:\\\\.|[^\"\\\\])*(\\\\?)(\"?)");
    static const std::regex others("(\"(token|VDKey)\"\\s*:\\s*)[^\"\\s,}\\]][^,}\\]]*");
    std::string out = std::regex_replace(std::string(text.GetString()), strings, "$1$4");
    out = std::regex_replace(out, others, "$1\"\"");
    return CString(out.c_str());
}

LRESULT CTarvelUSNamedPipeMgr::OnDoVexoAction(WPARAM wParam, LPARAM) {
    const CString text = TakeReceived(static_cast<int>(wParam));
    Log().Write(QVLOG_INFO, "OnDoVexoAction() : %s", HideKeys(text).GetString());
    const int marker = text.Find(kInMarker);
    if (marker < 0) return 0;
    const CString word = text.Left(marker);
    const CString json = text.Mid(marker + static_cast<int>(sizeof kInMarker - 1));
    Json::Value params;
    bool parsed = false;
    if (!ParseParams(json, params, parsed)) {
        if (!parsed)
            Log().Write(QVLOG_INFO, "OnDoVexoAction() parse params fail: %s", HideKeys(json).GetString());
        else
            Log().Write(QVLOG_INFO, "OnDoVexoAction() params empty");
        return 0;
    }
    // The key travels as a string; a number or any other type is no key.
    const CString token = params["token"].isString() ? CString(params["token"].asString().c_str()) : CString();
    if (token.IsEmpty()) {
        Log().Write(QVLOG_INFO, "sHostTarvelUSKey.IsEmpty()");
        return 0;
    }
    if (token.Compare(SessionKey()) != 0) {
        Log().Write(QVLOG_INFO, "OnDoVexoAction() the host key and the received key differ");
        return 0;
    }
    HandleAction(word, json);
    return 0;
}

LRESULT CTarvelUSNamedPipeMgr::OnShowNotice(WPARAM, LPARAM) {
    ShowMessageStr(this, CStrUtil::LoadResourceString(IDS_COMPANION_NOTICE), MB_OK);
    return 0;
}

BOOL CTarvelUSNamedPipeMgr::HandleAction(const CString& word, const CString& json) {
    BOOL handled = FALSE;
    if (word == "quote2trade") {
        Quote2Trade(json);
        handled = TRUE;
    } else if (word == "refreshallholding") {
        RefreshAllHolding();
        handled = TRUE;
    } else if (word == "loginstate") {
        LoginStatus(json);
        handled = TRUE;
    } else if (word == "getlist") {
        GetList(json);
        handled = TRUE;
    }
    Log().Write(QVLOG_INFO, "HandleAction() %s %s bHandle:%d", word.GetString(), HideKeys(json).GetString(),
                handled ? 1 : 0);
    return handled;
}

BOOL CTarvelUSNamedPipeMgr::Quote2Trade(const CString& json) {
    Log().Write(QVLOG_INFO, "Quote2Trade() Param:%s", HideKeys(json).GetString());
    Json::Value params;
    bool parsed = false;
    if (!ParseParams(json, params, parsed)) return FALSE;
    CString symbol, sideText;
    double price = 0;
    try {
        symbol = Member(params, "symbolid");
        sideText = Member(params, "bs");
        price = std::strtod(Member(params, "price").GetString(), nullptr);
        if (symbol.IsEmpty()) symbol = Member(params, "SymboID");
        if (sideText.IsEmpty()) sideText = Member(params, "BS");
    } catch (const Json::Exception&) {
        return FALSE;
    }
    const char side = sideText == "66" ? 'B' : sideText == "83" ? 'S' : 'N';
    if (symbol.IsEmpty() || side == 'N') {
        Log().Write(QVLOG_INFO, "Quote2Trade() Error !! Symbol:%s BS:%c Price:%f", symbol.GetString(), side, price);
        return FALSE;
    }
    if (m_onQuoteOrder) m_onQuoteOrder(symbol, side, price);
    return TRUE;
}

BOOL CTarvelUSNamedPipeMgr::LoginStatus(const CString& json) {
    Json::Value params;
    bool parsed = false;
    if (!ParseParams(json, params, parsed)) {
        Log().Write(QVLOG_INFO, parsed ? "LoginStatus %s empty" : "LoginStatus %s parse fail",
                    HideKeys(json).GetString());
        return FALSE;
    }
    CString state;
    try {
        state = Member(params, "state");
    } catch (const Json::Exception&) {
        state.Empty();
    }
    m_nTarvelUSstatus = state == "1" ? kStateLoggedIn : kStateLoggedOut;
    Log().Write(QVLOG_INFO, "LoginStatus m_nTarvelUSstatus%d", m_nTarvelUSstatus);
    return TRUE;
}

BOOL CTarvelUSNamedPipeMgr::GetList(const CString& json) {
    Json::Value params;
    bool parsed = false;
    if (!ParseParams(json, params, parsed)) {
        Log().Write(QVLOG_INFO, parsed ? "GetList Param %s empty" : "GetList %s parse fail",
                    HideKeys(json).GetString());
        return FALSE;
    }
    CString listId;
    try {
        listId = Member(params, "listid");
    } catch (const Json::Exception&) {
        listId.Empty();
    }
    if (listId.CompareNoCase("ALLUSLIST") == 0)
        SendAllUSList();
    else
        Log().Write(QVLOG_INFO, "GetList Not Support ListID:%s", listId.GetString());
    return TRUE;
}

BOOL CTarvelUSNamedPipeMgr::RefreshAllHolding() {
    CQVSymbolListMgr* lists = g_pStockMgr ? g_pStockMgr->GetSymbolListMgr() : nullptr;
    if (!lists) return FALSE;
    const int count = lists->GetQVSymbolListCount(kTradeListType);
    for (int i = 0; i < count; ++i) {
        QVSymbolListInfo info{};
        if (!lists->GetQVSymbolListInfo(i, &info, kTradeListType)) continue;
        CString symbols;
        lists->GetSymbolList(info.id, symbols, kTradeListType);
        SyncSymbolList(kTradeListType, info.id, info.name, symbols);
    }
    return TRUE;
}

void CTarvelUSNamedPipeMgr::SendAllUSList() {
    CQVSymbolListMgr* lists = g_pStockMgr ? g_pStockMgr->GetSymbolListMgr() : nullptr;
    if (!lists) return;
    std::set<std::string> seen;
    CString joined;
    const int count = lists->GetQVSymbolListCount(kUSListType);
    for (int i = 0; i < count; ++i) {
        QVSymbolListInfo info{};
        if (!lists->GetQVSymbolListInfo(i, &info, kUSListType)) continue;
        CString symbols;
        if (!lists->GetSymbolList(info.id, symbols, kUSListType)) continue;
        int start = 0;
        while (start <= symbols.GetLength()) {
            int comma = symbols.Find(',', start);
            if (comma < 0) comma = symbols.GetLength();
            const CString symbol = symbols.Mid(start, comma - start);
            start = comma + 1;
            if (symbol.IsEmpty()) continue;
            const int dot = symbol.ReverseFind('.');
            if (dot < 0 || symbol.Mid(dot + 1).CompareNoCase("US") != 0) continue;
            if (!seen.insert(symbol.GetString()).second) continue;
            if (!joined.IsEmpty()) joined += ",";
            joined += symbol;
        }
    }
    SyncSymbolList(kUSListType, "ALLUSLIST", CStrUtil::LoadResourceString(IDS_ALLUS_LIST), joined);
}

// ---- the companion's state ---------------------------------------------------

BOOL CTarvelUSNamedPipeMgr::CheckInstaller() {
    const CString path = CompanionValue("FullPath", 128);
    if (path.IsEmpty()) {
        Log().Write(QVLOG_INFO, "TarvelUSNamedPipeMgr::CheckInstaller: IntallerPath Is Empty");
        m_nTarvelUSstatus = kStateMissing;
        return FALSE;
    }
    if (GetFileAttributes(path) == INVALID_FILE_ATTRIBUTES) {
        Log().Write(QVLOG_INFO, "TarvelUSNamedPipeMgr::CheckInstaller: No Exe File");
        m_nTarvelUSstatus = kStateMissing;
        return FALSE;
    }
    return TRUE;
}

BOOL CTarvelUSNamedPipeMgr::CheckLanched() {
    if (::FindWindow(kCompanionWndClass, nullptr)) return TRUE;
    Log().Write(QVLOG_INFO, "TarvelUSNamedPipeMgr::CheckLanched: sorvikus.exe did't running now");
    return FALSE;
}

BOOL CTarvelUSNamedPipeMgr::CheckEOD(int functionId) {
    Rights rights;
    if (!rights.ok) {
        Log().Write(QVLOG_INFO, "TarvelUSNamedPipeMgr::CheckEOD: Get Login Auth Fail!!");
        return FALSE;
    }
    for (int i = 0; i < rights.count; ++i) {
        if (std::atoi(RecordId(rights.records[i]).GetString()) != functionId) continue;
        return RecordValue(rights.records[i]).IsEmpty() ? TRUE : FALSE;
    }
    return TRUE;
}

CString CTarvelUSNamedPipeMgr::FormatRights(const void* records, int count) {
    const auto* list = static_cast<const QVS_AUTHINFO*>(records);
    CString joined;
    for (int i = 0; i < count; ++i) {
        if (i) joined += ",";
        joined += RecordId(list[i]) + ":" + RecordValue(list[i]);
    }
    return joined;
}

void CTarvelUSNamedPipeMgr::ReadProgress() {
    char buffer[261] = {};
    GetPrivateProfileString(kSetupSection, "Progress", "NoFile", buffer, sizeof buffer, m_strStatusFile);
    m_strProgress = buffer;
}

void CTarvelUSNamedPipeMgr::WriteProgress(const CString& value) {
    m_strProgress = value;
    WritePrivateProfileString(kSetupSection, "Progress", value, m_strStatusFile);
}

void CTarvelUSNamedPipeMgr::OnTradeLogin(BOOL loggedIn) {
    SetEnabled(loggedIn);
    if (!loggedIn) return;
    if (CheckInstaller() || CheckEOD(kUSMarketFunction))
        Log().Write(QVLOG_INFO, "TarvelUS SilentDownload No Need!");
    else if (!CanInstall())
        Log().Write(QVLOG_INFO, "TarvelUS not installed and no download offered: not asked");
    else
        AskInstallCompanion();
}

BOOL CTarvelUSNamedPipeMgr::AskInstallCompanion() {
    if (ShowMessageStr(this, CStrUtil::LoadResourceString(IDS_ASK_INSTALL), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return FALSE;
    if (m_onDownload) m_onDownload();
    return TRUE;
}

BOOL CTarvelUSNamedPipeMgr::EnsureCompanionReady(const CString& action) {
    if (!m_bEnabled) return FALSE;
    ReadProgress();
    if (!CheckInstaller() &&
        (m_strProgress.CompareNoCase("NoFile") == 0 || m_strProgress.CompareNoCase("End") == 0)) {
        // Nothing to install from: the user hears why the command does nothing.
        if (!CanInstall()) {
            ShowMessageStr(this, CStrUtil::LoadResourceString(IDS_NO_DOWNLOAD), MB_OK | MB_ICONINFORMATION);
            return FALSE;
        }
        if (!AskInstallCompanion()) {
            WriteProgress("NoFile");
            return FALSE;
        }
        WriteProgress("Begin");
    }
    if (m_strProgress.CompareNoCase("Begin") == 0) return FALSE;
    if (m_strProgress.CompareNoCase("Download") == 0) {
        if (m_onDownload) m_onDownload();
        return FALSE;
    }
    if (m_strProgress.CompareNoCase("Setup") == 0) {
        ShowMessageStr(this, CStrUtil::LoadResourceString(IDS_SETUP_RUNNING), MB_OK);
        return FALSE;
    }
    if (CheckLanched()) {
        if (CompanionValue("VexoVDKey", 512).CompareNoCase(SessionKey()) != 0) {
            ShowMessageStr(this, CStrUtil::LoadResourceString(IDS_OTHER_LOGIN), MB_OK);
            return FALSE;
        }
        if (m_nTarvelUSstatus == kStateLoggedIn) return TRUE;
        ShowMessageStr(this, CStrUtil::LoadResourceString(IDS_NOT_LOGGED_IN), MB_OK);
        return FALSE;
    }
    Lanch(action);
    return FALSE;
}

BOOL CTarvelUSNamedPipeMgr::Lanch(const CString& action) {
    const CString path = CompanionValue("FullPath", 128);
    if (path.IsEmpty()) {
        Log().Write(QVLOG_INFO, "TarvelUSNamedPipeMgr::Lanch: No Lanched");
        return FALSE;
    }
    CString rights;
    {
        Rights records;
        if (!records.ok) {
            Log().Write(QVLOG_INFO, "TarvelUSNamedPipeMgr::Lanch: Get Login Auth Fail!!");
            return FALSE;
        }
        rights = FormatRights(records.records, records.count);
    }
    CUserSettings* settings = GetUserSettingStore();
    const CString id = settings ? settings->Name() : CString();
    const CString key = settings ? settings->Key() : CString();
    const CString appId = settings ? settings->AppID() : CString();
    CDealMgr* deal = DealMgr();
    const CString tsid = deal ? deal->GetActServiceTSID() : CString();
    const CString version = GetQvcMgr() ? GetQvcMgr()->GetVersionKey() : CString();
    CString param;
    param.Format("{\"Ver\":\"%s\",\"ID\":\"%s\",\"VDKey\":\"%s\",\"APPID\":\"%s\",\"TSID\":\"%s\",\"RealAuth\":\"%s\","
                 "\"QVCVER\":\"%s\",\"Action\":\"%s\"}",
                 "1.0", JsonInner(id).GetString(), JsonInner(key).GetString(), JsonInner(appId).GetString(),
                 JsonInner(tsid).GetString(), JsonInner(rights).GetString(), JsonInner(version).GetString(),
                 JsonInner(action).GetString());
    m_nTarvelUSstatus = kStateLaunched;
    Log().Write(QVLOG_INFO, "TarvelUSNamedPipeMgr::Lanch Path:[%s] Param:[%s]", path.GetString(),
                HideKeys(param).GetString());
    // The parameter reaches the companion as one argument, quotes and all.
    const std::string commandLine = win32::JoinCommandLine({std::string(param.GetString())});
    ShellExecute(nullptr, "open", path, commandLine.c_str(), nullptr, SW_SHOWNORMAL);
    return TRUE;
}

// ---- commands ------------------------------------------------------------------

BOOL CTarvelUSNamedPipeMgr::SendCommand(const CString& word, const CString& json) {
    if (word.IsEmpty()) return FALSE;
    if (!::FindWindow(kCompanionWndClass, nullptr)) {
        Log().Write(QVLOG_INFO, "%s Can't Find TarvelUS Window !!!", kCompanionWndClass);
        return FALSE;
    }
    const CString message = word + kOutMarker + json;
    const CString name = ClientPipeName();
    HANDLE pipe = INVALID_HANDLE_VALUE;
    for (;;) {
        pipe = CreateFile(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        if (pipe != INVALID_HANDLE_VALUE) break;
        const DWORD error = GetLastError();
        if (error != ERROR_PIPE_BUSY) {
            Log().Write(QVLOG_INFO, "TarvelUS - CreatePipe fail: %lu", static_cast<unsigned long>(error));
            return FALSE;
        }
        if (!WaitNamedPipe(name, 120000)) {
            Log().Write(QVLOG_INFO, "WaitNamedPipe Error");
            return FALSE;
        }
    }
    m_hClient = pipe;
    DWORD mode = PIPE_READMODE_MESSAGE;
    if (!SetNamedPipeHandleState(pipe, &mode, nullptr, nullptr)) {
        Log().Write(QVLOG_INFO, "SetNamedPipeHandleState error");
        Close();
        return FALSE;
    }
    DWORD written = 0;
    if (!WriteFile(pipe, message.GetString(), static_cast<DWORD>(message.GetLength()), &written, nullptr))
        Log().Write(QVLOG_INFO, "WriteFile Error");
    else
        Log().Write(QVLOG_INFO, "SendData ok!!");
    Close();
    return FALSE;
}

BOOL CTarvelUSNamedPipeMgr::SendParams(const char* word, const char* logName,
                                       const std::map<CString, CString>& params) {
    Json::Value root(Json::objectValue);
    Json::Value& members = root["params"];
    members = Json::Value(Json::objectValue);
    members["token"] = SessionKey().GetString();
    for (const auto& [name, value] : params) members[name.GetString()] = value.GetString();
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "   ";
    const CString json = Json::writeString(writer, root).c_str();
    Log().Write(QVLOG_INFO, "TarvelUSNamedPipeMgr::%s Param:[%s]", logName, HideKeys(json).GetString());
    return SendCommand(word, json);
}

BOOL CTarvelUSNamedPipeMgr::OpenPage(const CString& pageNo) {
    if (!EnsureCompanionReady("openpage?" + pageNo)) return FALSE;
    return SendParams("openpageno", "OpenPage", {{"pageno", pageNo}});
}

BOOL CTarvelUSNamedPipeMgr::ExecTick(const CString& symbolId) {
    if (!EnsureCompanionReady("exectick?" + symbolId)) return FALSE;
    return SendParams("exectick", "ExecTick", {{"id", symbolId}});
}

BOOL CTarvelUSNamedPipeMgr::Execk(const CString& symbolId) {
    if (!EnsureCompanionReady("execk?" + symbolId)) return FALSE;
    return SendParams("execk", "Execk", {{"id", symbolId}});
}

BOOL CTarvelUSNamedPipeMgr::SyncSymbolList(int type, const CString& listId, const CString& listName,
                                           const CString& symbols) {
    if (CheckEOD(kUSMarketFunction)) return FALSE;
    CString typeText;
    typeText.Format("%d", type);
    return SendParams("syncSymbollist", "SyncSymbolList",
                      {{"type", typeText}, {"listid", listId}, {"listname", listName}, {"symbols", symbols}});
}

BOOL CTarvelUSNamedPipeMgr::closetarvelus() { return SendParams("closetarvelus", "closetarvelus", {}); }

BOOL CTarvelUSNamedPipeMgr::SendPageOpenRequest() {
    const std::string token = Json::valueToQuotedString(SessionKey().GetString());
    const CString json = ("{\"params\":{\"token\": " + token + ", \"pageno\": \"00\"}}").c_str();
    Log().Write(QVLOG_INFO, "TarvelUSNamedPipeMgr::OpenPage Param:[%s]", HideKeys(json).GetString());
    return SendCommand("openpageno", json);
}
