// The option T-quote's middle cells and the quote panel's splitter under the
// mouse, on the simulated TXO month: hover and press states of the strike
// cells, a click showing the row in the panel, the splitter dragged by mouse
// messages (kept as "Separator", the pane laid out again), drags past its
// limits, a row button press reaching the panel, and the pane's image.
#include "app/framemgr/framemgr.h"
#include "common/paint/colorset.h"
#include "common/stock/stockmgr.h"
#include "pages/view/paneframe.h"
#include "pages/records/panerecord.h"
#include "pages/view/paneservices.h"
#include "panes/option/optioncompare.h"
#include "panes/option/optionmodedata.h"
#include "panes/option/optionpanewnd.h"
#include "panes/option/optionquotepanes.h"
#include "qvstock/qvstock.h"
#include "quote/vdapi.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "sim/exchange.h"
#include "client_picture.h"
#include "pane_test_env.h"
#include "test_home.h"
#include "win32/timeutil.h"
#include "win32/wndtest.h"
#include "option_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

using sorvik::test::ClientPicture;

class QuotePanelMouseTest : public optiontest::OptionFixture {
protected:
    COptionPaneWnd* MakePane(int width, int height, int showQuote = 1, int showType = 1) {
        return MakeTxoPane(width, height, {49u, 50u, 48u, 78u, 52u, 141u, 137u}, [&](COptionModeData& data) {
            data.SetCycleMode(0);
            data.m_showType = showType;
            data.m_showQuote = showQuote;
        });
    }

    void Mouse(UINT message, CPoint p) {
        pane->SendMessage(message, message == WM_MOUSEMOVE && !held ? 0 : MK_LBUTTON, MAKELPARAM(p.x, p.y));
        if (message == WM_LBUTTONDOWN) held = true;
        if (message == WM_LBUTTONUP) held = false;
    }

    void Click(CPoint p) {
        Mouse(WM_LBUTTONDOWN, p);
        Mouse(WM_LBUTTONUP, p);
    }

    // A visible row whose strike is not the at-the-money one (that row
    // carries a frame of its own).
    int PlainRow() const {
        const CString atm = pane->GetAtTheMoneyStrike();
        for (int i = 0; i < pane->GetVisibleRowCount(); ++i) {
            COptContract* c = pane->GetContract(pane->GetTopRow() + i, TRUE);
            if (c && atm != c->key.szStrike) return i;
        }
        return 0;
    }

    void Picture(const char* name) { SavePicture(pane->m_hWnd, name); }

    bool held = false;
};

} // namespace

