// Qt peers of visible windows.
#include "core/peer.h"
#include <QCursor>
#include "gdi/dc_backend.h"
#include "wndpeer.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QPaintEvent>
#include <QWheelEvent>
#include <QWindow>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>

#include <sys/mman.h>
#include <unistd.h>

namespace win32ui {

namespace {

bool ActivatesEveryShownWindow() {
    static const bool every = QGuiApplication::platformName() == QLatin1String("offscreen") ||
                              QGuiApplication::platformName() == QLatin1String("minimal");
    return every;
}

thread_local bool t_syncing = false;

struct SyncGuard {
    bool old;
    SyncGuard() : old(t_syncing) { t_syncing = true; }
    ~SyncGuard() { t_syncing = old; }
};

// Peers live on the user-interface thread; what another thread asks of them
// runs there later, by window handle (the window may be gone by then).
void OnUi(std::function<void()> fn) {
    if (QCoreApplication* app = QCoreApplication::instance()) QMetaObject::invokeMethod(app, std::move(fn), Qt::QueuedConnection);
}

void OnUiByHandle(HWND h, void (*fn)(WindowRec*)) {
    OnUi([h, fn] {
        std::lock_guard lk(TreeLock());
        if (WindowRec* r = Lookup(h)) fn(r);
    });
}

} // namespace

// Input to the peer of a window of another thread: posted to that thread's
// queue as the window's messages (its procedure never runs here).
bool PostForeignInput(HWND h, QWidget* w, QEvent* e) {
    RECT client{};
    {
        std::lock_guard lk(TreeLock());
        WindowRec* r = Lookup(h);
        if (!r) return true;
        client = r->client;
    }
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
        auto* me = static_cast<QMouseEvent*>(e);
        QPoint p = (me->position() * PixelScale()).toPoint() - QPoint(client.left, client.top);
        UINT msg = WM_MOUSEMOVE;
        const bool press = e->type() == QEvent::MouseButtonPress, dbl = e->type() == QEvent::MouseButtonDblClick;
        if (e->type() != QEvent::MouseMove) {
            Qt::MouseButton b = me->button();
            UINT base = b == Qt::RightButton ? WM_RBUTTONDOWN : b == Qt::MiddleButton ? WM_MBUTTONDOWN : WM_LBUTTONDOWN;
            if (b != Qt::LeftButton && b != Qt::RightButton && b != Qt::MiddleButton) return true;
            msg = press ? base : dbl ? base + 2 : base + 1;
            if (dbl && !(GetClassLongPtr(h, GCL_STYLE) & CS_DBLCLKS)) msg = base;
        }
        PostMessage(h, msg, MouseKeyFlags(me->buttons(), me->modifiers()), MAKELPARAM(p.x(), p.y()));
        return true;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto* ke = static_cast<QKeyEvent*>(e);
        UINT vk = VirtualKeyOf(ke);
        const bool down = e->type() == QEvent::KeyPress;
        LPARAM lp = 1 | (down ? 0 : (static_cast<LPARAM>(3) << 30));
        // The typed text goes with the key (its UTF-8 bytes, lead byte
        // first); control combinations are left to TranslateMessage.
        QByteArray text = down && !(ke->modifiers() & Qt::ControlModifier) ? ke->text().toUtf8() : QByteArray();
        if (!text.isEmpty() && static_cast<unsigned char>(text[0]) < 0x20) text.clear();
        if (vk) PostMessage(h, down ? WM_KEYDOWN : WM_KEYUP, vk, text.isEmpty() ? lp : (lp | kCharsPosted));
        for (char c : text) PostMessage(h, WM_CHAR, static_cast<unsigned char>(c), 1);
        return true;
    }
    case QEvent::InputMethod: {
        // Text an input method composed (Chinese, for one) as characters.
        QByteArray text = static_cast<QInputMethodEvent*>(e)->commitString().toUtf8();
        for (char c : text) PostMessage(h, WM_CHAR, static_cast<unsigned char>(c), 1);
        return true;
    }
    case QEvent::Wheel: {
        auto* we = static_cast<QWheelEvent*>(e);
        QPoint g = (we->globalPosition() * PixelScale()).toPoint();
        int delta = we->angleDelta().y();
        PostMessage(h, WM_MOUSEWHEEL, MAKEWPARAM(MouseKeyFlags(we->buttons(), we->modifiers()), static_cast<WORD>(static_cast<short>(delta))),
                    MAKELPARAM(g.x(), g.y()));
        return true;
    }
    default:
        (void)w;
        return false;
    }
}

namespace {

// Event filter on widgets adopted from the controls (their own Qt widgets):
// focus and activation reach the window core.
class AdoptedFilter : public QObject {
public:
    bool eventFilter(QObject* o, QEvent* e) override {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w) return false;
        HWND h = HwndOfWidget(w);
        if (!h || !IsWindow(h)) return false;
        if (e->type() == QEvent::FocusIn && !t_syncing) SetFocusInternal(h, true);
        return false;
    }
};

AdoptedFilter* Filter() {
    static AdoptedFilter* f = new AdoptedFilter;
    return f;
}

void UpdateKeyStateFromModifiers(ThreadState& me, Qt::KeyboardModifiers mods) {
    auto set = [&](int vk, bool down) {
        if (down)
            me.keyState[vk] |= 0x80;
        else
            me.keyState[vk] &= static_cast<BYTE>(~0x80);
    };
    set(VK_SHIFT, mods & Qt::ShiftModifier);
    set(VK_CONTROL, mods & Qt::ControlModifier);
    set(VK_MENU, mods & Qt::AltModifier);
}

} // namespace

