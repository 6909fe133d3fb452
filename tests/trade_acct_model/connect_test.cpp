// The account-query manager's connect sets up the account reports' fee and
// tax schedules from the login service's user texts; without texts (no
// login) no stale schedule is kept.
#include "app/managers/mgrtor.h"
#include "dizi/feespec.h"
#include "trade/acct/acctstats.h"

#include <gtest/gtest.h>

namespace {

TEST(AcctConnect, ConnectSetsTheSchedulesUpFromTheLoginTexts) {
    ASSERT_GT(SetupFeeSpec("FeeRate=0.001425,20"), 0);
    ASSERT_GT(SetupTaxSpec("TaxRate=0.003"), 0);
    MgrTOR tor;
    EXPECT_EQ(tor.Connect(0, 0), 1);
    EXPECT_GT(GetReportFeeSpec().GetRuleCount(), 0) << "disconnecting keeps them";
    EXPECT_EQ(tor.Connect(1, 0), 1);
    EXPECT_EQ(GetReportFeeSpec().GetRuleCount(), 0) << "no login texts: no fee";
    EXPECT_EQ(GetReportTaxSpec().GetRuleCount(), 0);
    EXPECT_DOUBLE_EQ(GetReportFeeSpec().Calculate(100000, 0, 'B', "2330"), 0);
}

} // namespace
