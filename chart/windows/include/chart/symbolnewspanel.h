#pragma once
// The news panel of a chart's news area: the symbol's news list
// (CSymbolNewsList) with a flat scroll bar at its right edge while the list
// has more items than rows. The chart window reaches everything about news
// through it: the query, the news notifications, the keys, the font, the
// colours and printing.
#include "win32/afxwin.h"
#include "win32/cstring.h"

class CFlatScrollbar;
class CSymbolNewsList;
class CStockKey;
class CColorSet;
class CFont;

class CSymbolNewsPanel : public CWnd {
public:
    enum : UINT { kScrollId = 9091, kListId = 9093 };
    static constexpr int kScrollWidth = 16;

    CSymbolNewsPanel() = default;
    ~CSymbolNewsPanel() override;

    // Creates the panel as a visible child of `parent` (the chart window).
    BOOL CreatePanel(CWnd* parent, UINT id);
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    // Stores the query, drops both item lists and fetches them again; TRUE
    // when anything was fetched.
    BOOL SetNewsQuery(const char* symbol, const char* startDate, int count, int mode);
    // A news notification of the quote service (kinds 12, 16 to 19 and 21);
    // TRUE when the list was refilled (kind 17: when the list uses the news
    // service).
    BOOL OnNewsNotify(int kind, const void* data);
    BOOL Requery();
    void OnFontChanged();
    // Enter opens the selected item, Up and Down move the selection; TRUE
    // when the key was used.
    BOOL OnKey(UINT key);
    void ResetNews();
    void OnColorsChanged();
    // Draws the list (and the scroll bar when shown) into `dc` at their
    // places in the panel, scaled by `scale`.
    void Print(CDC* dc, double scale);
    // The symbol of the chart that holds the panel.
    CStockKey* GetChartStockKey() const;
    CColorSet* GetColorSet() const;
    void SetListFont(CFont* font);

    // Places the list and the scroll bar for the client size.
    void Layout(int cx, int cy);
    void Layout();
    // Whether the list needs its scroll bar in a client height.
    BOOL NeedsScrolling(int cy);
    void UpdateScrollBar(int min, int max, int page, int pos);

    CSymbolNewsList* GetList() const { return m_list; }
    CFlatScrollbar* GetScrollBar() const { return m_scroll; }
    BOOL IsScrollBarShown() const;
    const CString& GetQuerySymbol() const { return m_symbol; }
    const CString& GetQueryDate() const { return m_date; }
    int GetQueryCount() const { return m_count; }
    int GetQueryMode() const { return m_mode; }

protected:
    int OnCreate(LPCREATESTRUCT cs);
    void OnSize(UINT type, int cx, int cy);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    DECLARE_MESSAGE_MAP()

private:
    BOOL UsesCage() const;
    void InvalidateBoth();

    CFlatScrollbar* m_scroll = nullptr;
    CSymbolNewsList* m_list = nullptr;
    CString m_symbol;
    CString m_date;
    int m_count = 0;
    int m_mode = -1;
};
