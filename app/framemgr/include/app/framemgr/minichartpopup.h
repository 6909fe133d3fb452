#pragma once
// The floating symbol window of mini mode: a small top-most pop-up that the
// frame manager shows beside the mini window when the user picks a symbol
// there. Its frame is painted by the window itself (border, a caption band
// with the symbol's name and code, a status mark, a close button); its
// client is a tick pane holding one tab container (no tab strip) with the
// tick chart over the quote table.
//
// The pop-up fades: while the cursor is over it the fade level steps down
// to 0 (opaque), while the cursor is away from it and from the mini window
// it steps up to the fade limit; each step sets the window's transparency
// and tells the mini window, so that both fade together. The frame manager
// makes the one pop-up hidden on the first show request and keeps it for
// the program's life.
#include "panes/tick/pane/tickmodedata.h"
#include "panes/tick/pane/tickpanewnd.h"
#include "panes/tick/chart/tickchartwnd.h"
#include "panes/tick/quote/tickquotewnd.h"
#include "trade/mini/miniquotesearch.h"
#include "trade/mini/mttickwnds.h"
#include "win32/afxwin.h"
#include "win32/dlg.h"

#include <memory>

class CColorSet;
class CToolTipCtrl;
class IMiniTarvel;

// The quote table of the pop-up: the symbol type's fields in the plain
// table (pairs of label and value, no bar or book) whatever the tick pane
// would choose, without order entry from its cells, as high as its rows,
// and with the room left over given to the value columns. It is the
// mini-trade quote table, so it takes its symbol, settings and memory DC
// from the tab container it sits in.
class CMiniTarvelQuoteWnd : public CMTTickQuoteWnd {
    DECLARE_DYNCREATE(CMiniTarvelQuoteWnd)
public:
    BOOL IsOrderEntryEnabled() override { return FALSE; }
    BOOL GetDrawStyle(CStockKey* key, int& style) override;
    int GetQuoteAreaHeight(CDC* pDC) override;
    int FitPairColumns(int width, int* widths) override;
    void FillTableBackground(CDC* pDC, const CRect& client, const CRect& clip) override;
    // While the pane is not ready nothing is painted, not even the
    // background; otherwise as the mini-trade table.
    void OnDraw(CDC* pDC) override;
    // A refresh reloads the values and repaints the table at once.
    void OnDataReload() override;

    // Rows of the table of a symbol type: half the upper count of its row
    // of the layout table, 3 for a type outside 0-41.
    static int TableRows(int symbolType);
    // Gives the width left after `count` widths (label, value, ...) to the
    // value widths in equal shares, when there is some; returns the share.
    static int DistributeWidths(int total, int* widths, int count);
};

// The tick chart of the pop-up: the tick pane's chart on the pop-up's
// gradient (scheme entries 435 to 436) in place of its solid backgrounds.
// It is the mini-trade tick chart: no drawing tools, keys or mouse presses,
// and its symbol, settings and memory DC come from the tab container.
class CMiniTarvelTickChartWnd : public CMTTickChartWnd {
    DECLARE_DYNCREATE(CMiniTarvelTickChartWnd)
public:
    // The colours of a price-axis label `text` of `price` (scheme entries):
    // the limit-up text (when that limit is set) in 347 on a box of 31, the
    // limit-down text in 348 on 33; else no box (0) and 27 for a price of 0,
    // for no price (its text becomes "--") and for a reference below 1, 28
    // above the reference, 29 below it, 27 on it.
    static void PriceLabelColors(int price, int ref, bool upSet, const CString& up, bool downSet,
                                 const CString& down, CString& text, int& textEntry, int& boxEntry);
    // A refresh reloads the series and repaints the chart at once.
    void OnDataReload() override;
    // The chart's texts (the axes' labels, the notices) are drawn without
    // background boxes: they stand on the gradient.
    void OnDraw(CDC* pDC) override;

protected:
    void FillChartBackground(CDC* pDC, const CRect& client, const CRect* plot) override;
    // The price axis marks the limit prices and colours by the reference.
    void DrawPriceLabel(CDC* pDC, CStockKey* key, CFontRef* font, int price, const CRect& column, int y,
                        BOOL percent) override;
};

