#pragma once
// CUserPaneWnd: the user pane (mode 13), a web page inside a page of panes.
// It owns one page window (CUserHtmlSink, id 9650) filling the pane,
// navigates it to the settings' LinkAddr, keeps it sized, forwards refreshes,
// repaints, tab changes and printing to it, and raises the page's script
// event "OnUserListChange" when the user's lists change. The pane never marks
// itself ready: each showing of its tab runs InitialUpdate again, which sets
// the page up and navigates it anew.
#include "pages/view/panewnd.h"

#include <memory>

class CUserHtmlSink;
class CUserPaneModeData;

class CUserPaneWnd : public CPaneWnd {
    DECLARE_DYNCREATE(CUserPaneWnd)
public:
    static constexpr UINT kMenu = 9651;
    static constexpr UINT kMsgListsChanged = 0x46E;

    CUserPaneWnd();
    ~CUserPaneWnd() override;

    BOOL PreTranslateMessage(MSG* pMsg) override;
    void InitialUpdate() override;
    void DrawContent(CDC* pDC, int scale) override;
    void SetSubscribed(BOOL subscribed) override;
    void OnFontChanged() override {}
    void Print(CDC* pDC, int scale) { DrawToDC(pDC, scale); }
    void DrawToDC(CDC* pDC, int scale);

    CUserPaneModeData* GetUserModeData() const;
    CUserHtmlSink* GetSink() const { return m_sink.get(); }
    // Navigates the page window to the settings' address.
    void Navigate();
    // The settings sheet's result: the record takes the copy; the scroll bars
    // follow a changed ShowScroll; then the page navigates again.
    void ApplySettings(const CUserPaneModeData& edited);
    // The context menu as shown (the caller owns `holder`); null when none.
    CMenu* BuildContextMenu(CMenu& holder);

protected:
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnSize(UINT type, int cx, int cy);
    void OnDestroy();
    void OnLButtonDown(UINT flags, CPoint point);
    void OnContextMenu(CWnd* pWnd, CPoint point);
    void OnSettings();
    void OnResetFontsCmd();
    LRESULT OnSetList(WPARAM, LPARAM);
    LRESULT OnColorSchemeChanged(WPARAM, LPARAM);
    LRESULT OnRefresh(WPARAM, LPARAM);
    LRESULT OnListNotify(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    BOOL CreateSink();
    void DeleteSink();
    void FitSink();

    std::unique_ptr<CUserHtmlSink> m_sink;
};
