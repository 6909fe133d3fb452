// DCs: creation and release (memory DCs and the backend's image and painter
// DCs), surfaces and their shared painter, object selection, attributes,
// mapping modes, clipping, SaveDC/RestoreDC and device caps.
#include "gdi/gdi_internal.h"

#include <algorithm>

#include <QGuiApplication>
#include <QScreen>

#include <cmath>
#include <unordered_map>

namespace win32ui {
// Keeps the state of each DC behind its handle and turns it into a transform, a clip and a ready
// painter when drawing asks for them. Setters store values in the DC's state and mark the
// transform or clip dirty; updateXform and updateClip recompute them later. DCs on one image share
// a Surface with a single painter, whose owner is the DC whose clip and transform it currently
// carries. Bitmap surfaces live in their bitmaps, while those of window images sit in a
// mutex-guarded map. SaveDC and RestoreDC copy the state as a whole.
double PixelScale();
}

namespace win32::gdi::detail {

// ---- surfaces ------------------------------------------------------------------

QPainter* Surface::begin() {
    // The painter object is created once and reused for later sessions, since end() only
    // deactivates it.
    if (!painter) painter = std::make_unique<QPainter>();
    if (!painter->isActive()) {
        // A freshly begun painter carries no DC's clip or transform, so clearing the owner makes
        // DcImpl::painter apply them.
        owner = nullptr;
        if (!painter->begin(image)) return nullptr;
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->setRenderHint(QPainter::TextAntialiasing, true);
    }
    return painter.get();
}

void Surface::end() {
    if (painter && painter->isActive()) painter->end();
    // Cleared even when no painter was active, so that no DC believes its settings are still in
    // force.
    owner = nullptr;
}

std::uint32_t* Surface::line(int y) {
    // The non-const scanLine may detach an image whose pixels are shared, which would leave an
    // active painter drawing into the old buffer. The const accessor does not detach, so the
    // pointer stays on the painter's pixels.
    if (painter && painter->isActive())
        return const_cast<std::uint32_t*>(reinterpret_cast<const std::uint32_t*>(image->constScanLine(y)));
    return reinterpret_cast<std::uint32_t*>(image->scanLine(y));
}

std::uint8_t* Surface::bits() {
    // Follows the same rule as line(): const access while a painter is active.
    if (painter && painter->isActive()) return const_cast<std::uint8_t*>(image->constBits());
    return image->bits();
}

namespace {

// Registry of the surfaces on window images, keyed by the image's address. An image therefore has
// to stay at its address while DCs are open on it.
struct ImageSurfaces {
    using Map = std::unordered_map<const QImage*, std::unique_ptr<Surface>>;
    // Guards the map, the spare node and the counts and DC lists of the surfaces registered here.
    std::mutex mu;
    Map map;
    // The entry of the last image whose DCs all closed, kept for the next
    // image to open one (a window's paint opens and closes one each time):
    // its node, surface, painter and list of DCs need no new memory then.
    Map::node_type spare;
};
ImageSurfaces& imageSurfaces() {
    // Never destroyed, so a DC closed during static destruction still finds the map and the mutex.
    static auto* s = new ImageSurfaces;
    return *s;
}

QSize screenSize() {
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        if (QScreen* s = app->primaryScreen()) return s->geometry().size();
    }
    // Stands in when there is no GUI application or no primary screen.
    return QSize(1920, 1080);
}

void setDefaults(DcImpl* dc) {
    DcState& st = dc->st;
    // The state holds both the handle, which SelectObject later returns as the old object, and the
    // object's data, which drawing reads.
    st.hPen = Stock(BLACK_PEN);
    st.pen = GetPen(st.hPen)->pen;
    st.hBrush = Stock(WHITE_BRUSH);
    st.brush = GetBrush(st.hBrush)->brush;
    st.hFont = Stock(SYSTEM_FONT);
    st.font = GetFont(st.hFont)->font;
}

// A DC being made, in the object its handle will stand for.
struct NewDc {
    // The DC lives on the heap from the start, so its address stays the same when ownership moves
    // to the handle table. CreateImageDC relies on this when it stores the pointer in the
    // surface's list first.
    std::unique_ptr<DcObject> object = std::make_unique<DcObject>();
    DcImpl* get() const { return &object->dc; }
    DcImpl* operator->() const { return get(); }
};

HDC insertDc(NewDc dc) {
    DcImpl* raw = dc.get();
    HDC h = static_cast<HDC>(Insert(std::move(dc.object)));
    // The DC learns its own handle only once it has one; the destructor compares it with the
    // bitmap's selectedInto.
    if (h) raw->self = h;
    return h;
}

int regionType(const QRegion& r) {
    if (r.isEmpty()) return NULLREGION;
    return r.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

} // namespace

DcImpl::~DcImpl() {
    // Leaves the surface first, which lowers its count and removes this DC from the list of an
    // image's DCs.
    bindSurface(nullptr);
    if (extPainter) {
        // Matches the save() in CreatePainterDC, so the painter must still exist when the DC is
        // closed.
        extPainter->restore();
        extPainter = nullptr;
    }
    // Frees the bitmap for other DCs, but only if this DC is the one recorded as holding it.
    if (st.bitmap && st.bitmap->selectedInto == self) st.bitmap->selectedInto = nullptr;
}

void DcImpl::bindSurface(Surface* s) {
    // Binding the same surface again must change neither its count nor its painter.
    if (surface == s) return;
    if (surface) {
        if (kind == DcKind::Memory) {
            // Bitmap surfaces: a bitmap is selected into one DC at a time.
            if (surface->owner == this) surface->owner = nullptr;
            // The last DC to leave ends the painter; the Surface itself stays, being part of the
            // bitmap.
            if (--surface->dcCount <= 0) {
                surface->dcCount = 0;
                surface->end();
            }
        } else {
            // Window images: shared by the DCs open on them, registered by image.
            auto& reg = imageSurfaces();
            std::lock_guard<std::mutex> lock(reg.mu);
            if (surface->owner == this) surface->owner = nullptr;
            surface->dcs.erase(std::remove(surface->dcs.begin(), surface->dcs.end(), this), surface->dcs.end());
            // With two DCs on one window image, closing the first takes the count from 2 to 1 and
            // leaves the painter running; closing the second ends it and drops the entry.
            if (--surface->dcCount <= 0) {
                surface->end();
                // Taking the node out of the map keeps its memory. If a spare is already held, the
                // node and its surface are destroyed at the end of this block.
                auto node = reg.map.extract(surface->image);
                if (!reg.spare && node) {
                    Surface& kept = *node.mapped();
                    // Everything tied to the old image is reset, so the next image finds the spare
                    // as good as new. The painter object and the list's capacity are what is being
                    // saved.
                    kept.image = nullptr;
                    kept.owner = nullptr;
                    kept.dcCount = 0;
                    kept.mono = false;
                    kept.dcs.clear();
                    reg.spare = std::move(node);
                }
            }
        }
    }
    // The old surface has been released by now, so the two counts never both include this DC.
    surface = s;
    if (surface && kind == DcKind::Memory) ++surface->dcCount;   // image DCs are counted at creation
    // The bounds of the clip come from the surface's size, which may have changed.
    markClipDirty();
}

QSize DcImpl::deviceSize() const {
    // The surface comes first, then the external painter's rectangle; a DC with neither answers
    // with the screen's size.
    if (surface) return surface->image->size();
    if (extPainter) return extRect.size();
    return screenSize();
}

QRegion DcImpl::deviceArea() const {
    if (sysClip) return *sysClip;
    QSize s = deviceSize();
    // Given in DC coordinates, where the origin is zero. With origin (8,30) the image starts at
    // (-8,-30), and updateClip adds the origin back.
    return QRegion(QRect(QPoint(-origin.x(), -origin.y()), s));
}

void DcImpl::updateXform() {
    double msx = 1, msy = 1;
    // MM_TEXT ignores the extents, and a zero window extent would divide by zero; both leave the
    // scale at 1.
    if (st.mapMode != MM_TEXT && st.winExt.cx != 0 && st.winExt.cy != 0) {
        // Pixels per logical unit. Extents of 100 against 96 and -96 give 0.96 and -0.96, so y =
        // -100 lands 96 pixels down.
        msx = static_cast<double>(st.vpExt.cx) / st.winExt.cx;
        msy = static_cast<double>(st.vpExt.cy) / st.winExt.cy;
    }
    sx = msx;
    sy = msy;
    // Two offsets are kept: dtx and dty lead to DC coordinates, as LPtoDP reports them, while tx
    // and ty add the DC's place on the surface for drawing.
    dtx = st.vpOrg.x - st.winOrg.x * msx;
    dty = st.vpOrg.y - st.winOrg.y * msy;
    tx = dtx + origin.x();
    ty = dty + origin.y();
    // A scale of exactly 1 on both axes lets callers such as GetClipBox work with whole pixels.
    translateOnly = (msx == 1.0 && msy == 1.0);
    ox = static_cast<int>(std::lround(tx));
    oy = static_cast<int>(std::lround(ty));
    xformDirty = false;
}

void DcImpl::updateClip() {
    // Starts from the whole target in surface coordinates; the clips are in DC coordinates and get
    // moved by the origin.
    QRect bounds(QPoint(0, 0), deviceSize());
    if (extPainter) bounds = QRect(QPoint(0, 0), extRect.size());
    // While every clip is one rectangle (a paint's update strip, a clip
    // rectangle selected for a part) the clip is their intersection, worked
    // out without regions.
    QRect box = bounds;
    QRegion r;
    bool simple = true;
    auto intersect = [&](const QRegion& clip) {
        if (simple && clip.rectCount() <= 1) {
            // System clip x 10 to 59 and application clip x 40 to 89 leave x 40 to 59, with no
            // region built.
            box &= clip.boundingRect().translated(origin);
            return;
        }
        if (simple) {
            // The first clip with several rectangles ends the shortcut: what has been gathered in
            // box becomes a region, and later clips are intersected with that.
            simple = false;
            QRegion moved = clip.translated(origin);
            // A clip inside the rectangle so far (a paint's update region
            // inside the window) is the intersection itself, as the region
            // intersection finds too.
            if (!box.isEmpty() && box.contains(moved.boundingRect())) {
                r = std::move(moved);
                return;
            }
            r = box.isEmpty() ? QRegion() : QRegion(box);
            r &= moved;
            return;
        }
        r &= clip.translated(origin);
    };
    if (sysClip) intersect(*sysClip);
    if (st.clip) intersect(*st.clip);
    // Records that no clip is set at all, which lets painter() switch clipping off instead of
    // setting a rectangle as large as the target.
    effClipWhole = !sysClip && !st.clip;
    if (simple) {
        // An empty intersection can leave a rectangle with odd edges, so it is replaced by the
        // plain empty one.
        effBounds = box.isEmpty() ? QRect() : box;
        effSimple = true;
        // Only the bounds are current now; makeClipRegion builds the region if one is asked for.
        effClipStale = true;
    } else {
        effClip = std::move(r);
        effBounds = effClip.boundingRect();
        // Intersecting complex clips can still leave a single rectangle, and that counts as simple
        // too.
        effSimple = effClip.rectCount() <= 1;
        effClipStale = false;
    }
    clipDirty = false;
}

void DcImpl::makeClipRegion() {
    if (effBounds.isEmpty()) {
        // An already empty region is left alone, as with the unchanged rectangle below.
        if (!effClip.isEmpty()) effClip = QRegion();
    } else if (effClip.rectCount() != 1 || effClip.boundingRect() != effBounds) {
        effClip = QRegion(effBounds);   // the same rectangle as before keeps its region
    }
    effClipStale = false;
}

QPoint DcImpl::toLogical(int dx, int dy) {
    if (xformDirty) updateXform();
    // Undoes the full surface transform, origin included, unlike DPtoLP, which works without the
    // origin. With scale 2 and offset 10, device x 20 gives logical 5. A zero scale yields 0
    // instead of dividing.
    double lx = sx != 0 ? (dx - tx) / sx : 0;
    double ly = sy != 0 ? (dy - ty) / sy : 0;
    return QPoint(static_cast<int>(std::lround(lx)), static_cast<int>(std::lround(ly)));
}

QPainter* DcImpl::painter() {
    if (extPainter) {
        // The external painter serves this DC alone, so a flag is enough where shared surfaces
        // compare owners.
        if (!extApplied) {
            const QRegion& c = clipRegion();
            // Qt reads a clip region through the current transform, so the caller's base transform
            // is set first, without the DC's mapping.
            extPainter->setTransform(extBase);
            if (effClipWhole) extPainter->setClipping(false);
            else extPainter->setClipRegion(c);
            // In Qt the left factor applies first: logical units become DC pixels, which the base
            // transform then places on the caller's page.
            extPainter->setTransform(transform() * extBase);
            extApplied = true;
        }
        return extPainter;
    }
    if (!surface) return nullptr;
    QPainter* p = surface->begin();
    if (!p) return nullptr;
    // Another DC on the same image may have drawn last; its clip and transform are replaced before
    // this DC draws.
    if (surface->owner != this) {
        const QRegion& c = clipRegion();
        // The clip is in surface pixels, so it has to be set with no transform in place.
        p->resetTransform();
        if (effClipWhole) p->setClipping(false);
        else p->setClipRegion(c);
        p->setTransform(transform());
        surface->owner = this;
    }
    return p;
}

QRgb DcImpl::devColor(COLORREF c) const {
    QRgb rgb = ToRgb(c);
    // A mono surface can hold black and white only, so the colour is reduced before it reaches the
    // pixels.
    return mono() ? MonoOf(rgb) : rgb;
}

HDC CreateDc(DcKind kind) {
    NewDc dc;
    dc->kind = kind;
    setDefaults(dc.get());
    return insertDc(std::move(dc));
}

bool CloseDc(HDC hdc) {
    // Makes sure the handle is a DC's before Remove takes it out, so the handle of a pen or bitmap
    // is left alone.
    if (!GetDc(hdc)) return false;
    auto o = Remove(hdc);
    if (!o) return false;
    auto* d = static_cast<DcObject*>(o.get());
    // Both wrapper objects lose the handle while the DC still exists; the DC itself is destroyed
    // when o goes out of scope on return.
    if (d->dc.wrapper) d->dc.wrapper->m_hDC = nullptr;
    if (d->dc.tempWrapper) d->dc.tempWrapper->m_hDC = nullptr;
    return true;
}

} // namespace win32::gdi::detail

