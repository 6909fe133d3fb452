// The pane frame's settings commands of its active pane (7101-7109) and its
// grid-count commands (9661-9665), and the quote list's column set dialog.
#include "frame_fixture.h"

#include "chart/kchartmodedata.h"
#include "common/stock/stockmgr.h"
#include "pages/records/pagesetrecord.h"
#include "pages/view/panesettingscommand.h"
#include "panes/quotelist/quotetitledlg.h"
#include "panes/option/optionmodedata.h"
#include "panes/option/optionmodesheet.h"
#include "panes/quotelist/quotelistmodedata.h"
#include "panes/signal/signalmodedata.h"
#include "panes/timesales/timesalesmodedata.h"
#include "qvtitle/qvtitle.h"
#include "win32/afxdlgs.h"
#include "win32/wndtest.h"
#include "zirevu/dbchecker.h"
#include "run_dialog.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace panetest;

// A pane that keeps what the settings commands hand it and counts the
// commands the frame passes on.
class CSettingsPane : public CSymbolPane {
    // The frame makes its panes from a runtime class, so a class handed to SetPaneClassOf has to
    // be dynamically creatable.
    DECLARE_DYNCREATE(CSettingsPane)
public:
    // One call of ApplyModeData, kept by value, so the checks never go back to the CModeData
    // pointer after the call has returned.
    struct Applied {
        std::string cls;
        int column = 0;
        std::string title;
    };
    void ApplyModeData(CModeData* data) override
    {
        Applied a;
        // A null pointer is still recorded, under an empty class name, so got.size() counts every
        // call.
        a.cls = data ? data->GetRuntimeClass()->m_lpszClassName : "";
        // Only these two kinds of settings fill the column. For other kinds it stays 0 and the
        // title stays empty.
        if (auto* quote = dynamic_cast<CQuoteModeData*>(data)) {
            a.column = quote->GetColumn();
            a.title = quote->GetTitleListID().GetString();
        } else if (auto* ts = dynamic_cast<RAZModeData*>(data)) {
            a.column = ts->GetColumn();
        }
        got.push_back(a);
    }
    // This runs under kCmdPaneBenchmarkTarget while the test sends kCmdPaneBenchmark, so a count
    // here shows that the frame passed the command on under the pane's id.
    void OnBenchmark() { ++benchmarks; }
    void OnRestorePage() { ++restores; }
    std::vector<Applied> got;
    int benchmarks = 0;
    int restores = 0;

protected:
    DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(CSettingsPane, CSymbolPane)

BEGIN_MESSAGE_MAP(CSettingsPane, CSymbolPane)
    ON_COMMAND(kCmdPaneBenchmarkTarget, OnBenchmark)
    ON_COMMAND(kCmdPaneRestorePage, OnRestorePage)
END_MESSAGE_MAP()

namespace {

// The test page's panes are of mode 12 and become the mode under test.
constexpr int kHostMode = 12;

// What one update request left behind. checked stays -1 if no handler called SetCheck, which is
// different from 0, an explicit "not checked". enabled stays false if no handler called Enable.
struct State {
    bool enabled = false;
    int checked = -1;
};

// Asks the frame for a command's state the way a menu does before it opens, but without a menu:
// the probe travels through OnCmdMsg and its overrides note what the handler answers.
State CommandState(CPaneFrame* frame, UINT id)
{
    struct Probe : CCmdUI {
        State s;
        void Enable(BOOL on) override { s.enabled = on != FALSE; }
        void SetCheck(int check) override { s.checked = check; }
    } probe;
    // A handler that serves several ids can tell them apart only by m_nID, so it is set before the
    // probe is routed.
    probe.m_nID = id;
    frame->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &probe, nullptr);
    return probe.s;
}

// Opens a page whose single pane is a CSettingsPane, gives its record the settings under test and
// sends commands to the area's frame. What the frame hands over is then read from the pane's `got`
// list and counters.
class PaneSettingsCommandTest : public PageFrameTest {
protected:
    void SetUp() override
    {
        PageFrameTest::SetUp();
        // Has to come before OpenPage, which creates the pane windows from the class registered
        // for their mode.
        CPaneFrame::SetPaneClassOf(kHostMode, RUNTIME_CLASS(CSettingsPane));
    }
    void TearDown() override
    {
        // The responders capture locals of the test by reference, so none may stay installed after
        // the test body has ended.
        win32ui::SetDialogResponder(nullptr);
        PageFrameTest::TearDown();
    }
    // A page of one area with one tab of `mode`, whose settings become `data`.
    CSettingsPane* OpenWith(int mode, CModeData* data)
    {
        // The page opens in the host mode and only the record is switched to `mode` afterwards.
        // The window therefore stays a CSettingsPane whichever mode is tested.
        OpenPage({AreaSpec{{{kHostMode, -1}}}});
        CPaneFrame* area = Frame(0);
        CPaneRecord* record = area ? area->GetActivePaneRecord() : nullptr;
        if (!record) {
            // No record has taken the data over on this path, so it is deleted here. After
            // AddModeData the tests leave it to the record and only read it.
            delete data;
            return nullptr;
        }
        data->SetInit(1);
        record->SetModeNo(mode);
        record->AddModeData(data, mode);
        // Null as well if the active pane is of another class, so callers assert the result before
        // they use it.
        return dynamic_cast<CSettingsPane*>(area->GetActivePane());
    }
    // SendMessage returns only when the command has been handled, including any modal dialog it
    // opens, so the result can be checked on the next line.
    void Run(UINT id) { Frame(0)->SendMessage(WM_COMMAND, id, 0); }
};

} // namespace

