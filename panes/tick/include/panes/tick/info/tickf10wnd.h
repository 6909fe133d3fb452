#pragma once
// The tick pane's company-profile child (kind 27): a shell around one
// company-profile browser view that takes its symbol, list and fonts from the
// host tick pane, hands Backspace, Space and Ctrl+Up back to the pane, and
// follows the pane's life (symbol, fonts, colours, refresh, activation,
// printing). While the pane's tab is inactive the view holds no quote
// subscriptions.
#include "info/f10profileview.h"
#include "panes/tick/pane/tickchildwnd.h"

class CTickPaneWnd;

class CTickF10ProfileView : public CF10ProfileView {
    DECLARE_DYNCREATE(CTickF10ProfileView)
public:
    // Keys the page hands to its view: Backspace, Space and the Up arrow go
    // to the host tick pane's key handling; TRUE when the pane used one.
    virtual BOOL OnHostKey(UINT key);
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // Registers for the relayed quote notifications again (once) and loads
    // the page of the pane's current symbol.
    void Reload();
    // The host pane's font size and faces into the view's font set, the view
    // laid out again and the page told its new style.
    void ApplyHostFont();
    // The page drawn into a DC at a scale (the pane's print and copy).
    void PrintTo(CDC* pDC, int scale);

    // The page's quote subscriptions and the profile symbol's quote go
    // (flag 0); the next reload subscribes again.
    void ReleaseQuotes(int flag) override;

    // The tick pane that hosts the view (through its parent child).
    CTickPaneWnd* GetHostPane() const;

protected:
    // The child owns the view as a member: nothing is deleted here.
    void PostNcDestroy() override {}
    BOOL HostSymbol(CString& symbol, CString& listId) override;
    BOOL IsHostVisible() override;
    void TakeHostFonts() override;
    CWnd* GetFocusHost() override;

    void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    LRESULT OnBrowserNotice(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};

class CF10QuickWatchWnd : public CTickChildWnd {
    DECLARE_DYNCREATE(CF10QuickWatchWnd)
public:
    static constexpr int kKind = 27;
    static constexpr UINT kViewId = 7542;

    CF10QuickWatchWnd();
    ~CF10QuickWatchWnd() override;

    void OnSymbolChanged() override;
    void OnVDDataNotify(WPARAM kind, LPARAM data, BOOL forThisSymbol) override;
    void OnFontChanged() override;
    void OnColorChanged() override;
    void OnShowChild(BOOL shown) override;
    void OnDataReload() override;
    void DrawToDC(CDC* pDC, int scale) override;
    void OnPaneActivate(BOOL active) override;

    CTickF10ProfileView& GetView() { return m_view; }
    BOOL HasView() const { return m_view.GetSafeHwnd() != nullptr; }

protected:
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnDestroy();
    void OnSize(UINT type, int cx, int cy);
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    BOOL OnEraseBkgnd(CDC* pDC);
    void FillBackground();
    DECLARE_MESSAGE_MAP()

private:
    CTickF10ProfileView m_view;
};
