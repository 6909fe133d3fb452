// The ready-made strategy rules: which contracts each one picks (Build) and
// which packs it offers (ListCandidates). The table is in strategyrules.h.
#include "trade/strategy/strategyrules.h"

#include "qvtrade/stockmgr.h"

namespace {

// Picks the option and futures contracts of the ready-made strategies. Build starts from
// BeginBuild, which empties the pack and fetches lists and price, chooses contracts around that
// price and lets EndBuild check the number of legs. ListCandidates goes through BeginCandidates,
// which runs Build again, then walks a month's list and offers a pack wherever the companion legs
// exist. The pack that equals Build's own gets the recommended mark. The helpers ahead of the
// rules do the walks and paired searches and keep no state.
constexpr int B = STRATEGY_SIDE_BUY;
constexpr int S = STRATEGY_SIDE_SELL;
constexpr BOOL CALL = TRUE;
constexpr BOOL PUT = FALSE;

// Calls each contract of a kind of a list, from the head (ascending strikes).
template <class F>
void EachOfKind(const COptSymbolList* list, BOOL call, F f) {
    // A null list is an empty walk, and nodes without a contract are passed over.
    for (const COptSymbolList::Node* n = list ? list->GetHead() : nullptr; n; n = n->next)
        if (n->info && (n->info->call != 0) == (call != FALSE))
            f(n->info);
}

// The mini index futures of a month (0 the first); null when the chain is
// missing or lists no such month.
CSymbolInfoFutOpt* FuturesOfMonth(int month) {
    const CStrikeMonth* chain = CStockMgr2::arrFutures.LookupFromTargetID(kStrategyRuleFuturesTarget);
    // The futures come from their own chain and not from the rule's target. Month 1 with a single
    // futures listed gives null.
    return chain && month >= 0 && month < chain->GetFuturesCount() ? chain->GetFutures(month) : nullptr;
}

// The first contract of a kind at or below s walking down from the tail
// (down) or above s walking up from the head, for which `other` finds a
// companion contract; the companion in *found.
template <class F>
CSymbolInfoFutOpt* FirstWith(const COptSymbolList* list, BOOL call, double s, bool down, F other,
                             CSymbolInfoFutOpt** found) {
    *found = nullptr;
    // The two directions treat an equal strike differently: with s at 17800 the downward walk
    // begins at 17800 and the upward one at the next strike above.
    CSymbolInfoFutOpt* c = down ? CRuleBase::SearchDown(list, call, s, true) : CRuleBase::SearchUp(list, call, s, false);
    while (c) {
        // The companion is stored on every try, so after a walk without success *found holds the
        // null of the last one.
        if ((*found = other(c)) != nullptr)
            return c;
        // Passing c makes the search go on beyond it; without that the same contract would come
        // back and the loop would not end.
        c = down ? CRuleBase::SearchDown(list, call, s, true, c) : CRuleBase::SearchUp(list, call, s, false, c);
    }
    return nullptr;
}

// The call and the put of the nearest pair: the first is the call.
bool NearestCallAndPut(const COptSymbolList* list, double s, CSymbolInfoFutOpt** call, CSymbolInfoFutOpt** put) {
    CSymbolInfoFutOpt* nearest = nullptr;
    CSymbolInfoFutOpt* following = nullptr;
    *call = *put = nullptr;
    // NearestPair delivers two neighbouring nodes, and only the kind of the nearer one is tested.
    // The result relies on the call and the put of a strike standing side by side. On failure both
    // outputs stay null.
    if (!CRuleBase::NearestPair(list, s, &nearest, &following))
        return false;
    *call = nearest->call ? nearest : following;
    *put = nearest->call ? following : nearest;
    return true;
}

} // namespace

// Writes the MFC class data and the UsesStrikeDistance answer of one rule.
#define RULE_DISTANCE(name, uses) \
    IMPLEMENT_SERIAL(name, CRuleBase, 0) \
    BOOL name::UsesStrikeDistance() { return uses; }

// TRUE marks exactly the rules whose ListCandidates works with its first parameter, the strike
// distance d. The others leave that parameter unnamed. Keep this in step when a rule changes.
RULE_DISTANCE(CRule00, FALSE)
RULE_DISTANCE(CRule01, FALSE)
RULE_DISTANCE(CRule02, TRUE)
RULE_DISTANCE(CRule03, TRUE)
RULE_DISTANCE(CRule04, FALSE)
RULE_DISTANCE(CRule05, TRUE)
RULE_DISTANCE(CRule06, TRUE)
RULE_DISTANCE(CRule07, TRUE)
RULE_DISTANCE(CRule08, TRUE)
RULE_DISTANCE(CRule09, FALSE)
RULE_DISTANCE(CRule010, FALSE)
RULE_DISTANCE(CRule10, FALSE)
RULE_DISTANCE(CRule11, FALSE)
RULE_DISTANCE(CRule12, TRUE)
RULE_DISTANCE(CRule13, TRUE)
RULE_DISTANCE(CRule14, FALSE)
RULE_DISTANCE(CRule15, TRUE)
RULE_DISTANCE(CRule16, TRUE)
RULE_DISTANCE(CRule17, TRUE)
RULE_DISTANCE(CRule18, TRUE)
RULE_DISTANCE(CRule19, FALSE)
RULE_DISTANCE(CRule110, FALSE)
RULE_DISTANCE(CRule20, FALSE)
RULE_DISTANCE(CRule21, TRUE)
RULE_DISTANCE(CRule22, FALSE)
RULE_DISTANCE(CRule23, FALSE)
RULE_DISTANCE(CRule24, TRUE)
RULE_DISTANCE(CRule25, TRUE)
RULE_DISTANCE(CRule26, TRUE)
RULE_DISTANCE(CRule27, TRUE)
RULE_DISTANCE(CRule30, FALSE)
RULE_DISTANCE(CRule31, TRUE)
RULE_DISTANCE(CRule32, TRUE)

