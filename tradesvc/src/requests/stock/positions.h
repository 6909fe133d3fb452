#pragma once
// Holdings: the three quantity groups of a holding row and the holding record
// (real-time positions and the combined trade queries).
#include "tsstock.h"

namespace tsstock {

// The four quantity families of a holding, five quantities each, in the order
// Info1 to Info5; and the record's three groups computed from them.
struct QtyFamilies {
    CString q0[5], q3[5], q1[5], q2[5];
};

// Group g (1 to 3) as six texts: Info1, net, Info2, Info4, Info3, Info5.
void QtyGroup(const QtyFamilies& f, int g, CString out[6]);

// The amounts of a holding, in record order of texts 26 to 42.
struct HoldingAmounts {
    CString cost, refPrice, amt, restricted, remit, payment, crSellOut, dbSellOut, crRedeem, dbRedeem, crAmount,
        dbAmount, crSecurityAmt, dbGuarantee, crInt, dbInt, fee;
};

std::unique_ptr<TSPositionRecord> PositionRecord(const CString& tt, const CString& stockId, const CString& name,
                                                 const QtyFamilies& families, const HoldingAmounts& amounts);

} // namespace tsstock
