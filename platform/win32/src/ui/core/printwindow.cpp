// WM_PRINT and WM_PRINTCLIENT as DefWindowProc handles them: a window draws
// itself (and, with PRF_CHILDREN / PRF_OWNED, its children and owned
// pop-ups) into any DC, e.g. a memory DC or a printer's.
//
// Windows keep their pixels in their window images, so printing the client
// area paints what is pending into the image and copies that image into the DC
// with the DC's mapping and clipping; the frame (PRF_NONCLIENT) comes from
// the same image. Children are printed at their place, clipped to the
// parent's client area, bottom-most first, as the screen shows them.
#include "core/wndcore.h"
#include "gdi/dc_backend.h"
#include "win32/gdi_defs.h"

#include <QImage>
#include <QPainter>

#include <vector>

namespace win32ui {

namespace {

struct Geometry {
    RECT window{};   // in the parent's client area (screen for top-level windows)
    RECT client{};   // client rectangle inside the window
    bool visible = false;
    std::vector<HWND> children;  // topmost first
};

bool GeometryOf(HWND h, Geometry* g) {
    std::lock_guard lk(TreeLock());
    WindowRec* r = Lookup(h);
    if (!r) return false;
    g->window = r->rect;
    g->client = r->client;
    g->visible = (r->style & WS_VISIBLE) != 0;
    g->children = r->children;
    return true;
}

// A copy of part of the window's image after pending painting (window
// coordinates), or a null image.
QImage WindowPixels(HWND h, const RECT& part) {
    PaintNow(h);
    std::lock_guard lk(TreeLock());
    WindowRec* r = Lookup(h);
    if (!r || r->image.isNull()) return QImage();
    win32::gdi::FlushImage(&r->image);
    QImage px = r->image.copy(part.left, part.top, part.right - part.left, part.bottom - part.top);
    // Under children that the window clips it has drawn nothing: white, as
    // an image starts.
    if (!r->unfilled.isEmpty()) {
        QPainter p(&px);
        for (const QRect& q : r->unfilled.translated(-part.left, -part.top)) p.fillRect(q, Qt::white);
    }
    return px;
}

// Runs `draw` with the DC's origin moved by (dx, dy) and clipped to `clip`
// (logical coordinates after the move); everything is put back afterwards.
template <class Draw>
void WithOrigin(HDC dc, int dx, int dy, const RECT* clip, Draw draw) {
    int saved = SaveDC(dc);
    OffsetViewportOrgEx(dc, dx, dy, nullptr);
    if (clip) {
        POINT pts[2] = {{clip->left, clip->top}, {clip->right, clip->bottom}};
        LPtoDP(dc, pts, 2);
        HRGN rgn = CreateRectRgn(pts[0].x, pts[0].y, pts[1].x, pts[1].y);
        ExtSelectClipRgn(dc, rgn, RGN_AND);
        DeleteObject(rgn);
    }
    draw();
    RestoreDC(dc, saved);
}

} // namespace

LRESULT DefPrintClient(HWND h, HDC dc, DWORD) {
    Geometry g;
    if (!dc || !GeometryOf(h, &g)) return 0;
    // Pending painting first (controls whose widgets changed have their
    // images marked for it), so the copy is what the window shows.
    QImage px = WindowPixels(h, g.client);
    if (px.isNull()) return 0;
    win32::gdi::DrawImage(dc, 0, 0, px.width(), px.height(), px);
    return 0;
}

LRESULT DefPrint(HWND h, HDC dc, DWORD flags) {
    Geometry g;
    if (!dc || !GeometryOf(h, &g)) return 0;
    if ((flags & PRF_CHECKVISIBLE) && !g.visible) return 0;
    int w = g.window.right - g.window.left, ht = g.window.bottom - g.window.top;
    // With the frame the DC's origin is the window's corner, else the client's.
    POINT clientAt{0, 0};
    if (flags & PRF_NONCLIENT) {
        clientAt = POINT{g.client.left, g.client.top};
        RECT whole{0, 0, w, ht};
        if (g.client.left > 0 || g.client.top > 0 || g.client.right < w || g.client.bottom < ht) {
            QImage frame = WindowPixels(h, whole);
            if (!frame.isNull()) win32::gdi::DrawImage(dc, 0, 0, w, ht, frame);
        }
    }
    RECT clientBox{0, 0, g.client.right - g.client.left, g.client.bottom - g.client.top};
    WithOrigin(dc, clientAt.x, clientAt.y, &clientBox, [&] {
        if (flags & PRF_ERASEBKGND) SendMessage(h, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
        if (flags & PRF_CLIENT) SendMessage(h, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), static_cast<LPARAM>(flags));
    });
    if (flags & PRF_CHILDREN) {
        // Bottom-most first, each with its frame, clipped to this client area.
        for (auto it = g.children.rbegin(); it != g.children.rend(); ++it) {
            Geometry c;
            if (!IsWindow(*it) || !GeometryOf(*it, &c) || !c.visible) continue;
            HWND child = *it;
            WithOrigin(dc, clientAt.x, clientAt.y, &clientBox, [&] {
                WithOrigin(dc, c.window.left, c.window.top, nullptr, [&] {
                    SendMessage(child, WM_PRINT, reinterpret_cast<WPARAM>(dc),
                                static_cast<LPARAM>((flags | PRF_NONCLIENT | PRF_CLIENT) & ~PRF_CHECKVISIBLE));
                });
            });
        }
    }
    if (flags & PRF_OWNED) {
        // Owned pop-ups where they lie over this window.
        RECT me;
        GetWindowRect(h, &me);
        struct Owned {
            HWND owner;
            std::vector<HWND> found;
        } owned{h, {}};
        EnumWindows(
            [](HWND w, LPARAM lp) -> BOOL {
                auto* o = reinterpret_cast<Owned*>(lp);
                if (GetWindow(w, GW_OWNER) == o->owner && IsWindowVisible(w)) o->found.push_back(w);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&owned));
        for (auto it = owned.found.rbegin(); it != owned.found.rend(); ++it) {
            RECT r;
            GetWindowRect(*it, &r);
            HWND pop = *it;
            WithOrigin(dc, r.left - me.left - (flags & PRF_NONCLIENT ? 0 : g.client.left),
                       r.top - me.top - (flags & PRF_NONCLIENT ? 0 : g.client.top), nullptr, [&] {
                           SendMessage(pop, WM_PRINT, reinterpret_cast<WPARAM>(dc),
                                       static_cast<LPARAM>((flags | PRF_NONCLIENT | PRF_CLIENT) & ~PRF_CHECKVISIBLE));
                       });
        }
    }
    return 0;
}

} // namespace win32ui
