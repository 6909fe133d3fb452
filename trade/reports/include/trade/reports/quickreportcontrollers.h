#pragma once
// The data controllers of the quick report's grids: one per market and grid,
// each the twin of a trade-report controller. They send the same queries and
// read the same answers; what differs is that their rows are built for the
// quick report (working orders in the state colour of the grid's scheme),
// that a few columns sort by other keys, that the stock orders' detail
// button keeps the state it was built with, and that the stock order grid
// shows its first row after merging the orders a notice lists. A tip is
// the cell of the own grid at the point, whatever window the hit was in.
#include "trade/reports/reportcontroller.h"

class CQuickStockOrderController : public CStockOrderController {
public:
    using CStockOrderController::CStockOrderController;
    // The detail column (18) is not prepared per row: its button stays as built.
    int GetRowAction(int row, int column, int button, CActionArg* entry) override;

protected:
    BOOL TakesTipOfAnyWindow() const override { return TRUE; }
    // Each merged listed order: repopulated first, then shown from the top.
    BOOL ScrollsAfterRepopulate() const override { return TRUE; }
    CQuickQueryRow* MakeTemplate() override;
    ReportSortKey GetSortKey(const CReportOrder& order, int column) const override;
};

class CQuickFutOptOrderController : public CFutOptOrderController {
public:
    using CFutOptOrderController::CFutOptOrderController;

protected:
    BOOL TakesTipOfAnyWindow() const override { return TRUE; }
    CQuickQueryRow* MakeTemplate() override;
};

class CQuickHKOrderController : public CHKOrderController {
public:
    using CHKOrderController::CHKOrderController;

protected:
    BOOL TakesTipOfAnyWindow() const override { return TRUE; }
    CQuickQueryRow* MakeTemplate() override;
    // Column 19 keeps the state its row was built with, whatever the order.
    BOOL GetOrderCellCheck(const CReportOrder&, int) const override { return FALSE; }
};

class CQuickStockMatchController : public CStockMatchController {
public:
    using CStockMatchController::CStockMatchController;

protected:
    BOOL TakesTipOfAnyWindow() const override { return TRUE; }
    CQuickQueryRow* MakeTemplate() override;
};

class CQuickFutOptMatchController : public CFutOptMatchController {
public:
    using CFutOptMatchController::CFutOptMatchController;
    // A sorted view without the row's record numbers it by its record.
    int GetRecordIndex(int row) const override {
        const int n = CFutOptMatchController::GetRecordIndex(row);
        return n >= 0 ? n : RecordOfRow(row, nullptr);
    }

protected:
    BOOL TakesTipOfAnyWindow() const override { return TRUE; }
    CQuickQueryRow* MakeTemplate() override;
    ReportSortKey GetSortKey(const CReportOrder& order, int column) const override;
};

class CQuickHKMatchController : public CHKMatchController {
public:
    using CHKMatchController::CHKMatchController;

protected:
    BOOL TakesTipOfAnyWindow() const override { return TRUE; }
    CQuickQueryRow* MakeTemplate() override;
    ReportSortKey GetSortKey(const CReportOrder& order, int column) const override;
};
