#pragma once
// The real-time-data server manager. Its server is not built yet: it keeps
// the base behaviour (hidden window in InitPos).
#include "app/managers/mgrbase.h"

class MgrRTD : public CMgrBase {
public:
    MgrRTD();
};
