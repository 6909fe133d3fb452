// Buy and sell statistics, fees and taxes, and merged fills of the record model.
#include "trade/acct/acctstats.h"

#include "dizi/feespec.h"

#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>

namespace {

// The fills of one order at one price: units is the price in price units, qty the summed quantity.
struct PriceBucket {
    std::int64_t units;
    int qty;
};

// Whole currency units of a fee or tax, truncated toward zero.
double Whole(double v) { return v == v ? std::trunc(v) : 0.0; }

} // namespace

// The one fee table, built on the first call. It is returned by reference, so a later setup
// changes what the next statistics use.
CFeeSpec& GetReportFeeSpec() {
    static CFeeSpec spec;
    return spec;
}

CFeeSpec& GetReportTaxSpec() {
    static CFeeSpec spec;
    return spec;
}

// Null text is passed on as an empty string, and the result of Setup goes back unchanged.
int SetupFeeSpec(const char* text) { return GetReportFeeSpec().Setup(text ? text : "", "FeeRate"); }
int SetupTaxSpec(const char* text) { return GetReportTaxSpec().Setup(text ? text : "", "TaxRate"); }

// Runs two sets of totals side by side, one from the fills and one from the orders as placed.
// Results are added to out, so the caller must start from zeroed data or mean to accumulate. On
// false, out is untouched.
bool CReportRecordModel::CalcBSStatistics(BSStatisticsData& out) const {
    AuthArrangeList orders;
    if (!BuildArrangeList(StockRecords, 0, false, orders))
        return false;
    const CFeeSpec& fees = GetReportFeeSpec();
    const CFeeSpec& taxes = GetReportTaxSpec();
    // Amounts in units of the price (hundredths) stay exact until the end.
    std::int64_t buyFills = 0, buyOrders = 0, sellFills = 0, sellOrders = 0;
    double feeFills = 0, feeOrders = 0, taxFills = 0, taxOrders = 0;
    std::vector<PriceBucket> buckets;
    for (const auto& a : orders) {
        const AuthMatchData& o = a.Order;
        // stock records only (markets 0 and 5): prices in hundredths, also for
        // fills whose order record the stream has not brought
        const int divisor = GetPriceDivisor(ACCT_MARKET_TWSTOCK);
        // The cast comes before the multiplication to make it 64-bit: 50,000 shares at 60,000
        // units is 3,000,000,000, too large for a 32-bit int.
        const std::int64_t orderUnits = static_cast<std::int64_t>(o.Qty) * o.PriceUnits;
        if (o.Side == 'B')
            buyOrders += orderUnits;
        else if (o.Side == 'S')
            sellOrders += orderUnits;
        // Cleared for each order, so equal prices of different orders are never merged.
        buckets.clear();
        // The two lists run in parallel; an entry without a partner in the other list is left out.
        for (std::size_t i = 0; i < a.Fills.size() && i < a.FillQtys.size(); ++i) {
            const std::int64_t units = a.Fills[i].PriceUnits;
            const int qty = a.FillQtys[i];
            if (o.Side == 'B')
                buyFills += units * qty;
            else if (o.Side == 'S')
                sellFills += units * qty;
            // Fills at one price are merged before fees are truncated. Two fills with fees of 10.6
            // each would give 10 + 10 = 20 if cut separately, but 21 from the merged amount under
            // a proportional rate.
            bool found = false;
            for (auto& b : buckets)
                if (b.units == units) {
                    b.qty += qty;
                    found = true;
                    break;
                }
            if (!found)
                buckets.push_back({units, qty});
        }
        const char* symbol = o.Symbol.GetString();
        const double orderAmount = static_cast<double>(orderUnits) / divisor;
        // Tax is charged on sells alone, while the fee below is worked out whatever the side.
        if (o.Side == 'S') {
            for (const auto& b : buckets)
                taxFills += Whole(taxes.Calculate(static_cast<double>(b.units * b.qty) / divisor, 99, 'N', symbol));
            taxOrders += Whole(taxes.Calculate(orderAmount, 99, 'N', symbol));
        }
        for (const auto& b : buckets)
            feeFills += Whole(fees.Calculate(static_cast<double>(b.units * b.qty) / divisor, o.Market, o.Side, symbol));
        feeOrders += Whole(fees.Calculate(orderAmount, o.Market, o.Side, symbol));
    }
    // Stock prices are hundredths.
    const double d = GetPriceDivisor(ACCT_MARKET_TWSTOCK);
    // Dividing once at the end keeps the sums exact: 12,345 units become 123.45.
    out.BuyByFills += static_cast<double>(buyFills) / d;
    out.BuyByOrders += static_cast<double>(buyOrders) / d;
    out.SellByFills += static_cast<double>(sellFills) / d;
    out.SellByOrders += static_cast<double>(sellOrders) / d;
    out.FeeByFills += feeFills;
    out.FeeByOrders += feeOrders;
    out.TaxByFills += taxFills;
    out.TaxByOrders += taxOrders;
    // Differences and nets are assigned, not added, because they derive from the accumulated
    // fields. With sells 1,000, buys 900, fee 3 and tax 3, the difference is 100 and the net 94.
    out.DiffByFills = out.SellByFills - out.BuyByFills;
    out.DiffByOrders = out.SellByOrders - out.BuyByOrders;
    out.NetByFills = out.SellByFills - out.BuyByFills - out.FeeByFills - out.TaxByFills;
    out.NetByOrders = out.SellByOrders - out.BuyByOrders - out.FeeByOrders - out.TaxByOrders;
    return true;
}

