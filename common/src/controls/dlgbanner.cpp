// The banner strip of a dialog.
#include "common/controls/dlgbanner.h"

void GetDlgBannerColors(int style, COLORREF& left, COLORREF& right) {
    if (style == kDlgBannerTradeLogin) {
        left = RGB(0x1F, 0x4E, 0x8C);
        right = RGB(0x9C, 0xC3, 0xE6);
        return;
    }
    left = ::GetSysColor(COLOR_ACTIVECAPTION);
    right = ::GetSysColor(COLOR_GRADIENTACTIVECAPTION);
}

BOOL PaintDlgBanner(CDC* pDC, CWnd* pWnd, UINT nID, int style) {
    if (!pDC || !pDC->GetSafeHdc() || !pWnd || !pWnd->GetSafeHwnd())
        return FALSE;
    CWnd* place = pWnd->GetDlgItem(static_cast<int>(nID));
    if (!place)
        return FALSE;
    CRect rc;
    place->GetWindowRect(&rc);
    pWnd->ScreenToClient(&rc);
    if (rc.IsRectEmpty())
        return FALSE;
    COLORREF left = 0, right = 0;
    GetDlgBannerColors(style, left, right);
    // Column by column from the left colour to the right one.
    const int width = rc.Width();
    for (int x = 0; x < width; ++x) {
        const int span = width > 1 ? width - 1 : 1;
        auto mix = [&](int a, int b) { return a + (b - a) * x / span; };
        const COLORREF c = RGB(mix(GetRValue(left), GetRValue(right)), mix(GetGValue(left), GetGValue(right)),
                               mix(GetBValue(left), GetBValue(right)));
        pDC->FillSolidRect(rc.left + x, rc.top, 1, rc.Height(), c);
    }
    // A light rule along the bottom edge sets the strip off the dialog.
    if (rc.Height() > 2)
        pDC->FillSolidRect(rc.left, rc.bottom - 1, width, 1, RGB(0xE8, 0xF0, 0xF8));
    return TRUE;
}
