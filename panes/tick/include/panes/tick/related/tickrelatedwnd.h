#pragma once
// The related-symbol children of a tick pane: kind 18, the related
// derivatives (CTickDerivedWnd), and kind 19, the comparison list
// (CTickCompareWnd). Each shows, as a scrolling grid of live quotes, the
// symbols the quote library lists for the pane's symbol under one group
// selector of its related-symbol groups (stored data 35: "1" the related
// derivatives, "2" the symbols it compares with).
//
// The window keeps its own quote pool for those symbols, their rows in a
// quote-table model and shows them in an embedded CSymbolPoolGridWnd with its
// own flat scroll bar. Eight fixed columns (code, name, price, change, ratio,
// volume, total volume, time) share the window's width; when it is too
// narrow, whole columns are dropped in a fixed order (0, 7, 3, 5, 6, 4; the
// name and the price stay). The keyboard moves the selection and hands the
// selected symbol to the linked panes of the page.
//
// A server-side automatic sort is wired in: with the user's right and the
// system parameter on, a sort by change, ratio, volume or total volume asks
// the request manager for a standing request every three seconds. The
// manager issues no request ids in this program, so the grid sorts on its
// own when a header is clicked.
//
// The two kinds share this implementation; CRelatedGridTraits holds where
// they differ (selector, titles, sort sub-mode, scroll bar id, which
// notifications of other symbols refresh the groups, whether kind 11 resets
// the model, the scroll bar's style on show, and whether a picture holds the
// scroll bar only when it is needed).
#include "panes/quotelist/autosortrequestmgr.h"
#include "panes/tick/related/symbolpoolgridwnd.h"
#include "panes/tick/pane/tickchildwnd.h"

#include "dizi/flatscrollbar.h"
#include "qvstock/stockkey.h"

#include <array>
#include <map>
#include <memory>
#include <vector>

class CDerivedValueCache;
class CQuoteTableModel;

struct CRelatedGridTraits {
    const char* selector;       // group selector of stored data 35
    UINT firstTitle;            // string id of column 0's title, the others follow
    int sortSubMode;            // key of the sort state in the settings record
    UINT scrollBarId;
    bool refreshForAnySymbol;   // kind 3 of any symbol reloads the groups (else only the pane's own)
    bool resetModelOnKind11;
    bool styleOnShow;           // the scroll bar takes the scheme's style when shown
    bool pictureScrollBarWhenNeeded;
};

class CTickRelatedGridWnd : public CTickChildWnd, protected IQuoteSortSink {
public:
    static constexpr int kColumnCount = 8;
    static constexpr int kColumnFields[kColumnCount] = {1, 2, 48, 78, 79, 51, 52, 47};
    static constexpr int kDropOrder[6] = {0, 7, 3, 5, 6, 4};
    static constexpr UINT kListId = 5566;
    static constexpr UINT kWidthTimer = 1;
    static constexpr UINT kSortTimer = 9;
    static constexpr UINT kTimerMs = 3000;
    static constexpr int kScrollBarWidth = 16;

    ~CTickRelatedGridWnd() override;

    // ---- rules that need no window ----
    // The widths of the columns for an available width (see the class
    // comment): `widths` holds each column's needed width on entry and the
    // given width (0 dropped) on return; they add up to `available`.
    static void DistributeWidths(std::array<int, kColumnCount>& widths, int available);
    // The ids of a sort reply ("/Result" node, attribute "ID": code.exchange
    // id pairs) with the exchange codes of `names`, joined by ","; empty
    // when there are none.
    static CString ConvertSortReply(const CString& reply, const std::map<short, CString>& names);
    // The entitlements sent with a sort request: each key with a number,
    // in ascending key order, as "key:number" joined by ";".
    static CString JoinEntitlements(const std::map<CString, CString>& values);

    // ---- what the pane and tests read ----
    const CRelatedGridTraits& Traits() const { return m_traits; }
    const std::vector<CString>& GetSymbols() const { return m_symbols; }
    CSymbolPoolGridWnd& GetList() { return m_list; }
    CFlatScrollbar& GetScrollBar() { return m_scrollBar; }
    CQuoteTableModel* GetModel() const { return m_model.get(); }
    CStockkeyPoolMgr& GetPool() { return m_pool; }
    int GetTopRow() const { return m_topRow; }
    int GetSelRow() const { return m_selRow; }
    const std::array<int, kColumnCount>& GetColumnWidths() const { return m_columnWidths; }
    BOOL NeedsGridScrollBar(int height);
    int GetMaxTopRow();
    int ClampTopRow(int top, int height);
    // The rows of the pane's symbol again (stored data 35, the selector's
    // item). `request` asks the quote service for the groups afresh; the
    // answer arrives as a stored-data notice, whose own rebuild reads the
    // groups held and asks no more (else every answer would ask again).
    void RebuildSymbolList(BOOL request = TRUE);
    void RebuildGrid(BOOL updateData, BOOL request = TRUE);
    void DistributeColumnWidths();
    virtual void LayoutControls(int cx, int cy);
    void EnableListFlashTimer(BOOL enable) { m_list.EnableFlashTimer(enable); }
    BOOL CanAutoSort();

