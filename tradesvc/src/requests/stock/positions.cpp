#include "positions.h"

#include <charconv>
#include <climits>

namespace tsstock {

namespace {

// The integer of a quantity (a view of a zero-terminated text).
long long Qty(std::string_view v) { return v.empty() ? 0 : Int(v.data()); }

// Writes the decimal text of `value` into a text.
void SetDec(CString& out, long long value) {
    char buf[24];
    char* end = std::to_chars(buf, buf + sizeof buf, value).ptr;
    out.str().assign(buf, static_cast<size_t>(end - buf));
}

} // namespace

void QtyGroup(const QtyFamilies& f, int g, CString out[6]) {
    auto sum = [](std::string_view a, std::string_view b) { return SatAdd(Qty(a), Qty(b)); };
    // a + b - c, saturated.
    auto net = [](std::string_view a, std::string_view b, std::string_view c) {
        const long long cv = Qty(c);
        long long minus = cv == LLONG_MIN ? LLONG_MAX : -cv;
        return SatAdd(SatAdd(Qty(a), Qty(b)), minus);
    };
    if (g == 1) {
        SetDec(out[0], sum(f.q0[0], f.q3[0]));
        SetDec(out[1], SatAdd(net(f.q0[0], f.q0[3], f.q0[4]), net(f.q3[0], f.q3[3], f.q3[4])));
        SetDec(out[2], sum(f.q0[1], f.q3[1]));
        SetDec(out[3], sum(f.q0[3], f.q3[3]));
        SetDec(out[4], sum(f.q0[2], f.q3[2]));
        SetDec(out[5], sum(f.q0[4], f.q3[4]));
        return;
    }
    const std::string_view* q = g == 2 ? f.q1 : f.q2;
    RAZAssign(out[0], q[0]);
    // Short holdings grow with Info5 and shrink with Info4.
    SetDec(out[1], g == 2 ? net(q[0], q[3], q[4]) : net(q[0], q[4], q[3]));
    RAZAssign(out[2], q[1]);
    RAZAssign(out[3], q[3]);
    RAZAssign(out[4], q[2]);
    RAZAssign(out[5], q[4]);
}

std::unique_ptr<TSPositionRecord> PositionRecord(std::string_view tt, std::string_view stockId, std::string_view name,
                                                 const QtyFamilies& families, const HoldingAmounts& a) {
    auto r = std::make_unique<TSPositionRecord>();
    RAZAssign(r->Member(5), tt);
    RAZAssign(r->Member(6), stockId);
    RAZAssign(r->Member(7), name);
    // Each group's six texts straight into the record's (they follow one
    // another there).
    for (int g = 1; g <= 3; ++g) {
        (void)r->Member(TSPositionRecord::GroupFirst(g) + 5);   // the record holds all six
        QtyGroup(families, g, &r->Member(TSPositionRecord::GroupFirst(g)));
    }
    const std::string_view amounts[] = {a.cost,     a.refPrice,  a.amt,       a.restricted,    a.remit,
                                        a.payment,  a.crSellOut, a.dbSellOut, a.crRedeem,      a.dbRedeem,
                                        a.crAmount, a.dbAmount,  a.crSecurityAmt, a.dbGuarantee, a.crInt,
                                        a.dbInt,    a.fee};
    for (int k = 0; k < 17; ++k)
        RAZAssign(r->Member(26 + k), amounts[k]);
    return r;
}

} // namespace tsstock
