// CTAChartWnd: live updates. A trade brings the newest bar up to date,
// moves the view with the data when it shows the newest bar, recomputes only
// the new bars where it can and invalidates only what changed: the newest
// bar's strip, the strip of the moving averages and the titles.
#include "chart/tachartwnd.h"

#include "chart/symbolnewspanel.h"
#include "chart/toolmgr.h"
#include "chart/toolyvaluewnd.h"
#include "pages/records/panerecord.h"

#include "chart/tadataseries.h"
#include "chart/taobj.h"
#include "chart/tachartview.h"
#include "chartwndutil.h"
#include "qvstock/qvdefs.h"
#include "qvstock/stockkey.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

using chartwnd::IsMinuteFreq;
using chartwnd::IsTickFreq;
using chartwnd::StepTimer;

namespace {

// Whether a notification's symbol text names the key.
bool Names(const char* data, CStockKey* key) {
    if (!data || !key) return false;
    return std::strcmp(data, key->GetID().GetString()) == 0 || std::strcmp(data, key->GetReadID().GetString()) == 0;
}

int ReadInt32(const char* data, int offset) {
    int32_t v = 0;
    std::memcpy(&v, data + offset, sizeof v);
    return v;
}

// Kind 9, server-computed indicator data: the record names the symbol, then
// the indicator's 16-bit request code (byte 20) and its parameter text
// (from byte 24, zero terminated).
constexpr int kServerIndicatorData = 9;
constexpr int kServerCodeOffset = 20;
constexpr int kServerTextOffset = 24;
constexpr int kServerTextSize = 64;
// Kind 6, ticks reloaded: the first row (byte 24) and the rows (byte 28).
constexpr int kReloadFromOffset = 24;
constexpr int kReloadCountOffset = 28;
// The strip at the bottom of the main chart that a trade repaints while
// moving averages are shown.
constexpr int kMAStripHeight = 9;

} // namespace

