// Option and warrant values, and the minute and instant data of CTAStockKey.
#include "qvstock/stockkey.h"

#include "qvstock/calcengine.h"

#include "format.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

// Gives 1 for zero or a negative n, so a scale built from it is never zero.
double Pow10(int n) {
    double p = 1;
    for (int i = 0; i < n; ++i) p *= 10;
    return p;
}

struct Greeks {
    double price, delta, gamma, theta, vega, rho;
};

// Negative time or volatility is raised to 0 before the call. If the engine refuses the inputs,
// all values come back as 0, not as missing, so callers validate their inputs beforehand.
Greeks BlackScholes(bool call, double s, double k, double t, double vol, double r) {
    COptCalcEngine::Result res;
    if (!COptCalcEngine::Calc(call, s, k, std::max(0.0, t), std::max(0.0, vol), r, res)) return Greeks{};
    return Greeks{res.price, res.delta, res.gamma, res.theta, res.vega, res.rho};
}

double ImpliedVol(bool call, double s, double k, double t, double r, double price) {
    return COptCalcEngine::ImpliedVolatility(call, s, k, t, r, price);
}

// Turns a yyyymmdd date into a count of days since 1970, so that two dates can be subtracted
// across months and years. 19700102 gives 1.
int DayNumberOf(int date) {
    std::tm tm{};
    tm.tm_year = date / 10000 - 1900;
    tm.tm_mon = date / 100 % 100 - 1;
    tm.tm_mday = date % 100;
    // Noon in UTC lies well inside the day, and timegm ignores the local time zone, so the
    // division gives the same day number on every machine.
    tm.tm_hour = 12;
    return static_cast<int>(timegm(&tm) / 86400);
}

} // namespace

