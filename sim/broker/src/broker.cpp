/*
 * Answers the trading library's POSTs: Serve deciphers the body, parses it into a BrokerCall,
 * proves the login, runs the function registered for the page and sends its XML back as Big5,
 * enciphered and then gzipped when called for. A matcher thread works on the same store and market
 * between requests. Page code finds the market through a thread-local pointer that MarketScope
 * sets, so code that matches orders or reads broker time runs inside a scope. Start needs the
 * secrets, the store, the clock and the exchange in place before it launches the matcher and the
 * server; Stop ends the matcher first.
 */
#include "simbroker/broker.h"
#include "simbroker/webpages.h"

#include "gzip/gzip.h"
#include "httpd/http_server.h"
#include "pages/futures/futures_books.h"
#include "pages/login_session.h"
#include "pages/overseas/overseas_books.h"
#include "qvcert/certstore.h"
#include "sim/exchange.h"
#include "stock/stock_books.h"
#include "tshld/razcrypto.h"
#include "tshld/raztext.h"
#include "win32/encoding.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <mutex>
#include <thread>

namespace sim {

namespace {
// The exchange the broker runs when it is given none: the quote service's
// default market.
constexpr std::uint64_t kDefaultSeed = 20240601;
} // namespace

// ---------------------------------------------------------------------------
// Page helpers

std::string BrokerCall::Param(const std::string& name) const {
    // A missing parameter and an empty one look the same here; code that must tell them apart,
    // such as the choice of login scheme, asks Has instead.
    auto it = params.find(name);
    return it == params.end() ? std::string() : it->second;
}

std::string BrokerXmlEscape(const std::string& text) { return XmlEscaped(text.c_str()).str(); }

namespace {
// One pointer per thread, so a scope opened by the matcher does not show in a thread serving a
// request. It is null outside any scope.
thread_local const BrokerMarket* t_market = nullptr;
} // namespace

const BrokerMarket* CurrentMarket() { return t_market; }

// Keeps the pointer it replaces, so scopes can nest: leaving an inner one brings back the outer
// market. A scope must therefore end on the thread that opened it, in reverse order of opening.
MarketScope::MarketScope(const BrokerMarket* market) : previous_(t_market) { t_market = market; }
MarketScope::~MarketScope() { t_market = previous_; }

// Market time in milliseconds inside a scope with a clock, otherwise the machine's time. A caller
// that forgets its MarketScope gets no error, just wall-clock time.
std::int64_t BrokerNowMs() {
    const BrokerMarket* market = CurrentMarket();
    if (market && market->clock)
        return market->clock->NowMs();
    return WallClock().NowMs();
}

// Gives "yyyymmdd hhmmss". 34205 seconds into 3 June 2024 is 34205 / 3600 = 9 hours, 570 % 60 = 30
// minutes and 5 seconds, so "20240603 093005". BrokerToday relies on the date filling the first 8
// characters.
std::string BrokerTimeText(std::int64_t epochMs) {
    int date = DateOfMs(epochMs);
    int secs = SecsOfMs(epochMs);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%08d %02d%02d%02d", date, secs / 3600, secs / 60 % 60, secs % 60);
    return buf;
}

std::string BrokerNow() { return BrokerTimeText(BrokerNowMs()); }

std::string BrokerToday() { return BrokerNow().substr(0, 8); }

// Inserts `inner` as it stands, so the caller must have escaped the values in it. BrokerError does
// so for its code and message, which sit in single-quoted attributes.
std::string BrokerResult(const std::string& inner) {
    return "<Result ServerTime='" + BrokerNow() + "'>" + inner + "</Result>";
}

std::string BrokerError(const std::string& code, const std::string& message) {
    return BrokerResult("<Error Code='" + BrokerXmlEscape(code) + "' Msg='" + BrokerXmlEscape(message) + "' />");
}

// ---------------------------------------------------------------------------
// The broker

struct SimBroker::Impl {
    BrokerOptions options;
    // Atomic because Serve reads both switches without the mutex while the setters may change
    // them.
    std::atomic<bool> gzipAnswers{true};
    std::atomic<bool> encryptAnswers{true};
    RAZSecrets secrets;
    BrokerStore store;
    HttpServer server;
    // Guards the page table, the faults, the last parameters and the two order-signing settings
    // below. Serve holds it just long enough to copy values, not while a page function runs, so a
    // page may take its time without blocking the setters.
    mutable std::mutex mutex;
    std::map<std::string, BrokerPageInfo> pages;
    std::map<std::string, BrokerFaultSpec> faults;
    // By page name, the decoded parameters of the latest request. They are stored before the login
    // is checked, so refused requests show up too.
    std::map<std::string, std::map<std::string, std::string>> lastParams;
    std::string trustedCaPem;   // under mutex
    bool requireSignedOrders = false;   // under mutex
    // The market: the options' exchange and clock, or the broker's own.
    std::unique_ptr<Exchange> ownExchange;
    std::unique_ptr<Clock> ownClock;
    // Plain pointers to the clock and exchange in use, set by Start. Whatever the options supplied
    // stays owned by the caller and must outlive the broker.
    BrokerMarket market;
    // The matcher: a thread that matches the working orders every period.
    std::thread matcher;
    // Separate from `mutex`: it covers the stop flag alone and is released while orders are being
    // matched.
    std::mutex matcherMutex;
    std::condition_variable matcherWake;
    bool matcherStop = false;   // under matcherMutex

