// The number cell with underlined links.
#include "trade/reports/linknumberitem.h"

#include "kit/xtpreportcontrol.h"
#include "kit/xtpreportpaintmanager.h"
#include "kit/xtpreportrecorditem.h"

IMPLEMENT_DYNAMIC(CReportRecordItemLinkNumber, CReportRecordItemNumber)

CReportRecordItemLinkNumber::CReportRecordItemLinkNumber() : CReportRecordItemNumber(0, -1, "", "", 0) {}

void CReportRecordItemLinkNumber::OnDrawCaption(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs,
                                                XTP_REPORTRECORDITEM_METRICS* pMetrics) {
    CReportRecordItemNumber::OnDrawCaption(pDrawArgs, pMetrics);
    if (!pDrawArgs || !pDrawArgs->pDC || !pDrawArgs->pControl)
        return;
    CXTPReportPaintManager* paint = pDrawArgs->pControl->GetPaintManager();
    CXTPReportHyperlinks* links = GetHyperlinksCount() > 0 ? GetHyperlinks() : nullptr;
    if (!paint || !links)
        return;
    const COLORREF colour = paint->m_clrHyperlink;
    for (int i = 0; i < links->GetSize(); ++i) {
        const CXTPReportHyperlink* link = links->GetAt(i);
        if (!link)
            continue;
        const CRect& spot = link->m_rcHyperSpot;
        paint->DrawHorizontalLine(pDrawArgs->pDC, spot.left, spot.bottom, spot.Width(), colour);
    }
}
