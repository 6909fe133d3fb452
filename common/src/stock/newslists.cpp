// The news filter list and the headline list of a news window.
#include "common/stock/newslists.h"

#include "common/stock/stocklist.h"
#include "common/stock/stockmgr.h"
#include "quote/vdapi.h"
#include "qvstock/stockkey.h"

#include <algorithm>
#include <cstring>
#include <new>

// Keeps the two lists behind a news window: providers and categories with their check flags, and
// the headlines selected through them. SetRecords fills the filter and clears its checks. The
// headline list needs Attach first; QueryTitles then copies the matching items out of the cage's
// store, while QueryTitlesEx adds a single announced headline to the rows already there. The
// entries are copies owned by the list, so rows stay stable until the next Clear. Text arrays
// produced here are sorted by strcmp, the same byte order that FindSortedNewsText relies on.
void SortNewsTexts(CStringArray& texts) {
    std::vector<CString> v;
    v.reserve(static_cast<size_t>(texts.GetSize()));
    for (INT_PTR i = 0; i < texts.GetSize(); ++i) v.push_back(texts[i]);
    std::sort(v.begin(), v.end(), [](const CString& a, const CString& b) { return std::strcmp(a, b) < 0; });
    for (size_t i = 0; i < v.size(); ++i) texts[static_cast<INT_PTR>(i)] = v[i];
}

// Binary search over the half-open range lo to hi. The array must already be in strcmp order, as
// SortNewsTexts leaves it, or present texts can be missed. With A, C, F and the text D: mid 1 is
// C, so lo becomes 2; mid 2 is F, so hi becomes 2 and the answer is FALSE.
BOOL FindSortedNewsText(const CStringArray* texts, const char* text) {
    if (!texts || !text) return FALSE;
    INT_PTR lo = 0, hi = texts->GetSize();
    while (lo < hi) {
        const INT_PTR mid = lo + (hi - lo) / 2;
        const int c = std::strcmp(texts->GetAt(mid), text);
        if (c == 0) return TRUE;
        if (c < 0) lo = mid + 1;
        else hi = mid;
    }
    return FALSE;
}

// ---- CNewsFilterList -------------------------------------------------------------------------------------

CNewsFilterList::~CNewsFilterList() { Clear(); }

// Deletes the object itself, so it must come from new, and the caller's pointer is dead
// afterwards.
void CNewsFilterList::Release() {
    Clear();
    delete this;
}

// The check vector gives the count because SetRecords sizes it to match the records. An index
// below this count is therefore valid in both vectors.
int CNewsFilterList::GetProviderCount() const {
    return m_hasProviders ? static_cast<int>(m_providerChecks.size()) : 0;
}

// On a null dest or an index out of range dest stays untouched, so callers must test the result
// before reading it.
BOOL CNewsFilterList::GetProvider(int index, NewsProviderRecord* dest) const {
    if (!dest || index < 0 || index >= GetProviderCount()) return FALSE;
    *dest = m_providers[static_cast<size_t>(index)];
    return TRUE;
}

// An index out of range reads as unchecked instead of failing.
BOOL CNewsFilterList::GetProviderCheck(int index) const {
    return index >= 0 && index < GetProviderCount() ? m_providerChecks[static_cast<size_t>(index)] : 0;
}

void CNewsFilterList::SetProviderCheck(int index, BOOL value) {
    if (index >= 0 && index < GetProviderCount()) m_providerChecks[static_cast<size_t>(index)] = value;
}

int CNewsFilterList::GetCategoryCount() const {
    return m_hasCategories ? static_cast<int>(m_categoryChecks.size()) : 0;
}

BOOL CNewsFilterList::GetCategory(int index, NewsCategoryRecord* dest) const {
    if (!dest || index < 0 || index >= GetCategoryCount()) return FALSE;
    *dest = m_categories[static_cast<size_t>(index)];
    return TRUE;
}

BOOL CNewsFilterList::GetCategoryCheck(int index) const {
    return index >= 0 && index < GetCategoryCount() ? m_categoryChecks[static_cast<size_t>(index)] : 0;
}

void CNewsFilterList::SetCategoryCheck(int index, BOOL value) {
    if (index >= 0 && index < GetCategoryCount()) m_categoryChecks[static_cast<size_t>(index)] = value;
}

// Clear also zeroes the filter switches, so switches and checks have to be set after this call,
// not before.
void CNewsFilterList::SetRecords(std::vector<NewsProviderRecord> providers,
                                 std::vector<NewsCategoryRecord> categories) {
    Clear();
    m_providers = std::move(providers);
    m_categories = std::move(categories);
    m_hasProviders = true;
    m_hasCategories = true;
    // Sized from the members, because the parameters have been moved from by now. Every provider
    // starts unchecked.
    m_providerChecks.assign(m_providers.size(), 0);
    m_categoryChecks.assign(m_categories.size(), 0);
}

