// The sub chart's indicator dialogs: the parameter dialog and the numbered
// indicator choice, with the code search and the two radio pairs.
#include "panes/kchart/indicatordlg.h"

#include "chart/indicatorcatalog.h"
#include "chart/taparamstore.h"
#include "common/symbol/symbolinput.h"
#include "common/paint/texthelpers.h"
#include "panes/kchart/kchartmodesheet.h"
#include "qvsymbol/qvsymbol.h"
#include "win32/afxwin.h"
#include "win32/commctrl.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr UINT kFirstLabel = 1151;
constexpr UINT kFirstSpin = 1121;
constexpr UINT kFirstLineCheck = 1198;
constexpr UINT kTextEdit = 1125;
// The static beside each row's spin box, shown and hidden with it.
constexpr UINT kFirstSpinCompanion = 1245;
// The static of the code group, shown and hidden with the code edit.
constexpr UINT kCodeGroupStatic = 1156;
constexpr UINT kParamSuffix = 47412;
// Said in the first row of the parameter dialog for an indicator without
// parameters.
constexpr UINT kNoParamsText = 47413;
constexpr UINT kNewCaption = 47435;
constexpr UINT kEditCaption = 47436;
// Catalogue categories in list order.
constexpr int kCategoryCodes[] = {1000, 2000, 0, 100, 200};
// Parameters not used by an indicator hold this value.
constexpr int kUnusedParam = 2;
// The indicator whose text parameter is a symbol the user types.
constexpr int kSymbolIndicator = 37;
// KDJ, whose fourth number is the choice of J.
constexpr int kKdjIndicator = 1030;
constexpr UINT kSearchTip = 43610;
constexpr UINT kSearchBitmap = 55;
constexpr UINT kMacroSearchTitle = 41450;
constexpr UINT kMacroSearchPrompt = 41451;

// The info table of the codes an indicator takes (0 for the others).
int CodeTableOf(int indicator) {
    switch (indicator) {
    case 38: return 8;
    case 39: return 10;
    case 40: return 11;
    case 46: return 24;
    default: return 0;
    }
}

CString InfoName(const CString& code, int table) {
    CString name;
    GetInfoNameByCode(&name, code, table);
    return name;
}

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

BEGIN_MESSAGE_MAP(CIndicatorParamDlg, CDialog)
    ON_BN_CLICKED(CIndicatorParamDlg::kSearchButton, OnSearch)
    ON_CONTROL(EN_KILLFOCUS, CIndicatorParamDlg::kCodeEdit, OnCodeKillFocus)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CIndicatorParamDlg::CIndicatorParamDlg(CWnd* parent, UINT templateId) : CDialog(templateId, parent) {}

CIndicatorParamDlg::~CIndicatorParamDlg() = default;

void CIndicatorParamDlg::OnDestroy() {
    if (m_tip && m_tip->GetSafeHwnd()) {
        m_tip->Pop();
        m_tip->DestroyWindow();
    }
    m_tip.reset();
    CDialog::OnDestroy();
}

void CIndicatorParamDlg::InitSearchButton() {
    for (UINT id : {kRadioA1, kRadioA2, kRadioB1, kRadioB2})
        if (CWnd* w = GetDlgItem(static_cast<int>(id))) w->ShowWindow(SW_HIDE);
    if (!m_search.GetSafeHwnd()) return;
    m_search.SetBitmap(kSearchBitmap, 16, 16, 2, RGB(192, 192, 192));
    m_tip = std::make_unique<CQVToolTip>();
    if (m_tip->Create(this)) m_tip->AddWindowTool(&m_search, LoadText(kSearchTip).GetString());
    else m_tip.reset();
}

void CIndicatorParamDlg::SetRadioA(int value) {
    if (value != 1 && value != 2) return;
    CheckDlgButton(kRadioA1, value == 1 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kRadioA2, value == 2 ? BST_CHECKED : BST_UNCHECKED);
}

int CIndicatorParamDlg::GetRadioA() const {
    if (IsDlgButtonChecked(kRadioA1) == BST_CHECKED) return 1;
    if (IsDlgButtonChecked(kRadioA2) == BST_CHECKED) return 2;
    return 0;
}

