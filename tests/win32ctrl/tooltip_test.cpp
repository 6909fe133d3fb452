// Tool tips: the three ways a tip learns about the mouse (relayed messages,
// a subclassed tool window, a window's EnableToolTips), the text asked with
// TTN_NEEDTEXT after the initial delay, hiding on leave, tracking balloons.
#include "ctrl_fixture.h"
#include "win32/threadtip.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace {

// Who passes the mouse on: the test itself through RelayEvent, the tip by hooking the tool's
// window, or the parent, in which case the test makes no tip of its own.
enum class Feed { Relay, Subclass, WindowTips };

struct FeedCase {
    const char* name;
    Feed feed;
};

const FeedCase kFeeds[] = {
    {"RelayEvent", Feed::Relay},
    {"SubclassedTool", Feed::Subclass},
    {"EnableToolTips", Feed::WindowTips},
};

class TipParent : public RecordingParent {
public:
    TipParent() {
        // The handler captures this, so a TipParent must stay where it was built: a copy would go
        // on writing to the first object's asked.
        onNotify = [this](NMHDR* hdr) -> LRESULT {
            if (hdr->code == TTN_NEEDTEXTA) {
                auto* di = reinterpret_cast<NMTTDISPINFOA*>(hdr);
                // Written into the buffer inside the notification, cut to its size, so no string
                // has to outlive the handler.
                std::snprintf(di->szText, sizeof(di->szText), "%s", "委託價格");
                asked = hdr->idFrom;
            }
            return 0;
        };
    }
    // The id of the tool that last asked for its text; for a tool added with TTF_IDISHWND that is
    // its window handle. Zero until a tip asks.
    UINT_PTR asked = 0;
};

// Reads the window's own style bit, not IsWindowVisible, so a hidden ancestor makes no difference.
// A null or destroyed handle counts as not visible.
bool Visible(HWND h) { return ::IsWindow(h) && (::GetWindowLongPtr(h, GWL_STYLE) & WS_VISIBLE); }

// The visible tip window owned by `owner` (the thread's tip of EnableToolTips).
HWND TipOwnedBy(HWND owner) {
    // The match is on class and owner alone, so a tip still waiting out its delay is found too;
    // the feed test needs that, as it asks before the tip shows. With several matches the last one
    // wins, with none the result is null.
    struct Search {
        HWND owner;
        HWND found;
    } s{owner, nullptr};
    ::EnumWindows(
        [](HWND w, LPARAM lp) -> BOOL {
            // A callback for EnumWindows cannot capture, so the owner and the result travel
            // through the LPARAM.
            auto* s = reinterpret_cast<Search*>(lp);
            char cls[64] = "";
            ::GetClassName(w, cls, sizeof(cls));
            if (std::string(cls) == TOOLTIPS_CLASS && ::GetWindow(w, GW_OWNER) == s->owner) s->found = w;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&s));
    return s.found;
}

class TipFeedTest : public CtrlTest, public ::testing::WithParamInterface<FeedCase> {};