#undef RULE_DISTANCE

CRuntimeClass* const* ReadyStrategyRuleClasses(int* count) {
    // The table is static, so the returned pointer stays valid. It follows the order of the
    // RULE_DISTANCE lines, and a new rule needs an entry in both places.
    static CRuntimeClass* const kClasses[] = {
        RUNTIME_CLASS(CRule00), RUNTIME_CLASS(CRule01), RUNTIME_CLASS(CRule02),  RUNTIME_CLASS(CRule03),
        RUNTIME_CLASS(CRule04), RUNTIME_CLASS(CRule05), RUNTIME_CLASS(CRule06),  RUNTIME_CLASS(CRule07),
        RUNTIME_CLASS(CRule08), RUNTIME_CLASS(CRule09), RUNTIME_CLASS(CRule010), RUNTIME_CLASS(CRule10),
        RUNTIME_CLASS(CRule11), RUNTIME_CLASS(CRule12), RUNTIME_CLASS(CRule13),  RUNTIME_CLASS(CRule14),
        RUNTIME_CLASS(CRule15), RUNTIME_CLASS(CRule16), RUNTIME_CLASS(CRule17),  RUNTIME_CLASS(CRule18),
        RUNTIME_CLASS(CRule19), RUNTIME_CLASS(CRule110), RUNTIME_CLASS(CRule20), RUNTIME_CLASS(CRule21),
        RUNTIME_CLASS(CRule22), RUNTIME_CLASS(CRule23), RUNTIME_CLASS(CRule24),  RUNTIME_CLASS(CRule25),
        RUNTIME_CLASS(CRule26), RUNTIME_CLASS(CRule27), RUNTIME_CLASS(CRule30),  RUNTIME_CLASS(CRule31),
        RUNTIME_CLASS(CRule32),
    };
    if (count)
        *count = static_cast<int>(sizeof kClasses / sizeof kClasses[0]);
    return kClasses;
}

// ---- single options ------------------------------------------------------------

BOOL CRule00::Build(int month) {
    MonthLists m;
    // BeginBuild also succeeds without a quote and then leaves the price at 0, so this rule has to
    // test for that itself.
    if (!BeginBuild(month, false, &m) || m.price == 0.0)
        return FALSE;
    AddLegs({{HighestAtOrBelow(m.list, CALL, m.price), B}});
    return EndBuild(1);
}
BOOL CRule00::ListCandidates(int, CPtrArray* packs, int month) {
    MonthLists m;
    if (!BeginCandidates(month, false, packs, &m))
        return FALSE;
    CandidateList out(packs, m_pack);
    // Every call of the month is a candidate; the one that Build would buy is the recommended one.
    EachOfKind(m.list, CALL, [&](CSymbolInfoFutOpt* c) { AppendCandidate(out, {{c, B}}); });
    return TRUE;
}

BOOL CRule01::Build(int month) {
    MonthLists m;
    if (!BeginBuild(month, false, &m))
        return FALSE;
    // One sold put. Without a price the limit is 0, and no positive strike lies at or below that.
    AddLegs({{HighestAtOrBelow(m.list, PUT, m.price), S}});
    return EndBuild(1);
}
BOOL CRule01::ListCandidates(int, CPtrArray* packs, int month) {
    MonthLists m;
    if (!BeginCandidates(month, false, packs, &m))
        return FALSE;
    CandidateList out(packs, m_pack);
    // Offers the sale of each put, whichever side of the price its strike is on.
    EachOfKind(m.list, PUT, [&](CSymbolInfoFutOpt* p) { AppendCandidate(out, {{p, S}}); });
    return TRUE;
}

BOOL CRule10::Build(int month) {
    MonthLists m;
    // The price test matters here, because an upward search from 0 would accept the very first put
    // with a positive strike.
    if (!BeginBuild(month, false, &m) || m.price == 0.0)
        return FALSE;
    AddLegs({{LowestAbove(m.list, PUT, m.price), B}});
    return EndBuild(1);
}
BOOL CRule10::ListCandidates(int, CPtrArray* packs, int month) {
    MonthLists m;
    if (!BeginCandidates(month, false, packs, &m))
        return FALSE;
    CandidateList out(packs, m_pack);
    // The bought counterpart of the list in CRule01: the same puts, the other side.
    EachOfKind(m.list, PUT, [&](CSymbolInfoFutOpt* p) { AppendCandidate(out, {{p, B}}); });
    return TRUE;
}

BOOL CRule11::Build(int month) {
    MonthLists m;
    if (!BeginBuild(month, false, &m))
        return FALSE;
    // One sold call, taken from above the price.
    AddLegs({{LowestAbove(m.list, CALL, m.price), S}});
    return EndBuild(1);
}
BOOL CRule11::ListCandidates(int, CPtrArray* packs, int month) {
    MonthLists m;
    if (!BeginCandidates(month, false, packs, &m))
        return FALSE;
    CandidateList out(packs, m_pack);
    // Offers the sale of each call of the month.
    EachOfKind(m.list, CALL, [&](CSymbolInfoFutOpt* c) { AppendCandidate(out, {{c, S}}); });
    return TRUE;
}

// ---- one-month spreads and ratios with a strike distance ------------------------

