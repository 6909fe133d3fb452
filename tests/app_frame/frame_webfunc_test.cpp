// The main frame's side of the broker's web functions: the answer of a web
// function (message 0x536, kind 6) opens each of its addresses in the
// desktop's browser when it is an http or https page of a trusted host, and
// refuses the others with a message naming the host; other kinds of the
// message are not the frame's.
#include "frame_fixture.h"

#include "qvtrade/tradecenter.h"
#include "web/websettings.h"
#include "win32/msgbox.h"
#include "win32/process.h"

#include <string>
#include <vector>

namespace frametest {
namespace {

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
        web::SetTrustedHosts({"broker.example", "127.0.0.1:8123"});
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
        EXPECT_EQ(Answer(VT_REPORT_WEBFUNC, c.function, c.xml), 1);
        EXPECT_EQ(g_launched, c.opened);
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
    EXPECT_EQ(Answer(101, "eFundWeb", "<Info><Data>http://broker.example/a</Data></Info>"), 0);
    EXPECT_EQ(::SendMessage(hFrame, WM_VT_TRADE_REPORT, VT_REPORT_WEBFUNC, 0), 0);
    for (UINT command : {CMainFrame::kCmdFundWeb, CMainFrame::kCmdCACenterTrust, CMainFrame::kCmdChangePwdTrust})
        frame->OnBrokerWebFunction(command);
    win32ui::PumpPendingMessages();
    EXPECT_TRUE(g_launched.empty());
    EXPECT_TRUE(boxTexts_.empty());
}

} // namespace
} // namespace frametest