// Opens a new page for each row and compares all nine commands with the row's list. An id that is
// missing from the list has to be disabled, so an extra enabled command fails as well.
TEST_F(PaneSettingsCommandTest, CommandsAreEnabledByTheActivePanesMode)
{
    struct Case {
        const char* what;
        int mode;
        // A factory rather than an object, because OpenWith gives the settings away and every row
        // needs its own.
        std::function<CModeData*()> make;
        std::vector<UINT> enabled;   // of 7101-7109
    };
    // Sets the three sub-pane switches. In the rows below, 7105 follows switch 1, and 7106 is
    // enabled as soon as switch 2 or 3 is set: (0,1,0) gives 7106 alone and (1,0,0) gives 7105
    // alone, each beside 7101.
    auto chart = [](int p1, int p2, int p3) {
        auto* d = new CKChartModeData;
        d->SetShowPan(1, p1);
        d->SetShowPan(2, p2);
        d->SetShowPan(3, p3);
        return d;
    };
    // The table switch alone decides 7108: 1 enables it and 0 leaves the signal pane without any
    // of the nine commands.
    auto signal = [](int showDB) {
        auto* d = new CSignalModeData;
        d->SetShowDB(showDB);
        return d;
    };
    // 7109 stands in no row, so it is expected to be disabled for every mode listed here.
    const Case cases[] = {
        {"tick", 1, [] { return new CTestModeData(1); }, {7103}},
        {"quote list", 4, [] { return new CQuoteModeData; }, {7102, 7104}},
        {"time and sales", 5, [] { return new RAZModeData; }, {7102}},
        {"K-line, all sub-panes", 10, [&] { return chart(1, 1, 1); }, {7101, 7105, 7106}},
        {"K-line, no main page", 10, [&] { return chart(0, 1, 0); }, {7101, 7106}},
        {"K-line, indicators only", 10, [&] { return chart(1, 0, 1); }, {7101, 7105, 7106}},
        {"K-line, main page only", 10, [&] { return chart(1, 0, 0); }, {7101, 7105}},
        {"option", 6, [] { return new COptionModeData; }, {7107}},
        {"signal with table", 8, [&] { return signal(1); }, {7108}},
        {"signal without table", 8, [&] { return signal(0); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(OpenWith(c.mode, c.make()));
        for (UINT id = 7101; id <= 7109; ++id) {
            const bool want = std::find(c.enabled.begin(), c.enabled.end(), id) != c.enabled.end();
            EXPECT_EQ(CommandState(Frame(0), id).enabled, want) << id;
        }
        // the grid counts are offered for every pane with a record
        EXPECT_TRUE(CommandState(Frame(0), 9661).enabled);
        // Each row ends its own page. The pointer is cleared because the document is closed, and
        // the pump works off messages still queued before the next page opens.
        doc->OnCloseDocument();
        doc = nullptr;
        win32ui::PumpPendingMessages();
    }
}

// The ids 9661 to 9665 stand for 1 to 5 columns. With two columns stored, 9662 is the checked one;
// running 9663 hands the pane a quote list setting with 3 columns.
TEST_F(PaneSettingsCommandTest, GridCountIsCheckedAndSetForQuoteListsAndTimeAndSalesOnly)
{
    auto* quote = new CQuoteModeData;
    quote->SetColumn(2);
    CSettingsPane* pane = OpenWith(4, quote);
    ASSERT_TRUE(pane);
    // The other four ids have to answer 0 and not the probe's -1, so the frame must call SetCheck
    // for each id of the range.
    for (UINT id = 9661; id <= 9665; ++id)
        EXPECT_EQ(CommandState(Frame(0), id).checked, id == 9662 ? 1 : 0) << id;
    Run(9663);
    ASSERT_EQ(pane->got.size(), 1u);
    EXPECT_EQ(pane->got[0].cls, "CQuoteModeData");
    EXPECT_EQ(pane->got[0].column, 3);
    // the pane's own record changes only through the pane
    EXPECT_EQ(quote->GetColumn(), 2);
    doc->OnCloseDocument();
    win32ui::PumpPendingMessages();

    // The same commands on time and sales: 9665 hands over 5 columns, read through the RAZModeData
    // branch of ApplyModeData.
    pane = OpenWith(5, new RAZModeData);
    ASSERT_TRUE(pane);
    Run(9665);
    ASSERT_EQ(pane->got.size(), 1u);
    EXPECT_EQ(pane->got[0].column, 5);
    doc->OnCloseDocument();
    win32ui::PumpPendingMessages();

    // K-line settings have no column count. The item is explicitly unchecked, and running the
    // command anyway reaches the frame but hands the pane nothing.
    pane = OpenWith(10, new CKChartModeData);
    ASSERT_TRUE(pane);
    EXPECT_EQ(CommandState(Frame(0), 9663).checked, 0);
    Run(9663);
    EXPECT_TRUE(pane->got.empty());
}

TEST_F(PaneSettingsCommandTest, GridCountWaitsForAnOpenSettingsDialog)
{
    CSettingsPane* pane = OpenWith(4, new CQuoteModeData);
    ASSERT_TRUE(pane);
    // `other` plays the part of a settings dialog that is already open. It holds the check until
    // the end of the test, so the command finds it taken and gives up without calling the pane.
    CSingleDBChecker other;
    ASSERT_TRUE(other.Check(static_cast<CWnd*>(nullptr)));
    Run(9661);
    EXPECT_TRUE(pane->got.empty());
}

// Both commands are sent to the frame, and the pane counts them under its own target ids. The
// benchmark command arrives straight away, the page command only once the page set is marked with
// m_nSystem.
TEST_F(PaneSettingsCommandTest, BenchmarkAndPageCommandsGoToTheFrame)
{
    CSettingsPane* pane = OpenWith(1, new CTestModeData(1));
    ASSERT_TRUE(pane);
    Run(kCmdPaneBenchmark);
    EXPECT_EQ(pane->benchmarks, 1);
    // the page command is offered on the program's own pages only
    Run(kCmdPanePageCommand);
    EXPECT_EQ(pane->restores, 0);
    ASSERT_TRUE(doc->GetPageSet());
    // Set on the open page without reopening it, so the frame has to read the mark each time the
    // command is asked for or run.
    doc->GetPageSet()->m_nSystem = 1;
    EXPECT_TRUE(CommandState(Frame(0), kCmdPanePageCommand).enabled);
    Run(kCmdPanePageCommand);
    EXPECT_EQ(pane->restores, 1);
    // The mark is taken back so that the page is torn down in the state it was opened in.
    doc->GetPageSet()->m_nSystem = 0;
}

// Three pages in turn: K-line, option and quote list. The first two must hand nothing after
// Cancel. The quote list's title dialog is also answered with Cancel, yet its copy of the settings
// is handed over.
TEST_F(PaneSettingsCommandTest, CancelledSheetsHandNothingAndTheTitleDialogHandsItsCopy)
{
    auto* chart = new CKChartModeData;
    CSettingsPane* pane = OpenWith(10, chart);
    ASSERT_TRUE(pane);
    // Runs on through the whole test: 2 after the K-line sheets and 3 after the option sheet.
    int shown = 0;
    // Called for every dialog that opens. It has to close the dialog, because Run does not return
    // while the modal loop is going.
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& ev) {
        ++shown;
        // Pictures are written only if the environment variable names a folder. A normal run
        // leaves no files behind.
        if (const char* dir = std::getenv("SORVIK_PICS_DIR"); dir && *dir) {
            std::filesystem::create_directories(dir);
            const std::string name = "pane-kchart-sheet-" + std::to_string(shown) + ".png";
            EXPECT_TRUE(win32ui::RenderWindowToPng(ev.hDlg, (std::string(dir) + "/" + name).c_str()));
        }
        win32ui::ClickDlgItem(ev.hDlg, IDCANCEL);
    });
    Run(kCmdPaneKChartMain);
    Run(kCmdPaneKChartSub);
    EXPECT_EQ(shown, 2);
    EXPECT_TRUE(pane->got.empty());
    doc->OnCloseDocument();
    win32ui::PumpPendingMessages();

    // The option sheet without its default buttons; Cancel hands nothing,
    // though its pages write some choices into the copy at once.
    pane = OpenWith(6, new COptionModeData);
    ASSERT_TRUE(pane);
    // Starts false, so the later check also fails if the command opens some other dialog and the
    // cast below gives null.
    bool withoutDefaults = false;
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& ev) {
        ++shown;
        if (auto* sheet = dynamic_cast<COptionModeSheet*>(ev.dialog)) {
            // Both halves count: the flag has to be off and the restore button must have no window
            // at all.
            withoutDefaults = !sheet->GetDefaultButtonsEnabled() && !sheet->GetRestoreButton().GetSafeHwnd();
            // Changes a choice on the series page before Cancel, so the empty `got` list shows
            // that the change stayed in the sheet's copy.
            win32ui::ClickDlgItem(sheet->GetSeriesPage().m_hWnd, 1181);
        }
        win32ui::ClickDlgItem(ev.hDlg, IDCANCEL);
    });
    Run(kCmdPaneOptionSheet);
    EXPECT_EQ(shown, 3);
    EXPECT_TRUE(withoutDefaults);
    EXPECT_TRUE(pane->got.empty());
    doc->OnCloseDocument();
    win32ui::PumpPendingMessages();

    auto* quote = new CQuoteModeData;
    quote->SetColumn(4);
    // An id that no set has must survive the round trip unchanged and not be replaced by the
    // default set's id.
    quote->SetTitleListID("NO-SUCH-SET");
    pane = OpenWith(4, quote);
    ASSERT_TRUE(pane);
    // The responder from the option sheet is still installed and clicks Cancel here too. One
    // hand-over is expected all the same, with the column 4 and the id as they were stored.
    Run(kCmdPaneTitleList);
    ASSERT_EQ(pane->got.size(), 1u);
    EXPECT_EQ(pane->got[0].column, 4);
    EXPECT_EQ(pane->got[0].title, "NO-SUCH-SET");
}

