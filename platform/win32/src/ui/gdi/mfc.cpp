// The MFC drawing classes over the GDI handles.
#include "gdi/gdi_internal.h"

#include "win32/encoding.h"

#include <cmath>
#include <cstring>

using namespace win32::gdi::detail;

namespace {

// The static is built on first use, so a pen or brush with static storage can attach itself before
// main runs. One mutex serves all GDI objects and it is not recursive: code that holds it must not
// call Attach, Detach or FromHandle.
std::mutex& wrapperMutex() {
    static std::mutex mu;
    return mu;
}

// The dynamic type chosen here is what makes the static_casts in CPen::FromHandle and its siblings
// valid, so a new kind with its own class needs a case here. Both pen kinds share CPen; a kind
// without a class of its own gets a plain CGdiObject.
std::unique_ptr<CGdiObject> makeWrapper(Kind kind) {
    switch (kind) {
    case Kind::Pen:
    case Kind::ExtPen: return std::make_unique<CPen>();
    case Kind::Brush: return std::make_unique<CBrush>();
    case Kind::Font: return std::make_unique<CFont>();
    case Kind::Bitmap: return std::make_unique<CBitmap>();
    case Kind::Region: return std::make_unique<CRgn>();
    default: return std::make_unique<CGdiObject>();
    }
}

// Computes a * b / c with rounding. The product is formed in 64 bits, so it cannot overflow before
// the division, and a zero divisor gives -1. With positive operands, half the divisor is added
// first: 96 * 100 / 720 becomes (9600 + 360) / 720 = 13.
int mulDiv(int a, int b, int c) {
    if (c == 0) return -1;
    long long p = static_cast<long long>(a) * b;
    long long half = (c > 0 ? c : -c) / 2;
    long long r = (p >= 0) == (c > 0) ? (p + (p >= 0 ? half : -half)) / c : (p - (p >= 0 ? half : -half)) / c;
    return static_cast<int>(r);
}

} // namespace

// ---- CGdiObject ------------------------------------------------------------------------------

CGdiObject::~CGdiObject() { DeleteObject(); }

// Returns the C++ object for a handle. A wrapper set by Attach comes first; failing that, one
// temporary wrapper is made per GDI object and reused, so repeated calls give the same pointer.
// The GDI object owns the temporary one, so callers must not delete it or keep it beyond the
// handle's life. Unknown handles and DCs give nullptr; DCs go through CDC::FromHandle.
CGdiObject* CGdiObject::FromHandle(HGDIOBJ object) {
    Object* o = Lookup(object);
    if (!o || o->kind == Kind::DC) return nullptr;
    // A wrapper already there is read without the lock (see Object).
    if (CGdiObject* w = o->wrapper.load(std::memory_order_acquire)) return w;
    // The acquire load pairs with the release store below: a thread that sees the pointer also
    // sees the m_hObject written before it.
    if (CGdiObject* t = o->tempShown.load(std::memory_order_acquire)) return t;
    std::lock_guard<std::mutex> lock(wrapperMutex());
    // Looked up again under the lock, because another thread may have attached a wrapper since the
    // first check. Relaxed order is enough here, as the mutex already orders this read after the
    // writes made in Attach and Detach.
    if (CGdiObject* w = o->wrapper.load(std::memory_order_relaxed)) return w;
    // tempWrapper itself is touched only under the lock; tempShown is its published copy for
    // readers without the lock. Testing it here keeps two racing threads from each making a
    // wrapper.
    if (!o->tempWrapper) {
        o->tempWrapper = makeWrapper(o->kind);
        // The handle is set directly and not through Attach, which would lock the same mutex again
        // and would also register the temporary object as the attached wrapper.
        o->tempWrapper->m_hObject = object;
        o->tempShown.store(o->tempWrapper.get(), std::memory_order_release);
    }
    return o->tempWrapper.get();
}

// Takes over a handle and makes this object the one FromHandle returns for it. The Create
// functions below pass their result straight in, so a failed creation arrives as null, returns
// FALSE and leaves m_hObject as it was. A handle already held is replaced without being deleted,
// so call DeleteObject or Detach before reusing a wrapper.
BOOL CGdiObject::Attach(HGDIOBJ object) {
    if (!object) return FALSE;
    m_hObject = object;
    if (Object* o = Lookup(object)) {
        std::lock_guard<std::mutex> lock(wrapperMutex());
        o->wrapper.store(this, std::memory_order_release);
    }
    return TRUE;
}

// Gives the handle back to the caller, who then owns it. The GDI object lives on, and a later
// FromHandle falls back to a temporary wrapper.
HGDIOBJ CGdiObject::Detach() {
    HGDIOBJ h = m_hObject;
    if (h) {
        if (Object* o = Lookup(h)) {
            std::lock_guard<std::mutex> lock(wrapperMutex());
            // If a second wrapper has been attached to the same handle, the later one is
            // registered; detaching the earlier one must not unregister it.
            if (o->wrapper.load(std::memory_order_relaxed) == this) o->wrapper.store(nullptr, std::memory_order_release);
        }
    }
    m_hObject = nullptr;
    return h;
}

// Detach runs before the GDI call, so the object no longer points at this wrapper when it is
// destroyed. It also clears m_hObject, so a second call, or the destructor after an explicit call,
// finds null and does nothing.
BOOL CGdiObject::DeleteObject() {
    if (!m_hObject) return FALSE;
    return ::DeleteObject(Detach());
}

int CGdiObject::GetObject(int size, LPVOID buffer) const { return ::GetObject(m_hObject, size, buffer); }
UINT CGdiObject::GetObjectType() const { return ::GetObjectType(m_hObject); }

