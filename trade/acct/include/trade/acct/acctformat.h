#pragma once
// Value formatting shared by the account-query report windows and their rows:
// the window's report font set, price texts in the symbol's own formatting,
// quote-field texts with the missing marker, limit-up and limit-down tests
// and the code mapping of the summary answers.
//
// Prices of the report records are integers in units of the symbol's last
// decimal place; FormatPrice and the limit tests take the shown price as a
// double and round it half away from zero into those units.
#include "win32/cstring.h"

#include <array>

class CFontRef;
class CStockAttr;
class CStockKey;

// The four fonts of a report window: 0 text (band text, cells, header),
// 1 digits (band values), 2 title text, 3 title digits.
class CReportFontSet {
public:
    static constexpr int kSlots = 4;

    // The system parameters' default text and digit faces and font size.
    CReportFontSet();
    CReportFontSet(const CString faces[kSlots], const int sizes[kSlots]);
    CReportFontSet(const CReportFontSet& other);
    CReportFontSet& operator=(CReportFontSet other);
    void Swap(CReportFontSet& other) noexcept;

    // The font of a slot from the application's font factory (kind 0 for
    // slots 0 and 2, 1 for slots 1 and 3); null without a factory or font,
    // or for a slot out of range.
    CFontRef* GetFont(int slot) const;
    // Store a new face or size; the old one is returned (empty / 0 for a
    // slot out of range, which changes nothing).
    CString SetFace(int slot, const CString& face);
    int SetSize(int slot, int size);
    CString GetFace(int slot) const;
    int GetSize(int slot) const;

private:
    std::array<CString, kSlots> m_faces;
    std::array<int, kSlots> m_sizes{};
};

// A quote value and the text shown for it. The missing value is 0x80000000,
// shown with the resource text 39118.
struct QuoteValueText {
    static constexpr int kMissing = static_cast<int>(0x80000000u);
    int Value = kMissing;
    CString Text;
};

// The summary answers by code ("F022" 1 ... "Q011" 5, others 0).
enum SummaryType : int {
    SUMMARY_NONE = 0,
    SUMMARY_F022 = 1,
    SUMMARY_F030 = 2,
    SUMMARY_F031 = 3,
    SUMMARY_F040 = 4,
    SUMMARY_Q011 = 5,
};
SummaryType GetSummaryType(const char* code);

// A price text: with a symbol the value is scaled to units of its last
// decimal, rounded half away from zero, and written by the symbol's price
// formatting; without one, written with `format` (for example "%.2f").
CString FormatPrice(double value, const CStockAttr* attr, const char* format);
// The value in units of the symbol's last decimal, rounded half away from
// zero (without a symbol the value itself).
double RoundPriceUnits(const CStockAttr* attr, double value);
// Units of the last decimal back to a price (without a symbol the units).
double UnitsToPrice(const CStockAttr* attr, int units);

// Whether the key's last price (quote field 48), or a given price, stands at
// the limit-up or limit-down price. The limit comes from the key's quote
// (fields 10 and 11) when it is valid, else from the symbol table (fields 170
// and 171). False for a null key, an unusable price or no limit.
bool IsAtLimitUp(const CStockKey* key);
bool IsAtLimitDown(const CStockKey* key);
bool IsPriceAtLimitUp(const CStockKey* key, double price);
bool IsPriceAtLimitDown(const CStockKey* key, double price);

bool IsSymbolType6(const CStockAttr* attr);
// The quote service's id of a symbol; the id unchanged when it knows none.
CString GetQuoteSymbolID(const CString& symbolId);

// Quote texts of a key: last price (48), change (78), change ratio (79) and
// volume (52). Without a key or a present value: the missing value and 39118.
QuoteValueText GetLastPriceText(const CStockKey* key);
QuoteValueText GetChangeText(const CStockKey* key);
QuoteValueText GetChangeRatioText(const CStockKey* key);
QuoteValueText GetVolumeText(const CStockKey* key);
