// The symbol search dialog over the simulated exchange, answered by a
// responder that types as a user would and then picks or cancels.
#include "qvsymbol/search.h"
#include "qvsymbolui/qvsymbolui.h"
#include "quote/vdapi.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "sim/exchange.h"
#include "test_home.h"
#include "win32/commctrl.h"
#include "win32/dlg.h"
#include "win32/encoding.h"
#include "win32/wndtest.h"
#include "sim/quotemarket.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace qvsymbolui;

// The day handed to both the simulated exchange and the test clock. SetUp also passes the same
// number as a literal, so a new date has to be changed in both places to keep market and clock on
// one day.
constexpr int kSearchDate = 20240605;

// Fixture for the modal search, list and add dialogs. A test installs a responder, then calls one
// of the static Do...UI methods; the responder runs while that call is still in progress, fills in
// the dialog, stores what it sees in locals captured by reference, and closes the dialog so that
// the call can return. The checks on those locals follow the call. The quote session and the list
// manager are set up anew for each test, while the responder, the edition and the library's clock
// are global and are put back in TearDown.
class SymbolSearchDlgTest : public ::testing::Test {
protected:
    // Order matters: the exchange and the clock are in place before VDInit, so the quote library
    // starts with them, and the manager is initialised last, once the session is connected. A
    // failed ASSERT here makes gtest skip the test body, though TearDown still runs.
    void SetUp() override {
        win32ui::EnsureTestApplication();
        sorvik::res::InstallResourceLoaders();
        sim::SetQuoteExchange(20240605, kSearchDate);
        VDSetClock(&clock);
        ASSERT_TRUE(VDInit(nullptr, "", "", ""));
        ASSERT_TRUE(VDInitData("", "test", "TW"));
        VDRTConnectInfo info;
        ASSERT_TRUE(VDRTConnect(&info));
        VDPump();
        ASSERT_TRUE(mgr.Init(home.str().c_str()));
    }
    // The responder is dropped first because it holds references to locals of the finished test
    // body. The clock is a member of the fixture, so the library is shut down and then made to let
    // go of the pointer before the member is destroyed.
    void TearDown() override {
        win32ui::SetDialogResponder(nullptr);
        // The edition is global; left on Simplified, it would make later tests fail where they
        // compare Traditional texts such as "筆".
        sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
        VDFini();
        VDSetClock(nullptr);
    }

