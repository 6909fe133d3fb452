#pragma once
// Private core of the window layer: window records behind generation-counted
// handles, per-thread message queues, and the hooks by which the MFC layer and
// the Qt peers plug in.
//
// Locking: one process-wide recursive mutex (TreeLock) guards window records,
// the window tree and the class registry. It is never held while a message is
// sent. The owner thread of a window may read that window's immutable fields
// (proc, thread) without it; everything else takes it.
#include "win32/cstring.h"
#include "win32/winuser.h"

#include <QImage>
#include <QPointer>
#include <QRegion>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class CWnd;
class QWidget;
class QEventLoop;

namespace win32ui {

class PeerWidget;
class QueueBridge;
struct ThreadState;

// ----------------------------------------------------------------------------
// Classes
using PeerFactory = QWidget* (*)(HWND hwnd, QWidget* parent);

struct ClassRec {
    std::string name;
    WNDCLASSEX wc{};
    std::string menuName;
    ATOM atom = 0;
    std::vector<BYTE> classExtra;
};

// ----------------------------------------------------------------------------
// Windows

// A window's update region, in client coordinates. While it is one rectangle
// (or empty), as it nearly always is, it is kept as that rectangle: adding to,
// reading and clearing it makes no heap work. Changed under TreeLock. Its
// bounds are also kept in one atomic word (in the handle's slot while the
// handle lives), so the window's own thread can read them without the lock
// (GetUpdateRect); a writer of another thread stores the
// word after the region, so a reader sees the bounds of the region before or
// after the change, never a mix.
class UpdateRegion {
public:
    bool isEmpty() const { return multi_.isEmpty() && rect_.isEmpty(); }
    QRect boundingRect() const { return multi_.isEmpty() ? rect_ : multi_.boundingRect(); }
    QRegion region() const;
    // The region inside `bounds`.
    QRegion intersected(const QRect& bounds) const;
    void clear();
    void set(const QRect& r);
    void add(const QRect& r);
    void add(const QRegion& r);
    void subtract(const QRect& r);
    // The bounds as last stored (right and bottom exclusive, all 0 when the
    // region is empty): false when they do not fit the word, and the caller
    // reads the region under the lock.
    bool StoredBounds(RECT* out) const;
    // The same from a bounds word as stored.
    static bool DecodeBounds(uint64_t word, RECT* out);
    // Where the bounds word is kept: the region's own word, or (while the
    // window's handle lives) its handle's slot, so that the owner thread's
    // checks read the slot alone. The word is carried over.
    void KeepBoundsIn(std::atomic<uint64_t>* word);
    void KeepBoundsHere() { KeepBoundsIn(&own_); }

private:
    void normalize();
    void store();
    std::atomic<uint64_t> own_{0};
    std::atomic<uint64_t>* bounds_ = &own_;
    QRect rect_;       // the region while it is at most one rectangle
    QRegion multi_;    // the region when it is more than one (rect_ is empty then)
};

// The rectangles of a peer's client area (Qt's pixels) asked to be shown
// again since the peer last painted (UI thread): one inside them is already
// waiting at Qt and is not asked for again.
struct PeerAsked {
    static constexpr int kMax = 4;
    std::array<QRect, kMax> rects{};
    int count = 0;
    bool Covers(const QRect& r) const;
    void Add(const QRect& r);
    void Clear() { count = 0; }
};

// A window's style word: changed under TreeLock (by any thread), read by the
// window's own thread without it (CWnd::GetStyle), so every access is atomic.
// A change reads and writes under the lock, so it needs no atomic exchange.
class StyleWord {
public:
    StyleWord() = default;
    StyleWord(const StyleWord&) = delete;
    StyleWord& operator=(const StyleWord&) = delete;
    operator DWORD() const { return v_.load(std::memory_order_relaxed); }
    StyleWord& operator=(DWORD x) {
        v_.store(x, std::memory_order_relaxed);
        return *this;
    }
    StyleWord& operator|=(DWORD x) { return *this = static_cast<DWORD>(*this) | x; }
    StyleWord& operator&=(DWORD x) { return *this = static_cast<DWORD>(*this) & x; }
    StyleWord& operator^=(DWORD x) { return *this = static_cast<DWORD>(*this) ^ x; }

private:
    std::atomic<DWORD> v_{0};
};

// The first cache line holds what the record's own readers take most often
// (procedure, object, client rectangle, the update region); the owner
// thread's messages to an object, GetClientRect and GetUpdateRect read the
// handle's slot instead (handles::Slot).
struct alignas(64) WindowRec {
    HWND hwnd = nullptr;
    WNDPROC proc = nullptr;            // current procedure (after subclassing)
    CWnd* wnd = nullptr;               // attached CWnd
    RECT client{};                     // client rectangle relative to the window's top-left
    UpdateRegion invalid;              // client coordinates; its bounds word in the slot while the handle lives
    DWORD threadId = 0;
    ThreadState* thread = nullptr;     // kept alive by the thread registry while the window lives
    ClassRec* cls = nullptr;
    CWnd* tempWnd = nullptr;           // wrapper made by FromHandle, owned here

