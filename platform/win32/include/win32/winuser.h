/*
 * Declares the window, message and input interface as constants, plain structs and function
 * prototypes; the only bodies are a few one-line inline wrappers. Control runs through a message
 * loop: posted messages wait in a thread's queue until GetMessage or PeekMessage copies one into
 * an MSG, TranslateMessage derives characters from keys, and DispatchMessage calls the WNDPROC
 * registered for the window's class. SendMessage skips the queue and hands back the procedure's
 * result. Many messages carry one of the structs here through lParam, so field order and constant
 * values form a contract between sender and receiver. Text is passed as narrow strings throughout.
 */
#pragma once
// Windows, messages, queues, timers, window classes, keyboard and cursor: the
// USER surface as the program calls it.
//
// Message numbers, styles and flags carry the Windows values. A window handle is
// an identifier with a generation count: once its window is destroyed the handle
// never becomes valid again, IsWindow says so, and messages sent or posted to it
// are dropped (SendMessage returns 0).
#include "win32/types.h"

// ---------------------------------------------------------------------------
// Messages
#define WM_NULL 0x0000
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_MOVE 0x0003
#define WM_SIZE 0x0005
#define WM_ACTIVATE 0x0006
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_ENABLE 0x000A
#define WM_SETREDRAW 0x000B
#define WM_SETTEXT 0x000C
#define WM_GETTEXT 0x000D
#define WM_GETTEXTLENGTH 0x000E
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
#define WM_QUERYENDSESSION 0x0011
#define WM_QUIT 0x0012
#define WM_ERASEBKGND 0x0014
#define WM_SYSCOLORCHANGE 0x0015
#define WM_ENDSESSION 0x0016
#define WM_SHOWWINDOW 0x0018
#define WM_CTLCOLOR 0x0019
#define WM_SETTINGCHANGE 0x001A
// Same number as WM_SETTINGCHANGE, so a switch cannot have a case for both names.
#define WM_WININICHANGE 0x001A
#define WM_ACTIVATEAPP 0x001C
#define WM_FONTCHANGE 0x001D
#define WM_TIMECHANGE 0x001E
#define WM_CANCELMODE 0x001F
#define WM_SETCURSOR 0x0020
#define WM_MOUSEACTIVATE 0x0021
#define WM_CHILDACTIVATE 0x0022
#define WM_GETMINMAXINFO 0x0024
#define WM_DRAWITEM 0x002B
#define WM_MEASUREITEM 0x002C
#define WM_DELETEITEM 0x002D
#define WM_VKEYTOITEM 0x002E
#define WM_CHARTOITEM 0x002F
#define WM_SETFONT 0x0030
#define WM_GETFONT 0x0031
#define WM_COMPAREITEM 0x0039
#define WM_WINDOWPOSCHANGING 0x0046
#define WM_WINDOWPOSCHANGED 0x0047
#define WM_COPYDATA 0x004A
#define WM_NOTIFY 0x004E
#define WM_HELP 0x0053
#define WM_CONTEXTMENU 0x007B
#define WM_STYLECHANGING 0x007C
#define WM_STYLECHANGED 0x007D
#define WM_DISPLAYCHANGE 0x007E
#define WM_GETICON 0x007F
#define WM_SETICON 0x0080
#define WM_NCCREATE 0x0081
#define WM_NCDESTROY 0x0082
#define WM_NCCALCSIZE 0x0083
#define WM_NCHITTEST 0x0084
#define WM_NCPAINT 0x0085
#define WM_NCACTIVATE 0x0086
#define WM_GETDLGCODE 0x0087
#define WM_NCMOUSEMOVE 0x00A0
#define WM_NCLBUTTONDOWN 0x00A1
#define WM_NCLBUTTONUP 0x00A2
#define WM_NCLBUTTONDBLCLK 0x00A3
#define WM_NCRBUTTONDOWN 0x00A4
#define WM_NCRBUTTONUP 0x00A5
#define WM_NCRBUTTONDBLCLK 0x00A6
// Range bounds for the filter arguments of GetMessage and PeekMessage, not messages of their own.
// WM_KEYFIRST equals WM_KEYDOWN, and both ends of the range are included.
#define WM_KEYFIRST 0x0100
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
#define WM_DEADCHAR 0x0103
#define WM_SYSKEYDOWN 0x0104
#define WM_SYSKEYUP 0x0105
#define WM_SYSCHAR 0x0106
#define WM_KEYLAST 0x0109
#define WM_IME_CHAR 0x0286
#define WM_INITDIALOG 0x0110
#define WM_COMMAND 0x0111
#define WM_SYSCOMMAND 0x0112
#define WM_TIMER 0x0113
#define WM_HSCROLL 0x0114
#define WM_VSCROLL 0x0115
#define WM_INITMENU 0x0116
#define WM_INITMENUPOPUP 0x0117
#define WM_MENUSELECT 0x011F
#define WM_MENUCHAR 0x0120
#define WM_ENTERIDLE 0x0121
#define WM_UNINITMENUPOPUP 0x0125
// The seven WM_CTLCOLOR* messages run in the same order as the CTLCOLOR_* kinds, so message minus
// WM_CTLCOLORMSGBOX gives the kind: 0x0138 - 0x0132 = 6, which is CTLCOLOR_STATIC.
#define WM_CTLCOLORMSGBOX 0x0132
#define WM_CTLCOLOREDIT 0x0133
#define WM_CTLCOLORLISTBOX 0x0134
#define WM_CTLCOLORBTN 0x0135
#define WM_CTLCOLORDLG 0x0136
#define WM_CTLCOLORSCROLLBAR 0x0137
#define WM_CTLCOLORSTATIC 0x0138
#define WM_MOUSEFIRST 0x0200
#define WM_MOUSEMOVE 0x0200
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
#define WM_LBUTTONDBLCLK 0x0203
#define WM_RBUTTONDOWN 0x0204
#define WM_RBUTTONUP 0x0205
#define WM_RBUTTONDBLCLK 0x0206
#define WM_MBUTTONDOWN 0x0207
#define WM_MBUTTONUP 0x0208
#define WM_MBUTTONDBLCLK 0x0209
#define WM_MOUSEWHEEL 0x020A
#define WM_MOUSEHWHEEL 0x020E
// Equals WM_MOUSEHWHEEL, so a filter from WM_MOUSEFIRST to WM_MOUSELAST takes in both wheel
// messages as well as the buttons.
#define WM_MOUSELAST 0x020E
#define WM_PARENTNOTIFY 0x0210
#define WM_ENTERMENULOOP 0x0211
#define WM_EXITMENULOOP 0x0212
#define WM_SIZING 0x0214
#define WM_CAPTURECHANGED 0x0215
#define WM_MOVING 0x0216
#define WM_MDICREATE 0x0220
#define WM_MDIDESTROY 0x0221
#define WM_MDIACTIVATE 0x0222
#define WM_MDIRESTORE 0x0223
#define WM_MDINEXT 0x0224
#define WM_MDIMAXIMIZE 0x0225
#define WM_MDITILE 0x0226
#define WM_MDICASCADE 0x0227
#define WM_MDIICONARRANGE 0x0228
#define WM_MDIGETACTIVE 0x0229
#define WM_MDISETMENU 0x0230
#define WM_ENTERSIZEMOVE 0x0231
#define WM_EXITSIZEMOVE 0x0232
#define WM_DROPFILES 0x0233
#define WM_MDIREFRESHMENU 0x0234
#define WM_IME_SETCONTEXT 0x0281
#define WM_IME_NOTIFY 0x0282
#define WM_MOUSEHOVER 0x02A1
#define WM_MOUSELEAVE 0x02A3
#define WM_CUT 0x0300
#define WM_COPY 0x0301
#define WM_PASTE 0x0302
#define WM_CLEAR 0x0303
#define WM_UNDO 0x0304
#define WM_RENDERFORMAT 0x0305
#define WM_RENDERALLFORMATS 0x0306
#define WM_DESTROYCLIPBOARD 0x0307
#define WM_PRINT 0x0317
#define WM_PRINTCLIENT 0x0318
// WM_PRINT / WM_PRINTCLIENT flags (lParam)
#define PRF_CHECKVISIBLE 0x00000001L
#define PRF_NONCLIENT 0x00000002L
#define PRF_CLIENT 0x00000004L
#define PRF_ERASEBKGND 0x00000008L
#define PRF_CHILDREN 0x00000010L
#define PRF_OWNED 0x00000020L
#define WM_THEMECHANGED 0x031A
#define WM_HOTKEY 0x0312
// From here up to 0x7FFF the numbers belong to each window class, so the same number can mean
// different things to two controls. Send such a message only to a window whose class is known.
#define WM_USER 0x0400
// Start of the application's own range, 0x8000 to 0xBFFF. Numbers from 0xC000 up are handed out by
// RegisterWindowMessage.
#define WM_APP 0x8000

