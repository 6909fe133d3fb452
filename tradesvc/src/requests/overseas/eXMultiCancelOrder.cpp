// "eXMultiCancelOrder.aspx" (type 6, sub-commands 2 and 4): cancellations of
// orders of several accounts and markets in one batch.
#include "hkbatch.h"
#include "hkrecords.h"
#include "tshld/razfactory.h"
#include "tsapi/tsstockrecords.h"

namespace {

// Hidden slots of the "S" cancel table.
enum { sMode, sIsPreOrder, sUpdateTime, sType, sCreateTime, sTT, sOT, sClosed, sBS, sStockID, sQoriginal, sPrice,
       sPriceType, sQcurrent, sQnext, sQmatched, sConfirmTime, sCode, sCodeMsg, sCanCancel, sCanModify, sSource,
       sPayType, sAvgPrice, sState, sStateMsg, sCID };
// Hidden slots of the "F" cancel table.
enum { fType, fMode, fIsPreOrder, fUpdateTime, fProductType, fCommID, fCommName, fBS, fCommID2, fCommName2, fBS2,
       fPriceType, fPrice, fCreateTime, fCond, fOffset, fQoriginal, fQcurrent, fQmatched, fConfirmTime, fCode,
       fCodeMsg, fCanCancel, fCanModify, fSource, fOrgID, fAvgPrice, fState, fStateMsg, fODID, fCID };
// Hidden slots of the "HK" cancel table.
enum { hType, hMode };

const std::vector<ColumnDesc>& StockTable() {
    static const std::vector<ColumnDesc> t = HKBuildTable(
        {{"ErrCode", 1}, {"ErrMsg", 2}, {"OrderNo", 4}, {"TDate", 5}, {"OID", 6}},
        {"Mode", "IsPreOrder", "UpdateTime", "Type", "CreateTime", "TT", "OT", "Closed", "BS", "StockID",
         "Qoriginal", "Price", "PriceType", "Qcurrent", "Qnext", "Qmatched", "ConfirmTime", "Code", "CodeMsg",
         "CanCancel", "CanModify", "Source", "PayType", "AvgPrice", "State", "StateMsg", "CID"});
    return t;
}

const std::vector<ColumnDesc>& FuturesTable() {
    static const std::vector<ColumnDesc> t = HKBuildTable(
        {{"ErrCode", 1}, {"ErrMsg", 2}, {"OrderNo", 4}, {"TDate", 5}, {"OID", 6}},
        {"Type", "Mode", "IsPreOrder", "UpdateTime", "ProductType", "CommID", "CommName", "BS", "CommID2",
         "CommName2", "BS2", "PriceType", "Price", "CreateTime", "Cond", "Offset", "Qoriginal", "Qcurrent",
         "Qmatched", "ConfirmTime", "Code", "CodeMsg", "CanCancel", "CanModify", "Source", "OrgID", "AvgPrice",
         "State", "StateMsg", "ODID", "CID"});
    return t;
}

const std::vector<ColumnDesc>& OverseasTable() {
    static const std::vector<ColumnDesc> t = HKBuildTable(
        {{"ErrCode", 1}, {"ErrMsg", 2}, {"OrderNo", 4}, {"TDate", 5}, {"OID", 6}, {"ODID", 8}}, {"Type", "Mode"});
    return t;
}

} // namespace

class eXMultiCancelOrder : public RAZCrossMarketBatch {
public:
    CString GetPageName() const override { return "eXMultiCancelOrder.aspx"; }
    CString GetApiName() const override { return "eXMultiCancelOrder"; }

protected:
    void PrepareRow(RAZTextList& row, const RAZRowContext& context, RAZResult* result) override {
        const int kind = GroupKind(context);
        StoreBatchOrder(result, row, kind);
        ConvertCodes(row, kind);
    }

    int ParseRows(const RAZRowView& root, RAZResult* result) override {
        static const ColumnDesc* const tables[3] = {StockTable().data(), FuturesTable().data(),
                                                    OverseasTable().data()};
        return ParseOrderBlocks(root, result, tables);
    }

    int OnRowEnd(const RAZRowView&, int kind, int rowIndex, RAZRowParser* parser) override {
        if (kind < 1 || kind > 3)
            return 0;
        SetRowFields(parser, kind, rowIndex);
        return FinishRow(kind, rowIndex, parser);
    }

