// Typed symbol text resolved over the simulated market (symbol table, quote
// search, search dialog answered by a responder), display texts, and the
// recent-symbol history in the application's profile.
#include "common/stock/stockmgr.h"
#include "common/symbol/symbolhistory.h"
#include "common/symbol/symbolinput.h"
#include "quote/vdapi.h"
#include "qvsymbol/qvsymbol.h"
#include "qvsymbolui/qvsymbolui.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "sim/exchange.h"
#include "test_home.h"
#include "win32/app.h"
#include "win32/dlg.h"
#include "win32/wndtest.h"
#include "sim/quotemarket.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kDate = 20240605;
// The simulated market's name of 2330.TW.
constexpr const char* kName2330 = "冠霖半導體";

// SetRegistryKey names the place where CWinApp keeps its profile strings, so the history tests
// below read and write under this key and not under another application's.
class SymbolTestApp : public CWinApp {
public:
    SymbolTestApp() { SetRegistryKey("Velmora\\SymbolTest"); }
};

// What the search dialog saw, and how the responder answers it.
struct DialogSeen {
    // Stays 0 when the text resolved without asking, which several tests check as strictly as the
    // result itself.
    int opened = 0;
    std::string text;
};

// Each test gets a fresh quote session, stock manager and home folder, so a default exchange order
// or a history entry set by one test does not reach the next through the manager.
class SymbolTest : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        sorvik::res::InstallResourceLoaders();
        app = std::make_unique<SymbolTestApp>();
        // First and last day are the same, so the simulated market has one trading day, the one
        // the clock below stands in.
        sim::SetQuoteExchange(kDate, kDate);
        VDSetClock(&clock);
        ASSERT_TRUE(VDInit(nullptr, "", "", ""));
        ASSERT_TRUE(VDInitData("", "test", "TW"));
        VDRTConnectInfo info;
        ASSERT_TRUE(VDRTConnect(&info));
        VDPump();
        mgr = new CStockMgr;
        mgr->SetUserDataFolder(home.str().c_str());
        ASSERT_TRUE(mgr->Init());
        // An empty symbol table would make every look-up fail for the wrong reason, so the fixture
        // stops here before any test runs.
        ASSERT_GT(mgr->GetSymbolTableMgr()->GetCount(), 0);
        // Published last, once the manager is initialised and its table is filled. The functions
        // under test take no manager argument for most calls and depend on this global.
        g_pStockMgr = mgr;
    }
    // Undoes SetUp from the outside in. The responder goes first because its lambda holds this
    // fixture; the global is cleared before the manager is deleted, so it does not dangle; the
    // clock is a member of the fixture and has to be withdrawn before the fixture is destroyed.
    void TearDown() override {
        win32ui::SetDialogResponder(nullptr);
        g_pStockMgr = nullptr;
        mgr->Fini();
        delete mgr;
        VDFini();
        VDSetClock(nullptr);
        app.reset();
    }
    // Answers the search dialog: records its text, then presses Enter on the
    // first result (pick) or Cancel.
    void AnswerDialog(bool pick) {
        // Runs while the modal dialog is open. The click at its end is what lets the dialog
        // return, so the text has to be read before it.
        win32ui::SetDialogResponder([this, pick](const win32ui::DialogEvent& e) {
            ++seen.opened;
            char buf[256] = {};
            ::GetDlgItemText(e.hDlg, qvsymbolui::kSearchEdit, buf, static_cast<int>(sizeof buf));
            seen.text = buf;
            win32ui::ClickDlgItem(e.hDlg, pick ? IDOK : IDCANCEL);
        });
    }

    // Declared first and therefore destroyed last: the folder outlives the other members.
    sorvik::test::TempHome home;
    // 10 * 3600 = 36000 seconds into the day, ten o'clock in the morning on the trading day.
    sim::ManualClock clock{sim::ExchangeMs(kDate, 10 * 3600)};
    std::unique_ptr<SymbolTestApp> app;
    CStockMgr* mgr = nullptr;
    DialogSeen seen;
};

