// The editor of the user's symbol lists: the lists (new, rename, delete, the
// default one) and the symbols of each (add by code or through the search,
// remove, move). Changes are made on a copy and saved together on OK.
#include "qvsymbolui/qvsymbolui.h"

#include "win32/dlg.h"
#include "win32/encoding.h"
#include "win32/msgbox.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace qvsymbolui;

bool Simplified() { return win32::GetACP() == CP_GB2312; }
const char* T(const char* tw, const char* cn) { return Simplified() ? cn : tw; }

std::string Field(const char* text, size_t size) { return std::string(text, strnlen(text, size)); }

std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return {};
    size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string ItemText(HWND dlg, int id) {
    char buf[256] = {};
    ::GetDlgItemText(dlg, id, buf, static_cast<int>(sizeof buf));
    return buf;
}

struct WorkList {
    std::string id;
    std::string name;
    std::vector<std::string> entries;   // ids, and headings (":text") kept as they are
};

std::vector<std::string> SplitEntries(const CString& text) {
    std::vector<std::string> out;
    std::string all(text.GetString());
    size_t start = 0;
    while (start <= all.size()) {
        size_t comma = all.find(',', start);
        if (comma == std::string::npos) comma = all.size();
        std::string one = Trim(all.substr(start, comma - start));
        if (!one.empty()) out.push_back(one);
        start = comma + 1;
    }
    return out;
}

class CSymbolListEditDlg : public CDialog {
public:
    CSymbolListEditDlg(CQVSymbolListMgr& mgr, std::vector<WorkList> lists, std::string defaultId, std::string current,
                       CWnd* parent)
        : CDialog(kListEditDialog, parent), m_lists(std::move(lists)), m_defaultId(std::move(defaultId)), m_mgr(mgr),
          m_current(std::move(current)) {}

    std::vector<WorkList> m_lists;
    std::string m_defaultId;
    bool m_changed = false;

protected:
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        int select = 0;
        for (size_t i = 0; i < m_lists.size(); ++i)
            if (m_lists[i].id == m_current) select = static_cast<int>(i);
        FillLists(select);
        ::SetFocus(::GetDlgItem(m_hWnd, kListEditCode));
        return FALSE;
    }

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        const int id = LOWORD(wParam);
        const int code = HIWORD(wParam);
        if (id == kListEditLists && code == LBN_SELCHANGE) {
            ShowList();
            return TRUE;
        }
        if (id == kListEditSymbols && code == LBN_DBLCLK) {
            RemoveSymbol();
            return TRUE;
        }
        if (code == BN_CLICKED) {
            switch (id) {
            case kListEditNew: NewList(); return TRUE;
            case kListEditRename: RenameList(); return TRUE;
            case kListEditDelete: DeleteList(); return TRUE;
            case kListEditDefault: MakeDefault(); return TRUE;
            case kListEditAdd: AddTyped(); return TRUE;
            case kListEditSearch: Search(); return TRUE;
            case kListEditRemove: RemoveSymbol(); return TRUE;
            case kListEditUp: MoveSymbol(-1); return TRUE;
            case kListEditDown: MoveSymbol(1); return TRUE;
            default: break;
            }
        }
        return CDialog::OnCommand(wParam, lParam);
    }

    // Enter in the code edit adds the symbol instead of closing the dialog.
    BOOL PreTranslateMessage(MSG* pMsg) override {
        if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN &&
            pMsg->hwnd == ::GetDlgItem(m_hWnd, kListEditCode)) {
            AddTyped();
            return TRUE;
        }
        return CDialog::PreTranslateMessage(pMsg);
    }

