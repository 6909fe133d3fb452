// Text and lookup helpers (see texthelpers.h).
#include "common/paint/texthelpers.h"

#include "common/stock/quotecheck.h"
#include "common/stock/stockmgr.h"
#include "dizi/fontref.h"
#include "qvstock/stockkey.h"
#include "qvsymbol/qvsymbol.h"
#include "resources/strings.h"
#include "win32/encoding.h"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <vector>

namespace {

// DrawText in calculate mode (DT_CALCRECT | DT_VCENTER | DT_CENTER): prefix
// marks ("&") and line breaks change what it measures.
constexpr UINT kMeasureFlags = 0x405;

// The width DrawText's calculate mode gives the text in the font. A text that
// neither prefix marks nor line breaks change measures as its plain size,
// which the font keeps once measured; the others take DrawText itself.
int MeasureWidth(CDC* dc, CFontRef* font, const CString& text) {
    const std::string_view s(text.GetString(), static_cast<size_t>(text.GetLength()));
    if (font->GetSafeHandle() && s.find_first_of("&\r\n") == std::string_view::npos)
        return font->CalcTextSizeCached(dc, text).cx;
    CFont* old = dc->SelectObject(font->GetFont());
    CRect r(0, 0, 0, 0);
    dc->DrawText(text, &r, kMeasureFlags);
    dc->SelectObject(old);
    return r.Width();
}

// Byte offsets where the characters of a UTF-8 text start, with the text's
// length at the end. A byte that starts no valid character stands alone.
std::vector<int> CharacterStarts(std::string_view text) {
    std::vector<int> starts;
    size_t pos = 0;
    while (pos < text.size()) {
        starts.push_back(static_cast<int>(pos));
        size_t len = 0;
        for (size_t k = 1; k <= 4 && len == 0; ++k) len = win32::PrefixFittingBytes(text.substr(pos), CP_UTF8, k);
        pos += std::max<size_t>(len, 1);
    }
    starts.push_back(static_cast<int>(text.size()));
    return starts;
}

constexpr UINT kStrUndefinedName = 41117;

bool IsInfoTableType(int type) { return type == 8 || type == 10 || type == 11 || type == 24; }

} // namespace

void TrimTrailingZeros(CString& text) {
    // Only the zeros of a fraction go: a whole number keeps its digits.
    if (text.IsEmpty() || text.Find('.') < 0) return;
    int n = text.GetLength();
    while (n > 2 && text[n - 1] == '0') --n;
    text = text.Left(n);
    if (text.GetLength() > 0 && text[text.GetLength() - 1] == '.') text = text.Left(text.GetLength() - 1);
}

int CountDecimalPlaces(CString text) {
    TrimTrailingZeros(text);
    const int dot = text.Find('.');
    if (dot <= 0) return 0;
    return text.GetLength() - dot - 1;
}

void TruncateDecimals(CString& text, int places) {
    const int k = text.Find('K');
    const int m = text.Find('M');
    if (k > 0 || m > 0) return;
    const int dot = text.Find('.');
    if (dot <= 0) return;
    if (places <= 0) {
        text = text.Left(dot);
        return;
    }
    text += "0000";
    text = text.Left(dot + 1 + places);
}

int IsTextField(int field) {
    switch (field) {
    case 1: case 2: case 81: case 99: case 100: case 134: case 135: case 155: case 156: case 157: case 164:
    case 207: case 208: case 380: case 382: case 385: case 386: case 393:
        return 1;
    default:
        return 0;
    }
}

int IsLabelField(int field) {
    switch (field) {
    case 1: case 2: case 155: case 156: case 157: case 164:
        return 1;
    default:
        return 0;
    }
}

void FitTextToCell(CDC* dc, CFontRef* font, CString* text, int* align, RECT cell, int field) {
    if (!text) return;
    const int cellWidth = cell.right - cell.left;
    if (!dc || !font || cellWidth <= 0 || cell.bottom <= cell.top) {
        text->Empty();
        return;
    }
    // Only the widths the decision needs are taken.
    if (IsTextField(field)) {
        if (align) *align = 0;
        if (cellWidth < MeasureWidth(dc, font, "...")) text->Empty();
    } else {
        if (align)
            *align = cellWidth > MeasureWidth(dc, font, "1...") || MeasureWidth(dc, font, *text) < cellWidth ? 2 : 0;
        if (cellWidth < MeasureWidth(dc, font, "1")) text->Empty();
    }
}

