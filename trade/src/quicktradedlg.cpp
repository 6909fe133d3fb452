// The quick-trade dialog.
#include "trade/quicktradedlg.h"

#include "app/appwnd.h"
#include "app/framemgr.h"
#include "qvlog/qvlogmgr.h"
#include "win32/dlgtemplate.h"
#include "win32/msgbox.h"

#include <algorithm>

namespace {

// 1 at start-up and after every trade logout: the next opening warns.
int g_warningPending = 1;

constexpr UINT IDS_TITLE = 52050;
constexpr UINT IDS_RISK_WARNING = 52051;
constexpr UINT IDS_RISK_WARNING_KEYS = 52052;
constexpr UINT IDS_MENU_TOPMOST = 63515;

struct FontSize {
    int height, width, depth;
};
constexpr FontSize kSizes[4] = {{20, 541, 524}, {15, 449, 442}, {12, 365, 410}, {11, 285, 404}};

void EnsureTemplate() {
    DlgTemplateEx t;
    if (AfxFindDialogTemplate(CQuickTradeDlg3::kTemplateId, t)) return;
    AfxRegisterDialogTemplate(
        "<dialog id=\"244\" name=\"IDD_QUICKTRADE3\" caption=\"\" size=\"9\" width=\"240\" height=\"260\" "
        "style=\"WS_POPUP|WS_CAPTION|WS_SYSMENU|WS_THICKFRAME|WS_MINIMIZEBOX|WS_CLIPCHILDREN\"></dialog>");
}

} // namespace

CQuickTradeDlg3::CQuickTradeDlg3(HICON icon, CWnd* pParent)
    : COwnerDrawCaptionDlg(icon, kTemplateId, pParent), m_hIcon(icon) {}

CQuickTradeDlg3::~CQuickTradeDlg3() {
    if (GetSafeHwnd()) DestroyWindow();
}

BOOL CQuickTradeDlg3::CreateDlg(CWnd* pParent, int slot) {
    EnsureTemplate();
    m_nSlot = slot;
    return Create(kTemplateId, pParent);
}

BOOL CQuickTradeDlg3::IsWarningPending() { return g_warningPending != 0; }

void CQuickTradeDlg3::ArmRiskWarning() { g_warningPending = 1; }

int CQuickTradeDlg3::ShowMsg(CWnd* owner, int hotKeys) {
    if (!g_warningPending) return 1;
    CString text, title;
    text.LoadString(hotKeys ? IDS_RISK_WARNING_KEYS : IDS_RISK_WARNING);
    title.LoadString(IDS_TITLE);
    const int answer = (owner && owner->GetSafeHwnd() ? owner->MessageBox(text, title, MB_OKCANCEL | MB_ICONWARNING)
                                                       : AfxMessageBox(text, MB_OKCANCEL | MB_ICONWARNING));
    if (answer == IDOK) {
        CQvLogMgr::WriteLog("CQuickTradeDlg3", "ShowMsg", "CQuickTradeDlg3::ShowMsg()--User Accept The Risk Warning");
        g_warningPending = 0;
        return 1;
    }
    CQvLogMgr::WriteLog("CQuickTradeDlg3", "ShowMsg", "CQuickTradeDlg3::ShowMsg()--User unAccept The Risk Warning");
    return 0;
}

BOOL CQuickTradeDlg3::OnInitDialog() {
    COwnerDrawCaptionDlg::OnInitDialog();
    if (m_hIcon) {
        SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
        SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));
    }
    ModifyStyle(WS_MAXIMIZEBOX, 0);
    CString title, t;
    title.LoadString(IDS_TITLE);
    t.Format("%s%d", title.GetString(), m_nSlot + 1);
    SetWindowText(t);
    m_pWnd = std::make_unique<CQuickTradeWnd3>();
    if (!m_pWnd->Create(this, kWindowId, CRect(0, 0, 0, 0))) m_pWnd.reset();
    if (CMenu* menu = GetSystemMenu(FALSE)) {
        CString text;
        text.LoadString(IDS_MENU_TOPMOST);
        menu->AppendMenu(MF_SEPARATOR);
        menu->AppendMenu(MF_STRING, kCmdTopMost, text);
    }
    return TRUE;
}

int CQuickTradeDlg3::OpenWithSettings(const QTModeData* settings) {
    if (!m_pWnd || !settings) return 0;
    m_pWnd->LoadSettings(settings);
    FitToFontSize();
    ApplyTopMost(0);
    m_pWnd->CentreLadder();
    return 1;
}

int CQuickTradeDlg3::MergeSettings(const QTModeData* settings) {
    if (!m_pWnd || !settings) return 0;
    m_pWnd->SaveLastStock();
    m_pWnd->MergeSettings(settings);
    return 1;
}

int CQuickTradeDlg3::SetConnectionState(const void* login, int connected) {
    if (!connected) g_warningPending = 1;
    if (!m_pWnd) return 0;
    m_pWnd->SetConnectionState(login, connected);
    return 1;
}

