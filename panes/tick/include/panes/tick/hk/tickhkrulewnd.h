#pragma once
// Two quote-table children of the tick pane that show fixed, captioned
// blocks of label/value pairs instead of the layout table:
//   CHKMarketRuleWnd (kind 49): a Hong Kong stock's auction values and its
//     trading rules (board lot, spread, the volatility-control and closing-
//     auction reference prices, short selling);
//   CTickOddLotTradeWnd (kind 31): a Taiwan stock's odd-lot trading (odd-lot
//     price, bid, ask, last and total odd shares).
// A block of n slots reads as n/2 rows; row i holds slot i at the left and
// slot i + n/2 at the right; slot -1 is an empty pair. Everything else (the
// memory DC, notifications, fonts, colours, printing, value-cell hits and
// the double click to order entry) is the quote table's.
#include "panes/tick/quote/tickquotewnd.h"

#include <span>

namespace tickblocks {

// One captioned block: caption string and slots (-1 empty).
struct Block {
    UINT caption = 0;
    std::span<const int> slots;
};

// The pair rows of a block's slots.
std::vector<std::pair<int, int>> BlockRows(std::span<const int> slots);

} // namespace tickblocks

// The blocks' drawing, shared by both windows.
class CTickBlockQuoteWnd : public CTickQuoteWnd {
    DECLARE_DYNAMIC(CTickBlockQuoteWnd)
public:
    int DrawAll(CDC* pDC, const CRect& area, const CRect& clip) override;
    void OnSymbolChanged() override;

    // The two blocks of the window.
    virtual tickblocks::Block GetBlock(int index) const = 0;
    // Rows of block 1 before block 2 starts (the taller block 1 of the Hong
    // Kong window).
    virtual int GetFirstBlockRows() const = 0;
    // Whether the symbol's blocks are drawn; `notAvailable` asks for the
    // message of a symbol that has none.
    virtual bool ShowsBlocks(CStockKey* key, bool& notAvailable) const = 0;
    // Colour-scheme entries of a value cell: text, and a box behind the text
    // (-1 none).
    virtual void GetValueColors(int field, int value, CString& text, int& textEntry, int& boxEntry) = 0;
    virtual bool IsTextValue(int field) const { (void)field; return false; }

    // The caption boxes of the last painting.
    const std::vector<CRect>& GetCaptionBoxes() const { return m_captionBoxes; }
    // Column widths of the last painting (left label, left value, right
    // label, right value) and the gap between columns.
    const int* GetColumnWidths() const { return m_widths; }
    int GetColumnGap() const { return m_gap; }

protected:
    void DrawBlocks(CDC* pDC, const CRect& rect);
    CRect DrawCaption(CDC* pDC, const CString& caption, int left, int top, int rowHeight);
    int DrawBlockRows(CDC* pDC, const CRect& block, int top, const std::vector<std::pair<int, int>>& rows, int rowHeight);
    void DrawBlockValue(CDC* pDC, const CRect& cell, const CRect& table, int field);
    void DrawBlockText(CDC* pDC, CFontRef* font, const CString& text, const CRect& cell, bool right, COLORREF colour);
    void DrawNotAvailable(CDC* pDC, const CRect& rect);

    std::vector<CRect> m_captionBoxes;
    int m_widths[4] = {0, 0, 0, 0};
    int m_gap = 5;
    CSize m_lastSize;
};

class CHKMarketRuleWnd : public CTickBlockQuoteWnd {
    DECLARE_DYNCREATE(CHKMarketRuleWnd)
public:
    static constexpr int kKind = 49;
    CString GetFieldLabel(int field) override;
    int GetFieldValueText(int field, CString& text) override;
    void CreateToggleButtons() override {}
    tickblocks::Block GetBlock(int index) const override;
    int GetFirstBlockRows() const override { return 3; }
    bool ShowsBlocks(CStockKey* key, bool& notAvailable) const override;
    void GetValueColors(int field, int value, CString& text, int& textEntry, int& boxEntry) override;
    bool IsTextValue(int field) const override;
};

class CTickOddLotTradeWnd : public CTickBlockQuoteWnd {
    DECLARE_DYNCREATE(CTickOddLotTradeWnd)
public:
    static constexpr int kKind = 31;
    void LoadLayoutTable() override;
    CString GetFieldLabel(int field) override;
    int GetFieldValueText(int field, CString& text) override;
    tickblocks::Block GetBlock(int index) const override;
    int GetFirstBlockRows() const override { return 2; }
    bool ShowsBlocks(CStockKey* key, bool& notAvailable) const override;
    void GetValueColors(int field, int value, CString& text, int& textEntry, int& boxEntry) override;
};
