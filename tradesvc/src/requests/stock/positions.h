#pragma once
// Holdings: the three quantity groups of a holding row and the holding record
// (real-time positions and the combined trade queries).
#include "tsstock.h"

#include <string_view>

namespace tsstock {

// The four quantity families of a holding, five quantities each, in the order
// Info1 to Info5; and the record's three groups computed from them. The
// quantities and amounts below are views of zero-terminated texts (values of
// the parse or texts of the parser's slots) that outlive the call.
struct QtyFamilies {
    std::string_view q0[5], q3[5], q1[5], q2[5];
};

// Group g (1 to 3) as six texts: Info1, net, Info2, Info4, Info3, Info5.
void QtyGroup(const QtyFamilies& f, int g, CString out[6]);

// The amounts of a holding, in record order of texts 26 to 42.
struct HoldingAmounts {
    std::string_view cost, refPrice, amt, restricted, remit, payment, crSellOut, dbSellOut, crRedeem, dbRedeem, crAmount,
        dbAmount, crSecurityAmt, dbGuarantee, crInt, dbInt, fee;
};

std::unique_ptr<TSPositionRecord> PositionRecord(std::string_view tt, std::string_view stockId, std::string_view name,
                                                 const QtyFamilies& families, const HoldingAmounts& amounts);

} // namespace tsstock
