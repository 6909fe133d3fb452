// Window opacity and window shapes: SetLayeredWindowAttributes on
// WS_EX_LAYERED windows (a constant alpha and/or a colour key) and
// SetWindowRgn. The window keeps the values; on screen the Qt peer gets the
// opacity (a top-level window's own, an effect for a child) and the shape as
// its mask; rendering a window composes with them, so a half-transparent
// child shows its parent through it.
#include "core/wndcore.h"
#include "gdi/dc_backend.h"
#include "win32/gdi_defs.h"
#include "win32/winerror.h"

#include <QGraphicsOpacityEffect>
#include <QImage>
#include <QRegion>
#include <QWidget>

#include <mutex>
#include <unordered_map>

namespace win32ui {

namespace {

struct Look {
    bool layered = false;  // SetLayeredWindowAttributes was called
    BYTE alpha = 255;
    COLORREF key = 0;
    DWORD flags = 0;
    bool shaped = false;
    QRegion shape;  // window coordinates
};

std::mutex& LookLock() {
    static auto* m = new std::mutex;
    return *m;
}

std::unordered_map<HWND, Look>& Looks() {
    static auto* m = new std::unordered_map<HWND, Look>;
    return *m;
}

QWidget* PeerOfWindow(HWND h) {
    std::lock_guard lk(TreeLock());
    WindowRec* r = Lookup(h);
    return r ? r->peer.data() : nullptr;
}

// Puts the window's look on its Qt peer (UI thread only).
void ApplyToPeer(HWND h, const Look& look) {
    if (!IsUiThread() || OwnerOf(h) != CurrentThreadId()) return;
    QWidget* w = PeerOfWindow(h);
    if (!w) return;
    qreal opacity = (look.flags & LWA_ALPHA) ? look.alpha / 255.0 : 1.0;
    if (w->isWindow()) {
        w->setWindowOpacity(opacity);
    } else if (opacity < 1.0) {
        auto* effect = qobject_cast<QGraphicsOpacityEffect*>(w->graphicsEffect());
        if (!effect) {
            effect = new QGraphicsOpacityEffect(w);
            w->setGraphicsEffect(effect);
        }
        effect->setOpacity(opacity);
    } else if (w->graphicsEffect()) {
        w->setGraphicsEffect(nullptr);
    }
    if (look.shaped)
        w->setMask(look.shape);
    else
        w->clearMask();
}

} // namespace

bool WindowLook(HWND h, double* opacity, QRegion* shape, bool* shaped, COLORREF* key, bool* keyed) {
    std::lock_guard lk(LookLock());
    auto it = Looks().find(h);
    if (it == Looks().end()) return false;
    if (!IsWindow(h)) {
        Looks().erase(it);
        return false;
    }
    const Look& l = it->second;
    bool layered = l.layered && (GetWindowLongPtr(h, GWL_EXSTYLE) & WS_EX_LAYERED);
    *opacity = layered && (l.flags & LWA_ALPHA) ? l.alpha / 255.0 : 1.0;
    *keyed = layered && (l.flags & LWA_COLORKEY);
    *key = l.key;
    *shaped = l.shaped;
    *shape = l.shape;
    return true;
}

QImage KeyedOut(const QImage& image, COLORREF key) {
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    QRgb k = qRgb(GetRValue(key), GetGValue(key), GetBValue(key));
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if ((line[x] & 0xFFFFFF) == (k & 0xFFFFFF)) line[x] = 0;
    }
    return out;
}

} // namespace win32ui

using namespace win32ui;

BOOL SetLayeredWindowAttributes(HWND hWnd, COLORREF crKey, BYTE bAlpha, DWORD dwFlags) {
    if (!IsWindow(hWnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // As Windows: only a layered window takes these.
    if (!(GetWindowLongPtr(hWnd, GWL_EXSTYLE) & WS_EX_LAYERED)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    Look look;
    {
        std::lock_guard lk(LookLock());
        Look& l = Looks()[hWnd];
        l.layered = true;
        l.key = crKey;
        l.alpha = bAlpha;
        l.flags = dwFlags & (LWA_ALPHA | LWA_COLORKEY);
        look = l;
    }
    ApplyToPeer(hWnd, look);
    InvalidateRect(hWnd, nullptr, FALSE);
    return TRUE;
}

BOOL GetLayeredWindowAttributes(HWND hWnd, COLORREF* pcrKey, BYTE* pbAlpha, DWORD* pdwFlags) {
    if (!IsWindow(hWnd) || !(GetWindowLongPtr(hWnd, GWL_EXSTYLE) & WS_EX_LAYERED)) return FALSE;
    std::lock_guard lk(LookLock());
    auto it = Looks().find(hWnd);
    if (it == Looks().end() || !it->second.layered) return FALSE;
    if (pcrKey) *pcrKey = it->second.key;
    if (pbAlpha) *pbAlpha = it->second.alpha;
    if (pdwFlags) *pdwFlags = it->second.flags;
    return TRUE;
}

int SetWindowRgn(HWND hWnd, HRGN hRgn, BOOL bRedraw) {
    if (!IsWindow(hWnd)) return 0;
    QRegion shape;
    bool shaped = hRgn != nullptr;
    if (shaped && !win32::gdi::RegionOf(hRgn, &shape)) return 0;
    Look look;
    {
        std::lock_guard lk(LookLock());
        Look& l = Looks()[hWnd];
        l.shaped = shaped;
        l.shape = shape;
        look = l;
    }
    // The window owns the region from now on, as on Windows.
    if (hRgn) DeleteObject(hRgn);
    {
        std::lock_guard lk(TreeLock());
        if (WindowRec* r = Lookup(hWnd)) r->shaped = shaped;
    }
    UncoverParent(hWnd);
    ApplyToPeer(hWnd, look);
    if (bRedraw) RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE);
    return 1;
}

int GetWindowRgn(HWND hWnd, HRGN hRgn) {
    QRegion out;
    {
        std::lock_guard lk(LookLock());
        auto it = Looks().find(hWnd);
        if (it == Looks().end() || !it->second.shaped || !IsWindow(hWnd)) return RGN_ERROR;
        out = it->second.shape;
    }
    HRGN tmp = win32::gdi::CreateRegionFrom(out);
    int kind = CombineRgn(hRgn, tmp, nullptr, RGN_COPY);
    DeleteObject(tmp);
    return kind;
}