// Inputs of the calculators: the option's contract and the underlying's price.
namespace {
// All prices in here are per one share of the underlying and in currency, not in the integer price
// units of the quote. That lets spot, strike and the option's own price be compared directly.
struct OptionInputs {
    // Stays false until every required input has been found; readers must test it before they use
    // the rest.
    bool ok = false;
    bool call = true;
    double s = 0, k = 0, t = 0, vol = 0, r = 0.015;
    double ratio = 1;        // shares of the underlying per unit (a warrant's exercise ratio)
    double priceScale = 1;   // option price units per unit of the BS value
    double own = 0;          // the option's own price in BS units (0 when none)
};

// Collects the inputs from the derivative's record, preferring a live underlying key for the spot.
// Strike, expiry, spot and trading date are required, and without one of them ok stays false.
// Volatility, rate and the option's own price are optional and have fallbacks. In params, entry 0
// is the volatility and entry 1 the rate, both in percent.
OptionInputs Inputs(const CStockKey& opt, const CStockKey* underlying, const std::vector<double>* params) {
    OptionInputs in;
    const qv::SymbolData* d = opt.GetData();
    if (!d) return in;
    const qv::SymbolStatic& st = d->Static();
    if (st.strike == QV_MISSING || st.expiry == 0) return in;
    int sPrice = QV_MISSING;
    // Price and scale must come from the same source: the underlying key's own decimals when it is
    // used, else the decimals kept in the derivative's record.
    double sScale = Pow10(st.underlyingDecimals);
    if (underlying && underlying->GetData()) {
        sPrice = underlying->GetField(FID_PRICE);
        // Before the first trade there is no usable last price, so the reference price takes its
        // place.
        if (sPrice == QV_MISSING || sPrice <= 0) sPrice = underlying->GetField(FID_REF);
        sScale = Pow10(underlying->GetDecimalPt());
    } else {
        sPrice = d->Field(FID_UNDERLYING_PRICE);
    }
    if (sPrice == QV_MISSING || sPrice <= 0) return in;
    in.s = sPrice / sScale;
    bool warrant = st.symbolType == 9 && st.subType != 2;
    // A warrant's strike is quoted with the underlying's decimals, any other option's with its
    // own.
    in.k = st.strike / (warrant ? Pow10(st.underlyingDecimals) : Pow10(st.decimals));
    // Any right other than 'P' counts as a call.
    in.call = st.right != 'P';
    int today = opt.GetTradingDate();
    if (today == QV_MISSING || today <= 0) return in;
    // Half a day is added so that the time does not reach zero on the expiry day: 30 days left
    // give 30.5 / 365, and 0 days give 0.5 / 365. A date past expiry is held at 0 days.
    in.t = std::max(0, DayNumberOf(st.expiry) - DayNumberOf(today)) / 365.0 + 0.5 / 365.0;
    double vol = QV_MISSING_DBL;
    // Percent to fraction: 25 becomes 0.25. A value of zero or less is ignored and the next source
    // is tried.
    if (params && !params->empty() && (*params)[0] > 0) vol = (*params)[0] / 100.0;
    if (vol == QV_MISSING_DBL) {
        const std::string& t = d->Text(FID_UNDERLYING_VOL);
        // atof gives 0 for text that is not a number, and the default below then takes over.
        if (!t.empty()) vol = std::atof(t.c_str()) / 100.0;
    }
    // Last resort when neither the caller nor the record has a positive volatility: 25 percent.
    in.vol = vol > 0 ? vol : 0.25;
    // A given rate of 0 is accepted, unlike a volatility of 0. The record's rate is in hundredths
    // of a percent, so 150 becomes 0.015; without it the default of the struct stays.
    if (params && params->size() > 1 && (*params)[1] >= 0) in.r = (*params)[1] / 100.0;
    else if (d->Field(FID_RATE) != QV_MISSING) in.r = d->Field(FID_RATE) / 10000.0;
    in.ratio = warrant ? 1.0 / std::max(1, st.multiplier) : 1.0;
    // Converts a value per share into the option's integer price units. A warrant with two
    // decimals and a multiplier of 10 has a scale of 100 / 10 = 10, so its price of 250 (2.50 in
    // currency) stands for 25 per share.
    in.priceScale = Pow10(st.decimals) / (warrant ? std::max(1, st.multiplier) : 1);
    int own = d->Field(FID_PRICE);
    if (own == QV_MISSING || own <= 0) own = d->Field(FID_REF);
    // With neither a last nor a reference price, own stays 0 while ok still becomes true. Theory
    // and intrinsic value can do without it; time value and the warrant indicators test for it
    // themselves.
    if (own != QV_MISSING && own > 0) in.own = own / in.priceScale;
    in.ok = true;
    return in;
}

// Computes one model field and its text. The Greeks go out as the engine gives them, per share;
// only theory and intrinsic value are converted to the price of one unit. Whenever the result is
// missing, the text is "--".
double Compute(int fid, const OptionInputs& in, int decimals, CString& text) {
    if (!in.ok) {
        text = "--";
        return QV_MISSING_DBL;
    }
    Greeks g = BlackScholes(in.call, in.s, in.k, in.t, in.vol, in.r);
    double v;
    switch (fid) {
    case FID_OPT_DELTA: v = g.delta; break;
    case FID_OPT_GAMMA: v = g.gamma; break;
    case FID_OPT_THETA: v = g.theta; break;
    case FID_OPT_VEGA: v = g.vega; break;
    case FID_OPT_RHO: v = g.rho; break;
    case FID_OPT_IMPLIED_VOL: v = ImpliedVol(in.call, in.s, in.k, in.t, in.r, in.own); break;
    // Scaling to integer price units and then dividing by the decimals gives currency: 25 per
    // share at scale 10 and two decimals is 25 * 10 / 100 = 2.5.
    case FID_OPT_THEORY: v = g.price * in.priceScale / Pow10(decimals); break;
    // Floored at 0 for an option out of the money. A call with spot 105 and strike 100 at scale 10
    // and two decimals gives 5 * 10 / 100 = 0.5.
    case FID_OPT_INTRINSIC: v = std::max(0.0, in.call ? in.s - in.k : in.k - in.s) * in.priceScale / Pow10(decimals); break;
    default: text = "--"; return QV_MISSING_DBL;
    }
    // Catches both the missing marker and NaN or infinity, so neither is ever printed as a number.
    if (v == QV_MISSING_DBL || !std::isfinite(v)) {
        text = "--";
        return QV_MISSING_DBL;
    }
    // Only the text is in percent; the returned volatility stays a fraction, and callers that want
    // percent must multiply it.
    if (fid == FID_OPT_IMPLIED_VOL) text.Format("%.2f", v * 100);
    else if (fid == FID_OPT_THEORY || fid == FID_OPT_INTRINSIC) text.Format("%.*f", decimals, v);
    else text.Format("%.4f", v);
    return v;
}

} // namespace

