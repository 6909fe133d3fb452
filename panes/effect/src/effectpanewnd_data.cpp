// The performance pane's symbols: the watch list, the main symbol and the
// other symbols in the pane's pool, and the main symbol's latest bar.
#include "panes/effect/effectpanewnd.h"

#include "common/base/appwnd.h"
#include "common/stock/stocklist.h"
#include "common/stock/stockmgr.h"
#include "panes/effect/effectcomparewnd.h"
#include "panes/effect/effectmodedata.h"
#include "pages/view/paneframe.h"
#include "pages/records/panerecord.h"

#include <algorithm>
#include <cstring>
#include <new>

using namespace effect;

// Turns the symbol texts kept in the mode settings into stock keys held by the pool, then derives
// the main key's price summary from its last three bars. Load order matters: the watch list comes
// first because it can supply a missing main symbol, then the main symbol, then the others, which
// are checked for repeats against it. StepSymbol and ApplySymbolText store a new main symbol,
// rerun the last two loads in that order and reload the chart. The summary path refetches m_bars,
// oldest first, and patches in the live quote when history lags behind it.
CEffectModeData* CEffectPaneWnd::GetEffectModeData() const
{
    return dynamic_cast<CEffectModeData*>(GetModeData(kModeNo));
}

// Looks the settings' symbol up in the pool without adding it, so a symbol must be pooled first,
// as LoadMainSymbol does. Gives null for missing settings or a blank symbol.
CStockKey* CEffectPaneWnd::GetMainStockKey() const
{
    CEffectModeData* settings = GetEffectModeData();
    if (!settings)
        return nullptr;
    CString symbol = settings->GetSymbolText();
    symbol.Trim();
    return symbol.IsEmpty() ? nullptr : m_pool.Search(symbol);
}

CStockKey* CEffectPaneWnd::GetOtherStockKey(int index) const
{
    return index >= 0 && index < 6 ? m_otherKeys[static_cast<size_t>(index)] : nullptr;
}

// Maps the settings' type 0 to 5 onto codes 8 to 13; an out-of-range type, a null key or null
// settings gives 8.
int CEffectPaneWnd::GetFrequency(CStockKey* key, CEffectModeData* settings) const
{
    if (!key || !settings)
        return 8;
    static const int kFreqs[] = {8, 9, 10, 11, 12, 13};
    const int type = settings->GetFreqType();
    int freq = type >= 0 && type < 6 ? kFreqs[type] : 8;
    // Codes 11 to 13 need adjusted data. A key without it drops to the matching code three lower,
    // so 12 becomes 9. The result therefore depends on the key, and two symbols in one pane can
    // load different frequencies.
    if (!key->IsAdjustDataAvailable() && (freq >= 11 && freq <= 13))
        freq -= 3;
    return freq;
}

// Gives the main symbol's trading date combined with the local clock time. The plain local time is
// used when there is no main key, the date number is not valid, or it is already today.
CTime CEffectPaneWnd::GetNow() const
{
    const CTime now = CTime::GetCurrentTime();
    const int date = m_mainKey ? m_mainKey->GetTradingDate() : 0;
    if (!IsValidDateNumber(date) || date == ToDateNumber(now))
        return now;
    // The date number is laid out as yyyymmdd, so the divisions split off year, month and day.
    return CTime(date / 10000, date / 100 % 100, date % 100, now.GetHour(), now.GetMinute(), now.GetSecond());
}

void CEffectPaneWnd::LoadWatchList()
{
    CEffectModeData* settings = GetEffectModeData();
    if (!settings || !g_pStockMgr)
        return;
    CStockList* list = nullptr;
    if (!g_pStockMgr->CreateStockList(settings->GetListID(1), &list, TRUE) || !list)
        return;
    // The old list is released only once the new one exists, so a failed load leaves the previous
    // list in use.
    if (m_watchList)
        m_watchList->Release();
    m_watchList = list;
}

