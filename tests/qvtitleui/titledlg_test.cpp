// The column-set dialogs, answered by responders that click as a user would.
#include "qvtitle/qvtitle.h"
#include "qvtitle/titledlg.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "test_home.h"
#include "win32/dlg.h"
#include "win32/msgbox.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace qvtitle;

// Drives the column-set editor and the set list through responders and checks what ends up on
// disk. A test installs a dialog responder, calls one of the manager's DoTitle...UI methods, and
// the responder edits and closes the dialog before that call returns. Message boxes raised on the
// way are recorded in boxes and answered with boxAnswer. Each test starts from the user set U001,
// already saved in a temporary home, and Saved reads that file back through a new manager, so
// results held only in memory don't count.
class TitleDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        sorvik::res::InstallResourceLoaders();
        ASSERT_TRUE(mgr.Init(home.str().c_str()));
        // Commas part the columns and a slash stacks two fields in one: 1 is 代碼, 2 is 名稱, 48/52 is
        // 成交/總量 and 78 is 漲跌. The 5 is the cycle time in seconds.
        ASSERT_TRUE(mgr.AddNewTitle("U001", "我的報價", 5, "1,2,48/52,78"));
        // Needed because Saved and the extra managers in later tests know the set only from the
        // file.
        ASSERT_TRUE(mgr.SaveTitleList());
        // boxAnswer is read when a box appears, so a responder can change it between two clicks,
        // as the delete test does with IDNO and then IDYES.
        win32ui::SetMessageBoxResponder([this](const win32ui::MessageBoxEvent& e) {
            boxes.push_back(e.text);
            return boxAnswer;
        });
    }
    // The dialog responder refers to locals of the test and the box responder to the fixture; both
    // must be gone before those are. The edition is global and would carry over into the next
    // test.
    void TearDown() override {
        win32ui::SetDialogResponder(nullptr);
        win32ui::SetMessageBoxResponder(nullptr);
        sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
    }

    static std::string Text(HWND dlg, int id) {
        char buf[256] = {};
        ::GetDlgItemText(dlg, id, buf, static_cast<int>(sizeof buf));
        return buf;
    }
    // The text of each row in order. LB_GETTEXT takes no buffer size, so a row has to fit 256
    // bytes.
    static std::vector<std::string> Lines(HWND dlg, int id) {
        std::vector<std::string> out;
        const int n = static_cast<int>(::SendDlgItemMessage(dlg, id, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            char buf[256] = {};
            ::SendDlgItemMessage(dlg, id, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf));
            out.emplace_back(buf);
        }
        return out;
    }
    // LB_SETCURSEL sends the parent no LBN_SELCHANGE. Where the dialog has to react to the new
    // selection, the test sends that WM_COMMAND itself.
    static void Pick(HWND dlg, int id, int row) {
        ::SendDlgItemMessage(dlg, id, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
    }
    // A field group by its position; the combo tells the dialog as a click would.
    static void Group(HWND dlg, int index) {
        ::SendDlgItemMessage(dlg, kEditGroup, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        ::SendMessage(dlg, WM_COMMAND, MAKEWPARAM(kEditGroup, CBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(::GetDlgItem(dlg, kEditGroup)));
    }
    // The row of a field in the field list.
    static int FieldRow(HWND dlg, const char* name) {
        // Searches the fields now listed, so the field's group has to be chosen with Group
        // beforehand unless it is the one shown at opening.
        const std::vector<std::string> rows = Lines(dlg, kEditFields);
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i] == name) return static_cast<int>(i);
        // ADD_FAILURE is used since an ASSERT can't leave a function that returns a value. The
        // test goes on with -1, which clears the selection when given to Pick.
        ADD_FAILURE() << "no field " << name;
        return -1;
    }
    // The set as a newly started manager reads it from the file.
    std::string Saved(const char* id) {
        // The result reads name|cycle|fields, for example "我的報價|5|1,2,48/52,78" for the set made
        // in SetUp, or "(none)" if the id isn't there.
        RODIvuviRer reread;
        EXPECT_TRUE(reread.Init(home.str().c_str()));
        const CQVTitle* t = reread.GetTitle(id, FALSE);
        if (!t) return "(none)";
        return std::string(t->GetName().GetString()) + "|" + std::to_string(t->GetCycleTime()) + "|" +
               t->GetFieldList().GetString();
    }

    // Declared before mgr so that the folder is destroyed after the manager using it.
    sorvik::test::TempHome home;
    RODIvuviRer mgr;
    std::vector<std::string> boxes;
    int boxAnswer = IDOK;
};