// ---- the column set dialog ----

namespace {

// Runs the dialog directly, without a pane or command, on a title manager that holds two sets with
// known ids: a short one and one long enough to wrap.
class QuoteTitleDlgTest : public PageFrameTest {
protected:
    void SetUp() override
    {
        PageFrameTest::SetUp();
        mgr = g_pStockMgr ? g_pStockMgr->GetTitleMgr() : nullptr;
        if (!mgr) {
            g_pStockMgr->Init();
            mgr = g_pStockMgr->GetTitleMgr();
        }
        // A failed ASSERT in SetUp keeps the test body from running, so the tests can use mgr
        // without checking it.
        ASSERT_TRUE(mgr);
        ASSERT_TRUE(mgr->Init(Path("").c_str()));
        ASSERT_TRUE(mgr->AddNewTitle("U001", "我的報價", 5, "1,2,48,52"));
        // A set of many fields that cannot stand on one line of the box.
        ASSERT_TRUE(mgr->AddNewTitle("U002", "長欄位", 5, "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20"));
    }
    void TearDown() override
    {
        win32ui::SetDialogResponder(nullptr);
        PageFrameTest::TearDown();
    }
    // Runs the dialog modally. `respond` gets its window handle once it is up and has to click a
    // button that closes it.
    INT_PTR Run(CDialog& dlg, const std::function<void(HWND)>& respond) { return sorvik::test::RunDialog(dlg, respond); }
    // Reads the list with window messages, so it sees the texts the user sees and not the
    // manager's names.
    static std::vector<std::string> Entries(HWND combo)
    {
        std::vector<std::string> out;
        const int n = static_cast<int>(::SendMessage(combo, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            // CB_GETLBTEXT takes no buffer size, so an entry has to stay below 256 bytes.
            char buf[256] = {};
            ::SendMessage(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf));
            out.emplace_back(buf);
        }
        return out;
    }
    // Position of a set in the manager, or -1. The tests use it as a combo index too, which holds
    // as long as the dialog lists the sets in the manager's order.
    int IndexOf(const char* id) const
    {
        for (int i = 0; i < mgr->GetCount(); ++i)
            if (mgr->GetTitle(i) && mgr->GetTitle(i)->GetID() == id)
                return i;
        return -1;
    }
    static void Picture(HWND h, const char* name)
    {
        const char* dir = std::getenv("SORVIK_PICS_DIR");
        if (!dir || !*dir)
            return;
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(win32ui::RenderWindowToPng(h, (std::string(dir) + "/" + name).c_str()));
    }
    // Borrowed from g_pStockMgr and never deleted here.
    RODIvuviRer* mgr = nullptr;
};

} // namespace

