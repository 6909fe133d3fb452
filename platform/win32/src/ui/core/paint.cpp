// Painting: update regions, WM_PAINT / WM_NCPAINT, window and paint DCs over
// each window's image, and rendering windows to PNG files.
#include "core/picturereserve.h"
#include "core/wndcore.h"
#include "gdi/dc_backend.h"
#include "win32/gdi.h"
#include "win32/wnddc.h"
#include "win32/wndtest.h"

#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include <sys/mman.h>

namespace win32ui {

namespace {

thread_local HWND t_paintingPeer = nullptr;   // window whose peer is in paintEvent
HWND g_lockedUpdate = nullptr;

QRect ClientBounds(const WindowRec* r) {
    return QRect(0, 0, r->client.right - r->client.left, r->client.bottom - r->client.top);
}

void SchedulePeerUpdate(WindowRec* r, const QRegion& clientRegion) {
    if (!r->peer || r->redrawOff || r->hwnd == g_lockedUpdate) return;
    if (t_paintingPeer == r->hwnd) return;  // the running paint event shows it
    if (clientRegion.rectCount() == 1)
        UpdatePeerRect(r, clientRegion.boundingRect());
    else
        UpdatePeer(r, &clientRegion);
}

void SchedulePeerUpdate(WindowRec* r, const QRect& clientRect) {
    if (!r->peer || r->redrawOff || r->hwnd == g_lockedUpdate) return;
    if (t_paintingPeer == r->hwnd) return;  // the running paint event shows it
    UpdatePeerRect(r, clientRect);
}

void AddPaintPending(WindowRec* r) {
    if (!r->thread) return;
    if (r->peer && r->thread->bridge.load(std::memory_order_acquire)) return;  // the UI thread paints from its peers
    ThreadState* t = r->thread;
    if (OwnerOf(r->hwnd) == CurrentThreadId()) {
        if (std::find(t->paintPending.begin(), t->paintPending.end(), r->hwnd) == t->paintPending.end())
            t->paintPending.push_back(r->hwnd);
    } else {
        // Another thread's window: its thread picks the paint up from its queue.
        PostMessage(r->hwnd, WM_NULL, 0, 0);
    }
}

// Asks the peer (UI thread) to show `area` (Qt's pixels, the peer's
// coordinates) again, unless an earlier request that Qt still holds covers
// it. A request is recorded only when Qt takes it: a hidden peer or one with
// updates off drops it.
void AskPeer(WindowRec* r, const QRect& area) {
    QWidget* peer = r->peer.data();
    if (r->plainPeer && r->peerAsked.Covers(area)) return;
    peer->update(area);
    if (r->plainPeer && peer->isVisible() && peer->updatesEnabled()) r->peerAsked.Add(area);
}

} // namespace

// Caller holds TreeLock.
void UpdatePeerRect(WindowRec* r, const QRect& clientRect) {
    if (!r->peer) return;
    if (!IsUiThread()) {
        const QRegion area(clientRect);
        UpdatePeer(r, &area);
        return;
    }
    AskPeer(r, ToQtRect(clientRect.translated(r->client.left, r->client.top)));
}

// Caller holds TreeLock.
void UpdatePeer(WindowRec* r, const QRegion* clientRegion) {
    if (!r->peer) return;
    if (IsUiThread() && (!clientRegion || clientRegion->rectCount() == 1)) {
        AskPeer(r, clientRegion ? ToQtRect(clientRegion->boundingRect().translated(r->client.left, r->client.top))
                                : r->peer->rect());
        return;
    }
    QRegion area = clientRegion ? ToQtRegion(clientRegion->translated(r->client.left, r->client.top)) : QRegion();
    if (!IsUiThread()) {
        // A window of another thread (or a call from one): the peer shows what
        // the window's thread last finished, updated by the UI thread.
        if (r->threadId == CurrentThreadId() && !r->image.isNull() && !r->inPaint) {
            win32::gdi::FlushImage(&r->image);
            r->shown = r->image;  // shared until the next drawing copies it
        }
        QPointer<QWidget> peer = r->peer;
        QMetaObject::invokeMethod(peer.data(), [peer, area, whole = !clientRegion] {
            if (!peer) return;
            if (whole) peer->update();
            else peer->update(area);
        }, Qt::QueuedConnection);
        return;
    }
    if (clientRegion) r->peer->update(area);
    else r->peer->update();
}

namespace {

constexpr size_t kMapAtLeast = 256 * 1024;

// Maps the pages of `runs` of an anonymous mapping at `base` in, one call a
// run, instead of one page fault at a time. Pages outside them stay
// unmapped.
void PopulatePages(uchar* base, const std::vector<std::pair<size_t, size_t>>& runs) {
#ifdef MADV_POPULATE_WRITE   // Linux 5.14 and later
    const size_t page = PageBytes();
    for (const auto& [first, last] : runs) ::madvise(base + first * page, (last - first) * page, MADV_POPULATE_WRITE);
#else
    (void)base, (void)runs;
#endif
}

// A window's backing image; `touched` is the part that will be drawn. A
// large one is a mapping of its own whose pages under `touched` are mapped
// in one go (the first touch of fresh pages is most of what a new image
// costs) and the rest are left unmapped until something draws there. One
// that touches a good part of its pages takes them from the memory mapped in
// ahead at start while there is some (win32::PrefetchWindowImages).
QImage NewWindowImage(int w, int h, const QRegion& touched) {
    const size_t stride = static_cast<size_t>(w) * 4;
    const size_t bytes = stride * static_cast<size_t>(h);
    if (bytes >= kMapAtLeast) {
        const bool whole = touched == QRegion(0, 0, w, h);
        std::vector<std::pair<size_t, size_t>> runs;
        size_t touchedPages = 0;
        if (!whole) {
            runs = TouchedPages(stride, bytes, touched);
            for (const auto& [first, last] : runs) touchedPages += last - first;
        }
        const size_t page = PageBytes();
        void* mem = whole || touchedPages * 4 >= (bytes + page - 1) / page ? TakeReservedImageMemory(bytes) : nullptr;
        if (!mem) {
            mem = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS | (whole ? MAP_POPULATE : 0), -1, 0);
            if (mem == MAP_FAILED) mem = nullptr;
            else if (!whole) PopulatePages(static_cast<uchar*>(mem), runs);
        }
        if (mem) {
            auto* mapping = new std::pair<void*, size_t>(mem, bytes);
            QImage img(static_cast<uchar*>(mem), w, h, static_cast<qsizetype>(stride), QImage::Format_RGB32,
                       [](void* info) {
                           auto* m = static_cast<std::pair<void*, size_t>*>(info);
                           ReleaseImageMemory(m->first, m->second);
                           delete m;
                       },
                       mapping);
            if (!img.isNull()) return img;
            ReleaseImageMemory(mem, bytes);
            delete mapping;
        }
    }
    return QImage(w, h, QImage::Format_RGB32);
}

// White straight into the rows of an RGB32 image (no painter: DCs may hold
// one on the image).
void FillWhite(QImage& img, const QRegion& region) {
    if (region.isEmpty()) return;
    uchar* bits = img.bits();
    const qsizetype stride = img.bytesPerLine();
    for (const QRect& q : region.intersected(img.rect()))
        for (int y = q.top(); y <= q.bottom(); ++y)
            std::fill_n(reinterpret_cast<quint32*>(bits + y * stride) + q.left(), q.width(), 0xFFFFFFFFu);
}

// `region` of one RGB32 image into the same place of another.
void CopyPixels(QImage& to, const QImage& from, const QRegion& region) {
    uchar* out = to.bits();
    const uchar* in = from.constBits();
    const qsizetype outStride = to.bytesPerLine(), inStride = from.bytesPerLine();
    for (const QRect& q : region.intersected(to.rect().intersected(from.rect())))
        for (int y = q.top(); y <= q.bottom(); ++y)
            std::memcpy(out + y * outStride + q.left() * 4, in + y * inStride + q.left() * 4,
                        static_cast<size_t>(q.width()) * 4);
}

// Parts of the image left undrawn under children that no longer cover them
// are filled white, as a new image starts.
void SettleUnfilled(WindowRec* r) {
    if (r->unfilled.isEmpty() || r->image.isNull()) return;
    const QRegion open = r->unfilled - ChildrenClip(r);
    if (open.isEmpty()) return;
    win32::gdi::FlushImage(&r->image);
    FillWhite(r->image, open);
    r->unfilled -= open;
}

// A new image of the window's size, with the old pixels kept at their place.
// What the window's children cover (when it clips them) is neither filled
// nor copied: nothing of the window is seen or drawn there.
void NewImage(WindowRec* r, int w, int h) {
    const QRect whole(0, 0, w, h);
    const bool old = !r->image.isNull();
    if (old && r->image.format() != QImage::Format_RGB32) {
        QImage img = NewWindowImage(w, h, QRegion(whole));
        img.fill(Qt::white);
        win32::gdi::FlushImage(&r->image);
        QPainter p(&img);
        p.drawImage(0, 0, r->image);
        p.end();
        r->image = img;
        r->unfilled = QRegion();
        return;
    }
    const QRegion covered = ChildrenClip(r);
    const QRegion drawn = QRegion(whole) - covered;
    QImage img = NewWindowImage(w, h, drawn);
    const QRegion kept = old ? drawn.intersected(r->image.rect()) - r->unfilled : QRegion();
    FillWhite(img, drawn - kept);
    if (!kept.isEmpty()) {
        win32::gdi::FlushImage(&r->image);
        CopyPixels(img, r->image, kept);
    }
    r->image = img;
    r->unfilled = covered;
}

} // namespace

