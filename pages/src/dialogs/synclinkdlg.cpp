// The link dialog: while it is up, a click on a pane of the page puts that
// pane's area into the active area's link group and hands it the active
// pane's symbol and list.
#include "pages/dialogs/tabdialogs.h"

#include "pages/modes/modedata.h"
#include "pages/records/pagerecord.h"
#include "pages/view/pageviewwnd.h"
#include "pages/view/paneframe.h"
#include "pages/records/panerecord.h"
#include "pages/view/panewnd.h"

#include "qvsymbol/qvsymbol.h"

namespace {

constexpr int kNotDragging = -0x7fff;

} // namespace

CSyncLinkDlg::CSyncLinkDlg(CPageViewWnd* pageView, CPaneFrame* frame)
    : CDialog(kSyncLinkDialog, pageView), m_pPageView(pageView), m_pFrame(frame)
{
    CPaneRecord* active = frame ? frame->GetActivePaneRecord() : nullptr;
    m_nGroup = active ? active->GetSyncID() : -1;
    if (m_nGroup >= 0 || !frame)
        return;
    CPageRecord* page = frame->GetPageRecord();
    m_nGroup = page ? page->GetFreeSyncID() : -1;
    if (CPaneAreaRecord* area = frame->GetAreaRecord())
        for (CPaneRecord* record : area->m_panes)
            if (record)
                record->SetSyncID(m_nGroup);
    frame->Invalidate();
    frame->UpdateWindow();
}

BOOL CSyncLinkDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    UpdateCaptionRect();
    ::SetCapture(m_hWnd);
    return TRUE;
}

void CSyncLinkDlg::UpdateCaptionRect()
{
    CRect window, client;
    GetWindowRect(&window);
    GetClientRect(&client);
    ClientToScreen(&client);
    m_rcCaption = CRect(client.left, window.top, client.right, client.top);
}

CPaneWnd* CSyncLinkDlg::PaneAt(CPoint screen, CPaneFrame** frameOut) const
{
    CRect own;
    ::GetWindowRect(m_hWnd, &own);
    if (!m_pPageView || own.PtInRect(screen))
        return nullptr;
    for (int i = 0; i < m_pPageView->GetFrameCount(); ++i) {
        CPaneFrame* frame = m_pPageView->GetFrame(i);
        CPaneWnd* pane = frame ? frame->GetActivePaneWnd() : nullptr;
        if (!pane || !pane->GetSafeHwnd())
            continue;
        CRect rc;
        pane->GetWindowRect(&rc);
        if (rc.PtInRect(screen)) {
            if (frameOut)
                *frameOut = frame;
            return pane;
        }
    }
    return nullptr;
}

BOOL CSyncLinkDlg::OnButtonOrClose(CPoint screen) const
{
    CRect rc;
    if (HWND ok = ::GetDlgItem(m_hWnd, IDOK); ok && ::GetWindowRect(ok, &rc) && rc.PtInRect(screen))
        return TRUE;
    // The close box at the caption's right end.
    const int box = m_rcCaption.Height();
    return box > 0 && CRect(m_rcCaption.right - box, m_rcCaption.top, m_rcCaption.right, m_rcCaption.bottom).PtInRect(screen);
}

