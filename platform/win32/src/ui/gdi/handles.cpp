// Handle table of GDI objects and DCs (its layout and look-up in
// gdi_internal.h), stock objects, object creation, GetObject and
// DeleteObject, system colours.
#include "gdi/gdi_internal.h"
#include "win32/picture.h"
#include "win32/prefetch.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <climits>
#include <condition_variable>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace win32::gdi::detail {

// Runs when the owner returned by Remove lets go of the object, by which time its slot is already
// empty. Clearing both wrappers keeps them from holding a handle that no longer resolves.
Object::~Object() {
    if (tempWrapper) tempWrapper->m_hObject = nullptr;   // never deletes again
    if (CGdiObject* w = wrapper.load(std::memory_order_relaxed)) w->m_hObject = nullptr;
}

using namespace handles;

// Insert fills the entries in order as indexes are first needed. A published chunk stays where it
// is, so a look-up can follow the pointer without taking the table's lock.
constinit std::atomic<Slot*> handles::g_chunks[kMaxChunks]{};   // trivially destroyed: usable until the process ends

namespace {

// Bookkeeping for handing out slots, guarded by mu. An index is either below next, and then live
// or in freeList, or it has not been used yet.
struct Table {
    std::mutex mu;
    std::vector<std::uint32_t> freeList;
    std::uint32_t next = 0;
};

Table& table() {
    static Table* t = new Table;   // lives for the whole process
    return *t;
}

// Splits the index into a chunk number (high bits) and a place in the chunk (low kChunkBits). The
// acquire load pairs with the release store in Insert, so a chunk that is seen is seen
// constructed. Gives null for a chunk not yet allocated; the index must lie below kChunkSize *
// kMaxChunks.
Slot* slotAt(std::uint32_t index) {
    Slot* chunk = g_chunks[index >> kChunkBits].load(std::memory_order_acquire);
    return chunk ? &chunk[index & (kChunkSize - 1)] : nullptr;
}

} // namespace

// Takes ownership and turns a slot into a handle: the generation above bit 24, the index plus one
// below it. Index 4 with generation 1 gives 0x1000005. When the table is full the result is null
// and the object is destroyed on return.
HGDIOBJ Insert(std::unique_ptr<Object> object) {
    Table& t = table();
    std::lock_guard<std::mutex> lock(t.mu);
    std::uint32_t index;
    if (!t.freeList.empty()) {
        index = t.freeList.back();
        t.freeList.pop_back();
    } else {
        if (t.next >= kChunkSize * kMaxChunks) return nullptr;
        index = t.next++;
        if (!g_chunks[index >> kChunkBits].load(std::memory_order_relaxed))
            g_chunks[index >> kChunkBits].store(new Slot[kChunkSize], std::memory_order_release);
    }
    Slot* s = slotAt(index);
    // Moving the generation on at both insertion and removal tells apart successive users of one
    // slot: a handle made with generation 1 leaves the slot at 2, and the next one made there
    // carries 3.
    std::uint32_t gen = s->gen.load(std::memory_order_relaxed) + 1;
    // The counter may wrap round; 0 is skipped so that a handle has a non-zero part above its
    // index.
    if (gen == 0) gen = 1;
    // The object is stored before the generation: a reader that acquires the new generation then
    // also sees the object belonging to it.
    s->obj.store(object.release(), std::memory_order_release);
    s->gen.store(gen, std::memory_order_release);
    // The added one keeps the low part non-zero for index 0; Remove subtracts it again. The shift
    // is done in 64 bits because a 32-bit generation moved up by 24 needs up to 56.
    auto value = (static_cast<std::uint64_t>(gen) << 24) | (index + 1);
    return reinterpret_cast<HGDIOBJ>(static_cast<std::uintptr_t>(value));
}

// Unlinks the object and passes its ownership to the caller, which destroys it after the lock is
// released. The look-up is done under the lock, so of two threads removing the same handle one
// gets the object and the other null.
std::unique_ptr<Object> Remove(const void* handle) {
    Table& t = table();
    std::lock_guard<std::mutex> lock(t.mu);
    Object* o = Lookup(handle);
    if (!o) return nullptr;
    auto value = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(handle));
    auto index = static_cast<std::uint32_t>((value & kIndexMask) - 1);
    Slot* s = slotAt(index);
    s->obj.store(nullptr, std::memory_order_release);
    s->gen.store(s->gen.load(std::memory_order_relaxed) + 1, std::memory_order_release);  // stale from now on
    // The slot freed last is reused first, so a stale handle soon points at an occupied slot; the
    // generation is what makes it fail.
    t.freeList.push_back(index);
    return std::unique_ptr<Object>(o);
}

// Unlike the getters below, accepts two kinds: makePen builds a PenObject for both, which is what
// makes the cast valid.
PenObject* GetPen(const void* h) {
    Object* o = Lookup(h);
    return (o && (o->kind == Kind::Pen || o->kind == Kind::ExtPen)) ? static_cast<PenObject*>(o) : nullptr;
}
BrushObject* GetBrush(const void* h) { return LookupAs<BrushObject>(h, Kind::Brush); }
FontObject* GetFont(const void* h) { return LookupAs<FontObject>(h, Kind::Font); }
BitmapObject* GetBitmap(const void* h) { return LookupAs<BitmapObject>(h, Kind::Bitmap); }
RegionObject* GetRegion(const void* h) { return LookupAs<RegionObject>(h, Kind::Region); }

