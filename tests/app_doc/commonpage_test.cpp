// The common pages organiser: the page folder tree without empty folders,
// unique names of added pages, moving, removing and renaming entries, the
// limit of 20, and the main frame's list stored in CommonPage.xml.
#include "logged_in_session.h"
#include "app/mainframe/menuconfigservices.h"
#include "app/mainframe/mainframe.h"
#include "common/menu/menuconfig.h"
#include "common/base/qvcpathmgr.h"
#include "pages/dialogs/commonpagedlg.h"

#include "qvcommon/qvcommon.h"
#include "resources/ui.h"
#include "scoped_responder.h"
#include "test_home.h"
#include "win32/app.h"
#include "win32/dlg.h"
#include "win32/files.h"
#include "win32/wndtest.h"
#include "zirevu/xmldoc.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Tests the organiser dialog of the common pages: its naming rule alone, then the dialog over a
// page folder built in a temporary home, and last the main frame that opens it and stores the list
// as XML. SetUp makes the folders and pages and collects the text of each message box in asked_.
// The dialog is modal, so a test does its work inside a dialog responder and must end it there
// with OK or Cancel. Names and paths are two arrays that belong together by index.
class CommonPageTestApp : public CWinApp {
public:
    // The registry key keeps the settings of this test application under a name of their own.
    CommonPageTestApp() : CWinApp("CommonPageTest") { SetRegistryKey("Velmora\\CommonPageTest"); }
};

CStringArray Array(const std::vector<const char*>& texts)
{
    CStringArray out;
    for (const char* t : texts)
        out.Add(t);
    return out;
}

// Lists one level only, in display order. TVI_ROOT is no real item, so the top level starts with
// GetRootItem and any other level with GetChildItem.
std::vector<std::string> Texts(CTreeCtrl& tree, HTREEITEM parent = TVI_ROOT)
{
    std::vector<std::string> out;
    for (HTREEITEM i = parent == TVI_ROOT ? tree.GetRootItem() : tree.GetChildItem(parent); i;
         i = tree.GetNextSiblingItem(i))
        out.emplace_back(tree.GetItemText(i).GetString());
    return out;
}

// Compares the exact text among the direct children of parent and gives null if there is no match.
// An entry further down needs one call for each level.
HTREEITEM Find(CTreeCtrl& tree, const char* text, HTREEITEM parent = TVI_ROOT)
{
    for (HTREEITEM i = parent == TVI_ROOT ? tree.GetRootItem() : tree.GetChildItem(parent); i;
         i = tree.GetNextSiblingItem(i))
        if (tree.GetItemText(i) == text)
            return i;
    return nullptr;
}

// Members are built in the order they are declared, before SetUp runs: the login first, then the
// temporary home that the path manager is to work in.
class CommonPageTest : public ::testing::Test {
    // Commands of the main frame run only for a logged-in user.
    sorvik::test::LoggedInSession loggedIn_;

protected:
    void SetUp() override
    {
        RegisterProgramMenuServices();
        win32ui::EnsureTestApplication();
        sorvik::res::InstallResourceLoaders();
        // The path manager has to be set up before it is asked for the page folder. If this fails,
        // googletest skips the body of the test.
        ASSERT_TRUE(GetQvcPathMgr().Init());
        pages_ = win32::NativePath(GetQvcPathMgr().GetUserPageDir().GetString());
        // The outer folder holds no page itself, only a folder with one. The two folders made next
        // stay without a page, one of them empty and the other holding just a text file.
        fs::create_directories(pages_ / "盤後" / "深層");
        fs::create_directories(pages_ / "空的");
        fs::create_directories(pages_ / "只有文字");
        // The second page ends in capitals, so the search for pages must not depend on the case of
        // the extension.
        for (const fs::path& p : {pages_ / "走勢.qap", pages_ / "盤後" / "深層" / "籌碼.QAP"})
            std::ofstream(p) << "<Page/>";
        std::ofstream(pages_ / "只有文字" / "說明.txt") << "x";
        // A file that is nothing but the extension has no name to show and must not appear in the
        // tree.
        std::ofstream(pages_ / ".qap") << "";
        messages_.Install(qvSetMessageResponder, [this](const QvMessageBox& box) {
            asked_.push_back(box.text);
            return IDOK;
        });
    }
    // Runs the organiser over `paths` and `names` with `act` while it is up.
    INT_PTR Run(CCommonPageDlg& dialog, const std::function<void(CCommonPageDlg&, HWND)>& act)
    {
        // Lives only for this call, so the responder can't reach a dialog opened later. The
        // template id keeps other dialogs from being passed to act.
        sorvik::test::ScopedResponder<win32ui::DialogResponder> dialogs(
            win32ui::SetDialogResponder, [&](const win32ui::DialogEvent& e) {
                if (e.templateId == kCommonPageDialog)
                    act(dialog, e.hDlg);
            });
        // Returns once act has clicked a button that closes the dialog; the result is that
        // button's id.
        return dialog.DoModal();
    }
    static void AddPage(CCommonPageDlg& d, const char* name, HTREEITEM parent = TVI_ROOT)
    {
        HTREEITEM item = Find(d.GetFolderTree(), name, parent);
        // A failed assertion leaves only this helper; the calling test goes on.
        ASSERT_TRUE(item) << name;
        d.GetFolderTree().SelectItem(item);
        d.AddSelectedPage();
    }
    static void SelectEntry(CCommonPageDlg& d, const char* name)
    {
        HTREEITEM item = Find(d.GetListTree(), name);
        ASSERT_TRUE(item) << name;
        d.GetListTree().SelectItem(item);
    }
    // Expected messages are loaded by id from the resources, so the tests hold no copy of the
    // wording.
    static CString Text(UINT id)
    {
        CString text;
        text.LoadString(id);
        return text;
    }

