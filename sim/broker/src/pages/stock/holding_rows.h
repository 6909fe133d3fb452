/*
 * Regroups a flat list of holdings, one per account, stock and family, into lines that put the
 * families side by side, and writes such a line as row attributes. HoldingLines comes first and
 * its lines go to HoldingAttributes. The lines keep pointers into the caller's vector, so that
 * vector must outlive them and must not grow or be reordered meanwhile.
 */
#pragma once
// Holding answer rows: one row per account and stock with the four quantity
// families (0 cash, 1 margin, 2 short, 3 odd lot), each as Info1 opening,
// Info2 open buy orders, Info3 open sell orders, Info4 bought today, Info5
// sold today.
#include "stock/stock_page.h"

#include <map>
#include <utility>

namespace sim::stock {

struct HoldingLine {
    std::string account;
    std::string stockId;
    std::string stockName;
    const Holding* family[4] = {nullptr, nullptr, nullptr, nullptr};
    // Net shares of the families together; a family without a holding counts as zero.
    std::int64_t Shares() const {
        std::int64_t n = 0;
        for (const Holding* h : family)
            if (h)
                n += h->Net();
        return n;
    }
};

// Groups holdings by account and stock (in account order, then by symbol).
inline std::vector<HoldingLine> HoldingLines(const std::vector<Holding>& holdings) {
    std::vector<HoldingLine> out;
    // Maps account and stock to a position in out, not to a pointer, because push_back can move
    // the lines.
    std::map<std::pair<std::string, std::string>, size_t> index;
    for (const Holding& h : holdings) {
        auto key = std::make_pair(h.account, h.stockId);
        auto it = index.find(key);
        if (it == index.end()) {
            HoldingLine line;
            line.account = h.account;
            line.stockId = h.stockId;
            line.stockName = h.stockName;
            it = index.emplace(key, out.size()).first;
            out.push_back(line);
        }
        // A family outside 0 to 3 has no slot and is left off, though its line still appears.
        if (h.family >= 0 && h.family < 4)
            out[it->second].family[h.family] = &h;
    }
    return out;
}

inline void HoldingAttributes(XmlElement& row, const HoldingLine& line, bool withAccount) {
    static const char* kFamilies[4] = {"Qty0", "Qty1", "Qty2", "Qty3"};
    row.A("TT", "0").A("StockID", line.stockId).A("StockName", line.stockName);
    for (int f = 0; f < 4; ++f) {
        const Holding* h = line.family[f];
        std::string p = kFamilies[f];
        row.A((p + "Info1").c_str(), static_cast<long long>(h ? h->opening : 0))
            .A((p + "Info2").c_str(), static_cast<long long>(h ? h->pendingBuy : 0))
            .A((p + "Info3").c_str(), static_cast<long long>(h ? h->pendingSell : 0))
            .A((p + "Info4").c_str(), static_cast<long long>(h ? h->bought : 0))
            .A((p + "Info5").c_str(), static_cast<long long>(h ? h->sold : 0));
    }
    // Stays 0 for a stock that is not listed, which makes AMT 0 as well.
    std::int64_t ref = 0;
    if (auto s = FindStock(line.stockId))
        ref = s->refPrice;
    std::int64_t cost = 0;
    for (const Holding* h : line.family)
        if (h)
            cost += h->costValue;
    // AMT values the net shares of the families at one price: 2000 cash and 350 odd shares at 20
    // give 47,000.
    row.Price("Cost", cost).Price("RefPrice", ref).Price("AMT", ref * static_cast<std::int64_t>(line.Shares()));
    if (withAccount)
        row.A("AID", line.account);
    for (const char* name : {"Restricted", "Remit", "CRSellOut", "DBSellOut", "CRRedeem", "DBRedeem", "Payment",
                             "CRAmount", "DBAmount", "CRSecurityAmt", "DBGuarantee", "CRInt", "DBInt", "Fee"})
        row.A(name, "0");
}

} // namespace sim::stock
