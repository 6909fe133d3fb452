// CWnd: attaching objects to windows, MFC's dispatch (WindowProc, OnWndMsg,
// OnCommand, OnNotify, reflection) and the CWnd member functions.
#include "core/wndcore.h"
#include "mfc/afximpl.h"
#include "win32/app.h"
#include "win32/frame.h"
#include "win32/gdi.h"
#include "win32/menu.h"
#include "win32/wnd.h"
#include "win32/wnddc.h"

#include <QAbstractEventDispatcher>
#include <QEventLoop>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <unordered_map>

using namespace win32ui;

namespace {

// Object waiting for the next window created on this thread. AfxHookWindowCreate sets it,
// OnWindowCreated takes and clears it, and AfxUnhookWindowCreate tells from what is left whether a
// window was made at all.
thread_local CWnd* t_hookWnd = nullptr;
// The message being handled by an object on this thread (innermost), kept
// on the stack of AfxCallWndProc; null outside any handler. Set and put back
// on every message: in static thread storage (see t_threadId).
constinit thread_local const MSG* t_current [[gnu::tls_model("initial-exec")]] = nullptr;
// Stands in when no handler is running, so CurrentSent can return a reference in both cases;
// Default() called outside a handler then passes on a message with number 0.
const MSG kNoMessage{};

const MSG& CurrentSent() {
    const MSG* m = t_current;
    return m ? *m : kNoMessage;
}

// Binds a window being created to the object waiting in t_hookWnd. The pointer is cleared before
// anything else, so a later window, such as a child made from a creation handler, is not bound to
// the same object.
void OnWindowCreated(HWND h, WindowRec* rec) {
    CWnd* pWnd = t_hookWnd;
    if (!pWnd) return;
    t_hookWnd = nullptr;
    rec->wnd = pWnd;
    pWnd->m_hWnd = h;
    // The class's own procedure is kept as the super procedure, which CWnd::DefWindowProc calls
    // for unhandled messages. If AfxWndProc itself were stored there, default handling would call
    // back into the object without end.
    if (rec->proc != AfxWndProc) {
        *pWnd->GetSuperWndProcAddr() = rec->proc;
        rec->proc = AfxWndProc;
    }
}

// A message sent on the owner thread arrives with the window's record: its
// object is read from there instead of being looked up again.
LRESULT DispatchToObject(WindowRec* rec, HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
    CWnd* pWnd = rec->wnd;
    if (!pWnd) return ::DefWindowProc(h, msg, wParam, lParam);
    return AfxCallWndProc(pWnd, h, msg, wParam, lParam);
}

// The global instance registers the creation hook and the object dispatch during static
// initialization, so no explicit setup call is needed before the first CWnd is created.
struct HookInstaller {
    HookInstaller() {
        SetCreateHook(&OnWindowCreated);
        SetObjectDispatch(&AfxWndProc, &DispatchToObject, &AfxCallWndProc);
    }
} g_hookInstaller;

// Lookup table of the plain window messages of a map and its bases, built
// once per map: open addressing in a power-of-two table (at most half full)
// with a multiplicative hash of the message, so a lookup is a multiply, a
// shift and usually one compare.
struct MsgTable {
    struct Slot {
        UINT message = 0;
        const AFX_MSGMAP_ENTRY* entry = nullptr;  // null: empty slot
    };
    uint32_t shift = 0;
    uint32_t mask = 0;
    bool registered = false;  // the map or a base has registered-message entries
    std::unique_ptr<Slot[]> cells;

    // Multiplies modulo 2^32 and keeps the top bits as the slot number. With 8 slots (shift 29),
    // message 1 lands in slot 4, message 2 in slot 1 and message 15 in slot 2.
    uint32_t Home(UINT message) const { return (message * 2654435769u) >> shift; }
    const AFX_MSGMAP_ENTRY* Find(UINT message) const {
        // Probing ends at the first empty slot, so the table must not become full; BuildTable
        // sizes it for that. The entry is tested before the number because an empty slot also
        // carries message 0.
        for (uint32_t i = Home(message);; i = (i + 1) & mask) {
            const Slot& s = cells[i];
            if (!s.entry) return nullptr;
            if (s.message == message) return s.entry;
        }
    }
    // Uses the same probe order as Find. Nothing is ever removed from a table, so no gap can
    // appear in front of an entry and hide it.
    void Add(UINT message, const AFX_MSGMAP_ENTRY* entry) {
        uint32_t i = Home(message);
        for (; cells[i].entry; i = (i + 1) & mask)
            if (cells[i].message == message) return;  // derived classes first: the first one found wins
        cells[i] = Slot{message, entry};
    }
};

// Tells the entries that can be found by message number alone. Those with a code, an ID or an ID
// range need more than the number to match, and OnWndMsg handles WM_COMMAND and WM_NOTIFY before
// it consults the table.
bool IsPlainWindowMessage(const AFX_MSGMAP_ENTRY* e) {
    if (e->pRegistered || e->nCode != 0 || e->nID != 0 || e->nLastID != 0) return false;
    return e->nMessage != WM_COMMAND && e->nMessage != WM_NOTIFY;
}

// Walks the map chain twice from the derived class to its bases: once to count entries for the
// size, once to fill the table. The order matters, because Add keeps the first entry for a message
// and so lets a derived handler hide a base one.
[[gnu::noinline]] const MsgTable* BuildTable(const AFX_MSGMAP* map) {
    size_t count = 0;
    bool registered = false;
    for (const AFX_MSGMAP* m = map; m; m = m->pfnGetBaseMap ? m->pfnGetBaseMap() : nullptr) {
        // The walk stops at the entry whose pfn is null, so each map must end with one.
        for (const AFX_MSGMAP_ENTRY* e = m->lpEntries; e->pfn; ++e) {
            if (e->pRegistered) registered = true;
            if (IsPlainWindowMessage(e)) ++count;
        }
    }
    // At least 8 slots, doubled until there are twice as many as entries. Ten entries need 20, so
    // bits goes from 3 to 5: 32 slots, shift 27, mask 31. With no entries the 8 slots stay empty
    // and each lookup stops at once.
    uint32_t bits = 3;
    while ((size_t{1} << bits) < count * 2) ++bits;
    auto* table = new MsgTable;
    table->shift = 32 - bits;
    table->mask = (1u << bits) - 1;
    table->registered = registered;
    table->cells = std::make_unique<MsgTable::Slot[]>(size_t{1} << bits);
    for (const AFX_MSGMAP* m = map; m; m = m->pfnGetBaseMap ? m->pfnGetBaseMap() : nullptr)
        for (const AFX_MSGMAP_ENTRY* e = m->lpEntries; e->pfn; ++e)
            if (IsPlainWindowMessage(e)) table->Add(e->nMessage, e);
    // Several threads may build the table of one map at the same time. The exchange lets one
    // publish its table; a loser deletes its own and returns the winner's, which expected then
    // holds. A published table is not freed here, so readers need no lock.
    const void* expected = nullptr;
    if (!map->cache.compare_exchange_strong(expected, table, std::memory_order_acq_rel)) {
        delete table;
        return static_cast<const MsgTable*>(expected);
    }
    return table;
}

// Entries of registered messages, whose numbers are known only at run time.
[[gnu::noinline]] const AFX_MSGMAP_ENTRY* FindRegistered(const AFX_MSGMAP* map, UINT message) {
    for (const AFX_MSGMAP* m = map; m; m = m->pfnGetBaseMap ? m->pfnGetBaseMap() : nullptr)
        for (const AFX_MSGMAP_ENTRY* e = m->lpEntries; e->pfn; ++e)
            if (e->pRegistered && *e->pRegistered == message) return e;
    return nullptr;
}

inline const MsgTable* TableOf(const AFX_MSGMAP* map) {
    const void* c = map->cache.load(std::memory_order_acquire);
    if (c) [[likely]] return static_cast<const MsgTable*>(c);
    return BuildTable(map);
}

[[gnu::noinline]] const AFX_MSGMAP_ENTRY* FindWindowMessageFully(const AFX_MSGMAP* map, UINT message) {
    const MsgTable* table = TableOf(map);
    // Registered messages have numbers from 0xC000 to 0xFFFF, so the slow walk is limited to that
    // range and to maps that have such entries. A miss still goes on to the table, where a plain
    // entry may use a number in the range.
    if (table->registered && message >= 0xC000 && message <= 0xFFFF) [[unlikely]]
        if (const AFX_MSGMAP_ENTRY* e = FindRegistered(map, message)) return e;
    return table->Find(message);
}

// A message found at its home slot of a built table, or missing there, is
// answered in the dispatch itself; the rest takes the whole search.
inline const AFX_MSGMAP_ENTRY* FindWindowMessage(const AFX_MSGMAP* map, UINT message) {
    const auto* table = static_cast<const MsgTable*>(map->cache.load(std::memory_order_acquire));
    if (table && (!table->registered || message < 0xC000 || message > 0xFFFF)) [[likely]] {
        const MsgTable::Slot& s = table->cells[table->Home(message)];
        // An empty home slot proves that the message is absent, since Add would have put it there
        // first. A slot taken by another message proves nothing and leads to the full search.
        if (!s.entry) return nullptr;
        if (s.message == message) return s.entry;
    }
    return FindWindowMessageFully(map, message);
}

// Enabled state asked of the command routing before a menu or accelerator
// command is carried out.
class CTestCmdUI : public CCmdUI {
public:
    // Starts as TRUE, so a command without an update handler counts as enabled; only a handler
    // that calls Enable(FALSE) blocks it.
    BOOL m_bEnabled = TRUE;
    void Enable(BOOL bOn) override {
        m_bEnabled = bOn;
        m_bEnableChanged = TRUE;
    }
    // An update handler may also set a check mark or text. No item is being shown during this
    // test, so those calls have no effect.
    void SetCheck(int) override {}
    void SetRadio(BOOL) override {}
    void SetText(LPCSTR) override {}
};

// Finds the permanent object of a window. The calling thread's own window is read without the
// lock, another thread's window under TreeLock, and an owner left at 0 ends the search early. Null
// means an unknown handle or a window without a permanent object; temporary objects are not
// returned.
CWnd* PermanentOf(HWND h) {
    if (!h) return nullptr;
    DWORD owner = 0;
    if (WindowRec* r = LookupForThread(h, CurrentThreadId(), &owner)) return r->wnd;
    if (owner == 0) return nullptr;
    std::lock_guard lk(TreeLock());
    WindowRec* r = Lookup(h);
    return r ? r->wnd : nullptr;
}

} // namespace

