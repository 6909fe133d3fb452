#pragma once
// The order and fill notification settings (template 386), kept in the
// per-user settings store and under the user's registry key "Settings":
// - 1199 "ActReportAuto" bit 2: a pop-up card for reports, with 1200 for
//   order reports and 1201 for fill reports ("ActReportWarn" bits 1 and 2);
//   1199 follows the pair and clearing it clears both;
// - 1198 "ActReportAuto" bit 8: the report windows come forward by themselves;
// - 6686 "ActReportSound": the report sound;
// - 1202 "ActReportLight": fills flash the trade icon with a balloon;
// - 1203 "ActReportAutoClose": the cards close by themselves.
// OK with pop-ups on but neither kind chosen is refused (message 43530).
#include "win32/dlg.h"

class CActReportSettingDlg : public CDialog {
public:
    enum : UINT { kTemplate = 386 };
    enum : int {
        kRaiseBox = 1198, kPopupBox = 1199, kOrderBox = 1200, kFillBox = 1201, kLightBox = 1202,
        kAutoCloseBox = 1203, kSoundBox = 6686,
    };
    explicit CActReportSettingDlg(CWnd* parent = nullptr) : CDialog(kTemplate, parent) {}

    BOOL OnInitDialog() override;
    void OnOK() override;

    void OnPopupClicked();
    void OnKindClicked();

protected:
    DECLARE_MESSAGE_MAP()

private:
    BOOL Checked(int id) const { return IsDlgButtonChecked(id) == BST_CHECKED; }
    void Check(int id, BOOL on) { CheckDlgButton(id, on ? BST_CHECKED : BST_UNCHECKED); }
};
