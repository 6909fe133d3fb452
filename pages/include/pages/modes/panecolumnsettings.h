#pragma once
// The number of grids side by side that a pane's settings keep ("Column"),
// which the pane frame's commands 9661-9665 set and check for the quote list
// (mode 4) and the time-and-sales pane (mode 5). Their settings records
// implement it (CQuoteModeData, panes/quotelist; RAZModeData,
// panes/timesales); the frame finds it by dynamic_cast.
class IPaneColumnSettings {
public:
    virtual ~IPaneColumnSettings() = default;
    virtual int GetColumn() const = 0;
    virtual void SetColumn(int columns) = 0;
};
