// The column set of a quote grid and the questions about its columns.
#include "common/symbol/quotetitleref.h"

#include "qvtitle/qvtitle.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// A title field carries its ids in an array indexed by row, and this bound limits both the scan in
// GetRowCount and the clamp in GetFieldID.
constexpr int kStackedRows = 3;

} // namespace

// Both pointers are only stored and never deleted in this class. No title is held at first, so the
// getters answer with empty or 0 until one of the Select methods succeeds.
CQuoteTitleRef::CQuoteTitleRef(void* pOwner, RODIvuviRer* pTitleMgr) : m_pOwner(pOwner), m_pTitleMgr(pTitleMgr) {}

CQuoteTitleRef::~CQuoteTitleRef() { Release(); }

void CQuoteTitleRef::Release() { m_title.reset(); }

// The held title is dropped before the lookup, so a failure cannot leave the previous selection
// behind. An index outside the list ends in the default title, and FALSE comes back only when
// there is no default either.
BOOL CQuoteTitleRef::SelectByIndex(int index) {
    Release();
    if (m_pTitleMgr && index >= 0 && index < m_pTitleMgr->GetCount()) {
        CQVTitle* copy = nullptr;
        if (m_pTitleMgr->GetTitle(index, &copy) && copy) {
            m_title.reset(copy);
            return TRUE;
        }
        // A copy may have been handed out although the call reported failure; deleting a null
        // pointer does nothing.
        delete copy;
    }
    const CQVTitle* fallback = m_pTitleMgr ? m_pTitleMgr->GetDefault() : nullptr;
    if (fallback) m_title = std::make_unique<CQVTitle>(*fallback);
    return m_title ? TRUE : FALSE;
}

BOOL CQuoteTitleRef::SelectByName(const char* name, BOOL bByName) {
    Release();
    if (m_pTitleMgr && name) {
        if (const CQVTitle* found = m_pTitleMgr->GetTitle(name, bByName)) {
            // The title found is duplicated because m_title destroys what it holds, while the
            // pointer from the manager is only borrowed.
            m_title = std::make_unique<CQVTitle>(*found);
            return TRUE;
        }
    }
    const CQVTitle* fallback = m_pTitleMgr ? m_pTitleMgr->GetDefault() : nullptr;
    if (fallback) m_title = std::make_unique<CQVTitle>(*fallback);
    return m_title ? TRUE : FALSE;
}

CString CQuoteTitleRef::GetID() const { return m_title ? m_title->GetID() : CString(); }
int CQuoteTitleRef::GetFieldCount() const { return m_title ? m_title->GetCount() : 0; }
int CQuoteTitleRef::GetCycleTime() const { return m_title ? m_title->GetCycleTime() : 0; }

// The answer is the highest row used by at least one column. With ids {5,0,0} in the first column
// and {7,0,9} in the second, rows becomes 1, then 3, which also ends the outer loop.
int CQuoteTitleRef::GetRowCount() const {
    if (!m_title) return 0;
    int rows = 0;
    for (int column = 0; column < m_title->GetCount() && rows < kStackedRows; ++column) {
        QVTitleField field;
        // One unreadable column makes the whole answer 0 rather than a partial count.
        if (!m_title->GetTitleField(column, &field)) return 0;
        // Only rows below the largest count found so far can raise it.
        for (int row = kStackedRows - 1; row >= rows; --row) {
            if (field.fid[row] > 0) {
                rows = row + 1;
                break;
            }
        }
    }
    return rows;
}

// Rows past the last one are treated as the last, and the search then climbs. For ids {12,0,0},
// row 2 and row 5 both give 12.
int CQuoteTitleRef::GetFieldID(int row, int column) const {
    if (!m_title || m_title->GetCount() == 0 || row < 0 || column < 0 || column >= m_title->GetCount()) return 0;
    QVTitleField field;
    if (!m_title->GetTitleField(column, &field)) return 0;
    // An empty lower row shows the field of the row above it.
    for (int r = std::min(row, kStackedRows - 1); r >= 0; --r)
        if (field.fid[r] > 0) return field.fid[r];
    return 0;
}

// Returns the characters copied, without the terminator. "Price" with size 4 is cut to "Pri" and
// returns 3. On the early return of 0 the buffer is left untouched.
int CQuoteTitleRef::GetFieldName(int row, int column, char* buffer, int size) const {
    const int fid = GetFieldID(row, column);
    if (fid == 0 || !buffer || size <= 0) return 0;
    // A non-zero id from GetFieldID implies that m_title is set, so no second check is needed.
    const CString name = m_title->GetFieldName(fid);
    const int length = std::min(name.GetLength(), size - 1);
    std::memcpy(buffer, static_cast<LPCSTR>(name), static_cast<size_t>(length));
    buffer[length] = '\0';
    return length;
}

BOOL CQuoteTitleRef::HasField(int fieldId) const {
    if (fieldId <= 0 || !m_title) return FALSE;
    const CString list = m_title->GetFieldList();
    // Whole ids only: field 1 is not in a list that holds 12.
    const char* p = list;
    while (*p) {
        char* end = nullptr;
        const long id = std::strtol(p, &end, 10);
        // No number starts here, as at a separator, so one character is skipped; without that step
        // the loop would not advance.
        if (end == p) {
            ++p;
            continue;
        }
        if (id == fieldId) return TRUE;
        p = end;
    }
    return FALSE;
}

BOOL CQuoteTitleRef::CheckChanged(BOOL* pCycleChanged, BOOL* pFieldsChanged) const {
    // The outputs are cleared first, so an early return leaves them defined.
    if (pCycleChanged) *pCycleChanged = FALSE;
    if (pFieldsChanged) *pFieldsChanged = FALSE;
    if (!m_pTitleMgr || !m_title) return FALSE;
    std::unique_ptr<CQVTitle> current;
    for (int i = 0; i < m_pTitleMgr->GetCount() && !current; ++i) {
        CQVTitle* copy = nullptr;
        if (!m_pTitleMgr->GetTitle(i, &copy) || !copy) continue;
        // Ownership is taken for this turn of the loop, so a copy whose id differs is freed before
        // the next one is fetched.
        std::unique_ptr<CQVTitle> owned(copy);
        if (owned->GetID() == m_title->GetID()) current = std::move(owned);
    }
    if (!current) return FALSE;
    CQVTitle held;
    held.Copy(*m_title);
    if (pCycleChanged) *pCycleChanged = held.GetCycleTime() != current->GetCycleTime();
    if (pFieldsChanged) {
        // Differing counts settle the question at once, so the loop below reads only columns that
        // both titles have.
        BOOL changed = held.GetCount() != current->GetCount();
        for (int c = 0; !changed && c < held.GetCount(); ++c) {
            QVTitleField a, b;
            held.GetTitleField(c, &a);
            current->GetTitleField(c, &b);
            changed = !std::equal(std::begin(a.fid), std::end(a.fid), std::begin(b.fid));
        }
        *pFieldsChanged = changed;
    }
    return held != *current ? FALSE : TRUE;
}
