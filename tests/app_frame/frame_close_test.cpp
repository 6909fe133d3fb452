// Closing a main frame: the only frame asks string 230 first (No keeps it,
// Yes ends the program); a frame closed while the program closes saves its
// settings without asking.
#include "frame_fixture.h"

#include "common/menu/tradeconfigkeys.h"
#include "pages/dialogs/closechoicedlg.h"
#include "win32/dlg.h"
#include "win32/registry.h"

namespace frametest {
namespace {

// A value of the frame's settings section, -1 when missing.
int SettingValue(const CString& frameKey, LPCSTR name) {
    CRegConfig reg;
    if (!reg.Init(frameKey)) return -1;
    return reg.LoadInt("Setting", name, -1);
}

TEST_F(FrameTest, FrameIsOfItsClassWithItsNumber) {
    char name[64] = {};
    ::GetClassName(hFrame, name, sizeof name);
    EXPECT_STREQ(name, "SORVIKMainWnd");
    EXPECT_EQ(GetFrameNumberOfWnd(hFrame), 1);
    EXPECT_EQ(GetFrameNumberOfWnd(mgrHwnd), 0);
    EXPECT_EQ(GetFrameNumberOfWnd(nullptr), 0);
}

struct CloseCase {
    const char* name;
    int answer;
    bool frameStays;
};

class OnlyFrameClose : public FrameTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(OnlyFrameClose, AsksFirst) {
    answer = GetParam().answer;
    const CString key = frame->GetRegistryPath();
    ::SendMessage(hFrame, WM_CLOSE, 0, 0);
    if (GetParam().frameStays) win32ui::PumpPendingMessages();
    else win32ui::PumpMessagesUntil([&] { return !::IsWindow(hFrame); }, 5000);

    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].text.find(CStrUtil::LoadResourceString(57344).GetString()), std::string::npos);
    EXPECT_EQ(asked[0].type & 0xF, static_cast<UINT>(MB_YESNO));
    EXPECT_EQ(::IsWindow(hFrame) != FALSE, GetParam().frameStays);
    if (GetParam().frameStays) {
        EXPECT_FALSE(mgr->IsClosing());
        EXPECT_EQ(SettingValue(key, "ShowEasyBar"), -1);   // nothing saved
    } else {
        EXPECT_EQ(SettingValue(key, "ShowEasyBar"), 1);    // saved on the way out
    }
}

INSTANTIATE_TEST_SUITE_P(MainFrame, OnlyFrameClose,
                         ::testing::Values(CloseCase{"No_keeps_it", IDNO, true}, CloseCase{"Yes_ends_it", IDYES, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FrameTest, ClosedWhileTheProgramClosesSavesUnasked) {
    const CString key = frame->GetRegistryPath();
    frame->SetMatchPage(3);
    const int screen = frame->GetActiveScreen();
    mgr->SetClosing(TRUE);
    ::SendMessage(hFrame, WM_CLOSE, 0, 0);
    win32ui::PumpPendingMessages();
    EXPECT_TRUE(asked.empty());
    EXPECT_FALSE(::IsWindow(hFrame));
    EXPECT_EQ(SettingValue(key, "MatchPage"), 3);
    EXPECT_EQ(SettingValue(key, "LastWS"), screen);
}

} // namespace
} // namespace frametest

namespace frametest {
namespace {

struct SeveralCase {
    const char* name;
    int radio;      // the choice clicked (0: none)
    int end;        // the button that ends the question
    int framesLeft;
};

class SeveralFramesClose : public FrameTest, public ::testing::WithParamInterface<SeveralCase> {};

TEST_P(SeveralFramesClose, AsksWhetherTheWholeProgramCloses) {
    ASSERT_TRUE(mgr->CreateMainFrames(1, 0));
    ASSERT_EQ(mgr->GetMainFrameCount(), 2);
    CMainFrame* second = mgr->GetMainFrame(1);
    EXPECT_EQ(second->GetFrameNumber(), 2);
    EXPECT_EQ(GetFrameNumberOfWnd(second->m_hWnd), 2);
    const CString key = second->GetRegistryPath();
    EXPECT_TRUE(key.Right(2) == "\\2" || key.Right(9) == "\\2-Simple") << key.GetString();

    std::vector<UINT> shown;
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
        shown.push_back(e.templateId);
        if (GetParam().radio) win32ui::ClickDlgItem(e.hDlg, GetParam().radio);
        win32ui::ClickDlgItem(e.hDlg, GetParam().end);
    });
    HWND hSecond = second->m_hWnd;
    ::SendMessage(hSecond, WM_CLOSE, 0, 0);
    win32ui::PumpPendingMessages();
    win32ui::PumpPendingMessages();
    win32ui::SetDialogResponder(nullptr);
    EXPECT_TRUE(asked.empty()) << "the question is the close-choice dialog, not a message box";
    EXPECT_EQ(shown, std::vector<UINT>{CCloseChoiceDlg::kTemplate});
    const int left = (::IsWindow(hFrame) ? 1 : 0) + (::IsWindow(hSecond) ? 1 : 0);
    EXPECT_EQ(left, GetParam().framesLeft);
}

INSTANTIATE_TEST_SUITE_P(MainFrame, SeveralFramesClose,
                         ::testing::Values(SeveralCase{"Cancel_keeps_both", CCloseChoiceDlg::kAllWindows, IDCANCEL, 2},
                                           SeveralCase{"Ok_untouched_closes_this_one", 0, IDOK, 1},
                                           SeveralCase{"All_windows_closes_the_program", CCloseChoiceDlg::kAllWindows,
                                                       IDOK, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace frametest