// Stock objects are shared by the whole process. While this wrapper is attached, FromHandle and
// the SelectObject overloads return it for that stock handle to every caller.
BOOL CGdiObject::CreateStockObject(int index) {
    HGDIOBJ h = ::GetStockObject(index);
    return h ? Attach(h) : FALSE;
}

// ---- CPen, CBrush, CFont, CBitmap, CRgn ----------------------------------------------------------

CPen::CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
CPen::CPen(int style, int width, const LOGBRUSH* brush, int styleCount, const DWORD* styles) {
    CreatePen(style, width, brush, styleCount, styles);
}
// The cast is unchecked, so the handle must really be a pen. The same holds for the FromHandle of
// the brush, font, bitmap and region classes.
CPen* CPen::FromHandle(HPEN pen) { return static_cast<CPen*>(CGdiObject::FromHandle(pen)); }
BOOL CPen::CreatePen(int style, int width, COLORREF color) { return Attach(::CreatePen(style, width, color)); }
// This overload goes to ExtCreatePen, so style also carries the pen type and end and join flags,
// and styles holds styleCount dash and gap lengths when a user-defined style is asked for.
BOOL CPen::CreatePen(int style, int width, const LOGBRUSH* brush, int styleCount, const DWORD* styles) {
    return Attach(::ExtCreatePen(static_cast<DWORD>(style), static_cast<DWORD>(width), brush,
                                 static_cast<DWORD>(styleCount), styles));
}
BOOL CPen::CreatePenIndirect(LPLOGPEN pen) { return Attach(::CreatePenIndirect(pen)); }
int CPen::GetLogPen(LOGPEN* pen) const { return ::GetObject(m_hObject, sizeof(LOGPEN), pen); }
int CPen::GetExtLogPen(EXTLOGPEN* pen) const { return ::GetObject(m_hObject, sizeof(EXTLOGPEN), pen); }

CBrush::CBrush(COLORREF color) { CreateSolidBrush(color); }
CBrush::CBrush(int hatch, COLORREF color) { CreateHatchBrush(hatch, color); }
CBrush::CBrush(CBitmap* pattern) { CreatePatternBrush(pattern); }
CBrush* CBrush::FromHandle(HBRUSH brush) { return static_cast<CBrush*>(CGdiObject::FromHandle(brush)); }
BOOL CBrush::CreateSolidBrush(COLORREF color) { return Attach(::CreateSolidBrush(color)); }
BOOL CBrush::CreateHatchBrush(int hatch, COLORREF color) { return Attach(::CreateHatchBrush(hatch, color)); }
// A null bitmap returns FALSE before anything is created, so a brush already held by this wrapper
// stays in place.
BOOL CBrush::CreatePatternBrush(CBitmap* bitmap) {
    return bitmap ? Attach(::CreatePatternBrush(static_cast<HBITMAP>(bitmap->m_hObject))) : FALSE;
}
BOOL CBrush::CreateBrushIndirect(const LOGBRUSH* brush) { return Attach(::CreateBrushIndirect(brush)); }
// System color brushes are shared like stock objects, so attaching one makes this wrapper the
// answer of FromHandle for all users of that brush.
BOOL CBrush::CreateSysColorBrush(int index) { return Attach(::GetSysColorBrush(index)); }
int CBrush::GetLogBrush(LOGBRUSH* brush) const { return ::GetObject(m_hObject, sizeof(LOGBRUSH), brush); }

CFont* CFont::FromHandle(HFONT font) { return static_cast<CFont*>(CGdiObject::FromHandle(font)); }
BOOL CFont::CreateFontIndirect(const LOGFONT* font) { return Attach(::CreateFontIndirect(font)); }
BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                       BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                       BYTE quality, BYTE pitchAndFamily, LPCTSTR face) {
    return Attach(::CreateFont(height, width, escapement, orientation, weight, italic, underline, strikeOut, charSet,
                               outPrecision, clipPrecision, quality, pitchAndFamily, face));
}
// The size is in tenths of a point, so 120 means 12 points. It travels in lfHeight, which
// CreatePointFontIndirect reads in that unit and turns into a real height.
BOOL CFont::CreatePointFont(int pointSize, LPCTSTR face, CDC* dc) {
    LOGFONT lf{};
    // The zeroed structure would otherwise ask for ANSI_CHARSET, whose value is 0.
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfHeight = pointSize;
    if (face) {
        // The limit leaves one byte of the zeroed lfFaceName untouched, which ends the name when a
        // long face name is cut.
        size_t n = win32::PrefixFittingBytes(face, CP_UTF8, LF_FACESIZE - 1);
        std::memcpy(lf.lfFaceName, face, n);
    }
    return CreatePointFontIndirect(&lf, dc);
}
// On input lfHeight is in tenths of a point; the copy handed to CreateFontIndirect has it in
// logical units of the given DC. The caller's structure is not changed.
BOOL CFont::CreatePointFontIndirect(const LOGFONT* font, CDC* dc) {
    if (!font) return FALSE;
    LOGFONT lf = *font;
    // The attribute DC is preferred because it is the one that answers measuring questions in CDC;
    // the output DC is used when no attribute DC is set.
    HDC hdc = dc ? (dc->m_hAttribDC ? dc->m_hAttribDC : dc->m_hDC) : nullptr;
    int dpi;
    if (hdc) {
        dpi = ::GetDeviceCaps(hdc, LOGPIXELSY);
    } else {
        HDC screen = ::CreateCompatibleDC(nullptr);  // no DC given: the screen's resolution
        // 96 dpi stands in when not even a screen DC can be made, so a font is still created.
        dpi = screen ? ::GetDeviceCaps(screen, LOGPIXELSY) : 96;
        if (screen) ::DeleteDC(screen);
    }
    // An inch has 72 points, hence 720 tenths. For 12 points at 96 dpi this is 96 * 120 / 720 = 16
    // pixels.
    POINT pt{0, mulDiv(dpi, lf.lfHeight, 720)};
    // The origin is converted along with the height and then subtracted, so a shifted window or
    // viewport origin does not leak into the font size. Without a DC both points stay in pixels.
    POINT org{0, 0};
    if (hdc) {
        ::DPtoLP(hdc, &pt, 1);
        ::DPtoLP(hdc, &org, 1);
    }
    // A negative lfHeight asks for character height and not cell height, which is what a point
    // size means. std::abs first removes the sign that a mapping mode with an upward y axis gives
    // the difference; the 16 pixels above become -16.
    lf.lfHeight = -std::abs(pt.y - org.y);
    return CreateFontIndirect(&lf);
}
int CFont::GetLogFont(LOGFONT* font) const { return ::GetObject(m_hObject, sizeof(LOGFONT), font); }

