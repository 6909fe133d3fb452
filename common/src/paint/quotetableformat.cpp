// The column formatter of the quote-table engine: one cell of one quote
// field of one symbol. Most columns show the key's own text of the field; the
// exceptions (reformatted volumes, scaled values, labels, captions, the price
// difference of column 485, the option and warrant columns) follow below.
// The cell also carries the extras and the quote fields 12 and 5 that the
// engine's change test compares.
#include "common/paint/quotetablemodel.h"

#include "common/stock/exchauthdlg.h"
#include "common/stock/quotecheck.h"
#include "common/paint/quotecell.h"
#include "common/paint/quoteformat.h"
#include "common/stock/stockmgr.h"
#include "common/symbol/symbolinput.h"
#include "qvsymbol/qvsymbol.h"
#include "qvstock/calcengine.h"
#include "qvstock/qvstock.h"
#include "resources/strings.h"
#include "win32/encoding.h"

#include <cmath>
#include <cstdlib>
#include <string>

using quotetable::kMissing;
using quotetable::kMissingDouble;

namespace {

// Both ends belong to the range.
bool In(int v, int first, int last) { return v >= first && v <= last; }

// Quote field 5 as stored in a cell: 54 counts as 48 unless the symbol shows
// its prices from the alternative fields.
int StoredStatus(CStockKey* key) {
    const int status = key->GetField(FID_STATUS);
    // Storing 54 as 48 means that a move between these two states leaves the stored status equal,
    // so a comparison of cells sees no change.
    if (status == 54 && !UsesStatusPriceField(key)) return 48;
    return status;
}

// Redirects a field number to its alternative when the symbol takes its prices from there. Reads
// that must agree on the source of a price have to go through this.
int Mapped(CStockKey* key, int field) { return UsesStatusPriceField(key) ? MapFieldCodeChar(field) : field; }

// The columns read from another listing of the row's instrument (the
// related key): 217 its last price in its own decimals, 66 that price less
// the row's own (a basis or premium), in the row's decimals with its sign.
// "--" and the missing value without a related key or without either price.
void FormatRelatedListingCell(CStockKey* key, CStockKey* related, int field, CString& text, int& value) {
    text = "--";
    value = kMissing;
    if (!key || !related) return;
    CString shown;
    const int other = related->GetFieldString(Mapped(related, FID_PRICE), shown, 0);
    // A price of zero or less counts as no price, as it does for the row's own price below.
    if (other == kMissing || other <= 0) return;
    // Column 217 needs only the related price, so it is finished before the row's own price is
    // asked for.
    if (field == 217) {
        text = shown;
        value = other;
        return;
    }
    const int own = key->GetField(Mapped(key, FID_PRICE));
    if (own == kMissing || own <= 0) return;
    // Brings both prices to the row's decimals before subtracting. A related price of 100.50 held
    // as 10050 with two decimals becomes 100500 for a row with three; less an own price of 100400
    // this leaves 100, which is 0.100.
    const double scaled = other * std::pow(10.0, key->GetDecimalPt() - related->GetDecimalPt());
    // Rounds instead of truncating, because a power such as 0.1 is inexact and the product may
    // fall just below the whole number.
    value = static_cast<int>(std::lround(scaled)) - own;
    key->GetBaseDifString(value, text);
}

// The key's scale field: 176 for symbol type 12, else 128.
int QuoteScale(CStockKey* key) {
    if (!key || !key->IsQuoteValid()) return kMissing;
    return key->GetField(key->GetSymbolType() == 12 ? FID_EMG_VOLUME_UNIT : FID_VOLUME_UNIT);
}

// Type 16 on exchange 12 is scaled like type 12, but QuoteScale still reads field 128 for it,
// since only type 12 uses field 176.
bool IsEmergingScaled(CStockKey* key) {
    const int type = key->GetSymbolType();
    return type == 12 || (type == 16 && key->GetExchID() == 12);
}

// Volumes of the order book (22-26, 32-36) and the like: emerging stocks
// scale the text's number; other types reformat the value.
void FormatScaledVolume(CStockKey* key, int field, int& value, CString& text, bool keepValue, bool onlyListedTypes) {
    if (value == kMissing) return;
    const int scale = QuoteScale(key);
    if (IsEmergingScaled(key)) {
        // Emerging stocks keep the key's own text while their scale is unknown.
        if (scale == kMissing) return;
        // The scale is applied to the number in the key's text, not to value: "3" with a scale of
        // 1000 gives 3000. The same scale goes along as the multiplier, which FormatQuoteValue
        // takes out again for the volume fields of type 12.
        const int scaled = static_cast<int>(std::atof(text) * scale);
        FormatQuoteValue(key->GetID(), key->GetSymbolType(), key->GetSubType(), &text, scaled, field,
                         key->GetField(FID_REF_VOLUME), scale, nullptr, 0);
        // With keepValue the cell holds on to the key's raw value while the text shows the scaled
        // one, as for columns 72, 74 and 102.
        if (!keepValue) value = scaled;
        return;
    }
    const int type = key->GetSymbolType();
    // With onlyListedTypes, types other than 2 to 4 and 16 keep the key's own text. Emerging
    // stocks have already returned above and are not affected by this flag.
    if (!onlyListedTypes || In(type, 2, 4) || type == 16) FormatStockKeyValue(key, &text, value, field);
}

// Number of characters of a text (the value of text-only columns).
int CharCount(const CString& text) {
    // Counts UTF-16 units, not bytes: a Chinese character that takes three bytes in UTF-8 usually
    // counts as one.
    return static_cast<int>(win32::Utf8ToUtf16(std::string_view(text.GetString(), text.GetLength())).size());
}

// Stores the direction from the previous price to the last one in extra 51: 1 for a rise, 2 for a
// fall, 3 for equal or unusable prices. Other symbol types store the side in extra 53 instead.
void SetCompareExtra(CQuoteCellValue& cell, CStockKey* key) {
    const int type = key->GetSymbolType();
    if (type == 2 || type == 3 || type == 4 || type == 11 || type == 15) {
        CString t;
        const int a = key->GetFieldString(FID_PREV_PRICE, t, 0);
        const int b = key->GetFieldString(FID_PRICE, t, 0);
        const int sub = key->GetSubType();
        if (IsValidQuoteValue(a, type, sub) && IsValidQuoteValue(b, type, sub))
            cell.m_extras[51] = a < b ? 1 : a > b ? 2 : 3;
        else
            cell.m_extras[51] = 3;
    } else {
        cell.m_extras[53] = key->GetField(FID_SIDE);
    }
}

// Column 485: the last price's difference to the server attribute 381.
void FormatServerDifference(CStockKey* key, CStockKey* third, int& value, CString& text) {
    text = "--";
    value = kMissing;
    const int p = key->GetField(FID_REF);
    CString server;
    key->GetServerStockInfoString(381, server);
    int r = kMissing;
    if (!server.IsEmpty() && server != "0" && server.CompareNoCase("--") != 0) {
        // The server text brings its own precision: "12.5" has one digit after the point and
        // becomes 125, while "12" has none and stays 12.
        const int dot = server.Find('.');
        const int decimals = dot < 0 ? 0 : server.GetLength() - dot - 1;
        r = static_cast<int>(std::atof(server) * std::pow(10.0, decimals));
    }
    const int type = key->GetSymbolType();
    const int sub = key->GetSubType();
    // A zero normally counts as no value. The key's number may be zero for subtype 1 of a type
    // other than 0, the server's only for type 6 with subtype 1.
    if (p == kMissing || (p == 0 && !(type != 0 && sub == 1)) || r == kMissing || (r == 0 && !(type == 6 && sub == 1)))
        return;
    value = key->CalcPriceDiff(p, r);
    // The divisor uses the larger decimal count of the two keys, while the digits written come
    // from FindSpread, held between 0 and 4. A value of 150 with two decimals and one shown digit
    // reads "1.5".
    const int decimals = std::max(key->GetDecimalPt(), third ? third->GetDecimalPt() : 0);
    int shown = 0;
    key->FindSpread(1, &shown);
    if (shown < 1) shown = 0;
    if (shown > 4) shown = 4;
    const double divisor = decimals >= 0 && decimals <= 9 ? std::pow(10.0, decimals) : 1.0;
    text.Format("%.*f", shown, value / divisor);
}

// The market text of quote field 207.
CString RightText(CStockKey* key) {
    // Only these four codes have a text; an empty or different one gives "--".
    CString right;
    key->GetFieldString(FID_RIGHT, right, 0);
    if (right == "C") return CStrUtil::LoadResourceString(59286);
    if (right == "P") return CStrUtil::LoadResourceString(59287);
    if (right == "U") return CStrUtil::LoadResourceString(59371);
    if (right == "B") return CStrUtil::LoadResourceString(59372);
    return "--";
}

} // namespace

