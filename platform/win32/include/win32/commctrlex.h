#pragma once
// Further messages and styles of the tab and tree controls (commctrl.h keeps
// the common ones): the tab row's image list and the settings the tab and
// tree controls accept and leave to the look of the platform.
#include "win32/commctrl.h"

#ifndef TCS_FLATBUTTONS
#define TCS_FLATBUTTONS 0x0008
#endif
#ifndef TCS_EX_FLATSEPARATORS
#define TCS_EX_FLATSEPARATORS 0x00000001
#endif
#ifndef TCM_GETIMAGELIST
#define TCM_GETIMAGELIST (TCM_FIRST + 2)
#define TCM_SETIMAGELIST (TCM_FIRST + 3)
#endif
#ifndef TCM_SETITEMSIZE
#define TCM_SETITEMSIZE (TCM_FIRST + 41)
#endif
#ifndef TCM_SETPADDING
#define TCM_SETPADDING (TCM_FIRST + 43)
#endif
#ifndef TCM_GETTOOLTIPS
#define TCM_GETTOOLTIPS (TCM_FIRST + 45)
#endif
#ifndef TCM_SETTOOLTIPS
#define TCM_SETTOOLTIPS (TCM_FIRST + 46)
#endif
#ifndef TCM_SETMINTABWIDTH
#define TCM_SETMINTABWIDTH (TCM_FIRST + 49)
#endif
#ifndef TCM_SETEXTENDEDSTYLE
#define TCM_SETEXTENDEDSTYLE (TCM_FIRST + 52)
#endif
#ifndef TCM_GETEXTENDEDSTYLE
#define TCM_GETEXTENDEDSTYLE (TCM_FIRST + 53)
#endif
#ifndef TVM_SETITEMHEIGHT
#define TVM_SETITEMHEIGHT (TV_FIRST + 27)
#endif
#ifndef TVM_GETITEMHEIGHT
#define TVM_GETITEMHEIGHT (TV_FIRST + 28)
#endif
#ifndef TVS_NONEVENHEIGHT
#define TVS_NONEVENHEIGHT 0x4000
#endif
#ifndef WM_NOTIFYFORMAT
#define WM_NOTIFYFORMAT 0x0055
#endif
