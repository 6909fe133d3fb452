#pragma once
// Shell commands: another program or the command line asks the running
// program to show a symbol ("x,tick,2330.TW," = the tick page of 2330.TW).
//
// A command text is "first,keyword,symbol" with any number of extra commas;
// the first piece is whatever the sender puts there (the first command-line
// argument) and pieces after the symbol are ignored. Keywords, compared after
// lower-casing: "tick" 9, "k" 10, "baseinfo" 11, "industry" 12.
//
// A command that arrives before the login is kept as the one pending command
// of the process and run when the login completes. Everything here runs on the
// user-interface thread.
#include "win32/cstring.h"

enum : int {
    SHELLCMD_ACTION_RUN = 1,
    SHELLCMD_TARGET_SYMBOL = 2,
    SHELLCMD_TICK = 9,
    SHELLCMD_K = 10,
    SHELLCMD_BASEINFO = 11,
    SHELLCMD_INDUSTRY = 12,
};

class CShellCmd {
public:
    CShellCmd() = default;
    CShellCmd(const CShellCmd&) = default;
    CShellCmd& operator=(const CShellCmd&) = default;

    void Reset();
    CString GetSymbol() const { return m_symbol; }

    // 1 for every parsed command, 0 in an empty record.
    int m_nAction = 0;
    // 2 (symbol views) for every parsed command.
    int m_nTarget = 0;
    // The view kind of the keyword (9-12).
    int m_nCommand = 0;
    // The symbol id as written.
    CString m_symbol;
};

// Parses a command text into `cmd`; on failure `cmd` is unchanged.
bool ParseShellCmd(const CString& text, CShellCmd& cmd);

// The process's pending command, created empty on first use.
CShellCmd* GetPendingShellCmd();
void SetPendingShellCmd(const CShellCmd& cmd);
void ClearPendingShellCmd();

class CMainFrame;
// The shell-command action table: runs the handler registered for the
// record's target and command in `frame` (symbol views: 9 tick page, 10
// K-line page, 11 basic information, 12 industry). FALSE when there is no
// handler, no frame or no symbol.
bool RunShellCmd(const CShellCmd& cmd, CMainFrame* frame);
