#pragma once
// The message service manager. Its service calls are not built yet: it keeps
// the base behaviour (hidden window in InitPos, nothing to connect).
#include "app/mgrbase.h"

class MgrMsg : public CMgrBase {
public:
    MgrMsg();
};
