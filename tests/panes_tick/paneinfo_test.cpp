// The side information panels: six labelled quote fields of the host's
// symbol, rows centred and spaced, the value cells as the hit list that a
// double click acts on.
#include "tick_pane_fixture.h"

#include "common/paint/colorset.h"
#include "panes/tick/info/integratedinfownd.h"
#include "panes/tick/bidask/panebawnd.h"
#include "panes/tick/info/panekwnd.h"
#include "panes/tick/info/paneinfownd.h"
#include "panes/tick/pane/tickpanewnd.h"
#include "resources/strings.h"
#include "qvstock/qvstock.h"
#include "win32/wndtest.h"

#include <cstdlib>
#include <filesystem>
#include <string>

using namespace ticktest;

namespace {

// The gap is the height left over by the rows, shared among the spaces between them and capped at
// one row height. For 92 pixels and six rows of 12, 92 - 72 = 20 remain, and over five spaces that
// gives 4. For 400 pixels the share would be 65, so the cap returns 12. At 60 and 50 the rows
// alone need more than there is, and the gap is 0, not negative.
TEST(PaneInfoRows, TheRowGapSpreadsAtMostOneRowHeight) {
    struct Case {
        int height, rows, h, gap;
    } cases[] = {{60, 6, 12, 0}, {50, 6, 12, 0}, {92, 6, 12, 4}, {400, 6, 12, 12}};
    for (const Case& c : cases) EXPECT_EQ(CPaneInfoWnd::FitRowGap(c.height, c.rows, c.h), c.gap) << c.height;
}

class PaneInfoInTickPane : public TickPaneFixture {
protected:
    // Builds a panel inside a plain host window and paints it before returning, so callers can
    // read hit cells and drawn cells at once. The host is set before Create. The caller owns the
    // panel and ends it with Drop. As box is a single member, only one panel can exist at a time.
    // A null return means that the host or the panel could not be created.
    template <class Panel>
    Panel* MakePanel(int cx, int cy) {
        if (!box.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, cx, cy), pane, 9001)) return nullptr;
        auto* panel = new Panel;
        panel->SetHostWnd(&box);
        if (!panel->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, cx, cy), &box, 1)) {
            delete panel;
            return nullptr;
        }
        panel->OnSymbolChanged();
        panel->Invalidate(FALSE);
        // UpdateWindow runs the paint synchronously; without it the invalidated panel would wait
        // for the message loop, which is not run here.
        panel->UpdateWindow();
        return panel;
    }
    // Ends the window before the object that wraps it, and the host last, which leaves box free
    // for another MakePanel.
    void Drop(CPaneInfoWnd* panel) {
        panel->DestroyWindow();
        delete panel;
        box.DestroyWindow();
    }
    CWnd box;
};

