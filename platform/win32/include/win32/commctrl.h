/*
 * Supplies the vocabulary for talking to controls: almost everything here is a constant, a plain
 * record or a function declaration, and the one function with a body just wraps SendMessage. A
 * caller fills a record, marks the meaningful fields in its mask where it has one, and passes the
 * record's address in a message; the answer comes back in the same record or as the message
 * result. Notifications travel the other way, in records headed by an NMHDR, so a parent can read
 * the sender and code first and cast to the full type afterwards. Many message numbers repeat
 * between control classes, so a number means something only together with the class of the window
 * that receives it.
 */
#pragma once
// Controls as the program calls them: the window class names, styles,
// messages, notification codes and records of the standard controls (button,
// edit, static, list box, combo box, scroll bar) and the common controls (list
// view, tree view, header, tab, up-down, track bar, progress bar, date-time
// picker, IP address, rich edit). All values are the Windows values.
//
// The controls are ordinary windows of these classes: CreateWindowEx with the
// class name makes one (dialog templates do), messages drive it, and it tells
// its parent what happened with WM_COMMAND (code in the high word of wParam)
// or WM_NOTIFY (an NMHDR-headed record).
#include "win32/gdi_defs.h"
#include "win32/timeutil.h"
#include "win32/winuser.h"

// ---------------------------------------------------------------------------
// Class names
#define WC_BUTTON "Button"
#define WC_EDIT "Edit"
#define WC_STATIC "Static"
#define WC_LISTBOX "ListBox"
#define WC_COMBOBOX "ComboBox"
#define WC_SCROLLBAR "ScrollBar"
#define WC_LISTVIEW "SysListView32"
#define WC_TREEVIEW "SysTreeView32"
#define WC_HEADER "SysHeader32"
#define WC_TABCONTROL "SysTabControl32"
#define UPDOWN_CLASS "msctls_updown32"
#define TRACKBAR_CLASS "msctls_trackbar32"
#define PROGRESS_CLASS "msctls_progress32"
#define DATETIMEPICK_CLASS "SysDateTimePick32"
#define WC_IPADDRESS "SysIPAddress32"
// The two rich edit names are different window classes, so a dialog template or CreateWindowEx
// call has to spell the one it wants; the trailing A or W is part of the name and is not chosen by
// a macro.
#define RICHEDIT_CLASS "RichEdit20A"
#define MSFTEDIT_CLASS "RichEdit50W"

// Registers the control classes (done on first use of any control, and by
// every dialog); returns TRUE.
struct INITCOMMONCONTROLSEX {
    // By the Win32 convention the caller stores sizeof(INITCOMMONCONTROLSEX) here before the call.
    DWORD dwSize;
    DWORD dwICC;
};
#define ICC_LISTVIEW_CLASSES 0x00000001
#define ICC_TREEVIEW_CLASSES 0x00000002
#define ICC_BAR_CLASSES 0x00000004
#define ICC_TAB_CLASSES 0x00000008
#define ICC_UPDOWN_CLASS 0x00000010
#define ICC_PROGRESS_CLASS 0x00000020
#define ICC_DATE_CLASSES 0x00000100
#define ICC_INTERNET_CLASSES 0x00000800
#define ICC_STANDARD_CLASSES 0x00004000
// The mask covers the low eight bits: list view, tree view, bars, tabs, up-down and progress.
// ICC_DATE_CLASSES (0x100), ICC_INTERNET_CLASSES (0x800) and ICC_STANDARD_CLASSES (0x4000) lie
// above it and have to be ORed in separately.
#define ICC_WIN95_CLASSES 0x000000FF
void InitCommonControls();
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* icc);
BOOL AfxInitRichEdit();
BOOL AfxInitRichEdit2();

// ---------------------------------------------------------------------------
// Image lists: equal-sized images (cells of a bitmap) drawn by index, used by
// tree views, list views and buttons.
#define ILC_MASK 0x00000001
#define ILC_COLOR 0x00000000
// The depth flags are numbers sharing one bit field, so pick one of them. ILC_COLOR24 is 0x18,
// which is also ILC_COLOR8 | ILC_COLOR16, and ILC_COLORDDB fills the whole field; test a depth by
// comparing the masked value, not a single bit. ILC_MASK is the separate low bit and combines with
// any of them.
#define ILC_COLORDDB 0x000000FE
#define ILC_COLOR4 0x00000004
#define ILC_COLOR8 0x00000008
#define ILC_COLOR16 0x00000010
#define ILC_COLOR24 0x00000018
#define ILC_COLOR32 0x00000020
#define ILD_NORMAL 0x00000000
#define ILD_TRANSPARENT 0x00000001
#define ILD_BLEND25 0x00000002
#define ILD_BLEND50 0x00000004
#define ILD_MASK 0x00000010
// Focus and selection are just names for the two blend strengths, so ILD_FOCUS and ILD_BLEND25
// can't be told apart in a style value.
#define ILD_FOCUS ILD_BLEND25
#define ILD_SELECTED ILD_BLEND50
// The cell width fixed here decides how later bitmaps are cut. With cx = 16 a bitmap 64 pixels
// wide gives four images; added to a list that already holds three, they take indexes 3 to 6 and
// the add returns 3.
HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow);
BOOL ImageList_Destroy(HIMAGELIST himl);
int ImageList_GetImageCount(HIMAGELIST himl);
BOOL ImageList_SetImageCount(HIMAGELIST himl, UINT count);
// Adds the bitmap's cells (its width / cx images); with a mask, its white
// pixels are transparent. Returns the index of the first image, -1 on error.
int ImageList_Add(HIMAGELIST himl, HBITMAP image, HBITMAP mask);
// Pixels of `maskColor` are transparent.
int ImageList_AddMasked(HIMAGELIST himl, HBITMAP image, COLORREF maskColor);
BOOL ImageList_Replace(HIMAGELIST himl, int index, HBITMAP image, HBITMAP mask);
// Removing one image moves the later ones down by one, as on Windows, so image indexes stored in
// items past that point then name a different picture. When removing several, go from the highest
// index to the lowest.
BOOL ImageList_Remove(HIMAGELIST himl, int index);  // -1: all
COLORREF ImageList_SetBkColor(HIMAGELIST himl, COLORREF color);
COLORREF ImageList_GetBkColor(HIMAGELIST himl);
BOOL ImageList_GetIconSize(HIMAGELIST himl, int* cx, int* cy);
BOOL ImageList_Draw(HIMAGELIST himl, int index, HDC hdc, int x, int y, UINT style);
BOOL ImageList_DrawEx(HIMAGELIST himl, int index, HDC hdc, int x, int y, int dx, int dy, COLORREF bk, COLORREF fg, UINT style);
// From a bitmap resource cut into cells of cx pixels (mask colour transparent).
HIMAGELIST ImageList_LoadBitmap(HINSTANCE instance, LPCSTR bitmap, int cx, int grow, COLORREF maskColor);

// ---------------------------------------------------------------------------
// Button
#define BS_PUSHBUTTON 0x00000000L
#define BS_DEFPUSHBUTTON 0x00000001L
#define BS_CHECKBOX 0x00000002L
#define BS_AUTOCHECKBOX 0x00000003L
#define BS_RADIOBUTTON 0x00000004L
#define BS_3STATE 0x00000005L
#define BS_AUTO3STATE 0x00000006L
#define BS_GROUPBOX 0x00000007L
#define BS_USERBUTTON 0x00000008L
#define BS_AUTORADIOBUTTON 0x00000009L
#define BS_PUSHBOX 0x0000000AL
#define BS_OWNERDRAW 0x0000000BL
// The low four bits hold a button kind as a number, not as flags. BS_AUTORADIOBUTTON is 9, which
// contains the bit of BS_DEFPUSHBUTTON (1), so compare (style & BS_TYPEMASK) with a kind instead
// of testing a bit.
#define BS_TYPEMASK 0x0000000FL
#define BS_LEFTTEXT 0x00000020L
#define BS_TEXT 0x00000000L
#define BS_ICON 0x00000040L
#define BS_BITMAP 0x00000080L
#define BS_LEFT 0x00000100L
#define BS_RIGHT 0x00000200L
// Centring is the two opposite edges together: 0x100 | 0x200 horizontally, and 0x400 | 0x800 for
// BS_VCENTER. A test for BS_LEFT alone therefore also succeeds on a centred button.
#define BS_CENTER 0x00000300L
#define BS_TOP 0x00000400L
#define BS_BOTTOM 0x00000800L
#define BS_VCENTER 0x00000C00L
#define BS_PUSHLIKE 0x00001000L
#define BS_MULTILINE 0x00002000L
#define BS_NOTIFY 0x00004000L
#define BS_FLAT 0x00008000L

#define BM_GETCHECK 0x00F0
#define BM_SETCHECK 0x00F1
#define BM_GETSTATE 0x00F2
#define BM_SETSTATE 0x00F3
#define BM_SETSTYLE 0x00F4
#define BM_CLICK 0x00F5
#define BM_GETIMAGE 0x00F6
#define BM_SETIMAGE 0x00F7
// The check state is the number in the low two bits; pushed and focus are flags added above it in
// the answer to BM_GETSTATE. A checked button held down gives 0x0001 | 0x0004 = 0x0005, so mask
// with 0x0003 before comparing with BST_CHECKED.
#define BST_UNCHECKED 0x0000
#define BST_CHECKED 0x0001
#define BST_INDETERMINATE 0x0002
#define BST_PUSHED 0x0004
#define BST_FOCUS 0x0008
#ifndef IMAGE_BITMAP
// The guard tests IMAGE_BITMAP alone, so the three image kinds are defined together or not at all.
// A header that defines one of them earlier has to define the other two as well.
#define IMAGE_BITMAP 0
#define IMAGE_ICON 1
#define IMAGE_CURSOR 2
#endif

