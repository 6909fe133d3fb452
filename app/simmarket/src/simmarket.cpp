// The embedded simulated market: the session server inside the process, the
// default simulated user, the login-server list naming the server, the silent
// login and the picture of the main window in offscreen runs.
#include "app/simmarket/simmarket.h"

#include "common/base/appwnd.h"
#include "app/framemgr/framemgr.h"
#include "app/mainframe/mainframe.h"
#include "app/managers/mgrqvs.h"
#include "app/managers/qvcmgr.h"
#include "qvlog/qvlog.h"
#include "qvs/qvsapi.h"
#include "quote/market.h"
#include "httpd/http_server.h"
#include "info/usersettings.h"
#include "qvtradeproxy/tradeproxy.h"
#include "crypt/crypto.h"
#include "qvcert/caplugin.h"
#include "simbroker/broker.h"
#include "simbroker/webpages.h"
#include "simnotice/notice_server.h"
#include "simquery/query_server.h"
#include "simsession/server.h"
#include "simweb/website.h"
#include "sim/exchange.h"
#include "sim/quotemarket.h"
#include "trade/connection/mgrvt2.h"
#include "win32/encoding.h"
#include "win32/files.h"
#include "win32/timeutil.h"
#include "win32/wndtest.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <thread>

#include <sys/stat.h>

namespace {

// Server name in Qvs.cfg (the same in both editions: it is a host label).
constexpr char kServerName[] = "SimMarket";
constexpr char kServerPath[] = "qvssvr";
constexpr UINT kWatchPeriodMs = 250;
// Time the main frame is given after the login to load and paint its pages.
constexpr DWORD kSettleMs = 1500;
// Longest wait of the silent login for the first paint of the main frame.
constexpr UINT kLoginWaitMs = 1000;
// The simulated broker's trading service and the default user's accounts there.
constexpr char kTradeService[] = "tshld";
constexpr char kTradeServiceName[] = "豪利達證券";
constexpr char kStockAccount[] = "9800001";
constexpr char kFutAccount[] = "F900001";
constexpr char kHKAccount[] = "H900001";
// A further login UID of the default customer, which the main UID may link.
constexpr char kLinkedUser[] = "DEMO2";
constexpr char kLinkedAccount[] = "9800011";
// The account-query login of the default user: the stock account is its
// query id, its branch the account's first four digits; stream kind 1 (the
// stock order and fill messages) is the message id "TS".
constexpr char kQueryBranch[] = "9800";
constexpr char kQueryChannelKey[] = "TOR";
constexpr char kQueryServicePath[] = "TDS";
constexpr char kStockStreamId[] = "TS";
// The default user's file line that holds the query password.
constexpr char kQueryPasswordKey[] = "QueryPassword=";
constexpr size_t kQueryPasswordLength = 10;
// How often and how long the trade connection waits for the session login.
constexpr UINT kTradeWaitPeriodMs = 200;
constexpr DWORD kTradeWaitMs = 60000;

bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* wl = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wl && *wl);
}

CQVLog& Log() {
    static CQVLog log("SimMarket");
    return log;
}

// "offscreen", with or without the plug-in's arguments.
bool IsOffscreenPlatform(const char* platform) {
    return platform && (!std::strcmp(platform, "offscreen") || !std::strncmp(platform, "offscreen:", 10));
}

// The offscreen plug-in's screen, 1920x1080 at 96 dpi, written once into the
// home folder; empty when it cannot be written (the plug-in's own screen).
std::string OffscreenScreenFile() {
    std::string path = win32::HomeFolder() + "/offscreen-screen.json";
    static constexpr std::string_view kScreen =
        R"({"screens":[{"name":"Desktop","x":0,"y":0,"width":1920,"height":1080,)"
        R"("logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})";
    std::string have;
    if (win32::ReadWholeFile(path, have) && have == kScreen) return path;
    std::string why;
    if (!win32::CreateFolders(win32::HomeFolder(), &why) || !win32::AtomicSave(path, kScreen, &why)) {
        Log().Write(QVLOG_ERROR, "offscreen screen file %s: %s", path.c_str(), why.c_str());
        return {};
    }
    return path;
}

// The port of the embedded server named by a login-server list this program
// wrote ("IP='127.0.0.1:<port>'", a port that needs no privilege); 0 when
// there is none.
int ListedPort(const std::string& listPath) {
    std::string text;
    if (!win32::ReadWholeFile(listPath, text)) return 0;
    const std::string mark = "IP='127.0.0.1:";
    const size_t at = text.find(mark);
    if (at == std::string::npos) return 0;
    int port = 0;
    for (size_t i = at + mark.size(); i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        port = port * 10 + (text[i] - '0');
        if (port > 65535) return 0;
    }
    return port >= 1024 ? port : 0;
}

// Margins of the contracts the broker lists from the exchange, per point of
// the contract's multiplier, as the broker's own contracts are sized (TWD
// 184,000 initial and 141,000 maintenance for a 200-point index future; TWD
// 35,000 and 27,000 for a 50-point index option).
constexpr std::int64_t kFutureMarginPerPointCents = 92000;
constexpr std::int64_t kFutureKeepPerPointCents = 70500;
constexpr std::int64_t kOptionMarginPerPointCents = 70000;
constexpr std::int64_t kOptionKeepPerPointCents = 54000;