namespace win32ui {
void DetachDeadWnd(CWnd* w, HWND h) {
    // The object may have been attached to another window in the meantime; only a handle that is
    // still the dead one is cleared.
    if (w->m_hWnd == h) w->m_hWnd = nullptr;
}
void DeleteTempWnd(CWnd* w) {
    // With the handle cleared first, the destructor skips its window lookup and merely frees the
    // object.
    w->m_hWnd = nullptr;
    delete w;
}
} // namespace win32ui

void AfxHookWindowCreate(CWnd* pWnd) { t_hookWnd = pWnd; }

// FALSE means that no window took the object; the pointer is then cleared so that an unrelated
// later window does not get it. TRUE says only that the hook ran, not that creation succeeded in
// the end.
BOOL AfxUnhookWindowCreate() {
    if (t_hookWnd) {
        t_hookWnd = nullptr;
        return FALSE;
    }
    return TRUE;
}

// Finds the object by handle for each message. A window without a permanent object gets the
// default handling, which also covers a window whose object was detached while this procedure
// stayed installed.
LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    CWnd* pWnd = PermanentOf(hWnd);
    if (!pWnd) return ::DefWindowProc(hWnd, msg, wParam, lParam);
    return AfxCallWndProc(pWnd, hWnd, msg, wParam, lParam);
}

// Runs one message on an object and records it as the current one meanwhile. If a paint handler
// sends another message, t_current points to the inner one during that call and to the paint
// message again afterwards, so a later Default() forwards the right message.
LRESULT AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    const MSG here{hWnd, msg, wParam, lParam, 0, {}};
    // A destructor puts the outer message back even when a handler throws. It touches only this
    // stack frame, because WindowProc may have deleted pWnd by then.
    struct Restore {
        const MSG* outer;
        ~Restore() { t_current = outer; }
    } restore{t_current};
    t_current = &here;
    return pWnd->WindowProc(msg, wParam, lParam);
}

// Builds the class name from the four arguments, so equal arguments share one registered class;
// style 3, for example, gives a name that starts with "Afx:3:". The lock covers lookup and
// registration together, so two threads cannot both register the same name.
LPCSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor, HBRUSH background, HICON icon) {
    static std::mutex m;
    // Callers keep pointers into these strings. The map is never freed or erased from, and growing
    // an unordered_map does not move its elements, so the returned names stay valid.
    static std::unordered_map<std::string, std::string>* names = new std::unordered_map<std::string, std::string>;
    char buf[128];
    std::snprintf(buf, sizeof(buf), "Afx:%x:%p:%p:%p", classStyle, static_cast<void*>(cursor),
                  static_cast<void*>(background), static_cast<void*>(icon));
    std::lock_guard lk(m);
    auto it = names->find(buf);
    if (it != names->end()) return it->second.c_str();
    WNDCLASS wc{};
    wc.style = classStyle;
    wc.lpfnWndProc = ::DefWindowProc;
    wc.hCursor = cursor;
    wc.hbrBackground = background;
    wc.hIcon = icon;
    wc.lpszClassName = buf;
    WNDCLASS existing;
    // A class already registered under this name is accepted as it is. If registration fails,
    // nothing is stored and the next call tries again.
    if (!::GetClassInfo(nullptr, buf, &existing) && !::RegisterClass(&wc)) return nullptr;
    auto& stored = (*names)[buf];
    stored = buf;
    return stored.c_str();
}

// Returns TRUE for a class name already registered for the instance, without comparing or updating
// the other settings.
BOOL AfxRegisterClass(WNDCLASS* wndClass) {
    if (!wndClass) return FALSE;
    WNDCLASS existing;
    if (::GetClassInfo(wndClass->hInstance, wndClass->lpszClassName, &existing)) return TRUE;
    return ::RegisterClass(wndClass) != 0;
}

// ----------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

const CWnd CWnd::wndTop(HWND_TOP);
// These objects carry special z-order values in place of a window handle, so SetWindowPos can take
// them like any other CWnd and pass on their m_hWnd.
const CWnd CWnd::wndBottom(HWND_BOTTOM);
const CWnd CWnd::wndTopMost(HWND_TOPMOST);
const CWnd CWnd::wndNoTopMost(HWND_NOTOPMOST);

// Lists messages for which CWnd does more than the default: most handlers first offer the message
// to the control it concerns, and OnNcDestroy separates object and window. A message missing from
// the whole map chain makes OnWndMsg return FALSE, and WindowProc then applies the default
// handling.
BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
    ON_WM_DRAWITEM()
    ON_WM_MEASUREITEM()
    ON_WM_CTLCOLOR()
    {WM_COMPAREITEM, 0, 0, 0, nullptr, AFX_MSG_FN(c_.result = p_->OnCompareItem(static_cast<int>(c_.wParam), reinterpret_cast<LPCOMPAREITEMSTRUCT>(c_.lParam)); return TRUE;)},
    {WM_DELETEITEM, 0, 0, 0, nullptr, AFX_MSG_FN(p_->OnDeleteItem(static_cast<int>(c_.wParam), reinterpret_cast<LPDELETEITEMSTRUCT>(c_.lParam)); return TRUE;)},
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_WM_PARENTNOTIFY()
    ON_WM_NCDESTROY()
    ON_MESSAGE(WM_QUERYAFXWNDPROC, OnQueryAfxWndProc)
