// The frame manager's quick-trade dialogs: five slots opened in turn and
// reused when hidden, the risk warning before the first dialog and after a
// logout, the settings messages 0x5D6 / 0x5D7 / 0x5D9, and the records' file
// read at a trade login and written at a logout and when the frame manager
// goes.
#include "app/framemgr/framemgr.h"
#include "app/mainframe/mainframe.h"
#include "common/menu/menuconfig.h"
#include "common/base/qvcpathmgr.h"
#include "app/startup/sorvikapp.h"
#include "qvcommon/qvcommon.h"
#include "qvs/qvsapi.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "scoped_responder.h"
#include "test_home.h"
#include "trade/quick/qtmodedata.h"
#include "trade/quick/quicktradedlg.h"
#include "win32/fileapi.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Drives the frame manager's quick-trade dialogs through its calls and window messages, with a
// real manager window and a temporary home for the files. The fixture records the text of message
// boxes in `asked` and replies with `answer`, so tests steer the risk warning with one and count
// it with the other. Settings live in three places that the tests compare: the manager's record of
// a slot, the copy inside an open dialog, and the settings file. Two derived fixtures add a table
// of record messages and a main frame that passes commands and connection events on. The manager
// is created after the application object and its window is destroyed before that object goes.
class QuickTradeTestApp : public CSorvikApp {
public:
    QuickTradeTestApp() {
        SetRegistryKey("Velmora\\QuickTradeTest");
        m_pszProfileName = "SORVIKTEST";
    }
};

// Binary mode keeps the bytes as written, which the check for a missing final line break relies
// on. A file that cannot be opened gives an empty string, not an error.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class FrameQuickTrade : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        // Made before the application object and the path manager start, and released last in
        // TearDown.
        home = std::make_unique<sorvik::test::TempHome>();
        sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
        sorvik::res::InstallResourceLoaders();
        app = std::make_unique<QuickTradeTestApp>();
        ASSERT_TRUE(GetQvcPathMgr().Init());
        win32::CreateFolders(std::string(GetQvcPathMgr().GetUserDataDir()));
        // The warning is the program's: armed as at start-up.
        CQuickTradeDlg3::ArmRiskWarning();
        // Boxes can come by two routes, the program's own and the toolkit's. Both responders add
        // to the same list, so a test counts boxes whichever route they took. `answer` is read
        // when a box appears, so a test may change the reply between two openings.
        qvBoxes.Install(qvSetMessageResponder, [this](const QvMessageBox& box) {
            asked.push_back(box.text);
            return answer;
        });
        kitBoxes.Install(win32ui::SetMessageBoxResponder, [this](const win32ui::MessageBoxEvent& e) {
            asked.push_back(e.text);
            return answer;
        });
        mgr = new CFrameMgr;
        ASSERT_TRUE(mgr->CreateEx(0, nullptr, "FrameMgr", WS_OVERLAPPED, CRect(0, 0, 10, 10), nullptr, 0));
        mgrHwnd = mgr->m_hWnd;
        app->m_pMainWnd = mgr;
        // The opening tests need this state: with 0, OpenNextQuickTradeBar shows a message and
        // creates no dialog.
        QVSSetConnState(2);
    }
    void TearDown() override {
        win32ui::PumpPendingMessages();
        // A test may already have destroyed the window, hence the check. Messages are pumped
        // before and after, and the responders are restored only later, so a box raised while the
        // window goes is still answered.
        if (::IsWindow(mgrHwnd)) ::DestroyWindow(mgrHwnd);
        win32ui::PumpPendingMessages();
        QVSSetConnState(0);
        kitBoxes.Restore();
        qvBoxes.Restore();
        // Cleared before the application object is released, so that it does not keep a pointer to
        // the manager whose window has just gone.
        app->m_pMainWnd = nullptr;
        app.reset();
        home.reset();
    }
    std::string SettingsFile() const { return win32::ResolvePath(std::string(QTSettingsFilePath())); }
    CQuickTradeDlg3* Dlg(int slot) const { return mgr->GetQuickTradeDlg(slot); }
    // An empty slot, or a dialog object without a window, counts as not shown.
    BOOL Shown(int slot) const { return Dlg(slot) && Dlg(slot)->GetSafeHwnd() && Dlg(slot)->IsWindowVisible(); }
    // Gives the open dialog's own copy, not the manager's record of the slot, or null when the
    // slot is empty or has no inner window. The pointer is good only as long as the dialog lives.
    QTModeData* WindowSettings(int slot) const {
        return Dlg(slot) && Dlg(slot)->GetQuickWnd() ? Dlg(slot)->GetQuickWnd()->GetSettings() : nullptr;
    }

    std::unique_ptr<sorvik::test::TempHome> home;
    std::unique_ptr<QuickTradeTestApp> app;
    sorvik::test::ScopedResponder<QvMessageResponder> qvBoxes;
    sorvik::test::ScopedResponder<win32ui::MessageBoxResponder> kitBoxes;
    // Not cleared during a test, so the expected sizes are running totals.
    std::vector<std::string> asked;
    // IDOK accepts the risk warning; a test sets IDCANCEL to refuse it.
    int answer = IDOK;
    CFrameMgr* mgr = nullptr;
    // Kept apart from `mgr` so that TearDown can ask whether the window still exists without
    // touching the object.
    HWND mgrHwnd = nullptr;
};

