#pragma once
// Device contexts of windows: painting in WM_PAINT (BeginPaint / CPaintDC) and
// drawing outside it (GetDC / CClientDC / CWindowDC).
//
// Every window keeps its content in an image of its own; a paint DC draws into
// it clipped to the update region, a client or window DC draws into it at any
// time, and the window shows the image (children are shown over it).
#include "win32/gdi.h"
#include "win32/wnd.h"

HDC BeginPaint(HWND hWnd, LPPAINTSTRUCT ps);
BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* ps);
// The client area's DC (hWnd NULL: a DC for measuring, not shown anywhere).
HDC GetDC(HWND hWnd);
// The whole window's DC, non-client area included.
HDC GetWindowDC(HWND hWnd);
int ReleaseDC(HWND hWnd, HDC hdc);
HWND WindowFromDC(HDC hdc);

class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* pWnd);
    ~CPaintDC() override;
    PAINTSTRUCT m_ps{};

protected:
    HWND m_hWnd;
};

class CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* pWnd);
    ~CClientDC() override;

protected:
    HWND m_hWnd;
};

class CWindowDC : public CDC {
public:
    explicit CWindowDC(CWnd* pWnd);
    ~CWindowDC() override;

protected:
    HWND m_hWnd;
};
