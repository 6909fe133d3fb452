#pragma once
// What the tick lists share (the tick pane's time-and-sales list CTickTSWnd
// and the tick-list base RAZBaseWnd): the merged rows (CTickListRows), the
// column layouts by symbol type and their titles, the column widths, the
// line heights and the scroll bar, and the cells: time, price with the limit
// and reference colours, the trade price with its mark, volumes by side.
//
// Column layouts (field ids; GetLayoutForSymbolType):
//   0  types 1, 6, 9, 12, 13, 16, 18, 27   47, 49, 50, 48, 51, 52
//   1  types 2, 3, 4, 11, 15, 26           47, 48, 51, 52
//   2  types 7, 10, 14, 19                 47, 48
//   3  type 17                             47, 49, 50, 99
//   4  every other type                    47, 49, 50, 51, 52
//   5  none (for subclasses)               no columns
#include "panes/tick/lists/ticklist.h"
#include "panes/tick/pane/tickchildwnd.h"

#include <array>
#include <memory>
#include <vector>

class CFlatScrollbar;
class CFontRef;
class CStockKey;

// The widths of number texts (digits, signs and separators) from their
// characters' advances, kept per font: a font's text measures as the sum of
// its characters' advances rounded to the pixel. A font's table is checked
// against the measuring call when it is made (every character alone and in
// long runs, every pair, a mixed text); a font that fails it, and a text with
// any other character, are measured by the call.
class CTickTextAdvances {
public:
    static constexpr char kChars[] = "0123456789.,:+-%/ ";
    static constexpr int kCharCount = static_cast<int>(sizeof(kChars) - 1);

    // The width of `text` in `font` as CFontRef::CalcTextSize gives it.
    int Width(CDC* dc, CFontRef* font, const char* text, int length);
    // Forgets the tables (the fonts may be others).
    void Reset();
    // Whether the font's table could be used (made when first asked).
    bool UsesTable(CDC* dc, CFontRef* font);

private:
    struct Table {
        CFontRef* font = nullptr;
        void* handle = nullptr;
        bool usable = false;
        // Each character's advance in 64ths of a pixel.
        std::array<int, kCharCount> advance64{};
    };
    static constexpr int kTables = 2;
    std::array<Table, kTables> m_tables{};
    int m_nextTable = 0;
    Table& TableOf(CDC* dc, CFontRef* font);
    static bool MakeTable(CDC* dc, CFontRef* font, Table& table);
};

// A trade row's time (field 47) or price (48, 49, 50) as the key's
// GetTickFieldString writes it with no flag, made into `out` (room for
// kTickCellRoom characters) without a string or a formatting call. Returns
// the length, or 0 where it leaves the text to GetTickFieldString: another
// field, a value missing or kept as text.
constexpr int kTickCellRoom = 32;
int FormatTickCell(const CStockKey& key, int kind, int index, int field, char* out);
// A price of `decimals` decimals (at most 9), unsigned, as the key writes it.
int FormatTickPrice(int value, int decimals, char* out);
// A volume `value` (not missing) shown at `multiplier` times, as
// FormatQuoteValue writes it for symbols of `symbolType`: the length, or 0
// for the types it writes by rules of their own.
int FormatTickVolume(int symbolType, int value, int multiplier, char* out);

class CTickListWnd : public CTickChildWnd {
    DECLARE_DYNCREATE(CTickListWnd)
public:
    static constexpr UINT kScrollBarId = 7600;
    static constexpr int kLayoutCount = 6;
    static constexpr int kMaxColumns = 7;

    CTickListWnd();
    ~CTickListWnd() override;

    virtual int GetLayoutForSymbolType(int symbolType);
    virtual CString GetColumnTitle(int code);

    const CTickListRows& GetRows() const { return m_rows; }
    int GetLayoutIndex() const { return m_layout; }
    int GetColumnCount() const;
    int GetColumnCode(int column) const;
    const std::vector<int>& GetColumnWidths() const { return m_colWidths; }
    int GetRowHeight() const { return m_rowHeight; }
    int GetTitleHeight() const { return m_titleHeight; }
    const CRect& GetBodyRect() const { return m_rcBody; }
    CFlatScrollbar* GetScrollBar() const { return m_scroll.get(); }
    // Position and page of the scroll bar (0 when it has none).
    int GetScrollPosition() const;
    int GetScrollPage() const;
    // The scroll bar's state in one reading (all zero without a bar).
    SCROLLINFO GetScrollState() const;
    // Rows that fit the body at the row height.
    int GetVisibleRowCount() const;
    // A key and more rows than fit.
    BOOL IsScrollable();
    void ResetColumnWidths();

protected:
    BOOL CreateScrollBar();
    // Shows the rows from `position` on (the windows keep their own rules).
    virtual void ScrollToPosition(int position);
    // Scroll bar actions and the keys that move by a line or a page.
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    DECLARE_MESSAGE_MAP()
    // The line heights in the record's fonts: the title at the settings
    // size, rows the larger of the smaller digit and text fonts (plus 1).
    void MeasureHeights();

    // The tick of a row, through its entry.
    int GetTickText(int row, int field, CString& text, int format);
    int GetTickValue(int row, int field);
    // The tick of an entry (e >= 0 trade e, e < 0 event -e - 1): its field
    // text and value, and its value alone; 0 without a key. Every field a
    // row shows is read through these.
    virtual int GetTickFieldText(int entry, int field, CString& text, int format);
    virtual int GetTickFieldValue(int entry, int field);
    // Volumes: the symbol's unit (quote field 128); 1 for an event of a
    // sub-type 2 symbol whose text is "D", "M" or "P".
    int GetVolumeScale(int code, CStockKey* key, int row);
    CString FormatVolume(int code, int row);
    // The trade price text of a row, its value and its mark.
    CString GetDealPriceText(int row, int& value, CString& mark);