TEST_F(FrameQuickTrade, OpensTheSlotsInTurnReusesAHiddenOneAndStopsWhenAllAreShown) {
    for (int slot = 0; slot < CFrameMgr::kQuickTradeSlots; ++slot) {
        // A result of 1 does not prove that a dialog opened: the not-connected and the refused
        // cases also return 1 and leave slot 0 empty. That is why Shown is checked as well.
        ASSERT_EQ(mgr->OpenNextQuickTradeBar(nullptr), 1) << slot;
        ASSERT_TRUE(Shown(slot)) << slot;
        CString title;
        Dlg(slot)->GetWindowText(title);
        EXPECT_EQ(std::string(title.GetString()), "閃電下單" + std::to_string(slot + 1));
        EXPECT_EQ(mgr->GetQuickTradeRecord(slot)->GetShown(), 1);
        EXPECT_EQ(Dlg(slot)->GetParent(), mgr) << "the frame manager owns it";
    }
    EXPECT_EQ(asked.size(), 1u) << "the warning only before the first";
    // The picture is drawn only when the environment variable names a folder; otherwise this step
    // is skipped.
    if (const char* dir = std::getenv("SORVIK_PICS")) {
        win32ui::PumpPendingMessages();
        EXPECT_TRUE(win32ui::RenderWindowToPng(Dlg(4)->GetSafeHwnd(), (std::string(dir) + "/quick-trade-slot5.png").c_str()));
    }

    EXPECT_EQ(mgr->OpenNextQuickTradeBar(nullptr), 0) << "all five shown";
    EXPECT_EQ(asked.size(), 1u);

    CQuickTradeDlg3* hidden = Dlg(2);
    // Hiding leaves the object in its slot, so the next opening has to find slot 2 and show the
    // same pointer instead of making a new dialog.
    hidden->ShowWindow(SW_HIDE);
    EXPECT_EQ(mgr->OpenNextQuickTradeBar(nullptr), 1);
    EXPECT_EQ(Dlg(2), hidden) << "the hidden dialog comes back";
    EXPECT_TRUE(Shown(2));
}

TEST_F(FrameQuickTrade, NotConnectedSaysSoAndOpensNothing) {
    QVSSetConnState(0);
    EXPECT_EQ(mgr->OpenNextQuickTradeBar(nullptr), 1);
    CString text;
    text.LoadString(57602);
    // Without this check a string missing from the resources could match a box with empty text.
    ASSERT_FALSE(text.IsEmpty());
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], text.GetString());
    EXPECT_EQ(Dlg(0), nullptr);
    EXPECT_TRUE(CQuickTradeDlg3::IsWarningPending()) << "no warning was shown";
}

