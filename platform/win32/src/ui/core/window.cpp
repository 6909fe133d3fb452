// Window records: classes, creation and destruction, the tree, text, window
// data, visibility, geometry, focus, capture, activation, and the default
// window procedure.
#include "core/icons.h"
#include "core/wndcore.h"
#include "gdi/dc_backend.h"
#include "win32/winerror.h"
#include "win32/ipc.h"
#include "win32/encoding.h"

#include <QWidget>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace win32ui {


namespace {

// The table is allocated once and not freed, so it stays usable while other statics are torn down
// at exit. Keys are lowercased class names. Each ClassRec sits behind a unique_ptr, so its address
// survives a rehash; window records hold that raw address in cls. RegisterInternal, FindClass and
// UnregisterClass touch the map under TreeLock.
std::unordered_map<std::string, std::unique_ptr<ClassRec>>& Classes() {
    static auto* m = new std::unordered_map<std::string, std::unique_ptr<ClassRec>>;
    return *m;
}
// Advanced under TreeLock in RegisterInternal. An atom is small enough to pass IS_INTRESOURCE,
// which is how FindClass tells it from a name pointer. The number of an unregistered class is not
// handed back.
ATOM g_nextAtom = 0xC000;
CreateHook g_createHook = nullptr;
// One slot for each thread, so a window being made on one thread does not see the widget set aside
// on another. PendingPeer hands it out by reference.
thread_local QWidget* t_pendingPeer = nullptr;

// Null gives an empty string. The cast to unsigned char is needed because tolower is undefined for
// negative values, which bytes above 127 are where char is signed. Class keys and property names
// both go through here, so lookups by either ignore case.
std::string Lower(LPCSTR s) {
    std::string r(s ? s : "");
    for (char& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return r;
}

// Copies the class description into a record of its own and files it under the lowercased name. A
// null, empty or integer name is refused, since the name becomes the key. Returns the new atom, or
// 0 with the last error set. The check for a duplicate and the insertion happen under one hold of
// the lock, so two threads cannot both register a name.
ATOM RegisterInternal(const WNDCLASSEX& wc) {
    if (!wc.lpszClassName || !*wc.lpszClassName || IS_INTRESOURCE(wc.lpszClassName)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::lock_guard lk(TreeLock());
    std::string key = Lower(wc.lpszClassName);
    if (Classes().count(key)) {
        SetLastError(1410);  // ERROR_CLASS_ALREADY_EXISTS
        return 0;
    }
    auto rec = std::make_unique<ClassRec>();
    // The caller's strings may be gone after this call, so name and menu name are kept as
    // std::string and the pointers in the copied structure are cleared. GetClassInfoEx puts
    // pointers to the kept strings back. A menu given as an integer resource id is no pointer and
    // stays in wc.
    rec->name = wc.lpszClassName;
    rec->wc = wc;
    rec->wc.lpszClassName = nullptr;
    if (wc.lpszMenuName && !IS_INTRESOURCE(wc.lpszMenuName)) {
        rec->menuName = wc.lpszMenuName;
        rec->wc.lpszMenuName = nullptr;
    }
    // CreateWindowEx copies this procedure into the window, so a class registered without one
    // still needs something callable.
    if (!rec->wc.lpfnWndProc) rec->wc.lpfnWndProc = ::DefWindowProc;
    rec->classExtra.assign(static_cast<size_t>(std::max(0, wc.cbClsExtra)), 0);
    rec->atom = g_nextAtom++;
    // Read before the move below, after which rec is empty.
    ATOM a = rec->atom;
    Classes()[key] = std::move(rec);
    return a;
}

// Width of the frame drawn by us around a child window's client area.
RECT DefaultInsets(WindowRec* r) {
    // The result holds four widths, not a rectangle: how far the client area lies inside each
    // edge. OnDefNcCalcSize subtracts them and AdjustWindowRectEx adds them, so both agree on the
    // frame. Only style and exStyle of the record are read, which lets AdjustWindowRectEx pass a
    // temporary one.
    RECT in{0, 0, 0, 0};
    // Scroll bars of the window (WS_VSCROLL / WS_HSCROLL, shown by the scroll
    // bar calls of the controls layer) take room at the right and bottom.
    const LONG sbv = (r->style & WS_VSCROLL) ? GetSystemMetrics(SM_CXVSCROLL) : 0;
    const LONG sbh = (r->style & WS_HSCROLL) ? GetSystemMetrics(SM_CYHSCROLL) : 0;
    if (!(r->style & WS_CHILD)) return RECT{0, 0, sbv, sbh};  // the window system draws top-level frames
    // Example: a child with WS_CAPTION and WS_EX_CLIENTEDGE, without a thick frame or scroll bars,
    // gets 3 + 2 = 5 on the left, right and bottom, and 5 + 18 = 23 at the top.
    int b = 0;
    // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME together, so it is compared as a whole; a
    // plain test would also be true for a window with just WS_BORDER.
    if ((r->style & WS_CAPTION) == WS_CAPTION || (r->style & WS_THICKFRAME) || (r->style & WS_DLGFRAME)) {
        b = (r->style & WS_THICKFRAME) ? 4 : 3;
    } else if (r->style & WS_BORDER) {
        b = 1;
    }
    if (r->exStyle & WS_EX_CLIENTEDGE) b += 2;
    if (r->exStyle & WS_EX_STATICEDGE) b += 1;
    if (r->exStyle & WS_EX_DLGMODALFRAME) b += 2;
    in = RECT{b, b, b + sbv, b + sbh};
    // The caption strip is 18 pixels high. OnDefNcHitTest uses the same number to find it above
    // the client area, so the two must change together.
    if ((r->style & WS_CAPTION) == WS_CAPTION) in.top += 18;
    return in;
}

// Finds the list from parent and messageOnly, so it must run before those fields are changed;
// SetParent keeps to that order. A message-only window is in no list and nothing happens. The
// callers hold TreeLock.
void RemoveFromSiblings(WindowRec* r) {
    std::vector<HWND>* list = nullptr;
    if (r->parent) {
        if (WindowRec* p = Lookup(r->parent)) list = &p->children;
    } else if (!r->messageOnly) {
        list = &TopLevelList();
    }
    if (list) list->erase(std::remove(list->begin(), list->end(), r->hwnd), list->end());
}

// Points into the live list, so the result is good only while the caller keeps TreeLock and the
// parent's record lives. Null means a message-only window or a parent that no longer resolves;
// callers must test for it.
std::vector<HWND>* SiblingList(WindowRec* r) {
    if (r->parent) {
        WindowRec* p = Lookup(r->parent);
        return p ? &p->children : nullptr;
    }
    return r->messageOnly ? nullptr : &TopLevelList();
}

// Follows parent links upward from h, not owner links, and does not count a window as its own
// descendant. SetParent relies on it to refuse loops, DestroyWindow to find out whether the focus
// or capture lies inside the dying tree.
bool IsDescendant(HWND ancestor, HWND h) {
    std::lock_guard lk(TreeLock());
    WindowRec* r = Lookup(h);
    while (r && r->parent) {
        if (r->parent == ancestor) return true;
        r = Lookup(r->parent);
    }
    return false;
}

// First of the two passes of destruction: WM_DESTROY goes to the window before its children, while
// the handles of the whole tree still work. FreeWindow follows in the opposite order.
void SendDestroy(HWND h) {
    std::vector<HWND> kids;
    {
        std::lock_guard lk(TreeLock());
        WindowRec* r = Lookup(h);
        if (!r) return;
        r->destroying = true;
        // A copy, because the handlers run without the lock and may change the tree. A child that
        // a handler has destroyed in the meantime fails the OwnerOf test below and is skipped.
        kids = r->children;
    }
    SendToWindow(h, WM_DESTROY, 0, 0);
    for (HWND c : kids)
        if (OwnerOf(c)) SendDestroy(c);
}

// Second pass: children are freed before their parent, and each window gets WM_NCDESTROY as its
// last message before its record goes. CreateWindowEx also calls it directly when WM_NCCREATE is
// refused, and then no WM_DESTROY is sent. It clears the state of the calling thread, so it has to
// run on the window's owner thread.
void FreeWindow(HWND h) {
    std::vector<HWND> kids;
    {
        std::lock_guard lk(TreeLock());
        WindowRec* r = Lookup(h);
        if (!r) return;
        kids = r->children;
    }
    for (HWND c : kids) FreeWindow(c);
    // Handlers of the children may already have destroyed this window, so it is checked again
    // before it gets a message.
    DWORD owner = OwnerOf(h);
    if (!owner) return;
    SendToWindow(h, WM_NCDESTROY, 0, 0);
    ThreadState& me = CurrentThread();
    KillWindowTimers(me, h);
    CaretOnDestroy(h);
    // The thread's state must not keep the dead handle: focus, activation, capture, the last
    // window under the mouse and the paint queue are all cleared after WM_NCDESTROY, whose handler
    // could still have set them.
    if (me.focus == h) me.focus = nullptr;
    if (me.active == h) me.active = nullptr;
    if (me.capture == h) me.capture = nullptr;
    if (me.lastMouseWnd == h) me.lastMouseWnd = nullptr;
    me.paintPending.erase(std::remove(me.paintPending.begin(), me.paintPending.end(), h), me.paintPending.end());
    CWnd* temp = nullptr;
    CWnd* attached = nullptr;
    WindowRec* rec = nullptr;
    {
        std::lock_guard lk(TreeLock());
        // Looked up again because the WM_NCDESTROY handler may have ended the record.
        rec = Lookup(h);
        if (!rec) return;
        // The window leaves the sibling list while its parent is still known, then loses its
        // wrappers and peer, and its handle is retired last. All of it happens under one hold of
        // the lock, so another thread taking the lock finds the window either whole or gone.
        RemoveFromSiblings(rec);
        // Owned windows of other threads lose their owner.
        temp = rec->tempWnd;
        rec->tempWnd = nullptr;
        attached = rec->wnd;
        rec->wnd = nullptr;
        SyncSlotObject(rec);
        DestroyPeer(rec);
        RetireHandle(h);
    }
    // The wrapper pointers were taken out under the lock and are dealt with after its release. The
    // record itself is deleted last, because ownDC is still read from it.
    if (attached) DetachDeadWnd(attached, h);
    if (temp) DeleteTempWnd(temp);
    if (rec->ownDC) win32::gdi::ReleaseImageDC(rec->ownDC);  // a CS_OWNDC window's DC goes with it
    delete rec;
}

} // namespace

// CreateWindowEx calls the hook when the handle exists and the window is linked into the tree, but
// before its peer is made and before its first message.
void SetCreateHook(CreateHook hook) { g_createHook = hook; }
CreateHook GetCreateHook() { return g_createHook; }
QWidget*& PendingPeer() { return t_pendingPeer; }

// Accepts a name or an atom. The map is keyed by name, so an atom is searched for by going through
// all classes. The returned record stays valid after the lock is released, until the class is
// unregistered. Null or an unknown class gives null without setting an error; the callers choose
// the code.
ClassRec* FindClass(LPCSTR nameOrAtom) {
    EnsureSystemClasses();
    std::lock_guard lk(TreeLock());
    if (!nameOrAtom) return nullptr;
    if (IS_INTRESOURCE(nameOrAtom)) {
        ATOM a = static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(nameOrAtom));
        for (auto& [k, c] : Classes())
            if (c->atom == a) return c.get();
        return nullptr;
    }
    auto it = Classes().find(Lower(nameOrAtom));
    return it == Classes().end() ? nullptr : it->second.get();
}

// Registers the built-in classes the first time a class is needed. It calls RegisterInternal and
// not RegisterClassEx, because the latter calls back into this function and would enter call_once
// from within itself.
void EnsureSystemClasses() {
    static std::once_flag once;
    std::call_once(once, [] {
        WNDCLASSEX wc{};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = ::DefWindowProc;
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
        wc.lpszClassName = "AfxWnd";
        RegisterInternal(wc);
        // One wc is reused, so a field keeps its value until it is changed and the order of these
        // registrations matters. The brush set here serves both AfxFrameOrView and AfxMDIFrame;
        // AfxWnd, registered earlier, has none. The brush is a system colour index plus one, the
        // Win32 convention that keeps index 0 apart from no brush.
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(5 + 1));  // COLOR_WINDOW + 1
        wc.lpszClassName = "AfxFrameOrView";
        RegisterInternal(wc);
        wc.lpszClassName = "AfxMDIFrame";
        RegisterInternal(wc);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(15 + 1));  // COLOR_BTNFACE + 1
        wc.lpszClassName = "AfxControlBar";
        RegisterInternal(wc);
        // Stays 0 for the last two classes, MDICLIENT and Message, so they get neither double
        // clicks nor a redraw on resize from their class style.
        wc.style = 0;
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(12 + 1));  // COLOR_APPWORKSPACE + 1
        wc.lpfnWndProc = MdiClientProc;
        wc.cbWndExtra = 0;
        wc.lpszClassName = "MDICLIENT";
        RegisterInternal(wc);
        wc.lpfnWndProc = ::DefWindowProc;
        wc.hbrBackground = nullptr;
        wc.lpszClassName = "Message";
        RegisterInternal(wc);
    });
}

