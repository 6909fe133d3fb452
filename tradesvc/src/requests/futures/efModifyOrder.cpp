// "efModifyOrder.aspx" (type 4, sub-commands 2 and 48): changes or cancels a
// working futures or options order. The host gets a TSFutOrderRecord for the
// order (its commodity codes from the host's extra item of the same
// position); the page gets the time in force (field 13) as its letter.
#include "futcommon.h"

using tsfut::CodeOk;
using tsfut::Field;
using tsfut::FirstAccount;
using tsfut::Int;
using tsfut::OrZero;
using tsfut::SetField;
using tsfut::SplitInto;
using tsfut::TableBuilder;

namespace {

enum Slot : int {
    kMode = 0,
    kIsPreOrder,
    kUpdateTime,
    kProductType,
    kCommID,
    kCommName,
    kBS,
    kCommID2,
    kCommName2,
    kBS2,
    kPriceType,
    kPrice,
    kCreateTime,
    kCond,
    kOffset,
    kQoriginal,
    kQcurrent,
    kQmatched,
    kConfirmTime,
    kCode,
    kCodeMsg,
    kCanCancel,
    kCanModify,
    kSource,
    kOrgID,
    kAvgPrice,
    kState,
    kStateMsg,
    kCID,
    kOrgPrice,
    kOrgPriceType,
    kOrgCond,
};

} // namespace

class CPageReq_efModifyOrder : public TSStockTradeRequest {
public:
    CString GetPageName() const override { return "efModifyOrder.aspx"; }
    CString GetApiName() const override { return "efModifyOrder"; }

protected:
    void BuildItem(RAZTextList& row, const RAZRowContext& context, RAZResult* result) override {
        using R = TSFutOrderRecord;
        if (TSGetRecordList(result)) {
            auto r = std::make_unique<R>();
            r->Member(R::AID) = FirstAccount(context);
            r->Member(R::TDate) = Field(row, 1);
            r->Member(R::OID) = Field(row, 2);
            r->Member(R::OrderNo) = Field(row, 3);
            r->Member(R::Qoriginal) = Field(row, 4);
            r->Member(R::ProductType) = Field(row, 5);
            r->Member(R::Qcurrent) = Field(row, 6);
            r->Member(R::Qmatched) = Field(row, 7);
            r->Member(R::Type) = Field(row, 8);
            if (Field(row, 0) == "2") {
                r->Member(R::PriceType) = Field(row, 11);
                r->Member(R::Price) = Field(row, 12);
                r->Member(R::Cond) = Field(row, 13);
            }
            const RAZTextList* extra = GetRow(-1);
            if (extra && extra->size() >= 2) {
                r->Member(R::CommID) = (*extra)[0];
                r->Member(R::CommID2) = (*extra)[1];
            }
            cursor_.Add(result, std::move(r));
        }
        SetField(row, 13, CodeToTif(Field(row, 13)));
    }

    int ParseRows(const RAZRowView& root, RAZResult* result) override {
        static const std::vector<ColumnDesc> table = [] {
            TableBuilder t;
            t.Field("OrderNo", 1).Field("TDate", 2).Field("OID", 3);
            t.Slots({"Mode", "IsPreOrder", "UpdateTime", "ProductType", "CommID", "CommName", "BS", "CommID2",
                     "CommName2", "BS2", "PriceType", "Price", "CreateTime", "Cond", "Offset", "Qoriginal",
                     "Qcurrent", "Qmatched", "ConfirmTime", "Code", "CodeMsg", "CanCancel", "CanModify", "Source",
                     "OrgID", "AvgPrice", "State", "StateMsg", "CID", "OrgPrice", "OrgPriceType", "OrgCond"});
            return t.Done();
        }();
        return tsfut::ReadRows(*this, root, result, table.data());
    }

    int OnRowEnd(const RAZRowView&, int, int rowIndex, RAZRowParser* p) override {
        using R = TSFutOrderRecord;
        R* r = RecordForRow<R>(p, rowIndex);
        // The answer carries no order type: the one the host gave stands.
        p->SetColumn(0, r && !r->Member(R::Type).IsEmpty() ? r->Member(R::Type) : CString("0"));
        if (r) {
            r->Member(R::Mode) = p->GetHidden(kMode);
            r->Member(R::Type) = p->GetColumn(0);
            SplitInto(p->GetHidden(kUpdateTime), r->Member(R::UpdateDate), r->Member(R::UpdateClock));
            if (Int(r->Member(R::Mode)) == 1) {
                r->Member(R::CommID) = p->GetHidden(kCommID);
                r->Member(R::CommName) = p->GetHidden(kCommName);
                r->Member(R::CommID2) = p->GetHidden(kCommID2);
                r->Member(R::CommName2) = p->GetHidden(kCommName2);
                r->Member(R::Qcurrent) = p->GetHidden(kQcurrent);
                r->Member(R::PriceType) = p->GetHidden(kPriceType);
                r->Member(R::Price) = p->GetHidden(kPrice);
                r->Member(R::Cond) = p->GetHidden(kCond);
                r->Member(R::OrgPrice) = p->GetHidden(kOrgPrice);
                SplitInto(p->GetHidden(kCreateTime), r->Member(R::CreateDate), r->Member(R::CreateClock));
                r->Member(R::Code) = p->GetHidden(kCode);
                r->Member(R::CodeMsg) = p->GetHidden(kCodeMsg);
            }
        }
        p->SetColumn(4, OrZero(p->GetHidden(kMode)));
        p->SetColumn(5, CodeOk(p->GetHidden(kCode)));
        p->SetColumn(6, p->GetHidden(kCode));
        p->SetColumn(7, p->GetHidden(kCodeMsg));
        return 1;
    }
};

RAZ_REGISTER_REQUEST(CPageReq_efModifyOrder, "efModifyOrder.aspx", 1)
