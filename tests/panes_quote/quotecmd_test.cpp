// The quote-list pane's commands on the simulated exchange: the column set's
// field list edited from the header menu, the view commands of the pane
// menu, the spreadsheet export, and the user's list edited through the
// operations of the list-edit dialog.
#include "quotepane_fixture.h"

#include "common/symbol/quotetitleref.h"
#include "common/stock/stocklist.h"
#include "pages/view/paneservices.h"
#include "panes/quotelist/quotecolbutton.h"
#include "qvcommon/qvcommon.h"
#include "qvexcelap/qvexcelap.h"
#include "qvtitle/qvtitle.h"
#include "qvsymbolui/qvsymbolui.h"
#include "scoped_responder.h"
#include "kit/xtpcommandbars.h"
#include "kit/xtpcommandbarsbar.h"
#include "win32/wndtest.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace panetest {
namespace {

using QuoteCmd = QuotePaneFixture;
using sorvik::test::Answer;
using sorvik::test::AskState;
using sorvik::test::ScopedResponder;

// The pane's picture in the folder SORVIK_PICTURES names, when it names one.
void SavePictureOf(CFrameMgr* host, CQuotePaneWnd* pane, const char* name) {
    const char* folder = std::getenv("SORVIK_PICTURES");
    if (!folder || !*folder) return;
    host->ShowWindow(SW_SHOW);
    pane->ShowWindow(SW_SHOW);
    pane->Invalidate(FALSE);
    for (int i = 0; i < pane->GetGridCount(); ++i) pane->GetGrid(i)->Invalidate(FALSE);
    win32ui::PumpPendingMessages();
    pane->ShowWindow(SW_SHOW);
    pane->UpdateWindow();
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(win32ui::RenderWindowToPng(pane->m_hWnd, (std::string(folder) + "/" + name).c_str()));
    host->ShowWindow(SW_HIDE);
}

std::string FieldList(RODIvuviRer* titles) {
    CQVTitle* title = titles->GetTitle("UQ", FALSE);
    return title ? std::string(title->GetFieldList().GetString()) : std::string();
}

// The cells of row `row` of the workbook's first sheet.
int CellsInRow(const std::string& path, int row) {
    std::string sheet;
    if (FILE* p = ::popen(("unzip -p '" + path + "' xl/worksheets/sheet1.xml 2>/dev/null").c_str(), "r")) {
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) sheet.append(buffer, n);
        ::pclose(p);
    }
    const std::regex cell("<c r=\"[A-Z]+" + std::to_string(row) + "\"");
    return static_cast<int>(std::distance(std::sregex_iterator(sheet.begin(), sheet.end(), cell), std::sregex_iterator()));
}

TEST(QuoteFieldList, InsertingAfterAColumnAndRemovingOne) {
    const struct {
        const char* list;
        int column, field;
        const char* expected;
    } inserts[] = {
        {"1,2,3", 1, 9, "1,2,9,3"},  {"1,2,3", 2, 9, "1,2,3,9"},  // after the last: at the end
        {"1", 0, 9, "1,9"},          {"1,2,3", 7, 9, "1,2,3,9"},  // beyond the set
        {"1,2,48/78,52", 2, 9, "1,2,48/78,9,52"},
    };
    for (const auto& c : inserts)
        EXPECT_STREQ(CQuotePaneWnd::InsertFieldText(c.list, c.column, c.field).GetString(), c.expected) << c.list;
    const struct {
        const char* list;
        int column;
        const char* expected;
    } removals[] = {{"1,2,3", 0, "1,2,3"}, {"1,2,3", 2, "1,2"}, {"1,2,48/78,52", 2, "1,2,52"}, {"1,2,3", 5, "1,2,3"}};
    for (const auto& c : removals)
        EXPECT_STREQ(CQuotePaneWnd::RemoveColumnText(c.list, c.column).GetString(), c.expected) << c.list;
}

