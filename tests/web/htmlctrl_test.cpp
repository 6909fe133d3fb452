// The HTML control: host slots called synchronously from page scripts, events
// fired into the page, navigation with a POST body and headers, document
// complete, trusted and untrusted hosts, pictures of the page, and the faults
// a page can bring (a throwing script, a page that never loads, bad calls).
#include "web_fixture.h"

#include "keyboard.h"
#include "win32/msgbox.h"

#include <QImage>

#include <filesystem>

#include "test_home.h"

namespace {

// run() tries both ways in which a slot gives a value back: as the result of the call, and in the
// value property of an object the page passes in. It makes nine host calls, which the test counts.
constexpr const char* kHostPage = R"(<html><head><title>host</title><script>
var r = {};
function run() {
  var o = {};
  window.external.SetSharedValues('甲', '乙', '丙');
  r.shared = window.external.GetSharedValue(1);
  window.external.GetSharedValue(2, o); r.sharedObj = o.value;
  var v = {}; window.external.GetEnvValue('APPVERSION', '', '', v); r.version = v.value;
  r.auth = window.external.GetEnvValue('SYMBOLAUTH', '2330.TW', '');
  var a = {value: 0}; window.external.IsActiveView(a); r.active = a.value;
  var q = {}; r.quoteResult = window.external.ReadQuote('2330.TW', '1,2', q); r.quote = q.value;
  r.style = window.external.Call(24, '0', '1');
  var g = {value: '前:'}; window.external.GetSymbolGroups('', g); r.groups = g.value;
  return JSON.stringify(r);
}
</script></head><body>host page</body></html>)";

} // namespace

TEST_F(WebTest, PageCallsHostSlotsSynchronouslyWithOutValues) {
    Page("/host.html", kHostPage);
    Load(Url("/host.html"));
    // run() reads the values straight after each call and returns them as one JSON text, so a slot
    // that answered later would leave its key empty or missing.
    const std::string json = Eval("run()");
    // Shared values are numbered from 0: index 1 is the second of the three, index 2 the third.
    EXPECT_NE(std::string::npos, json.find(R"("shared":"乙")")) << json;
    EXPECT_NE(std::string::npos, json.find(R"("sharedObj":"丙")")) << json;
    EXPECT_NE(std::string::npos, json.find(R"("version":"6.2.0.15")")) << json;
    EXPECT_NE(std::string::npos, json.find(R"("auth":"1")")) << json;
    EXPECT_NE(std::string::npos, json.find(R"("active":1)")) << json;
    EXPECT_NE(std::string::npos, json.find(R"("quoteResult":2)")) << json;
    EXPECT_NE(std::string::npos, json.find(R"("quote":"2330.TW|1,2|台積電")")) << json;
    EXPECT_NE(std::string::npos, json.find(R"("style":1)")) << json;
    // The page passed '前:' in and finds it in front of the groups, so the value property travels
    // both ways: the host gets the old text and adds to it.
    EXPECT_NE(std::string::npos, json.find(R"("groups":"前:自選一:2330.TW;")")) << json;
    EXPECT_EQ(9, host_.calls);
    EXPECT_EQ("甲", std::string(host_.shared[0]));
}

TEST_F(WebTest, HostFiresEventThatPageHandles) {
    Page("/event.html", R"(<html><body><script>
      var seen = '';
      function OnSymbolQuoteChange(id, kind, extra) { seen = id + '/' + kind + '/' + extra; return 'done:' + id; }
    </script></body></html>)");
    Load(Url("/event.html"));
    CStringArray args;
    args.Add("2330.TW");
    args.Add("3");
    // An empty argument is still passed on: seen ends in '/' with nothing after it, where a
    // dropped argument would read 'undefined'.
    args.Add("");
    CString result;
    ASSERT_TRUE(ctrl_.FireEvent("OnSymbolQuoteChange", args, &result)) << static_cast<LPCSTR>(ctrl_.GetLastScriptError());
    EXPECT_EQ("done:2330.TW", std::string(result));
    EXPECT_EQ("2330.TW/3/", Eval("seen"));
    // A function the page lacks is a clear failure, not a crash.
    EXPECT_FALSE(ctrl_.FireEvent("OnNothing", args, &result));
    // Find gives -1 when a text is absent, so this asks that the error names the function that was
    // not found.
    EXPECT_NE(-1, ctrl_.GetLastScriptError().Find("OnNothing"));
}