// "2026/12" of a yyyymmdd date.
std::string MonthText(int date) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d/%02d", date / 10000 % 10000, date / 100 % 100);
    return buf;
}

// The exchange's price units (the price times 10^decimals) in the broker's
// units; 0 when they do not convert exactly.
std::int64_t BrokerUnits(std::int32_t price, int decimals) {
    std::int64_t scale = sim::kPriceScale;
    for (int i = 0; i < decimals; ++i) {
        if (scale % 10 != 0) return 0;
        scale /= 10;
    }
    return static_cast<std::int64_t>(price) * scale;
}

// A new query password: letters and digits from the system's random source;
// empty when it has none.
std::string NewQueryPassword() {
    static const char kChars[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
    unsigned char raw[kQueryPasswordLength];
    if (!crypto::RandomBytes(raw, sizeof raw)) return {};
    std::string out;
    for (unsigned char b : raw) out += kChars[b % (sizeof kChars - 1)];
    std::fill(std::begin(raw), std::end(raw), 0);
    return out;
}

// The query password of the default user's file; when the file has none, a
// new one is added to it (the file stays the user's alone) and `made` is set.
// Empty when it can be neither read nor written.
std::string DefaultQueryPassword(const std::string& file, bool* made, std::string* error) {
    *made = false;
    std::string text;
    if (!win32::ReadWholeFile(file, text)) {
        if (error) *error = "the default user's file cannot be read";
        return {};
    }
    std::string password;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        std::string line = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        pos = end == std::string::npos ? text.size() : end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind(kQueryPasswordKey, 0) == 0) password = line.substr(sizeof kQueryPasswordKey - 1);
        std::fill(line.begin(), line.end(), '\0');
    }
    if (!password.empty()) {
        std::fill(text.begin(), text.end(), '\0');
        return password;
    }
    password = NewQueryPassword();
    if (password.empty()) {
        if (error) *error = "no random source";
        return {};
    }
    if (!text.empty() && text.back() != '\n') text += '\n';
    text += kQueryPasswordKey + password + "\n";
    std::string why;
    const bool saved = win32::AtomicSave(file, text, &why) && ::chmod(file.c_str(), 0600) == 0;
    std::fill(text.begin(), text.end(), '\0');
    if (!saved) {
        if (error) *error = "the default user's file cannot be written: " + why;
        std::fill(password.begin(), password.end(), '\0');
        return {};
    }
    *made = true;
    return password;
}

// The listed warrants of the simulated exchange, for the warrant pages.
std::vector<simweb::WarrantInfo> ExchangeWarrants() {
    std::vector<simweb::WarrantInfo> out;
    const sim::Exchange* exchange = sim::QuoteExchange();
    if (!exchange) return out;
    const std::int64_t now = VDGetNowMs();
    for (int i = 0; i < exchange->Count(); ++i) {
        const sim::Instrument& in = exchange->At(i);
        if (in.kind != sim::Kind::Warrant || !exchange->IsListed(i, exchange->TradeDateAt(i, now))) continue;
        simweb::WarrantInfo w;
        w.code = in.code;
        w.name = in.name;
        int decimals = 2;
        if (in.underlying >= 0 && in.underlying < exchange->Count()) {
            const sim::Instrument& u = exchange->At(in.underlying);
            w.underlying = u.code;
            w.underlyingName = u.name;
            decimals = u.decimals;
        }
        w.call = in.right != 'P';
        double strike = in.strike;
        for (int d = 0; d < decimals; ++d) strike /= 10;
        char text[32];
        std::snprintf(text, sizeof text, "%.*f", decimals, strike);
        w.strike = text;
        std::snprintf(text, sizeof text, "%.3f", in.multiplier > 0 ? 1.0 / in.multiplier : 0.0);
        w.ratio = text;
        w.expiry = in.expiry;
        out.push_back(std::move(w));
    }
    return out;
}

} // namespace

std::vector<sim::FuturesContract> CSimMarket::ExchangeContracts() {
    std::vector<sim::FuturesContract> out;
    const sim::Exchange* exchange = sim::QuoteExchange();
    if (!exchange) return out;
    const std::int64_t now = VDGetNowMs();
    for (int i = 0; i < exchange->Count(); ++i) {
        const sim::Instrument& in = exchange->At(i);
        const bool option = in.kind == sim::Kind::Option;
        // Continuous months trade as the month contract they stand for.
        if ((in.kind != sim::Kind::Future && !option) || in.rollRank >= 0) continue;
        const int date = exchange->TradeDateAt(i, now);
        if (!exchange->IsListed(i, date)) continue;
        const std::int32_t ref = exchange->RefPrice(i, date);
        const std::int64_t units = ref == sim::kNone || ref <= 0 ? 0 : BrokerUnits(ref, in.decimals);
        if (units <= 0) continue;
        sim::FuturesContract c;
        c.commId = in.code;
        c.name = in.name;
        c.productType = option ? "1" : "0";
        c.currency = "TWD";
        c.refPrice = units;
        c.multiplier = in.multiplier;
        if (option) {
            // "臺指選擇權 2026/12 23500 買權": the product's name, month, strike and right.
            const int product = exchange->Find(in.product);
            const std::string productName = product >= 0 ? exchange->At(product).name : in.product;
            int strike = in.strike;
            for (int d = 0; d < in.decimals; ++d) strike /= 10;
            c.longName = productName + " " + MonthText(in.expiry) + " " + std::to_string(strike) + " " +
                         (in.right == 'P' ? "賣權" : "買權");
            c.marginCents = in.multiplier * kOptionMarginPerPointCents;
            c.keepCents = in.multiplier * kOptionKeepPerPointCents;
        } else {
            // "臺股期貨 2026/12": the name without its month digits, and the month.
            std::string base = in.name;
            while (!base.empty() && base.back() >= '0' && base.back() <= '9') base.pop_back();
            c.longName = (base.empty() ? in.name : base) + " " + MonthText(in.expiry);
            c.marginCents = in.multiplier * kFutureMarginPerPointCents;
            c.keepCents = in.multiplier * kFutureKeepPerPointCents;
        }
        out.push_back(std::move(c));
    }
    return out;
}

