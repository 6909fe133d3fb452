// The simulated maker's and broker's web sites in the HTML control: pages
// with their Chinese text, the host calls they make, the news links, the
// broker's web login, and the pictures of a news detail and a notice in a
// pane (written only when SORVIK_WEB_PICTURES names a folder).
#include "sim/quotemarket.h"
#include "simweb/tickpages.h"
#include "simweb/website.h"
#include "web_fixture.h"
#include "win32/ctrl.h"

#include <QImage>
#include <QPainter>

#include <cstdlib>
#include <memory>

namespace {

// Runs the simulated web site on a loopback server of its own, beside the one of the base fixture.
// Most tests load a page into ctrl_ and read the result back from where it surfaces: the location
// name, a script's value, the fields of host_ that the page fills by its calls, or the notes of
// parent_. The login tests post credentials that are compared with the pair given to the site in
// SetUp. The tick page tests at the end need no server or window and check the generated HTML text
// directly.
class SimWebTest : public WebTest {
protected:
    void SetUp() override {
        // The base comes first because it sets the trusted hosts to its own server's port. The
        // list is set again below for this site, and that call must be the last one.
        WebTest::SetUp();
        site_ = std::make_unique<sim::HttpServer>();
        web_ = std::make_unique<simweb::WebSite>(*site_);
        web_->SetBrokerLogin("A123456789", "pw-from-settings");
        ASSERT_TRUE(site_->Start());
        // The port is read after Start, when the server is listening on it.
        web::SetTrustedHosts({"127.0.0.1:" + std::to_string(site_->Port())});
    }
    void TearDown() override {
        // The base destroys the control and its parent first, so no page is still open when its
        // server stops.
        WebTest::TearDown();
        site_->Stop();
    }
    std::string SiteUrl(const std::string& path) const { return site_->BaseUrl() + path; }

    // The pane as a person sees it: the parent window with the page over it.
    void Picture(CQVHtmlCtrl& ctrl, const char* name) {
        // With the variable unset or empty nothing is written, and the calling test still checks
        // its pages.
        const char* folder = std::getenv("SORVIK_WEB_PICTURES");
        if (!folder || !*folder) return;
        const std::string frame = std::string(folder) + "/" + name + "-frame.png";
        const std::string page = std::string(folder) + "/" + name + "-page.png";
        // The frame and the page are saved as two pictures and the page is then painted over the
        // frame.
        ASSERT_TRUE(win32ui::RenderWindowToPng(pane_.GetSafeHwnd(), frame.c_str()));
        ASSERT_TRUE(ctrl.SaveViewToImage(page.c_str()));
        QImage out(QString::fromStdString(frame));
        QPainter p(&out);
        CRect rc;
        ctrl.GetWindowRect(&rc);
        // Turns the control's screen rectangle into pane coordinates, which give the place to
        // paint at: a control made at (0, 24) is drawn at (0, 24).
        pane_.ScreenToClient(&rc);
        p.drawImage(rc.left, rc.top, QImage(QString::fromStdString(page)));
        // Painting has to end before the image is saved.
        p.end();
        out.save(QString::fromStdString(std::string(folder) + "/" + name + ".png"));
    }

