// The strategy rule base: strike steps, days buckets, the at-the-money strike
// and the search primitives on small hand-made month lists; the frames of
// Build and ListCandidates through two small rules on the simulated market's
// TXO chain and on chains made around a real quote's price; the quote-pool
// subscriptions.
#include "trade/strategy/strategyrule.h"
#include "trade/strategy/strategyrules.h"
#include "trade/strategy/strategybuilder.h"
#include "trade/strategy/strategywizard.h"

#include "quote/vdapi.h"
#include "sim/exchange.h"
#include "qvstock/qvdefs.h"
#include "qvstock/stockkey.h"
#include "qvtrade/order.h"
#include "qvtrade/stockmgr.h"
#include "win32/afxwin.h"
#include "win32/cobject.h"
#include "win32/wndtest.h"
#include "sim/quotemarket.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// ---- test rules ------------------------------------------------------------------------

// One month: sells the call above S and buys the call at or below it.
// Candidates: for each call c with the call at strike(c) + d: S c+d, B c.
class BullCallSpread : public CRuleBase {
public:
    // Tells callers that the distance passed to ListCandidates changes this rule's result. The
    // base class answers FALSE, so a rule that reads the distance has to override this.
    BOOL UsesStrikeDistance() override { return TRUE; }
    // BeginBuild fetches the month's list and the target's price into m, and on failure the pack
    // stays empty. AddLeg puts in no leg for a null contract, so a missing strike is noticed only
    // by EndBuild(2), which compares the leg count with the number wanted. With a price below
    // every strike the sold call is found, the bought one is not, and Build returns FALSE with one
    // leg still in the pack.
    BOOL Build(int month) override {
        MonthLists m;
        if (!BeginBuild(month, false, &m))
            return FALSE;
        // The sold leg goes in first, and ListCandidates must add its legs in the same order. A
        // candidate is marked as the rule's own set by comparing packs leg by leg, so a different
        // order would leave it unmarked.
        AddLeg(LowestAbove(m.list, TRUE, m.price), STRATEGY_SIDE_SELL);
        AddLeg(HighestAtOrBelow(m.list, TRUE, m.price), STRATEGY_SIDE_BUY);
        return EndBuild(2);
    }
    // BeginCandidates needs the month list and a non-null output array. It also tries to build the
    // rule's own set into m_pack, but a target without a price does not make it fail: the
    // candidates are then listed and none is marked.
    BOOL ListCandidates(int distance, CPtrArray* packs, int month) override {
        MonthLists m;
        if (!BeginCandidates(month, false, packs, &m))
            return FALSE;
        CandidateList out(packs, m_pack);
        // The list holds calls and puts together. Taking the calls alone gives one candidate per
        // strike, in the list's ascending order.
        for (const COptSymbolList::Node* n = m.list->GetHead(); n; n = n->next) {
            if (!n->info || !n->info->call)
                continue;
            // Shifted returns null when the month lists no call exactly the given distance higher,
            // and that candidate is skipped instead of rounded to a neighbour. Near the top of the
            // list this drops the last strikes: with strikes 50 apart, a distance of 100 loses
            // two.
            CSymbolInfoFutOpt* up = Shifted(m.list, n->info, distance, TRUE, true);
            auto pack = CandidateList::NewPack();
            if (!up || !pack)
                continue;
            pack->Add(up, STRATEGY_SIDE_SELL);
            pack->Add(n->info, STRATEGY_SIDE_BUY);
            // Ownership of the pack passes to the output here, so the local pointer must not be
            // used afterwards.
            out.Append(std::move(pack));
        }
        // An empty result is still a success. A distance that matches no pair of strikes returns
        // TRUE with no packs, while FALSE means that the month itself could not be read.
        return TRUE;
    }
};

// Two months: buys the far call at or below S and sells the near call above it.
class CallCalendar : public CRuleBase {
public:
    // The true flag makes BeginBuild fetch the following month as well, into m.next, and fail when
    // there is none. The far leg is added first, so readers of the pack find the far month at
    // index 0 and the near month at index 1.
    BOOL Build(int month) override {
        MonthLists m;
        if (!BeginBuild(month, true, &m))
            return FALSE;
        AddLeg(HighestAtOrBelow(m.next, TRUE, m.price), STRATEGY_SIDE_BUY);
        AddLeg(LowestAbove(m.list, TRUE, m.price), STRATEGY_SIDE_SELL);
        return EndBuild(2);
    }
};

// One month: buys the call above S twice and sells the call at or below it.
class CallRatio : public CRuleBase {
public:
    BOOL Build(int month) override {
        MonthLists m;
        if (!BeginBuild(month, false, &m))
            return FALSE;
        // The search runs once and its result is added twice, which is how two lots are expressed:
        // the same contract pointer at two indexes, each with its own side mark. If no strike lies
        // above the price, both additions leave nothing and the count stays below the 3 that
        // EndBuild wants.
        CSymbolInfoFutOpt* above = LowestAbove(m.list, TRUE, m.price);
        AddLeg(above, STRATEGY_SIDE_BUY);
        AddLeg(above, STRATEGY_SIDE_BUY);
        AddLeg(HighestAtOrBelow(m.list, TRUE, m.price), STRATEGY_SIDE_SELL);
        return EndBuild(3);
    }
};

// ---- hand-made month lists ---------------------------------------------------------------

std::unique_ptr<CSymbolInfoFutOpt> Contract(const std::string& strike, bool call, int year, int month) {
    auto c = std::make_unique<CSymbolInfoFutOpt>();
    // Builds an id from the strike, the kind and the expiry. Strike 17000, call, year 2026, month
    // 12 gives 2026 * 100 + 12 = 202612 and so ZZO17000C202612.TF. The id differs for each strike,
    // kind and month, which keeps the contracts apart.
    c->id = ("ZZO" + strike + (call ? "C" : "P") + std::to_string(year * 100 + month) + ".TF").c_str();
    c->name = c->id;
    // Type 9 is what LegText below reads as an option. A contract with another type would be
    // described as a futures leg.
    c->symbolType = 9;
    c->year = year;
    c->month = month;
    c->call = call ? 1 : 0;
    // The strike is kept as text. Tests convert it with atof when they need arithmetic, and
    // compare the text itself when the value must match exactly.
    c->strike = strike.c_str();
    return c;
}

// A month list with a call and a put at each strike.
std::unique_ptr<COptSymbolList> MonthList(const std::vector<std::string>& strikes, int year = 2026, int month = 12) {
    auto list = std::make_unique<COptSymbolList>(year, month);
    for (const std::string& k : strikes) {
        // The call goes in before the put of the same strike, and the nearest-pair tests count on
        // meeting them in that order: for a price of 17020 the nearest contract is 17000C and the
        // one after it 17000P.
        list->Insert(Contract(k, true, year, month));
        list->Insert(Contract(k, false, year, month));
    }
    return list;
}

// Gives a missing contract a text of its own, so that a search without a result can be compared
// like any other. Year and month are left out, so a test that cares about the month has to check
// it separately.
std::string Describe(const CSymbolInfoFutOpt* c) {
    if (!c)
        return "none";
    return std::string(c->strike.GetString()) + (c->call ? "C" : "P");
}

// ---- tables without the market ----------------------------------------------------------