struct CSimMarket::Impl {
    std::thread starter;
    BOOL earlyResult = FALSE;
    CString earlyError;
    std::unique_ptr<simsession::Server> server;
    std::unique_ptr<sim::SimBroker> broker;
    std::string brokerSetup;  // the set-up text naming the broker
    // The message and account-query servers over the broker's books; stopped
    // before the broker.
    std::unique_ptr<sim::NoticeServer> notices;
    std::unique_ptr<sim::QueryServer> queries;
    UINT_PTR tradeTimer = 0;
    DWORD tradeWaitStart = 0;
    // The simulated web sites; stopped after the session server.
    std::unique_ptr<sim::HttpServer> web;
    std::unique_ptr<simweb::WebSite> site;
    // The broker's web pages of the trade menu, on the web sites' server
    // over the broker's books; the server stops before the broker goes.
    std::unique_ptr<sim::BrokerWebPages> brokerWeb;
    std::string password;  // the default user's, from its 0600 file; never logged
    UINT_PTR watchTimer = 0;
    bool watchingPaint = false;
    UINT_PTR loginTimer = 0;
    bool loginWaitsForPaint = false;
    DWORD watchStart = 0;
    DWORD loggedInAt = 0;
    DWORD timeoutMs = 0;
};

CSimMarket& CSimMarket::Get() {
    static CSimMarket market;
    return market;
}

CSimMarket::CSimMarket() : m_impl(std::make_unique<Impl>()) {}

CSimMarket::~CSimMarket() {
    if (m_impl->starter.joinable()) m_impl->starter.join();
    Stop();
}

int CSimMarket::TakeOptions(int argc, char** argv, bool startEarly) {
    // The quote service runs on the simulated exchange inside the process,
    // with --no-sim too: there is no other quote server to reach.
    sim::SetQuoteExchange();
    int out = 1;
    bool wantOffscreen = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--no-sim")) {
            m_enabled = FALSE;
        } else if (!std::strcmp(argv[i], "--first-paint")) {
            m_firstPaint = TRUE;
        } else if (!std::strcmp(argv[i], "--first-paint-logged-in")) {
            m_firstPaint = TRUE;
            m_firstPaintLoggedIn = TRUE;
        } else if (!std::strcmp(argv[i], "--web-trade")) {
            m_webTrade = TRUE;
        } else if (!std::strcmp(argv[i], "--web-login")) {
            m_webLogin = TRUE;
        } else if (!std::strcmp(argv[i], "--offscreen")) {
            wantOffscreen = true;
        } else if (!std::strcmp(argv[i], "--png") && i + 1 < argc) {
            m_picturePath = argv[++i];
            wantOffscreen = true;
        } else {
            argv[out++] = argv[i];
        }
    }
    if (out < argc) argv[out] = nullptr;
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (wantOffscreen || !HasDisplay() || IsOffscreenPlatform(platform)) {
        // Offscreen, the screen is as large as a common desktop's (the
        // plug-in's own is 800x800), so that the main window and its picture
        // show what a user sees. A platform with its own arguments is kept.
        if (!platform || !std::strchr(platform, ':')) {
            std::string screen = OffscreenScreenFile();
            setenv("QT_QPA_PLATFORM", screen.empty() ? "offscreen" : ("offscreen:configfile=" + screen).c_str(), 1);
        }
        m_offscreen = TRUE;
    }
    if (m_offscreen && !m_firstPaint && m_picturePath.IsEmpty()) m_picturePath = (win32::HomeFolder() + "/sorvikhld-main.png").c_str();
    if (m_enabled && startEarly) BeginStart();
    return out;
}

