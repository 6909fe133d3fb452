// The modal host of the quick query dialogs and the trade menu's query commands.
#include "trade/reports/quickqueryhostdlg.h"

#include "qvtrade/dealmgr.h"
#include "trade/reports/holdingquery.h"
#include "trade/reports/oiquery.h"
#include "trade/reports/privilegequery.h"
#include "trade/reports/quickqueryframe.h"
#include "win32/afxdlgs.h"
#include "win32/dlgtemplate.h"

IMPLEMENT_DYNAMIC(CQuickQueryHostDlg, CXTResizeDialog)

namespace {

constexpr UINT kMsgStartQuery = WM_USER + 0x2A1;

// The title of a kind (the quick report pane's titles of the same views).
UINT TitleOfKind(int kind) {
    switch (kind) {
    case CQuickQueryHostDlg::kHoldings: return 51069;
    case CQuickQueryHostDlg::kOpenInterest:
    case CQuickQueryHostDlg::kOpenInterest2: return 51059;
    case CQuickQueryHostDlg::kOverseasHoldings: return 51071;
    default: return 51070;
    }
}

std::unique_ptr<CQuickQueryFrame> MakeQuery(int kind) {
    switch (kind) {
    case CQuickQueryHostDlg::kHoldings: return std::make_unique<CModeViewStockHolding>(0, nullptr);
    case CQuickQueryHostDlg::kOpenInterest:
    case CQuickQueryHostDlg::kOpenInterest2: return std::make_unique<CModeViewFutOptTFXQueryOI>(nullptr);
    case CQuickQueryHostDlg::kPrivilege: return std::make_unique<CModeViewFutOptPrivilege>(nullptr);
    case CQuickQueryHostDlg::kOverseasHoldings: return std::make_unique<CModeViewHKStockHolding>(nullptr);
    default: return nullptr;
    }
}

void EnsureTemplate() {
    DlgTemplateEx t;
    if (!AfxFindDialogTemplate(CQuickQueryHostDlg::kTemplate, t))
        AfxRegisterDialogTemplate("<dialog id=\"25189\" name=\"IDD_QUICKQUERY_HOST\" caption=\"\" size=\"9\" "
                                  "width=\"420\" height=\"180\" "
                                  "style=\"WS_POPUP|WS_CAPTION|WS_SYSMENU|WS_THICKFRAME|WS_CLIPCHILDREN|DS_CENTER\">"
                                  "</dialog>");
}

int KindOfCommand(UINT nID) {
    switch (nID) {
    case kCmdQueryHoldings: return CQuickQueryHostDlg::kHoldings;
    case kCmdQueryOpenInterest: return CQuickQueryHostDlg::kOpenInterest;
    case kCmdQueryPrivilege: return CQuickQueryHostDlg::kPrivilege;
    case kCmdQueryOverseasHoldings: return CQuickQueryHostDlg::kOverseasHoldings;
    default: return -1;
    }
}

} // namespace

CQuickQueryHostDlg::CQuickQueryHostDlg(int kind, CWnd* parent, const VTP_ACCOUNT_INFO* account)
    : CXTResizeDialog(kTemplate, parent), m_nKind(kind) {
    if (account)
        m_account = *account;
}

CQuickQueryHostDlg::~CQuickQueryHostDlg() = default;

INT_PTR CQuickQueryHostDlg::DoModal() {
    EnsureTemplate();
    return CXTResizeDialog::DoModal();
}

BOOL CQuickQueryHostDlg::OnInitDialog() {
    CXTResizeDialog::OnInitDialog();
    CString title;
    title.LoadString(TitleOfKind(m_nKind));
    SetWindowText(title);
    m_query = MakeQuery(m_nKind);
    auto* privilege = dynamic_cast<CModeViewFutOptPrivilege*>(m_query.get());
    if (!m_query || !(privilege ? privilege->Create(this, FALSE) : m_query->Create(this, FALSE))) {
        m_query.reset();
        return TRUE;
    }
    m_query->ShowWindow(SW_SHOW);
    CRect rc;
    GetClientRect(&rc);
    m_query->MoveWindow(0, 0, rc.Width(), rc.Height());
    // The query needs a shown window: it runs once the window is up.
    PostMessage(kMsgStartQuery, 0, 0);
    return TRUE;
}

LRESULT CQuickQueryHostDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SIZE: {
        // The query dialog keeps filling the window.
        const LRESULT r = CXTResizeDialog::WindowProc(message, wParam, lParam);
        if (wParam != SIZE_MINIMIZED && m_query && m_query->GetSafeHwnd())
            m_query->MoveWindow(0, 0, LOWORD(lParam), HIWORD(lParam));
        return r;
    }
    case WM_DESTROY:
        if (m_query && m_query->GetSafeHwnd())
            m_query->DestroyWindow();
        m_query.reset();
        break;
    case kMsgStartQuery:
        if (m_query && m_query->GetSafeHwnd()) {
            if (m_account)
                m_query->SetAccount(*m_account);
            else
                m_query->CheckService();
        }
        return 0;
    case CQuickQueryFrame::kMsgRefresh:
        // F5 in the query dialog: ignored here.
        return 0;
    default: break;
    }
    return CXTResizeDialog::WindowProc(message, wParam, lParam);
}

BOOL QuickQueryOnCmdMsg(CWnd* pFrame, UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    const int kind = KindOfCommand(nID);
    if (kind < 0)
        return FALSE;
    if (nCode == static_cast<int>(CN_UPDATE_COMMAND_UI)) {
        if (pExtra)
            static_cast<CCmdUI*>(pExtra)->Enable(DealMgr() != nullptr);
        return TRUE;
    }
    if (nCode != CN_COMMAND)
        return FALSE;
    if (!pHandlerInfo && DealMgr()) {
        CQuickQueryHostDlg dlg(kind, pFrame);
        qvDoModal(&dlg, 0, 1, 0);
    }
    return TRUE;
}
