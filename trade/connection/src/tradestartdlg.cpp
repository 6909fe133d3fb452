// The start-up's loading of the trading services in trade-login mode.
#include "trade/connection/tradestartdlg.h"

#include "dizi/progressctrlex.h"
#include "qvlog/qvlog.h"
#include "qvtradeproxy/tradeproxy.h"
#include "trade/connection/mgrvt2.h"
#include "trade/connection/tradesvcqvc2.h"
#include "win32/afxwin.h"

#include <exception>
#include <string>

namespace {

CQVLog g_log("CTradeStartDlg");
constexpr int kLogError = 8;

enum : UINT { IDC_START_LABEL = 1151, IDC_START_BUSY = 1152 };
constexpr UINT_PTR kPassTimer = 1;
constexpr UINT kStrAppTitle = 57344;
// The proxy's reasons: not listed, no library, no object (and any other
// failure), a library without the service's entry point.
constexpr UINT kStrNotListed = 37365;
constexpr UINT kStrNoLibrary = 37366;
constexpr UINT kStrLoadFailed = 37367;
constexpr UINT kStrBadLibrary = 37368;

CString LoadText(UINT id) {
    CString text;
    text.LoadString(id);
    return text;
}

UINT ReasonText(int type) {
    switch (type) {
    case 1: return kStrNotListed;
    case 2: return kStrNoLibrary;
    case 3: return kStrBadLibrary;
    case 4: return kStrLoadFailed;
    default: return 0;
    }
}

} // namespace

BEGIN_MESSAGE_MAP(CTradeStartDlg, CDialog)
    ON_WM_TIMER()
    ON_COMMAND(IDRETRY, OnRetry)
END_MESSAGE_MAP()

CTradeStartDlg::CTradeStartDlg(CMgrVT2* pMgr, CWnd* pParent)
    : CDialog(kTradeStartDlgTemplate, pParent), m_pMgr(pMgr) {}

CTradeStartDlg::~CTradeStartDlg() = default;

BOOL CTradeStartDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    try {
        SetWindowText(LoadText(kStrAppTitle));
        m_hIcon = AfxGetApp() ? AfxGetApp()->LoadIcon(2) : nullptr;
        if (m_hIcon) {
            SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
            SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));
        }
        if (GetDlgItem(IDC_START_LABEL)) {
            m_label.SubclassDlgItem(IDC_START_LABEL, this);
            m_label.GetWindowRect(&m_rcLabel);
            ScreenToClient(&m_rcLabel);
        }
        GetWindowRect(&m_rcDialog);
        // The busy bar takes the place of its placeholder.
        if (CWnd* holder = GetDlgItem(IDC_START_BUSY)) {
            CRect rc;
            holder->GetWindowRect(&rc);
            ScreenToClient(&rc);
            holder->DestroyWindow();
            m_pBusy = std::make_unique<CProgressCtrlEx>(16, 0);
            if (m_pBusy->Create(WS_CHILD | WS_VISIBLE, rc, this, IDC_START_BUSY)) {
                m_pBusy->SetRange(80);
                m_pBusy->SetColors(0xC4C4C4, 0xFFFFFF, 0x808080, 0);
                m_pBusy->SetMode(CProgressCtrlEx::kBusy);
                m_pBusy->SetBusyType(2);
                m_pBusy->SetBusyFill(1);
                m_pBusy->Start();
            } else {
                m_pBusy.reset();
            }
        }
        for (int id : {static_cast<int>(IDC_START_BUSY), static_cast<int>(IDRETRY), static_cast<int>(IDOK)})
            if (CWnd* child = GetDlgItem(id)) {
                CRect rc;
                child->GetWindowRect(&rc);
                ScreenToClient(&rc);
                m_childTops[id] = rc.top;
            }
        m_nLoaded = 0;
        SetTimer(kPassTimer, 1, nullptr);
    } catch (const std::exception& e) {
        g_log.Write(kLogError, "CTradeStartDlg::OnInitDialog() %s", e.what());
        EndDialog(IDYES);
    }
    return TRUE;
}

void CTradeStartDlg::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != kPassTimer) {
        CDialog::OnTimer(nIDEvent);
        return;
    }
    KillTimer(kPassTimer);
    RunPass();
}