// ---------------------------------------------------------------------------
// Edit
#define ES_LEFT 0x0000L
#define ES_CENTER 0x0001L
#define ES_RIGHT 0x0002L
#define ES_MULTILINE 0x0004L
#define ES_UPPERCASE 0x0008L
#define ES_LOWERCASE 0x0010L
#define ES_PASSWORD 0x0020L
#define ES_AUTOVSCROLL 0x0040L
#define ES_AUTOHSCROLL 0x0080L
#define ES_NOHIDESEL 0x0100L
#define ES_OEMCONVERT 0x0400L
#define ES_READONLY 0x0800L
#define ES_WANTRETURN 0x1000L
#define ES_NUMBER 0x2000L

#define EN_SETFOCUS 0x0100
#define EN_KILLFOCUS 0x0200
// Windows sends EN_UPDATE before the changed text is drawn and EN_CHANGE after. Setting the edit's
// text from the EN_CHANGE handler raises the notification again, so such a handler needs a guard
// against re-entering itself.
#define EN_CHANGE 0x0300
#define EN_UPDATE 0x0400
#define EN_ERRSPACE 0x0500
#define EN_MAXTEXT 0x0501
#define EN_HSCROLL 0x0601
#define EN_VSCROLL 0x0602

#define EM_GETSEL 0x00B0
// By the Win32 convention a start of 0 with an end of -1 selects the whole text, and a start of -1
// removes the selection.
#define EM_SETSEL 0x00B1
#define EM_GETRECT 0x00B2
#define EM_SETRECT 0x00B3
#define EM_SCROLL 0x00B5
#define EM_LINESCROLL 0x00B6
#define EM_SCROLLCARET 0x00B7
#define EM_GETMODIFY 0x00B8
#define EM_SETMODIFY 0x00B9
#define EM_GETLINECOUNT 0x00BA
#define EM_LINEINDEX 0x00BB
// Takes a character index, not a line number: the answer is the length of the line containing that
// character. To measure line n, get its first character with EM_LINEINDEX and pass that on.
#define EM_LINELENGTH 0x00C1
#define EM_REPLACESEL 0x00C2
// By the Win32 convention the first WORD of the buffer holds its capacity before the call, and the
// copied line gets no terminating zero. The caller has to end the string itself, using the count
// returned.
#define EM_GETLINE 0x00C4
#define EM_LIMITTEXT 0x00C5
#define EM_SETLIMITTEXT EM_LIMITTEXT
// Input-method status of an edit (EMSIS_COMPOSITIONSTRING): what happens to a
// composition when the edit gains or loses the focus.
#define EM_SETIMESTATUS 0x00D8
#define EM_GETIMESTATUS 0x00D9
#define EMSIS_COMPOSITIONSTRING 0x0001
#define EIMES_GETCOMPSTRATONCE 0x0001
#define EIMES_CANCELCOMPSTRINFOCUS 0x0002
#define EIMES_COMPLETECOMPSTRKILLFOCUS 0x0004
#define EM_CANUNDO 0x00C6
#define EM_UNDO 0x00C7
#define EM_LINEFROMCHAR 0x00C9
#define EM_SETPASSWORDCHAR 0x00CC
#define EM_EMPTYUNDOBUFFER 0x00CD
#define EM_GETFIRSTVISIBLELINE 0x00CE
#define EM_SETREADONLY 0x00CF
#define EM_GETPASSWORDCHAR 0x00D2
#define EM_SETMARGINS 0x00D3
#define EM_GETLIMITTEXT 0x00D5
#define EM_POSFROMCHAR 0x00D6
#define EM_CHARFROMPOS 0x00D7
#define EC_LEFTMARGIN 0x0001
#define EC_RIGHTMARGIN 0x0002

// ---------------------------------------------------------------------------
// Static
#define SS_LEFT 0x00000000L
#define SS_CENTER 0x00000001L
#define SS_RIGHT 0x00000002L
#define SS_ICON 0x00000003L
#define SS_BLACKRECT 0x00000004L
#define SS_GRAYRECT 0x00000005L
#define SS_WHITERECT 0x00000006L
#define SS_BLACKFRAME 0x00000007L
#define SS_GRAYFRAME 0x00000008L
#define SS_WHITEFRAME 0x00000009L
#define SS_SIMPLE 0x0000000BL
#define SS_LEFTNOWORDWRAP 0x0000000CL
#define SS_OWNERDRAW 0x0000000DL
#define SS_BITMAP 0x0000000EL
#define SS_ETCHEDHORZ 0x00000010L
#define SS_ETCHEDVERT 0x00000011L
#define SS_ETCHEDFRAME 0x00000012L
// The low five bits are one number naming the kind of static. SS_ICON is 3, equal to SS_CENTER |
// SS_RIGHT, so kinds have to be compared after masking.
#define SS_TYPEMASK 0x0000001FL
#define SS_NOPREFIX 0x00000080L
#define SS_NOTIFY 0x00000100L
#define SS_CENTERIMAGE 0x00000200L
#define SS_SUNKEN 0x00001000L
#define SS_ENDELLIPSIS 0x00004000L
#define SS_PATHELLIPSIS 0x00008000L
// The ellipsis styles form a two-bit field: 0x4000 end, 0x8000 path, and both bits together for
// word. Mask with SS_WORDELLIPSIS and compare; testing the SS_ENDELLIPSIS bit alone also matches
// the word form.
#define SS_WORDELLIPSIS 0x0000C000L
#define STM_SETICON 0x0170
#define STM_GETICON 0x0171
#define STM_SETIMAGE 0x0172
#define STM_GETIMAGE 0x0173
#define STN_CLICKED 0
#define STN_DBLCLK 1

// ---------------------------------------------------------------------------
// List box
#define LBS_NOTIFY 0x0001L
#define LBS_SORT 0x0002L
#define LBS_NOREDRAW 0x0004L
#define LBS_MULTIPLESEL 0x0008L
#define LBS_OWNERDRAWFIXED 0x0010L
#define LBS_OWNERDRAWVARIABLE 0x0020L
#define LBS_HASSTRINGS 0x0040L
#define LBS_USETABSTOPS 0x0080L
#define LBS_NOINTEGRALHEIGHT 0x0100L
#define LBS_MULTICOLUMN 0x0200L
#define LBS_WANTKEYBOARDINPUT 0x0400L
#define LBS_EXTENDEDSEL 0x0800L
#define LBS_DISABLENOSCROLL 0x1000L
#define LBS_NODATA 0x2000L
#define LBS_NOSEL 0x4000L
#define LBS_STANDARD (LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_BORDER)

#define LB_ADDSTRING 0x0180
#define LB_INSERTSTRING 0x0181
// Later strings move down one index after a deletion, so a loop that deletes several should run
// from the last index to the first.
#define LB_DELETESTRING 0x0182
#define LB_RESETCONTENT 0x0184
#define LB_SETSEL 0x0185
// An index of -1 clears the selection in a single-selection box, and Windows answers that request
// with LB_ERR too, so the result is not a failure sign in this case.
#define LB_SETCURSEL 0x0186
#define LB_GETSEL 0x0187
#define LB_GETCURSEL 0x0188
// The message carries no buffer size. Ask LB_GETTEXTLEN first and provide room for that many
// characters plus the terminating zero; a negative length is LB_ERR and must not be used as a
// size.
#define LB_GETTEXT 0x0189
#define LB_GETTEXTLEN 0x018A
#define LB_GETCOUNT 0x018B
#define LB_SELECTSTRING 0x018C
#define LB_GETTOPINDEX 0x018E
#define LB_FINDSTRING 0x018F
#define LB_GETSELCOUNT 0x0190
#define LB_GETSELITEMS 0x0191
#define LB_SETTOPINDEX 0x0197
#define LB_GETITEMRECT 0x0198
#define LB_GETITEMDATA 0x0199
#define LB_SETITEMDATA 0x019A
#define LB_SELITEMRANGE 0x019B
#define LB_SETCARETINDEX 0x019E
#define LB_GETCARETINDEX 0x019F
#define LB_SETITEMHEIGHT 0x01A0
#define LB_GETITEMHEIGHT 0x01A1
#define LB_FINDSTRINGEXACT 0x01A2
#define LB_ITEMFROMPOINT 0x01A9
#define LB_OKAY 0
// Errors are negative because 0 is a valid index, count and item value. Test results as signed
// numbers against LB_ERR; a plain truth test would treat the first item as a failure. Item data of
// -1 looks the same as LB_ERR.
#define LB_ERR (-1)
#define LB_ERRSPACE (-2)
#define LBN_ERRSPACE (-2)
#define LBN_SELCHANGE 1
#define LBN_DBLCLK 2
#define LBN_SELCANCEL 3
#define LBN_SETFOCUS 4
#define LBN_KILLFOCUS 5
#define CLBN_CHKCHANGE 40  // a check list box's check box was toggled

// ---------------------------------------------------------------------------
// Combo box
#define CBS_SIMPLE 0x0001L
#define CBS_DROPDOWN 0x0002L
// The drop-down list kind is both lower bits together, so (style & CBS_DROPDOWN) is also true for
// it. Compare (style & 0x0003) with the kind wanted.
#define CBS_DROPDOWNLIST 0x0003L
#define CBS_OWNERDRAWFIXED 0x0010L
#define CBS_OWNERDRAWVARIABLE 0x0020L
#define CBS_AUTOHSCROLL 0x0040L
#define CBS_OEMCONVERT 0x0080L
#define CBS_SORT 0x0100L
#define CBS_HASSTRINGS 0x0200L
#define CBS_NOINTEGRALHEIGHT 0x0400L
#define CBS_DISABLENOSCROLL 0x0800L
#define CBS_UPPERCASE 0x2000L
#define CBS_LOWERCASE 0x4000L