namespace {

// The kind decides which structure GetObject fills later: LOGPEN for Kind::Pen, EXTLOGPEN for
// Kind::ExtPen. The stock mark is set before Insert, so the handle is not visible without it.
HGDIOBJ makePen(PenData pen, Kind kind, bool stock = false) {
    auto o = std::make_unique<PenObject>(kind);
    o->pen = std::move(pen);
    o->stock = stock;
    return Insert(std::move(o));
}

HGDIOBJ makeBrush(BrushData brush, bool stock = false) {
    auto o = std::make_unique<BrushObject>();
    o->brush = std::move(brush);
    o->stock = stock;
    return Insert(std::move(o));
}

struct Stocks {
    // Indexed by the stock object constants, 0 to 19. A number for which no object is made, such
    // as 9, stays null and Stock returns it so.
    std::array<HGDIOBJ, 20> objects{};
    HBITMAP defaultBitmap = nullptr;
    std::array<HGDIOBJ, 31> sysBrushes{};
};

// Built once, on first use; the language makes other threads wait until the initialiser has
// finished. Code run inside it must not call Stock or DefaultBitmap, which would enter the same
// initialisation again.
Stocks& stocks() {
    static Stocks* s = [] {
        auto* st = new Stocks;
        // Sets the colour alone and so relies on the default style of BrushData being a solid one,
        // as CreateSolidBrush does.
        auto solid = [](COLORREF c) { BrushData b; b.color = c; return b; };
        st->objects[WHITE_BRUSH] = makeBrush(solid(RGB(255, 255, 255)), true);
        st->objects[LTGRAY_BRUSH] = makeBrush(solid(RGB(192, 192, 192)), true);
        st->objects[GRAY_BRUSH] = makeBrush(solid(RGB(128, 128, 128)), true);
        st->objects[DKGRAY_BRUSH] = makeBrush(solid(RGB(64, 64, 64)), true);
        st->objects[BLACK_BRUSH] = makeBrush(solid(RGB(0, 0, 0)), true);
        BrushData hollow;
        hollow.style = BS_NULL;
        st->objects[NULL_BRUSH] = makeBrush(hollow, true);
        PenData white;
        white.color = RGB(255, 255, 255);
        white.fullStyle = PS_SOLID;
        st->objects[WHITE_PEN] = makePen(white, Kind::Pen, true);
        PenData black;
        st->objects[BLACK_PEN] = makePen(black, Kind::Pen, true);
        PenData nullPen;
        nullPen.style = PS_NULL;
        nullPen.fullStyle = PS_NULL;
        st->objects[NULL_PEN] = makePen(nullPen, Kind::Pen, true);
        for (int i : {OEM_FIXED_FONT, ANSI_FIXED_FONT, ANSI_VAR_FONT, SYSTEM_FONT, DEVICE_DEFAULT_FONT,
                      SYSTEM_FIXED_FONT, DEFAULT_GUI_FONT}) {
            auto o = std::make_unique<FontObject>();
            o->font = StockFont(i);
            o->stock = true;
            st->objects[static_cast<size_t>(i)] = Insert(std::move(o));
        }
        BrushData dcBrush;
        dcBrush.dcBrush = true;
        st->objects[DC_BRUSH] = makeBrush(dcBrush, true);
        PenData dcPen;
        dcPen.dcPen = true;
        st->objects[DC_PEN] = makePen(dcPen, Kind::Pen, true);
        // DEFAULT_PALETTE: a palette object without entries.
        {
            auto o = std::make_unique<Object>(Kind::Palette);
            o->stock = true;
            st->objects[DEFAULT_PALETTE] = Insert(std::move(o));
        }
        auto bm = std::make_unique<BitmapObject>();
        bm->bitmap = std::make_shared<BitmapData>();
        // Monochrome bitmaps are held in 32-bit pixels too; bitsPixel and surface.mono are what
        // mark them as monochrome.
        bm->bitmap->image = QImage(1, 1, QImage::Format_RGB32);
        bm->bitmap->image.fill(0xFF000000u);
        // CreateCompatibleBitmap looks at this depth: a memory DC that still holds this bitmap
        // yields 1-bit bitmaps.
        bm->bitmap->bitsPixel = 1;
        bm->bitmap->surface.mono = true;
        bm->stock = true;
        st->defaultBitmap = static_cast<HBITMAP>(Insert(std::move(bm)));
        return st;
    }();
    return *s;
}

} // namespace

HGDIOBJ Stock(int index) {
    if (index < 0 || index >= 20) return nullptr;
    return stocks().objects[static_cast<size_t>(index)];
}

// Also the answer of CreateBitmap and CreateCompatibleBitmap for a zero width or height. Callers
// may pass it to DeleteObject like a bitmap of their own: it is marked stock, so the call succeeds
// and leaves it in place.
HBITMAP DefaultBitmap() { return stocks().defaultBitmap; }

} // namespace win32::gdi::detail

using namespace win32::gdi::detail;

// ---- system colours ------------------------------------------------------------

