// Monitors from Qt's screens (or a layout set by tests).
#include "core/wndcore.h"
#include "win32/monitor.h"
#include "win32/sysinfo.h"
#include "win32/wndtest.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace win32ui {

// Answers the Win32 monitor calls and keeps the factor between device pixels and Qt's coordinates.
// Monitors() builds the list in device pixels, primary first, and the lookup functions work on a
// copy of it, so a monitor handle is just a position in that list. Only the UI thread reads Qt's
// screens; other threads get what it last stored under g_monLock. PixelScale() computes the factor
// on first use on the UI thread and then subscribes to screen changes, which RereadScale() turns
// into peer updates and repaints.
int MonitorCount();

namespace {

// Not recursive, and Monitors() calls PixelScale() while holding it, so nothing PixelScale()
// reaches may take this lock or call Monitors().
std::mutex g_monLock;
std::vector<TestMonitor> g_testMonitors;   // g_monLock
std::vector<TestMonitor> g_lastScreens;    // g_monLock: last seen on the UI thread

constexpr uintptr_t kMonitorBase = 0x4D0000;

// Zero means not computed yet; a stored factor is at least 1.0.
std::atomic<double> g_pixelScale{0};
std::atomic<double> g_testScale{0};

// No path returns an empty list, which is why callers may use front() unchecked.
std::vector<TestMonitor> Monitors() {
    std::lock_guard lk(g_monLock);
    if (!g_testMonitors.empty()) return g_testMonitors;
    if (IsUiThread()) {
        std::vector<TestMonitor> list;
        QScreen* primary = QGuiApplication::primaryScreen();
        QList<QScreen*> screens = QGuiApplication::screens();
        // Index 0 must be the primary: HandleOf(0), PrimaryScreenRect() and MONITORINFOF_PRIMARY
        // depend on it.
        if (primary) screens.removeAll(primary), screens.prepend(primary);
        for (QScreen* s : screens) {
            QRect g = s->geometry(), a = s->availableGeometry();
            const double k = PixelScale();
            // QRect's right() and bottom() are inclusive and RECT's are not, hence the + 1 before
            // scaling. At 1.5 a screen 1280 wide has right() 1279 and gives 1280 * 1.5 = 1920.
            auto dev = [k](const QRect& q) {
                return RECT{static_cast<LONG>(std::lround(q.left() * k)), static_cast<LONG>(std::lround(q.top() * k)),
                            static_cast<LONG>(std::lround((q.right() + 1) * k)), static_cast<LONG>(std::lround((q.bottom() + 1) * k))};
            };
            list.push_back(TestMonitor{dev(g), dev(a)});
        }
        if (!list.empty()) g_lastScreens = list;
    }
    if (!g_lastScreens.empty()) return g_lastScreens;
    // No display known yet: one monitor of a common size.
    return {TestMonitor{RECT{0, 0, 1920, 1080}, RECT{0, 0, 1920, 1040}}};
}

HMONITOR HandleOf(size_t index) { return reinterpret_cast<HMONITOR>(kMonitorBase + index); }

// Squared distance from p to the nearest pixel of r, 0 inside. For a RECT from 0 to 1920, x = -1
// and x = 1920 both give dx = 1, since the right edge is exclusive.
long Distance(const RECT& r, POINT p) {
    long dx = p.x < r.left ? r.left - p.x : p.x >= r.right ? p.x - r.right + 1 : 0;
    long dy = p.y < r.top ? r.top - p.y : p.y >= r.bottom ? p.y - r.bottom + 1 : 0;
    return dx * dx + dy * dy;
}

HMONITOR FromRect(const RECT& rc, DWORD flags) {
    std::vector<TestMonitor> mons = Monitors();
    long bestArea = 0;
    size_t best = 0;
    bool found = false;
    for (size_t i = 0; i < mons.size(); ++i) {
        RECT x;
        if (IntersectRect(&x, &rc, &mons[i].rect)) {
            long a = static_cast<long>(x.right - x.left) * (x.bottom - x.top);
            // Strictly greater, so on equal areas the lower index wins, and with it the primary.
            if (!found || a > bestArea) {
                bestArea = a;
                best = i;
                found = true;
            }
        }
    }
    // IntersectRect fails for an empty rectangle, so the zero-sized one that MonitorFromPoint
    // passes is tested as a point here.
    if (!found && rc.left == rc.right && rc.top == rc.bottom) {
        POINT p{rc.left, rc.top};
        for (size_t i = 0; i < mons.size(); ++i)
            if (PtInRect(&mons[i].rect, p)) return HandleOf(i);
    }
    if (found) return HandleOf(best);
    if (flags == MONITOR_DEFAULTTOPRIMARY) return HandleOf(0);
    if (flags == MONITOR_DEFAULTTONEAREST) {
        POINT c{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
        size_t n = 0;
        long d = -1;
        for (size_t i = 0; i < mons.size(); ++i) {
            long di = Distance(mons[i].rect, c);
            if (d < 0 || di < d) {
                d = di;
                n = i;
            }
        }
        return HandleOf(n);
    }
    return nullptr;
}

} // namespace

namespace {
// The base's system information asks the window layer for the monitor count.
struct ProviderInstaller {
    ProviderInstaller() { win32::SetMonitorCountProvider(&MonitorCount); }
} g_providerInstaller;
} // namespace

// An empty list brings back the monitors read from Qt.
void SetTestMonitors(const std::vector<TestMonitor>& monitors) {
    std::lock_guard lk(g_monLock);
    g_testMonitors = monitors;
}

int MonitorCount() { return static_cast<int>(Monitors().size()); }

RECT PrimaryScreenRect() { return Monitors().front().rect; }

namespace {

double ScreensScale() {
    double k = g_testScale.load(std::memory_order_acquire);
    if (!(k > 0)) k = qGuiApp->devicePixelRatio();
    return k >= 1.0 ? k : 1.0;
}

// A screen's scale changed (a setting, another screen made primary): windows
// made from now on are placed and drawn at the new scale; those that exist
// keep their size in device pixels and are placed again.
void RereadScale() {
    // ScreensScale() turns a ratio below 1.0 into 1.0, so a change from 0.75 to 1.0 ends at the
    // comparison below.
    const double k = ScreensScale();
    const double old = g_pixelScale.exchange(k, std::memory_order_acq_rel);
    if (old == k) return;
    {
        // The cached rectangles were computed with the old factor.
        std::lock_guard lk(g_monLock);
        g_lastScreens.clear();
    }
    std::vector<HWND> placed;
    ForEachWindow([&](WindowRec* r) {
        if (!r->peer) return;
        SyncPeerGeometry(r);
        placed.push_back(r->hwnd);
    });
    // The empty region stands for the whole client area and also marks the frame for repainting.
    // InvalidateInternal looks each handle up again, so a window gone since the walk is skipped.
    for (HWND h : placed) InvalidateInternal(h, QRegion(), true, false);
}

void FollowScreen(QScreen* s) {
    QObject::connect(s, &QScreen::logicalDotsPerInchChanged, qGuiApp, [] { RereadScale(); });
    QObject::connect(s, &QScreen::physicalDotsPerInchChanged, qGuiApp, [] { RereadScale(); });
    QObject::connect(s, &QScreen::geometryChanged, qGuiApp, [] { RereadScale(); });
}

void FollowScreens() {
    for (QScreen* s : QGuiApplication::screens()) FollowScreen(s);
    QObject::connect(qGuiApp, &QGuiApplication::screenAdded, qGuiApp, [](QScreen* s) {
        FollowScreen(s);
        RereadScale();
    });
    QObject::connect(qGuiApp, &QGuiApplication::screenRemoved, qGuiApp, [] { RereadScale(); });
    QObject::connect(qGuiApp, &QGuiApplication::primaryScreenChanged, qGuiApp, [] { RereadScale(); });
}

} // namespace

double PixelScale() {
    double k = g_pixelScale.load(std::memory_order_acquire);
    if (k > 0) return k;
    // This 1.0 is not stored, so a call made too early or from another thread does not fix the
    // factor for later ones.
    if (!IsUiThread() || !qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return 1.0;
    k = ScreensScale();
    double none = 0;
    // Only the call that replaces the zero connects the signals, so they are connected once.
    if (g_pixelScale.compare_exchange_strong(none, k, std::memory_order_acq_rel)) FollowScreens();
    return g_pixelScale.load(std::memory_order_acquire);
}

// Does not touch a factor already computed: PixelScale() keeps returning that one until
// RereadScale() runs.
void SetTestScreenScale(double scale) { g_testScale.store(scale > 0 ? scale : 0, std::memory_order_release); }

// Rounds outward so that the Qt rectangle covers every device pixel. At 1.5, device columns 1 to 4
// become floor(0.67) = 0 and ceil(3.33) = 4, which is Qt columns 0 to 3.
QRect ToQtRect(const QRect& device) {
    const double k = PixelScale();
    if (k == 1.0) return device;
    int l = static_cast<int>(std::floor(device.left() / k)), t = static_cast<int>(std::floor(device.top() / k));
    int r = static_cast<int>(std::ceil((device.right() + 1) / k)), b = static_cast<int>(std::ceil((device.bottom() + 1) / k));
    return QRect(QPoint(l, t), QPoint(r - 1, b - 1));
}

QRegion ToQtRegion(const QRegion& device) {
    if (PixelScale() == 1.0) return device;
    QRegion out;
    for (const QRect& r : device) out += ToQtRect(r);
    return out;
}

RECT PrimaryWorkArea() { return Monitors().front().work; }

RECT VirtualScreenRect() {
    std::vector<TestMonitor> mons = Monitors();
    RECT u = mons.front().rect;
    for (const TestMonitor& m : mons) UnionRect(&u, &u, &m.rect);
    return u;
}

RECT WorkAreaOfRect(const RECT& r) {
    HMONITOR m = FromRect(r, MONITOR_DEFAULTTONEAREST);
    MONITORINFO mi{sizeof(mi), {}, {}, 0};
    if (!GetMonitorInfo(m, &mi)) return PrimaryWorkArea();
    return mi.rcWork;
}

} // namespace win32ui

using namespace win32ui;

BOOL EnumDisplayMonitors(HDC, LPCRECT clip, MONITORENUMPROC proc, LPARAM data) {
    if (!proc) return FALSE;
    std::vector<TestMonitor> mons = Monitors();
    for (size_t i = 0; i < mons.size(); ++i) {
        RECT r = mons[i].rect;
        if (clip) {
            RECT x;
            if (!IntersectRect(&x, clip, &r)) continue;
            r = x;
        }
        if (!proc(HandleOf(i), nullptr, &r, data)) return TRUE;
    }
    return TRUE;
}

HMONITOR MonitorFromWindow(HWND hWnd, DWORD flags) {
    RECT r;
    // Without a window rectangle the point (0, 0) is looked up instead, unless the caller asked
    // for null.
    if (!GetWindowRect(hWnd, &r)) return flags == MONITOR_DEFAULTTONULL ? nullptr : FromRect(RECT{0, 0, 0, 0}, flags);
    return FromRect(r, flags);
}

HMONITOR MonitorFromPoint(POINT pt, DWORD flags) { return FromRect(RECT{pt.x, pt.y, pt.x, pt.y}, flags); }

HMONITOR MonitorFromRect(LPCRECT rect, DWORD flags) {
    if (!rect) return nullptr;
    return FromRect(*rect, flags);
}

BOOL GetMonitorInfo(HMONITOR monitor, LPMONITORINFO info) {
    if (!info) return FALSE;
    uintptr_t v = reinterpret_cast<uintptr_t>(monitor);
    std::vector<TestMonitor> mons = Monitors();
    // The lower bound is tested first because the unsigned subtraction would wrap for smaller
    // values.
    if (v < kMonitorBase || v - kMonitorBase >= mons.size()) return FALSE;
    size_t i = v - kMonitorBase;
    info->rcMonitor = mons[i].rect;
    info->rcWork = mons[i].work;
    info->dwFlags = i == 0 ? MONITORINFOF_PRIMARY : 0;
    // cbSize tells whether the caller passed the larger structure; the name is written only then.
    // Index 0 becomes DISPLAY1.
    if (info->cbSize >= sizeof(MONITORINFOEX)) {
        auto* ex = static_cast<MONITORINFOEX*>(info);
        std::snprintf(ex->szDevice, sizeof(ex->szDevice), "\\\\.\\DISPLAY%zu", i + 1);
    }
    return TRUE;
}
