// Settings carried over: exported through the dialogs with one file left
// out, imported into another folder; bundles naming files outside the
// folder, and files that are no bundle.
#include "dizi/settingsfiles.h"
#include "qvrcfile/qvssfile.h"
#include "test_home.h"
#include "win32/afxdlgs.h"
#include "win32/dlg.h"
#include "win32/files.h"
#include "win32/msgbox.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Carries settings files from one temporary user folder to another through a bundle, with
// responders answering the choice, file and message dialogs. An import takes two calls:
// ShowImportDlg reads the bundle and takes the choice, then ShowImportFiles writes the chosen
// files into the current settings folder. The responders must be installed before those calls, and
// message box texts are collected so that tests can look for the refused names. Other tests write
// bundles stream by stream, to get names and sizes that the export would not produce.
void Put(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

std::string Get(const fs::path& p) {
    std::string s;
    win32::ReadWholeFile(p.string(), s);
    return s;
}

class SettingsFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        from = home.path() / "User" / "ann" / "Data";
        to = home.path() / "User" / "bob" / "Data";
        fs::create_directories(to);
        Put(from / "SysParam.xml", "<SysParam Font=\"12\"/>");
        Put(from / "PageNo.xml", "<PageNo/>");
        // The length is given because the text holds a NUL: 7 + 1 + 8 = 16 bytes. Without it the
        // string would end after "<Alert>".
        Put(from / "Alert" / "AlertParam.xml", std::string("<Alert>\0</Alert>", 16));
        // Must never travel: the listing test expects it to be left out.
        Put(from / ".lock", "x");
        bundle = (home.path() / "ann.qsf").string();
        win32ui::SetMessageBoxResponder([this](const win32ui::MessageBoxEvent& e) {
            boxes.push_back(e.text);
            return IDOK;
        });
    }
    void TearDown() override {
        // The message box responder captures this fixture, so it must be gone before the fixture
        // is destroyed.
        win32ui::SetMessageBoxResponder(nullptr);
        win32ui::SetDialogResponder(nullptr);
        win32ui::SetFileDialogResponder(nullptr);
        SetSettingsFolder("");
    }
    // The choice dialog: leave out `skip` (a list row; -1 none), then OK.
    void AnswerChoice(int skip) {
        // The row is captured by value, since the responder runs after this method has returned.
        win32ui::SetDialogResponder([skip](const win32ui::DialogEvent& e) {
            HWND list = ::GetDlgItem(e.hDlg, 1001);
            // Moves the selection to the row and toggles it with Space, as a user would. The
            // messages are pumped so that the key has taken effect before OK is sent.
            if (skip >= 0) {
                ::SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(skip), 0);
                ::SetFocus(list);
                win32ui::SimulateKey(list, VK_SPACE, true);
                win32ui::SimulateKey(list, VK_SPACE, false);
                win32ui::PumpPendingMessages();
            }
            ::SendMessage(e.hDlg, WM_COMMAND, IDOK, 0);
        });
    }
    void AnswerFile(const std::string& path) {
        win32ui::SetFileDialogResponder([path](win32ui::FileDialogEvent& e) {
            e.files = {path};
            return IDOK;
        });
    }
    // A bundle of `names`, each with the text of the same place in `texts`
    // ("<x/>" when there is none).
    void WriteBundle(const std::vector<std::string>& names, const std::vector<std::string>& texts = {}) {
        ISSStorage* s = nullptr;
        ASSERT_TRUE(ssFileOpen(bundle.c_str(), "Settings", 0, SS_MODE_WRITE, &s));
        // A fixed 32-bit count, followed by a name stream and a text stream for each index from 0.
        // Names and texts are stored by length, without a closing NUL.
        const uint32_t n = static_cast<uint32_t>(names.size());
        s->WriteStream("FileHeadFileCount", &n, sizeof(n));
        for (size_t i = 0; i < names.size(); ++i) {
            const std::string text = i < texts.size() ? texts[i] : "<x/>";
            s->WriteStream(("FileContentFileName_" + std::to_string(i)).c_str(), names[i].data(), static_cast<DWORD>(names[i].size()));
            s->WriteStream(("FileContentFileText_" + std::to_string(i)).c_str(), text.data(), static_cast<DWORD>(text.size()));
        }
        // The result is checked here, so that a bundle that was not written properly fails at this
        // point and not in the import.
        ASSERT_TRUE(s->Release());
    }
    sorvik::test::TempHome home;
    fs::path from, to;
    std::string bundle;
    std::vector<std::string> boxes;
};

