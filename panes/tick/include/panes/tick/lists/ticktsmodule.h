#pragma once
// The time-and-sales module (module 19, "module://19?symbol"): one symbol's
// trades as a ruled list on a page of its own, under the bills deals' detail
// web page that filters them. Three levels:
//
//   CTickTSBaseModuleWnd   the module view (a page view's child window):
//                          embeds the module pane, forwards keys, wheel,
//                          font, colour and reload messages to it, prints
//                          it with a header and a footer, and gives the
//                          navigation history the list's filter state;
//   CTickPaneTSModuleWnd   the module pane: a tick pane with a settings
//                          record of its own, the detail page on top, the
//                          selector strip (paper kind and trade side) and the
//                          list below, the symbol from the address;
//   CTickTSModuleWnd       the list.
//
// For the bills market's series (this program's symbol type 41) a trade
// tick carries a group (220, the deal number), a category (221, the kind of
// paper 1-5), a side (222, outright 1 or repurchase 2), a value (223, the
// days to maturity) and a state (224: 0 a deal, 1 its correction, 2 its
// cancellation). A deal's row shows the figures of the first later record
// of its group and is coloured by that record's state.
#include "pages/view/childviewwnd.h"
#include "panes/tick/lists/razbase.h"
#include "panes/tick/chart/tickchartchequerate.h"
#include "panes/tick/pane/tickmodedata.h"
#include "panes/tick/pane/tickpanewnd.h"
#include "panes/tick/lists/ticktsselectwnd.h"

#include <functional>
#include <vector>

class CCmdUI;

namespace ticktsmodule {

// This program's symbol type of the bills market's series.
inline constexpr int kBillSymbolType = 41;

// The filter of the list.
struct Filter {
    int sideFilter = 0;       // 0 every side, else 1 or 2
    int rangeMin = 1;         // field 223 from ...
    int rangeMax = 180;       // ... to
    unsigned categories = 63; // bit n: category n of field 221
    int groupMode = 0;        // rows only of groups with a state-2 record
    bool operator==(const Filter&) const = default;
};

// Applies a filter text "a,min,max-categories-sides,flag" (message 0x700):
// FALSE for an empty text. Pieces split at "-" and "," skipping empty ones;
// numbers are their leading digits (0 for none); missing parts or values
// leave what they set unchanged, except that the categories are cleared
// when the second part is there and the side filter is 0 unless the last
// part lists exactly one side.
BOOL ApplyFilterText(const CString& text, Filter& filter);

// One trade tick's fields used by the list.
struct TickFields {
    int group = 0;      // 220
    int category = 0;   // 221
    int side = 0;       // 222
    int value = 0;      // 223
    int state = 0;      // 224
};

// Whether a category (0-5) and side pass the filter; a category outside
// 0-5 never passes.
BOOL PassesCategoryFilter(const Filter& filter, int category, int side);

// The shown rows and the rows set aside as done, from `count` ticks.
// `billSeries` applies the category and side filter.
void BuildRows(int count, const std::function<TickFields(int)>& tickAt, const Filter& filter, BOOL billSeries,
               std::vector<int>& shown, std::vector<int>& done);

// The matched done row of a row (the first done row of its group), -1 for
// none, and the state the row is drawn with.
int FindRowState(const TickFields& row, const std::vector<int>& done, const std::function<TickFields(int)>& tickAt,
                 int& matched);

// The background colour entry of a row's state at a position of the rows.
int RowStateColor(int state, int position);

} // namespace ticktsmodule

// ---- the list ----

class CTickTSModuleWnd : public RAZBaseWnd {
    DECLARE_DYNCREATE(CTickTSModuleWnd)
public:
    static constexpr UINT kMsgSetFilter = 0x700;
    static constexpr UINT kMsgRefilter = 0x800;
    static constexpr UINT kMsgSetSideFilter = 0x801;
    static constexpr int kLayouts = 7;
    static constexpr int kColumns = 9;

    CTickTSModuleWnd();
    ~CTickTSModuleWnd() override;

    // "%d&%d": the category bits and the side filter.
    CString GetFilterStateText() const;
    // 0-2 stored (TRUE); anything else sets 0 (FALSE).
    BOOL SetSideFilter(int value);
    // The selector strip's bill kind: 0 every category, 1-5 that category
    // alone (TRUE); anything else changes nothing (FALSE).
    BOOL SetCategoryChoice(int index);
    const ticktsmodule::Filter& GetFilter() const { return m_filter; }
    const std::vector<int>& GetDoneRows() const { return m_vecDoneRows; }
    // The tick fields of trade tick `index` of the key.
    ticktsmodule::TickFields FieldsOf(int index);
    // The state (and the matched done tick) of row `row` of the rows.
    int RowState(int row, int& matched);