END_MESSAGE_MAP()

CWnd::CWnd() = default;

// Only stores the handle; the window's record does not learn of this object. FromHandle makes its
// temporary objects this way, whereas Attach makes an object permanent.
CWnd::CWnd(HWND hWnd) : m_hWnd(hWnd) {}

CWnd::~CWnd() {
    HWND h = m_hWnd;
    // Only the permanent object takes its window with it; deleting a temporary wrapper leaves the
    // window alone. A window of another thread is merely detached. After a destroy on this thread,
    // OnNcDestroy has already detached the object and the Detach below finds no handle.
    if (h && PermanentOf(h) == this) {
        if (OwnerOf(h) == CurrentThreadId()) {
            // The window outlives its object only until here; the derived
            // parts of the object are gone, so only CWnd's handling runs.
            ::DestroyWindow(h);
        }
        Detach();
    }
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd) { return PermanentOf(hWnd); }

// Returns the permanent object if there is one, otherwise a temporary one made on first need and
// kept in the window's record. Repeated calls give the same pointer, which belongs to the record
// and must not be deleted by the caller.
CWnd* CWnd::FromHandle(HWND hWnd) {
    if (!hWnd) return nullptr;
    // The owner thread reads its window's object as PermanentOf does.
    DWORD owner = 0;
    WindowRec* own = LookupForThread(hWnd, CurrentThreadId(), &owner);
    if (own && own->wnd) return own->wnd;
    if (owner == 0) return nullptr;
    // Another thread's window, or an own window without a permanent object, is looked up under the
    // lock, so two threads cannot each create a temporary object for it.
    std::lock_guard lk(TreeLock());
    WindowRec* r = Lookup(hWnd);
    if (!r) return nullptr;
    if (r->wnd) return r->wnd;
    if (!r->tempWnd) r->tempWnd = new CWnd(hWnd);
    return r->tempWnd;
}

// There is no desktop object: the result is null and callers must allow for that.
CWnd* CWnd::GetDesktopWindow() { return nullptr; }

// Ties one object to one existing window. Fails for a null or unknown handle, for an object that
// already has a window and for a window that already has an object. The window procedure stays as
// it is; SubclassWindow is the call that also redirects messages.
BOOL CWnd::Attach(HWND hWnd) {
    if (!hWnd || m_hWnd) return FALSE;
    std::lock_guard lk(TreeLock());
    WindowRec* r = Lookup(hWnd);
    if (!r || r->wnd) return FALSE;
    r->wnd = this;
    SyncSlotObject(r);
    m_hWnd = hWnd;
    return TRUE;
}

// Separates object and window without destroying either, and returns the old handle. The record is
// changed only if it names this object, so detaching a temporary wrapper does not disturb the
// permanent one. The window procedure is left alone.
HWND CWnd::Detach() {
    HWND h = m_hWnd;
    if (h) {
        std::lock_guard lk(TreeLock());
        WindowRec* r = Lookup(h);
        if (r && r->wnd == this) {
            r->wnd = nullptr;
            SyncSlotObject(r);
        }
    }
    m_hWnd = nullptr;
    return h;
}

// The object is attached before the procedure is replaced, so the first message through AfxWndProc
// already finds it. PreSubclassWindow runs between the two, while messages still go to the old
// procedure.
BOOL CWnd::SubclassWindow(HWND hWnd) {
    if (!Attach(hWnd)) return FALSE;
    PreSubclassWindow();
    auto old = reinterpret_cast<WNDPROC>(::SetWindowLongPtr(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
    // A window that already used AfxWndProc has no separate super procedure; saving it would make
    // default handling recurse.
    if (old != AfxWndProc) m_pfnSuper = old;
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent) {
    if (!pParent) return FALSE;
    HWND h = ::GetDlgItem(pParent->m_hWnd, static_cast<int>(nID));
    return h ? SubclassWindow(h) : FALSE;
}

// The old procedure goes back first, because Detach clears the handle needed for that. Without a
// saved procedure AfxWndProc stays installed and, finding no object, gives the window default
// handling.
HWND CWnd::UnsubclassWindow() {
    if (m_pfnSuper) ::SetWindowLongPtr(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    m_pfnSuper = nullptr;
    return Detach();
}

// Makes a child window: WS_CHILD is added, the rectangle's edges become a size (left 10 and right
// 110 give width 100), and the control ID travels in the menu argument, as Win32 expects for
// children. The context reaches the window as its creation parameter.
BOOL CWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                  UINT nID, CCreateContext* pContext) {
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, pParentWnd ? pParentWnd->GetSafeHwnd() : nullptr,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), static_cast<LPVOID>(pContext));
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                    CWnd* pParentWnd, UINT nID, LPVOID lpParam) {
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, pParentWnd ? pParentWnd->GetSafeHwnd() : nullptr,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), lpParam);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam) {
    if (m_hWnd) return FALSE;  // already has a window
    // The structure's fields run in the order height, width, y, x, the reverse of this method's
    // arguments.
    CREATESTRUCT cs{lpParam, AfxGetInstanceHandle(), nIDorHMenu, hWndParent, nHeight, nWidth, y, x,
                    static_cast<LONG>(dwStyle), lpszWindowName, lpszClassName, dwExStyle};
    // A refusal ends with PostNcDestroy, like a destroyed window, so an object that deletes itself
    // there is freed on this path too. No member may be touched after that call.
    if (!PreCreateWindow(cs)) {
        PostNcDestroy();
        return FALSE;
    }
    // Set only after PreCreateWindow has returned, so a window created inside that call cannot
    // take this object.
    AfxHookWindowCreate(this);
    HWND hWnd = ::CreateWindowEx(cs.dwExStyle, cs.lpszClass, cs.lpszName, static_cast<DWORD>(cs.style), cs.x, cs.y,
                                 cs.cx, cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    if (!AfxUnhookWindowCreate()) PostNcDestroy();  // no window was made: the object cleans up as after one
    // Tests the local handle rather than m_hWnd, since PostNcDestroy may have deleted the object
    // by now.
    return hWnd != nullptr;
}

// Last chance to change the creation arguments, because CreateEx passes on the structure's
// contents and not its own parameters. Returning FALSE cancels the creation.
BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs) {
    if (cs.lpszClass == nullptr) cs.lpszClass = AFX_WND;
    return TRUE;
}

BOOL CWnd::DestroyWindow() {
    HWND h = m_hWnd;
    if (!h) return FALSE;
    return ::DestroyWindow(h);  // `this` may be deleted by PostNcDestroy from here on
}

void CWnd::PostNcDestroy() {}
void CWnd::PreSubclassWindow() {}

// Grows a client rectangle in place to the window rectangle around it, using the window's current
// styles. The menu argument is FALSE, so no menu row is added even for a window that has a menu.
void CWnd::CalcWindowRect(LPRECT lpClientRect, UINT nAdjustType) {
    DWORD ex = GetExStyle();
    if (nAdjustType == 0) ex &= ~static_cast<DWORD>(WS_EX_CLIENTEDGE);  // the edge stays inside the given area
    ::AdjustWindowRectEx(lpClientRect, GetStyle(), FALSE, ex);
}

// ----------------------------------------------------------------------------
// Dispatch

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