bool& SyncingPeers() { return t_syncing; }

namespace {
thread_local unsigned long t_paints = 0;
} // namespace

unsigned long PeerPaintCount() { return t_paints; }

Qt::MouseButtons& HeldMouseButtons() {
    thread_local Qt::MouseButtons held;
    return held;
}

const QEvent*& KeyTakenByControl() {
    thread_local const QEvent* taken = nullptr;
    return taken;
}

HWND HwndOfWidget(const QWidget* w) {
    if (!w) return nullptr;
    QVariant v = w->property("win32_hwnd");
    return v.isValid() ? reinterpret_cast<HWND>(static_cast<quintptr>(v.toULongLong())) : nullptr;
}

WPARAM MouseKeyFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods) {
    WPARAM f = 0;
    if (buttons & Qt::LeftButton) f |= MK_LBUTTON;
    if (buttons & Qt::RightButton) f |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton) f |= MK_MBUTTON;
    if (mods & Qt::ShiftModifier) f |= MK_SHIFT;
    if (mods & Qt::ControlModifier) f |= MK_CONTROL;
    return f;
}

UINT VirtualKeyOf(const QKeyEvent* e) {
    int k = e->key();
    bool keypad = e->modifiers() & Qt::KeypadModifier;
    if (k >= Qt::Key_A && k <= Qt::Key_Z) return static_cast<UINT>('A' + (k - Qt::Key_A));
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return keypad ? static_cast<UINT>(VK_NUMPAD0 + (k - Qt::Key_0)) : static_cast<UINT>('0' + (k - Qt::Key_0));
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return static_cast<UINT>(VK_F1 + (k - Qt::Key_F1));
    switch (k) {
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_End: return VK_END;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_Meta: return VK_LWIN;
    case Qt::Key_CapsLock: return VK_CAPITAL;
    case Qt::Key_NumLock: return VK_NUMLOCK;
    case Qt::Key_ScrollLock: return VK_SCROLL;
    case Qt::Key_Pause: return VK_PAUSE;
    case Qt::Key_Print: return VK_SNAPSHOT;
    case Qt::Key_Menu: return VK_APPS;
    case Qt::Key_Help: return VK_HELP;
    case Qt::Key_Clear: return VK_CLEAR;
    case Qt::Key_Plus: return keypad ? VK_ADD : VK_OEM_PLUS;
    case Qt::Key_Minus: return keypad ? VK_SUBTRACT : VK_OEM_MINUS;
    case Qt::Key_Asterisk: return keypad ? VK_MULTIPLY : static_cast<UINT>('8');
    case Qt::Key_Slash: return keypad ? VK_DIVIDE : VK_OEM_2;
    case Qt::Key_Period: return keypad ? VK_DECIMAL : VK_OEM_PERIOD;
    case Qt::Key_Comma: return VK_OEM_COMMA;
    case Qt::Key_Equal: return VK_OEM_PLUS;
    case Qt::Key_Semicolon:
    case Qt::Key_Colon: return VK_OEM_1;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde: return VK_OEM_3;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft: return VK_OEM_4;
    case Qt::Key_Backslash:
    case Qt::Key_Bar: return VK_OEM_5;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight: return VK_OEM_6;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl: return VK_OEM_7;
    case Qt::Key_Exclam: return '1';
    case Qt::Key_At: return '2';
    case Qt::Key_NumberSign: return '3';
    case Qt::Key_Dollar: return '4';
    case Qt::Key_Percent: return '5';
    case Qt::Key_AsciiCircum: return '6';
    case Qt::Key_Ampersand: return '7';
    case Qt::Key_ParenLeft: return '9';
    case Qt::Key_ParenRight: return '0';
    case Qt::Key_Underscore: return VK_OEM_MINUS;
    case Qt::Key_Less: return VK_OEM_COMMA;
    case Qt::Key_Greater: return VK_OEM_PERIOD;
    case Qt::Key_Question: return VK_OEM_2;
    default: return VK_PROCESSKEY;
    }
}

// WM_PARENTNOTIFY for a mouse press in `child`: each parent up the chain hears
// it, with the point in its own client coordinates, until a window that is
// not a child or has WS_EX_NOPARENTNOTIFY.
static void SendParentNotify(HWND child, UINT button, POINT screen) {
    for (HWND w = child; w && IsWindow(w);) {
        const LONG_PTR style = GetWindowLongPtr(w, GWL_STYLE), ex = GetWindowLongPtr(w, GWL_EXSTYLE);
        if (!(style & WS_CHILD) || (ex & WS_EX_NOPARENTNOTIFY)) break;
        HWND parent = GetParent(w);
        if (!parent) break;
        POINT pt = screen;
        ScreenToClient(parent, &pt);
        SendMessage(parent, WM_PARENTNOTIFY, MAKEWPARAM(button, 0), MAKELPARAM(pt.x, pt.y));
        w = parent;
    }
}