using namespace win32::gdi::detail;
using win32::gdi::DcKind;

// ---- backend ---------------------------------------------------------------------------

namespace win32::gdi {

HDC CreateImageDC(QImage* image, const QPoint& origin, const QRegion* systemClip, DcKind kind) {
    if (!image || image->isNull()) return nullptr;
    auto f = image->format();
    // Pixel access elsewhere treats each pixel as one 32-bit word, so other formats are refused.
    if (f != QImage::Format_RGB32 && f != QImage::Format_ARGB32 && f != QImage::Format_ARGB32_Premultiplied) return nullptr;
    NewDc dc;
    // bindSurface takes Memory to mean a surface owned by a bitmap. An image DC of that kind would
    // never leave the map, so it becomes a window DC.
    dc->kind = kind == DcKind::Memory ? DcKind::Window : kind;
    dc->origin = origin;
    if (systemClip) dc->sysClip = *systemClip;
    setDefaults(dc.get());
    {
        auto& reg = imageSurfaces();
        std::lock_guard<std::mutex> lock(reg.mu);
        auto it = reg.map.find(image);
        if (it == reg.map.end()) {
            if (reg.spare) {
                // The node's key can be changed while it is outside the map, which lets the
                // spare's memory serve another image.
                reg.spare.key() = image;
                it = reg.map.insert(std::move(reg.spare)).position;
            } else {
                it = reg.map.emplace(image, std::make_unique<Surface>()).first;
            }
            it->second->image = image;
        }
        Surface* slot = it->second.get();
        // Counted and listed here under the lock instead of through bindSurface, which leaves the
        // counting of image DCs to this function.
        ++slot->dcCount;
        slot->dcs.push_back(dc.get());
        dc->surface = slot;
    }
    // Done after the lock is released: if the DC were dropped, its destructor would take the same
    // mutex in bindSurface.
    return insertDc(std::move(dc));
}

bool ResizeImageWithDCs(QImage* image, const QSize& size, const QPoint& clientOrigin, const QSize& clientSize) {
    auto& reg = imageSurfaces();
    std::lock_guard<std::mutex> lock(reg.mu);
    auto it = reg.map.find(image);
    // With no open DCs nothing is done, and the image keeps its old size.
    if (it == reg.map.end()) return false;
    Surface* s = it->second.get();
    // Taken before the image is replaced, because the test for whole-window DCs below compares
    // against the old size.
    const QRect oldWhole(QPoint(0, 0), image->size());
    s->end();  // the painter lets go of the old pixels; the next drawing begins on the new ones
    QImage img(size, image->format());
    // Area gained by growing stays white, and the old content keeps its place at the top left.
    img.fill(Qt::white);
    {
        // The inner block ends this painter before the new image is assigned. The assignment keeps
        // the QImage's address, so the map key and the surface's pointer remain valid.
        QPainter p(&img);
        p.drawImage(0, 0, *image);
    }
    *image = img;
    // Window DCs see the window as it is now: the whole image, or the client area.
    for (DcImpl* dc : s->dcs) {
        if (dc->kind != DcKind::Window) continue;
        // A DC covers the whole window if it starts at (0,0) and its system clip spans exactly the
        // old image. Other window DCs are treated as client DCs.
        const bool whole = dc->origin == QPoint(0, 0) && dc->sysClip && dc->sysClip->boundingRect() == oldWhole;
        if (whole) {
            dc->sysClip = QRegion(QRect(QPoint(0, 0), size));
        } else {
            dc->origin = clientOrigin;
            dc->sysClip = QRegion(QRect(QPoint(0, 0), clientSize));
        }
        // The surface pointer has not changed, so nothing else would tell the DC that its bounds
        // have.
        dc->markClipDirty();
    }
    return true;
}

HDC CreatePainterDC(QPainter* painter, const QRect& deviceRect, int dpi, DcKind kind) {
    if (!painter || !painter->isActive() || deviceRect.isEmpty() || dpi <= 0) return nullptr;
    NewDc dc;
    dc->kind = kind;
    dc->extPainter = painter;
    dc->extRect = deviceRect;
    dc->dpi = dpi;
    // The caller's painter state is kept here and comes back when the DC is destroyed.
    painter->save();
    // Remembers where the caller had placed the page, so that the DC's mapping is added to it and
    // does not replace it.
    dc->extBase = painter->transform();
    setDefaults(dc.get());
    return insertDc(std::move(dc));
}

bool ReleaseImageDC(HDC hdc) { return CloseDc(hdc); }
bool ReleasePainterDC(HDC hdc) { return CloseDc(hdc); }

// The clip is in DC coordinates. It limits drawing together with the application's clip, and
// SaveDC does not save it.
void SetSystemClip(HDC hdc, const QRegion* systemClip) {
    DcImpl* dc = GetDc(hdc);
    if (!dc) return;
    if (systemClip) dc->sysClip = *systemClip;
    else dc->sysClip.reset();
    dc->markClipDirty();
}

void FlushImage(QImage* image) {
    auto& reg = imageSurfaces();
    std::lock_guard<std::mutex> lock(reg.mu);
    auto it = reg.map.find(image);
    // Completes pending drawing so the image can be read. The DCs stay open, and the next one to
    // draw begins the painter again.
    if (it != reg.map.end()) it->second->end();
}

bool ImageHasDCs(const QImage* image) {
    auto& reg = imageSurfaces();
    std::lock_guard<std::mutex> lock(reg.mu);
    return reg.map.count(image) != 0;
}

void SetDCWindow(HDC hdc, HWND hwnd) {
    if (DcImpl* dc = GetDc(hdc)) dc->hwnd = hwnd;
}

HWND GetDCWindow(HDC hdc) {
    DcImpl* dc = GetDc(hdc);
    return dc ? dc->hwnd : nullptr;
}

void SetDeviceCap(HDC hdc, int index, int value) {
    DcImpl* dc = GetDc(hdc);
    if (!dc) return;
    // Each index has one entry at most. GetDeviceCaps looks here first, so an overridden
    // resolution also affects later SetMapMode calls.
    for (auto& p : dc->capOverrides)
        if (p.first == index) { p.second = value; return; }
    dc->capOverrides.emplace_back(index, value);
}

} // namespace win32::gdi

