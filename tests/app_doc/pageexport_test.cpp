// Exporting pages and symbol lists: what the bundles hold, the save-file
// dialog's start folder remembered between exports, the refusals (nothing
// chosen, a target in the program's folders, an unreadable page), and the
// texts and templates of both editions.
#include "pages/dialogs/exportdlgs.h"

#include "common/base/qvcpathmgr.h"
#include "qvcommon/qvcommon.h"
#include "qvrcfile/qvssfile.h"
#include "qvsymbol/qvsymbol.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "scoped_responder.h"
#include "test_home.h"
#include "win32/afxdlgs.h"
#include "win32/app.h"
#include "win32/dlg.h"
#include "win32/dlgtemplate.h"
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

// A missing id gives an empty string, which is how the test of both editions notices an absent
// text.
CString Text(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

// The text of a stream of a bundle ("" when missing).
std::string Stream(ISSStorage* bundle, const std::string& name)
{
    // A missing stream gives the marker "<missing>" and one that fails to read "<unreadable>", so
    // a failed comparison shows which it was. A stream of size zero skips the read and gives an
    // empty string.
    DWORD size = 0;
    if (!bundle->GetStreamSize(name.c_str(), &size))
        return "<missing>";
    std::string out(size, '\0');
    DWORD read = 0;
    if (size && !bundle->ReadStream(name.c_str(), out.data(), size, &read))
        return "<unreadable>";
    return out;
}

// A folder path without its trailing separator.
fs::path Folder(std::string path)
{
    // A path ending in a separator does not compare equal to the same path without it, so "/a/b/"
    // is cut to "/a/b" before comparison. The size test leaves a lone "/" as it is.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// Reads the bundle's file count as a 32-bit integer. `read` stays 0 when the stream is missing, so
// a missing or short stream gives -1, which no expected count equals.
int Count(ISSStorage* bundle)
{
    int32_t n = -1;
    DWORD read = 0;
    bundle->ReadStream("FileHeadFileCount", &n, sizeof n, &read);
    return read == sizeof n ? n : -1;
}

// Lays out a small page tree, records every message box and every save dialog, and answers them
// without a user. Message boxes get OK from the start; save dialogs are answered once a test calls
// AnswerFiles.
class ExportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        win32ui::EnsureTestApplication();
        sorvik::res::InstallResourceLoaders();
        ASSERT_TRUE(GetQvcPathMgr().Init());
        // The remembered folders outlive a test, so they are dropped here and again in TearDown;
        // otherwise the start folder would depend on which test ran before.
        ForgetExportFolders();
        pages_ = win32::NativePath(GetQvcPathMgr().GetUserPageDir().GetString());
        // One page lies at the top, one a folder down and one two folders down. The deepest has an
        // upper-case extension, so matching has to ignore case, and the .txt file must never reach
        // a bundle.
        fs::create_directories(pages_ / "盤後" / "深層");
        // Each stream is a temporary that ends with its statement, so the file is flushed and
        // closed before anything reads it.
        std::ofstream(pages_ / "走勢.qap") << "<Page Name='走勢'/>";
        std::ofstream(pages_ / "盤後" / "籌碼.qap") << "<Page Name='籌碼'/>";
        std::ofstream(pages_ / "盤後" / "深層" / "主力.QAP") << "<Page Name='主力'/>";
        std::ofstream(pages_ / "盤後" / "說明.txt") << "not a page";
        // Only the path is set; a test that writes there creates the folder itself.
        out_ = home_.path() / "隨身碟";
        messages_.Install(qvSetMessageResponder, [this](const QvMessageBox& box) {
            asked_.push_back(box.text);
            return IDOK;
        });
    }
    void TearDown() override { ForgetExportFolders(); }

    // Answers the save-file dialogs with `targets` in turn (an empty one
    // cancels), noting where each started.
    void AnswerFiles(std::vector<std::string> targets)
    {
        // Cleared on each call, so the counts start again for every export. `asked_` is not
        // cleared and collects messages over the whole test.
        starts_.clear();
        titles_.clear();
        // The targets are captured by value because the dialogs open long after this call has
        // returned.
        files_.Install(win32ui::SetFileDialogResponder, [this, targets](win32ui::FileDialogEvent& e) {
            starts_.push_back(e.initialDir);
            titles_.push_back(e.title);
            // The start folder was pushed just before, so n is the number of this dialog counted
            // from 0. Past the end of the targets the answer is cancel, which keeps a caller that
            // asks again from looping.
            const size_t n = starts_.size() - 1;
            if (n >= targets.size() || targets[n].empty())
                return IDCANCEL;
            e.files.push_back(targets[n]);
            return IDOK;
        });
    }
    static void Select(CQVFolderListCtrl& list, const fs::path& path)
    {
        // Items are found by full path, so a test does not depend on the order of rows. Other rows
        // are left alone, which lets two calls build a selection of two items.
        const int index = list.GetSpecifiedIndex(path.string().c_str());
        ASSERT_GE(index, 0) << path;
        list.SetItemState(index, LVIS_SELECTED, LVIS_SELECTED);
    }
    static bool OkEnabled(HWND dlg) { return ::IsWindowEnabled(::GetDlgItem(dlg, IDOK)) != FALSE; }

    sorvik::test::TempHome home_;
    fs::path pages_, out_;
    sorvik::test::ScopedResponder<QvMessageResponder> messages_;
    sorvik::test::ScopedResponder<win32ui::FileDialogResponder> files_;
    std::vector<std::string> asked_, starts_, titles_;
};

