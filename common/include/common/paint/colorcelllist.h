#pragma once
// A report list whose marked columns hold colours.
//
// A colour column's cell text is a colour written "%02X%02X%02X" (red, green,
// blue); the list paints it as a swatch in a 3D frame with a small drop-down
// arrow, and the rule codes -1, -2 and -3 as two-colour swatches (white and
// black, red and green, green and red). The current row is painted on the
// button face. A left click inside a colour cell makes that cell current and
// opens the editor: by default the control library's colour pop-up with the
// list's palette. The pop-up answers with message 10028 (wParam the chosen
// colour) or 10029 (cancelled); on 10028 the list writes the colour into the
// current cell, repaints it and sends its parent WM_COMMAND with notification
// code 10028 and its control id; on 10029 it sends code 10029. Both forget
// the current cell afterwards.
//
// Derived lists change how values are written and read, what palette a
// cell offers and which pop-up opens, through the virtual operations below
// (their order is fixed).
#include "common/paint/colorgridlist.h"

// The colour list under the names the colour rule dialogs use; it is the
// owner-drawn colour grid list, its operations mapped onto the grid's.
class CColorCellListCtrl : public CColorGridListCtrl {
    DECLARE_DYNAMIC(CColorCellListCtrl)

public:
    static constexpr int kCellInset = 4;

    CColorCellListCtrl();
    ~CColorCellListCtrl() override;

    // Paints one row (background, texts, colour swatches).
    virtual void DrawRow(CDC* dc, int row, const CRect& rowRect);
    // Formats `value` into the cell; FALSE for a column that is not a colour
    // column or a row outside the list.
    virtual BOOL SetCellValue(int row, int column, int value);
    // Reads the cell back; FALSE for a non-colour column, an empty text or a
    // text that reads as -1.
    virtual BOOL GetCellValue(int row, int column, int* value);
    // Palette and default colour a cell's editor offers: the list's own.
    virtual BOOL GetEditInfo(int row, int column, int* count, const COLORREF** palette, COLORREF* defaultColor);
    // Makes the cell current and opens the colour pop-up over it.
    virtual BOOL OpenEditor(int row, int column);
    // "%02X%02X%02X" of red, green and blue.
    virtual CString FormatValue(int value);
    // Six hexadecimal digits, red first, to a colour; -1 for a shorter text
    // or one that is not hexadecimal.
    virtual int ParseValue(const CString& text);

    // The grid's operations, through the ones above.
    BOOL SetCellColor(int row, int column, COLORREF value) override { return SetCellValue(row, column, static_cast<int>(value)); }
    BOOL GetCellColor(int row, int column, int* value) override { return GetCellValue(row, column, value); }
    BOOL GetPalette(int row, int column, int* count, COLORREF** colours, int* extra) override;
    void OpenColorPopup(int row, int column) override { OpenEditor(row, column); }
    CString ColorToText(COLORREF value) override { return FormatValue(static_cast<int>(value)); }
    int TextToColor(CString text) override { return ParseValue(text); }
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    // Marks a colour column; 0 for a column outside the list, else 1.
    int MarkColorColumn(int column) { return SetColorColumn(column) ? 1 : 0; }
    // The cell being edited; FALSE when none.
    BOOL GetCurrentCell(int* row, int* column) const { return GetEditCell(row, column); }
    void ResetCurrentCell() { ResetEditCell(); }
    // The list's own palette and default colour (used by GetEditInfo).
    using CColorGridListCtrl::SetPalette;
    void SetPalette(int count, const COLORREF* colors);
    void SetDefaultColor(COLORREF color) { m_defaultColor = color; }

protected:
    // Marks `row`, `column` current (the row selected and focused).
    void SetCurrentCell(int row, int column);

private:
    COLORREF m_defaultColor = 0;
};

// Quote fields that take no colour rule (names, codes, times, counts ...);
// the field rule dialog does not offer them.
bool IsFieldWithoutColorRule(int field);
