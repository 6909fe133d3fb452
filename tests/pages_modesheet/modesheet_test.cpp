// The mode settings sheet base: caption, OK and Cancel at the right without
// Apply and Help, the apply walk over opened pages only, the page's
// initialised flag, and one open sheet of a kind at a time.
#include "pages/modes/modesheet.h"

#include "common/base/appwnd.h"
#include "app/framemgr/framemgr.h"
#include "pages/modes/modedata.h"
#include "qvcommon/qvcommon.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "win32/commctrlex.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

class TestPage : public CModePropertyPage {
public:
    explicit TestPage(UINT id) : CModePropertyPage(id) {}
    BOOL refuse = FALSE;
    int applied = 0;
    int shown = 0;
    BOOL ApplyChanges() override {
        ++applied;
        return !refuse;
    }
    void InitControls() override { ++shown; }
    BOOL OnInitDialog() override {
        CModePropertyPage::OnInitDialog();
        InitControls();
        return TRUE;
    }
    BOOL OnApply() override { return ApplyChanges(); }
};

class ModeSheet : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        sorvik::res::InstallResourceLoaders();
        for (const char* xml : {
                 "<dialog id=\"54790\" caption=\"一般\" width=\"180\" height=\"90\" style=\"WS_CHILD|WS_CAPTION\">"
                 "<control id=\"3001\" class=\"Edit\" x=\"10\" y=\"10\" width=\"40\" height=\"12\"/></dialog>",
                 "<dialog id=\"54791\" caption=\"圖形\" width=\"180\" height=\"90\" style=\"WS_CHILD|WS_CAPTION\">"
                 "<control id=\"3002\" class=\"Button\" x=\"10\" y=\"10\" width=\"80\" height=\"12\" "
                 "style=\"BS_AUTOCHECKBOX\" text=\"顯示\"/></dialog>"})
            ASSERT_TRUE(AfxRegisterDialogTemplate(xml));
        win32ui::SetMessageBoxResponder([](const win32ui::MessageBoxEvent&) { return IDYES; });
    }
    void TearDown() override {
        win32ui::SetDialogResponder(nullptr);
        win32ui::SetMessageBoxResponder(nullptr);
    }
    // A name of this test process alone, so parallel runs do not meet.
    static CString Kind(const char* tag) {
        CString name;
        name.Format("sorvik-test-sheet-%s-%d", tag, static_cast<int>(::getpid()));
        return name;
    }
};

TEST_F(ModeSheet, CaptionButtonsAndTheApplyWalk) {
    TestPage general(54790), chart(54791);
    CModePropertySheet sheet(Kind("walk"), nullptr, 9);
    sheet.AddPage(&general);
    sheet.AddPage(&chart);
    const CString expectedCaption = CStrUtil::LoadResourceString(36010) + "設定";
    EXPECT_EQ(sheet.GetCaptionText(), expectedCaption);
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& ev) {
        HWND h = ev.hDlg;
        EXPECT_EQ(::GetDlgItem(h, ID_APPLY_NOW), nullptr);
        EXPECT_EQ(::GetDlgItem(h, IDHELP), nullptr);
        HWND ok = ::GetDlgItem(h, IDOK);
        HWND cancel = ::GetDlgItem(h, IDCANCEL);
        ASSERT_TRUE(ok && cancel);
        char text[64] = {};
        ::GetWindowText(ok, text, sizeof text);
        EXPECT_EQ(std::string(text), CStrUtil::LoadResourceString(36041).GetString());
        CRect okRect, cancelRect, tabRect;
        ::GetWindowRect(ok, &okRect);
        ::GetWindowRect(cancel, &cancelRect);
        sheet.GetTabControl()->GetWindowRect(&tabRect);
        EXPECT_EQ(cancelRect.right, tabRect.right);
        EXPECT_LT(okRect.right, cancelRect.left);
        // Only the first page is open: the walk applies it alone.
        EXPECT_TRUE(general.IsInitialized());
        EXPECT_FALSE(chart.IsInitialized());
        EXPECT_TRUE(sheet.ApplyAllPages());
        EXPECT_EQ(general.applied, 1);
        EXPECT_EQ(chart.applied, 0);
        // A refusing page stops the walk and keeps the sheet open on OK.
        sheet.SetActivePage(1);
        EXPECT_TRUE(chart.IsInitialized());
        general.refuse = TRUE;
        EXPECT_FALSE(sheet.ApplyAllPages());
        EXPECT_EQ(chart.applied, 0);
        win32ui::ClickDlgItem(h, IDOK);
        EXPECT_FALSE(sheet.IsEnded());
        general.refuse = FALSE;
        win32ui::ClickDlgItem(h, IDOK);
    });
    EXPECT_EQ(qvDoModal(&sheet), IDOK);
    // The pages' windows are gone; the objects stay.
    EXPECT_FALSE(general.IsInitialized());
    EXPECT_FALSE(chart.IsInitialized());
    EXPECT_GE(chart.applied, 1);
}

