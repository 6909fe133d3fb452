#pragma once
// Tick chart modules: one intraday tick chart on its own, outside any page,
// opened from a module address ("module://N?symbol"). Three levels:
//
//   CTickChartBaseModuleWnd   the module view (a page view's child window):
//                             embeds the module pane, forwards keys, wheel,
//                             font, colour and reload messages to it, runs
//                             the drawing-tool commands and prints it;
//   CTickChartPaneModuleWnd   the module pane: a tick pane with a settings
//                             record of its own and a fixed preset (chart
//                             alone, own volume area, no title, no tabs, no
//                             benchmarks), the symbol from the address;
//   CTickChartModuleWnd       the chart child: the tick chart, whose drawing
//                             tools need an active view instead of a page.
//
// The bills-rate modules are subclasses at the view and the chart level; the
// pane picks its chart class by the module type the view gives it:
//   2  the tenor trade rates (module 20): view
//      CTickChartChequeSymbolRateBaseModuleWnd with a control strip
//      (CCtrlWnd, commands 3203-3207) over chart
//      CTickChartChequeSymbolRateModuleWnd, symbols "rit01.tw" .. "rit12.tw";
//   3  the accumulated tenor rates (module 21): view
//      CTickChartChequeAccRateBaseModuleWnd with a button strip (CbtnWnd,
//      buttons 11090-11094) over chart CTickChartChequeAccRateModuleWnd,
//      symbols "ri01.tw" .. "ri12.tw".
// Type 0 is the plain chart. The rate charts write rates as percentages
// (a rate is held as a fraction times 10^decimals): three decimals on the
// price axis, four elsewhere, and report the data date to their strip.
#include "pages/view/childviewwnd.h"
#include "panes/tick/chart/btnwnd.h"
#include "common/controls/ctrlwnd.h"
#include "common/paint/fontmgr.h"
#include "panes/tick/chart/tickchartwnd.h"
#include "panes/tick/pane/tickmodedata.h"
#include "panes/tick/pane/tickpanewnd.h"

#include <array>

class CCmdUI;

namespace ratechart {

// Module types.
enum ModuleType : int { kPlain = 0, kChequeRate = 1, kTenorRate = 2, kAccRate = 3 };

// The symbol a module of a type shows when its address names none ("" for
// type 0).
CString DefaultModuleSymbol(int moduleType);
// The five tenor symbols of a module type (2 or 3), in button order.
const std::array<const char*, 5>& TenorSymbols(int moduleType);
// The position (0-4) of a symbol in a type's tenor table, compared without
// regard to letter case; -1 when it is none of them.
int TenorIndexOf(int moduleType, const CString& symbol);
// A rate held in price units as a percentage: value x 100 / 10^decimals,
// with `places` decimals; "--" for a missing or negative value.
CString FormatRate(int value, int decimals, int places);
// A change of a rate with a leading "+" when positive; "--" when missing.
CString FormatRateChange(int value, int decimals, int places);
// The data date of quote field 3 (seconds since 1970) as "%Y/%m/%d";
// "--/--/--" when it is no valid date.
CString FormatDataDate(int field3);
// Axis labels of a rate range: from the bottom in the step of the tick
// chart's rule, each label more than a line (lineHeight + 1) clear of the
// one below and of the top, below the top; then the top itself. `yOf`
// gives a value's y. At most ten values.
template <class YOf>
std::vector<int> RateLabelValues(int low, int high, int step, int count, int lineHeight, YOf&& yOf) {
    std::vector<int> out;
    if (step <= 0 || high <= low) return out;
    int prevY = 3000;
    const int topY = yOf(high);
    for (int j = 0; j <= count + 1 && out.size() < 9; ++j) {
        const int v = low + j * step;
        if (v >= high) break;
        const int y = yOf(v);
        if (prevY - y > lineHeight + 1 && y - topY > lineHeight + 1) {
            out.push_back(v);
            prevY = y;
        }
    }
    out.push_back(high);
    return out;
}

} // namespace ratechart

class CTickChartPaneModuleWnd;

// ---- the chart children ----

class CTickChartModuleWnd : public CTickChartWnd {
    DECLARE_DYNCREATE(CTickChartModuleWnd)
public:
    BOOL CanUseTool(int toolId) override;
    // The module page has no page of panes: the context test of CanUseTool
    // stands for the page test.
    BOOL IsOnActivePage() override;
    void OnToolActivate(BOOL active) override;
    // TRUE when the window's main frame has an active document whose view
    // holds its child view window.
    virtual BOOL IsToolContextReady();

    void OnShowWindow(BOOL show, UINT status);
    // No page: no drag cursor; the tools' cursor, else the arrow.
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    // The move goes to the drawing tools while this chart is the pane's
    // tool target.
    void OnMouseMove(UINT flags, CPoint point);

protected:
    CTickChartPaneModuleWnd* GetModulePane();
    DECLARE_MESSAGE_MAP()
};

