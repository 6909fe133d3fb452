// The strategy rule base: month lists, searches, the frames of the ready-made
// rules and the quote operations of the wizard pages.
#include "trade/strategy/strategyrule.h"

#include "common/stock/quotecheck.h"
#include "qvstock/qvdefs.h"
#include "qvstock/stockkey.h"
#include "qvtrade/order.h"
#include "qvtrade/stockmgr.h"

#include <cmath>
#include <cstdlib>
#include <new>

// Supplies the strategy rules with option lists, prices and days left, and with the steps that
// their Build and ListCandidates share. SetSymbols stores the target and two month symbols and
// subscribes to them; the quote queries then read the pooled keys and answer with an unknown value
// when something is absent. A build runs from BeginBuild through the searches to EndBuild and
// collects its legs in m_pack. A listing starts with BeginCandidates, which calls the virtual
// Build, so that Append can compare each candidate with m_pack. The searches rely on lists with
// ascending strikes.
IMPLEMENT_SERIAL(CRuleBase, CCmdTarget, 0)

namespace {

// A quote value in price units, from its integer and the symbol's decimals.
double PriceOf(int value, int decimals) {
    return static_cast<double>(VTPrice::FromScaled(value, decimals).Micros()) / static_cast<double>(VTPrice::kScale);
}

// Both flags are reduced to true or false before the comparison, since a nonzero call field need
// not equal TRUE. A null contract is of neither kind.
bool IsKind(const CSymbolInfoFutOpt* c, BOOL call) { return c && (c->call != 0) == (call != FALSE); }

// |price - strike|, truncated toward zero.
long long TruncatedDistance(double price, const CSymbolInfoFutOpt* c) {
    // Fractions are dropped before distances are compared: a price of 17849.9 is 49 away from
    // strike 17800.
    return std::llabs(static_cast<long long>(std::trunc(price - CRuleBase::StrikeOf(c))));
}

const COptSymbolList::Node* NodeOf(const COptSymbolList* list, const CSymbolInfoFutOpt* c) {
    // Looks for the very same object, not for an equal strike, so a contract from another list is
    // not found.
    for (const COptSymbolList::Node* n = list->GetHead(); n; n = n->next)
        if (n->info == c)
            return n;
    return nullptr;
}

const COptSymbolList::Node* NearestNode(const COptSymbolList* list, double price) {
    const COptSymbolList::Node* best = nullptr;
    long long bestDistance = 0;
    for (const COptSymbolList::Node* n = list ? list->GetHead() : nullptr; n; n = n->next) {
        if (!n->info)
            continue;
        long long d = TruncatedDistance(price, n->info);
        // Only a smaller distance replaces the best, so on a tie the node nearer the head stays.
        // At 17850 between 17800 and 17900 that is 17800.
        if (!best || d < bestDistance) {
            best = n;
            bestDistance = d;
        }
    }
    return best;
}

} // namespace

CRuleBase::~CRuleBase() {
    Unsubscribe();
    m_pack.RemoveAll();
}

// The base rule declines everything: a class that overrides none of these builds no pack, lists no
// candidates and runs no wizard.
BOOL CRuleBase::UsesStrikeDistance() { return FALSE; }
BOOL CRuleBase::Build(int) { return FALSE; }
BOOL CRuleBase::ListCandidates(int, CPtrArray*, int) { return FALSE; }
BOOL CRuleBase::RunWizard(CWnd*, CWnd*, int) { return FALSE; }

// ---- symbols ----

void CRuleBase::Unsubscribe() {
    // The order matches m_subscribed, here and in SetSymbols; the two arrays must change together.
    const CString* symbols[3] = {&m_strTarget, &m_strMonth0, &m_strMonth1};
    CStockMgr2* mgr = StockMgr();
    for (int i = 0; i < 3; ++i) {
        // Only what this rule added is taken back, so that another holder's
        // subscription of the same symbol stays.
        if (m_subscribed[i] && mgr && !symbols[i]->IsEmpty())
            mgr->DelPoolStockKey(*symbols[i]);
        m_subscribed[i] = false;
    }
}

void CRuleBase::SetSymbols(const CString& target, const CString& month0, const CString& month1) {
    // Has to run before the symbols are replaced, because Unsubscribe reads the old names from the
    // members.
    Unsubscribe();
    m_strTarget = target;
    m_strMonth0 = month0;
    m_strMonth1 = month1;
    const CString* symbols[3] = {&m_strTarget, &m_strMonth0, &m_strMonth1};
    if (CStockMgr2* mgr = StockMgr())
        for (int i = 0; i < 3; ++i)
            m_subscribed[i] = !symbols[i]->IsEmpty() && mgr->AddPoolStockKey(*symbols[i], 0);
}

