#pragma once
// Internal structures of the GDI layer: the handle table, the objects behind
// the handles, the DC state and the drawing surfaces.
#include "gdi/dc_backend.h"
#include "win32/gdi.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QTransform>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace win32::gdi::detail {

// Reads done on threads of their own while the program starts
// (startup_reads.cpp). The fonts' configuration is read from the start and
// awaited by whatever makes the first font or picture; RunStartupRead runs
// another read (false when no thread could be made); EndStartupReads joins
// every one of them when the program ends.
void StartFontConfigRead();
void AwaitFontConfig();
bool RunStartupRead(std::function<void()> read);
void EndStartupReads();

enum class Kind : std::uint8_t { Pen, ExtPen, Brush, Font, Bitmap, Region, Palette, DC };

// ---- objects ---------------------------------------------------------------

struct Object {
    explicit Object(Kind k) : kind(k) {}
    virtual ~Object();
    Kind kind;
    bool stock = false;
    // The object's wrappers. Objects are shared by threads (stock objects
    // above all): both are set under the wrappers' mutex (mfc.cpp) and read
    // by FromHandle without it; the temporary one, once made, stays until the
    // object is deleted.
    std::atomic<CGdiObject*> wrapper{nullptr};        // permanent wrapper (Attach)
    std::atomic<CGdiObject*> tempShown{nullptr};      // tempWrapper, once made
    std::unique_ptr<CGdiObject> tempWrapper;          // made by FromHandle, lives with the object
};

struct PenData {
    int style = PS_SOLID;          // PS_STYLE_MASK part
    int width = 0;                 // logical units; 0 = one device pixel
    COLORREF color = 0;
    bool geometric = false;
    int endcap = PS_ENDCAP_ROUND;
    int join = PS_JOIN_ROUND;
    bool dcPen = false;            // DC_PEN stock: colour from the DC
    std::vector<DWORD> user;       // PS_USERSTYLE dash lengths
    DWORD fullStyle = 0;           // as created (GetObject)
};

struct BrushData {
    UINT style = BS_SOLID;
    COLORREF color = 0;
    int hatch = 0;
    bool dcBrush = false;          // DC_BRUSH stock
    QImage pattern;                // BS_PATTERN: 32-bit pixels
    bool patternMono = false;      // monochrome pattern: text colour / bk colour
    HBITMAP patternBitmap = nullptr;
};

struct PenObject : Object {
    explicit PenObject(Kind k) : Object(k) {}
    PenData pen;
};
struct BrushObject : Object {
    BrushObject() : Object(Kind::Brush) {}
    BrushData brush;
};

// A font as drawn: the Qt font with the face mapped to installed families and
// the metrics reported to callers. Resolved on first use (Qt's font database
// needs the application object, which a DC's default font must not).
struct FontData {
    LOGFONT lf{};
    std::uint64_t id = 0;          // key of cached shaped text

    const QFont& qfont() { resolve(); return font_; }
    const TEXTMETRIC& metrics() { resolve(); return tm_; }
    bool cjkMetrics() { resolve(); return cjk_; }

private:
    void resolve();
    std::once_flag once_;
    QFont font_;
    TEXTMETRIC tm_{};
    bool cjk_ = false;
};
struct FontObject : Object {
    FontObject() : Object(Kind::Font) {}
    std::shared_ptr<FontData> font;
};

struct DcImpl;

// One QImage drawn on by one or more DCs. The QPainter is shared; `owner` is
// the DC whose clip and transform it currently holds.
struct Surface {
    QImage* image = nullptr;
    std::unique_ptr<QPainter> painter;
    DcImpl* owner = nullptr;
    int dcCount = 0;
    bool mono = false;
    std::vector<DcImpl*> dcs;      // window-image DCs open on it (resized with the image)

    QPainter* begin();
    void end();
    // Pixels for direct access, consistent with the active painter.
    std::uint32_t* line(int y);
    // Start of the pixels and bytes per line, for loops over many lines.
    std::uint8_t* bits();
    std::uint32_t* row(std::uint8_t* base, int y) const {
        return reinterpret_cast<std::uint32_t*>(base + static_cast<std::ptrdiff_t>(y) * image->bytesPerLine());
    }
};

struct BitmapData {
    QImage image;                  // Format_RGB32 (or ARGB32_Premultiplied for images with alpha)
    int bitsPixel = 32;            // as reported: 1 for monochrome bitmaps
    Surface surface;
    HDC selectedInto = nullptr;
    SIZE dimension{0, 0};
    BitmapData() { surface.image = &image; }
};
struct BitmapObject : Object {
    BitmapObject() : Object(Kind::Bitmap) {}
    std::shared_ptr<BitmapData> bitmap;
};

