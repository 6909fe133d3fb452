// The good-till setting of an overseas order: the rule and its date, the
// price type, price and quantity, checked before the dialog closes.
#include "qvtrade/gtcsetting.h"

#include "qvtrade/dealmgr.h"
#include "qvtrade/orderutil.h"
#include "qvtrade/servertime.h"
#include "win32/afxdlgs.h"
#include "win32/dlgtemplate.h"
#include "win32/encoding.h"
#include "win32/msgbox.h"

#include <cstdlib>
#include <ctime>

namespace {

CString Load(UINT id) {
    CString s;
    s.LoadString(id);
    return s;
}

constexpr UINT kStrCaption = 57811;
constexpr UINT kStrRule = 57812;
constexpr UINT kStrDate = 57813;
constexpr UINT kStrDateHint = 57814;

HWND Ctl(const CWnd* dlg, int id) { return ::GetDlgItem(dlg->GetSafeHwnd(), id); }

int ComboValue(HWND c, int fallback) {
    const int i = c ? static_cast<int>(::SendMessage(c, CB_GETCURSEL, 0, 0)) : -1;
    return i < 0 ? fallback : static_cast<int>(::SendMessage(c, CB_GETITEMDATA, static_cast<WPARAM>(i), 0));
}

void ComboFill(HWND c, const std::vector<std::pair<CString, int>>& items, int select) {
    if (!c)
        return;
    ::SendMessage(c, CB_RESETCONTENT, 0, 0);
    for (const auto& [text, value] : items) {
        const int i = static_cast<int>(::SendMessage(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.GetString())));
        ::SendMessage(c, CB_SETITEMDATA, static_cast<WPARAM>(i), static_cast<LPARAM>(value));
        if (value == select)
            ::SendMessage(c, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
    }
    if (::SendMessage(c, CB_GETCURSEL, 0, 0) < 0)
        ::SendMessage(c, CB_SETCURSEL, 0, 0);
}

bool IsCalendarDate(long d) {
    const int y = static_cast<int>(d / 10000), m = static_cast<int>(d / 100 % 100), day = static_cast<int>(d % 100);
    if (y < 1900 || y > 9999 || m < 1 || m > 12 || day < 1)
        return false;
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return day <= kDays[m - 1] + (m == 2 && leap ? 1 : 0);
}

// The server's day (the machine's before the first server-time notice).
long Today() { return VTToday(); }

} // namespace

CGTCSettingDlg::CGTCSettingDlg(COrder* order, CWnd* parent) : CDialog(0u, parent), m_order(order) {}

long CGTCSettingDlg::ParseDate(const CString& textIn) {
    CString text = textIn;
    text.Trim();
    if (text.IsEmpty())
        return 0;
    long parts[3] = {};
    int n = 0;
    const char* p = text.GetString();
    bool digitsOnly = true;
    for (const char* q = p; *q; ++q)
        if (*q < '0' || *q > '9')
            digitsOnly = false;
    if (digitsOnly) {
        if (text.GetLength() != 8)
            return 0;
        const long d = std::strtol(p, nullptr, 10);
        return IsCalendarDate(d) ? d : 0;
    }
    while (*p && n < 3) {
        if (*p < '0' || *p > '9')
            return 0;
        char* end = nullptr;
        const long v = std::strtol(p, &end, 10);
        if (end - p > 4)
            return 0;
        parts[n++] = v;
        p = end;
        if (*p == '/' || *p == '-' || *p == '.')
            ++p;
        else if (*p)
            return 0;
    }
    if (n != 3 || *p)
        return 0;
    const long d = parts[0] * 10000 + parts[1] * 100 + parts[2];
    return parts[1] <= 12 && parts[2] <= 31 && IsCalendarDate(d) ? d : 0;
}

