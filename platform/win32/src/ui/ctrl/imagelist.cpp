// Image lists: equal-sized images with transparency, cut from bitmaps,
// drawn into DCs by index (tree and list view items, buttons).
#include "ctrl/ctrl_internal.h"
#include "gdi/dc_backend.h"
#include "win32/ctrl.h"
#include "win32/gdi_defs.h"

#include <QImage>
#include <QPainter>

#include <map>
#include <mutex>

namespace {

// What an HIMAGELIST stands for. The images share the size cx by cy, which Cut and ImageListPut
// enforce, so drawing needs no size of its own. temp is the wrapper that CImageList::FromHandle
// makes on demand, and it lives as long as the record.
struct ImageListRec {
    int cx = 16, cy = 16;
    UINT flags = 0;
    COLORREF bk = CLR_NONE;
    std::vector<QImage> images;  // ARGB32 premultiplied, cx x cy
    std::unique_ptr<CImageList> temp;
};

// Guards the map, the records in it and g_next. It is not recursive, so a function holding it must
// not call another that locks; ImageList_GetIconSize and ImageList_LoadBitmap therefore call the
// others without holding it.
std::mutex g_lock;
std::map<HIMAGELIST, std::unique_ptr<ImageListRec>>& Lists() {
    // Allocated once and not freed, so a global CImageList destroyed at program exit still finds
    // the map.
    static auto* m = new std::map<HIMAGELIST, std::unique_ptr<ImageListRec>>;
    return *m;
}
// Handles are map keys taken from a counter, not pointers. A destroyed handle does not come back
// for a new list, so Find gives null for it.
uintptr_t g_next = 0x1000;

// The caller must hold g_lock, and for as long as it uses the record.
ImageListRec* Find(HIMAGELIST h) {
    auto& m = Lists();
    auto it = m.find(h);
    return it == m.end() ? nullptr : it->second.get();
}

// Cells of `image`, with transparency from `mask` (white = transparent) or
// from pixels of `maskColor`.
std::vector<QImage> Cut(const ImageListRec& r, const QImage& image, const QImage* mask, const COLORREF* maskColor) {
    std::vector<QImage> out;
    if (image.isNull() || r.cx <= 0) return out;
    // Whole cells count and a remainder is dropped: 70 pixels at cx 16 give 4 cells, and the last
    // 6 columns are lost. A bitmap narrower than one cell still gives one.
    int n = std::max(1, image.width() / r.cx);
    QRgb key = 0;
    if (maskColor) key = qRgb(GetRValue(*maskColor), GetGValue(*maskColor), GetBValue(*maskColor));
    for (int i = 0; i < n; ++i) {
        QImage cell(r.cx, r.cy, QImage::Format_ARGB32);
        // Pixels the bitmap does not reach stay transparent, as the loops below stop at its edges.
        cell.fill(Qt::transparent);
        for (int y = 0; y < r.cy && y < image.height(); ++y) {
            for (int x = 0; x < r.cx && i * r.cx + x < image.width(); ++x) {
                QRgb p = image.pixel(i * r.cx + x, y);
                bool clear = false;
                // Where the mask covers the pixel it decides alone. Beyond it the key colour is
                // tried, and with neither the pixel is opaque.
                if (mask && !mask->isNull() && i * r.cx + x < mask->width() && y < mask->height())
                    clear = (qRed(mask->pixel(i * r.cx + x, y)) > 127);
                else if (maskColor)
                    clear = (p & 0xFFFFFF) == (key & 0xFFFFFF);
                // The bitmap's own alpha is overwritten with 255, so an image with zero alpha
                // bytes does not vanish. Transparent pixels become 0 throughout, with no key
                // colour left to bleed through on scaling.
                cell.setPixel(x, y, clear ? 0u : (p | 0xFF000000u));
            }
        }
        out.push_back(cell.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }
    return out;
}

// Appends all cells cut from the bitmap and returns the index of the first, or -1 with the list
// unchanged. Adding a 64-pixel strip to a list of three 16-pixel images returns 3 and leaves
// seven.
int AddImages(HIMAGELIST himl, HBITMAP image, HBITMAP mask, const COLORREF* maskColor) {
    QImage* img = image ? win32::gdi::BitmapImage(image) : nullptr;
    if (!img) return -1;
    QImage* m = mask ? win32::gdi::BitmapImage(mask) : nullptr;
    std::lock_guard lk(g_lock);
    ImageListRec* r = Find(himl);
    if (!r) return -1;
    std::vector<QImage> cells = Cut(*r, *img, m, maskColor);
    if (cells.empty()) return -1;
    int first = static_cast<int>(r->images.size());
    for (auto& c : cells) r->images.push_back(std::move(c));
    return first;
}

} // namespace

namespace win32ui::ctrl {

const QImage* ImageListImage(HIMAGELIST himl, int index) {
    std::lock_guard lk(g_lock);
    ImageListRec* r = Find(himl);
    if (!r || index < 0 || index >= static_cast<int>(r->images.size())) return nullptr;
    return &r->images[static_cast<size_t>(index)];
}

// Stores a ready image. A negative index appends; otherwise the index must already exist, so one
// equal to the count gives -1 rather than growing the list.
int ImageListPut(HIMAGELIST himl, int index, const QImage& image) {
    std::lock_guard lk(g_lock);
    ImageListRec* r = Find(himl);
    if (!r || image.isNull()) return -1;
    QImage cell = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Stretched without keeping proportions, since the list needs exactly cx by cy.
    if (cell.width() != r->cx || cell.height() != r->cy) cell = cell.scaled(r->cx, r->cy, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (index < 0) {
        r->images.push_back(std::move(cell));
        return static_cast<int>(r->images.size()) - 1;
    }
    if (index >= static_cast<int>(r->images.size())) return -1;
    r->images[static_cast<size_t>(index)] = std::move(cell);
    return index;
}

QSize ImageListSize(HIMAGELIST himl) {
    std::lock_guard lk(g_lock);
    ImageListRec* r = Find(himl);
    // An unknown handle gives an invalid size, which ImageList_GetIconSize recognises with
    // isEmpty.
    return r ? QSize(r->cx, r->cy) : QSize();
}

} // namespace win32ui::ctrl

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int) {
    if (cx <= 0 || cy <= 0) return nullptr;
    auto rec = std::make_unique<ImageListRec>();
    rec->cx = cx;
    rec->cy = cy;
    rec->flags = flags;
    // initial just reserves memory; the new list holds no images. The last parameter, the growth
    // step, is ignored because the vector grows by itself.
    rec->images.reserve(static_cast<size_t>(std::max(0, initial)));
    std::lock_guard lk(g_lock);
    auto h = reinterpret_cast<HIMAGELIST>(g_next++);
    Lists()[h] = std::move(rec);
    return h;
}

BOOL ImageList_Destroy(HIMAGELIST himl) {
    // Declared outside the locked block, so the record and its wrapper are freed after g_lock is
    // released. Freeing them inside would hold the lock while a CImageList destructor runs.
    std::unique_ptr<ImageListRec> gone;
    {
        std::lock_guard lk(g_lock);
        auto& m = Lists();
        auto it = m.find(himl);
        if (it == m.end()) return FALSE;
        gone = std::move(it->second);
        m.erase(it);
    }
    if (gone->temp) gone->temp->m_hImageList = nullptr;
    return TRUE;
}

int ImageList_GetImageCount(HIMAGELIST himl) {
    std::lock_guard lk(g_lock);
    ImageListRec* r = Find(himl);
    return r ? static_cast<int>(r->images.size()) : 0;
}

BOOL ImageList_SetImageCount(HIMAGELIST himl, UINT count) {
    std::lock_guard lk(g_lock);
    ImageListRec* r = Find(himl);
    if (!r) return FALSE;
    QImage blank(r->cx, r->cy, QImage::Format_ARGB32_Premultiplied);
    blank.fill(Qt::transparent);
    // Growing appends transparent cells to be filled later by ImageList_Replace; shrinking drops
    // images from the end.
    r->images.resize(count, blank);
    return TRUE;
}

int ImageList_Add(HIMAGELIST himl, HBITMAP image, HBITMAP mask) { return AddImages(himl, image, mask, nullptr); }

int ImageList_AddMasked(HIMAGELIST himl, HBITMAP image, COLORREF maskColor) { return AddImages(himl, image, nullptr, &maskColor); }

BOOL ImageList_Replace(HIMAGELIST himl, int index, HBITMAP image, HBITMAP mask) {
    QImage* img = image ? win32::gdi::BitmapImage(image) : nullptr;
    if (!img) return FALSE;
    QImage* m = mask ? win32::gdi::BitmapImage(mask) : nullptr;
    std::lock_guard lk(g_lock);
    ImageListRec* r = Find(himl);
    if (!r || index < 0 || index >= static_cast<int>(r->images.size())) return FALSE;
    std::vector<QImage> cells = Cut(*r, *img, m, nullptr);
    if (cells.empty()) return FALSE;
    // One slot takes one image, so further cells of a wider bitmap are ignored.
    r->images[static_cast<size_t>(index)] = cells[0];
    return TRUE;
}

BOOL ImageList_Remove(HIMAGELIST himl, int index) {
    std::lock_guard lk(g_lock);
    ImageListRec* r = Find(himl);
    if (!r) return FALSE;
    if (index == -1) {
        r->images.clear();
        return TRUE;
    }
    if (index < 0 || index >= static_cast<int>(r->images.size())) return FALSE;
    // Images after the removed one move down by one, so indices kept by callers shift: after
    // removing 1, the old 2 is 1.
    r->images.erase(r->images.begin() + index);
    return TRUE;
}

COLORREF ImageList_SetBkColor(HIMAGELIST himl, COLORREF color) {
    std::lock_guard lk(g_lock);
    ImageListRec* r = Find(himl);
    // Also the answer for a list with no background colour set, so it does not tell an unknown
    // handle apart.
    if (!r) return CLR_NONE;
    COLORREF old = r->bk;
    r->bk = color;
    return old;
}

COLORREF ImageList_GetBkColor(HIMAGELIST himl) {
    std::lock_guard lk(g_lock);
    ImageListRec* r = Find(himl);
    return r ? r->bk : CLR_NONE;
}

BOOL ImageList_GetIconSize(HIMAGELIST himl, int* cx, int* cy) {
    QSize s = win32ui::ctrl::ImageListSize(himl);
    if (s.isEmpty()) return FALSE;
    if (cx) *cx = s.width();
    if (cy) *cy = s.height();
    return TRUE;
}

BOOL ImageList_DrawEx(HIMAGELIST himl, int index, HDC hdc, int x, int y, int dx, int dy, COLORREF bk, COLORREF fg, UINT style) {
    QImage img;
    COLORREF listBk;
    {
        std::lock_guard lk(g_lock);
        ImageListRec* r = Find(himl);
        if (!r || index < 0 || index >= static_cast<int>(r->images.size())) return FALSE;
        // QImage shares its pixels until one side writes, so this copy is cheap. It lets the
        // painting below run without the lock, and the tint does not reach the stored image.
        img = r->images[static_cast<size_t>(index)];
        listBk = r->bk;
    }
    if (bk == CLR_DEFAULT) bk = listBk;
    // The background is laid under the image just when there is one and ILD_TRANSPARENT is not
    // set; otherwise the transparent pixels show what the DC already holds.
    if (!(style & ILD_TRANSPARENT) && bk != CLR_NONE) {
        QImage under(img.size(), QImage::Format_ARGB32_Premultiplied);
        under.fill(win32::gdi::ColorOf(bk));
        QPainter p(&under);
        p.drawImage(0, 0, img);
        p.end();
        img = under;
    }
    if (style & (ILD_BLEND25 | ILD_BLEND50)) {
        // Selected or focused: the image tinted with the highlight colour.
        QColor tint = win32::gdi::ColorOf(fg == CLR_DEFAULT || fg == CLR_NONE ? GetSysColor(COLOR_HIGHLIGHT) : fg);
        tint.setAlphaF((style & ILD_BLEND50) ? 0.5 : 0.25);
        QPainter p(&img);
        // SourceAtop keeps the image's own alpha, so the tint colours its shape and leaves the
        // transparent surroundings alone.
        p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        p.fillRect(img.rect(), tint);
    }
    return win32::gdi::DrawImage(hdc, x, y, dx, dy, img) ? TRUE : FALSE;
}

BOOL ImageList_Draw(HIMAGELIST himl, int index, HDC hdc, int x, int y, UINT style) {
    // CLR_DEFAULT asks for the list's own background and, for the blend styles, the system
    // highlight colour.
    return ImageList_DrawEx(himl, index, hdc, x, y, 0, 0, CLR_DEFAULT, CLR_DEFAULT, style);
}

HIMAGELIST ImageList_LoadBitmap(HINSTANCE, LPCSTR bitmap, int cx, int grow, COLORREF maskColor) {
    CBitmap bmp;
    // A resource number may travel in the pointer itself; it is then unpacked and not read as a
    // string.
    BOOL ok = IS_INTRESOURCE(bitmap) ? bmp.LoadBitmap(static_cast<UINT>(reinterpret_cast<ULONG_PTR>(bitmap))) : bmp.LoadBitmap(bitmap);
    if (!ok) return nullptr;
    BITMAP info{};
    bmp.GetBitmap(&info);
    // The bitmap's height sets the cell height, and cx cuts it into columns: 64 by 16 with cx 16
    // makes four images.
    HIMAGELIST h = ImageList_Create(cx, info.bmHeight, ILC_COLOR24 | ILC_MASK, 0, grow);
    if (!h) return nullptr;
    if (ImageList_AddMasked(h, static_cast<HBITMAP>(bmp.GetSafeHandle()), maskColor) < 0) {
        // The list is already registered, so it must be destroyed here or its record would stay in
        // the map.
        ImageList_Destroy(h);
        return nullptr;
    }
    return h;
}

// ---------------------------------------------------------------------------
// CImageList

IMPLEMENT_DYNAMIC(CImageList, CObject)

CImageList::~CImageList() {
    // A temporary object merely refers to a list owned elsewhere; destroying that list here would
    // take it from its owner.
    if (!m_bTemporary) DeleteImageList();
}

CImageList* CImageList::FromHandle(HIMAGELIST himl) {
    if (!himl) return nullptr;
    std::lock_guard lk(g_lock);
    ImageListRec* r = Find(himl);
    if (!r) return nullptr;
    // Repeated calls for one handle return the same object. It belongs to the record and dies with
    // ImageList_Destroy, so callers must not delete it or keep it beyond that.
    if (!r->temp) {
        r->temp = std::make_unique<CImageList>();
        r->temp->m_hImageList = himl;
        r->temp->m_bTemporary = true;
    }
    return r->temp.get();
}

BOOL CImageList::Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow) {
    // An object that already holds a list refuses a second one, as overwriting the handle would
    // leak the first.
    if (m_hImageList) return FALSE;
    m_hImageList = ImageList_Create(cx, cy, nFlags, nInitial, nGrow);
    return m_hImageList != nullptr;
}

