#pragma once
// CXTMonthCalCtrl: the kit's month calendar, the window layer's calendar under
// the kit's name, so programs derive from it and handle its messages (focus,
// keys) through their own message maps.
#include "win32/monthcal.h"

class CXTMonthCalCtrl : public CMonthCalCtrl {
    DECLARE_DYNAMIC(CXTMonthCalCtrl)
public:
    CXTMonthCalCtrl();
    ~CXTMonthCalCtrl() override;
};
