// The chart style dialogs: the new style's name, the choice of a style and
// the management dialog (order, delete, in-place rename, ticks, save).
#include "chart/chartstyledlg.h"

#include "chart/kchartmodedata.h"
#include "qvcommon/qvcommon.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "run_dialog.h"
#include "test_home.h"
#include "win32/afxdlgs.h"
#include "win32/msgbox.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

class StyleDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        sorvik::res::InstallResourceLoaders();
        qvSetMessageResponder([this](const QvMessageBox& box) {
            messages.push_back(box.text);
            return IDOK;
        });
        win32ui::SetMessageBoxResponder([this](const win32ui::MessageBoxEvent& ev) {
            messages.push_back(ev.text);
            return IDOK;
        });
        for (const char* name : {"Trend", "Band", "Volume"}) {
            CKChartModeData r;
            r.SetFreq(8);
            styles.AddStyle(name, r);
        }
        styles.SetChecked("Trend", 1);
        styles.SetChecked("Band", 0);
        styles.SetChecked("Volume", 1);
    }
    void TearDown() override {
        win32ui::SetDialogResponder(nullptr);
        win32ui::SetMessageBoxResponder(nullptr);
        qvSetMessageResponder(nullptr);
    }

    INT_PTR Run(CDialog& dlg, const std::function<void(HWND)>& respond) { return sorvik::test::RunDialog(dlg, respond); }

    bool Said(UINT id) const {
        const CString text = CStrUtil::LoadResourceString(id);
        for (const std::string& m : messages)
            if (m == text.GetString()) return true;
        return false;
    }

    static void Picture(HWND h, const char* name) {
        const char* dir = std::getenv("SORVIK_PICS_DIR");
        if (!dir || !*dir) return;
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(win32ui::RenderWindowToPng(h, (std::string(dir) + "/" + name).c_str()));
    }

    static std::vector<std::string> Items(CListBox& list) {
        std::vector<std::string> out;
        for (int i = 0; i < list.GetCount(); ++i) {
            CString t;
            list.GetText(i, t);
            out.emplace_back(t.GetString());
        }
        return out;
    }

    sorvik::test::TempHome home;
    ChartStyleList styles;
    std::vector<std::string> messages;
};

} // namespace

