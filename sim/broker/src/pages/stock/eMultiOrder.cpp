// "eMultiOrder.aspx": places several stock orders, p0 their number and p1 ...
// each one's fields joined by "|": account, (unused), trade type, order type,
// side, symbol, quantity, price type, price, client order id, (unused),
// promoting broker, pay type. One answer row per item, in item order, with
// the item's error or its order. The several-accounts form carries the same
// fields as the rows of a batch document in p0 (the account as "aid", the
// other fields as p0, p1, ...) and is answered group by group.
#include "overseas/overseas_batch.h"
#include "stock/stock_page.h"

namespace sim::stock {

namespace {

std::string MultiOrderRow(BrokerCall& call, const std::vector<std::string>& item) {
    XmlElement row("Row");
    if (item.empty())
        return row.A("ErrCode", "E03").A("ErrMsg", "委託內容錯誤").Close();
    OrderRequest r;
    r.account = OrderAccount(call, At(item, 0));
    r.tt = At(item, 2);
    r.ot = At(item, 3);
    r.side = At(item, 4);
    r.stockId = At(item, 5);
    r.quantity = At(item, 6);
    r.priceType = At(item, 7);
    r.price = At(item, 8);
    r.cid = At(item, 9);
    if (r.tt == "5") {
        r.promoteBroker = At(item, 11);
        r.payType = At(item, 12);
    }
    Outcome out = PlaceOrder(*call.store, r);
    if (!out.Ok())
        return row.A("ErrCode", out.code).A("ErrMsg", out.message).Close();
    row.A("Mode", "1").A("Type", PreOrderFlag(out.order));
    OrderAttributes(row, out.order);
    return row.Close();
}

} // namespace

BrokerAnswer PageStockMultiOrder(BrokerCall& call) {
    if (IsBatchDocument(P(call, 0)))
        return sim::overseas::AnswerBatch(call, [&](int kind, const std::vector<std::string>& item) {
            return kind == 1 ? MultiOrderRow(call, item) : NotStockRow();
        });
    long count = 0;
    if (!ParseItemCount(P(call, 0), count))
        return ErrorAnswer("E02", "筆數錯誤");
    std::string rows;
    for (long i = 1; i <= count; ++i)
        rows += MultiOrderRow(call, Item(call, static_cast<int>(i)));
    return XmlAnswer(DataResult(rows));
}

} // namespace sim::stock
