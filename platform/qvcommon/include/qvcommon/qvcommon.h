#pragma once
// qvCommon: the last error code of each thread and its text, message boxes by
// string id, and the edition test.
//
// Message boxes are shown by a responder: the window layer installs one that
// shows real boxes, tests install one that reads and answers them. With no
// responder a box is not shown: its text goes to stderr and to the program log
// and the call returns the box's default button.
#include "win32/msgbox.h"
#include "win32/types.h"

#include <functional>
#include <string>

// ---------------------------------------------------------------------------
// Error codes. Each thread has its own last error: a code (0 = none) and its
// text, the string resource of that id formatted with up to two texts ("%s";
// when the string has fewer "%s" the texts are left out), or "Error %d" when
// the id has no string.
void _qvSetErrCode(int nErrCode, LPCTSTR pszArg1 = nullptr, LPCTSTR pszArg2 = nullptr);
// Sets a code with a text given directly (for errors that carry their own
// words, such as a file system error).
void qvSetErrText(int nErrCode, LPCTSTR pszText);
void qvResetErrCode();
int qvGetErrCode();
// Copies the last error's text into `pszBuf` (at most nSize - 1 bytes, cut on
// a character boundary, always terminated); returns the code.
int qvGetErrString(LPTSTR pszBuf, int nSize);
std::string qvGetErrText();

// ---------------------------------------------------------------------------
// Message boxes

// What a responder gets.
struct QvMessageBox {
    HWND owner = nullptr;
    std::string caption;
    std::string text;
    UINT type = MB_OK;         // the MB_ flags as given
    int defaultAnswer = IDOK;  // the button that Enter would press
};
// Returns the id of the pressed button. An answer that is not one of the box's
// buttons is taken as the default answer.
using QvMessageResponder = std::function<int(const QvMessageBox&)>;

// Installs the responder (an empty function removes it); returns the previous one.
QvMessageResponder qvSetMessageResponder(QvMessageResponder responder);

// The caption of every box (the application title).
void qvSetCaption(LPCTSTR pszCaption);
std::string qvGetCaption();

// Shows a text; returns the pressed button.
int qvShowMessageStr(HWND hOwner, LPCTSTR pszText, UINT nType = MB_OK);
// Shows string `nID`, formatted printf-style with the further arguments (pass
// texts as const char*). An id without a string shows "Message %u".
int qvShowMessage(HWND hOwner, UINT nID, UINT nType = MB_OK, ...);
// Shows the text of the calling thread's last error (stop icon unless the
// flags give one).
int qvShowErrMessage(HWND hOwner = nullptr, UINT nType = MB_OK);

// The buttons of a box type, in order, and the default answer of the flags
// (the MB_DEFBUTTONn button when the box has it, else the first): the window
// layer's message boxes have the same buttons.
int qvMessageButtons(UINT nType, int buttons[3]);
int qvDefaultAnswer(UINT nType);

// Shows these boxes as the window layer's message boxes (MessageBox): call
// once at start-up where boxes are shown; responders installed with
// win32ui::SetMessageBoxResponder then answer these boxes too.
void qvUseWindowMessageBoxes();

// ---------------------------------------------------------------------------
// TRUE when the user interface runs in the traditional-Chinese edition.
BOOL IsTraditionChinese();
