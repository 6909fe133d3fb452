// "efIOrderSet.aspx" (type 4, sub-command 32): enters a futures or options
// conditional order that the server keeps and works. The host gets a
// TSFutCondOrderRecord; the page gets the sides as letters and the time in
// force as its letter.
#include "futcommon.h"

using namespace tsfut;

class CPageReq_efIOrderSet : public TSStockTradeRequest {
public:
    CString GetPageName() const override { return "efIOrderSet.aspx"; }
    // The host's socket channel knows this request by the page name itself.
    CString GetApiName() const override { return "efIOrderSet.aspx"; }

protected:
    void BuildItem(RAZTextList& row, const RAZRowContext& context, RAZResult* result) override {
        using R = TSFutCondOrderRecord;
        if (TSGetRecordList(result)) {
            auto r = std::make_unique<R>();
            r->Member(R::AID) = FirstAccount(context);
            r->Member(R::ProductType) = Field(row, 2);
            r->Member(R::CommID) = Field(row, 3);
            r->Member(R::BS) = Field(row, 4);
            r->Member(R::Qoriginal) = Field(row, 7);
            r->Member(R::Offset) = Field(row, 8);
            r->Member(R::Cond) = Field(row, 9);
            for (int k = 0; k < 7; ++k)
                r->Member(R::TTime + k) = Field(row, 11 + static_cast<size_t>(k));
            r->Member(R::CommID2) = Field(row, 18);
            r->Member(R::BS2) = Field(row, 19);
            cursor_.Add(result, std::move(r));
        }
        SetField(row, 4, CodeToSide(Field(row, 4)));
        SetField(row, 9, CodeToTif(Field(row, 9)));
        SetField(row, 19, CodeToSide(Field(row, 19)));
    }

    int ParseRows(const RAZRowView& root, RAZResult* result) override {
        static const std::vector<ColumnDesc> table = [] {
            TableBuilder t;
            t.Field("IOID", 1).Field("Date", 2).Slots({"Type", "Mode", "IsPreOrder", "UpdateTime", "ProductType", "CommID",
                                              "CommName", "BS", "CommID2", "CommName2", "BS2", "PriceType", "Price",
                                              "CreateTime", "Cond", "Offset", "Qoriginal", "Qcurrent", "Qmatched",
                                              "ConfirmTime", "Code", "CodeMsg", "CanCancel", "CanExecute", "Source",
                                              "OrgID", "AvgPrice", "State", "StateMsg", "CanSuspend"});
            return t.Done();
        }();
        return tsfut::ReadRows(*this, root, result, table.data());
    }

    int OnRowEnd(const RAZRowView&, int, int rowIndex, RAZRowParser* p) override {
        using R = TSFutCondOrderRecord;
        p->SetColumn(0, OrZero(p->GetHidden(1)));
        if (R* r = RecordForRow<R>(p, rowIndex)) {
            r->Member(R::Mode) = p->GetHidden(1);
            r->Member(R::IOID) = p->GetColumn(1);
            r->Member(R::Date) = p->GetColumn(2);
        }
        return 1;
    }
};

RAZ_REGISTER_REQUEST(CPageReq_efIOrderSet, "efIOrderSet.aspx", 1)