QRegion ChildrenClip(const WindowRec* r) {
    if (!(r->style & WS_CLIPCHILDREN) || r->children.empty()) return QRegion();
    // A DC kept for the window's lifetime would keep a clip made once.
    if (r->cls && (r->cls->wc.style & CS_OWNDC)) return QRegion();
    // Peers are made and changed on the UI thread: only its own windows
    // read them.
    if (r->threadId != CurrentThreadId() || !IsUiThread()) return QRegion();
    // A layered window, or one inside a layered window, is drawn with its
    // children blended over it: its pixels under them show.
    for (const WindowRec* a = r; a; a = a->parent ? Lookup(a->parent) : nullptr)
        if (a->exStyle & WS_EX_LAYERED) return QRegion();
    const QRect client(r->client.left, r->client.top, r->client.right - r->client.left, r->client.bottom - r->client.top);
    QRegion out;
    for (HWND c : r->children) {
        const WindowRec* k = Lookup(c);
        // Only children whose peer shows their own image over all of their
        // place count: a control shown by a widget of its own may leave its
        // background to the window under it (and copies the window's pixels
        // under itself), and children that let the window show through, or
        // that another thread paints in its own time, do not hide it.
        if (!k || !(k->style & WS_VISIBLE) || k->threadId != r->threadId || !k->plainPeer || !k->peer ||
            k->shaped || (k->exStyle & (WS_EX_LAYERED | WS_EX_TRANSPARENT)))
            continue;
        out += QRect(client.left() + k->rect.left, client.top() + k->rect.top, k->rect.right - k->rect.left,
                     k->rect.bottom - k->rect.top)
                   .intersected(client);
    }
    return out;
}

