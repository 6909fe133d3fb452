#pragma once
// Numbers, messages and records of the command bars.
//
// Messages the command bars send to their site (the frame or dialog that owns
// them), in the order a caller sees them:
//   WM_XTP_CREATECONTROL (0x285E)     wParam 0, lParam XTP_COMMANDBARS_CREATECONTROL*:
//       a control is about to be made from a menu item or a tool bar button.
//       The site may put its own control into pControl, or change controlType
//       and buttonStyle, and answers 1; 0 lets the bar make its plain control.
//   WM_XTP_AFTERCREATECONTROL (0x285F) the same record after the control was
//       added to its bar (pControl set).
//   WM_XTP_INITCOMMANDSPOPUP (0x285B) wParam 0, lParam CXTPPopupBar*: a pop-up
//       bar is about to open (the site fills or changes it).
//   WM_XTP_UNINITCOMMANDSPOPUP (0x2861) same parameters: a pop-up bar closed.
// Executing a control routes the kit's execute notification first
// (CBN_XTP_EXECUTE through OnCmdMsg, see ON_XTP_EXECUTE); when nobody handles
// it the site gets WM_COMMAND with the control's id.
#include "kit/xtptheme.h"
#include "win32/cstring.h"
#include "win32/menu.h"
#include "win32/winuser.h"

class CXTPControl;
class CXTPCommandBar;
class CXTPCommandBars;

#define WM_XTP_INITCOMMANDSPOPUP 0x285B
#define WM_XTP_CREATECONTROL 0x285E
#define WM_XTP_AFTERCREATECONTROL 0x285F
#define WM_XTP_UNINITCOMMANDSPOPUP 0x2861
// The other name programs use for the control-creation message.
#define WM_XTP_CONTROLRCREATE WM_XTP_CREATECONTROL

// The execute notification of a control (WM_NOTIFY code routed through the
// site's command routing with an NMXTPCONTROL).
#define CBN_XTP_EXECUTE 100
#define ON_XTP_EXECUTE(id, memberFxn) ON_NOTIFY(CBN_XTP_EXECUTE, id, memberFxn)
#define ON_XTP_EXECUTE_RANGE(id, idLast, memberFxn) ON_NOTIFY_RANGE(CBN_XTP_EXECUTE, id, idLast, memberFxn)

enum XTPControlType {
    xtpControlError = 0,
    xtpControlButton = 1,
    xtpControlPopup = 2,
    xtpControlButtonPopup = 3,
    xtpControlSplitButtonPopup = 4,
    xtpControlComboBox = 5,
    xtpControlEdit = 6,
    xtpControlCustom = 7,
    xtpControlLabel = 8,
    xtpControlCheckBox = 9,
    xtpControlGallery = 10,
    xtpControlRadioButton = 11,
};

enum XTPButtonStyle {
    xtpButtonAutomatic = 0,
    xtpButtonCaption = 1,
    xtpButtonIcon = 2,
    xtpButtonIconAndCaption = 3,
    xtpButtonIconAndCaptionBelow = 4,
    xtpButtonCaptionAndDescription = 5,
};

// Flags of a control (CXTPControl::SetFlags).
enum XTPControlFlags {
    xtpFlagRightAlign = 0x0001,        // sits at the far end of a stretched bar
    xtpFlagSkipFocus = 0x0002,         // the keyboard skips it
    xtpFlagLeftPopup = 0x0004,         // its pop-up opens to the left
    xtpFlagManualUpdate = 0x0008,      // no command-update (enable/check) from the routing
    xtpFlagNoMovable = 0x0010,
    xtpFlagControlStretched = 0x0020,  // takes the free length of its bar
    xtpFlagShowPopupBarTip = 0x0040,
    xtpFlagWrapRow = 0x0080,           // starts a new row
};

