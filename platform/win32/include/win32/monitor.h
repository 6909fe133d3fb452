#pragma once
// Display monitors: enumeration, the monitor of a window, point or rectangle,
// and each monitor's rectangle and work area (from Qt's screens).
#include "win32/winuser.h"

#define MONITOR_DEFAULTTONULL 0x00000000
#define MONITOR_DEFAULTTOPRIMARY 0x00000001
#define MONITOR_DEFAULTTONEAREST 0x00000002
#define MONITORINFOF_PRIMARY 0x00000001
#ifndef CCHDEVICENAME
#define CCHDEVICENAME 32
#endif

struct MONITORINFO {
    DWORD cbSize;
    RECT rcMonitor;
    RECT rcWork;
    DWORD dwFlags;
};
using LPMONITORINFO = MONITORINFO*;

struct MONITORINFOEX : MONITORINFO {
    CHAR szDevice[CCHDEVICENAME];
};
using LPMONITORINFOEX = MONITORINFOEX*;

using MONITORENUMPROC = BOOL(CALLBACK*)(HMONITOR, HDC, LPRECT, LPARAM);

// Calls `proc` for each monitor (that intersects `clip` when given), in order,
// the primary first. HDC is not used (pass NULL).
BOOL EnumDisplayMonitors(HDC hdc, LPCRECT clip, MONITORENUMPROC proc, LPARAM data);
HMONITOR MonitorFromWindow(HWND hWnd, DWORD flags);
HMONITOR MonitorFromPoint(POINT pt, DWORD flags);
HMONITOR MonitorFromRect(LPCRECT rect, DWORD flags);
// Fills MONITORINFO, or MONITORINFOEX when cbSize says so (device name
// "\\.\DISPLAYn").
BOOL GetMonitorInfo(HMONITOR monitor, LPMONITORINFO info);
