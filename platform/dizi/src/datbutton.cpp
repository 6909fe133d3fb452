// The owner-drawn button face of the trade windows' bars.
#include "dizi/datbutton.h"

namespace {

void VerticalGradient(CDC* pDC, const CRect& rc, COLORREF top, COLORREF bottom) {
    const int h = rc.Height();
    for (int y = 0; y < h; ++y) {
        const double f = h > 1 ? static_cast<double>(y) / (h - 1) : 0.0;
        auto mix = [f](int a, int b) { return static_cast<int>(a + (b - a) * f + 0.5); };
        const COLORREF c = RGB(mix(GetRValue(top), GetRValue(bottom)), mix(GetGValue(top), GetGValue(bottom)),
                               mix(GetBValue(top), GetBValue(bottom)));
        pDC->FillSolidRect(rc.left, rc.top + y, rc.Width(), 1, c);
    }
}

} // namespace

void DrawDatButton(CDC* pDC, const CRect& rc, BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bChecked) {
    if (!pDC || rc.IsRectEmpty() || !bEnabled) return;
    COLORREF top, bottom, border;
    if (bPressed || (bChecked && bSelected)) {
        top = RGB(255, 189, 105);
        bottom = RGB(255, 151, 69);
        border = RGB(142, 129, 101);
    } else if (bChecked) {
        top = RGB(255, 219, 140);
        bottom = RGB(255, 196, 107);
        border = RGB(194, 155, 90);
    } else if (bSelected) {
        top = RGB(255, 245, 204);
        bottom = RGB(255, 219, 117);
        border = RGB(194, 169, 120);
    } else {
        return;  // a plain button shows the bar behind it
    }
    CRect face = rc;
    face.DeflateRect(1, 1);
    VerticalGradient(pDC, face, top, bottom);
    pDC->Draw3dRect(&rc, border, border);
    // A sunken button gets a shade along its top and left edges.
    if (bPressed || bChecked) {
        const COLORREF shade = RGB(GetRValue(bottom) * 3 / 4, GetGValue(bottom) * 3 / 4, GetBValue(bottom) * 3 / 4);
        pDC->FillSolidRect(face.left, face.top, face.Width(), 1, shade);
        pDC->FillSolidRect(face.left, face.top, 1, face.Height(), shade);
    }
}
