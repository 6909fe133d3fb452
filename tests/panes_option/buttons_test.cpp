// The option T-quote's column arrows, row buttons and tool tips on the
// simulated exchange: where the arrows stand by the pane's width, what their
// clicks scroll, what a row button press keeps, hover and tip texts, and a
// pane whose tip control cannot be made.
#include "app/framemgr/framemgr.h"
#include "common/paint/colorset.h"
#include "common/stock/stockmgr.h"
#include "pages/view/paneframe.h"
#include "pages/records/panerecord.h"
#include "pages/view/paneservices.h"
#include "panes/option/optionmodedata.h"
#include "panes/option/optionpanewnd.h"
#include "panes/option/optionorder.h"
#include "common/paint/quotetablemodel.h"
#include "qvtrade/order.h"
#include "qvstock/qvstock.h"
#include "quote/vdapi.h"
#include "qvs/qvsapi.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "sim/exchange.h"
#include "pane_test_env.h"
#include "test_home.h"
#include "win32/timeutil.h"
#include "win32/wndtest.h"
#include "msxml/com.h"
#include "zirevu/attrset.h"
#include "zirevu/xmldoc.h"
#include "option_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

class OptionButtonsTest : public optiontest::OptionFixture {
protected:
    COptionPaneWnd* MakePane(int width, int height, int cycleMode = 0, int arbitrage = 0, int showType = 1) {
        return MakeTxoPane(width, height, {49u, 50u, 48u, 78u, 52u, 114u, 151u, 141u, 137u}, [&](COptionModeData& data) {
            data.SetCycleMode(cycleMode);
            data.m_showArbitrage = arbitrage;
            data.m_showType = showType;
        });
    }

    void Picture(const char* name) { SavePicture(pane->m_hWnd, name, true); }

    bool ArrowShown(int i) { return Shown(pane->GetArrowButton(i)); }

    void Click(UINT id) { pane->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

    void Mouse(UINT message, CPoint p) {
        pane->SendMessage(message, message == WM_MOUSEMOVE ? 0 : MK_LBUTTON, MAKELPARAM(p.x, p.y));
    }
};

} // namespace

// Where the four arrows stand by the pane's width: none while every column
// fits, the "next" arrows at the right ends of the side captions once the
// columns are cut.
TEST_F(OptionButtonsTest, ArrowsShowOnlyWhenColumnsAreCut) {
    struct Case {
        int width;
        int arbitrage;
        bool cut;
    };
    for (const Case c : {Case{1900, 0, false}, Case{700, 0, true}, Case{2400, 1, false}, Case{900, 1, true}}) {
        SCOPED_TRACE(testing::Message() << "width " << c.width << " arbitrage " << c.arbitrage);
        ASSERT_NE(MakePane(c.width, 600, 0, c.arbitrage), nullptr);
        COptionModeData* s = pane->GetSettings();
        ASSERT_NE(s, nullptr);
        const CRect call = ChildRect(pane->GetGrid(TRUE));
        const CRect put = ChildRect(pane->GetGrid(FALSE));
        if (!c.cut) {
            for (int i = 0; i < 4; ++i) EXPECT_FALSE(ArrowShown(i)) << "arrow " << 1102 + i;
            EXPECT_EQ(s->GetGridAlign(), 1);
        } else {
            // The call grid's last column is cut in both arrangements.
            EXPECT_TRUE(ArrowShown(0));
            const CRect next = ChildRect(pane->GetArrowButton(0));
            EXPECT_EQ(next.Width(), COptionPaneWnd::kArrowWidth);
            EXPECT_EQ(next.right, call.right) << "at the right end of the call caption";
            EXPECT_LT(next.bottom, call.top + 1) << "in the header band above the grid";
            if (ArrowShown(1)) {
                EXPECT_EQ(ChildRect(pane->GetArrowButton(1)).right, put.right);
            }
            EXPECT_FALSE(ArrowShown(2)) << "nothing to scroll back to";
            EXPECT_FALSE(ArrowShown(3));
        }
        frame->DestroyWindow();
        frame = nullptr;
        records.clear();
        delete record;
        record = nullptr;
    }
}