// A message that OnWndMsg does not take goes to the default handling. That path reads members, so
// a handler that may delete the object must report its message as handled.
LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT lResult = 0;
    if (!OnWndMsg(message, wParam, lParam, &lResult)) lResult = DefWindowProc(message, wParam, lParam);
    return lResult;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (m_pfnSuper) return ::CallWindowProc(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProc(m_hWnd, message, wParam, lParam);
}

// Repeats default handling with the message as it arrived, taken from t_current. Arguments changed
// inside a handler have no effect here; to pass on changed values, call DefWindowProc directly.
LRESULT CWnd::Default() {
    const MSG& m = CurrentSent();
    return DefWindowProc(m.message, m.wParam, m.lParam);
}

// Valid while the message is being handled.
const MSG* CWnd::GetCurrentMessage() { return &CurrentSent(); }

// Routes a message to the command path, the notification path or the message map. FALSE asks the
// caller for default handling, and then *pResult is not set here; TRUE means handled.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    LRESULT lResult = 0;
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam)) return FALSE;
        lResult = 1;
        if (pResult) *pResult = lResult;
        return TRUE;
    }
    if (message == WM_NOTIFY) {
        auto* hdr = reinterpret_cast<NMHDR*>(lParam);
        // A notification without a header or a sending window is not routed, because OnNotify
        // needs the sender both to find the control and to read its ID.
        if (!hdr || !hdr->hwndFrom || !OnNotify(wParam, lParam, &lResult)) return FALSE;
        if (pResult) *pResult = lResult;
        return TRUE;
    }
    UINT ctlColor = 0;
    // The separate colour messages share one map entry. The kind is kept as a distance:
    // WM_CTLCOLORMSGBOX gives 0, WM_CTLCOLOREDIT 1 and WM_CTLCOLORSTATIC 6. Only the local number
    // changes; t_current keeps the original message, which reflection and Default() rely on.
    if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
        ctlColor = message - WM_CTLCOLORMSGBOX;
        message = WM_CTLCOLOR;
    }
    const AFX_MSGMAP_ENTRY* e = FindWindowMessage(GetMessageMap(), message);
    if (!e) return FALSE;
    AFX_MSGCALL call{message, wParam, lParam, 0, ctlColor, nullptr, 0};
    // A handler can decline by returning FALSE, and the message then gets its default handling as
    // if there were no entry.
    if (!e->pfn(this, call)) return FALSE;
    if (pResult) *pResult = call.result;
    return TRUE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    UINT nID = LOWORD(wParam);
    HWND hWndCtrl = reinterpret_cast<HWND>(lParam);
    int nCode = HIWORD(wParam);
    // A null lParam marks a command from a menu or an accelerator. The high word only tells these
    // two apart, so it is replaced by CN_COMMAND, the code their handlers are mapped under.
    if (!hWndCtrl) {
        if (nID == 0) return FALSE;
        // A command from a menu or an accelerator: not carried out while its
        // update handler disables it.
        CTestCmdUI state;
        state.m_nID = nID;
        OnCmdMsg(nID, static_cast<int>(CN_UPDATE_COMMAND_UI), &state, nullptr);
        // TRUE here means "dealt with": the disabled command goes neither to its handler nor to
        // default handling.
        if (!state.m_bEnabled) return TRUE;
        nCode = CN_COMMAND;
    } else {
        // The control is asked before the parent's handlers, even when its ID is 0; only the
        // routing by ID further down needs a nonzero one.
        if (ReflectLastMsg(hWndCtrl)) return TRUE;  // the control handled its own notification
        if (nID == 0) return FALSE;
    }
    return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult) {
    auto* hdr = reinterpret_cast<NMHDR*>(lParam);
    HWND hWndCtrl = hdr->hwndFrom;
    // The ID is read from the sending window, not from wParam or the header, and cut to 16 bits,
    // so a control with ID -1 is routed as 65535.
    UINT nID = static_cast<UINT>(static_cast<WORD>(::GetDlgCtrlID(hWndCtrl)));
    int nCode = static_cast<int>(hdr->code);
    if (ReflectLastMsg(hWndCtrl, pResult)) return TRUE;
    AFX_NOTIFY notify{pResult, hdr};
    // Code and message share one number: the notification code in the low word, WM_NOTIFY in the
    // high word. NM_CLICK (-2) becomes 0x004EFFFE. Handlers receive the result pointer and the
    // header through notify.
    return OnCmdMsg(nID, MAKELONG(static_cast<WORD>(nCode), WM_NOTIFY), &notify, nullptr);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    return ReflectChildNotify(message, wParam, lParam, pResult);
}

// Runs on the control, with a message its parent received. Adding WM_REFLECT_BASE keeps a
// reflected message apart from the control's own: a WM_HSCROLL from its own scroll bar and one
// handed back by the parent reach different entries.
BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    switch (message) {
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_PARENTNOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_COMPAREITEM:
        return CWnd::OnWndMsg(WM_REFLECT_BASE + message, wParam, lParam, pResult);
    case WM_COMMAND: {
        int nCode = HIWORD(wParam);
        // ID 0 stands for the control itself, so a reflected handler needs no knowledge of the ID
        // that the parent gave the control.
        if (CWnd::OnCmdMsg(0, MAKELONG(static_cast<WORD>(nCode), WM_REFLECT_BASE + WM_COMMAND), nullptr, nullptr)) {
            if (pResult) *pResult = 1;
            return TRUE;
        }
        return FALSE;
    }
    case WM_NOTIFY: {
        auto* hdr = reinterpret_cast<NMHDR*>(lParam);
        AFX_NOTIFY notify{pResult, hdr};
        return CWnd::OnCmdMsg(0, MAKELONG(static_cast<WORD>(hdr->code), WM_REFLECT_BASE + WM_NOTIFY), &notify, nullptr);
    }
    default:
        if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
            const AFX_MSGMAP_ENTRY* e = FindWindowMessage(GetMessageMap(), WM_REFLECT_BASE + WM_CTLCOLOR);
            if (!e) return FALSE;
            AFX_MSGCALL call{WM_REFLECT_BASE + WM_CTLCOLOR, wParam, lParam, 0, message - WM_CTLCOLORMSGBOX, nullptr, 0};
            // A null brush counts as not handled, so the parent goes on to choose the colours.
            if (!e->pfn(this, call) || call.result == 0) return FALSE;
            if (pResult) *pResult = call.result;
            return TRUE;
        }
        return FALSE;
    }
}

// Hands the message now being handled to the control's object. It takes the message from
// t_current, so it works only inside a handler, and it passes the original parameters. A window
// without a permanent object gives FALSE and the parent carries on.
BOOL CWnd::ReflectLastMsg(HWND hWndChild, LRESULT* pResult) {
    CWnd* pWnd = PermanentOf(hWndChild);
    if (!pWnd) return FALSE;
    const MSG& m = CurrentSent();
    return pWnd->OnChildNotify(m.message, m.wParam, m.lParam, pResult);
}

// Offers a queued message to the target window and then to its ancestors until one takes it.
// hWndStop itself is still asked, since the test for it comes last. For a popup ::GetParent gives
// the owner, so without a stop window the walk continues there.
BOOL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg) {
    for (HWND h = pMsg->hwnd; h; h = ::GetParent(h)) {
        if (CWnd* w = PermanentOf(h)) {
            win32ui::FilterToolTipMessage(w, pMsg);
            if (w->PreTranslateMessage(pMsg)) return TRUE;
        }
        if (h == hWndStop) break;
    }
    return FALSE;
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep, BOOL bOnlyPerm) {
    SendMessageToDescendants(m_hWnd, message, wParam, lParam, bDeep, bOnlyPerm);
}

