// The indicator searches: a typed filter over a table of the quote service
// (category, code and name of each row), Enter or a double click picks.
#include "qvsymbolui/qvsymbolui.h"

#include "qvstock/stockkey.h"
#include "win32/commctrl.h"
#include "win32/dlg.h"
#include "win32/encoding.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace {

using namespace qvsymbolui;

// Lets the user pick one row of an indicator table by typing part of its code, name or category.
// The three entry points at the end differ in the table, the captions and the way they hand back
// the result; all go through RunSearch, which copies the table into rows and runs
// CIndicatorSearchDlg on them. The dialog rebuilds its list on each change of the edit and keeps
// m_shown as the map from visible rows to table rows. Every way of accepting ends in OnOK, which
// translates the selected row through that map.
bool Simplified() { return win32::GetACP() == CP_GB2312; }
// The Traditional text comes first and the Simplified one second. Both are literals at the calls
// here, so the returned pointer can be kept.
const char* T(const char* tw, const char* cn) { return Simplified() ? cn : tw; }

std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

struct Row {
    // extra is neither shown nor searched; it is only carried along for DoSearchOptionIndi.
    std::string category, code, name, extra;
};

std::vector<Row> RowsOf(int infoType) {
    std::vector<Row> rows;
    const CArray<CStringArray>* table = CStockKey::GetInfoArray(infoType);
    // With no table the dialog still opens, but with an empty list, so it can only be cancelled.
    if (!table) return rows;
    for (INT_PTR i = 0; i < table->GetSize(); ++i) {
        const CStringArray& r = table->GetAt(i);
        // A table row may have fewer cells than expected; the ones it lacks are read as empty
        // strings.
        auto at = [&](INT_PTR k) { return k < r.GetSize() ? std::string(r.GetAt(k).GetString()) : std::string(); };
        Row row{at(0), at(2), at(3), at(4)};
        // Rows without a code are dropped, which includes every row of fewer than three cells.
        // Code is what the callers get back, so a row without one could not be used.
        if (!row.code.empty()) rows.push_back(std::move(row));
    }
    return rows;
}

// m_rows stays unchanged while the dialog is open, so the indexes in m_shown and m_chosen stay
// valid. The visible order must follow m_shown, so the list view must not sort its items.
class CIndicatorSearchDlg : public CDialog {
public:
    CIndicatorSearchDlg(std::vector<Row> rows, std::string current, std::string caption, std::string prompt, CWnd* parent)
        : CDialog(kIndiDialog, parent), m_rows(std::move(rows)), m_current(std::move(current)),
          m_caption(std::move(caption)), m_prompt(std::move(prompt)) {}

