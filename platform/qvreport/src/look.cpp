// Small drawings of the report library's cells.
#include "look.h"

#include <algorithm>

namespace qvreport_look {

void Frame(CDC* pDC, const CRect& rc, COLORREF clr) {
    pDC->FillSolidRect(rc.left, rc.top, rc.Width(), 1, clr);
    pDC->FillSolidRect(rc.left, rc.bottom - 1, rc.Width(), 1, clr);
    pDC->FillSolidRect(rc.left, rc.top, 1, rc.Height(), clr);
    pDC->FillSolidRect(rc.right - 1, rc.top, 1, rc.Height(), clr);
}

void DrawButtonFace(CDC* pDC, const CRect& rc, BOOL bEnabled, BOOL bPressed) {
    if (rc.IsRectEmpty()) return;
    COLORREF face = bPressed ? RGB(0xD6, 0xE4, 0xF5) : (bEnabled ? kButtonFace : RGB(0xF7, 0xF7, 0xF7));
    pDC->FillSolidRect(&rc, face);
    Frame(pDC, rc, bEnabled ? kButtonEdge : kDisabled);
}

void DrawButtonGlyph(CDC* pDC, const CRect& rc, int nImage, COLORREF clr) {
    int size = std::min(rc.Width(), rc.Height()) - 8;
    if (size < 4) return;
    int cx = rc.left + rc.Width() / 2;
    int cy = rc.top + rc.Height() / 2;
    int h = size / 2;
    // Without the grid's pictures (and for a disabled button): a cross for
    // the cancels and the delete (4, 6, 13, 14), a bar for the quantity change (9), a slanted
    // stroke for the price change (5), a frame for the detail (12), a
    // triangle (7); others their number.
    if (nImage == 4 || nImage == 6 || nImage == 13 || nImage == 14) {
        for (int i = -h; i <= h; ++i) {  // two diagonals, two pixels wide
            pDC->FillSolidRect(cx + i, cy + i, 2, 1, clr);
            pDC->FillSolidRect(cx + i, cy - i, 2, 1, clr);
        }
    } else if (nImage == 9) {
        pDC->FillSolidRect(cx - h, cy - 1, 2 * h + 1, 2, clr);
    } else if (nImage == 5) {
        for (int i = -h; i <= h; ++i) pDC->FillSolidRect(cx + i, cy - i, 2, 2, clr);
    } else if (nImage == 12) {
        Frame(pDC, CRect(cx - h, cy - h, cx + h + 1, cy + h + 1), clr);
    } else if (nImage == 7) {
        for (int i = 0; i <= h; ++i)  // a triangle pointing right
            pDC->FillSolidRect(cx - h / 2 + i, cy - (h - i), 1, 2 * (h - i) + 1, clr);
    } else {
        CString t;
        t.Format("%d", nImage);
        CRect r = rc;
        pDC->SetBkMode(TRANSPARENT);
        pDC->SetTextColor(clr);
        pDC->DrawText(t, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
}

void DrawRadio(CDC* pDC, const CRect& rc, BOOL bChecked, BOOL bEnabled) {
    CPen pen(PS_SOLID, 1, bEnabled ? kButtonEdge : kDisabled);
    CBrush white(RGB(255, 255, 255));
    CPen* oldPen = pDC->SelectObject(&pen);
    CBrush* oldBrush = pDC->SelectObject(&white);
    pDC->Ellipse(&rc);
    if (bChecked) {
        CBrush dot(bEnabled ? kAccent : kDisabled);
        CPen none(PS_NULL, 0, RGB(0, 0, 0));
        pDC->SelectObject(&dot);
        pDC->SelectObject(&none);
        CRect in = rc;
        in.DeflateRect(3, 3);
        pDC->Ellipse(&in);
        pDC->SelectObject(&pen);
    }
    pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldPen);
}

} // namespace qvreport_look
