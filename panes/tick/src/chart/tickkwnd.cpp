#include "panes/tick/chart/tickkwnd.h"

#include "chart/taindicator.h"
#include "chart/taindicators.h"
#include "chart/taobj.h"
#include "chart/toolmgr.h"
#include "common/paint/colorset.h"
#include "dizi/fontref.h"
#include "kit/xtpcommandbars.h"
#include "common/base/sysparam.h"
#include "chart/toolyvaluewnd.h"
#include "win32/icon.h"
#include "panes/tick/pane/tickmodedata.h"
#include "panes/tick/pane/tickpanewnd.h"
#include "qvstock/qvstock.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

IMPLEMENT_DYNCREATE(CTickKWnd, CTickChildWnd)

BEGIN_MESSAGE_MAP(CTickKWnd, CTickChildWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_KEYDOWN()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MOUSEMOVE()
    ON_WM_SETCURSOR()
    ON_WM_SHOWWINDOW()
    ON_BN_CLICKED(CTickKWnd::kButtonId, OnFreqButton)
    ON_COMMAND_RANGE(CTickKWnd::kFirstFreqCmd, CTickKWnd::kLastFreqCmd, OnFreqCommand)
    ON_UPDATE_COMMAND_UI_RANGE(CTickKWnd::kFirstFreqCmd, CTickKWnd::kLastFreqCmd, OnUpdateFreqCommand)
END_MESSAGE_MAP()

namespace {

bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

int Field16(LPARAM data, int offset) {
    int16_t v = 0;
    if (data) std::memcpy(&v, reinterpret_cast<const char*>(data) + offset, sizeof v);
    return v;
}

// The face and size the engine writes its title lines in.
CFont& TitleFont() {
    static thread_local CFont font;
    static thread_local bool made = false;
    if (!made) {
        font.CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Noto Sans CJK TC");
        made = true;
    }
    return font;
}

// The tick kind whose updates move the bars of a frequency.
int TickKindOf(int freq) { return tickkfreq::IsMin(freq) ? 51 : 1; }

} // namespace

// ---- geometry ----

CTickKWnd::Geometry CTickKWnd::CalcLayout(const RECT& client, int w, int h) {
    Geometry l;
    if (Empty(client)) return l;
    const RECT r{client.left + 2, client.top + 2, client.right - 2, client.bottom - 2};
    const int axis = h / 2 + h + 2;
    l.priceScale = RECT{r.right - w, r.top, r.right, r.bottom};
    l.timeAxis = RECT{r.left, r.bottom - axis, r.right, r.bottom};
    l.chart = RECT{r.left, r.top + h / 2, r.right - w - 2, r.bottom - axis};
    if (l.chart.right - l.chart.left > 16)
        l.button = RECT{l.chart.left + 2, l.chart.top + 2, l.chart.left + 18, l.chart.top + 18};
    return l;
}

void CTickKWnd::SplitChartRect(const RECT& chart, RECT areas[2]) {
    areas[0] = areas[1] = RECT{};
    if (Empty(chart)) return;
    const int height = chart.bottom - chart.top;
    const int split = chart.top + height - height / 4;
    areas[0] = RECT{chart.left, chart.top, chart.right, split};
    areas[1] = RECT{chart.left, split, chart.right, chart.bottom};
}

int CTickKWnd::CalcBarCount(int width) { return std::max(1, static_cast<int>((width - 2) * 0.125)); }

int CTickKWnd::CalcRightMargin(int viewCount, int freq) {
    if (viewCount < 3) return std::max(viewCount - 1, 0);
    return tickkfreq::IsTick(freq) ? viewCount / 5 : 2;
}

void CTickKWnd::CalcWindow(int viewCount, int total, int margin, int* first, int* last) {
    *last = total < viewCount ? viewCount - 1 : total + margin - 1;
    *first = std::max(*last - viewCount + 1, 0);
}

int CTickKWnd::CalcFirstBarX(int total, int viewCount, const RECT& chart, int first, int last) {
    if (total < viewCount) return kSlotWidth;
    return std::max(static_cast<int>(chart.right - (last - first + 1) * kSlotWidth - chart.left - 2), 0);
}

void CTickKWnd::CalcRequestRange(int count, int first, int last, int period, int total, int* shown, int* lead) {
    *shown = last >= total ? count - (last - total + 1) : count;
    *lead = first == 0 ? 0 : std::clamp(period - 1, 1, first);
}

void CTickKWnd::FollowNewBars(int freq, int viewCount, int total, int added, int* first, int* last, int* margin) {
    if (viewCount >= total) return;
    const bool tick = tickkfreq::IsTick(freq);
    if ((!tick && !tickkfreq::IsMin(freq)) || added <= 0) {
        *first += added;
        *last += added;
        return;
    }
    *margin -= added;
    if (*margin < 0) *margin = tick ? viewCount / 5 : viewCount <= 2 ? viewCount - 1 : 2;
    if (*last <= total) {
        *last = total + *margin - 1;
        *first = *last - viewCount + 1;
    }
}

int CTickKWnd::ChartFreqOf(int freqType, bool hasAdjustedData) {
    if (tickkfreq::IsAdjustDWM(freqType) && !hasAdjustedData) return freqType - 3;
    return freqType;
}

int CTickKWnd::GetChartFreq(CStockKey* key, CTickModeData* settings) {
    if (!settings) return tickkfreq::kDay;
    const int freq = settings->GetFreqType();
    if (!tickkfreq::IsAdjustDWM(freq)) return freq;
    return ChartFreqOf(freq, key && key->IsAdjustDataAvailable());
}

// ---- window ----

CTickKWnd::CTickKWnd() = default;

CTickKWnd::~CTickKWnd() = default;

BOOL CTickKWnd::PreCreateWindow(CREATESTRUCT& cs) {
    cs.style |= WS_CLIPCHILDREN;
    return CTickChildWnd::PreCreateWindow(cs);
}

int CTickKWnd::OnCreate(LPCREATESTRUCT lpcs) {
    if (CTickChildWnd::OnCreate(lpcs) == -1) return -1;
    // The two cross-hair labels, hidden until the tools show a value.
    for (CToolYValueWnd** label : {&m_wndPriceLabel, &m_wndTimeLabel}) {
        auto* wnd = new CToolYValueWnd;
        if (!wnd->Create(nullptr, "", WS_CHILD | WS_CLIPSIBLINGS, RECT{}, this, kLabelId)) {
            delete wnd;
            return -1;
        }
        *label = wnd;
    }
    if (!m_btnFreq.Create("", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | BS_CENTER, CRect(0, 0, 0, 0), this, kButtonId))
        return -1;
    // The button's picture, and another while the mouse is over it.
    if (!m_freqPictures.Load(kButtonBitmap, kButtonActiveBitmap)) return -1;
    m_freqPictures.Apply(m_btnFreq);
    m_btnFreq.SetDisplayStyle(2, TRUE);
    m_btnFreq.SetNoFocus(TRUE);
    RegisterTAIndicators();
    m_pTAObj = std::make_unique<CTAObj>();
    CTickModeData* settings = GetHostModeData();
    m_pTAObj->SetModeData(settings);
    m_pTAObj->SetShowTSEKData(g_pSysParam && g_pSysParam->GetShowTSEKData() != 0);
    if (settings) {
        KChartSettings chart;
        chart.lineWidth = std::max(settings->GetLineWidth(), 1);
        m_pTAObj->SetChartSettings(chart);
    }
    return 0;
}

void CTickKWnd::CalcLayoutFor(const RECT& client) {
    CTickModeData* settings = GetHostModeData();
    if (!settings || Empty(client)) return;
    CFontRef* font = settings->GetSmallerFont(1);
    if (!font) return;
    CClientDC dc(this);
    const CSize size = font->CalcTextSizeCached(&dc, CString("999999."));
    const Geometry l = CalcLayout(client, size.cx, size.cy);
    m_rcChart = l.chart;
    m_rcPriceScale = l.priceScale;
    m_rcTimeAxis = l.timeAxis;
    m_rcButton = l.button;
    SplitChartRect(m_rcChart, m_rcArea);
}

void CTickKWnd::DoLayout() {
    if (!GetSafeHwnd()) return;
    CRect client;
    GetClientRect(&client);
    CalcLayoutFor(client);
}

bool CTickKWnd::ComputeIndicators(CStockKey* key, int first, int last) {
    if (!key || last < first || !m_pTAObj) return false;
    CTAObj& e = *m_pTAObj;
    e.ClearIndicatorValues();
    auto price = e.GetPriceSeries();
    if (!price || price->GetDataCount() <= 0) return false;
    const int to = price->GetDataCount() - 1;
    return e.CalcMainChartIndicators(key, 0, to) && e.CalcSubChartIndicators(key, 0, to);
}

BOOL CTickKWnd::CalcRanges(CStockKey* key, int* changed) {
    if (!m_pTAObj || !key) return FALSE;
    CTAObj& e = *m_pTAObj;
    m_nFirstBarX = CalcFirstBarX(e.GetTotalBarCount(), m_nViewCount, m_rcChart, m_nFirstBar, m_nLastBar);
    if (!e.GetPriceSeries() || !e.CalcRanges()) return FALSE;
    const double mainHigh = e.GetChartMax(0), mainLow = e.GetChartMin(0);
    bool grew = mainHigh > m_dMainHigh || mainLow < m_dMainLow;
    m_dMainHigh = mainHigh;
    m_dMainLow = mainLow;
    // The volume chart's scale as its drawing lays it out (padded to whole
    // label steps over the plot below its title band), with the number of
    // its labels: a scale that grew or changed its labels repaints all.
    double subHigh = e.GetChartMax(1), subLow = e.GetChartMin(1);
    int subScale = 0;
    const RECT plot = SubPlotRect();
    if (!Empty(plot) && e.GetSubChartCount() >= 1) {
        subHigh = kTAMissing;
        subLow = kTARangeMin;
        e.CalcSubChartRange(key, 1, plot, SubLabelHeight(), &subHigh, &subLow, &subScale);
    }
    grew = grew || subHigh > m_dSubHigh || subLow < m_dSubLow || subScale != m_nSubScale;
    m_dSubHigh = subHigh;
    m_dSubLow = subLow;
    m_nSubScale = subScale;
    if (grew && changed) *changed = 1;
    return TRUE;
}

RECT CTickKWnd::SubPlotRect() const {
    const RECT r = EngineRect(1);
    if (Empty(r)) return RECT{};
    const RECT plot{r.left, r.top + CTAObj::kTitleHeight, r.right - CTAObj::kScaleWidth, r.bottom};
    return Empty(plot) ? RECT{} : plot;
}

int CTickKWnd::SubLabelHeight() {
    if (!GetSafeHwnd()) return 1;
    CClientDC dc(this);
    CFont* old = dc.SelectObject(&TitleFont());
    const int h = static_cast<int>(dc.GetTextExtent(CString("9")).cy);
    dc.SelectObject(old);
    return std::max(h, 1);
}

void CTickKWnd::CalcTimeMarks(CStockKey* key) {
    if (!m_pTAObj || Empty(m_rcChart)) return;
    CClientDC dc(this);
    CFont* old = dc.SelectObject(&TitleFont());
    TEXTMETRIC tm{};
    dc.GetTextMetrics(&tm);
    dc.SelectObject(old);
    m_pTAObj->CalcTimeAxis(key, m_rcChart.right - m_rcChart.left, 9 * std::max(static_cast<int>(tm.tmAveCharWidth), 5));
}

std::vector<RECT> CTickKWnd::PlaceAxisLabels(const std::vector<AxisLabel>& labels, int barLeft, int barRight,
                                             int left, int right, int top, int bottom) {
    std::vector<RECT> placed(labels.size(), RECT{});
    bool any = false;
    int lastRight = 0;
    for (size_t i = 0; i < labels.size(); ++i) {
        const AxisLabel& l = labels[i];
        if (l.x < barLeft || l.x > barRight) continue;
        RECT r{l.x - l.width / 2, top, l.x + l.width / 2 + 1, bottom};
        if (r.left < left) OffsetRect(&r, left - r.left, 0);
        if (r.right > right) OffsetRect(&r, right - r.right, 0);
        if (any && r.left < lastRight + kAxisLabelGap) continue;
        placed[i] = r;
        lastRight = r.right;
        any = true;
    }
    return placed;
}

BOOL CTickKWnd::LoadBars(CStockKey* key, int freq, BOOL reset) {
    CTickModeData* settings = GetHostModeData();
    if (!key || !settings || !m_pTAObj) return FALSE;
    DoLayout();
    CRect client;
    if (GetSafeHwnd()) GetClientRect(&client);
    m_nViewCount = client.IsRectEmpty() ? kUnsizedSlots : CalcBarCount(m_rcChart.right - m_rcChart.left);
    m_nRightMargin = CalcRightMargin(m_nViewCount, freq);
    CTAObj& e = *m_pTAObj;
    CColorSet* colours = GetColorScheme();
    e.SetColorSet(colours);
    e.SetRightMargin(m_nRightMargin);
    e.LoadHistory(colours, key, m_nViewCount, reset != FALSE, 1);
    e.ApplyChartSettings(key);
    const int total = e.GetTotalBarCount();
    int first = 0, last = 0;
    CalcWindow(m_nViewCount, total, m_nRightMargin, &first, &last);
    int shown = 0, lead = 0;
    CalcRequestRange(m_nViewCount, first, last, e.GetMaxIndicatorPeriod(), total, &shown, &lead);
    const int visible = std::max(0, std::min(last, total - 1) - first + 1);
    const int future = std::max(0, last - std::max(first, total) + 1);
    const int after = std::max(0, total - first - visible);
    if (!e.UpdateData(key, m_nViewCount, visible, lead, future, after, 0, total <= m_nLastBar)) return FALSE;
    m_nFirstBar = first;
    m_nLastBar = last;
    m_dMainHigh = m_dSubHigh = -100000000.0;
    m_dMainLow = m_dSubLow = 100000000.0;
    if (!ComputeIndicators(key, first, last)) return FALSE;
    int changed = 0;
    if (!CalcRanges(key, &changed)) return FALSE;
    CalcTimeMarks(key);
    return TRUE;
}

void CTickKWnd::RepaintAll() {
    if (!GetSafeHwnd()) return;
    if (IsPaneRepaintDeferred())
        SetPaneRepaintPending(TRUE);
    else
        InvalidateRect(nullptr, TRUE);
}

void CTickKWnd::Reload(CStockKey* key) {
    LoadBars(key, GetChartFreq(key, GetHostModeData()), FALSE);
    RepaintAll();
}

// ---- pane protocol ----

CStockKey* CTickKWnd::GetStockKey() {
    CStockKey* key = CTickChildWnd::GetStockKey();
    if (!key) return nullptr;
    if (auto* chartKey = dynamic_cast<CTAStockKey*>(key)) return chartKey;
    const CString id = key->GetID();
    if (!m_chartKey || m_chartKey->GetID() != id) {
        auto made = std::make_unique<CTAStockKey>();
        if (!made->Setup(id.GetString())) return key;
        made->UpdateQuote();
        m_chartKey = std::move(made);
    }
    return m_chartKey.get();
}

void CTickKWnd::OnSymbolChanged() {
    CStockKey* key = GetStockKey();
    if (!key || !GetHostModeData()) return;
    // The tool working here leaves the old symbol's bars and comes back on
    // the new symbol's newest bar.
    // The pane may have started the tool afresh already (attached here and
    // set to follow the newest bar).
    CToolMgr* mgr = GetToolMgr();
    const BOOL toolHere = mgr && (mgr->IsToolOn(this) || (IsFollowLatest() && mgr->GetToolPane() == this));
    if (toolHere) CancelTool();
    LoadBars(key, GetChartFreq(key, GetHostModeData()), FALSE);
    if (toolHere) AttachTool();
    FollowLatestBar(toolHere);
    SetFollowLatest(TRUE);
    if (GetSafeHwnd()) InvalidateRect(nullptr, TRUE);
}

void CTickKWnd::OnFontChanged() {
    CStockKey* key = GetStockKey();
    if (!key || !GetHostModeData()) return;
    DoLayout();
    if (m_btnFreq.GetSafeHwnd()) m_btnFreq.MoveWindow(&m_rcButton, FALSE);
    LoadBars(key, GetChartFreq(key, GetHostModeData()), FALSE);
    if (GetSafeHwnd()) InvalidateRect(nullptr, TRUE);
}

void CTickKWnd::OnShowChild(BOOL shown) {
    if (!shown) return;
    CStockKey* key = GetStockKey();
    if (LoadBars(key, GetChartFreq(key, GetHostModeData()), TRUE)) RepaintAll();
}

void CTickKWnd::OnDataReload() {
    CStockKey* key = GetStockKey();
    if (key && GetHostModeData()) {
        CToolMgr* mgr = GetToolMgr();
        const BOOL toolHere = mgr && mgr->IsToolOn(this);
        if (toolHere) {
            CancelTool();
            AttachTool();
            SetFollowLatest(TRUE);
        }
        LoadBars(key, GetChartFreq(key, GetHostModeData()), TRUE);
        FollowLatestBar(toolHere);
    }
    if (GetSafeHwnd()) InvalidateRect(nullptr, TRUE);
}

BOOL CTickKWnd::IsMouseOver() {
    if (!GetSafeHwnd()) return FALSE;
    CPoint cursor;
    ::GetCursorPos(&cursor);
    CRect window;
    GetWindowRect(&window);
    return window.PtInRect(cursor);
}

void CTickKWnd::OnVDDataNotify(WPARAM kind, LPARAM data, BOOL forThisSymbol) {
    CStockKey* key = GetStockKey();
    CTickModeData* settings = GetHostModeData();
    if (!key || !settings || !forThisSymbol || !m_pTAObj) return;
    const int freq = GetChartFreq(key, settings);
    switch (static_cast<int>(kind)) {
    case VDS_SYMBOL_TABLE:
    case VDS_EXCH_SYMBOL_CHANGE:
        // The symbol's data were set up again: the ticks the bars follow
        // are asked for anew before the reload.
        key->ClearMinTickCache();
        m_pTAObj->AckLiveUpdate(key, freq, 0, 0);
        Reload(key);
        break;
    case VDS_QUOTE:
        key->ClearMinTickCache();
        Reload(key);
        break;
    case VDS_QUOTE_TICK:
    case VDS_TICK: TickUpdate(key); break;
    case VDS_TICK_RELOAD:
        if (Field16(data, VDS_OFS_KIND16) == TickKindOf(freq)) {
            key->ClearMinTickCache();
            Reload(key);
        }
        break;
    case VDS_DB_DATA: Reload(key); break;
    case 9:
        if (Field16(data, 22) == CStockKey::beta_From(freq, FALSE)) Reload(key);
        break;
    case VDS_BAR_DATA:
        if (Field16(data, VDS_OFS_KIND16) == CStockKey::beta_From(m_pTAObj->GetHistFrequency(key, freq), FALSE)) {
            LoadBars(key, freq, FALSE);
            if (IsPaneRepaintDeferred()) {
                SetPaneRepaintPending(TRUE);
            } else if (GetSafeHwnd()) {
                InvalidateRect(nullptr, TRUE);
                UpdateWindow();
                if (IsFollowLatest()) FollowLatestBar(FALSE);
            }
        }
        break;
    default: break;
    }
}

RECT CTickKWnd::LastBarColumn() const {
    auto price = m_pTAObj ? m_pTAObj->GetPriceSeries() : nullptr;
    const RECT plot = m_pTAObj ? m_pTAObj->GetMainRect() : RECT{};
    if (!price || Empty(plot) || price->GetShown() <= 0) return RECT{};
    TAChartFrame frame;
    if (!m_pTAObj->GetFrame(0, plot, &frame)) return RECT{};
    const int x = frame.BarX(price->GetVisibleEnd() - 1);
    const int half = kSlotWidth / 2 + 2;
    return RECT{std::max(x - half - kSlotWidth, static_cast<int>(m_rcChart.left)), m_rcChart.top,
                std::min(x + half + 1, static_cast<int>(m_rcChart.right)), m_rcChart.bottom};
}

void CTickKWnd::TickUpdate(CStockKey* key) {
    CTAObj& e = *m_pTAObj;
    const int freq = GetChartFreq(key, GetHostModeData());
    if (!e.IsLiveUpdated(key, freq) || !e.GetPriceSeries()) return;
    e.AckLiveUpdate(key, freq, 0, 0);
    const int added = e.SyncLastBar(key, 0);
    const int total = e.GetTotalBarCount();
    FollowNewBars(freq, m_nViewCount, total, added, &m_nFirstBar, &m_nLastBar, &m_nRightMargin);
    int shown = 0, lead = 0;
    CalcRequestRange(m_nViewCount, m_nFirstBar, m_nLastBar, e.GetMaxIndicatorPeriod(), total, &shown, &lead);
    const int visible = std::max(0, std::min(m_nLastBar, total - 1) - m_nFirstBar + 1);
    const int future = std::max(0, m_nLastBar - std::max(m_nFirstBar, total) + 1);
    const int after = std::max(0, total - m_nFirstBar - visible);
    e.ReloadBars(key, added, m_nViewCount, visible, lead, future, after);
    int changed = 0;
    if (!ComputeIndicators(key, m_nFirstBar, m_nLastBar) || !CalcRanges(key, &changed)) return;
    CalcTimeMarks(key);
    if (!GetSafeHwnd()) return;
    if (IsPaneRepaintDeferred()) {
        SetPaneRepaintPending(TRUE);
        return;
    }
    const RECT column = LastBarColumn();
    if (!changed && added == 0 && !Empty(column)) {
        InvalidateRect(&column, TRUE);
        for (int area = 0; area < 2; ++area) {
            const RECT legend = e.GetTitleRect(area);
            RECT both;
            UnionRect(&both, &m_rcLegendShown[area], &legend);
            if (!Empty(both)) InvalidateRect(&both, TRUE);
            m_rcLegendShown[area] = legend;
        }
        UpdateWindow();
    } else {
        InvalidateRect(nullptr, TRUE);
    }
    // A tool standing on the newest bar moves on with it.
    if (IsFollowLatest()) FollowLatestBar(FALSE);
}

// ---- sizing and keys ----

void CTickKWnd::OnSize(UINT type, int cx, int cy) {
    CTickChildWnd::OnSize(type, cx, cy);
    if (type == SIZE_MINIMIZED || cx <= 0 || cy <= 0) return;
    CStockKey* key = GetStockKey();
    if (!key || !GetHostModeData()) return;
    CalcLayoutFor(RECT{0, 0, cx, cy});
    if (cx == m_cxLast) {
        int changed = 0;
        if (!CalcRanges(key, &changed)) return;
    } else {
        LoadBars(key, GetChartFreq(key, GetHostModeData()), ReloadDropsIndicators());
        RepaintAll();
    }
    if (m_btnFreq.GetSafeHwnd()) m_btnFreq.MoveWindow(&m_rcButton, FALSE);
    m_cxLast = cx;
    m_cyLast = cy;
    InvalidateRect(nullptr, TRUE);
}

void CTickKWnd::OnKeyDown(UINT, UINT, UINT) {}

// ---- frequency menu ----

void CTickKWnd::PrepareFreqMenu(CMenu* popup, int chartFreq, bool hasAdjustedData) {
    if (!popup) return;
    if (!hasAdjustedData)
        for (UINT id : {8598u, 8599u, 8600u}) popup->DeleteMenu(id, MF_BYCOMMAND);
    popup->DeleteMenu(kFirstFreqCmd, MF_BYCOMMAND);
    popup->CheckMenuItem(tickkfreq::CommandOf(chartFreq), MF_BYCOMMAND | MF_CHECKED);
}

void CTickKWnd::ResetFreqButtonIcons() {
    if (!m_btnFreq.GetSafeHwnd() || !m_freqPictures.IsLoaded()) return;
    m_freqPictures.Apply(m_btnFreq);
}

void CTickKWnd::OnFreqButton() {
    CStockKey* key = GetStockKey();
    CTickModeData* settings = GetHostModeData();
    if (!key || !settings) return;
    CMenu menu;
    CMenu* popup = nullptr;
    if (menu.LoadMenu(kFreqMenu))
        if (CMenu* top = menu.GetSubMenu(0)) popup = top->GetSubMenu(0);
    UINT chosen = 0;
    if (popup) {
        PrepareFreqMenu(popup, GetChartFreq(key, settings), key->IsAdjustDataAvailable() != FALSE);
        CPoint corner(m_rcButton.left, m_rcButton.top);
        ClientToScreen(&corner);
        HWND self = m_hWnd;
        chosen = CXTPCommandBars::TrackPopupMenu(popup, TPM_RETURNCMD | TPM_RIGHTBUTTON, corner.x, corner.y, this);
        if (!::IsWindow(self)) return;
    }
    if (CWnd* pane = GetParentPane(); pane && pane->GetSafeHwnd()) pane->SetFocus();
    menu.DestroyMenu();
    if (chosen >= kFirstFreqCmd && chosen <= kLastFreqCmd) OnFreqCommand(chosen);
}

void CTickKWnd::OnFreqCommand(UINT id) {
    CStockKey* key = GetStockKey();
    CTickModeData* settings = GetHostModeData();
    if (!key || !settings) return;
    CToolMgr* mgr = GetToolMgr();
    const BOOL toolHere = mgr && mgr->IsToolOn(this);
    if (toolHere) CancelTool();
    const int freq = tickkfreq::FromCommand(id);
    if (freq == 0 || freq == GetChartFreq(key, settings)) return;
    settings->SetFreqType(freq);
    if (CTickPaneWnd* pane = FindHostTickPane(nullptr)) pane->MarkPageModified(1);
    m_pTAObj->AckLiveUpdate(key, freq, 0, 0);
    LoadBars(key, GetChartFreq(key, settings), ReloadDropsIndicators());
    if (toolHere) AttachTool();
    if (FollowLatestBar(toolHere)) SetFollowLatest(TRUE);
    if (GetSafeHwnd()) InvalidateRect(nullptr, TRUE);
}

void CTickKWnd::OnUpdateFreqCommand(CCmdUI* pCmdUI) {
    CStockKey* key = GetStockKey();
    const int freq = tickkfreq::FromCommand(pCmdUI->m_nID);
    const bool adjusted = key && key->IsAdjustDataAvailable();
    pCmdUI->Enable(!tickkfreq::IsAdjustDWM(freq) || adjusted);
    pCmdUI->SetCheck(freq != 0 && freq == GetChartFreq(key, GetHostModeData()));
}

// ---- painting ----

bool CTickKWnd::IsSizeFit(CDC* dc) {
    CTickModeData* settings = GetHostModeData();
    CFontRef* font = settings ? settings->GetSmallerFont(1) : nullptr;
    const int h = font ? font->CalcTextSizeCached(dc, CString("999999.")).cy : 0;
    return m_rcArea[0].bottom - m_rcArea[0].top >= h && m_rcChart.right - m_rcChart.left >= 16;
}

void CTickKWnd::PaintChart(CDC* dc, bool* sized) {
    CColorSet* colours = GetColorScheme();
    CStockKey* key = GetStockKey();
    CTickModeData* settings = GetHostModeData();
    CRect client;
    GetClientRect(&client);
    *sized = false;
    if (!colours) return;
    dc->FillSolidRect(&client, colours->GetColor(20));
    m_drawnAxisLabels.clear();
    if (!settings) return;
    SyncToolKey();
    if (!Empty(m_rcChart)) dc->FillSolidRect(&m_rcChart, colours->GetColor(41));
    *sized = IsSizeFit(dc);
    const bool bars = *sized && key && m_pTAObj && m_pTAObj->GetPriceSeries() && !m_pTAObj->GetCachedBars().empty();
    if (m_pTAObj) m_nFirstBarX = CalcFirstBarX(m_pTAObj->GetTotalBarCount(), m_nViewCount, m_rcChart, m_nFirstBar, m_nLastBar);
    auto frameOnly = [&](const RECT& area) {
        if (Empty(area)) return;
        CPen pen(PS_SOLID, 1, colours->GetColor(70));
        CPen* old = dc->SelectObject(&pen);
        CGdiObject* oldBrush = dc->SelectStockObject(NULL_BRUSH);
        dc->Rectangle(&area);
        dc->SelectObject(oldBrush);
        dc->SelectObject(old);
    };
    if (!bars) {
        frameOnly(m_rcArea[0]);
        frameOnly(m_rcArea[1]);
        return;
    }
    CTAObj& e = *m_pTAObj;
    e.SetColorSet(colours);
    // The engine lays an area out as a title band over the plot with its
    // value scale to the right (and the main chart's time axis below): the
    // areas are placed so that the scales fall on the price strip and the
    // main chart's own axis is cut off; the time axis is drawn at the bottom.
    const RECT& main = m_rcArea[0];
    const RECT& vol = m_rcArea[1];
    const int scaleRight = main.right + CTAObj::kScaleWidth;
    e.BeginPaintBatch();
    {
        const int saved = dc->SaveDC();
        dc->IntersectClipRect(client.left, main.top, client.right, main.bottom);
        e.DrawMainChart(dc, key, RECT{main.left, main.top, scaleRight, main.bottom + CTAObj::kAxisHeight});
        dc->RestoreDC(saved);
    }
    {
        const int saved = dc->SaveDC();
        dc->IntersectClipRect(client.left, vol.top, client.right, vol.bottom);
        e.DrawSubChart(dc, key, 1, RECT{vol.left, vol.top, scaleRight, vol.bottom});
        dc->RestoreDC(saved);
    }
    e.EndPaintBatch();
    DrawStoredFigures(dc);
    // The main title line again, right of the frequency button.
    const RECT band = e.GetTitleRect(0);
    if (!Empty(band) && !Empty(m_rcButton)) {
        const int saved = dc->SaveDC();
        dc->IntersectClipRect(band.left, band.top, band.right, band.bottom);
        dc->FillSolidRect(&band, colours->GetColor(20));
        CFont* old = dc->SelectObject(&TitleFont());
        dc->SetBkMode(TRANSPARENT);
        const int last = std::min(e.GetPriceSeries()->GetVisibleEnd(), static_cast<int>(e.GetCachedBars().size())) - 1;
        const int decimals = std::max(key->GetDecimalPt(), 0);
        int x = band.left + (m_rcButton.right - m_rcButton.left) + 2;
        for (auto& ind : e.GetMainIndicators()) x = ind->DrawTitle(dc, x, band.top + 1, band.right - 2, last, decimals);
        dc->SelectObject(old);
        dc->RestoreDC(saved);
    }
    // The time axis under the volume area.
    TAChartFrame frame;
    if (!Empty(m_rcTimeAxis) && e.GetFrame(0, e.GetMainRect(), &frame)) {
        CFontRef* font = settings->GetSmallerFont(1);
        CFont* old = font ? dc->SelectObject(font->GetFont()) : nullptr;
        dc->SetBkMode(TRANSPARENT);
        const RECT axis{m_rcChart.left, m_rcChart.bottom, m_rcChart.right, m_rcTimeAxis.bottom};
        const std::vector<TATimeLabel>& labels = e.GetTimeLabels();
        std::vector<AxisLabel> boxes;
        boxes.reserve(labels.size());
        for (const TATimeLabel& l : labels)
            boxes.push_back(AxisLabel{frame.BarX(l.bar), static_cast<int>(dc->GetTextExtent(l.text).cx)});
        const std::vector<RECT> placed =
            PlaceAxisLabels(boxes, axis.left, axis.right, axis.left, m_rcTimeAxis.right, axis.top + 2, axis.bottom);
        dc->SetTextColor(colours->GetColor(74));
        for (size_t i = 0; i < labels.size(); ++i) {
            RECT r = placed[i];
            if (r.right <= r.left) continue;
            dc->DrawText(labels[i].text, &r, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
            m_drawnAxisLabels.push_back(DrawnAxisLabel{labels[i].text, r});
        }
        if (old) dc->SelectObject(old);
    }
}

void CTickKWnd::OnDraw(CDC* pDC) {
    if (!pDC || !GetHostModeData()) return;
    CRect client;
    GetClientRect(&client);
    CDC* mem = GetPaintMemDC(client.Width(), client.Height());
    CDC* dc = mem ? mem : pDC;
    CRect clip;
    pDC->GetClipBox(&clip);
    const int saved = dc->SaveDC();
    if (mem) mem->IntersectClipRect(clip.left, clip.top, clip.right, clip.bottom);
    bool sized = false;
    PaintChart(dc, &sized);
    dc->RestoreDC(saved);
    if (m_btnFreq.GetSafeHwnd()) {
        const bool show = sized;
        if ((m_btnFreq.IsWindowVisible() != FALSE) != show) m_btnFreq.ShowWindow(show ? SW_SHOW : SW_HIDE);
    }
    if (mem) pDC->BitBlt(clip.left, clip.top, clip.Width(), clip.Height(), mem, clip.left, clip.top, SRCCOPY);
    // The current tool's figure (the data window tool's cross-hair) over
    // the fresh picture.
    if (CToolMgr* mgr = GetToolMgr(); mgr && !IsNoRubberBandAfterPaint()) mgr->DrawRubberBand(this, pDC, FALSE);
}

void CTickKWnd::DrawToDC(CDC* pDC, int scale) {
    if (!pDC || !GetSafeHwnd()) return;
    bool sized = false;
    PaintChart(pDC, &sized);
    // The caller maps the child's own coordinates: the button's icon goes
    // where the button lies.
    (void)scale;
    if (sized && !Empty(m_rcButton))
        m_btnFreq.Printing(pDC, m_rcButton.left, m_rcButton.top, m_rcButton.right, m_rcButton.bottom);
}
