// The kit's list control and the column sort of list views.
#include "kit/xtlistctrl.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <unordered_set>

IMPLEMENT_DYNAMIC(CXTListCtrl, CListCtrl)

CXTListCtrl::CXTListCtrl() = default;

CXTListCtrl::~CXTListCtrl() {
    // The header window belongs to the list: give it back rather than let
    // the wrapper's end destroy it under a living list.
    if (m_ownHeader && m_ownHeader->m_hWnd) m_ownHeader->UnsubclassWindow();
}

BOOL CXTListCtrl::SubclassHeader(BOOL /*bBoldFont*/) {
    if (m_pHeader && m_pHeader->m_hWnd) return TRUE;
    HWND hHeader = m_hWnd ? reinterpret_cast<HWND>(SendMessage(LVM_GETHEADER)) : nullptr;
    if (!hHeader) return FALSE;
    CWnd* held = CWnd::FromHandlePermanent(hHeader);
    if (auto* xt = dynamic_cast<CXTFlatHeaderCtrl*>(held)) {
        m_pHeader = xt;
    } else {
        // The base class may hold the header in a plain wrapper of its own;
        // let go of it so the flat header can take the window.
        if (held && held == CListCtrl::GetHeaderCtrl()) held->Detach();
        else if (held) return FALSE;
        m_ownHeader = std::make_unique<CXTFlatHeaderCtrl>();
        if (!m_ownHeader->SubclassWindow(hHeader)) {
            m_ownHeader.reset();
            return FALSE;
        }
        m_pHeader = m_ownHeader.get();
    }
    m_pHeader->SetSortImage(m_nSortCol, m_bSortAsc);
    return TRUE;
}

CXTFlatHeaderCtrl* CXTListCtrl::GetFlatHeaderCtrl() const { return m_pHeader && m_pHeader->m_hWnd ? m_pHeader : nullptr; }

void CXTListCtrl::DisableColumnSizing(bool bDisable) { m_bNoSizing = bDisable; }

void CXTListCtrl::AutoSizeColumn(int iCol) {
    if (!m_hWnd) return;
    CHeaderCtrl* header = GetHeaderCtrl();
    int n = header ? header->GetItemCount() : 0;
    SetRedraw(FALSE);
    for (int c = iCol < 0 ? 0 : iCol; c < (iCol < 0 ? n : iCol + 1) && c < n; ++c) {
        // The wider of the texts alone and the texts with the caption.
        SetColumnWidth(c, LVSCW_AUTOSIZE);
        int byText = GetColumnWidth(c);
        SetColumnWidth(c, LVSCW_AUTOSIZE_USEHEADER);
        if (GetColumnWidth(c) < byText) SetColumnWidth(c, byText);
    }
    SetRedraw(TRUE);
    Invalidate();
}

int CXTListCtrl::SetSortImage(int iSortCol, BOOL bSortAsc) {
    int old = m_nSortCol;
    m_nSortCol = iSortCol;
    m_bSortAsc = bSortAsc;
    if (CXTFlatHeaderCtrl* h = GetFlatHeaderCtrl()) h->SetSortImage(iSortCol, bSortAsc);
    return old;
}

int CXTListCtrl::GetSortedCol(BOOL* pbAscending) const {
    if (pbAscending) *pbAscending = m_bSortAsc;
    return m_nSortCol;
}

bool CXTListCtrl::SortList(int nCol, bool bAscending) {
    CHeaderCtrl* header = GetHeaderCtrl();
    if (!m_hWnd || nCol < 0 || !header || nCol >= header->GetItemCount()) return false;
    SetSortImage(nCol, bAscending ? TRUE : FALSE);
    CXTSortClass sort(this, nCol);
    sort.Sort(bAscending, xtSortString);
    return true;
}

DWORD CXTListCtrl::ModifyExtendedStyle(DWORD dwRemove, DWORD dwAdd) {
    DWORD old = GetExtendedStyle();
    SetExtendedStyle((old & ~dwRemove) | dwAdd);
    return old;
}