TEST_F(WebTest, PostNavigationReachesServerWithBodyAndHeaders) {
    Page("/login.aspx", "<html><body>ok</body></html>");
    const std::string body = "id=A123456789&name=%E7%8E%8B";
    // The body goes by pointer and length. The headers given here hold no Content-Type, so the
    // form type checked at the end has to be added by the control.
    ASSERT_TRUE(ctrl_.Navigate(Url("/login.aspx").c_str(), 0, nullptr,
                               "SessionKey: k-42\r\nFullAppVersion: 6.2.0.15\r\n", body.data(),
                               static_cast<DWORD>(body.size())));
    ASSERT_EQ(0, ctrl_.WaitForDocComplete(15000));
    // The server adds to the list of requests while it answers, so the test reads it under the
    // lock.
    std::lock_guard lk(lock_);
    ASSERT_FALSE(requests_.empty());
    const sim::HttpRequest& req = requests_.front();
    EXPECT_EQ("POST", req.method);
    EXPECT_EQ("/login.aspx", req.path);
    // The percent codes must arrive as they were sent, neither decoded nor encoded a second time.
    EXPECT_EQ(body, req.body);
    EXPECT_EQ("k-42", req.Header("SessionKey"));
    EXPECT_EQ("6.2.0.15", req.Header("FullAppVersion"));
    EXPECT_EQ("application/x-www-form-urlencoded", req.Header("Content-Type"));
}

TEST_F(WebTest, DocumentCompleteReachesHost) {
    Page("/done.html", "<html><head><title>公告</title></head><body>完成</body></html>");
    Load(Url("/done.html"));
    EXPECT_TRUE(ctrl_.IsDocumentComplete());
    // The control may know that the document is complete before its host has been told, so
    // messages are pumped until the notice is in.
    win32ui::PumpMessagesUntil([&] { return !host_.completed.empty(); }, 5000);
    ASSERT_FALSE(host_.completed.empty());
    EXPECT_EQ(Url("/done.html"), host_.completed.back());
    EXPECT_EQ("公告", std::string(ctrl_.GetHtmltagContent("title")));
    // The body comes with its own tags, while the title above comes as bare text.
    EXPECT_EQ("<body>完成</body>", std::string(ctrl_.GetHtmlBody()));
}

TEST_F(WebTest, UntrustedPageGetsNeitherHostInterfaceNorHeaders) {
    Page("/other.html", R"(<html><body><script>
      var refused = '';
      try { window.external.SetPageInfo('x', 'y'); } catch (e) { refused = e.message; }
    </script></body></html>)");
    // The page itself still loads from the untrusted address. What is held back is the host
    // interface and the extra header given here.
    ASSERT_TRUE(ctrl_.Navigate(UntrustedUrl("/other.html").c_str(), 0, nullptr, "SessionKey: secret\r\n"));
    ASSERT_EQ(0, ctrl_.WaitForDocComplete(15000));
    EXPECT_NE(std::string::npos, Eval("refused").find("not available to this page"));
    // The call is refused before it reaches the host, so the host's counter stays at zero.
    EXPECT_EQ(0, host_.calls);
    std::lock_guard lk(lock_);
    ASSERT_FALSE(requests_.empty());
    EXPECT_FALSE(requests_.front().HasHeader("SessionKey"));
}

TEST_F(WebTest, HostRefusesCallsOncePageHostIsNoLongerTrusted) {
    // The page got the interface while trusted; the host checks the caller's
    // origin on every call, so taking the host off the list ends its calls.
    Page("/host.html", kHostPage);
    Load(Url("/host.html"));
    web::SetTrustedHosts({"maker.example"});
    // The error text is left in a property of the window, where the next Eval can read it.
    Eval("window.err = ''; try { window.external.SetPageInfo('a', 'b'); } catch (e) { window.err = e.message; }");
    EXPECT_NE(std::string::npos, Eval("err").find("not available to this page"));
    EXPECT_EQ(0, host_.calls);
}