    HWND parent = nullptr;             // for WS_CHILD windows
    HWND owner = nullptr;              // for owned top-level windows
    std::vector<HWND> children;        // z-order, topmost first
    bool messageOnly = false;
    bool destroying = false;

    StyleWord style;
    DWORD exStyle = 0;
    UINT_PTR id = 0;                   // control id of a child
    HMENU menu = nullptr;              // menu of a top-level window
    HINSTANCE instance = nullptr;
    std::string text;
    RECT rect{};                       // window rectangle: parent's client coordinates (child) or screen
    RECT normalRect{};                 // rectangle to restore to from minimised / maximised
    std::vector<LONG_PTR> extra;       // cbWndExtra, by LONG_PTR
    std::vector<BYTE> extraBytes;
    LONG_PTR userData = 0;
    std::vector<std::pair<std::string, HANDLE>> props;
    bool trackLeave = false;
    bool redrawOff = false;
    HFONT font = nullptr;

    // Painting
    QImage image;                      // window content (whole window rectangle)
    bool eraseNeeded = false;
    bool ncInvalid = false;
    bool inPaint = false;
    bool begunPaint = false;           // BeginPaint or ValidateRect ran during the current WM_PAINT
    HDC ownDC = nullptr;               // CS_OWNDC: the window's one client DC, kept until it is destroyed
    // Parts of the image (window coordinates) never drawn, so their memory
    // may be untouched: they lie under the visible children of a window that
    // clips its children. Filled white when they come out from under them.
    QRegion unfilled;
    bool shaped = false;               // SetWindowRgn gave the window a shape