void CIndicatorParamDlg::SetRadioB(int value) {
    CheckDlgButton(kRadioB1, value == 2 ? BST_UNCHECKED : BST_CHECKED);
    CheckDlgButton(kRadioB2, value == 2 ? BST_CHECKED : BST_UNCHECKED);
}

int CIndicatorParamDlg::GetRadioB() const {
    return IsDlgButtonChecked(kRadioB2) == BST_CHECKED && IsDlgButtonChecked(kRadioB1) != BST_CHECKED ? 2 : 1;
}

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
    if (GetDlgItem(kSearchButton)) DDX_Control(pDX, kSearchButton, m_search);
    if (!pDX->m_bSaveAndValidate) return;
    // Every number row shown must hold a number of its range; the spin box
    // library refuses any other text and keeps the focus on it.
    const IndicatorParamMap::Handler* h = HandlerOf(m_shown);
    int first = 0;
    for (int r = 0; h && r < h->rowCount && r < kRows; ++r) {
        const auto i = static_cast<size_t>(r);
        if (!(h->rows[i].maximum > h->rows[i].minimum)) continue;
        int value = 0;
        int low = m_min[i];
        // The slow period of these two is never accepted below the fast one.
        if (r == 1 && (m_shown == 1004 || m_shown == 1009)) low = first;
        DDX_SpinBox(pDX, static_cast<int>(kFirstSpin) + r, m_spin[i], low, m_max[i], h->rows[i].decimals, value);
        DDV_MinMaxSpinBox(pDX, static_cast<int>(kFirstSpin) + r, m_spin[i], low, m_max[i], h->rows[i].decimals, value);
        if (r == 0) first = value;
    }
}

BOOL CIndicatorParamDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    for (CQVSpinBox& spin : m_spin) {
        spin.EnsureArrows();
        spin.SetUseInnerMinMax(TRUE);
    }
    InitSearchButton();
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

// ---- the page's rows, code group and radio pairs ----

void CIndicatorParamDlg::SetRowLabel(int row, BOOL show, const CString& text) {
    if (row < 0 || row >= kRows) return;
    if (CWnd* label = GetDlgItem(static_cast<int>(kFirstLabel) + row)) {
        label->SetWindowText(text);
        label->ShowWindow(show ? SW_SHOW : SW_HIDE);
    }
    ShowRowSpin(row, show);
}

void CIndicatorParamDlg::SetRowDecimals(int row, int places) {
    if (row < 0 || row >= kRows) return;
    m_spin[static_cast<size_t>(row)].SetDP(places);
}

void CIndicatorParamDlg::SetRowRange(int row, int minimum, int maximum) {
    if (row < 0 || row >= kRows) return;
    const auto i = static_cast<size_t>(row);
    m_min[i] = minimum;
    m_max[i] = maximum;
    m_spin[i].SetRange(minimum, maximum);
}

void CIndicatorParamDlg::SetRowValue(int row, int value) {
    if (row < 0 || row >= kRows) return;
    const auto i = static_cast<size_t>(row);
    m_spin[i].SetValue(value);
    m_spin[i].SetUseInnerMinMax(TRUE);
}

void CIndicatorParamDlg::ResetRow(int row) {
    if (row < 0 || row >= kRows) return;
    const auto i = static_cast<size_t>(row);
    m_spin[i].SetUseInnerMinMax(FALSE);
    m_spin[i].SetDP(0);
    m_spin[i].SetRange(kUnusedParam, kUnusedParam);
    m_spin[i].SetValue(kUnusedParam);
}

void CIndicatorParamDlg::HideRows(int page, int row0) {
    (void)page;   // one page of rows in these dialogs
    for (int r = row0; r < row0 + kRows; ++r) SetRowLabel(r, FALSE, CString());
    for (int r = row0; r < row0 + kRows; ++r) ResetRow(r);
}

void CIndicatorParamDlg::SetCheckLabel(int row, BOOL show, const CString& text) {
    if (row < 0 || row >= kRows) return;
    if (CWnd* check = GetDlgItem(static_cast<int>(kFirstLineCheck) + row)) {
        check->SetWindowText(text);
        check->ShowWindow(show ? SW_SHOW : SW_HIDE);
    }
}

void CIndicatorParamDlg::SetRowCheck(int row, BOOL flag) {
    if (row < 0 || row >= kRows) return;
    CheckDlgButton(kFirstLineCheck + static_cast<UINT>(row), flag ? BST_CHECKED : BST_UNCHECKED);
}

