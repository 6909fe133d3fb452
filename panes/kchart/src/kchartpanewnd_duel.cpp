// CKChartPaneWnd: the compare symbol of the two-symbol chart and the symbols
// its titles hand to the page.
#include "panes/kchart/kchartpanewnd.h"

#include "chart/kchartmodedata.h"
#include "chart/tabasewnd.h"
#include "common/symbol/symbolinput.h"
#include "pages/view/paneservices.h"
#include "qvsymbol/qvsymbol.h"

void CKChartPaneWnd::OnCompareSymbolCommand() {
    CKChartModeData* data = GetChartModeData();
    if (!data) return;
    CString symbol;
    if (!ResolveSymbolInput(GetSafeHwnd(), CString(), symbol)) return;
    symbol.Trim();
    if (symbol.IsEmpty()) return;
    data->SetCompareSymbol(symbol);
    // Choosing a compare symbol shows the comparison.
    if (data->GetMainChartType(data->GetFreqType()) != 4) {
        SendMessage(WM_COMMAND, CommandOfChartType(4), 0);
        return;
    }
    FillViewSettings();
    if (m_chart) m_chart->OnSymbolChanged();
}

void CKChartPaneWnd::LinkChartSymbol(const CString& id, BOOL openPage) {
    if (id.IsEmpty()) return;
    if (!openPage) {
        NotifyPageSymbol(id, FALSE, TRUE, CString(), -1);
        return;
    }
    // A double click on a title: the main frame opens the symbol's page.
    if (m_key && id == CString(m_key->GetID())) {
        OpenSymbolAction(m_key, GetSymbolList());
        return;
    }
    CListID* list = GetSymbolList();
    RequestMainFrameAction(kOpenSymbolPageAction,
                           JoinSymbolAndList(id, list && list->GetType() != 5 ? list->ToString() : CString()));
}

BOOL CKChartPaneWnd::OpenSymbolAction(CStockKey* key, CListID* list) {
    const CString text = BuildSymbolText(key, list, TRUE);
    return !text.IsEmpty() && RequestMainFrameAction(kOpenSymbolPageAction, text);
}
