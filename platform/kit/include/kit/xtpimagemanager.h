#pragma once
// The image manager: icons by command id, each in up to five states (normal,
// disabled, hot, checked, pressed) and in several sizes. Command bars, the
// status bar and the tab controls draw their icons from it.
//
// An image is either an icon handle (drawn through DrawIconEx, whose drawing
// the resources layer provides) or pixels (32-bit ARGB with alpha, as the
// manager makes them from bitmaps and icon strips), drawn blended over what is
// under them. A state without an image of its own is drawn from the normal
// image (disabled: a faded grey copy).
//
// Managers are shared by reference count: XTPImageManager() is the process's
// shared one; command bars and panes that share a manager take a reference
// (InternalAddRef) and give it back (InternalRelease) when done.
#include "win32/gdi.h"
#include "win32/msgmap.h"

#include <map>
#include <memory>
#include <vector>

enum XTPImageState {
    xtpImageNormal = 0,
    xtpImageDisabled = 1,
    xtpImageHot = 2,
    xtpImageChecked = 3,
    xtpImagePressed = 4,
};

class CXTPImageManager;

// One image of one state: an icon handle or ARGB pixels (premultiplied alpha).
struct CXTPImageManagerIconHandle {
    HICON hIcon = nullptr;             // not owned
    std::vector<DWORD> pixels;         // width * height, top-down, 0xAARRGGBB premultiplied
    int cx = 0;
    int cy = 0;
    BOOL IsEmpty() const { return !hIcon && pixels.empty(); }
    void Clear() {
        hIcon = nullptr;
        pixels.clear();
        cx = cy = 0;
    }
};

class CXTPImageManagerIcon : public CCmdTarget {
    DECLARE_DYNAMIC(CXTPImageManagerIcon)
public:
    CXTPImageManagerIcon(UINT nID, int nWidth, int nHeight);
    ~CXTPImageManagerIcon() override;

    UINT GetID() const { return m_nID; }
    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }
    CSize GetExtent() const { return CSize(m_nWidth, m_nHeight); }

    // The icon handle of a state (null for pixel images and absent states).
    HICON GetIcon(XTPImageState state = xtpImageNormal) const;
    BOOL HasImage(XTPImageState state) const;
    const CXTPImageManagerIconHandle& GetImage(XTPImageState state) const;
    void SetIcon(HICON hIcon, XTPImageState state = xtpImageNormal);
    void SetImage(const CXTPImageManagerIconHandle& image, XTPImageState state = xtpImageNormal);
    // Replaces the image of `to` with a copy of the image of `from`.
    BOOL CopyImage(XTPImageState from, XTPImageState to);
    void RemoveImage(XTPImageState state);

    // Draws the image of the state (falling back as described at the top) at
    // pt, scaled to sz when given.
    void Draw(CDC* pDC, CPoint pt, XTPImageState state = xtpImageNormal, CSize sz = CSize(0, 0));
    void Draw(CDC* pDC, CPoint pt, CSize sz) { Draw(pDC, pt, xtpImageNormal, sz); }

    // Pixels (premultiplied ARGB) of a bitmap: 32-bit bitmaps keep their alpha;
    // others are opaque except the colour clrTransparent (CLR_NONE: none).
    static BOOL LoadPixelsFromBitmap(HBITMAP hBitmap, const CRect& rcSource, COLORREF clrTransparent,
                                     CXTPImageManagerIconHandle& out);
    // A bitmap resource (BMP or PNG through the bitmap loader) as a 32-bit
    // bitmap with its alpha; null when it does not load. The caller deletes it.
    static HBITMAP LoadAlphaBitmap(UINT nIDResource);
    // Draws ARGB pixels blended over what is in the DC.
    static void DrawPixels(CDC* pDC, CPoint pt, CSize sz, const CXTPImageManagerIconHandle& image, BOOL bGray = FALSE,
                           BYTE alpha = 255);

