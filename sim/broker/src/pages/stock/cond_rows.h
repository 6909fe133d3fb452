#pragma once
// Answer rows of conditional and SA orders and of their child orders, and
// the hand-over of the conditional-order pages that futures share.
#include "stock/stock_page.h"

namespace sim::stock {

// The date and the time of a "YYYYMMDD hhmmss" text.
inline std::string DateOf(const std::string& t) { return t.size() >= 8 ? t.substr(0, 8) : t; }
inline std::string ClockOf(const std::string& t) { return t.size() >= 15 ? t.substr(9, 6) : std::string(); }

inline std::string ChildRow(const Order& o) {
    XmlElement c("Subrow");
    c.A("AID", o.account)
        .A("CreateTime", o.createTime)
        .A("TDate", o.tradeDate)
        .A("TT", o.tt)
        .A("OT", o.ot)
        .A("Closed", YN(!o.Open()))
        .A("BS", o.side)
        .A("StockID", o.stockId)
        .A("Qoriginal", static_cast<long long>(o.qOriginal))
        .Price("Price", o.price)
        .A("PriceType", o.priceType)
        .A("OrderNo", o.orderNo)
        .A("Qcurrent", static_cast<long long>(o.qCurrent))
        .A("Qnext", static_cast<long long>(o.qCurrent))
        .A("Qmatched", static_cast<long long>(o.qMatched))
        .A("ConfirmTime", o.confirmTime)
        .A("Code", "0")
        .A("CodeMsg", "")
        .A("Source", o.source)
        .A("PayType", o.payType)
        .A("PromoteBroker", o.promoteBroker)
        .A("AvgPrice", o.AvgPrice())
        .A("UpdateTime", o.updateTime)
        .A("State", o.state)
        .A("LastStatus", o.state)
        .A("StateMsg", o.stateMsg);
    return c.Close();
}

inline void CondAttributes(XmlElement& row, const CondOrder& c) {
    bool active = c.state == "10" || c.state == "30";
    row.A("IOID", static_cast<long long>(c.id))
        .A("AID", c.account)
        .A("Date", c.date)
        .A("FromDate", c.fromDate)
        .A("EndDate", c.endDate)
        .A("TT", c.tt)
        .A("OT", c.ot)
        .A("BS", c.side)
        .A("StockID", c.stockId)
        .A("StockName", c.stockName)
        .A("PriceType", c.priceType)
        .Price("Price", c.price)
        .A("Qoriginal", static_cast<long long>(c.qty))
        .A("Qcurrent", static_cast<long long>(c.qCurrent))
        .A("Qnext", static_cast<long long>(c.qCurrent))
        .A("Qmatched", static_cast<long long>(c.qMatched))
        .A("Qcancel", static_cast<long long>(c.qCancel))
        .A("Qfail", static_cast<long long>(c.qFail))
        .A("AvgPrice", c.qMatched > 0 ? Money(RoundedQuotient(c.amount, c.qMatched)) : std::string("0.00"))
        .A("PayType", c.payType)
        .A("TTime", c.tTime)
        .A("ReachType", c.reachType)
        .A("ComparePrice", c.comparePrice)
        .A("CompareQty", c.compareQty)
        .A("TQty", c.tQty)
        .A("TSec", c.tSec)
        .A("Exch", c.exch)
        .A("State", c.state)
        .A("StateMsg", c.stateMsg)
        .A("CreateTime", c.createTime)
        .A("UpdateDate", DateOf(c.updateTime))
        .A("UpdateTime", c.updateTime)
        .A("ConfirmTime", c.createTime)
        .A("TargetTime", c.endDate)
        .A("CanCancel", YN(active))
        .A("CanExecute", YN(c.state == "10"))
        .A("CanSuspend", YN(false))
        .A("Closed", YN(!active))
        .A("Source", "API")
        .A("Code", "0")
        .A("CodeMsg", "")
        .A("PromoteBroker", "");
}

inline void SAAttributes(XmlElement& row, const SAOrder& s) {
    row.A("AID", s.account)
        .A("TDate", s.tradeDate)
        .A("SAOID", static_cast<long long>(s.id))
        .A("TT", s.tt)
        .A("OT", s.ot)
        .A("BS", s.side)
        .A("StockID", s.stockId)
        .A("StockName", s.stockName)
        .A("Qtotal", static_cast<long long>(s.qTotal))
        .Price("Price", s.price)
        .A("PriceType", s.priceType)
        .A("Qexec", static_cast<long long>(s.qExec))
        .A("Qmatched", static_cast<long long>(s.qMatched))
        .A("AvgPrice", s.qMatched > 0 ? Money(RoundedQuotient(s.amount, s.qMatched)) : std::string("0.00"))
        .A("Code", "0")
        .A("CodeMsg", "")
        .A("Source", "SA")
        .A("PayType", s.payType)
        .A("PromoteBroker", s.promoteBroker)
        .A("State", s.state)
        .A("StateMsg", s.stateMsg)
        .A("TTime", s.tTime)
        .A("TQty", s.tQty)
        .A("TSec", s.tSec)
        .A("ServerID", "SIM1")
        .A("PID", static_cast<long long>(s.id))
        .A("CreateTime", s.createTime)
        .A("ExecTime", s.execTime)
        .A("UpdateTime", s.updateTime)
        .A("CanCancel", YN(s.state == "0" || s.state == "10"));
}

// The action code of an SA order's child order, by the child's state.
inline std::string SAChildAction(const Order& o) {
    if (o.state == "10" || o.state == "30" || o.state == "50" || o.state == "80")
        return o.state;
    if (o.state == "97" || o.state == "98")
        return "90";
    return "0";
}

inline std::string SAChildRow(const Order& o) {
    XmlElement c("Subrow");
    c.A("Qexec", static_cast<long long>(o.qOriginal))
        .A("OrderNo", o.orderNo)
        .A("Code", "0")
        .A("CodeMsg", o.stateMsg)
        .A("Action", SAChildAction(o))
        .A("CreateTime", o.createTime)
        .A("UpdateTime", o.updateTime);
    return c.Close();
}

// Conditional-order pages are shared with futures: a call for another market
// than Taiwan stock goes to the other handler of the same page, if there is one.
BrokerAnswer HandOver(BrokerCall& call, BrokerPageFn self);

} // namespace sim::stock