void CTAChartWnd::OnVDDataNotify(int kind, const char* data, BOOL handled) {
    NotifyNews(kind, data);
    CStockKey* key = GetStockKey();
    KChartViewSettings* s = GetModeData();
    if (!handled || !key || !s || !GetKChartPane()) return;
    if (kind != VDS_TICK && kind != VDS_QUOTE_TICK) ++m_dataRevision;
    const int freq = GetFreq();
    switch (kind) {
    case VDS_SYMBOL_TABLE:
        LoadChart(key, freq, FALSE);
        UpdateScrollBar();
        RepaintNow();
        break;
    case VDS_EXCH_SYMBOL_CHANGE:
        LoadChart(key, freq, FALSE);
        UpdateScrollBar();
        InvalidateChart(nullptr);
        break;
    case VDS_QUOTE: {
        // The symbol's quote changed without trades: the chart loads again
        // with its news and database data. A view scrolled back into the
        // history stays where the user left it.
        if (!Names(data, key)) break;
        const int oldFirst = m_first;
        const bool atEnd = m_span == 0 || m_last >= m_span - 1;
        LoadChart(key, freq, FALSE);
        UpdateScrollBar();
        if (!atEnd && m_span > 0 && oldFirst < m_first) ScrollBars(oldFirst - m_first);
        if (s->IsSubChartShown(kTANewsSlot)) RefreshNews(FALSE);
        RequestDBData();
        RepaintNow();
        break;
    }
    case VDS_QUOTE_TICK:   // the quote service reports trades that moved the quote so
    case VDS_TICK: {
        if (!m_engine->IsLiveUpdated(key, freq)) break;
        int time = 0, price = 0;
        CTAChartHost* host = GetKChartPane();
        if (!IsTickFreq(freq) && host->GetRecordedTrade(&time, &price) && time == key->GetField(47) &&
            price == key->GetField(48))
            break;
        StepTimer timer(IsLogPerformance());
        DoUpdateTick(FALSE);
        m_engine->AckLiveUpdate(key, freq, 0, 0);
        if (unsigned ms = timer.Lap(); ms > 5)
            Log("[%s]TAChartWnd DoUpdateTick over elapse([%d]millisecs)!", SymbolIdForLog().GetString(),
                static_cast<int>(ms));
        break;
    }
    case VDS_TICK_RELOAD: {
        if (!Names(data, key) || !m_engine->IsLiveUpdated(key, freq)) break;
        if (IsTickFreq(freq) && m_span > 0) {
            // The reloaded ticks replace the chart's: appended, then the
            // indicators and the ranges follow.
            const int from = std::max(ReadInt32(data, kReloadFromOffset), 0);
            const int count = std::max(ReadInt32(data, kReloadCountOffset), 0);
            BOOL changed = FALSE;
            if (m_engine->AppendTickBars(key, 1, from, count) && RequestServerIndicators(key, s) &&
                CalcCurrentTA(m_first, m_last) && CalcChartInfo(TRUE, &changed)) {
                CalcTimeAxisMarks(FALSE);
                CalcLastBarRect();
                UpdateCrossInfo();
            } else {
                LoadChart(key, freq, FALSE);
            }
        } else {
            const int oldPos = m_scroll.nPos, oldPage = static_cast<int>(m_scroll.nPage);
            const bool atEnd = m_scroll.nMax <= 0 || oldPos + oldPage > m_scroll.nMax;
            LoadChart(key, freq, FALSE);
            UpdateScrollBar();
            if (!atEnd) {
                // Back towards the place the user was looking at, a page at a time.
                int d = m_last - oldPos - oldPage + 1;
                while (d > m_capacity && m_capacity > 1 && ScrollBars(1 - m_capacity)) d -= m_capacity - 1;
            }
        }
        UpdateScrollBar();
        InvalidateChart(nullptr);
        break;
    }
    case VDS_DB_DATA:
        if (UsesDBData()) RepaintNow();
        break;
    case kServerIndicatorData: {
        if (!data) break;
        int16_t code = 0;
        std::memcpy(&code, data + kServerCodeOffset, sizeof code);
        // Read up to the text's end only.
        char text[kServerTextSize + 1] = {};
        const char* from = data + kServerTextOffset;
        for (int i = 0; i < kServerTextSize && from[i] != '\0'; ++i) text[i] = from[i];
        if (OnServerIndicatorData(code, text)) RepaintNow();
        break;
    }
    case VDS_BAR_DATA: {
        const int oldLast = m_last;
        // The engine's copy of the history is fetched again when the
        // server's first or last bar changed.
        if (!IsTickFreq(freq)) m_engine->RefreshAllBars(key, freq);
        ReloadChart(key, freq);
        RefreshNews(FALSE);
        UpdateScrollBar();
        UpdateToolData(TRUE);
        FollowToolsAfterUpdate(oldLast);
        InvalidateChart(nullptr);
        break;
    }
    case VDS_NEWS:
    case VDS_NEWS_SYNC:
    case VDS_NEWS_DAYS:
        if (data && strnlen(data, 64) > 5) m_newsStartDate = std::atoi(data + 5);
        RefreshNews(FALSE);
        break;
    default:
        break;
    }
}

BOOL CTAChartWnd::OnServerIndicatorData(int requestCode, const char* text) {
    KChartViewSettings* s = GetModeData();
    CStockKey* key = GetStockKey();
    if (!s || !key || m_span == 0) return FALSE;
    const CString want = text ? text : "";
    bool took = false;
    for (int slot = 0; slot < kTANewsSlot; ++slot) {
        if (!s->IsSubChartShown(slot)) continue;
        const int id = s->GetSubChartId(slot);
        if (id <= 0 || CTAObj::GetTADataType(id) != requestCode) continue;
        const CString param = CTAObj::GetSubChartParamText(&s->chart.subs[static_cast<size_t>(slot)], key);
        if (param != want) continue;
        if (m_engine->LoadTAData(key, id, param.GetString())) took = true;
    }
    if (!took) return FALSE;
    m_engine->RefreshInstantSeries(key);
    BOOL changed = FALSE;
    if (!CalcCurrentTA(m_first, m_last) || !CalcChartInfo(TRUE, &changed)) return FALSE;
    CalcTimeAxisMarks(FALSE);
    return TRUE;
}

