#pragma once
// The Hong Kong broker queue and the broker row record.
//
// CHKBrokerQueue decodes the broker queue of a Hong Kong stock: for each side
// of the book (0 bid, 1 ask) and each price level counted from the best
// price, the broker numbers with orders there. The quote library hands it as
// a run of numbers, field 48 of consecutive rows of one tick kind, in one of
// two layouts:
//   - listed (kind 9 itself): bid and ask level counts, a (price, value,
//     broker count) triple per level, the flat broker list, then up to five
//     per-level counts a side;
//   - stepped (the kind ModifyHKTickID answers for 9 otherwise): a head
//     number, the level counts, the best prices (further levels step one
//     price tick away), a (value, count) pair for each of the first five
//     levels, each level's broker count, then each level's brokers.
// BuildSideList turns one side into the display list of the broker windows:
// broker numbers with their firms' names, and between levels a separator
// ("-1s" after the best bid level, "+2s" after the second ask level, ...).
//
// CBrokerRow is one row of a broker list: a code, the names found for it in
// an information table, a volume and a price, and the colours of the row.
#include "win32/afxcoll.h"
#include "win32/cstring.h"
#include "win32/types.h"

#include <functional>
#include <memory>
#include <vector>

class CColorSet;
class CStockAttr;
class CStockKey;

// One price level of one side.
class CHKBrokerQueueLevel {
public:
    virtual ~CHKBrokerQueueLevel() = default;

    int price = static_cast<int>(0x80000000u);
    int value = 0;
    // Listed layout: index of the level's first broker in the flat list.
    int firstBroker = static_cast<int>(0x80000000u);
    int brokerCount = 0;
    // Stepped layout: the level's own broker numbers.
    std::vector<int> brokers;
};

class CHKBrokerQueue {
public:
    static constexpr int kMissing = static_cast<int>(0x80000000u);
    // The exchange of Hong Kong stocks in the quote library.
    static constexpr int kHongKongExchange = 12;

    CHKBrokerQueue() = default;
    virtual ~CHKBrokerQueue() = default;
    CHKBrokerQueue(const CHKBrokerQueue&) = delete;
    CHKBrokerQueue& operator=(const CHKBrokerQueue&) = delete;

    // Clears, then decodes the queue of a Hong Kong stock's key from the
    // kind the quote library answers for `kind`; FALSE (and empty) otherwise.
    BOOL Load(CStockKey* key, int kind);
    void Clear();

    // The two layouts over a run of numbers; FALSE leaves the queue empty.
    // The stepped layout steps prices with `lower` (bid) and `upper` (ask).
    BOOL DecodeListed(const std::vector<int>& v);
    BOOL DecodeStepped(const std::vector<int>& v, const std::function<int(int)>& lower,
                       const std::function<int(int)>& upper);

    int GetLevelCountOf(int side) const;
    BOOL IsStepped() const { return m_stepped; }
    int GetLevelBrokerCount(int level, int side) const;
    // The i-th broker of a level; kMissing when there is none.
    int GetBroker(int level, int side, int i) const;
    // "--" first, then the level's price text; the price, or kMissing.
    int GetLevelPriceText(const CStockAttr* attr, int level, int side, CString& text) const;
    int GetLevelValueText(int level, int side, CString& text) const;
    // The per-level count of the first five levels; 0 past them.
    int GetLevelCount(int level, int side) const;
    const CHKBrokerQueueLevel* GetLevel(int level, int side) const;

    // The display list of one side: broker numbers of at least four digits
    // and separators; names parallel to it from a broker table of rows
    // [first number, last number, name].
    static void BuildSideList(const CHKBrokerQueue& queue, int side, const CArray<CStringArray>* table,
                              std::vector<CString>& texts, std::vector<CString>& names);
    // "12" -> "0012"; five digits stay as they are.
    static CString PadBroker(int number);
    // The name of the first table row whose range holds `number` (compared
    // as texts); empty without one or for a row of other than three texts.
    static CString FindBrokerName(const CArray<CStringArray>* table, const CString& number);

private:
    const std::vector<std::unique_ptr<CHKBrokerQueueLevel>>& Side(int side) const {
        return side == 0 ? m_bid : m_ask;
    }

    int m_totalBrokers = 0;
    int m_bidBrokerTotal = 0;
    int m_askBrokerTotal = 0;
    int m_stepCountsStart = 0;
    BOOL m_stepped = FALSE;
    std::vector<std::unique_ptr<CHKBrokerQueueLevel>> m_bid;
    std::vector<std::unique_ptr<CHKBrokerQueueLevel>> m_ask;
    std::vector<int> m_brokers;
    // Per-level counts of the first five levels of each side.
    std::vector<int> m_counts[2];
};

class CBrokerRow {
public:
    CBrokerRow() { Reset(); }
    virtual ~CBrokerRow() = default;

    void Reset();
    void SetInfoKind(int kind) { m_infoKind = kind; }
    int GetInfoKind() const { return m_infoKind; }
    void SetValues(const CString& code, double volume, int price);
    CString GetCode() const { return m_code; }
    double GetVolume() const { return m_volume; }
    int GetPrice() const { return m_price; }
    const CString& GetName() const { return m_name; }
    const CString& GetShortName() const { return m_shortName; }

    // Looks the code up in the information table of the row's kind.
    void LookupNames(const CStockAttr* attr, BOOL extras);
    // The row's texts: kind 5 [name or short name, volume, price], other
    // kinds [name, (extra1, extra2,) volume].
    void GetDisplayTexts(CStringArray& out, BOOL extras, const CStockAttr* attr) const;
    CString GetPriceText(const CStockAttr* attr) const;
    void GetColors(CColorSet* scheme, const CStockKey* key, COLORREF& text, COLORREF& back) const;

    // The name cut after its fourth character of more than one byte.
    static CString CutAfterFourWide(const CString& name);

private:
    CString m_code;
    CString m_name;
    CString m_shortName;
    CString m_extra1;
    CString m_extra2;
    double m_volume = 0.0;
    int m_price = static_cast<int>(0x80000000u);
    int m_infoKind = 1;
};
