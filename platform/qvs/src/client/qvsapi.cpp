// The QVS* calls: thin shells over the process's Session.
#include "qvs/qvsapi.h"

#include "session.h"

#include "qvlog/qvlog.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>

using qvs::CopyText;
using qvs::Session;

namespace {

CQVLog g_log("qvs");

std::string Str(const char* s) { return s ? s : ""; }

BOOL Answer(char* buffer, int size, const std::string& text) {
    if (!buffer || size <= 0)
        return FALSE;
    CopyText(buffer, static_cast<std::size_t>(size), text);
    return TRUE;
}

std::string ItemKey(int item, const char* key) {
    std::string k = std::to_string(item);
    if (key && *key)
        k += std::string(".") + key;
    return k;
}

template <class T>
T* CopyOut(const std::vector<T>& v) {
    T* out = static_cast<T*>(std::calloc(v.empty() ? 1 : v.size(), sizeof(T)));
    if (out && !v.empty())
        std::memcpy(out, v.data(), v.size() * sizeof(T));
    return out;
}

// The element "<key>value</key>" (or "<key/>") of an extra text; empty when absent.
std::string ExtraElement(const std::string& text, const std::string& key, bool inner) {
    std::string open = "<" + key + ">", close = "</" + key + ">", empty = "<" + key + "/>";
    auto a = text.find(open);
    if (a != std::string::npos) {
        auto b = text.find(close, a + open.size());
        if (b != std::string::npos)
            return inner ? text.substr(a + open.size(), b - a - open.size()) : text.substr(a, b + close.size() - a);
    }
    if (text.find(empty) != std::string::npos)
        return inner ? std::string() : empty;
    return {};
}

// Every "<key>value</key>" pair of a flat extra text.
void ReadExtraPairs(const std::string& text, std::map<std::string, std::string>& out) {
    std::size_t pos = 0;
    while ((pos = text.find('<', pos)) != std::string::npos) {
        auto end = text.find('>', pos);
        if (end == std::string::npos)
            return;
        std::string key = text.substr(pos + 1, end - pos - 1);
        if (key.empty() || key[0] == '/' || key.back() == '/') {
            if (!key.empty() && key.back() == '/' && key.size() > 1)
                out[key.substr(0, key.size() - 1)] = "";
            pos = end + 1;
            continue;
        }
        std::string close = "</" + key + ">";
        auto c = text.find(close, end + 1);
        if (c == std::string::npos) {
            pos = end + 1;
            continue;
        }
        out[key] = text.substr(end + 1, c - end - 1);
        pos = c + close.size();
    }
}

long LocalMidnight(const std::string& yyyymmdd) {
    if (yyyymmdd.size() != 8)
        return 0;
    std::tm tm{};
    tm.tm_year = std::atoi(yyyymmdd.substr(0, 4).c_str()) - 1900;
    tm.tm_mon = std::atoi(yyyymmdd.substr(4, 2).c_str()) - 1;
    tm.tm_mday = std::atoi(yyyymmdd.substr(6, 2).c_str());
    tm.tm_isdst = -1;
    return static_cast<long>(std::mktime(&tm));
}

} // namespace

// ---- start-up and shut-down ------------------------------------------------------------

BOOL QVSInit(HINSTANCE, const char*, const char*) {
    Session& s = Session::Get();
    std::lock_guard lock(s.mu);
    s.initialized = true;
    return TRUE;
}

BOOL QVSProcessCmdLine(const char* commandLine, BOOL* handled, int* result) {
    // The session library takes no command-line options of its own.
    if (handled)
        *handled = FALSE;
    if (result)
        *result = 0;
    return TRUE;
}

BOOL QVSInitData2(const char* version, const char* localIp, BOOL tradeLogin, const char*) {
    Session& s = Session::Get();
    std::lock_guard lock(s.mu);
    if (!s.initialized)
        return FALSE;
    s.tradeLogin = tradeLogin != FALSE;
    // "ver1,ver2,app": the first version text is what the server compares.
    std::string v = Str(version);
    s.clientVersion = v.substr(0, v.find(','));
    return TRUE;
}