    QImage shown;                      // windows of other threads: the last finished image, shown by the peer
    QPointer<QWidget> peer;            // Qt peer on the UI thread (null for message-only windows)
    bool ownsPeer = true;              // false when the peer was given by the caller
    bool plainPeer = false;            // the peer is a PeerWidget, which clears peerAsked when it paints
    PeerAsked peerAsked;               // UI thread, under TreeLock
};

std::recursive_mutex& TreeLock();
// Text typed with the key being pumped (UTF-8), for TranslateMessage.
void SetPendingKeyText(UINT vk, const std::string& text);
// The text of the key being pumped when it is `vk` (empty otherwise).
std::string PendingKeyText(UINT vk);

// Handle table
HWND AllocHandle(WindowRec* rec, DWORD tid);
void RetireHandle(HWND h);
// The owner thread of a live window, 0 when `h` is not a window. Lock-free.
DWORD OwnerOf(HWND h);
// The record of a live window, or null. The caller is the owner thread or holds TreeLock.
WindowRec* Lookup(HWND h);

// The handle table (handles.cpp): a handle is generation << 16 | index into
// chunks of slots; a slot's state packs generation << 32 | live | owner tid.
namespace handles {
// `object` is the attached CWnd of a window whose procedure is the object
// procedure (SetObjectDispatch), null otherwise: a message sent on the owner
// thread reaches such an object from the slot, without the record.
//
// The slot also keeps what the owner thread reads of the window most often:
// the client area's size (a copy of the record's client rectangle, written
// with it on that thread) and the update region's bounds word (the region's
// own, kept here while the handle lives). A message, GetClientRect and
// GetUpdateRect on that thread then read this one line and not the record.
struct alignas(64) Slot {
    std::atomic<uint64_t> state{0};
    WindowRec* rec = nullptr;
    std::atomic<CWnd*> object{nullptr};
    std::atomic<uint64_t> clientSize{0};   // width | height << 32
    std::atomic<uint64_t> bounds{0};       // the update region's bounds word
};
constexpr uint32_t kChunkBits = 12;
constexpr uint32_t kChunkSize = 1u << kChunkBits;
constexpr uint32_t kIndexBits = 16;
constexpr uint32_t kMaxChunks = (1u << kIndexBits) / kChunkSize;  // 65536 slots, as many as Windows has
constexpr uint32_t kMaxGen = 0x7FFF;
constexpr uint64_t kLive = 1ull << 31;
constexpr uint64_t kTidMask = 0x7FFFFFFFull;
extern std::array<std::atomic<Slot*>, kMaxChunks> g_chunks;
} // namespace handles

// One look at the handle for a message sent to it: `*owner` is the owner
// thread of a live window (0 when `h` is not one), and the window's slot is
// returned when that owner is `tid` (null otherwise): its record and object
// stay while that thread holds the window. Lock-free.
inline handles::Slot* SlotForThread(HWND h, DWORD tid, DWORD* owner) {
    using namespace handles;
    *owner = 0;
    const uint64_t v = reinterpret_cast<uint64_t>(h);
    const uint64_t gen = v >> kIndexBits;
    if (gen == 0 || (v >> 31) != 0) return nullptr;  // no handle of ours
    const uint32_t index = static_cast<uint32_t>(v) & ((1u << kIndexBits) - 1);
    Slot* chunk = g_chunks[index >> kChunkBits].load(std::memory_order_acquire);
    if (!chunk) return nullptr;
    Slot& s = chunk[index & (kChunkSize - 1)];
    const uint64_t st = s.state.load(std::memory_order_acquire);
    if ((st >> 32) != gen || !(st & kLive)) return nullptr;
    *owner = static_cast<DWORD>(st & kTidMask);
    return *owner == tid ? &s : nullptr;
}
// The same look, giving the window's record.
inline WindowRec* LookupForThread(HWND h, DWORD tid, DWORD* owner) {
    // The record is read only by its owner thread, which alone retires it.
    handles::Slot* s = SlotForThread(h, tid, owner);
    return s ? s->rec : nullptr;
}
// The slot of a live window, or null (the caller holds TreeLock).
handles::Slot* SlotOf(HWND h);
// Sets the slot's object from the record's procedure and attached CWnd;
// after every change of either (the caller holds TreeLock or is the owner
// thread of a window not yet shown to others).
void SyncSlotObject(WindowRec* rec);
// Copies the record's client rectangle's size to its slot; after every
// change of it (on the owner thread).
void SyncSlotClient(WindowRec* rec);
inline uint64_t PackClientSize(const RECT& client) {
    return static_cast<uint32_t>(client.right - client.left) |
           static_cast<uint64_t>(static_cast<uint32_t>(client.bottom - client.top)) << 32;
}
// All live windows (snapshot); caller holds TreeLock.
void ForEachWindow(const std::function<void(WindowRec*)>& fn);
std::vector<HWND>& TopLevelList();   // z-order of top-level windows, topmost first (TreeLock)

// Class registry
ClassRec* FindClass(LPCSTR nameOrAtom);
void EnsureSystemClasses();

// ----------------------------------------------------------------------------
// Threads and queues
struct SentMessage {
    HWND hwnd = nullptr;
    UINT msg = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    std::shared_ptr<ThreadState> sender;   // null: no answer awaited (SendNotifyMessage)
    LRESULT result = 0;
    std::atomic<bool> done{false};         // set under sender->m, read without it while spinning
    bool replied = false;                  // receiver side: ReplyMessage already answered
    // 0 queued, 1 taken by the receiver, 2 withdrawn by a sender that gave up
    std::atomic<int> state{0};
    // A send that may give up hands the receiver copies of what lParam points
    // to (text, WM_COPYDATA); they live as long as the message, never the
    // caller's memory.
    std::vector<char> copyBuf;
    COPYDATASTRUCT copyData{};
    // Work another thread hands to this one (CallOnUiThread) instead of a
    // window message; what it throws goes back to the caller.
    const std::function<void()>* call = nullptr;
    std::exception_ptr error;
};

struct TimerRec {
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    UINT elapse = 0;
    TIMERPROC proc = nullptr;
    std::chrono::steady_clock::time_point due;
    int qtTimer = 0;
    bool queued = false;
};

struct ModalLoop {
    QEventLoop* loop = nullptr;   // UI thread
    bool modal = false;
    bool* stopFlag = nullptr;     // worker threads
};

struct ThreadState : std::enable_shared_from_this<ThreadState> {
    DWORD tid = 0;
    std::mutex m;
    std::condition_variable cv;
    std::deque<MSG> posted;
    std::deque<std::shared_ptr<SentMessage>> incoming;
    bool quitPosted = false;
    int quitCode = 0;
    bool exiting = false;

