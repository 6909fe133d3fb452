#pragma once
// The bid/ask detail child of a tick pane (kind 7) for listed stocks: the
// best five bid and ask prices with their volumes, and under them the day's
// accumulated volume at every bid and ask price level (the quote service's
// price-level records), highest bid and lowest ask first. When the window is
// wide enough each side gets a bar column. The levels scroll with a flat
// scroll bar at the right; the keys scroll too.
//
// Other symbol types have tables of their own in the same window: an
// index's market order statistics (markets 1 to 4), the quote statistics of
// futures, options and foreign indexes, the brokers' quote lists of emerging
// and dealer-quoted symbols and the Hong Kong broker queue. A symbol whose
// book has N levels (extended attribute 8) shows its best N without levels.
#include "panes/tick/bidask/pricelevel.h"
#include "panes/tick/hk/hkbrokerqueue.h"
#include "panes/tick/pane/tickchildwnd.h"

#include "dizi/flatscrollbar.h"
#include "dizi/qvtwostatebtn.h"

#include <array>
#include <vector>

class CFontRef;

class CTickBATableWnd : public CTickChildWnd {
    DECLARE_DYNCREATE(CTickBATableWnd)
public:
    static constexpr UINT kScrollBarId = 7609;
    static constexpr UINT kStrEmptyPrefix = 39112;
    static constexpr UINT kStrEmptyTitle = 39057;
    // The controls of the market statistics (symbols of type 2): two radio
    // buttons (without / with the up and down figures) and four market
    // buttons, whose pictures are the bitmap of the market + the scheme's
    // style, in cells of 32 x 16.
    static constexpr UINT kNoUpDownId = 1101;
    static constexpr UINT kWithUpDownId = 1102;
    static constexpr UINT kMarketFirstId = 1103;
    static constexpr UINT kStrNoUpDown = 63561;
    static constexpr UINT kStrWithUpDown = 63562;
    static constexpr std::array<UINT, 4> kMarketBitmaps{7620, 7632, 7626, 7638};
    // The tick kinds that the table of a symbol type needs, in the order they
    // are asked for (`hkQueueKind` the quote library's tick kind of the Hong
    // Kong queue for the symbol, -1 when it has none).
    static std::vector<int> TickKindsOf(int type, int subType, int hkQueueKind);
    // The symbol's broker information (type 12: 1, type 27: 5; else 0).
    static int InfoDataOf(int type);

    // What a cell asks for.
    struct CellRequest {
        CRect cell;
        CRect area;
        int item = 0;
        int align = 2;   // 0 left, 2 right
        BOOL levelTotals = FALSE;
        BOOL alternate = FALSE;   // the alternate captions (and values) of the statistics tables
        BOOL second = FALSE;      // the second section of a statistics table
        int section = 0;          // 1-3: the section of market 4's statistics
    };

    // The caption string of an item (0: the item has none); `colour` gets the
    // caption's text colour entry (21 unless the item has its own).
    static UINT CaptionIdOf(int item, BOOL alternate, BOOL second, int* colour = nullptr);
    // The text of a statistics value: "--" when missing, "0" for 0, the
    // averages (117-120) in hundredths with two decimals, others as the
    // quote tables show the item; `sign` puts "+" before a positive value.
    static CString StatValueText(CStockKey* key, int item, int value, BOOL sign);
    // Whether an item is a statistics item, and its text colour entry for a value.
    static BOOL IsStatItem(int item);
    static int StatItemColour(int item, int value);

    // ---- rules that need no window ----
    // Levels from price-level records (price, volume, side code 48 bid / 49
    // ask): each side sized to the record count + 1, the records stored in
    // turn, the last index set and the records in use sorted by price
    // ascending; totals of each side (0 when negative). Records without
    // price or volume, or of another side, are skipped. FALSE, with both
    // sides empty, when the sides cannot be sized.
    struct LevelRecord {
        int price, volume, side;
    };
    static BOOL CollectLevels(const std::vector<LevelRecord>& records, CPriceLevelArray& bids, CPriceLevelArray& asks,
                              int& bidTotal, int& askTotal);
    // The common column width of the first five widths (0: each keeps its
    // own) and the gap between columns in `space` pixels.
    static int FitColumns(const std::array<int, 5>& widths, int space, int& gap);
    // The text shortened for a cell of `width` pixels: `sampleWidth` the
    // width of the sample ("(9...", "9..." or a caption's), `textWidth` the
    // text's, `shortWidth` the width of "(...".
    static CString FitCellText(const CString& text, int width, int sampleWidth, int textWidth, int shortWidth);