// Why a control is hidden (CXTPControl::SetHideFlags); visible when none is set.
enum XTPControlHideFlags {
    xtpNoHide = 0x00,
    xtpHideGeneric = 0x01,       // SetVisible(FALSE)
    xtpHideWrap = 0x02,          // does not fit its bar (shown in the "more" pop-up)
    xtpHideDocTemplate = 0x04,   // belongs to another document template
    xtpHideScroll = 0x08,
    xtpHideCustomize = 0x10,
    xtpHideExpand = 0x20,
    xtpHideDockingPosition = 0x40,   // not shown where its bar is docked now (a side)
};

// Flags of a bar (CXTPCommandBar::SetFlags, CXTPToolBar::EnableDocking).
enum XTPToolBarFlags {
    xtpFlagAlignTop = 0x0001,
    xtpFlagAlignBottom = 0x0002,
    xtpFlagAlignLeft = 0x0004,
    xtpFlagAlignRight = 0x0008,
    xtpFlagAlignAny = 0x000F,
    xtpFlagFloating = 0x0010,          // may float
    xtpFlagHideWrap = 0x0020,          // controls that do not fit go to the "more" pop-up
    xtpFlagStretched = 0x0040,         // fills its docking row alone
    xtpFlagStretchedShared = 0x0080,
    xtpFlagSmartLayout = 0x0100,
    xtpFlagHideMinimizeBox = 0x0200,   // menu bar: no MDI child buttons
    xtpFlagHideMaximizeBox = 0x0400,
    xtpFlagIsCustomizing = 0x0800,
    xtpFlagHideMDIButtons = 0x1000,
    xtpFlagAddMDISysPopup = 0x2000,
    xtpFlagBarNoMovable = 0x4000,
};

enum XTPKeyboardCuesShow {
    xtpKeyboardCuesShowAlways = 0,
    xtpKeyboardCuesShowNever = 1,
    xtpKeyboardCuesShowWindowsDefault = 2,   // while Alt is held or the keyboard is used
};

// Keys a bar is asked about (CXTPCommandBar::ProcessSpecialKey): Tab and
// Shift+Tab move on and back, Backspace, the pop-up key (Down on a pop-up
// control), Escape, Enter, Home and End.
enum XTPSpecialKey {
    xtpKeyNext = 0,
    xtpKeyPrev = 1,
    xtpKeyBack = 2,
    xtpKeyPopup = 3,
    xtpKeyEscape = 4,
    xtpKeyReturn = 5,
    xtpKeyHome = 6,
    xtpKeyEnd = 7,
};

// Answers of CXTPCommandBar::ProcessSpecialKey.
enum XTPSpecialKeyResult {
    xtpSpecialKeyUnused = 0,       // nothing done: the caller's own handling follows
    xtpSpecialKeyHandled = 1,      // done, the key goes no further
    xtpSpecialKeyPassThrough = 2,  // the focused window gets the key as it is
};

enum XTPAnimationType {
    xtpAnimateWindowsDefault = 0,
    xtpAnimateRandom = 1,
    xtpAnimateUnfold = 2,
    xtpAnimateSlide = 3,
    xtpAnimateFade = 4,
    xtpAnimateNone = 5,
};

// The record of WM_XTP_CREATECONTROL / WM_XTP_AFTERCREATECONTROL.
struct XTP_COMMANDBARS_CREATECONTROL {
    int nID = 0;                        // command id (-1 for a sub-menu item without id)
    CXTPControl* pControl = nullptr;    // out: the control the site made
    BOOL bToolBar = FALSE;              // made for a tool bar (not a menu)
    CMenu* pMenu = nullptr;             // the menu being loaded, or null
    int nIndex = 0;                     // position in the menu or button list
    CString strCaption;                 // caption of the menu item (with its '&')
    XTPControlType controlType = xtpControlButton;   // may be changed by the site
    XTPButtonStyle buttonStyle = xtpButtonAutomatic; // may be changed by the site
    CXTPCommandBar* pCommandBar = nullptr;           // the bar being filled
};

// The record of the execute notification.
struct NMXTPCONTROL {
    NMHDR hdr;
    CXTPControl* pControl;
};