void CEffectPaneWnd::LoadMainSymbol()
{
    CEffectModeData* settings = GetEffectModeData();
    if (!settings)
        return;
    CString symbol = settings->GetSymbolText();
    symbol.Trim();
    // With no symbol set, the first watch list entry is adopted. It is written back to the
    // settings because GetMainStockKey reads the symbol from there, not from this local copy.
    if (symbol.IsEmpty() && m_watchList && m_watchList->GetCount() > 0) {
        m_watchList->GetSymbolIdString(0, symbol, FALSE);
        symbol.Trim();
        settings->SetSymbolID(symbol, TRUE, TRUE);
    }
    if (!symbol.IsEmpty())
        m_pool.AddPoolStockKey(symbol, false, true, true);
    m_mainKey = GetMainStockKey();
    if (!m_mainKey) {
        ClearSummary();
        return;
    }
    m_mainKey->UpdateQuote();
    m_mainKey->UpdateTick(1, 0, 0);
    // Bars of the former symbol are dropped, and the flag must be set before UpdateSummary, since
    // LoadRecentBars returns at once while it is false.
    m_bars = {};
    m_haveBars = TRUE;
    UpdateSummary();
    m_mainKey->AddHistDataType(GetFrequency(m_mainKey, settings));
}

// Blanks entries equal to the main symbol and later copies of an earlier entry, returning TRUE if
// anything was blanked. Slots are emptied rather than removed, so the remaining symbols keep their
// positions: main A with B, A, B leaves B and two empty slots.
BOOL CEffectPaneWnd::RemoveRepeatedOthers(const CString& mainSymbol)
{
    BOOL removed = FALSE;
    for (INT_PTR i = 0; i < m_others.GetSize(); ++i) {
        if (m_others[i].IsEmpty())
            continue;
        if (m_others[i] == mainSymbol) {
            m_others[i].Empty();
            removed = TRUE;
            continue;
        }
        for (INT_PTR j = i + 1; j < m_others.GetSize(); ++j)
            if (m_others[j] == m_others[i]) {
                m_others[j].Empty();
                removed = TRUE;
            }
    }
    return removed;
}

void CEffectPaneWnd::LoadOtherSymbols()
{
    CEffectModeData* settings = GetEffectModeData();
    if (!settings)
        return;
    m_others.Copy(settings->GetOthersID());
    // Repeats are cleaned before any key is loaded, and the cleaned array is stored back so that
    // they do not return on the next load. The message appears only once the pane is ready.
    if (RemoveRepeatedOthers(settings->GetSymbolText())) {
        if (IsReady())
            ShowMessage(60071);
        settings->SetOthersID(m_others);
    }
    // Keys are cleared first so that a slot now blank, or beyond the array's end, does not keep
    // its former key.
    m_otherKeys.fill(nullptr);
    // The cap at six keeps the index inside m_otherKeys; slot i there always belongs to entry i of
    // m_others, blanks included.
    for (INT_PTR i = 0; i < std::min<INT_PTR>(m_others.GetSize(), 6); ++i) {
        CString symbol = m_others[i];
        symbol.Trim();
        if (symbol.IsEmpty())
            continue;
        m_pool.AddPoolStockKey(symbol, false, true, true);
        CStockKey* key = m_pool.Search(symbol);
        m_otherKeys[static_cast<size_t>(i)] = key;
        if (key) {
            key->UpdateQuote();
            key->UpdateTick(1, 0, 0);
            key->AddHistDataType(GetFrequency(key, settings));
        }
    }
}

// Puts the symbol in the first free slot and returns 0, or returns a non-zero code. It changes
// only m_others; the settings and m_otherKeys are left alone.
UINT CEffectPaneWnd::AddOtherSymbol(const CString& symbol)
{
    if (m_others.GetSize() < 6)
        m_others.SetSize(6);
    int present = 0;
    for (INT_PTR i = 0; i < 6; ++i)
        if (!m_others[i].IsEmpty())
            ++present;
    // Fullness is tested before duplication, so a symbol already present in a full set gives
    // 60061, not 60060.
    if (present >= 6)
        return 60061;
    for (INT_PTR i = 0; i < 6; ++i)
        if (m_others[i] == symbol)
            return 60060;
    for (INT_PTR i = 0; i < 6; ++i)
        if (m_others[i].IsEmpty()) {
            m_others[i] = symbol;
            break;
        }
    return 0;
}

