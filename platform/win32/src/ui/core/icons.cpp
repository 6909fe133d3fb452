// Icons and cursors: SVG drawings of the resources rendered at the size and
// state asked, pixel icons made by callers, the standard icons, and their use
// by DCs, image lists, cursors and window icons.
#include "core/icons.h"

#include "core/wndcore.h"
#include "gdi/dc_backend.h"
#include "win32/app.h"
#include "win32/commctrl.h"
#include "win32/gdi_defs.h"
#include "win32/icon.h"
#include "win32/winerror.h"
#include "win32/winuser.h"

#include <QByteArray>
#include <QCursor>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>

namespace win32ui::ctrl {
// imagelist.cpp: puts an ARGB image (already at the list's size) at `index`
// (-1 appends); the index used, or -1.
int ImageListPut(HIMAGELIST himl, int index, const QImage& image);
// The picture of one cell of the list, still held by the list; null when there is no such cell.
const QImage* ImageListImage(HIMAGELIST himl, int index);
} // namespace win32ui::ctrl

namespace {

using win32::IconState;

// Side in pixels used when neither the caller nor the picture gives a size.
constexpr int kDefaultSize = 32;
constexpr DWORD kResourceNotFound = 1813;  // ERROR_RESOURCE_TYPE_NOT_FOUND

// One icon or cursor, drawn either from an SVG or from pixels. The source is kept beside the
// cached rendering, so that another size or state is drawn afresh instead of scaling a finished
// picture. Copies share the SVG bytes through the shared_ptr.
struct IconObj {
    std::shared_ptr<const QByteArray> svg;  // resource drawing; null for pixel icons
    QImage pixels;                          // pixel icons: ARGB32 premultiplied
    int cx = kDefaultSize, cy = kDefaultSize;
    IconState state = IconState::Normal;
    bool cursor = false;
    // Being a fraction, it stays right when the icon is copied at another size.
    QPointF hot;         // hot spot as a fraction of the size
    // Shared icons belong to the table behind LoadShared, and DestroyIcon leaves them alone.
    bool shared = false;
    QImage rendered;     // cache at (cx, cy)
};

// Guards the three tables, the loader and the contents of the icon objects. It is not recursive,
// so code that holds it must not call a function here that takes it.
std::mutex g_lock;
std::map<HICON, std::unique_ptr<IconObj>>& Icons() {
    static auto* m = new std::map<HICON, std::unique_ptr<IconObj>>;
    return *m;
}
using SharedKey = std::tuple<UINT, std::string, bool, int, int, int>;
// Entries are never removed, so a handle from this table stays valid as long as the process runs.
std::map<SharedKey, HICON>& Shared() {
    static auto* m = new std::map<SharedKey, HICON>;
    return *m;
}
// Keyed by window and ICON_BIG or ICON_SMALL. The handles are only noted here; the table does not
// own the icons.
std::map<std::pair<HWND, int>, HICON>& WindowIcons() {
    static auto* m = new std::map<std::pair<HWND, int>, HICON>;
    return *m;
}

// Null until SetIconResourceLoader is called; until then only the built-in standard icons can be
// found.
win32::IconResourceLoader g_loader = nullptr;

// The caller holds g_lock and must not use the pointer after releasing it, since DestroyIcon on
// another thread may delete the object.
IconObj* Find(HICON h) {
    auto& m = Icons();
    auto it = m.find(h);
    return it == m.end() ? nullptr : it->second.get();
}

HICON Add(std::unique_ptr<IconObj> obj) {
    // The handle is the object's address, read before the move empties obj. It is unique among
    // living icons, but an address may come back after an icon is destroyed.
    HICON h = reinterpret_cast<HICON>(obj.get());
    Icons()[h] = std::move(obj);
    return h;
}

// Our own drawings of the standard icons (32 x 32 units).
const char* StandardSvg(WORD id) {
    switch (id) {
    case 32512:  // application: a window
        return R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 32 32"><rect x="3" y="5" width="26" height="22" rx="2" fill="#fff" stroke="#3a5a8c" stroke-width="2"/><rect x="4" y="6" width="24" height="5" fill="#3a78c8"/></svg>)";
    case 32513:  // error: a red disc with a cross
        return R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 32 32"><circle cx="16" cy="16" r="14" fill="#d42a2a" stroke="#8c1010" stroke-width="1.5"/><path d="M10 10 L22 22 M22 10 L10 22" stroke="#fff" stroke-width="3.5" stroke-linecap="round"/></svg>)";
    case 32514:  // question: a blue disc with a question mark
        return R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 32 32"><circle cx="16" cy="16" r="14" fill="#2f6fd0" stroke="#1a4590" stroke-width="1.5"/><path d="M11.5 12.5 C11.5 6.5 20.5 6.5 20.5 12 C20.5 15.5 16 15.5 16 19.5" fill="none" stroke="#fff" stroke-width="3" stroke-linecap="round"/><circle cx="16" cy="24.5" r="2" fill="#fff"/></svg>)";
    case 32515:  // warning: a yellow triangle with an exclamation mark
        return R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 32 32"><path d="M16 2.5 L30 28.5 L2 28.5 Z" fill="#f5c400" stroke="#9a7a00" stroke-width="1.5" stroke-linejoin="round"/><path d="M16 10 L16 19" stroke="#222" stroke-width="3.2" stroke-linecap="round"/><circle cx="16" cy="24" r="2" fill="#222"/></svg>)";
    case 32516:  // information: a blue disc with an i
        return R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 32 32"><circle cx="16" cy="16" r="14" fill="#2f6fd0" stroke="#1a4590" stroke-width="1.5"/><circle cx="16" cy="9" r="2.2" fill="#fff"/><path d="M16 14 L16 24" stroke="#fff" stroke-width="3.5" stroke-linecap="round"/></svg>)";
    case 32517:  // logo: four tiles
        return R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 32 32"><rect x="3" y="3" width="12" height="12" fill="#d43c2c"/><rect x="17" y="3" width="12" height="12" fill="#3c9c3c"/><rect x="3" y="17" width="12" height="12" fill="#2c6cd4"/><rect x="17" y="17" width="12" height="12" fill="#e8b400"/></svg>)";
    case 32518:  // shield
        return R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 32 32"><path d="M16 2 L28 7 C28 18 23 26 16 30 C9 26 4 18 4 7 Z" fill="#2f6fd0" stroke="#1a4590" stroke-width="1.5"/><path d="M16 2 L16 30 C9 26 4 18 4 7 Z" fill="#e8b400"/></svg>)";
    // Null sends ResourceSvg on to the loader. Because this function is asked first, the ids above
    // take precedence over drawings the loader may have for them.
    default: return nullptr;
    }
}

// Hot spot from a "<!-- hotspot X Y -->" comment, as a fraction of the view box.
QPointF HotSpot(const QByteArray& svg, const QSvgRenderer& r) {
    int at = svg.indexOf("<!-- hotspot ");
    QRectF box = r.viewBoxF();
    if (at < 0 || box.width() <= 0 || box.height() <= 0) return QPointF(0, 0);
    double x = 0, y = 0;
    // 13 is the length of the searched text, so the scan starts at the first number. With a view
    // box of 0 0 32 32, "8 4" gives (0.25, 0.125), which is pixel (16, 8) at 64 x 64.
    if (std::sscanf(svg.constData() + at + 13, "%lf %lf", &x, &y) != 2) return QPointF(0, 0);
    return QPointF(std::clamp((x - box.left()) / box.width(), 0.0, 1.0), std::clamp((y - box.top()) / box.height(), 0.0, 1.0));
}

void ApplyState(QImage& img, IconState state) {
    if (state == IconState::Normal) return;
    // The arithmetic needs plain colour values; in premultiplied form they are already scaled by
    // alpha, and half-transparent edges would come out wrong.
    img = img.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            QRgb p = line[x];
            int a = qAlpha(p);
            if (!a) continue;
            int r = qRed(p), g = qGreen(p), b = qBlue(p);
            if (state == IconState::Disabled) {
                // grey by luminance, lifted towards the face colour, and faded
                int l = (r * 299 + g * 587 + b * 114) / 1000;
                // Black becomes 96 and white 96 + 120 = 216, so the grey keeps to the middle
                // range. An opaque pixel's alpha drops to 255 * 3 / 5 = 153.
                int v = 96 + l * 120 / 255;
                line[x] = qRgba(v, v, v, a * 3 / 5);
            } else {
                // Moves each channel a fifth of the way to white plus 8, capped at 255: 0 gives
                // 59, 200 gives 219 and 255 stays. Alpha is kept. States other than Normal and
                // Disabled take this branch.
                auto up = [](int c) { return std::min(255, c + (255 - c) / 5 + 8); };
                line[x] = qRgba(up(r), up(g), up(b), a);
            }
        }
    }
    img = img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Draws from the source each time and does not touch the cache. An object with neither source
