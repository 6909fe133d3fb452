// The user's whole settings carried in one bundle (".qsf"): exported with
// command 6497, imported with 6498 (only below the user's folder), and the
// settings read again afterwards.
#include "frame_fixture.h"
#include "../common_grid/quote_market.h"

#include "common/base/qvcpathmgr.h"
#include "common/stock/stockmgr.h"
#include "dizi/settingsfiles.h"
#include "kit/xtpcommandbars.h"
#include "kit/xtpcommandbarsbar.h"
#include "kit/xtpcommandbarscontrols.h"
#include "logged_in_session.h"
#include "common/menu/pagenumbers.h"
#include "common/base/sysparam.h"
#include "qvrcfile/qvssfile.h"
#include "win32/afxdlgs.h"
#include "win32/dlg.h"
#include "win32/files.h"
#include "win32/msgbox.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace frametest {
namespace {

// Paths from the path manager pass through win32::NativePath before std::filesystem uses them.
fs::path Native(const CString& path) { return fs::path(win32::NativePath(path.GetString())); }

// Makes the missing parent folders first, because an ofstream does not. The stream is a temporary,
// so the file is closed when the statement ends and the next reader finds all the bytes.
void Put(const fs::path& p, const std::string& text)
{
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

std::string Get(const fs::path& p)
{
    std::string s;
    win32::ReadWholeFile(p.string(), s);
    return s;
}

class SettingsBundleTest : public FrameTest, public ::testing::WithParamInterface<sorvik::res::Edition> {
protected:
    // The edition is stored before FrameTest::SetUp() runs, so the base set-up already finds it. A
    // failed ASSERT here skips the test body, but TearDown still runs.
    void SetUp() override
    {
        edition = GetParam();
        FrameTest::SetUp();
        ASSERT_TRUE(GetQvcPathMgr().Init());
        root = Native(GetQvcPathMgr().GetUserRootDir(TRUE));
        Put(root / "Page" / "One.qap", "<Page Version=\"116\"/>one");
        Put(root / "Data" / "PageNo.xml", "<PageNo/>");
        bundle = home->path() / "carried.qsf";
        // Answers each message box with OK so that none waits for a user, and keeps its text. An
        // empty `said` therefore means that nothing was reported.
        boxes.Install(win32ui::SetMessageBoxResponder, [this](const win32ui::MessageBoxEvent& e) {
            said.push_back(e.text);
            return IDOK;
        });
        // The proposed name is kept before the answer is given. Export and import both get the
        // same path, so the import reads what the export wrote.
        files.Install(win32ui::SetFileDialogResponder, [this](win32ui::FileDialogEvent& e) {
            offered = e.fileName;
            e.files = {bundle.string()};
            return IDOK;
        });
    }
    // The responders hold `this`, so they are taken out before the base fixture is torn down.
    void TearDown() override
    {
        dialogs.Restore();
        files.Restore();
        boxes.Restore();
        SetSettingsFolder("");
        FrameTest::TearDown();
    }
    std::string Tag() const { return GetParam() == sorvik::res::Edition::Traditional ? "tw" : "cn"; }
    // The file-choice dialog: its picture, then OK.
    void AnswerChoice(const std::string& picture)
    {
        // `picture` is captured by value because the responder runs after AnswerChoice has
        // returned. Messages are pumped before the picture so that the dialog has painted itself,
        // and only then is OK sent to it.
        dialogs.Install(win32ui::SetDialogResponder, [this, picture](const win32ui::DialogEvent& e) {
            ++shown;
            win32ui::PumpPendingMessages();
            const std::string png = std::string(::testing::TempDir()) + picture + "_" + Tag() + ".png";
            win32ui::RenderWindowToPng(e.hDlg, png.c_str());
            std::printf("picture: %s\n", png.c_str());
            ::SendMessage(e.hDlg, WM_COMMAND, IDOK, 0);
        });
    }
    // Writes a bundle stream by stream, so a test can carry names of its own choosing. Four
    // entries give a count of 4 and the name and text streams _0 to _3.
    void WriteBundle(const std::vector<std::pair<std::string, std::string>>& entries)
    {
        ISSStorage* s = nullptr;
        ASSERT_TRUE(ssFileOpen(bundle.string().c_str(), "Settings", 0, SS_MODE_WRITE, &s));
        const uint32_t n = static_cast<uint32_t>(entries.size());
        s->WriteStream("FileHeadFileCount", &n, sizeof(n));
        for (size_t i = 0; i < entries.size(); ++i) {
            const auto& [name, text] = entries[i];
            // The size passed is the length of the text alone, without a closing null.
            s->WriteStream(("FileContentFileName_" + std::to_string(i)).c_str(), name.data(), static_cast<DWORD>(name.size()));
            s->WriteStream(("FileContentFileText_" + std::to_string(i)).c_str(), text.data(), static_cast<DWORD>(text.size()));
        }
        ASSERT_TRUE(s->Release());
    }
    fs::path root, bundle;
    std::string offered;
    int shown = 0;
    std::vector<std::string> said;
    sorvik::test::ScopedResponder<win32ui::MessageBoxResponder> boxes;
    sorvik::test::ScopedResponder<win32ui::FileDialogResponder> files;
    sorvik::test::ScopedResponder<win32ui::DialogResponder> dialogs;
};

// Round trip: export, read the bundle back, spoil the folder, import, compare. The bundle is read
// on its own in between, so a bad export is told apart from a bad import.
TEST_P(SettingsBundleTest, TheMenuCommandsExportAndImportTheUsersFolder)
{
    sorvik::test::LoggedInSession session;
    // Both commands sit in the page menu with the edition's words.
    CXTPMenuBar* bar = frame->GetCommandBars() ? frame->GetCommandBars()->GetMenuBar() : nullptr;
    // A frame without command bars also ends here, as a failed assertion and not as a null call.
    ASSERT_NE(bar, nullptr);
    const bool tw = GetParam() == sorvik::res::Edition::Traditional;
    for (const auto& [id, caption] : {std::pair{CMainFrame::kCmdExportUserSettings, tw ? "匯出使用者設定" : "导出用户设置"},
                                      std::pair{CMainFrame::kCmdImportUserSettings, tw ? "匯入使用者設定" : "导入用户设置"}}) {
        // FALSE lets hidden items be found too, TRUE searches the pop-ups below the bar, and
        // xtpControlError stands for a control of any type.
        CXTPControl* item = bar->GetControls()->FindControl(xtpControlError, static_cast<int>(id), FALSE, TRUE);
        ASSERT_NE(item, nullptr) << id;
        // rfind with position 0 can only match at the start, so this tests how the caption begins;
        // whatever follows the words is allowed.
        EXPECT_EQ(std::string(item->GetCaption().GetString()).rfind(caption, 0), 0u) << item->GetCaption().GetString();
    }
    // The responder must be in place before the command is sent: SendMessage returns only after
    // the handler, dialog included, is done.
    AnswerChoice("settings_export");
    ::SendMessage(hFrame, WM_COMMAND, CMainFrame::kCmdExportUserSettings, 0);
    EXPECT_EQ(shown, 1);
    ASSERT_TRUE(fs::exists(bundle)) << (said.empty() ? "" : said.back());
    EXPECT_NE(offered.find(".qsf"), std::string::npos) << "the offered name is the user id and .qsf";
    std::vector<dizi::SettingsFile> carried;
    ASSERT_TRUE(dizi::ReadSettingsBundle(bundle.string(), carried, nullptr));
    std::vector<std::string> names;
    for (const auto& f : carried) names.push_back(f.first);
    // Names in the bundle are relative to the user's folder and use forward slashes.
    EXPECT_NE(std::find(names.begin(), names.end(), "Page/One.qap"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "Data/PageNo.xml"), names.end());

    // The settings changed here come back as they were exported.
    Put(root / "Page" / "One.qap", "changed");
    // One file is changed and the other removed, so the import has to overwrite as well as create.
    fs::remove(root / "Data" / "PageNo.xml");
    // Without the reset, `shown` would reach 2 at the import, and `said` could still hold texts
    // from the export.
    shown = 0;
    said.clear();
    AnswerChoice("settings_import");
    ::SendMessage(hFrame, WM_COMMAND, CMainFrame::kCmdImportUserSettings, 0);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(Get(root / "Page" / "One.qap"), "<Page Version=\"116\"/>one");
    EXPECT_EQ(Get(root / "Data" / "PageNo.xml"), "<PageNo/>");
    EXPECT_TRUE(said.empty()) << said.front();
}

TEST_P(SettingsBundleTest, ANameOutsideTheUsersFolderIsNeverWrittenAndIsNamed)
{
    sorvik::test::LoggedInSession session;
    // A sibling of the user's folder, which is where "../outside.xml" leads when it is joined to
    // `root`.
    const fs::path outside = root.parent_path() / "outside.xml";
    // Three ways out of the folder: a step up, an absolute path and a drive letter. The good entry
    // comes last, which shows that refused names do not stop the import.
    WriteBundle({{"../outside.xml", "<x/>"},
                 {"/tmp/absolute.xml", "<x/>"},
                 {"C:\\drive.xml", "<x/>"},
                 {"Data/Fine.xml", "<fine/>"}});
    AnswerChoice("settings_import_bad");
    ::SendMessage(hFrame, WM_COMMAND, CMainFrame::kCmdImportUserSettings, 0);
    EXPECT_FALSE(fs::exists(outside));
    EXPECT_FALSE(fs::exists("/tmp/absolute.xml"));
    EXPECT_EQ(Get(root / "Data" / "Fine.xml"), "<fine/>");
    // Asserted before said.back() is used, since back() on an empty vector is undefined.
    ASSERT_FALSE(said.empty());
    for (const char* name : {"../outside.xml", "/tmp/absolute.xml", "C:\\drive.xml"})
        EXPECT_NE(said.back().find(name), std::string::npos) << name;
    EXPECT_EQ(said.back().find("Fine.xml"), std::string::npos);
}

TEST_P(SettingsBundleTest, WithoutTheQuoteServiceTheReloadStopsAtTheSymbolLists)
{
    // The case rests on there being no stock manager; with one, the reload could get past the
    // lists.
    ASSERT_EQ(g_pStockMgr, nullptr);
    ASSERT_TRUE(GetQvcPathMgr().Init());
    // The table is one shared instance. Its folder is emptied first, so an empty folder afterwards
    // proves that the reload never came to it.
    CPageNoTable::Instance().SetFolderAndLoad("");
    EXPECT_FALSE(frame->ReloadImportedSettings());
    EXPECT_EQ(CPageNoTable::Instance().GetFolder(), CString()) << "the page numbers come after the lists";
}

INSTANTIATE_TEST_SUITE_P(SettingsBundle, SettingsBundleTest,
                         ::testing::Values(sorvik::res::Edition::Traditional, sorvik::res::Edition::Simplified),
                         [](const auto& info) {
                             return std::string(info.param == sorvik::res::Edition::Traditional ? "tw" : "cn");
                         });

// ---- the reload on the simulated market ----

class SettingsReloadTest : public FrameTest {
protected:
    void SetUp() override
    {
        // The market is made before the frame, and its notify window only after
        // FrameTest::SetUp().
        win32ui::EnsureTestApplication();
        marketHome = std::make_unique<sorvik::test::TempHome>();
        market = std::make_unique<quotemarket::QuoteMarket>(marketHome->str() + "/market");
        ASSERT_TRUE(market->ok) << market->failure;
        FrameTest::SetUp();
        ASSERT_TRUE(market->mgr->CreateNotifyWnd(mgr));
        ASSERT_NE(g_pStockMgr, nullptr);
        ASSERT_TRUE(GetQvcPathMgr().Init());
    }
    void TearDown() override
    {
        FrameTest::TearDown();
        // When the global manager is no longer the market's, the market's pointer is dropped
        // before the market is destroyed, so its destruction cannot use it. `market` is tested
        // because TearDown also runs after a set-up that ended early.
        if (market && g_pStockMgr != market->mgr)
            market->mgr = nullptr;
        // The market goes before the temporary folder it was opened in.
        market.reset();
        marketHome.reset();
    }
    std::unique_ptr<sorvik::test::TempHome> marketHome;
    std::unique_ptr<quotemarket::QuoteMarket> market;
};

TEST_F(SettingsReloadTest, ImportedSystemParametersAndPageNumbersAreReadAgain)
{
    const CString data = GetQvcPathMgr().GetUserDataDir();
    fs::create_directories(Native(data));
    g_pSysParam->LoadFrom(data);
    g_pSysParam->SetDefaultFont(13);
    ASSERT_TRUE(g_pSysParam->Save());  // what an import would have written
    // The file says 13 and the memory 17, so only a real read gives 13 again. Had memory stayed at
    // 13, the check would pass without any reload.
    g_pSysParam->SetDefaultFont(17);   // what the program still holds
    CPageNoTable::Instance().SetFolderAndLoad("");
    EXPECT_TRUE(frame->ReloadImportedSettings());
    EXPECT_EQ(g_pSysParam->GetDefaultFont(), 13);
    // The folder is set in a step after the symbol lists, so this also shows that the reload got
    // past them.
    EXPECT_EQ(CPageNoTable::Instance().GetFolder(), data);
}

} // namespace
} // namespace frametest
