#pragma once
// ClientPicture: a window's client area drawn off screen. A memory DC
// compatible with the window's, holding a bitmap of the client's size
// (first filled with a colour when one is given); the bitmap is deselected
// when the picture goes.
#include "win32/gdi.h"
#include "win32/wnddc.h"

#include <string>

namespace sorvik::test {

class ClientPicture {
public:
    // The bitmap as made, not filled.
    explicit ClientPicture(CWnd* wnd);
    // The bitmap first filled with `fill`.
    ClientPicture(CWnd* wnd, COLORREF fill);
    ~ClientPicture();
    ClientPicture(const ClientPicture&) = delete;
    ClientPicture& operator=(const ClientPicture&) = delete;

    CDC& dc() { return m_dc; }
    // The window's client rectangle when the picture was made.
    const CRect& client() const { return m_client; }
    HBITMAP bitmap() const { return static_cast<HBITMAP>(m_bitmap.GetSafeHandle()); }
    COLORREF Pixel(int x, int y) const { return m_dc.GetPixel(x, y); }
    COLORREF Pixel(POINT point) const { return m_dc.GetPixel(point); }
    // Writes the picture to `path` as a PNG; false when it cannot.
    bool SavePng(const std::string& path) const;

private:
    CRect m_client;
    CDC m_dc;
    CBitmap m_bitmap;
    CBitmap* m_old = nullptr;
};

} // namespace sorvik::test
