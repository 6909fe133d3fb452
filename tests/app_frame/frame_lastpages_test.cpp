// The pages of the last run offered again (commands 6013 and 6014): the
// dialog lists the remembered pages that have a title and an address, all
// checked; OK reopens the checked ones, Cancel and the close box none; the
// frame is disabled while the dialog is up; the start offers them only when
// the user asked for it. Pictures in both editions.
#include "frame_fixture.h"

#include "app/doc/qvdoc.h"
#include "app/mainframe/lastpagesdlg.h"
#include "common/base/sysparam.h"
#include "keyboard.h"

#include <cstdlib>
#include <filesystem>

namespace frametest {
namespace {

class LastPagesTest : public FrameTest, public ::testing::WithParamInterface<sorvik::res::Edition> {
protected:
    LastPagesTest() { edition = GetParam(); }
    void Remember(int i, const char* title, const char* url) {
        CString key;
        key.Format("LastUrl%d", i);
        frame->GetRegistry().Save(frame->GetSettingSection(), key, url);
        key.Format("LastUrlTitle%d", i);
        frame->GetRegistry().Save(frame->GetSettingSection(), key, title);
    }
    std::string ActiveUrl() {
        CqvDoc* doc = frame->GetActiveDoc();
        return doc ? std::string(doc->GetUrlText().GetString()) : std::string();
    }
    CLastPagesDlg* Offer() {
        ::SendMessage(hFrame, WM_COMMAND, CMainFrame::kCmdRestorePages, 0);
        win32ui::PumpPendingMessages();
        CLastPagesDlg* dlg = frame->GetLastPagesDlg();
        return dlg && dlg->m_hWnd ? dlg : nullptr;
    }
};

TEST_P(LastPagesTest, TheCheckedPagesOpenAgain) {
    Remember(0, "", "module://5?100");      // no title: left out
    Remember(1, "Quotes", "module://4");
    Remember(2, "Home", "module://5?100");

    EXPECT_TRUE(frame->IsStartPagePending()) << "the frame's start leaves the start page pending";
    EXPECT_EQ(Offer(), nullptr) << "nothing while the start page is pending";
    frame->SetStartPagePending(FALSE);

    CLastPagesDlg* dlg = Offer();
    ASSERT_NE(dlg, nullptr);
    EXPECT_FALSE(frame->IsWindowEnabled());
    CCheckListBox& list = dlg->GetList();
    ASSERT_EQ(list.GetCount(), 2);
    CString text;
    list.GetText(0, text);
    EXPECT_STREQ(text, "Quotes");
    EXPECT_EQ(list.GetCheck(0), 1);
    EXPECT_EQ(list.GetCheck(1), 1);
    EXPECT_EQ(Offer(), dlg) << "one dialog at a time";

    const char* wanted = std::getenv("SORVIK_FRAME_PICTURES");
    const std::string tag = GetParam() == sorvik::res::Edition::Traditional ? "tw" : "cn";
    const std::string png =
        (std::filesystem::path(wanted ? wanted : home->str()) / ("lastpages-" + tag + ".png")).string();
    ASSERT_TRUE(win32ui::RenderWindowToPng(dlg->m_hWnd, png.c_str()));

    list.SetCheck(1, 0);
    ::SendMessage(dlg->m_hWnd, WM_COMMAND, IDOK, 0);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(frame->GetLastPagesDlg(), nullptr);
    EXPECT_TRUE(frame->IsWindowEnabled());
    EXPECT_EQ(ActiveUrl(), "module://4");
    EXPECT_TRUE(asked.empty()) << asked[0].text;
}

TEST_P(LastPagesTest, CancelAndTheCloseBoxReopenNothing) {
    Remember(0, "Quotes", "module://4");
    frame->SetStartPagePending(FALSE);
    for (UINT way : {UINT(WM_COMMAND), UINT(WM_CLOSE)}) {
        const std::string before = ActiveUrl();
        CLastPagesDlg* dlg = Offer();
        ASSERT_NE(dlg, nullptr);
        if (way == WM_COMMAND) ::SendMessage(dlg->m_hWnd, WM_COMMAND, IDCANCEL, 0);
        else ::SendMessage(dlg->m_hWnd, WM_CLOSE, 0, 0);
        win32ui::PumpPendingMessages();
        EXPECT_EQ(frame->GetLastPagesDlg(), nullptr);
        EXPECT_TRUE(frame->IsWindowEnabled());
        EXPECT_EQ(ActiveUrl(), before);
    }
    // Without remembered pages there is nothing to offer.
    for (int i = 0; i < 3; ++i) Remember(i, "", "");
    EXPECT_EQ(Offer(), nullptr);
    EXPECT_TRUE(frame->IsWindowEnabled());
}

// Remembered addresses without a title: the dialog comes up with an empty
// list, and OK reopens nothing.
TEST_P(LastPagesTest, PagesWithoutATitleLeaveAnEmptyList) {
    Remember(0, "", "module://4");
    Remember(1, "", "module://5?100");
    frame->SetStartPagePending(FALSE);
    const std::string before = ActiveUrl();
    CLastPagesDlg* dlg = Offer();
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->GetList().GetCount(), 0);
    ::SendMessage(dlg->m_hWnd, WM_COMMAND, IDOK, 0);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(frame->GetLastPagesDlg(), nullptr);
    EXPECT_TRUE(frame->IsWindowEnabled());
    EXPECT_EQ(ActiveUrl(), before);
}

TEST_P(LastPagesTest, TheStartOffersThePagesOnlyWhenTheUserAskedForIt) {
    Remember(0, "Quotes", "module://4");
    // After the first login the pages are offered once a run.
    g_pSysParam->SetUseLastPage(1);
    for (int login = 0; login < 2; ++login) {
        frame->OnLoginStateChanged(2);
        win32ui::PumpPendingMessages();
        CLastPagesDlg* dlg = frame->GetLastPagesDlg();
        EXPECT_EQ(dlg != nullptr && dlg->m_hWnd != nullptr, login == 0) << "login " << login;
        if (dlg && dlg->m_hWnd) ::SendMessage(dlg->m_hWnd, WM_COMMAND, IDCANCEL, 0);
        win32ui::PumpPendingMessages();
    }
    for (int on : {0, 1}) {
        g_pSysParam->SetUseLastPage(on);
        frame->PostPagesRestore();
        win32ui::PumpPendingMessages();
        EXPECT_EQ(frame->IsStartPagePending(), on == 0);
        CLastPagesDlg* dlg = frame->GetLastPagesDlg();
        EXPECT_EQ(dlg != nullptr && dlg->m_hWnd != nullptr, on == 1);
        if (dlg && dlg->m_hWnd) ::SendMessage(dlg->m_hWnd, WM_COMMAND, IDCANCEL, 0);
        win32ui::PumpPendingMessages();
    }
    EXPECT_TRUE(frame->IsWindowEnabled());
    g_pSysParam->SetUseLastPage(0);
}

// The user's own way through the dialog: a click on a row's box unticks
// that page, Enter answers OK, and only the page still ticked opens.
TEST_P(LastPagesTest, AClickOnABoxAndEnterReopenTheTickedPageOnly) {
    Remember(0, "Quotes", "module://4");
    Remember(1, "Home", "module://5?100");
    frame->SetStartPagePending(FALSE);
    CLastPagesDlg* dlg = Offer();
    ASSERT_NE(dlg, nullptr);
    CCheckListBox& list = dlg->GetList();
    ASSERT_EQ(list.GetCount(), 2);
    CRect row;
    ASSERT_NE(list.GetItemRect(1, &row), LB_ERR);
    ASSERT_TRUE(sorvik::test::ClickAt(list.m_hWnd, CPoint(row.left + 9, row.CenterPoint().y), false));
    EXPECT_EQ(list.GetCheck(1), 0) << "the click on the box unticks the page";
    EXPECT_EQ(list.GetCheck(0), 1);
    ASSERT_TRUE(sorvik::test::PressKey(VK_RETURN));
    win32ui::PumpPendingMessages();
    EXPECT_EQ(frame->GetLastPagesDlg(), nullptr) << "Enter answers the dialog";
    EXPECT_TRUE(frame->IsWindowEnabled());
    EXPECT_EQ(ActiveUrl(), "module://4");
}

INSTANTIATE_TEST_SUITE_P(Editions, LastPagesTest,
                         ::testing::Values(sorvik::res::Edition::Traditional, sorvik::res::Edition::Simplified),
                         [](const auto& info) {
                             return std::string(info.param == sorvik::res::Edition::Traditional ? "traditional" : "simplified");
                         });

} // namespace
} // namespace frametest
