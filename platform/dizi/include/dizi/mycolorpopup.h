#pragma once
// The colour pop-up that list cells and colour swatches open.
//
// A CMyXTColorPopup is the kit's colour pop-up with a palette of the
// caller's, opened at a rectangle (screen coordinates) and answering the
// window that opened it with a message whose number is the result:
// CPN_XT_SELENDOK (wParam the chosen colour) when a colour was picked,
// CPN_XT_SELENDCANCEL (wParam the colour it was given) when the pop-up ended
// without a choice (Escape, a click outside it). Made with `new` and
// auto-delete on, it deletes itself when it ends.
#include "kit/xtcolorpicker.h"
#include "win32/afxwin.h"

class CMyXTColorPopup : public CXTColorPopup {
    DECLARE_DYNAMIC(CMyXTColorPopup)

public:
    // `flags` is kept for the callers' sake; no value changes the pop-up.
    explicit CMyXTColorPopup(BOOL bAutoDelete = TRUE, int flags = 0);
    ~CMyXTColorPopup() override;

    // Opens at `rect` with `count` colours (at least one), the present colour
    // framed. FALSE without a parent window or colours.
    BOOL Create(const CRect& rect, CWnd* pParentWnd, int count, const COLORREF* colors, COLORREF current,
                COLORREF defaultColor);

private:
    int m_nFlags;
};
