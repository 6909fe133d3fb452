// The time-and-sales pane in a pane frame over the simulated exchange with a
// stock manager: a burst of trades fills the shown grids with the separator
// row, Type 3 prints grids and ticker, and the first data before a
// connection state subscribes each pane once; the list messages of the page
// and the login service replace the list.
#include "panes/timesales/timesalesmodedata.h"
#include "panes/timesales/timesalespanewnd.h"
#include "panes/timesales/timesalessheet.h"
#include "qvcommon/qvcommon.h"
#include "dizi/fontref.h"
#include "panes/timesales/timesalesrows.h"
#include "qvstock/qvdefs.h"

#include "common/base/appwnd.h"
#include "common/paint/colorset.h"
#include "common/stock/stocklist.h"
#include "common/stock/stockmgr.h"
#include "kit/xtpcommandbars.h"
#include "pages/view/paneservices.h"
#include "common/base/sysparam.h"
#include "qvstock/qvstock.h"
#include "resources/ui.h"
#include "ridaravir/drawfunc.h"
#include "pane_fixtures.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

class TimeSalesPane : public sorvik::test::PaneFrameFixture {
protected:
    TimeSalesPane() : PaneFrameFixture({.afterConnect = false, .afterStockMgr = false}) {}
    // The grids count their rows only under a main frame.
    RAZPaneWnd* MakePane(int type, int columns, int width = 1000, int height = 420,
                         CListID list = CListID(LISTTYPE_ADHOC, "2330.TW,2317.TW,1101.TW")) {
        auto* data = new RAZModeData;
        data->SetInit(1);
        data->SetFontSize(14);
        data->SetType(type);
        data->SetColumn(columns);
        data->SetListID(list);
        data->Normalize();
        return PaneFrameFixture::MakePane<RAZPaneWnd>(5, data, width, height, "time-and-sales pane");
    }
    static int Trades(const RAZDisplay& d) {
        return static_cast<int>(std::count_if(d.GetOrder().begin(), d.GetOrder().end(), [](int s) { return s >= 0; }));
    }
};

TEST_F(TimeSalesPane, ABurstFillsTheShownGridsWithTheSeparatorRow) {
    RAZPaneWnd* pane = MakePane(1, 3);
    ASSERT_NE(pane, nullptr);
    ASSERT_NE(pane->GetStockList(), nullptr);
    EXPECT_EQ(pane->GetStockList()->GetCount(), 3);
    EXPECT_EQ(pane->GetColumnCount(), 3);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(pane->GetGrid(i).IsWindowVisible() != FALSE, i < 3) << i;
    const RAZDisplay& display = pane->GetDisplay();
    const int rows = display.GetRowsPerGrid();
    ASSERT_GT(rows, 3);
    const int positions = static_cast<int>(display.GetOrder().size());
    EXPECT_EQ(positions, 3 * rows);
    Run(120);  // two minutes of three symbols' trades
    const int traded = pane->GetRing().GetUsedCount();
    ASSERT_GT(traded, 0);
    EXPECT_EQ(pane->GetQueue().GetCount(), 0);
    EXPECT_EQ(Trades(display), std::min(traded, positions - 1));
    EXPECT_EQ(display.GetOrder()[static_cast<size_t>(display.GetWritePosition())], -1);  // the separator
    EXPECT_EQ(display.GetWriteColumn() * rows + display.GetWriteRow(), display.GetWritePosition());

    SavePicture(pane->m_hWnd, "timesales-pane-type1.png");
}

TEST_F(TimeSalesPane, TypeThreeShowsAndPrintsGridsAndTicker) {
    RAZPaneWnd* pane = MakePane(3, 2);
    ASSERT_NE(pane, nullptr);
    EXPECT_TRUE(pane->GetMarquee().IsWindowVisible());
    EXPECT_TRUE(pane->GetGrid(1).IsWindowVisible());
    Run(60);
    EXPECT_GT(pane->GetMarquee().GetStore().GetRecentCount(), 0);
    for (int i = 0; i < 200; ++i)
        pane->GetMarquee().Step();
    CRect client;
    pane->GetClientRect(&client);
    CRect tape;
    pane->GetMarquee().GetWindowRect(&tape);
    pane->ScreenToClient(&tape);
    CMemDC mem;
    CDC* dc = mem.GetDC(client.Width(), client.Height());
    ASSERT_NE(dc, nullptr);
    dc->FillSolidRect(&client, RGB(1, 2, 3));
    pane->DrawContent(dc, 100);
    auto painted = [&](const CRect& r) {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; x += 3)
                n += dc->GetPixel(x, y) != RGB(1, 2, 3);
        return n;
    };
    EXPECT_GT(painted(tape), 0);                                           // the ticker printed
    EXPECT_GT(painted(CRect(0, 0, client.Width(), tape.top)), 0);          // the grids printed

    SavePicture(pane->m_hWnd, "timesales-pane-type3.png");
}

TEST_F(TimeSalesPane, DataBeforeAConnectionStateSubscribesEachPaneOnce) {
    RAZPaneWnd* pane = MakePane(1, 1);
    ASSERT_NE(pane, nullptr);
    EXPECT_FALSE(pane->HasSeenConnection());
    Run(5);  // quote notices arrive with no connection state
    EXPECT_TRUE(pane->HasSeenConnection());
    // Another pane made later learns it on its own.
    RAZPaneWnd second;
    EXPECT_FALSE(second.HasSeenConnection());
}

} // namespace

