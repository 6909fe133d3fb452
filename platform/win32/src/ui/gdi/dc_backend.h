#pragma once
// Internal interface between the GDI layer and the rest of platform_win32ui
// (window core, controls, image lists, printing). Not a public header: it
// speaks Qt.
//
// How a window paints
// -------------------
// Every visible window keeps a backing QImage (Format_RGB32 or
// Format_ARGB32_Premultiplied). All GDI drawing for the window goes into that
// image through an image DC; the window core shows the image in the widget's
// paintEvent. Raster operations (R2_XORPEN, R2_NOT, SRCINVERT ...), clipping
// regions, memory DCs and bitmaps all work on the image pixels, so XOR drawing
// is exact.
//
//   BeginPaint:  hdc = win32::gdi::CreateImageDC(&backing, origin, &updateRegion, DcKind::Paint);
//   EndPaint:    win32::gdi::ReleaseImageDC(hdc); widget->update(updateRegion);
//   GetDC:       hdc = win32::gdi::CreateImageDC(&backing, origin, &visibleRegion, DcKind::Window);
//   ReleaseDC:   win32::gdi::ReleaseImageDC(hdc); widget->update();
//   paintEvent:  win32::gdi::FlushImage(&backing); QPainter(widget).drawImage(...)
//
// Several DCs may be open on one image at a time (a paint DC and a client DC);
// they share one QPainter that is switched between their states. The image must
// not be resized, reassigned or destroyed while a DC is open on it
// (ImageHasDCs says whether one is); FlushImage ends the shared painter so that
// the pixels can be read or copied safely.
//
// A DC created here is destroyed only by ReleaseImageDC/ReleasePainterDC (or
// ::DeleteDC, which calls the same code); the window core wraps the handle in
// CPaintDC/CClientDC with CDC::Attach and Detach.
//
// Threads: a DC and the objects selected into it are used by one thread at a
// time. Handles may be created and deleted on any thread.
#include "win32/types.h"

class QImage;
class QPainter;
class QRegion;
class QPoint;
class QRect;
class QSize;
class QFont;
class QColor;
class QPaintDevice;

namespace win32::gdi {

// What a DC stands for; GetObjectType reports OBJ_DC for all but Memory
// (OBJ_MEMDC). Printer DCs get printer device caps (see SetDeviceCap).
enum class DcKind { Paint, Window, Memory, Printer, Info };

// Opens a DC drawing on `image`. `origin` is where the DC's device point (0,0)
// lies in the image (a child window drawing into its top-level window's image;
// normally (0,0)). `systemClip`, in the DC's device coordinates, limits every
// drawing (the update region of a paint DC, the visible part of a window);
// nullptr means the whole image. Returns nullptr when the image is null, empty
// or not a 32-bit format. The image must outlive the DC.
HDC CreateImageDC(QImage* image, const QPoint& origin, const QRegion* systemClip, DcKind kind);

// Opens a DC drawing through `painter` (printing, print preview, PDF): the
// painter must be active and outlive the DC; its state is saved at creation and
// restored at release. `deviceRect` is the page in device pixels, `dpi` the
// device resolution (device caps LOGPIXELSX/Y, HORZRES/VERTRES, HORZSIZE ...).
// Raster operations other than copying are approximated on such DCs.
HDC CreatePainterDC(QPainter* painter, const QRect& deviceRect, int dpi, DcKind kind);

// Closes a DC opened above. Returns false (and does nothing) for any other
// handle. Selected objects are left to their owners, as Windows does.
bool ReleaseImageDC(HDC hdc);
bool ReleasePainterDC(HDC hdc);

// Replaces the system clip region of an open DC (device coordinates of the
// DC; nullptr = whole surface).
void SetSystemClip(HDC hdc, const QRegion* systemClip);

// Ends the shared QPainter of an image (if any DC has one active) so that the
// pixels are complete and may be copied; DCs open on it reopen it on their next
// drawing.
void FlushImage(QImage* image);

// True when a DC is open on the image.
bool ImageHasDCs(const QImage* image);

// The window a DC belongs to (WindowFromDC); set by the window core.
void SetDCWindow(HDC hdc, HWND hwnd);
HWND GetDCWindow(HDC hdc);

// Overrides one device capability of a DC (GetDeviceCaps index), e.g.
// NUMCOLORS for a printer.
void SetDeviceCap(HDC hdc, int index, int value);

// Bitmaps as images. BitmapImage gives the pixels of a bitmap (always a
// 32-bit image; a monochrome bitmap holds only black and white), or nullptr.
// The pointer stays valid while the bitmap exists and is not re-created.
QImage* BitmapImage(HBITMAP bitmap);
HBITMAP CreateBitmapFromImage(const QImage& image);

// Draws an image into a DC at logical (x, y) scaled to (cx, cy) logical units
// (cx/cy <= 0: the image's own size), with the DC's mapping and clipping, alpha
// blended (icons, image lists, PNG resources).
bool DrawImage(HDC hdc, int x, int y, int cx, int cy, const QImage& image);

// A window image resized while DCs are open on it: the content is kept, the
// open DCs draw on the new image (window DCs clipped to the new client area or
// whole window). False when no DC is open on the image.
bool ResizeImageWithDCs(QImage* image, const QSize& size, const QPoint& clientOrigin, const QSize& clientSize);
// The shape of a region (device units), and a new region of a shape.
bool RegionOf(HRGN rgn, QRegion* out);
HRGN CreateRegionFrom(const QRegion& region);

// The Qt font of a GDI font (WM_SETFONT on controls), with the face mapped to
// an installed family; HFONT nullptr or invalid gives the default GUI font.
QFont FontOf(HFONT font);
// COLORREF to QColor (opaque).
QColor ColorOf(COLORREF color);

// Icons are owned by the window core; CDC::DrawIcon and ::DrawIconEx call this
// hook (returning FALSE while none is installed).
using DrawIconHook = BOOL (*)(HDC hdc, int x, int y, HICON icon, int cx, int cy, UINT flags);
void SetDrawIconHook(DrawIconHook hook);

// The window whose WM_PAINT runs on this thread, for the text recorder
// (win32/wndtest.h); returns the one before, to be set back afterwards.
HWND SwapPaintingWindow(HWND hwnd);

} // namespace win32::gdi