CBitmap* CBitmap::FromHandle(HBITMAP bitmap) { return static_cast<CBitmap*>(CGdiObject::FromHandle(bitmap)); }
BOOL CBitmap::LoadBitmap(LPCTSTR name) { return Attach(::LoadBitmap(nullptr, name)); }
// Packs a numeric resource id into the name pointer, as MAKEINTRESOURCE does. Only the low 16 bits
// are kept, because a pointer value of that size is what marks an id and not a string.
BOOL CBitmap::LoadBitmap(UINT id) {
    return Attach(::LoadBitmap(nullptr, reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(id & 0xFFFF))));
}
BOOL CBitmap::CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
    return Attach(::CreateBitmap(width, height, planes, bitsPerPixel, bits));
}
BOOL CBitmap::CreateBitmapIndirect(LPBITMAP bitmap) { return Attach(::CreateBitmapIndirect(bitmap)); }
// Compatibility is taken from the output DC, m_hDC, and not from the attribute DC.
BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height) {
    return dc ? Attach(::CreateCompatibleBitmap(dc->m_hDC, width, height)) : FALSE;
}
int CBitmap::GetBitmap(BITMAP* bitmap) const { return ::GetObject(m_hObject, sizeof(BITMAP), bitmap); }
DWORD CBitmap::GetBitmapBits(DWORD count, LPVOID bits) const {
    return static_cast<DWORD>(::GetBitmapBits(static_cast<HBITMAP>(m_hObject), static_cast<LONG>(count), bits));
}
DWORD CBitmap::SetBitmapBits(DWORD count, const void* bits) {
    return static_cast<DWORD>(::SetBitmapBits(static_cast<HBITMAP>(m_hObject), count, bits));
}
// Starts from zero, so a call that writes nothing still returns a defined size. The CPoint and
// CSize getters and setters of CDC follow the same pattern.
CSize CBitmap::GetBitmapDimension() const {
    SIZE s{0, 0};
    ::GetBitmapDimensionEx(static_cast<HBITMAP>(m_hObject), &s);
    return CSize(s);
}

CRgn* CRgn::FromHandle(HRGN rgn) { return static_cast<CRgn*>(CGdiObject::FromHandle(rgn)); }
BOOL CRgn::CreateRectRgn(int l, int t, int r, int b) { return Attach(::CreateRectRgn(l, t, r, b)); }
BOOL CRgn::CreateRectRgnIndirect(LPCRECT rect) { return Attach(::CreateRectRgnIndirect(rect)); }
BOOL CRgn::CreateEllipticRgn(int l, int t, int r, int b) { return Attach(::CreateEllipticRgn(l, t, r, b)); }
BOOL CRgn::CreateEllipticRgnIndirect(LPCRECT rect) { return Attach(::CreateEllipticRgnIndirect(rect)); }
BOOL CRgn::CreatePolygonRgn(const POINT* points, int count, int fillMode) {
    return Attach(::CreatePolygonRgn(points, count, fillMode));
}
BOOL CRgn::CreatePolyPolygonRgn(const POINT* points, const INT* counts, int polygons, int fillMode) {
    return Attach(::CreatePolyPolygonRgn(points, counts, polygons, fillMode));
}
BOOL CRgn::CreateRoundRectRgn(int l, int t, int r, int b, int w, int h) {
    return Attach(::CreateRoundRectRgn(l, t, r, b, w, h));
}
// Uses the path recorded in the DC, so BeginPath, the drawing calls and EndPath must have come
// first.
BOOL CRgn::CreateFromPath(CDC* dc) { return dc ? Attach(::PathToRegion(dc->m_hDC)) : FALSE; }
// Changes the region already held and creates none, so one of the Create functions must have
// succeeded before.
void CRgn::SetRectRgn(int l, int t, int r, int b) { ::SetRectRgn(static_cast<HRGN>(m_hObject), l, t, r, b); }
void CRgn::SetRectRgn(LPCRECT rect) {
    if (rect) ::SetRectRgn(static_cast<HRGN>(m_hObject), rect->left, rect->top, rect->right, rect->bottom);
}
// This object receives the result, so it must already hold a region, whose former shape is
// overwritten. Missing sources are passed on as null handles; RGN_COPY reads only the first one.
int CRgn::CombineRgn(const CRgn* src1, const CRgn* src2, int mode) {
    return ::CombineRgn(static_cast<HRGN>(m_hObject), src1 ? static_cast<HRGN>(src1->m_hObject) : nullptr,
                        src2 ? static_cast<HRGN>(src2->m_hObject) : nullptr, mode);
}
// Copies the shape into the existing region. The two wrappers keep separate handles, so later
// changes to one do not show in the other.
int CRgn::CopyRgn(const CRgn* src) { return CombineRgn(src, nullptr, RGN_COPY); }
BOOL CRgn::EqualRgn(const CRgn* other) const {
    return other ? ::EqualRgn(static_cast<HRGN>(m_hObject), static_cast<HRGN>(other->m_hObject)) : FALSE;
}
int CRgn::OffsetRgn(int dx, int dy) { return ::OffsetRgn(static_cast<HRGN>(m_hObject), dx, dy); }
int CRgn::OffsetRgn(POINT point) { return OffsetRgn(point.x, point.y); }
int CRgn::GetRgnBox(LPRECT rect) const { return ::GetRgnBox(static_cast<HRGN>(m_hObject), rect); }
BOOL CRgn::PtInRegion(int x, int y) const { return ::PtInRegion(static_cast<HRGN>(m_hObject), x, y); }
BOOL CRgn::PtInRegion(POINT point) const { return PtInRegion(point.x, point.y); }
BOOL CRgn::RectInRegion(LPCRECT rect) const { return ::RectInRegion(static_cast<HRGN>(m_hObject), rect); }

