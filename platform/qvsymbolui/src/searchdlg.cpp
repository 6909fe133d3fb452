// The symbol search dialog: type-ahead over the symbol search engine.
#include "qvsymbolui/qvsymbolui.h"

#include "qvsymbol/search.h"
#include "win32/commctrl.h"
#include "win32/dlg.h"
#include "win32/encoding.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using qvsymbolui::kSearchCount;
using qvsymbolui::kSearchEdit;
using qvsymbolui::kSearchList;

bool Simplified() { return win32::GetACP() == CP_GB2312; }

std::vector<int> ParseOrder(const char* text) {
    std::vector<int> ids;
    const char* p = text ? text : "";
    while (*p) {
        char* end = nullptr;
        long v = std::strtol(p, &end, 10);
        if (end == p) {
            ++p;
            continue;
        }
        if (v > 0) ids.push_back(static_cast<int>(v));
        p = end;
    }
    return ids;
}

class CSymbolSearchDlg : public CDialog {
public:
    CSymbolSearchDlg(const CSymbolSearchEngine& engine, const char* text, CWnd* parent)
        : CDialog(qvsymbolui::kSearchDialog, parent), m_engine(engine), m_initial(text ? text : "") {}

    int m_chosen = -1;   // item of the engine

protected:
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        const bool cn = Simplified();
        HWND list = ::GetDlgItem(m_hWnd, kSearchList);
        ::SendMessage(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
        struct Column {
            const char* tw;
            const char* cn;
            int width;   // pixels
        };
        const Column columns[] = {{"代碼", "代码", 100}, {"名稱", "名称", 146}, {"市場", "市场", 50}};
        for (int i = 0; i < 3; ++i) {
            LVCOLUMN c{};
            c.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
            c.pszText = const_cast<char*>(cn ? columns[i].cn : columns[i].tw);
            c.cx = columns[i].width;
            c.iSubItem = i;
            ::SendMessage(list, LVM_INSERTCOLUMN, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&c));
        }
        // Setting the text lists the first results (EN_CHANGE).
        ::SetDlgItemText(m_hWnd, kSearchEdit, m_initial.c_str());
        Refill();
        HWND edit = ::GetDlgItem(m_hWnd, kSearchEdit);
        ::SetFocus(edit);
        ::SendMessage(edit, EM_SETSEL, 0, -1);
        return FALSE;   // the focus is set
    }

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        if (LOWORD(wParam) == kSearchEdit && HIWORD(wParam) == EN_CHANGE) {
            Refill();
            return TRUE;
        }
        return CDialog::OnCommand(wParam, lParam);
    }

    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override {
        const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
        if (hdr && static_cast<int>(hdr->idFrom) == kSearchList && (hdr->code == NM_DBLCLK || hdr->code == LVN_ITEMACTIVATE)) {
            OnOK();
            *pResult = 0;
            return TRUE;
        }
        return CDialog::OnNotify(wParam, lParam, pResult);
    }

    // Up, down and the page keys in the edit move through the results, so the
    // user can keep typing and choose without leaving the edit.
    BOOL PreTranslateMessage(MSG* pMsg) override {
        if (pMsg->message == WM_KEYDOWN && pMsg->hwnd == ::GetDlgItem(m_hWnd, kSearchEdit)) {
            int step = 0;
            switch (pMsg->wParam) {
            case VK_UP: step = -1; break;
            case VK_DOWN: step = 1; break;
            case VK_PRIOR: step = -10; break;
            case VK_NEXT: step = 10; break;
            default: break;
            }
            if (step != 0) {
                MoveSelection(step);
                return TRUE;
            }
        }
        return CDialog::PreTranslateMessage(pMsg);
    }

    void OnOK() override {
        const int row = SelectedRow();
        if (row < 0 || row >= static_cast<int>(m_rows.size())) {
            ::MessageBeep(MB_ICONEXCLAMATION);   // nothing to pick: keep typing
            return;
        }
        m_chosen = m_rows[static_cast<size_t>(row)];
        CDialog::OnOK();
    }

