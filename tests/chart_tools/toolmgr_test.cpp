// The tool manager: current tool, the held-key table and which windows may
// use a tool.
#include "chart/datawindowtool.h"
#include "chart/tool.h"
#include "chart/toolmgr.h"
#include "chart/toolpanebase.h"
#include "common/paint/fontmgr.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class FlagPane : public CToolPaneBase {
public:
    int flags = 0;
    CToolMgr* mgr = nullptr;
    int GetSupportedToolFlags() override { return flags; }
    CToolMgr* GetToolMgr() override { return mgr; }
    BOOL IsOnActivePage() override { return TRUE; }
};

class ToolManager : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        ASSERT_TRUE(mgr.Create(nullptr));
        pane.mgr = &mgr;
        ASSERT_TRUE(pane.CreateEx(0, nullptr, "pane", WS_OVERLAPPED | WS_VISIBLE, CRect(0, 0, 200, 100), nullptr, 0));
    }
    void TearDown() override {
        if (pane.GetSafeHwnd()) pane.DestroyWindow();
    }
    void Key(UINT vk, bool down, UINT mods = 0) {
        win32ui::SimulateKey(pane.GetSafeHwnd(), vk, down, mods);
        win32ui::PumpPendingMessages();
    }
    CToolMgr mgr;
    FlagPane pane;
};

} // namespace

TEST_F(ToolManager, CurrentTool) {
    EXPECT_EQ(mgr.GetCurrentToolID(), 0);
    EXPECT_TRUE(mgr.SetCurrentTool(CToolMgr::kTrend));
    EXPECT_EQ(mgr.GetCurrentToolID(), 1);
    EXPECT_EQ(mgr.GetTool(3)->GetToolID(), 3);
    EXPECT_EQ(mgr.GetTool(3)->GetToolMgr(), &mgr);
    // An id without a tool routes to nothing.
    mgr.SetCurrentTool(99);
    EXPECT_EQ(mgr.GetCurrentToolID(), 0);
    EXPECT_EQ(mgr.OnMouseMessage(&pane, WM_LBUTTONDOWN, 0, 10, 10), 0);
    EXPECT_EQ(mgr.GetTool(99), nullptr);
}

struct FlagCase {
    int paneFlags;
    bool usable;
};

// The line tools (0x3006) work on a pane that asks for 0x3002, not on one
// of another kind (0x0001).
TEST_F(ToolManager, WhichPanesMayUseATool) {
    const FlagCase cases[] = {{0x3002, true}, {0x0001, false}, {0x0006, true}, {0x3004, true}, {0x0009, false}};
    mgr.SetCurrentTool(CToolMgr::kTrend);
    for (const FlagCase& c : cases) {
        pane.flags = c.paneFlags;
        EXPECT_EQ(pane.CanUseTool(-1) != FALSE, c.usable) << std::hex << c.paneFlags;
    }
    // A press on a pane that refuses the tool goes to default processing.
    pane.flags = 0x0001;
    EXPECT_FALSE(pane.RouteMouseToTool(WM_RBUTTONDOWN, 0, POINT{5, 5}));
    EXPECT_FALSE(pane.IsToolTracking());
}

// The held-key table asks for the keys that type its characters: a letter's
// key with Shift for a capital, Shift+1 for "!"; Page Up (whose key code is
// the code of "!") or keypad 1 (the code of "a") type none of them.
TEST_F(ToolManager, HeldKeysAreTheTypingKeys) {
    Key('A', true);
    EXPECT_TRUE(CToolMgr::IsCharHeld('a'));
    EXPECT_FALSE(CToolMgr::IsCharHeld('A'));
    Key(VK_SHIFT, true, MK_SHIFT);
    EXPECT_TRUE(CToolMgr::IsCharHeld('A'));
    EXPECT_FALSE(CToolMgr::IsCharHeld('a'));
    Key('A', false, MK_SHIFT);
    Key(VK_SHIFT, false);
    EXPECT_FALSE(CToolMgr::IsCharHeld('A'));
    Key(VK_PRIOR, true);
    EXPECT_FALSE(CToolMgr::IsCharHeld('!'));
    Key(VK_PRIOR, false);
    Key(VK_NUMPAD1, true);
    EXPECT_FALSE(CToolMgr::IsCharHeld('a'));
    Key(VK_NUMPAD1, false);
    Key(VK_SHIFT, true, MK_SHIFT);
    Key('1', true, MK_SHIFT);
    EXPECT_TRUE(CToolMgr::IsCharHeld('!'));
    Key('1', false, MK_SHIFT);
    Key(VK_SHIFT, false);
    EXPECT_FALSE(CToolMgr::IsCharHeld('!'));
    // The table keeps its order: A before L.
    EXPECT_EQ(CToolMgr::kHeldChars[0], 'A');
    EXPECT_EQ(CToolMgr::kHeldChars[2], 'L');
}

