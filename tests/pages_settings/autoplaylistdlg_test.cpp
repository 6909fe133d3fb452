// The auto-play list dialogs: a list put together from page files (seconds,
// insertion after the selection, order), a changed list taking the last
// page's seconds, deleting with its question, renaming in place with the
// name rule, the page's refusals on OK, each change saved at once, and OK
// choosing the list for the calling frame.
#include "pages/dialogs/autoplaylistdlg.h"

#include "common/base/qvcpathmgr.h"
#include "common/menu/autoplaylist.h"
#include "qvcommon/qvcommon.h"
#include "resources/ui.h"
#include "scoped_responder.h"
#include "test_home.h"
#include "win32/afxdlgs.h"
#include "win32/dlg.h"
#include "win32/files.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Looks the text up by its resource ID, so the expected captions and messages follow the selected
// edition and are not spelled out in the tests. The loaders installed in SetUp have to be in place
// first.
std::string Text(UINT id)
{
    CString text;
    text.LoadString(id);
    return text.GetString();
}

// Searches one level only, the children of the given parent, and returns null when no text
// matches. "籌碼" is therefore found only when its folder "盤後" is passed as the parent. TVI_ROOT is
// a marker and not a real item, so the top level starts from GetRootItem.
HTREEITEM Find(CTreeCtrl& tree, const char* text, HTREEITEM parent = TVI_ROOT)
{
    for (HTREEITEM i = parent == TVI_ROOT ? tree.GetRootItem() : tree.GetChildItem(parent); i;
         i = tree.GetNextSiblingItem(i))
        if (tree.GetItemText(i) == text)
            return i;
    return nullptr;
}

// Gives the rows from top to bottom, so that one comparison covers both which pages are listed and
// their order.
std::vector<std::string> Pages(CListBox& box)
{
    std::vector<std::string> out;
    for (int i = 0; i < box.GetCount(); ++i) {
        CString text;
        box.GetText(i, text);
        out.emplace_back(text.GetString());
    }
    return out;
}

