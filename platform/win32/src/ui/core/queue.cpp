// Per-thread message queues: posting, sending within and across threads,
// retrieval (GetMessage / PeekMessage), dispatch, timers and the UI thread's
// bridge into Qt's event loop.
#include "core/wndcore.h"
#include "win32/winerror.h"
#include "win32/ipc.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <QTimerEvent>

#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>

namespace win32ui {

namespace {

// The event type that other threads post to the bridge in WakeThread, and that QueueBridge::event
// answers by draining. QEvent::User is 1000, so the value is 1000 + 22321 = 23321, inside the
// range Qt leaves to applications (up to 65535).
const QEvent::Type kWakeEvent = static_cast<QEvent::Type>(QEvent::User + 0x5731);

using ThreadMap = std::unordered_map<DWORD, std::shared_ptr<ThreadState>>;
// The lock and the map behind it are allocated once and never freed, so a thread that ends while
// static objects are being destroyed can still take itself out of the map.
std::mutex& ThreadsLock() {
    static auto* m = new std::mutex;
    return *m;
}
ThreadMap& Threads() {
    static auto* m = new ThreadMap;
    return *m;
}

// Both hooks are process-wide, whatever thread sets them. They are atomic because PumpOne may read
// them on one thread while SetThreadHooks stores them on another.
std::atomic<PreTranslateHook> g_pre{nullptr};
std::atomic<IdleHook> g_idle{nullptr};

void ThreadExit(ThreadState& st);

// Its destructor is what runs ThreadExit when a thread ends. The state itself can outlive the
// thread: a sender that found it through FindThread, or a SentMessage naming it as sender, holds a
// reference of its own.
struct ThreadHolder {
    std::shared_ptr<ThreadState> st;
    ~ThreadHolder() {
        if (st) ThreadExit(*st);
    }
};
thread_local ThreadHolder t_holder;
// The key text moves in two stages. SetPendingKeyText leaves it in the pending pair, and
// TranslateMessage uses it up and keeps what it made in the translated pair. PendingKeyText reads
// both, so a handler gets the text before or after translation.
thread_local UINT t_pendingVk = 0;
// What TranslateMessage made of the key being pumped, for its WM_KEYDOWN handlers.
thread_local UINT t_translatedVk = 0;
thread_local std::string t_translatedText;
thread_local std::string t_pendingText;
thread_local HWND t_actingFor = nullptr;
// Zero until the UI thread has made its bridge in CurrentThread; until then CallOnUiThread finds
// no target and returns false.
std::atomic<DWORD> g_uiTid{0};

// Answers a waiting sender. The result is written before `done`, and both under the sender's own
// mutex: the sender tests `done` under that mutex before it sleeps, so the answer cannot fall
// between its test and its wait. A notify-only send has no sender and needs no answer. A second
// call would overwrite the result, which is why callers look at `replied` first.
void Reply(SentMessage& sm, LRESULT r) {
    if (!sm.sender) return;
    {
        std::lock_guard lk(sm.sender->m);
        sm.result = r;
        sm.done = true;
    }
    sm.sender->cv.notify_all();
}

} // namespace

// ----------------------------------------------------------------------------
// The UI thread's bridge: a QObject living on the QApplication thread that
// drains the queue when woken and turns Qt timers into WM_TIMER.
class QueueBridge : public QObject {
public:
    explicit QueueBridge(ThreadState* owner) : owner_(owner) {
        // Posts made on the UI thread itself wake it with a zero timer, which
        // needs no wake-up of the event dispatcher (a system call per post);
        // other threads post a Qt event.
        wake_.setSingleShot(true);
        wake_.setInterval(0);
        QObject::connect(&wake_, &QTimer::timeout, this, [this] { drain(); });
        // A zero timer fires on a later pass of Qt's event loop, so idle work runs one step per
        // pass and input can come in between the steps.
        idle_.setSingleShot(true);
        idle_.setInterval(0);
        QObject::connect(&idle_, &QTimer::timeout, this, [this] { runIdle(); });
    }
    bool event(QEvent* e) override {
        if (e->type() == kWakeEvent) {
            // Cleared before the drain, not after it. A post that arrives during the drain then
            // sets the flag again and queues a new event; cleared afterwards, the flag would still
            // be up for such a post and its wake-up would be lost.
            owner_->wakePending.store(false);
            drain();
            return true;
        }
        return QObject::event(e);
    }
    void wakeHere() {
        // Any number of posts made before control returns to Qt's loop share one firing of the
        // timer.
        if (!wake_.isActive()) wake_.start();
    }
    void timerEvent(QTimerEvent* e) override {
        for (TimerRec& t : owner_->timers) {
            if (t.qtTimer != e->timerId()) continue;
            // At most one WM_TIMER per timer waits in the queue; OnRetrieved lowers the flag when
            // the message is taken out. A 10 ms timer whose thread is busy for 100 ms therefore
            // leaves one message behind, not ten.
            if (!t.queued) {
                t.queued = true;
                MSG msg{t.hwnd, WM_TIMER, t.id, reinterpret_cast<LPARAM>(t.proc), NowTicks(), {}};
                {
                    std::lock_guard lk(owner_->m);
                    owner_->posted.push_back(msg);
                }
                WakeThread(*owner_);
            }
            return;
        }
    }
    void scheduleIdle() {
        if (idleScheduled_) return;
        idleScheduled_ = true;
        idle_.start();
    }

private:
    void drain() {
        // Qt's event loop is not made for exceptions passing through it, so a std::exception from
        // a window procedure or hook is reported and ends here.
        try {
            DrainUiQueue();
        } catch (const std::exception& ex) {
            std::fprintf(stderr, "win32ui: exception while dispatching: %s\n", ex.what());
        }
    }
    void runIdle() {
        // Lowered before the hook runs, so that the hook, or anything it calls, can schedule the
        // next step through RequestIdle.
        idleScheduled_ = false;
        {
            std::lock_guard lk(owner_->m);
            // Nothing is rescheduled here: DrainUiQueue asks for idle work again once it has
            // handled a message that IsIdleMessage accepts. The count starts over, so the hook
            // sees a new idle period.
            if (!owner_->posted.empty()) {  // messages first; idle comes back after them
                idleCount_ = 0;
                return;
            }
        }
        IdleHook idle = g_idle.load();
        if (!idle) return;
        BOOL more = FALSE;
        try {
            // The hook gets 0, 1, 2 and so on for as long as it returns TRUE. FALSE ends the
            // period, and the next one starts from 0. An exception leaves `more` FALSE and so ends
            // the period too.
            more = idle(idleCount_++);
        } catch (const std::exception& ex) {
            std::fprintf(stderr, "win32ui: exception in idle processing: %s\n", ex.what());
        }
        if (more) {
            scheduleIdle();
        } else {
            idleCount_ = 0;
        }
    }
    ThreadState* owner_;
    QTimer wake_;
    QTimer idle_;
    bool idleScheduled_ = false;
    LONG idleCount_ = 0;
};

// ----------------------------------------------------------------------------
constinit thread_local DWORD t_threadId [[gnu::tls_model("initial-exec")]] = 0;

DWORD AskThreadId() {
    // The kernel's thread id, kept in the thread-local variable. On the main thread it equals the
    // process id, which ThreadExit relies on to recognise that thread.
    t_threadId = static_cast<DWORD>(::syscall(SYS_gettid));
    return t_threadId;
}

namespace {
inline DWORD ThisThreadId() { return CurrentThreadId(); }
} // namespace

bool QtAvailable() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

bool IsUiThread() {
    QCoreApplication* app = QCoreApplication::instance();
    // Returned without being remembered: a thread that asks before the application exists gets a
    // true answer once it does. The kept answer is also renewed when the application object is a
    // different one.
    if (!app) return false;
    // The answer is kept per thread for the application it was asked about:
    // asking Qt costs a hundred instructions, and every invalidation asks.
    thread_local QCoreApplication* t_askedFor = nullptr;
    thread_local bool t_ui = false;
    if (app != t_askedFor) {
        t_ui = QThread::currentThread() == app->thread() && qobject_cast<QApplication*>(app);
        t_askedFor = app;
    }
    return t_ui;
}

// Gives the calling thread its state, made and registered on first use. A thread is known to
// FindThread, and so can be posted or sent to, only after it has come through here once.
ThreadState& CurrentThread() {
    ThreadState* st = t_holder.st.get();
    if (!st) {
        auto s = std::make_shared<ThreadState>();
        s->tid = CurrentThreadId();
        {
            std::lock_guard lk(ThreadsLock());
            Threads()[s->tid] = s;
        }
        t_holder.st = s;
        st = s.get();
    }
    // Tested on every call, not just the first, because the state may have been made before the
    // QApplication was. The relaxed load is enough, since only this thread stores a bridge here.
    if (!st->bridge.load(std::memory_order_relaxed) && IsUiThread()) {
        auto* b = new QueueBridge(st);
        // The release store pairs with the acquire load in WakeThread: another thread that sees
        // the pointer also sees the bridge fully built.
        st->bridge.store(b, std::memory_order_release);
        g_uiTid.store(st->tid, std::memory_order_release);
    }
    return *st;
}

// Returns a shared reference, so the state stays valid even if its thread ends right afterwards.
// Callers that queue something must still test `exiting` under the state's mutex. An unknown id
// gives null.
std::shared_ptr<ThreadState> FindThread(DWORD tid) {
    std::lock_guard lk(ThreadsLock());
    auto it = Threads().find(tid);
    return it == Threads().end() ? nullptr : it->second;
}

namespace {

void ThreadExit(ThreadState& st) {
    // On Linux the main thread's id is the process id. Its windows are not destroyed here; the
    // rest of the clean-up is the same for each thread.
    bool isMain = st.tid == static_cast<DWORD>(::getpid());
    if (!isMain) {
        // The thread's windows go with it (top-level ones; children go with them).
        std::vector<HWND> mine;
        {
            // The handles are gathered under the tree lock and the windows destroyed after it is
            // released, because DestroyWindow runs window procedures. Destroying one window may
            // take others in the list with it, hence the IsWindow test before each.
            std::lock_guard lk(TreeLock());
            for (HWND h : TopLevelList())
                if (OwnerOf(h) == st.tid) mine.push_back(h);
            ForEachWindow([&](WindowRec* r) {
                if (r->threadId == st.tid && r->messageOnly) mine.push_back(r->hwnd);
            });
        }
        for (HWND h : mine)
            if (IsWindow(h)) DestroyWindow(h);
    }
    std::deque<std::shared_ptr<SentMessage>> pending;
    {
        std::lock_guard lk(st.m);
        // Set under the same lock that takes the queue away. Senders test `exiting` under this
        // lock before they push, so a send is either in `pending` and answered below, or refused;
        // none is left waiting for a thread that has gone.
        st.exiting = true;
        pending.swap(st.incoming);
        st.posted.clear();
    }
    // Answered without holding this thread's lock, because Reply takes the lock of each sender.
    for (auto& sm : pending) Reply(*sm, 0);
    {
        std::lock_guard lk(ThreadsLock());
        auto it = Threads().find(st.tid);
        if (it != Threads().end() && it->second.get() == &st) Threads().erase(it);
    }
    // Taken out of the state first, so that WakeThread no longer finds it. The bridge owns timers
    // and may only be deleted on the thread it lives on.
    if (QueueBridge* b = st.bridge.exchange(nullptr)) {
        if (QCoreApplication::instance() && QThread::currentThread() == b->thread())
            delete b;
    }
}

// WM_QUIT passes each filter. A window handle of -1 asks for thread messages only (those with no
// window), another handle takes in that window and its children, and a range of 0 to 0 means no
// limit on the message number.
bool MatchesFilter(const MSG& msg, HWND hwnd, UINT fmin, UINT fmax) {
    if (msg.message == WM_QUIT) return true;
    if (hwnd == reinterpret_cast<HWND>(-1)) {
        if (msg.hwnd != nullptr) return false;
    } else if (hwnd) {
        if (msg.hwnd != hwnd && !IsChild(hwnd, msg.hwnd)) return false;
    }
    if (fmin == 0 && fmax == 0) return true;
    return msg.message >= fmin && msg.message <= fmax;
}

// The bookkeeping for a message that has really left the queue. It must not run for one that was
// only peeked at: a timer's `queued` flag would drop while its message is still waiting, and the
// next tick would queue a second one.
void OnRetrieved(ThreadState& me, const MSG& msg) {
    me.msgTime = msg.time;
    me.msgPos = msg.pt;
    if (msg.message == WM_NULL && msg.hwnd && OwnerOf(msg.hwnd) == me.tid) {
        // Another thread invalidated this thread's window: WM_PAINT comes next.
        bool invalid;
        {
            // The window is looked up again under the lock, because it may have been painted or
            // destroyed since the WM_NULL was posted. The search of the list below keeps a window
            // from being entered twice.
            std::lock_guard lk(TreeLock());
            WindowRec* r = Lookup(msg.hwnd);
            invalid = r && (!r->invalid.isEmpty() || r->ncInvalid);
        }
        if (invalid && std::find(me.paintPending.begin(), me.paintPending.end(), msg.hwnd) == me.paintPending.end())
            me.paintPending.push_back(msg.hwnd);
    }
    if (msg.message == WM_TIMER) {
        for (TimerRec& t : me.timers)
            if (t.hwnd == msg.hwnd && t.id == msg.wParam) t.queued = false;
    }
}

// Takes the oldest message that passes the filter. Messages skipped on the way stay where they
// are, so their order is kept for a later call with a wider filter.
bool TakePosted(ThreadState& me, MSG* out, HWND hwnd, UINT fmin, UINT fmax, bool remove) {
    std::lock_guard lk(me.m);
    for (auto it = me.posted.begin(); it != me.posted.end(); ++it) {
        if (!MatchesFilter(*it, hwnd, fmin, fmax)) continue;
        *out = *it;
        if (remove) me.posted.erase(it);
        return true;
    }
    return false;
}

bool TakePaint(ThreadState& me, MSG* out, HWND hwnd, UINT fmin, UINT fmax) {
    // WM_PAINT is 0x000F, so a caller that filters for keys only, say 0x0100 to 0x0109, is never
    // given a paint message.
    if (!(fmin == 0 && fmax == 0) && !(WM_PAINT >= fmin && WM_PAINT <= fmax)) return false;
    while (!me.paintPending.empty()) {
        HWND h = me.paintPending.front();
        if (!IsWindow(h)) {
            me.paintPending.erase(me.paintPending.begin());
            continue;
        }
        if (hwnd && hwnd != h && !IsChild(hwnd, h)) return false;
        *out = MSG{h, WM_PAINT, 0, 0, NowTicks(), {}};
        // The window stays in `paintPending`: a paint message is made from the list each time and
        // never stored, so taking it does not settle the paint. Only windows that no longer exist
        // are dropped here.
        return true;
    }
    return false;
}

} // namespace

void SetPendingKeyText(UINT vk, const std::string& text) {
    t_pendingVk = vk;
    t_pendingText = text;
    // What was translated for the previous key is forgotten, so PendingKeyText cannot return old
    // text when the same key is pressed again.
    t_translatedVk = 0;
    t_translatedText.clear();
}

std::string PendingKeyText(UINT vk) {
    // Before TranslateMessage the text is in the pending pair, and after it in the translated
    // pair. Any other key gives an empty string.
    if (t_pendingVk == vk && !t_pendingText.empty()) return t_pendingText;
    return t_translatedVk == vk ? t_translatedText : std::string();
}

DWORD NowTicks() {
    using namespace std::chrono;
    // Cut to 32 bits, so the count wraps to 0 after about 49.7 days. Unsigned subtraction of two
    // readings still gives the right interval across the wrap.
    return static_cast<DWORD>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void SetThreadHooks(PreTranslateHook preTranslate, IdleHook idle) {
    g_pre.store(preTranslate);
    g_idle.store(idle);
}
PreTranslateHook GetPreTranslateHook() { return g_pre.load(); }
IdleHook GetIdleHook() { return g_idle.load(); }

void RequestIdle() {
    ThreadState& me = CurrentThread();
    // Only the UI thread has a bridge; on any other thread the request does nothing.
    if (QueueBridge* b = me.bridge.load()) b->scheduleIdle();
}

bool IsIdleMessage(const MSG& msg) {
    static thread_local POINT lastPt{-1, -1};
    static thread_local UINT lastMsg = 0;
    if (msg.message == WM_MOUSEMOVE || msg.message == WM_NCMOUSEMOVE) {
        // A mouse move counts only if the point or the kind of move has changed since the last
        // one. Two WM_MOUSEMOVE messages at (10, 20) in a row start idle work once; a
        // WM_NCMOUSEMOVE at the same point after them counts again.
        if (msg.message == lastMsg && msg.pt.x == lastPt.x && msg.pt.y == lastPt.y) return false;
        lastPt = msg.pt;
        lastMsg = msg.message;
        return true;
    }
    return msg.message != WM_PAINT && msg.message != 0x0118;
}

// Reaches the thread however it is waiting: the sequence number ends the short spins in SendCross
// and GetMessage, the condition variable ends a sleep, and the bridge gets Qt's loop going. The
// work has to be in the queue before this is called, or the woken thread may look, find nothing
// and sleep again.
void WakeThread(ThreadState& t) {
    t.workSeq.fetch_add(1, std::memory_order_release);
    t.cv.notify_all();
    QueueBridge* b = t.bridge.load(std::memory_order_acquire);
    if (!b) return;
    if (t.tid == CurrentThreadId()) {
        b->wakeHere();
        return;
    }
    // Only the first post since the last drain began queues a Qt event; the others find the flag
    // up and rely on that one.
    if (!t.wakePending.exchange(true)) QCoreApplication::postEvent(b, new QEvent(kWakeEvent));
}

bool PostToThread(ThreadState& target, const MSG& msg) {
    {
        std::lock_guard lk(target.m);
        if (target.exiting) return false;
        target.posted.push_back(msg);
    }
    WakeThread(target);
    return true;
}

// Runs the sends other threads have queued here, oldest first. The lock is held only while one is
// taken out, never while it runs, because its handler may send in turn or come back into this
// function. Returns whether any was run.
bool ProcessIncomingSends(ThreadState& me) {
    bool any = false;
    for (;;) {
        std::shared_ptr<SentMessage> sm;
        {
            std::lock_guard lk(me.m);
            if (me.incoming.empty()) break;
            sm = me.incoming.front();
            me.incoming.pop_front();
        }
        int queued = 0;
        // The state goes from 0 to 1 here, or from 0 to 2 when a sender with a timeout withdraws.
        // Only one of the two exchanges can succeed, so a withdrawn message is never run.
        if (!sm->state.compare_exchange_strong(queued, 1)) continue;  // the sender gave up and withdrew it
        any = true;
        LRESULT r = 0;
        // Work from CallOnUiThread, not a window message. An exception is stored before the reply,
        // since the caller reads `error` as soon as it sees `done`, and it is rethrown there
        // instead of on this thread.
        if (sm->call) {
            try {
                (*sm->call)();
            } catch (...) {
                sm->error = std::current_exception();
            }
            Reply(*sm, 0);
            continue;
        }
        // The window may have been destroyed since the message was queued. It is then not called,
        // and the sender still gets its answer, 0.
        if (OwnerOf(sm->hwnd) == me.tid) {
            // A stack, because a handler can wait and take in further sends. InSendMessage and
            // ReplyMessage look at its top. The bare pointer holds, as `sm` keeps the message
            // alive until the entry is popped.
            me.receiving.push_back(sm.get());
            try {
                WindowRec* rec = Lookup(sm->hwnd);
                if (sm->msg == MarshalMessage() && sm->lParam)
                    r = RunMarshalled(sm->hwnd, reinterpret_cast<MarshalCall*>(sm->lParam));
                else if (rec)
                    r = CallWindowOf(rec, sm->hwnd, sm->msg, sm->wParam, sm->lParam);
            } catch (...) {
                // The sender is released with 0 before the exception goes on; otherwise it would
                // wait forever for a handler that has already ended.
                me.receiving.pop_back();
                if (!sm->replied) Reply(*sm, 0);
                throw;
            }
            me.receiving.pop_back();
        }
        // Skipped when the handler called ReplyMessage: the sender may already have left with that
        // result.
        if (!sm->replied) Reply(*sm, r);
    }
    return any;
}

namespace {

// For a send that may give up: lParam of the messages whose buffers are
// known points into the message's own copy. False when lParam points to
// memory of unknown size (the sender then cannot leave before the receiver
// has finished with it).
bool MarshalCopy(SentMessage& sm) {
    switch (sm.msg) {
    case WM_GETTEXT:
        if (!sm.lParam) return true;
        // One byte more than the receiver is told of, all zero, so the text is terminated even if
        // the receiver fills all `wParam` bytes. For a `wParam` of 256 the copy is 257 bytes.
        sm.copyBuf.assign(sm.wParam + 1, '\0');
        sm.lParam = reinterpret_cast<LPARAM>(sm.copyBuf.data());
        return true;
    case WM_SETTEXT: {
        if (!sm.lParam) return true;
        const char* text = reinterpret_cast<const char*>(sm.lParam);
        sm.copyBuf.assign(text, text + std::strlen(text) + 1);
        sm.lParam = reinterpret_cast<LPARAM>(sm.copyBuf.data());
        return true;
    }
    case WM_COPYDATA: {
        if (!sm.lParam) return true;
        const auto* cds = reinterpret_cast<const COPYDATASTRUCT*>(sm.lParam);
        sm.copyData = *cds;
        if (cds->lpData && cds->cbData) {
            const char* d = static_cast<const char*>(cds->lpData);
            // The structure and its data are both copied, and the copied structure is pointed at
            // the copied data. The receiver can then still read them after the sender has timed
            // out and its buffers are gone.
            sm.copyBuf.assign(d, d + cds->cbData);
            sm.copyData.lpData = sm.copyBuf.data();
        }
        sm.lParam = reinterpret_cast<LPARAM>(&sm.copyData);
        return true;
    }
    default:
        return sm.lParam == 0;  // nothing of the caller's to write into
    }
}

// After the answer of a marshalled send: what the receiver wrote goes back
// into the caller's buffer.
void CopyBack(const SentMessage& sm, LPARAM callerLp, WPARAM callerWp) {
    if (sm.msg == WM_GETTEXT && callerLp && callerWp > 0) {
        char* out = reinterpret_cast<char*>(callerLp);
        // Cut to the caller's size with room for the terminator: with a size of 5 and the text
        // "window", n is min(4, 6) = 4 and the caller gets "wind" and a zero byte.
        size_t n = std::min<size_t>(callerWp - 1, std::strlen(sm.copyBuf.data()));
        std::memcpy(out, sm.copyBuf.data(), n);
        out[n] = '\0';
    }
}

// Queues the message with the owner thread and, unless it is notify-only, waits for the answer.
// While it waits, this thread keeps answering sends made to it. A target that is unknown or
// exiting gives 0 at once, with `timedOut` left false.
LRESULT SendCross(DWORD tid, HWND h, UINT msg, WPARAM wp, LPARAM lp, UINT timeoutMs, bool useTimeout,
                  bool* timedOut, bool notifyOnly) {
    if (timedOut) *timedOut = false;
    std::shared_ptr<ThreadState> target = FindThread(tid);
    if (!target) return 0;
    ThreadState& me = CurrentThread();
    auto sm = std::make_shared<SentMessage>();
    sm->hwnd = h;
    sm->msg = msg;
    sm->wParam = wp;
    sm->lParam = lp;
    // Only a send that can time out needs copies. One without a timeout does not return before it
    // is answered, so the receiver may use the caller's memory directly.
    bool copied = useTimeout && MarshalCopy(*sm);
    if (!notifyOnly) sm->sender = me.shared_from_this();
    {
        std::lock_guard lk(target->m);
        // ThreadExit raises this flag under the same lock as it empties the queue, so a message
        // pushed after this test is still found and answered there.
        if (target->exiting) return 0;
        target->incoming.push_back(sm);
    }
    WakeThread(*target);
    if (notifyOnly) return 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // Answers usually come within microseconds: spin briefly before sleeping.
    unsigned mySeq = me.workSeq.load(std::memory_order_acquire);
    for (int i = 0; i < 4000 && !sm->done.load(std::memory_order_acquire); ++i) {
        if (me.workSeq.load(std::memory_order_acquire) != mySeq) break;  // something came for us: answer it
        __builtin_ia32_pause();
    }
    bool patient = false;  // the receiver holds the caller's memory: wait for its answer
    for (;;) {
        // `done` is tested under this thread's own mutex, the one Reply holds while setting it, so
        // the wait further down cannot miss the notification.
        std::unique_lock lk(me.m);
        if (sm->done) {
            lk.unlock();
            if (copied) CopyBack(*sm, lp, wp);
            return sm->result;
        }
        if (!me.incoming.empty()) {
            lk.unlock();
            ProcessIncomingSends(me);  // keep answering while we wait: no deadlock
            continue;
        }
        if (useTimeout && !patient) {
            // The deadline is fixed before the loop, so waking early or answering other sends does
            // not lengthen the timeout. An answer or a new send that arrives just at the deadline
            // is dealt with first.
            if (me.cv.wait_until(lk, deadline) == std::cv_status::timeout && !sm->done && me.incoming.empty()) {
                // Withdrawn while still queued: the receiver never sees it.
                int queued = 0;
                // There are three outcomes at the deadline. If the message is still queued, it is
                // withdrawn. If it is running but works on copies, the sender leaves and the
                // shared message stays alive for the receiver. If it is running on the caller's
                // own memory, the sender turns patient and waits without a limit, since leaving
                // would free what the receiver is using.
                if (sm->state.compare_exchange_strong(queued, 2) || copied) {
                    if (timedOut) *timedOut = true;
                    return 0;  // a receiver already at work writes into the message's copy only
                }
                patient = true;
            }
        } else {
            me.cv.wait(lk);
        }
    }
}

} // namespace

namespace {
// Plain pointers that each send reads without a lock, so they have to be set before other threads
// start sending.
WNDPROC g_objectProc = nullptr;
ObjectDispatch g_objectDispatch = nullptr;
ObjectCall g_objectCall = nullptr;
} // namespace

void SetObjectDispatch(WNDPROC objectProc, ObjectDispatch dispatch, ObjectCall call) {
    g_objectProc = objectProc;
    g_objectDispatch = dispatch;
    g_objectCall = call;
}

void SyncSlotClient(WindowRec* rec) {
    handles::Slot* s = rec ? SlotOf(rec->hwnd) : nullptr;
    // The slot keeps a packed copy of the client size, so a change to `rec->client` shows there
    // only after this call. The comparison with `rec` keeps a slot that belongs to another record
    // from being overwritten.
    if (s && s->rec == rec) s->clientSize.store(PackClientSize(rec->client), std::memory_order_relaxed);
}

void SyncSlotObject(WindowRec* rec) {
    handles::Slot* s = rec ? SlotOf(rec->hwnd) : nullptr;
    if (!s || s->rec != rec) return;
    // The slot names an object only while the window still has the object procedure and an object
    // call is set. SendToWindow relies on this: it calls g_objectCall without a test, and for a
    // window whose procedure was replaced it finds null here and goes to `rec->proc`. This must
    // therefore run again after `proc` or `wnd` changes.
    CWnd* object = g_objectCall && rec->proc && rec->proc == g_objectProc ? rec->wnd : nullptr;
    s->object.store(object, std::memory_order_release);
}

LRESULT CallWindowOf(WindowRec* rec, HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (!AnySendHooks()) {
        WNDPROC proc = rec->proc;
        if (!proc) return 0;
        // A window of an object: the object is found from the record in hand.
        if (proc == g_objectProc && g_objectDispatch) return g_objectDispatch(rec, h, msg, wp, lp);
        return proc(h, msg, wp, lp);
    }
    if (!rec->proc) return 0;
    RunSendHooksBefore(h, msg, wp, lp);
    // A hook may have destroyed the window or changed its procedure.
    rec = Lookup(h);
    LRESULT r = rec && rec->proc ? rec->proc(h, msg, wp, lp) : 0;
    RunSendHooksAfter(h, msg, wp, lp, r);
    return r;
}

namespace {
// The rest of SendToWindow: a hook to run, another thread's window, or none.
[[gnu::noinline]] LRESULT SendWithHooksOrAcross(WindowRec* rec, DWORD owner, HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (rec) return CallWindowOf(rec, h, msg, wp, lp);
    // An owner of 0 means there is no such window, and asking this thread to send to itself across
    // threads would leave it waiting for its own answer. Both give 0.
    if (owner == 0 || owner == ThisThreadId()) return 0;
    return SendCross(owner, h, msg, wp, lp, 0, false, nullptr, false);
}
} // namespace

LRESULT SendToWindow(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    DWORD owner = 0;
    handles::Slot* slot = SlotForThread(h, ThisThreadId(), &owner);
    if (slot && !AnySendHooks()) [[likely]] {
        // The common case, kept short: a window of this thread and no hook.
        // A window of an object is answered from its slot, without the record.
        if (CWnd* object = slot->object.load(std::memory_order_acquire)) return g_objectCall(object, h, msg, wp, lp);
        WindowRec* rec = slot->rec;
        WNDPROC proc = rec->proc;
        if (!proc) return 0;
        if (proc == g_objectProc) return g_objectDispatch(rec, h, msg, wp, lp);
        return proc(h, msg, wp, lp);
    }
    return SendWithHooksOrAcross(slot ? slot->rec : nullptr, owner, h, msg, wp, lp);
}

// Goes through Qt's event queue, so unlike CallOnUiThread it does not need the UI thread to have a
// message queue yet. It runs when Qt's loop gets to it, not while the UI thread is answering
// sends. False means there is no QApplication and `fn` was not run.
bool RunOnUiThreadAndWait(const std::function<void()>& fn) {
    if (!QtAvailable()) return false;
    if (IsUiThread()) {
        fn();
        return true;
    }
    ThreadState& me = CurrentThread();
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<ThreadState> self = me.shared_from_this();
    std::exception_ptr error;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [&fn, &error, done, self] {
            try {
                fn();
            } catch (...) {
                error = std::current_exception();
            }
            {
                // Set under the waiting thread's mutex, which that thread holds between its test
                // and its sleep; without it the wake-up could come in between and be missed.
                std::lock_guard lk(self->m);
                done->store(true);
            }
            WakeThread(*self);
        },
        Qt::QueuedConnection);
    for (;;) {
        std::unique_lock lk(me.m);
        if (done->load()) break;
        if (!me.incoming.empty()) {
            lk.unlock();
            ProcessIncomingSends(me);
            continue;
        }
        me.cv.wait(lk);
    }
    if (error) std::rethrow_exception(error);
    return true;
}

bool CallOnUiThread(const std::function<void()>& fn) {
    if (!QtAvailable()) return false;
    if (IsUiThread()) {
        fn();
        return true;
    }
    // The function travels as a sent message, so the UI thread also runs it while it is itself
    // waiting in SendCross or CallOnUiThread. That keeps two threads that call each other from
    // locking up.
    DWORD uiTid = g_uiTid.load(std::memory_order_acquire);
    std::shared_ptr<ThreadState> ui = uiTid ? FindThread(uiTid) : nullptr;
    if (!ui) return false;
    ThreadState& me = CurrentThread();
    auto sm = std::make_shared<SentMessage>();
    // A bare pointer to the caller's function is enough: there is no timeout, so this frame stays
    // until the UI thread has answered.
    sm->call = &fn;
    sm->sender = me.shared_from_this();
    {
        std::lock_guard lk(ui->m);
        if (ui->exiting) return false;
        ui->incoming.push_back(sm);
    }
    WakeThread(*ui);
    for (;;) {
        std::unique_lock lk(me.m);
        if (sm->done) break;
        if (!me.incoming.empty()) {
            lk.unlock();
            ProcessIncomingSends(me);  // the UI thread may send to us while it works for us
            continue;
        }
        me.cv.wait(lk);
    }
    if (sm->error) std::rethrow_exception(sm->error);
    return true;
}

bool ActsForOwner(HWND h) {
    if (!t_actingFor) return false;
    DWORD owner = OwnerOf(t_actingFor);
    // True for any window of the same thread as the window being acted for, not just for that
    // window. If that window is destroyed meanwhile its owner is 0, and the answer is false.
    return owner != 0 && OwnerOf(h) == owner;
}

// The previous window is kept and put back at the end of the scope, so these can be nested. They
// must end in reverse order, on the thread that made them.
ActingForOwner::ActingForOwner(HWND h) : previous(t_actingFor) { t_actingFor = h; }
ActingForOwner::~ActingForOwner() { t_actingFor = previous; }

void PumpOne(MSG& msg) {
    if (msg.hwnd && OwnerOf(msg.hwnd) == 0) return;  // window gone: dropped
    PreTranslateHook pre = g_pre.load();
    // The hook comes before translation, so a key it takes as a shortcut produces no WM_CHAR. It
    // gets the message itself and may change what is then dispatched.
    if (pre && pre(&msg)) return;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
}

void DrainUiQueue() {
    ThreadState& me = CurrentThread();
    ProcessIncomingSends(me);
    if (me.explicitPump > 0) return;  // a GetMessage/PeekMessage caller takes the posted messages
    size_t budget;
    {
        std::lock_guard lk(me.m);
        // Only as many messages as wait at the start are handled in one go. If three are waiting
        // and each handler posts another, three run and the new three get a wake-up of their own,
        // so a window that keeps posting to itself cannot shut out Qt's painting and input.
        budget = me.posted.size();
    }
    bool idle = false;
    while (budget-- > 0) {
        MSG msg;
        {
            std::lock_guard lk(me.m);
            // A handler may have run a loop of its own that took messages counted in the budget.
            if (me.posted.empty()) break;
            msg = me.posted.front();
            me.posted.pop_front();
        }
        OnRetrieved(me, msg);
        PumpOne(msg);
        ProcessIncomingSends(me);
        if (IsIdleMessage(msg)) idle = true;
        if (me.explicitPump > 0) return;
    }
    bool more;
    {
        std::lock_guard lk(me.m);
        more = !me.posted.empty();
    }
    if (more) {
        WakeThread(me);
        return;
    }
    // Reached only with the queue empty, so a quit takes effect after the messages posted before
    // it. A modal loop is ended with the flag left up, so the loop outside it gets the quit as
    // well. With no loop running, the quit stays pending.
    if (me.quitPosted && !me.loops.empty()) {
        ModalLoop top = me.loops.back();
        if (!top.modal) me.quitPosted = false;  // the main loop takes the quit; modal loops pass it on
        if (top.loop) top.loop->exit(me.quitCode);
        return;
    }
    if (idle) RequestIdle();
}

// ----------------------------------------------------------------------------
// Timers

bool NextTimerMessage(ThreadState& me, MSG* out, bool remove, std::chrono::steady_clock::time_point* nextDue) {
    auto now = std::chrono::steady_clock::now();
    TimerRec* best = nullptr;
    for (TimerRec& t : me.timers) {
        // Timers driven by Qt are left out: the bridge queues their messages, and they would
        // otherwise fire twice. Of the others, the one overdue the longest is taken. `nextDue`
        // receives the earliest future time and keeps its zero value if there is none.
        if (t.qtTimer) continue;
        if (t.due <= now) {
            if (!best || t.due < best->due) best = &t;
        } else if (nextDue && (*nextDue == std::chrono::steady_clock::time_point{} || t.due < *nextDue)) {
            *nextDue = t.due;
        }
    }
    if (!best) return false;
    *out = MSG{best->hwnd, WM_TIMER, best->id, reinterpret_cast<LPARAM>(best->proc), NowTicks(), {}};
    // Counted from now, not from the old due time, so ticks that were missed are not made up. A
    // 100 ms timer due at 1000 and taken at 1350 is next due at 1450. Without `remove` it stays
    // due and is found again.
    if (remove) best->due = now + std::chrono::milliseconds(best->elapse);
    return true;
}

void KillWindowTimers(ThreadState& me, HWND h) {
    QueueBridge* b = me.bridge.load();
    for (auto it = me.timers.begin(); it != me.timers.end();) {
        if (it->hwnd == h) {
            // The Qt timer has to be stopped along with its record. WM_TIMER messages already
            // queued are left; once the window is gone, PumpOne and DispatchMessage drop them.
            if (it->qtTimer && b) b->killTimer(it->qtTimer);
            it = me.timers.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace win32ui

using namespace win32ui;

UINT_PTR SetTimer(HWND hWnd, UINT_PTR id, UINT elapse, TIMERPROC proc) {
    ThreadState& me = CurrentThread();
    if (hWnd && OwnerOf(hWnd) != me.tid) {
        SetLastError(OwnerOf(hWnd) ? ERROR_ACCESS_DENIED : ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // At least 10 ms, and at most what fits the int that Qt's startTimer takes.
    if (elapse < 10) elapse = 10;
    if (elapse > 0x7FFFFFFF) elapse = 0x7FFFFFFF;
    if (!hWnd) {
        bool exists = false;
        for (TimerRec& t : me.timers)
            if (!t.hwnd && t.id == id) exists = true;
        // Without a window the id passed in counts only if it names a running thread timer, which
        // is then restarted. Otherwise a free id from 1 to 0x7FFF is picked, starting over at 1
        // and passing by those in use, so callers have to keep the returned id.
        if (!exists || id == 0) {
            // Thread timers get an id of their own.
            do {
                id = me.nextTimerId++;
                if (me.nextTimerId > 0x7FFF) me.nextTimerId = 1;
                exists = false;
                for (TimerRec& t : me.timers)
                    if (!t.hwnd && t.id == id) exists = true;
            } while (exists);
        }
    }
    TimerRec* rec = nullptr;
    for (TimerRec& t : me.timers)
        if (t.hwnd == hWnd && t.id == id) rec = &t;
    if (!rec) {
        me.timers.push_back(TimerRec{});
        rec = &me.timers.back();
        rec->hwnd = hWnd;
        rec->id = id;
    }
    rec->elapse = elapse;
    rec->proc = proc;
    rec->due = std::chrono::steady_clock::now() + std::chrono::milliseconds(elapse);
    // On the UI thread Qt does the timing; on others `due` is looked at by NextTimerMessage. A
    // timer that is set again must lose its old Qt timer first, or both would run.
    if (QueueBridge* b = me.bridge.load()) {
        if (rec->qtTimer) b->killTimer(rec->qtTimer);
        rec->qtTimer = b->startTimer(static_cast<int>(elapse), elapse < 50 ? Qt::PreciseTimer : Qt::CoarseTimer);
    }
    me.cv.notify_all();
    // Zero would mean failure, so a window timer with the id 0 reports 1. Its record and its
    // messages keep the id 0.
    return hWnd ? (id ? id : 1) : id;
}

BOOL KillTimer(HWND hWnd, UINT_PTR id) {
    ThreadState& me = CurrentThread();
    for (auto it = me.timers.begin(); it != me.timers.end(); ++it) {
        if (it->hwnd != hWnd || it->id != id) continue;
        if (it->qtTimer)
            if (QueueBridge* b = me.bridge.load()) b->killTimer(it->qtTimer);
        me.timers.erase(it);
        std::lock_guard lk(me.m);
        // A tick that is already queued goes too, so no WM_TIMER for this timer is retrieved from
        // the queue after the call.
        for (auto q = me.posted.begin(); q != me.posted.end();) {
            if (q->message == WM_TIMER && q->hwnd == hWnd && q->wParam == id)
                q = me.posted.erase(q);
            else
                ++q;
        }
        return TRUE;
    }
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
}

// ----------------------------------------------------------------------------
// Public message functions

namespace {
// SendMessage to a window of another process or to every top-level window.
[[gnu::noinline]] LRESULT SendRemoteOrBroadcast(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (win32::ipc::IsRemoteWindow(hWnd)) return win32::ipc::SendRemoteMessage(hWnd, msg, wParam, lParam);
    if (hWnd == HWND_BROADCAST) {
        std::vector<HWND> tops;
        {
            // The list is copied and the lock released before sending, because the procedures may
            // create or destroy windows. A window that has gone by its turn is simply not called.
            std::lock_guard lk(TreeLock());
            tops = TopLevelList();
        }
        for (HWND h : tops) SendToWindow(h, msg, wParam, lParam);
        return 0;
    }
    return SendToWindow(hWnd, msg, wParam, lParam);
}
} // namespace

LRESULT SendMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Handles of this process's windows fit in 31 bits (see handles.cpp); only
    // others can be windows of another process.
    if ((reinterpret_cast<uintptr_t>(hWnd) >> 31) != 0 || hWnd == HWND_BROADCAST) [[unlikely]]
        return SendRemoteOrBroadcast(hWnd, msg, wParam, lParam);
    return SendToWindow(hWnd, msg, wParam, lParam);
}

LRESULT SendMessageTimeout(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT flags, UINT timeoutMs,
                           PDWORD_PTR result) {
    if (result) *result = 0;
    if (win32::ipc::IsRemoteWindow(hWnd)) {
        BOOL delivered = FALSE;
        LRESULT r = win32::ipc::SendRemoteMessage(hWnd, msg, wParam, lParam, timeoutMs, &delivered);
        if (!delivered) return 0;
        if (result) *result = static_cast<DWORD_PTR>(r);
        return 1;
    }
    DWORD owner = OwnerOf(hWnd);
    if (owner == 0) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    LRESULT r;
    // The timeout applies only across threads. A window of this thread is called directly and
    // takes as long as it takes.
    if (owner == CurrentThreadId()) {
        r = SendToWindow(hWnd, msg, wParam, lParam);
    } else {
        bool timedOut = false;
        r = SendCross(owner, hWnd, msg, wParam, lParam, timeoutMs, true, &timedOut, false);
        if (timedOut) {
            SetLastError(ERROR_TIMEOUT);
            return 0;
        }
    }
    if (result) *result = static_cast<DWORD_PTR>(r);
    return 1;
}

BOOL SendNotifyMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    DWORD owner = OwnerOf(hWnd);
    if (owner == 0) return FALSE;
    if (owner == CurrentThreadId()) {
        SendToWindow(hWnd, msg, wParam, lParam);
        return TRUE;
    }
    // Returns as soon as the message is queued. Nothing is copied here, so memory that `lParam`
    // points to has to stay valid until the receiver has handled it.
    SendCross(owner, hWnd, msg, wParam, lParam, 0, false, nullptr, true);
    return TRUE;
}

BOOL PostMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if ((reinterpret_cast<uintptr_t>(hWnd) >> 31) != 0 && win32::ipc::IsRemoteWindow(hWnd))
        return win32::ipc::PostRemoteMessage(hWnd, msg, wParam, lParam);
    if (hWnd == nullptr) return PostThreadMessage(CurrentThreadId(), msg, wParam, lParam);
    if (hWnd == HWND_BROADCAST) {
        std::vector<HWND> tops;
        {
            std::lock_guard lk(TreeLock());
            tops = TopLevelList();
        }
        for (HWND h : tops) PostMessage(h, msg, wParam, lParam);
        return TRUE;
    }
    DWORD owner = OwnerOf(hWnd);
    if (owner == 0) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    MSG m{hWnd, msg, wParam, lParam, NowTicks(), {}};
    // A post to one of this thread's own windows needs no search of the threads.
    if (owner == CurrentThreadId()) return PostToThread(CurrentThread(), m) ? TRUE : FALSE;
    std::shared_ptr<ThreadState> target = FindThread(owner);
    if (!target) return FALSE;
    return PostToThread(*target, m) ? TRUE : FALSE;
}

BOOL PostThreadMessage(DWORD threadId, UINT msg, WPARAM wParam, LPARAM lParam) {
    // A thread has no queue until it has called CurrentThread itself, through one of the message
    // functions for instance; before that, posting to it fails.
    std::shared_ptr<ThreadState> target = FindThread(threadId);
    if (!target) {
        SetLastError(1444);  // ERROR_INVALID_THREAD_ID
        return FALSE;
    }
    MSG m{nullptr, msg, wParam, lParam, NowTicks(), {}};
    return PostToThread(*target, m) ? TRUE : FALSE;
}

void PostQuitMessage(int exitCode) {
    ThreadState& me = CurrentThread();
    {
        std::lock_guard lk(me.m);
        // The quit is a flag, not a queued message. PeekMessage and GetMessage look at it only
        // after the posted messages, so those come first. Calling this again before it is taken
        // just replaces the exit code.
        me.quitPosted = true;
        me.quitCode = exitCode;
    }
    WakeThread(me);
}

// The order is fixed: sends from other threads, posted messages, the quit, timers, and painting
// last. Sends are answered even if nothing is then found.
BOOL PeekMessage(LPMSG msg, HWND hWnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
    ThreadState& me = CurrentThread();
    ProcessIncomingSends(me);
    bool remove = (removeFlags & PM_REMOVE) != 0;
    if (TakePosted(me, msg, hWnd, filterMin, filterMax, remove)) {
        if (remove) OnRetrieved(me, *msg);
        return TRUE;
    }
    {
        std::lock_guard lk(me.m);
        if (me.quitPosted) {
            *msg = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(me.quitCode), 0, NowTicks(), {}};
            if (remove) me.quitPosted = false;
            return TRUE;
        }
    }
    if ((filterMin == 0 && filterMax == 0) || (WM_TIMER >= filterMin && WM_TIMER <= filterMax)) {
        if (NextTimerMessage(me, msg, remove, nullptr)) return TRUE;
    }
    if (TakePaint(me, msg, hWnd, filterMin, filterMax)) return TRUE;
    return FALSE;
}

BOOL GetMessage(LPMSG msg, HWND hWnd, UINT filterMin, UINT filterMax) {
    ThreadState& me = CurrentThread();
    // Counts the callers that are retrieving messages themselves. While the count is above zero, a
    // DrainUiQueue started from processEvents below answers sends but leaves the posted messages
    // for this caller to return.
    struct PumpGuard {
        ThreadState& s;
        explicit PumpGuard(ThreadState& st) : s(st) { ++s.explicitPump; }
        ~PumpGuard() { --s.explicitPump; }
    } guard(me);
    for (;;) {
        ProcessIncomingSends(me);
        if (TakePosted(me, msg, hWnd, filterMin, filterMax, true)) {
            OnRetrieved(me, *msg);
            return msg->message != WM_QUIT;
        }
        {
            std::lock_guard lk(me.m);
            if (me.quitPosted) {
                me.quitPosted = false;
                *msg = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(me.quitCode), 0, NowTicks(), {}};
                return FALSE;
            }
        }
        std::chrono::steady_clock::time_point nextDue{};
        if ((filterMin == 0 && filterMax == 0) || (WM_TIMER >= filterMin && WM_TIMER <= filterMax)) {
            if (NextTimerMessage(me, msg, true, &nextDue)) return TRUE;
        }
        if (TakePaint(me, msg, hWnd, filterMin, filterMax)) return TRUE;
        if (me.bridge.load() && IsUiThread()) {
            // The UI thread waits inside Qt's loop, so window system events and Qt's timers go on.
            // What they queue is picked up on the next round.
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
            continue;
        }
        unsigned seq = me.workSeq.load(std::memory_order_acquire);
        for (int i = 0; i < 4000 && me.workSeq.load(std::memory_order_acquire) == seq; ++i) __builtin_ia32_pause();
        std::unique_lock lk(me.m);
        // Pending paints need no test of their own: they were looked for just before, and a paint
        // caused by another thread arrives as a posted WM_NULL (see OnRetrieved). When `nextDue`
        // passes, the wait ends and the next round finds the timer.
        auto ready = [&] { return !me.incoming.empty() || !me.posted.empty() || me.quitPosted; };
        if (ready()) continue;
        if (nextDue != std::chrono::steady_clock::time_point{})
            me.cv.wait_until(lk, nextDue, ready);
        else
            me.cv.wait(lk, ready);
    }
}

BOOL WaitMessage() {
    ThreadState& me = CurrentThread();
    if (me.bridge.load() && IsUiThread()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
        return TRUE;
    }
    std::chrono::steady_clock::time_point nextDue{};
    MSG dummy;
    // A timer that is already due ends the wait at once, and is left due for the caller to
    // retrieve.
    if (NextTimerMessage(me, &dummy, false, &nextDue)) return TRUE;
    std::unique_lock lk(me.m);
    auto ready = [&] { return !me.incoming.empty() || !me.posted.empty() || me.quitPosted; };
    if (nextDue != std::chrono::steady_clock::time_point{})
        me.cv.wait_until(lk, nextDue, ready);
    else
        me.cv.wait(lk, ready);
    return TRUE;
}

namespace {
// Used for keys that came without text. A letter follows Shift ('A' gives "a" without it),
// VK_NUMPAD5 gives '0' + 5 = "5", and 0 means no character, as for a digit with Shift, whose sign
// depends on the keyboard layout.
int TranslateFallbackChar(UINT vk, bool shift) {
    if (vk >= 'A' && vk <= 'Z') return shift ? static_cast<int>(vk) : static_cast<int>(vk - 'A' + 'a');
    if (vk >= '0' && vk <= '9' && !shift) return static_cast<int>(vk);
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return static_cast<int>('0' + vk - VK_NUMPAD0);
    switch (vk) {
    case VK_SPACE: return ' ';
    case VK_RETURN: return '\r';
    case VK_ESCAPE: return 0x1B;
    case VK_BACK: return 0x08;
    case VK_TAB: return '\t';
    case VK_ADD: return '+';
    case VK_SUBTRACT: return '-';
    case VK_MULTIPLY: return '*';
    case VK_DIVIDE: return '/';
    case VK_DECIMAL: return '.';
    default: return 0;
    }
}
} // namespace

BOOL TranslateMessage(const MSG* msg) {
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
    if (msg->lParam & kCharsPosted) return FALSE;  // its characters are already queued
    UINT charMsg = msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
    ThreadState& me = CurrentThread();
    std::string text;
    if (t_pendingVk == msg->wParam && !t_pendingText.empty()) {
        text = t_pendingText;
    } else {
        if (me.keyState[VK_CONTROL] & 0x80) {
            // Ctrl+letter gives the control character, as on Windows.
            if (msg->wParam >= 'A' && msg->wParam <= 'Z') text.push_back(static_cast<char>(msg->wParam - 'A' + 1));
        } else {
            int ch = TranslateFallbackChar(static_cast<UINT>(msg->wParam), (me.keyState[VK_SHIFT] & 0x80) != 0);
            if (ch) text.push_back(static_cast<char>(ch));
        }
    }
    // The pending text is used once. Left in place, it would be given to the next press of the
    // same key too. The copy in the translated pair is what PendingKeyText returns from now on.
    t_pendingVk = 0;
    t_pendingText.clear();
    t_translatedVk = static_cast<UINT>(msg->wParam);
    t_translatedText = text;
    if (text.empty()) return FALSE;
    // Each byte of the UTF-8 text is one character message (multi-byte
    // characters arrive as their lead byte followed by the trail bytes).
    std::lock_guard lk(me.m);
    // An "é", for instance, is the bytes 0xC3 0xA9 and becomes two messages. They go to the back
    // of the queue with the key's own time and position, after whatever was posted earlier.
    for (unsigned char c : text)
        me.posted.push_back(MSG{msg->hwnd, charMsg, c, msg->lParam, msg->time, msg->pt});
    me.cv.notify_all();
    if (QueueBridge* b = me.bridge.load())
        if (!me.wakePending.exchange(true)) QCoreApplication::postEvent(b, new QEvent(kWakeEvent));
    return TRUE;
}

LRESULT DispatchMessage(const MSG* msg) {
    if (!msg) return 0;
    if (msg->message == WM_TIMER && msg->lParam != 0) {
        auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
        // The window may have been destroyed while the tick was queued; its timer procedure is not
        // called then.
        if (msg->hwnd && !IsWindow(msg->hwnd)) return 0;
        proc(msg->hwnd, WM_TIMER, msg->wParam, msg->time);
        return 0;
    }
    if (!msg->hwnd) return 0;
    DWORD owner = 0;
    WindowRec* rec = LookupForThread(msg->hwnd, CurrentThreadId(), &owner);
    if (!rec) return 0;  // gone, or another thread's window
    if (msg->message == WM_PAINT) {
        // Painting goes through PaintNow instead of straight to the window procedure.
        PaintNow(msg->hwnd);
        return 0;
    }
    return CallWindowOf(rec, msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

// True only while a message sent by another thread is being handled: a send within one thread
// calls the procedure directly and never enters `receiving`.
BOOL InSendMessage() { return CurrentThread().receiving.empty() ? FALSE : TRUE; }

DWORD InSendMessageEx(LPVOID) { return CurrentThread().receiving.empty() ? ISMEX_NOSEND : ISMEX_SEND; }

BOOL ReplyMessage(LRESULT result) {
    ThreadState& me = CurrentThread();
    if (me.receiving.empty()) return FALSE;
    // The innermost send is the one answered. Its sender goes on at once while the handler here is
    // still running, and `replied` keeps ProcessIncomingSends from answering a second time.
    SentMessage* sm = me.receiving.back();
    if (sm->replied) return FALSE;
    Reply(*sm, result);
    sm->replied = true;
    return TRUE;
}

DWORD GetQueueStatus(UINT flags) {
    ThreadState& me = CurrentThread();
    DWORD st = 0;
    {
        std::lock_guard lk(me.m);
        if (!me.posted.empty()) st |= QS_POSTMESSAGE;
        if (!me.incoming.empty()) st |= QS_SENDMESSAGE;
    }
    MSG dummy;
    if (NextTimerMessage(me, &dummy, false, nullptr)) st |= QS_TIMER;
    if (!me.paintPending.empty()) st |= QS_PAINT;
    st &= flags;
    // The same flags go into both halves of the result, after those not asked for are masked out.
    // Nothing is taken from the queue by asking.
    return MAKELONG(st, st);
}

DWORD GetMessageTime() { return CurrentThread().msgTime; }

DWORD GetMessagePos() {
    ThreadState& me = CurrentThread();
    // Each coordinate is cut to 16 bits. A position left of or above the origin is negative, -5
    // becoming 0xFFFB, so callers have to read the halves as signed.
    return static_cast<DWORD>(MAKELONG(static_cast<WORD>(me.msgPos.x), static_cast<WORD>(me.msgPos.y)));
}

UINT RegisterWindowMessage(LPCSTR name) {
    static std::mutex m;
    static std::unordered_map<std::string, UINT> names;
    static UINT next = 0xC000;
    if (!name || !*name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string key(name);
    // Names are compared without regard to case, so "MyMessage" and "MYMESSAGE" share one number.
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::lock_guard lk(m);
    auto it = names.find(key);
    if (it != names.end()) return it->second;
    // Numbers run from 0xC000 to 0xFFFF in order of first registration in this process, which
    // allows 16,384 names. They are never given back; once they are used up, known names still
    // work and new ones get 0.
    if (next > 0xFFFF) return 0;
    UINT v = next++;
    names.emplace(key, v);
    return v;
}