// The client of the pop-up: one tab container (CMTTabContainerWnd, id 1001)
// filling the pane, its slot 0 the symbol's tick chart and slot 1 its quote
// table, tab strip off and tab 0 chosen; the settings' layout 2 shows the
// chart over the table. Fixed settings and no tab strip, menus or page. The
// pane keeps its settings in a record of its own and answers the colour
// scheme questions of its children with the scheme the pop-up gives it.
// Its background is a gradient of scheme entries 435 to 436.
class CMiniTarvelChartWnd : public CTickPaneWnd {
    DECLARE_DYNCREATE(CMiniTarvelChartWnd)
public:
    CMiniTarvelChartWnd();
    ~CMiniTarvelChartWnd() override;

    void PostNcDestroy() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    CTickModeData* GetTickModeData(int index = 1) override;
    BOOL IsPaintHeld() override;
    void MarkPageModified(int level) override;
    CRuntimeClass* GetChildClass(int kind) override;
    BOOL CreateChildObjects() override;
    // The pane places its one child, the container, over the whole client
    // (the pane's own first layout); the container splits it.
    void SelectChildren(int layout) override;
    void ArrangeChildren(CDC* pDC, int layout) override;
    BOOL LoadBenchmarkLists(CTickModeData* data, CStockKey* key, BOOL reload) override;
    void DrawBackground(CDC* pDC) override;

    // The scheme the pane and its children paint in (null: none yet).
    void SetColorScheme(CColorSet* scheme);
    CColorSet* GetColorScheme() const { return m_pScheme; }
    // The pane's symbol (empty before one is set).
    CString GetSymbol();
    // The pane's symbol key (null without a symbol).
    CStockKey* GetKey();
    // The tab container of the chart and the table (null before creation).
    CMTTabContainerWnd* GetContainer() const;
    static constexpr UINT kContainerId = 1001;
    static constexpr int kChartTabText = 39051;

    int OnCreate(LPCREATESTRUCT lpcs);
    // The gradient through the off-screen picture; nothing without a scheme.
    void OnPaint();
    void OnContextMenu(CWnd* pWnd, CPoint point);

protected:
    DECLARE_MESSAGE_MAP()

private:
    CTickModeData m_modeData;
    CColorSet* m_pScheme = nullptr;
};

// The one-line quote strip over the pop-up's chart: the pop-up's symbol with
// its price, change, change in percent and volume.
class CMiniTarvelQuoteStrip : public CMiniQuoteSearchWnd {
    DECLARE_DYNCREATE(CMiniTarvelQuoteStrip)
public:
    CTickModeData* GetModeData() override;

protected:
    CStockKey* Key() const override;
    CColorSet* Scheme() const override;
};

class CMiniChartPopupDlg : public CDialog {
    DECLARE_DYNAMIC(CMiniChartPopupDlg)
public:
    static constexpr UINT kTemplateId = 25532;
    static constexpr UINT_PTR kFadeTimer = 12;
    static constexpr UINT kFadeTimerMs = 50;
    static constexpr UINT kChartId = 1009;
    static constexpr UINT kStripId = 1002;
    // Frame and caption metrics of the painted frame.
    static constexpr int kFrame = 3;
    static constexpr int kCaption = 20;

    explicit CMiniChartPopupDlg(CWnd* parent = nullptr);
    ~CMiniChartPopupDlg() override;

    // Creates the window, hidden, owned by `parent` (the frame manager).
    // When its chart (with the quote strip over it) cannot be made, the
    // pop-up has an empty client; caption and fading work as usual.
    BOOL Create(CWnd* parent);