// Empties the slot and drops its key together so the two arrays stay aligned; 60063 means the
// symbol was not found.
UINT CEffectPaneWnd::RemoveOtherSymbol(const CString& symbol)
{
    for (INT_PTR i = 0; i < std::min<INT_PTR>(m_others.GetSize(), 6); ++i)
        if (!m_others[i].IsEmpty() && m_others[i] == symbol) {
            m_others[i].Empty();
            m_otherKeys[static_cast<size_t>(i)] = nullptr;
            return 0;
        }
    return 60063;
}

void CEffectPaneWnd::ClearSummary() { m_summary = Summary{}; }

void CEffectPaneWnd::UpdateSummary()
{
    LoadRecentBars();
    if (!m_haveBars || !m_mainKey)
        return;
    const QVHistData& b2 = m_bars[1];
    const QVHistData& b3 = m_bars[2];
    // Picks the later of the last two bars by trade date, then by time. If the third is not later,
    // for instance when both have the same date and time, the second becomes current and the first
    // becomes previous.
    const bool thirdLater = b3.tradeDate > b2.tradeDate || (b3.tradeDate == b2.tradeDate && b3.time > b2.time);
    const QVHistData& current = thirdLater ? b3 : b2;
    const QVHistData& previous = thirdLater ? b2 : m_bars[0];
    // Too little history leaves zeroed bars at the front. Stopping here avoids comparing with such
    // a bar and dividing by a zero close.
    if (previous.tradeDate == 0 || previous.date == 0 || previous.close == 0)
        return;
    m_summary.previous = previous.close;
    m_summary.open = current.open;
    m_summary.high = current.high;
    m_summary.low = current.low;
    m_summary.close = current.close;
    m_summary.change = current.close - previous.close;
    // The ratio is in hundredths of a percent: a rise of 50 on a previous close of 2000 gives 250,
    // meaning 2.50%.
    m_summary.ratio = static_cast<double>(m_summary.change) * 10000.0 / previous.close;
    m_summary.time = current.time;
    m_summary.date = FromDateNumber(current.tradeDate);
    m_summary.volume = static_cast<int>(current.volume);
    m_summary.limitUp = m_mainKey->GetField(10);
    m_summary.limitDown = m_mainKey->GetField(11);
}

// Refetches up to three bars into m_bars, then adds or updates one from the live quote if history
// is empty or its acknowledged date is before the quote's date. Without a valid quote the existing
// bars stay as they are.
void CEffectPaneWnd::LoadRecentBars()
{
    CEffectModeData* settings = GetEffectModeData();
    if (!m_mainKey || !m_mainKey->IsQuoteValid() || !m_haveBars || !settings)
        return;
    m_bars = {};
    const int stamp = m_mainKey->GetField(3);
    const int today = stamp == 0 || stamp == kMissingPrice ? 0 : ToDateNumber(CTime(static_cast<std::time_t>(stamp)));
    const int freq = GetFrequency(m_mainKey, settings);
    QVHistData* raw = nullptr;
    const int got = m_mainKey->GetNewHistData(freq, -1, 0, 3, 0, &raw, TRUE, TRUE);
    // The count is clamped because it may be negative or exceed the three slots, and it is zero
    // when no buffer came back.
    const int n = raw ? std::clamp(got, 0, 3) : 0;
    // Bars are right-aligned so the newest is always in slot 2. With got = 2, raw[0] and raw[1] go
    // to slots 1 and 2; with got = 5, raw[2] to raw[4] fill all three.
    for (int i = 0; i < n; ++i)
        m_bars[static_cast<size_t>(3 - n + i)] = raw[got - n + i];
    delete[] raw;
    const int ack = m_mainKey->GetHistAckDate(freq);
    const bool empty = m_mainKey->GetHistDataCount(freq) == 0;
    if (!(ack < today || empty))
        return;
    if (IsDailyFreq(freq)) {
        BuildTodayBar(today);
    } else if (IsWeeklyFreq(freq) || IsMonthlyFreq(freq)) {
        // In weekly and monthly series today needs its own bar only when it opens a new period or
        // there is no history; otherwise it belongs to the last bar.
        if (empty || IsNewPeriod(ack, today, freq))
            BuildTodayBar(today);
        else
            MergeTodayQuote(n);
    }
}