namespace {

// The position is the COLOR_ index, so entries cannot be moved or left out: index 13 is
// COLOR_HIGHLIGHT and gives RGB(0, 120, 215). Index 25 has a placeholder to keep the later ones in
// step.
constexpr COLORREF kSysColors[31] = {
    RGB(200, 200, 200),   // COLOR_SCROLLBAR
    RGB(0, 0, 0),         // COLOR_BACKGROUND
    RGB(153, 180, 209),   // COLOR_ACTIVECAPTION
    RGB(191, 205, 219),   // COLOR_INACTIVECAPTION
    RGB(240, 240, 240),   // COLOR_MENU
    RGB(255, 255, 255),   // COLOR_WINDOW
    RGB(100, 100, 100),   // COLOR_WINDOWFRAME
    RGB(0, 0, 0),         // COLOR_MENUTEXT
    RGB(0, 0, 0),         // COLOR_WINDOWTEXT
    RGB(0, 0, 0),         // COLOR_CAPTIONTEXT
    RGB(180, 180, 180),   // COLOR_ACTIVEBORDER
    RGB(244, 247, 252),   // COLOR_INACTIVEBORDER
    RGB(171, 171, 171),   // COLOR_APPWORKSPACE
    RGB(0, 120, 215),     // COLOR_HIGHLIGHT
    RGB(255, 255, 255),   // COLOR_HIGHLIGHTTEXT
    RGB(240, 240, 240),   // COLOR_BTNFACE
    RGB(160, 160, 160),   // COLOR_BTNSHADOW
    RGB(109, 109, 109),   // COLOR_GRAYTEXT
    RGB(0, 0, 0),         // COLOR_BTNTEXT
    RGB(0, 0, 0),         // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255),   // COLOR_BTNHIGHLIGHT
    RGB(105, 105, 105),   // COLOR_3DDKSHADOW
    RGB(227, 227, 227),   // COLOR_3DLIGHT
    RGB(0, 0, 0),         // COLOR_INFOTEXT
    RGB(255, 255, 225),   // COLOR_INFOBK
    RGB(0, 0, 0),         // 25 (unused)
    RGB(0, 102, 204),     // COLOR_HOTLIGHT
    RGB(185, 209, 234),   // COLOR_GRADIENTACTIVECAPTION
    RGB(215, 228, 242),   // COLOR_GRADIENTINACTIVECAPTION
    RGB(0, 120, 215),     // COLOR_MENUHILIGHT
    RGB(240, 240, 240),   // COLOR_MENUBAR
};

} // namespace

// An index out of range gives 0, which is also the value of black, so the result alone does not
// show a bad index.
DWORD GetSysColor(int index) {
    if (index < 0 || index >= 31) return 0;
    return kSysColors[index];
}

// Repeated calls for an index give the same shared handle. The brushes are marked stock, so a
// caller that passes one to DeleteObject does no harm to the others using it.
HBRUSH GetSysColorBrush(int index) {
    if (index < 0 || index >= 31) return nullptr;
    static std::once_flag once;
    static std::array<HGDIOBJ, 31>* brushes = nullptr;
    // The first call makes all 31 brushes; threads arriving meanwhile wait here, so none reads the
    // array half filled.
    std::call_once(once, [] {
        brushes = new std::array<HGDIOBJ, 31>{};
        for (int i = 0; i < 31; ++i) {
            BrushData b;
            b.color = kSysColors[i];
            auto o = std::make_unique<BrushObject>();
            o->brush = b;
            o->stock = true;
            (*brushes)[static_cast<size_t>(i)] = Insert(std::move(o));
        }
    });
    return static_cast<HBRUSH>((*brushes)[static_cast<size_t>(index)]);
}

// ---- stock objects, deletion, queries ------------------------------------------------

HGDIOBJ GetStockObject(int index) { return Stock(index); }

// The order of the tests matters: DCs are refused outright, stock objects report success without
// being touched, and only then is a bitmap checked for being in use.
BOOL DeleteObject(HGDIOBJ object) {
    Object* o = Lookup(object);
    if (!o || o->kind == Kind::DC) return FALSE;
    if (o->stock) return TRUE;            // stock objects are never deleted
    if (o->kind == Kind::Bitmap) {
        // A bitmap selected into a memory DC cannot be deleted (as on Windows).
        auto* b = static_cast<BitmapObject*>(o);
        // selectedInto is a DC handle that may have outlived its DC. Looking it up as well keeps a
        // bitmap from staying undeletable after that DC has gone.
        if (b->bitmap->selectedInto && GetDc(b->bitmap->selectedInto)) return FALSE;
    }
    // DCs that selected the object keep their copy of its attributes; the
    // handle becomes invalid at once.
    auto removed = Remove(object);
    // Another thread may have removed the object since the look-up above, and then this is FALSE.
    // Otherwise the object is destroyed as removed goes out of scope.
    return removed ? TRUE : FALSE;
}

DWORD GetObjectType(HGDIOBJ object) {
    Object* o = Lookup(object);
    if (!o) return 0;
    switch (o->kind) {
    case Kind::Pen: return OBJ_PEN;
    case Kind::ExtPen: return OBJ_EXTPEN;
    case Kind::Brush: return OBJ_BRUSH;
    case Kind::Font: return OBJ_FONT;
    case Kind::Bitmap: return OBJ_BITMAP;
    case Kind::Region: return OBJ_REGION;
    case Kind::Palette: return OBJ_PAL;
    // The one kind that needs a look into the object: memory DCs have a type number of their own.
    case Kind::DC: return static_cast<DcObject*>(o)->dc.kind == win32::gdi::DcKind::Memory ? OBJ_MEMDC : OBJ_DC;
    }
    return 0;
}