TEST_F(ModeSheet, ANewSheetOfTheKindCancelsTheOpenOne) {
    TestPage first(54790);
    CModePropertySheet older(Kind("single"), nullptr, 5);
    older.AddPage(&first);
    EXPECT_TRUE(older.HasMutex());
    INT_PTR newer = 0;
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& ev) {
        if (ev.hDlg != older.GetSafeHwnd()) {
            win32ui::ClickDlgItem(ev.hDlg, IDOK);
            return;
        }
        TestPage second(54790);
        CModePropertySheet sheet(Kind("single"), nullptr, 5);   // closes the open one
        sheet.AddPage(&second);
        EXPECT_TRUE(older.IsEnded());
        // A sheet of another kind leaves this one alone.
        TestPage third(54790);
        CModePropertySheet other(Kind("other"), nullptr, 8);
        other.AddPage(&third);
        newer = qvDoModal(&sheet);
    });
    EXPECT_EQ(qvDoModal(&older), IDCANCEL);
    EXPECT_EQ(newer, IDOK);
}

TEST_F(ModeSheet, NoInstanceNameNoMutexAndAskApplyFollowsTheAnswer) {
    CModePropertySheet sheet(CString(), nullptr, 1);
    EXPECT_FALSE(sheet.HasMutex());
    EXPECT_EQ(sheet.GetInstanceMessage(), 0u);
    std::string asked;
    qvSetMessageResponder([&](const QvMessageBox& box) {
        asked = box.text;
        return IDNO;
    });
    EXPECT_FALSE(sheet.AskApply());
    CString expected;
    expected.Format(CStrUtil::LoadResourceString(36044).GetString(), CStrUtil::LoadResourceString(5051).GetString());
    EXPECT_EQ(asked, expected.GetString());
    qvSetMessageResponder([](const QvMessageBox&) { return IDYES; });
    EXPECT_TRUE(sheet.AskApply());
    qvSetMessageResponder(nullptr);
    EXPECT_NE(sheet.GetModeData(), nullptr);
    EXPECT_EQ(sheet.GetModeData(), CModePropertySheet(CString(), nullptr, 2).GetModeData());
}

class DefaultsSheet : public CModePropertySheet {
public:
    using CModePropertySheet::CModePropertySheet;
    int restored = 0;
    int saved = 0;
    void OnRestoreDefault() override { ++restored; }
    BOOL OnSaveAsDefault() override {
        ++saved;
        return TRUE;
    }
};

// Under the frame manager the sheet shows restore (5052) and save (5051) at
// the right end of the tab strip, 6 pixels apart, and their clicks reach the
// sheet's two virtuals.
TEST_F(ModeSheet, DefaultButtonsAtTheRightOfTheTabs) {
    CWinApp app;
    auto* mgr = new CFrameMgr;
    ASSERT_TRUE(mgr->CreateEx(0, nullptr, "FrameMgr", WS_OVERLAPPED, CRect(0, 0, 10, 10), nullptr, 0));
    app.m_pMainWnd = mgr;
    ASSERT_EQ(GetFrameMgr(), mgr);
    mgr->SetSimpleMode(0);   // the full user interface
    TestPage general(54790);
    DefaultsSheet sheet(Kind("buttons"), nullptr, 9);
    sheet.AddPage(&general);
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& ev) {
        HWND save = ::GetDlgItem(ev.hDlg, 5051);
        HWND restore = ::GetDlgItem(ev.hDlg, 5052);
        ASSERT_TRUE(save && restore);
        CRect saveRect, restoreRect, tabRect;
        ::GetWindowRect(save, &saveRect);
        ::GetWindowRect(restore, &restoreRect);
        sheet.GetTabControl()->GetWindowRect(&tabRect);
        EXPECT_EQ(saveRect.right, tabRect.right);
        EXPECT_EQ(saveRect.top, tabRect.top);
        EXPECT_EQ(restoreRect.right + 6, saveRect.left);
        EXPECT_EQ(restoreRect.Width(), saveRect.Width());
        const char* dir = std::getenv("SORVIK_PICS");
        if (dir && *dir) {
            std::filesystem::create_directories(dir);
            win32ui::RenderWindowToPng(ev.hDlg, (std::string(dir) + "/mode-sheet-buttons.png").c_str());
        }
        win32ui::ClickDlgItem(ev.hDlg, 5052);
        win32ui::ClickDlgItem(ev.hDlg, 5051);
        win32ui::ClickDlgItem(ev.hDlg, IDCANCEL);
    });
    EXPECT_EQ(qvDoModal(&sheet), IDCANCEL);
    EXPECT_EQ(sheet.restored, 1);
    EXPECT_EQ(sheet.saved, 1);
    app.m_pMainWnd = nullptr;
    mgr->DestroyWindow();
}