private:
    void Say(const char* text) { ::MessageBox(m_hWnd, text, T("自選股設定", "自选股设定"), MB_OK | MB_ICONEXCLAMATION); }

    int Selected(int id) const { return static_cast<int>(::SendDlgItemMessage(m_hWnd, id, LB_GETCURSEL, 0, 0)); }
    WorkList* Current() {
        const int row = Selected(kListEditLists);
        return row >= 0 && row < static_cast<int>(m_lists.size()) ? &m_lists[static_cast<size_t>(row)] : nullptr;
    }

    std::string Label(const WorkList& l) const {
        std::string s = l.name.empty() ? l.id : l.name;
        if (l.id == m_defaultId) s += T("（預設）", "（默认）");
        return s;
    }

    std::string EntryText(const std::string& e) const {
        if (e.find(':') != std::string::npos) return "── " + e.substr(e.find(':') + 1) + " ──";
        CString name;
        m_mgr.GetSymbolTableMgr()->LookUpSymbolGetString(2, e.c_str(), "", name);
        const size_t dot = e.find('.');
        std::string code = e;
        int exch = 0;
        CString bare;
        // codes of the default exchanges are shown bare, others with their market
        if (dot != std::string::npos && m_mgr.GetSymbolTableMgr()->GetSymbolAndExchID(e.c_str(), bare, exch) &&
            m_mgr.IsDefaultExchange(exch))
            code = e.substr(0, dot);
        return name.IsEmpty() ? code : code + "  " + name.GetString();
    }

    void FillLists(int select) {
        HWND box = ::GetDlgItem(m_hWnd, kListEditLists);
        ::SendMessage(box, LB_RESETCONTENT, 0, 0);
        for (const WorkList& l : m_lists) ::SendMessage(box, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Label(l).c_str()));
        if (!m_lists.empty())
            ::SendMessage(box, LB_SETCURSEL, static_cast<WPARAM>(std::clamp(select, 0, static_cast<int>(m_lists.size()) - 1)), 0);
        ShowList();
    }

    // `select`: the symbol row to select (-1: none, so that an added symbol goes last).
    void ShowList(int select = -1) {
        const WorkList* l = Current();
        ::SetDlgItemText(m_hWnd, kListEditName, l ? l->name.c_str() : "");
        HWND box = ::GetDlgItem(m_hWnd, kListEditSymbols);
        ::SendMessage(box, LB_RESETCONTENT, 0, 0);
        if (l) {
            for (const std::string& e : l->entries)
                ::SendMessage(box, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(EntryText(e).c_str()));
            if (select >= 0 && !l->entries.empty())
                ::SendMessage(box, LB_SETCURSEL,
                              static_cast<WPARAM>(std::min(select, static_cast<int>(l->entries.size()) - 1)), 0);
        }
        CString count;
        if (l) count.Format(T("共 %d 檔", "共 %d 档"), static_cast<int>(std::count_if(l->entries.begin(), l->entries.end(), [](const std::string& e) {
                                return e.find(':') == std::string::npos;
                            })));
        ::SetDlgItemText(m_hWnd, kListEditCount, count.GetString());
        for (int id : {kListEditRename, kListEditDelete, kListEditDefault, kListEditAdd, kListEditSearch, kListEditRemove,
                       kListEditUp, kListEditDown})
            ::EnableWindow(::GetDlgItem(m_hWnd, id), l != nullptr);
    }

    // The name in the name edit, checked: not empty, not too long, not the
    // name of another list.
    bool CheckedName(const WorkList* self, std::string& name) {
        name = Trim(ItemText(m_hWnd, kListEditName));
        if (name.empty()) return Say(T("請輸入清單名稱。", "请输入清单名称。")), false;
        if (win32::FromUtf8(name).size() > 64) return Say(T("清單名稱過長。", "清单名称过长。")), false;
        for (const WorkList& l : m_lists)
            if (&l != self && l.name == name) return Say(T("已有同名的清單。", "已有同名的清单。")), false;
        return true;
    }

    void NewList() {
        std::string name = Trim(ItemText(m_hWnd, kListEditName));
        const WorkList* cur = Current();
        // the edit still shows the current list's name: offer a free one
        if (name.empty() || (cur && name == cur->name)) {
            for (int n = 1;; ++n) {
                char buf[32];
                std::snprintf(buf, sizeof buf, "%s%d", T("自選", "自选"), n);
                if (std::none_of(m_lists.begin(), m_lists.end(), [&](const WorkList& l) { return l.name == buf; })) {
                    ::SetDlgItemText(m_hWnd, kListEditName, buf);
                    break;
                }
            }
        }
        if (!CheckedName(nullptr, name)) return;
        WorkList l;
        for (int n = 1;; ++n) {
            char id[16];
            std::snprintf(id, sizeof id, "L%03d", n);
            const bool used = std::any_of(m_lists.begin(), m_lists.end(), [&](const WorkList& w) { return w.id == id; }) ||
                              m_mgr.CheckSymbolListExist(id, LISTTYPE_USER);
            if (!used) {
                l.id = id;
                break;
            }
        }
        l.name = name;
        m_lists.push_back(l);
        if (m_defaultId.empty()) m_defaultId = l.id;
        m_changed = true;
        FillLists(static_cast<int>(m_lists.size()) - 1);
        ::SetFocus(::GetDlgItem(m_hWnd, kListEditCode));
    }

    void RenameList() {
        WorkList* l = Current();
        std::string name;
        if (!l || !CheckedName(l, name)) return;
        if (name == l->name) return;
        l->name = name;
        m_changed = true;
        FillLists(Selected(kListEditLists));
    }

    void DeleteList() {
        const int row = Selected(kListEditLists);
        WorkList* l = Current();
        if (!l) return;
        CString text;
        text.Format(T("確定要刪除清單「%s」嗎？", "确定要删除清单「%s」吗？"), l->name.c_str());
        if (::MessageBox(m_hWnd, text.GetString(), T("刪除清單", "删除清单"), MB_YESNO | MB_ICONQUESTION) != IDYES) return;
        const bool wasDefault = l->id == m_defaultId;
        m_lists.erase(m_lists.begin() + row);
        if (wasDefault) m_defaultId = m_lists.empty() ? std::string() : m_lists.front().id;
        m_changed = true;
        FillLists(row);
    }

    void MakeDefault() {
        const WorkList* l = Current();
        if (!l || l->id == m_defaultId) return;
        m_defaultId = l->id;
        m_changed = true;
        FillLists(Selected(kListEditLists));
    }

    // Adds a symbol id after the selected symbol (or at the end); FALSE when
    // the list already holds it.
    bool AddSymbol(const std::string& id) {
        WorkList* l = Current();
        if (!l) return false;
        for (const std::string& e : l->entries)
            if (Upper(e) == Upper(id)) {
                Say(T("清單中已有此商品。", "清单中已有此商品。"));
                return false;
            }
        const int sel = Selected(kListEditSymbols);
        const int at = sel < 0 ? static_cast<int>(l->entries.size()) : sel + 1;
        l->entries.insert(l->entries.begin() + at, id);
        m_changed = true;
        ShowList(at);
        return true;
    }

    void AddTyped() {
        const std::string typed = Trim(ItemText(m_hWnd, kListEditCode));
        if (typed.empty()) return (void)::MessageBeep(MB_ICONEXCLAMATION);
        CString full;
        if (!m_mgr.GetSymbolTableMgr()->HandleDefaultExchangeSymbol(typed.c_str(), full)) {
            Say(T("查無此商品。", "查无此商品。"));
            return;
        }
        if (AddSymbol(full.str())) ::SetDlgItemText(m_hWnd, kListEditCode, "");
        ::SetFocus(::GetDlgItem(m_hWnd, kListEditCode));
    }

    void Search() {
        CString chosen;
        const std::string typed = Trim(ItemText(m_hWnd, kListEditCode));
        if (!CQVSymbolListMgr::DoSearchUI(&m_mgr, "", typed.c_str(), m_hWnd, TRUE, chosen)) return;
        if (AddSymbol(chosen.str())) ::SetDlgItemText(m_hWnd, kListEditCode, "");
    }

    void RemoveSymbol() {
        WorkList* l = Current();
        const int sel = Selected(kListEditSymbols);
        if (!l || sel < 0 || sel >= static_cast<int>(l->entries.size())) return (void)::MessageBeep(MB_ICONEXCLAMATION);
        l->entries.erase(l->entries.begin() + sel);
        m_changed = true;
        ShowList(std::min(sel, static_cast<int>(l->entries.size()) - 1));
    }

    void MoveSymbol(int step) {
        WorkList* l = Current();
        const int sel = Selected(kListEditSymbols);
        const int to = sel + step;
        if (!l || sel < 0 || to < 0 || to >= static_cast<int>(l->entries.size())) return (void)::MessageBeep(MB_ICONEXCLAMATION);
        std::swap(l->entries[static_cast<size_t>(sel)], l->entries[static_cast<size_t>(to)]);
        m_changed = true;
        ShowList(to);
    }

    CQVSymbolListMgr& m_mgr;
    std::string m_current;
};