#define CB_GETEDITSEL 0x0140
#define CB_LIMITTEXT 0x0141
#define CB_SETEDITSEL 0x0142
#define CB_ADDSTRING 0x0143
#define CB_DELETESTRING 0x0144
#define CB_GETCOUNT 0x0146
#define CB_GETCURSEL 0x0147
// As with LB_GETTEXT, no capacity is passed: size the buffer from CB_GETLBTEXTLEN plus one for the
// terminating zero.
#define CB_GETLBTEXT 0x0148
#define CB_GETLBTEXTLEN 0x0149
#define CB_INSERTSTRING 0x014A
#define CB_RESETCONTENT 0x014B
#define CB_FINDSTRING 0x014C
#define CB_SELECTSTRING 0x014D
#define CB_SETCURSEL 0x014E
#define CB_SHOWDROPDOWN 0x014F
#define CB_GETITEMDATA 0x0150
#define CB_SETITEMDATA 0x0151
#define CB_GETDROPPEDCONTROLRECT 0x0152
// On Windows the index -1 addresses the selection field and 0 or more the list items, so the two
// heights are set by separate calls.
#define CB_SETITEMHEIGHT 0x0153
#define CB_GETITEMHEIGHT 0x0154
#define CB_GETDROPPEDSTATE 0x0157
#define CB_FINDSTRINGEXACT 0x0158
#define CB_GETDROPPEDWIDTH 0x015F
#define CB_SETDROPPEDWIDTH 0x0160
#define CB_GETCOMBOBOXINFO 0x0164
#define CB_OKAY 0
#define CB_ERR (-1)
#define CB_ERRSPACE (-2)
// The notification code is -1 while the message result CB_ERRSPACE is -2; unlike the list box
// pair, the two are not interchangeable.
#define CBN_ERRSPACE (-1)
// Windows sends this for a choice made by the user, not for CB_SETCURSEL, so code that selects an
// item itself must also do the follow-up work. When it arrives, a drop-down's edit field may still
// show the old text; read the choice through CB_GETCURSEL and CB_GETLBTEXT.
#define CBN_SELCHANGE 1
#define CBN_DBLCLK 2
#define CBN_SETFOCUS 3
#define CBN_KILLFOCUS 4
#define CBN_EDITCHANGE 5
#define CBN_EDITUPDATE 6
#define CBN_DROPDOWN 7
#define CBN_CLOSEUP 8
#define CBN_SELENDOK 9
#define CBN_SELENDCANCEL 10

// ---------------------------------------------------------------------------
// Scroll bars (controls, and the bars of any window with WS_HSCROLL/WS_VSCROLL)
#define SBS_HORZ 0x0000L
#define SBS_VERT 0x0001L
#define SBM_SETPOS 0x00E0
#define SBM_GETPOS 0x00E1
#define SBM_SETRANGE 0x00E2
#define SBM_GETRANGE 0x00E3
#define SBM_ENABLE_ARROWS 0x00E4
#define SBM_SETRANGEREDRAW 0x00E6
#define SBM_SETSCROLLINFO 0x00E9
#define SBM_GETSCROLLINFO 0x00EA
#define SIF_RANGE 0x0001
#define SIF_PAGE 0x0002
#define SIF_POS 0x0004
#define SIF_DISABLENOSCROLL 0x0008
#define SIF_TRACKPOS 0x0010
// Adds up to 0x17. SIF_DISABLENOSCROLL (0x08) is left out because it asks for a behaviour instead
// of naming a field, so it has to be ORed in where wanted.
#define SIF_ALL (SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS)
#define ESB_ENABLE_BOTH 0x0000
#define ESB_DISABLE_BOTH 0x0003
// One record for both directions: fMask says which fields to apply or to fetch, and the others are
// left out of the exchange. Set cbSize and fMask before either call.
struct SCROLLINFO {
    UINT cbSize;
    UINT fMask;
    int nMin;
    int nMax;
    // A page size makes the last reachable position smaller than nMax: by the Win32 rule it is
    // nMax - nPage + 1. With nMin 0, nMax 99 and nPage 10 the thumb stops at 90, where items 90 to
    // 99 are in view.
    UINT nPage;
    int nPos;
    // The thumb's place during a drag. It is read with SIF_TRACKPOS and is not taken from the
    // record when setting; being 32 bits wide, it also serves ranges too large for the 16-bit
    // position in WM_HSCROLL and WM_VSCROLL.
    int nTrackPos;
};
using LPSCROLLINFO = SCROLLINFO*;
using LPCSCROLLINFO = const SCROLLINFO*;

// The bars of a window (nBar SB_HORZ / SB_VERT) or of a scroll-bar control
// (SB_CTL). Setting a range on a window's bar shows it (the client area
// shrinks by the bar); an empty range hides it unless SIF_DISABLENOSCROLL.
// Moving a bar sends WM_HSCROLL / WM_VSCROLL (SB_ codes) to the window, or to
// the control's parent for a control.
int SetScrollInfo(HWND hWnd, int nBar, LPCSCROLLINFO info, BOOL redraw);
BOOL GetScrollInfo(HWND hWnd, int nBar, LPSCROLLINFO info);
int SetScrollPos(HWND hWnd, int nBar, int pos, BOOL redraw);
int GetScrollPos(HWND hWnd, int nBar);
BOOL SetScrollRange(HWND hWnd, int nBar, int minPos, int maxPos, BOOL redraw);
BOOL GetScrollRange(HWND hWnd, int nBar, LPINT minPos, LPINT maxPos);
BOOL ShowScrollBar(HWND hWnd, int nBar, BOOL show);
BOOL EnableScrollBar(HWND hWnd, UINT sbFlags, UINT arrows);
// Moves the client area's pixels by (dx, dy) and invalidates what was uncovered
// (the layer repaints; the children move with it when SW_SCROLLCHILDREN).
#define SW_SCROLLCHILDREN 0x0001
// These flags go to ScrollWindowEx alone, since ScrollWindow has no flags parameter. They share
// the SW_ prefix and small values with the ShowWindow commands, so one kind passed for the other
// would still compile.
#define SW_INVALIDATE 0x0002
#define SW_ERASE 0x0004
BOOL ScrollWindow(HWND hWnd, int dx, int dy, const RECT* scrollRect, const RECT* clipRect);
int ScrollWindowEx(HWND hWnd, int dx, int dy, const RECT* scrollRect, const RECT* clipRect, HRGN update,
                   LPRECT updateRect, UINT flags);

// ---------------------------------------------------------------------------
// Common notification records
#define NM_KEYDOWN (NM_FIRST - 15)
#define LPSTR_TEXTCALLBACK (reinterpret_cast<LPSTR>(static_cast<LONG_PTR>(-1)))
// The image counterpart of LPSTR_TEXTCALLBACK: the item stores a marker and the control asks its
// parent when it draws. Both markers are negative, so check for them before using iImage as an
// index; the text marker is an address of all one bits and must be compared before the pointer is
// read.
#define I_IMAGECALLBACK (-1)
#define I_IMAGENONE (-2)

// Painting runs as a dialogue: the control sends this record at each stage it was asked to report,
// and the handler's CDRF_ result decides what comes next. Returning CDRF_NOTIFYITEMDRAW at
// CDDS_PREPAINT brings the item stages; returning CDRF_DODEFAULT there ends the dialogue for that
// paint cycle.
struct NMCUSTOMDRAW {
    NMHDR hdr;
    DWORD dwDrawStage;
    HDC hdc;
    RECT rc;
    DWORD_PTR dwItemSpec;
    UINT uItemState;
    LPARAM lItemlParam;
};
using LPNMCUSTOMDRAW = NMCUSTOMDRAW*;
#define CDDS_PREPAINT 0x00000001
#define CDDS_POSTPAINT 0x00000002
// The base stages are numbers, not flags: this one equals CDDS_PREPAINT | CDDS_POSTPAINT. Compare
// the whole dwDrawStage. CDDS_ITEM and CDDS_SUBITEM are added on top, so the start of a subitem is
// 0x10000 | 0x20000 | 0x1 = 0x30001.
#define CDDS_PREERASE 0x00000003
#define CDDS_POSTERASE 0x00000004
#define CDDS_ITEM 0x00010000
#define CDDS_ITEMPREPAINT (CDDS_ITEM | CDDS_PREPAINT)
#define CDDS_ITEMPOSTPAINT (CDDS_ITEM | CDDS_POSTPAINT)
#define CDDS_SUBITEM 0x00020000
#define CDRF_DODEFAULT 0x00000000
#define CDRF_NEWFONT 0x00000002
#define CDRF_SKIPDEFAULT 0x00000004
#define CDRF_NOTIFYPOSTPAINT 0x00000010
#define CDRF_NOTIFYITEMDRAW 0x00000020
// Has the same value as CDRF_NOTIFYITEMDRAW; the stage being answered tells them apart. Returned
// at CDDS_PREPAINT it asks for items, and returned at CDDS_ITEMPREPAINT it asks for subitems.
#define CDRF_NOTIFYSUBITEMDRAW 0x00000020
#define CDRF_NOTIFYPOSTERASE 0x00000040
#define CDIS_SELECTED 0x0001
#define CDIS_GRAYED 0x0002
#define CDIS_DISABLED 0x0004
#define CDIS_CHECKED 0x0008
#define CDIS_FOCUS 0x0010
#define CDIS_DEFAULT 0x0020
#define CDIS_HOT 0x0040