// With a null buffer returns the bytes needed, otherwise the bytes written, or 0 on failure. Most
// kinds demand room for the whole structure; fonts accept less, and extended pens may omit their
// dashes.
int GetObject(HGDIOBJ object, int size, LPVOID buffer) {
    Object* o = Lookup(object);
    if (!o) return 0;
    switch (o->kind) {
    case Kind::Pen: {
        if (!buffer) return sizeof(LOGPEN);
        if (size < static_cast<int>(sizeof(LOGPEN))) return 0;
        const PenData& p = static_cast<PenObject*>(o)->pen;
        // Reports the style in use, not the one asked for: a pen made with PS_DASH and width 3 was
        // turned solid by CreatePen and reads back as PS_SOLID.
        LOGPEN lp{static_cast<UINT>(p.style), POINT{p.width, 0}, p.color};
        std::memcpy(buffer, &lp, sizeof lp);
        return sizeof(LOGPEN);
    }
    case Kind::ExtPen: {
        const PenData& p = static_cast<PenObject*>(o)->pen;
        // EXTLOGPEN already has room for one dash entry, so n entries add n - 1 DWORDs: four
        // dashes need 12 bytes more than the structure.
        int need = static_cast<int>(sizeof(EXTLOGPEN) + (p.user.empty() ? 0 : (p.user.size() - 1) * sizeof(DWORD)));
        if (!buffer) return need;
        if (size < static_cast<int>(sizeof(EXTLOGPEN))) return 0;
        EXTLOGPEN e{};
        e.elpPenStyle = p.fullStyle;
        e.elpWidth = static_cast<DWORD>(p.width);
        e.elpBrushStyle = BS_SOLID;
        e.elpColor = p.color;
        e.elpNumEntries = static_cast<DWORD>(p.user.size());
        std::memcpy(buffer, &e, sizeof e);
        // A buffer that holds the structure but not all dashes gets the fixed fields alone.
        // elpNumEntries still gives the full count, and the return value shows that the dashes
        // were left out.
        if (!p.user.empty() && size >= need)
            std::memcpy(static_cast<char*>(buffer) + offsetof(EXTLOGPEN, elpStyleEntry), p.user.data(),
                        p.user.size() * sizeof(DWORD));
        return size >= need ? need : static_cast<int>(sizeof(EXTLOGPEN));
    }
    case Kind::Brush: {
        if (!buffer) return sizeof(LOGBRUSH);
        if (size < static_cast<int>(sizeof(LOGBRUSH))) return 0;
        const BrushData& b = static_cast<BrushObject*>(o)->brush;
        // lbHatch has two meanings: the bitmap handle for a pattern brush, the hatch number
        // otherwise. CreateBrushIndirect reads it the same way. The brush does not keep that
        // bitmap alive, so the handle may be stale by now.
        LOGBRUSH lb{b.style, b.color,
                    b.style == BS_PATTERN ? reinterpret_cast<ULONG_PTR>(b.patternBitmap) : static_cast<ULONG_PTR>(b.hatch)};
        std::memcpy(buffer, &lb, sizeof lb);
        return sizeof(LOGBRUSH);
    }
    case Kind::Font: {
        if (!buffer) return sizeof(LOGFONT);
        // A short buffer gets the leading part of the LOGFONT: a size of 20 copies and returns 20
        // bytes. Zero or negative sizes end in the test below, before the conversion to size_t
        // could make them huge.
        int n = size < static_cast<int>(sizeof(LOGFONT)) ? size : static_cast<int>(sizeof(LOGFONT));
        if (n <= 0) return 0;
        std::memcpy(buffer, &static_cast<FontObject*>(o)->font->lf, static_cast<size_t>(n));
        return n;
    }
    case Kind::Bitmap: {
        if (!buffer) return sizeof(BITMAP);
        if (size < static_cast<int>(sizeof(BITMAP))) return 0;
        const BitmapData& b = *static_cast<BitmapObject*>(o)->bitmap;
        BITMAP bm{};
        bm.bmType = 0;
        bm.bmWidth = b.image.width();
        bm.bmHeight = b.image.height();
        bm.bmPlanes = 1;
        bm.bmBitsPixel = static_cast<WORD>(b.bitsPixel);
        // Rows are rounded up to whole 16-bit words: 17 pixels of 1 bit take (17 + 15) / 16 = 2
        // words, 4 bytes; 3 pixels of 32 bits take 12 bytes. GetBitmapBits uses the same row
        // length.
        bm.bmWidthBytes = ((bm.bmWidth * b.bitsPixel + 15) / 16) * 2;
        bm.bmBits = nullptr;
        std::memcpy(buffer, &bm, sizeof bm);
        return sizeof(BITMAP);
    }
    // The palette has no entries, so its answer is a count of 0 in one WORD.
    case Kind::Palette:
        if (!buffer) return sizeof(WORD);
        if (size < static_cast<int>(sizeof(WORD))) return 0;
        *static_cast<WORD*>(buffer) = 0;
        return sizeof(WORD);
    case Kind::Region:
    case Kind::DC:
        return 0;
    }
    return 0;
}

// ---- pens and brushes -------------------------------------------------------------------

