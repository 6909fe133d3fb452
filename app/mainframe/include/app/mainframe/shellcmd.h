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

#include <map>

enum : int {
    SHELLCMD_ACTION_RUN = 1,
    SHELLCMD_TARGET_FRAME = 1,
    SHELLCMD_IMPORT_PAGES = 1,
    SHELLCMD_OPEN_PAGE = 2,
    SHELLCMD_IMPORT_LISTS = 3,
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

// The shell-command action table: what a command record does in a main frame.
// One process-wide table, filled when first used and never changed:
//   target 1: 1 the page-file import dialog, 2 the text opened as a page
//             document, 3 the symbol-list-file import dialog;
//   target 2 (symbol views, the text is a symbol id): 9 tick page, 10 K-line
//             page, 11 basic-information web page, 12 industry web page.
// The text of a record never chooses what runs: it only names the symbol or
// the page of an action of the table, and a symbol text with characters that
// no symbol id has is refused.
class CShellActionTable {
public:
    using Action = bool (*)(const CShellCmd&, CMainFrame*);

    static CShellActionTable& GetInstance();
    // Runs the action of the record's target and kind; FALSE when the table
    // has none, for a null record, or when the action did not act.
    bool Dispatch(const CShellCmd* cmd, CMainFrame* frame) const;
    bool HasAction(int target, int kind) const;

    // The web address of kind 11 for a symbol: every "&c=%s" and
    // "&amp;c=%s" removed, then the "%s" marks filled with the area text and
    // the symbol in their order.
    static CString FillBaseInfoUrl(const CString& templ, const CString& area, const CString& symbol);
    // Whether a text can be a symbol id (letters, digits and . _ - # ^ ~).
    static bool IsSymbolText(const CString& text);

private:
    CShellActionTable();
    std::map<int, std::map<int, Action>> m_actions;
};

// Dispatch through the table (kept for the callers of the frame manager).
bool RunShellCmd(const CShellCmd& cmd, CMainFrame* frame);