    // The size counts bytes, not characters, and longer text is cut. The zeroed buffer yields ""
    // when nothing is written to it.
    static std::string Text(HWND dlg, int id) {
        char buf[256] = {};
        ::GetDlgItemText(dlg, id, buf, static_cast<int>(sizeof buf));
        return buf;
    }
    // The cells of the result list (or the chooser's list), row by row.
    static std::vector<std::vector<std::string>> Rows(HWND dlg) {
        // The chooser test reads its rows through this helper too, so it relies on the chooser's
        // list answering to kSearchList as well as to kSelectList.
        HWND list = ::GetDlgItem(dlg, kSearchList);
        std::vector<std::vector<std::string>> rows;
        const int n = static_cast<int>(::SendMessage(list, LVM_GETITEMCOUNT, 0, 0));
        for (int r = 0; r < n; ++r) {
            std::vector<std::string> row;
            // Three columns are read: code, name and market. Tests join the first and third into a
            // full id, so "2330" and "TW" become "2330.TW".
            for (int c = 0; c < 3; ++c) {
                // A fresh zeroed buffer for each cell, so an empty cell can't show the text of the
                // one before it.
                char buf[128] = {};
                LVITEM item{};
                // LVM_GETITEMTEXT takes the row from wParam and the column from iSubItem; pszText
                // and cchTextMax tell it where to write and how much.
                item.iSubItem = c;
                item.pszText = buf;
                item.cchTextMax = static_cast<int>(sizeof buf);
                ::SendMessage(list, LVM_GETITEMTEXT, static_cast<WPARAM>(r), reinterpret_cast<LPARAM>(&item));
                row.emplace_back(buf);
            }
            rows.push_back(row);
        }
        return rows;
    }
    // Starting the search at -1 includes row 0. The result is the first selected row, or -1 if
    // none is selected.
    static int Selected(HWND dlg) {
        return static_cast<int>(
            ::SendMessage(::GetDlgItem(dlg, kSearchList), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    }
    // A key pressed and released in the search edit.
    static void Press(HWND dlg, UINT vk) {
        // The keys go to the edit even when they are meant for the list, because that is where a
        // user's focus is while typing; the dialog has to pass arrows and Enter on. Pending
        // messages are pumped afterwards so that their effect can be read as soon as Press
        // returns.
        HWND edit = ::GetDlgItem(dlg, kSearchEdit);
        win32ui::SimulateKey(edit, vk, true);
        win32ui::SimulateKey(edit, vk, false);
        win32ui::PumpPendingMessages();
    }

    // Declared before mgr and therefore destroyed after it, so the folder the manager was
    // initialised with outlives the manager.
    sorvik::test::TempHome home;
    // 10 * 3600 = 36000 seconds into the day, that is ten in the morning. The clock is a manual
    // one, so the time of the test run plays no part.
    sim::ManualClock clock{sim::ExchangeMs(kSearchDate, 10 * 3600)};
    CQVSymbolListMgr mgr;
};

// Each case types one text, optionally moves down, and presses Enter. The best match must stand in
// row 0, and the returned id and name must belong to the row selected at that moment.
TEST_F(SymbolSearchDlgTest, TypedTextListsMatchesAndEnterPicksTheSelectedOne) {
    struct Case {
        // May be a code, part of a name, the Zhuyin initials of a name (ㄊㄐ for 泰峻), or the Latin
        // keys carrying those symbols on the standard Zhuyin keyboard: w is ㄊ and r is ㄐ, so "wr"
        // finds the same symbol.
        const char* typed;
        int downs;                // arrow-down presses before Enter
        const char* firstCode;    // the best match, with its name
        const char* firstName;
        // Empty when the expected symbol isn't fixed in the table; it is then taken from row 1 of
        // the list as shown, which is where one arrow-down leads.
        const char* chosenId;
        const char* chosenName;
    };
    // Names of the simulated market's symbols.
    const Case cases[] = {
        {"2330", 0, "2330", "冠霖半導體", "2330.TW", "冠霖半導體"},
        {"ㄊㄐ", 0, "1277", "泰峻食品", "1277.TW", "泰峻食品"},
        {"wr", 0, "1277", "泰峻食品", "1277.TW", "泰峻食品"},
        {"冠霖", 0, "2330", "冠霖半導體", "2330.TW", "冠霖半導體"},
        {"ㄊㄐ", 1, "1277", "泰峻食品", "", ""},
    };
    for (const Case& c : cases) {
        // Declared outside the responder so that the contents survive the dialog, which is gone by
        // the time they are checked.
        std::vector<std::vector<std::string>> rows;
        std::string count;
        win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
            EXPECT_EQ(e.templateId, kSearchDialog);
            ::SetDlgItemText(e.hDlg, kSearchEdit, c.typed);
            // Read straight after the text is set, without pumping messages, so the list must be
            // refilled within the SetDlgItemText call itself.
            rows = Rows(e.hDlg);
            count = Text(e.hDlg, kSearchCount);
            for (int i = 0; i < c.downs; ++i) Press(e.hDlg, VK_DOWN);
            Press(e.hDlg, VK_RETURN);
        });
        SymbolInfo info{};
        ASSERT_TRUE(CQVSymbolListMgr::DoSearchUI(&mgr, mgr.GetSymbolTableMgr(), nullptr, "", &info, 0, nullptr))
            << c.typed;
        // Guards the rows[0] accesses below; the ASSERT leaves the test before an empty vector is
        // indexed.
        ASSERT_FALSE(rows.empty()) << c.typed;
        EXPECT_EQ(rows[0][0], c.firstCode) << c.typed;
        EXPECT_EQ(rows[0][1], c.firstName) << c.typed;
        EXPECT_EQ(rows[0][2], "TW") << c.typed;
        // The label gives the number of matches and the list is capped at kSearchMaxResults, so
        // this equality suits only texts with no more matches than the cap. The capped case has
        // its own test.
        EXPECT_EQ(count, "共 " + std::to_string(rows.size()) + " 筆") << c.typed;
        // at(1) throws if the list has a single row, which fails the test instead of reading past
        // the end. With a second row of code X and market TW the expected id is "X.TW".
        const std::string id = c.chosenId[0] ? c.chosenId : rows.at(1)[0] + "." + rows.at(1)[2];
        EXPECT_EQ(std::string(info.id), id) << c.typed;
        EXPECT_EQ(info.exchId, 1) << c.typed;
        // The unbraced if/else is sound because a gtest assertion expands to one complete
        // statement, so the else belongs to this if.
        if (c.chosenName[0]) EXPECT_STREQ(info.name, c.chosenName) << c.typed;
        else EXPECT_EQ(std::string(info.name), rows.at(1)[1]) << c.typed;
    }
}

