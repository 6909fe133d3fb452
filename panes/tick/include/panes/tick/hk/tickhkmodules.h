#pragma once
// The market windows of the Hong Kong page (CHKPageWnd): subclasses of the
// tick pane's children that keep their data handling and painting and change
// what must differ inside the page, often inside one of its tab containers.
//
// All of them ignore the drawing-tool panes' broadcast 0x607, keep the arrow
// cursor, and a left click in them cancels the drawing tool of the pane that
// hosts the page (CTickNoToolChildWnd::CancelHostTool). Their key, settings
// record and readiness are the page's, found through the parents.
//
//   CTickQuoteHKModule_1Wnd   kind 1: 22 facts about the stock, caption and
//                             value per row, with a scroll bar (9687)
//   CTickTSHKModuleWnd        kind 3: time and sales in four columns, times
//                             without seconds, price-movement marks on top
//   CTickQuoteHKModuleWnd     kind 4: the buy/sell ratio line
//   CTickRSInfoHKModuleWnd    kind 6, tab 1: the information table
//   CTickHKModulePVHTableWnd1 kind 6, tab 2: the price-volume table
//   CTickKHKModuleWnd         kind 9, tab 4: the K-line chart
//   CTickNewsHKModuleWnd      kind 10: the symbol's headlines, framed
//   CTickBATableHKModuleWnd   the bid/ask table as it stands (no window
//                             creates it by its class)
#include "panes/tick/lists/razbase.h"
#include "panes/tick/bidask/tickbatablewnd.h"
#include "panes/tick/chart/tickkwnd.h"
#include "panes/tick/lists/ticknewswnd.h"
#include "panes/tick/pane/ticknotoolchild.h"
#include "panes/tick/stats/tickpvhwnd.h"
#include "panes/tick/quote/tickquotewnd.h"
#include "panes/tick/quote/tickrsinfownd.h"

#include <map>
#include <memory>
#include <vector>

class CFlatScrollbar;

namespace hkmodule {

// The page's key and readiness for a module anywhere below it.
CStockKey* HostKey(CTickChildWnd* child);
BOOL HostReady(CTickChildWnd* child);
// The window the drawing tools take as a chart module's pane: the parent
// pane's parent (the Hong Kong page), or, when that page stands in a module
// view of a tick pane's Hong Kong child, that tick pane. Null without one.
CWnd* ToolParent(CTickChildWnd* child);
// "09:30:15" -> "09:30"; other texts unchanged.
CString CutSeconds(const CString& time);
// The time-and-sales column gap, held within 1..70.
int ColumnGap(int available, int widths, int margin, int columns);
// The stock list's scrolling: the first row after a scroll code.
int ScrollFirstRow(int first, int visible, UINT code, int thumb);
// Field 132's text: v >= 1 the field text and the share unit, below 1 the
// value in ten-thousandths with its unit.
CString RatioText(double value, const CString& fieldText);
// Average of n daily closes, today's price first when the history lacks
// today (todayOutstanding and price != 0).
bool AverageClose(const std::vector<double>& closes, int n, double price, bool todayOutstanding, double& out);

} // namespace hkmodule

// The mouse and broadcast rules every module shares.
#define HK_MODULE_COMMON_DECL                                                              \
public:                                                                                    \
    CStockKey* GetStockKey() override { return hkmodule::HostKey(this); }                  \
    BOOL IsParentReady() override { return hkmodule::HostReady(this); }                    \
    void OnLButtonDown(UINT flags, CPoint point);                                          \
    void OnMouseMove(UINT flags, CPoint point);                                            \
    BOOL OnSetCursor(CWnd* pWnd, UINT hitTest, UINT message);                              \
    LRESULT OnObjectsChanged(WPARAM wParam, LPARAM lParam) { (void)wParam; (void)lParam; return 0; } \
    LRESULT OnRepaintVisible(WPARAM wParam, LPARAM lParam);

// Mouse messages that do only the window's default processing (nothing goes
// to the drawing tools).
#define HK_MODULE_INERT_DECL                              \
public:                                                   \
    void OnLButtonUp(UINT flags, CPoint point);           \
    void OnLButtonDblClk(UINT flags, CPoint point);       \
    void OnRButtonDown(UINT flags, CPoint point);         \
    void OnRButtonUp(UINT flags, CPoint point);           \
    void OnRButtonDblClk(UINT flags, CPoint point);

class CTickQuoteHKModule_1Wnd : public CTickNoToolChildWnd {
    DECLARE_DYNCREATE(CTickQuoteHKModule_1Wnd)
public:
    static constexpr int kRows = 22;
    static constexpr UINT kScrollId = 9687;
    static constexpr UINT kStrCaptionBase = 42101;

    struct Row {
        CString text;
        int value = 0;
    };

    CTickQuoteHKModule_1Wnd();
    ~CTickQuoteHKModule_1Wnd() override;

