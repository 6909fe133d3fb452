#pragma once
// The news child of a tick pane (kind 9): the headlines about the pane's
// symbol over the last 31 days, from the news service for the days it holds
// and from the quote service's news of the symbol for the older ones, in one
// list of three columns (the ">>" marker of the selected row, "MM/DD HH:MM"
// and the title) with a flat scroll bar when the items outnumber the rows.
// Enter opens the selected item's detail; Up, Down, Page Up and Page Down
// move through the list. The list and its scroll bar are the symbol news
// panel of the charts (chart/symbolnewspanel.h), which also splits the
// period between the two sources.
#include "panes/tick/tickchildwnd.h"

class CSymbolNewsPanel;

class CTickNewsWnd : public CTickChildWnd {
    DECLARE_DYNCREATE(CTickNewsWnd)
public:
    static constexpr UINT kPanelId = 9100;
    static constexpr int kDays = 31;

    CTickNewsWnd();
    ~CTickNewsWnd() override;

    // The last day of the period: the quote's date (field 3) when the quote
    // is valid, or the news service's latest headline date when that is
    // later; "0" without either.
    static CString ComputeBaseDate(CStockKey* key, const CString& latestNews);

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // ---- the tick child protocol ----
    void OnDraw(CDC* pDC) override;
    void OnSymbolChanged() override;
    // News notifications (kinds 12, 16 to 19 and 21) whatever symbol they name.
    void OnVDDataNotify(WPARAM kind, LPARAM data, BOOL forThisSymbol) override;
    void OnFontChanged() override;
    void OnColorChanged() override;
    void OnShowChild(BOOL shown) override;
    void OnDataReload() override;
    void DrawToDC(CDC* pDC, int scale) override;

    CSymbolNewsPanel* GetPanel() const { return m_pPanel; }
    const CString& GetBaseDate() const { return m_baseDate; }

    int OnCreate(LPCREATESTRUCT lpcs);
    void OnSize(UINT type, int cx, int cy);
    void OnKeyDown(UINT ch, UINT repeat, UINT flags);

protected:
    DECLARE_MESSAGE_MAP()

private:
    void Reload();
    void ApplyFont();

    CSymbolNewsPanel* m_pPanel = nullptr;
    CString m_baseDate = "0";
};
