#pragma once
// The tools along the time axis: the Fibonacci sections (9), vertical lines
// at the bars whose count from the marked bar is a Fibonacci number, the
// linear regression channel (11) over a dragged range of bars and the time
// section (20), a swept date range whose interval web page opens in the main
// frame's web bar.
#include "chart/tool.h"

#include <vector>

class CFibSectionTool : public CBaseTool {
    DECLARE_DYNAMIC(CFibSectionTool)

public:
    CFibSectionTool();
    int GetToolFlags() override { return 0x3006; }
    int GetToolID() override { return 9; }
    BOOL Init() override;
    int OnMouseMessage(CToolPaneBase* pane, UINT msg, UINT keyFlags, int x, int y) override;
    int OnKeyMessage(CToolPaneBase* pane, UINT msg, UINT key, UINT repeat, UINT flags) override;
    BOOL DrawRubberBand(CToolPaneBase* pane, CDC* dc, BOOL erase) override;
    void DrawObject(CToolPaneBase* pane, CDC* dc, ToolDrawObject* obj, CRgn* clip) override;
    BOOL HitTest(CToolPaneBase* pane, POINT* pt, ToolDrawObject* obj, BOOL anyFrequency, BOOL keyFlag) override;
    void CancelCapture() override { ::ReleaseCapture(); }
    BOOL HasDuplicate(CToolPaneBase* pane, ToolDrawObject* obj) override;
    BOOL DrawSegment(CToolPaneBase* pane, ToolDrawObject* obj, CDC* dc, int x1, int y1, int x2, int y2,
                     const RECT* clip, BOOL xorPass, BOOL final) override;

    // The section lines from x rightwards: the x of each line with its bar
    // count (1, 2, 3, 5, 8, ...).
    std::vector<std::pair<int, int>> SectionLines(CToolPaneBase* pane, int x);
    BOOL DrawSections(CToolPaneBase* pane, CDC* dc, int x, COLORREF colour, BOOL invert);

private:
    POINT m_ptMark;
};

class CTimeSectionTool : public CBaseTool {
    DECLARE_DYNAMIC(CTimeSectionTool)

public:
    CTimeSectionTool();
    int GetToolFlags() override { return 0x3006; }
    int GetToolID() override { return 20; }
    BOOL Init() override;
    int OnMouseMessage(CToolPaneBase* pane, UINT msg, UINT keyFlags, int x, int y) override;
    int OnKeyMessage(CToolPaneBase* pane, UINT msg, UINT key, UINT repeat, UINT flags) override;
    BOOL DrawRubberBand(CToolPaneBase* pane, CDC* dc, BOOL erase) override;
    void DrawObject(CToolPaneBase* pane, CDC* dc, ToolDrawObject* obj, CRgn* clip) override;
    BOOL HitTest(CToolPaneBase* pane, POINT* pt, ToolDrawObject* obj, BOOL anyFrequency, BOOL keyFlag) override;
    BOOL HasAnchorPoints(CToolPaneBase* pane, BOOL firstOnly) override { return PlacedAnchorsShown(pane, firstOnly); }
    void CancelCapture() override { ::ReleaseCapture(); }
    // Inverted: the band between x1 and x2 over the area's height (and
    // remembered). Not inverted: opens the interval page of the remembered
    // band. FALSE in every case.
    BOOL DrawSegment(CToolPaneBase* pane, ToolDrawObject* obj, CDC* dc, int x1, int y1, int x2, int y2,
                     const RECT* clip, BOOL xorPass, BOOL final) override;

    // The dates ("yyyy-mm-dd") of the band's left and right edges on the
    // price chart; FALSE when the band is less than a pixel wide or an edge
    // has no date.
    static BOOL BandDates(CToolPaneBase* pane, const RECT& band, CString* first, CString* last);
    // The symbol of the settings of the pane's content pane; empty without.
    static CString PaneSymbol(CToolPaneBase* pane);
    static CString DateText(int date);
    const RECT& GetBand() const { return m_rcBand; }

private:
    BOOL InPriceArea(CToolPaneBase* pane, POINT p);
    void InvertBand(CToolPaneBase* pane, CDC* dc, int x1, int x2);
    RECT AreaBand(CToolPaneBase* pane, int area, int x1, int x2);

    RECT m_rcBand{0, 0, 0, 0};
    POINT m_ptStart;
    POINT m_ptEnd;
};

class CLRATool : public CBaseTool {
    DECLARE_DYNAMIC(CLRATool)

public:
    CLRATool();
    int GetToolFlags() override { return 0x3006; }
    int GetToolID() override { return 11; }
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

    // The channel of a figure in `area`: the centre, upper and lower lines
    // (each two points across the area); empty when it cannot be fitted.
    std::vector<std::pair<POINT, POINT>> Channel(CToolPaneBase* pane, const ToolDrawObject& obj, const RECT& area);
    double GetSlope() const { return m_slope; }
    double GetIntercept() const { return m_intercept; }
    const std::vector<POINT>& GetRegressionPoints() const { return m_points; }

private:
    BOOL RangeCheck(CToolPaneBase* pane, const ToolDrawObject& obj, const RECT& area, POINT* a, POINT* b);
    BOOL CollectBarPoints(CToolPaneBase* pane, const ToolDrawObject& obj);
    BOOL DrawChannel(CToolPaneBase* pane, CDC* dc, const ToolDrawObject& obj, const RECT& area, COLORREF range);
    BOOL InPriceArea(CToolPaneBase* pane, POINT p);

    double m_slope = 0;
    double m_intercept = 0;
    std::vector<POINT> m_points;
    std::vector<POINT> m_upper;
    std::vector<POINT> m_lower;
    int m_upperIndex = 0;
    int m_lowerIndex = 0;
    POINT m_ptLineStart;
    POINT m_ptLineEnd;
};