void UncoverParent(HWND h, const RECT* was) {
    HWND parent = nullptr;
    QRegion area;
    {
        std::lock_guard lk(TreeLock());
        WindowRec* r = Lookup(h);
        WindowRec* p = r && r->parent && (r->style & WS_VISIBLE) ? Lookup(r->parent) : nullptr;
        if (!p || p->destroying || !(p->style & WS_CLIPCHILDREN)) return;
        parent = r->parent;
        const RECT& at = was ? *was : r->rect;
        area = QRegion(at.left, at.top, at.right - at.left, at.bottom - at.top);
    }
    InvalidateInternal(parent, area, true, false);
}

void RedrawUndrawn(HWND h) {
    std::vector<std::pair<HWND, QRegion>> todo;
    {
        std::lock_guard lk(TreeLock());
        std::vector<HWND> stack{h};
        while (!stack.empty()) {
            WindowRec* r = Lookup(stack.back());
            stack.pop_back();
            if (!r) continue;
            if (!r->unfilled.isEmpty())
                todo.emplace_back(r->hwnd, r->unfilled.translated(-r->client.left, -r->client.top));
            stack.insert(stack.end(), r->children.begin(), r->children.end());
        }
    }
    for (const auto& [w, area] : todo) InvalidateInternal(w, area, true, false);
}

void EnsureImage(WindowRec* r) {
    int w = r->rect.right - r->rect.left, h = r->rect.bottom - r->rect.top;
    if (w <= 0 || h <= 0) {
        if (!r->image.isNull() && !win32::gdi::ImageHasDCs(&r->image)) {
            r->image = QImage();
            r->unfilled = QRegion();
        }
        return;
    }
    if (r->image.width() == w && r->image.height() == h) return SettleUnfilled(r);
    // DCs held open across a resize draw on the new image from then on.
    if (!r->image.isNull() &&
        win32::gdi::ResizeImageWithDCs(&r->image, QSize(w, h), QPoint(r->client.left, r->client.top),
                                       QSize(std::max<LONG>(0, r->client.right - r->client.left),
                                             std::max<LONG>(0, r->client.bottom - r->client.top)))) {
        r->unfilled &= QRect(0, 0, w, h);
        return SettleUnfilled(r);
    }
    if (!r->image.isNull() && w <= r->image.width() && h <= r->image.height() &&
        r->image.format() == QImage::Format_RGB32 &&
        2 * static_cast<qint64>(w) * h >= static_cast<qint64>(r->image.width()) * r->image.height()) {
        // Shrinking a little: the top-left part of the current pixels is the
        // new image, so it stays in the same memory instead of a fresh buffer
        // being allocated, touched and copied (first touches of new pages are
        // a large part of a window's start-up cost). A window that shrinks to
        // less than half gets a new image, so it does not keep the memory.
        win32::gdi::FlushImage(&r->image);
        uchar* bits = r->image.bits();  // detaches first if the image is shared
        const qsizetype stride = r->image.bytesPerLine();
        auto* keep = new QImage(r->image);
        r->image = QImage(bits, w, h, stride, QImage::Format_RGB32,
                          [](void* info) { delete static_cast<QImage*>(info); }, keep);
        r->unfilled &= QRect(0, 0, w, h);
        return SettleUnfilled(r);
    }
    NewImage(r, w, h);
}