// ---- DCs -------------------------------------------------------------------------------

HDC CreateCompatibleDC(HDC hdc) {
    // A null handle is accepted, but a handle that is not a DC is an error.
    if (hdc && !GetDc(hdc)) return nullptr;
    HDC h = CreateDc(DcKind::Memory);
    DcImpl* dc = GetDc(h);
    if (!dc) return nullptr;
    // The default 1x1 monochrome bitmap is shared by every new memory DC (on
    // any thread), so it gets no surface: drawing before a bitmap is selected
    // goes nowhere.
    HBITMAP def = DefaultBitmap();
    dc->st.hBitmap = def;
    dc->st.bitmap = GetBitmap(def)->bitmap;
    return h;
}

BOOL DeleteDC(HDC hdc) { return CloseDc(hdc) ? TRUE : FALSE; }

int SaveDC(HDC hdc) {
    DcImpl* dc = GetDc(hdc);
    if (!dc) return 0;
    dc->saved.push_back(dc->st);
    // The returned depth is the level that RestoreDC accepts: the first save gives 1, the second
    // 2.
    return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC hdc, int savedDC) {
    DcImpl* dc = GetDc(hdc);
    if (!dc || savedDC == 0) return FALSE;
    int n = static_cast<int>(dc->saved.size());
    // Negative values count back from the newest save: with three saved, -1 is level 3 and -3 is
    // level 1.
    int level = savedDC < 0 ? n + savedDC + 1 : savedDC;
    if (level < 1 || level > n) return FALSE;
    DcState restored = dc->saved[static_cast<size_t>(level - 1)];
    // The restored level goes as well as those above it, so each level can be restored once. The
    // state was copied out beforehand.
    dc->saved.resize(static_cast<size_t>(level - 1));
    if (dc->kind == DcKind::Memory && restored.bitmap != dc->st.bitmap) {
        if (dc->st.bitmap && dc->st.bitmap->selectedInto == hdc) dc->st.bitmap->selectedInto = nullptr;
        // The default bitmap is shared and never bound, so going back to it leaves the DC without
        // a surface.
        if (restored.bitmap && restored.hBitmap != DefaultBitmap()) {
            restored.bitmap->selectedInto = hdc;
            dc->bindSurface(&restored.bitmap->surface);
        } else {
            dc->bindSurface(nullptr);
        }
    }
    // Comes after the surface switch, because the surface being left is part of the bitmap that
    // the current state still holds.
    dc->st = std::move(restored);
    dc->markClipDirty();
    dc->markXformDirty();
    return TRUE;
}