namespace quotetable {

// FormatCell blanks these columns and FormatDerivedCell computes them. The exceptions are 272 and
// 273, which FormatCell also reads directly.
BOOL IsDerivedField(int f) { return In(f, 137, 144) || f == 213 || In(f, 261, 273) || f == 320 || f == 321 || f == 373; }

BOOL IsWarrantOnlyField(int f) { return f == 141 || In(f, 261, 264); }

// The listed columns can be filled while the trade date is still zero. Any column not listed shows
// "--" until then, so a new static column has to be added here.
BOOL NeedsLiveQuote(int f) {
    const bool without = f == 1 || f == 2 || f == 81 || In(f, 129, 131) || In(f, 134, 136) || In(f, 155, 157) ||
                         f == 160 || f == 164 || In(f, 207, 212) || In(f, 323, 346) || In(f, 358, 362) || f == 380 ||
                         f == 382 || f == 385 || f == 386 || f == 393;
    return without ? FALSE : TRUE;
}

// A column not listed here yields 1, so a new one counts as highlighted unless it is added.
int IsHighlightField(int f) {
    switch (f) {
    case 1: case 2: case 47: case 68: case 80: case 81: case 99: case 100: case 126: case 134: case 155: case 156:
    case 157: case 160: case 161: case 164: case 168: case 207: case 208: case 211: case 212: case 380: case 382:
    case 385: case 386: case 393:
        return 0;
    default:
        return 1;
    }
}

BOOL IsStatusCompareField(int f) { return f == 1 || f == 2 || f == 47 || In(f, 155, 157) || f == 164; }

// For columns 49 and 50 a new field 12 counts as a change even when the price stays the same.
BOOL IsSideFieldChanged(int f, int newField12, int oldField12) {
    return (f == 49 || f == 50) && newField12 != oldField12;
}

BOOL IsOptionSymbolType(int t) {
    return t == 6 || t == 7 || t == 9 || t == 10 || t == 13 || t == 14 || t == 18 || t == 19;
}

// Decides which cells receive the comparison price and the two limits as extras at the end of
// FormatCell.
BOOL IsPriceColumn(int f) {
    return In(f, 6, 11) || In(f, 17, 21) || In(f, 27, 31) || f == 39 || In(f, 48, 50) || f == 77 || In(f, 82, 85) ||
           f == 103 || f == 104 || f == 193 || f == 195 || In(f, 226, 228) || f == 253;
}

BOOL IsFactorColumn(int f) { return f == 13 || f == 16 || f == 51 || f == 52 || In(f, 61, 65) || f == 96; }

namespace {
// Takes what follows the last dot, so "ABC.X.TW" gives "TW"; an id without a dot gives an empty
// text.
CString ExchangePart(const CString& id) {
    const int dot = id.ReverseFind('.');
    return dot < 0 ? CString() : id.Mid(dot + 1);
}

// The exchange of a symbol id as the symbol table knows it ("%d" of its
// exchange id; empty for a symbol it does not know), or, without a symbol
// table, the text after the id's last '.'.
CString ExchangeOfSymbol(const CString& id) {
    CSymbolTableMgr* table = g_pStockMgr ? g_pStockMgr->GetSymbolTableMgr() : nullptr;
    // The two branches return different kinds of text, a name from the id or a number from the
    // table. Results may be compared only when both ids went through the same branch, as in
    // GetWarrantCrossMarketFlag.
    if (!table) return ExchangePart(id);
    CString code;
    int exchange = 0;
    if (!table->GetSymbolAndExchID(id, code, exchange)) return CString();
    CString text;
    text.Format("%d", exchange);
    return text;
}
} // namespace

void GetUnderlyingSymbolID(CStockKey* key, CString& id, bool bExchangeOnly) {
    id.Empty();
    if (!key) return;
    id = key->GetSpotID();
    // Only warrants fall back to the underlying field, and the placeholder "--" is turned into an
    // empty id so that callers need just one test.
    if (id.IsEmpty() && CWarrantCalcEngine::IsWarrantSymbol(key->GetSymbolType(), key->GetSubType())) {
        key->GetFieldString(FID_UNDERLYING, id, 0);
        if (id == "--") id.Empty();
    }
    // An id without a dot is returned whole even when only the exchange was asked for.
    if (bExchangeOnly && !id.IsEmpty() && id.Find('.') >= 0) id = ExchangePart(id);
}

// Returns TRUE when the question cannot be decided or both symbols share an exchange. Only with
// two different known exchanges do the later tests run, and each of them can turn the answer to
// FALSE. CalcDerivedValue passes the result on to the warrant calculation.
BOOL GetWarrantCrossMarketFlag(CStockKey* key, CStockKey* related) {
    if (!key || !related || !g_pStockMgr) return TRUE;
    const CString a = related->GetID();
    const CString b = key->GetID();
    if (a.IsEmpty() || b.IsEmpty() || a == "--" || b == "--") return TRUE;
    const CString ea = ExchangeOfSymbol(a);
    const CString eb = ExchangeOfSymbol(b);
    if (ea.IsEmpty() || eb.IsEmpty() || ea.CompareNoCase(eb) == 0) return TRUE;
    CString name;
    if (!g_pStockMgr->LookUpSymbolGetString(SYMFLD_NAME, a, "", name) || name.IsEmpty()) return FALSE;
    // An exchange whose login information (kind 28) holds a value is not
    // priced across markets.
    int loginValue = 0;
    if (GetLoginInfoInt(std::to_string(related->GetExchID()).c_str(), loginValue)) return FALSE;
    CString text;
    // The last test is a trial calculation: the pair qualifies only if an implied volatility above
    // zero comes out. The text is discarded.
    return key->GetWarrantFieldString(FID_OPT_IMPLIED_VOL, related, nullptr, 1, text) > 0 ? TRUE : FALSE;
}

// Returns 1 only when the table finds the symbol and its exchange is not empty. FormatCell uses
// this to keep columns such as 81, 129 and 134 from showing data for unknown symbols.
int HasSymbolTableEntry(CStockKey* key) {
    if (!key || !g_pStockMgr) return 0;
    const CString id = key->GetID();
    if (id.IsEmpty()) return 0;
    CString exch;
    if (!g_pStockMgr->LookUpSymbolGetString(SYMFLD_EXCH, id, "", exch)) return 0;
    return exch.IsEmpty() ? 0 : 1;
}

} // namespace quotetable

