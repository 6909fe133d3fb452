/*
 * Gives GDI handles typed C++ owners and a device context class whose methods take those owners as
 * well as raw handles. A tool starts empty, is filled by a Create, Load or Attach call, is
 * selected into a CDC and used for drawing; the object that the selection returned goes back in
 * before the tool is deleted. The typed tool classes add no data of their own, so the one handle
 * in their base is all their state. CDC stands apart from them and holds two handles, one for
 * output and one for attributes, which can be changed separately.
 */
#pragma once
// The MFC drawing classes: CGdiObject, CPen, CBrush, CFont, CBitmap, CRgn and
// CDC, over the GDI handles of win32/gdi_defs.h.
//
// A wrapper owns its handle: the destructor deletes it unless it was detached.
// FromHandle gives the wrapper attached to a handle, or a temporary wrapper
// that lives as long as the handle (so pointers returned by SelectObject for
// stock objects and unwrapped handles stay valid while the handle exists).
#include "win32/cstring.h"
#include "win32/gdi_defs.h"

// Named ahead because the font and bitmap classes take a CDC pointer, and CBrush takes a CBitmap
// pointer, before either class is defined.
class CDC;
class CBitmap;

// No record is kept of which kind of object the handle is. The derived classes convert it with an
// unchecked static_cast, so only a handle of the matching kind may be attached to them.
class CGdiObject {
public:
    // Null means that nothing is held. Assigning here directly drops the previous handle without
    // deleting it.
    HGDIOBJ m_hObject = nullptr;

    CGdiObject() = default;
    virtual ~CGdiObject();
    // Not copyable: two wrappers around one handle would both delete it.
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    operator HGDIOBJ() const { return m_hObject; }
    // Reads the member without testing `this`, so it needs a real object; an empty wrapper gives
    // null.
    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    static CGdiObject* FromHandle(HGDIOBJ object);
    // Nothing to do: temporary wrappers last as long as their handles, so there is no map to
    // sweep.
    static void DeleteTempMap() {}

    BOOL Attach(HGDIOBJ object);
    // Passes ownership to the caller, who then has to delete the returned handle.
    HGDIOBJ Detach();
    BOOL DeleteObject();
    int GetObject(int size, LPVOID buffer) const;
    UINT GetObjectType() const;
    BOOL CreateStockObject(int index);
    // Resets nothing; the result only tells whether a handle is held.
    BOOL UnrealizeObject() { return m_hObject != nullptr; }
    // Compares handles, not what the objects look like. Two empty wrappers are equal even when one
    // is a pen and the other a brush.
    bool operator==(const CGdiObject& o) const { return m_hObject == o.m_hObject; }
    bool operator!=(const CGdiObject& o) const { return m_hObject != o.m_hObject; }
};

class CPen : public CGdiObject {
public:
    CPen() = default;
    // A constructor has no result to test; where failure matters, construct empty and check what
    // CreatePen returns.
    CPen(int style, int width, COLORREF color);
    // `styles` holds `styleCount` dash and gap lengths for a PS_USERSTYLE pen; other styles leave
    // both at their defaults.
    CPen(int style, int width, const LOGBRUSH* brush, int styleCount = 0, const DWORD* styles = nullptr);
    static CPen* FromHandle(HPEN pen);
    operator HPEN() const { return static_cast<HPEN>(GetSafeHandle()); }
    BOOL CreatePen(int style, int width, COLORREF color);
    BOOL CreatePen(int style, int width, const LOGBRUSH* brush, int styleCount = 0, const DWORD* styles = nullptr);
    BOOL CreatePenIndirect(LPLOGPEN pen);
    int GetLogPen(LOGPEN* pen) const;
    int GetExtLogPen(EXTLOGPEN* pen) const;
};

class CBrush : public CGdiObject {
public:
    CBrush() = default;
    // Explicit because COLORREF is an integer, and a plain number would otherwise turn silently
    // into a brush.
    explicit CBrush(COLORREF color);
    // Both arguments are integers, so swapping the hatch and the colour still compiles.
    CBrush(int hatch, COLORREF color);
    explicit CBrush(CBitmap* pattern);
    static CBrush* FromHandle(HBRUSH brush);
    operator HBRUSH() const { return static_cast<HBRUSH>(GetSafeHandle()); }
    BOOL CreateSolidBrush(COLORREF color);
    BOOL CreateHatchBrush(int hatch, COLORREF color);
    BOOL CreatePatternBrush(CBitmap* bitmap);
    BOOL CreateBrushIndirect(const LOGBRUSH* brush);
    BOOL CreateSysColorBrush(int index);
    int GetLogBrush(LOGBRUSH* brush) const;
};