TEST_P(TipFeedTest, TextIsAskedAfterTheDelayAndTheTipHidesOnLeave) {
    TipParent parent;
    ASSERT_TRUE(parent.CreateTop(300, 160));
    HWND button = MakeControl(parent, WC_BUTTON, BS_PUSHBUTTON, 70, 20, 20, 100, 30, "下單");
    CToolTipCtrl tip;
    HWND tipWnd = nullptr;
    Feed feed = GetParam().feed;
    if (feed == Feed::WindowTips) {
        parent.EnableToolTips(TRUE);
    } else {
        ASSERT_TRUE(tip.Create(&parent));
        TOOLINFO ti{};
        ti.cbSize = sizeof(ti);
        // TTF_IDISHWND makes uId a window handle, so the whole button is the tool and no rectangle
        // is needed. TTF_SUBCLASS is added only where the tip has to see the mouse by itself.
        ti.uFlags = TTF_IDISHWND | (feed == Feed::Subclass ? TTF_SUBCLASS : 0);
        ti.hwnd = parent.GetSafeHwnd();
        ti.uId = reinterpret_cast<UINT_PTR>(button);
        // No text is stored; this value makes the tip send TTN_NEEDTEXT to ti.hwnd, where
        // TipParent answers.
        ti.lpszText = LPSTR_TEXTCALLBACK;
        ASSERT_TRUE(tip.SendMessage(TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti)));
        tip.SetDelayTime(TTDT_INITIAL, 20);
        tipWnd = tip.GetSafeHwnd();
    }
    // Forgets what creating the controls and the tip has sent, so the counts below start with the
    // mouse move.
    parent.heard.clear();

    // The mouse comes onto the button.
    MSG move{button, WM_MOUSEMOVE, 0, MAKELPARAM(30, 12), 0, {}};
    // The relayed message goes straight to the tip and the button never sees it; in the other two
    // feeds the button gets the move and the tip has to learn of it from there.
    if (feed == Feed::Relay)
        tip.RelayEvent(&move);
    else
        win32ui::SimulateMouse(button, WM_MOUSEMOVE, 30, 12, 0);
    // This tip is looked up only after the move, so its delay is shortened here and not during
    // setup as for the other feeds.
    if (feed == Feed::WindowTips) {
        tipWnd = TipOwnedBy(parent.GetSafeHwnd());
        ASSERT_TRUE(tipWnd);
        EXPECT_EQ(AfxGetThreadToolTip(), tipWnd) << "the thread's tip is handed out";
        ::SendMessage(tipWnd, TTM_SETDELAYTIME, TTDT_INITIAL, 20);
    }
    // Nothing is asked before the delay has run out.
    EXPECT_EQ(parent.Count(WM_NOTIFY, TTN_NEEDTEXTA), 0);
    EXPECT_FALSE(Visible(tipWnd));
    // The delay runs on a timer, so messages have to be pumped until the tip appears.
    ASSERT_TRUE(win32ui::PumpMessagesUntil([&] { return Visible(tipWnd); }));
    EXPECT_EQ(parent.asked, reinterpret_cast<UINT_PTR>(button));
    // Other notifications may come in between; only the asking and the showing are kept, because
    // the text must be known before the tip can be sized and shown.
    std::vector<UINT> order;
    for (UINT c : parent.Codes(WM_NOTIFY))
        if (c == TTN_NEEDTEXTA || c == TTN_SHOW) order.push_back(c);
    EXPECT_EQ(order, (std::vector<UINT>{TTN_NEEDTEXTA, TTN_SHOW}));
    // Below the pointer, and wide enough for its text.
    CRect tr, br;
    ::GetWindowRect(tipWnd, &tr);
    ::GetWindowRect(button, &br);
    EXPECT_GT(tr.top, br.top);
    EXPECT_GT(tr.Width(), 40);

    // The mouse leaves: the tip hides and says so.
    if (feed == Feed::Relay) {
        // (250, 120) in the parent is clear of the button, which spans 20 to 120 across and 20 to
        // 50 down.
        MSG leave{parent.GetSafeHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(250, 120), 0, {}};
        tip.RelayEvent(&leave);
    } else {
        // The window system tells the button the mouse left, then the parent it came.
        ::SendMessage(button, WM_MOUSELEAVE, 0, 0);
        win32ui::SimulateMouse(parent.GetSafeHwnd(), WM_MOUSEMOVE, 250, 120, 0);
    }
    win32ui::PumpPendingMessages();
    EXPECT_FALSE(Visible(tipWnd));
    // Exactly one: a second hide of a tip already hidden must not be told again.
    EXPECT_EQ(parent.Count(WM_NOTIFY, TTN_POP), 1);
    parent.EnableToolTips(FALSE);
    parent.DestroyWindow();
}

INSTANTIATE_TEST_SUITE_P(Feeds, TipFeedTest, ::testing::ValuesIn(kFeeds),
                         [](const ::testing::TestParamInfo<FeedCase>& i) { return std::string(i.param.name); });