TEST(StrategyRule, StepStrikeTakesEachStepFromTheValueBeforeIt) {
    // The step size depends on the value reached so far, whatever the direction: 50 below 3000,
    // 100 from 3000, 200 from 10000. From 2950 two steps up are 2950 + 50 = 3000 and then 3000 +
    // 100 = 3100. Going down, 3000 already uses 100 and gives 2900, while 2999 uses 50 and gives
    // 2949, so a step up and a step down need not cancel out. The price is not snapped to a
    // strike, as 17012.5 by 0 shows.
    struct Case { double price; int n; double want; };
    const Case cases[] = {
        {2950, 2, 3100},     // 50, then 100
        {3000, -1, 2900},
        {2999, -1, 2949},
        {10000, -1, 9800},
        {9900, 2, 10200},    // 100 to 10000, then 200
        {17000, 3, 17600},
        {17000, 0, 17000},
        {17012.5, 0, 17012.5},
        {3050, -2, 2900},    // 100 down to 2950, then 50
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(CRuleBase::StepStrike(c.price, c.n), c.want) << c.price << " by " << c.n;
}

TEST(StrategyRule, DaysBucketsByDaysLeft) {
    struct Case { int days; int want; };
    // The rows sit on both sides of each border: 13 days and more fall in bucket 0, 8 to 12 in
    // bucket 1, 0 to 7 in bucket 2. A negative count shares bucket 3 with unknown days, so it is
    // not taken for an expiry that is very near.
    const Case cases[] = {{30, 0}, {13, 0}, {12, 1}, {8, 1}, {7, 2}, {1, 2}, {0, 2}, {-1, 3}, {RULE_UNKNOWN_DAYS, 3}};
    for (const Case& c : cases)
        EXPECT_EQ(CRuleBase::DaysBucketOf(c.days), c.want) << c.days;
    CRuleBase rule;
    EXPECT_EQ(rule.GetRollDays(), 7);
    EXPECT_EQ(rule.GetDaysBucket(0), 3) << "no month symbol: days unknown";
}

// The hint is read from the third item of the first row. Without a table, a first row or a third
// item the answer is 2. Once the item exists, "1" gives 1, and both "0" and the unreadable "x"
// give 0, so bad text is not the same as missing text.
TEST(StrategyRule, StyleHintFromTheFirstRowOfTheTable) {
    CArray<CStringArray> table;
    EXPECT_EQ(CRuleBase::StyleHintOf(nullptr), 2);
    EXPECT_EQ(CRuleBase::StyleHintOf(&table), 2);
    CStringArray row;
    row.Add("A");
    row.Add("B");
    table.Add(row);
    EXPECT_EQ(CRuleBase::StyleHintOf(&table), 2) << "two items only";
    table[0].Add("1");
    EXPECT_EQ(CRuleBase::StyleHintOf(&table), 1);
    table[0][2] = "0";
    EXPECT_EQ(CRuleBase::StyleHintOf(&table), 0);
    table[0][2] = "x";
    EXPECT_EQ(CRuleBase::StyleHintOf(&table), 0);
}

TEST(StrategyRule, NearestStrikeByTruncatedDistanceLowerOnTies) {
    auto list = MonthList({"16900", "17000", "17100", "17200"});
    struct Case { double price; double want; };
    const Case cases[] = {
        {17049.9, 17000},   // distances 49 and 50
        {17050.5, 17100},   // 50 and 49
        {17050.0, 17000},   // tie: the lower strike comes first
        {17000.0, 17000},
        {10.0, 16900},      // below every strike
        {99999.0, 17200},   // above every strike
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(CRuleBase::NearestStrike(list.get(), c.price), c.want) << c.price;
    // An empty list and a null list give the same unknown-price value, so callers can test one
    // result and need not check the list first.
    COptSymbolList empty(2026, 12);
    EXPECT_DOUBLE_EQ(CRuleBase::NearestStrike(&empty, 17000), RULE_UNKNOWN_PRICE);
    EXPECT_DOUBLE_EQ(CRuleBase::NearestStrike(nullptr, 17000), RULE_UNKNOWN_PRICE);
}

// The quote fields are integer units and are scaled to a price at the end: (1234 + 1237) / 2 =
// 1235.5 tenths is 123.55. With both sides usable the result is their middle. A single side counts
// only when it stands exactly at its limit, the bid at the upper one or the ask at the lower one.
// Elsewhere one side alone says too little about the price and the result is unknown.
TEST(StrategyRule, ReferencePriceFromBidAskAndLimits) {
    // Stands for a side without a quote. It is not the same as zero: zero is a real value for the
    // spread product in the last row, while an ordinary product's zero bid is passed over like a
    // missing one.
    constexpr int M = QV_MISSING;
    struct Case { const char* name; CRuleBase::QuoteSide q; double want; };
    const Case cases[] = {
        {"mid of bid and ask", {17049, 17051, 18000, 16000, 6, 0, 0}, 17050.0},
        {"mid in tenths", {1234, 1237, 2000, 500, 9, 2, 1}, 123.55},
        {"bid locked at the upper limit", {18000, M, 18000, 16000, 6, 0, 0}, 18000.0},
        {"bid alone below the limit", {17049, M, 18000, 16000, 6, 0, 0}, RULE_UNKNOWN_PRICE},
        {"ask locked at the lower limit", {M, 16000, 18000, 16000, 6, 0, 0}, 16000.0},
        {"ask alone above the limit", {M, 17051, 18000, 16000, 6, 0, 0}, RULE_UNKNOWN_PRICE},
        {"zero bid is not usable", {0, 17051, 18000, 17051, 6, 0, 0}, 17051.0},
        {"nothing", {M, M, 18000, 16000, 6, 0, 0}, RULE_UNKNOWN_PRICE},
        {"spread products take zero and below", {0, 4, 50, -50, 6, 1, 0}, 2.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(CRuleBase::ReferencePrice(c.q), c.want) << c.name;
}

TEST(StrategyRule, SearchesOnAMonthList) {
    auto list = MonthList({"16900", "17000", "17100"});
    // The searches split the list at s: the downward one includes a strike equal to s and the
    // upward one excludes it. With s = 17000 they return 17000 and 17100, so the two never return
    // the same strike. A price of 0 gets no special treatment and acts like a price below all
    // strikes.
    struct Case { const char* name; double s; const char* calls; };   // C<=, C>, P<=, P>
    const Case cases[] = {
        {"S on a strike", 17000, "17000C 17100C 17000P 17100P"},
        {"S between strikes", 17050, "17000C 17100C 17000P 17100P"},
        {"S below every strike", 16000, "none 16900C none 16900P"},
        {"S above every strike", 18000, "17100C none 17100P none"},
        {"S zero", 0, "none 16900C none 16900P"},
    };
    for (const Case& c : cases) {
        std::string got = Describe(CRuleBase::HighestAtOrBelow(list.get(), TRUE, c.s)) + " " +
                          Describe(CRuleBase::LowestAbove(list.get(), TRUE, c.s)) + " " +
                          Describe(CRuleBase::HighestAtOrBelow(list.get(), FALSE, c.s)) + " " +
                          Describe(CRuleBase::LowestAbove(list.get(), FALSE, c.s));
        EXPECT_EQ(got, c.calls) << c.name;
    }

    // Continuing a walk past a found contract, strictly and inclusively.
    CSymbolInfoFutOpt* k1 = CRuleBase::HighestAtOrBelow(list.get(), TRUE, 17100);
    // SearchDown continues from a contract already found, and the flag tells whether the limit
    // itself may match. From 17100C a strict limit of 17100 gives 17000C. An inclusive limit of
    // 16900 passes over 17000, which is above it, and gives 16900C.
    EXPECT_EQ(Describe(CRuleBase::SearchDown(list.get(), TRUE, 17100, false, k1)), "17000C");
    EXPECT_EQ(Describe(CRuleBase::SearchDown(list.get(), TRUE, 16900, true, k1)), "16900C");
    // The put found above 16950 is 17000P, the starting point of the next two searches. A strict
    // search above 17000 moves on to 17100P, and an inclusive one from 17200 runs off the end of
    // the list and returns null.
    CSymbolInfoFutOpt* x = CRuleBase::LowestAbove(list.get(), FALSE, 16950);
    EXPECT_EQ(Describe(CRuleBase::SearchUp(list.get(), FALSE, 17000, false, x)), "17100P");
    EXPECT_EQ(Describe(CRuleBase::SearchUp(list.get(), FALSE, 17200, true, x)), "none");

    // Partner, twin in another month, shifted by a distance.
    CSymbolInfoFutOpt* c17000 = CRuleBase::HighestAtOrBelow(list.get(), TRUE, 17000);
    EXPECT_EQ(Describe(CRuleBase::Partner(list.get(), c17000)), "17000P");
    auto far = MonthList({"17000", "17200"}, 2027, 1);
    // Twin looks for the same strike and the same kind in a different month's list. The kind and
    // the month are checked by hand below because both lists hold a 17000 call. A strike the other
    // month lacks, such as 17100, gives null and not its nearest neighbour.
    CSymbolInfoFutOpt* twin = CRuleBase::Twin(far.get(), c17000);
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(twin->month, 1);
    EXPECT_TRUE(twin->call);
    EXPECT_EQ(CRuleBase::Twin(far.get(), CRuleBase::LowestAbove(list.get(), TRUE, 17000)), nullptr) << "no 17100";
    // Shifted adds a signed distance to the contract's strike and takes the requested kind, which
    // may differ from the starting contract's: 17000C moved by -100 as a put is 16900P. With the
    // last argument true the found contract must also share the starting contract's year and
    // month, so a search in the far list gives null. With false, the same search finds 17200C
    // there.
    EXPECT_EQ(Describe(CRuleBase::Shifted(list.get(), c17000, 100, TRUE, true)), "17100C");
    EXPECT_EQ(Describe(CRuleBase::Shifted(list.get(), c17000, -100, FALSE, true)), "16900P");
    EXPECT_EQ(Describe(CRuleBase::Shifted(list.get(), c17000, 200, TRUE, true)), "none");
    EXPECT_EQ(CRuleBase::Shifted(far.get(), c17000, 200, TRUE, true), nullptr) << "another month by year and month";
    EXPECT_EQ(Describe(CRuleBase::Shifted(far.get(), c17000, 200, TRUE, false)), "17200C");
}

TEST(StrategyRule, NearestPairIsTheNearestContractAndTheOneAfterIt) {
    auto list = MonthList({"16900", "17000", "17100"});
    list->Insert(Contract("17200", true, 2026, 12));   // a call without its put, last in the list
    CSymbolInfoFutOpt* nearest = nullptr;
    CSymbolInfoFutOpt* following = nullptr;
    // The nearest strike to 17020 is 17000, 20 points away against 80 for 17100. The second result
    // is simply the next entry in the list, which is the put of that strike when the strike has
    // both kinds. Callers that want a call and put pair depend on this order.
    ASSERT_TRUE(CRuleBase::NearestPair(list.get(), 17020, &nearest, &following));
    EXPECT_EQ(Describe(nearest), "17000C");
    EXPECT_EQ(Describe(following), "17000P");
    // The nearest contract is the last one: nothing follows it.
    EXPECT_FALSE(CRuleBase::NearestPair(list.get(), 99999, &nearest, &following));
    // A failed search clears the earlier result. The pointer still held 17000C from the call
    // before, so a caller that looked only at the pointer cannot pick up a stale contract.
    EXPECT_EQ(nearest, nullptr);
    COptSymbolList empty(2026, 12);
    EXPECT_FALSE(CRuleBase::NearestPair(&empty, 17000, &nearest, &following));
}

TEST(StrategyRule, TheBaseBuildsNothingAndIsCreatableByName) {
    std::unique_ptr<CObject> object(CRuntimeClass::CreateObject("CRuleBase"));
    // CreateObject hands back a plain CObject that the caller owns. The unique_ptr keeps that
    // ownership, and the cast pointer is only a view of the same object.
    auto* rule = dynamic_cast<CRuleBase*>(object.get());
    ASSERT_NE(rule, nullptr);
    CPtrArray packs;
    EXPECT_FALSE(rule->UsesStrikeDistance());
    EXPECT_FALSE(rule->Build(0));
    EXPECT_FALSE(rule->ListCandidates(50, &packs, 0));
    EXPECT_FALSE(rule->RunWizard(nullptr, nullptr, -1));
    EXPECT_EQ(packs.GetSize(), 0);
    EXPECT_EQ(rule->GetPack().GetCount(), 0);
    EXPECT_EQ(RUNTIME_CLASS(CRuleBase)->m_wSchema, 0u);
}

// Without a receiving order entry (index -1) or without an owner the
// setting rules show nothing, keep their finished flag and build nothing.
TEST(StrategyRule, SettingRulesRefuseToRunWithoutAReceiver) {
    // The argument may be null when the caller wants the class list alone.
    ASSERT_NE(WizardStrategyRuleClasses(nullptr), nullptr);
    for (const char* name : {"CRule33", "CRule34"}) {
        std::unique_ptr<CObject> object(CRuntimeClass::CreateObject(name));
        auto* rule = dynamic_cast<CRuleBase*>(object.get());
        ASSERT_NE(rule, nullptr) << name;
        CWnd owner;
        EXPECT_FALSE(rule->RunWizard(nullptr, &owner, -1)) << name;
        EXPECT_FALSE(rule->RunWizard(nullptr, nullptr, 0)) << name;
        EXPECT_FALSE(rule->Build(0)) << name;
        EXPECT_FALSE(rule->Build(1)) << name;
        EXPECT_FALSE(rule->UsesStrikeDistance()) << name;
        CPtrArray packs;
        EXPECT_FALSE(rule->ListCandidates(50, &packs, 0)) << name;
        EXPECT_EQ(packs.GetSize(), 0) << name;
    }
}

TEST(StrategyPack, LegsAndSideMarksStayParallelAndCompareByContract) {
    auto list = MonthList({"17000", "17100"});
    CSymbolInfoFutOpt* c = CRuleBase::HighestAtOrBelow(list.get(), TRUE, 17000);
    CSymbolInfoFutOpt* p = CRuleBase::Partner(list.get(), c);
    CStrategyPack a;
    // Add returns the new leg's index, or -1 for a null contract, and in that case adds no side
    // mark either. This keeps m_arrSides the same length as the legs, which GetSide needs to pair
    // a mark with its leg.
    EXPECT_EQ(a.Add(nullptr, STRATEGY_SIDE_BUY), -1);
    a.Add(c, STRATEGY_SIDE_BUY);
    a.Add(c, STRATEGY_SIDE_BUY);   // two lots
    a.Add(p, STRATEGY_SIDE_SELL);
    ASSERT_EQ(a.GetCount(), 3);
    EXPECT_EQ(a.m_arrSides.GetSize(), 3);
    EXPECT_EQ(a.GetSide(2), 'S');
    // An index past the last leg gives 0, which is neither of the two side marks, instead of
    // reading outside the array.
    EXPECT_EQ(a.GetSide(3), 0);
    // The lowered id still matches, so FindSymbol ignores case.
    CString lower = c->id;
    lower.MakeLower();
    EXPECT_TRUE(a.FindSymbol(lower));
    EXPECT_FALSE(a.FindSymbol("TXO1.TF"));
    CStrategyPack b;
    b = a;
    b.m_bRecommend = 1;
    b.m_strText = "group";
    EXPECT_TRUE(a == b) << "flag and key are not compared";
    // The contracts are still the same and one side has changed, which is enough to make the packs
    // differ. Rules depend on this when they mark their own set: a candidate with the same
    // contracts and the opposite sides must not be marked.
    b.m_arrSides[2] = STRATEGY_SIDE_BUY;
    EXPECT_FALSE(a == b);
    b = a;
    b.RemoveAll();
    EXPECT_EQ(b.m_arrSides.GetSize(), 0);
    EXPECT_FALSE(a == b);

    auto* packs = new CStrategyPackVector;
    // The vector takes over the copy allocated here and deletes it together with itself, so the
    // caller must not free it as well. An index outside the vector gives null.
    packs->Add(new CStrategyPack(a));
    EXPECT_EQ(packs->GetPack(0)->GetCount(), 3);
    EXPECT_EQ(packs->GetPack(1), nullptr);
    delete packs;   // frees its packs (checked by the sanitizer)
}

// ---- on the simulated market -------------------------------------------------------------

class RulesOnTheSim : public ::testing::Test {
protected:
    static void SetUpTestSuite() { win32ui::EnsureTestApplication(); }
    void SetUp() override {
        // A trading day's morning: the index has a price (in the half hour
        // before the open it has none), whatever time the tests run at.
        VDSetClock(&clock);
        // The order of the next steps matters: the simulated exchange has to be in place before
        // the quote service starts, the service before the manager, and the manager before the
        // chains are loaded. TearDown goes the other way.
        sim::SetQuoteExchange();   // the quote service's market
        ASSERT_TRUE(VDInit(nullptr, "", "", ""));
        ASSERT_TRUE(VDInitData("", "test", "TW"));
        mgr = CStockMgr2::Create(nullptr, 1);
        if (mgr) mgr->Init("test");
        ASSERT_NE(mgr, nullptr);
        ASSERT_TRUE(mgr->LoadChains("TSE.TW"));
        chain = CStockMgr2::arrOption.LookupFromTargetID("TXO");
        ASSERT_NE(chain, nullptr);
        // Three months are the least these tests can work with. A two-month rule built for month 1
        // takes its far leg from month 2.
        ASSERT_GE(chain->GetMonthCount(), 3);
        // The simulated option product's own quote ("TXO") does not follow
        // the index level its strikes are listed around, so the rules watch
        // the index itself as their target.
        chain->aliases.push_back("TSE.TW");
    }
    void TearDown() override {
        CStockMgr2::Destroy();
        VDFini();
        // The clock is a member of the fixture and is destroyed with it, so the service must let
        // go of its address here, after the last call that could still read the time.
        VDSetClock(nullptr);
    }
    sim::ManualClock clock{sim::ExchangeMs(20240605, 10 * 3600)};

    // The exact price of a pooled symbol.
    VTPrice PriceNow(const char* id) {
        // The symbol is added to the pool when nobody holds it yet, and it stays there until the
        // manager is destroyed. A test that checks whether a symbol has left the pool must
        // therefore not read that symbol's price through this helper.
        if (!mgr->GetPoolStockKey(id))
            mgr->AddPoolStockKey(id);
        VTPrice price;
        // A fatal assertion needs a function that returns void, so a failed read is reported here
        // and the default price is returned.
        EXPECT_TRUE(mgr->GetPriceNow(id, &price)) << id;
        return price;
    }

    // A one- or two-month chain of "ZZO" whose strikes are the given offsets
    // (in points) from the price of `target`, found under that target's id.
    void AddChainAround(const char* target, const std::vector<int>& offsets, int months) {
        auto made = std::make_unique<CStrikeMonth>();
        made->product = "ZZO";
        // Rules find their chain by the target's id, so this alias is what connects a rule set to
        // the target with the made strikes.
        made->aliases.push_back(target);
        // The price is read once, before the loop, so the months get identical strikes. The
        // strikes are computed in whole micros, which makes offset 0 give exactly the price's own
        // text with no rounding from a double.
        const VTPrice s = PriceNow(target);
        for (int m = 0; m < months; ++m) {
            std::vector<std::string> strikes;
            for (int d : offsets)
                strikes.push_back(VTPrice::FromMicros(s.Micros() + d * VTPrice::kScale).Text());
            // Months are numbered from 1 in a single year. LegText subtracts the first month from
            // a contract's month to get the index 0 or 1, which works only while the months stay
            // within one year.
            made->AddMonthList(MonthList(strikes, 2027, m + 1));
        }
        CStockMgr2::arrOption.Add(std::move(made));
    }

    CStockMgr2* mgr = nullptr;
    // Not owned here: the contents belong to CStockMgr2::arrOption. A test that calls
    // arrOption.RemoveAll() must not use this pointer afterwards.
    CStrikeMonth* chain = nullptr;
};

TEST_F(RulesOnTheSim, MonthListsOfTheTargetsChain) {
    CRuleBase rule;
    rule.SetSymbols("TSE.TW", "TX00.TF", "TX01.TF");
    COptSymbolList* list = nullptr;
    COptSymbolList* next = nullptr;
    ASSERT_TRUE(rule.GetMonthOptionList(0, &list));
    EXPECT_EQ(list, chain->GetMonthList(0));
    // The third argument is optional and receives the month after the requested one. Month 1
    // therefore reads lists 1 and 2. Month 2 is refused although the chain has a third list,
    // because a rule works with the first two months only.
    ASSERT_TRUE(rule.GetMonthOptionList(1, &list, &next));
    EXPECT_EQ(list, chain->GetMonthList(1));
    EXPECT_EQ(next, chain->GetMonthList(2));
    EXPECT_FALSE(rule.GetMonthOptionList(2, &list));
    EXPECT_FALSE(rule.GetMonthOptionList(-1, &list));
    EXPECT_FALSE(rule.GetMonthOptionList(0, nullptr));
    rule.SetSymbols("NOPE", "TX00.TF", "TX01.TF");
    EXPECT_FALSE(rule.GetMonthOptionList(0, &list));
    // A failed lookup sets the output to null. The variable still pointed to a list from the calls
    // before, so the caller is not left with another target's month.
    EXPECT_EQ(list, nullptr);
}

TEST_F(RulesOnTheSim, ASpreadOfTheNearestCallsAroundTheTargetsPrice) {
    BullCallSpread rule;
    rule.SetSymbols("TSE.TW", "TX00.TF", "TX01.TF");
    const double s = static_cast<double>(PriceNow("TSE.TW").Micros()) / VTPrice::kScale;
    struct Case { int month; double step; };
    // The strikes around the price are 50 apart in the near month and 200 apart in the next one.
    // Since the legs are the direct neighbours of the price, the gap between them equals the step
    // of that month.
    for (const Case& c : {Case{0, 50}, Case{1, 200}}) {
        ASSERT_TRUE(rule.Build(c.month)) << c.month;
        const CStrategyPack& pack = rule.GetPack();
        ASSERT_EQ(pack.GetCount(), 2);
        ASSERT_EQ(pack.m_arrSides.GetSize(), 2);
        // Build marks its own result as the recommended set. ListCandidates gives the same flag to
        // the candidate that equals it.
        EXPECT_EQ(pack.m_bRecommend, 1);
        const CSymbolInfoFutOpt* sold = pack.GetLeg(0);
        const CSymbolInfoFutOpt* bought = pack.GetLeg(1);
        EXPECT_EQ(pack.GetSide(0), 'S');
        EXPECT_EQ(pack.GetSide(1), 'B');
        EXPECT_TRUE(sold->call && bought->call);
        EXPECT_GT(std::atof(sold->strike), s);
        EXPECT_LE(std::atof(bought->strike), s);
        EXPECT_DOUBLE_EQ(std::atof(sold->strike) - std::atof(bought->strike), c.step) << "neighbouring strikes";
        const COptSymbolList* list = chain->GetMonthList(c.month);
        EXPECT_EQ(sold->year, list->GetYear());
        EXPECT_EQ(sold->month, list->GetMonth());
    }
    // Building again replaces the set: one side mark per leg.
    ASSERT_TRUE(rule.Build(0));
    ASSERT_TRUE(rule.Build(0));
    EXPECT_EQ(rule.GetPack().GetCount(), 2);
    EXPECT_EQ(rule.GetPack().m_arrSides.GetSize(), 2);
}

TEST_F(RulesOnTheSim, CandidatesAscendWithOnlyTheRulesOwnSetMarked) {
    BullCallSpread rule;
    rule.SetSymbols("TSE.TW", "TX00.TF", "TX01.TF");
    struct Case { int distance; int month; size_t want; };
    const COptSymbolList* near = chain->GetMonthList(0);
    // Each strike is listed as a call and a put, so half the entries is the number of strikes.
    // With evenly spaced strikes a width of one step loses one candidate and a width of two steps
    // loses two: ten strikes would give nine and eight.
    const int nearStrikes = near->GetCount() / 2;
    const Case cases[] = {
        {50, 0, static_cast<size_t>(nearStrikes - 1)},
        {100, 0, static_cast<size_t>(nearStrikes - 2)},
        {75, 0, 0},   // no strike lies 75 up: every candidate is skipped
        {200, 1, static_cast<size_t>(chain->GetMonthList(1)->GetCount() / 2 - 1)},
    };
    for (const Case& c : cases) {
        CStrategyPackVector packs;
        // No Build comes before this call. ListCandidates builds the rule's own set itself, and
        // GetPack returns that set below for comparison with the marked candidate.
        ASSERT_TRUE(rule.ListCandidates(c.distance, &packs, c.month)) << c.distance;
        ASSERT_EQ(static_cast<size_t>(packs.GetSize()), c.want) << c.distance;
        int marked = 0;
        // Lies below every strike, so the first candidate passes the ascending check too.
        double last = -1;
        for (INT_PTR i = 0; i < packs.GetSize(); ++i) {
            const CStrategyPack* p = packs.GetPack(i);
            ASSERT_EQ(p->GetCount(), 2);
            const double bought = std::atof(p->GetLeg(1)->strike);
            EXPECT_GT(bought, last) << "ascending strikes";
            last = bought;
            EXPECT_DOUBLE_EQ(std::atof(p->GetLeg(0)->strike) - bought, c.distance);
            if (p->m_bRecommend) {
                ++marked;
                EXPECT_TRUE(*p == rule.GetPack());
            }
        }
        // The rule's own spread is one strike step wide: only that distance finds it.
        const bool ownWidth = (c.month == 0 && c.distance == 50) || (c.month == 1 && c.distance == 200);
        EXPECT_EQ(marked, ownWidth ? 1 : 0) << c.distance;
    }
}

TEST_F(RulesOnTheSim, TwoMonthRulesTakeTheNearAndTheFarMonth) {
    CallCalendar rule;
    rule.SetSymbols("TSE.TW", "TX00.TF", "TX01.TF");
    // Month 1 is the last value that can work here, as its far leg already comes from list 2.
    for (int month : {0, 1}) {
        ASSERT_TRUE(rule.Build(month)) << month;
        const CSymbolInfoFutOpt* farLeg = rule.GetPack().GetLeg(0);
        const CSymbolInfoFutOpt* nearLeg = rule.GetPack().GetLeg(1);
        EXPECT_EQ(farLeg->month, chain->GetMonthList(month + 1)->GetMonth());
        EXPECT_EQ(nearLeg->month, chain->GetMonthList(month)->GetMonth());
    }
}

TEST_F(RulesOnTheSim, MissingPiecesAreRefused) {
    // The new alias separates two failures. With it the month lists are found but the target has
    // no price, so Build fails while candidates can still be listed. With NOPE not even the lists
    // are found, and both fail.
    chain->aliases.push_back("TXONOQ.TF");   // a name of the chain the quote layer does not know
    struct Case { const char* name; const char* target; int month; };
    const Case cases[] = {
        {"target unknown to the chain", "NOPE", 0},
        {"target in the chain but not a quote symbol", "TXONOQ.TF", 0},
        {"month out of range", "TSE.TW", 2},
        {"no target", "", 0},
    };
    for (const Case& c : cases) {
        BullCallSpread rule;
        rule.SetSymbols(c.target, "TX00.TF", "TX01.TF");
        CStrategyPackVector packs;
        EXPECT_FALSE(rule.Build(c.month)) << c.name;
        EXPECT_EQ(rule.GetPack().GetCount(), 0) << c.name;
        CallCalendar calendar;
        calendar.SetSymbols(c.target, "TX00.TF", "TX01.TF");
        EXPECT_FALSE(calendar.Build(c.month)) << c.name;
    }
    // Candidates fail only without the month lists; an unpooled target
    // leaves the rule's own set unbuilt and nothing marked.
    BullCallSpread rule;
    rule.SetSymbols("TXONOQ.TF", "TX00.TF", "TX01.TF");
    CStrategyPackVector packs;
    ASSERT_TRUE(rule.ListCandidates(50, &packs, 0));
    EXPECT_GT(packs.GetSize(), 0);
    for (INT_PTR i = 0; i < packs.GetSize(); ++i)
        EXPECT_EQ(packs.GetPack(i)->m_bRecommend, 0);
    rule.SetSymbols("NOPE", "TX00.TF", "TX01.TF");
    CStrategyPackVector none;
    EXPECT_FALSE(rule.ListCandidates(50, &none, 0));
    EXPECT_EQ(none.GetSize(), 0);
    EXPECT_FALSE(rule.ListCandidates(50, nullptr, 0));
}

TEST_F(RulesOnTheSim, APriceExactlyOnAStrikeCountsAsAtOrBelow) {
    // Offset 0 puts one strike exactly on the price. The bought leg takes it, because that search
    // includes equality, and the sold leg must move on to the strike 10 higher, because its search
    // does not.
    AddChainAround("2330.TW", {-10, 0, 10}, 1);
    const std::string onStrike = PriceNow("2330.TW").Text();
    BullCallSpread spread;
    spread.SetSymbols("2330.TW", "TX00.TF", "TX01.TF");
    ASSERT_TRUE(spread.Build(0));
    // Compared as text, since the strike was written from the same exact price. A comparison of
    // doubles could hide a small rounding difference.
    EXPECT_EQ(std::string(spread.GetPack().GetLeg(1)->strike.GetString()), onStrike) << "bought at S";
    EXPECT_DOUBLE_EQ(std::atof(spread.GetPack().GetLeg(0)->strike) - std::atof(onStrike.c_str()), 10)
        << "sold one strike up";

    // A leg taken twice is present twice, each with its side mark.
    CallRatio ratio;
    ratio.SetSymbols("2330.TW", "TX00.TF", "TX01.TF");
    ASSERT_TRUE(ratio.Build(0));
    const CStrategyPack& pack = ratio.GetPack();
    ASSERT_EQ(pack.GetCount(), 3);
    // Equal pointers show that the two lots are one contract listed twice and not two contracts
    // with the same strike.
    EXPECT_EQ(pack.GetLeg(0), pack.GetLeg(1));
    EXPECT_EQ(std::string(pack.GetSide(0) == 'B' && pack.GetSide(1) == 'B' && pack.GetSide(2) == 'S' ? "BBS" : "?"),
              "BBS");
}

TEST_F(RulesOnTheSim, OnlyOneMonthListed) {
    // With one month in the chain, a one-month rule works for month 0 and fails for month 1. The
    // calendar rule fails for month 0 already, because it also needs the month after it.
    AddChainAround("2330.TW", {-10, 0, 10}, 1);
    BullCallSpread spread;
    spread.SetSymbols("2330.TW", "TX00.TF", "TX01.TF");
    EXPECT_TRUE(spread.Build(0));
    EXPECT_FALSE(spread.Build(1)) << "no second month";
    CStrategyPackVector packs;
    EXPECT_FALSE(spread.ListCandidates(10, &packs, 1));
    CallCalendar calendar;
    calendar.SetSymbols("2330.TW", "TX00.TF", "TX01.TF");
    EXPECT_FALSE(calendar.Build(0)) << "no far month";
}

TEST_F(RulesOnTheSim, APriceBelowEveryStrikeLeavesAPartialSet) {
    // Both strikes lie above the price. The call above it is found, the one at or below it is not,
    // and the pack keeps the leg that was added before the failure. A caller must go by the return
    // value and not by whether the pack has legs.
    AddChainAround("2330.TW", {10, 20}, 1);
    BullCallSpread spread;
    spread.SetSymbols("2330.TW", "TX00.TF", "TX01.TF");
    EXPECT_FALSE(spread.Build(0)) << "no call at or below S";
    ASSERT_EQ(spread.GetPack().GetCount(), 1) << "the legs found so far";
    EXPECT_EQ(spread.GetPack().GetSide(0), 'S');
}

TEST_F(RulesOnTheSim, QuoteOperationsFromTheQuotesIntegerUnits) {
    CRuleBase rule;
    rule.SetSymbols("TSE.TW", "TX00.TF", "TX01.TF");

    // The at-the-money strike is a listed strike within half a step of the
    // month futures' mid price.
    CStockKey* key = rule.GetMonthKey(0);
    ASSERT_NE(key, nullptr);
    CString bid, ask;
    key->GetFieldString(FID_BID1, bid);
    key->GetFieldString(FID_ASK1, ask);
    const double mid = (std::atof(bid) + std::atof(ask)) / 2;
    ASSERT_GT(mid, 0);
    const double atm = rule.GetAtTheMoneyStrike(0);
    // Looking the value up in the month's list proves that it is a strike really listed there and
    // not just a rounded price.
    EXPECT_NE(chain->GetMonthList(0)->GetOptSymbolInfo(atm, TRUE), nullptr) << atm;
    // The bound is half of the near month's 50-point step, which is 25, plus one point of slack.
    // Cutting distances to whole points can shift the choice by less than that.
    EXPECT_LE(std::fabs(atm - mid), 25.0 + 1.0) << atm << " " << mid;
    EXPECT_DOUBLE_EQ(rule.GetAtTheMoneyStrike(2), RULE_UNKNOWN_PRICE);

    // The underlying price is the target's last price.
    const int last = mgr->GetPoolStockKey("TSE.TW")->GetField(FID_PRICE);
    if (!QVIsMissing(last) && last > 0)
        EXPECT_DOUBLE_EQ(rule.GetUnderlyingPrice(),
                         static_cast<double>(PriceNow("TSE.TW").Micros()) / VTPrice::kScale);
    const int days = rule.GetDaysLeft(0);
    EXPECT_TRUE(days == RULE_UNKNOWN_DAYS || days >= 0);
    EXPECT_EQ(rule.GetDaysBucket(0), CRuleBase::DaysBucketOf(days));
    EXPECT_EQ(rule.GetDaysLeft(5), RULE_UNKNOWN_DAYS);

    // RequestQuotes succeeds only when the rule's symbols can all be requested, and one unknown
    // month symbol makes it fail further down. RequestQuote does not add a symbol to the pool: one
    // that nobody holds is refused.
    EXPECT_TRUE(rule.RequestQuotes());
    EXPECT_FALSE(CRuleBase::RequestQuote(""));
    EXPECT_FALSE(CRuleBase::RequestQuote("2317.TW")) << "not pooled";
    rule.SetSymbols("TSE.TW", "TX00.TF", "NOPE.TF");
    EXPECT_FALSE(rule.RequestQuotes());
    EXPECT_EQ(rule.GetMonthKey(1), nullptr);
    EXPECT_DOUBLE_EQ(rule.GetAtTheMoneyStrike(1), RULE_UNKNOWN_PRICE);
}

TEST_F(RulesOnTheSim, ASymbolPooledByAnotherNameIsFoundCountedAndReleasedByIt) {
    // The quote layer keeps the option product's quote as "TXO"; the quote
    // service also calls it "TXO00.TF", the rules' default target.
    ASSERT_TRUE(mgr->AddPoolStockKey("TXO00.TF"));
    CStockKey* byAlias = mgr->GetPoolStockKey("TXO00.TF");
    ASSERT_NE(byAlias, nullptr);
    ASSERT_TRUE(mgr->AddPoolStockKey("TXO"));
    EXPECT_EQ(mgr->GetPoolStockKey("TXO"), byAlias) << "one key for both names";
    VTPrice price;
    EXPECT_TRUE(mgr->GetPriceNow("TXO00.TF", &price));
    EXPECT_TRUE(mgr->DelPoolStockKey("TXO"));
    EXPECT_EQ(mgr->GetPoolStockKey("TXO00.TF"), byAlias) << "still held by its other name";
    EXPECT_TRUE(mgr->DelPoolStockKey("TXO00.TF"));
    EXPECT_EQ(mgr->GetPoolStockKey("TXO00.TF"), nullptr);
    EXPECT_EQ(mgr->GetPoolStockKey("TXO"), nullptr);
    EXPECT_FALSE(mgr->DelPoolStockKey("TXO00.TF"));
}

TEST_F(RulesOnTheSim, SubscriptionsFollowTheSymbolsAndEndWithTheRule) {
    {
        CRuleBase rule;
        rule.SetSymbols("TSE.TW", "TX00.TF", "TX01.TF");
        EXPECT_NE(mgr->GetPoolStockKey("TX01.TF"), nullptr);
        // A second SetSymbols moves the subscriptions to the new set: TX01.TF had no other holder
        // and leaves the pool, and MTX01.TF enters it.
        rule.SetSymbols("TSE.TW", "TX00.TF", "MTX01.TF");
        EXPECT_EQ(mgr->GetPoolStockKey("TX01.TF"), nullptr) << "moved to the new symbol";
        EXPECT_NE(mgr->GetPoolStockKey("MTX01.TF"), nullptr);
    }
    // The rule has just gone out of scope. Its destructor gives back the subscriptions it still
    // holds, and no explicit call is needed.
    EXPECT_EQ(mgr->GetPoolStockKey("TSE.TW"), nullptr);
    EXPECT_EQ(mgr->GetPoolStockKey("MTX01.TF"), nullptr);

    // Another holder of a symbol keeps it when a rule goes.
    ASSERT_TRUE(mgr->AddPoolStockKey("TX00.TF"));
    {
        CRuleBase rule;
        // The empty last symbol means that there is no second month to subscribe to.
        rule.SetSymbols("TXO", "TX00.TF", "");
    }
    EXPECT_NE(mgr->GetPoolStockKey("TX00.TF"), nullptr);
    mgr->DelPoolStockKey("TX00.TF");
}

TEST(StrategyRuleWithoutManager, ARuleMadeBeforeTheManagerTakesNoOneElsesSubscription) {
    win32ui::EnsureTestApplication();
    // The case needs a process state without a manager, so whatever test ran before must have
    // destroyed its own.
    ASSERT_EQ(StockMgr(), nullptr);
    auto rule = std::make_unique<CRuleBase>();
    rule->SetSymbols("TXO", "TX00.TF", "TX01.TF");   // nothing to subscribe with yet
    EXPECT_FALSE(rule->Build(0));
    EXPECT_FALSE(rule->RequestQuotes());
    EXPECT_EQ(rule->GetMonthKey(0), nullptr);
    EXPECT_DOUBLE_EQ(rule->GetUnderlyingPrice(), RULE_UNKNOWN_PRICE);
    sim::SetQuoteExchange();   // the quote service's market
    ASSERT_TRUE(VDInit(nullptr, "", "", ""));
    ASSERT_TRUE(VDInitData("", "test", "TW"));
    CStockMgr2* mgr = CStockMgr2::Create(nullptr, 1);
    if (mgr) mgr->Init("test");
    ASSERT_NE(mgr, nullptr);
    ASSERT_TRUE(mgr->AddPoolStockKey("TX00.TF"));
    // The rule was given TX00.TF while there was no manager, so it holds no subscription, although
    // a manager exists now. The test has the only hold on that symbol. If the destructor released
    // by symbol name, without regard to what it had really subscribed, the count would go from one
    // to zero and the key would vanish.
    rule.reset();
    EXPECT_NE(mgr->GetPoolStockKey("TX00.TF"), nullptr);
    mgr->DelPoolStockKey("TX00.TF");
    CStockMgr2::Destroy();
    VDFini();
}


// ---- the ready-made rules ----------------------------------------------------------------

// A leg as "<side><strike offset from S><C|P><month index>", or
// "<side>fut<month index>" for a futures leg.
std::string LegText(const CStrategyPack& pack, INT_PTR i, double s, int firstMonth) {
    const CSymbolInfoFutOpt* c = pack.GetLeg(i);
    std::string out(1, static_cast<char>(pack.GetSide(i)));
    // A futures leg has no strike to describe, so it is found by comparing pointers with the
    // contracts of the futures chain, and its index there is printed as the month. A contract from
    // outside the chain is printed as fut?, which matches no expected text.
    if (c->symbolType != 9) {
        const CStrikeMonth* futures = CStockMgr2::arrFutures.LookupFromTargetID(kStrategyRuleFuturesTarget);
        for (int m = 0; futures && m < futures->GetFuturesCount(); ++m)
            if (futures->GetFutures(m) == c)
                return out + "fut" + std::to_string(m);
        return out + "fut?";
    }
    // The difference of two doubles is rounded to the nearest point, so a strike 5 below s prints
    // as -5 even when the subtraction leaves a small remainder. A bought call at that strike in
    // the first month reads B-5C0.
    out += std::to_string(static_cast<long>(std::lround(std::atof(c->strike) - s)));
    out += c->call ? "C" : "P";
    return out + std::to_string(c->month - firstMonth);
}

std::string PackText(const CStrategyPack& pack, double s, int firstMonth = 1) {
    std::string out;
    for (INT_PTR i = 0; i < pack.GetCount(); ++i)
        out += (i ? " " : "") + LegText(pack, i, s, firstMonth);
    return out;
}

std::unique_ptr<CRuleBase> MakeRule(const char* name) {
    CObject* made = CRuntimeClass::CreateObject(name);
    auto* rule = dynamic_cast<CRuleBase*>(made);
    // The object may be of a class that is not a rule, and then nobody else would free it. When
    // the name is unknown the pointer is null and the delete does nothing.
    if (!rule)
        delete made;
    return std::unique_ptr<CRuleBase>(rule);
}

TEST(StrategyRuleCatalogue, EveryRuleIsCreatedByItsName) {
    win32ui::EnsureTestApplication();
    int count = 0;
    CRuntimeClass* const* classes = ReadyStrategyRuleClasses(&count);
    // The count is fixed on purpose at the edge of the catalogue: adding a rule means changing
    // this number, perhaps the distance set below, and the table of expected legs, which has one
    // row per rule.
    ASSERT_EQ(count, 33);
    const std::set<std::string> usesDistance = {"CRule02", "CRule03", "CRule05", "CRule06", "CRule07", "CRule08",
                                                "CRule12", "CRule13", "CRule15", "CRule16", "CRule17", "CRule18",
                                                "CRule21", "CRule24", "CRule25", "CRule26", "CRule27", "CRule31",
                                                "CRule32"};
    for (int i = 0; i < count; ++i) {
        const std::string name = classes[i]->m_lpszClassName;
        std::unique_ptr<CRuleBase> rule = MakeRule(name.c_str());
        ASSERT_NE(rule, nullptr) << name;
        EXPECT_TRUE(rule->IsKindOf(RUNTIME_CLASS(CRuleBase))) << name;
        // The comparison works in both directions, so a rule that reads the distance but is absent
        // from the set fails, and so does one that is in the set but does not read it.
        EXPECT_EQ(rule->UsesStrikeDistance() != FALSE, usesDistance.count(name) == 1) << name;
    }
    EXPECT_EQ(MakeRule("CRule28"), nullptr) << "there is no rule 28";
}

// Strikes 10 apart around S, S halfway between two of them, in two months.
class CatalogueOnTheSim : public RulesOnTheSim {
protected:
    void SetUp() override {
        RulesOnTheSim::SetUp();
        // Three strikes lie below the price and three above, and the two nearest are both 5 away.
        // The tie is deliberate input for the nearest-strike rules, and the second month lets the
        // calendar rules find their far leg.
        AddChainAround("2330.TW", {-25, -15, -5, 5, 15, 25}, 2);
        s = static_cast<double>(PriceNow("2330.TW").Micros()) / VTPrice::kScale;
    }
    double s = 0;
};

TEST_F(CatalogueOnTheSim, EachRuleBuildsItsLegsInOrder) {
    struct Case { const char* rule; const char* legs; };
    const Case cases[] = {
        {"CRule00", "B-5C0"},
        {"CRule01", "S-5P0"},
        {"CRule02", "S5C0 B-5C0"},
        {"CRule03", "B-5P0 S5P0"},
        {"CRule04", "B-5C0 S-5P0"},
        {"CRule05", "B5C0 B5C0 S-5C0"},
        {"CRule06", "B-5C1 S5C0"},
        {"CRule07", "B5C1 S-5C0"},
        {"CRule08", "B5C1 B5C1 S-5C0"},
        {"CRule09", "B5C1 S5C0"},
        {"CRule010", "Bfut0 S5C0"},
        {"CRule10", "B5P0"},
        {"CRule11", "S5C0"},
        {"CRule12", "B5P0 S-5P0"},
        {"CRule13", "B5C0 S-5C0"},
        {"CRule14", "S5C0 B5P0"},
        {"CRule15", "B-5P0 B-5P0 S5P0"},
        {"CRule16", "B5P1 S-5P0"},
        {"CRule17", "B-5P1 S5P0"},
        {"CRule18", "B-5P1 B-5P1 S5P0"},
        {"CRule19", "B-5P1 S-5P0"},
        {"CRule110", "Sfut0 S-5P0"},
        {"CRule20", "S-5C0 S-5P0"},   // both strikes 5 away: the lower, first in the list, is nearest
        {"CRule21", "S5C0 S-5P0"},
        {"CRule22", "S-5C0 B-5C1"},
        {"CRule23", "S5P0 B5P1"},
        {"CRule24", "S-5C0 B-15C0 S-5P0 B5P0"},
        {"CRule25", "S-5C0 B-15C0 S5P0 B15P0"},
        {"CRule26", "B-5C0 S5C0 S5C0"},
        {"CRule27", "B5P0 S-5P0 S-5P0"},
        {"CRule30", "B-5C0 B-5P0"},
        {"CRule31", "B5C0 B-5P0"},
        {"CRule32", "B5C1 S5C0 B-5P1 S-5P0"},
    };
    // The legs are compared as one ordered text, so their sequence is part of the expectation. For
    // CRule24, the nearest strike is -5: its call and put are sold, the call one strike lower and
    // the put one strike higher are bought, giving S-5C0 B-15C0 S-5P0 B5P0.
    for (const Case& c : cases) {
        std::unique_ptr<CRuleBase> rule = MakeRule(c.rule);
        ASSERT_NE(rule, nullptr) << c.rule;
        rule->SetSymbols("2330.TW", "TX00.TF", "TX01.TF");
        EXPECT_TRUE(rule->Build(0)) << c.rule << ": " << PackText(rule->GetPack(), s);
        EXPECT_EQ(PackText(rule->GetPack(), s), c.legs) << c.rule;
        EXPECT_EQ(rule->GetPack().m_arrSides.GetSize(), rule->GetPack().GetCount()) << c.rule;
    }
}

TEST_F(CatalogueOnTheSim, CandidatesAscendAndMarkOnlyTheRulesOwnSet) {
    struct Case { const char* rule; int distance; size_t count; const char* first; int marked; };
    // The counts follow from six strikes. Legs on a single strike give 6, and one step of 10 gives
    // 5. CRule24 needs a strike on either side and gets 4, CRule25 covers four strikes in a row
    // and gets 3, and CRule24 with 20 on either side leaves only the two middle strikes. The last
    // column is an index: CRule02 buys at -25, -15 and then -5, which is its own set, so the mark
    // is at 2.
    const Case cases[] = {
        {"CRule00", 0, 6, "B-25C0", 2},
        {"CRule02", 10, 5, "S-15C0 B-25C0", 2},
        {"CRule05", 10, 5, "B-15C0 B-15C0 S-25C0", 2},
        {"CRule07", 10, 5, "S-25C0 B-15C1", -1},   // its own set lists the far call first
        {"CRule010", 0, 6, "Bfut0 S-25C0", 3},
        {"CRule14", 0, 6, "S-25C0 B-25P0", 3},
        {"CRule20", 0, 6, "S-25C0 S-25P0", 2},
        {"CRule21", 10, 5, "S-15C0 S-25P0", 2},
        {"CRule24", 10, 4, "S-15C0 B-25C0 S-15P0 B-5P0", 1},
        {"CRule25", 10, 3, "S-15C0 B-25C0 S-5P0 B5P0", 1},
        {"CRule32", 10, 5, "B-15C1 S-15C0 B-25P1 S-25P0", 2},
        {"CRule24", 20, 2, "S-5C0 B-25C0 S-5P0 B15P0", -1},
        {"CRule02", 7, 0, "", -1},   // no strike lies 7 up
    };
    for (const Case& c : cases) {
        std::unique_ptr<CRuleBase> rule = MakeRule(c.rule);
        ASSERT_NE(rule, nullptr) << c.rule;
        rule->SetSymbols("2330.TW", "TX00.TF", "TX01.TF");
        CStrategyPackVector packs;
        ASSERT_TRUE(rule->ListCandidates(c.distance, &packs, 0)) << c.rule;
        // This check is fatal because the next one opens the first pack, which must exist whenever
        // a count is expected.
        ASSERT_EQ(static_cast<size_t>(packs.GetSize()), c.count) << c.rule << " " << c.distance;
        if (c.count)
            EXPECT_EQ(PackText(*packs.GetPack(0), s), c.first) << c.rule;
        int marked = -1;
        for (INT_PTR i = 0; i < packs.GetSize(); ++i)
            if (packs.GetPack(i)->m_bRecommend) {
                EXPECT_EQ(marked, -1) << c.rule << ": at most one candidate is marked";
                marked = static_cast<int>(i);
            }
        EXPECT_EQ(marked, c.marked) << c.rule << " " << c.distance;
    }
}

TEST_F(RulesOnTheSim, RulesAtTheEdgesOfTheStrikes) {
    struct Case { std::vector<int> offsets; const char* rule; const char* legs; };   // "" : Build fails
    const Case cases[] = {
        {{10, 20}, "CRule00", ""},
        {{10, 20}, "CRule01", ""},
        {{10, 20}, "CRule11", "S10C0"},
        {{10, 20}, "CRule02", ""},
        {{-20, -10}, "CRule10", ""},
        {{-20, -10}, "CRule11", ""},
        {{-20, -10}, "CRule01", "S-10P0"},
        {{-10, 10}, "CRule24", ""},   // no call below the at-the-money one
        {{-10, 10}, "CRule25", ""},
        {{0, 10}, "CRule00", "B0C0"},   // S on a strike is at or below
        {{0, 10}, "CRule11", "S10C0"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Each case its own target so the chains do not meet.
        const std::string target = (n++ % 2) ? "2330.TW" : "2317.TW";
        // Removes the market's own option chain too, so the fixture's chain pointer must not be
        // used in this test from here on.
        CStockMgr2::arrOption.RemoveAll();
        AddChainAround(target.c_str(), c.offsets, 1);
        const double s = static_cast<double>(PriceNow(target.c_str()).Micros()) / VTPrice::kScale;
        std::unique_ptr<CRuleBase> rule = MakeRule(c.rule);
        rule->SetSymbols(target.c_str(), "TX00.TF", "TX01.TF");
        const BOOL built = rule->Build(0);
        // An empty expected text means that Build must fail. In such a case the pack may still
        // hold the legs found before the failure, so the text is compared only after a success.
        EXPECT_EQ(built != FALSE, *c.legs != 0) << c.rule << " " << PackText(rule->GetPack(), s);
        if (built)
            EXPECT_EQ(PackText(rule->GetPack(), s), c.legs) << c.rule;
        EXPECT_FALSE(rule->Build(1)) << c.rule << ": one month listed";
    }
}


// The nearest-pair rules need the contract that follows the nearest one: a
// lone call nearest to S at the top of the list leaves them nothing.
TEST_F(RulesOnTheSim, TheNearestPairRulesFailWhenTheNearestContractIsTheLast) {
    const VTPrice s = PriceNow("2330.TW");
    // Works in whole micros like AddChainAround, so the strikes lie exactly the given number of
    // points from the price.
    auto strike = [&](int offset) { return VTPrice::FromMicros(s.Micros() + offset * VTPrice::kScale).Text(); };
    auto made = std::make_unique<CStrikeMonth>();
    made->product = "ZZO";
    made->aliases.push_back("2330.TW");
    auto list = MonthList({strike(-30), strike(-20), strike(-10)}, 2027, 1);
    list->Insert(Contract(strike(4), true, 2027, 1));   // nearest to S, and nothing after it
    // Ownership of the list moves into the chain, so the local pointer is empty after this.
    made->AddMonthList(std::move(list));
    CStockMgr2::arrOption.Add(std::move(made));
    for (const char* name : {"CRule24", "CRule20", "CRule30"}) {
        std::unique_ptr<CRuleBase> rule = MakeRule(name);
        rule->SetSymbols("2330.TW", "TX00.TF", "TX01.TF");
        EXPECT_FALSE(rule->Build(0)) << name;
        // These rules fail before they add a leg. The lone call is 4 away against 10 for the
        // strike below, so it is the nearest, and no entry follows it to complete the pair. Unlike
        // a missing later leg, this leaves the pack empty.
        EXPECT_EQ(rule->GetPack().GetCount(), 0) << name;
    }
}

// The futures leg comes from the mini index futures' chain: without the
// chain, or without a contract of the month asked for, neither the pack nor
// the candidates are made.
TEST_F(CatalogueOnTheSim, TheFuturesRulesNeedTheFuturesOfTheirMonth) {
    const CStrikeMonth* listed = CStockMgr2::arrFutures.LookupFromTargetID(kStrategyRuleFuturesTarget);
    ASSERT_NE(listed, nullptr);
    ASSERT_GT(listed->GetFuturesCount(), 0);
    // Copied by value, because the loop below clears the futures chains and the contract that this
    // id was read from goes with them.
    const CString firstId = listed->GetFutures(0)->id;
    struct Case { int futuresMonths; int month; bool made; };
    // The options have two months in every case, so the futures side alone decides. In the second
    // row the option month exists but there is no futures contract at index 1. The last two rows
    // tell a chain without contracts from no chain at all.
    const Case cases[] = {{1, 0, true}, {1, 1, false}, {0, 0, false}, {-1, 0, false}};   // -1: no chain
    for (const Case& c : cases) {
        CStockMgr2::arrFutures.RemoveAll();
        if (c.futuresMonths >= 0) {
            auto chain = std::make_unique<CStrikeMonth>();
            chain->product = "MTX";
            chain->aliases.push_back(kStrategyRuleFuturesTarget);
            for (int m = 0; m < c.futuresMonths; ++m) {
                auto futures = std::make_unique<CSymbolInfoFutOpt>();
                futures->id = firstId;
                futures->symbolType = 6;
                chain->AddFutures(std::move(futures));
            }
            CStockMgr2::arrFutures.Add(std::move(chain));
        }
        for (const char* name : {"CRule010", "CRule110"}) {
            std::unique_ptr<CRuleBase> rule = MakeRule(name);
            rule->SetSymbols("2330.TW", "TX00.TF", "TX01.TF");
            const std::string at = std::string(name) + " futures months " + std::to_string(c.futuresMonths) +
                                   ", month " + std::to_string(c.month);
            EXPECT_EQ(rule->Build(c.month) != FALSE, c.made) << at;
            CStrategyPackVector packs;
            // A missing futures contract stops the candidates as well, unlike a missing target
            // price, which merely leaves them unmarked. Every candidate of these rules contains
            // the futures leg, so without it there is nothing to list.
            EXPECT_EQ(rule->ListCandidates(0, &packs, c.month) != FALSE, c.made) << at;
            EXPECT_EQ(packs.GetSize() > 0, c.made) << at;
            if (c.made) {
                EXPECT_EQ(rule->GetPack().GetLeg(0)->id, firstId) << at << ": the futures leg first";
                EXPECT_EQ(packs.GetPack(0)->GetLeg(0)->id, firstId) << at;
            }
        }
    }
}

// ---- the setting's leg builder and view catalogue ------------------------------------------

TEST_F(RulesOnTheSim, TheBuilderResolvesEachTemplateAroundTheAtTheMoneyStrike) {
    CRuleBase rule;
    rule.SetSymbols("TSE.TW", "TX00.TF", "TX01.TF");
    const double atm = rule.GetAtTheMoneyStrike(0);
    ASSERT_NE(atm, RULE_UNKNOWN_PRICE);
    // Legs as "<B|S><C|P><steps from the at-the-money strike>".
    auto text = [&](const StrategyResult& r) {
        std::string out;
        for (INT_PTR i = 0; r.pack && i < r.pack->GetCount(); ++i) {
            const CSymbolInfoFutOpt* c = r.pack->GetLeg(i);
            int steps = 0;
            // Turns a strike back into a step count by trying each one. The step size changes with
            // the price level, so dividing the difference by a fixed step would not give the right
            // count everywhere.
            for (int n = -8; n <= 8; ++n)
                if (CRuleBase::StepStrike(atm, n) == std::atof(c->strike))
                    steps = n;
            out += std::string(out.empty() ? "" : " ") + static_cast<char>(r.pack->GetSide(i)) + (c->call ? "C" : "P") +
                   std::to_string(steps);
        }
        return out;
    };
    struct Case { int view, style, bucket; int name; int picture, index; const char* legs; };
    // The bucket is the number DaysBucketOf returns, and it moves the strikes. For view 0 and
    // style 0 the bought call is 4 steps up in bucket 0 and at the money in bucket 2. A view of 5
    // or a style of 2 is out of range and gives the same empty result as unknown days.
    const Case cases[] = {
        {0, 0, 0, 63572, 64, 0, "BC4"},
        {0, 0, 2, 63572, 64, 0, "BC0"},
        {0, 1, 1, 63580, 64, 2, "BC2 SC3"},
        {0, 1, 2, 63572, 64, 0, "BC-2"},
        {1, 0, 1, 63580, 64, 2, "BC1 SC2"},
        {1, 1, 0, 63581, 64, 3, "SP-2 BP-3"},
        {2, 0, 0, 63576, 67, 1, "BC3 BP-3"},
        {2, 0, 2, 63577, 67, 0, "BC0 BP0"},
        {2, 1, 1, 63578, 66, 5, "SP-1 BP-2 SC1 BC2"},
        {2, 1, 2, 63579, 66, 4, "SP0 BP-1 SC0 BC1"},
        {3, 0, 2, 63583, 65, 2, "BP0 SP-1"},
        {3, 1, 0, 63582, 65, 3, "SC2 BC3"},
        {4, 0, 1, 63573, 65, 0, "BP-2"},
        {4, 1, 1, 63583, 65, 2, "BP-2 SP-3"},
        {4, 1, 2, 63573, 65, 0, "BP1"},
        {0, 0, 3, kStrategyNoName, 0, 0, ""},   // days left unknown
        {5, 0, 0, kStrategyNoName, 0, 0, ""},
        {0, 2, 0, kStrategyNoName, 0, 0, ""},
    };
    for (const Case& c : cases) {
        const StrategyResult r = Build3VStrategy(&rule, 0, c.view, c.style, c.bucket);
        EXPECT_EQ(r.nameId, c.name) << c.view << c.style << c.bucket;
        EXPECT_EQ(r.pictureId, c.picture) << c.view << c.style << c.bucket;
        EXPECT_EQ(r.pictureIndex, c.index) << c.view << c.style << c.bucket;
        EXPECT_EQ(text(r), c.legs) << c.view << c.style << c.bucket;
        // Built sets carry the recommended flag just as a rule's own set does after Build.
        if (r.HasLegs())
            EXPECT_EQ(r.pack->m_bRecommend, 1);
    }
    EXPECT_FALSE(Build3VStrategy(nullptr, 0, 0, 0, 0).HasLegs()) << "no rule";
}

// The builders' searches on a month that lists only some strikes around the
// at-the-money one: single legs walk away from the missing strike, spreads
// walk both legs and stop past their bound, fixed sets need every leg, and
// no search tries more often than the month lists options.
TEST_F(RulesOnTheSim, TheBuildersSearchOnlyTheStrikesTheMonthLists) {
    CRuleBase rule;
    rule.SetSymbols("TSE.TW", "TX00.TF", "TX01.TF");
    // Taken while the market's full chain is still there. The made lists are then laid out in
    // steps from this value.
    const double atm = rule.GetAtTheMoneyStrike(0);
    ASSERT_NE(atm, RULE_UNKNOWN_PRICE);
    struct Case { std::vector<int> listed; int view, style; const char* legs; };   // "" : no strategy
    // The spread in row four starts at +2 and +3. Step +3 is not listed, so both legs move down
    // together and BC1 SC2 is found. In row six -2 and -3 move up to -1 and -2 in the same way.
    // The fixed four-leg set of view 2 does not move at all, so the missing +2 call leaves no
    // strategy, and the last row adds that strike and succeeds.
    const Case cases[] = {
        {{-1, 0, 1, 2}, 0, 0, "BC2"},        // +4 and +3 missing: the next lower call
        {{0}, 0, 0, ""},                     // two options listed: +4 and +3 tried, no more
        {{-2, 0}, 4, 0, "BP-2"},             // -4 and -3 missing: the next higher put
        {{0, 1, 2}, 1, 0, "BC1 SC2"},        // a spread one step lower
        {{-4, -3, 0, 1}, 1, 1, ""},          // the bought put would go below -2 steps
        {{-2, -1, 0}, 3, 0, "BP-1 SP-2"},    // a spread one step higher
        {{0, 1, 3, 4}, 3, 1, ""},            // the sold call would go above +2 steps
        {{-2, -1, 0, 1}, 2, 1, ""},          // one of four legs missing
        {{-2, -1, 0, 1, 2}, 2, 1, "SP-1 BP-2 SC1 BC2"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> strikes;
        // Written as a whole number, so the strike text has no decimals.
        for (int n : c.listed)
            strikes.push_back(std::to_string(static_cast<long long>(CRuleBase::StepStrike(atm, n))));
        CStockMgr2::arrOption.RemoveAll();
        auto made = std::make_unique<CStrikeMonth>();
        made->product = "ZZO";
        made->aliases.push_back("TSE.TW");
        made->AddMonthList(MonthList(strikes, 2027, 1));
        CStockMgr2::arrOption.Add(std::move(made));
        // Every row lists step 0, which keeps the at-the-money strike where it was measured.
        // Without it the nearest listed strike would be another one, and all the expected step
        // counts would shift.
        ASSERT_DOUBLE_EQ(rule.GetAtTheMoneyStrike(0), atm);
        const StrategyResult r = Build3VStrategy(&rule, 0, c.view, c.style, 0);
        std::string out;
        for (INT_PTR i = 0; r.pack && i < r.pack->GetCount(); ++i) {
            const CSymbolInfoFutOpt* leg = r.pack->GetLeg(i);
            // Stays at 99 when a strike lies outside eight steps either way, so an unexpected
            // contract cannot pass for the at-the-money one.
            int steps = 99;
            for (int n = -8; n <= 8; ++n)
                if (CRuleBase::StepStrike(atm, n) == std::atof(leg->strike))
                    steps = n;
            out += std::string(out.empty() ? "" : " ") + static_cast<char>(r.pack->GetSide(i)) + (leg->call ? "C" : "P") +
                   std::to_string(steps);
        }
        SCOPED_TRACE(std::to_string(c.view) + "/" + std::to_string(c.style));
        EXPECT_EQ(out, c.legs);
        if (!*c.legs) {
            // An unsuccessful search must also clear the name and the picture, so that a caller
            // does not show a strategy title without legs.
            EXPECT_EQ(r.nameId, kStrategyNoName);
            EXPECT_EQ(r.pictureId, 0);
        }
    }
}

TEST(StrategyBuilder, AnOptionIsFoundOnlyAtExactlyItsStrike) {
    // FindMonthOption wants the strike text to read as exactly the price.
    auto list = MonthList({"3000", "3050", "3100"});
    EXPECT_EQ(Describe(FindMonthOption(list.get(), TRUE, 3050.0)), "3050C");
    EXPECT_EQ(Describe(FindMonthOption(list.get(), FALSE, 3100.0)), "3100P");
    // The price 3075 lies between two listed strikes and gives null. This is the contrast with
    // NearestStrike, which would settle for a neighbour: the builders rely on the null to go on to
    // their next step.
    EXPECT_EQ(FindMonthOption(list.get(), TRUE, 3075.0), nullptr);
    EXPECT_EQ(FindMonthOption(nullptr, TRUE, 3050.0), nullptr);
}

TEST(StrategyViewCatalogue, TablesAndRefinementWithoutQuotes) {
    EXPECT_EQ(Get3VViewTable().size(), 5u);
    const size_t counts[5] = {6, 6, 1, 3, 5};
    for (int v = 0; v < 5; ++v) {
        const auto subs = Get3VSubChoiceTable(v);
        ASSERT_EQ(subs.size(), counts[v]) << v;
        EXPECT_EQ(subs[0].bitmapId, 26021 + v);
        // Icon indexes start at 0, so the last one is the count minus one.
        EXPECT_EQ(subs.back().iconIndex, static_cast<int>(counts[v]) - 1);
    }
    EXPECT_TRUE(Get3VSubChoiceTable(5).empty());
    EXPECT_EQ(Get3VInputKinds(0, 1), (std::vector<int>{1, 2}));
    EXPECT_EQ(Get3VInputKinds(1, 4), (std::vector<int>{4}));
    EXPECT_TRUE(Get3VInputKinds(2, 0).empty());
    // Without a rule only the rows that need no quote answer.
    struct Case { int view, sub; int want; };
    // Views run from 0 to 4, and a result of 5 means that there is no view to offer. It is
    // returned for rows that need a rule when none is given, for the unknown view 6, and for
    // sub-choice 1 of view 2, which has a single sub-choice.
    const Case cases[] = {{2, 0, 2}, {2, 1, 5}, {0, 2, 1}, {1, 3, 3}, {4, 3, 1}, {4, 4, 3}, {3, 2, 2},
                          {0, 0, 5}, {3, 0, 5}, {1, 1, 5}, {6, 0, 5}};
    for (const Case& c : cases)
        EXPECT_EQ(Refine3VView(nullptr, 0, c.view, c.sub, 9450, 5, 9000, 9500), c.want) << c.view << " " << c.sub;
}

TEST_F(RulesOnTheSim, RefinementAgainstTheUnderlyingsPrice) {
    CRuleBase rule;
    rule.SetSymbols("TSE.TW", "TX00.TF", "TX01.TF");
    const double u = rule.GetUnderlyingPrice();
    ASSERT_NE(u, RULE_UNKNOWN_PRICE);
    struct Case { int view, sub; double price; int want; };
    // The limits are strict. With an underlying price of 17000, four steps of 200 give 17800: a
    // price of 17801 yields view 0 and exactly 17800 yields view 1. Downwards it is the mirror
    // image, where one point below the lower limit gives 4 and the limit itself gives 3.
    const Case cases[] = {
        {0, 0, CRuleBase::StepStrike(u, 4) + 1, 0}, {0, 0, CRuleBase::StepStrike(u, 4), 1},
        {1, 0, CRuleBase::StepStrike(u, -4) - 1, 4}, {1, 0, CRuleBase::StepStrike(u, -4), 3},
        {4, 1, CRuleBase::StepStrike(u, 2) + 1, 3}, {4, 1, u, 2},
        {4, 0, CRuleBase::StepStrike(u, -2) - 1, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Refine3VView(&rule, 0, c.view, c.sub, c.price, 0, 0, 0), c.want) << c.view << " " << c.sub << " " << c.price;
}

// A row reads only the quotes it needs: with the underlying's price unknown
// and the near month's days left known, the days rows of views 0 and 1 still
// answer when the days reach the month's end, and view 3 answers at all;
// with the month's days left unknown, view 3 gives no view.
TEST_F(RulesOnTheSim, RefinementReadsOnlyTheQuotesItsRowNeeds) {
    CRuleBase rule;
    // The unknown target makes the underlying price unavailable, and the unknown second symbol
    // does the same for the days left of month 1. The near month keeps its days, which isolates
    // what each row reads.
    rule.SetSymbols("NOPE.TW", "TX00.TF", "NOPE.TF");
    ASSERT_EQ(rule.GetUnderlyingPrice(), RULE_UNKNOWN_PRICE);
    const int left = rule.GetDaysLeft(0);
    ASSERT_NE(left, RULE_UNKNOWN_DAYS);
    ASSERT_EQ(rule.GetDaysLeft(1), RULE_UNKNOWN_DAYS);
    struct Case { int view, sub, month, days, want; };
    // The days are set around the near month's days left. In views 0 and 1, left and left + 1
    // answer 2 without a price, while left - 1 needs the price and gives 5. View 3 changes from 1
    // to 2 at the same border for sub-choice 0. For month 1 the days left are unknown, and 5 comes
    // back whatever the sub-choice.
    const Case cases[] = {
        {1, 1, 0, left, 2}, {0, 5, 0, left + 1, 2}, {1, 5, 0, left - 1, 5}, {0, 1, 0, left - 1, 5},
        {3, 0, 0, left - 1, 1}, {3, 0, 0, left, 2}, {3, 1, 0, left - 1, 3}, {3, 0, 1, 5, 5}, {3, 1, 1, 5, 5},
        {0, 0, 0, left, 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Refine3VView(&rule, c.month, c.view, c.sub, 9000, c.days, 8900, 9100), c.want)
            << c.view << " " << c.sub << " month " << c.month << " days " << c.days;
}
} // namespace
