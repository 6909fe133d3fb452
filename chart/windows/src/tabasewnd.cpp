// CTABaseWnd: the chart window base: its look-ups of the hosting pane and the
// neutral defaults of the pane's operations.
#include "chart/tabasewnd.h"

#include "chart/toolmgr.h"
#include "chart/taobj.h"
#include "common/base/appwnd.h"
#include "common/frame/framesymbolentry.h"
#include "common/paint/colorset.h"
#include "common/symbol/symboleditbar.h"
#include "qvstock/stockkey.h"
#include "win32/commctrl.h"
#include "win32/encoding.h"
#include "win32/tiptext.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>

// Lets MFC create the window from its runtime class, which requires the default constructor.
IMPLEMENT_DYNCREATE(CTABaseWnd, CToolPaneBase)

BEGIN_MESSAGE_MAP(CTABaseWnd, CToolPaneBase)
    ON_WM_CREATE()
END_MESSAGE_MAP()

CTABaseWnd::CTABaseWnd() = default;
CTABaseWnd::~CTABaseWnd() = default;

int CTABaseWnd::OnCreate(LPCREATESTRUCT cs) {
    return CToolPaneBase::OnCreate(cs);
}

// No member may be touched after the delete, and a pointer kept elsewhere is dangling once the
// window has been destroyed.
void CTABaseWnd::PostNcDestroy() {
    // Chart windows are created with new by their pane and end with their
    // window.
    delete this;
}

void CTABaseWnd::ApplySettings() {
    m_setUp = TRUE;
}

void CTABaseWnd::OnVDDataNotify(int, const char*, BOOL) {}

void CTABaseWnd::OnColorSetChanged() {
    if (GetSafeHwnd()) Invalidate(TRUE);
}

// The host must be the direct parent. It is looked up on each call, not stored, and is null
// without a window or under another kind of parent. The getters below then fall back to fixed
// values, such as 0 for the bar width and 8 for the frequency.
CTAChartHost* CTABaseWnd::GetKChartPane() const {
    if (!GetSafeHwnd()) return nullptr;
    return dynamic_cast<CTAChartHost*>(GetParent());
}

KChartViewSettings* CTABaseWnd::GetModeData() const {
    CTAChartHost* host = GetKChartPane();
    return host ? host->GetChartViewSettings() : nullptr;
}

int CTABaseWnd::GetKLineBarWidth() {
    KChartViewSettings* s = GetModeData();
    return s ? s->GetBarWidth() : 0;
}

int CTABaseWnd::GetToolMainChartType() {
    KChartViewSettings* s = GetModeData();
    return s ? s->GetMainChartType() : 1;
}

CStockKey* CTABaseWnd::GetStockKey() const {
    CTAChartHost* host = GetKChartPane();
    return host ? host->GetChartStockKey() : nullptr;
}

int CTABaseWnd::GetFreq() const {
    CTAChartHost* host = GetKChartPane();
    return host ? host->GetChartFreq() : 8;
}

BOOL CTABaseWnd::IsActivePane() const {
    CTAChartHost* host = GetKChartPane();
    return host && host->IsActiveChartPane();
}

// The host's set has priority; without a host, or if the host has none, the set is looked up from
// the window.
CColorSet* CTABaseWnd::GetColorSet() {
    CTAChartHost* host = GetKChartPane();
    if (host)
        if (CColorSet* set = host->GetChartColorSet()) return set;
    return GetColorSetOfWnd(this);
}

BOOL CTABaseWnd::IsSymbolBarSuppressed() const {
    CTAChartHost* host = GetKChartPane();
    return host && host->IsSymbolBarSuppressed();
}

// A toolId of -1 stands for the current tool. Tools other than the time section are left to the
// base class once there is a stock key. The time section also needs frequency 8 or 11, a main
// chart type other than 3, 4 and 6, and symbol type 1. Frequency 8 with chart type 1 and symbol
// type 1 goes on to the base class, while frequency 5 is refused.
BOOL CTABaseWnd::CanUseTool(int toolId) {
    CStockKey* key = GetStockKey();
    if (!key) return FALSE;
    CToolMgr* mgr = GetToolMgr();
    const int id = toolId == -1 && mgr ? mgr->GetCurrentToolID() : toolId;
    if (id != kTimeSectionTool) return CToolPaneBase::CanUseTool(toolId);
    // The time section runs over the days of a stock's day chart.
    KChartViewSettings* s = GetModeData();
    const int freq = GetFreq();
    // Missing settings count as type 0 here, which passes the type test below.
    const int type = s ? s->GetMainChartType() : 0;
    if ((freq == 8 || freq == 11) && type != 3 && type != 4 && type != 6 && key->GetSymbolType() == 1)
        return CToolPaneBase::CanUseTool(toolId);
    // This query can change state: a refused time section that is the current tool is replaced by
    // tool 0, so it does not stay selected on a chart that cannot use it.
    if (mgr && mgr->GetCurrentToolID() == kTimeSectionTool) mgr->SetCurrentTool(0);
    return FALSE;
}