// Resets records, checks and the five filter switches together, which keeps each check vector as
// long as its record vector.
void CNewsFilterList::Clear() {
    m_providers.clear();
    m_categories.clear();
    m_hasProviders = m_hasCategories = false;
    m_providerChecks.clear();
    m_categoryChecks.clear();
    m_providerFilter = m_categoryFilter = m_markedOnly = m_symbolFilter = m_dateFilter = 0;
}

// Compares the whole code text, case included. If a code occurs in several records, one checked
// record is enough.
BOOL CNewsFilterList::IsProviderChecked(const char* code) const {
    if (!code) return FALSE;
    for (int i = 0; i < GetProviderCount(); ++i) {
        const NewsProviderRecord& p = m_providers[static_cast<size_t>(i)];
        if (m_providerChecks[static_cast<size_t>(i)] && NewsFieldText(p.code, sizeof p.code) == code) return TRUE;
    }
    return FALSE;
}

// ---- CNewsTitleList --------------------------------------------------------------------------------------

CNewsTitleList::~CNewsTitleList() { Clear(); }

void CNewsTitleList::Release() {
    Clear();
    delete this;
}

// Rows copied from an earlier cage are dropped. A null cage is accepted here and makes the later
// queries fail.
BOOL CNewsTitleList::Attach(CNewsCage* cage) {
    Clear();
    m_cage = cage;
    return TRUE;
}

void CNewsTitleList::Clear() { m_entries.clear(); }

// The pointer belongs to the list and dies with the row, at the next Clear or when QueryTitlesEx
// trims the end.
const CNewsTitleItem* CNewsTitleList::GetEntry(int index) const {
    return index >= 0 && index < GetCount() ? m_entries[static_cast<size_t>(index)].get() : nullptr;
}

// Walks the store in its own order and stops at maxCount rows, so the rows that come first in the
// store win. A maxCount of -1 means all stored titles, 0 gives an empty list and still TRUE. A
// null filter lets every title through.
BOOL CNewsTitleList::QueryTitles(const CNewsFilterList* filter, const CStringArray* symbols,
                                 const CStringArray* categories, const char* fromDate, const char* toDate,
                                 int maxCount) {
    Clear();
    if (!m_cage) return FALSE;
    if (maxCount == -1) maxCount = m_cage->GetTitleCount();
    try {
        for (const auto& [key, item] : m_cage->GetTitleStore()) {
            if (static_cast<int>(m_entries.size()) >= maxCount) break;
            if (filter && (!item->Match(filter, symbols, categories) || !item->InDateRange(filter, fromDate, toDate)))
                continue;
            // Must run before the copy is made, so that the copied item carries the code texts
            // built for this filter and these symbols.
            item->BuildCodeTexts(filter, symbols);
            auto copy = std::make_unique<CNewsTitleItem>(*item);
            // Rows alternate their shade: after a first row with 0 come 1, 0, 1. Skipped titles
            // don't disturb the pattern, since the last accepted row is the reference.
            if (!m_entries.empty()) copy->Shade = m_entries.back()->Shade ? 0 : 1;
            m_entries.push_back(std::move(copy));
        }
    } catch (const std::bad_alloc&) {
        // A partly filled list is not kept when memory runs out.
        Clear();
        return FALSE;
    }
    return TRUE;
}

