/*
 * Four tools derive from CBaseTool and split their work the same way. Mouse and key messages place
 * a figure, DrawRubberBand shows it while it is being placed, and DrawObject and HitTest take a
 * figure handed in as a ToolDrawObject. The POINT members therefore belong to the placing in
 * progress, not to a stored figure, and one tool object can serve many figures. The trend line and
 * the channel rest on several points and override HasAnchorPoints; the vertical and horizontal
 * lines rest on one mark and override HasDuplicate instead. The channel alone adds a second
 * placing phase, with its own flag.
 */
#pragma once
// The line tools: the trend line (1), the vertical line (2), the
// horizontal line (3) and the parallel-line channel (4).
#include "chart/tool.h"

#include <utility>
#include <vector>

class CTrendTool : public CBaseTool {
    DECLARE_DYNAMIC(CTrendTool)

public:
    CTrendTool();
    int GetToolFlags() override { return 0x3006; }
    int GetToolID() override { return 1; }
    BOOL Init() override;
    int OnMouseMessage(CToolPaneBase* pane, UINT msg, UINT keyFlags, int x, int y) override;
    int OnKeyMessage(CToolPaneBase* pane, UINT msg, UINT key, UINT repeat, UINT flags) override;
    BOOL DrawRubberBand(CToolPaneBase* pane, CDC* dc, BOOL erase) override;
    void DrawObject(CToolPaneBase* pane, CDC* dc, ToolDrawObject* obj, CRgn* clip) override;
    BOOL HitTest(CToolPaneBase* pane, POINT* pt, ToolDrawObject* obj, BOOL anyFrequency, BOOL keyFlag) override;
    BOOL HasAnchorPoints(CToolPaneBase* pane, BOOL firstOnly) override;
    void CancelCapture() override;
    BOOL DrawSegment(CToolPaneBase* pane, ToolDrawObject* obj, CDC* dc, int x1, int y1, int x2, int y2,
                     const RECT* clip, BOOL xorPass, BOOL final) override;

private:
    // Neither point has an initialiser here, unlike the channel's phase flag, so a handler may
    // read them only after the constructor or Init has set them.
    POINT m_ptLineStart;
    POINT m_ptLineEnd;
};

class CVertTool : public CBaseTool {
    DECLARE_DYNAMIC(CVertTool)

public:
    CVertTool();
    int GetToolFlags() override { return 0x3006; }
    int GetToolID() override { return 2; }
    BOOL Init() override;
    int OnMouseMessage(CToolPaneBase* pane, UINT msg, UINT keyFlags, int x, int y) override;
    int OnKeyMessage(CToolPaneBase* pane, UINT msg, UINT key, UINT repeat, UINT flags) override;
    BOOL DrawRubberBand(CToolPaneBase* pane, CDC* dc, BOOL erase) override;
    void DrawObject(CToolPaneBase* pane, CDC* dc, ToolDrawObject* obj, CRgn* clip) override;
    BOOL HitTest(CToolPaneBase* pane, POINT* pt, ToolDrawObject* obj, BOOL anyFrequency, BOOL keyFlag) override;
    void CancelCapture() override;
    // A vertical line is fixed by its bar alone, so a second one on the same bar would cover the
    // first exactly and could not be told from it on screen.
    BOOL HasDuplicate(CToolPaneBase* pane, ToolDrawObject* obj) override;
    BOOL DrawSegment(CToolPaneBase* pane, ToolDrawObject* obj, CDC* dc, int x1, int y1, int x2, int y2,
                     const RECT* clip, BOOL xorPass, BOOL final) override;
    // The date label of a bar at a frequency ("09:05", "03/15", "2024", ...).
    static CString FormatDateLabel(int frequency, int date, int time);

private:
    // Takes only an x because the line's vertical extent comes from `chart`. Inverting the same
    // pixels twice restores them, so an erasing pass needs the same x and rectangle as the pass
    // that drew the line.
    void DrawLine(CToolPaneBase* pane, CDC* dc, int x, const RECT& chart, int frequency, COLORREF text,
                  BOOL invert);
    POINT m_ptMark;
};

