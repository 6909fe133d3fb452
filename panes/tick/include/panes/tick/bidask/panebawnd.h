#pragma once
// The five best asks (CPaneAskWnd) or bids (CPaneBidWnd) of the host's symbol
// as a small ladder inside a pane: one row per level with the price, a
// volume bar and the volume; the asks have the fifth level at the top and the
// best ask at the bottom, the bids the best bid at the top, so that the ask
// window over the bid window forms one ladder. A window too narrow for a
// 50-pixel bar drops the bar (price and volume only).
#include "panes/tick/info/panechildwnd.h"

#include <vector>

class CPaneBABaseWnd : public CPaneChildWnd {
    DECLARE_DYNCREATE(CPaneBABaseWnd)
public:
    struct Zone {
        RECT rect{};
        int field = 0;
    };

    CPaneBABaseWnd();
    ~CPaneBABaseWnd() override;

    void OnDraw(CDC* pDC) override;
    void OnDataReload() override;
    void OnVDDataNotify(WPARAM kind, LPARAM data, BOOL forThisSymbol) override;
    void OnShowChild(BOOL shown) override;
    void DrawToDC(CDC* pDC, int scale) override;
    BOOL GetFieldAt(CPoint point, int* field) override;

    virtual void MeasureWideColumns(CDC* pDC);
    virtual void MeasureNarrowColumns(CDC* pDC);
    virtual double GetMaxVolume();
    virtual void DrawWideLayout(CDC* pDC, const RECT& area, int gap, int rows);
    virtual void DrawNarrowLayout(CDC* pDC, const RECT& area, int gap, int rows);

    // The text and raw value of a ladder field; empty without a key.
    int FormatBookValue(int field, CString& text);
    void DrawBookCell(CDC* pDC, RECT cell, const RECT& area, int field, int align);
    void LayoutAndDraw(CDC* pDC, const RECT& area);

    const std::vector<Zone>& GetZones() const { return m_zones; }
    BOOL IsWideLayout() const { return m_bWide; }
    int GetBarWidth() const { return m_nBarWidth; }
    // What the last paint drew for a field (text and colours).
    struct DrawnCell {
        CString text;
        COLORREF text_color = 0;
        COLORREF back_color = 0;
    };
    const DrawnCell* GetDrawnCell(int field) const;

    BOOL OnSetCursor(CWnd* pWnd, UINT hitTest, UINT message);
    void OnLButtonDblClk(UINT flags, CPoint point);

protected:
    DECLARE_MESSAGE_MAP()

    COLORREF Color(int entry);
    // The side's prices and volumes, top row first.
    void SideFields(const int*& prices, const int*& volumes, bool& ask) const;
    void MeasureSide(CDC* pDC, int& priceWidth, int& volumeWidth);
    void DrawSide(CDC* pDC, const RECT& area, int gap, int rows, bool wide);
    // The rows' line height and first top; FALSE when the first row does not fit.
    BOOL RowGeometry(CDC* pDC, const RECT& area, int rows, int& h, int& g, int& top);

    int m_nWidePrice = 0;
    int m_nBarWidth = 0;
    int m_nWideVolume = 0;
    int m_nNarrowFirst = 0;
    int m_nNarrowSecond = 0;
    std::vector<Zone> m_zones;
    int m_nLastUpper;
    int m_nLastLower;
    BOOL m_bWide = FALSE;
    std::vector<std::pair<int, DrawnCell>> m_drawn;
};

class CPaneAskWnd : public CPaneBABaseWnd {
    DECLARE_DYNCREATE(CPaneAskWnd)
public:
    void MeasureWideColumns(CDC* pDC) override;
    void MeasureNarrowColumns(CDC* pDC) override;
    double GetMaxVolume() override;
    void DrawWideLayout(CDC* pDC, const RECT& area, int gap, int rows) override;
    void DrawNarrowLayout(CDC* pDC, const RECT& area, int gap, int rows) override;
};

class CPaneBidWnd : public CPaneBABaseWnd {
    DECLARE_DYNCREATE(CPaneBidWnd)
public:
    void MeasureWideColumns(CDC* pDC) override;
    void MeasureNarrowColumns(CDC* pDC) override;
    double GetMaxVolume() override;
    void DrawWideLayout(CDC* pDC, const RECT& area, int gap, int rows) override;
    void DrawNarrowLayout(CDC* pDC, const RECT& area, int gap, int rows) override;
};
