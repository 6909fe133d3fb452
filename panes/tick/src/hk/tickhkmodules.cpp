// The market windows of the Hong Kong page.
#include "panes/tick/hk/tickhkmodules.h"

#include "common/frame/framepages.h"
#include "pages/view/frametools.h"
#include "common/base/appwnd.h"
#include "chart/taobj.h"
#include "chart/toolmgr.h"
#include "common/paint/colorset.h"
#include "common/paint/fieldcolor.h"
#include "common/paint/quoteformat.h"
#include "common/stock/stockmgr.h"
#include "dizi/flatscrollbar.h"
#include "dizi/fontref.h"
#include "pages/modes/modedata.h"
#include "pages/view/paneservices.h"
#include "panes/tick/hk/hkmoduleview.h"
#include "panes/tick/hk/hkpagewnd.h"
#include "panes/tick/pane/tickmodedata.h"
#include "panes/tick/pane/tickpanewnd.h"
#include "qvstock/qvstock.h"
#include "resources/strings.h"
#include "ridaravir/drawfunc.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>

// Implements the market windows of the page: the stock information list, time and sales, the
// buy/sell ratio, headlines, information lines and the chart, several of them as thin layers over
// the ordinary tick windows. They find their symbol, settings and readiness through the host pane.
// Data notices refresh what a window keeps and then invalidate it. Painting mostly goes to a
// shared memory context from which the clip area is copied, while DrawToDC draws straight to the
// context it is given. The functions in hkmodule hold calculations that need no window state.
IMPLEMENT_DYNCREATE(CTickQuoteHKModule_1Wnd, CTickNoToolChildWnd)
IMPLEMENT_DYNCREATE(CTickTSHKModuleWnd, RAZBaseWnd)
IMPLEMENT_DYNCREATE(CTickQuoteHKModuleWnd, CTickQuoteWnd)
IMPLEMENT_DYNCREATE(CTickRSInfoHKModuleWnd, CTickRSInfoWnd)
IMPLEMENT_DYNCREATE(CTickHKModulePVHTableWnd1, CTickPVHTableWnd1)
IMPLEMENT_DYNCREATE(CTickKHKModuleWnd, CTickKWnd)
IMPLEMENT_DYNCREATE(CTickNewsHKModuleWnd, CTickNewsWnd)
IMPLEMENT_DYNCREATE(CTickBATableHKModuleWnd, CTickBATableWnd)
IMPLEMENT_DYNCREATE(CTickSymbolInfoWnd, CTickNoToolChildWnd)

namespace {

constexpr UINT kMsgObjectsChanged = 0x607;
constexpr UINT kMsgRepaintVisible = 0x659;
// The smallest int marks a field without a value. Zero is a real value for most rows, so the two
// must be tested apart.
constexpr int kMissing = static_cast<int>(0x80000000u);
constexpr int kDailyHistory = 16;

BOOL ArrowCursor() {
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
    // TRUE tells Windows that the cursor has been set, so the default handling does not replace
    // it.
    return TRUE;
}

CString Dashes() { return "--"; }

} // namespace

// ---- shared helpers ----

namespace hkmodule {

// Null comes back for a missing child, for a child outside a tick pane and for a pane without a
// symbol, so callers test the result once.
CStockKey* HostKey(CTickChildWnd* child) {
    CTickPaneWnd* pane = child ? child->FindHostTickPane(nullptr) : nullptr;
    return pane ? pane->GetStockKey() : nullptr;
}

BOOL HostReady(CTickChildWnd* child) {
    CTickPaneWnd* pane = child ? child->FindHostTickPane(nullptr) : nullptr;
    return pane && pane->IsPaneReady();
}

// Climbs the window chain from the parent pane to its page, the module view, the CTickHKWnd and
// the tick pane around it. A dynamic_cast of null gives null, so a break at some step falls
// through to the last line, which then returns the page. Without a page the parent pane is the
// answer.
CWnd* ToolParent(CTickChildWnd* child) {
    CWnd* parentPane = child ? child->GetParentPane() : nullptr;
    CWnd* page = parentPane && parentPane->GetSafeHwnd() ? parentPane->GetParent() : nullptr;
    if (!page) return parentPane;
    CWnd* view = page->GetParent();
    CWnd* hk = dynamic_cast<CHKModuleViewWnd*>(view) ? view->GetParent() : nullptr;
    CWnd* pane = dynamic_cast<CTickHKWnd*>(hk) ? hk->GetParent() : nullptr;
    return dynamic_cast<CTickPaneWnd*>(pane) ? pane : page;
}

// "09:31:05" becomes "09:31". A text of another length or without the two colons is returned
// unchanged.
CString CutSeconds(const CString& time) {
    if (time.GetLength() == 8 && time[2] == ':' && time[5] == ':') return time.Left(5);
    return time;
}

// Shares out the free width: 200 available, 150 used and 5 columns give 50 / 4 = 12. Too little
// room gives 1 and plenty of it at most 70. The test for fewer than two columns also keeps the
// divisor from being zero.
int ColumnGap(int available, int widths, int margin, int columns) {
    if (columns < 2) return 1;
    const int gap = (available - widths - margin) / (columns - 1);
    return std::clamp(gap, 1, 70);
}

int ScrollFirstRow(int first, int visible, UINT code, int thumb) {
    constexpr int rows = CTickQuoteHKModule_1Wnd::kRows;
    int next = first;
    switch (code) {
    case SB_LINEUP: next = first - 1; break;
    // With 22 rows and 10 visible, row 10 moves to 11, because 20 is still within the limit, and
    // row 11 moves to 12, the last first row. From 12 it stays at 12.
    case SB_LINEDOWN: next = first + visible <= rows - 2 ? first + 1 : rows - visible; break;
    case SB_PAGEUP: next = std::max(first - visible, 0); break;
    case SB_PAGEDOWN:
        next = first + visible;
        // Paging past the end stops with the last page full: from row 5 with 10 of 22 visible, 15
        // + 10 is too many and the result is 12.
        if (next + visible > rows) next = rows - visible;
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: next = thumb; break;
    default: break;
    }
    // A negative result, as when more rows fit than exist, becomes 0. A thumb position beyond the
    // last row leaves the list where it was.
    if (next < 0) return 0;
    return next < rows ? next : first;
}

// From 1 upward the field's own text is kept and a unit from the resources added. Below 1 the
// value is scaled by 10000 with one decimal: 0.05 becomes "500.0" and the other unit.
CString RatioText(double value, const CString& fieldText) {
    CString out;
    if (value >= 1) {
        out.Format("%s%s", static_cast<const char*>(fieldText),
                   static_cast<const char*>(CStrUtil::LoadResourceString(39101)));
    } else {
        out.Format("%.1f%s", value * 10000.0, static_cast<const char*>(CStrUtil::LoadResourceString(39103)));
    }
    return out;
}

// Averages n prices from closes given newest first. While today is outstanding, the current price
// takes the place of one close: n = 3, closes 10, 11, 12 and price 13 give (13 + 10 + 11) / 3 =
// 11.33. A price of 0 counts as none. With too few closes the result is false and out is left
// untouched.
bool AverageClose(const std::vector<double>& closes, int n, double price, bool todayOutstanding, double& out) {
    if (n <= 0) return false;
    double sum = 0;
    int need = n;
    if (todayOutstanding && price != 0) {
        sum = price;
        need = n - 1;
    }
    if (static_cast<int>(closes.size()) < need) return false;
    for (int i = 0; i < need; ++i) sum += closes[static_cast<size_t>(i)];
    out = sum / n;
    return true;
}

} // namespace hkmodule

// The common handlers of a module class.
#define HK_MODULE_COMMON_IMPL(Class, Base)                                                        \
    void Class::OnLButtonDown(UINT flags, CPoint point) {                                         \
        if (!FindHostTickPane(nullptr)) return;                                                   \
        CTickNoToolChildWnd::CancelHostTool(this);                                                \
        CWnd::OnLButtonDown(flags, point);                                                        \
    }                                                                                             \
    void Class::OnMouseMove(UINT, CPoint) { ArrowCursor(); }                                      \
    BOOL Class::OnSetCursor(CWnd*, UINT, UINT) { return ArrowCursor(); }                          \
    LRESULT Class::OnRepaintVisible(WPARAM, LPARAM) {                                             \
        if (GetSafeHwnd() && IsWindowVisible()) {                                                 \
            InvalidateRect(nullptr, TRUE);                                                        \
            UpdateWindow();                                                                       \
        }                                                                                         \
        return 0;                                                                                 \
    }

// Default() hands the message to the window procedure below, so the mouse handlers of the base
// window do not run for these clicks.
#define HK_MODULE_INERT_IMPL(Class)                                                       \
    void Class::OnLButtonUp(UINT, CPoint) { Default(); }                                  \
    void Class::OnLButtonDblClk(UINT, CPoint) { Default(); }                              \
    void Class::OnRButtonDown(UINT, CPoint) { Default(); }                                \
    void Class::OnRButtonUp(UINT, CPoint) { Default(); }                                  \
    void Class::OnRButtonDblClk(UINT, CPoint) { Default(); }

