// Option, warrant and margin calculators, and the value conversion of computed fields.
#include "qvstock/calcengine.h"

#include "qvstock/stockkey.h"

#include <algorithm>
#include <cmath>
#include <ctime>

namespace {

// Goes through erfc rather than 1 - erf, so the far lower tail keeps its precision instead of
// rounding to zero; NormCdf(0) is 0.5.
double NormCdf(double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); }
double NormPdf(double x) { return std::exp(-0.5 * x * x) / std::sqrt(2 * 3.141592653589793); }

// The missing-value marker is turned away along with NaN and infinity, so it does not enter the
// arithmetic as if it were a price.
bool Finite(double v) { return std::isfinite(v) && v != QV_MISSING_DBL; }

// Splits a yyyymmdd integer, 20240315 into 2024, 3 and 15, and counts days since 1970 in UTC.
// Taking noon keeps the division well inside the day: 19700102 gives 129600 / 86400 = 1.
int DayNumberOf(int date) {
    std::tm tm{};
    tm.tm_year = date / 10000 - 1900;
    tm.tm_mon = date / 100 % 100 - 1;
    tm.tm_mday = date % 100;
    tm.tm_hour = 12;
    return static_cast<int>(timegm(&tm) / 86400);
}

} // namespace

// ---- CDataTypeConvert ----------------------------------------------------------------

int CDataTypeConvert::DoubleToLong(double value) {
    if (!Finite(value)) return QV_MISSING;
    double r = std::round(value);   // halves away from zero
    // The range is checked before the cast, since casting an out-of-range double to int is
    // undefined. 2147483647 still passes, while -2147483648 comes back as QV_MISSING.
    if (r > 2147483647.0 || r <= -2147483648.0) return QV_MISSING;
    return static_cast<int>(r);
}

// ---- COptCalcEngine ---------------------------------------------------------------

double COptCalcEngine::CalcYearPeriod(int days) {
    // Actual days over a 365-day year: 73 days give 0.2. Zero days is valid and gives 0.
    if (days == QV_MISSING || days < 0) return QV_MISSING_DBL;
    return days / 365.0;
}

double COptCalcEngine::InnerValue(BOOL bCall, double s, double k) { return std::max(0.0, bCall ? s - k : k - s); }

BOOL COptCalcEngine::Calc(BOOL bCall, double s, double k, double years, double vol, double rate, Result& out,
                          BOOL bFutures) {
    // Cleared before the checks, so a caller that ignores FALSE reads a default Result and not the
    // figures of an earlier call.
    out = Result{};
    if (!Finite(s) || !Finite(k) || !Finite(years) || !Finite(vol) || !Finite(rate)) return FALSE;
    if (s <= 0 || k <= 0 || years < 0 || vol < 0) return FALSE;
    const double disc = std::exp(-rate * years);
    if (years <= 1e-12 || vol <= 1e-12) {
        // nothing left to wait for: the inner value (of the discounted forward without volatility)
        double fwd = bFutures ? s : s / disc;
        // For a spot price this equals s against the discounted strike: s = 100, k = 90, disc =
        // 0.95 gives a forward of 105.26, and 15.26 * 0.95 = 14.5 = 100 - 85.5.
        double v = InnerValue(bCall, fwd, k) * disc;
        out.price = v;
        // A forward exactly at the strike counts as out of the money, so delta is 0. The other
        // sensitivities keep their cleared values in this branch.
        if (bCall) out.delta = fwd > k ? (bFutures ? disc : 1.0) : 0.0;
        else out.delta = fwd < k ? (bFutures ? -disc : -1.0) : 0.0;
        return TRUE;
    }
    // Not zero here, because the branch above has taken out tiny times and volatilities; d1 and
    // gamma divide by it.
    const double sq = vol * std::sqrt(years);
    // Black-76 is Black-Scholes on the futures price with every term discounted
    const double carry = bFutures ? 0.0 : rate;
    const double d1 = (std::log(s / k) + (carry + 0.5 * vol * vol) * years) / sq;
    const double d2 = d1 - sq;
    const double sDisc = bFutures ? s * disc : s;   // the price's present value
    if (bCall) {
        out.price = sDisc * NormCdf(d1) - k * disc * NormCdf(d2);
        out.delta = (bFutures ? disc : 1.0) * NormCdf(d1);
        out.theta = -sDisc * NormPdf(d1) * vol / (2 * std::sqrt(years)) - rate * k * disc * NormCdf(d2);
        // On a futures price the first term is discounted as well, so the passing of time changes
        // it too and theta needs this extra part.
        if (bFutures) out.theta += rate * sDisc * NormCdf(d1);
        // With futures the rate acts through the discount factor alone, so the derivative is
        // simply -years times the price.
        out.rho = bFutures ? -years * out.price : k * years * disc * NormCdf(d2);
    } else {
        out.price = k * disc * NormCdf(-d2) - sDisc * NormCdf(-d1);
        out.delta = (bFutures ? disc : 1.0) * (NormCdf(d1) - 1);
        out.theta = -sDisc * NormPdf(d1) * vol / (2 * std::sqrt(years)) + rate * k * disc * NormCdf(-d2);
        if (bFutures) out.theta -= rate * sDisc * NormCdf(-d1);
        out.rho = bFutures ? -years * out.price : -k * years * disc * NormCdf(-d2);
    }
    // Theta is turned from a yearly into a calendar-day figure, and rho and vega into the change
    // for one percentage point: a raw rho of 50 becomes 0.5.
    out.theta /= 365.0;
    out.rho /= 100.0;
    out.gamma = (bFutures ? disc : 1.0) * NormPdf(d1) / (s * sq);
    out.vega = sDisc * NormPdf(d1) * std::sqrt(years) / 100.0;
    return TRUE;
}

