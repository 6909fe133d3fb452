// Input through the Qt peers (mouse, keyboard, focus, capture), accelerators,
// pop-up menus, the clipboard and monitors.
#include "ui_fixture.h"

namespace {

// Sends simulated mouse, wheel and key input to real window objects and compares the message
// handlers that ran, and their order, with an expected string. The window class turns the messages
// it handles into short text entries in its recorder, which the tests read joined by commas or by
// the last entry. Characters, posted keys and posted commands arrive through the message queue, so
// a test pumps pending messages before it compares. The later tests cover menus, the clipboard and
// a made-up monitor layout by their return values. Hooks, the menu responder and the monitor
// layout are shared by the process, so the test that sets one also takes it away.
class CInputWnd : public CWnd {
public:
    Recorder rec;
    void OnLButtonDown(UINT flags, CPoint pt) { rec.Add("ldown:" + std::to_string(flags) + "@" + std::to_string(pt.x) + "," + std::to_string(pt.y)); }
    void OnLButtonUp(UINT, CPoint pt) { rec.Add("lup@" + std::to_string(pt.x) + "," + std::to_string(pt.y)); }
    // Moves without the left button leave no entry, so plain pointer movement cannot disturb the
    // expected strings.
    void OnMouseMove(UINT flags, CPoint pt) {
        if (flags & MK_LBUTTON) rec.Add("drag@" + std::to_string(pt.x) + "," + std::to_string(pt.y));
    }
    // There is no handler for a key going up, so the releases the tests send add nothing to the
    // record.
    void OnKeyDown(UINT ch, UINT, UINT) { rec.Add("key:" + std::to_string(ch)); }
    void OnChar(UINT ch, UINT, UINT) { rec.Add("char:" + std::to_string(ch)); }
    void OnSetFocus(CWnd*) { rec.Add("setfocus"); }
    void OnKillFocus(CWnd*) { rec.Add("killfocus"); }
    BOOL OnMouseWheel(UINT, short delta, CPoint) {
        rec.Add("wheel:" + std::to_string(delta));
        return TRUE;
    }
    void OnCommand100() { rec.Add("cmd100"); }
    DECLARE_MESSAGE_MAP()
};

// A handler runs only if it has an entry here; a new On... method without one would never be
// called.
BEGIN_MESSAGE_MAP(CInputWnd, CWnd)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_KEYDOWN()
    ON_WM_CHAR()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_MOUSEWHEEL()
    ON_COMMAND(100, OnCommand100)
END_MESSAGE_MAP()

} // namespace

class Input : public UiTest {};

TEST_F(Input, MouseEventsBecomeMessagesWithClientCoordinatesAndKeyFlags) {
    CInputWnd top;
    ASSERT_TRUE(top.CreateEx(0, nullptr, "top", WS_OVERLAPPED | WS_VISIBLE, 20, 20, 200, 150, nullptr, nullptr));
    CInputWnd child;
    // The client edge is 2 pixels wide, so the child's client area starts at 52,42 in the parent's
    // client area, not at 50,40.
    ASSERT_TRUE(child.CreateEx(WS_EX_CLIENTEDGE, nullptr, "child", WS_CHILD | WS_VISIBLE, 50, 40, 100, 80, top.m_hWnd, nullptr));
    win32ui::PumpPendingMessages();
    // Only MK_CONTROL (8) is passed; the pressed button adds MK_LBUTTON (1) itself, which makes
    // the 9 expected below.
    ASSERT_TRUE(win32ui::SimulateMouse(child.m_hWnd, WM_LBUTTONDOWN, 5, 6, MK_CONTROL));
    ASSERT_TRUE(win32ui::SimulateMouse(child.m_hWnd, WM_MOUSEMOVE, 7, 8, MK_LBUTTON));
    ASSERT_TRUE(win32ui::SimulateMouse(child.m_hWnd, WM_LBUTTONUP, 7, 8, 0));
    EXPECT_EQ(child.rec.Joined(), "ldown:9@5,6,drag@7,8,lup@7,8");  // MK_LBUTTON | MK_CONTROL
    EXPECT_EQ(top.rec.Joined(), "setfocus");  // shown and activated; the clicks went to the child only

    // With capture, the captured window gets the mouse wherever it is.
    child.rec.events.clear();
    child.SetCapture();
    EXPECT_EQ(::GetCapture(), child.m_hWnd);
    ASSERT_TRUE(win32ui::SimulateMouse(top.m_hWnd, WM_MOUSEMOVE, 10, 10, MK_LBUTTON));
    // The point 10,10 of the parent, seen from the child's client origin at 52,42, is -42,-32.
    // Captured coordinates may be negative and must stay signed.
    EXPECT_EQ(child.rec.Joined(), "drag@-42,-32");
    ::ReleaseCapture();
    EXPECT_EQ(::GetCapture(), nullptr);

    ASSERT_TRUE(win32ui::SimulateWheel(child.m_hWnd, 3, 3, -240));
    EXPECT_EQ(child.rec.events.back(), "wheel:-240");
    child.DestroyWindow();
    top.DestroyWindow();
}

