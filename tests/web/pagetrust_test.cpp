// Who gets the session headers and the page host interface: navigations the
// program starts and those a trusted page starts do; a navigation started by
// a page of another host, or by HTML text the program shows (news, messages),
// reaches the trusted host without the headers and lands on a page without
// the interface.
#include "web/htmlmessagewnd.h"
#include "web_fixture.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace {

// Answers the operations a page should never reach from shown text, and
// counts every call.
class GuardedHost : public TestHost {
public:
    // The output gets real-looking text so that a call which came through would hand the page
    // something. `calls` is inherited, and the tests compare it with exact totals, so counting
    // more or less in this class changes what they must expect.
    void GetAccountHoldings(CString&, CString& out) override {
        ++calls;
        out = "A123456789:2330.TW:1000";
    }
    // Reports success through `done` without fetching anything; a null `done` is accepted.
    void DownloadToTemp(CString&, CString&, CString&, int* done) override {
        ++calls;
        if (done) *done = 1;
    }
};

// The trusted page that every case ends on: it calls the host as it loads and
// keeps what happened.
constexpr const char* kLanding = R"(<html><head><title>landing</title><script>
var outcome = 'no call';
try { window.external.SetPageInfo('landing', 'landing'); outcome = 'called'; }
catch (e) { outcome = e.message; }
</script></head><body>landing</body></html>)";

// One raw header line with its CRLF. The tests look it up by name and compare the value with
// "secret-42", so the two have to change together.
constexpr const char* kSecret = "SessionKey: secret-42\r\n";

// Takes the control as an argument because the message window case runs in a control other than
// `ctrl_`. A script that fails is recorded as a failure with its text, and the test goes on with
// whatever `out` holds.
std::string EvalIn(CQVHtmlCtrl& ctrl, const char* script) {
    CString out;
    EXPECT_TRUE(ctrl.ExecScript(script, &out)) << script;
    return static_cast<LPCSTR>(out);
}

// Adds a second, untrusted server to the trusted one of WebTest. The server is static and lives
// for one suite, while the counting host is a member and so starts fresh for each test. Cases of a
// suite register paths such as /start.html again and rely on the newer handler answering.
class PageTrustTest : public WebTest {
protected:
    static void SetUpTestSuite() {
        WebTest::SetUpTestSuite();
        other_ = new sim::HttpServer;  // another host: same address, its own port
        ASSERT_TRUE(other_->Start());
    }
    // Runs in the reverse order of the set-up. The pointer goes back to null because the suites
    // derived from this class share it one after another.
    static void TearDownTestSuite() {
        other_->Stop();
        delete other_;
        other_ = nullptr;
        WebTest::TearDownTestSuite();
    }
    void SetUp() override {
        WebTest::SetUp();
        // Tests that need to see names and arguments instead of a count put their own host here
        // later.
        ctrl_.SetHtmlExternal(&guarded_);
        Page("/landing.html", kLanding);
    }

    // A page of the other host.
    static void OtherPage(const std::string& path, const std::string& html) {
        // The handler runs when the request arrives, after this function has returned, so it keeps
        // its own copy of `html`.
        other_->Handle(path, [html](const sim::HttpRequest&) {
            return sim::HttpResponse::Text(200, html, "text/html; charset=utf-8");
        });
    }
    // Answers with a 302 only, so no document of the other host is ever shown and no script of it
    // runs.
    static void OtherRedirect(const std::string& path, const std::string& to) {
        other_->Handle(path, [to](const sim::HttpRequest&) {
            sim::HttpResponse r = sim::HttpResponse::Text(302, "");
            r.SetHeader("Location", to);
            return r;
        });
    }
    static std::string OtherUrl(const std::string& path) { return other_->BaseUrl() + path; }

