// The price-volume children's shared part: feeding the histogram, the zoom
// and day-range commands, the control strip and the notifications.
#include "panes/tick/stats/tickpvhwnd.h"

#include "common/paint/colorset.h"
#include "common/paint/quoteformat.h"
#include "common/stock/stockmgr.h"
#include "dizi/fontref.h"
#include "dizi/qvtooltip.h"
#include "pages/modes/modedata.h"
#include "panes/tick/pane/tickmodedata.h"
#include "panes/tick/pane/tickpanewnd.h"
#include "qvstock/stockkey.h"
#include "resources/strings.h"
#include "zirevu/exchauth.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>

// Collects trades and stored history into price and volume rows and keeps the shown list, zoom
// level and day range in step with them. m_arrToday is fed from ticks and m_arrHistory from the
// stored lists; BuildShownSessions joins them into m_arrShown, and ApplyZoom then cuts that to the
// zoom's row limit. A change of data, range or zoom therefore runs load, build, zoom, scroll range
// and price range in that order before the repaint. Zoom and day range are kept in the host's mode
// data, so they outlast the hiding of the child.
IMPLEMENT_DYNAMIC(CTickPVHWnd, CTickChildWnd)

BEGIN_MESSAGE_MAP(CTickPVHWnd, CTickChildWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_COMMAND_RANGE(CTickPVHWnd::kZoomOutId, CTickPVHWnd::kZoomResetId, OnZoomCommand)
    ON_COMMAND_RANGE(CTickPVHWnd::kTodayId, CTickPVHWnd::kDaysId, OnFrequencyCommand)
    ON_MESSAGE(WM_SESSION_NOTIFY, OnSessionNotify)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, 0xFFFF, OnToolTipText)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTW, 0, 0xFFFF, OnToolTipText)
END_MESSAGE_MAP()

namespace {

constexpr int kButtonSize = 16;
constexpr int kMinScrollHeight = 20;

bool HasValue(int v) { return v > 0 && v != QV_MISSING; }

// Turns seconds into a yyyymmdd number in the machine's local time. A tm_year of 100, tm_mon of 2
// and tm_mday of 5 give 20000305. Missing or non-positive input gives 0.
int LocalDateOf(int secs) {
    if (secs <= 0 || secs == QV_MISSING) return 0;
    const std::time_t t = secs;
    std::tm tm{};
    if (!localtime_r(&t, &tm)) return 0;
    return ((tm.tm_year + 1900) * 100 + tm.tm_mon + 1) * 100 + tm.tm_mday;
}

// The cap of 8 keeps the result within an int, and a negative count gives 1.
int PowerOfTen(int decimals) {
    int scale = 1;
    for (int i = 0, n = std::clamp(decimals, 0, 8); i < n; ++i) scale *= 10;
    return scale;
}

} // namespace

// ---- rules ----

int CTickPVHWnd::GetZoomRowLimit(int zoom) {
    // The limit doubles from level to level. Level 0, meaning no zoom chosen, falls to the default
    // and gets 320 like level 6.
    switch (zoom) {
    case 1: return 10;
    case 2: return 20;
    case 3: return 40;
    case 4: return 80;
    case 5: return 160;
    default: return 320;
    }
}

// Finds the smallest level that holds the rows: 25 rows give 3, since 20 is too few and 40 is
// enough. More than 320 rows give 7, one past the last real level, so that a step out from there
// lands on 6.
int CTickPVHWnd::FitZoomLevel(int rows) {
    for (int level = 1; level <= 6; ++level)
        if (GetZoomRowLimit(level) >= rows) return level;
    return 7;
}

int CTickPVHWnd::StepZoom(UINT command, int zoom, int rows) {
    // Without a chosen zoom the step starts from the level that fits the present rows. With 25
    // rows that is 3, so zooming out gives 2 (at most 20 rows) and zooming in gives 4 (at most
    // 80). Other commands give 0.
    const int z = zoom != 0 ? zoom : FitZoomLevel(rows);
    if (command == kZoomOutId) return std::max(z - 1, 1);
    if (command == kZoomInId) return std::min(z + 1, 6);
    return 0;
}

// ---- window ----

CTickPVHWnd::CTickPVHWnd() { SetHearsAllSymbols(false); }