    sorvik::test::TempHome home_;
    fs::path pages_;
    sorvik::test::ScopedResponder<QvMessageResponder> messages_;
    std::vector<std::string> asked_;
};

TEST(CommonPageNames, AnAddedNameIsMadeUniqueByTheSmallestFreeNumber)
{
    // The comparison ignores case, so "ABC" blocks "abc", and 1 is taken because only 2 is in use.
    // A number already in the name is not counted on: "a(1)" becomes "a(1)(1)". The name with a
    // percent sign shows that it must not be used as a format string.
    const struct {
        const char* base;
        std::vector<const char*> names;
        const char* unique;
    } cases[] = {
        {"走勢", {}, "走勢"},
        {"走勢", {"走勢"}, "走勢(1)"},
        {"走勢", {"走勢", "走勢(1)"}, "走勢(2)"},
        {"abc", {"ABC", "abc(2)"}, "abc(1)"},
        {"a(1)", {"a", "a(1)"}, "a(1)(1)"},
        {"100%d", {"100%d"}, "100%d(1)"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(CCommonPageDlg::UniqueName(c.base, Array(c.names)), c.unique) << c.base;
}

TEST_F(CommonPageTest, EditsTheListAndReturnsNamesAndPathsInOrder)
{
    // Needed for the expected paths: the placeholder in the second path stands for this folder and
    // is replaced in the result.
    const CString install = GetQvcPathMgr().GetInstallDir();
    // The first path is empty, so that entry is dropped together with its name. The other names
    // must stay with their own paths.
    CCommonPageDlg dialog(Array({"", "page://[SORVIK.INSTALLFOLDER]\\System\\大盤.qap", "/tmp/自選.qap"}),
                          Array({"空", "大盤", "自選"}), nullptr);
    const INT_PTR result = Run(dialog, [&](CCommonPageDlg& d, HWND hDlg) {
        // Folders without page files are left out; the deep folder stays.
        EXPECT_EQ(Texts(d.GetFolderTree()).size(), 2u);
        HTREEITEM after = Find(d.GetFolderTree(), "盤後");
        ASSERT_TRUE(after);
        // Searched below the outer folder, since Find looks at one level only.
        HTREEITEM deep = Find(d.GetFolderTree(), "深層", after);
        ASSERT_TRUE(deep);
        // Pages are shown without their extension, here one in capitals.
        EXPECT_EQ(Texts(d.GetFolderTree(), deep), (std::vector<std::string>{"籌碼"}));
        EXPECT_TRUE(Find(d.GetFolderTree(), "走勢"));
        // The entries with a path, in order.
        EXPECT_EQ(Texts(d.GetListTree()), (std::vector<std::string>{"大盤", "自選"}));

        // A folder is not added; the same page three times gets numbers.
        d.GetFolderTree().SelectItem(after);
        // With a folder selected this call must leave the list as it was; the comparison below
        // would show an extra entry.
        d.AddSelectedPage();
        AddPage(d, "走勢");
        AddPage(d, "走勢");
        AddPage(d, "籌碼", deep);
        EXPECT_EQ(Texts(d.GetListTree()), (std::vector<std::string>{"大盤", "自選", "走勢", "走勢(1)", "籌碼"}));

        // Down, up, remove; the buttons follow the selection.
        SelectEntry(d, "大盤");
        // The first entry can't go further up, so only the Down button is enabled.
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(hDlg, kCommonPageUp)));
        EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(hDlg, kCommonPageDown)));
        // False moves down and true moves up. The selection has to stay on the moved entry, or the
        // next move would act on its neighbour.
        d.MoveSelected(false);
        EXPECT_STREQ(d.GetListTree().GetItemText(d.GetListTree().GetSelectedItem()), "大盤");
        SelectEntry(d, "籌碼");
        d.MoveSelected(true);
        SelectEntry(d, "自選");
        d.RemoveSelected();
        // Traced from the five entries: the first moves down to second place, the last moves up
        // past 走勢(1), and then 自選, now at the top, is removed.
        EXPECT_EQ(Texts(d.GetListTree()), (std::vector<std::string>{"大盤", "走勢", "籌碼", "走勢(1)"}));

        // Rename: empty and duplicate names (any case, its own included)
        // keep the editor open; a new name is taken.
        SelectEntry(d, "走勢(1)");
        d.RenameSelected();
        ASSERT_TRUE(d.IsRenaming());
        // Blanks alone count as empty. The present name is refused as well, so the check does not
        // leave out the entry being renamed.
        const struct {
            const char* text;
            UINT message;
        } refused[] = {{"   ", 63511}, {"大盤", 63512}, {"走勢(1)", 63512}};
        for (const auto& r : refused) {
            // Cleared in each pass, so that exactly one message belongs to each refused text.
            asked_.clear();
            const CString text = r.text;
            EXPECT_FALSE(d.EndRename(&text)) << r.text;
            ASSERT_EQ(asked_.size(), 1u) << r.text;
            EXPECT_EQ(asked_[0], Text(r.message).GetString());
            EXPECT_TRUE(d.IsRenaming());
        }
        // The blanks around the name are trimmed; the result list below expects it without them.
        d.GetRenameEdit().SetWindowText(" 波段 ");
        // Addressed to the edit control, as a real key press would be. If the dialog did not take
        // it first, Enter would act as the default button and close the dialog.
        MSG enter{d.GetRenameEdit().GetSafeHwnd(), WM_KEYDOWN, VK_RETURN, 0, 0, {}};
        EXPECT_TRUE(d.PreTranslateMessage(&enter));   // the edit's Enter, not the dialog's
        EXPECT_FALSE(d.IsRenaming());
        EXPECT_TRUE(::IsWindow(hDlg));
        // A picture is written only if the environment variable names a directory; otherwise the
        // test leaves no file behind.
        if (const char* dir = std::getenv("SORVIK_PICS_DIR"))
            win32ui::RenderWindowToPng(hDlg, (std::string(dir) + "/dialog_200.png").c_str());
        win32ui::ClickDlgItem(hDlg, IDOK);
    });
    ASSERT_EQ(result, IDOK);
    // The results are read after DoModal has returned, so the dialog object must keep them once
    // its window is gone.
    const CStringArray& names = dialog.GetResultNames();
    ASSERT_EQ(names.GetSize(), 4);
    const std::vector<std::string> expectNames{"大盤", "走勢", "籌碼", "波段"};
    // The second and fourth paths are the same file: adding a page twice makes two names for one
    // path. The moves and the removal have shifted the paths along with the names.
    const std::vector<std::string> expectPaths{std::string(install) + "\\System\\大盤.qap",
                                               (pages_ / "走勢.qap").string(),
                                               (pages_ / "盤後" / "深層" / "籌碼.QAP").string(),
                                               (pages_ / "走勢.qap").string()};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(names[i].GetString(), expectNames[static_cast<size_t>(i)]);
        EXPECT_EQ(dialog.GetPaths()[i].GetString(), expectPaths[static_cast<size_t>(i)]) << i;
    }
}