// Sets up a page folder on disk and drives the real dialogs over it. A test hands Run its actions
// as callbacks, message boxes are answered from answer_ and recorded in asked_, and the results
// are read from store_ and from the saved file.
class AutoPlayEditor : public ::testing::Test {
protected:
    void SetUp() override
    {
        win32ui::EnsureTestApplication();
        sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
        sorvik::res::InstallResourceLoaders();
        // The fixture's members are built before SetUp runs, so home_ already exists when the path
        // manager is initialised.
        ASSERT_TRUE(GetQvcPathMgr().Init());
        pageDir_ = GetQvcPathMgr().GetUserPageDir();
        // The manager's paths are joined with backslashes, as the expected urls below show.
        // NativePath gives the form that std::filesystem can work with here.
        const fs::path pages = win32::NativePath(pageDir_.GetString());
        fs::create_directories(pages / "盤後");
        // The folder without pages has a folder inside it, so the tree has to look all the way
        // down before it may leave the outer one out.
        fs::create_directories(pages / "空的" / "更深");
        for (const fs::path& p : {pages / "大盤.qap", pages / "自選.qal", pages / "盤後" / "籌碼.qap"})
            std::ofstream(p) << "<Page/>";
        // This file is neither .qap nor .qal and must not count as a page.
        std::ofstream(pages / "空的" / "更深" / "說明.txt") << "x";
        dataDir_ = GetQvcPathMgr().GetUserDataDir();
        fs::create_directories(win32::NativePath(dataDir_.GetString()));
        // Both members are read through this at each message, so a test can change answer_ or
        // clear asked_ while a dialog is open.
        boxes_.Install(qvSetMessageResponder, [this](const QvMessageBox& box) {
            asked_.push_back(box.text);
            return answer_;
        });
    }
    // Runs the list dialog; `onList` acts while it is up, `onPage` while a
    // list sheet opened from it is up (and ends the sheet).
    INT_PTR Run(CAutoPlayListDlg& dialog, const std::function<void(CAutoPlayListDlg&, HWND)>& onList,
                const std::function<void(CAutoPlayListPage&, HWND)>& onPage = nullptr)
    {
        // One responder serves both levels. DoModal raises the list dialog's event and onList
        // runs; when that calls AddList or ChangeList, the sheet opens inside the call and its
        // event arrives here again, nested, and runs onPage. AddList returns only after onPage has
        // ended the sheet. The references captured here stay valid because DoModal returns before
        // this function does.
        sorvik::test::ScopedResponder<win32ui::DialogResponder> dialogs(
            win32ui::SetDialogResponder, [&](const win32ui::DialogEvent& e) {
                // The list dialog is told by its template and the sheet by its type. Events of
                // other dialogs pass without action.
                if (e.templateId == kAutoPlayListDialog) {
                    onList(dialog, e.hDlg);
                } else if (auto* sheet = dynamic_cast<CPropertySheet*>(e.dialog)) {
                    auto* page = dynamic_cast<CAutoPlayListPage*>(sheet->GetActivePage());
                    ASSERT_TRUE(page);
                    // Kept in a member so that the onPage callback can compare it with the
                    // expected title.
                    sheetCaption_ = e.caption;
                    // A test that opens no sheet may leave onPage out. Calling an empty
                    // std::function throws, so a test that does open one has to pass it.
                    onPage(*page, e.hDlg);
                }
            });
        return dialog.DoModal();
    }
    // Does what a user does with the tree and the Add button. An added page leaves the tree, so a
    // second call with the same name fails in Find unless the page was removed from the list in
    // between. The ASSERT ends only this helper and not the calling test.
    static void AddPage(CAutoPlayListPage& page, const char* name, HTREEITEM parent = TVI_ROOT)
    {
        HTREEITEM item = Find(page.GetTree(), name, parent);
        ASSERT_TRUE(item) << name;
        page.GetTree().SelectItem(item);
        page.AddSelectedPage();
    }
    static void SetSeconds(CAutoPlayListPage& page, const char* text)
    {
        ::SetDlgItemText(page.GetSafeHwnd(), kAutoPlaySeconds, text);
    }
    static void SetName(CAutoPlayListPage& page, const char* text)
    {
        ::SetDlgItemText(page.GetSafeHwnd(), kAutoPlayName, text);
    }
    // The store as a new load of the saved file gives it.
    std::vector<std::string> SavedNames() const
    {
        // A separate store reads the file, so the names show what reached the disk and not what
        // store_ holds in memory. With no file saved yet the result is empty.
        CAutoPlayListStore saved;
        saved.Load(dataDir_);
        std::vector<std::string> out;
        for (int i = 0; i < saved.GetCount(); ++i) {
            CAutoPlayList* list = nullptr;
            saved.GetAt(i, list);
            out.emplace_back(list->GetName().GetString());
        }
        return out;
    }
    // Makes a list as the dialogs would store it, with a fresh ID and each item named after its
    // file.
    static CAutoPlayList* MakeList(const char* name, std::vector<std::pair<std::string, int>> items)
    {
        auto* list = new CAutoPlayList;
        list->SetName(name);
        list->SetID(CAutoPlayList::NewID());
        for (const auto& [url, time] : items) {
            // Takes the part after the last separator and then cuts the extension: "/tmp/x.qap"
            // gives "x.qap" and then "x". Without a separator npos + 1 is 0 and the whole text
            // stays. This name hides the parameter, which has already been used by now.
            std::string name = url.substr(url.find_last_of("\\/") + 1);
            name = name.substr(0, name.rfind('.'));
            list->AddItem(CAutoPlayItem(name.c_str(), url.c_str(), time));
        }
        return list;
    }

    // Declared first, so it is destroyed last, after the other members.
    sorvik::test::TempHome home_;
    CString pageDir_, dataDir_;
    sorvik::test::ScopedResponder<QvMessageResponder> boxes_;
    std::vector<std::string> asked_;
    // The reply given to each message box until a test sets another one.
    int answer_ = IDOK;
    std::string sheetCaption_;
    CAutoPlayListStore store_;
};

