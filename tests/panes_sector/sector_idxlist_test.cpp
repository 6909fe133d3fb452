// The member list of the sector pane's index windows as its user reaches
// it: the name is a link (hover underline, a click selects and publishes the
// member, the right button gives the symbol's menu), other cells are no
// link, tips carry no text, the derived columns sort by their own texts and
// keep their change highlight for one to two seconds.
#include "panes/sector/sectoridxinfo.h"
#include "panes/sector/sectormodedata.h"
#include "panes/sector/sectorpanewnd.h"

#include "common/paint/quotecell.h"
#include "common/paint/quotetablemodel.h"
#include "dizi/fontref.h"
#include "kit/xtpcommandbars.h"
#include "kit/xtpcommandbarsbar.h"
#include "kit/xtpcommandbarscontrols.h"
#include "pane_fixtures.h"
#include "qvstock/stockkey.h"
#include "resources/strings.h"
#include "win32/timeutil.h"
#include "win32/wndtest.h"
#include "sector_settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

class SectorIdxMemberList : public sorvik::test::PaneFrameFixture {
protected:
    SectorIdxMemberList() : PaneFrameFixture({.afterConnect = false}) {}
    CSectorPaneWnd* MakeMemberPane(int fiTab) {
        auto* data = NewSectorSettings();
        data->SetActiveSymbolID(0, "TSE23.TW");
        data->SetFITabType(fiTab);
        return PaneFrameFixture::MakePane<CSectorPaneWnd>(9, data, 760, 520, "sector pane");
    }
    static void ShowInfo(CSectorIdxInfo& info, int width, int height) {
        info.MoveWindow(0, 0, width, height, TRUE);
        info.ShowWindow(SW_SHOW);
        info.BringWindowToTop();
        info.Activate(TRUE);
    }
    // A point on the name of shown row `row` (just after the row mark).
    static CPoint OnName(CSectorIdxListWnd& list, int row) {
        RECT cell{};
        EXPECT_TRUE(list.GetCellRect(row, 0, &cell));
        CClientDC dc(&list);
        CFontRef* font = list.GetModeData()->GetFont(0);
        const int mark = static_cast<int>(font->CalcTextSizeCached(&dc, GetRowMarkText(&list)).cx);
        return CPoint(cell.left + mark + 4, (cell.top + cell.bottom) / 2);
    }
};

TEST_F(SectorIdxMemberList, TheNameIsTheLinkAndNoOtherCell) {
    CSectorPaneWnd* pane = MakeMemberPane(0);
    ASSERT_NE(pane, nullptr);
    CSectorIdxInfoFI& fi = pane->GetIdxInfoFI();
    ShowInfo(fi, 420, 300);
    Run(5);
    CSectorIdxListWnd& list = fi.GetList();
    ASSERT_GT(fi.GetMemberIds().size(), 4u);
    ASSERT_EQ(list.GetColumnFieldId(0), 2);

    // the pointer on row 2's name sets the hover; on the change ratio it ends
    const CPoint name = OnName(list, 2);
    list.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(name.x, name.y));
    EXPECT_EQ(list.GetHoverRow(), 2);
    // right of the name's text, still in its cell: no link
    RECT nameCell{};
    ASSERT_TRUE(list.GetCellRect(2, 0, &nameCell));
    list.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(nameCell.right - 2, name.y));
    EXPECT_EQ(list.GetHoverRow(), -1);
    list.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(name.x, name.y));
    EXPECT_EQ(list.GetHoverRow(), 2);
    RECT ratio{};
    ASSERT_TRUE(list.GetCellRect(2, 1, &ratio));
    list.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(ratio.left + 4, (ratio.top + ratio.bottom) / 2));
    EXPECT_EQ(list.GetHoverRow(), -1);
    // a press on a cell off the name does nothing
    list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(ratio.left + 4, (ratio.top + ratio.bottom) / 2));
    list.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(ratio.left + 4, (ratio.top + ratio.bottom) / 2));
    EXPECT_EQ(fi.GetSelectedRow(), 0);
    EXPECT_EQ(pane->GetSettings()->GetActiveSymbolID(1), fi.GetMemberIds()[0]);

    // a press on the name selects the member and keeps it in the settings
    list.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(name.x, name.y));
    list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(name.x, name.y));
    list.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(name.x, name.y));
    EXPECT_EQ(fi.GetSelectedRow(), 2);
    EXPECT_EQ(list.GetSelectedRow(), 2);
    EXPECT_EQ(pane->GetSettings()->GetActiveSymbolID(1), fi.GetMemberIds()[2]);
    list.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(name.x, name.y));
    ASSERT_EQ(list.GetHoverRow(), 2);
    SavePicture(fi.m_hWnd, "sector-idxlist-hover.png");

    // the right button on the name gives the symbol's menu: the main frame's
    // commands (none without a main frame), then add to a list and the id
    std::vector<int> ids;
    int menus = 0;
    xtpkit::SetPopupBarResponder([&](CXTPPopupBar* popup) {
        ++menus;
        for (int i = 0; i < popup->GetControlCount(); ++i) ids.push_back(popup->GetControl(i)->GetID());
        return 0;
    });
    CPoint screen = name;
    list.ClientToScreen(&screen);
    list.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list.m_hWnd), MAKELPARAM(screen.x, screen.y));
    xtpkit::SetPopupBarResponder(nullptr);
    EXPECT_EQ(menus, 1);
    EXPECT_EQ(ids, (std::vector<int>{6120, 6426}));
    // off the name the right button goes up to the pane's own menu
    ids.clear();
    xtpkit::SetPopupBarResponder([&](CXTPPopupBar* popup) {
        for (int i = 0; i < popup->GetControlCount(); ++i) ids.push_back(popup->GetControl(i)->GetID());
        return 0;
    });
    CPoint off(ratio.left + 4, (ratio.top + ratio.bottom) / 2);
    list.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(off.x, off.y));
    list.ClientToScreen(&off);
    list.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list.m_hWnd), MAKELPARAM(off.x, off.y));
    xtpkit::SetPopupBarResponder(nullptr);
    EXPECT_NE(std::find(ids.begin(), ids.end(), 6115), ids.end());
    EXPECT_EQ(std::find(ids.begin(), ids.end(), 6426), ids.end());

    // tips answer over names, without a text
    TOOLINFO info{};
    EXPECT_EQ(list.OnToolHitTest(name, &info), 102);
    NMTTDISPINFOA request{};
    request.hdr.hwndFrom = nullptr;
    request.hdr.idFrom = 102;
    request.hdr.code = TTN_NEEDTEXTA;
    list.SendMessage(WM_NOTIFY, 102, reinterpret_cast<LPARAM>(&request));
    EXPECT_EQ(request.lpszText, nullptr);
    EXPECT_EQ(list.OnToolHitTest(CPoint(ratio.left + 4, ratio.top + 2), &info), -1);
}