TEST_F(QuoteCmd, TheHeaderMenuInsertsAFieldTheExportLeavesOutTheKBarAndAColumnGoesAfterAYes) {
    ASSERT_NE(MakePane("Q200", 1, 1, 20), nullptr);
    RODIvuviRer* titles = mgr->GetTitleMgr();
    ASSERT_EQ(FieldList(titles), kFieldList);
    ASSERT_TRUE(pane->CanEditColumnSet()) << "a set of the user";

    // The K bar after the name column.
    pane->SetHeaderColumn(1);
    pane->SendMessage(WM_COMMAND, 253, 0);
    EXPECT_EQ(FieldList(titles), "1,2,253,48,78,79,52,49,50,8,9");
    ASSERT_NE(pane->GetTitleRef(), nullptr);
    EXPECT_EQ(pane->GetTitleRef()->GetFieldID(0, 2), 253) << "the pane shows the new column";
    EXPECT_EQ(pane->GetQuoteModeData()->GetColumnWidths().GetSize(), 11);
    std::ifstream saved(home.path() / "TitleList.xml", std::ios::binary);
    std::stringstream text;
    text << saved.rdbuf();
    EXPECT_NE(text.str().find("1,2,253,48"), std::string::npos) << "the user's sets are saved";

    // Every row goes to the workbook with ten fields: not the K bar.
    qvexcel::SetOpenAfterExport(false);
    ASSERT_TRUE(InitExcelServer(0, 0));
    ASSERT_TRUE(pane->ExportToSpreadsheet(TRUE)) << qvexcel::LastError();
    const std::string path = qvexcel::LastExportPath();
    EXPECT_EQ(CellsInRow(path, 2), 10);
    EXPECT_EQ(CellsInRow(path, 2 + kListSize), 10) << "the last symbol";
    EXPECT_EQ(CellsInRow(path, 3 + kListSize), 0);
    pane->SendMessage(kMsgPaneSymbol, reinterpret_cast<WPARAM>(ids[7].c_str()), 0);
    ASSERT_TRUE(pane->ExportToSpreadsheet(FALSE));
    EXPECT_EQ(CellsInRow(qvexcel::LastExportPath(), 3), 10) << "the selected symbol";
    EXPECT_EQ(CellsInRow(qvexcel::LastExportPath(), 4), 0);
    FiniExcelServer();

    // Removing asks first: No keeps the column, Yes takes it away.
    std::vector<std::string> asked;
    pane->SetHeaderColumn(2);
    {
        ScopedResponder boxes(qvSetMessageResponder, Answer(IDNO, &asked));
        pane->SendMessage(WM_COMMAND, 8155, 0);
    }
    EXPECT_EQ(FieldList(titles), "1,2,253,48,78,79,52,49,50,8,9");
    {
        ScopedResponder boxes(qvSetMessageResponder, Answer(IDYES, &asked));
        pane->SendMessage(WM_COMMAND, 8155, 0);
    }
    EXPECT_EQ(FieldList(titles), kFieldList);
    EXPECT_EQ(asked.size(), 2u);
    // The first column is never removed, and nothing is asked.
    pane->SetHeaderColumn(0);
    pane->SendMessage(WM_COMMAND, 8155, 0);
    EXPECT_EQ(FieldList(titles), kFieldList);
    EXPECT_EQ(asked.size(), 2u);
}

TEST_F(QuoteCmd, ViewCommandsToggleTheirSettingAndShowItAsAMark) {
    ASSERT_NE(MakePane("QSUB", 1, 1, 40), nullptr);
    CQuoteModeData* data = pane->GetQuoteModeData();
    const struct {
        UINT id;
        int (*value)(CQuoteModeData*);
    } toggles[] = {
        {8031, [](CQuoteModeData* d) { return d->GetShowSubTitle(); }},
        {7503, [](CQuoteModeData* d) { return d->GetShowHeader(); }},
        {7505, [](CQuoteModeData* d) { return d->GetShowUpDownSymbol(); }},
        {7506, [](CQuoteModeData* d) { return d->GetShowSuttle(); }},
        {8057, [](CQuoteModeData* d) { return d->GetCycleMode(); }},
    };
    for (const auto& t : toggles) {
        SCOPED_TRACE(t.id);
        const int before = t.value(data) ? 1 : 0;
        EXPECT_EQ(AskState(pane, t.id).checked, before);
        pane->SendMessage(WM_COMMAND, t.id, 0);
        EXPECT_EQ(t.value(data) ? 1 : 0, 1 - before);
        EXPECT_EQ(AskState(pane, t.id).checked, 1 - before);
        pane->SendMessage(WM_COMMAND, t.id, 0);
        EXPECT_EQ(t.value(data) ? 1 : 0, before);
    }
    // Heading rows hidden: the caption rows leave the grids.
    pane->SendMessage(WM_COMMAND, 8031, 0);
    EXPECT_EQ(pane->GetShownRowCount(), 30);
    pane->SendMessage(WM_COMMAND, 8031, 0);
    EXPECT_EQ(pane->GetShownRowCount(), 32);
    // Sorting within each heading, and back.
    EXPECT_EQ(AskState(pane, 8032).checked, data->GetPartialSort() ? 0 : 1);
    pane->SendMessage(WM_COMMAND, 8033, 0);
    EXPECT_TRUE(data->GetPartialSort());
    EXPECT_EQ(AskState(pane, 8033).checked, 1);
    pane->SendMessage(WM_COMMAND, 8032, 0);
    EXPECT_FALSE(data->GetPartialSort());
    // Grids side by side: 8002 + n - 1 gives n grids.
    pane->SelectDisplayRow(pane->GetLastRow());
    for (UINT id : {8004u, 8002u}) {
        data->SetGridAlign(2);
        pane->SendMessage(WM_COMMAND, id, 0);
        EXPECT_EQ(data->GetGridAlign(), 1) << "the new grids left-aligned";
        EXPECT_EQ(pane->GetSelectedRow(), pane->GetLastRow());
        EXPECT_GE(pane->GetCursorGrid(), 0) << "the selected row stays on screen";
        EXPECT_EQ(data->GetColumn(), static_cast<int>(id) - 8001);
        EXPECT_EQ(pane->GetGridCount(), static_cast<int>(id) - 8001);
        EXPECT_EQ(AskState(pane, id).checked, 1);
        EXPECT_EQ(AskState(pane, 8003).checked, 0);
    }
    EXPECT_EQ(AskState(pane, 8008).enabled, 1) << "a user list can be edited";
}