HPEN CreatePen(int style, int width, COLORREF color) {
    int s = style & PS_STYLE_MASK;
    // The styles above PS_INSIDEFRAME, user-defined and alternating dashes, can be had through
    // ExtCreatePen alone.
    if (s > PS_INSIDEFRAME) return nullptr;
    PenData p;
    p.width = width < 0 ? 0 : width;
    // Wide cosmetic pens draw solid (only geometric pens have wide dashes).
    p.style = (p.width > 1 && s != PS_NULL && s != PS_INSIDEFRAME) ? PS_SOLID : s;
    // Keeps the style as asked for, even where p.style was made solid.
    p.fullStyle = static_cast<DWORD>(style);
    // The top byte of a COLORREF is not part of the colour; dropping it leaves plain red, green
    // and blue.
    p.color = color & 0x00FFFFFF;
    return static_cast<HPEN>(makePen(std::move(p), Kind::Pen));
}

HPEN CreatePenIndirect(const LOGPEN* pen) {
    if (!pen) return nullptr;
    // A LOGPEN carries its width in the x of a POINT; y is ignored.
    return CreatePen(static_cast<int>(pen->lopnStyle), pen->lopnWidth.x, pen->lopnColor);
}

// Builds a pen that GetObject reports as EXTLOGPEN. Of the brush, the colour and the BS_NULL style
// are used. A bad combination returns null before anything enters the handle table.
HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* brush, DWORD styleCount, const DWORD* styles) {
    if (!brush) return nullptr;
    PenData p;
    p.fullStyle = style;
    p.style = static_cast<int>(style & PS_STYLE_MASK);
    p.geometric = (style & PS_TYPE_MASK) == PS_GEOMETRIC;
    p.endcap = static_cast<int>(style & PS_ENDCAP_MASK);
    p.join = static_cast<int>(style & PS_JOIN_MASK);
    p.width = p.geometric ? static_cast<int>(width) : 1;
    if (!p.geometric && width != 1) return nullptr;      // cosmetic pens are one pixel wide
    if (p.style == PS_ALTERNATE && p.geometric) return nullptr;
    if (p.style == PS_USERSTYLE) {
        // One to sixteen dash lengths are accepted. They are copied, so the caller's array need
        // not outlive the call.
        if (styleCount == 0 || styleCount > 16 || !styles) return nullptr;
        p.user.assign(styles, styles + styleCount);
    } else if (p.style > PS_ALTERNATE) {
        return nullptr;
    }
    // A pen with a hollow brush draws nothing, hence the null style. This comes after the checks,
    // so wrong arguments still fail; fullStyle keeps the style asked for.
    if (brush->lbStyle == BS_NULL) p.style = PS_NULL;
    p.color = brush->lbColor & 0x00FFFFFF;
    return static_cast<HPEN>(makePen(std::move(p), Kind::ExtPen));
}

HBRUSH CreateSolidBrush(COLORREF color) {
    BrushData b;
    b.color = color & 0x00FFFFFF;
    return static_cast<HBRUSH>(makeBrush(std::move(b)));
}

HBRUSH CreateHatchBrush(int hatch, COLORREF color) {
    if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) return nullptr;
    BrushData b;
    b.style = BS_HATCHED;
    b.hatch = hatch;
    b.color = color & 0x00FFFFFF;
    return static_cast<HBRUSH>(makeBrush(std::move(b)));
}

// Copies the bitmap's pixels into the brush, so later drawing into the bitmap, or deleting it,
// does not change the pattern.
HBRUSH CreatePatternBrush(HBITMAP bitmap) {
    BitmapObject* bm = GetBitmap(bitmap);
    if (!bm || bm->bitmap->image.isNull()) return nullptr;
    BrushData b;
    b.style = BS_PATTERN;
    b.pattern = bm->bitmap->image.convertToFormat(QImage::Format_RGB32);   // the brush keeps its own copy
    // convertToFormat can return an image sharing its pixels with the source when the format
    // already matches; detaching forces the separate copy.
    b.pattern.detach();
    // Recorded separately because the copied image is 32-bit in either case and no longer shows
    // the depth.
    b.patternMono = bm->bitmap->bitsPixel == 1;
    // Held just so that GetObject can report it; the brush does not own this handle.
    b.patternBitmap = bitmap;
    return static_cast<HBRUSH>(makeBrush(std::move(b)));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* brush) {
    if (!brush) return nullptr;
    switch (brush->lbStyle) {
    case BS_SOLID: return CreateSolidBrush(brush->lbColor);
    case BS_NULL: {
        BrushData b;
        b.style = BS_NULL;
        return static_cast<HBRUSH>(makeBrush(std::move(b)));
    }
    case BS_HATCHED: return CreateHatchBrush(static_cast<int>(brush->lbHatch), brush->lbColor);
    case BS_PATTERN: return CreatePatternBrush(reinterpret_cast<HBITMAP>(brush->lbHatch));
    default: return nullptr;
    }
}

// ---- bitmaps --------------------------------------------------------------------------------