    void StoreBatchOrder(RAZResult* result, const RAZTextList& row, int kind) override {
        if (!result || !result->GetCallerEntry(-1))
            return;
        std::unique_ptr<RAZRecord> record;
        if (kind == 1) {
            static const Copy copies[] = {{0, 1}, {2, 5}, {3, 6}, {4, 9}, {5, 23}, {6, 13}, {7, 7}, {8, 8}, {12, 14}};
            record = std::make_unique<TSOrderRecord>();
            CopyTexts(*record, row, copies, std::size(copies));
        } else if (kind == 2) {
            static const Copy copies[] = {{0, 1}, {2, 5}, {3, 28}, {4, 19}, {6, 6}, {9, 18}};
            record = std::make_unique<RAZFutureOrderRecord>();
            CopyTexts(*record, row, copies, std::size(copies));
            if (const RAZTextList* extras = GetRow(-1)) {
                record->Member(7) = hk::TextAt(*extras, 1);
                record->Member(15) = hk::TextAt(*extras, 2);
            }
        } else if (kind == 3) {
            static const Copy copies[] = {{0, 1}, {2, 5}, {3, 6}, {5, 22}, {11, 29}};
            record = std::make_unique<CTSHKOrderRecord>();
            CopyTexts(*record, row, copies, std::size(copies));
        } else {
            return;
        }
        AppendToEntry(result, std::move(record));
    }

    // The host's codes in the server's letters, in place.
    static void ConvertCodes(RAZTextList& row, int kind) {
        if (kind == 1 || kind == 3)
            hk::ConvertSide(row, 8);
    }

    // The row's outcome fields (F0, F3, F7 and F8 to F10).
    void SetRowFields(RAZRowParser* p, int kind, int j) {
        bool failed = SetOutcome(p);
        RAZRecord* stored = StoredOrder(p->GetResult(), j);
        if (kind == 1) {
            CString type = p->GetHidden(sType);
            if (type.IsEmpty())
                type = hk::OrZero(MemberOr(stored, 14));
            p->SetColumn(3, type);
            p->SetColumn(7, hk::OrZero(p->GetHidden(sMode)));
            SetCodeFields(p, p->GetHidden(sCode), p->GetHidden(sCodeMsg));
        } else if (kind == 2) {
            if (!failed) {
                CString type = p->GetHidden(fType);
                p->SetColumn(3, !type.IsEmpty() ? type : MemberOr(stored, 18));
            }
            p->SetColumn(7, hk::OrZero(p->GetHidden(fMode)));
            SetCodeFields(p, p->GetHidden(fCode), p->GetHidden(fCodeMsg));
        } else {
            if (!failed)
                p->SetColumn(3, hk::OrZero(p->GetHidden(hType)));
            p->SetColumn(7, hk::OrZero(p->GetHidden(hMode)));
        }
    }

    int MergeBatchAnswer(RAZResult* result, int j, RAZRowParser* p, int kind) override {
        if (!result || !result->GetCallerBlock())
            return 0;
        RAZRecord* stored = StoredOrder(result, j);
        if (!stored)
            return 0;
        if (kind == 1) {
            auto* r = dynamic_cast<RAZStockOrderRecord*>(stored);
            if (!r)
                return 0;
            r->Member(2) = p->GetColumn(1);
            r->Member(3) = p->GetColumn(2);
            if (LeadingInt(p->GetColumn(0)) != 0)
                return 1;
            r->Member(34) = p->GetHidden(sMode);
            SplitInto(*r, 32, 33, p->GetHidden(sUpdateTime));
            if (LeadingInt(r->Member(34)) == 1) {
                r->Member(28) = p->GetHidden(sQcurrent);
                SplitInto(*r, 18, 19, p->GetHidden(sCreateTime));
                r->Member(26) = p->GetHidden(sCode);
                r->Member(27) = p->GetHidden(sCodeMsg);
            }
            return 1;
        }
        if (kind == 2) {
            auto* r = dynamic_cast<RAZFutureOrderRecord*>(stored);
            if (!r)
                return 0;
            r->Member(2) = p->GetColumn(1);
            r->Member(3) = p->GetColumn(2);
            if (LeadingInt(p->GetColumn(0)) != 0)
                return 1;
            r->Member(36) = p->GetHidden(fMode);
            SplitInto(*r, 34, 35, p->GetHidden(fUpdateTime));
            if (LeadingInt(r->Member(36)) == 1) {
                r->Member(7) = p->GetHidden(fCommID);
                r->Member(8) = p->GetHidden(fCommName);
                r->Member(15) = p->GetHidden(fCommID2);
                r->Member(16) = p->GetHidden(fCommName2);
                r->Member(31) = p->GetHidden(fQcurrent);
                SplitInto(*r, 23, 24, p->GetHidden(fCreateTime));
                r->Member(38) = p->GetHidden(fCode);
                r->Member(39) = p->GetHidden(fCodeMsg);
            }
            return 1;
        }
        auto* r = dynamic_cast<CTSHKOrderRecord*>(stored);
        if (!r)
            return 0;
        r->Member(2) = p->GetColumn(1);
        r->Member(3) = p->GetColumn(2);
        return 1;
    }
};

RAZ_REGISTER_REQUEST(eXMultiCancelOrder, "eXMultiCancelOrder.aspx", 1)
