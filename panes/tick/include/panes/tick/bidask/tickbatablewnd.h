#pragma once
// The bid/ask detail child of a tick pane (kind 7) for listed stocks: the
// best five bid and ask prices with their volumes, and under them the day's
// accumulated volume at every bid and ask price level (the quote service's
// price-level records), highest bid and lowest ask first. When the window is
// wide enough each side gets a bar column. The levels scroll with a flat
// scroll bar at the right; the keys scroll too.
//
// Symbols of other kinds (market statistics, broker lists, queues) have
// tables of their own and the kind is not offered for them. A symbol whose
// book has N levels (extended attribute 8) shows its best N without levels.
#include "panes/tick/bidask/pricelevel.h"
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
    };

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
    // Places the six controls for the symbol's table: the market statistics
    // place them, every other table hides them.
    virtual void LayoutControls();

protected:
    enum Table { kNone, kBestAndLevels, kLevelsOnly, kBestN };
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

    int OnCreate(LPCREATESTRUCT lpcs);
    void OnSize(UINT type, int cx, int cy);
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    void OnKeyDown(UINT ch, UINT repeat, UINT flags);
    HBRUSH OnCtlColor(CDC* pDC, CWnd* wnd, UINT ctlColor);
    void OnUpDownCommand(UINT id);
    void OnMarketCommand(UINT id);
    // The symbol's broker information and tick kinds asked for again.
    void RequestData();
    // The controls take the settings record's choices.
    void LoadControlSettings();
    void SetRadioFont();
    void LoadMarketBitmaps();
    // The market statistics place their controls and title here (the
    // table's own layout).
    virtual void PlaceMarketControls() {}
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
    CButton m_btnNoUpDown;
    CButton m_btnWithUpDown;
    std::array<CQVTwoStateBtn, 4> m_btnMarket;
    int m_nMarket = 1;
    BOOL m_bNoUpDown = FALSE;
    CRect m_rcTitle;
    CRect m_rcTitleBox;
    CBrush m_brBack;
};
