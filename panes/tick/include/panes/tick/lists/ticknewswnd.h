#pragma once
// The news child of a tick pane (kind 9): the headlines about the pane's
// symbol over the last 31 days in one merged list (CTickNewsList): the news
// service's headlines for the days it holds, then the quote service's news
// of the symbol for the older days. The list is shown by the tick news grid
// (CTickNewsGrid) in three columns (">>" on the cursor row, "MM/DD HH:MM",
// the title) with a flat scroll bar at the right while the items outnumber
// the rows. Enter opens the cursor item's detail; the arrows, Page Up/Down,
// Home and End move through the list.
#include "panes/tick/pane/tickchildwnd.h"
#include "panes/tick/lists/ticknewsgrid.h"

#include "win32/afxcoll.h"

class CFlatScrollbar;
class CNewsFilterList;
class CNewsTitleList;
class CStockNewsList;
struct QVNewsNotify;

// The dates a load asks for: the base date D, the quote service's part
// (`stockStart` over `stockDays` days; none when the count is 0) and the
// news service's range `headlineFrom` .. `headlineTo`.
struct TickNewsDates {
    CString base = "0";
    CString stockStart;
    int stockDays = 0;
    CString headlineFrom;
    CString headlineTo;
};

class CTickNewsWnd : public CTickChildWnd {
    DECLARE_DYNCREATE(CTickNewsWnd)
public:
    static constexpr UINT kGridId = 9100;
    static constexpr UINT kScrollId = 9101;
    static constexpr int kDays = 31;
    static constexpr int kScrollWidth = 15;

    CTickNewsWnd();
    ~CTickNewsWnd() override;

    // The last day of the period: the quote's date (field 3) when the quote
    // is valid, or the news service's latest headline date when that is
    // later; "0" without either.
    static CString ComputeBaseDate(CStockKey* key, const CString& latestNews);
    // The dates of a load for base date `base` when the news service's
    // earliest headline day is `earliest` (the base itself when missing or
    // not a date): a gap below 31 days leaves the days before `earliest` to
    // the quote service, a longer one keeps the last 31 days of headlines.
    static TickNewsDates SplitDates(const CString& base, const CString& earliest);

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

    // ---- own virtual operations ----
    // Places the grid and the scroll bar (shown only while the items
    // outnumber the rows that fit in `cy`).
    virtual void LayoutChildren(int cx, int cy);
    // The widths of the three columns for a width (-1: the client's) in the
    // pane's text font; FALSE without a settings record or font.
    virtual BOOL GetColumnWidths(int widths[3], int width);

    // The merged list (null before the first load); the grid reads it.
    const CTickNewsList* GetNewsItemList() const { return m_pItems; }
    const CNewsTitleList* GetHeadlineList() const { return m_pHeadlines; }
    const CStockNewsList* GetStockNewsList() const { return m_pStockNews; }
    CTickNewsListEx& GetGrid() { return m_grid; }
    CFlatScrollbar* GetScrollBar() const { return m_pScroll; }
    BOOL IsScrollBarShown() const;
    const CString& GetSymbolId() const { return m_symbolId; }
    const TickNewsDates& GetDates() const { return m_dates; }
    const CString& GetBaseDate() const { return m_dates.base; }

    int OnCreate(LPCREATESTRUCT lpcs);
    void OnSize(UINT type, int cx, int cy);
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    void OnKeyDown(UINT ch, UINT repeat, UINT flags);

protected:
    DECLARE_MESSAGE_MAP()

private:
    void ComputeDateWindow();
    // A new merged list of the wanted sources (the other source's current
    // list appended as it is); TRUE when both parts were had.
    BOOL RebuildList(BOOL headlines, BOOL stockNews, CTickNewsList** out);
    BOOL QueryHeadlines(const CString& from, const CString& to);
    BOOL QueryStockNews(const CString& symbol, const CString& start, int days);
    BOOL MakeFilter(CNewsFilterList& filter);
    void FullReload();
    void SetupColumns();
    void SyncScrollBar();
    // Puts a rebuilt list in place of the current one (see the notifications).
    void AfterListChange(BOOL headlines, BOOL stockNews);
    void ReplaceList(CTickNewsList* list, BOOL differ);
    BOOL VisibleItemsDiffer(const CTickNewsList* before, const CTickNewsList* after);
    void PrependHeadlines(const QVNewsNotify* notify);
    void LayoutToClient();
    void ApplyColumnWidths(int width);

    CFlatScrollbar* m_pScroll = nullptr;
    CTickNewsListEx m_grid;
    CTickNewsList* m_pItems = nullptr;
    CNewsTitleList* m_pHeadlines = nullptr;
    CStockNewsList* m_pStockNews = nullptr;
    CString m_symbolId;
    TickNewsDates m_dates;
    CStringArray m_newsSymbols;
};
