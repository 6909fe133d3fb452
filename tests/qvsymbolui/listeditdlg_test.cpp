// The list editor and the add-to-list of several symbols, over the simulated
// exchange, answered by responders that click and type as a user would.
#include "qvsymbolui/qvsymbolui.h"
#include "quote/vdapi.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "sim/exchange.h"
#include "test_home.h"
#include "win32/dlg.h"
#include "win32/msgbox.h"
#include "win32/wndtest.h"
#include "sim/quotemarket.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace qvsymbolui;

constexpr int kListEditDate = 20240605;

// Starts each test with two saved lists, A1 as the default and B2, over a connected session on the
// simulated exchange. Dialogs are answered by the responder each test sets, message boxes by the
// one set here.
class SymbolListEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        sorvik::res::InstallResourceLoaders();
        sim::SetQuoteExchange(20240605, kListEditDate);
        VDSetClock(&clock);
        ASSERT_TRUE(VDInit(nullptr, "", "", ""));
        ASSERT_TRUE(VDInitData("", "test", "TW"));
        VDRTConnectInfo info;
        ASSERT_TRUE(VDRTConnect(&info));
        VDPump();
        ASSERT_TRUE(mgr.Init(home.str().c_str()));
        // Init on an empty home folder creates this list. Removing it leaves just the two lists
        // below and frees its id, which the editor later gives to a new list.
        ASSERT_TRUE(mgr.RemoveSymbolList("L001", LISTTYPE_USER));   // the first-start list
        ASSERT_TRUE(mgr.AddSymbolList("A1", LISTTYPE_USER, "我的自選", "2330.TW", 0));
        ASSERT_TRUE(mgr.AddSymbolList("B2", LISTTYPE_USER, "半導體", "2330.TW,1277.TW", 0));
        ASSERT_TRUE(mgr.SetDefaultListIdx(0));
        // Saved() reads from the folder, so the starting lists have to be written before a test
        // can tell whether the editor saved anything.
        ASSERT_TRUE(mgr.SaveSymbolList());
        // Each box is answered with yes and its text kept. Deleting a list depends on that yes.
        win32ui::SetMessageBoxResponder([this](const win32ui::MessageBoxEvent& e) {
            boxes.push_back(e.text);
            return IDYES;
        });
    }
    void TearDown() override {
        // Both responders hold references, to the test's locals or to this fixture, and must not
        // outlive them.
        win32ui::SetDialogResponder(nullptr);
        win32ui::SetMessageBoxResponder(nullptr);
        sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
        VDFini();
        VDSetClock(nullptr);
    }

    // Reads the rows of a list box as shown, from top to bottom.
    static std::vector<std::string> Lines(HWND dlg, int id) {
        std::vector<std::string> out;
        const int n = static_cast<int>(::SendDlgItemMessage(dlg, id, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            char buf[256] = {};
            ::SendDlgItemMessage(dlg, id, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf));
            out.emplace_back(buf);
        }
        return out;
    }
    // Gives -1 (LB_ERR) when no row is selected.
    static int Selected(HWND dlg, int id) { return static_cast<int>(::SendDlgItemMessage(dlg, id, LB_GETCURSEL, 0, 0)); }
    static void Pick(HWND dlg, int id, int row) {
        ::SendDlgItemMessage(dlg, id, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
        // LB_SETCURSEL does not notify the dialog, as a user's click would. For the box of lists
        // the notification is sent by hand, so that the editor changes to the symbols of the
        // chosen list.
        if (id == kListEditLists) ::SendMessage(dlg, WM_COMMAND, MAKEWPARAM(id, LBN_SELCHANGE), 0);
    }
    static void Type(HWND dlg, int id, const char* text) { ::SetDlgItemText(dlg, id, text); }
    static std::string Text(HWND dlg, int id) {
        char buf[256] = {};
        ::GetDlgItemText(dlg, id, buf, static_cast<int>(sizeof buf));
        return buf;
    }
    // Lists as a newly started manager reads them: "id name=symbols" each, and the default index.
    std::vector<std::string> Saved(int* defaultIdx = nullptr) {
        // A separate manager sees only what is in the folder, never unsaved changes in mgr. A list
        // comes out as, for example, "A1 我的自選=2330.TW".
        CQVSymbolListMgr reread;
        EXPECT_TRUE(reread.Init(home.str().c_str()));
        std::vector<std::string> out;
        for (int i = 0; i < reread.GetQVSymbolListCount(LISTTYPE_USER); ++i) {
            QVSymbolListInfo info{};
            reread.GetQVSymbolListInfo(i, &info, LISTTYPE_USER);
            CString symbols;
            reread.GetSymbolList(info.id, symbols, LISTTYPE_USER);
            out.push_back(std::string(info.id) + " " + info.name + "=" + symbols.GetString());
        }
        if (defaultIdx) reread.GetDefaultListIdx(defaultIdx);
        return out;
    }

    sorvik::test::TempHome home;
    sim::ManualClock clock{sim::ExchangeMs(kListEditDate, 10 * 3600)};
    CQVSymbolListMgr mgr;
    std::vector<std::string> boxes;
};

