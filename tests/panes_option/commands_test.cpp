// The option T-quote's own commands on the simulated TXO months: the pane
// menu and what its items do (arrangement, what is shown, font size, the
// spreadsheet lists), the page-rotation button, and the menus of the row
// buttons and of the title's index and futures.
#include "kit/xtpcommandbars.h"
#include "kit/xtpcommandbarscontrols.h"
#include "panes/option/optionmodedata.h"
#include "panes/option/optionpanewnd.h"
#include "qvexcelap/qvexcelap.h"
#include "panes/quotelist/tradeorderentry.h"
#include "resources/strings.h"
#include "win32/wndtest.h"
#include "option_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <set>
#include <vector>

namespace {

class OptionCommandsTest : public optiontest::OptionFixture {
protected:
    void TearDown() override {
        xtpkit::SetPopupBarResponder(nullptr);
        OptionFixture::TearDown();
    }

    COptionPaneWnd* MakePane(int width, int height, int showType = 1) {
        return MakeTxoPane(width, height, {49u, 50u, 48u, 78u, 52u}, [&](COptionModeData& data) {
            data.SetCycleMode(0);
            data.m_showType = showType;
        });
    }

    void Command(UINT id) { pane->SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0); }

    // The right button at a client point of the pane; `menus` gets the ids
    // of every menu shown (sub-menus included), and `choose` is the command
    // the user picks (0 none).
    void RightClick(CPoint client, std::vector<std::set<UINT>>& menus, UINT choose = 0) {
        static std::vector<std::set<UINT>>* seen;
        static UINT chosen;
        seen = &menus;
        chosen = choose;
        xtpkit::SetPopupBarResponder([](CXTPPopupBar* bar) -> int {
            std::set<UINT> ids;
            std::function<void(CXTPCommandBar*)> walk = [&](CXTPCommandBar* b) {
                for (int i = 0; b && i < b->GetControlCount(); ++i) {
                    CXTPControl* control = b->GetControl(i);
                    if (auto* popup = dynamic_cast<CXTPControlPopup*>(control))
                        walk(popup->GetCommandBar());
                    else if (control->GetID() > 0)
                        ids.insert(static_cast<UINT>(control->GetID()));
                }
            };
            walk(bar);
            seen->push_back(ids);
            return static_cast<int>(chosen);
        });
        CPoint screen = client;
        pane->ClientToScreen(&screen);
        pane->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(pane->m_hWnd), MAKELPARAM(screen.x, screen.y));
        xtpkit::SetPopupBarResponder(nullptr);
    }

    // A point of the call grid's header band, away from names and buttons.
    CPoint HeaderPoint() {
        const CRect grid = ChildRect(pane->GetGrid(TRUE));
        return CPoint(grid.left + 10, grid.top - 4);
    }
};

} // namespace

// The pane menu offers the arrangement, what is shown, column widths, the
// font sizes, the spreadsheet export and the settings (the page's restore
// comes with a page); a command picked there reaches the pane.
TEST_F(OptionCommandsTest, PaneMenuOffersThePaneCommands) {
    ASSERT_NE(MakePane(1300, 700), nullptr);
    std::vector<std::set<UINT>> menus;
    RightClick(HeaderPoint(), menus, COptionPaneWnd::kCmdByStrike);
    ASSERT_EQ(menus.size(), 1u);
    for (UINT id : {9151u, 9152u, 9153u, 9154u, 9155u, 9157u, 6105u, 6106u, 6107u, 8034u, 6115u})
        EXPECT_TRUE(menus[0].count(id)) << id;
    EXPECT_EQ(pane->GetSettings()->GetType(), 2) << "the chosen arrangement is taken";
    EXPECT_FALSE(pane->IsRefreshPending());
}

