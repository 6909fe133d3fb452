// "eHKHisMatch.aspx" (type 5, sub-command 9): overseas fills of earlier days,
// newest first.
#include "hkcommon.h"
#include "tshld/razfactory.h"

namespace {

const ColumnDesc kHKHisMatchTable[] = {
    {"TDate", 1, 0, -1},     {"TT", 1, 1, -1},         {"StockID", 1, 2, -1},       {"OT", 1, 4, -1},
    {"Price", 1, 5, -1},     {"Qmatched", 1, 6, -1},   {"Session", 1, 9, -1},       {"Currency", 1, 10, -1},
    {"Source", 1, 11, -1},   {"PriceType", 1, 14, -1}, {"SettleCurrency", 1, 15, -1}, {"BS", 1, -1, 0},
    {"MatchTime", 1, -1, 1}, {"CreateTime", 1, -1, 2}, {"HostSendTime", 1, -1, 3},  {"", 0, -1, -1},
};

} // namespace

class eHKHisMatch : public RAZRequest {
public:
    CString GetPageName() const override { return "eHKHisMatch.aspx"; }
    int HasXmlAnswer() const override { return 1; }

    int ParseRows(const RAZRowView& root, RAZResult* result) override {
        return hk::ParseRecords(*this, root, result, kHKHisMatchTable, -1);
    }

    int CompareRows(const int*, const RAZRowView& a, const RAZRowView& b) override {
        return ComparePairs(LeadingInt(hk::RowAttr(a, "TDate")), LeadingInt(hk::RowAttr(a, "MatchTime")),
                            LeadingInt(hk::RowAttr(b, "TDate")), LeadingInt(hk::RowAttr(b, "MatchTime")));
    }

    int OnRowEnd(const RAZRowView&, int, int, RAZRowParser* parser) override {
        parser->SetColumn(3, SideToCode(parser->GetHidden(0)));
        parser->SetColumn(7, ProductText(parser->GetColumn(5), parser->GetColumn(6)));
        CString matchTime = parser->GetHidden(1);
        if (matchTime.GetLength() >= 7)
            matchTime = matchTime.Left(6);
        parser->SetColumn(8, matchTime);
        hk::SetDateTimeColumns(parser, 12, 13, parser->GetHidden(2));
        return 1;
    }
};

RAZ_REGISTER_REQUEST(eHKHisMatch, "eHKHisMatch.aspx", 1)