// The shared part of the two tenor charts: rate labels and rate texts.
class CTickChartRateModuleWnd : public CTickChartModuleWnd {
    DECLARE_DYNAMIC(CTickChartRateModuleWnd)
public:
    BOOL CalcPriceLabels(CDC* pDC) override;
    // The rate labels of the linear scale; TRUE when some were made.
    virtual BOOL CalcRateLabels(CDC* pDC);
    void FormatPrice(CStockKey* key, double value, CString& text) override;
    // The date text of the key's quote field 3.
    CString GetDataDateText();
    // A rate value (in the symbol's price scale) as a percentage with four
    // decimals; `sign` puts "+" before a positive one. "--" when missing, and
    // without `sign` when negative.
    static CString RateText(CStockKey* key, int value, BOOL sign);
    // The inspector's rows and the status text with rate texts.
    int FillTickRows(int tick, CStockKey* key, InspectItem* rows, int max, BOOL cursorRow, double cursor,
                     BOOL priceArea, const CRect& volumeArea) override;
    void FormatToolPoint(int area, ToolPoint* pt, CString* out) override;

    void OnLButtonDown(UINT flags, CPoint point);

protected:
    void DrawPriceLabel(CDC* pDC, CStockKey* key, CFontRef* font, int price, const CRect& column, int y,
                        BOOL percent) override;
    DECLARE_MESSAGE_MAP()
};

// Module 20: reduced paint (no marks layers), the date sent to the view as
// message 0x5f4 whenever it changes.
class CTickChartChequeSymbolRateModuleWnd : public CTickChartRateModuleWnd {
    DECLARE_DYNCREATE(CTickChartChequeSymbolRateModuleWnd)
public:
    void OnDraw(CDC* pDC) override;
    void DrawToDC(CDC* pDC, int scale) override;
    void OnVDDataNotify(WPARAM kind, LPARAM data, BOOL forThisSymbol) override;
    void OnSymbolChanged() override;
    void OnShowChild(BOOL shown) override;
    // Sends the date to the view when it differs from the last one sent.
    void ReportDate();
    const CString& GetLastDate() const { return m_strLastDate; }

private:
    void DrawReduced(CDC* pDC, const CRect& client);
    CString m_strLastDate;
};

// Module 21: the tick chart's paint; the date written into the view's
// button strip on every notification and every price label drawn.
class CTickChartChequeAccRateModuleWnd : public CTickChartRateModuleWnd {
    DECLARE_DYNCREATE(CTickChartChequeAccRateModuleWnd)
public:
    void OnVDDataNotify(WPARAM kind, LPARAM data, BOOL forThisSymbol) override;
    void OnSymbolChanged() override;
    void OnShowChild(BOOL shown) override;
    void WriteDate();

protected:
    void DrawPriceLabel(CDC* pDC, CStockKey* key, CFontRef* font, int price, const CRect& column, int y,
                        BOOL percent) override;
};

// ---- the module pane ----

class CTickChartPaneModuleWnd : public CTickPaneWnd {
    DECLARE_DYNCREATE(CTickChartPaneModuleWnd)
public:
    static constexpr UINT kControlId = 9285;

    CTickChartPaneModuleWnd();
    ~CTickChartPaneModuleWnd() override;

    void PostNcDestroy() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // The tick pane's initial update without the steps that need a page.
    void InitialUpdate() override { RunInitialUpdate(FALSE); }
    CTickModeData* GetTickModeData(int index = 1) override;
    void MarkPageModified(int level) override;
    CRuntimeClass* GetChildClass(int kind) override;
    BOOL CreateChildObjects() override;
    BOOL LoadBenchmarkLists(CTickModeData* data, CStockKey* key, BOOL reload) override;

    void SetModuleType(int type) { m_nModuleType = type; }
    int GetModuleType() const { return m_nModuleType; }
    // The module address's parameters, trimmed; else the record's symbol.
    CString GetModuleSymbol();
    // The fixed settings and the symbol of the address (or the type's).
    void PresetModeData();
    // Shows another symbol: nothing when it is the record's (byte-wise).
    void ChangeSymbol(const CString& symbol);
    // The chart child (kind 1), or null.
    CTickChartWnd* GetChart() const;

    int OnCreate(LPCREATESTRUCT lpcs);
    void OnContextMenu(CWnd* pWnd, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    void OnFrameCommand(UINT id);

protected:
    DECLARE_MESSAGE_MAP()

private:
    // The pane's symbol when a point lies in its title; empty otherwise.
    CString TitleSymbolAt(CPoint point);

    CTickModeData m_modeData;
    int m_nModuleType = ratechart::kPlain;
};

// ---- the module views ----

class CTickChartBaseModuleWnd : public CChildViewWnd {
    DECLARE_DYNCREATE(CTickChartBaseModuleWnd)
public:
    CTickChartBaseModuleWnd();
    ~CTickChartBaseModuleWnd() override;

