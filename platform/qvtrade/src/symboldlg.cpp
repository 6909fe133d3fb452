// The contract pickers: a search edit and a list of the quote layer's
// contracts per leg, the legs' sides, OK only with every leg chosen.
#include "qvtrade/symboldlg.h"

#include "quote/vdapi.h"
#include "qvstock/qvdefs.h"
#include "win32/afxdlgs.h"
#include "win32/dlgtemplate.h"
#include "win32/encoding.h"

#include <algorithm>

namespace {

CString Load(UINT id) {
    CString s;
    s.LoadString(id);
    return s;
}

constexpr UINT kStrCaption = 59782;
constexpr UINT kStrCaptionLegs = 59783;
constexpr UINT kStrCode = 59784;
constexpr UINT kStrLeg1 = 59785;
constexpr UINT kStrLeg2 = 59786;
constexpr UINT kStrSide = 59787;
constexpr UINT kStrChoose = 59788;
constexpr UINT kStrSameLeg = 59789;
constexpr UINT kStrAccount = 57816;
constexpr UINT kStrBuy = 57819;
constexpr UINT kStrSell = 57820;

// The two values of SymbolInfo::value that the search accepts; records with another value are
// passed over.
constexpr short kTypeFutures = 6;
constexpr short kTypeOption = 9;

HWND Ctl(const CWnd* dlg, int id) { return ::GetDlgItem(dlg->GetSafeHwnd(), id); }

// Control ids by leg, 0 for the first and 1 for the second, so that the same code serves both.
const int kEdit[2] = {IDC_VTSYM_EDIT1, IDC_VTSYM_EDIT2};
const int kList[2] = {IDC_VTSYM_LIST1, IDC_VTSYM_LIST2};
const int kSide[2] = {IDC_VTSYM_SIDE1, IDC_VTSYM_SIDE2};

// A futures month contract code: letters, a month letter A to L and a year
// digit ("TXFK6"), not a continuous month ("TX00").
bool IsMonthContract(const CString& id) {
    // For "TXFK6.TF" the code is "TXFK6": four letters, then K in the month place and 6 as the
    // year digit. "TXF00" fails because the character before the last is a digit. Lower case
    // letters do not match.
    const int dot = id.ReverseFind('.');
    const CString code = dot > 0 ? id.Left(dot) : id;
    const int n = code.GetLength();
    if (n < 4 || n > 6)
        return false;
    for (int i = 0; i < n - 1; ++i)
        if (code[i] < 'A' || code[i] > 'Z')
            return false;
    return code[n - 2] >= 'A' && code[n - 2] <= 'L' && code[n - 1] >= '0' && code[n - 1] <= '9';
}

// What the search edit starts with for a contract: its product letters
// ("TXF" of "TXFK6.TF", "TXO" of "TXO17500K6.TF"), so the list shows the
// product's contracts with the contract itself chosen.
CString SearchStart(const CString& id) {
    const int dot = id.ReverseFind('.');
    const CString code = dot > 0 ? id.Left(dot) : id;
    int n = 0;
    while (n < code.GetLength() && code[n] >= 'A' && code[n] <= 'Z')
        ++n;
    // The month letter follows the product letters directly: "TXFK6" counts four leading letters
    // and drops one to give "TXF". In "TXO17500K6" the count already stops at the strike, so
    // nothing is dropped.
    if (IsMonthContract(id))
        --n;
    // A code that does not begin with a capital letter is used whole.
    return n > 0 ? code.Left(n) : code;
}

// Index 0 is buy and index 1 is sell, the order SideIsBuy depends on. A missing combo is skipped.
void SideFill(HWND c, bool buy) {
    if (!c)
        return;
    ::SendMessage(c, CB_RESETCONTENT, 0, 0);
    const CString texts[2] = {Load(kStrBuy), Load(kStrSell)};
    for (int i = 0; i < 2; ++i) {
        ::SendMessage(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(texts[i].GetString()));
        ::SendMessage(c, CB_SETITEMDATA, static_cast<WPARAM>(i), i == 0 ? 'B' : 'S');
    }
    ::SendMessage(c, CB_SETCURSEL, buy ? 0 : 1, 0);
}

// Only the sell entry gives false; a missing combo or one without a selection counts as buy.
bool SideIsBuy(HWND c) { return !c || ::SendMessage(c, CB_GETCURSEL, 0, 0) != 1; }

} // namespace

