#pragma once
// Strategy rules: turn the market of one option target into a ready-to-order
// option strategy, a leg set (CStrategyPack) of option or futures contracts
// of the trade library's chains, each marked buy ('B') or sell ('S').
//
// CRuleBase holds what every rule shares: the three symbols it watches (the
// option target, e.g. "TXO00.TF", and the symbols of the first and second
// expiry month, e.g. the index futures "FITX*1.TF" and "FITX*2.TF"), its own leg set,
// the frames of Build and ListCandidates, the search primitives the rules
// pick contracts with and the quote operations the wizard pages use. Each
// rule is a run-time class creatable by its name; the base builds nothing.
//
// Months: 0 is the nearest expiry of the target's option chain, 1 the
// second. A two-month rule works on the pair (m, m + 1), near and far.
// Strikes are compared with the underlying price S as doubles; a strike
// equal to S counts as at or below S, above means strictly greater. S is
// the target's current price from its quote's integer units.
//
// Unknown values: -2147483648.0 for floating results, 0x80000000 for
// integers. User-interface thread only.
#include "qvtrade/optchain.h"
#include "qvtrade/strategypack.h"
#include "win32/afxcoll.h"
#include "win32/cstring.h"
#include "win32/msgmap.h"

#include <initializer_list>
#include <memory>

class CStockKey;
class CWnd;

inline constexpr double RULE_UNKNOWN_PRICE = -2147483648.0;
inline constexpr int RULE_UNKNOWN_DAYS = static_cast<int>(0x80000000u);

class CRuleBase : public CCmdTarget {
    DECLARE_SERIAL(CRuleBase)
public:
    CRuleBase() = default;
    // Unsubscribes the symbols it subscribed and empties its leg set (the
    // contracts belong to the chains).
    ~CRuleBase() override;
    CRuleBase(const CRuleBase&) = delete;
    CRuleBase& operator=(const CRuleBase&) = delete;

    // Whether ListCandidates uses its distance argument.
    virtual BOOL UsesStrikeDistance();
    // Rebuilds the rule's own leg set for month 0 or 1; TRUE when it holds
    // the rule's full number of legs.
    virtual BOOL Build(int month);
    // Appends one new pack per candidate to packs (the caller owns them),
    // the one equal to the rule's own leg set marked recommended; FALSE when
    // the month's lists are missing.
    virtual BOOL ListCandidates(int distance, CPtrArray* packs, int month);
    // The setting wizard of the rules whose legs the user composes.
    virtual BOOL RunWizard(CWnd* parent, CWnd* owner, int index);

    // Moves the quote-pool subscriptions to the new symbols.
    void SetSymbols(const CString& target, const CString& month0, const CString& month1);
    const CString& GetTarget() const { return m_strTarget; }
    // The month-0 or month-1 symbol; empty for other months.
    CString GetMonthSymbol(int month) const {
        return month == 0 ? m_strMonth0 : month == 1 ? m_strMonth1 : CString();
    }

    // The option list of a month (first list for 0, second for 1) and, with
    // `next`, the one after it; FALSE when the target is unknown, the month
    // is not 0 or 1, or a list asked for is missing or empty.
    BOOL GetMonthOptionList(int month, COptSymbolList** list, COptSymbolList** next = nullptr) const;
    // The strike of the month nearest to the month symbol's reference price
    // (the mid of bid and ask; the bid alone when it is locked at the upper
    // limit, the ask alone at the lower limit); ties go to the lower strike.
    double GetAtTheMoneyStrike(int month) const;
    // The pooled key of the month-0 or month-1 symbol; null otherwise.
    CStockKey* GetMonthKey(int month) const;
    int GetDaysLeft(int month) const;
    // 0 more than 12 days left, 1 from 8 to 12, 2 at most 7, 3 unknown.
    int GetDaysBucket(int month) const;
    int GetRollDays() const { return 7; }
    // The target's current price (quote field 48); unknown without one.
    double GetUnderlyingPrice() const;
    // From the quote library's information table 28: 2 when it says
    // nothing, else 1 or 0.
    int GetStyleHint() const;
    // Takes the newest quote of the three symbols (stops at the first failure).
    BOOL RequestQuotes();
    static BOOL RequestQuote(const CString& symbol);
    // The price moved |n| strike steps up (n > 0) or down: 50 below 3000,
    // 100 from 3000 to below 10000, 200 from 10000 up, each step chosen
    // from the value before it.
    static double StepStrike(double price, int n);

    // The computations behind the quote operations, on given values.
    static int DaysBucketOf(int days, int rollDays = 7);
    static int StyleHintOf(const CArray<CStringArray>* table);
    // The reference price of a month from its quote's integer values and
    // decimals: the mid of bid and ask when both are usable, else the bid
    // when it equals the upper limit, else the ask when it equals the lower
    // limit; unknown otherwise.
    struct QuoteSide {
        int bid, ask, limitUp, limitDown;
        int symbolType, subType, decimals;
    };
    static double ReferencePrice(const QuoteSide& quote);
    // The strike nearest to a price by truncated distance (first on ties);
    // unknown for an empty list.
    static double NearestStrike(const COptSymbolList* list, double price);