// Goes with HK_MODULE_INERT_IMPL: a class needs both, since the handlers are not reached without
// these entries.
#define HK_MODULE_INERT_MAP \
    ON_WM_LBUTTONUP()       \
    ON_WM_LBUTTONDBLCLK()   \
    ON_WM_RBUTTONDOWN()     \
    ON_WM_RBUTTONUP()       \
    ON_WM_RBUTTONDBLCLK()

// Goes with HK_MODULE_COMMON_IMPL, which supplies the handlers named here except OnObjectsChanged;
// that one has to come from the class or its base.
#define HK_MODULE_COMMON_MAP                          \
    ON_WM_LBUTTONDOWN()                               \
    ON_WM_MOUSEMOVE()                                 \
    ON_WM_SETCURSOR()                                 \
    ON_MESSAGE(kMsgObjectsChanged, OnObjectsChanged)  \
    ON_MESSAGE(kMsgRepaintVisible, OnRepaintVisible)

// The chart window is missing from this list because it writes its own mouse and cursor handlers
// further down. The two classes with the inert set need both map macros in their message maps.
HK_MODULE_COMMON_IMPL(CTickTSHKModuleWnd, RAZBaseWnd)
HK_MODULE_COMMON_IMPL(CTickQuoteHKModuleWnd, CTickQuoteWnd)
HK_MODULE_COMMON_IMPL(CTickRSInfoHKModuleWnd, CTickRSInfoWnd)
HK_MODULE_COMMON_IMPL(CTickHKModulePVHTableWnd1, CTickPVHTableWnd1)
HK_MODULE_COMMON_IMPL(CTickNewsHKModuleWnd, CTickNewsWnd)
HK_MODULE_INERT_IMPL(CTickRSInfoHKModuleWnd)
HK_MODULE_INERT_IMPL(CTickHKModulePVHTableWnd1)

BEGIN_MESSAGE_MAP(CTickTSHKModuleWnd, RAZBaseWnd)
    HK_MODULE_COMMON_MAP
END_MESSAGE_MAP()
BEGIN_MESSAGE_MAP(CTickQuoteHKModuleWnd, CTickQuoteWnd)
    HK_MODULE_COMMON_MAP
END_MESSAGE_MAP()
BEGIN_MESSAGE_MAP(CTickRSInfoHKModuleWnd, CTickRSInfoWnd)
    HK_MODULE_COMMON_MAP
    HK_MODULE_INERT_MAP
END_MESSAGE_MAP()
BEGIN_MESSAGE_MAP(CTickHKModulePVHTableWnd1, CTickPVHTableWnd1)
    HK_MODULE_COMMON_MAP
    HK_MODULE_INERT_MAP
END_MESSAGE_MAP()
BEGIN_MESSAGE_MAP(CTickNewsHKModuleWnd, CTickNewsWnd)
    HK_MODULE_COMMON_MAP
END_MESSAGE_MAP()
BEGIN_MESSAGE_MAP(CTickKHKModuleWnd, CTickKWnd)
    ON_WM_SETCURSOR()
    ON_WM_SHOWWINDOW()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_UPDATE_COMMAND_UI_RANGE(CTickKWnd::kFirstFreqCmd, CTickKWnd::kLastFreqCmd, OnUpdateFreqCommand)
END_MESSAGE_MAP()

namespace {

constexpr UINT kMsgToolChanged = 0x603;

// The pane's drawing-tool target: on the Hong Kong page the page its chart
// container shows.
CTickChildWnd* ToolTargetOf(CTickPaneWnd* pane) {
    // The page type has to be tested first, as it would otherwise be treated like an ordinary
    // pane. A null pane passes through the cast as null and gives a null target.
    if (auto* page = dynamic_cast<CHKPageWnd*>(pane)) return page->GetHKToolTarget();
    return pane ? pane->GetToolTarget() : nullptr;
}

} // namespace

// Tools need a main frame with an active page document and an active view that holds at least one
// child window; a bare view counts as disabled.
BOOL CTickKHKModuleWnd::AreToolsEnabled() {
    auto* frame = dynamic_cast<IFramePages*>(GetMainFrameOfWnd(this));
    if (!frame || !frame->GetActivePageDocument()) return FALSE;
    CWnd* view = frame->GetActiveViewWnd();
    return view && view->GetSafeHwnd() && ::GetWindow(view->GetSafeHwnd(), GW_CHILD) != nullptr;
}

BOOL CTickKHKModuleWnd::CanUseTool(int toolId) {
    auto* frame = dynamic_cast<IFrameTools*>(GetMainFrameOfWnd(this));
    // An id of -1 asks about the current tool of this window's own manager. Another id is looked
    // up in the manager of the main frame.
    CToolMgr* manager = toolId == -1 ? GetToolMgr() : (frame ? frame->GetToolMgr() : nullptr);
    if (!manager || !AreToolsEnabled()) return FALSE;
    const int id = toolId == -1 ? manager->GetCurrentToolID() : toolId;
    if (!manager->GetTool(id)) return FALSE;
    // The checks above only rule tools out; the last word is with the base class, which gets the
    // resolved id and not -1.
    return CToolPaneBase::CanUseTool(id);
}

BOOL CTickKHKModuleWnd::IsToolTarget() { return ToolTargetOf(FindHostTickPane(nullptr)) == this ? TRUE : FALSE; }

void CTickKHKModuleWnd::OnUpdateFreqCommand(CCmdUI* pCmdUI) {
    // Key and settings of the host pane.
    CTickPaneWnd* pane = FindHostTickPane(nullptr);
    CStockKey* key = pane ? pane->GetStockKey() : nullptr;
    CTickModeData* settings = pane ? pane->GetTickModeData(1) : nullptr;
    const int freq = tickkfreq::FromCommand(pCmdUI->m_nID);
    const bool adjusted = key && key->IsAdjustDataAvailable();
    // Frequencies up to 10 are open for each symbol. The ones above need a key that has adjusted
    // data.
    pCmdUI->Enable(freq <= 10 || adjusted);
    // FromCommand gives 0 for a command that stands for no frequency, and such an entry must not
    // be checked even if the chart's frequency were 0 as well.
    pCmdUI->SetCheck(freq != 0 && freq == GetChartFreq(key, settings));
}

CDC* CTickKHKModuleWnd::GetPaintMemDC(int cx, int cy) {
    // Null without a host pane.
    return FindHostTickPane(nullptr) ? GetSharedMemDC(cx, cy) : nullptr;
}

void CTickKHKModuleWnd::OnFreqCommand(UINT id) {
    CStockKey* key = GetStockKey();
    CTickModeData* settings = GetHostModeData();
    if (!key || !settings) return;
    // the tool steps need the tool manager; the frequency changes without one
    CToolMgr* mgr = GetToolMgr();
    // Remembered before CancelTool, since asking the manager afterwards would no longer tell
    // whether the tool had been on this chart.
    const BOOL toolHere = mgr && mgr->IsToolOn(this);
    if (toolHere) CancelTool();
    const int freq = tickkfreq::FromCommand(id);
    if (freq == 0 || freq == GetChartFreq(key, settings)) return;
    settings->SetFreqType(freq);
    if (CTickPaneWnd* pane = FindHostTickPane(nullptr)) pane->MarkPageModified(1);
    // The frequency is read back through GetChartFreq and not taken from freq, so the bars match
    // what the chart reports for this key and these settings. The setting has to be stored before
    // this call.
    LoadBars(key, GetChartFreq(key, settings), TRUE);
    if (toolHere) AttachTool();
    int close = 0, date = 0, index = 0;
    // The manager is asked again because AttachTool has run since. The tool then gets the last bar
    // of the newly loaded data; the values it had before belonged to the old frequency.
    if (mgr && mgr->IsToolOn(this) && GetEngine() && GetEngine()->GetLastBarInfo(key, &close, &date, &index, true)) {
        mgr->UpdateValue(this, TRUE, close, date, index);
        mgr->EndUpdate(this, FALSE);
        SetFollowLatest(TRUE);
    }
    if (GetSafeHwnd()) InvalidateRect(nullptr, TRUE);
}

// Handles activation only. The tool is attached first and then given the last bar's close, date
// and index.
void CTickKHKModuleWnd::OnToolActivate(BOOL active) {
    CToolMgr* mgr = GetToolMgr();
    if (!active || !mgr) return;
    CStockKey* key = GetStockKey();
    int close = 0, date = 0, index = 0;
    // GetLastBarInfo may have written some of the values before failing, so the three are set to
    // zero together.
    if (!key || !GetEngine() || !GetEngine()->GetLastBarInfo(key, &close, &date, &index, true)) close = date = index = 0;
    AttachTool();
    mgr->UpdateValue(this, TRUE, close, date, index);
    mgr->EndUpdate(this, TRUE);
}

