#include "pages/modes/chartpointmarker.h"

#include "win32/commctrl.h"
#include "win32/ctrl.h"
#include "win32/gdi.h"

#include <algorithm>

namespace {
constexpr COLORREF kMaskColour = RGB(192, 192, 192);
}

CSize CChartPointMarker::GetImageSize(int bitmapId) {
    CBitmap bitmap;
    if (!bitmap.LoadBitmap(static_cast<UINT>(bitmapId))) return CSize(0, 0);
    BITMAP info{};
    if (!bitmap.GetBitmap(&info)) return CSize(0, 0);
    return CSize(info.bmWidth / kImageCount, info.bmHeight);
}

BOOL CChartPointMarker::Draw(CDC* dc, int left, int top, int right, int bottom, int x, int y, int imageIndex) {
    const RECT clip{left, top, right, bottom};
    if (!dc || IsRectEmpty(&clip) || !PtInRect(&clip, POINT{x, y})) return FALSE;
    m_bitmapId = kBitmapId;
    const CSize size = GetImageSize(m_bitmapId);
    const int w = size.cx, h = size.cy;
    if (w == 0 && h == 0) return FALSE;
    int px = std::max(x - w / 2, 0);
    int py = std::max(y - m_gap - h, 0);
    if (bottom - top < h || right - left < w) return FALSE;
    bool draw = true;
    if (m_bClamp) {
        if (px < left) px = left;
        else if (px + w > right) px = right - w;
        if (py < top) py = top;
        else if (py + h > bottom) py = bottom - h;
    } else {
        draw = px >= left && py >= top && px + w <= right && py + h <= bottom;
    }
    CImageList images;
    CBitmap bitmap;
    if (!images.Create(w, h, ILC_COLOR24 | ILC_MASK, kImageCount, 1) || !bitmap.LoadBitmap(static_cast<UINT>(m_bitmapId)) ||
        images.Add(&bitmap, kMaskColour) < 0)
        return FALSE;
    if (draw) images.Draw(dc, imageIndex, POINT{px, py}, ILD_TRANSPARENT);
    m_drawnRect = RECT{px, py, px + w, py + h};
    return TRUE;
}