    // ---- the tick child protocol ----
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void OnDraw(CDC* pDC) override;
    void OnSymbolChanged() override;
    void OnVDDataNotify(WPARAM kind, LPARAM data, BOOL forThisSymbol) override;
    void OnFontChanged() override;
    void OnColorChanged() override;
    void OnShowChild(BOOL shown) override;
    void OnDataReload() override;
    void DrawToDC(CDC* pDC, int scale) override;
    void OnViewShow(BOOL shown) override;

protected:
    explicit CTickRelatedGridWnd(const CRelatedGridTraits& traits);

    void SubscribeSymbols();
    void BuildQuoteModel();
    void BuildColumns(BOOL addTitles);
    void ComputeTitleWidths();
    void MeasureColumnContent(int column);
    void SyncListToState();
    void ScrollTo(int top);
    void FitCheck();
    void LoadExchangeTables();
    void StartSortRequest(BOOL keepHeld);
    void StopSortRequest();
    // The user's entitlements from the login information, once after each
    // connection (only with the automatic sort's right and parameter).
    void BuildEntitlementText();
    CString BuildSortRequestText(int field, int notDescending) const;
    void HandleConnection(bool connected);
    int AvailableWidth();
    CFontRef* FontOf(int field);

    // IQuoteSortSink
    void OnRequestData(int requestId, int value, int reserved1, int reserved2) override;
    void OnRequestEnd(int requestId, int reserved1, int reserved2) override;

    int OnCreate(LPCREATESTRUCT lpcs);
    void OnSize(UINT type, int cx, int cy);
    void OnKeyDown(UINT ch, UINT repeat, UINT flags);
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    void OnTimer(UINT_PTR id);
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    void OnDestroy();
    LRESULT OnSessionNotify(WPARAM wParam, LPARAM lParam);
    LRESULT OnSortReply(WPARAM wParam, LPARAM lParam);
    LRESULT OnSortEnded(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    CRelatedGridTraits m_traits;
    CSymbolPoolGridWnd m_list;
    CFlatScrollbar m_scrollBar;
    std::vector<CString> m_symbols;
    std::map<CString, int> m_rowMap;
    CStockkeyPoolMgr m_pool;
    int m_quoteList = 0;
    BOOL m_columnsBuilt = FALSE;
    int m_topRow = 0;
    int m_selRow = 0;
    std::array<int, kColumnCount> m_columnWidths{};
    std::unique_ptr<CQuoteTableModel> m_model;
    int m_timerTicks = 2;
    BOOL m_layoutDirty = TRUE;
    std::unique_ptr<CDerivedValueCache> m_valueCache;
    std::unique_ptr<CAutoSortRequestMgr> m_sortRequests;
    int m_sortRequestId = 0;
    int m_gridTop = 0;   // the grid's top inside the window
    std::map<short, CString> m_exchangeNames;
    std::map<CString, int> m_exchangeIds;
    CString m_sortReply;
    CString m_entitlementText;
    BOOL m_entitlementStale = TRUE;
    BOOL m_connected = TRUE;
    BOOL m_enterPressed = FALSE;
};

class CTickDerivedWnd : public CTickRelatedGridWnd {
    DECLARE_DYNCREATE(CTickDerivedWnd)
public:
    static constexpr int kKind = 18;
    static const CRelatedGridTraits kTraits;
    CTickDerivedWnd();
};

class CTickCompareWnd : public CTickRelatedGridWnd {
    DECLARE_DYNCREATE(CTickCompareWnd)
public:
    static constexpr int kKind = 19;
    static const CRelatedGridTraits kTraits;
    CTickCompareWnd();
};

// The first two tabs of the Hong Kong page's chart container (kind 9): the
// related derivatives and the comparison list of the page's symbol. They take
// no drawing tools, find their owner pane through their parents and place the
// grid one pixel below the container's caption line; the compare tab follows
// the compared symbols' notifications by their place in its list.
class CTickHKModuleDerivedWnd : public CTickDerivedWnd {
    DECLARE_DYNCREATE(CTickHKModuleDerivedWnd)
public:
    CTickHKModuleDerivedWnd() { m_gridTop = 1; }
    BOOL CanUseTool(int) override { return FALSE; }
    // The first pane window above this one.
    CWnd* GetOwnerPane();
    // The mouse does only the default processing (no drawing tools, the
    // arrow cursor); the drawn-objects broadcast changes nothing.
    BOOL OnSetCursor(CWnd* pWnd, UINT hitTest, UINT message);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnRButtonDown(UINT flags, CPoint point);
    LRESULT OnObjectsChanged(WPARAM wParam, LPARAM lParam);

protected:
    DECLARE_MESSAGE_MAP()
};

class CTickHKModuleCompareWnd : public CTickCompareWnd {
    DECLARE_DYNCREATE(CTickHKModuleCompareWnd)
public:
    CTickHKModuleCompareWnd() { m_gridTop = 1; }
    BOOL CanUseTool(int) override { return FALSE; }
    CWnd* GetOwnerPane();
    void OnVDDataNotify(WPARAM kind, LPARAM data, BOOL forThisSymbol) override;
    // The mouse does only the default processing (no drawing tools, the
    // arrow cursor); the drawn-objects broadcast changes nothing.
    BOOL OnSetCursor(CWnd* pWnd, UINT hitTest, UINT message);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnRButtonDown(UINT flags, CPoint point);
    LRESULT OnObjectsChanged(WPARAM wParam, LPARAM lParam);

protected:
    DECLARE_MESSAGE_MAP()
};