void CTickKHKModuleWnd::OnShowWindow(BOOL show, UINT status) {
    // without the host pane nothing, not even the default handling
    CTickPaneWnd* pane = FindHostTickPane(nullptr);
    if (!pane) return;
    // A chart that becomes visible takes over as the pane's tool target. This comes before the
    // message below, so that the pane already sees the new target when it handles it.
    if (show && ToolTargetOf(pane) != this) pane->SetToolTarget(this);
    if (show) pane->SendMessage(kMsgToolChanged, 13, 1);
    // With no target in the pane, a tool still held by this chart is dropped.
    if (!ToolTargetOf(pane)) CancelTool();
    CTickKWnd::OnShowWindow(show, status);
}

// A click on a chart that is not the tool target makes it the target before the base class handles
// the click. If the inspector is the current tool, it is taken off the old chart and attached
// here. Without a tool manager the click is ignored.
void CTickKHKModuleWnd::OnLButtonDown(UINT flags, CPoint point) {
    CToolMgr* mgr = GetToolMgr();
    if (!mgr) return;
    CTickPaneWnd* pane = FindHostTickPane(nullptr);
    if (pane && ToolTargetOf(pane) != this) {
        CTickChildWnd* target = ToolTargetOf(pane);
        if (target && target->GetSafeHwnd() && mgr->GetCurrentToolID() == CToolMgr::kInspector) {
            // Read before CancelTool, which ends that state. The old chart is repainted only if
            // the tool was on it.
            const BOOL on = mgr->IsToolOn(target);
            mgr->CancelTool(target);
            if (on) target->InvalidateRect(nullptr, FALSE);
        }
        pane->SetToolTarget(this);
        if (mgr->GetCurrentToolID() == CToolMgr::kInspector) {
            // The inspector is attached to this chart and then named as the current tool again,
            // now that the old target's tool has been cancelled.
            AttachTool();
            mgr->SetCurrentTool(CToolMgr::kInspector);
            InvalidateRect(nullptr, FALSE);
        }
    }
    CToolPaneBase::OnLButtonDown(flags, point);
}

void CTickKHKModuleWnd::OnMouseMove(UINT flags, CPoint point) {
    // Charts that are not the target ignore the mouse, so one chart at a time follows it.
    if (IsToolTarget()) RouteMouseToTool(WM_MOUSEMOVE, flags, point);
}

BOOL CTickKHKModuleWnd::OnSetCursor(CWnd* pWnd, UINT hitTest, UINT message) {
    CPoint p;
    ::GetCursorPos(&p);
    CRect r;
    GetWindowRect(&r);
    // The arrow is set while the pointer is inside the window; the base class, which may choose
    // another cursor, is asked only outside it.
    if (r.PtInRect(p)) return ArrowCursor();
    return CToolPaneBase::OnSetCursor(pWnd, hitTest, message);
}

// ---- kind 1: the stock information list ----

BEGIN_MESSAGE_MAP(CTickQuoteHKModule_1Wnd, CTickNoToolChildWnd)
    ON_WM_SIZE()
    ON_WM_MOUSEMOVE()
    ON_WM_VSCROLL()
END_MESSAGE_MAP()

CTickQuoteHKModule_1Wnd::CTickQuoteHKModule_1Wnd() = default;
// Defined here, where CFlatScrollbar is a complete type, which deleting the scroll bar held by
// m_scroll requires.
CTickQuoteHKModule_1Wnd::~CTickQuoteHKModule_1Wnd() = default;

// Maps a row to its field. Negative codes are rows that RebuildRows works out itself: -2 the tick
// index, -3 and -4 the averages, -5 a price divided by field 130, -6 the pair of spreads. The
// order must match the caption strings, which are loaded by row number, and rows 1, 11 and 12 are
// named by number in Paint and ValueColour.
int CTickQuoteHKModule_1Wnd::RowField(int row) {
    static constexpr int kFields[kRows] = {48, 78, 79, 7, 8, 9, 6, 52, 158, -2, 77,
                                           -3, -4, 132, 188, 189, 130, -5, 191, 186, 81, -6};
    return row >= 0 && row < kRows ? kFields[row] : 0;
}

const CTickQuoteHKModule_1Wnd::Row* CTickQuoteHKModule_1Wnd::GetRow(int row) const {
    auto it = m_rows.find(row);
    return it == m_rows.end() ? nullptr : &it->second;
}

void CTickQuoteHKModule_1Wnd::RequestData() {
    // The call returns no data; once the history has arrived, a notice of kind 8 makes the rows
    // read it.
    if (CStockKey* key = GetStockKey()) key->UpdateDBData(kDailyHistory, "");
}

// Works out the text and colour value of every row and stores them in m_rows, so painting needs no
// calculation for the texts. Without a key the old rows stay.
void CTickQuoteHKModule_1Wnd::RebuildRows() {
    CStockKey* key = GetStockKey();
    if (!key) return;
    m_rows.clear();
    int value = kMissing;
    // The daily closes, newest first, and whether today is still to come.
    // The history held (asked for by RequestData; asking again here would
    // bring a stored-data notice back for every rebuild).
    const auto averageText = [key](int n) -> CString {
        const int decimals = key->GetDecimalPt();
        // Prices are whole numbers with implied decimals: 12345 with 3 decimals is 12.345. A
        // negative decimal count is taken as 0.
        const double scale = std::pow(10.0, decimals > 0 ? decimals : 0);
        const int price = key->GetField(48);
        const time_t t = static_cast<time_t>(key->GetField(3));
        std::tm tm{};
        localtime_r(&t, &tm);
        // tm_year counts from 1900 and tm_mon from 0, so 5 March 2024 gives 20240305, the form
        // that allows a comparison with the history's date.
        const int quoteDate = (tm.tm_year + 1900) * 10000 + (tm.tm_mon + 1) * 100 + tm.tm_mday;
        const int histDate = key->GetDBDataDate(kDailyHistory, "");
        // When the history is dated another day than the quote, it does not hold the quote's day
        // yet, and the price stands in for that close. A history without a date does not count as
        // outstanding.
        const bool outstanding = histDate > 0 && quoteDate != histDate;
        // The history holds date, open, high, low, close and volume per day,
        // oldest first: the closes newest first.
        std::vector<double> closes;
        const int count = key->GetDBItemCount(kDailyHistory, "");
        // Walks back from the last record, since the history is stored oldest first, and stops
        // once n closes are collected.
        for (int i = count - 1; i >= 0 && static_cast<int>(closes.size()) < n; --i) {
            const CStringArray* rec = key->GetDBItemStringArrayAt(kDailyHistory, i, "");
            // The close is entry 4, so a record needs at least five entries. A missing or short
            // one ends the walk; if too few closes were found by then, the row shows dashes rather
            // than an average across a gap.
            if (!rec || rec->GetSize() < 5) break;
            closes.push_back(std::atof((*rec)[4]));
        }
        double avg = 0;
        // A missing price is passed as 0, which AverageClose takes as no price. Without this the
        // smallest int would enter the sum.
        if (!hkmodule::AverageClose(closes, n, price == kMissing ? 0 : price / scale, outstanding, avg)) return Dashes();
        CString text;
        text.Format("%.3f", avg);
        return text;
    };
    const auto spreadText = [key](int field) -> CString {
        const int price = key->GetField(field);
        // Looks up the spread at this price and scales it like a price. A price of 0 or a missing
        // one gives dashes, so each half of the last row can be blank by itself, as in "0.010/--".
        if (price == 0 || price == kMissing) return Dashes();
        const int decimals = key->GetDecimalPt();
        CString text;
        text.Format("%.3f", key->FindSpread(price) / std::pow(10.0, decimals > 0 ? decimals : 0));
        return text;
    };
    for (int row = 0; row < kRows; ++row) {
        const int field = RowField(row);
        CString text;
        switch (field) {
        case 52: {
            const int v = key->GetField(52);
            value = v;
            FormatQuoteValue(key->GetID(), key->GetSymbolType(), key->GetSubType(), &text, v, 52, key->GetField(13),
                             key->GetField(128), nullptr, 0);
            if (v == kMissing) text = Dashes();
            break;
        }
        case 158: {
            const double stock = key->GetStockValue();
            if (stock > 0) FormatMarketValue(stock, &text);
            else text = Dashes();
            break;
        }
        case -2: {
            // A negative index means there is nothing to show, whereas 0 is printed as a number.
            const int n = key->GetTickCurrentIndex(1);
            if (n < 0) text = Dashes();
            else text.Format("%d", n);
            break;
        }
        case -3: text = averageText(10); break;
        case -4: text = averageText(20); break;
        case 132: {
            CString fieldText;
            const int v = key->GetFieldString(132, fieldText, 0);
            // The return value and the text are both tested, since either can mark the field as
            // missing, and atof would turn "--" into 0 and so into a false ratio.
            if (v == kMissing || fieldText.IsEmpty() || fieldText == "--") text = Dashes();
            else text = hkmodule::RatioText(std::atof(fieldText), fieldText);
            break;
        }
        case 188:
        case 189:
            if (!key->GetServerStockInfoString(field, text) || text.IsEmpty()) text = Dashes();
            break;
        case -5: {
            int price = key->GetField(48);
            // Before there is a last price, field 6 serves as the price.
            if (price == kMissing) price = key->GetField(6);
            CString pe;
            const int earnings = key->GetFieldString(130, pe, 0);
            const double e = std::atof(pe);
            const int decimals = key->GetDecimalPt();
            // With a price of 12345, 3 decimals and 1.5 in field 130, the row reads 12.345 / 1.5 =
            // "8.230". The test for zero guards the division.
            if (earnings != kMissing && e != 0 && price != kMissing) {
                text.Format("%.3f", price / std::pow(10.0, decimals > 0 ? decimals : 0) / e);
            } else {
                text = Dashes();
            }
            break;
        }
        case 191: {
            CString a, b;
            key->GetServerStockInfoString(191, a);
            key->GetServerStockInfoString(190, b);
            // The two parts are shown together or not at all.
            if (a.IsEmpty() || b.IsEmpty()) text = Dashes();
            else text.Format("%s %s", static_cast<const char*>(a), static_cast<const char*>(b));
            break;
        }
        case 186:
            value = key->GetFieldString(186, text, 0);
            if (value == kMissing) text = Dashes();
            else text += CStrUtil::LoadResourceString(42151);
            break;
        case 81: text = key->GetCurrency(); break;
        case -6: text.Format("%s/%s", static_cast<const char*>(spreadText(49)), static_cast<const char*>(spreadText(50))); break;
        default:
            value = key->GetFieldString(field, text, field == 78 ? 1 : 0);
            if (value == kMissing || text.IsEmpty()) text = Dashes();
            break;
        }
        // Catches the calls above that may leave the text empty, so every row stored below has
        // something to show.
        if (text.IsEmpty()) text = Dashes();
        Row r;
        // Longer texts are cut to 259 characters.
        r.text = text.Left(259);
        r.value = value;
        m_rows[row] = r;
    }
}