CTickPVHWnd::~CTickPVHWnd() {
    // Either tip can be null when OnCreate stopped early, so pointer and handle are both tested.
    if (m_pToolTip && m_pToolTip->GetSafeHwnd()) m_pToolTip->DestroyWindow();
    if (m_pButtonTips && m_pButtonTips->GetSafeHwnd()) m_pButtonTips->DestroyWindow();
}

BOOL CTickPVHWnd::PreCreateWindow(CREATESTRUCT& cs) {
    // Keeps this window's own painting off the buttons and the scroll bar.
    cs.style |= WS_CLIPCHILDREN;
    return CTickChildWnd::PreCreateWindow(cs);
}

// Creates the controls with empty rectangles; OnSize places them later. Returning -1 makes the
// creation of the window fail.
int CTickPVHWnd::OnCreate(LPCREATESTRUCT lpcs) {
    if (CTickChildWnd::OnCreate(lpcs) == -1) return -1;
    CQVIconButton* icons[] = {&m_btnZoomOut, &m_btnZoomIn, &m_btnZoomReset};
    for (int i = 0; i < 3; ++i) {
        if (!icons[i]->Create("", WS_CHILD | WS_VISIBLE | BS_CENTER, CRect(0, 0, 0, 0), this, kZoomOutId + i))
            return -1;
        icons[i]->SetDisplayStyle(2, FALSE);
        icons[i]->SetBitmap(kZoomBitmap, kButtonSize, kButtonSize, i, RGB(192, 192, 192));
        icons[i]->SetNoFocus(TRUE);
    }
    const int style = GetColorScheme() ? GetColorScheme()->GetStyle() : 0;
    if (!m_btnToday.Create("", WS_CHILD | WS_VISIBLE | BS_CENTER | BS_CHECKBOX, CRect(0, 0, 0, 0), this, kTodayId) ||
        !m_btnDays.Create("", WS_CHILD | WS_VISIBLE | BS_CENTER, CRect(0, 0, 0, 0), this, kDaysId))
        return -1;
    m_btnToday.InitBitmap(kTodayBitmap, CSize(kButtonSize, kButtonSize), style);
    m_btnDays.InitBitmap(kDaysBitmap, CSize(kButtonSize, kButtonSize), style);
    m_pButtonTips = std::make_unique<CQVToolTip>();
    if (!m_pButtonTips->Create(this)) return -1;
    CWnd* buttons[] = {&m_btnZoomOut, &m_btnZoomIn, &m_btnZoomReset, &m_btnToday, &m_btnDays};
    // The tip strings follow one another from kStrTipFirst in the order of this array, which is
    // also the order of the button ids.
    for (int i = 0; i < 5; ++i)
        m_pButtonTips->AddWindowTool(buttons[i], CStrUtil::LoadResourceString(kStrTipFirst + static_cast<UINT>(i)));
    m_pToolTip = std::make_unique<CQVToolTip>();
    // The result is not checked, so users of m_pToolTip test its handle before adding row tips.
    m_pToolTip->Create(this);
    if (!m_scrollBar.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(0, 0, 0, 0), this, kScrollBarId,
                            nullptr, style))
        return -1;
    EnableToolTips(TRUE);
    ClearArrays();
    return 0;
}

void CTickPVHWnd::OnSize(UINT type, int cx, int cy) {
    CTickChildWnd::OnSize(type, cx, cy);
    if (type == SIZE_MINIMIZED || cx <= 0 || cy <= 0) return;
    LayoutControls();
    UpdatePriceRange();
    // Centres on the last price only while no centring has been done since the flag was cleared.
    // Later resizes keep the position the user scrolled to.
    UpdateScrollRange(!m_bLayoutValid);
}

BOOL CTickPVHWnd::OnToolTipText(UINT, NMHDR*, LRESULT* result) {
    // Reports the request as handled, so MFC's message routing does not go on to look for a tip
    // text elsewhere.
    if (result) *result = 0;
    return TRUE;
}

// -1 tells MFC that no tool lies under the point; the tips come from the two CQVToolTip windows
// instead.
INT_PTR CTickPVHWnd::OnToolHitTest(CPoint, TOOLINFO*) const { return -1; }

LRESULT CTickPVHWnd::OnSessionNotify(WPARAM wParam, LPARAM lParam) {
    // After the login's rights are loaded again the notices are decided anew.
    const auto* record = reinterpret_cast<const int*>(lParam);
    if (wParam == 0 && record && record[0] == 0 && GetSafeHwnd()) Invalidate(FALSE);
    return 0;
}