BOOL QVSAddIP(const char* hostAndPath, const QVS_SERVERINFO* server, const char* extra, BOOL backup) {
    if (!server || !server->Host[0])
        return FALSE;
    Session& s = Session::Get();
    std::lock_guard lock(s.mu);
    qvs::ServerEntry e;
    e.info = *server;
    e.info.Name[sizeof e.info.Name - 1] = e.info.Host[sizeof e.info.Host - 1] = '\0';
    e.info.Path[sizeof e.info.Path - 1] = e.info.Extra[sizeof e.info.Extra - 1] = '\0';
    e.info.Backup = backup ? 1 : 0;
    CopyText(e.info.Extra, sizeof e.info.Extra, Str(extra));
    e.hostPath = Str(hostAndPath);
    e.extra = Str(extra);
    e.backup = backup != 0;
    s.servers.push_back(e);
    return TRUE;
}

BOOL QVSRegisterClassFactory() { return TRUE; }

BOOL QVSSetNotify(HWND notifyWnd) {
    Session& s = Session::Get();
    std::lock_guard lock(s.mu);
    s.notifyWnd = notifyWnd;
    return TRUE;
}

BOOL QVSPInit(HWND notifyWnd, int, const char*) { return QVSSetNotify(notifyWnd); }

BOOL QVSGetQVSInfo(QVS_SERVERINFO** servers, int* count) {
    if (!servers || !count)
        return FALSE;
    Session& s = Session::Get();
    std::lock_guard lock(s.mu);
    std::vector<QVS_SERVERINFO> list;
    for (const auto& e : s.servers)
        list.push_back(e.info);
    *servers = CopyOut(list);
    *count = static_cast<int>(list.size());
    return *servers != nullptr;
}

BOOL QVSDefaultLogin(const char* loginXml) {
    Session& s = Session::Get();
    qvs::SessionData d;
    if (!qvs::ReadDefaultLogin(Str(loginXml), d)) {
        s.SetError("the default login document does not parse");
        return FALSE;
    }
    std::lock_guard lock(s.mu);
    if (!s.loggedIn)
        s.data = std::move(d);
    return TRUE;
}

void QVSPFini() {
    Session& s = Session::Get();
    s.EndSession(true);
    std::lock_guard lock(s.mu);
    s.notifyWnd = nullptr;
}

void QVSFiniData() {
    Session& s = Session::Get();
    std::lock_guard lock(s.mu);
    s.data = qvs::SessionData();
    s.servers.clear();
    s.tradeServices.clear();
    s.tradeAccounts.clear();
    s.tradeDates.clear();
    s.accountDates.clear();
    s.holdings.clear();
}

void QvsLeaveFamily();

void QVSFini() {
    Session::Get().Shutdown();
    QvsLeaveFamily();
}

void QVSFree(void* block) { std::free(block); }

// ---- login ------------------------------------------------------------------------------

BOOL QVSLogin(HWND notifyWnd, const char* userId, const char* password, const char* host, const char* path,
              const char* extra, const char* macList) {
    Session& s = Session::Get();
    HWND wnd = notifyWnd;
    if (!wnd) {
        std::lock_guard lock(s.mu);
        wnd = s.notifyWnd;
    }
    return s.StartLogin(wnd, Str(userId), Str(password), Str(host), Str(path), Str(extra), Str(macList)) ? TRUE
                                                                                                          : FALSE;
}

BOOL QVSLogout(HWND) {
    Session::Get().EndSession(true);
    return TRUE;
}

BOOL QVSAbort(HWND) {
    Session::Get().EndSession(true);
    return TRUE;
}

BOOL QVSIsLogin() {
    Session& s = Session::Get();
    std::lock_guard lock(s.mu);
    return s.loggedIn || s.loginRunning ? TRUE : FALSE;
}

