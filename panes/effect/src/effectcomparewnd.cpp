// The performance comparison chart: its window, its messages, the quote
// notifications and the drawing tools' host operations.
#include "panes/effect/effectcomparewnd.h"

#include "common/base/appwnd.h"
#include "chart/chartcommand.h"
#include "chart/datawindowitem.h"
#include "chart/toolmgr.h"
#include "chart/toolyvaluewnd.h"
#include "win32/tooltip.h"
#include "common/paint/colorset.h"
#include "common/symbol/symbolinput.h"
#include "dizi/fontref.h"
#include "panes/effect/effectmodedata.h"
#include "panes/effect/effectpanewnd.h"
#include "qvstock/stockkey.h"
#include "resources/strings.h"
#include "win32/commctrl.h"
#include "win32/encoding.h"
#include "win32/tiptext.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace effect;

// Shows the return lines of the pane's main symbol and up to six others, and serves as host for
// the drawing tools. The pane owns the keys and settings, and this window reaches them through its
// parent on each use. Quote notifications reload the series of the key they belong to and may move
// the tool along. The tool operations rebuild the date axis first and then translate between
// pixels, axis slots and returns. A point's barIndex is a slot on that axis, not an index into a
// symbol's records, which FindBarIndex looks up by the slot's period key.
IMPLEMENT_DYNCREATE(CEffectCompareWnd, CToolPaneBase)

BEGIN_MESSAGE_MAP(CEffectCompareWnd, CToolPaneBase)
    ON_MESSAGE(0x603, OnToolMessage)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_SETCURSOR()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MOUSEMOVE()
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, 0xFFFF, OnNeedToolTipText)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTW, 0, 0xFFFF, OnNeedToolTipText)
END_MESSAGE_MAP()

namespace {

CString LoadText(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

} // namespace

CEffectCompareWnd::CEffectCompareWnd() = default;
CEffectCompareWnd::~CEffectCompareWnd()
{
    // The windows go while this object is still whole, so messages sent during their destruction
    // find its members alive.
    if (m_toolTip && m_toolTip->GetSafeHwnd())
        m_toolTip->DestroyWindow();
    if (GetSafeHwnd())
        DestroyWindow();
}

CEffectPaneWnd* CEffectCompareWnd::GetPane() const
{
    // Null before the window exists or under a parent of another class, so callers test the
    // result.
    return GetSafeHwnd() ? dynamic_cast<CEffectPaneWnd*>(GetParent()) : nullptr;
}

CEffectModeData* CEffectCompareWnd::GetSettings() const
{
    CEffectPaneWnd* pane = GetPane();
    return pane ? pane->GetEffectModeData() : nullptr;
}

CStockKey* CEffectCompareWnd::GetMainKey() const
{
    CEffectPaneWnd* pane = GetPane();
    return pane ? pane->GetMainStockKey() : nullptr;
}

int CEffectCompareWnd::GetKeyFrequency(CStockKey* key) const
{
    CEffectPaneWnd* pane = GetPane();
    return pane ? pane->GetFrequency(key, pane->GetEffectModeData()) : 8;
}

// The main symbol comes first, which gives it precedence wherever the list is searched for a bar.
// The other entries are copied as they stand, blanks included; the callers trim and skip them.
void CEffectCompareWnd::GetLookupIds(CStringArray* out) const
{
    out->RemoveAll();
    CEffectModeData* settings = GetSettings();
    if (!settings)
        return;
    // The main symbol's series is stored under its key's id.
    CString main;
    if (CStockKey* key = GetMainKey())
        main = key->GetID();
    else
        settings->GetSymbolID(main);
    out->Add(main);
    for (INT_PTR i = 0; i < settings->GetOthersID().GetSize() && i < 6; ++i)
        out->Add(settings->GetOthersID()[i]);
}

CColorSet* CEffectCompareWnd::GetToolColorSet() { return GetColorSetOfWnd(this); }

// ---- what the pane calls ----

BOOL CEffectCompareWnd::LoadSeries(CStockKey* key, int)
{
    // FALSE tells of a missing key and nothing else; a load that brought no records still ends
    // with TRUE.
    if (!key)
        return FALSE;
    MakeTodayBar(key);
    LoadHistory(key);
    return TRUE;
}

// Puts the tool on the newest axis slot, at the return of the first symbol, main first, that has a
// bar there. FALSE when the axis is empty or no symbol has such a bar; the tool is then left
// alone.
BOOL CEffectCompareWnd::FollowLastPoint(int mode)
{
    const int count = BuildDateAxis();
    if (count <= 0)
        return FALSE;
    const int key = m_axis.back();
    CStringArray ids;
    GetLookupIds(&ids);
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        CString id = ids[i];
        id.Trim();
        if (id.IsEmpty())
            continue;
        const int index = FindBarIndex(key, id);
        const Series* s = FindSeries(id);
        // A symbol that has not traded in the newest period gives way to the next one.
        if (index < 0 || !s)
            continue;
        // The tool goes to the last slot with the symbol's return there.
        const double value = ReturnOf(*s, static_cast<size_t>(index));
        AttachTool();
        // The tool layer shows a fed point when its update ends with TRUE
        // (FALSE would put it back at its former pixel), whatever the mode.
        UpdateToolValue(TRUE, mode, value == kMissingValue ? 0.0 : value, key, count - 1);
        EndToolUpdate(TRUE);
        // From here on OnQuoteNotify moves the point with new data, until the user picks an older
        // slot.
        SetFollowLatest(TRUE);
        return TRUE;
    }
    return FALSE;
}