TEST_F(Input, KeysGoToTheFocusWindowWithCharactersAfterTheKey) {
    CInputWnd top;
    ASSERT_TRUE(top.CreateEx(0, nullptr, "top", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr));
    CInputWnd a, b;
    ASSERT_TRUE(a.CreateEx(0, nullptr, "a", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, top.m_hWnd, nullptr));
    ASSERT_TRUE(b.CreateEx(0, nullptr, "b", WS_CHILD | WS_VISIBLE, 20, 0, 10, 10, top.m_hWnd, nullptr));
    win32ui::PumpPendingMessages();
    a.SetFocus();
    EXPECT_EQ(::GetFocus(), a.m_hWnd);
    b.SetFocus();
    EXPECT_EQ(a.rec.events.back(), "killfocus");
    EXPECT_EQ(b.rec.events.back(), "setfocus");
    b.rec.events.clear();
    // The key arrives at whichever peer Qt has; the focus window gets it.
    ASSERT_TRUE(win32ui::SimulateKey(a.m_hWnd, 'Q', true, MK_SHIFT, "Q"));
    ASSERT_TRUE(win32ui::SimulateKey(a.m_hWnd, 'Q', false, MK_SHIFT));
    win32ui::PumpPendingMessages();
    // 81 is both the key code and the character 'Q'. The key is sent to `a`, yet both entries are
    // in `b`, which has the focus.
    EXPECT_EQ(b.rec.Joined(), "key:81,char:81");
    b.rec.events.clear();
    // A multi-byte character arrives as its UTF-8 bytes, lead byte first.
    ASSERT_TRUE(win32ui::SimulateKey(a.m_hWnd, 0, true, 0, "\xE5\x8F\xB0"));
    win32ui::PumpPendingMessages();
    // The bytes 0xE5, 0x8F and 0xB0 are 229, 143 and 176: one key press gives one key entry and
    // three characters.
    EXPECT_EQ(b.rec.Joined(), "key:229,char:229,char:143,char:176");
    // Messages posted by hand are translated too.
    b.rec.events.clear();
    MSG m{b.m_hWnd, WM_KEYDOWN, 'A', 1, 0, {}};
    // Translating puts the character in the queue, while dispatching calls the window at once. So
    // key 65 is recorded first and 97, the small 'a' as Shift is up, comes with the pump.
    TranslateMessage(&m);
    DispatchMessage(&m);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(b.rec.Joined(), "key:65,char:97");
    top.DestroyWindow();
    EXPECT_EQ(::GetFocus(), nullptr);
}

