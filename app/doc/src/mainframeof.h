#pragma once
// The interfaces of the main frame that a page document, its template or its
// child frame opens on (CChildFrame::GetMainFrame); each is null for a null
// window.
#include "app/doc/docmainframe.h"
#include "common/frame/framebars.h"
#include "common/frame/framepages.h"
#include "win32/afxwin.h"

inline IDocMainFrame* DocFrame(CWnd* frame) { return dynamic_cast<IDocMainFrame*>(frame); }
inline IFramePages* FramePages(CWnd* frame) { return dynamic_cast<IFramePages*>(frame); }
inline IFrameBars* FrameBars(CWnd* frame) { return dynamic_cast<IFrameBars*>(frame); }