int GetDeviceCaps(HDC hdc, int index) {
    DcImpl* dc = GetDc(hdc);
    if (!dc) return 0;
    // An override wins over every computed value below.
    for (auto& p : dc->capOverrides)
        if (p.first == index) return p.second;
    bool printer = dc->kind == DcKind::Printer;
    QSize res = printer ? dc->extRect.size() : screenSize();
    // A screen has 96 dots per inch times the pixel scale, so a scale of 1.5 reports 144.
    int dpi = printer ? dc->dpi : static_cast<int>(std::lround(96 * win32ui::PixelScale()));
    switch (index) {
    case DRIVERVERSION: return 0x4000;
    case TECHNOLOGY: return printer ? DT_RASPRINTER : DT_RASDISPLAY;
    // Millimetres follow from pixels and dpi: 1920 pixels at 96 dpi are 20 inches, or 508.
    case HORZSIZE: return static_cast<int>(std::lround(res.width() * 25.4 / dpi));
    case VERTSIZE: return static_cast<int>(std::lround(res.height() * 25.4 / dpi));
    case HORZRES:
    case DESKTOPHORZRES: return res.width();
    case VERTRES:
    case DESKTOPVERTRES: return res.height();
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    case NUMBRUSHES:
    case NUMPENS:
    case NUMCOLORS: return -1;
    case NUMFONTS: return 0;
    case CURVECAPS: return 0x1FF;
    case LINECAPS: return 0xFE;
    case POLYGONALCAPS: return 0xFF;
    case TEXTCAPS: return 0x7E0F;
    case CLIPCAPS: return 1;
    case RASTERCAPS: return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB;
    case ASPECTX:
    case ASPECTY: return 36;
    case ASPECTXY: return 51;
    case LOGPIXELSX:
    case LOGPIXELSY: return dpi;
    case SIZEPALETTE:
    case NUMRESERVED: return 0;
    case COLORRES: return 24;
    case PHYSICALWIDTH: return printer ? res.width() : 0;
    case PHYSICALHEIGHT: return printer ? res.height() : 0;
    case PHYSICALOFFSETX:
    case PHYSICALOFFSETY:
    case SCALINGFACTORX:
    case SCALINGFACTORY: return 0;
    case VREFRESH: return printer ? 0 : 60;
    case BLTALIGNMENT:
    case SHADEBLENDCAPS: return 0;
    default: return 0;
    }
}