TEST_F(ExportTest, SelectedPagesAndFoldersGoIntoTheBundleAndTheFolderIsRemembered)
{
    fs::create_directories(out_);
    const fs::path target = out_ / "我的頁面.qao";
    // First OK: the save dialog is cancelled and the export dialog stays;
    // the second OK exports.
    AnswerFiles({"", target.string()});
    sorvik::test::ScopedResponder<win32ui::DialogResponder> dialogs(
        win32ui::SetDialogResponder, [&](const win32ui::DialogEvent& e) {
            if (e.templateId != kExportPageDialog)
                return;
            auto* d = dynamic_cast<CExportPageDlg*>(e.dialog);
            ASSERT_TRUE(d);
            EXPECT_FALSE(OkEnabled(e.hDlg));
            EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(e.hDlg, kPageFileDelete)));
            // The folder is selected before the file, yet the file comes first in the bundle: the
            // order of selection does not count.
            Select(*d->GetFolderList(), pages_ / "盤後");
            Select(*d->GetFolderList(), pages_ / "走勢.qap");
            EXPECT_TRUE(OkEnabled(e.hDlg));
            // Nothing is renamed from this list.
            CQVFolderListCtrl* list = d->GetFolderList();
            EXPECT_FALSE(list->DoUIRenameItem(list->GetSpecifiedIndex((pages_ / "走勢.qap").string().c_str())));
            EXPECT_TRUE(fs::exists(pages_ / "走勢.qap"));
            if (const char* dir = std::getenv("SORVIK_PICS_DIR"))
                win32ui::RenderWindowToPng(e.hDlg, (std::string(dir) + "/dialog_213.png").c_str());
            // The click returns after the save dialog has been answered. This one meets the empty
            // target and leaves the export dialog open; the second click meets the real target.
            win32ui::ClickDlgItem(e.hDlg, IDOK);
            EXPECT_TRUE(::IsWindow(e.hDlg));   // cancelled save: still open
            win32ui::ClickDlgItem(e.hDlg, IDOK);
        });
    RunPageExport(nullptr);
    // A single message over both clicks, so the cancelled save raised none.
    ASSERT_EQ(asked_, std::vector<std::string>{Text(47402).GetString()});
    ASSERT_EQ(starts_.size(), 2u);
    EXPECT_EQ(titles_[0], Text(47407).GetString());
    EXPECT_EQ(Folder(starts_[0]), pages_);   // the Page folder at first

    ISSStorage* bundle = nullptr;
    // The opened bundle comes back through the last argument and has to be released, which happens
    // before the next export.
    ASSERT_TRUE(ssFileOpen(target.string().c_str(), "Test", 0, SS_MODE_READ, &bundle)) << ssGetLastError();
    // Files first in list order, then the folder's pages at any depth.
    ASSERT_EQ(Count(bundle), 3);
    // Names are stored relative to the Page folder with backslashes, whatever separator the file
    // system uses. The .txt file in the chosen folder is not among them.
    const char* names[] = {"走勢.qap", "盤後\\籌碼.qap", "盤後\\深層\\主力.QAP"};
    const char* texts[] = {"<Page Name='走勢'/>", "<Page Name='籌碼'/>", "<Page Name='主力'/>"};
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i);
        EXPECT_EQ(Stream(bundle, "FileContentFileName_" + n), names[i]) << i;
        EXPECT_EQ(Stream(bundle, "FileContentFileText_" + n), texts[i]) << i;
        // The extension stream holds four zero bytes. The string is built with an explicit length
        // because a literal would stop at its first null.
        EXPECT_EQ(Stream(bundle, "FileContentFileExt_" + n), std::string(4, '\0')) << i;
    }
    bundle->Release();

    // The next export starts where this one went.
    AnswerFiles({""});
    sorvik::test::ScopedResponder<win32ui::DialogResponder> again(
        win32ui::SetDialogResponder, [&](const win32ui::DialogEvent& e) {
            if (auto* d = dynamic_cast<CExportPageDlg*>(e.dialog)) {
                Select(*d->GetFolderList(), pages_ / "走勢.qap");
                win32ui::ClickDlgItem(e.hDlg, IDOK);
                // A cancelled save leaves the export dialog open, so it needs a cancel of its own
                // or DoModal would not return.
                win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
            }
        });
    RunPageExport(nullptr);
    ASSERT_EQ(starts_.size(), 1u);
    EXPECT_EQ(Folder(starts_[0]), out_);
}