void InvalidateInternal(HWND h, const QRegion& region, bool erase, bool children) {
    std::vector<HWND> kids;
    {
        std::lock_guard lk(TreeLock());
        WindowRec* r = Lookup(h);
        if (!r) return;
        // The whole client (an empty region) is one rectangle: added as it
        // is, without making a region of it.
        const bool whole = region.isEmpty();
        const QRect all = whole ? ClientBounds(r) : QRect();
        const QRegion add = whole ? QRegion() : region.intersected(ClientBounds(r));
        if (whole) r->ncInvalid = true;
        if (whole ? !all.isEmpty() : !add.isEmpty()) {
            if (whole)
                r->invalid.add(all);
            else
                r->invalid.add(add);
            if (erase) r->eraseNeeded = true;
            if (whole)
                SchedulePeerUpdate(r, all);
            else
                SchedulePeerUpdate(r, add);
            AddPaintPending(r);
        } else if (r->ncInvalid && r->peer && t_paintingPeer != h && r->threadId == CurrentThreadId()) {
            UpdatePeer(r, nullptr);
        }
        if (children) kids = r->children;
    }
    for (HWND c : kids) InvalidateInternal(c, QRegion(), erase, true);
}

void PaintNow(HWND h) {
    WindowRec* r = Lookup(h);
    if (!r || (OwnerOf(h) != CurrentThreadId() && !ActsForOwner(h)) || r->inPaint) return;
    {
        std::lock_guard lk(TreeLock());
        EnsureImage(r);
        if (r->image.isNull()) {
            r->invalid.clear();
            r->ncInvalid = false;
            return;
        }
    }
    HWND oldPainting = t_paintingPeer;
    if (r->peer) t_paintingPeer = h;
    r->inPaint = true;
    const HWND paintingBefore = win32::gdi::SwapPaintingWindow(h);
    if (r->ncInvalid) {
        r->ncInvalid = false;
        SendToWindow(h, WM_NCPAINT, 1, 0);
    }
    r = Lookup(h);
    if (r && !r->invalid.isEmpty()) {
        r->begunPaint = false;
        SendToWindow(h, WM_PAINT, 0, 0);
        r = Lookup(h);
        if (r && !r->begunPaint) {  // the handler never painted: validate, as DefWindowProc would
            r->invalid.clear();
            r->eraseNeeded = false;
        }
    }
    if (r) {
        r->inPaint = false;
        ThreadState& me = CurrentThread();
        me.paintPending.erase(std::remove(me.paintPending.begin(), me.paintPending.end(), h), me.paintPending.end());
        if (r->peer && !IsUiThread()) {
            // Painted on the window's own thread: the peer shows the new image.
            std::lock_guard lk(TreeLock());
            UpdatePeer(r, nullptr);
        }
    }
    t_paintingPeer = oldPainting;
    win32::gdi::SwapPaintingWindow(paintingBefore);
}

BOOL DefaultErase(HWND h, HDC hdc) {
    HBRUSH brush = reinterpret_cast<HBRUSH>(GetClassLongPtr(h, GCLP_HBRBACKGROUND));
    if (!brush || !hdc) return FALSE;
    RECT rc;
    GetClientRect(h, &rc);
    ::FillRect(hdc, &rc, brush);
    return TRUE;
}

void DefaultPaint(HWND h) {
    PAINTSTRUCT ps;
    if (BeginPaint(h, &ps)) EndPaint(h, &ps);
}

