// Frame-wide commands of the frame manager that reach the main frames or the
// user's settings: the pop-up switch, the connection settings, the editors of
// the active main frame, the futures password page, the log sender, the key
// tables of every frame and the data refresh on request.
#include "app/framemgr/framemgr.h"

#include "busyslot.h"

#include "info/connsettingsdlg.h"
#include "info/mapifunctions.h"
#include "app/managers/mgrqvs.h"
#include "app/managers/mgrvd.h"
#include "app/mainframe/mainframe.h"
#include "common/base/appwnd.h"
#include "app/managers/qvcmgr.h"
#include "common/base/appservices.h"
#include "common/stock/stockmgr.h"
#include "info/usersettings.h"
#include "win32/afxdlgs.h"
#include "qvlog/qvlog.h"
#include "qvsymbol/qvsymbol.h"
#include "qvtitle/qvtitle.h"
#include "qvtrade/dealmgr.h"
#include "win32/process.h"
#include "zirevu/dbchecker.h"
#include "zirevu/qvcutil.h"
#include "zirevu/regconfig.h"
#include "resources/strings.h"
#include "package/package.h"
#include "qvlog/qvlogfile.h"
#include "qvs/qvsapi.h"
#include "win32/files.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Handles frame-wide menu commands and builds the log archive that a user can save and mail. The
// two editors and the adapter command are offered first to a main frame through
// ForwardToActiveMainFrame; the editors fall back to their own dialogs when it returns FALSE. For
// the logs, OnSendLogs drives a fixed chain: PackLogFolder collects and masks the files,
// LogArchiveName proposes a name, the archive is written, and mail is offered last. Several
// commands hold the shared modal-dialog slot while they run.
constexpr UINT kCmdSymbolListEditor = 6410;
constexpr UINT kCmdColumnSetEditor = 6411;
constexpr UINT kCmdAdapterInfo = 25178;
constexpr UINT kMsgConnSettingsSaved = 47430;
constexpr int kSecurePort = 443;
constexpr int kFuturesPasswordMessage = 10010;
constexpr const char* kFuturesPasswordKey = "FutChgPwdUrl";

CQVLog& Log() {
    static CQVLog log("CFrameMgr");
    return log;
}


} // namespace

// Picks the first main frame in list order that has a window and is not minimized, and sends it
// the message synchronously. TRUE means that the message was sent, not that its work succeeded.
// FALSE also comes back while the application is still starting, and the editors take it as the
// cue to open their own dialogs.
BOOL CFrameMgr::ForwardToActiveMainFrame(UINT message, WPARAM wParam, LPARAM lParam) {
    const IAppServices* app = GetAppServices();
    if (!app || !app->IsAppStartStateReady()) return FALSE;
    for (CMainFrame* frame : m_mainFrames) {
        if (!frame || !frame->GetSafeHwnd()) continue;
        WINDOWPLACEMENT place{};
        place.length = sizeof place;
        if (frame->GetWindowPlacement(&place) && place.showCmd == SW_SHOWMINIMIZED) continue;
        if (frame->IsIconic()) continue;
        // A command the frame has no handler for would be dropped there.
        if (message == WM_COMMAND) {
            AFX_CMDHANDLERINFO info{};
            // Passing an AFX_CMDHANDLERINFO makes OnCmdMsg look for a handler without running it,
            // so the command executes once, in the SendMessage below. A frame without the handler
            // ends the search; later frames are not tried.
            if (!frame->OnCmdMsg(LOWORD(wParam), CN_COMMAND, nullptr, &info)) return FALSE;
        }
        frame->SendMessage(message, wParam, lParam);
        return TRUE;
    }
    return FALSE;
}

// ---- 1910: order and fill pop-ups ----

void CFrameMgr::OnTogglePopups() {
    CUserSettings* settings = GetUserSettingStore();
    if (!settings) return;
    // Any stored value but 1 counts as off: 0 or 2 becomes 1, and 1 becomes 0. The store and the
    // registry are written together so that they agree.
    settings->ShowPopup = settings->ShowPopup == 1 ? 0 : 1;
    CQvcRegMgr reg(KEY_WRITE);
    reg.WriteProfileDword("Settings", "ShowPopup", static_cast<DWORD>(settings->ShowPopup));
}

void CFrameMgr::OnUpdateTogglePopups(CCmdUI* pCmdUI) {
    const CUserSettings* settings = GetUserSettingStore();
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(settings && settings->ShowPopup == 1 ? 1 : 0);
}