using namespace quotetable;

// Fills one cell in three stages: a single branch chosen by the column number sets text and value,
// then price columns get their extras, then the common fields are stored. The first matching
// branch wins, so special cases must stand before the general one. Derived columns are only
// blanked here and need FormatDerivedCell afterwards.
void CQuoteRowData::FormatCell(CStockKey* key, CStockKey* related, CStockKey* third, int n, CQuoteCellValue& cell,
                               CTime changeTime) {
    cell.m_text.Empty();
    cell.m_value = kMissing;
    // Without a key or a trading date the cell becomes a placeholder with -1 in value, field 12
    // and status. This path leaves the change time and the change mark as they were.
    if (!key || (key->GetField(FID_TRADE_DATE) == 0 && NeedsLiveQuote(n))) {
        cell.m_value = -1;
        cell.m_fieldId = n;
        cell.m_text = "--";
        cell.m_field12 = -1;
        cell.m_status = -1;
        return;
    }
    CString& text = cell.m_text;
    int& value = cell.m_value;
    const int type = key->GetSymbolType();
    // Branches clear this flag when the cell is complete apart from the common fields; it then
    // gets neither the fallback text of column 2 nor the price extras.
    bool stepA = true;
    bool priceExtrasOnly = false;   // 49 and 50: the price extras, then D

    // Type 12 reads the field unmapped and keeps the key's own text; all other types use the
    // mapped field and reformat it.
    if (n == 13 || n == 51 || n == 52 || n == 469 || n == 470) {
        if (type == 12) {
            value = key->GetFieldString(n, text, 0);
        } else {
            value = key->GetFieldString(Mapped(key, n), text, 0);
            if (value != kMissing) FormatStockKeyValue(key, &text, value, n);
        }
        if (n == 51) SetCompareExtra(cell, key);
    } else if (n == 14 || n == 15 || In(n, 40, 43) || In(n, 61, 65) || n == 97 || n == 98) {
        value = key->GetFieldString(Mapped(key, n), text, 0);
        if (value != kMissing) FormatStockKeyValue(key, &text, value, n);
    } else if (In(n, 22, 26) || In(n, 32, 36)) {
        value = key->GetFieldString(n, text, 0);
        FormatScaledVolume(key, n, value, text, false, false);
    } else if (n == 72 || n == 74) {
        value = key->GetFieldString(n, text, 0);
        FormatScaledVolume(key, n, value, text, true, true);
    } else if (n == 49 || n == 50) {
        value = key->GetFieldString(n, text, 0);
        CString t;
        // The implied price is kept beside the shown one, under the column's own number.
        cell.m_extras[n] = key->GetFieldString(n == 49 ? FID_IMPLIED_BID : FID_IMPLIED_ASK, t, 0);
        priceExtrasOnly = true;
        stepA = false;
    } else if (n == 66 || n == 217) {
        // The other listing is the third key here, not the related one.
        FormatRelatedListingCell(key, third, n, text, value);
        stepA = false;
    } else if (n == 272 || n == 273) {
        key->GetDoubleFieldString(n, text);
        // The value is the length of the text, whereas FormatDerivedCell stores the number itself
        // for the same two columns.
        value = CharCount(text);
    } else if (n == 78 || n == 79) {
        value = key->GetFieldString(Mapped(key, n), text, n == 78 ? 1 : 2);
        stepA = false;
    } else if (n == 80) {
        // Without a usable time the cell stays empty instead of showing "--".
        if ((type == 15 && key->GetSubType() != 1) || type == 18 || key->GetField(FID_TIME) <= 0 ||
            key->GetField(FID_TIME) == kMissing) {
            text.Empty();
            value = kMissing;
        } else {
            value = key->GetFieldString(80, text, 0);
        }
        stepA = false;
    } else if (n == 81) {
        if (HasSymbolTableEntry(key)) text = key->GetCurrency();
        value = kMissing;
        stepA = false;
    } else if (In(n, 82, 85)) {
        if (type == 6 && key->GetSubType() == 1 && key->GetField(FID_PRICE) == kMissing) {
            text = "--";
            value = kMissing;
        } else {
            value = key->GetFieldString(n, text, 0);
        }
    } else if (n == 101 || n == 102) {
        value = key->GetFieldString(n, text, 0);
        if (value != kMissing) {
            const int a = key->GetField(n == 101 ? FID_IMPLIED_BID_VOLUME : FID_IMPLIED_ASK_VOLUME);
            const int b = key->GetField(n == 101 ? FID_IMPLIED_BID : FID_IMPLIED_ASK);
            // The addition is done unsigned because signed overflow is undefined in C++; a large
            // sum simply wraps.
            const int s = static_cast<int>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
            // If the sum equals the missing marker, only type 15 outside sub-exchanges H and S
            // still gets the extra and the scaled volume. The others keep the key's text as it is.
            if (s != kMissing || (type == 15 && key->GetSubExchange() != "H" && key->GetSubExchange() != "S")) {
                cell.m_extras[n == 101 ? 387 : 391] = s;
                FormatScaledVolume(key, n, value, text, n == 102, false);
            }
        }
        stepA = false;
    } else if (n == 114 || n == 151 || n == 214 || n == 476) {
        std::vector<double> none;
        if (type == 9)
            key->GetOptFieldString(n, none, related, text, 0);
        else
            key->GetWarrantFieldString(n, related, nullptr, 1, text);
        value = CharCount(text);
    } else if (n == 129 || n == 130) {
        if (HasSymbolTableEntry(key)) {
            value = key->GetFieldString(n, text, 0);
        } else {
            text = "--";
            value = kMissing;
        }
    } else if (n == 134 || n == 135) {
        if (HasSymbolTableEntry(key)) {
            value = key->GetFieldString(n, text, 0);
            if (text.IsEmpty()) value = kMissing;
        } else {
            text.Empty();
            value = kMissing;
        }
    } else if (IsDerivedField(n) && n != 272 && n != 273) {
        // Left empty on purpose: the calculation needs the parameter values that only
        // FormatDerivedCell receives.
        text.Empty();
        value = kMissing;
    } else if (n == 158) {
        text = "--";
        const double v = key->GetStockValue();
        // Either of the two missing markers may come back, so both are tested before formatting.
        if (v != QV_MISSING_DBL && v != kMissingDouble) {
            if (CStockKey::IsShowStockValueFieldAsVol(type))
                FormatStockKeyValue(key, &text, std::trunc(v), FID_TOTAL_VOLUME);
            else
                FormatMarketValue(v, &text);
        }
        // The value stays missing even when a text is shown, so for this column only the text
        // carries information.
        value = kMissing;
        stepA = false;
    } else if (n == 159 || n == 160) {
        const double v = key->GetDoubleFieldString(n, text);
        // The integer holds four decimals of the text: "1.25" becomes 12500.
        value = v == kMissingDouble || v == QV_MISSING_DBL ? kMissing : static_cast<int>(std::atof(text) * 10000);
    } else if (n == 161) {
        value = key->GetFieldString(Mapped(key, 79), text, 0);
        stepA = false;
    } else if (n == 163) {
        value = key->GetFieldString(163, text, 0);
        if (value != kMissing) {
            const int scale = QuoteScale(key);
            if (IsEmergingScaled(key)) {
                if (scale != kMissing) {
                    // Follows the pattern of FormatScaledVolume, but passes field 163 itself as
                    // the reference value. Other symbols hand over the raw value with field 128 as
                    // multiplier.
                    value = static_cast<int>(std::atof(text) * scale);
                    FormatQuoteValue(key->GetID(), type, key->GetSubType(), &text, value, 163, key->GetField(163),
                                     scale, nullptr, 0);
                }
            } else {
                FormatQuoteValue(key->GetID(), type, key->GetSubType(), &text, value, 163, key->GetField(163),
                                 key->GetField(FID_VOLUME_UNIT), nullptr, 0);
            }
        }
        stepA = false;
    } else if (n == 167) {
        value = key->GetFieldString(167, text, 0);
        stepA = false;
    } else if (n == 186) {
        key->GetStockInfoString(186, text);
        value = std::atoi(text);
        // A count below 1 also covers an empty or unreadable text, for which atoi gives 0; field
        // 176 then replaces both text and value.
        if (value < 1) value = key->GetFieldString(176, text, 0);
        stepA = false;
    } else if (In(n, 199, 204)) {
        value = key->GetFieldString(n, text, 2);
    } else if (n == 207) {
        text = RightText(key);
        value = kMissing;
        stepA = false;
    } else if (n == 208) {
        CString id;
        key->GetFieldString(FID_UNDERLYING, id, 0);
        // Without an underlying id the text stays empty, as cleared at the top.
        if (!id.IsEmpty() && id != "--") text = GetSymbolCaption(id, CString(), TRUE);
        value = kMissing;
        stepA = false;
    } else if (n == 375 || n == 377 || n == 378) {
        value = key->GetFieldString(n, text, 0);
        // Rewrites the key's number with a unit, so "1234567" becomes "1.23M"; value keeps the raw
        // field.
        if (text != "--") FormatShortScaleUnits(std::atof(text), &text, 1);
    } else if (n == 383) {
        CString server;
        if (key->GetServerStockInfoString(383, server) && !server.IsEmpty() && server != "--") {
            // The text is rounded to three decimals while the value keeps only the whole part:
            // "12.3456" gives "12.346" and 12.
            const double v = std::atof(server);
            value = static_cast<int>(v);
            text.Format("%.3f", v);
        } else {
            text = "0";
            value = kMissing;
            stepA = false;
        }
    } else if (n == 393) {
        text = key->GetField(FID_STATUS) == 51 ? CStrUtil::LoadResourceString(40055) : CString("--");
        value = kMissing;
        stepA = false;
    } else if (n == 485) {
        FormatServerDifference(key, third, value, text);
        stepA = false;
    } else {
        value = key->GetFieldString(Mapped(key, n), text, 0);
    }

    if (stepA) {
        // Column 2 falls back to the text of field 1 when its own is empty.
        if (n == 2 && text.IsEmpty()) key->GetFieldString(1, text, 0);
    }
    if ((stepA || priceExtrasOnly) && IsPriceColumn(n)) {
        CString t;
        // Columns 48 and 253 do not carry extra 48; both limits are stored for all price columns.
        if (n != 48 && n != 253) cell.m_extras[48] = key->GetFieldString(48, t, 0);
        cell.m_extras[10] = key->GetField(FID_LIMIT_UP);
        cell.m_extras[11] = key->GetField(FID_LIMIT_DOWN);
    }
    // Step D.
    cell.m_fieldId = n;
    cell.m_changeTime = changeTime;
    cell.m_changed = 0;
    // Stored together with the status for every column that passes the first check, so later
    // comparisons see the state in which the text was made.
    cell.m_field12 = key->GetField(FID_TRADE_MODE);
    cell.m_status = StoredStatus(key);
}

