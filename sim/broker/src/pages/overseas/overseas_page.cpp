#include "overseas_page.h"

namespace sim::overseas {

namespace {

bool MayUseLogin(BrokerCall& call, const std::string& loginId, bool linked) {
    if (loginId == call.loginId)
        return true;
    if (!linked)
        return false;
    bool listed = false;
    for (const std::string& id : call.loginIds)
        if (id == loginId)
            listed = true;
    return listed && OverseasBooks(*call.store).IsLinked(call.loginId, loginId);
}

} // namespace

std::optional<BrokerAccount> CallAccount(BrokerCall& call, const std::string& accountId, bool linked) {
    auto list = CallAccounts(call, accountId, linked);
    if (!list || list->size() != 1 || accountId.empty())
        return std::nullopt;
    return list->front();
}

std::optional<std::vector<BrokerAccount>> CallAccounts(BrokerCall& call, const std::string& accountId, bool linked,
                                                       const std::string& market) {
    std::vector<BrokerAccount> out;
    if (!accountId.empty()) {
        std::optional<BrokerAccount> a = call.store->FindAccount(accountId);
        if (!a || a->market != market || !MayUseLogin(call, a->loginId, linked))
            return std::nullopt;
        out.push_back(*a);
        return out;
    }
    std::vector<std::string> logins{call.loginId};
    if (linked)
        for (const std::string& id : call.loginIds)
            if (id != call.loginId && MayUseLogin(call, id, true))
                logins.push_back(id);
    for (const std::string& login : logins)
        for (const BrokerAccount& a : call.store->Accounts(login))
            if (a.market == market)
                out.push_back(a);
    return out;
}

void AppendAttrs(std::string& row, Attrs attributes) {
    for (const auto& a : attributes) {
        row += ' ';
        row += a.first;
        row += "='";
        row += BrokerXmlEscape(a.second);
        row += '\'';
    }
}

std::string EndRow(const std::string& row) { return row + " />"; }

std::string Row(Attrs attributes) {
    std::string row = "<Row";
    AppendAttrs(row, attributes);
    return EndRow(row);
}

BrokerAnswer Answer(const std::string& inner) {
    BrokerAnswer a;
    a.xml = BrokerResult(inner);
    return a;
}

BrokerAnswer DataAnswer(const std::string& rows) { return Answer("<Data>" + rows + "</Data>"); }

BrokerAnswer ErrorAnswer(const char* code, const char* message) {
    BrokerAnswer a;
    a.xml = BrokerError(code, message);
    return a;
}

BrokerAnswer ErrorAnswer(const Outcome& outcome) {
    BrokerAnswer a;
    a.xml = BrokerError(outcome.code, outcome.message);
    return a;
}

std::string StateText(const std::string& state) {
    if (state == kStateWaiting) return "預約單";
    if (state == kStateWorking) return "委託成功";
    if (state == kStatePartial) return "部分成交";
    if (state == kStateFilled) return "全部成交";
    if (state == kStateCancelled) return "已刪單";
    if (state == kStatePartCancel) return "部分成交已刪單";
    return "";
}

std::string TimeOf(const std::string& stamp) { return stamp.size() == 15 ? stamp.substr(9) : std::string(); }

std::string OrderAttrs(const Order& o) {
    bool open = o.IsOpen() && o.Remaining() > 0;
    std::string row;
    AppendAttrs(row, {
        {"AID", o.accountId},
        {"TDate", o.tradeDate},
        {"TT", o.tt},
        {"StockID", o.stockId},
        {"StockName", o.stockName},
        {"BS", o.side},
        {"IsPreOrder", o.IsPreOrder() ? "Y" : "N"},
        {"OT", o.ot},
        {"PriceType", o.priceType},
        {"Price", PriceText(o.price)},
        {"Qoriginal", Decimal(o.quantity)},
        {"Qmatched", Decimal(o.matched)},
        {"Qnext", Decimal(o.matched + o.cancelled)},
        {"Qcurrent", Decimal(o.quantity - o.cancelled)},
        {"OrderNo", o.orderNo},
        {"OID", Decimal(o.id)},
        {"CanCancel", open ? "Y" : "N"},
        {"CanModify", open && !o.IsPreOrder() ? "Y" : "N"},
        {"CanCancelPreDelete", open && o.IsPreOrder() ? "Y" : "N"},
        {"CreateTime", o.createTime},
        {"UpdateTime", o.updateTime},
        {"ConfirmTime", TimeOf(o.createTime)},
        {"State", o.state},
        {"StateMsg", StateText(o.state)},
        {"Closed", open ? "N" : "Y"},
        {"Source", o.source},
        {"Session", "0"},
        {"Code", "0"},
        {"CodeMsg", ""},
        {"Currency", o.currency},
        {"SettleCurrency", o.settleCurrency},
        {"AvgPrice", PriceText(o.avgPrice)},
        {"Fee", Money(o.feeCents)},
        {"GTCDate", o.gtcDate},
        {"StrategyType", "0"},
    });
    return row;
}

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> out;
    size_t pos = 0;
    for (;;) {
        size_t p = text.find(separator, pos);
        out.push_back(text.substr(pos, p == std::string::npos ? std::string::npos : p - pos));
        if (p == std::string::npos)
            break;
        pos = p + 1;
    }
    return out;
}

} // namespace sim::overseas

namespace sim::overseas {

Outcome PlaceFor(BrokerCall& call, const OrderTexts& t, Order* placed, bool linked) {
    if (!CallAccount(call, t.aid, linked))
        return Outcome::Fail(err::kAccount, err::kAccountMsg);
    OverseasBooks::NewOrder n;
    n.accountId = t.aid;
    n.tt = t.tt;
    n.stockId = t.stockId;
    n.side = t.side;
    n.priceType = t.priceType;
    n.price = t.price;
    n.quantity = t.quantity;
    n.settleCurrency = t.settleCurrency;
    n.ot = t.ot;
    n.gtcDate = t.gtcDate;
    n.source = call.Param("u6");
    n.cid = t.cid;
    return OverseasBooks(*call.store).PlaceOrder(n, placed);
}

Outcome CancelFor(BrokerCall& call, const std::string& aid, const std::string& oid, const std::string& orderNo,
                  bool preOrderOnly, Order* cancelled, std::int64_t* changeId, bool linked) {
    if (!CallAccount(call, aid, linked))
        return Outcome::Fail(err::kAccount, err::kAccountMsg);
    return OverseasBooks(*call.store).CancelOrder(aid, oid, orderNo, preOrderOnly, cancelled, changeId);
}

const std::string& At(const std::vector<std::string>& texts, size_t i) {
    static const std::string empty;
    return i < texts.size() ? texts[i] : empty;
}

std::vector<std::string> ParamRow(const BrokerCall& call) {
    std::vector<std::string> row;
    for (size_t i = 0;; ++i) {
        std::string name = "p" + std::to_string(i);
        if (!call.Has(name))
            break;
        row.push_back(call.Param(name));
    }
    return row;
}

} // namespace sim::overseas