namespace {

// The pane menu switches the title and holds the grids while it is open; a
// trade row's menu remembers its symbol for add-to-list.
TEST_F(TimeSalesPane, MenusSwitchTheTitleAndKeepTheRowSymbol) {
    RAZPaneWnd* pane = MakePane(1, 2);
    ASSERT_NE(pane, nullptr);
    RAZModeData* settings = pane->GetSettings();
    const int title = settings->GetShowTitle();
    bool busyDuringMenu = false;
    std::vector<UINT> offered;
    xtpkit::SetPopupBarResponder([&](CXTPPopupBar* bar) {
        busyDuringMenu = pane->IsMenuBusy() != FALSE;
        for (int i = 0; bar && i < bar->GetControlCount(); ++i)
            offered.push_back(static_cast<UINT>(bar->GetControl(i)->GetID()));
        return 7502;
    });
    CRect r;
    pane->GetWindowRect(&r);
    pane->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(pane->m_hWnd), MAKELPARAM(r.left + 5, r.top + 5));
    EXPECT_TRUE(busyDuringMenu);
    EXPECT_FALSE(pane->IsMenuBusy());
    EXPECT_EQ(settings->GetShowTitle(), title ? 0 : 1);   // the chosen command ran
    for (UINT id : {7502u, 9015u, 6105u, 6107u, 6198u, 6115u})
        EXPECT_NE(std::find(offered.begin(), offered.end(), id), offered.end()) << id;

    xtpkit::SetPopupBarResponder([](CXTPPopupBar*) { return 0; });
    pane->ShowRecordMenu(CPoint(r.left + 5, r.top + 30), "2330.TW");
    EXPECT_EQ(pane->GetMenuSymbol(), CString("2330.TW"));
    xtpkit::SetPopupBarResponder(nullptr);
}

// A right click on a trade's name in a grid opens the trade's menu at the
// name cell's top-left corner; the underline stays while the menu is open
// and the hover timer fires; a click elsewhere opens the pane menu.
TEST_F(TimeSalesPane, GridNamesOpenTheTradeMenuAtTheirCell) {
    RAZPaneWnd* pane = MakePane(1, 1);
    ASSERT_NE(pane, nullptr);
    Run(60);
    RAZGridWnd& grid = pane->GetGrid(0);
    int nameColumn = -1;
    for (int c = 0; c < grid.GetColumnCount() && nameColumn < 0; ++c)
        if (grid.GetColumnFieldId(c) == 2 || grid.GetColumnFieldId(c) == 1) nameColumn = c;
    ASSERT_GE(nameColumn, 0);
    RECT cell{};
    ASSERT_TRUE(grid.GetCellRect(0, nameColumn, &cell));
    CPoint onName(cell.left + 3, (cell.top + cell.bottom) / 2);
    int rowId = -1, columnId = -1;
    CString id;
    ASSERT_TRUE(grid.HitNameCell(onName, &rowId, &columnId, nullptr, nullptr, &id)) << "a trade in the first row";
    grid.ClientToScreen(&onName);
    CPoint corner(cell.left, cell.top);
    grid.ClientToScreen(&corner);
    CRect menuAt;
    int menus = 0;
    bool markKept = false;
    xtpkit::SetPopupBarResponder([&](CXTPPopupBar* popup) {
        ++menus;
        popup->GetWindowRect(&menuAt);
        grid.SendMessage(WM_TIMER, RAZGridWnd::kHoverTimer, 0);  // the pointer is on the menu now
        markKept = grid.GetHoverRow() == 0;
        return 0;
    });
    grid.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(grid.m_hWnd), MAKELPARAM(onName.x, onName.y));
    EXPECT_EQ(menus, 1);
    EXPECT_EQ(pane->GetMenuSymbol(), id);
    EXPECT_EQ(menuAt.TopLeft(), corner);
    EXPECT_TRUE(markKept);
    CPoint empty(cell.right - 1, cell.bottom - 1);
    grid.ClientToScreen(&empty);
    grid.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(grid.m_hWnd), MAKELPARAM(empty.x, empty.y));
    xtpkit::SetPopupBarResponder(nullptr);
    EXPECT_EQ(menus, 2);
    EXPECT_EQ(grid.GetHoverRow(), -1);
}

// On the ticker a right click on a trade's name opens that trade's symbol
// menu, one on the empty tape the pane menu.
TEST_F(TimeSalesPane, TickerNamesOpenTheTradeMenuAndTheTapeThePaneMenu) {
    RAZPaneWnd* pane = MakePane(2, 1, 1000, 40);
    ASSERT_NE(pane, nullptr);
    RAZMarqueeWnd& tape = pane->GetMarquee();
    Run(60);
    for (int i = 0; i < 200; ++i) tape.Step();
    ASSERT_TRUE(tape.IsLoaded());
    tape.SetScrollOffset(0);
    auto* item = dynamic_cast<RAZMarqueeItem*>(tape.GetSegment(0).front());
    ASSERT_NE(item, nullptr);
    ASSERT_GE(item->GetRowIndex(), 0) << "a trade, not the status line";
    const RECT name = item->GetPartRect(1);
    int y = -1;
    for (int dy = 0; dy < 40 && y < 0; ++dy)
        if (tape.HitTest(name.left + 2, dy) == 1) y = dy;
    ASSERT_GE(y, 0);
    int menus = 0;
    xtpkit::SetPopupBarResponder([&](CXTPPopupBar*) {
        ++menus;
        return 0;
    });
    CPoint onName(name.left + 2, y);
    tape.ClientToScreen(&onName);
    tape.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(tape.m_hWnd), MAKELPARAM(onName.x, onName.y));
    EXPECT_EQ(menus, 1);
    EXPECT_EQ(pane->GetMenuSymbol(), item->GetSymbolId());
    EXPECT_EQ(item->GetToolTipText(1), item->m_text + " " + item->GetPriceText());

    const int title = pane->GetSettings()->GetShowTitle();
    xtpkit::SetPopupBarResponder([&](CXTPPopupBar*) {
        ++menus;
        return 6107;
    });
    CPoint below(name.left + 2, 39);
    ASSERT_EQ(tape.HitTest(below.x, below.y), 0);
    tape.ClientToScreen(&below);
    const int size = pane->GetSettings()->GetFontSize();
    tape.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(tape.m_hWnd), MAKELPARAM(below.x, below.y));
    xtpkit::SetPopupBarResponder(nullptr);
    EXPECT_EQ(menus, 2);
    EXPECT_NE(pane->GetSettings()->GetFontSize(), size) << "the pane menu's command ran";
    EXPECT_EQ(pane->GetSettings()->GetShowTitle(), title);
}

} // namespace