// Empty and null differ here. In dialogText an empty string means that the dialog opens with blank
// text, as in the Blank case, while null means that it must not open at all.
struct ResolveCase {
    const char* name;
    const char* typed;
    const char* defaultExchanges;   // empty: the manager's own
    const char* resolved;           // empty: the dialog is cancelled
    const char* dialogText;         // null: no dialog
};

class ResolveTest : public SymbolTest, public ::testing::WithParamInterface<ResolveCase> {};

// The dialog is cancelled in every case, so a case that expects an id proves that the text
// resolved without the user's choice. The preset "unchanged" shows that a failed call leaves the
// caller's id alone.
TEST_P(ResolveTest, TextBecomesOneSymbolId) {
    const ResolveCase& c = GetParam();
    if (*c.defaultExchanges) {
        ASSERT_TRUE(mgr->GetSymbolListMgr()->LoadDefExchOrder(c.defaultExchanges));
    }
    AnswerDialog(false);
    CString id = "unchanged";
    const BOOL ok = ResolveSymbolInput(nullptr, c.typed, id);
    if (*c.resolved) {
        EXPECT_TRUE(ok);
        EXPECT_EQ(std::string(id), c.resolved);
    } else {
        EXPECT_FALSE(ok);
        EXPECT_EQ(std::string(id), "unchanged");
    }
    if (c.dialogText) {
        EXPECT_EQ(seen.opened, 1);
        EXPECT_EQ(seen.text, c.dialogText);
    } else {
        EXPECT_EQ(seen.opened, 0);
    }
}

// Codes, a code with the symbol's name, a default exchange that does not
// know the code (the quote search decides), and texts that name no symbol.
const std::string kCodeAndName = std::string("2330 ") + kName2330;
// The texts show when a name helps: under order "12" the bare code 2330 opens the dialog, the code
// with the right name resolves without it, and the code with a wrong name opens it again. The
// table keeps the pointer of kCodeAndName.c_str(), so that string must be defined above it:
// objects of one source file are initialised in order of definition.
const ResolveCase kResolveCases[] = {
    {"FullId", "2330.TW", "", "2330.TW", nullptr},
    {"FullIdAnyCase", "2330.tw", "", "2330.TW", nullptr},
    {"Code", " 2330 ", "", "2330.TW", nullptr},
    {"CodeAndName", kCodeAndName.c_str(), "", "2330.TW", nullptr},
    {"CodeAndNameThroughTheSearch", kCodeAndName.c_str(), "12", "2330.TW", nullptr},
    {"CodeOutsideTheDefaultExchanges", "2330", "12", "", "2330"},
    {"CodeAndWrongName", "2330 nothing", "12", "", "2330 nothing"},
    {"UnknownId", "9999.TW", "", "", "9999.TW"},
    {"Blank", "   ", "", "", ""},
    {"Name", kName2330, "", "", kName2330},
};

// The name becomes part of the test's name, so it has to be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ResolveTest, ::testing::ValuesIn(kResolveCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The name alone goes to the dialog, as the Name case above shows. Here the first result is
// accepted instead of cancelled, and its id comes back.
TEST_F(SymbolTest, SymbolChosenInTheDialogIsTheResult) {
    AnswerDialog(true);
    CString id;
    ASSERT_TRUE(ResolveSymbolInput(nullptr, kName2330, id));
    EXPECT_EQ(seen.opened, 1);
    EXPECT_EQ(std::string(id), "2330.TW");
}

// Even a full id fails without the global manager. The responder would pick a result if asked, so
// the count of 0 proves that the dialog is not offered either.
TEST_F(SymbolTest, WithoutSymbolServicesNothingResolves) {
    g_pStockMgr = nullptr;
    AnswerDialog(true);
    CString id = "unchanged";
    EXPECT_FALSE(ResolveSymbolInput(nullptr, "2330.TW", id));
    EXPECT_EQ(seen.opened, 0);
    EXPECT_EQ(std::string(id), "unchanged");
    g_pStockMgr = mgr;
}

