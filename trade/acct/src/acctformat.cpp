// Value formatting of the account-query reports.
#include "trade/acct/acctformat.h"

#include "common/paint/fontmgr.h"
#include "common/stock/quotecheck.h"
#include "common/paint/quoteformat.h"
#include "common/stock/stockmgr.h"
#include "common/base/sysparam.h"
#include "quote/vdapi.h"
#include "qvsymbol/qvsymbol.h"
#include "qvstock/stockkey.h"
#include "resources/strings.h"
#include "zirevu/textutil.h"

#include <cmath>
#include <cstring>
#include <utility>

namespace {

// Turns quote fields and prices into report text, supplies the fonts for drawing, and tells
// whether a price sits at its limit. Limits are compared as whole units of the symbol's last
// decimal, so a price held as a double goes through RoundPriceUnits first, while field 48 is used
// as units directly. The text getters return a value with its text and fall back to Missing when
// there is no key or no usable figure. The font set keeps only faces and sizes and asks g_pFontMgr
// for the font at each call. The global managers may be null, and the code checks them before use.
constexpr UINT kStrNoValue = 39118;

QuoteValueText Missing() {
    QuoteValueText r;
    r.Value = QuoteValueText::kMissing;
    r.Text = CStrUtil::LoadResourceString(kStrNoValue);
    return r;
}

// Gives 1 when d is zero or negative, so a symbol without decimals keeps its value unscaled.
double Pow10(int d) {
    double p = 1;
    for (int i = 0; i < d; ++i) p *= 10;
    return p;
}

// Tests an integer price (units of the last decimal) against the limit of a
// direction: quote field 10/11 of a valid quote, else the symbol table.
bool PriceAtLimit(const CStockKey* key, double price, bool up) {
    if (!key)
        return false;
    const int type = key->GetSymbolType();
    const int sub = key->GetSubType();
    // The first test catches NaN, which is unequal to itself. The range must be checked before the
    // cast below, because converting a double outside int is undefined behaviour.
    if (price != price || price >= 2147483648.0 || price < -2147483648.0)
        return false;
    const int units = static_cast<int>(price);
    if (!IsValidQuoteValue(units, type, sub))
        return false;
    int limit = QuoteValueText::kMissing;
    if (key->IsQuoteValid())
        limit = key->GetField(up ? 10 : 11);
    // A usable limit in the quote settles the answer, match or not; the symbol table is asked only
    // when the quote gives none.
    if (IsValidQuoteValue(limit, type, sub))
        return units == limit;
    CSymbolTableMgr* table = g_pStockMgr ? g_pStockMgr->GetSymbolTableMgr() : nullptr;
    if (!table)
        return false;
    long found = 0;
    CString id = key->GetID(0);
    if (!table->LookUpSymbolGetValue(up ? 170 : 171, id.GetString(), "", &found))
        return false;
    // The table delivers a long, so it is bounded before being narrowed to int; a value refused
    // here counts as no limit.
    if (found < -2147483647L || found > 2147483647L || !IsValidQuoteValue(static_cast<int>(found), type, sub))
        return false;
    return units == static_cast<int>(found);
}

// Refuses only the missing marker and applies no price check, so a zero or negative change keeps
// its value and text.
QuoteValueText FieldText(const CStockKey* key, int field) {
    if (!key)
        return Missing();
    const int v = key->GetField(field);
    if (v == QuoteValueText::kMissing)
        return Missing();
    QuoteValueText r;
    r.Value = v;
    key->GetFieldString(field, r.Text);
    return r;
}

} // namespace

// ---- CReportFontSet -------------------------------------------------------------------

CReportFontSet::CReportFontSet() {
    CString text, digit;
    int size = 0;
    if (g_pSysParam) {
        g_pSysParam->GetDefaultFontFaces(text, digit);
        size = g_pSysParam->GetDefaultFont();
    }
    // Slots 0 and 2 take the text face, 1 and 3 the digit face, the same split GetFont uses to
    // pick its kind. Without g_pSysParam the faces stay empty and the sizes 0.
    m_faces = {text, digit, text, digit};
    m_sizes = {size, size, size, size};
}

CReportFontSet::CReportFontSet(const CString faces[kSlots], const int sizes[kSlots]) {
    for (int i = 0; i < kSlots; ++i) {
        m_faces[static_cast<std::size_t>(i)] = faces[i];
        m_sizes[static_cast<std::size_t>(i)] = sizes[i];
    }
}

CReportFontSet::CReportFontSet(const CReportFontSet& other) = default;

// The argument is already a copy, so swapping with it leaves this set untouched if copying throws,
// and self-assignment works.
CReportFontSet& CReportFontSet::operator=(CReportFontSet other) {
    Swap(other);
    return *this;
}

void CReportFontSet::Swap(CReportFontSet& other) noexcept {
    for (int i = 0; i < kSlots; ++i)
        std::swap(m_faces[static_cast<std::size_t>(i)], other.m_faces[static_cast<std::size_t>(i)]);
    std::swap(m_sizes, other.m_sizes);
}

// Null means a bad slot, no font manager or a refused request; callers must check before selecting
// the font.
CFontRef* CReportFontSet::GetFont(int slot) const {
    if (slot < 0 || slot >= kSlots || !g_pFontMgr)
        return nullptr;
    CFontRef* font = nullptr;
    const int kind = (slot == 0 || slot == 2) ? 0 : 1;
    if (!g_pFontMgr->GetFont(kind, m_faces[static_cast<std::size_t>(slot)].GetString(),
                             m_sizes[static_cast<std::size_t>(slot)], &font))
        return nullptr;
    return font;
}