// The responder plays one whole editing session inside DoGroupListUI; what it saw on the way is
// kept in locals and checked after the call returns.
TEST_F(SymbolListEditTest, EditorChangesListsAndSymbolsAndSavesThemTogether) {
    std::vector<std::string> lists, symbols, afterNew;
    std::string count;
    int listRow = -1;
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
        ASSERT_EQ(e.templateId, kListEditDialog);
        HWND d = e.hDlg;
        // Read before the first click, so these show the editor as it opened.
        lists = Lines(d, kListEditLists);
        listRow = Selected(d, kListEditLists);
        symbols = Lines(d, kListEditSymbols);
        count = Text(d, kListEditCount);
        Type(d, kListEditCode, "1101");
        win32ui::ClickDlgItem(d, kListEditAdd);            // last: nothing is selected
        Type(d, kListEditCode, "2330");
        win32ui::ClickDlgItem(d, kListEditAdd);            // already there
        Type(d, kListEditCode, "XXXX");
        win32ui::ClickDlgItem(d, kListEditAdd);            // unknown
        // The two refused adds changed nothing, so the list is 2330, 1277, 1101 and row 2 is the
        // 1101 just added.
        Pick(d, kListEditSymbols, 2);
        win32ui::ClickDlgItem(d, kListEditUp);             // 2330, 1101, 1277
        Pick(d, kListEditSymbols, 0);
        win32ui::ClickDlgItem(d, kListEditRemove);         // 1101, 1277
        // Renaming applies to the selected list, B2, and keeps its id: it is saved as "B2 科技".
        Type(d, kListEditName, "科技");
        win32ui::ClickDlgItem(d, kListEditRename);
        Type(d, kListEditName, "新清單");
        // The new list becomes the selected one, so the add and the default button that follow act
        // on it and not on B2.
        win32ui::ClickDlgItem(d, kListEditNew);
        Type(d, kListEditCode, "1101");
        win32ui::ClickDlgItem(d, kListEditAdd);
        win32ui::ClickDlgItem(d, kListEditDefault);
        // Taken before the deletion, to show three lists with the default mark moved from the
        // first to the last.
        afterNew = Lines(d, kListEditLists);
        // The selection is still on the new list, so the one to delete has to be picked first.
        Pick(d, kListEditLists, 0);
        win32ui::ClickDlgItem(d, kListEditDelete);         // 我的自選, after a yes
        win32ui::ClickDlgItem(d, IDOK);
    });
    // Opening with "B2" selects its row, 1, although the default list is in row 0.
    ASSERT_TRUE(CQVSymbolListMgr::DoGroupListUI(&mgr, mgr.GetSymbolTableMgr(), "B2", 0, nullptr, LISTTYPE_USER));
    EXPECT_EQ(lists, (std::vector<std::string>{"我的自選（預設）", "半導體"}));
    EXPECT_EQ(listRow, 1);
    EXPECT_EQ(symbols, (std::vector<std::string>{"2330  冠霖半導體", "1277  泰峻食品"}));
    EXPECT_EQ(count, "共 2 檔");
    EXPECT_EQ(afterNew, (std::vector<std::string>{"我的自選", "科技", "新清單（預設）"}));
    EXPECT_EQ(boxes, (std::vector<std::string>{"清單中已有此商品。", "查無此商品。", "確定要刪除清單「我的自選」嗎？"}));
    int def = -1;
    // The new list took the free id L001. It was row 2 when it became the default; deleting row 0
    // moves it to row 1, and the saved default index has to follow.
    EXPECT_EQ(Saved(&def), (std::vector<std::string>{"B2 科技=1101.TW,1277.TW", "L001 新清單=1101.TW"}));
    EXPECT_EQ(def, 1);
}

