#pragma once
// The whole window surface in one include: windows and messages, message maps,
// CWnd, GDI and DCs, menus, frames, documents and views, threads and the
// application object, clipboard and monitors (with the base surface).
#include "win32/afx.h"
#include "win32/app.h"
#include "win32/clipboard.h"
#include "win32/doc.h"
#include "win32/frame.h"
#include "win32/gdi.h"
#include "win32/icon.h"
#include "win32/menu.h"
#include "win32/monitor.h"
#include "win32/msgmap.h"
#include "win32/view.h"
#include "win32/winuser.h"
#include "win32/wnd.h"
#include "win32/wnddc.h"
#include "win32/wndobject.h"