CWnd* CTickPVHWnd::GetButton(UINT id) {
    switch (id) {
    case kZoomOutId: return &m_btnZoomOut;
    case kZoomInId: return &m_btnZoomIn;
    case kZoomResetId: return &m_btnZoomReset;
    case kTodayId: return &m_btnToday;
    case kDaysId: return &m_btnDays;
    default: return nullptr;
    }
}

BOOL CTickPVHWnd::IsSupportedSymbol() {
    CStockKey* key = GetStockKey();
    if (!FindHostTickPane(nullptr) || !key) return FALSE;
    const int type = key->GetSymbolType();
    // Accepts types 1 to 27 except 5, 8 and 21 to 25, so 20 and 26 pass while 21 does not.
    if (type < 1 || type > 27) return FALSE;
    return type != 5 && type != 8 && !(type >= 21 && type <= 25);
}

CRect CTickPVHWnd::GetContentRect(BOOL strip) {
    CRect r;
    GetClientRect(&r);
    r.top += 1;
    r.bottom -= 1;
    r.left += 2;
    r.right -= 2;
    // Takes off the control strip and 2 more pixels that separate it from the drawing.
    if (strip) r.right -= kStripWidth + 2;
    return r;
}

void CTickPVHWnd::PlaceStrip(const CRect& content, std::array<CRect, 5>& buttons, CRect& scroll, BOOL withScroll) {
    // Rectangles that find no room stay empty, and DrawControls takes empty as not shown.
    for (CRect& r : buttons) r.SetRectEmpty();
    scroll.SetRectEmpty();
    const int left = content.right - kStripWidth;
    int bottom = content.bottom;
    // From the bottom up: 7605, 7604, 7603, 7602, 7601 while room is left.
    int placed = 0;
    for (int i = 4; i >= 0; --i) {
        // A button needs 16 pixels. With a content height of 50 three fit, the last three ids, and
        // the first two zoom buttons drop out.
        if (bottom - content.top <= 15) break;
        buttons[static_cast<size_t>(i)] = CRect(left, bottom - kButtonSize, content.right, bottom);
        bottom -= kButtonSize;
        ++placed;
    }
    // The scroll bar comes last and only with the five buttons in place, so it appears from a
    // content height of 5 * 16 + 20 = 100.
    if (withScroll && placed == 5 && bottom - content.top >= kMinScrollHeight)
        scroll = CRect(left, content.top, content.right, bottom);
}

void CTickPVHWnd::DrawControls(CDC* pDC) {
    std::array<CRect, 5> rects;
    CRect scroll;
    GetControlRects(rects, scroll);
    for (int i = 0; i < 3; ++i) {
        const CRect& r = rects[static_cast<size_t>(i)];
        if (r.IsRectEmpty()) continue;
        // The cast holds because the first three ids return the zoom buttons, which are
        // CQVIconButton members.
        auto* button = static_cast<CQVIconButton*>(GetButton(kZoomOutId + static_cast<UINT>(i)));
        if (button->GetSafeHwnd()) button->Printing(pDC, r.left, r.top, r.right, r.bottom);
    }
    if (!rects[3].IsRectEmpty() && m_btnToday.GetSafeHwnd()) m_btnToday.Printing(pDC);
    if (!rects[4].IsRectEmpty() && m_btnDays.GetSafeHwnd()) m_btnDays.Printing(pDC);
}

void CTickPVHWnd::DrawAll(CDC* pDC, const CRect& clip) {
    if (!IsParentReady()) return;
    // The entitlement notice comes before the check of the symbol type, and when it has been drawn
    // nothing else is.
    if (DrawEntitlementNotice(pDC, clip)) return;
    if (IsSupportedSymbol())
        DrawHistogram(pDC, clip);
    else
        DrawUnsupportedNotice(pDC, clip, GetNoticeTitleId());
}

void CTickPVHWnd::OnDraw(CDC* pDC) {
    PaintClipBox(pDC, [this](CDC* dc, const CRect& clip) { DrawAll(dc, clip); });
}

