// The broker's web pages of the trade menu (see simbroker/webpages.h).
#include "simbroker/webpages.h"

#include "crypt/crypto.h"
#include "crypt/websession.h"
#include "simbroker/store.h"
#include "sqlite/sqlite.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace sim {

namespace {

// Ten minutes, which Fresh allows on either side of the clock.
constexpr long kFreshSeconds = 600;

// Fits text for HTML content and for attribute values in either kind of quotes. Text that is
// already escaped is escaped again, so apply it once, at the point of output.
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
    // The first part with a matching name wins. A missing key and an empty value both give an
    // empty string.
    std::size_t pos = 0;
    // After the last part pos becomes size + 1, which ends the loop.
    while (pos <= text.size()) {
        std::size_t end = text.find('&', pos);
        if (end == std::string::npos) end = text.size();
        const std::string part = text.substr(pos, end - pos);
        // The equals sign must follow the key directly, so asking for id does not match idx=1.
        if (part.size() > key.size() && part.compare(0, key.size(), key) == 0 && part[key.size()] == '=') {
            std::string out;
            const std::string v = part.substr(key.size() + 1);
            for (std::size_t i = 0; i < v.size(); ++i) {
                // Form encoding writes a space as a plus sign and other bytes as a percent sign
                // with two hex digits: %41 becomes A. A percent sign without two hex digits after
                // it is kept as it stands.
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

// Escapes only the title. body is taken as finished HTML, so callers escape the values they put
// into it.
HttpResponse Page(int status, const std::string& title, const std::string& body) {
    return HttpResponse::Text(status,
                              "<html><head><meta charset=\"utf-8\"><title>" + Escape(title) +
                                  "</title><link rel=\"stylesheet\" href=\"/SORVIKWeb/style.css\"></head><body><h1>" +
                                  Escape(title) + "</h1>" + body + "</body></html>",
                              "text/html; charset=utf-8");
}

// why is plain text and is escaped here, so callers must not escape it first.
HttpResponse Refused(const std::string& why) {
    return Page(403, "驗證失敗", "<p id=\"msg\">" + Escape(why) + "</p>");
}

// Keeps the first three and the last two characters, so an id of ten shows five stars between
// them. The length test keeps size() - 5 from wrapping below zero; shorter ids come back whole.
std::string Masked(const std::string& id) {
    return id.size() > 4 ? id.substr(0, 3) + std::string(id.size() - 5, '*') + id.substr(id.size() - 2) : id;
}

// Prints two decimals, so finer parts of a price are rounded away.
std::string Price(std::int64_t units) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", PriceValue(units));
    return text;
}

// The local day as YYYYMMDD, the form in which DayReport asks the store for orders and fills of a
// day.
std::string Today(std::time_t now) {
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y%m%d", &local);
    return text;
}

// One value of a query text as it stands (the program appends the web trade
// values without encoding them).
std::string RawValue(const std::string& text, const std::string& key) {
    // Unlike FormValue it leaves the bytes alone. Base64 text can hold a plus sign, which
    // FormValue would turn into a space, and the comparison in WebTradeLogin would then fail. Only
    // the equals sign right after the key separates, so Base64 padding stays in the value.
    std::size_t pos = 0;
    while (pos <= text.size()) {
        std::size_t end = text.find('&', pos);
        if (end == std::string::npos) end = text.size();
        if (end - pos > key.size() && text.compare(pos, key.size(), key) == 0 && text[pos + key.size()] == '=')
            return text.substr(pos + key.size() + 1, end - pos - key.size() - 1);
        pos = end + 1;
    }
    return {};
}

// A compact page for the panes and windows that show the web trade pages.
HttpResponse PanePage(int status, const std::string& title, const std::string& body) {
    // body is finished HTML, as in Page, but there is no visible heading: the title goes into the
    // head alone, so callers put their own caption into body.
    return HttpResponse::Text(
        status,
        "<html><head><meta charset=\"utf-8\"><title>" + Escape(title) +
            "</title><style>body{margin:3px 6px;font:12px sans-serif;background:#f4f6fa;color:#111}"
            "b.t{color:#1e3c78;margin-right:8px}input,select{font:12px sans-serif}input.n{width:64px}"
            "input.q{width:40px}#msg{margin:3px 0;color:#1e3c78}#msg.err{color:#c00000}"
            "table{border-collapse:collapse;margin-top:3px}th,td{border:1px solid #b8c0d0;padding:1px 6px;"
            "white-space:nowrap}th{background:#dde3ee;font-weight:normal}td.r{text-align:right}"
            ".b{color:#c00000}.s{color:#008000}</style></head><body>" +
            body + "</body></html>",
        "text/html; charset=utf-8");
}

// The result is HTML and must not be escaped again. A value other than B shows as a sale.
std::string SideText(const std::string& side) {
    return side == "B" ? "<span class=\"b\">買進</span>" : "<span class=\"s\">賣出</span>";
}

// The arguments go into the markup as they are, so they have to be fixed names and paths. The
// field names must be those that the page at action reads back.
std::string LoginForm(const std::string& formName, const std::string& idField, const std::string& pwdField,
                      const std::string& action) {
    return "<form name=\"" + formName + "\" method=\"post\" action=\"" + action +
           "\"><p>身分證字號 <input type=\"text\" name=\"" + idField + "\"></p><p>交易密碼 <input type=\"password\" name=\"" +
           pwdField + "\"></p><p><input type=\"submit\" value=\"登入\"></p></form>";
}

// Percent-encodes everything but letters and digits.
std::string UrlEncoded(const std::string& text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    // unsigned keeps c >> 4 within 0 to 15 and gives isalnum a legal argument. The work is done by
    // bytes: an equals sign, 0x3D, becomes %3D, and a Chinese character in UTF-8 becomes three
    // such groups.
    for (unsigned char c : text) {
        if (std::isalnum(c)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// The web trade login form; `note` (HTML) goes above the status lines.
std::string WebLoginForm(const std::string& note) {
    return "<form name=\"login\" method=\"post\" action=\"/broker/web/webtrade/login.aspx\">"
           "<b class=\"t\">網路交易登入</b><p>身分證字號 <input name=\"ID\" size=\"14\"></p>"
           "<p>交易密碼　 <input name=\"PWD\" type=\"password\" size=\"14\"></p>"
           "<p><input type=\"submit\" value=\"登入\"> 請輸入您的身分證字號與交易密碼。</p></form>" +
           note + "<div name=\"msg\" id=\"msg\"></div>";
}

} // namespace

// Fresh and today's date read the time through clock_. The store is kept by reference and has to
// outlive this object.
BrokerWebPages::BrokerWebPages(BrokerStore& store) : store_(store), clock_([] { return std::time(nullptr); }) {}

// The handlers capture this, so the object must live as long as the server can call them. Two
// paths lead to Trust.
void BrokerWebPages::Register(HttpServer& server) {
    server.Handle("/broker/web/purchase.aspx", [this](const HttpRequest& r) { return Purchase(r); });
    server.Handle("/broker/web/trust.aspx", [this](const HttpRequest& r) { return Trust(r); });
    server.Handle("/VIPASPHKAP/Verifygo.aspx", [this](const HttpRequest& r) { return Trust(r); });
    server.Handle("/broker/web/dayreport.aspx", [this](const HttpRequest& r) { return DayReport(r); });
    server.Handle("/broker/web/statement.aspx", [this](const HttpRequest& r) { return Statement(r); });
    server.Handle("/broker/web/ca.aspx", [this](const HttpRequest& r) { return CertificateCentre(r); });
    server.Handle("/broker/web/home.aspx", [this](const HttpRequest& r) { return Home(r); });
    server.Handle("/broker/web/fund.aspx", [this](const HttpRequest& r) { return FundWeb(r); });
    server.Handle("/broker/web/catrust.aspx", [this](const HttpRequest& r) { return CertificateTrust(r); });
    server.Handle("/broker/web/pwdtrust.aspx", [this](const HttpRequest& r) { return PasswordTrust(r); });
    server.Handle("/HKWeb/WebLoginGLN.aspx", [this](const HttpRequest& r) { return OverseasWebLogin(r); });
    server.Handle("/broker/web/webtrade/trade.aspx", [this](const HttpRequest& r) { return WebTrade(r); });
    server.Handle("/broker/web/webtrade/order.aspx", [this](const HttpRequest& r) { return WebOrder(r); });
    server.Handle("/broker/web/webtrade/query.aspx", [this](const HttpRequest& r) { return WebQuery(r); });
    server.Handle("/broker/web/webtrade/logout.aspx", [this](const HttpRequest& r) { return WebLogout(r); });
    server.Handle("/broker/web/webtrade/login.aspx", [this](const HttpRequest& r) { return WebLogin(r); });
}

// Compares the key in the headers with the AuthKey that login_session holds for the login, and
// returns the login id or an empty string. The pages that take sealed data need this result before
// they call OpenSealed.
std::string BrokerWebPages::SessionLogin(const HttpRequest& req) const {
    const std::string uid = req.Header("X-Vexo-UID");
    const std::string key = req.Header("X-Vexo-AUTHKEY");
    if (uid.empty() || key.empty()) return {};
    std::string stored;
    // The result of WithDatabase is not needed: with a closed database, a failed query or no row,
    // stored stays empty and the login is refused below.
    store_.WithDatabase([&](sqlite::Database& db) {
        sqlite::Statement q =
            db.Query("SELECT value FROM login_session WHERE login_id = ? AND name = 'AuthKey'", uid);
        if (q && q.Step() == sqlite::StepResult::Row) stored = q.GetText(0);
        return true;
    });
    return !stored.empty() && crypto::SameBytes(stored, key) ? uid : std::string();
}

// Takes a local time as 14 characters, YYYYMMDDhhmmss, and accepts it up to ten minutes old or
// ahead. The stamp 20260102093000 holds from 09:20:00 to 09:40:00, both included.
bool BrokerWebPages::Fresh(const std::string& stamp) const {
    if (stamp.size() != 14) return false;
    std::tm t{};
    // tm counts years from 1900 and months from 0, so 2026 is stored as 126 and January as 0.
    t.tm_year = std::atoi(stamp.substr(0, 4).c_str()) - 1900;
    t.tm_mon = std::atoi(stamp.substr(4, 2).c_str()) - 1;
    t.tm_mday = std::atoi(stamp.substr(6, 2).c_str());
    t.tm_hour = std::atoi(stamp.substr(8, 2).c_str());
    t.tm_min = std::atoi(stamp.substr(10, 2).c_str());
    t.tm_sec = std::atoi(stamp.substr(12, 2).c_str());
    // Lets the C library find out whether daylight saving applies to that time.
    t.tm_isdst = -1;
    const std::time_t when = std::mktime(&t);
    const long diff = static_cast<long>(clock_() - when);
    return when != static_cast<std::time_t>(-1) && diff <= kFreshSeconds && diff >= -kFreshSeconds;
}

// Opens the data field with the key from the header, checks the time inside and decodes pwd into
// secret. The key is the one the request brought along, so SessionLogin has to confirm it first.
// What secret must be is up to the page: Purchase expects the password, Trust the login id.
bool BrokerWebPages::OpenSealed(const HttpRequest& req, const std::string& loginId, std::string& secret) const {
    secret.clear();
    std::string plain;
    if (!crypto::OpenWebSession(req.Header("X-Vexo-AUTHKEY"), loginId, FormValue(req.body, "data"), plain))
        return false;
    // The time lies inside the sealed text, so a message cannot be given a newer time without
    // sealing it again.
    if (!Fresh(FormValue(plain, "time"))) return false;
    // pwd is Base64 within a form text. FormValue turns a bare plus sign into a space, so one in
    // the Base64 has to come percent-encoded to arrive intact.
    return crypto::Base64Decode(FormValue(plain, "pwd"), secret);
}

HttpResponse BrokerWebPages::Purchase(const HttpRequest& req) const {
    const std::string uid = SessionLogin(req);
    std::string password;
    // The order matters: OpenSealed needs the confirmed login id, and CheckPassword needs the
    // password that OpenSealed extracts. One message covers all failures, so the page does not
    // tell which check failed.
    if (uid.empty() || req.method != "POST" || !OpenSealed(req, uid, password) || !store_.CheckPassword(uid, password))
        return Refused("無法確認您的身分，請由交易程式重新開啟本頁。");
    // Changes only the currency shown: 2 gives foreign currency, anything else New Taiwan dollars.
    const std::string settle = req.Header("X-Vexo-SettleType");
    const std::string currency = settle == "2" ? "外幣" : "新臺幣";
    std::string body = "<p id=\"who\">" + Escape(store_.UserName(uid)) + "（" + Escape(Masked(uid)) +
                       "）您好，交割幣別：" + currency + "</p>";
    body += "<table class=\"list\"><tr><th>代號</th><th>名稱</th><th>承銷價</th><th>申購期間</th><th>抽籤日</th></tr>";
    // The cells follow the column order of the header above. They are literals, so they go out
    // without Escape.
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
    // The sealed value has to be the login id itself; this page does not check a password.
    if (uid.empty() || req.method != "POST" || !OpenSealed(req, uid, id) || id != uid)
        return Refused("身分驗證失敗，請由交易程式重新開啟本頁。");
    return Page(200, "身分驗證", "<p id=\"who\">" + Escape(Masked(uid)) + " 身分驗證完成，可使用本公司各項網路服務。</p>");
}

// A request other than POST gets the form, which posts back to the same address. The POST is
// checked by the password alone and needs no session headers.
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
    // One walk over the accounts feeds both tables, so the fills are gathered in a text of their
    // own and joined on after the last order.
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
    // Header cells are th and inserted values are escaped, so a plain td cell can only come from a
    // data row. If none is found, the table is empty.
    if (body.find("<td>") == std::string::npos) body += none;
    if (fills.find("<td>") == std::string::npos) fills += none;
    return Page(200, "當日交易報表", body + "</table>" + fills + "</table>");
}

// Asks for the password as DayReport does, but under field names of its own, and lists the open
// positions, which have no date.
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
                    Escape(p.symbol) + "</td><td>" + std::to_string(p.quantity) + (p.market == "F" ? " 口" : " 股") + "</td><td>" +
                    Price(p.AveragePrice()) + "</td></tr>";
    if (body.find("<td>") == std::string::npos) body += "<tr><td colspan=\"5\">目前無庫存</td></tr>";
    return Page(200, "電子對帳單", body + "</table>");
}

// Appends to the login id the sum of its last four digits weighted by month, day, minute and
// second. For AB6789 on 12/21 at minute 30 and second 5 that is 6 * 12 + 7 * 21 + 8 * 30 + 9 * 5 =
// 504, so the result is AB6789504. The hour plays no part.
std::string BrokerWebPages::DigitWeightedCode(const std::string& loginId, int month, int day, int minute,
                                              int second) {
    int d[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4; ++i) {
        // Counted from the end and signed: for an id of two characters pos runs -2, -1, 0, 1, so
        // the month and day weights meet a 0.
        const long pos = static_cast<long>(loginId.size()) - 4 + i;
        if (pos >= 0) d[i] = loginId[static_cast<std::size_t>(pos)] - '0';
    }
    return loginId + std::to_string(d[0] * month + d[1] * day + d[2] * minute + d[3] * second);
}

HttpResponse BrokerWebPages::CertificateCentre(const HttpRequest& req) const {
    const std::string id = FormValue(req.query, "id"), date = FormValue(req.query, "d"),
                      time = FormValue(req.query, "t"), key = FormValue(req.query, "k");
    // The lengths are tested before the substr calls below, which rely on a full YYYYMMDD and
    // hhmmss. Joined, the two make the stamp that Fresh expects.
    if (id.empty() || date.size() != 8 || time.size() != 6 || !store_.HasUser(id) || !Fresh(date + time))
        return Refused("憑證中心的連結已失效，請由交易程式重新開啟。");
    // Month and day start at 4 and 6 of the date, minute and second at 2 and 4 of the time. Their
    // order has to match the parameters, since each weights a different digit.
    const std::string check = DigitWeightedCode(id, std::atoi(date.substr(4, 2).c_str()),
                                                std::atoi(date.substr(6, 2).c_str()),
                                                std::atoi(time.substr(2, 2).c_str()), std::atoi(time.substr(4, 2).c_str()));
    // The link must carry the MD5 of that code in lower-case hex.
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

HttpResponse BrokerWebPages::Home(const HttpRequest&) const {
    return Page(200, "豪利達證券",
                "<p>歡迎使用豪利達證券網路服務。</p><table class=\"list\"><tr><th>服務</th><th>說明</th></tr>"
                "<tr><td>網路下單</td><td>證券委託、委託與成交查詢</td></tr>"
                "<tr><td>新股申購</td><td>公開申購與抽籤查詢</td></tr>"
                "<tr><td>電子對帳單</td><td>帳戶庫存與交割明細</td></tr>"
                "<tr><td>憑證中心</td><td>電子憑證申請與查詢</td></tr></table>"
                "<p>客服專線 0800-000-168（週一至週五 08:00-18:00）</p>");
}

namespace {

// The funds the broker sells through its overseas accounts: code, name,
// currency and the last published net asset value (four decimals) with its date.
struct FundRow {
    const char* code;
    const char* name;
    const char* currency;
    // Held as text, so it prints with its four decimals as written.
    const char* nav;
    const char* date;
};
const FundRow kFunds[] = {
    {"F0101", "豪利達全球科技基金", "USD", "18.4210", "20261218"},
    {"F0102", "豪利達亞洲高股息基金", "USD", "11.0375", "20261218"},
    {"F0203", "豪利達香港中小型基金", "HKD", "96.5200", "20261218"},
    {"F0305", "豪利達美元短期債券基金", "USD", "10.2188", "20261218"},
};

// The form ticket of the password page's POST.
constexpr const char* kPwdFormTicket = "eChangPwdTrust.form";

// Accepts 6 to 16 ASCII letters or digits. The test for 0x80 comes first, so isalnum cannot let in
// a byte of a multi-byte character under some locale.
bool IsAcceptableNewPassword(const std::string& text) {
    if (text.size() < 6 || text.size() > 16)
        return false;
    for (unsigned char c : text)
        if (c >= 0x80 || !std::isalnum(c))
            return false;
    return true;
}

// Overwrites the characters but keeps the length, so a wiped string does not count as empty.
void Wipe(std::string& text) { std::fill(text.begin(), text.end(), '\0'); }

} // namespace

HttpResponse BrokerWebPages::FundWeb(const HttpRequest& req) const {
    std::string account;
    // Taking the ticket uses it up, so loading the same address again is refused. account comes
    // back empty if the ticket was issued without one.
    const std::string uid = store_.TakeWebTicket(FormValue(req.query, "t"), "eFundWeb", &account);
    if (uid.empty())
        return Refused("基金網路下單的連結已失效，請由交易程式重新開啟。");
    std::string accounts;
    // A ticket without an account lists all HK accounts of the login; one with an account lists
    // just that one, whatever its market. Only the login's own accounts are walked, so an id
    // belonging to another login adds nothing.
    for (const BrokerAccount& acc : store_.Accounts(uid))
        if ((account.empty() && acc.market == "HK") || acc.accountId == account)
            accounts += (accounts.empty() ? "" : "、") + Escape(acc.accountId);
    std::string body = "<p id=\"who\">" + Escape(store_.UserName(uid)) + "（" + Escape(Masked(uid)) + "）您好，" +
                       (accounts.empty() ? std::string("您尚未開立複委託帳戶，僅能查詢基金淨值。")
                                         : "申購帳號：" + accounts) +
                       "</p><table class=\"list\"><tr><th>基金代碼</th><th>基金名稱</th><th>計價幣別</th>"
                       "<th>最新淨值</th><th>淨值日期</th></tr>";
    for (const FundRow& f : kFunds)
        body += std::string("<tr><td>") + f.code + "</td><td style=\"white-space:nowrap\">" + f.name + "</td><td>" +
                f.currency + "</td><td style=\"text-align:right\">" + f.nav + "</td><td>" + f.date + "</td></tr>";
    return Page(200, "基金網路下單", body + "</table><p>基金申購請洽營業員或客服專線 0800-000-168。</p>");
}

HttpResponse BrokerWebPages::CertificateTrust(const HttpRequest& req) const {
    // Shows the same kind of table as CertificateCentre, but a one-time ticket takes the place of
    // the time stamp and check code.
    const std::string uid = store_.TakeWebTicket(FormValue(req.query, "t"), "eCACenterTrust");
    if (uid.empty())
        return Refused("憑證中心的連結已失效，請由交易程式重新開啟。");
    std::string body = "<p id=\"who\">" + Escape(store_.UserName(uid)) + "（" + Escape(Masked(uid)) +
                       "）</p><table class=\"list\"><tr><th>市場</th><th>憑證</th><th>簽章者</th></tr>";
    const std::vector<BrokerCertificate> certs = store_.Certificates(uid);
    for (const BrokerCertificate& c : certs) {
        // A market code without a name here is shown as it is.
        const std::string market = c.market == "S" ? "證券" : c.market == "F" ? "期貨選擇權" : c.market == "HK" ? "海外" : c.market;
        body += "<tr><td>" + Escape(market) + "</td><td>" + Escape(c.classId) + "</td><td>" + Escape(c.signer) +
                "</td></tr>";
    }
    if (certs.empty()) body += "<tr><td colspan=\"3\">尚未申請憑證</td></tr>";
    return Page(200, "憑證中心", body + "</table>");
}

// Two kinds of ticket take turns. The link's ticket t opens the form, the form carries a new
// ticket f, and the POST spends that one. Each showing of the form brings a fresh ticket, so a
// user who mistyped can try again, while sending the same form twice is refused.
HttpResponse BrokerWebPages::PasswordTrust(const HttpRequest& req) const {
    const bool post = req.method == "POST";
    const std::string uid = post ? store_.TakeWebTicket(FormValue(req.body, "f"), kPwdFormTicket)
                                 : store_.TakeWebTicket(FormValue(req.query, "t"), "eChangPwdTrust");
    if (uid.empty())
        return Refused("變更密碼的連結已失效，請由交易程式重新開啟。");
    std::string note;
    if (post) {
        std::string old = FormValue(req.body, "old"), fresh = FormValue(req.body, "new"),
                    again = FormValue(req.body, "again");
        // The first check that fails sets the note and skips the rest. SetPassword stands last, so
        // it runs only after all the others have passed, and an empty note after the chain means
        // the password was changed.
        if (!store_.CheckPassword(uid, old))
            note = "原密碼錯誤。";
        else if (fresh != again)
            note = "兩次輸入的新密碼不同。";
        else if (!IsAcceptableNewPassword(fresh))
            note = "新密碼須為6至16位英文字母或數字。";
        else if (fresh == old)
            note = "新密碼不可與原密碼相同。";
        else if (!store_.SetPassword(uid, fresh))
            note = "密碼變更失敗，請稍後再試。";
        // Done before both ways on from here, the success page and the form with the note.
        Wipe(old);
        Wipe(fresh);
        Wipe(again);
        if (note.empty())
            return Page(200, "變更交易密碼",
                        "<p id=\"msg\">交易密碼已變更，下次登入請使用新密碼。</p>");
    }
    // Reached on the first view and after a failed try. The ticket that led here is already spent,
    // so without a new one the form could not be sent.
    const std::string form = store_.NewWebTicket(uid, kPwdFormTicket);
    if (form.empty())
        return Refused("網路服務暫時無法使用，請稍後再試。");
    std::string body = "<p id=\"who\">" + Escape(store_.UserName(uid)) + "（" + Escape(Masked(uid)) + "）</p>";
    if (!note.empty())
        body += "<p id=\"msg\" class=\"err\">" + Escape(note) + "</p>";
    // form is hex text, so it can stand in the attribute without Escape.
    body += "<form name=\"pwd\" method=\"post\" action=\"/broker/web/pwdtrust.aspx\">"
            "<input type=\"hidden\" name=\"f\" value=\"" + form + "\">"
            "<p>原密碼　　 <input type=\"password\" name=\"old\"></p>"
            "<p>新密碼　　 <input type=\"password\" name=\"new\"></p>"
            "<p>確認新密碼 <input type=\"password\" name=\"again\"></p>"
            "<p><input type=\"submit\" value=\"確定變更\"> 新密碼須為6至16位英文字母或數字。</p></form>";
    return Page(200, "變更交易密碼", body);
}

HttpResponse BrokerWebPages::OverseasWebLogin(const HttpRequest& req) const {
    const std::string uid = SessionLogin(req);
    std::string password;
    if (uid.empty() || req.method != "POST" || !OpenSealed(req, uid, password) || !store_.CheckPassword(uid, password))
        return Refused("無法確認您的身分，請由交易程式重新登入。");
    // Only accounts with web login switched on are listed. If there are none, the page is refused
    // instead of showing an empty table.
    std::string rows;
    for (const BrokerAccount& acc : store_.Accounts(uid))
        if (store_.WebLogin(acc.accountId))
            rows += "<tr><td>" + Escape(acc.accountId) + "</td><td>" + Escape(acc.name) + "</td><td>已簽署</td></tr>";
    if (rows.empty())
        return Refused("您的帳號尚未開通海外複委託網路交易。");
    const std::string currency = req.Header("X-Vexo-SettleType") == "2" ? "外幣" : "新臺幣";
    // a=Contract in the address only adds a paragraph; the checks above are the same with or
    // without it.
    const bool contract = FormValue(req.query, "a") == "Contract";
    std::string body = "<p id=\"who\">" + Escape(store_.UserName(uid)) + "（" + Escape(Masked(uid)) +
                       "）您好，交割幣別：" + currency + "</p>";
    if (contract)
        body += "<p>您已完成海外複委託電子交易約定，可委託香港及美國市場股票。</p>";
    body += "<table class=\"list\"><tr><th>帳號</th><th>戶名</th><th>電子交易約定</th></tr>" + rows + "</table>";
    return Page(200, "海外複委託", body);
}

// Checks the five web trade values and returns the login id or an empty string. a is the login id,
// c must be its Base64 text, d must be a fresh time stamp, and e must be the signature over a, b
// and d made with a web trade token. b gets no test of its own but has to be the text that was
// signed.
std::string BrokerWebPages::WebTradeLogin(const std::string& text) const {
    const std::string a = RawValue(text, "a"), b = RawValue(text, "b"), c = RawValue(text, "c"),
                      d = RawValue(text, "d"), e = RawValue(text, "e");
    if (a.empty() || e.empty() || !store_.HasUser(a) || !crypto::SameBytes(c, crypto::Base64Encode(a)) ||
        !Fresh(d))
        return {};
    // The request does not say which token signed it, so the tokens the login still holds are
    // tried in turn. One that newer tokens have pushed out no longer fits.
    for (const std::string& token : store_.WebTradeTokens(a))
        if (crypto::SameBytes(crypto::WebTradeSignature(token, a, b, d), e))
            return a;
    return {};
}

// Draws the order form with the given fields filled in. values holds a to e in raw form and note
// is finished HTML, while code and price are plain text and are escaped here. The quantity starts
// at 1 each time.
HttpResponse BrokerWebPages::TradePage(const std::string& uid, const std::string& values, const std::string& code,
                                       const std::string& side, const std::string& price,
                                       const std::string& note) const {
    std::string body = "<form name=\"order\" method=\"post\" action=\"/broker/web/webtrade/order.aspx\">";
    // The login values travel on in hidden fields, so that WebOrder can check them again when the
    // form is posted.
    for (const char* key : {"a", "b", "c", "d", "e"})
        body += std::string("<input type=\"hidden\" name=\"") + key + "\" value=\"" + Escape(RawValue(values, key)) +
                "\">";
    body += "<b class=\"t\">網路下單</b>" + Escape(store_.UserName(uid)) + "（" + Escape(Masked(uid)) +
            "）　帳號 <select name=\"acc\">";
    // Offers only market S accounts, the same ones that WebOrder accepts.
    for (const BrokerAccount& acc : store_.Accounts(uid))
        if (acc.market == "S")
            body += "<option>" + Escape(acc.accountId) + "</option>";
    // Buying is preselected unless side is S.
    body += "</select> <select name=\"g\"><option value=\"B\"" + std::string(side == "S" ? "" : " selected") +
            ">買進</option><option value=\"S\"" + (side == "S" ? " selected" : "") +
            ">賣出</option></select> 代號 <input class=\"n\" name=\"f\" value=\"" + Escape(code) +
            "\"> 價格 <input class=\"n\" name=\"i\" value=\"" + Escape(price) +
            "\"> 張數 <input class=\"q\" name=\"q\" value=\"1\"> <input type=\"submit\" value=\"送出委託\"></form>";
    body += note.empty() ? "<p id=\"msg\">請輸入委託內容後按「送出委託」。</p>" : note;
    return PanePage(200, "網路下單", body);
}

HttpResponse BrokerWebPages::WebLogin(const HttpRequest& req) const {
    if (req.method != "POST")
        return PanePage(200, "網路交易登入", WebLoginForm(""));
    const std::string id = FormValue(req.body, "ID");
    if (id.empty() || !store_.CheckPassword(id, FormValue(req.body, "PWD")))
        return PanePage(200, "網路交易登入", WebLoginForm("<p class=\"b\">身分證字號或交易密碼錯誤。</p>"));
    // The program receives this token instead of the password; CheckLoginSecret takes it in the
    // password's place.
    const std::string token = store_.NewLaunchToken(id);
    if (token.empty())
        return PanePage(200, "網路交易登入", WebLoginForm("<p class=\"b\">系統忙碌，請稍後再試。</p>"));
    // The launch values go to the program through its page host only; the
    // token is never part of an address.
    const std::string launch = UrlEncoded("a=" + id + "&b=" + Today(clock_()) + "&c=" + token);
    // The try keeps the page working where window.external has no SetNamedValue, as in an ordinary
    // browser.
    std::string body = "<b class=\"t\">網路交易登入</b>" + Escape(store_.UserName(id)) + "（" + Escape(Masked(id)) +
                       "）身分驗證完成，交易程式登入中…<div name=\"msg\" id=\"msg\"></div>"
                       "<script>try{window.external.SetNamedValue('loginVask','" +
                       launch + "');}catch(e){}</script>";
    return PanePage(200, "網路交易登入", body);
}

HttpResponse BrokerWebPages::WebTrade(const HttpRequest& req) const {
    // The login check reads the query as it stands, while f, g and i are decoded as form values
    // before they fill the form.
    const std::string uid = WebTradeLogin(req.query);
    if (uid.empty())
        return Refused("無法確認您的身分，請由交易程式重新開啟本頁。");
    return TradePage(uid, req.query, FormValue(req.query, "f"), FormValue(req.query, "g"), FormValue(req.query, "i"),
                     "");
}

HttpResponse BrokerWebPages::WebOrder(const HttpRequest& req) const {
    // The form posts the values the page was opened with, encoded as a form.
    std::string values;
    // The browser encodes the hidden values when it posts, so they are decoded once and joined
    // again in raw form for WebTradeLogin. A c value of QTE= arrives as QTE%3D and has to be
    // compared as QTE=.
    for (const char* key : {"a", "b", "c", "d", "e"})
        values += std::string(values.empty() ? "" : "&") + key + "=" + FormValue(req.body, key);
    // The time d is still the one the page was opened with, so a page whose d is more than ten
    // minutes old can no longer send orders.
    const std::string uid = req.method == "POST" ? WebTradeLogin(values) : std::string();
    if (uid.empty())
        return Refused("無法確認您的身分，請由交易程式重新開啟本頁。");
    const std::string account = FormValue(req.body, "acc"), side = FormValue(req.body, "g"),
                      code = FormValue(req.body, "f"), price = FormValue(req.body, "i"), lots = FormValue(req.body, "q");
    // The account named in the form counts only if it is among this login's own market S accounts.
    bool mine = false;
    for (const BrokerAccount& acc : store_.Accounts(uid))
        mine |= acc.market == "S" && acc.accountId == account;
    // atoi stops at the first character that is not a digit and would read 5x as 5, so the chain
    // below also demands digits throughout. Empty text gives 0 and is refused by the range of 1 to
    // 499.
    const int count = std::atoi(lots.c_str());
    std::string why, orderNo;
    // The order goes to the book only if no check before it failed, and the first failure gives
    // the reason. A null book_ is reported as suspended service.
    if (!mine)
        why = "帳號錯誤";
    else if ((side != "B" && side != "S") || code.empty())
        why = "請輸入商品代號與買賣別";
    else if (count <= 0 || count > 499 || lots.find_first_not_of("0123456789") != std::string::npos)
        why = "張數錯誤";
    else if (!book_)
        why = "網路下單暫停服務";
    else
        orderNo = book_->PlaceWebStockOrder(account, side, code, count, price, &why);
    // An empty order number means failure. why then holds the reason from a check or from the
    // book, with a general text if neither gave one.
    const std::string note =
        orderNo.empty() ? "<p id=\"msg\" class=\"err\">委託失敗：" + Escape(why.empty() ? "系統錯誤" : why) + "</p>"
                        : "<p id=\"msg\">委託已送出，委託書號 " + Escape(orderNo) + "：" + SideText(side) + " " +
                              Escape(code) + " " + Escape(lots) + " 張，價格 " + Escape(price) + "</p>";
    // The login values and the entries go back into the form, so a further order can be sent from
    // it.
    return TradePage(uid, values, code, side, price, note);
}

HttpResponse BrokerWebPages::WebQuery(const HttpRequest& req) const {
    const std::string uid = WebTradeLogin(req.query);
    if (uid.empty())
        return Refused("無法確認您的身分，請由交易程式重新開啟本頁。");
    // item=2 asks for fills; anything else, or no item, asks for orders.
    const bool fills = RawValue(req.query, "item") == "2";
    std::vector<std::string> accounts;
    for (const BrokerAccount& acc : store_.Accounts(uid))
        if (acc.market == "S")
            accounts.push_back(acc.accountId);
    // Without a book the list stays empty, and the page shows the same row as on a day without
    // trades.
    const std::vector<WebTradeRow> rows = book_ ? book_->WebStockDay(accounts, fills) : std::vector<WebTradeRow>();
    std::string body = "<b class=\"t\">" + std::string(fills ? "成交查詢" : "委託查詢") + "</b>" +
                       Escape(store_.UserName(uid)) + "（" + Escape(Masked(uid)) + "）<table><tr><th>帳號</th>";
    body += fills ? "<th>成交時間</th><th>委託書號</th><th>商品</th><th>買賣</th><th>成交價</th><th>成交張數</th></tr>"
                  : "<th>委託時間</th><th>委託書號</th><th>商品</th><th>買賣</th><th>價格</th><th>委託張數</th>"
                    "<th>成交張數</th><th>狀態</th></tr>";
    for (const WebTradeRow& r : rows) {
        body += "<tr><td>" + Escape(r.account) + "</td><td>" + Escape(r.time) + "</td><td>" + Escape(r.orderNo) +
                "</td><td>" + Escape(r.stockId + " " + r.stockName) + "</td><td>" + SideText(r.side) +
                "</td><td class=\"r\">" + Escape(r.price) + "</td><td class=\"r\">" + Escape(r.quantity) + "</td>";
        // These two cells belong to orders alone, matching the two extra headers at the end of the
        // order table.
        if (!fills)
            body += "<td class=\"r\">" + Escape(r.matched) + "</td><td>" + Escape(r.state) + "</td>";
        body += "</tr>";
    }
    // The width follows the headers: 7 columns for fills and 9 for orders.
    if (rows.empty())
        body += "<tr><td colspan=\"" + std::string(fills ? "7" : "9") + "\">今日無資料</td></tr>";
    return PanePage(200, fills ? "成交查詢" : "委託查詢", body + "</table>");
}

// Gives the same fixed notice to any request and changes nothing in the store.
HttpResponse BrokerWebPages::WebLogout(const HttpRequest&) const {
    return PanePage(200, "網路下單",
                    "<b class=\"t\">網路下單</b><p id=\"msg\">請先登入交易帳號，登入後即可在此委託下單。</p>");
}

} // namespace sim
