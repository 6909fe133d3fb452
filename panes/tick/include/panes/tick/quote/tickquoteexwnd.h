#pragma once
// The extended quote table of a tick pane: the quote table (CTickQuoteWnd)
// with a layout table of its own, one more layout kind for the Hong Kong
// symbols that Shanghai trades (exchange 8, for a user holding the
// exchange's data level), and its own field titles, value texts and cells,
// which add the deepest bid and ask of the book (fields 251, 252) and the
// ten-level totals (259, 260).
//
// Layout kinds (the base's draw styles 1-7 and kind 8; kind 4 is drawn by
// the self-measuring painter DoDrawQDT_123): 4 for symbol types
// 1, 6 and 9; 3 for 2-4, 11 and 15 of sub-type 1 or 2; 5 for 12; 2 for 13;
// 6 for 16 (8 on exchange 8 with the right); 7 for 27; 0 for 5 and 20-25;
// 1 for the others of types 1-27; 0 outside them.
//
// Kind 8 draws row 29 of the table as two columns of pairs, then by the book
// depth the symbol's extended attribute 8 gives ("V1"): with depth 1 one
// more block, otherwise the extra pair of sub-types 2 and 201-204, the
// trade-side line (unless attribute 7 is 1) and the best bid/ask table.
#include "panes/tick/quote/tickquotewnd.h"

#include <utility>
#include <vector>

namespace tickquote {

// The extended table: the main table with rows 1, 2, 6, 8, 13, 16 and 18
// changed and row 29 the Hong Kong layout.
const LayoutTable& ExtendedLayoutTable();
int ExtendedLayoutKind(int symbolType, int subType, int exchange, bool quoteRight);

// What layout kind 8 draws, below its upper pairs (row 29 of the table).
struct HongKongPlan {
    std::vector<std::pair<int, int>> upper;
    std::vector<std::pair<int, int>> second;   // depth 1: the best prices or cells 16-19 of the row
    std::vector<std::pair<int, int>> extra;    // fields 130 and 186
    bool extraLine = true;
    int bookLevels = 0;
};
// depth: "V1" of attribute 8 (-1 when missing), depthText: the attribute is
// there, singleRow: the symbol is the one of string 60085, hideLine:
// attribute 7's "V1" is 1.
HongKongPlan PlanHongKong(const LayoutTable& table, int subType, int depth, bool depthText, bool singleRow,
                          bool hideLine);

} // namespace tickquote

class CTickQuoteExWnd : public CTickQuoteWnd {
    DECLARE_DYNCREATE(CTickQuoteExWnd)
public:
    static constexpr int kKind = 56;
    static constexpr int kHongKongKind = 8;
    static constexpr int kHongKongRow = 29;

    CTickQuoteExWnd();
    ~CTickQuoteExWnd() override;

    // Offered without a symbol and for symbols with a layout kind.
    BOOL IsAvailable() override;
    void LoadLayoutTable() override;
    CString GetFieldLabel(int field) override;
    // The layout kind; FALSE without a key.
    BOOL GetDrawStyle(CStockKey* key, int& style) override;
    // The window's own texts of every field; the text is left alone and the
    // value missing without a symbol.
    int GetFieldValueText(int field, CString& text) override;
    int DrawAll(CDC* pDC, const CRect& area, const CRect& clip) override;
    void DrawValueCell(CDC* pDC, const CRect& cell, int field, bool inset = false) override;
    // Symbol type 6 shows field 66 where the shared list has 217, as this
    // table's rows do (the window has no title for 217).
    std::span<const int> MeasuredUpper(int symbolType) override;
    const tickquote::LayoutTable& Style6Table() override;

    // Layout kind 8 in `area`.
    void DrawHongKongLayout(CDC* pDC, const CRect& area);
};
