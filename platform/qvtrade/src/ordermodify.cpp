// The order-change dialogs: the order as it stands, one field for its new
// quantity or price, checked before the dialog closes.
#include "qvtrade/ordermodify.h"

#include "qvtrade/orderutil.h"
#include "win32/dlgtemplate.h"
#include "win32/encoding.h"
#include "win32/msgbox.h"

#include <cstdlib>

// Static, so one value is shared by all dialogs of this class.
int COrderModifyFutOpt::m_nModifyType = 1;

namespace {

CString Load(UINT id) {
    CString s;
    s.LoadString(id);
    return s;
}

bool IsStock(int deal) { return deal == VT_DEAL_STOCK || deal == VT_DEAL_EMERGING; }

// Lots, single shares (odd lots and overseas stocks) or contracts.
CString UnitWord(const COrder& o) {
    // Overseas has to be tested first: IsStock is false for it, and it would otherwise be labelled
    // in contracts.
    if (o.DealType == VT_DEAL_OVERSEAS)
        return Load(57791);
    return Load(!IsStock(o.DealType) ? 57790 : o.GetVolUnit() > 1 ? 57789 : 57791);
}

} // namespace

// Template id 0 because the layout is built in LoadDialogTemplate. The order is not copied: the
// dialog reads and changes the caller's object, which must outlive it.
COrderModifyBase::COrderModifyBase(COrder* order, CWnd* parent, bool price)
    : CDialog(0u, parent), m_order(order), m_price(price) {}

BOOL COrderModifyBase::LoadDialogTemplate(DlgTemplateEx& t) {
    const bool simplified = win32::GetACP() == CP_GB2312;
    t = DlgTemplateEx{};
    t.caption = Load(m_price ? 57782 : 57781).str();
    t.font = simplified ? "宋体" : "新細明體";
    t.pointSize = 9;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
    t.cx = 200;
    t.cy = 84;
    auto item = [](const char* cls, int id, int x, int y, int cx, int cy, DWORD style, const CString& text) {
        return DlgItem(cls, id, x, y, cx, cy, style, text.str());
    };
    // One layout serves both dialogs. The quantity field takes digits only, while the price field
    // must also accept a decimal point and so goes without ES_NUMBER.
    t.items = {
        item("Static", IDC_VTMOD_SUMMARY, 8, 6, 184, 36, SS_LEFT | SS_NOPREFIX, CString()),
        item("Static", -1, 8, 48, 44, 9, SS_LEFT, Load(m_price ? 57798 : 57797)),
        item("Edit", IDC_VTMOD_NEW, 54, 46, 60, 12,
             ES_AUTOHSCROLL | ES_RIGHT | WS_BORDER | WS_TABSTOP | (m_price ? 0 : ES_NUMBER), CString()),
        item("Static", -1, 118, 48, 20, 9, SS_LEFT, m_price ? CString() : UnitWord(*m_order)),
        item("Button", IDOK, 88, 64, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP, Load(57799)),
        item("Button", IDCANCEL, 142, 64, 50, 14, WS_TABSTOP, Load(57800)),
    };
    return TRUE;
}

BOOL COrderModifyBase::OnInitDialog() {
    CDialog::OnInitDialog();
    const COrder& o = *m_order;
    VTPriceRule rule = CTradeUtility::GetPriceRule(o);
    const int unit = o.GetVolUnit();
    // What is still open, in single units; the summary divides it by the unit, so 3000 shares of a
    // lot-traded stock show as 3.
    const std::int64_t current = o.Vol - o.MatchVol - o.CancelVol;
    CString kind;
    CTradeFormatUtil::FormatGTCType(o.PT, o.Cond, kind);
    CString summary;
    summary.Format("%s %s    %s %s\n%s %s  %s\n%s %lld %s    %s %s", Load(57784).GetString(), o.Account.GetString(),
                   Load(57794).GetString(), o.OrderNo.GetString(), CTradeFormatUtil::FormatSideString(o.BS).GetString(),
                   o.FormatSymbolString(1).GetString(), kind.GetString(), Load(57795).GetString(),
                   static_cast<long long>(current / unit), UnitWord(o).GetString(), Load(57796).GetString(),
                   o.PT == VT_PT_MARKET ? Load(57777).GetString() : o.Price.Text(rule.decimals).c_str());
    SetDlgItemText(IDC_VTMOD_SUMMARY, summary);
    CString start;
    // A price change starts from the current price, a quantity change from an empty field.
    if (m_price)
        start = o.Price.Text(rule.decimals).c_str();
    SetDlgItemText(IDC_VTMOD_NEW, start);
    // Selecting the whole text lets typing replace it. Returning FALSE below keeps the dialog
    // manager from moving the focus away again.
    if (CWnd* e = GetDlgItem(IDC_VTMOD_NEW)) {
        e->SetFocus();
        e->SendMessage(EM_SETSEL, 0, -1);
    }
    return FALSE;   // the focus is set
}

// Checks the entry and writes to the order only when it passes: Price for a price change, NewVol
// for a quantity change. Vol itself stays as it is.
void COrderModifyBase::OnOK() {
    COrder& o = *m_order;
    CString text;
    GetDlgItemText(IDC_VTMOD_NEW, text);
    text.Trim();
    int code = VT_CHECK_OK;
    if (m_price) {
        VTPrice price;
        // Unreadable text is reported before the order type, and only a limit order gets as far as
        // the price rule.
        if (!VTPrice::FromText(text.str(), &price))
            code = VT_CHECK_NO_PRICE;
        else if (o.PT != VT_PT_LIMIT)
            code = VT_CHECK_BAD_PRICE_TYPE;
        else
            code = CTradeUtility::CheckPrice(price, CTradeUtility::GetPriceRule(o));
        if (code == VT_CHECK_OK) {
            o.Price = price;
        }
    } else {
        char* end = nullptr;
        long long n = std::strtoll(text, &end, 10);
        const std::int64_t current = o.Vol - o.MatchVol - o.CancelVol;
        // The quantity can only be reduced: with 3000 shares open in lots of 1000, entering 2
        // stores 2000, while 3 is refused as not less. The cap of 1000000 is tested before the
        // multiplication and keeps the product small.
        if (text.IsEmpty() || !end || *end != '\0' || n <= 0 || n > 1000000)
            code = VT_CHECK_NO_QUANTITY;
        else if (n * o.GetVolUnit() >= current)
            code = VT_CHECK_NOT_LESS;
        if (code == VT_CHECK_OK)
            o.NewVol = n * o.GetVolUnit();
    }
    // Returning before CDialog::OnOK keeps the dialog open, with the focus back in the field for
    // another try.
    if (code != VT_CHECK_OK) {
        MessageBox(COrderUtil::OrderCheckErrorString(code), Load(m_price ? 57782 : 57781), MB_OK | MB_ICONEXCLAMATION);
        if (CWnd* e = GetDlgItem(IDC_VTMOD_NEW))
            e->SetFocus();
        return;
    }
    CDialog::OnOK();
}
