// The add-to-list dialog: a symbol goes to the end of one of the user's lists.
#include "qvsymbolui/qvsymbolui.h"

#include "win32/commctrl.h"
#include "win32/dlg.h"
#include "win32/encoding.h"
#include "win32/msgbox.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using qvsymbolui::kAddList;
using qvsymbolui::kAddSymbol;

// Adds one symbol, or a comma-separated group of them, to a user list picked in a small dialog.
// Both entry points first resolve the symbols through the symbol table, then copy the ids and
// names of the user lists and show CSymbolAddDlg with a preselected row. The dialog only reports
// an index into that copy; the entry points change the list themselves. Symbols the list already
// holds are not added again, and a change is followed by SaveSymbolList. Messages and titles are
// in Simplified or Traditional Chinese depending on the code page.
struct UserList {
    std::string id;
    std::string name;
};

// Reads a fixed-size char field, which may be full and lack a terminating zero.
std::string Field(const char* text, size_t size) { return std::string(text, strnlen(text, size)); }

// Compares without regard to ASCII case, so "abc.us" and "ABC.US" are the same symbol. An empty
// piece of a list text never equals a real id because the sizes differ.
bool SameSymbol(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

// The row numbers of the list box serve directly as indexes into m_lists, both for the
// preselection and for the result. The list box must therefore keep the order of insertion and not
// sort.
class CSymbolAddDlg : public CDialog {
public:
    CSymbolAddDlg(std::string title, std::vector<UserList> lists, int current, CWnd* parent)
        : CDialog(qvsymbolui::kAddDialog, parent), m_title(std::move(title)), m_lists(std::move(lists)), m_current(current) {}

    // Index into the lists passed in. It stays -1 until OnOK accepts a row, and callers check it
    // together with IDOK.
    int m_chosen = -1;

protected:
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        ::SetDlgItemText(m_hWnd, kAddSymbol, m_title.c_str());
        HWND box = ::GetDlgItem(m_hWnd, kAddList);
        // A list without a name is shown by its id, so that no row is blank.
        for (const UserList& l : m_lists)
            ::SendMessage(box, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(l.name.empty() ? l.id.c_str() : l.name.c_str()));
        if (m_current >= 0) ::SendMessage(box, LB_SETCURSEL, static_cast<WPARAM>(m_current), 0);
        ::SetFocus(box);
        // FALSE tells Windows that the focus has already been set; TRUE would move it to the
        // default control.
        return FALSE;
    }

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        if (LOWORD(wParam) == kAddList && HIWORD(wParam) == LBN_DBLCLK) {
            OnOK();
            return TRUE;
        }
        return CDialog::OnCommand(wParam, lParam);
    }

    void OnOK() override {
        const int row = static_cast<int>(::SendDlgItemMessage(m_hWnd, kAddList, LB_GETCURSEL, 0, 0));
        // LB_GETCURSEL gives LB_ERR, which is negative, when nothing is selected. The dialog then
        // beeps and stays open.
        if (row < 0 || row >= static_cast<int>(m_lists.size())) {
            ::MessageBeep(MB_ICONEXCLAMATION);
            return;
        }
        m_chosen = row;
        CDialog::OnOK();
    }

private:
    std::string m_title;
    std::vector<UserList> m_lists;
    int m_current;
};

} // namespace