    CTickBATableWnd();
    ~CTickBATableWnd() override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void OnDraw(CDC* pDC) override;
    void DrawToDC(CDC* pDC, int scale) override;
    void OnSymbolChanged() override;
    void OnVDDataNotify(WPARAM kind, LPARAM data, BOOL forThisSymbol) override;
    void OnShowChild(BOOL shown) override;
    void OnDataReload() override;
    void OnFontChanged() override;
    void OnColorChanged() override;
    BOOL IsAvailable() override;

    BOOL BuildPriceLevels();
    const CPriceLevelArray& GetBidLevels() const { return m_arrBidLevels; }
    const CPriceLevelArray& GetAskLevels() const { return m_arrAskLevels; }
    int GetBidLevelTotal() const { return m_nBidLevelTotal; }
    int GetAskLevelTotal() const { return m_nAskLevelTotal; }
    // The rows of the levels table that scroll.
    CRect GetTableRect(CDC* pDC, BOOL whole, BOOL reserveBar);
    void UpdateScrollBar(int reason);
    BOOL IsScrollNeeded() const { return m_bScrollNeeded; }
    int GetScrollPosition() const;
    CFlatScrollbar& GetScrollBar() { return m_scrollBar; }
    // Rows of the best table: 5, or the book depth of a type 16 symbol.
    int GetBestRowCount();
    BOOL UsesBars() const { return m_bBars; }
    // 1: the bid/ask detail window; 2: the match-statistics window.
    int GetVariant() const { return m_nVariant; }
    int GetMarket() const { return m_nMarket; }
    BOOL GetNoUpDown() const { return m_bNoUpDown; }
    CButton& GetNoUpDownButton() { return m_btnNoUpDown; }
    CButton& GetWithUpDownButton() { return m_btnWithUpDown; }
    CQVTwoStateBtn& GetMarketButton(int i) { return m_btnMarket[static_cast<size_t>(i)]; }
    const CRect& GetTitleRect() const { return m_rcTitle; }
    // Places the six controls and the title box for the symbol's table: the
    // market statistics of an index place them in the band above the title
    // box, every other table (and the match statistics) hides them.
    void LayoutControls();

    // ---- statistics of an index's market and of a symbol's own quote ----
    // A statistics item of markets 1-3 (the last record of the market's
    // kind, in the second section the first); the value (missing
    // 0x80000000) and its text ("--" when missing).
    int GetMarketStatValue(int item, CString& text, BOOL second);
    // A statistics item of market 4's section 1 (the sum of 2 and 3), 2 or 3.
    int GetMarketSectionValue(int item, CString& text, int section);
    // A statistics item of the symbol's own quote (first section) or of the
    // first record of the market statistics kind (second section).
    int GetQuoteStatValue(int item, CString& text, BOOL alternate, BOOL second);
    const CRect& GetMarketTitleBox() const { return m_rcTitleBox; }
    // Column widths of the last painted table.
    const std::array<int, 17>& GetColumnWidths() const { return m_anColWidth; }

    // ---- Hong Kong broker queue ----
    // Requests the queue's kind again and rebuilds the queue and its level
    // counts; TRUE when the queue was built.
    BOOL BuildHKQueue();
    const CHKBrokerQueue& GetHKQueue() const { return m_hkQueue; }
    const CUIntArray& GetLevelRows() const { return m_arrLevelRows; }
    // Display rows of the queue: every level takes its larger broker count + 2.
    int GetHKQueueRowCount() const;
    // A display row as a level and a row within it (row 0 the price row,
    // row 1 the caption row, then one row per broker); FALSE past the rows.
    BOOL HKRowToLevel(int row, int& level, int& inLevel) const;
    // The fill, frame and text background entries of a level's box on a side.
    static void HKBoxColours(int level, int side, int& fill, int& frame, int& textBack);
    // The broker's name (column 2) of the information row whose number range
    // holds the four-digit number; empty without one.
    static CString FindBrokerInfo(const CArray<CStringArray>* table, int number);

