// The text colour of a quote value (see fieldcolor.h).
#include "common/paint/fieldcolor.h"

#include "common/base/appwnd.h"
#include "common/frame/framepages.h"
#include "common/paint/colorset.h"
#include "common/stock/quotecheck.h"
#include "qvstock/stockkey.h"

#include <cstdlib>
#include <utility>

namespace {

// Chooses the text colour of a quote field from its number, its value and the colour scheme.
// GetQuoteFieldColor reads the field's rule and either hands over to GetTickFieldColor or
// GetFieldValueColor or uses the rule itself as the colour. Both can end in GetCompareColor, which
// sets a price against the limits and the reference price. No state is kept between calls, and
// without a scheme the functions returning a colour to callers give 0.
bool InRange(int field, int first, int last) { return field >= first && field <= last; }

bool IsOneOf(int field, std::initializer_list<int> list) {
    for (int f : list)
        if (f == field) return true;
    return false;
}

// Fields compared with the reference price.
bool IsComparedField(int field) {
    return InRange(field, 6, 11) || InRange(field, 17, 21) || InRange(field, 27, 31) || field == 39 ||
           InRange(field, 48, 50) || field == 77 || InRange(field, 82, 85) || field == 268 || field == 468;
}

// Fields coloured red when their value is negative.
bool IsNegativeValueField(int field) {
    return IsOneOf(field, {130, 154, 162, 188, 206, 275, 276, 277, 279, 280, 281, 282, 283, 287, 297, 301, 303,
                           304, 314, 383});
}

bool IsFullScreenBare(CWnd* mainFrame) {
    auto* frame = dynamic_cast<IFramePages*>(mainFrame);
    return frame && frame->GetScreenMode() == 2;
}

// 0 flat, 1 fall, 2 rise of a state text.
COLORREF StateColor(const CString& text, COLORREF flat, COLORREF rise, COLORREF fall) {
    // Empty or non-numeric text makes atoi return 0 and so ends up flat.
    switch (std::atoi(text.GetString())) {
    case 1: return fall;
    case 2: return rise;
    default: return flat;
    }
}

COLORREF SignColor(int value, COLORREF flat, COLORREF rise, COLORREF fall) {
    // The missing marker is an ordinary int, so it must be caught before the sign test or it would
    // be coloured as a real value.
    if (value == QV_MISSING || value == 0) return flat;
    return value > 0 ? rise : fall;
}

} // namespace

BOOL IsUncolouredField(int field) {
    return IsOneOf(field, {1, 2, 3, 47, 80, 81, 99, 100, 126, 129, 132, 134, 135, 152, 153, 155, 156, 157, 160, 161,
                           164, 168, 253})
               ? TRUE
               : FALSE;
}

BOOL UsesValueColourRule(int field) {
    // Not the same set as IsComparedField: 468 is absent here, so GetTickFieldColor sends it
    // straight to GetCompareColor with the last price, while 78, 79, 103, 269 and 270 are extra.
    return InRange(field, 6, 11) || InRange(field, 17, 21) || InRange(field, 27, 31) || field == 39 ||
                   InRange(field, 48, 50) || InRange(field, 77, 79) || InRange(field, 82, 85) || field == 103 ||
                   InRange(field, 268, 270)
               ? TRUE
               : FALSE;
}

BOOL GetSignFieldColor(CColorSet* scheme, int field, int value, COLORREF* out) {
    if (!scheme) return FALSE;
    const COLORREF flat = scheme->GetColor(CLR_FLAT);
    // Fields 130, 154 and 162 are also in IsNegativeValueField. Here they get rise or fall by
    // value; GetFieldValueColor gives them the negative colour or flat by text.
    if (!IsOneOf(field, {38, 66, 114, 130, 151, 154, 162})) {
        // For other fields the output is still set to flat, and FALSE tells the caller to go on to
        // the next rule.
        if (out) *out = flat;
        return FALSE;
    }
    if (out) *out = SignColor(value, flat, scheme->GetColor(CLR_RISE), scheme->GetColor(CLR_FALL));
    return TRUE;
}

