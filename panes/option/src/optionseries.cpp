// The option series of one product: parsing, grouping, ordering, rows.
#include "panes/option/optionseries.h"

#include "qvstock/stockkey.h"
#include "quote/vdapi.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace {

constexpr int kOptionGroup = 3;   // extended attribute group of the description

// Copies text into a fixed field and cuts it to fit. strncpy writes no terminator when the source
// fills the space, so the last byte is set by hand. A null source gives an empty field.
template <size_t N>
void CopyField(char (&dst)[N], const char* src)
{
    std::strncpy(dst, src ? src : "", N - 1);
    dst[N - 1] = 0;
}

CString Trimmed(const CString& text)
{
    CString t = text;
    t.Trim();
    return t;
}

// Digits after the '.', -1 without one.
int Decimals(const char* s)
{
    // A trailing dot counts as no digits: "7." gives 0, "7" gives -1 and "7.25" gives 2.
    const char* dot = std::strchr(s, '.');
    return dot ? static_cast<int>(std::strlen(dot + 1)) : -1;
}

// Turns a strike into a whole number at the given places: at two places "7" becomes 700 and "7.5"
// becomes 750.
long long Scaled(const char* s, int places)
{
    if (!std::strchr(s, '.'))
        return std::atoll(s) * static_cast<long long>(std::pow(10.0, places));
    // Rounded rather than cut so that 7.25 at two places stays 725.
    return std::llround(std::atof(s) * std::pow(10.0, places));
}

// The sort and search key of a month. szMonth already holds year and month, so the key reads like
// "2024/03W6".
CString MonthKey(const COptionMonth& m)
{
    CString k;
    k.Format("%s%s", m.szMonth, m.szWeek);
    return k;
}

// Gives text like "202403", compared as text by SortStrikeGroup; the order of months within a year
// is thus the character order of their codes.
CString YearMonth(const COptContract& c)
{
    CString k;
    k.Format("%d%s", c.key.nYear, c.key.szMonth);
    return k;
}

// The side is left out on purpose, since MergeSides uses this to match a call with its put.
// Strikes must be spelled alike here; their values are not compared.
bool SameKey(const COptContractKey& a, const COptContractKey& b)
{
    return a.nYear == b.nYear && std::strcmp(a.szMonth, b.szMonth) == 0 && std::strcmp(a.szStrike, b.szStrike) == 0;
}

// Reads a price cell. Empty text, "--" and text without a leading number clear the flag and give
// kNoOptionValue.
double ParseNumber(const CString& text, bool& ok)
{
    ok = false;
    if (text.IsEmpty() || text == "--")
        return kNoOptionValue;
    char* end = nullptr;
    const double v = std::strtod(text, &end);
    // strtod leaves the end at the start when it found no number, which tells a failure from a
    // real zero.
    if (end == text.GetString())
        return kNoOptionValue;
    ok = true;
    return v;
}

} // namespace

// An empty strike gives kNoOptionValue, so it cannot pass for a strike of zero.
double COptContract::Strike() const
{
    if (!key.szStrike[0])
        return kNoOptionValue;
    return std::atof(key.szStrike);
}

// A standard month shows year and month alone, others add the week, as in "2024/03W1". FindMonth
// searches by this text, so a change here changes what it finds.
CString COptionMonth::Label() const
{
    CString s = szMonth;
    if (!IsStandard())
        s += szWeek;
    return s;
}

// "W6" is also what ParseContract fills in when the description names no week.
bool COptionMonth::IsStandard() const { return std::strcmp(szWeek, "W6") == 0; }

// Reads the key from a description. V1 to V4 are required, and without one of them the key stays
// untouched and FALSE comes back; V5 and V6 are optional.
BOOL COptionSeries::ParseContract(const CString& text, COptContractKey& key)
{
    CString v1, v2, v3, v4, v5, v6;
    if (!CStockKey::ParseExtAttr(text, "V1", v1) || !CStockKey::ParseExtAttr(text, "V2", v2) ||
        !CStockKey::ParseExtAttr(text, "V3", v3) || !CStockKey::ParseExtAttr(text, "V4", v4))
        return FALSE;
    key = COptContractKey();
    key.nYear = std::atoi(v1);
    CopyField(key.szMonth, v2);
    CopyField(key.szStrike, v3);
    // Whatever is not "C" or "c" counts as a put.
    key.bCall = v4.CompareNoCase("C") == 0 ? 1 : 0;
    CStockKey::ParseExtAttr(text, "V5", v5);
    CStockKey::ParseExtAttr(text, "V6", v6);
    // The week needs both parts: "W" and "1" make "W1", while one part alone is ignored.
    if (!v5.IsEmpty() && !v6.IsEmpty())
        CopyField(key.szWeek, v5 + v6);
    else
        CopyField(key.szWeek, "W6");
    return TRUE;
}