namespace {
// The option's price less its inner value, in the option's currency units.
double TimeValue(const OptionInputs& in, int decimals, CString& text) {
    // Unlike the intrinsic value, this needs a price of the option itself.
    if (!in.ok || in.own <= 0) {
        text = "--";
        return QV_MISSING_DBL;
    }
    double intrinsic = std::max(0.0, in.call ? in.s - in.k : in.k - in.s);
    // Not floored: an option priced below its intrinsic value shows a negative time value. With
    // own 25 and intrinsic 20 at scale 10 and two decimals the result is 0.5.
    double v = (in.own - intrinsic) * in.priceScale / Pow10(decimals);
    text.Format("%.*f", decimals, v);
    return v;
}

// The warrant indicators of the warrant calculator against the unit's own
// price: 261 gearing, 262 effective gearing, 263 break-even price (in the
// underlying's price), 264 premium (a fraction; the text in percent).
double WarrantIndicator(int fid, const OptionInputs& in, int underlyingDecimals, CString& text) {
    // Set first, so each early return below leaves the placeholder behind.
    text = "--";
    if (!in.ok || in.own <= 0) return QV_MISSING_DBL;
    CWarrantCalcEngine::Inputs w;
    w.bCall = in.call;
    w.spot = in.s;
    w.strike = in.k;
    w.ratio = in.ratio;
    w.years = in.t;
    w.vol = in.vol;
    w.rate = in.r;
    // own is per share, while the engine is given the price of one warrant: 25 at a ratio of 0.1
    // is 2.5.
    const double price = in.own * in.ratio;   // one unit's price
    double v = QV_MISSING_DBL;
    switch (fid) {
    case FID_WRT_GEARING: v = CWarrantCalcEngine::Leverage(w, price); break;
    case FID_WRT_EFFECTIVE_GEARING: v = CWarrantCalcEngine::EffectiveLeverage(w, price); break;
    case FID_WRT_BREAK_EVEN: v = CWarrantCalcEngine::BreakEven(w, price); break;
    case FID_WRT_PREMIUM: v = CWarrantCalcEngine::Premium(w, price); break;
    default: break;
    }
    if (v == QV_MISSING_DBL || !std::isfinite(v)) return QV_MISSING_DBL;
    // The break-even is a price of the underlying, so it takes the underlying's decimals and not
    // the warrant's.
    if (fid == FID_WRT_BREAK_EVEN) text.Format("%.*f", underlyingDecimals, v);
    else if (fid == FID_WRT_PREMIUM) text.Format("%.2f", v * 100);
    else text.Format("%.2f", v);
    return v;
}

// Routes a field to the function that computes it. The range test relies on the four warrant ids
// being consecutive, and the inner-value id is served as another name for the intrinsic value.
double ValueOf(int fid, const OptionInputs& in, int decimals, CString& text, int underlyingDecimals = 2) {
    if (fid >= FID_WRT_GEARING && fid <= FID_WRT_PREMIUM) return WarrantIndicator(fid, in, underlyingDecimals, text);
    if (fid == FID_OPT_TIME_VALUE) return TimeValue(in, decimals, text);
    return Compute(fid == FID_OPT_INNER_VALUE ? FID_OPT_INTRINSIC : fid, in, decimals, text);
}
} // namespace

namespace {
// The underlying's last price (268), change (269) and change ratio (270) as
// a derivative shows them: from the underlying's own quote when there is
// one, else from the values the derivative's record carries. Prices and
// changes are whole units of the underlying's last decimal; the ratio is in
// hundredths of a percent, its text in percent.
double UnderlyingValue(int fid, const CStockKey& self, const CStockKey* underlying, CString& text) {
    text = "--";
    const qv::SymbolData* d = self.GetData();
    int value = QV_MISSING;
    int decimals = d ? d->Static().underlyingDecimals : 2;
    // Once the underlying key has data it is the only source: a value missing there is not looked
    // up in the derivative's record.
    if (underlying && underlying->GetData()) {
        decimals = underlying->GetDecimalPt();
        const int price = underlying->GetField(FID_PRICE);
        const int ref = underlying->GetField(FID_REF);
        // With no last price the reference is shown, and the change and ratio then come out as 0.
        const int shown = price != QV_MISSING && price > 0 ? price : ref;
        if (fid == FID_UNDERLYING_PRICE) {
            value = shown;
        } else if (shown != QV_MISSING && ref != QV_MISSING && ref > 0) {
            // The product is formed in 64 bits and the quotient truncated: a change of 5 on a
            // reference of 100 gives 500, shown as 5.00.
            value = fid == FID_UNDERLYING_CHANGE
                        ? shown - ref
                        : static_cast<int>(static_cast<long long>(shown - ref) * 10000 / ref);
        }
    } else if (d) {
        // The derivative's record stores these three values under the same field ids, so fid is
        // used as it is.
        value = d->Field(fid);
    }
    if (value == QV_MISSING) return QV_MISSING_DBL;
    if (fid == FID_UNDERLYING_RATIO)
        text.Format("%.2f", value / 100.0);
    else
        text.Format("%.*f", std::max(decimals, 0), value / Pow10(std::max(decimals, 0)));
    return value;
}
} // namespace