private:
    int SelectedRow() const {
        return static_cast<int>(::SendMessage(::GetDlgItem(m_hWnd, kSearchList), LVM_GETNEXTITEM, static_cast<WPARAM>(-1),
                                              LVNI_SELECTED));
    }

    void Select(int row) {
        HWND list = ::GetDlgItem(m_hWnd, kSearchList);
        LVITEM st{};
        st.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        st.state = LVIS_SELECTED | LVIS_FOCUSED;
        ::SendMessage(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&st));
        ::SendMessage(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
    }

    void MoveSelection(int step) {
        const int n = static_cast<int>(m_rows.size());
        if (n == 0) return;
        const int row = SelectedRow();
        Select(std::clamp(row < 0 ? 0 : row + step, 0, n - 1));
    }

    void Refill() {
        char buf[256] = {};
        ::GetDlgItemText(m_hWnd, kSearchEdit, buf, static_cast<int>(sizeof buf));
        std::vector<CSymbolSearchEngine::Hit> hits;
        // Every match is counted; the best ones are listed.
        const int total = m_engine.Search(buf, hits);
        if (hits.size() > static_cast<size_t>(qvsymbolui::kSearchMaxResults))
            hits.resize(static_cast<size_t>(qvsymbolui::kSearchMaxResults));
        HWND list = ::GetDlgItem(m_hWnd, kSearchList);
        ::SendMessage(list, WM_SETREDRAW, FALSE, 0);
        ::SendMessage(list, LVM_DELETEALLITEMS, 0, 0);
        m_rows.clear();
        for (const auto& h : hits) {
            const CSymbolSearchEngine::Item& it = m_engine.At(h.index);
            const int row = static_cast<int>(m_rows.size());
            const size_t dot = it.id.find('.');
            const std::string market = dot == std::string::npos ? std::string() : it.id.substr(dot + 1);
            LVITEM item{};
            item.mask = LVIF_TEXT;
            item.iItem = row;
            item.pszText = const_cast<char*>(it.code.c_str());
            ::SendMessage(list, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item));
            item.iSubItem = 1;
            item.pszText = const_cast<char*>(it.name.c_str());
            ::SendMessage(list, LVM_SETITEMTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
            item.iSubItem = 2;
            item.pszText = const_cast<char*>(market.c_str());
            ::SendMessage(list, LVM_SETITEMTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
            m_rows.push_back(h.index);
        }
        if (!m_rows.empty()) Select(0);
        ::SendMessage(list, WM_SETREDRAW, TRUE, 0);
        ::InvalidateRect(list, nullptr, TRUE);
        CString count;
        if (buf[0] == '\0') count = "";
        else count.Format(Simplified() ? "共 %d 条" : "共 %d 筆", total);
        ::SetDlgItemText(m_hWnd, kSearchCount, count.GetString());
    }

    const CSymbolSearchEngine& m_engine;
    std::string m_initial;
    std::vector<int> m_rows;   // engine items of the listed rows
};

// Runs the dialog over every symbol of the manager; the chosen item's id, or
// an empty text.
std::string RunSearch(const CQVSymbolListMgr& mgr, const std::vector<int>& order, const char* text, HWND owner) {
    CSymbolSearchEngine engine;
    if (!engine.BuildFromSymbolTable(mgr)) return {};
    engine.SetExchangeOrder(order);
    CSymbolSearchDlg dlg(engine, text, owner ? CWnd::FromHandle(owner) : nullptr);
    if (dlg.DoModal() != IDOK || dlg.m_chosen < 0) return {};
    return engine.At(dlg.m_chosen).id;
}

} // namespace

BOOL CQVSymbolListMgr::DoSearchUI(CQVSymbolListMgr* mgr, CSymbolTableMgr* /*table*/, HWND owner, const char* text,
                                  SymbolInfo* out, int /*option*/, const CListID* /*list*/) {
    if (!mgr) return FALSE;
    const std::string id = RunSearch(*mgr, ParseOrder(mgr->GetDefExchOrder().GetString()), text, owner);
    if (id.empty()) return FALSE;
    if (out) {
        SymbolInfo info{};
        if (!mgr->GetSymbolInfo(id.c_str(), nullptr, 0, &info)) {
            std::memset(&info, 0, sizeof info);
            std::strncpy(info.id, id.c_str(), sizeof info.id - 1);
        }
        *out = info;
    }
    return TRUE;
}

BOOL CQVSymbolListMgr::DoSearchUI(CQVSymbolListMgr* mgr, const char* exchOrder, const char* text, HWND owner,
                                  BOOL /*singleChoice*/, CString& symbol) {
    if (!mgr) return FALSE;
    std::vector<int> order = ParseOrder(exchOrder);
    if (order.empty()) order = ParseOrder(mgr->GetDefExchOrder().GetString());
    const std::string id = RunSearch(*mgr, order, text, owner);
    if (id.empty()) return FALSE;
    symbol = id.c_str();
    return TRUE;
}
