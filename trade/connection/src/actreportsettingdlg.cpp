// The order and fill notification settings dialog.
#include "trade/connection/actreportsettingdlg.h"

#include "common/base/appwnd.h"
#include "info/usersettings.h"
#include "zirevu/regconfig.h"

namespace {

constexpr UINT IDS_NO_KIND = 43530;
constexpr char kSection[] = "Settings";

} // namespace

BEGIN_MESSAGE_MAP(CActReportSettingDlg, CDialog)
    ON_BN_CLICKED(CActReportSettingDlg::kPopupBox, OnPopupClicked)
    ON_BN_CLICKED(CActReportSettingDlg::kOrderBox, OnKindClicked)
    ON_BN_CLICKED(CActReportSettingDlg::kFillBox, OnKindClicked)
END_MESSAGE_MAP()

BOOL CActReportSettingDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    CUserSettings* settings = GetUserSettingStore();
    const int automatic = settings ? settings->GetActReportAuto() : 0;
    const int warn = settings ? settings->GetActReportWarn() : 0;
    Check(kSoundBox, settings && settings->GetActReportSound() != 0);
    Check(kLightBox, settings && settings->GetActReportLight() != 0);
    Check(kAutoCloseBox, settings && settings->GetActReportAutoClose() != 0);
    Check(kRaiseBox, (automatic & 8) != 0);
    const BOOL popup = (automatic & 2) != 0;
    const BOOL anyKind = (warn & 3) != 0;
    if (popup != anyKind) {
        // stored values that do not fit together: everything on
        Check(kPopupBox, TRUE);
        Check(kOrderBox, TRUE);
        Check(kFillBox, TRUE);
    } else {
        Check(kPopupBox, popup);
        Check(kOrderBox, (warn & 1) != 0);
        Check(kFillBox, (warn & 2) != 0);
    }
    return TRUE;
}

void CActReportSettingDlg::OnPopupClicked()
{
    if (Checked(kPopupBox))
        return;
    Check(kOrderBox, FALSE);
    Check(kFillBox, FALSE);
}

void CActReportSettingDlg::OnKindClicked() { Check(kPopupBox, Checked(kOrderBox) || Checked(kFillBox)); }

void CActReportSettingDlg::OnOK()
{
    if (Checked(kPopupBox) && !Checked(kOrderBox) && !Checked(kFillBox)) {
        ShowMessageId(this, IDS_NO_KIND);
        return;
    }
    const struct {
        const char* name;
        int value;
        void (CUserSettings::*set)(int);
    } values[] = {
        {"ActReportAuto", (Checked(kPopupBox) ? 2 : 0) | (Checked(kRaiseBox) ? 8 : 0), &CUserSettings::SetActReportAuto},
        {"ActReportSound", Checked(kSoundBox) ? 1 : 0, &CUserSettings::SetActReportSound},
        {"ActReportLight", Checked(kLightBox) ? 1 : 0, &CUserSettings::SetActReportLight},
        {"ActReportAutoClose", Checked(kAutoCloseBox) ? 1 : 0, &CUserSettings::SetActReportAutoClose},
        {"ActReportWarn", (Checked(kOrderBox) ? 1 : 0) | (Checked(kFillBox) ? 2 : 0), &CUserSettings::SetActReportWarn},
    };
    CUserSettings* settings = GetUserSettingStore();
    CQvcRegMgr reg(KEY_WRITE);
    for (const auto& v : values) {
        if (settings)
            (settings->*v.set)(v.value);
        reg.WriteProfileDword(kSection, v.name, static_cast<DWORD>(v.value));
    }
    CDialog::OnOK();
}
