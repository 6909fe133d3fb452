// "eHKMatch.aspx" (type 5, sub-command 5): the day's overseas fills, newest
// first, with a typed fill record per row for the host.
#include "hkcommon.h"
#include "hkrecords.h"
#include "tshld/razfactory.h"

namespace {

const ColumnDesc kHKMatchTable[] = {
    {"TDate", 1, 0, -1},        {"TT", 1, 1, -1},          {"StockID", 1, 2, -1},     {"OT", 1, 4, -1},
    {"Price", 1, 5, -1},        {"Qmatched", 1, 6, -1},    {"OrderNo", 1, 8, -1},     {"CID", 1, 11, -1},
    {"Fee", 1, 12, -1},         {"OID", 1, 13, -1},        {"Session", 1, 14, -1},    {"Currency", 1, 15, -1},
    {"Source", 1, 16, -1},      {"PriceType", 1, 17, -1},  {"OMID", 1, 20, -1},       {"UBID", 1, 21, -1},
    {"AID", 1, 22, -1},         {"SettleCurrency", 1, 23, -1}, {"tax_fee", 1, 24, -1}, {"stamp_fee", 1, 25, -1},
    {"ccass_fee", 1, 26, -1},   {"levy_fee", 1, 27, -1},   {"mgm_fee", 1, 28, -1},    {"Service_fee", 1, 29, -1},
    {"rate_fee", 1, 30, -1},    {"BS", 1, -1, 0},          {"MatchTime", 1, -1, 1},   {"UpdateTime", 1, -1, 2},
    {"MatchCreateTime", 1, -1, 3}, {"", 0, -1, -1},
};

} // namespace

class eHKMatch : public RAZRequest {
public:
    CString GetPageName() const override { return "eHKMatch.aspx"; }
    int HasXmlAnswer() const override { return 1; }
    int AllowsMultiAccount() const override { return 1; }
    int IsQueryAllKind() const override { return 1; }

    int ParseRows(const RAZRowView& root, RAZResult* result) override {
        return hk::ParseRecords(*this, root, result, kHKMatchTable, -1);
    }

    int CompareRows(const int*, const RAZRowView& a, const RAZRowView& b) override {
        long da, ta, db, tb;
        hk::DateTimeNumbers(hk::RowAttr(a, "MatchCreateTime"), da, ta);
        hk::DateTimeNumbers(hk::RowAttr(b, "MatchCreateTime"), db, tb);
        return ComparePairs(da, ta, db, tb);
    }

    int OnRowEnd(const RAZRowView&, int, int, RAZRowParser* parser) override {
        parser->SetColumn(3, SideToCode(parser->GetHidden(0)));
        parser->SetColumn(7, ProductText(parser->GetColumn(5), parser->GetColumn(6)));
        hk::SetDateTimeColumns(parser, 9, 10, parser->GetHidden(3));
        hk::SetDateTimeColumns(parser, 18, 19, parser->GetHidden(2));

        auto record = std::make_unique<CTSHKMatchRecord>();
        record->Member(1) = parser->GetColumn(22);
        int member = 5;
        for (int c = 0; c <= 12; ++c)
            record->Member(member++) = parser->GetColumn(c);
        for (int c = 24; c <= 30; ++c)
            record->Member(member++) = parser->GetColumn(c);
        for (int c = 13; c <= 19; ++c)
            record->Member(member++) = parser->GetColumn(c);
        record->Member(32) = parser->GetColumn(21);
        record->Member(33) = parser->GetColumn(20);
        record->Member(34) = parser->GetColumn(23);
        hk::AddTypedRecord(parser->GetResult(), std::move(record));
        return 1;
    }
};

RAZ_REGISTER_REQUEST(eHKMatch, "eHKMatch.aspx", 1)
