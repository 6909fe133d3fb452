#pragma once
// The real-time-data server manager: the spreadsheet real-time-data feed
// (qvexcelap/qvrtd.h). The first pass sets it up and starts it unless the
// command line held one of its set-up options; the default second pass makes
// the hidden window; every quote notification is handed on. A feed that
// cannot be set up or started (no application id, or its socket held by a
// copy running under another home folder) is logged and the program goes on.
#include "common/managers/mgrbase.h"

class MgrRTD : public CMgrBase {
public:
    MgrRTD();

    int InitPre(int* pContinue) override;
    // Stops the feed on the user-interface thread, which owns the quote layer
    // the feed reads (the last pass stops it again, which is harmless).
    int TermPre() override;
    // Stops the feed; the terminated flag is left as it is.
    int TermPos() override;
    LRESULT OnServiceNotify(WPARAM kind, LPARAM data) override;
};
