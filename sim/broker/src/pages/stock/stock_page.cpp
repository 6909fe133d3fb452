#include "stock/stock_page.h"

#include "book_common.h"

#include "win32/encoding.h"

#include <cstdio>
#include <cstdlib>

namespace sim::stock {

namespace {

std::string Utf8Of(unsigned cp) {
    std::string out;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

// Reads "&#NNN;" references of characters outside the wire's code page.
std::string DecodeReferences(const std::string& text) {
    if (text.find("&#") == std::string::npos)
        return text;
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        if (text.compare(i, 2, "&#") == 0) {
            size_t j = i + 2;
            unsigned long cp = 0;
            while (j < text.size() && j - i < 10 && text[j] >= '0' && text[j] <= '9')
                cp = cp * 10 + static_cast<unsigned long>(text[j++] - '0');
            if (j > i + 2 && j < text.size() && text[j] == ';' && cp >= 0x80 && cp <= 0x10FFFF &&
                !(cp >= 0xD800 && cp <= 0xDFFF)) {
                std::string ch = Utf8Of(static_cast<unsigned>(cp));
                if (!win32::IsEncodable(ch)) {
                    out += ch;
                    i = j + 1;
                    continue;
                }
            }
        }
        out += text[i++];
    }
    return out;
}

size_t SeqLen(const std::string& s, size_t i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    return i + n > s.size() ? 1 : n;
}

unsigned CodePoint(const std::string& s, size_t i, size_t n) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (n == 1)
        return c;
    unsigned cp = c & (0xFF >> (n + 1));
    for (size_t k = 1; k < n; ++k)
        cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    return cp;
}

} // namespace

std::string Param(const BrokerCall& call, const std::string& name) { return DecodeReferences(call.Param(name)); }

std::string P(const BrokerCall& call, int i) { return Param(call, "p" + std::to_string(i)); }

std::vector<std::string> Item(const BrokerCall& call, int i) {
    std::string raw = call.Param("p" + std::to_string(i));
    std::vector<std::string> out;
    if (raw.empty())
        return out;
    size_t start = 0;
    for (;;) {
        size_t bar = raw.find('|', start);
        out.push_back(DecodeReferences(raw.substr(start, bar == std::string::npos ? std::string::npos : bar - start)));
        if (bar == std::string::npos)
            break;
        start = bar + 1;
    }
    return out;
}

std::string At(const std::vector<std::string>& item, size_t k) { return k < item.size() ? item[k] : std::string(); }

std::vector<std::string> StockAccounts(const BrokerCall& call) {
    std::vector<std::string> out;
    if (!call.store)
        return out;
    std::vector<std::string> logins = call.loginIds;
    if (logins.empty() && !call.loginId.empty())
        logins.push_back(call.loginId);
    for (const std::string& login : logins)
        for (const BrokerAccount& a : call.store->Accounts(login))
            if (a.market == "S")
                out.push_back(a.accountId);
    return out;
}

std::string OrderAccount(const BrokerCall& call, const std::string& requested) {
    std::vector<std::string> accounts = StockAccounts(call);
    if (requested.empty())
        return accounts.empty() ? std::string() : accounts.front();
    for (const std::string& a : accounts)
        if (a == requested)
            return a;
    return std::string();
}

std::string Xml(const std::string& text) {
    std::string out;
    out.reserve(text.size() + 8);
    for (size_t i = 0; i < text.size();) {
        size_t n = SeqLen(text, i);
        char c = text[i];
        if (n == 1) {
            switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '\'': out += "&apos;"; break;
            case '"': out += "&quot;"; break;
            default: out += c; break;
            }
        } else {
            std::string piece = text.substr(i, n);
            if (win32::IsEncodable(piece)) {
                out += piece;
            } else {
                char ref[24];
                std::snprintf(ref, sizeof ref, "&#x%X;", CodePoint(text, i, n));
                out += ref;
            }
        }
        i += n;
    }
    return out;
}

XmlElement::XmlElement(const char* tag) : tag_(tag) { text_ = "<" + tag_; }

XmlElement& XmlElement::A(const char* name, const std::string& value) {
    text_ += " ";
    text_ += name;
    text_ += "='";
    text_ += Xml(value);
    text_ += "'";
    return *this;
}

XmlElement& XmlElement::A(const char* name, long long value) { return A(name, std::to_string(value)); }

XmlElement& XmlElement::Price(const char* name, std::int64_t units) { return A(name, Money(units)); }

XmlElement& XmlElement::Child(const std::string& markup) {
    children_ += markup;
    return *this;
}

std::string XmlElement::Close() const {
    if (children_.empty())
        return text_ + " />";
    return text_ + ">" + children_ + "</" + tag_ + ">";
}

std::string DataResult(const std::string& rows) { return BrokerResult("<Data>" + rows + "</Data>"); }

BrokerAnswer ErrorAnswer(const std::string& code, const std::string& message) {
    BrokerAnswer a;
    a.xml = BrokerError(code, message);
    return a;
}