TEST_F(FrameQuickTrade, TheRiskWarningComesBeforeTheFirstDialogAndAfterALogout) {
    // A refusal does not use the warning up: the first try asks once and opens nothing, the second
    // asks again and the total becomes 2.
    answer = IDCANCEL;
    EXPECT_EQ(mgr->OpenNextQuickTradeBar(nullptr), 1);
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(Dlg(0), nullptr) << "refused: nothing opens";

    answer = IDOK;
    EXPECT_EQ(mgr->OpenNextQuickTradeBar(nullptr), 1);
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_TRUE(Shown(0));
    EXPECT_EQ(mgr->OpenNextQuickTradeBar(nullptr), 1);
    EXPECT_EQ(asked.size(), 2u) << "the second dialog opens without it";
    EXPECT_TRUE(Shown(1));

    // A login hides the open dialogs; every main frame reports it, once acts.
    mgr->ApplyLoginState(FRAMEMGR_LOGGED_IN, "S1");
    mgr->ApplyLoginState(FRAMEMGR_LOGGED_IN, "S1");
    EXPECT_FALSE(Shown(0));
    EXPECT_FALSE(Shown(1));
    EXPECT_EQ(mgr->OpenNextQuickTradeBar(nullptr), 1);
    EXPECT_EQ(asked.size(), 2u) << "a login alone does not ask again";

    // The logout arms the warning again, so the next opening takes the total from 2 to 3 and the
    // one after it leaves it at 3.
    mgr->ApplyLoginState(FRAMEMGR_LOGGED_OUT, "S1");
    EXPECT_TRUE(CQuickTradeDlg3::IsWarningPending());
    mgr->ApplyLoginState(FRAMEMGR_LOGGED_IN, "S1");
    EXPECT_EQ(mgr->OpenNextQuickTradeBar(nullptr), 1);
    EXPECT_EQ(asked.size(), 3u) << "after a logout it asks again";
    EXPECT_EQ(mgr->OpenNextQuickTradeBar(nullptr), 1);
    EXPECT_EQ(asked.size(), 3u);
}

// A changed record sent to the frame manager: the record of its id takes all
// of it, the others (and their open dialogs) the shared fields.
struct RecordCase {
    const char* name;
    UINT message;
    // May lie outside the five slots: 7 matches no record and tests an unknown id.
    int index;        // of the record sent
    int fullCopyAt;   // the record that takes everything, -1 none
    bool othersTake;  // the others take the shared fields
};

// The base fixture is already a Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class FrameQuickTradeRecords : public FrameQuickTrade, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(FrameQuickTradeRecords, TakesTheRecordAndHandsTheSharedFieldsOn) {
    const RecordCase& c = GetParam();
    // A dialog open in slot 1 works on its own copy of record 1.
    ASSERT_EQ(mgr->OpenNextQuickTradeBar(nullptr), 1);
    // Slots fill in order, so it takes two openings to get a dialog into slot 1.
    ASSERT_EQ(mgr->OpenNextQuickTradeBar(nullptr), 1);
    ASSERT_NE(WindowSettings(1), nullptr);
    ASSERT_EQ(WindowSettings(1)->GetDblClk(), 1);

    QTModeData sent;
    // The values sent differ from the defaults expected below (double click 1, right-button delete
    // 0, font size 1, x 0), so any field that was copied shows up.
    sent.SetIndex(c.index);
    sent.SetDblClk(0);       // shared
    sent.SetRBtnDel(1);      // shared
    sent.SetFontSize(3);     // this dialog's own
    sent.SetDlgPos(40, 50);  // this dialog's own
    // SendMessage returns only after the message is handled, so a record on the stack can be
    // passed by address.
    EXPECT_EQ(mgr->SendMessage(c.message, 0, reinterpret_cast<LPARAM>(&sent)), 1);

    for (int i = 0; i < CFrameMgr::kQuickTradeSlots; ++i) {
        const QTModeData* r = mgr->GetQuickTradeRecord(i);
        ASSERT_NE(r, nullptr);
        // A full copy must not carry the sent id along in a way that renumbers a slot; after id 7
        // is sent the records still run from 0 to 4.
        EXPECT_EQ(r->GetIndex(), i) << c.name;
        const bool full = i == c.fullCopyAt;
        // With "changed_3", record 3 takes everything (font size 3, x 40), while records 0, 1, 2
        // and 4 take only the two shared fields and keep font size 1 and x 0.
        const bool shared = full || c.othersTake;
        EXPECT_EQ(r->GetDblClk(), shared ? 0 : 1) << c.name << " record " << i;
        EXPECT_EQ(r->GetRBtnDel(), shared ? 1 : 0) << c.name << " record " << i;
        EXPECT_EQ(r->GetFontSize(), full ? 3 : 1) << c.name << " record " << i;
        int x = 0, y = 0;
        r->GetDlgPos(x, y);
        EXPECT_EQ(x, full ? 40 : 0) << c.name << " record " << i;
    }
    // The open dialog is passed over when the record sent carries its own id: in
    // "changed_1_own_dialog" record 1 gets double click 0 but the dialog's copy stays at 1. With
    // "changed_3" the copy becomes 0.
    const bool dialogTakes = c.othersTake && c.fullCopyAt != 1;
    EXPECT_EQ(WindowSettings(1)->GetDblClk(), dialogTakes ? 0 : 1) << c.name;
    EXPECT_EQ(WindowSettings(1)->GetFontSize(), 1) << c.name << ": the open dialog keeps its own fields";
}

