// The simulated web site's figures of a symbol, from the exchange's
// reference data and daily bars.
#include "figures.h"

#include "market/marketdata.h"
#include "sim/profiles.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace simweb::figures {
namespace {

uint64_t Fnv(std::string_view text, uint64_t salt) {
    uint64_t h = 1469598103934665603ull ^ salt;
    for (char c : text) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return h ^ (h >> 29);
}

double Round2(double v) { return std::round(v * 100.0) / 100.0; }

} // namespace

int LastClosedDate(const sim::Exchange& ex, int index, int64_t nowMs) {
    const int td = ex.TradeDateAt(index, nowMs);
    const int secs = static_cast<int>((nowMs - sim::ExchangeMs(td, 0)) / 1000);
    return ex.PhaseAt(index, td, secs) == sim::Phase::Closed ? td : ex.PrevTradingDay(index, td);
}

std::vector<int> DaysBack(const sim::Exchange& ex, int index, int last, int count) {
    std::vector<int> out;
    for (int d = last; static_cast<int>(out.size()) < count && d > 0; d = ex.PrevTradingDay(index, d)) {
        if (!ex.IsTradingDay(index, d)) continue;
        out.push_back(d);
    }
    return out;
}

std::string DateText(int d) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d", d / 10000, d / 100 % 100, d % 100);
    return text;
}

bool CompanyOf(const sim::Exchange& ex, int index, Company* out) {
    if (index < 0 || index >= ex.Count()) return false;
    const sim::Instrument& in = ex.At(index);
    if (in.kind != sim::Kind::Stock || in.exch < 1 || in.exch > 3) return false;
    const sim::CompanyFacts facts = sim::CompanyFactsOf(in.id, in.industry);
    static const char* const kRoads[] = {"中山路", "民生路", "中正路", "復興路", "建國路", "光復路", "民權路", "忠孝路",
                                         "科技路", "工業路"};
    const uint64_t h = Fnv(in.id, 7);
    Company c;
    c.code = in.code;
    c.name = in.name;
    c.fullName = in.name + "股份有限公司";
    c.industry = in.industry;
    c.chair = facts.chairman;
    c.founded = DateText(facts.founded);
    c.listed = DateText(facts.listed);
    c.address = facts.city + kRoads[h % std::size(kRoads)] + std::to_string(1 + (h >> 8) % 300) + "號";
    c.business = facts.business;
    c.capital = static_cast<double>(in.shares) * 10.0 / 1e8;
    // A year's earnings per share as the quote service's price-earnings
    // series takes them, spread over the four quarters.
    const double yearly = in.basePrice / std::pow(10.0, in.decimals) / (16 + 6 * ex.SmoothSeries(index, 60, 5, 20000101));
    static const int kQuarterEnds[4] = {20251231, 20260331, 20260630, 20260930};
    for (int q = 0; q < 4; ++q)
        c.eps[q] = Round2(yearly / 4 * (1 + 0.2 * ex.SmoothSeries(index, 62, 2, kQuarterEnds[q])));
    *out = std::move(c);
    return true;
}

std::vector<Institutional> InstitutionalDays(const sim::Exchange& ex, int index, const std::vector<int>& days) {
    // The quote service's institutional series (its history of data types 2
    // to 6): each investor's net trade a share of the day's volume, the
    // holding ratios smooth series about their levels.
    std::vector<Institutional> out;
    const sim::Instrument& in = ex.At(index);
    const bool isIndex = in.kind == sim::Kind::Index;
    for (int date : days) {
        const sim::DailyBar b = ex.Daily(index, date);
        if (b.date == 0) continue;
        auto net = [&](int who) {
            const double v = static_cast<double>(isIndex ? b.turnover / 100000000 : b.volume);
            return market::InstitutionalNetBuy(v, who, ex.SmoothSeries(index, 30 + who, 2, date),
                                               ex.DaySeries(index, 40 + who, date));
        };
        Institutional r;
        r.date = date;
        r.foreign = net(0);
        r.trust = net(1);
        r.dealer = net(2);
        r.foreignHolding = isIndex ? 0.0
                                   : 32.0 * (1 + 0.18 * ex.SmoothSeries(index, 10, 3, date) +
                                             0.05 * ex.SmoothSeries(index, 20, 2, date));
        out.push_back(r);
    }
    return out;
}