// ---- 1912: connection and proxy settings ----

CString CFrameMgr::ServerAddress(const char* host) {
    // The length is capped at the size of the host field, so a field filled to its end without a
    // terminating zero is not read past. A null host gives an empty text.
    std::string text(host ? host : "", host ? strnlen(host, sizeof(QVS_SERVERINFO::Host)) : 0);
    // "[v6]:port" keeps the brackets' inside; "name:port" drops the port; a
    // bare v6 address (more than one ':') stays whole.
    if (!text.empty() && text[0] == '[') {
        const size_t close = text.find(']');
        return close == std::string::npos ? CString() : CString(text.substr(1, close - 1).c_str());
    }
    // For example "[::1]:443" has given "::1" above, "quotes:8080" becomes "quotes" here, and
    // "fe80::1" is kept because a second colon follows the first. An opening bracket without its
    // partner gives an empty address.
    const size_t colon = text.find(':');
    if (colon != std::string::npos && text.find(':', colon + 1) == std::string::npos) text.resize(colon);
    return text.c_str();
}

// Returns the dialog's result, or -1 when there is no settings store. Only IDOK changes the
// settings: the edited values go to the store first and then through LoadSave.
INT_PTR CFrameMgr::EditProxySettings(CWnd* owner) {
    CUserSettings* settings = GetUserSettingStore();
    if (!settings) return -1;
    CProxySettings proxy;
    settings->GetProxySettings(proxy);
    CConnSettingsDlg dlg(owner);
    dlg.SetValues(proxy);
    // The HTTP connection goes through firewalls on the secure port: the
    // first login server on 443.
    const MgrQvs* qvs = GetMgrQvs();
    if (const QVS_SERVERINFO* first = qvs && qvs->GetServerCount() > 0 ? qvs->GetServer(0) : nullptr)
        dlg.SetServer(ServerAddress(first->Host), kSecurePort);
    const INT_PTR result = qvDoModal(&dlg);
    if (result != IDOK) return result;
    dlg.GetValues(proxy, settings);
    settings->SetProxySettings(proxy);
    proxy.LoadSave(FALSE);
    return result;
}

void CFrameMgr::OnConnectionSettings() {
    CSingleDBChecker gate;
    // The check comes before the dialog is built, so a refusal leaves the settings untouched.
    if (!gate.Check(this)) return;
    if (EditProxySettings(GetMainFrameOfWnd(nullptr)) == IDOK)
        ShowMessageId(this, kMsgConnSettingsSaved, 0);
}

// ---- 1932: the data refresh on request ----

void CFrameMgr::OnDataRefresh() {
    if (MgrVD* vd = GetMgrVD()) {
        vd->ShowQuoteSettingsDialog(GetMainFrameOfWnd(nullptr));
    }
}

// ---- 1913-1919 ----

void CFrameMgr::OnReservedCommand(UINT) {}

// Handled, so that nothing disables them, and left as the menu has them.
void CFrameMgr::OnUpdateReservedCommand(CCmdUI*) {}

// ---- 1928, 1929: the editors ----

void CFrameMgr::OnEditSymbolLists() {
    // The slot is held for the whole command, including a forwarded one, because SendMessage
    // returns only when the frame has handled it.
    CBusySlot busy(m_pModalDlg);
    if (ForwardToActiveMainFrame(WM_COMMAND, kCmdSymbolListEditor, 0)) return;
    if (!g_pStockMgr) return;
    // Without a main frame the dialog is owned by the frame manager's own window.
    CWnd* owner = GetMainFrameOfWnd(nullptr);
    CQVSymbolListMgr::DoGroupListUI(g_pStockMgr->GetSymbolListMgr(), g_pStockMgr->GetSymbolTableMgr(), "", 0,
                                    owner ? owner->GetSafeHwnd() : GetSafeHwnd(), 1);
}

void CFrameMgr::OnEditColumnSets() {
    CBusySlot busy(m_pModalDlg);
    if (ForwardToActiveMainFrame(WM_COMMAND, kCmdColumnSetEditor, 0)) return;
    // Both the stock manager and its title manager can be absent; the command then ends without a
    // dialog.
    RODIvuviRer* titles = g_pStockMgr ? g_pStockMgr->GetTitleMgr() : nullptr;
    if (!titles) return;
    CWnd* owner = GetMainFrameOfWnd(nullptr);
    titles->DoTitleListUI(owner ? owner->GetSafeHwnd() : GetSafeHwnd());
}

