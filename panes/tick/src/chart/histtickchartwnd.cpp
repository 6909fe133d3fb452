// The history tick chart: the chosen past day's data, the days that can be
// chosen, and the chart's reactions to the pane and the quote service.
#include "panes/tick/chart/histtickchartwnd.h"
#include "pages/view/frametools.h"

#include "common/base/appwnd.h"
#include "common/paint/colorset.h"
#include "chart/toolmgr.h"
#include "common/stock/quotecheck.h"
#include "win32/afxext.h"
#include "panes/tick/pane/tickmodedata.h"
#include "panes/tick/pane/tickpanewnd.h"
#include "qvstock/qvdefs.h"
#include "qvstock/stockkey.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>

// Shows one past day of a symbol on the tick chart by answering the chart's data getters from the
// key's daily history for m_nHistDate. The key's trade date and the calendar list in
// m_vecHistDates give a default day; the date button's message can set another. The order is list,
// day, request, reload, because the later steps read what the earlier ones set. Requested data
// comes back through OnVDDataNotify, where OnHistNotify reloads the chart. Symbols that
// IsHistSupported refuses get neither data nor mouse handling.
IMPLEMENT_DYNCREATE(CHistTickChartWnd, CTickChartWnd)

BEGIN_MESSAGE_MAP(CHistTickChartWnd, CTickChartWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MOUSEMOVE()
    ON_MESSAGE(WM_HIST_DATE_CHOSEN, OnHistDateChosen)
END_MESSAGE_MAP()

namespace {

// Names the calendar records both when they are asked for and read in LoadHistDateList and when
// their arrival is recognised in OnHistNotify.
constexpr int kCalendarData = 47;
// The value of this field is a time in seconds, as time_t counts them, not a yyyymmdd number.
constexpr int kFieldDate = 3;
constexpr int kFieldScale = 128;

// Packs a date as yyyymmdd, so 5 March 2024 becomes 20240305 and days compare as plain integers.
// An invalid date gives 0, which the chart treats as no day chosen.
int ToYmd(const COleDateTime& t) {
    if (t.GetStatus() != COleDateTime::valid || t.GetYear() < 1900) return 0;
    return t.GetYear() * 10000 + t.GetMonth() * 100 + t.GetDay();
}

// Undoes ToYmd: 20240305 splits into 2024, 3 and 5. SetDate refuses an impossible day such as
// 20240231, and the result is then marked invalid, which ToYmd turns back into 0.
COleDateTime FromYmd(int ymd) {
    COleDateTime t;
    if (ymd <= 0 || t.SetDate(ymd / 10000, ymd / 100 % 100, ymd % 100) != 0) t.SetStatus(COleDateTime::invalid);
    return t;
}

int TodayYmd() { return ToYmd(COleDateTime::GetCurrentTime()); }

} // namespace

// The chart owns its settings record, so the fixed layout set in PrepareHistModeData does not
// touch the pane's own record.
CHistTickChartWnd::CHistTickChartWnd() : m_pHistModeData(std::make_unique<CTickModeData>()) {}
CHistTickChartWnd::~CHistTickChartWnd() = default;

CTickModeData* CHistTickChartWnd::GetHostModeData() { return m_pHistModeData.get(); }

// TRUE also guarantees a key, which OnSymbolChanged relies on when it uses GetStockKey without a
// test of its own.
BOOL CHistTickChartWnd::IsHistSupported() {
    CStockKey* key = GetStockKey();
    return key && key->GetSymbolType() == 1;
}

// ---- the settings record -------------------------------------------------------------------

void CHistTickChartWnd::PrepareHistModeData() {
    CTickModeData& data = *m_pHistModeData;
    if (CStockKey* key = GetStockKey()) data.SetSymbol(key->GetID(), TRUE, FALSE);
    data.SetLayout(1);
    data.SetSubchart(kKind);
    data.SetShowTab(0);
    data.SetShowInd(0);
    data.SetInd(0);
    // Only the fonts follow the pane. Without a host pane the record keeps the fonts it already
    // has.
    CTickPaneWnd* pane = FindHostTickPane(nullptr);
    if (CTickModeData* host = pane ? pane->GetTickModeData(1) : nullptr) {
        data.SetFontSize(host->GetFontSize());
        data.SetTextFontFace(host->GetTextFontFace());
        data.SetDigitFontFace(host->GetDigitFontFace());
    }
}

int CHistTickChartWnd::OnCreate(LPCREATESTRUCT lpcs) {
    // The record is filled before the base class creates anything, so its settings are in place
    // for any reading during creation.
    PrepareHistModeData();
    if (CTickChartWnd::OnCreate(lpcs) == -1) return -1;
    m_pDateButton = std::make_unique<CHistDateButton>(this);
    if (!m_pDateButton->Create("", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | BS_TOP | BS_CHECKBOX, CRect(0, 0, 16, 16),
                               this, kDateButtonId))
        return -1;
    SetDateButtonIcon();
    m_pDateButton->SetDisplayStyle(2, FALSE);
    m_pDateButton->SetNoFocus(TRUE);
    return 0;
}

void CHistTickChartWnd::SetDateButtonIcon() {
    if (!m_pDateButton || !m_pDateButton->GetSafeHwnd()) return;
    // The button's picture strip holds one picture per colour style.
    CColorSet* scheme = GetColorScheme();
    const int style = scheme ? scheme->GetStyle() : 0;
    // Styles 0 to 24 select their own picture; any other number falls back to picture 0.
    m_pDateButton->SetBitmap(26075, 16, 16, style >= 0 && style < 25 ? style : 0, RGB(255, 0, 255));
    m_pDateButton->Invalidate();
}

// The button's window goes while its parent still exists, but the object is released last, so
// m_pDateButton stays valid during the base class's clean-up.
void CHistTickChartWnd::OnDestroy() {
    if (m_pDateButton && m_pDateButton->GetSafeHwnd()) m_pDateButton->DestroyWindow();
    CTickChartWnd::OnDestroy();
    m_pDateButton.reset();
}

void CHistTickChartWnd::OnSize(UINT type, int cx, int cy) {
    // The chart's scales follow the size only on a symbol it can show (a
    // symbol change lays them out afresh).
    if (IsHistSupported())
        CTickChartWnd::OnSize(type, cx, cy);
    else
        Default();
    // A size with no width or height, as when minimised, leaves the button as it is.
    if (cx > 0 && cy > 0) ShowDateButton(TRUE);
}

// The base class sees a click only when there is a supported symbol, a tool manager and a host
// pane; otherwise the message gets the default window handling.
void CHistTickChartWnd::OnLButtonDown(UINT flags, CPoint point) {
    if (IsHistSupported() && GetToolMgr() && FindHostTickPane(nullptr))
        CTickChartWnd::OnLButtonDown(flags, point);
    else
        Default();
}

void CHistTickChartWnd::OnLButtonDblClk(UINT flags, CPoint point) {
    if (IsHistSupported() && GetToolMgr() && FindHostTickPane(nullptr))
        CTickChartWnd::OnLButtonDblClk(flags, point);
    else
        Default();
}

void CHistTickChartWnd::OnMouseMove(UINT flags, CPoint point) {
    if (IsHistSupported())
        CTickChartWnd::OnMouseMove(flags, point);
    else
        Default();
}

INT_PTR CHistTickChartWnd::OnToolHitTest(CPoint point, TOOLINFO* info) const {
    // -1 is MFC's answer for no tooltip here. The cast is needed because IsHistSupported is not
    // const, though it changes nothing in the chart.
    if (!const_cast<CHistTickChartWnd*>(this)->IsHistSupported()) return -1;
    return CTickChartWnd::OnToolHitTest(point, info);
}

// ---- the day's data ------------------------------------------------------------------------

int CHistTickChartWnd::GetTickFieldString(CStockKey* key, int kind, int index, int field, CString& text, int flag) {
    return key ? key->GetHistDailyTickFieldString(m_nHistDate, kind, index, field, text, flag) : QV_MISSING;
}

// Returns a count rather than the index of the last tick: callers loop while i is below it. The -1
// given without a key makes such loops run zero times.
int CHistTickChartWnd::GetTickCurrentIndex(CStockKey* key, int kind) {
    return key ? key->GetHistDailyTickCount(m_nHistDate, kind) : -1;
}

int CHistTickChartWnd::GetTickField(CStockKey* key, int kind, int index, int field) {
    return key ? key->GetHistDailyTickField(m_nHistDate, kind, index, field) : QV_MISSING;
}

int CHistTickChartWnd::GetField(CStockKey* key, int field) {
    if (!key) return QV_MISSING;
    if (field == kFieldDate) {
        // Midnight of the chosen day, local time.
        if (m_nHistDate <= 0) return QV_MISSING;
        // For 20240305 this gives tm_year 124, tm_mon 2 and tm_mday 5, as years count from 1900
        // and months from 0. The -1 in tm_isdst lets mktime decide about daylight saving; a fixed
        // 0 would move midnight by an hour on summer days.
        std::tm day{};
        day.tm_year = m_nHistDate / 10000 - 1900;
        day.tm_mon = m_nHistDate / 100 % 100 - 1;
        day.tm_mday = m_nHistDate % 100;
        day.tm_isdst = -1;
        return static_cast<int>(std::mktime(&day));
    }
    // The scale is read from the key itself, not from the day's history.
    if (field == kFieldScale) return key->GetField(kFieldScale);
    return key->GetHistDailyField(m_nHistDate, field);
}

int CHistTickChartWnd::GetFieldString(CStockKey* key, int field, CString& text, int flag) {
    if (!key) return QV_MISSING;
    // The dashes are set first, so they remain as the text if the call below writes none.
    text = "--";
    return key->GetHistDailyFieldString(m_nHistDate, field, text, flag);
}

BOOL CHistTickChartWnd::GetRefPrice(CStockKey* key, int& value) {
    value = QV_MISSING;
    if (!key) return FALSE;
    const int ref = GetField(key, 6);
    if (ref != QV_MISSING && (ref > 0 || !IsValidQuoteValue(0, key->GetSymbolType(), key->GetSubType()))) {
        value = ref;
        return TRUE;
    }
    // Without a usable reference field, the first tick with a positive price stands in. If there
    // is none, value stays QV_MISSING and the result is FALSE.
    const int count = GetTickCurrentIndex(key, 1);
    for (int i = 0; i < count; ++i) {
        const int price = GetTickField(key, 1, i, 48);
        if (price != QV_MISSING && price > 0) {
            value = price;
            return TRUE;
        }
    }
    return FALSE;
}

// The title and the field strip are cut off first, and the base class lays out only the rectangle
// that remains. On failure m_rcHistArea keeps its former value.
BOOL CHistTickChartWnd::CalcLayout(CDC* pDC, const RECT& client, tickchart::Areas& areas) {
    CRect title, strip, chart;
    if (!SplitHistTitleAndFields(pDC, CRect(client), title, strip, chart)) return FALSE;
    if (!CTickChartWnd::CalcLayout(pDC, chart, areas)) return FALSE;
    m_rcHistArea = areas[tickchart::kCurve];
    return TRUE;
}

// ---- the days that can be shown ------------------------------------------------------------

CString CHistTickChartWnd::GetHistMonthsText(int today) {
    // Counts back six months, inserting each at the front so the text runs oldest first: 20240215
    // gives 202309,202310,202311,202312,202401,202402. SetPickerRange depends on that order.
    int year = today / 10000, month = today / 100 % 100;
    std::vector<int> months;
    for (int i = 0; i < 6; ++i) {
        months.insert(months.begin(), year * 100 + month);
        if (--month == 0) {
            month = 12;
            --year;
        }
    }
    CString text;
    for (int ym : months) {
        // Drops everything before January 2011, so the text can hold fewer than six months or be
        // empty.
        if (ym <= 201100) continue;
        CString item;
        item.Format("%d", ym);
        if (!text.IsEmpty()) text += ",";
        text += item;
    }
    return text;
}

void CHistTickChartWnd::LoadHistDateList(BOOL request) {
    // Cleared before the key is tested, so an old symbol's days never linger. An empty list means
    // the days are not known yet, and IsHistDateListed then accepts any day.
    m_vecHistDates.clear();
    CStockKey* key = GetStockKey();
    if (!key) return;
    // The months end with the live trade date's (the market's clock, which
    // the simulated market may set apart from the computer's).
    int trade = key->GetField(kFieldDate), today = 0;
    if (trade != QV_MISSING && trade > 0) today = ToYmd(COleDateTime(static_cast<std::time_t>(trade)));
    m_strMonths = GetHistMonthsText(today > 0 ? today : TodayYmd());
    // The months text is also the lookup key below, so the request and the reading must use the
    // same string. Days already held are read at once; later ones come by notification.
    if (request) key->UpdateDBData(kCalendarData, m_strMonths);
    const int count = key->GetDBItemCount(kCalendarData, m_strMonths);
    for (int i = 0; i < count; ++i) {
        const CStringArray* item = key->GetDBItemStringArrayAt(kCalendarData, i, m_strMonths);
        if (!item || item->GetSize() < 1) continue;
        const CString& days = item->GetAt(0);
        // Splits a comma-separated list. With "20240304,20240305" the first comma is at 8, the
        // next search starts at 9, and the last item ends at the text's length. Empty or
        // non-numeric items become 0 and are skipped.
        for (int start = 0; start < days.GetLength();) {
            int comma = days.Find(',', start);
            if (comma < 0) comma = days.GetLength();
            const int d = std::atoi(days.Mid(start, comma - start).GetString());
            if (d > 0) m_vecHistDates.push_back(d);
            start = comma + 1;
        }
    }
}

BOOL CHistTickChartWnd::IsHistDateListed(int date) const {
    return date <= 0 || m_vecHistDates.empty() ||
           std::find(m_vecHistDates.begin(), m_vecHistDates.end(), date) != m_vecHistDates.end();
}

int CHistTickChartWnd::DefaultDateOf(const std::vector<int>& listed, int tradeDate) {
    // The list runs oldest first: the last day before the trade date.
    int best = 0;
    // The comparison is strict, so the trade date itself is never chosen: with 20240301, 20240304
    // and 20240305 listed and trade date 20240305, the result is 20240304.
    for (int d : listed)
        if (d < tradeDate && d > best) best = d;
    if (best) return best;
    // With no earlier day listed, the calendar day before is used, so 20240301 gives 20240229. It
    // may be a day without trading until the list arrives.
    const COleDateTime day = FromYmd(tradeDate) - COleDateTimeSpan(1, 0, 0, 0);
    return ToYmd(day);
}

int CHistTickChartWnd::GetDefaultHistDate() {
    CStockKey* key = GetStockKey();
    int trade = key ? key->GetField(kFieldDate) : QV_MISSING;
    int ymd = 0;
    if (trade != QV_MISSING && trade > 0) {
        const std::time_t t = trade;
        ymd = ToYmd(COleDateTime(t));
    }
    // The computer's date serves only when the key has no usable trade date.
    if (ymd <= 0) ymd = TodayYmd();
    return DefaultDateOf(m_vecHistDates, ymd);
}

void CHistTickChartWnd::SetPickerRange() {
    if (!m_pDateButton) return;
    // The first six characters are the oldest month: 202309 makes the range start at 20230901. The
    // range ends at the default day, which keeps the current trade date out of the picker.
    const int firstMonth = std::atoi(m_strMonths.Left(6).GetString());
    m_pDateButton->SetRange(FromYmd(firstMonth > 0 ? firstMonth * 100 + 1 : 0), FromYmd(GetDefaultHistDate()));
}

// Needs LoadHistDateList to have run for this symbol, since both the range and the default day
// come from its results.
void CHistTickChartWnd::ChooseDefaultHistDate() {
    SetPickerRange();
    m_nHistDate = GetDefaultHistDate();
    if (m_pDateButton) m_pDateButton->SetDate(FromYmd(m_nHistDate));
}

// The answer arrives later as VDS_HIST_DAY and is matched against m_nHistDate, so the day must be
// set before this call.
void CHistTickChartWnd::FetchDay() {
    if (CStockKey* key = GetStockKey(); key && m_nHistDate > 0) key->AddHistDailyDataRequest(FREQ_TICK, m_nHistDate);
}

void CHistTickChartWnd::AfterDayShown() {
    // The inspection bar shows while a day with trades is shown; a tool on
    // this chart moves to the day's last trade.
    CStockKey* key = GetStockKey();
    const int n = key ? GetTickCurrentIndex(key, 1) : 0;
    ShowInspectionBar(IsHistDateListed(m_nHistDate) && IsHistSupported() && n > 0 ? TRUE : FALSE);
    if (CToolMgr* mgr = GetToolMgr(); mgr && mgr->IsToolOn(this)) TrackLatestTick(FALSE);
}

void CHistTickChartWnd::ShowInspectionBar(BOOL show) {
    CWnd* main = GetMainFrameOfWnd(this);
    auto* tools = dynamic_cast<IFrameTools*>(main);
    auto* frame = tools ? dynamic_cast<CFrameWnd*>(main) : nullptr;
    CControlBar* bar = frame ? tools->GetToolOptionBar() : nullptr;
    CToolMgr* mgr = GetToolMgr();
    // The bar belongs to the main frame, so it is left alone unless the current tool is on this
    // very chart; otherwise a chart without the tool could hide it.
    if (!bar || !bar->GetSafeHwnd() || !mgr || mgr->GetCurrentToolID() != 13 || !mgr->IsToolOn(this)) return;
    frame->ShowControlBar(bar, show, FALSE);
}

BOOL CHistTickChartWnd::CanUseTool(int toolId) {
    if (!IsHistSupported()) return FALSE;
    return CTickChartWnd::CanUseTool(toolId);
}

// ---- the pane's hooks ----------------------------------------------------------------------

void CHistTickChartWnd::OnSymbolChanged() {
    ResetData(TRUE);
    ShowDateButton(TRUE);
    if (!IsHistSupported()) {
        ShowInspectionBar(FALSE);
        if (GetSafeHwnd()) Invalidate();
        return;
    }
    CStockKey* key = GetStockKey();
    m_pHistModeData->SetSymbol(key->GetID(), TRUE, FALSE);
    // Lets the next quote reload the list and choose the default day again.
    m_bFirstQuote = FALSE;
    m_nHistDate = 0;
    LoadHistDateList();
    ChooseDefaultHistDate();
    FetchDay();
    // The benchmarks, modes, indicator ticks, deals, alert prices, price
    // levels and marks of the day, and its scales.
    FullReload(FALSE);
    ShowInspectionBar(TRUE);
    if (CToolMgr* mgr = GetToolMgr(); mgr && mgr->IsToolOn(this)) TrackLatestTick(FALSE);
    DropCDPBalloon();
    if (GetSafeHwnd()) Invalidate();
}

void CHistTickChartWnd::OnShowChild(BOOL shown) {
    if (!shown) {
        CTickChartWnd::OnShowChild(FALSE);
        ShowInspectionBar(FALSE);
        return;
    }
    CStockKey* key = GetStockKey();
    if (!key) return;
    BOOL loaded = FALSE;
    if (IsHistSupported()) {
        LoadHistDateList();
        // A day chosen earlier survives hiding and showing the chart; the default is taken only
        // when there is none.
        if (m_nHistDate == 0) ChooseDefaultHistDate();
        if (IsHistDateListed(m_nHistDate)) {
            FetchDay();
            FullReload(FALSE);
            loaded = TRUE;
        }
    }
    ShowInspectionBar(loaded);
    ShowDateButton(TRUE);
    if (GetSafeHwnd()) Invalidate();
}

void CHistTickChartWnd::OnDataReload() {
    CToolMgr* mgr = GetToolMgr();
    if (!IsHistSupported() || !mgr) return;
    if (mgr->IsToolOn(this)) {
        CancelTool();
        AttachTool();
        SetFollowLatest(TRUE);
    }
    ResetData(TRUE);
    UpdateModes();
    CStockKey* key = GetStockKey();
    if (key) {
        // The stored history is emptied here, so the request at the end must come after it in
        // order to fetch the day anew.
        key->ClearHistDailyData();
        if (m_pHistModeData->GetShowCDP()) RequestCDPLevels(key);
        RecalcAll(nullptr, key);
    }
    DropCDPBalloon();
    ClearPriceMarks();
    if (GetSafeHwnd()) {
        Invalidate();
        UpdateWindow();
    }
    // The day comes again as notification 42.
    FetchDay();
}

void CHistTickChartWnd::OnVDDataNotify(WPARAM kind, LPARAM data, BOOL forThisSymbol) {
    // The pane tells only the children of its current layout.
    if (!GetSafeHwnd() || !IsHistSupported()) return;
    // Runs before the symbol test, so notifications for other symbols reach it too.
    LoadSkipTicks();
    if (!forThisSymbol) return;
    CRect repaint;
    OnHistNotify(kind, data, repaint);
    if (repaint.IsRectEmpty()) return;
    // While the pane holds back repainting, only a flag is set and the rectangle is dropped.
    if (IsPaneRepaintDeferred())
        SetPaneRepaintPending(TRUE);
    else
        InvalidateRect(&repaint, TRUE);
}

// Only the arrival of the shown day's data fills repaint and returns 1. The other branches
// invalidate the whole window themselves and return 0.
int CHistTickChartWnd::OnHistNotify(WPARAM kind, LPARAM data, CRect& repaint) {
    repaint.SetRectEmpty();
    CStockKey* key = GetStockKey();
    if (!key) return 0;
    const char* record = reinterpret_cast<const char*>(data);
    uint16_t dataKind = 0;
    int32_t date = 0;
    bool sameSymbol = false;
    // Only these two kinds are read as a record, which starts with the symbol's text and has the
    // kind and date at fixed offsets. Copying with memcpy avoids any need for those offsets to be
    // aligned.
    if ((kind == VDS_DB_DATA || kind == VDS_HIST_DAY) && record) {
        sameSymbol = key->GetID().CompareNoCase(record) == 0;
        std::memcpy(&dataKind, record + VDS_OFS_KIND16, sizeof dataKind);
        std::memcpy(&date, record + VDS_OFS_DATE, sizeof date);
    }
    if (kind == VDS_QUOTE && !m_bFirstQuote) {
        // The first quote after a symbol change gives the live trade date.
        m_bFirstQuote = TRUE;
        LoadHistDateList();
        ChooseDefaultHistDate();
        FetchDay();
        AfterDayShown();
        Invalidate();
    } else if (kind == VDS_DB_DATA && dataKind == kCalendarData && sameSymbol) {
        // The days came: read them (asking again would bring them again).
        LoadHistDateList(FALSE);
        // An earlier day picked by the user is kept. A guess made without the list is corrected:
        // for trade date 20240304 the guess is 20240303, and once the list shows 20240301 as the
        // last day before, the chart moves there.
        if (m_nHistDate == 0 || GetDefaultHistDate() < m_nHistDate)
            ChooseDefaultHistDate();
        else
            SetPickerRange();
        FetchDay();
        AfterDayShown();
        Invalidate();
    } else if (kind == VDS_HIST_DAY && dataKind == FREQ_TICK && date == m_nHistDate && sameSymbol) {
        // The day's data came (the library holds them from the request on:
        // asking for them again here would bring this notification again).
        // The reload empties the price differences, loads the day's price
        // levels when they are shown and works the scales out again.
        FullReload(FALSE);
        AfterDayShown();
        GetClientRect(&repaint);
        return 1;
    }
    return 0;
}

void CHistTickChartWnd::OnFontChanged() {
    CTickPaneWnd* pane = FindHostTickPane(nullptr);
    if (CTickModeData* host = pane ? pane->GetTickModeData(1) : nullptr) {
        m_pHistModeData->SetFontSize(host->GetFontSize());
        m_pHistModeData->SetTextFontFace(host->GetTextFontFace());
        m_pHistModeData->SetDigitFontFace(host->GetDigitFontFace());
    }
    CTickChartWnd::OnFontChanged();
}

void CHistTickChartWnd::OnColorChanged() {
    CTickChartWnd::OnColorChanged();
    SetDateButtonIcon();
    if (GetSafeHwnd()) Invalidate();
}

LRESULT CHistTickChartWnd::OnHistDateChosen(WPARAM, LPARAM lParam) {
    const auto* chosen = reinterpret_cast<const COleDateTime*>(lParam);
    if (!chosen) return 0;
    // Marks the first quote as seen, so that a quote arriving later does not replace the user's
    // day with the default.
    m_bFirstQuote = TRUE;
    const int date = ToYmd(*chosen);
    if (date <= 0) return 0;
    if (date == m_nHistDate) return 1;
    ResetData(TRUE);
    ClearVolumeLabels();
    // Set before FetchDay and FullReload, which both work on the day held here.
    m_nHistDate = date;
    if (m_pDateButton) m_pDateButton->SetDate(*chosen);
    if (IsHistDateListed(date)) {
        FetchDay();
        FullReload(FALSE);
        if (CToolMgr* mgr = GetToolMgr(); mgr && mgr->IsToolOn(this)) TrackLatestTick(FALSE);
    } else {
        // A day missing from a known list is still taken as the chosen day, but nothing is
        // requested or loaded for it, and the chart stays empty after the reset above.
        ShowInspectionBar(FALSE);
    }
    Invalidate();
    return 1;
}
