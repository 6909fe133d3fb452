// The main frame's side of the broker's web functions: the answer of a web
// function (message 0x536, kind 6) opens each of its addresses in the
// desktop's browser when it is an http or https page of a trusted host, and
// refuses the others with a message naming the host; other kinds of the
// message are not the frame's.
#include "frame_fixture.h"

#include "app/mainframe/menucommandmap.h"
#include "kit/xtpcommandbars.h"
#include "qvtrade/tradecenter.h"
#include "web/websettings.h"
#include "win32/msgbox.h"
#include "win32/process.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace frametest {
namespace {

// Stands in for the desktop's launcher. It keeps the last argument of each command, where the test
// expects the address, and an empty command is recorded as an empty string so that it still shows
// in the comparison.
std::vector<std::string> g_launched;
bool RecordLaunch(const std::vector<std::string>& argv) {
    g_launched.push_back(argv.empty() ? std::string() : argv.back());
    return true;
}

class FrameWebFunctions : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        g_launched.clear();
        win32::SetShellLauncher(RecordLaunch);
        // One host is given without a port and one with its port. The first case below opens a
        // page on each of them.
        web::SetTrustedHosts({"broker.example", "127.0.0.1:8123"});
        // Every message box is answered with OK at once, so a refusal does not hold up the test,
        // and the texts are kept in the order of the refusals.
        boxes_.Install(win32ui::SetMessageBoxResponder, [this](const win32ui::MessageBoxEvent& e) {
            boxTexts_.push_back(e.text);
            return IDOK;
        });
    }
    void TearDown() override {
        boxes_.Restore();
        web::SetTrustedHosts({});
        win32::SetShellLauncher(nullptr);
        FrameTest::TearDown();
    }
    // The answer lives on this stack frame. SendMessage returns only after the handler has run, so
    // the pointer stays valid for as long as the frame reads it.
    LRESULT Answer(WPARAM kind, const char* function, const char* xml) {
        VTWebFuncAnswer answer{function, xml};
        return ::SendMessage(hFrame, WM_VT_TRADE_REPORT, kind, reinterpret_cast<LPARAM>(&answer));
    }
    std::vector<std::string> boxTexts_;
    sorvik::test::ScopedResponder<win32ui::MessageBoxResponder> boxes_;
};

