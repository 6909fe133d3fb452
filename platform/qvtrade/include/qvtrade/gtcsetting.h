#pragma once
// The good-till setting of an overseas order (CDealMgr::GTCSettingDlg): a
// modal dialog on one order that takes how long it works (for the day, or
// till a date the customer gives), its price type and price and its quantity
// in shares. OK (IDOK) means the values were checked and written into the
// order: TT VT_TT_GTC with GTCRule 1 and the date in GTCParam2 for an order
// good till a date, otherwise TT VT_TT_CASH, GTCRule 0 and no date. A value
// that would be refused is worded in a message box and the dialog stays.
#include "qvtrade/order.h"
#include "win32/dlg.h"

enum : int {
    IDC_VTGTC_SUMMARY = 2401,
    IDC_VTGTC_RULE = 2402,
    IDC_VTGTC_DATE = 2403,
    IDC_VTGTC_PRICETYPE = 2404,
    IDC_VTGTC_PRICE = 2405,
    IDC_VTGTC_QTY = 2406,
};

// The good-till rules of an overseas order (COrder::GTCRule).
enum : int {
    VT_GTC_RULE_DAY = 0,        // works for the trading day
    VT_GTC_RULE_DATE = 1,       // works till GTCParam2
    VT_GTC_RULE_CANCEL = 2,     // works till cancelled (not offered: the broker needs a date)
};

class CGTCSettingDlg : public CDialog {
public:
    CGTCSettingDlg(COrder* order, CWnd* parent);

    // A date as the customer types it ("2027/1/5", "2027-01-05", "20270105")
    // as yyyymmdd; 0 when it is no day of the calendar.
    static long ParseDate(const CString& text);

protected:
    BOOL LoadDialogTemplate(DlgTemplateEx& out) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void UpdateEnabled();
    void Refuse(const CString& text, int field);

    COrder* m_order;
};
