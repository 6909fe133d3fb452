/*
 * Lays out and writes the action rows of an order: ActionTable sends the columns to detail work
 * slots, and WriteActionFields moves a part of them into the detail fields.
 */
#include "stockqueries.h"

namespace tsstock {

// The names stand in the order of ActionSlot, whose constants are the slot numbers.
const ColumnDesc* ActionTable() {
    static const std::vector<ColumnDesc> table =
        TableBuilder()
            .Slots({"Action", "CreateTime", "Qcancel", "Qcurrent", "ODID", "TDate", "TT", "StockID", "BS", "OT",
                    "Price", "Qmatched", "OrderNo", "MatchTime", "Fee", "Tax", "OID", "OMID", "CID", "Source",
                    "ConfirmTime"})
            .Done();
    return table.data();
}

ActionFields WriteActionFields(RAZRowParser* p, bool withMatchTime) {
    ActionFields a;
    a.action = p->GetDetailHidden(dAction);
    // Normalised in place before it is written, so field 0 and the returned action are the same
    // text.
    RAZRequest::CheckCodeSetB(a.action);
    p->SetDetailColumn(0, a.action);
    // A creation time that does not split leaves fields 1 and 2 unwritten, whereas the confirm
    // fields 9 and 10 are written either way.
    if (SplitInto(p->GetDetailHidden(dCreateTime), a.createDate, a.createTime)) {
        p->SetDetailColumn(1, a.createDate);
        p->SetDetailColumn(2, a.createTime);
    }
    p->SetDetailColumn(3, p->GetDetailHidden(dQcancel));
    p->SetDetailColumn(4, p->GetDetailHidden(dQcurrent));
    p->SetDetailColumn(5, p->GetDetailHidden(dPrice));
    p->SetDetailColumn(6, p->GetDetailHidden(dQmatched));
    p->SetDetailColumn(7, p->GetDetailHidden(dCID));
    p->SetDetailColumn(8, p->GetDetailHidden(dSource));
    SplitInto(p->GetDetailHidden(dConfirmTime), a.confirmDate, a.confirmTime);
    p->SetDetailColumn(9, a.confirmDate);
    p->SetDetailColumn(10, a.confirmTime);
    if (withMatchTime)
        p->SetDetailColumn(11, p->GetDetailHidden(dMatchTime));
    return a;
}

} // namespace tsstock