// Completes the columns that FormatCell leaves blank. For any other column text and value stay as
// they are and only the common fields are refreshed.
void CQuoteRowData::FormatDerivedCell(CStockKey* key, CStockKey* related, int n, CQuoteCellValue& cell,
                                      CTime changeTime, const CQuoteUpdateContext& context) {
    if (In(n, 137, 144) || In(n, 261, 271) || n == 320 || n == 321 || n == 373) {
        cell.m_value = CalcDerivedValue(key, related, n, cell.m_text, context.m_values);
    } else if (n == 213) {
        cell.m_text = "--";
        cell.m_value = kMissing;
        CString v1;
        // Column 213 is calculated only with a related key and only when attribute V1 of group 102
        // is absent or empty; otherwise "--" remains.
        if (key && !(key->GetExtAttrField(102, "V1", v1) && !v1.IsEmpty()) && related) {
            CString t;
            related->GetFieldString(FID_PRICE, t, 0);
            double u = std::atof(t);
            // Falls back to the reference price when the text of the last price holds no positive
            // number, as with "--", which atof reads as 0.
            if (!(u > 0)) {
                related->GetFieldString(FID_REF, t, 0);
                u = std::atof(t);
            }
            key->GetFieldString(FID_STRIKE, t, 0);
            const double k = std::atof(t);
            if (u > 0 && k > 0) {
                CString v4;
                key->GetExtAttrField(101, "V4", v4);
                // Gives the distance from the strike in percent, positive when the underlying is
                // above it for "C" and below it otherwise. With 110 against a strike of 100, "C"
                // gives "10.00" and any other code "-10.00".
                const double d = v4.CompareNoCase("C") == 0 ? u - k : k - u;
                cell.m_text.Format("%.2f", d * 100 / k);
                cell.m_value = cell.m_text.GetLength();
            }
        }
    } else if (n == 272 || n == 273) {
        if (key) {
            const double v = key->GetDoubleFieldString(n, cell.m_text);
            cell.m_value = v == kMissingDouble || v == QV_MISSING_DBL ? kMissing : CDataTypeConvert::DoubleToLong(v);
        }
    }
    cell.m_fieldId = n;
    cell.m_changeTime = changeTime;
    cell.m_changed = 0;
    // Columns 268 to 270 take field 12 and the status from the related key. If that key is null,
    // both keep their earlier content.
    CStockKey* source = In(n, 268, 270) ? related : key;
    if (source) {
        cell.m_field12 = source->GetField(FID_TRADE_MODE);
        cell.m_status = StoredStatus(source);
    }
}

