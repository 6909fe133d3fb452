#pragma once
// CTextViewWnd: the base of the module views that show one page of the quote
// service (the fixed-page views and the Hong Kong information pages). It owns
// the page's quote key and symbol, registers the window for the quote
// notifications the stock manager relays (message 0x464), paints through an
// off-screen buffer on colour 20 of the scheme and runs a fixed set of steps
// that each view fills:
//
//   CreateControls   make the view's content windows (FALSE: creation fails)
//   DestroyControls  the reverse
//   ApplyColorScheme repaint the content in the scheme's colours and fonts
//   OpenPage         set up the page's key and subscriptions
//   ClosePage        drop them
//   RequestData      ask the key for its data again
//   Refresh          show the page as it is now
//   Draw             paint into the off-screen buffer
//
// Messages: 0x604 (colour scheme changed) runs ApplyColorScheme, 0x605
// (reload) RequestData and Refresh; command 6203 (refresh) is always enabled.
#include "pages/view/childviewwnd.h"

class CStockKey;
class CCmdUI;

class CTextViewWnd : public CChildViewWnd {
    DECLARE_DYNAMIC(CTextViewWnd)
public:
    static constexpr UINT kMsgQuoteNotify = 0x464;
    static constexpr UINT kMsgColorsChanged = 0x604;
    static constexpr UINT kMsgReload = 0x605;
    static constexpr UINT kCmdRefresh = 6203;

    CTextViewWnd();
    ~CTextViewWnd() override;

    CStockKey* GetPageKey() const { return m_pPageKey; }
    const CString& GetPageSymbol() const { return m_strPageSymbol; }
    // The page to show, set before the window is made (a view inside a page
    // document takes it from the document's address otherwise).
    void SetPageSymbol(const CString& symbol) { m_strPageSymbol = symbol; }

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    virtual BOOL CreateControls();
    virtual void DestroyControls();
    virtual BOOL ApplyColorScheme();
    virtual BOOL OpenPage();
    virtual void ClosePage();
    virtual void RequestData();
    virtual BOOL Refresh();
    virtual void Draw(CDC* pDC);

protected:
    // Replaces the page key (the old one is deleted).
    void SetPageKey(CStockKey* key);

    int OnCreate(LPCREATESTRUCT lpcs);
    void OnDestroy();
    void OnPaint();
    LRESULT OnColorsChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnReload(WPARAM wParam, LPARAM lParam);
    void OnUpdateRefresh(CCmdUI* pCmdUI);

    CStockKey* m_pPageKey = nullptr;
    CString m_strPageSymbol;

    DECLARE_MESSAGE_MAP()
};