TEST_F(QuoteCmd, FittingMakesEveryColumnAsWideAsItsWidestTextInView) {
    ASSERT_NE(MakePane("Q200", 1, 1, 20), nullptr);
    Run(5);
    CUIntArray& widths = pane->GetQuoteModeData()->GetColumnWidths();
    for (INT_PTR c = 0; c < widths.GetSize(); ++c) widths[c] = 300;
    pane->GetQuoteModeData()->SetGridAlign(2);
    pane->SendMessage(WM_COMMAND, 8007, 0);
    EXPECT_EQ(pane->GetQuoteModeData()->GetGridAlign(), 1) << "fitted columns are laid out from the left";
    CClientDC dc(pane);
    for (INT_PTR c = 0; c < widths.GetSize(); ++c) {
        EXPECT_LT(widths[c], 300u) << "forced fitting narrows column " << c;
        EXPECT_EQ(static_cast<int>(widths[c]), pane->MeasureColumn(static_cast<int>(c), &dc)) << c;
        CGridBaseWnd::Column column;
        ASSERT_TRUE(pane->GetGrid(0)->GetColumnInfo(static_cast<int>(c), &column));
        EXPECT_EQ(column.width, static_cast<int>(widths[c])) << "the grid takes the width";
    }
}

// A column of stacked field rows is as wide as the widest text of each of
// its fields, not only of the first.
TEST_F(QuoteCmd, FittingMeasuresEveryFieldRowOfAColumn) {
    ASSERT_NE(MakePane("Q200", 1, 1, 20), nullptr);
    ASSERT_TRUE(pane->ChangeColumnSet("1,2,48/2,52"));
    ASSERT_EQ(pane->GetTitleRef()->GetFieldID(1, 2), 2);
    Run(5);
    pane->SendMessage(WM_COMMAND, 8007, 0);
    const CUIntArray& widths = pane->GetQuoteModeData()->GetColumnWidths();
    ASSERT_GE(widths.GetSize(), 4);
    CClientDC dc(pane);
    int widestName = 0;
    for (int r = pane->GetTopRow(); r < pane->GetTopRow() + 20 && r < pane->GetRowCount(); ++r) {
        const int index = pane->GetRows()[static_cast<size_t>(r)].listIndex;
        CString name;
        if (index < 0 || !pane->GetQuoteModel()->GetCellText(static_cast<UINT>(index), 2, name)) continue;
        widestName = std::max(widestName, pane->CellTextWidth(2, 2, name, &dc) + 4);
    }
    ASSERT_GT(widestName, 0);
    EXPECT_GE(static_cast<int>(widths[2]), widestName) << "the names of the second field row fit";
    EXPECT_GE(widths[2], widths[1]) << "as wide as the name column";
}

// A column without a stored width (a settings record shorter than the
// column set) gets its width when the columns are fitted.
TEST_F(QuoteCmd, FittingGivesAColumnWithoutAStoredWidthItsWidth) {
    ASSERT_NE(MakePane("Q200", 1, 1, 20), nullptr);
    Run(5);
    CUIntArray& widths = pane->GetQuoteModeData()->GetColumnWidths();
    const int columns = pane->GetTitleRef()->GetFieldCount();
    ASSERT_GE(columns, 3);
    widths.SetSize(1);
    pane->SendMessage(WM_COMMAND, 8007, 0);
    ASSERT_EQ(widths.GetSize(), columns);
    CClientDC dc(pane);
    for (int c = 0; c < columns; ++c) {
        EXPECT_EQ(static_cast<int>(widths[c]), pane->MeasureColumn(c, &dc)) << c;
        CGridBaseWnd::Column column;
        ASSERT_TRUE(pane->GetGrid(0)->GetColumnInfo(c, &column));
        EXPECT_EQ(column.width, static_cast<int>(widths[c])) << "the grid takes the width";
    }
}

