// "etdate.aspx" (type 2, sub-command 61): the trading calendar state of each
// trade type, with its trading, halt and next-change times split into parts.
#include "tsstock.h"

using namespace tsstock;

namespace {

// Splits `text` at the first `separator` into two fields; an empty text gives
// two empty fields, a text without the separator fails the row.
bool SplitPair(RAZRowParser* p, const CString& text, char separator, int first, int second) {
    if (text.IsEmpty()) {
        p->SetColumn(first, "");
        p->SetColumn(second, "");
        return true;
    }
    int at = text.Find(separator);
    if (at < 0)
        return false;
    p->SetColumn(first, text.Left(at));
    p->SetColumn(second, text.Mid(at + 1));
    return true;
}

} // namespace

class CPageReq_etdate : public TSStockRequest {
public:
    CString GetPageName() const override { return "etdate.aspx"; }

protected:
    int ParseRows(const RAZRowView& root, RAZResult* result) override {
        static const std::vector<ColumnDesc> table =
            TableBuilder()
                .Field("TT", 0)
                .Fields({"LastTDate", "TDate", "State", "NextState"}, 5)
                .Fields({"NextTDate", "Type"}, 11)
                .Slots({"TradeTime", "HaltTime", "NextChangTime"})
                .Done();
        return ReadRecords(root, result, table.data());
    }

    // A time text without its separator drops its row (not the answer).
    int OnRowEnd(const RAZRowView&, int, int, RAZRowParser* p) override {
        return SplitPair(p, p->GetHidden(0), '-', 1, 2) && SplitPair(p, p->GetHidden(1), '-', 3, 4) &&
                       SplitPair(p, p->GetHidden(2), ' ', 9, 10)
                   ? 1
                   : 0;
    }
};

RAZ_REGISTER_REQUEST(CPageReq_etdate, "etdate.aspx", 1)