void DefaultNcPaint(HWND h) {
    RECT wr, cr;
    DWORD style, ex;
    std::string title;
    {
        std::lock_guard lk(TreeLock());
        WindowRec* r = Lookup(h);
        if (!r) return;
        wr = RECT{0, 0, r->rect.right - r->rect.left, r->rect.bottom - r->rect.top};
        cr = r->client;
        style = r->style;
        ex = r->exStyle;
        title = r->text;
    }
    if (cr.left == 0 && cr.top == 0 && cr.right == wr.right && cr.bottom == wr.bottom) return;  // no frame
    HDC dc = GetWindowDC(h);
    if (!dc) return;
    RECT rc = wr;
    if (ex & WS_EX_CLIENTEDGE) {
        ::DrawEdge(dc, &rc, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    } else if (ex & WS_EX_STATICEDGE) {
        ::DrawEdge(dc, &rc, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    }
    if ((style & WS_THICKFRAME) || (style & WS_DLGFRAME)) {
        ::DrawEdge(dc, &rc, EDGE_RAISED, BF_RECT | BF_ADJUST);
        RECT band = RECT{rc.left, rc.top, rc.right, cr.top};
        if (band.bottom > band.top) ::FillRect(dc, &band, GetSysColorBrush(COLOR_BTNFACE));
    } else if (style & WS_BORDER) {
        ::FrameRect(dc, &rc, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }
    if ((style & WS_CAPTION) == WS_CAPTION && cr.top >= 18) {
        RECT cap{cr.left, cr.top - 18, cr.right, cr.top};
        ::FillRect(dc, &cap, GetSysColorBrush(COLOR_ACTIVECAPTION));
        ::SetBkMode(dc, TRANSPARENT);
        ::SetTextColor(dc, GetSysColor(COLOR_CAPTIONTEXT));
        RECT tr = cap;
        tr.left += 4;
        ::DrawText(dc, title.c_str(), -1, &tr, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_END_ELLIPSIS | DT_NOPREFIX);
    }
    ReleaseDC(h, dc);
}

LRESULT DefaultCtlColor(HDC hdc, UINT msg) {
    int back = (msg == WM_CTLCOLOREDIT || msg == WM_CTLCOLORLISTBOX) ? COLOR_WINDOW : COLOR_BTNFACE;
    if (hdc) {
        ::SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
        ::SetBkColor(hdc, GetSysColor(back));
    }
    return reinterpret_cast<LRESULT>(GetSysColorBrush(back));
}

namespace {

// Draws the window's image (or `own`, its pixels as the window shows them)
// at `at`, then its visible children.
void ComposeChildren(HWND h, QPainter& p, const QPoint& at, const QImage* own);

void ComposeInto(HWND h, QPainter& p, const QPoint& at) {
    // Opacity, shape and colour key of layered and shaped windows.
    double opacity = 1.0;
    QRegion shape;
    bool shaped = false, keyed = false;
    COLORREF key = 0;
    if (!WindowLook(h, &opacity, &shape, &shaped, &key, &keyed)) return ComposeChildren(h, p, at, nullptr);
    p.save();
    p.setOpacity(p.opacity() * opacity);
    if (shaped) p.setClipRegion(shape.translated(at), p.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    QImage keyedOut;
    if (keyed) {
        std::lock_guard lk(TreeLock());
        WindowRec* r = Lookup(h);
        if (r && !r->image.isNull()) {
            win32::gdi::FlushImage(&r->image);
            keyedOut = KeyedOut(r->image, key);
        }
    }
    ComposeChildren(h, p, at, keyed ? &keyedOut : nullptr);
    p.restore();
}

void ComposeChildren(HWND h, QPainter& p, const QPoint& at, const QImage* own) {
    std::vector<HWND> kids;
    QPoint clientAt;
    {
        std::lock_guard lk(TreeLock());
        WindowRec* r = Lookup(h);
        if (!r || r->image.isNull()) return;
        win32::gdi::FlushImage(&r->image);
        if (own) {
            if (!own->isNull()) p.drawImage(at, *own);
        } else {
            p.drawImage(at, r->image);
        }
        kids = r->children;
        clientAt = at + QPoint(r->client.left, r->client.top);
    }
    QRegion clipSave = p.clipRegion();
    bool hadClip = p.hasClipping();
    // Children are drawn bottom-most first, clipped to this window's client area.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        RECT cr;
        bool vis;
        QRect clientArea;
        {
            std::lock_guard lk(TreeLock());
            WindowRec* c = Lookup(*it);
            WindowRec* r = Lookup(h);
            if (!c || !r) continue;
            vis = (c->style & WS_VISIBLE) != 0;
            cr = c->rect;
            clientArea = QRect(clientAt, QSize(r->client.right - r->client.left, r->client.bottom - r->client.top));
        }
        if (!vis) continue;
        p.save();
        p.setClipRect(clientArea, hadClip ? Qt::IntersectClip : Qt::ReplaceClip);
        ComposeInto(*it, p, clientAt + QPoint(cr.left, cr.top));
        p.restore();
    }
    if (hadClip) p.setClipRegion(clipSave);
}

void PaintTree(HWND h) {
    PaintNow(h);
    std::vector<HWND> kids;
    {
        std::lock_guard lk(TreeLock());
        WindowRec* r = Lookup(h);
        if (!r) return;
        kids = r->children;
    }
    for (HWND c : kids)
        if (IsWindow(c) && (GetWindowLongPtr(c, GWL_STYLE) & WS_VISIBLE)) PaintTree(c);
}

} // namespace

QImage RenderWindow(HWND h) {
    if (OwnerOf(h) != CurrentThreadId()) return QImage();
    PaintTree(h);
    RECT wr;
    {
        std::lock_guard lk(TreeLock());
        WindowRec* r = Lookup(h);
        if (!r) return QImage();
        wr = r->rect;
    }
    int w = wr.right - wr.left, ht = wr.bottom - wr.top;
    if (w <= 0 || ht <= 0) return QImage();
    QImage out(w, ht, QImage::Format_RGB32);
    out.fill(Qt::white);
    {
        QPainter p(&out);
        ComposeInto(h, p, QPoint(0, 0));
    }
    return out;
}

BOOL RenderWindowToPng(HWND hWnd, const char* path) {
    if (!path) return FALSE;
    QImage img = RenderWindow(hWnd);
    if (img.isNull()) return FALSE;
    return img.save(QString::fromUtf8(path), "PNG") ? TRUE : FALSE;
}

BOOL RenderScreenToPng(const char* path) {
    if (!path) return FALSE;
    const RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    const int w = screen.right - screen.left, ht = screen.bottom - screen.top;
    if (w <= 0 || ht <= 0) return FALSE;
    std::vector<HWND> tops;
    {
        std::lock_guard lk(TreeLock());
        tops = TopLevelList();
    }
    QImage out(w, ht, QImage::Format_RGB32);
    out.fill(QColor(0x3A, 0x6E, 0xA5));   // the desktop's own colour
    {
        QPainter p(&out);
        // Bottom of the z-order first, so that a window over another covers it.
        for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
            const HWND h = *it;
            if (!IsWindow(h) || !IsWindowVisible(h) || OwnerOf(h) != CurrentThreadId()) continue;
            const QImage image = RenderWindow(h);
            if (image.isNull()) continue;
            RECT r{};
            GetWindowRect(h, &r);
            p.drawImage(QPoint(r.left - screen.left, r.top - screen.top), image);
        }
    }
    return out.save(QString::fromUtf8(path), "PNG") ? TRUE : FALSE;
}

BOOL SaveBitmapToPng(HBITMAP bitmap, const char* path) {
    const QImage* image = path ? win32::gdi::BitmapImage(bitmap) : nullptr;
    return image && !image->isNull() && image->save(QString::fromUtf8(path), "PNG") ? TRUE : FALSE;
}

} // namespace win32ui

using namespace win32ui;

// ----------------------------------------------------------------------------
// Update regions

BOOL InvalidateRect(HWND hWnd, const RECT* rect, BOOL erase) {
    if (!hWnd) return FALSE;
    if (!rect) {
        if (!IsWindow(hWnd)) return FALSE;
        InvalidateInternal(hWnd, QRegion(), erase != FALSE, false);
        return TRUE;
    }
    const QRect q(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
    if (q.isEmpty()) return IsWindow(hWnd) ? TRUE : FALSE;
    // A rectangle: one look at the window under the lock (which also tells
    // whether it is one), no region made.
    std::lock_guard lk(TreeLock());
    WindowRec* r = Lookup(hWnd);
    if (!r) return FALSE;
    const QRect client = ClientBounds(r);
    // Both rectangles are normal nearly always: their intersection inline.
    const QRect add = client.isEmpty() ? q & client
                                       : QRect(QPoint(std::max(q.left(), client.left()), std::max(q.top(), client.top())),
                                               QPoint(std::min(q.right(), client.right()), std::min(q.bottom(), client.bottom())));
    if (add.isEmpty()) return TRUE;
    r->invalid.add(add);
    if (erase) r->eraseNeeded = true;
    SchedulePeerUpdate(r, add);
    AddPaintPending(r);
    return TRUE;
}

BOOL ValidateRect(HWND hWnd, const RECT* rect) {
    std::lock_guard lk(TreeLock());
    WindowRec* r = Lookup(hWnd);
    if (!r) return FALSE;
    if (!rect) {
        r->invalid.clear();
        r->eraseNeeded = false;
    } else {
        r->invalid.subtract(QRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top));
    }
    r->begunPaint = true;
    return TRUE;
}

BOOL UpdateWindow(HWND hWnd) {
    if (!IsWindow(hWnd)) return FALSE;
    PaintNow(hWnd);
    return TRUE;
}

BOOL RedrawWindow(HWND hWnd, const RECT* update, HRGN region, UINT flags) {
    if (!IsWindow(hWnd)) return FALSE;
    QRegion reg;
    if (region) {
        RECT box;
        if (GetRgnBox(region, &box) != 0) reg = QRegion(box.left, box.top, box.right - box.left, box.bottom - box.top);
    } else if (update) {
        reg = QRegion(update->left, update->top, update->right - update->left, update->bottom - update->top);
    }
    bool all = (flags & RDW_ALLCHILDREN) != 0;
    if (flags & RDW_INVALIDATE) {
        InvalidateInternal(hWnd, reg, (flags & RDW_ERASE) != 0, all);
        if (flags & RDW_FRAME) {
            std::lock_guard lk(TreeLock());
            if (WindowRec* r = Lookup(hWnd)) {
                r->ncInvalid = true;
                AddPaintPending(r);
                UpdatePeer(r, nullptr);
            }
        }
    }
    if (flags & RDW_VALIDATE) {
        if (update && !region)
            ValidateRect(hWnd, update);
        else
            ValidateRect(hWnd, nullptr);
    }
    if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) {
        std::function<void(HWND)> now = [&](HWND h) {
            PaintNow(h);
            if (!all) return;
            std::vector<HWND> kids;
            {
                std::lock_guard lk(TreeLock());
                if (WindowRec* r = Lookup(h)) kids = r->children;
            }
            for (HWND c : kids) now(c);
        };
        now(hWnd);
    }
    return TRUE;
}