// MFC's private messages (the values MFC uses)
#define WM_QUERYAFXWNDPROC 0x0360
#define WM_SIZEPARENT 0x0361
#define WM_SETMESSAGESTRING 0x0362
#define WM_IDLEUPDATECMDUI 0x0363
#define WM_INITIALUPDATE 0x0364
#define WM_COMMANDHELP 0x0365
#define WM_HELPHITTEST 0x0366
#define WM_EXITHELPMODE 0x0367
#define WM_RECALCPARENT 0x0368
#define WM_SIZECHILD 0x0369
#define WM_KICKIDLE 0x036A
#define WM_QUERYCENTERWND 0x036B
#define WM_DISABLEMODAL 0x036C
#define WM_FLOATSTATUS 0x036D
#define WM_ACTIVATETOPLEVEL 0x036E
#define WM_RESERVED_036F 0x036F
#define WM_SOCKET_NOTIFY 0x0373
#define WM_SOCKET_DEAD 0x0374
#define WM_POPMESSAGESTRING 0x0375
#define WM_HELPPROMPTADDR 0x0376
#define WM_FORWARDMSG 0x037F

// WM_ACTIVATE states
#define WA_INACTIVE 0
// In WM_ACTIVATE the state is the low word of wParam; the high word tells whether the window is
// minimized, so comparing the whole wParam with these values goes wrong for a minimized window.
#define WA_ACTIVE 1
#define WA_CLICKACTIVE 2

// WM_SIZE types
#define SIZE_RESTORED 0
#define SIZE_MINIMIZED 1
#define SIZE_MAXIMIZED 2
#define SIZE_MAXSHOW 3
#define SIZE_MAXHIDE 4

// WM_SHOWWINDOW status
#define SW_PARENTCLOSING 1
// These share their numbers with the ShowWindow commands further down (2 is also
// SW_SHOWMINIMIZED). They are meaningful only as the lParam of WM_SHOWWINDOW, where 0 means that
// ShowWindow itself caused the message.
#define SW_OTHERZOOM 2
#define SW_PARENTOPENING 3
#define SW_OTHERUNZOOM 4

// WM_MOUSEACTIVATE results
#define MA_ACTIVATE 1
// The "eat" results discard the mouse click that caused the activation; the other two let it
// through as a normal mouse message.
#define MA_ACTIVATEANDEAT 2
#define MA_NOACTIVATE 3
#define MA_NOACTIVATEANDEAT 4

// Mouse key flags (wParam of mouse messages)
#define MK_LBUTTON 0x0001
#define MK_RBUTTON 0x0002
#define MK_SHIFT 0x0004
#define MK_CONTROL 0x0008
#define MK_MBUTTON 0x0010
#define WHEEL_DELTA 120
// The cast to short restores the sign. For wParam 0xFF880008 the high word 0xFF88 becomes -120,
// one notch towards the user, while the low word 0x0008 is MK_CONTROL. Without the cast the same
// notch would read as 65416.
#define GET_WHEEL_DELTA_WPARAM(wParam) ((short)HIWORD(wParam))
#define GET_KEYSTATE_WPARAM(wParam) (LOWORD(wParam))

// WM_NCHITTEST results
#define HTERROR (-2)
// Negative results, so a hit-test value has to be kept in a signed type. HTTRANSPARENT passes the
// question on to a window underneath that belongs to the same thread.
#define HTTRANSPARENT (-1)
#define HTNOWHERE 0
#define HTCLIENT 1
#define HTCAPTION 2
#define HTSYSMENU 3
#define HTSIZE 4
#define HTMENU 5
#define HTHSCROLL 6
#define HTVSCROLL 7
#define HTMINBUTTON 8
#define HTMAXBUTTON 9
// The eight sizing edges and corners run without a gap from 10 to 17, so a range test from HTLEFT
// to HTBOTTOMRIGHT finds every sizing hit.
#define HTLEFT 10
#define HTRIGHT 11
#define HTTOP 12
#define HTTOPLEFT 13
#define HTTOPRIGHT 14
#define HTBOTTOM 15
#define HTBOTTOMLEFT 16
#define HTBOTTOMRIGHT 17
#define HTBORDER 18
#define HTCLOSE 20

// WM_SYSCOMMAND commands
#define SC_SIZE 0xF000
// The system uses the low four bits of wParam in WM_SYSCOMMAND for itself, so mask before
// comparing: 0xF012 & 0xFFF0 = 0xF010, which is SC_MOVE. An unmasked comparison misses that case.
#define SC_MOVE 0xF010
#define SC_MINIMIZE 0xF020
#define SC_MAXIMIZE 0xF030
#define SC_NEXTWINDOW 0xF040
#define SC_PREVWINDOW 0xF050
#define SC_CLOSE 0xF060
#define SC_VSCROLL 0xF070
#define SC_HSCROLL 0xF080
#define SC_MOUSEMENU 0xF090
#define SC_KEYMENU 0xF100
#define SC_RESTORE 0xF120
#define SC_TASKLIST 0xF130

// WM_PARENTNOTIFY / WM_ACTIVATE helpers, dialog codes
#define DLGC_WANTARROWS 0x0001
#define DLGC_WANTTAB 0x0002
#define DLGC_WANTALLKEYS 0x0004
// Same bit as DLGC_WANTALLKEYS. A control can decide per key, because WM_GETDLGCODE passes the
// pending MSG in lParam when there is one.
#define DLGC_WANTMESSAGE 0x0004
#define DLGC_HASSETSEL 0x0008
#define DLGC_DEFPUSHBUTTON 0x0010
#define DLGC_UNDEFPUSHBUTTON 0x0020
#define DLGC_RADIOBUTTON 0x0040
#define DLGC_WANTCHARS 0x0080
#define DLGC_STATIC 0x0100
#define DLGC_BUTTON 0x2000

// WM_CTLCOLOR kinds (MFC's nCtlColor)
#define CTLCOLOR_MSGBOX 0
// MFC folds the separate WM_CTLCOLOR* messages into one handler and passes this kind to tell them
// apart.
#define CTLCOLOR_EDIT 1
#define CTLCOLOR_LISTBOX 2
#define CTLCOLOR_BTN 3
#define CTLCOLOR_DLG 4
#define CTLCOLOR_SCROLLBAR 5
#define CTLCOLOR_STATIC 6

// Scroll bar codes (WM_HSCROLL / WM_VSCROLL)
#define SB_HORZ 0
// SB_HORZ to SB_BOTH choose a scroll bar, while the values from SB_LINEUP on say what the user
// did. The two sets overlap (1 is both SB_VERT and SB_LINEDOWN), so only the argument's place
// tells which is meant.
#define SB_VERT 1
#define SB_CTL 2
#define SB_BOTH 3
#define SB_LINEUP 0
#define SB_LINELEFT 0
#define SB_LINEDOWN 1
#define SB_LINERIGHT 1
#define SB_PAGEUP 2
#define SB_PAGELEFT 2
#define SB_PAGEDOWN 3
#define SB_PAGERIGHT 3
// For this code and SB_THUMBTRACK the position travels in the high word of wParam, which limits it
// to 16 bits.
#define SB_THUMBPOSITION 4
#define SB_THUMBTRACK 5
#define SB_TOP 6
#define SB_LEFT 6
#define SB_BOTTOM 7
#define SB_RIGHT 7
#define SB_ENDSCROLL 8

