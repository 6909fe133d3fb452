// The kit's month calendar (see kit/xtmonthcal.h).
#include "kit/xtmonthcal.h"

IMPLEMENT_DYNAMIC(CXTMonthCalCtrl, CMonthCalCtrl)

CXTMonthCalCtrl::CXTMonthCalCtrl() = default;
CXTMonthCalCtrl::~CXTMonthCalCtrl() = default;
