// The tick chart's indicator catalogue and its chooser dialog.
#include "panes/tick/chart/tickindicatordlg.h"

#include "resources/strings.h"
#include "win32/commctrl.h"
#include "win32/ctrl.h"

#include <utility>

namespace {

constexpr int R = TickIndicatorCatalog::kRangeMark;
constexpr int E = TickIndicatorCatalog::kListEnd;
constexpr int F = TickIndicatorCatalog::kFirstRowSubType;

} // namespace

// ---------------------------------------------------------------- catalogue

TickIndicatorCatalog::TickIndicatorCatalog() {
    const std::vector<int> short6 = {1, 2, R, 47, 48, 7, 8, 37, 63, E};
    Add(1, F, {R, 1, 8, E});
    Add(2, F, {R, 9, 15, 45, R, 17, 18, 5, 6, 19, 20, R, 23, 35, 7, 8, 65, 66, E});
    Add(3, F, {R, 9, 12, R, 5, 6, 19, 20, R, 23, 36, 7, 8, E});
    Add(4, F, {9, 10, 11, 12, 31, 32, 33, 34, 35, 7, 8, E});
    Add(5, F, {E});
    Add(6, F, {1, 2, R, 47, 50, 7, 8, 37, 63, R, 38, 43, 64, 67, 68, E});
    for (int sub : {301, 302, 303, 304}) Add(6, sub, short6);
    Add(7, F, {E});
    Add(8, F, {R, 1, 8, 37, 63, R, 38, 43, E});
    Add(9, F, {1, 2, R, 47, 50, 7, 8, R, 38, 43, 44, 62, 55, 60, 57, 51, 52, 53, 54, 58, 56, 61, 59, 64, 67, 68, E});
    Add(10, F, {64, E});
    Add(11, F, {R, 13, 15, 45, 17, 18, 31, 32, 34, 35, 7, 8, E});
    Add(12, F, {7, 8, E});
    Add(13, F, {37, 63, 7, 8, E});
    Add(14, F, {E});
    Add(15, F, {9, 10, 11, 12, 31, 32, 33, 34, 35, 7, 8, E});
    for (int type = 16; type <= 27; ++type) Add(type, F, {E});
}

void TickIndicatorCatalog::Add(int symbolType, int subType, std::vector<int> list) {
    m_rows.emplace(symbolType, Row{subType, std::move(list)});
}

const TickIndicatorCatalog::Row* TickIndicatorCatalog::FindRow(int symbolType, int subType) const {
    const auto [first, last] = m_rows.equal_range(symbolType);
    if (first == last) return nullptr;
    for (auto it = first; it != last; ++it)
        if (it->second.subType == subType) return &it->second;
    return &first->second;
}

std::vector<int> TickIndicatorCatalog::ListIndicators(int symbolType, int subType) const {
    std::vector<int> ids;
    const Row* row = FindRow(symbolType, subType);
    if (!row) return ids;
    const std::vector<int>& l = row->list;
    for (size_t i = 0; i < l.size() && l[i] != kListEnd; ++i) {
        if (l[i] != kRangeMark) {
            ids.push_back(l[i]);
            continue;
        }
        // A range mark without both of its ends ends the list.
        if (i + 2 >= l.size()) break;
        for (int id = l[i + 1]; id <= l[i + 2]; ++id) ids.push_back(id);
        i += 2;
    }
    return ids;
}

int TickIndicatorCatalog::IsIndicatorAllowed(int symbolType, int subType, int id) const {
    for (int allowed : ListIndicators(symbolType, subType))
        if (allowed == id) return 1;
    return 0;
}

int TickIndicatorCatalog::GetDefaultIndicator(int symbolType, int subType) const {
    if (!FindRow(symbolType, subType)) return kNoRow;
    const std::vector<int> ids = ListIndicators(symbolType, subType);
    return ids.empty() ? 0 : ids.front();
}

// ---------------------------------------------------------------- dialog

CTickIndicatorDlg::CTickIndicatorDlg(int show, int symbolType, int subType, int indicator, CWnd* parent)
    : CDialog(kTemplate, parent), m_bShow(show), m_nSymbolType(symbolType), m_nSubType(subType),
      m_nIndID(indicator) {}

CString CTickIndicatorDlg::GetIndicatorName(int id) {
    return CStrUtil::LoadResourceString(kNameBase + static_cast<UINT>(id));
}

BOOL CTickIndicatorDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    HWND check = Item(kShow);
    HWND list = Item(kList);
    ::SendMessage(check, BM_SETCHECK, m_bShow ? BST_CHECKED : BST_UNCHECKED, 0);
    ::EnableWindow(list, m_bShow ? TRUE : FALSE);
    for (int id : m_catalog.ListIndicators(m_nSymbolType, m_nSubType)) {
        const CString name = GetIndicatorName(id);
        const LRESULT at = ::SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.GetString()));
        if (at >= 0) ::SendMessage(list, LB_SETITEMDATA, static_cast<WPARAM>(at), static_cast<LPARAM>(id));
    }
    const int count = static_cast<int>(::SendMessage(list, LB_GETCOUNT, 0, 0));
    if (m_nIndID == 0) {
        if (count > 0) ::SendMessage(list, LB_SETCURSEL, 0, 0);
    } else if (m_bShow) {
        for (int i = 0; i < count; ++i)
            if (static_cast<int>(::SendMessage(list, LB_GETITEMDATA, static_cast<WPARAM>(i), 0)) == m_nIndID) {
                ::SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
                break;
            }
    }
    return TRUE;
}

BOOL CTickIndicatorDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    if (id == kShow && code == BN_CLICKED) {
        const bool on = ::SendMessage(Item(kShow), BM_GETCHECK, 0, 0) == BST_CHECKED;
        ::SendMessage(Item(kList), LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        ::EnableWindow(Item(kList), on ? TRUE : FALSE);
        return TRUE;
    }
    if (id == kList && code == LBN_DBLCLK) {
        if (::SendMessage(Item(kList), LB_GETCURSEL, 0, 0) >= 0) OnOK();
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CTickIndicatorDlg::OnOK() {
    HWND list = Item(kList);
    m_bShow = ::SendMessage(Item(kShow), BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
    const LRESULT sel = ::SendMessage(list, LB_GETCURSEL, 0, 0);
    const int count = static_cast<int>(::SendMessage(list, LB_GETCOUNT, 0, 0));
    if (sel >= 0)
        m_nIndID = static_cast<int>(::SendMessage(list, LB_GETITEMDATA, static_cast<WPARAM>(sel), 0));
    else if (count <= 0)
        m_nIndID = 0;
    else if (m_nIndID == 0)
        m_nIndID = static_cast<int>(::SendMessage(list, LB_GETITEMDATA, 0, 0));
    EndDialog(IDOK);
}