namespace win32::gdi::detail {

// Common end of the functions that create bitmaps from an image. bitsPixel is the depth shown to
// callers, 1 or 32, and decides how Get- and SetBitmapBits lay out rows; the image itself has
// 32-bit pixels either way. Null when the handle table is full.
HBITMAP MakeBitmap(QImage image, int bitsPixel) {
    auto o = std::make_unique<BitmapObject>();
    o->bitmap = std::make_shared<BitmapData>();
    o->bitmap->image = std::move(image);
    o->bitmap->bitsPixel = bitsPixel;
    o->bitmap->surface.mono = bitsPixel == 1;
    return static_cast<HBITMAP>(Insert(std::move(o)));
}

} // namespace win32::gdi::detail

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
    if (width < 0 || height < 0 || planes != 1 || width > 32767 || height > 32767) return nullptr;
    if (bitsPerPixel != 1 && bitsPerPixel != 8 && bitsPerPixel != 16 && bitsPerPixel != 24 && bitsPerPixel != 32)
        return nullptr;
    if (width == 0 || height == 0) return DefaultBitmap();   // Windows gives the 1x1 stock bitmap
    QImage img(width, height, QImage::Format_RGB32);
    if (img.isNull()) return nullptr;
    // A new QImage has undefined contents, so it is made opaque black.
    img.fill(0xFF000000u);
    // Depths 8, 16 and 24 are kept as 32, and GetObject reports them as such.
    int bpp = bitsPerPixel == 1 ? 1 : 32;
    HBITMAP h = MakeBitmap(std::move(img), bpp);
    if (h && bits) SetBitmapBits(h, static_cast<DWORD>(((width * static_cast<int>(bitsPerPixel) + 15) / 16) * 2 * height), bits);
    if (h && bits && bitsPerPixel != 1 && bitsPerPixel != 32) {
        // Only 1- and 32-bit device bitmaps take initial bits; others start black.
    }
    return h;
}

HBITMAP CreateBitmapIndirect(const BITMAP* bm) {
    if (!bm) return nullptr;
    return CreateBitmap(bm->bmWidth, bm->bmHeight, bm->bmPlanes, bm->bmBitsPixel, bm->bmBits);
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height) {
    // The DC is consulted for its kind and its current bitmap; the new bitmap is not selected into
    // it.
    DcImpl* dc = GetDc(hdc);
    if (!dc || width < 0 || height < 0 || width > 32767 || height > 32767) return nullptr;
    // Compatible with the DC's surface: a memory DC still holding its default
    // bitmap is monochrome, so are its compatible bitmaps (as on Windows).
    bool mono = dc->kind == win32::gdi::DcKind::Memory && dc->st.bitmap && dc->st.bitmap->bitsPixel == 1;
    if (width == 0 || height == 0) return DefaultBitmap();
    QImage img(width, height, QImage::Format_RGB32);
    if (img.isNull()) return nullptr;
    img.fill(0xFF000000u);
    return MakeBitmap(std::move(img), mono ? 1 : 32);
}

// Copies whole rows from the top while they fit and returns the bytes written. With rows of 2
// bytes, a size of 5 gives two rows and returns 4.
LONG GetBitmapBits(HBITMAP bitmap, LONG size, LPVOID bits) {
    BitmapObject* bm = GetBitmap(bitmap);
    if (!bm || !bits || size <= 0) return 0;
    BitmapData& b = *bm->bitmap;
    // Ends a painter still open on the image before its pixels are read directly.
    if (b.surface.painter) b.surface.end();
    const QImage& img = b.image;
    int w = img.width(), h = img.height();
    auto* out = static_cast<unsigned char*>(bits);
    LONG written = 0;
    if (b.bitsPixel == 1) {
        // Ten pixels need one 16-bit word, so 2 bytes a row. The leftmost pixel is the highest
        // bit: pixel 9 is byte 1, mask 0x80 >> 1 = 0x40.
        int stride = ((w + 15) / 16) * 2;
        for (int y = 0; y < h && written + stride <= size; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
            // The loop below only sets bits, for pixels that are exactly white, so the row,
            // padding included, has to start at zero.
            std::memset(out + written, 0, static_cast<size_t>(stride));
            for (int x = 0; x < w; ++x)
                if ((line[x] & 0xFFFFFF) == 0xFFFFFF) out[written + x / 8] |= static_cast<unsigned char>(0x80 >> (x % 8));
            written += stride;
        }
    } else {
        // Blue, green, red and a zero byte a pixel: a pixel's value without
        // its alpha, in little-endian order.
        static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN);
        int stride = w * 4;
        // Rows are masked here and then copied as bytes, so the image stays untouched and the
        // caller's buffer needs no particular alignment.
        std::vector<quint32> row(static_cast<size_t>(w));
        for (int y = 0; y < h && written + stride <= size; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
            for (int x = 0; x < w; ++x) row[static_cast<size_t>(x)] = line[x] & 0xFFFFFFu;
            std::memcpy(out + written, row.data(), static_cast<size_t>(stride));
            written += stride;
        }
    }
    return written;
}

// The reverse of GetBitmapBits, with the same row layout; returns the bytes used, and rows beyond
// the given data keep their pixels. Stock bitmaps are refused because their pixels are shared by
// whoever holds the handle.
LONG SetBitmapBits(HBITMAP bitmap, DWORD size, const void* bits) {
    BitmapObject* bm = GetBitmap(bitmap);
    if (!bm || !bits || size == 0 || bm->stock) return 0;
    BitmapData& b = *bm->bitmap;
    if (b.surface.painter) b.surface.end();
    QImage& img = b.image;
    int w = img.width(), h = img.height();
    const auto* in = static_cast<const unsigned char*>(bits);
    LONG used = 0;
    if (b.bitsPixel == 1) {
        int stride = ((w + 15) / 16) * 2;
        for (int y = 0; y < h && used + stride <= static_cast<LONG>(size); ++y) {
            // The non-const scanLine gives the image its own pixels if it still shares them, so a
            // picture kept by LoadBitmap is not altered through one of its bitmaps.
            auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
            for (int x = 0; x < w; ++x)
                line[x] = (in[used + x / 8] & (0x80 >> (x % 8))) ? 0xFFFFFFFFu : 0xFF000000u;
            used += stride;
        }
    } else {
        int stride = w * 4;
        for (int y = 0; y < h && used + stride <= static_cast<LONG>(size); ++y) {
            auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
            for (int x = 0; x < w; ++x) {
                const unsigned char* p = in + used + x * 4;
                // Bytes come as blue, green, red and one that is ignored; alpha is forced to
                // opaque. 10 20 30 00 in hex becomes 0xFF302010.
                line[x] = 0xFF000000u | (static_cast<QRgb>(p[2]) << 16) | (static_cast<QRgb>(p[1]) << 8) | p[0];
            }
            used += stride;
        }
    }
    return used;
}

