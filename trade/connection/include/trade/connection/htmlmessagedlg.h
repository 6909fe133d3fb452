#pragma once
// CHtmlMessageDlg: a resizable modal dialog (template 242) that shows one of
// the broker's HTML messages (a risk warning, a notice) in an HTML message
// window, with accept and refuse buttons (button mode 1) or one close button
// (mode 0). The message is an HTML text or a page address; with both the
// text is shown. The result is the pressed button's id (1 accept or close,
// 2 refuse). Mode 2 is the broker's start message (template 234): top-most,
// one close button (id 2) in the bottom-right corner, a 7-pixel margin.
#include "kit/xtresize.h"

#include <memory>

class CHtmlMessageWnd;

inline constexpr UINT kHtmlMessageDlgTemplate = 242;

class CHtmlMessageDlg : public CXTResizeDialog {
public:
    // `width` and `height` in pixels; 0 for either keeps the template's size.
    // Another template of the same controls may be given (the frame
    // manager's start message, 234).
    explicit CHtmlMessageDlg(CWnd* pParent = nullptr, int width = 0, int height = 0,
                             UINT templateId = kHtmlMessageDlgTemplate);
    ~CHtmlMessageDlg() override;

    void SetSize(int width, int height) { m_nWidth = width, m_nHeight = height; }
    void SetTitle(const CString& title) { m_strTitle = title; }
    void SetHtmlText(const CString& html) { m_strHtml = html; }
    void SetHtmlUrl(const CString& url) { m_strUrl = url; }
    // The same values under the names the frame manager's start message uses.
    void SetMessageTitle(const CString& title) { SetTitle(title); }
    void SetMessageHtml(const CString& html) { SetHtmlText(html); }
    void SetMessageUrl(const CString& url) { SetHtmlUrl(url); }
    void SetMessageSize(int width, int height) { SetSize(width, height); }
    // 1: accept and refuse; 0: one close button; 2: the start message's
    // close button; any other: laid out by nobody.
    void SetButtonMode(int mode) { m_nButtonMode = mode; }

    // The control id of the HTML window inside the dialog.
    static constexpr UINT kHtmlId = 235;
    CHtmlMessageWnd* GetHtmlWnd() const { return m_pHtml.get(); }

protected:
    BOOL OnInitDialog() override;
    void OnSize(UINT nType, int cx, int cy);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    // Places the buttons and the HTML window for the button mode.
    void Layout();
    // Mode 2: the HTML window from the margin's top left to its right edge,
    // the close button 9 below it at the right margin.
    void LayoutCloseCorner();
    void PlaceButton(int id, int x, int y);

    CString m_strTitle, m_strHtml, m_strUrl;
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nButtonMode = 1;
    std::unique_ptr<CHtmlMessageWnd> m_pHtml;
};
