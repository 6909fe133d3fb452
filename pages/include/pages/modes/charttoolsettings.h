#pragma once
// What the pane frame asks of a chart pane's settings about the drawing
// tools it offers: the K-line chart's settings record implements it
// (CKChartModeData, chart/settings); the frame finds it in the active pane's
// record by dynamic_cast.
#include "win32/types.h"

class IChartToolSettings {
public:
    virtual ~IChartToolSettings() = default;
    // Whether the chart the settings show takes the time section (tool 20).
    virtual BOOL TakesTimeSection() = 0;
    // The chart's bar width in pixels (the arrow tools size their arrows by
    // it); 0 when the settings keep none.
    virtual int GetToolBarWidth() { return 0; }
};