TEST_F(FrameWebFunctions, TheAnswersTrustedPagesOpenAndTheOthersAreRefused) {
    struct Case {
        const char* function;
        const char* xml;
        std::vector<std::string> opened;
        std::vector<std::string> refusedHosts;
    };
    // In the second case the ftp address is refused although its host is trusted,
    // elsewhere.example is refused for its host, and the unfilled placeholder is refused with an
    // empty host name. The fourth address opens, and the empty element is neither opened nor
    // refused: one launch and three boxes from five elements. In the first case the blanks around
    // an address are dropped.
    const Case cases[] = {
        {"eCACenterTrust",
         "<Info><Data>http://broker.example/broker/web/catrust.aspx?t=0a1b</Data>"
         "<Data> https://127.0.0.1:8123/ca/list.aspx </Data></Info>",
         {"http://broker.example/broker/web/catrust.aspx?t=0a1b", "https://127.0.0.1:8123/ca/list.aspx"},
         {}},
        {"eFundWeb",
         "<Info><Data>ftp://broker.example/fund</Data><Data>http://elsewhere.example/fund.aspx?t=99</Data>"
         "<Data>http://[SORVIK.HTMLSERVER]/broker/web/fund.aspx?t=1</Data>"
         "<Data>http://broker.example/broker/web/fund.aspx?t=2</Data><Data></Data></Info>",
         {"http://broker.example/broker/web/fund.aspx?t=2"},
         {"broker.example", "elsewhere.example", ""}},
        {"eChangPwdTrust", "<Info/>", {}, {}},
        {"eChangPwdTrust", "not xml <", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        g_launched.clear();
        boxTexts_.clear();
        // The frame answers 1 for its own kind even when the XML holds no address or cannot be
        // read.
        EXPECT_EQ(Answer(VT_REPORT_WEBFUNC, c.function, c.xml), 1);
        EXPECT_EQ(g_launched, c.opened);
        // The loop below reads both lists by the same index, so a different count has to end the
        // test here.
        ASSERT_EQ(boxTexts_.size(), c.refusedHosts.size());
        for (size_t i = 0; i < boxTexts_.size(); ++i) {
            CString expected;
            expected.Format(CStrUtil::LoadResourceString(57833), c.refusedHosts[i].c_str());
            EXPECT_EQ(boxTexts_[i], expected.GetString());
            EXPECT_EQ(boxTexts_[i].find("t=99"), std::string::npos) << "the ticket is not shown";
        }
    }
}

TEST_F(FrameWebFunctions, OtherReportsAndAMissingTradeLibraryDoNothing) {
    // The address is on a trusted host, so only the kind 101 keeps it from being opened.
    EXPECT_EQ(Answer(101, "eFundWeb", "<Info><Data>http://broker.example/a</Data></Info>"), 0);
    // The right kind without an answer behind it gives 0, where a real answer gives 1.
    EXPECT_EQ(::SendMessage(hFrame, WM_VT_TRADE_REPORT, VT_REPORT_WEBFUNC, 0), 0);
    for (UINT command : {CMainFrame::kCmdFundWeb, CMainFrame::kCmdCACenterTrust, CMainFrame::kCmdChangePwdTrust})
        frame->OnBrokerWebFunction(command);
    win32ui::PumpPendingMessages();
    EXPECT_TRUE(g_launched.empty());
    EXPECT_TRUE(boxTexts_.empty());
}

// The account menu offers the fund page (9615) in both editions; a picture
// of the opened menu for a person to look at (into SORVIK_FRAME_PICTURES when
// it names a folder, else the test's home).
class FrameWebFunctionMenu : public FrameTest, public ::testing::WithParamInterface<sorvik::res::Edition> {
protected:
    // The edition is set in the constructor, so it is in place before SetUp runs.
    FrameWebFunctionMenu() { edition = GetParam(); }
};

TEST_P(FrameWebFunctionMenu, TheAccountMenuOffersTheFundPage) {
    const bool tw = GetParam() == sorvik::res::Edition::Traditional;
    frame->ShowWindow(SW_RESTORE);
    frame->MoveWindow(0, 0, 1200, 700);
    frame->SendMessage(WM_COMMAND, 6225, 0);
    // The layout is brought up to date and pending messages are handled first, because the click
    // further down is aimed at the control's rectangle.
    frame->RecalcLayout();
    win32ui::PumpPendingMessages();
    CXTPMenuBar* bar = frame->GetCommandBars()->GetMenuBar();
    ASSERT_TRUE(bar);
    CXTPControl* account = nullptr;
    for (int i = 0; i < bar->GetControlCount(); ++i)
        if (bar->GetControl(i)->GetCaption() == (tw ? "帳務" : "账务"))
            account = bar->GetControl(i);
    ASSERT_TRUE(account);
    auto* popup = dynamic_cast<CXTPControlPopup*>(account);
    ASSERT_TRUE(popup && popup->GetCommandBar());
    CXTPControl* fund = nullptr;
    for (int i = 0; i < popup->GetCommandBar()->GetControlCount(); ++i)
        if (popup->GetCommandBar()->GetControl(i)->GetCaption() == (tw ? "基金網路下單" : "基金网络下单"))
            fund = popup->GetCommandBar()->GetControl(i);
    ASSERT_TRUE(fund);
    // The item's address names the fund command.
    CString url, caption, desc;
    bool found = false;
    // Tables 0 to 4 are searched for the item's id. A missing table is skipped and the first hit
    // ends the search, so url holds the address from that table.
    for (int t = 0; t < 5 && !found; ++t)
        if (CMenuCommandMap* table = frame->GetUrlTable(t))
            found = table->Lookup(static_cast<UINT>(fund->GetID()), url, caption, desc) == TRUE;
    ASSERT_TRUE(found);
    EXPECT_EQ(url, "command://sz_MAP_BRV_FUNDWEB");
    UINT command = 0;
    // This closes the chain from the caption to the id, the address, the command name and at last
    // the command number.
    ASSERT_TRUE(GetMenuConfig()->LookupCommandName("sz_MAP_BRV_FUNDWEB", command));
    EXPECT_EQ(command, CMainFrame::kCmdFundWeb);

    const char* wanted = std::getenv("SORVIK_FRAME_PICTURES");
    const std::string path =
        (std::filesystem::path(wanted ? wanted : home->str()) / (std::string("menu-account-") + (tw ? "tw" : "cn") + ".png"))
            .string();
    bool rendered = false;
    // The responder writes to rendered and reads path by reference, so it is removed again before
    // these locals go away.
    xtpkit::SetPopupBarResponder([&](CXTPPopupBar* shown) {
        shown->UpdateWindow();
        rendered = win32ui::RenderWindowToPng(shown->GetSafeHwnd(), path.c_str());
        return 0;
    });
    CPoint p = account->GetRect().CenterPoint();
    win32ui::SimulateMouse(bar->GetSafeHwnd(), WM_LBUTTONDOWN, p.x, p.y, MK_LBUTTON);
    win32ui::PumpPendingMessages();
    xtpkit::SetPopupBarResponder(nullptr);
    EXPECT_TRUE(rendered);
}

INSTANTIATE_TEST_SUITE_P(Editions, FrameWebFunctionMenu,
                         ::testing::Values(sorvik::res::Edition::Traditional, sorvik::res::Edition::Simplified));

} // namespace
} // namespace frametest
