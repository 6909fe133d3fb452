// The broker's web pages of the trade menu (see simbroker/webpages.h).
#include "simbroker/webpages.h"

#include "crypt/crypto.h"
#include "crypt/websession.h"
#include "simbroker/store.h"
#include "sqlite/sqlite.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace sim {

namespace {

constexpr long kFreshSeconds = 600;

std::string Escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '&': out += "&amp;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

// One value of a query or form text, percent-decoded.
std::string FormValue(const std::string& text, const std::string& key) {
    std::size_t pos = 0;
    while (pos <= text.size()) {
        std::size_t end = text.find('&', pos);
        if (end == std::string::npos) end = text.size();
        const std::string part = text.substr(pos, end - pos);
        if (part.size() > key.size() && part.compare(0, key.size(), key) == 0 && part[key.size()] == '=') {
            std::string out;
            const std::string v = part.substr(key.size() + 1);
            for (std::size_t i = 0; i < v.size(); ++i) {
                if (v[i] == '+') {
                    out += ' ';
                } else if (v[i] == '%' && i + 2 < v.size() && std::isxdigit(static_cast<unsigned char>(v[i + 1])) &&
                           std::isxdigit(static_cast<unsigned char>(v[i + 2]))) {
                    out += static_cast<char>(std::strtol(v.substr(i + 1, 2).c_str(), nullptr, 16));
                    i += 2;
                } else {
                    out += v[i];
                }
            }
            return out;
        }
        pos = end + 1;
    }
    return {};
}

HttpResponse Page(int status, const std::string& title, const std::string& body) {
    return HttpResponse::Text(status,
                              "<html><head><meta charset=\"utf-8\"><title>" + Escape(title) +
                                  "</title><link rel=\"stylesheet\" href=\"/SORVIKWeb/style.css\"></head><body><h1>" +
                                  Escape(title) + "</h1>" + body + "</body></html>",
                              "text/html; charset=utf-8");
}

HttpResponse Refused(const std::string& why) {
    return Page(403, "驗證失敗", "<p id=\"msg\">" + Escape(why) + "</p>");
}

std::string Masked(const std::string& id) {
    return id.size() > 4 ? id.substr(0, 3) + std::string(id.size() - 5, '*') + id.substr(id.size() - 2) : id;
}

std::string Price(std::int64_t units) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", PriceValue(units));
    return text;
}

std::string Today(std::time_t now) {
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y%m%d", &local);
    return text;
}

std::string LoginForm(const std::string& formName, const std::string& idField, const std::string& pwdField,
                      const std::string& action) {
    return "<form name=\"" + formName + "\" method=\"post\" action=\"" + action +
           "\"><p>身分證字號 <input type=\"text\" name=\"" + idField + "\"></p><p>交易密碼 <input type=\"password\" name=\"" +
           pwdField + "\"></p><p><input type=\"submit\" value=\"登入\"></p></form>";
}

} // namespace

BrokerWebPages::BrokerWebPages(BrokerStore& store) : store_(store), clock_([] { return std::time(nullptr); }) {}

void BrokerWebPages::Register(HttpServer& server) {
    server.Handle("/broker/web/purchase.aspx", [this](const HttpRequest& r) { return Purchase(r); });
    server.Handle("/broker/web/trust.aspx", [this](const HttpRequest& r) { return Trust(r); });
    server.Handle("/broker/web/dayreport.aspx", [this](const HttpRequest& r) { return DayReport(r); });
    server.Handle("/broker/web/statement.aspx", [this](const HttpRequest& r) { return Statement(r); });
    server.Handle("/broker/web/ca.aspx", [this](const HttpRequest& r) { return CertificateCentre(r); });
}

std::string BrokerWebPages::SessionLogin(const HttpRequest& req) const {
    const std::string uid = req.Header("X-Vexo-UID");
    const std::string key = req.Header("X-Vexo-AUTHKEY");
    if (uid.empty() || key.empty()) return {};
    std::string stored;
    store_.WithDatabase([&](sqlite::Database& db) {
        sqlite::Statement q =
            db.Query("SELECT value FROM login_session WHERE login_id = ? AND name = 'AuthKey'", uid);
        if (q && q.Step() == sqlite::StepResult::Row) stored = q.GetText(0);
        return true;
    });
    return !stored.empty() && crypto::SameBytes(stored, key) ? uid : std::string();
}

