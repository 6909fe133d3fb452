#pragma once
// The report library's set-up and the settings it shares with every grid:
// the active trading service's report configuration, the main windows'
// colour schemes and the broker type.
#include "qvreport/customheader.h"
#include "qvreport/datrecitem.h"
#include "qvreport/datreportcol.h"
#include "qvreport/datreportctrl.h"
#include "qvreport/paintmgr.h"
#include "qvreport/qtladder.h"
#include "qvreport/qtreport.h"
#include "qvreport/stocktraderec.h"

class COrder;
class CMarketInfo;
struct QvReportColors;

// What the report and trade-view libraries ask of a trading service's
// presentation settings; the program's per-service configuration implements
// it. The order of the operations is fixed.
class IActReportConfig {
public:
    virtual ~IActReportConfig() = default;
    virtual int GetTradeDefaultValue() = 0;
    virtual int GetViewSettingValue(WORD wViewKey, int nIndex) = 0;
    virtual CString GetViewSettingText(WORD wViewKey, int nIndex) = 0;
    virtual DWORD GetActReportFlags(int nListNo, int nCode) = 0;
    virtual BOOL ResolveMarketInfo(COrder* pOrder, BOOL bSetTradeType) = 0;
    virtual BOOL FindMarketByCode(LPCTSTR lpszCode, CMarketInfo* pOut) = 0;
    virtual BOOL FindMarketByTradeType(int nTT, CMarketInfo* pOut) = 0;
    virtual BOOL ResolveCurrencyName(COrder* pOrder) = 0;
    virtual BOOL ResolveExchangeName(COrder* pOrder) = 0;
    virtual BOOL GetSourceName(WORD wSourceType, char cCode, CString& strOut) = 0;
};

// Once at start-up: registers the library's classes (columns, paint managers,
// grid) for creation by name and sets the library's defaults. Safe to call
// again.
BOOL qvReportInit();
BOOL IsQvReportInit();

// The active trading service's configuration (null: none). Not owned.
void QVSetReportConfigUtil(IActReportConfig* pConfig);
IActReportConfig* QVGetReportConfigUtil();

// The report colours of a main window (not owned; null removes them).
void SetQvColorSet(HWND hMainWnd, const QvReportColors* pColors);
const QvReportColors* GetQvColorSet(HWND hMainWnd);

// The broker type of the active service (0 unknown).
void ReportSetBrokerType(int nType);
int ReportGetBrokerType();