// The spread view has no arrangement and no T rows to export: the pane
// menu offers those two greyed there, and enabled in the other views.
TEST_F(OptionCommandsTest, SpreadViewGreysTheArrangementAndTheExport) {
    struct Seen {
        std::map<UINT, BOOL> enabled;   // a command's state, 1 for the arrangement pop-up
    };
    static Seen* seen;
    Seen both, spread;
    auto look = [&](Seen& into) {
        seen = &into;
        xtpkit::SetPopupBarResponder([](CXTPPopupBar* bar) -> int {
            for (int i = 0; i < bar->GetControlCount(); ++i) {
                CXTPControl* c = bar->GetControl(i);
                if (dynamic_cast<CXTPControlPopup*>(c) && i == 0)
                    seen->enabled[1] = c->GetEnabled();
                else if (c->GetID() > 0)
                    seen->enabled[static_cast<UINT>(c->GetID())] = c->GetEnabled();
            }
            return 0;
        });
        CPoint screen = HeaderPoint();
        pane->ClientToScreen(&screen);
        pane->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(pane->m_hWnd), MAKELPARAM(screen.x, screen.y));
        xtpkit::SetPopupBarResponder(nullptr);
    };
    ASSERT_NE(MakePane(1300, 700), nullptr);
    look(both);
    Command(COptionPaneWnd::kCmdShowSpread);
    Settle();
    ASSERT_EQ(pane->GetShowType(), 4);
    look(spread);
    EXPECT_TRUE(both.enabled[1]);
    EXPECT_TRUE(both.enabled[8034]);
    EXPECT_FALSE(spread.enabled[1]);
    EXPECT_FALSE(spread.enabled[8034]);
    for (UINT id : {9157u, 6105u, 6115u})
        EXPECT_TRUE(spread.enabled[id]) << id;
}

// 9151 and 9152 turn the rows into the strikes of a month or the months of
// a strike; the one on show changes nothing.
TEST_F(OptionCommandsTest, SeriesTypeCommandsRearrangeTheRows) {
    ASSERT_NE(MakePane(1300, 700), nullptr);
    COptionModeData* s = pane->GetSettings();
    const int strikesOfNearMonth = pane->GetRowSet()->GetRowCount();
    struct Step {
        UINT command;
        int type;
    };
    for (const Step step : {Step{9151, 1}, Step{9152, 2}, Step{9152, 2}, Step{9151, 1}}) {
        SCOPED_TRACE(step.command);
        Command(step.command);
        EXPECT_EQ(s->GetType(), step.type);
        ASSERT_NE(pane->GetRowSet(), nullptr);
        if (step.type == 1) {
            EXPECT_EQ(pane->GetRowSet()->GetRowCount(), strikesOfNearMonth);
            EXPECT_EQ(pane->GetMonthCombo().GetCount(), static_cast<int>(pane->GetSeries().Months().size()));
        } else {
            // A strike listed in every month: one row per month.
            EXPECT_LE(pane->GetRowSet()->GetRowCount(), static_cast<int>(pane->GetSeries().Months().size()));
            EXPECT_GT(pane->GetMonthCombo().GetCount(), static_cast<int>(pane->GetSeries().Months().size()));
        }
    }
}

// 9153 to 9155 show both sides, the calls or the puts, and keep the choice.
TEST_F(OptionCommandsTest, ShowTypeCommandsChooseTheSides) {
    ASSERT_NE(MakePane(1300, 700), nullptr);
    struct Step {
        UINT command;
        int showType;
        bool calls, puts;
    };
    for (const Step step : {Step{9154, 2, true, false}, Step{9155, 3, false, true}, Step{9153, 1, true, true}}) {
        SCOPED_TRACE(step.command);
        Command(step.command);
        EXPECT_EQ(pane->GetShowType(), step.showType);
        EXPECT_EQ(pane->GetSettings()->m_showType, step.showType);
        EXPECT_EQ(Shown(pane->GetGrid(TRUE)), step.calls);
        EXPECT_EQ(Shown(pane->GetGrid(FALSE)), step.puts);
    }
}