BOOL CTABaseWnd::IsPageBusy() const {
    CTAChartHost* host = GetKChartPane();
    return host && host->IsPageBusy();
}

BOOL CTABaseWnd::IsLogPerformance() const {
    CTAChartHost* host = GetKChartPane();
    return host && host->IsLogPerformance();
}

// The host's record is preferred, and the base class supplies its own when there is no host or the
// host returns none. GetToolMgr follows the same order.
CPaneRecord* CTABaseWnd::GetPaneData() {
    if (CTAChartHost* host = GetKChartPane())
        if (CPaneRecord* record = host->GetChartPaneRecord()) return record;
    return CToolPaneBase::GetPaneData();
}

CToolMgr* CTABaseWnd::GetToolMgr() {
    if (CTAChartHost* host = GetKChartPane())
        if (CToolMgr* mgr = host->GetChartToolMgr()) return mgr;
    return CToolPaneBase::GetToolMgr();
}

BOOL CTABaseWnd::IsOnActivePage() {
    // A chart window asks its pane, which knows its page.
    CTAChartHost* host = GetKChartPane();
    return host ? host->IsActiveChartPane() : FALSE;
}

// Returns 1 on the mark and -1 elsewhere; a null info gives a plain hit test. The right and bottom
// edges are outside: for a mark from x 10 to 20, 19 hits and 20 misses. The text callback makes
// the tooltip ask for its text later, and StatusMarkTipText recognises the request by the same id
// 1.
INT_PTR CTABaseWnd::StatusMarkHitTest(CPoint point, TOOLINFO* info, const RECT& mark) const {
    if (IsRectEmpty(&mark) || !PtInRect(&mark, POINT{point.x, point.y})) return -1;
    if (info) {
        info->hwnd = m_hWnd;
        info->uId = 1;
        info->rect = mark;
        info->lpszText = LPSTR_TEXTCALLBACK;
    }
    return 1;
}

BOOL CTABaseWnd::StatusMarkTipText(NMHDR* nm, LRESULT* result) {
    if (result) *result = 0;
    if (!nm || nm->idFrom != 1) return FALSE;
    if (CWnd* tip = CWnd::FromHandle(nm->hwndFrom)) {
        // Setting a maximum width allows the tip to break into several lines. TTS_NOPREFIX keeps
        // ampersands in the text, and the tip is raised without being moved, resized or activated.
        tip->SendMessage(TTM_SETMAXTIPWIDTH, 0, 500);
        tip->ModifyStyle(0, TTS_NOPREFIX);
        tip->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    CString text;
    // Without a stock key the text stays empty, yet the request still counts as handled.
    if (CStockKey* key = GetStockKey()) GetStatusMarkTip(key->GetField(5), key->GetField(12), text);
    SetTipText(nm, text);
    return TRUE;
}

void CTABaseWnd::SetTipText(NMHDR* nm, const CString& text) { SetTipNotifyText(nm, text.GetString()); }

// If the bar, the output or a main frame that resolves symbols is missing, the output is left
// untouched. After that it is emptied first, and TRUE requires entered text, a successful look-up
// and a non-empty symbol.
BOOL CTABaseWnd::ResolveSymbolBarText(CQVSymbolEditToolBar* bar, CString* symbol) {
    auto* main = dynamic_cast<IFrameSymbolEntry*>(GetMainFrameOfWnd(this));
    if (!bar || !symbol || !main) return FALSE;
    const CString text = bar->GetSymbolText();
    symbol->Empty();
    return !text.IsEmpty() && main->ResolveSymbolText(text, *symbol) && !symbol->IsEmpty() ? TRUE : FALSE;
}

// Builds a comma-separated key from the indicator, its parameters and the area, so equal
// indicators in different areas differ. Indicator 5 with parameters 10, 20, 0 in area 2 gives
// "5,10,20,0,2". Indicator 38 puts its text parameter where the first number would be.
CString CTABaseWnd::SubChartKeyOf(const KChartSubChart& sub, int area) {
    char buf[160];
    if (sub.indicatorId == 38)
        std::snprintf(buf, sizeof buf, "%d,%s,%d,%d,%d", sub.indicatorId, sub.paramText.GetString(), sub.params[1],
                      sub.params[2], area);
    else
        std::snprintf(buf, sizeof buf, "%d,%d,%d,%d,%d", sub.indicatorId, sub.params[0], sub.params[1], sub.params[2],
                      area);
    return CString(buf);
}
