#pragma once
// Text helpers shared by the menu configuration, the module maps and the menu
// builder.
#include "win32/cstring.h"

namespace menutext {

// The address part (between "://" and the first '?') and the query of an
// address of one of the program's schemes (page, http, module, ohttp, ohttps,
// http-F10, http2, with an optional "/qualifier"); false for any other text.
bool SplitUrl(const CString& url, CString& address, CString& query);

// "://" after at least one character.
inline bool IsAddressText(const CString& text) { return text.Find("://") > 0; }

// An XML name as element names are spelt (ASCII letters, digits, '_', '-',
// '.', and any non-ASCII character; not starting with a digit, '-' or '.').
// A rights key that is not one can name no element and is never put into a query.
bool IsXmlName(const CString& text);

// Non-empty and only decimal digits.
bool IsAllDigits(const CString& text);

// `pattern` with its first "%s" replaced by `arg`; every other character
// stays as it is (a configured address is never used as a printf format).
CString FillPattern(const CString& pattern, const CString& arg);

// How many conversions `pattern` has ("%%" aside) when they are the first of
// `wanted`'s letters in order (e.g. "sdd" for "%s", "%d", "%d"); -1 when it
// has another conversion or more of them, or ends in a lone '%'. A
// configured address is used as a printf format only when this says so.
int CountFormatCodes(const CString& pattern, const char* wanted);

// The string resource `id` of the current edition ("" when missing).
CString LoadText(unsigned id);

} // namespace menutext