namespace {
// The inputs of a calculation with the caller's values: one or two values
// are (volatility, interest rate), both in percent; three are (volatility
// in percent, the underlying's price, years left), a warrant analysis'
// inputs. A missing entry keeps the symbol's own.
OptionInputs AnalysisInputs(const CStockKey& opt, const CStockKey* underlying, const std::vector<double>* params) {
    // Fewer than three values have the (volatility, rate) meaning that Inputs already understands.
    if (!params || params->size() < 3) return Inputs(opt, underlying, params);
    // Only the volatility is passed on. Inputs reads entry 1 as an interest rate, but here it is
    // the underlying's price.
    const std::vector<double> volatility(params->begin(), params->begin() + 1);
    OptionInputs in = Inputs(opt, underlying, &volatility);
    const double price = (*params)[1], years = (*params)[2];
    // The given price is in currency, as in.s is. It replaces a spot that was found but can't make
    // up for one that was not, because ok is already decided.
    if (in.ok && price != QV_MISSING_DBL && std::isfinite(price) && price > 0) in.s = price;
    if (in.ok && years != QV_MISSING_DBL && std::isfinite(years) && years >= 0) in.t = years;
    return in;
}
} // namespace

double CStockKey::GetOptFieldString(int fid, const std::vector<double>& params, CStockKey* underlying, CString& text,
                                    int flag) {
    (void)flag;
    // Handled before any option inputs are built, so these fields work even when the strike or the
    // trading date is missing.
    if (fid >= FID_UNDERLYING_PRICE && fid <= FID_UNDERLYING_RATIO) return UnderlyingValue(fid, *this, underlying, text);
    return ValueOf(fid, AnalysisInputs(*this, underlying, &params), GetDecimalPt(), text,
                   m_data ? m_data->Static().underlyingDecimals : 2);
}

// Uses the key set by SetUpInnerValueStockKey, or the symbol's own record when none is set. A
// break-even price gets the default of two decimals here.
double CStockKey::GetOptValueText(int fid, CString& text) const {
    return ValueOf(fid, Inputs(*this, m_innerValueKey, nullptr), GetDecimalPt(), text);
}

// Falls back to the key from SetUpInnerValueStockKey when no underlying is passed, except for the
// fields of the underlying itself, which look only at the argument.
double CStockKey::GetWarrantFieldString(int fid, CStockKey* underlying, std::vector<double>* params, int calcFlag,
                                        CString& text) {
    (void)calcFlag;
    if (fid >= FID_UNDERLYING_PRICE && fid <= FID_UNDERLYING_RATIO) return UnderlyingValue(fid, *this, underlying, text);
    if (fid == FID_WRT_ANALYSIS_VALUE) {
        // The value of one unit at the analysis inputs: params = (volatility
        // as a fraction, the underlying's price, years left); an entry that is
        // missing keeps the symbol's own.
        OptionInputs in = Inputs(*this, underlying ? underlying : m_innerValueKey, nullptr);
        const auto given = [&](size_t i) {
            return params && params->size() > i && (*params)[i] != QV_MISSING_DBL && std::isfinite((*params)[i]);
        };
        // Here the volatility is a fraction, so 0.3 means 30 percent; AnalysisInputs takes the
        // same entry in percent.
        if (given(0) && (*params)[0] > 0) in.vol = (*params)[0];
        if (given(1) && (*params)[1] > 0) in.s = (*params)[1];
        if (given(2) && (*params)[2] >= 0) in.t = (*params)[2];
        // The return rate in percent of buying at the warrant's own price
        // and holding it to the value it would have at those inputs.
        text = "--";
        // own is the divisor below, so it must be positive.
        if (!in.ok || in.own <= 0) return QV_MISSING_DBL;
        const Greeks g = BlackScholes(in.call, in.s, in.k, in.t, in.vol, in.r);
        // Both prices are per share, so the warrant's ratio cancels out. A model value of 30
        // against an own price of 25 gives 20 percent.
        const double rate = (g.price - in.own) / in.own * 100.0;
        if (!std::isfinite(rate)) return QV_MISSING_DBL;
        text.Format("%.2f", rate);
        return rate;
    }
    return ValueOf(fid, AnalysisInputs(*this, underlying ? underlying : m_innerValueKey, params), GetDecimalPt(), text,
                   m_data ? m_data->Static().underlyingDecimals : 2);
}

double CStockKey::GetOptInnerValueFieldString(CStockKey* underlying, CString& text) {
    return Compute(FID_OPT_INTRINSIC, Inputs(*this, underlying ? underlying : m_innerValueKey, nullptr), GetDecimalPt(),
                   text);
}

double CStockKey::GetOptTimeValueFieldString(CStockKey* underlying, CString& text) {
    return TimeValue(Inputs(*this, underlying ? underlying : m_innerValueKey, nullptr), GetDecimalPt(), text);
}

// Keeps the pointer and makes no copy, so the key must stay alive as long as the value methods may
// use it. Passing null clears it and returns FALSE.
BOOL CStockKey::SetUpInnerValueStockKey(CStockKey* underlying) {
    m_innerValueKey = underlying;
    return underlying != nullptr;
}

