/*
 * Derives money figures from the fills on demand; nothing here is stored. Movements replays an
 * account's fills in order to carry a running balance, while SettlementAttributes prices a single
 * fill on its own. Both use the same rule, a buy costing the amount plus the fee and a sale
 * bringing the amount less fee and tax, so a change to one belongs in the other too.
 */
#pragma once
// Money movements of the customer's accounts: an opening deposit, then one
// withdrawal per buy fill and one deposit per sale fill (settled at once).
#include "stock/stock_page.h"

namespace sim::stock {

struct Movement {
    std::string account;
    std::string tradeDate;
    std::string createTime;
    std::int64_t withdraw = 0;  // amounts in units of 1/kPriceScale
    std::int64_t deposit = 0;
    std::string note;
    std::int64_t balance = 0;
};

inline std::vector<Movement> Movements(BrokerCall& call) {
    std::vector<Movement> out;
    std::vector<std::string> accounts = StockAccounts(call);
    std::vector<Fill> fills = Fills(*call.store, accounts);
    // The fills are read once for the accounts together and picked out per account here, which
    // keeps the balances apart.
    for (const std::string& account : accounts) {
        std::int64_t balance = 10000000 * kPriceScale;
        // The opening row has no date or time and is there even for an account without fills.
        out.push_back({account, "", "", 0, balance, "期初存入", balance});
        for (const Fill& f : fills) {
            if (f.account != account)
                continue;
            std::int64_t amount = f.price * f.qty;
            bool buy = f.side == "B" || f.side == "MB" || f.side == "OB";
            Movement m;
            m.account = account;
            m.tradeDate = f.tradeDate;
            m.createTime = f.tradeDate + " " + f.matchTime;
            // Fees and taxes are whole dollars but amounts are in units, hence the factor
            // kPriceScale.
            if (buy)
                m.withdraw = amount + f.fee * kPriceScale;
            else
                m.deposit = amount - (f.fee + f.tax) * kPriceScale;
            balance += m.deposit - m.withdraw;
            m.balance = balance;
            m.note = (buy ? "買進 " : "賣出 ") + f.stockId;
            out.push_back(m);
        }
    }
    return out;
}

// Settlement rows (one per fill) with the attributes of the settlement pages.
inline void SettlementAttributes(XmlElement& row, const Fill& f) {
    std::int64_t amount = f.price * f.qty;
    bool buy = f.side == "B" || f.side == "MB" || f.side == "OB";
    // 1000 shares at 600 with a fee of 855 give -600,855 for a buy; a sale with a tax of 1800 as
    // well gives 597,345. BNet turns the sign back.
    std::int64_t net = buy ? -(amount + f.fee * kPriceScale) : amount - (f.fee + f.tax) * kPriceScale;
    row.A("TDate", f.tradeDate).A("StockID", f.stockId).A("StockName", f.stockName).A("TT", f.tt).A("OT", f.ot)
        .A("BS", f.side).A("OrderNo", f.orderNo).A("Qty", static_cast<long long>(f.qty)).Price("Price", f.price)
        .A("Fee", static_cast<long long>(f.fee)).A("Tax", static_cast<long long>(f.tax)).Price("Net", net)
        .A("PayDate", f.tradeDate).A("TakeDate", f.tradeDate).A("CID", f.cid).A("Source", f.source)
        .A("BuyAMT", buy ? Money(amount) : std::string("0.00")).A("SellAMT", buy ? std::string("0.00") : Money(amount))
        .A("BAcc", buy ? Money(amount) : std::string("0.00")).A("BFee", buy ? static_cast<long long>(f.fee) : 0LL)
        .A("BNet", buy ? Money(-net) : std::string("0.00")).A("SAcc", buy ? std::string("0.00") : Money(amount))
        .A("SFee", buy ? 0LL : static_cast<long long>(f.fee)).A("STax", static_cast<long long>(f.tax))
        .A("SNet", buy ? std::string("0.00") : Money(net)).A("Gains", "0.00").A("T", f.tradeDate)
        .A("Interest", "0").A("DBGuarantee", "0").A("CRDBAmount", "0").A("DBFee", "0").A("DayTradeAmount", "0");
}

} // namespace sim::stock