// A folder of the favourites gives its links (at any depth), a page folder
// its pages; chosen files stay first.
TEST_F(ExportTest, FoldersExpandToTheirPagesOrTheirLinks)
{
    const fs::path favourites = win32::NativePath(GetQvcPathMgr().GetUserFavoriteDir().GetString());
    fs::create_directories(favourites / "盤後");
    std::ofstream(favourites / "新聞.qal") << "<Link/>";
    std::ofstream(favourites / "盤後" / "籌碼.qal") << "<Link/>";
    // A page among the favourites must not be collected: from that folder only links are taken.
    std::ofstream(favourites / "頁面.qap") << "<Page/>";
    CStringArray paths;
    paths.Add(GetQvcPathMgr().GetUserFavoriteDir());
    paths.Add((pages_ / "走勢.qap").string().c_str());
    paths.Add((pages_ / "盤後" / "深層").string().c_str());
    // The array is rewritten in place. Three entries become four: the chosen file moves to the
    // front, the favourites folder gives way to its two links, and the deep page folder to its one
    // page.
    ExpandExportFolders(paths);
    ASSERT_EQ(paths.GetSize(), 4);
    EXPECT_EQ(fs::path(paths[0].GetString()), pages_ / "走勢.qap");
    EXPECT_EQ(fs::path(paths[1].GetString()), favourites / "新聞.qal");
    EXPECT_EQ(fs::path(paths[2].GetString()), favourites / "盤後" / "籌碼.qal");
    EXPECT_EQ(fs::path(paths[3].GetString()), pages_ / "盤後" / "深層" / "主力.QAP");
}