struct NMKEY {
    NMHDR hdr;
    UINT nVKey;
    UINT uFlags;
};

// ---------------------------------------------------------------------------
// Header
#define HDS_HORZ 0x0000
#define HDS_BUTTONS 0x0002
#define HDS_HOTTRACK 0x0004
#define HDS_HIDDEN 0x0008
#define HDS_DRAGDROP 0x0040
#define HDS_FULLDRAG 0x0080
#define HDM_FIRST 0x1200
#define HDM_GETITEMCOUNT (HDM_FIRST + 0)
#define HDM_INSERTITEM (HDM_FIRST + 1)
#define HDM_DELETEITEM (HDM_FIRST + 2)
#define HDM_GETITEM (HDM_FIRST + 3)
#define HDM_SETITEM (HDM_FIRST + 4)
#define HDM_LAYOUT (HDM_FIRST + 5)
#define HDM_HITTEST (HDM_FIRST + 6)
#define HDM_GETITEMRECT (HDM_FIRST + 7)
#define HDM_ORDERTOINDEX (HDM_FIRST + 15)
#define HDM_GETORDERARRAY (HDM_FIRST + 17)
#define HDM_SETORDERARRAY (HDM_FIRST + 18)
#define HDI_WIDTH 0x0001
// Width and height share one mask bit because they share the field cxy, whose meaning follows the
// header's orientation.
#define HDI_HEIGHT HDI_WIDTH
#define HDI_TEXT 0x0002
#define HDI_FORMAT 0x0004
#define HDI_LPARAM 0x0008
#define HDI_BITMAP 0x0010
#define HDI_IMAGE 0x0020
#define HDI_ORDER 0x0080
#define HDF_LEFT 0x0000
#define HDF_RIGHT 0x0001
#define HDF_CENTER 0x0002
#define HDF_JUSTIFYMASK 0x0003
#define HDF_SORTDOWN 0x0200
#define HDF_SORTUP 0x0400
#define HDF_IMAGE 0x0800
#define HDF_BITMAP 0x2000
#define HDF_STRING 0x4000
#define HDF_OWNERDRAW 0x8000
#define HHT_NOWHERE 0x0001
#define HHT_ONHEADER 0x0002
#define HHT_ONDIVIDER 0x0004
// The mask names the fields that count, in both directions. When text is fetched, pszText has to
// point to the caller's buffer and cchTextMax give its size; when it is set, pszText is the string
// itself.
struct HDITEM {
    UINT mask;
    int cxy;
    LPSTR pszText;
    HBITMAP hbm;
    int cchTextMax;
    int fmt;
    LPARAM lParam;
    int iImage;
    int iOrder;
};
using LPHDITEM = HDITEM*;
using HDITEMA = HDITEM;
// Used with HDM_LAYOUT: prc brings in the area available, and the control writes the place the
// header should take into pwpos and shrinks the rectangle by it. Both pointers must refer to live
// objects during the call.
struct HDLAYOUT {
    RECT* prc;
    WINDOWPOS* pwpos;
};
using LPHDLAYOUT = HDLAYOUT*;
struct HDHITTESTINFO {
    POINT pt;
    UINT flags;
    int iItem;
};
struct NMHEADER {
    NMHDR hdr;
    int iItem;
    int iButton;
    HDITEM* pitem;
};
using LPNMHEADER = NMHEADER*;
using HD_NOTIFY = NMHEADER;
// Codes count down from an unsigned zero, so they wrap to large values: 0U - 300U is 4294966996
// and HDN_ITEMCLICK, two lower, is 4294966994. Compare them as unsigned. Each control family
// starts at its own base, which keeps the codes distinct within one WM_NOTIFY handler.
#define HDN_FIRST (0U - 300U)
#define HDN_ITEMCHANGING (HDN_FIRST - 0)
#define HDN_ITEMCHANGED (HDN_FIRST - 1)
#define HDN_ITEMCLICK (HDN_FIRST - 2)
#define HDN_ITEMDBLCLICK (HDN_FIRST - 3)
#define HDN_DIVIDERDBLCLICK (HDN_FIRST - 5)
#define HDN_BEGINTRACK (HDN_FIRST - 6)
#define HDN_ENDTRACK (HDN_FIRST - 7)
#define HDN_TRACK (HDN_FIRST - 8)

// ---------------------------------------------------------------------------
// List view
#define LVS_ICON 0x0000
#define LVS_REPORT 0x0001
#define LVS_SMALLICON 0x0002
#define LVS_LIST 0x0003
// The view is a two-bit number and LVS_LIST (3) contains the bit of LVS_REPORT (1). Test (style &
// LVS_TYPEMASK) == LVS_REPORT, or a list view in list mode passes as a report.
#define LVS_TYPEMASK 0x0003
#define LVS_SINGLESEL 0x0004
#define LVS_SHOWSELALWAYS 0x0008
#define LVS_SORTASCENDING 0x0010
#define LVS_SORTDESCENDING 0x0020
// Decides ownership of the image lists. By the Windows rule a list view destroys its lists with
// itself unless this style is set; leave it out when several controls use one list and the others
// are left with a dead handle.
#define LVS_SHAREIMAGELISTS 0x0040
#define LVS_NOLABELWRAP 0x0080
#define LVS_AUTOARRANGE 0x0100
#define LVS_EDITLABELS 0x0200
#define LVS_OWNERDRAWFIXED 0x0400
// The control holds no item data in this mode. It learns the number of items through
// LVM_SETITEMCOUNT and asks the parent with LVN_GETDISPINFO for what it needs to show, so the
// program's own data must stay in step with that count.
#define LVS_OWNERDATA 0x1000
#define LVS_NOSCROLL 0x2000
#define LVS_NOCOLUMNHEADER 0x4000
#define LVS_NOSORTHEADER 0x8000
// The extended styles are a separate set sent with LVM_SETEXTENDEDLISTVIEWSTYLE and not part of
// the window style. Their values overlap the ordinary ones: 0x0001 is grid lines here and
// LVS_REPORT there.
#define LVS_EX_GRIDLINES 0x00000001
#define LVS_EX_SUBITEMIMAGES 0x00000002
#define LVS_EX_CHECKBOXES 0x00000004
#define LVS_EX_TRACKSELECT 0x00000008
#define LVS_EX_HEADERDRAGDROP 0x00000010
#define LVS_EX_FULLROWSELECT 0x00000020
#define LVS_EX_ONECLICKACTIVATE 0x00000040
#define LVS_EX_TWOCLICKACTIVATE 0x00000080
#define LVS_EX_FLATSB 0x00000100
#define LVS_EX_INFOTIP 0x00000400
#define LVS_EX_LABELTIP 0x00004000
#define LVS_EX_DOUBLEBUFFER 0x00010000

#define LVM_FIRST 0x1000
#define LVM_GETBKCOLOR (LVM_FIRST + 0)
#define LVM_SETBKCOLOR (LVM_FIRST + 1)
#define LVM_GETIMAGELIST (LVM_FIRST + 2)
#define LVM_SETIMAGELIST (LVM_FIRST + 3)
#define LVSIL_NORMAL 0
#define LVSIL_SMALL 1
#define LVSIL_STATE 2
#define LVM_GETITEMCOUNT (LVM_FIRST + 4)
#define LVM_GETITEM (LVM_FIRST + 5)
#define LVM_SETITEM (LVM_FIRST + 6)
#define LVM_INSERTITEM (LVM_FIRST + 7)
#define LVM_DELETEITEM (LVM_FIRST + 8)
#define LVM_DELETEALLITEMS (LVM_FIRST + 9)
// The search begins after the index given, so -1 starts at the top. To walk a selection, pass -1
// with LVNI_SELECTED, then pass each result back in until -1 returns.
#define LVM_GETNEXTITEM (LVM_FIRST + 12)
#define LVM_FINDITEM (LVM_FIRST + 13)
// By the Win32 convention the rectangle is also an input: its left field holds an LVIR_ code on
// entry, saying which part to measure, and is overwritten by the answer.
#define LVM_GETITEMRECT (LVM_FIRST + 14)
#define LVM_HITTEST (LVM_FIRST + 18)
#define LVM_ENSUREVISIBLE (LVM_FIRST + 19)
#define LVM_SCROLL (LVM_FIRST + 20)
#define LVM_REDRAWITEMS (LVM_FIRST + 21)
#define LVM_GETCOLUMN (LVM_FIRST + 25)
#define LVM_SETCOLUMN (LVM_FIRST + 26)
#define LVM_INSERTCOLUMN (LVM_FIRST + 27)
#define LVM_DELETECOLUMN (LVM_FIRST + 28)
#define LVM_GETCOLUMNWIDTH (LVM_FIRST + 29)
#define LVM_SETCOLUMNWIDTH (LVM_FIRST + 30)
#define LVM_GETHEADER (LVM_FIRST + 31)
#define LVM_GETTEXTCOLOR (LVM_FIRST + 35)
#define LVM_SETTEXTCOLOR (LVM_FIRST + 36)
#define LVM_GETTEXTBKCOLOR (LVM_FIRST + 37)
#define LVM_SETTEXTBKCOLOR (LVM_FIRST + 38)
#define LVM_GETTOPINDEX (LVM_FIRST + 39)
#define LVM_GETCOUNTPERPAGE (LVM_FIRST + 40)
#define LVM_UPDATE (LVM_FIRST + 42)
#define LVM_SETITEMSTATE (LVM_FIRST + 43)
#define LVM_GETITEMSTATE (LVM_FIRST + 44)
#define LVM_GETITEMTEXT (LVM_FIRST + 45)
#define LVM_SETITEMTEXT (LVM_FIRST + 46)
#define LVM_SETITEMCOUNT (LVM_FIRST + 47)
// The comparison function receives the two items' lParam values, not their indexes, plus one value
// passed through from the caller. Items therefore need an lParam that leads to their data, and
// indexes saved before the sort are stale after it.
#define LVM_SORTITEMS (LVM_FIRST + 48)
#define LVM_GETSELECTEDCOUNT (LVM_FIRST + 50)
// In Windows wParam is a mask of the bits to change and lParam has their new values; a zero mask
// replaces the whole set.
#define LVM_SETEXTENDEDLISTVIEWSTYLE (LVM_FIRST + 54)
#define LVM_GETEXTENDEDLISTVIEWSTYLE (LVM_FIRST + 55)
#define LVM_GETSUBITEMRECT (LVM_FIRST + 56)
#define LVM_SUBITEMHITTEST (LVM_FIRST + 57)
#define LVM_GETSELECTIONMARK (LVM_FIRST + 66)
#define LVM_SETSELECTIONMARK (LVM_FIRST + 67)

