#pragma once
// Three two-anchor figures placed by press, drag and release: the Fibonacci
// fan (8: a dotted baseline and rays at 0.382, 0.5 and 0.618 of the height),
// the rate block (10: rays through the right anchor and its thirds, a
// speed-resistance fan) and the line (12: a plain segment). The rays start
// at the left anchor and run to the edge of the area.
#include "chart/tool.h"

#include <utility>
#include <vector>

// One segment of a figure, in client points.
using ToolSegment = std::pair<POINT, POINT>;

// The rays from the left of the two points through the points at the right
// point's x that lie `ratios` of the height back toward the left point's
// level, each ending on the area's top, bottom or right edge. Level points
// give one horizontal to the right edge; points on one x give none.
std::vector<ToolSegment> ToolFanRays(POINT p1, POINT p2, const RECT& area, const std::vector<double>& ratios);

class CFanFigureTool : public CBaseTool {
    DECLARE_DYNAMIC(CFanFigureTool)

public:
    CFanFigureTool();
    int GetToolFlags() override { return 0x3006; }
    BOOL Init() override;
    int OnMouseMessage(CToolPaneBase* pane, UINT msg, UINT keyFlags, int x, int y) override;
    int OnKeyMessage(CToolPaneBase* pane, UINT msg, UINT key, UINT repeat, UINT flags) override;
    BOOL DrawRubberBand(CToolPaneBase* pane, CDC* dc, BOOL erase) override;
    void DrawObject(CToolPaneBase* pane, CDC* dc, ToolDrawObject* obj, CRgn* clip) override;
    BOOL HitTest(CToolPaneBase* pane, POINT* pt, ToolDrawObject* obj, BOOL anyFrequency, BOOL keyFlag) override;
    BOOL HasAnchorPoints(CToolPaneBase* pane, BOOL firstOnly) override { return PlacedAnchorsShown(pane, firstOnly); }
    void CancelCapture() override { ::ReleaseCapture(); }
    // The figure in the guide colour, inverted while placing.
    BOOL DrawSegment(CToolPaneBase* pane, ToolDrawObject* obj, CDC* dc, int x1, int y1, int x2, int y2,
                     const RECT* clip, BOOL xorPass, BOOL final) override;

    // The segments of the figure between two points inside the area; the
    // first is the dotted baseline when the figure has one.
    virtual std::vector<ToolSegment> Segments(POINT p1, POINT p2, const RECT& area) const = 0;
    virtual BOOL HasBaseline() const { return FALSE; }
    virtual int GuideColour() const = 0;
    // Whether the point lies on the figure (one pixel to each side).
    BOOL HitFigure(POINT p1, POINT p2, const RECT& area, POINT pt) const;

protected:
    // Draws the segments with the DC's pen (the baseline dotted in
    // `guide`), clipped to the area.
    BOOL DrawFigure(CDC* dc, POINT p1, POINT p2, const RECT& area, COLORREF guide, BOOL invert) const;

    POINT m_ptStart;
    POINT m_ptEnd;
};

class CFibFanTool : public CFanFigureTool {
    DECLARE_DYNAMIC(CFibFanTool)

public:
    int GetToolID() override { return 8; }
    std::vector<ToolSegment> Segments(POINT p1, POINT p2, const RECT& area) const override;
    BOOL HasBaseline() const override { return TRUE; }
    int GuideColour() const override { return 276; }
};

class CRateBlockTool : public CFanFigureTool {
    DECLARE_DYNAMIC(CRateBlockTool)

public:
    int GetToolID() override { return 10; }
    std::vector<ToolSegment> Segments(POINT p1, POINT p2, const RECT& area) const override;
    int GuideColour() const override { return 278; }
};

class CLineTool : public CFanFigureTool {
    DECLARE_DYNAMIC(CLineTool)

public:
    int GetToolID() override { return 12; }
    std::vector<ToolSegment> Segments(POINT p1, POINT p2, const RECT& area) const override;
    int GuideColour() const override { return 280; }
};
