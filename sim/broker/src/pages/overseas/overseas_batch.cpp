/*
 * Maps order states of the broker's own books to the state codes the batch answers show, and those
 * codes to display text.
 */
#include "overseas_batch.h"

namespace sim::overseas {

std::string BookState(const BrokerOrder& o) {
    if (o.state == "NEW") return kStateWorking;
    if (o.state == "PARTIAL") return kStatePartial;
    if (o.state == "FILLED") return kStateFilled;
    // Tells a part-filled cancellation from an untouched one.
    if (o.state == "CANCELLED") return o.matched > 0 ? kStatePartCancel : kStateCancelled;
    return "95";
}

std::string BookStateText(const std::string& state) {
    std::string text = StateText(state);
    return text.empty() ? std::string("委託失敗") : text;
}

} // namespace sim::overseas
