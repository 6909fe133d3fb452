// The futures and options order pages: new orders, changes, several orders
// or cancels in one request, and two-leg combination orders.
#include "futures_pages.h"

namespace sim::futures {

namespace {

// The account an order names: the given one when it is the caller's, else the
// caller's first futures account when none is given.
std::optional<std::string> OrderAccount(BrokerCall& call, const std::string& requested) {
    std::optional<std::vector<std::string>> accounts = CallAccounts(call, requested);
    if (!accounts || accounts->empty())
        return std::nullopt;
    return accounts->front();
}

std::string OrderRow(const Order& o, const std::string& extra = {}) {
    Attrs a;
    AddOrderAttrs(a, o);
    return "<Row" + a.Text() + extra + " />";
}

// The order the caller names by id and number, when it is the caller's.
std::optional<Order> CallerOrder(BrokerCall& call, FuturesBooks& books, const std::string& oid,
                                 const std::string& orderNo) {
    if (oid.empty() && orderNo.empty())
        return std::nullopt;
    std::optional<Order> o = books.FindOrder(oid, orderNo);
    if (!o || !OwnsAccount(call, o->accountId))
        return std::nullopt;
    return o;
}

std::string Field(const std::vector<std::string>& f, size_t i) { return i < f.size() ? f[i] : std::string(); }

std::string ErrRow(const Outcome& o) {
    Attrs a;
    a.Add("ErrCode", o.code).Add("ErrMsg", o.message);
    return "<Row" + a.Text() + " />";
}

// The number of items of a multi-item request: "p0", 1 to 100.
bool ItemCount(BrokerCall& call, int& count) {
    std::string text = call.Param("p0");
    if (text.empty() || text.size() > 3)
        return false;
    count = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        count = count * 10 + (c - '0');
    }
    return count >= 1 && count <= 100;
}

} // namespace

// "efOrder.aspx": one new order (a single contract, or two legs when p9 names
// a second commodity).
BrokerAnswer PageFutOrder(BrokerCall& call) {
    std::optional<std::string> account = OrderAccount(call, call.Param("p0"));
    if (!account)
        return AccountError();
    FuturesBooks books(*call.store);
    FuturesBooks::NewOrder n;
    n.accountId = *account;
    n.productType = call.Param("p1");
    n.commId = call.Param("p2");
    n.side = call.Param("p3");
    n.priceType = call.Param("p4");
    n.price = call.Param("p5");
    n.quantity = call.Param("p6");
    n.offset = call.Param("p7");
    n.cond = call.Param("p8");
    n.commId2 = call.Param("p9");
    n.side2 = call.Param("p10");
    n.orderType = call.Param("p11");
    n.cid = call.Param("p12");
    n.source = "API";
    Order placed;
    Outcome o = books.PlaceOrder(n, &placed);
    if (!o.ok())
        return ErrorAnswer(o);
    return RowsAnswer(OrderRow(placed));
}

// "efModifyOrder.aspx": cancels, reduces or reprices a working order.
BrokerAnswer PageFutModifyOrder(BrokerCall& call) {
    FuturesBooks books(*call.store);
    std::string oid = call.Param("p2"), orderNo = call.Param("p3");
    if (!CallerOrder(call, books, oid, orderNo))
        return ErrorAnswer(Outcome::Fail(err::kNoOrder, err::kNoOrderMsg));
    std::string kind = call.Param("p0");
    Order changed;
    Outcome o;
    if (kind == "0")
        o = books.CancelOrder(oid, orderNo, &changed);
    else if (kind == "1")
        o = books.ReduceOrder(oid, orderNo, call.Param("p9"), &changed);
    else if (kind == "2")
        o = books.RepriceOrder(oid, orderNo, call.Param("p11"), call.Param("p12"), call.Param("p13"), &changed);
    else
        o = Outcome::Fail(err::kOrderData, err::kOrderDataMsg);
    if (!o.ok())
        return ErrorAnswer(o);
    return RowsAnswer(OrderRow(changed));
}