BOOL CTAChartWnd::OnQuoteUpdated(CStockKey* key) {
    // Only a view that shows the newest bar follows the quote.
    const int total = GetTotalBars();
    if (!key || (total > 0 && m_last < total - 1)) return TRUE;
    // The indicators' data series take the symbol's newest values.
    return m_engine->RefreshInstantSeries(key) ? TRUE : FALSE;
}

void CTAChartWnd::FollowToolsAfterUpdate(int oldLast, BOOL onlyAtEnd) {
    CToolMgr* mgr = GetToolMgr();
    if (!mgr) return;
    // The data window tool stays on the newest bar.
    const bool follows = !onlyAtEnd || (IsFollowLatest() && m_last >= m_future + GetTotalBars() - 1);
    if (mgr->IsToolOn(this) && follows) RefreshToolValue();
    if (mgr->IsToolOn(this) && m_last != oldLast && IsToolTracking()) {
        // The bars moved under a figure being placed: the placing ends.
        ::ReleaseCapture();
        SendMessage(WM_CANCELMODE);
        mgr->CancelTool(this);
        AttachTool();
        InvalidateChart(nullptr);
    }
    // A regression channel depends on every bar between its ends.
    if (mgr->GetCurrentToolID() == 11 && IsToolTracking()) InvalidateChart(nullptr);
    CPaneRecord* record = GetPaneData();
    if (!record || IsRectEmpty(&m_rcArea[0])) return;
    const int freq = GetFreq();
    for (const ToolDrawObject& obj : *record->GetToolList()) {
        if (obj.kind == 11 && obj.frequency == freq && FindAreaByKey(obj.key, TRUE) == 0) {
            InvalidateChart(&m_rcArea[0]);
            break;
        }
    }
}

BOOL CTAChartWnd::TickTouchesTitles(CStockKey* key) const {
    if (!key) return FALSE;
    if (key->IsTickUpdated(1) || key->IsTickUpdated(51)) return TRUE;
    const int type = key->GetSymbolType();
    return (type == 2 || type == 4 || type == 6 || type == 9) && key->IsTickUpdated(2);
}

