// The frame manager's side of shell commands and of the second instance:
// copied data from other processes, the "ShellCmd:" carrier handed over to
// the user-interface queue, run-now-or-keep-until-login, and the new-window
// request.
#include "app/framemgr/framemgr.h"
#include "app/mainframe/mainframe.h"
#include "app/mainframe/shellcmd.h"
#include "common/base/appwnd.h"
#include "common/base/appservices.h"
#include "qvlog/qvlog.h"
#include "resources/strings.h"
#include "qvs/qvsapi.h"
#include "win32/ipc.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

namespace {

constexpr char kShellPrefix[] = "ShellCmd:";
constexpr int kShellPrefixLen = 9;
constexpr UINT kCmdOpenTypedSymbol = 6483;

CString CopiedText(const COPYDATASTRUCT* pCopyData) {
    return CString(static_cast<const char*>(pCopyData->lpData), static_cast<int>(pCopyData->cbData));
}

CQVLog& ShellLog() {
    static CQVLog log("CFrameMgr");
    return log;
}

} // namespace

BOOL CFrameMgr::OnCopyData(CWnd* /*pWnd*/, COPYDATASTRUCT* pCopyData) {
    if (!pCopyData || !pCopyData->lpData) return FALSE;
    // Broker web-session commands first, then shell commands, then a symbol
    // to show: the first reader that takes the text ends the chain.
    if (HandleWebSessionCopyData(pCopyData)) return FALSE;
    if (OnShellCmdCopyData(pCopyData)) return FALSE;
    HandleSymbolCopyData(pCopyData);
    return FALSE;
}

BOOL CFrameMgr::HandleWebSessionCopyData(const COPYDATASTRUCT* pCopyData) {
    if (!pCopyData || !pCopyData->lpData) return FALSE;
    CString rest = CopiedText(pCopyData);
    std::vector<CString> fields;
    CString field;
    while (CStrUtil::GetNextField(rest, field, ','))
        if (!field.IsEmpty()) fields.push_back(field);
    if (fields.empty()) return FALSE;
    static const struct {
        const char* name;
        int action;
    } kCommands[] = {
        {"loginVask", 1}, {"logoutVask", 2}, {"reloadVask", 3}, {"reloginVask", 5}, {"reloadVask2", 4},
    };
    for (const auto& command : kCommands) {
        if (fields[0] != command.name) continue;
        ShowMessageStr(this, fields[0], 0);
        // A command without a launch text hands on an empty one.
        const CString launch = fields.size() > 1 ? fields[1] : CString();
        SendMessage(WM_FRAMEMGR_LAUNCH, static_cast<WPARAM>(command.action), reinterpret_cast<LPARAM>(launch.GetString()));
        return TRUE;
    }
    return FALSE;
}

BOOL CFrameMgr::OnShellCmdCopyData(const COPYDATASTRUCT* pCopyData) {
    auto* text = new (std::nothrow) CString(CopiedText(pCopyData));
    if (!text) return FALSE;
    if (text->Left(kShellPrefixLen) != kShellPrefix) {
        delete text;
        return FALSE;
    }
    // The sender's SendMessage returns before the command runs.
    if (!PostMessage(WM_FRAMEMGR_SHELLCMD, reinterpret_cast<WPARAM>(text), 0)) {
        delete text;
        return FALSE;
    }
    return TRUE;
}

LRESULT CFrameMgr::OnShellCommand(WPARAM wParam, LPARAM /*lParam*/) {
    auto* object = reinterpret_cast<CString*>(wParam);
    if (!object) return 0;
    CString text = *object;
    delete object;
    text.Delete(0, kShellPrefixLen);
    CShellCmd cmd;
    if (!ParseShellCmd(text, cmd) || cmd.m_nAction != SHELLCMD_ACTION_RUN) return 1;
    const bool now = QVSIsLogin() != FALSE;
    ShellLog().Write(QVLOG_INFO, "shell command %d %s %s", cmd.m_nCommand, cmd.GetSymbol().GetString(),
                     now ? "runs" : "waits for the login");
    if (now)
        RunShellCommand(cmd);
    else
        SetPendingShellCmd(cmd);
    return 1;
}