// Returns TRUE when the chosen list holds the symbol at the end, also when it was there before.
// Cancelling, an unknown symbol, having no user list and a failed insert or save all return FALSE.
BOOL CQVSymbolListMgr::DoSymbolAddUI(CQVSymbolListMgr* mgr, CSymbolTableMgr* table, HWND owner, const char* symbol,
                                     const char* listText) {
    if (!mgr || !symbol || !*symbol) return FALSE;
    const CSymbolTableMgr* symbols = table ? table : mgr->GetSymbolTableMgr();
    CString id, name;
    // From here on the id from the table is used, not the text passed in, so the list gets the
    // table's spelling.
    if (!symbols->LookUpSymbolGetString(1, symbol, "", id)) return mgr->Fail("unknown symbol");
    symbols->LookUpSymbolGetString(2, id.GetString(), "", name);

    std::vector<UserList> lists;
    const int n = mgr->GetQVSymbolListCount(LISTTYPE_USER);
    for (int i = 0; i < n; ++i) {
        QVSymbolListInfo info{};
        if (mgr->GetQVSymbolListInfo(i, &info, LISTTYPE_USER))
            lists.push_back({Field(info.id, sizeof info.id), Field(info.name, sizeof info.name)});
    }
    const bool cn = win32::GetACP() == CP_GB2312;
    if (lists.empty()) {
        ::MessageBox(owner, cn ? "尚无自选股清单，请先建立清单。" : "尚無自選股清單，請先建立清單。",
                     cn ? "加入自选股" : "加入自選股", MB_OK | MB_ICONINFORMATION);
        return mgr->Fail("no user list");
    }
    int current = -1;
    CListID wanted;
    // listText only decides which row is selected first. Text that does not parse, or that names a
    // list of another type or one not found, falls back to the default list below.
    if (listText && *listText && wanted.FromString(listText) && wanted.GetType() == LISTTYPE_USER) {
        for (size_t i = 0; i < lists.size(); ++i)
            if (lists[i].id == wanted.GetID().GetString()) current = static_cast<int>(i);
    }
    if (current < 0) mgr->GetDefaultListIdx(&current);

    const std::string code(id.GetString());
    const std::string title = code.substr(0, code.find('.')) + "  " + name.GetString();
    CSymbolAddDlg dlg(title, lists, current, owner ? CWnd::FromHandle(owner) : nullptr);
    if (dlg.DoModal() != IDOK || dlg.m_chosen < 0) return FALSE;
    const UserList& chosen = lists[static_cast<size_t>(dlg.m_chosen)];

    CString held;
    mgr->GetSymbolList(chosen.id.c_str(), held, LISTTYPE_USER);
    std::string rest(held.GetString());
    // Splits the list at its commas. For "A,B" the rounds take "A" with start 0 and "B" with start
    // 2, then start becomes 4 and ends the loop. An empty list gives one empty piece, which
    // matches nothing.
    for (size_t start = 0; start <= rest.size();) {
        size_t comma = rest.find(',', start);
        if (comma == std::string::npos) comma = rest.size();
        if (SameSymbol(rest.substr(start, comma - start), code)) return TRUE;   // already there
        start = comma + 1;
    }
    // The count is asked for by list index, while the choice is known by id, so the index is
    // looked up again. The count then serves as the insert position, which is just behind the last
    // symbol.
    int count = 0;
    for (int i = 0; i < n; ++i) {
        QVSymbolListInfo info{};
        if (mgr->GetQVSymbolListInfo(i, &info, LISTTYPE_USER) && chosen.id == Field(info.id, sizeof info.id))
            count = mgr->GetQVSymbolCount(i, LISTTYPE_USER);
    }
    if (!mgr->InsertSymbolList(chosen.id.c_str(), count, code.c_str(), TRUE)) return FALSE;
    if (!mgr->SaveSymbolList()) {
        ::MessageBox(owner, cn ? "自选股清单无法保存。" : "自選股清單無法儲存。", cn ? "加入自选股" : "加入自選股",
                     MB_OK | MB_ICONERROR);
        return FALSE;
    }
    return TRUE;
}