namespace {

using sorvik::test::AskState;
using sorvik::test::StateCmdUI;

// Commands 9003-9007 choose one to five grids; the ticker alone disables them.
TEST_F(TimeSalesPane, GridCountCommandsShowThatManyGrids) {
    RAZPaneWnd* pane = MakePane(1, 1);
    ASSERT_NE(pane, nullptr);
    RAZModeData* settings = pane->GetSettings();
    for (int n : {3, 5, 2, 1, 4}) {
        pane->SendMessage(WM_COMMAND, static_cast<WPARAM>(9002 + n), 0);
        EXPECT_EQ(settings->GetColumn(), n);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(pane->GetGrid(i).IsWindowVisible() != FALSE, i < n) << n << " " << i;
        EXPECT_EQ(static_cast<int>(pane->GetDisplay().GetOrder().size()), n * pane->GetDisplay().GetRowsPerGrid());
        for (int id = 9003; id <= 9007; ++id) {
            const StateCmdUI ui = AskState(pane, static_cast<UINT>(id));
            EXPECT_EQ(ui.enabled, 1);
            EXPECT_EQ(ui.checked, id - 9002 == n ? 1 : 0) << n << " " << id;
        }
    }
    settings->SetType(2);
    const StateCmdUI grids = AskState(pane, 9004);
    EXPECT_EQ(grids.enabled, 0);
    EXPECT_EQ(grids.checked, 0);
    const StateCmdUI title = AskState(pane, 7502);
    EXPECT_EQ(title.enabled, 0);
    EXPECT_EQ(title.checked, 0);
}

// 9008-9010 set the ticker speed 0, 3, 6 in the settings and the ticker; the
// grids alone disable them.
TEST_F(TimeSalesPane, SpeedCommandsSetTheTickerSpeed) {
    RAZPaneWnd* pane = MakePane(3, 1);
    ASSERT_NE(pane, nullptr);
    RAZModeData* settings = pane->GetSettings();
    struct Case {
        UINT id;
        int speed;
    } const cases[] = {{9008, 0}, {9010, 6}, {9009, 3}, {9010, 6}};
    for (const Case& c : cases) {
        pane->SendMessage(WM_COMMAND, c.id, 0);
        EXPECT_EQ(settings->GetMarqueeSpeed(), c.speed) << c.id;
        for (UINT id = 9008; id <= 9010; ++id) {
            const StateCmdUI ui = AskState(pane, id);
            EXPECT_EQ(ui.enabled, 1);
            EXPECT_EQ(ui.checked, id == c.id ? 1 : 0) << c.id << " " << id;
        }
    }
    settings->SetType(1);
    EXPECT_EQ(AskState(pane, 9009).enabled, 0);
    EXPECT_EQ(AskState(pane, 9009).checked, 0);
}

// 9015 switches grids alone to the ticker alone and back; grids with a ticker
// become grids alone.
TEST_F(TimeSalesPane, ViewSwitchTogglesGridsAndTicker) {
    RAZPaneWnd* pane = MakePane(3, 2);
    ASSERT_NE(pane, nullptr);
    RAZModeData* settings = pane->GetSettings();
    struct Step {
        int type;
        bool ticker;
        bool grid;
    } const steps[] = {{1, false, true}, {2, true, false}, {1, false, true}};
    for (const Step& s : steps) {
        pane->SendMessage(WM_COMMAND, 9015, 0);
        EXPECT_EQ(settings->GetType(), s.type);
        EXPECT_EQ(pane->GetMarquee().IsWindowVisible() != FALSE, s.ticker) << s.type;
        EXPECT_EQ(pane->GetMarquee().IsPaused() != FALSE, !s.ticker) << s.type;
        EXPECT_EQ(pane->GetGrid(0).IsWindowVisible() != FALSE, s.grid) << s.type;
    }
}

// 9016 stores as many grids as whole column sets fit the width (at least
// one; more than five are stored and shown as five).
TEST_F(TimeSalesPane, FitCommandFollowsTheWidth) {
    struct Case {
        int width;
    } const cases[] = {{120}, {900}, {2400}};
    for (const Case& c : cases) {
        RAZPaneWnd* pane = MakePane(1, 1, c.width);
        ASSERT_NE(pane, nullptr);
        const int unit = pane->GetGrid(0).GetTotalColumnWidth();
        ASSERT_GT(unit, 0);
        CRect client;
        pane->GetClientRect(&client);
        pane->SendMessage(WM_COMMAND, 9016, 0);
        const int expected = std::max(1, client.Width() / unit);
        EXPECT_EQ(pane->GetSettings()->GetColumn(), expected) << c.width;
        EXPECT_EQ(pane->GetColumnCount(), std::min(expected, 5)) << c.width;
        frame->DestroyWindow();
        frame = nullptr;
        ::DestroyWindow(hostHwnd);
        win32ui::PumpPendingMessages();
        records.clear();
        delete record;
        record = nullptr;
    }
}

// 6105-6107 step the font size; the grids' rows follow the new font.
TEST_F(TimeSalesPane, FontCommandsResizeTheRows) {
    RAZPaneWnd* pane = MakePane(1, 1);
    ASSERT_NE(pane, nullptr);
    RAZModeData* settings = pane->GetSettings();
    const int size = settings->GetFontSize();
    const int rows = pane->GetDisplay().GetRowsPerGrid();
    pane->SendMessage(WM_COMMAND, 6105, 0);
    EXPECT_GT(settings->GetFontSize(), size);
    EXPECT_LT(pane->GetDisplay().GetRowsPerGrid(), rows);
    pane->SendMessage(WM_COMMAND, 6106, 0);
    pane->SendMessage(WM_COMMAND, 6106, 0);
    EXPECT_LT(settings->GetFontSize(), size);
    EXPECT_GT(pane->GetDisplay().GetRowsPerGrid(), rows);
    pane->SendMessage(WM_COMMAND, 6107, 0);
    EXPECT_EQ(settings->GetFontSize(), g_pSysParam->GetDefaultFont());
    EXPECT_EQ(AskState(pane, 6105).enabled, 1);
}

} // namespace