// Value in hundred millions: turnover for types 2 to 4, price times shares for the rest. Both
// cases first need a positive last or reference price.
double CStockKey::GetStockValue() const {
    if (!m_data) return QV_MISSING_DBL;
    const qv::SymbolStatic& st = m_data->Static();
    int price = m_data->Field(FID_PRICE);
    if (price == QV_MISSING || price <= 0) price = m_data->Field(FID_REF);
    if (price == QV_MISSING || price <= 0) return QV_MISSING_DBL;
    if (st.symbolType >= 2 && st.symbolType <= 4) {
        int turnover = m_data->Field(FID_TURNOVER);
        return turnover == QV_MISSING ? QV_MISSING_DBL : turnover / 10000.0;   // 10^4 -> hundred millions
    }
    if (st.shares <= 0) return QV_MISSING_DBL;
    // A price of 5000 with two decimals and 1,000,000,000 shares gives 50 * 1e9 / 1e8 = 500.
    return price / Pow10(st.decimals) * static_cast<double>(st.shares) / 1e8;
}

// Must keep the same type range as GetStockValue, since it tells callers when that value is a
// turnover.
BOOL CStockKey::IsShowStockValueFieldAsVol(int symbolType) { return symbolType >= 2 && symbolType <= 4; }

BOOL CStockKey::GetServerStockInfoString(int field, CString& text) const { return GetStockInfoString(field, text); }

// ---- CTAStockKey ----------------------------------------------------------------------------

BOOL CTAStockKey::UpdateMinTickData(int freq) {
    qv::IQuoteSource* source = qv::GetQuoteSource();
    const qv::SymbolData* d = Data();
    // The failing returns leave an earlier entry for this frequency in place, so old bars remain
    // readable.
    if (!d || !source) return FALSE;
    std::vector<QVMinTick> ones;
    int date = GetTradingDate();
    if (date == QV_MISSING) return FALSE;
    source->DayMinutes(*d, date, ones);
    int minutes = QVFrequencyMinutes(freq);
    if (minutes <= 1) {
        // Stored under the frequency code itself, not its length in minutes, and the lookups use
        // the same key.
        m_minTicks[freq] = std::move(ones);
        return TRUE;
    }
    // merge one-minute bars into bars of `minutes`, counted from each session's start
    std::vector<QVMinTick> out;
    const auto& sessions = d->Static().sessions;
    // Start of the bar that holds a second of the day, counted from the opening of its session.
    // For a session from 09:00 and 5-minute bars, 09:07 is 420 seconds in, which gives bar 1 and a
    // start of 09:05. A time outside every session is counted from midnight.
    auto bucketStart = [&](int secs) {
        int start = 0;
        for (const auto& s : sessions) {
            // Session times are hhmm numbers, so 845 splits into 8 hours and 45 minutes.
            int open = (s.first / 100) * 3600 + (s.first % 100) * 60;
            int close = (s.second / 100) * 3600 + (s.second % 100) * 60;
            // A close at or before the open means that the session runs past midnight.
            bool night = close <= open;
            // The close itself still belongs to a day session, so a bar stamped at that second is
            // not treated as outside it.
            if ((!night && secs >= open && secs <= close) || (night && (secs >= open || secs < close))) {
                start = open;
                break;
            }
        }
        int rel = secs - start;
        // After midnight the time is smaller than the opening, and a day is added to get the true
        // distance. Opening 15:00 and time 02:03 give 39780 seconds; the final remainder brings
        // the bar's start back to 02:00.
        if (rel < 0) rel += 86400;
        return (start + (rel / (minutes * 60)) * minutes * 60) % 86400;
    };
    for (const QVMinTick& m : ones) {
        int b = bucketStart(m.secs);
        // Only the last bar is compared, so the minutes must arrive in time order. The date test
        // keeps equal times of different days apart.
        if (!out.empty() && out.back().secs == b && out.back().date == m.date) {
            QVMinTick& o = out.back();
            o.high = std::max(o.high, m.high);
            o.low = std::min(o.low, m.low);
            o.close = m.close;
            o.volume += m.volume;
            o.seq = m.seq;
        } else {
            // The first minute supplies the bar's open; later ones only change the other values.
            QVMinTick n = m;
            n.secs = b;
            out.push_back(n);
        }
    }
    m_minTicks[freq] = std::move(out);
    return TRUE;
}