void CTickPVHWnd::DrawToDC(CDC* pDC, int) {
    if (!pDC || !GetSafeHwnd()) return;
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, SchemeColor(20));
    // A notice stands alone on the page: no histogram and no controls.
    if (IsParentReady() && DrawEntitlementNotice(pDC, client)) return;
    DrawAll(pDC, client);
    if (m_scrollBar.GetSafeHwnd() && m_scrollBar.IsWindowVisible()) m_scrollBar.Printing(pDC);
    DrawControls(pDC);
}

// ---- data ----

void CTickPVHWnd::ClearArrays() {
    m_arrToday.fnRemoveAll();
    m_arrHistory.fnRemoveAll();
    m_arrShown.fnRemoveAll();
    // Belongs with the emptied m_arrToday: the next AccumulateTodayTicks starts again at row 0.
    // Clearing one without the other would lose trades or count them twice.
    m_nLastTick = -1;
}

// Adds the tick rows after m_nLastTick, so repeated calls do only the new work. With reset it
// starts over from row 0. TRUE means that at least one trade was added; after a reset the list may
// be empty and the result still FALSE.
BOOL CTickPVHWnd::AccumulateTodayTicks(BOOL reset) {
    CStockKey* key = GetStockKey();
    if (!FindHostTickPane(nullptr) || !key) return FALSE;
    if (reset) {
        m_arrToday.fnRemoveAll();
        m_nLastTick = -1;
    }
    const int type = key->GetSymbolType();
    const int end = key->GetTickCurrentIndex(1);
    const std::set<int> trials = TrialMatchRows(key);
    BOOL added = FALSE;
    for (int i = m_nLastTick + 1; i < end; ++i) {
        // Rows of trial matching do not count as trades and stay out of the totals.
        if (trials.count(i)) continue;
        const int price = key->GetTickField(1, i, FID_PRICE);
        if (price < 1 || price == QV_MISSING) continue;
        double volume = 0;
        // For this type the volume is read as text and so can carry a fraction; for the others it
        // is a whole number of at least 1.
        if (type == 12) {
            CString text;
            key->GetTickFieldString(1, i, FID_VOLUME, text);
            if (text.IsEmpty()) continue;
            volume = std::atof(text.GetString());
            if (volume == static_cast<double>(QV_MISSING)) continue;
        } else {
            const int v = key->GetTickField(1, i, FID_VOLUME);
            if (v < 1 || v == QV_MISSING) continue;
            volume = v;
        }
        const int ok = type == 6 ? m_arrToday.fnAddTick(price, volume) : m_arrToday.fnAddTickVerT(price, volume);
        // A failed add leaves m_nLastTick where it was, so the next call tries this row again.
        if (!ok) break;
        // Moves only past rows that were added. Rows skipped after the last added one are looked
        // at again next time, so a price or volume that was still missing gets another chance.
        m_nLastTick = i;
        added = TRUE;
    }
    return added;
}

// The return value says whether the two dates can be compared, and differs holds the answer. On
// FALSE differs is left untouched, so callers that go on regardless must set it beforehand.
BOOL CTickPVHWnd::CompareHistoryDate(CStockKey* key, BOOL* differs) {
    if (!key) return FALSE;
    const int time = key->GetField(FID_TRADE_DATE);
    const int stored = key->GetDBDataDate(DB_PVH_PREV_DAY, "");
    if (time < 0 || time == QV_MISSING || stored <= 0) return FALSE;
    if (differs) *differs = LocalDateOf(time) != stored;
    return TRUE;
}