TEST_F(SymbolListEditTest, NothingIsSavedWhenCancelledOrUnchangedAndBadListsShowNoDialog) {
    const std::vector<std::string> before = Saved();
    int shown = 0;
    int row = -1;
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
        ++shown;
        row = Selected(e.hDlg, kListEditLists);
        Type(e.hDlg, kListEditCode, "1101");
        win32ui::ClickDlgItem(e.hDlg, kListEditAdd);
        win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
    });
    // No list id is passed here, so the editor opens on the default list. The symbol added before
    // the cancel must be dropped.
    EXPECT_FALSE(CQVSymbolListMgr::DoSymbolListUI(&mgr, mgr.GetSymbolTableMgr(), nullptr));
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(row, 0);   // the default list
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
        ++shown;
        win32ui::ClickDlgItem(e.hDlg, IDOK);
    });
    // OK without any change also returns FALSE.
    EXPECT_FALSE(CQVSymbolListMgr::DoSymbolListUI(&mgr, mgr.GetSymbolTableMgr(), nullptr));
    EXPECT_EQ(shown, 2);
    // A group list, an unknown id and a null id are each refused before a dialog opens, so the
    // count stays at 2.
    EXPECT_FALSE(CQVSymbolListMgr::DoGroupListUI(&mgr, mgr.GetSymbolTableMgr(), "B2", 0, nullptr, LISTTYPE_GROUP));
    EXPECT_FALSE(CQVSymbolListMgr::DoGroupListUI(&mgr, mgr.GetSymbolTableMgr(), "NOPE", 0, nullptr, LISTTYPE_USER));
    EXPECT_FALSE(CQVSymbolListMgr::DoGroupListUI(&mgr, mgr.GetSymbolTableMgr(), nullptr, 0, nullptr, LISTTYPE_USER));
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(Saved(), before);
    CString a1;
    // Saved() covers the folder; this covers the manager in memory, which the cancelled edit must
    // not have touched either.
    EXPECT_TRUE(mgr.GetSymbolList("A1", a1, LISTTYPE_USER));
    EXPECT_EQ(a1, "2330.TW");
}

TEST_F(SymbolListEditTest, SearchButtonAddsTheSymbolChosenInTheSearch) {
    std::vector<UINT> templates;
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
        templates.push_back(e.templateId);
        // One responder serves both dialogs. The click on the search button opens the search
        // within that click, so the responder is entered again here before the outer call goes on
        // to its OK. The order of the templates below shows this nesting.
        if (e.templateId == kSearchDialog) {
            ::SetDlgItemText(e.hDlg, kSearchEdit, "泰峻");
            win32ui::ClickDlgItem(e.hDlg, IDOK);
            return;
        }
        win32ui::ClickDlgItem(e.hDlg, kListEditSearch);
        win32ui::ClickDlgItem(e.hDlg, IDOK);
    });
    ASSERT_TRUE(CQVSymbolListMgr::DoSymbolListUI(&mgr, mgr.GetSymbolTableMgr(), nullptr));
    EXPECT_EQ(templates, (std::vector<UINT>{kListEditDialog, kSearchDialog}));
    CString a1;
    ASSERT_TRUE(mgr.GetSymbolList("A1", a1, LISTTYPE_USER));
    // The chosen symbol goes to the end of the default list.
    EXPECT_EQ(a1, "2330.TW,1277.TW");
}

