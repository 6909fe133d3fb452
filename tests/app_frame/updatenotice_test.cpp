// The frame manager's version prompts: the broker's version data marking the
// applications to update, the login-failure dialog and where its version
// button leads, the program-version dialog started by a session event, and
// the update notice's links.
#include "app/framemgr/popupnotice.h"
#include "info/installedapps.h"
#include "app/managers/qvcmgr.h"
#include "frame_fixture.h"
#include "info/userdlgs.h"
#include "info/usersettings.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using frametest::FrameTest;
namespace fs = std::filesystem;

// Texts are compared through the string table by id, so the same checks hold whichever edition's
// resources are loaded.
CString Str(UINT id) { return CStrUtil::LoadResourceString(id); }

// The records a test adds go into the frame manager's own table, so the manager's code under test
// works on them directly and a test reads the outcome back from the same record.
class VersionPrompts : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        // A fatal failure in the base SetUp only leaves that function, so without this check the
        // next line could use a manager that was never made.
        if (HasFatalFailure()) return;
        table = mgr->GetInstalledApps();
        ASSERT_NE(table, nullptr);
    }
    // The table takes ownership of the record. The returned pointer is borrowed and must not be
    // used once the table has been cleared. The key doubles as the shown name.
    CInstalledApp* AddApp(UINT id, const char* key, const char* version, int state) {
        auto record = std::make_unique<CInstalledApp>();
        record->m_nCommandId = static_cast<int>(id);
        record->m_strKey = key;
        record->m_strName = key;
        record->m_strVersion = version;
        record->m_nState = state;
        // Taken before the move, which leaves `record` empty.
        CInstalledApp* raw = record.get();
        table->Add(id, std::move(record));
        return raw;
    }
    static CString Offered(const CInstalledApp* app) {
        return CDownloadFileHeader::GetField(app->m_header.szText2, sizeof app->m_header.szText2);
    }
    CInstalledAppTable* table = nullptr;
};

struct VersionDataCase {
    const char* name;
    const char* section;     // the application's section in the document
    const char* installed;
    int state;
    const char* offered;     // the version marked for download; "" none
};

// The first row is the one accepted: 8.20 over an installed 8.10, with language, address and state
// 1. Every further row changes just one of these, so an empty result points to that one condition.
const VersionDataCase kVersionData[] = {
    {"newer", "<Version>8.20</Version><Lang>TW</Lang><Url>http://127.0.0.1:9/s.exe</Url>", "8.10", 1, "8.20"},
    {"same", "<Version>8.10</Version><Lang>TW</Lang><Url>http://127.0.0.1:9/s.exe</Url>", "8.10", 1, ""},
    {"older", "<Version>7.90</Version><Lang>TW</Lang><Url>http://127.0.0.1:9/s.exe</Url>", "8.10", 1, ""},
    {"no_language", "<Version>8.20</Version><Url>http://127.0.0.1:9/s.exe</Url>", "8.10", 1, ""},
    {"no_address", "<Version>8.20</Version><Lang>TW</Lang>", "8.10", 1, ""},
    {"not_taking_part", "<Version>8.20</Version><Lang>TW</Lang><Url>http://127.0.0.1:9/s.exe</Url>", "8.10", 0, ""},
};

class VersionData : public VersionPrompts, public ::testing::WithParamInterface<VersionDataCase> {};