// Names refused by the name dialog keep it open with their message; a
// trimmed name of up to 60 bytes is taken (with the length warning at 60).
TEST_F(StyleDialogs, NameDialogRefusesEmptyInvalidAndUsedNames) {
    CChartStyleNameDlg dlg(&styles, nullptr);
    struct Case {
        std::string text;
        BOOL taken;
        UINT message;   // 0: none of this dialog's
    };
    const std::string sixty(60, 'x');
    // `n` times the two-byte character 樣 ("style").
    auto Chars = [](int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += "\xe6\xa8\xa3";
        return out;
    };
    const Case cases[] = {
        {"", FALSE, 63513},        {"    ", FALSE, 63513}, {"a/b", FALSE, 0},
        {"bAND", FALSE, 62971},    {"  New one ", TRUE, 0}, {sixty, TRUE, 63514},
        // Bytes of the edition's code page, as the edit counts them: 21 + 14
        // two-byte characters are 49; 30 are 60 (the warning); 31 are too many.
        {std::string(21, 'x') + Chars(14), TRUE, 0}, {Chars(30), TRUE, 63514}, {Chars(31), FALSE, 63514},
    };
    const INT_PTR result = Run(dlg, [&](HWND h) {
        for (const Case& c : cases) {
            messages.clear();
            ::SetDlgItemText(h, CChartStyleNameDlg::kNameEdit, c.text.c_str());
            EXPECT_EQ(dlg.ValidateName(), c.taken) << c.text;
            if (c.message) { EXPECT_TRUE(Said(c.message)) << c.text; }
        }
        ::SetDlgItemText(h, CChartStyleNameDlg::kNameEdit, "  Mine ");
        Picture(h, "chartstyle-name.png");
        win32ui::ClickDlgItem(h, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_STREQ(dlg.GetName().GetString(), "Mine");
}

// The choice lists the styles in their order and returns the one picked.
TEST_F(StyleDialogs, ChoiceReturnsThePickedStyle) {
    CKChartSelGraDlg dlg(&styles, nullptr);
    std::vector<std::string> listed;
    ASSERT_EQ(Run(dlg, [&](HWND h) {
                  CListBox& list = dlg.GetList();
                  listed = Items(list);
                  EXPECT_EQ(list.GetCurSel(), 0);
                  list.SetCurSel(2);
                  Picture(h, "chartstyle-select.png");
                  win32ui::ClickDlgItem(h, IDOK);
              }),
              IDOK);
    EXPECT_EQ(listed, (std::vector<std::string>{"Trend", "Band", "Volume"}));
    EXPECT_EQ(dlg.GetSelIndex(), 2);
    EXPECT_STREQ(dlg.GetSelName().GetString(), "Volume");
}

// Moving, deleting, renaming in place and ticking reach the list and the
// file only on OK, in the dialog's order.
TEST_F(StyleDialogs, ManagementEditsReachTheFileOnOK) {
    CKChartGraSetDlg dlg(&styles, 0, nullptr);
    ASSERT_EQ(Run(dlg, [&](HWND h) {
                  CStyleCheckListBox& list = dlg.GetList();
                  auto enabled = [&](int id) { return ::IsWindowEnabled(::GetDlgItem(h, id)) != FALSE; };
                  EXPECT_FALSE(enabled(CKChartGraSetDlg::kUp));
                  EXPECT_TRUE(enabled(CKChartGraSetDlg::kDown));
                  // Trend down: Band, Trend, Volume (its tick goes with it).
                  win32ui::ClickDlgItem(h, CKChartGraSetDlg::kDown);
                  EXPECT_EQ(Items(list), (std::vector<std::string>{"Band", "Trend", "Volume"}));
                  EXPECT_EQ(list.GetCurSel(), 1);
                  EXPECT_EQ(list.GetCheck(1), 1);
                  // Volume deleted: Trend selected.
                  list.SetCurSel(2);
                  win32ui::ClickDlgItem(h, CKChartGraSetDlg::kDelete);
                  EXPECT_EQ(Items(list), (std::vector<std::string>{"Band", "Trend"}));
                  EXPECT_EQ(list.GetCurSel(), 1);
                  EXPECT_FALSE(enabled(CKChartGraSetDlg::kDown));
                  // Renaming: another item's name in another case is refused
                  // and the editor stays; the own name is accepted.
                  list.SetCurSel(0);
                  win32ui::ClickDlgItem(h, CKChartGraSetDlg::kRename);
                  ASSERT_TRUE(list.IsEditing());
                  Picture(h, "chartstyle-manage.png");
                  list.GetEditor()->SetWindowText(" tREND ");
                  list.GetEditor()->Commit();
                  EXPECT_TRUE(Said(62971));
                  EXPECT_TRUE(list.IsEditing());
                  EXPECT_EQ(::SendMessage(h, CStyleCheckListBox::kValidateMessage,
                                          reinterpret_cast<WPARAM>("band"), 0), 0);
                  EXPECT_NE(::SendMessage(h, CStyleCheckListBox::kValidateMessage,
                                          reinterpret_cast<WPARAM>("  "), 0), 0);
                  list.GetEditor()->SetWindowText("Channel");
                  list.GetEditor()->Commit();
                  EXPECT_FALSE(list.IsEditing());
                  EXPECT_EQ(Items(list), (std::vector<std::string>{"Channel", "Trend"}));
                  list.SetCheck(0, 1);
                  win32ui::ClickDlgItem(h, IDOK);
              }),
              IDOK);
    // The file holds the dialog's result.
    ChartStyleList read;
    CKChartModeData scratch;
    ASSERT_TRUE(read.Load(&scratch));
    ASSERT_EQ(read.GetCount(), 2);
    EXPECT_STREQ(read.GetName(0).GetString(), "Channel");
    EXPECT_STREQ(read.GetName(1).GetString(), "Trend");
    EXPECT_EQ(read.IsChecked("Channel"), 1);
    EXPECT_EQ(read.IsChecked("Trend"), 1);
    EXPECT_FALSE(read.Contains("Volume"));
    EXPECT_EQ(styles.GetCount(), 2);
}

// Cancel leaves the list alone; deleting every item disables the buttons
// and the list.
TEST_F(StyleDialogs, CancelKeepsTheListAndAnEmptyListDisablesTheButtons) {
    CKChartGraSetDlg dlg(&styles, 2, nullptr);
    ASSERT_EQ(Run(dlg, [&](HWND h) {
                  for (int i = 0; i < 3; ++i) win32ui::ClickDlgItem(h, CKChartGraSetDlg::kDelete);
                  for (int id : {1101, 1102, 1103, 1104, 1226})
                      EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(h, id))) << id;
                  win32ui::ClickDlgItem(h, IDCANCEL);
              }),
              IDCANCEL);
    EXPECT_EQ(styles.GetCount(), 3);
    EXPECT_TRUE(styles.Contains("Volume"));
}

// Scrolling the list while renaming (the wheel over the list, which moves
// its own scroll bar) ends the rename without taking the text.
TEST_F(StyleDialogs, ScrollingTheListCancelsTheRename) {
    for (int i = 0; i < 30; ++i) {
        CString name;
        name.Format("Style %02d", i);
        CKChartModeData r;
        r.SetFreq(8);
        styles.AddStyle(name, r);
    }
    CKChartGraSetDlg dlg(&styles, 0, nullptr);
    ASSERT_EQ(Run(dlg, [&](HWND h) {
                  CStyleCheckListBox& list = dlg.GetList();
                  win32ui::PumpPendingMessages();
                  win32ui::ClickDlgItem(h, CKChartGraSetDlg::kRename);
                  ASSERT_TRUE(list.IsEditing());
                  list.GetEditor()->SetWindowText("Moved");
                  const int top = list.GetTopIndex();
                  ASSERT_TRUE(win32ui::SimulateWheel(list.GetSafeHwnd(), 40, 40, -120));
                  win32ui::PumpPendingMessages();
                  EXPECT_GT(list.GetTopIndex(), top);
                  EXPECT_FALSE(list.IsEditing());
                  EXPECT_EQ(Items(list)[0], "Trend");
                  win32ui::ClickDlgItem(h, IDCANCEL);
              }),
              IDCANCEL);
}

// A click on a style's check box ticks it as the user sees it, and OK keeps
// the tick in the file.
TEST_F(StyleDialogs, ClickingTheCheckBoxTicksTheStyle) {
    CKChartGraSetDlg dlg(&styles, 0, nullptr);
    ASSERT_EQ(Run(dlg, [&](HWND h) {
                  CStyleCheckListBox& list = dlg.GetList();
                  win32ui::PumpPendingMessages();
                  ASSERT_EQ(list.GetCheck(1), 0);
                  CRect r;
                  list.GetItemRect(1, &r);
                  const int x = r.left + r.Height() / 2;
                  const int y = r.CenterPoint().y;
                  ASSERT_TRUE(win32ui::SimulateMouse(list.GetSafeHwnd(), WM_LBUTTONDOWN, x, y, MK_LBUTTON));
                  ASSERT_TRUE(win32ui::SimulateMouse(list.GetSafeHwnd(), WM_LBUTTONUP, x, y));
                  win32ui::PumpPendingMessages();
                  EXPECT_EQ(list.GetCheck(1), 1);
                  win32ui::ClickDlgItem(h, IDOK);
              }),
              IDOK);
    EXPECT_EQ(styles.IsChecked("Band"), 1);
}

// Both list dialogs can be made from their class alone; without a style
// list they show nothing and choose nothing.
TEST_F(StyleDialogs, ListDialogsAreDynamicallyCreatable) {
    std::unique_ptr<CObject> choiceObject(RUNTIME_CLASS(CKChartSelGraDlg)->CreateObject());
    auto* choice = dynamic_cast<CKChartSelGraDlg*>(choiceObject.get());
    ASSERT_NE(choice, nullptr);
    ASSERT_EQ(Run(*choice, [&](HWND h) {
                  EXPECT_EQ(choice->GetList().GetCount(), 0);
                  win32ui::ClickDlgItem(h, IDOK);
              }),
              IDOK);
    EXPECT_EQ(choice->GetSelIndex(), -1);

    std::unique_ptr<CObject> manageObject(RUNTIME_CLASS(CKChartGraSetDlg)->CreateObject());
    auto* manage = dynamic_cast<CKChartGraSetDlg*>(manageObject.get());
    ASSERT_NE(manage, nullptr);
    ASSERT_EQ(Run(*manage, [&](HWND h) {
                  for (int id : {1101, 1102, 1103, 1104, 1226})
                      EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(h, id))) << id;
                  win32ui::ClickDlgItem(h, IDOK);
              }),
              IDOK);
    EXPECT_EQ(styles.GetCount(), 3);
}

