// The dialog that offers the pages of the last run again.
#include "app/mainframe/lastpagesdlg.h"

IMPLEMENT_DYNAMIC(CLastPagesDlg, CDialog)

BEGIN_MESSAGE_MAP(CLastPagesDlg, CDialog)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

CLastPagesDlg::CLastPagesDlg() = default;

CLastPagesDlg::~CLastPagesDlg() {
    if (m_hWnd) DestroyWindow();
}

BOOL CLastPagesDlg::Open(CWnd* parent) {
    if (!Create(kTemplateId, parent)) return FALSE;
    ShowWindow(SW_SHOW);
    CenterWindow(parent);
    return TRUE;
}

void CLastPagesDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kListId, m_list);
}

BOOL CLastPagesDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    FillList();
    return TRUE;
}

void CLastPagesDlg::FillList() {
    if (!m_list.m_hWnd) return;
    m_list.ResetContent();
    m_rowPairs.clear();
    const int pairs = static_cast<int>(m_offered.GetSize() / 2);
    for (int i = 0; i < pairs; ++i) {
        const CString& title = m_offered[2 * i];
        const CString& address = m_offered[2 * i + 1];
        if (title.IsEmpty() || address.IsEmpty()) continue;
        const int row = m_list.AddString(title);
        if (row < 0) continue;
        m_list.SetCheck(row, 1);
        m_rowPairs.push_back(i);
    }
}

void CLastPagesDlg::OnOK() {
    m_chosen.RemoveAll();
    if (m_list.m_hWnd) {
        const int rows = m_list.GetCount();
        for (int row = 0; row < rows && row < static_cast<int>(m_rowPairs.size()); ++row) {
            if (!m_list.GetCheck(row)) continue;
            const int pair = m_rowPairs[static_cast<size_t>(row)];
            m_chosen.Add(m_offered[2 * pair] + ";" + m_offered[2 * pair + 1]);
        }
    }
    Finish();
}

void CLastPagesDlg::OnCancel() {
    m_chosen.RemoveAll();
    Finish();
}

void CLastPagesDlg::OnClose() { OnCancel(); }

void CLastPagesDlg::Finish() {
    CWnd* parent = GetParent();
    const HWND parentWnd = parent ? parent->GetSafeHwnd() : nullptr;
    DestroyWindow();
    if (parentWnd) ::PostMessage(parentWnd, WM_COMMAND, kCmdDone, 0);
}
