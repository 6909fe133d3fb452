#pragma once
// The two-row header theme of the strategy value list: a vertical gradient
// behind every item, and from item 2 on the item split at half height, the
// header's own caption (the Greeks) centred over the top halves of items 2
// to the last, each item's caption in its lower half. Sort arrows are not
// drawn.
//
// The colours start as the pane's own look; a trade colour scheme replaces
// them (entries 21 and 31 the gradient, 34 the bottom line, 35 the split and
// separator lines).
#include "win32/afxwin.h"

class CColorSetUtil;

class CStrategyHeaderTheme {
public:
    // Spaces left and right of a caption within its item.
    static constexpr int kMargin = 4;

    explicit CStrategyHeaderTheme(int headerHeight);

    void ApplyColorSet(CColorSetUtil* colors);
    // The same entries of the trade colour table (GetColor).
    void ApplyTradeColors();
    int GetHeaderHeight() const { return m_nHeight; }
    void SetHeaderHeight(int height) { m_nHeight = height; }

    COLORREF GetGradientTop() const { return m_clrTop; }
    COLORREF GetGradientBottom() const { return m_clrBottom; }
    COLORREF GetTopLineColor() const { return m_clrTopLine; }
    COLORREF GetBottomLineColor() const { return m_clrBottomLine; }
    COLORREF GetLineColor() const { return m_clrLine; }
    // The colour of the second line beside each split and separator.
    COLORREF GetSecondLineColor() const { return m_clrSecond; }
    COLORREF GetTextColor() const { return m_clrText; }

    // Item 0..count-1 of a header whose own caption is `headerText`.
    void OnDrawItemBackground(CDC* dc, const RECT& item);
    void OnDrawItemSortArrow(CDC*, const RECT&) {}
    void OnDrawItemText(CDC* dc, int index, int count, const RECT& item, const CString& caption, UINT align,
                        const CString& headerText);
    // The whole header: items side by side over `header`.
    void DrawHeader(CDC* dc, const RECT& header, const int* widths, int count, const CString* captions,
                    const UINT* aligns, const CString& headerText);

private:
    int m_nHeight = 0;
    int m_nItem2Left = 0;   // left edge of item 2, kept while the items are drawn
    COLORREF m_clrTop;
    COLORREF m_clrBottom;
    COLORREF m_clrTopLine;
    COLORREF m_clrBottomLine;
    COLORREF m_clrLine;
    COLORREF m_clrSecond;
    COLORREF m_clrText;
};
