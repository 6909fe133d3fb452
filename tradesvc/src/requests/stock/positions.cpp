#include "positions.h"

#include <climits>

namespace tsstock {

void QtyGroup(const QtyFamilies& f, int g, CString out[6]) {
    auto sum = [](const CString& a, const CString& b) { return Dec(SatAdd(Int(a), Int(b))); };
    // a + b - c, saturated.
    auto net = [](const CString& a, const CString& b, const CString& c) {
        long long minus = Int(c) == LLONG_MIN ? LLONG_MAX : -Int(c);
        return SatAdd(SatAdd(Int(a), Int(b)), minus);
    };
    if (g == 1) {
        out[0] = sum(f.q0[0], f.q3[0]);
        out[1] = Dec(SatAdd(net(f.q0[0], f.q0[3], f.q0[4]), net(f.q3[0], f.q3[3], f.q3[4])));
        out[2] = sum(f.q0[1], f.q3[1]);
        out[3] = sum(f.q0[3], f.q3[3]);
        out[4] = sum(f.q0[2], f.q3[2]);
        out[5] = sum(f.q0[4], f.q3[4]);
        return;
    }
    const CString* q = g == 2 ? f.q1 : f.q2;
    out[0] = q[0];
    // Short holdings grow with Info5 and shrink with Info4.
    out[1] = g == 2 ? Dec(net(q[0], q[3], q[4])) : Dec(net(q[0], q[4], q[3]));
    out[2] = q[1];
    out[3] = q[3];
    out[4] = q[2];
    out[5] = q[4];
}

std::unique_ptr<TSPositionRecord> PositionRecord(const CString& tt, const CString& stockId, const CString& name,
                                                 const QtyFamilies& families, const HoldingAmounts& a) {
    auto r = std::make_unique<TSPositionRecord>();
    r->Member(5) = tt;
    r->Member(6) = stockId;
    r->Member(7) = name;
    // Each group's six texts straight into the record's (they follow one
    // another there).
    for (int g = 1; g <= 3; ++g) {
        (void)r->Member(TSPositionRecord::GroupFirst(g) + 5);   // the record holds all six
        QtyGroup(families, g, &r->Member(TSPositionRecord::GroupFirst(g)));
    }
    const CString* amounts[] = {&a.cost,      &a.refPrice, &a.amt,      &a.restricted, &a.remit,
                                &a.payment,   &a.crSellOut, &a.dbSellOut, &a.crRedeem,  &a.dbRedeem,
                                &a.crAmount,  &a.dbAmount, &a.crSecurityAmt, &a.dbGuarantee, &a.crInt,
                                &a.dbInt,     &a.fee};
    for (int k = 0; k < 17; ++k)
        r->Member(26 + k) = *amounts[k];
    return r;
}

} // namespace tsstock
