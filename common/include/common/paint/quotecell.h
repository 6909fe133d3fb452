#pragma once
// Quote-cell painting: one quote value of a symbol painted into a grid cell in
// the house style. The text and colour of the value, the limit-price
// backgrounds, the change triangle, the in-cell bars and glyphs, the status
// mark of the last price and the fitting of the text to the cell.
//
// The painters keep no state: every call gets the DC, the colour scheme, the
// font, the symbol's key, the optional quote-table model and the rectangles.
// A painter puts back the DC's text colour, background colour and mode, and
// font that it changes. Values are 32-bit quote values; QV_MISSING
// (-2147483648) is the missing value throughout.
#include "win32/afxcoll.h"
#include "win32/afxwin.h"
#include "win32/cstring.h"

#include <vector>

class CColorSet;
class CFontRef;
class CStockKey;
class CStockList;
class CQuoteTableModel;

// The arguments of DrawQuoteFieldCell (the list variant takes the row source
// as a stock list; DrawQuoteFieldCellAlt adds a colour override).
struct QuoteCellPaint {
    CWnd* pWnd = nullptr;                      // the grid (passed on to the colour rules)
    CDC* pDC = nullptr;                        // nothing is drawn when null
    CColorSet* pColorSet = nullptr;
    int nField = 0;                            // quote field of the column
    int nDataRow = 0;                          // row in the model and in the row source
    CStockKey* pKey = nullptr;                 // the row's symbol, may be null
    const std::vector<CString>* pRowIds = nullptr;   // symbol ids by data row, may be null
    RECT rcText{0, 0, 0, 0};                   // the text area
    CFontRef* pFont = nullptr;                 // nothing is drawn when null
    RECT rcCell{0, 0, 0, 0};                   // the whole cell (highlight fill)
    int nColumn = 0;                           // caller data, not read by the painter
    int nVisibleRow = 0;
    BOOL bSelected = FALSE;
    int nUser1 = 0;
    int nUser2 = 0;
    CString* pText = nullptr;                  // receives the cell text (may be null)
    CQuoteTableModel* pModel = nullptr;        // may be null: the key supplies the values
    int nReserved = -1;
    int* pExtent = nullptr;                    // receives the width of the drawn text's extent
    BOOL bChangeTriangle = FALSE;              // triangle of fields 78 and 269
    BOOL bStatusMark = FALSE;                  // status mark of fields 48, 268 and 103
    BOOL bColorRule = TRUE;                    // apply the user's field colour rules
    BOOL bNameSpacing = FALSE;                 // widen two-character names in field 2
    int nHighlightStyle = 0;                   // non-zero: box around the text; zero: fill the cell
    BOOL bExtraMark = FALSE;                   // "*" and "#" marks of status codes '4', '5', '8', '9'
};

// DrawQuoteFieldCellAlt's record: a stock list as row source and a colour
// entry that replaces the text colour (-1: none).
struct QuoteCellPaintAlt : QuoteCellPaint {
    CStockList* pRowList = nullptr;
    int nColorOverride = -1;
};

// Paint one cell.
void DrawQuoteFieldCell(QuoteCellPaint cell);
void DrawQuoteFieldCellAlt(QuoteCellPaintAlt cell);

// Text, colour and value of a cell (`textWidth` is the width of the text
// area). Return 1.
int GetQuoteCellText(CWnd* pWnd, CDC* pDC, int textWidth, CStockKey* pKey, CQuoteTableModel* pModel,
                     const std::vector<CString>* pRowIds, CFontRef* pFont, int dataRow, int field, CString* pText,
                     COLORREF* pColor, int* pValue, CColorSet* pColorSet, BOOL* pColorRule, int reserved,
                     BOOL changeTriangle, int flag = 1);
int GetListQuoteCellText(CWnd* pWnd, CDC* pDC, int textWidth, CStockKey* pKey, CQuoteTableModel* pModel,
                         CStockList* pRowList, CFontRef* pFont, int dataRow, int field, CString* pText,
                         COLORREF* pColor, int* pValue, CColorSet* pColorSet, BOOL* pColorRule, int reserved,
                         BOOL changeTriangle, int flag = 1);

// The status mark of a last price at the right of the text rectangle; returns
// the text rectangle left of the mark (also in *pTextRect when given).
CRect DrawPriceStatusMark(CRect* pTextRect, CDC* pDC, CFontRef* pFont, CColorSet* pColorSet, RECT rcText,
                          int status, int status2, int lastPrice, int prevPrice, COLORREF flat, COLORREF rise,
                          COLORREF fall, int exchId, int entitlement, BOOL valid, BOOL extraMark);

// The in-cell bars and glyphs.
void DrawChangeBar(CDC* pDC, CQuoteTableModel* pModel, RECT rect, COLORREF rise, COLORREF fall, int value,
                   COLORREF background);
void DrawVolumeBar(CDC* pDC, CQuoteTableModel* pModel, RECT rect, COLORREF bar, COLORREF unused, int value);
void DrawProportionBar(CDC* pDC, RECT rect, COLORREF left, double leftPercent, COLORREF right, double rightPercent,
                       COLORREF frame, BOOL noFill);
// Up to 12 tick-direction glyphs ('U', 'D', 'E') right-aligned in the cell;
// empties *pText.
void DrawTickTrendGlyphs(CString* pText, CDC* pDC, CFontRef* pFont, RECT rect, const CString& glyphs,
                         COLORREF flat, COLORREF rise, COLORREF fall);
// Fills the cell with the highlight colour (entry 35).
void FillHighlightedCell(CWnd* pWnd, CDC* pDC, CColorSet* pColorSet, CFontRef* pFont, CStockKey* pKey, RECT cell,
                         int field, BOOL flag1, BOOL flag2);
// Draws a symbol name; a two-character name of an equity type gets a
// full-width space between its characters when bNameSpacing is set.
void DrawSymbolNameText(CDC* pDC, CStockKey* pKey, int field, RECT rect, CString* pText, UINT format,
                        BOOL bNameSpacing);

// ">>" for the selected row's mark column; empty when the window has no main
// frame or its main frame shows the bare full screen.
CString GetRowMarkText(CWnd* pWnd);

// FormatQuoteValue with the key's symbol id, types, reference value (quote
// field 13) and multiplier (quote field 128). Nothing without a key.
void FormatStockKeyValue(CStockKey* pKey, CString* pText, double value, int field, double* pShown = nullptr,
                         int flag = 0);

// Appends the items of the key's extended attribute "V1" of group 12 (split at
// ','), each once.
void GetExtAttrList(CStockKey* pKey, CStringArray* pItems);