    // web_ is built on *site_, so it is declared after it: members are destroyed in reverse order,
    // and the server outlives the site that uses it.
    std::unique_ptr<sim::HttpServer> site_;
    std::unique_ptr<simweb::WebSite> web_;
    CWnd pane_;
};

// The simulated market's name of a symbol, as its quote screens show it.
std::string SimName(const char* id) {
    // Built once, on the first call, from the same seed constant as the exchange of the tick page
    // tests. The id must be one the exchange lists, as the result of Find goes straight to At.
    static const sim::Exchange ex(sim::kQuoteSeed);
    return ex.At(ex.Find(id)).name;
}

TEST_F(SimWebTest, NewsDetailShowsArticleAndItsSymbolLinks) {
    // With link handling on, a click on the link is told to the parent window as a note, which the
    // test waits for.
    ctrl_.SetbHandleLink(TRUE);
    Load(SiteUrl(simweb::WebSite::NewsDetailPath(1)));
    const std::string title = SimName("2330.TW") + "第三季營收創新高，先進製程需求強勁";
    EXPECT_EQ(title, std::string(ctrl_.GetHtmltagContent("title")));
    EXPECT_EQ(title, std::string(host_.pageTitle));
    Eval("document.querySelector('a[href=TarvelEvent]').click()");
    win32ui::PumpMessagesUntil([&] { return !parent_.notes.empty(); }, 5000);
    ASSERT_EQ(1u, parent_.notes.size());
    EXPECT_EQ(static_cast<UINT>(WM_QVHTML_EVENTLINK), parent_.notes[0].msg);
    // The note carries the link's visible text, with the number in brackets and no ".TW", not the
    // href.
    EXPECT_EQ(SimName("2330.TW") + "(2330)", parent_.notes[0].text);
}

TEST_F(SimWebTest, CompanyProfileReportsItsSymbolToHost) {
    Load(SiteUrl(simweb::WebSite::ProfilePath("1101.TW")));
    EXPECT_EQ(SimName("1101.TW") + "(1101) 公司基本資料", std::string(ctrl_.GetLocationName()));
    // Filled by TestHost::SetPageContext, which the page's script calls while loading. The host
    // gets the full id, although the title shows only 1101.
    EXPECT_EQ("1101.TW", std::string(host_.symbol));
    EXPECT_EQ("TW", std::string(host_.area));
    EXPECT_NE(std::string::npos, Eval("document.body.innerText").find(SimName("1101.TW") + "股份有限公司"));
}

TEST_F(SimWebTest, TickPageOfAKindNamesItsSymbolToHost) {
    Load(SiteUrl(std::string(simweb::WebSite::kTickPagePath) + "?kind=7&type=1&sub=0&symbol=2330.TW"));
    EXPECT_EQ("法人進出", std::string(ctrl_.GetLocationName()));
    EXPECT_EQ("2330.TW", std::string(host_.symbol));
    EXPECT_NE(std::string::npos, Eval("document.body.innerText").find("外資持股%"));
}

TEST_F(SimWebTest, TickPageTakesOnlyQuoteIdsAsSymbols) {
    // A symbol that would end the page's script text is no quote id.
    Load(SiteUrl(std::string(simweb::WebSite::kTickPagePath) + "?kind=7&symbol=2330%27%29%3Balert%281%29%3B%2F%2F"));
    EXPECT_EQ("查無商品資料。", Eval("document.body.innerText"));
    // An unknown kind with a good symbol has a text of its own, so the two refusals can be told
    // apart.
    Load(SiteUrl(std::string(simweb::WebSite::kTickPagePath) + "?kind=77&symbol=2330.TW"));
    EXPECT_EQ("查無此項資料。", Eval("document.body.innerText"));
}

TEST_F(SimWebTest, ChequeRatePanelInBothEditionsAndNothingElseOnItsAddress) {
    // c picks the panel and l=CN the Simplified edition; without l the title is Traditional. The
    // last row has a c that no panel answers to.
    const struct {
        const char* query;
        const char* title;
    } cases[] = {{"?a=S&c=10", "票券成交篩選"},
                 {"?a=S&c=10&l=CN", "票券成交筛选"},
                 {"?a=S&c=12", "票券成交明細"},
                 {"?a=S&c=12&l=CN", "票券成交明细"},
                 {"?a=S&c=13", "查無資料"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        Load(SiteUrl(std::string(simweb::WebSite::kChequeRatePath) + c.query));
        EXPECT_EQ(c.title, std::string(ctrl_.GetLocationName()));
    }
}

TEST_F(SimWebTest, UnknownArticleIsNotFound) {
    Load(SiteUrl(simweb::WebSite::NewsDetailPath(999)));
    EXPECT_EQ("查無新聞資料。", Eval("document.body.innerText"));
}

// The system notices' page lists every notice of the site with its link.
TEST_F(SimWebTest, SystemNoticePageListsTheNotices) {
    Load(SiteUrl("/sorviksite/SysNotice.aspx"));
    EXPECT_EQ("系統公告", Eval("document.title"));
    EXPECT_NE(std::string::npos, Eval("document.body.innerText").find("系統維護"));
    EXPECT_NE(std::string::npos, Eval("document.links[0].href").find(simweb::WebSite::NoticePath(1)));
}

TEST_F(SimWebTest, UserCenterShowsUserFromSessionHeaderAndVersionFromHost) {
    // The user's name travels as an extra request header, which needs its closing CRLF. It holds
    // markup on purpose: were it put into the page as HTML, textContent would give the name
    // without the <b> tags.
    ASSERT_TRUE(ctrl_.Navigate(SiteUrl(simweb::WebSite::kUserCenterPath).c_str(), 0, nullptr, "UserID: <b>王小明</b>\r\n"));
    ASSERT_EQ(0, ctrl_.WaitForDocComplete(15000));
    EXPECT_EQ("<b>王小明</b>", Eval("document.getElementById('user').textContent"));  // shown as text
    // The value TestHost::GetEnvValue answers for APPVERSION.
    EXPECT_EQ("6.2.0.15", Eval("document.getElementById('version').textContent"));
}

// One login attempt and the title of the page that must follow it. The name becomes part of the
// test's name, so it may hold only letters, digits and underscores.
struct LoginCase {
    const char* name;
    const char* id;
    const char* password;
    const char* title;
};

// Only the parameter interface is added, because SimWebTest already brings in ::testing::Test;
// TestWithParam would add that base a second time.
class SimWebLoginTest : public SimWebTest, public ::testing::WithParamInterface<LoginCase> {};

TEST_P(SimWebLoginTest, BrokerWebLoginByFillingForm) {
    Load(SiteUrl(simweb::WebSite::kBrokerLoginPath));
    ASSERT_TRUE(ctrl_.SetFieldValue("ID", GetParam().id));
    ASSERT_TRUE(ctrl_.SetFieldValue("PWD", GetParam().password));
    ASSERT_TRUE(ctrl_.SubmitForm(0));
    // Waits for the answer to the posted form, since the title checked next must be that of the
    // new document and not of the form.
    ASSERT_EQ(0, ctrl_.WaitForDocComplete(15000));
    EXPECT_EQ(GetParam().title, std::string(ctrl_.GetLocationName()));
}

INSTANTIATE_TEST_SUITE_P(Logins, SimWebLoginTest,
                         ::testing::Values(LoginCase{"Accepted", "A123456789", "pw-from-settings", "登入成功"},
                                           LoginCase{"WrongPassword", "A123456789", "guess", "登入失敗"},
                                           LoginCase{"Empty", "", "", "登入失敗"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SimWebTest, MaskedAccountOnLoginPage) {
    // The form's fields as a browser would post them, sent directly so that the test does not
    // depend on filling in the form.
    const std::string body = "ID=A123456789&PWD=pw-from-settings";
    ASSERT_TRUE(ctrl_.Navigate(SiteUrl(simweb::WebSite::kBrokerLoginPath).c_str(), 0, nullptr, nullptr, body.data(),
                               static_cast<DWORD>(body.size())));
    ASSERT_EQ(0, ctrl_.WaitForDocComplete(15000));
    // The mask keeps the length: of the ten characters the first three and the last two stay, and
    // the five between become stars.
    EXPECT_EQ("A12*****89", Eval("document.getElementById('who').textContent"));
}

TEST_F(SimWebTest, PicturesOfNewsDetailAndNoticeInPane) {
    // A pane: caption strip over the page, as the news pane's detail shows it.
    ctrl_.DestroyWindow();
    // A window class takes a system colour as its brush when given the colour's index plus one.
    ASSERT_TRUE(pane_.CreateEx(0, AfxRegisterWndClass(0, nullptr, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)),
                               "新聞內容", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 560, 400), nullptr, 0));
    CStatic caption;
    ASSERT_TRUE(caption.Create("新聞內容　台積電第三季營收創新高", WS_CHILD | WS_VISIBLE, CRect(4, 2, 556, 22), &pane_));
    CRect client;
    pane_.GetClientRect(&client);
    CQVHtmlCtrl page;
    // The page starts at 24, just under the caption that ends at 22, and fills the rest of the
    // client area.
    ASSERT_TRUE(page.Create(CRect(0, 24, client.right, client.bottom), &pane_, 9081));
    page.SetHtmlExternal(&host_);
    ASSERT_TRUE(page.Navigate(SiteUrl(simweb::WebSite::NewsDetailPath(1)).c_str()));
    ASSERT_EQ(0, page.WaitForDocComplete(15000));
    EXPECT_NE(-1, page.GetHtmlBody().Find("12.4%"));
    // The condition is never true, so messages are pumped for the whole 400 ms; this gives the
    // page time to paint before its picture is taken.
    win32ui::PumpMessagesUntil([] { return false; }, 400);
    Picture(page, "news-detail");
    caption.SetWindowText("公告　系統維護公告");
    ASSERT_TRUE(page.Navigate(SiteUrl(simweb::WebSite::NoticePath(1)).c_str()));
    ASSERT_EQ(0, page.WaitForDocComplete(15000));
    EXPECT_NE(-1, page.GetHtmlBody().Find("系統維護"));
    win32ui::PumpMessagesUntil([] { return false; }, 400);
    Picture(page, "notice");
    // The page goes before the pane that is its parent. Both are destroyed here, while the local
    // window objects still exist.
    page.DestroyWindow();
    pane_.DestroyWindow();
}

// Every page kind of the tick panes: its page, the same figures for the same
// symbol each time, other figures for another symbol; the company pages only
// for a company the site knows.
TEST(SimTickPages, EveryKindGivesItsPageAndTheSameFiguresEachTime) {
    const struct {
        int kind;
        const char* title;
    } kinds[] = {{3, "公司基本資料"}, {4, "財務資料"}, {5, "股利資訊"},  {7, "法人進出"},   {8, "融資融券"},
                 {10, "主力進出"},    {11, "基本資訊"}, {12, "董監持股"}, {13, "財務比率"},   {14, "損益資訊"},
                 {18, "權證資訊"},    {19, "技術指標"}, {20, "券商分點"}, {21, "期貨資訊"},   {39, "重大公告"},
                 {40, "選擇權資訊"},  {41, "營收資訊"}, {45, "產業資訊"}, {46, "買賣分點"}};
    const sim::Exchange ex(sim::kQuoteSeed, 20261229);
    // A fixed moment, 14:00 on the exchange's own day, so that two calls with the same arguments
    // can be compared as whole strings.
    const int64_t now = sim::ExchangeMs(20261229, 14 * 3600);
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.kind);
        const std::string page = simweb::TickPageBody(k.kind, "2330.TW", ex, now);
        EXPECT_NE(std::string::npos, page.find(std::string("<title>") + k.title + "</title>"));
        EXPECT_EQ(page, simweb::TickPageBody(k.kind, "2330.TW", ex, now));
        // Kind 3 is left out of the comparison between symbols; each other kind must differ
        // between 2330.TW and 1101.TW.
        if (k.kind != 3)
            EXPECT_NE(page, simweb::TickPageBody(k.kind, "1101.TW", ex, now)) << "figures drawn by symbol";
    }
    EXPECT_EQ("", simweb::TickPageBody(3, "9999.TW", ex, now));
    EXPECT_EQ("", simweb::TickPageBody(11, "9999.TW", ex, now));
    EXPECT_EQ("", simweb::TickPageBody(7, "9999.TW", ex, now));
    // Numbers on either side of the known kinds and in the gaps between them give an empty body,
    // even for a symbol the site knows.
    for (int kind : {0, 1, 2, 6, 9, 47, 99}) EXPECT_EQ("", simweb::TickPageBody(kind, "2330.TW", ex, now)) << kind;
}