// Returns the separately stored dimension, which is not the width and height in pixels; GetObject
// gives those.
BOOL GetBitmapDimensionEx(HBITMAP bitmap, SIZE* size) {
    BitmapObject* bm = GetBitmap(bitmap);
    if (!bm || !size) return FALSE;
    *size = bm->bitmap->dimension;
    return TRUE;
}

namespace {
// Read without a lock by LoadBitmap and PrefetchBitmap, so it has to be set before other threads
// load bitmaps.
BitmapResourceLoader g_bitmapLoader = nullptr;

// Small resource pictures already decoded, by the bytes they came from: a
// picture loaded again (one strip for each of a row of buttons) is not
// decoded again. The bitmaps share the pixels until one is drawn into, which
// gives that one its own copy.
constexpr qsizetype kDecodedAtMost = 64 * 1024;   // bytes of pixels of one kept picture
// Once this many pictures are kept, further ones are not added and none is dropped. With 64 KiB
// each that bounds the kept pixels at 16 MiB.
constexpr size_t kDecodedCount = 256;
// Guards both the kept pictures and the list of prefetches. Decoding is done outside it, so a slow
// picture does not hold up other loads.
std::mutex g_decodedMu;
std::unordered_map<std::string, QImage>& Decoded() {
    static auto* pictures = new std::unordered_map<std::string, QImage>;   // lives for the whole process
    return *pictures;
}

// A resource picture decoded ahead on a thread of its own (PrefetchBitmap),
// by the stored bytes it is decoded from; LoadBitmap of those bytes takes it.
struct Prefetch {
    // Points at the loader's bytes without copying them, so they must stay in place until the
    // decode is over. The address also serves as the key in TakePrefetched.
    const unsigned char* data = nullptr;
    size_t size = 0;
    // Guards done and image; claimed is atomic and is decided without it.
    std::mutex mu;
    std::condition_variable ready;
    bool done = false;
    QImage image;   // null when the bytes could not be decoded
    // Taken by whoever decodes: the thread, or LoadBitmap when the thread
    // has not started yet (it decodes the picture itself instead of waiting).
    std::atomic<bool> claimed{false};
};
std::vector<std::shared_ptr<Prefetch>>& Prefetches() {   // under g_decodedMu
    static auto* prefetches = new std::vector<std::shared_ptr<Prefetch>>;   // lives for the whole process
    return *prefetches;
}

// Whether a stored picture may draw text (a drawn picture with a text
// element), which needs the fonts' configuration.
bool MayDrawText(const unsigned char* data, size_t size) {
    // A plain search of the raw bytes. A chance match in a binary picture costs no more than an
    // unneeded call to AwaitFontConfig.
    static constexpr std::string_view kText = "<text";
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    return bytes.find(kText) != std::string_view::npos;
}

// The decode LoadBitmap does: the picture in the layout of a 32-bit bitmap.
QImage DecodePicture(const unsigned char* data, size_t size) {
    // Has to come before fromData, which may already lay out the text.
    if (MayDrawText(data, size)) win32::gdi::detail::AwaitFontConfig();
    QImage img = QImage::fromData(data, static_cast<int>(size));
    if (img.isNull()) return img;
    const bool alpha = img.hasAlphaChannel();
    // Both formats have 32-bit pixels, which the row loops of GetBitmapBits and SetBitmapBits
    // depend on.
    return img.convertToFormat(alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
}

// The picture decoded ahead from these bytes (waited for, or decoded here
// when its thread has not started yet); false when none was asked for.
bool TakePrefetched(const unsigned char* data, size_t size, QImage& image) {
    std::shared_ptr<Prefetch> p;
    {
        std::lock_guard<std::mutex> lock(g_decodedMu);
        auto& list = Prefetches();
        for (auto it = list.begin(); it != list.end(); ++it) {
            // Compares address and size, not contents: the loader is expected to give the same
            // pointer for the same resource.
            if ((*it)->data == data && (*it)->size == size) {
                p = *it;
                // Taken off the list under the lock, so a single caller gets the record; the image
                // can be moved out of it later.
                list.erase(it);
                break;
            }
        }
    }
    if (!p) return false;
    // exchange returns the former value: false means that no one has begun, so this caller
    // decodes, and the thread finds the flag set and leaves.
    if (!p->claimed.exchange(true)) {
        image = DecodePicture(p->data, p->size);
        return true;
    }
    std::unique_lock<std::mutex> lock(p->mu);
    // The condition covers a thread that finished before the wait began, as well as spurious
    // wake-ups.
    p->ready.wait(lock, [&p] { return p->done; });
    image = std::move(p->image);
    // True even for a null image, so LoadBitmap does not try undecodable bytes a second time.
    return true;
}
} // namespace

// Kept pictures and pending prefetches came from the former loader's data, so both are dropped
// when the loader changes.
void win32::SetBitmapResourceLoader(BitmapResourceLoader loader) {
    g_bitmapLoader = loader;
    std::lock_guard<std::mutex> lock(g_decodedMu);
    Decoded().clear();
    Prefetches().clear();   // a running decode keeps its own record
}

// True when a decode was started or is already on the list for these bytes; false for an id
// outside 1 to 0xFFFF, a resource not found, or a thread that did not start. LoadBitmap works the
// same without it, decoding the picture itself.
bool win32::PrefetchBitmap(UINT id) {
    if (!g_bitmapLoader || !id || id > 0xFFFF) return false;
    const unsigned char* data = nullptr;
    size_t size = 0;
    if (!g_bitmapLoader(id, nullptr, &data, &size) || !data || size == 0) return false;
    auto p = std::make_shared<Prefetch>();
    p->data = data;
    p->size = size;
    {
        std::lock_guard<std::mutex> lock(g_decodedMu);
        // Search and insertion share one lock, so two threads asking for the same picture cannot
        // both add it.
        for (const auto& q : Prefetches())
            if (q->data == data && q->size == size) return true;   // already asked for
        Prefetches().push_back(p);
    }
    // The task holds its own reference to the record, which therefore survives being taken off the
    // list while the decode runs.
    const bool started = win32::gdi::detail::RunStartupRead([p] {
        if (p->claimed.exchange(true)) return;
        QImage image = DecodePicture(p->data, p->size);
        {
            std::lock_guard<std::mutex> lock(p->mu);
            p->image = std::move(image);
            p->done = true;
        }
        p->ready.notify_all();
    });
    // Without a thread the record must go, or later calls would report the picture as already
    // asked for. LoadBitmap may have taken it meanwhile; then nothing is found to erase.
    if (!started) {
        std::lock_guard<std::mutex> lock(g_decodedMu);
        auto& list = Prefetches();
        list.erase(std::remove(list.begin(), list.end(), p), list.end());
    }
    return started;
}

// Tries the kept pictures first, then a prefetched one, and decodes last. The instance is ignored;
// the resource comes from the registered loader.
HBITMAP LoadBitmap(HINSTANCE, LPCSTR name) {
    if (!g_bitmapLoader || !name) return nullptr;
    auto value = reinterpret_cast<std::uintptr_t>(name);
    // A pointer value up to 0xFFFF is a resource number in disguise: 101 cast to LPCSTR gives id
    // 101, and the loader gets a null name. Larger values are real strings and go with id 0.
    UINT id = value <= 0xFFFF ? static_cast<UINT>(value) : 0;
    const unsigned char* data = nullptr;
    size_t size = 0;
    if (!g_bitmapLoader(id, id ? nullptr : name, &data, &size) || !data || size == 0) return nullptr;
    // Pictures are keyed by their stored bytes: a picture of many bytes is
    // decoded without copying and hashing them for a look in the kept ones.
    const bool small = size <= static_cast<size_t>(kDecodedAtMost);
    std::string bytes;
    if (small) {
        bytes.assign(reinterpret_cast<const char*>(data), size);
        std::lock_guard<std::mutex> lock(g_decodedMu);
        auto it = Decoded().find(bytes);
        if (it != Decoded().end()) return MakeBitmap(it->second, 32);
    }
    QImage img;
    if (!TakePrefetched(data, size, img)) img = DecodePicture(data, size);
    if (img.isNull()) return nullptr;
    // The decoded size is tested as well, since few bytes can hold a large picture: 128 x 128
    // pixels at 4 bytes are 65536 and just fit.
    if (small && img.sizeInBytes() <= kDecodedAtMost) {
        std::lock_guard<std::mutex> lock(g_decodedMu);
        // If another thread has added the same bytes in the meantime, emplace leaves that entry as
        // it is.
        if (Decoded().size() < kDecodedCount) Decoded().emplace(std::move(bytes), img);
    }
    return MakeBitmap(std::move(img), 32);
}

// Decodes without looking in or adding to the kept pictures. The upper limit is there because
// DecodePicture passes the size on as an int.
HBITMAP CreateBitmapFromPicture(const void* data, size_t size) {
    if (!data || size == 0 || size > static_cast<size_t>(INT_MAX)) return nullptr;
    QImage img = DecodePicture(static_cast<const unsigned char*>(data), size);
    if (img.isNull()) return nullptr;
    return MakeBitmap(std::move(img), 32);
}

// ---- backend: bitmaps as images -----------------------------------------------------------

namespace win32::gdi {

// Returns a pointer into the bitmap, not a copy: it is valid while the bitmap exists and must not
// be deleted. An open painter is ended first so that the caller can work on the image.
QImage* BitmapImage(HBITMAP bitmap) {
    BitmapObject* bm = GetBitmap(bitmap);
    if (!bm) return nullptr;
    if (bm->bitmap->surface.painter) bm->bitmap->surface.end();
    return &bm->bitmap->image;
}

HBITMAP CreateBitmapFromImage(const QImage& image) {
    if (image.isNull()) return nullptr;
    QImage img = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    // The conversion may have returned the caller's own pixels; detaching separates the bitmap
    // from that image.
    img.detach();
    return MakeBitmap(std::move(img), 32);
}

} // namespace win32::gdi