void CTickPVHWnd::LoadHistorySessions() {
    m_arrHistory.fnRemoveAll();
    CStockKey* key = GetStockKey();
    if (!FindHostTickPane(nullptr) || !key) return;
    const int scale = PowerOfTen(key->GetDecimalPt());
    BOOL differs = FALSE;
    if (!CompareHistoryDate(key, &differs)) return;
    // One of two stored lists is used, depending on whether its date matches the trade date.
    // BuildShownSessions makes the same comparison to decide whether today's ticks are added, so
    // the two must agree.
    const int kind = differs ? DB_PVH_20DAYS : DB_PVH_PREV_DAY;
    const int unitField = key->GetField(FID_VOLUME_UNIT);
    const double unit = HasValue(unitField) ? unitField : 1.0;
    const int type = key->GetSymbolType();
    const int count = key->GetDBItemCount(kind, "");
    for (int i = 0; i < count; ++i) {
        const CStringArray* item = key->GetDBItemStringArrayAt(kind, i, "");
        if (!item || item->GetSize() < 2) continue;
        // Scales to the whole-number price and rounds: with two decimals \"27.35\" gives 2735.5,
        // cut to 2735. Without the 0.5 a product just under 2735 would become 2734.
        const int price = static_cast<int>(std::atof(item->GetAt(0).GetString()) * scale + 0.5);
        const double volume = std::atof(item->GetAt(1).GetString()) / unit;
        // Written as !(volume > 0) so that a NaN out of atof is refused along with zero and
        // negative volumes.
        if (price <= 0 || !(volume > 0)) continue;
        int low = price, high = price;
        // Items with four or more fields carry the low and high of a price range; shorter ones
        // stand for the single price.
        if (item->GetSize() >= 4) {
            low = static_cast<int>(std::atof(item->GetAt(2).GetString()) * scale + 0.5);
            high = static_cast<int>(std::atof(item->GetAt(3).GetString()) * scale + 0.5);
        }
        const int ok = type == 6 ? m_arrHistory.fnAddRange(price, low, high, volume)
                                 : m_arrHistory.fnAddRangeVerT(price, low, high, volume);
        if (!ok) break;
    }
}

void CTickPVHWnd::RequestHistoryData() {
    CStockKey* key = GetStockKey();
    // Only the multi-day range needs stored data. Both lists are asked for because
    // LoadHistorySessions chooses between them later, by date.
    if (m_nFreq != 2 || !key) return;
    key->UpdateDBData(DB_PVH_20DAYS, "");
    key->UpdateDBData(DB_PVH_PREV_DAY, "");
}

BOOL CTickPVHWnd::NeedsTodayTicks() {
    if (m_nFreq == 1) return TRUE;
    BOOL differs = TRUE;
    // When the dates cannot be compared today's ticks are taken as needed.
    return !CompareHistoryDate(GetStockKey(), &differs) || differs;
}

void CTickPVHWnd::BuildShownSessions() {
    // The shown list is built anew each time because ApplyZoom shrinks and may reorder it; a finer
    // zoom has to start from the full rows in m_arrToday and m_arrHistory.
    m_arrShown.fnRemoveAll();
    if (m_nFreq == 2) {
        m_arrShown.fnAppendArray(m_arrHistory);
        BOOL differs = TRUE;
        // Stored data of today already hold today's trades.
        if (CompareHistoryDate(GetStockKey(), &differs) && !differs) return;
    }
    m_arrShown.fnAppendArray(m_arrToday);
}

// Must follow BuildShownSessions. Reset also writes the 0 to the mode data, so the old zoom does
// not come back when the child is next shown.
void CTickPVHWnd::ApplyZoom(BOOL reset) {
    if (reset) {
        m_nZoom = 0;
        SaveZoom();
    }
    const int limit = GetZoomRowLimit(m_nZoom);
    if (m_arrShown.fnGetSize() > limit) m_arrShown.fnShrink(limit);
    // Sorting comes after shrinking, so it orders the rows that will actually be shown.
    if (!m_bPriceOrder) m_arrShown.fnSortByVolumeEx();
}

void CTickPVHWnd::LoadFrequency() {
    m_nFreq = 1;
    // Any stored value other than 2 counts as 1, today only.
    if (CTickModeData* data = GetHostModeData()) m_nFreq = data->GetPVHFreq() == 2 ? 2 : 1;
}

void CTickPVHWnd::SaveFrequency() {
    if (CTickModeData* data = GetHostModeData()) data->SetPVHFreq(m_nFreq);
}

void CTickPVHWnd::LoadZoom() {
    m_nZoom = 0;
    // The clamp keeps a stored value within the levels that GetZoomRowLimit and StepZoom work
    // with.
    if (CTickModeData* data = GetHostModeData()) m_nZoom = std::clamp(data->GetPVHZoom(), 0, 6);
}

void CTickPVHWnd::SaveZoom() {
    if (CTickModeData* data = GetHostModeData()) data->SetPVHZoom(m_nZoom);
}

void CTickPVHWnd::UpdateFrequencyButtons() {
    if (m_btnToday.GetSafeHwnd()) m_btnToday.SetCheck(m_nFreq == 1 ? BST_CHECKED : BST_UNCHECKED);
    if (m_btnDays.GetSafeHwnd()) m_btnDays.SetCheck(m_nFreq == 2 ? BST_CHECKED : BST_UNCHECKED);
}

