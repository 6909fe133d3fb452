#pragma once
// The control library's owner-drawn button face: a flat button on the trade
// windows' bars that shows only when hovered, pressed or checked (a light
// face when hovered, a darker sunken one when pressed or checked).
#include "win32/afxwin.h"

void DrawDatButton(CDC* pDC, const CRect& rc, BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bChecked);
