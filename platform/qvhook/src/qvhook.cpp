// Hot keys over X11: grabs on the root window and a thread that reads the
// display's events and posts the pressed keys.
#include "qvhook/qvhook.h"

#include "win32/winuser.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <thread>

#include <poll.h>

namespace qvhook {

// Letters map to the lower-case symbol, as Shift travels in the modifier mask. Key value 833 is
// 0x341: the low byte 0x41 gives XK_a here, and the high byte 3 gives Shift and Control in
// ModifiersOfKey. A result of 0 makes qvHookRegister refuse the key.
unsigned long KeysymOfVirtualKey(int vk) {
    if (vk >= 0x70 && vk <= 0x87) return XK_F1 + static_cast<unsigned long>(vk - 0x70);   // F1-F24
    if (vk >= '0' && vk <= '9') return XK_0 + static_cast<unsigned long>(vk - '0');
    if (vk >= 'A' && vk <= 'Z') return XK_a + static_cast<unsigned long>(vk - 'A');
    if (vk >= 0x60 && vk <= 0x69) return XK_KP_0 + static_cast<unsigned long>(vk - 0x60);
    static const std::map<int, unsigned long> named = {
        {0x08, XK_BackSpace}, {0x09, XK_Tab},     {0x0D, XK_Return}, {0x1B, XK_Escape}, {0x20, XK_space},
        {0x21, XK_Prior},     {0x22, XK_Next},    {0x23, XK_End},    {0x24, XK_Home},   {0x25, XK_Left},
        {0x26, XK_Up},        {0x27, XK_Right},   {0x28, XK_Down},   {0x2D, XK_Insert}, {0x2E, XK_Delete},
        {0x13, XK_Pause},     {0x91, XK_Scroll_Lock}, {0x6A, XK_KP_Multiply}, {0x6B, XK_KP_Add},
        {0x6D, XK_KP_Subtract}, {0x6E, XK_KP_Decimal}, {0x6F, XK_KP_Divide},
        {0xBA, XK_semicolon}, {0xBB, XK_equal},   {0xBC, XK_comma},  {0xBD, XK_minus},  {0xBE, XK_period},
        {0xBF, XK_slash},     {0xC0, XK_grave},   {0xDB, XK_bracketleft}, {0xDC, XK_backslash},
        {0xDD, XK_bracketright}, {0xDE, XK_apostrophe},
    };
    auto it = named.find(vk);
    return it == named.end() ? 0 : it->second;
}

unsigned int ModifiersOfKey(int key) {
    const int f = (key >> 8) & 0xff;
    unsigned int m = 0;
    if (f & 0x01) m |= ShiftMask;
    if (f & 0x02) m |= ControlMask;
    if (f & 0x04) m |= Mod1Mask;
    return m;
}

} // namespace qvhook

namespace {

// mods holds Shift, Control and Mod1 without the lock bits, which is the form Loop compares with.
struct Grab {
    int keycode = 0;
    unsigned int mods = 0;
};

// mu guards target and keys, which Loop reads while other threads change them. One display
// connection serves both the grabs and the event thread.
struct Hook {
    std::mutex mu;
    HWND target = nullptr;
    Display* display = nullptr;
    std::map<int, Grab> keys;   // key value -> grab
    std::thread thread;
    std::atomic<bool> running{false};
    std::string error;
};

Hook& H() {
    static Hook h;
    return h;
}

// CapsLock and NumLock must not stop a key from matching: grab each key with
// and without them.
const unsigned int kLockVariants[] = {0, LockMask, Mod2Mask, LockMask | Mod2Mask};

int grabFailed = 0;
// A refused grab is reported through this handler and not by XGrabKey. Returning lets the program
// go on, where Xlib's default handler would end it.
int OnXError(Display*, XErrorEvent* e) {
    if (e->error_code == BadAccess) grabFailed = 1;
    return 0;
}

// Takes no lock, because most callers already hold mu. It returns FALSE so that they can pass the
// result straight on.
BOOL Fail(const std::string& why) {
    H().error = why;
    std::fprintf(stderr, "hot keys: %s\n", why.c_str());
    return FALSE;
}

// Call with mu held. A failed open leaves display null, so a later call tries again. XInitThreads
// comes before the open because Loop and the registering threads use the connection at the same
// time.
bool OpenDisplay() {
    Hook& h = H();
    if (h.display) return true;
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name) return false;
    if (!XInitThreads()) return false;
    h.display = XOpenDisplay(name);
    return h.display != nullptr;
}

void Ungrab(const Grab& g) {
    Display* d = H().display;
    const Window root = DefaultRootWindow(d);
    for (unsigned int lock : kLockVariants) XUngrabKey(d, g.keycode, g.mods | lock, root);
}

