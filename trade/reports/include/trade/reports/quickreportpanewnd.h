#pragma once
// CQuickReportPaneWnd: the pane of mode 15 (快速回報). Its settings
// (CQuickReportModeData) hold the kind, which decides what the pane hosts and
// keeps filling it: the quick report of orders or fills (the twelve report
// kinds of CQuickReportCore), the holdings query (kinds 3, 5 and 13), the open
// interest (kind 4), the futures privileges (kind 19), the broker's web
// query page of orders (kind 6) or fills (kind 7) or, for kind 8, the mini
// trade's order tabs.
// The pane draws only its background and, where no hosted view covers it,
// the text 59499. It relays page, colour, refresh and trade messages to the
// hosted view, offers menu 9652 and runs the settings sheet; the views are
// made again whenever the kind may have changed.
#include "pages/view/panewnd.h"
#include "trade/reports/quickreportcore.h"

#include <memory>

class CQuickReportModeData;

class CQuickReportPaneWnd : public CPaneWnd, public IQuickReportOwner {
    DECLARE_DYNCREATE(CQuickReportPaneWnd)
public:
    enum : int { kMode = 15 };
    enum : UINT { kMenu = 9652, kStrNoView = 59499 };
    // What a kind shows.
    enum ViewType : int { kViewNone = -1, kViewReport = 0, kViewHoldings = 1, kViewOpenInterest = 2,
                          kViewWeb = 4, kViewMiniTrade = 5, kViewPrivilege = 6 };

    CQuickReportPaneWnd();
    ~CQuickReportPaneWnd() override;

    CQuickReportModeData* GetSettings() const;
    CQuickReportModeData* GetQuickReportModeData() override { return GetSettings(); }

    static ViewType ViewTypeOfKind(int kind);
    // The title string of a kind (0 for a kind outside 0..19).
    static UINT TitleStringOfKind(int kind);

    // Destroys the hosted view and makes the one of the current kind; its
    // window, or null when the kind hosts nothing here.
    CWnd* RebuildViews();
    CWnd* GetCurrentViewWnd() const;
    ViewType GetCurrentViewType() const { return m_viewType; }

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void InitialUpdate() override;
    void DrawBackground(CDC* pDC) override;
    void DrawContent(CDC* pDC, int scale) override;
    void OnPostPaint(CDC* pDC) override;
    void GetPaneTitle(CString* out, BOOL withSymbol) override;
    void OnViewShow(BOOL shown) override;
    void OnViewActivate(BOOL active) override;
    // Shown again by its frame's or its page's tab: the hosted view queries
    // (it drops trade notices while hidden).
    void SetSubscribed(BOOL subscribed) override;

    // The settings sheet (6115); TRUE when the kind changed.
    BOOL OpenSettings();
    // Takes the sheet's kind and sync settings; TRUE when the kind changed
    // (`syncChanged`, when given, tells whether the sync settings did).
    BOOL UpdateSettings(const CQuickReportModeData& from, BOOL* syncChanged = nullptr);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnContextMenu(CWnd* wnd, CPoint point);
    void OnUpdateSyncType(CCmdUI* cmd);
    DECLARE_MESSAGE_MAP()

private:
    void PlaceView(const CRect& rc);
    void DrawNoViewText(CDC* pDC);
    void ShowRebuilt();
    void PostToView(UINT message, WPARAM wParam, LPARAM lParam);

    std::unique_ptr<CWnd> m_view;
    ViewType m_viewType = kViewNone;
    CRect m_rcView;
};
