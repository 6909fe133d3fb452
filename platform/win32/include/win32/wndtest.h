#pragma once
// Test and debugging support for the window layer: rendering windows to PNG
// files, pumping messages until a condition holds, simulated input through the
// windows' Qt peers, answers for pop-up menus, and monitor layouts.
//
// Tests run with QT_QPA_PLATFORM=offscreen; EnsureTestApplication() creates the
// Qt application object once (windows created before it have no peer).
#include "win32/winuser.h"

#include <functional>
#include <string>
#include <vector>

namespace win32ui {

// Creates the process's Qt application object when there is none (offscreen
// platform unless QT_QPA_PLATFORM says otherwise). Call on the thread that
// is to be the UI thread.
void EnsureTestApplication();

// Paints whatever is pending in the window and its visible children and writes
// the composed picture of the window (non-client area included) to a PNG file.
BOOL RenderWindowToPng(HWND hWnd, const char* path);
// The primary screen as the user sees it: every visible top-level window of
// the calling thread at its place, in z-order, over the desktop's colour.
BOOL RenderScreenToPng(const char* path);
// Writes the pixels of a bitmap (one a memory DC draws into) to a PNG file.
BOOL SaveBitmapToPng(HBITMAP bitmap, const char* path);

// Runs the calling thread's messages (and, on the UI thread, Qt's events)
// until `done` returns true or `timeoutMs` has passed; returns whether `done`
// became true.
bool PumpMessagesUntil(const std::function<bool()>& done, int timeoutMs = 5000);
// Runs the messages that are waiting now, then returns.
void PumpPendingMessages();

// Calls `painted` on the user-interface thread each time Qt has painted a
// top-level window (its visible children with it) and handed the picture to
// the window system, with that window's handle, until it returns true. False
// when there is no Qt application or this is not the user-interface thread.
// The start-up benchmark's "first paint" comes from it.
bool WatchTopLevelPaints(std::function<bool(HWND topLevel)> painted);

// Input through the window's peer, as a person's mouse and keyboard would give
// it (client coordinates). Returns false when the window has no peer.
bool SimulateMouse(HWND hWnd, UINT message, int x, int y, WPARAM keyFlags = 0);
bool SimulateKey(HWND hWnd, UINT vk, bool down, UINT modifiersMk = 0, const char* text = nullptr);
bool SimulateWheel(HWND hWnd, int x, int y, int delta);
// A mouse button or move at a screen point as the window system hands it to
// Qt: to the top-level window under the point, where Qt routes it on as it
// does a real one (to the widget holding the mouse, to an open pop-up of its
// own, to the widget a button was pressed on). False when no window is there.
bool SimulateScreenMouse(UINT message, int x, int y, WPARAM keyFlags = 0);

// Pop-up menus (TrackPopupMenu) ask this responder instead of showing a menu:
// it gets the menu and returns the chosen command id (0: dismissed). Without a
// responder, on the offscreen platform, menus are dismissed at once.
using PopupMenuResponder = std::function<UINT(HMENU menu)>;
void SetPopupMenuResponder(PopupMenuResponder responder);

// Replaces the monitors that the monitor calls report (screen rectangles and
// work areas, the first one primary); an empty list goes back to Qt's screens.
struct TestMonitor {
    RECT rect;
    RECT work;
};
void SetTestMonitors(const std::vector<TestMonitor>& monitors);

// Makes the screens report `scale` device pixels per Qt pixel (0: what they
// really report). The window layer takes it up when a screen tells that its
// resolution changed, as it does for a real change.
void SetTestScreenScale(double scale);

// A text that DrawText, ExtTextOut or TextOut drew while a text recorder was
// set. Rectangles are in the logical coordinates of the DC that drew it.
struct DrawnText {
    HWND window = nullptr;   // the window whose WM_PAINT was running (null outside a paint)
    std::string text;        // as drawn: after DrawText's "...", one line of a wrapped text
    RECT extent{};           // the text's own box: pen start to its width, one line high
    RECT cell{};             // the rectangle it was drawn into (DrawText's, ExtTextOut's)
    bool bounded = false;    // the cell clips it (DrawText without DT_NOCLIP, ETO_CLIPPED)
    bool ellipsis = false;   // DrawText shortened it behind "..." to fit the cell
};
// Calls `recorder` for each text drawn, on the thread that draws it, until it
// is set again (an empty function stops the recording).
using TextRecorder = std::function<void(const DrawnText&)>;
void SetTextRecorder(TextRecorder recorder);

} // namespace win32ui
