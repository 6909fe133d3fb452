// Frequency and status-index order, quote-value tests, alternative price
// fields and the quote calls that depend on the symbol type.
#include "common/stock/quotecheck.h"

#include "common/base/sysparam.h"
#include "qvstock/stockkey.h"

#include <algorithm>
#include <array>

namespace {
// Display order of the chart frequencies.
constexpr std::array<int, 22> kFreqOrder = {1, 2, 18, 3, 4, 5, 17, 6, 19, 7, 20, 21, 22, 8, 9, 10, 11, 12, 13, 14, 15, 16};
// Order of the K-line chart's status index values: 21 first, 22 (the end) last.
constexpr std::array<int, 23> kStatusOrder = {21, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 22};

// Returns the array size when the value is missing, which callers use as the sign for not found.
// In kFreqOrder the code 18 gives 2, and an unlisted code gives 22.
template <size_t N>
int IndexIn(const std::array<int, N>& order, int value) {
    auto it = std::find(order.begin(), order.end(), value);
    return static_cast<int>(it - order.begin());
}
} // namespace

// ---- CFreqIterator ----------------------------------------------------------------------------

CFreqIterator::CFreqIterator(int code) : m_code(code) {}

// Steps in display order, not by number: after 2 comes 18, then 3. The last code, 16, and any
// unlisted code lead to kEnd, so a loop started from a bad code still ends.
CFreqIterator& CFreqIterator::operator++() {
    const int i = IndexIn(kFreqOrder, m_code);
    m_code = i + 1 < static_cast<int>(kFreqOrder.size()) ? kFreqOrder[static_cast<size_t>(i + 1)] : kEnd;
    return *this;
}

// The place in the display order, or 22 for a code that isn't in it.
int CFreqIterator::IndexOf() const { return IndexIn(kFreqOrder, m_code); }

// ---- CStatusIdxIterator -------------------------------------------------------------------------

CStatusIdxIterator::CStatusIdxIterator(int value) : m_value(value) {}

// After 21 comes 0, and after 20 comes 22. From 22 or an unlisted value the step gives kEnd.
CStatusIdxIterator& CStatusIdxIterator::operator++() {
    const int i = IndexIn(kStatusOrder, m_value);
    m_value = i + 1 < static_cast<int>(kStatusOrder.size()) ? kStatusOrder[static_cast<size_t>(i + 1)] : kEnd;
    return *this;
}

// Stepping back from 0 gives 21, where it stays, since there is nothing before it. An unlisted
// value moves to the last entry, 22.
CStatusIdxIterator& CStatusIdxIterator::operator--() {
    const int i = IndexIn(kStatusOrder, m_value);
    if (i >= static_cast<int>(kStatusOrder.size())) m_value = kStatusOrder.back();
    else if (i > 0) m_value = kStatusOrder[static_cast<size_t>(i - 1)];
    return *this;
}

// ---- value tests --------------------------------------------------------------------------------

BOOL IsValidPositive(int value) { return value != QV_MISSING && value > 0; }

// The range starts at 1, so 0 is rejected, while 86400, the full number of seconds in a day, is
// accepted.
BOOL IsValidSecondOfDay(int value) { return value != QV_MISSING && value >= 1 && value <= 86400; }

// For type 6 with subtype 1, zero and negative values are real quotes, so only the missing marker
// is refused. Other types need a value above zero.
BOOL IsValidQuoteValue(int value, int symbolType, int subType) {
    if (symbolType == 6 && subType == 1) return value != QV_MISSING;
    return IsValidPositive(value);
}

// NaN is refused too, because its comparison with 0.0 is false.
BOOL IsValidNonNegative(double value) { return value != QV_MISSING_DBL && value >= 0.0; }

// ---- alternative price fields ------------------------------------------------------------------

BOOL UsesStatusPriceField(const CStockKey* key) {
    // The tests narrow step by step: a bound key, exchange 1 with type 1, subtype 0 to 7, a
    // fitting status, and last a field 467 that has a text.
    if (!key || !key->IsBound()) return FALSE;
    if (key->GetExchID() != 1 || key->GetSymbolType() != 1) return FALSE;
    const int sub = key->GetSubType();
    if (sub < 0 || sub > 7) return FALSE;
    const int status = key->GetField(5);
    // The status is compared as a character code, so '4' is 52, not 4.
    bool special = status == '4' || status == '7' || status == '8' || status == '9';
    // These two statuses count only while the setting for simulated quotes is on; without system
    // parameters they don't count.
    if (status == '3' || status == '6') special = g_pSysParam && g_pSysParam->GetShowSimQuote();
    if (!special) return FALSE;
    CString text;
    key->GetFieldString(467, text);
    return text != "--";
}

// Translates seven character codes to field numbers and passes other values through: '/' gives
// 467, 128 stays 128. As '0' is 48, the plain field number 48 can't be asked for through this
// function.
int MapFieldCodeChar(int field) {
    switch (field) {
    case '/': return 467;
    case '0': return 468;
    case '3': return 469;
    case '4': return 470;
    case '5': return 473;
    case 'N': return 479;
    case 'O': return 480;
    default: return field;
    }
}

// ---- calls that depend on the symbol type -----------------------------------------------------

int GetQuoteScale(const CStockKey* key) {
    // The result is the return value of GetFieldString; the text it fills is discarded. Type 12
    // reads field 176, the others 128.
    if (!key) return QV_MISSING;
    CString text = "--";
    return key->GetFieldString(key->GetSymbolType() == 12 ? 176 : 128, text);
}

// An empty string means that the symbol isn't of type 12 or that there is no symbol, so callers
// can use it for any type.
CString GetEmergingStockFormat(const CStockAttr* attr, int value, double scale) {
    if (!attr || attr->GetSymbolType() != 12) return CString();
    return attr->GetEMGStockFormat(value, scale);
}

CString GetEmergingStockUnit(const CStockKey* key) {
    if (!key || key->GetSymbolType() != 12) return CString();
    return key->GetEMGStockTitleUnit();
}
