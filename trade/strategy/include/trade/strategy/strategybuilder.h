#pragma once
// The option strategy settings' leg builder and view catalogue.
//
// Build3VStrategy turns a market view (0 up strongly, 1 up, 2 sideways or
// volatile, 3 down, 4 down strongly), a style (0 or 1) and the days bucket of
// an expiry month into a leg set on the rule's option chain: a fixed
// template of legs (buy or sell, call or put, strike offset in strike steps
// from the at-the-money strike) resolved against the strikes the month
// lists. Refine3VView turns the wizard's answers and the live quotes into
// that view code; the tables below are what the wizard pages show.
#include "qvtrade/strategypack.h"
#include "trade/strategy/strategyrule.h"

#include <memory>
#include <vector>

// One leg of a template.
struct StrategyLeg {
    unsigned char buy;    // 1 buy, 0 sell
    unsigned char call;   // 1 call, 0 put
    int offset;           // strike steps from the at-the-money strike
};

struct StrategyResult {
    int nameId = 63571;          // string id of the combination's name
    int pictureId = 0;           // bitmap of its payoff picture (0: none)
    int pictureIndex = 0;
    std::shared_ptr<CStrategyPack> pack;   // empty or absent: no strategy
    bool HasLegs() const { return pack && pack->GetCount() > 0; }
};

inline constexpr int kStrategyNoName = 63571;

// The leg set of (view, style, bucket) on the month's options; the default
// result (name 63571, no picture) when nothing can be built.
StrategyResult Build3VStrategy(CRuleBase* rule, int month, int view, int style, int bucket);

// The builders: each resolves its legs (one, two or four) on the month's
// options, searching as its name says; an empty set when they do not resolve.
std::shared_ptr<CStrategyPack> BuildSingleLegDown(CRuleBase* rule, int month, const std::vector<StrategyLeg>& legs);
std::shared_ptr<CStrategyPack> BuildSingleLegUp(CRuleBase* rule, int month, const std::vector<StrategyLeg>& legs);
std::shared_ptr<CStrategyPack> BuildSpreadDown(CRuleBase* rule, int month, const std::vector<StrategyLeg>& legs);
std::shared_ptr<CStrategyPack> BuildSpreadUp(CRuleBase* rule, int month, const std::vector<StrategyLeg>& legs);
std::shared_ptr<CStrategyPack> BuildPairFixed(CRuleBase* rule, int month, const std::vector<StrategyLeg>& legs);
std::shared_ptr<CStrategyPack> BuildFourLegFixed(CRuleBase* rule, int month, const std::vector<StrategyLeg>& legs);

// The first option of the kind whose strike text reads exactly as price.
CSymbolInfoFutOpt* FindMonthOption(const COptSymbolList* list, BOOL call, double price);

// ---- the view catalogue of the wizard ----

struct C3VInputValues {
    double price = RULE_UNKNOWN_PRICE;
    int days = RULE_UNKNOWN_DAYS;
    double low = RULE_UNKNOWN_PRICE;
    double high = RULE_UNKNOWN_PRICE;
};

class C3VWizardState {
public:
    int GetView() const { return m_nView; }
    void SetView(int view) { m_nView = view; }
    int GetSubChoice() const { return m_nSubChoice; }
    void SetSubChoice(int sub) { m_nSubChoice = sub; }
    C3VInputValues GetInputs() const { return m_inputs; }
    void SetInputs(const C3VInputValues& inputs) { m_inputs = inputs; }

private:
    int m_nView = 5;        // none yet
    int m_nSubChoice = 6;   // none yet
    C3VInputValues m_inputs;
};

struct C3VCatalogueEntry {
    int id;
    int nameId;
    int bitmapId;
    int iconIndex;
};
// The five views (bitmap 26020, pictures of 96 x 75).
std::vector<C3VCatalogueEntry> Get3VViewTable();
// The sub-choices of a view (icons of 32 x 32); empty outside 0-4.
std::vector<C3VCatalogueEntry> Get3VSubChoiceTable(int view);
// Input kinds: 0 a price, 1 days, 2 a price range, 3 a price at or below
// the underlying's, 4 a price at or above it.
std::vector<int> Get3VInputKinds(int view, int subChoice);
// The view code (0-4) of the answers; 5 when none can be given.
int Refine3VView(CRuleBase* rule, int month, int view, int subChoice, double price, int days, double low,
                 double high);
