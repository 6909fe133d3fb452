// The alert set-up dialog: the user's alerts, added, deleted and switched on
// or off through the manager (which saves each change).
#include "alertui.h"
#include "qvalert/alertdlg.h"

#include "win32/commctrl.h"
#include "win32/dlg.h"
#include "win32/msgbox.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace {

using namespace qvalert;
using namespace qvalert::ui;

// Blank-only input finds no first character and gives an empty string. "  2330 " gives a = 2 and b
// = 5, so substr(2, 4) returns "2330".
std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return {};
    size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

// The buffer takes 127 characters and the terminator, so longer text is cut. It starts zeroed,
// which makes a failed read come back as an empty string.
std::string ItemText(HWND dlg, int id) {
    char buf[128] = {};
    ::GetDlgItemText(dlg, id, buf, static_cast<int>(sizeof buf));
    return buf;
}

// One row of the list: an alert of a symbol.
struct Row {
    std::string symbol;
    // The position in the symbol's own list, not the row on screen: the first alerts of two
    // symbols both have index 0.
    int index;
    QvAlertItem item;
};

// The manager holds the real data and the dialog shows a copy. Add, Delete and Toggle each send
// one change to the manager and then call Fill, which reads everything back, so the list shows
// what the manager holds even after a change was refused.
class CAlertSetupDlg : public CDialog {
public:
    CAlertSetupDlg(CQvAlertMgr& mgr, std::string symbol, CWnd* parent)
        : CDialog(kSetupDialog, parent), m_mgr(mgr), m_symbol(std::move(symbol)) {}

    // Set only once the manager has accepted a change and never cleared, so SetupAlert still
    // reports earlier changes when the dialog is closed with Escape.
    bool m_changed = false;

protected:
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        HWND list = ::GetDlgItem(m_hWnd, kSetupList);
        ::SendMessage(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
        const char* heads[4] = {T("代碼", "代码"), T("名稱", "名称"), T("條件", "条件"), T("狀態", "状态")};
        const int widths[4] = {62, 96, 130, 92};
        for (int i = 0; i < 4; ++i) {
            LVCOLUMN c{};
            c.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
            c.pszText = const_cast<char*>(heads[i]);
            c.cx = widths[i];
            c.iSubItem = i;
            ::SendMessage(list, LVM_INSERTCOLUMN, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&c));
        }
        HWND combo = ::GetDlgItem(m_hWnd, kSetupKind);
        // The entries go in table order because Condition() uses the selected position as an index
        // into kSetupConditions. A combo that sorts its entries would pair labels with the wrong
        // kind and code.
        for (const SetupCondition& c : kSetupConditions)
            ::SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ConditionLabel(c.kind, c.code).c_str()));
        ::SendMessage(combo, CB_SETCURSEL, 0, 0);
        ::SetDlgItemText(m_hWnd, kSetupSymbol, m_names.Code(m_symbol).c_str());
        // Comes after the combo has its selection: Fill ends in EnableValue, which reads it, and
        // CB_SETCURSEL itself sends no CBN_SELCHANGE.
        Fill(-1);
        // with a symbol given, the value is what is typed next
        HWND focus = ::GetDlgItem(m_hWnd, m_symbol.empty() ? kSetupSymbol : kSetupValue);
        ::SetFocus(focus);
        // FALSE tells the dialog manager that the focus is already set; TRUE would move it to the
        // default control.
        return FALSE;
    }

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        const int id = LOWORD(wParam);
        if (HIWORD(wParam) == BN_CLICKED) {
            switch (id) {
            case kSetupAdd: Add(); return TRUE;
            case kSetupDelete: Delete(); return TRUE;
            case kSetupToggle: Toggle(); return TRUE;
            default: break;
            }
        }
        if (id == kSetupKind && HIWORD(wParam) == CBN_SELCHANGE) {
            EnableValue();
            return TRUE;
        }
        return CDialog::OnCommand(wParam, lParam);
    }

    // Enter adds the alert being typed; the dialog closes with its button or Escape.
    void OnOK() override { Add(); }