// gives a transparent picture.
QImage Render(const IconObj& o, int cx, int cy, IconState state) {
    // At least one pixel each way, since a QImage of zero size is null and cannot be painted on.
    QImage img(std::max(1, cx), std::max(1, cy), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    {
        // The inner block ends the painter before ApplyState reads and replaces the image it was
        // painting on.
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        if (o.svg) {
            QSvgRenderer r(*o.svg);
            // The drawing is stretched over the full target, so a size with other proportions
            // distorts it.
            r.render(&p, QRectF(0, 0, img.width(), img.height()));
        } else if (!o.pixels.isNull()) {
            p.drawImage(QRect(0, 0, img.width(), img.height()), o.pixels);
        }
    }
    ApplyState(img, state);
    return img;
}

// The cache is checked against the size only, because an icon's state is set before it is added
// and does not change later. The caller holds g_lock while it uses the reference, or copies the
// image.
const QImage& Rendered(IconObj& o) {
    if (o.rendered.isNull() || o.rendered.width() != o.cx || o.rendered.height() != o.cy)
        o.rendered = Render(o, o.cx, o.cy, o.state);
    return o.rendered;
}

// The drawing of a resource; null when there is none.
std::shared_ptr<const QByteArray> ResourceSvg(LPCSTR name, bool cursor, UINT& id, std::string& text) {
    id = 0;
    text.clear();
    const unsigned char* data = nullptr;
    size_t size = 0;
    if (IS_INTRESOURCE(name)) {
        id = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(name));
        // Cursors skip the standard icons because Windows uses the same numbers for both: 32512 is
        // the application icon but also the arrow cursor.
        if (!cursor)
            if (const char* s = StandardSvg(static_cast<WORD>(id))) return std::make_shared<const QByteArray>(s);
        if (!g_loader || !g_loader(id, nullptr, cursor, &data, &size)) return nullptr;
    } else {
        if (!name || !*name) return nullptr;
        // A name such as "#32513" starts over as the number 32513, so it can reach the standard
        // icons too; text is then empty again and id holds the number.
        text = name;
        // "#123" names an id
        if (text[0] == '#' && text.size() > 1 && text.find_first_not_of("0123456789", 1) == std::string::npos)
            return ResourceSvg(MAKEINTRESOURCE(std::stoi(text.substr(1)) & 0xFFFF), cursor, id, text);
        if (!g_loader || !g_loader(0, name, cursor, &data, &size)) return nullptr;
    }
    // A loader that reports success but gives no bytes counts as not found.
    if (!data || !size) return nullptr;
    // The bytes are copied, so the icon does not depend on how long the loader keeps its buffer.
    return std::make_shared<const QByteArray>(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// The shared handle of a resource at a size and state (made on first use;
// later calls find it without reading the drawing again).
HICON LoadShared(LPCSTR name, bool cursor, int cx, int cy, IconState state) {
    // Sizes are settled before the key is built, so a request for 0 and one for 32 share one
    // handle.
    if (cx <= 0) cx = kDefaultSize;
    if (cy <= 0) cy = kDefaultSize;
    std::string text;
    UINT keyId = 0;
    if (IS_INTRESOURCE(name))
        keyId = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(name));
    else if (name)
        text = name;
    // Held from the search to the insertion, so two threads asking for the same icon cannot both
    // create it. The loader runs under this lock too and must not call back into functions that
    // take it.
    std::lock_guard lk(g_lock);
    auto& shared = Shared();
    // The key uses the name as it was given: "#5" and the number 5 make two entries with the same
    // drawing.
    SharedKey key{keyId, text, cursor, cx, cy, static_cast<int>(state)};
    auto it = shared.find(key);
    if (it != shared.end()) return it->second;
    UINT id = 0;
    std::string resolved;
    auto svg = ResourceSvg(name, cursor, id, resolved);
    if (!svg) {
        SetLastError(kResourceNotFound);
        return nullptr;
    }
    QSvgRenderer r(*svg);
    // Checked before anything is stored, so a drawing that cannot be parsed leaves no entry and a
    // later call tries again.
    if (!r.isValid()) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    auto obj = std::make_unique<IconObj>();
    obj->svg = svg;
    obj->cx = cx;
    obj->cy = cy;
    obj->state = state;
    obj->cursor = cursor;
    obj->shared = true;
    // Icons have their hot spot in the centre; only cursors read it from the drawing.
    obj->hot = cursor ? HotSpot(*svg, r) : QPointF(0.5, 0.5);
    HICON h = Add(std::move(obj));
    shared[key] = h;
    return h;
}

// Makes an icon the caller owns. SVG is tried first, then the pixel formats Qt can read.
HICON LoadFromFile(LPCSTR path, bool cursor, int cx, int cy) {
    QFile f(QString::fromUtf8(path));
    if (!f.open(QIODevice::ReadOnly)) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    QByteArray bytes = f.readAll();
    auto obj = std::make_unique<IconObj>();
    obj->cursor = cursor;
    QSvgRenderer r(bytes);
    if (r.isValid()) {
        obj->svg = std::make_shared<const QByteArray>(bytes);
        obj->hot = cursor ? HotSpot(bytes, r) : QPointF(0.5, 0.5);
    } else {
        QImage img;
        if (!img.loadFromData(bytes)) {
            SetLastError(ERROR_INVALID_DATA);
            return nullptr;
        }
        obj->pixels = img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // Without a requested size a pixel picture keeps its own, whereas an SVG falls through to
        // the default below.
        if (cx <= 0) cx = img.width();
        if (cy <= 0) cy = img.height();
    }
    obj->cx = cx > 0 ? cx : kDefaultSize;
    obj->cy = cy > 0 ? cy : kDefaultSize;
    // Reading and parsing are done by now, so the lock is held only for the insertion.
    std::lock_guard lk(g_lock);
    return Add(std::move(obj));
}

// A caller-owned copy of an icon at another size.
HICON CopyAt(HICON icon, int cx, int cy) {
    std::lock_guard lk(g_lock);
    IconObj* o = Find(icon);
    if (!o) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    auto copy = std::make_unique<IconObj>(*o);
    // Cleared even when the original is shared, so that DestroyIcon really frees the copy.
    copy->shared = false;
    if (cx > 0) copy->cx = cx;
    if (cy > 0) copy->cy = cy;
    copy->rendered = QImage();
    return Add(std::move(copy));
}

BOOL DrawIconHook(HDC hdc, int x, int y, HICON icon, int cx, int cy, UINT flags) {
    QImage img;
    {
        std::lock_guard lk(g_lock);
        IconObj* o = Find(icon);
        if (!o) return FALSE;
        // A given size comes first, then the system metric if DI_DEFAULTSIZE is set, and last the
        // icon's own size. Width and height are settled separately.
        if (cx <= 0) cx = (flags & DI_DEFAULTSIZE) ? GetSystemMetrics(o->cursor ? SM_CXCURSOR : SM_CXICON) : o->cx;
        if (cy <= 0) cy = (flags & DI_DEFAULTSIZE) ? GetSystemMetrics(o->cursor ? SM_CYCURSOR : SM_CYICON) : o->cy;
        // Only the icon's own size goes through the cache; drawing at another size leaves the
        // cached picture in place.
        img = (cx == o->cx && cy == o->cy) ? Rendered(*o) : Render(*o, cx, cy, o->state);
    }
    // DI_NORMAL is DI_MASK and DI_IMAGE together, so these comparisons single out one bit being
    // set alone. With both bits or neither, the picture is drawn with its alpha.
    if ((flags & DI_NORMAL) == DI_MASK) {
        // the mask alone: black where the icon is, white elsewhere
        QImage mask(img.size(), QImage::Format_ARGB32_Premultiplied);
        // Alpha is cut at the middle: 128 counts as icon and turns black, 127 turns white.
        for (int yy = 0; yy < img.height(); ++yy)
            for (int xx = 0; xx < img.width(); ++xx)
                mask.setPixel(xx, yy, qAlpha(img.pixel(xx, yy)) > 127 ? 0xFF000000u : 0xFFFFFFFFu);
        img = mask;
    } else if ((flags & DI_NORMAL) == DI_IMAGE) {
        // Going through RGB32 drops the alpha, so the picture covers its entire rectangle.
        img = img.convertToFormat(QImage::Format_RGB32).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    return win32::gdi::DrawImage(hdc, x, y, cx, cy, img) ? TRUE : FALSE;
}

// The comma expression installs the hook while static objects are initialised; the true merely
// gives the constant its value.
const bool g_hooked = (win32::gdi::SetDrawIconHook(&DrawIconHook), true);

} // namespace

// ---- the window layer's side ----------------------------------------------------------------------

namespace win32ui {

// Returns a shared handle, so repeated calls with the same name and metrics give the same cursor.
HCURSOR LoadResourceCursor(LPCSTR name) {
    (void)g_hooked;
    return LoadShared(name, true, GetSystemMetrics(SM_CXCURSOR), GetSystemMetrics(SM_CYCURSOR), IconState::Normal);
}

// Returns false and leaves out untouched when the handle is unknown, so a caller can try other
// kinds of cursor.
bool IconCursor(HCURSOR cursor, QCursor& out) {
    QImage img;
    QPointF hot;
    {
        std::lock_guard lk(g_lock);
        IconObj* o = Find(cursor);
        if (!o) return false;
        img = Rendered(*o);
        hot = o->hot;
    }
    // Turns the fraction back into pixels: 0.25 of a width of 32 is 8.
    out = QCursor(QPixmap::fromImage(img), static_cast<int>(hot.x() * img.width()), static_cast<int>(hot.y() * img.height()));
    return true;
}

QImage IconPicture(HICON icon, bool disabled) {
    std::lock_guard lk(g_lock);
    IconObj* o = Find(icon);
    if (!o) return QImage();
    // The disabled look is drawn on each call, because the cache holds the icon's own state.
    return disabled ? Render(*o, o->cx, o->cy, IconState::Disabled) : Rendered(*o);
}

// Serves WM_GETICON and treats any other message as setting the icon. Both return the handle found
// before the call; a replaced icon is not destroyed, since the table does not own it.
LRESULT HandleWindowIcon(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // ICON_SMALL2 also lands on the small icon's entry.
    int kind = wParam == ICON_BIG ? ICON_BIG : ICON_SMALL;
    HICON old = nullptr;
    {
        std::lock_guard lk(g_lock);
        auto& m = WindowIcons();
        auto it = m.find({hWnd, kind});
        if (it != m.end()) old = it->second;
        if (msg == WM_GETICON) {
            // Only ICON_SMALL2 falls back to the big icon; a plain ICON_SMALL request reports null
            // when no small one is set.
            if (!old && wParam == ICON_SMALL2) {
                auto big = m.find({hWnd, ICON_BIG});
                if (big != m.end()) old = big->second;
            }
            return reinterpret_cast<LRESULT>(old);
        }
        HICON icon = reinterpret_cast<HICON>(lParam);
        // forget the icons of windows that are gone
        for (auto w = m.begin(); w != m.end();) w = OwnerOf(w->first.first) ? std::next(w) : m.erase(w);
        // Searched again because the sweep above may have erased the entry the iterator pointed
        // to. A null icon then removes the entry.
        it = m.find({hWnd, kind});
        if (icon)
            m[{hWnd, kind}] = icon;
        else if (it != m.end())
            m.erase(it);
    }
    // A top-level window shows its big icon (else its small one) in the title bar.
    if (IsUiThread()) {
        QWidget* peer = nullptr;
        bool top = false;
        {
            // g_lock has been released by now, so this function never holds the two locks
            // together.
            std::lock_guard lk(TreeLock());
            WindowRec* r = Lookup(hWnd);
            if (r) {
                peer = r->peer.data();
                top = !(r->style & WS_CHILD);
            }
        }
        if (peer && top) {
            QIcon qicon;
            for (int k : {ICON_SMALL, ICON_BIG}) {
                // The nested call takes g_lock itself, so the lock below may only be taken after
                // it returns.
                HICON h = reinterpret_cast<HICON>(HandleWindowIcon(hWnd, WM_GETICON, static_cast<WPARAM>(k), 0));
                std::lock_guard lk(g_lock);
                if (IconObj* o = Find(h)) qicon.addPixmap(QPixmap::fromImage(Rendered(*o)));
            }
            // With neither icon set, qicon is empty and clears the one set on the widget before.
            peer->setWindowIcon(qicon);
        }
    }
    return reinterpret_cast<LRESULT>(old);
}

} // namespace win32ui

// ---- the public calls -------------------------------------------------------------------------------

namespace win32 {

// Shared icons already made keep their drawing; a new loader serves only lookups not yet in the
// shared table.
void SetIconResourceLoader(IconResourceLoader loader) {
    std::lock_guard lk(g_lock);
    g_loader = loader;
}

HICON LoadIconState(UINT id, int cx, int cy, IconState state) {
    // MAKEINTRESOURCE keeps 16 bits, so without this test 0x10001 would load resource 1.
    if (id == 0 || id > 0xFFFF) {
        SetLastError(kResourceNotFound);
        return nullptr;
    }
    // The state is part of the shared key, so the normal and disabled forms of an icon have
    // different handles.
    return LoadShared(MAKEINTRESOURCE(id), false, cx, cy, state);
}

bool IconPixels(HICON icon, int cx, int cy, IconState state, int& width, int& height, std::vector<std::uint32_t>& argb) {
    QImage img;
    {
        std::lock_guard lk(g_lock);
        IconObj* o = Find(icon);
        if (!o) return false;
        if (cx <= 0) cx = o->cx;
        if (cy <= 0) cy = o->cy;
        // Normal means the state the icon was loaded with, so an icon loaded as disabled stays
        // grey unless another state is asked for.
        IconState s = state == IconState::Normal ? o->state : state;
        img = Render(*o, cx, cy, s).convertToFormat(QImage::Format_ARGB32);
    }
    width = img.width();
    height = img.height();
    // Rows follow each other without gaps, and pixel (x, y) is at y * width + x. The values are
    // not premultiplied. The output arguments are written only when the icon exists.
    argb.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        std::memcpy(argb.data() + static_cast<size_t>(y) * static_cast<size_t>(width), img.constScanLine(y), static_cast<size_t>(width) * 4);
    return true;
}

bool IsIcon(HICON icon) {
    std::lock_guard lk(g_lock);
    // Cursors are in the same table, so they pass this test as well.
    return Find(icon) != nullptr;
}

} // namespace win32

HICON LoadIcon(HINSTANCE, LPCSTR name) {
    (void)g_hooked;
    return LoadShared(name, false, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), IconState::Normal);
}

