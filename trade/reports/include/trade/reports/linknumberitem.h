#pragma once
// CReportRecordItemLinkNumber: the number cell of the report grids whose
// links are underlined once more, under the bottom edge of each link's
// drawn place, in the grid's link colour (the holding rows' quantity and
// amount links).
#include "qvreport/datrecitem.h"

class CReportRecordItemLinkNumber : public CReportRecordItemNumber {
    DECLARE_DYNAMIC(CReportRecordItemLinkNumber)
public:
    // Value 0, decimals as needed, no prefix or suffix, no separators: the
    // owner stores the value afterwards.
    CReportRecordItemLinkNumber();
    void OnDrawCaption(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs, XTP_REPORTRECORDITEM_METRICS* pMetrics) override;
};