// ---- CDC ---------------------------------------------------------------------------------------

CDC::~CDC() {
    if (m_hDC) ::DeleteDC(Detach());
}

// A DC is used by one thread at a time (dc_backend.h), so its wrappers are
// read and set without a lock, as CloseDc reads them.
CDC* CDC::FromHandle(HDC hdc) {
    DcImpl* dc = GetDc(hdc);
    if (!dc) return nullptr;
    if (dc->wrapper) return dc->wrapper;
    if (!dc->tempWrapper) {
        dc->tempWrapper = std::make_unique<CDC>();
        dc->tempWrapper->m_hDC = hdc;
        dc->tempWrapper->m_hAttribDC = hdc;
    }
    return dc->tempWrapper.get();
}

// Output and attribute DC start out the same. Code that wants text measured against another device
// changes m_hAttribDC afterwards, and a new Attach resets it.
BOOL CDC::Attach(HDC hdc) {
    if (!hdc) return FALSE;
    m_hDC = hdc;
    m_hAttribDC = hdc;
    if (DcImpl* dc = GetDc(hdc)) dc->wrapper = this;
    return TRUE;
}

// Clears both handles and returns only the output DC; a different attribute DC is not deleted and
// stays with whoever set it.
HDC CDC::Detach() {
    HDC h = m_hDC;
    if (h) {
        if (DcImpl* dc = GetDc(h))
            if (dc->wrapper == this) dc->wrapper = nullptr;
    }
    m_hDC = nullptr;
    m_hAttribDC = nullptr;
    return h;
}

BOOL CDC::CreateCompatibleDC(CDC* dc) { return Attach(::CreateCompatibleDC(dc ? dc->m_hDC : nullptr)); }
BOOL CDC::DeleteDC() {
    if (!m_hDC) return FALSE;
    return ::DeleteDC(Detach());
}
int CDC::SaveDC() { return ::SaveDC(m_hDC); }
BOOL CDC::RestoreDC(int savedDC) { return ::RestoreDC(m_hDC, savedDC); }
// Queries go to the attribute DC when there is one, and the text measuring functions further down
// make the same choice.
int CDC::GetDeviceCaps(int index) const { return ::GetDeviceCaps(m_hAttribDC ? m_hAttribDC : m_hDC, index); }

// Returns the wrapper of the object that was selected before, making a temporary one if that
// handle was never attached. That lets callers write old = SelectObject(&pen) and later
// SelectObject(old), even when the old pen is a stock object.
CGdiObject* CDC::SelectGdiObject(HDC hdc, HGDIOBJ object) { return CGdiObject::FromHandle(::SelectObject(hdc, object)); }
// The cast relies on selection replacing an object of the same kind: selecting a pen yields the
// previous pen. A null pointer is passed on as a null handle.
CPen* CDC::SelectObject(CPen* pen) { return static_cast<CPen*>(SelectGdiObject(m_hDC, pen ? pen->m_hObject : nullptr)); }
CBrush* CDC::SelectObject(CBrush* brush) {
    return static_cast<CBrush*>(SelectGdiObject(m_hDC, brush ? brush->m_hObject : nullptr));
}
CFont* CDC::SelectObject(CFont* font) { return static_cast<CFont*>(SelectGdiObject(m_hDC, font ? font->m_hObject : nullptr)); }
CBitmap* CDC::SelectObject(CBitmap* bitmap) {
    return static_cast<CBitmap*>(SelectGdiObject(m_hDC, bitmap ? bitmap->m_hObject : nullptr));
}
// Regions differ from the other kinds: the clip region is replaced and the result is the region's
// complexity code, not a previous object. A null region removes the clipping.
int CDC::SelectObject(CRgn* rgn) { return ::SelectClipRgn(m_hDC, rgn ? static_cast<HRGN>(rgn->m_hObject) : nullptr); }
CGdiObject* CDC::SelectObject(CGdiObject* object) { return SelectGdiObject(m_hDC, object ? object->m_hObject : nullptr); }
HGDIOBJ CDC::SelectObject(HGDIOBJ object) { return ::SelectObject(m_hDC, object); }
CGdiObject* CDC::SelectStockObject(int index) { return SelectGdiObject(m_hDC, ::GetStockObject(index)); }
// The requested type fixes the kind of handle that comes back, which is what makes the cast in
// CPen::FromHandle valid. The three getters below rest on the same pairing.
CPen* CDC::GetCurrentPen() const { return CPen::FromHandle(static_cast<HPEN>(::GetCurrentObject(m_hDC, OBJ_PEN))); }
CBrush* CDC::GetCurrentBrush() const { return CBrush::FromHandle(static_cast<HBRUSH>(::GetCurrentObject(m_hDC, OBJ_BRUSH))); }
CFont* CDC::GetCurrentFont() const { return CFont::FromHandle(static_cast<HFONT>(::GetCurrentObject(m_hDC, OBJ_FONT))); }
CBitmap* CDC::GetCurrentBitmap() const {
    return CBitmap::FromHandle(static_cast<HBITMAP>(::GetCurrentObject(m_hDC, OBJ_BITMAP)));
}
CGdiObject* CDC::GetCurrentObject(UINT type) const { return CGdiObject::FromHandle(::GetCurrentObject(m_hDC, type)); }