    // The rule's own leg set: the recommendation of the last Build.
    CStrategyPack& GetPack() { return m_pack; }
    const CStrategyPack& GetPack() const { return m_pack; }

    // ---- search primitives (contracts of the other kind and empty list
    // entries are skipped; null when nothing is found) ----
    static double StrikeOf(const CSymbolInfoFutOpt* contract);
    // Walking down from the tail (or from the contract before `below`): the
    // first contract of the kind with strike <= limit (< limit when not
    // inclusive).
    static CSymbolInfoFutOpt* SearchDown(const COptSymbolList* list, BOOL call, double limit, bool inclusive,
                                         const CSymbolInfoFutOpt* below = nullptr);
    // Walking up from the head (or from the contract after `above`): the
    // first contract of the kind with strike >= limit (> limit when not
    // inclusive).
    static CSymbolInfoFutOpt* SearchUp(const COptSymbolList* list, BOOL call, double limit, bool inclusive,
                                       const CSymbolInfoFutOpt* above = nullptr);
    static CSymbolInfoFutOpt* HighestAtOrBelow(const COptSymbolList* list, BOOL call, double s) {
        return SearchDown(list, call, s, true);
    }
    static CSymbolInfoFutOpt* LowestAbove(const COptSymbolList* list, BOOL call, double s) {
        return SearchUp(list, call, s, false);
    }
    // The contract of the other kind with the same strike text in the month.
    static CSymbolInfoFutOpt* Partner(const COptSymbolList* list, const CSymbolInfoFutOpt* contract);
    // The contract of the same kind and strike text in the other month's list.
    static CSymbolInfoFutOpt* Twin(const COptSymbolList* other, const CSymbolInfoFutOpt* contract);
    // The contract of a kind whose strike is the contract's + distance: in
    // the contract's own month (sameMonth) or anywhere in the list.
    static CSymbolInfoFutOpt* Shifted(const COptSymbolList* list, const CSymbolInfoFutOpt* contract, int distance,
                                      BOOL call, bool sameMonth);
    // The contract nearest to s by truncated distance (first on ties) and
    // the one after it in the list; FALSE when either is missing.
    static BOOL NearestPair(const COptSymbolList* list, double s, CSymbolInfoFutOpt** nearest,
                            CSymbolInfoFutOpt** following);

protected:
    // What a ready-made rule's Build and ListCandidates work on.
    struct MonthLists {
        int month = 0;
        COptSymbolList* list = nullptr;   // month m (the near month of a two-month rule)
        COptSymbolList* next = nullptr;   // month m + 1 (two-month rules)
        double price = 0.0;               // S, 0 while the target has no price
    };

    // Build, first steps: empties the leg set, gets the month list(s), the
    // target's pooled key and S. FALSE when any of them is missing.
    BOOL BeginBuild(int month, bool twoMonths, MonthLists* lists);
    // Appends a found leg (a null contract adds nothing).
    void AddLeg(CSymbolInfoFutOpt* contract, int side) { m_pack.Add(contract, side); }
    // Build, last step: marks the set recommended; TRUE when it holds `legs`.
    BOOL EndBuild(int legs);

    // Candidates appended to the caller's array, the first equal to the
    // rule's own leg set marked recommended.
    class CandidateList {
    public:
        CandidateList(CPtrArray* packs, const CStrategyPack& own) : m_packs(packs), m_own(own) {}
        // A new empty pack; null when it cannot be allocated.
        static std::unique_ptr<CStrategyPack> NewPack();
        void Append(std::unique_ptr<CStrategyPack> pack);

    private:
        CPtrArray* m_packs;
        const CStrategyPack& m_own;
        bool m_matched = false;
    };
    // One leg of a pack being made: a contract (null when a search found
    // nothing) and its side mark.
    struct Leg {
        CSymbolInfoFutOpt* contract;
        int side;
    };
    // Build: appends the legs in order; a missing one adds nothing.
    void AddLegs(std::initializer_list<Leg> legs) {
        for (const Leg& leg : legs)
            AddLeg(leg.contract, leg.side);
    }
    // Candidates: appends a pack of the legs, or nothing when one is missing
    // or the pack cannot be allocated.
    static void AppendCandidate(CandidateList& out, std::initializer_list<Leg> legs);

    // ListCandidates, first steps: the month list(s) (FALSE when missing),
    // then Build(month) so that the rule's own leg set is current.
    BOOL BeginCandidates(int month, bool twoMonths, CPtrArray* packs, MonthLists* lists);

    CStrategyPack m_pack;

private:
    void Unsubscribe();

    CString m_strTarget;
    CString m_strMonth0;
    CString m_strMonth1;
    bool m_subscribed[3] = {false, false, false};
};
