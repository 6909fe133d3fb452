#pragma once
// The records of drawn chart figures. A figure is kept in chart terms (the
// date, bar key and value of each anchor), never in pixels, so it survives
// scrolling, zooming and bar-width changes; the pixels are worked out again
// on every drawing pass. ToolPoint and ToolAnchor come from the chart engine.
#include "pages/records/tatoolpoint.h"
#include "win32/cstring.h"
#include "win32/types.h"

#include <list>
#include <vector>

// Client and screen points of the tools use this for "no point".
inline constexpr int kToolNoPos = -32767;
inline POINT ToolNoPoint() { return POINT{kToolNoPos, kToolNoPos}; }
inline bool IsToolNoPoint(const POINT& p) { return p.x == kToolNoPos && p.y == kToolNoPos; }

bool AnchorsEqual(const ToolAnchor& a, const ToolAnchor& b);
// Stores `index`, or `limit` when a limit is given (not -1) and the index is
// not below it.
void SetAnchorBarIndex(ToolAnchor& anchor, int index, int limit);

// Text attributes of a comment figure.
struct ToolTextStyle {
    int styleFlags = -1;   // 0x1 bold, 0x2 italic, 0x4 underline
    int alignment = -1;    // 1 centred, 2 right, else left
    COLORREF colour = 255;
    CString text;
    int size = 12;         // points

    bool operator==(const ToolTextStyle& o) const;
};

// Line attributes of a figure.
struct ToolPen {
    int style = 0;                        // PS_SOLID and the other pen styles
    int width = 1;                        // pixels
    COLORREF fill = static_cast<COLORREF>(-1);   // -1: not given yet
    COLORREF line = static_cast<COLORREF>(-1);

    bool operator==(const ToolPen& o) const = default;
};

// One stored figure.
struct ToolDrawObject {
    int kind = 0;              // id of the tool that drew it (1-20)
    CString key;               // key of the chart area it belongs to
    int frequency = 0;         // chart frequency it was drawn on
    bool allSymbols = false;   // drawn on the price area of every symbol's chart
    std::vector<ToolAnchor> anchors;
    int area = -1;
    ToolTextStyle text;
    ToolPen pen;

    ToolDrawObject();
    ToolAnchor& Anchor(int i) { return anchors[static_cast<size_t>(i)]; }
    const ToolAnchor& Anchor(int i) const { return anchors[static_cast<size_t>(i)]; }
    bool operator==(const ToolDrawObject& o) const;
    bool operator!=(const ToolDrawObject& o) const { return !(*this == o); }
};

// The geometry of one chart area of a tool host.
struct ChartAreaInfo {
    RECT area{};       // client rectangle of the area
    RECT bars{};       // left = x of the first visible bar, right = x of the last
    int frequency = 0;
};

// The figures of a pane, in drawing order.
class ToolDrawObjectList : public std::list<ToolDrawObject> {};