    void OnInitialUpdate() override;
    void PrintContent(CDC* pDC, int nPrintMode, int nOrientation, CPrintInfo* pInfo) override;
    // Draws into a printer or preview device context (kinds 1 and 2 centred).
    virtual void PrintView(CDC* pDC, int printKind, int page, int pageCount);
    // The symbol the view shows; FALSE without one.
    virtual BOOL GetViewSymbol(CString& out);
    // The address parameters are the symbol the view shows.
    BOOL GetAddressParams(CString& out) override;
    // The pane's settings record while the pane window exists.
    virtual CTickModeData* GetPaneModeData();
    // Typed symbols are not for this view: the main frame's own rule applies.
    static BOOL AcceptsSymbolInput() { return FALSE; }
    BOOL OnSymbolEntry(const CString&, BOOL) override { return FALSE; }

    CTickChartPaneModuleWnd& GetPane() { return m_wndPane; }
    int GetModuleType() const { return m_nModuleType; }
    // The print factor of a device of hr x v units for a view of w x h, with
    // the allowances taken from the height and the width.
    static int PrintFactor(int hr, int v, int w, int h, int heightAllowance, int widthAllowance);
    // Puts the pane's symbol into the document's address (in place of its
    // parameters), so that a reopened module shows it again.
    void WriteSymbolToAddress();

    int OnCreate(LPCREATESTRUCT lpcs);
    void OnDestroy();
    // Whether the view holds its place among the quote service's notify
    // windows.
    BOOL IsNotifyRegistered() const { return m_bNotifyRegistered; }
    void OnSize(UINT type, int cx, int cy);
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    void OnKeyDown(UINT ch, UINT repeat, UINT flags);
    void OnKeyUp(UINT ch, UINT repeat, UINT flags);
    LRESULT OnColorsChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnReload(WPARAM wParam, LPARAM lParam);
    LRESULT OnToolAnswer(WPARAM wParam, LPARAM lParam);
    void OnFontCmd(UINT id);
    void OnUpdateFontCmd(CCmdUI* pCmdUI);
    void OnToolCmd(UINT id);
    void OnUpdateToolCmd(CCmdUI* pCmdUI);

protected:
    // Prints the pane at (x, y) of the device at factor s.
    void PrintPaneAt(CDC* pDC, int s, int x, int y);

    CTickChartPaneModuleWnd m_wndPane;
    int m_nModuleType = ratechart::kPlain;
    BOOL m_bNotifyRegistered = FALSE;
    DECLARE_MESSAGE_MAP()
};

// Module 20: the control strip over the chart.
class CTickChartChequeSymbolRateBaseModuleWnd : public CTickChartBaseModuleWnd {
    DECLARE_DYNCREATE(CTickChartChequeSymbolRateBaseModuleWnd)
public:
    static constexpr UINT kMsgDataDate = 0x5f4;
    static constexpr UINT kFirstTenorCmd = 3203;

    CTickChartChequeSymbolRateBaseModuleWnd();
    ~CTickChartChequeSymbolRateBaseModuleWnd() override;

    void PrintView(CDC* pDC, int printKind, int page, int pageCount) override;
    CCtrlWnd& GetTenorBar() { return m_wndTenorBar; }
    // The strip first gets a sixth of the height, then what it needs.
    void LayoutBar();

    int OnCreate(LPCREATESTRUCT lpcs);
    void OnSize(UINT type, int cx, int cy);
    void OnDestroy();
    void OnTenorCmd(UINT id);
    void OnRateFontCmd(UINT id);
    LRESULT OnDataDate(WPARAM wParam, LPARAM lParam);
    LRESULT OnRateColorsChanged(WPARAM wParam, LPARAM lParam);

protected:
    DECLARE_MESSAGE_MAP()

private:
    void ApplyBarColours();
    void ApplyBarFonts();

    CCtrlWnd m_wndTenorBar;
    CFontSet m_fontSet;
};

// Module 21: the button strip over the chart.
class CTickChartChequeAccRateBaseModuleWnd : public CTickChartBaseModuleWnd, public CBtnWndOwner {
    DECLARE_DYNCREATE(CTickChartChequeAccRateBaseModuleWnd)
public:
    CTickChartChequeAccRateBaseModuleWnd();
    ~CTickChartChequeAccRateBaseModuleWnd() override;

    BOOL PreTranslateMessage(MSG* pMsg) override;
    void PrintView(CDC* pDC, int printKind, int page, int pageCount) override;
    virtual void DrawBackground(CDC* pDC);
    // Shows tenor `index` (0-4) and its data date.
    void SelectTenor(int index);
    CbtnWnd& GetTenorBar() { return m_wndTenorBar; }
    void LayoutBar();

    // ---- the strip's owner (and the view's record) ----
    CTickModeData* GetPaneModeData() override;
    void SelectSeries(int index) override { SelectTenor(index); }

    int OnCreate(LPCREATESTRUCT lpcs);
    void OnSize(UINT type, int cx, int cy);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    void OnDestroy();
    void OnRateFontCmd(UINT id);
    LRESULT OnRateColorsChanged(WPARAM wParam, LPARAM lParam);

protected:
    DECLARE_MESSAGE_MAP()

private:
    CbtnWnd m_wndTenorBar;
    std::array<CString, 5> m_astrTenorSymbols;
};