TEST_F(ExportTest, TargetsInTheProgramsFoldersAreRefused)
{
    const std::string install = win32::NativePath(GetQvcPathMgr().GetInstallDir().GetString());
    const std::string users = win32::NativePath(GetQvcPathMgr().GetUsersDir().GetString());
    const std::string program = win32::NativePath(CQvcPathMgr::GetProgramDir().GetString());
    // Outside the program's folders any absolute path passes, whatever its extension. Under the
    // users' folder the extension must match, ignoring case, so b.QSL passes for "qsl" and
    // SymbolList.xml does not. Relative and empty paths are refused. Dots are resolved before
    // judging: Config/../User/u/a.qao counts as User/u/a.qao and passes, while
    // User/../System/a.qao counts as System/a.qao and is refused.
    const struct {
        std::string path;
        const char* ext;
        bool allowed;
    } cases[] = {
        {out_.string() + "/a.qao", "qao", true},
        {out_.string() + "/a.txt", "qao", true},   // outside: the user's choice stands
        {"a.qao", "qao", false},
        {"", "qao", false},
        {pages_.string() + "/a.qao", "qao", true},
        {users + "/u/Data/Qsl/b.QSL", "qsl", true},
        {users + "/u/Data/SymbolList.xml", "qsl", false},
        {users + "/u/Page/x.qap", "qao", false},
        {install + "/System/a.qao", "qao", false},
        {install + "/Config/../User/u/a.qao", "qao", true},
        {install + "/User/../System/a.qao", "qao", false},
        {program + "/a.qao", "qao", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsExportTargetAllowed(c.path.c_str(), c.ext) != FALSE, c.allowed) << c.path;

    // In the dialog a refused target is named and the save dialog asked again.
    const std::string refused = install + "/System/a.qao";
    const fs::path target = out_ / "b.qao";
    fs::create_directories(out_);
    // One click on OK uses up both answers, because a refused target brings the save dialog back
    // within the same export. A cancelled one returns to the export dialog instead.
    AnswerFiles({refused, target.string()});
    sorvik::test::ScopedResponder<win32ui::DialogResponder> dialogs(
        win32ui::SetDialogResponder, [&](const win32ui::DialogEvent& e) {
            if (auto* d = dynamic_cast<CExportPageDlg*>(e.dialog)) {
                Select(*d->GetFolderList(), pages_ / "走勢.qap");
                win32ui::ClickDlgItem(e.hDlg, IDOK);
            }
        });
    RunPageExport(nullptr);
    ASSERT_EQ(asked_.size(), 2u);
    CString named;
    // Text 47408 is a format string that takes the refused path, so the expected message is built
    // the same way.
    named.Format(Text(47408), refused.c_str());
    EXPECT_EQ(asked_[0], named.GetString());
    EXPECT_EQ(asked_[1], Text(47402).GetString());
    EXPECT_FALSE(fs::exists(refused));
    EXPECT_TRUE(fs::exists(target));
}

TEST_F(ExportTest, NothingIsWrittenWithoutPagesOrFromAnUnreadablePage)
{
    fs::create_directories(out_);
    const fs::path target = out_ / "old.qao";
    // Known content in the target shows whether a failed export touched a file that was already
    // there.
    std::ofstream(target) << "earlier";
    CStringArray none;
    // An empty list fails without a message; the one message counted below belongs to the
    // unreadable page.
    EXPECT_FALSE(ExportPageBundle(target.string().c_str(), none, nullptr));
    CStringArray paths;
    paths.Add((pages_ / "走勢.qap").string().c_str());
    // The readable page comes first, so the failure is met only after one page could already have
    // been taken in.
    paths.Add((pages_ / "不見了.qap").string().c_str());
    EXPECT_FALSE(ExportPageBundle(target.string().c_str(), paths, nullptr));
    ASSERT_EQ(asked_.size(), 1u);
    EXPECT_NE(asked_[0].find("不見了.qap"), std::string::npos) << asked_[0];
    std::string bytes;
    ASSERT_TRUE(win32::ReadWholeFile(target.string(), bytes));
    EXPECT_EQ(bytes, "earlier");

    // No page chosen: OK does nothing, no save dialog is asked for.
    AnswerFiles({target.string()});
    sorvik::test::ScopedResponder<win32ui::DialogResponder> dialogs(
        win32ui::SetDialogResponder, [&](const win32ui::DialogEvent& e) {
            if (auto* d = dynamic_cast<CExportPageDlg*>(e.dialog)) {
                // OnOK is called directly because the OK button is disabled without a selection
                // and a click would not get through.
                d->OnOK();
                EXPECT_TRUE(::IsWindow(e.hDlg));
                win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
            }
        });
    RunPageExport(nullptr);
    EXPECT_TRUE(starts_.empty());
}

TEST_F(ExportTest, CheckedSymbolListsGoIntoTheListBundle)
{
    CQVSymbolListMgr mgr;
    ASSERT_TRUE(mgr.Init(home_.str().c_str()));
    // Removed so that the lists added below are the only ones to appear as rows.
    mgr.RemoveSymbolList("L001", LISTTYPE_USER);
    ASSERT_TRUE(mgr.AddSymbolList("A1", LISTTYPE_USER, "我的自選", "2330.TW", 0));
    ASSERT_TRUE(mgr.AddSymbolList("B2", LISTTYPE_USER, "半導體", "2330.TW,2303.TW", 0));
    ASSERT_TRUE(mgr.AddSymbolList("S3", LISTTYPE_USER, "庫存", "2317.TW", 0));
    // The same id exists under both types, yet the four additions give three rows: S3 appears
    // once, with text 59382 appended to its name.
    ASSERT_TRUE(mgr.AddSymbolList("S3", LISTTYPE_TS, "庫存", "2317.TW", 0));
    fs::create_directories(out_);
    const fs::path target = out_ / "清單.qsl";
    AnswerFiles({target.string()});
    CExportSymbolListDlg dialog("", nullptr, &mgr);
    sorvik::test::ScopedResponder<win32ui::DialogResponder> dialogs(
        win32ui::SetDialogResponder, [&](const win32ui::DialogEvent& e) {
            if (e.templateId != kExportSymbolListDialog)
                return;
            CListCtrl& list = dialog.GetList();
            ASSERT_EQ(list.GetItemCount(), 3);
            EXPECT_EQ(list.GetItemText(0, 0), "我的自選");
            EXPECT_EQ(list.GetItemText(2, 0), CString("庫存") + Text(59382));
            EXPECT_FALSE(OkEnabled(e.hDlg));
            win32ui::ClickDlgItem(e.hDlg, kExportListCheckAll);
            EXPECT_TRUE(OkEnabled(e.hDlg));
            win32ui::ClickDlgItem(e.hDlg, kExportListClearAll);
            EXPECT_FALSE(OkEnabled(e.hDlg));
            // Rows 0 and 2 are checked and row 1 is not, so the ids must come from the checked
            // rows and not simply from the first two.
            list.SetCheck(0, TRUE);
            list.SetCheck(2, TRUE);
            EXPECT_TRUE(OkEnabled(e.hDlg));
            if (const char* dir = std::getenv("SORVIK_PICS_DIR"))
                win32ui::RenderWindowToPng(e.hDlg, (std::string(dir) + "/dialog_224.png").c_str());
            win32ui::ClickDlgItem(e.hDlg, IDOK);
        });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    ASSERT_EQ(starts_.size(), 1u);
    // With nothing remembered, list exports start in the Qsl folder under the user data directory,
    // not in the Page folder used for pages.
    EXPECT_EQ(Folder(starts_[0]), fs::path(win32::NativePath(GetQvcPathMgr().GetUserDataDir().GetString())) / "Qsl");
    EXPECT_EQ(titles_[0], Text(47406).GetString());
    EXPECT_EQ(dialog.GetFileName(), "清單.qsl");
    // The chosen path is split in two: the file name alone, and the folder with its trailing
    // separator kept.
    EXPECT_EQ(win32::NativePath(dialog.GetExportFolder().GetString()), out_.string() + "/");
    ASSERT_EQ(dialog.GetListIds().GetSize(), 2);
    EXPECT_EQ(dialog.GetListIds()[0], "A1");
    EXPECT_EQ(dialog.GetListIds()[1], "S3");

    // The dialog only gathers the target and the ids; the bundle is written by this call, which
    // therefore comes after DoModal.
    ASSERT_TRUE(ExportSymbolListBundle(dialog.GetExportFolder(), dialog.GetFileName(), dialog.GetListIds(), &mgr));
    ISSStorage* bundle = nullptr;
    ASSERT_TRUE(ssFileOpen(target.string().c_str(), "Test", 0, SS_MODE_READ, &bundle)) << ssGetLastError();
    ASSERT_EQ(Count(bundle), 2);
    CListID back;
    // Streams are numbered from 0, so _1 is the second checked list, S3. Parsing it back shows
    // that id, name and symbols survive the trip.
    ASSERT_TRUE(back.FromStringForList(Stream(bundle, "FileContentSymbolList_1").c_str()));
    EXPECT_EQ(back.GetID(), "S3");
    EXPECT_EQ(back.GetName(), "庫存");
    EXPECT_EQ(back.GetSymbolList(), "2317.TW");
    bundle->Release();

    CStringArray unknown;
    unknown.Add("ZZ");
    // An unknown list id and an empty folder both make the export fail, and neither leaves a file
    // behind.
    EXPECT_FALSE(ExportSymbolListBundle(dialog.GetExportFolder(), "x.qsl", unknown, &mgr));
    EXPECT_FALSE(ExportSymbolListBundle("", "x.qsl", dialog.GetListIds(), &mgr));
    EXPECT_FALSE(fs::exists(out_ / "x.qsl"));
}

TEST(ExportTexts, BothEditionsHoldTheTextsAndTemplates)
{
    win32ui::EnsureTestApplication();
    sorvik::res::InstallResourceLoaders();
    for (auto edition : {sorvik::res::Edition::Traditional, sorvik::res::Edition::Simplified}) {
        // The edition is a global choice that decides what later lookups return, so the test ends
        // by selecting Traditional again for those that follow.
        sorvik::res::SelectEdition(edition);
        for (UINT id : {47402u, 47403u, 47406u, 47407u, 47408u, 47703u, 59380u, 59381u, 59382u, 62984u})
            EXPECT_FALSE(Text(id).IsEmpty()) << id;
        for (UINT dialog : {kExportPageDialog, kExportSymbolListDialog}) {
            DlgTemplateEx tmpl;
            EXPECT_TRUE(AfxFindDialogTemplate(dialog, tmpl)) << dialog;
        }
    }
    sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
}

} // namespace
