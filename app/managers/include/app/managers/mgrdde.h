#pragma once
// The DDE server manager: runs the spreadsheet DDE feed (qvexcelap/qvdde.h)
// from the second pass to the third and hands it every quote notification.
// It has no window of its own.
#include "common/managers/mgrbase.h"

class MgrDDE : public CMgrBase {
public:
    MgrDDE();

    // Starts the feed under the application id with the service title
    // (string 47300). A feed that cannot start (its socket is held by a copy
    // of the program running under another home folder) is logged and this
    // copy goes on without it.
    int InitPos(CWnd* pParent) override;
    int TermPre() override;
    int TermPos() override;
    LRESULT OnServiceNotify(WPARAM kind, LPARAM data) override;
};