// An unknown id is treated differently by the two messages: a change still hands its shared fields
// to all five records, a dialog that has gone changes none. The case names become part of the test
// names, so they must be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, FrameQuickTradeRecords,
    ::testing::Values(RecordCase{"changed_3", WM_QT_SETTINGS_CHANGED, 3, 3, true},
                      RecordCase{"changed_1_own_dialog", WM_QT_SETTINGS_CHANGED, 1, 1, true},
                      RecordCase{"changed_unknown_id", WM_QT_SETTINGS_CHANGED, 7, -1, true},
                      RecordCase{"gone_3", WM_QT_DIALOG_GONE, 3, 3, true},
                      RecordCase{"gone_unknown_id", WM_QT_DIALOG_GONE, 7, -1, false}),
    [](const ::testing::TestParamInfo<RecordCase>& info) { return std::string(info.param.name); });

TEST_F(FrameQuickTrade, MessagesWithoutARecordChangeNothing) {
    // The zero LPARAM is a null record; the handlers must answer 1 without reading it.
    for (UINT message : {WM_QT_SETTINGS_CHANGED, WM_QT_DIALOG_GONE, WM_QT_DIALOG_CLOSING})
        EXPECT_EQ(mgr->SendMessage(message, 0, 0), 1);
    for (int i = 0; i < CFrameMgr::kQuickTradeSlots; ++i) EXPECT_EQ(mgr->GetQuickTradeRecord(i)->GetDblClk(), 1);
}

TEST_F(FrameQuickTrade, ClosingADialogEmptiesItsSlotAndKeepsItsPlace) {
    ASSERT_EQ(mgr->OpenNextQuickTradeBar(nullptr), 1);
    CQuickTradeDlg3* dlg = Dlg(0);
    dlg->MoveWindow(30, 40, 450, 470);
    // Taken before the close, since slot 0 is empty afterwards and the handle could no longer be
    // fetched through it.
    const HWND hDlg = dlg->GetSafeHwnd();
    dlg->SendMessage(WM_CLOSE);
    win32ui::PumpPendingMessages();
    EXPECT_FALSE(::IsWindow(hDlg));
    EXPECT_EQ(Dlg(0), nullptr);
    int x = 0, y = 0, cx = 0, cy = 0;
    mgr->GetQuickTradeRecord(0)->GetDlgPos(x, y);
    mgr->GetQuickTradeRecord(0)->GetDlgSize(cx, cy);
    EXPECT_EQ(x, 30);
    EXPECT_EQ(y, 40);
    EXPECT_EQ(cx, 450);
    EXPECT_EQ(cy, 470);

    // The next opening makes the dialog anew where it was.
    ASSERT_EQ(mgr->OpenNextQuickTradeBar(nullptr), 1);
    ASSERT_TRUE(Shown(0));
    CRect rc;
    Dlg(0)->GetWindowRect(&rc);
    // MoveWindow took a width and a height, but CRect holds edges: 30 + 450 = 480 and 40 + 470 =
    // 510.
    EXPECT_EQ(rc, CRect(30, 40, 480, 510));
}

