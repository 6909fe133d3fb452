// The data controllers of the order and fill report grids: queries, raw
// records, the template row, sorting, checks and actions.
#include "trade/reports/reportcontroller.h"
#include "resources/strings.h"

#include "qvreport/datreportctrl.h"
#include "qvreport/reportdefs.h"
#include "kit/xtpreportcolumn.h"
#include "kit/xtpreportrow.h"
#include "qvcommon/qvcommon.h"
#include "qvtrade/dealmgr.h"
#include "qvtradeview/qvtradeview.h"
#include "trade/connection/tradesvcconfig.h"
#include "trade/reports/pendingaccounts.h"
#include "trade/reports/reportorderview.h"
#include "win32/commctrl.h"
#include "win32/encoding.h"
#include "qvtrade/orderutil.h"
#include "qvtrade/tradecenter.h"
#include "qvtradeproxy/tradeproxy.h"
#include "quote/vdapi.h"
#include "tsapi/tsfutrecords.h"
#include "tsapi/tsobject.h"
#include "tsapi/tsstockrecords.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>

// ---- sort keys ------------------------------------------------------------------

ReportSortKey SortText(const CString& s) {
    // The text goes from UTF-8 to the ANSI code page before it becomes alternative 1, because
    // ReportSortLess compares that alternative byte by byte.
    return ReportSortKey(std::in_place_index<1>, CString(win32::FromUtf8(s.str(), CP_ACP)));
}

// Keys of different alternatives are ordered by alternative index, so std::get below is reached
// only when both sides hold the same one and cannot throw. This lets the SortTime(0) placeholder
// of an unreadable record stand among text or price keys without breaking the strict weak order
// the sort algorithms need.
bool ReportSortLess(const ReportSortKey& a, const ReportSortKey& b) {
    if (a.index() != b.index())
        return a.index() < b.index();
    switch (a.index()) {
    case 0: return std::get<0>(a) < std::get<0>(b);
    // Code-page bytes compare as unsigned bytes: a double-byte character by
    // its lead then its trail byte, after every single-byte one.
    case 1: return std::strcmp(std::get<1>(a).GetString(), std::get<1>(b).GetString()) < 0;
    case 2: return std::get<2>(a) < std::get<2>(b);
    case 3: return std::get<3>(a) < std::get<3>(b);
    default: return std::get<4>(a) < std::get<4>(b);
    }
}

// ---- IReportOwner --------------------------------------------------------------------

BOOL IReportOwner::BuildAccountRequest(ITSObject*, VTP_ACCOUNT_INFO* block) {
    // The base version ignores the service object and hands over the current account block as it
    // is. A null block gives FALSE.
    return block && GetCurrentAccount(block);
}

// Succeeds only when the wanted account is the current one, compared by kind and trade id. The
// block is filled before the comparison, so it may hold the current account's data even when the
// answer is FALSE.
BOOL IReportOwner::BuildAccountRequestFor(ITSObject*, const CAccountKey& key, VTP_ACCOUNT_INFO* block) {
    return block && GetCurrentAccount(block) && block->type == key.kind && key.id == CString(block->tradeId);
}

// ---- CTradeReportController ---------------------------------------------------------

CTradeReportController::CTradeReportController(CDatReportCtrl* grid, IReportOwner* owner, int market, int gridTag)
    : m_pGrid(grid), m_pOwner(owner), m_nMarket(market), m_nGridTag(gridTag) {}

// Teardown goes from the outside in: the published set, the running request, the grid's virtual
// row, then the list and the kept look-ups. The grid has to let go of the template before the
// records are released, because the template asks this object for rows.
CTradeReportController::~CTradeReportController() {
    // The charts mark what an open report lists: its records go with it.
    COrderArray none;
    // The name must be built exactly as in PublishDeals, for instance "report-2" for market 2, or
    // the empty array would replace a different set and the published one would stay.
    CString set;
    set.Format("report-%d", m_nMarket);
    TradeCenter()->SetQueryData(m_nGridTag == REPORT_GRID_FILLS ? 1 : 0, none, set);
    if (m_pRequest) {
        m_pRequest->Cancel();
        m_pRequest->Release();
    }
    // A template row still alive is the grid's virtual row: take it out
    // before the records it reads go away.
    if (m_pTemplate) {
        // Without a row source the row can no longer call back into this object while the grid
        // repopulates with zero rows below.
        m_pTemplate->SetRowSource(nullptr);
        if (m_pGrid) {
            m_pGrid->SetVirtualMode(nullptr, 0);
            m_pGrid->Populate();
        }
    }
    // The slots hold bare pointers into this list and into the kept matches, so both references
    // are dropped last.
    if (m_pList)
        m_pList->Release();
    ReleaseKept();
}

// Called when a template row goes away. Clearing the pointer makes the next GiveTemplate build a
// new row; the comparison keeps the notice of some other row from dropping the current one.
void CTradeReportController::OnTemplateDestroyed(CQuickQueryRow* row) {
    if (row == m_pTemplate)
        m_pTemplate = nullptr;
}

// Tells whether an answer is still to be read, which is not the same as the request being pending:
// the flag stays set after completion until OnQueryResult takes the answer.
BOOL CTradeReportController::IsQueryRunning() const { return m_bAwaiting; }

// Finds the cell under the point, formats its text through the template row and fills the tool
// info. The item's address serves as the tool id, so moving to another cell gives another id; -1
// means there is no tip here.
INT_PTR CTradeReportController::GetToolTip(HWND grid, CPoint point, TOOLINFO* info) {
    if (!info || !m_pGrid || !m_pGrid->GetSafeHwnd() || (grid != m_pGrid->GetSafeHwnd() && !TakesTipOfAnyWindow()))
        return -1;
    CXTPReportRow* row = m_pGrid->HitTest(point);
    if (!row)
        return -1;
    CRect rcItem;
    CXTPReportRecordItem* item = row->HitTest(point, &rcItem);
    if (!item)
        return -1;
    // The grid runs in virtual mode, so its row index is the number GetRowValue turns into a
    // record.
    auto v = GetRowValue(row->GetIndex());
    if (!v || !v->order)
        return -1;
    const CString text = GetCellText(v->order.get(), item->GetIndex(), v->code);
    if (text.IsEmpty())
        return -1;
    info->hwnd = m_pGrid->GetSafeHwnd();
    info->rect = rcItem;
    info->uId = reinterpret_cast<UINT_PTR>(item);
    // LPSTR_TEXTCALLBACK is a marker value and not a buffer, so it must not be written through.
    if (info->lpszText && info->lpszText != LPSTR_TEXTCALLBACK) {
        // One byte is left for the terminator: a longer text is cut to DAT_TOOLTIP_MAX - 1 bytes.
        const size_t n = std::min<size_t>(static_cast<size_t>(text.GetLength()), DAT_TOOLTIP_MAX - 1);
        std::memcpy(info->lpszText, text.GetString(), n);
        info->lpszText[n] = '\0';
    }
    return static_cast<INT_PTR>(info->uId);
}

// Clearing the flag makes OnQueryResult drop a completion that still arrives. The request object
// itself stays and is released by the next Query or by the destructor.
void CTradeReportController::CancelQuery() {
    if (m_pRequest && m_pRequest->IsPending())
        m_pRequest->Cancel();
    m_bAwaiting = FALSE;
}

// Sends the grid's query and returns at once; the rows change later, in OnQueryResult. TRUE means
// the request went out. The account is checked before the old request is touched, so a refused
// account leaves a query already running as it was.
BOOL CTradeReportController::Query(BOOL quiet) {
    // The stock and overseas fills grids empty at once, before anything is
    // checked: what they showed belongs to the list being asked again.
    if (EmptiesAtQuery() && m_pGrid && m_pTemplate) {
        // A row count of zero hides the rows while the slots stay, so an answer that fails does
        // not cost the loaded records.
        m_pGrid->SetVirtualMode(m_pTemplate, 0);
        m_pGrid->Populate();
    }
    if (!m_pOwner)
        return FALSE;
    VTP_ACCOUNT_INFO account {};
    if (!m_pOwner->GetCurrentAccount(&account) || !AcceptsAccount(account.type))
        return FALSE;
    // One request is held at a time. The old one is cancelled if still pending and released before
    // its pointer is reused.
    if (m_pRequest) {
        if (m_pRequest->IsPending())
            m_pRequest->Cancel();
        m_pRequest->Release();
        m_pRequest = nullptr;
    }
    m_bAwaiting = FALSE;
    // The service object comes with a reference, which is given back once the request and the
    // account block have been built from it.
    ITSObject* object = m_pOwner->GetServiceObject();
    if (!object)
        return FALSE;
    m_pRequest = CreateRequest(object, quiet);
    // The request carries the account block the owner builds for the service.
    VTP_ACCOUNT_INFO block {};
    const BOOL built = m_pRequest && m_pOwner->BuildAccountRequest(object, &block);
    object->Release();
    // On failure the unsent request stays in m_pRequest with m_bAwaiting FALSE: OnQueryResult
    // ignores it and the next Query releases it.
    if (!built || m_pRequest->SetAccountInfo(&block) < 0)
        return FALSE;
    // Remembered for OnQueryResult, which leaves out the broadcast when the query was a quiet one.
    m_bQuiet = quiet;
    m_bAwaiting = m_pOwner->SendAsyncRequest(m_pRequest, m_nGridTag);
    return m_bAwaiting;
}

// Reads the answer of the request sent last. A result that fails its check leaves the shown rows
// alone, while a good result without a list empties the grid. The result and the list are released
// here on the paths that obtained them.
BOOL CTradeReportController::OnQueryResult() {
    // The completion of a query that a newer one replaced may still arrive:
    // only the answer of the query sent last is read.
    if (!m_bAwaiting || !m_pRequest || !m_pOwner || m_pRequest->IsPending())
        return FALSE;
    // Cleared before the result is read, so a second completion of the same request finds nothing
    // awaited.
    m_bAwaiting = FALSE;
    ITSResult* result = nullptr;
    if (!m_pOwner->CheckResult(m_pRequest, &result) || !result) {
        if (result)
            result->Release();
        return FALSE;
    }
    ITSResultList* list = nullptr;
    if (!TakeList(result, &list) || !list) {
        result->Release();
        ClearRows();
        return FALSE;
    }
    // Queries started by trade notices pass quiet as TRUE and therefore send no refresh to others.
    if (!m_bQuiet)
        m_pOwner->BroadcastRefresh(m_nMarket + 1);
    // LoadList takes a reference of its own, so releasing the list right after it does not
    // invalidate the slots.
    BOOL ok = LoadList(list);
    list->Release();
    result->Release();
    return ok;
}

