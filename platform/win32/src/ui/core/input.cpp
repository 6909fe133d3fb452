// Keyboard state, cursors, the caret and system metrics.
#include "core/icons.h"
#include "core/peer.h"
#include "core/wndcore.h"
#include "win32/icon.h"
#include "win32/winerror.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QPainter>
#include <QStyleHints>
#include <QTimer>

namespace win32ui {

// Answers the Win32 calls for keys, mouse cursor, caret and system metrics from per-thread state
// and Qt. Cursor and caret are thread-local, so a call sees and changes just its own thread's,
// while key state, capture and last mouse window come from CurrentThread(). Cursor setters store
// the new state first and then push it to the Qt widget through ApplyCursor. The caret is drawn in
// two stages: the calls and a blink timer mark its rectangle for repainting, and PaintCaret draws
// it when the window paints. Widgets and the timer are touched only on the UI thread.
RECT PrimaryScreenRect();   // monitor.cpp
RECT VirtualScreenRect();
int MonitorCount();

namespace {

struct CursorObj {
    WORD id;
    Qt::CursorShape shape;
};

// The address of an entry is the HCURSOR given to callers, so entries must stay in place for the
// life of the program. Loading the same id twice gives equal handles.
CursorObj g_cursors[] = {
    {32512, Qt::ArrowCursor},   {32513, Qt::IBeamCursor},     {32514, Qt::WaitCursor},
    {32515, Qt::CrossCursor},   {32516, Qt::UpArrowCursor},   {32642, Qt::SizeFDiagCursor},
    {32643, Qt::SizeBDiagCursor}, {32644, Qt::SizeHorCursor}, {32645, Qt::SizeVerCursor},
    {32646, Qt::SizeAllCursor}, {32648, Qt::ForbiddenCursor}, {32649, Qt::PointingHandCursor},
    {32650, Qt::BusyCursor},    {32651, Qt::WhatsThisCursor},
};

// Compares addresses and never dereferences the handle, so null and handles of the icon layer may
// be passed; both give null.
CursorObj* CursorOf(HCURSOR c) {
    for (CursorObj& o : g_cursors)
        if (reinterpret_cast<HCURSOR>(&o) == c) return &o;
    return nullptr;
}

thread_local HCURSOR t_cursor = nullptr;
// The cursor is blank while this is below 0: one ShowCursor(FALSE) from the initial 0 gives -1 and
// hides it.
thread_local int t_cursorCount = 0;

struct Caret {
    HWND owner = nullptr;
    int width = 0, height = 0;
    POINT pos{0, 0};
    // Counts nested hides. A new caret starts at 1, so it needs one ShowCaret to appear; after two
    // further HideCaret calls the count is 3 and three ShowCaret calls are needed.
    int hideCount = 1;        // shown when 0
    bool on = false;          // blink phase
    UINT blinkMs = 530;
    QTimer* timer = nullptr;  // UI thread only
};
thread_local Caret t_caret;

void UpdateCaretArea() {
    Caret& c = t_caret;
    if (!c.owner) return;
    std::lock_guard lk(TreeLock());
    WindowRec* r = Lookup(c.owner);
    if (!r || !r->peer) return;
    QRegion area(QRect(c.pos.x, c.pos.y, std::max(1, c.width), std::max(1, c.height)));
    UpdatePeer(r, &area);
}

void StartBlink() {
    Caret& c = t_caret;
    // Off the UI thread no timer is made and the phase stays off, so PaintCaret draws nothing
    // there.
    if (!IsUiThread()) return;
    // The timer is created once per thread and kept across carets; DestroyCaret only stops it.
    if (!c.timer) {
        c.timer = new QTimer;
        QObject::connect(c.timer, &QTimer::timeout, [] {
            t_caret.on = !t_caret.on;
            UpdateCaretArea();
        });
    }
    // Starting in the on phase shows the caret at once instead of one blink interval later.
    c.on = true;
    c.timer->start(static_cast<int>(c.blinkMs));
}

void StopBlink() {
    Caret& c = t_caret;
    if (c.timer) c.timer->stop();
    UpdateCaretArea();
    c.on = false;
}

} // namespace

// The caret is thread-local, so this finds it only when run on the thread that created it.
void CaretOnDestroy(HWND h) {
    if (t_caret.owner == h) DestroyCaret();
}

void PaintCaret(HWND h, QPainter& p) {
    Caret& c = t_caret;
    if (c.owner != h || c.hideCount > 0 || !c.on) return;
    WindowRec* r = Lookup(h);
    if (!r) return;
    p.save();
    // XOR with white inverts the pixels beneath, so the caret shows on both black and white: 0x00
    // becomes 0xFF and 0xFF becomes 0x00.
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    // The caret position is relative to the client area, hence the added client origin. A width or
    // height below 1 still paints one pixel.
    p.fillRect(QRect(c.pos.x + r->client.left, c.pos.y + r->client.top, std::max(1, c.width), std::max(1, c.height)), Qt::white);
    p.restore();
}

// Tries blank, then a standard shape, then a cursor of the icon layer. A handle that is none of
// these leaves the widget's cursor as it was.
void ApplyCursor(HWND h) {
    if (!h || !IsUiThread()) return;
    HWND top = h;
    QWidget* w = nullptr;
    {
        // The lock covers just the lookup and is released before Qt is called.
        std::lock_guard lk(TreeLock());
        WindowRec* r = Lookup(top);
        if (r) w = r->peer.data();
    }
    if (!w) return;
    if (t_cursorCount < 0 || !t_cursor) {
        w->setCursor(Qt::BlankCursor);
        return;
    }
    if (CursorObj* o = CursorOf(t_cursor)) {
        w->setCursor(o->shape);
        return;
    }
    QCursor drawn;
    if (IconCursor(t_cursor, drawn)) w->setCursor(drawn);
}

} // namespace win32ui

