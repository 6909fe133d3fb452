#pragma once
// The two lists of withdrawal applications (the day's and the history) share
// their layout but for the positions of their last fields.
#include "futcommon.h"

class TSFutWithdrawList : public TSFutQuery {
public:
    TSFutWithdrawList(const char* page, bool history) : page_(page), history_(history) {}
    CString GetPageName() const override { return page_; }

protected:
    int ParseRows(const RAZRowView& root, RAZResult* result) override {
        static const std::vector<ColumnDesc> today = Table(false);
        static const std::vector<ColumnDesc> history = Table(true);
        return tsfut::ReadRows(*this, root, result, history_ ? history.data() : today.data());
    }

    int OnRowEnd(const RAZRowView&, int, int, RAZRowParser* p) override {
        CString date, time;
        tsfut::SplitInto(p->GetHidden(0), date, time);
        p->SetColumn(2, date);
        p->SetColumn(3, time);
        p->SetColumn(13, tsfut::YesFlag(p->GetHidden(1)));
        p->SetColumn(history_ ? 18 : 17, tsfut::Int(p->GetHidden(2)) == 4 ? "0" : "1");
        return 1;
    }

private:
    static std::vector<ColumnDesc> Table(bool history) {
        tsfut::TableBuilder t;
        t.Fields({"AID", "TDate"}, 0).Fields({"OID", "WD", "Amount", "Currency", "BankNo", "BankAccount", "Status",
                                             "Type", "TTime"},
                                            4);
        if (history)
            t.Field("BankName", 14).Field("Action", 15).Field("CID", 16).Field("Source", 17).Field("Code", 19).Field("CodeMsg", 20);
        else
            t.Field("CID", 14).Field("Source", 15).Field("Action", 16).Field("Code", 18).Field("CodeMsg", 19);
        t.Slots({"CreateTime", "CanModify", "State"});
        return t.Done();
    }

    const char* page_;
    bool history_;
};
