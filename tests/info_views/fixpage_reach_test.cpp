// The fixed-page views as a user reaches them in a main frame: the menu's
// address opens the page, the font items of the menu bar's layout menu reach
// the view on the page, and the template of the view with a page host reaches
// the host's four operations.
#include "view_fixture.h"

#include "info/fixviewwnd.h"
#include "web/qvhtmlctrl.h"
#include "web/websettings.h"
#include "kit/xtpcommandbars.h"
#include "kit/xtpcommandbarscontrols.h"

using namespace viewtest;

namespace {

class FixedPageReach : public ModuleViewTest {};

TEST_F(FixedPageReach, TheMenuBarsFontItemsReachTheView) {
    auto* view = Open<CFixViewWnd>("module://2?MKT01.FP");
    ASSERT_NE(view, nullptr) << "the address of the quote menu's market board";
    ASSERT_NE(view->GetPageKey(), nullptr);
    CXTPCommandBar* bar = frame->GetCommandBars()->GetMenuBar();
    for (int id : {CFixViewWnd::kCmdFontLarger, CFixViewWnd::kCmdFontSmaller, CFixViewWnd::kCmdFontDefault})
        EXPECT_NE(FindMenuCommand(bar, id), nullptr) << id;
    const int size = view->GetFontSet().GetSize();
    frame->SendMessage(WM_COMMAND, CFixViewWnd::kCmdFontLarger);
    EXPECT_GT(view->GetFontSet().GetSize(), size);
    frame->SendMessage(WM_COMMAND, CFixViewWnd::kCmdFontDefault);
    EXPECT_EQ(view->GetFontSet().GetSize(), size);
    frame->SendMessage(WM_COMMAND, CFixViewWnd::kCmdFontSmaller);
    EXPECT_LT(view->GetFontSet().GetSize(), size);
}

// A template whose script calls the page host as it loads and, from its
// links, opens addresses.
constexpr const char* kHostTemplate = R"T(<html><body><div id=sp001></div><p id=out></p>
<a id=board href='#' onclick="go('module://2?MKT01.FP')">大盤</a>
<a id=file href='#' onclick="go('page://[SORVIK.USER]/a.xml')">檔案</a>
<a id=cmd href='#' onclick="go('command://ID_APP_EXIT')">指令</a>
<script>
var tries = [];
function attempt(f) { try { var r = f(); tries.push(r === undefined ? 'called' : String(r)); }
                      catch (e) { tries.push(String(e.message || e)); } }
function go(a) { attempt(function () { window.external.OpenUrl(a); }); return false; }
attempt(function () { var o = {value: 0}; window.external.IsActiveView(o); return 'active ' + o.value; });
attempt(function () { window.external.OpenSymbol('2330.TW', ''); });
attempt(function () { window.external.ClearHtmlData('1101.TW', 'QUOTE', ''); });
attempt(function () { window.external.SetPageInfo('x', 'y'); });
</script></body></html>)T";

std::string Eval(CFixViewWnd* view, const char* script) {
    CString out;
    EXPECT_TRUE(view->GetHtmlCtrl()->ExecScript(script, &out)) << script;
    return out.GetString();
}

TEST_F(FixedPageReach, TheTemplateReachesTheFourOperationsOfTheViewWithAHost) {
    auto* view = Open<CFixViewExWnd>("module://22?MKT02.FP");
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->ShowPageBody(kHostTemplate));
    EXPECT_EQ("active 1|called|called|window.external.SetPageInfo: the host interface is not available to this page",
              Eval(view, "tries.join('|')"));
    CqvDoc* doc = frame->GetActiveDoc();
    ASSERT_NE(doc, nullptr);
    // A page file and a frame command are refused: nothing opens, nothing is asked.
    // (the links are clicked from the page's own loop, as by the user)
    auto click = [&](const char* link) {
        Eval(view, (std::string("setTimeout(function(){document.getElementById('") + link + "').click();},0)").c_str());
    };
    for (const char* link : {"file", "cmd"}) {
        click(link);
        win32ui::PumpMessagesUntil([&] { return Eval(view, "tries.length") == "5"; }, 3000);
        EXPECT_EQ("called", Eval(view, "tries.pop()")) << link;
        win32ui::PumpPendingMessages();
        EXPECT_EQ(frame->GetActiveDoc(), doc) << link;
        EXPECT_TRUE(asked.empty()) << link;
    }
    // The program's own window opens.
    click("board");
    auto boardShown = [&] {
        CqvDoc* active = frame->GetActiveDoc();
        CWnd* shown = active ? active->GetViewWindow() : nullptr;
        return dynamic_cast<CFixViewWnd*>(shown) && !dynamic_cast<CFixViewExWnd*>(shown);
    };
    win32ui::PumpMessagesUntil(boardShown, 5000);
    win32ui::PumpPendingMessages();
    CqvDoc* opened = frame->GetActiveDoc();
    ASSERT_NE(opened, nullptr);
    auto* board = dynamic_cast<CFixViewWnd*>(opened->GetViewWindow());
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(nullptr, dynamic_cast<CFixViewExWnd*>(board));
    EXPECT_TRUE(asked.empty());

    // The view without a host: its template reaches nothing.
    ASSERT_TRUE(board->ShowPageBody(kHostTemplate));
    EXPECT_EQ(std::string::npos, Eval(board, "tries.join('|')").find("called"));
}

TEST(FixedPageAddresses, TheTemplateOpensOnlyTrustedPagesAndModules) {
    web::SetTrustedHosts({"quote.example.com"});
    const struct {
        const char* address;
        BOOL open;
    } cases[] = {
        {"module://2?MKT01.FP", TRUE},
        {"http://quote.example.com/SORVIKWeb/a.aspx", TRUE},
        {"https://quote.example.com/a", TRUE},
        {"http2://quote.example.com/a", TRUE},
        {"ohttp/help://quote.example.com/help.htm", TRUE},
        {"http://elsewhere.example.net/a", FALSE},
        {"ohttp://elsewhere.example.net/a", FALSE},
        {"http://quote.example.com/a?command://ID_APP_EXIT", FALSE},
        {"command://ID_APP_EXIT", FALSE},
        {"command://x?plugin", FALSE},
        {"page://C:/Users/a.xml", FALSE},
        {"file:///etc/passwd", FALSE},
        {"/usr/bin/xterm", FALSE},
        {"", FALSE},
    };
    for (const auto& c : cases) EXPECT_EQ(CFixViewExWnd::IsOpenableAddress(c.address), c.open) << c.address;
    web::SetTrustedHosts({});
}

} // namespace