// Automatic paging runs its timer (8060) only while it is on, so that the
// first page turns one period after it is switched on.
TEST_F(QuoteCmd, AutomaticPagingRunsItsTimerOnlyWhileOn) {
    ASSERT_NE(MakePane("Q200", 1, 1, 20), nullptr);
    CQuoteModeData* data = pane->GetQuoteModeData();
    data->SetCycleTime(5);
    if (data->GetCycleMode()) pane->SendMessage(WM_COMMAND, 8057, 0);
    ASSERT_FALSE(data->GetCycleMode());
    EXPECT_FALSE(::KillTimer(pane->m_hWnd, CQuotePaneWnd::kCycleTimer)) << "off: no timer";
    pane->SendMessage(WM_COMMAND, 8057, 0);
    ASSERT_TRUE(data->GetCycleMode());
    EXPECT_TRUE(::KillTimer(pane->m_hWnd, CQuotePaneWnd::kCycleTimer)) << "on: the timer runs";
    pane->SendMessage(WM_COMMAND, 8057, 0);
    EXPECT_FALSE(data->GetCycleMode());
    EXPECT_FALSE(::KillTimer(pane->m_hWnd, CQuotePaneWnd::kCycleTimer)) << "off again: stopped";
    // Ending it from the list editor's question stops the timer too.
    pane->SendMessage(WM_COMMAND, 8057, 0);
    win32ui::SetDialogResponder([](const win32ui::DialogEvent& e) { win32ui::ClickDlgItem(e.hDlg, IDCANCEL); });
    std::vector<std::string> asked;
    {
        ScopedResponder boxes(qvSetMessageResponder, Answer(IDYES, &asked));
        pane->SendMessage(WM_COMMAND, 8008, 0);
    }
    win32ui::SetDialogResponder(nullptr);
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_FALSE(data->GetCycleMode());
    EXPECT_FALSE(::KillTimer(pane->m_hWnd, CQuotePaneWnd::kCycleTimer));
}

// 6118 offers the symbol of the open symbol menu's list position, else the
// selected row's; a position past the list is kept and not used.
TEST_F(QuoteCmd, AddingToAListOffersTheSymbolAtTheMenusListPosition) {
    ASSERT_NE(MakePane("Q200", 1, 1, 20), nullptr);
    Run(3);
    pane->SendMessage(kMsgPaneSymbol, reinterpret_cast<WPARAM>(ids[5].c_str()), 0);
    ASSERT_EQ(pane->GetSelectedRow(), 5);
    std::vector<std::string> offered;
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
        char text[256] = {};
        ::GetDlgItemText(e.hDlg, qvsymbolui::kAddSymbol, text, sizeof text);
        offered.push_back(text);
        win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
    });
    auto code = [&](int i) { return ids[static_cast<size_t>(i)].substr(0, ids[static_cast<size_t>(i)].find('.')); };
    const struct {
        int menuIndex;
        int offeredRow;
        int indexAfter;
    } cases[] = {{7, 7, -1}, {-1, 5, -1}, {5000, 5, 5000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.menuIndex);
        offered.clear();
        pane->SetMenuListIndex(c.menuIndex);
        pane->SendMessage(WM_COMMAND, 6118, 0);
        ASSERT_EQ(offered.size(), 1u);
        EXPECT_EQ(offered[0].substr(0, offered[0].find(' ')), code(c.offeredRow));
        EXPECT_EQ(pane->GetMenuListIndex(), c.indexAfter);
    }
    pane->SetMenuListIndex(-1);
    // The row menu's own 6118: the row clicked.
    xtpkit::SetPopupBarResponder([](CXTPPopupBar* popup) {
        return popup->FindControl(xtpControlError, 6118, FALSE, TRUE) ? 6118 : 0;
    });
    CQuoteGridWnd* grid = pane->GetGrid(0);
    RECT cell{};
    ASSERT_TRUE(grid->GetCellRect(3, 0, &cell));
    CPoint link(-1, -1);
    for (int x = cell.left; x < cell.right && link.x < 0; ++x)
        if (grid->HitTestLinkText(3, 0, CPoint(x, (cell.top + cell.bottom) / 2))) link = CPoint(x + 1, (cell.top + cell.bottom) / 2);
    ASSERT_GE(link.x, 0);
    grid->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(link.x, link.y));
    offered.clear();
    CPoint screen = link;
    grid->ClientToScreen(&screen);
    grid->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(grid->m_hWnd), MAKELPARAM(screen.x, screen.y));
    xtpkit::SetPopupBarResponder(nullptr);
    win32ui::SetDialogResponder(nullptr);
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0].substr(0, offered[0].find(' ')), code(pane->GetTopRow() + 3));
    EXPECT_EQ(grid->GetSelectedColumn(), 0) << "the clicked cell's column";
    EXPECT_EQ(pane->GetMenuListIndex(), -1);
}

