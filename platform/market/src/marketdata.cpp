// The market's plain data.
#include "market/marketdata.h"

#include <algorithm>
#include <cmath>

namespace market {

// Binary search, so `trades` must stay sorted; trades at 5, 9, 9, 12 give 3 for 9.
int DayTape::TradesUntil(int secs) const {
    auto it = std::upper_bound(trades.begin(), trades.end(), secs,
                               [](int s, const Trade& t) { return s < t.secs; });
    return static_cast<int>(it - trades.begin());
}

double InstitutionalNetBuy(double volume, int who, double smooth, double day) {
    static constexpr double kShare[3] = {0.22, 0.05, 0.07};
    // Must precede the lookup in `kShare`.
    if (who < 0 || who > 2) return 0;
    // Negative series mean net selling: 1000, 0, -1, -1 gives -220.
    return std::round(volume * kShare[who] * (0.6 * smooth + 0.4 * day));
}

} // namespace market