TEST_F(SectorIdxMemberList, DerivedColumnsSortByTheirTextsAndTheirHighlightEnds) {
    CSectorPaneWnd* pane = MakeMemberPane(1);
    ASSERT_NE(pane, nullptr);
    CSectorIdxInfoFI& fi = pane->GetIdxInfoFI();
    ShowInfo(fi, 420, 300);
    Run(5);
    CSectorIdxListWnd& list = fi.GetList();
    ASSERT_EQ(list.FindColumnOfField(159), 2);
    list.SetSortState(2, 1);
    list.ApplySort();
    const auto& sorted = list.GetSortBuffer();
    ASSERT_FALSE(sorted.empty());
    for (const auto& record : sorted) {
        CStockKey* key = list.GetStockKeyOf(fi.GetMemberIds()[static_cast<size_t>(record.modelRow)]);
        ASSERT_NE(key, nullptr);
        const CString text = CSectorIdxListWnd::GetDerivedFieldText(key, 159);
        EXPECT_EQ(record.texts[2], text);
        EXPECT_DOUBLE_EQ(record.values[2], text == "--" ? -2147483648.0 : std::atof(text.GetString()));
    }
    for (size_t i = 1; i < sorted.size(); ++i) EXPECT_GE(sorted[i - 1].values[2], sorted[i].values[2]);

    // every text is new: each shown derived cell is marked for a second
    list.ResetDerivedTexts(FALSE);
    list.MarkDerivedChanges();
    const CString first = list.GetRowSymbol(list.GetTopRow());
    EXPECT_TRUE(list.IsDerivedMarked(first, 159));
    EXPECT_TRUE(list.IsDerivedMarked(first, -1034));
    EXPECT_FALSE(list.IsDerivedMarked(first, 48));
    list.Invalidate();
    Run(0);
    SavePicture(fi.m_hWnd, "sector-idxlist-derived-marked.png");
    const long long now = static_cast<long long>(std::time(nullptr));
    EXPECT_FALSE(list.ExpireDerivedMarks(now));   // not yet over
    EXPECT_TRUE(list.IsDerivedMarked(first, 159));
    EXPECT_TRUE(list.ExpireDerivedMarks(now + 2));
    EXPECT_FALSE(list.IsDerivedMarked(first, 159));
    // scrolling ends the highlight of the shown rows at once
    list.ResetDerivedTexts(FALSE);
    list.MarkDerivedChanges();
    list.SetTopRow(0);
    EXPECT_FALSE(list.IsDerivedMarked(first, 159));
}