TEST_F(QuotePanelMouseTest, MiddleCellsHoverPressAndClickShowTheRow) {
    ASSERT_NE(MakePane(1300, 800), nullptr);
    const std::vector<CRect> cells = pane->GetMiddleCells();
    ASSERT_EQ(static_cast<int>(cells.size()), pane->GetVisibleRowCount());
    // Each row's cell lies between its two row buttons.
    for (size_t i = 0; i < cells.size(); ++i) {
        EXPECT_EQ(pane->GetMiddleCellRows()[i], static_cast<int>(i));
        EXPECT_EQ(cells[i].left, pane->GetRowButtons(TRUE)[i].rc.right);
        EXPECT_EQ(cells[i].right, pane->GetRowButtons(FALSE)[i].rc.left);
    }
    const int k = PlainRow();
    const CRect cell = cells[k];

    // Hover: the cell under the mouse is hot; a row button or leaving the
    // pane lets it go.
    Mouse(WM_MOUSEMOVE, cell.CenterPoint());
    EXPECT_TRUE(pane->IsHotCell());
    EXPECT_EQ(pane->GetHotCell(), cell);
    EXPECT_EQ(pane->GetHitMiddleRow(), k);
    Mouse(WM_MOUSEMOVE, cells[k + 1].CenterPoint());
    EXPECT_EQ(pane->GetHotCell(), cells[k + 1]);
    Mouse(WM_MOUSEMOVE, pane->GetRowButtons(TRUE)[k].rc.CenterPoint());
    EXPECT_FALSE(pane->IsHotCell());
    Mouse(WM_MOUSEMOVE, cell.CenterPoint());
    pane->SendMessage(WM_MOUSELEAVE, 0, 0);
    EXPECT_FALSE(pane->IsHotCell());

    // The hot cell is drawn raised, the pressed one sunken.
    CColorSet* colours = pane->GetColorSet();
    ASSERT_NE(colours, nullptr);
    const COLORREF light = colours->GetColor(52), dark = colours->GetColor(53);
    ASSERT_NE(light, dark);
    const CPoint topLeft(cell.left + 1, cell.top + 1), bottomRight(cell.right - 2, cell.bottom - 2);
    auto corners = [&]() {
        ClientPicture image(pane);
        pane->DrawImage(&image.dc());
        return std::make_pair(image.Pixel(topLeft), image.Pixel(bottomRight));
    };
    const auto plain = corners();
    EXPECT_FALSE(plain.first == light && plain.second == dark) << "no frame on a cell without the mouse";
    Mouse(WM_MOUSEMOVE, cell.CenterPoint());
    EXPECT_EQ(corners(), std::make_pair(light, dark));
    Mouse(WM_LBUTTONDOWN, cell.CenterPoint());
    EXPECT_TRUE(pane->IsPressedCell());
    EXPECT_EQ(pane->GetPressedCell(), cell);
    EXPECT_EQ(corners(), std::make_pair(dark, light));

    // Released off every middle cell: the panel keeps what it showed.
    COptionModeData* s = pane->GetSettings();
    const CString callBefore = s->GetCallProdID();
    ASSERT_FALSE(callBefore.IsEmpty());
    Mouse(WM_LBUTTONUP, CPoint(cell.right + 60, cell.top + 2));
    EXPECT_FALSE(pane->IsPressedCell());
    EXPECT_EQ(s->GetCallProdID(), callBefore);
    EXPECT_EQ(KeyId(pane->GetCallQuotePane().GetStockKey()), callBefore);

    // A click on the cell: the row's call and put go to the panel and are kept.
    const int row = pane->GetTopRow() + k;
    const CString callId = pane->GetContract(row, TRUE)->szSymbolID;
    const CString putId = pane->GetContract(row, FALSE)->szSymbolID;
    ASSERT_NE(callId, callBefore);
    Click(cell.CenterPoint());
    EXPECT_EQ(KeyId(pane->GetCallQuotePane().GetStockKey()), callId);
    EXPECT_EQ(KeyId(pane->GetPutQuotePane().GetStockKey()), putId);
    EXPECT_EQ(KeyId(pane->GetContractWnd().GetCallKey()), callId);
    EXPECT_EQ(KeyId(pane->GetContractWnd().GetPutKey()), putId);
    EXPECT_EQ(s->GetCallProdID(), callId);
    EXPECT_EQ(s->GetPutProdID(), putId);

    // Scrolled, the same cell stands for the next row.
    pane->SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    Click(cell.CenterPoint());
    EXPECT_EQ(s->GetCallProdID(), CString(pane->GetContract(row + 1, TRUE)->szSymbolID));
}

TEST_F(QuotePanelMouseTest, WithoutThePanelACellClickShowsNothing) {
    ASSERT_NE(MakePane(1300, 800, 0), nullptr);
    ASSERT_FALSE(pane->GetMiddleCells().empty());
    const CRect cell = pane->GetMiddleCells()[2];
    COptionModeData* s = pane->GetSettings();
    const CString call = s->GetCallProdID(), put = s->GetPutProdID();
    CStockKey* shown = pane->GetCallQuotePane().GetStockKey();
    ASSERT_NE(CString(pane->GetContract(pane->GetTopRow() + 2, TRUE)->szSymbolID), call);
    Mouse(WM_MOUSEMOVE, cell.CenterPoint());
    EXPECT_TRUE(pane->IsHotCell());
    Click(cell.CenterPoint());
    EXPECT_FALSE(pane->IsPressedCell());
    EXPECT_EQ(s->GetCallProdID(), call);
    EXPECT_EQ(s->GetPutProdID(), put);
    EXPECT_EQ(pane->GetCallQuotePane().GetStockKey(), shown);
    EXPECT_FALSE(pane->IsQuotePanelShown());
}