// Finds the volatility by bisection between 0.0001 and 5, which works because the option price
// rises with volatility.
double COptCalcEngine::ImpliedVolatility(BOOL bCall, double s, double k, double years, double rate, double price,
                                         BOOL bFutures) {
    if (!Finite(price) || price <= 0 || years <= 1e-12) return QV_MISSING_DBL;
    Result lo, hi;
    double a = 1e-4, b = 5.0;
    if (!Calc(bCall, s, k, years, a, rate, lo, bFutures) || !Calc(bCall, s, k, years, b, rate, hi, bFutures))
        return QV_MISSING_DBL;
    // Keeps the rule the loop relies on: the price at a is below the target and the price at b is
    // not. A price outside these ends has no answer in the range.
    if (price <= lo.price || price > hi.price) return QV_MISSING_DBL;
    // The width halves from about 5, so it drops below 1e-10 after 36 steps; 100 is just an upper
    // limit.
    for (int i = 0; i < 100 && b - a > 1e-10; ++i) {
        double mid = 0.5 * (a + b);
        Result m;
        Calc(bCall, s, k, years, mid, rate, m, bFutures);
        if (m.price < price) a = mid;
        else b = mid;
    }
    return 0.5 * (a + b);
}

// ---- CWarrantCalcEngine -------------------------------------------------------------

BOOL CWarrantCalcEngine::IsWarrantSymbol(int symbolType, int subType) {
    return symbolType == 9 && (subType == 0 || subType == 1);
}

// Counts calendar days from the trading date to expiry. days is written on success alone: expiry
// today gives 0, a past expiry gives FALSE.
BOOL CWarrantCalcEngine::GetRemDay(const CStockAttr* key, int& days) {
    const qv::SymbolData* d = key ? key->GetData() : nullptr;
    if (!d || d->Static().expiry <= 0) return FALSE;
    int today = QV_MISSING;
    // The source's trading date comes first; the date stored with the symbol stands in when there
    // is no source or it has no usable date.
    if (qv::IQuoteSource* source = qv::GetQuoteSource()) today = source->TradingDate(*d);
    if (today == QV_MISSING || today <= 0) today = d->tradeDate;
    if (today <= 0) return FALSE;
    int left = DayNumberOf(d->Static().expiry) - DayNumberOf(today);
    if (left < 0) return FALSE;
    days = left;
    return TRUE;
}

namespace {
// Time and volatility may be zero, which the option formula handles, but the ratio must be
// positive because other methods divide by it.
bool Complete(const CWarrantCalcEngine::Inputs& in) {
    return Finite(in.spot) && Finite(in.strike) && Finite(in.ratio) && Finite(in.years) && Finite(in.vol) &&
           Finite(in.rate) && in.spot > 0 && in.strike > 0 && in.ratio > 0 && in.years >= 0 && in.vol >= 0;
}
} // namespace

BOOL CWarrantCalcEngine::Calc(const Inputs& in, COptCalcEngine::Result& out) {
    out = COptCalcEngine::Result{};
    if (!Complete(in)) return FALSE;
    if (!COptCalcEngine::Calc(in.bCall, in.spot, in.strike, in.years, in.vol, in.rate, out)) return FALSE;
    // A warrant covers ratio units of the underlying, so price and sensitivities scale alike: an
    // option worth 12 at ratio 0.1 makes a warrant worth 1.2.
    out.price *= in.ratio;
    out.delta *= in.ratio;
    out.gamma *= in.ratio;
    out.theta *= in.ratio;
    out.vega *= in.ratio;
    out.rho *= in.ratio;
    return TRUE;
}