TEST_F(OptionButtonsTest, ArrowClicksScrollBothGridsAndAreKept) {
    ASSERT_NE(MakePane(700, 600), nullptr);
    COptionModeData* s = pane->GetSettings();
    COptionQuoteGridWnd& call = pane->GetGrid(TRUE);
    COptionQuoteGridWnd& put = pane->GetGrid(FALSE);
    ASSERT_TRUE(ArrowShown(0));
    Click(1102);
    EXPECT_EQ(call.GetScrollColumn(), 1);
    EXPECT_EQ(put.GetScrollColumn(), 1);
    EXPECT_EQ(s->GetFirstCol(), 1);
    EXPECT_EQ(s->GetGridAlign(), 2);
    EXPECT_EQ(pane->GetFirstShownCol(), 1);
    EXPECT_TRUE(ArrowShown(2)) << "the first column can be shown again";
    EXPECT_TRUE(ArrowShown(3));
    // The hidden first column takes no room and no clicks.
    EXPECT_TRUE(call.GetCellRect(0, 0).IsRectEmpty());
    // On to the end: the next arrows go once the last column is whole.
    for (int i = 0; i < 20 && ArrowShown(0); ++i) Click(1103);
    EXPECT_FALSE(ArrowShown(0));
    EXPECT_TRUE(call.IsColumnFullyShown(call.GetColumnCount() - 1));
    const int end = call.GetScrollColumn();
    Click(1102);
    EXPECT_EQ(call.GetScrollColumn(), end) << "nothing beyond the last column";
    for (int i = 0; i < 20 && ArrowShown(2); ++i) Click(1105);
    EXPECT_EQ(call.GetScrollColumn(), 0);
    EXPECT_EQ(s->GetFirstCol(), 0);
    EXPECT_FALSE(ArrowShown(2));
    EXPECT_EQ(s->GetGridAlign(), 1);
    // The keyboard of a real click: the button itself reports to the pane.
    pane->GetArrowButton(0).Click();
    EXPECT_EQ(call.GetScrollColumn(), 1);
}

TEST_F(OptionButtonsTest, WithArbitrageEachSideScrollsByItself) {
    ASSERT_NE(MakePane(900, 600, 0, 1), nullptr);
    COptionQuoteGridWnd& call = pane->GetGrid(TRUE);
    COptionQuoteGridWnd& put = pane->GetGrid(FALSE);
    ASSERT_TRUE(ArrowShown(1)) << "the put side's four arbitrage columns are cut";
    Click(1103);
    EXPECT_EQ(put.GetScrollColumn(), 1);
    EXPECT_EQ(call.GetScrollColumn(), 0) << "1103 scrolls only the put grid";
    EXPECT_EQ(put.GetAlignMode(), 2);
    if (ArrowShown(0)) {
        Click(1102);
        EXPECT_EQ(call.GetScrollColumn(), 1);
        EXPECT_EQ(put.GetScrollColumn(), 1);
    }
    Click(1105);
    EXPECT_EQ(put.GetScrollColumn(), 0);
}