BOOL CEffectCompareWnd::HitSymbolMark(POINT pt, RECT* out) const
{
    if (m_mainMark.IsRectEmpty() || !m_mainMark.PtInRect(pt))
        return FALSE;
    // The caller's rectangle is written on a hit and left untouched on a miss.
    if (out)
        *out = m_mainMark;
    return TRUE;
}

BOOL CEffectCompareWnd::Reload()
{
    CToolMgr* mgr = GetToolMgr();
    const BOOL toolOn = mgr && mgr->IsToolOn(this);
    // The state is read once, before the tool is cancelled, because it decides at the end whether
    // the tool is put back. The tool's update ends before the records under it are cleared.
    if (toolOn) {
        CancelTool();
        mgr->EndUpdate(this, FALSE);
    }
    m_series.clear();
    if (CEffectPaneWnd* pane = GetPane()) {
        LoadSeries(pane->GetMainStockKey());
        for (int i = 0; i < 6; ++i)
            if (CStockKey* key = pane->GetOtherStockKey(i))
                LoadSeries(key);
    }
    if (toolOn)
        FollowLastPoint(1);
    Invalidate(FALSE);
    return TRUE;
}

// Unlike Reload, this loads nothing: it drops the records and forgets the earliest date, for use
// when the symbols' data will come anew.
void CEffectCompareWnd::ResetSeries()
{
    m_series.clear();
    // -1 means no date yet, the value TrimToRange replaces with the first record it keeps.
    m_earliest = -1;
    if (!GetPane())
        return;
    if (CToolMgr* mgr = GetToolMgr()) {
        if (mgr->IsToolOn(this)) {
            CancelTool();
            AttachTool();
        }
        // Asked again, since the cancel and attach above may have changed the answer.
        if (mgr->IsToolOn(this))
            FollowLastPoint(1);
    }
    Invalidate(FALSE);
}

