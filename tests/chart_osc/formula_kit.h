#pragma once
// Small bar tables for the formula tests.
#include "chart/talineset.h"
#include "chart/tarecords.h"

#include <cmath>
#include <vector>

namespace formulakit {

constexpr double M = kTAMissing;

struct Row {
    int o, h, l, c;
    double v = 100;
};

inline std::vector<TAKData> Bars(const std::vector<Row>& rows) {
    std::vector<TAKData> bars(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        bars[i].date = 20240101 + static_cast<int>(i);
        bars[i].open = rows[i].o;
        bars[i].high = rows[i].h;
        bars[i].low = rows[i].l;
        bars[i].close = rows[i].c;
        bars[i].volume = rows[i].v;
    }
    return bars;
}

inline std::vector<TAKData> Closes(const std::vector<int>& closes) {
    std::vector<Row> rows;
    for (int c : closes) rows.push_back({c, c + 5, c - 5, c});
    return Bars(rows);
}

// Bars that carry extra values only (as the server-value series do).
inline std::vector<TAKData> Extras(const std::vector<std::vector<double>>& values) {
    std::vector<TAKData> bars(values.size());
    for (size_t i = 0; i < values.size(); ++i) {
        bars[i].date = 20240101 + static_cast<int>(i);
        bars[i].extras = values[i];
    }
    return bars;
}

// Points as the indicator prepares them: dated, four missing slots.
inline std::vector<TAValueData> Points(const std::vector<TAKData>& bars) {
    std::vector<TAValueData> out(bars.size());
    for (size_t i = 0; i < bars.size(); ++i) {
        out[i].SetDate(bars[i].date);
        out[i].ResetValues(4);
    }
    return out;
}

inline TALineSet LineSet(const std::vector<TAKData>& bars) {
    TALineSet set;
    set.Realign(bars.data(), 0, bars.size());
    return set;
}

inline double V(const std::vector<TAValueData>& out, int i, unsigned slot) {
    return out[static_cast<size_t>(i)].GetValue(slot);
}

// A wave of n bars with varying volumes and four extra values, for the
// range-against-full checks.
inline std::vector<TAKData> Wave(int n) {
    std::vector<Row> rows;
    for (int i = 0; i < n; ++i) {
        const int c = 10000 + 20 * i + static_cast<int>(std::lround(300 * std::sin(i * 0.5)));
        rows.push_back({c - 10 + (i % 3) * 10, c + 40, c - 35, c, 1000.0 + 300 * std::cos(i * 0.7) + 37 * (i % 5)});
    }
    std::vector<TAKData> bars = Bars(rows);
    for (int i = 0; i < n; ++i)
        bars[static_cast<size_t>(i)].extras = {500.0 + 7 * i, 400.0 + 11 * (i % 9), 50.0 + i % 4, 60.0 + i % 3};
    return bars;
}

} // namespace formulakit