// 6105 to 6107: the settings' font size steps up and back to the default,
// and the rows grow with it.
TEST_F(OptionCommandsTest, FontCommandsResizeTheRows) {
    ASSERT_NE(MakePane(1300, 700), nullptr);
    COptionModeData* s = pane->GetSettings();
    const int size = s->GetFontSize();
    const int row = pane->GetGrid(TRUE).GetRowHeight();
    Command(6105);
    EXPECT_GT(s->GetFontSize(), size);
    EXPECT_GT(pane->GetGrid(TRUE).GetRowHeight(), row);
    Command(6106);
    EXPECT_EQ(s->GetFontSize(), size);
    EXPECT_EQ(pane->GetGrid(TRUE).GetRowHeight(), row);
    Command(6107);
    COptionModeData defaults;
    defaults.ResetFontSize();
    EXPECT_EQ(s->GetFontSize(), defaults.GetFontSize());
}

// The spreadsheet lists of 8034: "1,2," and the shown fields; the month's
// calls and then its puts (one side alone with one side shown), every entry
// followed by a comma.
TEST_F(OptionCommandsTest, ExportListsFollowTheShownSides) {
    for (int showType : {1, 2, 3}) {
        SCOPED_TRACE(showType);
        ASSERT_NE(MakePane(1300, 700, showType), nullptr);
        EXPECT_EQ(pane->GetExportFieldIDs(), "1,2,49,50,48,78,52,");
        CString expected;
        const int rows = pane->GetRowSet()->GetRowCount();
        for (BOOL call : {TRUE, FALSE}) {
            if ((call && showType == 3) || (!call && showType == 2))
                continue;
            for (int r = 0; r < rows; ++r)
                if (COptContract* c = pane->GetContract(r, call); c && !c->IsPlaceholder())
                    expected += CString(c->szSymbolID) + ",";
        }
        EXPECT_EQ(pane->GetExportSymbols(), expected);
        EXPECT_EQ(pane->GetExportSymbols().Right(1), ",");
        DropPane();
    }
}

// The rotation button stands at the scroll bar's foot while the rows do not
// fit; a click switches rotation and keeps it as "CycleMode". A month whose
// rows all fit has neither, and the command does nothing.
TEST_F(OptionCommandsTest, CycleButtonSwitchesRotation) {
    ASSERT_NE(MakePane(1300, 500), nullptr);
    COptionModeData* s = pane->GetSettings();
    CQVTwoStateBtn& button = pane->GetCycleButton();
    ASSERT_TRUE(Shown(button));
    EXPECT_TRUE(button.IsWindowEnabled());
    EXPECT_EQ(button.GetCheck(), 0);
    Command(COptionPaneWnd::kCycleButtonId);
    EXPECT_EQ(s->GetCycleMode(), 1);
    EXPECT_EQ(button.GetCheck(), 1);
    Command(COptionPaneWnd::kCycleButtonId);
    EXPECT_EQ(s->GetCycleMode(), 0);
    EXPECT_EQ(button.GetCheck(), 0);

    // A later month lists a few strikes: they fit.
    Choose(pane->GetMonthCombo(), 1);
    ASSERT_LE(pane->GetRowSet()->GetRowCount(), pane->GetPageRows());
    EXPECT_FALSE(Shown(button));
    Command(COptionPaneWnd::kCycleButtonId);
    EXPECT_EQ(s->GetCycleMode(), 0);
}

