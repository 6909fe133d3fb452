#pragma once
// The account-query service manager: initialises the account-query library
// on the manager thread, binds its hidden window as the library's
// notification window and passes every notification (1154) on to the stock
// manager, which relays it to the report views. It connects the service
// after a login with account-query rights and disconnects at logout.
#include "common/managers/mgrbase.h"
#include "win32/cstring.h"

class MgrTOR : public CMgrBase {
public:
    MgrTOR();

    int InitPre(int* pContinue) override;
    int InitPos(CWnd* pParent) override;
    int TermPre() override;
    int TermPos() override;
    // on: connect to the account-query server of the session's account-query
    // record; off: disconnect. Returns 1.
    int Connect(int on, int mode) override;
    LRESULT OnServiceNotify(WPARAM kind, LPARAM data) override;

    // A server text "host\path" or "host/path" split at the first backslash,
    // else the first slash; a text without one (or beginning with it) is the
    // host alone with the path "TDS".
    static void SplitServerText(const CString& text, CString& host, CString& path);

    LRESULT OnQueryNotify(WPARAM wParam, LPARAM lParam);

protected:
    DECLARE_MESSAGE_MAP()
};