#define LVIF_TEXT 0x0001
#define LVIF_IMAGE 0x0002
#define LVIF_PARAM 0x0004
#define LVIF_STATE 0x0008
#define LVIF_INDENT 0x0010
#define LVIF_NORECOMPUTE 0x0800
#define LVIF_DI_SETITEM 0x1000
#define LVIS_FOCUSED 0x0001
#define LVIS_SELECTED 0x0002
#define LVIS_CUT 0x0004
#define LVIS_DROPHILITED 0x0008
#define LVIS_OVERLAYMASK 0x0F00
#define LVIS_STATEIMAGEMASK 0xF000
// Shifts an index into the four bits of LVIS_STATEIMAGEMASK: 1 gives 0x1000 and 2 gives 0x2000.
// Image numbers are one-based, with 0 for no image, and 15 is the highest that fits. With
// LVS_EX_CHECKBOXES image 1 is the empty box and 2 the checked one.
#define INDEXTOSTATEIMAGEMASK(i) ((i) << 12)
#define LVNI_ALL 0x0000
#define LVNI_FOCUSED 0x0001
#define LVNI_SELECTED 0x0002
#define LVNI_ABOVE 0x0100
#define LVNI_BELOW 0x0200
#define LVCF_FMT 0x0001
#define LVCF_WIDTH 0x0002
#define LVCF_TEXT 0x0004
#define LVCF_SUBITEM 0x0008
#define LVCF_IMAGE 0x0010
#define LVCF_ORDER 0x0020
#define LVCFMT_LEFT 0x0000
#define LVCFMT_RIGHT 0x0001
#define LVCFMT_CENTER 0x0002
#define LVCFMT_JUSTIFYMASK 0x0003
// Negative widths are requests, not sizes: this one fits the contents, and the next also takes the
// heading text into account.
#define LVSCW_AUTOSIZE (-1)
#define LVSCW_AUTOSIZE_USEHEADER (-2)
#define LVSICF_NOINVALIDATEALL 0x0001
#define LVSICF_NOSCROLL 0x0002
#define LVIR_BOUNDS 0
#define LVIR_ICON 1
#define LVIR_LABEL 2
#define LVIR_SELECTBOUNDS 3
#define LVHT_NOWHERE 0x0001
#define LVHT_ONITEMICON 0x0002
#define LVHT_ONITEMLABEL 0x0004
#define LVHT_ONITEMSTATEICON 0x0008
#define LVHT_ONITEM (LVHT_ONITEMICON | LVHT_ONITEMLABEL | LVHT_ONITEMSTATEICON)
// Shares the value 0x0008 with LVHT_ONITEMSTATEICON, so the flag alone does not say whether a
// point is above the list or on a check box. Look at iItem too, which is -1 when no item was hit.
#define LVHT_ABOVE 0x0008
#define LVHT_BELOW 0x0010
#define LVHT_TORIGHT 0x0020
#define LVHT_TOLEFT 0x0040
#define LVFI_PARAM 0x0001
#define LVFI_STRING 0x0002
#define LVFI_PARTIAL 0x0008
#define LVFI_WRAP 0x0020

// Also serves both directions, with mask choosing the fields. Set iItem and iSubItem regardless of
// the mask, since they say which cell is meant; subitem 0 is the item itself.
struct LVITEM {
    UINT mask;
    int iItem;
    int iSubItem;
    UINT state;
    // Limits which state bits are touched. To select an item without disturbing its focus or check
    // box, set state and stateMask both to LVIS_SELECTED; to deselect, keep the mask and set state
    // to 0.
    UINT stateMask;
    // May hold LPSTR_TEXTCALLBACK instead of an address when an item is set. When text is fetched,
    // it names a buffer of cchTextMax characters supplied by the caller.
    LPSTR pszText;
    int cchTextMax;
    int iImage;
    LPARAM lParam;
    int iIndent;
};
using LVITEMA = LVITEM;
using LPLVITEM = LVITEM*;
using LV_ITEM = LVITEM;
struct LVCOLUMN {
    UINT mask;
    int fmt;
    int cx;
    LPSTR pszText;
    int cchTextMax;
    int iSubItem;
    int iImage;
    int iOrder;
};
using LVCOLUMNA = LVCOLUMN;
using LPLVCOLUMN = LVCOLUMN*;
using LV_COLUMN = LVCOLUMN;
struct LVFINDINFO {
    UINT flags;
    LPCSTR psz;
    LPARAM lParam;
    POINT pt;
    UINT vkDirection;
};
struct LVHITTESTINFO {
    POINT pt;
    UINT flags;
    int iItem;
    int iSubItem;
};
using LPLVHITTESTINFO = LVHITTESTINFO*;
struct NMLISTVIEW {
    NMHDR hdr;
    int iItem;
    int iSubItem;
    // Compare with uOldState to find what really changed: old 0 and new LVIS_SELECTED means
    // selected just now. A move of the selection produces one notice for the item that lost it and
    // one for the item that gained it.
    UINT uNewState;
    UINT uOldState;
    UINT uChanged;
    POINT ptAction;
    LPARAM lParam;
};
using LPNMLISTVIEW = NMLISTVIEW*;
using NM_LISTVIEW = NMLISTVIEW;
using NMLV = NMLISTVIEW;
// The fields up to lParam match NMLISTVIEW in type and order, and uKeyFlags is added after them,
// so keep the two in step when changing either.
struct NMITEMACTIVATE {
    NMHDR hdr;
    int iItem;
    int iSubItem;
    UINT uNewState;
    UINT uOldState;
    UINT uChanged;
    POINT ptAction;
    LPARAM lParam;
    UINT uKeyFlags;
};
using LPNMITEMACTIVATE = NMITEMACTIVATE*;
// With LVN_GETDISPINFO the handler looks at item.mask and fills just the fields asked for. For
// text it can copy into pszText within cchTextMax, or point pszText at a string that outlives the
// notification.
struct NMLVDISPINFO {
    NMHDR hdr;
    LVITEM item;
};
using LV_DISPINFO = NMLVDISPINFO;
struct NMLVKEYDOWN {
    NMHDR hdr;
    WORD wVKey;
    UINT flags;
};
using LPNMLVKEYDOWN = NMLVKEYDOWN*;
using LV_KEYDOWN = NMLVKEYDOWN;
struct NMLVCACHEHINT {
    NMHDR hdr;
    int iFrom;
    int iTo;
};
// The common record comes first, so the same lParam can be read as an NMHDR, an NMCUSTOMDRAW or
// this type. Colours written to clrText and clrTextBk in the prepaint stage are used for the item
// or subitem about to be drawn.
struct NMLVCUSTOMDRAW {
    NMCUSTOMDRAW nmcd;
    COLORREF clrText;
    COLORREF clrTextBk;
    int iSubItem;
};
using LPNMLVCUSTOMDRAW = NMLVCUSTOMDRAW*;
using PFNLVCOMPARE = int(CALLBACK*)(LPARAM, LPARAM, LPARAM);

#define LVN_FIRST (0U - 100U)
#define LVN_ITEMCHANGING (LVN_FIRST - 0)
#define LVN_ITEMCHANGED (LVN_FIRST - 1)
#define LVN_INSERTITEM (LVN_FIRST - 2)
#define LVN_DELETEITEM (LVN_FIRST - 3)
#define LVN_DELETEALLITEMS (LVN_FIRST - 4)
#define LVN_COLUMNCLICK (LVN_FIRST - 8)
#define LVN_BEGINDRAG (LVN_FIRST - 9)
#define LVN_ODCACHEHINT (LVN_FIRST - 13)
#define LVN_ITEMACTIVATE (LVN_FIRST - 14)
#define LVN_GETDISPINFO (LVN_FIRST - 50)
#define LVN_SETDISPINFO (LVN_FIRST - 51)
#define LVN_ODFINDITEM (LVN_FIRST - 52)
#define LVN_KEYDOWN (LVN_FIRST - 55)