// A row button's menu is the contract's symbol menu with "add to list"; the
// index and futures names of the title open theirs; the menu remembers
// which symbol it stood for.
TEST_F(OptionCommandsTest, RowButtonAndTitleMenusNameTheirSymbol) {
    ASSERT_NE(MakePane(1300, 700), nullptr);
    Settle();
    const COptRowButton button = pane->GetRowButtons(FALSE).at(2);
    std::vector<std::set<UINT>> menus;
    RightClick(button.rc.CenterPoint(), menus);
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_TRUE(menus[0].count(COptionPaneWnd::kCmdAddToList));
    EXPECT_FALSE(menus[0].count(9151)) << "not the pane menu";
    EXPECT_EQ(pane->GetCellMenuID(), button.nID);
    COptContract* put = pane->GetContract(pane->GetTopRow() + 2, FALSE);
    ASSERT_NE(put, nullptr);
    EXPECT_EQ(pane->GetCellMenuSymbol(), CString(put->szSymbolID));

    // The futures at the right of the title.
    CPoint futures;
    bool found = false;
    CRect client;
    pane->GetClientRect(&client);
    for (int x = client.right - 5; x > client.left && !found; x -= 5) {
        futures = CPoint(x, 8);
        found = pane->TitleSymbolAt(futures, nullptr) == pane->GetFuturesID();
    }
    ASSERT_TRUE(found);
    menus.clear();
    RightClick(futures, menus);
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_TRUE(menus[0].count(COptionPaneWnd::kCmdAddToList));
    EXPECT_EQ(pane->GetCellMenuSymbol(), pane->GetFuturesID());

    // In the calls-only form a strike cell stands for its call's button.
    Command(9154);
    Settle();
    ASSERT_FALSE(pane->GetMiddleCells().empty());
    menus.clear();
    RightClick(pane->GetMiddleCells()[1].CenterPoint(), menus);
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_TRUE(menus[0].count(COptionPaneWnd::kCmdAddToList));
    const int row = pane->GetMiddleCellRows()[1];
    EXPECT_EQ(pane->GetCellMenuID(), 100 + row);
    EXPECT_EQ(pane->GetCellMenuSymbol(), CString(pane->GetContract(pane->GetTopRow() + row, TRUE)->szSymbolID));
}

// The buy and sell items of a symbol menu stand for its symbol only while
// the menu is open: closing the title's or a row button's menu lets the
// trade panes drop that context, the pane menu leaves it alone.
TEST_F(OptionCommandsTest, SymbolMenusLetTheTradePanesDropTheirContext) {
    struct Panes : ITradeOrderEntry {
        int dropped = 0;
        CTradeBar* GetOrderEntryBar() override { return nullptr; }
        void ShowOrderEntry() override {}
        BOOL AppendOrderItems(int, int, LPCSTR, CMenu*) override { return FALSE; }
        void DropMenuContext() override { ++dropped; }
        BOOL RouteOrderToTradePane(UINT, const COrder*, int, BOOL) override { return FALSE; }
        CWnd* GetOrderEntryFrame() const override { return nullptr; }
    } trade;
    AddTradeOrderEntry(&trade);
    struct Leave {
        Panes* p;
        ~Leave() { RemoveTradeOrderEntry(p); }
    } leave{&trade};
    ASSERT_NE(MakePane(1300, 700), nullptr);
    Settle();
    std::vector<std::set<UINT>> menus;
    RightClick(HeaderPoint(), menus);
    EXPECT_EQ(trade.dropped, 0) << "the pane menu has no symbol";
    RightClick(pane->GetRowButtons(TRUE).at(1).rc.CenterPoint(), menus);
    EXPECT_EQ(trade.dropped, 1);
    CRect client;
    pane->GetClientRect(&client);
    for (int x = client.left + 5; x < client.right; x += 5)
        if (!pane->TitleSymbolAt(CPoint(x, 8), nullptr).IsEmpty()) {
            RightClick(CPoint(x, 8), menus, COptionPaneWnd::kCmdAddToList);
            break;
        }
    EXPECT_EQ(trade.dropped, 2);
    ASSERT_EQ(menus.size(), 3u);
}

