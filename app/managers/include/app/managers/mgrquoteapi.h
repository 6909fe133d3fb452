#pragma once
// The manager of the broker's own quote library. No broker library exists
// on this system; the manager keeps the base behaviour, except that it has
// no window of its own.
#include "app/managers/mgrbase.h"

class MgrQuoteAPI : public CMgrBase {
public:
    MgrQuoteAPI();

    int InitPos(CWnd* pParent) override;
};