// Climbs parent links and returns the window itself when it has no parent. Owners are not
// followed, so an owned popup is its own top level. If a parent no longer resolves, the last
// window reached is the answer; an unknown handle gives null.
HWND TopLevelOf(HWND h) {
    std::lock_guard lk(TreeLock());
    WindowRec* r = Lookup(h);
    while (r && r->parent) {
        WindowRec* p = Lookup(r->parent);
        if (!p) break;
        r = p;
    }
    return r ? r->hwnd : nullptr;
}

// A window's rect is measured from its parent's client area and its client rectangle from its own
// top left corner, so the origins are added up to the top. Example: a top-level window at (100,
// 50) with client offset (0, 0) and a child at (10, 20) with a frame of 2 give (112, 72). The
// caller holds TreeLock.
POINT ClientOriginOnScreen(WindowRec* rec) {
    POINT p{rec->rect.left + rec->client.left, rec->rect.top + rec->client.top};
    if (rec->parent) {
        if (WindowRec* par = Lookup(rec->parent)) {
            POINT o = ClientOriginOnScreen(par);
            p.x += o.x;
            p.y += o.y;
        }
    }
    return p;
}

// Asks the window procedure for the client area through WM_NCCALCSIZE and stores the answer
// relative to the window's corner. Example: a window rectangle 100,100,300,200 answered with
// 102,102,298,198 is stored as 2,2,198,98. Run it whenever the size or the frame changes.
void RecalcClient(HWND h) {
    RECT wr;
    {
        std::lock_guard lk(TreeLock());
        WindowRec* r = Lookup(h);
        if (!r) return;
        wr = r->rect;
    }
    RECT cr = wr;
    SendToWindow(h, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&cr));
    std::lock_guard lk(TreeLock());
    // The message ran without the lock, and its handler may have destroyed the window.
    WindowRec* r = Lookup(h);
    if (!r) return;
    r->client = RECT{cr.left - wr.left, cr.top - wr.top, cr.right - wr.left, cr.bottom - wr.top};
    // A procedure may answer with edges that cross; the client area is then made empty, not
    // negative.
    if (r->client.right < r->client.left) r->client.right = r->client.left;
    if (r->client.bottom < r->client.top) r->client.bottom = r->client.top;
    // GetClientRect reads the size from the handle slot without the lock on the owner thread, so
    // the slot has to follow each change of client made here.
    SyncSlotClient(r);
    // A DC held open (GetDC, CS_OWNDC) draws at the new size from here on.
    if (!r->image.isNull() && win32::gdi::ImageHasDCs(&r->image)) EnsureImage(r);
}

// Returns the window that had the focus before, or null if h belongs to another thread. A null h
// takes the focus away without giving it to another window. With fromQt the widget side has
// already changed, so neither the top-level window is activated nor the peer focused again.
HWND SetFocusInternal(HWND h, bool fromQt) {
    ThreadState& me = CurrentThread();
    HWND old = me.focus;
    if (h && OwnerOf(h) != me.tid) return nullptr;
    if (old == h) return old;
    if (h) {
        HWND top = TopLevelOf(h);
        // Activation sends WM_ACTIVATE, whose default handler sets the focus itself. Afterwards
        // the focus may already be on h, or have moved elsewhere, so old is read again.
        if (top && me.active != top && !fromQt) ActivateInternal(top, false);
        if (me.focus == h) return old;  // activation moved the focus here already
        old = me.focus;
    }
    // Stored before WM_KILLFOCUS is sent, so GetFocus inside the handler already names the new
    // window.
    me.focus = h;
    if (old && IsWindow(old)) SendToWindow(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(h), 0);
    // The WM_KILLFOCUS handler may have moved the focus on. That later change stands, and h gets
    // no WM_SETFOCUS for a focus it no longer has.
    if (me.focus != h) return old;
    if (h) {
        if (!fromQt) {
            QWidget* peer = nullptr;
            {
                std::lock_guard lk(TreeLock());
                if (WindowRec* r = Lookup(h)) peer = r->peer.data();
            }
            if (peer) FocusPeer(peer);
        }
        SendToWindow(h, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    }
    return old;
}

// Tells the old window first, then the new one, each with WM_NCACTIVATE before WM_ACTIVATE. A null
// top only deactivates. With fromQt the peer is not activated again.
void ActivateInternal(HWND top, bool fromQt) {
    ThreadState& me = CurrentThread();
    HWND old = me.active;
    if (old == top) return;
    // Set before any message goes out. A handler that sets the focus within the same top-level
    // window finds it already active, which ends the recursion between this function and
    // SetFocusInternal.
    me.active = top;
    if (old && IsWindow(old)) {
        SendToWindow(old, WM_NCACTIVATE, FALSE, 0);
        SendToWindow(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), reinterpret_cast<LPARAM>(top));
    }
    if (top && IsWindow(top)) {
        if (!fromQt) {
            QWidget* peer = nullptr;
            {
                std::lock_guard lk(TreeLock());
                if (WindowRec* r = Lookup(top)) peer = r->peer.data();
            }
            if (peer) ActivatePeer(peer);
        }
        SendToWindow(top, WM_NCACTIVATE, TRUE, 0);
        // The high word says that the window is minimised. OnDefActivate then leaves the focus
        // alone.
        SendToWindow(top, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, IsIconic(top) ? 1 : 0), reinterpret_cast<LPARAM>(old));
    }
}

void ReleaseCaptureInternal() {
    ThreadState& me = CurrentThread();
    HWND old = me.capture;
    if (!old) return;
    // Cleared before the message, so a handler of WM_CAPTURECHANGED that releases the capture
    // again finds nothing to release. The message carries 0 because no other window takes over.
    me.capture = nullptr;
    ReleasePeerMouse(old);
    if (IsWindow(old)) SendToWindow(old, WM_CAPTURECHANGED, 0, 0);
}

} // namespace win32ui

using namespace win32ui;

// ----------------------------------------------------------------------------
// Classes

ATOM RegisterClass(const WNDCLASS* wc) {
    // Widens the older structure and takes the common path. The small icon has no counterpart in
    // WNDCLASS and stays null.
    if (!wc) return 0;
    WNDCLASSEX ex{};
    ex.cbSize = sizeof(ex);
    ex.style = wc->style;
    ex.lpfnWndProc = wc->lpfnWndProc;
    ex.cbClsExtra = wc->cbClsExtra;
    ex.cbWndExtra = wc->cbWndExtra;
    ex.hInstance = wc->hInstance;
    ex.hIcon = wc->hIcon;
    ex.hCursor = wc->hCursor;
    ex.hbrBackground = wc->hbrBackground;
    ex.lpszMenuName = wc->lpszMenuName;
    ex.lpszClassName = wc->lpszClassName;
    return RegisterClassEx(&ex);
}

ATOM RegisterClassEx(const WNDCLASSEX* wc) {
    // The built-in names are taken before the caller's class is added, so registering one of them
    // fails as a duplicate whatever the order of calls.
    EnsureSystemClasses();
    return wc ? RegisterInternal(*wc) : 0;
}

BOOL UnregisterClass(LPCSTR className, HINSTANCE) {
    // FindClass takes TreeLock again, as do many calls made under it in this code, so the lock has
    // to be one that its holder can take more than once.
    std::lock_guard lk(TreeLock());
    ClassRec* c = FindClass(className);
    if (!c) return FALSE;
    // Window records point straight at the ClassRec, which the erase below frees; a class is
    // therefore refused while a window still uses it.
    bool used = false;
    ForEachWindow([&](WindowRec* r) {
        if (r->cls == c) used = true;
    });
    if (used) {
        SetLastError(1412);  // ERROR_CLASS_HAS_WINDOWS
        return FALSE;
    }
    // The key is rebuilt from the stored name, since className may have been an atom.
    Classes().erase(Lower(c->name.c_str()));
    return TRUE;
}

// The name and menu pointers handed out belong to the class record and last until the class is
// unregistered. A menu given as an integer id comes back unchanged from wc.
BOOL GetClassInfoEx(HINSTANCE, LPCSTR className, WNDCLASSEX* wc) {
    ClassRec* c = FindClass(className);
    if (!c || !wc) {
        SetLastError(1411);  // ERROR_CLASS_DOES_NOT_EXIST
        return FALSE;
    }
    *wc = c->wc;
    wc->lpszClassName = c->name.c_str();
    if (!c->menuName.empty()) wc->lpszMenuName = c->menuName.c_str();
    return TRUE;
}

BOOL GetClassInfo(HINSTANCE inst, LPCSTR className, WNDCLASS* wc) {
    WNDCLASSEX ex{};
    // The strings that ex points at live in the class record and not in this local structure, so
    // they can be passed on.
    if (!wc || !GetClassInfoEx(inst, className, &ex)) return FALSE;
    *wc = WNDCLASS{ex.style, ex.lpfnWndProc, ex.cbClsExtra, ex.cbWndExtra, ex.hInstance, ex.hIcon,
                   ex.hCursor, ex.hbrBackground, ex.lpszMenuName, ex.lpszClassName};
    return TRUE;
}

// Gives the name in the case it was registered with, cut to fit and terminated. Example: MDICLIENT
// with maxCount 5 yields MDIC and returns 4.
int GetClassName(HWND hWnd, LPSTR buffer, int maxCount) {
    std::lock_guard lk(TreeLock());
    WindowRec* r = Lookup(hWnd);
    if (!r || !buffer || maxCount <= 0) return 0;
    int n = std::min<int>(static_cast<int>(r->cls->name.size()), maxCount - 1);
    std::memcpy(buffer, r->cls->name.data(), static_cast<size_t>(n));
    buffer[n] = 0;
    return n;
}

// An index that is not listed gives 0 with no error set, which looks the same as a stored 0.
ULONG_PTR GetClassLongPtr(HWND hWnd, int index) {
    std::lock_guard lk(TreeLock());
    WindowRec* r = Lookup(hWnd);
    if (!r) return 0;
    switch (index) {
    case GCL_STYLE: return r->cls->wc.style;
    case GCLP_HCURSOR: return reinterpret_cast<ULONG_PTR>(r->cls->wc.hCursor);
    case GCLP_HBRBACKGROUND: return reinterpret_cast<ULONG_PTR>(r->cls->wc.hbrBackground);
    case GCLP_HICON: return reinterpret_cast<ULONG_PTR>(r->cls->wc.hIcon);
    case GCL_CBWNDEXTRA: return static_cast<ULONG_PTR>(r->cls->wc.cbWndExtra);
    default: return 0;
    }
}

// Changes the class record, so all windows of the class see the new value at once. Returns the
// previous value. GCL_CBWNDEXTRA can be read but not set: it falls to the default, which changes
// nothing and returns 0.
ULONG_PTR SetClassLongPtr(HWND hWnd, int index, LONG_PTR value) {
    std::lock_guard lk(TreeLock());
    WindowRec* r = Lookup(hWnd);
    if (!r) return 0;
    ULONG_PTR old = GetClassLongPtr(hWnd, index);
    switch (index) {
    case GCL_STYLE: r->cls->wc.style = static_cast<UINT>(value); break;
    case GCLP_HCURSOR: r->cls->wc.hCursor = reinterpret_cast<HCURSOR>(value); break;
    case GCLP_HBRBACKGROUND: r->cls->wc.hbrBackground = reinterpret_cast<HBRUSH>(value); break;
    case GCLP_HICON: r->cls->wc.hIcon = reinterpret_cast<HICON>(value); break;
    default: return 0;
    }
    return old;
}

// ----------------------------------------------------------------------------
// Creation and destruction

HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
    // Creation runs in a fixed order: check the arguments, fill the record, get a handle, link it
    // into the tree, call the hook, make the peer, send the creation messages, show the window.
    // Handlers run from WM_GETMINMAXINFO on and may destroy the window, hence the repeated
    // IsWindow tests.
    ClassRec* cls = FindClass(className);
    if (!cls) {
        SetLastError(1407);  // ERROR_CANNOT_FIND_WND_CLASS
        return nullptr;
    }
    ThreadState& me = CurrentThread();
    // The parent argument has three meanings. HWND_MESSAGE makes a window outside the tree,
    // WS_CHILD makes parent the real parent, and otherwise parent only names the owner.
    bool messageOnly = parent == HWND_MESSAGE;
    HWND realParent = nullptr, owner = nullptr;
    if (messageOnly) {
        // Taking WS_CHILD off here makes the later style tests treat the window as one without a
        // parent, and without WS_VISIBLE the final ShowWindow is skipped.
        style &= ~static_cast<DWORD>(WS_VISIBLE | WS_CHILD);
    } else if (style & WS_CHILD) {
        if (!parent || !IsWindow(parent)) {
            SetLastError(1406);  // ERROR_TLW_WITH_WSCHILD
            return nullptr;
        }
        realParent = parent;
    } else if (parent) {
        if (!IsWindow(parent)) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        // An owner is a top-level window, so a child passed as parent is replaced by the window at
        // the top of its tree.
        owner = TopLevelOf(parent);
    }
    if (!(style & WS_CHILD)) {
        RECT wa = PrimaryWorkArea();
        static int cascade = 0;
        // Default positions step down and to the right by 26 pixels and start over after eight:
        // the third window is offset by 52, the ninth by 0. A default x replaces y as well, just
        // as a default width replaces the height below.
        if (x == CW_USEDEFAULT) {
            x = wa.left + 26 * (cascade % 8);
            y = wa.top + 26 * (cascade % 8);
            ++cascade;
        }
        if (width == CW_USEDEFAULT) {
            // Three quarters of the work area: 1920 by 1040 gives 1440 by 780.
            width = (wa.right - wa.left) * 3 / 4;
            height = (wa.bottom - wa.top) * 3 / 4;
        }
        if ((style & WS_CAPTION) == WS_CAPTION || !(style & WS_POPUP)) style |= WS_CLIPSIBLINGS;
    } else {
        if (x == CW_USEDEFAULT) x = y = 0;
        if (width == CW_USEDEFAULT) width = height = 0;
    }
    if (width < 0) width = 0;
    if (height < 0) height = 0;

    auto* rec = new WindowRec;
    rec->threadId = me.tid;
    rec->thread = &me;
    rec->cls = cls;
    // The window gets its own copy, so GWLP_WNDPROC later changes this window and not its class.
    rec->proc = cls->wc.lpfnWndProc;
    rec->parent = realParent;
    rec->owner = owner;
    rec->messageOnly = messageOnly;
    // The record starts hidden and in the normal state whatever was asked for. ShowWindow at the
    // end sets these bits, and it would take the window for already visible if WS_VISIBLE were set
    // here.
    rec->style = style & ~static_cast<DWORD>(WS_VISIBLE | WS_MAXIMIZE | WS_MINIMIZE);
    rec->exStyle = exStyle;
    rec->instance = instance;
    rec->text = windowName ? windowName : "";
    // The menu argument doubles as the control id of a child, the number GetDlgItem searches for.
    if (style & WS_CHILD)
        rec->id = reinterpret_cast<UINT_PTR>(menu);
    else
        rec->menu = menu;
    rec->rect = RECT{x, y, x + width, y + height};
    rec->normalRect = rec->rect;
    int cbExtra = std::max(0, cls->wc.cbWndExtra);
    rec->extraBytes.assign(static_cast<size_t>(cbExtra), 0);
    RECT in = DefaultInsets(rec);
    // A first value from the default frame, held at zero size or more when the frame is larger
    // than the window. RecalcClient replaces it once the window procedure can be asked.
    rec->client = RECT{in.left, in.top, std::max<LONG>(in.left, width - in.right), std::max<LONG>(in.top, height - in.bottom)};

    // The record is filled in before it gets a handle, so nobody can look up a half-built one. On
    // failure it is still private and can simply be deleted.
    HWND h = AllocHandle(rec, me.tid);
    if (!h) {
        delete rec;
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    {
        std::lock_guard lk(TreeLock());
        if (realParent) {
            if (WindowRec* p = Lookup(realParent)) p->children.push_back(h);  // new children go to the bottom
        } else if (!messageOnly) {
            // The front of the list is the top of the stacking order, so a new top-level window
            // starts on top.
            TopLevelList().insert(TopLevelList().begin(), h);
        }
    }
    if (g_createHook) g_createHook(h, rec);
    {
        std::lock_guard lk(TreeLock());
        // The hook is given the record, so the slot is brought up to date after it has run, as
        // after the changes of procedure and wrapper elsewhere.
        SyncSlotObject(rec);
    }
    if (!messageOnly && IsUiThread()) CreatePeer(rec);
    else if (!messageOnly && QtAvailable()) CreatePeerLater(h);  // a worker's window: its widget lives on the UI thread

    // The fields follow the Win32 layout, which puts height before width and y before x. The style
    // is the requested one, including the WS_VISIBLE that the record does not have yet. The
    // structure lives on this stack, so a handler may use it only during the message.
    CREATESTRUCT cs{param, instance, menu, messageOnly ? HWND_MESSAGE : parent, height, width, y, x,
                    static_cast<LONG>(style), windowName, IS_INTRESOURCE(className) ? cls->name.c_str() : className,
                    exStyle};
    // For a window without WS_CHILD this message comes before WM_NCCREATE, so a window procedure
    // must cope with it before it has set up its own data.
    if (!(style & WS_CHILD)) {
        MINMAXINFO mmi{};
        RECT wa = PrimaryWorkArea();
        mmi.ptMaxSize = POINT{wa.right - wa.left, wa.bottom - wa.top};
        mmi.ptMaxPosition = POINT{wa.left, wa.top};
        mmi.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
        mmi.ptMaxTrackSize = POINT{GetSystemMetrics(SM_CXVIRTUALSCREEN) + 12, GetSystemMetrics(SM_CYVIRTUALSCREEN) + 12};
        SendToWindow(h, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
    }
    // Zero refuses the window. It is freed without WM_DESTROY, since it was not yet created from
    // the procedure's point of view, though WM_NCDESTROY is still sent.
    if (!SendToWindow(h, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
        if (IsWindow(h)) FreeWindow(h);
        SetLastError(1400);
        return nullptr;
    }
    if (!IsWindow(h)) return nullptr;
    // Comes before the invalid area is set below, which covers the client area worked out here.
    RecalcClient(h);
    {
        // A new window is wholly invalid: it paints when first shown or rendered.
        std::lock_guard lk(TreeLock());
        if (WindowRec* r = Lookup(h)) {
            r->invalid.set(QRect(0, 0, r->client.right - r->client.left, r->client.bottom - r->client.top));
            r->eraseNeeded = true;
            r->ncInvalid = true;
        }
    }
    // A result of -1 gives the window up. By now it takes the full way through DestroyWindow, with
    // WM_DESTROY and WM_NCDESTROY.
    if (SendToWindow(h, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        if (IsWindow(h)) DestroyWindow(h);
        return nullptr;
    }
    if (!IsWindow(h)) return nullptr;
    RECT cr, wr;
    DWORD st;
    {
        std::lock_guard lk(TreeLock());
        WindowRec* r = Lookup(h);
        cr = r->client;
        wr = r->rect;
        st = r->style;
    }
    // No SetWindowPos has run for the first size and place, so these two messages are sent by
    // hand. WM_MOVE carries the corner of the client area, not that of the window.
    SendToWindow(h, WM_SIZE, SIZE_RESTORED, MAKELPARAM(cr.right - cr.left, cr.bottom - cr.top));
    SendToWindow(h, WM_MOVE, 0, MAKELPARAM(wr.left + cr.left, wr.top + cr.top));
    if (realParent && !(exStyle & WS_EX_NOPARENTNOTIFY) && IsWindow(h))
        SendToWindow(realParent, WM_PARENTNOTIFY, MAKEWPARAM(WM_CREATE, static_cast<WORD>(reinterpret_cast<UINT_PTR>(menu))),
                     reinterpret_cast<LPARAM>(h));
    if (!IsWindow(h)) return nullptr;
    (void)st;
    // Shown last, so painting and activation find a window that has handled WM_CREATE. WS_MAXIMIZE
    // wins over WS_MINIMIZE. A child that is not maximised is shown without activation, and its
    // minimise bit is not looked at.
    if (style & WS_VISIBLE) {
        int cmd = (style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED : (style & WS_MINIMIZE) ? SW_SHOWMINIMIZED : SW_SHOW;
        if (style & WS_CHILD) cmd = (style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED : SW_SHOWNA;
        ShowWindow(h, cmd);
    }
    return IsWindow(h) ? h : nullptr;
}

// A handle of another process is answered by the ipc layer. For a local one, an owner thread of 0
// means there is no such window.
BOOL IsWindow(HWND hWnd) {
    if (win32::ipc::IsRemoteWindow(hWnd)) return win32::ipc::IsRemoteWindowAlive(hWnd);
    return OwnerOf(hWnd) != 0 ? TRUE : FALSE;
}

// Order: mark the window, destroy what it owns, tell the parent, hide it, take back capture and
// focus, send WM_DESTROY down the tree, then free the records from the bottom up. Only the owner
// thread may do this; others get ERROR_ACCESS_DENIED.
BOOL DestroyWindow(HWND hWnd) {
    DWORD owner = OwnerOf(hWnd);
    if (!owner) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (owner != CurrentThreadId()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    HWND parent = nullptr;
    UINT_PTR id = 0;
    DWORD ex = 0;
    std::vector<HWND> owned;
    {
        std::lock_guard lk(TreeLock());
        WindowRec* r = Lookup(hWnd);
        // Stops a second round: a handler that calls DestroyWindow for a window already on its way
        // out gets FALSE.
        if (r->destroying) return FALSE;
        r->destroying = true;
        parent = r->parent;
        id = r->id;
        ex = r->exStyle;
        // Owned windows of the same thread are destroyed along with this one. Those of other
        // threads cannot be destroyed from here, so they only lose their owner.
        for (HWND t : TopLevelList()) {
            WindowRec* tr = Lookup(t);
            if (tr && tr->owner == hWnd && tr->threadId == r->threadId) owned.push_back(t);
        }
        ForEachWindow([&](WindowRec* w) {
            if (w->owner == hWnd && w->threadId != r->threadId) w->owner = nullptr;
        });
    }
    // Destroying one owned window may take others of the list with it.
    for (HWND o : owned)
        if (IsWindow(o)) DestroyWindow(o);
    if (parent && !(ex & WS_EX_NOPARENTNOTIFY))
        SendToWindow(parent, WM_PARENTNOTIFY, MAKEWPARAM(WM_DESTROY, static_cast<WORD>(id)), reinterpret_cast<LPARAM>(hWnd));
    ThreadState& me = CurrentThread();
    // Must come while the window still counts as visible, before WS_VISIBLE is cleared below.
    // SetWindowLongPtr keeps the same order.
    UncoverParent(hWnd);
    // Hide, give up capture and focus held in the tree.
    {
        std::lock_guard lk(TreeLock());
        if (WindowRec* r = Lookup(hWnd)) {
            r->style &= ~static_cast<DWORD>(WS_VISIBLE);
            SyncPeerVisibility(r);
        }
    }
    // The capture or focus may be held by a descendant, so the whole tree is checked. Both are
    // given up before WM_DESTROY, while the window that holds them can still be told.
    if (me.capture && (me.capture == hWnd || IsDescendant(hWnd, me.capture))) ReleaseCaptureInternal();
    if (me.focus && (me.focus == hWnd || IsDescendant(hWnd, me.focus))) {
        HWND f = me.focus;
        me.focus = nullptr;
        if (IsWindow(f)) SendToWindow(f, WM_KILLFOCUS, 0, 0);
    }
    if (me.active == hWnd) me.active = nullptr;
    // The WM_DESTROY handlers of the tree run before a record is freed by the second pass; a
    // handler may already have removed the window, hence the test.
    SendDestroy(hWnd);
    if (IsWindow(hWnd)) FreeWindow(hWnd);
    return TRUE;
}

// ----------------------------------------------------------------------------
// Tree

HWND GetParent(HWND hWnd) {
    // A child's parent is changed only by the window's owner thread
    // (SetParent), which alone frees the record, and the style word is
    // atomic: that thread reads a child's parent without the lock. A
    // top-level window's owner may be cleared by another thread (when its
    // owner is destroyed there), so it is read under the lock.
    DWORD ownerThread = 0;
    if (WindowRec* own = LookupForThread(hWnd, CurrentThreadId(), &ownerThread))
        if (own->style & WS_CHILD) return own->parent;
    if (ownerThread == 0) return nullptr;   // not a window
    std::lock_guard lk(TreeLock());
    WindowRec* r = Lookup(hWnd);
    if (!r) return nullptr;
    if (r->style & WS_CHILD) return r->parent;
    // A window without WS_CHILD answers with its owner, which is null if it has none.
    return r->owner;
}

// Returns the old parent, or null on failure. GetDesktopWindow is null here, so moving a window
// that was top level also returns null; callers cannot take null alone for failure.
HWND SetParent(HWND hWnd, HWND newParent) {
    if (OwnerOf(hWnd) != CurrentThreadId()) return nullptr;
    if (newParent && newParent != HWND_MESSAGE && !IsWindow(newParent)) return nullptr;
    // Putting a window under itself or one of its descendants would close a loop of parents, and
    // walks such as TopLevelOf would not end.
    if (newParent == hWnd || (newParent && newParent != HWND_MESSAGE && IsDescendant(hWnd, newParent))) return nullptr;
    // Runs while the old parent is still set, since that is the one to be uncovered.
    UncoverParent(hWnd);
    HWND old;
    {
        std::lock_guard lk(TreeLock());
        WindowRec* r = Lookup(hWnd);
        old = r->parent ? r->parent : (r->messageOnly ? HWND_MESSAGE : GetDesktopWindow());
        // The place on the screen is worked out before the links change. A window that becomes top
        // level stays where it was: at (10, 10) in a parent whose client area starts at (200,
        // 100), it gets (210, 110). Under a new parent the numbers of rect are kept and measured
        // from there.
        POINT screenOrigin{r->rect.left, r->rect.top};
        if (r->parent)
            if (WindowRec* p = Lookup(r->parent)) {
                POINT o = ClientOriginOnScreen(p);
                screenOrigin = POINT{screenOrigin.x + o.x, screenOrigin.y + o.y};
            }
        RemoveFromSiblings(r);
        r->messageOnly = newParent == HWND_MESSAGE;
        if (newParent && newParent != HWND_MESSAGE) {
            r->parent = newParent;
            // A window moved to a new parent goes on top of its siblings, while one created there
            // starts at the bottom. WS_CHILD is not set by this call.
            if (WindowRec* p = Lookup(newParent)) p->children.insert(p->children.begin(), hWnd);
        } else {
            r->parent = nullptr;
            r->style &= ~static_cast<DWORD>(WS_CHILD);
            if (!r->messageOnly) TopLevelList().insert(TopLevelList().begin(), hWnd);
            int w = r->rect.right - r->rect.left, ht = r->rect.bottom - r->rect.top;
            r->rect = RECT{screenOrigin.x, screenOrigin.y, screenOrigin.x + w, screenOrigin.y + ht};
        }
        ReparentPeer(r);
    }
    InvalidateInternal(hWnd, QRegion(), true, true);
    return old;
}

HWND GetAncestor(HWND hWnd, UINT flags) {
    std::lock_guard lk(TreeLock());
    WindowRec* r = Lookup(hWnd);
    if (!r) return nullptr;
    switch (flags) {
    case GA_PARENT: return r->parent ? r->parent : GetDesktopWindow();
    case GA_ROOT: return TopLevelOf(hWnd);
    // First up the parents to the top-level window, then along the owners. An owner that no longer
    // resolves ends the walk at the last window found.
    case GA_ROOTOWNER: {
        HWND top = TopLevelOf(hWnd);
        WindowRec* t = Lookup(top);
        while (t && t->owner) {
            WindowRec* o = Lookup(t->owner);
            if (!o) break;
            t = o;
        }
        return t ? t->hwnd : nullptr;
    }
    default: return nullptr;
    }
}

// Sibling lists run from top to bottom of the stacking order, so first, next and child follow from
// positions in them. Running off either end gives null, as does a message-only window, which has
// no siblings.
HWND GetWindow(HWND hWnd, UINT cmd) {
    std::lock_guard lk(TreeLock());
    WindowRec* r = Lookup(hWnd);
    if (!r) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    if (cmd == GW_CHILD) return r->children.empty() ? nullptr : r->children.front();
    if (cmd == GW_OWNER) return (r->style & WS_CHILD) ? nullptr : r->owner;
    // The topmost owned window that is visible and enabled, or null if there is none.
    if (cmd == GW_ENABLEDPOPUP) {
        for (HWND t : TopLevelList()) {
            WindowRec* tr = Lookup(t);
            if (tr && tr->owner == hWnd && (tr->style & WS_VISIBLE) && !(tr->style & WS_DISABLED)) return t;
        }
        return nullptr;
    }
    std::vector<HWND>* list = SiblingList(r);
    if (!list || list->empty()) return nullptr;
    auto it = std::find(list->begin(), list->end(), hWnd);
    switch (cmd) {
    case GW_HWNDFIRST: return list->front();
    case GW_HWNDLAST: return list->back();
    case GW_HWNDNEXT: return (it == list->end() || it + 1 == list->end()) ? nullptr : *(it + 1);
    case GW_HWNDPREV: return (it == list->end() || it == list->begin()) ? nullptr : *(it - 1);
    default: return nullptr;
    }
}

HWND GetTopWindow(HWND hWnd) {
    if (!hWnd) {
        std::lock_guard lk(TreeLock());
        return TopLevelList().empty() ? nullptr : TopLevelList().front();
    }
    return GetWindow(hWnd, GW_CHILD);
}

HWND GetNextWindow(HWND hWnd, UINT cmd) { return GetWindow(hWnd, cmd); }

// Stricter than IsDescendant: the window and each ancestor passed on the way must carry WS_CHILD,
// so a window that has a parent but not the style does not count.
BOOL IsChild(HWND parent, HWND hWnd) {
    if (!parent || !hWnd) return FALSE;
    std::lock_guard lk(TreeLock());
    WindowRec* r = Lookup(hWnd);
    while (r && (r->style & WS_CHILD) && r->parent) {
        if (r->parent == parent) return TRUE;
        r = Lookup(r->parent);
    }
    return FALSE;
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam) {
    if (!proc) return FALSE;
    if (!parent) return EnumWindows(proc, lParam);
    // Depth-first, each child followed by its own descendants, as Windows does.
    std::vector<HWND> all;
    {
        // The handles are collected under the lock and the callback runs without it, so it may
        // create and destroy windows. Those gone by their turn are skipped, those added meanwhile
        // are not visited. The result is FALSE when the callback stops the walk.
        std::lock_guard lk(TreeLock());
        std::function<void(HWND)> walk = [&](HWND h) {
            WindowRec* r = Lookup(h);
            if (!r) return;
            for (HWND c : r->children) {
                all.push_back(c);
                walk(c);
            }
        };
        walk(parent);
    }
    for (HWND h : all)
        if (IsWindow(h) && !proc(h, lParam)) return FALSE;
    return TRUE;
}

// Goes from top to bottom over a copy of the list, so a callback that restacks or destroys windows
// does not disturb the walk.
BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam) {
    if (!proc) return FALSE;
    std::vector<HWND> tops;
    {
        std::lock_guard lk(TreeLock());
        tops = TopLevelList();
    }
    for (HWND h : tops)
        if (IsWindow(h) && !proc(h, lParam)) return FALSE;
    return TRUE;
}

BOOL EnumThreadWindows(DWORD threadId, WNDENUMPROC proc, LPARAM lParam) {
    if (!proc) return FALSE;
    std::vector<HWND> tops;
    {
        std::lock_guard lk(TreeLock());
        for (HWND h : TopLevelList())
            if (OwnerOf(h) == threadId) tops.push_back(h);
    }
    for (HWND h : tops)
        if (IsWindow(h) && !proc(h, lParam)) return FALSE;
    return TRUE;
}

namespace {

// The search works on the records and sends no messages: a title is compared with the stored text,
// exactly and with case, even if the window procedure answers WM_GETTEXT itself. A null class or
// title matches anything. An unknown class ends the search at once.
HWND FindLocalWindowEx(HWND parent, HWND childAfter, LPCSTR className, LPCSTR windowName) {
    std::lock_guard lk(TreeLock());
    ClassRec* cls = nullptr;
    if (className) {
        cls = FindClass(className);
        if (!cls) return nullptr;
    }
    std::vector<HWND> list;
    if (parent == HWND_MESSAGE) {
        ForEachWindow([&](WindowRec* r) {
            if (r->messageOnly) list.push_back(r->hwnd);
        });
    } else if (parent) {
        WindowRec* p = Lookup(parent);
        if (!p) return nullptr;
        list = p->children;
    } else {
        list = TopLevelList();
    }
    // With childAfter, the windows up to and including it are passed over. If it is not in the
    // list, nothing is found.
    bool started = childAfter == nullptr;
    for (HWND h : list) {
        if (!started) {
            if (h == childAfter) started = true;
            continue;
        }
        WindowRec* r = Lookup(h);
        if (!r) continue;
        if (cls && r->cls != cls) continue;
        if (windowName && r->text != windowName) continue;
        return h;
    }
    return nullptr;
}

} // namespace

// Top-level windows of this process first, then those that other processes of
// the user share.
HWND FindWindowEx(HWND parent, HWND childAfter, LPCSTR className, LPCSTR windowName) {
    HWND h = FindLocalWindowEx(parent, childAfter, className, windowName);
    // Other processes are asked only in the plain search over top-level windows; a parent or a
    // starting window means something only in this process.
    if (!h && !parent && !childAfter) h = win32::ipc::FindRemoteWindow(className, windowName);
    return h;
}

HWND FindWindow(LPCSTR className, LPCSTR windowName) { return FindWindowEx(nullptr, nullptr, className, windowName); }

HWND GetDesktopWindow() {
    // The desktop has no window of its own here: its handle is null, and the
    // calls that take it (GetWindowRect, GetClientRect) answer with the screen.
    return nullptr;
}

DWORD GetWindowThreadProcessId(HWND hWnd, LPDWORD processId) {
    if (win32::ipc::IsRemoteWindow(hWnd)) {
        // The other process's thread ids mean nothing here: its process id
        // stands for the thread as well.
        DWORD pid = win32::ipc::RemoteWindowProcessId(hWnd);
        if (processId) *processId = pid;
        return pid;
    }
    DWORD tid = OwnerOf(hWnd);
    if (processId) *processId = tid ? static_cast<DWORD>(::getpid()) : 0;
    return tid;
}

// Looks at direct children only and compares the low 16 bits, so an id stored as 0xFFFF is found
// by asking for -1. When several children share an id, the topmost one is returned.
HWND GetDlgItem(HWND hDlg, int id) {
    std::lock_guard lk(TreeLock());
    WindowRec* r = Lookup(hDlg);
    if (!r) return nullptr;
    for (HWND c : r->children) {
        WindowRec* cr = Lookup(c);
        if (cr && static_cast<int>(static_cast<WORD>(cr->id)) == static_cast<int>(static_cast<WORD>(id))) return c;
    }
    SetLastError(1421);  // ERROR_CONTROL_ID_NOT_FOUND
    return nullptr;
}

int GetDlgCtrlID(HWND hWnd) {
    std::lock_guard lk(TreeLock());
    WindowRec* r = Lookup(hWnd);
    if (!r || !(r->style & WS_CHILD)) return 0;
    // Unlike the comparison in GetDlgItem, this is not cut to 16 bits.
    return static_cast<int>(r->id);
}

LRESULT SendDlgItemMessage(HWND hDlg, int id, UINT msg, WPARAM wParam, LPARAM lParam) {
    HWND h = GetDlgItem(hDlg, id);
    return h ? SendMessage(h, msg, wParam, lParam) : 0;
}

// ----------------------------------------------------------------------------
// Text

BOOL SetWindowText(HWND hWnd, LPCSTR text) {
    // The text travels as WM_SETTEXT, so a control's own procedure can store it in its way. Null
    // is turned into an empty string before it is sent.
    if (!IsWindow(hWnd)) return FALSE;
    return SendMessage(hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) ? TRUE : FALSE;
}

int GetWindowText(HWND hWnd, LPSTR buffer, int maxCount) {
    if (!buffer || maxCount <= 0) return 0;
    // Terminated first, so the caller has a valid empty string even if the window is gone or its
    // procedure writes nothing.
    buffer[0] = 0;
    if (!IsWindow(hWnd)) return 0;
    return static_cast<int>(SendMessage(hWnd, WM_GETTEXT, static_cast<WPARAM>(maxCount), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND hWnd) {
    if (!IsWindow(hWnd)) return 0;
    return static_cast<int>(SendMessage(hWnd, WM_GETTEXTLENGTH, 0, 0));
}

BOOL SetDlgItemText(HWND hDlg, int id, LPCSTR text) {
    HWND h = GetDlgItem(hDlg, id);
    return h ? SetWindowText(h, text) : FALSE;
}

UINT GetDlgItemText(HWND hDlg, int id, LPSTR buffer, int maxCount) {
    HWND h = GetDlgItem(hDlg, id);
    if (!h) {
        if (buffer && maxCount > 0) buffer[0] = 0;
        return 0;
    }
    return static_cast<UINT>(GetWindowText(h, buffer, maxCount));
}

// ----------------------------------------------------------------------------
// Window data

LONG_PTR GetWindowLongPtr(HWND hWnd, int index) {
    std::lock_guard lk(TreeLock());
    WindowRec* r = Lookup(hWnd);
    if (!r) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    switch (index) {
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(r->proc);
    case GWLP_HINSTANCE: return reinterpret_cast<LONG_PTR>(r->instance);
    case GWLP_HWNDPARENT: return reinterpret_cast<LONG_PTR>((r->style & WS_CHILD) ? r->parent : r->owner);
    // The cast through LONG extends the sign: a style with WS_POPUP, the top bit, comes back
    // negative in a wider LONG_PTR.
    case GWL_STYLE: return static_cast<LONG_PTR>(static_cast<LONG>(r->style));
    case GWL_EXSTYLE: return static_cast<LONG_PTR>(static_cast<LONG>(r->exStyle));
    case GWLP_USERDATA: return r->userData;
    case GWLP_ID: return static_cast<LONG_PTR>(r->id);
    default:
        // An index into the extra bytes needs room for at least a LONG. With 12 extra bytes, a
        // 4-byte LONG and an 8-byte LONG_PTR, index 4 reads 8 bytes, index 8 reads 4 and extends
        // their sign, and index 10 is refused.
        if (index >= 0 && static_cast<size_t>(index) + sizeof(LONG) <= r->extraBytes.size()) {
            LONG_PTR v = 0;
            size_t n = std::min(sizeof(LONG_PTR), r->extraBytes.size() - static_cast<size_t>(index));
            std::memcpy(&v, r->extraBytes.data() + index, n);
            if (n == sizeof(LONG)) v = static_cast<LONG_PTR>(static_cast<LONG>(v));
            return v;
        }
        SetLastError(1413);  // ERROR_INVALID_INDEX
        return 0;
    }
}

// Most indexes are written under the lock and return at once. A changed style, or an extended
// style that uncovers the parent or turns on layering, goes on below after the lock is released,
// because messages and repainting follow. Returns the old value.
LONG_PTR SetWindowLongPtr(HWND hWnd, int index, LONG_PTR value) {
    LONG_PTR old;
    DWORD oldStyle = 0, newStyle = 0;
    bool styleChange = false, uncover = false, layered = false;
    {
        std::lock_guard lk(TreeLock());
        WindowRec* r = Lookup(hWnd);
        if (!r) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        old = GetWindowLongPtr(hWnd, index);
        switch (index) {
        case GWLP_WNDPROC:
            // A procedure can be replaced only on the window's own thread; others are refused with
            // ERROR_ACCESS_DENIED.
            if (r->threadId != CurrentThreadId()) {
                SetLastError(ERROR_ACCESS_DENIED);
                return 0;
            }
            r->proc = reinterpret_cast<WNDPROC>(value);
            SyncSlotObject(r);
            return old;
        case GWLP_HINSTANCE: r->instance = reinterpret_cast<HINSTANCE>(value); return old;
        case GWLP_HWNDPARENT:
            // Changes the owner only. For a child the value is ignored and the old parent
            // returned; SetParent is the call that moves a child.
            if (!(r->style & WS_CHILD)) r->owner = reinterpret_cast<HWND>(value);
            return old;
        case GWL_STYLE:
            oldStyle = r->style;
            newStyle = static_cast<DWORD>(value);
            styleChange = true;
            break;
        case GWL_EXSTYLE:
            // A visible child that starts to let its parent show through.
            uncover = (r->style & WS_VISIBLE) && !(r->exStyle & (WS_EX_LAYERED | WS_EX_TRANSPARENT)) &&
                      (static_cast<DWORD>(value) & (WS_EX_LAYERED | WS_EX_TRANSPARENT));
            layered = !(r->exStyle & WS_EX_LAYERED) && (static_cast<DWORD>(value) & WS_EX_LAYERED);
            r->exStyle = static_cast<DWORD>(value);
            if (!uncover && !layered) return old;
            break;
        case GWLP_USERDATA: r->userData = value; return old;
        case GWLP_ID: r->id = static_cast<UINT_PTR>(value); return old;
        default:
            if (index >= 0 && static_cast<size_t>(index) + sizeof(LONG) <= r->extraBytes.size()) {
                size_t n = std::min(sizeof(LONG_PTR), r->extraBytes.size() - static_cast<size_t>(index));
                std::memcpy(r->extraBytes.data() + index, &value, n);
                return old;
            }
            SetLastError(1413);
            return 0;
        }
    }
    if (styleChange) {
        struct STYLESTRUCT {
            DWORD styleOld, styleNew;
        } ss{oldStyle, newStyle};
        // The same structure goes out with both messages. A handler of WM_STYLECHANGING may alter
        // styleNew, and it is the altered value that is stored.
        SendMessage(hWnd, WM_STYLECHANGING, static_cast<WPARAM>(GWL_STYLE), reinterpret_cast<LPARAM>(&ss));
        if ((oldStyle & WS_VISIBLE) && !(ss.styleNew & WS_VISIBLE)) UncoverParent(hWnd);
        {
            std::lock_guard lk(TreeLock());
            WindowRec* r = Lookup(hWnd);
            if (!r) return old;
            // Visibility, minimise and maximise change only through ShowWindow.
            const DWORD keep = WS_MINIMIZE | WS_MAXIMIZE;
            // The minimise and maximise bits come from the record, the others from the message.
            // WS_VISIBLE is among those others, so a change of it or of WS_DISABLED is passed on
            // to the peer next, if this is the owner thread.
            r->style = (ss.styleNew & ~keep) | (r->style & keep);
            if ((ss.styleNew & (WS_DISABLED | WS_VISIBLE)) != (oldStyle & (WS_DISABLED | WS_VISIBLE)) &&
                r->threadId == CurrentThreadId())
                SyncPeerVisibility(r);
        }
        SendMessage(hWnd, WM_STYLECHANGED, static_cast<WPARAM>(GWL_STYLE), reinterpret_cast<LPARAM>(&ss));
    }
    if (uncover) UncoverParent(hWnd);
    if (layered) RedrawUndrawn(hWnd);
    return old;
}

WORD GetWindowWord(HWND hWnd, int index) { return static_cast<WORD>(GetWindowLongPtr(hWnd, index)); }

// An integer name becomes a number sign and its decimal value, so 5 is stored as #5; a string is
// lowercased. GetProp and RemoveProp build the key in the same way, and the three must stay alike.
// Setting an existing name replaces its value.
BOOL SetProp(HWND hWnd, LPCSTR name, HANDLE data) {
    if (!name) return FALSE;
    std::lock_guard lk(TreeLock());
    WindowRec* r = Lookup(hWnd);
    if (!r) return FALSE;
    std::string key = IS_INTRESOURCE(name) ? "#" + std::to_string(reinterpret_cast<ULONG_PTR>(name)) : Lower(name);
    for (auto& [k, v] : r->props)
        if (k == key) {
            v = data;
            return TRUE;
        }
    r->props.emplace_back(key, data);
    return TRUE;
}

HANDLE GetProp(HWND hWnd, LPCSTR name) {
    if (!name) return nullptr;
    std::lock_guard lk(TreeLock());
    WindowRec* r = Lookup(hWnd);
    if (!r) return nullptr;
    std::string key = IS_INTRESOURCE(name) ? "#" + std::to_string(reinterpret_cast<ULONG_PTR>(name)) : Lower(name);
    for (auto& [k, v] : r->props)
        if (k == key) return v;
    return nullptr;
}

// Hands the stored value back and forgets it. What the handle refers to is left to the caller.
HANDLE RemoveProp(HWND hWnd, LPCSTR name) {
    if (!name) return nullptr;
    std::lock_guard lk(TreeLock());
    WindowRec* r = Lookup(hWnd);
    if (!r) return nullptr;
    std::string key = IS_INTRESOURCE(name) ? "#" + std::to_string(reinterpret_cast<ULONG_PTR>(name)) : Lower(name);
    for (auto it = r->props.begin(); it != r->props.end(); ++it)
        if (it->first == key) {
            HANDLE v = it->second;
            r->props.erase(it);
            return v;
        }
    return nullptr;
}

// ----------------------------------------------------------------------------
// Visibility and state

namespace {

// A maximised child is made larger than its parent's client area by its own frame. With a frame of
// 2 on all sides and a parent of 800 by 600, the result is -2,-2,802,602, whose client area is
// exactly 800 by 600. The frame is taken from the current client rectangle. Runs under TreeLock.
RECT MaximizedRect(WindowRec* r) {
    if (r->parent) {
        WindowRec* p = Lookup(r->parent);
        if (!p) return r->rect;
        RECT in{r->client.left, r->client.top, (r->rect.right - r->rect.left) - r->client.right,
                (r->rect.bottom - r->rect.top) - r->client.bottom};
        int w = p->client.right - p->client.left, ht = p->client.bottom - p->client.top;
        // The client area fills the parent's client area; the frame lies outside it.
        return RECT{-in.left, -in.top, w + in.right, ht + in.bottom};
    }
    return WorkAreaOfRect(r->rect);
}

} // namespace

// Returns whether the window was visible before, not whether the call worked. Each case first
// changes the state bits and then lets SetWindowPos do the moving, showing and hiding.
BOOL ShowWindow(HWND hWnd, int cmdShow) {
    if (win32::ipc::IsRemoteWindow(hWnd)) return win32::ipc::ShowRemoteWindow(hWnd, cmdShow);
    DWORD owner = OwnerOf(hWnd);
    if (!owner) return FALSE;
    if (owner != CurrentThreadId()) {  // another thread's window: its own thread shows it
        // The request lives on this stack. That works because SendMessage returns only after the
        // owner thread has handled it, when RunMarshalled has filled in result.
        MarshalCall call;
        call.op = 1;
        call.arg = cmdShow;
        SendMessage(hWnd, MarshalMessage(), 0, reinterpret_cast<LPARAM>(&call));
        return call.result;
    }
    bool wasVisible, isChild, minimized, maximized;
    RECT target;
    {
        std::lock_guard lk(TreeLock());
        WindowRec* r = Lookup(hWnd);
        wasVisible = (r->style & WS_VISIBLE) != 0;
        isChild = (r->style & WS_CHILD) != 0;
        minimized = (r->style & WS_MINIMIZE) != 0;
        maximized = (r->style & WS_MAXIMIZE) != 0;
        target = r->rect;
    }
    UINT activate = isChild ? SWP_NOACTIVATE : 0;
    switch (cmdShow) {
    case SW_HIDE:
        if (!wasVisible) return FALSE;
        // Sent while the window still has its old state; SetWindowPos clears WS_VISIBLE
        // afterwards.
        SendMessage(hWnd, WM_SHOWWINDOW, FALSE, 0);
        SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        if (!isChild) {
            ThreadState& me = CurrentThread();
            if (me.active == hWnd) me.active = nullptr;
        }
        return TRUE;
    case SW_SHOWMAXIMIZED: {
        {
            std::lock_guard lk(TreeLock());
            WindowRec* r = Lookup(hWnd);
            // Only a window in the normal state has a place worth remembering. Going from
            // minimised to maximised must not overwrite the place that SW_RESTORE returns to.
            if (!maximized && !minimized) r->normalRect = r->rect;
            // The bit is set before SetWindowPos runs, because SetWindowPos copies the new
            // rectangle into normalRect unless the window is marked minimised or maximised.
            r->style = (r->style & ~static_cast<DWORD>(WS_MINIMIZE)) | WS_MAXIMIZE;
            target = MaximizedRect(r);
            SetPeerState(r, 2);
        }
        if (!wasVisible) SendMessage(hWnd, WM_SHOWWINDOW, TRUE, 0);
        SetWindowPos(hWnd, HWND_TOP, target.left, target.top, target.right - target.left, target.bottom - target.top,
                     SWP_SHOWWINDOW | SWP_FRAMECHANGED | activate);
        return wasVisible;
    }
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
    case SW_FORCEMINIMIZE: {
        {
            std::lock_guard lk(TreeLock());
            WindowRec* r = Lookup(hWnd);
            if (!maximized && !minimized) r->normalRect = r->rect;
            r->style = (r->style & ~static_cast<DWORD>(WS_MAXIMIZE)) | WS_MINIMIZE;
            SetPeerState(r, 1);
        }
        if (!wasVisible) SendMessage(hWnd, WM_SHOWWINDOW, TRUE, 0);
        // The rectangle stays as it is. SWP_FRAMECHANGED makes the default handler of
        // WM_WINDOWPOSCHANGED send WM_SIZE although no size changed, and the style bit turns it
        // into SIZE_MINIMIZED.
        SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        return wasVisible;
    }
    case SW_RESTORE:
    case SW_SHOWNORMAL:
    case SW_SHOWDEFAULT:
        if (minimized || maximized) {
            {
                std::lock_guard lk(TreeLock());
                WindowRec* r = Lookup(hWnd);
                // With both bits cleared, SetWindowPos below stores the restored rectangle as rect
                // and normalRect alike. A window that is neither minimised nor maximised has
                // nothing to restore and falls through to a plain show.
                r->style &= ~static_cast<DWORD>(WS_MINIMIZE | WS_MAXIMIZE);
                target = r->normalRect;
                SetPeerState(r, 0);
            }
            if (!wasVisible) SendMessage(hWnd, WM_SHOWWINDOW, TRUE, 0);
            SetWindowPos(hWnd, HWND_TOP, target.left, target.top, target.right - target.left,
                         target.bottom - target.top, SWP_SHOWWINDOW | SWP_FRAMECHANGED | activate);
            return wasVisible;
        }
        [[fallthrough]];
    case SW_SHOW:
    case SW_SHOWNA:
    case SW_SHOWNOACTIVATE:
    default: {
        if (!wasVisible) SendMessage(hWnd, WM_SHOWWINDOW, TRUE, 0);
        UINT flags = SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE;
        // A child keeps its place among its siblings when shown; a top-level window shown with
        // SW_SHOW comes to the top and is activated.
        if (cmdShow == SW_SHOWNA || cmdShow == SW_SHOWNOACTIVATE || isChild) flags |= SWP_NOACTIVATE | SWP_NOZORDER;
        SetWindowPos(hWnd, HWND_TOP, 0, 0, 0, 0, flags);
        return wasVisible;
    }
    }
}

// True only if the window and all its ancestors have WS_VISIBLE, so a child with the bit set
// inside a hidden parent is not visible. The walk ends at the first window without WS_CHILD.
BOOL IsWindowVisible(HWND hWnd) {
    std::lock_guard lk(TreeLock());
    WindowRec* r = Lookup(hWnd);
    if (!r) return FALSE;
    while (r) {
        if (!(r->style & WS_VISIBLE)) return FALSE;
        if (!(r->style & WS_CHILD) || !r->parent) return TRUE;
        r = Lookup(r->parent);
    }
    return FALSE;
}

BOOL IsIconic(HWND hWnd) {
    std::lock_guard lk(TreeLock());
    WindowRec* r = Lookup(hWnd);
    return r && (r->style & WS_MINIMIZE) ? TRUE : FALSE;
}

BOOL IsZoomed(HWND hWnd) {
    std::lock_guard lk(TreeLock());
    WindowRec* r = Lookup(hWnd);
    return r && (r->style & WS_MAXIMIZE) ? TRUE : FALSE;
}

// Returns whether the window was disabled before. Another thread's window is handed to that thread
// as in ShowWindow.
BOOL EnableWindow(HWND hWnd, BOOL enable) {
    DWORD owner = OwnerOf(hWnd);
    if (owner && owner != CurrentThreadId()) {
        MarshalCall call;
        call.op = 3;
        call.arg = enable;
        SendMessage(hWnd, MarshalMessage(), 0, reinterpret_cast<LPARAM>(&call));
        return call.result;
    }
    bool wasDisabled;
    {
        std::lock_guard lk(TreeLock());
        WindowRec* r = Lookup(hWnd);
        if (!r) return FALSE;
        wasDisabled = (r->style & WS_DISABLED) != 0;
        // The window is already in the wanted state, so neither the peer nor the procedure is
        // bothered.
        if (wasDisabled == !enable) return wasDisabled ? TRUE : FALSE;
        if (enable)
            r->style &= ~static_cast<DWORD>(WS_DISABLED);
        else
            r->style |= WS_DISABLED;
        SyncPeerVisibility(r);
    }
    // A disabled window must not go on taking input. The focus is dropped if it lies in the window
    // or one of its children, the capture if the window itself holds it, both before WM_ENABLE is
    // sent.
    if (!enable) {
        ThreadState& me = CurrentThread();
        if (me.focus && (me.focus == hWnd || IsChild(hWnd, me.focus))) SetFocusInternal(nullptr, false);
        if (me.capture == hWnd) ReleaseCaptureInternal();
    }
    SendMessage(hWnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasDisabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND hWnd) {
    std::lock_guard lk(TreeLock());
    WindowRec* r = Lookup(hWnd);
    return r && !(r->style & WS_DISABLED) ? TRUE : FALSE;
}

HWND SetFocus(HWND hWnd) {
    if (hWnd && !IsWindow(hWnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    return SetFocusInternal(hWnd, false);
}

HWND GetFocus() { return CurrentThread().focus; }

// A child stands for its top-level window. Null leaves the thread with no active window. Returns
// the window that was active before, or null for a window of another thread.
HWND SetActiveWindow(HWND hWnd) {
    ThreadState& me = CurrentThread();
    HWND old = me.active;
    if (hWnd && OwnerOf(hWnd) != me.tid) return nullptr;
    HWND top = hWnd ? TopLevelOf(hWnd) : nullptr;
    ActivateInternal(top, false);
    return old;
}

HWND GetActiveWindow() { return CurrentThread().active; }

BOOL SetForegroundWindow(HWND hWnd) {
    if (win32::ipc::IsRemoteWindow(hWnd)) return win32::ipc::SetRemoteForegroundWindow(hWnd);
    if (!IsWindow(hWnd)) return FALSE;
    if (OwnerOf(hWnd) == CurrentThreadId()) {
        SetActiveWindow(hWnd);
        BringWindowToTop(hWnd);
    }
    return TRUE;
}

HWND GetForegroundWindow() {
    HWND a = CurrentThread().active;
    if (a) return a;
    std::shared_ptr<ThreadState> ui;
    return nullptr;
}

BOOL BringWindowToTop(HWND hWnd) {
    return SetWindowPos(hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

HWND SetCapture(HWND hWnd) {
    ThreadState& me = CurrentThread();
    HWND old = me.capture;
    if (!hWnd || OwnerOf(hWnd) != me.tid) return nullptr;
    if (old == hWnd) return old;
    // Recorded before the old holder is told, so GetCapture in its handler already gives the new
    // window. The new window itself gets no message.
    me.capture = hWnd;
    if (old && IsWindow(old)) SendMessage(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hWnd));
    GrabPeerMouse(hWnd);
    return old;
}

BOOL ReleaseCapture() {
    ReleaseCaptureInternal();
    return TRUE;
}

HWND GetCapture() { return CurrentThread().capture; }

// Only TME_LEAVE has an effect: it sets the window's flag, or clears it when TME_CANCEL comes with
// it.
BOOL TrackMouseEvent(LPTRACKMOUSEEVENT tme) {
    if (!tme) return FALSE;
    std::lock_guard lk(TreeLock());
    WindowRec* r = Lookup(tme->hwndTrack);
    if (!r) return FALSE;
    if (tme->dwFlags & TME_LEAVE) r->trackLeave = !(tme->dwFlags & TME_CANCEL);
    return TRUE;
}

BOOL AttachThreadInput(DWORD, DWORD, BOOL) {
    // Input state is kept per thread; attaching is accepted and has no effect
    // beyond what SetForegroundWindow already does here.
    return TRUE;
}

// ----------------------------------------------------------------------------
// Geometry

BOOL GetClientRect(HWND hWnd, LPRECT rect) {
    if (!rect) return FALSE;
    if (!hWnd) {  // the desktop
        *rect = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        return TRUE;
    }
    // The client rectangle is written only on the window's own thread (moves
    // and sizes asked by other threads run there), so that thread reads it
    // without the lock.
    DWORD owner = 0;
    if (const handles::Slot* own = SlotForThread(hWnd, CurrentThreadId(), &owner)) {
        // Width and height share one 64-bit word, width in the low half: 640 by 480 is 480 shifted
        // up by 32 plus 640. Relaxed order is enough, because the reading thread is the one that
        // wrote it.
        const uint64_t size = own->clientSize.load(std::memory_order_relaxed);
        *rect = RECT{0, 0, static_cast<LONG>(static_cast<uint32_t>(size)), static_cast<LONG>(static_cast<uint32_t>(size >> 32))};
        return TRUE;
    }
    std::lock_guard lk(TreeLock());
    WindowRec* r = Lookup(hWnd);
    if (!r) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    *rect = RECT{0, 0, r->client.right - r->client.left, r->client.bottom - r->client.top};
    return TRUE;
}

BOOL GetWindowRect(HWND hWnd, LPRECT rect) {
    if (!rect) return FALSE;
    if (!hWnd) {
        *rect = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        return TRUE;
    }
    std::lock_guard lk(TreeLock());
    WindowRec* r = Lookup(hWnd);
    if (!r) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    *rect = r->rect;
    // A child's rectangle is stored relative to its parent's client area and is moved to screen
    // coordinates here; that of a top-level window already is in them.
    if (r->parent)
        if (WindowRec* p = Lookup(r->parent)) {
            POINT o = ClientOriginOnScreen(p);
            OffsetRect(rect, o.x, o.y);
        }
    return TRUE;
}

BOOL MoveWindow(HWND hWnd, int x, int y, int width, int height, BOOL repaint) {
    return SetWindowPos(hWnd, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

// Settles the wanted place, lets WM_WINDOWPOSCHANGING alter it, writes it to the record, works out
// the client area, updates the peer and the invalid areas, and reports with WM_WINDOWPOSCHANGED.
// The lock is taken in short stretches and released around each message, so the record is looked
// up afresh every time.
BOOL SetWindowPos(HWND hWnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    DWORD owner = OwnerOf(hWnd);
    if (!owner) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (owner != CurrentThreadId()) {
        MarshalCall call;
        call.op = 2;
        call.pos = WINDOWPOS{hWnd, insertAfter, x, y, cx, cy, flags};
        SendMessage(hWnd, MarshalMessage(), 0, reinterpret_cast<LPARAM>(&call));
        return call.result;
    }
    WINDOWPOS wp{hWnd, insertAfter, x, y, cx, cy, flags};
    RECT oldRect;
    DWORD oldStyle;
    {
        std::lock_guard lk(TreeLock());
        WindowRec* r = Lookup(hWnd);
        oldRect = r->rect;
        oldStyle = r->style;
    }
    // Fields the caller asked to ignore are filled with the current values, so the handler of
    // WM_WINDOWPOSCHANGING sees real numbers. What changed is decided later by comparing with
    // oldRect: a handler that alters x moves the window even under SWP_NOMOVE.
    if (flags & SWP_NOMOVE) {
        wp.x = oldRect.left;
        wp.y = oldRect.top;
    }
    if (flags & SWP_NOSIZE) {
        wp.cx = oldRect.right - oldRect.left;
        wp.cy = oldRect.bottom - oldRect.top;
    }
    if (!(flags & SWP_NOSENDCHANGING)) SendMessage(hWnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
    if (!IsWindow(hWnd)) return FALSE;
    if (wp.cx < 0) wp.cx = 0;
    if (wp.cy < 0) wp.cy = 0;
    bool moved = wp.x != oldRect.left || wp.y != oldRect.top;
    bool sized = wp.cx != oldRect.right - oldRect.left || wp.cy != oldRect.bottom - oldRect.top;
    // True only for a real change, so showing a visible window or hiding a hidden one has none of
    // the effects below.
    bool show = (wp.flags & SWP_SHOWWINDOW) && !(oldStyle & WS_VISIBLE);
    bool hide = (wp.flags & SWP_HIDEWINDOW) && (oldStyle & WS_VISIBLE);
    HWND parentOfChange = nullptr;
    {
        std::lock_guard lk(TreeLock());
        WindowRec* r = Lookup(hWnd);
        r->rect = RECT{wp.x, wp.y, wp.x + wp.cx, wp.y + wp.cy};
        // The place to restore follows the window only in its normal state; ShowWindow depends on
        // this.
        if (!(r->style & (WS_MINIMIZE | WS_MAXIMIZE))) r->normalRect = r->rect;
        if (!(wp.flags & SWP_NOZORDER)) {
            std::vector<HWND>* list = SiblingList(r);
            if (list) {
                // Taken out first, then put in behind the named window: the first of three
                // siblings placed after the second ends up in the middle. A window that is not
                // among the siblings sends it to the bottom.
                list->erase(std::remove(list->begin(), list->end(), hWnd), list->end());
                HWND after = wp.hwndInsertAfter;
                if (after == HWND_TOP || after == HWND_TOPMOST || after == HWND_NOTOPMOST) {
                    list->insert(list->begin(), hWnd);
                    if (after == HWND_TOPMOST) r->exStyle |= WS_EX_TOPMOST;
                    if (after == HWND_NOTOPMOST) r->exStyle &= ~static_cast<DWORD>(WS_EX_TOPMOST);
                } else if (after == HWND_BOTTOM) {
                    list->push_back(hWnd);
                } else {
                    auto it = std::find(list->begin(), list->end(), after);
                    list->insert(it == list->end() ? list->end() : it + 1, hWnd);
                }
                // The value -1 stands for the top-level list, since null here means that the order
                // did not change.
                parentOfChange = r->parent ? r->parent : reinterpret_cast<HWND>(-1);
            }
        }
        if (show) r->style |= WS_VISIBLE;
        if (hide) r->style &= ~static_cast<DWORD>(WS_VISIBLE);
    }
    // Sends WM_NCCALCSIZE, so it runs between the two locked stretches. It needs the new rect, and
    // the invalid area set below needs the client size it works out.
    if (sized || (wp.flags & SWP_FRAMECHANGED)) RecalcClient(hWnd);
    {
        std::lock_guard lk(TreeLock());
        WindowRec* r = Lookup(hWnd);
        if (!r) return FALSE;
        // The peer gets its geometry before its visibility, so a widget being shown appears in the
        // right place.
        if (moved || sized) SyncPeerGeometry(r);
        // Qt activates a top-level window it shows unless told not to: one
        // shown without activation leaves the keyboard where it is.
        if (show && r->peer && !(oldStyle & WS_CHILD) && IsUiThread())
            r->peer->setAttribute(Qt::WA_ShowWithoutActivating, (wp.flags & SWP_NOACTIVATE) != 0);
        if (show || hide) SyncPeerVisibility(r);
        if (sized || (wp.flags & SWP_FRAMECHANGED)) {
            r->ncInvalid = true;
            if (!(wp.flags & SWP_NOREDRAW)) {
                r->invalid.set(QRect(0, 0, r->client.right - r->client.left, r->client.bottom - r->client.top));
                r->eraseNeeded = true;
            }
        }
    }
    if (parentOfChange) RestackPeers(parentOfChange == reinterpret_cast<HWND>(-1) ? nullptr : parentOfChange);
    if (sized || (wp.flags & SWP_FRAMECHANGED) || show) InvalidateInternal(hWnd, QRegion(), true, false);
    if (hide || ((moved || sized) && !(wp.flags & SWP_NOREDRAW))) {
        HWND p = GetParent(hWnd);
        if (p && (oldStyle & WS_CHILD)) {
            // The area the window left is drawn again by its parent.
            RECT vacated = oldRect;
            QRegion reg(vacated.left, vacated.top, vacated.right - vacated.left, vacated.bottom - vacated.top);
            InvalidateInternal(p, reg, true, false);
        }
    } else if ((moved || sized) && (oldStyle & WS_CHILD) && (oldStyle & WS_VISIBLE)) {
        // Without a redraw, a parent that clips its children still draws
        // where the window was: it has nothing there to show.
        UncoverParent(hWnd, &oldRect);
    }
    // The flags are made to tell what really happened, whatever the caller passed.
    // OnDefWindowPosChanged reads them to decide whether WM_MOVE and WM_SIZE are due.
    if (!moved) wp.flags |= SWP_NOMOVE;
    if (!sized) wp.flags |= SWP_NOSIZE;
    if (moved || sized || show || hide || !(flags & SWP_NOZORDER) || (flags & SWP_FRAMECHANGED))
        SendMessage(hWnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&wp));
    // Comes last, when the window is visible and has been told of its place. Children are not
    // activated, and neither is a window that was visible before.
    if (show && !(wp.flags & SWP_NOACTIVATE) && !(oldStyle & WS_CHILD)) ActivateInternal(hWnd, false);
    return TRUE;
}

BOOL GetWindowPlacement(HWND hWnd, WINDOWPLACEMENT* wp) {
    if (!wp) return FALSE;
    std::lock_guard lk(TreeLock());
    WindowRec* r = Lookup(hWnd);
    if (!r) return FALSE;
    wp->length = sizeof(WINDOWPLACEMENT);
    wp->flags = 0;
    // A hidden window reports SW_HIDE even if it is also maximised or minimised.
    wp->showCmd = !(r->style & WS_VISIBLE) ? SW_HIDE : (r->style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED
                                                   : (r->style & WS_MINIMIZE) ? SW_SHOWMINIMIZED : SW_SHOWNORMAL;
    wp->ptMinPosition = POINT{-1, -1};
    wp->ptMaxPosition = POINT{-1, -1};
    wp->rcNormalPosition = (r->style & (WS_MAXIMIZE | WS_MINIMIZE)) ? r->normalRect : r->rect;
    return TRUE;
}

BOOL SetWindowPlacement(HWND hWnd, const WINDOWPLACEMENT* wp) {
    if (!wp || !IsWindow(hWnd)) return FALSE;
    {
        std::lock_guard lk(TreeLock());
        WindowRec* r = Lookup(hWnd);
        // Stored first, so a window that is minimised or maximised now is not moved but returns to
        // this place when restored. A window in the normal state is moved below, before ShowWindow
        // applies the requested state.
        r->normalRect = wp->rcNormalPosition;
    }
    const RECT& n = wp->rcNormalPosition;
    if (!IsIconic(hWnd) && !IsZoomed(hWnd))
        SetWindowPos(hWnd, nullptr, n.left, n.top, n.right - n.left, n.bottom - n.top, SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(hWnd, static_cast<int>(wp->showCmd));
    return TRUE;
}

BOOL ClientToScreen(HWND hWnd, LPPOINT point) {
    if (!point) return FALSE;
    // Null is the desktop, whose client coordinates are the screen's, so the point is right as it
    // stands.
    if (!hWnd) return TRUE;
    std::lock_guard lk(TreeLock());
    WindowRec* r = Lookup(hWnd);
    if (!r) return FALSE;
    POINT o = ClientOriginOnScreen(r);
    point->x += o.x;
    point->y += o.y;
    return TRUE;
}

BOOL ScreenToClient(HWND hWnd, LPPOINT point) {
    if (!point) return FALSE;
    if (!hWnd) return TRUE;
    std::lock_guard lk(TreeLock());
    WindowRec* r = Lookup(hWnd);
    if (!r) return FALSE;
    POINT o = ClientOriginOnScreen(r);
    point->x -= o.x;
    point->y -= o.y;
    return TRUE;
}

// Null at either end stands for the screen. The shift is the origin of from less that of to: (112,
// 72) and (100, 50) give (12, 22), which turns the point (5, 5) into (17, 27). Returns the shift
// packed into two words; 0 can mean no shift or an unknown window.
int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
    std::lock_guard lk(TreeLock());
    POINT of{0, 0}, ot{0, 0};
    if (from) {
        WindowRec* r = Lookup(from);
        if (!r) return 0;
        of = ClientOriginOnScreen(r);
    }
    if (to) {
        WindowRec* r = Lookup(to);
        if (!r) return 0;
        ot = ClientOriginOnScreen(r);
    }
    int dx = of.x - ot.x, dy = of.y - ot.y;
    for (UINT i = 0; i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

// The point is in the parent's client coordinates, as are the children's rectangles. Direct
// children are tried from the top down, hidden and disabled ones included. A point on no child
// gives the parent, one outside its client area gives null.
HWND ChildWindowFromPoint(HWND parent, POINT point) {
    std::lock_guard lk(TreeLock());
    WindowRec* p = Lookup(parent);
    if (!p) return nullptr;
    RECT cr{0, 0, p->client.right - p->client.left, p->client.bottom - p->client.top};
    if (!PtInRect(&cr, point)) return nullptr;
    for (HWND c : p->children) {
        WindowRec* r = Lookup(c);
        if (r && PtInRect(&r->rect, point)) return c;
    }
    return parent;
}

// Takes the topmost visible top-level window under the point and goes down from there, choosing
// the topmost visible child at each level. Disabled windows are not skipped.
HWND WindowFromPoint(POINT point) {
    std::lock_guard lk(TreeLock());
    for (HWND t : TopLevelList()) {
        WindowRec* r = Lookup(t);
        if (!r || !(r->style & WS_VISIBLE) || !PtInRect(&r->rect, point)) continue;
        HWND cur = t;
        for (;;) {
            WindowRec* cr = Lookup(cur);
            POINT o = ClientOriginOnScreen(cr);
            // Children are placed in the client area of cur, so the screen point is converted anew
            // at each level.
            POINT local{point.x - o.x, point.y - o.y};
            HWND next = nullptr;
            for (HWND c : cr->children) {
                WindowRec* k = Lookup(c);
                if (k && (k->style & WS_VISIBLE) && PtInRect(&k->rect, local)) {
                    next = c;
                    break;
                }
            }
            if (!next) return cur;
            cur = next;
        }
    }
    return nullptr;
}

BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL, DWORD exStyle) {
    if (!rect) return FALSE;
    // A temporary record that carries just the two styles DefaultInsets reads. Adding its widths
    // undoes what OnDefNcCalcSize takes off. Without WS_CHILD only scroll bars add anything.
    WindowRec tmp;
    tmp.style = style;
    tmp.exStyle = exStyle;
    RECT in = DefaultInsets(&tmp);
    rect->left -= in.left;
    rect->top -= in.top;
    rect->right += in.right;
    rect->bottom += in.bottom;
    return TRUE;
}

// ----------------------------------------------------------------------------
// The default window procedure

namespace {

// One function per message of the default window procedure.

// WM_NCCALCSIZE
LRESULT OnDefNcCalcSize(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!lParam) return 0;
    // With wParam set, lParam points to a structure whose first rectangle is the one to shrink;
    // otherwise it is the rectangle itself, the form RecalcClient sends. Either way the answer is
    // written in place.
    RECT* rc = wParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0] : reinterpret_cast<RECT*>(lParam);
    std::lock_guard lk(TreeLock());
    WindowRec* r = Lookup(hWnd);
    if (!r) return 0;
    RECT in = DefaultInsets(r);
    rc->left += in.left;
    rc->top += in.top;
    rc->right -= in.right;
    rc->bottom -= in.bottom;
    // A window smaller than its frame gets an empty client area: a width of 3 with insets of 2
    // gives left 2 and right 1, and right is raised to 2.
    if (rc->right < rc->left) rc->right = rc->left;
    if (rc->bottom < rc->top) rc->bottom = rc->top;
    return 0;
}

// WM_NCHITTEST
LRESULT OnDefNcHitTest(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    RECT wr;
    if (!GetWindowRect(hWnd, &wr) || !PtInRect(&wr, pt)) return HTNOWHERE;
    std::lock_guard lk(TreeLock());
    WindowRec* r = Lookup(hWnd);
    if (!r) return HTNOWHERE;
    // The stored client rectangle is relative to the window's corner, so the screen point is
    // converted to match.
    POINT local{pt.x - wr.left, pt.y - wr.top};
    if (PtInRect(&r->client, local)) return HTCLIENT;
    // The caption is the strip of 18 pixels directly above the client area, the height
    // DefaultInsets adds. What is left of the window outside the client area counts as border.
    if ((r->style & WS_CAPTION) == WS_CAPTION && local.y < r->client.top && local.y >= r->client.top - 18) return HTCAPTION;
    return HTBORDER;
}

// WM_SETTEXT
LRESULT OnDefSetText(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    const char* t = reinterpret_cast<const char*>(lParam);
    QWidget* peer = nullptr;
    bool top = false;
    {
        std::lock_guard lk(TreeLock());
        WindowRec* r = Lookup(hWnd);
        if (!r) return FALSE;
        r->text = t ? t : "";
        r->ncInvalid = true;
        peer = r->peer.data();
        top = !(r->style & WS_CHILD);
    }
    // Only top-level widgets have a title. It is set after the lock is released, with the peer
    // pointer read under it.
    if (peer && top) SetPeerTitle(peer, t ? t : "");
    return TRUE;
}

// WM_GETTEXT
LRESULT OnDefGetText(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    char* buf = reinterpret_cast<char*>(lParam);
    int max = static_cast<int>(wParam);
    if (!buf || max <= 0) return 0;
    std::lock_guard lk(TreeLock());
    WindowRec* r = Lookup(hWnd);
    if (!r) {
        buf[0] = 0;
        return 0;
    }
    // The limit is max - 1, which leaves room for the terminating zero. The helper may stop
    // earlier; the returned length counts the bytes copied.
    const size_t n = win32::Utf8Boundary(r->text, static_cast<size_t>(max - 1));
    std::memcpy(buf, r->text.data(), n);
    buf[n] = 0;
    return static_cast<LRESULT>(n);
}

// WM_GETTEXTLENGTH
LRESULT OnDefGetTextLength(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    std::lock_guard lk(TreeLock());
    WindowRec* r = Lookup(hWnd);
    // Counts bytes, as OnDefGetText does, without the terminating zero.
    return r ? static_cast<LRESULT>(r->text.size()) : 0;
}

// WM_SETCURSOR
LRESULT OnDefSetCursor(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // A child asks its parent first, and the parent's default does the same, so the outermost
    // window has the first say. TRUE from any of them ends the matter. Otherwise the class cursor
    // serves the client area and the arrow the frame.
    HWND p = GetParent(hWnd);
    if (p && (GetWindowLongPtr(hWnd, GWL_STYLE) & WS_CHILD))
        if (SendMessage(p, WM_SETCURSOR, wParam, lParam)) return TRUE;
    if (LOWORD(lParam) == HTCLIENT) {
        HCURSOR c = reinterpret_cast<HCURSOR>(GetClassLongPtr(hWnd, GCLP_HCURSOR));
        if (c) {
            SetCursor(c);
            return TRUE;
        }
    } else {
        SetCursor(LoadCursor(nullptr, IDC_ARROW));
    }
    return FALSE;
}

// WM_MOUSEWHEEL, WM_MOUSEHWHEEL, WM_CONTEXTMENU, WM_HELP: a child passes them to its parent
LRESULT OnDefPassToParent(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (GetWindowLongPtr(hWnd, GWL_STYLE) & WS_CHILD) {
        HWND p = GetParent(hWnd);
        // wParam is passed on as it is, so the window that finally handles WM_CONTEXTMENU still
        // learns which one it began at.
        if (p) return SendMessage(p, msg, msg == WM_CONTEXTMENU ? wParam : wParam, lParam);
    }
    return 0;
}

// WM_RBUTTONUP
LRESULT OnDefRButtonUp(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    // Mouse messages carry client coordinates, WM_CONTEXTMENU carries screen ones.
    ClientToScreen(hWnd, &pt);
    SendMessage(hWnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hWnd), MAKELPARAM(pt.x, pt.y));
    return 0;
}

// WM_SYSKEYDOWN
LRESULT OnDefSysKeyDown(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Shift+F10 asks for the context menu from the keyboard; the position -1, -1 marks it as not
    // coming from the mouse. Alt+F4 goes to the top-level window and is posted, not sent, so the
    // window closes after this key message has been dealt with.
    if (wParam == VK_F10 && (GetKeyState(VK_SHIFT) & 0x8000))
        SendMessage(hWnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hWnd), MAKELPARAM(-1, -1));
    else if (wParam == VK_F4 && (HIWORD(lParam) & KF_ALTDOWN))
        PostMessage(TopLevelOf(hWnd), WM_SYSCOMMAND, SC_CLOSE, 0);
    return 0;
}

// WM_SYSCOMMAND
LRESULT OnDefSysCommand(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The low four bits are not part of the command. For SC_MOVE and SC_SIZE they carry the part
    // of the frame that was grabbed and are handed on below.
    switch (wParam & 0xFFF0) {
    case SC_CLOSE: SendMessage(hWnd, WM_CLOSE, 0, 0); return 0;
    case SC_MINIMIZE: ShowWindow(hWnd, SW_MINIMIZE); return 0;
    case SC_MAXIMIZE: ShowWindow(hWnd, SW_MAXIMIZE); return 0;
    case SC_RESTORE: ShowWindow(hWnd, SW_RESTORE); return 0;
    case SC_MOVE:
    case SC_SIZE: {
        StartPeerMoveResize(hWnd, (wParam & 0xFFF0) == SC_MOVE, static_cast<UINT>(wParam & 0x000F));
        return 0;
    }
    default: return 0;
    }
    return 0;
}

// WM_NCLBUTTONDOWN
LRESULT OnDefNcLButtonDown(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // A press on the frame turns into a system command. Edges and corners run from HTLEFT to
    // HTBOTTOMRIGHT and are renumbered from 1 to 8, which fits in the four low bits that
    // OnDefSysCommand reads.
    if (wParam == HTCAPTION) SendMessage(hWnd, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, lParam);
    else if (wParam >= HTLEFT && wParam <= HTBOTTOMRIGHT) SendMessage(hWnd, WM_SYSCOMMAND, SC_SIZE | (wParam - HTLEFT + 1), lParam);
    return 0;
}

// WM_NCLBUTTONDBLCLK
LRESULT OnDefNcLButtonDblClk(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // A double click on the caption switches between maximised and restored, provided the window
    // has a maximise box.
    if (wParam == HTCAPTION && (GetWindowLongPtr(hWnd, GWL_STYLE) & WS_MAXIMIZEBOX))
        ShowWindow(hWnd, IsZoomed(hWnd) ? SW_RESTORE : SW_MAXIMIZE);
    return 0;
}

// WM_WINDOWPOSCHANGED
LRESULT OnDefWindowPosChanged(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* wp = reinterpret_cast<WINDOWPOS*>(lParam);
    if (!wp) return 0;
    RECT wr, cr;
    DWORD st;
    {
        std::lock_guard lk(TreeLock());
        WindowRec* r = Lookup(hWnd);
        if (!r) return 0;
        wr = r->rect;
        cr = r->client;
        st = r->style;
    }
    // WM_MOVE and WM_SIZE for later changes of place and size come from here, so a procedure that
    // handles WM_WINDOWPOSCHANGED without passing it on gets neither. SWP_FRAMECHANGED brings both
    // even if nothing moved.
    if (!(wp->flags & SWP_NOMOVE) || (wp->flags & SWP_FRAMECHANGED))
        SendMessage(hWnd, WM_MOVE, 0, MAKELPARAM(wr.left + cr.left, wr.top + cr.top));
    if (!(wp->flags & SWP_NOSIZE) || (wp->flags & SWP_FRAMECHANGED)) {
        WPARAM type = (st & WS_MINIMIZE) ? SIZE_MINIMIZED : (st & WS_MAXIMIZE) ? SIZE_MAXIMIZED : SIZE_RESTORED;
        SendMessage(hWnd, WM_SIZE, type, MAKELPARAM(cr.right - cr.left, cr.bottom - cr.top));
    }
    return 0;
}

// WM_ACTIVATE
LRESULT OnDefActivate(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // A window activated while minimised does not take the focus. Otherwise it does, unless the
    // focus is already on it or on one of its children.
    if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam)) {
        HWND f = GetFocus();
        if (!f || (f != hWnd && !IsChild(hWnd, f))) SetFocusInternal(hWnd, false);
    }
    return 0;
}

// WM_MOUSEACTIVATE
LRESULT OnDefMouseActivate(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (GetWindowLongPtr(hWnd, GWL_STYLE) & WS_CHILD) {
        HWND p = GetParent(hWnd);
        if (p) {
            // The parent is asked first, and a non-zero answer decides; only a zero falls back to
            // plain activation.
            LRESULT r = SendMessage(p, WM_MOUSEACTIVATE, wParam, lParam);
            if (r) return r;
        }
    }
    return MA_ACTIVATE;
}

// WM_GETFONT
LRESULT OnDefGetFont(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    std::lock_guard lk(TreeLock());
    WindowRec* r = Lookup(hWnd);
    return r ? reinterpret_cast<LRESULT>(r->font) : 0;
}

// WM_SETFONT
LRESULT OnDefSetFont(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    {
        std::lock_guard lk(TreeLock());
        WindowRec* r = Lookup(hWnd);
        if (!r) return 0;
        // Only the handle is stored, for WM_GETFONT to return. The window is invalidated only if
        // lParam asks for it.
        r->font = reinterpret_cast<HFONT>(wParam);
    }
    if (lParam) InvalidateRect(hWnd, nullptr, TRUE);
    return 0;
}

// WM_SETREDRAW
LRESULT OnDefSetRedraw(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    std::lock_guard lk(TreeLock());
    WindowRec* r = Lookup(hWnd);
    if (r) r->redrawOff = !wParam;
    return 0;
}

// WM_SHOWWINDOW
LRESULT OnDefShowWindow(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (wParam == 0 && lParam == 0 && OwnerOf(hWnd) == CurrentThreadId() && InSendMessage() == FALSE) {
        // A ShowWindow request posted from another thread arrives here only
        // through PostMessage; nothing else to do.
    }
    return 0;
}

} // namespace

// The end of the line for messages a window procedure does not handle itself. It mostly sends one
// on to its handler. Unlisted ones return 0, and that suits WM_CREATE, where only -1 gives the
// window up.
LRESULT DefWindowProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    // Zero would make CreateWindowEx free the new window at once.
    case WM_NCCREATE: return TRUE;
    case WM_PRINT: return DefPrint(hWnd, reinterpret_cast<HDC>(wParam), static_cast<DWORD>(lParam));
    case WM_PRINTCLIENT: return DefPrintClient(hWnd, reinterpret_cast<HDC>(wParam), static_cast<DWORD>(lParam));
    case WM_NCCALCSIZE: return OnDefNcCalcSize(hWnd, msg, wParam, lParam);
    case WM_NCHITTEST: return OnDefNcHitTest(hWnd, msg, wParam, lParam);
    case WM_SETICON:
    case WM_GETICON: return HandleWindowIcon(hWnd, msg, wParam, lParam);
    case WM_SETTEXT: return OnDefSetText(hWnd, msg, wParam, lParam);
    case WM_GETTEXT: return OnDefGetText(hWnd, msg, wParam, lParam);
    case WM_GETTEXTLENGTH: return OnDefGetTextLength(hWnd, msg, wParam, lParam);
    case WM_CLOSE: DestroyWindow(hWnd); return 0;
    case WM_ERASEBKGND: return DefaultErase(hWnd, reinterpret_cast<HDC>(wParam));
    case WM_PAINT: DefaultPaint(hWnd); return 0;
    case WM_NCPAINT: DefaultNcPaint(hWnd); return 0;
    case WM_SETCURSOR: return OnDefSetCursor(hWnd, msg, wParam, lParam);
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
    case WM_CONTEXTMENU:
    case WM_HELP: return OnDefPassToParent(hWnd, msg, wParam, lParam);
    case WM_RBUTTONUP: return OnDefRButtonUp(hWnd, msg, wParam, lParam);
    case WM_KEYUP:
    case WM_SYSKEYUP:
        // The menu key acts on release and, like Shift+F10, marks the request as coming from the
        // keyboard.
        if (wParam == VK_APPS) SendMessage(hWnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hWnd), MAKELPARAM(-1, -1));
        return 0;
    case WM_SYSKEYDOWN: return OnDefSysKeyDown(hWnd, msg, wParam, lParam);
    case WM_SYSCOMMAND: return OnDefSysCommand(hWnd, msg, wParam, lParam);
    case WM_NCLBUTTONDOWN: return OnDefNcLButtonDown(hWnd, msg, wParam, lParam);
    case WM_NCLBUTTONDBLCLK: return OnDefNcLButtonDblClk(hWnd, msg, wParam, lParam);
    case WM_WINDOWPOSCHANGED: return OnDefWindowPosChanged(hWnd, msg, wParam, lParam);
    case WM_ACTIVATE: return OnDefActivate(hWnd, msg, wParam, lParam);
    case WM_MOUSEACTIVATE: return OnDefMouseActivate(hWnd, msg, wParam, lParam);
    case WM_NCACTIVATE: return TRUE;
    case WM_QUERYENDSESSION: return TRUE;
    case WM_GETFONT: return OnDefGetFont(hWnd, msg, wParam, lParam);
    case WM_SETFONT: return OnDefSetFont(hWnd, msg, wParam, lParam);
    case WM_SETREDRAW: return OnDefSetRedraw(hWnd, msg, wParam, lParam);
    case WM_CANCELMODE:
        if (GetCapture() == hWnd) ReleaseCapture();
        return 0;
    case WM_SHOWWINDOW: return OnDefShowWindow(hWnd, msg, wParam, lParam);
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: {
        return DefaultCtlColor(reinterpret_cast<HDC>(wParam), msg);
    }
    default: return 0;
    }
}

namespace win32ui {

// The number is registered once for the process; the local static makes that happen just once even
// with several threads. ShowWindow, SetWindowPos and EnableWindow send it with a pointer to a
// MarshalCall.
UINT MarshalMessage() {
    static UINT m = RegisterWindowMessage("Sorvik.Win32UI.OwnerThreadCall");
    return m;
}

// The receiving side of calls made for another thread's window. The op numbers must match those
// the senders fill in: 1 for ShowWindow, 2 for SetWindowPos, 3 for EnableWindow. Results go into
// the sender's structure. Returns 1 if the call was run, 0 for an unknown op.
LRESULT RunMarshalled(HWND h, MarshalCall* call) {
    // Only on the owner thread do the functions below act directly; on another they would send the
    // request off again.
    if (OwnerOf(h) != CurrentThreadId()) return 0;
    switch (call->op) {
    case 1: call->result = ShowWindow(h, call->arg); break;
    case 2: {
        const WINDOWPOS& p = call->pos;
        call->result = SetWindowPos(h, p.hwndInsertAfter, p.x, p.y, p.cx, p.cy, p.flags);
        break;
    }
    case 3: call->result = EnableWindow(h, call->arg); break;
    default: return 0;
    }
    return 1;
}

} // namespace win32ui

LRESULT CallWindowProc(WNDPROC proc, HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Calls the procedure directly on the current thread. It suits the old procedure that
    // SetWindowLongPtr returns when a window is given a new one; null gives 0.
    return proc ? proc(hWnd, msg, wParam, lParam) : 0;
}
