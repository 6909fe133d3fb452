#pragma once
// The inspect panel: a narrow window docked beside a K-line chart that shows,
// row by row, the values of one bar (the newest shown bar, or the bar under
// the inspector). Rows line up with the chart's areas:
//
//   - a header above the first area: item 0 of group 0, centred;
//   - the first area (when the main values are shown): group 1 from the top
//     down (date, prices, the main chart's overlays), items 1-4 of group 0
//     from the bottom up (the last lowest) below a rule;
//   - area k - 2 (k - 1 with the main values) for group k >= 2: item 0 a
//     title band, then the sub chart's values;
//   - a footer below the last area: items 5 onward of group 0.
//
// The panel only lays out and paints; what it shows comes from its owner
// (SetAreas after the chart's layout, SetGroups / Clear for the values).
// A text is drawn only when it fits its rectangle whole.
#include "chart/datawindowitem.h"
#include "win32/afxwin.h"

#include <vector>

class CColorSet;
class CFontRef;

class CInspectWnd : public CWnd {
    DECLARE_DYNCREATE(CInspectWnd)

public:
    // Size of the text font.
    static constexpr int kFontSize = 15;

    CInspectWnd();
    ~CInspectWnd() override;

    // Chart-area rectangles in the panel's coordinates (only their tops and
    // bottoms are used). An empty list changes nothing.
    void SetAreas(const std::vector<RECT>& areas);
    void SetGroups(const std::vector<InspectGroup>& groups);
    void SetShowMainValues(bool show) { m_bShowMainValues = show; }
    // Drops every group and repaints at once.
    void Clear();
    // Paints the panel into a DC (client coordinates).
    virtual void Draw(CDC* dc);

    const RECT& GetHeaderRect() const { return m_rcHeader; }
    const std::vector<RECT>& GetAreaRects() const { return m_areas; }
    const RECT& GetFooterRect() const { return m_rcFooter; }
    const std::vector<InspectGroup>& GetGroups() const { return m_groups; }
    // Moves on whenever the groups are set or cleared.
    unsigned GetGroupsChangeCount() const { return m_groupsChanges; }
    bool IsShowMainValues() const { return m_bShowMainValues; }

    // A text the last Draw put on the DC, with its rectangle.
    struct DrawnText {
        CString text;
        RECT rect;
    };
    const std::vector<DrawnText>& GetDrawnTexts() const { return m_drawn; }

    // The rectangles of one row laid in `rect` from its top (or bottom): the
    // row, the label (2 pixels in from the left, as wide as the label), the
    // value (ending 2 pixels in from the right, or before the mark and a gap
    // of a quarter of a digit's width; never left of the label's end) and
    // the mark. The row is as high as its highest text or the font, at most
    // the rectangle.
    struct RowRects {
        RECT row{};
        RECT label{};
        RECT value{};
        RECT mark{};
        int height = 0;
    };
    static RowRects LayoutRow(CDC* dc, CFontRef* font, const RECT& rect, bool fromBottom, const CString& label,
                              const CString& value, const CString& mark);
    // A text fits: not empty, the rectangle not empty, and its size in the
    // font within the rectangle both ways.
    static bool TextFits(CDC* dc, CFontRef* font, const CString& text, const RECT& rect);

protected:
    DECLARE_MESSAGE_MAP()
    int OnCreate(LPCREATESTRUCT cs);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnSize(UINT type, int cx, int cy);
    LRESULT OnColorChange(WPARAM, LPARAM);
    LRESULT OnClearMessage(WPARAM, LPARAM);
    LRESULT OnFontChange(WPARAM, LPARAM);

private:
    bool IsBare();
    void PutText(CDC* dc, const CString& text, const RECT& rect, COLORREF color, UINT format);
    void DrawMark(CDC* dc, const CString& mark, const RECT& rect);
    // Rows top down in `rect` (label, value, mark); stops when the rectangle
    // is used up.
    void DrawRows(CDC* dc, CFontRef* font, RECT rect, const std::vector<InspectItem>& items, size_t from,
                  bool spacing, bool fitTest, bool marks);

    CColorSet* m_pColorSet = nullptr;
    RECT m_rcHeader{};
    std::vector<RECT> m_areas;
    RECT m_rcFooter{};
    std::vector<InspectGroup> m_groups;
    unsigned m_groupsChanges = 0;
    bool m_bShowMainValues = true;
    std::vector<DrawnText> m_drawn;
};