// The columns go from 1,2,48/52,78 to 1,2,48/52,78,17 by Add, then 17/22 by Stack. Removing row 0
// leaves 2,48/52,78,17/22, and moving row 1 down gives 2,78,48/52,17/22, which is what the file
// must hold.
TEST_F(TitleDlgTest, EditorChangesNameCycleAndColumnsAndSavesThem) {
    std::vector<std::string> columnsShown;
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
        ASSERT_EQ(e.templateId, kEditDialog);
        // Taken before the first edit, so it shows how the stored set is presented.
        columnsShown = Lines(e.hDlg, kEditColumns);
        ::SetDlgItemText(e.hDlg, kEditName, "  盤中  ");
        ::SetDlgItemText(e.hDlg, kEditCycle, "3");
        // The group comes first: 買價一 and 買量一 are looked up in the list of that group.
        Group(e.hDlg, 3);                                   // best five
        Pick(e.hDlg, kEditColumns, 3);                       // 漲跌
        Pick(e.hDlg, kEditFields, FieldRow(e.hDlg, "買價一"));
        win32ui::ClickDlgItem(e.hDlg, kEditAdd);             // after 漲跌, and selected
        Pick(e.hDlg, kEditFields, FieldRow(e.hDlg, "買量一"));
        win32ui::ClickDlgItem(e.hDlg, kEditStack);           // under 買價一
        win32ui::ClickDlgItem(e.hDlg, kEditStack);           // twice: refused
        // From here on row numbers count the changed list; once 代碼 is removed, 成交/總量 has moved
        // from row 2 to row 1.
        Pick(e.hDlg, kEditColumns, 0);
        win32ui::ClickDlgItem(e.hDlg, kEditRemove);          // 代碼 goes
        Pick(e.hDlg, kEditColumns, 1);                       // 成交/總量
        win32ui::ClickDlgItem(e.hDlg, kEditDown);
        win32ui::ClickDlgItem(e.hDlg, IDOK);
    });
    ASSERT_TRUE(mgr.DoTitleEditUI("U001", 0));
    EXPECT_EQ(columnsShown, (std::vector<std::string>{"代碼", "名稱", "成交/總量", "漲跌"}));
    // The blanks around the typed name are gone, so names are trimmed before they are stored.
    EXPECT_EQ(Saved("U001"), "盤中|3|2,78,48/52,17/22");
    // The second Stack is refused silently, without a message box.
    EXPECT_TRUE(boxes.empty());
}

// A true result means that something changed, so OK on an untouched set counts as no change, just
// like Cancel. An unknown or empty id returns without opening a dialog, which the shown flag
// proves.
TEST_F(TitleDlgTest, EditorReportsNoChangeForCancelUnchangedOrUnknownSets) {
    struct Case {
        const char* id;
        int button;
        bool shown;
    };
    const Case cases[] = {{"U001", IDCANCEL, true}, {"U001", IDOK, true}, {"NOPE", IDOK, false}, {"", IDOK, false}};
    for (const Case& c : cases) {
        bool shown = false;
        win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
            shown = true;
            win32ui::ClickDlgItem(e.hDlg, c.button);
        });
        EXPECT_FALSE(mgr.DoTitleEditUI(c.id, 0)) << c.id;
        EXPECT_EQ(shown, c.shown) << c.id;
    }
    EXPECT_EQ(Saved("U001"), "我的報價|5|1,2,48/52,78");
}

