// The date-picker dialog.
#include "dizi/selectdate.h"

#include "win32/commctrl.h"
#include "win32/ctrl.h"
#include "win32/dlg.h"
#include "win32/dlgtemplate.h"
#include "win32/encoding.h"
#include "dlgbuttons.h"

namespace {

// Shows a small modal dialog with one date control and hands the chosen day back through the
// caller's CTime. qvSelectDate copies the date into the dialog, which loads the control from
// m_date when it opens and stores the choice in m_date on OK. The caller's value changes only
// after DoModal returns IDOK, so a cancelled dialog or one that cannot be created leaves it as it
// was and returns FALSE.
class CSelectDateDlg : public CDialog {
public:
    explicit CSelectDateDlg(const CTime& date) : m_date(date) {}
    CTime m_date;

protected:
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        SYSTEMTIME st{};
        st.wYear = static_cast<WORD>(m_date.GetYear());
        st.wMonth = static_cast<WORD>(m_date.GetMonth());
        st.wDay = static_cast<WORD>(m_date.GetDay());
        ::SendDlgItemMessage(m_hWnd, kSelectDateControl, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&st));
        return TRUE;
    }
    void OnOK() override {
        SYSTEMTIME st{};
        // The control supplies the day and m_date keeps its time: 5 March 14:30 with the 9th
        // picked becomes 9 March 14:30. An answer other than GDT_VALID leaves m_date unchanged.
        if (::SendDlgItemMessage(m_hWnd, kSelectDateControl, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st)) ==
            GDT_VALID)
            m_date = CTime(st.wYear, st.wMonth, st.wDay, m_date.GetHour(), m_date.GetMinute(), m_date.GetSecond());
        CDialog::OnOK();
    }
};

DlgTemplateEx Template() {
    const bool simplified = win32::GetACP() == CP_GB2312;
    DlgTemplateEx t;
    t.caption = simplified ? "选择日期" : "選擇日期";
    t.font = simplified ? "宋体" : "新細明體";
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
    t.cx = 150;
    t.cy = 56;
    DlgItemTemplateEx date;
    date.className = DATETIMEPICK_CLASS;
    date.id = kSelectDateControl;
    date.style = WS_VISIBLE | WS_TABSTOP | DTS_SHORTDATEFORMAT;
    date.x = 10;
    date.y = 10;
    date.cx = 130;
    date.cy = 14;
    const auto [ok, cancel] = dizi::DefaultAndCancelButtons(simplified ? "确定" : "確定", 36, 34);
    t.items = {date, ok, cancel};
    return t;
}

} // namespace

BOOL qvSelectDate(CTime& date, CWnd* parent) {
    CSelectDateDlg dlg(date);
    if (!dlg.InitModalIndirect(Template(), parent)) return FALSE;
    if (dlg.DoModal() != IDOK) return FALSE;
    date = dlg.m_date;
    return TRUE;
}