class CFont : public CGdiObject {
public:
    static CFont* FromHandle(HFONT font);
    operator HFONT() const { return static_cast<HFONT>(GetSafeHandle()); }
    BOOL CreateFontIndirect(const LOGFONT* font);
    BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                    BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                    BYTE quality, BYTE pitchAndFamily, LPCTSTR face);
    // pointSize in tenths of a point; the height is converted with the DC's
    // LOGPIXELSY and mapping (the screen when dc is null).
    BOOL CreatePointFont(int pointSize, LPCTSTR face, CDC* dc = nullptr);
    // For example, an lfHeight of 90 is 9 points, which at 96 pixels per inch comes to 90 * 96 /
    // 720 = 12 pixels.
    BOOL CreatePointFontIndirect(const LOGFONT* font, CDC* dc = nullptr);   // lfHeight in tenths of a point
    int GetLogFont(LOGFONT* font) const;
};

class CBitmap : public CGdiObject {
public:
    static CBitmap* FromHandle(HBITMAP bitmap);
    operator HBITMAP() const { return static_cast<HBITMAP>(GetSafeHandle()); }
    BOOL LoadBitmap(LPCTSTR name);
    // A literal 0 fits this overload and the name overload equally well and does not compile; cast
    // it to UINT.
    BOOL LoadBitmap(UINT id);
    // By GDI convention each row of `bits` is padded to 16 bits: at 1 bit per pixel a width of 10
    // takes 2 bytes a row and a width of 17 takes 4.
    BOOL CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
    BOOL CreateBitmapIndirect(LPBITMAP bitmap);
    BOOL CreateCompatibleBitmap(CDC* dc, int width, int height);
    // Yields an ordinary compatible bitmap, with no discardable behaviour.
    BOOL CreateDiscardableBitmap(CDC* dc, int width, int height) { return CreateCompatibleBitmap(dc, width, height); }
    int GetBitmap(BITMAP* bitmap) const;
    DWORD GetBitmapBits(DWORD count, LPVOID bits) const;
    DWORD SetBitmapBits(DWORD count, const void* bits);
    CSize GetBitmapDimension() const;
};

class CRgn : public CGdiObject {
public:
    static CRgn* FromHandle(HRGN rgn);
    operator HRGN() const { return static_cast<HRGN>(GetSafeHandle()); }
    // The right and bottom edges lie outside the region: (0, 0, 10, 10) covers pixels 0 to 9 each
    // way.
    BOOL CreateRectRgn(int left, int top, int right, int bottom);
    BOOL CreateRectRgnIndirect(LPCRECT rect);
    BOOL CreateEllipticRgn(int left, int top, int right, int bottom);
    BOOL CreateEllipticRgnIndirect(LPCRECT rect);
    BOOL CreatePolygonRgn(const POINT* points, int count, int fillMode);
    BOOL CreatePolyPolygonRgn(const POINT* points, const INT* counts, int polygons, int fillMode);
    BOOL CreateRoundRectRgn(int left, int top, int right, int bottom, int widthEllipse, int heightEllipse);
    BOOL CreateFromPath(CDC* dc);
    // Reshapes the region already held, so one of the Create calls has to come first.
    void SetRectRgn(int left, int top, int right, int bottom);
    void SetRectRgn(LPCRECT rect);
    // The result replaces this object's region, which must exist beforehand. The return value is
    // the kind of region that came out, or ERROR.
    int CombineRgn(const CRgn* src1, const CRgn* src2, int mode);
    int CopyRgn(const CRgn* src);
    // Compares the areas covered, whereas operator== compares the handles.
    BOOL EqualRgn(const CRgn* other) const;
    int OffsetRgn(int dx, int dy);
    int OffsetRgn(POINT point);
    int GetRgnBox(LPRECT rect) const;
    BOOL PtInRegion(int x, int y) const;
    BOOL PtInRegion(POINT point) const;
    BOOL RectInRegion(LPCRECT rect) const;
};