TEST(AutoPlayListName, TheListNameRule)
{
    // Letters, digits, underscore and hyphen pass, and so do Chinese characters. An empty name is
    // refused, and so is one with a blank, a full stop or a character that Windows does not allow
    // in file names.
    const struct {
        const char* name;
        bool valid;
    } cases[] = {{"盤中輪播", true}, {"A1_b-2", true}, {"", false},       {"有 空白", false},
                 {"a.b", false},     {"a/b", false},  {"a\\b", false},  {"a<b", false},
                 {"a>b", false},     {"a:b", false},  {"a\"b", false}, {"a|b", false}};
    for (const auto& c : cases)
        EXPECT_EQ(IsAutoPlayListName(c.name), c.valid) << c.name;
    // The length limit lies between these two: 259 characters pass and 260 do not.
    EXPECT_TRUE(IsAutoPlayListName(CString(std::string(259, 'a').c_str())));
    EXPECT_FALSE(IsAutoPlayListName(CString(std::string(260, 'a').c_str())));
}

TEST_F(AutoPlayEditor, AddingBuildsAListOfPagesWithOneSecondsValueAndSavesIt)
{
    // The 3 is the calling frame's number. OK stores the chosen index under it, which
    // GetSelection(3) reads back at the end.
    CAutoPlayListDlg dialog(&store_, 3, nullptr);
    const INT_PTR result = Run(
        dialog,
        [&](CAutoPlayListDlg& d, HWND hDlg) {
            // Nothing selected: only Add works.
            EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(hDlg, kAutoPlayAddList)));
            for (int id : {kAutoPlayChangeList, kAutoPlayDeleteList, kAutoPlayRenameList, static_cast<int>(IDOK)})
                EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(hDlg, id))) << id;
            // Blocks until the sheet is closed. The second callback below runs inside this call,
            // so the new row can be counted on the next line.
            d.AddList();
            ASSERT_EQ(d.GetListView().GetItemCount(), 1);
            // OK stays disabled without a selected list, so a row has to be selected before the
            // click.
            d.SelectIndex(0);
            EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(hDlg, IDOK)));
            // Pictures are written only when the variable names a folder; an ordinary run skips
            // this.
            if (const char* dir = std::getenv("SORVIK_PICS_DIR"))
                win32ui::RenderWindowToPng(hDlg, (std::string(dir) + "/dialog_214.png").c_str());
            win32ui::ClickDlgItem(hDlg, IDOK);
        },
        [&](CAutoPlayListPage& page, HWND hSheet) {
            EXPECT_EQ(sheetCaption_, Text(47380));
            // The sheet takes its values on OK only, so the Apply button that a property sheet
            // normally has is hidden.
            EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(hSheet, ID_APPLY_NOW)));
            // The page folder: files by title, a folder without page files left out.
            CTreeCtrl& tree = page.GetTree();
            // This handle is good only while the folder is in the tree. Adding its one page below
            // removes the folder, so it must not be used after that.
            HTREEITEM after = Find(tree, "盤後");
            ASSERT_TRUE(after);
            EXPECT_FALSE(Find(tree, "空的"));
            EXPECT_TRUE(Find(tree, "自選"));
            // A folder adds nothing and disables Add.
            tree.SelectItem(after);
            // Called directly because the button is disabled for a folder; the method has to
            // refuse the folder by itself as well.
            page.AddSelectedPage();
            EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(page.GetSafeHwnd(), kAutoPlayAddPage)));
            EXPECT_EQ(page.GetPageList().GetCount(), 0);
            // The list is empty, so "大盤" becomes the first row and "籌碼" is then placed after it.
            AddPage(page, "大盤");
            AddPage(page, "籌碼", after);
            // The emptied folder left the tree with its page.
            EXPECT_FALSE(Find(tree, "盤後"));
            // With the first page selected a new one comes second.
            page.GetPageList().SetCurSel(0);
            // The new page goes in after the selected row: with row 0 selected, {大盤, 籌碼} becomes
            // {大盤, 自選, 籌碼}. Added at the end, it would have come third.
            AddPage(page, "自選");
            EXPECT_EQ(Pages(page.GetPageList()), (std::vector<std::string>{"大盤", "自選", "籌碼"}));
            SetName(page, "早盤");
            // The page has one seconds field for the whole list, so all three items are expected
            // to carry 7.
            SetSeconds(page, "7");
            if (const char* dir = std::getenv("SORVIK_PICS_DIR"))
                win32ui::RenderWindowToPng(hSheet, (std::string(dir) + "/dialog_215.png").c_str());
            win32ui::ClickDlgItem(hSheet, IDOK);
        });
    ASSERT_EQ(result, IDOK);
    // A valid name and at least one page must go through without a message.
    EXPECT_TRUE(asked_.empty());
    ASSERT_EQ(store_.GetCount(), 1);
    EXPECT_EQ(store_.GetSelection(3), 0);
    CAutoPlayList* list = nullptr;
    ASSERT_TRUE(store_.GetAt(0, list));
    EXPECT_STREQ(list->GetName(), "早盤");
    // A GUID text has 32 hex digits and 4 hyphens, 36 characters in all.
    EXPECT_EQ(list->GetID().GetLength(), 36);
    // An item keeps the file's title as its name and the full path with backslashes and extension
    // as its url, including the subfolder for "籌碼".
    const std::vector<std::pair<std::string, CString>> expected{
        {"大盤", pageDir_ + "\\大盤.qap"}, {"自選", pageDir_ + "\\自選.qal"}, {"籌碼", pageDir_ + "\\盤後\\籌碼.qap"}};
    ASSERT_EQ(list->GetItemCount(), 3);
    for (int i = 0; i < 3; ++i) {
        CAutoPlayItem item;
        ASSERT_TRUE(list->GetItem(i, item));
        EXPECT_EQ(item.GetName().GetString(), expected[static_cast<size_t>(i)].first);
        EXPECT_STREQ(item.GetUrl(), expected[static_cast<size_t>(i)].second);
        EXPECT_EQ(item.GetTime(), 7);
    }
    // The store in memory was checked above; this checks that the list was also written to the
    // file.
    EXPECT_EQ(SavedNames(), std::vector<std::string>{"早盤"});
}