class CHorzTool : public CBaseTool {
    DECLARE_DYNAMIC(CHorzTool)

public:
    CHorzTool();
    int GetToolFlags() override { return 0x3006; }
    int GetToolID() override { return 3; }
    BOOL Init() override;
    int OnMouseMessage(CToolPaneBase* pane, UINT msg, UINT keyFlags, int x, int y) override;
    int OnKeyMessage(CToolPaneBase* pane, UINT msg, UINT key, UINT repeat, UINT flags) override;
    BOOL DrawRubberBand(CToolPaneBase* pane, CDC* dc, BOOL erase) override;
    void DrawObject(CToolPaneBase* pane, CDC* dc, ToolDrawObject* obj, CRgn* clip) override;
    BOOL HitTest(CToolPaneBase* pane, POINT* pt, ToolDrawObject* obj, BOOL anyFrequency, BOOL keyFlag) override;
    void CancelCapture() override;
    BOOL HasDuplicate(CToolPaneBase* pane, ToolDrawObject* obj) override;
    BOOL DrawSegment(CToolPaneBase* pane, ToolDrawObject* obj, CDC* dc, int x1, int y1, int x2, int y2,
                     const RECT* clip, BOOL xorPass, BOOL final) override;

private:
    // Bounded by one area rather than the whole chart, since a y stands for a value only on that
    // area's own scale. The figure is const: drawing cannot move its anchor.
    void DrawLine(CToolPaneBase* pane, CDC* dc, const ToolDrawObject& obj, int y, const RECT& area, COLORREF text,
                  BOOL invert);
    POINT m_ptMark;
};

class CParallelTool : public CBaseTool {
    DECLARE_DYNAMIC(CParallelTool)

public:
    CParallelTool();
    int GetToolFlags() override { return 0x3006; }
    int GetToolID() override { return 4; }
    BOOL Init() override;
    int OnMouseMessage(CToolPaneBase* pane, UINT msg, UINT keyFlags, int x, int y) override;
    int OnKeyMessage(CToolPaneBase* pane, UINT msg, UINT key, UINT repeat, UINT flags) override;
    void OnCancelMode(CToolPaneBase* pane) override;
    BOOL DrawRubberBand(CToolPaneBase* pane, CDC* dc, BOOL erase) override;
    void DrawObject(CToolPaneBase* pane, CDC* dc, ToolDrawObject* obj, CRgn* clip) override;
    BOOL HitTest(CToolPaneBase* pane, POINT* pt, ToolDrawObject* obj, BOOL anyFrequency, BOOL keyFlag) override;
    BOOL HasAnchorPoints(CToolPaneBase* pane, BOOL firstOnly) override;
    void CancelCapture() override;

    // The spacing of the parallels from the base line p1-p2 and the third
    // point: FALSE when the base has no length, the rectangle is empty, or
    // the third point lies within 2 pixels of the base line across its main
    // direction.
    static BOOL CalcOffsets(POINT p1, POINT p2, POINT p3, const RECT& rect, int* ox, int* oy);
    // The lines of the channel: the base line through p2 and its copies
    // shifted by whole offsets, across the rectangle (each as two points).
    static void ChannelLines(POINT p1, POINT p2, int ox, int oy, const RECT& rect, std::vector<std::pair<POINT, POINT>>* out);
    // FALSE while the base line is being laid, TRUE while the third point that sets the spacing is
    // being chosen.
    BOOL IsOffsetPhase() const { return m_bOffsetPhase; }

private:
    void DrawBase(CToolPaneBase* pane, CDC* dc, BOOL xorPass);
    POINT m_ptBase1;
    POINT m_ptBase2;
    // The third point given to CalcOffsets. With a level base from (0,100) to (50,100), a point at
    // (20,101) is 1 pixel off and yields no channel, while (20,130) is far enough away.
    POINT m_ptOffset;
    BOOL m_bOffsetPhase = FALSE;
};
