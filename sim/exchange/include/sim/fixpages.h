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

// The pages' plain data are the market's (market/marketdata.h).
using market::FixPage;
using market::PageQuote;
using market::PageLine;
using market::kPageFieldsPerMember;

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