bool BrokerWebPages::Fresh(const std::string& stamp) const {
    if (stamp.size() != 14) return false;
    std::tm t{};
    t.tm_year = std::atoi(stamp.substr(0, 4).c_str()) - 1900;
    t.tm_mon = std::atoi(stamp.substr(4, 2).c_str()) - 1;
    t.tm_mday = std::atoi(stamp.substr(6, 2).c_str());
    t.tm_hour = std::atoi(stamp.substr(8, 2).c_str());
    t.tm_min = std::atoi(stamp.substr(10, 2).c_str());
    t.tm_sec = std::atoi(stamp.substr(12, 2).c_str());
    t.tm_isdst = -1;
    const std::time_t when = std::mktime(&t);
    const long diff = static_cast<long>(clock_() - when);
    return when != static_cast<std::time_t>(-1) && diff <= kFreshSeconds && diff >= -kFreshSeconds;
}

bool BrokerWebPages::OpenSealed(const HttpRequest& req, const std::string& loginId, std::string& secret) const {
    secret.clear();
    std::string plain;
    if (!crypto::OpenWebSession(req.Header("X-Vexo-AUTHKEY"), loginId, FormValue(req.body, "data"), plain))
        return false;
    if (!Fresh(FormValue(plain, "time"))) return false;
    return crypto::Base64Decode(FormValue(plain, "pwd"), secret);
}

HttpResponse BrokerWebPages::Purchase(const HttpRequest& req) const {
    const std::string uid = SessionLogin(req);
    std::string password;
    if (uid.empty() || req.method != "POST" || !OpenSealed(req, uid, password) || !store_.CheckPassword(uid, password))
        return Refused("無法確認您的身分，請由交易程式重新開啟本頁。");
    const std::string settle = req.Header("X-Vexo-SettleType");
    const std::string currency = settle == "2" ? "外幣" : "新臺幣";
    std::string body = "<p id=\"who\">" + Escape(store_.UserName(uid)) + "（" + Escape(Masked(uid)) +
                       "）您好，交割幣別：" + currency + "</p>";
    body += "<table class=\"list\"><tr><th>代號</th><th>名稱</th><th>承銷價</th><th>申購期間</th><th>抽籤日</th></tr>";
    static const char* const kOfferings[][5] = {
        {"6805", "富世遠", "128.00", "12/21-12/23", "12/26"},
        {"7722", "曜源科", "56.50", "12/22-12/24", "12/29"},
        {"3716", "中化控", "33.80", "12/28-12/30", "01/04"},
    };
    for (const auto& o : kOfferings) {
        body += "<tr>";
        for (const char* cell : o) body += std::string("<td>") + cell + "</td>";
        body += "</tr>";
    }
    return Page(200, "新股申購", body + "</table>");
}

HttpResponse BrokerWebPages::Trust(const HttpRequest& req) const {
    const std::string uid = SessionLogin(req);
    std::string id;
    if (uid.empty() || req.method != "POST" || !OpenSealed(req, uid, id) || id != uid)
        return Refused("身分驗證失敗，請由交易程式重新開啟本頁。");
    return Page(200, "身分驗證", "<p id=\"who\">" + Escape(Masked(uid)) + " 身分驗證完成，可使用本公司各項網路服務。</p>");
}

HttpResponse BrokerWebPages::DayReport(const HttpRequest& req) const {
    if (req.method != "POST")
        return Page(200, "當日交易報表登入", LoginForm("form1", "CustId", "CustPwd", "/broker/web/dayreport.aspx"));
    const std::string id = FormValue(req.body, "CustId");
    if (id.empty() || !store_.CheckPassword(id, FormValue(req.body, "CustPwd")))
        return Refused("身分證字號或密碼錯誤。");
    const std::string today = Today(clock_());
    std::string body = "<p id=\"who\">" + Escape(store_.UserName(id)) + " " + today + "</p>";
    body += "<h2>委託</h2><table class=\"list\"><tr><th>帳號</th><th>委託書號</th><th>商品</th><th>買賣</th><th>價格</th>"
            "<th>數量</th><th>狀態</th></tr>";
    std::string fills = "<h2>成交</h2><table class=\"list\"><tr><th>帳號</th><th>商品</th><th>買賣</th><th>價格</th>"
                        "<th>數量</th><th>時間</th></tr>";
    for (const BrokerAccount& acc : store_.Accounts(id)) {
        for (const BrokerOrder& o : store_.Orders(acc.accountId, today))
            body += "<tr><td>" + Escape(acc.accountId) + "</td><td>" + Escape(o.orderNo) + "</td><td>" +
                    Escape(o.symbol) + "</td><td>" + (o.side == "B" ? "買" : "賣") + "</td><td>" + Price(o.price) +
                    "</td><td>" + std::to_string(o.quantity) + "</td><td>" + Escape(o.state) + "</td></tr>";
        for (const BrokerFill& f : store_.Fills(acc.accountId, today))
            fills += "<tr><td>" + Escape(acc.accountId) + "</td><td>" + Escape(f.symbol) + "</td><td>" +
                     (f.side == "B" ? "買" : "賣") + "</td><td>" + Price(f.price) + "</td><td>" +
                     std::to_string(f.quantity) + "</td><td>" + Escape(f.time) + "</td></tr>";
    }
    const std::string none = "<tr><td colspan=\"7\">今日無資料</td></tr>";
    if (body.find("<td>") == std::string::npos) body += none;
    if (fills.find("<td>") == std::string::npos) fills += none;
    return Page(200, "當日交易報表", body + "</table>" + fills + "</table>");
}

