#pragma once
// qvCommon's window helpers: the message-filter lists of modeless dialogs
// and drop-downs, showing and hiding the process's other top-level windows,
// the modal property-sheet runner, and file errors as the last error.
#include "win32/types.h"

#include <initializer_list>

class CPropertySheet;
class CFileException;
struct MSG;

// Modeless dialogs whose keyboard messages are handled as a dialog's (Tab,
// Enter, Escape, mnemonics) by qvFilterMessage. qvSetFilterHwnd replaces the
// list with the given windows, or adds them when bAppend is set; null
// handles are skipped. A window that is destroyed leaves the list by itself.
void qvSetFilterHwnd(HWND hWnd, BOOL bAppend = FALSE);
void qvSetFilterHwnd(std::initializer_list<HWND> hWnds, BOOL bAppend = FALSE);
// A drop-down pop-up: while it is shown it gets the keyboard messages, and a
// mouse button pressed outside it hides it. One at a time (a new one replaces it).
void qvSetFilterPopupHwnd(HWND hWnd);
// Takes a window out of both lists.
void qvRemoveFilterHwnd(HWND hWnd);
// The application's message loop calls this before dispatching; TRUE when
// the message was handled (then it is not dispatched).
BOOL qvFilterMessage(MSG* pMsg);
// The windows of the lists now (for the message loop and tests).
int qvGetFilterHwndCount();
HWND qvGetFilterPopupHwnd();

// bShow FALSE hides every shown top-level window of the process (the caller
// has hidden its main frames first) and remembers them; TRUE shows again the
// ones hidden that way that still exist. Returns how many windows changed.
int qvShowTopWindow(BOOL bShow);

// Runs a property sheet (or wizard) modally and returns its result: IDOK /
// IDCANCEL, or ID_WIZFINISH for a finished wizard; -1 for a null sheet. The
// option arguments are the callers' and change nothing.
INT_PTR qvPropertySheetDoModal(CPropertySheet* pSheet, int nOption1 = 0, int nOption2 = 1, int nOption3 = 0);

// Records a file error as the calling thread's last error (code
// QVERR_FILE_EXCEPTION, text: the exception's message with its file name);
// shows nothing. The two texts, when given, are put in front of it.
constexpr int QVERR_FILE_EXCEPTION = 35060;
void _qvSetErrException(const CFileException* pException, LPCTSTR pszArg1 = nullptr, LPCTSTR pszArg2 = nullptr);