void CSyncLinkDlg::LinkPane(CPaneWnd* pane, CPaneFrame* frame)
{
    if (!pane || !frame)
        return;
    CPaneRecord* record = frame->FindPaneRecord(pane);
    if (record && record->GetSyncID() == m_nGroup && frame != m_pFrame) {
        frame->Invalidate();
        frame->UpdateWindow();
        return;
    }
    if (CPaneAreaRecord* area = frame->GetAreaRecord())
        for (CPaneRecord* r : area->m_panes)
            if (r)
                r->SetSyncID(m_nGroup);
    CPaneRecord* source = m_pFrame ? m_pFrame->GetActivePaneRecord() : nullptr;
    CModeData* data = source ? source->GetCurrentModeData() : nullptr;
    if (data) {
        if (data->HasListID())
            if (CListID* list = data->GetListID(0); list && !list->IsEmpty())
                pane->SendMessage(kMsgPageSymbolList, reinterpret_cast<WPARAM>(list), 0);
        CString symbol;
        if (data->GetSymbol(symbol) && !symbol.IsEmpty()) {
            pane->SendMessage(kMsgPageSymbol, reinterpret_cast<WPARAM>(symbol.GetString()), 0);
            CPaneWnd* pageActive = m_pFrame ? m_pFrame->GetActivePaneWnd() : nullptr;
            for (int i = 0; i < frame->GetPaneCount(); ++i) {
                CPaneWnd* other = frame->GetPaneWnd(i);
                CPaneRecord* otherRecord = frame->GetPaneRecordAt(i);
                if (!other || other == pane || other == pageActive || !otherRecord ||
                    otherRecord->GetSyncID() != m_nGroup)
                    continue;
                if (frame->IsMultiSync() || i == frame->GetActiveIndex())
                    other->SendMessage(kMsgPageSymbol, reinterpret_cast<WPARAM>(symbol.GetString()), 0);
            }
        }
    }
    frame->Invalidate();
    frame->UpdateWindow();
}

BOOL CSyncLinkDlg::Filter(UINT message, WPARAM wParam, CPoint screen)
{
    switch (message) {
    case WM_KEYDOWN:
        if (wParam == VK_RETURN || wParam == VK_ESCAPE)
            EndDialog(IDOK);
        return TRUE;
    case WM_CHAR:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        return TRUE;
    case WM_MOUSEMOVE:
        if (m_ptLast.x == kNotDragging) {
            HCURSOR cursor = nullptr;
            if (CPaneWnd* pane = PaneAt(screen, nullptr); pane && pane->GetDragCursor(&cursor) && cursor)
                ::SetCursor(cursor);
            else if (OnButtonOrClose(screen) || m_rcCaption.PtInRect(screen))
                ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
            else
                ::SetCursor(::LoadCursor(nullptr, IDC_NO));
            return TRUE;
        }
        if (screen == m_ptLast)
            return FALSE;
        {
            CRect rc;
            GetWindowRect(&rc);
            rc.OffsetRect(screen.x - m_ptLast.x, screen.y - m_ptLast.y);
            MoveWindow(&rc, TRUE);
            m_rcCaption.OffsetRect(screen.x - m_ptLast.x, screen.y - m_ptLast.y);
            m_ptLast = screen;
        }
        return TRUE;
    case WM_LBUTTONDOWN: {
        if (OnButtonOrClose(screen)) {
            EndDialog(IDOK);
            return TRUE;
        }
        if (m_rcCaption.PtInRect(screen)) {
            m_ptLast = screen;
            return TRUE;
        }
        CPaneFrame* frame = nullptr;
        if (CPaneWnd* pane = PaneAt(screen, &frame))
            LinkPane(pane, frame);
        return TRUE;
    }
    case WM_LBUTTONUP:
        m_ptLast = CPoint(kNotDragging, kNotDragging);
        return FALSE;
    default:
        return FALSE;
    }
}

BOOL CSyncLinkDlg::PreTranslateMessage(MSG* pMsg)
{
    // Keys reach the focused control first; the dialog takes them all.
    if (pMsg && (pMsg->message == WM_KEYDOWN || pMsg->message == WM_CHAR) &&
        (pMsg->hwnd == m_hWnd || ::IsChild(m_hWnd, pMsg->hwnd)))
        return Filter(pMsg->message, pMsg->wParam, CPoint(0, 0));
    return CDialog::PreTranslateMessage(pMsg);
}

LRESULT CSyncLinkDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if ((message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) || message == WM_KEYDOWN || message == WM_CHAR) {
        // The mouse is captured: every point arrives in the dialog's client
        // coordinates.
        CPoint screen(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        ClientToScreen(&screen);
        if (Filter(message, wParam, screen))
            return 0;
    }
    if (message == WM_DESTROY && ::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    return CDialog::WindowProc(message, wParam, lParam);
}
