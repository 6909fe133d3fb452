#pragma once
// The account-query service manager. Its service calls are not built yet:
// it keeps the base behaviour (hidden window in InitPos, nothing to connect).
#include "app/mgrbase.h"

class MgrTOR : public CMgrBase {
public:
    MgrTOR();
};