// ---------------------------------------------------------------------------
// Tree view
#define TVI_ROOT (reinterpret_cast<HTREEITEM>(static_cast<ULONG_PTR>(-0x10000)))
// The insertion markers, like TVI_ROOT, are small negative numbers turned into handles; on a
// 64-bit build -0x0FFFF becomes 0xFFFFFFFFFFFF0001. They stand for a position and not an item, so
// they must be recognised before a handle is treated as a real node.
#define TVI_FIRST (reinterpret_cast<HTREEITEM>(static_cast<ULONG_PTR>(-0x0FFFF)))
#define TVI_LAST (reinterpret_cast<HTREEITEM>(static_cast<ULONG_PTR>(-0x0FFFE)))
#define TVI_SORT (reinterpret_cast<HTREEITEM>(static_cast<ULONG_PTR>(-0x0FFFD)))
#define TVS_HASBUTTONS 0x0001
#define TVS_HASLINES 0x0002
#define TVS_LINESATROOT 0x0004
#define TVS_EDITLABELS 0x0008
#define TVS_DISABLEDRAGDROP 0x0010
#define TVS_SHOWSELALWAYS 0x0020
#define TVS_CHECKBOXES 0x0100
#define TVS_TRACKSELECT 0x0200
#define TVS_SINGLEEXPAND 0x0400
#define TVS_FULLROWSELECT 0x1000
#define TV_FIRST 0x1100
#define TVM_INSERTITEM (TV_FIRST + 0)
#define TVM_DELETEITEM (TV_FIRST + 1)
#define TVM_EXPAND (TV_FIRST + 2)
// By the Win32 convention the caller writes the item's handle into the start of the rectangle
// before sending, and the control replaces it with the coordinates.
#define TVM_GETITEMRECT (TV_FIRST + 4)
#define TVM_GETCOUNT (TV_FIRST + 5)
#define TVM_GETIMAGELIST (TV_FIRST + 8)
#define TVM_SETIMAGELIST (TV_FIRST + 9)
#define TVSIL_NORMAL 0
#define TVSIL_STATE 2
#define TVM_GETNEXTITEM (TV_FIRST + 10)
#define TVM_SELECTITEM (TV_FIRST + 11)
#define TVM_GETITEM (TV_FIRST + 12)
#define TVM_SETITEM (TV_FIRST + 13)
#define TVM_GETVISIBLECOUNT (TV_FIRST + 16)
#define TVM_HITTEST (TV_FIRST + 17)
#define TVM_SORTCHILDREN (TV_FIRST + 19)
#define TVM_ENSUREVISIBLE (TV_FIRST + 20)
#define TVM_GETITEMSTATE (TV_FIRST + 39)
// One message walks the whole tree with these codes: start at TVGN_ROOT, go down with TVGN_CHILD
// and across with TVGN_NEXT until null. When deleting along the way, fetch the next sibling before
// removing the current item.
#define TVGN_ROOT 0x0000
#define TVGN_NEXT 0x0001
#define TVGN_PREVIOUS 0x0002
#define TVGN_PARENT 0x0003
#define TVGN_CHILD 0x0004
#define TVGN_FIRSTVISIBLE 0x0005
#define TVGN_NEXTVISIBLE 0x0006
#define TVGN_PREVIOUSVISIBLE 0x0007
#define TVGN_DROPHILITE 0x0008
#define TVGN_CARET 0x0009
#define TVE_COLLAPSE 0x0001
#define TVE_EXPAND 0x0002
// Toggle is collapse and expand combined (1 | 2), so compare action codes as whole numbers.
#define TVE_TOGGLE 0x0003
#define TVIF_TEXT 0x0001
#define TVIF_IMAGE 0x0002
#define TVIF_PARAM 0x0004
#define TVIF_STATE 0x0008
#define TVIF_HANDLE 0x0010
#define TVIF_SELECTEDIMAGE 0x0020
#define TVIF_CHILDREN 0x0040
#define TVIS_SELECTED 0x0002
#define TVIS_BOLD 0x0010
#define TVIS_EXPANDED 0x0020
#define TVIS_EXPANDEDONCE 0x0040
#define TVIS_STATEIMAGEMASK 0xF000
#define TVC_UNKNOWN 0x0000
#define TVC_BYMOUSE 0x0001
#define TVC_BYKEYBOARD 0x0002
#define TVHT_NOWHERE 0x0001
#define TVHT_ONITEMICON 0x0002
#define TVHT_ONITEMLABEL 0x0004
#define TVHT_ONITEMINDENT 0x0008
#define TVHT_ONITEMBUTTON 0x0010
#define TVHT_ONITEMRIGHT 0x0020
#define TVHT_ONITEMSTATEICON 0x0040
// Comes to 0x46 and leaves out the indent, the button and the space to the right. A click on the
// expand button therefore does not count as a click on the item.
#define TVHT_ONITEM (TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON)
struct TVITEM {
    UINT mask;
    HTREEITEM hItem;
    UINT state;
    UINT stateMask;
    LPSTR pszText;
    int cchTextMax;
    int iImage;
    int iSelectedImage;
    int cChildren;
    LPARAM lParam;
};
using TVITEMA = TVITEM;
using LPTVITEM = TVITEM*;
using TV_ITEM = TVITEM;
// hParent and hInsertAfter accept the TVI_ markers as well as real handles, and item.mask must
// name the fields being supplied.
struct TVINSERTSTRUCT {
    HTREEITEM hParent;
    HTREEITEM hInsertAfter;
    TVITEM item;
};
using LPTVINSERTSTRUCT = TVINSERTSTRUCT*;
using TV_INSERTSTRUCT = TVINSERTSTRUCT;
struct TVHITTESTINFO {
    POINT pt;
    UINT flags;
    HTREEITEM hItem;
};
// For a selection change itemOld and itemNew describe the two ends of the move, and either handle
// can be null when there was no item on that side. Expand notices describe the affected item in
// itemNew, with a TVE_ code in action.
struct NMTREEVIEW {
    NMHDR hdr;
    UINT action;
    TVITEM itemOld;
    TVITEM itemNew;
    POINT ptDrag;
};
using LPNMTREEVIEW = NMTREEVIEW*;
using NM_TREEVIEW = NMTREEVIEW;
struct NMTVKEYDOWN {
    NMHDR hdr;
    WORD wVKey;
    UINT flags;
};
#define TVN_FIRST (0U - 400U)
#define TVN_SELCHANGING (TVN_FIRST - 1)
#define TVN_SELCHANGED (TVN_FIRST - 2)
#define TVN_GETDISPINFO (TVN_FIRST - 3)
#define TVN_ITEMEXPANDING (TVN_FIRST - 5)
#define TVN_ITEMEXPANDED (TVN_FIRST - 6)
#define TVN_DELETEITEM (TVN_FIRST - 9)
#define TVN_KEYDOWN (TVN_FIRST - 12)

// ---------------------------------------------------------------------------
// Tab control
#define TCS_TABS 0x0000
#define TCS_BOTTOM 0x0002
#define TCS_BUTTONS 0x0100
#define TCS_MULTILINE 0x0200
#define TCS_FIXEDWIDTH 0x0400
#define TCS_OWNERDRAWFIXED 0x2000
#define TCS_FOCUSNEVER 0x8000
#define TCM_FIRST 0x1300
#define TCM_GETITEMCOUNT (TCM_FIRST + 4)
#define TCM_GETITEM (TCM_FIRST + 5)
#define TCM_SETITEM (TCM_FIRST + 6)
#define TCM_INSERTITEM (TCM_FIRST + 7)
#define TCM_DELETEITEM (TCM_FIRST + 8)
#define TCM_DELETEALLITEMS (TCM_FIRST + 9)
#define TCM_GETITEMRECT (TCM_FIRST + 10)
#define TCM_GETCURSEL (TCM_FIRST + 11)
#define TCM_SETCURSEL (TCM_FIRST + 12)
// Converts in both directions by wParam: TRUE turns a wanted page area into the control's window
// rectangle, and FALSE turns the window rectangle into the area left for the page.
#define TCM_ADJUSTRECT (TCM_FIRST + 40)
#define TCM_GETCURFOCUS (TCM_FIRST + 47)
#define TCM_SETCURFOCUS (TCM_FIRST + 48)
#define TCIF_TEXT 0x0001
#define TCIF_IMAGE 0x0002
#define TCIF_PARAM 0x0008
#define TCIF_STATE 0x0010
struct TCITEM {
    UINT mask;
    DWORD dwState;
    DWORD dwStateMask;
    LPSTR pszText;
    int cchTextMax;
    int iImage;
    LPARAM lParam;
};
using TCITEMA = TCITEM;
using TC_ITEM = TCITEM;
#define TCN_FIRST (0U - 550U)
#define TCN_KEYDOWN (TCN_FIRST - 0)
#define TCN_SELCHANGE (TCN_FIRST - 1)
// Sent before the move, when TCM_GETCURSEL still gives the old tab, and a nonzero answer keeps
// that tab. TCN_SELCHANGE follows once the new one is current. On Windows TCM_SETCURSEL sends
// neither, so code that switches tabs must swap the pages itself.
#define TCN_SELCHANGING (TCN_FIRST - 2)