BOOL GetUpdateRect(HWND hWnd, LPRECT rect, BOOL erase) {
    if (!erase) {
        // The window's own thread reads the region's stored bounds without the lock.
        DWORD owner = 0;
        RECT b;
        const handles::Slot* s = SlotForThread(hWnd, CurrentThreadId(), &owner);
        if (s && UpdateRegion::DecodeBounds(s->bounds.load(std::memory_order_acquire), &b)) {
            const bool any = b.right > b.left && b.bottom > b.top;
            if (rect) *rect = b;
            return any ? TRUE : FALSE;
        }
    }
    bool any;
    {
        std::lock_guard lk(TreeLock());
        WindowRec* r = Lookup(hWnd);
        if (!r) return FALSE;
        QRect b = r->invalid.boundingRect();
        any = !b.isEmpty();
        if (rect) *rect = any ? RECT{b.left(), b.top(), b.right() + 1, b.bottom() + 1} : RECT{0, 0, 0, 0};
    }
    if (any && erase) {
        HDC dc = GetDC(hWnd);
        if (dc) {
            SendMessage(hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
            ReleaseDC(hWnd, dc);
        }
        std::lock_guard lk(TreeLock());
        if (WindowRec* r = Lookup(hWnd)) r->eraseNeeded = false;
    }
    return any ? TRUE : FALSE;
}

BOOL LockWindowUpdate(HWND hWnd) {
    HWND old = g_lockedUpdate;
    if (hWnd && old && old != hWnd) return FALSE;
    g_lockedUpdate = hWnd;
    if (!hWnd && old && IsWindow(old)) InvalidateInternal(old, QRegion(), true, true);
    return TRUE;
}

// ----------------------------------------------------------------------------
// DCs

HDC BeginPaint(HWND hWnd, LPPAINTSTRUCT ps) {
    if (!ps) return nullptr;
    *ps = PAINTSTRUCT{};
    if (OwnerOf(hWnd) != CurrentThreadId() && !ActsForOwner(hWnd)) return nullptr;
    WindowRec* r = Lookup(hWnd);
    QRegion upd;
    bool erase;
    QPoint origin;
    {
        std::lock_guard lk(TreeLock());
        EnsureImage(r);
        if (r->image.isNull()) {
            r->invalid.clear();
            r->begunPaint = true;
            return nullptr;
        }
        upd = r->invalid.intersected(ClientBounds(r));
        const QRegion under = ChildrenClip(r);
        if (!under.isEmpty()) upd -= under.translated(-r->client.left, -r->client.top);
        erase = r->eraseNeeded;
        r->invalid.clear();
        r->eraseNeeded = false;
        r->begunPaint = true;
        origin = QPoint(r->client.left, r->client.top);
    }
    HDC hdc = win32::gdi::CreateImageDC(&r->image, origin, &upd, win32::gdi::DcKind::Paint);
    if (!hdc) return nullptr;
    win32::gdi::SetDCWindow(hdc, hWnd);
    QRect b = upd.boundingRect();
    ps->hdc = hdc;
    ps->rcPaint = upd.isEmpty() ? RECT{0, 0, 0, 0} : RECT{b.left(), b.top(), b.right() + 1, b.bottom() + 1};
    ps->fErase = FALSE;
    if (erase && !upd.isEmpty()) ps->fErase = SendMessage(hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0) ? FALSE : TRUE;
    return hdc;
}

BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* ps) {
    if (!ps || !ps->hdc) return FALSE;
    win32::gdi::ReleaseImageDC(ps->hdc);
    std::lock_guard lk(TreeLock());
    WindowRec* r = Lookup(hWnd);
    if (r) {
        QRect q(ps->rcPaint.left, ps->rcPaint.top, ps->rcPaint.right - ps->rcPaint.left, ps->rcPaint.bottom - ps->rcPaint.top);
        if (!q.isEmpty()) SchedulePeerUpdate(r, q);
    }
    return TRUE;
}