// Compares strikes by value, not by text. Both are scaled to the longer count of decimals, so
// "7.25" against "7.5" becomes 725 against 750 and gives -1, and "100" equals "100.0".
int COptionSeries::CompareStrike(const char* a, const char* b)
{
    const int p = std::max(Decimals(a), Decimals(b));
    long long va, vb;
    if (p <= 0) {
        va = std::atoll(a);
        vb = std::atoll(b);
    } else {
        va = Scaled(a, p);
        vb = Scaled(b, p);
    }
    return va < vb ? -1 : (va > vb ? 1 : 0);
}

// The series owns its contracts here; months, strike groups and row lists hold bare pointers.
// These stay valid while the vector grows, because it moves the owning pointers and not the
// contracts.
COptContract* COptionSeries::NewContract()
{
    m_contracts.push_back(std::make_unique<COptContract>());
    return m_contracts.back().get();
}

// After this, contract, month and strike pointers handed out earlier are dead. The groups that
// point at the contracts go before the contracts themselves.
void COptionSeries::FreeSeries()
{
    m_months.clear();
    m_strikes.clear();
    m_contracts.clear();
}

// Looks up the description of the given symbols and adds those that have one. It does not clear
// first, so a rebuild needs FreeSeries before it.
void COptionSeries::BuildContracts(const CStringArray& ids)
{
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        void* records = nullptr;
        int count = 0;
        CString description;
        if (VDGetExtendedAttr(ids[i], &records, &count) && records) {
            const char* base = static_cast<const char*>(records);
            for (int r = 0; r < count; ++r) {
                // Records are 130 bytes long: a two-byte group number followed by up to 128 bytes
                // of text.
                const char* rec = base + 130 * r;
                int16_t group = 0;
                // Copied rather than read through a cast pointer, which would depend on the
                // alignment of the buffer.
                std::memcpy(&group, rec, 2);
                if (group != kOptionGroup)
                    continue;
                // The length is bounded because a text filling its 128 bytes has no terminator.
                description = Trimmed(CString(rec + 2, static_cast<int>(strnlen(rec + 2, 128))));
                break;
            }
            // The buffer is this method's to free; the loop leaves by break, not return, so that
            // this line is reached.
            delete[] static_cast<char*>(records);
        }
        if (description.IsEmpty())
            continue;
        AddContract(static_cast<int>(i), ids[i], description);
    }
}

// Files one contract under both its month and its strike. The two groups share the same object, so
// a number written through one view is seen in the other.
BOOL COptionSeries::AddContract(int index, const CString& id, const CString& description)
{
    COptContractKey key;
    if (!ParseContract(description, key))
        return FALSE;
    COptContract* c = NewContract();
    c->key = key;
    // For now the position in the id list; RenumberRows later replaces it with the row.
    c->nIndex = index;
    CopyField(c->szSymbolID, id);
    COptionMonth* m = MonthFor(*c);
    (c->key.bCall ? m->arrCalls : m->arrPuts).push_back(c);
    COptionStrikeGroup* g = StrikeFor(*c);
    (c->key.bCall ? g->arrCalls : g->arrPuts).push_back(c);
    return TRUE;
}

// Finds the month or inserts it in key order, so the list needs no later sort. With "2024/03W6"
// and "2024/05W6" present, "2024/04W6" stops at the second and goes in before it.
COptionMonth* COptionSeries::MonthFor(const COptContract& c)
{
    char label[10];
    std::snprintf(label, sizeof label, "%d/%s", c.key.nYear, c.key.szMonth);
    CString search;
    search.Format("%s%s", label, c.key.szWeek);
    size_t at = 0;
    for (; at < m_months.size(); ++at) {
        const int cmp = strcasecmp(MonthKey(*m_months[at]), search);
        if (cmp == 0)
            return m_months[at].get();
        if (cmp > 0)
            break;
    }
    auto m = std::make_unique<COptionMonth>();
    CopyField(m->szMonth, label);
    CopyField(m->szWeek, c.key.szWeek);
    return m_months.insert(m_months.begin() + static_cast<long>(at), std::move(m))->get();
}

