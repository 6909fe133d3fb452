// The order-queue window: cells rebuilt from a queue record and its
// commands, the highlights' expiry, the volume texts, and the window on the
// simulated market as a kind of the tick pane.
#include "panes/tick/bidask/tickbaorderqueuewnd.h"

#include "panes/tick/pane/tickmodesheet.h"
#include "qvstock/qvdefs.h"
#include "resources/strings.h"
#include "qvstock/stockkey.h"
#include "tick_pane_fixture.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace ticktest {
namespace {

using Q = CTickBAOrderQueueWnd;

COrderQueueCmd* Command(int type, std::vector<const char*> data) {
    auto* cmd = new COrderQueueCmd;
    cmd->Type = type;
    cmd->Cnt = static_cast<int>(data.size());
    for (const char* d : data) cmd->Data.Add(d);
    return cmd;
}

struct CellCase {
    const char* name;
    std::vector<uint32_t> vols;
    std::vector<COrderQueueCmd*> cmds;
    std::vector<COrderCell> cells;   // volume, state, change
    int total;
};

bool Same(const std::vector<COrderCell>& a, const std::vector<COrderCell>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].volume != b[i].volume || a[i].state != b[i].state || a[i].change != b[i].change) return false;
    return true;
}

std::string Text(const std::vector<COrderCell>& cells) {
    std::string s;
    for (const COrderCell& c : cells)
        s += "(" + std::to_string(c.volume) + "," + std::to_string(c.state) + "," + std::to_string(c.change) + ")";
    return s;
}

TEST(OrderQueueCells, CommandsMarkTheCells) {
    CellCase cases[] = {
        {"volumes only", {10, 20}, {}, {{10, 0, 0}, {20, 0, 0}}, 0},
        {"added", {10}, {Command(1, {"5", "7"})}, {{10, 0, 0}, {5, 1, 0}, {7, 1, 0}}, 0},
        {"dealt from the head", {1, 2, 3}, {Command(4, {"2", "1", "0"})}, {{1, 3, 0}, {2, 3, 0}, {3, 3, 0}}, 0},
        {"dealt and cancelled", {1, 2, 3, 4, 5, 6}, {Command(4, {"5", "0"})},
         {{1, 3, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}, {6, 4, 0}}, 0},
        {"walk stops below the counter", {1, 2, 3, 4}, {Command(4, {"0", "3"})},
         {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 4, 0}}, 0},
        {"index out of range ends the walk", {1, 2}, {Command(4, {"0", "9"})}, {{1, 0, 0}, {2, 0, 0}}, 0},
        {"changed", {100, 100, 100}, {Command(3, {"2,60"})}, {{100, 0, 0}, {100, 0, 0}, {60, 2, 40}}, 0},
        {"changed to a fraction", {100, 100, 100}, {Command(3, {"2,-40", "9,1", "bad"})},
         {{100, 0, 0}, {100, 0, 0}, {-40, 2, 100}}, 0},
        {"total", {1}, {Command(5, {"77"}), Command(2, {})}, {{1, 0, 0}}, 77},
        {"negative total", {1}, {Command(5, {"-3"})}, {{1, 0, 0}}, 0},
    };
    for (CellCase& c : cases) {
        COrderQueueData record;
        record.Price = "581.00";
        record.TotalVolCnt = static_cast<int>(c.vols.size());
        record.Vols = c.vols;
        record.UpdateCmd = c.cmds;
        std::vector<COrderCell> cells{{9, 9, 9}};
        int total = -1;
        Q::RebuildCells(record, cells, total);
        EXPECT_TRUE(Same(cells, c.cells)) << c.name << ": " << Text(cells);
        EXPECT_EQ(total, c.total) << c.name;
    }
}

TEST(OrderQueueCells, ExpiryDropsTheGoneAndCalmsTheRest) {
    std::vector<COrderCell> cells = {{1, 3, 0}, {2, 1, 0}, {3, 4, 0}, {4, 2, 7}, {5, 0, 0}};
    Q::ExpireCells(cells);
    EXPECT_TRUE(Same(cells, {{2, 0, 0}, {4, 0, 7}, {5, 0, 0}})) << Text(cells);
}

TEST(OrderQueueCells, VolumeTexts) {
    const std::pair<int, const char*> rows[] = {{0, "0"}, {499, "499"}, {-25, "0.25"}, {-40, "0.40"}, {-5, "0.5"},
                                                {-125, "0.125"}};
    for (const auto& [v, text] : rows) EXPECT_STREQ(Q::FormatVolume(v), text) << v;
}

class OrderQueueWindow : public TickPaneFixture {};