CString CReportFontSet::SetFace(int slot, const CString& face) {
    if (slot < 0 || slot >= kSlots)
        return CString();
    CString old = m_faces[static_cast<std::size_t>(slot)];
    m_faces[static_cast<std::size_t>(slot)] = face;
    return old;
}

// Returns the size it replaces. A 0 can mean either a bad slot or a stored 0.
int CReportFontSet::SetSize(int slot, int size) {
    if (slot < 0 || slot >= kSlots)
        return 0;
    return std::exchange(m_sizes[static_cast<std::size_t>(slot)], size);
}

CString CReportFontSet::GetFace(int slot) const {
    return slot >= 0 && slot < kSlots ? m_faces[static_cast<std::size_t>(slot)] : CString();
}

int CReportFontSet::GetSize(int slot) const {
    return slot >= 0 && slot < kSlots ? m_sizes[static_cast<std::size_t>(slot)] : 0;
}

// ---- value operations -----------------------------------------------------------------

SummaryType GetSummaryType(const char* code) {
    if (!code)
        return SUMMARY_NONE;
    static const std::pair<const char*, SummaryType> kCodes[] = {
        {"F022", SUMMARY_F022}, {"F030", SUMMARY_F030}, {"F031", SUMMARY_F031},
        {"F040", SUMMARY_F040}, {"Q011", SUMMARY_Q011},
    };
    // The whole code must match, case included; a longer string that merely starts with one of
    // these yields SUMMARY_NONE.
    for (const auto& [text, type] : kCodes)
        if (std::strcmp(code, text) == 0)
            return type;
    return SUMMARY_NONE;
}

// Returns units, not a price: with two decimals 12.345 becomes about 1234.5, the half and the
// slack lift it just past 1235, and trunc gives 1235; -12.345 gives -1235. Without an attribute
// the value comes back unscaled. NaN passes through, so callers test for it before casting.
double RoundPriceUnits(const CStockAttr* attr, double value) {
    if (!attr)
        return value;
    if (value == 0)
        return 0;
    // half away from zero; a value a representation step below the half
    // (12.345 is 12.34499...) still counts as the half
    const double x = value * Pow10(attr->GetDecimalPt());
    const double slack = std::fabs(x) * 1e-12 + 1e-9;
    return x > 0 ? std::trunc(x + 0.5 + slack) : -std::trunc(-x + 0.5 + slack);
}

// Inverse of the scaling above: 12345 units with two decimals give 123.45. Without an attribute
// the units are returned as they are.
double UnitsToPrice(const CStockAttr* attr, int units) {
    if (!attr)
        return units;
    return units / Pow10(attr->GetDecimalPt());
}

// The format counts only without an attribute; otherwise the symbol's own price notation is used.
// NaN or a price whose units do not fit an int gives an empty text.
CString FormatPrice(double value, const CStockAttr* attr, const char* format) {
    CString text;
    if (!attr) {
        text.Format(format ? format : "%.2f", value);
        return text;
    }
    const double units = RoundPriceUnits(attr, value);
    if (units != units || units >= 2147483648.0 || units < -2147483648.0)
        return text;
    attr->GetPriceString(static_cast<int>(units), text, 0);
    return text;
}

bool IsAtLimitUp(const CStockKey* key) { return key && PriceAtLimit(key, key->GetField(48), true); }
bool IsAtLimitDown(const CStockKey* key) { return key && PriceAtLimit(key, key->GetField(48), false); }
bool IsPriceAtLimitUp(const CStockKey* key, double price) {
    return key && PriceAtLimit(key, RoundPriceUnits(key, price), true);
}
bool IsPriceAtLimitDown(const CStockKey* key, double price) {
    return key && PriceAtLimit(key, RoundPriceUnits(key, price), false);
}

bool IsSymbolType6(const CStockAttr* attr) { return attr && attr->GetSymbolType() == 6; }

CString GetQuoteSymbolID(const CString& symbolId) {
    char buffer[24];
    std::memset(buffer, 0, sizeof buffer);
    // An empty id or a failed lookup returns the caller's id, as does an empty result further
    // down.
    if (symbolId.IsEmpty() || !VDGetTarvelID(-1, symbolId.GetString(), buffer))
        return symbolId;
    buffer[sizeof buffer - 1] = '\0';
    return buffer[0] ? CString(buffer) : symbolId;
}

QuoteValueText GetLastPriceText(const CStockKey* key) {
    if (!key)
        return Missing();
    const int v = key->GetField(48);
    if (!IsValidQuoteValue(v, key->GetSymbolType(), key->GetSubType()))
        return Missing();
    QuoteValueText r;
    r.Value = v;
    key->GetFieldString(48, r.Text);
    return r;
}

QuoteValueText GetChangeText(const CStockKey* key) { return FieldText(key, 78); }
QuoteValueText GetChangeRatioText(const CStockKey* key) { return FieldText(key, 79); }

QuoteValueText GetVolumeText(const CStockKey* key) {
    if (!key)
        return Missing();
    const int v = key->GetField(52);
    // The missing marker is replaced by a negative number, so it cannot pass as a volume.
    if (!IsValidNonNegative(v == QuoteValueText::kMissing ? -2147483648.0 : static_cast<double>(v)))
        return Missing();
    QuoteValueText r;
    r.Value = v;
    CString text;
    FormatQuoteValue(key->GetID(0), key->GetSymbolType(), key->GetSubType(), &text, v, 52, key->GetField(13),
                     key->GetField(128), nullptr, 0);
    r.Text = CNumberUtil::ConvertNumber(text, -1);
    return r;
}