TEST_F(WebTest, PageSavedToImage) {
    sorvik::test::TempHome home;
    ASSERT_TRUE(ctrl_.SetHTML("<html><body style='margin:0;background:#c00000'><h1 style='color:#fff'>台積電 上漲</h1>"
                              "</body></html>"));
    // The condition is never true, so this runs the message loop for the full 300 ms and gives the
    // page time to be drawn.
    win32ui::PumpMessagesUntil([] { return false; }, 300);
    const std::string path = (home.path() / "page.png").string();
    ASSERT_TRUE(ctrl_.SaveViewToImage(path.c_str()));
    QImage image(QString::fromStdString(path));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(640, image.width());
    EXPECT_EQ(480, image.height());
    // The point lies low and to the right, clear of the heading, so it shows the background. The
    // top byte is set because qRgb gives an opaque colour and only red, green and blue are to be
    // compared.
    EXPECT_EQ(qRgb(0xc0, 0, 0), (image.pixel(600, 400) | 0xff000000u));
}

// A control under a hidden window that has never been seen (a pane behind
// another, a control made only for a print) still gives its page's picture,
// the whole document at its width; it is in its place again afterwards.
TEST_F(WebTest, PageUnderHiddenWindowIsPictured) {
    CWnd box;
    // The box is made without WS_VISIBLE, while the control in it has that flag, so the control
    // itself is not marked as hidden.
    ASSERT_TRUE(box.Create(AfxRegisterWndClass(0), "", WS_CHILD | WS_CLIPCHILDREN, CRect(0, 0, 300, 200), &parent_, 1));
    CQVHtmlCtrl ctrl;
    ASSERT_TRUE(ctrl.Create(CRect(0, 0, 300, 200), &box, 9082, 3, 0, WS_CHILD | WS_VISIBLE));
    ASSERT_TRUE(ctrl.SetHTML("<html><body style='margin:0;background:#fff'>"
                             "<div style='height:260px;background:#008000'></div></body></html>"));
    ASSERT_FALSE(box.IsWindowVisible());
    std::vector<DWORD> pixels;
    int width = 0, height = 0;
    // TRUE asks for the whole document, FALSE further down for the view alone: the same page gives
    // a height of at least 260 and then of 200.
    ASSERT_TRUE(ctrl.CaptureDocument(pixels, width, height, TRUE));
    ASSERT_EQ(300, width);
    ASSERT_GE(height, 260) << "the whole document";
    // Row 250 lies below the window's 200 rows, so green there means that the part out of view was
    // drawn too. Pixels are stored row by row: 250 * 300 + 150 = 75150.
    EXPECT_EQ(0x008000u, pixels[static_cast<size_t>(250) * width + 150]);
    CRect r;
    // Drawing the whole document must not leave the control at another size.
    ctrl.GetClientRect(&r);
    EXPECT_EQ(CRect(0, 0, 300, 200), r);
    box.ShowWindow(SW_SHOW);  // seen again: drawn in its place, at its size
    ASSERT_TRUE(ctrl.CaptureDocument(pixels, width, height, FALSE));
    EXPECT_EQ(300, width);
    EXPECT_EQ(200, height);
    EXPECT_EQ(0x008000u, pixels[static_cast<size_t>(100) * width + 150]);
    // The child window is destroyed before its parent, while both objects still exist.
    ctrl.DestroyWindow();
    box.DestroyWindow();
}

TEST_F(WebTest, ThrowingScriptIsReportedAndControlGoesOn) {
    Page("/throw.html", R"(<html><body><script>
      function Bad() { throw new Error('壞掉了'); }
      throw new Error('load failed here');
    </script>still here</body></html>)");
    // The script throws while the page loads, and the load must come through all the same. Bad
    // exists even so, since function declarations are set up before the statements of a script
    // run.
    Load(Url("/throw.html"));
    // The report of the error may come after the document is complete, so it is awaited for up to
    // three seconds.
    win32ui::PumpMessagesUntil([&] { return ctrl_.GetLastScriptError().Find("load failed here") >= 0; }, 3000);
    EXPECT_NE(-1, ctrl_.GetLastScriptError().Find("load failed here"));
    CStringArray none;
    // No result is wanted, so null is passed for it. The throw makes the call fail, with the
    // page's own message as the error.
    EXPECT_FALSE(ctrl_.FireEvent("Bad", none, nullptr));
    EXPECT_NE(-1, ctrl_.GetLastScriptError().Find("壞掉了"));
    EXPECT_EQ("still here", Eval("document.body.innerText"));
}