// ---------------------------------------------------------------------------
// Window styles
#define WS_OVERLAPPED 0x00000000L
// WS_OVERLAPPED above is zero, so it cannot be tested with a mask; a window is overlapped when
// neither WS_POPUP nor WS_CHILD is set.
#define WS_POPUP 0x80000000L
#define WS_CHILD 0x40000000L
#define WS_MINIMIZE 0x20000000L
#define WS_VISIBLE 0x10000000L
#define WS_DISABLED 0x08000000L
#define WS_CLIPSIBLINGS 0x04000000L
#define WS_CLIPCHILDREN 0x02000000L
#define WS_MAXIMIZE 0x01000000L
// Two bits, WS_BORDER | WS_DLGFRAME. Test for a caption with (style & WS_CAPTION) == WS_CAPTION,
// since a nonzero test also succeeds for a window with only a border.
#define WS_CAPTION 0x00C00000L
#define WS_BORDER 0x00800000L
#define WS_DLGFRAME 0x00400000L
#define WS_VSCROLL 0x00200000L
#define WS_HSCROLL 0x00100000L
#define WS_SYSMENU 0x00080000L
#define WS_THICKFRAME 0x00040000L
#define WS_GROUP 0x00020000L
#define WS_TABSTOP 0x00010000L
// WS_MINIMIZEBOX and WS_MAXIMIZEBOX reuse the bits of WS_GROUP and WS_TABSTOP. On a child control
// the bits mean grouping and tab stop, on a window with a caption they mean the boxes.
#define WS_MINIMIZEBOX 0x00020000L
#define WS_MAXIMIZEBOX 0x00010000L
#define WS_TILED WS_OVERLAPPED
#define WS_ICONIC WS_MINIMIZE
#define WS_SIZEBOX WS_THICKFRAME
// Works out to 0x00CF0000.
#define WS_OVERLAPPEDWINDOW (WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)
#define WS_TILEDWINDOW WS_OVERLAPPEDWINDOW
#define WS_POPUPWINDOW (WS_POPUP | WS_BORDER | WS_SYSMENU)
#define WS_CHILDWINDOW WS_CHILD

#define WS_EX_DLGMODALFRAME 0x00000001L
#define WS_EX_NOPARENTNOTIFY 0x00000004L
#define WS_EX_TOPMOST 0x00000008L
#define WS_EX_ACCEPTFILES 0x00000010L
#define WS_EX_TRANSPARENT 0x00000020L
#define WS_EX_MDICHILD 0x00000040L
#define WS_EX_TOOLWINDOW 0x00000080L
#define WS_EX_WINDOWEDGE 0x00000100L
#define WS_EX_CLIENTEDGE 0x00000200L
#define WS_EX_CONTEXTHELP 0x00000400L
#define WS_EX_RIGHT 0x00001000L
#define WS_EX_LEFT 0x00000000L
#define WS_EX_RTLREADING 0x00002000L
#define WS_EX_LEFTSCROLLBAR 0x00004000L
#define WS_EX_CONTROLPARENT 0x00010000L
#define WS_EX_STATICEDGE 0x00020000L
#define WS_EX_APPWINDOW 0x00040000L
#define WS_EX_LAYERED 0x00080000L
#define WS_EX_NOACTIVATE 0x08000000L
#define WS_EX_OVERLAPPEDWINDOW (WS_EX_WINDOWEDGE | WS_EX_CLIENTEDGE)
#define WS_EX_PALETTEWINDOW (WS_EX_WINDOWEDGE | WS_EX_TOOLWINDOW | WS_EX_TOPMOST)

// Class styles
#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002
#define CS_DBLCLKS 0x0008
#define CS_OWNDC 0x0020
#define CS_CLASSDC 0x0040
#define CS_PARENTDC 0x0080
#define CS_NOCLOSE 0x0200
#define CS_SAVEBITS 0x0800
#define CS_BYTEALIGNCLIENT 0x1000
#define CS_BYTEALIGNWINDOW 0x2000
#define CS_GLOBALCLASS 0x4000
#define CS_DROPSHADOW 0x00020000

// The smallest int, so it cannot be mistaken for a real coordinate. It applies to overlapped
// windows, where it is given as x or as width.
#define CW_USEDEFAULT ((int)0x80000000)

// Special window handles
#define HWND_DESKTOP ((HWND)0)
// HWND_TOP and HWND_DESKTOP are both 0: as SetWindowPos's insertAfter the value means the top of
// the z-order, in MapWindowPoints it means the screen.
#define HWND_TOP ((HWND)0)
#define HWND_BOTTOM ((HWND)1)
// This and the other small or negative values are markers for particular arguments, not handles of
// windows. Do not keep one where a real window is expected.
#define HWND_TOPMOST ((HWND)-1)
#define HWND_NOTOPMOST ((HWND)-2)
#define HWND_MESSAGE ((HWND)-3)
#define HWND_BROADCAST ((HWND)0xffff)

// ShowWindow commands
#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_NORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_MAXIMIZE 3
#define SW_SHOWNOACTIVATE 4
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_SHOWMINNOACTIVE 7
#define SW_SHOWNA 8
#define SW_RESTORE 9
#define SW_SHOWDEFAULT 10
#define SW_FORCEMINIMIZE 11

// SetWindowPos flags
#define SWP_NOSIZE 0x0001
// The NO flags switch parts off, so flags of 0 moves, resizes, reorders and activates at once.
// SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED leaves the place alone and only makes
// the frame be calculated again, as needed after a change of GWL_STYLE.
#define SWP_NOMOVE 0x0002
#define SWP_NOZORDER 0x0004
#define SWP_NOREDRAW 0x0008
#define SWP_NOACTIVATE 0x0010
#define SWP_FRAMECHANGED 0x0020
#define SWP_DRAWFRAME SWP_FRAMECHANGED
#define SWP_SHOWWINDOW 0x0040
#define SWP_HIDEWINDOW 0x0080
#define SWP_NOCOPYBITS 0x0100
#define SWP_NOOWNERZORDER 0x0200
#define SWP_NOREPOSITION SWP_NOOWNERZORDER
#define SWP_NOSENDCHANGING 0x0400
#define SWP_DEFERERASE 0x2000
#define SWP_ASYNCWINDOWPOS 0x4000

// GetWindow relations
#define GW_HWNDFIRST 0
#define GW_HWNDLAST 1
#define GW_HWNDNEXT 2
#define GW_HWNDPREV 3
#define GW_OWNER 4
// Gives the child at the top of the z-order; GW_HWNDNEXT then walks down to its siblings.
// Destroying or reordering windows during such a walk can skip or repeat some.
#define GW_CHILD 5
#define GW_ENABLEDPOPUP 6

// GetAncestor
#define GA_PARENT 1
#define GA_ROOT 2
#define GA_ROOTOWNER 3

// Window longs
#define GWL_WNDPROC (-4)
// The GWL and GWLP spellings share their numbers. Built-in fields have negative indexes, while
// indexes from 0 up are byte offsets into the cbWndExtra bytes of the window.
#define GWLP_WNDPROC (-4)
#define GWL_HINSTANCE (-6)
#define GWLP_HINSTANCE (-6)
#define GWL_HWNDPARENT (-8)
#define GWLP_HWNDPARENT (-8)
#define GWL_STYLE (-16)
#define GWL_EXSTYLE (-20)
#define GWL_USERDATA (-21)
#define GWLP_USERDATA (-21)
#define GWL_ID (-12)
#define GWLP_ID (-12)
#define GCL_STYLE (-26)
// The GCL numbers are for the class functions only. -12 is the cursor here but GWLP_ID for a
// window, so an index passed to the wrong function picks another field without any compile error.
#define GCLP_HCURSOR (-12)
#define GCLP_HBRBACKGROUND (-10)
#define GCLP_HICON (-14)
#define GCL_CBWNDEXTRA (-18)