    int m_chosen = -1;   // index into the rows
    // Call this only after the dialog was accepted. While m_chosen is -1 the cast makes a huge
    // index and at() throws.
    const Row& Chosen() const { return m_rows.at(static_cast<size_t>(m_chosen)); }

protected:
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        if (!m_caption.empty()) ::SetWindowText(m_hWnd, m_caption.c_str());
        // With an empty prompt or caption the text from the dialog template stays.
        if (!m_prompt.empty()) ::SetDlgItemText(m_hWnd, kIndiPrompt, m_prompt.c_str());
        HWND list = ::GetDlgItem(m_hWnd, kIndiList);
        ::SendMessage(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
        const char* heads[3] = {T("代碼", "代码"), T("名稱", "名称"), T("類別", "类别")};
        const int widths[3] = {70, 150, 80};
        for (int i = 0; i < 3; ++i) {
            LVCOLUMN c{};
            c.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
            c.pszText = const_cast<char*>(heads[i]);
            c.cx = widths[i];
            c.iSubItem = i;
            ::SendMessage(list, LVM_INSERTCOLUMN, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&c));
        }
        // Has to come before the preselection, which goes through m_shown. The edit is still empty
        // unless the template gives it text, so all rows are listed.
        Refill();
        // m_current is compared with the codes exactly, including case. It only selects a row and
        // is not put into the edit, so the other rows stay in view.
        for (size_t r = 0; r < m_shown.size(); ++r)
            if (m_rows[static_cast<size_t>(m_shown[r])].code == m_current) Select(static_cast<int>(r));
        ::SetFocus(::GetDlgItem(m_hWnd, kIndiEdit));
        // The focus was set by hand to the edit, and FALSE keeps Windows from moving it.
        return FALSE;
    }

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        if (LOWORD(wParam) == kIndiEdit && HIWORD(wParam) == EN_CHANGE) {
            Refill();
            return TRUE;
        }
        return CDialog::OnCommand(wParam, lParam);
    }

    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override {
        const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
        if (hdr && static_cast<int>(hdr->idFrom) == kIndiList && (hdr->code == NM_DBLCLK || hdr->code == LVN_ITEMACTIVATE)) {
            // Takes the selected row and not the position of the click, so a double click on empty
            // space with nothing selected only beeps.
            OnOK();
            *pResult = 0;
            return TRUE;
        }
        return CDialog::OnNotify(wParam, lParam, pResult);
    }

    // Up and down in the edit move through the rows.
    BOOL PreTranslateMessage(MSG* pMsg) override {
        // Must be caught before the message reaches the edit, which would use these keys to move
        // its caret. The focus stays in the edit, so typing can go on.
        if (pMsg->message == WM_KEYDOWN && pMsg->hwnd == ::GetDlgItem(m_hWnd, kIndiEdit) &&
            (pMsg->wParam == VK_UP || pMsg->wParam == VK_DOWN)) {
            const int n = static_cast<int>(m_shown.size());
            if (n > 0) {
                const int row = SelectedRow();
                // With three rows, no selection goes to row 0, down from row 2 gives 3 and is held
                // at 2, and up from row 0 gives -1 and is held at 0.
                Select(std::clamp(row < 0 ? 0 : row + (pMsg->wParam == VK_UP ? -1 : 1), 0, n - 1));
            }
            return TRUE;
        }
        return CDialog::PreTranslateMessage(pMsg);
    }

    void OnOK() override {
        const int row = SelectedRow();
        if (row < 0 || row >= static_cast<int>(m_shown.size())) {
            ::MessageBeep(MB_ICONEXCLAMATION);
            return;
        }
        // The selected row counts only the rows shown. If m_shown is {4, 9}, row 1 stands for
        // entry 9 of m_rows.
        m_chosen = m_shown[static_cast<size_t>(row)];
        CDialog::OnOK();
    }

private:
    int SelectedRow() const {
        // Starting at -1 searches from the first item. The result is -1 when nothing is selected,
        // which the callers test for.
        return static_cast<int>(
            ::SendMessage(::GetDlgItem(m_hWnd, kIndiList), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    }

    void Select(int row) {
        HWND list = ::GetDlgItem(m_hWnd, kIndiList);
        LVITEM st{};
        // stateMask names the bits that may change and state gives their new values, so setting
        // both alike switches selection and focus on.
        st.stateMask = st.state = LVIS_SELECTED | LVIS_FOCUSED;
        ::SendMessage(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&st));
        ::SendMessage(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
    }

    // Rebuilds the list and m_shown together from the typed text. The two must always change
    // together, or OnOK would pick the wrong row.
    void Refill() {
        char buf[128] = {};
        ::GetDlgItemText(m_hWnd, kIndiEdit, buf, static_cast<int>(sizeof buf));
        std::string typed(buf);
        while (!typed.empty() && std::isspace(static_cast<unsigned char>(typed.back()))) typed.pop_back();
        while (!typed.empty() && std::isspace(static_cast<unsigned char>(typed.front()))) typed.erase(0, 1);
        const std::string key = Upper(typed);
        // Redrawing is off while the rows are replaced, to avoid flicker, and must be turned on
        // again before the list is repainted.
        HWND list = ::GetDlgItem(m_hWnd, kIndiList);
        ::SendMessage(list, WM_SETREDRAW, FALSE, 0);
        ::SendMessage(list, LVM_DELETEALLITEMS, 0, 0);
        m_shown.clear();
        for (size_t i = 0; i < m_rows.size(); ++i) {
            const Row& r = m_rows[i];
            // A row stays if the text occurs anywhere in its code, name or category. Code and name
            // ignore ASCII case, but the category is searched for the text as typed. An empty text
            // keeps all rows.
            if (!key.empty() && Upper(r.code).find(key) == std::string::npos && Upper(r.name).find(key) == std::string::npos &&
                r.category.find(typed) == std::string::npos)
                continue;
            // The next free row number equals the size of m_shown before the push below, which
            // keeps both in step.
            const int at = static_cast<int>(m_shown.size());
            LVITEM item{};
            item.mask = LVIF_TEXT;
            item.iItem = at;
            item.pszText = const_cast<char*>(r.code.c_str());
            ::SendMessage(list, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item));
            item.iSubItem = 1;
            item.pszText = const_cast<char*>(r.name.c_str());
            ::SendMessage(list, LVM_SETITEMTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&item));
            item.iSubItem = 2;
            item.pszText = const_cast<char*>(r.category.c_str());
            ::SendMessage(list, LVM_SETITEMTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&item));
            m_shown.push_back(static_cast<int>(i));
        }
        // Once something is typed, the first match is selected so that Enter takes it at once.
        // With an empty text no row is selected here.
        if (!m_shown.empty() && !key.empty()) Select(0);
        ::SendMessage(list, WM_SETREDRAW, TRUE, 0);
        ::InvalidateRect(list, nullptr, TRUE);
        CString count;
        count.Format(T("共 %d 筆", "共 %d 条"), static_cast<int>(m_shown.size()));
        ::SetDlgItemText(m_hWnd, kIndiCount, count.GetString());
    }

    std::vector<Row> m_rows;
    std::vector<int> m_shown;   // rows listed
    std::string m_current, m_caption, m_prompt;
};