BOOL CSimMarket::WriteServerList(const std::string& programFolder, const CString& address, CString* error) {
    std::string why;
    if (!win32::CreateFolders(programFolder, &why)) {
        if (error) *error = why.c_str();
        return FALSE;
    }
    // The list's own format (the login-server list reads it back); one
    // primary server, the embedded one.
    const char* encoding = win32::GetACP() == 936 ? "gb2312" : "big5";
    CString text;
    text.Format("<?xml version='1.0' encoding='%s' ?>\r\n<Config>\r\n<Server EnableHostSel='0' >\r\n"
                "<Qvs Name='%s' IP='%s' Path='%s' Backup='0' />\r\n</Server>\r\n</Config>",
                encoding, kServerName, address.GetString(), kServerPath);
    // The list as it stands is kept (the server took the port it names
    // again): nothing to write, and no wait for the disk.
    const std::string path = programFolder + "/Qvs.cfg";
    std::string current;
    if (win32::ReadWholeFile(path, current) && current == text.str()) return TRUE;
    if (!win32::AtomicSave(path, text.str(), &why)) {
        if (error) *error = why.c_str();
        return FALSE;
    }
    return TRUE;
}

void CSimMarket::BeginStart() {
    if (m_impl->starter.joinable() || IsRunning()) return;
    m_impl->starter = std::thread([this] { m_impl->earlyResult = DoStart(&m_impl->earlyError); });
}

BOOL CSimMarket::Start(CString* error) {
    BOOL ok = FALSE;
    if (m_impl->starter.joinable()) {
        m_impl->starter.join();
        ok = m_impl->earlyResult;
        if (error) *error = m_impl->earlyError;
    } else {
        ok = IsRunning() || DoStart(error);
    }
    // The server list is written only here, by the instance that goes on (a
    // second instance ends before it would).
    CString listError;
    if (ok && !WriteServerList(win32::HomeProgramFolder(), GetServerAddress(), &listError)) {
        if (error) *error = "login-server list: " + listError;
        Stop();
        ok = FALSE;
    }
    // Logged here: the log is set up by now.
    if (ok)
        Log().Write(QVLOG_INFO, "session server at %s, default user %s", GetServerAddress().GetString(),
                    m_userId.GetString());
    return ok;
}

BOOL CSimMarket::DoStart(CString* error) {
    if (IsRunning()) return TRUE;
    const std::string folder = win32::HomeFolder() + "/simsession";
    std::string why;
    if (!win32::CreateFolders(folder, &why)) {
        if (error) *error = why.c_str();
        return FALSE;
    }
    simsession::Options options;
    options.dbPath = folder + "/session.db";
    // The port of the last start when it is free again (the login-server
    // list then stays as it is), else any free port.
    options.port = ListedPort(win32::HomeProgramFolder() + "/Qvs.cfg");
    options.name = "embedded";
    auto server = std::make_unique<simsession::Server>(options);
    bool started = server->Start(&why);
    if (!started && options.port != 0) {
        options.port = 0;
        server = std::make_unique<simsession::Server>(options);
        started = server->Start(&why);
    }
    if (!started) {
        if (error) *error = ("session server: " + why).c_str();
        return FALSE;
    }
    const std::string userFile = simsession::DefaultUserFile();
    const std::string user = simsession::SeedDefaults(server->GetStore(), userFile, &why);
    std::string id;
    std::string password;
    if (user.empty() || !simsession::ReadDefaultUser(userFile, &id, &password)) {
        if (error) *error = ("default user: " + why).c_str();
        server->Stop();
        return FALSE;
    }
    // Wrong passwords sent to this market's own server (by anyone on the
    // machine) do not keep the default user out past a start; an operator's
    // lock stays.
    server->GetStore().ClearFailures(id);
    m_userId = id.c_str();
    m_impl->password = password;
    m_impl->server = std::move(server);
    return TRUE;
}

void CSimMarket::PrepareLogin() {
    if (!IsRunning()) return;
    if (!m_impl->web) StartWebSites();
    if (!m_impl->broker) StartBroker(m_userId.GetString(), m_impl->password);
    if (m_impl->broker && !m_impl->queries) StartAccountServers();
    if (m_impl->broker && m_impl->web && !m_impl->brokerWeb) {
        m_impl->brokerWeb = std::make_unique<sim::BrokerWebPages>(m_impl->broker->Store());
        m_impl->brokerWeb->SetWebTradeBook(m_impl->broker.get());
        m_impl->brokerWeb->Register(*m_impl->web);
    }
}