TEST_F(PaneInfoInTickPane, ATallPanelCentresItsSixRowsAndHitsTheValues) {
    ASSERT_TRUE(MakePane("2330.TW", 4, true));
    Run(60);
    auto* left = MakePanel<CLeftInfoWnd>(220, 300);
    ASSERT_NE(left, nullptr);
    const auto& hits = left->GetHitCells();
    ASSERT_EQ(hits.size(), 6u);
    for (size_t i = 0; i < hits.size(); ++i) EXPECT_EQ(hits[i].field, CLeftInfoWnd::kFields[i]) << i;
    // A step is one row height plus the gap, and the gap is between 0 and one row height, so the
    // step stays within h and 2 * h. In 300 pixels there is spare height, hence strictly more than
    // h.
    const int h = hits[0].rect.bottom - hits[0].rect.top;
    const int step = hits[1].rect.top - hits[0].rect.top;
    EXPECT_LE(step, 2 * h) << "rows apart by at most one row height";
    EXPECT_GT(step, h);
    // The drawing area runs from 1 to 299, the client less one pixel on each side. The two margins
    // may differ by up to a step, so the check accepts rounding but not a block stuck to the top.
    const int above = hits[0].rect.top - 1, below = 299 - hits[5].rect.bottom;
    EXPECT_LE(std::abs(above - below), step) << "the block is centred";
    EXPECT_EQ(hits[0].rect.right, 220 - 1 - CPaneInfoWnd::kStripWidth) << "the strip at the right stays free";
    // The deal price's label by the symbol type, and the key's text.
    const int type = left->GetStockKey()->GetSymbolType();
    // These symbol types take one label string and the rest take the other, so the expectation
    // follows whatever type the served symbol has.
    const bool typed = type == 2 || type == 3 || type == 4 || type == 8 || type == 11;
    EXPECT_EQ(left->GetFieldLabel(48), CStrUtil::LoadResourceString(typed ? 39004 : 39001));
    CString deal;
    left->GetFieldValue(48, deal);
    const CPaneInfoWnd::DrawnCell* cell = left->GetDrawnCell(48);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->text, deal);
    int field = 0;
    // The middle of the third value cell, which must answer with the third field of the left
    // panel, 79.
    const CPoint onValue((hits[2].rect.left + hits[2].rect.right) / 2, (hits[2].rect.top + hits[2].rect.bottom) / 2);
    EXPECT_TRUE(left->GetFieldAt(onValue, &field));
    EXPECT_EQ(field, 79);
    // A miss also writes the output: field held 79 from the hit above and must now be 1, so
    // callers have to test the return value and not the field.
    EXPECT_FALSE(left->GetFieldAt(CPoint(2, onValue.y), &field)) << "the label column";
    EXPECT_EQ(field, 1);
    // Pictures are written only when the variable names a directory; no expectation depends on
    // them.
    if (const char* dir = std::getenv("SORVIK_PICS"); dir && *dir) {
        std::filesystem::create_directories(dir);
        win32ui::RenderWindowToPng(left->m_hWnd, (std::string(dir) + "/pane-info-left.png").c_str());
    }
    Drop(left);
}

// With 50 pixels the six rows do not fit, so there is no spare height to centre with and the first
// row starts at the area's top edge, 1. Rows that do not fit leave no hit cell, which is why the
// list is shorter than six but not empty.
TEST_F(PaneInfoInTickPane, AShortPanelDrawsFromTheTopAndStopsAtTheFirstRowThatDoesNotFit) {
    ASSERT_TRUE(MakePane("2330.TW", 4, true));
    auto* right = MakePanel<CRightInfoWnd>(220, 50);
    ASSERT_NE(right, nullptr);
    const auto& hits = right->GetHitCells();
    ASSERT_FALSE(hits.empty());
    EXPECT_LT(hits.size(), 6u);
    EXPECT_EQ(hits[0].rect.top, 1) << "from the area's top";
    EXPECT_EQ(hits[0].field, 8);
    EXPECT_EQ(right->GetFieldLabel(8), CStrUtil::LoadResourceString(40004));
    // A field the panel does not label yields an empty string.
    EXPECT_EQ(right->GetFieldLabel(99), "");
    Drop(right);
}