    void MatchOrders();
    void StopMatcher();

    HttpResponse Serve(const HttpRequest& request);
    // Checks the credential block and keeps in `loginIds` only the logins the
    // request may act for; false (with the reason) when the login fails.
    bool Authenticate(BrokerCall& call, std::string& why);
    // Proves the password and fills loginIds, loginId and accountLogin. The list is still as sent
    // afterwards; Authenticate does the narrowing.
    bool CheckCredentials(BrokerCall& call, std::string& why);
};

namespace broker_detail {

// Splits on the raw '&' and '=' before decoding, so an encoded %26 or %3D inside a value stays
// part of it. "a=1&b&&a=2" gives a = "2" and b = "": a later duplicate wins, a name without '='
// gets an empty value and empty fields are skipped.
std::map<std::string, std::string> ParseForm(const std::string& text) {
    std::map<std::string, std::string> out;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t amp = text.find('&', pos);
        std::string field = text.substr(pos, amp == std::string::npos ? std::string::npos : amp - pos);
        size_t eq = field.find('=');
        if (!field.empty()) {
            std::string name = eq == std::string::npos ? field : field.substr(0, eq);
            std::string value = eq == std::string::npos ? std::string() : field.substr(eq + 1);
            // The bytes are in the ANSI code page once URL-decoded, while the rest of the broker
            // works in UTF-8. Code that hashes a parameter as it was sent has to convert it back
            // first.
            out[win32::ToUtf8(UrlDecodeBytes(name), CP_ACP)] = win32::ToUtf8(UrlDecodeBytes(value), CP_ACP);
        }
        if (amp == std::string::npos)
            break;
        pos = amp + 1;
    }
    return out;
}

// Keeps empty pieces: "A,,B" gives "A", "" and "B", and an empty text gives one empty piece. The
// result thus has at least one element, which makes back() valid on it.
std::vector<std::string> Split(const std::string& text, char sep) {
    std::vector<std::string> out;
    size_t pos = 0;
    for (;;) {
        size_t p = text.find(sep, pos);
        out.push_back(text.substr(pos, p == std::string::npos ? std::string::npos : p - pos));
        if (p == std::string::npos)
            break;
        pos = p + 1;
    }
    return out;
}

// "YYYYMMDDhhmm-ss" or "YYYYMMDDhhmmss" to a calendar time; -1 when malformed.
std::time_t StampTime(const std::string& stamp) {
    // Dropping the dashes brings both forms to 14 digits: "202406030930-05" becomes
    // 20240603093005, read as 09:30:05 local time on 3 June 2024.
    std::string digits;
    for (char c : stamp)
        if (c != '-')
            digits += c;
    if (digits.size() != 14)
        return -1;
    for (char c : digits)
        if (c < '0' || c > '9')
            return -1;
    std::tm t{};
    t.tm_year = std::atoi(digits.substr(0, 4).c_str()) - 1900;
    t.tm_mon = std::atoi(digits.substr(4, 2).c_str()) - 1;
    t.tm_mday = std::atoi(digits.substr(6, 2).c_str());
    t.tm_hour = std::atoi(digits.substr(8, 2).c_str());
    t.tm_min = std::atoi(digits.substr(10, 2).c_str());
    t.tm_sec = std::atoi(digits.substr(12, 2).c_str());
    // Lets mktime work out whether daylight saving applies on that date; a fixed 0 would shift
    // summer stamps by an hour where it does.
    t.tm_isdst = -1;
    return std::mktime(&t);
}

} // namespace broker_detail

// Derives the key from the stamp's text plus the shared key suffix, then undoes Base64, the cipher
// and the code page. The stamp must go in exactly as sent, dash included, or the key differs.
// `plain` is cleared first, so it is empty after any failure.
bool BrokerCall::DecipherField(const std::string& field, const std::string& stampField, std::string& plain) const {
    plain.clear();
    if (!secrets || !secrets->HasKeySuffix() || !Has(field) || !Has(stampField))
        return false;
    const std::string stamp = Param(stampField);
    const std::time_t at = broker_detail::StampTime(stamp);
    // Compares with real time, not the market's clock, so a simulated market date does not make
    // the stamp stale. The absolute difference also refuses stamps too far ahead.
    if (at < 0 || std::llabs(static_cast<long long>(std::time(nullptr) - at)) > tokenWindowSeconds)
        return false;
    RAZCrypto& crypto = RAZAppCrypto();
    crypto.Open();
    std::string key, bytes, wire;
    if (crypto.DeriveKeyText(stamp + secrets->keySuffix, key) != 0 || !Base64Decode(Param(field), bytes) ||
        crypto.DecryptBytes(key, bytes, wire) != 0)
        return false;
    plain = win32::ToUtf8(wire, CP_ACP);
    std::fill(wire.begin(), wire.end(), '\0');
    return true;
}

