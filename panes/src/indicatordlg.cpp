// The sub chart's indicator dialogs: the parameter dialog and the numbered
// indicator choice.
#include "panes/indicatordlg.h"

#include "chart/indicatorcatalog.h"
#include "common/symbolinput.h"
#include "panes/kchartmodesheet.h"
#include "win32/afxwin.h"
#include "win32/commctrl.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

constexpr UINT kNameStatic = 1155;
constexpr UINT kFirstLabel = 1111;
constexpr UINT kFirstSpin = 1121;
constexpr UINT kFirstLineCheck = 1198;
constexpr UINT kTextLabel = 1115;
constexpr UINT kTextEdit = 1125;
constexpr UINT kParamSuffix = 47412;
constexpr UINT kNewCaption = 47435;
constexpr UINT kEditCaption = 47436;
// Catalogue categories in list order.
constexpr int kCategoryCodes[] = {1000, 2000, 0, 100, 200};
// Parameters not used by an indicator hold this value.
constexpr int kUnusedParam = 2;
// The indicator whose text parameter is a symbol the user types.
constexpr int kSymbolIndicator = 37;

// Where an indicator stands in the catalogue: its category's list index,
// its position there and the category code. FALSE when it is not listed.
BOOL FindInCatalog(int id, int& listIndex, int& pos, int& code) {
    for (int l = 0; l < 5; ++l) {
        for (int i = 0; i < GetIndicatorCategoryCount(l); ++i) {
            if (GetIndicatorEntry(kCategoryCodes[l], i).id != id) continue;
            listIndex = l;
            pos = i;
            code = kCategoryCodes[l];
            return TRUE;
        }
    }
    return FALSE;
}

const IndicatorParamMap& ParamMap() {
    static IndicatorParamMap map = [] {
        IndicatorParamMap m;
        m.Build(nullptr);
        return m;
    }();
    return map;
}

const IndicatorParamMap::Handler* HandlerOf(int id) {
    int l = 0, pos = 0, code = 0;
    if (!FindInCatalog(id, l, pos, code)) return nullptr;
    return ParamMap().Find(IndicatorParamMap::Key(l + 1, pos + 1));
}

// Shows or hides a spin box with its arrows (a sibling whose buddy it is).
void ShowSpin(CWnd* dlg, CQVSpinBox& spin, BOOL show) {
    spin.ShowWindow(show ? SW_SHOW : SW_HIDE);
    for (HWND w = ::GetWindow(dlg->m_hWnd, GW_CHILD); w; w = ::GetWindow(w, GW_HWNDNEXT)) {
        char cls[32] = {};
        ::GetClassName(w, cls, sizeof cls);
        if (std::strcmp(cls, UPDOWN_CLASS) == 0 && reinterpret_cast<HWND>(::SendMessage(w, UDM_GETBUDDY, 0, 0)) == spin.m_hWnd)
            ::ShowWindow(w, show ? SW_SHOW : SW_HIDE);
    }
}

CString LoadText(UINT id) {
    CString s;
    s.LoadString(id);
    return s;
}

} // namespace

// ---- the numbered list ----

BEGIN_MESSAGE_MAP(CIndicatorListBox, CListBox)
    ON_WM_CHAR()
END_MESSAGE_MAP()

void CIndicatorListBox::OnChar(UINT ch, UINT, UINT) { TypeChar(ch); }

void CIndicatorListBox::TypeChar(UINT ch) {
    if (ch < '0' || ch > '9') return;
    const auto now = m_clock ? m_clock() : std::chrono::steady_clock::now();
    const char digit[2] = {static_cast<char>(ch), 0};
    if (m_begun && now - std::chrono::seconds(2) <= m_started) {
        m_typed += digit;
        while (!m_typed.IsEmpty() && std::atoi(m_typed.GetString()) > GetCount()) m_typed.Delete(0);
    } else {
        m_typed = digit;
        m_started = now;
        m_begun = true;
    }
    const int number = std::atoi(m_typed.GetString());
    SetCurSel(number - 1);
    if (CWnd* parent = GetParent()) parent->PostMessage(kSelectedMessage, 0, 0);
}

// ---- the parameter dialog ----

CIndicatorParamDlg::CIndicatorParamDlg(CWnd* parent, UINT templateId) : CDialog(templateId, parent) {}

void CIndicatorParamDlg::SetData(CKChartModeData* record, int index) {
    m_record = record;
    m_index = index;
    m_freq = record ? record->GetFreqType() : 0;
    if (const auto* sub = record ? record->GetSubChart(m_freq, index) : nullptr) m_work = *sub;
}

void CIndicatorParamDlg::GetData(CKChartModeData* record) const {
    if (auto* sub = record ? record->GetSubChart(record->GetFreqType(), m_index) : nullptr) *sub = m_work;
}

void CIndicatorParamDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    for (int r = 0; r < kRows; ++r) DDX_Control(pDX, static_cast<int>(kFirstSpin) + r, m_spin[static_cast<size_t>(r)]);
}

