// The market's plain data.
#include "market/marketdata.h"

#include <algorithm>

namespace market {

int DayTape::TradesUntil(int secs) const {
    auto it = std::upper_bound(trades.begin(), trades.end(), secs,
                               [](int s, const Trade& t) { return s < t.secs; });
    return static_cast<int>(it - trades.begin());
}

} // namespace market