// Looks up the one stored title that the notification names by provider, date and first serial,
// and puts a copy in its place among the rows. Returns 1 when a row was inserted and 0 when the
// title is unknown, filtered out or already listed.
int CNewsTitleList::QueryTitlesEx(const NewsNotifyRecord* notify, const CNewsFilterList* filter,
                                  const CStringArray* symbols, const CStringArray* categories, const char* fromDate,
                                  const char* toDate, int maxCount) {
    if (!m_cage || !notify) return 0;
    const CString provider = NewsFieldText(notify->provider, sizeof notify->provider);
    const CString date = NewsFieldText(notify->date, sizeof notify->date);
    std::shared_ptr<CNewsTitleItem> stored = m_cage->FindStoredTitle(provider, date, notify->firstSerial);
    if (!stored) return 0;
    if (filter && (!stored->Match(filter, symbols, categories) || !stored->InDateRange(filter, fromDate, toDate)))
        return 0;
    try {
        stored->BuildCodeTexts(filter, symbols);
        auto copy = std::make_unique<CNewsTitleItem>(*stored);
        const NewsTitleKeyOrder before;
        NewsTitleKey key{copy->Time, copy->ProviderCode(), copy->Record.serial};
        size_t pos = 0;
        // Finds the first row that sorts after the new key. With rows A, C, D and new key B the
        // scan passes A and stops at C, position 1. If neither key sorts before the other they are
        // equal, and the title is a duplicate.
        for (; pos < m_entries.size(); ++pos) {
            const CNewsTitleItem& e = *m_entries[pos];
            NewsTitleKey other{e.Time, e.ProviderCode(), e.Record.serial};
            if (before(key, other)) break;
            if (!before(other, key)) return 0;   // listed already
        }
        // The new row takes the opposite shade of the row it pushes down, or of the last row when
        // it is appended. The other rows keep theirs.
        if (pos < m_entries.size()) copy->Shade = m_entries[pos]->Shade ? 0 : 1;
        else if (!m_entries.empty()) copy->Shade = m_entries.back()->Shade ? 0 : 1;
        m_entries.insert(m_entries.begin() + static_cast<std::ptrdiff_t>(pos), std::move(copy));
        // Trims from the end. Raising a negative limit to 0 matters: otherwise the size would stay
        // above the limit and pop_back would run on an empty vector.
        if (maxCount != -1)
            while (static_cast<int>(m_entries.size()) > std::max(maxCount, 0)) m_entries.pop_back();
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return 1;
}

// Appends to out without emptying it first, then sorts the whole array, including what the caller
// had in it.
BOOL CNewsTitleList::GetCheckedCategories(const CNewsFilterList* filter, CStringArray& out) const {
    if (!filter) return FALSE;
    for (int i = 0; i < filter->GetCategoryCount(); ++i) {
        NewsCategoryRecord c;
        if (!filter->GetCategoryCheck(i) || !filter->GetCategory(i, &c)) continue;
        CString code = NewsFieldText(c.code, sizeof c.code);
        code.TrimRight(' ');
        out.Add(code);
    }
    SortNewsTexts(out);
    return TRUE;
}

// Empties out first, so a caller that gathers several symbols needs a separate array for each
// call. The symbol itself is added last, after its relations.
BOOL CNewsTitleList::AddRelatedSymbols(const char* symbolId, CStringArray& out) const {
    out.RemoveAll();
    if (g_pStockMgr && symbolId && *symbolId) g_pStockMgr->GetRelationIDs(symbolId, 5, out);
    out.Add(symbolId ? symbolId : "");
    return TRUE;
}

BOOL CNewsTitleList::GetNewsSymbols(const char* symbolId, CStringArray& out) const {
    out.RemoveAll();
    if (!symbolId || !*symbolId) return FALSE;
    AddRelatedSymbols(symbolId, out);
    SortNewsTexts(out);
    return out.GetSize() > 0;
}

BOOL CNewsTitleList::GetTitle(int index, NewsHeadlineRecord* dest) const {
    const CNewsTitleItem* e = GetEntry(index);
    if (!dest || !e) return FALSE;
    *dest = e->Record;
    return TRUE;
}

// Identifies a row by provider, date, time and title text; the serial number is not compared. The
// first equal row wins, and -1 means none.
int CNewsTitleList::FindTitle(const NewsHeadlineRecord* record) const {
    if (!record) return -1;
    const CString provider = NewsFieldText(record->provider, sizeof record->provider);
    const CString date = NewsFieldText(record->date, sizeof record->date);
    const CString time = NewsFieldText(record->time, sizeof record->time);
    const CString title = NewsFieldText(record->title, sizeof record->title);
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const CNewsTitleItem& e = *m_entries[i];
        if (e.ProviderCode() == provider && e.DateText() == date && e.TimeText() == time && e.TitleText() == title)
            return static_cast<int>(i);
    }
    return -1;
}

// Uses the same three values as the lookup in QueryTitlesEx: provider, date and first serial.
BOOL CNewsTitleList::MatchTitle(int index, const NewsNotifyRecord* notify) const {
    const CNewsTitleItem* e = GetEntry(index);
    if (!e || !notify) return FALSE;
    return e->ProviderCode() == NewsFieldText(notify->provider, sizeof notify->provider) &&
           e->DateText() == NewsFieldText(notify->date, sizeof notify->date) &&
           e->Record.serial == notify->firstSerial;
}

// A null array makes one call with an empty text, while an array without elements makes no call.
// In both cases the rows are dropped, so the window has to query again.
void CNewsTitleList::UpdateNews(const CStringArray* providerCodes) {
    if (providerCodes) {
        for (INT_PTR i = 0; i < providerCodes->GetSize(); ++i) VDUpdateNews(providerCodes->GetAt(i));
    } else {
        VDUpdateNews("");
    }
    Clear();
}

BOOL CNewsTitleList::GetDetail(int index, CString* text, CString* extra) const {
    const CNewsTitleItem* e = GetEntry(index);
    if (!m_cage || !e) return FALSE;
    return m_cage->GetDetail(&e->Record, text, extra);
}

// The stock list takes precedence over the single stock. Symbols without a usable id are skipped,
// and duplicates among the relations are kept.
BOOL CNewsTitleList::CollectSymbols(const CStockList* stockList, const CStockAttr* stockAttr,
                                    CStringArray& out) const {
    if (stockList) {
        for (int i = 0; i < stockList->GetCount(); ++i) {
            char id[24] = {};
            if (stockList->GetSymbolId(i, id, FALSE) <= 0) continue;
            CStringArray related;
            // Goes through a temporary array because AddRelatedSymbols empties its output and
            // would wipe the earlier symbols.
            AddRelatedSymbols(id, related);
            out.Append(related);
        }
    } else if (stockAttr) {
        AddRelatedSymbols(stockAttr->GetID(), out);
    }
    SortNewsTexts(out);
    return TRUE;
}