// Editing the list while the pages turn by themselves asks first: No keeps
// the paging and opens nothing, Yes ends it and opens the list editor.
TEST_F(QuoteCmd, EditingTheListDuringPagingAsksFirst) {
    ASSERT_NE(MakePane("Q200", 1, 1, 20), nullptr);
    CQuoteModeData* data = pane->GetQuoteModeData();
    pane->SendMessage(WM_COMMAND, 8057, 0);
    ASSERT_TRUE(data->GetCycleMode());
    int dialogs = 0;
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
        ++dialogs;
        win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
    });
    std::vector<std::string> asked;
    {
        ScopedResponder boxes(qvSetMessageResponder, Answer(IDNO, &asked));
        pane->SendMessage(WM_COMMAND, 8008, 0);
    }
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_TRUE(data->GetCycleMode());
    EXPECT_EQ(dialogs, 0);
    {
        ScopedResponder boxes(qvSetMessageResponder, Answer(IDYES, &asked));
        pane->SendMessage(WM_COMMAND, 8008, 0);
    }
    win32ui::SetDialogResponder(nullptr);
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_FALSE(data->GetCycleMode());
    EXPECT_EQ(sorvik::test::AskState(pane, 8057).checked, 0);
    EXPECT_EQ(dialogs, 1) << "the list editor";
}

// A larger or smaller font: the settings' size steps, the grids' rows and
// the title strip follow, the reset goes back.
TEST_F(QuoteCmd, TheFontCommandsResizeTheRowsAndTheTitleStrip) {
    ASSERT_NE(MakePane("Q200", 1, 1, 20), nullptr);
    CQuoteModeData* data = pane->GetQuoteModeData();
    pane->SendMessage(WM_COMMAND, 6107, 0);
    const int size = data->GetFontSize();
    const int row = pane->GetGrid(0)->GetRowHeight();
    const int strip = pane->GetTitleBarHeight(FALSE);
    pane->SendMessage(WM_COMMAND, 6105, 0);
    EXPECT_NE(data->GetFontSize(), size);
    EXPECT_GT(pane->GetGrid(0)->GetRowHeight(), row) << "taller rows";
    EXPECT_GE(pane->GetTitleBarHeight(FALSE), strip);
    pane->SendMessage(WM_COMMAND, 6106, 0);
    EXPECT_EQ(data->GetFontSize(), size);
    EXPECT_EQ(pane->GetGrid(0)->GetRowHeight(), row) << "one step back";
    pane->SendMessage(WM_COMMAND, 6106, 0);
    EXPECT_LT(pane->GetGrid(0)->GetRowHeight(), row) << "smaller than the default";
    pane->SendMessage(WM_COMMAND, 6107, 0);
    EXPECT_EQ(pane->GetGrid(0)->GetRowHeight(), row) << "the default again";
    // The list and the column set stay the pane's.
    EXPECT_STREQ(data->GetStoredListID().GetID().GetString(), "Q200");
    EXPECT_STREQ(data->GetTitleListID().GetString(), "UQ");
}

TEST_F(QuoteCmd, ColumnButtonsShowWhileColumnsAreCutAndScrollThem) {
    ASSERT_NE(MakePane("Q200", 1, 1, 20, true, 420), nullptr);
    CQuoteColButton* back = pane->GetColumnButton(0);
    CQuoteColButton* forward = pane->GetColumnButton(1);
    ASSERT_NE(back, nullptr);
    ASSERT_NE(forward, nullptr);
    ASSERT_TRUE(forward->GetStyle() & WS_VISIBLE) << "ten columns do not fit in 420 pixels";
    EXPECT_TRUE(back->GetStyle() & WS_VISIBLE);
    EXPECT_TRUE(forward->IsWindowEnabled());
    EXPECT_FALSE(back->IsWindowEnabled()) << "nothing to go back to";
    CRect a, b, header;
    back->GetWindowRect(&a);
    forward->GetWindowRect(&b);
    EXPECT_EQ(a.Width(), 16);
    EXPECT_EQ(a.bottom, b.top) << "one above the other";
    CQuoteGridWnd* grid = pane->GetGrid(0);
    CRect gridRect;
    grid->GetWindowRect(&gridRect);
    EXPECT_GE(a.left, gridRect.right) << "beside the grid's header, not over the end of its last title";
    // Whether a column shows whole.
    auto whole = [grid](int c) {
        CGridBaseWnd::Column column;
        return grid->GetColumnInfo(c, &column) && column.visible && column.rect.right - column.rect.left >= column.width;
    };
    const int last = grid->GetColumnCount() - 1;
    ASSERT_FALSE(whole(last));
    for (int step = 0; step < 10 && forward->IsWindowEnabled(); ++step)
        pane->SendMessage(WM_COMMAND, CQuoteColButton::kForwardId, 0);
    EXPECT_TRUE(whole(last)) << "forward brings the last column in at the right end";
    EXPECT_FALSE(forward->IsWindowEnabled());
    EXPECT_TRUE(back->IsWindowEnabled());
    EXPECT_EQ(pane->GetQuoteModeData()->GetGridAlign(), 2);
    for (int step = 0; step < 10 && back->IsWindowEnabled(); ++step)
        pane->SendMessage(WM_COMMAND, CQuoteColButton::kBackId, 0);
    EXPECT_FALSE(back->IsWindowEnabled()) << "back returns to the first scrolled column";
    EXPECT_TRUE(whole(grid->GetFixedColumnCount()));
    EXPECT_FALSE(whole(last));
    EXPECT_TRUE(forward->IsWindowEnabled());
    SavePictureOf(host, pane, "quote_pane_column_buttons.png");
    // A pane wide enough for every column shows neither.
    TearDownPane();
    ASSERT_NE(MakePane("Q200", 1, 1, 20, true, 1600), nullptr);
    EXPECT_FALSE(pane->GetColumnButton(1)->GetStyle() & WS_VISIBLE);
    EXPECT_FALSE(pane->GetColumnButton(0)->GetStyle() & WS_VISIBLE);
}

