#pragma once
// How each field's value is shown as text.
#include "qvstock/qvdefs.h"
#include "qvstock/store.h"
#include "win32/cstring.h"

namespace qv::detail {

enum class FieldClass : uint8_t {
    Integer,      // counts and volumes
    Price,        // price units of the symbol
    UnderlyingPrice,
    Change,       // signed price difference
    Hundredths,   // hundredths (ratios in percent, averages)
    Time,         // seconds of the day -> HH:MM:SS
    Date,         // yyyymmdd -> yyyy/mm/dd
    TimeValue,    // time_t -> yyyy/mm/dd
    Char,         // a character code -> that character
    Text,         // a text field
};

FieldClass ClassOf(int fid);

// Writes the text of a value of a field ("--" for the missing value).
void FormatValue(const SymbolStatic& st, int fid, int value, CString& text, int flag);

// Price text with the given decimals.
void FormatPrice(int value, int decimals, CString& text, bool withSign);

// Tick size rules of the markets, by the rule number of SymbolStatic.
int TickOf(int rule, int price);
int UpOf(int rule, int price);
int DownOf(int rule, int price);

// The basic attributes of a symbol as an HTML body (stored data block 15).
std::string ProfileBody(const SymbolStatic& st);

} // namespace qv::detail
