// The futures and options conditional-order pages: entry ("efIOrderSet.aspx")
// and query ("efIQuery.aspx"), and the market-"F" items of the execute and
// cancel pages that stock and futures share.
#include "futures_pages.h"

namespace sim::futures {

namespace {

// Reading past the end gives an empty string, so an item with too few parts, such as "20240102|F",
// yields an empty id for field 2 and ends as an error row instead of an out-of-range read.
std::string Field(const std::vector<std::string>& f, size_t i) { return i < f.size() ? f[i] : std::string(); }

// Serves both entry and query: PageFutIOrderSet passes false and gets a self-closing row,
// PageFutIQuery passes true and gets the child orders nested in it. The quantities and the average
// price come from two sources, the record itself and a sum over its children.
std::string CondRow(const CondOrder& k, bool withChildren) {
    std::int64_t matched = 0;
    std::int64_t value = 0;
    // The children's totals give Qmatched and AvgPrice. With two matched for a value of 200 and
    // one matched for 103, the sums are 3 and 303, and the average shown is 101. While nothing has
    // matched, AvgPrice stays blank, which also keeps a zero out of the divisor.
    for (const Order& c : k.children) {
        matched += c.matched;
        value += c.matchValue;
    }
    // This one flag drives CanCancel and CanExecute and, inverted, Closed, so the three can't
    // contradict each other in a row.
    bool waiting = k.state == kCondWaiting;
    Attrs a;
    // Price is blank for price type "M". Qcurrent takes off what was cancelled or failed but not
    // what matched: 5 entered, 1 cancelled and 1 failed gives 3, however many have matched.
    // UpdateDate is the first eight characters of updateTime, and an empty updateTime gives an
    // empty date.
    a.Add("Date", k.date)
        .Add("AID", k.accountId)
        .Add("IOID", std::to_string(k.id))
        .Add("FromDate", k.fromDate)
        .Add("EndDate", k.endDate)
        .Add("Type", "0")
        .Add("Mode", "1")
        .Add("IsPreOrder", "N")
        .Add("ProductType", k.productType)
        .Add("CommID", k.commId)
        .Add("CommName", k.commName)
        .Add("BS", k.side)
        .Add("CommID2", k.commId2)
        .Add("CommName2", k.commName2)
        .Add("BS2", k.side2)
        .Add("PriceType", k.priceType)
        .Add("Price", k.priceType == "M" ? std::string() : PriceText(k.price))
        .Add("CreateTime", k.createTime)
        .Add("Cond", k.cond)
        .Add("Offset", k.offset)
        .Add("Qoriginal", k.quantity)
        .Add("Qcurrent", k.quantity - k.cancelled - k.failed)
        .Add("Qmatched", matched)
        .Add("Qcancel", k.cancelled)
        .Add("Qfail", k.failed)
        .Add("ConfirmTime", k.createTime)
        .Add("Code", "0")
        .Add("CodeMsg", "")
        .Add("CanCancel", YesNo(waiting))
        .Add("CanExecute", YesNo(waiting))
        .Add("CanSuspend", "N")
        .Add("Source", k.source)
        .Add("OrgID", "")
        .Add("AvgPrice", matched ? PriceText(RoundedQuotient(value, matched)) : std::string())
        .Add("State", k.state)
        .Add("StateMsg", k.stateMsg)
        .Add("UpdateDate", k.updateTime.substr(0, 8))
        .Add("UpdateTime", ClockOf(k.updateTime))
        .Add("TTime", k.ttime)
        .Add("ReachType", k.reach)
        .Add("ComparePrice", k.comparePrice)
        .Add("CompareQty", k.compareQty)
        .Add("TQty", k.tqty)
        .Add("TSec", k.tsec)
        .Add("Exch", k.exch)
        .Add("TargetTime", k.endDate)
        .Add("Closed", YesNo(!waiting))
        .Add("CID", k.cid);
    // A conditional order without children gets no Detail element even in the query.
    if (!withChildren || k.children.empty())
        return "<Row" + a.Text() + " />";
    std::string row = "<Row" + a.Text() + "><Detail>";
    for (const Order& c : k.children) {
        Attrs s;
        // OrgID carries the id of the conditional order, which ties each child to its parent's
        // IOID; the parent's own OrgID is blank. State and LastStatus repeat the same value.
        s.Add("AID", c.accountId)
            .Add("TDate", c.tradeDate)
            .Add("OrderNo", c.orderNo)
            .Add("TT", "F")
            .Add("ProductType", c.productType)
            .Add("CommID", c.commId)
            .Add("CommName", c.commName)
            .Add("BS", c.side)
            .Add("CommID2", c.commId2)
            .Add("CommName2", c.commName2)
            .Add("BS2", c.side2)
            .Add("PriceType", c.priceType)
            .Add("Price", c.priceType == "M" ? std::string() : PriceText(c.price))
            .Add("CreateTime", c.createTime)
            .Add("Cond", c.cond)
            .Add("Offset", c.offset)
            .Add("Qoriginal", c.quantity)
            .Add("Qcurrent", c.Current())
            .Add("Qmatched", c.matched)
            .Add("ConfirmTime", c.confirmTime)
            .Add("Code", "0")
            .Add("CodeMsg", "")
            .Add("Source", c.source)
            .Add("OrgID", std::to_string(k.id))
            .Add("UpdateTime", c.updateTime)
            .Add("State", c.state)
            .Add("StateMsg", StateMessage(c.state))
            .Add("LastStatus", c.state);
        row += "<Subrow" + s.Text() + " />";
    }
    return row + "</Detail></Row>";
}

// Single execute and cancel answer with this short row; the client gets the id and date but no
// quantities or state.
std::string AckRow(const CondOrder& k) {
    Attrs a;
    a.Add("IOID", std::to_string(k.id)).Add("Date", k.date).Add("Mode", "1");
    return "<Row" + a.Text() + " />";
}

// The conditional order the caller names, when it is the caller's.
std::optional<CondOrder> CallerCond(BrokerCall& call, FuturesBooks& books, const std::string& ioid) {
    // An unknown id and another account's order both come back as nullopt, so the callers answer
    // the same kNoCond error and don't reveal that the id exists. The test for an empty result
    // must stay first, because the ownership check reads the found order.
    std::optional<CondOrder> k = books.FindCondOrder(ioid);
    if (!k || !OwnsAccount(call, k->accountId))
        return std::nullopt;
    return k;
}

// Hands a call of a shared page to the page table's other handler of that
// page (the stock conditional orders), once per call.
BrokerAnswer HandToOther(BrokerCall& call, BrokerPageFn self) {
    // The flag marks that a hand-off is under way on this thread. If the other handler passes the
    // call back here, the search is skipped and the market error is returned, where two handlers
    // would otherwise call each other without end.
    static thread_local bool handing = false;
    if (!handing) {
        size_t n = 0;
        const BrokerPageInfo* pages = BrokerPages(&n);
        // The first table entry with the same page name and a different function gets the call.
        // Each caller must therefore pass itself as self, or it could be handed its own call
        // again.
        for (size_t i = 0; i < n; ++i)
            if (call.page == pages[i].page && pages[i].fn != self) {
                // Set before the call so that a nested hand-off sees it, and cleared after it so
                // that the thread's next request can be handed over.
                handing = true;
                BrokerAnswer answer = pages[i].fn(call);
                handing = false;
                return answer;
            }
    }
    return ErrorAnswer(Outcome::Fail(err::kMarket, err::kMarketMsg));
}

} // namespace

// "efIOrderSet.aspx": enters a conditional order that the broker holds.
BrokerAnswer PageFutIOrderSet(BrokerCall& call) {
    // The account comes in p10, in the middle of the order's fields, so the fields from ttime on
    // start at p11. Only the first account of the list is used, which is why an empty list is
    // refused along with a missing one.
    std::optional<std::vector<std::string>> accounts = CallAccounts(call, call.Param("p10"));
    if (!accounts || accounts->empty())
        return AccountError();
    FuturesBooks books(*call.store);
    FuturesBooks::NewCond n;
    // The values are copied as text without any check here; SetCondOrder judges them, and its
    // failing outcome becomes the answer.
    n.accountId = accounts->front();
    n.fromDate = call.Param("p0");
    n.endDate = call.Param("p1");
    n.productType = call.Param("p2");
    n.commId = call.Param("p3");
    n.side = call.Param("p4");
    n.priceType = call.Param("p5");
    n.price = call.Param("p6");
    n.quantity = call.Param("p7");
    n.offset = call.Param("p8");
    n.cond = call.Param("p9");
    n.ttime = call.Param("p11");
    n.reach = call.Param("p12");
    n.comparePrice = call.Param("p13");
    n.compareQty = call.Param("p14");
    n.tqty = call.Param("p15");
    n.tsec = call.Param("p16");
    n.exch = call.Param("p17");
    n.commId2 = call.Param("p18");
    n.side2 = call.Param("p19");
    n.cid = call.Param("p20");
    n.source = "API";
    CondOrder set;
    Outcome o = books.SetCondOrder(n, &set);
    if (!o.ok())
        return ErrorAnswer(o);
    return RowsAnswer(CondRow(set, false));
}

// "efIQuery.aspx": the conditional orders with the orders placed for them.
BrokerAnswer PageFutIQuery(BrokerCall& call) {
    std::optional<std::vector<std::string>> accounts = CallAccounts(call, call.Param("p0"));
    if (!accounts)
        return AccountError();
    FuturesBooks books(*call.store);
    std::string rows;
    // Rows are grouped by account, in the order CallAccounts lists them. An empty list gives an
    // answer without rows, not an error.
    for (const std::string& account : *accounts)
        for (const CondOrder& k : books.CondOrders(account))
            rows += CondRow(k, true);
    return RowsAnswer(rows);
}

// "eIExecute.aspx": p1 date, p2 market, p3 conditional order id.
BrokerAnswer PageCondExecute(BrokerCall& call) {
    // The market is tested before anything is looked up, since ids of other markets don't belong
    // to these books.
    if (call.Param("p2") != "F")
        return HandToOther(call, PageCondExecute);
    FuturesBooks books(*call.store);
    // Ownership has to be settled first, because ExecuteCondOrder gets only the id and not the
    // caller.
    if (!CallerCond(call, books, call.Param("p3")))
        return ErrorAnswer(Outcome::Fail(err::kNoCond, err::kNoCondMsg));
    CondOrder done;
    Outcome o = books.ExecuteCondOrder(call.Param("p3"), &done);
    if (!o.ok())
        return ErrorAnswer(o);
    return RowsAnswer(AckRow(done));
}

// "eIOrderCancel.aspx": p0 date, p1 market, p2 conditional order id.
BrokerAnswer PageCondCancel(BrokerCall& call) {
    if (call.Param("p1") != "F")
        return HandToOther(call, PageCondCancel);
    FuturesBooks books(*call.store);
    // As in PageCondExecute, CancelCondOrder isn't told who calls, so this check is what limits
    // the cancel to the caller's own orders.
    if (!CallerCond(call, books, call.Param("p2")))
        return ErrorAnswer(Outcome::Fail(err::kNoCond, err::kNoCondMsg));
    CondOrder done;
    Outcome o = books.CancelCondOrder(call.Param("p2"), &done);
    if (!o.ok())
        return ErrorAnswer(o);
    return RowsAnswer(AckRow(done));
}

// "eIOrderMultiCancel.aspx": items "date|market|id"; the items of market "F"
// are served here, a request without any goes to the stock handler.
BrokerAnswer PageCondMultiCancel(BrokerCall& call) {
    std::string countText = call.Param("p0");
    int count = 0;
    // 1000 marks a bad count and sticks: once reached, the range test on count fails for every
    // later character. "12" gives 12, "1x2" gives 1000, and "1000" or longer can't overflow. The
    // limit below then refuses it.
    for (char c : countText)
        count = (c >= '0' && c <= '9' && count < 1000) ? count * 10 + (c - '0') : 1000;
    if (countText.empty() || count < 1 || count > 100)
        return ErrorAnswer(Outcome::Fail(err::kOrderData, err::kOrderDataMsg));
    bool anyFutures = false;
    // One item of market "F" is enough to keep the whole request here. The scan comes before any
    // cancel, so a request is either handed over untouched or handled entirely in the loop below.
    for (int i = 1; i <= count; ++i)
        anyFutures = anyFutures || Field(SplitFields(call.Param("p" + std::to_string(i))), 1) == "F";
    if (!anyFutures)
        return HandToOther(call, PageCondMultiCancel);
    FuturesBooks books(*call.store);
    std::string rows;
    for (int i = 1; i <= count; ++i) {
        std::vector<std::string> f = SplitFields(call.Param("p" + std::to_string(i)));
        // Starts from the error that applies if nothing is cancelled: kNoCond for an "F" item,
        // kMarket for another market in a mixed request. Only an "F" item that the caller owns
        // replaces it with the result of the cancel.
        Outcome o = Field(f, 1) == "F" ? Outcome::Fail(err::kNoCond, err::kNoCondMsg)
                                        : Outcome::Fail(err::kMarket, err::kMarketMsg);
        CondOrder done;
        if (Field(f, 1) == "F" && CallerCond(call, books, Field(f, 2)))
            o = books.CancelCondOrder(Field(f, 2), &done);
        Attrs a;
        // Each item yields one row in request order, and a failure doesn't stop the later ones.
        // done is read only on success, when the cancel has gone through.
        if (o.ok())
            a.Add("ErrCode", "").Add("ErrMsg", "").Add("IOID", std::to_string(done.id)).Add("Date", done.date).Add(
                "Mode", "1");
        else
            a.Add("ErrCode", o.code).Add("ErrMsg", o.message);
        rows += "<Row" + a.Text() + " />";
    }
    return RowsAnswer(rows);
}

} // namespace sim::futures