// One button per visible row at each end of the middle cell (both sides),
// or at its right end facing the one side shown.
TEST_F(OptionButtonsTest, RowButtonsByShowType) {
    for (int showType : {1, 2, 3}) {
        SCOPED_TRACE(testing::Message() << "show type " << showType);
        ASSERT_NE(MakePane(1300, 600, 0, 0, showType), nullptr);
        const auto& calls = pane->GetRowButtons(TRUE);
        const auto& puts = pane->GetRowButtons(FALSE);
        const int rows = pane->GetVisibleRowCount();
        ASSERT_GT(rows, 0);
        EXPECT_EQ(static_cast<int>(calls.size()), showType == 3 ? 0 : rows);
        EXPECT_EQ(static_cast<int>(puts.size()), showType == 2 ? 0 : rows);
        const int w = pane->GetRowButtonWidth();
        const CRect grid = ChildRect(pane->GetGrid(showType != 3));
        for (int i = 0; i < rows; ++i) {
            if (showType != 3) {
                const COptRowButton& b = calls[static_cast<size_t>(i)];
                EXPECT_EQ(b.nID, 100 + i);
                EXPECT_EQ(b.rc.Width(), w);
                EXPECT_TRUE(b.bCallSide);
                if (showType == 1) {
                    EXPECT_EQ(b.rc.left, grid.right) << "beside the calls";
                } else {
                    EXPECT_EQ(b.rc.right, grid.left) << "facing the calls";
                }
            }
            if (showType != 2) {
                const COptRowButton& b = puts[static_cast<size_t>(i)];
                EXPECT_EQ(b.nID, 200 + i);
                EXPECT_EQ(b.rc.Width(), w);
                EXPECT_EQ(b.rc.right, ChildRect(pane->GetGrid(FALSE)).left);
            }
        }
        frame->DestroyWindow();
        frame = nullptr;
        records.clear();
        delete record;
        record = nullptr;
    }
}

TEST_F(OptionButtonsTest, PressingARowButtonKeepsTheRowsContracts) {
    ASSERT_NE(MakePane(1300, 600), nullptr);
    COptionModeData* s = pane->GetSettings();
    const int top = pane->GetTopRow();
    const COptRowButton put = pane->GetRowButtons(FALSE)[3];
    // Released off the button: nothing happens (the quote panel keeps the
    // first contracts it was given).
    const CString callBefore = s->GetCallProdID();
    Mouse(WM_LBUTTONDOWN, put.rc.CenterPoint());
    EXPECT_TRUE(pane->IsPressedButton());
    Mouse(WM_LBUTTONUP, CPoint(put.rc.right + 40, put.rc.top + 1));
    EXPECT_FALSE(pane->IsPressedButton());
    EXPECT_EQ(s->GetCallProdID(), callBefore);
    // Its id routed down to the page's active pane as the frame passes on a
    // command it does not take (another window's command: the side pane's
    // indicator groups post 100 and 200 to the main frame) presses nothing.
    const CString putBefore = s->GetPutProdID();
    ASSERT_NE(putBefore, CString(pane->GetContract(top + 3, FALSE)->szSymbolID));
    for (UINT id : {static_cast<UINT>(put.nID), 100u, 200u}) {
        pane->OnCmdMsg(id, CN_COMMAND, nullptr, nullptr);
        EXPECT_EQ(s->GetCallProdID(), callBefore) << id;
        EXPECT_EQ(s->GetPutProdID(), putBefore) << id;
    }
    // Pressed and released on it: the row's call and put are kept.
    Mouse(WM_LBUTTONDOWN, put.rc.CenterPoint());
    Mouse(WM_LBUTTONUP, put.rc.CenterPoint());
    EXPECT_EQ(s->GetCallProdID(), CString(pane->GetContract(top + 3, TRUE)->szSymbolID));
    EXPECT_EQ(s->GetPutProdID(), CString(pane->GetContract(top + 3, FALSE)->szSymbolID));
    // The command of a row below the rows is ignored.
    pane->SendMessage(WM_COMMAND, 299, 0);
    EXPECT_EQ(s->GetPutProdID(), CString(pane->GetContract(top + 3, FALSE)->szSymbolID));
}