namespace {

// 6115: the two pages edit a copy; OK applies it, Cancel drops it, and a
// line without symbol id and name keeps the sheet open.
TEST_F(TimeSalesPane, SettingsSheetEditsACopyAppliedOnOk) {
    RAZPaneWnd* pane = MakePane(1, 2);
    ASSERT_NE(pane, nullptr);
    RAZModeData* settings = pane->GetSettings();
    std::vector<std::string> messages;
    qvSetMessageResponder([&](const QvMessageBox& box) {
        messages.push_back(box.text);
        return IDOK;
    });
    std::vector<UINT> shownFields;
    int checked = -1, available = -1;
    bool copyOnly = false, keptOpen = false;
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& ev) {
        auto* sheet = dynamic_cast<RAZModeSheet*>(ev.dialog);
        ASSERT_NE(sheet, nullptr);
        RAZDisplayPage& display = sheet->GetDisplayPage();
        EXPECT_EQ(display.IsDlgButtonChecked(1179), static_cast<UINT>(BST_CHECKED));   // grids
        win32ui::ClickDlgItem(display.m_hWnd, 1178);   // ticker
        copyOnly = sheet->GetRecord().GetType() == 2 && settings->GetType() == 1;
        EXPECT_FALSE(display.GetDlgItem(1278)->IsWindowEnabled());
        EXPECT_TRUE(display.GetDlgItem(1276)->IsWindowEnabled());
        if (const char* dir = std::getenv("SORVIK_PICS"); dir && *dir) {
            std::filesystem::create_directories(dir);
            win32ui::RenderWindowToPng(ev.hDlg, (std::string(dir) + "/timesales-sheet-display.png").c_str());
        }
        sheet->SetActivePage(1);
        RAZFieldPage& fields = sheet->GetFieldPage();
        ASSERT_TRUE(fields.IsInitialized());
        CCheckListBox& chosen = fields.GetChosen();
        checked = 0;
        for (int i = 0; i < chosen.GetCount(); ++i) {
            shownFields.push_back(static_cast<UINT>(chosen.GetItemData(i)));
            checked += chosen.GetCheck(i) ? 1 : 0;
        }
        available = fields.GetAvailable().GetCount();
        const char* dir = std::getenv("SORVIK_PICS");
        if (dir && *dir) {
            std::filesystem::create_directories(dir);
            win32ui::RenderWindowToPng(ev.hDlg, (std::string(dir) + "/timesales-sheet-fields.png").c_str());
        }
        // the first field moves down, the last goes back to the available list
        auto select = [&](int row) {   // as a click on the row
            chosen.SetCurSel(row);
            fields.SendMessage(WM_COMMAND, MAKEWPARAM(1226, LBN_SELCHANGE), reinterpret_cast<LPARAM>(chosen.m_hWnd));
        };
        select(0);
        EXPECT_FALSE(fields.GetDlgItem(1103)->IsWindowEnabled());
        win32ui::ClickDlgItem(fields.m_hWnd, 1104);
        select(chosen.GetCount() - 1);
        EXPECT_FALSE(fields.GetDlgItem(1104)->IsWindowEnabled());
        win32ui::ClickDlgItem(fields.m_hWnd, 1102);
        EXPECT_EQ(fields.GetAvailable().GetCount(), 1);
        // neither id nor name: refused
        win32ui::ClickDlgItem(fields.m_hWnd, 1198);
        win32ui::ClickDlgItem(fields.m_hWnd, 1199);
        win32ui::ClickDlgItem(ev.hDlg, IDOK);
        keptOpen = !sheet->IsEnded();
        win32ui::ClickDlgItem(fields.m_hWnd, 1199);
        win32ui::ClickDlgItem(ev.hDlg, IDOK);
    });
    pane->SendMessage(WM_COMMAND, 6115, 0);
    EXPECT_TRUE(copyOnly);
    EXPECT_EQ(shownFields, (std::vector<UINT>{2, 3, 4, 5, 6, 7, 8, 9, 11}));
    EXPECT_EQ(checked, 9);
    EXPECT_EQ(available, 0);
    EXPECT_TRUE(keptOpen);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages[0], CStrUtil::LoadResourceString(43521).GetString());
    EXPECT_EQ(settings->GetType(), 2);
    EXPECT_TRUE(pane->GetMarquee().IsWindowVisible());
    EXPECT_EQ(settings->GetShowSymbolIDField(), 0);
    EXPECT_EQ(settings->GetShowSymbolnNameField(), 1);
    const std::vector<UINT> order(settings->GetSelectField().begin(), settings->GetSelectField().end());
    EXPECT_EQ(order, (std::vector<UINT>{3, 2, 4, 5, 6, 7, 8, 9}));

    // Cancel: the edits are dropped.
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& ev) {
        auto* sheet = dynamic_cast<RAZModeSheet*>(ev.dialog);
        ASSERT_NE(sheet, nullptr);
        win32ui::ClickDlgItem(sheet->GetDisplayPage().m_hWnd, 1179);
        win32ui::ClickDlgItem(ev.hDlg, IDCANCEL);
    });
    pane->SendMessage(WM_COMMAND, 6115, 0);
    EXPECT_EQ(settings->GetType(), 2);
    win32ui::SetDialogResponder(nullptr);
    qvSetMessageResponder(nullptr);
}