TEST_F(SymbolListEditTest, SeveralSymbolsGoToTheChosenListOnce) {
    struct Case {
        const char* symbols;
        int list;              // row chosen in the dialog (-1: no dialog)
        bool result;
        const char* title;
        const char* a1;
        const char* b2;
    };
    // The lists are not reset between cases, so a1 and b2 are what has built up so far. In the
    // first text 2330.tw repeats 2330 and NOPE is unknown, which leaves two symbols. B2 holds both
    // already, so it stays the same, yet the call succeeds. The second case adds 1277 and 1101 to
    // the end of A1. The last has no known symbol, so no dialog opens.
    const Case cases[] = {
        {"2330, 1277,2330.tw,NOPE", 1, true, "2330  冠霖半導體 等 2 檔", "2330.TW", "2330.TW,1277.TW"},   // held already
        {"1277,1101", 0, true, "1277  泰峻食品 等 2 檔", "2330.TW,1277.TW,1101.TW", "2330.TW,1277.TW"},
        {"1101", 1, true, "1101  ", "2330.TW,1277.TW,1101.TW", "2330.TW,1277.TW,1101.TW"},
        {"NOPE,", -1, false, "", "2330.TW,1277.TW,1101.TW", "2330.TW,1277.TW,1101.TW"},
    };
    for (const Case& c : cases) {
        std::string title;
        // LB_GETCURSEL gives -1 for no selection, so -2 can only mean that the responder did not
        // run.
        int selected = -2;
        win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
            EXPECT_EQ(e.templateId, kAddDialog);
            title = Text(e.hDlg, kAddSymbol);
            selected = static_cast<int>(::SendDlgItemMessage(e.hDlg, kAddList, LB_GETCURSEL, 0, 0));
            ::SendDlgItemMessage(e.hDlg, kAddList, LB_SETCURSEL, static_cast<WPARAM>(c.list), 0);
            win32ui::ClickDlgItem(e.hDlg, IDOK);
        });
        EXPECT_EQ(CQVSymbolListMgr::DoGroupSymbolAdd(&mgr, mgr.GetSymbolTableMgr(), nullptr, c.symbols) != FALSE, c.result)
            << c.symbols;
        // Finding the text at position 0 means the title starts with it. The third case gives only
        // the code and the blanks after it, leaving the name open.
        EXPECT_EQ(title.rfind(c.title, 0), 0u) << c.symbols << " " << title;
        if (c.list >= 0) {
            EXPECT_EQ(selected, 0) << c.symbols;   // the default list first
        }
        // The test does not save by itself, so the dialog call must have written the lists.
        EXPECT_EQ(Saved(), (std::vector<std::string>{std::string("A1 我的自選=") + c.a1, std::string("B2 半導體=") + c.b2}))
            << c.symbols;
    }
}

// Pictures of the editor in both editions, written only when asked for:
// SYMBOLSEARCH_PNG_DIR=/some/folder.
TEST_F(SymbolListEditTest, PicturesWhenAsked) {
    const char* dir = std::getenv("SYMBOLSEARCH_PNG_DIR");
    if (!dir) return;
    // Each dialog is cancelled after its picture, so both editions show the same lists.
    for (auto edition : {sorvik::res::Edition::Traditional, sorvik::res::Edition::Simplified}) {
        sorvik::res::SelectEdition(edition);
        const std::string tag = edition == sorvik::res::Edition::Traditional ? "-tw.png" : "-cn.png";
        win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
            // Selects a symbol so that the picture shows the editor with a highlighted row.
            Pick(e.hDlg, kListEditSymbols, 1);
            win32ui::PumpPendingMessages();
            win32ui::RenderWindowToPng(e.hDlg, (std::string(dir) + "/listedit" + tag).c_str());
            win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
        });
        CQVSymbolListMgr::DoGroupListUI(&mgr, mgr.GetSymbolTableMgr(), "B2", 0, nullptr, LISTTYPE_USER);
        win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
            win32ui::PumpPendingMessages();
            win32ui::RenderWindowToPng(e.hDlg, (std::string(dir) + "/groupadd" + tag).c_str());
            win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
        });
        // Three symbols are passed so that the picture shows the title for several symbols.
        CQVSymbolListMgr::DoGroupSymbolAdd(&mgr, mgr.GetSymbolTableMgr(), nullptr, "2330,1277,1101");
    }
}

} // namespace