// The deal price's status mark at the right end of its cell: the status
// code of field 5 first, else field 82 against the price; and the limit
// highlight behind the text alone, the mark still drawn beside it.
TEST_F(PaneInfoInTickPane, TheDealPriceShowsItsStatusMarkAndTheLimitHighlightBehindItsText) {
    ASSERT_TRUE(MakePane("2330.TW", 4, true));
    Run(60);
    auto* left = MakePanel<CLeftInfoWnd>(220, 300);
    ASSERT_NE(left, nullptr);
    // The key only gives read access to its data. The cast lets the test write quote fields
    // directly, and the next paint picks them up. These writes go to the symbol's data, not to a
    // copy owned by the panel.
    auto* store = const_cast<qv::SymbolData*>(left->GetStockKey()->GetData());
    ASSERT_NE(store, nullptr);
    CString text;
    const int deal = left->GetFieldValue(48, text);
    ASSERT_GT(deal, 0) << "the symbol has traded";
    CColorSet* colours = left->GetColorSet();
    ASSERT_NE(colours, nullptr);
    const int upper = left->GetStockKey()->GetField(10), lower = left->GetStockKey()->GetField(11);
    // The price must start away from both limits, so that the highlight checked at the end can
    // only come from the limit written there.
    ASSERT_NE(upper, deal);
    ASSERT_NE(lower, deal);
    const struct {
        // The status is a character code, so 50 is '2' and '0' is 48. With '0' the comparison
        // value decides: deal - 1 lies below the price and gives "up", deal + 1 gives "down", an
        // equal value gives "even", and 0 gives no mark.
        int status, against;
        const char* mark;
        int color;
    } cases[] = {
        {50, 0, "!", 470}, {49, 0, "s", 27}, {53, 0, "#", 474},
        {'0', 0, "", 0}, {'0', deal, "even", 27}, {'0', deal - 1, "up", 28}, {'0', deal + 1, "down", 29},
    };
    // Repaints at once and fetches the drawn cell anew, so that each case looks at the result of
    // its own paint.
    auto paint = [&] {
        left->Invalidate(FALSE);
        left->UpdateWindow();
        return left->GetDrawnCell(48);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mark) + " " + std::to_string(c.status));
        store->SetField(5, c.status);
        store->SetField(82, c.against);
        const CPaneInfoWnd::DrawnCell* cell = paint();
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->mark, CString(c.mark));
        // Without a mark there is no colour to compare; the 0 in that row of the table is unused.
        if (*c.mark) EXPECT_EQ(cell->mark_color, colours->GetColor(c.color));
    }
    // At the upper limit: background 31 only behind the text, text 347, "!" kept.
    store->SetField(5, 50);
    // Moving the limit to the price, instead of the price to the limit, leaves the drawn text
    // unchanged.
    store->SetField(10, deal);
    const CPaneInfoWnd::DrawnCell* cell = paint();
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->back_color, colours->GetColor(31));
    EXPECT_EQ(cell->text_color, colours->GetColor(347));
    EXPECT_EQ(cell->mark, CString("!"));
    const auto& hits = left->GetHitCells();
    ASSERT_FALSE(hits.empty());
    EXPECT_GT(cell->back.left, hits[0].rect.left) << "the highlight covers the text only";
    EXPECT_LT(cell->back.right, hits[0].rect.right) << "the mark stands right of it";
    if (const char* dir = std::getenv("SORVIK_PICS"); dir && *dir) {
        std::filesystem::create_directories(dir);
        win32ui::RenderWindowToPng(left->m_hWnd, (std::string(dir) + "/pane-info-left-limit.png").c_str());
    }
    // Puts the symbol's own limit back, since the data does not belong to the panel dropped next.
    store->SetField(10, upper);
    Drop(left);
}

} // namespace

namespace {

// The integrated information children in a tick pane: four pane children two
// by two, the split shifted by the widest best-ask text, the bottom strip.
class IntegratedInfo : public TickPaneFixture {
protected:
    // Creates the container directly in the pane, with the parent pane set before Create. WM_SIZE
    // is sent explicitly so that the children are laid out for cx by cy before the caller measures
    // them. The caller must destroy the window and then delete the object.
    template <class Wnd>
    Wnd* Make(int cx, int cy) {
        auto* wnd = new Wnd;
        wnd->SetParentPane(pane);
        if (!wnd->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, cx, cy), pane, 9100)) {
            delete wnd;
            return nullptr;
        }
        wnd->SendMessage(WM_SIZE, 0, MAKELPARAM(cx, cy));
        return wnd;
    }
    // Converts a child's screen rectangle to the container's client coordinates, in which the
    // layout is expressed.
    static CRect RectOf(CIntegratedInfoWnd* wnd, int position) {
        CRect r;
        wnd->GetChildAt(position)->GetWindowRect(&r);
        wnd->ScreenToClient(&r);
        return r;
    }
};

