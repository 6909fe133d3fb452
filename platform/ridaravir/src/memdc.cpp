// The shared memory DC (see drawfunc.h).
#include "ridaravir/drawfunc.h"

#include <algorithm>

namespace {
// Bitmaps grow in steps, so that a window resized a pixel at a time does not
// make a new bitmap on every paint.
int Grown(int need, int have) {
    if (need <= have) return have;
    return (need + 63) / 64 * 64;
}
} // namespace

CMemDC::CMemDC() = default;

CMemDC::~CMemDC() { Release(); }

void CMemDC::Release() {
    if (m_dc.GetSafeHdc() && m_pOldBitmap) m_dc.SelectObject(m_pOldBitmap);
    m_pOldBitmap = nullptr;
    m_bitmap.DeleteObject();
    m_dc.DeleteDC();
    m_size = CSize(0, 0);
}

CDC* CMemDC::GetDC(CSize size, bool bCompatible) {
    (void)bCompatible;   // both kinds are 32-bit colour bitmaps
    if (size.cx <= 0 || size.cy <= 0 || size.cx > 32767 || size.cy > 32767) return nullptr;
    if (!m_dc.GetSafeHdc() && !m_dc.CreateCompatibleDC(nullptr)) return nullptr;
    if (size.cx > m_size.cx || size.cy > m_size.cy) {
        CSize want(Grown(size.cx, m_size.cx), Grown(size.cy, m_size.cy));
        want.cx = std::min<LONG>(want.cx, 32767);
        want.cy = std::min<LONG>(want.cy, 32767);
        CBitmap bigger;
        if (!bigger.CreateBitmap(want.cx, want.cy, 1, 32, nullptr)) return nullptr;
        if (m_pOldBitmap) m_dc.SelectObject(m_pOldBitmap);
        m_bitmap.DeleteObject();
        m_bitmap.Attach(bigger.Detach());
        m_pOldBitmap = m_dc.SelectObject(&m_bitmap);
        m_size = want;
    }
    // A caller may have left a clip region or a mapping behind; a mapping
    // already plain is left as it is (setting it again costs the next
    // drawing call a new transform).
    m_dc.SelectClipRgn(nullptr);
    if (m_dc.GetMapMode() != MM_TEXT) m_dc.SetMapMode(MM_TEXT);
    if (m_dc.GetViewportOrg() != CPoint(0, 0)) m_dc.SetViewportOrg(0, 0);
    if (m_dc.GetWindowOrg() != CPoint(0, 0)) m_dc.SetWindowOrg(0, 0);
    return &m_dc;
}
