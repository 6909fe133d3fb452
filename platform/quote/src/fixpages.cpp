// The market's fixed pages, information lines and company facts, handed to
// the quote data library through its source interface.
#include "service.h"


namespace qvq {

namespace {

// Copies what a page needs from the symbol's live data.
market::PageQuote QuoteOf(const qv::SymbolData& d) {
    market::PageQuote q;
    const qv::SymbolStatic& st = d.Static();
    q.code = st.code;
    q.name = st.name;
    q.nameEn = st.nameEn;
    q.decimals = st.decimals;
    // The two sides mark a missing value differently, so QV_MISSING is turned into market::kNone.
    // The volume below becomes 0 instead.
    auto v = [&](int fid) { return d.Field(fid) == QV_MISSING ? market::kNone : d.Field(fid); };
    q.last = v(FID_PRICE);
    q.ref = v(FID_REF);
    q.high = v(FID_HIGH);
    q.low = v(FID_LOW);
    int total = d.Field(FID_TOTAL_VOLUME);
    q.volume = total == QV_MISSING ? 0 : total;
    return q;
}

} // namespace

const std::vector<qv::FixPageDef>& QuoteService::FixPages() {
    // The list is converted on the first call and kept; the flag prevents later calls from
    // appending the same pages again.
    if (!fixPagesMade_) {
        for (const market::FixPage& p : exchange_->FixPages())
            fixPages_.push_back({p.symbol, p.title, p.text, p.columns, p.rows, p.infoType, p.members});
        fixPagesMade_ = true;
    }
    return fixPages_;
}

// The index is a position in the exchange's page list, the order in which FixPages hands the pages
// out. An index outside it gives no lines. Null members are skipped, so there can be fewer quotes
// than members.
std::vector<qv::FixPageLine> QuoteService::RenderFixPage(int index, const std::vector<const qv::SymbolData*>& members) {
    const auto& all = exchange_->FixPages();
    if (index < 0 || index >= static_cast<int>(all.size())) return {};
    std::vector<market::PageQuote> quotes;
    quotes.reserve(members.size());
    for (const qv::SymbolData* m : members)
        if (m) quotes.push_back(QuoteOf(*m));
    std::vector<qv::FixPageLine> out;
    for (market::PageLine& line : exchange_->RenderFixPage(all[static_cast<size_t>(index)], quotes))
        out.push_back({std::move(line.text), line.mark});
    return out;
}

std::vector<std::string> QuoteService::InfoPages(const qv::SymbolStatic& st) {
    if (st.symbolType != 16) return {};   // Hong Kong stocks only
    return exchange_->HongKongInfoPages(st.lotSize, st.currency);
}

bool QuoteService::CompanyFactsOf(std::string_view id, std::string_view industry, qv::CompanyFacts* out) {
    if (!out) return false;
    // The facts are a local copy, which is why their strings can be moved out.
    market::CompanyFacts f = exchange_->CompanyFactsOf(id, industry);
    *out = {f.founded, f.listed, std::move(f.chairman), std::move(f.city), std::move(f.business)};
    return true;
}

} // namespace qvq