// The message server and the account-query server over the broker's books
// (the broker's store is shared: every call on it takes its lock), on free
// loopback ports. Account streams open only to a query id verified by its
// password. The session names them to the default user: one channel whose
// address is the query server's ("127.0.0.1:<port>\TDS") and whose port is
// the message server's. The default user's query id is its stock account;
// its query password is kept in the default user's 0600 file and set on the
// server when new (a password changed by the user stays). Without them the
// program runs without account queries.
void CSimMarket::StartAccountServers() {
    const auto started = std::chrono::steady_clock::now();
    const std::string& user = m_userId.str();
    simsession::Store& session = m_impl->server->GetStore();
    // No channels of an earlier start: their ports are gone.
    if (!session.ClearQueryInfo(user)) {
        Log().Write(QVLOG_ERROR, "account-query servers not started: the session's query record cannot be changed");
        return;
    }
    sim::BrokerStore& books = m_impl->broker->Store();
    std::string why;
    sim::NoticeOptions no;
    no.books = &books;
    no.verifiedStreamsOnly = true;
    auto notices = std::make_unique<sim::NoticeServer>(no);
    if (!notices->Start(&why)) {
        Log().Write(QVLOG_ERROR, "message server not started: %s", why.c_str());
        return;
    }
    sim::QueryOptions qo;
    qo.books = &books;
    qo.notices = notices.get();
    qo.path = kQueryServicePath;
    auto queries = std::make_unique<sim::QueryServer>(qo);
    if (!queries->Start(&why)) {
        Log().Write(QVLOG_ERROR, "account-query server not started: %s", why.c_str());
        notices->Stop();
        return;
    }
    bool made = false;
    std::string password = DefaultQueryPassword(simsession::DefaultUserFile(), &made, &why);
    const bool passwordSet =
        !password.empty() && ((!made && queries->HasQueryPassword(kStockAccount)) ||
                              queries->SetQueryPassword(kStockAccount, password));
    std::fill(password.begin(), password.end(), '\0');
    // Wrong query passwords tried on the embedded market itself lock the
    // default user's query id only until the program starts again.
    if (passwordSet && !queries->ClearFailures(kStockAccount))
        Log().Write(QVLOG_WARN, "the wrong query passwords of %s could not be forgotten", kStockAccount);
    if (!passwordSet) {
        Log().Write(QVLOG_ERROR, "account-query servers not started: no query password for %s%s%s", kStockAccount,
                    why.empty() ? "" : ": ", why.c_str());
        queries->Stop();
        notices->Stop();
        return;
    }
    // The message channels' key, new at every start: the session hands it to
    // the program at its login (login item 4), which presents it at each
    // channel's hello, so its channels count as verified from the start and
    // strangers' hellos without it are refused.
    unsigned char raw[16];
    if (!crypto::RandomBytes(raw, sizeof raw) ||
        !session.SetLoginItem(user, 4, "", crypto::HexLower(raw, sizeof raw))) {
        Log().Write(QVLOG_ERROR, "account-query servers not started: no key for the message channels");
        queries->Stop();
        notices->Stop();
        return;
    }
    notices->SetAuthKey(crypto::HexLower(raw, sizeof raw));
    const std::string address = queries->Host() + "\\" + kQueryServicePath;
    if (!session.SetQueryInfo(user, kQueryBranch, user, 3, kStockAccount) ||
        !session.AddQueryChannel(user, kQueryChannelKey, address, notices->Port()) ||
        !session.AddQueryBranch(user, kStockStreamId, 1)) {
        Log().Write(QVLOG_ERROR, "account-query servers not started: the session's query record cannot be written");
        session.ClearQueryInfo(user);
        queries->Stop();
        notices->Stop();
        return;
    }
    const auto spent = std::chrono::steady_clock::now() - started;
    Log().Write(QVLOG_INFO, "message server at 127.0.0.1:%d, account-query server at %s, query id %s, in %lld ms",
                notices->Port(), address.c_str(), kStockAccount,
                static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(spent).count()));
    m_impl->notices = std::move(notices);
    m_impl->queries = std::move(queries);
}

// The maker's and broker's web sites on a free loopback port; the session's
// HTML host names it (a start takes a new port, so it is set again every
// time). Without them the program runs without its web pages.
void CSimMarket::StartWebSites() {
    std::string why;
    auto web = std::make_unique<sim::HttpServer>();
    auto site = std::make_unique<simweb::WebSite>(*web);
    site->SetWarrantSource(&ExchangeWarrants);
    if (!web->Start(&why)) {
        Log().Write(QVLOG_ERROR, "simulated web sites not started: %s", why.c_str());
        return;
    }
    const std::string webHost = "127.0.0.1:" + std::to_string(web->Port());
    if (!m_impl->server->GetStore().SetSetting("html_host", webHost)) {
        Log().Write(QVLOG_ERROR, "simulated web sites: the session's HTML host could not be set");
        web->Stop();
        return;
    }
    // The embedded news site: the default user's quote key (new at every
    // start) is what its token address accepts, and the user value
    // "NewsEmbedAPI" names it.
    unsigned char raw[16];
    if (crypto::RandomBytes(raw, sizeof raw)) {
        const std::string key = crypto::HexLower(raw, sizeof raw);
        simsession::Store& store = m_impl->server->GetStore();
        const std::string& user = m_userId.str();
        if (store.SetUserInfo(user, 4, "", key) &&
            store.SetExtraValue(user, "NewsEmbedAPI", simweb::WebSite::NewsEmbedApi(webHost)))
            site->SetNewsEmbedKey(key);
        else
            Log().Write(QVLOG_WARN, "simulated web sites: the news site's user values could not be set");
        // The cloud strategy store takes the same key at its token login.
        if (store.SetExtraValue(user, "StrategyStoreURL", simweb::WebSite::StrategyStoreUrls(webHost)) &&
            store.SetExtraValue(user, "StrategyStore", simweb::WebSite::StrategyStoreBase(webHost)))
            site->SetStrategyStoreKey(key);
        else
            Log().Write(QVLOG_WARN, "simulated web sites: the strategy store's user values could not be set");
    }
    m_impl->web = std::move(web);
    m_impl->site = std::move(site);
    Log().Write(QVLOG_INFO, "simulated web sites at %s", webHost.c_str());
}