    CStockKey* GetStockKey() override { return hkmodule::HostKey(this); }
    BOOL IsParentReady() override { return hkmodule::HostReady(this); }
    void OnDraw(CDC* pDC) override;
    void OnSymbolChanged() override;
    void OnVDDataNotify(WPARAM kind, LPARAM data, BOOL forThisSymbol) override;
    void OnColorChanged() override;
    void OnShowChild(BOOL shown) override;
    void OnDataReload() override;
    void DrawToDC(CDC* pDC, int scale) override;

    // The field code of each row (negative: computed rows).
    static int RowField(int row);
    void RebuildRows();
    const Row* GetRow(int row) const;
    int GetFirstRow() const { return m_firstRow; }
    int GetVisibleRows() const { return m_visibleRows; }
    BOOL IsScrollBarNeeded() const;
    void Scroll(UINT code, int thumb);

    void OnSize(UINT type, int cx, int cy);
    void OnMouseMove(UINT flags, CPoint point);
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar);

protected:
    DECLARE_MESSAGE_MAP()

private:
    void RequestData();
    void Paint(CDC* pDC, const CRect& client);
    CRect ListRect() const;
    void PlaceScrollBar();
    int RowHeight(CDC* pDC);
    COLORREF ValueColour(int row, int field, int value);

    std::map<int, Row> m_rows;
    std::unique_ptr<CFlatScrollbar> m_scroll;
    int m_firstRow = 0;
    int m_visibleRows = kRows;
};

class CTickTSHKModuleWnd : public RAZBaseWnd {
    DECLARE_DYNCREATE(CTickTSHKModuleWnd)
    HK_MODULE_COMMON_DECL
public:
    static constexpr UINT kStrLabel = 42150;
    CTickTSHKModuleWnd();
    void OnDraw(CDC* pDC) override;
    void DrawToDC(CDC* pDC, int scale) override;
    BOOL IsPaneRepaintDeferred() override { return FALSE; }
    CString GetColumnTitle(int code) override;
    void GetHeaderRect(CRect& rect, BOOL reserve) override;
    void GetScrollBarRect(CRect& rect) override;
    void GetBodyRect(CRect& rect, BOOL reserve) override;
    void DrawHeader(CDC* pDC, const CRect& paint, const CRect& header, int gap, BOOL marks, int markWidth) override;
    void DrawCell(CDC* pDC, CFontRef* digit, CFontRef* text, const CRect& cell, int row, int code, int symbolType,
                  int markWidth) override;
    BOOL IsTickUpdated(int kind) override { return kind == 1; }
    // The base's widths, the time column measured without seconds.
    BOOL RecalcColumnWidths(BOOL rows) override;
    // Held within 1..70 (the base keeps at least 10).
    int GetColumnGap(int width) const override;

protected:
    DECLARE_MESSAGE_MAP()
};

class CTickQuoteHKModuleWnd : public CTickQuoteWnd {
    DECLARE_DYNCREATE(CTickQuoteHKModuleWnd)
    HK_MODULE_COMMON_DECL
public:
    static constexpr UINT kStrInner = 39110;
    static constexpr UINT kStrOuter = 39111;
    int DrawAll(CDC* pDC, const CRect& area, const CRect& clip) override;
    void OnDraw(CDC* pDC) override;
    void DrawToDC(CDC* pDC, int scale) override;
    void CreateToggleButtons() override {}
    // The page's rule: kinds 3 to 6 bring the trade sides up to date (4 and
    // 5 repaint in any case, 6 only when the page's quote or trades
    // changed); 1 and 2 ask nothing for a Hong Kong symbol; 11 only for
    // types 12 and 27.
    void OnVDDataNotify(WPARAM kind, LPARAM data, BOOL forThisSymbol) override;
    // The page's 500-ms check: a repaint while the ratio stands at an end.
    void CheckRatio();
    const CString& GetRatioText1() const { return m_ratio1; }
    const CString& GetRatioText2() const { return m_ratio2; }
    // Text 1 = 100 - field 80, text 2 = field 80 ("0.00%" both when there is
    // nothing to show).
    static void RatioTexts(const CString& field80, bool anyTrades, CString& text1, CString& text2);

protected:
    DECLARE_MESSAGE_MAP()

private:
    BOOL DrawRatioLine(CDC* pDC, const CRect& rect, int top);
    CString m_ratio1;
    CString m_ratio2;
};

class CTickRSInfoHKModuleWnd : public CTickRSInfoWnd {
    DECLARE_DYNCREATE(CTickRSInfoHKModuleWnd)
    HK_MODULE_COMMON_DECL
    HK_MODULE_INERT_DECL
protected:
    DECLARE_MESSAGE_MAP()
};