// The page's list messages: 0x602 hands a list id, 0x608 its text; a locked
// pane and the special-group kind refuse them.
TEST_F(TimeSalesPane, PageListMessagesReplaceTheList) {
    RAZPaneWnd* pane = MakePane(1, 1);
    ASSERT_NE(pane, nullptr);
    RAZModeData* settings = pane->GetSettings();
    ASSERT_EQ(pane->GetStockList()->GetCount(), 3);

    CListID two(LISTTYPE_ADHOC, "2330.TW,2317.TW");
    pane->SendMessage(kMsgPaneSymbolList, reinterpret_cast<WPARAM>(&two), 0);
    EXPECT_EQ(settings->GetListIDValue(), two);
    ASSERT_NE(pane->GetStockList(), nullptr);
    EXPECT_EQ(pane->GetStockList()->GetCount(), 2);

    CListID special(LISTTYPE_SPECIAL, "1");
    pane->SendMessage(kMsgPaneSymbolList, reinterpret_cast<WPARAM>(&special), 0);
    EXPECT_EQ(settings->GetListIDValue(), two) << "a special group is not taken";

    settings->SetLockSymbol(1);
    CListID one(LISTTYPE_ADHOC, "1101.TW");
    pane->SendMessage(kMsgPaneSymbolList, reinterpret_cast<WPARAM>(&one), 0);
    EXPECT_EQ(settings->GetListIDValue(), two) << "a locked pane keeps its list";
    settings->SetLockSymbol(0);

    pane->SendMessage(0x608, reinterpret_cast<WPARAM>("5,1101.TW"), 0);
    EXPECT_EQ(settings->GetListIDValue(), one);
    EXPECT_EQ(pane->GetStockList()->GetCount(), 1);
    pane->SendMessage(0x608, reinterpret_cast<WPARAM>("x,2330.TW"), 0);
    EXPECT_EQ(settings->GetListIDValue(), one) << "an unreadable text changes nothing";
}

// A user list deleted elsewhere: the login service's list notice (kind 3,
// record kind 4) rebuilds the pane on the list shown instead, which the
// settings then hold.
TEST_F(TimeSalesPane, AUserListGoneIsReplacedOnTheListNotice) {
    CQVSymbolListMgr* lists = mgr->GetSymbolListMgr();
    ASSERT_NE(lists, nullptr);
    ASSERT_TRUE(lists->AddSymbolList("TSL", LISTTYPE_USER, "成交明細", "2330.TW,2317.TW", 0));
    RAZPaneWnd* pane = MakePane(1, 1, 1000, 420, CListID(LISTTYPE_USER, "TSL"));
    ASSERT_NE(pane, nullptr);
    ASSERT_EQ(pane->GetStockList()->GetCount(), 2);
    std::vector<char> event(512, 0);
    auto send = [&](int kind) {
        const int32_t code = kind;
        std::memcpy(event.data() + 72, &code, sizeof code);
        pane->SendMessage(WM_SESSION_NOTIFY, 3, reinterpret_cast<LPARAM>(event.data()));
    };
    CStockList* before = pane->GetStockList();
    send(4);
    EXPECT_EQ(pane->GetStockList(), before) << "a list still current is kept";

    ASSERT_TRUE(lists->RemoveSymbolList("TSL", LISTTYPE_USER));
    send(5);
    EXPECT_EQ(pane->GetStockList(), before) << "other notices change nothing";
    send(4);
    ASSERT_NE(pane->GetStockList(), nullptr);
    EXPECT_NE(pane->GetSettings()->GetListIDValue().GetID(), CString("TSL")) << "the settings hold the list shown";
    EXPECT_EQ(pane->GetSettings()->GetListIDValue(), pane->GetStockList()->GetActualID());
}

} // namespace

namespace {

// Every shown trade's text fits its column; the widths only grow as trades
// arrive; a column the grid's width cuts draws nothing at all.
TEST_F(TimeSalesPane, ColumnsFitTheTradesAndACutColumnIsLeftOut) {
    RAZPaneWnd* pane = MakePane(1, 3, 1000);
    ASSERT_NE(pane, nullptr);
    RAZGridWnd& grid = pane->GetGrid(0);
    auto widths = [&] {
        std::vector<int> w;
        for (int c = 0; c < grid.GetColumnCount(); ++c)
            w.push_back(grid.GetColumn(c)->width);
        return w;
    };
    const std::vector<int> before = widths();
    Run(60);
    const std::vector<int> after = widths();
    ASSERT_EQ(before.size(), after.size());
    for (size_t c = 0; c < after.size(); ++c)
        EXPECT_GE(after[c], before[c]) << c;
    CClientDC dc(&grid);
    const RAZGridRowRing& ring = pane->GetRing();
    int checked = 0;
    for (int slot : pane->GetDisplay().GetOrder()) {
        const RAZGridRow* row = slot >= 0 ? ring.GetRow(slot) : nullptr;
        if (!row)
            continue;
        for (int c = 0; c < grid.GetColumnCount(); ++c) {
            const int field = grid.GetColumnFieldId(c);
            CFontRef* font = grid.GetFontOfField(field);
            const CString text = grid.GetShownText(*row, field);
            if (field == 150 || !font || text.IsEmpty())
                continue;
            EXPECT_LE(font->CalcTextSize(&dc, text).cx, grid.GetColumn(c)->width) << field << " " << text.GetString();
            ++checked;
        }
    }
    EXPECT_GT(checked, 0);
    // The titles are strings 42002 and on (time 42004, price 42005).
    bool time = false, price = false;
    for (int c = 0; c < grid.GetColumnCount(); ++c) {
        time |= grid.GetColumn(c)->title == CStrUtil::LoadResourceString(42004);
        price |= grid.GetColumn(c)->title == CStrUtil::LoadResourceString(42005);
    }
    EXPECT_TRUE(time && price);

    // Three grids of 1000 pixels cut the default column set: the cut column
    // shows only the rows' backgrounds.
    int cut = -1;
    for (int c = 0; c < grid.GetColumnCount() && cut < 0; ++c)
        if (grid.GetColumn(c)->visible && !grid.GetColumn(c)->fullyVisible)
            cut = c;
    ASSERT_GE(cut, 0) << "the default columns fit a third of 1000 pixels";
    CRect client;
    grid.GetClientRect(&client);
    CMemDC mem;
    CDC* paint = mem.GetDC(client.Width(), client.Height());
    ASSERT_NE(paint, nullptr);
    grid.OnDraw(paint);
    const RECT header = grid.GetColumn(cut)->rect;
    std::vector<COLORREF> seen;
    for (int y = 0; y < client.bottom; ++y)
        for (int x = header.left + 1; x < header.right - 1; ++x) {
            const COLORREF c = paint->GetPixel(x, y);
            if (std::find(seen.begin(), seen.end(), c) == seen.end())
                seen.push_back(c);
        }
    EXPECT_LE(seen.size(), 5u) << "text drawn in the cut column";
    SavePicture(pane->m_hWnd, "timesales-three-grids.png");
}

// The loading step takes one list item a step and stops after the last.
TEST_F(TimeSalesPane, TheLoadingStepWalksTheListOnce) {
    RAZPaneWnd* pane = MakePane(1, 1);
    ASSERT_NE(pane, nullptr);
    const int count = pane->GetStockList()->GetCount();
    for (int k = 0; k < count + 2; ++k)
        pane->SendMessage(WM_TIMER, 123, 0);
    EXPECT_EQ(pane->GetLoadIndex(), count);
    pane->Rebuild(TRUE);
    EXPECT_EQ(pane->GetLoadIndex(), 0);
}

// The title strip names the list by its kind.
TEST_F(TimeSalesPane, TheTitleNamesTheListByItsKind) {
    RAZPaneWnd* pane = MakePane(1, 1, 1000, 420, CListID(LISTTYPE_ALL, ""));
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->GetListTitle(), CStrUtil::LoadResourceString(46103));
    CListID adhocList(LISTTYPE_ADHOC, "2330.TW");
    pane->GetSettings()->SetListID(adhocList);
    const CString adhoc = pane->GetListTitle();
    EXPECT_TRUE(adhoc == CStrUtil::LoadResourceString(46103) ||
                adhoc.Find(CStrUtil::LoadResourceString(40039)) == 0) << adhoc.GetString();
}

