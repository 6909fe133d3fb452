#pragma once
// Side information panels of the integrated information window: a short
// column of quote fields of the host's symbol, one label and value per row,
// the block centred vertically. CLeftInfoWnd shows 48, 78, 79, 51, 52, 47 and
// keeps a 20-pixel strip free at its right; CRightInfoWnd shows 8, 9, 7, 77,
// 225, 158 with the strip at its left.
//
// The base owns the painting of a quote value cell (deal-price status marks,
// limit-price highlight, change triangle) and a hit list of the value cells:
// a double click on a value has the main frame's order entry act on that field.
#include "panes/tick/info/panechildwnd.h"

#include <array>
#include <vector>

struct InfoHitCell {
    RECT rect{};
    int field = 0;
};

class CPaneInfoWnd : public CPaneChildWnd {
    DECLARE_DYNCREATE(CPaneInfoWnd)
public:
    static constexpr int kStripWidth = 20;

    CPaneInfoWnd();
    ~CPaneInfoWnd() override;

    void OnDraw(CDC* pDC) override;
    void OnSymbolChanged() override;
    void OnVDDataNotify(WPARAM kind, LPARAM data, BOOL forThisSymbol) override;
    void OnShowChild(BOOL shown) override;
    void DrawToDC(CDC* pDC, int scale) override;
    BOOL GetFieldAt(CPoint point, int* field) override;

    virtual void DrawContent(CDC* pDC, const RECT& rect);
    virtual int DrawRows(CDC* pDC, int rows, const RECT& rect, const int* fields, int gap, BOOL skip);

    void ResetWidths();
    void MeasureColumns(CDC* pDC, const int* fields, int count);
    CString GetFieldLabel(int field);
    // The text of a field and its value (0x80000000 for none).
    int GetFieldValue(int field, CString& text);
    void DrawLabelCell(CDC* pDC, const RECT& cell, int field);
    void DrawValueCell(CDC* pDC, RECT cell, const RECT& table, int field, int align);
    // 5 for symbol types 2, 3, 4, 11, 15; 9 for 12, 27; -1 otherwise.
    int GetExtraTickKind();
    // The gap that makes label column + gap + value column fill `width`.
    int FitGap(int width, int gap) const;
    // The row gap for `rows` rows of height `h` in `height`.
    static int FitRowGap(int height, int rows, int h);
    int MeasureText(CDC* pDC, int fontKind, const CString& text);

    int GetLabelWidth() const { return m_nLabelWidth; }
    int GetValueWidth() const { return m_nValueWidth; }
    const std::vector<InfoHitCell>& GetHitCells() const { return m_hits; }
    // What the last paint drew for a field: text, text colour, background,
    // and the mark at the right of the deal price ("" for none, "up", "even",
    // "down" for the arrows).
    struct DrawnCell {
        CString text;
        COLORREF text_color = 0;
        COLORREF back_color = 0;
        CString mark;
        COLORREF mark_color = 0;
        RECT back{};
        BOOL triangle = FALSE;
    };
    const DrawnCell* GetDrawnCell(int field) const;

    BOOL OnSetCursor(CWnd* pWnd, UINT hitTest, UINT message);
    void OnLButtonDblClk(UINT flags, CPoint point);

protected:
    DECLARE_MESSAGE_MAP()

    // The panels' content: the six fields in `rect` less the strip at the
    // right (stripRight) or the left.
    void DrawPanel(CDC* pDC, const RECT& rect, const std::array<int, 6>& fields, BOOL stripRight);

    // A colour of the host's scheme (black without one).
    COLORREF Color(int entry);

private:
    int ReadField(int field) const;

    int m_nLabelWidth = 0;
    int m_nValueWidth = 0;
    std::vector<InfoHitCell> m_hits;
    std::vector<std::pair<int, DrawnCell>> m_drawn;
};

class CLeftInfoWnd : public CPaneInfoWnd {
    DECLARE_DYNCREATE(CLeftInfoWnd)
public:
    static constexpr std::array<int, 6> kFields = {48, 78, 79, 51, 52, 47};
    void DrawContent(CDC* pDC, const RECT& rect) override;
};

class CRightInfoWnd : public CPaneInfoWnd {
    DECLARE_DYNCREATE(CRightInfoWnd)
public:
    static constexpr std::array<int, 6> kFields = {8, 9, 7, 77, 225, 158};
    void DrawContent(CDC* pDC, const RECT& rect) override;
};