class CTickHKModulePVHTableWnd1 : public CTickPVHTableWnd1 {
    DECLARE_DYNCREATE(CTickHKModulePVHTableWnd1)
    HK_MODULE_COMMON_DECL
    HK_MODULE_INERT_DECL
public:
    // The table's own handling, with the page's key only; trades (kinds 4
    // to 6) only when the page saw its symbol's trades change.
    void OnVDDataNotify(WPARAM kind, LPARAM data, BOOL forThisSymbol) override;

protected:
    DECLARE_MESSAGE_MAP()
};

// The K-line tab of the Hong Kong page's chart container: the tick pane's
// K-line child with the key and settings of the host pane, the drawing tools
// of the page's tool target, reloads that drop the previous indicator data,
// and frequency commands enabled unless a type above 10 lacks adjusted data.
class CTickKHKModuleWnd : public CTickKWnd {
    DECLARE_DYNCREATE(CTickKHKModuleWnd)
public:
    CStockKey* GetStockKey() override { return hkmodule::HostKey(this); }
    BOOL IsParentReady() override { return hkmodule::HostReady(this); }
    // The arrow inside the window (the chart takes no tool cursor here).
    BOOL OnSetCursor(CWnd* pWnd, UINT hitTest, UINT message);

    // The main frame has an active document whose active view keeps its tool
    // window.
    virtual BOOL AreToolsEnabled();
    // A given tool is looked up in the main frame's tool manager; tools only
    // while AreToolsEnabled holds.
    BOOL CanUseTool(int toolId) override;
    // The page's tool target (the chart container's page) is this window.
    BOOL IsToolTarget() override;
    CWnd* GetParentWnd() override { return hkmodule::ToolParent(this); }
    BOOL ReloadDropsIndicators() override { return TRUE; }
    // The host tick pane's shared memory DC (the direct parent is the tab
    // container, which lends none).
    CDC* GetPaintMemDC(int cx, int cy) override;
    // A new frequency: the bars reloaded without a new tick request, the
    // tool re-attached and, when it is on here, the data window placed on
    // the last bar.
    void OnFreqCommand(UINT id) override;
    void OnUpdateFreqCommand(CCmdUI* pCmdUI) override;
    // Activated on a tab change: the tool attached and the data window
    // placed on the last bar (the tool is not cancelled first).
    void OnToolActivate(BOOL active) override;
    // Shown: the page's tool target and the pane's tool state follow it.
    void OnShowWindow(BOOL show, UINT status);
    // A click makes this window the page's tool target (the inspector moves
    // here with it).
    void OnLButtonDown(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);

protected:
    DECLARE_MESSAGE_MAP()
};

class CTickNewsHKModuleWnd : public CTickNewsWnd {
    DECLARE_DYNCREATE(CTickNewsHKModuleWnd)
    HK_MODULE_COMMON_DECL
public:
    // The background and a frame in colour 70 round the client, painted in
    // the host pane's shared memory DC.
    void OnDraw(CDC* pDC) override;
    void DrawToDC(CDC* pDC, int scale) override;
    // The headline grid leaves the frame's pixel free on its left, top and
    // bottom.
    void LayoutChildren(int cx, int cy) override;
    // The columns of a width one pixel smaller (the frame's).
    BOOL GetColumnWidths(int widths[3], int width) override;

protected:
    DECLARE_MESSAGE_MAP()
};

// Kind 2: short information lines of the stock from its fixed-layout
// information pages, two fields of up to 19 characters from each page.
class CTickSymbolInfoWnd : public CTickNoToolChildWnd {
    DECLARE_DYNCREATE(CTickSymbolInfoWnd)
public:
    struct Entry {
        CString fields[2];
        int fieldCount = 2;
    };
    static constexpr int kFieldLength = 19;

    CStockKey* GetStockKey() override { return hkmodule::HostKey(this); }
    BOOL IsParentReady() override { return hkmodule::HostReady(this); }
    void OnDraw(CDC* pDC) override;
    void OnSymbolChanged() override;
    void OnShowChild(BOOL shown) override;
    void OnDataReload() override;
    void OnVDDataNotify(WPARAM kind, LPARAM data, BOOL forThisSymbol) override;
    void OnColorChanged() override;
    void DrawToDC(CDC* pDC, int scale) override;

    // Subscribes every page; FALSE (none kept) when one cannot be.
    BOOL RequestFixPages();
    void LoadEntries();
    void ClearEntries() { m_entries.clear(); }
    const std::vector<Entry>& GetEntries() const { return m_entries; }
    // The two fields of a page text: pieces of 19 characters, trimmed, while
    // 19 remain; FALSE for a text of 38 characters or less.
    static BOOL CutFields(const CString& text, Entry& out);

    void OnMouseMove(UINT flags, CPoint point);

protected:
    DECLARE_MESSAGE_MAP()

private:
    void DrawEntries(CDC* pDC);
    std::vector<Entry> m_entries;
};

class CTickBATableHKModuleWnd : public CTickBATableWnd {
    DECLARE_DYNCREATE(CTickBATableHKModuleWnd)
};