// Works like MonthFor but orders by value: "100" and "100.0" share a group, which keeps the
// spelling that came first.
COptionStrikeGroup* COptionSeries::StrikeFor(const COptContract& c)
{
    size_t at = 0;
    for (; at < m_strikes.size(); ++at) {
        const int cmp = CompareStrike(m_strikes[at]->szStrike, c.key.szStrike);
        if (cmp == 0)
            return m_strikes[at].get();
        if (cmp > 0)
            break;
    }
    auto g = std::make_unique<COptionStrikeGroup>();
    CopyField(g->szStrike, c.key.szStrike);
    return m_strikes.insert(m_strikes.begin() + static_cast<long>(at), std::move(g))->get();
}

COptionMonth* COptionSeries::MonthAt(int i) const
{
    return i >= 0 && i < static_cast<int>(m_months.size()) ? m_months[static_cast<size_t>(i)].get() : nullptr;
}

COptionStrikeGroup* COptionSeries::StrikeAt(int i) const
{
    return i >= 0 && i < static_cast<int>(m_strikes.size()) ? m_strikes[static_cast<size_t>(i)].get() : nullptr;
}

// Moves on from a weekly month to the next standard one: from a weekly month at 1 with the next
// standard month at 3 it gives 3. With none after it, or with an index out of range, the index
// comes back unchanged.
int COptionSeries::FindStandardMonth(int index) const
{
    const COptionMonth* m = MonthAt(index);
    if (!m || m->IsStandard())
        return index;
    for (int i = index + 1; i < static_cast<int>(m_months.size()); ++i)
        if (m_months[static_cast<size_t>(i)]->IsStandard())
            return i;
    return index;
}

int COptionSeries::FindMonth(const CString& label) const
{
    for (size_t i = 0; i < m_months.size(); ++i)
        if (m_months[i]->Label().CompareNoCase(label) == 0)
            return static_cast<int>(i);
    return -1;
}

// Needs the exact spelling stored in the group, unlike StrikeFor, which matches by value.
int COptionSeries::FindStrike(const CString& strike) const
{
    for (size_t i = 0; i < m_strikes.size(); ++i)
        if (strike == m_strikes[i]->szStrike)
            return static_cast<int>(i);
    return -1;
}

// Gives both sides the same keys by adding placeholders for what is missing. Calls 100, 110 and
// puts 110, 120 become calls 100, 110, 120 and puts 110, 120, 100; the rows line up once the
// caller has sorted both sides.
void COptionSeries::MergeSides(std::vector<COptContract*>& calls, std::vector<COptContract*>& puts)
{
    // Placeholders appended by this loop lie beyond the count and are not searched.
    const size_t callCount = calls.size();
    for (COptContract* p : std::vector<COptContract*>(puts)) {
        bool found = false;
        for (size_t i = 0; i < callCount && !found; ++i)
            found = SameKey(calls[i]->key, p->key);
        if (found)
            continue;
        COptContract* c = NewContract();
        c->key = p->key;
        c->key.bCall = 1;
        calls.push_back(c);
    }
    // Runs over the calls including those just added; these find their put at once and add
    // nothing.
    for (COptContract* c : std::vector<COptContract*>(calls)) {
        bool found = false;
        for (COptContract* p : puts)
            if (SameKey(c->key, p->key)) {
                found = true;
                break;
            }
        if (found)
            continue;
        COptContract* p = NewContract();
        p->key = c->key;
        p->key.bCall = 0;
        puts.push_back(p);
    }
}

void COptionSeries::SortMonth(COptionMonth& month, bool ascending)
{
    // Lined up also when both sides are equally long: the same count does
    // not mean the same strikes.
    MergeSides(month.arrCalls, month.arrPuts);
    // The direction is built into the comparison, and equal strikes keep their order under the
    // stable sort.
    auto less = [ascending](const COptContract* a, const COptContract* b) {
        const int cmp = CompareStrike(a->key.szStrike, b->key.szStrike);
        return ascending ? cmp < 0 : cmp > 0;
    };
    // The direction is not stored but read off the rows. A month of fewer than two rows reads as
    // not ascending and may be sorted again, which changes nothing.
    if (!month.bSorted || IsMonthAscending(month) != ascending) {
        std::stable_sort(month.arrCalls.begin(), month.arrCalls.end(), less);
        std::stable_sort(month.arrPuts.begin(), month.arrPuts.end(), less);
        month.bSorted = true;
    }
    // Comes last, since the numbers are positions in the sorted lists.
    RenumberRows(month.arrCalls, month.arrPuts);
}

// Does for one strike what SortMonth does for one month, with the rows running from the earliest
// year and month upwards.
void COptionSeries::SortStrikeGroup(COptionStrikeGroup& group)
{
    MergeSides(group.arrCalls, group.arrPuts);
    if (!group.bSorted) {
        auto less = [](const COptContract* a, const COptContract* b) { return YearMonth(*a) < YearMonth(*b); };
        std::stable_sort(group.arrCalls.begin(), group.arrCalls.end(), less);
        std::stable_sort(group.arrPuts.begin(), group.arrPuts.end(), less);
        group.bSorted = true;
    }
    RenumberRows(group.arrCalls, group.arrPuts);
}