// RedrawWindow flags
#define RDW_INVALIDATE 0x0001
#define RDW_INTERNALPAINT 0x0002
#define RDW_ERASE 0x0004
// The request and its opposite have separate bits (RDW_INVALIDATE and RDW_VALIDATE, RDW_ERASE and
// RDW_NOERASE). Leaving out RDW_ERASE therefore does not cancel an erase that is already pending.
#define RDW_VALIDATE 0x0008
#define RDW_NOINTERNALPAINT 0x0010
#define RDW_NOERASE 0x0020
#define RDW_NOCHILDREN 0x0040
#define RDW_ALLCHILDREN 0x0080
#define RDW_UPDATENOW 0x0100
#define RDW_ERASENOW 0x0200
#define RDW_FRAME 0x0400
#define RDW_NOFRAME 0x0800

// PeekMessage
#define PM_NOREMOVE 0x0000
#define PM_REMOVE 0x0001
#define PM_NOYIELD 0x0002

// SendMessageTimeout
#define SMTO_NORMAL 0x0000
#define SMTO_BLOCK 0x0001
#define SMTO_ABORTIFHUNG 0x0002
#define SMTO_NOTIMEOUTIFNOTHUNG 0x0008
#define SMTO_ERRORONEXIT 0x0020

// MsgWaitForMultipleObjects / GetQueueStatus
#define QS_KEY 0x0001
#define QS_MOUSEMOVE 0x0002
#define QS_MOUSEBUTTON 0x0004
#define QS_POSTMESSAGE 0x0008
#define QS_TIMER 0x0010
#define QS_PAINT 0x0020
#define QS_SENDMESSAGE 0x0040
#define QS_HOTKEY 0x0080
#define QS_MOUSE (QS_MOUSEMOVE | QS_MOUSEBUTTON)
#define QS_INPUT (QS_MOUSE | QS_KEY)
#define QS_ALLEVENTS (QS_INPUT | QS_POSTMESSAGE | QS_TIMER | QS_PAINT | QS_HOTKEY)
// QS_ALLEVENTS plus QS_SENDMESSAGE: 0xBF | 0x40 = 0xFF. A wait that uses QS_ALLEVENTS is not woken
// by a message sent from another thread.
#define QS_ALLINPUT (QS_INPUT | QS_POSTMESSAGE | QS_TIMER | QS_PAINT | QS_HOTKEY | QS_SENDMESSAGE)

// InSendMessageEx
#define ISMEX_NOSEND 0x00000000
#define ISMEX_SEND 0x00000001

// TrackMouseEvent
#define TME_HOVER 0x00000001
#define TME_LEAVE 0x00000002
// Combined with TME_HOVER or TME_LEAVE, it withdraws that request.
#define TME_CANCEL 0x80000000
#define HOVER_DEFAULT 0xFFFFFFFF

// ---------------------------------------------------------------------------
// Virtual keys
#define VK_LBUTTON 0x01
#define VK_RBUTTON 0x02
#define VK_CANCEL 0x03
#define VK_MBUTTON 0x04
#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_CLEAR 0x0C
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
// VK_MENU is the Alt key; VK_PRIOR and VK_NEXT below are Page Up and Page Down. Letters and
// top-row digits have no names here because their codes are the characters 'A' to 'Z' and '0' to
// '9'.
#define VK_MENU 0x12
#define VK_PAUSE 0x13
#define VK_CAPITAL 0x14
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_PRIOR 0x21
#define VK_NEXT 0x22
#define VK_END 0x23
#define VK_HOME 0x24
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_SELECT 0x29
#define VK_PRINT 0x2A
#define VK_EXECUTE 0x2B
#define VK_SNAPSHOT 0x2C
#define VK_INSERT 0x2D
#define VK_DELETE 0x2E
#define VK_HELP 0x2F
#define VK_LWIN 0x5B
#define VK_RWIN 0x5C
#define VK_APPS 0x5D
// The numpad digits are consecutive, so digit n is VK_NUMPAD0 + n.
#define VK_NUMPAD0 0x60
#define VK_NUMPAD1 0x61
#define VK_NUMPAD2 0x62
#define VK_NUMPAD3 0x63
#define VK_NUMPAD4 0x64
#define VK_NUMPAD5 0x65
#define VK_NUMPAD6 0x66
#define VK_NUMPAD7 0x67
#define VK_NUMPAD8 0x68
#define VK_NUMPAD9 0x69
#define VK_MULTIPLY 0x6A
#define VK_ADD 0x6B
#define VK_SEPARATOR 0x6C
#define VK_SUBTRACT 0x6D
#define VK_DECIMAL 0x6E
#define VK_DIVIDE 0x6F
// Function keys are consecutive too: F12 is VK_F1 + 11 = 0x7B.
#define VK_F1 0x70
#define VK_F2 0x71
#define VK_F3 0x72
#define VK_F4 0x73
#define VK_F5 0x74
#define VK_F6 0x75
#define VK_F7 0x76
#define VK_F8 0x77
#define VK_F9 0x78
#define VK_F10 0x79
#define VK_F11 0x7A
#define VK_F12 0x7B
#define VK_F13 0x7C
#define VK_F14 0x7D
#define VK_F15 0x7E
#define VK_F16 0x7F
#define VK_NUMLOCK 0x90
#define VK_SCROLL 0x91
// The left and right codes are for GetKeyState and its relatives. WM_KEYDOWN and WM_KEYUP report
// the plain VK_SHIFT, VK_CONTROL or VK_MENU.
#define VK_LSHIFT 0xA0
#define VK_RSHIFT 0xA1
#define VK_LCONTROL 0xA2
#define VK_RCONTROL 0xA3
#define VK_LMENU 0xA4
#define VK_RMENU 0xA5
// The character on an OEM key depends on the keyboard layout, so take text from WM_CHAR and not
// from these codes.
#define VK_OEM_1 0xBA
#define VK_OEM_PLUS 0xBB
#define VK_OEM_COMMA 0xBC
#define VK_OEM_MINUS 0xBD
#define VK_OEM_PERIOD 0xBE
#define VK_OEM_2 0xBF
#define VK_OEM_3 0xC0
#define VK_OEM_4 0xDB
#define VK_OEM_5 0xDC
#define VK_OEM_6 0xDD
#define VK_OEM_7 0xDE
// Stands in for the real key in WM_KEYDOWN when the input method has taken the key.
#define VK_PROCESSKEY 0xE5

// Key-message lParam bits
#define KF_EXTENDED 0x0100
#define KF_ALTDOWN 0x2000
#define KF_REPEAT 0x4000
#define KF_UP 0x8000

// ---------------------------------------------------------------------------
// Structures
using PDWORD_PTR = DWORD_PTR*;
using WNDPROC = LRESULT(CALLBACK*)(HWND, UINT, WPARAM, LPARAM);
using TIMERPROC = void(CALLBACK*)(HWND, UINT, UINT_PTR, DWORD);
using WNDENUMPROC = BOOL(CALLBACK*)(HWND, LPARAM);
using SENDASYNCPROC = void(CALLBACK*)(HWND, UINT, ULONG_PTR, LRESULT);

// One entry of a message queue. hwnd is null for a message posted to a thread, pt is the cursor in
// screen coordinates when the message was posted, and time is a millisecond count that wraps
// round.
struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};
using LPMSG = MSG*;
using PMSG = MSG*;