using namespace win32ui;

// Returns the down state in the high bit and the toggle state in the low bit. A stored 0x81 gives
// 0x8001, which is negative as a SHORT, so callers may test for < 0.
SHORT GetKeyState(int virtKey) {
    if (virtKey < 0 || virtKey > 255) return 0;
    ThreadState& me = CurrentThread();
    BYTE s = me.keyState[virtKey];
    bool down = (s & 0x80) != 0;
    // A modifier held since before our windows had the keyboard is asked of
    // the window system. Platforms without a keyboard (offscreen) only echo
    // the last event given to Qt, which the key state already follows.
    auto keyboardToAsk = [] {
        // Evaluated once and remembered, so it must come last in the condition below, after
        // QtAvailable() has held.
        static const bool ask = QGuiApplication::platformName() != QLatin1String("offscreen") &&
                                QGuiApplication::platformName() != QLatin1String("minimal");
        return ask;
    };
    if (!down && QtAvailable() && (virtKey == VK_SHIFT || virtKey == VK_CONTROL || virtKey == VK_MENU) && keyboardToAsk()) {
        Qt::KeyboardModifiers m = QGuiApplication::queryKeyboardModifiers();
        down = (virtKey == VK_SHIFT && (m & Qt::ShiftModifier)) || (virtKey == VK_CONTROL && (m & Qt::ControlModifier)) ||
               (virtKey == VK_MENU && (m & Qt::AltModifier));
    }
    return static_cast<SHORT>((down ? 0x8000 : 0) | (s & 0x01));
}

SHORT GetAsyncKeyState(int virtKey) { return static_cast<SHORT>(GetKeyState(virtKey) & 0x8000); }

BOOL GetKeyboardState(BYTE* keyState) {
    if (!keyState) return FALSE;
    ThreadState& me = CurrentThread();
    // The caller's buffer must hold 256 bytes. This is the stored table alone, without the
    // modifier query that GetKeyState adds.
    std::memcpy(keyState, me.keyState, 256);
    return TRUE;
}