// ---- month lists and keys ----

BOOL CRuleBase::GetMonthOptionList(int month, COptSymbolList** list, COptSymbolList** next) const {
    // Finds the option list of month 0 or 1 and, if next is given, that of the month after it;
    // month 1 therefore needs a list for month 2. An empty list counts as absent. Both results
    // stay null unless everything asked for was found.
    if ((month != 0 && month != 1) || !list)
        return FALSE;
    *list = nullptr;
    if (next)
        *next = nullptr;
    const CStrikeMonth* chain = CStockMgr2::arrOption.LookupFromTargetID(m_strTarget);
    if (!chain)
        return FALSE;
    auto usable = [](const COptSymbolList* l) { return l && l->GetCount() > 0; };
    COptSymbolList* first = chain->GetMonthList(month);
    if (!usable(first))
        return FALSE;
    if (next) {
        COptSymbolList* second = chain->GetMonthList(month + 1);
        if (!usable(second))
            return FALSE;
        *next = second;
    }
    *list = first;
    return TRUE;
}

CStockKey* CRuleBase::GetMonthKey(int month) const {
    CStockMgr2* mgr = StockMgr();
    if (!mgr || (month != 0 && month != 1))
        return nullptr;
    const CString symbol = GetMonthSymbol(month);
    return symbol.IsEmpty() ? nullptr : mgr->GetPoolStockKey(symbol);
}

// ---- quote operations ----

double CRuleBase::GetAtTheMoneyStrike(int month) const {
    const CStockKey* key = GetMonthKey(month);
    if (!key)
        return RULE_UNKNOWN_PRICE;
    // The strike is measured against the month symbol's own bid and ask, not against the target's
    // price.
    const double reference =
        ReferencePrice({key->GetField(FID_BID1), key->GetField(FID_ASK1), key->GetField(FID_LIMIT_UP),
                        key->GetField(FID_LIMIT_DOWN), key->GetSymbolType(), key->GetSubType(), key->GetDecimalPt()});
    if (reference == RULE_UNKNOWN_PRICE)
        return RULE_UNKNOWN_PRICE;
    COptSymbolList* list = nullptr;
    if (!GetMonthOptionList(month, &list))
        return RULE_UNKNOWN_PRICE;
    return NearestStrike(list, reference);
}

// Uses the middle of bid and ask when both are valid: 100 and 101 give 100.5. With one side only,
// the price counts just when it sits at its daily limit, where the other side is naturally empty.
// A lone bid or ask elsewhere is no reference.
double CRuleBase::ReferencePrice(const QuoteSide& q) {
    const bool bidUsable = IsValidQuoteValue(q.bid, q.symbolType, q.subType) != FALSE;
    const bool askUsable = IsValidQuoteValue(q.ask, q.symbolType, q.subType) != FALSE;
    if (bidUsable && askUsable)
        return (PriceOf(q.bid, q.decimals) + PriceOf(q.ask, q.decimals)) * 0.5;
    if (bidUsable && q.bid == q.limitUp)
        return PriceOf(q.bid, q.decimals);   // locked at the upper limit: no asks
    if (askUsable && q.ask == q.limitDown)
        return PriceOf(q.ask, q.decimals);   // locked at the lower limit: no bids
    return RULE_UNKNOWN_PRICE;
}

double CRuleBase::NearestStrike(const COptSymbolList* list, double price) {
    const COptSymbolList::Node* best = NearestNode(list, price);
    return best ? StrikeOf(best->info) : RULE_UNKNOWN_PRICE;
}

int CRuleBase::GetDaysLeft(int month) const {
    const CStockKey* key = GetMonthKey(month);
    if (!key)
        return RULE_UNKNOWN_DAYS;
    const int days = key->GetField(FID_DAYS_LEFT);
    // A missing or negative field becomes the one unknown value, so that callers have a single
    // case to test.
    return QVIsMissing(days) || days < 0 ? RULE_UNKNOWN_DAYS : days;
}

// Sorts the days left into 0 for more than 12, 1 for more than rollDays, 2 for the rest and 3 for
// unknown. With rollDays 5, 13 days give 0, 12 give 1 and 5 give 2.
int CRuleBase::DaysBucketOf(int days, int rollDays) {
    if (days == RULE_UNKNOWN_DAYS || days < 0)
        return 3;
    if (days > 12)
        return 0;
    return days > rollDays ? 1 : 2;
}

int CRuleBase::GetDaysBucket(int month) const { return DaysBucketOf(GetDaysLeft(month), GetRollDays()); }

