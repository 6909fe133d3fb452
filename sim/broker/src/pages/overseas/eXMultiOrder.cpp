// "eXMultiOrder.aspx": new orders of several accounts and markets.
// Row values (texts[0] the account):
//   S  [1] trade date, [2] trade type (0 and 2 in lots of 1000 shares, else
//      shares), [3] order type, [4] side, [5] stock id, [6] quantity, [7] price
//      type (L/M), [8] price, [9] time in force, [10] the host's reference,
//      [11] promoting broker, [12] pay type.
//   F  [1] trade date, [2] product type, [3] contract, [4] side, [5] price
//      type, [6] price, [7] quantity, [8] open/close, [9] time in force,
//      [10] second contract, [11] second side, [13] the host's reference.
//   HK [1] trade date, [2] market, [3] stock id, [4] side, [5] price type,
//      [6] price, [7] quantity, [8] settlement currency, [9] order type,
//      [10] good-till date, [11] the host's reference.
#include "overseas_batch.h"

#include <cstdlib>

namespace sim::overseas {

namespace {

bool ParseCount(const std::string& text, std::int64_t& out) {
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    out = std::atoll(text.c_str());
    return out > 0;
}

// A price of a limit order: a fixed decimal above zero, in the books' units.
bool ParsePrice(const std::string& text, std::int64_t& out) { return ParsePriceUnits(text, out) && out > 0; }

std::string Failed(const char* code, const char* message) {
    return Row({{"ErrCode", code}, {"ErrMsg", message}});
}

// A Taiwan stock or futures order into the broker's own books.
std::string BookOrder(BrokerCall& call, int kind, const std::vector<std::string>& t) {
    const char* market = kind == 1 ? "S" : "F";
    if (!CallAccounts(call, At(t, 0), true, market) || At(t, 0).empty())
        return Failed(err::kAccount, err::kAccountMsg);
    std::string side = At(t, 4);
    std::string symbol = kind == 1 ? At(t, 5) : At(t, 3);
    std::string qtyText = kind == 1 ? At(t, 6) : At(t, 7);
    std::string priceType = kind == 1 ? At(t, 7) : At(t, 5);
    std::string priceText = kind == 1 ? At(t, 8) : At(t, 6);
    if (priceType.empty())
        priceType = "L";
    std::int64_t quantity = 0;
    std::int64_t price = 0;
    if ((side != "B" && side != "S") || symbol.empty() || !ParseCount(qtyText, quantity) ||
        (priceType != "L" && priceType != "M") || (priceType == "L" && !ParsePrice(priceText, price)))
        return Failed(err::kOrderData, err::kOrderDataMsg);
    if (kind == 1) {
        std::string tradeType = At(t, 2);
        if (tradeType.empty() || tradeType == "0" || tradeType == "2")
            quantity *= 1000;
    }
    std::string now = BrokerNow();
    BrokerOrder o;
    o.accountId = At(t, 0);
    o.market = market;
    o.symbol = symbol;
    o.side = side;
    o.priceType = priceType;
    o.price = price;
    o.quantity = quantity;
    o.tradeDate = now.substr(0, 8);
    o.createTime = now;
    o.clientId = kind == 1 ? At(t, 10) : At(t, 13);
    std::optional<BrokerOrder> placed = call.store->AddOrder(o);
    if (!placed)
        return Failed(err::kBooks, err::kBooksMsg);
    std::string state = BookState(*placed);
    bool open = state == kStateWorking || state == kStatePartial;
    std::string row = "<Row";
    AppendAttrs(row, {
        {"OrderNo", placed->orderNo}, {"TDate", placed->tradeDate}, {"OID", Decimal(placed->id)},
        {"Mode", "1"}, {"IsPreOrder", "N"}, {"Type", "0"},
        {"UpdateTime", placed->updateTime}, {"CreateTime", placed->createTime},
        {"BS", placed->side}, {"PriceType", placed->priceType}, {"Price", PriceUnitsText(placed->price)},
        {"Qoriginal", Decimal(placed->quantity)}, {"Qcurrent", Decimal(placed->quantity - placed->cancelled)},
        {"Qmatched", Decimal(placed->matched)}, {"ConfirmTime", TimeOf(placed->createTime)},
        {"Code", "0"}, {"CodeMsg", ""}, {"CanCancel", open ? "Y" : "N"}, {"CanModify", open ? "Y" : "N"},
        {"Source", call.Param("u6")}, {"AvgPrice", "0"}, {"State", state}, {"StateMsg", BookStateText(state)},
        {"CID", placed->clientId},
    });
    if (kind == 1)
        AppendAttrs(row, {{"TT", At(t, 2)}, {"OT", At(t, 3)}, {"Closed", open ? "N" : "Y"},
                          {"StockID", placed->symbol}, {"Qnext", Decimal(placed->matched + placed->cancelled)},
                          {"PayType", At(t, 12)}, {"PromoteBroker", At(t, 11)}});
    else
        AppendAttrs(row, {{"ProductType", At(t, 2)}, {"CommID", placed->symbol}, {"CommName", placed->symbol},
                          {"CommID2", At(t, 10)}, {"CommName2", At(t, 10)}, {"BS2", At(t, 11)},
                          {"Cond", At(t, 9)}, {"Offset", At(t, 8)}, {"OrgID", ""}});
    return EndRow(row);
}

std::string OverseasOrder(BrokerCall& call, const std::vector<std::string>& t) {
    Order o;
    Outcome outcome = PlaceFor(call,
                               {At(t, 0), At(t, 2), At(t, 3), At(t, 4), At(t, 5), At(t, 6), At(t, 7), At(t, 8),
                                At(t, 9), At(t, 10), At(t, 11)},
                               &o, true);
    if (!outcome.ok())
        return Failed(outcome.code.c_str(), outcome.message.c_str());
    return Row({{"OrderNo", o.orderNo},
                {"OID", Decimal(o.id)},
                {"TDate", o.tradeDate},
                {"Type", o.IsPreOrder() ? "1" : "0"},
                {"Mode", "1"}});
}

} // namespace

BrokerAnswer PageXMultiOrder(BrokerCall& call) {
    return AnswerBatch(call, [&call](int kind, const std::vector<std::string>& texts) {
        return kind == 3 ? OverseasOrder(call, texts) : BookOrder(call, kind, texts);
    });
}

} // namespace sim::overseas