    // Text fitting: TRUE when it fits or an ellipsis will do; a cell
    // narrower than "9..." ("國..." for texts) gets string 39113.
    BOOL FitCellText(CDC* pDC, CFontRef* font, CString& text, const CRect& rect, BOOL digits);
    void DrawCellBox(CDC* pDC, CFontRef* font, const CRect& cell, CString text, int textEntry, int backEntry,
                     BOOL digits);
    // A price's colours: the limits boxed (31/347, 33/348), else by the
    // reference (28 above, 29 below, 27 equal or none).
    void PriceColours(int value, int& textEntry, int& backEntry);
    void DrawTimeCell(CDC* pDC, CFontRef* digit, const CRect& cell, int row);
    void DrawTextCell(CDC* pDC, CFontRef* text, const CRect& cell, int row);
    void DrawPriceCellOf(CDC* pDC, CFontRef* digit, const CRect& cell, int row, int code);
    // The trade price with the mark in the rightmost markWidth pixels.
    void DrawDealPriceCellOf(CDC* pDC, CFontRef* digit, const CRect& cell, int row, int markWidth);
    void DrawVolumeCellOf(CDC* pDC, CFontRef* digit, const CRect& cell, int row, int code, int symbolType);
    void DrawTotalVolumeCell(CDC* pDC, CFontRef* digit, const CRect& cell, int row);
    // (width - widths) / (columns - 1) held to 10..70; 0 for fewer than 2.
    virtual int GetColumnGap(int width) const;
    // The left edge of the column block in an area (centred when narrower)
    // and the gap.
    void GetColumnBlock(const CRect& area, int& left, int& gap);
    // Widths measured over rows lo..hi: titles in the text font, cells in
    // the smaller fonts; the price with room for a mark when markRoom is
    // not empty. Returns whether a width was set.
    BOOL MeasureColumnWidths(BOOL titles, BOOL cells, int lo, int hi, const CString& markRoom);
    // The same with the list's key (GetStockKey) already at hand.
    BOOL MeasureColumnWidthsOf(CStockKey* key, BOOL titles, BOOL cells, int lo, int hi, const CString& markRoom);
    // Forgets the measured texts (fonts, symbol or rows changed).
    void ForgetMeasuredWidths();

    int m_layoutCols[kLayoutCount][kMaxColumns];
    int m_layoutColCount[kLayoutCount];
    int m_layout = 1;
    std::vector<int> m_colWidths;
    std::unique_ptr<CFlatScrollbar> m_scroll;
    CTickListRows m_rows;
    CRect m_rcList;
    CRect m_rcTitle;
    CRect m_rcBody;
    int m_titleHeight = 0;
    int m_rowHeight = 0;
    int m_tickKind = 1;

private:
    // What a row's cells measured, kept while the texts cannot change: a
    // trade's texts are fixed once it is there, so a new trade measures only
    // its own row. Valid for the rows' generation, the layout, the fonts and
    // the volume fields the texts were made with.
    struct RowWidths {
        int entry = 0;
        bool measured = false;
        std::array<int, kMaxColumns> widths{};
    };
    struct WidthStamp {
        unsigned generation = 0;
        int layout = -1;
        // The fonts measured with, by what chooses them: the settings'
        // size and faces (a change of the program's fonts resets the widths
        // through OnFontChanged).
        int fontSize = 0;
        CString textFace;
        CString digitFace;
        int symbolType = 0;
        int volumeRef = 0;
        int unit = 0;
        bool operator==(const WidthStamp&) const = default;
    };
    WidthStamp m_widthStamp;
    bool m_titleWidthsMeasured = false;
    std::array<int, kMaxColumns> m_titleWidths{};
    std::vector<RowWidths> m_rowWidths;
    // Widens m_rowWidths to the rows, with room for a day's rows.
    void GrowRowWidths();
    // A memory DC kept for measuring cell texts: a text's width depends on
    // the font alone, and a trade's new row is measured without making a
    // DC of the window each time.
    std::unique_ptr<CDC> m_measureDC;
    // The cell fonts' advances for measuring new rows.
    CTickTextAdvances m_advances;
    // The last measuring that kept its rows: the same rows measured again
    // with the widths as it left them change nothing.
    struct LastMeasure {
        bool valid = false;
        BOOL titles = FALSE;
        BOOL cells = FALSE;
        int lo = 0;
        int hi = 0;
        std::array<int, kMaxColumns> widths{};
    };
    LastMeasure m_lastMeasure;
    // The widths of one row's cells (markRoom as MeasureColumnWidths).
    void MeasureRowCells(CDC* pDC, int row, const CString& markRoom, std::array<int, kMaxColumns>& widths);
    // GetTextWidth's smaller font, measured without the font's text cache.
    int GetTextWidthUncached(CDC* pDC, int fontKind, const CString& text);
    // The column widths as an array of kMaxColumns (zero past the columns).
    std::array<int, kMaxColumns> CurrentWidths() const;
    // Whether the last measuring's widths are the current ones.
    bool LastMeasureWidthsHold() const;
    // MeasureColumnWidths' parts out of a trade's way: the stamp taken anew
    // (the measured widths forgotten), and the measuring itself once the
    // kept one does not answer.
    [[gnu::noinline]] void RenewWidthStamp(CTickModeData* data, unsigned generation, int symbolType, int volumeRef,
                                           int unit);
    [[gnu::noinline]] BOOL MeasureWidthsAgain(BOOL titles, BOOL cells, int lo, int hi, const CString& markRoom,
                                              CStockKey* key);
};
