// "eMultiCancelOrder.aspx": cancels several stock orders, p0 their number and
// p1 ... each one's fields joined by "|": account, trade date, trade type,
// order type, order id, order number, symbol, side, order type flag. The
// several-accounts form carries the same fields as the rows of a batch
// document in p0 and is answered group by group.
#include "overseas/overseas_batch.h"
#include "stock/stock_page.h"

namespace sim::stock {

namespace {

std::string MultiCancelRow(BrokerCall& call, const std::vector<std::string>& item) {
    XmlElement row("Row");
    if (item.empty())
        return row.A("ErrCode", "E03").A("ErrMsg", "委託內容錯誤").Close();
    // Only an order of the item's own account (one of the customer's) is
    // cancelled; an account that is not the customer's finds no order.
    std::vector<std::string> own;
    std::string account = OrderAccount(call, At(item, 0));
    if (!account.empty())
        own.push_back(account);
    Outcome out = CancelOrder(*call.store, own, At(item, 5), At(item, 4));
    if (!out.Ok())
        return row.A("ErrCode", out.code).A("ErrMsg", out.message).Close();
    row.A("Mode", "1").A("Type", PreOrderFlag(out.order));
    OrderAttributes(row, out.order);
    return row.Close();
}

} // namespace

BrokerAnswer PageStockMultiCancelOrder(BrokerCall& call) {
    if (IsBatchDocument(P(call, 0)))
        return sim::overseas::AnswerBatch(call, [&](int kind, const std::vector<std::string>& item) {
            return kind == 1 ? MultiCancelRow(call, item) : NotStockRow();
        });
    long count = 0;
    if (!ParseItemCount(P(call, 0), count))
        return ErrorAnswer("E02", "筆數錯誤");
    std::string rows;
    for (long i = 1; i <= count; ++i)
        rows += MultiCancelRow(call, Item(call, static_cast<int>(i)));
    return XmlAnswer(DataResult(rows));
}

} // namespace sim::stock