TEST_F(CommonPageTest, TwentyEntriesAreTheMost)
{
    std::vector<std::string> store;
    CStringArray paths, names;
    // Fills the list exactly to its limit. The paths need not exist, as the dialog takes them
    // unchecked.
    for (int i = 0; i < kMaxCommonPages; ++i) {
        paths.Add(("/tmp/p" + std::to_string(i) + ".qap").c_str());
        names.Add(("p" + std::to_string(i)).c_str());
    }
    CCommonPageDlg dialog(paths, names, nullptr);
    Run(dialog, [&](CCommonPageDlg& d, HWND hDlg) {
        // The call runs into the limit: the count stays as it was and one message explains why.
        AddPage(d, "走勢");
        EXPECT_EQ(d.GetListTree().GetCount(), static_cast<UINT>(kMaxCommonPages));
        ASSERT_EQ(asked_.size(), 1u);
        EXPECT_EQ(asked_[0], Text(63510).GetString());
        win32ui::ClickDlgItem(hDlg, IDCANCEL);
    });
}

TEST_F(CommonPageTest, TheMainFrameStoresTheListInCommonPageXml)
{
    CommonPageTestApp app;
    // Loaded before the frame is created, as both frames in this test are built on the loaded menu
    // configuration.
    ASSERT_TRUE(GetMenuConfig()->Load());
    auto* main = new CMainFrame;
    main->SetFrameNumber(1);
    ASSERT_TRUE(main->LoadFrame(2, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, nullptr)) << qvGetErrText();
    const fs::path file = fs::path(win32::NativePath(GetQvcPathMgr().GetUserDataDir().GetString())) / "CommonPage.xml";
    fs::create_directories(file.parent_path());
    // Entry 3 is stored already; the organiser adds a page whose name holds
    // an apostrophe and an ampersand.
    ASSERT_TRUE(CXmlWriter::SaveText(file.string().c_str(),
                                     "<?xml version='1.0' encoding='big5' ?>\n<COMMONUSEPAGE>\n"
                                     "\t<PAGE Index='3' Url='page:///tmp/old.qap' Name='舊的'/>\n</COMMONUSEPAGE>\n",
                                     950));
    // Renamed before the dialog opens, because the folder tree shows the files present at that
    // time.
    fs::rename(pages_ / "走勢.qap", pages_ / "A&B's.qap");
    sorvik::test::ScopedResponder<win32ui::DialogResponder> dialogs(
        win32ui::SetDialogResponder, [&](const win32ui::DialogEvent& e) {
            // The responder is told about any dialog, so those of another type are left alone.
            auto* d = dynamic_cast<CCommonPageDlg*>(e.dialog);
            if (!d)
                return;
            EXPECT_EQ(Texts(d->GetListTree()), (std::vector<std::string>{"舊的"}));
            AddPage(*d, "A&B's");
            win32ui::ClickDlgItem(e.hDlg, IDOK);
        });
    // SendMessage returns only after the command has run, with the dialog closed and the list
    // stored, so the file can be read at once.
    main->SendMessage(WM_COMMAND, kCmdOrganizeCommonPages, 0);
    std::string bytes;
    ASSERT_TRUE(win32::ReadWholeFile(file.string(), bytes));
    // Starting the backward search at position 0 makes this a test for the beginning of the file.
    EXPECT_EQ(bytes.rfind("<?xml version='1.0' encoding='big5' ?>\n<COMMONUSEPAGE>\n", 0), 0u);
    // Entries are numbered anew when stored: the old page moves from 3 to 0, and the added one
    // gets 1.
    EXPECT_NE(bytes.find("Index='1' Url='page://"), std::string::npos);
    // The attribute values stand between apostrophes, so a raw apostrophe would end the name early
    // and a raw ampersand would start an entity.
    EXPECT_NE(bytes.find("Name='A&amp;B&apos;s'"), std::string::npos);

    // Read back into a fresh frame's list: entries 0 and 1, names unchanged.
    main->DestroyWindow();
    // Handles what the closed frame has left in the queue before a second frame takes the same
    // number.
    win32ui::PumpPendingMessages();
    auto* again = new CMainFrame;
    again->SetFrameNumber(1);
    ASSERT_TRUE(again->LoadFrame(2, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, nullptr));
    // Fills the new frame's list from the file, so that the dialog shows what was stored and not
    // what the first frame had in memory.
    again->LoadCommonPages();
    // Installed while the first responder is still in scope; being declared later, it is also
    // destroyed first.
    sorvik::test::ScopedResponder<win32ui::DialogResponder> check(
        win32ui::SetDialogResponder, [&](const win32ui::DialogEvent& e) {
            if (auto* d = dynamic_cast<CCommonPageDlg*>(e.dialog)) {
                EXPECT_EQ(Texts(d->GetListTree()), (std::vector<std::string>{"舊的", "A&B's"}));
                ASSERT_EQ(d->GetPaths().GetSize(), 2);
                // The file holds a page address, while the dialog gives back the plain path, with
                // the ampersand and apostrophe as they were.
                EXPECT_EQ(d->GetPaths()[1].GetString(), (pages_ / "A&B's.qap").string());
                win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
            }
        });
    again->SendMessage(WM_COMMAND, kCmdOrganizeCommonPages, 0);
    again->DestroyWindow();
    win32ui::PumpPendingMessages();
}

} // namespace