BOOL QVSSetConnState(ConnectState state) {
    if (state < 0 || state > 2)
        return FALSE;
    Session& s = Session::Get();
    bool tell;
    {
        std::lock_guard lock(s.mu);
        tell = s.tradeLogin && s.connState != state;
        s.connState = state;
    }
    // In trade-login mode the state is the program's connection state: the
    // windows that show it are told.
    if (tell)
        s.PostConnectionEvent(state);
    return TRUE;
}

ConnectState QVSGetConnState() {
    Session& s = Session::Get();
    std::lock_guard lock(s.mu);
    return s.connState;
}

BOOL QVSChangePwd(const char* newPassword, int flag) {
    Session& s = Session::Get();
    std::string pwd = Str(newPassword);
    if (pwd.empty() || pwd.size() > QVS_MAX_PASSWORD) {
        s.SetError("the new password must have 1 to 64 bytes");
        return FALSE;
    }
    if (flag == 0) {
        std::lock_guard lock(s.mu);
        if (!s.loggedIn)
            return FALSE;
        s.password = pwd;
        return TRUE;
    }
    std::string old;
    {
        std::lock_guard lock(s.mu);
        old = s.password;
    }
    qvs::wire::Message req(qvs::wire::Type::ChangePassword), answer;
    req.Add("old", old);
    req.Add("new", pwd);
    if (!s.Request(req, &answer))
        return FALSE;
    if (answer.Int("code", -1) != 0) {
        s.SetError(answer.Text("error"));
        return FALSE;
    }
    std::lock_guard lock(s.mu);
    s.password = pwd;
    return TRUE;
}

CString QVSLastError() { return CString(Session::Get().Error().c_str()); }

BOOL QVSGetMissedLogins(int* count, long long* lastTime) {
    Session& s = Session::Get();
    std::lock_guard lock(s.mu);
    if (!s.loggedIn)
        return FALSE;
    if (count)
        *count = s.missedLogins;
    if (lastTime)
        *lastTime = s.missedAt;
    return TRUE;
}

BOOL QVSGetNotify(LPARAM data, void* block512, int* code) {
    if (!block512)
        return FALSE;
    Session& s = Session::Get();
    std::lock_guard lock(s.mu);
    for (const auto& e : s.events)
        if (e.handle == data) {
            char* b = static_cast<char*>(block512);
            std::memset(b, 0, 512);
            if (e.code == QVS_NOTIFY_TSSTATUS) {
                // service id, logged-in flag, type-to-read flag (set with
                // each login)
                CopyText(b, 32, e.text);
                const std::int32_t in = e.type;
                std::memcpy(b + 32, &in, sizeof in);
                std::memcpy(b + 36, &in, sizeof in);
                if (code)
                    *code = e.code;
                return TRUE;
            }
            if (e.code == QVS_NOTIFY_HOLDING) {
                CopyText(b, 32, e.text);
                CopyText(b + 32, 32, e.account);
                const std::int32_t type = e.accountType;
                std::memcpy(b + 64, &type, sizeof type);
                if (code)
                    *code = e.code;
                return TRUE;
            }
            // The type also stands just before the text, where the panes
            // read it from the relayed block.
            std::int32_t type = e.type;
            std::memcpy(b, &type, sizeof type);
            std::memcpy(b + 72, &type, sizeof type);
            CopyText(b + 76, 512 - 76, e.text);
            if (code)
                *code = e.code;
            return TRUE;
        }
    return FALSE;
}

// ---- what the server hands out --------------------------------------------------------

BOOL QVSGetLoginInfo(int item, char* buffer, int size, const char* key) {
    Session& s = Session::Get();
    std::lock_guard lock(s.mu);
    auto it = s.data.loginItems.find(ItemKey(item, key));
    if (it == s.data.loginItems.end())
        return FALSE;
    return Answer(buffer, size, it->second);
}

BOOL QVSSetLoginInfo(int item, const char* text, const char* key) {
    Session& s = Session::Get();
    std::lock_guard lock(s.mu);
    s.data.loginItems[ItemKey(item, key)] = Str(text);
    return TRUE;
}