namespace broker_detail {

// Enciphers an answer with the "M1" key of now; false when it cannot.
bool EncipherAnswer(const RAZSecrets& secrets, int shiftNumber, const std::string& plain, std::string& body,
                    std::string& keyHeader) {
    // The header tells the receiver which date and number to rebuild the key from. `shiftNumber`
    // goes into the key but not into the header, so any value other than 0 makes the header name a
    // different key from the one used.
    RAZCrypto& crypto = RAZAppCrypto();
    if (crypto.Open() != 0)
        return false;
    std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    int date = (t.tm_year + 1900) * 10000 + (t.tm_mon + 1) * 100 + t.tm_mday;
    // The key number is minute plus second: at 09:30:05 on 3 June 2024 it is 30 + 5 = 35 and the
    // header reads "20240603-35".
    int number = t.tm_min + t.tm_sec;
    std::string key;
    if (crypto.BuildM1Key(date, number + shiftNumber, secrets, key) != 0 || crypto.EncryptBytes(key, plain, body) != 0)
        return false;
    char header[32];
    std::snprintf(header, sizeof header, "%d-%d", date, number);
    keyHeader = header;
    return true;
}

// The logins a request may act for: the one whose password it proved and the
// logins linked to it (the customer's further login ids). A request carries
// the credentials of its last login only, so any other login it lists is
// dropped unless linked: its accounts are never read or changed by the call.
void KeepLinkedLogins(BrokerCall& call, BrokerStore& store) {
    // Keeps the order in which the logins were sent. It needs loginId to be proved already, since
    // the links are looked up from that login.
    std::vector<std::string> kept;
    for (const std::string& id : call.loginIds)
        if (id == call.loginId || overseas::OverseasBooks(store).IsLinked(call.loginId, id))
            kept.push_back(id);
    call.loginIds = std::move(kept);
}

} // namespace broker_detail

namespace {

// With signed orders required, the order pages of every market (stock,
// futures and options, overseas) and the withdrawal requests and their
// cancels take an order only with the customer's signature (ca0 the signed
// text, ca1 the serial, ca2 the signature, ca3 the certificate), checked
// against the trusted authority.
bool OrderSignatureOk(const BrokerCall& call, std::string* code, std::string* words) {
    // Matched exactly, case included, against the page name taken from the path. A new order page
    // needs an entry here, or it takes orders unsigned even when signatures are required.
    static const char* const kSignedPages[] = {
        "eOrder.aspx",        "eModifyOrder.aspx",        "eMultiOrder.aspx",        "eMultiCancelOrder.aspx",
        "efOrder.aspx",       "efModifyOrder.aspx",       "efMultiOrder.aspx",       "efMultiCancelOrder.aspx",
        "efComOrder.aspx",    "eHKOrder.aspx",            "eHKModifyOrder.aspx",     "eHKMultiOrder.aspx",
        "eHKMultiCancelOrder.aspx", "eHKCancelPreDelete.aspx", "efWithdrawApply.aspx", "efWithdrawCancel.aspx",
        "eHKWithdraw.aspx",   "eHKWithdrawCancel.aspx"};
    bool signedPage = false;
    for (const char* page : kSignedPages)
        signedPage = signedPage || call.page == page;
    if (!signedPage)
        return true;
    auto field = [&call](const char* name) {
        auto it = call.params.find(name);
        return it == call.params.end() ? std::string() : it->second;
    };
    // All four fields must be present before any certificate work, so an unsigned order gets its
    // own code, E65, rather than a failed verification.
    if (field("ca0").empty() || field("ca1").empty() || field("ca2").empty() || field("ca3").empty()) {
        *code = "E65";
        *words = "此委託須以憑證簽章";
        return false;
    }
    int rc = qvcert::CERT_OK;
    if (!call.trustedCaPem.empty()) {
        qvcert::SignedText signedText;
        signedText.signature = field("ca2");
        signedText.certificate = field("ca3");
        qvcert::CertInfo signer;
        rc = qvcert::VerifySigned(call.trustedCaPem, field("ca0"), signedText, std::time(nullptr), &signer);
        // The serial the request states must be that of the certificate that verified; a valid
        // signature under another serial is refused like a bad one, with E62.
        if (rc == qvcert::CERT_OK && signer.serial != field("ca1"))
            rc = qvcert::CERT_BAD_SIGNATURE;
    }
    // `code` and `words` are written on refusal and left alone when the order passes.
    switch (rc) {
    case qvcert::CERT_OK: return true;
    case qvcert::CERT_EXPIRED: *code = "E63"; *words = "憑證已過期"; return false;
    case qvcert::CERT_UNTRUSTED: *code = "E64"; *words = "憑證非本公司認可之憑證機構簽發"; return false;
    default: *code = "E62"; *words = "簽章驗證失敗"; return false;
    }
}

} // namespace