BOOL CGTCSettingDlg::LoadDialogTemplate(DlgTemplateEx& t) {
    const bool simplified = win32::GetACP() == CP_GB2312;
    t = DlgTemplateEx{};
    t.caption = Load(kStrCaption).str();
    t.font = simplified ? "宋体" : "新細明體";
    t.pointSize = 9;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
    t.cx = 180;
    t.cy = 116;
    auto item = [](const char* cls, int id, int x, int y, int cx, int cy, DWORD style, const CString& text = {}) {
        return DlgItem(cls, id, x, y, cx, cy, style, text.str());
    };
    const DWORD list = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
    const DWORD edit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
    t.items = {
        item("Static", IDC_VTGTC_SUMMARY, 8, 6, 164, 9, SS_LEFT | SS_NOPREFIX, CString()),
        item("Static", -1, 8, 24, 40, 9, SS_LEFT, Load(kStrRule)),
        item("ComboBox", IDC_VTGTC_RULE, 50, 22, 122, 60, list),
        item("Static", -1, 8, 42, 40, 9, SS_LEFT, Load(kStrDate)),
        item("Edit", IDC_VTGTC_DATE, 50, 40, 64, 12, edit),
        item("Static", -1, 118, 42, 54, 9, SS_LEFT, Load(kStrDateHint)),
        item("Static", -1, 8, 60, 40, 9, SS_LEFT, Load(57787)),
        item("ComboBox", IDC_VTGTC_PRICETYPE, 50, 58, 40, 60, list),
        item("Edit", IDC_VTGTC_PRICE, 94, 58, 78, 12, edit | ES_RIGHT),
        item("Static", -1, 8, 78, 40, 9, SS_LEFT, Load(57786)),
        item("Edit", IDC_VTGTC_QTY, 50, 76, 64, 12, edit | ES_NUMBER | ES_RIGHT),
        item("Static", -1, 118, 78, 20, 9, SS_LEFT, Load(57791)),
        item("Button", IDOK, 68, 96, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP, Load(57799)),
        item("Button", IDCANCEL, 122, 96, 50, 14, WS_TABSTOP, Load(57800)),
    };
    return TRUE;
}

BOOL CGTCSettingDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    const COrder& o = *m_order;
    CString summary;
    summary.Format("%s %s (%s)    %s %s", CTradeFormatUtil::FormatSideString(o.BS).GetString(),
                   o.FormatSymbolString(0).GetString(), CTradeUtility::OverseasMarket(o).GetString(),
                   Load(57784).GetString(), o.Account.GetString());
    SetDlgItemText(IDC_VTGTC_SUMMARY, summary);
    const int rule = o.TT == VT_TT_GTC ? VT_GTC_RULE_DATE : VT_GTC_RULE_DAY;
    ComboFill(Ctl(this, IDC_VTGTC_RULE),
              {{CTradeFormatUtil::FormatGTCRule(VT_GTC_RULE_DAY), VT_GTC_RULE_DAY},
               {CTradeFormatUtil::FormatGTCRule(VT_GTC_RULE_DATE), VT_GTC_RULE_DATE}},
              rule);
    CString date;
    if (o.GoodTillDate())
        date.Format("%ld/%ld/%ld", o.GTCParam2 / 10000, o.GTCParam2 / 100 % 100, o.GTCParam2 % 100);
    SetDlgItemText(IDC_VTGTC_DATE, date);
    ComboFill(Ctl(this, IDC_VTGTC_PRICETYPE), {{Load(57776), VT_PT_LIMIT}, {Load(57777), VT_PT_MARKET}}, o.PT);
    const VTPriceRule priceRule = CTradeUtility::GetPriceRule(o);
    SetDlgItemText(IDC_VTGTC_PRICE, o.Price.IsZero() ? CString() : CString(o.Price.Text(priceRule.decimals).c_str()));
    CString qty;
    if (o.Vol > 0)
        qty.Format("%lld", static_cast<long long>(o.Vol));
    SetDlgItemText(IDC_VTGTC_QTY, qty);
    UpdateEnabled();
    if (CWnd* c = GetDlgItem(IDC_VTGTC_RULE))
        c->SetFocus();
    return FALSE;   // the focus is set
}