HWND GetLastActivePopup(HWND hWnd) {
    HWND popup = GetWindow(hWnd, GW_ENABLEDPOPUP);
    return popup ? popup : hWnd;
}

HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name) {
    // Standard shapes need a null instance and an integer name; anything else, an id missing from
    // the table included, goes on to the program's resources.
    if (!instance && IS_INTRESOURCE(name)) {
        WORD id = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(name));
        for (CursorObj& o : g_cursors)
            if (o.id == id) return reinterpret_cast<HCURSOR>(&o);
    }
    if (HCURSOR c = LoadResourceCursor(name)) return c;  // the program's cursor resources
    SetLastError(1814);  // ERROR_RESOURCE_NAME_NOT_FOUND
    return nullptr;
}

HCURSOR SetCursor(HCURSOR cursor) {
    HCURSOR old = t_cursor;
    t_cursor = cursor;
    ThreadState& me = CurrentThread();
    // The capturing window takes precedence over the one last under the mouse. With neither,
    // ApplyCursor does nothing, but the handle stays stored.
    ApplyCursor(me.capture ? me.capture : me.lastMouseWnd);
    return old;
}

HCURSOR GetCursor() { return t_cursor; }

int ShowCursor(BOOL show) {
    t_cursorCount += show ? 1 : -1;
    ThreadState& me = CurrentThread();
    ApplyCursor(me.capture ? me.capture : me.lastMouseWnd);
    return t_cursorCount;
}

BOOL GetCursorPos(LPPOINT point) {
    if (!point) return FALSE;
    if (QtAvailable()) {
        // Qt positions are scaled to pixels: at a scale of 1.5, (100, 50) becomes (150, 75).
        // SetCursorPos divides by the same factor.
        QPoint p = (QPointF(QCursor::pos()) * PixelScale()).toPoint();
        *point = POINT{p.x(), p.y()};
    } else {
        *point = CurrentThread().msgPos;
    }
    ClampToCursorClip(point);
    return TRUE;
}

BOOL SetCursorPos(int x, int y) {
    if (QtAvailable()) QCursor::setPos((QPointF(x, y) / PixelScale()).toPoint());
    return TRUE;
}

BOOL DestroyCursor(HCURSOR cursor) {
    if (!CursorOf(cursor)) DestroyIcon(cursor);  // standard cursors are shared
    return TRUE;
}