// A paneResult other than 0 means the notification is the main symbol's. Otherwise the other keys
// are asked in turn and the first to answer takes it; with none, the result is 0 and nothing
// changes.
LRESULT CEffectCompareWnd::OnQuoteNotify(WPARAM kind, LPARAM data, LRESULT paneResult)
{
    CEffectPaneWnd* pane = GetPane();
    CStockKey* key = GetMainKey();
    if (!pane || !key)
        return 0;
    LRESULT result = paneResult;
    if (result == 0) {
        key = nullptr;
        for (int i = 0; i < 6 && !key; ++i)
            if (CStockKey* other = pane->GetOtherStockKey(i))
                if (const int r = other->OnVDSDataNotify(kind, data)) {
                    key = other;
                    result = r;
                }
        if (!key)
            return 0;
    }
    switch (kind) {
    case 3:
        // This kind refreshes the quote without reloading the series.
        key->UpdateQuote();
        break;
    case 4:
    case 5:
        // Without an updated tick the series would come out the same, so the work is skipped and 0
        // returned.
        if (!key->IsTickUpdated(1))
            return 0;
        LoadSeries(key);
        Invalidate(FALSE);
        // Leaves before the tool step below, so the tool's point is not moved for this kind.
        return 1;
    case 6:
        if (key->IsTickUpdated(1))
            LoadSeries(key);
        break;
    case 10:
        LoadSeries(key);
        break;
    case 13:
    case 14:
        LoadSeries(key);
        Invalidate(FALSE);
        return 1;
    default:
        break;
    }
    if (CToolMgr* mgr = GetToolMgr()) {
        // A point the user set on an older slot is not pulled to the newest one.
        if (mgr->IsToolOn(this) && IsFollowLatest())
            FollowLastPoint(0);
        Invalidate(FALSE);
    }
    return result;
}

BOOL CEffectCompareWnd::OnToolChanged(BOOL chosen) { return chosen; }

LRESULT CEffectCompareWnd::OnToolMessage(WPARAM, LPARAM lParam)
{
    // lParam 1 says that a tool was chosen; it then starts on the newest slot.
    if (OnToolChanged(lParam == 1))
        FollowLastPoint(1);
    return 0;
}

// ---- window ----

int CEffectCompareWnd::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CToolPaneBase::OnCreate(lpcs) == -1)
        return -1;
    // The loop works on the members themselves, so a window that could not be created leaves a
    // null pointer behind. The tips are created without WS_VISIBLE and stay hidden until
    // ShowValueCaption places them.
    for (CToolYValueWnd** tip : {&m_valueTip, &m_dateTip}) {
        *tip = new CToolYValueWnd;
        if (!(*tip)->Create(nullptr, "", WS_CHILD | WS_CLIPSIBLINGS, CRect(0, 0, 0, 0), this, kTipId)) {
            delete *tip;
            *tip = nullptr;
            return -1;
        }
    }
    try {
        m_toolTip = std::make_unique<CToolTipCtrl>();
        m_toolTip->Create(this);
    } catch (...) {
        // An exception must not leave a half-made tip in the member; -1 makes the window's
        // creation fail.
        m_toolTip.reset();
        return -1;
    }
    EnableToolTips(TRUE);
    return 0;
}

void CEffectCompareWnd::OnSize(UINT type, int cx, int cy)
{
    CToolPaneBase::OnSize(type, cx, cy);
    // The layout is computed for empty sizes too, so the rectangles never describe the former
    // size; only the repaint is left out.
    CalcLayout(CRect(0, 0, cx, cy));
    if (type != SIZE_MINIMIZED && cx != 0 && cy != 0)
        Invalidate(FALSE);
}

// TRUE tells Windows that the background is done. OnPaint covers the whole client area from its
// bitmap, and erasing first would flicker.
BOOL CEffectCompareWnd::OnEraseBkgnd(CDC*) { return TRUE; }

void CEffectCompareWnd::OnPaint()
{
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    CDC mem;
    mem.CreateCompatibleDC(&paint);
    CBitmap bitmap;
    // Made from the paint DC, since a fresh memory DC would give a monochrome bitmap. The minimum
    // of 1 gives a valid size for an empty client area.
    bitmap.CreateCompatibleBitmap(&paint, std::max(client.Width(), 1), std::max(client.Height(), 1));
    CBitmap* old = mem.SelectObject(&bitmap);
    Draw(&mem);
    paint.BitBlt(0, 0, client.Width(), client.Height(), &mem, 0, 0, SRCCOPY);
    // The bitmap is destroyed before the memory DC, and GDI does not delete a bitmap that is still
    // selected.
    mem.SelectObject(old);
}

BOOL CEffectCompareWnd::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message)
{
    // While the pane shows its drag cursor, the tools may not replace it.
    if (CEffectPaneWnd* pane = GetPane(); pane && pane->ShowDragCursor())
        return TRUE;
    return CToolPaneBase::OnSetCursor(wnd, hitTest, message);
}

