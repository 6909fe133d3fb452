// The report settings of a main frame through the application's accessor.
#include "trade/acct/acctsettings.h"

#include "app/mainframe/mainframe.h"
#include "common/base/qvcpathmgr.h"
#include "resources/ui.h"
#include "test_home.h"
#include "win32/wndtest.h"
#include "zirevu/regconfig.h"

#include <gtest/gtest.h>

namespace {

TEST(ReportFrameSettings, WithoutAFrameNothingIsKept) {
    CReportFrameSettings settings;
    EXPECT_EQ(settings.GetMatchColorSet(nullptr), 0) << "no frame: the dark colour table";
    EXPECT_EQ(settings.GetMatchPage(nullptr), 0);
    EXPECT_EQ(settings.GetFXOIPage(nullptr), 0);
    EXPECT_TRUE(settings.GetReportSymbol(nullptr).IsEmpty());
    settings.SetMatchPage(nullptr, 3);
    settings.SetFXOIPage(nullptr, 2);
    settings.SetReportSymbol(nullptr, "2330.TW");
    EXPECT_EQ(settings.GetMatchPage(nullptr), 0);
    EXPECT_TRUE(settings.GetReportSymbol(nullptr).IsEmpty());

    // A window that is not a main frame (the frame manager) counts as none.
    CWnd other;
    settings.SetMatchPage(&other, 3);
    EXPECT_EQ(settings.GetMatchPage(&other), 0);
    EXPECT_EQ(settings.GetMatchColorSet(&other), 0);
}

class ReportFrameSettingsOfFrame : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        sorvik::res::InstallResourceLoaders();
        ASSERT_TRUE(GetQvcPathMgr().Init());
        frame.SetFrameNumber(1);
    }

    sorvik::test::TempHome home;
    CMainFrame frame;
    CReportFrameSettings settings;
};

TEST_F(ReportFrameSettingsOfFrame, ReadsAndWritesTheFramesValues) {
    settings.SetMatchPage(&frame, 4);
    settings.SetFXOIPage(&frame, 2);
    frame.SetMatchColorSet(1);
    EXPECT_EQ(settings.GetMatchPage(&frame), 4);
    EXPECT_EQ(frame.GetMatchPage(), 4);
    EXPECT_EQ(settings.GetFXOIPage(&frame), 2);
    EXPECT_EQ(frame.GetFxoiPage(), 2);
    EXPECT_EQ(settings.GetMatchColorSet(&frame), 1);

    CString symbol = "2330.TW";
    settings.SetReportSymbol(&frame, symbol);
    symbol = "1101.TW";
    EXPECT_EQ(settings.GetReportSymbol(&frame), "2330.TW") << "the setter keeps a copy";
    CString read = settings.GetReportSymbol(&frame);
    read = "x";
    EXPECT_EQ(frame.GetReportSymbol(), "2330.TW") << "the getter gives a copy";
}

TEST_F(ReportFrameSettingsOfFrame, RegistryValuesLoadedAndUnreadableOnesGiveZero) {
    {
        CRegConfig reg;
        ASSERT_TRUE(reg.Init(frame.GetRegistryPath()));
        ASSERT_TRUE(reg.Save("Setting", "MatchColorSet", 1));
        ASSERT_TRUE(reg.Save("Setting", "MatchPage", "four"));   // not a number
        ASSERT_TRUE(reg.Save("Setting", "FXOIPage", "2"));       // a decimal text
    }
    frame.SetMatchPage(3);
    frame.LoadSettings();
    EXPECT_EQ(settings.GetMatchColorSet(&frame), 1);
    EXPECT_EQ(settings.GetMatchPage(&frame), 0);
    EXPECT_EQ(settings.GetFXOIPage(&frame), 2);
    EXPECT_TRUE(settings.GetReportSymbol(&frame).IsEmpty()) << "the report symbol is not stored";

    settings.SetMatchPage(&frame, 4);
    settings.SetReportSymbol(&frame, "2330.TW");
    frame.SaveSettings();
    CRegConfig reg;
    ASSERT_TRUE(reg.Init(frame.GetRegistryPath()));
    EXPECT_EQ(reg.LoadInt("Setting", "MatchPage", -1), 4);
    CString stored;
    EXPECT_FALSE(reg.Load("Setting", "ReportSymbol", stored));
}

} // namespace