// The ids, among `wanted`, of the controls a pop-up holds (in its sub-pop-ups too).
std::vector<UINT> FoundIds(CXTPPopupBar* popup, const std::vector<UINT>& wanted) {
    std::vector<UINT> ids;
    for (UINT id : wanted)
        if (popup->FindControl(xtpControlError, static_cast<int>(id), FALSE, TRUE)) ids.push_back(id);
    return ids;
}

bool Has(const std::vector<UINT>& ids, UINT id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

// A field is added from the header's menu only: the same ids routed down to
// the page's active pane, as the frame passes on a command it does not take
// (the side pane's indicator groups post 100 and 200 to the main frame),
// leave the user's set as it was.
TEST_F(QuoteCmd, FieldsAreAddedFromTheHeaderMenuNotByCommandsRoutedDownTheFrame) {
    ASSERT_NE(MakePane("Q200", 1, 1, 20), nullptr);
    RODIvuviRer* titles = mgr->GetTitleMgr();
    ASSERT_EQ(FieldList(titles), kFieldList);
    CQuoteGridWnd* grid = pane->GetGrid(0);
    RECT header{};
    ASSERT_TRUE(grid->GetColumnRect(3, &header));
    auto rightClickHeader = [&](UINT choice) {
        xtpkit::SetPopupBarResponder([choice](CXTPPopupBar*) { return static_cast<int>(choice); });
        CPoint screen((header.left + header.right) / 2, 3);
        grid->ClientToScreen(&screen);
        grid->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(grid->m_hWnd), MAKELPARAM(screen.x, screen.y));
        xtpkit::SetPopupBarResponder(nullptr);
    };
    for (UINT id : {100u, 200u, 253u}) {
        pane->OnCmdMsg(id, CN_COMMAND, nullptr, nullptr);
        EXPECT_EQ(FieldList(titles), kFieldList) << id;
    }
    // Chosen in the header's menu: the K bar after column 3.
    rightClickHeader(253);
    EXPECT_EQ(FieldList(titles), "1,2,48,78,253,79,52,49,50,8,9");
    // A header menu closed without a choice keeps nothing for later commands.
    rightClickHeader(0);
    pane->OnCmdMsg(200, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(FieldList(titles), "1,2,48,78,253,79,52,49,50,8,9");
}

TEST_F(QuoteCmd, RightClicksOfferTheSymbolMenuThePaneMenuAndTheHeaderMenu) {
    ASSERT_NE(MakePane("Q200", 1, 1, 20), nullptr);
    CQuoteGridWnd* grid = pane->GetGrid(0);
    std::vector<UINT> ids;
    const std::vector<UINT> wanted = {6118, 8008, 8034, 8002, 8031, 7503, 8057, 8007, 6105, 8035, 7502, 8155, 253};
    xtpkit::SetPopupBarResponder([&](CXTPPopupBar* popup) {
        ids = FoundIds(popup, wanted);
        return 0;
    });
    auto rightClick = [&](CPoint client) {
        CPoint screen = client;
        grid->ClientToScreen(&screen);
        grid->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(grid->m_hWnd), MAKELPARAM(screen.x, screen.y));
    };
    // The code of row 3 is a link: the pointer on it, then a right click.
    RECT cell{};
    ASSERT_TRUE(grid->GetCellRect(3, 0, &cell));
    CPoint link(-1, -1);
    for (int x = cell.left; x < cell.right && link.x < 0; ++x)
        if (grid->HitTestLinkText(3, 0, CPoint(x, (cell.top + cell.bottom) / 2))) link = CPoint(x + 1, (cell.top + cell.bottom) / 2);
    ASSERT_GE(link.x, 0);
    grid->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(link.x, link.y));
    ASSERT_EQ(grid->GetHoverColumn(), 0);
    rightClick(link);
    EXPECT_TRUE(Has(ids, 6118)) << "add to a list";
    EXPECT_TRUE(Has(ids, 8008)) << "edit the user list";
    EXPECT_FALSE(Has(ids, 8034)) << "not the pane menu";
    EXPECT_EQ(pane->GetSelectedRow(), 3) << "the row of the menu is selected";
    EXPECT_TRUE(pane->GetMenuSymbol().IsEmpty()) << "the menu's symbol is not kept";

    // A price cell: the pane menu.
    grid->SendMessage(WM_MOUSELEAVE, 0, 0);
    ASSERT_TRUE(grid->GetCellRect(5, 4, &cell));
    rightClick(CPoint((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2));
    for (UINT id : {8002u, 8031u, 7503u, 8057u, 8008u, 8007u, 6105u, 6118u, 8034u, 8035u, 7502u})
        EXPECT_TRUE(Has(ids, id)) << id;

    // A header cell: removing the column and the fields to insert.
    RECT header{};
    ASSERT_TRUE(grid->GetColumnRect(3, &header));
    int headerColumn = -1;
    xtpkit::SetPopupBarResponder([&](CXTPPopupBar* popup) {
        ids = FoundIds(popup, wanted);
        headerColumn = pane->GetHeaderColumn();
        return 0;
    });
    rightClick(CPoint((header.left + header.right) / 2, 3));
    EXPECT_TRUE(Has(ids, 8155));
    EXPECT_TRUE(Has(ids, 253)) << "a field of a field group";
    EXPECT_EQ(headerColumn, 3);
    EXPECT_EQ(pane->GetHeaderColumn(), -1) << "forgotten once the menu closed";
    xtpkit::SetPopupBarResponder([&](CXTPPopupBar* popup) {
        ids = FoundIds(popup, wanted);
        return 0;
    });

    // Another window asks for a listed symbol's menu at a point.
    ids.clear();
    pane->SendMessage(0x64a7, reinterpret_cast<WPARAM>(""), MAKELPARAM(10, 10));
    EXPECT_TRUE(ids.empty()) << "no symbol, no menu";
    pane->SendMessage(0x64a7, reinterpret_cast<WPARAM>(this->ids[12].c_str()), MAKELPARAM(10, 10));
    EXPECT_TRUE(Has(ids, 6118));
    EXPECT_EQ(pane->GetSelectedRow(), 12);
    xtpkit::SetPopupBarResponder(nullptr);
}

