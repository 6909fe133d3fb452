// The chart's bars and indicator values for the spreadsheet export.
#include "chart/tachartwnd.h"

#include "chart/taobj.h"
#include "chartwndutil.h"
#include "qvstock/stockkey.h"
#include "win32/ole.h"

// The four outputs are written only after the export has succeeded, so on FALSE the caller's
// values are unchanged.
BOOL CTAChartWnd::GetExportData(CString& name, COleSafeArray& data, int& rows, int& columns) {
    CStockKey* key = GetStockKey();
    if (!m_engine || !key) return FALSE;
    int r = 0;
    int c = 0;
    COleSafeArray table;
    if (!m_engine->ExportToSafeArray(&table, &r, &c, key) || r <= 0 || c <= 0) return FALSE;
    CString title = key->GetID();
    const CString freq = chartwnd::FreqTitleText(m_engine->GetFrequency(key));
    // The name is the symbol's ID, followed by a space and the frequency text if there is one.
    if (!freq.IsEmpty()) title += " " + freq;
    name = title;
    data = table;
    rows = r;
    columns = c;
    return TRUE;
}
