// Private helpers shared by the kit's windows.
#include "theme/themeinternal.h"

#include "kit/xtptheme.h"
#include "win32/wnddc.h"

#include <QGuiApplication>

namespace xtpkit_internal {

namespace {
BOOL CALLBACK RedrawTop(HWND hWnd, LPARAM) {
    ::RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    return TRUE;
}
} // namespace

void NotifyThemeChanged() { ::EnumWindows(RedrawTop, 0); }

bool IsOffscreenPlatform() {
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app) return true;
    return QGuiApplication::platformName() == QLatin1String("offscreen") ||
           QGuiApplication::platformName() == QLatin1String("minimal");
}

CDC* MeasureDC() {
    thread_local CDC dc;
    if (!dc.GetSafeHdc()) dc.CreateCompatibleDC(nullptr);
    return &dc;
}

CSize TextExtent(CFont* pFont, const CString& text, bool bPrefix) {
    CDC* dc = MeasureDC();
    CFont* old = pFont ? dc->SelectObject(pFont) : nullptr;
    CSize sz;
    if (bPrefix) {
        CRect rc(0, 0, 0, 0);
        dc->DrawText(text, &rc, DT_SINGLELINE | DT_CALCRECT);
        sz = rc.Size();
    } else {
        sz = dc->GetTextExtent(text);
    }
    if (old) dc->SelectObject(old);
    return sz;
}

void FillRoundRect(CDC* pDC, const CRect& rc, COLORREF clrFill, COLORREF clrBorder, int radius) {
    if (!pDC || rc.IsRectEmpty()) return;
    if (radius <= 0) {
        if (clrFill != CLR_NONE) pDC->FillSolidRect(rc, clrFill);
        if (clrBorder != CLR_NONE) FrameRect(pDC, rc, clrBorder);
        return;
    }
    CPen pen;
    CBrush brush;
    CGdiObject* oldPen;
    CGdiObject* oldBrush;
    if (clrBorder != CLR_NONE) {
        pen.CreatePen(PS_SOLID, 1, clrBorder);
        oldPen = pDC->SelectObject(&pen);
    } else {
        oldPen = pDC->SelectStockObject(NULL_PEN);
    }
    if (clrFill != CLR_NONE) {
        brush.CreateSolidBrush(clrFill);
        oldBrush = pDC->SelectObject(&brush);
    } else {
        oldBrush = pDC->SelectStockObject(NULL_BRUSH);
    }
    int extra = clrBorder == CLR_NONE ? 1 : 0;
    pDC->RoundRect(rc.left, rc.top, rc.right + extra, rc.bottom + extra, radius, radius);
    pDC->SelectObject(oldPen);
    pDC->SelectObject(oldBrush);
}

void FrameRect(CDC* pDC, const CRect& rc, COLORREF clr) {
    if (!pDC || rc.IsRectEmpty()) return;
    pDC->FillSolidRect(rc.left, rc.top, rc.Width(), 1, clr);
    pDC->FillSolidRect(rc.left, rc.bottom - 1, rc.Width(), 1, clr);
    pDC->FillSolidRect(rc.left, rc.top, 1, rc.Height(), clr);
    pDC->FillSolidRect(rc.right - 1, rc.top, 1, rc.Height(), clr);
}

} // namespace xtpkit_internal