// The simulated broker beside the session server: the default user is its
// customer (same id and password) with a stock, a futures and a Hong Kong
// account (one million HKD of cash), and
// the session lists its trading service. Without it the program runs
// without the trade connection.
void CSimMarket::StartBroker(const std::string& id, const std::string& password) {
    const std::string folder = win32::HomeFolder() + "/simbroker";
    std::string why;
    if (!win32::CreateFolders(folder, &why)) {
        Log().Write(QVLOG_ERROR, "simulated broker not started: %s", why.c_str());
        return;
    }
    sim::BrokerOptions options;
    options.dbPath = folder + "/broker.db";
    options.webTrading = m_webTrade != FALSE;
    auto broker = std::make_unique<sim::SimBroker>(options);
    if (!broker->Start(&why)) {
        Log().Write(QVLOG_ERROR, "simulated broker not started: %s", why.c_str());
        return;
    }
    sim::BrokerStore& store = broker->Store();
    const std::string name = "模擬客戶";
    if (!store.AddUser(id, password, name) || !store.AddAccount({kStockAccount, id, "S", name}) ||
        !store.AddAccount({kFutAccount, id, "F", name}) || !store.AddAccount({kHKAccount, id, "HK", name}) ||
        !broker->SetOverseasBalance(kHKAccount, "HKD", 100000000)) {
        Log().Write(QVLOG_ERROR, "simulated broker: the default customer cannot be stored");
        broker->Stop();
        return;
    }
    // The further login UID shares the default user's password; the main
    // UID's login lets it have associated UIDs (the trade extra "MultiUID").
    const std::string linkedName = "模擬客戶二";
    if (!store.AddUser(kLinkedUser, password, linkedName) ||
        !store.AddAccount({kLinkedAccount, kLinkedUser, "S", linkedName}) ||
        !broker->SetLoginSessionValue(id, "TradeExtra", "<MultiUID>1</MultiUID>"))
        Log().Write(QVLOG_WARN, "simulated broker: the further login UID cannot be stored");
    // Each login has its certificate record for its markets, as a broker
    // keeps one for every customer of electronic trading; none demands a
    // signature, so orders go out unsigned as before.
    for (const char* login : {id.c_str(), kLinkedUser})
        for (const char* market : {"S", "F"}) {
            sim::BrokerCertificate certificate;
            certificate.market = market;
            certificate.classId = kCGCAPIClassId;
            certificate.signer = login;
            store.SetCertificate(login, certificate);
        }
    // The broker's overseas web page takes the stock account's login.
    if (m_webLogin) store.SetWebLogin(kStockAccount, true);
    ListExchangeContracts(*broker);
    QVS_TSINFO ts{};
    win32::CopyUtf8Field(ts.ID, sizeof ts.ID, kTradeService);
    win32::CopyUtf8Field(ts.Name, sizeof ts.Name, kTradeServiceName);
    QVSAddTS(&ts);
    m_impl->brokerSetup = broker->SetupXml();
    m_impl->broker = std::move(broker);
}

// The broker takes orders on every futures and option contract the quote
// service's exchange lists, at the reference prices of the trade date (one
// transaction: the start stays quick). Without the quote service the broker
// keeps the contracts it has.
void CSimMarket::ListExchangeContracts(sim::SimBroker& broker) {
    const auto started = std::chrono::steady_clock::now();
    const std::vector<sim::FuturesContract> contracts = ExchangeContracts();
    if (contracts.empty()) {
        Log().Write(QVLOG_ERROR, "simulated broker: no exchange contracts to list");
        return;
    }
    const sim::FuturesListing done = broker.ListFuturesContracts(contracts);
    const auto spent = std::chrono::steady_clock::now() - started;
    const long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(spent).count();
    if (!done.ok) {
        Log().Write(QVLOG_ERROR, "simulated broker: the exchange contracts could not be listed");
        return;
    }
    Log().Write(done.refused.empty() ? QVLOG_INFO : QVLOG_ERROR,
                "simulated broker lists %zu exchange contracts (%zu new, %zu changed, %zu refused%s%s) in %lld ms",
                contracts.size(), done.added, done.changed, done.refused.size(), done.refused.empty() ? "" : ", first ",
                done.refused.empty() ? "" : done.refused.front().c_str(), ms);
}

void CSimMarket::Stop() {
    // The query server reports to the message server; both read the broker's
    // books.
    if (m_impl->queries) {
        m_impl->queries->Stop();
        m_impl->queries.reset();
    }
    if (m_impl->notices) {
        m_impl->notices->Stop();
        m_impl->notices.reset();
    }
    // The broker's web pages read its books: their server stops first.
    if (m_impl->brokerWeb && m_impl->web) m_impl->web->Stop();
    if (m_impl->broker) {
        m_impl->broker->Stop();
        m_impl->broker.reset();
    }
    if (m_impl->server) {
        m_impl->server->Stop();
        m_impl->server.reset();
    }
    if (m_impl->web) {
        m_impl->web->Stop();
        m_impl->site.reset();
        m_impl->web.reset();
    }
    m_impl->brokerWeb.reset();
    // Overwrite the copy of the password before it goes.
    std::fill(m_impl->password.begin(), m_impl->password.end(), '\0');
    m_impl->password.clear();
}