// ---- object selection --------------------------------------------------------------------

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object) {
    DcImpl* dc = GetDc(hdc);
    Object* o = Lookup(object);
    if (!dc || !o) return nullptr;
    DcState& st = dc->st;
    switch (o->kind) {
    case Kind::Pen:
    case Kind::ExtPen: {
        HGDIOBJ old = st.hPen;
        st.hPen = object;
        // Copying the object's data next to its handle spares drawing a handle lookup.
        st.pen = static_cast<PenObject*>(o)->pen;
        return old;
    }
    case Kind::Brush: {
        HGDIOBJ old = st.hBrush;
        st.hBrush = object;
        st.brush = static_cast<BrushObject*>(o)->brush;
        return old;
    }
    case Kind::Font: {
        HGDIOBJ old = st.hFont;
        st.hFont = object;
        st.font = static_cast<FontObject*>(o)->font;
        return old;
    }
    case Kind::Bitmap: {
        // Window and printer DCs have a fixed target, so only memory DCs take bitmaps.
        if (dc->kind != DcKind::Memory) return nullptr;
        auto& bm = static_cast<BitmapObject*>(o)->bitmap;
        // A mark left by a DC that no longer exists does not block the bitmap, since GetDc must
        // still find that DC. Stock bitmaps are shared and carry no mark.
        if (!o->stock && bm->selectedInto && bm->selectedInto != hdc && GetDc(bm->selectedInto))
            return nullptr;   // a bitmap is selected into one DC at a time
        HGDIOBJ old = st.hBitmap;
        // Cleared before the new mark is set, so selecting the same bitmap again ends with the
        // mark in place.
        if (st.bitmap && st.bitmap->selectedInto == hdc) st.bitmap->selectedInto = nullptr;
        st.hBitmap = object;
        st.bitmap = bm;
        if (!o->stock) bm->selectedInto = hdc;
        dc->bindSurface(o->stock ? nullptr : &bm->surface);
        // A bitmap's clip starts anew: the application clip is kept, the
        // surface bounds change.
        dc->markClipDirty();
        return old;
    }
    case Kind::Region: {
        int type = SelectClipRgn(hdc, static_cast<HRGN>(object));
        // For a region the result is the clip's type cast to a handle, not an old object, so it
        // must not be selected back or deleted.
        return reinterpret_cast<HGDIOBJ>(static_cast<std::intptr_t>(type));
    }
    case Kind::Palette:
    case Kind::DC:
        return nullptr;
    }
    return nullptr;
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT type) {
    DcImpl* dc = GetDc(hdc);
    if (!dc) return nullptr;
    switch (type) {
    case OBJ_PEN:
    case OBJ_EXTPEN: return dc->st.hPen;
    case OBJ_BRUSH: return dc->st.hBrush;
    case OBJ_FONT: return dc->st.hFont;
    case OBJ_BITMAP: return dc->st.hBitmap;
    case OBJ_PAL: return Stock(DEFAULT_PALETTE);
    default: return nullptr;
    }
}

// ---- attributes ------------------------------------------------------------------------

#define SORVIK_DC_ATTR(Type, SetName, GetName, field, invalid)        \
    Type SetName(HDC hdc, Type value) {                               \
        DcImpl* dc = GetDc(hdc);                                      \
        if (!dc) return invalid;                                      \
        Type old = dc->st.field;                                      \
        dc->st.field = value;                                         \
        return old;                                                   \
    }                                                                 \
    Type GetName(HDC hdc) {                                           \
        DcImpl* dc = GetDc(hdc);                                      \
        return dc ? dc->st.field : invalid;                           \
    }

// Each line makes a setter that returns the previous value and a getter, both giving CLR_INVALID
// for a bad handle. Colours affect neither clip nor transform, so nothing is marked dirty.
SORVIK_DC_ATTR(COLORREF, SetTextColor, GetTextColor, textColor, CLR_INVALID)
SORVIK_DC_ATTR(COLORREF, SetBkColor, GetBkColor, bkColor, CLR_INVALID)
SORVIK_DC_ATTR(COLORREF, SetDCBrushColor, GetDCBrushColor, dcBrushColor, CLR_INVALID)
SORVIK_DC_ATTR(COLORREF, SetDCPenColor, GetDCPenColor, dcPenColor, CLR_INVALID)
#undef SORVIK_DC_ATTR