// An unknown id makes the combo select the default set, but the dialog keeps the unknown id until
// a selection is made. OK then stores the id of the chosen set, U001.
TEST_F(QuoteTitleDlgTest, UnknownSetShowsTheDefaultAndOkStoresTheChosenSet)
{
    CQuoteModeData settings;
    settings.SetTitleListID("NO-SUCH-SET");
    CQuoteTitleDlg dlg(nullptr, &settings);
    CString defaultId;
    ASSERT_TRUE(g_pStockMgr->GetDefaultTitleID(defaultId));
    const INT_PTR result = Run(dlg, [&](HWND h) {
        HWND combo = ::GetDlgItem(h, CQuoteTitleDlg::kTitleCombo);
        EXPECT_EQ(static_cast<int>(Entries(combo).size()), mgr->GetCount());
        EXPECT_EQ(static_cast<int>(::SendMessage(combo, CB_GETCURSEL, 0, 0)), IndexOf(defaultId.GetString()));
        EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(h, CQuoteTitleDlg::kEditButton)));
        // the dialog's id changes only by a selection
        EXPECT_STREQ(dlg.GetTitleID().GetString(), "NO-SUCH-SET");
        ::SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(IndexOf("U001")), 0);
        // CB_SETCURSEL sends no CBN_SELCHANGE, so the handler is called by hand. Without it the
        // dialog would not learn of the new choice.
        dlg.OnSelChange();
        win32ui::ClickDlgItem(h, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_STREQ(dlg.GetRecord().GetTitleListID().GetString(), "U001");
}