namespace {
// Global because a hook procedure is a plain function with no pointer to the test's data; the test
// clears it before it sets the hook.
std::vector<std::string> g_hooked;
// Keeps Escape (down and up) from the windows; lets every other key go on.
LRESULT CALLBACK KeepEscape(int code, WPARAM vk, LPARAM flags) {
    // Bit 31 of the flags is set when the key is being released, so Escape gives "27down" and then
    // "27up".
    g_hooked.push_back(std::to_string(vk) + ((static_cast<unsigned long>(flags) & 0x80000000UL) ? "up" : "down"));
    // A nonzero result keeps the key from the window. The entry is already made above, so kept
    // keys show in the list too.
    if (code == HC_ACTION && vk == VK_ESCAPE) return 1;
    return CallNextHookEx(nullptr, code, vk, flags);
}
} // namespace

// A keyboard hook hears each key of the keyboard before the focus window and
// may keep it, its character too; keys posted by hand are not the keyboard's.
TEST_F(Input, KeyboardHooksHearTheKeyboardFirstAndMayKeepAKey) {
    CInputWnd top;
    ASSERT_TRUE(top.CreateEx(0, nullptr, "top", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr));
    win32ui::PumpPendingMessages();
    top.SetFocus();
    top.rec.events.clear();
    g_hooked.clear();
    HHOOK hook = SetWindowsHookEx(WH_KEYBOARD, KeepEscape, nullptr, GetCurrentThreadId());
    ASSERT_TRUE(hook);
    for (UINT vk : {UINT(VK_ESCAPE), UINT('Q')}) {
        ASSERT_TRUE(win32ui::SimulateKey(top.m_hWnd, vk, true, 0, vk == VK_ESCAPE ? "\x1b" : "q"));
        ASSERT_TRUE(win32ui::SimulateKey(top.m_hWnd, vk, false, 0));
    }
    // Posted while the hook is still set, to show that it reaches the window without a further
    // entry in g_hooked.
    top.PostMessage(WM_KEYDOWN, VK_ESCAPE, 1);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(top.rec.Joined(), "key:81,char:113,key:27,char:27");   // the posted Escape only
    EXPECT_EQ(g_hooked, (std::vector<std::string>{"27down", "27up", "81down", "81up"}));
    EXPECT_TRUE(UnhookWindowsHookEx(hook));
    ASSERT_TRUE(win32ui::SimulateKey(top.m_hWnd, VK_ESCAPE, true, 0, "\x1b"));
    win32ui::PumpPendingMessages();
    EXPECT_EQ(top.rec.events.back(), "char:27");
    top.DestroyWindow();
}

TEST_F(Input, AcceleratorsTranslateKeysIntoCommands) {
    CInputWnd w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, "acc", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr));
    ACCEL table[] = {{FVIRTKEY | FCONTROL, 'S', 100}, {FVIRTKEY, VK_F5, 100}};
    HACCEL acc = CreateAcceleratorTable(table, 2);
    ASSERT_TRUE(acc);
    MSG m{w.m_hWnd, WM_KEYDOWN, 'S', 1, 0, {}};
    EXPECT_EQ(TranslateAccelerator(w.m_hWnd, acc, &m), 0);  // Ctrl is not down
    // The message in `m` says nothing of modifiers; whether Ctrl is down is taken from the
    // keyboard state this call changes. The same message therefore fails before it and matches
    // after it.
    ASSERT_TRUE(win32ui::SimulateKey(w.m_hWnd, VK_CONTROL, true, MK_CONTROL));
    EXPECT_EQ(TranslateAccelerator(w.m_hWnd, acc, &m), 1);
    // The F5 entry names no modifier, so Ctrl is let go before it is tried.
    ASSERT_TRUE(win32ui::SimulateKey(w.m_hWnd, VK_CONTROL, false, 0));
    MSG f5{w.m_hWnd, WM_KEYDOWN, VK_F5, 1, 0, {}};
    EXPECT_EQ(TranslateAccelerator(w.m_hWnd, acc, &f5), 1);
    EXPECT_EQ(w.rec.Joined(), "setfocus,key:17,cmd100,cmd100");  // focus on activation, the Ctrl key itself
    ACCEL copy[4];
    // The result is the number of entries copied, 2, not the room for 4.
    EXPECT_EQ(CopyAcceleratorTable(acc, copy, 4), 2);
    EXPECT_TRUE(DestroyAcceleratorTable(acc));
    EXPECT_EQ(TranslateAccelerator(w.m_hWnd, acc, &f5), 0);
    w.DestroyWindow();
}