private:
    void Say(const char* text) { ::MessageBox(m_hWnd, text, T("警示設定", "警示设定"), MB_OK | MB_ICONEXCLAMATION); }

    // Starting from -1 searches from the first row on. The result is -1 when no row is selected,
    // which callers must check before indexing m_rows.
    int SelectedRow() const {
        return static_cast<int>(
            ::SendMessage(::GetDlgItem(m_hWnd, kSetupList), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    }

    const SetupCondition& Condition() const {
        const int k = static_cast<int>(::SendDlgItemMessage(m_hWnd, kSetupKind, CB_GETCURSEL, 0, 0));
        // CB_GETCURSEL answers -1 when nothing is selected; the clamp turns that into entry 0, so
        // the reference is always to a real table entry.
        return kSetupConditions[std::clamp(k, 0, static_cast<int>(std::size(kSetupConditions)) - 1)];
    }

    // A limit alert has no value to type, so its field is greyed out; Add likewise ignores the
    // field for that kind.
    void EnableValue() { ::EnableWindow(::GetDlgItem(m_hWnd, kSetupValue), Condition().kind != ALERT_LIMIT); }

    // Rebuilds m_rows and the list control together, so that row r on screen is m_rows[r]. A
    // negative select leaves no row selected.
    void Fill(int select) {
        m_rows.clear();
        {
            // The items are copied under the guard, whose scope ends before the window messages
            // are sent, so the list is drawn from the copies without holding it.
            CAlertWLockGuard lock(m_mgr);
            for (const auto& [symbol, list] : m_mgr.AlertMap())
                for (size_t i = 0; i < list.items.size(); ++i)
                    m_rows.push_back({symbol, static_cast<int>(i), list.items[i]});
        }
        HWND list = ::GetDlgItem(m_hWnd, kSetupList);
        ::SendMessage(list, LVM_DELETEALLITEMS, 0, 0);
        for (size_t r = 0; r < m_rows.size(); ++r) {
            const Row& row = m_rows[r];
            std::string state = row.item.active ? T("啟用", "启用") : T("停用", "停用");
            // Added to either state, since an alert can have fired and be switched off as well.
            if (row.item.fired) state += T("，已觸發", "，已触发");
            const std::string texts[4] = {m_names.Code(row.symbol), m_names.Name(row.symbol),
                                          ConditionText(row.item.kind, row.item.code, row.item.value), state};
            LVITEM item{};
            item.mask = LVIF_TEXT;
            item.iItem = static_cast<int>(r);
            item.pszText = const_cast<char*>(texts[0].c_str());
            ::SendMessage(list, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item));
            // Column 0 came with the insert; the same LVITEM is reused for the other three, with
            // the row passed in the message's WPARAM.
            for (int c = 1; c < 4; ++c) {
                item.iSubItem = c;
                item.pszText = const_cast<char*>(texts[c].c_str());
                ::SendMessage(list, LVM_SETITEMTEXT, r, reinterpret_cast<LPARAM>(&item));
            }
        }
        if (select >= 0 && !m_rows.empty()) {
            LVITEM st{};
            st.stateMask = st.state = LVIS_SELECTED | LVIS_FOCUSED;
            // Keeps the selection inside a list that has become shorter: after the last of three
            // rows is deleted, select is 2, two rows remain, and min(2, 1) picks row 1.
            const int row = std::min(select, static_cast<int>(m_rows.size()) - 1);
            ::SendMessage(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&st));
            ::SendMessage(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
        }
        CString count;
        count.Format(T("共 %d 筆", "共 %d 条"), static_cast<int>(m_rows.size()));
        ::SetDlgItemText(m_hWnd, kSetupCount, count.GetString());
        EnableValue();
    }

    int RowOf(const std::string& symbol, int index) const {
        for (size_t r = 0; r < m_rows.size(); ++r)
            if (m_rows[r].symbol == symbol && m_rows[r].index == index) return static_cast<int>(r);
        return -1;
    }

    // Checks the symbol first and then the value, and returns with the focus on the field at fault
    // before the manager is touched. The alert is stored under the resolved id, not under the text
    // as typed.
    void Add() {
        const std::string typed = Trim(ItemText(m_hWnd, kSetupSymbol));
        const std::string id = typed.empty() ? std::string() : m_names.Resolve(typed);
        if (id.empty()) {
            Say(T("查無此商品。", "查无此商品。"));
            ::SetFocus(::GetDlgItem(m_hWnd, kSetupSymbol));
            return;
        }
        const SetupCondition& c = Condition();
        QvAlertItem item;
        item.kind = c.kind;
        item.code = c.code;
        item.value = c.kind == ALERT_LIMIT ? std::string() : Trim(ItemText(m_hWnd, kSetupValue));
        long long v = 0;
        // v serves only this check; the alert keeps the trimmed text. The && order matters, as v
        // is compared only after a successful parse. Zero, negative and unreadable values all
        // fail.
        const bool valueOk = c.kind == ALERT_LIMIT || (c.kind == ALERT_PRICE && QvAlertParseScaled(item.value, 6, &v) && v > 0) ||
                             (c.kind == ALERT_VOLUME && QvAlertParseScaled(item.value, 0, &v) && v > 0);
        if (!valueOk) {
            Say(c.kind == ALERT_VOLUME ? T("請輸入大於 0 的整數。", "请输入大于 0 的整数。")
                                       : T("請輸入大於 0 的價格。", "请输入大于 0 的价格。"));
            HWND value = ::GetDlgItem(m_hWnd, kSetupValue);
            ::SetFocus(value);
            ::SendMessage(value, EM_SETSEL, 0, -1);
            return;
        }
        int index = 0;
        {
            CAlertWLockGuard lock(m_mgr);
            auto it = m_mgr.AlertMap().find(id);
            // The count before the add is the position of an item appended to the end: with two
            // alerts already there, the new one is index 2. A symbol without a list starts at 0.
            index = it == m_mgr.AlertMap().end() ? 0 : static_cast<int>(it->second.items.size());
        }
        if (!m_mgr.AddAlert(id, item)) {
            Say(T("警示設定無法儲存。", "警示设定无法保存。"));
            Fill(SelectedRow());
            return;
        }
        m_changed = true;
        Fill(-1);
        // The first Fill loads the new alert into m_rows, without which RowOf could not find it;
        // the second selects its row and scrolls to it. If RowOf gives -1, nothing is selected.
        Fill(RowOf(id, index));
        ::SetDlgItemText(m_hWnd, kSetupValue, "");
    }

    void Delete() {
        const int r = SelectedRow();
        if (r < 0 || r >= static_cast<int>(m_rows.size())) return (void)::MessageBeep(MB_ICONEXCLAMATION);
        // A copy, so the symbol and index passed to the manager do not depend on m_rows, which
        // Fill rebuilds.
        const Row row = m_rows[static_cast<size_t>(r)];
        if (!m_mgr.RemoveAlert(row.symbol, row.index)) Say(T("警示設定無法儲存。", "警示设定无法保存。"));
        else m_changed = true;
        // The same row number now holds the alert that followed the deleted one, so repeated
        // deletes walk down the list.
        Fill(r);
    }

    void Toggle() {
        const int r = SelectedRow();
        if (r < 0 || r >= static_cast<int>(m_rows.size())) return (void)::MessageBeep(MB_ICONEXCLAMATION);
        const Row row = m_rows[static_cast<size_t>(r)];
        // The new state is the opposite of the one in the row as last filled, which is what the
        // user sees on screen.
        if (!m_mgr.SetAlertActive(row.symbol, row.index, !row.item.active)) Say(T("警示設定無法儲存。", "警示设定无法保存。"));
        else m_changed = true;
        Fill(r);
    }

    CQvAlertMgr& m_mgr;
    std::string m_symbol;
    SymbolNames m_names;
    // In the order of the list control's rows; only Fill changes it.
    std::vector<Row> m_rows;
};

} // namespace

// Runs the dialog modally and returns TRUE when at least one change was accepted. The result of
// DoModal is ignored because each change has already gone to the manager, leaving nothing to
// confirm or undo. A null symbol opens the dialog with an empty symbol field.
BOOL CQvAlertMgr::SetupAlert(const char* /*dataFolder*/, CQvAlertMgr* mgr, const char* symbol, HWND owner, int /*flag*/) {
    if (!mgr) return FALSE;
    std::string id = symbol ? Trim(symbol) : std::string();
    CAlertSetupDlg dlg(*mgr, id, owner ? CWnd::FromHandle(owner) : nullptr);
    dlg.DoModal();
    return dlg.m_changed ? TRUE : FALSE;
}