    // Waits until the landing page is shown and complete.
    void WaitForLanding(CQVHtmlCtrl& ctrl) {
        // Both conditions are needed. A start page that moves on by a timer is complete before it
        // leaves, so completeness alone could end the wait too early. The address is searched, not
        // compared, because the GET form lands on "/landing.html?q=1".
        win32ui::PumpMessagesUntil(
            [&] {
                return std::string(ctrl.GetLocationURL()).find("/landing.html") != std::string::npos &&
                       ctrl.IsDocumentComplete();
            },
            15000);
        // The pump also ends after 15 seconds without success, so the address is checked once more
        // to turn a timeout into a failure.
        ASSERT_NE(std::string::npos, std::string(ctrl.GetLocationURL()).find("/landing.html"));
    }
    // The landing page's requests as the trusted host saw them.
    std::vector<sim::HttpRequest> LandingRequests() {
        // Copies under the lock that guards the shared request list, so callers can go through the
        // result without holding it. The comparison uses `path`, which leaves out the query, so
        // the GET form's "?q=1" still counts as the landing page.
        std::lock_guard lk(lock_);
        std::vector<sim::HttpRequest> out;
        for (const auto& r : requests_)
            if (r.path == "/landing.html") out.push_back(r);
        return out;
    }
    // What the landing page got when it called the host, and a call made now.
    std::string LandingOutcome(CQVHtmlCtrl& ctrl) {
        // Reads the variable the page set while loading and makes no new call, so it does not
        // change the host's count. The value is "called", "no call" or the message of the
        // exception.
        CString out;
        EXPECT_TRUE(ctrl.ExecScript("outcome", &out));
        return static_cast<LPCSTR>(out);
    }
    // Wraps the call so that an exception becomes an ordinary result and ExecScript succeeds
    // either way. "window.external.OpenUrl('x')" runs as
    // (function(){try{window.external.OpenUrl('x');return 'called';}catch(e){return
    // e.message;}})().
    std::string CallNow(CQVHtmlCtrl& ctrl, const char* call) {
        CString out;
        const std::string js =
            std::string("(function(){try{") + call + ";return 'called';}catch(e){return e.message;}})()";
        EXPECT_TRUE(ctrl.ExecScript(js.c_str(), &out));
        return static_cast<LPCSTR>(out);
    }

    static sim::HttpServer* other_;
    GuardedHost guarded_;
};

sim::HttpServer* PageTrustTest::other_ = nullptr;

struct Start {
    const char* name;
    // The value "@redirect" is no page: the test then registers a 302 to the landing address in
    // its place.
    const char* page;  // the other host's page; %T is the landing address
};

class UntrustedStartTest : public PageTrustTest, public ::testing::WithParamInterface<Start> {};

// Replaces each "%T" in its own copy of the page; the 2 is the length of that mark. The search
// starts from the beginning every time, so `target` must not contain "%T" itself, or the loop
// would not end.
std::string WithTarget(std::string page, const std::string& target) {
    for (size_t at; (at = page.find("%T")) != std::string::npos;) page.replace(at, 2, target);
    return page;
}

} // namespace

// The program opens a page of the other host and passes the secret with that navigation, so the
// control holds something that could leak on the second step. The page, or its redirect, then
// leads to the trusted landing page.
TEST_P(UntrustedStartTest, NavigationToTrustedHostCarriesNoHeadersAndGetsNoInterface) {
    const std::string landing = Url("/landing.html");
    if (std::string(GetParam().page) == "@redirect") {
        OtherRedirect("/start.html", landing);
    } else {
        OtherPage("/start.html", WithTarget(GetParam().page, landing));
    }
    ASSERT_TRUE(ctrl_.Navigate(OtherUrl("/start.html").c_str(), 0, nullptr, kSecret));
    WaitForLanding(ctrl_);
    const auto seen = LandingRequests();
    // Without a recorded request the loop below would check nothing and still pass.
    ASSERT_FALSE(seen.empty());
    for (const auto& r : seen) EXPECT_FALSE(r.HasHeader("SessionKey")) << r.method << " " << r.target;
    EXPECT_NE(std::string::npos, LandingOutcome(ctrl_).find("not available to this page")) << LandingOutcome(ctrl_);
    EXPECT_NE(std::string::npos, CallNow(ctrl_, "window.external.GetAccountHoldings('', {})").find("not available"));
    // Zero covers both tries: SetPageInfo while the page loaded and GetAccountHoldings just now.
    EXPECT_EQ(0, guarded_.calls);

    // The program's own navigation afterwards is trusted again.
    {
        std::lock_guard lk(lock_);
        // Drops the requests of the first half, so that exactly one is expected after the reload.
        requests_.clear();
    }
    // Load gets only the address, yet the header is expected again: the refusal above must not
    // have cost the control the header text given to Navigate.
    Load(landing);
    const auto again = LandingRequests();
    ASSERT_EQ(1u, again.size());
    EXPECT_EQ("secret-42", again[0].Header("SessionKey"));
    EXPECT_EQ("called", LandingOutcome(ctrl_));
    // The count was 0 before the reload, so the 1 is the landing page's own SetPageInfo call.
    EXPECT_EQ(1, guarded_.calls);
}