// Empties the report but keeps the sort column and status, which apply again to the next answer.
// The slots are cleared before the list and the kept matches are released, because they point into
// both.
void CTradeReportController::ClearRows() {
    // The next answer counts as a first one again: its records get stamp 0 and are not marked as
    // new.
    m_bBaseline = TRUE;
    m_slots.clear();
    m_sorted.clear();
    m_keys.clear();
    m_legs.clear();
    // With the slots and legs already empty this publishes an empty set, replacing the orders
    // published before.
    PublishDeals();
    if (m_pList) {
        m_pList->Release();
        m_pList = nullptr;
    }
    ReleaseKept();
    if (m_pGrid && m_pTemplate) {
        m_pGrid->SetVirtualMode(m_pTemplate, 0);
        m_pGrid->Populate();
    }
}

namespace {

// A record's texts as one 64-bit hash (FNV-1a), to find it again in the next answer.
std::uint64_t RecordHash(const RAZRecord* r) {
    std::uint64_t h = 1469598103934665603ull;
    const int n = r->MemberCount();
    // Record members are numbered from 1, so the loop runs up to and including the count.
    for (int i = 1; i <= n; ++i) {
        for (const char* c = r->Member(i).GetString(); *c; ++c)
            h = (h ^ static_cast<unsigned char>(*c)) * 1099511628211ull;
        // A separator is mixed in after each member; otherwise the texts "AB","C" and "A","BC"
        // would hash alike.
        h = (h ^ 0x1f) * 1099511628211ull;
    }
    return h;
}

// Full comparison, member by member. It also tells an unchanged record from one with the same
// order number but, say, a new status.
bool SameRecord(const RAZRecord* a, const RAZRecord* b) {
    if (a->MemberCount() != b->MemberCount())
        return false;
    for (int i = 1; i <= a->MemberCount(); ++i)
        if (a->Member(i) != b->Member(i))
            return false;
    return true;
}

} // namespace

// Decides whether two records stand for the same order even when its other members have changed.
// An identity member of 0 or less means there is no such key, so the whole record must agree. Two
// empty identity members count as equal here; FindRecord handles that case by itself.
bool CTradeReportController::SameIdentity(const RAZRecord* a, const RAZRecord* b) const {
    const int m = IdentityMember();
    if (m <= 0)
        return SameRecord(a, b);
    return m <= a->MemberCount() && m <= b->MemberCount() && a->Member(m) == b->Member(m);
}

// Must agree with SameIdentity: records it calls the same have to hash the same, or MatchOld would
// miss them. The reverse need not hold, since MatchOld compares again after the look-up.
std::uint64_t CTradeReportController::IdentityHash(const RAZRecord* r) const {
    const int m = IdentityMember();
    if (m <= 0 || m > r->MemberCount())
        return RecordHash(r);
    std::uint64_t h = 1469598103934665603ull;
    for (const char* c = r->Member(m).GetString(); *c; ++c)
        h = (h ^ static_cast<unsigned char>(*c)) * 1099511628211ull;
    return h;
}

// Gives for each new slot the index of its old slot, or -1 for a record seen for the first time.
// Old A B C and new X A B C give -1, 0, 1, 2: X finds no partner, A is seen coming one place
// later, and from there both lists run in step.
std::vector<int> CTradeReportController::MatchOld(const std::vector<RecordSlot>& old) const {
    // Answers mostly repeat the last one with an order added or changed:
    // walk both in step, look a few records ahead where they part, and only
    // when that fails find the order by its identity.
    const size_t n = m_slots.size();
    std::vector<int> oldOf(n, -1);
    // Marks old records already paired, so one old slot is not given to two new ones even when
    // records repeat.
    std::vector<char> taken(old.size(), 0);
    std::unordered_multimap<std::uint64_t, int> byId;
    bool indexed = false;
    // Limits the comparisons spent on a place where the lists part, before the hash index is used.
    constexpr size_t kAhead = 8;
    size_t j = 0;
    for (size_t i = 0; i < n; ++i) {
        const RAZRecord* r = m_slots[i].record;
        while (j < old.size() && taken[j])
            ++j;
        int found = -1;
        if (j < old.size() && SameIdentity(old[j].record, r)) {
            found = static_cast<int>(j);
        } else {
            // A match further on means old records in between are gone or moved. Here j stays
            // where it is, so those skipped can still be matched by later records.
            for (size_t k = j + 1; k < old.size() && k <= j + kAhead; ++k)
                if (!taken[k] && SameIdentity(old[k].record, r)) {
                    found = static_cast<int>(k);
                    break;
                }
            // The cursor j moves only past taken records, so once it reaches the end no old record
            // is left and the search can be skipped.
            if (found < 0 && j < old.size()) {
                // Is the old record coming a little later (this one is new)?
                bool later = false;
                for (size_t k = i + 1; k < n && k <= i + kAhead && !later; ++k)
                    later = SameIdentity(old[j].record, m_slots[k].record);
                if (!later) {
                    // The index covers every old record and is built once, on the first record
                    // that needs it; an answer that mostly repeats the last one never pays for it.
                    if (!indexed) {
                        byId.reserve(old.size());
                        for (size_t q = 0; q < old.size(); ++q)
                            byId.emplace(IdentityHash(old[q].record), static_cast<int>(q));
                        indexed = true;
                    }
                    // Several records may share a hash, through equal identities or by collision,
                    // so each candidate is checked for being free and truly the same.
                    auto range = byId.equal_range(IdentityHash(r));
                    for (auto it = range.first; it != range.second; ++it)
                        if (!taken[static_cast<size_t>(it->second)] &&
                            SameIdentity(old[static_cast<size_t>(it->second)].record, r)) {
                            found = it->second;
                            break;
                        }
                }
            }
        }
        if (found >= 0) {
            oldOf[i] = found;
            taken[static_cast<size_t>(found)] = 1;
            // The cursor advances only when its own record was taken; a match found ahead is
            // stepped over later by the loop at the top.
            if (static_cast<size_t>(found) == j)
                ++j;
        }
    }
    return oldOf;
}

// Stamp 0 stands both for a row that does not exist and for a record that came with a first
// answer.
unsigned CTradeReportController::GetRowStamp(int row) const {
    const int record = RecordOfRow(row, nullptr);
    return record >= 0 ? m_slots[static_cast<size_t>(record)].stamp : 0;
}

// Replaces the whole content by a new answer and carries checks, stamps and, where possible, the
// sort order over from the old slots. The old list and old kept matches must live until the
// matching and merging are done, because the old slots still point into them.
BOOL CTradeReportController::LoadList(ITSResultList* list) {
    if (!list)
        return FALSE;
    // Taken before the old reference is dropped at the end, so loading the very list already held
    // also works.
    list->AddRef();
    std::vector<RecordSlot> old;
    // Swapping leaves the members empty and the old content in locals, ready to be compared with
    // the new slots.
    old.swap(m_slots);
    std::vector<int> oldSorted;
    oldSorted.swap(m_sorted);
    std::vector<ReportSortKey> oldKeys;
    oldKeys.swap(m_keys);
    ITSResultList* oldList = m_pList;
    std::vector<ITSResultOrderMatch*> oldKept;   // records of merged notices the old rows show
    oldKept.swap(m_kept);
    m_legs.clear();
    m_pList = list;
    const int n = list->GetCount();
    m_slots.reserve(static_cast<size_t>(n));
    // Null records are skipped, so a slot's index need not equal its index in the list.
    for (int i = 0; i < n; ++i)
        if (const RAZRecord* r = list->GetRecord(i))
            m_slots.push_back({0, r, 0});
    // Must come before the matching: checks and stamps are assigned by slot position and would
    // land on other orders if the slots moved afterwards.
    ArrangeSlots();
    // Each order keeps its check and its stamp; the records the answer
    // brings first get the answer's stamp.
    const std::vector<int> oldOf = MatchOld(old);
    // Records new in one answer share one stamp. With m_nStamp at 4, two new orders both get 5,
    // while the repeated ones keep theirs.
    const unsigned stamp = m_bBaseline ? 0 : m_nStamp + 1;
    bool fresh = false;
    for (size_t i = 0; i < m_slots.size(); ++i) {
        const int j = oldOf[i];
        if (j < 0) {
            m_slots[i].stamp = stamp;
            fresh = true;
            continue;
        }
        const RecordSlot& before = old[static_cast<size_t>(j)];
        m_slots[i].stamp = before.stamp;
        // An order that can no longer be cancelled loses its check.
        if (before.checked && IsCheckableRecord(static_cast<int>(i)))
            m_slots[i].checked = 1;
    }
    // The counter advances only if the answer really brought a new record, so plain refreshes do
    // not use up stamps.
    if (fresh && !m_bBaseline)
        m_nStamp = stamp;
    m_bBaseline = FALSE;
    // Merging needs old keys made for the column now sorted by, and a key and a sorted place for
    // each old slot. If one of these is missing, for example after the column changed, everything
    // is sorted afresh.
    if (m_nSortStatus != 0 && m_nSortColumn >= 0 && m_nKeyColumn == m_nSortColumn && oldKeys.size() == old.size() &&
        oldSorted.size() == old.size())
        MergeSorted(old, oldOf, oldSorted, oldKeys);
    else if (m_nSortStatus != 0)
        Sort(m_nSortStatus);
    else {
        // Without sorting m_sorted stays empty, which means list order. The legs come first
        // because GiveTemplate takes its row count from them.
        RebuildLegs();
        GiveTemplate();
    }
    if (oldList)
        oldList->Release();
    for (ITSResultOrderMatch* m : oldKept)
        m->Release();
    return TRUE;
}