BOOL CRule02::Build(int month) {
    MonthLists m;
    if (!BeginBuild(month, false, &m))
        return FALSE;
    // A bull call spread: the strikes on both sides of the price, the lower call bought and the
    // higher one sold. At 17860 with strikes every 100 these are 17800 and 17900.
    AddLegs({{LowestAbove(m.list, CALL, m.price), S}, {HighestAtOrBelow(m.list, CALL, m.price), B}});
    return EndBuild(2);
}
BOOL CRule02::ListCandidates(int d, CPtrArray* packs, int month) {
    MonthLists m;
    if (!BeginCandidates(month, false, packs, &m))
        return FALSE;
    CandidateList out(packs, m_pack);
    // c is the lower strike and the sold call lies d above it. Build takes neighbouring strikes,
    // so its pack turns up here only when d equals their gap: 100 for 17800 and 17900, while 200
    // leaves every candidate unmarked.
    EachOfKind(m.list, CALL, [&](CSymbolInfoFutOpt* c) {
        AppendCandidate(out, {{Shifted(m.list, c, d, CALL, true), S}, {c, B}});
    });
    return TRUE;
}

BOOL CRule03::Build(int month) {
    MonthLists m;
    if (!BeginBuild(month, false, &m))
        return FALSE;
    // A bull spread made of puts: the lower one is bought and the higher one sold.
    AddLegs({{HighestAtOrBelow(m.list, PUT, m.price), B}, {LowestAbove(m.list, PUT, m.price), S}});
    return EndBuild(2);
}
BOOL CRule03::ListCandidates(int d, CPtrArray* packs, int month) {
    MonthLists m;
    if (!BeginCandidates(month, false, packs, &m))
        return FALSE;
    CandidateList out(packs, m_pack);
    // p is the bought lower strike. Near the top of the list no put lies d higher, and those
    // candidates are dropped.
    EachOfKind(m.list, PUT, [&](CSymbolInfoFutOpt* p) {
        AppendCandidate(out, {{p, B}, {Shifted(m.list, p, d, PUT, true), S}});
    });
    return TRUE;
}

BOOL CRule05::Build(int month) {
    MonthLists m;
    if (!BeginBuild(month, false, &m))
        return FALSE;
    // The higher call is held in a variable because it forms two legs. A double quantity is
    // written as the same contract twice, so the pack counts three legs.
    CSymbolInfoFutOpt* above = LowestAbove(m.list, CALL, m.price);
    AddLegs({{above, B}, {above, B}, {HighestAtOrBelow(m.list, CALL, m.price), S}});
    return EndBuild(3);
}
BOOL CRule05::ListCandidates(int d, CPtrArray* packs, int month) {
    MonthLists m;
    if (!BeginCandidates(month, false, packs, &m))
        return FALSE;
    CandidateList out(packs, m_pack);
    EachOfKind(m.list, CALL, [&](CSymbolInfoFutOpt* c) {
        // Looked up once and used twice, so that both bought legs are the same contract: with c at
        // 17800 and d 200, two calls at 18000 against one sold at 17800.
        CSymbolInfoFutOpt* up = Shifted(m.list, c, d, CALL, true);
        AppendCandidate(out, {{up, B}, {up, B}, {c, S}});
    });
    return TRUE;
}

BOOL CRule12::Build(int month) {
    MonthLists m;
    if (!BeginBuild(month, false, &m))
        return FALSE;
    // A bear put spread: the put above the price is bought and the one below is sold.
    AddLegs({{LowestAbove(m.list, PUT, m.price), B}, {HighestAtOrBelow(m.list, PUT, m.price), S}});
    return EndBuild(2);
}
BOOL CRule12::ListCandidates(int d, CPtrArray* packs, int month) {
    MonthLists m;
    if (!BeginCandidates(month, false, packs, &m))
        return FALSE;
    CandidateList out(packs, m_pack);
    // Here p is the sold lower strike and the bought put lies d above it, the reverse of the sides
    // in CRule03.
    EachOfKind(m.list, PUT, [&](CSymbolInfoFutOpt* p) {
        AppendCandidate(out, {{Shifted(m.list, p, d, PUT, true), B}, {p, S}});
    });
    return TRUE;
}

BOOL CRule13::Build(int month) {
    MonthLists m;
    if (!BeginBuild(month, false, &m))
        return FALSE;
    // A bear spread made of calls, with the strikes of CRule02 and the sides exchanged.
    AddLegs({{LowestAbove(m.list, CALL, m.price), B}, {HighestAtOrBelow(m.list, CALL, m.price), S}});
    return EndBuild(2);
}
BOOL CRule13::ListCandidates(int d, CPtrArray* packs, int month) {
    MonthLists m;
    if (!BeginCandidates(month, false, packs, &m))
        return FALSE;
    CandidateList out(packs, m_pack);
    // The walk fixes the sold lower call; the bought one follows from d.
    EachOfKind(m.list, CALL, [&](CSymbolInfoFutOpt* c) {
        AppendCandidate(out, {{Shifted(m.list, c, d, CALL, true), B}, {c, S}});
    });
    return TRUE;
}

BOOL CRule15::Build(int month) {
    MonthLists m;
    if (!BeginBuild(month, false, &m))
        return FALSE;
    // Two bought puts below the price against one sold above it, the put counterpart of CRule05.
    CSymbolInfoFutOpt* below = HighestAtOrBelow(m.list, PUT, m.price);
    AddLegs({{below, B}, {below, B}, {LowestAbove(m.list, PUT, m.price), S}});
    return EndBuild(3);
}
BOOL CRule15::ListCandidates(int d, CPtrArray* packs, int month) {
    MonthLists m;
    if (!BeginCandidates(month, false, packs, &m))
        return FALSE;
    CandidateList out(packs, m_pack);
    // p is the lower strike and enters twice; the single sold put lies d above.
    EachOfKind(m.list, PUT, [&](CSymbolInfoFutOpt* p) {
        AppendCandidate(out, {{p, B}, {p, B}, {Shifted(m.list, p, d, PUT, true), S}});
    });
    return TRUE;
}