// A changed quote cell keeps its mark while its end (one second after the
// change) has not passed, and loses it on the first timer tick after; the
// pointer leaving the list ends its hover even where the cursor still lies
// over the list; a member without a pool key still sorts by its model cell.
TEST_F(SectorIdxMemberList, AChangedCellKeepsItsMarkUntilItsEndHasPassed) {
    CSectorPaneWnd* pane = MakeMemberPane(0);
    ASSERT_NE(pane, nullptr);
    CSectorIdxInfo& lower = pane->GetIdxInfo();
    lower.SetTabType(0);   // the current sector's members, then column set 1
    ShowInfo(lower, 560, 300);
    lower.SelectTab(1);
    Run(2);
    CSectorIdxListWnd& list = lower.GetList();
    CQuoteTableModel* model = list.GetModel();
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(list.GetColumnFieldId(3), 48);
    const int row = list.GetRowModelIndex(list.GetTopRow());
    CStockKey* key = list.GetStockKeyOf(list.GetRowSymbol(list.GetTopRow()));
    ASSERT_NE(key, nullptr);

    win32::Clock::SetTestTime((win32::Clock::NowMicros() / 1000000 + 1) * 1000000);   // a whole second
    model->UpdateRow(key, nullptr, nullptr, CQuoteUpdateContext(), static_cast<UINT>(row), nullptr, TRUE, 48);
    ASSERT_EQ(model->GetCellMark(static_cast<UINT>(row), 48), 1);
    struct Step {
        int64_t advance;   // microseconds before the tick
        int mark;
    };
    for (const Step& step : {Step{0, 1}, Step{1000000, 1}, Step{1000000, 0}}) {
        win32::Clock::Advance(step.advance);
        list.SendMessage(WM_TIMER, CSymbolPoolGridWnd::kFlashTimer, 0);
        EXPECT_EQ(model->GetCellMark(static_cast<UINT>(row), 48), step.mark) << step.advance;
    }

    // the hover ends when the pointer leaves, wherever the cursor lies
    const CPoint name = OnName(list, 0);
    list.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(name.x, name.y));
    ASSERT_EQ(list.GetHoverRow(), 0);
    CPoint screen = name;
    list.ClientToScreen(&screen);
    ::SetCursorPos(screen.x, screen.y);
    list.SendMessage(WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(list.GetHoverRow(), -1);

    // a member the pool holds no key for still sorts by its model cell
    std::vector<CString> ids = list.GetSymbols();
    ids[0] = "ZZ9999.TW";
    list.SetSymbols(ids);
    ASSERT_EQ(list.GetStockKeyOf(ids[0]), nullptr);
    list.SetSortState(3, 1);
    list.ApplySort();
    CString text;
    const double expected = CSymbolPoolGridWnd::ParseSortValue(48, model->GetCellValue(0, 48, 0, text), text);
    ASSERT_NE(expected, 0.0);
    const auto& sorted = list.GetSortBuffer();
    auto record = std::find_if(sorted.begin(), sorted.end(), [](const auto& r) { return r.modelRow == 0; });
    ASSERT_NE(record, sorted.end());
    EXPECT_EQ(record->fields[3], 48);
    EXPECT_DOUBLE_EQ(record->values[3], expected);
    EXPECT_EQ(record->texts[3], text);
}

} // namespace

namespace {

// The sector pane's own member list (8421) as the user reaches it.
class SectorMemberListReach : public sorvik::test::PaneFrameFixture {
protected:
    SectorMemberListReach() : PaneFrameFixture({.afterConnect = false}) {}
    CSectorPaneWnd* MakeSectorPane() {
        auto* data = NewSectorSettings();
        return PaneFrameFixture::MakePane<CSectorPaneWnd>(9, data, 760, 520, "sector pane");
    }
    // The ids of the menu a right-click at a client point of the list opens.
    static std::vector<int> MenuAt(CSectorMemberListWnd& list, CPoint at) {
        std::vector<int> ids;
        xtpkit::SetPopupBarResponder([&](CXTPPopupBar* popup) {
            for (int i = 0; i < popup->GetControlCount(); ++i) ids.push_back(popup->GetControl(i)->GetID());
            return 0;
        });
        list.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
        list.ClientToScreen(&at);
        list.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list.m_hWnd), MAKELPARAM(at.x, at.y));
        xtpkit::SetPopupBarResponder(nullptr);
        return ids;
    }
    static bool Has(const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }
};

