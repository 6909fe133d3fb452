// "eHKRtPosition.aspx" (type 5, sub-commands 7 and 25): the current overseas
// positions sorted by stock id, with a typed position record per stock. With
// the wide flag (sub-command 7) the result records carry every value; without
// it (sub-command 25) only the trade type, stock id and stock name.
#include "hkcommon.h"
#include "hkrecords.h"
#include "tshld/razfactory.h"

#include <cstring>

namespace {

const ColumnDesc kHKPositionWide[] = {
    {"StockID", 1, 0, -1},          {"QtyInfo1", 1, 1, -1},   {"UseQty", 1, 2, -1},
    {"QtyInfo2", 1, 3, -1},         {"QtyInfo4", 1, 4, -1},   {"QtyInfo3", 1, 5, -1},
    {"QtyInfo5", 1, 6, -1},         {"Currency", 1, 7, -1},   {"TT", 1, 9, -1},
    {"StopQty", 1, 10, -1},         {"SettleCurrency", 1, 11, -1}, {"Cost", 1, 12, -1},
    {"QtyInfo6", 1, 13, -1},        {"Deal", 1, 14, -1},      {"PreClose", 1, 15, -1},
    {"PreCloseROIWithInterest", 1, 16, -1},
    {"QtyInfo1", 1, -1, 0},         {"QtyInfo2", 1, -1, 1},   {"QtyInfo3", 1, -1, 2},
    {"QtyInfo4", 1, -1, 3},         {"QtyInfo5", 1, -1, 4},   {"StockName", 1, -1, 5},
    {"", 0, -1, -1},
};

const ColumnDesc kHKPositionNarrow[] = {
    {"TT", 1, 0, -1},               {"StockID", 1, 1, -1},    {"StockName", 1, 2, -1},
    {"QtyInfo1", 1, -1, 0},         {"QtyInfo2", 1, -1, 1},   {"QtyInfo3", 1, -1, 2},
    {"QtyInfo4", 1, -1, 3},         {"QtyInfo5", 1, -1, 4},   {"StockName", 1, -1, 5},
    {"Currency", 1, -1, 6},         {"StopQty", 1, -1, 7},    {"SettleCurrency", 1, -1, 8},
    {"Cost", 1, -1, 9},             {"QtyInfo6", 1, -1, 10},  {"Deal", 1, -1, 11},
    {"UseQty", 1, -1, 12},          {"PreClose", 1, -1, 13},  {"PreCloseROIWithInterest", 1, -1, 14},
    {"", 0, -1, -1},
};

} // namespace

class eHKRtPosition : public RAZRequest {
public:
    explicit eHKRtPosition(int wide) : wide_(wide ? 1 : 0) {}

    CString GetPageName() const override { return "eHKRtPosition.aspx"; }
    int HasXmlAnswer() const override { return 1; }
    int IsQueryAllKind() const override { return 1; }

    int ParseRows(const RAZRowView& root, RAZResult* result) override {
        return hk::ParseRecords(*this, root, result, wide_ ? kHKPositionWide : kHKPositionNarrow, 1);
    }

    int CompareRows(const int*, const RAZRowView& a, const RAZRowView& b) override {
        // UTF-8 byte order is the order of the characters.
        return std::strcmp(hk::RowAttr(a, "StockID"), hk::RowAttr(b, "StockID"));
    }

    int OnRowEnd(const RAZRowView&, int, int, RAZRowParser* p) override {
        if (wide_)
            p->SetColumn(8, p->GetHidden(5));
        auto r = std::make_unique<CTSHKPositionRecord>();
        if (wide_) {
            // Members 5 to 21 are fields 0 to 16 (field 8 the stock name).
            for (int f = 0; f <= 16; ++f)
                r->Member(5 + f) = p->GetColumn(f);
        } else {
            r->Member(5) = p->GetColumn(1);
            r->Member(6) = p->GetHidden(0);
            r->Member(7) = p->GetHidden(12);
            r->Member(8) = p->GetHidden(1);
            r->Member(9) = p->GetHidden(3);
            r->Member(10) = p->GetHidden(2);
            r->Member(11) = p->GetHidden(4);
            r->Member(12) = p->GetHidden(6);
            r->Member(13) = p->GetHidden(5);
            r->Member(14) = p->GetColumn(0);
            r->Member(15) = p->GetHidden(7);
            r->Member(16) = p->GetHidden(8);
            r->Member(17) = p->GetHidden(9);
            r->Member(18) = p->GetHidden(10);
            r->Member(19) = p->GetHidden(11);
            r->Member(20) = p->GetHidden(13);
            r->Member(21) = p->GetHidden(14);
        }
        hk::AddTypedRecord(p->GetResult(), std::move(r));
        return 1;
    }

private:
    int wide_;
};

RAZ_REGISTER_REQUEST_FLAG(eHKRtPosition, "eHKRtPosition.aspx", 1)