void Loop() {
    Hook& h = H();
    const int fd = ConnectionNumber(h.display);
    while (h.running) {
        // Xlib may already hold events that another thread's XSync read from the socket, and poll
        // would not show those. So the queue is emptied before each wait, and the 100 ms limit
        // bounds the delay for such events and for stopping.
        while (XPending(h.display) > 0) {
            XEvent ev;
            XNextEvent(h.display, &ev);
            if (ev.type != KeyPress) continue;
            // Drops the lock and button bits: Ctrl+F1 with NumLock on arrives as ControlMask |
            // Mod2Mask and must still match a grab stored as ControlMask.
            const unsigned int mods = ev.xkey.state & (ShiftMask | ControlMask | Mod1Mask);
            std::lock_guard lock(h.mu);
            for (const auto& [key, g] : h.keys) {
                if (g.keycode == static_cast<int>(ev.xkey.keycode) && g.mods == mods && h.target) {
                    // Posting does not wait for the window to handle the key, so mu is not held
                    // during its work. Without a target the press is dropped.
                    PostMessage(h.target, WM_QV_HOTKEY, static_cast<WPARAM>(key), 0);
                    break;
                }
            }
        }
        pollfd p{fd, POLLIN, 0};
        ::poll(&p, 1, 100);
    }
}

} // namespace

void qvHookSetTarget(HWND target) {
    std::lock_guard lock(H().mu);
    H().target = target;
}

// Works before or after qvHookStart, since both open the display on demand. mu is held from the
// grab to the entry in keys, so Loop cannot look up a press of the new key before it is recorded.
BOOL qvHookRegister(int key, int flag, int reserved) {
    (void)flag;
    (void)reserved;
    Hook& h = H();
    const unsigned long sym = qvhook::KeysymOfVirtualKey(key & 0xff);
    if (key <= 0 || (key & ~0x7ffff) || !sym) return Fail("the key " + std::to_string(key) + " names no key");
    std::lock_guard lock(h.mu);
    // A repeated registration succeeds without a second grab, and one qvHookUnregister then
    // removes the key.
    if (h.keys.count(key)) return TRUE;
    if (!OpenDisplay()) return Fail("no X display: global hot keys are not available");
    Grab g;
    g.keycode = XKeysymToKeycode(h.display, static_cast<KeySym>(sym));
    g.mods = qvhook::ModifiersOfKey(key);
    if (!g.keycode) return Fail("the keyboard has no key for " + std::to_string(key));
    XErrorHandler old = XSetErrorHandler(OnXError);
    grabFailed = 0;
    const Window root = DefaultRootWindow(h.display);
    for (unsigned int lock2 : kLockVariants) XGrabKey(h.display, g.keycode, g.mods | lock2, root, False, GrabModeAsync, GrabModeAsync);
    // Grab errors arrive later than the calls. XSync waits for them, so that they reach OnXError
    // before the old handler is put back and before grabFailed is read.
    XSync(h.display, False);
    XSetErrorHandler(old);
    if (grabFailed) {
        // Some of the four lock variants may have been granted; they are released so that a
        // refused key leaves no partial grab.
        Ungrab(g);
        XFlush(h.display);
        return Fail("the key " + std::to_string(key) + " is taken by another program");
    }
    h.keys[key] = g;
    h.error.clear();
    return TRUE;
}

BOOL qvHookUnregister(int key, int, int) {
    Hook& h = H();
    std::lock_guard lock(h.mu);
    auto it = h.keys.find(key);
    if (it == h.keys.end()) return Fail("the key " + std::to_string(key) + " is not registered");
    Ungrab(it->second);
    // XUngrabKey just queues a request; the flush sends it now, so other programs can have the
    // key.
    XFlush(h.display);
    h.keys.erase(it);
    return TRUE;
}

BOOL qvHookStart() {
    Hook& h = H();
    if (h.running) return TRUE;
    {
        std::lock_guard lock(h.mu);
        if (!OpenDisplay()) return Fail("no X display: global hot keys are not available");
    }
    // Set before the thread starts, as Loop ends as soon as it finds this false.
    h.running = true;
    h.thread = std::thread(Loop);
    return TRUE;
}

void qvHookStop() {
    Hook& h = H();
    h.running = false;
    // Joined before mu is taken: Loop locks mu for a key press, so waiting for it with the lock
    // held could deadlock.
    if (h.thread.joinable()) h.thread.join();
    std::lock_guard lock(h.mu);
    if (!h.display) return;
    // Also reached when keys were registered but the thread never started. The keys are forgotten,
    // so they must be registered again after a new start, while the target stays set.
    for (const auto& [key, g] : h.keys) Ungrab(g);
    h.keys.clear();
    XCloseDisplay(h.display);
    h.display = nullptr;
}

const char* qvHookLastError() { return H().error.c_str(); }