namespace {

QImage& MeasureImage() {
    static thread_local QImage img(16, 16, QImage::Format_RGB32);
    return img;
}

HDC WindowDC(HWND hWnd, bool whole) {
    if (!hWnd) {
        HDC dc = win32::gdi::CreateImageDC(&MeasureImage(), QPoint(0, 0), nullptr, win32::gdi::DcKind::Window);
        return dc;
    }
    if (OwnerOf(hWnd) != CurrentThreadId() && !ActsForOwner(hWnd)) return nullptr;
    WindowRec* r = Lookup(hWnd);
    QRegion clip;
    QPoint origin;
    bool own = false;
    {
        std::lock_guard lk(TreeLock());
        EnsureImage(r);
        // A window without an area yet still gives a DC, as it does on the
        // desktop: text measures in it, and what is drawn goes nowhere.
        if (r->image.isNull()) {
            static const QRegion kNothing;
            HDC dc = win32::gdi::CreateImageDC(&MeasureImage(), QPoint(0, 0), &kNothing, win32::gdi::DcKind::Window);
            if (dc) win32::gdi::SetDCWindow(dc, hWnd);
            return dc;
        }
        // A window of a CS_OWNDC class has one client DC that keeps what was
        // selected into it and its mapping from one GetDC to the next.
        own = !whole && r->cls && (r->cls->wc.style & CS_OWNDC);
        if (own && r->ownDC) return r->ownDC;
        if (whole) {
            clip = QRegion(0, 0, r->image.width(), r->image.height()) - ChildrenClip(r);
        } else {
            origin = QPoint(r->client.left, r->client.top);
            clip = QRegion(0, 0, r->client.right - r->client.left, r->client.bottom - r->client.top) -
                   ChildrenClip(r).translated(-origin);
        }
    }
    HDC dc = win32::gdi::CreateImageDC(&r->image, origin, &clip, win32::gdi::DcKind::Window);
    if (dc) win32::gdi::SetDCWindow(dc, hWnd);
    if (dc && own) {
        std::lock_guard lk(TreeLock());
        r->ownDC = dc;
    }
    return dc;
}

} // namespace