UINT GetDoubleClickTime() {
    if (QtAvailable()) return static_cast<UINT>(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    return 500;
}

// A thread has one caret, so creating another destroys the first. The window must belong to the
// calling thread. A size of zero or less becomes the border metric, 1 pixel; the blink time
// carries over.
BOOL CreateCaret(HWND hWnd, HBITMAP, int width, int height) {
    if (!IsWindow(hWnd) || OwnerOf(hWnd) != CurrentThreadId()) return FALSE;
    if (t_caret.owner) DestroyCaret();
    t_caret.owner = hWnd;
    t_caret.width = width > 0 ? width : GetSystemMetrics(SM_CXBORDER);
    t_caret.height = height > 0 ? height : GetSystemMetrics(SM_CYBORDER);
    t_caret.pos = POINT{0, 0};
    t_caret.hideCount = 1;
    return TRUE;
}

BOOL DestroyCaret() {
    if (!t_caret.owner) return FALSE;
    // Must run before the owner is cleared, since UpdateCaretArea needs the owner to find the area
    // to repaint.
    StopBlink();
    t_caret.owner = nullptr;
    t_caret.hideCount = 1;
    return TRUE;
}

BOOL ShowCaret(HWND hWnd) {
    if (!t_caret.owner || (hWnd && hWnd != t_caret.owner)) return FALSE;
    // Blinking starts only on the step from 1 to 0. Calls on a visible caret change nothing, so
    // surplus shows are not saved up against later hides.
    if (t_caret.hideCount > 0 && --t_caret.hideCount == 0) {
        StartBlink();
        UpdateCaretArea();
    }
    return TRUE;
}

BOOL HideCaret(HWND hWnd) {
    if (!t_caret.owner || (hWnd && hWnd != t_caret.owner)) return FALSE;
    // Only the first hide of a visible caret stops the timer; later ones just deepen the count.
    if (t_caret.hideCount++ == 0) StopBlink();
    return TRUE;
}

BOOL SetCaretPos(int x, int y) {
    if (!t_caret.owner) return FALSE;
    // Marks the old rectangle before the move and the new one after it; without the first, the old
    // caret image could remain on screen.
    UpdateCaretArea();
    t_caret.pos = POINT{x, y};
    UpdateCaretArea();
    return TRUE;
}

BOOL GetCaretPos(LPPOINT point) {
    if (!point) return FALSE;
    *point = t_caret.pos;
    return TRUE;
}

UINT GetCaretBlinkTime() { return t_caret.blinkMs; }

BOOL SetCaretBlinkTime(UINT ms) {
    t_caret.blinkMs = ms ? ms : 530;
    // A running timer is restarted to take the new interval; a stopped one gets it from
    // StartBlink.
    if (t_caret.timer && t_caret.timer->isActive()) t_caret.timer->start(static_cast<int>(t_caret.blinkMs));
    return TRUE;
}

// Screen, work-area and monitor values are asked for on each call, while the rest are fixed pixel
// sizes or flags. An unknown index gives 0.
int GetSystemMetrics(int index) {
    switch (index) {
    case SM_CXSCREEN: { RECT r = PrimaryScreenRect(); return r.right - r.left; }
    case SM_CYSCREEN: { RECT r = PrimaryScreenRect(); return r.bottom - r.top; }
    case SM_CXFULLSCREEN: { RECT r = PrimaryWorkArea(); return r.right - r.left; }
    // The 23 equals SM_CYCAPTION below: a work area 1040 high gives 1017.
    case SM_CYFULLSCREEN: { RECT r = PrimaryWorkArea(); return r.bottom - r.top - 23; }
    case SM_CXMAXIMIZED: { RECT r = PrimaryWorkArea(); return r.right - r.left + 8; }
    case SM_CYMAXIMIZED: { RECT r = PrimaryWorkArea(); return r.bottom - r.top + 8; }
    // Can be negative, as when a monitor stands to the left of the primary one.
    case SM_XVIRTUALSCREEN: return VirtualScreenRect().left;
    case SM_YVIRTUALSCREEN: return VirtualScreenRect().top;
    case SM_CXVIRTUALSCREEN: { RECT r = VirtualScreenRect(); return r.right - r.left; }
    case SM_CYVIRTUALSCREEN: { RECT r = VirtualScreenRect(); return r.bottom - r.top; }
    case SM_CMONITORS: return MonitorCount();
    case SM_SAMEDISPLAYFORMAT: return 1;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB: return 17;
    case SM_CYCAPTION: return 23;
    case SM_CYSMCAPTION: return 17;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return 3;
    case SM_CXFRAME:
    case SM_CYFRAME: return 4;
    case SM_CXEDGE:
    case SM_CYEDGE: return 2;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR: return 32;
    case SM_CXSMICON:
    case SM_CYSMICON: return 16;
    case SM_CYMENU: return 20;
    case SM_CXSIZE:
    case SM_CYSIZE: return 18;
    case SM_CXMIN: return 112;
    case SM_CYMIN: return 27;
    case SM_CXMINTRACK: return 112;
    case SM_CYMINTRACK: return 27;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
    case SM_CXDRAG:
    case SM_CYDRAG: return 4;
    case SM_CXMENUCHECK:
    case SM_CYMENUCHECK: return 13;
    case SM_MOUSEWHEELPRESENT: return 1;
    case SM_SWAPBUTTON:
    case SM_REMOTESESSION: return 0;
    default: return 0;
    }
}