// Runs the editor on the user's lists with `current` selected; applies and
// saves on OK. TRUE when something changed and was saved.
BOOL RunListEditor(CQVSymbolListMgr& mgr, HWND owner, const std::string& current) {
    std::vector<WorkList> lists;
    const int n = mgr.GetQVSymbolListCount(LISTTYPE_USER);
    for (int i = 0; i < n; ++i) {
        QVSymbolListInfo info{};
        if (!mgr.GetQVSymbolListInfo(i, &info, LISTTYPE_USER)) continue;
        WorkList l{Field(info.id, sizeof info.id), Field(info.name, sizeof info.name), {}};
        CString symbols;
        mgr.GetSymbolList(l.id.c_str(), symbols, LISTTYPE_USER);
        l.entries = SplitEntries(symbols);
        lists.push_back(std::move(l));
    }
    int def = -1;
    mgr.GetDefaultListIdx(&def);
    const std::string defaultId = def >= 0 && def < static_cast<int>(lists.size()) ? lists[static_cast<size_t>(def)].id : "";
    const std::vector<WorkList> before = lists;

    CSymbolListEditDlg dlg(mgr, lists, defaultId, current, owner ? CWnd::FromHandle(owner) : nullptr);
    if (dlg.DoModal() != IDOK || !dlg.m_changed) return FALSE;

    auto apply = [&](const std::vector<WorkList>& want, const std::string& wantDefault) {
        std::vector<std::string> have;
        for (int i = 0; i < mgr.GetQVSymbolListCount(LISTTYPE_USER); ++i) {
            QVSymbolListInfo info{};
            if (mgr.GetQVSymbolListInfo(i, &info, LISTTYPE_USER)) have.push_back(Field(info.id, sizeof info.id));
        }
        for (const std::string& id : have)
            if (std::none_of(want.begin(), want.end(), [&](const WorkList& w) { return w.id == id; }))
                mgr.RemoveSymbolList(id.c_str(), LISTTYPE_USER);
        for (const WorkList& l : want) {
            std::string text;
            for (const std::string& e : l.entries) text += (text.empty() ? "" : ",") + e;
            mgr.AddSymbolList(l.id.c_str(), LISTTYPE_USER, l.name.c_str(), text.c_str(), 0);
        }
        const int count = mgr.GetQVSymbolListCount(LISTTYPE_USER);
        for (int i = 0; i < count; ++i) {
            QVSymbolListInfo info{};
            if (mgr.GetQVSymbolListInfo(i, &info, LISTTYPE_USER) && Field(info.id, sizeof info.id) == wantDefault)
                mgr.SetDefaultListIdx(i);
        }
    };
    apply(dlg.m_lists, dlg.m_defaultId);
    if (!mgr.SaveSymbolList()) {
        apply(before, defaultId);   // the manager as it was
        ::MessageBox(owner, T("自選股清單無法儲存。", "自选股清单无法保存。"), T("自選股設定", "自选股设定"),
                     MB_OK | MB_ICONERROR);
        return FALSE;
    }
    return TRUE;
}

} // namespace

BOOL CQVSymbolListMgr::DoSymbolListUI(CQVSymbolListMgr* mgr, CSymbolTableMgr* /*table*/, HWND owner) {
    if (!mgr) return FALSE;
    int def = -1;
    std::string current;
    QVSymbolListInfo info{};
    if (mgr->GetDefaultListIdx(&def) && mgr->GetQVSymbolListInfo(def, &info, LISTTYPE_USER))
        current = Field(info.id, sizeof info.id);
    return RunListEditor(*mgr, owner, current);
}

BOOL CQVSymbolListMgr::DoGroupListUI(CQVSymbolListMgr* mgr, CSymbolTableMgr* /*table*/, const char* listId,
                                     int /*option*/, HWND owner, int listType) {
    if (!mgr) return FALSE;
    if (listType != LISTTYPE_USER) return mgr->Fail("only the user's lists are edited");
    if (!listId || !mgr->CheckSymbolListExist(listId, LISTTYPE_USER)) return mgr->Fail("no such list");
    return RunListEditor(*mgr, owner, listId);
}