// Takes "number" or "branch-number", split at the first dash. "12-345" looks up account 345 and
// then needs a branch 12 of that account's market; "345" skips the branch check and "12-" fails
// for want of a number. The outputs are set on success alone.
bool ResolveAccountLogin(BrokerStore& store, const std::string& text, std::string* loginId, std::string* account) {
    const size_t dash = text.find('-');
    const std::string branch = dash == std::string::npos ? std::string() : text.substr(0, dash);
    const std::string number = dash == std::string::npos ? text : text.substr(dash + 1);
    if (number.empty())
        return false;
    const std::optional<BrokerAccount> found = store.FindAccount(number);
    if (!found)
        return false;
    if (!branch.empty()) {
        bool atBranch = false;
        // The code by itself is not enough: the entry must also belong to the account's market, so
        // a branch of one market cannot be used to name an account of another.
        for (const BrokerBranch& b : kBrokerBranches)
            atBranch = atBranch || (branch == b.code && found->market == b.market);
        if (!atBranch)
            return false;
    }
    *loginId = found->loginId;
    *account = number;
    return true;
}

// The credentials come first because the narrowing trusts loginId. After a failure the call still
// holds the list as sent, and Serve answers E01 without running the page.
bool SimBroker::Impl::Authenticate(BrokerCall& call, std::string& why) {
    if (!CheckCredentials(call, why))
        return false;
    broker_detail::KeepLinkedLogins(call, store);
    return true;
}

// Picks the scheme by the stamp that is present: t0 for the hashed token, otherwise s2 for the
// enciphered password; t0 wins if both are sent. `why` names the cause within the broker, while
// Serve gives the caller the same E01 for every one.
bool SimBroker::Impl::CheckCredentials(BrokerCall& call, std::string& why) {
    using namespace broker_detail;
    std::string u0 = call.Param("u0");
    if (u0.empty()) {
        why = "no login";
        return false;
    }
    call.loginIds = Split(u0, ',');
    // By reference, because an account number is replaced in the list by its owner's login.
    for (auto& id : call.loginIds) {
        if (store.HasUser(id))
            continue;
        // A single login by account number acts for the account's owner,
        // on that account only; the owner's password proves it.
        std::string owner, account;
        if (call.loginIds.size() != 1 || !ResolveAccountLogin(store, id, &owner, &account)) {
            why = "unknown login";
            return false;
        }
        call.accountLogin = account;
        id = owner;
    }
    // The last login listed is the one the credentials must prove: for "A1,B2" the password is
    // B2's, and A1 survives Authenticate only if linked to B2.
    call.loginId = call.loginIds.back();
    // The credential token is made over the text the library sent.
    RAZCrypto& crypto = RAZAppCrypto();
    crypto.Open();
    std::time_t now = std::time(nullptr);
    if (call.Has("t0")) {
        // Scheme 100: the password in u3, the token t1 over login, time and salt.
        std::string t0 = call.Param("t0");
        std::time_t at = StampTime(t0);
        if (at < 0 || std::llabs(static_cast<long long>(now - at)) > options.tokenWindowSeconds) {
            why = "stale token";
            return false;
        }
        std::string digest;
        // u0 became UTF-8 in ParseForm, so it goes back to the ANSI bytes the token was made over.
        // For an account-number login this is still the number typed, not the owner's login that
        // replaced it in loginIds.
        std::string wireU0 = win32::FromUtf8(u0, CP_ACP);
        // The token is the first 16 of the 28 characters that a 20-byte SHA-1 digest has in
        // Base64. The test for a salt comes first, so a missing one refuses the login before any
        // hashing.
        if (!secrets.HasTokenSalt() || crypto.Sha1Base64(wireU0 + t0 + secrets.tokenSalt, digest) != 0 ||
            digest.substr(0, 16) != call.Param("t1")) {
            why = "bad token";
            return false;
        }
        // A login started from the broker's web login page carries its launch
        // token in place of the password.
        if (!store.CheckLoginSecret(call.loginId, call.Param("u3"))) {
            why = "bad password";
            return false;
        }
        return true;
    }
    if (call.Has("s2")) {
        // Scheme 101: the password enciphered under the time stamp and key suffix.
        std::string s2 = call.Param("s2");
        std::time_t at = StampTime(s2);
        if (at < 0 || std::llabs(static_cast<long long>(now - at)) > options.tokenWindowSeconds) {
            why = "stale token";
            return false;
        }
        std::string key;
        std::string bytes;
        std::string password;
        // Each step feeds the next and the chain stops at the first failure, so the password is
        // checked only after it was deciphered. A wrong key, broken Base64 and a wrong password
        // all give the same reason.
        if (!secrets.HasKeySuffix() || crypto.DeriveKeyText(s2 + secrets.keySuffix, key) != 0 ||
            !Base64Decode(call.Param("s0"), bytes) || crypto.DecryptBytes(key, bytes, password) != 0 ||
            !store.CheckLoginSecret(call.loginId, win32::ToUtf8(password, CP_ACP))) {
            why = "bad password";
            return false;
        }
        return true;
    }
    why = "no credentials";
    return false;
}