TEST_F(OptionButtonsTest, HoverAndTipsNameTheRowsContracts) {
    ASSERT_NE(MakePane(1300, 600), nullptr);
    CToolTipCtrl* tip = pane->GetToolTip();
    ASSERT_NE(tip, nullptr);
    const int top = pane->GetTopRow();
    const COptRowButton call = pane->GetRowButtons(TRUE)[2];
    Mouse(WM_MOUSEMOVE, call.rc.CenterPoint());
    EXPECT_TRUE(pane->IsHotButton());
    EXPECT_EQ(pane->GetHotButton().nID, 102);
    COptRowButton hit;
    EXPECT_TRUE(pane->HitTestRowButton(call.rc.CenterPoint(), &hit));
    EXPECT_FALSE(pane->HitTestRowButton(CPoint(call.rc.right + 30, call.rc.top + 1), &hit))
        << "the strike text between the buttons is no button";
    pane->SendMessage(WM_MOUSELEAVE, 0, 0);
    EXPECT_FALSE(pane->IsHotButton());
    // Each row button's tip is its contract: id and name.
    for (int i : {0, 2}) {
        COptContract* c = pane->GetContract(top + i, TRUE);
        CStockKey* key = pane->GetContractPool().GetPoolStockKey(c->szSymbolID);
        ASSERT_NE(key, nullptr);
        CString want(c->szSymbolID);
        if (!CString(key->GetName()).Trim().IsEmpty()) want += CString(", ") + key->GetName();
        CString text;
        tip->GetText(text, pane, static_cast<UINT_PTR>(100 + i));
        EXPECT_EQ(text, want);
        tip->GetText(text, pane, static_cast<UINT_PTR>(200 + i));
        EXPECT_TRUE(text.Find(pane->GetContract(top + i, FALSE)->szSymbolID) == 0);
    }
    // Scrolling renames the tips for the rows now shown.
    pane->SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    CString text;
    tip->GetText(text, pane, 100);
    EXPECT_EQ(text.Find(pane->GetContract(top + 1, TRUE)->szSymbolID), 0);
    // The arrows' tips.
    CString next, prev, wantNext, wantPrev;
    wantNext.LoadString(43406);
    wantPrev.LoadString(43405);
    tip->GetText(next, &pane->GetArrowButton(1));
    tip->GetText(prev, &pane->GetArrowButton(2));
    EXPECT_EQ(next, wantNext);
    EXPECT_EQ(prev, wantPrev);
    CString month, wantMonth;
    wantMonth.LoadString(43403);
    tip->GetText(month, &pane->GetMonthCombo());
    EXPECT_EQ(month, wantMonth);
}

namespace {

class FailingToolTip : public CToolTipCtrl {
public:
    BOOL Create(CWnd*, DWORD) override { return FALSE; }
};

class PaneWithoutTips : public COptionPaneWnd {
protected:
    std::unique_ptr<CToolTipCtrl> NewToolTipCtrl() override { return std::make_unique<FailingToolTip>(); }
};

} // namespace

// A tip control that cannot be made leaves the pane without tips; the
// controls made after it are still there.
TEST_F(OptionButtonsTest, AFailedTipControlStillMakesTheLaterControls) {
    // The pane deletes itself when its window goes.
    auto* bare = new PaneWithoutTips;
    ASSERT_TRUE(bare->CreateEx(0, nullptr, "", WS_CHILD, CRect(0, 0, 600, 400), host, 77));
    EXPECT_EQ(bare->GetToolTip(), nullptr);
    for (UINT id = 1102; id <= 1105; ++id) {
        CWnd* arrow = bare->GetDlgItem(static_cast<int>(id));
        ASSERT_NE(arrow, nullptr) << id;
        EXPECT_TRUE(::IsWindow(arrow->m_hWnd));
    }
    EXPECT_NE(bare->GetDlgItem(static_cast<int>(COptionPaneWnd::kScrollBarId)), nullptr)
        << "the scroll bar, made after the arrows";
    bare->UpdateRowTips();
    bare->DestroyWindow();
}

TEST_F(OptionButtonsTest, Pictures) {
    ASSERT_NE(MakePane(1000, 520, 0, 1), nullptr);
    Mouse(WM_MOUSEMOVE, pane->GetRowButtons(TRUE)[1].rc.CenterPoint());
    pane->Invalidate(FALSE);
    Picture("option_buttons_type1_arbitrage");
    frame->DestroyWindow();
    frame = nullptr;
    records.clear();
    delete record;
    record = nullptr;
    // Calls only: the row buttons face the calls, the arrows keep clear of
    // the side combo.
    ASSERT_NE(MakePane(640, 520, 0, 0, 2), nullptr);
    Mouse(WM_LBUTTONDOWN, pane->GetRowButtons(TRUE)[2].rc.CenterPoint());
    Picture("option_buttons_calls_only");
    Mouse(WM_LBUTTONUP, pane->GetRowButtons(TRUE)[2].rc.CenterPoint());
}