// Each case breaks one rule and keeps the other inputs valid, so the message can be tied to that
// rule. The cycle values 0 and 3601 lie just outside the permitted 1 to 3600.
TEST_F(TitleDlgTest, EditorRefusesBadInputAndStaysOpen) {
    struct Case {
        const char* name;
        const char* cycle;
        bool clearColumns;
        const char* message;
    };
    const Case cases[] = {
        {"  ", "5", false, "請輸入欄位組合的名稱。"},
        {"報價", "5", false, "已有同名的欄位組合。"},   // a system set's name
        {"新名", "0", false, "更新秒數須介於 1 與 3600 之間。"},
        {"新名", "3601", false, "更新秒數須介於 1 與 3600 之間。"},
        {"新名", "", false, "更新秒數須介於 1 與 3600 之間。"},
        {"新名", "5", true, "請至少選擇一個欄位。"},
    };
    for (const Case& c : cases) {
        // Emptied for each case because the comparison below wants exactly one message.
        boxes.clear();
        bool stillOpen = false;
        win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
            ::SetDlgItemText(e.hDlg, kEditName, c.name);
            ::SetDlgItemText(e.hDlg, kEditCycle, c.cycle);
            // Removes row 0 until none is left; the row is selected anew each time, as Remove acts
            // on the selection.
            if (c.clearColumns)
                while (!Lines(e.hDlg, kEditColumns).empty()) {
                    Pick(e.hDlg, kEditColumns, 0);
                    win32ui::ClickDlgItem(e.hDlg, kEditRemove);
                }
            win32ui::ClickDlgItem(e.hDlg, IDOK);
            // Noted between OK and Cancel: the refused OK must leave the dialog up, and Cancel
            // then ends the modal call.
            stillOpen = ::IsWindowVisible(e.hDlg) != FALSE;
            win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
        });
        EXPECT_FALSE(mgr.DoTitleEditUI("U001", 0)) << c.name << "/" << c.cycle;
        EXPECT_TRUE(stillOpen) << c.name << "/" << c.cycle;
        EXPECT_EQ(boxes, std::vector<std::string>{c.message}) << c.name << "/" << c.cycle;
    }
    // None of the refused edits may have reached the file.
    EXPECT_EQ(Saved("U001"), "我的報價|5|1,2,48/52,78");
}

TEST_F(TitleDlgTest, SystemSetsAreShownWithoutEditing) {
    std::string note;
    // Both start as true, the opposite of what is expected, so a responder that didn't run makes
    // the test fail.
    bool okEnabled = true, addEnabled = true;
    std::vector<std::string> columns;
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
        note = Text(e.hDlg, kEditNote);
        okEnabled = ::IsWindowEnabled(::GetDlgItem(e.hDlg, IDOK)) != FALSE;
        addEnabled = ::IsWindowEnabled(::GetDlgItem(e.hDlg, kEditAdd)) != FALSE;
        columns = Lines(e.hDlg, kEditColumns);
        ::SendMessage(e.hDlg, WM_COMMAND, IDOK, 0);   // Enter: nothing happens
        // OK is disabled and the WM_COMMAND sent for it does nothing, so Cancel is what closes the
        // dialog.
        win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
    });
    EXPECT_FALSE(mgr.DoTitleEditUI("S002", 0));
    EXPECT_FALSE(note.empty());
    EXPECT_FALSE(okEnabled);
    EXPECT_FALSE(addEnabled);
    // Keeps columns[4] within range.
    ASSERT_GE(columns.size(), 5u);
    EXPECT_EQ(columns[4], "買價一/買量一");
}