int CQuoteRowData::CalcDerivedValue(CStockKey* key, CStockKey* related, int n, CString& text,
                                    const std::vector<double>& values) {
    text = "--";
    if (!key) return kMissing;
    double d = kMissingDouble;
    // The calculation works on a copy, so the values of the update context stay unchanged for the
    // next cell.
    std::vector<double> params = values;
    // Warrant-only fields take this path whatever the symbol type; the remaining fields need a
    // warrant here or an option type below.
    if (IsWarrantOnlyField(n) || CWarrantCalcEngine::IsWarrantSymbol(key->GetSymbolType(), key->GetSubType())) {
        d = key->GetWarrantFieldString(n, related, &params, GetWarrantCrossMarketFlag(key, related), text);
    } else if (!IsOptionSymbolType(key->GetSymbolType())) {
        return kMissing;
    } else {
        d = key->GetOptFieldString(n, params, related, text, 0);
    }
    if (d == kMissingDouble || d == QV_MISSING_DBL || text.CompareNoCase("--") == 0) return kMissing;
    // These two columns use the returned number, while the rest are read from the text and so
    // match what is displayed.
    if (n == 268 || n == 269) return static_cast<int>(std::trunc(d));
    // Fields 137 to 140 and 144 keep four decimals and the others two, so a text of "0.5" becomes
    // 5000 or 50.
    const double factor = (In(n, 137, 140) || n == 144) ? 10000.0 : 100.0;
    return static_cast<int>(std::atof(text) * factor);
}