    // ---- the base's steps ----
    int GetLayoutForSymbolType(int symbolType) override;
    CString GetColumnTitle(int code) override;
    void GetHeaderRect(CRect& rect, BOOL reserve) override;
    void GetBodyRect(CRect& rect, BOOL reserve) override;
    BOOL RecalcColumnWidths(BOOL rows) override;
    void RebuildRows(BOOL full) override;
    void DrawList(CDC* pDC, const CRect& rect) override;
    void DrawHeader(CDC* pDC, const CRect& paint, const CRect& header, int gap, BOOL marks, int markWidth) override;
    void DrawRows(CDC* pDC, const CRect& paint, const CRect& body, int gap, int first, int last,
                  int markWidth) override;
    void DrawCell(CDC* pDC, CFontRef* digit, CFontRef* text, const CRect& cell, int row, int code, int symbolType,
                  int markWidth) override;
    void OnFontChanged() override;
    // Every update rebuilds the rows.
    void OnVDDataNotify(WPARAM kind, LPARAM data, BOOL forThisSymbol) override;
    // (title width - widths) / columns, held to 10..70.
    int GetColumnGap(int width) const override;

    // ---- drawing of the ruled grid ----
    virtual void DrawTitleFrame(CDC* pDC, const CRect& cell, int right);
    virtual void DrawCellFrame(CDC* pDC, const CRect& cell, int right, int back);
    virtual void DrawGroupCell(CDC* pDC, CFontRef* digit, const CRect& cell, int back);
    virtual void DrawSideCell(CDC* pDC, CFontRef* text, const CRect& cell, int back);
    virtual void DrawCategoryCell(CDC* pDC, CFontRef* text, const CRect& cell, int back);
    virtual void DrawStateCell(CDC* pDC, CFontRef* text, const CRect& cell, int back);
    virtual void DrawValueCell(CDC* pDC, CFontRef* digit, const CRect& cell, int back);

    // The texts of the bills cells of a row (for drawing and measuring).
    CString RateText(int tick);
    CString AmountText(int tick);
    CString StateText(int row);

    int OnCreate(LPCREATESTRUCT lpcs);
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    void OnMouseMove(UINT flags, CPoint point);
    LRESULT OnSetFilter(WPARAM wParam, LPARAM lParam);
    LRESULT OnRefilter(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetSideFilterMsg(WPARAM wParam, LPARAM lParam);

protected:
    DECLARE_MESSAGE_MAP()

private:
    void Refilter();
    // The tick the row's figures come from.
    int FiguresTick(int row);
    void MeasureModuleHeights();

    int m_aModuleCols[kLayouts][kColumns] = {};
    int m_aModuleColCount[kLayouts] = {};
    ticktsmodule::Filter m_filter;
    int m_nRowState = 0;
    int m_nMatchedTick = -1;
    int m_nDrawRow = -1;
    std::vector<int> m_vecDoneRows;
};

// ---- the bills deals' detail page ----

class RAZChequeRateDetailHtmlWnd : public CTickChartChequeRateHtmlWnd {
    DECLARE_DYNCREATE(RAZChequeRateDetailHtmlWnd)
public:
    static constexpr const char* kDetailAddress = "http://[SORVIK.HTMLSERVER]/sorvikweb/qvv1.aspx?a=S&c=12";

    RAZChequeRateDetailHtmlWnd();
    ~RAZChequeRateDetailHtmlWnd() override;

    // The window that gets the filter text (message 0x700); the parent
    // without one.
    void SetTarget(CWnd* target) { m_hTarget = target ? target->GetSafeHwnd() : nullptr; }
    CWnd* GetSelectionTarget() override;
    // The trading date for the page ("--/--/--" without a symbol).
    void OnTradeDateChange(const CString& date);
    const CString& GetTradeDate() const { return m_strTradeDate; }
    // Lines the pane sizes the page for.
    static constexpr int kRowCount = 8;
    int GetRowCount() const { return kRowCount; }

    void SetDetailParamsFromPage(CString& first, CString& second, CString& third) override;
    void GetDetailParamsForPage(CString& first, CString& second, CString& third, CString& out) override;

private:
    HWND m_hTarget = nullptr;
    CString m_strTradeDate;
};

// ---- the module pane ----

class CTickPaneTSModuleWnd : public CTickPaneWnd {
    DECLARE_DYNCREATE(CTickPaneTSModuleWnd)
public:
    static constexpr UINT kControlId = 9290;
    static constexpr UINT kDetailId = 1000;
    static constexpr UINT_PTR kDateTimer = 1001;
    static constexpr UINT kSelectId = 1002;

    CTickPaneTSModuleWnd();
    ~CTickPaneTSModuleWnd() override;

