// The tool band of the report hosts: gaps of 5 pixels while there is room,
// narrower gaps and squeezed controls when there is not, nothing moved when
// even the minimum widths do not fit, the three alignment groups, and the
// entries' defaults.
#include "trade/reports/ctrllayout.h"

#include "win32/afxwin.h"
#include "win32/ctrl.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

struct Control {
    int id;
    int width;
    int align;
    int minWidth;   // -1: the design width
};

class CtrlLayout : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        ASSERT_TRUE(parent_.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, CRect(0, 0, 600, 100), nullptr, 0));
    }
    void TearDown() override { parent_.DestroyWindow(); }
    CCtrlLayoutRow Row(const std::vector<Control>& controls) {
        CCtrlLayoutRow row;
        for (const Control& c : controls) {
            auto button = std::make_unique<CButton>();
            button->Create("x", WS_CHILD | WS_VISIBLE, CRect(0, 0, c.width, 20), &parent_, static_cast<UINT>(c.id));
            buttons_.push_back(std::move(button));
            CCtrlLayoutItem item;
            item.Init(&parent_, c.id, true, true, c.align);
            if (c.minWidth >= 0)
                item.SetMinWidth(c.minWidth);
            row.Add(item);
        }
        return row;
    }
    CRect Placed(int id) {
        CRect rc;
        parent_.GetDlgItem(id)->GetWindowRect(&rc);
        parent_.ScreenToClient(&rc);
        return rc;
    }
    CWnd parent_;
    std::vector<std::unique_ptr<CButton>> buttons_;
};

TEST_F(CtrlLayout, ControlsKeepFivePixelGapsAndTheirGroups) {
    const struct {
        int rowWidth;
        int left1, left2;   // x of the two left controls
        int right;          // x of the right control
        int width1;         // the first control's width after the arrangement
    } cases[] = {
        {300, 5, 65, 235, 55},   // room: 5-pixel gaps, the right group 5 pixels from the edge
        {190, 3, 61, 127, 55},   // 190 - 175 = 15 over 4 gaps: 3 pixels
        {170, 0, 50, 110, 50},   // 5 short: the first entry gives up 5 pixels, no gaps
    };
    for (const auto& c : cases) {
        CCtrlLayoutRow row = Row({{101, 55, CCtrlLayoutItem::kAlignLeft, 10},
                                  {102, 60, CCtrlLayoutItem::kAlignLeft, -1},
                                  {103, 60, CCtrlLayoutItem::kAlignRight, -1}});
        EXPECT_EQ(row.Arrange(CRect(0, 0, c.rowWidth, 0), &parent_), 22) << c.rowWidth;
        EXPECT_EQ(Placed(101).left, c.left1) << c.rowWidth;
        EXPECT_EQ(Placed(102).left, c.left2) << c.rowWidth;
        EXPECT_EQ(Placed(103).left, c.right) << c.rowWidth;
        EXPECT_EQ(row.Items()[0].GetWidth(), c.width1) << c.rowWidth;
        for (auto& b : buttons_)
            b->DestroyWindow();
        buttons_.clear();
    }
}

TEST_F(CtrlLayout, TooNarrowARowMovesNothingAndGrowsBackLater) {
    CCtrlLayoutRow row = Row({{101, 80, CCtrlLayoutItem::kAlignLeft, 40}, {102, 80, CCtrlLayoutItem::kAlignLeft, -1}});
    parent_.GetDlgItem(101)->MoveWindow(7, 0, 80, 20);
    row.Arrange(CRect(0, 0, 100, 0), &parent_);
    EXPECT_EQ(Placed(101).left, 7) << "nothing moved";
    EXPECT_EQ(row.Items()[0].GetWidth(), 40) << "squeezed to its minimum";
    row.Arrange(CRect(0, 0, 400, 0), &parent_);
    EXPECT_EQ(row.Items()[0].GetWidth(), 80) << "back to its design width";
    EXPECT_EQ(Placed(101).left, 5);
}

TEST_F(CtrlLayout, ACentreGroupStaysBetweenTheOthers) {
    CCtrlLayoutRow row = Row({{101, 100, CCtrlLayoutItem::kAlignLeft, -1},
                              {102, 50, CCtrlLayoutItem::kAlignCenter, -1},
                              {103, 60, CCtrlLayoutItem::kAlignRight, -1},
                              {104, 40, CCtrlLayoutItem::kAlignRight, -1}});
    row.Arrange(CRect(0, 0, 300, 0), &parent_);
    EXPECT_EQ(Placed(103).left, 235) << "the first right entry is the rightmost";
    EXPECT_EQ(Placed(104).left, 190);
    EXPECT_EQ(Placed(102).left, 125) << "the centre would overlap the right group: it ends a gap before it";
}

TEST_F(CtrlLayout, EntryDefaultsAndLookUp) {
    CCtrlLayout layout;
    layout.Add(Row({{101, 55, CCtrlLayoutItem::kAlignLeft, -1}}));
    const CCtrlLayoutItem none = layout.FindItem(999);
    EXPECT_EQ(none.GetID(), 0);
    EXPECT_FALSE(none.IsVisible());
    EXPECT_EQ(none.GetMaxWidth(), INT_MAX);
    CCtrlLayoutItem found = layout.FindItem(101);
    EXPECT_EQ(found.GetWidth(), 55);
    found.SetVisible(false);
    layout.UpdateItem(found);
    EXPECT_FALSE(layout.FindItem(101).IsVisible());
    found.SetMinWidth(70);
    EXPECT_EQ(found.GetWidth(), 55) << "the maximum (the design width) wins over a larger minimum";
    found.SetMaxWidth(100);
    found.SetMinWidth(70);
    EXPECT_EQ(found.GetWidth(), 70) << "a minimum above the width widens it";
    found.SetMaxWidth(30);
    EXPECT_EQ(found.GetWidth(), 30) << "a maximum below it narrows it";
    CCtrlLayoutRow empty;
    EXPECT_EQ(empty.Arrange(CRect(0, 0, 100, 0), &parent_), 2) << "no visible entry: the margins alone";
}

} // namespace