COLORREF GetCompareColor(CWnd* window, CColorSet* scheme, CStockKey* key, int value, int field, int limitSwitch,
                         int equalsLast, int tickMode) {
    if (!scheme) return 0;
    COLORREF rise = scheme->GetColor(CLR_RISE);
    COLORREF fall = scheme->GetColor(CLR_FALL);
    COLORREF upper = scheme->GetColor(CLR_UPPER_LIMIT_TEXT);
    COLORREF lower = scheme->GetColor(CLR_LOWER_LIMIT_TEXT);
    const COLORREF flat = scheme->GetColor(CLR_FLAT);
    if (!key) return flat;
    const int upperPrice = key->GetField(10);
    const int lowerPrice = key->GetField(11);
    const int reference = key->GetField(6);
    // Rule -3 inverts the field: both pairs are exchanged, so that a value at the upper limit also
    // takes the lower limit's colour.
    if (GetFieldColorRule(field, scheme) == -3) {
        std::swap(rise, fall);
        std::swap(upper, lower);
    }
    CWnd* mainFrame = GetMainFrameOfWnd(window);
    if (!mainFrame) return flat;
    const bool bare = !tickMode && IsFullScreenBare(mainFrame);
    const bool bareLimits = bare && limitSwitch;
    // In full-screen mode 2 with the switch on, only a value exactly at a limit gets a limit
    // colour; otherwise field 48 replaces it for the rest of the method. With reference 1000 and
    // upper limit 1100, a value of 950 while field 48 is 1100 goes on as 1100 and returns rise
    // below.
    if (!tickMode && bareLimits) {
        if (value == upperPrice) return upper;
        if (value == lowerPrice) return lower;
        value = key->GetField(48);
    }
    // Without the missing test, a missing value would match a missing limit and be shown as
    // limit-up.
    if (value != QV_MISSING && value == upperPrice) {
        if (bareLimits) return rise;
        if (!tickMode) return upper;
        // In tick mode the value passed in is the last price, so the limit colour is kept for
        // fields that themselves equal it; the others show plain rise.
        return equalsLast ? upper : rise;
    }
    if (value != QV_MISSING && value == lowerPrice) {
        if (bareLimits) return fall;
        if (!tickMode) return lower;
        return equalsLast ? lower : fall;
    }
    if (value == QV_MISSING || reference == QV_MISSING) return flat;
    return value > reference ? rise : value < reference ? fall : flat;
}