struct WNDCLASS {
    UINT style;
    WNDPROC lpfnWndProc;
    // The two extra counts are in bytes: cbClsExtra is shared by all windows of the class,
    // cbWndExtra exists once per window and is reached with non-negative GetWindowLongPtr indexes.
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    // Can be an atom instead of text, as in the class name arguments below; check with
    // IS_INTRESOURCE before reading it as a string.
    LPCSTR lpszClassName;
};
using WNDCLASSA = WNDCLASS;
using LPWNDCLASS = WNDCLASS*;

struct WNDCLASSEX {
    // Set to sizeof(WNDCLASSEX) before the call; WNDCLASS has neither this field nor hIconSm, so
    // the two structs are not interchangeable.
    UINT cbSize;
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
    HICON hIconSm;
};
using WNDCLASSEXA = WNDCLASSEX;

// What lParam points to in WM_NCCREATE and WM_CREATE. It mirrors the CreateWindowEx arguments in
// reverse order, so cy precedes cx and y precedes x; an initializer written in the usual order
// would swap them.
struct CREATESTRUCT {
    // The param argument of CreateWindowEx, the usual way to give a window procedure its object.
    // It is typically stored under GWLP_USERDATA in WM_NCCREATE, as later messages do not carry
    // it.
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCSTR lpszName;
    LPCSTR lpszClass;
    DWORD dwExStyle;
};
using CREATESTRUCTA = CREATESTRUCT;
using LPCREATESTRUCT = CREATESTRUCT*;

// Passed by pointer with WM_MDICREATE to the MDI client window, which creates the child from it.
struct MDICREATESTRUCT {
    LPCSTR szClass;
    LPCSTR szTitle;
    HANDLE hOwner;
    int x;
    int y;
    int cx;
    int cy;
    DWORD style;
    LPARAM lParam;
};
using LPMDICREATESTRUCT = MDICREATESTRUCT*;

struct CLIENTCREATESTRUCT {
    HANDLE hWindowMenu;
    // Id of the first MDI child; later children get the next numbers. Choose it clear of the menu
    // command ids, as choosing a child in the window menu arrives as one of these ids.
    UINT idFirstChild;
};

// Travels with WM_WINDOWPOSCHANGING, where the receiver may edit it to alter the move, and with
// WM_WINDOWPOSCHANGED, when the move is done. Fields ruled out by flags hold nothing useful: with
// SWP_NOSIZE, ignore cx and cy.
struct WINDOWPOS {
    HWND hwnd;
    HWND hwndInsertAfter;
    int x;
    int y;
    int cx;
    int cy;
    UINT flags;
};
using LPWINDOWPOS = WINDOWPOS*;

struct NCCALCSIZE_PARAMS {
    // On entry to WM_NCCALCSIZE with wParam TRUE: the new window rectangle, the old window
    // rectangle and the old client rectangle. The handler replaces rgrc[0] with the new client
    // rectangle. With wParam FALSE, lParam points to a single RECT instead.
    RECT rgrc[3];
    WINDOWPOS* lppos;
};
using LPNCCALCSIZE_PARAMS = NCCALCSIZE_PARAMS*;

// Filled with defaults before WM_GETMINMAXINFO is sent, so a handler changes only the limits it
// cares about.
struct MINMAXINFO {
    POINT ptReserved;
    POINT ptMaxSize;
    POINT ptMaxPosition;
    POINT ptMinTrackSize;
    POINT ptMaxTrackSize;
};
using LPMINMAXINFO = MINMAXINFO*;

struct WINDOWPLACEMENT {
    // Set to sizeof(WINDOWPLACEMENT) before GetWindowPlacement as well as before
    // SetWindowPlacement.
    UINT length;
    UINT flags;
    UINT showCmd;
    POINT ptMinPosition;
    POINT ptMaxPosition;
    // The place the window returns to when restored, kept even while it is minimized or maximized;
    // this makes it the rectangle to save between runs.
    RECT rcNormalPosition;
};
using LPWINDOWPLACEMENT = WINDOWPLACEMENT*;
#define WPF_SETMINPOSITION 0x0001
#define WPF_RESTORETOMAXIMIZED 0x0002

// Heads each larger notification struct, so a WM_NOTIFY handler reads lParam as NMHDR first and
// casts to the larger type only after checking hwndFrom or idFrom, and code.
struct NMHDR {
    HWND hwndFrom;
    UINT_PTR idFrom;
    UINT code;
};
using LPNMHDR = NMHDR*;

// The data belongs to the sender and is good only while WM_COPYDATA is handled; a receiver that
// needs it later copies cbData bytes. Send it, never post it, or the pointer may be dead on
// arrival.
struct COPYDATASTRUCT {
    ULONG_PTR dwData;
    DWORD cbData;
    PVOID lpData;
};
using PCOPYDATASTRUCT = COPYDATASTRUCT*;

struct PAINTSTRUCT {
    HDC hdc;
    // Nonzero when the background has not been erased, which leaves that work to the painting
    // code.
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
};
using LPPAINTSTRUCT = PAINTSTRUCT*;

struct DRAWITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    // itemAction holds ODA_* bits, the reason for drawing, and itemState holds ODS_* bits, the
    // look to draw. Both are masks, so test bits and do not compare for equality.
    UINT itemAction;
    UINT itemState;
    HWND hwndItem;
    HDC hDC;
    RECT rcItem;
    ULONG_PTR itemData;
};
using LPDRAWITEMSTRUCT = DRAWITEMSTRUCT*;

// The receiver fills in itemWidth and itemHeight; the other fields tell it which item is asked
// about.
struct MEASUREITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    UINT itemWidth;
    UINT itemHeight;
    ULONG_PTR itemData;
};
using LPMEASUREITEMSTRUCT = MEASUREITEMSTRUCT*;

// Last notice for an item, and so the place to free whatever its itemData points to.
struct DELETEITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    HWND hwndItem;
    ULONG_PTR itemData;
};
using LPDELETEITEMSTRUCT = DELETEITEMSTRUCT*;

// Asks the owner of a sorted owner-draw list for the order of two items: negative, zero or
// positive for the first before, equal to or after the second.
struct COMPAREITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    HWND hwndItem;
    UINT itemID1;
    ULONG_PTR itemData1;
    UINT itemID2;
    ULONG_PTR itemData2;
    DWORD dwLocaleId;
};
using LPCOMPAREITEMSTRUCT = COMPAREITEMSTRUCT*;

// Owner-draw kinds, actions and states
#define ODT_MENU 1
#define ODT_LISTBOX 2
#define ODT_COMBOBOX 3
#define ODT_BUTTON 4
#define ODT_STATIC 5
#define ODT_LISTVIEW 102
#define ODA_DRAWENTIRE 0x0001
#define ODA_SELECT 0x0002
#define ODA_FOCUS 0x0004
#define ODS_SELECTED 0x0001
#define ODS_GRAYED 0x0002
#define ODS_DISABLED 0x0004
#define ODS_CHECKED 0x0008
#define ODS_FOCUS 0x0010
#define ODS_DEFAULT 0x0020
#define ODS_HOTLIGHT 0x0040
#define ODS_INACTIVE 0x0080
#define ODS_NOACCEL 0x0100
#define ODS_NOFOCUSRECT 0x0200
#define ODS_COMBOBOXEDIT 0x1000

// A request lasts for one event. Once WM_MOUSELEAVE or WM_MOUSEHOVER has come, call
// TrackMouseEvent again, usually from the next WM_MOUSEMOVE. cbSize must be set first.
struct TRACKMOUSEEVENT {
    DWORD cbSize;
    DWORD dwFlags;
    HWND hwndTrack;
    DWORD dwHoverTime;
};
using LPTRACKMOUSEEVENT = TRACKMOUSEEVENT*;

struct HELPINFO {
    UINT cbSize;
    int iContextType;
    int iCtrlId;
    HANDLE hItemHandle;
    DWORD_PTR dwContextId;
    POINT MousePos;
};
using LPHELPINFO = HELPINFO*;