int SetBkMode(HDC hdc, int mode) {
    DcImpl* dc = GetDc(hdc);
    // Zero is the error result, and an unknown mode leaves the current one in place.
    if (!dc || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
    int old = dc->st.bkMode;
    dc->st.bkMode = mode;
    return old;
}
int GetBkMode(HDC hdc) { DcImpl* dc = GetDc(hdc); return dc ? dc->st.bkMode : 0; }

int SetROP2(HDC hdc, int mode) {
    DcImpl* dc = GetDc(hdc);
    if (!dc || mode < R2_BLACK || mode > R2_WHITE) return 0;
    int old = dc->st.rop2;
    dc->st.rop2 = mode;
    return old;
}
int GetROP2(HDC hdc) { DcImpl* dc = GetDc(hdc); return dc ? dc->st.rop2 : 0; }

UINT SetTextAlign(HDC hdc, UINT align) {
    DcImpl* dc = GetDc(hdc);
    if (!dc) return 0xFFFFFFFF;   // GDI_ERROR
    UINT old = dc->st.textAlign;
    // Bits outside the alignment mask are dropped, so GetTextAlign may return less than was passed
    // in.
    dc->st.textAlign = align & TA_MASK;
    return old;
}
UINT GetTextAlign(HDC hdc) { DcImpl* dc = GetDc(hdc); return dc ? dc->st.textAlign : 0xFFFFFFFF; }

int SetPolyFillMode(HDC hdc, int mode) {
    DcImpl* dc = GetDc(hdc);
    if (!dc || (mode != ALTERNATE && mode != WINDING)) return 0;
    int old = dc->st.polyFill;
    dc->st.polyFill = mode;
    return old;
}
int GetPolyFillMode(HDC hdc) { DcImpl* dc = GetDc(hdc); return dc ? dc->st.polyFill : 0; }

int SetStretchBltMode(HDC hdc, int mode) {
    DcImpl* dc = GetDc(hdc);
    if (!dc || mode < BLACKONWHITE || mode > HALFTONE) return 0;
    int old = dc->st.stretchMode;
    // stretch uses smooth scaling for HALFTONE and nearest-pixel scaling for the other modes.
    dc->st.stretchMode = mode;
    return old;
}
int GetStretchBltMode(HDC hdc) { DcImpl* dc = GetDc(hdc); return dc ? dc->st.stretchMode : 0; }

int SetArcDirection(HDC hdc, int direction) {
    DcImpl* dc = GetDc(hdc);
    if (!dc || (direction != AD_COUNTERCLOCKWISE && direction != AD_CLOCKWISE)) return 0;
    int old = dc->st.arcDirection;
    dc->st.arcDirection = direction;
    return old;
}
int GetArcDirection(HDC hdc) { DcImpl* dc = GetDc(hdc); return dc ? dc->st.arcDirection : 0; }

BOOL SetBrushOrgEx(HDC hdc, int x, int y, POINT* previous) {
    DcImpl* dc = GetDc(hdc);
    if (!dc) return FALSE;
    // The old origin is written out before it is replaced, a pattern the mapping setters below
    // share.
    if (previous) *previous = dc->st.brushOrg;
    dc->st.brushOrg = POINT{x, y};
    return TRUE;
}
BOOL GetBrushOrgEx(HDC hdc, POINT* origin) {
    DcImpl* dc = GetDc(hdc);
    if (!dc || !origin) return FALSE;
    *origin = dc->st.brushOrg;
    return TRUE;
}

// ---- mapping -----------------------------------------------------------------------------

namespace {

void fixIsotropic(DcState& st) {
    if (st.mapMode != MM_ISOTROPIC || st.winExt.cx == 0 || st.winExt.cy == 0) return;
    // Pixels per unit on each axis, without sign. Isotropic mapping needs them equal, so the
    // viewport axis with the larger value is shrunk. Window 100x100 and viewport 200x50 give 2 and
    // 0.5, so the viewport width becomes 50.
    double ax = std::fabs(static_cast<double>(st.vpExt.cx) / st.winExt.cx);
    double ay = std::fabs(static_cast<double>(st.vpExt.cy) / st.winExt.cy);
    if (ax == ay) return;
    if (ax < ay) {
        LONG v = static_cast<LONG>(std::lround(std::fabs(static_cast<double>(st.winExt.cy)) * ax));
        // Only the size changes; the sign decides the direction of the axis and is kept.
        st.vpExt.cy = st.vpExt.cy < 0 ? -v : v;
    } else {
        LONG v = static_cast<LONG>(std::lround(std::fabs(static_cast<double>(st.winExt.cx)) * ay));
        st.vpExt.cx = st.vpExt.cx < 0 ? -v : v;
    }
}

bool scalable(const DcState& st) { return st.mapMode == MM_ISOTROPIC || st.mapMode == MM_ANISOTROPIC; }

} // namespace

int SetMapMode(HDC hdc, int mode) {
    DcImpl* dc = GetDc(hdc);
    if (!dc || mode < MM_TEXT || mode > MM_ANISOTROPIC) return 0;
    DcState& st = dc->st;
    int old = st.mapMode;
    st.mapMode = mode;
    int dpi = GetDeviceCaps(hdc, LOGPIXELSX);
    int dpiY = GetDeviceCaps(hdc, LOGPIXELSY);
    auto fixed = [&](int unitsPerInch) {
        // One inch of logical units spans one inch of pixels. In MM_LOMETRIC at 96 dpi, 254 units
        // cover 96 pixels; the negative y extent makes y grow upwards.
        st.winExt = SIZE{unitsPerInch, unitsPerInch};
        st.vpExt = SIZE{dpi, -dpiY};
    };
    switch (mode) {
    case MM_TEXT: st.winExt = SIZE{1, 1}; st.vpExt = SIZE{1, 1}; break;
    case MM_LOMETRIC: fixed(254); break;
    case MM_HIMETRIC: fixed(2540); break;
    case MM_LOENGLISH: fixed(100); break;
    case MM_HIENGLISH: fixed(1000); break;
    case MM_TWIPS: fixed(1440); break;
    case MM_ISOTROPIC:
        // Coming from MM_TEXT the mapping starts at one to one; from another mode it takes over
        // those extents and only evens out the scale.
        if (old == MM_TEXT) { st.winExt = SIZE{1, 1}; st.vpExt = SIZE{1, 1}; }
        fixIsotropic(st);
        break;
    case MM_ANISOTROPIC:
        break;   // keeps the extents of the previous mode
    }
    dc->markXformDirty();
    return old;
}
int GetMapMode(HDC hdc) { DcImpl* dc = GetDc(hdc); return dc ? dc->st.mapMode : 0; }

BOOL SetViewportOrgEx(HDC hdc, int x, int y, POINT* previous) {
    DcImpl* dc = GetDc(hdc);
    if (!dc) return FALSE;
    if (previous) *previous = dc->st.vpOrg;
    dc->st.vpOrg = POINT{x, y};
    dc->markXformDirty();
    return TRUE;
}
BOOL SetWindowOrgEx(HDC hdc, int x, int y, POINT* previous) {
    DcImpl* dc = GetDc(hdc);
    if (!dc) return FALSE;
    if (previous) *previous = dc->st.winOrg;
    dc->st.winOrg = POINT{x, y};
    dc->markXformDirty();
    return TRUE;
}
BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, POINT* previous) {
    DcImpl* dc = GetDc(hdc);
    if (!dc) return FALSE;
    // The offset is in device pixels, while OffsetWindowOrgEx below adds logical units.
    return SetViewportOrgEx(hdc, dc->st.vpOrg.x + dx, dc->st.vpOrg.y + dy, previous);
}
BOOL OffsetWindowOrgEx(HDC hdc, int dx, int dy, POINT* previous) {
    DcImpl* dc = GetDc(hdc);
    if (!dc) return FALSE;
    return SetWindowOrgEx(hdc, dc->st.winOrg.x + dx, dc->st.winOrg.y + dy, previous);
}
BOOL GetViewportOrgEx(HDC hdc, POINT* origin) {
    DcImpl* dc = GetDc(hdc);
    if (!dc || !origin) return FALSE;
    *origin = dc->st.vpOrg;
    return TRUE;
}
BOOL GetWindowOrgEx(HDC hdc, POINT* origin) {
    DcImpl* dc = GetDc(hdc);
    if (!dc || !origin) return FALSE;
    *origin = dc->st.winOrg;
    return TRUE;
}
BOOL SetViewportExtEx(HDC hdc, int x, int y, SIZE* previous) {
    DcImpl* dc = GetDc(hdc);
    if (!dc) return FALSE;
    if (previous) *previous = dc->st.vpExt;
    // The previous extent has been reported by now, so callers get it even when the change is
    // ignored.
    if (!scalable(dc->st)) return TRUE;   // ignored in the other modes
    if (x == 0 || y == 0) return FALSE;
    dc->st.vpExt = SIZE{x, y};
    // May shrink what was just stored, so reading the extent back can give a smaller value than
    // was set.
    fixIsotropic(dc->st);
    dc->markXformDirty();
    return TRUE;
}
BOOL SetWindowExtEx(HDC hdc, int x, int y, SIZE* previous) {
    DcImpl* dc = GetDc(hdc);
    if (!dc) return FALSE;
    if (previous) *previous = dc->st.winExt;
    if (!scalable(dc->st)) return TRUE;
    if (x == 0 || y == 0) return FALSE;
    dc->st.winExt = SIZE{x, y};
    // Adjusts the viewport, not the window. Setting a window of 200x100 under a viewport of
    // 100x100 cuts the viewport height to 50, so in MM_ISOTROPIC the order of the two calls
    // matters.
    fixIsotropic(dc->st);
    dc->markXformDirty();
    return TRUE;
}
BOOL GetViewportExtEx(HDC hdc, SIZE* extent) {
    DcImpl* dc = GetDc(hdc);
    if (!dc || !extent) return FALSE;
    *extent = dc->st.vpExt;
    return TRUE;
}
BOOL GetWindowExtEx(HDC hdc, SIZE* extent) {
    DcImpl* dc = GetDc(hdc);
    if (!dc || !extent) return FALSE;
    *extent = dc->st.winExt;
    return TRUE;
}
BOOL ScaleViewportExtEx(HDC hdc, int xNum, int xDenom, int yNum, int yDenom, SIZE* previous) {
    DcImpl* dc = GetDc(hdc);
    if (!dc || xDenom == 0 || yDenom == 0) return FALSE;
    SIZE e = dc->st.vpExt;
    // Multiplying before dividing keeps precision in whole numbers: 100 * 2 / 3 is 66, where
    // dividing first would lose more. A result of 0 is refused by the setter in the scalable
    // modes.
    return SetViewportExtEx(hdc, e.cx * xNum / xDenom, e.cy * yNum / yDenom, previous);
}
BOOL ScaleWindowExtEx(HDC hdc, int xNum, int xDenom, int yNum, int yDenom, SIZE* previous) {
    DcImpl* dc = GetDc(hdc);
    if (!dc || xDenom == 0 || yDenom == 0) return FALSE;
    SIZE e = dc->st.winExt;
    return SetWindowExtEx(hdc, e.cx * xNum / xDenom, e.cy * yNum / yDenom, previous);
}