// Rebuilds the sorted view without importing unchanged records. Say old A B C was sorted as
// {2,0,1} and the answer is X A B C with B changed: oldToNew becomes {1,-1,3}, kept {3,1} and
// fresh {0,2}; the two sequences are then merged by key.
void CTradeReportController::MergeSorted(const std::vector<RecordSlot>& old, const std::vector<int>& oldOf,
                                         const std::vector<int>& oldSorted, const std::vector<ReportSortKey>& oldKeys) {
    // Records the new answer repeats unchanged keep their keys and their
    // places; only new or changed records are read, sorted among themselves
    // and merged in (after rows of an equal key).
    const size_t n = m_slots.size();
    // The placeholder stays for a record that cannot be imported, so keys and slots keep the same
    // length and index.
    m_keys.assign(n, SortTime(0));
    std::vector<int> oldToNew(old.size(), -1);
    std::vector<int> fresh;
    for (size_t i = 0; i < n; ++i) {
        const RAZRecord* r = m_slots[i].record;
        const int j = oldOf[i];
        // The pointer test is a shortcut for a record object that comes back itself; otherwise the
        // members are compared, since a matched order may have changed.
        if (j >= 0 && (old[static_cast<size_t>(j)].record == r || SameRecord(old[static_cast<size_t>(j)].record, r))) {
            oldToNew[static_cast<size_t>(j)] = static_cast<int>(i);
            m_keys[i] = oldKeys[static_cast<size_t>(j)];
            continue;
        }
        CReportOrder o;
        if (ImportRecord(static_cast<int>(i), o)) {
            // Keys are read after the owner completed the order, as in Sort and PlaceSorted, so
            // all of them are made from the same state of an order.
            if (m_pOwner)
                m_pOwner->CompleteOrder(&o);
            m_keys[i] = GetSortKey(o, m_nSortColumn);
        }
        fresh.push_back(static_cast<int>(i));
    }
    const bool up = m_nSortStatus == 1;
    auto less = [&](int a, int b) {
        const auto& ka = m_keys[static_cast<size_t>(a)];
        const auto& kb = m_keys[static_cast<size_t>(b)];
        // The descending order swaps the operands and does not negate the result: negation would
        // make equal keys each come before the other, which the algorithms do not allow.
        return up ? ReportSortLess(ka, kb) : ReportSortLess(kb, ka);
    };
    std::vector<int> kept;
    kept.reserve(n);
    // Walking the old sorted view leaves the surviving records already in key order, which
    // std::merge requires of both inputs.
    for (int j : oldSorted)
        if (oldToNew[static_cast<size_t>(j)] >= 0)
            kept.push_back(oldToNew[static_cast<size_t>(j)]);
    std::stable_sort(fresh.begin(), fresh.end(), less);
    m_sorted.clear();
    m_sorted.reserve(n);
    // On equal keys std::merge takes from the first range. Kept keys 10, 20, 30 and a fresh 20
    // give 10, 20 (kept), 20 (fresh), 30.
    std::merge(kept.begin(), kept.end(), fresh.begin(), fresh.end(), std::back_inserter(m_sorted), less);
    RebuildLegs();
    GiveTemplate();
}

// ---- trade notices -------------------------------------------------------------------

int TradeNotice::ListedValue(int i) const {
    if (i < 0 || i >= kMaxOrders)
        return 0;
    int v = 0;
    // The value is copied bytewise from its place in the notice block, so the address needs no
    // alignment. Entry 2 lies 8 bytes after kListValues.
    std::memcpy(&v, reinterpret_cast<const char*>(this) + kListValues + i * 4, sizeof v);
    return v;
}

// Ids lie in fields of 32 bytes. At most 31 characters are read, so a field filled without a
// terminator does not run into the next one.
CString TradeNotice::ListedId(int i) const {
    if (i < 0 || i >= kMaxOrders)
        return CString();
    const char* id = reinterpret_cast<const char*>(this) + kListIds + i * 32;
    return CString(std::string(id, strnlen(id, 31)).c_str());
}

// Counterpart of ListedValue and ListedId. An index outside 0 to kMaxOrders - 1 is ignored, as
// nothing may be written beyond the block.
void TradeNotice::SetListed(int i, int listValue, const char* id) {
    if (i < 0 || i >= kMaxOrders)
        return;
    char* base = reinterpret_cast<char*>(this);
    std::memcpy(base + kListValues + i * 4, &listValue, sizeof listValue);
    // The whole field is zeroed first: a shorter id leaves no tail of the former one, the text
    // stays terminated, and a null id gives an empty entry.
    std::memset(base + kListIds + i * 32, 0, 32);
    if (id)
        std::memcpy(base + kListIds + i * 32, id, strnlen(id, 31));
}

// Fills the caller's block with the current account and says whether the notice names the same
// trade id. The kind is not compared here. The comparison is bounded by the notice's field, which
// may be full without a terminator.
BOOL CTradeReportController::IsShownAccount(const TradeNotice* notice, VTP_ACCOUNT_INFO* account) const {
    if (!notice || !m_pOwner || !m_pOwner->GetCurrentAccount(account))
        return FALSE;
    return std::strncmp(notice->account, account->tradeId, sizeof notice->account) == 0;
}

namespace {

// The account a trade notice names, as the report's account lists key it.
CAccountKey ReportNoticeAccountKey(const TradeNotice& notice) {
    // strnlen bounds the read, as the account field may use its full width without a terminator.
    return CAccountKey {CString(std::string(notice.account, strnlen(notice.account, sizeof notice.account)).c_str()),
                        notice.accountKind};
}

// Whether a notice comes from the service of the report's service object
// (a notice without a service id is taken as the report's own).
bool IsNoticeOfService(const TradeNotice& notice, ITSObject* object) {
    const std::string tsid(notice.tsid, strnlen(notice.tsid, sizeof notice.tsid));
    const char* id = object ? object->GetID() : nullptr;
    // A service object that is missing or has no id also lets the notice pass, since there is
    // nothing to compare with.
    return tsid.empty() || !id || tsid == id;
}

} // namespace

// For notices answered by asking the whole list again, quietly, and only if they concern the shown
// account.
BOOL CTradeReportController::RequeryFor(const TradeNotice* notice) {
    VTP_ACCOUNT_INFO account {};
    return IsShownAccount(notice, &account) && Query(TRUE);
}

// Brings one changed order into the list without a full query: check the account and service,
// fetch the single order, merge it, repaint. FALSE means the notice is not for this grid or
// nothing could be sent; whenever the look-up or the merge fails, the whole list is asked again.
BOOL CTradeReportController::UpdateOrder(const TradeNotice* notice) {
    // A notice without a fill flag brings nothing new to a fills grid.
    if (!notice || (m_nGridTag == REPORT_GRID_FILLS && !notice->fillFlag))
        return FALSE;
    VTP_ACCOUNT_INFO account {};
    if (!IsShownAccount(notice, &account))
        return FALSE;
    if (!m_pList)
        return Query(TRUE);   // nothing listed yet to merge into
    ITSObject* object = m_pOwner->GetServiceObject();
    // Another service's order is none of this list's; the look-up goes with
    // the block of the notice's account; without one nothing is merged.
    if (object && (!IsNoticeOfService(*notice, object) ||
                   !m_pOwner->BuildAccountRequestFor(object, ReportNoticeAccountKey(*notice), &account))) {
        object->Release();
        return FALSE;
    }
    // The match comes with a reference that MergeMatch takes over, so it is not released here.
    ITSResultOrderMatch* match = object ? FetchOne(object, account, *notice) : nullptr;
    if (object)
        object->Release();
    if (!match || !MergeMatch(match))
        return Query(TRUE);
    // MergeMatch changes the slots; the grid learns the new row count here.
    GiveTemplate();
    return TRUE;
}

// Like UpdateOrder, but for a notice that lists several orders, each looked up by its listed id.
// One failed look-up does not stop the others; it leads to a full query after the loop.
BOOL CTradeReportController::AddOrders(const TradeNotice* notice) {
    if (!notice || notice->ListedOrders() == 0)
        return FALSE;
    VTP_ACCOUNT_INFO account {};
    if (!IsShownAccount(notice, &account))
        return FALSE;
    if (!m_pList)
        return Query(TRUE);
    ITSObject* object = m_pOwner->GetServiceObject();
    if (object && (!IsNoticeOfService(*notice, object) ||
                   !m_pOwner->BuildAccountRequestFor(object, ReportNoticeAccountKey(*notice), &account))) {
        object->Release();
        return FALSE;
    }
    // Without a service object no look-up is possible, so the loop is skipped and the whole list
    // is asked.
    bool failed = !object;
    bool merged = false;
    for (int i = 0; object && i < notice->ListedOrders(); ++i) {
        ITSResultOrderMatch* match = FetchListed(object, account, *notice, i);
        if (!match || !MergeMatch(match)) {
            failed = true;
            continue;
        }
        merged = true;
        // Some grids repaint after each merged order, the others once when the loop is over.
        if (ShowsEachListedMerge())
            ShowListedMerge();
    }
    if (object)
        object->Release();
    // The orders merged are shown before the whole list is asked again for
    // those that could not be read.
    if (merged && !ShowsEachListedMerge() && failed)
        GiveTemplate();
    if (failed)
        return Query(TRUE);
    if (!ShowsEachListedMerge())
        GiveTemplate();
    return TRUE;
}

// Repaints after one merged order and brings the list to its top. Whether the scrolling comes
// before or after the repopulation depends on the grid, and neither is done to a control without a
// window.
void CTradeReportController::ShowListedMerge() {
    if (!m_pGrid)
        return;
    const bool live = m_pGrid->GetSafeHwnd() != nullptr;
    const BOOL after = ScrollsAfterRepopulate();
    if (live && !after)
        m_pGrid->SetTopRow(0);
    GiveTemplate();
    // After the repopulation row 0 exists only if there are rows.
    if (live && after && GetRowCount() > 0)
        m_pGrid->SetTopRow(0);
}