class CDC {
public:
    HDC m_hDC = nullptr;
    HDC m_hAttribDC = nullptr;
    BOOL m_bPrinting = FALSE;

    CDC() = default;
    virtual ~CDC();   // deletes a DC that it still holds (DeleteDC)
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    // Handles
    operator HDC() const { return m_hDC; }
    HDC GetSafeHdc() const { return m_hDC; }
    static CDC* FromHandle(HDC hdc);
    static void DeleteTempMap() {}
    // The destructor uses DeleteDC, so a DC obtained with GetDC has to be detached again and
    // returned with ReleaseDC.
    BOOL Attach(HDC hdc);
    HDC Detach();
    virtual void SetAttribDC(HDC hdc) { m_hAttribDC = hdc; }
    // A plain assignment: the previous handle is not deleted and m_hAttribDC keeps its value, so
    // the two may then differ.
    virtual void SetOutputDC(HDC hdc) { m_hDC = hdc; }
    virtual void ReleaseAttribDC() { m_hAttribDC = nullptr; }
    // Only forgets the handle; whoever supplied the DC still has to dispose of it.
    virtual void ReleaseOutputDC() { m_hDC = nullptr; }
    BOOL CreateCompatibleDC(CDC* dc);
    BOOL DeleteDC();
    int SaveDC();
    // Takes a number returned by SaveDC, or -1 for the latest save. Going back to save 1 of 3 also
    // discards saves 2 and 3.
    BOOL RestoreDC(int savedDC);
    int GetDeviceCaps(int index) const;
    BOOL IsPrinting() const { return m_bPrinting; }

    // Objects
    CPen* SelectObject(CPen* pen);
    CBrush* SelectObject(CBrush* brush);
    // A derived class that overrides this hides the other SelectObject overloads unless it brings
    // them in with a using declaration.
    virtual CFont* SelectObject(CFont* font);
    CBitmap* SelectObject(CBitmap* bitmap);
    // Returns the kind of region, not a previous object: GDI clips with a copy, so there is
    // nothing to select back.
    int SelectObject(CRgn* rgn);
    CGdiObject* SelectObject(CGdiObject* object);
    HGDIOBJ SelectObject(HGDIOBJ object);
    virtual CGdiObject* SelectStockObject(int index);
    static CGdiObject* SelectGdiObject(HDC hdc, HGDIOBJ object);
    CPen* GetCurrentPen() const;
    CBrush* GetCurrentBrush() const;
    CFont* GetCurrentFont() const;
    CBitmap* GetCurrentBitmap() const;
    CGdiObject* GetCurrentObject(UINT type) const;

    // Colours and modes
    virtual COLORREF SetTextColor(COLORREF color);
    COLORREF GetTextColor() const;
    virtual COLORREF SetBkColor(COLORREF color);
    COLORREF GetBkColor() const;
    int SetBkMode(int mode);
    int GetBkMode() const;
    int SetROP2(int mode);
    int GetROP2() const;
    UINT SetTextAlign(UINT flags);
    UINT GetTextAlign() const;
    int SetPolyFillMode(int mode);
    int GetPolyFillMode() const;
    int SetStretchBltMode(int mode);
    int GetStretchBltMode() const;
    int SetArcDirection(int direction);
    int GetArcDirection() const;
    CPoint SetBrushOrg(int x, int y);
    CPoint SetBrushOrg(POINT point);
    CPoint GetBrushOrg() const;
    COLORREF SetDCBrushColor(COLORREF color);
    COLORREF SetDCPenColor(COLORREF color);

