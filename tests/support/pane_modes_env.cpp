// Compiled into the test programs whose code makes pages, panes or settings
// records by mode (sorvik_test_modes): every family's pane modes are
// registered before the first test, as the application registers them at
// start-up.
#include "app/doc/panemodes.h"

#include <gtest/gtest.h>

namespace {

class PaneModesEnvironment : public ::testing::Environment {
public:
    void SetUp() override { RegisterPaneModes(); }
};

const auto* const g_paneModes = ::testing::AddGlobalTestEnvironment(new PaneModesEnvironment);

} // namespace