// Shows the dialog once for the whole group. Unknown symbols are passed over silently, and the
// call fails only if none is left.
BOOL CQVSymbolListMgr::DoGroupSymbolAdd(CQVSymbolListMgr* mgr, CSymbolTableMgr* table, HWND owner, const char* symbols) {
    if (!mgr || !symbols || !*symbols) return FALSE;
    const CSymbolTableMgr* known = table ? table : mgr->GetSymbolTableMgr();
    // the known symbols of the text, each once
    std::vector<std::string> ids;
    std::string firstName;
    const std::string all(symbols);
    for (size_t start = 0; start <= all.size();) {
        size_t comma = all.find(',', start);
        if (comma == std::string::npos) comma = all.size();
        std::string one = all.substr(start, comma - start);
        start = comma + 1;
        while (!one.empty() && std::isspace(static_cast<unsigned char>(one.front()))) one.erase(0, 1);
        while (!one.empty() && std::isspace(static_cast<unsigned char>(one.back()))) one.pop_back();
        CString id;
        if (one.empty() || !known->LookUpSymbolGetString(1, one.c_str(), "", id)) continue;
        bool seen = false;
        // Compares the resolved ids and not the typed pieces, so two spellings that lead to the
        // same symbol count once.
        for (const std::string& s : ids) seen = seen || SameSymbol(s, id.str());
        if (seen) continue;
        // The title shows only the first known symbol by name, so no other name is looked up.
        if (ids.empty()) {
            CString name;
            known->LookUpSymbolGetString(2, id.GetString(), "", name);
            firstName = name.str();
        }
        ids.push_back(id.str());
    }
    if (ids.empty()) return mgr->Fail("no known symbol");

    std::vector<UserList> lists;
    const int n = mgr->GetQVSymbolListCount(LISTTYPE_USER);
    for (int i = 0; i < n; ++i) {
        QVSymbolListInfo info{};
        if (mgr->GetQVSymbolListInfo(i, &info, LISTTYPE_USER))
            lists.push_back({Field(info.id, sizeof info.id), Field(info.name, sizeof info.name)});
    }
    const bool cn = win32::GetACP() == CP_GB2312;
    if (lists.empty()) {
        ::MessageBox(owner, cn ? "尚无自选股清单，请先建立清单。" : "尚無自選股清單，請先建立清單。",
                     cn ? "加入自选股" : "加入自選股", MB_OK | MB_ICONINFORMATION);
        return mgr->Fail("no user list");
    }
    int current = -1;
    mgr->GetDefaultListIdx(&current);

    std::string title = ids.front().substr(0, ids.front().find('.')) + "  " + firstName;
    // The number includes the symbol already named: three ids give a title such as "2330  台積電 等 3
    // 檔".
    if (ids.size() > 1) {
        char more[64];
        std::snprintf(more, sizeof more, cn ? " 等 %d 档" : " 等 %d 檔", static_cast<int>(ids.size()));
        title += more;
    }
    CSymbolAddDlg dlg(title, lists, current, owner ? CWnd::FromHandle(owner) : nullptr);
    if (dlg.DoModal() != IDOK || dlg.m_chosen < 0) return FALSE;
    const UserList& chosen = lists[static_cast<size_t>(dlg.m_chosen)];

    CString held;
    mgr->GetSymbolList(chosen.id.c_str(), held, LISTTYPE_USER);
    std::vector<std::string> have;
    const std::string heldText(held.GetString());
    for (size_t start = 0; start <= heldText.size();) {
        size_t comma = heldText.find(',', start);
        if (comma == std::string::npos) comma = heldText.size();
        have.push_back(heldText.substr(start, comma - start));
        start = comma + 1;
    }
    std::string added;
    // Keeps the order of the input and leaves out what the list has. With A, B and C given and B
    // in the list, added becomes "A,C".
    for (const std::string& id : ids) {
        bool there = false;
        for (const std::string& h : have) there = there || SameSymbol(h, id);
        if (!there) added += (added.empty() ? "" : ",") + id;
    }
    // Nothing has changed, so neither the list nor the saved data is written.
    if (added.empty()) return TRUE;   // the list holds them all
    CString before = held;
    // An empty list takes the new text as it is, since joining would put a comma in front.
    CString after = held.IsEmpty() ? CString(added.c_str()) : held + "," + added.c_str();
    CString name;
    // AddSymbolList takes a name along with the symbols, so the list's present name is fetched and
    // handed back.
    mgr->GetQVSymbolListName(chosen.id.c_str(), name, LISTTYPE_USER);
    if (!mgr->AddSymbolList(chosen.id.c_str(), LISTTYPE_USER, name.GetString(), after.GetString(), 0)) return FALSE;
    if (!mgr->SaveSymbolList()) {
        // Puts the former text back after a failed save, so the list in memory does not keep
        // symbols the user was just told could not be saved.
        mgr->AddSymbolList(chosen.id.c_str(), LISTTYPE_USER, name.GetString(), before.GetString(), 0);
        ::MessageBox(owner, cn ? "自选股清单无法保存。" : "自選股清單無法儲存。", cn ? "加入自选股" : "加入自選股",
                     MB_OK | MB_ICONERROR);
        return FALSE;
    }
    return TRUE;
}