BOOL CRule21::Build(int month) {
    MonthLists m;
    if (!BeginBuild(month, false, &m))
        return FALSE;
    // A short strangle: a call above the price and a put at or below it, both sold.
    AddLegs({{LowestAbove(m.list, CALL, m.price), S}, {HighestAtOrBelow(m.list, PUT, m.price), S}});
    return EndBuild(2);
}
BOOL CRule21::ListCandidates(int d, CPtrArray* packs, int month) {
    MonthLists m;
    if (!BeginCandidates(month, false, packs, &m))
        return FALSE;
    CandidateList out(packs, m_pack);
    // The walk goes over the puts, and Shifted changes the kind on the way: from the 17800 put
    // with d 100 it asks for the 17900 call of the same month.
    EachOfKind(m.list, PUT, [&](CSymbolInfoFutOpt* p) {
        AppendCandidate(out, {{Shifted(m.list, p, d, CALL, true), S}, {p, S}});
    });
    return TRUE;
}

BOOL CRule26::Build(int month) {
    MonthLists m;
    if (!BeginBuild(month, false, &m))
        return FALSE;
    // The reverse of CRule05: one lower call bought and the higher one sold twice, which leaves
    // one sold call without cover.
    CSymbolInfoFutOpt* above = LowestAbove(m.list, CALL, m.price);
    AddLegs({{HighestAtOrBelow(m.list, CALL, m.price), B}, {above, S}, {above, S}});
    return EndBuild(3);
}
BOOL CRule26::ListCandidates(int d, CPtrArray* packs, int month) {
    MonthLists m;
    if (!BeginCandidates(month, false, packs, &m))
        return FALSE;
    CandidateList out(packs, m_pack);
    // The bought call c is the fixed point; the call d above it is sold twice.
    EachOfKind(m.list, CALL, [&](CSymbolInfoFutOpt* c) {
        CSymbolInfoFutOpt* up = Shifted(m.list, c, d, CALL, true);
        AppendCandidate(out, {{c, B}, {up, S}, {up, S}});
    });
    return TRUE;
}

BOOL CRule27::Build(int month) {
    MonthLists m;
    if (!BeginBuild(month, false, &m))
        return FALSE;
    // The put form of CRule26: the doubled, sold leg is the lower strike here.
    CSymbolInfoFutOpt* below = HighestAtOrBelow(m.list, PUT, m.price);
    AddLegs({{LowestAbove(m.list, PUT, m.price), B}, {below, S}, {below, S}});
    return EndBuild(3);
}
BOOL CRule27::ListCandidates(int d, CPtrArray* packs, int month) {
    MonthLists m;
    if (!BeginCandidates(month, false, packs, &m))
        return FALSE;
    CandidateList out(packs, m_pack);
    // p is the put sold twice, and the single bought put lies d above it.
    EachOfKind(m.list, PUT, [&](CSymbolInfoFutOpt* p) {
        AppendCandidate(out, {{Shifted(m.list, p, d, PUT, true), B}, {p, S}, {p, S}});
    });
    return TRUE;
}

BOOL CRule31::Build(int month) {
    MonthLists m;
    if (!BeginBuild(month, false, &m))
        return FALSE;
    // A long strangle, with the strikes of CRule21 and both legs bought.
    AddLegs({{LowestAbove(m.list, CALL, m.price), B}, {HighestAtOrBelow(m.list, PUT, m.price), B}});
    return EndBuild(2);
}
BOOL CRule31::ListCandidates(int d, CPtrArray* packs, int month) {
    MonthLists m;
    if (!BeginCandidates(month, false, packs, &m))
        return FALSE;
    CandidateList out(packs, m_pack);
    // As in CRule21, a put leads to the call d above it, but both are bought.
    EachOfKind(m.list, PUT, [&](CSymbolInfoFutOpt* p) {
        AppendCandidate(out, {{Shifted(m.list, p, d, CALL, true), B}, {p, B}});
    });
    return TRUE;
}

// ---- a call and the put of its strike -------------------------------------------

BOOL CRule04::Build(int month) {
    MonthLists m;
    if (!BeginBuild(month, false, &m))
        return FALSE;
    CSymbolInfoFutOpt* put = nullptr;
    // Walks down from the price until a call has a put of the same strike and expiry. If 17800
    // lacks its put, 17700 is tried next, so the two legs share a strike whenever both are found.
    CSymbolInfoFutOpt* call =
        FirstWith(m.list, CALL, m.price, true, [&](CSymbolInfoFutOpt* c) { return Partner(m.list, c); }, &put);
    AddLegs({{call, B}, {put, S}});
    return EndBuild(2);
}
BOOL CRule04::ListCandidates(int, CPtrArray* packs, int month) {
    MonthLists m;
    if (!BeginCandidates(month, false, packs, &m))
        return FALSE;
    CandidateList out(packs, m_pack);
    // Calls without a put at their strike drop out, since Partner then gives no contract.
    EachOfKind(m.list, CALL, [&](CSymbolInfoFutOpt* c) { AppendCandidate(out, {{c, B}, {Partner(m.list, c), S}}); });
    return TRUE;
}

