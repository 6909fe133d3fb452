#pragma once
// Tick-pane children that never take part in chart drawing tools, and the
// tab container built on them.
//
// CTickNoToolChildWnd: a click in it cancels the drawing tool of the tick
// pane that hosts it (the outer tick pane when the child sits in a Hong Kong
// module view inside a tick pane) instead of starting a drawing; the
// drawn-objects broadcast (0x607) is ignored. DrawModuleFrame draws the
// three-sided frame these windows share.
//
// CTabContainerWnd: up to four page windows, one shown at a time, switched
// by a tab strip (control id 9115, 20 pixels high) along the bottom edge.
// The pane configures it before its window exists (page classes, caption
// string ids, start page). Pages of the Hong Kong chart kinds are drawing-
// tool targets: the container hands the pane's tool target over when it
// switches pages.
#include "panes/tick/pane/tickchildwnd.h"

#include <array>
#include <memory>

class CQVColorTabCtrl;
class CTickPaneWnd;

class CTickNoToolChildWnd : public CTickChildWnd {
    DECLARE_DYNCREATE(CTickNoToolChildWnd)
public:
    CTickNoToolChildWnd();
    ~CTickNoToolChildWnd() override;

    // The Hong Kong page's 5-second timer (credit-rate strip) and 500-ms
    // timer (first tab container).
    virtual void OnSlowRefresh() {}
    virtual void OnFastRefresh() {}
    // The tick pane above (FindHostTickPane without the direct child).
    virtual CTickPaneWnd* GetHostPane();

    // Set by a data reload; the stock information list shows "--" while set.
    bool IsPlaceholder() const { return m_placeholder; }
    void SetPlaceholder(bool on) { m_placeholder = on; }

    // Left side bottom-up with a 2-pixel pen, top with 1 pixel, right side
    // top-down with 2 pixels, in colour 70 of the window's scheme; no bottom.
    static void DrawModuleFrame(CWnd* wnd, CDC* pDC, const CRect& rect);
    // The pane whose drawing tool a click in a child of `host` cancels: the
    // tick pane above a Hong Kong module view hosted by a tick pane's
    // CTickHKWnd, else `host` itself.
    static CTickPaneWnd* ToolCancelPane(CTickPaneWnd* host);
    // Cancels the drawing tool on that pane's tool target and repaints it.
    static void CancelHostTool(CTickChildWnd* child);

    void OnLButtonDown(UINT flags, CPoint point);
    LRESULT OnObjectsChanged(WPARAM wParam, LPARAM lParam);

protected:
    bool m_placeholder = false;
    DECLARE_MESSAGE_MAP()
};

class CTabContainerWnd : public CTickNoToolChildWnd {
    DECLARE_DYNCREATE(CTabContainerWnd)
public:
    static constexpr int kPages = 4;
    static constexpr int kStripHeight = 20;
    static constexpr UINT kStripId = 9115;

    CTabContainerWnd();
    ~CTabContainerWnd() override;

    // ---- set-up before the window exists ----
    void SetPageClasses(CRuntimeClass* c0, CRuntimeClass* c1, CRuntimeClass* c2, CRuntimeClass* c3);
    // Negative ids: no tab for that page.
    void SetPageCaptions(int s0, int s1, int s2, int s3);
    // Only before the strip exists: that page shown, the others hidden.
    void SetStartPage(int index);

    int GetCurrentPage() const { return m_current; }
    CTickChildWnd* GetPage(int index) const;
    CQVColorTabCtrl* GetStrip() const { return m_strip.get(); }
    // The first shown page with a window that is a Hong Kong chart page.
    CTickChildWnd* GetActiveChartPage() const;
    // Switches to a page as a click on its tab does; FALSE (nothing
    // changes) for a number outside 0..3 or a page without a tab.
    BOOL SelectPage(int index);
    static bool IsChartPage(const CWnd* wnd);

    // ---- the tick-child protocol ----
    BOOL IsParentReady() override;
    void OnDraw(CDC* pDC) override;
    void OnSymbolChanged() override;
    void OnVDDataNotify(WPARAM kind, LPARAM data, BOOL forThisSymbol) override;
    void OnFontChanged() override;
    void OnColorChanged() override;
    void OnShowChild(BOOL shown) override;
    void OnDataReload() override;
    void DrawToDC(CDC* pDC, int scale) override;
    void OnDeferredRepaint() override;
    // The two refresh ticks go on to the shown pages that have a window.
    void OnSlowRefresh() override;
    void OnFastRefresh() override;

    int OnCreate(LPCREATESTRUCT lpcs);
    void OnSize(UINT type, int cx, int cy);
    void OnTabChanged();
    void OnMouseMove(UINT flags, CPoint point);
    void OnKeyDown(UINT ch, UINT repeat, UINT flags);
    void OnKeyUp(UINT ch, UINT repeat, UINT flags);
    LRESULT OnToolChanged(WPARAM wParam, LPARAM lParam);

protected:
    void Layout();
    void EnsureStrip();
    void ShowPages();
    void PlacePages();
    void RefreshPages();
    void ApplyStripFont();
    // Tells a chart page whether it is the active tool page and makes it
    // the pane's tool target.
    void HandToolTo(CTickChildWnd* page, BOOL active);
    BOOL HasRoom() const;

    DECLARE_MESSAGE_MAP()

private:
    std::array<CRuntimeClass*, kPages> m_classes{};
    std::array<int, kPages> m_captions{-1, -1, -1, -1};
    std::array<CTickChildWnd*, kPages> m_pages{};
    std::array<bool, kPages> m_hidden{false, true, true, true};
    int m_current = 1;
    std::unique_ptr<CQVColorTabCtrl> m_strip;
};
