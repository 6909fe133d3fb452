// The trade colour table.
#include "qvtrade/tradecolor.h"

#include "msxml/msxml.h"

#include <array>
#include <cstdlib>
#include <string>

namespace {

// Keeps one process-wide table of trade colours, indexed by the VTC_ constants, that starts from
// compile-time defaults and can be changed by an XML colour set. GetColor reads the live table,
// SetColor writes each entry that passes its checks straight into it, and Reset copies the
// defaults back. SetColor lays its entries over whatever the table holds, so colours from an
// earlier set stay unless Reset is called first.
constexpr COLORREF Rgb(int r, int g, int b) {
    // Red sits in the lowest byte and blue in the third: Rgb(150, 160, 176) gives 0x00B0A096.
    // Nothing is masked, so a part above 255 would spill into its neighbour.
    return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) | (static_cast<COLORREF>(b) << 16);
}

constexpr std::array<COLORREF, VTC_COUNT> MakeTable() {
    std::array<COLORREF, VTC_COUNT> t{};
    // An index without its own line below keeps this light grey instead of zero, which would be
    // black.
    for (COLORREF& c : t)
        c = Rgb(240, 240, 240);
    t[VTC_BUY] = Rgb(214, 0, 0);
    t[VTC_SELL] = Rgb(0, 140, 0);
    t[VTC_PANEL_TEXT] = Rgb(0, 0, 0);
    t[VTC_PANEL_BORDER] = Rgb(150, 160, 176);
    t[VTC_PANEL_BK] = Rgb(236, 240, 246);
    t[VTC_PANEL_LABEL] = Rgb(40, 40, 40);
    t[VTC_PANEL_BK_BOTTOM] = Rgb(212, 220, 233);
    t[VTC_VIEW_TITLE] = Rgb(0, 51, 128);
    t[VTC_VIEW_ACCOUNT] = Rgb(40, 40, 40);
    t[VTC_REPORT_BK] = Rgb(255, 255, 255);
    t[VTC_CARD_TEXT] = Rgb(30, 40, 60);
    t[VTC_HEADER_TOP] = Rgb(248, 249, 252);
    t[VTC_HEADER_BOTTOM] = Rgb(222, 228, 238);
    t[VTC_HEADER_BOTTOM_LINE] = Rgb(150, 160, 176);
    t[VTC_HEADER_SEPARATOR] = Rgb(194, 194, 194);
    t[VTC_SIDE_BUY] = Rgb(214, 0, 0);
    t[VTC_SIDE_SELL] = Rgb(0, 140, 0);
    t[VTC_RISE] = Rgb(214, 0, 0);
    t[VTC_FALL] = Rgb(0, 140, 0);
    t[VTC_LABEL_ON_BLACK] = Rgb(255, 255, 0);
    t[VTC_SIDE_NONE] = Rgb(0, 0, 0);
    t[VTC_GRID_HEADER] = Rgb(224, 228, 236);
    t[VTC_GRID_CELL] = Rgb(255, 255, 255);
    t[VTC_GRID_TOTAL] = Rgb(246, 240, 220);
    t[VTC_LADDER_OWN_BUY] = Rgb(255, 226, 226);
    t[VTC_LADDER_BID] = Rgb(255, 240, 240);
    t[VTC_LADDER_PRICE] = Rgb(255, 255, 255);
    t[VTC_LADDER_ASK] = Rgb(236, 248, 236);
    t[VTC_LADDER_OWN_SELL] = Rgb(222, 243, 222);
    t[VTC_LADDER_BUY_HOVER] = Rgb(255, 196, 196);
    t[VTC_LADDER_SELL_HOVER] = Rgb(190, 232, 190);
    t[VTC_LADDER_FRAME] = Rgb(128, 128, 128);
    t[VTC_LADDER_LAST_BUY] = Rgb(255, 208, 160);
    t[VTC_LADDER_LAST_SELL] = Rgb(184, 226, 255);
    t[VTC_LADDER_LIMIT_UP] = Rgb(214, 0, 0);
    t[VTC_LADDER_LIMIT_DOWN] = Rgb(0, 140, 0);
    return t;
}

constexpr std::array<COLORREF, VTC_COUNT> kBuiltIn = MakeTable();

std::array<COLORREF, VTC_COUNT>& Table() {
    // A copy made on the first call, so kBuiltIn stays unchanged for Reset.
    static std::array<COLORREF, VTC_COUNT> table = kBuiltIn;
    return table;
}

// One part of a value: decimal, or hexadecimal after "0x".
bool ParsePart(const std::string& text, int& value) {
    size_t a = text.find_first_not_of(" \t");
    size_t b = text.find_last_not_of(" \t");
    if (a == std::string::npos)
        return false;
    const std::string t = text.substr(a, b - a + 1);
    char* end = nullptr;
    const long v = std::strtol(t.c_str(), &end, 0);
    // Text without digits, trailing characters and values outside 0 to 255 fail and leave value
    // alone: "0x1F" gives 31, while "12a" and "256" are refused.
    if (end == t.c_str() || *end || v < 0 || v > 255)
        return false;
    value = static_cast<int>(v);
    return true;
}

bool ParseValue(const std::string& text, COLORREF& colour) {
    int parts[4] = {0, 0, 0, 255};
    int n = 0;
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        // The n == 4 test comes first so that a fifth part is refused before parts[4] is touched.
        // An empty part fails too, so "1,2,3," is refused.
        if (n == 4 || !ParsePart(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start), parts[n]))
            return false;
        ++n;
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    if (n < 3)
        return false;
    // A fourth part must be valid but does not reach the colour: "255, 0x80, 0" and "255, 0x80, 0,
    // 9" both give 0x000080FF.
    colour = Rgb(parts[0], parts[1], parts[2]);
    return true;
}

} // namespace

COLORREF GetColor(int index) {
    if (index < 0 || index >= VTC_COUNT)
        return 0;
    return Table()[static_cast<size_t>(index)];
}

BOOL CTradeColor::SetColor(LPCSTR lpszColorSet, int* taken) {
    if (taken)
        *taken = 0;
    if (!lpszColorSet || !*lpszColorSet)
        return FALSE;
    try {
        MSXML2::IXMLDOMDocumentPtr doc = MSXML2::CreateDOMDocument();
        if (doc->loadXML(lpszColorSet) != VARIANT_TRUE)
            return FALSE;
        // A document with another root fails, while an empty colorset succeeds with a count of 0.
        if (doc->selectSingleNode("/colorset") == nullptr)
            return FALSE;
        MSXML2::IXMLDOMNodeListPtr entries = doc->selectNodes("/colorset/color");
        int count = 0;
        for (long i = 0; entries != nullptr && i < entries->Getlength(); ++i) {
            MSXML2::IXMLDOMElementPtr entry = entries->Getitem(i);
            if (entry == nullptr)
                continue;
            const std::string id = entry->getAttribute("ID").ToString().GetString();
            char* end = nullptr;
            const long index = std::strtol(id.c_str(), &end, 10);
            COLORREF colour = 0;
            // An empty ID needs its own test: strtol would leave end on the final NUL and return
            // 0, which would pass as index 0. A refused entry is skipped and the rest still apply.
            if (id.empty() || *end || index < 0 || index >= VTC_COUNT ||
                !ParseValue(entry->getAttribute("Value").ToString().GetString(), colour))
                continue;
            Table()[static_cast<size_t>(index)] = colour;
            ++count;
        }
        if (taken)
            *taken = count;
        return TRUE;
    } catch (...) {
        return FALSE;
    }
}

void CTradeColor::Reset() { Table() = kBuiltIn; }