COLORREF CDC::SetTextColor(COLORREF color) { return ::SetTextColor(m_hDC, color); }
COLORREF CDC::GetTextColor() const { return ::GetTextColor(m_hDC); }
COLORREF CDC::SetBkColor(COLORREF color) { return ::SetBkColor(m_hDC, color); }
COLORREF CDC::GetBkColor() const { return ::GetBkColor(m_hDC); }
int CDC::SetBkMode(int mode) { return ::SetBkMode(m_hDC, mode); }
int CDC::GetBkMode() const { return ::GetBkMode(m_hDC); }
int CDC::SetROP2(int mode) { return ::SetROP2(m_hDC, mode); }
int CDC::GetROP2() const { return ::GetROP2(m_hDC); }
UINT CDC::SetTextAlign(UINT flags) { return ::SetTextAlign(m_hDC, flags); }
UINT CDC::GetTextAlign() const { return ::GetTextAlign(m_hDC); }
int CDC::SetPolyFillMode(int mode) { return ::SetPolyFillMode(m_hDC, mode); }
int CDC::GetPolyFillMode() const { return ::GetPolyFillMode(m_hDC); }
int CDC::SetStretchBltMode(int mode) { return ::SetStretchBltMode(m_hDC, mode); }
int CDC::GetStretchBltMode() const { return ::GetStretchBltMode(m_hDC); }
int CDC::SetArcDirection(int direction) { return ::SetArcDirection(m_hDC, direction); }
int CDC::GetArcDirection() const { return ::GetArcDirection(m_hDC); }
// Returns the previous origin, so the caller can put it back later. The origin and extent setters
// below do likewise, including the Offset and Scale forms.
CPoint CDC::SetBrushOrg(int x, int y) {
    POINT old{0, 0};
    ::SetBrushOrgEx(m_hDC, x, y, &old);
    return CPoint(old);
}
CPoint CDC::SetBrushOrg(POINT point) { return SetBrushOrg(point.x, point.y); }
CPoint CDC::GetBrushOrg() const {
    POINT p{0, 0};
    ::GetBrushOrgEx(m_hDC, &p);
    return CPoint(p);
}
// Has a visible effect only while the stock DC_BRUSH is selected; SetDCPenColor relates to DC_PEN
// in the same way.
COLORREF CDC::SetDCBrushColor(COLORREF color) { return ::SetDCBrushColor(m_hDC, color); }
COLORREF CDC::SetDCPenColor(COLORREF color) { return ::SetDCPenColor(m_hDC, color); }

int CDC::SetMapMode(int mode) { return ::SetMapMode(m_hDC, mode); }
int CDC::GetMapMode() const { return ::GetMapMode(m_hDC); }
CPoint CDC::SetViewportOrg(int x, int y) {
    POINT p{0, 0};
    ::SetViewportOrgEx(m_hDC, x, y, &p);
    return CPoint(p);
}
CPoint CDC::OffsetViewportOrg(int dx, int dy) {
    POINT p{0, 0};
    ::OffsetViewportOrgEx(m_hDC, dx, dy, &p);
    return CPoint(p);
}
CPoint CDC::GetViewportOrg() const {
    POINT p{0, 0};
    ::GetViewportOrgEx(m_hDC, &p);
    return CPoint(p);
}
CSize CDC::SetViewportExt(int cx, int cy) {
    SIZE s{0, 0};
    ::SetViewportExtEx(m_hDC, cx, cy, &s);
    return CSize(s);
}
CSize CDC::ScaleViewportExt(int xNum, int xDenom, int yNum, int yDenom) {
    SIZE s{0, 0};
    ::ScaleViewportExtEx(m_hDC, xNum, xDenom, yNum, yDenom, &s);
    return CSize(s);
}
CSize CDC::GetViewportExt() const {
    SIZE s{0, 0};
    ::GetViewportExtEx(m_hDC, &s);
    return CSize(s);
}
CPoint CDC::SetWindowOrg(int x, int y) {
    POINT p{0, 0};
    ::SetWindowOrgEx(m_hDC, x, y, &p);
    return CPoint(p);
}
CPoint CDC::OffsetWindowOrg(int dx, int dy) {
    POINT p{0, 0};
    ::OffsetWindowOrgEx(m_hDC, dx, dy, &p);
    return CPoint(p);
}
CPoint CDC::GetWindowOrg() const {
    POINT p{0, 0};
    ::GetWindowOrgEx(m_hDC, &p);
    return CPoint(p);
}
CSize CDC::SetWindowExt(int cx, int cy) {
    SIZE s{0, 0};
    ::SetWindowExtEx(m_hDC, cx, cy, &s);
    return CSize(s);
}
CSize CDC::ScaleWindowExt(int xNum, int xDenom, int yNum, int yDenom) {
    SIZE s{0, 0};
    ::ScaleWindowExtEx(m_hDC, xNum, xDenom, yNum, yDenom, &s);
    return CSize(s);
}
CSize CDC::GetWindowExt() const {
    SIZE s{0, 0};
    ::GetWindowExtEx(m_hDC, &s);
    return CSize(s);
}
void CDC::LPtoDP(LPPOINT points, int count) const { ::LPtoDP(m_hDC, points, count); }
// A RECT is laid out as two POINTs, left-top and right-bottom, so both corners convert in one
// call. The result is not reordered: a mapping that flips the y axis can leave top greater than
// bottom.
void CDC::LPtoDP(LPRECT rect) const { ::LPtoDP(m_hDC, reinterpret_cast<POINT*>(rect), 2); }
// A size has no position, so the origin and the far corner are both converted and subtracted,
// which cancels any origin shift. With a viewport origin of (10, 20) and no scaling, 30 by 40 maps
// to (10, 20) and (40, 60), giving 30 by 40 again. size must not be null.
void CDC::LPtoDP(LPSIZE size) const {
    POINT p[2] = {{0, 0}, {size->cx, size->cy}};
    ::LPtoDP(m_hDC, p, 2);
    // The absolute value keeps extents positive in mapping modes where an axis runs the other way.
    size->cx = std::abs(p[1].x - p[0].x);
    size->cy = std::abs(p[1].y - p[0].y);
}
void CDC::DPtoLP(LPPOINT points, int count) const { ::DPtoLP(m_hDC, points, count); }
void CDC::DPtoLP(LPRECT rect) const { ::DPtoLP(m_hDC, reinterpret_cast<POINT*>(rect), 2); }
// The inverse of LPtoDP for sizes, by the same difference of two points, so origins cancel here
// too.
void CDC::DPtoLP(LPSIZE size) const {
    POINT p[2] = {{0, 0}, {size->cx, size->cy}};
    ::DPtoLP(m_hDC, p, 2);
    size->cx = std::abs(p[1].x - p[0].x);
    size->cy = std::abs(p[1].y - p[0].y);
}