// ---- 1936: futures password page ----

void CFrameMgr::OnFuturesPasswordPage() {
    CDealMgr* deal = DealMgr();
    CString url, text;
    int width = 0, height = 0;
    if (deal) {
        const CString tsid = deal->GetActServiceTSID();
        deal->GetHtmlTextMessage(tsid, kFuturesPasswordMessage, kFuturesPasswordKey, url, text, width, height);
    }
    CQvcUtil::IEBrowser(url, "", "", "", 0);
}

// ---- 12002: the log sender ----

namespace {

constexpr UINT kStrNoLogs = 37284;
constexpr UINT kStrLogFilter = 37285;
constexpr UINT kStrLogSaveFailed = 37286;
constexpr UINT kStrLogSavedMail = 37287;
constexpr UINT kStrLogSaved = 37288;
constexpr UINT kStrLogMailSubject = 37290;
constexpr UINT kStrAppTitle = 0xE000;

// The cast is needed because bytes above 127 are negative where char is signed, and isalnum is
// undefined for negative values other than EOF.
bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-'; }

// Ends a masked value: blanks, separators of query texts, lists and markup.
bool EndsValue(char c) {
    return std::isspace(static_cast<unsigned char>(c)) || c == ',' || c == '&' || c == ';' || c == '"' ||
           c == '\'' || c == '<' || c == '>' || c == ')' || c == ']' || c == '}';
}

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Only the last extension counts, in upper or lower case: "TRACE.LOG" is taken and "trace.log.1"
// is not.
bool IsLogTextFile(const std::filesystem::path& path) {
    const std::string ext = Lower(path.extension().string());
    return ext == ".log" || ext == ".txt" || ext == ".xml";
}

} // namespace

// Copies the text and puts "***" in place of the value that follows a key word, leaving the key
// itself readable. For example "AuthPwd=abc, x" becomes "AuthPwd=***, x": "pwd" is found at 4, the
// value runs from 8 up to 11, and the comma ends it. The variable copied marks how much of the
// input has been dealt with in the output, and pos where the next search starts.
std::string CFrameMgr::MaskLogSecrets(const std::string& text) {
    static const char* const kKeys[] = {"password", "passwd", "pwd", "token", "secret", "apikey", "api_key",
                                        "api-key", "credential", "cookie", "authorization", "passphrase"};
    // Lowering works byte by byte and keeps the length, so a position found here is valid in the
    // original text too. The keys must be listed in lower case to match.
    const std::string lower = Lower(text);
    std::string out;
    out.reserve(text.size());
    size_t copied = 0;
    size_t pos = 0;
    // The next place of each key at or after `pos`, looked up again only when
    // passed, so that a long log is read a few times and not once per hit.
    constexpr size_t kKeyCount = sizeof kKeys / sizeof kKeys[0];
    size_t next[kKeyCount];
    for (size_t k = 0; k < kKeyCount; ++k) next[k] = lower.find(kKeys[k]);
    while (pos < text.size()) {
        size_t hit = std::string::npos, keyLen = 0;
        for (size_t k = 0; k < kKeyCount; ++k) {
            if (next[k] != std::string::npos && next[k] < pos) next[k] = lower.find(kKeys[k], pos);
            // Taking the earliest place among the keys handles the hits from left to right, so
            // copied only moves forward. A key with no further place holds npos, the largest
            // value, and loses every comparison.
            if (next[k] < hit) {
                hit = next[k];
                keyLen = std::strlen(kKeys[k]);
            }
        }
        if (hit == std::string::npos) break;
        // The rest of the key's word ("AuthPwd", "launchToken2"), then blanks
        // or quotes, then '=' or ':'.
        size_t i = hit + keyLen;
        while (i < text.size() && IsWordChar(text[i])) ++i;
        size_t end = i;
        // Walks back to the start of the word, so that an opening tag is recognised even when the
        // key sits in the middle of its name. A closing tag has a slash there and goes on to the
        // test for a separator.
        size_t tag = hit;
        while (tag > 0 && IsWordChar(text[tag - 1])) --tag;
        if (i < text.size() && text[i] == '>' && tag > 0 && text[tag - 1] == '<') {
            // An element "<Pwd>value</Pwd>": the value up to the next tag
            // (or the line's end).
            end = ++i;
            while (end < text.size() && text[end] != '<' && text[end] != '\n') ++end;
            if (end > i) {
                out.append(text, copied, i - copied);
                out += "***";
                copied = end;
            }
            pos = end;
            continue;
        }
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '"' || text[i] == '\'')) ++i;
        if (i >= text.size() || (text[i] != '=' && text[i] != ':')) {
            // No separator follows, as in "token expired", so nothing is masked. The search
            // resumes right after the key, not after the whole word, and can still find another
            // key inside it.
            pos = hit + keyLen;
            continue;
        }
        ++i;
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
        char quote = 0;
        if (i < text.size() && (text[i] == '"' || text[i] == '\'')) quote = text[i++];
        end = i;
        if (quote) {
            // A quoted value ends at its closing quote, blanks and all (at
            // the line's end when the quote is not closed).
            while (end < text.size() && text[end] != quote && text[end] != '\n') ++end;
        } else {
            while (end < text.size() && !EndsValue(text[end])) ++end;
        }
        // "Authorization: Bearer <value>": the scheme stays, its value goes.
        const std::string word = lower.substr(i, end - i);
        if (!quote && (word == "bearer" || word == "basic") && end < text.size() && text[end] == ' ') {
            // For "Authorization: Bearer abc" the first word ended at the blank; the value now
            // starts at "abc", and the output reads "Authorization: Bearer ***".
            i = end + 1;
            end = i;
            while (end < text.size() && !EndsValue(text[end])) ++end;
        }
        if (end > i) {
            // Copies everything since the last masked value, up to and including an opening quote.
            // The closing quote is not part of the value and comes along with the next copy.
            out.append(text, copied, i - copied);
            out += "***";
            copied = end;
        }
        // An empty value, as in "pwd=&", masks nothing, but the position still moves past the
        // separator, so the loop advances on every pass.
        pos = end > i ? end : i;
    }
    // Adds what follows the last masked value, or the whole text when nothing was masked.
    out.append(text, copied, std::string::npos);
    return out;
}