void CTAChartWnd::DoUpdateTick(BOOL reset) {
    m_tickInvalid.clear();
    m_tickInvalidAll = FALSE;
    KChartViewSettings* s = GetModeData();
    CStockKey* key = GetStockKey();
    auto price = m_engine->GetPriceSeries();
    if (!s || !key || IsRectEmpty(&m_rcPlot) || !price || m_span == 0) return;
    const CString id = SymbolIdForLog();
    StepTimer timer(IsLogPerformance());
    if (CalcCapacity() != m_plotCapacity) {
        RECT client{};
        GetClientRect(&client);
        SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
    }
    const int oldLast = m_last;
    const int freq = GetFreq();
    const bool live = IsTickFreq(freq) || IsMinuteFreq(freq);
    const bool touchesTitles = TickTouchesTitles(key) != FALSE;

    const int added = m_engine->SyncLastBar(key, reset ? 1 : 0);
    if (added > 0) m_plotCapacity = m_capacity = CalcCapacity();
    const int total = GetTotalBars();
    const int storedBlank = IsTickFreq(freq) ? s->tickNullSize : s->nullSize;
    bool viewReset = reset != FALSE;
    if (live && added > 0) {
        m_blank -= added;
        if (m_blank + m_last - added - m_span + 1 < 0) {
            m_blank = IsTickFreq(freq) ? m_capacity / 5
                                       : (s->nullSize < m_capacity ? s->nullSize : std::max(m_capacity - 1, 0));
            viewReset = true;
            m_incremental = FALSE;
        } else {
            m_incremental = TRUE;
        }
    }
    m_blank = std::max(m_blank, 0);
    m_engine->SetRightMargin(m_blank);
    m_future = m_engine->GetMaxForwardBars(m_capacity, m_blank);
    m_span = m_future + m_blank + total;
    if (m_capacity >= m_span) m_capacity = std::max(m_span, 1);

    BOOL changed = FALSE;
    const bool followsEnd = total == 0 || m_last + added >= total - 1;
    if (followsEnd) {
        // The view moves with the data.
        if (m_span > m_capacity) {
            if (live) {
                if (viewReset || m_last < total + m_future - 1) m_last = m_span - 1;
            } else {
                m_last += added;
            }
        } else {
            m_last = m_span - 1;
        }
        m_last = std::min(m_last, m_span - 1);
        m_first = std::max(m_last - m_capacity + 1, 0);
        const TALoadWindow w = CalcLoadWindow(m_first, m_last);
        bool ok = m_engine->ReloadBars(key, added, w.slots, w.shown, w.lead, w.future, w.after);
        price = m_engine->GetPriceSeries();
        if (!ok || !price || !price->HasWindow(w.slots, w.shown, w.lead, w.future, w.after))
            ok = m_engine->UpdateData(key, w.slots, w.shown, w.lead, w.future, w.after, 0, true);
        if (!ok) return;
        // Server series whose bars moved are asked for again (a series the
        // server refuses leaves only its own sub chart without values); the
        // series' newest points take the quote's values.
        if (m_engine->NeedsServerIndicators()) RequestServerIndicators(key, s);
        else m_engine->RefreshInstantSeries(key);
        // Indicators: the new bars only, or all after the view was reset.
        StepTimer step(IsLogPerformance());
        if (m_incremental) {
            if (!CalcCurrentTAInstant(m_first, m_last, added)) return;
            if (unsigned ms = step.Lap(); ms > 5)
                Log("[%s]TAChartWnd CalcCurrentTAInstant Begin(%d) End(%d) Count(%d) over elapse([%d]millisecs)!",
                    id.GetString(), m_first, m_last, added, static_cast<int>(ms));
        } else {
            if (!CalcCurrentTA(m_first, m_last)) return;
            if (unsigned ms = step.Lap(); ms > 5)
                Log("[%s]TAChartWnd CalcCurrentTA Begin(%d) End(%d) over elapse([%d]millisecs)!", id.GetString(),
                    m_first, m_last, static_cast<int>(ms));
        }
        if (!CalcChartInfo(viewReset, &changed)) return;
        if (unsigned ms = step.Lap(); ms > 2)
            Log("[%s]TAChartWnd DoUpdateTick(CalcKChartInfo) over elapse([%d]millisecs)!", id.GetString(),
                static_cast<int>(ms));
        // The time labels stand while the bars keep their places.
        if (added > 0 || viewReset || changed) CalcTimeAxisMarks(FALSE);
        // What to repaint.
        if (IsPageBusy()) {
            m_repaintPending = TRUE;
        } else if (changed || viewReset || (added > 0 && m_blank >= storedBlank) || m_last != oldLast + added) {
            m_tickInvalidAll = TRUE;
            InvalidateChart(nullptr);
        } else {
            // The newest bar's strip of each area, the title texts that
            // changed, each on its own (their bounding box would cover
            // most of the chart).
            std::vector<RECT> strips;
            CollectLastBarStrips(&strips);
            if (strips.empty()) {
                RECT region = m_rcPlot;
                region.bottom = m_rcTimeAxis.bottom;
                strips.push_back(region);
            }
            if (touchesTitles) {
                // Measured on the picture's own DC (none before the first
                // paint, which draws everything).
                CDC* measure = GetPictureDC();
                for (int area = 0; area < kMaxAreas; ++area) {
                    const int slot = m_areaSlot[area];
                    if (IsRectEmpty(&m_rcArea[area]) || slot >= kTANewsSlot) continue;
                    int index = 0;
                    for (int k = 0; slot >= 0 && k <= slot; ++k)
                        if (s->IsSubChartShown(k)) ++index;
                    if (!m_engine->IsLastValueChanged(index) || !measure) continue;
                    const RECT title = m_engine->GetChangedTitleRect(measure, key, index);
                    if (IsRectEmpty(&title)) continue;
                    m_prevTitle[area] = title;
                    m_tickInvalid.push_back(title);
                    InvalidateChart(&title);
                }
            }
            // The strip at the main chart's bottom while moving averages
            // are shown.
            if (m_maShown && !IsRectEmpty(&m_rcArea[0])) {
                RECT ma = m_rcArea[0];
                ma.top = std::max(ma.bottom - kMAStripHeight, ma.top);
                m_tickInvalid.push_back(ma);
                InvalidateChart(&ma);
            }
            for (const RECT& strip : strips) {
                m_tickInvalid.push_back(strip);
                InvalidateChart(&strip);
            }
            if (IsLogPerformance())
                Log("[%s]TAChartWnd DoUpdateTick InvaliateLastKRect(L:%d, R:%d)", id.GetString(),
                    static_cast<int>(strips.front().left), static_cast<int>(strips.front().right));
            if (unsigned ms = step.Lap(); ms > 2)
                Log("[%s]TAChartWnd DoUpdateTick(CalcInvaliateRect) over elapse([%d]millisecs)!", id.GetString(),
                    static_cast<int>(ms));
        }
    }
    if (added > 0 && !m_tickInvalidAll) {
        m_tickInvalid.clear();
        m_tickInvalidAll = TRUE;
        InvalidateChart(nullptr);
    }
    UpdateScrollBar();
    {
        StepTimer rect(IsLogPerformance());
        CalcLastBarRect();
        if (unsigned ms = rect.Lap(); ms > 2)
            Log("[%s]TAChartWnd DoUpdateTick(CalcLastKRect) over elapse([%d]millisecs)!", id.GetString(),
                static_cast<int>(ms));
    }
    if (IsPageBusy()) {
        m_repaintPending = TRUE;
    } else {
        StepTimer tools(IsLogPerformance());
        FollowToolsAfterUpdate(oldLast, TRUE);
        if (unsigned ms = tools.Lap(); ms > 2)
            Log("[%s]TAChartWnd DoUpdateTick(UpdateToolInfo) over elapse([%d]millisecs)!", id.GetString(),
                static_cast<int>(ms));
    }
    // The captions stood for the old scale: they come back with the next
    // move of the tool.
    for (CWnd* caption : {static_cast<CWnd*>(m_valueWnd), static_cast<CWnd*>(m_timeWnd)})
        if (caption && caption->GetSafeHwnd() && caption->IsWindowVisible()) caption->ShowWindow(SW_HIDE);
    if (!m_tickInvalidAll && followsEnd) {
        // The high and low marks and the title strip follow the quote.
        if (s->chart.showHighLowPrice && !IsRectEmpty(&m_rcArea[0])) {
            m_tickInvalid.push_back(m_rcArea[0]);
            InvalidateChart(&m_rcArea[0]);
        }
        if (!IsRectEmpty(&m_rcTitle)) {
            // The title line: the status mark, the caption and the newest
            // bar's values.
            m_tickInvalid.push_back(m_rcTitle);
            InvalidateChart(&m_rcTitle);
        }
    }
    if (unsigned ms = timer.Lap(); ms > 2)
        Log("[%s]TAChartWnd DoUpdateTick End over elapse([%d]millisecs)!", id.GetString(), static_cast<int>(ms));
}

