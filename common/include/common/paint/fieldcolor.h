#pragma once
// The text colour of a quote value.
//
// Every window that shows a quote value asks GetQuoteFieldColor for its
// colour: by the field, the value, the symbol's reference, upper- and
// lower-limit prices, the user's rule for the field (colorset.h) and a switch
// of the calling window. Colours are entries of the scheme: 21 flat, 28 rise,
// 29 fall, 347 / 348 text at the upper / lower limit, 67 negative value.
#include "win32/afxwin.h"
#include "win32/cstring.h"

class CColorSet;
class CStockKey;

// `ruleSwitch` points at the caller's rule switch: 0 (or null) colours by the
// value alone; otherwise the field's rule applies, with the switch as the
// limit switch.
COLORREF GetQuoteFieldColor(CWnd* window, CColorSet* scheme, CStockKey* key, int field, int value, int* ruleSwitch,
                            CString text);
// The value rule: a fixed table by field id.
COLORREF GetFieldValueColor(CWnd* window, CColorSet* scheme, CStockKey* key, int field, int value, CString text,
                            int limitSwitch);
// The comparison with the reference price, with the limit colours.
COLORREF GetCompareColor(CWnd* window, CColorSet* scheme, CStockKey* key, int value, int field, int limitSwitch,
                         int equalsLast, int tickMode);
// The tick rule: fields coloured by the direction of the last price.
COLORREF GetTickFieldColor(CWnd* window, CColorSet* scheme, CStockKey* key, int field, int value, CString text,
                           int limitSwitch);
// The sign rule of fields 38, 66, 114, 130, 151, 154 and 162; FALSE (flat)
// for other fields.
BOOL GetSignFieldColor(CColorSet* scheme, int field, int value, COLORREF* out);
// Fields that the tick rule never colours.
BOOL IsUncolouredField(int field);
// Fields that the tick rule colours by the value rule.
BOOL UsesValueColourRule(int field);