BOOL QVSGetUserInfo(int item, char* buffer, int size, const char* key) {
    Session& s = Session::Get();
    std::lock_guard lock(s.mu);
    auto it = s.data.userInfo.find(ItemKey(item, key));
    if (it == s.data.userInfo.end())
        return FALSE;
    return Answer(buffer, size, it->second);
}

BOOL QVSSetUserInfo(int item, const char* text, const char* key) {
    Session& s = Session::Get();
    std::lock_guard lock(s.mu);
    s.data.userInfo[ItemKey(item, key)] = Str(text);
    return TRUE;
}

BOOL QVSGetLoginInfoAuth(int kind, QVS_AUTHINFO** records, int* count) {
    if (!records || !count)
        return FALSE;
    Session& s = Session::Get();
    std::lock_guard lock(s.mu);
    std::vector<QVS_AUTHINFO> list;
    for (const auto& [k, r] : s.data.rights)
        if (k == kind)
            list.push_back(r);
    *records = CopyOut(list);
    *count = static_cast<int>(list.size());
    return *records != nullptr;
}

BOOL QVSGetUserExtraValue(const char*, const char* key, char* buffer, int size) {
    Session& s = Session::Get();
    std::lock_guard lock(s.mu);
    auto it = s.data.extras.find(Str(key));
    return Answer(buffer, size, it == s.data.extras.end() ? std::string() : it->second);
}

BOOL QVSGetExtraValue(const char*, const char* key, char* buffer, int size) {
    Session& s = Session::Get();
    std::lock_guard lock(s.mu);
    return Answer(buffer, size, ExtraElement(s.extraText, Str(key), false));
}

BOOL QVSGetTradeExtraValue(const char*, const char* key, char* buffer, int size) {
    Session& s = Session::Get();
    std::lock_guard lock(s.mu);
    return Answer(buffer, size, ExtraElement(s.tradeExtraText, Str(key), true));
}

BOOL QVSSetExtra(const char* text) {
    Session& s = Session::Get();
    std::lock_guard lock(s.mu);
    s.extraText = Str(text);
    return TRUE;
}

BOOL QVSSetTradeExtra(const char* text) {
    Session& s = Session::Get();
    std::lock_guard lock(s.mu);
    s.tradeExtraText = Str(text);
    return TRUE;
}

BOOL QVSSetUserExtra(const char* text) {
    Session& s = Session::Get();
    std::lock_guard lock(s.mu);
    ReadExtraPairs(Str(text), s.data.extras);
    return TRUE;
}

BOOL QVSGetUpdateInfo(CUpItemVector* items) {
    if (!items)
        return FALSE;
    qvs::wire::Message req(qvs::wire::Type::Fetch), answer;
    req.Add("what", "update");
    Session& s = Session::Get();
    if (!s.Request(req, &answer) || answer.Int("code", -1) != 0)
        return FALSE;
    for (const auto& [name, value] : answer.fields) {
        if (name != "upd")
            continue;
        auto u = qvs::wire::SplitUnits(value);
        if (u.size() != 5)
            continue;
        CUpItem* item = nullptr;
        for (CUpItem* i : *items)
            if (i->Name == u[0].c_str())
                item = i;
        if (!item) {
            item = new CUpItem;
            item->Name = u[0].c_str();
            items->push_back(item);
        }
        auto* e = new CUpEntry;
        for (int k = 0; k < 4; ++k)
            e->Text[k] = u[k + 1].c_str();
        item->Entries.push_back(e);
    }
    return TRUE;
}

void QVSFreeUpdateInfo(CUpItemVector* items) {
    if (!items)
        return;
    for (CUpItem* i : *items) {
        for (CUpEntry* e : i->Entries)
            delete e;
        delete i;
    }
    items->clear();
}

BOOL QVSGetVDSInfo(QVS_VDSINFO* info) {
    Session& s = Session::Get();
    std::lock_guard lock(s.mu);
    if (!info || !s.data.hasVds)
        return FALSE;
    *info = s.data.vds;
    return TRUE;
}

BOOL QVSGetHtmlHost(char* buffer, int size) {
    Session& s = Session::Get();
    std::lock_guard lock(s.mu);
    if (s.data.htmlHost.empty())
        return FALSE;
    return Answer(buffer, size, s.data.htmlHost);
}

