#pragma once
// The news list of a chart's news area: the headlines about the chart's
// symbol in three columns (a ">>" marker on the selected row, "MM/DD HH:MM"
// and the title). Items come from two sources: the news service of the stock
// manager (a headline list filtered by the symbol and a date range) and the
// quote service's news of the symbol (CStockNewsList). A click on the time or
// the title of a row opens that item in the main frame's message window.
//
// The list lives in the news panel (CSymbolNewsPanel), which keeps its scroll
// bar in step and hands it the chart's query.
#include "common/controls/gridbasewnd.h"
#include "common/stock/newscage.h"
#include "qvstock/qvdefs.h"
#include "win32/cstring.h"

#include <vector>

class CFont;
class CColorSet;
class CNewsTitleList;
class CStockNewsList;
class CToolTipCtrl;
class CSymbolNewsPanel;

// Where the items of a query come from.
enum SymbolNewsMode : int {
    SYMBOL_NEWS_CAGE = 0,      // the news service
    SYMBOL_NEWS_SERVICE = 1,   // the quote service's news of the symbol
    SYMBOL_NEWS_BOTH = 2,      // the news service's days, then the quote service's older ones
};

// How a period of `days` days ending with `date` is shared between the two
// sources when the news service holds headlines from `oldest` on: the news
// service covers cageFrom..cageTo, the quote service `serviceDays` days from
// serviceStart (empty: no quote-service part). A date that is not a valid
// yyyymmdd is not split: the quote service gets the whole query and the news
// service the one day `date`.
struct SymbolNewsSplit {
    CString serviceStart;
    int serviceDays = 0;
    CString cageFrom;
    CString cageTo;
};
SymbolNewsSplit SplitSymbolNewsPeriod(const char* date, int days, const char* oldest);

// "MM/DD HH:MM" from a date text (yyyymmdd, or yymmdd) and a time text
// (hhmm...); "--/--" and "--:--" stand for a part that is missing.
CString SymbolNewsStamp(const CString& date, const CString& time);

class CSymbolNewsList : public CGridBaseWnd {
public:
    enum : UINT { kHoverTimer = 9095 };
    enum ScrollKind : int {
        kLineUp = 0, kLineDown = 1, kPageUp = 2, kPageDown = 3, kToPosition = 4, kSelectionUp = 5,
        kSelectionDown = 6,
    };
    // Kind of an opened item.
    enum ItemKind : int { kNone = -1, kCageItem = 0, kServiceItem = 1 };

    CSymbolNewsList() = default;
    ~CSymbolNewsList() override;

    // ---- query ----
    // Stores the query and fetches what its mode asks for. A query of one
    // source always asks it, the flag of that source making the answer
    // replace an equal list; a query of both asks the news service only
    // with refetchCage and the quote service only with refetchService.
    // Another symbol, date, day count or mode returns the selection to the
    // first row; the view always returns to the top. TRUE when anything was
    // fetched.
    BOOL SetQuery(const char* symbol, const char* date, int days, int mode, BOOL refetchCage, BOOL refetchService);
    // Fetches every part of the current query again.
    BOOL Requery();
    // A new headline of the news service (notification 18) put in its place.
    void ApplyNewHeadline(const NewsNotifyRecord* notify);
    // Both sources are asked for their news again; view and selection to the top.
    void ResetNews();
    // Drops both item lists.
    void Clear();

    // ---- items ----
    int GetItemCount() const;
    BOOL HasItems() const;
    // Item `index` of all items: the news service's first (mode 2).
    ItemKind GetItemKind(int index) const;
    CString GetItemStamp(int index) const;
    CString GetItemTitle(int index) const;
    // The tip of an item: stamp, two blanks, title; at most 80 characters.
    CString GetItemTip(int index) const;
    // Opens an item in the main frame's message window and makes it the
    // selected one.
    void OpenItem(int index);
    void OpenSelected() { OpenItem(m_selected); }
    // What the last OpenItem opened (kNone before any).
    ItemKind GetOpenedKind() const { return m_openedKind; }
    const NewsHeadlineRecord& GetOpenedHeadline() const { return m_openedHeadline; }
    const QVStockNews& GetOpenedStockNews() const { return m_openedStockNews; }