// Takes over the caller's reference to the match, so the caller must not use it afterwards. An
// orders grid merges the order itself, a fills grid each fill in turn; a match without fills
// counts as merged.
BOOL CTradeReportController::MergeMatch(ITSResultOrderMatch* match) {
    BOOL ok = TRUE;
    if (m_nGridTag == REPORT_GRID_ORDERS) {
        ok = MergeRecord(match->GetOrder());
    } else {
        for (int i = 0; i < match->GetMatchCount() && ok; ++i)
            ok = MergeFill(match->GetMatch(i));
    }
    // The slots now hold bare pointers into the match, so it has to live as long as they do: until
    // the next LoadList, ClearRows or the destructor.
    if (ok)
        m_kept.push_back(match);   // the rows may show its records
    else
        match->Release();
    return ok;
}

// To be called only when no slot is read any more. LoadList does not use it but moves the matches
// aside, because it still compares their records.
void CTradeReportController::ReleaseKept() {
    for (ITSResultOrderMatch* m : m_kept)
        m->Release();
    m_kept.clear();
}

int CTradeReportController::FindRecord(const RAZRecord* record) const {
    // An order is found by its order number; a fill, or an order still
    // without a number, by its whole record.
    const int m = IdentityMember();
    // With a record of 10 members and identity member 13, or with an empty number, the number says
    // nothing, so the records are compared in full. Otherwise orders still without a number would
    // all be taken for the same one.
    const bool whole = m <= 0 || m > record->MemberCount() || record->Member(m).IsEmpty();
    for (size_t i = 0; i < m_slots.size(); ++i) {
        const RAZRecord* r = m_slots[i].record;
        if (r && (whole ? SameRecord(r, record) : SameIdentity(r, record)))
            return static_cast<int>(i);
    }
    return -1;
}

// Puts one order into the loaded list: a known order has its record replaced in place, an unknown
// one goes to the front. The slot keeps its stamp on replacement, so a changed order does not
// count as new.
BOOL CTradeReportController::MergeRecord(const RAZRecord* record) {
    if (!record || !m_pList)
        return FALSE;
    const int i = FindRecord(record);
    if (i < 0) {
        InsertFirst(record);
    } else {
        RecordSlot& slot = m_slots[static_cast<size_t>(i)];
        // The slot already shows this very record object, so there is nothing to place or rebuild.
        if (slot.record == record)
            return TRUE;
        slot.record = record;
        // An order that can no longer be cancelled loses its check.
        if (slot.checked && !IsCheckableRecord(i))
            slot.checked = 0;
        // With keys and sorted view complete for the slots, only this row is moved; otherwise the
        // view is sorted as a whole.
        if (m_nSortStatus != 0 && m_nKeyColumn >= 0 && m_keys.size() == m_slots.size() &&
            m_sorted.size() == m_slots.size())
            PlaceSorted(i);
        else if (m_nSortStatus != 0)
            Sort(m_nSortStatus);
    }
    // A changed order may have moved or gained a second line, and after an insertion the record
    // indexes have shifted.
    RebuildLegs();
    return TRUE;
}

// A fill equal to a listed one is already shown and counts as merged. A look-up that returns an
// order's earlier fills together with the new one therefore adds just the new one.
BOOL CTradeReportController::MergeFill(const RAZRecord* record) {
    if (!record || !m_pList)
        return FALSE;
    if (FindRecord(record) < 0) {
        InsertFirst(record);
        RebuildLegs();
    }
    return TRUE;
}

void CTradeReportController::InsertFirst(const RAZRecord* record) {
    // Has to be worked out before the insertion, which makes the slots one longer than the keys.
    const bool sorted = m_nSortStatus != 0 && m_nKeyColumn >= 0 && m_keys.size() == m_slots.size() &&
                        m_sorted.size() == m_slots.size();
    // The new record is the answer's newest: it carries a stamp of its own.
    const unsigned stamp = m_bBaseline ? 0 : m_nStamp + 1;
    // During the baseline the stamp is 0 and the counter stays as it is.
    if (stamp)
        m_nStamp = stamp;
    // Inserting at the front moves the other slots up by one, so indexes stored elsewhere must
    // follow. The legs are rebuilt by the caller.
    m_slots.insert(m_slots.begin(), RecordSlot {0, record, stamp});
    if (sorted) {
        // For example {2,0,1} becomes {3,1,2}; index 0 is then free for the new record.
        for (int& r : m_sorted)
            ++r;
        // A placeholder that PlaceSorted overwrites. Index 0 is not yet in m_sorted, so the early
        // return for an unchanged key cannot apply to it.
        m_keys.insert(m_keys.begin(), SortTime(0));
        PlaceSorted(0);
    } else if (m_nSortStatus != 0) {
        Sort(m_nSortStatus);
    }
}

// Moves one record to its place in the sorted view, or puts it there for the first time. The rest
// of the view must already be in order.
void CTradeReportController::PlaceSorted(int index) {
    CReportOrder o;
    ReportSortKey key = SortTime(0);
    if (ImportRecord(index, o)) {
        if (m_pOwner)
            m_pOwner->CompleteOrder(&o);
        // SetSortColumn may have stored another column without sorting yet. Keys of two columns
        // must not mix in one view, so m_nSortColumn is not used.
        key = GetSortKey(o, m_nKeyColumn);   // the column the sorted view is keyed by
    }
    const size_t at = static_cast<size_t>(index);
    auto it = std::find(m_sorted.begin(), m_sorted.end(), index);
    if (it != m_sorted.end()) {
        const ReportSortKey& was = m_keys[at];
        if (!ReportSortLess(was, key) && !ReportSortLess(key, was))
            return;   // same key: the row stays where it is
        // Taken out before the search: the view would otherwise not be ordered by the new key, and
        // the record would be listed twice.
        m_sorted.erase(it);
    }
    // Must precede the search, because the comparison reads the moved record's key from m_keys.
    m_keys[at] = key;
    const bool up = m_nSortStatus == 1;
    // Finds the place after rows of an equal key: a 20 among 10, 20, 20, 30 goes to position 3, as
    // it would in MergeSorted.
    auto pos = std::upper_bound(m_sorted.begin(), m_sorted.end(), index, [&](int a, int b) {
        const auto& ka = m_keys[static_cast<size_t>(a)];
        const auto& kb = m_keys[static_cast<size_t>(b)];
        return up ? ReportSortLess(ka, kb) : ReportSortLess(kb, ka);
    });
    m_sorted.insert(pos, index);
}

// Lays out the lines of a grid whose orders may take two lines. Records 0, 1 and 2 with two legs
// on record 1 give (0,0), (0,1), (1,1), (0,2) as leg and record. It must run after each change of
// m_sorted or of the slots.
void CTradeReportController::RebuildLegs() {
    m_legs.clear();
    // Grids without legs leave m_legs empty and count their rows by the slots.
    if (!HasLegs())
        return;
    // A record that cannot be imported still gets its first line, so no record drops out of the
    // row numbering.
    auto add = [this](int record) {
        m_legs.push_back({0, record});
        CReportOrder o;
        if (ImportRecord(record, o) && IsTwoLegRecord(o))
            m_legs.push_back({1, record});
    };
    // An empty m_sorted means the view is unsorted and the slots are taken in their own order.
    if (!m_sorted.empty())
        for (int r : m_sorted)
            add(r);
    else
        for (int r = 0; r < static_cast<int>(m_slots.size()); ++r)
            add(r);
}

// The last step of a change to the rows: it makes the template row if there is none, passes the
// row count, repaints and publishes the orders. Legs and sorted view have to be up to date before
// it is called.
void CTradeReportController::GiveTemplate() {
    if (!m_pGrid)
        return;
    if (!m_pTemplate) {
        m_pTemplate = MakeTemplate();
        // Makes the row ask this controller for the data of the line it stands for.
        m_pTemplate->SetRowSource(this);
    }
    m_pGrid->SetVirtualMode(m_pTemplate, GetRowCount());
    m_pGrid->Populate();
    PublishDeals();
}

// Hands the listed orders to the trade center in the order in which the rows show them. Orders
// grids write to place 0 and fills grids to place 1.
void CTradeReportController::PublishDeals() {
    CTradeCenter* center = TradeCenter();
    if (!center)
        return;
    COrderArray orders;
    std::vector<std::unique_ptr<COrder>> copies;
    std::set<const CReportOrder*> seen;
    for (int row = 0, n = GetRowCount(); row < n; ++row) {
        int leg = 0;
        std::shared_ptr<CReportOrder> order = GetRowOrder(row, &leg);
        // Both lines of a two-leg order show one record.
        if (!order || !seen.insert(order.get()).second)
            continue;
        // Just the COrder part is copied. The array takes bare pointers, so the owning vector has
        // to outlive the SetQueryData call below.
        copies.push_back(std::make_unique<COrder>(static_cast<const COrder&>(*order)));
        orders.Add(copies.back().get());
    }
    // One set per market: the stock and the futures grids of one service
    // keep each other's records.
    CString set;
    set.Format("report-%d", m_nMarket);
    center->SetQueryData(m_nGridTag == REPORT_GRID_FILLS ? 1 : 0, orders, set);
}

int CTradeReportController::GetRowCount() const {
    return HasLegs() ? static_cast<int>(m_legs.size()) : static_cast<int>(m_slots.size());
}

// Turns a shown row into a slot index, or -1 outside the rows. Lines of a two-leg grid already
// follow the sort; otherwise m_sorted translates, and with {2,0,1} row 0 shows record 2. The leg
// is set to 0 even when there is no such row.
int CTradeReportController::RecordOfRow(int row, int* leg) const {
    if (leg)
        *leg = 0;
    if (row < 0)
        return -1;
    if (HasLegs()) {
        if (row >= static_cast<int>(m_legs.size()))
            return -1;
        if (leg)
            *leg = m_legs[static_cast<size_t>(row)].leg;
        return m_legs[static_cast<size_t>(row)].record;
    }
    if (row >= static_cast<int>(m_slots.size()))
        return -1;
    if (!m_sorted.empty())
        return row < static_cast<int>(m_sorted.size()) ? m_sorted[static_cast<size_t>(row)] : -1;
    return row;
}

// Decodes a raw record through the market's own Import. A bad index or an empty slot gives FALSE
// before the order is touched.
BOOL CTradeReportController::ImportRecord(int record, CReportOrder& order) const {
    if (record < 0 || record >= static_cast<int>(m_slots.size()) || !m_slots[static_cast<size_t>(record)].record)
        return FALSE;
    return Import(order, m_slots[static_cast<size_t>(record)].record);
}

