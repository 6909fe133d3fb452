#pragma once
// CUserHtmlSink: the web page of a user pane (mode 13), child 9650 of the
// pane. An embedded browser view with its own control that behaves as a quiet
// part of the pane: no document title, history or busy animation; right
// clicks and the context menu go to the pane (unless Ctrl is held); a
// left click also tells the pane; the warrant-search pages keep their
// parameter in the pane's settings ("WFilterParam").
#include "info/htmlviewwnd.h"

class CUserPaneModeData;
class CPaneWnd;

class CUserHtmlSink : public CHtmlViewWnd {
    DECLARE_DYNCREATE(CUserHtmlSink)
public:
    static constexpr UINT kControlId = 9650;
    static constexpr UINT kMsgActivatePane = 0x52E;
    static constexpr UINT kStrListRequest = 62902;

    CUserHtmlSink();
    ~CUserHtmlSink() override;

    // The pane owns and deletes the object.
    void PostNcDestroy() override {}
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // The page's scroll bars.
    void SetScroll(BOOL on);
    // Navigates to the address with its placeholders expanded and the
    // request headers built for it.
    void Navigate(const CString& address);
    // Draws the page into a DC (printing and pictures): off screen at the
    // window's size, then copied onto the DC (tile by tile while the active
    // view prints); straight onto the DC at the scale when no off-screen
    // bitmap can be made.
    virtual void DrawForPrint(CDC* pDC, int scale);
    void DrawToDC(CDC* pDC, int scale) { DrawForPrint(pDC, scale); }
    // Prints on a printer DC: scaled up by the largest whole factor that fits.
    void PrintView(CDC* pDC, int printKind);
    // The view's print path: PrintView with the print kind.
    void PrintContent(CDC* pDC, int nPrintMode, int nOrientation, CPrintInfo* pInfo) override;
    // The page's symbols go to the page view as a list (message 0x602).
    void LinkSymbolList(const CString& symbols);
    // The page record's web links (only the page with shortcut bar uses them).
    virtual void SetLinkAddrs(const CString& text);

    // ---- host operations
    void OnDocumentComplete(CString& address) override;
    void SetPageInfo(CString& address, CString& title) override;
    void GetBrowserSize(CString& out) override;
    void OnProgress(int progress, int maximum) override;
    void ShowSymbolList(CString& symbols) override;
    void SetParamsFromPage(CString& page, CString& value, CString& third) override;
    void GetParamsForPage(CString& page, CString& second, CString& third, CString& out) override;

    // The print scale of a client w x h on a printable area: (VERTRES - 400)
    // / h when the height is the tighter fit, else (HORZRES - 300) / w; at
    // least 1.
    static int PrintScale(int horzRes, int vertRes, int w, int h);

protected:
    // Draws the window's image at the DC's origin, at a scale.
    virtual void DrawImage(CDC* pDC, double scale);
    CPaneWnd* ParentPane() const;
    CUserPaneModeData* PaneSettings() const;
    void SendListToPageView(const CString& text);

    int OnCreate(LPCREATESTRUCT lpcs);
    void OnSize(UINT type, int cx, int cy);
    void OnDestroy();
    // A right click in the page (the control tells its window): the pane's
    // menu, unless a Ctrl key is down.
    void OnContextMenu(CWnd* pWnd, CPoint point);
    LRESULT OnActivatePane(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()
};