TEST_F(IntegratedInfo, TheTwoByTwoSplitIsShiftedByTheWidestBestAsk) {
    ASSERT_TRUE(MakePane("2330.TW", 4, true));
    Run(30);
    auto* wnd = Make<CIntegratedInfoTwoWnd>(420, 260);
    ASSERT_NE(wnd, nullptr);
    EXPECT_TRUE(wnd->GetChildAt(0)->IsKindOf(RUNTIME_CLASS(CLeftInfoWnd)));
    EXPECT_TRUE(wnd->GetChildAt(1)->IsKindOf(RUNTIME_CLASS(CPaneAskWnd)));
    EXPECT_TRUE(wnd->GetChildAt(2)->IsKindOf(RUNTIME_CLASS(CPaneBidWnd)));
    EXPECT_TRUE(wnd->GetChildAt(3)->IsKindOf(RUNTIME_CLASS(CRightInfoWnd)));
    // The shift moves the upper split left and the lower split right by s / 2 each. With half =
    // 209 and s = 10, the upper children meet at x = 205 and the lower ones at 215, so asks and
    // bids are both 214 wide and the two information panels 204.
    const int s = wnd->GetSplitShift();
    ASSERT_GT(s, 0) << "the symbol has asks";
    // Area: the client less 1 on each side and the 20-pixel strip.
    const int half = 418 / 2, row = (260 - 2 - 20) / 2;
    auto text = [](const CRect& r) {
        return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
               std::to_string(r.bottom);
    };
    EXPECT_EQ(text(RectOf(wnd, 0)), text(CRect(1, 1, 1 + half - s / 2, 1 + row)));
    EXPECT_EQ(text(RectOf(wnd, 1)), text(CRect(419 - half - s / 2, 1, 419, 1 + row)));
    EXPECT_EQ(text(RectOf(wnd, 2)), text(CRect(1, 1 + row, 1 + half + s / 2, 1 + 2 * row)));
    EXPECT_EQ(text(RectOf(wnd, 3)), text(CRect(419 - half + s / 2, 1 + row, 419, 1 + 2 * row)));
    // The ask ladder: best ask at the bottom, five rows of price and volume.
    auto* asks = static_cast<CPaneAskWnd*>(wnd->GetChildAt(1));
    asks->Invalidate(FALSE);
    asks->UpdateWindow();
    ASSERT_FALSE(asks->GetZones().empty());
    // Zones are listed from the top row down, price before volume in a row, so the first is the
    // fifth level's price and the last the best level's volume.
    EXPECT_EQ(asks->GetZones().front().field, 31) << "the fifth level on top";
    EXPECT_EQ(asks->GetZones().back().field, 32) << "the best ask's volume last";
    CString best;
    asks->FormatBookValue(27, best);
    ASSERT_NE(asks->GetDrawnCell(27), nullptr);
    EXPECT_EQ(asks->GetDrawnCell(27)->text, best);
    if (const char* dir = std::getenv("SORVIK_PICS"); dir && *dir) {
        std::filesystem::create_directories(dir);
        pane->ShowWindow(SW_SHOW);
        wnd->Invalidate(TRUE);
        win32ui::RenderWindowToPng(wnd->m_hWnd, (std::string(dir) + "/integrated-info-two.png").c_str());
    }
    wnd->DestroyWindow();
    delete wnd;
}

// The ladders' layouts by the room they get: price, a bar of at least 50
// pixels and volume while they fit, else price and volume alone; a window
// lower than five lines draws the rows that fit from its top.
TEST_F(IntegratedInfo, TheLaddersDropTheBarWhenNarrowAndTheRowsThatDoNotFitWhenLow) {
    ASSERT_TRUE(MakePane("2330.TW", 4, true));
    Run(30);
    // A 150-pixel container gives each ladder 148 / 2 = 74 pixels plus half the shift, too little
    // for price, volume and a bar of 50. A height of 80 leaves rows of (80 - 2 - 20) / 2 = 29
    // pixels, too low for five lines, while the width still allows the bar.
    const struct {
        int cx, cy;
        bool wide;
        bool allRows;  // all five rows of price and volume drawn
    } cases[] = {
        {420, 260, true, true},
        {150, 260, false, true},
        {420, 80, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.cx) + "x" + std::to_string(c.cy));
        auto* wnd = Make<CIntegratedInfoTwoWnd>(c.cx, c.cy);
        ASSERT_NE(wnd, nullptr);
        // Positions 1 and 2 are the asks and the bids, which share the base class and must choose
        // the same layout.
        for (int side = 1; side <= 2; ++side) {
            auto* ladder = static_cast<CPaneBABaseWnd*>(wnd->GetChildAt(side));
            ladder->Invalidate(FALSE);
            ladder->UpdateWindow();
            const size_t cells = ladder->GetZones().size();
            if (c.allRows) {
                // Five rows with a price zone and a volume zone each make ten.
                EXPECT_EQ(cells, 10u) << side;
            } else {
                EXPECT_TRUE(cells > 0 && cells < 10) << side << ": " << cells;
            }
            EXPECT_EQ(ladder->IsWideLayout() != FALSE, c.wide) << side;
            if (c.wide) {
                EXPECT_GE(ladder->GetBarWidth(), 50) << side;
            }
        }
        wnd->DestroyWindow();
        delete wnd;
    }
}