// Decodes the row anew on each call, so the order belongs to the caller and later changes of the
// slots do not reach it. An unreadable or missing row gives nullopt.
std::optional<ReportRowOrder> CTradeReportController::GetRowValue(int row) {
    int leg = 0;
    int record = RecordOfRow(row, &leg);
    auto order = std::make_shared<CReportOrder>();
    if (record < 0 || !ImportRecord(record, *order))
        return std::nullopt;
    if (m_pOwner)
        m_pOwner->CompleteOrder(order.get());
    return ReportRowOrder {leg, std::move(order)};
}

// The leg is written only when there is an order; on a null return the caller's value stays
// unchanged.
std::shared_ptr<CReportOrder> CTradeReportController::GetRowOrder(int row, int* leg) {
    auto v = GetRowValue(row);
    if (!v)
        return nullptr;
    if (leg)
        *leg = v->code;
    return v->order;
}

// The number by which a row is counted, the same for both lines of a two-leg order. With m_sorted
// {2,0} and two legs on record 2, rows 0 and 1 give 0 and row 2 gives 1.
int CTradeReportController::GetRecordIndex(int row) const {
    if (!HasLegs())
        return row;
    const int record = RecordOfRow(row, nullptr);
    if (record < 0 || m_sorted.empty())
        return record;
    auto it = std::find(m_sorted.begin(), m_sorted.end(), record);
    if (it != m_sorted.end())
        return static_cast<int>(it - m_sorted.begin());
    // A sorted view without the record: orders number it by its record, fills not at all.
    return m_nGridTag == REPORT_GRID_FILLS ? -1 : record;
}

// A row without an order offers nothing. Which button stands where is decided by the market's
// GetActionState.
int CTradeReportController::GetRowAction(int row, int column, int button, CActionArg* entry) {
    auto v = GetRowValue(row);
    return v ? GetActionState(column, button, entry, *v) : 0;
}

// Gives 0 or 1 for a box and -1 for no box. The second line of a two-leg order has none, so the
// order cannot be ticked twice.
int CTradeReportController::GetRowCheck(int row) {
    if (m_nGridTag != REPORT_GRID_ORDERS)
        return -1;
    int leg = 0;
    int record = RecordOfRow(row, &leg);
    // Only an order that may be cancelled has a box to check.
    if (record < 0 || leg != 0 || !IsCheckableRecord(record))
        return -1;
    return m_slots[static_cast<size_t>(record)].checked;
}

// Boxes outside the check column only display a property of the order: they are not editable and
// appear ticked on the first line alone.
int CTradeReportController::GetCellCheck(int row, int column, BOOL* editable) {
    if (column == GetCheckColumn())
        return IReportRowSource::GetCellCheck(row, column, editable);
    if (editable)
        *editable = FALSE;
    auto v = GetRowValue(row);
    return v && v->code == 0 && GetOrderCellCheck(*v->order, column) ? 1 : 0;
}

// Leaves out the box on second lines of the check column. Other columns, grids without legs and
// rows that do not exist answer TRUE.
BOOL CTradeReportController::HasCellCheckbox(int row, int column) {
    if (column != GetCheckColumn() || !HasLegs())
        return TRUE;
    int leg = 0;
    return RecordOfRow(row, &leg) < 0 || leg == 0;
}

// The template does the formatting, so a tip reads like its cell. Before the first GiveTemplate
// there is no template and the text is empty.
CString CTradeReportController::GetCellText(const COrder* order, int column, int code) {
    if (!m_pTemplate)
        return CString();
    return m_pTemplate->FormatColumnText(order, column, code);
}

// Only notes the column; the rows move when Sort is called. A negative LastSortColumn sets no
// limit. With a limit of 16, column 17 becomes -1, which means list order, and column 3 stays 3. A
// column that is not sortable leaves the former choice in place.
int CTradeReportController::SetSortColumn(int column, BOOL sortable) {
    if (sortable) {
        const int last = LastSortColumn();
        m_nSortColumn = last >= 0 && (column < 0 || column > last) ? -1 : column;
    }
    return 1;
}

// Sorts the whole view from scratch: 1 is ascending, -1 descending, and other values restore list
// order. The slots themselves never move; m_sorted holds their indexes.
void CTradeReportController::Sort(int status) {
    m_nSortStatus = status == 1 || status == -1 ? status : 0;
    m_sorted.clear();
    m_keys.clear();
    // Marks the keys as belonging to no column, so LoadList does not try to merge into a view that
    // was not sorted.
    m_nKeyColumn = -1;
    if (m_nSortStatus != 0 && m_nSortColumn >= 0) {
        const size_t n = m_slots.size();
        std::vector<ReportSortKey>& keys = m_keys;
        m_nKeyColumn = m_nSortColumn;
        keys.reserve(n);
        for (size_t i = 0; i < n; ++i) {
            CReportOrder o;
            if (ImportRecord(static_cast<int>(i), o)) {
                if (m_pOwner)
                    m_pOwner->CompleteOrder(&o);
                keys.push_back(GetSortKey(o, m_nSortColumn));
            } else {
                // An unreadable record still needs a key, since keys are looked up by slot index
                // and a gap would shift those after it.
                keys.push_back(SortTime(0));
            }
        }
        m_sorted.resize(n);
        for (size_t i = 0; i < n; ++i)
            m_sorted[i] = static_cast<int>(i);
        // Stable, so rows of equal keys keep list order in both directions.
        const bool up = m_nSortStatus == 1;
        std::stable_sort(m_sorted.begin(), m_sorted.end(), [&](int a, int b) {
            const auto& ka = keys[static_cast<size_t>(a)];
            const auto& kb = keys[static_cast<size_t>(b)];
            return up ? ReportSortLess(ka, kb) : ReportSortLess(kb, ka);
        });
    }
    // The legs follow m_sorted, and the row count given to the grid follows the legs.
    RebuildLegs();
    GiveTemplate();
}

// ---- checks and actions -------------------------------------------------------------

BOOL CTradeReportController::IsCheckableRecord(int record) const {
    // Bit 1 of Permissions is the one the action columns read to offer cancelling, so box and
    // cancel button go together.
    CReportOrder o;
    return ImportRecord(record, o) && (o.Permissions & 1) != 0;
}

// With all set, ticks or clears every order that may be cancelled. Otherwise value picks the side
// and the other side is cleared: for buy, sell, buy, TRUE gives 1, 0, 1 and FALSE gives 0, 1, 0.
// Orders that cannot be cancelled are skipped.
void CTradeReportController::CheckRows(BOOL value, BOOL all) {
    if (GetCheckColumn() < 0 || m_nGridTag != REPORT_GRID_ORDERS)
        return;
    for (size_t i = 0; i < m_slots.size(); ++i) {
        CReportOrder o;
        if (!ImportRecord(static_cast<int>(i), o) || !(o.Permissions & 1))
            continue;
        if (all)
            m_slots[i].checked = value ? 1 : 0;
        else
            m_slots[i].checked = (value ? o.BS == VT_BS_BUY : o.BS == VT_BS_SELL) ? 1 : 0;
    }
    // Neither row count nor order changes, so redrawing is enough.
    if (m_pGrid)
        m_pGrid->RedrawControl();
}

// Only the first line counts, so GetCheckedOrders collects a two-leg order once.
BOOL CTradeReportController::IsRowChecked(int row) const {
    int leg = 0;
    int record = RecordOfRow(row, &leg);
    return record >= 0 && leg == 0 && m_slots[static_cast<size_t>(record)].checked == 1;
}

// Flips the box of an order that may be cancelled. The grid is not redrawn here, and FALSE means
// the row has no box.
BOOL CTradeReportController::ToggleRowCheck(int row) {
    if (m_nGridTag != REPORT_GRID_ORDERS)
        return FALSE;
    int leg = 0;
    int record = RecordOfRow(row, &leg);
    if (record < 0 || leg != 0 || !IsCheckableRecord(record))
        return FALSE;
    m_slots[static_cast<size_t>(record)].checked ^= 1;
    return TRUE;
}

// Appends copies of the ticked orders in shown order without clearing the vector first. If a
// ticked row cannot be read the result is FALSE, and the orders found up to then remain in it.
BOOL CTradeReportController::GetCheckedOrders(std::vector<std::unique_ptr<CReportOrder>>& orders) {
    const int n = GetRowCount();
    for (int row = 0; row < n; ++row) {
        if (!IsRowChecked(row))
            continue;
        auto v = GetRowValue(row);
        if (!v)
            return FALSE;
        if (v->code == 0) {
            orders.push_back(std::make_unique<CReportOrder>(*v->order));
            // The row is the one shown at this moment; sorting or a new answer may give the order
            // another.
            orders.back()->ReportRow = row;
        }
    }
    return TRUE;
}

// The default for grids without buttons: a null entry gives -1, otherwise 0 for nothing offered.
int CTradeReportController::GetActionState(int, int, CActionArg* entry, const ReportRowOrder&) const {
    return entry ? 0 : -1;
}

// Takes x from the left edge of the cell, where buttons of equal width stand side by side: x 45
// with width 20 is button 2. The result is the action's id, or 0 where no button is offered.
int CTradeReportController::HitTestAction(int row, int column, int x, int buttonWidth) {
    if (column != GetActionColumn() && column != GetDetailColumn())
        return 0;
    auto v = GetRowValue(row);
    // Excludes a zero width before the division, and a negative x, which would round to button 0.
    if (!v || buttonWidth <= 0 || x < 0)
        return 0;
    CActionArg entry;
    if (GetActionState(column, x / buttonWidth, &entry, *v) != 1)
        return 0;
    return entry.nActionID;
}

// A negative GetLinkColumn means the grid has no links. In the link column, first lines whose
// ResultState is not 1 are links.
BOOL CTradeReportController::IsLinkCell(int column, int row) {
    if (column < 0 || column != GetLinkColumn())
        return FALSE;
    auto v = GetRowValue(row);
    return v && v->code == 0 && v->order->ResultState != 1;
}

