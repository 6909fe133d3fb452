#pragma once
// CMonitorList: the display monitors and where the main frames lie, so that a
// new main frame can be placed on a monitor that holds no other one and a
// moved frame kept inside one. It only reads the window state; it moves no
// window itself. One process-wide object (CMonitorList::Instance).
//
// A main frame is a window of the class "SORVIKMainWnd" (szMainWndClass)
// whose four extra bytes hold its frame number.
#include "win32/monitor.h"
#include "win32/winuser.h"

// Frame number kept in a main-frame window's extra bytes; 0 for any window of
// another class (compared without regard to case) or no window.
int GetFrameNumberOfWnd(HWND hWnd);

class CMonitorList {
public:
    static constexpr int kMaxMonitors = 16;
    static constexpr int kMaxFrames = 16;

    struct FrameRecord {
        int frameNumber = 0;
        HWND hWnd = nullptr;
        int monitor = -1;
    };

    static CMonitorList& Instance();

    // Re-reads the monitors (at most 16; later ones are passed over). TRUE
    // when the system enumeration succeeds and found at least one monitor.
    bool EnumMonitors();
    int GetMonitorCount() const { return m_monitorCount; }
    // The full area or the work area of monitor i; false (rc untouched) for
    // an index outside 0..count-1.
    bool GetMonitorRect(int i, RECT& rc) const;
    bool GetMonitorWorkRect(int i, RECT& rc) const;
    // The monitor whose work area holds most of the window (a later one on a
    // tie); -1 for a minimised window or when none intersects.
    int MonitorOfWindow(HWND hWnd) const;
    int MonitorOfRect(const RECT& rc) const;
    // Fits rc into monitor i's work area (reference: the rectangle as the
    // caller had it); nothing for an invalid index.
    void FitRectToMonitor(int i, const RECT& reference, RECT& rc) const;
    // Re-reads the main frames (windows with a frame number 1..15), at most 16.
    int EnumFrameWindows();
    int GetFrameCount() const { return m_frameCount; }
    const FrameRecord& GetFrame(int i) const { return m_frames[i]; }
    // The preferred monitor when no main frame lies on it, else the first
    // such monitor; -1 when every monitor holds one.
    int PickFreeMonitor(int preferred) const;
    // Among the monitors holding no frame other than ignoreFrame, the one
    // whose work area overlaps rc most (a later one on ties); the first such
    // monitor when none overlaps; -1 when there is none.
    int PickMonitorForRect(int ignoreFrame, const RECT& rc) const;

    // Fits rc into the work area (the rule of FitRectToMonitor).
    static void FitRectToWorkArea(const RECT& work, const RECT& reference, RECT& rc);

private:
    void SetMonitors(const MONITORINFO* monitors, int count);
    void SetFrames(const FrameRecord* frames, int count);

    MONITORINFO m_monitors[kMaxMonitors] = {};
    int m_monitorCount = 0;
    FrameRecord m_frames[kMaxFrames];
    int m_frameCount = 0;
};

// The name the start-up uses for the same object.
using CMonitorInfo = CMonitorList;