int CDC::SelectClipRgn(CRgn* rgn) { return ::SelectClipRgn(m_hDC, rgn ? static_cast<HRGN>(rgn->m_hObject) : nullptr); }
// mode says how the region joins the current clip region, where the one-argument overload replaces
// it.
int CDC::SelectClipRgn(CRgn* rgn, int mode) {
    return ::ExtSelectClipRgn(m_hDC, rgn ? static_cast<HRGN>(rgn->m_hObject) : nullptr, mode);
}
int CDC::IntersectClipRect(int l, int t, int r, int b) { return ::IntersectClipRect(m_hDC, l, t, r, b); }
// A null rectangle is reported as RGN_ERROR and leaves the clip region alone; ExcludeClipRect does
// the same.
int CDC::IntersectClipRect(LPCRECT rect) { return rect ? IntersectClipRect(rect->left, rect->top, rect->right, rect->bottom) : RGN_ERROR; }
int CDC::ExcludeClipRect(int l, int t, int r, int b) { return ::ExcludeClipRect(m_hDC, l, t, r, b); }
int CDC::ExcludeClipRect(LPCRECT rect) { return rect ? ExcludeClipRect(rect->left, rect->top, rect->right, rect->bottom) : RGN_ERROR; }
int CDC::OffsetClipRgn(int dx, int dy) { return ::OffsetClipRgn(m_hDC, dx, dy); }
int CDC::OffsetClipRgn(SIZE size) { return OffsetClipRgn(size.cx, size.cy); }
int CDC::GetClipBox(LPRECT rect) const { return ::GetClipBox(m_hDC, rect); }
BOOL CDC::PtVisible(int x, int y) const { return ::PtVisible(m_hDC, x, y); }
BOOL CDC::PtVisible(POINT point) const { return PtVisible(point.x, point.y); }
BOOL CDC::RectVisible(LPCRECT rect) const { return ::RectVisible(m_hDC, rect); }