BOOL CTradeReportController::HitTestLink(CPoint point) {
    if (!m_pGrid || !m_pGrid->GetSafeHwnd())
        return FALSE;
    // The point may lie over the header or below the last row, where row or column is null.
    CXTPReportHitTestInfo info;
    if (!m_pGrid->HitTest(point, &info) || !info.pRow || !info.pColumn)
        return FALSE;
    return IsLinkCell(info.pColumn->GetItemIndex(), info.pRow->GetIndex());
}

// Repeats the IsLinkCell test, because the click is reported for cells that are no links as well.
void CTradeReportController::OnLinkClick(const XTP_NM_REPORTRECORDITEM* item) {
    if (!item || !item->pRow || !item->pColumn || !dynamic_cast<CStockTradeRec*>(item->pRow->GetRecord()))
        return;
    const int row = item->pRow->GetIndex();
    if (!IsLinkCell(item->pColumn->GetItemIndex(), row))
        return;
    auto v = GetRowValue(row);
    if (!v || !v->order)
        return;
    CReportOrder order(*v->order);
    // The copied pointer would lead to the shared template row, which shows another order as soon
    // as the grid draws.
    order.Row = nullptr;
    ShowOrderMessage(order);
}

namespace {

// The trading service the order windows name: the active one, else the order's.
CString ActiveServiceId(const COrder& order) {
    // Without a deal manager the id is empty, which leads to the order's own service.
    CString id = DealMgr() ? DealMgr()->GetActServiceTSID() : CString();
    return id.IsEmpty() ? order.TSID : id;
}

} // namespace

void CTradeReportController::ShowOrderMessage(CReportOrder& order) {
    EnsureReportOrderText();
    // Without an owner window the message opens with no parent.
    HWND host = m_pOwner ? m_pOwner->GetOwnerHwnd() : nullptr;
    qvTradeViewOpenErrMsg(1, ActiveServiceId(order), &order, host ? CWnd::FromHandle(host) : nullptr);
}

// Opens the detail window for a copy of the row's order. A row that cannot be read opens it with
// an empty order.
BOOL CTradeReportController::OpenOrderDetail(int row) {
    int kind;
    if (m_nMarket == REPORT_MARKET_STOCK)
        kind = 0;
    else if (m_nMarket == REPORT_MARKET_FUTOPT)
        kind = 2;
    else
        return FALSE;   // overseas orders have no detail window
    auto v = GetRowValue(row);
    auto* copy = v && v->order ? new CReportOrder(*v->order) : new CReportOrder;
    copy->Row = nullptr;   // the template row is refilled for every row
    EnsureReportOrderText();
    HWND host = m_pOwner ? m_pOwner->GetOwnerHwnd() : nullptr;
    // Read from the copy before the copy is handed over in the call below.
    const CString service = ActiveServiceId(*copy);
    // The library keeps the copy and gives it back when its window closes.
    return qvTradeViewOpenDetail(kind, service, copy, host ? CWnd::FromHandle(host) : nullptr);
}

// ---- the market's controllers -----------------------------------------------------------

namespace {

// VTP_ACC_ALL passes the test of each market, so a view over all accounts can feed every grid.
BOOL IsStockKind(int kind) { return kind == VTP_ACC_ALL || kind == VTP_ACC_STOCK || kind == VTP_ACC_STOCK2; }
BOOL IsFutOptKind(int kind) { return kind == VTP_ACC_ALL || kind == VTP_ACC_FUTOPT; }

std::int64_t Units(const COrder& o, std::int64_t single) { return CQuickQueryRow::Units(o, single); }

// Side, OT and TT form one text, so orders group by side first. The numbers compare as text: 10
// comes before 2. A zero side becomes a space, since a zero byte would end the string at its start
// and make such keys equal.
CString SideKey(const COrder& o, char bs) {
    CString s;
    s.Format("%c_%d_%d", bs ? bs : ' ', o.OT, o.TT);
    return s;
}

// Button `button` of an action column: offered (1, entry filled) or not (0).
int Offer(CActionArg* entry, int id, int image) {
    entry->nActionID = id;
    entry->nValue = image;
    return 1;
}

} // namespace

// stock orders

BOOL CStockOrderController::AcceptsAccount(int kind) const { return IsStockKind(kind); }

// The owner is used without a test because Query has already returned when there is none. A null
// result makes Query return FALSE; the other markets' versions work the same way.
ITSRequest* CStockOrderController::CreateRequest(ITSObject* object, BOOL quiet) {
    VTP_QUERY_INFO info {static_cast<int>(m_pOwner->GetTradingDate(4)), 4, quiet ? 1 : 0};
    ITSRequest* request = nullptr;
    return VTPRequest_QueryAll(object, &request, &info) ? request : nullptr;
}

BOOL CStockOrderController::TakeList(ITSResult* result, ITSResultList** list) {
    return VTPResult_QueryAll(result, list, nullptr);
}

BOOL CStockOrderController::Import(CReportOrder& order, const RAZRecord* record) const {
    return order.ImportStockOrder(record);
}

// The row gets an order object of its own, filled again for each line it shows.
CQuickQueryRow* CStockOrderController::MakeTemplate() {
    return new CQuickStockAuthQuery(new CReportOrder, m_pOwner ? m_pOwner->GetOwnerHwnd() : nullptr, TRUE);
}

// A column without a case gives equal keys throughout, and the stable sort then leaves the list
// order unchanged.
ReportSortKey CStockOrderController::GetSortKey(const CReportOrder& o, int column) const {
    switch (column) {
    // An order that has no order number yet is keyed by its OID.
    case 0: return SortText(o.OrderNo.IsEmpty() ? o.OID : o.OrderNo);
    case 1: return SortInt(o.TT);
    case 4: return SortText(o.ID);
    case 5: return SortText(SideKey(o, o.BS));
    case 6: return SortPrice(o.Price);
    case 7: return SortInt(Units(o, o.Vol));
    case 8: return SortInt(Units(o, o.Vol - o.CancelVol));
    // The quantity still standing after cancellations: 10 ordered and 3 cancelled sort as 7,
    // converted by Units like the other quantities.
    case 9: return SortInt(Units(o, o.MatchVol));
    case 10: return SortPrice(o.AvgPrice);
    case 11: return SortText(o.StatusText);
    case 12: return SortTime(o.OrderTime);
    case 13: return SortInt(Units(o, o.CancelVol));
    case 14: return SortTime(o.UpdateTime);
    case 15: return SortTime(o.OrderDate);
    case 16: return SortText(o.SourceText);
    case 17: return SortText(o.DealerCode);
    default: return SortTime(0);
    }
}

// The detail column has a single button, number 0, and it does not depend on permissions. The
// action buttons need a valid symbol and the matching bit.
int CStockOrderController::GetActionState(int column, int button, CActionArg* entry, const ReportRowOrder& value) const {
    if (!entry)
        return -1;
    const CReportOrder* o = value.order.get();
    if (!o)
        return 0;
    if (column == GetDetailColumn())
        return button == 0 ? Offer(entry, REPORT_ACT_DETAIL, 12) : 0;
    if (column != GetActionColumn() || !COrderUtil::IsValidSymbol(o->ID))
        return 0;
    switch (button) {
    // Permissions 3 offers all three buttons for an order that is no odd lot, 1 offers cancelling
    // alone and 4 changing the price alone.
    case 0: return (o->Permissions & 1) ? Offer(entry, REPORT_ACT_CANCEL, 4) : 0;
    case 1: return (o->Permissions & 2) ? Offer(entry, REPORT_ACT_CHANGE_VOL, 9) : 0;
    // The service marks an order it lets change with one bit for quantity
    // and price alike; odd lots keep their price.
    case 2: return (o->TT != VT_TT_ODDLOT && (o->Permissions & 6)) ? Offer(entry, REPORT_ACT_CHANGE_PRICE, 5) : 0;
    default: return 0;
    }
}

// futures and options orders

BOOL CFutOptOrderController::AcceptsAccount(int kind) const { return IsFutOptKind(kind); }

ITSRequest* CFutOptOrderController::CreateRequest(ITSObject* object, BOOL quiet) {
    VTP_TFX_QUERY_INFO info {1, 8, quiet ? 1 : 0};
    ITSRequest* request = nullptr;
    return VTPRequest_TFXQueryAll(object, &request, &info) ? request : nullptr;
}

BOOL CFutOptOrderController::TakeList(ITSResult* result, ITSResultList** list) {
    return VTPResult_TFXQueryAll(result, list, nullptr);
}

BOOL CFutOptOrderController::Import(CReportOrder& order, const RAZRecord* record) const {
    return order.ImportFutOptOrder(record);
}

CQuickQueryRow* CFutOptOrderController::MakeTemplate() {
    return new CQuickFutOptAuthQuery(new CReportOrder, m_pOwner ? m_pOwner->GetOwnerHwnd() : nullptr, TRUE);
}

ReportSortKey CFutOptOrderController::GetSortKey(const CReportOrder& o, int column) const {
    switch (column) {
    case 0: return SortText(o.OrderNo.IsEmpty() ? o.OID : o.OrderNo);
    // Keyed by the formatted contract text and not by the bare ID.
    case 3: return SortText(o.FormatSymbolString(0));
    case 4: {
        CString s;
        // Zero characters are written as spaces, because a zero byte inside the text would end the
        // comparison there.
        s.Format("%c_%c_%d_%d", o.BS ? o.BS : ' ', o.Cond ? o.Cond : ' ', o.Offset, o.TT);
        return SortText(s);
    }
    case 5: return SortPrice(o.Price);
    case 6: return SortInt(o.Vol);
    // Quantities are compared as they stand, without the conversion by Units that stock orders go
    // through.
    case 7: return SortInt(o.Vol - o.CancelVol);
    case 8: return SortInt(o.MatchVol);
    case 9: return SortPrice(o.AvgPrice);
    case 10: return SortText(o.StatusText);
    case 11: return SortTime(o.OrderTime);
    case 12: return SortInt(o.CancelVol);
    case 13: return SortTime(o.UpdateTime);
    case 14: return SortTime(o.OrderDate);
    case 15: return SortText(o.SourceText);
    default: return SortTime(0);
    }
}