HttpResponse SimBroker::Impl::Serve(const HttpRequest& request) {
    using namespace broker_detail;
    if (request.method != "POST")
        return HttpResponse::Text(405, "POST only");
    // The text after the last slash names the page, so the /ts/ and /hk/ addresses share one
    // table. Without a slash, npos + 1 wraps to 0 and the whole path is the name.
    std::string page = request.path.substr(request.path.rfind('/') + 1);

    // Copies of the page entry and its fault, taken under the lock, so SetPage or SetFault can
    // change the tables while this request runs on with what it found.
    BrokerPageInfo info{};
    BrokerFaultSpec fault;
    {
        std::lock_guard<std::mutex> lock(mutex);
        auto it = pages.find(page);
        if (it == pages.end())
            return HttpResponse::Text(404, "no such page");
        info = it->second;
        auto f = faults.find(page);
        if (f != faults.end())
            fault = f->second;
    }
    if (fault.kind == BrokerFault::Http500)
        return HttpResponse::Text(500, "Internal Server Error");
    // Waits on the server's stop signal rather than sleeping, so a long delay does not hold up
    // shutdown. Once the delay has passed, the request is served normally.
    if (fault.kind == BrokerFault::Delay && server.WaitForStop(std::chrono::milliseconds(fault.delayMs)))
        return HttpResponse::Text(503, "stopping");

    // The body: deciphered when the request says "M1".
    BrokerCall call;
    bool signOrders = false;
    call.page = page;
    call.store = &store;
    {
        std::lock_guard<std::mutex> lock(mutex);
        call.trustedCaPem = trustedCaPem;
        // A pointer, not a copy: the secrets belong to Impl and Start sets them before the server
        // runs.
        call.secrets = &secrets;
        call.tokenWindowSeconds = options.tokenWindowSeconds;
        signOrders = requireSignedOrders;
    }
    std::string form = request.body;
    if (request.Header("X-Vexo-EncMethod") == "M1") {
        // Has the form "<date>-<number>", for example "20240603-35", the two values the key is
        // built from.
        std::string key = request.Header("X-Vexo-EncKey");
        size_t dash = key.find('-');
        std::string m1key;
        std::string plain;
        RAZCrypto& crypto = RAZAppCrypto();
        crypto.Open();
        if (dash == std::string::npos ||
            crypto.BuildM1Key(std::atoi(key.substr(0, dash).c_str()), std::atoi(key.substr(dash + 1).c_str()),
                              secrets, m1key) != 0 ||
            crypto.DecryptBytes(m1key, form, plain) != 0)
            return HttpResponse::Text(400, "cannot decipher");
        // The deciphered text must end in this marker, which shows that the key fitted. It is then
        // cut off, so "u0=A&Enc=M1" goes on as "u0=A" and the pages do not see an Enc parameter.
        const std::string tail = "&Enc=M1";
        if (plain.size() < tail.size() || plain.compare(plain.size() - tail.size(), tail.size(), tail) != 0)
            return HttpResponse::Text(400, "cannot decipher");
        form = plain.substr(0, plain.size() - tail.size());
        call.enciphered = true;
    }
    call.params = ParseForm(form);
    {
        std::lock_guard<std::mutex> lock(mutex);
        lastParams[page] = call.params;
    }

    BrokerAnswer answer;
    std::string why;
    // The page runs on the market's clock, with the orders matched up to now.
    MarketScope scope(&market);
    // Fills due by now are booked before the page reads the books. Pages without a login skip the
    // matching.
    if (info.needsLogin) {
        stock::MatchOrders(store);
        futures::MatchOrders(store);
    }
    // Stays false for pages that need no login, so their answers are not marked as verified below.
    const bool authenticated = info.needsLogin && Authenticate(call, why);
    // The login is settled before the signature, and the page function runs only when both pass. A
    // refusal here is still an HTTP 200 with an error element, as the library reads errors from
    // the XML.
    if (info.needsLogin && !authenticated)
        answer.xml = BrokerError("E01", "登入失敗");
    else if (std::string code, words; signOrders && !OrderSignatureOk(call, &code, &words))
        answer.xml = BrokerError(code, words);
    else
        answer = info.fn(call);
    // Another status from the page goes out as plain text, without XML declaration, cipher or
    // gzip.
    if (answer.status != 200)
        return HttpResponse::Text(answer.status, answer.xml);
    // Comes after the page has run: an order it placed stands in the books although the caller
    // gets no answer, which is the case this fault exists to produce.
    if (fault.kind == BrokerFault::AnswerLost) {
        HttpResponse lost;
        lost.dropConnection = true;
        return lost;
    }

    // Both replace the page's real answer: the first is well-formed XML under another root
    // element, the second leaves Row and Result unclosed.
    if (fault.kind == BrokerFault::NoResultRoot)
        answer.xml = "<Answer ServerTime='" + BrokerNow() + "'><Data /></Answer>";
    else if (fault.kind == BrokerFault::Malformed)
        answer.xml = "<Result><Data><Row A='1'></Data>";

    HttpResponse response;
    response.status = 200;
    response.verified = authenticated;
    // The answer is Big5, as it declares, whatever code page the program
    // that embeds the broker runs under.
    std::string body = "<?xml version='1.0' encoding='big5' ?>" + answer.xml;
    // Must precede the cipher and the compression, as both work on the final bytes.
    body = win32::FromUtf8(body, CP_BIG5);
    // An answer is enciphered if the request was and the switch is on. The two key faults force
    // it, since a plain answer has no key to spoil.
    bool encipher = call.enciphered && encryptAnswers;
    if (fault.kind == BrokerFault::BadKeyHeader || fault.kind == BrokerFault::WrongKey)
        encipher = true;
    if (encipher) {
        std::string cipher;
        std::string keyHeader;
        // WrongKey shifts the key by one: the header may say 35 while the body was enciphered with
        // 36. BadKeyHeader leaves the body right and cuts "20240603-35" down to "20240603".
        if (!EncipherAnswer(secrets, fault.kind == BrokerFault::WrongKey ? 1 : 0, body, cipher, keyHeader))
            return HttpResponse::Text(500, "cannot encipher");
        body = std::move(cipher);
        if (fault.kind == BrokerFault::BadKeyHeader)
            keyHeader = keyHeader.substr(0, keyHeader.find('-'));
        response.SetHeader("X-Vexo-EncMethod", "M1");
        response.SetHeader("X-Vexo-EncKey", keyHeader);
    }
    bool gzip = gzipAnswers && request.Header("Accept-Encoding").find("gzip") != std::string::npos;
    if (fault.kind == BrokerFault::TruncatedGzip)
        gzip = true;
    // Compression is the outer layer, so the receiver unzips before it deciphers. The truncated
    // case sends the first half of the compressed bytes.
    if (gzip) {
        body = gzip::Compress(body);
        if (fault.kind == BrokerFault::TruncatedGzip)
            body.resize(body.size() / 2);
        response.SetHeader("Content-Encoding", "gzip");
    }
    response.SetHeader("Content-Type", "text/xml; charset=big5");
    response.body = std::move(body);
    return response;
}