bool DeliverMouseEvent(HWND h, QWidget* w, QMouseEvent* e, int kind) {
    ThreadState& me = CurrentThread();
    UpdateKeyStateFromModifiers(me, e->modifiers());
    HeldMouseButtons() = e->buttons();
    QPoint global = (e->globalPosition() * PixelScale()).toPoint();
    POINT screen{global.x(), global.y()};
    // Positions stay inside a cursor clip.
    if (ClampToCursorClip(&screen) && e->type() == QEvent::MouseMove) QCursor::setPos(screen.x, screen.y);
    HWND target = me.capture;
    if (!target) {
        // Without capture the message goes to the window under the mouse (Qt
        // keeps sending to the pressed widget while a button is down).
        QPoint local = e->position().toPoint();
        target = w->rect().contains(local) ? h : WindowFromPoint(screen);
        if (!target) target = h;
        // Descend to a child window under the point that has no peer of its own.
        for (;;) {
            POINT cp = screen;
            ScreenToClient(target, &cp);
            HWND c = ChildWindowFromPoint(target, cp);
            if (!c || c == target || !IsWindowVisible(c)) break;
            target = c;
        }
    }
    if (!target || !IsWindow(target)) return false;
    Qt::MouseButton b = e->button();
    UINT down = WM_LBUTTONDOWN, up = WM_LBUTTONUP, dbl = WM_LBUTTONDBLCLK;
    if (b == Qt::RightButton) {
        down = WM_RBUTTONDOWN;
        up = WM_RBUTTONUP;
        dbl = WM_RBUTTONDBLCLK;
    } else if (b == Qt::MiddleButton) {
        down = WM_MBUTTONDOWN;
        up = WM_MBUTTONUP;
        dbl = WM_MBUTTONDBLCLK;
    } else if (kind != 3 && b != Qt::LeftButton) {
        return false;
    }
    UINT msg = kind == 0 ? down : kind == 1 ? up : kind == 2 ? dbl : WM_MOUSEMOVE;
    if (kind == 2 && !(GetClassLongPtr(target, GCL_STYLE) & CS_DBLCLKS)) msg = down;
    int hit = HTCLIENT;
    if (!me.capture) hit = static_cast<int>(SendMessage(target, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y)));
    if (hit == HTNOWHERE || hit == HTTRANSPARENT || hit == HTERROR) return true;
    if (!IsWindow(target)) return true;
    if (kind == 0 || kind == 2) {
        // A press in a child window is told to its parents first (a double
        // click as the press it is).
        SendParentNotify(target, down, screen);
        if (!IsWindow(target)) return true;
    }
    if (kind != 1 && kind != 3) {
        HWND top = TopLevelOf(target);
        LRESULT ma = SendMessage(target, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top), MAKELPARAM(hit, msg));
        if (ma != MA_NOACTIVATE && ma != MA_NOACTIVATEANDEAT && top && me.active != top) ActivateInternal(top, false);
        if (ma == MA_ACTIVATEANDEAT || ma == MA_NOACTIVATEANDEAT) return true;
        if (!IsWindow(target)) return true;
    }
    if (hit == HTCLIENT || hit == HTERROR) {
        SendMessage(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target), MAKELPARAM(HTCLIENT, msg));
        if (!IsWindow(target)) return true;
    }
    WPARAM flags = MouseKeyFlags(e->buttons(), e->modifiers());
    MSG m{};
    m.time = NowTicks();
    m.pt = screen;
    m.hwnd = target;
    if (hit != HTCLIENT) {
        m.message = msg - WM_MOUSEMOVE + WM_NCMOUSEMOVE;
        m.wParam = static_cast<WPARAM>(hit);
        m.lParam = MAKELPARAM(screen.x, screen.y);
    } else {
        POINT cp = screen;
        ScreenToClient(target, &cp);
        m.message = msg;
        m.wParam = flags;
        m.lParam = MAKELPARAM(cp.x, cp.y);
    }
    me.lastMouseWnd = target;
    PumpOne(m);
    if (msg != WM_MOUSEMOVE) RequestIdle();
    return true;
}

bool DeliverWheelEvent(HWND h, QWidget* w, QWheelEvent* e) {
    ThreadState& me = CurrentThread();
    UpdateKeyStateFromModifiers(me, e->modifiers());
    QPoint g = e->globalPosition().toPoint();
    int delta = e->angleDelta().y();
    UINT msg = WM_MOUSEWHEEL;
    if (delta == 0) {
        delta = e->angleDelta().x();
        msg = WM_MOUSEHWHEEL;
    }
    HWND target = me.focus && IsWindow(me.focus) && !w->rect().contains(e->position().toPoint()) ? me.focus : h;
    WPARAM flags = MouseKeyFlags(e->buttons(), e->modifiers());
    MSG m{target, msg, MAKEWPARAM(flags, static_cast<WORD>(static_cast<short>(delta))), MAKELPARAM(g.x(), g.y()),
          NowTicks(), POINT{g.x(), g.y()}};
    PumpOne(m);
    return true;
}

