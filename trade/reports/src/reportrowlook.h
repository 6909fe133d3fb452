#pragma once
// The look of a report cell that the trade report and the quick report give
// their grids (the grid's XTP_NM_REPORT_GETITEMMETRICS): the new rows flagged
// now in white on dark blue; a selected row of the fills grid with the
// keyboard focus keeps its own colours (the focused cell of the focused row
// keeps the selection's).
#include "kit/xtpreportdefs.h"
#include "kit/xtpreportpaintmanager.h"
#include "kit/xtpreportrow.h"
#include "qvreport/qvreport.h"
#include "qvreport/stocktraderec.h"
#include "trade/reports/reportcontroller.h"

// Core: a report core with GetOrdersGrid, GetFillsGrid and IsRowFlagged.
// FALSE for another notification or another window's.
template <class Core> BOOL ApplyReportRowColours(Core& core, NMHDR* hdr) {
    if (!hdr || hdr->code != static_cast<UINT>(XTP_NM_REPORT_GETITEMMETRICS))
        return FALSE;
    CDatReportCtrl* grid = hdr->hwndFrom == core.GetOrdersGrid().GetSafeHwnd()  ? &core.GetOrdersGrid()
                           : hdr->hwndFrom == core.GetFillsGrid().GetSafeHwnd() ? &core.GetFillsGrid()
                                                                                 : nullptr;
    auto* nm = reinterpret_cast<XTP_NM_REPORTITEMMETRICS*>(hdr);
    if (!grid || !nm->pDrawArgs || !nm->pItemMetrics || !nm->pDrawArgs->pRow)
        return FALSE;
    XTP_REPORTRECORDITEM_METRICS& m = *nm->pItemMetrics;
    CXTPReportRow* row = nm->pDrawArgs->pRow;
    const int tag = grid == &core.GetFillsGrid() ? REPORT_GRID_FILLS : REPORT_GRID_ORDERS;
    if (dynamic_cast<CStockTradeRec*>(row->GetRecord()) && core.IsRowFlagged(tag, row->GetIndex())) {
        m.clrForeground = RGB(0xFF, 0xFF, 0xFF);
        m.clrBackground = RGB(0x0A, 0x24, 0x6A);
    }
    if (tag == REPORT_GRID_FILLS && row->IsSelected() && ::GetFocus() == grid->GetSafeHwnd()) {
        CXTPReportPaintManager* pm = grid->GetPaintManager();
        if (!pm)
            return TRUE;
        const bool focusedCell = grid->IsFocusSubItems() && row == grid->GetFocusedRow() &&
                                 nm->pDrawArgs->pColumn == grid->GetFocusedColumn();
        if (focusedCell) {
            pm->m_clrHighlight.SetCustomValue(CLR_NONE);
            pm->m_clrHighlightText.SetCustomValue(CLR_NONE);
        } else {
            pm->m_clrHighlight.SetCustomValue(m.clrBackground != XTP_REPORT_COLOR_DEFAULT ? m.clrBackground
                                                                                           : pm->m_clrBackground.GetValue());
            pm->m_clrHighlightText.SetCustomValue(m.clrForeground != XTP_REPORT_COLOR_DEFAULT
                                                      ? m.clrForeground
                                                      : pm->m_clrWindowText.GetValue());
        }
    }
    return TRUE;
}