// Each child gets the message before its own descendants do. With bOnlyPerm only windows with
// permanent objects receive it, called directly; otherwise it is sent to each child. Windows
// without an object are still searched for descendants.
void CWnd::SendMessageToDescendants(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep, BOOL bOnlyPerm) {
    for (HWND child = ::GetTopWindow(hWnd); child; child = ::GetNextWindow(child, GW_HWNDNEXT)) {
        if (bOnlyPerm) {
            if (CWnd* w = PermanentOf(child)) AfxCallWndProc(w, child, message, wParam, lParam);
        } else {
            ::SendMessage(child, message, wParam, lParam);
        }
        if (bDeep && ::IsWindow(child) && ::GetTopWindow(child))
            SendMessageToDescendants(child, message, wParam, lParam, bDeep, bOnlyPerm);
        // A handler may destroy the child. Its next sibling can then no longer be found from it,
        // so the walk over this level ends.
        if (!::IsWindow(child)) break;
    }
}

// Sends the usual control notification: ID in the low word, code in the high word, so ID 5 with
// code 2 gives 0x00020005. The handle in lParam lets the parent's OnCommand offer it back to this
// control first.
LRESULT CWnd::NotifyParentCommand(UINT nCode) {
    HWND parent = ::GetParent(m_hWnd);
    if (!parent) return 0;
    return ::SendMessage(parent, WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(m_hWnd), nCode), reinterpret_cast<LPARAM>(m_hWnd));
}

// Fills in the header and sends it, waiting for the answer, so the structure may live on the
// caller's stack. A larger structure that begins with an NMHDR can be passed through the same
// pointer. Without a parent or header the result is 0.
LRESULT CWnd::NotifyParent(NMHDR* pHdr, UINT nCode) {
    HWND parent = ::GetParent(m_hWnd);
    if (!parent || !pHdr) return 0;
    pHdr->hwndFrom = m_hWnd;
    pHdr->idFrom = static_cast<UINT_PTR>(::GetDlgCtrlID(m_hWnd));
    pHdr->code = nCode;
    return ::SendMessage(parent, WM_NOTIFY, pHdr->idFrom, reinterpret_cast<LPARAM>(pHdr));
}

// ----------------------------------------------------------------------------
// Tree, text, styles

int CWnd::SetDlgCtrlID(int nID) { return static_cast<int>(::SetWindowLongPtr(m_hWnd, GWLP_ID, nID)); }

CWnd* CWnd::GetDlgItem(int nID) const { return FromHandle(::GetDlgItem(m_hWnd, nID)); }

void CWnd::GetDlgItem(int nID, HWND* phWnd) const {
    if (phWnd) *phWnd = ::GetDlgItem(m_hWnd, nID);
}

CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }

CWnd* CWnd::SetParent(CWnd* pWndNewParent) {
    return FromHandle(::SetParent(m_hWnd, pWndNewParent ? pWndNewParent->m_hWnd : nullptr));
}

// Without an owner set by SetOwner, the parent takes that role. The owner is stored as a handle
// and turned into an object at each call.
CWnd* CWnd::GetOwner() const { return m_hWndOwner ? FromHandle(m_hWndOwner) : GetParent(); }

void CWnd::SetOwner(CWnd* pOwnerWnd) { m_hWndOwner = pOwnerWnd ? pOwnerWnd->m_hWnd : nullptr; }

namespace {
HWND ParentOwner(HWND h) {
    if (::GetWindowLongPtr(h, GWL_STYLE) & WS_CHILD) return ::GetParent(h);
    return ::GetWindow(h, GW_OWNER);
}
} // namespace

// Climbs through parents and owners alike until neither exists. For a button in a dialog owned by
// a frame it gives the frame, whereas GetParentOwner stops at the dialog and GetTopLevelOwner,
// which follows owner links only, stays at the button.
CWnd* CWnd::GetTopLevelParent() const {
    if (!m_hWnd) return nullptr;
    HWND h = m_hWnd, t;
    while ((t = ParentOwner(h)) != nullptr) h = t;
    return FromHandle(h);
}

CWnd* CWnd::GetTopLevelOwner() const {
    if (!m_hWnd) return nullptr;
    HWND h = m_hWnd, t;
    while ((t = ::GetWindow(h, GW_OWNER)) != nullptr) h = t;
    return FromHandle(h);
}

CWnd* CWnd::GetParentOwner() const {
    if (!m_hWnd) return nullptr;
    HWND h = m_hWnd, t;
    while ((::GetWindowLongPtr(h, GWL_STYLE) & WS_CHILD) && (t = ::GetParent(h)) != nullptr) h = t;
    return FromHandle(h);
}

// The search begins at the parent, so a frame does not find itself. For a popup the parent is its
// owner, so a dialog owned by a frame finds that frame.
CFrameWnd* CWnd::GetParentFrame() const {
    if (!m_hWnd) return nullptr;
    for (CWnd* p = GetParent(); p; p = p->GetParent())
        if (p->IsFrameWnd()) return static_cast<CFrameWnd*>(p);
    return nullptr;
}

// Starts with this window if it is a frame, then climbs from frame to enclosing frame until there
// is no further one. The result is null when the window has no frame around it.
CFrameWnd* CWnd::GetTopLevelFrame() const {
    if (!m_hWnd) return nullptr;
    CFrameWnd* f = IsFrameWnd() ? static_cast<CFrameWnd*>(const_cast<CWnd*>(this)) : GetParentFrame();
    if (f) {
        CFrameWnd* t;
        while ((t = static_cast<CWnd*>(f)->GetParentFrame()) != nullptr) f = t;
    }
    return f;
}

CWnd* CWnd::GetWindow(UINT nCmd) const { return FromHandle(::GetWindow(m_hWnd, nCmd)); }
CWnd* CWnd::GetNextWindow(UINT nFlag) const { return FromHandle(::GetNextWindow(m_hWnd, nFlag)); }
CWnd* CWnd::GetTopWindow() const { return FromHandle(::GetTopWindow(m_hWnd)); }
BOOL CWnd::IsChild(const CWnd* pWnd) const { return pWnd ? ::IsChild(m_hWnd, pWnd->m_hWnd) : FALSE; }
CWnd* CWnd::FindWindow(LPCSTR lpszClassName, LPCSTR lpszWindowName) {
    return FromHandle(::FindWindow(lpszClassName, lpszWindowName));
}
CWnd* CWnd::WindowFromPoint(POINT point) { return FromHandle(::WindowFromPoint(point)); }
CWnd* CWnd::ChildWindowFromPoint(POINT point) const { return FromHandle(::ChildWindowFromPoint(m_hWnd, point)); }

void CWnd::GetWindowText(CString& rString) const {
    int n = ::GetWindowTextLength(m_hWnd);
    // One extra character makes room for the terminating zero. The buffer is then cut to the count
    // actually copied, which may be less than the length reported before.
    std::string buf(static_cast<size_t>(n) + 1, '\0');
    int got = ::GetWindowText(m_hWnd, buf.data(), n + 1);
    buf.resize(static_cast<size_t>(got < 0 ? 0 : got));
    rString = CString(std::move(buf));
}

int CWnd::GetDlgItemText(int nID, CString& rString) const {
    HWND h = ::GetDlgItem(m_hWnd, nID);
    // Emptied before the control is looked up, so a missing control gives an empty string and
    // length 0.
    rString.Empty();
    if (!h) return 0;
    CWnd tmp(h);
    tmp.GetWindowText(rString);
    // The wrapper only borrows the handle; clearing it leaves the destructor nothing to look up.
    tmp.m_hWnd = nullptr;
    return rString.GetLength();
}