// The ladder of a symbol without a tick index (a futures month, type 6):
// kinds 1 and 2 never repaint, kinds 3, 4 and 5 always, and nothing happens
// for a notice of another symbol.
TEST_F(IntegratedInfo, ALadderRepaintsOnTheNoticesOfItsKinds) {
    ASSERT_TRUE(MakePane("TX00.TF", 4, true));
    Run(30);
    auto* wnd = Make<CIntegratedInfoTwoWnd>(420, 260);
    ASSERT_NE(wnd, nullptr);
    auto* asks = static_cast<CPaneBABaseWnd*>(wnd->GetChildAt(1));
    ASSERT_NE(asks->GetStockKey(), nullptr);
    // The expected repaints below hold for this symbol type, so another type must stop the test
    // here.
    ASSERT_EQ(asks->GetStockKey()->GetSymbolType(), 6);
    const struct {
        int kind;
        BOOL mine;
        bool repaint;
    } cases[] = {{1, TRUE, false}, {2, TRUE, false}, {3, TRUE, true}, {4, TRUE, true},
                 {5, TRUE, true},  {4, TRUE, true},  {4, FALSE, false}, {7, TRUE, false}};
    asks->OnDataReload();
    for (const auto& c : cases) {
        // Empties the update region first, so that a region found after the call was invalidated
        // by this notice and not left over from an earlier one.
        asks->ValidateRect(nullptr);
        asks->OnVDDataNotify(static_cast<WPARAM>(c.kind), 0, c.mine);
        RECT r;
        EXPECT_EQ(::GetUpdateRect(asks->m_hWnd, &r, FALSE) != FALSE, c.repaint) << c.kind << " " << c.mine;
    }
    wnd->DestroyWindow();
    delete wnd;
}

// The split follows the quote texts: a longer best ask widens the asks and
// the bids at the next notification.
TEST_F(IntegratedInfo, ALongerBestAskWidensTheAsksAndTheBidsAtTheNextNotification) {
    ASSERT_TRUE(MakePane("2330.TW", 4, true));
    Run(30);
    auto* wnd = Make<CIntegratedInfoTwoWnd>(420, 260);
    ASSERT_NE(wnd, nullptr);
    auto* store = const_cast<qv::SymbolData*>(wnd->GetStockKey()->GetData());
    ASSERT_NE(store, nullptr);
    const int asks = RectOf(wnd, 1).Width(), bids = RectOf(wnd, 2).Width();
    const int best = wnd->GetStockKey()->GetField(27);
    // A thousandfold price formats to a longer text, which is what the split measures.
    store->SetField(27, best * 1000);
    EXPECT_EQ(RectOf(wnd, 1).Width(), asks) << "not before a notification";
    // The notice goes to the container, which lays out its children again within the call; the
    // widths can be read right after it.
    wnd->OnVDDataNotify(3, 0, TRUE);
    EXPECT_GT(RectOf(wnd, 1).Width(), asks);
    EXPECT_GT(RectOf(wnd, 2).Width(), bids);
    // Both ladders gain the same s / 2, so they stay equally wide.
    EXPECT_EQ(RectOf(wnd, 1).Width(), RectOf(wnd, 2).Width());
    store->SetField(27, best);
    wnd->DestroyWindow();
    delete wnd;
}