bool DeliverKeyEvent(HWND h, QKeyEvent* e, bool press) {
    ThreadState& me = CurrentThread();
    UINT vk = VirtualKeyOf(e);
    UpdateKeyStateFromModifiers(me, e->modifiers());
    if (press)
        me.keyState[vk & 0xFF] |= 0x80;
    else
        me.keyState[vk & 0xFF] &= static_cast<BYTE>(~0x80);
    if (press && !e->isAutoRepeat() && vk < 256) me.keyState[vk] ^= 0x01;  // toggle bit
    bool alt = (e->modifiers() & Qt::AltModifier) && !(e->modifiers() & Qt::ControlModifier);
    UINT msg = press ? ((alt || vk == VK_F10) ? WM_SYSKEYDOWN : WM_KEYDOWN) : ((alt || vk == VK_F10) ? WM_SYSKEYUP : WM_KEYUP);
    HWND target = me.focus && IsWindow(me.focus) ? me.focus : h;
    if (!target) return false;
    UINT scan = static_cast<UINT>(e->nativeScanCode() & 0xFF);
    LPARAM lp = 1 | (static_cast<LPARAM>(scan) << 16);
    bool extended = vk == VK_INSERT || vk == VK_DELETE || vk == VK_HOME || vk == VK_END || vk == VK_PRIOR ||
                    vk == VK_NEXT || (vk >= VK_LEFT && vk <= VK_DOWN) || vk == VK_DIVIDE;
    if (extended) lp |= 1 << 24;
    if (alt) lp |= 1 << 29;
    if (press && e->isAutoRepeat()) lp |= 1 << 30;
    if (!press) lp |= (1 << 30) | (static_cast<LPARAM>(1) << 31);
    if (press) {
        QByteArray text = e->text().toUtf8();
        std::string t(text.constData(), static_cast<size_t>(text.size()));
        if (vk == VK_DELETE) t.clear();  // Delete gives no character on Windows
        SetPendingKeyText(vk, t);
    }
    // A keyboard hook (an open menu's) may keep the key from the window.
    if (RunKeyboardHooks(vk, lp)) {
        SetPendingKeyText(0, std::string());
        return true;
    }
    MSG m{target, msg, vk, lp, NowTicks(), {}};
    PumpOne(m);
    SetPendingKeyText(0, std::string());
    RequestIdle();
    return true;
}

bool IsUnswitchableTopLevel(const WindowRec* rec) {
    if (rec->parent) return false;
    if (rec->exStyle & WS_EX_NOACTIVATE) return true;
    return (rec->exStyle & WS_EX_TOOLWINDOW) && (rec->style & WS_CAPTION) != WS_CAPTION;
}

bool ActivatedOnlyWhenAsked(HWND h) {
    std::lock_guard lk(TreeLock());
    WindowRec* r = Lookup(h);
    return r && IsUnswitchableTopLevel(r);
}

// ----------------------------------------------------------------------------

PeerWidget::PeerWidget(HWND hwnd, QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags), hwnd_(hwnd) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_InputMethodEnabled);
    setAttribute(Qt::WA_KeyCompression, false);
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    setContextMenuPolicy(Qt::PreventContextMenu);
    setProperty("win32_hwnd", static_cast<qulonglong>(reinterpret_cast<quintptr>(hwnd)));
}

bool PeerWidget::event(QEvent* e) {
    if (!hwnd_ || !IsWindow(hwnd_)) return QWidget::event(e);
    if (OwnerOf(hwnd_) != CurrentThreadId()) {
        if (PostForeignInput(hwnd_, this, e)) return true;
        return QWidget::event(e);
    }
    try {
        switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            if (e == KeyTakenByControl()) {
                e->accept();  // a control's key its widget did not use: already heard
                return true;
            }
            return DeliverKeyEvent(hwnd_, static_cast<QKeyEvent*>(e), e->type() == QEvent::KeyPress);
        case QEvent::ShortcutOverride:
            e->accept();  // every key reaches the window as a message
            return true;
        case QEvent::WindowActivate:
            // Sent to every widget of the window; only the top-level one stands for it.
            // A window the user cannot switch to is active only when the window
            // layer made it so: the window system's activation of one as it shows
            // (a drop-down under the box being typed in) is not taken; the focus
            // stays where it was and the keyboard goes on to the active window.
            // The offscreen and minimal platforms activate every window they
            // show, also one shown without activation: that is nobody's choice
            // either. While the window layer keeps such a window active itself
            // (an open pop-up), an activation of another window that the window
            // system delivers late (asked for before the pop-up opened) is not
            // taken: the pop-up keeps the keyboard until it closes.
            if (t_syncing || !isWindow()) break;
            if (!ActivatedOnlyWhenAsked(hwnd_) &&
                !(testAttribute(Qt::WA_ShowWithoutActivating) && ActivatesEveryShownWindow())) {
                const HWND active = CurrentThread().active;
                if (!(active && active != hwnd_ && IsWindow(active) && ActivatedOnlyWhenAsked(active)))
                    ActivateInternal(hwnd_, true);
            } else if (HWND active = CurrentThread().active; active && active != hwnd_ && IsWindow(active)) {
                QWidget* peer = nullptr;
                {
                    std::lock_guard lk(TreeLock());
                    if (WindowRec* r = Lookup(active)) peer = r->peer.data();
                }
                if (peer) ActivatePeer(peer);
            }
            break;
        default: break;
        }
        return QWidget::event(e);
    } catch (const std::exception& ex) {
        std::fprintf(stderr, "win32ui: exception in window event: %s\n", ex.what());
        return true;
    }
}

namespace {

// The first time a paint goes to a new backing store image of Qt's, its
// pages are mapped in one call instead of one page fault at a time while the
// windows' images are copied into it (the offscreen and raster platforms'
// stores are images; a large one is a fresh anonymous mapping).
#ifdef MADV_POPULATE_WRITE   // Linux 5.14 and later
void PrefaultTarget(QPainter& p) {
    static const void* lastPrefaulted = nullptr;
    QPaintEngine* engine = p.paintEngine();
    QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image) return;
    const auto* image = static_cast<const QImage*>(device);
    const uchar* bits = image->constBits();
    if (!bits || bits == lastPrefaulted) return;
    lastPrefaulted = bits;
    const size_t bytes = static_cast<size_t>(image->sizeInBytes());
    constexpr size_t kAtLeast = 256 * 1024;
    if (bytes < kAtLeast) return;
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    // Whole pages inside the image only: nothing outside it is touched.
    const auto from = (reinterpret_cast<std::uintptr_t>(bits) + page - 1) & ~(page - 1);
    const auto to = (reinterpret_cast<std::uintptr_t>(bits) + bytes) & ~(page - 1);
    if (to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
}
#else
void PrefaultTarget(QPainter&) {}
#endif

} // namespace