void CTAChartWnd::UpdateNow() {
    DoUpdateTick(TRUE);
}

void CTAChartWnd::OnHistoryReset() {
    m_drMarks.CloseBalloon();
    CStockKey* key = GetStockKey();
    // The history was reset: the engine's copy of it is stale.
    m_engine->ReleaseAllBars();
    LoadChart(key, GetFreq(), TRUE);
    UpdateScrollBar();
    KChartViewSettings* s = GetModeData();
    if (m_newsPanel && s && s->IsSubChartShown(kTANewsSlot)) {
        m_newsPanel->ResetNews();
        UpdateNewsQuery(TRUE);
    }
    // The ex-rights marks are laid out again by the next paint.
    m_drMarks.ClearAreas();
    RequestDBData();
    RepaintNow();
}

void CTAChartWnd::OnLoginNotify(int state) {
    if (state == 0) {
        LoadChart(GetStockKey(), GetFreq(), FALSE);
        UpdateScrollBar();
    }
    RepaintNow();
}

void CTAChartWnd::OnLoginServiceNotify() {
    const int oldLast = m_last;
    CStockKey* key = GetStockKey();
    const int freq = GetFreq();
    if (key && !IsTickFreq(freq)) m_engine->RefreshAllBars(key, freq);
    ReloadChart(key, freq);
    RefreshNews(FALSE);
    UpdateScrollBar();
    UpdateToolData(TRUE);
    FollowToolsAfterUpdate(oldLast);
    InvalidateChart(nullptr);
}