namespace {

// Two stacked areas, 0 above 1, each 50 rows high; a point's bar is its x,
// its value its y. A step past an area's edge asks for the other area.
class StackedPane : public FlagPane {
public:
    RECT Area(int area) const { return area == 0 ? RECT{0, 0, 200, 50} : RECT{0, 50, 200, 100}; }
    int HitTestArea(POINT* pt, ChartAreaInfo* out, BOOL) override {
        const int area = pt->y < 50 ? 0 : 1;
        if (out) GetAreaInfo(area, out);
        return area;
    }
    BOOL GetAreaInfo(int area, ChartAreaInfo* out) override {
        if (area < 0 || area > 1) return FALSE;
        if (out) *out = ChartAreaInfo{Area(area), Area(area), 1};
        return TRUE;
    }
    BOOL GetAreaRect(RECT* out, int) override {
        *out = RECT{0, 0, 200, 100};
        return TRUE;
    }
    BOOL PointToToolPoint(int area, POINT* pt, ToolPoint* out) override {
        const RECT r = Area(area);
        out->barIndex = out->timeKey = pt->x;
        out->value = pt->y;
        return pt->y >= r.top && pt->y < r.bottom;
    }
    BOOL ToolPointToPoint(int area, ToolPoint* in, POINT* out) override {
        const RECT r = Area(area);
        out->x = in->barIndex;
        out->y = std::clamp(static_cast<int>(in->value), static_cast<int>(r.top), static_cast<int>(r.bottom - 1));
        return TRUE;
    }
    BOOL MoveToolPointAcross(int area, ToolPoint* in, ToolPoint* out, int bars, int pixels,
                             ToolStepArea* where) override {
        const RECT r = Area(area);
        *out = *in;
        out->barIndex += bars;
        const double v = in->value + pixels;
        *where = ToolStepArea{area, FALSE, FALSE};
        if (v > r.bottom - 1 && area == 0) *where = ToolStepArea{1, TRUE, FALSE};
        if (v < r.top && area == 1) *where = ToolStepArea{0, FALSE, TRUE};
        out->value = std::clamp(v, static_cast<double>(r.top), static_cast<double>(r.bottom - 1));
        return TRUE;
    }
};

} // namespace

// An arrow key past an area's edge takes the point into the area the
// window names, at its near edge; while a figure is being drawn the point
// stays in its area.
TEST_F(ToolManager, ArrowKeysCrossIntoTheNeighbouringArea) {
    StackedPane stacked;
    stacked.mgr = &mgr;
    stacked.flags = 0x3002;
    ASSERT_TRUE(stacked.CreateEx(0, nullptr, "stacked", WS_OVERLAPPED | WS_VISIBLE, CRect(0, 0, 200, 100), nullptr, 0));
    mgr.SetCurrentTool(CToolMgr::kTrend);
    auto* tool = dynamic_cast<CBaseTool*>(mgr.GetTool(CToolMgr::kTrend).get());
    ASSERT_NE(tool, nullptr);
    struct Case {
        POINT from;
        UINT key;
        BOOL tracking;
        POINT to;
    } cases[] = {
        {{100, 49}, VK_DOWN, FALSE, {100, 51}},   // into the area below
        {{100, 50}, VK_UP, FALSE, {100, 48}},     // into the area above
        {{100, 20}, VK_DOWN, FALSE, {100, 21}},   // within the area
        {{100, 49}, VK_DOWN, TRUE, {100, 49}},    // a figure being drawn keeps its area
        {{100, 30}, VK_RIGHT, FALSE, {101, 30}},
    };
    for (const Case& c : cases) {
        stacked.SetToolTracking(c.tracking);
        POINT p = c.from;
        ToolPoint out{};
        ASSERT_TRUE(tool->MapPoint(&stacked, &p, &out, nullptr, WM_KEYDOWN, c.key, 1, 0)) << c.from.y;
        EXPECT_EQ(p.x, c.to.x) << c.from.y << " key " << c.key;
        EXPECT_EQ(p.y, c.to.y) << c.from.y << " key " << c.key;
    }
    stacked.SetToolTracking(FALSE);
    stacked.DestroyWindow();
}