// "efMultiOrder.aspx": several new orders, one answer row each.
BrokerAnswer PageFutMultiOrder(BrokerCall& call) {
    int count = 0;
    if (!ItemCount(call, count))
        return ErrorAnswer(Outcome::Fail(err::kOrderData, err::kOrderDataMsg));
    FuturesBooks books(*call.store);
    std::string rows;
    for (int i = 1; i <= count; ++i) {
        std::vector<std::string> f = SplitFields(call.Param("p" + std::to_string(i)));
        if (!OwnsAccount(call, Field(f, 0))) {
            rows += ErrRow(Outcome::Fail(err::kAccount, err::kAccountMsg));
            continue;
        }
        // An item is the single order's fields shifted by one, after the
        // account: field k here is the single order's "p(k-1)" (field 1 is
        // not read).
        FuturesBooks::NewOrder n;
        n.accountId = Field(f, 0);
        n.productType = Field(f, 2);
        n.commId = Field(f, 3);
        n.side = Field(f, 4);
        n.priceType = Field(f, 5);
        n.price = Field(f, 6);
        n.quantity = Field(f, 7);
        n.offset = Field(f, 8);
        n.cond = Field(f, 9);
        n.commId2 = Field(f, 10);
        n.side2 = Field(f, 11);
        n.orderType = Field(f, 12);
        n.cid = Field(f, 13);
        n.source = "API";
        Order placed;
        Outcome o = books.PlaceOrder(n, &placed);
        rows += o.ok() ? OrderRow(placed) : ErrRow(o);
    }
    return RowsAnswer(rows);
}

// "efMultiCancelOrder.aspx": cancels several orders, one answer row each.
BrokerAnswer PageFutMultiCancelOrder(BrokerCall& call) {
    int count = 0;
    if (!ItemCount(call, count))
        return ErrorAnswer(Outcome::Fail(err::kOrderData, err::kOrderDataMsg));
    FuturesBooks books(*call.store);
    std::string rows;
    for (int i = 1; i <= count; ++i) {
        std::vector<std::string> f = SplitFields(call.Param("p" + std::to_string(i)));
        std::string oid = Field(f, 2), orderNo = Field(f, 3);
        std::optional<Order> mine = CallerOrder(call, books, oid, orderNo);
        if (!mine || mine->accountId != Field(f, 0)) {
            rows += ErrRow(Outcome::Fail(err::kNoOrder, err::kNoOrderMsg));
            continue;
        }
        Order cancelled;
        Outcome o = books.CancelOrder(oid, orderNo, &cancelled);
        if (!o.ok()) {
            rows += ErrRow(o);
            continue;
        }
        std::vector<Action> actions = books.Actions(cancelled.id);
        std::string odid = actions.empty() ? std::string() : std::to_string(actions.back().id);
        Attrs extra;
        extra.Add("ODID", odid);
        rows += OrderRow(cancelled, extra.Text());
    }
    return RowsAnswer(rows);
}

// "efComOrder.aspx": a two-leg combination order.
BrokerAnswer PageFutComOrder(BrokerCall& call) {
    std::optional<std::string> account = OrderAccount(call, "");
    if (!account)
        return AccountError();
    FuturesBooks books(*call.store);
    FuturesBooks::NewOrder n;
    n.accountId = *account;
    n.productType = call.Param("p0");
    n.commId = call.Param("p1");
    n.side = call.Param("p2");
    n.offset = call.Param("p3");
    n.commId2 = call.Param("p4");
    n.side2 = call.Param("p5");
    n.priceType = call.Param("p6");
    n.price = call.Param("p7");
    n.quantity = call.Param("p8");
    n.cond = call.Param("p9");
    n.cid = call.Param("p10");
    n.source = "API";
    if (n.commId2.empty())
        return ErrorAnswer(Outcome::Fail(err::kOrderData, err::kOrderDataMsg));
    Order placed;
    Outcome o = books.PlaceOrder(n, &placed);
    Attrs a;
    if (o.ok())
        a.Add("OID", std::to_string(placed.id))
            .Add("OrderNo", placed.orderNo)
            .Add("CreateTime", placed.createTime)
            .Add("Code", "0")
            .Add("CodeMsg", StateMessage(placed.state));
    else
        a.Add("Code", o.code).Add("CodeMsg", o.message);
    return RowsAnswer("<Row" + a.Text() + " />");
}

} // namespace sim::futures