void CEffectCompareWnd::OnLButtonDown(UINT flags, CPoint point)
{
    if (!GetToolMgr())
        return;
    CToolPaneBase::OnLButtonDown(flags, point);
    InvalidateRect(&m_plot, FALSE);
}

void CEffectCompareWnd::OnLButtonDblClk(UINT, CPoint point)
{
    // Double clicks outside the plot, on the scales or the legend, do nothing.
    if (!m_plot.PtInRect(point))
        return;
    if (CEffectPaneWnd* pane = GetPane())
        CInspectorCommand().Execute(pane);
}

void CEffectCompareWnd::OnMouseMove(UINT flags, CPoint point) { CToolPaneBase::OnMouseMove(flags, point); }

BOOL CEffectCompareWnd::PreTranslateMessage(MSG* pMsg)
{
    // The tip sees the mouse moves before they are dispatched; the message then takes its normal
    // way through the base class.
    if (pMsg && pMsg->message == WM_MOUSEMOVE && m_toolTip && m_toolTip->GetSafeHwnd())
        m_toolTip->RelayEvent(pMsg);
    return CToolPaneBase::PreTranslateMessage(pMsg);
}

// The main symbol's mark is tried first, then the others in order, and the first hit stays. -1
// means that no mark is under the point.
INT_PTR CEffectCompareWnd::OnToolHitTest(CPoint point, TOOLINFO* pTI) const
{
    const CRect* hit = nullptr;
    if (!m_mainMark.IsRectEmpty() && m_mainMark.PtInRect(point))
        hit = &m_mainMark;
    for (const CRect& r : m_otherMarks)
        if (!hit && !r.IsRectEmpty() && r.PtInRect(point))
            hit = &r;
    if (!hit)
        return -1;
    if (pTI) {
        pTI->hwnd = m_hWnd;
        // All marks share this id, so OnNeedToolTipText has to find the mark again from the cursor
        // position.
        pTI->uId = 1;
        pTI->rect = *hit;
        // Makes the tip ask for its text by notification when it is about to show.
        pTI->lpszText = LPSTR_TEXTCALLBACK;
    }
    return 1;
}