sim::SimBroker* CSimMarket::GetBroker() const {
    return m_impl->broker.get();
}

const char* CSimMarket::DefaultQueryId() {
    return kStockAccount;
}

sim::NoticeServer* CSimMarket::GetNoticeServer() const {
    return m_impl->notices.get();
}

sim::QueryServer* CSimMarket::GetQueryServer() const {
    return m_impl->queries.get();
}

BOOL CSimMarket::IsRunning() const {
    return m_impl->server != nullptr;
}

CString CSimMarket::GetServerAddress() const {
    return m_impl->server ? CString(m_impl->server->Address()) : CString();
}

CString CSimMarket::GetWebAddress() const {
    return m_impl->web ? CString(("127.0.0.1:" + std::to_string(m_impl->web->Port())).c_str()) : CString();
}

namespace {

void CALLBACK LoginTimerProc(HWND, UINT, UINT_PTR, DWORD) {
    CSimMarket::Get().OnLoginTimer();
}

} // namespace

BOOL CSimMarket::StartSilentLogin() {
    MgrQvs* qvs = GetMgrQvs();
    if (!IsRunning() || !qvs) return FALSE;
    if (QVSIsLogin() || m_impl->loginTimer) return TRUE;
    // A shown main frame is put on the screen first: the login starts once
    // Qt has painted it (or after kLoginWaitMs, should no paint come).
    CFrameMgr* mgr = GetFrameMgr();
    CMainFrame* frame = mgr ? mgr->GetMainFrame(0) : nullptr;
    if (frame && frame->m_hWnd && frame->IsWindowVisible() && !m_impl->loginWaitsForPaint) {
        m_impl->loginTimer = ::SetTimer(nullptr, 0, kLoginWaitMs, &LoginTimerProc);
        if (m_impl->loginTimer &&
            win32ui::WatchTopLevelPaints([this](HWND top) { return OnFramePaintedBeforeLogin(top); })) {
            m_impl->loginWaitsForPaint = true;
            return TRUE;
        }
        if (m_impl->loginTimer) ::KillTimer(nullptr, m_impl->loginTimer);
    }
    m_impl->loginTimer = ::SetTimer(nullptr, 0, 0, &LoginTimerProc);
    return m_impl->loginTimer != 0;
}

bool CSimMarket::OnFramePaintedBeforeLogin(HWND top) {
    if (!m_impl->loginWaitsForPaint) return true;  // the login did not wait
    CFrameMgr* mgr = GetFrameMgr();
    CMainFrame* frame = mgr ? mgr->GetMainFrame(0) : nullptr;
    if (frame && frame->m_hWnd != top) return false;
    // The login starts once this paint's event is over.
    m_impl->loginWaitsForPaint = false;
    if (m_impl->loginTimer) ::KillTimer(nullptr, m_impl->loginTimer);
    m_impl->loginTimer = ::SetTimer(nullptr, 0, 0, &LoginTimerProc);
    return true;
}

void CSimMarket::OnLoginTimer() {
    ::KillTimer(nullptr, m_impl->loginTimer);
    m_impl->loginTimer = 0;
    m_impl->loginWaitsForPaint = false;
    // The frame is painted before the login's work (the message engine, the
    // symbol table rebuilt on its notification) takes the thread.
    CFrameMgr* mgr = GetFrameMgr();
    CMainFrame* frame = mgr ? mgr->GetMainFrame(0) : nullptr;
    if (frame && frame->m_hWnd && frame->IsWindowVisible()) {
        frame->UpdateWindow();
    }
    MgrQvs* qvs = GetMgrQvs();
    if (!IsRunning() || !qvs || QVSIsLogin()) return;
    // After the first paint: the session's HTML host and the broker's trading
    // service are set before the session login hands them out.
    PrepareLogin();
    if (!qvs->HandleConn(m_userId, CString(m_impl->password), nullptr, CString())) {
        Log().Write(QVLOG_ERROR, "silent login of the simulated user did not start");
        return;
    }
    // What the login dialog reports once its login runs, and its last step:
    // the frames fill their bookmark bars for the user now known.
    if (QVSIsLogin()) qvs->SetAppInitState(3);
    StartTradeLogin();
    if (QVSIsLogin() && mgr) mgr->SendToMainFrames(CMainFrame::kMsgStartStep, 4, 0, FALSE);
}

namespace {

void CALLBACK TradeTimerProc(HWND, UINT, UINT_PTR, DWORD) {
    CSimMarket::Get().OnTradeTimer();
}

} // namespace

BOOL CSimMarket::StartTradeLogin() {
    if (!m_impl->broker || m_impl->tradeTimer) return FALSE;
    m_impl->tradeWaitStart = ::GetTickCount();
    m_impl->tradeTimer = ::SetTimer(nullptr, 0, kTradeWaitPeriodMs, &TradeTimerProc);
    return m_impl->tradeTimer != 0;
}

