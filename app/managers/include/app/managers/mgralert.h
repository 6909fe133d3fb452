#pragma once
// The alert manager: the price-alert engine of the alert library bound to the
// manager passes. It reads the user's alerts in the second pass (with the
// frame manager as the window that hears of raised alerts), evaluates them on
// every quote notification the quote manager passes on, files raised alerts
// into the day's history at idle time and takes the history window's keys.
// It has no window of its own.
#include "common/managers/mgrbase.h"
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

    // Order entry for an alert (the alert library's trade request): the
    // symbol's order, buying, at the given price for field 48, goes to the
    // first main frame of the frame manager (the parent window), which opens
    // it in order entry. FALSE without a main frame with trade panes or for
    // an unknown symbol.
    BOOL OnTradeRequest(const char* symbol, int field, int price) override;
    // The trade kind of an order for a symbol type: futures 5 (10 for
    // sub-type 1, the spreads), options 6, emerging stocks 9, overseas 199,
    // any other 0.
    static int TradeKindOfSymbol(int symbolType, int subType);
    static constexpr int kTradeKindOverseas = 199;
};
