// The indicator classes in the chart engine's table for the whole test
// program, as the chart windows register them when they are made.
#include "chart/taindicators.h"

#include <gtest/gtest.h>

namespace {

class IndicatorClasses : public ::testing::Environment {
public:
    void SetUp() override { RegisterTAIndicators(); }
};

const auto* g_indicatorClasses = ::testing::AddGlobalTestEnvironment(new IndicatorClasses);

} // namespace
