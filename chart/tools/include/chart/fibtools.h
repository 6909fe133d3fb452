#pragma once
// The Fibonacci and Gann figures: the Fibonacci retracement (5), the Gann
// fan (6) and the Fibonacci arcs (7).
#include "chart/tool.h"

#include <vector>

// The placing of the retracement and the Gann fan: press (or Space/Enter)
// fixes the start, the whole figure follows the drag inverted, release (a
// second press, Space/Enter) fixes the end and stores the figure.
class CDragFigureTool : public CBaseTool {
    DECLARE_DYNAMIC(CDragFigureTool)

public:
    CDragFigureTool();
    int GetToolFlags() override { return 0x3006; }
    BOOL Init() override;
    int OnMouseMessage(CToolPaneBase* pane, UINT msg, UINT keyFlags, int x, int y) override;
    int OnKeyMessage(CToolPaneBase* pane, UINT msg, UINT key, UINT repeat, UINT flags) override;
    BOOL DrawRubberBand(CToolPaneBase* pane, CDC* dc, BOOL erase) override;
    // A stored figure, in its own pen, inside its area.
    void DrawObject(CToolPaneBase* pane, CDC* dc, ToolDrawObject* obj, CRgn* clip) override;
    BOOL HasAnchorPoints(CToolPaneBase* pane, BOOL firstOnly) override { return PlacedAnchorsShown(pane, firstOnly); }
    void CancelCapture() override { ::ReleaseCapture(); }

protected:
    // The figure between the start and end points inside `area`: inverted
    // while placing (no labels); `done` marks the completion and stored
    // figures. FALSE when nothing could be drawn.
    virtual BOOL DrawFigure(CToolPaneBase* pane, ToolDrawObject* obj, CDC* dc, POINT start, POINT end,
                            const RECT& area, BOOL invert, COLORREF colour, BOOL done) = 0;
    // The colour entry of the rubber band and completion drawing.
    virtual int GuideColour() const = 0;
    // Whether a completed figure is kept only when its drawing succeeded.
    virtual BOOL KeepOnlyWhenDrawn() const { return TRUE; }
    void DrawBand(CToolPaneBase* pane, CDC* dc);
    // The start snapped by a key: both anchors at the snapped point of the
    // bar (m_tpFirst), the end point there, the band drawn again.
    void SnapStart(CToolPaneBase* pane);

    POINT m_ptStart;
    POINT m_ptEnd;
};

class CFibRetracementTool : public CDragFigureTool {
    DECLARE_DYNAMIC(CFibRetracementTool)

public:
    static constexpr int kLevels[10] = {0, 236, 382, 500, 618, 764, 1000, 1618, 2618, 4236};

    int GetToolID() override { return 5; }
    BOOL HitTest(CToolPaneBase* pane, POINT* pt, ToolDrawObject* obj, BOOL anyFrequency, BOOL keyFlag) override;
    BOOL DrawSegment(CToolPaneBase* pane, ToolDrawObject* obj, CDC* dc, int x1, int y1, int x2, int y2,
                     const RECT* clip, BOOL xorPass, BOOL final) override;

    // The working copy of a figure: the anchor of the later date first.
    static ToolDrawObject Ordered(const ToolDrawObject& obj);
    // The price of level i (0-9) of the ordered figure.
    static double LevelPrice(const ToolDrawObject& ordered, int i);
    // "0", "0.236", ..., "4.236".
    static CString RatioText(int thousandths);
    // The rows of the levels on the pane, in level order, stopping at the
    // first level that is not shown; with edgeStop the rules of a stored
    // figure at the area's edges. Each row: level index and y.
    std::vector<std::pair<int, int>> LevelRows(CToolPaneBase* pane, const ToolDrawObject& obj, const RECT& area,
                                               BOOL edgeStop);

protected:
    BOOL DrawFigure(CToolPaneBase* pane, ToolDrawObject* obj, CDC* dc, POINT start, POINT end, const RECT& area,
                    BOOL invert, COLORREF colour, BOOL done) override;
    int GuideColour() const override { return 273; }
};

class CGannTool : public CDragFigureTool {
    DECLARE_DYNAMIC(CGannTool)

public:
    int GetToolID() override { return 6; }
    BOOL HitTest(CToolPaneBase* pane, POINT* pt, ToolDrawObject* obj, BOOL anyFrequency, BOOL keyFlag) override;
    BOOL DrawSegment(CToolPaneBase* pane, ToolDrawObject* obj, CDC* dc, int x1, int y1, int x2, int y2,
                     const RECT* clip, BOOL xorPass, BOOL final) override;

    // The rectangle the rays open into, from the start toward the end point
    // to the area's edges.
    static RECT ExtensionRect(POINT start, POINT end, const RECT& area);
    // The nine ray directions: 8x1, 4x1, 3x1, 2x1, 1x1, 1x8, 1x4, 1x3, 1x2.
    static std::vector<POINT> RayDirections(POINT start, POINT end);
    // The part of the line through p with direction d inside r (two points);
    // FALSE when it misses r.
    static BOOL ClipRay(POINT p, POINT d, const RECT& r, POINT* a, POINT* b);
    // Whether the point lies on the box's outline or on a ray.
    static BOOL HitFigure(POINT start, POINT end, const RECT& area, POINT pt);

protected:
    BOOL DrawFigure(CToolPaneBase* pane, ToolDrawObject* obj, CDC* dc, POINT start, POINT end, const RECT& area,
                    BOOL invert, COLORREF colour, BOOL done) override;
    int GuideColour() const override { return 274; }
    BOOL KeepOnlyWhenDrawn() const override { return FALSE; }
};

class CFibArcTool : public CBaseTool {
    DECLARE_DYNAMIC(CFibArcTool)

public:
    static constexpr double kRatios[3] = {0.382, 0.5, 0.618};

    CFibArcTool();
    int GetToolFlags() override { return 0x3006; }
    int GetToolID() override { return 7; }
    BOOL Init() override;
    int OnMouseMessage(CToolPaneBase* pane, UINT msg, UINT keyFlags, int x, int y) override;
    int OnKeyMessage(CToolPaneBase* pane, UINT msg, UINT key, UINT repeat, UINT flags) override;
    BOOL DrawRubberBand(CToolPaneBase* pane, CDC* dc, BOOL erase) override;
    void DrawObject(CToolPaneBase* pane, CDC* dc, ToolDrawObject* obj, CRgn* clip) override;
    BOOL HitTest(CToolPaneBase* pane, POINT* pt, ToolDrawObject* obj, BOOL anyFrequency, BOOL keyFlag) override;
    BOOL HasAnchorPoints(CToolPaneBase* pane, BOOL firstOnly) override { return PlacedAnchorsShown(pane, firstOnly); }
    void CancelCapture() override { ::ReleaseCapture(); }
    BOOL DrawSegment(CToolPaneBase* pane, ToolDrawObject* obj, CDC* dc, int x1, int y1, int x2, int y2,
                     const RECT* clip, BOOL xorPass, BOOL final) override;

    // The box of arc k (0-2) about the right-hand point of the two.
    static RECT ArcBox(POINT a, POINT b, int k);
    // The band around the base line and the three half rings; FALSE when
    // the points share their x or a region cannot be made.
    static BOOL MakeFigureRegion(CDC* dc, POINT a, POINT b, CRgn* out);
    // The whole figure across `clip`.
    BOOL DrawArcs(CDC* dc, POINT a, POINT b, const RECT& clip, COLORREF colour, BOOL invert);

private:
    POINT m_ptLineStart;
    POINT m_ptLineEnd;
};