private:
    UINT m_nID;
    int m_nWidth;
    int m_nHeight;
    CXTPImageManagerIconHandle m_images[5];
};

class CXTPImageManager : public CCmdTarget {
    DECLARE_DYNAMIC(CXTPImageManager)
public:
    CXTPImageManager();
    ~CXTPImageManager() override;

    // Reference counting of shared managers (a new manager has one reference).
    void InternalAddRef() { ++m_nRefs; }
    void InternalRelease();

    // An icon handle as the image of a command (sz 0: 16 x 16).
    BOOL SetIcon(HICON hIcon, UINT nIDCommand, CSize sz = CSize(0, 0), XTPImageState state = xtpImageNormal);
    // Pixels (top-down 0xAARRGGBB, straight alpha) as the image of a command.
    BOOL SetIcon(const DWORD* pARGB, int cx, int cy, UINT nIDCommand, XTPImageState state = xtpImageNormal);
    BOOL SetIcon(const CXTPImageManagerIconHandle& image, UINT nIDCommand, XTPImageState state = xtpImageNormal);
    // A strip of icons in a bitmap, one per command id (0 skips an image),
    // each szIcon large; clrMask is the transparent colour of bitmaps without
    // alpha (CLR_DEFAULT: the strip's top-left pixel).
    BOOL SetIcons(CBitmap& bmpIcons, const UINT* pCommands, int nCount, CSize szIcon,
                  XTPImageState state = xtpImageNormal, COLORREF clrMask = CLR_DEFAULT);
    // The same from a bitmap resource.
    BOOL SetIcons(UINT nIDResBitmap, const UINT* pCommands, int nCount, CSize szIcon,
                  XTPImageState state = xtpImageNormal, COLORREF clrMask = CLR_DEFAULT);
    // A tool bar resource: its bitmap and its command ids (through the tool
    // bar resource loader, see XTPSetToolBarResourceLoader).
    BOOL SetIcons(UINT nIDResToolBar, XTPImageState state = xtpImageNormal);

    // The image of a command closest to nWidth (0: any size); null when none.
    CXTPImageManagerIcon* GetImage(UINT nCommand, int nWidth = 0) const;
    BOOL Lookup(UINT nCommand) const { return GetImage(nCommand) != nullptr; }
    void RemoveIcon(UINT nIDCommand);
    void RemoveAll();
    // Number of commands with images.
    int GetCount() const { return static_cast<int>(m_images.size()); }
    // Tells the bars that images changed (they repaint).
    void RefreshAll();
    int GetRefreshCount() const { return m_nRefresh; }

    // Whether a bitmap resource carries alpha (a 32-bit image with transparency).
    static BOOL IsAlphaBitmapResource(UINT nIDResource);
    // Fades a rectangle of a DC to grey (disabled look) between two colours.
    static void DisableBitmap(HDC hDC, const CRect& rcRect, COLORREF clrDisabledLight = CLR_DEFAULT,
                              COLORREF clrDisabledDark = CLR_DEFAULT);

private:
    std::map<UINT, std::map<int, std::unique_ptr<CXTPImageManagerIcon>>> m_images;  // id -> width -> icon
    long m_nRefs = 1;
    int m_nRefresh = 0;
    CXTPImageManagerIcon* Ensure(UINT nID, int cx, int cy);
};

// The process's shared image manager.
CXTPImageManager* XTPImageManager();

// Tool bar resources (bitmap id and command ids, 0 for separators) come from
// the resources layer through this loader.
struct XTP_TOOLBAR_RESOURCE {
    UINT nIDBitmap = 0;
    CSize szButton = CSize(16, 15);
    std::vector<UINT> commands;
};
using XTPToolBarResourceLoader = BOOL (*)(UINT nIDResource, XTP_TOOLBAR_RESOURCE& resource);
void XTPSetToolBarResourceLoader(XTPToolBarResourceLoader loader);
BOOL XTPLoadToolBarResource(UINT nIDResource, XTP_TOOLBAR_RESOURCE& resource);