TEST_F(AutoPlayEditor, ChangingShowsTheLastSecondsAndGivesThemToEveryPage)
{
    const std::string a = std::string(pageDir_) + "\\大盤.qap";
    const std::string b = std::string(pageDir_) + "\\自選.qal";
    // The two times differ on purpose, so that the field shows which page it was filled from.
    store_.Add(MakeList("早盤", {{a, 10}, {b, 20}}));
    // The ID is copied out, not the list pointer, because the change may put another list object
    // in the store. The lookup after the run goes by this ID.
    const CString id = [&] {
        CAutoPlayList* l = nullptr;
        store_.GetAt(0, l);
        return l->GetID();
    }();
    CAutoPlayListDlg dialog(&store_, 1, nullptr);
    Run(
        dialog,
        [&](CAutoPlayListDlg& d, HWND hDlg) {
            d.SelectIndex(0);
            d.ChangeList();
            // Leaves the list dialog without choosing, after the sheet's own OK has already taken
            // effect.
            win32ui::ClickDlgItem(hDlg, IDCANCEL);
        },
        [&](CAutoPlayListPage& page, HWND hSheet) {
            EXPECT_EQ(sheetCaption_, Text(47381));
            HWND hPage = page.GetSafeHwnd();
            // A changed list keeps its name; renaming is done in the list dialog.
            EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(hPage, kAutoPlayName)));
            char seconds[16] = {};
            ::GetDlgItemText(hPage, kAutoPlaySeconds, seconds, sizeof seconds);
            // The last page's 20 is shown, not the first page's 10.
            EXPECT_STREQ(seconds, "20");
            // Pages of the list are not offered again; the last page is selected.
            EXPECT_FALSE(Find(page.GetTree(), "大盤"));
            EXPECT_FALSE(Find(page.GetTree(), "自選"));
            // Row 1 is the last of two, which is why Down is disabled on the next line.
            EXPECT_EQ(page.GetPageList().GetCurSel(), 1);
            EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(hPage, kAutoPlayPageDown)));
            // True moves the page up: {大盤, 自選} becomes {自選, 大盤}. The selection follows the moved
            // page to row 0, and Up is then disabled in turn.
            page.MoveSelectedPage(true);
            EXPECT_EQ(Pages(page.GetPageList()), (std::vector<std::string>{"自選", "大盤"}));
            EXPECT_EQ(page.GetPageList().GetCurSel(), 0);
            EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(hPage, kAutoPlayPageUp)));
            // Removing the last page selects the one before; the page returns to the tree.
            page.GetPageList().SetCurSel(1);
            page.RemoveSelectedPage();
            EXPECT_EQ(page.GetPageList().GetCurSel(), 0);
            EXPECT_TRUE(Find(page.GetTree(), "大盤"));
            // "自選" is selected now, so the page comes back after it and the final order is b, then
            // a.
            AddPage(page, "大盤");
            win32ui::ClickDlgItem(hSheet, IDOK);
        });
    // Still one list under the same ID: the change took the old list's place and did not add a
    // second.
    ASSERT_EQ(store_.GetCount(), 1);
    CAutoPlayList* list = nullptr;
    ASSERT_TRUE(store_.FindByID(id, list));
    EXPECT_STREQ(list->GetName(), "早盤");
    ASSERT_EQ(list->GetItemCount(), 2);
    CAutoPlayItem first, second;
    list->GetItem(0, first);
    list->GetItem(1, second);
    EXPECT_EQ(std::string(first.GetUrl()), b);
    EXPECT_EQ(std::string(second.GetUrl()), a);
    // The second page went in with 10 seconds and the first with 20. Both now carry the single
    // value from the field.
    EXPECT_EQ(first.GetTime(), 20);
    EXPECT_EQ(second.GetTime(), 20);
    // Cancel chose nothing.
    EXPECT_EQ(store_.GetSelection(1), -1);
}