BOOL CRule14::Build(int month) {
    MonthLists m;
    if (!BeginBuild(month, false, &m))
        return FALSE;
    CSymbolInfoFutOpt* call = nullptr;
    // Here the walk starts from the puts above the price and goes up, and the call is the
    // companion. Together the legs act like a sold futures.
    CSymbolInfoFutOpt* put =
        FirstWith(m.list, PUT, m.price, false, [&](CSymbolInfoFutOpt* p) { return Partner(m.list, p); }, &call);
    AddLegs({{call, S}, {put, B}});
    return EndBuild(2);
}
BOOL CRule14::ListCandidates(int, CPtrArray* packs, int month) {
    MonthLists m;
    if (!BeginCandidates(month, false, packs, &m))
        return FALSE;
    CandidateList out(packs, m_pack);
    // The sold call stands first, as in Build, although the walk is over the puts.
    EachOfKind(m.list, PUT, [&](CSymbolInfoFutOpt* p) { AppendCandidate(out, {{Partner(m.list, p), S}, {p, B}}); });
    return TRUE;
}

BOOL CRule20::Build(int month) {
    MonthLists m;
    if (!BeginBuild(month, false, &m))
        return FALSE;
    CSymbolInfoFutOpt* call = nullptr;
    CSymbolInfoFutOpt* put = nullptr;
    // A short straddle at the strike nearest the price, on either side of it: 17860 leads to
    // 17900, where CRule04 would take 17800. Without a pair nothing is added, and EndBuild refuses
    // the empty pack.
    if (NearestCallAndPut(m.list, m.price, &call, &put))
        AddLegs({{call, S}, {put, S}});
    return EndBuild(2);
}
BOOL CRule20::ListCandidates(int, CPtrArray* packs, int month) {
    MonthLists m;
    if (!BeginCandidates(month, false, packs, &m))
        return FALSE;
    CandidateList out(packs, m_pack);
    // Both legs at one strike, for each call that has its put.
    EachOfKind(m.list, CALL, [&](CSymbolInfoFutOpt* c) { AppendCandidate(out, {{c, S}, {Partner(m.list, c), S}}); });
    return TRUE;
}

BOOL CRule30::Build(int month) {
    MonthLists m;
    if (!BeginBuild(month, false, &m))
        return FALSE;
    CSymbolInfoFutOpt* call = nullptr;
    CSymbolInfoFutOpt* put = nullptr;
    // A long straddle, found in the same way as the short one in CRule20.
    if (NearestCallAndPut(m.list, m.price, &call, &put))
        AddLegs({{call, B}, {put, B}});
    return EndBuild(2);
}
BOOL CRule30::ListCandidates(int, CPtrArray* packs, int month) {
    MonthLists m;
    if (!BeginCandidates(month, false, packs, &m))
        return FALSE;
    CandidateList out(packs, m_pack);
    // Walking the calls alone is enough; each strike's put comes in through Partner, so no pair is
    // offered from both ends.
    EachOfKind(m.list, CALL, [&](CSymbolInfoFutOpt* c) { AppendCandidate(out, {{c, B}, {Partner(m.list, c), B}}); });
    return TRUE;
}

// ---- futures and an option ------------------------------------------------------

BOOL CRule010::Build(int month) {
    MonthLists m;
    if (!BeginBuild(month, false, &m))
        return FALSE;
    // The futures must be of the same month index as the option. The search comes after
    // BeginBuild, so the pack is already empty if there is none.
    CSymbolInfoFutOpt* futures = FuturesOfMonth(month);
    if (!futures)
        return FALSE;
    // A covered call: the bought futures stands behind the sold call above the price.
    AddLegs({{futures, B}, {LowestAbove(m.list, CALL, m.price), S}});
    return EndBuild(2);
}
BOOL CRule010::ListCandidates(int, CPtrArray* packs, int month) {
    MonthLists m;
    CSymbolInfoFutOpt* futures = FuturesOfMonth(month);
    // The futures is tested first: without it neither Build runs nor is the array touched.
    if (!futures || !BeginCandidates(month, false, packs, &m))
        return FALSE;
    CandidateList out(packs, m_pack);
    // The futures leg is the same in each candidate; only the sold call changes.
    EachOfKind(m.list, CALL, [&](CSymbolInfoFutOpt* c) { AppendCandidate(out, {{futures, B}, {c, S}}); });
    return TRUE;
}

BOOL CRule110::Build(int month) {
    MonthLists m;
    if (!BeginBuild(month, false, &m))
        return FALSE;
    CSymbolInfoFutOpt* futures = FuturesOfMonth(month);
    if (!futures)
        return FALSE;
    // The mirror of CRule010: a sold futures with a sold put at or below the price.
    AddLegs({{futures, S}, {HighestAtOrBelow(m.list, PUT, m.price), S}});
    return EndBuild(2);
}
BOOL CRule110::ListCandidates(int, CPtrArray* packs, int month) {
    MonthLists m;
    CSymbolInfoFutOpt* futures = FuturesOfMonth(month);
    if (!futures || !BeginCandidates(month, false, packs, &m))
        return FALSE;
    CandidateList out(packs, m_pack);
    // One candidate for each put, against the same sold futures.
    EachOfKind(m.list, PUT, [&](CSymbolInfoFutOpt* p) { AppendCandidate(out, {{futures, S}, {p, S}}); });
    return TRUE;
}

// ---- two months: the near month N (m.list) and the far month F (m.next) ---------