TEST_F(Input, PopupMenusAnswerThroughTheResponder) {
    CInputWnd w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, "menu", WS_OVERLAPPED, 0, 0, 50, 50, nullptr, nullptr));
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 100, "&First\tCtrl+S");
    menu.AppendMenu(MF_STRING | MF_GRAYED, 101, "Second");
    CMenu sub;
    sub.CreatePopupMenu();
    sub.AppendMenu(MF_STRING, 102, "Inner");
    // Detach hands the sub-menu's handle over to `menu`. Without it the destructor of `sub` would
    // destroy a menu that its parent also owns.
    menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(sub.Detach()), "More");
    EXPECT_EQ(menu.GetMenuItemCount(), 3);
    // An item that opens a sub-menu has no command id, and -1 says so.
    EXPECT_EQ(menu.GetMenuItemID(2), static_cast<UINT>(-1));
    CString s;
    // The search by command goes down into sub-menus: 102 is only in the inner one.
    menu.GetMenuString(102, s, MF_BYCOMMAND);
    EXPECT_EQ(s, "Inner");
    menu.CheckMenuItem(100, MF_CHECKED);
    EXPECT_EQ(menu.GetMenuState(100, MF_BYCOMMAND) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));

    UINT pick = 102;
    // The responder holds `pick` by reference, so each later assignment changes its next answer.
    // It must be removed before this test returns, or it would refer to a dead variable.
    win32ui::SetPopupMenuResponder([&](HMENU) { return pick; });
    EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 0, 0, &w), static_cast<BOOL>(102));
    pick = 101;  // grayed: cannot be chosen
    EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 0, 0, &w), 0);
    pick = 100;  // without TPM_RETURNCMD the choice is posted as a command
    EXPECT_TRUE(menu.TrackPopupMenu(0, 0, 0, &w));
    win32ui::PumpPendingMessages();
    EXPECT_EQ(w.rec.events.back(), "cmd100");
    win32ui::SetPopupMenuResponder(nullptr);
    EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 0, 0, &w), 0);  // offscreen, no responder: dismissed
    HMENU h = menu.m_hMenu;
    // Both handles are read before DestroyMenu, since the menu object no longer holds them
    // afterwards.
    HMENU inner = menu.GetSubMenu(2)->m_hMenu;
    EXPECT_TRUE(menu.DestroyMenu());
    EXPECT_FALSE(IsMenu(h));
    EXPECT_FALSE(IsMenu(inner));  // sub-menus go with their menu
    w.DestroyWindow();
}