void CGTCSettingDlg::UpdateEnabled() {
    if (HWND d = Ctl(this, IDC_VTGTC_DATE))
        ::EnableWindow(d, ComboValue(Ctl(this, IDC_VTGTC_RULE), VT_GTC_RULE_DAY) == VT_GTC_RULE_DATE);
    if (HWND p = Ctl(this, IDC_VTGTC_PRICE))
        ::EnableWindow(p, ComboValue(Ctl(this, IDC_VTGTC_PRICETYPE), VT_PT_LIMIT) == VT_PT_LIMIT);
}

BOOL CGTCSettingDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    if (HIWORD(wParam) == CBN_SELCHANGE && (id == IDC_VTGTC_RULE || id == IDC_VTGTC_PRICETYPE)) {
        UpdateEnabled();
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CGTCSettingDlg::Refuse(const CString& text, int field) {
    MessageBox(text, Load(kStrCaption), MB_OK | MB_ICONEXCLAMATION);
    if (CWnd* w = GetDlgItem(field))
        w->SetFocus();
}

void CGTCSettingDlg::OnOK() {
    COrder o = *m_order;
    const int rule = ComboValue(Ctl(this, IDC_VTGTC_RULE), VT_GTC_RULE_DAY);
    long date = 0;
    if (rule == VT_GTC_RULE_DATE) {
        CString text;
        GetDlgItemText(IDC_VTGTC_DATE, text);
        date = ParseDate(text);
        // From the trading day on (today's date when the order has none yet).
        const long first = o.TDate > 0 ? o.TDate : Today();
        if (!date || date < first) {
            Refuse(COrderUtil::OrderCheckErrorString(VT_CHECK_BAD_GTC_DATE), IDC_VTGTC_DATE);
            return;
        }
    }
    o.PT = ComboValue(Ctl(this, IDC_VTGTC_PRICETYPE), VT_PT_LIMIT);
    CString text;
    if (o.PT == VT_PT_LIMIT) {
        GetDlgItemText(IDC_VTGTC_PRICE, text);
        text.Trim();
        VTPrice price;
        if (!VTPrice::FromText(text.str(), &price)) {
            Refuse(COrderUtil::OrderCheckErrorString(VT_CHECK_NO_PRICE), IDC_VTGTC_PRICE);
            return;
        }
        const int code = CTradeUtility::CheckPrice(price, CTradeUtility::GetPriceRule(o));
        if (code != VT_CHECK_OK) {
            Refuse(COrderUtil::OrderCheckErrorString(code), IDC_VTGTC_PRICE);
            return;
        }
        o.Price = price;
    } else {
        o.Price = VTPrice();
    }
    GetDlgItemText(IDC_VTGTC_QTY, text);
    text.Trim();
    char* end = nullptr;
    const long long qty = std::strtoll(text, &end, 10);
    if (text.IsEmpty() || !end || *end != '\0' || qty <= 0 || qty >= 1000000) {
        Refuse(COrderUtil::OrderCheckErrorString(VT_CHECK_NO_QUANTITY), IDC_VTGTC_QTY);
        return;
    }
    o.Vol = qty;
    if (rule == VT_GTC_RULE_DATE) {
        o.TT = VT_TT_GTC;
        o.GTCRule = VT_GTC_RULE_DATE;
        o.GTCParam2 = date;
    } else {
        if (o.TT == VT_TT_GTC)
            o.TT = VT_TT_CASH;
        o.GTCRule = VT_GTC_RULE_DAY;
        o.GTCParam2 = VT_GTC_NO_DATE;
    }
    *m_order = o;
    CDialog::OnOK();
}

int CDealMgr::GTCSettingDlg(COrder* order, CWnd* parent) {
    if (!order || order->DealType != VT_DEAL_OVERSEAS)
        return 0;
    CGTCSettingDlg dlg(order, parent);
    return qvDoModal(&dlg) == IDOK ? 1 : 0;
}