    // The pane is a member of its view: it never deletes itself.
    void PostNcDestroy() override {}
    void InitialUpdate() override;
    CTickModeData* GetTickModeData(int index = 1) override;
    void MarkPageModified(int) override {}
    CRuntimeClass* GetChildClass(int kind) override;
    BOOL CreateChildObjects() override;
    void ArrangeChildren(CDC* pDC, int layout) override;
    void DrawBackground(CDC* pDC) override;
    void DrawToDC(CDC* pDC, int scale) override;

    // The module address's parameters, trimmed; else the record's symbol.
    CString GetModuleSymbol();
    // The record reset to the module's fixed settings, with the symbol.
    void SetupModuleSettings();
    // The side part of the navigation history's state text to the list.
    void RestoreSideFilter();
    // The list's "%d&%d" (empty without a list).
    CString GetPaneStateText();
    // The key's trading date to the detail page.
    void UpdateDetailDate();
    // The trading date of quote field 3 ("--/--/--" without a key).
    CString GetTradeDateText();
    CTickTSModuleWnd* GetList() const;
    RAZChequeRateDetailHtmlWnd& GetDetail() { return m_wndDetail; }
    // The selector strip between the detail page and the list; its choices
    // come to the pane, which applies them to the list.
    CTickChartTSSelectWnd& GetSelector() { return m_wndSelect; }
    // The detail page's height for a title line height and its line count.
    static int DetailHeight(int titleLineHeight, int rows = RAZChequeRateDetailHtmlWnd::kRowCount) {
        return rows * (titleLineHeight < 13 ? 12 : titleLineHeight) + 12;
    }
    // The title strip (ShowTitle): the page title and the trading date.
    void DrawModuleTitle(CDC* pDC, const CRect& strip);

    int OnCreate(LPCREATESTRUCT lpcs);
    void OnDestroy();
    void OnTimer(UINT_PTR id);
    void OnPaint();
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    void OnContextMenu(CWnd*, CPoint) {}
    void OnLButtonDown(UINT flags, CPoint point);
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    LRESULT OnColors(WPARAM wParam, LPARAM lParam);
    void OnFrameCommand(UINT id);
    void OnPaneFontCmd(UINT id);
    // The selector strip's choices: the bill kind (wParam its index) and the
    // trade side, applied to the list and the list filtered again.
    LRESULT OnSelectKind(WPARAM wParam, LPARAM lParam);
    LRESULT OnSelectSide(WPARAM wParam, LPARAM lParam);

protected:
    DECLARE_MESSAGE_MAP()

private:
    CTickModeData m_modeData;
    RAZChequeRateDetailHtmlWnd m_wndDetail;
    CTickChartTSSelectWnd m_wndSelect;
};

// ---- the module view ----

class CTickTSBaseModuleWnd : public CChildViewWnd {
    DECLARE_DYNCREATE(CTickTSBaseModuleWnd)
public:
    CTickTSBaseModuleWnd();
    ~CTickTSBaseModuleWnd() override;

    void OnInitialUpdate() override;
    void PrintContent(CDC* pDC, int nPrintMode, int nOrientation, CPrintInfo* pInfo) override;
    // Prints the pane: `kind` 1 and 2 centred 200 units down, with a header
    // and a footer when `pages` is not 0.
    void PrintLayout(CDC* pDC, int kind, int page, int pages);
    // The pane's state text, kept by the navigation history.
    BOOL GetViewStateText(CString& out) override;
    virtual BOOL GetViewSymbol(CString& out);
    // The address parameters are the symbol the view shows.
    BOOL GetAddressParams(CString& out) override { return GetViewSymbol(out); }
    // Typed symbols are not for this view.
    static BOOL AcceptsSymbolInput() { return FALSE; }
    BOOL OnSymbolEntry(const CString&, BOOL) override { return FALSE; }
    CTickPaneTSModuleWnd& GetPane() { return m_wndPane; }
    // The footer's time: year, month, day, the hour modulo 12, minutes, seconds.
    static CString FooterTimeText(const CTime& t);

    int OnCreate(LPCREATESTRUCT lpcs);
    void OnDestroy();
    void OnSize(UINT type, int cx, int cy);
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    void OnKeyDown(UINT ch, UINT repeat, UINT flags);
    void OnKeyUp(UINT ch, UINT repeat, UINT flags);
    LRESULT OnPaneMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnPaneReload(WPARAM wParam, LPARAM lParam);
    void OnFontCmd(UINT id);
    void OnUpdateFontCmd(CCmdUI* pCmdUI);

protected:
    DECLARE_MESSAGE_MAP()

private:
    void PrintHeader(CDC* pDC, const CRect& rect, int page, int pages);
    void PrintFooter(CDC* pDC, CRect rect);

    CTickPaneTSModuleWnd m_wndPane;
    BOOL m_bRegistered = FALSE;
};