// Loads a frequency on first use and then serves it from the cache. The reference points into the
// cache, and the next UpdateMinTickData for that frequency replaces its contents.
const std::vector<QVMinTick>& CTAStockKey::GetMinTickData(int freq) {
    auto it = m_minTicks.find(freq);
    if (it == m_minTicks.end()) {
        UpdateMinTickData(freq);
        it = m_minTicks.find(freq);
        // After a failed load an empty entry is stored, so there is something to refer to. Later
        // calls find it and do not load again; that takes a call to UpdateMinTickData.
        if (it == m_minTicks.end()) it = m_minTicks.emplace(freq, std::vector<QVMinTick>()).first;
    }
    return it->second;
}

// Returns the number of bars and points out at m_newMin. The object owns that memory, and the next
// call clears it, so the caller must neither free it nor keep it.
int CTAStockKey::GetNewMinTickData(int kind, int freq, QVMinTick** out, BOOL update) {
    if (out) *out = nullptr;
    m_newMin.clear();
    if (kind == 0 || kind == TICK_TRADE || kind == TICK_MINUTE_BARS) {
        if (update || m_minTicks.find(freq) == m_minTicks.end()) UpdateMinTickData(freq);
        // A copy, so that changes made through the returned pointer do not reach the cache.
        m_newMin = GetMinTickData(freq);
    } else {
        // bars of another tick kind (the trial matches of an auction): price
        // and volume of its rows, bucketed by their time
        const qv::SymbolData* d = Data();
        const qv::TickSeries* s = d ? d->Ticks(kind) : nullptr;
        int tcol = s ? s->Column(FID_TIME) : -1, pcol = s ? s->Column(FID_PRICE) : -1;
        int vcol = s ? s->Column(FID_VOLUME) : -1;
        int date = GetTradingDate();
        int minutes = std::max(1, QVFrequencyMinutes(freq));
        // Time and a numeric price are required; without a volume column the bars get volume 0.
        if (s && tcol >= 0 && pcol >= 0 && !s->IsText(pcol)) {
            for (int i = 0; i < s->Count(); ++i) {
                int secs = s->Get(i, tcol), price = s->Get(i, pcol);
                if (secs == QV_MISSING || price == QV_MISSING) continue;
                int vol = vcol >= 0 && !s->IsText(vcol) ? s->Get(i, vcol) : 0;
                if (vol == QV_MISSING) vol = 0;
                // Counted from midnight, not from the session's opening as in UpdateMinTickData:
                // at 60 minutes, a row at 08:45 falls in the 08:00 bar.
                int b = secs / (minutes * 60) * minutes * 60;
                // Rows must be in time order for each bar to appear once, since only the last one
                // is looked at.
                if (!m_newMin.empty() && m_newMin.back().secs == b) {
                    QVMinTick& o = m_newMin.back();
                    o.high = std::max(o.high, price);
                    o.low = std::min(o.low, price);
                    o.close = price;
                    o.volume += vol;
                    o.seq = i;
                } else {
                    // The first row sets open, high, low and close alike.
                    m_newMin.push_back(QVMinTick{date, b, price, price, price, price, vol, i});
                }
            }
        }
    }
    if (out) *out = m_newMin.empty() ? nullptr : m_newMin.data();
    return static_cast<int>(m_newMin.size());
}

// Packs the chosen tick fields into one block with a record per time bar. On success the block
// belongs to the caller, who must release it as a char array with delete[]. On any failure the
// result is 0 and out, if given, is null.
int CTAStockKey::GetNewTAMinTickData(int kind, int count, const int* fids, int nfids, int freq, void** out) {
    (void)count;
    if (out) *out = nullptr;
    const qv::SymbolData* d = Data();
    // The limit of 4 is the size of the value array in Rec; raising it means enlarging that array
    // and its initialiser as well.
    if (!d || !out || nfids <= 0 || nfids > 4 || !fids) return 0;
    const qv::TickSeries* s = d->Ticks(kind);
    int minutes = std::max(1, QVFrequencyMinutes(freq));
    if (!s || s->Count() == 0) return 0;
    int tcol = s->Column(FID_TIME);
    if (tcol < 0) return 0;
    // one record per bucket: the sum of a volume field, the last value of the
    // others; a field without a value in the bucket stays missing
    struct Rec { int32_t date; int32_t secs; double v[4]; };
    std::vector<Rec> recs;
    int date = GetTradingDate();
    for (int i = 0; i < s->Count(); ++i) {
        int secs = s->Get(i, tcol);
        if (secs == QV_MISSING) continue;
        int b = secs / (minutes * 60) * minutes * 60;
        if (recs.empty() || recs.back().secs != b)
            recs.push_back(Rec{date, b, {QV_MISSING_DBL, QV_MISSING_DBL, QV_MISSING_DBL, QV_MISSING_DBL}});
        for (int f = 0; f < nfids; ++f) {
            int c = s->Column(fids[f]);
            // A column that is absent or holds text counts as missing, so its slot keeps the
            // missing marker.
            int v = c < 0 || s->IsText(c) ? QV_MISSING : s->Get(i, c);
            if (v == QV_MISSING) continue;
            double& slot = recs.back().v[f];
            // The first volume replaces the marker, and later ones are added to it; adding to the
            // marker itself would spoil the sum.
            if (fids[f] == FID_VOLUME && slot != QV_MISSING_DBL) slot += v;
            else slot = v;
        }
    }
    if (recs.empty()) return 0;
    // Each record is 4 bytes of date, 4 of seconds and 8 per requested field, so two fields make
    // 24 bytes. Unused slots of Rec are not copied.
    const size_t size = 8 + 8 * static_cast<size_t>(nfids);
    char* block = new char[size * recs.size()];
    for (size_t i = 0; i < recs.size(); ++i) {
        char* rec = block + size * i;
        std::memcpy(rec, &recs[i].date, 4);
        std::memcpy(rec + 4, &recs[i].secs, 4);
        std::memcpy(rec + 8, recs[i].v, 8 * static_cast<size_t>(nfids));
    }
    *out = block;
    return static_cast<int>(recs.size());
}