BOOL QVSGetTORInfo(QVS_TORINFO* info) {
    if (!info)
        return FALSE;
    Session& s = Session::Get();
    std::lock_guard lock(s.mu);
    *info = QVS_TORINFO{};
    auto get = [&](const char* k) {
        auto it = s.data.tor.find(k);
        return it == s.data.tor.end() ? std::string() : it->second;
    };
    if (s.data.tor.empty())
        return FALSE;
    CopyText(info->Account, sizeof info->Account, get("account"));
    CopyText(info->UserName, sizeof info->UserName, get("name"));
    info->Type = std::atoi(get("type").c_str());
    std::string accounts = get("accounts");
    info->AccountList = static_cast<char*>(std::calloc(accounts.size() + 1, 1));
    if (info->AccountList)
        std::memcpy(info->AccountList, accounts.data(), accounts.size());
    info->Branches = CopyOut(s.data.torBranches);
    info->BranchCount = static_cast<int>(s.data.torBranches.size());
    info->Channels = CopyOut(s.data.torChannels);
    info->ChannelCount = static_cast<int>(s.data.torChannels.size());
    return TRUE;
}

void QVSFreeTORInfo(QVS_TORINFO* info) {
    if (!info)
        return;
    std::free(info->AccountList);
    std::free(info->Branches);
    std::free(info->Channels);
    *info = QVS_TORINFO{};
}

namespace {
BOOL SwitchGroup(const char* group, bool toDefault) {
    Session& s = Session::Get();
    std::lock_guard lock(s.mu);
    auto& d = s.data;
    if (!s.loggedIn || d.groups.empty())
        return FALSE;
    int n = static_cast<int>(d.groups.size());
    int target = -1;
    if (toDefault) {
        target = 0;
        for (int i = 0; i < n; ++i)
            if (d.groups[i].isDefault) {
                target = i;
                break;
            }
    } else {
        // The group after the named one (the current one when none is named).
        int from = d.currentGroup;
        std::string g = Str(group);
        for (int i = 0; i < n && !g.empty(); ++i)
            if (d.groups[i].id == g)
                from = i;
        if (n < 2)
            return FALSE;
        target = (from + 1) % n;
    }
    qvs::ApplyGroup(d, target);
    g_log.Write(QVLOG_INFO, "qvs: server group %s", d.groups[target].id.c_str());
    return TRUE;
}
} // namespace

BOOL QVSServerGroupDefault(const char* group) { return SwitchGroup(group, true); }
BOOL QVSServerGroupNext(const char* group) { return SwitchGroup(group, false); }

// ---- checks and states ------------------------------------------------------------------

std::string QvsOwnApp();

BOOL QVSVersionCheck() {
    Session& s = Session::Get();
    std::string version;
    HWND wnd;
    QVSInfoCallback cb;
    void* ctx;
    {
        std::lock_guard lock(s.mu);
        if (!s.versionCheckEnabled)
            return FALSE;
        version = s.clientVersion;
        wnd = s.notifyWnd;
        cb = s.versionCb;
        ctx = s.versionCtx;
    }
    // The program's own answer ("version,language,name") comes before the
    // version given at set-up.
    std::string app = QvsOwnApp();
    CString answerText;
    if (cb && !app.empty() && cb(ctx, app.c_str(), &answerText) && !answerText.IsEmpty()) {
        std::string text = answerText.GetString();
        version = text.substr(0, text.find(','));
    }
    qvs::wire::Message req(qvs::wire::Type::Fetch), answer;
    req.Add("what", "version");
    req.Add("app", app.empty() ? "Program" : app);
    req.Add("version", version);
    if (!s.Request(req, &answer) || answer.Int("code", -1) != 0)
        return FALSE;
    // The manager decides what to show; it is told whether anything is newer.
    s.PostNotify(wnd, QVS_NOTIFY_VERSION, 0);
    return TRUE;
}