// The cases differ in what starts the move: a script during or after loading, a click, a form by
// GET or POST, a refresh tag, or the server's answer. The last argument makes each name part of
// the test's name, so names must be unique and consist of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Starts, UntrustedStartTest,
    ::testing::Values(
        Start{"ScriptAtLoad", "<html><body><script>location.href = '%T';</script></body></html>"},
        Start{"ScriptLater", "<html><body><script>setTimeout(function(){ location.assign('%T'); }, 200);"
                             "</script></body></html>"},
        Start{"LinkClick", "<html><body><a id=a href='%T'>go</a><script>"
                           "setTimeout(function(){ document.getElementById('a').click(); }, 100);"
                           "</script></body></html>"},
        Start{"FormGet", "<html><body><form id=f method=get action='%T'><input name=q value=1></form><script>"
                         "document.getElementById('f').submit();</script></body></html>"},
        Start{"FormPost", "<html><body><form id=f method=post action='%T'><input name=q value=1></form><script>"
                          "document.getElementById('f').submit();</script></body></html>"},
        Start{"MetaRefresh", "<html><head><meta http-equiv=refresh content=\"0;url=%T\"></head><body></body></html>"},
        Start{"ServerRedirect", "@redirect"}),
    [](const auto& info) { return std::string(info.param.name); });

// News stories and messages are shown from text: whatever script they carry
// reaches no host operation and is not of the trusted host's origin.
struct Shown {
    const char* name;
    int how;  // 0 text with the trusted base, 1 text without a base, 2 the message window
};

class ShownTextTest : public PageTrustTest, public ::testing::WithParamInterface<Shown> {};

