// The quick report's data controllers.
#include "trade/reports/quickreportcontrollers.h"

#include "qvreport/datreportctrl.h"

namespace {

HWND HostOf(IReportOwner* owner) { return owner ? owner->GetOwnerHwnd() : nullptr; }

constexpr int kStockDetailColumn = 18;

} // namespace

// ---- stock orders

CQuickQueryRow* CQuickStockOrderController::MakeTemplate() {
    return new CQuickStockAuthQuery(new CReportOrder, HostOf(m_pOwner), FALSE);
}

ReportSortKey CQuickStockOrderController::GetSortKey(const CReportOrder& order, int column) const {
    // The order date and the dealer columns have no key of their own here.
    if (column == 15 || column == 17)
        return SortTime(0);
    return CStockOrderController::GetSortKey(order, column);
}

int CQuickStockOrderController::GetRowAction(int row, int column, int button, CActionArg* entry) {
    if (column == kStockDetailColumn)
        return button == 0 ? 1 : 0;
    return CStockOrderController::GetRowAction(row, column, button, entry);
}

CQuickQueryRow* CQuickStockMatchController::MakeTemplate() {
    return new CQuickStockMatchQuery(new CReportOrder, HostOf(m_pOwner), FALSE);
}

// ---- futures and options

CQuickQueryRow* CQuickFutOptOrderController::MakeTemplate() {
    return new CQuickFutOptAuthQuery(new CReportOrder, HostOf(m_pOwner), FALSE);
}

CQuickQueryRow* CQuickFutOptMatchController::MakeTemplate() {
    return new CQuickFutOptMatchQuery(new CReportOrder, HostOf(m_pOwner), FALSE);
}

ReportSortKey CQuickFutOptMatchController::GetSortKey(const CReportOrder& order, int column) const {
    if (column == 7)   // currency
        return SortTime(0);
    return CFutOptMatchController::GetSortKey(order, column);
}

// ---- overseas

CQuickQueryRow* CQuickHKOrderController::MakeTemplate() {
    return new CQuickOverseasAuthQuery(new CReportOrder, HostOf(m_pOwner), FALSE);
}

CQuickQueryRow* CQuickHKMatchController::MakeTemplate() {
    return new CQuickOverseasMatchQuery(new CReportOrder, HostOf(m_pOwner), FALSE);
}

ReportSortKey CQuickHKMatchController::GetSortKey(const CReportOrder& order, int column) const {
    switch (column) {
    case 11: return SortInt(order.FillKind);   // the kind the column shows
    case 12: return SortTime(0);               // source
    default: return CHKMatchController::GetSortKey(order, column);
    }
}
