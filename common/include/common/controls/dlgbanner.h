#pragma once
// The banner strip of a dialog: painted by the dialog itself into the
// rectangle of one of its controls (usually a hidden place holder), a
// horizontal gradient with a light rule along its bottom edge.
#include "win32/afxwin.h"

// The banner style of the trade login dialogs.
inline constexpr int kDlgBannerTradeLogin = 7;

// The banner's two colours (left, right) of a style: style 7 the trade
// login's deep blue to sky blue; every other style the active caption's
// colours of the system.
void GetDlgBannerColors(int style, COLORREF& left, COLORREF& right);

// Paints the banner of `style` into the rectangle of control `nID` of
// `pWnd` (client coordinates of `pWnd`, the control visible or not). FALSE,
// painting nothing, when the window, the DC or the control is missing or
// the rectangle is empty.
BOOL PaintDlgBanner(CDC* pDC, CWnd* pWnd, UINT nID, int style);
