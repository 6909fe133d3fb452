#pragma once
// The alert manager: the price-alert engine of the alert library bound to the
// manager passes. It reads the user's alerts in the second pass (with the
// frame manager as the window that hears of raised alerts), evaluates them on
// every quote notification the quote manager passes on, files raised alerts
// into the day's history at idle time and takes the history window's keys.
// It has no window of its own.
#include "app/managers/mgrbase.h"
#include "qvalert/alertmgr.h"

class MgrAlert : public CMgrBase, public CQvAlertMgr {
public:
    MgrAlert();

    int InitPos(CWnd* pParent) override;
    int TermPre() override;
    int TermPos() override;
    LRESULT OnServiceNotify(WPARAM kind, LPARAM data) override;
    BOOL FilterMessage(MSG* pMsg) override;
    void OnIdle() override;
};