void CTradeStartDlg::RunPass() {
    m_strText.Empty();
    m_nLoaded = 0;
    const int count = m_pMgr ? m_pMgr->GetServiceCount() : 0;
    for (int i = 0; i < count; ++i) {
        CTradeSvcQvc2* s = m_pMgr->FindService(m_pMgr->GetTSID(i));
        if (!s)
            continue;
        CString line;
        if (s->InitTSObject(m_pMgr)) {
            if (s->GetTSObject()) {
                ++m_nLoaded;
                continue;
            }
            line.Format("%s %s\n", s->DisplayName().GetString(), LoadText(kStrLoadFailed).GetString());
        } else {
            int type = 0;
            std::string code, text;
            if (VTGetLastError(&type, &code, &text)) {
                CString detail;
                if (!code.empty() || !text.empty())
                    detail.Format("[%s] - %s\n", code.c_str(), text.c_str());
                if (const UINT reason = ReasonText(type))
                    line.Format("%s %s\n%s", s->DisplayName().GetString(), LoadText(reason).GetString(),
                                detail.GetString());
            } else {
                line.Format("%s %s\n", s->DisplayName().GetString(), LoadText(kStrLoadFailed).GetString());
            }
            g_log.Write(kLogError, "CTradeStartDlg: service %s not loaded (%d %s)", s->ServiceID().GetString(), type,
                        code.c_str());
        }
        m_strText += line;
    }
    if (m_nLoaded == count) {
        EndDialog(IDYES);
        return;
    }
    ShowFailures();
}

void CTradeStartDlg::ShowFailures() {
    StopBusy();
    const int count = m_pMgr ? m_pMgr->GetServiceCount() : 0;
    const int more = count - m_nLoaded - 1;
    if (!m_rcLabel.IsRectEmpty()) {
        // One more label height for each failed service past the first; the
        // dialog grows as much (its top half of that up), the controls under
        // the label move down with its bottom.
        const int grow = more > 0 ? more * m_rcLabel.Height() : 0;
        CRect dialog;
        GetWindowRect(&dialog);
        dialog.top += m_nGrow / 2 - grow / 2;   // from where the template put it
        dialog.bottom = dialog.top + m_rcDialog.Height() + grow;
        MoveWindow(&dialog);
        m_nGrow = grow;
        CRect label = m_rcLabel;
        label.bottom = label.top + m_rcLabel.Height() + grow;
        m_label.MoveWindow(&label);
        for (const auto& [id, top] : m_childTops) {
            CWnd* child = GetDlgItem(id);
            if (!child)
                continue;
            CRect rc;
            child->GetWindowRect(&rc);
            ScreenToClient(&rc);
            rc.OffsetRect(0, top + grow - rc.top);
            child->MoveWindow(&rc);
        }
    }
    m_label.SetTextAndRepaintParent(m_strText);
    if (CWnd* retry = GetDlgItem(IDRETRY)) {
        retry->EnableWindow(TRUE);
        retry->ShowWindow(SW_SHOW);
    }
    if (CWnd* ok = GetDlgItem(IDOK)) {
        ok->EnableWindow(TRUE);
        ok->ShowWindow(SW_SHOW);
        ok->SetFocus();
    }
}

void CTradeStartDlg::OnRetry() {
    for (UINT id : {static_cast<UINT>(IDOK), static_cast<UINT>(IDRETRY)})
        if (CWnd* button = GetDlgItem(id)) {
            button->EnableWindow(FALSE);
            button->ShowWindow(SW_HIDE);
        }
    StartBusy();
    SetTimer(kPassTimer, 1, nullptr);
}

void CTradeStartDlg::OnOK() {
    if (m_nLoaded > 0)
        EndDialog(IDYES);
    else
        CDialog::OnOK();
}

void CTradeStartDlg::OnCancel() {
    if (m_nLoaded > 0)
        EndDialog(IDYES);
    else
        CDialog::OnCancel();
}

void CTradeStartDlg::StartBusy() {
    if (m_pBusy && !m_pBusy->IsRunning())
        m_pBusy->Start();
}

void CTradeStartDlg::StopBusy() {
    if (m_pBusy && m_pBusy->IsRunning())
        m_pBusy->End();
}

BOOL CTradeStartDlg::DestroyWindow() {
    if (m_pBusy) {
        StopBusy();
        if (m_pBusy->m_hWnd)
            m_pBusy->DestroyWindow();
        m_pBusy.reset();
    }
    return CDialog::DestroyWindow();
}
