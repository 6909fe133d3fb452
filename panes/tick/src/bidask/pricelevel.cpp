// CPriceLevel and CPriceLevelArray: one side's levels of the bid/ask detail table.
#include "panes/tick/bidask/pricelevel.h"

#include <cstdlib>

// Orders and clears one side's levels in place; both methods go by m_lastIndex, the last filled
// position, which is negative for an empty side. The comparison puts lower prices first.
int ComparePriceLevels(const void* first, const void* second) {
    const auto* a = static_cast<const CPriceLevel*>(first);
    const auto* b = static_cast<const CPriceLevel*>(second);
    return a->GetPrice() < b->GetPrice() ? -1 : 1;
}

void CPriceLevelArray::Sort(int (*compare)(const void*, const void*)) {
    if (m_lastIndex < 0 || !compare || !GetData()) return;
    std::qsort(GetData(), static_cast<size_t>(m_lastIndex) + 1, sizeof(CPriceLevel), compare);
}

void CPriceLevelArray::ResetLevels(BOOL all) {
    if (m_lastIndex < 0) return;
    // With all, the unused levels behind m_lastIndex are zeroed too; m_lastIndex itself stays as
    // it was.
    const INT_PTR count = all ? GetSize() : static_cast<INT_PTR>(m_lastIndex) + 1;
    for (INT_PTR i = 0; i < count && i < GetSize(); ++i) ElementAt(i).Set(0, 0);
}