    // ---- broker quote lists (symbol types 12 and 27) ----
    static constexpr int kBrokerRows = 20;
    using BrokerRows = std::array<CBrokerRow, kBrokerRows>;
    // One broker quote record: code (field 68), quantity (69), its fraction
    // in 1 / scale (229), price (48) and side code (71: 48 bid, else ask).
    struct BrokerRecord {
        CString code;
        int quantity = static_cast<int>(0x80000000u);
        int fraction = 0;
        int price = static_cast<int>(0x80000000u);
        int side = 0;
    };
    // Both sides' rows from the records, at most 20 a side: symbol type 12
    // takes (scale x quantity + fraction) / scale and skips every record
    // while the scale is 0 or missing.
    static void CollectBrokerRows(const std::vector<BrokerRecord>& records, int symbolType, int scale, int infoKind,
                                  BrokerRows& bids, int& bidCount, BrokerRows& asks, int& askCount);
    // Rebuilds both lists from the broker quote kind; TRUE also without records.
    BOOL BuildBrokerRows();
    int GetBidRowCount() const { return m_nBidRowCount; }
    int GetAskRowCount() const { return m_nAskRowCount; }
    const BrokerRows& GetBidRows() const { return m_aBidRows; }
    const BrokerRows& GetAskRows() const { return m_aAskRows; }
    // The background and border entries of a broker box.
    static void BrokerBoxColours(int side, int row, int& fill, int& border);
    static double SumRowQuantities(const BrokerRows& rows, int count);

protected:
    enum Table {
        kNone, kBestAndLevels, kLevelsOnly, kBestN, kMarketStats, kQuoteStats5, kQuoteStats4, kHKQueue, kEmerging,
        kEmergingLevels, kType27
    };
    Table TableOf();
    void Reset();
    void Rebuild();
    void Repaint();

    // ---- cells ----
    CString LabelText(int item) const;
    CString ValueText(int item, BOOL levelTotals);
    int ValueColour(int item, int* back);
    void DrawLabelCell(CDC* pDC, const CellRequest& r);
    void DrawValueCell(CDC* pDC, const CellRequest& r);
    void DrawText(CDC* pDC, CString text, CRect cell, const CRect& area, CFontRef* font, BOOL digits, COLORREF colour,
                  COLORREF back, UINT align);
    CString VolumeText(double volume);
    CString EmergingVolumeText(int item);

    // ---- tables ----
    void MeasureBestColumns(CDC* pDC, int rows);
    void MeasureLevelColumns(CDC* pDC);
    void SetBarColumns(const CRect& area);
    double BarScale(BOOL best, BOOL levels);
    // Column lefts and rights of the four (or six with bars) columns.
    void ColumnPlaces(const CRect& area, std::array<CRect, 6>& cols);
    int DrawBestRows(CDC* pDC, const CRect& area, int rows, int top);
    int DrawLevelRows(CDC* pDC, const CRect& area, int top);
    void DrawLevelCell(CDC* pDC, const CRect& cell, const CRect& area, const CPriceLevel* level, BOOL price, BOOL bid);
    void DrawBarCell(CDC* pDC, const CRect& cell, double value, BOOL bid);
    void DrawTables(CDC* pDC, const CRect& area);
    void DrawEmptyNotice(CDC* pDC, const CRect& area);

    // ---- statistics tables ----
    int StatItemValue(const CellRequest& r, CString& text);
    int MarketRecordValue(int kind, int index, int item);
    void LoadMarketChoice();
    void PlaceMarketControls(CDC* pDC, const CRect& area);
    void PlaceMarketTitle(CDC* pDC, const CRect& area);
    void DrawMarketTitle(CDC* pDC);
    void FillMarketTitleBox(CDC* pDC);
    void MeasureMarketColumns(CDC* pDC, const CRect& area);
    void DrawMarketGrid(CDC* pDC, const CRect& area);
    void DrawMarketSectionGrid(CDC* pDC, const CRect& area);
    void DrawQuoteStatistics(CDC* pDC, const CRect& area, BOOL alternate);
    void MeasureQuoteStatColumns(CDC* pDC, const CRect& area, BOOL alternate);
    int MeasureQuoteStatItems(CDC* pDC, const int (&items)[3], BOOL alternate, BOOL second);
    void DrawStatCaptions(CDC* pDC, CellRequest& r, const std::array<CRect, 5>& cols, int y, int rowH);
    void DrawStatValues(CDC* pDC, CellRequest& r, const std::array<CRect, 5>& cols, int y, int rowH,
                        const int (&items)[5]);
    // Left and right of the five statistics columns after FitColumns.
    void StatColumnPlaces(const CRect& area, std::array<CRect, 5>& cols);