// Keys and the wheel: Page Down and a wheel notch step a page and stop at
// the last full page, Up a row, Scroll Lock switches rotation; a wheel
// turn that is not a whole notch is left alone.
TEST_F(OptionCommandsTest, KeysAndWheelScrollTheRows) {
    ASSERT_NE(MakePane(1300, 500), nullptr);
    const int rows = pane->GetRowSet()->GetRowCount();
    const int page = pane->GetPageRows();
    ASSERT_GT(rows, 3 * page);
    pane->ScrollToRow(0);
    auto key = [&](UINT vk) { pane->SendMessage(WM_KEYDOWN, vk, 0); };
    auto wheel = [&](int delta) {
        return pane->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<short>(delta)), 0);
    };
    key(VK_NEXT);
    EXPECT_EQ(pane->GetTopRow(), page);
    key(VK_UP);
    EXPECT_EQ(pane->GetTopRow(), page - 1);
    EXPECT_EQ(wheel(60), 0);
    EXPECT_EQ(pane->GetTopRow(), page - 1);
    EXPECT_NE(wheel(-120), 0);
    EXPECT_EQ(pane->GetTopRow(), 2 * page - 1);
    pane->ScrollToRow(rows - page - 1);
    key(VK_NEXT);
    EXPECT_EQ(pane->GetTopRow(), rows - page) << "the last full page";
    wheel(120);
    EXPECT_EQ(pane->GetTopRow(), rows - 2 * page);
    key(VK_SCROLL);
    EXPECT_EQ(pane->GetSettings()->GetCycleMode(), 1);
    key(VK_SCROLL);
    EXPECT_EQ(pane->GetSettings()->GetCycleMode(), 0);
}

// A column border of the header dragged sizes that column in both grids;
// the widths are kept in the settings and come back with them; 9157 fits
// the columns again.
TEST_F(OptionCommandsTest, DraggedColumnBordersKeepTheirWidths) {
    ASSERT_NE(MakePane(1300, 600), nullptr);
    COptionQuoteGridWnd& put = pane->GetGrid(FALSE);
    COptionQuoteGridWnd& call = pane->GetGrid(TRUE);
    const int natural = put.GetColumnWidth(1);
    const CRect cell = put.GetCellRect(-1, 1);
    const CPoint border(cell.right, cell.CenterPoint().y);
    ASSERT_EQ(put.HitTestBorder(border), 1);
    EXPECT_EQ(put.HitTestBorder(CPoint(cell.CenterPoint().x, border.y)), -1);
    put.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(border.x, border.y));
    EXPECT_TRUE(put.IsSizingColumn());
    put.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(border.x + 30, border.y));
    put.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(border.x + 30, border.y));
    EXPECT_FALSE(put.IsSizingColumn());
    EXPECT_EQ(put.GetColumnWidth(1), natural + 30);
    EXPECT_EQ(call.GetColumnWidth(1), natural + 30) << "the call grid's same column";
    EXPECT_EQ(pane->GetSortColumn(), -1) << "a border drag sorts nothing";
    COptionModeData* s = pane->GetSettings();
    ASSERT_EQ(s->GetPutGridColWidth().GetSize(), put.GetColumnCount());
    EXPECT_EQ(static_cast<int>(s->GetPutGridColWidth()[1]), natural + 30);

    // A pane made with those settings shows the kept width.
    COptionModeData kept;
    kept.CopyFrom(*s);
    DropPane();
    prepare = [&](COptionModeData& data) {
        data.SetCallGridColWidth(kept.GetCallGridColWidth());
        data.SetPutGridColWidth(kept.GetPutGridColWidth());
    };
    ASSERT_NE(MakePane(1300, 600), nullptr);
    EXPECT_EQ(pane->GetGrid(FALSE).GetColumnWidth(1), natural + 30);
    Command(COptionPaneWnd::kCmdFitColumns);
    EXPECT_EQ(pane->GetGrid(FALSE).GetColumnWidth(1), natural);
    EXPECT_EQ(pane->GetSettings()->GetPutGridColWidth().GetSize(), 0);
}

// The pane's title: the product's name from the option product table and
// the mode's name.
TEST_F(OptionCommandsTest, TitleNamesTheProductAndTheMode) {
    ASSERT_NE(MakePane(1300, 500), nullptr);
    CString title;
    pane->GetPaneTitle(&title, FALSE);
    EXPECT_EQ(title, CString("臺指選擇權 ") + CStrUtil::LoadResourceString(36007));
}