// The queues of a listed stock at its best prices: the cells hold the
// stream's orders, their sum is the best level's volume, and a later book
// at the same price shows what changed.
TEST_F(OrderQueueWindow, ShowsTheQueuesOfTheBestPrices) {
    auto* w = dynamic_cast<Q*>(ShowSubKind("2330.TW", Q::kKind));
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->GetSafeHwnd(), nullptr);
    Run(30);
    CStockKey* key = w->GetStockKey();
    ASSERT_NE(key, nullptr);
    if (w->GetBAVertical() == 0) w->SendMessage(WM_COMMAND, Q::kCmdLayout, 0);
    ASSERT_EQ(w->GetBAVertical(), 1);
    EXPECT_LE(w->GetArea(0).bottom, w->GetArea(1).top + 1) << "bid above ask";
    w->OnSymbolChanged();
    // What stays in the queue (dealt and cancelled orders are marked, not
    // gone yet) sums to the best level's volume.
    const int volumeField[2] = {22, 32};
    for (int side = 0; side < 2; ++side) {
        const auto& cells = w->GetCells(side);
        ASSERT_FALSE(cells.empty()) << side;
        long long sum = 0;
        for (const COrderCell& c : cells)
            if (c.state != 3 && c.state != 4) sum += c.volume;
        EXPECT_EQ(sum, key->GetField(volumeField[side])) << side;
        EXPECT_GE(w->GetTotal(side), 1) << side;
    }
    // Later books mark what changed until a second has passed.
    bool marked = false;
    for (int i = 0; i < 40 && !marked; ++i) {
        Run(5);
        for (int side = 0; side < 2; ++side)
            for (const COrderCell& c : w->GetCells(side)) marked = marked || c.state != 0;
    }
    EXPECT_TRUE(marked);
    SavePanePicture("tick-orderqueue-stacked.png");
    w->AgeHighlights(Q::kHighlightMs);
    w->SendMessage(Q::kMsgExpire, 0, 0);
    w->SendMessage(Q::kMsgExpire, 1, 0);
    for (int side = 0; side < 2; ++side) {
        EXPECT_FALSE(w->IsHighlightPending(side));
        for (const COrderCell& c : w->GetCells(side)) EXPECT_EQ(c.state, 0);
    }
}

// The layout and depth buttons flip their settings in the pane's record;
// side by side the bid container goes and the areas split the width.
TEST_F(OrderQueueWindow, ButtonsFlipTheLayoutAndTheLevels) {
    auto* w = dynamic_cast<Q*>(ShowSubKind("2330.TW", Q::kKind));
    ASSERT_NE(w, nullptr);
    Run(30);
    CTickModeData* data = pane->GetTickModeData(1);
    ASSERT_NE(data, nullptr);
    const int vertical = w->GetBAVertical();
    w->SendMessage(WM_COMMAND, Q::kCmdLayout, 0);
    EXPECT_EQ(w->GetBAVertical(), vertical ? 0 : 1);
    EXPECT_EQ(data->GetBAVertical(), w->GetBAVertical());
    if (w->GetBAVertical() == 0) {
        EXPECT_EQ(w->GetArea(0).top, w->GetArea(1).top);
        EXPECT_LE(w->GetArea(0).right, w->GetArea(1).left + 1);
        EXPECT_FALSE(w->BidContainer().IsWindowVisible());
    }
    const int rows = w->RowsNeeded(0);
    w->SendMessage(WM_COMMAND, Q::kCmdDepth, 0);
    EXPECT_EQ(data->GetBAShow(), w->GetBAShow());
    EXPECT_EQ(w->RowsNeeded(0), rows + (w->GetBAShow() ? 9 : -9));
    // Shown again, the window reads both settings back and its buttons follow.
    w->OnShowChild(TRUE);
    EXPECT_EQ(w->GetBAVertical(), data->GetBAVertical());
    EXPECT_EQ(w->GetBAShow(), data->GetBAShow());
    if (!w->GetBAShow()) w->SendMessage(WM_COMMAND, Q::kCmdDepth, 0);
    if (w->GetBAVertical() == 1) w->SendMessage(WM_COMMAND, Q::kCmdLayout, 0);
    SavePanePicture("tick-orderqueue-side-by-side.png");
}

// The settings sheet's rotation page offers the window by its tab text, in
// both editions.
TEST_F(OrderQueueWindow, TheRotationPageOffersItInBothEditions) {
    const std::vector<int> kinds = tickmodesheet::RotationKinds(false);
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), Q::kKind), kinds.end());
    EXPECT_STREQ(tickmodesheet::KindText(Q::kKind), "委託佇列");
    struct Simplified {
        Simplified() { sorvik::res::SelectEdition(sorvik::res::Edition::Simplified); }
        ~Simplified() { sorvik::res::SelectEdition(sorvik::res::Edition::Traditional); }
    } simplified;
    EXPECT_STREQ(tickmodesheet::KindText(Q::kKind), "委托队列");
    auto* w = dynamic_cast<Q*>(ShowSubKind("2317.TW", Q::kKind));
    ASSERT_NE(w, nullptr);
    Run(40);
    if (w->GetBAVertical() == 1) w->SendMessage(WM_COMMAND, Q::kCmdLayout, 0);
    if (w->GetBAShow() == 0) w->SendMessage(WM_COMMAND, Q::kCmdDepth, 0);
    SavePanePicture("tick-orderqueue-cn.png");
}