// Gathers the log texts below the folder, masks them and packs them into one archive in memory.
// FALSE means that there was no such folder, that no file could be used, or that packing gave
// nothing. The count in files is of the entries packed, not of the files found.
BOOL CFrameMgr::PackLogFolder(const std::string& folder, std::string& packed, int& files) {
    namespace fs = std::filesystem;
    files = 0;
    packed.clear();
    std::error_code ec;
    const fs::path root(folder);
    if (folder.empty() || !fs::is_directory(root, ec)) return FALSE;
    std::vector<fs::path> found;
    // The overloads with an error code report trouble during the walk instead of throwing. Folders
    // without permission are skipped; another error while stepping ends the walk, and what was
    // found so far is still packed.
    fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const fs::directory_entry& entry = *it;
        // A link could lead out of the log folder (to a key or another
        // user's file): neither followed nor packed.
        if (entry.is_symlink(ec)) {
            if (entry.is_directory(ec)) it.disable_recursion_pending();
            continue;
        }
        if (!entry.is_regular_file(ec) || !IsLogTextFile(entry.path())) continue;
        found.push_back(entry.path());
    }
    // The order of a directory walk is unspecified. Sorting gives the archive a stable order and
    // settles which files come first when a limit is reached.
    std::sort(found.begin(), found.end());
    std::vector<package::Entry> entries;
    size_t total = 0;
    for (const fs::path& path : found) {
        // Entry names are relative to the log folder and use forward slashes, so the folder's own
        // location does not appear in them.
        const std::string name = path.lexically_relative(root).generic_string();
        if (!package::IsSafeName(name) || entries.size() >= package::kMaxEntries) continue;
        std::string text;
        if (qvlog::IsEnciphered(path.string())) {
            // In clear, so that whoever reads the archive needs no key of
            // this machine; a damaged tail leaves the entries before it.
            qvlog::ReadAllText(path.string(), text);
        } else if (!win32::ReadWholeFile(path.string(), text)) {
            continue;
        }
        // Masking changes the length, so it has to come before the size test: the limit applies to
        // the text that is packed.
        text = MaskLogSecrets(text);
        // A file that would pass the limit is left out alone, and a smaller one after it can still
        // fit. With a limit of 100 and 60 taken, a file of 50 is skipped and a following one of 30
        // brings the total to 90.
        if (total + text.size() > package::kMaxUnpacked) continue;
        total += text.size();
        package::Entry e;
        e.name = name;
        e.data = std::move(text);
        entries.push_back(std::move(e));
    }
    if (entries.empty()) return FALSE;
    packed = package::Pack(entries);
    files = static_cast<int>(entries.size());
    return !packed.empty();
}

