#pragma once
// The shape tools: the block arrow placed at one point, pointing up (15) or
// down (16), and the filled rectangle (17) and circle (18) spanned by two
// opposite corners.
#include "chart/tool.h"

#include <array>

class CArrowTool : public CBaseTool {
    DECLARE_DYNAMIC(CArrowTool)

public:
    explicit CArrowTool(int up = 1);
    int GetToolFlags() override { return 0x3006; }
    int GetToolID() override { return m_bUp ? 15 : 16; }
    BOOL Init() override { return TRUE; }
    int OnMouseMessage(CToolPaneBase* pane, UINT msg, UINT keyFlags, int x, int y) override;
    int OnKeyMessage(CToolPaneBase* pane, UINT msg, UINT key, UINT repeat, UINT flags) override;
    BOOL DrawRubberBand(CToolPaneBase* pane, CDC* dc, BOOL erase) override;
    void DrawObject(CToolPaneBase* pane, CDC* dc, ToolDrawObject* obj, CRgn* clip) override;
    BOOL HitTest(CToolPaneBase* pane, POINT* pt, ToolDrawObject* obj, BOOL anyFrequency, BOOL keyFlag) override;
    void CancelCapture() override { ::ReleaseCapture(); }
    // Arrows keep their own colour: 286 up, 287 down, whatever is asked.
    COLORREF GetColor(CToolPaneBase* pane, int index) override;
    BOOL DrawSegment(CToolPaneBase* pane, ToolDrawObject* obj, CDC* dc, int x1, int y1, int x2, int y2,
                     const RECT* clip, BOOL xorPass, BOOL final) override;

    // The arrow's size: the bar width of the pane's K-line settings (0
    // without a pane or such settings).
    static int GetArrowSize(CToolPaneBase* pane);
    // The seven points of the arrow at (a, b); a size of 0 or less counts as 2.
    std::array<POINT, 7> BuildArrowPolygon(int a, int b, int size) const;
    BOOL DrawArrow(CDC* dc, int x, int y, int size, const RECT& clip, COLORREF colour, BOOL inverted);
    BOOL HitArrow(POINT pt, POINT at, int size, const RECT& clip) const;
    BOOL IsUp() const { return m_bUp != 0; }

private:
    int m_bUp;
    POINT m_ptArrow;
};

class CRectTool : public CBaseTool {
    DECLARE_DYNAMIC(CRectTool)

public:
    CRectTool();
    int GetToolFlags() override { return 0x3006; }
    int GetToolID() override { return 17; }
    BOOL Init() override;
    int OnMouseMessage(CToolPaneBase* pane, UINT msg, UINT keyFlags, int x, int y) override;
    int OnKeyMessage(CToolPaneBase* pane, UINT msg, UINT key, UINT repeat, UINT flags) override;
    BOOL DrawRubberBand(CToolPaneBase* pane, CDC* dc, BOOL erase) override;
    void DrawObject(CToolPaneBase* pane, CDC* dc, ToolDrawObject* obj, CRgn* clip) override;
    BOOL HitTest(CToolPaneBase* pane, POINT* pt, ToolDrawObject* obj, BOOL anyFrequency, BOOL keyFlag) override;
    void CancelCapture() override { ::ReleaseCapture(); }
    BOOL DrawSegment(CToolPaneBase* pane, ToolDrawObject* obj, CDC* dc, int x1, int y1, int x2, int y2,
                     const RECT* clip, BOOL xorPass, BOOL final) override;
    virtual BOOL DrawRect(CToolPaneBase* pane, CDC* dc, int left, int top, int right, int bottom, const RECT& clip,
                          COLORREF line, const ToolDrawObject* obj, BOOL inverted);

    // The rectangle of two corners: left and top inclusive, right and bottom
    // exclusive.
    static BOOL HitRect(POINT pt, POINT a, POINT b, const RECT& clip);
    // The ellipse inscribed in the rectangle of two corners.
    static BOOL HitEllipse(POINT pt, POINT a, POINT b, const RECT& clip);

protected:
    // The pen and brush of a stored shape: the figure's colours, the pane's
    // colour 0 for a missing fill, the kind's line colour for a missing line
    // or one equal to colour 0.
    // A rectangle or an ellipse in the box, clipped to `clip`: inverted, the
    // bounding box drawn over what is there (while placing); else outlined
    // and filled in the figure's colours.
    BOOL DrawShape(CToolPaneBase* pane, CDC* dc, int left, int top, int right, int bottom, const RECT& clip,
                   COLORREF line, const ToolDrawObject* obj, BOOL inverted, bool ellipse);
    void ShapeColours(CToolPaneBase* pane, const ToolDrawObject* obj, COLORREF defLine, COLORREF* line,
                      COLORREF* fill);
    int DrawShapeBand(CToolPaneBase* pane, CDC* dc, BOOL erase);
    BOOL HitShape(CToolPaneBase* pane, POINT* pt, ToolDrawObject* obj, BOOL anyFrequency, BOOL keyFlag, BOOL ellipse);
    POINT m_ptCorner1;
    POINT m_ptCorner2;
};

class CCircleTool : public CRectTool {
    DECLARE_DYNAMIC(CCircleTool)

public:
    CCircleTool() = default;
    int GetToolID() override { return 18; }
    BOOL DrawRubberBand(CToolPaneBase* pane, CDC* dc, BOOL erase) override;
    void DrawObject(CToolPaneBase* pane, CDC* dc, ToolDrawObject* obj, CRgn* clip) override;
    BOOL HitTest(CToolPaneBase* pane, POINT* pt, ToolDrawObject* obj, BOOL anyFrequency, BOOL keyFlag) override;
    BOOL HasAnchorPoints(CToolPaneBase* pane, BOOL firstOnly) override { return PlacedAnchorsShown(pane, firstOnly); }
    BOOL DrawSegment(CToolPaneBase* pane, ToolDrawObject* obj, CDC* dc, int x1, int y1, int x2, int y2,
                     const RECT* clip, BOOL xorPass, BOOL final) override;
    BOOL DrawEllipse(CToolPaneBase* pane, CDC* dc, int left, int top, int right, int bottom, const RECT& clip,
                     COLORREF line, const ToolDrawObject* obj, BOOL inverted);
};