// Offered where there is an order book: a futures contract has its queues,
// an index has none and the pane does not offer the window.
TEST_F(OrderQueueWindow, OfferedForSymbolsWithABook) {
    struct Case {
        const char* symbol;
        bool offered;
    } cases[] = {{"TX00.TF", true}, {"TSE.TW", false}};
    for (const Case& c : cases) {
        CTickChildWnd* child = ShowSubKind(c.symbol, Q::kKind);
        EXPECT_EQ(child != nullptr, c.offered) << c.symbol;
        if (auto* w = dynamic_cast<Q*>(child)) {
            Run(30);
            w->OnSymbolChanged();
            EXPECT_FALSE(w->GetCells(0).empty()) << c.symbol;
            EXPECT_FALSE(w->GetCells(1).empty()) << c.symbol;
        }
        TearDownPane();
    }
}

// A click on an order flashes a balloon at the click with the order's place
// and volume; the ticker's next message after the balloon's time takes it
// down. A click beside the cells gives the balloon no text.
TEST_F(OrderQueueWindow, AClickOnAnOrderFlashesItsBalloon) {
    auto* w = dynamic_cast<Q*>(ShowSubKind("2330.TW", Q::kKind));
    ASSERT_NE(w, nullptr);
    Run(30);
    w->OnSymbolChanged();
    ASSERT_NE(w->Balloon().GetSafeHwnd(), nullptr);
    EXPECT_TRUE(w->IsTickerRunning());
    EXPECT_NE(w->Balloon().GetStyle() & TTS_BALLOON, 0u);
    // The first cell of the bid side: right of the one-character margin,
    // below the title and best rows.
    CPoint cell;
    int side = -1, index = -1;
    const CRect bid = w->GetArea(0);
    bool found = false;
    for (int y = bid.top; y < bid.bottom && !found; y += 2)
        for (int x = bid.left; x < bid.right - 16 && !found; x += 2)
            if (w->HitTestCell(CPoint(x, y), side, index) && side == 0 && index == 0) {
                cell = CPoint(x + 4, y + 4);
                found = true;
            }
    ASSERT_TRUE(found);
    const COrderCell first = w->GetCells(0).front();
    w->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(cell.x, cell.y));
    EXPECT_TRUE(w->IsBalloonShown());
    const std::string expected = std::string(CStrUtil::LoadResourceString(62620).GetString()) + " 第1筆：" +
                                 Q::FormatVolume(first.volume).GetString();
    EXPECT_EQ(std::string(w->GetBalloonText().GetString()), expected);
    // The balloon asks its owner for the text, which answers it.
    NMTTDISPINFOA info{};
    info.hdr.hwndFrom = w->Balloon().GetSafeHwnd();
    info.hdr.idFrom = reinterpret_cast<UINT_PTR>(w->GetSafeHwnd());
    info.hdr.code = TTN_NEEDTEXTA;
    LRESULT result = -1;
    EXPECT_TRUE(w->OnToolTipNeedText(0, &info.hdr, &result));
    ASSERT_NE(info.lpszText, nullptr);
    EXPECT_EQ(std::string(info.lpszText), expected);
    EXPECT_TRUE(w->Balloon().IsWindowVisible());
    if (const char* dir = std::getenv("SORVIK_PICS"); dir && *dir) {
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(win32ui::RenderWindowToPng(w->Balloon().GetSafeHwnd(),
                                               (std::string(dir) + "/tick-orderqueue-balloon.png").c_str()));
    }
    // Before its time the ticker leaves it up; after it, down it comes.
    w->SendMessage(Q::kMsgTick, 0, 0);
    EXPECT_TRUE(w->IsBalloonShown());
    w->AgeBalloon(Q::kBalloonMs);
    w->SendMessage(Q::kMsgTick, 0, 0);
    EXPECT_FALSE(w->IsBalloonShown());
    EXPECT_FALSE(w->Balloon().IsWindowVisible());
    // Beside the cells: the title row.
    w->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(bid.left + 4, bid.top + 4));
    EXPECT_TRUE(w->GetBalloonText().IsEmpty());
    EXPECT_FALSE(w->Balloon().IsWindowVisible());
}