TEST_F(AutoPlayEditor, ThePageRefusesOkUntilNameAndPagesAreRight)
{
    // Its name is the one that the last refused case below runs into.
    store_.Add(MakeList("早盤", {{"/tmp/x.qap", 10}}));
    CAutoPlayListDlg dialog(&store_, 1, nullptr);
    Run(
        dialog,
        [&](CAutoPlayListDlg& d, HWND hDlg) {
            d.AddList();
            win32ui::ClickDlgItem(hDlg, IDCANCEL);
        },
        [&](CAutoPlayListPage& page, HWND hSheet) {
            const struct {
                const char* name;
                bool withPage;
                // The cases run in this order on one open sheet. The names with a blank or a full
                // stop get the name message although the list has no page either, so the name is
                // checked before the pages. "午盤" is a good name and gets as far as the missing
                // pages.
                UINT message;
            } refused[] = {{"", false, 47441}, {"午 盤", false, 35071}, {"午.盤", false, 35071},
                           {"午盤", false, 35084}, {"早盤", true, 35079}};
            for (const auto& r : refused) {
                asked_.clear();
                SetName(page, r.name);
                // The page is added only if the list is still empty, since it leaves the tree once
                // added and AddPage could not find it again.
                if (r.withPage && page.GetPageList().GetCount() == 0)
                    AddPage(page, "大盤");
                win32ui::ClickDlgItem(hSheet, IDOK);
                // A refusal has to keep the sheet open. If it closed, the remaining cases would
                // act on a destroyed window, so the loop stops here.
                ASSERT_TRUE(::IsWindow(hSheet)) << r.name;
                ASSERT_EQ(asked_.size(), 1u) << r.name;
                EXPECT_EQ(asked_[0], Text(r.message)) << r.name;
            }
            win32ui::ClickDlgItem(hSheet, IDCANCEL);
        });
    // Only the list from the start is left; neither the refused attempts nor the cancelled sheet
    // added one.
    EXPECT_EQ(store_.GetCount(), 1);
}

