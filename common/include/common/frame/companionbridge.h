#pragma once
// What the parts of the program below the application ask of the bridge to
// the US-market companion program: its commands and the check of the user's
// right to the US market. CTarvelUSNamedPipeMgr (app/framemgr) implements it;
// the frame manager hands it out (IFrameMgrServices::GetCompanion) while the
// bridge lives.
#include "win32/cstring.h"
#include "win32/types.h"

class ICompanionBridge {
public:
    // The function right of the US market.
    static constexpr int kUSMarketFunction = 12;

    // Commands; each is FALSE when nothing goes over the pipe now.
    virtual BOOL OpenPage(const CString& pageNo) = 0;
    virtual BOOL ExecTick(const CString& symbolId) = 0;
    // The companion's K-line chart of a symbol.
    virtual BOOL Execk(const CString& symbolId) = 0;
    virtual BOOL SyncSymbolList(int type, const CString& listId, const CString& listName, const CString& symbols) = 0;
    // TRUE (blocked) unless the user's rights hold the function with a value;
    // FALSE when the rights cannot be read.
    virtual BOOL CheckEOD(int functionId) = 0;
    // A page's request to open in the companion program (F12 of a page
    // document); FALSE when nothing goes over the pipe now.
    virtual BOOL SendPageOpenRequest() = 0;
    // Asks the running companion program to close (the session's logout in
    // trade-login mode); FALSE when nothing goes over the pipe now.
    virtual BOOL CloseCompanion() { return FALSE; }

protected:
    ~ICompanionBridge() = default;
};