BOOL CIndicatorParamDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    for (CQVSpinBox& spin : m_spin) {
        spin.EnsureArrows();
        spin.SetUseInnerMinMax(TRUE);
    }
    const int id = m_work.GetIndicatorID(1);
    ShowIndicator(id, m_work);
    SetCaptionFor(id);
    if (m_rowCount > 0) m_spin[0].SetFocus();
    return FALSE;
}

void CIndicatorParamDlg::SetCaptionFor(int id) {
    int l = 0, pos = 0, code = 0;
    if (!FindInCatalog(id, l, pos, code)) return;
    SetWindowText(GetIndicatorCategory(code).name);
}

void CIndicatorParamDlg::ShowIndicator(int id, const kchart::KChartSubChart& sub) {
    m_shown = id;
    const IndicatorParamMap::Handler* h = HandlerOf(id);
    int l = 0, pos = 0, code = 0;
    CString name;
    if (FindInCatalog(id, l, pos, code)) name = GetIndicatorEntry(code, pos).name;
    if (!name.IsEmpty()) name += " " + LoadText(kParamSuffix);
    SetDlgItemText(kNameStatic, name);
    m_rowCount = h ? h->rowCount : 0;
    for (int r = 0; r < kRows; ++r) {
        const auto i = static_cast<size_t>(r);
        // Rows the indicator's page shows as a number, and the rows whose
        // line can be switched off (a check box in place of the label).
        const bool used = h && r < h->rowCount;
        const bool numeric = used && h->rows[i].maximum > h->rows[i].minimum;
        m_lineRow[i] = used && (h->shape == IndicatorParamMap::Shape::CheckSpin ||
                                (h->shape == IndicatorParamMap::Shape::Check1030 && !numeric));
        CWnd* label = GetDlgItem(static_cast<int>(kFirstLabel) + r);
        CWnd* check = GetDlgItem(static_cast<int>(kFirstLineCheck) + r);
        if (label) label->ShowWindow(numeric && !m_lineRow[i] ? SW_SHOW : SW_HIDE);
        if (check) {
            check->ShowWindow(m_lineRow[i] ? SW_SHOW : SW_HIDE);
            if (m_lineRow[i]) {
                check->SetWindowText(LoadText(h->rows[i].text));
                CheckDlgButton(kFirstLineCheck + static_cast<UINT>(r), sub.IsLineShown(r) ? BST_CHECKED : BST_UNCHECKED);
            }
        }
        ShowSpin(this, m_spin[i], numeric ? TRUE : FALSE);
        if (!numeric) continue;
        const IndicatorParamMap::RowSpec& row = h->rows[i];
        if (label) label->SetWindowText(LoadText(row.text));
        m_min[i] = row.minimum;
        m_max[i] = row.maximum;
        m_spin[i].SetDP(row.decimals);
        m_spin[i].SetRange(row.minimum, row.maximum);
        m_spin[i].SetValue(std::clamp(sub.GetParam(r), row.minimum, row.maximum));
    }
    m_hasText = h && h->shape == IndicatorParamMap::Shape::Text;
    // Only the symbol of indicator 37 is typed; the other codes are shown.
    m_shownText.Empty();
    if (m_hasText) {
        m_shownText = sub.GetParamText();
        CString display;
        if (id == kSymbolIndicator && !m_shownText.IsEmpty() && GetSymbolInfoName(m_shownText, display))
            m_shownText = display;
    }
    if (CWnd* w = GetDlgItem(kTextLabel)) w->ShowWindow(m_hasText ? SW_SHOW : SW_HIDE);
    if (CWnd* w = GetDlgItem(kTextEdit)) {
        w->ShowWindow(m_hasText ? SW_SHOW : SW_HIDE);
        w->SendMessage(EM_SETREADONLY, id == kSymbolIndicator ? FALSE : TRUE);
        w->SetWindowText(m_shownText);
    }
}

BOOL CIndicatorParamDlg::ReadRows(kchart::KChartSubChart& sub) {
    const IndicatorParamMap::Handler* h = HandlerOf(m_shown);
    const int used = h ? h->rowCount : 0;
    for (int r = 0; r < kRows; ++r) {
        const auto i = static_cast<size_t>(r);
        if (r >= used) {
            sub.SetParam(r, kUnusedParam);
            continue;
        }
        if (m_lineRow[i]) sub.ShowLine(r, IsDlgButtonChecked(static_cast<int>(kFirstLineCheck) + r) == BST_CHECKED);
        if (!(h->rows[i].maximum > h->rows[i].minimum)) continue;   // a switch row keeps its value
        int low = m_min[i];
        // The slow period of these two never lies below the fast one.
        if (r == 1 && (m_shown == 1004 || m_shown == 1009)) low = std::max(low, m_spin[0].GetValue());
        sub.SetParam(r, std::clamp(m_spin[i].GetValue(), low, m_max[i]));
    }
    if (m_hasText && m_shown == kSymbolIndicator) {
        CString text;
        GetDlgItemText(kTextEdit, text);
        text.Trim();
        CString symbol;
        if (text.IsEmpty()) {
            sub.SetParamText(CString());
        } else if (text != m_shownText) {
            // A typed symbol must resolve to one symbol id.
            if (!ResolveSymbolInput(m_hWnd, text, symbol)) {
                if (CWnd* w = GetDlgItem(kTextEdit)) w->SetFocus();
                return FALSE;
            }
            sub.SetParamText(symbol);
        }
    }
    return TRUE;
}