BOOL LPtoDP(HDC hdc, POINT* points, int count) {
    DcImpl* dc = GetDc(hdc);
    if (!dc || (!points && count > 0)) return FALSE;
    if (dc->xformDirty) dc->updateXform();
    for (int i = 0; i < count; ++i) {
        // Uses the offset without the DC's origin, so the point is relative to the DC. In a client
        // DC at (8,30) with default mapping, (0,0) stays (0,0).
        points[i].x = static_cast<LONG>(std::lround(points[i].x * dc->sx + dc->dtx));
        points[i].y = static_cast<LONG>(std::lround(points[i].y * dc->sy + dc->dty));
    }
    return TRUE;
}

BOOL DPtoLP(HDC hdc, POINT* points, int count) {
    DcImpl* dc = GetDc(hdc);
    if (!dc || (!points && count > 0)) return FALSE;
    if (dc->xformDirty) dc->updateXform();
    // The scale cannot be inverted, so the call fails before any point is changed.
    if (dc->sx == 0 || dc->sy == 0) return FALSE;
    for (int i = 0; i < count; ++i) {
        points[i].x = static_cast<LONG>(std::lround((points[i].x - dc->dtx) / dc->sx));
        points[i].y = static_cast<LONG>(std::lround((points[i].y - dc->dty) / dc->sy));
    }
    return TRUE;
}

// ---- clipping ----------------------------------------------------------------------------

namespace {

// A logical rectangle in DC device coordinates.
QRect deviceRectOf(DcImpl* dc, int l, int t, int r, int b) {
    // Application clips are stored relative to the DC, so the origin that toDeviceRect includes is
    // taken off again; updateClip adds it back.
    return dc->toDeviceRect(l, t, r, b).translated(-dc->origin);
}

int clipType(DcImpl* dc) {
    // Describes the effective clip, with the system clip and target bounds included, not just the
    // region the application set.
    if (dc->clipIsRect()) return dc->effBounds.isEmpty() ? NULLREGION : SIMPLEREGION;
    return regionType(dc->clipRegion());
}

} // namespace

