// The folder list in a scratch folder: listing page files and subfolders,
// moving about, renaming, deleting and making folders with the user's answers,
// and folders that cannot be read.
#include "dizi/qvfolderlistctrl.h"
#include "scoped_responder.h"
#include "test_home.h"
#include "win32/afxwin.h"
#include "win32/dlg.h"
#include "win32/msgbox.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Runs the folder list against real files in a temporary folder and checks each operation by the
// rows shown, the files left on disk and the message boxes raised. Message boxes and the name
// dialog are answered by installed responders, so no test waits for a user. A test first calls
// Show to fill the list, then works on rows by their index, which shifts when items are added or
// removed. Notification codes collect in this global because the callback is a plain function
// without access to the fixture.
std::vector<int> g_codes;
LRESULT Record(UINT code, LPARAM, CWnd*) {
    g_codes.push_back(static_cast<int>(code));
    return 1;
}

// Owns the scratch folder, the parent window and the list. Once Show has run on the root, row 0 is
// the subfolder, row 1 大盤 and row 2 自選股. The message box responder reads `answer` when a box
// appears, so a test can change its mind between two calls.
class FolderListTest : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        home = std::make_unique<sorvik::test::TempHome>();
        root = home->path() / "Page";
        fs::create_directories(root / "盤後");
        // One extension is in capitals to show that the filter ignores case, and the text file
        // must stay out of the list. Each temporary stream closes at the end of its statement, so
        // the content is on disk before the list reads it.
        for (const char* f : {"自選股.qap", "大盤.QAP", "說明.txt"}) std::ofstream(root / f) << "<Page/>";
        std::ofstream(root / "盤後" / "期貨.qap") << "<Page/>";
        parent.CreateEx(0, nullptr, "dlg", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr);
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL, CRect(0, 0, 380, 280), &parent, 1225));
        list.SetNotifyProc(&Record, &parent);
        g_codes.clear();
        responder.Install(win32ui::SetMessageBoxResponder, [this](const win32ui::MessageBoxEvent& e) {
            boxes.push_back(e.text);
            return answer;
        });
    }
    // The responders go first, as the message box one refers to this fixture. The folder is
    // removed last, after the window that lists it.
    void TearDown() override {
        responder.Restore();
        win32ui::SetDialogResponder(nullptr);
        if (::IsWindow(parent.m_hWnd)) parent.DestroyWindow();
        win32ui::PumpPendingMessages();
        home.reset();
    }
    // Joins the first column with commas, as in "[盤後],大盤,自選股"; an empty list gives an empty
    // string.
    std::string Rows() {
        std::string s;
        for (int i = 0; i < list.GetItemCount(); ++i) s += (i ? "," : "") + std::string(list.GetItemText(i, 0));
        return s;
    }
    void Select(int i) { list.SetItemState(i, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED); }
    // The name dialog answered with `name`.
    void AnswerName(const std::string& name) {
        // The name is captured by value because the responder runs later, when the caller's string
        // may be gone.
        win32ui::SetDialogResponder([name](const win32ui::DialogEvent& e) {
            ::SetDlgItemText(e.hDlg, 1001, name.c_str());
            win32ui::ClickDlgItem(e.hDlg, IDOK);
        });
    }
    std::unique_ptr<sorvik::test::TempHome> home;
    fs::path root;
    CWnd parent;
    CQVFolderListCtrl list;
    std::vector<std::string> boxes;
    int answer = IDYES;
    sorvik::test::ScopedResponder<win32ui::MessageBoxResponder> responder;
};

TEST_F(FolderListTest, ListsSubfoldersThenPageFilesAndMovesAboutUnderTheRoot) {
    ASSERT_TRUE(list.Show(root.string().c_str(), "", ".qap", 1, ""));
    EXPECT_EQ(Rows(), "[盤後],大盤,自選股");   // folders first; other extensions left out
    EXPECT_FALSE(list.CanMoveUp());
    Select(2);
    CString path, name;
    // Starts as TRUE so that the check below proves the call wrote FALSE.
    BOOL folder = TRUE;
    ASSERT_TRUE(list.GetCurSelInfo(path, name, folder));
    EXPECT_EQ(std::string(path), (root / "自選股.qap").string());
    EXPECT_EQ(std::string(name), "自選股");
    EXPECT_FALSE(folder);

    ASSERT_TRUE(list.MoveTo("盤後"));
    EXPECT_EQ(Rows(), "期貨");
    EXPECT_TRUE(list.CanMoveUp());
    EXPECT_FALSE(list.MoveTo(".."));   // names only, never a way out
    ASSERT_TRUE(list.MoveUp());
    EXPECT_EQ(list.GetSelectedIndex(), 0);   // the folder we came from
    EXPECT_FALSE(list.MoveUp());
    // A start folder outside the root shows the root.
    ASSERT_TRUE(list.Show(root.string().c_str(), home->path().string().c_str(), "qap", 1, ""));
    // The start folder passed was the parent of the root. The extension was given without its dot
    // this time, and Show accepts that as well.
    EXPECT_EQ(std::string(list.GetCurrentFolderName()), root.string());
}