// Fills the page table and the switches but opens nothing; the store, the secrets and the server
// wait for Start. Pages are keyed by name, so a repeated name in the table leaves its last entry.
SimBroker::SimBroker(BrokerOptions options) : impl_(std::make_unique<Impl>()) {
    impl_->options = std::move(options);
    impl_->gzipAnswers = impl_->options.gzipAnswers;
    impl_->encryptAnswers = impl_->options.encryptAnswers;
    impl_->store.SetWebTrading(impl_->options.webTrading);
    size_t count = 0;
    const BrokerPageInfo* table = BrokerPages(&count);
    for (size_t i = 0; i < count; ++i)
        impl_->pages[table[i].page] = table[i];
}

// The matcher must be joined before Impl goes: it uses Impl through a plain pointer, and
// destroying a std::thread that is still joinable ends the program.
SimBroker::~SimBroker() { Stop(); }

bool SimBroker::Start(std::string* error) {
    std::string path = impl_->options.secretsPath.empty() ? RAZSecretsFilePath() : impl_->options.secretsPath;
    RAZSecrets secrets;
    // If any one of the three values is missing, the whole set is made anew and saved over the
    // file, not just the missing part.
    if (!RAZLoadSecretsFile(path, secrets) || !secrets.HasPassPhrases() || !secrets.HasKeySuffix() ||
        !secrets.HasTokenSalt()) {
        // First start: fresh values, shared with the library through the file.
        secrets = RAZGenerateSecrets();
        if (!RAZSaveSecretsFile(path, secrets, error))
            return false;
    }
    impl_->secrets = secrets;
    if (!impl_->store.Open(impl_->options.dbPath, error))
        return false;
    // A clock or exchange from an earlier Start is kept. The clock has to come first, because the
    // broker's own exchange opens on that clock's date.
    if (!impl_->market.clock) {
        if (!impl_->options.clock)
            impl_->ownClock = std::make_unique<WallClock>();
        impl_->market.clock = impl_->options.clock ? impl_->options.clock : impl_->ownClock.get();
    }
    if (!impl_->market.exchange) {
        if (!impl_->options.exchange)
            impl_->ownExchange = std::make_unique<Exchange>(kDefaultSeed, DateOfMs(impl_->market.clock->NowMs()));
        impl_->market.exchange = impl_->options.exchange ? impl_->options.exchange : impl_->ownExchange.get();
    }
    // A period of 0 or less means no thread; orders are then matched when pages, web orders or
    // MatchOrders ask for it.
    if (impl_->options.matchPeriodMs > 0 && !impl_->matcher.joinable()) {
        // Needs no lock, as no matcher thread exists yet; without the reset, a Start after a Stop
        // would launch a thread that leaves at once.
        impl_->matcherStop = false;
        impl_->matcher = std::thread([impl = impl_.get()] {
            std::unique_lock<std::mutex> lock(impl->matcherMutex);
            // wait_for returns false when the period runs out, which starts a round of matching,
            // and true when a stop was asked for, which ends the loop.
            while (!impl->matcherWake.wait_for(lock, std::chrono::milliseconds(impl->options.matchPeriodMs),
                                               [impl] { return impl->matcherStop; })) {
                // Unlocked during the matching so StopMatcher can set the flag meanwhile. The next
                // wait tests the flag before sleeping, so that stop is not missed.
                lock.unlock();
                impl->MatchOrders();
                lock.lock();
            }
        });
    }
    // Set before the server starts, so the handler is there for the first request.
    impl_->server.SetFallback([this](const HttpRequest& r) { return impl_->Serve(r); });
    return impl_->server.Start(error, impl_->options.port);
}

