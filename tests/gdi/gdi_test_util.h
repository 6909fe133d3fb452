#pragma once
// Helpers of the GDI tests: a memory DC on a colour bitmap whose pixels the
// tests read back.
#include "gdi/dc_backend.h"
#include "win32/gdi.h"

#include <QImage>

#include <gtest/gtest.h>

namespace gditest {

class Canvas {
public:
    Canvas(int w, int h, COLORREF background = RGB(255, 255, 255)) {
        dc.CreateCompatibleDC(nullptr);
        // A colour bitmap (a bitmap compatible with a fresh memory DC would be monochrome).
        bitmap.Attach(win32::gdi::CreateBitmapFromImage(QImage(w, h, QImage::Format_RGB32)));
        old = dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, w, h, background);
    }
    ~Canvas() { dc.SelectObject(old); }

    // Pixel as COLORREF (reads through GetPixel, which ignores nothing but the clip).
    COLORREF at(int x, int y) const {
        const QImage& img = image();
        QRgb p = img.pixel(x, y);
        return RGB(qRed(p), qGreen(p), qBlue(p));
    }
    QImage image() const { return win32::gdi::BitmapImage(static_cast<HBITMAP>(bitmap.m_hObject))->copy(); }
    int count(COLORREF c, const RECT& r) const {
        QImage img = image();
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                QRgb p = img.pixel(x, y);
                if (RGB(qRed(p), qGreen(p), qBlue(p)) == c) ++n;
            }
        return n;
    }
    int countNot(COLORREF c, const RECT& r) const { return (r.right - r.left) * (r.bottom - r.top) - count(c, r); }

    CDC dc;
    CBitmap bitmap;
    CBitmap* old = nullptr;
};

} // namespace gditest