    // Coordinates
    virtual int SetMapMode(int mode);
    int GetMapMode() const;
    virtual CPoint SetViewportOrg(int x, int y);
    // Forwards to the virtual form, so an override there handles both.
    CPoint SetViewportOrg(POINT point) { return SetViewportOrg(point.x, point.y); }
    virtual CPoint OffsetViewportOrg(int dx, int dy);
    CPoint GetViewportOrg() const;
    virtual CSize SetViewportExt(int cx, int cy);
    CSize SetViewportExt(SIZE size) { return SetViewportExt(size.cx, size.cy); }
    // Multiplies before dividing: an x extent of 100 scaled by 3 and 2 becomes 150. The
    // denominators must not be zero.
    virtual CSize ScaleViewportExt(int xNum, int xDenom, int yNum, int yDenom);
    CSize GetViewportExt() const;
    CPoint SetWindowOrg(int x, int y);
    CPoint SetWindowOrg(POINT point) { return SetWindowOrg(point.x, point.y); }
    CPoint OffsetWindowOrg(int dx, int dy);
    CPoint GetWindowOrg() const;
    virtual CSize SetWindowExt(int cx, int cy);
    CSize SetWindowExt(SIZE size) { return SetWindowExt(size.cx, size.cy); }
    virtual CSize ScaleWindowExt(int xNum, int xDenom, int yNum, int yDenom);
    CSize GetWindowExt() const;
    // Converts in place: (logical - window origin) * viewport extent / window extent + viewport
    // origin. With origins 10 and 5 and extents 100 and 200, x = 60 becomes 50 * 200 / 100 + 5 =
    // 105.
    void LPtoDP(LPPOINT points, int count = 1) const;
    void LPtoDP(LPRECT rect) const;
    void LPtoDP(LPSIZE size) const;
    void DPtoLP(LPPOINT points, int count = 1) const;
    void DPtoLP(LPRECT rect) const;
    void DPtoLP(LPSIZE size) const;

    // Clipping
    virtual int SelectClipRgn(CRgn* rgn);
    int SelectClipRgn(CRgn* rgn, int mode);
    // Can only shrink the clip area; bracket it with SaveDC and RestoreDC to get the earlier area
    // back.
    int IntersectClipRect(int left, int top, int right, int bottom);
    int IntersectClipRect(LPCRECT rect);
    int ExcludeClipRect(int left, int top, int right, int bottom);
    int ExcludeClipRect(LPCRECT rect);
    int OffsetClipRgn(int dx, int dy);
    int OffsetClipRgn(SIZE size);
    virtual int GetClipBox(LPRECT rect) const;
    BOOL PtVisible(int x, int y) const;
    BOOL PtVisible(POINT point) const;
    virtual BOOL RectVisible(LPCRECT rect) const;

    // Lines and shapes
    CPoint GetCurrentPosition() const;
    CPoint MoveTo(int x, int y);
    CPoint MoveTo(POINT point) { return MoveTo(point.x, point.y); }
    // Stops short of the end point but moves the current position there, so joined lines do not
    // paint the shared pixel twice.
    BOOL LineTo(int x, int y);
    BOOL LineTo(POINT point) { return LineTo(point.x, point.y); }
    BOOL Polyline(const POINT* points, int count);
    BOOL PolylineTo(const POINT* points, int count);
    BOOL PolyPolyline(const POINT* points, const DWORD* counts, int polylines);
    BOOL Polygon(const POINT* points, int count);
    BOOL PolyPolygon(const POINT* points, const INT* counts, int polygons);
    BOOL Rectangle(int left, int top, int right, int bottom);
    BOOL Rectangle(LPCRECT rect);
    BOOL RoundRect(int left, int top, int right, int bottom, int width, int height);
    BOOL RoundRect(LPCRECT rect, POINT ellipse);
    BOOL Ellipse(int left, int top, int right, int bottom);
    BOOL Ellipse(LPCRECT rect);
    BOOL Arc(int left, int top, int right, int bottom, int x3, int y3, int x4, int y4);
    BOOL Arc(LPCRECT rect, POINT start, POINT end);
    BOOL Pie(int left, int top, int right, int bottom, int x3, int y3, int x4, int y4);
    BOOL Pie(LPCRECT rect, POINT start, POINT end);
    BOOL Chord(int left, int top, int right, int bottom, int x3, int y3, int x4, int y4);
    BOOL Chord(LPCRECT rect, POINT start, POINT end);
    COLORREF SetPixel(int x, int y, COLORREF color);
    COLORREF SetPixel(POINT point, COLORREF color) { return SetPixel(point.x, point.y, color); }
    // Goes through SetPixel, so it is false when that reports CLR_INVALID, as for a point outside
    // the clip area.
    BOOL SetPixelV(int x, int y, COLORREF color) { return SetPixel(x, y, color) != CLR_INVALID; }
    COLORREF GetPixel(int x, int y) const;
    COLORREF GetPixel(POINT point) const { return GetPixel(point.x, point.y); }