void CIndicatorParamDlg::ShowRowSpin(int row, BOOL show) {
    if (row < 0 || row >= kRows) return;
    ShowSpin(this, m_spin[static_cast<size_t>(row)], show);
    if (CWnd* companion = GetDlgItem(static_cast<int>(kFirstSpinCompanion) + row))
        companion->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CIndicatorParamDlg::ShowSymbolGroup(BOOL show) {
    for (UINT ctl : {m_codeLabel, kTextEdit, kSearchButton, kCodeGroupStatic})
        if (CWnd* w = GetDlgItem(static_cast<int>(ctl))) w->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CIndicatorParamDlg::SetSymbolReadOnly(BOOL flag) {
    if (CWnd* w = GetDlgItem(kTextEdit)) w->SendMessage(EM_SETREADONLY, flag ? TRUE : FALSE);
}

void CIndicatorParamDlg::ShowRadioA(BOOL show) {
    for (UINT ctl : {kRadioA1, kRadioA2})
        if (CWnd* w = GetDlgItem(static_cast<int>(ctl))) w->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CIndicatorParamDlg::ShowRadioB(BOOL show) {
    for (UINT ctl : {kRadioB1, kRadioB2})
        if (CWnd* w = GetDlgItem(static_cast<int>(ctl))) w->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CIndicatorParamDlg::ShowEmptyPage() {
    HideRows(0, 0);
    ShowSymbolGroup(FALSE);
    // The parameter dialog says so in its first row; the numbered choice
    // shows nothing there.
    if (dynamic_cast<CIndicatorSelectDlg*>(this)) return;
    if (CWnd* label = GetDlgItem(static_cast<int>(kFirstLabel))) {
        label->SetWindowText(LoadText(kNoParamsText));
        label->ShowWindow(SW_SHOW);
    }
}

void CIndicatorParamDlg::ShowIndicator(int id, const kchart::KChartSubChart& sub) {
    m_shown = id;
    const IndicatorParamMap::Handler* h = HandlerOf(id);
    int l = 0, pos = 0, code = 0;
    CString name;
    if (FindInCatalog(id, l, pos, code)) name = GetIndicatorEntry(code, pos).name;
    if (!name.IsEmpty()) name += " " + LoadText(kParamSuffix);
    SetDlgItemText(m_nameStatic, name);
    const bool unfilled = m_rowsUnfilled != FALSE;
    m_rowsUnfilled = FALSE;
    m_pageUnfilled = unfilled ? TRUE : FALSE;
    m_rowCount = h && !unfilled ? h->rowCount : 0;
    // Every row and check box starts hidden and empty; unused rows hold 2.
    HideRows(0, 0);
    for (int r = 0; r < kRows; ++r) SetCheckLabel(r, FALSE, CString());
    for (int r = 0; r < kRows; ++r) {
        const auto i = static_cast<size_t>(r);
        // Rows the indicator's page shows as a number, and the rows whose
        // line can be switched off (a check box in place of the label).
        const bool used = h && !unfilled && r < h->rowCount;
        const bool numeric = used && h->rows[i].maximum > h->rows[i].minimum;
        m_lineRow[i] = used && (h->shape == IndicatorParamMap::Shape::CheckSpin ||
                                (h->shape == IndicatorParamMap::Shape::Check1030 && !numeric));
        if (m_lineRow[i]) {
            SetCheckLabel(r, TRUE, LoadText(h->rows[i].text));
            SetRowCheck(r, sub.IsLineShown(r));
            if (numeric) ShowRowSpin(r, TRUE);
        } else if (numeric) {
            SetRowLabel(r, TRUE, LoadText(h->rows[i].text));
        }
        // The 1002 and 1030 pages carry all four line flags on their check
        // boxes, shown or not.
        if (h && h->shape == IndicatorParamMap::Shape::Check1030 && !m_lineRow[i]) SetRowCheck(r, sub.IsLineShown(r));
        if (!numeric) continue;
        const IndicatorParamMap::RowSpec& row = h->rows[i];
        SetRowDecimals(r, row.decimals);
        SetRowRange(r, row.minimum, row.maximum);
        SetRowValue(r, std::clamp(sub.GetParam(r), row.minimum, row.maximum));
    }
    if (h && h->shape == IndicatorParamMap::Shape::None) ShowEmptyPage();
    m_hasText = h && h->shape == IndicatorParamMap::Shape::Text;
    // Only the symbol of indicator 37 is typed; the other codes are chosen
    // through the search.
    m_shownText.Empty();
    m_code.Empty();
    m_failedText.Empty();
    ShowSymbolGroup(m_hasText);
    SetSymbolReadOnly(id != kSymbolIndicator);
    if (m_hasText) SetSymbolText(sub.GetParamText(), id);
    else SetDlgItemText(kTextEdit, "");
    // KDJ's J and the compared symbol's drawing keep their stored choice.
    ShowRadioA(id == kKdjIndicator);
    ShowRadioB(id == kSymbolIndicator);
    if (id == kKdjIndicator) {
        CheckDlgButton(kRadioA1, BST_UNCHECKED);
        CheckDlgButton(kRadioA2, BST_UNCHECKED);
        SetRadioA(sub.GetParam(3));
    }
    if (id == kSymbolIndicator) SetRadioB(sub.GetParam(0));
}

void CIndicatorParamDlg::SetSymbolText(const CString& code, int id) {
    CString display;
    m_code = code;
    if (id == kSymbolIndicator) {
        if (m_code.IsEmpty() || !GetSymbolInfoName(m_code, display)) display = m_code;
    } else if (const int table = CodeTableOf(id)) {
        // An empty code, or one the table no longer has, gives way to the
        // table's first code.
        if (!m_code.IsEmpty()) display = InfoName(m_code, table);
        if (display.IsEmpty()) {
            GetFirstInfoCode(&m_code, table);
            display = m_code.IsEmpty() ? CString() : InfoName(m_code, table);
        }
    } else {
        display = m_code;
    }
    m_shownText = display;
    SetDlgItemText(kTextEdit, display);
}

BOOL CIndicatorParamDlg::ResolveTypedSymbol(const CString& text) {
    CString symbol;
    m_resolving = TRUE;
    const BOOL found = ResolveSymbolInput(m_hWnd, text, symbol);
    m_resolving = FALSE;
    if (!found) {
        m_failedText = text;
        return FALSE;
    }
    m_failedText.Empty();
    SetSymbolText(symbol, kSymbolIndicator);
    return TRUE;
}

void CIndicatorParamDlg::OnSearch() {
    if (!m_hasText) return;
    const int id = m_shown;
    if (id == kSymbolIndicator) {
        // An empty text lets the user pick the symbol in the search dialog.
        CString symbol, display;
        m_resolving = TRUE;
        const BOOL found = ResolveSymbolInput(m_hWnd, CString(), symbol);
        m_resolving = FALSE;
        if (found && GetSymbolInfoName(symbol, display)) {
            m_code = symbol;
            m_shownText = display;
            m_failedText.Empty();
            SetDlgItemText(kTextEdit, display);
        }
        return;
    }
    const int table = CodeTableOf(id);
    if (!table) return;
    CString name, code, extra;
    // Without the symbol-list manager no search runs and the code stays.
    switch (id) {
    case 38: SearchFinancialIndicator(m_hWnd, m_code, name, code); break;
    case 39: SearchCommodityIndicator(m_hWnd, m_code, name, code, CString(), CString(), table); break;
    case 40: SearchOptionIndicator(m_hWnd, m_code, name, code, extra); break;
    case 46:
        SearchCommodityIndicator(m_hWnd, m_code, name, code, LoadText(kMacroSearchTitle), LoadText(kMacroSearchPrompt),
                                 table);
        break;
    default: break;
    }
    // A search left without a choice changes nothing.
    if (code.IsEmpty()) return;
    m_code = code;
    m_shownText = InfoName(code, table);
    SetDlgItemText(kTextEdit, m_shownText);
}

BOOL CIndicatorParamDlg::PreTranslateMessage(MSG* msg) {
    if (msg->message == WM_SYSKEYDOWN && (msg->wParam == 'X' || msg->wParam == 'x') && m_search.GetSafeHwnd() &&
        m_search.IsWindowEnabled()) {
        OnSearch();
        return TRUE;
    }
    // Enter in the compared symbol's edit looks the typed text up and never
    // closes the dialog.
    CWnd* edit = GetDlgItem(kTextEdit);
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN && edit && msg->hwnd == edit->m_hWnd &&
        m_shown == kSymbolIndicator && m_hasText) {
        CString text;
        GetDlgItemText(kTextEdit, text);
        text.Trim();
        // An empty text lets the user pick the symbol.
        if (text.IsEmpty() || text != m_shownText) ResolveTypedSymbol(text);
        return TRUE;
    }
    return CDialog::PreTranslateMessage(msg);
}

void CIndicatorParamDlg::OnCodeKillFocus() {
    if (m_resolving || m_shown != kSymbolIndicator || !m_hasText) return;
    // Only a move to another control of this dialog checks the text; Cancel
    // leaves without it.
    CWnd* focus = CWnd::GetFocus();
    if (!focus || focus->GetParent() != this) return;
    if (CWnd* cancel = GetDlgItem(IDCANCEL); cancel && focus->m_hWnd == cancel->m_hWnd) return;
    CString text;
    GetDlgItemText(kTextEdit, text);
    text.Trim();
    if (text.IsEmpty() || text == m_shownText) return;
    if (!ResolveTypedSymbol(text))
        if (CWnd* w = GetDlgItem(kTextEdit)) w->SetFocus();
}

BOOL CIndicatorParamDlg::ReadRows(kchart::KChartSubChart& sub, BOOL resolveTyped) {
    const IndicatorParamMap::Handler* h = HandlerOf(m_shown);
    const int used = h ? h->rowCount : 0;
    for (int r = 0; r < kRows; ++r) {
        const auto i = static_cast<size_t>(r);
        if (r >= used) {
            sub.SetParam(r, kUnusedParam);
            continue;
        }
        if (m_lineRow[i]) sub.ShowLine(r, IsDlgButtonChecked(static_cast<int>(kFirstLineCheck) + r) == BST_CHECKED);
        // A row of a switch alone (the fourth of 1002 and 1030) has no number
        // of its own: it is saved as 2, as every row a page leaves (KDJ's
        // choice of J below takes its place when one of its buttons is on).
        if (!(h->rows[i].maximum > h->rows[i].minimum)) {
            sub.SetParam(r, kUnusedParam);
            continue;
        }
        int low = m_min[i];
        // The slow period of these two never lies below the fast one.
        if (r == 1 && (m_shown == 1004 || m_shown == 1009)) low = std::max(low, m_spin[0].GetValue());
        sub.SetParam(r, std::clamp(m_spin[i].GetValue(), low, m_max[i]));
    }
    if (m_shown == kKdjIndicator && GetRadioA() != 0) sub.SetParam(3, GetRadioA());
    if (m_shown == kSymbolIndicator) sub.SetParam(0, GetRadioB());
    if (!m_hasText) return TRUE;
    if (m_shown == kSymbolIndicator && resolveTyped) {
        CString text;
        GetDlgItemText(kTextEdit, text);
        text.Trim();
        if (text.IsEmpty()) {
            m_code.Empty();
            m_shownText.Empty();
        } else if (text != m_shownText) {
            // A typed symbol must resolve to one symbol id; a text already
            // refused is not asked about again.
            if (text == m_failedText || !ResolveTypedSymbol(text)) {
                if (CWnd* w = GetDlgItem(kTextEdit)) w->SetFocus();
                return FALSE;
            }
        }
    }
    sub.SetParamText(m_code);
    return TRUE;
}

void CIndicatorParamDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    if (!ReadRows(m_work)) return;
    EndDialog(IDOK);
}

// ---- the indicator choice ----

BEGIN_MESSAGE_MAP(CIndicatorSelectDlg, CIndicatorParamDlg)
    ON_CONTROL(LBN_SELCHANGE, 1225, OnSelChange)
    ON_MESSAGE(CIndicatorListBox::kSelectedMessage, OnListSelected)
END_MESSAGE_MAP()

CIndicatorSelectDlg::CIndicatorSelectDlg(CWnd* parent) : CIndicatorParamDlg(parent, kTemplate) {
    m_nameStatic = kSelectNameStatic;
    m_codeLabel = kSelectCodeLabel;
}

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

void CIndicatorSelectDlg::SetListFont() {
    if (!m_list.GetSafeHwnd()) return;
    LOGFONT lf{};
    CFont* dialogFont = GetFont();
    if (!dialogFont || !dialogFont->GetLogFont(&lf)) return;
    std::strncpy(lf.lfFaceName, "Courier New", sizeof lf.lfFaceName - 1);
    lf.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
    if (m_listFont.GetSafeHandle()) m_listFont.DeleteObject();
    // Rows keep one height, that of the taller of the dialog font's row and
    // a row of Chinese names in the new face.
    int height = m_list.GetItemHeight(0);
    if (!m_listFont.CreateFontIndirect(&lf)) return;
    m_list.SetFont(&m_listFont);
    {
        CClientDC dc(&m_list);
        CFont* old = dc.SelectObject(&m_listFont);
        height = std::max(height, static_cast<int>(dc.GetTextExtent("國").cy) + 2);
        dc.SelectObject(old);
    }
    if (height > 0) m_list.SetItemHeight(0, static_cast<UINT>(height));
}

int CIndicatorSelectDlg::FindListPos(int id) const {
    for (int i = 0; i < m_list.GetCount(); ++i)
        if (static_cast<int>(m_list.GetItemData(i)) == id) return i;
    return -1;
}

void CIndicatorSelectDlg::SetData(CKChartModeData* record, int index) {
    CIndicatorParamDlg::SetData(record, index);
    m_new = record && record->GetSubChart(m_freq, index) && !record->IsSubChartShown(m_freq, index);
}

kchart::KChartSubChart CIndicatorSelectDlg::ParamsFor(int id) {
    m_rowsUnfilled = FALSE;
    auto it = m_store.find(id);
    if (it != m_store.end()) return it->second;
    kchart::KChartSubChart s = m_work;
    // A new sub chart holds no parameters of its own yet.
    if (m_new || m_work.GetIndicatorID(1) != id) {
        int l = 0, pos = 0, code = 0;
        FindInCatalog(id, l, pos, code);
        s.SetIndicatorID(0, code);
        s.SetIndicatorID(1, id);
        // The indicator's defaults; those without (1002, 1004, 1030, 2001)
        // take what the record remembers or its defaults for the frequency.
        int p[4] = {0, 0, 0, 0};
        CString text;
        int label = 0;
        std::vector<int> lines;
        if (IndicatorParamStore::GetDefaultParams(id, &p[0], &p[1], &p[2], &p[3], &text, &label, &lines)) {
            for (int i = 0; i < 4; ++i) s.SetParam(i, p[i]);
            s.SetParamText(text);
            s.SetLabelShowType(label);
            for (int i = 0; i < 4; ++i)
                s.ShowLine(i, i < static_cast<int>(lines.size()) && lines[static_cast<size_t>(i)] ? TRUE : FALSE);
        } else if (m_record) {
            // A sub chart of its own, so that nothing of the sub chart
            // being edited (its line switches) passes for this indicator's.
            kchart::KChartSubChart fresh;
            fresh.SetIndicatorID(0, code);
            fresh.SetIndicatorID(1, id);
            m_record->InitSubChartParams(m_freq, &fresh);
            for (int i = 0; i < 4; ++i) {
                s.SetParam(i, fresh.GetParam(i));
                s.ShowLine(i, fresh.IsLineShown(i));
            }
            s.SetParamText(fresh.GetParamText());
        } else {
            // Neither defaults nor a record to take them from: another
            // indicator's values are not shown as this one's.
            m_rowsUnfilled = TRUE;
        }
    }
    return s;
}

BOOL CIndicatorSelectDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    for (CQVSpinBox& spin : m_spin) {
        spin.EnsureArrows();
        spin.SetUseInnerMinMax(TRUE);
    }
    InitSearchButton();
    SetWindowText(LoadText(m_new ? kNewCaption : kEditCaption));
    SetListFont();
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
    if (m_shown && !m_pageUnfilled) {
        kchart::KChartSubChart left = ParamsFor(m_shown);
        ReadRows(left, FALSE);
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
    // The sub chart takes the category the list shows the indicator under.
    int l = 0, pos = 0, code = 0;
    if (FindInCatalog(m_shown, l, pos, code)) {
        chosen.SetIndicatorID(0, code);
        chosen.SetIndicatorID(1, m_shown);
    }
    if (!UpdateData(TRUE)) return;
    if (!ReadRows(chosen)) return;
    m_work = chosen;
    EndDialog(IDOK);
}