// Printed into one picture the window's buttons stand at their own place
// in the top-right corner, as on the screen.
TEST_F(OrderQueueWindow, PrintedButtonsStayInTheCorner) {
    auto* w = dynamic_cast<Q*>(ShowSubKind("2330.TW", Q::kKind));
    ASSERT_NE(w, nullptr);
    Run(30);
    CRect client;
    w->GetClientRect(&client);
    CClientDC screen(w);
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(&screen));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, client.Width(), client.Height()));
    CBitmap* old = dc.SelectObject(&bitmap);
    // A colour no scheme entry uses marks what the printing does not cover.
    dc.FillSolidRect(&client, RGB(1, 2, 3));
    w->DrawToDC(&dc, 1);
    const CRect corner(client.right - 16, 0, client.right, 16);
    // Without the button the corner would look like the title row beside it.
    int painted = 0;
    for (int y = corner.top + 2; y < corner.bottom - 2; ++y)
        for (int x = corner.left + 2; x < corner.right - 2; ++x)
            if (dc.GetPixel(x, y) != dc.GetPixel(corner.left - 30, y)) ++painted;
    dc.SelectObject(old);
    EXPECT_GT(painted, 10) << "the layout button's picture in the corner";
}

// A tick pane that notes the page change levels it asks for.
class COrderQueueLevelPane : public CTickPaneWnd {
    DECLARE_DYNCREATE(COrderQueueLevelPane)
public:
    void MarkPageModified(int level) override {
        levels.push_back(level);
        CTickPaneWnd::MarkPageModified(level);
    }
    std::vector<int> levels;
};
IMPLEMENT_DYNCREATE(COrderQueueLevelPane, CTickPaneWnd)

// Each button marks the page changed at the settings level, so the page
// saves the layout and the levels.
TEST_F(OrderQueueWindow, TheButtonsMarkThePageChanged) {
    paneClass = RUNTIME_CLASS(COrderQueueLevelPane);
    auto* w = dynamic_cast<Q*>(ShowSubKind("2330.TW", Q::kKind));
    ASSERT_NE(w, nullptr);
    auto& levels = static_cast<COrderQueueLevelPane*>(pane)->levels;
    for (UINT command : {Q::kCmdLayout, Q::kCmdDepth}) {
        levels.clear();
        w->SendMessage(WM_COMMAND, command, 0);
        EXPECT_NE(std::find(levels.begin(), levels.end(), 2), levels.end()) << command;
    }
}

// As a user reaches them: a click on the layout button flips the layout and
// one on the level button shows the levels; with the cursor over the bid
// queue Page Down and Up scroll that side's bar.
TEST_F(OrderQueueWindow, ButtonClicksAndPageKeysAsTheUserGivesThem) {
    auto* w = dynamic_cast<Q*>(ShowSubKind("2330.TW", Q::kKind));
    ASSERT_NE(w, nullptr);
    Run(30);
    w->OnSymbolChanged();
    host.ShowWindow(SW_SHOW);
    auto click = [](CWnd* button) {
        win32ui::SimulateMouse(button->m_hWnd, WM_LBUTTONDOWN, 8, 8, MK_LBUTTON);
        win32ui::SimulateMouse(button->m_hWnd, WM_LBUTTONUP, 8, 8, 0);
        win32ui::PumpPendingMessages();
    };
    CWnd* layout = w->GetDlgItem(Q::kCmdLayout);
    CWnd* depth = w->GetDlgItem(Q::kCmdDepth);
    ASSERT_NE(layout, nullptr);
    ASSERT_NE(depth, nullptr);
    const int vertical = w->GetBAVertical();
    click(layout);
    EXPECT_EQ(w->GetBAVertical(), vertical ? 0 : 1);
    if (w->GetBAVertical() == 0) click(layout);
    ASSERT_EQ(w->GetBAVertical(), 1);
    if (w->GetBAShow() == 0) click(depth);
    ASSERT_EQ(w->GetBAShow(), 1);
    // The levels make the stacked bid side longer than its half.
    CVSContainer& bar = w->BidContainer();
    ASSERT_GT(w->RowsNeeded(0), w->GetVisibleRows(1, w->GetArea(0).Height()));
    CPoint inBid = w->GetArea(0).CenterPoint();
    w->ClientToScreen(&inBid);
    ::SetCursorPos(inBid.x, inBid.y);
    EXPECT_EQ(bar.GetScrollInfo().nPos, 0);
    w->SendMessage(WM_KEYDOWN, VK_NEXT, 0);
    const int down = bar.GetScrollInfo().nPos;
    EXPECT_GT(down, 0);
    w->SendMessage(WM_KEYDOWN, VK_PRIOR, 0);
    EXPECT_LT(bar.GetScrollInfo().nPos, down);
}

} // namespace
} // namespace ticktest
