#pragma once
// Windows of other processes of this user, and the single-instance start-up.
//
// Every process that shares its windows (ShareWindows) serves a socket
// "wnd-<pid>.sock" in the user's runtime folder (mode 0700; each end also
// checks the other's user id). Finding a window asks each such process in
// turn for a top-level window with the class name and title given (hidden
// windows included, as FindWindow does); the answer is a handle of this
// process that stands for the other process's window. Messages sent to such a
// handle are carried to the other process and delivered there on the window's
// own thread; SendMessage returns the receiver's LRESULT.
//
// What crosses: WM_COPYDATA with its bytes (the receiver gets a
// COPYDATASTRUCT of its own whose lpData holds exactly cbData bytes, and as
// wParam a handle for the sender's window or 0), and messages whose wParam and
// lParam are plain numbers: WM_NULL, WM_CLOSE, WM_COMMAND, WM_SYSCOMMAND and
// every message from WM_USER up. Any other message is refused with
// ERROR_INVALID_PARAMETER, because its pointers would mean nothing there.
//
// The window layer calls the Remote* functions for handles that
// IsRemoteWindow recognises, and FindRemoteWindow when FindWindow has found
// nothing in this process.
#include "win32/types.h"
#include "win32/winerror.h"

#include <string>

namespace win32::ipc {

// ---- sharing this process's windows ----
// Starts serving this process's top-level windows to other processes of the
// user (once; later calls do nothing). False when no runtime folder can be had.
bool ShareWindows();
// Stops serving (also done at exit).
void StopSharingWindows();
bool IsSharingWindows();

// ---- windows of other processes ----
bool IsRemoteWindow(HWND hWnd);
// The first top-level window of another process of this user whose class name
// and title match (nullptr for either matches any). Class atoms are local to a
// process and match nothing here. nullptr when none is found.
HWND FindRemoteWindow(LPCSTR className, LPCSTR windowName);
// Sends and waits for the answer: with `timeoutMs` INFINITE (0xFFFFFFFF) until
// the receiver answers or its process ends. `delivered` (when given) tells
// whether the receiver answered; on failure the last error is
// ERROR_INVALID_WINDOW_HANDLE, ERROR_INVALID_PARAMETER or ERROR_TIMEOUT.
// While it waits the calling thread still answers messages sent to its own
// windows, so two processes that send to each other do not lock up.
LRESULT SendRemoteMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam, DWORD timeoutMs = 0xFFFFFFFFu,
                          BOOL* delivered = nullptr);
BOOL PostRemoteMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
// ShowWindow and SetForegroundWindow, carried out by the window's own process.
BOOL ShowRemoteWindow(HWND hWnd, int cmdShow);
BOOL SetRemoteForegroundWindow(HWND hWnd);
// Whether the other process still has the window.
BOOL IsRemoteWindowAlive(HWND hWnd);
// The process that owns the window, 0 when `hWnd` is not a remote window.
DWORD RemoteWindowProcessId(HWND hWnd);

// ---- single instance ----
// The start-up's check: creates (not owned) the named mutex that marks a
// running instance and keeps the error code of the creation. A second
// instance sees ERROR_ALREADY_EXISTS. The handle stays open for the life of
// the process unless closed.
struct InstanceCheck {
    HANDLE mutex = nullptr;
    DWORD error = 0;
    bool AnotherInstanceRuns() const { return error == ERROR_ALREADY_EXISTS; }
};
InstanceCheck CheckSingleInstance(LPCSTR mutexName);

// Finds the running instance's window (this process first, then the others)
// and sends it WM_COPYDATA {tag, size, data} with wParam 0. False when no such
// window exists or the message did not arrive; `result` gets its answer.
bool ForwardCopyData(LPCSTR className, LPCSTR windowName, ULONG_PTR tag, const void* data, DWORD size,
                     LRESULT* result = nullptr);
// Finds the window the same way and posts it a message.
bool PostToWindow(LPCSTR className, LPCSTR windowName, UINT msg, WPARAM wParam, LPARAM lParam);
// The command-line arguments after the program path, each followed by a
// comma ("x,tick,2330.TW,"); empty without arguments.
std::string JoinArguments(int argc, const char* const* argv);

} // namespace win32::ipc