TEST_F(CtrlTest, ToolTipToolsTextsAndWidths) {
    RecordingParent parent;
    ASSERT_TRUE(parent.CreateTop(300, 160));
    CToolTipCtrl tip;
    ASSERT_TRUE(tip.Create(&parent, TTS_ALWAYSTIP));
    CRect area(10, 10, 110, 60);
    // A tool given by a rectangle in the parent and an id; later calls need the same window and id
    // 5 to find it.
    ASSERT_TRUE(tip.AddTool(&parent, "買進", &area, 5));
    EXPECT_EQ(tip.GetToolCount(), 1);
    CString text;
    tip.GetText(text, &parent, 5);
    EXPECT_EQ(std::string(text), "買進");
    tip.UpdateTipText("賣出", &parent, 5);
    tip.GetText(text, &parent, 5);
    EXPECT_EQ(std::string(text), "賣出");
    TOOLINFO hit{};
    // x = 50 lies within the area's 10 to 110, x = 200 below does not; y = 30 is inside for both.
    EXPECT_TRUE(tip.HitTest(&parent, CPoint(50, 30), &hit));
    EXPECT_EQ(hit.uId, 5u);
    EXPECT_FALSE(tip.HitTest(&parent, CPoint(200, 30), &hit));
    // The call returns the previous width, and -1 means that no limit was set.
    EXPECT_EQ(tip.SetMaxTipWidth(120), -1);
    EXPECT_EQ(tip.GetMaxTipWidth(), 120);
    tip.SetDelayTime(TTDT_AUTOPOP, 8000);
    EXPECT_EQ(tip.GetDelayTime(TTDT_AUTOPOP), 8000);
    tip.SetDelayTime(400);  // automatic: initial, ten times for showing, a fifth to reshow
    EXPECT_EQ(tip.GetDelayTime(TTDT_INITIAL), 400);
    EXPECT_EQ(tip.GetDelayTime(TTDT_AUTOPOP), 4000);
    EXPECT_EQ(tip.GetDelayTime(TTDT_RESHOW), 80);

    // A long text wraps at the maximum width.
    tip.UpdateTipText("這是一段很長的說明文字，提示使用者輸入委託的價格與數量，超過寬度時換行顯示", &parent, 5);
    // Changes the initial delay alone, so the tip comes up almost at once.
    tip.SetDelayTime(TTDT_INITIAL, 1);
    MSG move{parent.GetSafeHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(40, 30), 0, {}};
    tip.RelayEvent(&move);
    ASSERT_TRUE(win32ui::PumpMessagesUntil([&] { return Visible(tip); }));
    CRect tr;
    tip.GetWindowRect(&tr);
    // The window may be up to 12 pixels wider than the 120 set above.
    EXPECT_LE(tr.Width(), 120 + 12);
    EXPECT_GT(tr.Height(), 30);  // several lines
    // A click hides it; it stays hidden while the mouse stays on the tool.
    MSG down{parent.GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(40, 30), 0, {}};
    tip.RelayEvent(&down);
    EXPECT_FALSE(Visible(tip));
    // The same move that brought the tip up before; after the click it must not start it again.
    tip.RelayEvent(&move);
    win32ui::PumpPendingMessages();
    EXPECT_FALSE(Visible(tip));
    tip.DelTool(&parent, 5);
    EXPECT_EQ(tip.GetToolCount(), 0);
    parent.DestroyWindow();
}

