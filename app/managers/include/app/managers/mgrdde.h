#pragma once
// The DDE server manager. The live feed it serves is not started yet; it
// keeps the base behaviour, except that it has no window of its own.
#include "app/managers/mgrbase.h"

class MgrDDE : public CMgrBase {
public:
    MgrDDE();

    int InitPos(CWnd* pParent) override;
};