namespace {
int DateOf(const CStockKey& k) {
    int d = k.GetTradingDate();
    return d == QV_MISSING ? 0 : d;
}
// Translates the integer missing marker into the floating one before scaling; a divided marker
// would look like a real value.
double Val(int v, double scale = 1) { return v == QV_MISSING ? QV_MISSING_DBL : v / scale; }
} // namespace

BOOL CTAStockKey::GetInstant_InOut(TAData_2* rec, int kind) {
    if (!rec || !Data() || !IsQuoteValid()) return FALSE;
    rec->date = DateOf(*this);
    double a = Val(GetField(FID_SIDE1_VOLUME)), b = Val(GetField(FID_SIDE2_VOLUME));
    if (a == QV_MISSING_DBL || b == QV_MISSING_DBL) return FALSE;
    // Kind 12 asks for shares in percent: 300 and 100 become 75 and 25. With both volumes 0 the
    // plain values are stored, which avoids dividing by zero.
    if (kind == 12 && a + b > 0) { rec->v[0] = a * 100 / (a + b); rec->v[1] = b * 100 / (a + b); }
    else { rec->v[0] = a; rec->v[1] = b; }
    return TRUE;
}

BOOL CTAStockKey::GetInstant_OpenBidAsk(TAData_2* rec, BOOL open) {
    (void)open;
    if (!rec || !Data() || !IsQuoteValid()) return FALSE;
    rec->date = DateOf(*this);
    // An index has no book of its own: its bid and ask statistics stand in.
    const bool index = GetSymbolType() >= 2 && GetSymbolType() <= 4;
    rec->v[0] = Val(GetField(index ? FID_STAT_BID_VOLUME : FID_BID5_TOTAL));
    rec->v[1] = Val(GetField(index ? FID_STAT_ASK_VOLUME : FID_ASK5_TOTAL));
    return rec->v[0] != QV_MISSING_DBL && rec->v[1] != QV_MISSING_DBL;
}

// Only the total volume decides the result, so bid and ask may hold the missing marker in a record
// that returns TRUE.
BOOL CTAStockKey::GetInstant_BidAsk(TAData_3* rec) {
    if (!rec || !Data() || !IsQuoteValid()) return FALSE;
    rec->date = DateOf(*this);
    rec->v[0] = Val(GetField(FID_BID5_TOTAL));
    rec->v[1] = Val(GetField(FID_ASK5_TOTAL));
    rec->v[2] = Val(GetField(FID_TOTAL_VOLUME));
    return rec->v[2] != QV_MISSING_DBL;
}

BOOL CTAStockKey::GetInstant_AvgBidAsk(TAData_2* rec) {
    if (!rec || !Data() || !IsQuoteValid()) return FALSE;
    rec->date = DateOf(*this);
    // These averages are kept in hundredths: 1234 becomes 12.34.
    rec->v[0] = Val(GetField(FID_AVG_BID_ORDER), 100);
    rec->v[1] = Val(GetField(FID_AVG_ASK_ORDER), 100);
    return rec->v[0] != QV_MISSING_DBL && rec->v[1] != QV_MISSING_DBL;
}

BOOL CTAStockKey::GetInstant_AvgTrade(TAData_1* rec) {
    if (!rec || !Data() || !IsQuoteValid()) return FALSE;
    rec->date = DateOf(*this);
    rec->v[0] = Val(GetField(FID_AVG_TRADE), 100);
    return rec->v[0] != QV_MISSING_DBL;
}

BOOL CTAStockKey::GetInstant_OI(TAData_1* rec) {
    if (!rec || !Data() || !IsQuoteValid()) return FALSE;
    rec->date = DateOf(*this);
    rec->v[0] = Val(GetField(FID_OPEN_INTEREST));
    return rec->v[0] != QV_MISSING_DBL;
}

