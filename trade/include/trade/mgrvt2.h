#pragma once
// The trade connection manager. The trade connection's login is not built
// yet: the manager keeps the base behaviour (hidden window in InitPos,
// nothing to connect), and the program logs in through the session service.
#include "app/mgrbase.h"

class CMgrVT2 : public CMgrBase {
public:
    CMgrVT2();
};