COLORREF GetFieldValueColor(CWnd* window, CColorSet* scheme, CStockKey* key, int field, int value, CString text,
                            int limitSwitch) {
    if (!scheme) return 0;
    COLORREF rise = scheme->GetColor(CLR_RISE);
    COLORREF fall = scheme->GetColor(CLR_FALL);
    const COLORREF flat = scheme->GetColor(CLR_FLAT);
    // This swap serves the branches below that use the local colours. GetCompareColor is given the
    // scheme and does its own swap, so handing it swapped colours would undo the inversion.
    if (GetFieldColorRule(field, scheme) == -3) std::swap(rise, fall);

    if (IsComparedField(field)) {
        if (value == QV_MISSING) return flat;
        // Caught before the comparison, where so large a number would count as above the
        // reference.
        if (IsOneOf(field, {17, 27, 49, 50}) && value == 999999999) return flat;
        return GetCompareColor(window, scheme, key, value, field, limitSwitch, 0, 0);
    }
    // These two groups have a fixed colour whatever the value, even a missing one.
    if (IsOneOf(field, {14, 42, 43, 54, 57, 60, 62})) return fall;
    if (IsOneOf(field, {15, 40, 41, 55, 56, 59, 61})) return rise;
    if (field == 51) {
        if (!key) return flat;
        CString scratch;
        // These symbol types compare field 48 with field 82, using the returned numbers; the other
        // types go by the state digit in the text that GetFieldString leaves in scratch.
        if (IsOneOf(key->GetSymbolType(), {2, 3, 4, 11, 15})) {
            const int previous = key->GetFieldString(82, scratch);
            const int last = key->GetFieldString(48, scratch);
            if (previous <= 0 || last <= 0) return flat;
            return last > previous ? rise : last < previous ? fall : flat;
        }
        key->GetFieldString(UsesStatusPriceField(key) ? 473 : 53, scratch);
        return StateColor(scratch, flat, rise, fall);
    }
    if (IsOneOf(field, {78, 163, 167, 180, 199, 200, 201, 202, 203, 204, 269}))
        return SignColor(value, flat, rise, fall);
    if (field == 79 || field == 270) return GetChangeColor(key, scheme);
    // Compared with field 6 alone, so unlike the compared fields above, a value at a limit gets no
    // special colour.
    if (field == 103 || field == 104) {
        if (!key || value == QV_MISSING) return flat;
        CString scratch;
        const int reference = key->GetFieldString(6, scratch);
        if (reference == QV_MISSING) return flat;
        return value > reference ? rise : value < reference ? fall : flat;
    }
    if (IsOneOf(field, {117, 118, 119, 122, 123})) {
        // Only positive values are coloured. 119 is in the list but stays flat, which leaves rise
        // for 117 and 122 and fall for 118 and 123.
        if (value == QV_MISSING || value <= 0 || field == 119 || (key && key->GetSymbolType() == 10)) return flat;
        return field == 117 || field == 122 ? rise : fall;
    }
    if (IsNegativeValueField(field)) {
        // The displayed text decides the sign, and value only rules out missing data. "-3.5%"
        // parses as -3.5 and is negative; "0.00" is flat.
        if (value != QV_MISSING && !text.IsEmpty() && text.CompareNoCase("--") != 0 &&
            std::strtod(text.GetString(), nullptr) < 0)
            return scheme->GetColor(CLR_NEGATIVE);
        return flat;
    }
    if (field == 469) {
        if (!key) return flat;
        CString scratch;
        key->GetFieldString(473, scratch);
        return StateColor(scratch, flat, rise, fall);
    }
    return flat;
}

COLORREF GetTickFieldColor(CWnd* window, CColorSet* scheme, CStockKey* key, int field, int value, CString text,
                           int limitSwitch) {
    if (!scheme) return 0;
    // The order matters: uncoloured fields leave first, then sign fields, then those with a value
    // rule. What remains is coloured by the last price.
    if (IsUncolouredField(field)) return scheme->GetColor(CLR_FLAT);
    COLORREF sign = 0;
    if (GetSignFieldColor(scheme, field, value, &sign)) return sign;
    if (UsesValueColourRule(field)) return GetFieldValueColor(window, scheme, key, field, value, text, limitSwitch);
    if (!key) return scheme->GetColor(CLR_FLAT);
    const int last = key->GetField(48);
    // The last price is compared in place of value. If it is 1100 at an upper limit of 1100, a
    // field of 1100 gets the limit colour and a field of 1050 gets rise.
    const int equalsLast = key->GetField(field) == last ? 1 : 0;
    return GetCompareColor(window, scheme, key, last, field, limitSwitch, equalsLast, 1);
}

COLORREF GetQuoteFieldColor(CWnd* window, CColorSet* scheme, CStockKey* key, int field, int value, int* ruleSwitch,
                            CString text) {
    if (!scheme) return 0;
    const int limitSwitch = ruleSwitch ? *ruleSwitch : 0;
    // A null or zero switch skips the choice by rule, though an inverted field is still swapped
    // inside GetFieldValueColor.
    if (limitSwitch == 0) return GetFieldValueColor(window, scheme, key, field, value, text, 0);
    const int rule = GetFieldColorRule(field, scheme);
    if (rule == -2 || rule == -3) return GetTickFieldColor(window, scheme, key, field, value, text, limitSwitch);
    if (rule == -1) return GetFieldValueColor(window, scheme, key, field, value, text, limitSwitch);
    // Any other rule is taken as a COLORREF, with red in the low byte: 255 is pure red and 0 is
    // black.
    return static_cast<COLORREF>(rule);
}