int CFutOptOrderController::GetActionState(int column, int button, CActionArg* entry, const ReportRowOrder& value) const {
    if (!entry)
        return -1;
    const CReportOrder* o = value.order.get();
    // The second line of a two-leg order carries no buttons; its actions are offered on the first
    // line.
    if (!o || value.code != 0)
        return 0;
    if (column == GetDetailColumn())
        return button == 0 ? Offer(entry, REPORT_ACT_DETAIL, 12) : 0;
    if (column != GetActionColumn())
        return 0;
    switch (button) {
    case 0: return (o->Permissions & 1) ? Offer(entry, REPORT_ACT_CANCEL, 4) : 0;
    // One bit allows changing quantity and price alike, so the two buttons appear together.
    case 1: return (o->Permissions & 2) ? Offer(entry, REPORT_ACT_CHANGE_VOL, 9) : 0;
    case 2: return (o->Permissions & 2) ? Offer(entry, REPORT_ACT_CHANGE_PRICE, 5) : 0;
    default: return 0;
    }
}

// stock fills

BOOL CStockMatchController::AcceptsAccount(int kind) const { return IsStockKind(kind); }

ITSRequest* CStockMatchController::CreateRequest(ITSObject* object, BOOL quiet) {
    VTP_QUERY_INFO info {static_cast<int>(m_pOwner->GetTradingDate(4)), COrderUtil::Transform(4),
                         quiet ? 1 : 0};
    ITSRequest* request = nullptr;
    return VTPRequest_QueryMatch(object, &request, &info) ? request : nullptr;
}

BOOL CStockMatchController::TakeList(ITSResult* result, ITSResultList** list) {
    return VTPResult_QueryMatch(result, list, nullptr);
}

BOOL CStockMatchController::Import(CReportOrder& order, const RAZRecord* record) const {
    return order.ImportStockFill(record);
}

CQuickQueryRow* CStockMatchController::MakeTemplate() {
    return new CQuickStockMatchQuery(new CReportOrder, m_pOwner ? m_pOwner->GetOwnerHwnd() : nullptr, TRUE);
}

// Fill columns are keyed by what they show: the trade-type word (1), the
// shown quantity and the amount.
ReportSortKey CStockMatchController::GetSortKey(const CReportOrder& o, int column) const {
    switch (column) {
    case 0: return SortText(o.OrderNo.IsEmpty() ? o.OID : o.OrderNo);
    case 1: return SortText(CQuickQueryRow::TTString(o.TT));
    case 2: return SortText(o.ID);
    case 3: return SortText(SideKey(o, o.BS));
    case 4: return SortPrice(o.Price);
    // A fill record without a matched quantity is keyed by Vol: MatchVol 0 and Vol 5 sort as 5.
    case 5: return SortInt(Units(o, o.MatchVol ? o.MatchVol : o.Vol));
    case 6: return SortTime(o.OrderTime);
    case 7: return SortInt(o.AmountMicros);
    default: return SortTime(0);
    }
}

// futures and options fills

BOOL CFutOptMatchController::AcceptsAccount(int kind) const { return IsFutOptKind(kind); }

ITSRequest* CFutOptMatchController::CreateRequest(ITSObject* object, BOOL quiet) {
    VTP_TFX_QUERY_INFO info {0, COrderUtil::Transform(7), quiet ? 1 : 0};
    ITSRequest* request = nullptr;
    return VTPRequest_TFXQueryMatch(object, &request, &info) ? request : nullptr;
}

BOOL CFutOptMatchController::TakeList(ITSResult* result, ITSResultList** list) {
    return VTPResult_TFXQueryMatch(result, list, nullptr);
}

BOOL CFutOptMatchController::Import(CReportOrder& order, const RAZRecord* record) const {
    return order.ImportFutOptFill(record);
}

CQuickQueryRow* CFutOptMatchController::MakeTemplate() {
    return new CQuickFutOptMatchQuery(new CReportOrder, m_pOwner ? m_pOwner->GetOwnerHwnd() : nullptr, TRUE);
}

ReportSortKey CFutOptMatchController::GetSortKey(const CReportOrder& o, int column) const {
    switch (column) {
    case 0: return SortText(o.OrderNo.IsEmpty() ? o.OID : o.OrderNo);
    case 1: return SortText(o.FormatSymbolString(0));
    // Compared as a number here, while the next column puts the same field into a text.
    case 2: return SortInt(o.Offset);
    case 3: {
        CString s;
        s.Format("%c_%c_%d_%d", o.BS ? o.BS : ' ', o.Cond ? o.Cond : ' ', o.Offset, o.TT);
        return SortText(s);
    }
    case 4: return SortPrice(o.Price);
    case 5: return SortInt(o.MatchVol);
    case 6: return SortTime(o.OrderTime);
    case 7: return SortText(o.CurrencyName);
    default: return SortTime(0);
    }
}

// ---- overseas ------------------------------------------------------------------------------

namespace {

BOOL IsOverseasKind(int kind) { return kind == VTP_ACC_ALL || kind == VTP_ACC_OVERSEAS; }

// PT comes first in the key, so orders group by it and then by side.
CString OverseasSideKey(const COrder& o) {
    CString s;
    s.Format("%d_%c", o.PT, o.BS ? o.BS : ' ');
    return s;
}

} // namespace

// Overseas orders get a plain message box with code and text on two lines, in place of the
// library's message window. An order with ResultState 1 has nothing to report.
void CHKOrderController::ShowOrderMessage(CReportOrder& order) {
    if (order.ResultState == 1)
        return;
    CString text;
    text.Format("%s:%s\n%s:%s", CStrUtil::LoadResourceString(37438).GetString(), order.ErrorCode.GetString(),
                CStrUtil::LoadResourceString(37439).GetString(), order.ErrorText.GetString());
    qvShowMessageStr(m_pOwner ? m_pOwner->GetOwnerHwnd() : nullptr, text, MB_ICONSTOP);
}

// Feeds the read-only box of column 19 and, through GetSortKey, its order when sorted.
BOOL CHKOrderController::GetOrderCellCheck(const CReportOrder& order, int column) const {
    return column == 19 && order.TT == VT_TT_GTC;
}

BOOL CHKOrderController::AcceptsAccount(int kind) const { return IsOverseasKind(kind); }

ITSRequest* CHKOrderController::CreateRequest(ITSObject* object, BOOL quiet) {
    // Overseas orders are asked for the quote server's date (the service's
    // overseas trading date while the quote server has given none).
    int date = VDGetServerDate();
    if (date <= 0)
        date = static_cast<int>(m_pOwner->GetTradingDate(199));
    VTP_QUERY_INFO info {date, 99, quiet ? 1 : 0};
    ITSRequest* request = nullptr;
    return VTPRequest_HKQueryMergeOrder(object, &request, &info) ? request : nullptr;
}

BOOL CHKOrderController::TakeList(ITSResult* result, ITSResultList** list) {
    return VTPResult_HKQueryMergeOrder(result, list);
}

BOOL CHKOrderController::Import(CReportOrder& order, const RAZRecord* record) const {
    return order.ImportOverseasOrder(record);
}

CQuickQueryRow* CHKOrderController::MakeTemplate() {
    return new CQuickOverseasAuthQuery(new CReportOrder, m_pOwner ? m_pOwner->GetOwnerHwnd() : nullptr, TRUE);
}

// Puts orders with ReportCode 5 first and within each group the latest first. Times 900 and 930
// with 910 waiting become 910, 930, 900. It runs when a list is loaded; an order merged from a
// notice goes to the front without it until the next answer.
void CHKOrderController::ArrangeSlots() {
    // Read each record's group and time once; orders of equal times keep
    // the answer's order.
    struct Place {
        bool waiting;
        std::int64_t when;
    };
    std::vector<Place> places(m_slots.size());
    for (size_t i = 0; i < m_slots.size(); ++i) {
        COrder o;
        if (o.ImportHKQueryResData(m_slots[i].record))
            places[i] = {o.ReportCode == 5, static_cast<std::int64_t>(o.OrderTime)};
        else
            places[i] = {false, 0};
    }
    std::vector<size_t> order(m_slots.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Comparing prepared places avoids decoding two records for every comparison.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (places[a].waiting != places[b].waiting)
            return places[a].waiting;
        return places[a].when > places[b].when;
    });
    // Slots are moved as wholes. Checks and stamps are filled in afterwards by LoadList, so none
    // can be separated from its order here.
    std::vector<RecordSlot> slots;
    slots.reserve(m_slots.size());
    for (size_t i : order)
        slots.push_back(m_slots[i]);
    m_slots.swap(slots);
}

ReportSortKey CHKOrderController::GetSortKey(const CReportOrder& o, int column) const {
    switch (column) {
    case 2: return SortTime(o.OrderTime);
    case 3: return SortText(o.OrderNo.IsEmpty() ? o.OID : o.OrderNo);
    case 4: return SortText(OverseasSideKey(o));
    case 5: return SortText(o.MarketName);
    case 6: return SortText(o.ID);
    case 7: return SortInt(o.Vol);
    case 8: return SortPrice(o.Price);
    case 9: return SortText(o.CurrencyName);
    case 10: return SortInt(o.CancelVol);
    case 11: return SortInt(o.MatchVol);
    case 12: return SortPrice(o.AvgPrice);
    case 13: return SortText(o.StatusText);
    case 14: return SortText(o.SourceText);
    // The good-till columns by what they show: only good-till orders carry
    // a kind, rule and trigger price; a time or date not given sorts first.
    case 15: {
        CString text;
        if (o.TT == 102)
            CTradeFormatUtil::FormatGTCType(o.PT, o.Cond, text);
        return SortText(text);
    }
    case 16: return SortText(o.TT == 102 ? CTradeFormatUtil::FormatGTCRule(o.GTCRule) : CString());
    case 17: return SortPrice(o.TT == 102 ? o.GTCPrice : VTPrice());
    // A time of 93000 keeps its value, while 0 and 999999 become -1 and so stand before real
    // times.
    case 18: return SortInt(o.GTCTime > 0 && o.GTCTime != 999999 ? o.GTCTime : -1);
    // The long-life column: orders whose box is ticked apart from the rest.
    case 19: return SortInt(GetOrderCellCheck(o, 19) ? 1 : 0);
    case 20: return SortInt(o.GTCDate > 0 ? o.GTCDate : 0);
    default: return SortTime(0);
    }
}