    // Owner-thread state (no lock)
    std::vector<TimerRec> timers;
    std::vector<SentMessage*> receiving;  // sends being answered, innermost last
    std::vector<ModalLoop> loops;
    int explicitPump = 0;                 // depth of GetMessage/PeekMessage callers on the UI thread
    HWND focus = nullptr;
    HWND active = nullptr;
    HWND capture = nullptr;
    HWND lastMouseWnd = nullptr;
    BYTE keyState[256] = {};
    DWORD msgTime = 0;
    POINT msgPos{};
    std::vector<HWND> paintPending;       // windows without a peer waiting for WM_PAINT
    std::atomic<QueueBridge*> bridge{nullptr};  // Qt side of the UI thread's queue
    std::atomic<bool> wakePending{false};
    std::atomic<unsigned> workSeq{0};           // bumped whenever something is queued for the thread
    UINT_PTR nextTimerId = 1;
};

// The calling thread's id: kept per thread, the system asked only the first time.
// The thread's id, read on every message sent: in the library's own static
// thread storage (the library is loaded with the program), so that reading it
// costs no call into the dynamic loader.
extern constinit thread_local DWORD t_threadId [[gnu::tls_model("initial-exec")]];
DWORD AskThreadId();
inline DWORD CurrentThreadId() {
    const DWORD tid = t_threadId;
    return tid ? tid : AskThreadId();
}
ThreadState& CurrentThread();
std::shared_ptr<ThreadState> FindThread(DWORD tid);
// True on the thread that runs Qt's event loop (the QApplication's thread).
bool IsUiThread();
bool QtAvailable();

// Posting and sending
bool PostToThread(ThreadState& target, const MSG& msg);
LRESULT SendToWindow(HWND h, UINT msg, WPARAM wp, LPARAM lp);
// Answers every message that other threads have sent to this thread.
bool ProcessIncomingSends(ThreadState& me);
// Wakes the thread: its condition variable and, on the UI thread, Qt's loop.
void WakeThread(ThreadState& t);
// One message through the thread's pre-translation, TranslateMessage and DispatchMessage.
void PumpOne(MSG& msg);
// Called by the Qt bridge on the UI thread: drains sends and posted messages.
void DrainUiQueue();
DWORD NowTicks();
// Bit of a key message's lParam (reserved on Windows) saying that the
// characters of the key were posted with it: TranslateMessage makes none.
constexpr LPARAM kCharsPosted = static_cast<LPARAM>(1) << 28;
// Runs `fn` on the user-interface thread (where windows with peers, modal
// dialogs and message boxes live) and waits for it, answering messages sent
// to this thread meanwhile. Runs it here on the UI thread; false (not run)
// when there is no Qt application.
bool RunOnUiThreadAndWait(const std::function<void()>& fn);
// Runs `fn` on the user-interface thread at once, in the order of the messages
// sent to it: it is answered wherever that thread answers sent messages (its
// loop, or while it waits for a send of its own), so a worker may call it
// while the UI thread waits on that worker. The caller answers messages sent
// to it meanwhile. False (not run) without a UI thread that uses the layer.
bool CallOnUiThread(const std::function<void()>& fn);
// True on the UI thread while it runs, for the thread that owns `h`, that
// window's control procedure (controls of worker threads): the UI thread may
// then paint and open DCs on the window as its owner would.
bool ActsForOwner(HWND h);
// Marks the calls made on the UI thread on behalf of `h`'s owner thread.
struct ActingForOwner {
    explicit ActingForOwner(HWND h);
    ~ActingForOwner();
    ActingForOwner(const ActingForOwner&) = delete;
    ActingForOwner& operator=(const ActingForOwner&) = delete;
    HWND previous;
};

// Hooks installed by the MFC layer (app.cpp)
using PreTranslateHook = BOOL (*)(MSG* msg);
using IdleHook = BOOL (*)(LONG count);
void SetThreadHooks(PreTranslateHook preTranslate, IdleHook idle);
PreTranslateHook GetPreTranslateHook();
IdleHook GetIdleHook();
void RequestIdle();
bool IsIdleMessage(const MSG& msg);

// Timers
void KillWindowTimers(ThreadState& me, HWND h);
bool NextTimerMessage(ThreadState& me, MSG* out, bool remove, std::chrono::steady_clock::time_point* nextDue);

// ----------------------------------------------------------------------------
// Window operations used across files
POINT ClientOriginOnScreen(WindowRec* rec);   // TreeLock held
void RecalcClient(HWND h);                     // sends WM_NCCALCSIZE
void SyncPeerGeometry(WindowRec* rec);
void SyncPeerVisibility(WindowRec* rec);
void RestackPeers(HWND parent);
void CreatePeer(WindowRec* rec);
// The peer of a window created on another thread, made on the UI thread.
void CreatePeerLater(HWND h);
// Makes the peer of a window of another thread now, its parents' first (UI
// thread, TreeLock held); nothing when it has one.
void CreatePeerNow(WindowRec* rec);
// Asks the peer to show `clientRegion` again (whole window when null), from any thread.
void UpdatePeer(WindowRec* rec, const QRegion* clientRegion);
// The same for one rectangle of the client area (TreeLock held).
void UpdatePeerRect(WindowRec* rec, const QRect& clientRect);
void DestroyPeer(WindowRec* rec);
// Moves the peer (and with it the peers of the window's subtree) to the
// window's new parent or to the top level after SetParent, from any thread.
void ReparentPeer(WindowRec* rec);
void EnsureImage(WindowRec* rec);
// Where a window's own drawing does not reach (window coordinates): the
// visible, opaque children of a window with WS_CLIPCHILDREN, within its
// client area. Caller holds TreeLock.
QRegion ChildrenClip(const WindowRec* rec);
// A visible child stops covering its parent as it did (it gets a shape, goes
// away or moves to another parent, or leaves `was`, its former place): a
// parent that clips its children draws that area again, since it has not
// drawn there.
void UncoverParent(HWND h, const RECT* was = nullptr);
// The window and its descendants draw what they left undrawn under their
// children (the window becomes layered, so that their children are blended
// over it).
void RedrawUndrawn(HWND h);
// Runs WM_NCPAINT / WM_PAINT for an invalid window now.
void PaintNow(HWND h);
// Keeps a screen point inside the ClipCursor rectangle; true when it moved it.
bool ClampToCursorClip(POINT* pt);
// Thread message hooks around a sent message's window procedure (hooks.cpp).
void RunSendHooksBefore(HWND h, UINT msg, WPARAM wp, LPARAM lp);
void RunSendHooksAfter(HWND h, UINT msg, WPARAM wp, LPARAM lp, LRESULT result);
// Number of such hooks set in the process: while it is 0 a message needs no
// look at the hook list.
extern std::atomic<int> g_sendHookCount;
inline bool AnySendHooks() { return g_sendHookCount.load(std::memory_order_relaxed) != 0; }
// The thread's WH_KEYBOARD hooks for a key of the keyboard (the virtual key
// and the flags of its key message); true when one kept the key.
bool RunKeyboardHooks(UINT vk, LPARAM flags);
// The window procedure of windows with an attached object (the MFC layer's
// AfxWndProc) and the call that hands such a window's message to its object
// given the window's record, so that a message sent on the owner thread finds
// the window once (cwnd.cpp installs both).
// `call` hands the message to the object itself (from the handle's slot).
using ObjectDispatch = LRESULT (*)(WindowRec* rec, HWND h, UINT msg, WPARAM wp, LPARAM lp);
using ObjectCall = LRESULT (*)(CWnd* object, HWND h, UINT msg, WPARAM wp, LPARAM lp);
void SetObjectDispatch(WNDPROC objectProc, ObjectDispatch dispatch, ObjectCall call);
// Calls the window procedure of `rec` (the owner thread's window `h`) with
// the thread's send hooks around it.
LRESULT CallWindowOf(WindowRec* rec, HWND h, UINT msg, WPARAM wp, LPARAM lp);
// DefWindowProc's WM_PRINT and WM_PRINTCLIENT (printwindow.cpp).
LRESULT DefPrint(HWND h, HDC dc, DWORD flags);
// A window's opacity, shape and colour key (layered.cpp); false when it has
// none of them.
bool WindowLook(HWND h, double* opacity, QRegion* shape, bool* shaped, COLORREF* key, bool* keyed);
// The image with pixels of the key colour made transparent.
QImage KeyedOut(const QImage& image, COLORREF key);
LRESULT DefPrintClient(HWND h, HDC dc, DWORD flags);
void InvalidateInternal(HWND h, const QRegion& region, bool erase, bool children);
HWND SetFocusInternal(HWND h, bool fromQt);
void ActivateInternal(HWND top, bool fromQt);
void ReleaseCaptureInternal();
HWND TopLevelOf(HWND h);
void DeliverMouseFromPeer(HWND h, UINT msg, WPARAM wp, POINT clientPt);

// Current window creation hook (CWnd attaching itself before WM_NCCREATE)
using CreateHook = void (*)(HWND h, WindowRec* rec);
void SetCreateHook(CreateHook hook);
CreateHook GetCreateHook();

// The peer widget to adopt for the next window this thread creates (controls
// that wrap an existing Qt widget), see wndpeer.h.
QWidget*& PendingPeer();

// Implemented beside the files that own them
void DetachDeadWnd(CWnd* w, HWND h);                 // cwnd.cpp: window gone, CWnd still attached
void DeleteTempWnd(CWnd* w);                         // cwnd.cpp
void FocusPeer(QWidget* w);                          // peer.cpp
void ActivatePeer(QWidget* w);
void GrabPeerMouse(HWND h);
void ReleasePeerMouse(HWND h);
void SetPeerState(WindowRec* r, int state);          // 0 normal, 1 minimised, 2 maximised
void SetPeerTitle(QWidget* w, const std::string& text);
void StartPeerMoveResize(HWND h, bool move, UINT edge);
LRESULT CALLBACK MdiClientProc(HWND h, UINT msg, WPARAM wp, LPARAM lp);  // mdi.cpp
RECT PrimaryWorkArea();                              // monitor.cpp
// Device pixels per Qt pixel of the screens (1 on a plain screen, 2 at 200%).
// Window coordinates are device pixels, as on Windows; peers are placed and
// drawn in Qt's pixels. Fixed at the first call on the UI thread.
double PixelScale();
QRect ToQtRect(const QRect& device);
QRegion ToQtRegion(const QRegion& device);
RECT WorkAreaOfRect(const RECT& r);
BOOL DefaultErase(HWND h, HDC hdc);                  // paint.cpp
void DefaultPaint(HWND h);
void DefaultNcPaint(HWND h);
LRESULT DefaultCtlColor(HDC hdc, UINT msg);

// Calls on another thread's window (ShowWindow, SetWindowPos, EnableWindow)
// run on the window's thread: the caller sends it this request and waits.
struct MarshalCall {
    int op = 0;            // 1 ShowWindow, 2 SetWindowPos, 3 EnableWindow
    int arg = 0;
    WINDOWPOS pos{};
    BOOL result = FALSE;
};
UINT MarshalMessage();
LRESULT RunMarshalled(HWND h, MarshalCall* call);

// Caret, cursor
void CaretOnDestroy(HWND h);
void PaintCaret(HWND h, QPainter& p);
void ApplyCursor(HWND h);

} // namespace win32ui