BOOL CRule06::Build(int month) {
    MonthLists m;
    // Passing true makes the following month a condition: if it has no usable option list, the
    // build fails even though the near month is fine.
    if (!BeginBuild(month, true, &m))
        return FALSE;
    // The bought call is in the far month at the lower strike and the sold one in the near month
    // at the higher strike.
    AddLegs({{HighestAtOrBelow(m.next, CALL, m.price), B}, {LowestAbove(m.list, CALL, m.price), S}});
    return EndBuild(2);
}
BOOL CRule06::ListCandidates(int d, CPtrArray* packs, int month) {
    MonthLists m;
    if (!BeginCandidates(month, true, packs, &m))
        return FALSE;
    CandidateList out(packs, m_pack);
    EachOfKind(m.next, CALL, [&](CSymbolInfoFutOpt* c) {
        // c belongs to the far month, so its expiry cannot be used for the search in the near
        // list; false limits the search to strike and kind.
        AppendCandidate(out, {{c, B}, {Shifted(m.list, c, d, CALL, false), S}});
    });
    return TRUE;
}

BOOL CRule07::Build(int month) {
    MonthLists m;
    if (!BeginBuild(month, true, &m))
        return FALSE;
    // The strikes of CRule06 are exchanged: the far call bought lies above the price, the near one
    // sold at or below it.
    AddLegs({{LowestAbove(m.next, CALL, m.price), B}, {HighestAtOrBelow(m.list, CALL, m.price), S}});
    return EndBuild(2);
}
BOOL CRule07::ListCandidates(int d, CPtrArray* packs, int month) {
    MonthLists m;
    if (!BeginCandidates(month, true, packs, &m))
        return FALSE;
    CandidateList out(packs, m_pack);
    // This walk is over the near month, because the sold near call is the lower strike from which
    // d is counted.
    EachOfKind(m.list, CALL, [&](CSymbolInfoFutOpt* c) {
        AppendCandidate(out, {{c, S}, {Shifted(m.next, c, d, CALL, false), B}});
    });
    return TRUE;
}

BOOL CRule08::Build(int month) {
    MonthLists m;
    if (!BeginBuild(month, true, &m))
        return FALSE;
    // The far call is bought twice, so this is CRule07 with a double far leg.
    CSymbolInfoFutOpt* far = LowestAbove(m.next, CALL, m.price);
    AddLegs({{far, B}, {far, B}, {HighestAtOrBelow(m.list, CALL, m.price), S}});
    return EndBuild(3);
}
BOOL CRule08::ListCandidates(int d, CPtrArray* packs, int month) {
    MonthLists m;
    if (!BeginCandidates(month, true, packs, &m))
        return FALSE;
    CandidateList out(packs, m_pack);
    EachOfKind(m.list, CALL, [&](CSymbolInfoFutOpt* c) {
        // A far month often lists fewer strikes than the near one; where the shifted strike is
        // absent, q is null and the candidate falls away.
        CSymbolInfoFutOpt* q = Shifted(m.next, c, d, CALL, false);
        AppendCandidate(out, {{q, B}, {q, B}, {c, S}});
    });
    return TRUE;
}

BOOL CRule09::Build(int month) {
    MonthLists m;
    if (!BeginBuild(month, true, &m))
        return FALSE;
    CSymbolInfoFutOpt* twin = nullptr;
    // Walks up the far calls above the price until one has a call of the same strike in the near
    // month. At 17860, a far 17900 without a near twin is skipped for the next strike.
    CSymbolInfoFutOpt* c =
        FirstWith(m.next, CALL, m.price, false, [&](CSymbolInfoFutOpt* x) { return Twin(m.list, x); }, &twin);
    AddLegs({{c, B}, {twin, S}});
    return EndBuild(2);
}
BOOL CRule09::ListCandidates(int, CPtrArray* packs, int month) {
    MonthLists m;
    if (!BeginCandidates(month, true, packs, &m))
        return FALSE;
    CandidateList out(packs, m_pack);
    // A calendar pair per strike: the far call is bought and the near one sold, so strikes listed
    // in one month only are left out.
    EachOfKind(m.next, CALL, [&](CSymbolInfoFutOpt* c) { AppendCandidate(out, {{c, B}, {Twin(m.list, c), S}}); });
    return TRUE;
}

BOOL CRule16::Build(int month) {
    MonthLists m;
    if (!BeginBuild(month, true, &m))
        return FALSE;
    // A far put above the price is bought and a near put at or below it is sold.
    AddLegs({{LowestAbove(m.next, PUT, m.price), B}, {HighestAtOrBelow(m.list, PUT, m.price), S}});
    return EndBuild(2);
}
BOOL CRule16::ListCandidates(int d, CPtrArray* packs, int month) {
    MonthLists m;
    if (!BeginCandidates(month, true, packs, &m))
        return FALSE;
    CandidateList out(packs, m_pack);
    // p is the sold near put; the bought far put lies d higher.
    EachOfKind(m.list, PUT, [&](CSymbolInfoFutOpt* p) {
        AppendCandidate(out, {{Shifted(m.next, p, d, PUT, false), B}, {p, S}});
    });
    return TRUE;
}

BOOL CRule17::Build(int month) {
    MonthLists m;
    if (!BeginBuild(month, true, &m))
        return FALSE;
    // The opposite slope to CRule16: the bought far put is the lower strike and the sold near put
    // the higher one.
    AddLegs({{HighestAtOrBelow(m.next, PUT, m.price), B}, {LowestAbove(m.list, PUT, m.price), S}});
    return EndBuild(2);
}
BOOL CRule17::ListCandidates(int d, CPtrArray* packs, int month) {
    MonthLists m;
    if (!BeginCandidates(month, true, packs, &m))
        return FALSE;
    CandidateList out(packs, m_pack);
    // The walk is over the far puts, since the lower strike is in that month here; d leads up into
    // the near list.
    EachOfKind(m.next, PUT, [&](CSymbolInfoFutOpt* p) {
        AppendCandidate(out, {{p, B}, {Shifted(m.list, p, d, PUT, false), S}});
    });
    return TRUE;
}

