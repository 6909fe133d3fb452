// The table of indicator classes by id that the engine makes its indicators
// from.
#include "chart/taindicator.h"
#include "chart/taindregistry.h"
#include "chart/taobj.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr int kUnusedId = 4242;

class Probe : public CTAIndicator {
public:
    using CTAIndicator::CTAIndicator;
};

std::shared_ptr<CTAIndicator> MakeProbe(const TAIndicatorParam& param, CTAObj* owner) {
    return std::make_shared<Probe>(param, owner);
}

TEST(IndicatorRegistry, AnIdNobodyRegisteredMakesNothing) {
    EXPECT_EQ(FindTAIndicatorMaker(kUnusedId), nullptr);
    CTAObj obj;
    EXPECT_EQ(obj.CreateIndicator(kUnusedId, 1, 5, 0, 0, 0, "", {}), nullptr);
}

TEST(IndicatorRegistry, TheEngineMakesWhatIsRegisteredUntilItIsTakenOut) {
    RegisterTAIndicatorMaker(kUnusedId, &MakeProbe);
    EXPECT_EQ(FindTAIndicatorMaker(kUnusedId), &MakeProbe);
    CTAObj obj;
    auto ind = obj.CreateIndicator(kUnusedId, 2, 5, 6, 7, 8, "text", {1, 0, 1, 0});
    ASSERT_NE(ind, nullptr);
    EXPECT_NE(dynamic_cast<Probe*>(ind.get()), nullptr);
    EXPECT_EQ(ind->GetOwner(), &obj);
    EXPECT_EQ(ind->GetParamRecord().symbolType, 2);
    EXPECT_EQ(ind->GetParam(3), 8);
    EXPECT_EQ(ind->GetParamText(), "text");

    RegisterTAIndicatorMaker(kUnusedId, nullptr);
    EXPECT_EQ(FindTAIndicatorMaker(kUnusedId), nullptr);
    EXPECT_EQ(obj.CreateIndicator(kUnusedId, 1, 5, 0, 0, 0, "", {}), nullptr);
}

} // namespace