// ---------------------------------------------------------------------------
// Up-down (spin)
#define UDS_WRAP 0x0001
#define UDS_SETBUDDYINT 0x0002
#define UDS_ALIGNRIGHT 0x0004
#define UDS_ALIGNLEFT 0x0008
#define UDS_AUTOBUDDY 0x0010
#define UDS_ARROWKEYS 0x0020
#define UDS_HORZ 0x0040
#define UDS_NOTHOUSANDS 0x0080
// Packs both limits into the 16-bit halves of lParam, the upper limit in the low word, so values
// have to stay between UD_MINVAL and UD_MAXVAL (-32767 to 32767). Use UDM_SETRANGE32 beyond that.
#define UDM_SETRANGE (WM_USER + 101)
#define UDM_GETRANGE (WM_USER + 102)
#define UDM_SETPOS (WM_USER + 103)
#define UDM_GETPOS (WM_USER + 104)
#define UDM_SETBUDDY (WM_USER + 105)
#define UDM_GETBUDDY (WM_USER + 106)
#define UDM_SETACCEL (WM_USER + 107)
#define UDM_GETACCEL (WM_USER + 108)
#define UDM_SETBASE (WM_USER + 109)
#define UDM_GETBASE (WM_USER + 110)
#define UDM_SETRANGE32 (WM_USER + 111)
#define UDM_GETRANGE32 (WM_USER + 112)
#define UDM_SETPOS32 (WM_USER + 113)
#define UDM_GETPOS32 (WM_USER + 114)
#define UD_MAXVAL 0x7fff
#define UD_MINVAL (-UD_MAXVAL)
struct UDACCEL {
    UINT nSec;
    UINT nInc;
};
// Arrives before the position changes: iPos is the present value and iDelta the proposed step, so
// 5 and 1 mean a move to 6. The handler can alter iDelta or return nonzero to stop the move.
struct NMUPDOWN {
    NMHDR hdr;
    int iPos;
    int iDelta;
};
using LPNMUPDOWN = NMUPDOWN*;
using NM_UPDOWN = NMUPDOWN;
#define UDN_FIRST (0U - 721U)
#define UDN_DELTAPOS (UDN_FIRST - 1)

// ---------------------------------------------------------------------------
// Track bar (slider)
#define TBS_AUTOTICKS 0x0001
#define TBS_VERT 0x0002
#define TBS_HORZ 0x0000
#define TBS_TOP 0x0004
#define TBS_BOTTOM 0x0000
// Left and top are the same bit, as right, bottom and horizontal are all zero; TBS_VERT decides
// which reading applies. The zero names can't be tested for, only inferred from the missing bits.
#define TBS_LEFT 0x0004
#define TBS_RIGHT 0x0000
#define TBS_BOTH 0x0008
#define TBS_NOTICKS 0x0010
#define TBS_ENABLESELRANGE 0x0020
#define TBM_GETPOS (WM_USER)
#define TBM_GETRANGEMIN (WM_USER + 1)
#define TBM_GETRANGEMAX (WM_USER + 2)
#define TBM_SETTIC (WM_USER + 4)
#define TBM_SETPOS (WM_USER + 5)
#define TBM_SETRANGE (WM_USER + 6)
#define TBM_SETRANGEMIN (WM_USER + 7)
#define TBM_SETRANGEMAX (WM_USER + 8)
#define TBM_CLEARTICS (WM_USER + 9)
#define TBM_SETTICFREQ (WM_USER + 20)
#define TBM_SETPAGESIZE (WM_USER + 21)
#define TBM_GETPAGESIZE (WM_USER + 22)
#define TBM_SETLINESIZE (WM_USER + 23)
#define TBM_GETLINESIZE (WM_USER + 24)
// These codes reach the parent in the low word of WM_HSCROLL or WM_VSCROLL, and lParam holds the
// track bar's handle. That handle separates them from a window's own scroll bar, whose SB_ codes
// use the same numbers.
#define TB_LINEUP 0
#define TB_LINEDOWN 1
#define TB_PAGEUP 2
#define TB_PAGEDOWN 3
#define TB_THUMBPOSITION 4
#define TB_THUMBTRACK 5
#define TB_TOP 6
#define TB_BOTTOM 7
#define TB_ENDTRACK 8

// ---------------------------------------------------------------------------
// Progress bar
#define PBS_SMOOTH 0x01
#define PBS_VERTICAL 0x04
// Packs two 16-bit limits into lParam, the lower one in the low word; PBM_SETRANGE32 passes them
// in separate parameters. The same number, WM_USER + 1, means TBM_GETRANGEMIN to a track bar and
// TTM_ACTIVATE to a tool tip.
#define PBM_SETRANGE (WM_USER + 1)
#define PBM_SETPOS (WM_USER + 2)
#define PBM_DELTAPOS (WM_USER + 3)
#define PBM_SETSTEP (WM_USER + 4)
#define PBM_STEPIT (WM_USER + 5)
#define PBM_SETRANGE32 (WM_USER + 6)
#define PBM_GETRANGE (WM_USER + 7)
#define PBM_GETPOS (WM_USER + 8)
#define PBM_SETBARCOLOR (WM_USER + 9)
#define PBM_SETBKCOLOR 0x2001
struct PBRANGE {
    int iLow;
    int iHigh;
};

// ---------------------------------------------------------------------------
// Date-time picker
#define DTS_UPDOWN 0x0001
#define DTS_SHOWNONE 0x0002
#define DTS_SHORTDATEFORMAT 0x0000
#define DTS_LONGDATEFORMAT 0x0004
// Includes the DTS_UPDOWN bit (0x0008 | 0x0001), so a time picker also answers yes to a test for
// that style.
#define DTS_TIMEFORMAT 0x0009
#define DTS_APPCANPARSE 0x0010
#define DTS_RIGHTALIGN 0x0020
// Equal to LVM_FIRST, so DTM_GETSYSTEMTIME has the same number as LVM_SETBKCOLOR. Sent to the
// wrong window it would be taken for the other request.
#define DTM_FIRST 0x1000
#define DTM_GETSYSTEMTIME (DTM_FIRST + 1)
#define DTM_SETSYSTEMTIME (DTM_FIRST + 2)
#define DTM_GETRANGE (DTM_FIRST + 3)
#define DTM_SETRANGE (DTM_FIRST + 4)
#define DTM_SETFORMAT (DTM_FIRST + 5)
#define GDT_ERROR (-1)
// Success is 0 here, so compare with the name and do not test for true. GDT_NONE goes with
// DTS_SHOWNONE, where the user can leave the date empty.
#define GDT_VALID 0
#define GDT_NONE 1
#define GDTR_MIN 0x0001
#define GDTR_MAX 0x0002
struct NMDATETIMECHANGE {
    NMHDR nmhdr;
    DWORD dwFlags;
    // Holds a date only when dwFlags is GDT_VALID; with GDT_NONE there is no date to read.
    SYSTEMTIME st;
};
using LPNMDATETIMECHANGE = NMDATETIMECHANGE*;
#define DTN_FIRST2 (0U - 753U)
#define DTN_CLOSEUP (DTN_FIRST2)
#define DTN_DROPDOWN (DTN_FIRST2 - 1)
#define DTN_DATETIMECHANGE (DTN_FIRST2 - 6)

// ---------------------------------------------------------------------------
// IP address
#define IPM_CLEARADDRESS (WM_USER + 100)
#define IPM_SETADDRESS (WM_USER + 101)
// The result is the number of fields filled in, and the packed address is written through lParam.
// A result below 4 means the user left part of it blank.
#define IPM_GETADDRESS (WM_USER + 102)
#define IPM_SETRANGE (WM_USER + 103)
#define IPM_SETFOCUS (WM_USER + 104)
#define IPM_ISBLANK (WM_USER + 105)
#define MAKEIPADDRESS(b1, b2, b3, b4) \
    ((static_cast<DWORD>(b1) << 24) + (static_cast<DWORD>(b2) << 16) + (static_cast<DWORD>(b3) << 8) + static_cast<DWORD>(b4))
// Undoes MAKEIPADDRESS one byte at a time. Parts 1, 2, 3, 4 pack to 0x01020304, and shifting right
// by 24 gives back 1. Packing adds its parts without masking, so each has to be 0 to 255 or it
// spills into its neighbour.
#define FIRST_IPADDRESS(x) ((static_cast<DWORD>(x) >> 24) & 0xff)
#define SECOND_IPADDRESS(x) ((static_cast<DWORD>(x) >> 16) & 0xff)
#define THIRD_IPADDRESS(x) ((static_cast<DWORD>(x) >> 8) & 0xff)
#define FOURTH_IPADDRESS(x) (static_cast<DWORD>(x) & 0xff)
struct NMIPADDRESS {
    NMHDR hdr;
    // Fields count from 0 at the left. On Windows an iValue of -1 means the field is blank.
    int iField;
    int iValue;
};
#define IPN_FIRST (0U - 860U)
#define IPN_FIELDCHANGED (IPN_FIRST - 0)

// ---------------------------------------------------------------------------
// Rich edit (text with character formats)
#define EM_EXGETSEL (WM_USER + 52)
#define EM_EXLIMITTEXT (WM_USER + 53)
#define EM_EXSETSEL (WM_USER + 55)
#define EM_GETCHARFORMAT (WM_USER + 58)
#define EM_GETEVENTMASK (WM_USER + 59)
#define EM_GETSELTEXT (WM_USER + 62)
#define EM_HIDESELECTION (WM_USER + 63)
#define EM_SETBKGNDCOLOR (WM_USER + 67)
#define EM_SETCHARFORMAT (WM_USER + 68)
#define EM_SETEVENTMASK (WM_USER + 69)
#define SCF_DEFAULT 0x0000
#define SCF_SELECTION 0x0001
#define SCF_WORD 0x0002
#define SCF_ALL 0x0004
#define CFM_BOLD 0x00000001
#define CFM_ITALIC 0x00000002
#define CFM_UNDERLINE 0x00000004
#define CFM_STRIKEOUT 0x00000008
#define CFM_PROTECTED 0x00000010
// Size, colour and face sit at the top of the mask, away from the effect bits. CFM_ bits say which
// fields to apply, so a format with just CFM_SIZE set leaves colour, face and bold as they were.
#define CFM_SIZE 0x80000000
#define CFM_COLOR 0x40000000
#define CFM_FACE 0x20000000
#define CFE_BOLD 0x0001
#define CFE_ITALIC 0x0002
#define CFE_UNDERLINE 0x0004
#define CFE_STRIKEOUT 0x0008
// Has the same value as CFM_COLOR but belongs in dwEffects. To apply crTextColor, set CFM_COLOR in
// dwMask and leave this bit clear; with both set the automatic colour is used and crTextColor is
// ignored.
#define CFE_AUTOCOLOR 0x40000000
#define ENM_NONE 0x00000000
#define ENM_CHANGE 0x00000001
#define ENM_UPDATE 0x00000002
#define ENM_SELCHANGE 0x00080000
// A range from cpMin up to but not including cpMax: 3 and 7 cover four characters. By the rich
// edit convention 0 and -1 mean the whole text.
struct CHARRANGE {
    LONG cpMin;
    LONG cpMax;
};
struct CHARFORMAT {
    UINT cbSize;
    DWORD dwMask;
    DWORD dwEffects;
    // A twip is a twentieth of a point, so 10-point text is 200.
    LONG yHeight;       // twips
    LONG yOffset;
    COLORREF crTextColor;
    BYTE bCharSet;
    BYTE bPitchAndFamily;
    char szFaceName[32];
};
using CHARFORMATA = CHARFORMAT;
using CHARFORMAT2 = CHARFORMAT;

