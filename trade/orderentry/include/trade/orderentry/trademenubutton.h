#pragma once
// The menu bar's trade button: a picture button that asks its owner (the
// main frame) for the trade menu by posting command 6799 when clicked.
#include "kit/xtbutton.h"

class CTradeMenuButton : public CXTButton {
    DECLARE_DYNCREATE(CTradeMenuButton)
public:
    // Makes the button a child of `parent` showing bitmap `bitmapId` (the
    // button takes the bitmap's size when it loads, else it is a text button
    // as wide as `caption`); `caption` is its text.
    BOOL CreateButton(CWnd* parent, UINT bitmapId, LPCSTR caption);

protected:
    void OnClicked();
    DECLARE_MESSAGE_MAP()

private:
    CBitmap m_bitmap;
};