// Common notification codes (WM_NOTIFY)
#define NM_FIRST 0U
// The subtraction wraps in unsigned arithmetic, which matches the UINT code in NMHDR:
// NM_CUSTOMDRAW is 0 - 12 = 0xFFFFFFF4. The U suffix on NM_FIRST keeps these comparisons unsigned.
#define NM_OUTOFMEMORY (NM_FIRST - 1)
#define NM_CLICK (NM_FIRST - 2)
#define NM_DBLCLK (NM_FIRST - 3)
#define NM_RETURN (NM_FIRST - 4)
#define NM_RCLICK (NM_FIRST - 5)
#define NM_RDBLCLK (NM_FIRST - 6)
#define NM_SETFOCUS (NM_FIRST - 7)
#define NM_KILLFOCUS (NM_FIRST - 8)
#define NM_CUSTOMDRAW (NM_FIRST - 12)
#define NM_HOVER (NM_FIRST - 13)

// Button notification codes (WM_COMMAND from a button); the controls add more
#define BN_CLICKED 0
// BN_* codes arrive in the high word of wParam. BN_CLICKED is 0, as is the high word for a menu
// command, so lParam tells them apart: the button's handle, or zero for a menu.
#define BN_PAINT 1
#define BN_HILITE 2
#define BN_UNHILITE 3
#define BN_DISABLE 4
#define BN_DOUBLECLICKED 5
#define BN_SETFOCUS 6
#define BN_KILLFOCUS 7

// Dialog result ids
#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7
#define IDCLOSE 8
#define IDHELP 9
#define IDTRYAGAIN 10
#define IDCONTINUE 11

// ---------------------------------------------------------------------------
// Window classes
ATOM RegisterClass(const WNDCLASS* wc);
ATOM RegisterClassEx(const WNDCLASSEX* wc);
BOOL UnregisterClass(LPCSTR className, HINSTANCE hInstance);
BOOL GetClassInfo(HINSTANCE hInstance, LPCSTR className, WNDCLASS* wc);
BOOL GetClassInfoEx(HINSTANCE hInstance, LPCSTR className, WNDCLASSEX* wc);
int GetClassName(HWND hWnd, LPSTR buffer, int maxCount);
ULONG_PTR GetClassLongPtr(HWND hWnd, int index);
ULONG_PTR SetClassLongPtr(HWND hWnd, int index, LONG_PTR value);
// Keeps the low 32 bits. Where ULONG_PTR is wider, a handle or pointer read this way is cut, so
// use GetClassLongPtr for the GCLP_* indexes.
inline DWORD GetClassLong(HWND hWnd, int index) { return static_cast<DWORD>(GetClassLongPtr(hWnd, index)); }

// Creation and destruction
HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
// CreateWindowEx with an extended style of 0. The window procedure already runs inside the call,
// for WM_NCCREATE and WM_CREATE, before the caller has the handle.
inline HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                         int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
    return CreateWindowEx(0, className, windowName, style, x, y, width, height, parent, menu, instance, param);
}
BOOL DestroyWindow(HWND hWnd);
BOOL IsWindow(HWND hWnd);

// Messages
LRESULT SendMessage(HWND hWnd, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
// The message's answer comes back through result; the return value only says whether the call
// completed, with zero for a failure or timeout.
LRESULT SendMessageTimeout(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT flags, UINT timeoutMs,
                           PDWORD_PTR result);
BOOL SendNotifyMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Queues the message and returns at once, so do not pass pointers to the caller's locals. A
// nonzero return means queued, not handled.
BOOL PostMessage(HWND hWnd, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
// The message has no window, so DispatchMessage has nowhere to send it; the loop must handle it
// before dispatching.
BOOL PostThreadMessage(DWORD threadId, UINT msg, WPARAM wParam, LPARAM lParam);
// Makes the loop's GetMessage return 0 once other posted messages are done; exitCode arrives as
// the wParam of WM_QUIT.
void PostQuitMessage(int exitCode);
// Returns 0 for WM_QUIT, which ends the usual while loop, but can also return -1 on error despite
// the BOOL type, so test for > 0. Filters of 0 and 0 mean no filtering.
BOOL GetMessage(LPMSG msg, HWND hWnd, UINT filterMin, UINT filterMax);
BOOL PeekMessage(LPMSG msg, HWND hWnd, UINT filterMin, UINT filterMax, UINT removeFlags);
BOOL WaitMessage();
// Call before DispatchMessage: it turns key presses into WM_CHAR messages and leaves the original
// message unchanged.
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessage(const MSG* msg);
LRESULT DefWindowProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Used by a subclass procedure to pass a message to the procedure that SetWindowLongPtr returned
// when it was replaced.
LRESULT CallWindowProc(WNDPROC proc, HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL InSendMessage();
DWORD InSendMessageEx(LPVOID reserved);
BOOL ReplyMessage(LRESULT result);
DWORD GetQueueStatus(UINT flags);
// Compare times by unsigned subtraction, which survives the wrap: 0x00000010 - 0xFFFFFFF0 = 0x20,
// or 32 ms.
DWORD GetMessageTime();
// Screen x in the low word and y in the high word, both signed; widen them through short, since a
// monitor left of or above the primary one gives negative values.
DWORD GetMessagePos();
// The same name gives the same number for the whole session, so programs can agree on a message.
// The value is known only at run time and cannot be a case label.
UINT RegisterWindowMessage(LPCSTR name);

// Tree and identity
HWND GetParent(HWND hWnd);
HWND SetParent(HWND hWnd, HWND newParent);
HWND GetAncestor(HWND hWnd, UINT flags);
HWND GetWindow(HWND hWnd, UINT cmd);
HWND GetTopWindow(HWND hWnd);
HWND GetNextWindow(HWND hWnd, UINT cmd);
BOOL IsChild(HWND parent, HWND hWnd);
// The enumeration goes on while the callback returns nonzero and stops at the first zero.
BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam);
BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam);
BOOL EnumThreadWindows(DWORD threadId, WNDENUMPROC proc, LPARAM lParam);
HWND FindWindow(LPCSTR className, LPCSTR windowName);
HWND FindWindowEx(HWND parent, HWND childAfter, LPCSTR className, LPCSTR windowName);
HWND GetDesktopWindow();
DWORD GetWindowThreadProcessId(HWND hWnd, LPDWORD processId);
HWND GetDlgItem(HWND hDlg, int id);
int GetDlgCtrlID(HWND hWnd);
LRESULT SendDlgItemMessage(HWND hDlg, int id, UINT msg, WPARAM wParam, LPARAM lParam);

// Text
BOOL SetWindowText(HWND hWnd, LPCSTR text);
// maxCount includes the terminator, GetWindowTextLength does not: five characters need a buffer of
// 6.
int GetWindowText(HWND hWnd, LPSTR buffer, int maxCount);
int GetWindowTextLength(HWND hWnd);
BOOL SetDlgItemText(HWND hDlg, int id, LPCSTR text);
UINT GetDlgItemText(HWND hDlg, int id, LPSTR buffer, int maxCount);

// Window data
LONG_PTR GetWindowLongPtr(HWND hWnd, int index);
// Returns the previous value, so 0 can mean either a failure or an old value of 0.
LONG_PTR SetWindowLongPtr(HWND hWnd, int index, LONG_PTR value);
inline LONG GetWindowLong(HWND hWnd, int index) { return static_cast<LONG>(GetWindowLongPtr(hWnd, index)); }
// value is sign-extended on the way in and the previous value is cut to 32 bits on the way out.
// Use SetWindowLongPtr for procedures and object pointers.
inline LONG SetWindowLong(HWND hWnd, int index, LONG value) { return static_cast<LONG>(SetWindowLongPtr(hWnd, index, value)); }
WORD GetWindowWord(HWND hWnd, int index);
BOOL SetProp(HWND hWnd, LPCSTR name, HANDLE data);
HANDLE GetProp(HWND hWnd, LPCSTR name);
// Returns the stored handle so the caller can free it. Remove each property by WM_NCDESTROY.
HANDLE RemoveProp(HWND hWnd, LPCSTR name);

// State
BOOL ShowWindow(HWND hWnd, int cmdShow);
// Also false when the window has WS_VISIBLE but one of its parents is hidden.
BOOL IsWindowVisible(HWND hWnd);
BOOL IsIconic(HWND hWnd);
BOOL IsZoomed(HWND hWnd);
// Returns nonzero if the window was already disabled before the call, which lets a caller restore
// the earlier state.
BOOL EnableWindow(HWND hWnd, BOOL enable);
BOOL IsWindowEnabled(HWND hWnd);
HWND SetFocus(HWND hWnd);
HWND GetFocus();
HWND SetActiveWindow(HWND hWnd);
HWND GetActiveWindow();
BOOL SetForegroundWindow(HWND hWnd);
HWND GetForegroundWindow();
BOOL BringWindowToTop(HWND hWnd);
// Sends the mouse to this window until ReleaseCapture or another window takes it. Loss is reported
// by WM_CAPTURECHANGED, so end a drag there too.
HWND SetCapture(HWND hWnd);
BOOL ReleaseCapture();
HWND GetCapture();
BOOL TrackMouseEvent(LPTRACKMOUSEEVENT tme);
BOOL AttachThreadInput(DWORD attach, DWORD attachTo, BOOL doAttach);

// Geometry (window rectangles are in screen coordinates; MoveWindow and
// SetWindowPos take the parent's client coordinates for child windows)
BOOL GetClientRect(HWND hWnd, LPRECT rect);
// GetClientRect, by contrast, has left and top at 0, so its right and bottom are the size.
BOOL GetWindowRect(HWND hWnd, LPRECT rect);
BOOL MoveWindow(HWND hWnd, int x, int y, int width, int height, BOOL repaint);
BOOL SetWindowPos(HWND hWnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
BOOL GetWindowPlacement(HWND hWnd, WINDOWPLACEMENT* wp);
BOOL SetWindowPlacement(HWND hWnd, const WINDOWPLACEMENT* wp);
BOOL ClientToScreen(HWND hWnd, LPPOINT point);
BOOL ScreenToClient(HWND hWnd, LPPOINT point);
// Converts points in place. A RECT can be passed as two points with a count of 2.
int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count);
HWND WindowFromPoint(POINT point);
HWND ChildWindowFromPoint(HWND parent, POINT point);
// Grows a wanted client rectangle to the window rectangle that holds it. Scroll bars asked for by
// WS_VSCROLL or WS_HSCROLL are not added.
BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle);
inline BOOL AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu) { return AdjustWindowRectEx(rect, style, menu, 0); }

