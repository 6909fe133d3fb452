#pragma once
// An option strategy's leg set (CStrategyPack): the contracts in order, each
// with its side mark ('B' 66 buy, 'S' 83 sell), a recommended flag and a
// group-key text. A leg traded twice is present twice. The contracts belong
// to the option and futures chains (qvtrade/optchain.h); a pack only points
// at them and never deletes them.
#include "qvtrade/optchain.h"
#include "win32/afxcoll.h"
#include "win32/cstring.h"

inline constexpr int STRATEGY_SIDE_BUY = 'B';
inline constexpr int STRATEGY_SIDE_SELL = 'S';

class CStrategyPack {
public:
    CStrategyPack() = default;
    CStrategyPack(const CStrategyPack& other);
    CStrategyPack& operator=(const CStrategyPack& other);
    virtual ~CStrategyPack() = default;

    // Appends a leg and its side mark together; a null contract adds nothing
    // (returns -1), else the leg's index.
    INT_PTR Add(CSymbolInfoFutOpt* leg, int side);
    // Empties the legs and their side marks.
    void RemoveAll();

    INT_PTR GetCount() const { return m_arrLegs.GetSize(); }
    CSymbolInfoFutOpt* GetLeg(INT_PTR index) const;
    // The side mark of a leg; 0 out of range.
    int GetSide(INT_PTR index) const;
    // Whether a leg is the contract with this quote id (without regard to case).
    BOOL FindSymbol(const char* id) const;

    // The same legs (contract ids) with the same side marks in the same
    // order; the recommended flag and the group key are not compared.
    bool operator==(const CStrategyPack& other) const;
    bool operator!=(const CStrategyPack& other) const { return !(*this == other); }

    CPtrArray m_arrLegs;            // CSymbolInfoFutOpt*, in leg order
    int m_bRecommend = 0;           // 1 for the rule's recommended leg set
    CArray<int, int> m_arrSides;    // one side mark per leg
    CString m_strText;              // group key of the legs
};

// A CPtrArray of CStrategyPack pointers that deletes its packs when destroyed.
class CStrategyPackVector : public CPtrArray {
public:
    CStrategyPackVector() = default;
    CStrategyPackVector(const CStrategyPackVector&) = delete;
    CStrategyPackVector& operator=(const CStrategyPackVector&) = delete;
    ~CStrategyPackVector() override { DeleteAll(); }

    CStrategyPack* GetPack(INT_PTR index) const {
        return index >= 0 && index < GetSize() ? static_cast<CStrategyPack*>(GetAt(index)) : nullptr;
    }
    // Deletes every pack and empties the array.
    void DeleteAll();
};
