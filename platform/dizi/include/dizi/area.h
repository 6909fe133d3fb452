#pragma once
// The layout of a split window: a size and up to 32 pane rectangles inside an
// outer border, neighbouring panes one bar width apart.
//
// Splitting and merging work on the rectangles; the bar drag moves every pane
// edge along one bar line (the panes on both sides of the bar segment under
// the point). ScaleFrom lays a layout out again at another size so that each
// pane keeps its share of the width and height, the bars and border keep their
// pixel widths, and panes that touched still touch.
#include "win32/afxwin.h"

constexpr int kMaxAreaPanes = 32;

class CArea {
public:
    // Split types: 0 side by side (a vertical bar), 1 one above the other,
    // 2 three side by side, 3 three one above the other.
    // Merge types: the neighbour that takes the pane over lies 0 to the left,
    // 1 to the right, 2 above, 3 below.
    CArea();
    virtual ~CArea();
    CArea(const CArea&) = default;
    CArea& operator=(const CArea&) = default;

    void SetBar(int width) { m_nBar = width < 0 ? 0 : width; }
    void SetBorder(int width) { m_nBorder = width < 0 ? 0 : width; }
    void SetMinSize(int size) { m_nMinSize = size < 1 ? 1 : size; }
    int GetBar() const { return m_nBar; }
    int GetBorder() const { return m_nBorder; }
    int GetMinSize() const { return m_nMinSize; }

    void Clear();
    BOOL IsEmpty() const { return m_size.cx == 0; }
    // One pane filling the size inside the border.
    void SetSinglePane(int width, int height);
    CSize GetSize() const { return m_size; }
    void SetSize(int width, int height) { m_size = CSize(width, height); }
    int GetPaneCount() const { return m_nPaneCount; }
    CRect GetPaneRect(int pane) const;
    BOOL SetPaneRect(int pane, const RECT& rect);
    void SetPaneCount(int count);

    // Size positive, 1 to 32 panes, every pane at least the minimum size and
    // inside the border, and no two panes overlapping.
    BOOL IsValid() const;

    BOOL CanSplit(int pane, int type) const;
    // Splits the pane; the new panes are appended (the pane keeps the first
    // part). Returns the index of the first new pane, -1 when refused.
    int Split(int pane, int type);
    BOOL CanMergedBy(int pane, int type) const;
    // The neighbour of that side grows over the pane, which is removed (later
    // panes move down one index). Returns the neighbour's index after the
    // removal, -1 when refused.
    int MergedBy(int pane, int type);

    // The bar under the point: TRUE with its orientation (0 a vertical bar
    // moved left and right, 1 a horizontal bar) when the point is in a gap
    // between two panes.
    BOOL HitBar(POINT point, int* orientation) const;
    // Moves the bar under `from` so that it passes through `to` (x for a
    // vertical bar, y for a horizontal one), as far as the minimum pane size
    // allows. The indices of the panes before the bar (left or above) and
    // after it are written to the lists (32 entries each). Returns the
    // distance the bar moved (0 when no bar is at `from`).
    int AdjustTrackingPanes(int orientation, POINT from, POINT to, int* before, int* beforeCount, int* after,
                            int* afterCount);
    // This layout as `base` laid out at width x height.
    void ScaleFrom(const CArea& base, int width, int height);

    // Text form: "width,height;left,top,right,bottom;..." one group per pane.
    CString Format() const;
    // Reads the text form; FALSE (and the layout unchanged) when the text is
    // not a valid layout.
    BOOL Parse(LPCSTR text);

    bool operator==(const CArea& other) const;

public:
    CSize m_size;
    int m_nPaneCount = 0;
    RECT m_rcPane[kMaxAreaPanes] = {};
    int m_nBar = 2;
    int m_nBorder = 1;
    int m_nMinSize = 1;

private:
    void CollectBar(int orientation, int line, POINT at, bool* before, bool* after) const;
};