    // ---- Hong Kong broker queue ----
    BOOL IsHKQueueSymbol();
    void DrawHKQueueTables(CDC* pDC, const CRect& area);
    void DrawHKQueueHeader(CDC* pDC, const CRect& area);
    void DrawHKQueue(CDC* pDC, const CRect& area);
    void DrawHKLevelRow(CDC* pDC, const CRect& row, int level, int side);
    void DrawHKLevelBox(CDC* pDC, const CRect& row, int level, int side, int inLevel);

    // ---- broker quote lists ----
    void DrawEmergingTables(CDC* pDC, const CRect& area, BOOL withHeader);
    void DrawBrokerList(CDC* pDC, const CRect& area);
    void DrawInOutHeader(CDC* pDC, const CRect& area);
    void DrawBestQuoteRows(CDC* pDC, const CRect& area);
    void MeasureBestQuoteColumns(CDC* pDC);
    void DrawType27Tables(CDC* pDC, const CRect& area);
    void DrawSideTotalsHeader(CDC* pDC, const CRect& area);
    void MeasureSideTotals(CDC* pDC);
    void RefillInOut();

    int OnCreate(LPCREATESTRUCT lpcs);
    void OnSize(UINT type, int cx, int cy);
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    void OnKeyDown(UINT ch, UINT repeat, UINT flags);
    HBRUSH OnCtlColor(CDC* pDC, CWnd* wnd, UINT ctlColor);
    void OnUpDownCommand(UINT id);
    void OnMarketCommand(UINT id);
    // The symbol's broker information and tick kinds asked for again.
    void RequestData();
    // The controls take the settings record's choices (LoadMarketChoice).
    void LoadControlSettings();
    void SetRadioFont();
    void LoadMarketBitmaps();
    DECLARE_MESSAGE_MAP()

    int m_nVariant = 1;

private:
    std::array<int, 17> m_anColWidth{};
    int m_nBidLevelTotal = 0;
    int m_nAskLevelTotal = 0;
    CPriceLevelArray m_arrBidLevels;
    CPriceLevelArray m_arrAskLevels;
    CFlatScrollbar m_scrollBar;
    BOOL m_bScrollNeeded = FALSE;
    int m_nLastLimitUp = static_cast<int>(0x80000000u);
    int m_nLastLimitDown = static_cast<int>(0x80000000u);
    // Column layout of the last measuring.
    BOOL m_bBars = FALSE;
    int m_nGap = 5;
    int m_nCommon = 0;
    int m_nBarWidth = 0;
    // Market statistics: their controls, the chosen market (BAMarket), the
    // limit-order subtraction (NoUpDown) and the grey title box.
    CButton m_btnNoUpDown;
    CButton m_btnWithUpDown;
    std::array<CQVTwoStateBtn, 4> m_btnMarket;
    int m_nMarket = 1;
    BOOL m_bNoUpDown = FALSE;
    CRect m_rcTitle;
    CRect m_rcTitleBox;
    // The controls' background.
    CBrush m_brBack;
    // Hong Kong broker queue and the brokers at each level.
    CHKBrokerQueue m_hkQueue;
    CUIntArray m_arrBidLevelBrokers;
    CUIntArray m_arrAskLevelBrokers;
    CUIntArray m_arrLevelRows;
    // Broker quote lists and the inner and outer volume figures.
    BrokerRows m_aBidRows;
    BrokerRows m_aAskRows;
    int m_nBidRowCount = 0;
    int m_nAskRowCount = 0;
    std::vector<int> m_arrInOut;
};
