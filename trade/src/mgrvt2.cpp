#include "trade/mgrvt2.h"

CMgrVT2::CMgrVT2() { m_strName = "MgrVT2"; }