// A changed-symbol notice (kind 2) naming one of the list's symbols, padded
// to 19 characters, empties the grids and loads the list again; one naming
// another symbol changes nothing.
TEST_F(TimeSalesPane, AChangedSymbolOfTheListRebuilds) {
    RAZPaneWnd* pane = MakePane(1, 1);
    ASSERT_NE(pane, nullptr);
    Run(30);
    ASSERT_GT(Trades(pane->GetDisplay()), 0);
    const CStockListItem* item = pane->GetStockList()->GetItem(0);
    ASSERT_NE(item, nullptr);
    const std::string first(item->m_info.id, strnlen(item->m_info.id, 19));
    auto notice = [&](const char* id) {
        VDSExchSymbolChange rec{};
        rec.count = 1;
        std::memset(rec.text, ' ', 19);
        std::memcpy(rec.text, id, std::strlen(id));
        rec.exchId = item->m_info.exchId;
        pane->SendMessage(WM_QUOTE_NOTIFY, VDS_EXCH_SYMBOL_CHANGE, reinterpret_cast<LPARAM>(&rec));
    };
    notice("9999.TW");
    EXPECT_GT(Trades(pane->GetDisplay()), 0);
    notice(first.c_str());
    EXPECT_EQ(Trades(pane->GetDisplay()), 0);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(pane->GetGrid(i).GetSelectedRow(), -1) << "no row marked after the rebuild";
}

} // namespace


// An edit of the ticker speed alone leaves the grid columns as they are; an
// edit of the column set builds them again.
TEST_F(TimeSalesPane, AppliedSettingsRebuildOnlyWhatChanged) {
    RAZPaneWnd* pane = MakePane(3, 2);
    ASSERT_NE(pane, nullptr);
    RAZModeData* settings = pane->GetSettings();
    RAZGridWnd& grid = pane->GetGrid(0);
    const int columns = grid.GetColumnCount();
    ASSERT_GT(columns, 2);
    grid.SetColumnWidthAt(0, 300);

    RAZModeData speed;
    speed.CopyFrom(*settings);
    speed.SetMarqueeSpeed(settings->GetMarqueeSpeed() == 6 ? 0 : 6);
    const int wanted = speed.GetMarqueeSpeed();
    pane->ApplyModeData(&speed);
    EXPECT_EQ(settings->GetMarqueeSpeed(), wanted);
    EXPECT_EQ(grid.GetColumnCount(), columns);
    EXPECT_EQ(grid.GetColumn(0)->width, 300);   // not built again

    RAZModeData fewer;
    fewer.CopyFrom(*settings);
    fewer.SetShowSymbolnNameField(0);
    pane->ApplyModeData(&fewer);
    EXPECT_EQ(grid.GetColumnCount(), columns - 1);
    EXPECT_LT(grid.GetColumn(0)->width, 300);   // measured again
    EXPECT_EQ(pane->GetGrid(1).GetColumnCount(), columns - 1);
}

