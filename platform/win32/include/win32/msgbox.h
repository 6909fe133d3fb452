#pragma once
// Message boxes (MessageBox, AfxMessageBox, CWnd::MessageBox) and the hook by
// which tests answer them.
//
// A box with a responder installed is never shown: the responder reads it and
// returns the pressed button. Without one, on a platform where nobody can
// answer (Qt's offscreen and minimal platforms, no Qt application), the box
// returns its default button and its text is logged. Otherwise a real modal
// box is shown over its owner.
#include "win32/winuser.h"

#include <functional>
#include <string>
#include <vector>

// Flags: the buttons, the icon, the default button and the modality.
#define MB_OK 0x00000000
#define MB_OKCANCEL 0x00000001
#define MB_ABORTRETRYIGNORE 0x00000002
#define MB_YESNOCANCEL 0x00000003
#define MB_YESNO 0x00000004
#define MB_RETRYCANCEL 0x00000005
#define MB_CANCELTRYCONTINUE 0x00000006
#define MB_ICONHAND 0x00000010
#define MB_ICONQUESTION 0x00000020
#define MB_ICONEXCLAMATION 0x00000030
#define MB_ICONASTERISK 0x00000040
#define MB_ICONERROR MB_ICONHAND
#define MB_ICONSTOP MB_ICONHAND
#define MB_ICONWARNING MB_ICONEXCLAMATION
#define MB_ICONINFORMATION MB_ICONASTERISK
#define MB_DEFBUTTON1 0x00000000
#define MB_DEFBUTTON2 0x00000100
#define MB_DEFBUTTON3 0x00000200
#define MB_DEFBUTTON4 0x00000300
#define MB_APPLMODAL 0x00000000
#define MB_SYSTEMMODAL 0x00001000
#define MB_TASKMODAL 0x00002000
#define MB_SETFOREGROUND 0x00010000
#define MB_TOPMOST 0x00040000
#define MB_TYPEMASK 0x0000000F
#define MB_ICONMASK 0x000000F0
#define MB_DEFMASK 0x00000F00
#define MB_USERICON 0x00000080
#define MB_HELP 0x00004000

// Shows a box; returns the id of the pressed button (IDOK, IDYES ...).
int MessageBox(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType);
// Owner: the active window of the thread, else the main window; caption: the
// application's name.
int AfxMessageBox(LPCSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
// Text of string resource nIDPrompt ("" when there is none).
int AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = UINT(-1));
BOOL MessageBeep(UINT uType);

namespace win32ui {

// The buttons of a box type in order (returns their number) and the default
// answer of the flags (the MB_DEFBUTTONn button when the box has it, else the
// first).
int MessageBoxButtons(UINT type, int buttons[4]);
int MessageBoxDefault(UINT type);

struct MessageBoxEvent {
    HWND owner = nullptr;
    std::string caption;
    std::string text;
    UINT type = MB_OK;
    int defaultAnswer = IDOK;
};
// Returns the pressed button; an answer that is not a button of the box is
// taken as the default answer.
using MessageBoxResponder = std::function<int(const MessageBoxEvent&)>;
// Installs the responder (empty removes it) and returns the previous one.
MessageBoxResponder SetMessageBoxResponder(MessageBoxResponder responder);

// True when no person can answer a modal window (offscreen or minimal Qt
// platform, or no Qt application).
bool NobodyToAnswer();
// Shows modal windows on the offscreen and minimal platforms as well, for a
// caller that answers them itself (a timer that presses a button); returns the
// previous setting.
bool ShowModalWindowsOffscreen(bool show);

// Lines logged for modal windows that nobody answered (message boxes, dialogs,
// file dialogs), oldest first; the call empties the log.
std::vector<std::string> TakeModalLog();
void LogModal(const std::string& line);

} // namespace win32ui
