// The list-edit dialog of a quote list over the simulated market: which
// buttons a list position offers, the list operations the buttons run, and the
// typed symbol resolved by look-up or in the search dialog before an insert.
#include "common/symbol/symbolorderdlg.h"

#include "quote_market.h"
#include "qvsymbolui/qvsymbolui.h"
#include "test_home.h"
#include "win32/dlg.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr const char* kOrderName2330 = "冠霖半導體";

// A list of symbol ids with a cursor row, recording each operation asked.
class ListEditor : public CSymbolListEditor {
public:
    CWnd* GetListWnd() override { return nullptr; }
    int GetListRowCount() override { return static_cast<int>(rows.size()); }
    void SelectPrevRow(CString& c, BOOL& t, BOOL& b) override { Move(-1, "prev", c, t, b); }
    void SelectNextRow(CString& c, BOOL& t, BOOL& b) override { Move(1, "next", c, t, b); }
    void DeleteCurrentSymbol(CString& c, BOOL& t, BOOL& b) override {
        calls.push_back("delete");
        // The cursor stays in place and so falls on the row that followed. After deleting the last
        // row it steps back: with two rows and cursor 1 one row is left, 1 >= 1 holds and the
        // cursor becomes 0. In an emptied list it stays 0.
        if (!rows.empty()) rows.erase(rows.begin() + cursor);
        if (cursor >= static_cast<int>(rows.size()) && cursor > 0) --cursor;
        Report(c, t, b);
    }
    void MoveCurrentSymbolUp(CString& c, BOOL& t, BOOL& b) override { Move(-1, "up", c, t, b); }
    void MoveCurrentSymbolDown(CString& c, BOOL& t, BOOL& b) override { Move(1, "down", c, t, b); }
    void InsertSymbolAtCurrent(const CString& s, CString& c, BOOL& t, BOOL& b) override {
        calls.push_back("at " + std::string(s));
        // The cursor does not move, so the inserted symbol becomes the current one and the old one
        // slides down a row. In an empty list with cursor 0 this is an insert at the end.
        rows.insert(rows.begin() + cursor, std::string(s));
        Report(c, t, b);
    }
    void InsertSymbolAfterCurrent(const CString& s, CString& c, BOOL& t, BOOL& b) override {
        calls.push_back("after " + std::string(s));
        // An empty list has no row to insert after, and begin() + cursor + 1 would lie beyond
        // end(), hence the separate case. Otherwise the old symbol stays current.
        rows.insert(rows.empty() ? rows.end() : rows.begin() + cursor + 1, std::string(s));
        Report(c, t, b);
    }
    void ReplaceCurrentSymbol(const CString& s, CString& c, BOOL& t, BOOL& b) override {
        calls.push_back("replace " + std::string(s));
        // Needs a row at the cursor. The dialog keeps its replace button disabled on an empty
        // list, as the EmptyList case checks.
        rows[static_cast<size_t>(cursor)] = std::string(s);
        Report(c, t, b);
    }

    std::vector<std::string> rows;
    int cursor = 0;
    std::vector<std::string> calls;

private:
    // Shared by the two selection and the two move operations. A step past either end is still
    // recorded in calls but changes nothing.
    void Move(int step, const char* name, CString& c, BOOL& t, BOOL& b) {
        calls.emplace_back(name);
        const int next = cursor + step;
        if (next >= 0 && next < static_cast<int>(rows.size())) {
            // The first letter of the name tells the kinds apart: "up" and "down" swap the two
            // rows, so the cursor follows the moved symbol, while "prev" and "next" move the
            // cursor alone.
            if (name[0] == 'u' || name[0] == 'd') std::swap(rows[static_cast<size_t>(cursor)], rows[static_cast<size_t>(next)]);
            cursor = next;
        }
        Report(c, t, b);
    }
    // The position rules the dialog relies on. A single row is top and bottom at once; an empty
    // list is too, since cursor 0 gives 0 + 1 >= 0, and its current symbol is the empty text.
    void Report(CString& c, BOOL& t, BOOL& b) {
        c = rows.empty() ? "" : rows[static_cast<size_t>(cursor)].c_str();
        t = cursor == 0;
        b = cursor + 1 >= static_cast<int>(rows.size());
    }
};

