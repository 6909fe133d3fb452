#pragma once
// CColorGridListCtrl: an owner-drawn report list whose chosen columns hold
// colours. A colour cell keeps its value as the cell's text ("%02X%02X%02X"
// of red, green and blue by default) and shows it as a swatch in a 3-D frame
// with a drop button; the rule values -1, -2 and -3 show as split swatches
// (white and black, red and green, green and red). A click inside a colour
// cell opens the control library's colour pop-up with the list's palette; the
// colour chosen is written back into the cell. The parent hears of it by
// WM_COMMAND with the control id and 10028 (chosen) or 10029 (closed without
// a choice) in the high word and the list's window as the second parameter.
//
// Derived lists change how values become texts and back, which palette a
// cell offers and how the pop-up opens through the virtual operations below
// (their order is fixed).
#include "win32/afxcoll.h"
#include "win32/afxwin.h"
#include "win32/ctrl.h"

#include <vector>

class CColorGridListCtrl : public CListCtrl {
    DECLARE_DYNAMIC(CColorGridListCtrl)

public:
    static constexpr UINT kNotifyChosen = 10028;
    static constexpr UINT kNotifyCancelled = 10029;

    CColorGridListCtrl();
    ~CColorGridListCtrl() override;

    // A colour column's cell text := ColorToText(value); FALSE for another
    // column.
    virtual BOOL SetCellColor(int row, int column, COLORREF value);
    // *value := TextToColor of a colour column's non-empty text; TRUE when
    // that is not -1.
    virtual BOOL GetCellColor(int row, int column, int* value);
    // The stored palette (count, colours, the value handed to the pop-up with
    // it); FALSE when there is none.
    virtual BOOL GetPalette(int row, int column, int* count, COLORREF** colours, int* extra);
    // Opens the colour pop-up over the cell (a colour column with a palette).
    virtual void OpenColorPopup(int row, int column);
    // "%02X%02X%02X" of red, green and blue.
    virtual CString ColorToText(COLORREF value);
    // -1 for a text shorter than 6; else its first six characters as three
    // pairs of upper-case hexadecimal digits, red first (any other character
    // counts as 0).
    virtual int TextToColor(CString text);

    // Marks a column (0 to the column count - 1) as a colour column.
    BOOL SetColorColumn(int column);
    BOOL IsColorColumn(int column) const;
    // Replaces the palette by a copy; FALSE for no colours.
    BOOL SetPalette(int count, const COLORREF* colours, int extra);
    // The cell whose pop-up is open; FALSE when none.
    BOOL GetEditCell(int* row, int* column) const;
    // Selected row, edit row and edit column back to -1.
    void ResetEditCell();
    // The header's item count (0 without a header).
    int GetColumnCount() const;
    // Makes the list ask for its row height again.
    void RemeasureRows();
    // The row drawn on the button face; -1 none.
    int GetSelectedRow() const { return m_nSelectedRow; }
    // A cell's rectangle: its sub-item bounds less 4 pixels left and right.
    CRect GetCellRect(int row, int column) const;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;

    // Paints one swatch (a colour or a rule value) into `rect`.
    static void DrawSwatch(CDC* dc, const CRect& rect, int value);
    // The width of a cell's drop button (the thumb width of the system).
    static int DropButtonWidth();

protected:
    void PreSubclassWindow() override;
    // Paints one row: the background, texts, colour swatches.
    void PaintRow(CDC* dc, int row, BOOL disabled);
    void SetEditCell(int row, int column) {
        m_nEditRow = row;
        m_nEditColumn = column;
    }
    void SetSelectedRow(int row);
    void NotifyParent(UINT code);
    void OnLButtonDown(UINT nFlags, CPoint point);
    LRESULT OnColorChosen(WPARAM wParam, LPARAM lParam);
    LRESULT OnColorCancelled(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    CUIntArray m_colorColumns;
    std::vector<COLORREF> m_palette;
    int m_nPaletteExtra = 0;
    int m_nSelectedRow = -1;
    int m_nEditRow = -1;
    int m_nEditColumn = -1;
};
