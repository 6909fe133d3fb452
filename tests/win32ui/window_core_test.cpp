// Window handles, the tree, creation and destruction order, text, styles,
// geometry and message dispatch through message maps.
#include "ui_fixture.h"

#include <atomic>
#include <functional>
#include <thread>
#include <unordered_set>
#include <vector>

namespace {

// Destination of the events RecordingProc writes, null when nothing is to be recorded. A test
// points it at a local Recorder, so it has to go back to null before that local goes out of scope,
// because later tests create windows of the same class.
Recorder* g_rec = nullptr;

// Turns each listed message into a name such as "child:0081": a tag kept in the window's user
// data, then the message number in four hex digits. Recording doesn't change the handling, since
// the message still goes on to DefWindowProc.
LRESULT CALLBACK RecordingProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE) {
        // The creation parameter is reachable only through the CREATESTRUCT, so it is reduced to a
        // tag here: 2 when it is non-null, 1 when null. A message that comes before WM_NCCREATE
        // finds user data 0 and is therefore named "parent".
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lp);
        SetWindowLongPtr(h, GWLP_USERDATA, cs->lpCreateParams ? 2 : 1);
    }
    if (g_rec) {
        char buf[64];
        std::snprintf(buf, sizeof(buf), "%s:%04x", GetWindowLongPtr(h, GWLP_USERDATA) == 2 ? "child" : "parent", msg);
        // Only creation, geometry, visibility and destruction messages are kept, so the expected
        // strings don't depend on whatever else a window is sent.
        switch (msg) {
        case WM_GETMINMAXINFO:
        case WM_NCCREATE:
        case WM_NCCALCSIZE:
        case WM_CREATE:
        case WM_SIZE:
        case WM_MOVE:
        case WM_SHOWWINDOW:
        case WM_DESTROY:
        case WM_NCDESTROY:
        case WM_PARENTNOTIFY: g_rec->Add(buf); break;
        default: break;
        }
    }
    // A probe with a computed answer: 2 and 3 give 5, while an unhandled or dropped message gives
    // 0. The tests use it to tell whether this procedure was reached.
    if (msg == WM_USER + 7) return static_cast<LRESULT>(wp + lp);
    return DefWindowProc(h, msg, wp, lp);
}

ATOM RegisterRecording() {
    // The static initialiser registers the class once per process. A class name can't be
    // registered twice, and every test that needs the class calls this function.
    static ATOM atom = [] {
        WNDCLASS wc{};
        wc.lpfnWndProc = RecordingProc;
        wc.lpszClassName = "TestRecording";
        // Room for one pointer-sized value at index 0, which the tree test sets and reads with
        // SetWindowLongPtr and GetWindowLongPtr.
        wc.cbWndExtra = 8;
        return RegisterClass(&wc);
    }();
    return atom;
}

} // namespace

class WindowCore : public UiTest {};