// The host's defaults: the inspector's position told to a window that does
// not follow the newest bar clears the follow-latest flag; a window named
// the tools' new target drops a current tool it cannot use, another window
// does not.
TEST_F(ToolManager, HostDefaultsAndTheNewTarget) {
    pane.SetFollowLatest(TRUE);
    pane.OnToolObjectSelect(0, 8, 20240105, 0, 10.0);
    EXPECT_FALSE(pane.IsFollowLatest());

    mgr.SetCurrentTool(CToolMgr::kTrend);
    pane.flags = 0x3002;
    pane.SendMessage(kToolTargetMsg, 0, reinterpret_cast<LPARAM>(&pane));
    EXPECT_EQ(mgr.GetCurrentToolID(), CToolMgr::kTrend) << "a tool the window can use stays";
    pane.flags = 0x0001;
    FlagPane other;
    ASSERT_TRUE(other.CreateEx(0, nullptr, "other", WS_OVERLAPPED, CRect(0, 0, 10, 10), nullptr, 0));
    pane.SendMessage(kToolTargetMsg, 0, reinterpret_cast<LPARAM>(&other));
    EXPECT_EQ(mgr.GetCurrentToolID(), CToolMgr::kTrend) << "another window is the target";
    pane.SendMessage(kToolTargetMsg, 0, reinterpret_cast<LPARAM>(&pane));
    EXPECT_EQ(mgr.GetCurrentToolID(), 0);
    other.DestroyWindow();
}

// The data window tool's keys step its bar as a placing point steps: the
// arrows by 1 bar, 3 with Shift, 20 with Ctrl (also with Shift), up and down
// by pixels.
TEST_F(ToolManager, DataWindowToolKeysStepLikeAPlacingPoint) {
    // The only window under the cursor that the steps move.
    pane.DestroyWindow();
    StackedPane stacked;
    stacked.mgr = &mgr;
    stacked.flags = 0x3002;
    ASSERT_TRUE(stacked.CreateEx(0, nullptr, "stacked", WS_OVERLAPPED | WS_VISIBLE, CRect(0, 0, 200, 100), nullptr, 0));
    mgr.SetCurrentTool(CToolMgr::kInspector);
    auto* tool = dynamic_cast<CInspectorTool*>(mgr.GetTool(CToolMgr::kInspector).get());
    ASSERT_NE(tool, nullptr);
    ASSERT_TRUE(mgr.AttachPane(&stacked));
    tool->InspectPoint(&stacked, POINT{100, 20});
    ASSERT_TRUE(tool->HasInspected());
    struct Case {
        UINT key;
        UINT mods;   // MK_SHIFT, MK_CONTROL
        int bar, value;
    } cases[] = {
        {VK_RIGHT, 0, 101, 20},
        {VK_RIGHT, MK_SHIFT, 104, 20},
        {VK_LEFT, MK_CONTROL, 84, 20},
        {VK_RIGHT, MK_CONTROL | MK_SHIFT, 104, 20},
        {VK_DOWN, 0, 104, 21},
        {VK_UP, MK_SHIFT, 104, 18},
    };
    // The cursor set by a step moves the mouse; its move is taken while the
    // modifiers of the step are still held.
    auto hold = [&](UINT vk, bool down, UINT mods) { win32ui::SimulateKey(stacked.GetSafeHwnd(), vk, down, mods); };
    for (const Case& c : cases) {
        win32ui::PumpPendingMessages();
        if (c.mods & MK_SHIFT) hold(VK_SHIFT, true, MK_SHIFT);
        if (c.mods & MK_CONTROL) hold(VK_CONTROL, true, c.mods);
        ASSERT_EQ((::GetKeyState(VK_SHIFT) & 0x8000) != 0, (c.mods & MK_SHIFT) != 0);
        EXPECT_TRUE(tool->OnKeyMessage(&stacked, WM_KEYDOWN, c.key, 1, 0)) << c.key;
        win32ui::PumpPendingMessages();
        if (c.mods & MK_CONTROL) hold(VK_CONTROL, false, c.mods & MK_SHIFT);
        if (c.mods & MK_SHIFT) hold(VK_SHIFT, false, 0);
        EXPECT_EQ(tool->GetInspected().barIndex, c.bar) << c.key << " " << c.mods;
        EXPECT_EQ(static_cast<int>(tool->GetInspected().value), c.value) << c.key << " " << c.mods;
    }
    // A key that moves nothing is not taken.
    EXPECT_FALSE(tool->OnKeyMessage(&stacked, WM_CHAR, 'x', 1, 0));
    mgr.CancelTool(&stacked);
    stacked.DestroyWindow();
}