BOOL CEffectCompareWnd::OnNeedToolTipText(UINT, NMHDR* pNMHDR, LRESULT* pResult)
{
    if (pResult)
        *pResult = 0;
    if (!pNMHDR)
        return FALSE;
    if (CWnd* tip = CWnd::FromHandle(pNMHDR->hwndFrom)) {
        // A maximum width lets the tip break its text into several lines. TTS_NOPREFIX below keeps
        // an ampersand in the text visible.
        tip->SendMessage(TTM_SETMAXTIPWIDTH, 0, 500);
        tip->ModifyStyle(0, TTS_NOPREFIX);
        tip->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    CPoint pt;
    ::GetCursorPos(&pt);
    ScreenToClient(&pt);
    CString text;
    if (CStockKey* main = GetMainKey(); main && m_mainMark.PtInRect(pt))
        GetStatusMarkTip(main->GetField(5), main->GetField(12), text);
    if (CEffectPaneWnd* pane = GetPane())
        for (int i = 0; i < 6; ++i)
            if (CStockKey* key = pane->GetOtherStockKey(i); key && m_otherMarks[i].PtInRect(pt))
                GetStatusMarkTip(key->GetField(5), key->GetField(12), text);
    SetTipNotifyText(pNMHDR, text.GetString());
    return TRUE;
}

// ---- the tools' host operations ----

BOOL CEffectCompareWnd::GetAreaRect(RECT* out, int)
{
    if (!out)
        return FALSE;
    *out = m_plot;
    return TRUE;
}

// The chart has a single area, so a hit gives 0 and a miss, or a pane without a main symbol, -1.
int CEffectCompareWnd::HitTestArea(POINT* pt, ChartAreaInfo* out, BOOL)
{
    if (!pt || !GetMainKey())
        return -1;
    CRect r = m_plot;
    // PtInRect leaves out the bottom row; the extra pixel above and below lets clicks on the
    // plot's edges count.
    r.InflateRect(0, 1);
    if (!r.PtInRect(*pt))
        return -1;
    if (out && !GetAreaInfo(0, out))
        return -1;
    return 0;
}

BOOL CEffectCompareWnd::GetAreaInfo(int, ChartAreaInfo* out)
{
    if (out) {
        out->area = m_plot;
        out->bars = m_plot;
        out->frequency = GetKeyFrequency(GetMainKey());
    }
    return TRUE;
}

// Points outside the plot are drawn in to it, so a drag past the edge still gives a usable point.
// With a top of 20, a y of 5 is read as 21.
BOOL CEffectCompareWnd::PointToToolPoint(int area, POINT* pt, ToolPoint* out)
{
    if (area < 0 || !pt || !out)
        return FALSE;
    const int count = BuildDateAxis();
    const int x = std::clamp<int>(pt->x, m_plot.left, m_plot.right);
    int y = pt->y;
    if (y < m_plot.top)
        y = m_plot.top + 1;
    if (y > m_plot.bottom)
        y = m_plot.bottom - 1;
    *out = ToolPoint{};
    out->value = YToValue(y);
    // With an empty axis the point gets slot 0 and date 0; the clamp keeps m_axis from being read
    // out of bounds.
    out->barIndex = count > 0 ? std::clamp(XToIndex(x, 0, count - 1), 0, count - 1) : 0;
    out->tradeDate = count > 0 ? m_axis[static_cast<size_t>(out->barIndex)] : 0;
    out->timeKey = out->barIndex;
    return TRUE;
}

// The slot gives x and the value gives y; the date in the point is not consulted.
BOOL CEffectCompareWnd::ToolPointToPoint(int, ToolPoint* in, POINT* out)
{
    const int count = BuildDateAxis();
    if (!in || !out || count <= 0)
        return FALSE;
    out->x = IndexToX(in->barIndex, 0, count - 1);
    const int y = ValueToY(in->value, m_plot.bottom);
    // A value outside the plot leaves y as the caller set it while the result is still TRUE, so y
    // must be initialised before the call.
    if (y >= m_plot.top && y <= m_plot.bottom)
        out->y = y;
    return TRUE;
}

BOOL CEffectCompareWnd::ToolPointToClient(int area, POINT* out, ToolPoint* in, BOOL, BOOL* found)
{
    const BOOL ok = ToolPointToPoint(area, in, out);
    if (found)
        *found = TRUE;
    return ok;
}

BOOL CEffectCompareWnd::AnchorToToolPoint(int, int, int date, int slot, double value, ToolPoint* out, BOOL* found)
{
    if (found)
        *found = FALSE;
    if (!out || date < 0)
        return FALSE;
    const int count = BuildDateAxis();
    // An anchor needs at least two slots, whereas the other operations accept one.
    if (count <= 1)
        return FALSE;
    // The slot of the date's period on the axis now; the given slot when
    // the date is not on it.
    const auto it = std::lower_bound(m_axis.begin(), m_axis.end(), date);
    // lower_bound gives the first slot not before the date, hence the test for equality. On the
    // axis 202401, 202402, 202404 the date 202404 gives slot 2, while 202403 keeps the slot passed
    // in.
    if (it != m_axis.end() && *it == date)
        slot = static_cast<int>(it - m_axis.begin());
    *out = ToolPoint{};
    out->value = value;
    out->tradeDate = date;
    out->barIndex = slot;
    out->timeKey = slot;
    if (found)
        *found = slot >= 0 ? TRUE : FALSE;
    return TRUE;
}

BOOL CEffectCompareWnd::MoveToolPoint(int, ToolPoint* in, ToolPoint* out, int barStep, int valueStep)
{
    const int count = BuildDateAxis();
    if (!in || !out || count <= 0)
        return FALSE;
    *out = ToolPoint{};
    out->barIndex = std::clamp(in->barIndex + barStep, 0, count - 1);
    out->tradeDate = m_axis[static_cast<size_t>(out->barIndex)];
    out->timeKey = out->barIndex;
    // Stepping onto the last slot turns following on, and stepping off it turns following off.
    SetFollowLatest(out->barIndex == count - 1 ? TRUE : FALSE);
    // The record of the slot: the first symbol, main first, that has one.
    const Series* series = nullptr;
    int index = -1;
    CStringArray ids;
    GetLookupIds(&ids);
    for (INT_PTR i = 0; i < ids.GetSize() && !series; ++i) {
        CString id = ids[i];
        id.Trim();
        if (id.IsEmpty())
            continue;
        if (const int at = FindBarIndex(out->tradeDate, id); at >= 0) {
            series = FindSeries(id);
            index = at;
        }
    }
    // No symbol has a bar in this slot: the move still succeeds, with the slot and date filled in
    // and no prices.
    if (!series)
        return TRUE;
    if (series->records.empty())
        return FALSE;
    const QVHistData& r = series->records[static_cast<size_t>(index)];
    out->open = r.open;
    out->high = r.high;
    out->low = r.low;
    out->close = r.close;
    out->value = in->value;
    // A step sideways puts the value on the symbol's line, 0 for a missing return. Without one the
    // point keeps its height.
    if (barStep != 0) {
        const double v = ReturnOf(*series, static_cast<size_t>(index));
        out->value = v == kMissingValue ? 0.0 : v;
    }
    if (valueStep != 0) {
        // A step is 2 % of the scale of the last paint, downward for a
        // positive step.
        if (m_topValue <= m_bottomValue)
            return TRUE;
        // With a scale from -7 to 12, one step is 0.02 * 19 = 0.38, so a value of 5 goes to 4.62.
        // This starts from the incoming value and replaces the one set by a sideways step.
        const double step = valueStep * 0.02 * (m_topValue - m_bottomValue);
        double v = std::min(in->value - step, m_topValue);
        // A step past the lower end stops a tenth of a step above it, here at -6.962, so the point
        // stays inside the plot.
        if (v < m_bottomValue)
            v = m_bottomValue + 0.1 * step;
        out->value = v;
    }
    return TRUE;
}

void CEffectCompareWnd::OnToolObjectSelect(int, int, int date, int, double)
{
    // A point on the newest slot keeps following it as quotes come in; a
    // point chosen further back stays where the user put it.
    const int count = BuildDateAxis();
    SetFollowLatest(count > 0 && date == m_axis.back() ? TRUE : FALSE);
}

BOOL CEffectCompareWnd::IsToolPointVisible(ToolPoint* pt, int, int)
{
    const int count = BuildDateAxis();
    return pt && pt->barIndex >= 0 && pt->barIndex <= count - 1;
}

// The key's digits depend on the frequency type, so it must have been built for the type now in
// the settings. Weekly 20240102 gives "2024/01" and the text for week 2; monthly 202401 gives
// "2024/01". Without settings the text is empty.
CString CEffectCompareWnd::FormatLongDate(int key) const
{
    CEffectModeData* settings = GetSettings();
    CString text;
    if (!settings)
        return text;
    const int type = settings->GetFreqType();
    if (IsDailyFreqType(type)) {
        text.Format("%4d/%02d/%02d", key / 10000, key / 100 % 100, key % 100);
    } else if (IsWeeklyFreqType(type)) {
        CString week;
        week.Format(LoadText(60076), key % 100);
        text.Format("%4d/%02d %s", key / 10000, key / 100 % 100, week.GetString());
    } else if (IsMonthlyFreqType(type)) {
        text.Format("%4d/%02d", key / 100, key % 100);
    }
    return text;
}

CString CEffectCompareWnd::FormatShortDate(int key) const
{
    CEffectModeData* settings = GetSettings();
    CString text;
    if (!settings)
        return text;
    // The width 02 is a minimum, so the year keeps its four digits: weekly 20240102 becomes
    // "2024/01 Wk: 2".
    const int type = settings->GetFreqType();
    if (IsDailyFreqType(type))
        text.Format("%02d/%02d/%02d", key / 10000, key / 100 % 100, key % 100);
    else if (IsWeeklyFreqType(type))
        text.Format("%02d/%02d Wk:%2d", key / 10000, key / 100 % 100, key % 100);
    else if (IsMonthlyFreqType(type))
        text.Format("%02d/%02d", key / 100, key % 100);
    return text;
}

void CEffectCompareWnd::FormatToolPoint(int, ToolPoint* pt, CString* out)
{
    if (!pt || !out || pt->barIndex < 0)
        return;
    CStockKey* main = GetMainKey();
    double prices[4] = {};
    if (main && BuildDateAxis() > 0) {
        const int index = FindBarIndex(pt->tradeDate, main->GetID());
        if (const Series* s = FindSeries(main->GetID()); s && index >= 0) {
            const QVHistData& r = s->records[static_cast<size_t>(index)];
            // Records hold prices in hundredths: 12345 is shown as 123.45. The prices stay 0 when
            // the main symbol has no bar in the slot.
            prices[0] = r.open * 0.01;
            prices[1] = r.high * 0.01;
            prices[2] = r.low * 0.01;
            prices[3] = r.close * 0.01;
        }
    }
    // The format takes plain character pointers; the temporary strings behind them live until the
    // call has ended.
    out->Format(LoadText(43766), main ? GetSymbolCaption(main->GetID()).GetString() : "",
                FormatShortDate(pt->tradeDate).GetString(), prices[0], prices[1], prices[2], prices[3], pt->value);
}

BOOL CEffectCompareWnd::FormatValue(int, double value, CString* out)
{
    if (!out)
        return FALSE;
    out->Format("%.1f", value);
    return TRUE;
}

void CEffectCompareWnd::ShowValueCaption(double value, int area, const ToolPoint& pt, COLORREF, BOOL flag)
{
    CEffectModeData* settings = GetSettings();
    if (area < 0 || area > 2 || !m_valueTip || !m_dateTip)
        return;
    POINT at{};
    ToolPoint p = pt;
    // The tip stands at the height of the value passed in, which may differ from the one in the
    // point.
    p.value = value;
    // Hiding comes before the settings and position are needed, so the tips can be hidden even
    // when the axis is empty.
    if (!flag) {
        m_valueTip->ShowWindow(SW_HIDE);
        m_dateTip->ShowWindow(SW_HIDE);
        return;
    }
    // A point that cannot be placed leaves the tips as they are.
    if (!settings || !ToolPointToPoint(area, &p, &at))
        return;
    CFontRef* ref = settings->GetSmallerFont(1);
    CFont* font = ref ? ref->GetFont() : nullptr;
    CString valueText;
    valueText.Format("%.1f", value);
    const CString dateText = FormatLongDate(pt.tradeDate);
    CClientDC dc(this);
    CFont* old = font ? dc.SelectObject(font) : nullptr;
    // The width of a digit in the tip's font serves as the gap between the date strip's top and
    // the date tip.
    const int nine = dc.GetTextExtent("9").cx;
    auto place = [&](CToolYValueWnd* tip, const CString& text, int x, int y, bool centred) {
        CString shown;
        tip->GetWindowText(shown);
        tip->SetColorSet(GetColorSetOfWnd(this));
        if (shown != text)
            tip->SetWindowText(text);
        // The tip paints in the font it measured with.
        RECT r{};
        tip->CalcTextRect(font, &r);
        const int w = r.right - r.left + 4, h = r.bottom - r.top;
        // Centred refers to the horizontal direction: at x 100 a width of 60 starts at 70. A tip
        // not centred starts at x and has its middle at y.
        const int left = centred ? x - w / 2 : x;
        const int top = centred ? y : y - h / 2;
        CRect now;
        tip->GetWindowRect(&now);
        ScreenToClient(&now);
        // A tip whose text and place are unchanged is left alone, which spares a repaint on every
        // mouse move.
        if (shown != text || !tip->IsWindowVisible() || now.left != left || now.top != top) {
            tip->SetWindowPos(nullptr, left, top, w, h, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
            tip->Invalidate(TRUE);
        }
    };
    place(m_valueTip, valueText, m_percentStrip.left, at.y, false);
    place(m_dateTip, dateText, at.x, m_dateStrip.top + nine, true);
    // The font belongs to the settings' reference, so it is taken out of the DC before the DC is
    // released.
    if (old)
        dc.SelectObject(old);
    UpdateWindow();
}

// Fills the rows for one slot: the date, then for each symbol with records its caption, close,
// change and return. The result is the number of rows written.
int CEffectCompareWnd::InspectAt(int, const ToolPoint& pt, InspectItem* items, int max)
{
    CEffectPaneWnd* pane = GetPane();
    CEffectModeData* settings = GetSettings();
    CColorSet* scheme = GetColorSetOfWnd(this);
    if (!pane || !settings || !scheme || !items || max <= 0)
        return 0;
    BuildDateAxis();
    int n = 0;
    auto add = [&](UINT label, const CString& value, COLORREF colour) {
        // Rows beyond the caller's array are dropped, so n never exceeds max.
        if (n >= max)
            return;
        items[n].Label = LoadText(label);
        items[n].Value = value;
        items[n].Color = colour;
        ++n;
    };
    add(39003, FormatLongDate(pt.tradeDate), scheme->GetColor(21));
    auto lines = [&](CStockKey* key, const CString& id, COLORREF colour) {
        const Series* s = key ? FindSeries(id) : nullptr;
        if (!s || s->records.empty())
            return;
        const int index = FindBarIndex(pt.tradeDate, id);
        const CString none = LoadText(41169);
        add(39016, GetSymbolCaption(id), colour);
        const QVHistData* r = index >= 0 ? &s->records[static_cast<size_t>(index)] : nullptr;
        add(41054, r && r->close != kMissingPrice ? PriceText(key, r->close) : none, colour);
        CString change = none;
        // The change needs an earlier record with a close other than 0 to divide by; without it
        // the placeholder text stays. From 10000 to 10250 it is "+2.50%".
        if (r && index > 0 && s->records[static_cast<size_t>(index) - 1].close != 0) {
            const double prev = s->records[static_cast<size_t>(index) - 1].close;
            const double c = (r->close - prev) / prev * 100.0;
            change.Format(c > 0 ? "+%.2f%%" : "%.2f%%", c);
        }
        add(41065, change, colour);
        // The return at the date, at the latest earlier record when the
        // symbol did not trade then, 0 outside its records.
        size_t at = 0;
        if (index >= 0) {
            at = static_cast<size_t>(index);
        } else {
            // The point's date is a period key, so the record dates are turned into keys before
            // they are compared.
            const int firstKey = GetPeriodKey(s->records.front().date > 0 ? s->records.front().date : s->records.front().tradeDate);
            const int lastKey = GetPeriodKey(s->records.back().date > 0 ? s->records.back().date : s->records.back().tradeDate);
            if (pt.tradeDate > firstKey && pt.tradeDate < lastKey) {
                for (size_t i = 0; i < s->records.size(); ++i) {
                    const QVHistData& rec = s->records[i];
                    // With monthly records for 202401 and 202404, a point at 202402 stops at the
                    // second and keeps the first. This relies on ascending records.
                    if (GetPeriodKey(rec.date > 0 ? rec.date : rec.tradeDate) > pt.tradeDate)
                        break;
                    at = i;
                }
            }
        }
        CString ret;
        const double v = ReturnOf(*s, at);
        ret.Format("%.2f%%", v == kMissingValue ? 0.0 : v);
        add(40571, ret, colour);
    };
    if (CStockKey* main = pane->GetMainStockKey())
        lines(main, main->GetID(), scheme->GetColor(371));
    const CStringArray& others = settings->GetOthersID();
    // The position in the settings' list picks the colour, blank entries counted, so a symbol
    // keeps its colour when an earlier entry is empty.
    for (INT_PTR p = 0; p < std::min<INT_PTR>(others.GetSize(), 6); ++p) {
        CString id = others[p];
        id.Trim();
        if (id.IsEmpty())
            continue;
        for (int i = 0; i < 6; ++i)
            if (CStockKey* key = pane->GetOtherStockKey(i); key && key->GetID() == id)
                lines(key, id, scheme->GetColor(372 + static_cast<int>(p)));
    }
    return n;
}