// Returns the contracts matching the text for one kind of deal, sorted by id. Deals 1 and 6 look
// for futures, 2 and 3 for options, and 6 accepts month contracts only. An unknown deal, blank
// text or a failed query gives an empty list.
std::vector<CSymbolInfoFutOpt> FindTradeContracts(int deal, const CString& text, int limit) {
    std::vector<CSymbolInfoFutOpt> out;
    CString needle = text;
    needle.Trim();
    short type = 0;
    switch (deal) {
    case 1:
    case 6: type = kTypeFutures; break;
    case 2:
    case 3: type = kTypeOption; break;
    default: return out;
    }
    if (needle.IsEmpty())
        return out;
    void* records = nullptr;
    int count = 0;
    if (!VDFindSymbol2(needle, "", &records, &count, 0, 0) || !records) {
        VDFree(records);
        return out;
    }
    const auto* symbols = static_cast<const SymbolInfo*>(records);
    for (int i = 0; i < count; ++i) {
        const SymbolInfo& s = symbols[i];
        if (s.value != type)
            continue;
        CSymbolInfoFutOpt info;
        // The length is bounded by the array's size, so an id that fills its array without a
        // terminating zero is still read correctly. The name is handled the same way.
        info.id = CString(s.id, static_cast<int>(strnlen(s.id, sizeof s.id)));
        info.name = CString(s.name, static_cast<int>(strnlen(s.name, sizeof s.name)));
        info.symbolType = s.value;
        if (deal == 6 && !IsMonthContract(info.id))
            continue;
        // A calendar spread is picked as its two months; a continuous-month
        // alias ("TXF*1") is quoted, not traded.
        if (info.id.Find('/') >= 0 || info.id.Find('*') >= 0)
            continue;
        out.push_back(info);
    }
    VDFree(records);
    std::sort(out.begin(), out.end(), [](const CSymbolInfoFutOpt& a, const CSymbolInfoFutOpt& b) {
        return a.id.Compare(b.id) < 0;
    });
    // Cut after the sort, so the lowest ids are kept. A limit of zero or less means no limit.
    if (limit > 0 && static_cast<int>(out.size()) > limit)
        out.resize(static_cast<size_t>(limit));
    return out;
}

// The resource id is 0 because LoadDialogTemplate builds the layout in code. A leg count other
// than 2 becomes 1, which keeps leg indexes within the two-element arrays.
CSymbolSearchDlg::CSymbolSearchDlg(CWnd* parent, int deal, int nLegs, const CString& account)
    : CDialog(0u, parent), m_deal(deal), m_nLegs(nLegs == 2 ? 2 : 1), m_strAccount(account) {}