BOOL CImageList::Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask) {
    return Create(MAKEINTRESOURCE(nBitmapID), cx, nGrow, crMask);
}

BOOL CImageList::Create(LPCSTR lpszBitmapID, int cx, int nGrow, COLORREF crMask) {
    if (m_hImageList) return FALSE;
    m_hImageList = ImageList_LoadBitmap(nullptr, lpszBitmapID, cx, nGrow, crMask);
    return m_hImageList != nullptr;
}

BOOL CImageList::Attach(HIMAGELIST himl) {
    if (m_hImageList || !himl) return FALSE;
    m_hImageList = himl;
    // Attaching takes ownership: the destructor will now destroy the list unless Detach is called
    // first.
    m_bTemporary = false;
    return TRUE;
}

HIMAGELIST CImageList::Detach() {
    HIMAGELIST h = m_hImageList;
    // With the handle gone the destructor has nothing to destroy, and the list is the caller's to
    // free.
    m_hImageList = nullptr;
    return h;
}

BOOL CImageList::DeleteImageList() {
    if (!m_hImageList) return FALSE;
    HIMAGELIST h = m_hImageList;
    // Cleared before the destroy call. For an object from FromHandle that call frees the object
    // itself, so no member may be touched after it.
    m_hImageList = nullptr;
    return ImageList_Destroy(h);
}

