#pragma once
// The account-query service manager. Its service calls are not built yet:
// it keeps the base behaviour (hidden window in InitPos); its connect sets up
// the account reports' fee and tax schedules.
#include "app/mgrbase.h"

class MgrTOR : public CMgrBase {
public:
    MgrTOR();
    // On connect the account reports' fee and tax schedules are set up from
    // the login service's user texts "FeeRate" and "TaxRate".
    int Connect(int on, int mode) override;
};