void PeerWidget::paintEvent(QPaintEvent* e) {
    ++t_paints;
    if (!hwnd_ || !IsWindow(hwnd_)) return;
    {
        // What was asked of Qt is being painted: the next request goes to it.
        std::lock_guard lk(TreeLock());
        if (WindowRec* rec = Lookup(hwnd_)) rec->peerAsked.Clear();
    }
    if (OwnerOf(hwnd_) != CurrentThreadId()) {
        // A window of another thread paints there; the peer shows the image
        // it last finished.
        QImage shown;
        {
            std::lock_guard lk(TreeLock());
            if (WindowRec* rec = Lookup(hwnd_)) shown = rec->shown;
        }
        QPainter p(this);
        const double k = PixelScale();
        for (const QRect& r : e->region()) {
            p.fillRect(r, Qt::white);
            if (!shown.isNull()) p.drawImage(QRectF(r), shown, QRectF(r.x() * k, r.y() * k, r.width() * k, r.height() * k));
        }
        return;
    }
    try {
        PaintNow(hwnd_);
    } catch (const std::exception& ex) {
        std::fprintf(stderr, "win32ui: exception while painting: %s\n", ex.what());
    }
    WindowRec* rec = Lookup(hwnd_);
    if (!rec) return;
    QPainter p(this);
    const double k = PixelScale();
    PrefaultTarget(p);
    if (!rec->image.isNull()) {
        // The image is in device pixels: at a scale above 1 each Qt pixel
        // shows k x k of them, drawn 1:1 on the screen.
        win32::gdi::FlushImage(&rec->image);
        // Qt clips a window with visible children to a region, and an image
        // drawn under a region clip is blended span by span on Qt's thread
        // pool. Each rectangle of the update lies inside that region, so a
        // clip of the rectangle alone is the same and takes the plain copy.
        for (const QRect& r : e->region()) {
            p.setClipRect(r);
            p.drawImage(QRectF(r), rec->image, QRectF(r.x() * k, r.y() * k, r.width() * k, r.height() * k));
        }
        p.setClipping(false);
    } else {
        p.fillRect(e->rect(), Qt::white);
    }
    if (k != 1.0) p.scale(1.0 / k, 1.0 / k);
    PaintCaret(hwnd_, p);
}

void PeerWidget::mousePressEvent(QMouseEvent* e) { DeliverMouseEvent(hwnd_, this, e, 0); }
void PeerWidget::mouseReleaseEvent(QMouseEvent* e) { DeliverMouseEvent(hwnd_, this, e, 1); }
void PeerWidget::mouseDoubleClickEvent(QMouseEvent* e) { DeliverMouseEvent(hwnd_, this, e, 2); }
void PeerWidget::mouseMoveEvent(QMouseEvent* e) { DeliverMouseEvent(hwnd_, this, e, 3); }
void PeerWidget::wheelEvent(QWheelEvent* e) { DeliverWheelEvent(hwnd_, this, e); }

void PeerWidget::leaveEvent(QEvent*) {
    if (!hwnd_ || !IsWindow(hwnd_)) return;
    bool post = false;
    {
        std::lock_guard lk(TreeLock());
        WindowRec* r = Lookup(hwnd_);
        if (r && r->trackLeave) {
            r->trackLeave = false;
            post = true;
        }
    }
    if (post) PostMessage(hwnd_, WM_MOUSELEAVE, 0, 0);
}

void PeerWidget::keyPressEvent(QKeyEvent* e) { DeliverKeyEvent(hwnd_, e, true); }
void PeerWidget::keyReleaseEvent(QKeyEvent* e) { DeliverKeyEvent(hwnd_, e, false); }

void PeerWidget::inputMethodEvent(QInputMethodEvent* e) {
    if (!hwnd_ || !IsWindow(hwnd_)) return;
    QByteArray text = e->commitString().toUtf8();
    if (text.isEmpty()) return;
    ThreadState& me = CurrentThread();
    HWND target = me.focus && IsWindow(me.focus) ? me.focus : hwnd_;
    for (char c : text) PostMessage(target, WM_CHAR, static_cast<unsigned char>(c), 1);
}

void PeerWidget::focusInEvent(QFocusEvent*) {
    if (!hwnd_ || t_syncing || !IsWindow(hwnd_)) return;
    SetFocusInternal(hwnd_, true);
}

void PeerWidget::focusOutEvent(QFocusEvent*) {}

