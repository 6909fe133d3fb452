// The about and program-information dialogs (57664, 6441): the caption takes
// the program's title, the three version lines are filled from their
// formats, the text is the dialog's own notice; in both editions.
#include "frame_fixture.h"

#include "app/mainframe/aboutdlg.h"
#include "resources/version.h"

#include <cstdlib>
#include <filesystem>

namespace frametest {
namespace {

std::string TextOf(HWND dlg, int id) {
    char buf[2048] = {};
    ::GetDlgItemText(dlg, id, buf, sizeof buf);
    return buf;
}

TEST(AboutLines, EachLineTakesItsTwoTexts) {
    CVerInfo info;
    info.text[0] = "Sorvik";
    info.text[3] = "索維克證券行情交易系統";
    const struct {
        UINT line;
        const char* format;
        const char* expected;
    } cases[] = {
        {IDC_ABOUT_COMPANY, "出品：%s　版號 %s", "出品：Sorvik　版號 1.0.0.1"},
        {IDC_ABOUT_PRODUCT, "%s　版本 %s", "索維克證券行情交易系統　版本 1.0.0.1 (2026-12-17)"},
        {IDC_ABOUT_COPYRIGHT, "Copyright © %s %s", "Copyright © 2026 Sorvik"},
        {IDC_ABOUT_COMPANY, "%s", "Sorvik"},              // fewer places take fewer texts
        {IDC_ABOUT_PRODUCT, "no places", "no places"},
        {IDC_ABOUT_TEXT, "%s %s", "%s %s"},             // not a version line
    };
    for (const auto& c : cases)
        EXPECT_EQ(CAboutDlg::FormatLine(c.line, c.format, info, "1.0.0.1", "1.0.0.1 (2026-12-17)", "2026").str(),
                  c.expected)
            << c.format;
}

class AboutDialogs : public FrameTest, public ::testing::WithParamInterface<sorvik::res::Edition> {
protected:
    void SetUp() override {
        edition = GetParam();
        FrameTest::SetUp();
    }
};

TEST_P(AboutDialogs, BothCommandsShowTheirDialogFilled) {
    const std::string title = CStrUtil::LoadResourceString(0xE000).str();
    for (const auto& [command, templ, text] : {std::tuple{57664u, kAboutDialog, 43785u},
                                               std::tuple{6441u, kProgramInfoDialog, 43786u}}) {
        SCOPED_TRACE(command);
        std::vector<UINT> shown;
        std::string caption, company, product, notice;
        win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
            shown.push_back(e.templateId);
            char buf[256] = {};
            ::GetWindowText(e.hDlg, buf, sizeof buf);
            caption = buf;
            company = TextOf(e.hDlg, IDC_ABOUT_COMPANY);
            product = TextOf(e.hDlg, IDC_ABOUT_PRODUCT);
            notice = TextOf(e.hDlg, IDC_ABOUT_TEXT);
            if (const char* folder = std::getenv("SORVIK_FRAME_PICTURES"))
                win32ui::RenderWindowToPng(
                    e.hDlg, (std::filesystem::path(folder) /
                             ("about-" + std::to_string(templ) + (edition == sorvik::res::Edition::Traditional ? "-tw" : "-cn") + ".png"))
                                .string()
                                .c_str());
            win32ui::ClickDlgItem(e.hDlg, IDOK);
        });
        frame->SendMessage(WM_COMMAND, command, 0);
        win32ui::SetDialogResponder(nullptr);
        ASSERT_EQ(shown, std::vector<UINT>{templ});
        EXPECT_NE(caption.find(title), std::string::npos) << caption;
        EXPECT_EQ(caption.find("%s"), std::string::npos);
        for (const std::string& line : {company, product}) {
            EXPECT_EQ(line.find("%s"), std::string::npos) << line;
            EXPECT_NE(line.find("1.0.0.1"), std::string::npos) << line;
        }
        EXPECT_EQ(notice, CStrUtil::LoadResourceString(text).str());
    }
}

INSTANTIATE_TEST_SUITE_P(MainFrame, AboutDialogs,
                         ::testing::Values(sorvik::res::Edition::Traditional, sorvik::res::Edition::Simplified),
                         [](const auto& info) {
                             return std::string(info.param == sorvik::res::Edition::Traditional ? "traditional"
                                                                                                 : "simplified");
                         });

} // namespace
} // namespace frametest