// Every trade row of the grids beside the one holding the separator shows its
// symbol id, also at the separator's row index, on screen and in print.
TEST_F(TimeSalesPane, RowsBesideTheSeparatorShowTheirSymbolIds) {
    RAZPaneWnd* pane = MakePane(1, 3, 1000, 420);
    ASSERT_NE(pane, nullptr);
    Run(60);
    const RAZDisplay& display = pane->GetDisplay();
    const int rows = display.GetRowsPerGrid();
    ASSERT_GT(rows, 3);
    const int at = display.GetWritePosition();
    ASSERT_EQ(display.GetOrder()[static_cast<size_t>(at)], -1);
    const int row = at % rows;
    CRect client;
    pane->GetClientRect(&client);
    CMemDC mem;
    CDC* print = mem.GetDC(client.Width(), client.Height());
    ASSERT_NE(print, nullptr);
    pane->DrawContent(print, 100);
    // Pixels of the id cell that differ from its top-left corner (the fill).
    auto inked = [](CDC* dc, const RECT& cell) {
        const COLORREF fill = dc->GetPixel(cell.left + 1, cell.top + 1);
        int n = 0;
        for (int y = cell.top + 1; y < cell.bottom - 1; ++y)
            for (int x = cell.left + 1; x < cell.right - 1; ++x)
                n += dc->GetPixel(x, y) != fill;
        return n;
    };
    int checked = 0;
    for (int g = 0; g < pane->GetColumnCount(); ++g) {
        if (g == at / rows || display.GetOrder()[static_cast<size_t>(g * rows + row)] < 0)
            continue;
        RAZGridWnd& grid = pane->GetGrid(g);
        ASSERT_EQ(grid.GetColumnFieldId(0), 1);
        RECT line{};
        ASSERT_TRUE(grid.GetRowRect(row, &line));
        const RECT cell{grid.GetColumn(0)->rect.left, line.top, grid.GetColumn(0)->rect.right, line.bottom};
        CClientDC screen(&grid);
        EXPECT_GT(inked(&screen, cell), 0) << "grid " << g << " row " << row;
        CRect place;
        grid.GetWindowRect(&place);
        pane->ScreenToClient(&place);
        CRect printed(cell);
        printed.OffsetRect(place.left, place.top);
        EXPECT_GT(inked(print, printed), 0) << "printed grid " << g << " row " << row;
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

// The list's id table also finds every item by its second code.
TEST_F(TimeSalesPane, TheIdTableHoldsTheSecondCodes) {
    RAZPaneWnd* pane = MakePane(1, 1);
    ASSERT_NE(pane, nullptr);
    CStockList* list = pane->GetStockList();
    ASSERT_NE(list, nullptr);
    int coded = 0;
    for (int i = 0; i < list->GetCount(); ++i) {
        char code[20];
        if (list->GetSymbolCode(i, code) <= 0)
            continue;
        EXPECT_EQ(list->GetIdTable().LookupFirst(code), i) << code;
        ++coded;
    }
    EXPECT_GT(coded, 0);
}

// After a new size the mark stands on the row of the newest trade, in one grid
// only; before any trade no row is marked.
TEST_F(TimeSalesPane, ARefillMarksTheNewestTrade) {
    RAZPaneWnd* pane = MakePane(1, 3, 1000, 420);
    ASSERT_NE(pane, nullptr);
    for (int g = 0; g < 5; ++g)
        EXPECT_EQ(pane->GetGrid(g).GetSelectedRow(), -1) << g;
    Run(60);
    for (int height : {300, 520}) {
        CRect place;
        pane->GetWindowRect(&place);
        pane->GetParent()->ScreenToClient(&place);
        pane->MoveWindow(place.left, place.top, place.Width(), height);
        const RAZDisplay& display = pane->GetDisplay();
        const int rows = display.GetRowsPerGrid();
        int marked = 0;
        for (int g = 0; g < 5; ++g) {
            const int row = pane->GetGrid(g).GetSelectedRow();
            if (row < 0)
                continue;
            ++marked;
            const int slot = display.GetOrder()[static_cast<size_t>(g * rows + row)];
            ASSERT_GE(slot, 0) << height;
            const RAZGridRowRing& ring = pane->GetRing();
            const int newest = (ring.GetWritePosition() - 1 + ring.GetCapacity()) % ring.GetCapacity();
            EXPECT_EQ(slot, newest) << height;
        }
        EXPECT_EQ(marked, 1) << height;
    }
}

// A rebuild empties the ticker and shows it emptied.
TEST_F(TimeSalesPane, ARebuildRepaintsTheEmptiedTicker) {
    RAZPaneWnd* pane = MakePane(2, 1);
    ASSERT_NE(pane, nullptr);
    Run(30);
    RAZMarqueeWnd& tape = pane->GetMarquee();
    ASSERT_TRUE(tape.IsWindowVisible());
    tape.UpdateWindow();
    ASSERT_FALSE(::GetUpdateRect(tape.m_hWnd, nullptr, FALSE));
    pane->Rebuild(TRUE);
    EXPECT_TRUE(::GetUpdateRect(tape.m_hWnd, nullptr, FALSE));
}

namespace {

// The settings sheet names the pane's list by its kind: a list or group that
// is not found leaves the name shown, any other kind names the default list.
TEST_F(TimeSalesPane, TheSheetNamesTheListByItsKind) {
    CQVSymbolListMgr* lists = mgr->GetSymbolListMgr();
    ASSERT_NE(lists, nullptr);
    ASSERT_TRUE(lists->AddSymbolList("TSA", LISTTYPE_USER, "電子股", "2330.TW", 0));
    ASSERT_TRUE(lists->AddSymbolList("TSB", LISTTYPE_USER, "傳產股", "1101.TW", 0));
    ASSERT_TRUE(lists->SetDefaultListIdx(lists->GetQVSymbolListCount(LISTTYPE_USER) - 1));
    struct Case {
        int kind;
        const char* name;
        BOOL found;
        CString shown;
    };
    const CString other = CStrUtil::LoadResourceString(44001);
    const Case cases[] = {
        {1, "TSA", TRUE, "電子股"},
        {1, "NONE", FALSE, "(before)"},
        {2, "NONE", FALSE, "(before)"},
        {4, "", TRUE, CStrUtil::LoadResourceString(46103)},
        {5, "", TRUE, other + "(傳產股)"},
    };
    for (const Case& c : cases) {
        CString shown = "(before)";
        EXPECT_EQ(RAZDisplayPage::ListName(c.kind, c.name, shown), c.found) << c.kind << c.name;
        EXPECT_EQ(shown, c.shown) << c.kind << c.name;
    }
}

// The field page: the fields and name forms under their own texts, the move
// buttons with their tips.
TEST_F(TimeSalesPane, TheFieldPageTextsAndTips) {
    RAZPaneWnd* pane = MakePane(1, 2);
    ASSERT_NE(pane, nullptr);
    bool seen = false;
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& ev) {
        auto* sheet = dynamic_cast<RAZModeSheet*>(ev.dialog);
        ASSERT_NE(sheet, nullptr);
        // Alt+Q's button shows the field page, Alt+G's the display page.
        sheet->SendMessage(WM_COMMAND, 1116, 0);
        RAZFieldPage& fields = sheet->GetFieldPage();
        ASSERT_TRUE(fields.IsInitialized());
        EXPECT_EQ(sheet->GetActiveIndex(), 1);
        CString expected = CStrUtil::LoadResourceString(42002 + 11);
        expected.Remove('%');
        EXPECT_EQ(RAZFieldPage::FieldText(11), expected);
        CString shown;
        fields.GetChosen().GetText(0, shown);
        EXPECT_EQ(shown, RAZFieldPage::FieldText(2)) << "the first chosen field";
        CComboBox* form = static_cast<CComboBox*>(fields.GetDlgItem(1275));
        ASSERT_EQ(form->GetCount(), 5);
        for (int k = 0; k < 5; ++k) {
            CString text;
            form->GetLBText(k, text);
            EXPECT_EQ(text, CStrUtil::LoadResourceString(k == 0 ? 42003 : 42013 + static_cast<UINT>(k))) << k;
        }
        ASSERT_NE(fields.GetToolTip(), nullptr);
        EXPECT_TRUE(fields.GetToolTip()->GetSafeHwnd() != nullptr);
        for (int button : {1103, 1104}) {
            CString tip;
            fields.GetToolTip()->GetText(tip, fields.GetDlgItem(button));
            EXPECT_EQ(tip, CStrUtil::LoadResourceString(button == 1103 ? 43615 : 43616)) << button;
        }
        sheet->SendMessage(WM_COMMAND, 1115, 0);
        EXPECT_EQ(sheet->GetActiveIndex(), 0);
        seen = true;
        win32ui::ClickDlgItem(ev.hDlg, IDCANCEL);
    });
    pane->SendMessage(WM_COMMAND, 6115, 0);
    win32ui::SetDialogResponder(nullptr);
    EXPECT_TRUE(seen);
}

// Alt+Q and Alt+G pressed in the sheet switch to the field and display pages.
TEST_F(TimeSalesPane, AltKeysSwitchTheSheetsPages) {
    RAZPaneWnd* pane = MakePane(1, 2);
    ASSERT_NE(pane, nullptr);
    constexpr UINT kAlt = 0x20;
    int afterQ = -1, afterG = -1;
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& ev) {
        auto* sheet = dynamic_cast<RAZModeSheet*>(ev.dialog);
        ASSERT_NE(sheet, nullptr);
        HWND focus = sheet->GetDisplayPage().GetDlgItem(1199)->GetSafeHwnd();
        ::SetFocus(focus);
        win32ui::SimulateKey(focus, 'Q', true, kAlt);
        win32ui::SimulateKey(focus, 'Q', false, kAlt);
        win32ui::PumpPendingMessages();
        afterQ = sheet->GetActiveIndex();
        HWND fieldFocus = sheet->GetFieldPage().GetDlgItem(1198)->GetSafeHwnd();
        ::SetFocus(fieldFocus);
        win32ui::SimulateKey(fieldFocus, 'G', true, kAlt);
        win32ui::SimulateKey(fieldFocus, 'G', false, kAlt);
        win32ui::PumpPendingMessages();
        afterG = sheet->GetActiveIndex();
        win32ui::ClickDlgItem(ev.hDlg, IDCANCEL);
    });
    pane->SendMessage(WM_COMMAND, 6115, 0);
    win32ui::SetDialogResponder(nullptr);
    EXPECT_EQ(afterQ, 1);
    EXPECT_EQ(afterG, 0);
}

