// The futures and options query pages: the day's orders and their history,
// fills, open and closed positions, the position summary and the combined
// trade query.
#include "futures_pages.h"

#include <map>

namespace sim::futures {

namespace {

// Index of the contracts by commodity id, built once per call so that rows can look up names
// without asking the books again. It holds copies, so it shows the contracts as they were when it
// was built.
struct Names {
    std::map<std::string, Contract> byId;
    explicit Names(FuturesBooks& books) {
        // If two contracts carried the same id, the later one would replace the earlier.
        for (const Contract& c : books.Contracts())
            byId[c.commId] = c;
    }
    // An id the index lacks gives an empty string, so a row can ask for the second commodity's
    // name without first checking that the order has one. The lookup uses find because the
    // subscript operator would insert an entry and cannot be used in a const method.
    std::string LongName(const std::string& commId) const {
        auto it = byId.find(commId);
        return it == byId.end() ? std::string() : it->second.longName;
    }
};

// Writes one row per order, in the order given. The history flag adds the match price, currency
// and long names that the day's listing leaves out.
std::string OrderRows(FuturesBooks& books, const Names& names, const std::vector<Order>& orders, bool history) {
    std::string rows;
    for (const Order& o : orders) {
        Attrs a;
        AddOrderAttrs(a, o);
        // MatchPrice stays empty while nothing of the order has matched, so an unfilled order is
        // not shown with a price of zero.
        if (history)
            a.Add("MatchPrice", o.matched ? PriceText(o.avgPrice) : std::string())
                .Add("Currency", "TWD")
                .Add("CommLongName", names.LongName(o.commId))
                .Add("CommLongName2", names.LongName(o.commId2));
        // The actions are read separately for each order, so a long list means as many lookups in
        // the books.
        std::vector<Action> actions = books.Actions(o.id);
        // An order without actions becomes a self-closing row with no Detail element. Text()
        // begins with a space whenever it holds an attribute, which is why "<Row" can be joined to
        // it directly.
        if (actions.empty()) {
            rows += "<Row" + a.Text() + " />";
            continue;
        }
        rows += "<Row" + a.Text() + "><Detail>";
        for (const Action& act : actions)
            rows += ActionSubrow(o, act);
        rows += "</Detail></Row>";
    }
    return rows;
}

// Both commodity ids come from the order held inside the fill, so no further lookup in the books
// is needed.
std::string FillRows(const Names& names, const std::vector<Fill>& fills) {
    std::string rows;
    for (const Fill& f : fills) {
        Attrs a;
        AddFillAttrs(a, f, names.LongName(f.order.commId), names.LongName(f.order.commId2));
        rows += "<Row" + a.Text() + " />";
    }
    return rows;
}

// The margin goes out as "Deposit1"; with bothDepositNames it is repeated as "Deposit". The
// position page asks for both names, the combined trade query only for the first.
std::string PositionRows(const std::vector<Position>& positions, bool bothDepositNames) {
    std::string rows;
    for (const Position& p : positions) {
        Attrs a;
        AddPositionAttrs(a, p, "Deposit1");
        if (bothDepositNames)
            a.Add("Deposit", MoneyText(p.marginCents));
        rows += "<Row" + a.Text() + " />";
    }
    return rows;
}

// Position totals: the positions of one commodity family and side together.
std::string TotalRows(const Names& names, const std::vector<Position>& positions) {
    // Running sums of one group. Gain and margin are in cents, while value and ref are in price
    // units, so they go through different text functions below.
    struct Total {
        std::string productType, family, side, currency, cid, source;
        std::int64_t qty = 0, gain = 0, margin = 0, charge = 0;
        std::int64_t value = 0, ref = 0;  // units
    };
    // The sorted map fixes the order of the rows, and its key is also sent as SortKey, so a change
    // to the key changes both the grouping and the answer.
    std::map<std::string, Total> totals;
    for (const Position& p : positions) {
        // The first three characters name the family: TXFA5 and TXFB5 both fall under TXF. An id
        // shorter than that is used whole.
        std::string family = p.commId.substr(0, 3);
        std::string key = p.productType + family + p.side;
        // The first position of a group creates its entry with zero sums. The text fields and the
        // reference price are overwritten each time, so the group shows those of its last
        // position, while the quantities and amounts add up.
        Total& t = totals[key];
        t.productType = p.productType;
        t.family = family;
        t.side = p.side;
        t.currency = p.currency;
        t.cid = p.cid;
        t.source = p.source;
        // The open value is summed so that the average below is weighted by contracts. Open values
        // of 40000 for 2 contracts and 20300 for 1 give 60300 / 3 = 20100, not the mean of the two
        // prices.
        t.value += p.openValue;
        t.qty += p.quantity;
        t.gain += p.gainCents;
        t.margin += p.marginCents;
        t.ref = p.refPrice;
        // Only positions that carry margin count towards ChargeQty. With 3 contracts under margin
        // and 2 without, Qty is 5 and ChargeQty is 3.
        if (p.marginCents)
            t.charge += p.quantity;
    }
    std::string rows;
    for (const auto& [key, t] : totals) {
        Attrs a;
        a.Add("ProductType", t.productType)
            .Add("CommID", t.family)
            .Add("BS", t.side)
            .Add("CommLongName", names.LongName(t.family))
            .Add("CommName", t.family)
            .Add("Qty", t.qty)
            .Add("AvgPrice", PriceText(RoundedQuotient(t.value, t.qty)))
            .Add("Gain", MoneyText(t.gain))
            .Add("RefPrice", PriceText(t.ref))
            .Add("Deposit", MoneyText(t.margin))
            .Add("CommID2", "")
            .Add("BS2", "")
            .Add("CommLongName2", "")
            .Add("CommName2", "")
            .Add("Qty2", "")
            .Add("AvgPrice2", "")
            .Add("Gain2", "")
            .Add("RefPrice2", "")
            .Add("Deposit2", "")
            .Add("ChargeQty", t.charge)
            .Add("MixQty", 0)
            .Add("SetQty", 0)
            .Add("CID", t.cid)
            .Add("Source", t.source)
            .Add("Currency", t.currency)
            .Add("SortKey", key);
        rows += "<Row" + a.Text() + " />";
    }
    return rows;
}

// Calls f for each account and joins the results in account order, without sorting across
// accounts. T appears only in the result type and cannot be deduced, so callers must name it, as
// in Collect<Order>.
template <class T, class F>
std::vector<T> Collect(const std::vector<std::string>& accounts, F f) {
    std::vector<T> out;
    for (const std::string& account : accounts) {
        std::vector<T> part = f(account);
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

} // namespace

// "efQueryAll.aspx": the day's orders (with those of a later trade date: the
// night session's and the queued) with their actions.
BrokerAnswer PageFutQueryAll(BrokerCall& call) {
    std::optional<std::vector<std::string>> accounts = CallAccounts(call, call.Param("p0"));
    // This tests whether the optional holds a list, not whether the list has entries. A refused
    // account gives the error answer, while an empty list passes and gives an answer without rows.
    // The other query pages follow the same pattern.
    if (!accounts)
        return AccountError();
    FuturesBooks books(*call.store);
    Names names(books);
    std::string today = BrokerToday();
    // The empty upper bound leaves the range open, which is what brings in orders booked on a
    // later trade date.
    std::vector<Order> orders =
        Collect<Order>(*accounts, [&](const std::string& a) { return books.Orders(a, today, ""); });
    return RowsAnswer(OrderRows(books, names, orders, false));
}

// "efQueryHisOrder.aspx": the orders of a date range (p1 to p2) with their actions.
BrokerAnswer PageFutQueryHisOrder(BrokerCall& call) {
    std::optional<std::vector<std::string>> accounts = CallAccounts(call, call.Param("p0"));
    if (!accounts)
        return AccountError();
    FuturesBooks books(*call.store);
    Names names(books);
    std::string from = call.Param("p1"), to = call.Param("p2");
    std::vector<Order> orders =
        Collect<Order>(*accounts, [&](const std::string& a) { return books.Orders(a, from, to); });
    return RowsAnswer(OrderRows(books, names, orders, true));
}

// "efMatch.aspx": the day's fills (with the night session's, booked on the
// next trade date).
BrokerAnswer PageFutMatch(BrokerCall& call) {
    std::optional<std::vector<std::string>> accounts = CallAccounts(call, call.Param("p0"));
    if (!accounts)
        return AccountError();
    FuturesBooks books(*call.store);
    Names names(books);
    std::string today = BrokerToday();
    std::vector<Fill> fills =
        Collect<Fill>(*accounts, [&](const std::string& a) { return books.Fills(a, today, ""); });
    return RowsAnswer(FillRows(names, fills));
}

// "efHisMatch.aspx": the fills of a date range (p1 to p2).
BrokerAnswer PageFutHisMatch(BrokerCall& call) {
    std::optional<std::vector<std::string>> accounts = CallAccounts(call, call.Param("p0"));
    if (!accounts)
        return AccountError();
    FuturesBooks books(*call.store);
    Names names(books);
    std::string from = call.Param("p1"), to = call.Param("p2");
    std::vector<Fill> fills =
        Collect<Fill>(*accounts, [&](const std::string& a) { return books.Fills(a, from, to); });
    // The rows are built here and not through FillRows because each also carries the creation time
    // of its order.
    std::string rows;
    for (const Fill& f : fills) {
        Attrs a;
        AddFillAttrs(a, f, names.LongName(f.order.commId), names.LongName(f.order.commId2));
        a.Add("CreateTime", f.order.createTime);
        rows += "<Row" + a.Text() + " />";
    }
    return RowsAnswer(rows);
}

// "efPosition.aspx": the open positions.
BrokerAnswer PageFutPosition(BrokerCall& call) {
    std::optional<std::vector<std::string>> accounts = CallAccounts(call, call.Param("p0"));
    if (!accounts)
        return AccountError();
    FuturesBooks books(*call.store);
    // Positions are the current state of the books, so this page takes no date range.
    std::vector<Position> positions =
        Collect<Position>(*accounts, [&](const std::string& a) { return books.Positions(a); });
    return RowsAnswer(PositionRows(positions, true));
}

// "efClosedPosition.aspx": closing trades of a date range (p1 to p2) with the
// lots each closed.
BrokerAnswer PageFutClosedPosition(BrokerCall& call) {
    std::optional<std::vector<std::string>> accounts = CallAccounts(call, call.Param("p0"));
    if (!accounts)
        return AccountError();
    FuturesBooks books(*call.store);
    std::string from = call.Param("p1"), to = call.Param("p2");
    std::vector<Closed> closed =
        Collect<Closed>(*accounts, [&](const std::string& a) { return books.ClosedPositions(a, from, to); });
    // Reference prices by commodity id, read once for all rows. The subscript lookup below gives 0
    // for a contract that is not listed.
    std::map<std::string, std::int64_t> refs;
    for (const Contract& c : books.Contracts())
        refs[c.commId] = c.refPrice;
    std::string rows;
    for (const Closed& k : closed) {
        // Costs cover both ends of the trade: the closing fill's fee and tax, plus those of every
        // lot it closed. Gain is net of them and OffsetGain is gross. With a gross gain of 100000
        // cents, 2800 of closing costs and 2800 on the lots, Gain shows 94400 cents and OffsetGain
        // 100000.
        std::int64_t costs = k.feeCents + k.taxCents;
        for (const ClosedLot& lot : k.lots)
            costs += lot.feeCents + lot.taxCents;
        Attrs a;
        a.Add("ProductType", k.productType)
            .Add("CommID", k.commId)
            .Add("Qty", k.quantity)
            .Add("AvgPrice", PriceText(k.avgPrice))
            .Add("Currency", k.currency)
            .Add("RefPrice", PriceText(refs[k.commId]))
            .Add("Fee", MoneyText(k.feeCents))
            .Add("Tax", MoneyText(k.taxCents))
            .Add("Gain", MoneyText(k.gainCents - costs))
            .Add("BillPrice", PriceText(k.price))
            .Add("CommName", k.commName)
            .Add("OrderNo", k.orderNo)
            .Add("OID", std::to_string(k.oid))
            .Add("TDate", k.tradeDate)
            .Add("OffsetGain", MoneyText(k.gainCents))
            .Add("OffsetType", k.side == "S" ? "1" : "2")
            .Add("CommID2", "")
            .Add("CommName2", "")
            .Add("CommLongName", k.commLongName)
            .Add("CommLongName2", "")
            .Add("TransNo", k.transNo)
            .Add("CID", k.cid)
            .Add("Source", k.source)
            .Add("Offset", k.offset)
            .Add("MatchTime", k.matchTime)
            .Add("BS", k.side)
            .Add("BS2", "");
        // The Detail element is written even when there are no lots, unlike in the order rows.
        rows += "<Row" + a.Text() + "><Detail>";
        for (const ClosedLot& lot : k.lots) {
            Attrs d;
            d.Add("OrgTDate", lot.tradeDate)
                .Add("OrgTransNo", lot.transNo)
                .Add("OrgOrderNo", lot.orderNo)
                .Add("OrgQty", lot.quantity)
                .Add("OrgPrice", PriceText(lot.price))
                .Add("OrgCID", lot.cid)
                .Add("OrgSource", lot.source)
                .Add("OrgBS", lot.side)
                .Add("OrgBS2", "")
                .Add("OrgCurrency", lot.currency)
                .Add("OrgFee", MoneyText(lot.feeCents))
                .Add("OrgTax", MoneyText(lot.taxCents));
            rows += "<Subrow" + d.Text() + " />";
        }
        rows += "</Detail></Row>";
    }
    return RowsAnswer(rows);
}

// "efPositionSum.aspx": per contract, the positions held from before today,
// the open orders and today's fills of each side, the net position and its
// gain.
BrokerAnswer PageFutPositionSum(BrokerCall& call) {
    std::optional<std::vector<std::string>> accounts = CallAccounts(call, call.Param("p0"));
    if (!accounts)
        return AccountError();
    FuturesBooks books(*call.store);
    Names names(books);
    std::string today = BrokerToday();
    std::string rows;
    for (const std::string& account : *accounts) {
        struct Sum {
            std::int64_t preB = 0, preS = 0, matchB = 0, matchS = 0, qtyB = 0, qtyS = 0, gain = 0;
            std::int64_t valueB = 0, valueS = 0;  // units
        };
        // The map starts empty for each account, so a contract held in two accounts gives two rows
        // and is not netted between them.
        std::map<std::string, Sum> sums;
        for (const Position& p : books.Positions(account)) {
            // Long and short quantities are kept apart until the rows are written. A long position
            // of 5 contracts, 2 of them opened today, adds 3 to preB and 5 to qtyB.
            Sum& s = sums[p.commId];
            bool isLong = p.side == "B";
            (isLong ? s.preB : s.preS) += p.quantity - p.openedToday;
            (isLong ? s.qtyB : s.qtyS) += p.quantity;
            (isLong ? s.valueB : s.valueS) += p.openValue;
            s.gain += p.gainCents;
        }
        // Both bounds are today, so fills booked on a later trade date stay out of this summary,
        // although the fills page lists them.
        for (const Fill& f : books.Fills(account, today, today)) {
            Sum& s = sums[f.order.commId];
            (f.order.side == "B" ? s.matchB : s.matchS) += f.quantity;
            // A combination fill counts for two contracts, each leg with its own side and
            // quantity. Adding the second entry does not disturb the first, since inserting into a
            // std::map leaves existing references valid.
            if (f.order.IsCombination()) {
                Sum& s2 = sums[f.order.commId2];
                (f.order.side2 == "B" ? s2.matchB : s2.matchS) += f.quantity2;
            }
        }
        for (const Order& o : books.Orders(account, today, today))
            if (o.IsOpen()) {
                // The bare subscript is intentional: it creates a zero entry, so a contract with
                // only open orders still gets a row. The open quantities themselves are asked from
                // the books when the row is written.
                sums[o.commId];
                if (o.IsCombination())
                    sums[o.commId2];
            }
        for (const auto& [commId, s] : sums) {
            // The product type, name, currency and reference price of the row come from the
            // contract, so an id that is not listed gets no row.
            auto c = names.byId.find(commId);
            if (c == names.byId.end())
                continue;
            // The average cost is that of the whole heavier side, not of the net contracts alone.
            // With 5 long and 2 short, net is 3, BS is "B" and the cost is valueB / 5. With 1 long
            // and 4 short, Qty is 3, BS is "S" and the cost is valueS / 4. A flat contract takes
            // cost 0 and an empty BS, which also avoids dividing by zero when neither side has
            // contracts.
            std::int64_t net = s.qtyB - s.qtyS;
            std::int64_t cost =
                net > 0 ? RoundedQuotient(s.valueB, s.qtyB) : (net < 0 ? RoundedQuotient(s.valueS, s.qtyS) : 0);
            Attrs a;
            a.Add("ProductType", c->second.productType)
                .Add("CommID", commId)
                .Add("CommName", c->second.name)
                .Add("QtyPreB", s.preB)
                .Add("QtyPreS", s.preS)
                .Add("QtyOrderB", books.OpenOrderQuantity(account, commId, "B"))
                .Add("QtyOrderS", books.OpenOrderQuantity(account, commId, "S"))
                .Add("QtyMatchB", s.matchB)
                .Add("QtyMatchS", s.matchS)
                .Add("Qty", net < 0 ? -net : net)
                .Add("AvgCost", PriceText(cost))
                .Add("Gain", MoneyText(s.gain))
                .Add("CommID2", "")
                .Add("CommName2", "")
                .Add("Qty2", "")
                .Add("AvgCost2", "")
                .Add("Gain2", "")
                .Add("CurPrice", PriceText(c->second.refPrice))
                .Add("Currency", c->second.currency)
                .Add("MPrice1", PriceText(c->second.refPrice))
                .Add("MPrice2", "")
                .Add("BS", net > 0 ? "B" : (net < 0 ? "S" : ""))
                .Add("BS2", "");
            rows += "<Row" + a.Text() + " />";
        }
    }
    return RowsAnswer(rows);
}

// "efQueryTrade.aspx": one answer with the day's orders (Type 0), fills
// (Type 1), open positions (Type 2) and position totals (Type 3). The day's
// orders and fills are those "efQueryAll.aspx" and "efMatch.aspx" list: with
// the night session's and the queued, booked on a later trade date.
BrokerAnswer PageFutQueryTrade(BrokerCall& call) {
    std::optional<std::vector<std::string>> accounts = CallAccounts(call, call.Param("p0"));
    if (!accounts)
        return AccountError();
    FuturesBooks books(*call.store);
    Names names(books);
    std::string today = BrokerToday();
    std::vector<Order> orders =
        Collect<Order>(*accounts, [&](const std::string& a) { return books.Orders(a, today, ""); });
    std::vector<Fill> fills =
        Collect<Fill>(*accounts, [&](const std::string& a) { return books.Fills(a, today, ""); });
    // Read once and used for both Type 2 and Type 3, so the totals agree with the positions listed
    // beside them.
    std::vector<Position> positions =
        Collect<Position>(*accounts, [&](const std::string& a) { return books.Positions(a); });
    // RowsAnswer wraps its rows in a single Data element; this answer needs four with a Type each,
    // so it calls BrokerResult directly.
    BrokerAnswer answer;
    answer.xml = BrokerResult("<Data Type='0'>" + OrderRows(books, names, orders, false) + "</Data><Data Type='1'>" +
                              FillRows(names, fills) + "</Data><Data Type='2'>" + PositionRows(positions, false) +
                              "</Data><Data Type='3'>" + TotalRows(names, positions) + "</Data>");
    return answer;
}

} // namespace sim::futures