    // ---- view ----
    void Scroll(int kind, int pos = 0);
    int GetTop() const { return m_top; }
    int GetSelected() const { return m_selected; }
    int GetHoverRow() const { return m_hoverRow; }
    int GetHoverColumn() const { return m_hoverColumn; }
    // Whole rows that fit in a height (0: the client's).
    int RowsThatFit(int height = 0) { return GetVisibleRowCount(height); }
    // The hit rectangle of visible row `row`, column 1 or 2 (empty before the
    // row was painted or for a row without an item).
    CRect GetHitRect(int row, int column) const;
    // The item under a point of the client area (its time or title), -1 none.
    int ItemAt(POINT point) const;
    BOOL IsBare() { return IsInBareFullScreen(); }

    // ---- set-up ----
    // Columns, header, fixed columns, tips; called by the panel after creation.
    void SetupColumns();
    void MeasureRowHeight();
    void RecalcColumns();
    void SetListFont(CFont* font) { m_font = font; }
    CFont* GetListFont() const { return m_font; }
    int GetRowTextHeight() const { return m_textHeight; }

    // ---- query state ----
    const CString& GetSymbol() const { return m_symbol; }
    const CString& GetQueryDate() const { return m_date; }
    int GetDays() const { return m_days; }
    int GetMode() const { return m_mode; }
    const SymbolNewsSplit& GetSplit() const { return m_split; }
    CNewsTitleList* GetCageList() const { return m_cage; }
    CStockNewsList* GetServiceList() const { return m_service; }

    // ---- grid ----
    void LayoutColumns() override;
    void DrawBackground(CDC* pDC, const RECT* area) override;
    int GetTextHeight() override;
    int GetRowHeight() override;
    void DrawRowCells(int row, const RECT* rowRect, CDC* pDC) override;
    void DrawCell(int row, int column, const RECT* cell, CDC* pDC) override;

protected:
    int OnCreate(LPCREATESTRUCT cs);
    void OnTimer(UINT_PTR id);
    void OnSize(UINT type, int cx, int cy);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnRButtonDown(UINT flags, CPoint point);
    // The tip's request for its text (narrow and wide): the tip of the
    // hovered row's item.
    BOOL OnTipText(UINT id, NMHDR* nm, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    CSymbolNewsPanel* GetPanel() const;
    CColorSet* Colors() const;
    COLORREF Colour(int entry, COLORREF fallback) const;
    BOOL FetchCage(BOOL refetch);
    BOOL FetchService(const char* start, int days, BOOL refetch);
    // The item that `index` names, remembered so that it can be found again
    // after the lists were refilled.
    void RememberSelected();
    void FindSelectedAgain();
    void SetHover(int row, int column);
    void ScrollRows(int delta);
    void UpdateTip(int row);
    void AskLayout();

    CString m_symbol;
    CString m_date;
    int m_days = 0;
    int m_mode = SYMBOL_NEWS_CAGE;
    SymbolNewsSplit m_split;

    CNewsTitleList* m_cage = nullptr;
    CStockNewsList* m_service = nullptr;

    int m_top = 0;
    int m_selected = 0;
    int m_hoverRow = -1;
    int m_hoverColumn = -1;
    // Hit rectangles of columns 1 and 2 of every visible row.
    std::vector<CRect> m_hitTime;
    std::vector<CRect> m_hitTitle;

    ItemKind m_selectedKind = kNone;
    NewsHeadlineRecord m_selectedHeadline{};
    QVStockNews m_selectedStockNews{};
    ItemKind m_openedKind = kNone;
    NewsHeadlineRecord m_openedHeadline{};
    QVStockNews m_openedStockNews{};

    CFont* m_font = nullptr;
    int m_textHeight = 12;
    CSize m_clientSize{0, 0};
    CToolTipCtrl* m_tip = nullptr;
    CString m_tipText;   // the text the tip was last given
};