BOOL CSymbolSearchDlg::LoadDialogTemplate(DlgTemplateEx& t) {
    // The code page decides between a simplified and a traditional Chinese font face.
    const bool simplified = win32::GetACP() == CP_GB2312;
    t = DlgTemplateEx{};
    t.caption = Load(m_nLegs == 2 ? kStrCaptionLegs : kStrCaption).str();
    t.font = simplified ? "宋体" : "新細明體";
    t.pointSize = 9;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
    auto item = [](const char* cls, int id, int x, int y, int cx, int cy, DWORD style, const CString& text = {}) {
        return DlgItem(cls, id, x, y, cx, cy, style, text.str());
    };
    const DWORD edit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
    const DWORD list = LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | WS_TABSTOP;
    const DWORD drop = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
    const CString account = Load(kStrAccount) + m_strAccount;
    if (m_nLegs == 1) {
        // The leg's side, when asked for, on its own line above the buttons.
        const int buttons = m_bLegSide ? 168 : 150;
        // With the side row the buttons sit at 168 and the dialog is 188 units high; without it
        // they move up to 150 and the height is 170.
        t.cx = 200;
        t.cy = buttons + 20;
        t.items = {
            item("Static", IDC_VTSYM_ACCOUNT, 8, 6, 184, 9, SS_LEFT | SS_NOPREFIX, account),
            item("Static", -1, 8, 22, 40, 9, SS_LEFT, Load(kStrCode)),
            item("Edit", IDC_VTSYM_EDIT1, 50, 20, 142, 12, edit),
            item("ListBox", IDC_VTSYM_LIST1, 8, 38, 184, 104, list),
        };
        if (m_bLegSide) {
            t.items.push_back(item("Static", -1, 8, 152, 52, 9, SS_LEFT, Load(kStrSide)));
            t.items.push_back(item("ComboBox", IDC_VTSYM_SIDE1, 62, 150, 50, 60, drop));
        }
        t.items.push_back(item("Button", IDOK, 88, buttons, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP, Load(57799)));
        t.items.push_back(item("Button", IDCANCEL, 142, buttons, 50, 14, WS_TABSTOP, Load(57800)));
        return TRUE;
    }
    t.cx = 330;
    t.cy = 200;
    t.items = {item("Static", IDC_VTSYM_ACCOUNT, 8, 6, 314, 9, SS_LEFT | SS_NOPREFIX, account)};
    for (int leg = 0; leg < 2; ++leg) {
        // Each column is 154 wide: the first covers 8 to 162 and the second 168 to 322, inside a
        // dialog of 330.
        const int x = leg == 0 ? 8 : 168;
        t.items.push_back(item("Static", -1, x, 22, 154, 9, SS_LEFT, Load(leg == 0 ? kStrLeg1 : kStrLeg2)));
        t.items.push_back(item("Edit", kEdit[leg], x, 34, 154, 12, edit));
        t.items.push_back(item("ListBox", kList[leg], x, 50, 154, 96, list));
        t.items.push_back(item("ComboBox", kSide[leg], x, 150, 60, 60, drop));
    }
    // Deal 3 has a side for the combination as a whole, besides the side of each leg.
    if (m_deal == 3) {
        t.items.push_back(item("Static", -1, 8, 170, 50, 9, SS_LEFT, Load(kStrSide)));
        t.items.push_back(item("ComboBox", IDC_VTSYM_SIDE, 60, 168, 60, 60, drop));
    }
    t.items.push_back(item("Button", IDOK, 218, 180, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP, Load(57799)));
    t.items.push_back(item("Button", IDCANCEL, 272, 180, 50, 14, WS_TABSTOP, Load(57800)));
    return TRUE;
}

// Fills the controls from the members the caller set before showing the dialog. The edit gets its
// text before Refill, because Refill searches for what the edit contains.
BOOL CSymbolSearchDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    for (int leg = 0; leg < m_nLegs; ++leg) {
        SetDlgItemText(kEdit[leg], SearchStart(m_strInitial[leg]));
        Refill(leg);
        // A negative flag means that the caller gave no side: the first leg then starts as buy and
        // the second as sell. Otherwise 0 is sell and another value is buy.
        if (m_nLegs == 2)
            SideFill(Ctl(this, kSide[leg]), m_nFlag[leg] < 0 ? leg == 0 : m_nFlag[leg] != 0);
    }
    if (m_nLegs == 2 && m_deal == 3)
        SideFill(Ctl(this, IDC_VTSYM_SIDE), m_side != 'S');
    if (m_nLegs == 1 && m_bLegSide)
        SideFill(Ctl(this, IDC_VTSYM_SIDE1), m_side != 'S');
    if (CWnd* e = GetDlgItem(kEdit[0]))
        e->SetFocus();
    return FALSE;   // the focus is set
}