void CIndicatorParamDlg::OnOK() {
    if (!ReadRows(m_work)) return;
    CDialog::OnOK();
}

// ---- the indicator choice ----

BEGIN_MESSAGE_MAP(CIndicatorSelectDlg, CIndicatorParamDlg)
    ON_CONTROL(LBN_SELCHANGE, 1225, OnSelChange)
    ON_MESSAGE(CIndicatorListBox::kSelectedMessage, OnListSelected)
END_MESSAGE_MAP()

CIndicatorSelectDlg::CIndicatorSelectDlg(CWnd* parent) : CIndicatorParamDlg(parent, kTemplate) {}

void CIndicatorSelectDlg::DoDataExchange(CDataExchange* pDX) {
    CIndicatorParamDlg::DoDataExchange(pDX);
    DDX_Control(pDX, kListId, m_list);
}

void CIndicatorSelectDlg::FillList() {
    m_list.ResetContent();
    int number = 1;
    for (int l = 0; l < 5; ++l) {
        for (int i = 0; i < GetIndicatorCategoryCount(l); ++i, ++number) {
            const IndicatorEntry e = GetIndicatorEntry(kCategoryCodes[l], i);
            CString text;
            text.Format("%-3d  %s", number, e.name.GetString());
            const int at = m_list.AddString(text);
            if (at >= 0) m_list.SetItemData(at, static_cast<DWORD_PTR>(e.id));
        }
    }
}

int CIndicatorSelectDlg::FindListPos(int id) const {
    for (int i = 0; i < m_list.GetCount(); ++i)
        if (static_cast<int>(m_list.GetItemData(i)) == id) return i;
    return -1;
}

kchart::KChartSubChart CIndicatorSelectDlg::ParamsFor(int id) {
    auto it = m_store.find(id);
    if (it != m_store.end()) return it->second;
    kchart::KChartSubChart s = m_work;
    // A new sub chart holds no parameters of its own yet.
    if (m_new || m_work.GetIndicatorID(1) != id) {
        int l = 0, pos = 0, code = 0;
        FindInCatalog(id, l, pos, code);
        s.SetIndicatorID(0, code);
        s.SetIndicatorID(1, id);
        if (m_record) m_record->InitSubChartParams(m_freq, &s);
    }
    return s;
}

BOOL CIndicatorSelectDlg::OnInitDialog() {
    m_new = m_record && m_record->GetSubChart(m_freq, m_index) && !m_record->IsSubChartShown(m_freq, m_index);
    CDialog::OnInitDialog();
    for (CQVSpinBox& spin : m_spin) {
        spin.EnsureArrows();
        spin.SetUseInnerMinMax(TRUE);
    }
    SetWindowText(LoadText(m_new ? kNewCaption : kEditCaption));
    FillList();
    int pos = FindListPos(m_work.GetIndicatorID(1));
    if (pos >= 0 && !m_new) m_store[m_work.GetIndicatorID(1)] = m_work;
    if (pos < 0) pos = 0;
    m_list.SetCurSel(pos);
    if (pos < m_list.GetCount()) {
        const int id = static_cast<int>(m_list.GetItemData(pos));
        ShowIndicator(id, ParamsFor(id));
    }
    m_list.SetFocus();
    return FALSE;
}

void CIndicatorSelectDlg::OnSelChange() {
    // The values of the indicator left are kept for a return to it.
    if (m_shown) {
        kchart::KChartSubChart left = ParamsFor(m_shown);
        ReadRows(left);
        m_store[m_shown] = left;
    }
    const int sel = m_list.GetCurSel();
    if (sel < 0) {
        ShowIndicator(0, m_work);
        m_shown = 0;
        return;
    }
    const int id = static_cast<int>(m_list.GetItemData(sel));
    ShowIndicator(id, ParamsFor(id));
}

LRESULT CIndicatorSelectDlg::OnListSelected(WPARAM, LPARAM) {
    OnSelChange();
    return 0;
}

void CIndicatorSelectDlg::OnOK() {
    // Nothing picked (number 0 typed): the dialog stays open.
    if (m_shown == 0 || m_list.GetCurSel() < 0) return;
    kchart::KChartSubChart chosen = ParamsFor(m_shown);
    if (!ReadRows(chosen)) return;
    m_work = chosen;
    CDialog::OnOK();
}