TEST_F(AutoPlayEditor, DeleteAsksAndRenameKeepsTheRule)
{
    store_.Add(MakeList("早盤", {{"/tmp/x.qap", 10}}));
    store_.Add(MakeList("午盤", {{"/tmp/y.qap", 10}}));
    CAutoPlayListDlg dialog(&store_, 1, nullptr);
    Run(dialog, [&](CAutoPlayListDlg& d, HWND hDlg) {
        // Rename: a blank, a full stop and another list's name are refused.
        d.SelectIndex(1);
        d.RenameSelected();
        ASSERT_TRUE(d.IsRenaming());
        const struct {
            const char* text;
            UINT message;
        } refused[] = {{"收 盤", 35071}, {"收.盤", 35071}, {"早盤", 35079}};
        for (const auto& r : refused) {
            asked_.clear();
            const CString text = r.text;
            // A refused text returns false and leaves the edit open, so the next case can go on
            // without calling RenameSelected again.
            EXPECT_FALSE(d.EndRename(&text)) << r.text;
            ASSERT_EQ(asked_.size(), 1u) << r.text;
            EXPECT_EQ(asked_[0], Text(r.message)) << r.text;
            EXPECT_TRUE(d.IsRenaming());
        }
        d.GetRenameEdit().SetWindowText("收盤");
        // The Return key goes through PreTranslateMessage as in a running dialog. It has to be
        // used up there to end the edit; passed on, it would press the dialog's default button.
        MSG enter{d.GetRenameEdit().GetSafeHwnd(), WM_KEYDOWN, VK_RETURN, 0, 0, {}};
        EXPECT_TRUE(d.PreTranslateMessage(&enter));
        EXPECT_FALSE(d.IsRenaming());
        EXPECT_STREQ(d.GetListView().GetItemText(1, 0), "收盤");
        // The file already has the new name while the dialog is still open, in the same position
        // as before.
        EXPECT_EQ(SavedNames(), (std::vector<std::string>{"早盤", "收盤"}));

        // Delete: No keeps the list, Yes removes it and saves.
        d.SelectIndex(0);
        asked_.clear();
        // The responder reads answer_ when the question comes, so setting it just before the click
        // is enough.
        answer_ = IDNO;
        win32ui::ClickDlgItem(hDlg, kAutoPlayDeleteList);
        ASSERT_EQ(asked_.size(), 1u);
        EXPECT_EQ(asked_[0], Text(47440));
        EXPECT_EQ(store_.GetCount(), 2);
        answer_ = IDYES;
        // With Alt held, a key arrives as WM_SYSKEYDOWN. The shortcut takes the same path as the
        // button, question included.
        MSG altD{hDlg, WM_SYSKEYDOWN, 'D', 0, 0, {}};
        EXPECT_TRUE(d.PreTranslateMessage(&altD));
        EXPECT_EQ(store_.GetCount(), 1);
        EXPECT_EQ(SavedNames(), std::vector<std::string>{"收盤"});
        // Without a selection Alt+D does nothing.
        d.SelectIndex(-1);
        asked_.clear();
        EXPECT_TRUE(d.PreTranslateMessage(&altD));
        EXPECT_TRUE(asked_.empty());
        EXPECT_EQ(store_.GetCount(), 1);

        // The report style stays for the next opening.
        d.SetViewStyle(1);
        EXPECT_TRUE(d.GetListView().GetStyle() & LVS_REPORT);
        win32ui::ClickDlgItem(hDlg, IDCANCEL);
    });
    EXPECT_EQ(CAutoPlayListDlg::GetViewStyle(), 1);
    CAutoPlayListDlg again(&store_, 1, nullptr);
    Run(again, [&](CAutoPlayListDlg& d, HWND hDlg) {
        EXPECT_TRUE(d.GetListView().GetStyle() & LVS_REPORT);
        // Puts the style back, because a value kept by the class would carry over to later tests
        // in the same process.
        d.SetViewStyle(0);
        win32ui::ClickDlgItem(hDlg, IDCANCEL);
    });
}

} // namespace