TEST_F(QuoteCmd, TheListEditOperationsChangeTheUserListAndItsRows) {
    ASSERT_NE(MakePane("Q200", 1, 1, 20), nullptr);
    CStockList* list = pane->GetStockList();
    pane->SendMessage(kMsgPaneSymbol, reinterpret_cast<WPARAM>(ids[5].c_str()), 0);
    ASSERT_EQ(pane->GetSelectedRow(), 5);
    CString current;
    BOOL atTop = TRUE, atBottom = TRUE;

    pane->DeleteCurrentSymbol(current, atTop, atBottom);
    EXPECT_EQ(list->GetCount(), kListSize - 1);
    EXPECT_EQ(std::string(current.GetString()), ids[6]) << "the next symbol takes the row";
    EXPECT_EQ(std::string(pane->GetRows()[5].text.GetString()), ids[6]);
    EXPECT_FALSE(atTop);
    EXPECT_FALSE(atBottom);

    pane->MoveCurrentSymbolUp(current, atTop, atBottom);
    EXPECT_EQ(std::string(current.GetString()), ids[6]);
    EXPECT_EQ(pane->GetSelectedRow(), 4);
    EXPECT_EQ(std::string(pane->GetRows()[5].text.GetString()), ids[4]);

    pane->InsertSymbolAfterCurrent(ids[5].c_str(), current, atTop, atBottom);
    EXPECT_EQ(list->GetCount(), kListSize);
    EXPECT_EQ(std::string(current.GetString()), ids[5]);
    EXPECT_EQ(std::string(pane->GetRows()[5].text.GetString()), ids[5]);

    // A symbol listed already is only selected, and the user is told.
    std::vector<std::string> told;
    {
        ScopedResponder boxes(qvSetMessageResponder, Answer(IDOK, &told));
        pane->InsertSymbolAtCurrent(ids[100].c_str(), current, atTop, atBottom);
    }
    EXPECT_EQ(told.size(), 1u);
    EXPECT_EQ(list->GetCount(), kListSize);
    EXPECT_EQ(pane->GetSelectedRow(), 100);

    // The first row: moving up changes nothing.
    pane->SendMessage(kMsgPaneSymbol, reinterpret_cast<WPARAM>(ids[0].c_str()), 0);
    pane->MoveCurrentSymbolUp(current, atTop, atBottom);
    EXPECT_TRUE(atTop);
    EXPECT_EQ(std::string(pane->GetRows()[0].text.GetString()), ids[0]);

    // The Delete key removes the selected symbol and saves the list; a
    // selection scrolled out of view is shown again.
    pane->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), 0);
    ASSERT_LT(pane->GetCursorGrid(), 0);
    pane->SendMessage(WM_KEYDOWN, VK_DELETE, 1);
    EXPECT_EQ(list->GetCount(), kListSize - 1);
    EXPECT_EQ(pane->GetCursorGrid(), 0);
    EXPECT_EQ(pane->GetTopRow(), 0);
    EXPECT_EQ(std::string(pane->SymbolOfRow(pane->GetSelectedRow()).GetString()), ids[1]);
    std::ifstream saved(home.path() / "SymbolList.xml", std::ios::binary);
    std::stringstream text;
    text << saved.rdbuf();
    const std::string all = text.str();
    const size_t start = all.find("ID=\"Q200\"");
    ASSERT_NE(start, std::string::npos);
    const std::string q200 = all.substr(start, all.find("</List>", start) - start);
    EXPECT_EQ(q200.find(ids[0]), std::string::npos) << "gone from the saved list";
    EXPECT_NE(q200.find(ids[1]), std::string::npos);
}