std::string Text(HWND dlg, int id) {
    char buf[256] = {};
    ::GetDlgItemText(dlg, id, buf, static_cast<int>(sizeof buf));
    return buf;
}

// Enabled buttons among 1101 to 1109, as a string of their last digits.
std::string Enabled(HWND dlg) {
    std::string out;
    // Relies on the button ids being consecutive from kRowUp to kReplace. One digit for each
    // button works as long as the ids end at 1109.
    for (int id = CSymbolOrderDlg::kRowUp; id <= CSymbolOrderDlg::kReplace; ++id)
        if (::IsWindowEnabled(::GetDlgItem(dlg, id))) out += static_cast<char>('0' + id - 1100);
    return out;
}

// Sends a real key press, down and up, to the focused edit instead of calling a handler, so the
// dialog's own treatment of Enter is tested. The pump lets pending messages run before the caller
// reads the edit.
void PressEnterInInput(HWND dlg) {
    HWND edit = ::GetDlgItem(dlg, CSymbolOrderDlg::kInputEdit);
    ::SetFocus(edit);
    win32ui::SimulateKey(edit, VK_RETURN, true);
    win32ui::SimulateKey(edit, VK_RETURN, false);
    win32ui::PumpPendingMessages();
}

class SymbolOrderTest : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        market = std::make_unique<quotemarket::QuoteMarket>(home.str());
        // The market reports a failed start through ok and failure; stopping here shows that
        // reason instead of a later failed look-up.
        ASSERT_TRUE(market->ok) << market->failure;
    }
    void TearDown() override { win32ui::SetDialogResponder(nullptr); }

    // Runs the dialog on the editor's list; `act` works the dialog, which is
    // then closed. The search dialog is answered by `search` (IDOK picks its
    // first result, IDCANCEL cancels) and its openings counted.
    void Run(const std::function<void(HWND)>& act, int search = IDCANCEL) {
        // One responder serves both dialogs. The search dialog opens while act is still working
        // the order dialog, so this lambda is entered a second time; the template id tells the two
        // apart, and the early return keeps act from running on the search dialog.
        win32ui::SetDialogResponder([&, search](const win32ui::DialogEvent& e) {
            if (e.templateId == qvsymbolui::kSearchDialog) {
                ++searches;
                win32ui::ClickDlgItem(e.hDlg, search);
                return;
            }
            act(e.hDlg);
            win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
        });
        // The opening state follows the same rules as ListEditor::Report, so the dialog starts
        // with what an operation would have reported for this cursor.
        const CString current = editor.rows.empty() ? "" : editor.rows[static_cast<size_t>(editor.cursor)].c_str();
        const BOOL top = editor.cursor == 0;
        const BOOL bottom = editor.cursor + 1 >= static_cast<int>(editor.rows.size());
        CSymbolOrderDlg dlg(current, top, bottom, &editor);
        // The cancel click after act is the expected way out. If act had closed the dialog with
        // another result, for instance by Enter acting as OK, it would show here.
        EXPECT_EQ(qvDoModal(&dlg), IDCANCEL);
    }

    // Declared before the market and so destroyed after it, because the market is given this
    // folder.
    sorvik::test::TempHome home;
    std::unique_ptr<quotemarket::QuoteMarket> market;
    ListEditor editor;
    int searches = 0;
};

struct EdgeCase {
    const char* name;
    int rows;
    int cursor;
    // The digits Enabled returns, in ascending order.
    const char* enabled;
};