// Accepts the text only if it is one number with optional spaces around it: "12 " gives 12, while
// "12a" and an empty field give 0. As 0 is also a valid number, lpTrans is the way to tell failure
// apart.
UINT CWnd::GetDlgItemInt(int nID, BOOL* lpTrans, BOOL bSigned) const {
    CString s;
    GetDlgItemText(nID, s);
    const char* p = s.GetString();
    while (*p == ' ') ++p;
    char* end = nullptr;
    long long v = bSigned ? std::strtoll(p, &end, 10) : static_cast<long long>(std::strtoull(p, &end, 10));
    bool ok = end && end != p;
    if (ok)
        while (*end == ' ') ++end;
    // The number is parsed in 64 bits and then checked against 32. Unsigned "4294967296" is too
    // large and fails; unsigned "-1" wraps to a negative value here and fails as well.
    ok = ok && *end == 0 && (!bSigned ? (v >= 0 && v <= 0xFFFFFFFFLL) : (v >= INT32_MIN && v <= INT32_MAX));
    if (lpTrans) *lpTrans = ok ? TRUE : FALSE;
    return ok ? static_cast<UINT>(v) : 0;
}

void CWnd::SetDlgItemInt(int nID, UINT nValue, BOOL bSigned) {
    char buf[32];
    if (bSigned)
        std::snprintf(buf, sizeof(buf), "%d", static_cast<int>(nValue));
    else
        std::snprintf(buf, sizeof(buf), "%u", nValue);
    ::SetDlgItemText(m_hWnd, nID, buf);
}

DWORD CWnd::GetStyle() const {
    // The window's own thread reads the style without the lock (it is
    // changed under the lock, and read and written atomically).
    DWORD owner = 0;
    if (const WindowRec* r = LookupForThread(m_hWnd, CurrentThreadId(), &owner)) return r->style;
    return static_cast<DWORD>(::GetWindowLongPtr(m_hWnd, GWL_STYLE));
}
DWORD CWnd::GetExStyle() const { return static_cast<DWORD>(::GetWindowLongPtr(m_hWnd, GWL_EXSTYLE)); }

// Removes bits first and then adds, so a bit named in both ends up set: 0110 without 0010 plus
// 0001 gives 0101. FALSE means that nothing had to change. A nonzero nFlags, such as
// SWP_FRAMECHANGED, also updates the window without moving or resizing it.
BOOL CWnd::ModifyStyle(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
    DWORD style = static_cast<DWORD>(::GetWindowLongPtr(hWnd, GWL_STYLE));
    DWORD newStyle = (style & ~dwRemove) | dwAdd;
    if (style == newStyle) return FALSE;
    ::SetWindowLongPtr(hWnd, GWL_STYLE, static_cast<LONG>(newStyle));
    if (nFlags) ::SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
    return TRUE;
}

BOOL CWnd::ModifyStyleEx(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
    DWORD style = static_cast<DWORD>(::GetWindowLongPtr(hWnd, GWL_EXSTYLE));
    DWORD newStyle = (style & ~dwRemove) | dwAdd;
    if (style == newStyle) return FALSE;
    ::SetWindowLongPtr(hWnd, GWL_EXSTYLE, static_cast<LONG>(newStyle));
    if (nFlags) ::SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
    return TRUE;
}

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags) { return ModifyStyle(m_hWnd, dwRemove, dwAdd, nFlags); }
BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags) { return ModifyStyleEx(m_hWnd, dwRemove, dwAdd, nFlags); }

CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
CWnd* CWnd::GetFocus() { return FromHandle(::GetFocus()); }
CWnd* CWnd::SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }
CWnd* CWnd::GetCapture() { return FromHandle(::GetCapture()); }
CWnd* CWnd::SetActiveWindow() { return FromHandle(::SetActiveWindow(m_hWnd)); }
CWnd* CWnd::GetActiveWindow() { return FromHandle(::GetActiveWindow()); }
CWnd* CWnd::GetForegroundWindow() { return FromHandle(::GetForegroundWindow()); }

void CWnd::SetFont(CFont* pFont, BOOL bRedraw) {
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(pFont ? pFont->GetSafeHandle() : nullptr), bRedraw);
}

CFont* CWnd::GetFont() const {
    HFONT f = reinterpret_cast<HFONT>(::SendMessage(m_hWnd, WM_GETFONT, 0, 0));
    return f ? CFont::FromHandle(f) : nullptr;
}

// ----------------------------------------------------------------------------
// Geometry and painting

BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags) {
    // A null pWndInsertAfter is the same as HWND_TOP, so pass SWP_NOZORDER when the stacking order
    // should stay.
    return ::SetWindowPos(m_hWnd, pWndInsertAfter ? pWndInsertAfter->m_hWnd : nullptr, x, y, cx, cy, nFlags);
}

// Treats the rectangle as two points, left/top and right/bottom, which lie next to each other in
// memory in that order.
void CWnd::ClientToScreen(LPRECT lpRect) const {
    ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&lpRect->left));
    ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&lpRect->right));
}

void CWnd::ScreenToClient(LPRECT lpRect) const {
    ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&lpRect->left));
    ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&lpRect->right));
}

void CWnd::MapWindowPoints(CWnd* pwndTo, LPPOINT lpPoint, UINT nCount) const {
    ::MapWindowPoints(m_hWnd, pwndTo ? pwndTo->m_hWnd : nullptr, lpPoint, nCount);
}

void CWnd::MapWindowPoints(CWnd* pwndTo, LPRECT lpRect) const {
    ::MapWindowPoints(m_hWnd, pwndTo ? pwndTo->m_hWnd : nullptr, reinterpret_cast<LPPOINT>(lpRect), 2);
}

