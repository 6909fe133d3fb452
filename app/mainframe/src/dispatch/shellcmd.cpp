/*
 * Turns a comma-separated text into a command record and keeps one such record pending for the
 * whole process. The text needs at least three pieces: the second, in any letter case, selects the
 * command and the third becomes the symbol, so "x,K,ABC" gives SHELLCMD_K for ABC. A text that
 * fails leaves the caller's record as it was.
 */
#include "app/mainframe/shellcmd.h"

#include "common/paint/splitstring.h"

#include <new>

namespace {

struct Keyword {
    const char* text;
    int command;
};

constexpr Keyword kKeywords[] = {
    {"tick", SHELLCMD_TICK},
    {"k", SHELLCMD_K},
    {"baseinfo", SHELLCMD_BASEINFO},
    {"industry", SHELLCMD_INDUSTRY},
};

} // namespace

void CShellCmd::Reset() {
    m_nAction = 0;
    m_nTarget = 0;
    m_nCommand = 0;
    m_symbol.Empty();
}

bool ParseShellCmd(const CString& text, CShellCmd& cmd) {
    CStringArray pieces;
    SplitString(text, pieces, ',', TRUE);
    if (pieces.GetSize() < 3) return false;
    CString keyword = pieces.GetAt(1);
    keyword.MakeLower();
    for (const Keyword& k : kKeywords) {
        if (keyword == k.text) {
            cmd.m_nAction = SHELLCMD_ACTION_RUN;
            cmd.m_nTarget = SHELLCMD_TARGET_SYMBOL;
            cmd.m_nCommand = k.command;
            cmd.m_symbol = pieces.GetAt(2);
            return true;
        }
    }
    return false;
}

CShellCmd* GetPendingShellCmd() {
    // Kept until the process ends, like the rest of the start-up state.
    static CShellCmd* pending = new (std::nothrow) CShellCmd;
    // Null when the allocation failed, so callers test the pointer.
    return pending;
}

void SetPendingShellCmd(const CShellCmd& cmd) {
    if (CShellCmd* pending = GetPendingShellCmd()) *pending = cmd;
}

void ClearPendingShellCmd() {
    if (CShellCmd* pending = GetPendingShellCmd()) pending->Reset();
}