// Starts from empty lines and totals, so an object can be rebuilt. Lines keep the order in which
// their keys first occur in the group, so the caller's sort decides the display order.
void TradeMergerData::Build(const std::vector<AuthMatchData>& group, bool byClass) {
    Lines.clear();
    Buy = BSTotalData();
    Sell = BSTotalData();
    // a line per price, side, credit kind and, by the flag, odd-lot class or
    // order number: found through its key
    std::unordered_map<std::string, std::size_t> lineOf;
    std::string key;
    for (const auto& f : group) {
        // The separators keep neighbouring numbers apart. A buy at 5000 units with credit kind 0
        // and trade class 1 gives "5000|66|0|1" by class, 66 being the code of 'B'.
        key = std::to_string(f.PriceUnits);
        key += '|';
        key += std::to_string(f.Side);
        key += '|';
        key += std::to_string(f.CreditKind);
        key += '|';
        key += byClass ? (f.TradeClass == 1 ? "1" : "0") : f.AuthNo.GetString();
        // The stored index is the place the new line is about to take in Lines. An index stays
        // valid when push_back moves the vector's storage; a stored pointer would not.
        auto [it, added] = lineOf.emplace(key, Lines.size());
        AuthMatchData* match = added ? nullptr : &Lines[it->second];
        if (match) {
            match->Qty += f.Qty;
            match->AmountUnits += f.AmountUnits;
            // Recomputed from the summed units rather than added up in doubles, so rounding does
            // not build up. The other fields stay those of the first fill.
            match->Amount = static_cast<double>(match->AmountUnits) / (match->Divisor > 0 ? match->Divisor : 1);
        } else {
            Lines.push_back(f);
        }
        BSTotalData& t = f.Side == 'B' ? Buy : Sell;
        t.Qty += f.Qty;
        t.AmountUnits += f.AmountUnits;
    }
    // The first record's divisor serves both totals, so the whole group must share one price unit.
    const double d = group.empty() || group.front().Divisor <= 0 ? 1.0 : group.front().Divisor;
    for (BSTotalData* t : {&Buy, &Sell}) {
        t->Amount = static_cast<double>(t->AmountUnits) / d;
        // Weighted by quantity: an amount of 203,000 over 4,000 shares gives 50.75. A side without
        // fills gets 0.
        t->AvgPrice = t->Qty > 0 ? t->Amount / t->Qty : 0;
    }
}

// Returns the member list itself; the next build or clear replaces its content, so references to
// its entries must not be kept.
std::vector<TradeMergerData>& CReportRecordModel::BuildTradeMerger(bool byClass) {
    AuthMatchList fills;
    // The scan below compares neighbours only, so this sort must bring fills of one symbol and
    // class together, or they would end up in several groups.
    CopySortedRecords(StockRecords, true, 1, fills);
    TradeMerger.clear();
    std::size_t start = 0;
    auto close = [&](std::size_t end) {
        if (end <= start)
            return;
        // Moves the records out of fills. That works because start then advances past them and
        // they are not read again.
        AuthMatchList group(std::make_move_iterator(fills.begin() + static_cast<std::ptrdiff_t>(start)),
                            std::make_move_iterator(fills.begin() + static_cast<std::ptrdiff_t>(end)));
        SortRecords(group, byClass ? 10 : 9);
        TradeMerger.emplace_back();
        TradeMerger.back().Build(group, byClass);
    };
    // Runs one step past the last fill to close the final group. For symbols A, A, B it closes
    // [0,2) at i = 2 and [2,3) at i = 3; an empty list never enters the loop.
    for (std::size_t i = 1; i <= fills.size(); ++i) {
        if (i == fills.size()) {
            close(i);
            break;
        }
        const AuthMatchData& head = fills[start];
        const AuthMatchData& r = fills[i];
        if (std::strcmp(r.Symbol.GetString(), head.Symbol.GetString()) != 0 ||
            (r.TradeClass == 1) != (head.TradeClass == 1)) {
            close(i);
            start = i;
        }
    }
    return TradeMerger;
}

void CReportRecordModel::ClearTradeMerger() { TradeMerger.clear(); }