TEST_F(SettingsFilesTest, ExportedSettingsComeBackInAnotherFolder) {
    // Names are relative, use forward slashes and come sorted. AnswerChoice(1) below relies on
    // this order: row 1 is PageNo.xml.
    EXPECT_EQ(dizi::ListSettingsFiles(from.string()),
              (std::vector<std::string>{"Alert/AlertParam.xml", "PageNo.xml", "SysParam.xml"}));
    SetSettingsFolder(from.string().c_str());
    AnswerChoice(1);  // PageNo.xml stays at home
    AnswerFile(bundle);
    ASSERT_TRUE(ShowExportFiles("", "ann.qsf"));
    ASSERT_TRUE(fs::exists(bundle));
    EXPECT_FALSE(fs::exists(bundle + ".part"));

    // Only the settings folder changes, so the same bundle now lands in the other user's folder.
    SetSettingsFolder(to.string().c_str());
    AnswerChoice(-1);
    ASSERT_TRUE(ShowImportDlg());
    ASSERT_TRUE(ShowImportFiles());
    EXPECT_EQ(Get(to / "SysParam.xml"), "<SysParam Font=\"12\"/>");
    // Compared with the NUL inside, which shows that the content is carried by length and not cut
    // short.
    EXPECT_EQ(Get(to / "Alert" / "AlertParam.xml"), std::string("<Alert>\0</Alert>", 16));
    EXPECT_FALSE(fs::exists(to / "PageNo.xml"));
    EXPECT_FALSE(fs::exists(to / ".lock"));
    EXPECT_FALSE(ShowImportFiles());  // the choice is used up
}

TEST_F(SettingsFilesTest, NamesOutsideTheFolderAreNeverWritten) {
    ISSStorage* s = nullptr;
    ASSERT_TRUE(ssFileOpen(bundle.c_str(), "Settings", 0, SS_MODE_WRITE, &s));
    // One name climbs out of the folder, one is absolute, one is plain, and the last stays inside
    // but has a "." part, which is refused too.
    const std::vector<std::string> names = {"../escaped.xml", "/tmp/abs.xml", "ok.xml", "a/./b.xml"};
    const uint32_t n = static_cast<uint32_t>(names.size());
    s->WriteStream("FileHeadFileCount", &n, sizeof(n));
    for (size_t i = 0; i < names.size(); ++i) {
        s->WriteStream(("FileContentFileName_" + std::to_string(i)).c_str(), names[i].data(), static_cast<DWORD>(names[i].size()));
        s->WriteStream(("FileContentFileText_" + std::to_string(i)).c_str(), "<x/>", 4);
    }
    ASSERT_TRUE(s->Release());
    SetSettingsFolder(to.string().c_str());
    AnswerChoice(-1);
    AnswerFile(bundle);
    ASSERT_TRUE(ShowImportDlg());
    // A single refused name makes the import return FALSE, yet the acceptable files are still
    // written, as ok.xml shows.
    EXPECT_FALSE(ShowImportFiles());
    EXPECT_TRUE(fs::exists(to / "ok.xml"));
    EXPECT_FALSE(fs::exists(to.parent_path() / "escaped.xml"));
    // Not even the folder of a refused name is created.
    EXPECT_FALSE(fs::exists(to / "a"));
    ASSERT_FALSE(boxes.empty());
    EXPECT_NE(boxes.back().find("../escaped.xml"), std::string::npos);
}