int ExtSelectClipRgn(HDC hdc, HRGN rgn, int mode) {
    DcImpl* dc = GetDc(hdc);
    if (!dc) return RGN_ERROR;
    if (!rgn) {
        // A null region has a meaning only for RGN_COPY, where it removes the application's clip.
        // The system clip stays in force.
        if (mode != RGN_COPY) return RGN_ERROR;
        dc->st.clip.reset();
        dc->markClipDirty();
        return clipType(dc);
    }
    RegionObject* r = GetRegion(rgn);
    if (!r) return RGN_ERROR;
    if (mode == RGN_COPY) {
        // The region is taken as it is, in device units, so the mapping mode has no influence on
        // it.
        dc->st.clip = r->rgn;
    } else {
        if (mode < RGN_AND || mode > RGN_DIFF) return RGN_ERROR;
        // With no clip set, combining starts from the whole visible area; RGN_DIFF then cuts a
        // hole into that area.
        QRegion cur = dc->st.clip ? *dc->st.clip : dc->deviceArea();
        switch (mode) {
        case RGN_AND: dc->st.clip = cur & r->rgn; break;
        case RGN_OR: dc->st.clip = cur | r->rgn; break;
        case RGN_XOR: dc->st.clip = cur ^ r->rgn; break;
        case RGN_DIFF: dc->st.clip = cur - r->rgn; break;
        }
    }
    dc->markClipDirty();
    return clipType(dc);
}

int SelectClipRgn(HDC hdc, HRGN rgn) { return ExtSelectClipRgn(hdc, rgn, RGN_COPY); }

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
    DcImpl* dc = GetDc(hdc);
    if (!dc) return RGN_ERROR;
    QRegion cur = dc->st.clip ? *dc->st.clip : dc->deviceArea();
    // The logical rectangle is stored in device units, so a later change of mapping does not move
    // the clip.
    dc->st.clip = cur & QRegion(deviceRectOf(dc, left, top, right, bottom));
    dc->markClipDirty();
    return clipType(dc);
}

int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom) {
    DcImpl* dc = GetDc(hdc);
    if (!dc) return RGN_ERROR;
    QRegion cur = dc->st.clip ? *dc->st.clip : dc->deviceArea();
    // The result may consist of several rectangles, which takes updateClip off its one-rectangle
    // path.
    dc->st.clip = cur - QRegion(deviceRectOf(dc, left, top, right, bottom));
    dc->markClipDirty();
    return clipType(dc);
}

int OffsetClipRgn(HDC hdc, int dx, int dy) {
    DcImpl* dc = GetDc(hdc);
    if (!dc) return RGN_ERROR;
    if (dc->st.clip) {
        if (dc->xformDirty) dc->updateXform();
        // Distances are scaled but not shifted by the origins: with a scale of 2, moving by 5
        // units moves the clip by 10 pixels.
        dc->st.clip->translate(static_cast<int>(std::lround(dx * dc->sx)), static_cast<int>(std::lround(dy * dc->sy)));
        dc->markClipDirty();
    }
    return clipType(dc);
}

int GetClipBox(HDC hdc, RECT* rect) {
    DcImpl* dc = GetDc(hdc);
    if (!dc || !rect) return RGN_ERROR;
    const QRect b = dc->clipBounds();
    if (b.isEmpty()) {   // the bounds of a region are empty only when it is
        *rect = RECT{0, 0, 0, 0};
        return NULLREGION;
    }
    if (dc->xformDirty) dc->updateXform();
    QPoint a, z;
    if (dc->translateOnly) {
        // The translation is whole pixels then (the origins are integers):
        // toLogical's rounding gives these values.
        const auto dx = static_cast<long long>(dc->tx), dy = static_cast<long long>(dc->ty);
        a = QPoint(static_cast<int>(b.left() - dx), static_cast<int>(b.top() - dy));
        // QRect's right and bottom are the last pixels inside, while a RECT ends one past them,
        // hence the + 1. A clip of x 10 to 19 gives left 10 and right 20.
        z = QPoint(static_cast<int>(b.right() + 1 - dx), static_cast<int>(b.bottom() + 1 - dy));
    } else {
        a = dc->toLogical(b.left(), b.top());
        z = dc->toLogical(b.right() + 1, b.bottom() + 1);
    }
    *rect = RECT{std::min(a.x(), z.x()), std::min(a.y(), z.y()), std::max(a.x(), z.x()), std::max(a.y(), z.y())};
    return dc->effSimple ? SIMPLEREGION : COMPLEXREGION;
}

int GetClipRgn(HDC hdc, HRGN rgn) {
    DcImpl* dc = GetDc(hdc);
    RegionObject* r = GetRegion(rgn);
    if (!dc || !r) return -1;
    // Zero means that no application clip is set, and the caller's region is left as it was.
    if (!dc->st.clip) return 0;
    r->rgn = *dc->st.clip;
    return 1;
}

int GetSystemClipRgn(HDC hdc, HRGN rgn) {
    DcImpl* dc = GetDc(hdc);
    RegionObject* r = GetRegion(rgn);
    if (!dc || !r) return -1;
    // Same results as GetClipRgn, but for the clip that the window system or backend imposed.
    if (!dc->sysClip) return 0;
    r->rgn = *dc->sysClip;
    return 1;
}

BOOL PtVisible(HDC hdc, int x, int y) {
    DcImpl* dc = GetDc(hdc);
    if (!dc) return FALSE;
    return dc->clipRegion().contains(dc->toDevice(x, y)) ? TRUE : FALSE;
}

BOOL RectVisible(HDC hdc, const RECT* rect) {
    DcImpl* dc = GetDc(hdc);
    if (!dc || !rect) return FALSE;
    QRect r = dc->toDeviceRect(rect->left, rect->top, rect->right, rect->bottom);
    if (r.isValid()) {
        // The rectangle meets the clip where it meets one of its rectangles:
        // its bounds first, all of it for a clip of one rectangle (or none).
        const QRect& c = dc->clipBounds();
        if (c.isEmpty() || !Overlap(c, r)) return FALSE;
        // With a single clip rectangle the bounds are the clip, so overlapping them settles the
        // matter.
        if (dc->effSimple) return TRUE;
        for (const QRect& part : dc->clipRegion())
            if (Overlap(part, r)) return TRUE;
        return FALSE;
    }
    // Rectangles of zero or negative size reach this line, and Qt's region test decides for them.
    return dc->clipRegion().intersects(r) ? TRUE : FALSE;
}
