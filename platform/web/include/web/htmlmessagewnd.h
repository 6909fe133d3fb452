#pragma once
// CHtmlMessageWnd: a child window that shows an HTML text or a web address
// (brokers' messages, login messages, footers), with its HTML control
// filling the client area.
//
//   CHtmlMessageWnd msg;
//   msg.Create(nullptr, "", WS_CHILD | WS_VISIBLE, rect, parent, 235);
//   msg.SetHtmlText("<html><body>...</body></html>");   // or SetHtmlUrl(address, "")
//
// Texts and addresses given before the window exists are shown when it is made.
#include "web/modehtmlwnd.h"

class CHtmlMessageWnd : public CWnd {
    DECLARE_DYNCREATE(CHtmlMessageWnd)

public:
    CHtmlMessageWnd();
    ~CHtmlMessageWnd() override;

    // Shows an HTML text; FALSE when the control cannot show it.
    BOOL SetHtmlText(LPCSTR html);
    // Shows a web address; `headers` ("Name: value" lines) go with it to a
    // trusted host. FALSE for an address the control refuses.
    BOOL SetHtmlUrl(LPCSTR url, LPCSTR headers = nullptr);
    // Adds HTML at the end of the first element of the tag whose name (or id)
    // is `name` ("Div", "msg": the status lines of a login page); FALSE when
    // the page has no such element.
    BOOL SetTagText(LPCSTR tag, LPCSTR name, LPCSTR html);
    // Scroll bars of the page on or off (applies to the next page shown).
    void SetScroll(BOOL on);

    CModeHtmlWnd& GetHtmlCtrl() { return m_html; }

protected:
    int OnCreate(LPCREATESTRUCT cs);
    void OnSize(UINT type, int cx, int cy);
    void OnSetFocus(CWnd* old);
    DECLARE_MESSAGE_MAP()

private:
    CModeHtmlWnd m_html;
    CString m_pendingText;
    CString m_pendingUrl;
    CString m_pendingHeaders;
    BOOL m_bScroll = TRUE;
};