double CRuleBase::GetUnderlyingPrice() const {
    CStockMgr2* mgr = StockMgr();
    const CStockKey* key = mgr && !m_strTarget.IsEmpty() ? mgr->GetPoolStockKey(m_strTarget) : nullptr;
    if (!key)
        return RULE_UNKNOWN_PRICE;
    const int value = key->GetField(FID_PRICE);
    if (!IsValidQuoteValue(value, key->GetSymbolType(), key->GetSubType()))
        return RULE_UNKNOWN_PRICE;
    return PriceOf(value, key->GetDecimalPt());
}

int CRuleBase::StyleHintOf(const CArray<CStringArray>* table) {
    // The hint is the third cell of the first row. 2 means that there is no such cell; otherwise
    // the answer is 1 for a nonzero number and 0 for zero or a text without a number.
    if (!table || table->GetSize() == 0 || table->GetAt(0).GetSize() <= 2)
        return 2;
    return std::atoi(table->GetAt(0).GetAt(2)) != 0 ? 1 : 0;
}

int CRuleBase::GetStyleHint() const { return StyleHintOf(CStockKey::GetInfoArray(28)); }

BOOL CRuleBase::RequestQuote(const CString& symbol) {
    CStockMgr2* mgr = StockMgr();
    if (!mgr || symbol.IsEmpty())
        return FALSE;
    CStockKey* key = mgr->GetPoolStockKey(symbol);
    if (!key)
        return FALSE;
    key->UpdateQuote();
    return TRUE;
}

BOOL CRuleBase::RequestQuotes() {
    // Stops at the first symbol that cannot be requested, so FALSE may come after some requests
    // have already gone out.
    return RequestQuote(m_strTarget) && RequestQuote(m_strMonth0) && RequestQuote(m_strMonth1);
}

// Moves a strike by n steps, choosing the step size anew each time: from 2950, two steps up give
// 3000 (by 50) and then 3100 (by 100). With n 0 the price comes back unchanged.
double CRuleBase::StepStrike(double price, int n) {
    const int count = n < 0 ? -n : n;
    for (int i = 0; i < count; ++i) {
        const double step = price < 3000.0 ? 50.0 : price < 10000.0 ? 100.0 : 200.0;
        price += n > 0 ? step : -step;
    }
    return price;
}

// ---- search primitives ----

double CRuleBase::StrikeOf(const CSymbolInfoFutOpt* contract) {
    // Null gives 0, which looks like a strike to the searches, so callers test the contract first
    // where that matters.
    return contract ? CStockMgr2::Str2Dbl(contract->strike) : 0.0;
}

// Walks from the highest strike down and returns the first contract of the kind within the limit.
// With below given, the walk goes on just under that contract, which lets a caller step through
// the matches; if it is not in the list, the result is null.
CSymbolInfoFutOpt* CRuleBase::SearchDown(const COptSymbolList* list, BOOL call, double limit, bool inclusive,
                                         const CSymbolInfoFutOpt* below) {
    if (!list)
        return nullptr;
    const COptSymbolList::Node* n = list->GetTail();
    if (below) {
        const COptSymbolList::Node* at = NodeOf(list, below);
        n = at ? at->prev : nullptr;
    }
    for (; n; n = n->prev) {
        if (!IsKind(n->info, call))
            continue;
        const double k = StrikeOf(n->info);
        if (inclusive ? k <= limit : k < limit)
            return n->info;
    }
    return nullptr;
}

// The mirror of SearchDown: from the lowest strike up, going on just above the contract given.
CSymbolInfoFutOpt* CRuleBase::SearchUp(const COptSymbolList* list, BOOL call, double limit, bool inclusive,
                                       const CSymbolInfoFutOpt* above) {
    if (!list)
        return nullptr;
    const COptSymbolList::Node* n = list->GetHead();
    if (above) {
        const COptSymbolList::Node* at = NodeOf(list, above);
        n = at ? at->next : nullptr;
    }
    for (; n; n = n->next) {
        if (!IsKind(n->info, call))
            continue;
        const double k = StrikeOf(n->info);
        if (inclusive ? k >= limit : k > limit)
            return n->info;
    }
    return nullptr;
}

CSymbolInfoFutOpt* CRuleBase::Partner(const COptSymbolList* list, const CSymbolInfoFutOpt* contract) {
    if (!list || !contract)
        return nullptr;
    // Same strike and same expiry, opposite kind: a call leads to its put and a put to its call.
    return list->GetOptSymbolInfo(contract->strike, contract->year, contract->month, contract->call ? FALSE : TRUE);
}

CSymbolInfoFutOpt* CRuleBase::Twin(const COptSymbolList* other, const CSymbolInfoFutOpt* contract) {
    if (!other || !contract)
        return nullptr;
    // Same strike and same kind in another month's list. Year and month are left out, because the
    // contract's own would not fit that list.
    return other->GetOptSymbolInfo(contract->strike, contract->call ? TRUE : FALSE);
}