// The text "23" is passed in, so there are results as soon as the dialog opens. The selection goes
// 0, down to 1, up to 0, up again and still 0, then down to 1, where Enter picks it.
TEST_F(SymbolSearchDlgTest, ArrowKeysInTheEditMoveThroughTheResults) {
    std::vector<std::vector<std::string>> rows;
    std::vector<int> selected;
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
        rows = Rows(e.hDlg);
        selected.push_back(Selected(e.hDlg));
        Press(e.hDlg, VK_DOWN);
        selected.push_back(Selected(e.hDlg));
        Press(e.hDlg, VK_UP);
        Press(e.hDlg, VK_UP);   // stays on the first row
        selected.push_back(Selected(e.hDlg));
        Press(e.hDlg, VK_DOWN);
        Press(e.hDlg, VK_RETURN);
    });
    CString chosen;
    ASSERT_TRUE(CQVSymbolListMgr::DoSearchUI(&mgr, "", "23", nullptr, TRUE, chosen));
    // Two rows are the least that lets arrow-down move at all, and rows[1] is read below.
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(selected, (std::vector<int>{0, 1, 0}));
    // This overload returns the full id as text, built here from the code and market of the second
    // row.
    EXPECT_EQ(std::string(chosen.GetString()), rows[1][0] + "." + rows[1][2]);
}

// The same text is searched twice, directly in the engine and through the dialog. The list must
// stop at kSearchMaxResults while the count label still gives the engine's full total.
TEST_F(SymbolSearchDlgTest, ManyMatchesListTheBestAndCountThemAll) {
    CSymbolSearchEngine engine;
    // Built from the manager the dialog also gets, so both search the same symbols.
    ASSERT_TRUE(engine.BuildFromSymbolTable(mgr));
    std::vector<CSymbolSearchEngine::Hit> hits;
    // The returned total is what the label is compared with, not the size of hits.
    const int total = engine.Search("1", hits);
    // Without more matches than the cap, the row check below would say nothing about capping.
    ASSERT_GT(total, kSearchMaxResults) << "the market has enough codes starting with 1";
    size_t rows = 0;
    std::string count;
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
        rows = Rows(e.hDlg).size();
        count = Text(e.hDlg, kSearchCount);
        win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
    });
    CString chosen;
    EXPECT_FALSE(CQVSymbolListMgr::DoSearchUI(&mgr, "", "1", nullptr, TRUE, chosen));
    EXPECT_EQ(rows, static_cast<size_t>(kSearchMaxResults));
    EXPECT_EQ(count, "共 " + std::to_string(total) + " 筆");
}

// The responder types nothing. The text given to the call must be in the edit and already
// searched, so that a plain click on OK returns the first row.
TEST_F(SymbolSearchDlgTest, InitialTextIsSearchedAtOnce) {
    std::string edit;
    std::vector<std::vector<std::string>> rows;
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
        edit = Text(e.hDlg, kSearchEdit);
        rows = Rows(e.hDlg);
        win32ui::ClickDlgItem(e.hDlg, IDOK);
    });
    CString chosen;
    ASSERT_TRUE(CQVSymbolListMgr::DoSearchUI(&mgr, "", "0005", nullptr, TRUE, chosen));
    EXPECT_EQ(edit, "0005");
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0][0], "0005");
    // The suffix comes from the row's market, here HK where the other fixed ids have TW.
    EXPECT_EQ(chosen, "0005.HK");
}

// Two ways out, each tried on both overloads of DoSearchUI; one responder answers both calls of a
// pass.
TEST_F(SymbolSearchDlgTest, EscapeOrCancelChoosesNothing) {
    for (bool escape : {true, false}) {
        win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
            ::SetDlgItemText(e.hDlg, kSearchEdit, "2330");
            if (escape) Press(e.hDlg, VK_ESCAPE);
            else win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
        });
        // Zeroed so that an id written despite the cancel would show in its first byte.
        SymbolInfo info{};
        EXPECT_FALSE(CQVSymbolListMgr::DoSearchUI(&mgr, mgr.GetSymbolTableMgr(), nullptr, "", &info));
        EXPECT_EQ(info.id[0], '\0');
        // A marker text tells an untouched result from one that was cleared, which an empty string
        // could not.
        CString chosen = "unchanged";
        EXPECT_FALSE(CQVSymbolListMgr::DoSearchUI(&mgr, "", "2330", nullptr, TRUE, chosen));
        EXPECT_EQ(chosen, "unchanged");
    }
}