HDC GetDC(HWND hWnd) { return WindowDC(hWnd, false); }
HDC GetWindowDC(HWND hWnd) { return WindowDC(hWnd, true); }

int ReleaseDC(HWND hWnd, HDC hdc) {
    if (!hdc) return 0;
    bool own = false;
    if (hWnd) {
        std::lock_guard lk(TreeLock());
        WindowRec* r = Lookup(hWnd);
        own = r && r->ownDC == hdc;  // kept for the window's next GetDC
    }
    if (!own && !win32::gdi::ReleaseImageDC(hdc)) return 0;
    if (hWnd) {
        std::lock_guard lk(TreeLock());
        WindowRec* r = Lookup(hWnd);
        if (r && r->peer && t_paintingPeer != hWnd && !r->redrawOff) UpdatePeer(r, nullptr);
    }
    return 1;
}

HWND WindowFromDC(HDC hdc) { return win32::gdi::GetDCWindow(hdc); }

CPaintDC::CPaintDC(CWnd* pWnd) : m_hWnd(pWnd ? pWnd->GetSafeHwnd() : nullptr) {
    HDC dc = ::BeginPaint(m_hWnd, &m_ps);
    if (dc) Attach(dc);
}

CPaintDC::~CPaintDC() {
    if (m_hDC) {
        Detach();
        ::EndPaint(m_hWnd, &m_ps);
    }
}

CClientDC::CClientDC(CWnd* pWnd) : m_hWnd(pWnd ? pWnd->GetSafeHwnd() : nullptr) {
    HDC dc = ::GetDC(m_hWnd);
    if (dc) Attach(dc);
}

CClientDC::~CClientDC() {
    if (m_hDC) {
        HDC dc = Detach();
        ::ReleaseDC(m_hWnd, dc);
    }
}

CWindowDC::CWindowDC(CWnd* pWnd) : m_hWnd(pWnd ? pWnd->GetSafeHwnd() : nullptr) {
    HDC dc = ::GetWindowDC(m_hWnd);
    if (dc) Attach(dc);
}

CWindowDC::~CWindowDC() {
    if (m_hDC) {
        HDC dc = Detach();
        ::ReleaseDC(m_hWnd, dc);
    }
}
