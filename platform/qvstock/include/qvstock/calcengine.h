#pragma once
// Calculators of the quote data library: option values and Greeks
// (COptCalcEngine), warrant indicators (CWarrantCalcEngine) and the margin of
// option and futures positions (CGuaranteeCalcEngine), and the conversion of
// computed values into the 32-bit integers of the quote fields
// (CDataTypeConvert).
//
// Values follow the usual market conventions: volatilities and rates are
// annual fractions (0.25, 0.015), times are in years of 365 days, theta is per
// calendar day, vega and rho per percentage point. A value that cannot be
// computed is QV_MISSING_DBL.
#include "qvstock/qvdefs.h"

class CStockAttr;

// ---- CDataTypeConvert ----------------------------------------------------------------

class CDataTypeConvert {
public:
    // The nearest 32-bit integer (halves away from zero); QV_MISSING for the
    // missing value, a value that is not finite or one outside the range.
    static int DoubleToLong(double value);
};

// ---- COptCalcEngine ---------------------------------------------------------------

class COptCalcEngine {
public:
    struct Result {
        double price = 0;    // value of the option
        double delta = 0;
        double gamma = 0;
        double theta = 0;    // per calendar day
        double vega = 0;     // per percentage point of volatility
        double rho = 0;      // per percentage point of the rate
    };

    // Years of a number of calendar days (a year of 365 days); QV_MISSING_DBL
    // for a negative or missing number.
    static double CalcYearPeriod(int days);
    // European option on a price s (Black-Scholes; with bFutures the price is
    // a futures price and the model is Black-76). FALSE for a price or strike
    // not above 0, a negative time or volatility; with no time or no
    // volatility left the option is worth its inner value.
    static BOOL Calc(BOOL bCall, double s, double k, double years, double vol, double rate, Result& out,
                     BOOL bFutures = FALSE);
    // The volatility at which the option is worth `price`; QV_MISSING_DBL
    // when no volatility from 0.01 % to 500 % gives it (a price at or below
    // the inner value, or above what any volatility gives).
    static double ImpliedVolatility(BOOL bCall, double s, double k, double years, double rate, double price,
                                    BOOL bFutures = FALSE);
    // What exercising now would give: max(s - k, 0) for a call, max(k - s, 0)
    // for a put.
    static double InnerValue(BOOL bCall, double s, double k);
};

// ---- CWarrantCalcEngine -------------------------------------------------------------

class CWarrantCalcEngine {
public:
    // The terms of a warrant and the market around it.
    struct Inputs {
        BOOL bCall = TRUE;
        double spot = 0;      // the underlying's price
        double strike = 0;
        double ratio = 0;     // shares of the underlying per warrant (0.1)
        double years = 0;     // time to expiry
        double vol = 0;       // volatility of the underlying
        double rate = 0;      // riskless rate
    };

    // Call and put warrants (symbol type 9, sub types 0 and 1).
    static BOOL IsWarrantSymbol(int symbolType, int subType);
    // Calendar days from the symbol's trade date to its last trading date (0
    // on that day); FALSE for a symbol without a last trading date, without a
    // trade date or past its last trading date.
    static BOOL GetRemDay(const CStockAttr* key, int& days);

    // Theoretical value of one warrant and its Greeks (per warrant: the
    // option's values times the ratio). FALSE for incomplete inputs.
    static BOOL Calc(const Inputs& in, COptCalcEngine::Result& out);
    // The volatility at which one warrant is worth `price`.
    static double ImpliedVolatility(const Inputs& in, double price);
    // Gearing: the price of the shares one warrant stands for over the
    // warrant's price (spot x ratio / price).
    static double Leverage(const Inputs& in, double price);
    // Effective gearing: gearing times the option's delta.
    static double EffectiveLeverage(const Inputs& in, double price);
    // The underlying's price at expiry at which buying the warrant at `price`
    // breaks even: strike + price / ratio for a call, strike - price / ratio
    // for a put.
    static double BreakEven(const Inputs& in, double price);
    // How far the underlying must move to reach the break-even price, as a
    // fraction of its price (negative: already beyond it).
    static double Premium(const Inputs& in, double price);
    // How far the warrant is in the money, as a fraction of the strike:
    // (spot - strike) / strike for a call, (strike - spot) / strike for a put.
    static double Moneyness(const Inputs& in);
};

// ---- CGuaranteeCalcEngine -----------------------------------------------------------

// Margins of the Taiwan futures exchange's rules: a bought option is paid in
// full, a sold option needs its premium plus the larger of (A less the
// amount it is out of the money) and B, where A and B are the exchange's
// published margin values of the product.
class CGuaranteeCalcEngine {
public:
    // Value of the amount an option is out of the money: (strike - underlying)
    // x multiplier for a call, (underlying - strike) x multiplier for a put, 0
    // when it is not out of the money.
    static double OutOfMoneyValue(BOOL bCall, double strike, double underlying, double multiplier);
    // Margin of one bought option: its premium x multiplier.
    static double BuyOptionMargin(double premium, double multiplier);
    // Margin of one sold option (see above); QV_MISSING_DBL for a negative
    // premium, a price or strike not above 0, or B above A.
    static double SellOptionMargin(BOOL bCall, double premium, double strike, double underlying, double multiplier,
                                   double valueA, double valueB);
    // Margin of futures lots: lots x the margin of one lot (short or long alike).
    static double FuturesMargin(int lots, double perLot);
};
