// The quote list's tool strip (see quotemodetooldlg.h).
#include "panes/quotelist/quotemodetooldlg.h"

#include "win32/dlg.h"

// Supplies the control side of the tool strip: a copy of the quote settings, two picture buttons
// bound to members, and the id lists handed out through the two getters.
IMPLEMENT_DYNCREATE(CQuoteModeToolDlg, CShownModeToolDlg)

void CQuoteModeToolDlg::SetModeData(CObject* data) {
    // Null or a record of another type fails the cast and leaves m_record as it was.
    if (auto* record = dynamic_cast<CQuoteModeData*>(data)) m_record.CopyFrom(*record);
}

void CQuoteModeToolDlg::DoDataExchange(CDataExchange* pDX) {
    CShownModeToolDlg::DoDataExchange(pDX);
    // Attaches the member to the dialog's window; InitControls works on both members, so this
    // exchange has to come first.
    DDX_Control(pDX, 1101, m_left);
    DDX_Control(pDX, 1102, m_right);
}

void CQuoteModeToolDlg::InitControls() {
    // Item height 16 for the selection field and for the list's items.
    if (HWND combo = ::GetDlgItem(m_hWnd, 1275)) {
        ::SendMessage(combo, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), 16);
        ::SendMessage(combo, CB_SETITEMHEIGHT, 0, 16);
    }
    m_left.SetBitmap(kModeToolButtonBitmap, 16, 16, 5, kModeToolButtonMask);
    m_left.SetDisplayStyle(16, TRUE);
    m_right.SetBitmap(kModeToolButtonBitmap, 16, 16, 6, kModeToolButtonMask);
    m_right.SetDisplayStyle(16, TRUE);
    CShownModeToolDlg::InitControls();
}

const CStripControls::List& CQuoteModeToolDlg::GetPlainControls() const {
    using Kind = CStripControls::Kind;
    // Built once and shared by all instances, so the returned reference stays valid; 1101 and
    // 1102, bound to members, are not listed.
    static const CStripControls::List controls = {
        {651, Kind::Label}, {1121, Kind::Edit}, {741, Kind::Button}, {742, Kind::Button}, {1275, Kind::Combo}};
    return controls;
}

const std::vector<int>& CQuoteModeToolDlg::GetStretchedControls() const {
    static const std::vector<int> ids = {1121, 741, 742, 1101, 1102};
    return ids;
}
