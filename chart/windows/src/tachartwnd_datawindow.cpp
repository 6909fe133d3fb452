// The K-line chart window as the data inspector's host: the lines of the
// inspected bar and the news of the inspected position for its pane.
#include "chart/datawindowitem.h"
#include "chart/tachartwnd.h"
#include "chart/taobj.h"
#include "qvstock/stockkey.h"
#include "resources/strings.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// The label of the inspector's symbol row, which the bar's prices follow.
constexpr UINT kSymbolRowLabel = 39016;

} // namespace

int CTAChartWnd::InspectAt(int area, const ToolPoint& pt, InspectItem* items, int max) {
    CStockKey* key = GetStockKey();
    if (!items || max <= 0 || !key || !m_engine->GetPriceSeries()) return 0;
    // Adjusted weeks and months of these symbols have no values to show.
    const int freq = GetFreq();
    if (key->GetSymbolType() == 6 && key->GetSubType() == 1 && (freq == 12 || freq == 13)) return 0;
    // The news area follows the inspected bar.
    if (KChartViewSettings* s = GetModeData(); s && s->IsSubChartShown(kTANewsSlot)) RefreshNews(FALSE);
    std::vector<CString> rows;
    const int written = m_engine->GetInspectorRows(key, area, pt, &rows, true);
    const int count = std::min({written, max, static_cast<int>(rows.size() / 4)});
    // The four prices after the symbol's row read as prices, without the
    // sign of a change.
    const CString symbolLabel = CStrUtil::LoadResourceString(kSymbolRowLabel);
    int prices = 0;
    for (int i = 0; i < count; ++i) {
        const size_t r = static_cast<size_t>(i) * 4;
        items[i].Label = rows[r];
        items[i].Value = rows[r + 1];
        items[i].Color = static_cast<COLORREF>(std::strtoul(rows[r + 2].GetString(), nullptr, 10));
        items[i].Mark = rows[r + 3];
        if (prices > 0) {
            --prices;
            if (items[i].Value.GetLength() > 1 && items[i].Value[0] == '+') items[i].Value = items[i].Value.Mid(1);
        }
        if (i < 3 && items[i].Label == symbolLabel) prices = 4;
    }
    return std::max(count, 0);
}

void CTAChartWnd::OnToolObjectSelect(int area, int frequency, int date, int time, double value) {
    // A figure whose point lies on the newest bar follows the data while the
    // view shows the end.
    bool newest = false;
    const bool onBar = m_engine->IsNewestBar(GetStockKey(), date, time, &newest) != 0;
    SetFollowLatest(onBar && newest && m_last >= m_future + GetTotalBars() - 1 ? TRUE : FALSE);
    m_inspectShownByHost = FALSE;
    if (!m_inspectListener) return;
    ToolPoint p{};
    BOOL found = FALSE;
    if (!AnchorToToolPoint(area, frequency, date, time, value, &p, &found) || !found) return;
    POINT at{};
    if (!ToolPointToPoint(area, &p, &at)) return;
    m_inspectShownByHost = m_inspectListener(at);
}