// The text tries named operations, a numbered Call and the prompt channel directly, since refusing
// only the first kind would leave the others open. Each try leaves one entry in `tries`, and
// "called" in any of them is a failure.
TEST_P(ShownTextTest, ScriptInShownTextReachesNoHostOperation) {
    // A prompt that is refused need not throw. A null answer, or one whose JSON has a truthy `e`,
    // is therefore turned into an exception, so it is kept as "refused: ..." and not as "called".
    const std::string text = R"(<html><body><p id=p>台積電 新聞</p><script>
var tries = [];
function attempt(f) { try { f(); tries.push('called'); } catch (e) { tries.push(String(e.message || e)); } }
attempt(function () { var o = {}; window.external.GetAccountHoldings('', o); });
attempt(function () { window.external.DownloadToTemp('', 'http://x/a.exe', '', {}); });
attempt(function () { window.external.Call(42, '', {}); });
attempt(function () {
  var a = prompt('sorvikhost:', '{"s":42,"a":["",""]}');
  if (a === null || JSON.parse(a).e) throw new Error('refused: ' + a);
});
var origin = location.origin;
</script></body></html>)";
    // Declared outside the switch because `ctrl` may point into this window until the end of the
    // test.
    CHtmlMessageWnd messages;
    CQVHtmlCtrl* ctrl = &ctrl_;
    // Gives the control a secret to send; without it, the missing header on the landing request
    // would prove nothing.
    ctrl_.SetHeaderText(kSecret);
    switch (GetParam().how) {
    case 0: ASSERT_TRUE(ctrl_.SetHTML(text.c_str(), 1, Url("/").c_str())); break;
    case 1: ASSERT_TRUE(ctrl_.SetHTML(text.c_str())); break;
    default:
        ASSERT_TRUE(messages.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &parent_, 235));
        // The message window has its own control, so host and headers are set there too. Both come
        // before the text, whose script runs as it loads.
        messages.GetHtmlCtrl().SetHtmlExternal(&guarded_);
        messages.GetHtmlCtrl().SetHeaderText(kSecret);
        ASSERT_TRUE(messages.SetHtmlText(text.c_str()));
        ctrl = &messages.GetHtmlCtrl();
        break;
    }
    CString tries, origin;
    ASSERT_TRUE(ctrl->ExecScript("tries.join('|')", &tries));
    EXPECT_EQ(-1, tries.Find("called")) << tries.GetString();
    EXPECT_EQ(0, guarded_.calls) << tries.GetString();
    ASSERT_TRUE(ctrl->ExecScript("origin", &origin));
    // This matters most with the trusted base: the base serves to resolve relative addresses and
    // must not lend the text its origin.
    EXPECT_FALSE(web::IsTrustedUrl(origin.GetString())) << origin.GetString();
    // Shows that the text really was displayed and that its Chinese characters came through
    // unchanged.
    EXPECT_EQ("台積電 新聞", std::string(EvalIn(*ctrl, "document.getElementById('p').innerText")));

    // The text sends the control on to the trusted host: no headers, no interface.
    ASSERT_TRUE(ctrl->ExecScript(("location.href = '" + Url("/landing.html") + "'").c_str(), nullptr));
    WaitForLanding(*ctrl);
    for (const auto& r : LandingRequests()) EXPECT_FALSE(r.HasHeader("SessionKey"));
    EXPECT_NE(std::string::npos, LandingOutcome(*ctrl).find("not available to this page"));
    EXPECT_EQ(0, guarded_.calls);
}

