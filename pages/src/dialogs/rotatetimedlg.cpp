// The rotation dialog: off, or every n seconds.
#include "pages/dialogs/rotatetimedlg.h"

#include "dizi/qvspinbox.h"

#include <algorithm>

CRotateTimeDlg::CRotateTimeDlg(CWnd* parent, BOOL rotate, int seconds)
    : CDialog(kRotateTimeDialog, parent), m_bRotate(rotate ? TRUE : FALSE), m_nSeconds(seconds),
      m_spin(std::make_unique<CQVSpinBox>())
{
}

CRotateTimeDlg::~CRotateTimeDlg() = default;

BOOL CRotateTimeDlg::OnInitDialog()
{
    CDialog::OnInitDialog();  // runs the exchange, which subclasses the spin box
    ::CheckRadioButton(m_hWnd, kRotateTimeOff, kRotateTimeOn, m_bRotate ? kRotateTimeOn : kRotateTimeOff);
    m_spin->SetRange(kRotateTimeMin, kRotateTimeMax);
    m_spin->SetDP(0);
    m_spin->SetUseInnerMinMax(TRUE);
    m_spin->SetUsePrecision(TRUE);
    // A stored interval outside the range shows as its nearest bound.
    m_spin->SetValue(std::clamp(m_nSeconds, kRotateTimeMin, kRotateTimeMax));
    return TRUE;
}

void CRotateTimeDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_SpinBox(pDX, kRotateTimeSeconds, *m_spin, kRotateTimeMin, kRotateTimeMax, 0, m_nSeconds);
    DDV_MinMaxSpinBox(pDX, kRotateTimeSeconds, *m_spin, kRotateTimeMin, kRotateTimeMax, 0, m_nSeconds);
}

void CRotateTimeDlg::OnOK()
{
    m_bRotate = IsDlgButtonChecked(kRotateTimeOff) ? FALSE : TRUE;
    CDialog::OnOK();
}
