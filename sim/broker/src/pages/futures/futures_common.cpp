// Shared pieces of the futures and options pages.
#include "futures_pages.h"

#include <algorithm>

namespace sim::futures {

// Gathers the market "F" account ids of the call's logins, in the order found. CallAccounts and
// OwnsAccount both decide from this list, so a change here also changes which accounts they
// accept. A call without any login gets an empty list, which means no accounts rather than an
// error.
std::vector<std::string> LoginAccounts(BrokerCall& call) {
    std::vector<std::string> out;
    std::vector<std::string> logins = call.loginIds;
    // loginId is only a fallback: once loginIds has an entry, loginId is not looked up, even if it
    // differs.
    if (logins.empty() && !call.loginId.empty())
        logins.push_back(call.loginId);
    // Two logins may share an account; the search in out keeps the first occurrence, so rows built
    // from the list do not repeat.
    for (const std::string& login : logins)
        for (const BrokerAccount& a : call.store->Accounts(login))
            if (a.market == "F" && std::find(out.begin(), out.end(), a.accountId) == out.end())
                out.push_back(a.accountId);
    return out;
}

// Keeps three results apart: an empty request gives the whole list (possibly empty), an id on the
// list gives just that id, and any other id gives nullopt. Callers must test for nullopt before
// using the vector, since an empty vector is a valid result.
std::optional<std::vector<std::string>> CallAccounts(BrokerCall& call, const std::string& requested) {
    std::vector<std::string> all = LoginAccounts(call);
    if (requested.empty())
        return all;
    if (std::find(all.begin(), all.end(), requested) == all.end())
        return std::nullopt;
    return std::vector<std::string>{requested};
}

// Unlike in CallAccounts, an empty id does not stand for all accounts here; it is compared like
// any other.
bool OwnsAccount(BrokerCall& call, const std::string& accountId) {
    std::vector<std::string> all = LoginAccounts(call);
    return std::find(all.begin(), all.end(), accountId) != all.end();
}

// Each attribute brings its own leading space, so the text can follow a tag name directly. The
// value sits in single quotes, so the escaping has to cover that character. The name is written as
// given and not checked for repeats; adding one twice would make the XML malformed.
Attrs& Attrs::Add(const char* name, const std::string& value) {
    text_ += ' ';
    text_ += name;
    text_ += "='";
    text_ += BrokerXmlEscape(value);
    text_ += '\'';
    return *this;
}

// An unknown state gives an empty text, so a new state needs its own branch here to show a
// message.
std::string StateMessage(const std::string& state) {
    if (state == kStateWaiting)
        return "預約單";
    if (state == kStateWorking)
        return "委託成功";
    if (state == kStatePartial)
        return "部分成交";
    if (state == kStateFilled)
        return "完全成交";
    if (state == kStateCancelled)
        return "已刪單";
    if (state == kStatePartCancel)
        return "部分成交已刪單";
    return std::string();
}

// "YYYYMMDD hhmmss" has 15 characters and its time starts at index 9: "20250102 093015" gives
// "093015". Text of any other length gives an empty string, which also keeps substr from throwing
// on short input.
std::string ClockOf(const std::string& dateTime) { return dateTime.size() == 15 ? dateTime.substr(9) : std::string(); }

std::string YesNo(bool yes) { return yes ? "Y" : "N"; }

void AddOrderAttrs(Attrs& a, const Order& o) {
    // Cancelling and changing need both an open state and contracts left, while Closed below looks
    // at the state alone.
    bool open = o.IsOpen() && o.Remaining() > 0;
    // With quantity 5, matched 2 and cancelled 1, Qoriginal is 5, Qcurrent 4 and Qmatched 2. Amt
    // is price times contracts without the contract multiplier: two contracts filled at 17500 give
    // 35000. A market order has an empty Price, and AvgPrice and Amt stay empty until something
    // has matched.
    a.Add("TDate", o.tradeDate)
        .Add("AID", o.accountId)
        .Add("OID", std::to_string(o.id))
        .Add("OrderNo", o.orderNo)
        .Add("Type", o.orderType)
        .Add("Mode", "1")
        .Add("IsPreOrder", YesNo(o.orderType == "1"))
        .Add("ProductType", o.productType)
        .Add("CommID", o.commId)
        .Add("CommName", o.commName)
        .Add("BS", o.side)
        .Add("CommID2", o.commId2)
        .Add("CommName2", o.commName2)
        .Add("BS2", o.side2)
        .Add("PriceType", o.priceType)
        .Add("Price", o.priceType == "M" ? std::string() : PriceText(o.price))
        .Add("CreateTime", o.createTime)
        .Add("UpdateTime", o.updateTime)
        .Add("ConfirmTime", o.confirmTime)
        .Add("Cond", o.cond)
        .Add("Offset", o.offset)
        .Add("Qoriginal", o.quantity)
        .Add("Qcurrent", o.Current())
        .Add("Qmatched", o.matched)
        .Add("Code", "0")
        .Add("CodeMsg", "")
        .Add("CanCancel", YesNo(open))
        .Add("CanModify", YesNo(open))
        .Add("Source", o.source)
        .Add("OrgID", o.condId ? std::to_string(o.condId) : std::string())
        .Add("AvgPrice", o.matched ? PriceText(o.avgPrice) : std::string())
        .Add("State", o.state)
        .Add("StateMsg", StateMessage(o.state))
        .Add("CID", o.cid)
        .Add("OrgPrice", o.orgPrice)
        .Add("OrgPriceType", o.orgPriceType)
        .Add("OrgCond", o.orgCond)
        .Add("Amt", o.matched ? PriceText(o.matchValue) : std::string())
        .Add("Closed", YesNo(!o.IsOpen()));
}

// A fillId of 0 marks an action that is not a fill and blanks its match, fee and tax attributes;
// the second leg's depend on matchQty2 instead. Contract and side come from the order, price and
// time in force from the action, so the caller must pass the order the action belongs to.
std::string ActionSubrow(const Order& o, const Action& a) {
    Attrs s;
    s.Add("Action", a.code)
        .Add("CreateTime", a.time)
        .Add("ODID", std::to_string(a.id))
        .Add("TDate", o.tradeDate)
        .Add("ProductType", o.productType)
        .Add("CommID", o.commId)
        .Add("CommName", o.commName)
        .Add("BS", o.side)
        .Add("CommID2", o.commId2)
        .Add("CommName2", o.commName2)
        .Add("BS2", o.side2)
        .Add("Offset", o.offset)
        .Add("OrderNo", o.orderNo)
        .Add("MatchTime", a.fillId ? ClockOf(a.time) : std::string())
        .Add("Fee", a.fillId ? MoneyText(a.feeCents) : std::string())
        .Add("Tax", a.fillId ? MoneyText(a.taxCents) : std::string())
        .Add("OID", std::to_string(o.id))
        .Add("OMID", a.fillId ? std::to_string(a.fillId) : std::string())
        .Add("ConfirmTime", a.time)
        .Add("Cond", a.cond)
        .Add("Qcancel", a.qtyCancel)
        .Add("Qcurrent", a.qtyCurrent)
        .Add("PriceMatch", a.fillId ? PriceText(a.matchPrice) : std::string())
        .Add("QtyMatch", a.fillId ? Decimal(a.matchQty) : std::string())
        .Add("PriceMatch2", a.matchQty2 ? PriceText(a.matchPrice2) : std::string())
        .Add("QtyMatch2", a.matchQty2 ? Decimal(a.matchQty2) : std::string())
        .Add("Currency", "TWD")
        .Add("CID", o.cid)
        .Add("Source", o.source)
        .Add("PriceBefore", a.priceBefore)
        .Add("PriceAfter", a.priceAfter)
        .Add("PriceType", a.priceType)
        .Add("Price", a.price);
    return "<Subrow" + s.Text() + " />";
}

// The long names are parameters because neither the fill nor its order holds them. The second leg
// is left blank by its quantity, not its price, so a leg filled at price 0 still shows.
void AddFillAttrs(Attrs& a, const Fill& f, const std::string& longName, const std::string& longName2) {
    const Order& o = f.order;
    a.Add("TDate", f.tradeDate)
        .Add("AID", o.accountId)
        .Add("OID", std::to_string(o.id))
        .Add("OrderNo", o.orderNo)
        .Add("ProductType", o.productType)
        .Add("CommID", o.commId)
        .Add("CommName", o.commName)
        .Add("CommLongName", longName)
        .Add("BS", o.side)
        .Add("PriceMatch", PriceText(f.price))
        .Add("QtyMatch", f.quantity)
        .Add("CommID2", o.commId2)
        .Add("CommName2", o.commName2)
        .Add("CommLongName2", longName2)
        .Add("BS2", o.side2)
        .Add("PriceMatch2", f.quantity2 ? PriceText(f.price2) : std::string())
        .Add("QtyMatch2", f.quantity2 ? Decimal(f.quantity2) : std::string())
        .Add("Currency", "TWD")
        .Add("MatchTime", ClockOf(f.time))
        .Add("Fee", MoneyText(f.feeCents))
        .Add("Tax", MoneyText(f.taxCents))
        .Add("OMID", std::to_string(f.id))
        .Add("Source", o.source)
        .Add("Offset", o.offset)
        .Add("CID", o.cid)
        .Add("Cond", o.cond);
}

// A position line covers one contract and side, so the second-leg attributes are blank.
// depositName names the margin attribute and must differ from the other names written here. A
// short line of 3 with 1 opened today gives BQty 0, SQty 3, BMQty 0 and SMQty 1. ChargeQty is 0
// when the line carries no margin.
void AddPositionAttrs(Attrs& a, const Position& p, const char* depositName) {
    bool isLong = p.side == "B";
    a.Add("TDate", BrokerToday())
        .Add("ProductType", p.productType)
        .Add("CommID", p.commId)
        .Add("CommName", p.commName)
        .Add("BS", p.side)
        .Add("CommID2", "")
        .Add("CommName2", "")
        .Add("BS2", "")
        .Add("Qty", p.quantity)
        .Add("AvgPrice", PriceText(p.avgPrice))
        .Add("Gain", MoneyText(p.gainCents))
        .Add("RefPrice", PriceText(p.refPrice))
        .Add(depositName, MoneyText(p.marginCents))
        .Add("Qty2", "")
        .Add("AvgPrice2", "")
        .Add("Gain2", "")
        .Add("RefPrice2", "")
        .Add("Deposit2", "")
        .Add("PreTDate", p.firstDate)
        .Add("Cost", MoneyText(p.costCents))
        .Add("Cost2", "")
        .Add("Currency", p.currency)
        .Add("Symb", p.commId)
        .Add("Symb2", "")
        .Add("BQty", isLong ? p.quantity : 0)
        .Add("SQty", isLong ? 0 : p.quantity)
        .Add("BMQty", isLong ? p.openedToday : 0)
        .Add("SMQty", isLong ? 0 : p.openedToday)
        .Add("ChargeQty", p.marginCents ? p.quantity : 0)
        .Add("MixQty", p.mixQuantity)
        .Add("SetQty", 0)
        .Add("CID", p.cid)
        .Add("Source", p.source)
        .Add("CurPrice", PriceText(p.refPrice))
        .Add("Offset", "")
        .Add("OrderNo", p.orderNo)
        .Add("OrderNo2", "");
}

// The rows go in as finished markup, so their values must already be escaped, as Attrs does. No
// rows still gives a result with an empty Data element.
BrokerAnswer RowsAnswer(const std::string& rows) {
    BrokerAnswer answer;
    answer.xml = BrokerResult("<Data>" + rows + "</Data>");
    return answer;
}

// Does not check that the outcome is a failure; callers must do that first.
BrokerAnswer ErrorAnswer(const Outcome& outcome) {
    BrokerAnswer answer;
    answer.xml = BrokerError(outcome.code, outcome.message);
    return answer;
}

BrokerAnswer AccountError() { return ErrorAnswer(Outcome::Fail(err::kAccount, err::kAccountMsg)); }

// Empty fields are kept, so positions stay fixed: "a||b" gives "a", "", "b" and "a|" gives "a",
// "". Empty text gives one empty field, so the result has at least one element, but callers must
// check the size before reading further.
std::vector<std::string> SplitFields(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t bar = text.find('|', start);
        // After a trailing bar, start equals the text's length, which substr accepts and answers
        // with an empty string.
        out.push_back(text.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos)
            break;
        start = bar + 1;
    }
    return out;
}

} // namespace sim::futures