// Painting requests (the drawing itself is in gdi.h and wnddc.h)
BOOL InvalidateRect(HWND hWnd, const RECT* rect, BOOL erase);
BOOL ValidateRect(HWND hWnd, const RECT* rect);
// Sends WM_PAINT straight away when something is invalid. Without it, areas marked by
// InvalidateRect collect until the queue has nothing more urgent.
BOOL UpdateWindow(HWND hWnd);
BOOL RedrawWindow(HWND hWnd, const RECT* update, HRGN region, UINT flags);
BOOL GetUpdateRect(HWND hWnd, LPRECT rect, BOOL erase);
BOOL LockWindowUpdate(HWND hWnd);

// Timers: WM_TIMER on the window's thread, or the callback when one is given.
UINT_PTR SetTimer(HWND hWnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc);
// Does not take back a WM_TIMER that is already queued, so a handler may still see one after this.
// For a timer set without a window, pass the id that SetTimer returned.
BOOL KillTimer(HWND hWnd, UINT_PTR id);

// Keyboard
SHORT GetKeyState(int virtKey);
// Reads the key as it is now, whereas GetKeyState matches the messages taken from the queue so
// far. In both, the high bit means down, so the SHORT is negative; the low bit of GetKeyState is
// the toggle, as for VK_CAPITAL.
SHORT GetAsyncKeyState(int virtKey);
// keyState must have room for 256 bytes, one per virtual key.
BOOL GetKeyboardState(BYTE* keyState);
HWND GetLastActivePopup(HWND hWnd);
// A nonzero result means the message has been dealt with; skip TranslateMessage and
// DispatchMessage, or it is handled twice.
BOOL IsDialogMessage(HWND hDlg, LPMSG msg);

// Mouse and cursors. Cursor handles for the standard shapes come from
// LoadCursor(NULL, IDC_*); SetCursor changes the cursor of the window under the
// mouse (or of the capture window).
#define IDC_ARROW MAKEINTRESOURCE(32512)
// MAKEINTRESOURCE may be defined below these lines because a macro is expanded where it is used.
#define IDC_IBEAM MAKEINTRESOURCE(32513)
#define IDC_WAIT MAKEINTRESOURCE(32514)
#define IDC_CROSS MAKEINTRESOURCE(32515)
#define IDC_UPARROW MAKEINTRESOURCE(32516)
#define IDC_SIZENWSE MAKEINTRESOURCE(32642)
#define IDC_SIZENESW MAKEINTRESOURCE(32643)
#define IDC_SIZEWE MAKEINTRESOURCE(32644)
#define IDC_SIZENS MAKEINTRESOURCE(32645)
#define IDC_SIZEALL MAKEINTRESOURCE(32646)
#define IDC_NO MAKEINTRESOURCE(32648)
#define IDC_HAND MAKEINTRESOURCE(32649)
#define IDC_APPSTARTING MAKEINTRESOURCE(32650)
#define IDC_HELP MAKEINTRESOURCE(32651)
#ifndef MAKEINTRESOURCE
// Packs a 16-bit id into a pointer-sized value: 32512 becomes the address 0x7F00. It is not a
// string and must not be read as one.
#define MAKEINTRESOURCE(i) (reinterpret_cast<LPSTR>(static_cast<ULONG_PTR>(static_cast<WORD>(i))))
#endif
#ifndef IS_INTRESOURCE
// An id has nothing above its low 16 bits: 0x7F00 >> 16 is 0. A null pointer also passes this
// test.
#define IS_INTRESOURCE(p) ((reinterpret_cast<ULONG_PTR>(p) >> 16) == 0)
#endif
HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name);
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
// Changes a display counter and returns its new value; the cursor shows while the counter is 0 or
// more, so each hide needs its own show.
int ShowCursor(BOOL show);
BOOL GetCursorPos(LPPOINT point);
BOOL SetCursorPos(int x, int y);
BOOL DestroyCursor(HCURSOR cursor);
UINT GetDoubleClickTime();

// Caret
BOOL CreateCaret(HWND hWnd, HBITMAP bitmap, int width, int height);
// A queue has a single caret, so create it on WM_SETFOCUS and destroy it on WM_KILLFOCUS.
BOOL DestroyCaret();
BOOL ShowCaret(HWND hWnd);
// Hiding adds up: after two calls, ShowCaret is needed twice.
BOOL HideCaret(HWND hWnd);
BOOL SetCaretPos(int x, int y);
BOOL GetCaretPos(LPPOINT point);
UINT GetCaretBlinkTime();
BOOL SetCaretBlinkTime(UINT ms);