CPoint CDC::GetCurrentPosition() const {
    POINT p{0, 0};
    ::GetCurrentPositionEx(m_hDC, &p);
    return CPoint(p);
}
// Returns the position before the move, which lets a caller restore it after drawing.
CPoint CDC::MoveTo(int x, int y) {
    POINT p{0, 0};
    ::MoveToEx(m_hDC, x, y, &p);
    return CPoint(p);
}
BOOL CDC::LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
BOOL CDC::Polyline(const POINT* points, int count) { return ::Polyline(m_hDC, points, count); }
BOOL CDC::PolylineTo(const POINT* points, int count) {
    // The count is tested before the cast, since a negative int would turn into a huge DWORD: -1
    // becomes 4294967295. PolyPolyline guards its count for the same reason.
    return count > 0 ? ::PolylineTo(m_hDC, points, static_cast<DWORD>(count)) : FALSE;
}
BOOL CDC::PolyPolyline(const POINT* points, const DWORD* counts, int polylines) {
    return polylines > 0 ? ::PolyPolyline(m_hDC, points, counts, static_cast<DWORD>(polylines)) : FALSE;
}
BOOL CDC::Polygon(const POINT* points, int count) { return ::Polygon(m_hDC, points, count); }
BOOL CDC::PolyPolygon(const POINT* points, const INT* counts, int polygons) {
    return ::PolyPolygon(m_hDC, points, counts, polygons);
}
BOOL CDC::Rectangle(int l, int t, int r, int b) { return ::Rectangle(m_hDC, l, t, r, b); }
BOOL CDC::Rectangle(LPCRECT rect) { return rect ? Rectangle(rect->left, rect->top, rect->right, rect->bottom) : FALSE; }
BOOL CDC::RoundRect(int l, int t, int r, int b, int w, int h) { return ::RoundRect(m_hDC, l, t, r, b, w, h); }
// The point e is not a position: its x and y are the width and height of the corner ellipse.
BOOL CDC::RoundRect(LPCRECT rect, POINT e) {
    return rect ? RoundRect(rect->left, rect->top, rect->right, rect->bottom, e.x, e.y) : FALSE;
}
BOOL CDC::Ellipse(int l, int t, int r, int b) { return ::Ellipse(m_hDC, l, t, r, b); }
BOOL CDC::Ellipse(LPCRECT rect) { return rect ? Ellipse(rect->left, rect->top, rect->right, rect->bottom) : FALSE; }
BOOL CDC::Arc(int l, int t, int r, int b, int x3, int y3, int x4, int y4) { return ::Arc(m_hDC, l, t, r, b, x3, y3, x4, y4); }
// s and e fix the start and end of the arc through the rays from the ellipse's center, so they
// need not lie on the curve. Pie and Chord take them in the same way.
BOOL CDC::Arc(LPCRECT rect, POINT s, POINT e) {
    return rect ? Arc(rect->left, rect->top, rect->right, rect->bottom, s.x, s.y, e.x, e.y) : FALSE;
}
BOOL CDC::Pie(int l, int t, int r, int b, int x3, int y3, int x4, int y4) { return ::Pie(m_hDC, l, t, r, b, x3, y3, x4, y4); }
BOOL CDC::Pie(LPCRECT rect, POINT s, POINT e) {
    return rect ? Pie(rect->left, rect->top, rect->right, rect->bottom, s.x, s.y, e.x, e.y) : FALSE;
}
BOOL CDC::Chord(int l, int t, int r, int b, int x3, int y3, int x4, int y4) {
    return ::Chord(m_hDC, l, t, r, b, x3, y3, x4, y4);
}
BOOL CDC::Chord(LPCRECT rect, POINT s, POINT e) {
    return rect ? Chord(rect->left, rect->top, rect->right, rect->bottom, s.x, s.y, e.x, e.y) : FALSE;
}
COLORREF CDC::SetPixel(int x, int y, COLORREF color) { return ::SetPixel(m_hDC, x, y, color); }
COLORREF CDC::GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }

// Drawing calls between BeginPath and EndPath are recorded and not painted. StrokePath, FillPath
// and StrokeAndFillPath need the finished path and use it up, so filling and outlining one path
// takes the combined call.
BOOL CDC::BeginPath() { return ::BeginPath(m_hDC); }
BOOL CDC::EndPath() { return ::EndPath(m_hDC); }
BOOL CDC::AbortPath() { return ::AbortPath(m_hDC); }
BOOL CDC::CloseFigure() { return ::CloseFigure(m_hDC); }
BOOL CDC::StrokePath() { return ::StrokePath(m_hDC); }
BOOL CDC::FillPath() { return ::FillPath(m_hDC); }
BOOL CDC::StrokeAndFillPath() { return ::StrokeAndFillPath(m_hDC); }

void CDC::FillRect(LPCRECT rect, CBrush* brush) { ::FillRect(m_hDC, rect, brush ? static_cast<HBRUSH>(brush->m_hObject) : nullptr); }
void CDC::FrameRect(LPCRECT rect, CBrush* brush) { ::FrameRect(m_hDC, rect, brush ? static_cast<HBRUSH>(brush->m_hObject) : nullptr); }
void CDC::InvertRect(LPCRECT rect) { ::InvertRect(m_hDC, rect); }
void CDC::DrawFocusRect(LPCRECT rect) { ::DrawFocusRect(m_hDC, rect); }

// Fills without any brush: the rectangle is converted to device coordinates and painted directly.
// R2_COPYPEN is passed explicitly, so the mode set by SetROP2 plays no part.
void CDC::FillSolidRect(LPCRECT rect, COLORREF color) {
    DcImpl* dc = GetDc(m_hDC);
    if (!dc || !rect) return;
    // The color stays behind as the DC's background color, so later opaque text and hatch brushes
    // use it. Callers who need the old one must save it with GetBkColor first. A null rectangle
    // returns before this change.
    dc->st.bkColor = color;
    FillDeviceRect(dc, dc->toDeviceRect(rect->left, rect->top, rect->right, rect->bottom), dc->devColor(color), R2_COPYPEN);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color) {
    DcImpl* dc = GetDc(m_hDC);
    if (!dc) return;
    dc->st.bkColor = color;
    // cx and cy may be negative, in which case the second corner lies before the first; Draw3dRect
    // uses this for its right and bottom edges.
    FillDeviceRect(dc, dc->toDeviceRect(x, y, x + cx, y + cy), dc->devColor(color), R2_COPYPEN);
}

void CDC::Draw3dRect(LPCRECT rect, COLORREF topLeft, COLORREF bottomRight) {
    // Turns corners into a position and size, as the other overload expects. A null rectangle
    // draws nothing.
    if (rect) Draw3dRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, topLeft, bottomRight);
}

// Draws a frame one unit thick, inside the rectangle, out of four solid fills. As each fill sets
// the background color, the DC is left with bottomRight as its background color.
void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight) {
    // The top and left edges stop one unit short, leaving the top right and bottom left corners to
    // the other color. For x 10, y 20, cx 5, cy 4 the top edge covers x 10 to 13 and the left edge
    // y 20 to 22.
    FillSolidRect(x, y, cx - 1, 1, topLeft);
    FillSolidRect(x, y, 1, cy - 1, topLeft);
    // The negative width runs back from the outer border: in the same example from x 15 to 14, so
    // the edge is column 14. The bottom edge likewise runs from y 24 to 23 and is row 23.
    FillSolidRect(x + cx, y, -1, cy, bottomRight);
    FillSolidRect(x, y + cy, cx, -1, bottomRight);
}