TEST_F(QuotePanelMouseTest, CallsOnlyClickShowsTheCall) {
    ASSERT_NE(MakePane(1000, 800, 1, 2), nullptr);
    ASSERT_FALSE(pane->GetMiddleCells().empty());
    const int k = 4;
    const CRect cell = pane->GetMiddleCells()[k];
    const CString callId = pane->GetContract(pane->GetTopRow() + pane->GetMiddleCellRows()[k], TRUE)->szSymbolID;
    Click(cell.CenterPoint());
    EXPECT_EQ(KeyId(pane->GetCallQuotePane().GetStockKey()), callId);
    EXPECT_EQ(KeyId(pane->GetContractWnd().GetCallKey()), callId);
    EXPECT_EQ(pane->GetSettings()->GetCallProdID(), callId);
    EXPECT_TRUE(pane->GetSettings()->GetPutProdID().IsEmpty()) << "the side not shown stores no contract";
}

// The splitter dragged by mouse messages, one drag after another from where
// the last one left it: a drag in reach moves the band and the pane is laid
// out again around it; moves above the month choice or into the panel's
// bottom strip are not followed.
TEST_F(QuotePanelMouseTest, SplitterDragsAreKeptAndLaidOut) {
    const int height = 800;
    ASSERT_NE(MakePane(1300, height), nullptr);
    COptionModeData* s = pane->GetSettings();
    const CRect start = pane->GetSplitterRect();
    ASSERT_FALSE(start.IsRectEmpty());
    EXPECT_EQ(start.Height(), 2);
    // The band stands in the gap between the rows and the panel.
    EXPECT_LE(ChildRect(pane->GetGrid(TRUE)).bottom, start.top);
    EXPECT_LE(start.bottom, ChildRect(pane->GetCallQuotePane()).top);
    const CRect storedBefore = s->GetSeparator();

    // Pressed and released without a move: nothing changes.
    Mouse(WM_LBUTTONDOWN, CPoint(start.left + 300, start.top));
    EXPECT_TRUE(pane->IsSplitterPressed());
    EXPECT_EQ(::GetCursor(), ::LoadCursor(nullptr, IDC_SIZENS));
    Mouse(WM_LBUTTONUP, CPoint(start.left + 300, start.top));
    EXPECT_FALSE(pane->IsSplitterPressed());
    EXPECT_EQ(pane->GetSplitterRect(), start);
    EXPECT_EQ(s->GetSeparator(), storedBefore);

    // A press off the band drags nothing.
    Mouse(WM_LBUTTONDOWN, CPoint(start.left + 300, start.top - 40));
    Mouse(WM_MOUSEMOVE, CPoint(start.left + 300, start.top - 140));
    EXPECT_FALSE(pane->IsDraggingSplitter());
    Mouse(WM_LBUTTONUP, CPoint(start.left + 300, start.top - 140));
    EXPECT_EQ(pane->GetSplitterRect(), start);
    EXPECT_EQ(::GetCursor(), ::LoadCursor(nullptr, IDC_ARROW));

    struct Case {
        const char* name;
        std::vector<int> moves;        // offsets from the band's middle, in turn
        std::optional<int> landsAt;    // offset of the new middle; none: the band stays
    };
    const Case cases[] = {
        {"up 150", {-50, -150}, -150},
        {"down 200", {200}, 200},
        {"above the month choice", {-2000}, std::nullopt},
        {"into the panel's bottom strip", {2000}, std::nullopt},
        {"up 100, then past the top", {-100, -2000}, -100},
        {"down 60, then past the bottom", {60, 2000}, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CRect band = pane->GetSplitterRect();
        const int middle = band.top + 1;
        const int rows = pane->GetPageRows();
        Mouse(WM_LBUTTONDOWN, CPoint(band.left + 200, band.top));
        ASSERT_TRUE(pane->IsSplitterPressed());
        for (int dy : c.moves) Mouse(WM_MOUSEMOVE, CPoint(band.left + 200, middle + dy));
        EXPECT_TRUE(pane->IsDraggingSplitter());
        EXPECT_EQ(::GetCursor(), ::LoadCursor(nullptr, IDC_SIZENS));
        // Painting waits for the release.
        pane->RefreshAll();
        EXPECT_TRUE(pane->IsRefreshPending());
        Mouse(WM_LBUTTONUP, CPoint(band.left + 200, middle + c.moves.back()));
        EXPECT_FALSE(pane->IsDraggingSplitter());
        EXPECT_FALSE(pane->IsRefreshPending()) << "the release repaints";
        const CRect now = pane->GetSplitterRect();
        EXPECT_EQ(s->GetSeparator(), now) << "kept as the settings' Separator";
        if (!c.landsAt) {
            EXPECT_EQ(now, band);
            EXPECT_EQ(pane->GetPageRows(), rows);
            continue;
        }
        EXPECT_EQ(now.top, middle + *c.landsAt - 1);
        EXPECT_EQ(now.Height(), 2);
        // Laid out around the band: the rows above it, the panel below.
        EXPECT_EQ(ChildRect(pane->GetGrid(TRUE)).bottom, now.top);
        EXPECT_EQ(ChildRect(pane->GetCallQuotePane()).top, now.top + 4);
        EXPECT_EQ(ChildRect(pane->GetContractWnd()).top, now.top + 4);
        EXPECT_EQ(ChildRect(pane->GetCallQuotePane()).bottom, ChildRect(pane->GetContractWnd()).bottom);
        if (*c.landsAt < 0) EXPECT_LT(pane->GetPageRows(), rows);
        else EXPECT_GT(pane->GetPageRows(), rows);
        EXPECT_EQ(static_cast<int>(pane->GetMiddleCells().size()), pane->GetVisibleRowCount());
    }
    // A drag whose release never came (the button is up at the next move)
    // ends there and keeps what it reached; painting is not held on.
    {
        const CRect before = pane->GetSplitterRect();
        const int x = before.left + 200;
        const int middle = before.top + 1;
        Mouse(WM_LBUTTONDOWN, CPoint(x, before.top));
        Mouse(WM_MOUSEMOVE, CPoint(x, middle - 40));
        held = false;
        ::ReleaseCapture();
        Mouse(WM_MOUSEMOVE, CPoint(x, middle - 80));
        EXPECT_FALSE(pane->IsSplitterPressed());
        EXPECT_FALSE(pane->IsDraggingSplitter());
        EXPECT_EQ(pane->GetSplitterRect().top, before.top - 40);
        EXPECT_EQ(s->GetSeparator(), pane->GetSplitterRect());
        pane->RefreshAll();
        EXPECT_FALSE(pane->IsRefreshPending());
    }
    // The mouse over the band shows the up-down cursor, elsewhere the arrow.
    const CRect band = pane->GetSplitterRect();
    Mouse(WM_MOUSEMOVE, CPoint(band.left + 10, band.top));
    EXPECT_EQ(::GetCursor(), ::LoadCursor(nullptr, IDC_SIZENS));
    Mouse(WM_MOUSEMOVE, CPoint(band.left + 10, band.top - 30));
    EXPECT_EQ(::GetCursor(), ::LoadCursor(nullptr, IDC_ARROW));

    // A new pane with these settings splits where the user left it.
    const CRect kept = s->GetSeparator();
    DropPane();
    prepare = [&](COptionModeData& d) { d.SetSeparator(kept); };
    ASSERT_NE(MakePane(1300, height), nullptr);
    EXPECT_EQ(pane->GetSplitterRect().top, kept.top);
    EXPECT_EQ(ChildRect(pane->GetCallQuotePane()).top, kept.top + 4);
}

TEST_F(QuotePanelMouseTest, RowButtonPressShowsTheRowInThePanel) {
    ASSERT_NE(MakePane(1300, 800), nullptr);
    const int top = pane->GetTopRow();
    for (BOOL callSide : {TRUE, FALSE}) {
        const int i = callSide ? 2 : 6;
        SCOPED_TRACE(callSide ? "call button" : "put button");
        Click(pane->GetRowButtons(callSide)[i].rc.CenterPoint());
        const CString callId = pane->GetContract(top + i, TRUE)->szSymbolID;
        const CString putId = pane->GetContract(top + i, FALSE)->szSymbolID;
        EXPECT_EQ(KeyId(pane->GetCallQuotePane().GetStockKey()), callId);
        EXPECT_EQ(KeyId(pane->GetPutQuotePane().GetStockKey()), putId);
        EXPECT_EQ(KeyId(pane->GetContractWnd().GetCallKey()), callId);
        EXPECT_EQ(KeyId(pane->GetContractWnd().GetPutKey()), putId);
    }
}

// The pane's image carries the quote panel as the panel's windows draw it.
TEST_F(QuotePanelMouseTest, PaneImageIncludesTheQuotePanel) {
    ASSERT_NE(MakePane(1300, 800), nullptr);
    CCallQuotePaneWnd& callPane = pane->GetCallQuotePane();
    const CRect r = ChildRect(callPane);
    ASSERT_FALSE(r.IsRectEmpty());
    ClientPicture whole(pane);
    pane->DrawImage(&whole.dc());
    ClientPicture alone(pane);
    callPane.DrawToDC(&alone.dc(), 1);
    int differing = 0, inked = 0;
    const COLORREF back = alone.Pixel(1, 1);
    for (int y = 0; y < r.Height(); y += 3)
        for (int x = 0; x < r.Width(); x += 3) {
            const COLORREF want = alone.Pixel(x, y);
            if (whole.Pixel(r.left + x, r.top + y) != want) ++differing;
            if (want != back) ++inked;
        }
    EXPECT_GT(inked, 0) << "the call pane draws something";
    EXPECT_EQ(differing, 0);
}

TEST_F(QuotePanelMouseTest, Picture) {
    ASSERT_NE(MakePane(1300, 800), nullptr);
    const CRect band = pane->GetSplitterRect();
    Mouse(WM_LBUTTONDOWN, CPoint(band.left + 200, band.top));
    Mouse(WM_MOUSEMOVE, CPoint(band.left + 200, band.top + 90));
    Mouse(WM_LBUTTONUP, CPoint(band.left + 200, band.top + 90));
    ASSERT_GT(pane->GetMiddleCells().size(), 3u);
    // Shown and settled first: the hover comes last, so that no pending
    // mouse-leave takes it away before the picture.
    host->ShowWindow(SW_SHOW);
    win32ui::PumpPendingMessages();
    Mouse(WM_MOUSEMOVE, pane->GetMiddleCells()[PlainRow() + 1].CenterPoint());
    ASSERT_TRUE(pane->IsHotCell());
    pane->UpdateWindow();
    Picture("option_tquote_panel_dragged_hot_cell");
}

// The index's name in the title: the mouse over it underlines it (the cell
// menu then stands for the title), off it or out of the pane the line goes;
// a press hands the index to the page's linked panes.
TEST_F(QuotePanelMouseTest, TheTitleNameUnderTheMouseIsUnderlined) {
    ASSERT_NE(MakePane(1300, 700, 0), nullptr);
    Settle();
    CRect client;
    pane->GetClientRect(&client);
    CPoint onName(-1, -1);
    for (int x = client.left; x < client.right / 2 && onName.x < 0; x += 2)
        if (pane->HitTestTitleName(x, 10) == 1 && !pane->HitTestName(CPoint(x, 10)).IsRectEmpty())
            onName = CPoint(x, 10);
    ASSERT_GE(onName.x, 0) << "the index's name stands in the title";
    // The search above lit the name: the mouse leaves it first.
    pane->SendMessage(WM_MOUSELEAVE, 0, 0);
    ASSERT_EQ(pane->GetHotName(), 0);
    ClientPicture plain(pane);
    pane->DrawImage(&plain.dc());
    Mouse(WM_MOUSEMOVE, onName);
    EXPECT_EQ(pane->GetHotName(), 1);
    EXPECT_EQ(pane->GetCellMenuID(), 500);
    const CRect name = pane->GetHotNameRect();
    ASSERT_FALSE(name.IsRectEmpty());
    ClientPicture hot(pane);
    pane->DrawImage(&hot.dc());
    // One line of pixels under the name changes, nothing outside the name.
    int changedRows = 0, changedOutside = 0;
    for (int y = 0; y < client.Height() && y < 60; ++y) {
        bool rowChanged = false;
        for (int x = 0; x < client.Width(); x += 1) {
            if (plain.Pixel(x, y) == hot.Pixel(x, y)) continue;
            if (name.PtInRect(CPoint(x, y))) rowChanged = true;
            else ++changedOutside;
        }
        changedRows += rowChanged;
    }
    EXPECT_EQ(changedRows, 1);
    EXPECT_EQ(changedOutside, 0);
    if (std::getenv("SORVIK_PICTURES")) {
        host->ShowWindow(SW_SHOW);
        win32ui::PumpPendingMessages();
        Mouse(WM_MOUSEMOVE, onName);
        pane->UpdateWindow();
        Picture("option_tquote_title_name_hot");
    }
    // Further right in the strip, past the name: no name is hot.
    Mouse(WM_MOUSEMOVE, CPoint(name.right + 40, onName.y));
    EXPECT_EQ(pane->GetHotName(), 0);
    Mouse(WM_MOUSEMOVE, onName);
    EXPECT_EQ(pane->GetHotName(), 1);
    pane->SendMessage(WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(pane->GetHotName(), 0);
    Click(onName);
    EXPECT_EQ(pane->GetCellMenuSymbol(), pane->GetSpotID());
    // The index's quote strip beyond its name is no name to press.
    pane->SetCellMenuID(-1);
    Click(CPoint(name.right + 40, onName.y));
    EXPECT_EQ(pane->GetCellMenuID(), -1);
}

// A scroll leaves no middle cell lit; a scroll that cannot move (Up at the
// first row) changes nothing, not even the remembered scroll position.
TEST_F(QuotePanelMouseTest, ScrollingEndsTheHotCellAndAStillScrollDoesNothing) {
    ASSERT_NE(MakePane(1300, 600, 0), nullptr);
    ASSERT_GT(pane->GetRowSet()->GetRowCount(), pane->GetPageRows());
    pane->ScrollToRow(0);
    ASSERT_FALSE(pane->GetMiddleCells().empty());
    Mouse(WM_MOUSEMOVE, pane->GetMiddleCells()[1].CenterPoint());
    ASSERT_TRUE(pane->IsHotCell());
    COptionModeData* s = pane->GetSettings();
    s->SetScrollPosInfo("kept");
    pane->SendMessage(WM_KEYDOWN, VK_UP, 0);
    EXPECT_EQ(pane->GetTopRow(), 0);
    EXPECT_EQ(s->GetScrollPosInfo(), CString("kept"));
    EXPECT_FALSE(pane->IsHotCell());
    Mouse(WM_MOUSEMOVE, pane->GetMiddleCells()[1].CenterPoint());
    ASSERT_TRUE(pane->IsHotCell());
    pane->SendMessage(WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(pane->GetTopRow(), 1);
    EXPECT_FALSE(pane->IsHotCell());
    EXPECT_NE(s->GetScrollPosInfo(), CString("kept"));
}

// The pane's controls ask it for their colours: the pane's background and
// text colour 21, on a transparent background.
TEST_F(QuotePanelMouseTest, ControlsTakeThePanesColours) {
    ASSERT_NE(MakePane(1000, 600, 0), nullptr);
    CClientDC screen(pane);
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(&screen));
    const LRESULT brush = pane->SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc.GetSafeHdc()),
                                            reinterpret_cast<LPARAM>(pane->GetMonthCombo().m_hWnd));
    ASSERT_NE(brush, 0);
    LOGBRUSH info{};
    ASSERT_NE(::GetObject(reinterpret_cast<HBRUSH>(brush), sizeof info, &info), 0);
    EXPECT_EQ(info.lbColor, pane->GetColorSet()->GetColor(20));
    EXPECT_EQ(dc.GetTextColor(), pane->GetColorSet()->GetColor(21));
    EXPECT_EQ(dc.GetBkMode(), TRANSPARENT);
}