// The pane with the rotation button, and the simplified edition's pane menu
// in its own script.
TEST_F(OptionCommandsTest, BothEditions) {
    ASSERT_NE(MakePane(1300, 500), nullptr);
    SavePicture(pane->m_hWnd, "option_commands_cycle_button", true);
    DropPane();
    struct Edition {
        Edition() { sorvik::res::SelectEdition(sorvik::res::Edition::Simplified); }
        ~Edition() { sorvik::res::SelectEdition(sorvik::res::Edition::Traditional); }
    } simplified;
    ASSERT_NE(MakePane(1300, 500), nullptr);
    std::vector<std::string> captions;
    xtpkit::SetPopupBarResponder([&](CXTPPopupBar* bar) -> int {
        for (int i = 0; i < bar->GetControlCount(); ++i)
            captions.push_back(bar->GetControl(i)->GetCaption().GetString());
        return 0;
    });
    CPoint screen = HeaderPoint();
    pane->ClientToScreen(&screen);
    pane->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(pane->m_hWnd), MAKELPARAM(screen.x, screen.y));
    xtpkit::SetPopupBarResponder(nullptr);
    ASSERT_FALSE(captions.empty());
    EXPECT_EQ(captions[0], "排列方式(&A)");
    EXPECT_NE(std::find(captions.begin(), captions.end(), "自动调整栏宽(&W)"), captions.end());
    SavePicture(pane->m_hWnd, "option_commands_cycle_button-cn", true);
}

// New settings with other columns start the grids afresh: the first column
// again, aligned left, widths computed; the same columns keep the scroll
// and the dragged widths.
TEST_F(OptionCommandsTest, OtherColumnsStartTheGridsAfresh) {
    ASSERT_NE(MakePane(420, 500), nullptr);
    COptionQuoteGridWnd& call = pane->GetGrid(TRUE);
    COptionQuoteGridWnd& put = pane->GetGrid(FALSE);
    ASSERT_FALSE(put.IsColumnFullyShown(put.GetColumnCount() - 1)) << "a narrow pane scrolls its columns";
    const int natural = put.GetColumnWidth(0);
    pane->OnColumnResized(FALSE, 0, natural + 20);
    Command(COptArrowButton::kNextCallId);
    ASSERT_EQ(call.GetScrollColumn(), 1);
    COptionModeData* s = pane->GetSettings();
    ASSERT_EQ(s->GetFirstCol(), 1);

    COptionModeData same;
    same.CopyFrom(*s);
    pane->ApplyModeData(&same);
    EXPECT_EQ(call.GetScrollColumn(), 1) << "the same columns keep their scroll";
    EXPECT_EQ(put.GetColumnWidth(0), natural + 20);

    COptionModeData other;
    other.CopyFrom(*s);
    CUIntArray titles;
    for (UINT id : {49u, 50u, 48u, 78u, 51u}) titles.Add(id);
    other.SetTitleID(titles);
    pane->ApplyModeData(&other);
    EXPECT_EQ(pane->GetEngineColumns().GetSize(), 5);
    EXPECT_EQ(pane->GetEngineColumns()[4], 51u);
    EXPECT_EQ(call.GetScrollColumn(), 0);
    EXPECT_EQ(put.GetScrollColumn(), 0);
    EXPECT_EQ(s->GetFirstCol(), 0);
    EXPECT_EQ(s->GetGridAlign(), 1);
    EXPECT_EQ(call.GetAlignMode(), 1);
    EXPECT_EQ(put.GetColumnWidth(0), natural) << "widths computed again";
    EXPECT_FALSE(pane->ColumnsChanged(pane->GetEngineColumns()));
    EXPECT_TRUE(pane->ColumnsChanged(CUIntArray()));
}