BOOL CRule18::Build(int month) {
    MonthLists m;
    if (!BeginBuild(month, true, &m))
        return FALSE;
    // CRule17 with the far put bought twice.
    CSymbolInfoFutOpt* far = HighestAtOrBelow(m.next, PUT, m.price);
    AddLegs({{far, B}, {far, B}, {LowestAbove(m.list, PUT, m.price), S}});
    return EndBuild(3);
}
BOOL CRule18::ListCandidates(int d, CPtrArray* packs, int month) {
    MonthLists m;
    if (!BeginCandidates(month, true, packs, &m))
        return FALSE;
    CandidateList out(packs, m_pack);
    // Two far puts at p against one near put d above, for each far put whose shifted strike exists
    // in the near month.
    EachOfKind(m.next, PUT, [&](CSymbolInfoFutOpt* p) {
        AppendCandidate(out, {{p, B}, {p, B}, {Shifted(m.list, p, d, PUT, false), S}});
    });
    return TRUE;
}

BOOL CRule19::Build(int month) {
    MonthLists m;
    if (!BeginBuild(month, true, &m))
        return FALSE;
    CSymbolInfoFutOpt* twin = nullptr;
    // The calendar pair of puts, searched downward, so a strike equal to the price is accepted.
    CSymbolInfoFutOpt* p =
        FirstWith(m.next, PUT, m.price, true, [&](CSymbolInfoFutOpt* x) { return Twin(m.list, x); }, &twin);
    AddLegs({{p, B}, {twin, S}});
    return EndBuild(2);
}
BOOL CRule19::ListCandidates(int, CPtrArray* packs, int month) {
    MonthLists m;
    if (!BeginCandidates(month, true, packs, &m))
        return FALSE;
    CandidateList out(packs, m_pack);
    // The strikes of both legs are equal by way of Twin, so no distance is involved.
    EachOfKind(m.next, PUT, [&](CSymbolInfoFutOpt* p) { AppendCandidate(out, {{p, B}, {Twin(m.list, p), S}}); });
    return TRUE;
}

BOOL CRule22::Build(int month) {
    MonthLists m;
    if (!BeginBuild(month, true, &m))
        return FALSE;
    CSymbolInfoFutOpt* twin = nullptr;
    // Like CRule09 but searched downward, so the calls are at or below the price: 17860 starts at
    // 17800 and not at 17900.
    CSymbolInfoFutOpt* c =
        FirstWith(m.next, CALL, m.price, true, [&](CSymbolInfoFutOpt* x) { return Twin(m.list, x); }, &twin);
    AddLegs({{twin, S}, {c, B}});
    return EndBuild(2);
}
BOOL CRule22::ListCandidates(int, CPtrArray* packs, int month) {
    MonthLists m;
    if (!BeginCandidates(month, true, packs, &m))
        return FALSE;
    CandidateList out(packs, m_pack);
    // The same pairs as in CRule09 with the legs in this rule's order, the sold one first. The two
    // rules differ in which pair Build recommends.
    EachOfKind(m.next, CALL, [&](CSymbolInfoFutOpt* c) { AppendCandidate(out, {{Twin(m.list, c), S}, {c, B}}); });
    return TRUE;
}

BOOL CRule23::Build(int month) {
    MonthLists m;
    if (!BeginBuild(month, true, &m))
        return FALSE;
    CSymbolInfoFutOpt* twin = nullptr;
    // The put calendar of CRule19 searched upward, so its strike lies above the price.
    CSymbolInfoFutOpt* p =
        FirstWith(m.next, PUT, m.price, false, [&](CSymbolInfoFutOpt* x) { return Twin(m.list, x); }, &twin);
    AddLegs({{twin, S}, {p, B}});
    return EndBuild(2);
}
BOOL CRule23::ListCandidates(int, CPtrArray* packs, int month) {
    MonthLists m;
    if (!BeginCandidates(month, true, packs, &m))
        return FALSE;
    CandidateList out(packs, m_pack);
    // Offers the same pairs as CRule19, again with the sold near leg in front.
    EachOfKind(m.next, PUT, [&](CSymbolInfoFutOpt* p) { AppendCandidate(out, {{Twin(m.list, p), S}, {p, B}}); });
    return TRUE;
}

BOOL CRule32::Build(int month) {
    MonthLists m;
    if (!BeginBuild(month, true, &m))
        return FALSE;
    auto twin = [&](CSymbolInfoFutOpt* x) { return Twin(m.list, x); };
    CSymbolInfoFutOpt* t = nullptr;
    // Two independent searches: a calendar pair of calls above the price and one of puts at or
    // below it. Each may skip strikes without a near twin, so their distance from the price can
    // differ.
    CSymbolInfoFutOpt* c = FirstWith(m.next, CALL, m.price, false, twin, &t);
    AddLegs({{c, B}, {t, S}});
    CSymbolInfoFutOpt* u = nullptr;
    CSymbolInfoFutOpt* p = FirstWith(m.next, PUT, m.price, true, twin, &u);
    AddLegs({{p, B}, {u, S}});
    // Both pairs must be complete; four legs are required.
    return EndBuild(4);
}
BOOL CRule32::ListCandidates(int d, CPtrArray* packs, int month) {
    MonthLists m;
    if (!BeginCandidates(month, true, packs, &m))
        return FALSE;
    CandidateList out(packs, m_pack);
    EachOfKind(m.next, PUT, [&](CSymbolInfoFutOpt* p) {
        // c may be null when no far call lies d above p. Twin accepts that and returns null, so
        // AppendCandidate drops the pack without a test here. With p at 17800 and d 100 the calls
        // are at 17900 in both months.
        CSymbolInfoFutOpt* c = Shifted(m.next, p, d, CALL, false);
        AppendCandidate(out, {{c, B}, {Twin(m.list, c), S}, {p, B}, {Twin(m.list, p), S}});
    });
    return TRUE;
}