// The year's sums of the revenue page start again in January.
TEST(SimTickPages, RevenueSumsStartEachJanuary) {
    const sim::Exchange ex(sim::kQuoteSeed, 20261229);
    const std::string page = simweb::TickPageBody(41, "2330.TW", ex, sim::ExchangeMs(20261229, 14 * 3600));
    // Returns the cell texts of a month's row. It finds the month between '>' and '<', goes back
    // to the <tr> before it, then takes each <td> up to the row's </tr>. A cell's text runs from
    // the end of its opening tag to the next '<', so "<td class=a>1,234</td>" gives "1,234".
    auto cells = [&](const std::string& month) {
        const size_t row = page.rfind("<tr>", page.find(">" + month + "<"));
        std::vector<std::string> out;
        for (size_t at = page.find("<td", row); at != std::string::npos && at < page.find("</tr>", row);
             at = page.find("<td", at + 1)) {
            const size_t open = page.find('>', at) + 1;
            out.push_back(page.substr(open, page.find('<', open) - open));
        }
        return out;
    };
    const std::vector<std::string> january = cells("2026/01"), february = cells("2026/02");
    ASSERT_EQ(7u, january.size());
    ASSERT_EQ(7u, february.size());
    // Cell 1 is the month's revenue and cell 5 the sum since January.
    EXPECT_EQ(january[1], january[5]) << "January's sum is its own revenue";
    auto number = [](std::string text) {
        // stoll stops at the first comma and would read "1,234" as 1, so the separators are
        // removed first.
        std::erase(text, ',');
        return std::stoll(text);
    };
    // February's sum is January's plus its own revenue: with 100 and then 80, the cell must read
    // 180.
    EXPECT_EQ(number(january[5]) + number(february[1]), number(february[5]));
}

} // namespace
