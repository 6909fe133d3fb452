// CIconButtonPictures: the normal and the active picture of a picture button.
#include "common/controls/iconbuttonpictures.h"

#include "dizi/qviconbutton.h"
#include "win32/gdi.h"

// Loads two bitmaps into image lists, takes one icon from each and hands both to a button. Load is
// all or nothing: it first frees what was held, and a failure at either bitmap releases everything
// again.
CIconButtonPictures::~CIconButtonPictures() { Release(); }

void CIconButtonPictures::Release() {
    for (HICON& icon : m_icons) {
        if (icon) ::DestroyIcon(icon);
        icon = nullptr;
    }
    for (CImageList& list : m_images)
        if (list.GetSafeHandle()) list.DeleteImageList();
}

BOOL CIconButtonPictures::Load(UINT normalBitmap, UINT activeBitmap, COLORREF mask) {
    Release();
    const UINT ids[2] = {normalBitmap, activeBitmap};
    for (int i = 0; i < 2; ++i) {
        CBitmap bitmap;
        if (!m_images[i].Create(kSize, kSize, ILC_COLOR24 | ILC_MASK, 1, 1) || !bitmap.LoadBitmap(ids[i]) ||
            m_images[i].Add(&bitmap, mask) < 0) {
            Release();
            return FALSE;
        }
        // The icon made here is a separate object that the caller owns, so Release has to destroy
        // it as well as the image list.
        m_icons[i] = ImageList_GetIcon(m_images[i], 0, 0);
        if (!m_icons[i]) {
            Release();
            return FALSE;
        }
    }
    return TRUE;
}

void CIconButtonPictures::Apply(CQVIconButton& button, BOOL useActive) const {
    if (!IsLoaded()) return;
    const CSize size(kSize, kSize);
    button.SetActiveIcon(size, m_icons[0], size, m_icons[1]);
    button.SetIcon2(size, m_icons[0]);
    button.SetUseActiveIcon(useActive);
}
