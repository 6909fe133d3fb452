#pragma once
// Module views of the documents whose address is "module://N?query":
// module 0 shows nothing but the background, module 5 a titled list of the
// named links of one group of the address configuration (clicking a link
// opens its address), module 15 the same list as a display mode of the main
// frame with a command back to the previous mode.
//
// Query of a navigation address: the group number, optionally "," and the
// link selected first, optionally ";" and a suffix that every opened address
// gets: module://5?12,3;X.
#include "pages/view/childviewwnd.h"
#include "common/paint/fontmgr.h"
#include "pages/view/navlistctrl.h"

class CNullViewWnd : public CChildViewWnd {
    DECLARE_DYNCREATE(CNullViewWnd)
public:
    CNullViewWnd() = default;

protected:
    void OnPaint();
    DECLARE_MESSAGE_MAP()
};

class CNavigationViewWnd : public CChildViewWnd {
    DECLARE_DYNCREATE(CNavigationViewWnd)
public:
    static constexpr int kOpenAction = 50;

    CNavigationViewWnd();
    ~CNavigationViewWnd() override;

    BOOL PreTranslateMessage(MSG* pMsg) override;
    void PrintContent(CDC* pDC, int nPrintMode, int nOrientation, CPrintInfo* pInfo) override;
    // Reads the group of the document's query into the list.
    virtual void Refresh();

    // The parts of a query: group, selected link and suffix.
    static void ParseQuery(CString query, int* group, int* selected, CString* suffix);
    // Whether a link with the rights mask is shown to a user of the level.
    static BOOL IsLinkAllowed(int mask, int level) { return mask == 0 || (mask & level) != 0; }
    // Whether a link is listed: its rights mask allows the level and, when its
    // address is marked ";EXCHAUTH:<ids>", the application grants the user one
    // of those exchanges (never without the application).
    static BOOL IsLinkShown(int mask, int level, const CString& address);
    CNavListCtrl& GetList() { return m_list; }
    const CString& GetSuffix() const { return m_strSuffix; }
    // Opens the link (the list's index) through the main frame; FALSE for none.
    BOOL OpenLink(int index);
    // Whether a session notification calls for a refresh: a connection-state
    // event whose text starts with state 2 or 3.
    static BOOL IsRefreshingEvent(WPARAM wParam, LPARAM lParam);

protected:
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnDestroy();
    void OnSize(UINT nType, int cx, int cy);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    LRESULT OnQuoteNotify(WPARAM wParam, LPARAM lParam);
    LRESULT OnSessionNotify(WPARAM wParam, LPARAM lParam);
    LRESULT OnColoursChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnIgnored(WPARAM, LPARAM) { return 0; }
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void OnFontCommand(UINT id);
    void OnUpdateDisabled(CCmdUI* pCmdUI);
    void OnUpdateModeControls(CCmdUI* pCmdUI);
    void ApplyFontAndColours(BOOL coloursOnly);
    void PrintHeaderAndFooter(CDC* pDC, int w, int h, int W, int H, CPrintInfo* pInfo);

    CNavListCtrl m_list;
    CFontSet m_fonts;
    CString m_strSuffix;
    int m_nOpenAction = kOpenAction;
    BOOL m_bRegistered = FALSE;
    DECLARE_MESSAGE_MAP()
};

class CNavigationWnd : public CNavigationViewWnd {
    DECLARE_DYNCREATE(CNavigationWnd)
public:
    CNavigationWnd() = default;
    void Refresh() override;

protected:
    void OnBack();
    LRESULT OnApplyColours(WPARAM, LPARAM);
    LRESULT OnNoColours(WPARAM, LPARAM) { return 0; }
    DECLARE_MESSAGE_MAP()
};