BOOL QVSSetVersionCheck(BOOL enabled) {
    Session& s = Session::Get();
    std::lock_guard lock(s.mu);
    s.versionCheckEnabled = enabled;
    return TRUE;
}

BOOL QVSMessageCheck() {
    Session& s = Session::Get();
    QVSInfoCallback cb;
    void* ctx;
    HWND wnd;
    {
        std::lock_guard lock(s.mu);
        cb = s.sysMsgCb;
        ctx = s.sysMsgCtx;
        wnd = s.notifyWnd;
    }
    CString seq("0");
    if (cb)
        cb(ctx, "", &seq);
    qvs::wire::Message req(qvs::wire::Type::Fetch), answer;
    req.Add("what", "message");
    req.Add("seq", seq.GetString());
    if (!s.Request(req, &answer) || answer.Int("code", -1) != 0)
        return FALSE;
    if (answer.Int("count", 0) > 0)
        s.PostNotify(wnd, QVS_NOTIFY_MESSAGE, 0);
    return TRUE;
}

BOOL QVSMessageConfirm(DWORD sequence) {
    Session& s = Session::Get();
    std::lock_guard lock(s.mu);
    s.data.loginItems["8"] = std::to_string(sequence);
    return TRUE;
}

BOOL QVSAppInitState(int state) {
    Session& s = Session::Get();
    std::lock_guard lock(s.mu);
    s.appInitState = state;
    return TRUE;
}

BOOL QVSGetAppInitState(int* state) {
    if (!state)
        return FALSE;
    Session& s = Session::Get();
    std::lock_guard lock(s.mu);
    *state = s.appInitState;
    return TRUE;
}

BOOL QVSSetVersionInfoCallback(QVSInfoCallback callback, void* context) {
    Session& s = Session::Get();
    std::lock_guard lock(s.mu);
    s.versionCb = callback;
    s.versionCtx = context;
    return TRUE;
}

BOOL QVSSetConfigInfoCallback(QVSInfoCallback callback, void* context) {
    Session& s = Session::Get();
    std::lock_guard lock(s.mu);
    s.configCb = callback;
    s.configCtx = context;
    return TRUE;
}

BOOL QVSSetSysMsgInfoCallback(QVSInfoCallback callback, void* context) {
    Session& s = Session::Get();
    std::lock_guard lock(s.mu);
    s.sysMsgCb = callback;
    s.sysMsgCtx = context;
    return TRUE;
}

// ---- trading services -----------------------------------------------------------------

BOOL QVSAddTS(const QVS_TSINFO* info) {
    if (!info || !info->ID[0])
        return FALSE;
    Session& s = Session::Get();
    std::lock_guard lock(s.mu);
    QVS_TSINFO copy = *info;
    copy.ID[sizeof copy.ID - 1] = copy.Name[sizeof copy.Name - 1] = '\0';
    s.tradeServices[copy.ID] = copy;
    return TRUE;
}

int QVSGetTSCount() {
    Session& s = Session::Get();
    std::lock_guard lock(s.mu);
    return static_cast<int>(s.tradeServices.size());
}

BOOL QVSGetTSInfo(int index, QVS_TSINFO* info) {
    Session& s = Session::Get();
    std::lock_guard lock(s.mu);
    if (!info || index < 0 || index >= static_cast<int>(s.tradeServices.size()))
        return FALSE;
    *info = std::next(s.tradeServices.begin(), index)->second;
    return TRUE;
}

BOOL QVSAddTSAccount(const char* tsId, const QVS_ACCOUNTINFO* info) {
    Session& s = Session::Get();
    std::lock_guard lock(s.mu);
    if (!info || !s.tradeServices.count(Str(tsId)))
        return FALSE;
    s.tradeAccounts[Str(tsId)].push_back(*info);
    return TRUE;
}

BOOL QVSClearTSAccount(const char* tsId) {
    Session& s = Session::Get();
    std::lock_guard lock(s.mu);
    if (!s.tradeServices.count(Str(tsId)))
        return FALSE;
    s.tradeAccounts.erase(Str(tsId));
    return TRUE;
}