void CSymbolSearchDlg::Refill(int leg) {
    HWND list = Ctl(this, kList[leg]);
    if (!list)
        return;
    CString text;
    GetDlgItemText(kEdit[leg], text);
    // What was chosen stays chosen when the new list still holds it.
    CSymbolInfoFutOpt before;
    // Has to come before m_found is replaced, because the list's item data are indexes into the
    // old results.
    const BOOL had = Chosen(leg, before);
    m_found[leg] = FindTradeContracts(m_deal, text);
    ::SendMessage(list, LB_RESETCONTENT, 0, 0);
    int select = -1;
    for (size_t i = 0; i < m_found[leg].size(); ++i) {
        const CSymbolInfoFutOpt& c = m_found[leg][i];
        const int dot = c.id.ReverseFind('.');
        const CString line = (dot > 0 ? c.id.Left(dot) : c.id) + "  " + c.name;
        const int at = static_cast<int>(::SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.GetString())));
        ::SendMessage(list, LB_SETITEMDATA, static_cast<WPARAM>(at), static_cast<LPARAM>(i));
        // The caller's initial contract counts only while nothing is chosen. It may be given with
        // or without its suffix: "TXFK6" finds "TXFK6.TF".
        const CString& wanted = had ? before.id : m_strInitial[leg];
        if (select < 0 && !wanted.IsEmpty() &&
            (c.id.CompareNoCase(wanted) == 0 || (dot > 0 && c.id.Left(dot).CompareNoCase(wanted) == 0)))
            select = at;
    }
    // A single result is selected at once, so typing a full code is enough to press OK.
    if (select < 0 && m_found[leg].size() == 1)
        select = 0;
    if (select >= 0)
        ::SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(select), 0);
}

// Turns the list's selection into a contract through the index stored by Refill. Without a
// selection it returns FALSE and leaves the output alone.
BOOL CSymbolSearchDlg::Chosen(int leg, CSymbolInfoFutOpt& out) const {
    HWND list = Ctl(this, kList[leg]);
    const int at = list ? static_cast<int>(::SendMessage(list, LB_GETCURSEL, 0, 0)) : -1;
    if (at < 0)
        return FALSE;
    const auto index = static_cast<size_t>(::SendMessage(list, LB_GETITEMDATA, static_cast<WPARAM>(at), 0));
    // Also catches a failed item-data call, whose -1 becomes a huge unsigned index.
    if (index >= m_found[leg].size())
        return FALSE;
    out = m_found[leg][index];
    return TRUE;
}

