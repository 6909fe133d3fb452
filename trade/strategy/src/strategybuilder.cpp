// The leg builder and the view catalogue of the option strategy settings.
#include "trade/strategy/strategybuilder.h"

#include <cstdlib>
#include <functional>

namespace {

using Legs = std::vector<StrategyLeg>;
using Builder = std::shared_ptr<CStrategyPack> (*)(CRuleBase*, int, const Legs&);

constexpr StrategyLeg BC(int offset) { return {1, 1, offset}; }
constexpr StrategyLeg SC(int offset) { return {0, 1, offset}; }
constexpr StrategyLeg BP(int offset) { return {1, 0, offset}; }
constexpr StrategyLeg SP(int offset) { return {0, 0, offset}; }

// What every builder starts from: the at-the-money strike and the month's
// options; FALSE (the pack stays empty) when the rule, the leg count, the
// strike or the list is missing.
struct Start {
    double atm = RULE_UNKNOWN_PRICE;
    COptSymbolList* list = nullptr;
    int tries = 0;
};

bool Begin(CRuleBase* rule, int month, const Legs& legs, size_t count, Start* s) {
    if (!rule || legs.size() != count)
        return false;
    s->atm = rule->GetAtTheMoneyStrike(month);
    if (s->atm == RULE_UNKNOWN_PRICE)
        return false;
    if (!rule->GetMonthOptionList(month, &s->list) || !s->list)
        return false;
    s->tries = s->list->GetCount();
    return true;
}

CSymbolInfoFutOpt* Resolve(const Start& s, const StrategyLeg& leg, int offset) {
    return FindMonthOption(s.list, leg.call ? TRUE : FALSE, CRuleBase::StepStrike(s.atm, offset));
}

void Append(CStrategyPack& pack, const std::vector<std::pair<CSymbolInfoFutOpt*, const StrategyLeg*>>& found) {
    for (const auto& [contract, leg] : found)
        pack.Add(contract, leg->buy ? STRATEGY_SIDE_BUY : STRATEGY_SIDE_SELL);
    pack.m_bRecommend = 1;
}

std::shared_ptr<CStrategyPack> SingleLeg(CRuleBase* rule, int month, const Legs& legs, int direction) {
    auto pack = std::make_shared<CStrategyPack>();
    Start s;
    if (!Begin(rule, month, legs, 1, &s))
        return pack;
    int d = legs[0].offset;
    for (int i = 0; i < s.tries; ++i, d += direction)
        if (CSymbolInfoFutOpt* c = Resolve(s, legs[0], d)) {
            Append(*pack, {{c, &legs[0]}});
            break;
        }
    return pack;
}

} // namespace

CSymbolInfoFutOpt* FindMonthOption(const COptSymbolList* list, BOOL call, double price) {
    for (const COptSymbolList::Node* n = list ? list->GetHead() : nullptr; n; n = n->next) {
        const CSymbolInfoFutOpt* c = n->info;
        if (c && static_cast<unsigned char>(c->call != 0) == static_cast<unsigned char>(call != FALSE) &&
            std::atof(c->strike) == price)
            return n->info;
    }
    return nullptr;
}

std::shared_ptr<CStrategyPack> BuildSingleLegDown(CRuleBase* rule, int month, const Legs& legs) {
    return SingleLeg(rule, month, legs, -1);
}

std::shared_ptr<CStrategyPack> BuildSingleLegUp(CRuleBase* rule, int month, const Legs& legs) {
    return SingleLeg(rule, month, legs, +1);
}

std::shared_ptr<CStrategyPack> BuildSpreadDown(CRuleBase* rule, int month, const Legs& legs) {
    auto pack = std::make_shared<CStrategyPack>();
    Start s;
    if (!Begin(rule, month, legs, 2, &s))
        return pack;
    int c = legs[0].offset, e = legs[1].offset;
    for (int i = 0; i < s.tries; ++i, --c, --e) {
        if (i > 0 && e < -2)
            break;
        CSymbolInfoFutOpt* a = Resolve(s, legs[0], c);
        CSymbolInfoFutOpt* b = Resolve(s, legs[1], e);
        if (a && b) {
            Append(*pack, {{a, &legs[0]}, {b, &legs[1]}});
            break;
        }
    }
    return pack;
}

