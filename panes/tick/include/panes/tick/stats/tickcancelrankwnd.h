#pragma once
// The order-cancel rankings of a tick pane: the day's largest single
// cancelled orders (CSingleOrderCancelRank, "03xB"/"03xA") and the shares with
// the most cancelled lots (CAccOrderCancelRank, "04xB"/"04xA") of the
// exchange chosen in the strip, the bid side as side 0 and the ask side as
// side 1, ten ranks each, side by side or stacked.
//
// Both windows share COrderCancelRankWnd; what differs (pseudo-symbols,
// columns, captions and a few small habits) is in its Variant.
#include "dizi/flatscrollbar.h"
#include "panes/tick/pane/tickchildwnd.h"
#include "panes/tick/stats/tickrankwnd.h"
#include "qvstock/stockkey.h"

#include <array>
#include <map>
#include <vector>

class COrderCancelRankWnd : public CTickChildWnd {
    DECLARE_DYNAMIC(COrderCancelRankWnd)
public:
    static constexpr UINT kVBarId = 7600;
    static constexpr UINT kHBarId = 8551;
    // Column ids: the rank, the name, tick fields 258, 51 and 48.
    static constexpr int kColRank = 3;
    static constexpr int kColName = 2;
    static constexpr int kColTime = 258;
    static constexpr int kColValue = 51;
    static constexpr int kColPrice = 48;
    // Why Layout runs: the exchange was chosen, the font changed, new data,
    // a new size, a reload.
    enum Reason { kChosen = 1, kFont = 2, kData = 3, kResized = 4, kReload = 5 };

    struct Variant {
        const char* prefix;              // "03" or "04"
        std::vector<int> columns;
        UINT valueCaption;               // caption of column 51
        UINT sideCaptions[2];
        bool initPoolEveryShow;
        bool measureOnSize;
        bool deferRepaint;
        bool tickCursor;                 // the tick child's cursor after the hover
        int textInset;
        bool wholeCaption0;              // side 0's caption drawn only when wholly inside
        bool headersNeedSideKey;         // else the pane's key
    };

    explicit COrderCancelRankWnd(const Variant& variant);
    ~COrderCancelRankWnd() override;

    // ---- the tick child's protocol ----
    void OnDraw(CDC* pDC) override;
    void OnSymbolChanged() override;
    void OnVDDataNotify(WPARAM kind, LPARAM data, BOOL forThisSymbol) override;
    void OnFontChanged() override;
    void OnColorChanged() override;
    void OnShowChild(BOOL shown) override;
    void OnDataReload() override;
    void DrawToDC(CDC* pDC, int scale) override;
    BOOL IsAvailable() override;

    // ---- own operations ----
    virtual tickrank::Widths MeasureHeaders(int side);
    virtual tickrank::Widths MeasureRows(int side);
    virtual void UpdateColumnWidths(int side);
    virtual CString GetColumnCaption(int columnId);
    virtual CString GetSideCaption(int which);
    virtual void BuildRows();
    void BuildRows(int side);
    void Layout(int reason);
    void ChooseLayoutMode();
    void DrawAll(CDC* pDC);
    int GetColumnExtra(int x0, int available);
    // Draws a side's status text into the band's right end; answers its width
    // (0 when the band has no room for it).
    int DrawStatus(CDC* pDC, int side, const CRect& band, int captionWidth, bool measureOnly);
    int HitTestName(CPoint point);
    void OpenRowSymbol(CPoint point, bool doubleClick);
    void GetContentRect(RECT* out);
    // The text a cell of side `side`, row `row` shows, and whether it is the
    // "--" of a missing value.
    CString CellText(int side, int row, int columnId, bool* missing);

    // ---- what the window holds ----
    const CString& GetSymbolIdAt(int side) const { return m_ids[side]; }
    CStockKey* GetKey(int side) const { return m_keys[side]; }
    const std::vector<int>& GetRows(int side) const { return m_rows[side]; }
    int GetLayoutMode() const { return m_mode; }
    int GetHoveredRow() const { return m_hovered; }
    int GetLine() const { return m_line; }
    const tickrank::Widths& GetWidths() const { return m_widths; }
    const CRect& GetNameArea(int side) const { return m_nameArea[side]; }
    int GetExchangeIndex() const { return m_exchange; }
    bool IsVBarShown() const { return m_vBarShown; }
    bool IsHBarShown() const { return m_hBarNeeded; }
    CFlatScrollbar& VBar() { return m_vBar; }
    CFlatScrollbar& HBar() { return m_hBar; }
    CExchSelWnd& Selector() { return m_selector; }

    // ---- messages ----
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnSize(UINT type, int cx, int cy);
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    LRESULT OnExchangeChosen(WPARAM wParam, LPARAM lParam);
    LRESULT OnIgnoredNotice(WPARAM, LPARAM) { return 0; }
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnContextMenu(CWnd* wnd, CPoint point);

protected:
    DECLARE_MESSAGE_MAP()

private:
    void SetIds(int exchange);
    // The symbol menu of the hovered row at a screen point.
    void ShowRowMenu(CTickPaneWnd& pane, CPoint point);
    void Subscribe(int side);
    int DecimalsOf(const CString& id);
    void PlaceBar(CFlatScrollbar& bar, bool needed, const CRect& place, int maximum, int page, int reason,
                  UINT mask);
    void RepaintAfterData();
    bool IsBare();

    Variant m_variant;
    CExchSelWnd m_selector;
    tickrank::Widths m_widths{};
    int m_columnCount[2] = {0, 0};
    std::array<int, tickrank::kColumnSlots> m_columns[2]{};
    CFlatScrollbar m_vBar;
    CFlatScrollbar m_hBar;
    CStockKey* m_keys[2] = {nullptr, nullptr};
    CStockkeyPoolMgr m_pool;
    std::vector<int> m_rows[2];
    CString m_ids[2];
    bool m_hBarNeeded = false;
    bool m_vBarShown = false;
    int m_mode = 0;
    int m_hovered = -1;
    CRect m_nameArea[2];
    int m_initialised = 0;
    int m_exchange = 0;
    int m_line = 0;
    int m_extra = 4;
    std::map<CString, int> m_decimals;   // of the ranked symbols, -1 for one without a key
};

class CSingleOrderCancelRank : public COrderCancelRankWnd {
    DECLARE_DYNCREATE(CSingleOrderCancelRank)
public:
    static constexpr int kKind = 53;
    CSingleOrderCancelRank();
};

class CAccOrderCancelRank : public COrderCancelRankWnd {
    DECLARE_DYNCREATE(CAccOrderCancelRank)
public:
    static constexpr int kKind = 54;
    CAccOrderCancelRank();
};