// ---- four-legged sells with wings -----------------------------------------------

BOOL CRule24::Build(int month) {
    MonthLists m;
    if (!BeginBuild(month, false, &m))
        return FALSE;
    CSymbolInfoFutOpt* c0 = nullptr;
    CSymbolInfoFutOpt* p0 = nullptr;
    // The early returns in this method come before AddLegs, so a failure leaves the pack empty.
    if (!NearestCallAndPut(m.list, m.price, &c0, &p0))
        return FALSE;
    const CStrikeMonth* chain = CStockMgr2::arrOption.LookupFromTargetID(GetTarget());
    // The wings are sought in the list of the sold call's own year and month, so all four legs
    // share an expiry.
    const COptSymbolList* own = chain ? chain->GetStrikeListOnMonth(c0->year, c0->month) : nullptr;
    if (!own)
        return FALSE;
    // The bought call lies below the sold strike and the bought put above it, both strictly:
    // around 17900 with strikes every 100, a call at 17800 and a put at 18000.
    CSymbolInfoFutOpt* w1 = SearchDown(own, CALL, StrikeOf(c0), false);
    CSymbolInfoFutOpt* w2 = SearchUp(own, PUT, StrikeOf(p0), false);
    if (!w1 || !w2)
        return FALSE;
    AddLegs({{c0, S}, {w1, B}, {p0, S}, {w2, B}});
    return EndBuild(4);
}
BOOL CRule24::ListCandidates(int d, CPtrArray* packs, int month) {
    MonthLists m;
    if (!BeginCandidates(month, false, packs, &m))
        return FALSE;
    CandidateList out(packs, m_pack);
    for (const COptSymbolList::Node* n = m.list->GetHead(); n; n = n->next) {
        // A strike's call and put are recognised as neighbours with equal strikes. Each pair is
        // met once, at its second node; the head has no node before it and is skipped.
        const COptSymbolList::Node* before = n->prev;
        if (!n->info || !before || !before->info || n->info->strike != before->info->strike)
            continue;
        // The two may stand in either order in the list, so the kind decides which is which.
        CSymbolInfoFutOpt* c = n->info->call ? n->info : before->info;
        CSymbolInfoFutOpt* p = n->info->call ? before->info : n->info;
        // Two neighbours of the same kind at one strike are no pair and are rejected here.
        if (c == p || !c->call || p->call)
            continue;
        const double k = StrikeOf(c);
        // Here d is a minimum distance and not an exact one as in Shifted. At 17900 with d 150 the
        // limits are 17750 and 18050, so with strikes every 100 the wings are 17700 and 18100.
        CSymbolInfoFutOpt* w1 = SearchDown(m.list, CALL, k - d, true);
        CSymbolInfoFutOpt* w2 = SearchUp(m.list, PUT, k + d, true);
        AppendCandidate(out, {{c, S}, {w1, B}, {p, S}, {w2, B}});
    }
    return TRUE;
}

BOOL CRule25::Build(int month) {
    MonthLists m;
    if (!BeginBuild(month, false, &m))
        return FALSE;
    CSymbolInfoFutOpt* w = HighestAtOrBelow(m.list, CALL, m.price);
    // The test of w is needed because StrikeOf gives 0 for null. The bought call is the next one
    // strictly below the sold call.
    CSymbolInfoFutOpt* v = w ? SearchDown(m.list, CALL, StrikeOf(w), false, w) : nullptr;
    CSymbolInfoFutOpt* x = LowestAbove(m.list, PUT, m.price);
    // The put side runs upward: x is sold above the price and y is bought strictly above x. At
    // 17860 the legs are calls at 17800 and 17700 and puts at 17900 and 18000.
    CSymbolInfoFutOpt* y = x ? SearchUp(m.list, PUT, StrikeOf(x), false, x) : nullptr;
    if (!w || !v || !x || !y)
        return FALSE;
    AddLegs({{w, S}, {v, B}, {x, S}, {y, B}});
    return EndBuild(4);
}
BOOL CRule25::ListCandidates(int d, CPtrArray* packs, int month) {
    MonthLists m;
    if (!BeginCandidates(month, false, packs, &m))
        return FALSE;
    CandidateList out(packs, m_pack);
    EachOfKind(m.list, CALL, [&](CSymbolInfoFutOpt* c) {
        CSymbolInfoFutOpt* q = Shifted(m.list, c, d, PUT, true);
        // Without the sold put there is no strike from which the put wing could be searched.
        if (!q)
            return;
        // d sets only the gap between the two sold strikes; the wings are the next strikes outside
        // them. With c at 17800 and d 200, the sold put is 18000, the call wing 17700 and the put
        // wing 18100.
        CSymbolInfoFutOpt* v = SearchDown(m.list, CALL, StrikeOf(c), false);
        CSymbolInfoFutOpt* y = SearchUp(m.list, PUT, StrikeOf(q), false);
        AppendCandidate(out, {{c, S}, {v, B}, {q, S}, {y, B}});
    });
    return TRUE;
}