TEST_F(WebTest, PageThatNeverFinishesTimesOut) {
    Page("/never.html", "@never");
    ASSERT_TRUE(ctrl_.Navigate(Url("/never.html").c_str()));
    // 400 ms are enough, as the page is not meant to finish at all; the limit only sets how long
    // the test lasts.
    EXPECT_EQ(WAIT_TIMEOUT, ctrl_.WaitForDocComplete(400));
    EXPECT_FALSE(ctrl_.IsDocumentComplete());
    // Ends the load that hangs, so the next page does not have to wait behind it.
    ctrl_.Stop();
    Page("/after.html", "<html><body>after</body></html>");
    Load(Url("/after.html"));
    EXPECT_EQ("after", Eval("document.body.innerText"));
}

// name becomes part of the test's name, so it has to be unique and without spaces or punctuation.
// script is one call, and error needs to be just a part of the message.
struct BadCall {
    const char* name;
    const char* script;
    const char* error;
};

class WebBadCallTest : public WebTest, public ::testing::WithParamInterface<BadCall> {};

TEST_P(WebBadCallTest, SlotWithWrongArgumentsGivesClearError) {
    Page("/bad.html", "<html><body>bad</body></html>");
    Load(Url("/bad.html"));
    // Turns a throw into a text: the wrapper returns the error's message, or 'no error' if the
    // call went through, which matches none of the expected texts.
    const std::string script =
        std::string("(function(){try{") + GetParam().script + ";return 'no error';}catch(e){return e.message;}})()";
    EXPECT_NE(std::string::npos, Eval(script).find(GetParam().error)) << Eval(script);
    // The call is refused before the host hears of it, for wrong arguments as well as for slots
    // that do not exist or have no implementation.
    EXPECT_EQ(0, host_.calls);
    EXPECT_EQ("bad", Eval("document.body.innerText"));  // the page goes on
}

