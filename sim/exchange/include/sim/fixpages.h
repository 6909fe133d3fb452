#pragma once
// The fixed pages the simulated market publishes: numbered text pages of the
// Hong Kong market (screens of characters, group 7 of the page tree), pages
// of information fields shown through an HTML template, and the short
// information lines kept for each Hong Kong stock. A page is filled from the
// quotes of its member symbols, so it changes when they trade.
#include "sim/exchange.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

struct FixPage {
    std::string symbol;        // page symbol: "0100.HK" (text pages), "MKT01.FP" (field pages)
    std::string title;         // Chinese title
    bool text = false;         // a screen of characters (else a page of fields)
    int columns = 0;           // text page: characters a line; field page: bytes of a field's text
    int rows = 0;              // text page: lines; field page: fields
    int infoType = -1;         // field page: information type of its HTML template (-1 none)
    std::vector<std::string> members;   // symbols whose quotes fill the page, in page order
};

// What a page shows of one member (prices in price units of `decimals`).
struct PageQuote {
    std::string code;
    std::string name;          // Chinese name
    std::string nameEn;
    int decimals = 2;
    int32_t last = kNone;
    int32_t ref = kNone;
    int32_t high = kNone;
    int32_t low = kNone;
    int64_t volume = 0;
};

// One line of a text page or one field of a field page, with its mark: 1
// rising (shown red), 2 falling (green), 0 neither.
struct PageLine {
    std::string text;
    int mark = 0;
};

// Fields a field page shows of each member, in this order: name, last,
// change, change ratio, volume.
inline constexpr int kPageFieldsPerMember = 5;

const std::vector<FixPage>& FixPages();
// The page of a symbol (case-insensitive); null for an unknown one.
const FixPage* FindFixPage(std::string_view symbol);
// The page's lines (text page: exactly `rows` lines of at most `columns`
// ASCII characters) or fields (field page: `rows` fields of at most `columns`
// bytes, whole UTF-8 characters), from one quote per member in member order.
std::vector<PageLine> RenderFixPage(const FixPage& page, const std::vector<PageQuote>& quotes);
// The template of a field page's information type: an XML document whose
// first node holds the page's HTML, in which the element "sp001" shows field
// 0, "sp002" field 1 and so on. Empty for a type that is no page template.
std::string FixPageTemplate(int infoType);

// The information lines of a Hong Kong stock: pages of 40 bytes, each two
// fields of 19 bytes (text padded with blanks) and two blanks.
std::vector<std::string> HongKongInfoPages(int boardLot, std::string_view currency);

} // namespace sim