HANDLE LoadImage(HINSTANCE instance, LPCSTR name, UINT type, int cx, int cy, UINT flags) {
    (void)g_hooked;
    if (type == IMAGE_BITMAP) return reinterpret_cast<HANDLE>(LoadBitmap(instance, name));
    if (type != IMAGE_ICON && type != IMAGE_CURSOR) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    bool cursor = type == IMAGE_CURSOR;
    // Without LR_DEFAULTSIZE a size of 0 stays 0 here: the loaders then use 32, or the picture's
    // own size for a pixel file.
    if ((flags & LR_DEFAULTSIZE) && cx <= 0) cx = GetSystemMetrics(cursor ? SM_CXCURSOR : SM_CXICON);
    if ((flags & LR_DEFAULTSIZE) && cy <= 0) cy = GetSystemMetrics(cursor ? SM_CYCURSOR : SM_CYICON);
    if (flags & LR_LOADFROMFILE) {
        if (!name || IS_INTRESOURCE(name)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        return reinterpret_cast<HANDLE>(LoadFromFile(name, cursor, cx, cy));
    }
    if (cursor && IS_INTRESOURCE(name) && !instance) {
        // the standard shapes
        HCURSOR c = LoadCursor(nullptr, name);
        // When there is no standard shape for the number, the search goes on among the resources.
        if (c) return reinterpret_cast<HANDLE>(c);
    }
    HICON shared = LoadShared(name, cursor, cx, cy, IconState::Normal);
    // With LR_SHARED the caller gets the common handle, which DestroyIcon leaves in place.
    // Otherwise it gets a copy of its own, and the common one stays cached for later calls.
    if (!shared || (flags & LR_SHARED)) return reinterpret_cast<HANDLE>(shared);
    return reinterpret_cast<HANDLE>(CopyAt(shared, 0, 0));
}

HICON CreateIconIndirect(const ICONINFO* info) {
    (void)g_hooked;
    if (!info || !info->hbmColor) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    QImage* color = win32::gdi::BitmapImage(info->hbmColor);
    if (!color || color->isNull()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    QImage* mask = info->hbmMask ? win32::gdi::BitmapImage(info->hbmMask) : nullptr;
    // Works on a converted copy, so the caller's bitmap is left as it was.
    QImage img = color->convertToFormat(QImage::Format_ARGB32);
    // A colour bitmap with no alpha at all is opaque where the mask is black.
    bool anyAlpha = false;
    for (int y = 0; y < img.height() && !anyAlpha; ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(img.pixel(x, y)) != 0xFF && qAlpha(img.pixel(x, y)) != 0) {
                anyAlpha = true;
                break;
            }
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            QRgb p = img.pixel(x, y);
            // White in the mask means transparent and overrides any alpha of the colour bitmap.
            // Pixels beyond the edge of a smaller mask are not cleared.
            bool clear = mask && x < mask->width() && y < mask->height() && qRed(mask->pixel(x, y)) > 127;
            if (clear)
                img.setPixel(x, y, 0u);
            else if (!anyAlpha)
                img.setPixel(x, y, p | 0xFF000000u);
        }
    auto obj = std::make_unique<IconObj>();
    obj->pixels = img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    obj->cx = img.width();
    obj->cy = img.height();
    obj->cursor = !info->fIcon;
    // Stored as a fraction: xHotspot 8 in a bitmap 32 wide becomes 0.25, which GetIconInfo turns
    // back into 8.
    obj->hot = info->fIcon ? QPointF(0.5, 0.5)
                           : QPointF(static_cast<double>(info->xHotspot) / img.width(), static_cast<double>(info->yHotspot) / img.height());
    std::lock_guard lk(g_lock);
    return Add(std::move(obj));
}

BOOL GetIconInfo(HICON icon, ICONINFO* info) {
    if (!info) return FALSE;
    QImage img;
    bool cursor = false;
    QPointF hot;
    {
        std::lock_guard lk(g_lock);
        IconObj* o = Find(icon);
        if (!o) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        img = Rendered(*o).convertToFormat(QImage::Format_ARGB32);
        cursor = o->cursor;
        hot = o->hot;
    }
    // Built the way CreateIconIndirect reads it, white for transparent. Even a faint alpha of 1
    // counts as part of the icon and gives black.
    QImage mask(img.size(), QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) mask.setPixel(x, y, qAlpha(img.pixel(x, y)) ? 0xFF000000u : 0xFFFFFFFFu);
    info->fIcon = cursor ? FALSE : TRUE;
    info->xHotspot = static_cast<DWORD>(hot.x() * img.width());
    info->yHotspot = static_cast<DWORD>(hot.y() * img.height());
    // As on Windows, both bitmaps are new and belong to the caller, who deletes them.
    info->hbmColor = win32::gdi::CreateBitmapFromImage(img);
    info->hbmMask = win32::gdi::CreateBitmapFromImage(mask);
    return TRUE;
}

// Zero keeps the size. Copying a shared icon gives one that can be destroyed.
HICON CopyIcon(HICON icon) { return CopyAt(icon, 0, 0); }

HANDLE CopyImage(HANDLE image, UINT type, int cx, int cy, UINT) {
    if (type != IMAGE_ICON && type != IMAGE_CURSOR) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // A width or height of 0 or less keeps that of the original; the flags are ignored.
    return reinterpret_cast<HANDLE>(CopyAt(reinterpret_cast<HICON>(image), cx, cy));
}

BOOL DestroyIcon(HICON icon) {
    // Declared outside the locked block, so the object and its images are freed after the lock is
    // released.
    std::unique_ptr<IconObj> gone;
    {
        std::lock_guard lk(g_lock);
        auto& m = Icons();
        auto it = m.find(icon);
        if (it == m.end()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        // Reports success without doing anything, because other callers may hold the same handle.
        if (it->second->shared) return TRUE;
        gone = std::move(it->second);
        m.erase(it);
        // A later icon may be created at the same address; an entry left here would then make the
        // window show that one.
        for (auto w = WindowIcons().begin(); w != WindowIcons().end();)
            w = w->second == icon ? WindowIcons().erase(w) : std::next(w);
    }
    return TRUE;
}

int ImageList_ReplaceIcon(HIMAGELIST himl, int index, HICON icon) {
    int cx = 0, cy = 0;
    if (!ImageList_GetIconSize(himl, &cx, &cy)) return -1;
    QImage img;
    {
        std::lock_guard lk(g_lock);
        IconObj* o = Find(icon);
        if (!o) return -1;
        // Drawn from the source at the list's cell size, so an SVG icon stays sharp whatever size
        // it was loaded at.
        img = Render(*o, cx, cy, o->state);
    }
    return win32ui::ctrl::ImageListPut(himl, index, img);
}

// Index -1 makes ImageListPut append a new cell.
int ImageList_AddIcon(HIMAGELIST himl, HICON icon) { return ImageList_ReplaceIcon(himl, -1, icon); }

HICON ImageList_GetIcon(HIMAGELIST himl, int index, UINT) {
    const QImage* cell = win32ui::ctrl::ImageListImage(himl, index);
    if (!cell) return nullptr;
    auto obj = std::make_unique<IconObj>();
    // QImage copies on write, so later changes to the list's cell do not alter the icon. The
    // caller owns the new icon and frees it with DestroyIcon.
    obj->pixels = *cell;
    obj->cx = cell->width();
    obj->cy = cell->height();
    obj->hot = QPointF(0.5, 0.5);
    std::lock_guard lk(g_lock);
    return Add(std::move(obj));
}

// ---- CWinApp --------------------------------------------------------------------------------------

HICON CWinApp::LoadIcon(UINT nIDResource) const { return ::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(nIDResource)); }
// The leading :: is needed in these members: without it the name lookup would stop at the class's
// own functions.
HICON CWinApp::LoadIcon(LPCSTR lpszResourceName) const { return ::LoadIcon(AfxGetResourceHandle(), lpszResourceName); }
// The null instance stands for the system's icons; the global LoadIcon ignores the instance and
// finds the standard ones by their number.
HICON CWinApp::LoadStandardIcon(LPCSTR lpszIconName) const { return ::LoadIcon(nullptr, lpszIconName); }
HCURSOR CWinApp::LoadCursor(UINT nIDResource) const { return ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(nIDResource)); }
HCURSOR CWinApp::LoadCursor(LPCSTR lpszResourceName) const { return ::LoadCursor(AfxGetResourceHandle(), lpszResourceName); }
HCURSOR CWinApp::LoadStandardCursor(LPCSTR lpszCursorName) const { return ::LoadCursor(nullptr, lpszCursorName); }
