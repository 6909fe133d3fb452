#pragma once
// CCaptionValueGrid: a drawing object owned by a window that paints a grid of
// caption and value cells into a rectangle of the window's DC. The captions
// are the texts of consecutive string ids; each cell has a value text and a
// colour. Cells run across the rows, `cells per row` to a row; the captions
// of a grid column are aligned so that the values of a column start at one
// edge. The account band of the report windows uses it.
#include "win32/afxwin.h"
#include "win32/cstring.h"

#include <vector>

class CDC;
class CFontRef;

class CCaptionValueGrid {
public:
    static constexpr COLORREF kDefaultColor = RGB(0, 0, 255);   // 0xFF0000 as a COLORREF: blue

    explicit CCaptionValueGrid(CWnd* owner = nullptr) : m_pOwner(owner) {}
    virtual ~CCaptionValueGrid() = default;
    CCaptionValueGrid(const CCaptionValueGrid&) = delete;
    CCaptionValueGrid& operator=(const CCaptionValueGrid&) = delete;

    // Stores the layout: cells per row, cell count and mode (1: each value
    // follows its caption; any other mode: values end at the cell's right).
    void SetLayout(int cellsPerRow, int cellCount, int mode);
    // One value text and one colour per cell; without colours every cell is
    // blue. Cells past the given texts are empty.
    void SetTexts(const std::vector<CString>* values, const std::vector<COLORREF>* colors = nullptr);
    // Draws the cells into the rectangle: captions (string ids from
    // `firstCaptionId` on) in the caption font, values in the value font,
    // both in the cell's colour. `plain` 0 calls attention to the grid with
    // a frame in the first cell's colour.
    virtual void Draw(const CRect& rect, CDC* dc, CFontRef* captionFont, CFontRef* valueFont, UINT firstCaptionId,
                      int plain);

    int GetCellsPerRow() const { return m_nCellsPerRow; }
    int GetCellCount() const { return m_nCellCount; }
    int GetMode() const { return m_nMode; }
    const std::vector<CString>& GetValues() const { return m_values; }
    const std::vector<COLORREF>& GetColors() const { return m_colors; }
    // The caption and value rectangles of a cell as the last Draw laid them
    // out (empty before the first Draw or for a cell out of range).
    CRect GetCaptionRect(int cell) const;
    CRect GetValueRect(int cell) const;
    CWnd* GetOwner() const { return m_pOwner; }

private:
    CWnd* m_pOwner;
    int m_nCellsPerRow = 0;
    int m_nCellCount = 0;
    int m_nMode = 1;
    std::vector<CString> m_values;
    std::vector<COLORREF> m_colors;
    std::vector<CRect> m_captionRects, m_valueRects;
};