    // Paths
    BOOL BeginPath();
    BOOL EndPath();
    BOOL AbortPath();
    BOOL CloseFigure();
    BOOL StrokePath();
    // Uses up the path, so a following StrokePath has nothing to draw; StrokeAndFillPath does both
    // at once.
    BOOL FillPath();
    BOOL StrokeAndFillPath();

    // Fills and blits
    void FillRect(LPCRECT rect, CBrush* brush);
    void FrameRect(LPCRECT rect, CBrush* brush);
    void InvertRect(LPCRECT rect);
    // Drawn by XOR: a second call with the same rectangle removes it.
    void DrawFocusRect(LPCRECT rect);
    // FillSolidRect leaves the background colour set to `color`, as MFC does.
    void FillSolidRect(LPCRECT rect, COLORREF color);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF color);
    void Draw3dRect(LPCRECT rect, COLORREF topLeft, COLORREF bottomRight);
    void Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight);
    // `rect` is not const because BF_ADJUST shrinks it to the area inside the edge.
    BOOL DrawEdge(LPRECT rect, UINT edge, UINT flags);
    BOOL FillRgn(CRgn* rgn, CBrush* brush);
    BOOL FrameRgn(CRgn* rgn, CBrush* brush, int width, int height);
    void InvertRgn(CRgn* rgn);
    BOOL PaintRgn(CRgn* rgn);
    BOOL PatBlt(int x, int y, int width, int height, DWORD rop);
    BOOL BitBlt(int x, int y, int width, int height, CDC* src, int xSrc, int ySrc, DWORD rop);
    BOOL StretchBlt(int x, int y, int width, int height, CDC* src, int xSrc, int ySrc, int srcWidth,
                    int srcHeight, DWORD rop);
    // `mesh` is untyped because `mode` decides whether it holds GRADIENT_RECT or GRADIENT_TRIANGLE
    // entries; `meshCount` counts entries, not bytes.
    BOOL GradientFill(TRIVERTEX* vertices, ULONG vertexCount, void* mesh, ULONG meshCount, DWORD mode);
    BOOL DrawIcon(int x, int y, HICON icon);
    BOOL DrawIcon(POINT point, HICON icon) { return DrawIcon(point.x, point.y, icon); }

    // Text
    virtual BOOL TextOut(int x, int y, LPCTSTR text, int count);
    BOOL TextOut(int x, int y, const CString& text);
    virtual BOOL ExtTextOut(int x, int y, UINT options, LPCRECT rect, LPCTSTR text, UINT count, LPINT dx);
    BOOL ExtTextOut(int x, int y, UINT options, LPCRECT rect, const CString& text, LPINT dx);
    // With DT_CALCRECT it draws nothing and writes the needed size into `rect`. A count of -1
    // means zero-terminated text.
    virtual int DrawText(LPCTSTR text, int count, LPRECT rect, UINT format);
    int DrawText(const CString& text, LPRECT rect, UINT format);
    CSize GetTextExtent(LPCTSTR text, int count) const;
    CSize GetTextExtent(const CString& text) const;
    CSize GetOutputTextExtent(LPCTSTR text, int count) const { return GetTextExtent(text, count); }
    CSize GetOutputTextExtent(const CString& text) const { return GetTextExtent(text); }
    BOOL GetTextExtentExPoint(LPCTSTR text, int count, int maxExtent, LPINT fit, LPINT dx, LPSIZE size) const;
    BOOL GetTextMetrics(LPTEXTMETRIC metrics) const;
    BOOL GetOutputTextMetrics(LPTEXTMETRIC metrics) const { return GetTextMetrics(metrics); }
    int GetTextFace(int count, LPTSTR face) const;
    int GetTextFace(CString& face) const;
    // Both ends are included, so `widths` needs last - first + 1 entries: 26 for 'A' to 'Z'.
    BOOL GetCharWidth(UINT first, UINT last, LPINT widths) const;
};