// Checks the wrapped text in two ways: all field names are there, unbroken and in order, and each
// line, measured in the box's own font, fits the formatting rectangle.
TEST_F(QuoteTitleDlgTest, FieldsAreWrappedToTheBoxWidth)
{
    CQuoteModeData settings;
    settings.SetTitleListID("U002");
    CQuoteTitleDlg dlg(nullptr, &settings);
    Run(dlg, [&](HWND h) {
        HWND edit = ::GetDlgItem(h, CQuoteTitleDlg::kFieldsEdit);
        const int lines = static_cast<int>(::SendMessage(edit, EM_GETLINECOUNT, 0, 0));
        EXPECT_GT(lines, 1);
        char text[2048] = {};
        ::GetWindowText(edit, text, sizeof text);
        const std::string shown = text;
        // every field of the set is listed, in order
        CQVTitle* title = mgr->GetTitle("U002", FALSE);
        ASSERT_TRUE(title);
        // Each search starts behind the previous match, so a missing or misplaced name fails. A
        // line break inside a name fails too, because the name is looked for in one piece.
        size_t at = 0;
        for (int i = 0; i < title->GetCount(); ++i) {
            QVTitleField f;
            ASSERT_TRUE(title->GetTitleField(i, &f));
            const std::string name = title->GetFieldName(f.fid[0]).GetString();
            const size_t found = shown.find(name, at);
            ASSERT_NE(found, std::string::npos) << name;
            at = found + name.size();
        }
        // no line is wider than the box's text area
        CRect area;
        ::SendMessage(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&area));
        HDC dc = ::GetDC(h);
        // A fresh device context carries the system font. The widths mean something only with the
        // edit box's font selected, and the old object goes back before the release.
        HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(::SendMessage(edit, WM_GETFONT, 0, 0)));
        for (int i = 0; i < lines; ++i) {
            // EM_GETLINE reads the buffer size from the first word, here 511, and writes no
            // terminating null. The zeroed last byte ends the text for the failure message, while
            // measuring uses the returned length n.
            char line[512] = {};
            *reinterpret_cast<WORD*>(line) = sizeof line - 1;
            const int n = static_cast<int>(::SendMessage(edit, EM_GETLINE, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(line)));
            CSize size(0, 0);
            ::GetTextExtentPoint32(dc, line, n, &size);
            EXPECT_LE(size.cx, area.Width()) << line;
        }
        ::SelectObject(dc, old);
        ::ReleaseDC(h, dc);
        Picture(h, "quote-title-dialog.png");
        win32ui::ClickDlgItem(h, IDCANCEL);
    });
}