// "Export to Excel" picked from the pane menu writes the shown contracts
// with the engine's fields: in the calls-only view one row per call.
TEST_F(OptionCommandsTest, ExportFromThePaneMenuWritesTheShownContracts) {
    ASSERT_NE(MakePane(1300, 700, 2), nullptr);
    qvexcel::SetOpenAfterExport(false);
    ASSERT_TRUE(InitExcelServer(0, 0));
    const std::string before = qvexcel::LastExportPath();
    std::vector<std::set<UINT>> menus;
    RightClick(HeaderPoint(), menus, COptionPaneWnd::kCmdExportShown);
    ASSERT_EQ(menus.size(), 1u);
    const std::string path = qvexcel::LastExportPath();
    ASSERT_NE(path, before) << qvexcel::LastError();
    ASSERT_TRUE(std::filesystem::exists(path));
    std::string sheet;
    if (FILE* p = ::popen(("unzip -p '" + path + "' xl/worksheets/sheet1.xml 2>/dev/null").c_str(), "r")) {
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) sheet.append(buffer, n);
        ::pclose(p);
    }
    auto cellsInRow = [&](int row) {
        int count = 0;
        const std::string mark = "<c r=\"";
        for (size_t at = sheet.find(mark); at != std::string::npos; at = sheet.find(mark, at + 1)) {
            size_t digits = at + mark.size();
            while (digits < sheet.size() && sheet[digits] >= 'A' && sheet[digits] <= 'Z') ++digits;
            size_t end = digits;
            while (end < sheet.size() && sheet[end] >= '0' && sheet[end] <= '9') ++end;
            if (end > digits && std::stoi(sheet.substr(digits, end - digits)) == row && sheet[end] == '"') ++count;
        }
        return count;
    };
    int calls = 0;
    for (int r = 0; r < pane->GetRowSet()->GetRowCount(); ++r)
        if (COptContract* c = pane->GetContract(r, TRUE); c && !c->IsPlaceholder() && c->szSymbolID[0]) ++calls;
    ASSERT_GT(calls, 0);
    // A title row, a header row, then one row per call with the 7 fields.
    EXPECT_EQ(cellsInRow(3), 7);
    EXPECT_EQ(cellsInRow(2 + calls), 7) << "the last call";
    EXPECT_EQ(cellsInRow(3 + calls), 0) << "no puts";
    FiniExcelServer();
}

// The settings sheet's OK marks the page only when the sheet changed what
// the page shows or keeps; a sheet closed unchanged leaves it unmarked.
TEST(OptionSettingsChange, OnlyWhatThePageShowsMarksIt) {
    COptionModeData base;
    CUIntArray ids;
    ids.Add(49);
    ids.Add(50);
    base.SetTitleID(ids);
    base.SetSymbolID("TXO");
    base.SetCycleMode(0);
    struct Case {
        const char* what;
        std::function<void(COptionModeData&)> change;
        bool marks;
    };
    const Case cases[] = {
        {"nothing", [](COptionModeData&) {}, false},
        {"columns", [](COptionModeData& d) { CUIntArray a; a.Add(48); d.SetTitleID(a); }, true},
        {"arrangement", [](COptionModeData& d) { d.SetType(2); }, true},
        {"symbol case only", [](COptionModeData& d) { d.SetSymbolID("txo"); }, false},
        {"symbol", [](COptionModeData& d) { d.SetSymbolID("TEO"); }, true},
        {"font size", [](COptionModeData& d) { d.SetFontSize(d.GetFontSize() + 2); }, true},
        {"rotation", [](COptionModeData& d) { d.SetCycleMode(1); }, true},
        // Kept with the page although nothing on show changes.
        {"seconds while not rotating", [](COptionModeData& d) { d.SetCycleSec(d.GetCycleSec() + 5); }, true},
        {"column widths", [](COptionModeData& d) { CUIntArray w; w.Add(80); d.SetCallGridColWidth(w); }, false},
        {"sides", [](COptionModeData& d) { d.m_showType = 3; }, true},
        {"strike order", [](COptionModeData& d) { d.m_priceSortType = 2; }, true},
        {"quote panel", [](COptionModeData& d) { d.m_showQuote = 1; }, true},
        {"arbitrage", [](COptionModeData& d) { d.m_showArbitrage = 1; }, true},
        {"spread type", [](COptionModeData& d) { d.m_spreadQuoteType = 3; }, true},
    };
    for (const Case& c : cases) {
        COptionModeData after;
        after = base;
        c.change(after);
        EXPECT_EQ(COptionPaneWnd::SettingsChangeThePage(base, after) != FALSE, c.marks) << c.what;
    }
}