// Keeps only the letters, digits, underscores and hyphens of the user id, so that it cannot bring
// a path separator into the file name: "a/b.c" gives "abc". If nothing remains, the name carries
// the time alone. The stamp is local time, largest unit first, so names of one user sort by time.
CString CFrameMgr::LogArchiveName(const CString& userId, time_t when) {
    std::string user;
    for (int i = 0; i < userId.GetLength(); ++i)
        if (IsWordChar(userId[i])) user += userId[i];
    struct tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    CString name;
    if (user.empty())
        name.Format("SorvikLog-%s.tar.gz", stamp);
    else
        name.Format("SorvikLog-%s-%s.tar.gz", user.c_str(), stamp);
    return name;
}

void CFrameMgr::OnSendLogs() {
    CUserSettings* settings = GetUserSettingStore();
    const CString userId = settings ? settings->Name() : CString();
    std::string packed;
    int files = 0;
    {
        // The slot covers the packing and the message about missing logs; the block ends it before
        // the save dialog opens.
        CBusySlot busy(m_pModalDlg);
        if (!PackLogFolder(QVLogDefaultFolder(), packed, files)) {
            ShowMessageId(this, kStrNoLogs, 0);
            return;
        }
    }
    const CString name = LogArchiveName(userId, std::time(nullptr));
    CString filter = CStrUtil::LoadResourceString(kStrLogFilter);
    CFileDialog save(FALSE, "gz", name, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter, GetMainFrameOfWnd(nullptr));
    if (DoModalTracked(&save) != IDOK) return;
    const CString target = save.GetPathName();
    std::string error;
    CString text;
    // Mail is offered only after the archive has been saved. The file call gets the native form of
    // the path, while the messages show the path as it was chosen.
    if (!win32::AtomicSave(win32::NativePath(target.GetString()), packed, &error)) {
        Log().Write(QVLOG_WARN, "CFrameMgr::OnSendLogs: the archive was not saved (%s)", error.c_str());
        text.Format(CStrUtil::LoadResourceString(kStrLogSaveFailed).GetString(), target.GetString());
        ShowMessageStr(this, text, MB_ICONERROR);
        return;
    }
    Log().Write(QVLOG_INFO, "CFrameMgr::OnSendLogs: %d log files packed", files);
    CMapiFunctions mail;
    // With a non-zero result no mail is offered. The user is still told where the archive lies,
    // and the command ends with the file saved.
    if (mail.Load() != 0) {
        text.Format(CStrUtil::LoadResourceString(kStrLogSaved).GetString(), target.GetString());
        ShowMessageStr(this, text, MB_ICONINFORMATION);
        return;
    }
    text.Format(CStrUtil::LoadResourceString(kStrLogSavedMail).GetString(), target.GetString());
    // Declining the mail leaves the saved archive in place.
    if (ShowMessageStr(this, text, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    CMapiMailMessage message;
    // The subject text receives the application title first and the user id second, so a
    // translation has to keep its placeholders in that order.
    message.subject.Format(CStrUtil::LoadResourceString(kStrLogMailSubject).GetString(),
                           CStrUtil::LoadResourceString(kStrAppTitle).GetString(), userId.GetString());
    message.pathName = win32::NativePath(target.GetString()).c_str();
    message.fileName = save.GetFileName();
    if (!mail.SendMail(message)) Log().Write(QVLOG_WARN, "CFrameMgr::OnSendLogs: the mail program did not start");
}

// ---- 25178 ----

void CFrameMgr::OnAdapterInfo() {
    CBusySlot busy(m_pModalDlg);
    // The result is ignored because there is no fallback: when no frame takes the command, nothing
    // opens.
    ForwardToActiveMainFrame(WM_COMMAND, kCmdAdapterInfo, 0);
}

void CFrameMgr::OnUpdateWhileConnected(CCmdUI* pCmdUI) { pCmdUI->Enable(IsPrimaryConnected()); }

// ---- 9253 ----

void CFrameMgr::OnReloadAccelerators() {
    for (CMainFrame* frame : m_mainFrames)
        if (frame && frame->GetSafeHwnd()) frame->OnReloadAccelerators();
}
