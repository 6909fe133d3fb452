#pragma once
// The day's buy and sell statistics of the stock orders and fills (amounts by
// fills and by orders, fees and the sell tax, net amounts), the merged fills
// per symbol, and the two process-wide fee schedules they use. The
// operations are members of CReportRecordModel (trade/acct/acctrecord.h).
#include "trade/acct/acctrecord.h"

class CFeeSpec;

// Buy or sell totals of one symbol's merged fills.
struct BSTotalData {
    double AvgPrice = 0;
    int Qty = 0;
    double Amount = 0;
    std::int64_t AmountUnits = 0;  // exact: sum of quantity x price units
};

// One symbol's merged fills.
struct TradeMergerData {
    std::vector<AuthMatchData> Lines;
    BSTotalData Buy;
    BSTotalData Sell;

    void Build(const std::vector<AuthMatchData>& group, bool byClass);
};

// The statistics; CalcBSStatistics adds into them (start from zero).
struct BSStatisticsData {
    double FeeByFills = 0;
    double FeeByOrders = 0;
    double TaxByFills = 0;
    double TaxByOrders = 0;
    double NetByFills = 0;
    double NetByOrders = 0;
    double BuyByFills = 0;
    double BuyByOrders = 0;
    double SellByFills = 0;
    double SellByOrders = 0;
    double DiffByFills = 0;
    double DiffByOrders = 0;
};

// The fee ("FeeRate") and tax ("TaxRate") schedules, set up from the login
// service's texts on each connect of the account-query service. The results
// are CFeeSpec::Setup's.
int SetupFeeSpec(const char* text);
int SetupTaxSpec(const char* text);
CFeeSpec& GetReportFeeSpec();
CFeeSpec& GetReportTaxSpec();