BOOL CXTListCtrl::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    auto* hdr = reinterpret_cast<NMHDR*>(lParam);
    if (m_bNoSizing && hdr && (hdr->code == HDN_BEGINTRACK || hdr->code == HDN_DIVIDERDBLCLICK)) {
        // A non-zero answer stops the header from sizing the column.
        if (pResult) *pResult = TRUE;
        return TRUE;
    }
    return CListCtrl::OnNotify(wParam, lParam, pResult);
}

// ---------------------------------------------------------------------------

namespace {

int CompareNoCase(const char* a, const char* b) {
    for (;; ++a, ++b) {
        int ca = static_cast<unsigned char>(*a), cb = static_cast<unsigned char>(*b);
        if (ca < 0x80) ca = std::tolower(ca);
        if (cb < 0x80) cb = std::tolower(cb);
        if (ca != cb || ca == 0) return ca < cb ? -1 : (ca > cb ? 1 : 0);
    }
}

// The runs of digits of a date or time text, as numbers.
std::vector<long long> DigitRuns(const char* s) {
    std::vector<long long> runs;
    while (*s) {
        if (std::isdigit(static_cast<unsigned char>(*s))) {
            long long v = 0;
            while (std::isdigit(static_cast<unsigned char>(*s))) v = v * 10 + (*s++ - '0');
            runs.push_back(v);
        } else {
            ++s;
        }
    }
    return runs;
}

template <class T>
int Sign(T a, T b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

struct SortArgs {
    XTSortType type;
    bool ascending;
};

}  // namespace

int CALLBACK CXTSortClass::CompareEntries(LPARAM l1, LPARAM l2, LPARAM data) {
    const auto* args = reinterpret_cast<const SortArgs*>(data);
    // The rows' item data are the entries for the time of the sort.
    const char* a = reinterpret_cast<const Entry*>(l1)->text.c_str();
    const char* b = reinterpret_cast<const Entry*>(l2)->text.c_str();
    int r = Compare(a, b, args->type);
    return args->ascending ? r : -r;
}

int CXTSortClass::Compare(const char* a, const char* b, XTSortType eType) {
    if (!a) a = "";
    if (!b) b = "";
    switch (eType) {
    case xtSortInt: return Sign(std::atol(a), std::atol(b));
    case xtSortDecimal: return Sign(std::atof(a), std::atof(b));
    case xtSortDateTime: {
        std::vector<long long> ra = DigitRuns(a), rb = DigitRuns(b);
        if (ra < rb) return -1;
        return rb < ra ? 1 : 0;
    }
    case xtSortString:
    default: return CompareNoCase(a, b);
    }
}

CXTSortClass::CXTSortClass(CListCtrl* pListCtrl, int nSortCol) : m_pList(pListCtrl) {
    if (!m_pList || !m_pList->m_hWnd) return;
    int n = m_pList->GetItemCount();
    m_entries.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        auto e = std::make_unique<Entry>();
        e->text = static_cast<const char*>(m_pList->GetItemText(i, nSortCol));
        e->data = m_pList->GetItemData(i);
        m_pList->SetItemData(i, reinterpret_cast<DWORD_PTR>(e.get()));
        m_entries.push_back(std::move(e));
    }
}

CXTSortClass::~CXTSortClass() {
    if (!m_pList || !m_pList->m_hWnd) return;
    int n = m_pList->GetItemCount();
    std::unordered_set<const Entry*> ours;
    for (auto& e : m_entries) ours.insert(e.get());
    for (int i = 0; i < n; ++i) {
        auto* e = reinterpret_cast<const Entry*>(m_pList->GetItemData(i));
        if (ours.count(e)) m_pList->SetItemData(i, e->data);
    }
}

void CXTSortClass::Sort(bool bAscending, XTSortType eType) {
    if (!m_pList || !m_pList->m_hWnd || m_entries.empty()) return;
    SortArgs args{eType, bAscending};
    m_pList->SortItems(CompareEntries, reinterpret_cast<DWORD_PTR>(&args));
}