// Put after the only symbol of a list, a symbol leaves the selection on
// the one that was there; with two or more it becomes the selection.
TEST_F(QuoteCmd, InsertingAfterTheOnlySymbolKeepsTheSelection) {
    ASSERT_NE(MakePane("Q200", 1, 1, 20), nullptr);
    CStockList* list = pane->GetStockList();
    CString current;
    BOOL atTop = TRUE, atBottom = TRUE;
    pane->SendMessage(kMsgPaneSymbol, reinterpret_cast<WPARAM>(ids[0].c_str()), 0);
    while (list->GetCount() > 1) pane->DeleteCurrentSymbol(current, atTop, atBottom);
    ASSERT_EQ(list->GetCount(), 1);
    const std::string only = pane->SymbolOfRow(pane->GetSelectedRow()).GetString();
    pane->InsertSymbolAfterCurrent(ids[1].c_str(), current, atTop, atBottom);
    EXPECT_EQ(list->GetCount(), 2);
    EXPECT_EQ(std::string(current.GetString()), only);
    EXPECT_TRUE(atTop);
    EXPECT_FALSE(atBottom);
    pane->InsertSymbolAfterCurrent(ids[2].c_str(), current, atTop, atBottom);
    EXPECT_EQ(list->GetCount(), 3);
    EXPECT_EQ(std::string(current.GetString()), ids[2]) << "the new row is selected";
}

// A move with the selection on a heading row moves the nearest symbol in
// the direction of the move.
TEST_F(QuoteCmd, MovingFromAHeadingRowMovesTheNearestSymbol) {
    ASSERT_NE(MakePane("QSUB", 1, 1, 40), nullptr);
    int heading = -1;
    for (int r = 1; r <= pane->GetLastRow() && heading < 0; ++r)
        if (pane->SymbolOfRow(r).IsEmpty()) heading = r;
    ASSERT_GT(heading, 1) << "the second heading row";
    const std::string above = pane->SymbolOfRow(heading - 1).GetString();
    const std::string twoAbove = pane->SymbolOfRow(heading - 2).GetString();
    ASSERT_FALSE(above.empty());
    ASSERT_FALSE(twoAbove.empty());
    pane->SelectDisplayRow(heading);
    CString current;
    BOOL atTop = TRUE, atBottom = TRUE;
    pane->MoveCurrentSymbolUp(current, atTop, atBottom);
    EXPECT_EQ(std::string(pane->SymbolOfRow(heading - 2).GetString()), above);
    EXPECT_EQ(std::string(pane->SymbolOfRow(heading - 1).GetString()), twoAbove);
    EXPECT_EQ(std::string(current.GetString()), above) << "the moved symbol is selected";
}

} // namespace
} // namespace panetest

namespace panetest {
namespace {

// Editing a sorted user list keeps it sorted: the inserted symbol takes its
// place in the order and the rows stay ordered.
TEST_F(QuoteCmd, AnEditOfASortedListKeepsItSorted) {
    ASSERT_NE(MakePane("Q200", 1, 1, 20), nullptr);
    ASSERT_TRUE(pane->RequestSort(48, 1));
    for (int i = 0; i < 10 && pane->GetRows().front().sortValue == -2147483648.0; ++i) Run(1);
    ASSERT_EQ(pane->GetSortState(), 1);
    pane->SendMessage(kMsgPaneSymbol, reinterpret_cast<WPARAM>(ids[5].c_str()), 0);
    CString current;
    BOOL atTop = TRUE, atBottom = TRUE;
    pane->InsertSymbolAfterCurrent(ids[250].c_str(), current, atTop, atBottom);
    Run(1);
    EXPECT_EQ(pane->GetSortState(), 1);
    // The rows in the order of their prices, the largest first (a symbol
    // whose quote has not come yet after them).
    double last = 1e300;
    int ordered = 0;
    bool inserted = false;
    for (const QuoteRowEntry& row : pane->GetRows()) {
        inserted = inserted || row.text == ids[250].c_str();
        if (row.listIndex < 0 || row.listIndex >= 10000 || row.sortValue == -2147483648.0) continue;
        EXPECT_LE(row.sortValue, last) << row.text.GetString();
        last = row.sortValue;
        ++ordered;
    }
    EXPECT_TRUE(inserted);
    EXPECT_GT(ordered, 100);
    EXPECT_EQ(pane->GetQuoteModeData()->GetSortIdx().GetSize(), pane->GetRowCount()) << "the new order is kept";
}

} // namespace
} // namespace panetest