// ---------------------------------------------------------------------------
// Tool tips
#define TOOLTIPS_CLASS "tooltips_class32"
#define TOOLTIPS_CLASSA TOOLTIPS_CLASS

#define TTS_ALWAYSTIP 0x01
#define TTS_NOPREFIX 0x02
#define TTS_NOANIMATE 0x10
#define TTS_NOFADE 0x20
#define TTS_BALLOON 0x40
#define TTS_CLOSE 0x80

// Changes how uId is read: with it the number is a window handle, without it an identifier chosen
// by the program. The same setting is needed when the tool is looked up or removed later, since
// hwnd and uId together identify it.
#define TTF_IDISHWND 0x0001
#define TTF_CENTERTIP 0x0002
#define TTF_RTLREADING 0x0004
#define TTF_SUBCLASS 0x0010
#define TTF_TRACK 0x0020
#define TTF_ABSOLUTE 0x0080
#define TTF_TRANSPARENT 0x0100
#define TTF_PARSELINKS 0x1000
#define TTF_DI_SETITEM 0x8000
#define TTF_NOTBUTTON 0x0200  // not a button: the tip stays while the tool is pressed

#define TTDT_AUTOMATIC 0
#define TTDT_RESHOW 1
#define TTDT_AUTOPOP 2
#define TTDT_INITIAL 3

#define TTI_NONE 0
#define TTI_INFO 1
#define TTI_WARNING 2
#define TTI_ERROR 3

#define TTM_ACTIVATE (WM_USER + 1)
#define TTM_SETDELAYTIME (WM_USER + 3)
#define TTM_ADDTOOL (WM_USER + 4)
#define TTM_DELTOOL (WM_USER + 5)
#define TTM_NEWTOOLRECT (WM_USER + 6)
#define TTM_RELAYEVENT (WM_USER + 7)
#define TTM_GETTOOLINFO (WM_USER + 8)
#define TTM_SETTOOLINFO (WM_USER + 9)
#define TTM_HITTEST (WM_USER + 10)
#define TTM_GETTEXT (WM_USER + 11)
#define TTM_UPDATETIPTEXT (WM_USER + 12)
#define TTM_GETTOOLCOUNT (WM_USER + 13)
#define TTM_ENUMTOOLS (WM_USER + 14)
#define TTM_GETCURRENTTOOL (WM_USER + 15)
#define TTM_WINDOWFROMPOINT (WM_USER + 16)
#define TTM_TRACKACTIVATE (WM_USER + 17)
#define TTM_TRACKPOSITION (WM_USER + 18)
#define TTM_SETTIPBKCOLOR (WM_USER + 19)
#define TTM_SETTIPTEXTCOLOR (WM_USER + 20)
#define TTM_GETDELAYTIME (WM_USER + 21)
#define TTM_GETTIPBKCOLOR (WM_USER + 22)
#define TTM_GETTIPTEXTCOLOR (WM_USER + 23)
#define TTM_SETMAXTIPWIDTH (WM_USER + 24)
#define TTM_GETMAXTIPWIDTH (WM_USER + 25)
#define TTM_SETMARGIN (WM_USER + 26)
#define TTM_GETMARGIN (WM_USER + 27)
#define TTM_POP (WM_USER + 28)
#define TTM_UPDATE (WM_USER + 29)
#define TTM_GETBUBBLESIZE (WM_USER + 30)
#define TTM_ADJUSTRECT (WM_USER + 31)
#define TTM_SETTITLE (WM_USER + 32)
#define TTM_POPUP (WM_USER + 34)
#define TTM_ADDTOOLA TTM_ADDTOOL
#define TTM_DELTOOLA TTM_DELTOOL
#define TTM_UPDATETIPTEXTA TTM_UPDATETIPTEXT
#define TTM_SETTITLEA TTM_SETTITLE

#define TTN_FIRST (0U - 520U)
#define TTN_LAST (0U - 549U)
#define TTN_GETDISPINFOA (TTN_FIRST - 0)
// The narrow and wide requests have different codes, ten apart, and carry different records.
// Choose the cast from the code; the unsuffixed name here means the narrow one.
#define TTN_GETDISPINFOW (TTN_FIRST - 10)
#define TTN_GETDISPINFO TTN_GETDISPINFOA
#define TTN_SHOW (TTN_FIRST - 1)
#define TTN_POP (TTN_FIRST - 2)
#define TTN_LINKCLICK (TTN_FIRST - 3)
#define TTN_NEEDTEXTA TTN_GETDISPINFOA
#define TTN_NEEDTEXTW TTN_GETDISPINFOW
#define TTN_NEEDTEXT TTN_NEEDTEXTA

// A tool: a rectangle of `hwnd` (or, with TTF_IDISHWND, the window `uId`).
// `lpszText` is the text (UTF-8; copied by the tip), a string id with
// `hinst`, or LPSTR_TEXTCALLBACK (asked with TTN_GETDISPINFO when shown).
struct TOOLINFO {
    UINT cbSize;
    UINT uFlags;
    HWND hwnd;
    // Identifies the tool within hwnd, so two tools of one window need different values.
    UINT_PTR uId;
    RECT rect;
    HINSTANCE hinst;
    LPSTR lpszText;
    LPARAM lParam;
    void* lpReserved;
};
using LPTOOLINFO = TOOLINFO*;
using TTTOOLINFO = TOOLINFO;
using TTTOOLINFOA = TOOLINFO;
using LPTTTOOLINFO = TOOLINFO*;
// Is the full size of the record in this header, so it gives the same number as sizeof(TOOLINFO)
// and cannot be used to tell two layouts apart.
#define TTTOOLINFO_V1_SIZE sizeof(TOOLINFO)

struct TTHITTESTINFO {
    HWND hwnd;
    POINT pt;
    TOOLINFO ti;
};
using LPTTHITTESTINFO = TTHITTESTINFO*;

// TTN_GETDISPINFOA: answer with lpszText (kept by the caller until the tip
// hides), szText, or a string id in lpszText with hinst. The W form carries
// UTF-16 text.
struct NMTTDISPINFOA {
    NMHDR hdr;
    LPSTR lpszText;
    // Holds 79 bytes and the terminating zero. In UTF-8 a character can take several bytes, so a
    // cut must fall between characters; for longer text point lpszText at storage of the program's
    // own.
    char szText[80];
    HINSTANCE hinst;
    UINT uFlags;
    LPARAM lParam;
};
struct NMTTDISPINFOW {
    NMHDR hdr;
    WCHAR* lpszText;
    WCHAR szText[80];
    HINSTANCE hinst;
    UINT uFlags;
    LPARAM lParam;
};
using NMTTDISPINFO = NMTTDISPINFOA;
using LPNMTTDISPINFO = NMTTDISPINFOA*;
using LPNMTTDISPINFOA = NMTTDISPINFOA*;
using LPNMTTDISPINFOW = NMTTDISPINFOW*;
using TOOLTIPTEXTA = NMTTDISPINFOA;
using TOOLTIPTEXTW = NMTTDISPINFOW;
using TOOLTIPTEXT = NMTTDISPINFOA;
using LPTOOLTIPTEXT = NMTTDISPINFOA*;

// ---------------------------------------------------------------------------
// Combo box parts: the selection field (rcItem) and the drop button, in the
// combo's client coordinates.
#ifndef STATE_SYSTEM_PRESSED
#define STATE_SYSTEM_PRESSED 0x00000008
#endif
struct COMBOBOXINFO {
    // Filled in by default so that a plain declaration is ready to pass; clearing the record to
    // zero bytes afterwards would lose the size.
    DWORD cbSize = sizeof(COMBOBOXINFO);
    RECT rcItem{};
    RECT rcButton{};
    DWORD stateButton = 0;
    HWND hwndCombo = nullptr;
    HWND hwndItem = nullptr;
    HWND hwndList = nullptr;
};
using PCOMBOBOXINFO = COMBOBOXINFO*;
// Lets the combo box fill the record itself by sending its address in lParam. SendMessage returns
// after the window has handled the message, so a local record is enough. The result is the
// window's own answer; one that does not know the message normally gives 0, which reads as FALSE
// and leaves the record at its defaults.
inline BOOL GetComboBoxInfo(HWND hwndCombo, PCOMBOBOXINFO pcbi) {
    return static_cast<BOOL>(SendMessage(hwndCombo, CB_GETCOMBOBOXINFO, 0, reinterpret_cast<LPARAM>(pcbi)));
}