void SimBroker::Stop() {
    impl_->StopMatcher();
    impl_->server.Stop();
}

void SimBroker::Impl::StopMatcher() {
    {
        // Setting the flag under the lock keeps it from falling between the matcher's test and its
        // sleep, where the wake-up would be lost.
        std::lock_guard<std::mutex> lock(matcherMutex);
        matcherStop = true;
    }
    matcherWake.notify_all();
    // Joined with the lock released, since the matcher has to take it again before it can leave. A
    // broker without a matcher passes straight through.
    if (matcher.joinable())
        matcher.join();
}

void SimBroker::Impl::MatchOrders() {
    // There is no exchange before Start, so an early call does nothing.
    if (!market.exchange)
        return;
    MarketScope scope(&market);
    stock::MatchOrders(store);
    futures::MatchOrders(store);
}

void SimBroker::MatchOrders() { impl_->MatchOrders(); }

std::string SimBroker::StockServer() const { return impl_->server.BaseUrl() + "/ts/"; }
std::string SimBroker::OverseasServer() const { return impl_->server.BaseUrl() + "/hk/"; }

// One timeout fills both the HTTP and the socket entry. The fixed buffer holds the short head
// alone; the branch list can grow, so it is appended to the string.
std::string SimBroker::SetupXml(int encrypt, int httpTimeoutSeconds) const {
    char buf[1024];
    std::snprintf(buf, sizeof buf,
                  "<?xml version='1.0' encoding='big5' ?><TSInitData><StockServer>%s</StockServer>"
                  "<HKStockServer>%s</HKStockServer><Encrypt>%d</Encrypt><EncryptMethod>M1</EncryptMethod>"
                  "<HttpTimeout>%d</HttpTimeout><SocketTimeout>%d</SocketTimeout>",
                  StockServer().c_str(), OverseasServer().c_str(), encrypt, httpTimeoutSeconds, httpTimeoutSeconds);
    std::string xml = buf;
    // The branches an account-number login chooses from.
    xml += "<Branches>";
    for (const BrokerBranch& b : kBrokerBranches)
        xml += std::string("<Branch Code='") + b.code + "' Name='" + b.name + "' Market='" + b.market + "'/>";
    xml += "</Branches>";
    // The broker's home page (the program fills in its HTML host) and web trading.
    xml += "<ServicePage>" + std::string(kBrokerServicePage) + "</ServicePage>";
    xml += WebTrading() ? "<WebTrade>1</WebTrade>" : "<WebTrade>0</WebTrade>";
    xml += "</TSInitData>";
    return xml;
}

void SimBroker::SetWebTrading(bool on) { impl_->store.SetWebTrading(on); }
bool SimBroker::WebTrading() const { return impl_->store.WebTrading(); }

bool SimBroker::SetOverseasBalance(const std::string& accountId, const std::string& currency, std::int64_t cents) {
    return overseas::OverseasBooks(impl_->store).SetBalance(accountId, currency, cents);
}

// Opens its own market scope, as it is called outside Serve, and matches first so the order meets
// up-to-date books. An empty result means refused; `why` may be null.
std::string SimBroker::PlaceWebStockOrder(const std::string& account, const std::string& side,
                                          const std::string& stockId, int lots, const std::string& price,
                                          std::string* why) {
    MarketScope scope(&impl_->market);
    stock::MatchOrders(impl_->store);
    stock::OrderRequest r;
    r.account = account;
    r.tt = "0";
    r.ot = "0";
    r.side = side;
    r.stockId = stockId;
    // The count of lots as text, so 3 lots go in as "3", not as 3000 shares.
    r.quantity = std::to_string(lots);
    r.priceType = "L";
    r.price = price;
    r.source = "W";
    const stock::Outcome out = stock::PlaceOrder(impl_->store, r);
    if (!out.Ok()) {
        if (why)
            *why = out.message;
        return {};
    }
    return out.order.orderNo;
}