void CQuickTradeDlg3::FitToFontSize() {
    QTModeData* s = m_pWnd ? m_pWnd->GetSettings() : nullptr;
    const int f = s ? s->GetFontSize() : 1;
    if (f < 0 || f > 3) return;
    LOGFONT lf {};
    CFont* current = GetFont();
    if (current && current->GetLogFont(&lf)) {
        lf.lfHeight = -kSizes[f].height;
        m_font.DeleteObject();
        if (m_font.CreateFontIndirect(&lf)) {
            SetFont(&m_font);
            // The bar sizes its own fonts; the ladder and its grid follow the dialog.
            if (m_pWnd && m_pWnd->GetLadder()) m_pWnd->GetLadder()->SendMessageToDescendants(WM_SETFONT, reinterpret_cast<WPARAM>(m_font.GetSafeHandle()), TRUE);
        }
    }
    const int width = m_pWnd && m_pWnd->GetReportWidth() > 0 ? m_pWnd->GetReportWidth() : kSizes[f].width;
    SetWindowPos(nullptr, 0, 0, width, kSizes[f].depth, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CQuickTradeDlg3::ApplyTopMost(int notify) {
    QTModeData* s = m_pWnd ? m_pWnd->GetSettings() : nullptr;
    if (!s) return;
    if (s->GetTopMost()) {
        SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    } else if (GetExStyle() & WS_EX_TOPMOST) {
        SetWindowPos(&CWnd::wndNoTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    if (notify) {
        if (CWnd* frame = GetFrameMgr(); frame && frame->GetSafeHwnd())
            frame->SendMessage(WM_QT_SETTINGS_CHANGED, reinterpret_cast<WPARAM>(m_hWnd), reinterpret_cast<LPARAM>(s));
    }
    if (CMenu* menu = GetSystemMenu(FALSE))
        menu->CheckMenuItem(kCmdTopMost, MF_BYCOMMAND | (s->GetTopMost() ? MF_CHECKED : MF_UNCHECKED));
}

void CQuickTradeDlg3::ToggleTopMost() {
    QTModeData* s = m_pWnd ? m_pWnd->GetSettings() : nullptr;
    if (!s) return;
    s->SetTopMost(s->GetTopMost() ? 0 : 1);
    ApplyTopMost(1);
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
}

int CQuickTradeDlg3::MinHeight() const {
    QTModeData* s = m_pWnd ? m_pWnd->GetSettings() : nullptr;
    const int f = s ? s->GetFontSize() : 1;
    return GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYSIZE) + (f == 0 ? 80 : f == 2 ? 70 : 75);
}

LRESULT CQuickTradeDlg3::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SIZE: {
        LRESULT r = COwnerDrawCaptionDlg::WindowProc(message, wParam, lParam);
        const int cx = LOWORD(lParam), cy = HIWORD(lParam);
        if (m_pWnd && m_pWnd->GetSafeHwnd() && cx && cy) m_pWnd->MoveWindow(0, 0, cx, cy);
        return r;
    }
    case WM_GETMINMAXINFO: {
        LRESULT r = COwnerDrawCaptionDlg::WindowProc(message, wParam, lParam);
        if (auto* mmi = reinterpret_cast<MINMAXINFO*>(lParam)) mmi->ptMinTrackSize.y = MinHeight();
        return r;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_CLOSE:
        if (m_pWnd && m_pWnd->GetSettings()) m_pWnd->SaveLastStock();
        if (CWnd* parent = GetParent()) parent->PostMessage(WM_QT_DIALOG_CLOSING, reinterpret_cast<WPARAM>(m_hWnd), 0);
        break;
    case WM_DESTROY:
        if (QTModeData* s = m_pWnd ? m_pWnd->GetSettings() : nullptr) {
            CRect rc;
            GetWindowRect(&rc);
            if (IsIconic()) rc.SetRectEmpty();
            s->SetDlgPos(rc.left, rc.top);
            s->SetDlgSize(rc.Width(), rc.Height());
            if (CWnd* parent = GetParent())
                parent->SendMessage(WM_QT_DIALOG_GONE, reinterpret_cast<WPARAM>(m_hWnd), reinterpret_cast<LPARAM>(s));
        }
        if (m_pWnd && m_pWnd->GetSafeHwnd()) m_pWnd->DestroyWindow();
        break;
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == kCmdTopMost) {
            ToggleTopMost();
            return 0;
        }
        break;
    case WM_ACTIVATE: {
        LRESULT r = COwnerDrawCaptionDlg::WindowProc(message, wParam, lParam);
        if (m_pWnd && m_pWnd->GetSafeHwnd()) {
            if (LOWORD(wParam) != WA_INACTIVE) m_pWnd->FocusLadderIfHotKeys();
        }
        return r;
    }
    case WM_QT_ENABLE_TRADE:
        if (m_pWnd && m_pWnd->GetSafeHwnd()) m_pWnd->EnableWindow(wParam == 1);
        return 1;
    default:
        break;
    }
    return COwnerDrawCaptionDlg::WindowProc(message, wParam, lParam);
}