int CTickPVHWnd::GetLastPrice() {
    CStockKey* key = GetStockKey();
    if (!key) return -1;
    const int last = key->GetField(FID_PRICE);
    // Zero and missing both become -1, so callers have a single value to test for no price.
    return last == QV_MISSING || last == 0 ? -1 : last;
}

CString CTickPVHWnd::GetSubchartTitle() {
    // The host pane's current sub-chart; without one, this child's own kind.
    if (CTickPaneWnd* pane = FindHostTickPane(nullptr)) return pane->GetSubchartTitle();
    return CStrUtil::LoadResourceString(39050 + static_cast<UINT>(GetDlgCtrlID()));
}

CString CTickPVHWnd::FormatPrice(int price) {
    CString text;
    if (CStockKey* key = GetStockKey()) key->GetPriceString(price, text, QVFMT_PLAIN);
    return text;
}

CString CTickPVHWnd::FormatVolume(double volume) {
    CString text;
    CStockKey* key = GetStockKey();
    if (!key) return text;
    if (key->GetSymbolType() == 12) {
        if (volume == 0) text.Format("%.0f", volume);
        else text = key->GetEMGStockFormat(static_cast<int>(volume), 0.0);
        return text;
    }
    FormatQuoteValue(key->GetID(), key->GetSymbolType(), key->GetSubType(), &text, volume, FID_VOLUME,
                     key->GetField(FID_REF_VOLUME), key->GetField(FID_VOLUME_UNIT), nullptr, 0);
    return text;
}

CString CTickPVHWnd::RowTip(const PVHSession& row) {
    CString tip;
    const CString volume = FormatVolume(row.dVolume);
    // The two resource strings take different arguments: price and volume for a single price, low,
    // high and volume for a range. Their placeholders must match in number and order, since Format
    // cannot check them.
    if (row.nLow == row.nHigh)
        tip.Format(CStrUtil::LoadResourceString(kStrRowTip), FormatPrice(row.nLow).GetString(), volume.GetString());
    else
        tip.Format(CStrUtil::LoadResourceString(kStrRangeTip), FormatPrice(row.nLow).GetString(),
                   FormatPrice(row.nHigh).GetString(), volume.GetString());
    return tip;
}

// ---- commands ----

void CTickPVHWnd::FocusPane() {
    // Clicking a button must not keep the keyboard focus in the strip, so the commands hand it to
    // the parent pane.
    if (CWnd* pane = GetParentPane(); pane && pane->GetSafeHwnd()) pane->SetFocus();
}

void CTickPVHWnd::OnZoomCommand(UINT id) {
    CTickPaneWnd* pane = FindHostTickPane(nullptr);
    if (!pane) return;
    const int oldCount = m_arrShown.fnGetSize();
    int z = m_nZoom;
    BOOL forced = FALSE;
    if (id == kZoomOutId || id == kZoomInId) {
        // Makes the automatic level explicit first, so that z and the new level can be compared
        // below.
        if (m_nZoom == 0) m_nZoom = z = FitZoomLevel(oldCount);
        const int level = StepZoom(id, z, oldCount);
        m_nZoom = level;
        // Already at the first or last level, so nothing is rebuilt.
        if (level == z) {
            FocusPane();
            return;
        }
        pane->MarkPageModified(1);
    } else {
        m_nZoom = 0;
        // A reset while no zoom is set changes no rows; it only centres again and repaints, and
        // the page is not marked as modified.
        if (z == 0) forced = TRUE;
        else pane->MarkPageModified(1);
    }
    if (!forced && !GetStockKey()) {
        FocusPane();
        return;
    }
    if (!forced) {
        // The rows are rebuilt in full before the new limit is applied, because zooming in needs
        // rows that the old level had merged away.
        BuildShownSessions();
        // For example, 25 rows at level 3 are still 25 at level 4, so the level goes back to 3.
        ApplyZoom(FALSE);
        // A step that changes nothing is undone.
        if (m_arrShown.fnGetSize() == oldCount) m_nZoom = z;
    }
    UpdateScrollRange(TRUE);
    UpdatePriceRange();
    if (forced || m_arrShown.fnGetSize() != oldCount) Invalidate(FALSE);
    SaveZoom();
    FocusPane();
}