int CImageList::Add(CBitmap* pbmImage, CBitmap* pbmMask) {
    if (!pbmImage) return -1;
    // With no list created yet the handle is null, is not found in the map, and the result is -1.
    return ImageList_Add(m_hImageList, static_cast<HBITMAP>(pbmImage->GetSafeHandle()),
                         pbmMask ? static_cast<HBITMAP>(pbmMask->GetSafeHandle()) : nullptr);
}

int CImageList::Add(CBitmap* pbmImage, COLORREF crMask) {
    if (!pbmImage) return -1;
    return ImageList_AddMasked(m_hImageList, static_cast<HBITMAP>(pbmImage->GetSafeHandle()), crMask);
}

BOOL CImageList::Replace(int nImage, CBitmap* pbmImage, CBitmap* pbmMask) {
    if (!pbmImage) return FALSE;
    return ImageList_Replace(m_hImageList, nImage, static_cast<HBITMAP>(pbmImage->GetSafeHandle()),
                             pbmMask ? static_cast<HBITMAP>(pbmMask->GetSafeHandle()) : nullptr);
}

BOOL CImageList::Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle) {
    return pDC ? ImageList_Draw(m_hImageList, nImage, pDC->GetSafeHdc(), pt.x, pt.y, nStyle) : FALSE;
}
