// "eXMultiOrder.aspx" (type 6, sub-commands 1 and 3): new orders of several
// accounts and markets in one batch.
#include "hkbatch.h"
#include "hkrecords.h"
#include "tshld/razfactory.h"
#include "tsapi/tsstockrecords.h"

#include <cstdio>

namespace {

// Hidden slots of the "S" table.
enum { sMode, sIsPreOrder, sUpdateTime, sType, sCreateTime, sTT, sOT, sClosed, sBS, sStockID, sQoriginal, sPrice,
       sPriceType, sQcurrent, sQnext, sQmatched, sConfirmTime, sCode, sCodeMsg, sCanCancel, sCanModify, sSource,
       sPayType, sAvgPrice, sState, sStateMsg, sPromoteBroker, sCID };
// Hidden slots of the "F" table.
enum { fType, fMode, fIsPreOrder, fUpdateTime, fProductType, fCommID, fCommName, fBS, fCommID2, fCommName2, fBS2,
       fPriceType, fPrice, fCreateTime, fCond, fOffset, fQoriginal, fQcurrent, fQmatched, fConfirmTime, fCode,
       fCodeMsg, fCanCancel, fCanModify, fSource, fOrgID, fAvgPrice, fState, fStateMsg, fCID };
// Hidden slots of the "HK" table.
enum { hType, hMode };

const std::vector<ColumnDesc>& StockTable() {
    static const std::vector<ColumnDesc> t = HKBuildTable(
        {{"ErrCode", 1}, {"ErrMsg", 2}, {"OrderNo", 4}, {"TDate", 5}, {"OID", 6}},
        {"Mode", "IsPreOrder", "UpdateTime", "Type", "CreateTime", "TT", "OT", "Closed", "BS", "StockID",
         "Qoriginal", "Price", "PriceType", "Qcurrent", "Qnext", "Qmatched", "ConfirmTime", "Code", "CodeMsg",
         "CanCancel", "CanModify", "Source", "PayType", "AvgPrice", "State", "StateMsg", "PromoteBroker", "CID"});
    return t;
}

const std::vector<ColumnDesc>& FuturesTable() {
    static const std::vector<ColumnDesc> t = HKBuildTable(
        {{"ErrCode", 1}, {"ErrMsg", 2}, {"OrderNo", 4}, {"TDate", 5}, {"OID", 6}},
        {"Type", "Mode", "IsPreOrder", "UpdateTime", "ProductType", "CommID", "CommName", "BS", "CommID2",
         "CommName2", "BS2", "PriceType", "Price", "CreateTime", "Cond", "Offset", "Qoriginal", "Qcurrent",
         "Qmatched", "ConfirmTime", "Code", "CodeMsg", "CanCancel", "CanModify", "Source", "OrgID", "AvgPrice",
         "State", "StateMsg", "CID"});
    return t;
}

const std::vector<ColumnDesc>& OverseasTable() {
    // Note: order id in F5 and trade date in F6 here.
    static const std::vector<ColumnDesc> t =
        HKBuildTable({{"ErrCode", 1}, {"ErrMsg", 2}, {"OrderNo", 4}, {"OID", 5}, {"TDate", 6}}, {"Type", "Mode"});
    return t;
}

} // namespace