void CSimMarket::OnTradeTimer() {
    MgrQvs* qvs = GetMgrQvs();
    const bool sessionUp = qvs && qvs->GetConnState() == 2;
    if (!sessionUp && ::GetTickCount() - m_impl->tradeWaitStart < kTradeWaitMs) return;
    ::KillTimer(nullptr, m_impl->tradeTimer);
    m_impl->tradeTimer = 0;
    CMgrVT2* vt = GetMgrVT2();
    if (!sessionUp || !vt || !m_impl->broker) {
        Log().Write(QVLOG_ERROR, "trade connection not started: no session login");
        return;
    }
    // The service reaches the simulated broker through its set-up text.
    ITSObject* obj = nullptr;
    ITSConfig* config = nullptr;
    BOOL ready = VTPGetTSObject(kTradeService, &obj, nullptr) && obj && obj->GetConfig(&config) && config &&
                 config->SetInitData(m_impl->brokerSetup.c_str());
    if (config) {
        config->SetProductMask(1 | 2 | 4 | 8);
        config->Release();
    }
    if (obj) obj->Release();
    if (!ready) {
        Log().Write(QVLOG_ERROR, "trade connection not started: %s", VTPGetLastLoadError());
        return;
    }
    if (CUserSettings* s = GetUserSettingStore()) {
        s->Name(m_userId);
        s->TradeLogin().TradePWD = m_impl->password.c_str();
    }
    if (vt->FindServiceIndex(kTradeService) < 0) vt->LoadServices();
    const int index = vt->FindServiceIndex(kTradeService);
    int silent = 1;
    if (index < 0 || !vt->Connect(index, 1, &silent)) {
        Log().Write(QVLOG_ERROR, "trade login of the simulated user failed: %s", vt->GetLastErrorText().GetString());
        return;
    }
    // As after the login dialog: a password change the broker demands comes
    // first; otherwise the main frame takes its steps after the login (the
    // broker's notice).
    if (vt->WasChangePwdDue()) return;
    if (CWnd* main = GetMainFrameOfWnd(nullptr); main && main->GetSafeHwnd()) main->PostMessage(0x5B1, 0, 0);
}

namespace {

void CALLBACK WatchTimerProc(HWND, UINT, UINT_PTR, DWORD) {
    CSimMarket::Get().OnWatchTimer();
}

} // namespace

BOOL CSimMarket::WatchForFirstPaint() {
    if (!m_firstPaint || m_impl->watchingPaint) return FALSE;
    m_impl->watchingPaint = win32ui::WatchTopLevelPaints([this](HWND top) { return OnTopLevelPainted(top); });
    return m_impl->watchingPaint;
}

bool CSimMarket::OnTopLevelPainted(HWND top) {
    CFrameMgr* mgr = GetFrameMgr();
    CMainFrame* frame = mgr ? mgr->GetMainFrame(0) : nullptr;
    if (!frame || frame->m_hWnd != top) return false;
    if (m_firstPaintLoggedIn && GetPrimaryConnState() != FRAMEMGR_LOGGED_IN) return false;
    m_impl->watchingPaint = false;
    // The size painted, so that a reference window can be made the same.
    CRect rc;
    frame->GetWindowRect(&rc);
    std::printf("first paint %dx%d\n", rc.Width(), rc.Height());
    std::fflush(stdout);
    mgr->PostMessage(WM_CLOSE);
    return true;
}

BOOL CSimMarket::WatchForPicture(DWORD timeoutMs) {
    if (!m_offscreen || m_firstPaint || m_picturePath.IsEmpty() || m_impl->watchTimer) return FALSE;
    m_impl->watchStart = ::GetTickCount();
    m_impl->loggedInAt = 0;
    m_impl->timeoutMs = timeoutMs;
    m_impl->watchTimer = ::SetTimer(nullptr, 0, kWatchPeriodMs, &WatchTimerProc);
    return m_impl->watchTimer != 0;
}

void CSimMarket::OnWatchTimer() {
    const DWORD now = ::GetTickCount();
    CFrameMgr* mgr = GetFrameMgr();
    CMainFrame* frame = mgr ? mgr->GetMainFrame(0) : nullptr;
    const bool loggedIn = GetPrimaryConnState() == FRAMEMGR_LOGGED_IN;
    if (loggedIn && frame && !m_impl->loggedInAt) m_impl->loggedInAt = now;
    const bool settled = m_impl->loggedInAt && now - m_impl->loggedInAt >= kSettleMs;
    const bool timedOut = now - m_impl->watchStart >= m_impl->timeoutMs;
    if (!settled && !timedOut) return;
    ::KillTimer(nullptr, m_impl->watchTimer);
    m_impl->watchTimer = 0;
    // The whole screen, as the user sees it: the main window and whatever
    // stands over it (notices, dialogs).
    if (frame && frame->m_hWnd && win32ui::RenderScreenToPng(m_picturePath)) {
        std::printf("main window picture: %s%s\n", m_picturePath.GetString(),
                    settled ? "" : " (before the login completed)");
        Log().Write(QVLOG_INFO, "screen picture written to %s", m_picturePath.GetString());
    } else {
        std::fprintf(stderr, "no main window picture could be written to %s\n", m_picturePath.GetString());
    }
    std::fflush(stdout);
    if (mgr && mgr->m_hWnd) mgr->PostMessage(WM_CLOSE);
}
