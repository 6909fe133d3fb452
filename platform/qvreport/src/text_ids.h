#pragma once
// String resources of the report library.
constexpr UINT IDS_QVREPORT_BUY = 41500;
constexpr UINT IDS_QVREPORT_SELL = 41501;
constexpr UINT IDS_QVREPORT_MARKET = 41502;
constexpr UINT IDS_QVREPORT_LIMIT = 41503;
constexpr UINT IDS_QVREPORT_NOITEMS = 41504;

// Helper shared by the sources: the decimals a spin cell shows (-1 others).
class CXTPReportRecordItem;
int DatSpinDecimals(CXTPReportRecordItem* pItem);