TEST_F(WindowCore, DestroyedHandleStaysInvalidAndMessagesToItAreDropped) {
    RegisterRecording();
    HWND h = CreateWindowEx(0, "TestRecording", "one", WS_OVERLAPPED, 0, 0, 100, 80, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(h);
    EXPECT_TRUE(IsWindow(h));
    // Shows that the message reaches the procedure while the window lives, so that the 0 after
    // destruction means it was dropped.
    EXPECT_EQ(SendMessage(h, WM_USER + 7, 2, 3), 5);
    ASSERT_TRUE(DestroyWindow(h));
    EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(SendMessage(h, WM_USER + 7, 2, 3), 0);
    EXPECT_FALSE(PostMessage(h, WM_USER + 7, 2, 3));
    EXPECT_FALSE(DestroyWindow(h));
    EXPECT_EQ(CWnd::FromHandle(h), nullptr);
    // Later windows reuse the slot but never the handle.
    for (int i = 0; i < 20; ++i) {
        HWND k = CreateWindowEx(0, "TestRecording", "again", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        ASSERT_TRUE(k);
        EXPECT_NE(k, h);
        EXPECT_FALSE(IsWindow(h));
        DestroyWindow(k);
    }
}

TEST_F(WindowCore, HandlesStayWithin32BitsThroughManyReusesAndNeverComeBack) {
    RegisterRecording();
    HWND first = CreateWindowEx(0, "TestRecording", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_TRUE(first);
    DestroyWindow(first);
    // Seeded with the first, already destroyed handle, so that its return would be caught like
    // that of any later one.
    std::unordered_set<uintptr_t> seen{reinterpret_cast<uintptr_t>(first)};
    // Each window is destroyed before the next is made, which keeps few alive and makes the slots
    // turn over again and again.
    for (int i = 0; i < 100000; ++i) {
        HWND h = CreateWindowEx(0, "TestRecording", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        ASSERT_TRUE(h) << i;
        const auto v = reinterpret_cast<uintptr_t>(h);
        // With the top bit of 32 clear, the cast to LONG is non-negative and widening it to
        // LONG_PTR restores the same value. A handle of 0x80000000 would come back sign-extended
        // as 0xFFFFFFFF80000000.
        ASSERT_LE(v, 0x7FFFFFFFu) << i;
        ASSERT_TRUE(seen.insert(v).second) << "handle " << v << " came back at " << i;
        // Kept in a 32-bit value and turned back into a handle, it still names the window.
        const auto stored = static_cast<LONG>(v);
        HWND back = reinterpret_cast<HWND>(static_cast<LONG_PTR>(stored));
        ASSERT_EQ(SendMessage(back, WM_USER + 7, 2, 3), 5);
        DestroyWindow(h);
        ASSERT_FALSE(IsWindow(first));
    }
}

TEST_F(WindowCore, PostedMessageToWindowDestroyedBeforeDispatchIsDropped) {
    RegisterRecording();
    HWND h = CreateWindowEx(0, "TestRecording", "gone", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(PostMessage(h, WM_USER + 7, 1, 1));
    // The message is already in the queue when its window goes away, which is the order this test
    // is about.
    DestroyWindow(h);
    MSG msg;
    int delivered = 0;
    // The null window filter takes every message queued for the thread, so those for the destroyed
    // window are counted separately by handle.
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.hwnd == h) ++delivered;
        EXPECT_EQ(DispatchMessage(&msg), 0);
    }
    EXPECT_EQ(delivered, 1);  // still retrieved, but dispatching it does nothing
}

TEST_F(WindowCore, CreationAndDestructionSendMessagesInWindowsOrder) {
    RegisterRecording();
    Recorder rec;
    g_rec = &rec;
    HWND parent = CreateWindowEx(0, "TestRecording", "p", WS_OVERLAPPEDWINDOW, 10, 10, 200, 150, nullptr, nullptr, nullptr, nullptr);
    // Only the address matters: a non-null creation parameter makes RecordingProc tag this window
    // as the child.
    int childTag = 1;
    HWND child = CreateWindowEx(0, "TestRecording", "c", WS_CHILD | WS_VISIBLE, 5, 5, 50, 40, parent,
                                reinterpret_cast<HMENU>(42), nullptr, &childTag);
    ASSERT_TRUE(parent && child);
    // The parent gets WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE and
    // WM_MOVE. The child gets the same from WM_NCCREATE on, then the parent hears WM_PARENTNOTIFY
    // (0210), and WM_SHOWWINDOW (0018) comes last because the child was created with WS_VISIBLE.
    EXPECT_EQ(rec.Joined(),
              "parent:0024,parent:0081,parent:0083,parent:0001,parent:0005,parent:0003,"
              "child:0081,child:0083,child:0001,child:0005,child:0003,parent:0210,child:0018");
    // Dropping the creation events leaves only those of the destruction to compare.
    rec.events.clear();
    DestroyWindow(parent);
    // WM_DESTROY top-down, WM_NCDESTROY bottom-up.
    EXPECT_EQ(rec.Joined(), "parent:0002,child:0002,child:0082,parent:0082");
    // The recorder is a local of this test, so the global must not keep pointing at it.
    g_rec = nullptr;
    EXPECT_FALSE(IsWindow(child));
}

// GetParent gives a child's parent and a top-level window's owner, on the
// window's own thread and on another one, and follows SetParent and style
// changes.
TEST_F(WindowCore, GetParentOnEveryThread) {
    RegisterRecording();
    HWND top = CreateWindowEx(0, "TestRecording", "top", WS_OVERLAPPED, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
    HWND other = CreateWindowEx(0, "TestRecording", "other", WS_OVERLAPPED, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
    // For a WS_POPUP window the parent argument names an owner instead of a parent, which gives
    // GetParent its second kind of answer.
    HWND owned = CreateWindowEx(0, "TestRecording", "owned", WS_POPUP, 0, 0, 10, 10, top, nullptr, nullptr, nullptr);
    HWND child = CreateWindowEx(0, "TestRecording", "child", WS_CHILD, 0, 0, 10, 10, top, nullptr, nullptr, nullptr);
    HWND gone = CreateWindowEx(0, "TestRecording", "gone", WS_CHILD, 0, 0, 10, 10, top, nullptr, nullptr, nullptr);
    ASSERT_TRUE(top && other && owned && child && gone);
    DestroyWindow(gone);
    // Asks for the parent on a second thread and then on this one, checks that the answers are
    // equal and returns the answer of this thread. The join comes before the second call, so the
    // two readings don't overlap.
    const auto both = [](HWND h) {   // here and on another thread
        // Starts as neither null nor a handle made here, so an expected null can't pass merely
        // because the thread wrote nothing.
        HWND there = reinterpret_cast<HWND>(1);
        std::thread([&] { there = GetParent(h); }).join();
        HWND here = GetParent(h);
        EXPECT_EQ(here, there);
        return here;
    };
    EXPECT_EQ(both(child), top);
    EXPECT_EQ(both(owned), top);
    EXPECT_EQ(both(top), nullptr);
    EXPECT_EQ(both(gone), nullptr);
    EXPECT_EQ(both(nullptr), nullptr);
    SetParent(child, other);
    EXPECT_EQ(both(child), other);
    SetWindowLongPtr(child, GWL_STYLE, WS_POPUP);   // no longer a child: its owner, which it has none of
    EXPECT_EQ(both(child), nullptr);
    DestroyWindow(child);
    DestroyWindow(owned);
    DestroyWindow(other);
    DestroyWindow(top);
}

TEST_F(WindowCore, TreeIdsTextStylesAndProps) {
    RegisterRecording();
    // The tree is top with children a (101) and b (102), and bb (103) below b. The grandchild
    // separates calls that look at direct children from calls that go all the way down.
    HWND top = CreateWindowEx(0, "TestRecording", "top", WS_OVERLAPPED, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
    HWND a = CreateWindowEx(0, "TestRecording", "a", WS_CHILD, 0, 0, 10, 10, top, reinterpret_cast<HMENU>(101), nullptr, nullptr);
    HWND b = CreateWindowEx(0, "TestRecording", "b", WS_CHILD, 0, 0, 10, 10, top, reinterpret_cast<HMENU>(102), nullptr, nullptr);
    HWND bb = CreateWindowEx(0, "TestRecording", "bb", WS_CHILD, 0, 0, 10, 10, b, reinterpret_cast<HMENU>(103), nullptr, nullptr);
    EXPECT_EQ(GetParent(a), top);
    EXPECT_EQ(GetWindow(top, GW_CHILD), a);  // first created is on top
    EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), b);
    EXPECT_EQ(GetWindow(b, GW_HWNDNEXT), nullptr);
    EXPECT_EQ(GetDlgItem(top, 102), b);
    EXPECT_EQ(GetDlgCtrlID(b), 102);
    EXPECT_EQ(GetDlgItem(top, 103), nullptr);  // only direct children
    // Unlike GetDlgItem, IsChild accepts a descendant at any depth.
    EXPECT_TRUE(IsChild(top, bb));
    EXPECT_EQ(GetAncestor(bb, GA_ROOT), top);
    std::vector<HWND> all;
    // A lambda without captures converts to the plain callback pointer, so the vector travels
    // through the LPARAM. Returning TRUE keeps the enumeration going.
    EnumChildWindows(top, [](HWND h, LPARAM p) -> BOOL {
        reinterpret_cast<std::vector<HWND>*>(p)->push_back(h);
        return TRUE;
    }, reinterpret_cast<LPARAM>(&all));
    EXPECT_EQ(all, (std::vector<HWND>{a, b, bb}));

    EXPECT_TRUE(SetWindowText(b, "\xE5\x8F\xB0\xE7\x81\xA3 quotes"));  // UTF-8
    char buf[64];
    // The length counts bytes without the terminator: two characters of three UTF-8 bytes each,
    // then seven bytes for " quotes", make 13.
    EXPECT_EQ(GetWindowText(b, buf, sizeof(buf)), 13);
    EXPECT_STREQ(buf, "\xE5\x8F\xB0\xE7\x81\xA3 quotes");
    // Five bytes leave room for four and the terminator. The fourth byte would begin the second
    // character, so the copy stops after three.
    EXPECT_EQ(GetWindowText(b, buf, 5), 3);  // never cuts a character in two
    EXPECT_STREQ(buf, "\xE5\x8F\xB0");

    CWnd* wb = CWnd::FromHandle(b);
    ASSERT_TRUE(wb);
    // ModifyStyle returns TRUE only when the style really changes, which is why repeating the same
    // call below gives FALSE.
    EXPECT_TRUE(wb->ModifyStyle(0, WS_BORDER));
    EXPECT_TRUE(wb->GetStyle() & WS_BORDER);
    EXPECT_FALSE(wb->ModifyStyle(0, WS_BORDER));  // no change
    // SetWindowLongPtr returns the previous value, so the 0 also shows that the extra bytes start
    // out zeroed.
    EXPECT_EQ(SetWindowLongPtr(top, 0, 77), 0);
    EXPECT_EQ(GetWindowLongPtr(top, 0), 77);

    // Property names are compared without regard to case: set as "Tag", the value is found as
    // "tag" and removed as "TAG".
    EXPECT_TRUE(SetProp(a, "Tag", reinterpret_cast<HANDLE>(5)));
    EXPECT_EQ(GetProp(a, "tag"), reinterpret_cast<HANDLE>(5));
    EXPECT_EQ(RemoveProp(a, "TAG"), reinterpret_cast<HANDLE>(5));
    EXPECT_EQ(GetProp(a, "Tag"), nullptr);

    char cls[32];
    EXPECT_GT(GetClassName(a, cls, sizeof(cls)), 0);
    EXPECT_STREQ(cls, "TestRecording");
    // The class name matches in any case, and the title must match as well, as the next search
    // with another title shows.
    EXPECT_EQ(FindWindow("testrecording", "top"), top);
    EXPECT_EQ(FindWindow("TestRecording", "nothing"), nullptr);
    DestroyWindow(top);
    // Destroying the top window takes the whole tree with it, down to the grandchild.
    EXPECT_FALSE(IsWindow(bb));
}

TEST_F(WindowCore, GeometryAndZOrder) {
    HWND top = CreateWindowEx(0, AFX_WND, "top", WS_OVERLAPPED, 100, 50, 400, 300, nullptr, nullptr, nullptr, nullptr);
    HWND c1 = CreateWindowEx(WS_EX_CLIENTEDGE, AFX_WND, "c1", WS_CHILD, 10, 20, 100, 60, top, nullptr, nullptr, nullptr);
    HWND c2 = CreateWindowEx(0, AFX_WND, "c2", WS_CHILD, 0, 0, 30, 30, top, nullptr, nullptr, nullptr);
    RECT r;
    GetClientRect(c1, &r);
    // The client width is the window width of 100 less 2 on the left and 2 on the right; the
    // height goes from 60 to 56 in the same way.
    EXPECT_EQ(r.right, 96);  // a client edge of 2 on each side
    EXPECT_EQ(r.bottom, 56);
    GetWindowRect(c1, &r);
    // Child positions count from the parent's client origin, which for this frameless parent is
    // its own corner: 100 + 10 gives 110, and 50 + 20 gives 70.
    EXPECT_EQ(r.left, 110);
    EXPECT_EQ(r.top, 70);
    POINT p{0, 0};
    ClientToScreen(c1, &p);
    // The child's client origin lies inside its edge, so 110 + 2 gives 112 and 70 + 2 gives 72.
    // Converted back for the parent, x is 112 - 100 = 12.
    EXPECT_EQ(p.x, 112);
    EXPECT_EQ(p.y, 72);
    ScreenToClient(top, &p);
    EXPECT_EQ(p.x, 12);
    MoveWindow(c1, 5, 6, 50, 40, TRUE);
    GetWindowRect(c1, &r);
    // A RECT begins with left and top, so it can be passed as a POINT. Only that corner is
    // converted; right and bottom stay in screen coordinates and must not be used with it.
    ScreenToClient(top, reinterpret_cast<LPPOINT>(&r));
    EXPECT_EQ(r.left, 5);
    EXPECT_EQ(r.top, 6);
    EXPECT_EQ(GetWindow(top, GW_CHILD), c1);
    // SWP_NOMOVE and SWP_NOSIZE make the call ignore the four zeros, so only the place among the
    // siblings changes.
    SetWindowPos(c1, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(GetWindow(top, GW_CHILD), c2);
    SetWindowPos(c1, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(GetWindow(top, GW_CHILD), c1);
    // The second argument is the window to be placed behind, so c2 comes before c1 afterwards.
    SetWindowPos(c1, c2, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);  // below c2
    EXPECT_EQ(GetWindow(c2, GW_HWNDNEXT), c1);
    EXPECT_FALSE(IsWindowVisible(c1));
    ShowWindow(c1, SW_SHOW);
    EXPECT_FALSE(IsWindowVisible(c1));  // the parent is hidden
    ShowWindow(top, SW_SHOW);
    // Showing the parent is enough, because c1 kept its own visible style from the earlier
    // ShowWindow. IsWindowVisible needs that style on the window and on all its ancestors.
    EXPECT_TRUE(IsWindowVisible(c1));
    EnableWindow(c2, FALSE);
    EXPECT_FALSE(IsWindowEnabled(c2));
    DestroyWindow(top);
}

// A top-level window shown without activation (SW_SHOWNA, SW_SHOWNOACTIVATE,
// SWP_NOACTIVATE) leaves the active window as it was, also once Qt has shown
// its peer; a plain SW_SHOW activates it.
TEST_F(WindowCore, ShowingWithoutActivationKeepsTheActiveWindow) {
    // The main window is shown and made active first, and the ASSERT on it matters: without a
    // known active window the cases below would prove nothing.
    HWND main = CreateWindowEx(0, AFX_WND, "main", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
    ShowWindow(main, SW_SHOW);
    SetActiveWindow(main);
    // The condition never becomes true, so messages are pumped until the time limit. That gives Qt
    // the time to show the peer and to report any activation that follows.
    win32ui::PumpMessagesUntil([] { return false; }, 100);
    ASSERT_EQ(GetActiveWindow(), main);
    struct Case {
        const char* what;
        std::function<void(HWND)> show;
    };
    const Case cases[] = {
        {"SW_SHOWNA", [](HWND h) { ShowWindow(h, SW_SHOWNA); }},
        {"SW_SHOWNOACTIVATE", [](HWND h) { ShowWindow(h, SW_SHOWNOACTIVATE); }},
        {"SWP_NOACTIVATE",
         [](HWND h) { SetWindowPos(h, HWND_TOP, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new owned window for each case, so every way of showing starts from a window that was
        // never shown.
        HWND notice = CreateWindowEx(WS_EX_TOOLWINDOW, AFX_WND, "notice", WS_POPUP | WS_CAPTION, 300, 20, 200, 150,
                                     main, nullptr, nullptr, nullptr);
        c.show(notice);
        win32ui::PumpMessagesUntil([] { return false; }, 100);
        EXPECT_TRUE(IsWindowVisible(notice));
        // Checked only after pumping, because an activation caused by the peer would arrive later
        // than the return of the show call.
        EXPECT_EQ(GetActiveWindow(), main);
        DestroyWindow(notice);
        // Puts the active window back where the next case expects it, whatever the destruction of
        // the notice did to it.
        SetActiveWindow(main);
    }
    // The counterpart to the cases: an owned popup shown with plain SW_SHOW must take the
    // activation, which shows that activation can move at all in this set-up.
    HWND dialog = CreateWindowEx(0, AFX_WND, "dialog", WS_POPUP | WS_CAPTION, 300, 20, 200, 150, main, nullptr, nullptr,
                                 nullptr);
    ShowWindow(dialog, SW_SHOW);
    win32ui::PumpMessagesUntil([] { return false; }, 100);
    EXPECT_EQ(GetActiveWindow(), dialog);
    DestroyWindow(dialog);
    DestroyWindow(main);
}

// ----------------------------------------------------------------------------
// Message maps

class CBaseRec : public CWnd {
public:
    // Not owned. It must be set before CreateEx, because OnCreate and OnSize already run during
    // creation and use it without a null check, and it must outlive the window.
    Recorder* rec = nullptr;
    int OnCreate(LPCREATESTRUCT cs) {
        // The window name may be null, and a std::string can't be built from a null pointer.
        rec->Add(std::string("base-create:") + (cs->lpszName ? cs->lpszName : ""));
        // The base result is passed on because the return value of OnCreate decides whether
        // creation goes on; -1 would end it.
        return CWnd::OnCreate(cs);
    }
    void OnSize(UINT type, int cx, int cy) { rec->Add("base-size:" + std::to_string(type) + ":" + std::to_string(cx) + "x" + std::to_string(cy)); }
    void OnTimer(UINT_PTR id) { rec->Add("base-timer:" + std::to_string(id)); }
    LRESULT OnCustom(WPARAM wp, LPARAM lp) {
        rec->Add("base-custom");
        // The two parameters carry different weights, so swapping them would show: 4 and 2 give
        // 42, the other way round 24.
        return static_cast<LRESULT>(wp * 10 + lp);
    }
    DECLARE_MESSAGE_MAP()
};

// Messages without an entry here go on to the map of CWnd, the second name in the macro.
BEGIN_MESSAGE_MAP(CBaseRec, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_MESSAGE(WM_APP + 1, OnCustom)
END_MESSAGE_MAP()

UINT g_regMsg = RegisterWindowMessage("Sorvik.Test.Registered");

class CDerivedRec : public CBaseRec {
public:
    // Records before calling the base version, so the order of events shows both which entry was
    // chosen and that the base ran through this explicit call.
    void OnTimer(UINT_PTR id) {
        rec->Add("derived-timer:" + std::to_string(id));
        CBaseRec::OnTimer(id);
    }
    void OnLButtonDown(UINT flags, CPoint pt) {
        rec->Add("lbutton:" + std::to_string(flags) + ":" + std::to_string(pt.x) + "," + std::to_string(pt.y));
    }
    void OnKeyDown(UINT ch, UINT rep, UINT flags) { rec->Add("keydown:" + std::to_string(ch) + ":" + std::to_string(rep)); }
    void OnChar(UINT ch, UINT, UINT) { rec->Add("char:" + std::to_string(ch)); }
    BOOL OnMouseWheel(UINT, short delta, CPoint) {
        rec->Add("wheel:" + std::to_string(delta));
        return TRUE;
    }
    LRESULT OnRegistered(WPARAM wp, LPARAM) {
        rec->Add("registered:" + std::to_string(wp));
        return 99;
    }
    void OnCmdRange(UINT id) { rec->Add("range:" + std::to_string(id)); }
    void OnButton() { rec->Add("clicked"); }
    // What is written through `result` becomes the return value of the WM_NOTIFY message. The 7
    // here and the 8 of the range handler tell the two apart.
    void OnNotifyItem(NMHDR* hdr, LRESULT* result) {
        rec->Add("notify:" + std::to_string(hdr->idFrom));
        *result = 7;
    }
    void OnNotifyRange(UINT id, NMHDR*, LRESULT* result) {
        rec->Add("notify-range:" + std::to_string(id));
        *result = 8;
    }
    void OnDestroy() {
        rec->Add("destroy");
        CWnd::OnDestroy();
    }
    DECLARE_MESSAGE_MAP()
};

// The single-id and range entries lie apart from each other, so an id can match one entry at most.
// The timer entry repeats a message that CBaseRec also maps.
BEGIN_MESSAGE_MAP(CDerivedRec, CBaseRec)
    ON_WM_TIMER()
    ON_WM_LBUTTONDOWN()
    ON_WM_KEYDOWN()
    ON_WM_CHAR()
    ON_WM_MOUSEWHEEL()
    ON_WM_DESTROY()
    ON_REGISTERED_MESSAGE(g_regMsg, OnRegistered)
    ON_COMMAND_RANGE(300, 310, OnCmdRange)
    ON_BN_CLICKED(500, OnButton)
    ON_NOTIFY(NM_CLICK, 600, OnNotifyItem)
    ON_NOTIFY_RANGE(NM_DBLCLK, 700, 710, OnNotifyRange)
END_MESSAGE_MAP()

TEST_F(WindowCore, MessageMapsDecodeParametersAndChainToBase) {
    Recorder rec;
    auto* w = new CDerivedRec;
    w->rec = &rec;
    ASSERT_TRUE(w->CreateEx(0, nullptr, "mapped", WS_OVERLAPPED, 0, 0, 120, 90, nullptr, nullptr));
    // Creation alone yields these two events, in this order. The window has no border, so the
    // client size reported is the full 120 x 90, and type 0 is SIZE_RESTORED.
    EXPECT_EQ(rec.events.at(0), "base-create:mapped");
    EXPECT_EQ(rec.events.at(1), "base-size:0:120x90");
    rec.events.clear();
    w->SendMessage(WM_TIMER, 17);
    EXPECT_EQ(rec.Joined(), "derived-timer:17,base-timer:17");  // the derived entry wins, calls its base
    rec.events.clear();
    // The flags are 1 for MK_LBUTTON plus 4 for MK_SHIFT, hence 5. The negative x checks that each
    // half of the LPARAM is read as a signed 16-bit number.
    w->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(-3, 40));
    w->SendMessage(WM_KEYDOWN, VK_F2, 1);
    // The wheel distance sits in the high word. It goes in as the WORD form of -120 and must come
    // out signed again.
    w->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
    EXPECT_EQ(w->SendMessage(WM_APP + 1, 4, 2), 42);
    EXPECT_EQ(w->SendMessage(g_regMsg, 5), 99);
    EXPECT_EQ(rec.Joined(), "lbutton:5:-3,40,keydown:113:1,wheel:-120,base-custom,registered:5");
    rec.events.clear();

    // Commands and notifications, as a child control would send them
    HWND button = CreateWindowEx(0, AFX_WND, "", WS_CHILD, 0, 0, 5, 5, w->m_hWnd, reinterpret_cast<HMENU>(500), nullptr, nullptr);
    w->SendMessage(WM_COMMAND, MAKEWPARAM(305, 0), 0);
    w->SendMessage(WM_COMMAND, MAKEWPARAM(311, 0), 0);  // outside the range: nobody
    // The control form of WM_COMMAND: the id in the low word, the notification code in the high
    // word and the control's handle in the LPARAM.
    w->SendMessage(WM_COMMAND, MAKEWPARAM(500, BN_CLICKED), reinterpret_cast<LPARAM>(button));
    HWND item = CreateWindowEx(0, AFX_WND, "", WS_CHILD, 0, 0, 5, 5, w->m_hWnd, reinterpret_cast<HMENU>(600), nullptr, nullptr);
    HWND item2 = CreateWindowEx(0, AFX_WND, "", WS_CHILD, 0, 0, 5, 5, w->m_hWnd, reinterpret_cast<HMENU>(705), nullptr, nullptr);
    NMHDR hdr{item, 600, NM_CLICK};
    EXPECT_EQ(w->SendMessage(WM_NOTIFY, 600, reinterpret_cast<LPARAM>(&hdr)), 7);
    NMHDR hdr2{item2, 705, NM_DBLCLK};
    EXPECT_EQ(w->SendMessage(WM_NOTIFY, 705, reinterpret_cast<LPARAM>(&hdr2)), 8);
    // The id lies in the mapped range but the code doesn't match, so no handler runs: the answer
    // is 0 and nothing is recorded.
    NMHDR hdr3{item2, 705, NM_RCLICK};
    EXPECT_EQ(w->SendMessage(WM_NOTIFY, 705, reinterpret_cast<LPARAM>(&hdr3)), 0);
    EXPECT_EQ(rec.Joined(), "range:305,clicked,notify:600,notify-range:705");
    rec.events.clear();
    // Copied first, because DestroyWindow resets m_hWnd and the old handle is still needed for the
    // check.
    HWND h = w->m_hWnd;
    w->DestroyWindow();
    EXPECT_EQ(rec.Joined(), "destroy");
    EXPECT_EQ(w->m_hWnd, nullptr);
    EXPECT_FALSE(IsWindow(h));
    // The destruction of the window doesn't free this object, so the test deletes it after the
    // last read of m_hWnd.
    delete w;
}

// A window with many plain message entries across two maps: every message
// finds its own handler, the derived entry wins over the base's, and a
// message with no entry reaches DefWindowProc.
class CManyBase : public CWnd {
public:
    // Answers are offset by 1000, so the result alone tells a base handler from a derived one:
    // Base<64> gives 1064, where an Own handler gives its bare number.
    template <int N>
    LRESULT Base(WPARAM, LPARAM) { return 1000 + N; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CManyBase, CWnd)
    ON_MESSAGE(WM_USER + 0, Base<0>)
    ON_MESSAGE(WM_USER + 1, Base<1>)
    ON_MESSAGE(WM_USER + 64, Base<64>)
    ON_MESSAGE(WM_APP + 3, Base<3>)
END_MESSAGE_MAP()

class CManyDerived : public CManyBase {
public:
    template <int N>
    LRESULT Own(WPARAM, LPARAM) { return N; }
    LRESULT Nested(WPARAM wp, LPARAM) {
        // A message sent while handling another: each handler sees its own
        // current message, and the outer one is current again afterwards.
        const MSG* before = GetCurrentMessage();
        seen.push_back(static_cast<int>(before->wParam));
        // Counts down, so the recursion ends at 0.
        if (wp > 0) SendMessage(WM_APP + 9, wp - 1, 0);
        seen.push_back(static_cast<int>(GetCurrentMessage()->wParam));
        // Gives 1 only if the current message is this handler's own kind again after the nested
        // send has returned.
        return static_cast<LRESULT>(GetCurrentMessage()->message == WM_APP + 9);
    }
    std::vector<int> seen;
    DECLARE_MESSAGE_MAP()
};
// WM_USER + 1 is mapped in both classes, so it tests precedence. Most of the other numbers differ
// by multiples of 16 and share their low four bits, so a lookup that looked at the low bits alone
// would confuse them.
BEGIN_MESSAGE_MAP(CManyDerived, CManyBase)
    ON_MESSAGE(WM_USER + 1, Own<1>)
    ON_MESSAGE(WM_USER + 2, Own<2>)
    ON_MESSAGE(WM_USER + 3, Own<3>)
    ON_MESSAGE(WM_USER + 17, Own<17>)
    ON_MESSAGE(WM_USER + 33, Own<33>)
    ON_MESSAGE(WM_USER + 65, Own<65>)
    ON_MESSAGE(WM_USER + 129, Own<129>)
    ON_MESSAGE(WM_USER + 257, Own<257>)
    ON_MESSAGE(WM_USER + 513, Own<513>)
    ON_MESSAGE(WM_USER + 1025, Own<1025>)
    ON_MESSAGE(WM_USER + 4097, Own<4097>)
    ON_MESSAGE(WM_APP + 9, Nested)
END_MESSAGE_MAP()

TEST_F(WindowCore, ManyMapEntriesEachFindTheirHandlerAndNestedMessagesStayApart) {
    CManyDerived w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, "many", WS_OVERLAPPED, 0, 0, 20, 20, nullptr, nullptr));
    // The rows with 0 are numbers that neither map lists, several of them right beside listed
    // ones, so a near miss would return something other than DefWindowProc's 0.
    const struct {
        UINT message;
        LRESULT expected;
    } cases[] = {
        {WM_USER + 0, 1000},  {WM_USER + 1, 1},      {WM_USER + 2, 2},       {WM_USER + 3, 3},
        {WM_USER + 17, 17},   {WM_USER + 33, 33},    {WM_USER + 64, 1064},   {WM_USER + 65, 65},
        {WM_USER + 129, 129}, {WM_USER + 257, 257},  {WM_USER + 513, 513},   {WM_USER + 1025, 1025},
        {WM_USER + 4097, 4097}, {WM_APP + 3, 1003},  {WM_USER + 4, 0},       {WM_USER + 16, 0},
        {WM_APP + 4, 0},      {WM_USER + 8193, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(w.SendMessage(c.message), c.expected) << c.message;
    EXPECT_EQ(w.SendMessage(WM_APP + 9, 2), 1);
    // Sent with 2, the handler stores 2 and sends 1, which stores 1 and sends 0, which stores 0
    // twice. On the way back the outer calls store 1 and then 2.
    EXPECT_EQ(w.seen, (std::vector<int>{2, 1, 0, 0, 1, 2}));
    EXPECT_EQ(CWnd::GetCurrentMessage()->message, 0u);  // outside any handler
    w.DestroyWindow();
}

// A WH_CALLWNDPROC hook that destroys the window the message is for: the
// message is then not delivered, and nothing reads the window's old record.
HWND g_doomed = nullptr;
// Kept globally because the hook procedure passes it to CallNextHookEx; the test also removes the
// hook through it.
HHOOK g_destroyHook = nullptr;
LRESULT CALLBACK DestroyingHook(int code, WPARAM wp, LPARAM lp) {
    auto* cwp = reinterpret_cast<CWPSTRUCT*>(lp);
    if (code == HC_ACTION && cwp->hwnd == g_doomed && cwp->message == WM_APP + 1) {
        // Disarmed before the call, because the messages that DestroyWindow sends pass through
        // this same hook. The handle is still available in the hook's structure.
        g_doomed = nullptr;
        DestroyWindow(cwp->hwnd);
    }
    return CallNextHookEx(g_destroyHook, code, wp, lp);
}

TEST_F(WindowCore, HookThatDestroysTheWindowStopsTheMessage) {
    Recorder rec;
    auto* w = new CBaseRec;
    w->rec = &rec;
    ASSERT_TRUE(w->CreateEx(0, nullptr, "doomed", WS_OVERLAPPED, 0, 0, 20, 20, nullptr, nullptr));
    HWND h = w->m_hWnd;
    // A null module together with the current thread's id limits the hook to messages of this
    // thread.
    g_destroyHook = SetWindowsHookEx(WH_CALLWNDPROC, DestroyingHook, nullptr, GetCurrentThreadId());
    ASSERT_TRUE(g_destroyHook);
    // No window is marked yet, so the hook only looks on and the handler answers 1 * 10 + 2 = 12.
    // The same send must give 0 once the window is marked.
    EXPECT_EQ(w->SendMessage(WM_APP + 1, 1, 2), 12);  // hook set, window kept: delivered
    rec.events.clear();
    g_doomed = h;
    EXPECT_EQ(SendMessage(h, WM_APP + 1, 1, 2), 0);
    EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(rec.Joined(), "");  // the handler never ran
    EXPECT_TRUE(UnhookWindowsHookEx(g_destroyHook));
    delete w;
}

// A control that handles its own notifications (reflection).
class CSelfNotifying : public CWnd {
public:
    Recorder* rec = nullptr;
    void OnReflectedClick() { rec->Add("reflected"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CSelfNotifying, CWnd)
    ON_CONTROL_REFLECT(BN_CLICKED, OnReflectedClick)
END_MESSAGE_MAP()

TEST_F(WindowCore, ControlNotificationsAreReflectedToAControlThatHandlesThem) {
    Recorder rec;
    auto* parent = new CDerivedRec;
    parent->rec = &rec;
    ASSERT_TRUE(parent->CreateEx(0, nullptr, "p", WS_OVERLAPPED, 0, 0, 50, 50, nullptr, nullptr));
    CSelfNotifying child;
    child.rec = &rec;
    // The child gets id 500, the one the parent maps with ON_BN_CLICKED. Without reflection the
    // parent would record "clicked" in the shared recorder.
    ASSERT_TRUE(child.Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 5, 5), parent, 500));
    rec.events.clear();
    child.NotifyParentCommand(BN_CLICKED);
    EXPECT_EQ(rec.Joined(), "reflected");  // the parent's ON_BN_CLICKED does not run
    child.DestroyWindow();
    parent->DestroyWindow();
    delete parent;
}

TEST_F(WindowCore, SubclassWindowRoutesMessagesAndKeepsTheOldProcedure) {
    RegisterRecording();
    HWND h = CreateWindowEx(0, "TestRecording", "raw", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    Recorder rec;
    CBaseRec w;
    w.rec = &rec;
    ASSERT_TRUE(w.SubclassWindow(h));
    EXPECT_EQ(CWnd::FromHandlePermanent(h), &w);
    // The object's own map answers now: 1 * 10 + 1 = 11.
    EXPECT_EQ(SendMessage(h, WM_APP + 1, 1, 1), 11);
    EXPECT_EQ(SendMessage(h, WM_USER + 7, 2, 3), 5);  // unhandled: the old procedure answers
    EXPECT_EQ(w.UnsubclassWindow(), h);
    EXPECT_EQ(CWnd::FromHandlePermanent(h), nullptr);
    // With the object gone, the old procedure passes this message to DefWindowProc, so the answer
    // falls from 11 to 0.
    EXPECT_EQ(SendMessage(h, WM_APP + 1, 1, 1), 0);
    DestroyWindow(h);
}

// 77 differs from the object's 12 and from the 0 of an unhandled message, so each answer names the
// one who gave it.
LRESULT CALLBACK SeventySevenProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_APP + 1) return 77;
    return DefWindowProc(h, msg, wp, lp);
}

// A message sent on the owner thread to a window of an object is handed to
// the object from the handle's slot; it must answer as the window's current
// procedure called directly does, whatever procedure and object the window
// has been given since it was made.
TEST_F(WindowCore, SendToObjectWindowAnswersAsItsProcedureThroughChanges) {
    Recorder first, second;
    auto* w = new CBaseRec;
    w->rec = &first;
    ASSERT_TRUE(w->CreateEx(0, nullptr, "object", WS_OVERLAPPED, 0, 0, 20, 20, nullptr, nullptr));
    const HWND h = w->m_hWnd;
    CBaseRec other;
    other.rec = &second;
    const auto afxProc = reinterpret_cast<LONG_PTR>(&AfxWndProc);
    // The steps build on each other: each change acts on the state left by the one before, so
    // their order can't be altered freely.
    struct Step {
        const char* what;
        std::function<void()> change;
        LRESULT answer;
        // A handled message appears twice, once for SendMessage and once for the direct call of
        // the procedure.
        const char* firstHeard;    // what each object records for the send and for the direct call
        const char* secondHeard;
    };
    const std::vector<Step> steps = {
        {"as made", [] {}, 12, "base-custom,base-custom", ""},
        {"another procedure", [&] { SetWindowLongPtr(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SeventySevenProc)); },
         77, "", ""},
        {"the object procedure again", [&] { SetWindowLongPtr(h, GWLP_WNDPROC, afxProc); }, 12,
         "base-custom,base-custom", ""},
        {"object detached", [&] { EXPECT_EQ(w->Detach(), h); }, 0, "", ""},
        {"another object attached", [&] { EXPECT_TRUE(other.Attach(h)); }, 12, "", "base-custom,base-custom"},
        {"detached under another procedure",
         [&] {
             // The object is exchanged while the other procedure is in place, so neither object
             // may hear anything yet. The next step restores the object procedure and must then
             // reach `w`, not `other`.
             SetWindowLongPtr(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SeventySevenProc));
             EXPECT_EQ(other.Detach(), h);
             EXPECT_TRUE(w->Attach(h));
         },
         77, "", ""},
        {"the first object back", [&] { SetWindowLongPtr(h, GWLP_WNDPROC, afxProc); }, 12,
         "base-custom,base-custom", ""},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        // Cleared after the change, so that only the two calls below are compared.
        first.events.clear();
        second.events.clear();
        EXPECT_EQ(SendMessage(h, WM_APP + 1, 1, 2), step.answer);
        // Read anew in each step, since the direct call must go to the procedure that is current
        // now.
        const auto proc = reinterpret_cast<WNDPROC>(GetWindowLongPtr(h, GWLP_WNDPROC));
        EXPECT_EQ(CallWindowProc(proc, h, WM_APP + 1, 1, 2), step.answer);
        EXPECT_EQ(first.Joined(), step.firstHeard);
        EXPECT_EQ(second.Joined(), step.secondHeard);
    }
    w->DestroyWindow();
    EXPECT_EQ(SendMessage(h, WM_APP + 1, 1, 2), 0);   // a destroyed window's slot hands nothing on
    delete w;
}

// CWnd::GetStyle on the window's own thread reads the style without the
// lock; it must equal GetWindowLongPtr's locked reading, and the reading of
// another thread, through every kind of change, one made by another thread
// among them.
TEST_F(WindowCore, GetStyleOnTheOwnThreadEqualsTheLockedReading) {
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "styles", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr));
    CWnd w;
    ASSERT_TRUE(w.Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 20, 20), &parent, 7));
    const HWND h = w.m_hWnd;
    struct Change {
        const char* what;
        std::function<void()> run;
        DWORD set, clear;   // bits the change must leave set and clear
    };
    // Each change starts from the style left by the previous one; removing WS_BORDER from another
    // thread relies on the step that added it.
    const std::vector<Change> changes = {
        {"as made", [] {}, WS_CHILD, WS_VISIBLE},
        {"shown", [&] { w.ShowWindow(SW_SHOW); }, WS_CHILD | WS_VISIBLE, 0},
        {"disabled", [&] { w.EnableWindow(FALSE); }, WS_DISABLED, 0},
        {"enabled", [&] { w.EnableWindow(TRUE); }, 0, WS_DISABLED},
        {"style added", [&] { w.ModifyStyle(0, WS_BORDER); }, WS_BORDER, 0},
        {"set by another thread",
         [&] {
             // The change is told to the window on its own thread, which
             // answers while it waits.
             std::atomic<bool> done{false};
             // The handle is copied into the thread, and `done` is set only after SetWindowLongPtr
             // has returned.
             std::thread other([h, &done] {
                 ::SetWindowLongPtr(h, GWL_STYLE, ::GetWindowLongPtr(h, GWL_STYLE) & ~static_cast<LONG_PTR>(WS_BORDER));
                 done = true;
             });
             // Pumping has to come before the join: the other thread waits for this one to answer,
             // so joining straight away would block both.
             EXPECT_TRUE(win32ui::PumpMessagesUntil([&] { return done.load(); }));
             other.join();
         },
         0, WS_BORDER},
        {"hidden", [&] { w.ShowWindow(SW_HIDE); }, WS_CHILD, WS_VISIBLE},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        c.run();
        const DWORD own = w.GetStyle();
        DWORD elsewhere = 0;
        // Joined at once, so no change can come between the readings that are compared.
        std::thread([&] { elsewhere = w.GetStyle(); }).join();
        EXPECT_EQ(own, static_cast<DWORD>(::GetWindowLongPtr(h, GWL_STYLE)));
        EXPECT_EQ(own, elsewhere);
        // The bits are tested on the window's own style. "shown" therefore expects WS_VISIBLE even
        // though the parent is never shown.
        EXPECT_EQ(own & c.set, c.set);
        EXPECT_EQ(own & c.clear, 0u);
    }
    w.DestroyWindow();
    // After destruction the object has no window to read from and reports a style of 0.
    EXPECT_EQ(w.GetStyle(), 0u);
    parent.DestroyWindow();
}

TEST_F(WindowCore, RuntimeClassesCreateByName) {
    CRuntimeClass* c = CRuntimeClass::FromName("CFrameWnd");
    ASSERT_TRUE(c);
    EXPECT_TRUE(c->IsDerivedFrom(RUNTIME_CLASS(CWnd)));
    EXPECT_TRUE(c->IsDerivedFrom(RUNTIME_CLASS(CObject)));
    // The relation runs one way only: a base class isn't derived from its subclass.
    EXPECT_FALSE(RUNTIME_CLASS(CWnd)->IsDerivedFrom(c));
    CObject* o = CRuntimeClass::CreateObject("CMDIChildWnd");
    ASSERT_TRUE(o);
    // The cast gives null when the object isn't of the named class, so the ASSERT below also
    // checks what CreateObject has made.
    auto* child = DYNAMIC_DOWNCAST(CMDIChildWnd, o);
    ASSERT_TRUE(child);
    EXPECT_TRUE(child->IsKindOf(RUNTIME_CLASS(CFrameWnd)));
    // Also through a plain CObject pointer.
    EXPECT_TRUE(o->IsKindOf(RUNTIME_CLASS(CWnd)));
    EXPECT_FALSE(o->IsKindOf(RUNTIME_CLASS(CDocument)));
    EXPECT_EQ(o->GetRuntimeClass(), RUNTIME_CLASS(CMDIChildWnd));
    // The caller owns what CreateObject returns. No window was created for it, so deleting it
    // through the base pointer is all the clean-up needed.
    delete o;
    EXPECT_EQ(CRuntimeClass::CreateObject("CDocument"), nullptr);  // not dynamically creatable
    EXPECT_EQ(CRuntimeClass::FromName("NoSuchClass"), nullptr);
}