// System metrics
#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
#define SM_CXVSCROLL 2
#define SM_CYHSCROLL 3
#define SM_CYCAPTION 4
#define SM_CXBORDER 5
#define SM_CYBORDER 6
#define SM_CXDLGFRAME 7
#define SM_CYDLGFRAME 8
// The FIXEDFRAME names repeat the DLGFRAME numbers, as SIZEFRAME repeats FRAME below.
#define SM_CXFIXEDFRAME 7
#define SM_CYFIXEDFRAME 8
#define SM_CYVTHUMB 9
#define SM_CXHTHUMB 10
#define SM_CXICON 11
#define SM_CYICON 12
#define SM_CXCURSOR 13
#define SM_CYCURSOR 14
#define SM_CYMENU 15
#define SM_CXFULLSCREEN 16
#define SM_CYFULLSCREEN 17
#define SM_CYVSCROLL 20
#define SM_CXHSCROLL 21
#define SM_SWAPBUTTON 23
#define SM_CXMIN 28
#define SM_CYMIN 29
#define SM_CXSIZE 30
#define SM_CYSIZE 31
#define SM_CXFRAME 32
#define SM_CYFRAME 33
#define SM_CXSIZEFRAME 32
#define SM_CYSIZEFRAME 33
#define SM_CXMINTRACK 34
#define SM_CYMINTRACK 35
#define SM_CXDOUBLECLK 36
#define SM_CYDOUBLECLK 37
#define SM_CXEDGE 45
#define SM_CYEDGE 46
#define SM_CXSMICON 49
#define SM_CYSMICON 50
#define SM_CYSMCAPTION 51
#define SM_CXMAXIMIZED 61
#define SM_CYMAXIMIZED 62
#define SM_CXDRAG 68
#define SM_CYDRAG 69
#define SM_CXMENUCHECK 71
#define SM_CYMENUCHECK 72
#define SM_MOUSEWHEELPRESENT 75
// The origin of all monitors together can be negative: at -1920 with a width of 3840, the right
// edge is -1920 + 3840 = 1920.
#define SM_XVIRTUALSCREEN 76
#define SM_YVIRTUALSCREEN 77
#define SM_CXVIRTUALSCREEN 78
#define SM_CYVIRTUALSCREEN 79
#define SM_CMONITORS 80
#define SM_SAMEDISPLAYFORMAT 81
#define SM_REMOTESESSION 0x1000
int GetSystemMetrics(int index);

// Dialog-unit base and beeps are with the dialogs; window menus are in menu.h.

// ---------------------------------------------------------------------------
// Layered windows and window shapes
#define LWA_COLORKEY 0x00000001
#define LWA_ALPHA 0x00000002
// Only for WS_EX_LAYERED windows: a constant alpha (LWA_ALPHA) and/or a colour
// shown as transparent (LWA_COLORKEY) for the window and its children.
BOOL SetLayeredWindowAttributes(HWND hWnd, COLORREF crKey, BYTE bAlpha, DWORD dwFlags);
BOOL GetLayeredWindowAttributes(HWND hWnd, COLORREF* pcrKey, BYTE* pbAlpha, DWORD* pdwFlags);
// The window takes over the region (window coordinates); null removes the shape.
int SetWindowRgn(HWND hWnd, HRGN hRgn, BOOL bRedraw);
// Copies the shape into hRgn, which must already exist, and returns the kind of region.
int GetWindowRgn(HWND hWnd, HRGN hRgn);

// Cursor confinement (screen coordinates; null frees the cursor). Mouse
// positions the windows are told and GetCursorPos stay inside it.
BOOL ClipCursor(const RECT* lpRect);
BOOL GetClipCursor(LPRECT lpRect);

// ---------------------------------------------------------------------------
// Thread message hooks
#define WH_KEYBOARD 2
#define WH_GETMESSAGE 3
#define WH_CALLWNDPROC 4
#define WH_CALLWNDPROCRET 12
#define HC_ACTION 0
using HOOKPROC = LRESULT(CALLBACK*)(int code, WPARAM wParam, LPARAM lParam);
// What lParam points to in a WH_CALLWNDPROC hook. The fields run in the reverse order of MSG, so
// the two cannot be cast to each other.
struct CWPSTRUCT {
    LPARAM lParam;
    WPARAM wParam;
    UINT message;
    HWND hwnd;
};
struct CWPRETSTRUCT {
    // The value the window procedure returned, which is why only the hook called afterwards gets
    // this struct.
    LRESULT lResult;
    LPARAM lParam;
    WPARAM wParam;
    UINT message;
    HWND hwnd;
};
using PCWPRETSTRUCT = CWPRETSTRUCT*;
// WH_CALLWNDPROC (before) and WH_CALLWNDPROCRET (after) see the messages sent
// to the windows of one thread (dwThreadId; 0 = the calling thread). The
// newest hook is called first and passes on with CallNextHookEx.
// WH_KEYBOARD sees each key of the keyboard before it goes to the thread's
// focused window (HC_ACTION, wParam the virtual key, lParam the key message's
// flags: bit 31 set for a release, bit 29 with Alt held); a hook that returns
// nonzero keeps the key (and its character) from the window. Keys a program
// posts itself are not keys of the keyboard: they come through the queue.
HHOOK SetWindowsHookEx(int idHook, HOOKPROC lpfn, HINSTANCE hmod, DWORD dwThreadId);
// Takes the handle from SetWindowsHookEx; remove the hook before the code holding its procedure is
// unloaded.
BOOL UnhookWindowsHookEx(HHOOK hhk);
// Return its result from the hook unless the event is to be withheld. A negative code must be
// passed on without being acted on.
LRESULT CallNextHookEx(HHOOK hhk, int nCode, WPARAM wParam, LPARAM lParam);

// ---------------------------------------------------------------------------
// Keyboard layouts and the input method
#define KL_NAMELENGTH 9
#define KLF_ACTIVATE 0x00000001
#define KLF_SUBSTITUTE_OK 0x00000002
#define KLF_REORDER 0x00000008
#define KLF_REPLACELANG 0x00000010
#define KLF_NOTELLSHELL 0x00000080
#define KLF_SETFORPROCESS 0x00000100
#define HKL_PREV 0
#define HKL_NEXT 1
#define WM_INPUTLANGCHANGEREQUEST 0x0050
#define WM_INPUTLANGCHANGE 0x0051
#define WM_IME_STARTCOMPOSITION 0x010D
#define WM_IME_ENDCOMPOSITION 0x010E
#define WM_IME_COMPOSITION 0x010F
#define WM_IME_KEYLAST 0x010F
// Some input-method messages are also defined earlier. The compiler accepts a repeat only while
// both definitions are identical, so change them together.
#define WM_IME_SETCONTEXT 0x0281
#define WM_IME_NOTIFY 0x0282
#define WM_IME_CONTROL 0x0283
#define WM_IME_COMPOSITIONFULL 0x0284
#define WM_IME_SELECT 0x0285
#define WM_IME_CHAR 0x0286
#define WM_IME_REQUEST 0x0288
#define WM_IME_KEYDOWN 0x0290
#define WM_IME_KEYUP 0x0291
// Bits in the lParam of WM_IME_COMPOSITION. One message can carry both, 0x0808, when finished text
// arrives while more is being composed.
#define GCS_COMPSTR 0x0008
#define GCS_RESULTSTR 0x0800
// The layouts are those of the input: the edition's Chinese layout
// ("00000404" traditional, "00000804" simplified) with the input method on,
// and US English "00000409", which turns the input method off for the focused
// window. Activating one tells the focused window with WM_INPUTLANGCHANGE.
BOOL GetKeyboardLayoutName(LPSTR pwszKLID);
HKL LoadKeyboardLayout(LPCSTR pwszKLID, UINT Flags);
HKL ActivateKeyboardLayout(HKL hkl, UINT Flags);
HKL GetKeyboardLayout(DWORD idThread);
// With nBuff 0 it returns the number of layouts without writing to lpList, which gives the array
// size for a second call.
int GetKeyboardLayoutList(int nBuff, HKL* lpList);
#define GetKeyboardLayoutNameA GetKeyboardLayoutName
#define LoadKeyboardLayoutA LoadKeyboardLayout
// Input contexts: one per window; open status = the input method is on.
HIMC ImmGetContext(HWND hWnd);
// Pair with each successful ImmGetContext, using the same window.
BOOL ImmReleaseContext(HWND hWnd, HIMC hIMC);
BOOL ImmGetOpenStatus(HIMC hIMC);
BOOL ImmSetOpenStatus(HIMC hIMC, BOOL fOpen);
// Returns the context the window had before; keep it in order to put it back later.
HIMC ImmAssociateContext(HWND hWnd, HIMC hIMC);
