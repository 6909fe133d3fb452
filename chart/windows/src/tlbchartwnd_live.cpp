// CTLBChartWnd and the data notifications the pane passes on: the symbol
// table, a changed symbol, a quote and a reload of the day's ticks or bars
// each rebuild the lines; after a reload the view stays where the user had
// scrolled to unless it was at the right end.
#include "chart/tatlbobj.h"
#include "chart/tlbchartwnd.h"
#include "qvstock/qvdefs.h"
#include "qvstock/stockkey.h"

void CTLBChartWnd::OnVDDataNotify(int kind, const char* data, BOOL handled) {
    CStockKey* key = GetStockKey();
    if (!handled || !key || !GetModeData() || !GetKChartPane()) return;
    const int freq = GetFreq();
    const int position = m_scroll.nPos, page = static_cast<int>(m_scroll.nPage), max = m_scroll.nMax;
    switch (kind) {
    case VDS_SYMBOL_TABLE:
    case VDS_EXCH_SYMBOL_CHANGE:
    case VDS_QUOTE:
    case VDS_BAR_DATA:
        LoadChart(key, freq, FALSE);
        break;
    case VDS_TICK_RELOAD: {
        if (!data) return;
        const int oldRight = page + position - 1;
        LoadChart(key, freq, FALSE);
        // Back to the slots the user was looking at: whole pages, then the
        // rest slot by slot.
        if (position + page != max + 1 && m_last > oldRight) {
            int n = oldRight - m_last;
            if (ScrollPages(n) && n != 0) ScrollSlots(n);
        }
        break;
    }
    default: return;
    }
    UpdateScrollBar(m_total, m_visible, m_first);
    RepaintNow();
}