double CWarrantCalcEngine::ImpliedVolatility(const Inputs& in, double price) {
    if (!Complete(in) || !Finite(price)) return QV_MISSING_DBL;
    // Undoes the ratio before the search: a warrant price of 1.2 at ratio 0.1 is an option price
    // of 12.
    return COptCalcEngine::ImpliedVolatility(in.bCall, in.spot, in.strike, in.years, in.rate, price / in.ratio);
}

double CWarrantCalcEngine::Leverage(const Inputs& in, double price) {
    if (!Finite(in.spot) || !Finite(in.ratio) || !Finite(price) || price <= 0 || in.spot <= 0 || in.ratio <= 0)
        return QV_MISSING_DBL;
    return in.spot * in.ratio / price;
}

double CWarrantCalcEngine::EffectiveLeverage(const Inputs& in, double price) {
    double gearing = Leverage(in, price);
    COptCalcEngine::Result r;
    if (gearing == QV_MISSING_DBL || !Calc(in, r)) return QV_MISSING_DBL;
    // Calc has already multiplied delta by the ratio, so it is divided out again. Gearing 5 and an
    // option delta of 0.6 give 3; a put gives a negative figure.
    return gearing * r.delta / in.ratio;
}

// Strike 100, price 2 and ratio 0.1 put the break-even at 120 for a call and 80 for a put.
double CWarrantCalcEngine::BreakEven(const Inputs& in, double price) {
    if (!Finite(in.strike) || !Finite(in.ratio) || !Finite(price) || in.strike <= 0 || in.ratio <= 0 || price < 0)
        return QV_MISSING_DBL;
    return in.bCall ? in.strike + price / in.ratio : in.strike - price / in.ratio;
}

// The move the underlying still needs to break even, as a fraction of spot: spot 100 and
// break-even 120 give 0.2 for a call. It is negative once spot has passed that point.
double CWarrantCalcEngine::Premium(const Inputs& in, double price) {
    double be = BreakEven(in, price);
    if (be == QV_MISSING_DBL || !Finite(in.spot) || in.spot <= 0) return QV_MISSING_DBL;
    return in.bCall ? (be - in.spot) / in.spot : (in.spot - be) / in.spot;
}

// Measured against the strike and signed so that in the money is positive for calls and puts
// alike.
double CWarrantCalcEngine::Moneyness(const Inputs& in) {
    if (!Finite(in.spot) || !Finite(in.strike) || in.spot <= 0 || in.strike <= 0) return QV_MISSING_DBL;
    return in.bCall ? (in.spot - in.strike) / in.strike : (in.strike - in.spot) / in.strike;
}

// ---- CGuaranteeCalcEngine -----------------------------------------------------------

double CGuaranteeCalcEngine::OutOfMoneyValue(BOOL bCall, double strike, double underlying, double multiplier) {
    if (!Finite(strike) || !Finite(underlying) || !Finite(multiplier)) return QV_MISSING_DBL;
    return std::max(0.0, bCall ? strike - underlying : underlying - strike) * multiplier;
}

double CGuaranteeCalcEngine::BuyOptionMargin(double premium, double multiplier) {
    if (!Finite(premium) || !Finite(multiplier) || premium < 0 || multiplier <= 0) return QV_MISSING_DBL;
    return premium * multiplier;
}

double CGuaranteeCalcEngine::SellOptionMargin(BOOL bCall, double premium, double strike, double underlying,
                                              double multiplier, double valueA, double valueB) {
    if (!Finite(premium) || !Finite(valueA) || !Finite(valueB) || premium < 0 || strike <= 0 || underlying <= 0 ||
        multiplier <= 0 || valueB < 0 || valueB > valueA)
        return QV_MISSING_DBL;
    double otm = OutOfMoneyValue(bCall, strike, underlying, multiplier);
    // Catches a NaN strike, underlying or multiplier, which slips through the comparisons above
    // because comparing with NaN is false.
    if (otm == QV_MISSING_DBL) return QV_MISSING_DBL;
    // The out-of-the-money amount lowers valueA, but not below valueB. With valueA 40000 and
    // valueB 20000, an amount of 10000 leaves 30000, while 30000 leaves the floor of 20000.
    return premium * multiplier + std::max(valueA - otm, valueB);
}

double CGuaranteeCalcEngine::FuturesMargin(int lots, double perLot) {
    if (!Finite(perLot) || perLot < 0) return QV_MISSING_DBL;
    // Long and short lots cost the same. Converting to double before taking the absolute value
    // avoids overflow for the smallest int.
    return std::abs(static_cast<double>(lots)) * perLot;
}