void CWnd::CenterWindow(CWnd* pAlternateOwner) {
    HWND center = pAlternateOwner ? pAlternateOwner->m_hWnd : nullptr;
    DWORD style = GetStyle();
    // Without an alternate, a child is centred in its parent and a top-level window over its
    // owner.
    if (!center) center = (style & WS_CHILD) ? ::GetParent(m_hWnd) : ::GetWindow(m_hWnd, GW_OWNER);
    RECT area, me;
    ::GetWindowRect(m_hWnd, &me);
    if (style & WS_CHILD) {
        ::GetClientRect(center, &area);
    } else if (center && ::IsWindowVisible(center) && !::IsIconic(center)) {
        ::GetWindowRect(center, &area);
    } else {
        area = win32ui::WorkAreaOfRect(me);
    }
    int w = me.right - me.left, h = me.bottom - me.top;
    // Half of the spare room goes on each side: a width of 400 in an area from 0 to 1000 gives x =
    // 300. For a child these are the parent's client coordinates.
    int x = (area.left + area.right - w) / 2, y = (area.top + area.bottom - h) / 2;
    if (!(style & WS_CHILD)) {
        RECT wa = win32ui::WorkAreaOfRect(area);
        // Keeps the window inside the work area. The left and top limits are applied last, so a
        // window too large to fit keeps its top-left corner visible: width 1000 in a work area
        // from 0 to 800 gives -200, then 0.
        x = std::max<int>(wa.left, std::min<int>(x, wa.right - w));
        y = std::max<int>(wa.top, std::min<int>(y, wa.bottom - h));
    }
    ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Lays out control bars along the edges and gives the rest to one pane. Each bar within the ID
// range receives WM_SIZEPARENT in z-order and takes its share from layout.rect, so the order of
// the children decides who gets an edge first.
void CWnd::RepositionBars(UINT nIDFirst, UINT nIDLast, UINT nIDLeftOver, UINT nFlag, LPRECT lpRectParam,
                          LPCRECT lpRectClient, BOOL bStretch) {
    AFX_SIZEPARENTPARAMS layout{};
    layout.bStretch = bStretch;
    if (lpRectClient)
        layout.rect = *lpRectClient;
    else
        ::GetClientRect(m_hWnd, &layout.rect);
    // Serves only as a non-null mark that bars are to move; no deferred-position handle is
    // created. It stays null for a query, in which the bars only work out their sizes.
    if (nFlag != reposQuery) layout.hDWP = reinterpret_cast<void*>(1);
    HWND leftOver = nullptr;
    for (HWND child = ::GetTopWindow(m_hWnd); child; child = ::GetNextWindow(child, GW_HWNDNEXT)) {
        UINT id = static_cast<UINT>(static_cast<WORD>(::GetDlgCtrlID(child)));
        // The left-over pane is remembered and not asked, even if its ID lies within the range.
        if (id == nIDLeftOver) leftOver = child;
        else if (id >= nIDFirst && id <= nIDLast) ::SendMessage(child, WM_SIZEPARENT, 0, reinterpret_cast<LPARAM>(&layout));
    }
    if (nFlag == reposQuery) {
        if (lpRectParam) {
            // A stretched query reports the area the bars left free; otherwise it reports the
            // total size they need, placed at the origin.
            if (bStretch)
                *lpRectParam = layout.rect;
            else
                *lpRectParam = RECT{0, 0, layout.sizeTotal.cx, layout.sizeTotal.cy};
        }
        return;
    }
    if (nIDLeftOver != 0 && leftOver) {
        RECT r = layout.rect;
        // For reposExtra the parameter holds four margins, not a rectangle: margins of 5 on the
        // left and right turn 0..100 into 5..95.
        if (nFlag == reposExtra && lpRectParam) {
            r.left += lpRectParam->left;
            r.top += lpRectParam->top;
            r.right -= lpRectParam->right;
            r.bottom -= lpRectParam->bottom;
        }
        CWnd* w = FromHandle(leftOver);
        // Grown by the pane's borders so that its client area, not its outer frame, fills the
        // remaining space.
        if (w) w->CalcWindowRect(&r);
        ::SetWindowPos(leftOver, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

BOOL CWnd::RedrawWindow(LPCRECT lpRectUpdate, CRgn* prgnUpdate, UINT flags) {
    return ::RedrawWindow(m_hWnd, lpRectUpdate, prgnUpdate ? static_cast<HRGN>(prgnUpdate->m_hObject) : nullptr, flags);
}

CDC* CWnd::GetDC() {
    HDC dc = ::GetDC(m_hWnd);
    return dc ? CDC::FromHandle(dc) : nullptr;
}

CDC* CWnd::GetWindowDC() {
    HDC dc = ::GetWindowDC(m_hWnd);
    return dc ? CDC::FromHandle(dc) : nullptr;
}

int CWnd::ReleaseDC(CDC* pDC) { return pDC ? ::ReleaseDC(m_hWnd, pDC->m_hDC) : 0; }

CMenu* CWnd::GetMenu() const {
    HMENU m = ::GetMenu(m_hWnd);
    return m ? CMenu::FromHandle(m) : nullptr;
}

BOOL CWnd::SetMenu(CMenu* pMenu) { return ::SetMenu(m_hWnd, pMenu ? pMenu->m_hMenu : nullptr); }
void CWnd::DrawMenuBar() { ::DrawMenuBar(m_hWnd); }

CMenu* CWnd::GetSystemMenu(BOOL bRevert) const {
    HMENU m = ::GetSystemMenu(m_hWnd, bRevert);
    return m ? CMenu::FromHandle(m) : nullptr;
}

CPoint CWnd::GetCaretPos() {
    POINT p{0, 0};
    ::GetCaretPos(&p);
    return CPoint(p);
}

// ----------------------------------------------------------------------------
// Modal loop

int CWnd::RunModalLoop(DWORD) {
    m_bInModalLoop = TRUE;
    // Stays -1 unless EndModalLoop supplies a result; a quit message also makes the loop return
    // -1.
    m_nModalResult = -1;
    // The handle is copied because messages run by the loop may destroy the window and clear
    // m_hWnd.
    HWND self = m_hWnd;
    ThreadState& me = CurrentThread();
    bool quit = false;
    // A UI thread with a bridge runs a nested Qt event loop; other threads pump the message queue
    // themselves in the branch below.
    if (me.bridge.load() && IsUiThread()) {
        QEventLoop loop;
        m_pModalLoop = &loop;
        me.loops.push_back(ModalLoop{&loop, true, nullptr});
        // Each time the innermost modal loop is about to wait, its window is
        // told it is idle (WM_KICKIDLE, wParam MSGF_DIALOGBOX = 0), so that it
        // can bring its bars' button states up to date.
        QMetaObject::Connection idle;
        if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
            idle = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, [this, &me, &loop, self] {
                // The copied handle is checked before any member is read, so the callback stops
                // once the window is gone or belongs to another object.
                if (!::IsWindow(self) || PermanentOf(self) != this) return;
                // Only the innermost loop reports idle; the windows of outer modal loops wait
                // until they are innermost again.
                if (m_bInModalLoop && !me.loops.empty() && me.loops.back().loop == &loop)
                    ::SendMessage(self, WM_KICKIDLE, 0, 0);
            });
        // Entered only while still wanted, because an exit() made before exec() would have no
        // effect on it.
        if (ContinueModal()) loop.exec();
        // The callback holds references to the local loop, so it is disconnected before that loop
        // goes out of scope.
        QObject::disconnect(idle);
        me.loops.pop_back();
        quit = me.quitPosted;
        if (quit) WakeThread(me);  // the outer loop takes the quit message next
    } else {
        // Prevents a stream of idle messages: set when the queue runs empty and cleared once there
        // is a message to fetch, so each quiet spell gives one WM_KICKIDLE.
        bool idleTold = false;
        while (ContinueModal()) {
            MSG msg;
            // The window is told once each time the queue runs empty.
            if (!idleTold && !::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
                idleTold = true;
                ::SendMessage(self, WM_KICKIDLE, 0, 0);
                if (!ContinueModal() || !::IsWindow(self)) break;
                continue;
            }
            idleTold = false;
            // GetMessage returns 0 for the quit message and removes it. It is posted again with
            // the same exit code so that the enclosing loop ends too.
            if (!::GetMessage(&msg, nullptr, 0, 0)) {
                ::PostQuitMessage(static_cast<int>(msg.wParam));
                quit = true;
                break;
            }
            PumpOne(msg);
            if (!::IsWindow(self)) break;
        }
    }
    if (PermanentOf(self) == this || !::IsWindow(self)) {
        m_pModalLoop = nullptr;
        m_bInModalLoop = FALSE;
    }
    return quit ? -1 : m_nModalResult;
}

BOOL CWnd::ContinueModal() { return m_bInModalLoop; }

// The result is stored and the flag cleared before either loop is woken, so whichever runs sees
// ContinueModal() as false. With no modal loop running, only the result is recorded.
void CWnd::EndModalLoop(int nResult) {
    m_nModalResult = nResult;
    if (m_bInModalLoop) {
        m_bInModalLoop = FALSE;
        if (m_pModalLoop) static_cast<QEventLoop*>(m_pModalLoop)->exit(nResult);
        if (m_hWnd) ::PostMessage(m_hWnd, WM_NULL, 0, 0);  // wakes a worker thread's loop
    }
}

// ----------------------------------------------------------------------------
// Standard handlers

int CWnd::OnCreate(LPCREATESTRUCT) { return static_cast<int>(Default()); }
BOOL CWnd::OnNcCreate(LPCREATESTRUCT) { return static_cast<BOOL>(Default()); }
void CWnd::OnDestroy() { Default(); }

// Final separation of object and window. The steps that use the handle come first, Detach clears
// it, and PostNcDestroy runs last, so an override that deletes the object there finds no window
// left for the destructor to destroy.
void CWnd::OnNcDestroy() {
    if (CWinThread* thread = AfxGetThread()) {
        if (thread->m_pMainWnd == this) {
            AfxPostQuitMessage(0);  // the thread's main window is gone: its loop ends
            thread->m_pMainWnd = nullptr;
        }
        if (thread->m_pActiveWnd == this) thread->m_pActiveWnd = nullptr;
    }
    // Default handling may install another procedure of its own. The saved super procedure is put
    // back only if that did not happen.
    LONG_PTR proc = ::GetWindowLongPtr(m_hWnd, GWLP_WNDPROC);
    Default();
    if (::GetWindowLongPtr(m_hWnd, GWLP_WNDPROC) == proc && m_pfnSuper)
        ::SetWindowLongPtr(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    Detach();
    PostNcDestroy();  // may delete this
}

// Handlers that only call Default() ignore their arguments and forward the message as it arrived.
// A derived handler calls them to add default handling to its own work.
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnMove(int, int) { Default(); }
void CWnd::OnPaint() { Default(); }
void CWnd::OnNcPaint() { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnMButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnMButtonUp(UINT, CPoint) { Default(); }
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) { return static_cast<BOOL>(Default()); }
void CWnd::OnMouseLeave() { Default(); }
int CWnd::OnMouseActivate(CWnd*, UINT, UINT) { return static_cast<int>(Default()); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnClose() { Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return static_cast<BOOL>(Default()); }
void CWnd::OnContextMenu(CWnd*, CPoint) { Default(); }

void CWnd::OnHScroll(UINT, UINT, CScrollBar*) {
    // Nonzero only for a scroll bar control, which then gets the first chance to handle the
    // message. The window's own scroll bars send null and go straight to default handling.
    HWND ctl = reinterpret_cast<HWND>(CurrentSent().lParam);
    if (ctl && ReflectLastMsg(ctl)) return;
    Default();
}

void CWnd::OnVScroll(UINT, UINT, CScrollBar*) {
    HWND ctl = reinterpret_cast<HWND>(CurrentSent().lParam);
    if (ctl && ReflectLastMsg(ctl)) return;
    Default();
}

void CWnd::OnGetMinMaxInfo(MINMAXINFO*) { Default(); }
void CWnd::OnWindowPosChanging(WINDOWPOS*) { Default(); }
void CWnd::OnWindowPosChanged(WINDOWPOS*) { Default(); }
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
void CWnd::OnEnable(BOOL) { Default(); }
void CWnd::OnInitMenu(CMenu*) { Default(); }
void CWnd::OnInitMenuPopup(CMenu*, UINT, BOOL) { Default(); }
void CWnd::OnActivate(UINT, CWnd*, BOOL) { Default(); }
void CWnd::OnActivateApp(BOOL, DWORD) { Default(); }
void CWnd::OnMDIActivate(BOOL, CWnd*, CWnd*) { Default(); }
LRESULT CWnd::OnNcHitTest(CPoint) { return Default(); }
void CWnd::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS*) { Default(); }
BOOL CWnd::OnNcActivate(BOOL) { return static_cast<BOOL>(Default()); }
void CWnd::OnNcMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnNcLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnNcLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnNcLButtonDblClk(UINT, CPoint) { Default(); }

HBRUSH CWnd::OnCtlColor(CDC*, CWnd* pWnd, UINT) {
    LRESULT r = 0;
    // The brush comes back through r. A control that supplies none leaves the choice to default
    // handling.
    if (pWnd && pWnd->m_hWnd && ReflectLastMsg(pWnd->m_hWnd, &r)) return reinterpret_cast<HBRUSH>(r);
    return reinterpret_cast<HBRUSH>(Default());
}

void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    // For menu items hwndItem holds a menu rather than a window, so there is no control to reflect
    // to.
    if (lpDrawItemStruct && lpDrawItemStruct->CtlType != ODT_MENU && ReflectLastMsg(lpDrawItemStruct->hwndItem)) return;
    Default();
}

void CWnd::OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct) {
    if (lpMeasureItemStruct && lpMeasureItemStruct->CtlType != ODT_MENU) {
        // This structure carries no window handle, so the control is found through its ID.
        HWND child = ::GetDlgItem(m_hWnd, nIDCtl);
        if (child && ReflectLastMsg(child)) return;
    }
    Default();
}

int CWnd::OnCompareItem(int, LPCOMPAREITEMSTRUCT lpCompareItemStruct) {
    LRESULT r = 0;
    // The control's answer is the ordering of the two items, so it is returned through r instead
    // of being reduced to handled or not.
    if (lpCompareItemStruct && ReflectLastMsg(lpCompareItemStruct->hwndItem, &r)) return static_cast<int>(r);
    return static_cast<int>(Default());
}

void CWnd::OnDeleteItem(int, LPDELETEITEMSTRUCT lpDeleteItemStruct) {
    if (lpDeleteItemStruct && ReflectLastMsg(lpDeleteItemStruct->hwndItem)) return;
    Default();
}

BOOL CWnd::OnCopyData(CWnd*, COPYDATASTRUCT*) { return static_cast<BOOL>(Default()); }
void CWnd::OnTimeChange() { Default(); }
void CWnd::OnCaptureChanged(CWnd*) { Default(); }
UINT CWnd::OnGetDlgCode() { return static_cast<UINT>(Default()); }
void CWnd::OnSettingChange(UINT, LPCSTR) { Default(); }

void CWnd::OnParentNotify(UINT message, LPARAM lParam) {
    // Only creation and destruction carry the child's handle in lParam; mouse notifications carry
    // coordinates there.
    if ((LOWORD(message) == WM_CREATE || LOWORD(message) == WM_DESTROY) && ReflectLastMsg(reinterpret_cast<HWND>(lParam)))
        return;
    Default();
}

void CWnd::OnCancelMode() { Default(); }
void CWnd::OnChildActivate() { Default(); }
BOOL CWnd::OnHelpInfo(HELPINFO*) { return static_cast<BOOL>(Default()); }
void CWnd::OnSysColorChange() { Default(); }
void CWnd::OnSizing(UINT, LPRECT) { Default(); }
void CWnd::OnMoving(UINT, LPRECT) { Default(); }
void CWnd::OnEnterSizeMove() { Default(); }
void CWnd::OnExitSizeMove() { Default(); }
void CWnd::OnHotKey(UINT, UINT, UINT) { Default(); }

// Checks all direct children before searching below each of them, so a direct child wins over a
// deeper window with the same ID. IDs are compared as 16-bit values. With bOnlyPerm, a match
// without a permanent object is passed over and the search continues.
CWnd* CWnd::GetDescendantWindow(int nID, BOOL bOnlyPerm) const {
    for (HWND c = ::GetTopWindow(m_hWnd); c; c = ::GetNextWindow(c, GW_HWNDNEXT)) {
        if (static_cast<WORD>(::GetDlgCtrlID(c)) == static_cast<WORD>(nID)) {
            CWnd* w = bOnlyPerm ? PermanentOf(c) : FromHandle(c);
            if (w) return w;
        }
    }
    for (HWND c = ::GetTopWindow(m_hWnd); c; c = ::GetNextWindow(c, GW_HWNDNEXT)) {
        // A throwaway wrapper lets the search recurse into a child that has no object of its own.
        // Its handle is cleared afterwards so that the destructor has nothing to act on.
        CWnd tmp(c);
        CWnd* w = tmp.GetDescendantWindow(nID, bOnlyPerm);
        tmp.m_hWnd = nullptr;
        if (w) return w;
    }
    return nullptr;
}

// GetTopLevelParent also climbs through owners, so for a control in an active dialog owned by a
// frame the frame is compared, and the result is FALSE.
BOOL CWnd::IsTopParentActive() const {
    CWnd* top = GetTopLevelParent();
    return top && ::GetActiveWindow() == top->m_hWnd;
}