struct RegionObject : Object {
    RegionObject() : Object(Kind::Region) {}
    QRegion rgn;
};

// ---- DC state ----------------------------------------------------------------

struct DcState {
    HGDIOBJ hPen = nullptr;
    HGDIOBJ hBrush = nullptr;
    HGDIOBJ hFont = nullptr;
    HGDIOBJ hBitmap = nullptr;
    PenData pen;
    BrushData brush;
    std::shared_ptr<FontData> font;
    std::shared_ptr<BitmapData> bitmap;
    COLORREF textColor = 0x000000;
    COLORREF bkColor = 0xFFFFFF;
    COLORREF dcBrushColor = 0xFFFFFF;
    COLORREF dcPenColor = 0x000000;
    int bkMode = OPAQUE;
    int rop2 = R2_COPYPEN;
    UINT textAlign = TA_LEFT | TA_TOP;
    int polyFill = ALTERNATE;
    int stretchMode = BLACKONWHITE;
    int arcDirection = AD_COUNTERCLOCKWISE;
    POINT brushOrg{0, 0};
    POINT pos{0, 0};
    int mapMode = MM_TEXT;
    POINT winOrg{0, 0};
    POINT vpOrg{0, 0};
    SIZE winExt{1, 1};
    SIZE vpExt{1, 1};
    std::optional<QRegion> clip;   // application clip region, device coordinates of the DC
};

struct DcImpl {
    DcKind kind = DcKind::Memory;
    DcState st;
    std::vector<DcState> saved;

    Surface* surface = nullptr;    // image surfaces (window images, bitmaps)
    QPainter* extPainter = nullptr;  // painter DCs
    QRect extRect;                 // painter DCs: page in device pixels
    QTransform extBase;            // painter DCs: the painter's transform at creation
    bool extApplied = false;       // painter DCs: clip and transform applied
    int dpi = 96;
    QPoint origin;                 // device (0,0) in surface pixels
    std::optional<QRegion> sysClip;  // DC device coordinates
    HWND hwnd = nullptr;
    std::vector<std::pair<int, int>> capOverrides;
    HDC self = nullptr;
    CDC* wrapper = nullptr;
    std::unique_ptr<CDC> tempWrapper;

    int linePhase = 0;             // position in the pen's dash pattern (reset by MoveTo)

    // Path recording (device coordinates)
    bool pathOpen = false;
    bool pathDone = false;
    QPainterPath path;

    // Derived, recomputed when dirty
    bool xformDirty = true;
    double sx = 1, sy = 1, tx = 0, ty = 0;   // logical -> surface pixels
    double dtx = 0, dty = 0;                 // logical -> DC device pixels (without origin)
    bool translateOnly = true;
    int ox = 0, oy = 0;                      // integral translation when translateOnly
    bool clipDirty = true;
    // The clip in surface pixels. A clip of one rectangle is kept as
    // effBounds alone and made a region only when one is asked for
    // (clipRegion): fills, lines and copies need no region.
    QRegion effClip;
    bool effClipStale = false;                // effClip is still to be made from effBounds
    bool effClipWhole = true;                 // effClip covers the whole surface
    QRect effBounds;                          // effClip's bounding rectangle
    bool effSimple = true;                    // effClip is at most one rectangle: effBounds

    // ---- helpers (dc.cpp) ----
    void updateXform();
    void updateClip();
    void makeClipRegion();
    const QRegion& clipRegion() {
        if (clipDirty) updateClip();
        if (effClipStale) makeClipRegion();
        return effClip;
    }
    // The clip's bounding rectangle (surface pixels), and whether the clip is
    // that rectangle alone, without a look at the region.
    const QRect& clipBounds() { if (clipDirty) updateClip(); return effBounds; }
    bool clipIsRect() { if (clipDirty) updateClip(); return effSimple; }
    bool hasTarget() const { return surface != nullptr || extPainter != nullptr; }
    QImage* image() const { return surface ? surface->image : nullptr; }
    QSize deviceSize() const;        // size of the device surface seen from the DC
    bool mono() const { return surface && surface->mono; }