// Keys on a window that cannot use the current tool: with a real tool the
// placing keys (Backspace, Enter, Space) are swallowed and others are not;
// with the select-and-edit tool (0) they all reach default processing.
TEST_F(ToolManager, PlacingKeysOnAWindowThatCannotUseTheTool) {
    pane.flags = 0x0001;
    struct Case {
        int tool;
        UINT key;
        bool swallowed;
    } cases[] = {
        {CToolMgr::kTrend, VK_SPACE, true}, {CToolMgr::kTrend, VK_RETURN, true}, {CToolMgr::kTrend, VK_BACK, true},
        {CToolMgr::kTrend, 'x', false},     {0, VK_SPACE, false},                {0, VK_RETURN, false},
    };
    for (const Case& c : cases) {
        mgr.SetCurrentTool(c.tool);
        ASSERT_TRUE(mgr.AttachPane(&pane));
        ASSERT_FALSE(pane.CanUseTool(-1) && c.tool != 0);
        EXPECT_EQ(pane.RouteKeyToTool(WM_CHAR, c.key, 1, 0) != FALSE, c.swallowed) << c.tool << " " << c.key;
        mgr.CancelTool(&pane);
    }
}

// A key pressed on the window itself goes to the tool once the tool is on
// that window: Space starts a trend line at the cursor (the window takes the
// mouse) and a second Space ends it; before, the key is the window's own.
TEST_F(ToolManager, KeyDownOnTheWindowReachesTheTool) {
    pane.DestroyWindow();
    StackedPane stacked;
    stacked.mgr = &mgr;
    stacked.flags = 0x3002;
    ASSERT_TRUE(stacked.CreateEx(0, nullptr, "stacked", WS_OVERLAPPED | WS_VISIBLE, CRect(0, 0, 200, 100), nullptr, 0));
    mgr.SetCurrentTool(CToolMgr::kTrend);
    POINT screen{100, 20};
    stacked.ClientToScreen(&screen);
    ::SetCursorPos(screen.x, screen.y);
    win32ui::PumpPendingMessages();
    stacked.SendMessage(WM_KEYDOWN, VK_SPACE, 1);
    EXPECT_FALSE(stacked.IsToolTracking()) << "the tool is not on this window yet";
    ASSERT_TRUE(mgr.AttachPane(&stacked));
    stacked.SendMessage(WM_KEYDOWN, VK_SPACE, 1);
    EXPECT_TRUE(stacked.IsToolTracking());
    EXPECT_EQ(::GetCapture(), stacked.GetSafeHwnd());
    stacked.SendMessage(WM_KEYDOWN, VK_SPACE, 1);
    EXPECT_FALSE(stacked.IsToolTracking());
    EXPECT_NE(::GetCapture(), stacked.GetSafeHwnd());
    mgr.CancelTool(&stacked);
    stacked.DestroyWindow();
}

