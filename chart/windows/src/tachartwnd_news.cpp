// CTAChartWnd: the news area. The news panel lists the symbol's news for the
// period of the bar at the cursor (the newest shown bar when no drawing tool
// is on): the news service's headlines for the days it holds and the quote
// service's news of the symbol for older days.
#include "chart/tachartwnd.h"

#include "chart/symbolnewslist.h"
#include "chart/symbolnewspanel.h"
#include "chart/tadataseries.h"
#include "chart/taobj.h"
#include "chartwndutil.h"
#include "chart/toolmgr.h"
#include "common/stock/quotecheck.h"
#include "common/stock/stockmgr.h"
#include "qvstock/stockkey.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

namespace {

bool IsRealDate(int d) { return d > 0 && d != 19700101; }

// Whole days from date a to date b (yyyymmdd); 0 when either is no date.
int DaysBetween(int a, int b) {
    auto day = [](int d) {
        return std::chrono::sys_days(std::chrono::year_month_day{std::chrono::year(d / 10000),
                                                                 std::chrono::month(d / 100 % 100),
                                                                 std::chrono::day(d % 100)});
    };
    if (!IsRealDate(a) || !IsRealDate(b)) return 0;
    return static_cast<int>((day(b) - day(a)).count());
}

// Daily and longer bars: a bar stands for the days since the bar before it.
bool IsDailyOrLonger(int freq) { return (freq >= 8 && freq <= 16) || (freq >= 24 && freq <= 29); }

} // namespace

TANewsQuery CTAChartWnd::CalcNewsQuery() {
    TANewsQuery q;
    CStockKey* key = GetStockKey();
    if (!key || !key->IsQuoteValid()) return q;
    int d = key->GetEndDate();
    if (!IsValidPositive(d)) d = key->GetTradingDate();
    if (!IsValidPositive(d)) return q;
    d = std::max(d, m_newsStartDate);
    q.valid = true;
    q.symbol = key->GetID();
    const int freq = GetFreq();
    auto price = m_engine->GetPriceSeries();
    const QVHistData* bars = price ? price->GetBars() : nullptr;
    const int shownEnd = price ? price->GetLead() + price->GetShown() : 0;
    if (!bars || shownEnd <= 0 || shownEnd > price->GetRecordCount()) {
        // No bars: the day of the quote.
        q.date = d;
        q.days = 1;
    } else {
        // The bar at the cursor: the newest shown one unless a drawing tool
        // placed the cursor.
        int i = shownEnd - 1;
        CToolMgr* tools = GetToolMgr();
        const bool toolOn = tools && tools->GetCurrentToolID() != 0;
        if (toolOn) {
            const int c = m_engine->GetCursorIndex();
            if (c >= 0 && c < shownEnd) i = c;
        }
        const int barDate = bars[i].tradeDate;
        const bool newest = i == shownEnd - 1 && m_last >= GetTotalBars() - 1;
        q.date = newest ? d : barDate;
        if (!IsDailyOrLonger(freq)) {
            q.days = barDate == m_engine->GetLastBarDate() || newest ? 1 + std::max(DaysBetween(barDate, q.date), 0) : 1;
        } else if (i < 1) {
            q.days = 1 + std::max(DaysBetween(barDate, q.date), 0);
        } else {
            const int before = bars[i - 1].tradeDate;
            q.days = IsRealDate(before) ? std::max(DaysBetween(before, q.date), 1) : 1;
        }
    }
    if (!IsRealDate(q.date)) {
        q.days = 0;
    } else if (q.date == d && g_pStockMgr) {
        // The news service may already hold a later day (news after the close).
        CString latest;
        if (g_pStockMgr->GetNewsLatestDay(latest)) {
            const int l = std::atoi(latest);
            if (IsRealDate(l) && l > q.date) {
                q.days += DaysBetween(q.date, l);
                q.date = l;
            }
        }
    }
    q.mode = q.date < d ? SYMBOL_NEWS_SERVICE : (q.days < 2 ? SYMBOL_NEWS_CAGE : SYMBOL_NEWS_BOTH);
    return q;
}

void CTAChartWnd::UpdateNewsQuery(BOOL force) {
    KChartViewSettings* s = GetModeData();
    if (!m_newsPanel || !m_newsPanel->m_hWnd || !s || !s->IsSubChartShown(kTANewsSlot)) return;
    const TANewsQuery q = CalcNewsQuery();
    if (!q.valid) return;
    if (force || q.date != m_newsDate || q.days != m_newsCount || q.symbol != m_newsPanel->GetQuerySymbol() ||
        q.mode != m_newsPanel->GetQueryMode()) {
        m_newsDate = q.date;
        m_newsCount = q.days;
        CString date;
        date.Format("%d", q.date);
        m_newsPanel->SetNewsQuery(q.symbol, date, q.days, q.mode);
    }
    m_newsPanel->Invalidate(FALSE);
}

void CTAChartWnd::RefreshNews(BOOL force) { UpdateNewsQuery(force); }

void CTAChartWnd::PlaceNewsPanel(const RECT& rect) {
    if (!m_newsPanel || !m_newsPanel->m_hWnd) return;
    if (IsRectEmpty(&rect)) {
        m_newsPanel->ShowWindow(SW_HIDE);
        return;
    }
    RECT r = rect;
    InflateRect(&r, -2, -2);
    if (IsRectEmpty(&r)) {
        m_newsPanel->ShowWindow(SW_HIDE);
        return;
    }
    m_newsPanel->MoveWindow(r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
    m_newsPanel->ShowWindow(SW_SHOW);
}

BOOL CTAChartWnd::CreateNewsPanel() {
    m_newsPanel = new CSymbolNewsPanel;
    if (!m_newsPanel->CreatePanel(this, kNewsPanelId)) return FALSE;
    EnsureFonts();
    m_newsPanel->SetListFont(m_smallFont.get());
    m_newsPanel->OnFontChanged();
    m_newsPanel->ShowWindow(SW_HIDE);
    return TRUE;
}

void CTAChartWnd::NotifyNews(int kind, const char* data) {
    KChartViewSettings* s = GetModeData();
    if (m_newsPanel && m_newsPanel->m_hWnd && s && s->IsSubChartShown(kTANewsSlot))
        m_newsPanel->OnNewsNotify(kind, data);
}
