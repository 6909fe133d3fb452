// The label-only mode tool strips (see modetoolstrips.h).
#include "pages/modetoolstrips.h"

#include "dizi/qvtwostatebtn.h"
#include "win32/dlg.h"

IMPLEMENT_DYNAMIC(CLabelModeToolDlg, CBaseModeToolDlg)
IMPLEMENT_DYNCREATE(CBarModeToolDlg, CLabelModeToolDlg)
IMPLEMENT_DYNCREATE(CSignalModeToolDlg, CLabelModeToolDlg)
IMPLEMENT_DYNCREATE(CSectorModeToolDlg, CLabelModeToolDlg)
IMPLEMENT_DYNAMIC(CShownModeToolDlg, CLabelModeToolDlg)
IMPLEMENT_DYNCREATE(CQuoteModeToolDlg, CShownModeToolDlg)
IMPLEMENT_DYNCREATE(CMultiChartModeToolDlg, CShownModeToolDlg)

BEGIN_MESSAGE_MAP(CShownModeToolDlg, CLabelModeToolDlg)
    ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {

constexpr UINT kButtonBitmap = 55;
constexpr COLORREF kMaskColour = RGB(192, 192, 192);

} // namespace

void CLabelModeToolDlg::DoDataExchange(CDataExchange* pDX) {
    CBaseModeToolDlg::DoDataExchange(pDX);
    DDX_Control(pDX, kLabel, m_label);
}

void CBarModeToolDlg::SetModeData(CObject* data) {
    if (auto* record = dynamic_cast<CBarModeData*>(data)) m_record.CopyFrom(*record);
}

void CSignalModeToolDlg::SetModeData(CObject* data) {
    if (auto* record = dynamic_cast<CSignalModeData*>(data)) m_record.CopyFrom(*record);
}

void CSectorModeToolDlg::SetModeData(CObject* data) {
    if (auto* record = dynamic_cast<CSectorModeData*>(data)) m_record.CopyFrom(*record);
}

void CShownModeToolDlg::OnSize(UINT type, int cx, int cy) {
    CBaseModeToolDlg::OnSize(type, cx, cy);
    if (type == SIZE_MINIMIZED || cx == 0 || cy == 0) return;
    for (int id : GetStretchedControls()) {
        CWnd* control = GetDlgItem(id);
        if (!control) return;
        CRect r;
        control->GetWindowRect(&r);
        ScreenToClient(&r);
        control->MoveWindow(r.left, 0, r.Width(), cy, TRUE);
    }
}

BOOL CShownModeToolDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    // The corner button goes on to the parent; the other controls are shown
    // only, and their messages change nothing.
    if (LOWORD(wParam) == kCornerButton) return CBaseModeToolDlg::OnCommand(wParam, lParam);
    return TRUE;
}

void CQuoteModeToolDlg::SetModeData(CObject* data) {
    if (auto* record = dynamic_cast<CQuoteModeData*>(data)) m_record.CopyFrom(*record);
}

void CQuoteModeToolDlg::DoDataExchange(CDataExchange* pDX) {
    CShownModeToolDlg::DoDataExchange(pDX);
    DDX_Control(pDX, 1101, m_left);
    DDX_Control(pDX, 1102, m_right);
}

void CQuoteModeToolDlg::InitControls() {
    // Item height 16 for the selection field and for the list's items.
    if (HWND combo = ::GetDlgItem(m_hWnd, 1275)) {
        ::SendMessage(combo, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), 16);
        ::SendMessage(combo, CB_SETITEMHEIGHT, 0, 16);
    }
    m_left.SetBitmap(kButtonBitmap, 16, 16, 5, kMaskColour);
    m_left.SetDisplayStyle(16, TRUE);
    m_right.SetBitmap(kButtonBitmap, 16, 16, 6, kMaskColour);
    m_right.SetDisplayStyle(16, TRUE);
    CShownModeToolDlg::InitControls();
}

const std::vector<int>& CQuoteModeToolDlg::GetStretchedControls() const {
    static const std::vector<int> ids = {1121, 741, 742, 1101, 1102};
    return ids;
}

void CMultiChartModeToolDlg::SetModeData(CObject* data) {
    if (auto* record = dynamic_cast<CMultiChartModeData*>(data)) m_record.CopyFrom(*record);
}

void CMultiChartModeToolDlg::DoDataExchange(CDataExchange* pDX) {
    CShownModeToolDlg::DoDataExchange(pDX);
    DDX_Control(pDX, 1101, m_icon);
    DDX_Control(pDX, 742, m_show);
}

void CMultiChartModeToolDlg::InitControls() {
    m_show.ResetMenu();
    for (UINT item : {1u, 2u}) {
        CString text;
        text.LoadString(item == 1 ? 62759 : 62760);
        m_show.GetMenu().AppendMenu(MF_STRING, item, text);
    }
    m_icon.SetBitmap(kButtonBitmap, 16, 16, 2, kMaskColour);
    m_icon.SetDisplayStyle(2, TRUE);
    CShownModeToolDlg::InitControls();
}

BOOL CMultiChartModeToolDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    // Drop-down 742 shows its menu; the choice changes nothing.
    if (LOWORD(wParam) == 742 && HIWORD(wParam) == BN_CLICKED) {
        m_show.ShowMenu(this);
        return TRUE;
    }
    return CShownModeToolDlg::OnCommand(wParam, lParam);
}

const std::vector<int>& CMultiChartModeToolDlg::GetStretchedControls() const {
    static const std::vector<int> ids = {1121, 741, 1122, 1101, 742};
    return ids;
}