// One responder answers two calls in a row. The first set takes the name 自訂1 and the id U002, next
// after U001, so the second is offered 自訂2 and gets U003.
TEST_F(TitleDlgTest, NewSetsStartWithCodeAndNameAndGoLast) {
    std::vector<std::string> names, columns;
    std::string caption;
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
        char title[128] = {};
        ::GetWindowText(e.hDlg, title, static_cast<int>(sizeof title));
        caption = title;
        // Appended rather than assigned, since both dialogs' suggested names are compared
        // afterwards.
        names.push_back(Text(e.hDlg, kEditName));
        columns = Lines(e.hDlg, kEditColumns);
        Pick(e.hDlg, kEditFields, FieldRow(e.hDlg, "日期"));   // the first group is shown
        win32ui::ClickDlgItem(e.hDlg, kEditAdd);
        win32ui::ClickDlgItem(e.hDlg, IDOK);
    });
    const int before = mgr.GetCount();
    ASSERT_TRUE(mgr.DoTitleNewUI());
    ASSERT_TRUE(mgr.DoTitleNewUI());
    EXPECT_EQ(caption, "新增欄位組合");
    EXPECT_EQ(names, (std::vector<std::string>{"自訂1", "自訂2"}));
    EXPECT_EQ(columns, (std::vector<std::string>{"代碼", "名稱"}));
    ASSERT_EQ(mgr.GetCount(), before + 2);
    // The new sets are at the end, so index before + 1 is the second of them.
    EXPECT_EQ(mgr.GetTitle(before + 1)->GetName(), "自訂2");
    // The name and the cycle of 10 are the dialog's own defaults; 日期 is field 3 and lands after
    // the two starting columns.
    EXPECT_EQ(Saved("U002"), "自訂1|10|1,2,3");
    EXPECT_EQ(Saved("U003"), "自訂2|10|1,2,3");

    // A cancelled new set must leave no trace in the count.
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) { win32ui::ClickDlgItem(e.hDlg, IDCANCEL); });
    EXPECT_FALSE(mgr.DoTitleNewUI());
    EXPECT_EQ(mgr.GetCount(), before + 2);
}

// The responder serves two kinds of dialog, told apart by template id, because the editor is
// opened from within the list.
TEST_F(TitleDlgTest, ListDeletesUserSetsOnlyAfterAYesAndOpensTheEditors) {
    std::vector<std::string> rows;
    bool deleteOnSystem = true;
    int listShown = 0, editorsShown = 0;
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
        if (e.templateId == kEditDialog) {   // opened from the list: a new set
            ++editorsShown;
            ::SetDlgItemText(e.hDlg, kEditName, "清單新增");
            win32ui::ClickDlgItem(e.hDlg, IDOK);
            return;
        }
        ASSERT_EQ(e.templateId, kListDialog);
        ++listShown;
        rows = Lines(e.hDlg, kListTitles);
        // Row 0 is a system set, for which the Delete button must be disabled. The notification
        // sent next makes the dialog update its buttons.
        Pick(e.hDlg, kListTitles, 0);
        ::SendMessage(e.hDlg, WM_COMMAND, MAKEWPARAM(kListTitles, LBN_SELCHANGE), 0);
        deleteOnSystem = ::IsWindowEnabled(::GetDlgItem(e.hDlg, kListDelete)) != FALSE;
        // User sets follow the system sets, so the only one is in the last row.
        const int user = static_cast<int>(rows.size()) - 1;   // 我的報價
        Pick(e.hDlg, kListTitles, user);
        ::SendMessage(e.hDlg, WM_COMMAND, MAKEWPARAM(kListTitles, LBN_SELCHANGE), 0);
        boxAnswer = IDNO;
        win32ui::ClickDlgItem(e.hDlg, kListDelete);          // kept
        boxAnswer = IDYES;
        win32ui::ClickDlgItem(e.hDlg, kListDelete);          // gone
        // Opens the editor modally, so the responder is entered again for it and finishes before
        // this click returns.
        win32ui::ClickDlgItem(e.hDlg, kListNew);
        // Read again to hold the list as it stands after the deletion and the addition.
        rows = Lines(e.hDlg, kListTitles);
        win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
    });
    // The result tells whether anything changed, not which button was used: the list is closed
    // with Cancel both here and at the end, where nothing was changed and FALSE is expected.
    ASSERT_TRUE(mgr.DoTitleListUI());
    EXPECT_EQ(listShown, 1);
    EXPECT_EQ(editorsShown, 1);
    EXPECT_FALSE(deleteOnSystem);
    // Two clicks on Delete, two identical questions; the No kept the set, or the second couldn't
    // have been asked about it.
    EXPECT_EQ(boxes, (std::vector<std::string>{"確定要刪除欄位組合「我的報價」嗎？", "確定要刪除欄位組合「我的報價」嗎？"}));
    ASSERT_FALSE(rows.empty());
    // System sets carry a star before the name, user sets do not.
    EXPECT_EQ(rows.front(), "*報價");
    EXPECT_EQ(rows.back(), "清單新增");
    EXPECT_EQ(Saved("U001"), "清單新增|10|1,2");   // the free id again

    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) { win32ui::ClickDlgItem(e.hDlg, IDCANCEL); });
    EXPECT_FALSE(mgr.DoTitleListUI());
}