TEST_F(SymbolSearchDlgTest, EnterWithoutMatchesKeepsTheDialogOpen) {
    // Starts at -1 so that a responder that didn't run can't be mistaken for an empty list, which
    // gives 0.
    int rowsAfterEnter = -1;
    bool stillOpen = false;
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
        ::SetDlgItemText(e.hDlg, kSearchEdit, "ZZZZ9");
        rowsAfterEnter = static_cast<int>(Rows(e.hDlg).size());
        Press(e.hDlg, VK_RETURN);
        // IsWindow comes first because Enter might have destroyed the dialog. The value is stored
        // before the click on Cancel, which is needed to let the modal call return.
        stillOpen = ::IsWindow(e.hDlg) && ::IsWindowVisible(e.hDlg);
        win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
    });
    CString chosen;
    EXPECT_FALSE(CQVSymbolListMgr::DoSearchUI(&mgr, "", "", nullptr, TRUE, chosen));
    EXPECT_EQ(rowsAfterEnter, 0);
    EXPECT_TRUE(stillOpen);
}

TEST_F(SymbolSearchDlgTest, SimplifiedEditionUsesItsOwnTemplateAndTexts) {
    // Chosen before the dialog is opened, since template and texts are picked by edition. TearDown
    // switches back.
    sorvik::res::SelectEdition(sorvik::res::Edition::Simplified);
    std::string caption, count;
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
        caption = e.caption;
        ::SetDlgItemText(e.hDlg, kSearchEdit, "2330");
        count = Text(e.hDlg, kSearchCount);
        win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
    });
    CString chosen;
    EXPECT_FALSE(CQVSymbolListMgr::DoSearchUI(&mgr, "", "", nullptr, TRUE, chosen));
    EXPECT_EQ(caption, "商品搜索");
    // rfind with position 0 can match only at the start, so this is a prefix test. The number is
    // left open; the counter word 条, where Traditional has 筆, tells the editions apart.
    EXPECT_EQ(count.rfind("共 ", 0), 0u);
    EXPECT_NE(count.find(" 条"), std::string::npos);
}

// The list chooser: the current list is selected when it opens; Enter takes
// the selected row's kind and id; cancelling leaves both.
TEST_F(SymbolSearchDlgTest, ListChooserSelectsTheCurrentListAndReturnsTheChosenOne) {
    ASSERT_TRUE(mgr.AddSymbolList("A1", LISTTYPE_USER, "我的自選", "2330.TW", 0));
    ASSERT_TRUE(mgr.AddSymbolList("B2", LISTTYPE_USER, "半導體", "2330.TW,1277.TW", 0));
    CString groupName;
    // The name is fetched rather than written out, so the test follows whatever the market data
    // calls this group.
    ASSERT_TRUE(mgr.GetGroupName(1, "TSE23", groupName, 1));
    // Kind and id go in as the current list and come out as the chosen one. In the cancelled case
    // both pairs are equal, as nothing may change.
    struct Case {
        int kindIn;
        const char* idIn;
        const char* shownName;   // name of the row selected at opening
        const char* pickName;    // row to choose ("": cancel)
        int kindOut;
        const char* idOut;
    };
    // Group rows are listed with a leading full-width space. The table below keeps pointers into
    // this string, so it must stay alive and unmodified while the cases run.
    const std::string industry = std::string("　") + groupName.GetString();
    const Case cases[] = {
        {LISTTYPE_USER, "B2", "半導體", "我的自選", LISTTYPE_USER, "A1"},
        {LISTTYPE_USER, "A1", "我的自選", industry.c_str(), LISTTYPE_GROUP, "TSE23"},
        {LISTTYPE_GROUP, "TSE23", industry.c_str(), "", LISTTYPE_GROUP, "TSE23"},
    };
    for (const Case& c : cases) {
        std::string shown;
        std::string caption;
        win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
            caption = e.caption;
            HWND list = ::GetDlgItem(e.hDlg, kSelectList);
            const auto rows = Rows(e.hDlg);
            const int sel = Selected(e.hDlg);
            // Selected gives -1 when no row is selected; shown then stays empty and the comparison
            // after the call fails.
            if (sel >= 0) shown = rows[static_cast<size_t>(sel)][1];
            int pick = -1;
            // An empty pickName equals no row's name, so pick stays -1 and the dialog is
            // cancelled.
            for (size_t r = 0; r < rows.size(); ++r)
                if (pick < 0 && rows[r][1] == c.pickName) pick = static_cast<int>(r);   // markets in order
            if (pick < 0) {
                win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
                return;
            }
            LVITEM st{};
            // LVM_SETITEMSTATE changes just the bits named in stateMask, so mask and state both
            // need them. For a user's click the row would be selected and focused too.
            st.stateMask = st.state = LVIS_SELECTED | LVIS_FOCUSED;
            ::SendMessage(list, LVM_SETITEMSTATE, static_cast<WPARAM>(pick), reinterpret_cast<LPARAM>(&st));
            // Sent to the list itself, not through Press, which aims at the search edit.
            win32ui::SimulateKey(list, VK_RETURN, true);
            win32ui::SimulateKey(list, VK_RETURN, false);
            win32ui::PumpPendingMessages();
        });
        // Fresh copies for each case, because the call takes both as input and output.
        int kind = c.kindIn;
        CString id = c.idIn;
        const BOOL chosen = CQVSymbolListMgr::DoSelectUI(&mgr, mgr.GetSymbolTableMgr(), nullptr, kind, id, 1, FALSE);
        EXPECT_EQ(chosen != FALSE, c.pickName[0] != '\0') << c.idIn;
        EXPECT_EQ(caption, "選擇商品清單");
        EXPECT_EQ(shown, c.shownName) << c.idIn;
        EXPECT_EQ(kind, c.kindOut) << c.idIn;
        EXPECT_EQ(id, c.idOut) << c.idIn;
    }
}

