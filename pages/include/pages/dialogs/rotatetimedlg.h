#pragma once
// The rotation dialog (template 25183): whether tabs rotate and every how
// many seconds (3 to 180). The page view opens it for its page tabs, a pane
// frame for the tabs of its area; after OK the caller stores the switch and
// the interval and starts or stops its timer.
#include "win32/dlg.h"

#include <memory>

class CQVSpinBox;

inline constexpr UINT kRotateTimeDialog = 25183;
inline constexpr int kRotateTimeOff = 1178;      // radio: no rotation
inline constexpr int kRotateTimeOn = 1179;       // radio: rotate every n seconds
inline constexpr int kRotateTimeSeconds = 1121;  // spin box: the seconds
inline constexpr int kRotateTimeMin = 3;
inline constexpr int kRotateTimeMax = 180;

class CRotateTimeDlg : public CDialog {
public:
    CRotateTimeDlg(CWnd* parent, BOOL rotate, int seconds);
    ~CRotateTimeDlg() override;

    BOOL GetRotate() const { return m_bRotate; }
    int GetSeconds() const { return m_nSeconds; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    BOOL m_bRotate;
    int m_nSeconds;
    std::unique_ptr<CQVSpinBox> m_spin;
};
