#pragma once
// Small text operations shared by the quote, chart, news and dialog code:
// decimals of number texts, fitting a text into a cell, ellipsis at the
// front, "&" for labels, the market suffix of symbol ids, the HTML wrapper of
// the system-message views, quantity unit words and the quote library's info
// tables (rows of texts: column 0 a name, 2 the code, 3 the display name).
#include "win32/afxcoll.h"
#include "win32/afxwin.h"
#include "win32/cstring.h"

class CFontRef;
class CStockAttr;
class CStockKey;

// ---- number texts (with a decimal point, as "%f" or "%.2f" give) ----
// Trailing "0"s removed while two characters remain, then a final ".".
void TrimTrailingZeros(CString& text);
// Decimals after trimming; 0 without a "." or with "." first.
int CountDecimalPlaces(CString text);
// Cuts (or pads) to `places` decimals; texts with "K" or "M" are left alone.
void TruncateDecimals(CString& text, int places);

// ---- fitting and decoration ----
// 1 for the quote fields that grids draw as left-aligned text (names, codes,
// notes ...), 0 for numbers.
int IsTextField(int field);
// 1 for the fields that name a symbol (its id 1, name 2 and the names 155,
// 156, 157 and 164), 0 otherwise.
int IsLabelField(int field);
// Empties the text that cannot be shown in the cell and sets the alignment
// (0 left, 2 right) for number and text fields.
void FitTextToCell(CDC* dc, CFontRef* font, CString* text, int* align, RECT cell, int field);
// Keeps the end of a text too wide for the area behind "...". Never cuts a
// character.
void EllipsizeFront(CDC* dc, CFontRef* font, CString* text, RECT area);
// Shortens a number or time text too wide for `width` pixels so that its
// leading digits stay: decimals go one at a time, then a whole number of five
// or more digits without a unit of its own is shown in ten thousands
// ("73.8萬", "74萬") or, from nine digits, hundred millions ("1.0億"), the
// unit's word in the edition's script; a time
// "hh:mm:ss" drops its seconds. A sign in front and a mark behind ("%", an
// arrow, "=") are kept. A text that fits is left alone. Returns TRUE when the
// text is a number or a time (shortened or not), FALSE for other texts, which
// are left as they are.
BOOL FitNumberText(CDC* dc, CFontRef* font, CString* text, int width);
CString DoubleAmpersands(CString text);
void ReplaceString(CString& text, CString from, CString to);
void BuildHtmlDocument(CString head, CString body, CString* out);

// ---- symbols ----
// "2330.TW" -> "2330": through the symbol table when `useTable` is set and
// one exists, else by cutting at the last ".".
void StripExchangeSuffix(CString& symbolId, bool useTable);
void GetListSymbolText(CString* out, const CStringArray& list, int index, bool useTable);
// 10000 for symbol types 2, 3, 4 and 11; quote field 128 otherwise.
int GetPriceDivisor(CStockKey* key);

// ---- quantity unit words ----
void GetQuantityUnitText(CStockAttr* symbol, CString* out);
void GetQuantityUnitTextByValue(CStockAttr* symbol, double value, CString* out);

// ---- info tables ----
// Types 8, 10, 11, 24: the name of the row with that code ("" when none);
// other types or a missing table give the code itself.
void GetInfoNameByCode(CString* out, CString code, int type);
void GetMarketInfoName(CString* out, CString code);
void GetFirstInfoCode(CString* out, int type);
void GetFirstMarketInfoCode(CString* out);