int CTickQuoteHKModule_1Wnd::RowHeight(CDC* pDC) {
    const int a = GetLineHeight(pDC, 0, FALSE, TRUE);
    const int b = GetLineHeight(pDC, 1, FALSE, TRUE);
    // At least 1, because OnSize divides by this height.
    return std::max({a, b, 1});
}

// A bar is needed when not every row fits, unless the settings are missing or the window is shown
// bare in full screen. The cast is there only because the calls it makes are not const. ListRect
// uses the same answer, so the text leaves room exactly when the bar is wanted.
BOOL CTickQuoteHKModule_1Wnd::IsScrollBarNeeded() const {
    auto* self = const_cast<CTickQuoteHKModule_1Wnd*>(this);
    return m_visibleRows < kRows && self->GetHostModeData() && !IsFullScreenBare(self);
}

void CTickQuoteHKModule_1Wnd::PlaceScrollBar() {
    if (!GetSafeHwnd()) return;
    CRect client;
    GetClientRect(&client);
    if (!IsScrollBarNeeded()) {
        if (m_scroll && m_scroll->GetSafeHwnd()) m_scroll->ShowWindow(SW_HIDE);
        // Without a bar there would be no way to scroll back, so the list returns to its first
        // row.
        m_firstRow = 0;
        return;
    }
    CColorSet* scheme = GetColorScheme();
    // The bar is made the first time it is needed and afterwards only hidden and shown. If its
    // creation fails, the method returns and tries again at the next call.
    if (!m_scroll) m_scroll = std::make_unique<CFlatScrollbar>();
    if (!m_scroll->GetSafeHwnd() &&
        !m_scroll->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(0, 0, 0, 0), this, kScrollId,
                          nullptr, scheme ? scheme->GetStyle() : 1))
        return;
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    // The range includes its maximum: 0 to 21 with a page of 10 lets the thumb reach 12, which is
    // the last first row ScrollFirstRow allows.
    info.nMax = kRows - 1;
    info.nPage = static_cast<UINT>(m_visibleRows);
    info.nPos = m_firstRow;
    m_scroll->SetScrollInfo(&info, TRUE);
    CRect bar = client;
    bar.DeflateRect(0, 1);
    bar.left = bar.right - 16;
    m_scroll->MoveWindow(&bar, TRUE);
    m_scroll->ShowWindow(SW_SHOW);
}

void CTickQuoteHKModule_1Wnd::OnSize(UINT type, int, int cy) {
    if (type == SIZE_MINIMIZED) return;
    CClientDC dc(this);
    // Counts whole rows only: a height of 203 with rows of 20 gives 10. The count is held between
    // 0 and the number of rows, and it has to be set before PlaceScrollBar, which relies on it.
    m_visibleRows = std::min(std::max((cy - 3) / RowHeight(&dc), 0), static_cast<int>(kRows));
    PlaceScrollBar();
}

CRect CTickQuoteHKModule_1Wnd::ListRect() const {
    CRect r;
    GetClientRect(&r);
    r.left += 3;
    r.top += 3;
    r.bottom -= 6;
    // 19 is the 16 pixels of the bar and the usual margin of 3.
    r.right -= IsScrollBarNeeded() ? 19 : 3;
    return r;
}

COLORREF CTickQuoteHKModule_1Wnd::ValueColour(int row, int field, int value) {
    CStockKey* key = GetStockKey();
    // The two averages are coloured by their relation to field 6: an average above it takes colour
    // 28, one below it 29, and an equal or missing one the plain text colour. The average is read
    // back from its text, so the comparison uses the three decimals the user sees.
    if ((row == 11 || row == 12) && key) {
        const Row* r = GetRow(row);
        const double avg = r ? std::atof(r->text) : 0;
        const int decimals = key->GetDecimalPt();
        const double ref = key->GetField(6) / std::pow(10.0, decimals > 0 ? decimals : 0);
        if (r && r->text != "--" && key->GetField(6) != kMissing) {
            if (ref < avg) return SchemeColor(28);
            if (ref > avg) return SchemeColor(29);
        }
        return SchemeColor(21);
    }
    // Negative codes are no quote fields and have no colour rule of their own.
    if (field < 0 || !key) return SchemeColor(21);
    return GetQuoteFieldColor(this, GetColorScheme(), key, field, value, nullptr, CString());
}