// The host's defaults for the value texts and the operations no tool calls:
// the font set of the value labels takes 10 points.
TEST_F(ToolManager, ValueFormatDefaultsToTenPoints) {
    CFontSet fonts;
    fonts.SetSize(14);
    EXPECT_EQ(pane.PrepareValueFormat(&fonts), 10);
    EXPECT_EQ(fonts.GetSize(), 10);
    EXPECT_EQ(pane.PrepareValueFormat(nullptr), 0);
    EXPECT_FALSE(pane.ToolHook6(1, 2, 3, 4, 5, 6));
}

namespace {

// The stacked window whose every bar opens at 10, reaches 5 and 40 and
// closes at 30 (values are rows).
class PricedPane : public StackedPane {
public:
    BOOL PointToToolPoint(int area, POINT* pt, ToolPoint* out) override {
        const BOOL ok = StackedPane::PointToToolPoint(area, pt, out);
        out->open = 10;
        out->high = 5;
        out->low = 40;
        out->close = 30;
        return ok;
    }
};

} // namespace

// The snap keys by the window's flags: with 0x2 the key held during a press
// picks the bar's high (!), low (A) or nothing (L); with 0x1 alone every snap
// key gives the close; in another area than the price area nothing snaps.
TEST_F(ToolManager, SnapKeysByTheWindowsFlags) {
    PricedPane priced;
    priced.mgr = &mgr;
    ASSERT_TRUE(priced.CreateEx(0, nullptr, "priced", WS_OVERLAPPED | WS_VISIBLE, CRect(0, 0, 200, 100), nullptr, 0));
    mgr.SetCurrentTool(CToolMgr::kTrend);
    auto* tool = dynamic_cast<CBaseTool*>(mgr.GetTool(CToolMgr::kTrend).get());
    ASSERT_NE(tool, nullptr);
    struct Case {
        int flags;
        int held;
        POINT at;
        double value;
    } cases[] = {
        {0x3002, 'A', {100, 20}, 40}, {0x3002, '!', {100, 20}, 5},  {0x3002, 'L', {100, 20}, 20},
        {0x3001, 'A', {100, 20}, 30}, {0x3001, '!', {100, 20}, 30}, {0x3002, 'A', {100, 70}, 70},
    };
    for (const Case& c : cases) {
        priced.flags = c.flags;
        tool->ResetAnchors();
        tool->SetHeldKey(c.held);
        POINT p = c.at;
        ToolPoint out{};
        ASSERT_TRUE(tool->MapPoint(&priced, &p, &out, nullptr, WM_LBUTTONDOWN, 0, 0, 0)) << c.held;
        tool->SetHeldKey(0);
        EXPECT_EQ(out.value, c.value) << std::hex << c.flags << " " << static_cast<char>(c.held);
    }
    priced.DestroyWindow();
}

// While a figure is placed, a typed W arms the close; Enter then fixes the
// point on the close only where the value already lies nearest to it.
TEST_F(ToolManager, ArmedCloseIsFixedByEnterOnlyNearTheClose) {
    PricedPane priced;
    priced.mgr = &mgr;
    priced.flags = 0x3002;
    ASSERT_TRUE(priced.CreateEx(0, nullptr, "priced", WS_OVERLAPPED | WS_VISIBLE, CRect(0, 0, 200, 100), nullptr, 0));
    mgr.SetCurrentTool(CToolMgr::kTrend);
    auto* tool = dynamic_cast<CBaseTool*>(mgr.GetTool(CToolMgr::kTrend).get());
    ASSERT_NE(tool, nullptr);
    tool->SetCurrentArea(0);
    priced.SetToolTracking(TRUE);
    struct Step {
        UINT ch;
        POINT at;
        double value;
    } steps[] = {
        {'w', {100, 20}, 30},    // armed: the close at once
        {'\r', {100, 38}, 38},  // nearest the low: not fixed
        {'\r', {100, 31}, 30},  // nearest the close: fixed on it
    };
    for (const Step& s : steps) {
        POINT p = s.at;
        ToolPoint out{};
        ASSERT_TRUE(tool->MapPoint(&priced, &p, &out, nullptr, WM_CHAR, s.ch, 1, 0)) << s.at.y;
        EXPECT_EQ(out.value, s.value) << s.at.y;
    }
    priced.SetToolTracking(FALSE);
    priced.DestroyWindow();
}