// Appends a bar made from the live quote, pushing the oldest bar out. The state and last price are
// tested before the shift, so an unusable quote leaves m_bars untouched.
void CEffectPaneWnd::BuildTodayBar(int today)
{
    const int state = m_mainKey->GetField(5);
    const int last = m_mainKey->GetField(48);
    if (state == 52 || state == 53 || last == kMissingPrice)
        return;
    CEffectModeData* settings = GetEffectModeData();
    const int lot = std::max(m_mainKey->GetDBLotSize(GetFrequency(m_mainKey, settings)), 1);
    const int unit = std::max(m_mainKey->GetField(128), 1);
    m_bars[0] = m_bars[1];
    m_bars[1] = m_bars[2];
    QVHistData& bar = m_bars[2];
    bar = QVHistData{};
    bar.tradeDate = today;
    bar.date = today;
    // An open, high or low that is not there yet takes the last price, which was checked above, so
    // the missing marker does not enter these fields.
    auto orLast = [&](int v) { return v == kMissingPrice ? last : v; };
    bar.open = orLast(m_mainKey->GetField(7));
    bar.high = orLast(m_mainKey->GetField(8));
    bar.low = orLast(m_mainKey->GetField(9));
    bar.close = m_mainKey->GetSymbolType() == 17 ? m_mainKey->GetField(49) : last;
    const int volume = m_mainKey->GetField(52);
    // Volume is scaled from quote units to the series' lot: 300 with unit 10 and lot 1000 gives
    // 3.0. Both factors are at least 1, which rules out division by zero.
    bar.volume = volume == kMissingPrice ? 0.0 : static_cast<double>(volume) * unit / lot;
}

// Folds today's quote into the newest bar, widening its high and low and replacing its close. With
// no bars returned there is nothing to extend, so it leaves.
void CEffectPaneWnd::MergeTodayQuote(int returned)
{
    const int state = m_mainKey->GetField(5);
    if (returned == 0 || state == 52 || state == 53)
        return;
    QVHistData& bar = m_bars[2];
    const int high = m_mainKey->GetField(8), low = m_mainKey->GetField(9);
    if (high != kMissingPrice && high >= 1)
        bar.high = std::max(bar.high, high);
    // Zero must be rejected as well as the missing marker, or std::min would pull the bar's low
    // down to 0.
    if (low != kMissingPrice && low > 0)
        bar.low = std::min(bar.low, low);
    const int close = m_mainKey->GetSymbolType() == 17 ? m_mainKey->GetField(49) : m_mainKey->GetField(48);
    if (close != kMissingPrice && close > 0)
        bar.close = close;
    CString text;
    const int volume = m_mainKey->GetFieldString(52, text);
    CEffectModeData* settings = GetEffectModeData();
    int lot = m_mainKey->GetDBLotSize(GetFrequency(m_mainKey, settings));
    if (lot == 0)
        lot = 1;
    const double add = static_cast<double>(volume) * std::max(m_mainKey->GetField(128), 1) / lot;
    // Adding is right only because LoadRecentBars refetches the bar before each merge; repeated on
    // the same bar, it would count today's volume again.
    if (volume != kMissingPrice && add > 0)
        bar.volume += add;
}

// Steps through the watch list with wrap-around: of three entries, forward from index 2 gives 0
// and back from 0 gives 2. A symbol not in the list leads to the first entry, and an empty list
// gives a single space, which StepSymbol trims away.
CString CEffectPaneWnd::FindAdjacentListSymbol(const CString& current, BOOL forward) const
{
    if (!m_watchList || m_watchList->GetCount() == 0)
        return " ";
    const int count = m_watchList->GetCount();
    for (int i = 0; i < count; ++i) {
        CString id;
        m_watchList->GetSymbolIdString(i, id, FALSE);
        if (id != current)
            continue;
        const int next = forward ? (i + 1 == count ? 0 : i + 1) : (i == 0 ? count - 1 : i - 1);
        m_watchList->GetSymbolIdString(next, id, FALSE);
        return id;
    }
    CString first;
    m_watchList->GetSymbolIdString(0, first, FALSE);
    return first;
}

