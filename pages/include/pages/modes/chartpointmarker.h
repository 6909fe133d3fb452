#pragma once
// A small bitmap that marks a point of a chart: drawn just above the point
// (its bottom `gap` pixels over it, centred on x), kept inside the chart's
// rectangle. The marker bitmap (25750) holds six images side by side; the
// chart passes its colour preset (CColorSet::GetStyle) as the image index so
// that the marker matches the colours around it.
//
// With clamp the marker is moved back inside the rectangle where it would
// leave it; without, a marker that does not fit wholly is not drawn. Either
// way the rectangle it takes is stored (GetDrawnRect) for hit tests and
// repaints.
#include "win32/afxwin.h"
#include "win32/types.h"

class CDC;

class CChartPointMarker {
public:
    static constexpr int kBitmapId = 25750;
    static constexpr int kImageCount = 6;

    CChartPointMarker() = default;
    virtual ~CChartPointMarker() = default;

    void SetClamp(BOOL clamp) { m_bClamp = clamp; }
    // Places (and draws, see above) the marker of point (x, y) inside the
    // clip rectangle; FALSE without a DC, for an empty rectangle, a point
    // outside it, a rectangle smaller than one image or a bitmap that cannot
    // be loaded (drawnRect is then unchanged).
    BOOL Draw(CDC* dc, int left, int top, int right, int bottom, int x, int y, int imageIndex);
    RECT GetDrawnRect() const { return m_drawnRect; }
    // One image's size of a marker bitmap: its width / 6 and its height;
    // (0, 0) when it cannot be loaded.
    static CSize GetImageSize(int bitmapId);

private:
    int m_bitmapId = 0;
    RECT m_drawnRect{};
    BOOL m_bClamp = FALSE;
    int m_gap = 2;
};