TEST_F(CtrlTest, TrackingBalloonShowsAtItsPointUntilDeactivated) {
    RecordingParent parent;
    ASSERT_TRUE(parent.CreateTop(320, 200));
    HWND edit = MakeControl(parent, WC_EDIT, WS_BORDER, 80, 20, 20, 160, 24, "2330");
    CToolTipCtrl balloon;
    ASSERT_TRUE(balloon.Create(&parent, TTS_BALLOON | TTS_NOPREFIX));
    TOOLINFO ti{};
    ti.cbSize = sizeof(ti);
    // TTF_TRACK leaves showing and hiding to TrackActivate instead of the mouse; TTF_ABSOLUTE puts
    // the tip at the very point given to TrackPosition.
    ti.uFlags = TTF_TRACK | TTF_ABSOLUTE | TTF_IDISHWND;
    ti.hwnd = parent.GetSafeHwnd();
    ti.uId = reinterpret_cast<UINT_PTR>(edit);
    ti.lpszText = const_cast<LPSTR>("請輸入股票代號");
    ASSERT_TRUE(balloon.SendMessage(TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti)));
    balloon.SetTitle(TTI_WARNING, "輸入錯誤");
    // On the lower edge of the edit, 20 + 24 = 44, and 20 pixels in from its left side.
    // TrackPosition takes screen coordinates, hence the conversion.
    POINT at{40, 44};
    ::ClientToScreen(parent.GetSafeHwnd(), &at);
    // Set before the activation, so the balloon is at its point when it first shows.
    balloon.TrackPosition(at.x, at.y);
    balloon.TrackActivate(&ti, TRUE);
    // Shown at once, with the stem's point at the tracked point.
    EXPECT_TRUE(Visible(balloon));
    CRect br;
    balloon.GetWindowRect(&br);
    // The balloon hangs below the point with its stem upwards, so its top edge is the tracked y.
    EXPECT_EQ(br.top, at.y);
    EXPECT_LE(br.left, at.x);
    // Mouse moves do not hide a tracking tip.
    MSG move{parent.GetSafeHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(300, 190), 0, {}};
    balloon.RelayEvent(&move);
    EXPECT_TRUE(Visible(balloon));

    // The picture of the balloon and a plain tip over the controls, when asked for.
    if (const char* dir = std::getenv("SORVIK_PICTURES")) {
        HWND button = MakeControl(parent, WC_BUTTON, BS_PUSHBUTTON, 81, 20, 120, 100, 30, "送出");
        CToolTipCtrl plain;
        ASSERT_TRUE(plain.Create(&parent));
        plain.AddTool(CWnd::FromHandle(button), "送出委託單 (F9)");
        plain.SetDelayTime(TTDT_INITIAL, 1);
        MSG over{button, WM_MOUSEMOVE, 0, MAKELPARAM(40, 20), 0, {}};
        plain.RelayEvent(&over);
        ASSERT_TRUE(win32ui::PumpMessagesUntil([&] { return Visible(plain); }));
        std::filesystem::create_directories(dir);
        std::string base = std::string(dir) + "/";
        ASSERT_TRUE(win32ui::RenderWindowToPng(parent.GetSafeHwnd(), (base + "tip-parent.png").c_str()));
        ASSERT_TRUE(win32ui::RenderWindowToPng(balloon.GetSafeHwnd(), (base + "tip-balloon.png").c_str()));
        ASSERT_TRUE(win32ui::RenderWindowToPng(plain.GetSafeHwnd(), (base + "tip-plain.png").c_str()));
        // Tips are top-level windows and not part of the parent's picture, so each is rendered
        // alone and then drawn over the parent's.
        QImage scene((base + "tip-parent.png").c_str());
        QPainter p(&scene);
        CRect pr, b2, pl;
        parent.GetWindowRect(&pr);
        balloon.GetWindowRect(&b2);
        plain.GetWindowRect(&pl);
        // The difference of two screen positions gives the place in the scene: a parent at (100,
        // 80) and a balloon at (130, 150) give (30, 70).
        p.drawImage(b2.left - pr.left, b2.top - pr.top, QImage((base + "tip-balloon.png").c_str()));
        p.drawImage(pl.left - pr.left, pl.top - pr.top, QImage((base + "tip-plain.png").c_str()));
        // The painter must let go of the image before it is saved.
        p.end();
        scene.save((base + "tips.png").c_str());
    }

    balloon.TrackActivate(&ti, FALSE);
    EXPECT_FALSE(Visible(balloon));
    parent.DestroyWindow();
}

} // namespace