TEST_F(Input, ClipboardKeepsRegisteredFormatsInGlobalMemory) {
    UINT fmt = RegisterClipboardFormat("SORVIK 1.0 Clip board Data");
    EXPECT_GE(fmt, 0xC000u);
    // Format names are compared without regard to case, and the name keeps the spelling it was
    // first registered with.
    EXPECT_EQ(RegisterClipboardFormat("sorvik 1.0 clip board data"), fmt);
    char name[64];
    EXPECT_GT(GetClipboardFormatName(fmt, name, sizeof(name)), 0);
    EXPECT_STREQ(name, "SORVIK 1.0 Clip board Data");
    HWND owner = CreateWindowEx(0, AFX_WND, "", WS_OVERLAPPED, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(SetClipboardData(fmt, nullptr), nullptr);  // not open
    ASSERT_TRUE(OpenClipboard(owner));
    ASSERT_TRUE(EmptyClipboard());
    // Six bytes hold the five characters and the closing null that the string comparison below
    // relies on.
    HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, 6);
    std::memcpy(GlobalLock(g), "<Page", 6);
    GlobalUnlock(g);
    // Once this succeeds the memory belongs to the clipboard, so the test does not free it.
    EXPECT_EQ(SetClipboardData(fmt, g), g);
    HGLOBAL t = GlobalAlloc(GMEM_MOVEABLE, 6);
    std::memcpy(GlobalLock(t), "hello", 6);
    GlobalUnlock(t);
    SetClipboardData(CF_TEXT, t);
    ASSERT_TRUE(CloseClipboard());
    EXPECT_TRUE(IsClipboardFormatAvailable(fmt));
    // Only CF_TEXT was set; the Unicode form is offered because it can be converted from it.
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    std::thread other([&] { EXPECT_FALSE(IsClipboardFormatAvailable(0xC000 + 0x3FFF)); });
    other.join();
    ASSERT_TRUE(OpenClipboard(nullptr));
    HGLOBAL got = GetClipboardData(fmt);
    ASSERT_TRUE(got);
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(got)), "<Page");
    GlobalUnlock(got);
    HGLOBAL wide = GetClipboardData(CF_UNICODETEXT);
    ASSERT_TRUE(wide);
    // "hello" and its null are 6 characters of 2 bytes each, 12 bytes.
    EXPECT_EQ(GlobalSize(wide), 12u);
    // Emptying the clipboard while it was open for `owner` set the owner; opening it again with no
    // window does not change that.
    EXPECT_EQ(GetClipboardOwner(), owner);
    ASSERT_TRUE(EmptyClipboard());  // bad data of the format does not stay offered
    EXPECT_FALSE(IsClipboardFormatAvailable(fmt));
    CloseClipboard();
    DestroyWindow(owner);
}

TEST_F(Input, MonitorsFromTestLayout) {
    // Each pair is a monitor's whole area and its work area. The second monitor, 1280 by 1024,
    // starts where the first ends, so the virtual screen is 3200 wide.
    win32ui::SetTestMonitors({{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}}, {{1920, 0, 3200, 1024}, {1920, 0, 3200, 1024}}});
    EXPECT_EQ(GetSystemMetrics(SM_CMONITORS), 2);
    EXPECT_EQ(GetSystemMetrics(SM_CXVIRTUALSCREEN), 3200);
    std::vector<RECT> seen;
    // The callback can capture nothing, so the vector travels as the LPARAM. Returning TRUE keeps
    // the enumeration going to the second monitor.
    EnumDisplayMonitors(nullptr, nullptr, [](HMONITOR, HDC, LPRECT r, LPARAM p) -> BOOL {
        reinterpret_cast<std::vector<RECT>*>(p)->push_back(*r);
        return TRUE;
    }, reinterpret_cast<LPARAM>(&seen));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].left, 1920);
    HWND w = CreateWindowEx(0, AFX_WND, "", WS_OVERLAPPED, 2000, 100, 300, 200, nullptr, nullptr, nullptr, nullptr);
    HMONITOR m = MonitorFromWindow(w, MONITOR_DEFAULTTONULL);
    MONITORINFOEX mi{};
    // The size tells GetMonitorInfo that this is the longer structure with room for the device
    // name.
    mi.cbSize = sizeof(mi);
    ASSERT_TRUE(GetMonitorInfo(m, &mi));
    EXPECT_EQ(mi.rcMonitor.left, 1920);
    EXPECT_EQ(mi.dwFlags, 0u);
    EXPECT_STREQ(mi.szDevice, "\\\\.\\DISPLAY2");
    EXPECT_EQ(MonitorFromPoint(POINT{-500, -500}, MONITOR_DEFAULTTONULL), nullptr);
    // The point 5,5 lies on the first monitor, which shows that a point off every monitor falls
    // back to that one as the primary.
    EXPECT_EQ(MonitorFromPoint(POINT{-500, -500}, MONITOR_DEFAULTTOPRIMARY), MonitorFromPoint(POINT{5, 5}, 0));
    DestroyWindow(w);
    // An empty list ends the test layout, so later tests do not see its two monitors.
    win32ui::SetTestMonitors({});
    EXPECT_GE(GetSystemMetrics(SM_CMONITORS), 1);
}