TEST_F(SettingsFilesTest, NothingIsWrittenThroughASymbolicLinkInTheFolder) {
    const fs::path outside = home.path() / "outside";
    Put(outside / "victim.xml", "mine");
    fs::create_directory_symlink(outside, to / "Linked");
    fs::create_symlink(outside / "victim.xml", to / "Leaf.xml");
    // Covers a new file below a linked folder, an existing one reached by a different letter case,
    // a link as the file itself, and a plain file that must still arrive.
    WriteBundle({"Linked/new.xml", "linked/victim.xml", "Leaf.xml", "ok.xml"});
    SetSettingsFolder(to.string().c_str());
    AnswerChoice(-1);
    AnswerFile(bundle);
    ASSERT_TRUE(ShowImportDlg());
    EXPECT_FALSE(ShowImportFiles());
    EXPECT_TRUE(fs::exists(to / "ok.xml"));
    EXPECT_FALSE(fs::exists(outside / "new.xml"));
    EXPECT_EQ(Get(outside / "victim.xml"), "mine");
    // The link must also stay a link: replacing it with a regular file would leave the victim
    // intact but still be a write in its place.
    EXPECT_TRUE(fs::is_symlink(to / "Leaf.xml"));
    ASSERT_FALSE(boxes.empty());
    // Looks for the name followed by " (", the opening of the reason, so each refused file must
    // have its own entry in the message.
    for (const char* refused : {"Linked/new.xml", "linked/victim.xml", "Leaf.xml"})
        EXPECT_NE(boxes.back().find(std::string(refused) + " ("), std::string::npos) << refused;
    EXPECT_NE(boxes.back().find("符號連結"), std::string::npos);
}

TEST_F(SettingsFilesTest, ABundleWithAnEntryLargerThanTheExportTakesIsRefused) {
    // 64u << 20 is 67,108,864 bytes, so this text is exactly one byte over 64 MB.
    WriteBundle({"small.xml", "huge.xml"}, {"<x/>", std::string((64u << 20) + 1, 'x')});
    std::vector<dizi::SettingsFile> files;
    std::string error;
    EXPECT_FALSE(dizi::ReadSettingsBundle(bundle, files, &error));
    // One oversized entry refuses the whole bundle: small.xml, read before it, is not handed out
    // either.
    EXPECT_TRUE(files.empty());
    EXPECT_NE(error.find("huge.xml"), std::string::npos) << error;
    EXPECT_NE(error.find("64 MB"), std::string::npos) << error;
}

TEST_F(SettingsFilesTest, AFileThatIsNoBundleIsReported) {
    Put(home.path() / "junk.qsf", "not a bundle at all");
    SetSettingsFolder(to.string().c_str());
    AnswerFile((home.path() / "junk.qsf").string());
    // The failure comes already from the reading step, so no answer for the choice dialog is
    // installed.
    EXPECT_FALSE(ShowImportDlg());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("無法讀取設定檔"), std::string::npos);
}

TEST_F(SettingsFilesTest, CancelledDialogsWriteNothing) {
    SetSettingsFolder(from.string().c_str());
    win32ui::SetDialogResponder([](const win32ui::DialogEvent& e) { ::SendMessage(e.hDlg, WM_COMMAND, IDCANCEL, 0); });
    // A file answer is ready, so the missing bundle is due to the cancel alone.
    AnswerFile(bundle);
    EXPECT_FALSE(ShowExportFiles("", "ann.qsf"));
    EXPECT_FALSE(fs::exists(bundle));
    SetSettingsFolder((home.path() / "nowhere").string().c_str());
    EXPECT_FALSE(ShowExportFiles("", "ann.qsf"));  // nothing to export: said so
    // Both exports have run by now; the one box belongs to the second, so a cancel shows no
    // message.
    EXPECT_EQ(boxes.size(), 1u);
}

}  // namespace