TEST_F(SymbolTest, DisplayTextShortensDefaultExchangeIds) {
    SymbolInfo info{};
    info.exchId = 1;
    std::strcpy(info.id, "2330.TW");
    std::strcpy(info.name, kName2330);
    EXPECT_EQ(std::string(FormatSymbolInfoText(info)), std::string("2330 ") + kName2330);
    // The order "12" stands for one exchange number and not for 1 and 2: the symbol of exchange 1
    // loses its short form here and shows its full id.
    ASSERT_TRUE(mgr->GetSymbolListMgr()->LoadDefExchOrder("12"));
    EXPECT_EQ(std::string(FormatSymbolInfoText(info)), std::string("2330.TW ") + kName2330);
    CString display;
    ASSERT_TRUE(GetSymbolInfoName("0005.HK", display));
    // rfind with position 0 matches at the start only, so this checks the prefix "0005 ". Under
    // the same order the .HK id is the one that is shortened.
    EXPECT_EQ(std::string(display).rfind("0005 ", 0), 0u) << display.GetString();
}

TEST_F(SymbolTest, CaptionsAndExchangeParts) {
    EXPECT_EQ(std::string(GetSymbolCaption("2330.TW")), kName2330);
    EXPECT_EQ(std::string(GetSymbolCaption("2330.TW", "", TRUE)), std::string(kName2330) + "(2330.TW)");
    // An unknown symbol has no name, so the caption falls back to the id, and the id is not
    // repeated in brackets although TRUE asks for it.
    EXPECT_EQ(std::string(GetSymbolCaption("9999.TW", "", TRUE)), "9999.TW");
    EXPECT_EQ(std::string(GetSymbolCaption("NODOT")), "NODOT");
    EXPECT_EQ(std::string(GetSymbolExchangePart("2330.TW")), "TW");
    EXPECT_EQ(std::string(GetSymbolExchangePart("ABC")), "");
    EXPECT_EQ(std::string(GetSymbolExchangePart("")), "");
    CString name;
    EXPECT_TRUE(GetSymbolName(mgr, "2330.TW", name));
    EXPECT_EQ(std::string(name), kName2330);
    EXPECT_FALSE(GetSymbolName(mgr, "", name));
}

TEST_F(SymbolTest, EditShowsTheResolvedSymbol) {
    CWnd top;
    ASSERT_TRUE(top.CreateEx(0, nullptr, "", WS_OVERLAPPED, CRect(0, 0, 200, 100), nullptr, 0));
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 150, 20), &top, 10));
    edit.SetWindowText("2330");
    CString id, display;
    // The text argument is empty, so the 2330 that resolves here comes from the edit. On success
    // the edit is rewritten with the display text.
    ASSERT_TRUE(ResolveSymbolInEdit(&edit, &top, "", id, display));
    EXPECT_EQ(std::string(id), "2330.TW");
    CString shown;
    edit.GetWindowText(shown);
    EXPECT_EQ(std::string(shown), std::string("2330 ") + kName2330);
    // Never created, so it has no window. The call fails even though a resolvable text is passed
    // along.
    CEdit noWindow;
    EXPECT_FALSE(ResolveSymbolInEdit(&noWindow, &top, "2330", id, display));
    edit.DestroyWindow();
    top.DestroyWindow();
}

// ---- history ----

std::vector<std::string> Entries(const CSymbolHistory& history) {
    // Index 0 is the newest entry, so the result reads from the latest Add back to the earliest.
    std::vector<std::string> out;
    for (int i = 0; i < history.GetCount(); ++i) out.emplace_back(history.GetAt(i));
    return out;
}

TEST_F(SymbolTest, HistoryMovesARepeatedIdToTheFront) {
    CSymbolHistory history;
    for (const char* id : {"2330.TW", "2317.TW", "1101.TW"}) ASSERT_TRUE(history.Add(id));
    // Before this call the list is 1101, 2317, 2330. The match ignores case: the old 2317.TW goes
    // and the new spelling is put in front, so the count stays at three.
    ASSERT_TRUE(history.Add("2317.tw"));
    EXPECT_EQ(Entries(history), (std::vector<std::string>{"2317.tw", "1101.TW", "2330.TW"}));
    EXPECT_FALSE(history.Add(""));
    EXPECT_FALSE(history.Add(nullptr));
    history.Clear();
    EXPECT_EQ(history.GetCount(), 0);
}

