// Leg sets of option strategies.
#include "qvtrade/strategypack.h"

// Keeps a strategy as two parallel arrays, leg pointers and sides, where one index names the same
// leg in both. Copying a pack copies the pointers, so both packs refer to the same leg objects,
// and nothing here deletes a leg. Add grows both arrays together and the getters check the index
// against each array. The pack vector, in contrast, deletes the packs it points to in DeleteAll.
CStrategyPack::CStrategyPack(const CStrategyPack& other)
    : m_arrLegs(other.m_arrLegs), m_bRecommend(other.m_bRecommend), m_arrSides(other.m_arrSides),
      m_strText(other.m_strText) {}

CStrategyPack& CStrategyPack::operator=(const CStrategyPack& other) {
    if (this != &other) {
        m_arrLegs = other.m_arrLegs;
        m_bRecommend = other.m_bRecommend;
        m_arrSides = other.m_arrSides;
        m_strText = other.m_strText;
    }
    return *this;
}

// Returns the new leg's index, or -1 for a null leg, in which case neither array changes.
INT_PTR CStrategyPack::Add(CSymbolInfoFutOpt* leg, int side) {
    if (!leg)
        return -1;
    // Both arrays grow at the same index so that they stay parallel.
    const INT_PTR at = m_arrLegs.GetSize();
    m_arrLegs.SetAtGrow(at, leg);
    m_arrSides.SetAtGrow(at, side);
    return at;
}

// Empties legs and sides together; the recommend flag and the text keep their values.
void CStrategyPack::RemoveAll() {
    m_arrLegs.RemoveAll();
    m_arrSides.RemoveAll();
}

CSymbolInfoFutOpt* CStrategyPack::GetLeg(INT_PTR index) const {
    return index >= 0 && index < m_arrLegs.GetSize() ? static_cast<CSymbolInfoFutOpt*>(m_arrLegs.GetAt(index))
                                                     : nullptr;
}

// An index out of range gives 0, so a caller can't tell it from a stored side of 0.
int CStrategyPack::GetSide(INT_PTR index) const {
    return index >= 0 && index < m_arrSides.GetSize() ? m_arrSides.GetAt(index) : 0;
}

BOOL CStrategyPack::FindSymbol(const char* id) const {
    if (!id || !*id)
        return FALSE;
    for (INT_PTR i = 0; i < GetCount(); ++i)
        if (const CSymbolInfoFutOpt* leg = GetLeg(i); leg && leg->id.CompareNoCase(id) == 0)
            return TRUE;
    return FALSE;
}

// Compares legs by position, so the same legs in another order are unequal. Ids match without
// regard to case, and two different leg objects with one id are equal. The recommend flag and the
// text take no part.
bool CStrategyPack::operator==(const CStrategyPack& other) const {
    if (GetCount() != other.GetCount() || m_arrSides.GetSize() != other.m_arrSides.GetSize())
        return false;
    for (INT_PTR i = 0; i < GetCount(); ++i) {
        const CSymbolInfoFutOpt* a = GetLeg(i);
        const CSymbolInfoFutOpt* b = other.GetLeg(i);
        if (a != b && (!a || !b || a->id.CompareNoCase(b->id) != 0))
            return false;
        if (GetSide(i) != other.GetSide(i))
            return false;
    }
    return true;
}

// Emptying the array after the deletes keeps it from holding dangling pointers. Pointers to these
// packs held elsewhere are invalid afterwards.
void CStrategyPackVector::DeleteAll() {
    for (INT_PTR i = 0; i < GetSize(); ++i)
        delete static_cast<CStrategyPack*>(GetAt(i));
    RemoveAll();
}