    // Device coordinates are kept within +-2^28 (as Windows limits them), so
    // that no later arithmetic overflows whatever the caller passes.
    static int clampCoord(long long v) {
        constexpr long long lim = 1LL << 28;
        return static_cast<int>(v < -lim ? -lim : (v > lim ? lim : v));
    }
    static int clampCoord(double v) {
        constexpr double lim = static_cast<double>(1LL << 28);
        return static_cast<int>(std::lround(v < -lim ? -lim : (v > lim ? lim : v)));
    }
    QPoint toDevice(int x, int y) {
        if (xformDirty) updateXform();
        if (translateOnly) return QPoint(clampCoord(static_cast<long long>(x) + ox), clampCoord(static_cast<long long>(y) + oy));
        return QPoint(clampCoord(x * sx + tx), clampCoord(y * sy + ty));
    }
    QPointF toDeviceF(double x, double y) {
        if (xformDirty) updateXform();
        return QPointF(x * sx + tx, y * sy + ty);
    }
    // A logical rectangle as a normalised surface rectangle (right/bottom exclusive).
    QRect toDeviceRect(int l, int t, int r, int b) {
        QPoint a = toDevice(l, t), c = toDevice(r, b);
        int x0 = std::min(a.x(), c.x()), x1 = std::max(a.x(), c.x());
        int y0 = std::min(a.y(), c.y()), y1 = std::max(a.y(), c.y());
        return QRect(QPoint(x0, y0), QPoint(x1 - 1, y1 - 1));
    }
    QPoint toLogical(int dx, int dy);   // surface pixels -> logical
    QTransform transform() { if (xformDirty) updateXform(); return QTransform(sx, 0, 0, sy, tx, ty); }

    // The QPainter for this DC with its clip and transform applied; nullptr
    // without a target.
    QPainter* painter();
    void invalidatePainterState() {
        if (surface && surface->owner == this) surface->owner = nullptr;
        extApplied = false;
    }
    ~DcImpl();
    // Rebinds a memory DC to the surface of its selected bitmap.
    void bindSurface(Surface* s);
    // The area a DC may draw in, in DC device coordinates.
    QRegion deviceArea() const;
    void markClipDirty() { clipDirty = true; invalidatePainterState(); }
    void markXformDirty() { xformDirty = true; invalidatePainterState(); }

    // Colour as drawn on this DC's surface (monochrome surfaces: black or white).
    QRgb devColor(COLORREF c) const;
    COLORREF penColor() const { return st.pen.dcPen ? st.dcPenColor : st.pen.color; }
    COLORREF brushColor() const { return st.brush.dcBrush ? st.dcBrushColor : st.brush.color; }
};

struct DcObject : Object {
    DcObject() : Object(Kind::DC) {}
    DcImpl dc;   // in the handle's object: one allocation for both
};

// ---- handle table -------------------------------------------------------------

// A handle is (generation << 24) | (slot + 1). Slots live in chunks that are
// never freed, so a look-up reads a slot without locking (inline: every call
// of the API makes one) and a stale handle (deleted object, reused slot) is
// refused by its generation. Insert and Remove change slots under the
// table's mutex (handles.cpp).
namespace handles {
constexpr unsigned kChunkBits = 12;
constexpr unsigned kChunkSize = 1u << kChunkBits;
constexpr unsigned kMaxChunks = 4096;              // 16M handles
constexpr std::uint64_t kIndexMask = 0xFFFFFF;
struct Slot {
    std::atomic<std::uint32_t> gen{0};
    std::atomic<Object*> obj{nullptr};
};
extern std::atomic<Slot*> g_chunks[kMaxChunks];
} // namespace handles

HGDIOBJ Insert(std::unique_ptr<Object> object);
inline Object* Lookup(const void* handle) {
    using namespace handles;
    const auto value = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(handle));
    const std::uint64_t idx1 = value & kIndexMask;
    if (idx1 == 0) return nullptr;
    const auto index = static_cast<std::uint32_t>(idx1 - 1);
    if ((index >> kChunkBits) >= kMaxChunks) return nullptr;
    Slot* chunk = g_chunks[index >> kChunkBits].load(std::memory_order_acquire);
    if (!chunk) return nullptr;
    Slot* s = &chunk[index & (kChunkSize - 1)];
    const auto gen = static_cast<std::uint32_t>(value >> 24);
    if (gen == 0 || s->gen.load(std::memory_order_acquire) != gen) return nullptr;
    return s->obj.load(std::memory_order_acquire);
}
template <class T> T* LookupAs(const void* handle, Kind k) {
    Object* o = Lookup(handle);
    return (o && o->kind == k) ? static_cast<T*>(o) : nullptr;
}
std::unique_ptr<Object> Remove(const void* handle);

inline DcImpl* GetDc(HDC hdc) {
    auto* o = LookupAs<DcObject>(hdc, Kind::DC);
    return o ? &o->dc : nullptr;
}
HDC CreateDc(DcKind kind);
bool CloseDc(HDC hdc);
PenObject* GetPen(const void* h);        // Pen or ExtPen
BrushObject* GetBrush(const void* h);
FontObject* GetFont(const void* h);
BitmapObject* GetBitmap(const void* h);
RegionObject* GetRegion(const void* h);

// Stock objects (created once)
HGDIOBJ Stock(int index);
HBITMAP DefaultBitmap();             // 1x1 monochrome bitmap of new memory DCs