CSymbolInfoFutOpt* CRuleBase::Shifted(const COptSymbolList* list, const CSymbolInfoFutOpt* contract, int distance,
                                      BOOL call, bool sameMonth) {
    if (!list || !contract)
        return nullptr;
    // With sameMonth the expiry is kept as well; a search in another month's list must pass false.
    // A strike of 17800 and a distance of 100 ask for 17900.
    const double strike = StrikeOf(contract) + distance;
    return sameMonth ? list->GetOptSymbolInfo(strike, contract->year, contract->month, call)
                     : list->GetOptSymbolInfo(strike, call);
}

BOOL CRuleBase::NearestPair(const COptSymbolList* list, double s, CSymbolInfoFutOpt** nearest,
                            CSymbolInfoFutOpt** following) {
    if (nearest)
        *nearest = nullptr;
    if (following)
        *following = nullptr;
    // The second contract is simply the next node. When a strike's call and put stand side by
    // side, a price of 17860 finds the first contract at 17900 and then its partner. A nearest
    // contract at the tail has no follower, so the call fails.
    const COptSymbolList::Node* best = NearestNode(list, s);
    if (!best || !best->next || !best->next->info)
        return FALSE;
    if (nearest)
        *nearest = best->info;
    if (following)
        *following = best->next->info;
    return TRUE;
}

// ---- frames of the ready-made rules ----

BOOL CRuleBase::BeginBuild(int month, bool twoMonths, MonthLists* lists) {
    // The pack is emptied before anything can fail, so an unsuccessful build never leaves the legs
    // of an earlier one behind.
    m_pack.RemoveAll();
    if (!lists)
        return FALSE;
    *lists = MonthLists{};
    lists->month = month;
    if (!GetMonthOptionList(month, &lists->list, twoMonths ? &lists->next : nullptr))
        return FALSE;
    CStockMgr2* mgr = StockMgr();
    if (!mgr || m_strTarget.IsEmpty() || !mgr->GetPoolStockKey(m_strTarget))
        return FALSE;
    // No price yet leaves S at 0; the rules that need one refuse it.
    VTPrice price;
    if (mgr->GetPriceNow(m_strTarget, &price))
        lists->price = static_cast<double>(price.Micros()) / static_cast<double>(VTPrice::kScale);
    return TRUE;
}

BOOL CRuleBase::EndBuild(int legs) {
    m_pack.m_bRecommend = 1;
    // Comparing the count reveals a leg that did not get into the pack.
    return m_pack.GetCount() == legs ? TRUE : FALSE;
}

std::unique_ptr<CStrategyPack> CRuleBase::CandidateList::NewPack() {
    return std::unique_ptr<CStrategyPack>(new (std::nothrow) CStrategyPack);
}

void CRuleBase::CandidateList::Append(std::unique_ptr<CStrategyPack> pack) {
    if (!pack || !m_packs)
        return;
    // At most one candidate is marked, the first that equals the rule's own pack, even if a later
    // one is equal too.
    pack->m_bRecommend = 0;
    if (!m_matched && *pack == m_own) {
        pack->m_bRecommend = 1;
        m_matched = true;
    }
    // Ownership passes to the pointer array here. CPtrArray does not delete what it points to, so
    // whoever receives the list must free the packs.
    m_packs->Add(pack.release());
}

// Offers a pack only if every leg has a contract. Rules can therefore pass the result of a search
// straight in, null included.
void CRuleBase::AppendCandidate(CandidateList& out, std::initializer_list<Leg> legs) {
    for (const Leg& leg : legs)
        if (!leg.contract)
            return;
    std::unique_ptr<CStrategyPack> pack = CandidateList::NewPack();
    if (!pack)
        return;
    for (const Leg& leg : legs)
        pack->Add(leg.contract, leg.side);
    out.Append(std::move(pack));
}

BOOL CRuleBase::BeginCandidates(int month, bool twoMonths, CPtrArray* packs, MonthLists* lists) {
    if (!packs || !lists)
        return FALSE;
    *lists = MonthLists{};
    lists->month = month;
    if (!GetMonthOptionList(month, &lists->list, twoMonths ? &lists->next : nullptr))
        return FALSE;
    // Refills m_pack, which serves as the model for the recommended mark. The result is ignored on
    // purpose: candidates are offered even if the rule has no choice of its own.
    Build(month);
    // Build may have found no price; the candidates need the lists only.
    lists->price = 0.0;
    if (CStockMgr2* mgr = StockMgr()) {
        VTPrice price;
        if (mgr->GetPriceNow(m_strTarget, &price))
            lists->price = static_cast<double>(price.Micros()) / static_cast<double>(VTPrice::kScale);
    }
    return TRUE;
}
