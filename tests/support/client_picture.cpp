/*
 * Keeps a client-sized bitmap selected in a memory DC, so that what is drawn through dc() lands in
 * the pixels SavePng writes.
 */
#include "client_picture.h"

#include "win32/wndtest.h"

namespace sorvik::test {

ClientPicture::ClientPicture(CWnd* wnd) {
    wnd->GetClientRect(&m_client);
    CClientDC screen(wnd);
    m_dc.CreateCompatibleDC(&screen);
    // Made from the window's DC, because a new memory DC holds a monochrome bitmap and would give
    // another.
    m_bitmap.CreateCompatibleBitmap(&screen, m_client.Width(), m_client.Height());
    m_old = m_dc.SelectObject(&m_bitmap);
}

ClientPicture::ClientPicture(CWnd* wnd, COLORREF fill) : ClientPicture(wnd) {
    m_dc.FillSolidRect(&m_client, fill);
}

ClientPicture::~ClientPicture() {
    if (m_old) m_dc.SelectObject(m_old);
}

bool ClientPicture::SavePng(const std::string& path) const {
    return win32ui::SaveBitmapToPng(bitmap(), path.c_str()) != FALSE;
}

} // namespace sorvik::test
