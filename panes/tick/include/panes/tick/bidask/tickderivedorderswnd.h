#pragma once
// The derived orders child of a tick pane (kind 28): for a futures contract
// (symbol type 6) one small table of the implied orders that the spread
// books derive into the contract's own book: the implied bid volume and
// price, the implied ask price and volume (quote fields 194, 193, 195 and
// 196), a title line over a value line, centred in the window. Prices are
// red above the reference, green below, boxed at the limits. Other symbols
// show only the background; the pane does not offer the kind for them.
#include "panes/tick/pane/tickchildwnd.h"

#include "dizi/flatscrollbar.h"

#include <array>

class CTickDerivedOrdersWnd : public CTickChildWnd {
    DECLARE_DYNCREATE(CTickDerivedOrdersWnd)
public:
    static constexpr int kKind = 28;
    static constexpr UINT kScrollBarId = 7610;
    static constexpr int kFuturesType = 6;
    static constexpr int kColumnFields[4] = {194, 193, 195, 196};

    // ---- rules that need no window ----
    // The title text of a field (strings 39132-39135), empty for others.
    static CString TitleOf(int field);
    // The gap between `count` columns of widths summing to `sum` in `width`
    // pixels (held to 10..70), and the indent on each side that centres a
    // narrower table (0 when it fills the width).
    static int ColumnGap(int width, int sum, int count, int& indent);

    CTickDerivedOrdersWnd();

    // A value's text with its text and background colour entries.
    CString GetValueText(int field, int& textEntry, int& backEntry);
    int GetColumnCount() const { return m_columnCount; }
    const std::array<int, 7>& GetColumnWidths() const { return m_columnWidths; }

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void OnDraw(CDC* pDC) override;
    void OnSymbolChanged() override;
    void OnVDDataNotify(WPARAM kind, LPARAM data, BOOL forThisSymbol) override;
    void OnFontChanged() override;
    void OnColorChanged() override;
    void OnShowChild(BOOL shown) override;
    void OnDataReload() override;
    void DrawToDC(CDC* pDC, int scale) override;
    BOOL IsAvailable() override;

protected:
    void BindSymbol();
    void ResetScroll();
    BOOL MeasureColumns(BOOL titles, BOOL values);
    // The title and value areas of the client rectangle.
    void GetAreas(CDC* pDC, CRect& title, CRect& values);
    void DrawOrdersTable(CDC* pDC, const CRect& clip);
    void RepaintTable();

    int OnCreate(LPCREATESTRUCT lpcs);
    void OnSize(UINT type, int cx, int cy);
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    void OnKeyDown(UINT ch, UINT repeat, UINT flags);
    DECLARE_MESSAGE_MAP()

private:
    int m_layout = 0;
    int m_columnCount = 0;
    int m_scrollStyle = 0;
    std::array<int, 7> m_columnWidths{};
    CFlatScrollbar m_scrollBar;
};
