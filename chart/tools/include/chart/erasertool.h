#pragma once
// The eraser (14): a click, or Space/Enter at the cursor, removes every
// stored figure of the area under it that the figure's own tool reports as
// hit; the arrow keys move the cursor inside the chart.
#include "chart/tool.h"

class CEraserTool : public CBaseTool {
    DECLARE_DYNAMIC(CEraserTool)

public:
    CEraserTool() { m_bTrackDrag = TRUE; }
    int GetToolFlags() override { return 0x3006; }
    int GetToolID() override { return 14; }
    BOOL Init() override {
        m_bTrackDrag = TRUE;
        return TRUE;
    }
    int OnMouseMessage(CToolPaneBase* pane, UINT msg, UINT keyFlags, int x, int y) override;
    int OnKeyMessage(CToolPaneBase* pane, UINT msg, UINT key, UINT repeat, UINT flags) override;
    void CancelCapture() override { ::ReleaseCapture(); }

    // Where an arrow key moves the cursor inside the chart rectangle: 1
    // pixel, 3 with Ctrl.
    static POINT StepCursor(POINT p, UINT key, BOOL ctrl, const RECT& chart);
};