TEST_F(FolderListTest, RenamesAPageFileKeepingItsExtension) {
    ASSERT_TRUE(list.Show(root.string().c_str(), "", ".qap", 1, ""));
    // Drops the codes sent by Show, so a content change found below must come from the rename.
    g_codes.clear();
    AnswerName("早盤");
    ASSERT_TRUE(list.DoUIRenameItem(2));
    EXPECT_TRUE(fs::exists(root / "早盤.qap"));
    EXPECT_FALSE(fs::exists(root / "自選股.qap"));
    EXPECT_EQ(Rows(), "[盤後],大盤,早盤");
    // The selection follows the renamed file to its place in the new order.
    EXPECT_EQ(list.GetSelectedIndex(), 2);
    EXPECT_NE(std::find(g_codes.begin(), g_codes.end(), CQVFolderListCtrl::kContentChanged), g_codes.end());
}

class FolderListBadName : public FolderListTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(FolderListBadName, IsRefusedWithAMessageAndNothingChanges) {
    ASSERT_TRUE(list.Show(root.string().c_str(), "", ".qap", 1, ""));
    AnswerName(GetParam());
    EXPECT_FALSE(list.DoUIRenameItem(2));
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(fs::exists(root / "自選股.qap"));
    EXPECT_EQ(Rows(), "[盤後],大盤,自選股");
}

// 大盤 is already taken by a listed page, even though that file's extension is in capitals. Three
// names contain a path separator, ".." means the parent folder, "?" is not allowed in Windows file
// names, and the last is only blanks.
INSTANTIATE_TEST_SUITE_P(Names, FolderListBadName,
                         ::testing::Values("大盤", "../外面", "a/b", "a\\b", "..", "問號?", "   "));

TEST_F(FolderListTest, DeletesOnlyWhenTheUserAgrees) {
    ASSERT_TRUE(list.Show(root.string().c_str(), "", ".qap", 1, ""));
    answer = IDNO;
    EXPECT_FALSE(list.DoDeleteItem(1));
    EXPECT_TRUE(fs::exists(root / "大盤.QAP"));
    ASSERT_EQ(boxes.size(), 1u);
    // The question has to name the item about to be deleted.
    EXPECT_NE(boxes[0].find("大盤"), std::string::npos);
    answer = IDYES;
    EXPECT_TRUE(list.DoDeleteItem(1));
    EXPECT_FALSE(fs::exists(root / "大盤.QAP"));
    // Row 0 is still the subfolder, since deleting row 1 moved only the rows after it. The folder
    // is not empty, so its content has to go with it.
    EXPECT_TRUE(list.DoDeleteItem(0));   // the folder and its page
    EXPECT_FALSE(fs::exists(root / "盤後"));
    EXPECT_EQ(Rows(), "自選股");
    // A file the list does not show is left alone.
    EXPECT_TRUE(fs::exists(root / "說明.txt"));
}

TEST_F(FolderListTest, MakesFoldersAndOperationsCanBeSwitchedOff) {
    ASSERT_TRUE(list.Show(root.string().c_str(), "", ".qap", 1, ""));
    AnswerName("夜盤");
    // Without a name the call asks for one, and the dialog responder supplies it.
    ASSERT_TRUE(list.DoUINewFolder(nullptr));
    EXPECT_TRUE(fs::is_directory(root / "夜盤"));
    EXPECT_EQ(Rows(), "[夜盤],[盤後],大盤,自選股");
    list.SetOp(0);
    EXPECT_FALSE(list.DoUINewFolder("又一個"));
    // Row 2 is now 大盤, as the new folder moved the files down by one. The responder would answer
    // yes, so the empty `boxes` below shows that the refusal comes before any question.
    EXPECT_FALSE(list.DoDeleteItem(2));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(FolderListTest, AFolderThatCannotBeReadGivesAClearError) {
    struct Case { fs::path folder; const char* reason; };
    // The first path does not exist; the second is a file where a folder is expected, and its
    // message must contain the file's name.
    const Case cases[] = {{root / "沒有這個", "資料夾不存在"}, {root / "自選股.qap", "自選股.qap"}};
    for (const auto& c : cases) {
        boxes.clear();
        EXPECT_FALSE(list.Show(c.folder.string().c_str(), "", ".qap", 1, ""));
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].find("無法讀取資料夾"), std::string::npos) << boxes[0];
        EXPECT_NE(boxes[0].find(c.reason), std::string::npos) << boxes[0];
        // A failed Show leaves no rows, and the text that was shown can still be read back
        // afterwards.
        EXPECT_EQ(list.GetItemCount(), 0);
        EXPECT_EQ(std::string(list.GetLastErrorText()), boxes[0]);
    }
}

} // namespace