// Printing: the background, each child at its own place and the frame in
// colour 70 round the client area less 2 pixels at the bottom.
TEST_F(IntegratedInfo, PrintingDrawsTheFourChildrenAndTheFrame) {
    ASSERT_TRUE(MakePane("2330.TW", 4, true));
    Run(30);
    auto* wnd = Make<CIntegratedInfoTwoWnd>(420, 260);
    ASSERT_NE(wnd, nullptr);
    CColorSet* colours = wnd->GetColorSet();
    ASSERT_NE(colours, nullptr);
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap bmp;
    // A new memory DC holds only a one-pixel bitmap, so one of the container's size has to be
    // selected before drawing. The previous bitmap is selected back at the end, before bmp and the
    // DC are destroyed.
    ASSERT_TRUE(bmp.CreateBitmap(420, 260, 1, 32, nullptr));
    CBitmap* prev = dc.SelectObject(&bmp);
    wnd->DrawToDC(&dc, 1);
    const COLORREF back = colours->GetColor(20), frame = colours->GetColor(70);
    EXPECT_EQ(dc.GetPixel(0, 130), frame) << "left side";
    EXPECT_EQ(dc.GetPixel(210, 0), frame) << "top";
    EXPECT_EQ(dc.GetPixel(210, 258), frame) << "bottom, raised by 2";
    // The lower children end at 1 + 2 * 119 = 239, so y = 250 lies between them and the frame
    // line.
    EXPECT_EQ(dc.GetPixel(210, 250), back) << "the bottom strip stays empty";
    for (int position = 0; position < 4; ++position) {
        const CRect r = RectOf(wnd, position);
        int drawn = 0;
        // Samples every second pixel, two pixels in from the edges so that a neighbour's border
        // does not count. One pixel unlike the background is enough to show that the child was
        // drawn.
        for (int y = r.top + 2; y < r.bottom - 2; y += 2)
            for (int x = r.left + 2; x < r.right - 2; x += 2) drawn += dc.GetPixel(x, y) != back;
        EXPECT_GT(drawn, 0) << "position " << position;
    }
    dc.SelectObject(prev);
    wnd->DestroyWindow();
    delete wnd;
}

// The bottom strip takes 20 pixels, so at that height nothing is left for the children. One pixel
// more shows them again, though (21 - 2 - 20) / 2 truncates to 0 and the rows are still without
// height. The style bit is tested because it tells the child's own state even when a parent is
// hidden.
TEST_F(IntegratedInfo, AContainerOfAtMostTwentyPixelsHidesItsChildren) {
    ASSERT_TRUE(MakePane("2330.TW", 4, true));
    auto* wnd = Make<CIntegratedInfoTwoWnd>(300, 20);
    ASSERT_NE(wnd, nullptr);
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(wnd->GetChildAt(i)->GetStyle() & WS_VISIBLE) << i;
    wnd->MoveWindow(0, 0, 300, 21, TRUE);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(wnd->GetChildAt(i)->GetStyle() & WS_VISIBLE) << i;
    EXPECT_EQ(RectOf(wnd, 0).Height(), 0) << "rows of no height";
    wnd->DestroyWindow();
    delete wnd;
}

// The class lookup needs no window, so both objects are used without Create. Positions 0 to 3 are
// the four children, and position 4 must give null.
TEST_F(IntegratedInfo, TheTickPaneMakesKinds39And40) {
    CTickPaneWnd probe;
    EXPECT_EQ(probe.GetChildClass(39), RUNTIME_CLASS(CIntegratedInfoWnd));
    EXPECT_EQ(probe.GetChildClass(40), RUNTIME_CLASS(CIntegratedInfoTwoWnd));
    CIntegratedInfoWnd one;
    EXPECT_EQ(one.GetChildClass(0), RUNTIME_CLASS(CPaneKWnd));
    EXPECT_EQ(one.GetChildClass(4), nullptr);
}

} // namespace