// Each change of a search edit refills that leg's list. A double click accepts only in the dialog
// with one leg, as with two legs the other one may still be unchosen.
BOOL CSymbolSearchDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    for (int leg = 0; leg < m_nLegs; ++leg) {
        if (id == kEdit[leg] && HIWORD(wParam) == EN_CHANGE) {
            Refill(leg);
            return TRUE;
        }
        if (id == kList[leg] && HIWORD(wParam) == LBN_DBLCLK && m_nLegs == 1) {
            OnOK();
            return TRUE;
        }
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CSymbolSearchDlg::OnOK() {
    // Choices are collected locally first, so the members the callers read do not change when a
    // check below fails.
    CSymbolInfoFutOpt chosen[2];
    for (int leg = 0; leg < m_nLegs; ++leg)
        if (!Chosen(leg, chosen[leg])) {
            MessageBox(Load(kStrChoose), Load(m_nLegs == 2 ? kStrCaptionLegs : kStrCaption), MB_OK | MB_ICONEXCLAMATION);
            if (CWnd* w = GetDlgItem(kEdit[leg]))
                w->SetFocus();
            return;
        }
    // Two legs on the same contract are refused, and the focus goes to the second leg's edit.
    if (m_nLegs == 2 && chosen[0].id.CompareNoCase(chosen[1].id) == 0) {
        MessageBox(Load(kStrSameLeg), Load(kStrCaptionLegs), MB_OK | MB_ICONEXCLAMATION);
        if (CWnd* w = GetDlgItem(kEdit[1]))
            w->SetFocus();
        return;
    }
    for (int leg = 0; leg < m_nLegs; ++leg) {
        m_chosen[leg] = chosen[leg];
        // Stores 1 for buy and 0 for sell, so the negative "not given" value does not survive an
        // OK.
        if (m_nLegs == 2)
            m_nFlag[leg] = SideIsBuy(Ctl(this, kSide[leg])) ? 1 : 0;
    }
    if (m_nLegs == 2 && m_deal == 3)
        m_side = SideIsBuy(Ctl(this, IDC_VTSYM_SIDE)) ? 'B' : 'S';
    if (m_nLegs == 1 && m_bLegSide)
        m_side = SideIsBuy(Ctl(this, IDC_VTSYM_SIDE1)) ? 'B' : 'S';
    // Called last because it ends the dialog; the combos have to be read while their windows still
    // exist.
    CDialog::OnOK();
}

namespace {

// Shows the first account only, followed by its second text if it has one. An empty list gives an
// empty string.
CString AccountText(const std::vector<AccInfo>& accounts) {
    if (accounts.empty())
        return CString();
    const AccInfo& a = accounts.front();
    return a.text2.IsEmpty() ? a.account : a.account + " " + a.text2;
}

} // namespace

// Picks one contract, for deals 1 and 2 only. Returns 1 after OK; on 0 the id and the name keep
// the caller's values.
int CallSymbolDlgSearch(CWnd* owner, int deal, const std::vector<AccInfo>& accounts, CString& id, CString& name,
                        LPCTSTR lpszInitial) {
    if (deal != 1 && deal != 2)
        return 0;
    CSymbolSearchDlg dlg(owner, deal, 1, AccountText(accounts));
    dlg.m_strInitial[0] = lpszInitial ? lpszInitial : "";
    if (qvDoModal(&dlg) != IDOK)
        return 0;
    id = dlg.m_chosen[0].id;
    name = dlg.m_chosen[0].name;
    return 1;
}

int StrategyGetSymbol(int deal, BOOL bWithSide, CWnd* owner, CString& id, CString& name, char& side,
                      LPCTSTR lpszInitial, const std::vector<AccInfo>& accounts) {
    if (deal != 1 && deal != 2)
        return 0;
    CSymbolSearchDlg dlg(owner, deal, 1, AccountText(accounts));
    dlg.m_strInitial[0] = lpszInitial ? lpszInitial : "";
    dlg.m_bLegSide = bWithSide;
    // Anything but 'S' starts as buy, so an unset side is acceptable as input.
    dlg.m_side = side == 'S' ? 'S' : 'B';
    if (qvDoModal(&dlg) != IDOK)
        return 0;
    id = dlg.m_chosen[0].id;
    name = dlg.m_chosen[0].name;
    // Without a side control the caller's value is left as it was, even if it was neither 'B' nor
    // 'S'.
    if (bWithSide)
        side = dlg.m_side;
    return 1;
}

// Picks two legs, for deals 3 and 6 only. The leg flags go both ways: negative on entry asks for
// the default sides, and after OK they hold 1 for buy or 0 for sell. When 0 is returned no
// argument has been changed.
int CallSymbolDlgSearchM(CWnd* owner, int deal, const std::vector<AccInfo>& accounts, int& leg1Flag, int& leg2Flag,
                         char& side, CSymbolInfoFutOpt& leg1, CSymbolInfoFutOpt& leg2, LPCTSTR lpszInitial1,
                         LPCTSTR lpszInitial2) {
    if (deal != 3 && deal != 6)
        return 0;
    CSymbolSearchDlg dlg(owner, deal, 2, AccountText(accounts));
    dlg.m_strInitial[0] = lpszInitial1 ? lpszInitial1 : "";
    dlg.m_strInitial[1] = lpszInitial2 ? lpszInitial2 : "";
    dlg.m_nFlag[0] = leg1Flag;
    dlg.m_nFlag[1] = leg2Flag;
    dlg.m_side = side;
    if (qvDoModal(&dlg) != IDOK)
        return 0;
    leg1 = dlg.m_chosen[0];
    leg2 = dlg.m_chosen[1];
    leg1Flag = dlg.m_nFlag[0];
    leg2Flag = dlg.m_nFlag[1];
    // Only deal 3 shows the combination's side, so for deal 6 the caller's side stays untouched.
    if (deal == 3)
        side = dlg.m_side;
    return 1;
}