class eXMultiOrder : public RAZCrossMarketBatch {
public:
    CString GetPageName() const override { return "eXMultiOrder.aspx"; }
    CString GetApiName() const override { return "eXMultiOrder"; }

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
            static const Copy copies[] = {{0, 1}, {2, 6}, {3, 9}, {4, 8}, {5, 7}, {6, 12}, {8, 11}, {10, 25}};
            record = std::make_unique<TSOrderRecord>();
            CopyTexts(*record, row, copies, std::size(copies));
            if (hk::TextAt(row, 2) == "5") {
                record->Member(36) = hk::TextAt(row, 11);
                record->Member(30) = hk::TextAt(row, 12);
            }
            // Quantities of board-lot trade types are in lots: the copy keeps shares.
            int tradeType = LeadingInt(record->Member(6));
            if (tradeType == 0 || tradeType == 2) {
                long long shares = static_cast<long long>(LeadingInt(record->Member(12))) *
                                   static_cast<long long>(GetLotSize(1, record->Member(7)));
                char buf[32];
                std::snprintf(buf, sizeof buf, "%lld", shares);
                record->Member(12) = buf;
            }
        } else if (kind == 2) {
            static const Copy copies[] = {{0, 1}, {2, 6},  {3, 7},   {4, 9},   {5, 10},  {6, 11},
                                          {7, 12}, {8, 13}, {9, 14}, {10, 15}, {11, 17}, {13, 30}};
            record = std::make_unique<RAZFutureOrderRecord>();
            CopyTexts(*record, row, copies, std::size(copies));
        } else if (kind == 3) {
            static const Copy copies[] = {{0, 1}, {1, 5}, {2, 6}};
            record = std::make_unique<CTSHKOrderRecord>();
            CopyTexts(*record, row, copies, std::size(copies));
        } else {
            return;
        }
        AppendToEntry(result, std::move(record));
    }

    // The host's codes in the server's letters, in place.
    static void ConvertCodes(RAZTextList& row, int kind) {
        if (kind == 1 || kind == 3) {
            hk::ConvertSide(row, 4);
        } else if (kind == 2) {
            hk::ConvertSide(row, 4);
            if (row.size() > 9)
                row[9] = CodeToTif(row[9]);
            if (row.size() > 11 && !row[11].IsEmpty())
                row[11] = CodeToSide(row[11]);
        }
    }

    // The row's outcome fields (F0, F3, F7 and F8 to F10).
    void SetRowFields(RAZRowParser* p, int kind, int) {
        bool failed = SetOutcome(p);
        if (kind == 1) {
            CString type = p->GetHidden(sType);
            p->SetColumn(3, !type.IsEmpty() ? type : CString(hk::IsYes(p->GetHidden(sIsPreOrder)) ? "1" : "0"));
            p->SetColumn(7, hk::OrZero(p->GetHidden(sMode)));
            SetCodeFields(p, p->GetHidden(sCode), p->GetHidden(sCodeMsg));
        } else if (kind == 2) {
            if (!failed) {
                CString type = p->GetHidden(fType);
                p->SetColumn(3, !type.IsEmpty() ? type : CString(hk::IsYes(p->GetHidden(fIsPreOrder)) ? "1" : "0"));
            }
            p->SetColumn(7, hk::OrZero(p->GetHidden(fMode)));
            SetCodeFields(p, p->GetHidden(fCode), p->GetHidden(fCodeMsg));
        } else {
            if (!failed && !p->GetHidden(hType).IsEmpty())
                p->SetColumn(3, p->GetHidden(hType));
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
            r->Member(14) = p->GetColumn(3);
            r->Member(13) = p->GetColumn(4);
            r->Member(5) = p->GetColumn(5);
            r->Member(23) = p->GetColumn(6);
            SplitInto(*r, 18, 19, p->GetHidden(sCreateTime));
            if (LeadingInt(r->Member(34)) == 1) {
                r->Member(15) = p->GetHidden(sQmatched);
                r->Member(16) = DiffText(p->GetHidden(sQoriginal), p->GetHidden(sQnext));
                r->Member(17) = YesFlags4(p->GetHidden(sCanCancel), p->GetHidden(sCanModify), "", "");
                SplitInto(*r, 18, 19, p->GetHidden(sCreateTime));
                r->Member(21) = p->GetHidden(sState);
                r->Member(22) = p->GetHidden(sStateMsg);
                r->Member(20) = TestStatusSetA(r->Member(21));
                r->Member(24) = p->GetHidden(sSource);
                r->Member(26) = p->GetHidden(sCode);
                r->Member(27) = p->GetHidden(sCodeMsg);
                r->Member(28) = p->GetHidden(sQcurrent);
                r->Member(29) = DiffText(r->Member(28), r->Member(15));
                r->Member(30) = p->GetHidden(sPayType);
                r->Member(31) = p->GetHidden(sAvgPrice);
                SplitInto(*r, 32, 33, p->GetHidden(sUpdateTime));
                r->Member(10) = p->GetHidden(sPriceType);
                r->Member(11) = p->GetHidden(sPrice);
                r->Member(25) = p->GetHidden(sCID);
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
            r->Member(18) = p->GetColumn(3);
            r->Member(19) = p->GetColumn(4);
            r->Member(5) = p->GetColumn(5);
            r->Member(28) = p->GetColumn(6);
            SplitInto(*r, 23, 24, p->GetHidden(fCreateTime));
            if (LeadingInt(r->Member(36)) == 1) {
                r->Member(8) = p->GetHidden(fCommName);
                r->Member(16) = p->GetHidden(fCommName2);
                r->Member(20) = p->GetHidden(fQmatched);
                r->Member(21) = DiffText(p->GetHidden(fQoriginal), p->GetHidden(fQcurrent));
                r->Member(22) = YesFlags4(p->GetHidden(fCanCancel), p->GetHidden(fCanModify), "", "");
                SplitInto(*r, 23, 24, p->GetHidden(fCreateTime));
                r->Member(26) = p->GetHidden(fState);
                r->Member(27) = p->GetHidden(fStateMsg);
                r->Member(25) = TestStatusSetA(r->Member(26));
                r->Member(29) = p->GetHidden(fSource);
                r->Member(31) = p->GetHidden(fQcurrent);
                r->Member(32) = DiffText(r->Member(31), r->Member(20));
                r->Member(33) = p->GetHidden(fAvgPrice);
                SplitInto(*r, 34, 35, p->GetHidden(fUpdateTime));
                r->Member(10) = p->GetHidden(fPriceType);
                r->Member(11) = p->GetHidden(fPrice);
                r->Member(38) = p->GetHidden(fCode);
                r->Member(39) = p->GetHidden(fCodeMsg);
                r->Member(30) = p->GetHidden(fCID);
            }
            return 1;
        }
        // Overseas copies take the server's verdict on the order only.
        auto* r = dynamic_cast<CTSHKOrderRecord*>(stored);
        if (!r)
            return 0;
        r->Member(2) = p->GetColumn(1);
        r->Member(3) = p->GetColumn(2);
        return 1;
    }
};

RAZ_REGISTER_REQUEST(eXMultiOrder, "eXMultiOrder.aspx", 1)
