// ClipCursor: the rectangle the mouse is kept in (screen coordinates). The
// window system's pointer cannot be held on every platform, so the positions
// the windows are told (mouse messages, GetCursorPos) are kept inside it, and
// the pointer is moved back when the platform allows it.
#include "core/wndcore.h"

#include <QCursor>

#include <mutex>

namespace win32ui {

namespace {

std::mutex g_clipLock;
bool g_clipped = false;
RECT g_clip{};

} // namespace

bool ClampToCursorClip(POINT* pt) {
    std::lock_guard lk(g_clipLock);
    if (!g_clipped || !pt) return false;
    POINT before = *pt;
    pt->x = std::clamp<LONG>(pt->x, g_clip.left, std::max(g_clip.left, g_clip.right - 1));
    pt->y = std::clamp<LONG>(pt->y, g_clip.top, std::max(g_clip.top, g_clip.bottom - 1));
    return pt->x != before.x || pt->y != before.y;
}

} // namespace win32ui

using namespace win32ui;

BOOL ClipCursor(const RECT* lpRect) {
    POINT now{};
    {
        std::lock_guard lk(g_clipLock);
        if (!lpRect) {
            g_clipped = false;
            return TRUE;
        }
        RECT r = *lpRect;
        if (r.right < r.left) std::swap(r.left, r.right);
        if (r.bottom < r.top) std::swap(r.top, r.bottom);
        g_clip = r;
        g_clipped = true;
    }
    if (QtAvailable() && IsUiThread()) {
        QPoint p = QCursor::pos();
        now = POINT{p.x(), p.y()};
        if (ClampToCursorClip(&now)) QCursor::setPos(now.x, now.y);
    }
    return TRUE;
}

BOOL GetClipCursor(LPRECT lpRect) {
    if (!lpRect) return FALSE;
    std::lock_guard lk(g_clipLock);
    if (g_clipped) {
        *lpRect = g_clip;
    } else {
        *lpRect = RECT{0, 0, GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN)};
        if (lpRect->right <= 0) *lpRect = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    }
    return TRUE;
}
