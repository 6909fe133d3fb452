#pragma once
// The frame manager's clock: the quote service's timer event drives it, and
// its clients (IFrameClockListener) are called on every fifth event, on the
// user-interface thread. A client joins through
// IFrameMgrServices::AddClockListener (common/frame/framemgrservices.h);
// CFrameMgr (app/framemgr) runs the clock.

// Period of the quote service's timer event that drives the frame manager's
// clock (the service runs it on its own clock).
constexpr int kFrameClockEventMs = 1000;

// A client of the frame manager's clock: its one operation is called on every
// fifth timer event of the quote service, on the user-interface thread.
class IFrameClockListener {
public:
    virtual ~IFrameClockListener() = default;
    virtual void OnClockTick() = 0;
};