// The new button adds a set at the end and chooses it; the edit button
// renames the chosen entry by the set's plain name.
TEST_F(QuoteTitleDlgTest, NewAndEditButtonsRunTheColumnSetEditor)
{
    CQuoteModeData settings;
    settings.SetTitleListID("U001");
    CQuoteTitleDlg dlg(nullptr, &settings);
    // The old count is also the index of the set that gets added, since indexes start at 0 and new
    // sets go to the end.
    const int before = mgr->GetCount();
    std::vector<std::string> editorNames;
    const INT_PTR result = Run(dlg, [&](HWND h) {
        HWND combo = ::GetDlgItem(h, CQuoteTitleDlg::kTitleCombo);
        // Installed while the title dialog is already open, so it answers the column set editor
        // that the two buttons open on top of it.
        win32ui::SetDialogResponder([&](const win32ui::DialogEvent& ev) {
            char name[128] = {};
            ::GetDlgItemText(ev.hDlg, 1001, name, sizeof name);
            // Stored before the new name is chosen, so the size is 1 in the first editor and 2 in
            // the second. That is how the two runs get different names.
            editorNames.emplace_back(name);
            ::SetDlgItemText(ev.hDlg, 1001, editorNames.size() == 1 ? "新組合" : "改過的組合");
            win32ui::ClickDlgItem(ev.hDlg, IDOK);
        });
        dlg.OnNewTitle();
        ASSERT_EQ(mgr->GetCount(), before + 1);
        EXPECT_EQ(static_cast<int>(::SendMessage(combo, CB_GETCURSEL, 0, 0)), before);
        EXPECT_STREQ(dlg.GetTitleID().GetString(), mgr->GetTitle(before)->GetID().GetString());
        dlg.OnEditTitle();
        // The entry has to equal the name exactly, and the selection must still be on it after its
        // text has been replaced.
        EXPECT_EQ(Entries(combo).back(), "改過的組合");
        EXPECT_EQ(static_cast<int>(::SendMessage(combo, CB_GETCURSEL, 0, 0)), before);
        win32ui::ClickDlgItem(h, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    // The first entry is what the editor showed for a new set, which is left unchecked. The second
    // has to be the name typed the first time.
    ASSERT_EQ(editorNames.size(), 2u);
    EXPECT_EQ(editorNames[1], "新組合") << "the editor opens on the chosen set";
    EXPECT_STREQ(dlg.GetRecord().GetTitleListID().GetString(), mgr->GetTitle(before)->GetID().GetString());
}

// The simplified edition's dialog, for its picture.
TEST_F(QuoteTitleDlgTest, SimplifiedEditionShowsItsOwnTexts)
{
    // The edition is a global choice. It is switched before the dialog is built and put back after
    // it has closed, so that later tests load the traditional texts again.
    sorvik::res::SelectEdition(sorvik::res::Edition::Simplified);
    CQuoteModeData settings;
    settings.SetTitleListID("U002");
    CQuoteTitleDlg dlg(nullptr, &settings);
    std::string caption;
    Run(dlg, [&](HWND h) {
        char text[128] = {};
        ::GetWindowText(h, text, sizeof text);
        caption = text;
        Picture(h, "quote-title-dialog-cn.png");
        win32ui::ClickDlgItem(h, IDCANCEL);
    });
    sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
    EXPECT_EQ(caption, "报价字段组合");
}

namespace {

// The pop-up of the menu bar that holds `id` directly, and the pop-up above
// it with the position of that pop-up in it.
bool FindSettingsPopup(HMENU menu, UINT id, HMENU* parent, int* at)
{
    // Searches depth first. An item counts only if it is in a pop-up, never directly in the menu
    // passed in, and *parent and *at are written only when the id is found.
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        HMENU sub = GetSubMenu(menu, i);
        if (!sub)
            continue;
        for (int k = 0; k < GetMenuItemCount(sub); ++k)
            if (GetMenuItemID(sub, k) == id) {
                *parent = menu;
                *at = i;
                return true;
            }
        // The recursive call makes `sub` the parent, so the result always names the menu directly
        // above the pop-up found.
        if (FindSettingsPopup(sub, id, parent, at))
            return true;
    }
    return false;
}

// Returns the letter behind the first '&' in upper case, or 0 if there is none: "&File" gives 'F',
// and "Panes(&k)" gives 'K'.
char AccessKeyOf(HMENU menu, int at)
{
    char text[256] = {};
    GetMenuString(menu, static_cast<UINT>(at), text, sizeof text, MF_BYPOSITION);
    const std::string s = text;
    const size_t amp = s.find('&');
    return amp == std::string::npos || amp + 1 >= s.size() ? 0 : static_cast<char>(std::toupper(s[amp + 1]));
}

} // namespace

// The menu bar's pane settings pop-up holds every command and is reached by
// a key of its own among its neighbours.
class PaneSettingsMenu : public PageFrameTest {};

// Loads the menu bar in both editions, since each has its own texts and so its own access keys.
TEST_F(PaneSettingsMenu, EveryCommandIsOfferedUnderAKeyOfItsOwn)
{
    for (auto edition : {sorvik::res::Edition::Traditional, sorvik::res::Edition::Simplified}) {
        sorvik::res::SelectEdition(edition);
        HMENU bar = LoadMenu(AfxGetResourceHandle(), MAKEINTRESOURCE(2));
        ASSERT_TRUE(bar);
        HMENU parent = nullptr;
        int at = -1;
        ASSERT_TRUE(FindSettingsPopup(bar, kCmdPaneTitleList, &parent, &at));
        HMENU popup = GetSubMenu(parent, at);
        // Takes in the pop-up's own items and those one level below, so a command may sit in a
        // nested pop-up. The entry of a nested pop-up itself adds -1, which matches no command.
        std::vector<UINT> ids;
        for (int k = 0; k < GetMenuItemCount(popup); ++k) {
            ids.push_back(GetMenuItemID(popup, k));
            if (HMENU sub = GetSubMenu(popup, k))
                for (int j = 0; j < GetMenuItemCount(sub); ++j)
                    ids.push_back(GetMenuItemID(sub, j));
        }
        for (UINT id = kCmdPaneBenchmark; id <= kCmdPanePageCommand; ++id)
            EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
        for (UINT id = kCmdPaneColumnCountFirst; id <= kCmdPaneColumnCountLast; ++id)
            EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
        const char key = AccessKeyOf(parent, at);
        // Checked before the comparison because 0 means "no key"; neighbours without a key would
        // otherwise look like clashes.
        ASSERT_NE(key, 0);
        for (int i = 0; i < GetMenuItemCount(parent); ++i) {
            if (i != at) {
                EXPECT_NE(AccessKeyOf(parent, i), key) << "item " << i;
            }
        }
        // A menu that belongs to no window is not freed by the system along with one, so it is
        // destroyed here for each edition.
        DestroyMenu(bar);
    }
    sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
}