std::vector<Indicators> IndicatorDays(const sim::Exchange& ex, int index, int last, int count) {
    // Enough days before the rows for the averages to settle as they have in
    // a chart of a few hundred bars.
    constexpr int kLeadIn = 400;
    std::vector<int> days = DaysBack(ex, index, last, count + kLeadIn);
    std::reverse(days.begin(), days.end());
    std::vector<sim::DailyBar> bars;
    for (const sim::DailyBar& b : ex.Dailies(index, days))
        if (b.date != 0 && b.close != sim::kNone) bars.push_back(b);
    std::vector<Indicators> rows;
    if (bars.empty()) return rows;
    const double scale = std::pow(10.0, ex.At(index).decimals);
    // RSI: Wilder's smoothing of the rises and falls of the close, from
    // 0.25 % of the close of bar n - 1 (the chart's start).
    const int n6 = 6, n12 = 12;
    auto closeAt = [&](int i) { return static_cast<double>(bars[static_cast<size_t>(std::min<int>(i, int(bars.size()) - 1))].close); };
    double r6 = closeAt(n6 - 1) * 0.0025, f6 = r6, r12 = closeAt(n12 - 1) * 0.0025, f12 = r12;
    // KD(9,3,3): RSV of nine bars, K and D each a third of the way to the new value.
    const int kn = 9;
    double k = 50.0, d = 50.0;
    // MACD(12,26,9) of (high + low + 2 close) / 4.
    double fast = 0, slow = 0, signal = 0;
    const double wf = 2.0 / 13, ws = 2.0 / 27, wg = 2.0 / 10;
    const int first = static_cast<int>(bars.size()) - count;
    for (int i = 0; i < static_cast<int>(bars.size()); ++i) {
        const sim::DailyBar& b = bars[static_cast<size_t>(i)];
        if (i > 0) {
            const int change = b.close - bars[static_cast<size_t>(i - 1)].close;
            const double up = change > 0 ? change : 0.0, down = change < 0 ? -change : 0.0;
            r6 += (up - r6) / n6;
            f6 += (down - f6) / n6;
            r12 += (up - r12) / n12;
            f12 += (down - f12) / n12;
        }
        double rsv = 50.0;
        if (i >= kn - 1) {
            int32_t h = b.high, l = b.low;
            for (int t = i - kn + 1; t < i; ++t) {
                h = std::max(h, bars[static_cast<size_t>(t)].high);
                l = std::min(l, bars[static_cast<size_t>(t)].low);
            }
            if (h != l) rsv = (b.close - l) / static_cast<double>(h - l) * 100.0;
        }
        if (i >= kn - 2) {
            k = rsv + (k - rsv) * (2.0 / 3);
            d = k + (d - k) * (2.0 / 3);
        }
        const double price = (static_cast<double>(b.low) + 2.0 * b.close + b.high) * 0.25;
        double dif = 0;
        if (i == 0) {
            fast = slow = price;
        } else {
            fast = fast * (1 - wf) + price * wf;
            slow = slow * (1 - ws) + price * ws;
            dif = fast - slow;
            signal = signal * (1 - wg) + dif * wg;
        }
        if (i < first) continue;
        Indicators row;
        row.date = b.date;
        row.rsi6 = r6 + f6 == 0 ? 0.0 : r6 / (r6 + f6) * 100.0;
        row.rsi12 = r12 + f12 == 0 ? 0.0 : r12 / (r12 + f12) * 100.0;
        row.k = k;
        row.d = d;
        row.dif = dif / scale;
        row.macd = signal / scale;
        if (i >= 9) {
            double s = 0;
            for (int t = i - 9; t <= i; ++t) s += bars[static_cast<size_t>(t)].close;
            row.bias10 = s == 0 ? 0.0 : 10 * (b.close - s / 10) * 100.0 / s;
        }
        rows.push_back(row);
    }
    std::reverse(rows.begin(), rows.end());
    return rows;
}

} // namespace simweb::figures