// The arrow's look: enabled in a raised frame with the triangle pointing its
// way; disabled without a frame.
TEST_F(OptionButtonsTest, ArrowLookEnabledAndDisabled) {
    ASSERT_NE(MakePane(700, 600), nullptr);
    CColorSet* colours = pane->GetColorSet();
    ASSERT_NE(colours, nullptr);
    CClientDC screen(pane);
    CDC mem;
    mem.CreateCompatibleDC(&screen);
    CBitmap bitmap;
    const CRect box(0, 0, 16, 23);
    bitmap.CreateCompatibleBitmap(&screen, box.right, box.bottom);
    CBitmap* old = mem.SelectObject(&bitmap);
    const COLORREF back = colours->GetColor(211);
    // The glyph's pixels per column, from the left.
    auto glyphColumns = [&]() {
        std::vector<int> heights;
        for (int x = 1; x < box.right - 1; ++x) {
            int n = 0;
            for (int y = 1; y < box.bottom - 1; ++y)
                if (mem.GetPixel(x, y) != back) ++n;
            if (n > 0) heights.push_back(n);
        }
        return heights;
    };
    for (int i : {0, 2}) {
        SCOPED_TRACE(testing::Message() << "arrow " << 1102 + i);
        COptArrowButton& arrow = pane->GetArrowButton(i);
        arrow.Draw(&mem, box, TRUE);
        EXPECT_EQ(mem.GetPixel(0, 0), colours->GetColor(52)) << "raised: light top-left";
        EXPECT_EQ(mem.GetPixel(15, 22), colours->GetColor(53)) << "dark bottom-right";
        const std::vector<int> heights = glyphColumns();
        ASSERT_GE(heights.size(), 3u);
        if (arrow.PointsRight()) {
            EXPECT_GT(heights.front(), heights.back()) << "the bars shorten towards the point at the right";
        } else {
            EXPECT_LT(heights.front(), heights.back());
        }
        arrow.Draw(&mem, box, FALSE);
        EXPECT_EQ(mem.GetPixel(0, 0), back) << "no frame while disabled";
        EXPECT_EQ(mem.GetPixel(15, 22), back);
    }
    mem.SelectObject(old);
}

// Calls or puts alone: the arrows of the shown side stand clear of its side
// combo at every width, before and after a column scroll.
TEST_F(OptionButtonsTest, OneSidedArrowsKeepClearOfTheSideCombo) {
    int arrowsSeen = 0;
    for (int showType : {2, 3}) {
        for (int width : {420, 520, 640, 900}) {
            SCOPED_TRACE(testing::Message() << "show type " << showType << " width " << width);
            ASSERT_NE(MakePane(width, 500, 0, 0, showType), nullptr);
            CWnd& combo = pane->GetSideCombo(showType == 2);
            ASSERT_TRUE(Shown(combo));
            CRect box = ChildRect(combo);
            box.bottom = box.top + pane->GetGrid(showType == 2).GetHeaderHeight();   // the closed combo
            for (int scroll = 0; scroll < 2; ++scroll) {
                for (int i = 0; i < 4; ++i) {
                    if (!ArrowShown(i))
                        continue;
                    ++arrowsSeen;
                    CRect both;
                    EXPECT_FALSE(both.IntersectRect(ChildRect(pane->GetArrowButton(i)), box)) << "arrow " << 1102 + i;
                }
                if (ArrowShown(0))
                    Click(COptArrowButton::kNextCallId);
                else if (ArrowShown(1))
                    Click(COptArrowButton::kNextPutId);
            }
            DropPane();
        }
    }
    EXPECT_GT(arrowsSeen, 8) << "the narrow panes cut their columns";
}