std::shared_ptr<CStrategyPack> BuildSpreadUp(CRuleBase* rule, int month, const Legs& legs) {
    auto pack = std::make_shared<CStrategyPack>();
    Start s;
    if (!Begin(rule, month, legs, 2, &s))
        return pack;
    for (int i = 0; i < s.tries; ++i) {
        const int c = legs[0].offset + i, e = legs[1].offset + i;
        if (i > 0 && c > 2)
            break;
        CSymbolInfoFutOpt* a = Resolve(s, legs[0], c);
        CSymbolInfoFutOpt* b = Resolve(s, legs[1], e);
        if (a && b) {
            Append(*pack, {{a, &legs[0]}, {b, &legs[1]}});
            break;
        }
    }
    return pack;
}

namespace {

std::shared_ptr<CStrategyPack> Fixed(CRuleBase* rule, int month, const Legs& legs, size_t count) {
    auto pack = std::make_shared<CStrategyPack>();
    Start s;
    if (!Begin(rule, month, legs, count, &s))
        return pack;
    std::vector<std::pair<CSymbolInfoFutOpt*, const StrategyLeg*>> found;
    for (const StrategyLeg& leg : legs) {
        CSymbolInfoFutOpt* c = Resolve(s, leg, leg.offset);
        if (!c)
            return pack;
        found.emplace_back(c, &leg);
    }
    Append(*pack, found);
    return pack;
}

} // namespace

std::shared_ptr<CStrategyPack> BuildPairFixed(CRuleBase* rule, int month, const Legs& legs) {
    return Fixed(rule, month, legs, 2);
}

std::shared_ptr<CStrategyPack> BuildFourLegFixed(CRuleBase* rule, int month, const Legs& legs) {
    return Fixed(rule, month, legs, 4);
}

StrategyResult Build3VStrategy(CRuleBase* rule, int month, int view, int style, int bucket) {
    StrategyResult none;
    if (bucket < 0 || bucket > 2 || view < 0 || view > 4 || style < 0 || style > 1)
        return none;
    struct Row {
        Legs legs;
        Builder builder;
        int nameId, pictureId, pictureIndex;
    };
    auto pick = [&](const Row& r0, const Row& r1, const Row& r2) -> const Row& {
        return bucket == 0 ? r0 : bucket == 1 ? r1 : r2;
    };
    auto same = [&](Builder b, int name, int bmp, int idx, Legs l0, Legs l1, Legs l2) -> Row {
        return bucket == 0 ? Row{std::move(l0), b, name, bmp, idx}
                           : bucket == 1 ? Row{std::move(l1), b, name, bmp, idx} : Row{std::move(l2), b, name, bmp, idx};
    };
    Row row;
    switch (view * 2 + style) {
    case 0: row = same(BuildSingleLegDown, 63572, 64, 0, {BC(4)}, {BC(2)}, {BC(0)}); break;
    case 1:
        row = pick(Row{{BC(2)}, BuildSingleLegDown, 63572, 64, 0}, Row{{BC(2), SC(3)}, BuildSpreadDown, 63580, 64, 2},
                   Row{{BC(-2)}, BuildSingleLegDown, 63572, 64, 0});
        break;
    case 2: row = same(BuildSpreadDown, 63580, 64, 2, {BC(2), SC(3)}, {BC(1), SC(2)}, {BC(0), SC(1)}); break;
    case 3: row = same(BuildSpreadDown, 63581, 64, 3, {SP(-2), BP(-3)}, {SP(-1), BP(-2)}, {SP(0), BP(-1)}); break;
    case 4:
        row = pick(Row{{BC(3), BP(-3)}, BuildPairFixed, 63576, 67, 1}, Row{{BC(2), BP(-2)}, BuildPairFixed, 63576, 67, 1},
                   Row{{BC(0), BP(0)}, BuildPairFixed, 63577, 67, 0});
        break;
    case 5:
        row = pick(Row{{SP(-1), BP(-2), SC(1), BC(2)}, BuildFourLegFixed, 63578, 66, 5},
                   Row{{SP(-1), BP(-2), SC(1), BC(2)}, BuildFourLegFixed, 63578, 66, 5},
                   Row{{SP(0), BP(-1), SC(0), BC(1)}, BuildFourLegFixed, 63579, 66, 4});
        break;
    case 6: row = same(BuildSpreadUp, 63583, 65, 2, {BP(-2), SP(-3)}, {BP(-1), SP(-2)}, {BP(0), SP(-1)}); break;
    case 7: row = same(BuildSpreadUp, 63582, 65, 3, {SC(2), BC(3)}, {SC(1), BC(2)}, {SC(0), BC(1)}); break;
    case 8: row = same(BuildSingleLegUp, 63573, 65, 0, {BP(-4)}, {BP(-2)}, {BP(0)}); break;
    case 9:
        row = pick(Row{{BP(-2)}, BuildSingleLegUp, 63573, 65, 0}, Row{{BP(-2), SP(-3)}, BuildSpreadUp, 63583, 65, 2},
                   Row{{BP(1)}, BuildSingleLegUp, 63573, 65, 0});
        break;
    default: return none;
    }
    std::shared_ptr<CStrategyPack> pack = row.builder(rule, month, row.legs);
    if (!pack || pack->GetCount() == 0) {
        none.pack = pack;
        return none;
    }
    return {row.nameId, row.pictureId, row.pictureIndex, pack};
}