TEST_F(SectorMemberListReach, TheRightButtonOnANameGivesTheSymbolsMenuElsewhereThePanes) {
    CSectorPaneWnd* pane = MakeSectorPane();
    ASSERT_NE(pane, nullptr);
    Run(5);
    CSectorMemberListWnd& list = pane->GetMemberList();
    ASSERT_GT(list.GetRowCount(), 3);
    RECT name{}, price{};
    ASSERT_TRUE(list.GetCellRect(1, 0, &name));
    ASSERT_TRUE(list.GetCellRect(1, 2, &price));
    const std::vector<int> symbol = MenuAt(list, CPoint((name.left + name.right) / 2, (name.top + name.bottom) / 2));
    EXPECT_TRUE(Has(symbol, 6120));   // add to a list
    EXPECT_TRUE(Has(symbol, 6426));   // the symbol id
    EXPECT_FALSE(Has(symbol, 6115));
    const std::vector<int> paneMenu = MenuAt(list, CPoint(price.right - 4, (price.top + price.bottom) / 2));
    EXPECT_TRUE(Has(paneMenu, 6115));   // the pane's settings
    EXPECT_FALSE(Has(paneMenu, 6426));
    // a press on the price is no link: the selection stays
    const int selected = list.GetSelectedRow();
    list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(price.right - 4, (price.top + price.bottom) / 2));
    list.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(price.right - 4, (price.top + price.bottom) / 2));
    EXPECT_EQ(list.GetSelectedRow(), selected);
    list.Invalidate();
    Run(0);
    SavePicture(pane->m_hWnd, "sector-memberlist.png");
}

TEST_F(SectorMemberListReach, TheCycleButtonBelowTheScrollBarSwitchesPaging) {
    CSectorPaneWnd* pane = MakeSectorPane();
    ASSERT_NE(pane, nullptr);
    Run(5);
    CSectorMemberListWnd& list = pane->GetMemberList();
    // fewer rows than sectors: the scroll bar and the cycle button show
    CRect r;
    list.GetWindowRect(&r);
    list.GetParent()->ScreenToClient(&r);
    list.MoveWindow(r.left, r.top, r.Width(), list.GetHeaderHeight() + 5 * list.GetRowHeight(), TRUE);
    ASSERT_TRUE(list.NeedsScrollBar());
    CWnd* button = list.GetDlgItem(CSectorMemberListWnd::kCycleButtonId);
    CWnd* bar = list.GetDlgItem(CSectorMemberListWnd::kScrollBarId);
    ASSERT_NE(button, nullptr);
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(button->IsWindowVisible());
    CRect b, s, client;
    button->GetWindowRect(&b);
    bar->GetWindowRect(&s);
    list.GetClientRect(&client);
    EXPECT_EQ(b.top, s.bottom);   // the button right under the bar
    EXPECT_EQ(b.Width(), 16);
    // the columns end left of the bar
    list.ScreenToClient(&s);
    for (int c = 0; c < list.GetColumnCount(); ++c) {
        RECT cell{};
        if (list.IsColumnShown(c) && list.GetCellRect(0, c, &cell)) EXPECT_LE(cell.right, s.left) << c;
    }
    list.Invalidate();
    Run(0);
    SavePicture(list.m_hWnd, "sector-memberlist-scrolling.png");
    // a click on it pages on a timer and keeps the switch in the settings
    const BOOL before = list.IsCycling();
    list.SendMessage(WM_COMMAND, MAKEWPARAM(CSectorMemberListWnd::kCycleButtonId, BN_CLICKED),
                     reinterpret_cast<LPARAM>(button->m_hWnd));
    EXPECT_NE(list.IsCycling(), before);
    EXPECT_EQ(pane->GetSettings()->GetCycleMode(), list.IsCycling() ? 1 : 0);
    EXPECT_EQ(button->SendMessage(BM_GETCHECK, 0, 0), list.IsCycling() ? 1 : 0);
    const int top = list.GetTopRow();
    list.SendMessage(WM_TIMER, CSectorMemberListWnd::kCycleTimer, 0);
    if (list.IsCycling())
        EXPECT_NE(list.GetTopRow(), top);
    // the right button pauses cycling while its menu is open and restores it
    xtpkit::SetPopupBarResponder([&](CXTPPopupBar*) {
        EXPECT_FALSE(list.IsCycling());
        return 0;
    });
    RECT name{};
    ASSERT_TRUE(list.GetCellRect(1, 0, &name));
    CPoint at((name.left + name.right) / 2, (name.top + name.bottom) / 2);
    list.ClientToScreen(&at);
    const BOOL cycling = list.IsCycling();
    list.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list.m_hWnd), MAKELPARAM(at.x, at.y));
    xtpkit::SetPopupBarResponder(nullptr);
    EXPECT_EQ(list.IsCycling(), cycling);
}

} // namespace