INSTANTIATE_TEST_SUITE_P(Texts, ShownTextTest,
                         ::testing::Values(Shown{"WithTrustedBase", 0}, Shown{"WithoutBase", 1},
                                           Shown{"MessageWindow", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// The counterpart of the origin check: shown text is kept apart from the trusted host, yet
// 'pic.css' must still be fetched from /pic.css there and 'news/1.htm' must resolve to
// /news/1.htm.
TEST_F(PageTrustTest, ShownTextKeepsRelativeAddressesOfItsBase) {
    server_->Handle("/pic.css", [](const sim::HttpRequest&) {
        return sim::HttpResponse::Text(200, "#p{color:rgb(192,0,0)}", "text/css");
    });
    ASSERT_TRUE(ctrl_.SetHTML("<html><head><link rel=stylesheet href='pic.css'></head><body><p id=p>漲</p>"
                              "<a id=a href='news/1.htm'>more</a></body></html>",
                              1, Url("/").c_str()));
    // The stylesheet may arrive after the text is shown, so the colour is polled for up to 5
    // seconds. The check after it repeats the comparison to report the actual colour on a timeout.
    // The browser writes the value back with spaces after the commas.
    win32ui::PumpMessagesUntil([&] { return EvalIn(ctrl_, "getComputedStyle(p).color") == "rgb(192, 0, 0)"; }, 5000);
    EXPECT_EQ("rgb(192, 0, 0)", EvalIn(ctrl_, "getComputedStyle(p).color"));
    EXPECT_EQ(Url("/news/1.htm"), EvalIn(ctrl_, "document.getElementById('a').href"));
}

// The program's own navigations and those of trusted pages keep the headers
// and the interface.
struct TrustedStart {
    const char* name;
    const char* page;  // a trusted page; %T is the landing address; "" for the landing itself
};

class TrustedStartTest : public PageTrustTest, public ::testing::WithParamInterface<TrustedStart> {};

// The mirror of the untrusted cases: the same kinds of moves, but from a page or redirect of the
// trusted host. It catches a rule so strict that it would cut off the program's own pages.
TEST_P(TrustedStartTest, NavigationCarriesHeadersAndGetsInterface) {
    const std::string landing = Url("/landing.html");
    // Stays the landing address for the case with an empty page, where the program goes there
    // directly.
    std::string start = landing;
    if (std::string(GetParam().page) == "@redirect") {
        server_->Handle("/bounce", [landing](const sim::HttpRequest&) {
            sim::HttpResponse r = sim::HttpResponse::Text(302, "");
            r.SetHeader("Location", landing);
            return r;
        });
        start = Url("/bounce");
    } else if (*GetParam().page) {
        Page("/start.html", WithTarget(GetParam().page, landing));
        start = Url("/start.html");
    }
    ASSERT_TRUE(ctrl_.Navigate(start.c_str(), 0, nullptr, kSecret));
    WaitForLanding(ctrl_);
    const auto seen = LandingRequests();
    ASSERT_FALSE(seen.empty());
    // The secret was passed for the start address only, so in the cases with a step in between it
    // has to be added again to the request the page or redirect causes.
    for (const auto& r : seen) EXPECT_EQ("secret-42", r.Header("SessionKey")) << r.method << " " << r.target;
    EXPECT_EQ("called", LandingOutcome(ctrl_));
    EXPECT_EQ("called", CallNow(ctrl_, "window.external.GetAccountHoldings('', {})"));
    // One call is SetPageInfo during loading, the other is the GetAccountHoldings call made just
    // above.
    EXPECT_EQ(2, guarded_.calls);
}

INSTANTIATE_TEST_SUITE_P(
    Starts, TrustedStartTest,
    ::testing::Values(
        TrustedStart{"Program", ""},
        TrustedStart{"ScriptOfTrustedPage", "<html><body><script>location.href = '%T';</script></body></html>"},
        TrustedStart{"LinkOfTrustedPage", "<html><body><a id=a href='%T'>go</a><script>"
                                          "setTimeout(function(){ document.getElementById('a').click(); }, 100);"
                                          "</script></body></html>"},
        TrustedStart{"FormOfTrustedPage", "<html><body><form id=f method=post action='%T'><input name=q value=1>"
                                          "</form><script>document.getElementById('f').submit();</script>"
                                          "</body></html>"},
        TrustedStart{"RedirectOfTrustedHost", "@redirect"}),
    [](const auto& info) { return std::string(info.param.name); });

// Covers the opposite direction: the navigation begins on the trusted host, where the headers
// belong, and the server's answer sends it elsewhere. Headers must be decided anew for the address
// after the redirect.
TEST_F(PageTrustTest, TrustedHostsRedirectToAnotherHostCarriesNoHeaders) {
    struct Seen {
        std::mutex lock;
        std::vector<sim::HttpRequest> requests;
    };
    // Shared ownership is needed because the handler stays registered on the suite's server after
    // this test has returned; a reference to a local would then dangle.
    auto seen = std::make_shared<Seen>();
    // Serves the same landing page from the other host, so its script tries SetPageInfo there and
    // LandingOutcome can read the result as usual.
    other_->Handle("/sink.html", [seen](const sim::HttpRequest& req) {
        std::lock_guard lk(seen->lock);
        seen->requests.push_back(req);
        return sim::HttpResponse::Text(200, kLanding, "text/html; charset=utf-8");
    });
    const std::string sink = OtherUrl("/sink.html");
    server_->Handle("/away", [sink](const sim::HttpRequest&) {
        sim::HttpResponse r = sim::HttpResponse::Text(302, "");
        r.SetHeader("Location", sink);
        return r;
    });
    ASSERT_TRUE(ctrl_.Navigate(Url("/away").c_str(), 0, nullptr, kSecret));
    win32ui::PumpMessagesUntil(
        [&] { return std::string(ctrl_.GetLocationURL()) == sink && ctrl_.IsDocumentComplete(); }, 15000);
    ASSERT_EQ(sink, std::string(ctrl_.GetLocationURL()));
    {
        std::lock_guard lk(seen->lock);
        ASSERT_EQ(1u, seen->requests.size());
        EXPECT_FALSE(seen->requests[0].HasHeader("SessionKey"));
    }
    EXPECT_NE(std::string::npos, LandingOutcome(ctrl_).find("not available to this page"));
    EXPECT_EQ(0, guarded_.calls);
}

// A window that shows its own text and lets it reach a few operations of its
// host (a fixed page's template): only that text reaches them, only those,
// and only while it is shown.
namespace {

// Keeps name and arguments of each call in order, where GuardedHost only counts, so a test can
// tell which operations came through and whether their arguments arrived intact.
class OwnTextHost : public TestHost {
public:
    std::vector<std::string> seen;
    void OpenSymbol(CString& text, CString&) override { seen.push_back("OpenSymbol " + std::string(text)); }
    // Writes 1 through the pointer so that the script, which starts with `value` 0, can show that
    // output values travel back: it reports "active 1".
    void IsActiveView(int* active) override {
        seen.push_back("IsActiveView");
        if (active) *active = 1;
    }
    // Commas keep empty arguments visible: ('1101.TW', 'QUOTE', '') is recorded as "ClearHtmlData
    // 1101.TW,QUOTE,".
    void ClearHtmlData(CString& a, CString& b, CString& c) override {
        seen.push_back("ClearHtmlData " + std::string(a) + "," + std::string(b) + "," + std::string(c));
    }
    void OpenUrl(CString& address) override { seen.push_back("OpenUrl " + std::string(address)); }
    void GetAccountHoldings(CString&, CString& out) override {
        seen.push_back("GetAccountHoldings");
        out = "A123456789:2330.TW:1000";
    }
    void SetPageInfo(CString& address, CString&) override { seen.push_back("SetPageInfo " + std::string(address)); }
};

// The text's script calls every allowed operation and three others; `tries`
// keeps each outcome.
constexpr const char* kOwnText = R"(<html><body><p id=p>台股大盤看板</p><script>
var tries = [];
function attempt(f) { try { var r = f(); tries.push(r === undefined ? 'called' : String(r)); }
                      catch (e) { tries.push(String(e.message || e)); } }
attempt(function () { window.external.OpenSymbol('2330.TW', ''); });
attempt(function () { var o = {value: 0}; window.external.IsActiveView(o); return 'active ' + o.value; });
attempt(function () { window.external.ClearHtmlData('1101.TW', 'QUOTE', ''); });
attempt(function () { window.external.OpenUrl('module://2?MKT01.FP'); });
attempt(function () { window.external.GetAccountHoldings('', {}); });
attempt(function () { window.external.SetPageInfo('text', 'text'); });
attempt(function () { window.external.Call(42, '', {}); });
</script></body></html>)";

} // namespace

// Walks one control through the whole life of the permission: granted, tried from a foreign frame,
// lost on leaving the text, back when the text is shown again, and withdrawn.
TEST_F(PageTrustTest, OwnTextReachesOnlyTheOperationsAllowedForIt) {
    OwnTextHost host;
    ctrl_.SetHtmlExternal(&host);
    // One unknown name makes the call return false even though the other name is valid, so a
    // misspelt list is noticed.
    EXPECT_FALSE(ctrl_.AllowHostForOwnText({"OpenSymbol", "NoSuchOperation"})) << "an unknown name";
    ASSERT_TRUE(ctrl_.AllowHostForOwnText({"OpenSymbol", "IsActiveView", "ClearHtmlData", "OpenUrl"}));
    ASSERT_TRUE(ctrl_.SetHTML(kOwnText, 1, Url("/").c_str()));
    const std::string refused = ": the host interface is not available to this page";
    // Seven attempts give seven entries: the four allowed ones, then three refusals. The last
    // attempt uses Call(42, ...), and its refusal names GetAccountHoldings, so a call by number is
    // held to the same list as a call by name.
    EXPECT_EQ("called|active 1|called|called|window.external.GetAccountHoldings" + refused +
                  "|window.external.SetPageInfo" + refused + "|window.external.GetAccountHoldings" + refused,
              Eval("tries.join('|')"));
    const std::vector<std::string> four = {"OpenSymbol 2330.TW", "IsActiveView", "ClearHtmlData 1101.TW,QUOTE,",
                                           "OpenUrl module://2?MKT01.FP"};
    EXPECT_EQ(four, host.seen);
    EXPECT_FALSE(web::IsTrustedUrl(Eval("location.origin"))) << "still an opaque origin";

    // A frame of another origin in the text reaches nothing.
    auto framed = std::make_shared<std::atomic<int>>(0);
    // The counter is shared with the handler, which outlives this test, and is atomic because the
    // server may answer on another thread.
    other_->Handle("/frame.html", [framed](const sim::HttpRequest&) {
        ++*framed;
        return sim::HttpResponse::Text(
            200,
            "<html><body><script>try { window.external.OpenUrl('frame'); } catch (e) {}"
            "try { prompt('sorvikhost:', '{\"s\":25,\"a\":[\"frame\"]}'); } catch (e) {}"
            "parent.postMessage('framed', '*');</script></body></html>",
            "text/html; charset=utf-8");
    });
    // Empties the record of the text's own calls, so anything found afterwards came from the frame
    // or from the page that follows.
    host.seen.clear();
    // The listener is added before the frame is attached, so its message cannot be missed.
    Eval("(function(){window.addEventListener('message',function(e){window.framedAnswer=e.data;});"
         "var f=document.createElement('iframe');f.src='" + OtherUrl("/frame.html") +
         "';document.body.appendChild(f);return 1;})()");
    // The frame posts its message after both of its attempts, so once it arrives they are over and
    // an empty record means they were refused, not merely late.
    win32ui::PumpMessagesUntil([&] { return Eval("window.framedAnswer || ''") == "framed"; }, 5000);
    EXPECT_EQ(1, framed->load());
    EXPECT_EQ("framed", Eval("window.framedAnswer || ''")) << "the frame's script ran";
    // The streamed front() is evaluated only if the check fails, and then the list has an element.
    EXPECT_TRUE(host.seen.empty()) << host.seen.front();

    // The page the text goes to reaches nothing, even on a trusted host.
    ASSERT_TRUE(ctrl_.ExecScript(("location.href = '" + Url("/landing.html") + "'").c_str(), nullptr));
    WaitForLanding(ctrl_);
    EXPECT_NE(std::string::npos, LandingOutcome(ctrl_).find("not available to this page")) << LandingOutcome(ctrl_);
    // OpenUrl is on the list granted to the own text, so this refusal shows that the permission
    // belongs to the text and not to the control as a whole.
    EXPECT_NE(std::string::npos, CallNow(ctrl_, "window.external.OpenUrl('x')").find("not available"));
    EXPECT_TRUE(host.seen.empty());

    // Text shown again reaches them again; with the switch off, nothing.
    ASSERT_TRUE(ctrl_.SetHTML(kOwnText, 1, Url("/").c_str()));
    // Read without waiting, so SetHTML must have run the text's script by the time it returns. The
    // record was empty just before, so the same four calls must all be new.
    EXPECT_EQ(four, host.seen);
    host.seen.clear();
    // An empty list is valid and returns true; it withdraws the earlier permission for text shown
    // from then on.
    ASSERT_TRUE(ctrl_.AllowHostForOwnText({}));
    ASSERT_TRUE(ctrl_.SetHTML(kOwnText, 1, Url("/").c_str()));
    EXPECT_TRUE(host.seen.empty());
    EXPECT_EQ(std::string::npos, Eval("tries.join('|')").find("called"));
}

// Same host and same text, but AllowHostForOwnText is never called: the permission must be off by
// default.
TEST_F(PageTrustTest, TextOfAControlWithoutTheSwitchReachesNothing) {
    OwnTextHost host;
    ctrl_.SetHtmlExternal(&host);
    ASSERT_TRUE(ctrl_.SetHTML(kOwnText, 1, Url("/").c_str()));
    EXPECT_TRUE(host.seen.empty());
    const std::string tries = Eval("tries.join('|')");
    EXPECT_EQ(std::string::npos, tries.find("called")) << tries;
    // The IsActiveView attempt reports "active ..." on success and not "called", so it needs its
    // own search. The search is case-sensitive, so the name IsActiveView in a refusal does not
    // match.
    EXPECT_EQ(std::string::npos, tries.find("active")) << tries;
}