// Adding a symbol to a list: the list of the given list text (else the
// default list) is selected; the symbol goes to the end of the chosen list,
// once, and the lists are saved.
TEST_F(SymbolSearchDlgTest, AddDialogPutsTheSymbolAtTheEndOfTheChosenListOnce) {
    ASSERT_TRUE(mgr.AddSymbolList("A1", LISTTYPE_USER, "我的自選", "2330.TW", 0));
    ASSERT_TRUE(mgr.AddSymbolList("B2", LISTTYPE_USER, "半導體", "2330.TW,1277.TW", 0));
    // The position is looked up by id because the order of the user lists isn't assumed.
    int a1Index = -1;   // made the default list
    for (int i = 0; i < mgr.GetQVSymbolListCount(LISTTYPE_USER); ++i) {
        QVSymbolListInfo info{};
        if (mgr.GetQVSymbolListInfo(i, &info, LISTTYPE_USER) && std::string(info.id) == "A1") a1Index = i;
    }
    ASSERT_TRUE(mgr.SetDefaultListIdx(a1Index));
    // The cases share the two lists and run in order, so a1 and b2 build on the rows before. The
    // first appends 1277 to A1; the second finds 2330 already in B2 and still succeeds, changing
    // nothing; the third is cancelled; the fourth names no existing list, so 0005.HK goes to the
    // default, A1. Moving a row changes what the later ones must expect.
    struct Case {
        // May lack the market or have it in small letters: "1277" is stored as 1277.TW. An unknown
        // or empty symbol opens no dialog.
        const char* symbol;
        // The part after the comma is the id of the list, so "1,B2" preselects 半導體.
        const char* listText;
        bool shown;              // the dialog opens
        const char* title;       // code and name shown
        const char* selected;    // list selected at opening
        bool confirm;
        bool result;
        const char* a1;          // the lists afterwards
        const char* b2;
    };
    const Case cases[] = {
        {"1277", "1,A1", true, "1277  泰峻食品", "我的自選", true, true, "2330.TW,1277.TW", "2330.TW,1277.TW"},
        {"2330", "1,B2", true, "2330  冠霖半導體", "半導體", true, true, "2330.TW,1277.TW", "2330.TW,1277.TW"},
        {"0005.hk", "", true, "0005", "我的自選", false, false, "2330.TW,1277.TW", "2330.TW,1277.TW"},
        {"0005.HK", "1,XX", true, "0005", "我的自選", true, true, "2330.TW,1277.TW,0005.HK", "2330.TW,1277.TW"},
        {"ZZZZ9", "1,A1", false, "", "", false, false, "2330.TW,1277.TW,0005.HK", "2330.TW,1277.TW"},
        {"", "1,A1", false, "", "", false, false, "2330.TW,1277.TW,0005.HK", "2330.TW,1277.TW"},
    };
    for (const Case& c : cases) {
        bool shown = false;
        std::string title, selected;
        win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
            shown = true;
            EXPECT_EQ(e.templateId, kAddDialog);
            title = Text(e.hDlg, kAddSymbol);
            HWND box = ::GetDlgItem(e.hDlg, kAddList);
            const int sel = static_cast<int>(::SendMessage(box, LB_GETCURSEL, 0, 0));
            char buf[128] = {};
            // LB_GETTEXT takes no buffer size, so list names in this test have to fit the 128
            // bytes. The check on sel keeps LB_ERR from being used as a row.
            if (sel >= 0) ::SendMessage(box, LB_GETTEXT, static_cast<WPARAM>(sel), reinterpret_cast<LPARAM>(buf));
            selected = buf;
            if (!c.confirm) {
                Press(e.hDlg, VK_ESCAPE);
                return;
            }
            win32ui::SimulateKey(box, VK_RETURN, true);
            win32ui::SimulateKey(box, VK_RETURN, false);
            win32ui::PumpPendingMessages();
        });
        EXPECT_EQ(CQVSymbolListMgr::DoSymbolAddUI(&mgr, mgr.GetSymbolTableMgr(), nullptr, c.symbol, c.listText) != FALSE,
                  c.result)
            << c.symbol;
        EXPECT_EQ(shown, c.shown) << c.symbol;
        // Prefix comparison, so a case may give just the code, as "0005" does, and leave the rest
        // of the title open.
        EXPECT_EQ(title.rfind(c.title, 0), 0u) << c.symbol << " " << title;
        EXPECT_EQ(selected, c.selected) << c.symbol;
        // A second manager on the same folder sees what reached the files, not what mgr merely
        // holds in memory.
        CQVSymbolListMgr reread;   // what was saved
        ASSERT_TRUE(reread.Init(home.str().c_str()));
        CString a1, b2;
        EXPECT_TRUE(reread.GetSymbolList("A1", a1, LISTTYPE_USER));
        EXPECT_TRUE(reread.GetSymbolList("B2", b2, LISTTYPE_USER));
        // The contents are compared after confirmed cases; for the others, just the result and the
        // presence of both lists are checked.
        if (c.shown && c.confirm) {
            EXPECT_EQ(a1, c.a1) << c.symbol;
            EXPECT_EQ(b2, c.b2) << c.symbol;
        }
    }
}