BOOL QVSSetTSStatus(const char* tsId, int status) {
    Session& s = Session::Get();
    HWND wnd;
    const std::string id = Str(tsId);
    {
        std::lock_guard lock(s.mu);
        if (!s.tradeServices.count(id))
            return FALSE;
        auto it = s.tradeStatus.find(id);
        const bool wasIn = it != s.tradeStatus.end() && it->second != 0;
        s.tradeStatus[id] = status;
        // Only a change between logged out and logged in is told.
        if (wasIn == (status != 0))
            return TRUE;
        wnd = s.notifyWnd;
    }
    if (!wnd)
        return TRUE;
    const LPARAM handle = s.AddEvent(QVS_NOTIFY_TSSTATUS, status != 0 ? 1 : 0, id);
    s.PostNotify(wnd, QVS_NOTIFY_TSSTATUS, handle);
    return TRUE;
}

BOOL QVSSetTDate(const char* tsId, int type, const QVS_TDATE* date) {
    if (!date || !tsId || !*tsId)
        return FALSE;
    Session& s = Session::Get();
    std::lock_guard lock(s.mu);
    s.tradeDates[{Str(tsId), type}] = *date;
    return TRUE;
}

BOOL QVSGetTDate(const char* tsId, int type, QVS_TDATE* date) {
    if (!date)
        return FALSE;
    Session& s = Session::Get();
    std::lock_guard lock(s.mu);
    std::string id = Str(tsId);
    for (const auto& [key, value] : s.tradeDates)
        if (key.first == id && (type == -1 || key.second == type)) {
            *date = value;
            return TRUE;
        }
    if (s.data.tradingDate.size() != 8)
        return FALSE;
    date->Date = static_cast<LONG>(LocalMidnight(s.data.tradingDate));
    date->Value = std::atoi(s.data.tradingDate.c_str());
    date->Last = static_cast<LONG>(LocalMidnight(s.data.lastTradingDate));
    return TRUE;
}

BOOL QVSSetAccTDate(const char* tsId, int accountType, const QVS_ACCTDATE* date) {
    if (!date || !tsId || !*tsId)
        return FALSE;
    Session& s = Session::Get();
    std::lock_guard lock(s.mu);
    s.accountDates[{Str(tsId), accountType}] = *date;
    return TRUE;
}

BOOL QVSSetAccountHolding(const char* tsId, const char* tradeId, int accountType, const char* text) {
    if (!tsId || !*tsId)
        return FALSE;
    Session& s = Session::Get();
    HWND wnd;
    {
        std::lock_guard lock(s.mu);
        s.holdings[Str(tsId) + "/" + Str(tradeId) + "/" + std::to_string(accountType)] = Str(text);
        wnd = s.notifyWnd;
    }
    if (!wnd)
        return TRUE;
    const LPARAM handle = s.AddEvent(QVS_NOTIFY_HOLDING, 0, Str(tsId));
    {
        std::lock_guard lock(s.mu);
        for (auto& e : s.events)
            if (e.handle == handle) {
                e.account = Str(tradeId);
                e.accountType = accountType;
            }
    }
    s.PostNotify(wnd, QVS_NOTIFY_HOLDING, handle);
    return TRUE;
}

BOOL QVSGetAccountHolding(const char* tsId, const char* tradeId, int accountType, CString& text) {
    text.Empty();
    if (!tsId || !*tsId)
        return FALSE;
    Session& s = Session::Get();
    std::lock_guard lock(s.mu);
    auto it = s.holdings.find(Str(tsId) + "/" + Str(tradeId) + "/" + std::to_string(accountType));
    if (it == s.holdings.end())
        return FALSE;
    text = it->second.c_str();
    return TRUE;
}

void QVSSetTimeouts(int connectMs, int answerMs, int heartbeatMs) {
    Session& s = Session::Get();
    std::lock_guard lock(s.mu);
    if (connectMs > 0)
        s.connectMs = connectMs;
    if (answerMs > 0)
        s.answerMs = answerMs;
    if (heartbeatMs > 0)
        s.heartbeatMs = heartbeatMs;
}