    // The chart shows the symbol; the caption becomes "name(code)" with the
    // code up to its last "." (the code itself when the symbol has no name).
    void SetSymbol(const CString& symbol);
    // A non-zero limit starts fading (timer 12), zero stops it.
    void SetFadeLimit(int limit);
    int GetFadeLimit() const { return m_nFadeLimit; }
    BOOL IsFading() const { return m_bFading; }
    // The window's transparency; unless silent the mini window learns it and
    // the current fade level.
    void SetAlpha(int alpha, BOOL silent);
    void SetColorScheme(CColorSet* scheme);
    CColorSet* GetColorScheme() const { return m_pScheme; }
    void SetOwnerValue(LPARAM value) { m_ownerValue = value; }
    LPARAM GetOwnerValue() const { return m_ownerValue; }
    // Shows the window at `alpha` (silently) with the two display values:
    // the fade level and the fade limit.
    void FadeIn(int alpha, int fadeLevel, int fadeLimit);

    // One step of the fade timer: the cursor over the pop-up lowers the
    // level, the cursor away from both windows raises it, the cursor over
    // the mini window keeps it. Returns whether the level changed.
    static bool StepFadeLevel(int& level, int limit, bool overPopup, bool overMini);
    // The alpha of a fade level: (10 - level) * 2550 / 100.
    static int AlphaOfFadeLevel(int level) { return (10 - level) * 2550 / 100; }
    // "name(code)": the display code is the code up to its last "."; an
    // empty name is the whole code.
    static CString MakeCaption(const CString& code, const CString& name);
    // Runs one fade step as timer 12 does, for a cursor at `cursor`.
    void RunFadeStep(CPoint cursor);

    const CString& GetCaption() const { return m_strCaption; }
    CMiniTarvelChartWnd* GetChart() const { return m_pChart.get(); }
    CMiniTarvelQuoteStrip* GetStrip() const { return m_pStrip.get(); }
    CRect GetCloseRect() const;   // client coordinates
    int GetAlpha() const { return m_nAlpha; }

    // Set while the user drags the pop-up; read and cleared by the frame
    // manager (it then leaves the window where the user put it).
    BOOL m_bMovedByUser = FALSE;
    int m_nFadeLevel = 0;

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnOK() override {}
    void OnCancel() override;
    // Paints the frame into `dc`: border, caption band, close button,
    // status mark and caption text, for the window's client `client`.
    virtual void DrawFrame(CDC* dc, const CRect& client);

    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnSize(UINT type, int cx, int cy);
    void OnTimer(UINT_PTR id);
    void OnShowWindow(BOOL show, UINT status);
    void OnClose();
    void OnDestroy();
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    // The close button is drawn hot only while the cursor is over it.
    void OnMouseLeave();
    BOOL IsCloseHot() const { return m_bCloseHot; }
    LRESULT OnQuoteNotify(WPARAM wParam, LPARAM lParam);
    LRESULT OnReloadAll(WPARAM wParam, LPARAM lParam);
    // 0x537 with wParam -11: an order started in the pop-up (lParam a
    // COrder) goes to the frame manager's floating order window for the
    // first main frame; 1 when it went, 0 for a null order or another kind.
    LRESULT OnTradeContext(WPARAM wParam, LPARAM lParam);
    static constexpr UINT kMsgTradeContext = 0x537;
    static constexpr int kTradeContextOrder = -11;

protected:
    // Makes the quote strip over the chart (id 1002); without it the chart
    // is not kept.
    virtual BOOL CreateQuoteStrip();
    DECLARE_MESSAGE_MAP()

private:
    IMiniTarvel* MiniWindow() const;
    void PlaceChart();
    void InvalidateCaption();

    std::unique_ptr<CMiniTarvelChartWnd> m_pChart;
    std::unique_ptr<CMiniTarvelQuoteStrip> m_pStrip;
    std::unique_ptr<CToolTipCtrl> m_pTip;
    CColorSet* m_pScheme = nullptr;
    CString m_strCaption;
    LPARAM m_ownerValue = 0;
    int m_nFadeLimit = 0;
    BOOL m_bFading = FALSE;
    int m_nAlpha = 255;
    int m_nLastStatus = -1;
    int m_nLastLimitUp = static_cast<int>(0x80000000);
    int m_nLastLimitDown = static_cast<int>(0x80000000);
    BOOL m_bCloseHot = FALSE;
    BOOL m_bDragging = FALSE;
    CPoint m_dragFrom;
};