std::vector<WebTradeRow> SimBroker::WebStockDay(const std::vector<std::string>& accounts, bool fills) {
    MarketScope scope(&impl_->market);
    stock::MatchOrders(impl_->store);
    // The market's date, used as both ends of the range so the lists cover that one day.
    const std::string today = BrokerToday();
    auto price = [](std::int64_t units) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", PriceValue(units));
        return std::string(text);
    };
    // Whole lots of 1000 shares, the remainder dropped: 2000 shares show as "2".
    auto lots = [](std::int64_t shares) { return std::to_string(shares / 1000); };
    // "hh:mm:ss" of an "hhmmss" time.
    auto clock = [](const std::string& t) {
        // "093005" becomes "09:30:05"; a text of another length passes unchanged.
        return t.size() == 6 ? t.substr(0, 2) + ":" + t.substr(2, 2) + ":" + t.substr(4, 2) : t;
    };
    std::vector<WebTradeRow> rows;
    if (fills) {
        // A fill is complete in itself, so its quantity fills both the quantity and the matched
        // column and its state stays blank.
        for (const stock::Fill& f : stock::Fills(impl_->store, accounts, today, today))
            rows.push_back({f.account, f.orderNo, clock(f.matchTime), f.stockId, f.stockName, f.side, price(f.price),
                            lots(f.qty), lots(f.qty), ""});
    } else {
        // createTime carries the date in front, as in "20240603 093005", so the time starts at
        // index 9; a shorter text is handed on whole.
        for (const stock::Order& o : stock::Orders(impl_->store, accounts, today, today))
            rows.push_back({o.account, o.orderNo, clock(o.createTime.size() > 9 ? o.createTime.substr(9) : o.createTime),
                            o.stockId, o.stockName, o.side, price(o.price), lots(o.qCurrent), lots(o.qMatched),
                            o.stateMsg});
    }
    return rows;
}

BrokerStore& SimBroker::Store() { return impl_->store; }

bool SimBroker::SetLoginSessionValue(const std::string& loginId, const std::string& name, const std::string& value) {
    // The sim:: is needed: inside the class the plain name finds this member, which hides the
    // function of the same name.
    return sim::SetLoginSessionValue(impl_->store, loginId, name, value);
}

FuturesListing SimBroker::ListFuturesContracts(const std::vector<FuturesContract>& contracts) {
    std::vector<futures::Contract> rows;
    rows.reserve(contracts.size());
    for (const FuturesContract& c : contracts) {
        // Copied field by field, so a field added to both structs has to be added here too, or it
        // reaches the books with its default value.
        futures::Contract row;
        row.commId = c.commId;
        row.name = c.name;
        row.longName = c.longName;
        row.productType = c.productType;
        row.currency = c.currency;
        row.refPrice = c.refPrice;
        row.multiplier = c.multiplier;
        row.marginCents = c.marginCents;
        row.keepCents = c.keepCents;
        rows.push_back(std::move(row));
    }
    futures::FuturesBooks::Listing done = futures::FuturesBooks(impl_->store).ListContracts(rows);
    FuturesListing out;
    out.ok = done.ok;
    out.added = done.added;
    out.changed = done.changed;
    out.refused = std::move(done.refused);
    return out;
}
// A reference into the broker, filled by Start and valid while the broker lives.
const RAZSecrets& SimBroker::Secrets() const { return impl_->secrets; }

// Adds a page or replaces the one of that name; a request already under way keeps the entry it
// copied.
void SimBroker::SetPage(const BrokerPageInfo& page) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->pages[page.page] = page;
}

// Holds for every later request to that page until it is replaced or ClearFaults is called.
void SimBroker::SetFault(const std::string& page, BrokerFaultSpec fault) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->faults[page] = fault;
}

void SimBroker::ClearFaults() {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->faults.clear();
}

void SimBroker::SetGzipAnswers(bool on) { impl_->gzipAnswers = on; }
void SimBroker::SetEncryptAnswers(bool on) { impl_->encryptAnswers = on; }

// Serve copies this and the signing switch per request, so a change applies from the next request
// on.
void SimBroker::SetTrustedCA(const std::string& pem) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->trustedCaPem = pem;
}

void SimBroker::SetRequireSignedOrders(bool on) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->requireSignedOrders = on;
}

std::size_t SimBroker::RequestCount() const { return impl_->server.RequestCount(); }

// Returns a copy, so later requests do not alter it; a page not yet asked for gives an empty map.
std::map<std::string, std::string> SimBroker::LastParams(const std::string& page) const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    auto it = impl_->lastParams.find(page);
    return it == impl_->lastParams.end() ? std::map<std::string, std::string>() : it->second;
}

} // namespace sim