TEST_P(VersionData, MarksOnlyANewerVersionOfAnApplicationTakingPart) {
    const VersionDataCase& c = GetParam();
    CInstalledApp* app = AddApp(1900, "SORVIK", c.installed, c.state);
    CInstalledApp* other = AddApp(1901, "SVUS", "1.00", 1);
    const std::string xml = std::string("<Data><SORVIK>") + c.section + "</SORVIK></Data>";
    // Broken data gives 1 as well (see BrokenVersionDataChangesNothing), so this result does not
    // tell whether anything was marked; the record's header does.
    EXPECT_EQ(mgr->ApplyVersionData(xml.c_str()), 1);
    EXPECT_STREQ(Offered(app), c.offered);
    EXPECT_STREQ(Offered(other), "") << "an application without a section keeps its state";
    // `offered` is never null; an empty string means no mark, and then there is no address or
    // state to check.
    if (*c.offered) {
        EXPECT_STREQ(CDownloadFileHeader::GetField(app->m_header.szPath, sizeof app->m_header.szPath),
                     "http://127.0.0.1:9/s.exe");
        EXPECT_EQ(app->m_header.nState, 0) << "a new download starts from nothing";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, VersionData, ::testing::ValuesIn(kVersionData),
                         [](const auto& info) { return std::string(info.param.name); });

// The installer's digest comes with its update: a "SHA256" value of the
// version data, or one that the address carries after "#sha256=" (taken off
// the address that is downloaded).
TEST_F(VersionPrompts, VersionDataKeepsTheDigestPublishedForTheInstaller) {
    const std::string hex(64, 'a');
    // A SHA-256 digest has 64 hex digits. This one is in capitals and is expected back in small
    // letters.
    const std::string upper(64, 'B');
    // Each `extra` continues an open Url element, so it has to close that element itself. "none"
    // comes after "address" with the same key, version and path, so its empty result also shows
    // that the earlier digest is not handed out again.
    struct Case {
        const char* name;
        std::string extra;          // after the address, then further values
        std::string digest;         // kept for the download
    } cases[] = {
        {"value", "</Url><SHA256>" + upper + "</SHA256>", std::string(64, 'b')},
        {"address", "#sha256=" + hex + "</Url>", hex},
        {"none", "</Url>", ""},
        {"not_a_digest", "#sha256=1234</Url>", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous round's record has version 8.20 and state 2 by now; a fresh one makes 8.20
        // count as newer than 8.10 again.
        table->Clear();
        CInstalledApp* record = AddApp(1900, "SORVIK", "8.10", 1);
        const std::string xml =
            "<Data><SORVIK><Version>8.20</Version><Lang>TW</Lang><Url>http://127.0.0.1:9/s.exe" + c.extra + "</SORVIK></Data>";
        EXPECT_EQ(mgr->ApplyVersionData(xml.c_str()), 1);
        EXPECT_STREQ(CDownloadFileHeader::GetField(record->m_header.szPath, sizeof record->m_header.szPath),
                     "http://127.0.0.1:9/s.exe");
        // The download completes into the Download folder.
        const CString path = (win32::HomeFolder() + "/SORVIK_TW_8.20_s.exe").c_str();
        // Sets by hand what a finished download leaves: the local file in place of the address,
        // and state 2 for a ready installer. The digest is then looked up by that file's path, so
        // another path finds none.
        record->SetDownloadTarget("8.20", "TW", path);
        record->m_header.nState = 2;
        EXPECT_STREQ(mgr->FindUpdateDigest(path), c.digest.c_str());
        EXPECT_STREQ(mgr->FindUpdateDigest(path + ".other"), "");
    }
}

TEST_F(VersionPrompts, BrokenVersionDataChangesNothing) {
    CInstalledApp* app = AddApp(1900, "SORVIK", "8.10", 1);
    // Empty text, a document cut off inside an element, and a wrong root element. The last two
    // name 9.0, newer than 8.10, so reading them in spite of the damage would show as a mark.
    for (const char* xml : {"", "<Data><SORVIK><Version>9.0", "<Other><SORVIK><Version>9.0</Version></SORVIK></Other>"}) {
        EXPECT_EQ(mgr->ApplyVersionData(xml), 1);
        EXPECT_STREQ(Offered(app), "") << xml;
    }
}

TEST_F(VersionPrompts, LoginFailureShowsTheReasonAndItsButtonOpensTheNotesPage) {
    // Cancel has to come first: the OK round leaves the user centre open, which would make the
    // cancel round's check fail.
    for (const int button : {IDCANCEL, IDOK}) {
        SCOPED_TRACE(button);
        CString shown;
        // Declared after `shown`, so it ends before the string its lambda writes to.
        sorvik::test::ScopedResponder<win32ui::DialogResponder> respond(
            win32ui::SetDialogResponder, [&](const win32ui::DialogEvent& e) {
                char text[256] = {};
                ::GetDlgItemText(e.hDlg, 651, text, sizeof text);
                // The text is copied before the click, because the click ends the dialog and its
                // controls.
                shown = text;
                win32ui::ClickDlgItem(e.hDlg, button);
            });
        mgr->ShowLoginFailure();
        EXPECT_STREQ(shown, Str(37068)) << "without an error of the connection";
        CUserCenterDlg* center = mgr->GetUserCenter();
        // After a cancel the centre may have no window yet, so the handle is tested before the
        // visibility.
        const bool open = center->GetSafeHwnd() && center->IsWindowVisible();
        EXPECT_EQ(open, button == IDOK);
        if (open) {
            EXPECT_EQ(center->GetCurrentPage(), 1);
            MSG msg;
            bool command = false;
            // The command is looked for in the queue and taken out without being run. Pumping
            // messages before this loop would dispatch it and leave nothing to find.
            while (::PeekMessage(&msg, mgrHwnd, WM_COMMAND, WM_COMMAND, PM_REMOVE))
                command = command || LOWORD(msg.wParam) == 1921;
            EXPECT_TRUE(command) << "followed by the user centre's command";
        }
    }
}

CString SomeAddress() { return "http://127.0.0.1:9/dl/TarvelUSSetup.exe"; }

TEST_F(VersionPrompts, VersionDialogIsToldToStartItsDownload) {
    // The source belongs to the class and not to one dialog, so it is taken back at the end of the
    // test.
    CCompanionSetupDlg::SetAddressSource(&SomeAddress);
    // While an installer runs the dialog's start refuses with its message,
    // which shows that the start was asked for.
    CCompanionSetupDlg::WriteProgress("Setup");
    asked.clear();
    ASSERT_TRUE(mgr->OpenVersionDialog());
    // Lets posted messages run before the dialog's notice is counted.
    win32ui::PumpPendingMessages();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, std::string(Str(37264)));
    CCompanionSetupDlg::SetAddressSource(nullptr);
}

TEST_F(VersionPrompts, UpdateNoticeLinksOpenTheUserCentreOrRunTheReadyInstaller) {
    const fs::path file = fs::path(win32::HomeFolder()) / "setup820.exe";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // notice uses it.
    std::ofstream(file) << "installer";
    CInstalledApp* record = AddApp(1900, "SORVIK", "8.10", 1);
    record->SetDownloadTarget("8.20", "TW", file.string().c_str());
    record->m_header.nState = 2;
    GetUserSettingStore()->ShowPopup = 1;
    // Shows the notice for one command and clicks its link. An ASSERT inside leaves only this
    // lambda, not the test.
    auto click = [&](int command) {
        CPopupRequest& request = mgr->GetGeneralRequest();
        request.nKind = 1;
        request.nShowTime = 0;
        request.nCommand = command;
        // The captions follow the commands in step: command 6623 gives text 37039, 6624 gives
        // 37040.
        request.strTitle = Str(static_cast<UINT>(37039 + command - 6623));
        ASSERT_TRUE(mgr->ShowGeneralNotice());
        CXTPPopupControl* popup = mgr->GetGeneralNotice();
        CXTPPopupItem* link = nullptr;
        for (int i = 0; i < popup->GetItemCount(); ++i)
            if (popup->GetItem(i)->GetID() == command) link = popup->GetItem(i);
        ASSERT_NE(link, nullptr);
        EXPECT_STREQ(link->GetCaption(), request.strTitle);
        win32ui::PumpPendingMessages();
        // A picture is made only when SORVIK_PICS names a folder; the checks do not depend on it.
        if (const char* folder = std::getenv("SORVIK_PICS"); folder && *folder)
            EXPECT_TRUE(win32ui::RenderWindowToPng(
                popup->GetSafeHwnd(), (std::string(folder) + "/updatenotice-" + std::to_string(command) + ".png").c_str()));
        // SendMessage returns after the manager has handled the click, so the notice's state can
        // be checked at once.
        mgr->SendMessage(XTPWM_POPUPCONTROL_NOTIFY, XTP_PCN_ITEMCLICK, reinterpret_cast<LPARAM>(link));
        EXPECT_TRUE(mgr->IsGeneralNoticeIdle());
    };
    // The ready installer's link asks first; No leaves it ready and unscheduled.
    click(NOTICE_CMD_UPDATE_INSTALL);
    // `asked` has not been cleared in this test, so the one entry is the only question since its
    // start.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, Str(37043).GetString());
    EXPECT_TRUE(app->GetPendingInstaller().IsEmpty());
    EXPECT_EQ(record->m_header.nState, 2) << "the installer stays ready";

    click(NOTICE_CMD_UPDATE);
    CUserCenterDlg* center = mgr->GetUserCenter();
    EXPECT_TRUE(center->GetSafeHwnd() && center->IsWindowVisible());
    EXPECT_EQ(center->GetCurrentPage(), 1);
    center->ShowWindow(SW_HIDE);

    answer = IDYES;
    // The installer is removed only now, since the first click needed it present. With yes as the
    // answer, the click gets past the question and finds the file missing: one question, then one
    // notice with its path, and the state falls from 2 to 0.
    fs::remove(file);
    asked.clear();
    click(NOTICE_CMD_UPDATE_INSTALL);
    ASSERT_EQ(asked.size(), 2u) << "asked, then told the installer is gone";
    EXPECT_NE(asked[1].text.find(file.string()), std::string::npos);
    EXPECT_EQ(record->m_header.nState, 0) << "a missing installer is forgotten";
}

} // namespace