BrokerAnswer XmlAnswer(const std::string& xml) {
    BrokerAnswer a;
    a.xml = xml;
    return a;
}

namespace {
// Hundredths to "-12.34".
std::string Hundredths(std::int64_t v) { return pages::MoneyText(v); }
}  // namespace

std::string Money(std::int64_t units) { return Hundredths(RoundedQuotient(units, kPriceScale / 100)); }

std::string Percent(std::int64_t part, std::int64_t whole) {
    return whole > 0 ? Hundredths(RoundedQuotient(part * 10000, whole)) : std::string("0.00");
}

const char* YN(bool yes) { return yes ? "Y" : "N"; }

void OrderAttributes(XmlElement& row, const Order& o) {
    row.A("TDate", o.tradeDate)
        .A("TT", o.tt)
        .A("StockID", o.stockId)
        .A("StockName", o.stockName)
        .A("BS", o.side)
        .A("OT", o.ot)
        .A("PriceType", o.priceType)
        .Price("Price", o.price)
        .A("Qoriginal", static_cast<long long>(o.qOriginal))
        .A("OrderNo", o.orderNo)
        .A("IsPreOrder", YN(o.ot == "1"))
        .A("Qmatched", static_cast<long long>(o.qMatched))
        .A("Qnext", static_cast<long long>(o.qCurrent))
        .A("Qcurrent", static_cast<long long>(o.qCurrent))
        .A("CanCancel", YN(o.Open()))
        .A("CanModify", YN(o.Open()))
        .A("CanHigh", YN(false))
        .A("CreateTime", o.createTime)
        .A("UpdateTime", o.updateTime)
        .A("ConfirmTime", o.confirmTime)
        .A("State", o.state)
        .A("StateMsg", o.stateMsg)
        .A("OID", static_cast<long long>(o.id))
        .A("AID", o.account)
        .A("Source", o.source)
        .A("Code", "0")
        .A("CodeMsg", "")
        .A("PayType", o.payType)
        .A("AvgPrice", o.AvgPrice())
        .A("PromoteBroker", o.promoteBroker)
        .Price("Amt", o.amount)
        .A("CID", o.cid)
        .A("Closed", YN(!o.Open()));
}

std::string PreOrderFlag(const Order& o) { return o.ot == "1" ? "1" : "0"; }

bool ParseItemCount(const std::string& text, long& count) {
    if (text.empty() || text.size() > 3 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    count = std::atol(text.c_str());
    return count <= 500;
}

bool IsBatchDocument(const std::string& text) {
    size_t i = text.find_first_not_of(" \t\r\n");
    return i != std::string::npos && text.compare(i, 7, "<Result") == 0;
}

std::string NotStockRow() { return XmlElement("Row").A("ErrCode", "E01").A("ErrMsg", "帳號錯誤").Close(); }

std::string ActionDetail(const Order& o, const std::vector<Action>& actions, bool withCidAndSource) {
    if (actions.empty())
        return std::string();
    std::string rows;
    for (const Action& a : actions) {
        XmlElement s("Subrow");
        s.A("Action", a.action)
            .A("CreateTime", a.createTime)
            .A("Qcancel", static_cast<long long>(a.qCancel))
            .A("Qcurrent", static_cast<long long>(a.qCurrent))
            .A("ODID", static_cast<long long>(a.id))
            .A("TDate", o.tradeDate)
            .A("TT", o.tt)
            .A("StockID", o.stockId)
            .A("BS", o.side)
            .A("OT", o.ot)
            .Price("Price", a.price)
            .A("Qmatched", static_cast<long long>(a.qMatched))
            .A("OrderNo", o.orderNo)
            .A("MatchTime", a.matchTime)
            .A("Fee", static_cast<long long>(a.fee))
            .A("Tax", static_cast<long long>(a.tax))
            .A("OID", static_cast<long long>(o.id))
            .A("OMID", a.omid ? std::to_string(a.omid) : std::string())
            .A("ConfirmTime", a.confirmTime);
        if (withCidAndSource)
            s.A("CID", o.cid).A("Source", o.source);
        rows += s.Close();
    }
    return "<Detail>" + rows + "</Detail>";
}

namespace {
bool IsDate(const std::string& s) {
    if (s.size() != 8)
        return false;
    for (char c : s)
        if (c < '0' || c > '9')
            return false;
    return true;
}
} // namespace

void DateRange(const BrokerCall& call, std::string& from, std::string& to) {
    std::string a = P(call, 0), b = P(call, 1);
    from = IsDate(a) ? a : std::string();
    to = IsDate(b) ? b : std::string();
}

bool HistoryDateRange(const BrokerCall& call, std::string& from, std::string& to, BrokerAnswer& error) {
    std::string a = P(call, 0), b = P(call, 1);
    if ((!a.empty() && !IsDate(a)) || (!b.empty() && !IsDate(b))) {
        error = ErrorAnswer("E05", "查詢日期錯誤");
        return false;
    }
    from = a;
    to = b;
    return true;
}

} // namespace sim::stock