void CEffectPaneWnd::StepSymbol(BOOL forward, BOOL notify)
{
    CEffectModeData* settings = GetEffectModeData();
    if (!settings || settings->GetLockSymbol() == 1)
        return;
    CString symbol = FindAdjacentListSymbol(settings->GetSymbolText(), forward);
    symbol.Trim();
    if (symbol.IsEmpty() && m_watchList && m_watchList->GetCount() > 0) {
        m_watchList->GetSymbolIdString(0, symbol, FALSE);
        symbol.Trim();
    }
    if (symbol == settings->GetSymbolText())
        return;
    if (settings->SetSymbolID(symbol, TRUE, TRUE))
        LoadMainSymbol();
    // The others are reloaded even though only the main symbol changed, because the new one may
    // equal an entry there, which must then be blanked. The chart reload follows, once the keys
    // are up to date.
    LoadOtherSymbols();
    if (m_chart)
        m_chart->Reload();
    SyncSymbol(CString());
    if (CPaneFrame* frame = GetPaneFrame()) {
        if (frame->IsMultiSync())
            frame->UpdateActivePaneTab();
        else
            frame->RefreshTab(frame->GetActiveIndex(), TRUE);
    }
    if (notify)
        NotifyPageSymbol(symbol, 0, 1, CString(), -1);
    SetPageModified(1, 1, 0);
}

// Force overrides both the symbol lock and the test that skips a symbol already shown, which
// ignores case.
BOOL CEffectPaneWnd::ApplySymbolText(const CString& text, BOOL force)
{
    CEffectModeData* settings = GetEffectModeData();
    if (text.IsEmpty() || !settings || (settings->GetLockSymbol() == 1 && !force))
        return FALSE;
    if (m_mainKey && !force && text.CompareNoCase(settings->GetSymbolText()) == 0)
        return FALSE;
    const BOOL stored = settings->SetSymbolID(text, TRUE, TRUE);
    CPaneRecord* record = GetPaneRecord();
    if (!record)
        return FALSE;
    record->SetToolKey(text);
    if (!stored)
        return FALSE;
    LoadMainSymbol();
    LoadOtherSymbols();
    SetPageModified(1, 1, 0);
    if (m_chart)
        m_chart->Reload();
    Invalidate(FALSE);
    return TRUE;
}

// Clears the chart and loads the main series, then the others in slot order, passing over empty
// slots. Frequency is worked out per key because of the fallback for missing adjusted data.
void CEffectPaneWnd::ReloadAllSeries()
{
    if (!m_chart)
        return;
    m_chart->ClearSeries();
    if (m_mainKey)
        m_chart->LoadSeries(m_mainKey, GetFrequency(m_mainKey, GetEffectModeData()));
    for (CStockKey* key : m_otherKeys)
        if (key)
            m_chart->LoadSeries(key, GetFrequency(key, GetEffectModeData()));
}

void CEffectPaneWnd::ShowRange()
{
    CEffectModeData* settings = GetEffectModeData();
    if (!settings || !m_rangeBar.GetSafeHwnd())
        return;
    // GetNow is used so that ranges ending now end on the main symbol's trading date, which can
    // differ from the local one.
    const CTime now = GetNow();
    switch (settings->GetRangeMode()) {
    case 0:
        m_rangeBar.SetPeriod(settings->GetRangeType() + 1, now.GetYear(), now.GetMonth(), now.GetDay());
        break;
    case 1:
        m_rangeBar.SetRange(settings->GetHistDate(), now);
        break;
    case 2:
        m_rangeBar.SetRange(settings->GetStartDate(), settings->GetEndDate());
        break;
    default:
        break;
    }
}