int CHKOrderController::GetActionState(int column, int button, CActionArg* entry, const ReportRowOrder& value) const {
    if (!entry)
        return -1;
    const CReportOrder* o = value.order.get();
    if (!o || column != GetActionColumn())
        return 0;
    switch (button) {
    // Both ways to cancel share button 0, and the ordinary one wins: permissions 9 gives
    // REPORT_ACT_CANCEL, 8 alone gives REPORT_ACT_CANCEL_PREORDER.
    case 0:
        if (o->Permissions & 1)
            return Offer(entry, REPORT_ACT_CANCEL, 4);
        return (o->Permissions & 8) ? Offer(entry, REPORT_ACT_CANCEL_PREORDER, 6) : 0;
    case 1: return (o->Permissions & 2) ? Offer(entry, REPORT_ACT_CHANGE_VOL, 5) : 0;
    default: return 0;
    }
}

BOOL CHKMatchController::AcceptsAccount(int kind) const { return IsOverseasKind(kind); }

ITSRequest* CHKMatchController::CreateRequest(ITSObject* object, BOOL quiet) {
    // The date comes straight from the owner, whereas the overseas orders query tries the quote
    // server's date first.
    VTP_QUERY_INFO info {static_cast<int>(m_pOwner->GetTradingDate(199)), 99, quiet ? 1 : 0};
    ITSRequest* request = nullptr;
    return VTPRequest_HKQueryMatch(object, &request, &info) ? request : nullptr;
}

BOOL CHKMatchController::TakeList(ITSResult* result, ITSResultList** list) {
    return VTPResult_HKQueryMatch(result, list);
}

BOOL CHKMatchController::Import(CReportOrder& order, const RAZRecord* record) const {
    return order.ImportOverseasFill(record);
}

CQuickQueryRow* CHKMatchController::MakeTemplate() {
    return new CQuickOverseasMatchQuery(new CReportOrder, m_pOwner ? m_pOwner->GetOwnerHwnd() : nullptr, TRUE);
}

// Keyed by what the columns show: the amount, the fee and the tax.
ReportSortKey CHKMatchController::GetSortKey(const CReportOrder& o, int column) const {
    switch (column) {
    case 0: return SortText(o.OrderNo.IsEmpty() ? o.OID : o.OrderNo);
    case 1: return SortInt(o.AmountMicros);
    case 2: return SortText(o.ID);
    case 3: return SortText(OverseasSideKey(o));
    case 4: return SortPrice(o.Price);
    case 5: return SortInt(o.Vol);
    case 6: return SortTime(o.OrderTime);
    case 7: return SortInt(o.FillValue2Micros);
    case 8: return SortInt(o.FillInt);
    case 9: return SortText(o.MarketName);
    case 10: return SortText(o.CurrencyName);
    case 12: return SortText(o.SourceText);
    default: return SortTime(0);
    }
}

// The order number stays the same while status and quantities change, which lets a changed order
// keep its check and stamp and be found again when a notice brings it.
int CStockOrderController::IdentityMember() const { return TSOrderRecord::OrderNo; }
int CFutOptOrderController::IdentityMember() const { return TSFutOrderRecord::OrderNo; }
int CHKOrderController::IdentityMember() const { return 13; }

// ---- single-order look-ups of the notices ----------------------------------------------------

namespace {

// Copies at most one character less than the smaller field, so the target stays terminated and the
// source is not read past its end: from 32 to 16 bytes at most 15 characters go over.
template <size_t N, size_t M>
void CopyKey(char (&dst)[N], const char (&src)[M]) {
    std::memset(dst, 0, N);
    std::memcpy(dst, src, strnlen(src, std::min(N, M) - 1));
}

// The same for a CString source, whose length is known; a longer text is cut to the target's size.
template <size_t N>
void CopyKey(char (&dst)[N], const CString& src) {
    std::memset(dst, 0, N);
    std::memcpy(dst, src.GetString(), std::min(static_cast<size_t>(src.GetLength()), N - 1));
}

// The one-order key of a notice: orders (kind 1) or the order with its fills (2).
template <class Key>
Key OrderNoKey(const TradeNotice& n, bool fills) {
    // Zeroed first, so a field that only one of the markets' key types has starts out empty.
    Key k {};
    k.value = n.value;
    CopyKey(k.orderNo, n.orderNo);
    CopyKey(k.oid, n.oid);
    k.kind = fills ? 2 : 1;
    // The two fill values go along only when fills are asked for; a query for the order leaves
    // them 0.
    k.value1 = fills ? n.fillValue1 : 0;
    k.value2 = fills ? n.fillValue2 : 0;
    return k;
}

// Listed orders are known by value and id alone, so this key carries no order number and goes to a
// different look-up than OrderNoKey.
template <class Key>
Key ListedKey(const TradeNotice& n, int i, bool fills) {
    Key k {};
    k.value = n.ListedValue(i);
    CopyKey(k.oid, n.ListedId(i));
    k.kind = fills ? 2 : 1;
    return k;
}

} // namespace

// A failed look-up gives null, which UpdateOrder answers with a full query. On success the caller
// receives the reference and passes it to MergeMatch.
ITSResultOrderMatch* CStockOrderController::FetchOne(ITSObject* object, const VTP_ACCOUNT_INFO& account,
                                                     const TradeNotice& notice) {
    auto key = OrderNoKey<VTP_QUERYORDERNO_INFO>(notice, false);
    ITSResultOrderMatch* m = nullptr;
    return VTPGet_QueryOrderMatch2(object, &account, &key, &m) ? m : nullptr;
}

// Called once for each listed order; null makes AddOrders ask the whole list again after its loop.
ITSResultOrderMatch* CStockOrderController::FetchListed(ITSObject* object, const VTP_ACCOUNT_INFO& account,
                                                        const TradeNotice& notice, int i) {
    auto key = ListedKey<VTP_QUERYOID_INFO>(notice, i, false);
    ITSResultOrderMatch* m = nullptr;
    return VTPGet_QueryOrderMatch(object, &account, &key, &m) ? m : nullptr;
}

ITSResultOrderMatch* CStockMatchController::FetchOne(ITSObject* object, const VTP_ACCOUNT_INFO& account,
                                                     const TradeNotice& notice) {
    // Asks for the order together with its fills, which MergeMatch then goes through one by one.
    auto key = OrderNoKey<VTP_QUERYORDERNO_INFO>(notice, true);
    ITSResultOrderMatch* m = nullptr;
    return VTPGet_QueryOrderMatch2(object, &account, &key, &m) ? m : nullptr;
}

ITSResultOrderMatch* CStockMatchController::FetchListed(ITSObject* object, const VTP_ACCOUNT_INFO& account,
                                                        const TradeNotice& notice, int i) {
    auto key = ListedKey<VTP_QUERYOID_INFO>(notice, i, true);
    ITSResultOrderMatch* m = nullptr;
    return VTPGet_QueryOrderMatch(object, &account, &key, &m) ? m : nullptr;
}

ITSResultOrderMatch* CFutOptOrderController::FetchOne(ITSObject* object, const VTP_ACCOUNT_INFO& account,
                                                      const TradeNotice& notice) {
    auto key = OrderNoKey<VTP_TFX_QUERYORDERNO_INFO>(notice, false);
    // Futures and options keys carry one more field, which the shared OrderNoKey does not fill.
    CopyKey(key.key2, notice.key2);
    ITSResultOrderMatch* m = nullptr;
    return VTPGet_TFXQueryOrderMatch2(object, &account, &key, &m) ? m : nullptr;
}

ITSResultOrderMatch* CFutOptOrderController::FetchListed(ITSObject* object, const VTP_ACCOUNT_INFO& account,
                                                         const TradeNotice& notice, int i) {
    auto key = ListedKey<VTP_TFX_QUERYOID_INFO>(notice, i, false);
    ITSResultOrderMatch* m = nullptr;
    return VTPGet_TFXQueryOrderMatch(object, &account, &key, &m) ? m : nullptr;
}

ITSResultOrderMatch* CFutOptMatchController::FetchOne(ITSObject* object, const VTP_ACCOUNT_INFO& account,
                                                      const TradeNotice& notice) {
    auto key = OrderNoKey<VTP_TFX_QUERYORDERNO_INFO>(notice, true);
    CopyKey(key.key2, notice.key2);
    ITSResultOrderMatch* m = nullptr;
    return VTPGet_TFXQueryOrderMatch2(object, &account, &key, &m) ? m : nullptr;
}

ITSResultOrderMatch* CFutOptMatchController::FetchListed(ITSObject* object, const VTP_ACCOUNT_INFO& account,
                                                         const TradeNotice& notice, int i) {
    auto key = ListedKey<VTP_TFX_QUERYOID_INFO>(notice, i, true);
    ITSResultOrderMatch* m = nullptr;
    return VTPGet_TFXQueryOrderMatch(object, &account, &key, &m) ? m : nullptr;
}

// Gives an order without a service id the active service's, or else the report's. An id already
// present is kept and FALSE returned, so TRUE means the id was assigned here, even if both sources
// were empty.
BOOL FillReportOrderServiceId(COrder* order, const CString& reportService) {
    if (!order || !order->TSID.IsEmpty())
        return FALSE;
    order->TSID = DealMgr() ? DealMgr()->GetActServiceTSID() : CString();
    if (order->TSID.IsEmpty())
        order->TSID = reportService;
    return TRUE;
}

BOOL FillReportOrderMarketInfo(COrder* order) {
    // An empty service id is passed as nullptr and not as an empty string.
    CTradeSvcConfig* config = order ? GetTradeSvcConfig(order->TSID.IsEmpty() ? nullptr : order->TSID.GetString()) : nullptr;
    if (!config)
        return FALSE;
    config->ResolveMarketInfo(order, FALSE);
    // The exchange name is looked up for overseas deals alone; market info and currency name are
    // resolved for each order.
    if (order->DealType == VT_DEAL_OVERSEAS)
        config->ResolveExchangeName(order);
    config->ResolveCurrencyName(order);
    return TRUE;
}
