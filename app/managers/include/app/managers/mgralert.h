#pragma once
// The alert manager. Its alert library is not attached yet; it keeps the
// base behaviour, except that it has no window of its own.
#include "app/managers/mgrbase.h"

class MgrAlert : public CMgrBase {
public:
    MgrAlert();

    int InitPos(CWnd* pParent) override;
};
