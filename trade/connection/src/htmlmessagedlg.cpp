// The HTML message dialog: its opening, layout and closing.
#include "trade/connection/htmlmessagedlg.h"

#include "resources/strings.h"
#include "web/htmlmessagewnd.h"

namespace {

constexpr UINT kStrClose = 43704;
constexpr int kMargin = 6;
constexpr int kBottomGap = 8;
constexpr int kCentreGap = 12;
constexpr int kRightGap = 18;
constexpr int kDefaultButtonHeight = 14;
// The start message (button mode 2).
constexpr int kStartMsgMargin = 7;
constexpr int kStartMsgButtonGap = 9;
constexpr int kStartMsgHtmlGap = 14;
constexpr int kStartMsgButtonWidth = 50;

} // namespace

BEGIN_MESSAGE_MAP(CHtmlMessageDlg, CXTResizeDialog)
    ON_WM_SIZE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CHtmlMessageDlg::CHtmlMessageDlg(CWnd* pParent, int width, int height, UINT templateId)
    : CXTResizeDialog(templateId, pParent), m_nWidth(width), m_nHeight(height) {}

CHtmlMessageDlg::~CHtmlMessageDlg() = default;

BOOL CHtmlMessageDlg::OnInitDialog() {
    CXTResizeDialog::OnInitDialog();
    if (m_nButtonMode == 2) {
        // The start message stays above the program's windows.
        if (!m_strTitle.IsEmpty())
            SetWindowText(m_strTitle);
        UINT flags = SWP_NOMOVE | SWP_SHOWWINDOW;
        if (m_nWidth == 0 || m_nHeight == 0)
            flags |= SWP_NOSIZE;
        SetWindowPos(&CWnd::wndTopMost, 0, 0, m_nWidth, m_nHeight, flags);
        if (!m_pHtml) {
            auto html = std::make_unique<CHtmlMessageWnd>();
            if (!html->Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), this, kHtmlId))
                return FALSE;
            m_pHtml = std::move(html);
        }
        Layout();
        SetResize(IDCANCEL, 1, 1, 1, 1);
        if (!m_strHtml.IsEmpty())
            m_pHtml->SetHtmlText(m_strHtml);
        else if (!m_strUrl.IsEmpty())
            m_pHtml->SetHtmlUrl(m_strUrl, "");
        return TRUE;
    }
    if (!m_pHtml) {
        auto html = std::make_unique<CHtmlMessageWnd>();
        CRect rc(0, 0, 10, 10);
        if (html->Create(nullptr, "", WS_CHILD | WS_VISIBLE, rc, this, kHtmlId))
            m_pHtml = std::move(html);
    }
    if (!m_pHtml)
        return TRUE;   // shown without its message
    if (!m_strTitle.IsEmpty())
        SetWindowText(m_strTitle);
    if (m_nWidth != 0 && m_nHeight != 0)
        SetWindowPos(nullptr, 0, 0, m_nWidth, m_nHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CenterWindow();
    Layout();
    if (!m_strHtml.IsEmpty())
        m_pHtml->SetHtmlText(m_strHtml);
    else if (!m_strUrl.IsEmpty())
        m_pHtml->SetHtmlUrl(m_strUrl, "");
    return TRUE;
}

void CHtmlMessageDlg::OnSize(UINT nType, int cx, int cy) {
    CXTResizeDialog::OnSize(nType, cx, cy);
    if (nType != SIZE_MINIMIZED && cx > 0 && cy > 0)
        Layout();
}

void CHtmlMessageDlg::PlaceButton(int id, int x, int y) {
    CWnd* button = GetDlgItem(id);
    if (!button)
        return;
    button->SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    button->ShowWindow(SW_SHOW);
    button->Invalidate();
    button->UpdateWindow();
}

void CHtmlMessageDlg::LayoutCloseCorner() {
    CRect client;
    GetClientRect(&client);
    client.DeflateRect(kStartMsgMargin, kStartMsgMargin);
    CWnd* close = GetDlgItem(IDCANCEL);
    CSize button(kStartMsgButtonWidth, kDefaultButtonHeight);
    if (close) {
        CRect rc;
        close->GetWindowRect(&rc);
        button = rc.Size();
    }
    const int htmlBottom = client.bottom - (button.cy + kStartMsgHtmlGap);
    m_pHtml->MoveWindow(client.left, client.top, client.Width(), htmlBottom - client.top);
    if (close)
        PlaceButton(IDCANCEL, client.right - button.cx, htmlBottom + kStartMsgButtonGap);
}

void CHtmlMessageDlg::Layout() {
    if (m_nButtonMode == 2 && m_pHtml && m_pHtml->GetSafeHwnd()) {
        LayoutCloseCorner();
        return;
    }
    if (!m_pHtml || !m_pHtml->GetSafeHwnd() || (m_nButtonMode != 0 && m_nButtonMode != 1))
        return;
    CRect client;
    GetClientRect(&client);
    CWnd* ok = GetDlgItem(IDOK);
    CRect okRect(0, 0, 0, kDefaultButtonHeight);
    if (ok) {
        ok->GetWindowRect(&okRect);
        ScreenToClient(&okRect);
    }
    const int buttonHeight = ok ? okRect.Height() : kDefaultButtonHeight;
    const int top = client.bottom - kBottomGap - buttonHeight;
    if (m_nButtonMode == 1) {
        const int centre = client.Width() / 2;
        PlaceButton(IDOK, centre - kCentreGap - okRect.Width(), top);
        PlaceButton(IDCANCEL, centre + kCentreGap, top);
    } else {
        if (CWnd* refuse = GetDlgItem(IDCANCEL))
            refuse->ShowWindow(SW_HIDE);
        if (ok)
            ok->SetWindowText(CStrUtil::LoadResourceString(kStrClose));
        PlaceButton(IDOK, client.right - kRightGap - okRect.Width(), top);
    }
    m_pHtml->MoveWindow(kMargin, kMargin, client.Width() - 2 * kMargin,
                        client.Height() - kMargin - (buttonHeight + 14));
}

void CHtmlMessageDlg::OnDestroy() {
    if (m_pHtml) {
        if (m_pHtml->GetSafeHwnd())
            m_pHtml->DestroyWindow();
        m_pHtml.reset();
    }
    CXTResizeDialog::OnDestroy();
}