BOOL CTAStockKey::GetInstant_BasDif(TAData_1* rec) {
    if (!rec || !Data() || !IsQuoteValid()) return FALSE;
    rec->date = DateOf(*this);
    int basis = GetField(FID_MIN_BASIS);
    // The basis is in integer price units and may be negative: -150 with two decimals is -1.5.
    rec->v[0] = Val(basis, Pow10(GetDecimalPt()));
    return rec->v[0] != QV_MISSING_DBL;
}

// Shared path of the model values. With no parameters and no underlying key, the spot and
// volatility come from the derivative's own record. On a failed calculation v[0] holds the missing
// marker.
BOOL CTAStockKey::OptionValue(int fid, TAData_1* rec) {
    if (!rec || !Data() || !IsQuoteValid()) return FALSE;
    rec->date = DateOf(*this);
    CString text;
    std::vector<double> none;
    double v = GetOptFieldString(fid, none, nullptr, text);
    rec->v[0] = v;
    return v != QV_MISSING_DBL;
}

BOOL CTAStockKey::GetInstant_InnerValue(TAData_1* rec) { return OptionValue(FID_OPT_INTRINSIC, rec); }

BOOL CTAStockKey::GetInstant_TimeValue(TAData_1* rec) {
    if (!rec || !Data() || !IsQuoteValid()) return FALSE;
    rec->date = DateOf(*this);
    CString text;
    // Unlike OptionValue, this call falls back to the key set by SetUpInnerValueStockKey, so its
    // spot can come from a different source.
    rec->v[0] = GetOptTimeValueFieldString(nullptr, text);
    return rec->v[0] != QV_MISSING_DBL;
}

BOOL CTAStockKey::GetInstant_Volatility(TAData_1* rec) {
    if (!rec || !Data() || !IsQuoteValid()) return FALSE;
    rec->date = DateOf(*this);
    const std::string& t = Data()->Text(FID_UNDERLYING_VOL);
    if (t.empty()) return FALSE;
    // The text is already in percent and is passed on unscaled, whereas Inputs divides the same
    // field by 100.
    rec->v[0] = std::atof(t.c_str());
    return TRUE;
}

BOOL CTAStockKey::GetInstant_Delta(TAData_1* rec) { return OptionValue(FID_OPT_DELTA, rec); }
BOOL CTAStockKey::GetInstant_Gamma(TAData_1* rec) { return OptionValue(FID_OPT_GAMMA, rec); }
BOOL CTAStockKey::GetInstant_Theta(TAData_1* rec) { return OptionValue(FID_OPT_THETA, rec); }
BOOL CTAStockKey::GetInstant_Vega(TAData_1* rec) { return OptionValue(FID_OPT_VEGA, rec); }
BOOL CTAStockKey::GetInstant_Rho(TAData_1* rec) { return OptionValue(FID_OPT_RHO, rec); }
BOOL CTAStockKey::GetInstant_TheoryPrice(TAData_1* rec) { return OptionValue(FID_OPT_THEORY, rec); }
BOOL CTAStockKey::GetInstant_ProbVolatility(TAData_1* rec) { return GetInstant_Volatility(rec); }

BOOL CTAStockKey::GetInstant_VolatilityImply(TAData_1* rec) {
    BOOL ok = OptionValue(FID_OPT_IMPLIED_VOL, rec);
    // The model returns a fraction; it is scaled to percent only on success, so the missing marker
    // stays recognisable.
    if (ok) rec->v[0] *= 100;
    return ok;
}

BOOL CTAStockKey::GetInstant_ProbVolatilityImply(TAData_1* rec) { return GetInstant_VolatilityImply(rec); }

BOOL CTAStockKey::GetInstant_RatioVol(TAData_1* rec) {
    if (!rec || !Data() || !IsQuoteValid()) return FALSE;
    rec->date = DateOf(*this);
    rec->v[0] = Val(GetField(FID_VOLUME_RATIO));
    return rec->v[0] != QV_MISSING_DBL;
}

BOOL CTAStockKey::GetInstant_OIPC(TAData_1* rec) {
    // put/call open-interest ratio of the option product: not published by the service
    if (rec) rec->v[0] = QV_MISSING_DBL;
    return FALSE;
}

BOOL CTAStockKey::GetInstant_StockValue(TAData_1* rec) {
    if (!rec || !Data() || !IsQuoteValid()) return FALSE;
    rec->date = DateOf(*this);
    // In hundred millions, or as turnover for types 2 to 4, as GetStockValue decides.
    rec->v[0] = GetStockValue();
    return rec->v[0] != QV_MISSING_DBL;
}