TEST_F(SymbolTest, FullHistoryDropsTheOldest) {
    CSymbolHistory history;
    // S0 to S50 are 51 ids for 50 places. The last Add pushes out S0, which leaves S50 at index 0
    // and S1 at index 49.
    for (int i = 0; i < 51; ++i) history.Add(("S" + std::to_string(i) + ".TW").c_str());
    ASSERT_EQ(history.GetCount(), 50);
    EXPECT_EQ(std::string(history.GetAt(0)), "S50.TW");
    EXPECT_EQ(std::string(history.GetAt(49)), "S1.TW");
}

TEST_F(SymbolTest, HistoryKeepsOnlyKnownSymbolsWithAnExchangePart) {
    {
        // The scope ends this history before the next one loads, so what the second shows comes
        // from the profile.
        CSymbolHistory history;
        for (const char* id : {"2330.TW", "9999.TW", "2330", "0005.HK"}) history.Add(id);
        ASSERT_TRUE(history.Save());
        // The list of 50 is written whole.
        EXPECT_EQ(std::string(app->GetProfileString("SorvikSymbolEntry", "SorvikSymbol #1", "")), "0005.HK");
        // Save does not filter. The slots count from 1, newest first: #1 is 0005.HK, #2 is 2330,
        // #3 is 9999.TW and #4 is 2330.TW. Load then drops #2 for its missing exchange part and #3
        // because the symbol table does not know it.
        EXPECT_EQ(std::string(app->GetProfileString("SorvikSymbolEntry", "SorvikSymbol #4", "")), "2330.TW");
    }
    CSymbolHistory again;
    ASSERT_TRUE(again.Load());
    EXPECT_EQ(Entries(again), (std::vector<std::string>{"0005.HK", "2330.TW"}));
}

TEST_F(SymbolTest, HistoryReadBeforeTheSymbolTableKeepsItsEntries) {
    for (int i = 1; i <= 3; ++i) {
        // Profile slots count from 1 and the array from 0, hence ids[i - 1].
        const char* ids[] = {"2330.TW", "9999.TW", "NODOT"};
        app->WriteProfileString("SorvikSymbolEntry", ("SorvikSymbol #" + std::to_string(i)).c_str(), ids[i - 1]);
    }
    // Start-up: the stock manager exists, its symbol table is not read yet.
    CStockMgr early;
    g_pStockMgr = &early;
    CSymbolHistory history;
    ASSERT_TRUE(history.Load());
    // NODOT is dropped already, since a missing exchange part shows without a table. 9999.TW
    // cannot be judged yet and is kept; dropping it here would also lose valid symbols at each
    // early start.
    EXPECT_EQ(Entries(history), (std::vector<std::string>{"2330.TW", "9999.TW"}));
    // After the login (the stock manager rechecks the history once its
    // symbol table is read) the unknown symbol goes; a symbol added before
    // stays.
    g_pStockMgr = mgr;
    ASSERT_TRUE(history.Add("0005.HK"));
    ASSERT_TRUE(history.Recheck());
    EXPECT_EQ(Entries(history), (std::vector<std::string>{"0005.HK", "2330.TW"}));
    CSymbolHistory none;
    // A history that has neither loaded nor added anything has nothing to recheck and reports
    // FALSE.
    EXPECT_FALSE(none.Recheck());
}

TEST_F(SymbolTest, WindowHeightIsMinusOneUntilSaved) {
    CSymbolHistory history;
    EXPECT_EQ(history.GetWindowHeight(), -1);
    history.SaveWindowHeight(240);
    EXPECT_EQ(history.GetWindowHeight(), 240);
    // The height is stored on its own: it reads back as 240 although the list has nothing to save.
    EXPECT_FALSE(history.Save());   // no list yet
}

} // namespace