void PeerWidget::resizeEvent(QResizeEvent*) {
    if (!hwnd_ || t_syncing || !IsWindow(hwnd_) || !isWindow()) return;
    // The window system resized a top-level window.
    const double k = PixelScale();
    QRect g(std::lround(geometry().x() * k), std::lround(geometry().y() * k), std::lround(geometry().width() * k),
            std::lround(geometry().height() * k));
    RECT r;
    {
        std::lock_guard lk(TreeLock());
        WindowRec* rec = Lookup(hwnd_);
        if (!rec) return;
        r = rec->rect;
    }
    if (g.width() == r.right - r.left && g.height() == r.bottom - r.top) return;
    SyncGuard guard;
    SetWindowPos(hwnd_, nullptr, g.x(), g.y(), g.width(), g.height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

void PeerWidget::moveEvent(QMoveEvent*) {
    if (!hwnd_ || t_syncing || !IsWindow(hwnd_) || !isWindow()) return;
    const double k = PixelScale();
    QRect g(std::lround(geometry().x() * k), std::lround(geometry().y() * k), std::lround(geometry().width() * k),
            std::lround(geometry().height() * k));
    RECT r;
    {
        std::lock_guard lk(TreeLock());
        WindowRec* rec = Lookup(hwnd_);
        if (!rec) return;
        r = rec->rect;
    }
    if (g.x() == r.left && g.y() == r.top) return;
    SyncGuard guard;
    SetWindowPos(hwnd_, nullptr, g.x(), g.y(), 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void PeerWidget::closeEvent(QCloseEvent* e) {
    e->ignore();  // the window decides: WM_SYSCOMMAND SC_CLOSE -> WM_CLOSE -> DestroyWindow
    if (hwnd_ && IsWindow(hwnd_)) PostMessage(hwnd_, WM_SYSCOMMAND, SC_CLOSE, 0);
}

void PeerWidget::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() != QEvent::WindowStateChange || !hwnd_ || t_syncing || !IsWindow(hwnd_) || !isWindow()) return;
    Qt::WindowStates st = windowState();
    SyncGuard guard;
    if (st & Qt::WindowMinimized)
        ShowWindow(hwnd_, SW_SHOWMINNOACTIVE);
    else if (st & Qt::WindowMaximized)
        ShowWindow(hwnd_, SW_SHOWMAXIMIZED);
    else if (IsIconic(hwnd_) || IsZoomed(hwnd_))
        ShowWindow(hwnd_, SW_RESTORE);
}

// ----------------------------------------------------------------------------
// Peer management (TreeLock held by callers where noted in wndcore.h)

namespace {

// The Qt parent and window flags of a window's peer: its parent's peer for a
// child (null while that has none), else a top-level window over its owner's.
Qt::WindowFlags PeerPlace(WindowRec* rec, QWidget** parentW) {
    *parentW = nullptr;
    if (rec->parent) {
        if (WindowRec* p = Lookup(rec->parent)) *parentW = p->peer.data();
        return Qt::Widget;
    }
    Qt::WindowFlags flags = Qt::Window;
    if ((rec->style & WS_POPUP) && (rec->style & WS_CAPTION) != WS_CAPTION) flags |= Qt::FramelessWindowHint;
    if (rec->exStyle & WS_EX_TOOLWINDOW) flags |= Qt::Tool;
    if (rec->exStyle & WS_EX_TOPMOST) flags |= Qt::WindowStaysOnTopHint;
    if (rec->owner)
        if (WindowRec* o = Lookup(rec->owner)) *parentW = o->peer.data();
    return flags;
}

// Peers of the window's descendants that are still to be made (their
// windows had no place for one before), in tree order.
void CreateMissingChildPeers(WindowRec* rec) {
    std::vector<HWND> stack(rec->children.rbegin(), rec->children.rend());
    while (!stack.empty()) {
        WindowRec* c = Lookup(stack.back());
        stack.pop_back();
        if (!c) continue;
        if (!c->peer) CreatePeerNow(c);
        if (!c->peer) continue;
        stack.insert(stack.end(), c->children.rbegin(), c->children.rend());
    }
}

} // namespace

void ReparentPeer(WindowRec* rec) {
    if (!QtAvailable()) return;
    if (!IsUiThread()) return OnUiByHandle(rec->hwnd, &ReparentPeer);
    QWidget* w = rec->peer.data();
    if (!w) {
        // A window that had no peer (it was message-only, or under one) gets
        // one now, and so do its children.
        CreatePeerNow(rec);
        if (rec->peer) CreateMissingChildPeers(rec);
        return;
    }
    if (rec->parent)
        if (WindowRec* p = Lookup(rec->parent); p && !p->peer) CreatePeerNow(p);
    QWidget* parentW = nullptr;
    Qt::WindowFlags flags = PeerPlace(rec, &parentW);
    // The same widget moves, with the widgets of the window's whole subtree
    // (its children in Qt's tree): controls keep their widgets and contents.
    // A window that can have no place on the screen (message-only, or under
    // a window without a peer) keeps its peer hidden and parentless.
    const bool placeless = rec->messageOnly || (rec->parent && !parentW);
    if (placeless) {
        parentW = nullptr;
        flags = Qt::Window;
    }
    const Qt::WindowFlags keep =
        w->windowFlags() & ~(Qt::WindowType_Mask | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    SyncGuard guard;
    w->hide();
    if (w->parentWidget() != parentW || (w->windowFlags() & Qt::WindowType_Mask) != (flags & Qt::WindowType_Mask))
        w->setParent(parentW, flags | keep);
    if (placeless) return;
    if (!rec->parent) w->setWindowTitle(QString::fromStdString(rec->text));
    SyncPeerGeometry(rec);
    SyncPeerVisibility(rec);
    if (rec->parent) RestackPeers(rec->parent);
}

void CreatePeer(WindowRec* rec) {
    if (rec->peer || rec->messageOnly || !QtAvailable()) return;
    WatchQtPopupPresses();
    QWidget* parentW = nullptr;
    Qt::WindowFlags flags = PeerPlace(rec, &parentW);
    if (rec->parent && !parentW) return;
    QWidget* w = PendingPeer();
    SyncGuard guard;
    if (w) {
        PendingPeer() = nullptr;
        w->setParent(parentW, flags | (w->windowFlags() & ~Qt::WindowType_Mask));
        w->setProperty("win32_hwnd", static_cast<qulonglong>(reinterpret_cast<quintptr>(rec->hwnd)));
        w->installEventFilter(Filter());
        rec->ownsPeer = true;
        rec->plainPeer = false;
    } else {
        w = new PeerWidget(rec->hwnd, parentW, flags);
        rec->plainPeer = true;
    }
    rec->peer = w;
    rec->peerAsked.Clear();
    if (!rec->parent) w->setWindowTitle(QString::fromStdString(rec->text));
    w->hide();
    SyncPeerGeometry(rec);
    if (parentW && rec->parent) w->lower();  // new children go to the bottom of their siblings
    w->setEnabled(!(rec->style & WS_DISABLED));
}

void CreatePeerLater(HWND h) { OnUiByHandle(h, &CreatePeerNow); }

void CreatePeerNow(WindowRec* r) {
    if (r->peer || r->messageOnly || !IsUiThread()) return;
    if (r->parent) {
        // A parent whose own peer is still to come gets it first.
        if (WindowRec* p = Lookup(r->parent); p && !p->peer) CreatePeerNow(p);
    }
    CreatePeer(r);
    if (!r->peer) return;
    SyncPeerVisibility(r);
    if (r->parent) RestackPeers(r->parent);
    // What the window's thread painted before its peer existed was never
    // handed over: it paints again.
    InvalidateInternal(r->hwnd, QRegion(), true, false);
}

void DestroyPeer(WindowRec* rec) {
    QWidget* w = rec->peer.data();
    rec->peer = nullptr;
    rec->plainPeer = false;
    rec->peerAsked.Clear();
    if (!w) return;
    if (!IsUiThread()) {
        QPointer<QWidget> later(w);
        OnUi([later] {
            if (!later) return;
            if (auto* pw = dynamic_cast<PeerWidget*>(later.data())) pw->detach();
            later->setProperty("win32_hwnd", QVariant());
            SyncGuard guard;
            later->hide();
            later->deleteLater();
        });
        return;
    }
    if (auto* pw = dynamic_cast<PeerWidget*>(w)) pw->detach();
    w->setProperty("win32_hwnd", QVariant());
    SyncGuard guard;
    w->hide();
    // Children's peers of other windows must not die with this one.
    for (QObject* o : w->children()) {
        auto* cw = qobject_cast<QWidget*>(o);
        if (cw && HwndOfWidget(cw) && IsWindow(HwndOfWidget(cw)) && !cw->isWindow()) {
            // A child window being destroyed too: it goes with the parent.
        }
    }
    w->deleteLater();
}

namespace {

// A top-level window's place is the window system's: it may put the window
// elsewhere than asked (keeping its frame on the screen, for one). The record
// follows, so that screen positions of the mouse and of the window agree.
void FollowSystemPlacement(WindowRec* rec, QWidget* w) {
    if (rec->parent || !w->isWindow() || !w->windowHandle() || !w->isVisible()) return;
    if (rec->style & (WS_MAXIMIZE | WS_MINIMIZE)) return;
    const double k = PixelScale();
    const QPoint at = w->windowHandle()->geometry().topLeft();
    const LONG dx = std::lround(at.x() * k) - rec->rect.left, dy = std::lround(at.y() * k) - rec->rect.top;
    if (dx == 0 && dy == 0) return;
    OffsetRect(&rec->rect, static_cast<int>(dx), static_cast<int>(dy));
}

} // namespace

void SyncPeerGeometry(WindowRec* rec) {
    if (!rec->peer) return;
    if (!IsUiThread()) return OnUiByHandle(rec->hwnd, &SyncPeerGeometry);
    QWidget* w = rec->peer.data();
    if (!w) return;
    QRect g(rec->rect.left, rec->rect.top, rec->rect.right - rec->rect.left, rec->rect.bottom - rec->rect.top);
    if (rec->parent) {
        if (WindowRec* p = Lookup(rec->parent)) g.translate(p->client.left, p->client.top);
    }
    g = ToQtRect(g);
    SyncGuard guard;
    if (w->geometry() != g) {
        rec->peerAsked.Clear();
        w->setGeometry(g);
    }
    FollowSystemPlacement(rec, w);
}

void SyncPeerVisibility(WindowRec* rec) {
    if (!rec->peer) return;
    if (!IsUiThread()) return OnUiByHandle(rec->hwnd, &SyncPeerVisibility);
    QWidget* w = rec->peer.data();
    if (!w) return;
    SyncGuard guard;
    rec->peerAsked.Clear();
    w->setEnabled(!(rec->style & WS_DISABLED));
    bool vis = (rec->style & WS_VISIBLE) != 0;
    // A peer kept for a window with no place on the screen (moved under
    // HWND_MESSAGE or under a window without a peer) stays hidden.
    if (rec->messageOnly || (rec->parent && !w->parentWidget())) vis = false;
    if (vis && !w->isVisibleTo(w->parentWidget() ? w->parentWidget() : w)) {
        if (!rec->parent && (rec->style & WS_MAXIMIZE))
            w->showMaximized();
        else if (!rec->parent && (rec->style & WS_MINIMIZE))
            w->showMinimized();
        else
            w->show();
        FollowSystemPlacement(rec, w);
    } else if (!vis && !w->isHidden()) {
        w->hide();
    }
}

void RestackPeers(HWND parent) {
    if (!IsUiThread()) return OnUi([parent] { RestackPeers(parent); });
    std::lock_guard lk(TreeLock());
    if (!parent) return;  // top-level stacking is the window system's
    WindowRec* p = Lookup(parent);
    if (!p) return;
    SyncGuard guard;
    for (auto it = p->children.rbegin(); it != p->children.rend(); ++it) {
        WindowRec* c = Lookup(*it);
        if (c && c->peer) c->peer->raise();
    }
}

void FocusPeer(QWidget* w) {
    if (!IsUiThread()) {
        QPointer<QWidget> later(w);
        return OnUi([later] { if (later) FocusPeer(later.data()); });
    }
    SyncGuard guard;
    w->setFocus(Qt::OtherFocusReason);
}

void ActivatePeer(QWidget* w) {
    if (!IsUiThread()) {
        QPointer<QWidget> later(w);
        return OnUi([later] { if (later) ActivatePeer(later.data()); });
    }
    SyncGuard guard;
    if (w->isVisible()) w->activateWindow();
}

void GrabPeerMouse(HWND h) {
    if (!IsUiThread()) return;  // a worker's capture is its own: the peer posts the mouse to it anyway
    std::lock_guard lk(TreeLock());
    WindowRec* r = Lookup(h);
    if (r && r->peer && r->peer->isVisible()) r->peer->grabMouse();
}

void ReleasePeerMouse(HWND h) {
    if (!IsUiThread()) return;
    std::lock_guard lk(TreeLock());
    WindowRec* r = Lookup(h);
    if (r && r->peer) r->peer->releaseMouse();
    if (QWidget* g = QWidget::mouseGrabber()) {
        if (HwndOfWidget(g) == h || !HwndOfWidget(g)) g->releaseMouse();
    }
}

void SetPeerState(WindowRec* r, int state) {
    if (!IsUiThread()) {
        HWND h = r->hwnd;
        return OnUi([h, state] {
            std::lock_guard lk(TreeLock());
            if (WindowRec* rec = Lookup(h)) SetPeerState(rec, state);
        });
    }
    QWidget* w = r->peer.data();
    if (!w || r->parent) return;
    SyncGuard guard;
    Qt::WindowStates st = w->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    if (state == 1) st |= Qt::WindowMinimized;
    if (state == 2) st |= Qt::WindowMaximized;
    w->setWindowState(st);
}

void SetPeerTitle(QWidget* w, const std::string& text) {
    if (!IsUiThread()) {
        QPointer<QWidget> later(w);
        return OnUi([later, text] { if (later) later->setWindowTitle(QString::fromStdString(text)); });
    }
    w->setWindowTitle(QString::fromStdString(text));
}

void StartPeerMoveResize(HWND h, bool move, UINT edge) {
    HWND top = TopLevelOf(h);
    QWidget* w = nullptr;
    {
        std::lock_guard lk(TreeLock());
        WindowRec* r = Lookup(top);
        if (r) w = r->peer.data();
    }
    if (!w || !w->windowHandle()) return;
    if (move) {
        w->windowHandle()->startSystemMove();
        return;
    }
    Qt::Edges edges;
    switch (edge) {  // SC_SIZE + WMSZ_ edge
    case 1: edges = Qt::LeftEdge; break;
    case 2: edges = Qt::RightEdge; break;
    case 3: edges = Qt::TopEdge; break;
    case 4: edges = Qt::TopEdge | Qt::LeftEdge; break;
    case 5: edges = Qt::TopEdge | Qt::RightEdge; break;
    case 6: edges = Qt::BottomEdge; break;
    case 7: edges = Qt::BottomEdge | Qt::LeftEdge; break;
    default: edges = Qt::BottomEdge | Qt::RightEdge; break;
    }
    w->windowHandle()->startSystemResize(edges);
}

} // namespace win32ui

// ----------------------------------------------------------------------------
// Extension points (wndpeer.h)

namespace win32ui {

void SetNextWindowPeer(QWidget* widget) { PendingPeer() = widget; }

QWidget* WindowPeer(HWND hWnd) {
    std::lock_guard lk(TreeLock());
    WindowRec* r = Lookup(hWnd);
    return r ? r->peer.data() : nullptr;
}

HWND WindowOfPeer(const QWidget* widget) {
    HWND h = HwndOfWidget(widget);
    return IsWindow(h) ? h : nullptr;
}

bool PreTranslateKey(HWND hWnd, QKeyEvent* e, bool press) {
    if (!IsWindow(hWnd)) return false;
    ThreadState& me = CurrentThread();
    UINT vk = VirtualKeyOf(e);
    if (press)
        me.keyState[vk & 0xFF] |= 0x80;
    else
        me.keyState[vk & 0xFF] &= static_cast<BYTE>(~0x80);
    bool alt = (e->modifiers() & Qt::AltModifier) && !(e->modifiers() & Qt::ControlModifier);
    const UINT message = press ? (alt ? WM_SYSKEYDOWN : WM_KEYDOWN) : (alt ? WM_SYSKEYUP : WM_KEYUP);
    MSG m{hWnd, message, vk, 1, NowTicks(), {}};
    PreTranslateHook pre = GetPreTranslateHook();
    return pre && pre(&m);
}

QImage* WindowImage(HWND hWnd) {
    if (OwnerOf(hWnd) != CurrentThreadId() && !ActsForOwner(hWnd)) return nullptr;
    WindowRec* r = Lookup(hWnd);
    if (!r) return nullptr;
    std::lock_guard lk(TreeLock());
    EnsureImage(r);
    return r->image.isNull() ? nullptr : &r->image;
}

} // namespace win32ui