void CFrameMgr::RunShellCommand(const CShellCmd& cmd) {
    RunShellCmd(cmd, FindActiveMainFrame());
}

LRESULT CFrameMgr::OnNewMainFrame(WPARAM /*wParam*/, LPARAM /*lParam*/) {
    if (!CreateMainFrames(1, 0)) return 0;
    // A new window shows the program: out of the mini or hidden mode.
    if (GetMiniMode() != 0) SetMiniMode(0);
    return 1;
}

LRESULT CFrameMgr::OnSessionNotify(WPARAM wParam, LPARAM lParam) {
    if (wParam == QVS_NOTIFY_LOGIN && lParam) {
        int32_t result = -1;
        std::memcpy(&result, reinterpret_cast<const void*>(lParam), sizeof result);
        if (result == QVS_RESULT_OK) {
            // Main frames shown before this login (the simulated market logs
            // its user in after the first paint) open the start pages they
            // skipped, before any shell command that waited for the login.
            IAppServices* app = GetAppServices();
            if (app && !app->IsAppStartStateReady() && app->RefreshAppStartState()) {
                for (int i = 0; i < GetMainFrameCount(); ++i) {
                    if (CMainFrame* frame = GetMainFrame(i)) frame->OpenSkippedStartPage();
                }
            }
            // The identity check button follows the program's initialised state.
            for (int i = 0; i < GetMainFrameCount(); ++i)
                if (CMainFrame* frame = GetMainFrame(i)) frame->UpdateMultiAccountButton();
            // Every login loads the maker's page map of this user (the
            // redirect window navigates only when the address changed).
            RequestPageMap();
            RunPendingShellCmd(this, FRAMEMGR_LOGGED_IN);
        }
    }
    return 0;
}

BOOL CFrameMgr::HandleSymbolCopyData(const COPYDATASTRUCT* pCopyData) {
    if (!pCopyData || !pCopyData->lpData) return FALSE;
    CMainFrame* first = GetMainFrame(0);
    // The frame's symbol box that shows on its screen.
    CWnd* box = first ? first->FindSymbolEdit(0, FALSE) : nullptr;
    if (!box) return FALSE;
    box->SetWindowText(CopiedText(pCopyData));
    first->PostMessage(WM_COMMAND, kCmdOpenTypedSymbol, 0);
    return TRUE;
}

void RunPendingShellCmd(CFrameMgr* mgr, int state) {
    CShellCmd* pending = GetPendingShellCmd();
    if (!pending) return;
    if (state == FRAMEMGR_LOGGED_IN) {
        const CShellCmd cmd = *pending;
        ClearPendingShellCmd();
        if (cmd.m_nAction == SHELLCMD_ACTION_RUN && mgr) {
            ShellLog().Write(QVLOG_INFO, "pending shell command %d %s runs after the login", cmd.m_nCommand,
                             cmd.GetSymbol().GetString());
            mgr->RunShellCommand(cmd);
        }
    } else if (state == FRAMEMGR_LOGGED_OUT) {
        ClearPendingShellCmd();
    }
}

BOOL ForwardShellCommand(LPCSTR arguments) {
    CString text;
    text.Format("%s%s", kShellPrefix, arguments ? arguments : "");
    const CString className = GetFrameMgrClassName();
    const CString key = GetInstanceKey();
    return win32::ipc::ForwardCopyData(className, key, 0, text.GetString(),
                                       static_cast<DWORD>(text.GetLength()))
               ? TRUE
               : FALSE;
}

BOOL RequestNewMainFrame() {
    const CString className = GetFrameMgrClassName();
    const CString key = GetInstanceKey();
    return win32::ipc::PostToWindow(className, key, WM_FRAMEMGR_NEWMAINFRAME, 0, 0) ? TRUE : FALSE;
}