void CTickQuoteHKModule_1Wnd::Paint(CDC* pDC, const CRect& client) {
    pDC->FillSolidRect(&client, SchemeColor(20));
    CTickModeData* data = GetHostModeData();
    CFontRef* textFont = data ? data->GetFont(0) : nullptr;
    CFontRef* digitFont = data ? data->GetFont(1) : nullptr;
    if (!textFont || !digitFont) return;
    const CRect list = ListRect();
    const int h = RowHeight(pDC);
    CFont* old = pDC->SelectObject(textFont->GetFont());
    int captionWidth = 0;
    for (int row = 0; row < kRows - 1; ++row)
        captionWidth = std::max<int>(captionWidth, pDC->GetTextExtent(CStrUtil::LoadResourceString(kStrCaptionBase + row)).cx);
    pDC->SelectObject(digitFont->GetFont());
    int valueWidth = 0;
    // The widest value of all rows counts, including those scrolled out of view, so the column
    // does not shift while scrolling.
    for (const auto& [row, r] : m_rows) valueWidth = std::max<int>(valueWidth, pDC->GetTextExtent(r.text).cx);
    pDC->SetBkMode(TRANSPARENT);
    int y = list.top;
    for (int row = m_firstRow; row < kRows && row < m_firstRow + m_visibleRows; ++row, y += h) {
        CRect caption(list.left, y, std::min<LONG>(list.left + captionWidth, list.right), y + h);
        pDC->SelectObject(textFont->GetFont());
        pDC->SetTextColor(SchemeColor(21));
        CString cap = CStrUtil::LoadResourceString(kStrCaptionBase + row);
        pDC->DrawText(cap, &caption, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
        const Row* r = GetRow(row);
        CString text = m_placeholder || !r ? Dashes() : r->text;
        const int field = RowField(row);
        const int value = r ? r->value : kMissing;
        // The value column starts no further left than the end of the caption, so in a narrow
        // window the value is cut and not the caption.
        CRect box(std::max<LONG>(list.right - valueWidth, caption.right), y, list.right, y + h);
        const COLORREF colour = ValueColour(row, field, value);
        pDC->SelectObject(digitFont->GetFont());
        pDC->SetTextColor(colour);
        // Row 1 gets a triangle that points up for a positive value and down for a negative one;
        // zero and missing values have none. With font size 12 and row height 20 it spans y + 7 to
        // y + 14 and is 9 wide.
        if (row == 1 && value != 0 && value != kMissing && !m_placeholder) {
            const int s = data ? data->GetFontSize() : 20;
            const int tw = pDC->GetTextExtent(text).cx;
            const int left = std::max<int>(box.left, box.right - tw - s);
            const int top = y + (h - s) / 2;
            CRect tri(left, top + s / 4, left + s * 3 / 4, top + s * 3 / 4 + 1);
            CDrawFunc::DrawTriangle(pDC, tri, value > 0, colour);
            // The text box now begins after the triangle, so the two do not overlap.
            box.left = std::min<LONG>(left + s, box.right);
        }
        pDC->DrawText(text, &box, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    pDC->SelectObject(old);
    CRect frame = client;
    frame.DeflateRect(1, 1);
    DrawModuleFrame(this, pDC, frame);
}

void CTickQuoteHKModule_1Wnd::OnDraw(CDC* pDC) {
    if (!pDC) return;
    CRect client;
    GetClientRect(&client);
    CDC* mem = GetSharedMemDC(client.Width(), client.Height(), 0);
    // Without a shared context the rows are painted straight to the window, and the copy below is
    // skipped.
    CDC* dc = mem ? mem : pDC;
    if (IsParentReady() && GetColorScheme()) Paint(dc, client);
    else dc->FillSolidRect(&client, SchemeColor(20));
    CRect clip;
    pDC->GetClipBox(&clip);
    if (mem) pDC->BitBlt(clip.left, clip.top, clip.Width(), clip.Height(), mem, clip.left, clip.top, SRCCOPY);
    // The dashes last for one paint; the next one shows the stored rows.
    m_placeholder = false;
}

void CTickQuoteHKModule_1Wnd::DrawToDC(CDC* pDC, int scale) {
    if (!pDC || !GetSafeHwnd()) return;
    CRect client;
    GetClientRect(&client);
    Paint(pDC, client);
    if (IsScrollBarNeeded() && m_scroll && m_scroll->GetSafeHwnd()) {
        // The bar is a child window that Paint does not draw. Its offset is in device units and so
        // is multiplied by the scale: at width 200 and scale 2 it is 184 * 2 = 368.
        CPoint old = pDC->OffsetViewportOrg(scale * (client.right - 16), scale * client.top);
        m_scroll->Printing(pDC);
        pDC->SetViewportOrg(old);
    }
}

void CTickQuoteHKModule_1Wnd::OnSymbolChanged() {
    // The request goes first; the rows are then built from the history already held and built
    // again when the notice of kind 8 arrives.
    RequestData();
    RebuildRows();
    Repaint();
}

void CTickQuoteHKModule_1Wnd::OnShowChild(BOOL shown) {
    if (shown) OnSymbolChanged();
}

void CTickQuoteHKModule_1Wnd::OnDataReload() {
    m_placeholder = true;
    OnSymbolChanged();
    // Forces the paint with dashes at once, while m_placeholder is still set, so the user sees
    // that a reload has begun.
    if (GetSafeHwnd()) UpdateWindow();
}

void CTickQuoteHKModule_1Wnd::OnColorChanged() {
    // The scroll bar keeps its own colours and must be told about the new scheme; a repaint of
    // this window would not change them.
    if (m_scroll && m_scroll->GetSafeHwnd())
        if (CColorSet* scheme = GetColorScheme()) m_scroll->ColorSetChange(scheme->GetStyle());
    Repaint();
}

// Symbol and reload notices request the history again, whereas quote and tick notices rebuild the
// rows only if the key reports a change. That spares the work of all rows for notices that bring
// nothing new.
void CTickQuoteHKModule_1Wnd::OnVDDataNotify(WPARAM kind, LPARAM, BOOL forThisSymbol) {
    if (!forThisSymbol) return;
    CStockKey* key = GetStockKey();
    auto* page = FindHostTickPane(nullptr);
    switch (kind) {
    case 1: case 2: case 3:
        RequestData();
        RebuildRows();
        Repaint();
        break;
    case 4:
        if (key && page && key->IsQuoteUpdated()) {
            RebuildRows();
            Repaint();
        }
        break;
    case 5: case 6:
        if (key && page && key->IsTickUpdated(1)) {
            RebuildRows();
            Repaint();
        }
        break;
    case 8:
        // The stored data asked for has arrived: the rows read it.
        if (key) {
            RebuildRows();
            Repaint();
        }
        break;
    case 34:
        if (key && g_pStockMgr) {
            RebuildRows();
            Repaint();
        }
        break;
    default: break;
    }
}

void CTickQuoteHKModule_1Wnd::OnMouseMove(UINT, CPoint) { ArrowCursor(); }

void CTickQuoteHKModule_1Wnd::Scroll(UINT code, int thumb) {
    const int next = hkmodule::ScrollFirstRow(m_firstRow, m_visibleRows, code, thumb);
    // A line up is let through even at the top, where the row does not change, so the thumb is set
    // back to its place.
    if (next != m_firstRow || code == SB_LINEUP) {
        m_firstRow = next;
        if (m_scroll && m_scroll->GetSafeHwnd()) m_scroll->SetScrollPos(m_firstRow, TRUE);
    }
    if (GetSafeHwnd()) InvalidateRect(nullptr, FALSE);
}

void CTickQuoteHKModule_1Wnd::OnVScroll(UINT code, UINT pos, CScrollBar*) { Scroll(code, static_cast<int>(pos)); }

// ---- kind 3: time and sales ----

CTickTSHKModuleWnd::CTickTSHKModuleWnd() {
    // Column codes for each layout, 47 being the time. kCounts must give the number of codes used
    // in each set: the third uses two, and the zeros that fill it up are not columns.
    static constexpr int kSets[5][5] = {{47, 48, 51, 52}, {47, 48, 51, 52}, {47, 48}, {47, 49, 50, 99}, {47, 49, 50, 51, 52}};
    static constexpr int kCounts[5] = {4, 4, 2, 4, 5};
    for (int s = 0; s < 5 && s < kLayoutCount; ++s) {
        for (int c = 0; c < kMaxColumns; ++c) m_layoutCols[s][c] = c < 5 ? kSets[s][c] : 0;
        m_layoutColCount[s] = kCounts[s];
    }
}

int CTickTSHKModuleWnd::GetColumnGap(int width) const {
    const int count = GetColumnCount();
    // A single column has no gap, so 0 is returned here, not the 1 that ColumnGap would give.
    if (count < 2) return 0;
    int sum = 0;
    for (int i = 0; i < count && i < static_cast<int>(m_colWidths.size()); ++i) sum += m_colWidths[static_cast<size_t>(i)];
    return hkmodule::ColumnGap(width, sum, 0, count);
}

BOOL CTickTSHKModuleWnd::RecalcColumnWidths(BOOL rows) {
    // The base class measures the columns first, and below only the time column is replaced. Its
    // answer is passed on unchanged.
    const BOOL grows = RAZBaseWnd::RecalcColumnWidths(rows);
    if (!GetSafeHwnd() || !GetStockKey() || !GetHostModeData()) return grows;
    // The time column holds hours and minutes only.
    CClientDC dc(this);
    int first = -1, last = -1;
    GetVisibleRange(NeedsScrollBar(), first, last);
    for (int i = 0; i < GetColumnCount() && i < static_cast<int>(m_colWidths.size()); ++i) {
        if (GetColumnCode(i) != 47) continue;
        // The title "12:58" gives the least width, so the column has room for a time even when
        // there are no rows yet.
        int width = GetTextWidth(&dc, 0, GetColumnTitle(47), FALSE);
        // The visible rows are measured only on request. A first row of -1 means there are none.
        for (int row = first; rows && first >= 0 && row <= last; ++row) {
            CString text;
            GetTickText(row, 47, text, 0);
            width = std::max(width, GetTextWidth(&dc, 1, hkmodule::CutSeconds(text), TRUE));
        }
        // A blank after it keeps the time apart from the price where the
        // gap between the columns falls to one pixel.
        m_colWidths[static_cast<size_t>(i)] = width + GetTextWidth(&dc, 1, " ", TRUE);
    }
    return grows;
}

// These texts are samples of typical values and not headings; RecalcColumnWidths measures the one
// for the time. DrawHeader draws a label and marks instead.
CString CTickTSHKModuleWnd::GetColumnTitle(int code) {
    switch (code) {
    case 47: return "12:58";
    case 48: return "99.99";
    case 51: return "99.9K";
    case 52: return "99.99M";
    default: return "--";
    }
}

void CTickTSHKModuleWnd::GetHeaderRect(CRect& rect, BOOL reserve) {
    GetClientRect(&rect);
    rect.DeflateRect(3, 3, 3, 0);
    CClientDC dc(this);
    // At least one pixel high, so the body, which starts at the header's bottom, keeps a sensible
    // top.
    rect.bottom = rect.top + std::max(GetLineHeight(&dc, 0, FALSE, TRUE), 1);
    if (reserve && ReserveForBar()) rect.right -= 18;
}

void CTickTSHKModuleWnd::GetScrollBarRect(CRect& rect) {
    GetClientRect(&rect);
    rect.DeflateRect(0, 1, 1, 1);
    rect.left = rect.right - 16;
}

void CTickTSHKModuleWnd::GetBodyRect(CRect& rect, BOOL reserve) {
    CRect header;
    // Only the bottom of the header is used here, so its width may ignore the bar.
    GetHeaderRect(header, FALSE);
    GetClientRect(&rect);
    rect.DeflateRect(1, 1);
    rect.top = header.bottom;
    // The body then ends 19 pixels from the window's right edge and the bar starts at 17, which
    // leaves two pixels between them.
    if (reserve && ReserveForBar()) rect.right -= 18;
}

void CTickTSHKModuleWnd::DrawHeader(CDC* pDC, const CRect&, const CRect& header, int, BOOL, int) {
    CTickModeData* data = GetHostModeData();
    CFontRef* textFont = data ? data->GetFont(0) : nullptr;
    CFontRef* digitFont = data ? data->GetFont(1) : nullptr;
    if (!textFont) return;
    CFont* old = pDC->SelectObject(textFont->GetFont());
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(SchemeColor(21));
    const CString label = CStrUtil::LoadResourceString(kStrLabel);
    CRect box = header;
    pDC->DrawText(label, &box, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    const int labelRight = header.left + pDC->GetTextExtent(label).cx + 3;
    CStockKey* key = GetStockKey();
    CString marks;
    if (key) key->GetFieldString(126, marks, 0);
    if (digitFont && !marks.IsEmpty() && marks != "--") {
        pDC->SelectObject(digitFont->GetFont());
        const int w = std::max<int>(pDC->GetTextExtent("s").cx, 4);
        const int count = std::min(marks.GetLength(), 12);
        // Twelve marks are given room at the right edge, whatever their number: with w = 5 and the
        // edge at 200 they start at 140. In a narrow header they start after the label instead,
        // and the loop drops those that no longer fit.
        int x = std::max<int>(labelRight, header.right - 12 * w);
        for (int i = 0; i < count && x + w <= header.right; ++i, x += w) {
            const char m = marks[i];
            const int mid = (header.top + header.bottom) / 2;
            CRect cell(x, mid - w / 2, x + w - 1, mid + w / 2 + 1);
            // 'U' is drawn as a triangle up and 'D' as one down; another character becomes a flat
            // line at mid height.
            if (m == 'U') CDrawFunc::DrawTriangle(pDC, cell, TRUE, SchemeColor(28));
            else if (m == 'D') CDrawFunc::DrawTriangle(pDC, cell, FALSE, SchemeColor(29));
            else pDC->FillSolidRect(cell.left, mid, cell.Width(), 1, SchemeColor(21));
        }
    }
    pDC->SelectObject(old);
}

void CTickTSHKModuleWnd::DrawCell(CDC* pDC, CFontRef* digit, CFontRef* text, const CRect& cell, int row, int code,
                                  int symbolType, int markWidth) {
    // Only the time column differs from the base class, since its seconds are cut off.
    if (code != 47) {
        RAZBaseWnd::DrawCell(pDC, digit, text, cell, row, code, symbolType, markWidth);
        return;
    }
    CString value;
    GetTickText(row, 47, value, 0);
    value = hkmodule::CutSeconds(value);
    CFontRef* font = digit ? digit : text;
    if (!font) return;
    CFont* old = pDC->SelectObject(font->GetFont());
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(SchemeColor(27));
    // The column's last blank stays free (see RecalcColumnWidths).
    CRect box = cell;
    // Gives up the blank only as far as there is room: a box of 40 with text of 30 and a blank of
    // 4 shrinks by 4, one with text of 38 by 2, and one with wider text not at all, so the blank
    // never costs a digit.
    box.right -= std::min<LONG>(pDC->GetTextExtent(" ").cx, std::max<LONG>(box.Width() - pDC->GetTextExtent(value).cx, 0));
    pDC->DrawText(value, &box, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    pDC->SelectObject(old);
}

void CTickTSHKModuleWnd::OnDraw(CDC* pDC) {
    if (!pDC) return;
    CRect client;
    GetClientRect(&client);
    CRect clip;
    pDC->GetClipBox(&clip);
    CDC* mem = GetSharedMemDC(client.Width(), client.Height(), 0);
    CDC* dc = mem ? mem : pDC;
    // Only the clip area is cleared, as only that part is copied to the window below.
    dc->FillSolidRect(&clip, SchemeColor(20));
    if (IsParentReady()) {
        CRect inner = client;
        inner.DeflateRect(1, 1);
        DrawList(dc, inner);
        CRect frame = client;
        frame.DeflateRect(1, 1);
        // Drawn after the list, so the rows cannot cover the frame.
        CTickNoToolChildWnd::DrawModuleFrame(this, dc, frame);
    }
    if (mem) pDC->BitBlt(clip.left, clip.top, clip.Width(), clip.Height(), mem, clip.left, clip.top, SRCCOPY);
}

void CTickTSHKModuleWnd::DrawToDC(CDC* pDC, int scale) {
    // The base class draws the list; the frame has to follow so that it ends up on top.
    RAZBaseWnd::DrawToDC(pDC, scale);
    if (!pDC || !GetSafeHwnd()) return;
    CRect frame;
    GetClientRect(&frame);
    frame.DeflateRect(1, 1);
    CTickNoToolChildWnd::DrawModuleFrame(this, pDC, frame);
}

// ---- kind 4: the buy/sell ratio ----

void CTickQuoteHKModuleWnd::RatioTexts(const CString& field80, bool anyTrades, CString& text1, CString& text2) {
    // The field gives the second side and the first is the rest to 100: "45.30%" yields 45.30% and
    // 54.70%. Without trades both sides read 0.00%, so here they do not add up to 100.
    CString number = field80;
    number.Trim();
    if (!anyTrades || number.IsEmpty() || number == "--") {
        text1 = text2 = "0.00%";
        return;
    }
    number.TrimRight('%');
    text2 = number + "%";
    text1.Format("%.2f%%", 100.0 - std::atof(number));
}

// Draws the bar and the ratio line below it, or the line alone. Nothing is drawn for symbols of a
// type other than 16. The result is 0 when the line could not be drawn.
int CTickQuoteHKModuleWnd::DrawAll(CDC* pDC, const CRect& area, const CRect&) {
    CStockKey* key = GetStockKey();
    if (!key || key->GetSymbolType() != 16) return 0;
    CTickModeData* data = GetHostModeData();
    if (!data) return 0;
    const int h = std::max(GetLineHeight(pDC, 0, FALSE, TRUE), GetLineHeight(pDC, 1, FALSE, TRUE));
    CString raw;
    // If this attribute is 1 there is no bar, and the ratios come from field 80 instead of from
    // the trade statistics.
    const bool noBar = GetExtAttrInt(7, key, raw) == 1;
    int top = area.top;
    if (!noBar) {
        if (area.Height() < h) return 0;
        // Emptied first so that the test after DrawTradeSideBar can tell whether it filled them
        // in; old texts would otherwise pass for new ones.
        m_ratio1.Empty();
        m_ratio2.Empty();
        std::vector<int> values;
        GetTradeSideStats(key, &values);
        const int left = std::min(area.left, area.right);
        const int textLine = GetLineHeight(pDC, 0, FALSE, TRUE);
        CRect bar(left, area.top + 2, std::min<LONG>(area.right, left + std::max<LONG>(30, area.right - left)),
                  area.top + textLine);
        DrawTradeSideBar(pDC, GetColorScheme(), bar, key, data->GetFont(1), m_ratio1, m_ratio2, values);
        if (m_ratio1.IsEmpty() && m_ratio2.IsEmpty()) RatioTexts(CString(), false, m_ratio1, m_ratio2);
        // Both sides read as percentages.
        if (!m_ratio2.IsEmpty() && m_ratio2.Right(1) != "%") m_ratio2 += "%";
        // The line starts one full line height below the top, under the bar.
        top = area.top + h;
    } else {
        CString f80;
        key->GetFieldString(80, f80, 0);
        // An index of 0 or less counts as no trades and gives zeros for both sides, whatever the
        // field says.
        RatioTexts(f80, key->GetTickCurrentIndex(1) > 0, m_ratio1, m_ratio2);
    }
    return DrawRatioLine(pDC, area, top);
}

BOOL CTickQuoteHKModuleWnd::DrawRatioLine(CDC* pDC, const CRect& area, int top) {
    CTickModeData* data = GetHostModeData();
    CFontRef* textFont = data ? data->GetFont(0) : nullptr;
    CFontRef* digitFont = data ? data->GetFont(1) : nullptr;
    if (!textFont || !digitFont) return FALSE;
    const int h = std::max(GetLineHeight(pDC, 0, FALSE, TRUE), GetLineHeight(pDC, 1, FALSE, TRUE));
    CRect client;
    GetClientRect(&client);
    // The line is drawn whole or not at all. The client area is what counts here, so the line may
    // reach into the margin below area.
    if (client.bottom < top + h + 1) return FALSE;
    CRect line(area.left, top, area.right, top + h + 1);
    pDC->SetBkMode(TRANSPARENT);
    CFont* old = pDC->SelectObject(digitFont->GetFont());
    const int g = pDC->GetTextExtent("9").cx;
    // The wider of the two numbers sets the box of the first, so its place does not depend on
    // which side is larger.
    const int w = std::max(pDC->GetTextExtent(m_ratio1).cx, pDC->GetTextExtent(m_ratio2).cx);
    const int sampleDigits = pDC->GetTextExtent("9...").cx;
    pDC->SelectObject(textFont->GetFont());
    const int sampleCaption = pDC->GetTextExtent("國...").cx;
    const int mid = client.Width() / 2;
    const CString inner = CStrUtil::LoadResourceString(kStrInner);
    const CString outer = CStrUtil::LoadResourceString(kStrOuter);
    // A text is replaced by dots only if its box is narrower than both the text and the sample,
    // meaning not even one character and dots would fit. It measures in the font selected at the
    // moment, so the right font must be selected before each call.
    const auto fit = [pDC](const CString& text, int boxWidth, int sample) {
        return boxWidth < pDC->GetTextExtent(text).cx && boxWidth < sample ? CString("...") : text;
    };
    // Inner side: caption and ratio 1, in the falling colour.
    pDC->SetTextColor(SchemeColor(29));
    const int captionW = pDC->GetTextExtent(inner).cx;
    CRect cap1(line.left, line.top, std::min<LONG>(line.left + captionW + g / 3, line.right), line.bottom);
    pDC->DrawText(fit(inner, cap1.Width(), sampleCaption), &cap1, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    pDC->SelectObject(digitFont->GetFont());
    CRect val1(cap1.right, line.top, std::min<LONG>(cap1.right + 3 * g / 2 + w, line.right), line.bottom);
    pDC->DrawText(fit(m_ratio1, val1.Width(), sampleDigits), &val1, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    // If the inner side already fills the line, the outer side is left out.
    if (line.right > val1.right) {
        // Outer side: ratio 2 at the right edge, its caption before it.
        pDC->SetTextColor(SchemeColor(28));
        pDC->SelectObject(textFont->GetFont());
        const int outerW = pDC->GetTextExtent(outer).cx;
        pDC->SelectObject(digitFont->GetFont());
        const int x2 = std::max({static_cast<int>(line.right) - static_cast<int>(pDC->GetTextExtent(m_ratio2).cx),
                                 outerW + mid + g, static_cast<int>(val1.right) + outerW + g});
        const int x2fit = std::min<int>(x2, static_cast<int>(line.right) - static_cast<int>(pDC->GetTextExtent(m_ratio2).cx));
        // The number sits flush with the right edge: at 200 with a width of 40 it starts at 160.
        // If the inner number ends at 170 it starts there instead and is cut, so the two do not
        // overlap.
        CRect val2(std::max(x2fit, static_cast<int>(val1.right)), line.top, line.right, line.bottom);
        pDC->DrawText(fit(m_ratio2, val2.Width(), sampleDigits), &val2, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        pDC->SelectObject(textFont->GetFont());
        // The caption keeps to the right half and starts after the inner number; one digit's width
        // separates it from its own number.
        CRect cap2(std::max<LONG>(mid, val1.right), line.top, val2.left - g, line.bottom);
        if (cap2.right > cap2.left)
            pDC->DrawText(fit(outer, cap2.Width(), sampleCaption), &cap2, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    pDC->SelectObject(old);
    return TRUE;
}

void CTickQuoteHKModuleWnd::OnDraw(CDC* pDC) {
    // Accepts a paint context only; drawing to another context goes through DrawToDC.
    if (!dynamic_cast<CPaintDC*>(pDC) || !GetColorScheme()) return;
    CRect client;
    GetClientRect(&client);
    CRect clip;
    pDC->GetClipBox(&clip);
    CDC* mem = GetSharedMemDC(client.Width(), client.Height(), 0);
    CDC* dc = mem ? mem : pDC;
    if (IsParentReady()) {
        dc->FillSolidRect(&clip, SchemeColor(20));
        CRect inner = client;
        inner.DeflateRect(3, 3);
        CRect meet;
        // The contents are skipped when the area to repaint touches only the margin; the frame is
        // drawn in either case.
        if (meet.IntersectRect(&clip, &inner)) DrawAll(dc, inner, clip);
        CRect frame = client;
        frame.DeflateRect(1, 1);
        CTickNoToolChildWnd::DrawModuleFrame(this, dc, frame);
        if (mem) pDC->BitBlt(clip.left, clip.top, clip.Width(), clip.Height(), mem, clip.left, clip.top, SRCCOPY);
    }
}

void CTickQuoteHKModuleWnd::DrawToDC(CDC* pDC, int) {
    if (!pDC || !GetSafeHwnd()) return;
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, SchemeColor(20));
    if (!IsParentReady() || !GetStockKey()) return;
    CRect inner = client;
    inner.DeflateRect(3, 3);
    // The whole client area is passed as the clip, since there is no update area here. DrawAll may
    // draw nothing, but the frame still follows.
    DrawAll(pDC, inner, client);
    CRect frame = client;
    frame.DeflateRect(1, 1);
    CTickNoToolChildWnd::DrawModuleFrame(this, pDC, frame);
}

void CTickQuoteHKModuleWnd::OnVDDataNotify(WPARAM kind, LPARAM data, BOOL forThisSymbol) {
    auto* page = dynamic_cast<CHKPageWnd*>(FindHostTickPane(nullptr));
    if (!forThisSymbol || !page) return;
    CStockKey* key = GetStockKey();
    // With no symbol there is nothing to pass on, but the old ratio still has to go from the
    // screen.
    if (!key) {
        Repaint();
        return;
    }
    // These flags belong to the page, so they tell whether the notice brought new data for the
    // symbol it shows.
    const BOOL changed = page->IsQuoteUpdatedFlag() || page->IsTickUpdatedFlag();
    const int type = key->GetSymbolType();
    switch (kind) {
    case VDS_SYMBOL_TABLE:
    case VDS_EXCH_SYMBOL_CHANGE:
        // The preparation steps concern other symbol types only.
        if (type != 16) CTickQuoteWnd::OnVDDataNotify(kind, data, TRUE);
        break;
    case VDS_QUOTE: CTickQuoteWnd::OnVDDataNotify(kind, data, TRUE); break;
    case VDS_QUOTE_TICK:
    case VDS_TICK:
        // Tick notices without new data still repaint, unlike a tick reload, which is then
        // ignored.
        if (changed) CTickQuoteWnd::OnVDDataNotify(kind, data, TRUE);
        else Repaint();
        break;
    case VDS_TICK_RELOAD:
        if (changed) CTickQuoteWnd::OnVDDataNotify(kind, data, TRUE);
        break;
    case VDS_INFO_DATA:
        if (type == 12 || type == 27) CTickQuoteWnd::OnVDDataNotify(kind, data, TRUE);
        break;
    default: break;
    }
}

void CTickHKModulePVHTableWnd1::OnVDDataNotify(WPARAM kind, LPARAM data, BOOL forThisSymbol) {
    auto* page = dynamic_cast<CHKPageWnd*>(FindHostTickPane(nullptr));
    if (!forThisSymbol || !page || !GetStockKey()) return;
    // Tick notices pass only when the page has new ticks, which saves building the table for
    // nothing. Notices of other kinds go to the base class in any case.
    if ((kind == VDS_QUOTE_TICK || kind == VDS_TICK || kind == VDS_TICK_RELOAD) && !page->IsTickUpdatedFlag()) return;
    CTickPVHTableWnd1::OnVDDataNotify(kind, data, forThisSymbol);
}

void CTickQuoteHKModuleWnd::CheckRatio() {
    // An end value of the first ratio, or two empty texts, may only mean that no trades had come
    // in at the last paint, so those cases are painted again at once. With a ratio in between
    // there is nothing to do.
    const bool end = m_ratio1.CompareNoCase("0.00%") == 0 || m_ratio1.CompareNoCase("100.00%") == 0 ||
                     (m_ratio1.IsEmpty() && m_ratio2.IsEmpty());
    if (!end || !GetSafeHwnd()) return;
    InvalidateRect(nullptr, FALSE);
    UpdateWindow();
}

// ---- kind 10: the headlines, framed ----

void CTickNewsHKModuleWnd::OnDraw(CDC* pDC) {
    if (!pDC || !GetSafeHwnd() || !GetHostModeData()) return;
    CRect client;
    GetClientRect(&client);
    auto* paint = dynamic_cast<CPaintDC*>(pDC);
    // The update area comes from the paint structure; another context gets the whole client area
    // filled and nothing more.
    const CRect update = paint ? CRect(paint->m_ps.rcPaint) : client;
    pDC->FillSolidRect(&update, SchemeColor(20));
    if (!paint) return;
    CDC* mem = FindHostTickPane(nullptr) ? GetSharedMemDC(client.Width(), client.Height()) : nullptr;
    CDC* dc = mem ? mem : pDC;
    dc->FillSolidRect(&update, SchemeColor(20));
    dc->Draw3dRect(&client, SchemeColor(70), SchemeColor(70));
    // Without the shared context the frame has already been drawn straight to the window.
    if (!mem) return;
    // the frame's right column lies beside the grid's scroll bar
    CRect copy = update;
    // The copy is widened by 16 pixels to take in that column and then cut back to the client
    // area.
    copy.right += 16;
    copy.IntersectRect(&copy, &client);
    pDC->BitBlt(copy.left, copy.top, copy.Width(), copy.Height(), mem, copy.left, copy.top, SRCCOPY);
}

void CTickNewsHKModuleWnd::DrawToDC(CDC* pDC, int scale) {
    // The base class draws first, so the frame lies over its picture.
    CTickNewsWnd::DrawToDC(pDC, scale);
    if (!pDC || !GetSafeHwnd()) return;
    CRect frame;
    GetClientRect(&frame);
    pDC->Draw3dRect(&frame, SchemeColor(70), SchemeColor(70));
}

void CTickNewsHKModuleWnd::LayoutChildren(int cx, int cy) {
    CTickNewsWnd::LayoutChildren(cx, cy);
    CTickNewsGrid& grid = GetGrid();
    if (!grid.GetSafeHwnd()) return;
    CRect r;
    grid.GetWindowRect(&r);
    ScreenToClient(&r);
    // Pulls the grid in by one pixel at the left, top and bottom, so that it does not cover the
    // frame. This must follow the base layout, which sets the place it starts from.
    r.DeflateRect(1, 1, 0, 1);
    // In a tiny window the shrinking can turn the rectangle inside out; this keeps its width and
    // height at zero or more.
    if (r.right < r.left) r.right = r.left;
    if (r.bottom < r.top) r.bottom = r.top;
    grid.MoveWindow(&r, TRUE);
}

BOOL CTickNewsHKModuleWnd::GetColumnWidths(int widths[3], int width) {
    // A width of -1 asks for the client width. One pixel is taken off for the frame before the
    // base class shares out the rest.
    if (width == -1) {
        CRect client;
        if (GetSafeHwnd()) GetClientRect(&client);
        width = client.Width();
    }
    return CTickNewsWnd::GetColumnWidths(widths, std::max(width - 1, 0));
}

// ---- kind 2: the information lines ----

BEGIN_MESSAGE_MAP(CTickSymbolInfoWnd, CTickNoToolChildWnd)
    ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

void CTickSymbolInfoWnd::OnMouseMove(UINT, CPoint) { ArrowCursor(); }

// Cuts the first two pieces of fixed length from the text and trims each. The text must be longer
// than both together: for a length of 100, 201 characters pass and 200 do not. On failure the
// entry is left untouched.
BOOL CTickSymbolInfoWnd::CutFields(const CString& text, Entry& out) {
    if (text.GetLength() <= 2 * kFieldLength) return FALSE;
    int at = 0;
    int filled = 0;
    while (text.GetLength() - at >= kFieldLength && filled < 2) {
        CString piece = text.Mid(at, kFieldLength);
        piece.Trim();
        out.fields[filled++] = piece;
        at += kFieldLength;
    }
    out.fieldCount = 2;
    return TRUE;
}

// Adds every page or none. If the attributes of page i cannot be read or its type is not 1, the
// pages added before it are removed again and the result is FALSE.
BOOL CTickSymbolInfoWnd::RequestFixPages() {
    CStockKey* key = GetStockKey();
    if (!key) return FALSE;
    const int count = key->GetFixPageAttrCount();
    for (int i = 0; i < count; ++i) {
        FixPageAttr attr{};
        if (!key->GetFixPageAttr(i, &attr) || attr.type != 1) {
            for (int j = 0; j < i; ++j) key->RemoveFixPage(j);
            return FALSE;
        }
        key->AddFixPage(i, 1);
    }
    return TRUE;
}

void CTickSymbolInfoWnd::LoadEntries() {
    CStockKey* key = GetStockKey();
    if (!key) return;
    // The old entries go as soon as there is a key, so lines of an earlier symbol cannot stay when
    // the new one has no pages.
    ClearEntries();
    const int count = key->GetFixPageAttrCount();
    for (int i = 0; i < count; ++i) {
        FixPageAttr attr{};
        const char* text = nullptr;
        if (!key->GetFixPageAttr(i, &attr) || attr.type != 1) {
            // One unsuitable or short page empties the list: the window shows the full set of
            // entries or nothing.
            ClearEntries();
            return;
        }
        const int length = key->ReadFixPageField(i, 0, attr.count * attr.size, &text);
        Entry entry;
        // The length is given because the field is a block of fixed size. The string copies it, so
        // the entry does not depend on the key's buffer.
        if (length <= 2 * kFieldLength || !text || !CutFields(CString(text, length), entry)) {
            ClearEntries();
            return;
        }
        m_entries.push_back(entry);
    }
}

void CTickSymbolInfoWnd::DrawEntries(CDC* pDC) {
    CTickModeData* data = GetHostModeData();
    CFontRef* font = data ? data->GetFont(0) : nullptr;
    if (!font) return;
    CRect rect;
    GetClientRect(&rect);
    rect.DeflateRect(3, 3);
    CFont* old = pDC->SelectObject(font->GetFont());
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(SchemeColor(21));
    for (const Entry& e : m_entries) {
        for (int f = 0; f < e.fieldCount && f < 2; ++f) {
            if (e.fields[f].IsEmpty()) continue;
            // DT_CALCRECT changes the rectangle it gets, so a copy is measured and the remaining
            // area stays intact.
            CRect measure = rect;
            pDC->DrawText(e.fields[f], &measure, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
            // Only lines that fit whole: a line cut at the bottom is left out.
            if (measure.Height() > rect.Height()) {
                // The font must be put back on this early way out as well. The texts after this
                // one are left out too, even if a shorter one would fit.
                pDC->SelectObject(old);
                return;
            }
            CRect box = rect;
            pDC->DrawText(e.fields[f], &box, DT_WORDBREAK | DT_END_ELLIPSIS | DT_NOPREFIX);
            // The next text starts below this one, so rect always holds the space that is left.
            rect.top += measure.Height();
        }
    }
    pDC->SelectObject(old);
}

void CTickSymbolInfoWnd::OnDraw(CDC* pDC) {
    // Other contexts than a paint context are served by DrawToDC.
    if (!pDC || !GetColorScheme() || !dynamic_cast<CPaintDC*>(pDC)) return;
    CRect client;
    GetClientRect(&client);
    CRect clip;
    pDC->GetClipBox(&clip);
    CDC* mem = GetSharedMemDC(client.Width(), client.Height(), 0);
    CDC* dc = mem ? mem : pDC;
    dc->FillSolidRect(&clip, SchemeColor(20));
    // While the pane is not ready, the window shows just its cleared background, without entries
    // or frame.
    if (IsParentReady()) {
        DrawEntries(dc);
        CRect frame = client;
        frame.DeflateRect(1, 1);
        DrawModuleFrame(this, dc, frame);
    }
    if (mem) pDC->BitBlt(clip.left, clip.top, clip.Width(), clip.Height(), mem, clip.left, clip.top, SRCCOPY);
}

void CTickSymbolInfoWnd::DrawToDC(CDC* pDC, int) {
    if (!pDC || !GetColorScheme() || !GetSafeHwnd()) return;
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, SchemeColor(20));
    if (!IsParentReady()) return;
    DrawEntries(pDC);
    CRect frame = client;
    frame.DeflateRect(1, 1);
    DrawModuleFrame(this, pDC, frame);
}

void CTickSymbolInfoWnd::OnSymbolChanged() {
    // The pages are requested before they are read. What has not arrived yet is read when a later
    // notice calls LoadEntries.
    RequestFixPages();
    LoadEntries();
    if (GetSafeHwnd()) InvalidateRect(nullptr, FALSE);
}

void CTickSymbolInfoWnd::OnShowChild(BOOL shown) {
    if (shown) OnSymbolChanged();
}

void CTickSymbolInfoWnd::OnDataReload() {
    // The window is blanked at once. The entries return the next time LoadEntries runs, after a
    // notice, a symbol change or a new showing.
    ClearEntries();
    if (!GetSafeHwnd()) return;
    InvalidateRect(nullptr, FALSE);
    UpdateWindow();
}

void CTickSymbolInfoWnd::OnVDDataNotify(WPARAM kind, LPARAM, BOOL forThisSymbol) {
    if (!forThisSymbol) return;
    // Kinds 1 and 2 ask for the pages again before reading them; the others read what is already
    // there. Kinds not listed leave the window alone.
    switch (kind) {
    case 1: case 2:
        RequestFixPages();
        [[fallthrough]];
    case 3: case 11: case 24:
        LoadEntries();
        if (GetSafeHwnd()) InvalidateRect(nullptr, FALSE);
        break;
    default: break;
    }
}

void CTickSymbolInfoWnd::OnColorChanged() {
    if (GetSafeHwnd()) InvalidateRect(nullptr, FALSE);
}