TEST_F(TitleDlgTest, SimplifiedEditionUsesItsOwnTemplateAndTexts) {
    sorvik::res::SelectEdition(sorvik::res::Edition::Simplified);
    // A separate manager initialised after the switch, since mgr was set up under the Traditional
    // edition. It reads U001 from the same home.
    RODIvuviRer cn;
    ASSERT_TRUE(cn.Init(home.str().c_str()));
    std::string caption;
    std::vector<std::string> columns;
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
        caption = e.caption;
        columns = Lines(e.hDlg, kEditColumns);
        ::SetDlgItemText(e.hDlg, kEditName, "");
        // The empty name makes OK raise the message box and keeps the dialog open, so the Cancel
        // after it is needed.
        win32ui::ClickDlgItem(e.hDlg, IDOK);
        win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
    });
    EXPECT_FALSE(cn.DoTitleEditUI("U001", 0));
    EXPECT_EQ(caption, "编辑栏位组合");
    EXPECT_EQ(columns, (std::vector<std::string>{"代码", "名称", "成交/总量", "涨跌"}));
    EXPECT_EQ(boxes, std::vector<std::string>{"请输入栏位组合的名称。"});
}

// Pictures of the dialogs in both editions, written only when asked for:
// TITLEDLG_PNG_DIR=/some/folder.
TEST_F(TitleDlgTest, PicturesWhenAsked) {
    // Unset, the test passes at once without output. Otherwise three pictures are written for each
    // edition: the editor, a system set and the list.
    const char* dir = std::getenv("TITLEDLG_PNG_DIR");
    if (!dir) return;
    for (auto edition : {sorvik::res::Edition::Traditional, sorvik::res::Edition::Simplified}) {
        sorvik::res::SelectEdition(edition);
        const std::string tag = edition == sorvik::res::Edition::Traditional ? "-tw.png" : "-cn.png";
        // A new manager for each edition, made once the edition is selected.
        RODIvuviRer m;
        ASSERT_TRUE(m.Init(home.str().c_str()));
        win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
            // Shows the best-five fields and a selected column, so the picture has both lists in
            // use.
            Group(e.hDlg, 3);
            Pick(e.hDlg, kEditColumns, 2);
            win32ui::PumpPendingMessages();
            win32ui::RenderWindowToPng(e.hDlg, (std::string(dir) + "/titleedit" + tag).c_str());
            win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
        });
        m.DoTitleEditUI("U001", 0);
        win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
            win32ui::PumpPendingMessages();
            win32ui::RenderWindowToPng(e.hDlg, (std::string(dir) + "/titlesys" + tag).c_str());
            win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
        });
        // S002 is a system set, so this picture shows the editor in its read-only state.
        m.DoTitleEditUI("S002", 0);
        win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
            win32ui::PumpPendingMessages();
            win32ui::RenderWindowToPng(e.hDlg, (std::string(dir) + "/titlelist" + tag).c_str());
            win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
        });
        m.DoTitleListUI();
    }
}

} // namespace