BOOL CDC::DrawEdge(LPRECT rect, UINT edge, UINT flags) { return ::DrawEdge(m_hDC, rect, edge, flags); }
BOOL CDC::FillRgn(CRgn* rgn, CBrush* brush) {
    // Region and brush are both required; if either is missing nothing is painted and the result
    // is FALSE.
    return (rgn && brush) ? ::FillRgn(m_hDC, static_cast<HRGN>(rgn->m_hObject), static_cast<HBRUSH>(brush->m_hObject)) : FALSE;
}
BOOL CDC::FrameRgn(CRgn* rgn, CBrush* brush, int width, int height) {
    return (rgn && brush) ? ::FrameRgn(m_hDC, static_cast<HRGN>(rgn->m_hObject), static_cast<HBRUSH>(brush->m_hObject), width, height)
                          : FALSE;
}
void CDC::InvertRgn(CRgn* rgn) {
    if (rgn) ::InvertRgn(m_hDC, static_cast<HRGN>(rgn->m_hObject));
}
BOOL CDC::PaintRgn(CRgn* rgn) { return rgn ? ::PaintRgn(m_hDC, static_cast<HRGN>(rgn->m_hObject)) : FALSE; }
BOOL CDC::PatBlt(int x, int y, int w, int h, DWORD rop) { return ::PatBlt(m_hDC, x, y, w, h, rop); }
BOOL CDC::BitBlt(int x, int y, int w, int h, CDC* src, int xSrc, int ySrc, DWORD rop) {
    // A null source is passed on as a null DC, which suits raster operations that read no source,
    // such as BLACKNESS.
    return ::BitBlt(m_hDC, x, y, w, h, src ? src->m_hDC : nullptr, xSrc, ySrc, rop);
}
BOOL CDC::StretchBlt(int x, int y, int w, int h, CDC* src, int xSrc, int ySrc, int srcWidth, int srcHeight, DWORD rop) {
    return ::StretchBlt(m_hDC, x, y, w, h, src ? src->m_hDC : nullptr, xSrc, ySrc, srcWidth, srcHeight, rop);
}
BOOL CDC::GradientFill(TRIVERTEX* vertices, ULONG vertexCount, void* mesh, ULONG meshCount, DWORD mode) {
    return ::GradientFill(m_hDC, vertices, vertexCount, mesh, meshCount, mode);
}
BOOL CDC::DrawIcon(int x, int y, HICON icon) { return ::DrawIcon(m_hDC, x, y, icon); }

BOOL CDC::TextOut(int x, int y, LPCTSTR text, int count) { return ::TextOut(m_hDC, x, y, text, count); }
// Passes the stored length along, so the text is not scanned for a terminator and may contain zero
// characters. The other CString overloads do the same.
BOOL CDC::TextOut(int x, int y, const CString& text) { return TextOut(x, y, text.GetString(), text.GetLength()); }
BOOL CDC::ExtTextOut(int x, int y, UINT options, LPCRECT rect, LPCTSTR text, UINT count, LPINT dx) {
    return ::ExtTextOut(m_hDC, x, y, options, rect, text, count, dx);
}
BOOL CDC::ExtTextOut(int x, int y, UINT options, LPCRECT rect, const CString& text, LPINT dx) {
    return ExtTextOut(x, y, options, rect, text.GetString(), static_cast<UINT>(text.GetLength()), dx);
}
int CDC::DrawText(LPCTSTR text, int count, LPRECT rect, UINT format) { return ::DrawText(m_hDC, text, count, rect, format); }
int CDC::DrawText(const CString& text, LPRECT rect, UINT format) {
    return DrawText(text.GetString(), text.GetLength(), rect, format);
}
CSize CDC::GetTextExtent(LPCTSTR text, int count) const {
    SIZE s{0, 0};
    ::GetTextExtentPoint32(m_hAttribDC ? m_hAttribDC : m_hDC, text, count, &s);
    return CSize(s);
}
CSize CDC::GetTextExtent(const CString& text) const { return GetTextExtent(text.GetString(), text.GetLength()); }
BOOL CDC::GetTextExtentExPoint(LPCTSTR text, int count, int maxExtent, LPINT fit, LPINT dx, LPSIZE size) const {
    return ::GetTextExtentExPoint(m_hAttribDC ? m_hAttribDC : m_hDC, text, count, maxExtent, fit, dx, size);
}
BOOL CDC::GetTextMetrics(LPTEXTMETRIC metrics) const { return ::GetTextMetrics(m_hAttribDC ? m_hAttribDC : m_hDC, metrics); }
int CDC::GetTextFace(int count, LPTSTR face) const { return ::GetTextFace(m_hDC, count, face); }
// Reads into a fixed buffer of LF_FACESIZE, the longest face name a LOGFONT can hold. A result of
// 0 leaves face empty.
int CDC::GetTextFace(CString& face) const {
    char buf[LF_FACESIZE] = {};
    int n = ::GetTextFace(m_hDC, LF_FACESIZE, buf);
    face = CString(buf, n);
    return n;
}
// Asks the output DC directly, unlike GetTextExtent and GetTextMetrics, so a separate attribute DC
// has no influence on these widths.
BOOL CDC::GetCharWidth(UINT first, UINT last, LPINT widths) const { return ::GetCharWidth(m_hDC, first, last, widths); }