// The messages count arguments from 1: SetPageInfo with a single text lacks argument 2. The
// function at the end takes each test's name from its case.
INSTANTIATE_TEST_SUITE_P(
    Calls, WebBadCallTest,
    ::testing::Values(BadCall{"NotANumber", "window.external.GetSharedValue('abc')", "must be a whole number"},
                      BadCall{"Fraction", "window.external.GetSharedValue(1.5)", "must be a whole number"},
                      BadCall{"Missing", "window.external.SetPageInfo('only one')", "needs argument 2"},
                      BadCall{"TooMany", "window.external.ShowSymbolInput('a', 'b')", "takes 1 arguments"},
                      BadCall{"ObjectForText", "window.external.SetPageInfo({}, 'b')", "must be a text"},
                      BadCall{"NoSuchSlot", "window.external.Call(59)", "no operation 59"},
                      BadCall{"NotImplemented", "window.external.OpenUrl('http://x/')", "not available in this window"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WebTest, LinkClicksBecomeParentNotifications) {
    ctrl_.SetNoticeParent(TRUE);
    ctrl_.SetbHandleLink(TRUE);
    ASSERT_TRUE(ctrl_.SetHTML("<html><body><a id=s href=TarvelEvent>台積電(2330)</a> "
                              "<a id=o href='http://news.example/a.htm'>more</a></body></html>",
                              1, Url("/").c_str()));
    // click() does not send a mousedown, so that one is dispatched by hand. With the two clicks
    // and the contextmenu this makes four events, and four notes are awaited.
    Eval("document.getElementById('s').dispatchEvent(new MouseEvent('mousedown', {bubbles: true}))");
    Eval("document.getElementById('s').click()");
    Eval("document.getElementById('s').dispatchEvent(new MouseEvent('contextmenu', {bubbles: true, cancelable: true}))");
    Eval("document.getElementById('o').click()");
    win32ui::PumpMessagesUntil([&] { return parent_.notes.size() >= 4; }, 5000);
    ASSERT_EQ(4u, parent_.notes.size());
    std::vector<std::pair<UINT, std::string>> seen;
    for (const auto& n : parent_.notes) seen.emplace_back(n.msg, n.text);
    // Sorting by message number makes the order of arrival irrelevant. The expected positions
    // follow the values of the WM_QVHTML constants, so they change if those are renumbered.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ((std::pair<UINT, std::string>{WM_QVHTML_CLICK, ""}), seen[0]);
    EXPECT_EQ((std::pair<UINT, std::string>{WM_QVHTML_EVENTLINK, "台積電(2330)"}), seen[1]);
    EXPECT_EQ((std::pair<UINT, std::string>{WM_QVHTML_EVENTMENU, "台積電(2330)"}), seen[2]);
    EXPECT_EQ((std::pair<UINT, std::string>{WM_QVHTML_LINK, "http://news.example/a.htm"}), seen[3]);
    EXPECT_EQ(Url("/"), std::string(ctrl_.GetLocationURL()));  // the page stayed
}

// A control without a menu of its own tells its window of a right click in
// the page when asked to: WM_CONTEXTMENU with the kind of menu, the text
// selection's kind over selected text; not asked, nothing comes.
TEST_F(WebTest, RightClickInThePageIsToldToTheWindowWithItsKind) {
    ctrl_.SetContextMenu(FALSE);
    ctrl_.SetMenuToParent(TRUE);
    ASSERT_TRUE(ctrl_.SetHTML("<html><body><p>第一段文字 first lines of text</p></body></html>", 1, Url("/").c_str()));
    // The clicks below go to a point in the window, so the parent and the control are shown first
    // and given time to be drawn.
    parent_.ShowWindow(SW_SHOW);
    ctrl_.ShowWindow(SW_SHOW);
    win32ui::PumpMessagesUntil([] { return false; }, 200);
    // The same point serves for the three clicks, so only the selection and the setting differ
    // between them.
    const POINT at{200, 200};
    ASSERT_TRUE(sorvik::test::ClickAt(ctrl_.m_hWnd, at, true));
    win32ui::PumpMessagesUntil([&] { return !parent_.menus.empty(); }, 5000);
    ASSERT_EQ(parent_.menus, (std::vector<WPARAM>{CQVHtmlCtrl::kMenuDefault}));
    ctrl_.SelectAll();
    // The control may learn of the selection with a delay, and a click before that could still be
    // reported as the default kind.
    ASSERT_TRUE(win32ui::PumpMessagesUntil([&] { return ctrl_.IsSelectedNow() != FALSE; }, 5000));
    ASSERT_TRUE(sorvik::test::ClickAt(ctrl_.m_hWnd, at, true));
    win32ui::PumpMessagesUntil([&] { return parent_.menus.size() > 1; }, 5000);
    ASSERT_EQ(parent_.menus, (std::vector<WPARAM>{CQVHtmlCtrl::kMenuDefault, CQVHtmlCtrl::kMenuTextSelection}));
    ctrl_.SetMenuToParent(FALSE);
    ASSERT_TRUE(sorvik::test::ClickAt(ctrl_.m_hWnd, at, true));
    // A menu that must not come cannot be waited for, so the loop runs its full half second before
    // the count is checked.
    win32ui::PumpMessagesUntil([] { return false; }, 500);
    EXPECT_EQ(parent_.menus.size(), 2u) << "not asked, the window hears of no menu";
    EXPECT_NE(Eval("document.body.innerText").find("first lines"), std::string::npos) << "the page stayed";
}

TEST_F(WebTest, FormFieldsAreFilledAndReadForWebLogins) {
    Page("/form.html", "<html><body><form action='/form.html'><input name=ID><input name=PWD type=password></form>"
                       "</body></html>");
    Load(Url("/form.html"));
    // The inputs have no ids, so a field is found by its name. A name the page lacks gives a false
    // result, as the last check shows.
    EXPECT_TRUE(ctrl_.SetFieldValue("ID", "A123456789"));
    EXPECT_EQ("A123456789", std::string(ctrl_.GetFieldValue("ID")));
    EXPECT_FALSE(ctrl_.SetFieldValue("nothing", "x"));
}

TEST_F(WebTest, ScriptsRunInPageThatForbidsEval) {
    // script-src 'self' bars inline scripts and eval in the page, so reading and filling a field
    // must not depend on either.
    Page("/csp.html", "<html><head><meta http-equiv='Content-Security-Policy' content=\"script-src 'self'\">"
                      "</head><body><form><input name=ID value=old></form></body></html>");
    Load(Url("/csp.html"));
    EXPECT_EQ("old", std::string(ctrl_.GetFieldValue("ID")));
    EXPECT_TRUE(ctrl_.SetFieldValue("ID", "A123456789"));
    EXPECT_EQ("A123456789", std::string(ctrl_.GetFieldValue("ID")));
}

TEST_F(WebTest, PageAlertsAndConfirmsAreMessageBoxesAndPromptsAreRefused) {
    std::vector<std::string> texts;
    // The former responder is kept and put back below, since this one refers to the local texts.
    auto old = win32ui::SetMessageBoxResponder([&](const win32ui::MessageBoxEvent& e) {
        texts.push_back(e.text);
        // The low four bits of the type hold the set of buttons. A confirm comes with OK and
        // Cancel and gets Cancel, which the page sees as false; an alert gets OK.
        return (e.type & 0xF) == MB_OKCANCEL ? IDCANCEL : IDOK;
    });
    Page("/dialogs.html", "<html><body>x</body></html>");
    Load(Url("/dialogs.html"));
    Eval("alert('帳號或密碼錯誤')");
    EXPECT_EQ("false", Eval("confirm('確定送出委託？')"));
    // A refused prompt gives the page null, as if the user had cancelled it. No box is shown for
    // it: the list at the end holds two texts.
    EXPECT_EQ("null", Eval("String(prompt('請輸入', 'x'))"));
    win32ui::SetMessageBoxResponder(old);
    EXPECT_EQ((std::vector<std::string>{"帳號或密碼錯誤", "確定送出委託？"}), texts);
}

// Scroll messages sent to the control move its page, as the windows that
// pass their keys on to it expect.
TEST_F(WebTest, ScrollMessagesMoveThePage) {
    // The content is larger than the view in both directions, so there is room to scroll on either
    // axis.
    ASSERT_TRUE(ctrl_.SetHTML("<!DOCTYPE html><html><body style='margin:0'><div style='width:5000px;height:5000px'>x</div></body></html>",
                              1, Url("/").c_str()));
    parent_.ShowWindow(SW_SHOW);
    ctrl_.ShowWindow(SW_SHOW);
    win32ui::PumpMessagesUntil([] { return false; }, 200);
    // Eval gives back text, so the scripts wrap their number in String() and atoi reads it again.
    auto number = [&](const char* script) { return std::atoi(Eval(script).c_str()); };
    const int maxY = number("String(document.documentElement.scrollHeight - document.documentElement.clientHeight)");
    // A page step is the width of the view less 40, but at least 40. In a view 640 wide that is
    // 600, and one line to the left from there ends at 560.
    const int pageX = number("String(Math.max(40, window.innerWidth - 40))");
    // With no room to scroll, top and bottom would be the same place and the cases below would
    // tell nothing.
    ASSERT_GT(maxY, 0);
    // Each case starts where the one before it stopped, so their order matters: to the bottom, no
    // move at the end-of-scroll code, 40 up, to the top, then to 321. The horizontal cases start
    // from the left edge.
    struct Case {
        UINT message, code;
        int pos;
        const char* axis;
        int want;
    } cases[] = {
        {WM_VSCROLL, SB_BOTTOM, 0, "scrollY", maxY},     {WM_VSCROLL, SB_ENDSCROLL, 0, "scrollY", maxY},
        {WM_VSCROLL, SB_LINEUP, 0, "scrollY", maxY - 40}, {WM_VSCROLL, SB_TOP, 0, "scrollY", 0},
        {WM_VSCROLL, SB_THUMBTRACK, 321, "scrollY", 321}, {WM_HSCROLL, SB_PAGERIGHT, 0, "scrollX", pageX},
        {WM_HSCROLL, SB_LINELEFT, 0, "scrollX", pageX - 40}, {WM_HSCROLL, SB_LEFT, 0, "scrollX", 0},
    };
    for (const Case& c : cases) {
        // The low word carries the scroll code and the high word the position, so a position has
        // to fit in 16 bits. Just the thumb case gives one other than 0.
        ctrl_.SendMessage(c.message, MAKEWPARAM(c.code, c.pos), 0);
        const std::string script = std::string("String(Math.round(window.") + c.axis + "))";
        // The page may move some time after the message, so its position is read again and again
        // for up to two seconds. The check below then reads it once more and shows the value if it
        // is wrong.
        win32ui::PumpMessagesUntil([&] { return number(script.c_str()) == c.want; }, 2000);
        EXPECT_EQ(number(script.c_str()), c.want) << c.axis << " code " << c.code;
    }
}