// Pictures of the dialogs in both editions, written only when asked for:
// SYMBOLSEARCH_PNG_DIR=/some/folder.
TEST_F(SymbolSearchDlgTest, PicturesWhenAsked) {
    // Without the variable the test passes at once and writes nothing. With it, six pictures are
    // made: search, select and add for each edition.
    const char* dir = std::getenv("SYMBOLSEARCH_PNG_DIR");
    if (!dir) return;
    for (auto edition : {sorvik::res::Edition::Traditional, sorvik::res::Edition::Simplified}) {
        sorvik::res::SelectEdition(edition);
        const std::string path = std::string(dir) + (edition == sorvik::res::Edition::Traditional ? "/search-tw.png" : "/search-cn.png");
        win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
            ::SetDlgItemText(e.hDlg, kSearchEdit, "ㄊ");
            // Lets pending messages, painting among them, be handled before the window is drawn to
            // the file.
            win32ui::PumpPendingMessages();
            win32ui::RenderWindowToPng(e.hDlg, path.c_str());
            win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
        });
        CString chosen;
        CQVSymbolListMgr::DoSearchUI(&mgr, "", "", nullptr, TRUE, chosen);
        const std::string listPath =
            std::string(dir) + (edition == sorvik::res::Edition::Traditional ? "/select-tw.png" : "/select-cn.png");
        win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
            win32ui::PumpPendingMessages();
            win32ui::RenderWindowToPng(e.hDlg, listPath.c_str());
            win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
        });
        // A group as the current list, so the picture shows the chooser with an industry row
        // selected.
        int kind = LISTTYPE_GROUP;
        CString id = "TSE23";
        CQVSymbolListMgr::DoSelectUI(&mgr, mgr.GetSymbolTableMgr(), nullptr, kind, id);
        const std::string addPath =
            std::string(dir) + (edition == sorvik::res::Edition::Traditional ? "/add-tw.png" : "/add-cn.png");
        win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
            win32ui::PumpPendingMessages();
            win32ui::RenderWindowToPng(e.hDlg, addPath.c_str());
            win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
        });
        // The empty list text leaves the preselection to the default list.
        CQVSymbolListMgr::DoSymbolAddUI(&mgr, mgr.GetSymbolTableMgr(), nullptr, "2330", "");
    }
}

} // namespace