TEST_F(FrameQuickTrade, AChangePostedByADialogThatHasGoneIsDropped) {
    ASSERT_EQ(mgr->OpenNextQuickTradeBar(nullptr), 1);
    const HWND hDlg = Dlg(0)->GetSafeHwnd();
    const QTModeData* settings = WindowSettings(0);
    ASSERT_NE(settings, nullptr);
    // The closing message names the dialog by its window handle and empties the slot at once. From
    // here on `settings` must not be dereferenced.
    EXPECT_EQ(mgr->SendMessage(WM_QT_DIALOG_CLOSING, reinterpret_cast<WPARAM>(hDlg), 0), 1);
    ASSERT_EQ(Dlg(0), nullptr);
    // The record it pointed at went with the dialog: it is not read.
    EXPECT_EQ(mgr->SendMessage(WM_QT_SETTINGS_CHANGED, reinterpret_cast<WPARAM>(hDlg),
                               reinterpret_cast<LPARAM>(settings)),
              1);
}

TEST_F(FrameQuickTrade, TheRecordsAreWrittenAtALogoutAndReadAtALogin) {
    const std::string file = SettingsFile();
    // A logout without a login before it writes nothing.
    mgr->ApplyLoginState(FRAMEMGR_LOGGED_OUT, "S1");
    EXPECT_FALSE(std::filesystem::exists(file));

    mgr->ApplyLoginState(FRAMEMGR_LOGGED_IN, "S1");
    mgr->GetQuickTradeRecord(2)->SetFontSize(0);
    mgr->GetQuickTradeRecord(4)->SetLastStock("2330", 0);
    mgr->ApplyLoginState(FRAMEMGR_LOGGED_OUT, "S1");
    const std::string text = ReadFile(file);
    ASSERT_FALSE(text.empty());
    // The closing tag has nine characters, so its last occurrence must start at size - 9. A line
    // break after it would move the size by one and fail the check.
    EXPECT_EQ(text.rfind("</Result>"), text.size() - 9) << "ends with </Result> and no line break";
    for (int i = 0; i < CFrameMgr::kQuickTradeSlots; ++i)
        EXPECT_NE(text.find("<QTModeData Index='" + std::to_string(i) + "'"), std::string::npos) << i;

    // Changed in memory, then read again at the next login.
    mgr->GetQuickTradeRecord(2)->SetFontSize(3);
    mgr->ApplyLoginState(FRAMEMGR_LOGGED_IN, "S1");
    EXPECT_EQ(mgr->GetQuickTradeRecord(2)->GetFontSize(), 0);
    CString symbol;
    // A value the record does not hold, so the 0 checked below must have been written by
    // GetLastStock.
    int deal = 99;
    mgr->GetQuickTradeRecord(4)->GetLastStock(symbol, deal);
    EXPECT_EQ(std::string(symbol.GetString()), "2330");
    EXPECT_EQ(deal, 0);

    // The login of another service without a logout between reads the file
    // again, after writing what was changed since the last read.
    mgr->GetQuickTradeRecord(2)->SetFontSize(2);
    mgr->ApplyLoginState(FRAMEMGR_LOGGED_IN, "S2");
    EXPECT_EQ(mgr->GetQuickTradeRecord(2)->GetFontSize(), 2);
    EXPECT_NE(ReadFile(file).find("<ColorSet FontSize='2' >"), std::string::npos);
}

TEST_F(FrameQuickTrade, TheFrameManagerGoingWritesTheOpenDialogsPlaces) {
    ASSERT_EQ(mgr->OpenNextQuickTradeBar(nullptr), 1);
    Dlg(0)->MoveWindow(12, 34, 400, 420);
    ::DestroyWindow(mgrHwnd);
    win32ui::PumpPendingMessages();
    // A fresh record read from the file is used because the manager must not be touched once its
    // window is destroyed.
    QTModeData read;
    ASSERT_TRUE(read.LoadFrom(QTSettingsFilePath(), 0));
    int x = 0, y = 0, cx = 0, cy = 0;
    read.GetDlgPos(x, y);
    read.GetDlgSize(cx, cy);
    EXPECT_EQ(x, 12);
    EXPECT_EQ(y, 34);
    EXPECT_EQ(cx, 400);
    EXPECT_EQ(cy, 420);
    EXPECT_EQ(read.GetShown(), 1);
}

