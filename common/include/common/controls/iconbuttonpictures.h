#pragma once
// The two pictures of a small picture button (CQVIconButton): the normal one
// and the one shown while the mouse is over it. Each is the first 16 x 16
// image of its bitmap, with the mask colour left out; the object keeps the
// image lists and the icons made of them for as long as the button lives.
#include "win32/afxwin.h"
#include "win32/commctrl.h"
#include "win32/ctrl.h"

class CQVIconButton;

class CIconButtonPictures {
public:
    static constexpr int kSize = 16;
    static constexpr COLORREF kMask = RGB(127, 127, 127);

    CIconButtonPictures() = default;
    CIconButtonPictures(const CIconButtonPictures&) = delete;
    CIconButtonPictures& operator=(const CIconButtonPictures&) = delete;
    ~CIconButtonPictures();

    // Builds both image lists and their icons; FALSE when either bitmap
    // cannot be read (nothing is kept then).
    BOOL Load(UINT normalBitmap, UINT activeBitmap, COLORREF mask = kMask);
    // Gives the button the normal icon and the active icon; with `useActive`
    // the button shows the active icon while the mouse is over it. Nothing
    // before a successful Load.
    void Apply(CQVIconButton& button, BOOL useActive = TRUE) const;
    BOOL IsLoaded() const { return m_icons[0] && m_icons[1]; }
    HICON GetIcon(int i) const { return i == 0 || i == 1 ? m_icons[i] : nullptr; }
    CImageList& GetImageList(int i) { return m_images[i == 1 ? 1 : 0]; }

private:
    void Release();

    CImageList m_images[2];
    HICON m_icons[2]{};
};