// Needs sides of equal length, as MergeSides leaves them, and then looks at the calls alone.
// Repeated strikes do not count as ascending.
bool COptionSeries::IsMonthAscending(const COptionMonth& month)
{
    if (month.arrCalls.size() != month.arrPuts.size() || month.arrCalls.size() < 2)
        return false;
    for (size_t i = 1; i < month.arrCalls.size(); ++i) {
        const long a = std::atol(month.arrCalls[i - 1]->key.szStrike);
        const long b = std::atol(month.arrCalls[i]->key.szStrike);
        if (b <= a)
            return false;
    }
    return true;
}

void COptionSeries::RenumberRows(std::vector<COptContract*>& calls, std::vector<COptContract*>& puts)
{
    // Placeholders keep -1 so that nothing takes them for a contract.
    for (size_t i = 0; i < calls.size(); ++i)
        calls[i]->nIndex = calls[i]->IsPlaceholder() ? -1 : static_cast<int>(i);
    for (size_t i = 0; i < puts.size(); ++i)
        puts[i]->nIndex = puts[i]->IsPlaceholder() ? -1 : static_cast<int>(i);
}

// Gives the row whose strike lies nearest the reference, or -1 when no row has a strike. On a tie
// the earlier row wins: for 105 between 100 and 110, whichever comes first.
int COptionSeries::GetATMRow(const COptionRowSet& rows, double reference)
{
    int best = -1;
    long long bestDistance = 0;
    for (size_t i = 0; i < rows.arrCalls.size(); ++i) {
        const double strike = rows.arrCalls[i]->Strike();
        if (strike == kNoOptionValue)
            continue;
        const long long d = static_cast<long long>(std::fabs(reference - strike));
        if (best < 0 || d < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = d;
        }
    }
    return best;
}

// Puts the given row in the middle of the page, within the list. With 22 rows and a page of 10,
// row 20 gives 15, pulled back to 12 so that the page is full; row 2 gives -3, raised to 0.
int COptionSeries::CentredTop(int atm, int pageRows, int rowCount)
{
    int top = atm - pageRows / 2;
    if (rowCount - top < pageRows)
        top = rowCount - pageRows;
    return std::max(top, 0);
}

// Pages through the list and starts over. With 25 rows and a page of 10 the top goes 0, 10, 15, 0:
// the last step is shortened to keep the page full. A list that fits on one page stays put.
int COptionSeries::NextRotationTop(int top, int pageRows, int rowCount)
{
    if (pageRows <= 0 || rowCount <= pageRows)
        return top;
    const int last = rowCount - pageRows;
    if (top >= last)
        return 0;
    return std::min(top + pageRows, last);
}

// Another column or side starts at 2; repeated clicks on the same one go 2, 1, 0 and back to 2.
int NextSortState(int state, int sortColumn, int sortSide, int column, int side)
{
    if (column != sortColumn || side != sortSide || state == 0)
        return 2;
    return state == 2 ? 1 : 0;
}

// Strike plus call minus put: strike 100, call 7.5 and put 3 give 104.5. A missing price or
// strike, or a row flagged by the caller, gives kNoOptionValue.
double SyntheticFuturesPrice(const CString& callPrice, const CString& putPrice, double strike, bool atmFlagged)
{
    if (atmFlagged || strike == kNoOptionValue)
        return kNoOptionValue;
    bool okCall = false, okPut = false;
    const double c = ParseNumber(callPrice, okCall);
    const double p = ParseNumber(putPrice, okPut);
    if (!okCall || !okPut)
        return kNoOptionValue;
    return strike + (c - p);
}

// Positive when the futures bid lies above the synthetic price: 105 against 104.5 gives 0.5. A
// missing operand gives kNoOptionValue.
double ConversionValue(double synthetic, const CString& futuresBid)
{
    bool ok = false;
    const double f = ParseNumber(futuresBid, ok);
    if (synthetic == kNoOptionValue || !ok)
        return kNoOptionValue;
    return f - synthetic;
}

// The opposite difference, taken from the ask: a synthetic price of 104.5 against 104 gives 0.5.
double ReversalValue(double synthetic, const CString& futuresAsk)
{
    bool ok = false;
    const double f = ParseNumber(futuresAsk, ok);
    if (synthetic == kNoOptionValue || !ok)
        return kNoOptionValue;
    return synthetic - f;
}