HttpResponse BrokerWebPages::Statement(const HttpRequest& req) const {
    if (req.method != "POST")
        return Page(200, "電子對帳單登入", LoginForm("insert", "_idno", "_passwd", "/broker/web/statement.aspx"));
    const std::string id = FormValue(req.body, "_idno");
    if (id.empty() || !store_.CheckPassword(id, FormValue(req.body, "_passwd")))
        return Refused("身分證字號或密碼錯誤。");
    std::string body = "<p id=\"who\">" + Escape(store_.UserName(id)) + "</p><table class=\"list\"><tr><th>帳號</th>"
                       "<th>市場</th><th>商品</th><th>庫存</th><th>均價</th></tr>";
    for (const BrokerAccount& acc : store_.Accounts(id))
        for (const BrokerPosition& p : store_.Positions(acc.accountId))
            body += "<tr><td>" + Escape(acc.accountId) + "</td><td>" + Escape(p.market) + "</td><td>" +
                    Escape(p.symbol) + "</td><td>" + std::to_string(p.quantity) + "</td><td>" +
                    Price(p.AveragePrice()) + "</td></tr>";
    if (body.find("<td>") == std::string::npos) body += "<tr><td colspan=\"5\">目前無庫存</td></tr>";
    return Page(200, "電子對帳單", body + "</table>");
}

std::string BrokerWebPages::DigitWeightedCode(const std::string& loginId, int month, int day, int minute,
                                              int second) {
    int d[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4; ++i) {
        const long pos = static_cast<long>(loginId.size()) - 4 + i;
        if (pos >= 0) d[i] = loginId[static_cast<std::size_t>(pos)] - '0';
    }
    return loginId + std::to_string(d[0] * month + d[1] * day + d[2] * minute + d[3] * second);
}

HttpResponse BrokerWebPages::CertificateCentre(const HttpRequest& req) const {
    const std::string id = FormValue(req.query, "id"), date = FormValue(req.query, "d"),
                      time = FormValue(req.query, "t"), key = FormValue(req.query, "k");
    if (id.empty() || date.size() != 8 || time.size() != 6 || !store_.HasUser(id) || !Fresh(date + time))
        return Refused("憑證中心的連結已失效，請由交易程式重新開啟。");
    const std::string check = DigitWeightedCode(id, std::atoi(date.substr(4, 2).c_str()),
                                                std::atoi(date.substr(6, 2).c_str()),
                                                std::atoi(time.substr(2, 2).c_str()), std::atoi(time.substr(4, 2).c_str()));
    if (!crypto::SameBytes(crypto::HexLower(crypto::Md5(check)), key))
        return Refused("憑證中心的檢查碼不符。");
    std::string body = "<p id=\"who\">" + Escape(store_.UserName(id)) + "（" + Escape(Masked(id)) +
                       "）</p><table class=\"list\"><tr><th>市場</th><th>憑證</th><th>簽章者</th></tr>";
    const std::vector<BrokerCertificate> certs = store_.Certificates(id);
    for (const BrokerCertificate& c : certs)
        body += "<tr><td>" + Escape(c.market) + "</td><td>" + Escape(c.classId) + "</td><td>" + Escape(c.signer) +
                "</td></tr>";
    if (certs.empty()) body += "<tr><td colspan=\"3\">尚未申請憑證</td></tr>";
    return Page(200, "憑證中心", body + "</table>");
}

} // namespace sim
