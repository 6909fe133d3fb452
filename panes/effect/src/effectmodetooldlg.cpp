// The performance pane's tool strip (see effectmodetooldlg.h).
#include "panes/effect/effectmodetooldlg.h"

#include "common/menu/menuconfig_text.h"
#include "win32/dlg.h"

// Builds the performance pane's tool strip. DoDataExchange binds the six icon buttons and the
// frequency button to their members; InitControls then fills the menu and sets the bitmaps, so the
// binding has to come first. OnCommand handles the button's click, and two lists hand out the
// control ids.
IMPLEMENT_DYNCREATE(CPerformanceModeToolDlg, CShownModeToolDlg)

void CPerformanceModeToolDlg::SetModeData(CObject* data) {
    // A null pointer or an object of another type fails the cast and leaves m_record as it was.
    if (auto* record = dynamic_cast<CEffectModeData*>(data)) m_record.CopyFrom(*record);
}

void CPerformanceModeToolDlg::DoDataExchange(CDataExchange* pDX) {
    CShownModeToolDlg::DoDataExchange(pDX);
    for (int i = 0; i < 6; ++i) DDX_Control(pDX, 1101 + i, m_icons[i]);
    DDX_Control(pDX, kFreqButton, m_freq);
}

void CPerformanceModeToolDlg::InitControls() {
    m_freq.ResetMenu();
    // Items 1 to 6 take the strings 41015 to 41020: item 1 gives 41014 + 1.
    for (UINT item = 1; item <= 6; ++item) m_freq.GetMenu().AppendMenu(MF_STRING, item, menutext::LoadText(41014 + item));
    for (CQVIconButton& icon : m_icons) {
        icon.SetBitmap(kModeToolButtonBitmap, 16, 16, 2, kModeToolButtonMask);
        icon.SetDisplayStyle(2, TRUE);
    }
    CShownModeToolDlg::InitControls();
}

BOOL CPerformanceModeToolDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    // The frequency drop-down shows its menu; the choice changes nothing.
    if (LOWORD(wParam) == kFreqButton && HIWORD(wParam) == BN_CLICKED) {
        m_freq.ShowMenu(this);
        return TRUE;
    }
    return CShownModeToolDlg::OnCommand(wParam, lParam);
}

const CStripControls::List& CPerformanceModeToolDlg::GetPlainControls() const {
    using Kind = CStripControls::Kind;
    static const CStripControls::List controls = {{1121, Kind::Edit}, {1122, Kind::Edit}, {1123, Kind::Edit},
                                                  {1124, Kind::Edit}, {1125, Kind::Edit}, {1126, Kind::Edit}};
    return controls;
}

const std::vector<int>& CPerformanceModeToolDlg::GetStretchedControls() const {
    static const std::vector<int> ids = {1121, 1122, 1123, 1124, 1125, 1126, 1101, 1102, 1103, 1104, 1105, 1106, 741};
    return ids;
}