void EllipsizeFront(CDC* dc, CFontRef* font, CString* text, RECT area) {
    if (!text || !font || text->IsEmpty()) return;
    const int width = area.right - area.left;
    if (width == 0) return;
    const std::string_view s(text->GetString(), static_cast<size_t>(text->GetLength()));
    if (font->CalcTextSize(dc, *text).cx <= width) return;
    // Widths are taken one character at a time, so a cut never falls inside
    // a multi-byte character.
    const std::vector<int> starts = CharacterStarts(s);
    const int count = static_cast<int>(starts.size()) - 1;
    std::vector<int> widths(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        widths[static_cast<size_t>(i)] = font->CalcTextSize(dc, s.data() + starts[static_cast<size_t>(i)],
                                                            starts[static_cast<size_t>(i) + 1] -
                                                                starts[static_cast<size_t>(i)]).cx;
    // The shortest tail whose width reaches the area's width.
    int first = count;
    int tail = 0;
    while (first > 0 && tail < width) tail += widths[static_cast<size_t>(--first)];
    // Drop from its start as many characters as cover "...".
    const int dots = font->CalcTextSize(dc, "...").cx;
    int dropped = 0;
    while (first < count && dropped < dots) dropped += widths[static_cast<size_t>(first++)];
    *text = CString("...") + text->Mid(starts[static_cast<size_t>(first)]);
}

namespace {

constexpr UINT kStrTenThousand = 41461;      // 萬
constexpr UINT kStrHundredMillion = 41463;   // 億

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The parts of a number text: what stands before the first digit (a sign),
// the digits with their "," and ".", and what follows (a mark). False when the
// text holds no digit, when the part before holds more than signs and blanks,
// or when a digit follows the number (a ratio "38/0", a date).
struct NumberParts {
    std::string head, digits, tail;
};

bool SplitNumber(std::string_view s, NumberParts* out) {
    size_t first = 0;
    while (first < s.size() && !IsDigit(s[first])) {
        if (s[first] != '+' && s[first] != '-' && s[first] != ' ') return false;
        ++first;
    }
    if (first == s.size()) return false;
    size_t end = first;
    bool dot = false;
    while (end < s.size() && (IsDigit(s[end]) || s[end] == ',' || (s[end] == '.' && !dot))) {
        if (s[end] == '.') dot = true;
        ++end;
    }
    for (size_t i = end; i < s.size(); ++i)
        if (IsDigit(s[i])) return false;
    out->head.assign(s.substr(0, first));
    out->digits.assign(s.substr(first, end - first));
    out->tail.assign(s.substr(end));
    return true;
}

bool IsClockText(std::string_view s) {
    return s.size() == 8 && IsDigit(s[0]) && IsDigit(s[1]) && s[2] == ':' && IsDigit(s[3]) && IsDigit(s[4]) &&
           s[5] == ':' && IsDigit(s[6]) && IsDigit(s[7]);
}

// The whole number in ten thousands or hundred millions with the word of
// the unit (string resources 41461 and 41463: 萬 and 億), rounded to whole
// units and, below 100 units, first to one decimal: "738067" -> "73.8萬",
// then "74萬".
void AddScaled(const NumberParts& parts, const std::string& whole, double divisor, UINT unitId,
               std::vector<std::string>* forms) {
    double value = 0;
    for (char c : whole)
        if (IsDigit(c)) value = value * 10 + (c - '0');
    const double units = value / divisor;
    const std::string unit = CStrUtil::LoadResourceString(unitId).GetString();
    if (unit.empty()) return;
    char buffer[48];
    if (units < 99.95) {
        std::snprintf(buffer, sizeof buffer, "%.1f", units);
        forms->push_back(parts.head + buffer + unit + parts.tail);
    }
    std::snprintf(buffer, sizeof buffer, "%.0f", units);
    forms->push_back(parts.head + buffer + unit + parts.tail);
}

} // namespace

BOOL FitNumberText(CDC* dc, CFontRef* font, CString* text, int width) {
    if (!text || text->IsEmpty()) return FALSE;
    const std::string_view s(text->GetString(), static_cast<size_t>(text->GetLength()));
    const bool clock = IsClockText(s);
    NumberParts parts;
    if (!clock && !SplitNumber(s, &parts)) return FALSE;
    if (!font || width <= 0 || MeasureWidth(dc, font, *text) <= width) return TRUE;
    // The shorter forms in the order they are tried; the first that fits is
    // taken, else the shortest.
    std::vector<std::string> forms;
    if (clock) {
        forms.emplace_back(s.substr(0, 5));
    } else {
        std::string digits = parts.digits;
        const size_t dot = digits.find('.');
        if (dot != std::string::npos) {
            while (digits.size() > dot + 1) {
                digits.pop_back();
                if (digits.back() != '.') forms.push_back(parts.head + digits + parts.tail);
            }
            digits.pop_back();
            forms.push_back(parts.head + digits + parts.tail);
        }
        size_t count = 0;
        for (char c : digits) count += IsDigit(c) ? 1 : 0;
        // A number with a unit of its own ("萬", "%") is not scaled again.
        const bool plain = parts.tail.empty();
        if (plain && count >= 5) AddScaled(parts, digits, 1e4, kStrTenThousand, &forms);
        if (plain && count >= 9) AddScaled(parts, digits, 1e8, kStrHundredMillion, &forms);
    }
    for (const std::string& form : forms) {
        if (MeasureWidth(dc, font, form.c_str()) <= width) {
            *text = form.c_str();
            return TRUE;
        }
    }
    if (!forms.empty()) *text = forms.back().c_str();
    return TRUE;
}

CString DoubleAmpersands(CString text) {
    text.Replace("&", "&&");
    return text;
}

void ReplaceString(CString& text, CString from, CString to) {
    if (from.IsEmpty()) return;
    text.Replace(from.GetString(), to.GetString());
}

void BuildHtmlDocument(CString head, CString body, CString* out) {
    if (!out) return;
    *out = "<html><head>" + head + "</head>" + body + "</html>";
}

void StripExchangeSuffix(CString& symbolId, bool useTable) {
    symbolId.TrimRight();
    if (!useTable) return;
    CSymbolTableMgr* table = g_pStockMgr ? g_pStockMgr->GetSymbolTableMgr() : nullptr;
    if (table) {
        CString code;
        int exchId = 0;
        if (table->GetSymbolAndExchID(symbolId, code, exchId)) symbolId = code;
        return;
    }
    const int dot = symbolId.ReverseFind('.');
    if (dot > 0) symbolId = symbolId.Left(dot);
    else if (dot == 0) symbolId.Empty();
}

void GetListSymbolText(CString* out, const CStringArray& list, int index, bool useTable) {
    if (!out || index < 0 || index >= list.GetSize()) return;
    *out = list.GetAt(index);
    StripExchangeSuffix(*out, useTable);
}

int GetPriceDivisor(CStockKey* key) {
    if (!key) return 0;
    switch (key->GetSymbolType()) {
    case 2: case 3: case 4: case 11:
        return 10000;
    default:
        return key->GetField(128);
    }
}

void GetQuantityUnitText(CStockAttr* symbol, CString* out) {
    if (!out) return;
    out->Empty();
    if (!symbol) return;
    const int type = symbol->GetSymbolType();
    const int sub = symbol->GetSubType();
    UINT id = 0;
    switch (type) {
    case 1: id = 41059; break;
    case 6: case 9: case 13: id = 41061; break;
    case 11: id = 41167; break;
    case 2: case 3: case 4: id = 41062; break;
    case 15: id = sub == 1 || sub == 2 || sub == 101 || sub == 201 ? 41062 : 0; break;
    case 16: id = sub == 1 ? 41170 : 0; break;
    case 12: *out = GetEmergingStockUnit(dynamic_cast<CStockKey*>(symbol)); return;
    default: break;
    }
    if (id) *out = CStrUtil::LoadResourceString(id);
}

void GetQuantityUnitTextByValue(CStockAttr* symbol, double value, CString* out) {
    if (!out) return;
    out->Empty();
    if (!symbol) return;
    const int type = symbol->GetSymbolType();
    const int sub = symbol->GetSubType();
    UINT id = 0;
    switch (type) {
    case 1: id = 41059; break;
    case 2: case 3: case 4: case 11: id = value >= 10000 ? 41062 : 41167; break;
    case 6: case 9: case 10: case 13: id = 41061; break;
    case 12: *out = GetEmergingStockUnit(dynamic_cast<CStockKey*>(symbol)); return;
    case 15: id = sub == 1 || sub == 2 ? (value > 10000 ? 41062 : 41167) : 0; break;
    case 16: id = sub == 1 ? 41170 : 0; break;
    default: break;
    }
    if (id) *out = CStrUtil::LoadResourceString(id);
}

void GetInfoNameByCode(CString* out, CString code, int type) {
    if (!out) return;
    const CArray<CStringArray>* table = IsInfoTableType(type) ? CStockKey::GetInfoArray(type) : nullptr;
    if (!table) {
        *out = code;
        return;
    }
    out->Empty();
    for (INT_PTR i = 0; i < table->GetSize(); ++i) {
        const CStringArray& row = table->GetAt(i);
        if (row.GetSize() < 3 || row.GetAt(2) != code) continue;
        const bool full = row.GetSize() >= 4;
        // A row without a display name reads "undefined" in the edition's
        // own words (string 41117).
        const CString name = full ? row.GetAt(3) : CStrUtil::LoadResourceString(kStrUndefinedName);
        *out = type == 8 ? row.GetAt(0) + name : name;
        return;
    }
}

void GetMarketInfoName(CString* out, CString code) { GetInfoNameByCode(out, code, 8); }

void GetFirstInfoCode(CString* out, int type) {
    if (!out) return;
    out->Empty();
    const CArray<CStringArray>* table = IsInfoTableType(type) ? CStockKey::GetInfoArray(type) : nullptr;
    if (!table) return;
    for (INT_PTR i = 0; i < table->GetSize(); ++i) {
        const CStringArray& row = table->GetAt(i);
        if (row.GetSize() >= 3) {
            *out = row.GetAt(2);
            return;
        }
    }
}

void GetFirstMarketInfoCode(CString* out) { GetFirstInfoCode(out, 8); }