class SymbolOrderEdges : public SymbolOrderTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(SymbolOrderEdges, ListPositionDecidesTheButtons) {
    const EdgeCase& c = GetParam();
    // Three rows become 2330, 2317, 2330.
    for (int i = 0; i < c.rows; ++i) editor.rows.push_back(i % 2 ? "2317.TW" : "2330.TW");
    editor.cursor = c.cursor;
    std::string enabled;
    Run([&](HWND dlg) { enabled = Enabled(dlg); });
    EXPECT_EQ(enabled, c.enabled);
}

// Read by digit: 1 and 4 need a row above, 2 and 5 a row below, 3 and 9 any row at all, and 6, 7
// and 8 are offered on every list. A single row therefore gives 36789, and a middle row all nine.
INSTANTIATE_TEST_SUITE_P(Table, SymbolOrderEdges,
                         ::testing::Values(EdgeCase{"EmptyList", 0, 0, "678"},
                                           EdgeCase{"SingleRow", 1, 0, "36789"},
                                           EdgeCase{"FirstRow", 3, 0, "2356789"},
                                           EdgeCase{"LastRow", 3, 2, "1346789"},
                                           EdgeCase{"MiddleRow", 3, 1, "123456789"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SymbolOrderTest, ButtonsRunTheListOperationsAndShowTheNewCurrentSymbol) {
    editor.rows = {"2317.TW", "2330.TW"};
    // Filled while the dialog is open and compared after Run, when its controls are gone.
    std::string shownAfterDown, enabledAfterDown;
    Run([&](HWND dlg) {
        EXPECT_EQ(Text(dlg, CSymbolOrderDlg::kCurrentEdit).rfind("2317 ", 0), 0u);
        win32ui::ClickDlgItem(dlg, CSymbolOrderDlg::kRowDown);
        shownAfterDown = Text(dlg, CSymbolOrderDlg::kCurrentEdit);
        enabledAfterDown = Enabled(dlg);
        // Row down has put the cursor on 2330 in the last row. Move up swaps it to the top, giving
        // 2330, 2317 with the cursor at 0, and delete then removes 2330, so 2317 remains.
        win32ui::ClickDlgItem(dlg, CSymbolOrderDlg::kMoveUp);
        win32ui::ClickDlgItem(dlg, CSymbolOrderDlg::kDelete);
    });
    EXPECT_EQ(shownAfterDown, std::string("2330 ") + kOrderName2330);
    EXPECT_EQ(enabledAfterDown, "1346789");
    EXPECT_EQ(editor.calls, (std::vector<std::string>{"next", "up", "delete"}));
    EXPECT_EQ(editor.rows, (std::vector<std::string>{"2317.TW"}));
}

// The list goes from 2317 to 2330, 2317; the replace puts 2330 over the 2330 just inserted, and
// the last insert follows it with 2317. The plain name resolves by look-up here, which the search
// count of 0 proves.
TEST_F(SymbolOrderTest, InsertButtonsResolveTheTypedTextFirst) {
    editor.rows = {"2317.TW"};
    std::string inputAfter;
    Run([&](HWND dlg) {
        ::SetDlgItemText(dlg, CSymbolOrderDlg::kInputEdit, "2330");
        win32ui::ClickDlgItem(dlg, CSymbolOrderDlg::kInsertAt);
        inputAfter = Text(dlg, CSymbolOrderDlg::kInputEdit);
        ::SetDlgItemText(dlg, CSymbolOrderDlg::kInputEdit, kOrderName2330);
        win32ui::ClickDlgItem(dlg, CSymbolOrderDlg::kReplace);
        ::SetDlgItemText(dlg, CSymbolOrderDlg::kInputEdit, "2317");
        win32ui::ClickDlgItem(dlg, CSymbolOrderDlg::kInsertAfter);
    });
    EXPECT_EQ(searches, 0);
    // A successful insert empties the input, so the next symbol can be typed at once.
    EXPECT_EQ(inputAfter, "");
    EXPECT_EQ(editor.calls, (std::vector<std::string>{"at 2330.TW", "replace 2330.TW", "after 2317.TW"}));
}

TEST_F(SymbolOrderTest, EnterInsertsOnlyWhatResolvesWithoutTheSearchDialog) {
    editor.rows = {"2317.TW"};
    std::string afterDirect, afterPicked, afterCancel;
    Run(
        [&](HWND dlg) {
            ::SetDlgItemText(dlg, CSymbolOrderDlg::kInputEdit, "2330");
            // Direct look-up finds 2330, so one Enter inserts it after the current row and clears
            // the edit.
            PressEnterInInput(dlg);
            afterDirect = Text(dlg, CSymbolOrderDlg::kInputEdit);
            // Only the search dialog finds this text: the chosen symbol
            // waits in the edit.
            ::SetDlgItemText(dlg, CSymbolOrderDlg::kInputEdit, "233");
            PressEnterInInput(dlg);
            afterPicked = Text(dlg, CSymbolOrderDlg::kInputEdit);
        },
        IDOK);
    EXPECT_EQ(afterDirect, "");
    EXPECT_EQ(searches, 1);
    EXPECT_FALSE(afterPicked.empty());
    // The edit now holds the chosen symbol in place of the typed 233, yet calls has just the first
    // insert: a symbol picked in the search is left for the user to confirm.
    EXPECT_NE(afterPicked, "233");
    EXPECT_EQ(editor.calls, (std::vector<std::string>{"after 2330.TW"}));

    editor.calls.clear();
    // This run uses the default IDCANCEL. Enter on an empty input opens the search as well, and
    // cancelling it inserts nothing.
    Run([&](HWND dlg) {
        ::SetDlgItemText(dlg, CSymbolOrderDlg::kInputEdit, "");
        PressEnterInInput(dlg);
        afterCancel = Text(dlg, CSymbolOrderDlg::kInputEdit);
        EXPECT_TRUE(::IsWindowVisible(dlg)) << "the dialog stays open";
    });
    // The counter runs on from the first run, so 2 means one more opening.
    EXPECT_EQ(searches, 2);
    EXPECT_TRUE(editor.calls.empty());
}

// Guards against a remembered search result: after a symbol was picked for 233, the text is
// changed to 2317, and the insert has to use the new text.
TEST_F(SymbolOrderTest, TextChangedAfterAResolutionIsResolvedAgain) {
    editor.rows = {"2317.TW"};
    std::string afterSearch;
    Run(
        [&](HWND dlg) {
            ::SetDlgItemText(dlg, CSymbolOrderDlg::kInputEdit, "233");
            win32ui::ClickDlgItem(dlg, CSymbolOrderDlg::kSearch);
            afterSearch = Text(dlg, CSymbolOrderDlg::kInputEdit);
            // Focus goes into the input, the text changes, and focus leaves for a button, the way
            // a user would do it, so the dialog gets the messages of a real edit before the
            // insert.
            HWND input = ::GetDlgItem(dlg, CSymbolOrderDlg::kInputEdit);
            ::SetFocus(input);
            ::SetDlgItemText(dlg, CSymbolOrderDlg::kInputEdit, "2317");
            ::SetFocus(::GetDlgItem(dlg, CSymbolOrderDlg::kDelete));
            win32ui::PumpPendingMessages();
            win32ui::ClickDlgItem(dlg, CSymbolOrderDlg::kInsertAt);
            // A picture is written on request only; with the variable unset or empty the test
            // touches no folder.
            if (const char* dir = std::getenv("SORVIK_PICS"); dir && *dir) {
                std::filesystem::create_directories(dir);
                win32ui::RenderWindowToPng(dlg, (std::string(dir) + "/symbol-order.png").c_str());
            }
        },
        IDOK);
    EXPECT_EQ(searches, 1);
    EXPECT_FALSE(afterSearch.empty());
    // One search in total: 2317 resolved by look-up and did not open the dialog again.
    EXPECT_EQ(editor.calls, (std::vector<std::string>{"at 2317.TW"}));
}

} // namespace