void CTickPVHWnd::OnFrequencyCommand(UINT id) {
    const int freq = id == kDaysId ? 2 : 1;
    CTickPaneWnd* pane = FindHostTickPane(nullptr);
    if (freq != m_nFreq && pane) {
        pane->MarkPageModified(1);
        m_nFreq = freq;
        SaveFrequency();
        if (GetStockKey()) {
            RequestHistoryData();
            LoadHistorySessions();
            BuildShownSessions();
            // A new day range starts without a zoom, as the number of rows may be quite different.
            ApplyZoom(TRUE);
            UpdateScrollRange(TRUE);
            UpdatePriceRange();
            Invalidate(FALSE);
        }
    }
    UpdateFrequencyButtons();
    FocusPane();
}

// ---- child events ----

void CTickPVHWnd::FullReload(BOOL resetZoom, BOOL keepLayoutFlag) {
    // Old rows go first, so that without a stock key the child ends up empty instead of showing
    // the former symbol.
    ClearArrays();
    if (!keepLayoutFlag) m_bLayoutValid = FALSE;
    if (GetStockKey()) {
        // Ticks and history have to be in place before BuildShownSessions, and the scroll range
        // needs the final rows left by ApplyZoom. History that arrives later comes in through
        // VDS_DB_DATA.
        RequestHistoryData();
        AccumulateTodayTicks(TRUE);
        LoadHistorySessions();
        BuildShownSessions();
        ApplyZoom(resetZoom);
        UpdateScrollRange(TRUE);
        UpdatePriceRange();
        UpdateFrequencyButtons();
    }
    if (GetSafeHwnd()) Invalidate(FALSE);
}

void CTickPVHWnd::OnSymbolChanged() {
    // Cleared even when the child does not show data now, so rows of the old symbol cannot turn up
    // later.
    ClearArrays();
    if (ShowsData()) FullReload(TRUE);
    if (CColorSet* scheme = GetColorScheme(); scheme && m_scrollBar.GetSafeHwnd())
        m_scrollBar.ColorSetChange(scheme->GetStyle());
    if (GetSafeHwnd()) Invalidate(FALSE);
}

void CTickPVHWnd::OnShowChild(BOOL shown) {
    if (!shown) {
        SaveZoom();
        return;
    }
    // Range and zoom are read before the reload, because RequestHistoryData, BuildShownSessions
    // and ApplyZoom depend on them. FALSE then keeps the zoom just read.
    LoadFrequency();
    LoadZoom();
    ClearArrays();
    if (ShowsDataWhenShown()) {
        FullReload(FALSE);
        if (CColorSet* scheme = GetColorScheme(); scheme && m_scrollBar.GetSafeHwnd())
            m_scrollBar.ColorSetChange(scheme->GetStyle());
    }
    if (GetSafeHwnd()) Invalidate(FALSE);
}

void CTickPVHWnd::OnColorChanged() {
    if (CColorSet* scheme = GetColorScheme(); scheme && m_scrollBar.GetSafeHwnd())
        m_scrollBar.ColorSetChange(scheme->GetStyle());
    if (GetSafeHwnd()) Invalidate(FALSE);
}

// Loads no rows itself: the lists have just been cleared, and later notifications fill them. As
// m_nLastTick is -1, the next tick notice reads the day from its first row.
void CTickPVHWnd::OnDataReload() {
    ClearArrays();
    m_bLayoutValid = FALSE;
    if (GetStockKey()) RequestHistoryData();
    BuildShownSessions();
    ApplyZoom(FALSE);
    UpdateScrollRange(FALSE);
    UpdatePriceRange();
    UpdateFrequencyButtons();
    if (!GetSafeHwnd()) return;
    Invalidate(FALSE);
    UpdateWindow();
}

void CTickPVHWnd::RequestRepaint() {
    if (!GetSafeHwnd()) return;
    // While the pane holds repaints back, only a flag is left.
    if (IsPaneRepaintDeferred()) {
        SetPaneRepaintPending(TRUE);
        return;
    }
    InvalidateUnlessPending(this, nullptr, FALSE);
}