TEST_F(FrameQuickTrade, ADamagedFileLeavesTheRecordsAndTheFileAsTheyWere) {
    const std::string file = SettingsFile();
    {
        std::ofstream out(file, std::ios::binary);
        // The text breaks off inside a tag but already holds a double click of 0. Had any of it
        // been taken over, record 0 would show 0 instead of its default 1.
        out << "<Result><QTModeData Index='0'><Normal DblClk='0'";
    }
    mgr->LoadQuickTradeBars();
    EXPECT_EQ(mgr->GetQuickTradeRecord(0)->GetDblClk(), 1);
    // The damaged file is kept under a time-stamped name; the records' save
    // writes a new one beside it.
    EXPECT_TRUE(mgr->SaveQuickTradeBars());
    std::vector<std::string> kept;
    const std::filesystem::path path(file);
    // Searching backwards from position 0 can match only at the start, so this picks names that
    // begin with the file's name and ".bad-". The comparison after the loop demands exactly one
    // such file with unchanged content.
    for (const auto& e : std::filesystem::directory_iterator(path.parent_path()))
        if (e.path().filename().string().rfind(path.filename().string() + ".bad-", 0) == 0)
            kept.push_back(ReadFile(e.path().string()));
    EXPECT_EQ(kept, std::vector<std::string>{"<Result><QTModeData Index='0'><Normal DblClk='0'"});
}

// Through a main frame: its quick-trade command opens a dialog, and its
// connection-state events reach the dialogs.
class MainFrameQuickTrade : public FrameQuickTrade {
protected:
    // The base goes first because the frames are made by its manager. The menu configuration is
    // loaded before the frames exist and cleared only after they have gone.
    void SetUp() override {
        FrameQuickTrade::SetUp();
        GetMenuConfig()->Load();
        ASSERT_TRUE(mgr->CreateMainFrames(1, 0));
        frame = mgr->GetMainFrame(0);
        win32ui::PumpPendingMessages();
    }
    void TearDown() override {
        if (::IsWindow(mgrHwnd)) {
            mgr->SetClosing(TRUE);
            // The handles are collected first, since closing a frame can change the manager's list
            // during the loop. A frame may also have gone with an earlier one, hence the check
            // before sending.
            std::vector<HWND> frames;
            for (int i = 0; i < mgr->GetMainFrameCount(); ++i) frames.push_back(mgr->GetMainFrame(i)->m_hWnd);
            for (HWND h : frames)
                if (::IsWindow(h)) ::SendMessage(h, WM_CLOSE, 0, 0);
        }
        FrameQuickTrade::TearDown();
        GetMenuConfig()->Clear();
    }
    void SendEvent(const char* text) {
        // The event's kind sits at offset 0 and its text at offset 76. At most 512 - 77 = 435
        // characters are copied into the 436 bytes left, so the last zero of the cleared block
        // ends the text.
        char block[512] = {};
        const int32_t kind = 18;  // connection state: "state service-id"
        std::memcpy(block, &kind, sizeof kind);
        std::strncpy(block + 76, text, sizeof block - 77);
        frame->SendMessage(WM_QVS_NOTIFY, QVS_NOTIFY_EVENT, reinterpret_cast<LPARAM>(block));
    }
    CMainFrame* frame = nullptr;
};

TEST_F(MainFrameQuickTrade, TheCommandOpensADialogAndTheLoginEventsReachIt) {
    // The login has to come first: a logout without one before it writes no file, and the last
    // check would fail.
    SendEvent("2 S1");
    frame->SendMessage(WM_COMMAND, 6264, 0);
    ASSERT_TRUE(Shown(0));
    EXPECT_EQ(asked.size(), 1u) << "the risk warning";
    // The same command again opens the next slot; it does not hide or reuse the first dialog.
    frame->SendMessage(WM_COMMAND, 6264, 0);
    EXPECT_TRUE(Shown(1));

    // State 0 is the logout. This one event must hide both dialogs, arm the warning again and
    // write the records.
    SendEvent("0 S1");
    EXPECT_FALSE(Shown(0));
    EXPECT_FALSE(Shown(1));
    EXPECT_TRUE(CQuickTradeDlg3::IsWarningPending());
    EXPECT_TRUE(std::filesystem::exists(SettingsFile())) << "written at the logout";
}

} // namespace