// The keys of the in-place editor as the user presses them: Esc keeps the
// rename open, Enter and Tab take the name without closing the dialog, and
// moving the focus away takes it too.
TEST_F(StyleDialogs, RenameKeysAndFocusLoss) {
    CKChartGraSetDlg dlg(&styles, 0, nullptr);
    ASSERT_EQ(Run(dlg, [&](HWND h) {
                  CStyleCheckListBox& list = dlg.GetList();
                  auto rename = [&](int item, const char* text) {
                      list.SetCurSel(item);
                      win32ui::ClickDlgItem(h, CKChartGraSetDlg::kRename);
                      win32ui::PumpPendingMessages();
                      EXPECT_TRUE(list.IsEditing());
                      list.GetEditor()->SetWindowText(text);
                  };
                  auto press = [&](UINT vk) {
                      HWND edit = list.GetEditor()->GetSafeHwnd();
                      EXPECT_TRUE(win32ui::SimulateKey(edit, vk, true));
                      EXPECT_TRUE(win32ui::SimulateKey(edit, vk, false));
                      win32ui::PumpPendingMessages();
                  };
                  rename(0, "Long trend");
                  Picture(h, "chartstyle-rename.png");
                  press(VK_ESCAPE);
                  EXPECT_TRUE(list.IsEditing());
                  EXPECT_TRUE(::IsWindow(h));
                  press(VK_RETURN);
                  EXPECT_FALSE(list.IsEditing());
                  rename(1, "Bands");
                  press(VK_TAB);
                  EXPECT_FALSE(list.IsEditing());
                  rename(2, "Volumes");
                  ::SetFocus(::GetDlgItem(h, CKChartGraSetDlg::kDown));
                  win32ui::PumpPendingMessages();
                  EXPECT_FALSE(list.IsEditing());
                  EXPECT_EQ(Items(list), (std::vector<std::string>{"Long trend", "Bands", "Volumes"}));
                  win32ui::ClickDlgItem(h, IDCANCEL);
              }),
              IDCANCEL);
    EXPECT_TRUE(styles.Contains("Trend"));
}