// ---- the catalogue ------------------------------------------------------------------

std::vector<C3VCatalogueEntry> Get3VViewTable() {
    return {{0, 63585, 26020, 0}, {1, 63586, 26020, 1}, {2, 63587, 26020, 3}, {3, 63588, 26020, 4},
            {4, 63589, 26020, 2}};
}

std::vector<C3VCatalogueEntry> Get3VSubChoiceTable(int view) {
    static const int kCounts[5] = {6, 6, 1, 3, 5};
    static const int kFirstName[5] = {63591, 63601, 63611, 63621, 63631};
    std::vector<C3VCatalogueEntry> out;
    if (view < 0 || view > 4)
        return out;
    for (int i = 0; i < kCounts[view]; ++i)
        out.push_back({i, kFirstName[view] + i, 26021 + view, i});
    return out;
}

std::vector<int> Get3VInputKinds(int view, int sub) {
    if ((view == 0 || view == 1) && sub == 0)
        return {0};
    if ((view == 0 || view == 1) && (sub == 1 || sub == 5))
        return {1, 2};
    if (view == 0 && sub == 4)
        return {3};
    if (view == 1 && sub == 4)
        return {4};
    if (view == 3 && (sub == 0 || sub == 1))
        return {1, 2};
    if (view == 4 && sub == 0)
        return {3};
    if (view == 4 && sub == 1)
        return {4};
    return {};
}

int Refine3VView(CRuleBase* rule, int month, int view, int sub, double price, int days, double low, double high) {
    constexpr int kNone = 5;
    const double mid = (low + high) / 2;
    auto underlying = [&](double* u) {
        *u = rule ? rule->GetUnderlyingPrice() : RULE_UNKNOWN_PRICE;
        return *u != RULE_UNKNOWN_PRICE;
    };
    auto daysLeft = [&](int* l) {
        *l = rule ? rule->GetDaysLeft(month) : RULE_UNKNOWN_DAYS;
        return *l != RULE_UNKNOWN_DAYS;
    };
    double u = 0;
    int left = 0;
    switch (view) {
    case 0:
        switch (sub) {
        case 0: return underlying(&u) ? (price > CRuleBase::StepStrike(u, 4) ? 0 : 1) : kNone;
        case 1:
        case 5:
            if (!daysLeft(&left))
                return kNone;
            if (days >= left)
                return 2;
            return underlying(&u) ? (u >= mid ? 2 : 1) : kNone;
        case 2:
        case 3: return 1;
        case 4: return underlying(&u) ? (CRuleBase::StepStrike(price, 2) > u ? 1 : 2) : kNone;
        default: return kNone;
        }
    case 1:
        switch (sub) {
        case 0: return underlying(&u) ? (CRuleBase::StepStrike(u, -4) > price ? 4 : 3) : kNone;
        case 1:
        case 5:
            if (!daysLeft(&left))
                return kNone;
            if (days >= left)
                return 2;
            return underlying(&u) ? (u <= mid ? 2 : 3) : kNone;
        case 2:
        case 3: return 3;
        case 4: return underlying(&u) ? (CRuleBase::StepStrike(price, -2) > u ? 3 : 2) : kNone;
        default: return kNone;
        }
    case 2: return sub == 0 ? 2 : kNone;
    case 3:
        switch (sub) {
        case 0: return daysLeft(&left) ? (days < left ? 1 : 2) : kNone;
        case 1: return daysLeft(&left) ? (days < left ? 3 : 2) : kNone;
        case 2: return 2;
        default: return kNone;
        }
    case 4:
        switch (sub) {
        case 0: return underlying(&u) ? (CRuleBase::StepStrike(u, -2) > price ? 1 : 2) : kNone;
        case 1: return underlying(&u) ? (price > CRuleBase::StepStrike(u, 2) ? 3 : 2) : kNone;
        case 2: return 2;
        case 3: return 1;
        case 4: return 3;
        default: return kNone;
        }
    default: return kNone;
    }
}