void CTickPVHWnd::OnVDDataNotify(WPARAM kind, LPARAM, BOOL forThisSymbol) {
    CStockKey* key = GetStockKey();
    if (!forThisSymbol || !FindHostTickPane(nullptr) || !key) return;
    switch (kind) {
    case VDS_SYMBOL_TABLE:
    case VDS_EXCH_SYMBOL_CHANGE:
        RequestHistoryData();
        RequestRepaint();
        break;
    case VDS_QUOTE:
        // Resets the zoom but keeps the layout flag, so a later resize does not centre again
        // because of this.
        FullReload(TRUE, TRUE);
        RequestRepaint();
        break;
    case VDS_QUOTE_TICK:
    case VDS_TICK: {
        if (!key->IsTickUpdated(1) && !key->IsQuoteUpdated()) break;
        BOOL changed = FALSE;
        if (kind == VDS_QUOTE_TICK) {
            const int up = key->GetField(FID_LIMIT_UP);
            const int down = key->GetField(FID_LIMIT_DOWN);
            // The table colours rows at the limit prices, so a changed limit calls for a repaint
            // even without a new trade.
            if (up != m_nLastLimitUp || down != m_nLastLimitDown) {
                m_nLastLimitUp = up;
                m_nLastLimitDown = down;
                changed = TRUE;
            }
        }
        if (NeedsTodayTicks() && AccumulateTodayTicks(FALSE)) {
            BuildShownSessions();
            ApplyZoom(FALSE);
            // New trades leave the scroll position alone; a full reload of the ticks, below,
            // centres again.
            UpdateScrollRange(FALSE);
            UpdatePriceRange();
            changed = TRUE;
        }
        if (changed) RequestRepaint();
        break;
    }
    case VDS_TICK_RELOAD:
        if (key->IsTickUpdated(1) && NeedsTodayTicks() && AccumulateTodayTicks(TRUE)) {
            BuildShownSessions();
            ApplyZoom(FALSE);
            UpdateScrollRange(TRUE);
            UpdatePriceRange();
            RequestRepaint();
        }
        break;
    case VDS_DB_DATA:
        LoadHistorySessions();
        BuildShownSessions();
        ApplyZoom(FALSE);
        // With today's range the stored data are not shown, so the rebuilt list needs no repaint.
        if (m_nFreq == 2) {
            UpdateScrollRange(TRUE);
            UpdatePriceRange();
            RequestRepaint();
        }
        break;
    default:
        break;
    }
}

// ---- notices ----

void CTickPVHWnd::DrawUnsupportedNotice(CDC* pDC, const CRect& rect, UINT titleId) {
    CTickModeData* data = GetHostModeData();
    if (!pDC || !data) return;
    CFontRef* font = data->GetLargerFont(1);
    const CString text = CStrUtil::LoadResourceString(kStrUnsupported) + CStrUtil::LoadResourceString(titleId);
    DrawCellText(pDC, text, rect.left, rect.top, &rect, font, SchemeColor(120), SchemeColor(20), ETO_CLIPPED);
}

// TRUE means that a notice was drawn and the caller must draw nothing more. Missing data or a
// missing font count as no notice.
BOOL CTickPVHWnd::DrawEntitlementNotice(CDC* pDC, const CRect& rect) {
    CStockKey* key = GetStockKey();
    CTickModeData* data = GetHostModeData();
    if (!pDC || !key || !data || !FindHostTickPane(nullptr)) return FALSE;
    CFontRef* font = data->GetFont(0);
    if (!font) return FALSE;
    const int exchange = key->GetExchID();
    const int market = key->GetField(714);
    const BOOL trading = CExchAuthUtil::IsInTradingTime(key->GetField(FID_STATUS));
    CString text;
    if (CExchAuthUtil::IsEOD(exchange, market) && trading) {
        // After hours the companion program serves the data, when it is there.
        text.Format("%s%s", GetSubchartTitle().GetString(), CStrUtil::LoadResourceString(64614).GetString());
        return DrawEndOfDayNotice(pDC, rect, text, exchange, font);
    }
    // Reached when the end-of-day notice does not apply, so a link left by an earlier one goes
    // before anything else is drawn.
    DropNoticeLink();
    if (!CExchAuthUtil::IsTWClose(exchange, market) || !trading) return FALSE;
    text.Format("%s%s", GetSubchartTitle().GetString(), CStrUtil::LoadResourceString(64615).GetString());
    CFont* old = pDC->SelectObject(font->GetFont());
    const int mode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF colour = pDC->SetTextColor(SchemeColor(21));
    CRect r = rect;
    pDC->DrawText(text, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    pDC->SetTextColor(colour);
    pDC->SetBkMode(mode);
    pDC->SelectObject(old);
    return TRUE;
}