// A page that makes its sheet's tabs low (no padding) as it opens, before
// the sheet places its default buttons.
class LowTabsPage : public TestPage {
public:
    using TestPage::TestPage;
    BOOL OnInitDialog() override {
        if (auto* sheet = dynamic_cast<CPropertySheet*>(GetParentSheet()))
            if (CTabCtrl* tab = sheet->GetTabControl())
                tab->SendMessage(TCM_SETPADDING, 0, MAKELPARAM(0, 0));
        return TestPage::OnInitDialog();
    }
};

// Tabs lower than the default buttons are made as tall as the buttons, with
// or without them, and the page and OK / Cancel move down below them; tabs
// already as tall stay as they are.
TEST_F(ModeSheet, TheTabStripIsAsTallAsTheDefaultButtons) {
    CWinApp app;
    auto* mgr = new CFrameMgr;
    ASSERT_TRUE(mgr->CreateEx(0, nullptr, "FrameMgr", WS_OVERLAPPED, CRect(0, 0, 10, 10), nullptr, 0));
    app.m_pMainWnd = mgr;
    mgr->SetSimpleMode(0);
    int tallWithButtons = 0;
    for (BOOL buttons : {TRUE, FALSE}) {
        SCOPED_TRACE(buttons ? "with buttons" : "without buttons");
        LowTabsPage general(54790);
        DefaultsSheet sheet(Kind("tall"), nullptr, 9);
        sheet.EnableDefaultButtons(buttons);
        sheet.AddPage(&general);
        win32ui::SetDialogResponder([&](const win32ui::DialogEvent& ev) {
            CRect item, tab, page, ok;
            ASSERT_TRUE(sheet.GetTabControl()->GetItemRect(0, &item));
            sheet.GetTabControl()->GetWindowRect(&tab);
            general.GetWindowRect(&page);
            ::GetWindowRect(::GetDlgItem(ev.hDlg, IDOK), &ok);
            HWND save = ::GetDlgItem(ev.hDlg, 5051);
            EXPECT_EQ(save != nullptr, buttons == TRUE);
            if (save) {
                CRect saveRect;
                ::GetWindowRect(save, &saveRect);
                EXPECT_EQ(item.Height(), saveRect.Height());
                tallWithButtons = item.Height();
            } else {
                EXPECT_EQ(item.Height(), tallWithButtons);
            }
            // The page starts below the strip and ends inside the tab
            // control; OK stays below the tab control.
            EXPECT_GE(page.top, tab.top + item.bottom);
            EXPECT_LE(page.bottom, tab.bottom);
            EXPECT_GE(ok.top, tab.bottom);
            const char* dir = std::getenv("SORVIK_PICS");
            if (dir && *dir && buttons) {
                std::filesystem::create_directories(dir);
                win32ui::RenderWindowToPng(ev.hDlg, (std::string(dir) + "/mode-sheet-low-tabs.png").c_str());
            }
            win32ui::ClickDlgItem(ev.hDlg, IDCANCEL);
        });
        EXPECT_EQ(qvDoModal(&sheet), IDCANCEL);
    }
    app.m_pMainWnd = nullptr;
    mgr->DestroyWindow();
}

} // namespace