// Values outside the combos' entries show no column selection and the speed
// entry of their third; both stay unless the user picks; field 10 is neither
// shown nor kept.
TEST_F(TimeSalesPane, TheSheetKeepsValuesItsCombosCannotShow) {
    RAZPaneWnd* pane = MakePane(1, 2);
    ASSERT_NE(pane, nullptr);
    RAZModeData* settings = pane->GetSettings();
    settings->SetColumn(7);
    settings->SetMarqueeSpeed(4);
    CUIntArray fields;
    for (UINT id : {10u, 3u, 2u})
        fields.Add(id);
    settings->SetSelectField(fields);
    settings->SetCheckField(fields);
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& ev) {
        auto* sheet = dynamic_cast<RAZModeSheet*>(ev.dialog);
        ASSERT_NE(sheet, nullptr);
        RAZDisplayPage& display = sheet->GetDisplayPage();
        EXPECT_EQ(static_cast<CComboBox*>(display.GetDlgItem(1278))->GetCurSel(), -1);
        EXPECT_EQ(static_cast<CComboBox*>(display.GetDlgItem(1276))->GetCurSel(), 1);
        sheet->SetActivePage(1);
        RAZFieldPage& page = sheet->GetFieldPage();
        ASSERT_TRUE(page.IsInitialized());
        ASSERT_EQ(page.GetChosen().GetCount(), 2);
        EXPECT_EQ(page.GetChosen().GetItemData(0), 3u);
        EXPECT_EQ(page.GetAvailable().GetCount(), 7);
        win32ui::ClickDlgItem(ev.hDlg, IDOK);
    });
    pane->SendMessage(WM_COMMAND, 6115, 0);
    win32ui::SetDialogResponder(nullptr);
    EXPECT_EQ(settings->GetColumn(), 7);
    EXPECT_EQ(settings->GetMarqueeSpeed(), 4);
    EXPECT_EQ(std::vector<UINT>(settings->GetSelectField().begin(), settings->GetSelectField().end()),
              (std::vector<UINT>{3, 2}));
    EXPECT_EQ(std::vector<UINT>(settings->GetCheckField().begin(), settings->GetCheckField().end()),
              (std::vector<UINT>{3, 2}));
}

} // namespace

