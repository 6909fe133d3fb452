#pragma once
// The tick chart's rows read through TickRows against the chart's own
// accessors (GetTickCurrentIndex, GetTickField), every row (and those just
// outside) and every field id (and ids out of range) of a kind.
#include "panes/tick/chart/tickchartwnd.h"

#include <gtest/gtest.h>

namespace ticktest {

// Returns how many values were present.
inline int ExpectTickRowsAsTheChartReads(CTickChartWnd& chart, CStockKey* key, int kind) {
    const CTickChartWnd::TickRows rows(chart, key, kind);
    const int n = chart.GetTickCurrentIndex(key, kind);
    EXPECT_EQ(rows.Count(), n) << kind;
    int present = 0, differing = 0;
    for (int fid = -1; fid <= QV_FIELD_COUNT; ++fid) {
        const int field = rows.Field(fid);
        for (int i = -1; i <= n + 1; ++i) {
            const int plain = chart.GetTickField(key, kind, i, fid);
            if (rows.At(i, field) != plain && ++differing <= 5)
                ADD_FAILURE() << "kind " << kind << " row " << i << " field " << fid;
            if (plain != QV_MISSING) ++present;
        }
    }
    EXPECT_EQ(differing, 0) << kind;
    return present;
}

} // namespace ticktest
