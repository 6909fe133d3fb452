#pragma once
// Internal to the painting helpers: whether a symbol's status price stands
// in for its price fields (Taiwan stocks in a trial or special state whose
// status price is present).
#include "pages/sysparam.h"
#include "qvstock/stockkey.h"

namespace paint {

inline bool StatusPriceApplies(const CStockKey* key) {
    if (!key || key->GetExchID() != 1 || key->GetSymbolType() != 1) return false;
    const int sub = key->GetSubType();
    if (sub < 0 || sub > 7) return false;
    const int status = key->GetField(5);
    bool inState = status == 52 || status == 55 || status == 56 || status == 57;
    if ((status == 51 || status == 54) && g_pSysParam && g_pSysParam->GetShowSimQuote()) inState = true;
    if (!inState) return false;
    CString text;
    key->GetFieldString(467, text);
    return text != "--";
}

} // namespace paint