// ---- helpers shared by the drawing files -----------------------------------------
// QRect's intersection and overlap test for rectangles that are not empty
// (the clip's, a region's, a normalised one), worked out inline.
inline QRect PartInside(const QRect& r, const QRect& c) {
    return QRect(QPoint(std::max(r.left(), c.left()), std::max(r.top(), c.top())),
                 QPoint(std::min(r.right(), c.right()), std::min(r.bottom(), c.bottom())));
}
inline bool Overlap(const QRect& a, const QRect& b) {
    return a.left() <= b.right() && b.left() <= a.right() && a.top() <= b.bottom() && b.top() <= a.bottom();
}
inline QRgb ToRgb(COLORREF c) {
    return 0xFF000000u | (static_cast<QRgb>(GetRValue(c)) << 16) | (static_cast<QRgb>(GetGValue(c)) << 8) | GetBValue(c);
}
inline COLORREF FromRgb(QRgb p) {
    return RGB(static_cast<BYTE>((p >> 16) & 0xFF), static_cast<BYTE>((p >> 8) & 0xFF), static_cast<BYTE>(p & 0xFF));
}
inline QRgb MonoOf(QRgb p) {
    int sum = static_cast<int>((p >> 16) & 0xFF) + static_cast<int>((p >> 8) & 0xFF) + static_cast<int>(p & 0xFF);
    return sum >= 383 ? 0xFFFFFFFFu : 0xFF000000u;
}
// Applies a binary raster operation (R2_*) to a pen pixel and a destination pixel.
inline std::uint32_t Rop2(int rop, std::uint32_t p, std::uint32_t d) {
    unsigned t = static_cast<unsigned>(rop - 1) & 15u;
    std::uint32_t r = 0;
    if (t & 1) r |= ~p & ~d;
    if (t & 2) r |= ~p & d;
    if (t & 4) r |= p & ~d;
    if (t & 8) r |= p & d;
    return r | 0xFF000000u;
}
// Applies a ternary raster operation (the index byte of a ROP3 code).
inline std::uint32_t Rop3(unsigned idx, std::uint32_t p, std::uint32_t s, std::uint32_t d) {
    std::uint32_t r = 0;
    for (unsigned i = 0; i < 8; ++i) {
        if (!(idx & (1u << i))) continue;
        std::uint32_t term = ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
        r |= term;
    }
    return r | 0xFF000000u;
}

// Fills surface-pixel rectangle `r` (already clipped by the caller or not) with
// the DC's clip applied, in a solid surface pixel value, with an R2 mix mode.
void FillDeviceRect(DcImpl* dc, const QRect& r, QRgb color, int rop2);
// Fills `r` with a brush (solid, hatched or pattern) and mix mode.
void FillDeviceRectBrush(DcImpl* dc, const QRect& r, const BrushData& brush, int rop2);
// Fills a region (surface pixels) with a brush; clipped by the DC.
void FillDeviceRegion(DcImpl* dc, const QRegion& rgn, const BrushData& brush, int rop2);
// Applies a ROP3 with the DC's brush as pattern over `r` (no source).
void PatBltDevice(DcImpl* dc, const QRect& r, DWORD rop);
// The brush pixel at surface position (x, y): false where a hatched brush
// leaves the background untouched (transparent mode).
bool BrushPixel(DcImpl* dc, const BrushData& brush, int x, int y, QRgb* out);
// Runs `fn` with the DC's painter set to surface/device pixels (clip kept).
template <class Fn> void WithDevicePainter(DcImpl* dc, Fn fn) {
    QPainter* p = dc->painter();
    if (!p) return;
    QTransform t = p->transform();
    p->setTransform(dc->extPainter ? dc->extBase : QTransform());
    fn(p);
    p->setTransform(t);
}
// Raster composition mode standing in for a mix mode on painter DCs.
QPainter::CompositionMode CompositionFor(int rop2);

// Regions of figures. Qt's polygon regions need coordinates well inside 16
// bits, so figures reaching past `box` are cut to it first.
QRegion PolygonRegion(const QPolygon& poly, Qt::FillRule rule, const QRect& box);
QRegion PathRegion(const QPainterPath& path, Qt::FillRule rule, const QRect& box);
QRegion EllipseRegion(const QRect& r, const QRect& box);
inline QRect RegionLimit() { return QRect(QPoint(-16000, -16000), QPoint(16000, 16000)); }

// Fonts (fonts.cpp)
std::shared_ptr<FontData> MakeFont(const LOGFONT& lf);
std::shared_ptr<FontData> StockFont(int index);
HBITMAP MakeBitmap(QImage image, int bitsPixel);
QStringList FamiliesFor(const char* face, BYTE pitchAndFamily, bool* cjk);
bool IsTraditionalEdition();

} // namespace win32::gdi::detail
