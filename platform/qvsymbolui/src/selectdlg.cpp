// The list chooser: user lists, system lists, the market groups and, when
// asked, the special lists.
#include "qvsymbolui/qvsymbolui.h"

#include "win32/commctrl.h"
#include "win32/dlg.h"
#include "win32/encoding.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

using qvsymbolui::kSelectList;

struct Entry {
    int kind;
    std::string id;
    std::string label;   // kind column
    std::string name;    // display name
};

std::string Field(const char* text, size_t size) { return std::string(text, strnlen(text, size)); }

std::vector<Entry> Entries(const CQVSymbolListMgr& mgr, bool special) {
    const bool cn = win32::GetACP() == CP_GB2312;
    std::vector<Entry> out;
    struct ListKind {
        int kind;
        const char* tw;
        const char* cn;
    };
    for (const ListKind& k : {ListKind{LISTTYPE_USER, "自選", "自选"}, ListKind{LISTTYPE_TS, "系統", "系统"}}) {
        const int n = mgr.GetQVSymbolListCount(k.kind);
        for (int i = 0; i < n; ++i) {
            QVSymbolListInfo info{};
            if (!mgr.GetQVSymbolListInfo(i, &info, k.kind)) continue;
            out.push_back({k.kind, Field(info.id, sizeof info.id), cn ? k.cn : k.tw, Field(info.name, sizeof info.name)});
        }
    }
    // Markets, each followed by its industries (indented).
    const char* groupLabel = cn ? "类股" : "類股";
    const int markets = mgr.GetGroupCount(1, nullptr);
    for (int i = 0; i < markets; ++i) {
        GroupInfo g{};
        if (!mgr.GetGroupInfo(1, nullptr, i, &g)) continue;
        const std::string id = Field(g.id, sizeof g.id);
        out.push_back({LISTTYPE_GROUP, id, groupLabel, Field(g.caption, sizeof g.caption)});
        void* handle = nullptr;
        if (!g.hasSubGroups || !mgr.GetGroupHandle(1, id.c_str(), &handle, 0) || !handle) continue;
        const int subs = mgr.GetGroupCount(1, handle);
        for (int j = 0; j < subs; ++j) {
            GroupInfo s{};
            if (!mgr.GetGroupInfo(1, handle, j, &s)) continue;
            out.push_back({LISTTYPE_GROUP, Field(s.id, sizeof s.id), groupLabel, "　" + Field(s.caption, sizeof s.caption)});
        }
    }
    // The special lists: the sub-groups of the special-list groups, each
    // one pseudo-symbol that names its members.
    if (!special) return out;
    const char* specialLabel = "特殊";
    const int tops = mgr.GetGroupCount(3, nullptr);
    for (int i = 0; i < tops; ++i) {
        GroupInfo g{};
        if (!mgr.GetGroupInfo(3, nullptr, i, &g)) continue;
        void* handle = nullptr;
        if (!g.hasSubGroups || !mgr.GetGroupHandle(3, Field(g.id, sizeof g.id).c_str(), &handle, 0) || !handle) continue;
        const int subs = mgr.GetGroupCount(3, handle);
        for (int j = 0; j < subs; ++j) {
            GroupInfo s{};
            if (!mgr.GetGroupInfo(3, handle, j, &s)) continue;
            out.push_back({LISTTYPE_SPECIAL, Field(s.id, sizeof s.id), specialLabel, Field(s.caption, sizeof s.caption)});
        }
    }
    return out;
}

class CListSelectDlg : public CDialog {
public:
    CListSelectDlg(std::vector<Entry> entries, int kind, const char* id, CWnd* parent)
        : CDialog(qvsymbolui::kSelectDialog, parent), m_entries(std::move(entries)), m_kind(kind), m_id(id ? id : "") {}

    int m_chosen = -1;

protected:
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        const bool cn = win32::GetACP() == CP_GB2312;
        HWND list = ::GetDlgItem(m_hWnd, kSelectList);
        ::SendMessage(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
        const char* heads[2] = {cn ? "类别" : "類別", cn ? "名称" : "名稱"};
        const int widths[2] = {60, 236};
        for (int i = 0; i < 2; ++i) {
            LVCOLUMN c{};
            c.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
            c.pszText = const_cast<char*>(heads[i]);
            c.cx = widths[i];
            c.iSubItem = i;
            ::SendMessage(list, LVM_INSERTCOLUMN, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&c));
        }
        int current = m_entries.empty() ? -1 : 0;
        for (size_t r = 0; r < m_entries.size(); ++r) {
            const Entry& e = m_entries[r];
            LVITEM item{};
            item.mask = LVIF_TEXT;
            item.iItem = static_cast<int>(r);
            item.pszText = const_cast<char*>(e.label.c_str());
            ::SendMessage(list, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item));
            item.iSubItem = 1;
            item.pszText = const_cast<char*>(e.name.c_str());
            ::SendMessage(list, LVM_SETITEMTEXT, r, reinterpret_cast<LPARAM>(&item));
            if (e.kind == m_kind && e.id == m_id) current = static_cast<int>(r);
        }
        if (current >= 0) {
            LVITEM st{};
            st.stateMask = st.state = LVIS_SELECTED | LVIS_FOCUSED;
            ::SendMessage(list, LVM_SETITEMSTATE, static_cast<WPARAM>(current), reinterpret_cast<LPARAM>(&st));
            ::SendMessage(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(current), FALSE);
        }
        ::SetFocus(list);
        return FALSE;
    }

    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override {
        const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
        if (hdr && static_cast<int>(hdr->idFrom) == kSelectList && (hdr->code == NM_DBLCLK || hdr->code == LVN_ITEMACTIVATE)) {
            OnOK();
            *pResult = 0;
            return TRUE;
        }
        return CDialog::OnNotify(wParam, lParam, pResult);
    }

    void OnOK() override {
        const int row = static_cast<int>(::SendMessage(::GetDlgItem(m_hWnd, kSelectList), LVM_GETNEXTITEM,
                                                       static_cast<WPARAM>(-1), LVNI_SELECTED));
        if (row < 0 || row >= static_cast<int>(m_entries.size())) {
            ::MessageBeep(MB_ICONEXCLAMATION);
            return;
        }
        m_chosen = row;
        CDialog::OnOK();
    }

private:
    std::vector<Entry> m_entries;
    int m_kind;
    std::string m_id;

public:
    const Entry& Chosen() const { return m_entries.at(static_cast<size_t>(m_chosen)); }
};

} // namespace

// With `option` bit 2 the chooser also offers the special lists (kind 3).
BOOL CQVSymbolListMgr::DoSelectUI(CQVSymbolListMgr* mgr, CSymbolTableMgr* /*table*/, HWND owner, int& kind,
                                  CString& name, int option, BOOL /*flag*/) {
    if (!mgr) return FALSE;
    CListSelectDlg dlg(Entries(*mgr, (option & 2) != 0), kind, name.GetString(), owner ? CWnd::FromHandle(owner) : nullptr);
    if (dlg.DoModal() != IDOK || dlg.m_chosen < 0) return FALSE;
    kind = dlg.Chosen().kind;
    name = dlg.Chosen().id.c_str();
    return TRUE;
}