// Runs the search over a table; the chosen row, or false.
bool RunSearch(int infoType, HWND owner, const char* text, const std::string& caption, const std::string& prompt,
               Row& out) {
    std::vector<Row> rows = RowsOf(infoType);
    CIndicatorSearchDlg dlg(std::move(rows), text ? text : "", caption, prompt, owner ? CWnd::FromHandle(owner) : nullptr);
    // out is left untouched when the dialog is cancelled. On success the row is copied, because
    // the dialog and its rows end with this function.
    if (dlg.DoModal() != IDOK || dlg.m_chosen < 0) return false;
    out = dlg.Chosen();
    return true;
}

} // namespace

// Both results are emptied first, so they are empty after a cancel. text is read only after that
// and must not point into either of them.
BOOL CQVSymbolListMgr::DoSearchFinIndi(HWND owner, const char* text, CString& name, CString& code) {
    name.Empty();
    code.Empty();
    Row r;
    if (!RunSearch(INFO_FIN_INDICATORS, owner, text, T("財務指標搜尋", "财务指标搜索"), "", r)) return FALSE;
    // The category is put in front of the name here, unlike in the other two searches.
    name = (r.category + r.name).c_str();
    code = r.code.c_str();
    return TRUE;
}

BOOL CQVSymbolListMgr::DoSearchCommIndi(HWND owner, const char* text, CString& name, CString& code, const char* title,
                                        const char* prompt, int infoType) {
    name.Empty();
    code.Empty();
    Row r;
    // A null or empty title gives the default caption, while a null prompt becomes an empty one
    // and leaves the template's prompt in place.
    const std::string caption = title && *title ? title : T("資訊指標搜尋", "资讯指标搜索");
    if (!RunSearch(infoType, owner, text, caption, prompt ? prompt : "", r)) return FALSE;
    name = r.name.c_str();
    code = r.code.c_str();
    return TRUE;
}

BOOL CQVSymbolListMgr::DoSearchOptionIndi(HWND owner, const char* text, CString& name, CString& code, CString& extra) {
    name.Empty();
    code.Empty();
    extra.Empty();
    Row r;
    if (!RunSearch(INFO_OPTION_INDICATORS, owner, text, T("選擇權指標搜尋", "期权指标搜索"), "", r)) return FALSE;
    name = r.name.c_str();
    code = r.code.c_str();
    // A row without the extra cell gives "0", so after a successful search extra is not empty.
    extra = r.extra.empty() ? "0" : r.extra.c_str();
    return TRUE;
}
