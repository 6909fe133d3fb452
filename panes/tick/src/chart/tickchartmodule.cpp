// Tick chart modules: the module view, its pane and the chart children (see
// tickchartmodule.h).
#include "panes/tick/chart/tickchartmodule.h"
#include "panes/tick/chart/tickchartchequerate.h"

#include "pages/records/pageurl.h"
#include "pages/view/pagedocument.h"
#include "common/frame/framepages.h"
#include "common/frame/framesymbolentry.h"
#include "pages/view/frametools.h"
#include "common/base/appwnd.h"
#include "chart/datawindowitem.h"
#include "chart/toolmgr.h"
#include "common/paint/colorset.h"
#include "common/paint/quoteformat.h"
#include "common/stock/stockmgr.h"
#include "kit/xtpcommandbars.h"
#include "pages/view/paneservices.h"
#include "panes/tick/related/tickbenchmark.h"
#include "panes/tick/chart/tickchartrules.h"
#include "qvstock/qvstock.h"
#include "resources/strings.h"
#include "win32/preview.h"
#include "panes/quotelist/tradeorderentry.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <ctime>
#include <memory>

// CreateChildObjects builds the charts through CreateObject, which needs IMPLEMENT_DYNCREATE. The
// common rate class has only IMPLEMENT_DYNAMIC: it takes part in runtime type checks but cannot be
// created that way, so GetChildClass must not return it.
IMPLEMENT_DYNCREATE(CTickChartModuleWnd, CTickChartWnd)
IMPLEMENT_DYNAMIC(CTickChartRateModuleWnd, CTickChartModuleWnd)
IMPLEMENT_DYNCREATE(CTickChartChequeSymbolRateModuleWnd, CTickChartRateModuleWnd)
IMPLEMENT_DYNCREATE(CTickChartChequeAccRateModuleWnd, CTickChartRateModuleWnd)
IMPLEMENT_DYNCREATE(CTickChartPaneModuleWnd, CTickPaneWnd)
IMPLEMENT_DYNCREATE(CTickChartBaseModuleWnd, CChildViewWnd)

namespace {

constexpr UINT kMsgToolChanged = 0x603;
// This is the value of WM_CONTEXTMENU; the pane sends it to its parent for clicks outside the
// title.
constexpr UINT kMsgContextMenu = 0x7B;
constexpr UINT kCmdAddToList = 6118;
// A tool's number is its command less this one: 7150 is tool 0, the plain arrow, and 7164 is tool
// 14.
constexpr UINT kCmdToolFirst = 7150;
constexpr UINT kCmdToolLast = 7164;
// The data inspector, reached by command 7163. Dragging with it moves the cursor of the pane's
// other children too.
constexpr int kToolDataWindow = 13;
constexpr UINT kStrAddToList = 40031;

CWnd* MainFrameOf(CWnd* wnd) { return GetMainFrameOfWnd(wnd); }

// Zero or a negative n gives 1. The result fits an int up to n = 9.
int Pow10(int n) {
    int v = 1;
    for (int i = 0; i < n; ++i) v *= 10;
    return v;
}

} // namespace

// ---- texts and rules ----

namespace ratechart {

CString DefaultModuleSymbol(int moduleType) {
    switch (moduleType) {
    case kChequeRate: return "SIRQ.TW";
    case kTenorRate: return "rit01.TW";
    case kAccRate: return "ri01.TW";
    default: return CString();
    }
}

// Any type other than kAccRate gets the first table, so a caller that may hold another module type
// has to check it first, as TenorIndexOf does.
const std::array<const char*, 5>& TenorSymbols(int moduleType) {
    static const std::array<const char*, 5> kTenor = {"rit01.tw", "rit03.tw", "rit06.tw", "rit09.tw", "rit12.tw"};
    static const std::array<const char*, 5> kAcc = {"ri01.tw", "ri03.tw", "ri06.tw", "ri09.tw", "ri12.tw"};
    return moduleType == kAccRate ? kAcc : kTenor;
}

// The position in the module's tenor table, or -1 for a foreign symbol or module type. Case is
// ignored because the default symbols end in ".TW" and the table's in ".tw".
int TenorIndexOf(int moduleType, const CString& symbol) {
    if (moduleType != kTenorRate && moduleType != kAccRate) return -1;
    const auto& table = TenorSymbols(moduleType);
    for (size_t i = 0; i < table.size(); ++i)
        if (symbol.CompareNoCase(table[i]) == 0) return static_cast<int>(i);
    return -1;
}

// The integer holds a fraction with the given number of implied decimals, shown as a percentage:
// 1525 with 5 decimals is 0.01525, so three places give "1.525". A negative rate counts as no
// data.
CString FormatRate(int value, int decimals, int places) {
    if (value == QV_MISSING || value < 0) return "--";
    CString text;
    text.Format("%.*f", places, value * 100.0 / std::pow(10.0, std::max(decimals, 0)));
    return text;
}

// Unlike a rate, a change may be negative. Only the plus sign has to be added, as the format
// writes the minus itself: -25 with 5 decimals gives "-0.025", and zero carries no sign.
CString FormatRateChange(int value, int decimals, int places) {
    if (value == QV_MISSING) return "--";
    CString text;
    text.Format(value > 0 ? "+%.*f" : "%.*f", places, value * 100.0 / std::pow(10.0, std::max(decimals, 0)));
    return text;
}

// The field is read as seconds since the epoch and turned into a date in the machine's local time
// zone, so the zone can shift the day shown.
CString FormatDataDate(int field3) {
    if (field3 == QV_MISSING || field3 <= 0) return "--/--/--";
    const time_t t = static_cast<time_t>(field3);
    std::tm tm{};
    if (!localtime_r(&t, &tm)) return "--/--/--";
    CString text;
    text.Format("%04d/%02d/%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    return text;
}

} // namespace ratechart

// ---- CTickChartModuleWnd ----

BEGIN_MESSAGE_MAP(CTickChartModuleWnd, CTickChartWnd)
    ON_WM_SHOWWINDOW()
    ON_WM_SETCURSOR()
    ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

CTickChartPaneModuleWnd* CTickChartModuleWnd::GetModulePane() {
    // Null when the chart sits in some other kind of pane; callers must test it.
    return dynamic_cast<CTickChartPaneModuleWnd*>(GetParentPane());
}

// Stands in for the page test: the frame must have an active document and an active view, and that
// view must have at least one child window.
BOOL CTickChartModuleWnd::IsToolContextReady() {
    auto* frame = dynamic_cast<IFramePages*>(MainFrameOf(this));
    if (!frame || !frame->GetActivePageDocument()) return FALSE;
    CWnd* view = frame->GetActiveViewWnd();
    return view && view->GetSafeHwnd() && ::GetWindow(view->GetSafeHwnd(), GW_CHILD) != nullptr;
}

// -1 asks about the tool in use and takes it from this window's own manager; any other number is
// looked up in the frame's manager. The tool must exist there and the context be ready before the
// flags are compared.
BOOL CTickChartModuleWnd::CanUseTool(int toolId) {
    auto* frame = dynamic_cast<IFrameTools*>(MainFrameOf(this));
    CToolMgr* manager = toolId == -1 ? GetToolMgr() : (frame ? frame->GetToolMgr() : nullptr);
    if (!manager) return FALSE;
    const int id = toolId == -1 ? manager->GetCurrentToolID() : toolId;
    if (!manager->GetTool(id) || !IsToolContextReady()) return FALSE;
    // The flags compared as every tool host compares them; the page test of
    // the tick chart is replaced by the context test above.
    return CToolPaneBase::CanUseTool(id);
}

// The pane gets the focus before the base class handles the activation, because key messages
// forwarded by the view arrive at the pane.
void CTickChartModuleWnd::OnToolActivate(BOOL active) {
    if (active)
        if (CWnd* pane = GetParentPane(); pane && pane->GetSafeHwnd()) pane->SetFocus();
    CTickChartWnd::OnToolActivate(active);
}

// Runs on hiding as well as on showing, so a tool picked for one view does not stay active when
// the view changes. The pane is told of tool 0 with the same message that announces the inspector.
void CTickChartModuleWnd::OnShowWindow(BOOL show, UINT status) {
    if (CToolMgr* manager = GetToolMgr()) {
        manager->SetCurrentTool(0);
        if (CWnd* pane = GetParentPane(); pane && pane->GetSafeHwnd()) pane->SendMessage(kMsgToolChanged, 0, 1);
    }
    CTickChartWnd::OnShowWindow(show, status);
}

BOOL CTickChartModuleWnd::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
    // With mode data the active tool may set its cursor first. Otherwise the arrow is set and TRUE
    // returned, which ends the cursor handling so that nothing replaces it.
    if (GetHostModeData()) {
        if (const BOOL tool = CToolPaneBase::OnSetCursor(wnd, hitTest, message)) return tool;
        ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
        return TRUE;
    }
    return CWnd::OnSetCursor(wnd, hitTest, message);
}

void CTickChartModuleWnd::OnMouseMove(UINT flags, CPoint point) {
    CTickChartPaneModuleWnd* pane = GetModulePane();
    if (!pane) return;
    // Only the child that is the pane's tool target handles the move as a tool action.
    if (pane->GetToolTarget() == this) CToolPaneBase::OnMouseMove(flags, point);
    // Dragging the inspector: the pane's other children follow its trade.
    CToolMgr* manager = GetToolMgr();
    // The flags are compared as a whole, so the left button must be the only thing held: with Ctrl
    // or Shift down the other children do not follow.
    if (manager && manager->GetCurrentToolID() == kToolDataWindow && flags == MK_LBUTTON)
        pane->BroadcastCursorTick(GetToolPoint().timeKey);
}

BOOL CTickChartModuleWnd::IsOnActivePage() { return TRUE; }

// ---- the rate charts ----

BEGIN_MESSAGE_MAP(CTickChartRateModuleWnd, CTickChartModuleWnd)
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

BOOL CTickChartRateModuleWnd::CalcPriceLabels(CDC* pDC) {
    CStockKey* key = GetStockKey();
    CTickModeData* data = GetHostModeData();
    if (!key || !data) return CTickChartWnd::CalcPriceLabels(pDC);
    int kind = 0, cls = 0;
    // The linear scale of a range takes the rate rule; the percent scale and
    // a flat range the tick chart's.
    if (GetHighPrice() != GetLowPrice() && ScaleKind(key, kind, cls) && kind != 4) {
        // The old labels are cleared first. CalcRateLabels has several early exits, and without
        // this the labels of an earlier range would stay after one of them.
        SetPriceLabels({}, -1);
        return CalcRateLabels(pDC);
    }
    return CTickChartWnd::CalcPriceLabels(pDC);
}

// Finds how many labels fit the price area, picks a step for the range, then stores the label
// values together with the height of the reference line. FALSE means that no labels were set.
BOOL CTickChartRateModuleWnd::CalcRateLabels(CDC* pDC) {
    using namespace tickchart;
    CStockKey* key = GetStockKey();
    Areas a;
    if (!key || !GetAreas(pDC, a) || a[kPrice].IsRectEmpty()) return FALSE;
    const int lh = GetDigitLineHeight(pDC);
    if (lh <= 0) return FALSE;
    const int high = GetHighPrice(), low = GetLowPrice();
    // QV_MISSING as the high and INT_MAX as the low mark a range that no price has filled yet. An
    // empty or reversed range has no step either.
    if (high == QV_MISSING || low == INT_MAX || high <= low) return FALSE;
    const CRect area = a[kPrice];
    // Each label takes a text line and one pixel, with half a line kept free. A height of 200 and
    // a line of 12 give (200 - 6 - 1) / 13 = 14 labels; a very low area still counts as one.
    const int capacity = std::max(1, (area.Height() - lh / 2 - 1) / (lh + 1));
    // Steps of the axis's last shown digit: the third decimal of the
    // percentage is 10^-5 of the fraction.
    const int d = key->GetDecimalPt();
    // With 7 decimals the unit is 100, so labels differ in digits that are shown. With 5 or fewer
    // it is 1, the smallest step an integer price has.
    const int unit = d > 5 ? Pow10(d - 5) : 1;
    int step = 0, count = 0;
    if (!FitLabelStep((high - low) / unit, capacity, unit, 8, high, low, false, step, count)) return FALSE;
    const std::vector<int> labels = ratechart::RateLabelValues(
        low, high, step, count, lh, [&](int v) { return PriceToY(v, area, area, 0, high, low, true); });
    // In volume mode 2 the line sits a third of the height above the bottom: a bottom of 300 and a
    // height of 240 give 220. -1 stands for no line.
    const int refLine = GetVolMode() == 2 ? area.bottom - area.Height() / 3 : -1;
    SetPriceLabels(labels, refLine);
    return labels.empty() ? FALSE : TRUE;
}

// The value may lie between two integer prices, as at the cursor, so it is rounded first. Four
// places are shown here, one more than on the axis labels.
void CTickChartRateModuleWnd::FormatPrice(CStockKey* key, double value, CString& text) {
    text = ratechart::FormatRate(static_cast<int>(std::lround(value)), key ? key->GetDecimalPt() : 0, 4);
}

// The sign flag does two things: it puts a plus before a positive value and lets negative ones
// through. Without it a negative value is taken as missing. A change of 12 with 5 decimals reads
// "+0.0120".
CString CTickChartRateModuleWnd::RateText(CStockKey* key, int value, BOOL sign) {
    if (!key || value == QV_MISSING || (!sign && value < 0)) return CString("--");
    const int d = std::max(key->GetDecimalPt(), 0);
    const double rate = value * 100.0 / std::pow(10.0, d);
    CString text;
    text.Format(sign && value > 0 ? "+%.*f" : "%.*f", 4, rate);
    return text;
}

// Lets the tick chart fill its rows and then rewrites those that differ for a rate. The count
// returned can be one less than the base class gave, so callers must use it and not the old one.
int CTickChartRateModuleWnd::FillTickRows(int tick, CStockKey* key, InspectItem* rows, int max, BOOL cursorRow,
                                          double cursor, BOOL priceArea, const CRect& volumeArea) {
    int count = CTickChartWnd::FillTickRows(tick, key, rows, max, cursorRow, cursor, priceArea, volumeArea);
    // Rows 0 to 4 are written by fixed index below, so a shorter table is left as it came.
    if (!key || count < 5) return count;
    // A rate has no basis: its price-difference row goes.
    const CString diffLabel = CStrUtil::LoadResourceString(63030);
    // The search starts after the five fixed rows, so dropping a row here cannot shift them or
    // bring the count below five.
    for (int i = 5; i < count; ++i)
        if (rows[i].Label == diffLabel) {
            // The later rows move up by one and the freed last slot is blanked, so no duplicate of
            // the last row is left behind.
            for (int j = i; j + 1 < count; ++j) rows[j] = rows[j + 1];
            rows[--count] = InspectItem();
            break;
        }
    // Rows 3 to 5 are the trade's rate, change and change ratio.
    if (tick >= 0) {
        rows[2].Value = RateText(key, key->GetTickField(1, tick, 48), FALSE);
        rows[3].Value = RateText(key, key->GetTickField(1, tick, 78), TRUE);
        rows[4].Value = RateText(key, key->GetTickField(1, tick, 79), TRUE);
    }
    CString cursorLabel;
    cursorLabel.LoadString(39018);
    // The cursor row is recognised as the last row by its label, which is why this comes after the
    // row removal. Outside the price area its value is no rate and stays as filled.
    if (cursorRow && priceArea && rows[count - 1].Label == cursorLabel) FormatPrice(key, cursor, rows[count - 1].Value);
    return count;
}

void CTickChartRateModuleWnd::FormatToolPoint(int area, ToolPoint* pt, CString* out) {
    CStockKey* key = GetStockKey();
    // On any early return the caller's text is left untouched, so it must not expect an empty
    // string.
    if (!pt || !out || !key || (area != 0 && area != 1)) return;
    // The point's time key serves as the index of the trade in all tick fields read below.
    const int i = pt->timeKey;
    CString time, volume, total;
    key->GetTickFieldString(1, i, 47, time, IsTickMode() ? 0 : 1);
    const auto amount = [&](int field) {
        int v = key->GetTickField(1, i, field);
        // A missing or negative amount is shown as zero, unlike a rate, which becomes dashes.
        if (v == QV_MISSING || v < 0) v = 0;
        CString t;
        FormatQuoteValue(key->GetID(), key->GetSymbolType(), key->GetSubType(), &t, v, field, key->GetField(13),
                         key->GetField(128), nullptr, 0);
        return t;
    };
    CString format;
    format.LoadString(43756);
    if (format.IsEmpty()) return;
    // The resource text must take nine strings in exactly this order; the compiler cannot check
    // it, so the text and this list have to change together.
    out->Format(format, key->GetName().GetString(), time.GetString(),
                RateText(key, key->GetTickField(1, i, 48), FALSE).GetString(), amount(51).GetString(),
                RateText(key, key->GetField(7), FALSE).GetString(), RateText(key, key->GetField(8), FALSE).GetString(),
                RateText(key, key->GetField(9), FALSE).GetString(), RateText(key, key->GetField(6), FALSE).GetString(),
                amount(52).GetString());
}

CString CTickChartRateModuleWnd::GetDataDateText() {
    CStockKey* key = GetStockKey();
    // Without a symbol the missing mark is passed on, which FormatDataDate turns into dashes.
    return ratechart::FormatDataDate(key ? GetField(key, 3) : QV_MISSING);
}

void CTickChartRateModuleWnd::DrawPriceLabel(CDC* pDC, CStockKey* key, CFontRef* font, int price,
                                             const CRect& column, int y, BOOL percent) {
    // Percent labels are not rates and keep the tick chart's drawing.
    if (percent || !key || !font) {
        CTickChartWnd::DrawPriceLabel(pDC, key, font, price, column, y, percent);
        return;
    }
    if (IsPriceLabelColumnClipped()) return;
    const int d = key->GetDecimalPt();
    // Three places suit the axis, whose steps CalcRateLabels chose for the third decimal.
    const CString text = ratechart::FormatRate(price, d, 3);
    // Colours of the ordinary label: the limits' own, else against the
    // reference.
    CString up, down, plain;
    const bool haveUp = GetFieldString(key, 10, up, 0) != QV_MISSING;
    const bool haveDown = GetFieldString(key, 11, down, 0) != QV_MISSING;
    // The limits are compared as text in the symbol's own price format, so the price is formatted
    // the same way for the test. The rate text just made has another format and would not match.
    key->GetPriceString(price, plain, 0);
    const int ref = GetField(key, 6);
    int fg = 27, bg = 20;
    // The limits come before the reference test, so a price at a limit gets the limit's colours
    // even though it also lies above or below the reference.
    if (haveUp && up == plain) {
        fg = 347;
        bg = 31;
    } else if (haveDown && down == plain) {
        fg = 348;
        bg = 33;
    } else if (price != QV_MISSING && ref != QV_MISSING) {
        fg = price > ref ? 28 : (price < ref ? 29 : 27);
    }
    const CSize size = font->CalcTextSizeCached(pDC, text);
    // The cell ends at the column's right edge and is centred on y: a text of 30 by 12 at right
    // edge 60 and y 100 covers 30 to 60 across and 94 to 106 down.
    CRect cell(column.right - size.cx, y - size.cy / 2, column.right, y - size.cy / 2 + size.cy);
    // Colour 20 is what DrawReduced already fills the window with, so only a limit's own
    // background needs painting.
    if (bg != 20) pDC->FillSolidRect(&cell, SchemeColor(bg));
    DrawCellText(pDC, text, column.right - size.cx, y - size.cy / 2, &column, font, SchemeColor(fg), SchemeColor(bg),
                 0);
}

// The focus moves to the pane before the tools see the click, so keys pressed afterwards go there.
void CTickChartRateModuleWnd::OnLButtonDown(UINT flags, CPoint point) {
    if (CWnd* pane = GetParentPane(); pane && pane->GetSafeHwnd()) pane->SetFocus();
    CTickChartModuleWnd::OnLButtonDown(flags, point);
}

// Module 20's chart.

void CTickChartChequeSymbolRateModuleWnd::OnDraw(CDC* pDC) {
    if (!pDC || !GetSafeHwnd()) return;
    CRect client;
    GetClientRect(&client);
    // Painting goes through a memory bitmap to avoid flicker. If there is none, the same steps
    // draw straight to the screen and the copy is left out.
    CDC* mem = GetMemDC(client.Width(), client.Height(), FALSE);
    DrawReduced(mem ? mem : pDC, client);
    DrawToolFigures(mem ? mem : pDC);
    if (mem) pDC->BitBlt(0, 0, client.Width(), client.Height(), mem, 0, 0, SRCCOPY);
    // The rubber band belongs on the screen itself, after the copy; drawn earlier it would be
    // covered by the bitmap.
    if (CToolMgr* mgr = GetToolMgr(); mgr && !IsNoRubberBandAfterPaint()) mgr->DrawRubberBand(this, pDC, FALSE);
}

// For a device other than the screen: no memory bitmap, tool figures or rubber band, and the scale
// argument is not used here.
void CTickChartChequeSymbolRateModuleWnd::DrawToDC(CDC* pDC, int) {
    if (!pDC || !GetSafeHwnd()) return;
    CRect client;
    GetClientRect(&client);
    DrawReduced(pDC, client);
}

// Shared by screen and DrawToDC. The order matters, since later parts paint over earlier ones:
// backgrounds, axes and labels, borders, volume, and the price curves on top.
void CTickChartChequeSymbolRateModuleWnd::DrawReduced(CDC* pDC, const CRect& client) {
    using namespace tickchart;
    // The background is filled before any check, so a chart without symbol or layout comes out
    // blank and does not keep old pixels.
    pDC->FillSolidRect(&client, SchemeColor(20));
    CStockKey* key = GetStockKey();
    if (!key || !GetHostModeData()) return;
    Areas a;
    if (!CalcLayout(pDC, client, a)) return;
    pDC->FillSolidRect(&a[kCurve], SchemeColor(41));
    if (IsTickMode())
        DrawTickTimeAxis(pDC, key, a[kTime], a[kCurve]);
    else
        DrawSessionTimeAxis(pDC, key, a[kTime], a[kCurve]);
    int kind = 0, position = 0;
    // A high and low of zero mean there is no scale to draw. Position 3 switches off the last
    // argument of the price scale.
    if ((GetHighPrice() != 0 || GetLowPrice() != 0) && RefPosition(key, kind, position))
        DrawPriceScale(pDC, key, a[kPriceLabel], a[kPrice], position != 3);
    if (GetVolMode() != 0 &&
        (!a[kVolume].IsRectEmpty() || !a[kVolLabel].IsRectEmpty() || !a[kOverVolLabel].IsRectEmpty()))
        DrawVolumeLabels(pDC, a);
    DrawAreaBorders(pDC, a);
    if (!a[kVolume].IsRectEmpty() && GetVolumeMax() > 0) {
        if (IsTickMode())
            DrawTickVol(pDC, a[kVolume]);
        else
            DrawMinVol(pDC, a[kVolume]);
    }
    // The same empty-range marks as in CalcRateLabels: without a real high and low there is
    // nothing to place a curve by.
    if (GetHighPrice() != QV_MISSING && GetLowPrice() != INT_MAX && !a[kPrice].IsRectEmpty())
        DrawPriceCurves(pDC, a[kPrice]);
}

// Sends the date to the module view only when the text has changed, so it can be called on each
// notification at little cost.
void CTickChartChequeSymbolRateModuleWnd::ReportDate() {
    const CString date = GetDataDateText();
    if (date == m_strLastDate) return;
    m_strLastDate = date;
    CWnd* pane = GetParentPane();
    CWnd* view = pane && pane->GetSafeHwnd() ? pane->GetParent() : nullptr;
    // The message carries a pointer into m_strLastDate. SendMessage returns only after the view
    // has handled it, but the next change of date replaces the text, so the view must copy what it
    // wants to keep.
    if (view)
        view->SendMessage(CTickChartChequeSymbolRateBaseModuleWnd::kMsgDataDate, 0,
                          reinterpret_cast<LPARAM>(m_strLastDate.GetString()));
}

// The base class goes first, so that the date is read after the chart has dealt with the new data.
void CTickChartChequeSymbolRateModuleWnd::OnVDDataNotify(WPARAM kind, LPARAM data, BOOL forThisSymbol) {
    CTickChartWnd::OnVDDataNotify(kind, data, forThisSymbol);
    ReportDate();
}

void CTickChartChequeSymbolRateModuleWnd::OnSymbolChanged() {
    CTickChartWnd::OnSymbolChanged();
    ReportDate();
}

// Also when the chart is first shown: a module opened after the close gets
// no notification to report its date on.
void CTickChartChequeSymbolRateModuleWnd::OnShowChild(BOOL shown) {
    CTickChartWnd::OnShowChild(shown);
    if (shown) ReportDate();
}

// Module 21's chart.

void CTickChartChequeAccRateModuleWnd::WriteDate() {
    // The view is the pane's parent, two levels above the chart. Unlike ReportDate this writes the
    // text each time, without comparing it with the last one.
    CWnd* pane = GetParentPane();
    auto* view = pane && pane->GetSafeHwnd() ? dynamic_cast<CTickChartChequeAccRateBaseModuleWnd*>(pane->GetParent())
                                             : nullptr;
    if (view) view->GetTenorBar().SetDateText(GetDataDateText());
}

void CTickChartChequeAccRateModuleWnd::OnVDDataNotify(WPARAM kind, LPARAM data, BOOL forThisSymbol) {
    CTickChartWnd::OnVDDataNotify(kind, data, forThisSymbol);
    WriteDate();
}

void CTickChartChequeAccRateModuleWnd::OnSymbolChanged() {
    CTickChartWnd::OnSymbolChanged();
    WriteDate();
}

void CTickChartChequeAccRateModuleWnd::OnShowChild(BOOL shown) {
    CTickChartWnd::OnShowChild(shown);
    if (shown) WriteDate();
}

void CTickChartChequeAccRateModuleWnd::DrawPriceLabel(CDC* pDC, CStockKey* key, CFontRef* font, int price,
                                                      const CRect& column, int y, BOOL percent) {
    // Drawing a label also refreshes the date, so it follows a repaint that came without a
    // notification or symbol change.
    WriteDate();
    CTickChartRateModuleWnd::DrawPriceLabel(pDC, key, font, price, column, y, percent);
}

// ---- CTickChartPaneModuleWnd ----

BEGIN_MESSAGE_MAP(CTickChartPaneModuleWnd, CTickPaneWnd)
    ON_WM_CREATE()
    ON_WM_CONTEXTMENU()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MOUSEWHEEL()
    ON_COMMAND_RANGE(3501, 4000, OnFrameCommand)
    ON_COMMAND_RANGE(6621, 6622, OnFrameCommand)
END_MESSAGE_MAP()

CTickChartPaneModuleWnd::CTickChartPaneModuleWnd() = default;
CTickChartPaneModuleWnd::~CTickChartPaneModuleWnd() = default;

// The pane is a member of its view: nothing to delete.
void CTickChartPaneModuleWnd::PostNcDestroy() {}

// No page: the page's filters do not apply.
BOOL CTickChartPaneModuleWnd::PreTranslateMessage(MSG* pMsg) { return CWnd::PreTranslateMessage(pMsg); }

// One set of mode data serves the whole pane; the index passed in is ignored.
CTickModeData* CTickChartPaneModuleWnd::GetTickModeData(int) { return &m_modeData; }

void CTickChartPaneModuleWnd::MarkPageModified(int) {}

// The pane has a single child, kind 1, whose class depends on the module type. The type must
// therefore be set before the children are created. Unlisted types get the plain chart.
CRuntimeClass* CTickChartPaneModuleWnd::GetChildClass(int kind) {
    if (kind != 1) return nullptr;
    switch (m_nModuleType) {
    case ratechart::kChequeRate: return RUNTIME_CLASS(CTickChartChequeRateModuleWnd);
    case ratechart::kTenorRate: return RUNTIME_CLASS(CTickChartChequeSymbolRateModuleWnd);
    case ratechart::kAccRate: return RUNTIME_CLASS(CTickChartChequeAccRateModuleWnd);
    default: return RUNTIME_CLASS(CTickChartModuleWnd);
    }
}

// Builds a complete new table before handing it over, so a failure on the way leaves the pane's
// present children in place.
BOOL CTickChartPaneModuleWnd::CreateChildObjects() {
    CTickPaneWnd::ChildTable made{};
    for (int kind = 1; kind <= 49; ++kind) {
        CRuntimeClass* cls = GetChildClass(kind);
        if (!cls) continue;
        CObject* object = cls->CreateObject();
        auto* child = dynamic_cast<CTickChildWnd*>(object);
        if (!child) {
            // The cast failed, so the object is in no table and is deleted by itself; the children
            // made before it are deleted next. Deleting the empty slots does nothing.
            delete object;
            for (CTickChildWnd*& c : made) {
                delete c;
                c = nullptr;
            }
            return FALSE;
        }
        // The parent is set before the child is handed over, since the charts reach the pane and
        // its view through it.
        child->SetParentPane(this);
        // Kinds count from 1 and slots from 0: kind 1 goes to slot 0.
        made[static_cast<size_t>(kind - 1)] = child;
    }
    ReplaceChildObjects(made);
    return TRUE;
}

// The modules compare with no benchmark: the current list is emptied and reported as loaded. FALSE
// is returned only when there is no list.
BOOL CTickChartPaneModuleWnd::LoadBenchmarkLists(CTickModeData* data, CStockKey*, BOOL) {
    CTickBenchmarkList* list = data ? data->GetBenchmarkList(data->GetBenchmarkListIndex()) : nullptr;
    if (!list) return FALSE;
    list->GetItems().clear();
    return TRUE;
}

// Later sources override earlier ones: the active page's address, then that of the view's own
// document. If neither gives a symbol, the one in the mode data is returned, so a result alone
// does not show that the address named it.
CString CTickChartPaneModuleWnd::GetModuleSymbol() {
    CString params;
    if (CWnd* frame = MainFrameOf(this))
        if (IPageDocument* doc = GetActivePageDocument(frame); doc && doc->IsModuleDoc()) params = doc->GetPageUrl().GetQuery();
    // The view's own document first: the module may be opened in a frame
    // that is not the active one yet.
    if (auto* view = dynamic_cast<CChildViewWnd*>(GetParent()))
        if (IPageDocument* doc = view->GetDocument(); doc && doc->IsModuleDoc()) params = doc->GetPageUrl().GetQuery();
    params.Trim();
    // The bills-deal module keeps its selection in the address: that is no
    // symbol.
    CString parts[3];
    if (m_nModuleType == ratechart::kChequeRate && chequerate::SplitPanelText(params, parts)) params.Empty();
    return params.IsEmpty() ? m_modeData.GetSymbolID() : params;
}

// Sets a fixed, reduced layout and then the first symbol. It must run before the pane's base class
// is created, as OnCreate does, so that the children start with these settings.
void CTickChartPaneModuleWnd::PresetModeData() {
    CTickModeData& data = m_modeData;
    data.Normalize();
    data.SetLayout(1);
    data.SetSubchart(1);
    data.SetShowTab(0);
    data.SetInd(0);
    data.SetShowInd(0);
    data.SetShowBenchmark(false);
    data.SetShowTitle(0);
    data.SetVolume(2);
    data.SetLineColor(1);
    // The plain module keeps the symbol its mode data already has.
    if (m_nModuleType == ratechart::kPlain) return;
    CString symbol = GetModuleSymbol();
    // GetModuleSymbol falls back to the stored symbol, so an equal result can mean that the
    // address names it or names nothing. The view's address is read again to tell the two apart,
    // and the module's default is used only for the second case.
    if (symbol.IsEmpty() || symbol == m_modeData.GetSymbolID()) {
        // No parameters: the address names nothing.
        CString params;
        if (auto* view = dynamic_cast<CChildViewWnd*>(GetParent()))
            if (IPageDocument* doc = view->GetDocument()) params = doc->GetPageUrl().GetQuery();
        params.Trim();
        CString parts[3];
        if (m_nModuleType == ratechart::kChequeRate && chequerate::SplitPanelText(params, parts)) params.Empty();
        symbol = params.IsEmpty() ? ratechart::DefaultModuleSymbol(m_nModuleType) : params;
    }
    data.SetSymbol(symbol, TRUE, TRUE);
}

void CTickChartPaneModuleWnd::ChangeSymbol(const CString& symbol) {
    const CString current = m_modeData.GetSymbolID();
    // A pane that has no symbol yet ignores the change, and so does one already showing it. The
    // comparison is case-sensitive.
    if (current.IsEmpty() || current == symbol) return;
    SetSymbol(symbol, TRUE, TRUE);
    // Comes after SetSymbol, because the view reads the symbol back from the pane's mode data to
    // write the address.
    if (auto* view = dynamic_cast<CTickChartBaseModuleWnd*>(GetParent())) view->WriteSymbolToAddress();
}

CTickChartWnd* CTickChartPaneModuleWnd::GetChart() const { return dynamic_cast<CTickChartWnd*>(GetChild(1)); }

int CTickChartPaneModuleWnd::OnCreate(LPCREATESTRUCT lpcs) {
    // The module type was set by the view before it called Create; the presets depend on it.
    PresetModeData();
    return CTickPaneWnd::OnCreate(lpcs) == -1 ? -1 : 0;
}

// An empty string means that the point, in client coordinates, is off the title or that there is
// no symbol. The click handlers use it as their test.
CString CTickChartPaneModuleWnd::TitleSymbolAt(CPoint point) {
    if (!GetStockKey() || !GetTitleRect().PtInRect(point)) return CString();
    return m_modeData.GetSymbolID();
}

void CTickChartPaneModuleWnd::OnLButtonDown(UINT flags, CPoint point) {
    const CString symbol = TitleSymbolAt(point);
    if (!symbol.IsEmpty())
        if (auto* frame = dynamic_cast<IFrameSymbolEntry*>(MainFrameOf(this))) frame->ShowSymbolInput(symbol, 0, 0, -1);
    // Calls CWnd directly, so the pane classes in between do not handle the click.
    CWnd::OnLButtonDown(flags, point);
}

void CTickChartPaneModuleWnd::OnLButtonDblClk(UINT flags, CPoint point) {
    const CString symbol = TitleSymbolAt(point);
    if (!symbol.IsEmpty()) {
        if (auto* frame = dynamic_cast<IFrameSymbolEntry*>(MainFrameOf(this))) frame->ShowSymbolInput(symbol, 0, 0, -1);
        // A double click on the title ends here; elsewhere the ordinary pane handling follows.
        return;
    }
    CPaneWnd::OnLButtonDblClk(flags, point);
}

void CTickChartPaneModuleWnd::OnContextMenu(CWnd*, CPoint point) {
    // The point arrives in screen coordinates, while the title rectangle is in client ones. The
    // original is kept, as the parent expects screen coordinates.
    CPoint client = point;
    ScreenToClient(&client);
    if (!GetTitleRect().PtInRect(client)) {
        if (CWnd* parent = GetParent())
            parent->SendMessage(kMsgContextMenu, reinterpret_cast<WPARAM>(GetSafeHwnd()),
                                MAKELPARAM(point.x, point.y));
        return;
    }
    if (!GetStockKey()) return;
    // The title's menu: the main frame's menu of the symbol, and adding the
    // symbol to a list.
    std::unique_ptr<CMenu> menu(BuildSymbolMenu(GetStockKey()));
    // With a symbol menu the frame must know which symbol its commands are for. Without one an
    // empty popup is made, so that the add-to-list entry is still offered.
    if (menu) {
        SetCurrentSymbol(GetStockKey(), GetSymbolList(), CString());
    } else {
        menu = std::make_unique<CMenu>();
        if (!menu->CreatePopupMenu()) return;
    }
    // "Add to list" takes the pane's symbol, not one a menu row named.
    SetMenuSymbol(CString());
    menu->AppendMenu(MF_STRING, kCmdAddToList, CStrUtil::LoadResourceString(kStrAddToList));
    const CRect title = GetTitleRect();
    // The menu opens at the lower left corner of the title, wherever in the title the click was.
    CPoint at(title.left, title.bottom);
    ClientToScreen(&at);
    // The menu runs its own message loop, in which this window may be destroyed. The handle is
    // kept in a local so that the check afterwards reads no member of a pane that may be gone.
    HWND self = m_hWnd;
    // TPM_RETURNCMD makes the call return the chosen command and send nothing, so the command can
    // be routed below. 0 means the menu was closed without a choice.
    const UINT chosen = CXTPCommandBars::TrackPopupMenu(menu.get(), TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, this);
    if (::IsWindow(self) && chosen != 0) {
        // Adding to a list is the pane's own; the symbol's commands are the frame's.
        if (chosen == kCmdAddToList) SendMessage(WM_COMMAND, chosen, 0);
        else OnFrameCommand(chosen);
    }
    // The menu's buy and sell go with it.
    ITradeOrderEntry::DropMenuContexts();
}

BOOL CTickChartPaneModuleWnd::OnMouseWheel(UINT flags, short delta, CPoint point) {
    CTickPaneWnd::OnMouseWheel(flags, delta, point);
    // Returning TRUE ends the wheel message here. Default handling would pass it to the parent,
    // and the view sends its wheel messages back to this pane.
    return TRUE;
}

void CTickChartPaneModuleWnd::OnFrameCommand(UINT id) {
    if (CWnd* frame = GetMainFrameOfWnd(this)) frame->SendMessage(WM_COMMAND, id, 0);
}

// ---- CTickChartBaseModuleWnd ----

BEGIN_MESSAGE_MAP(CTickChartBaseModuleWnd, CChildViewWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_MOUSEWHEEL()
    ON_WM_KEYDOWN()
    ON_WM_KEYUP()
    ON_MESSAGE(kMsgPaneColorsChanged, OnColorsChanged)
    ON_MESSAGE(kMsgPaneReloadQuote, OnReload)
    ON_MESSAGE(kMsgToolChanged, OnToolAnswer)
    ON_COMMAND_RANGE(6105, 6107, OnFontCmd)
    ON_UPDATE_COMMAND_UI_RANGE(6105, 6106, OnUpdateFontCmd)
    ON_COMMAND_RANGE(kCmdToolFirst, kCmdToolLast, OnToolCmd)
    ON_UPDATE_COMMAND_UI_RANGE(kCmdToolFirst, kCmdToolLast, OnUpdateToolCmd)
END_MESSAGE_MAP()

CTickChartBaseModuleWnd::CTickChartBaseModuleWnd() = default;
CTickChartBaseModuleWnd::~CTickChartBaseModuleWnd() = default;

// Any -1 makes the creation of the view fail. The notify place is taken before the pane is made,
// and the flag remembers it for OnDestroy.
int CTickChartBaseModuleWnd::OnCreate(LPCREATESTRUCT lpcs) {
    if (CChildViewWnd::OnCreate(lpcs) == -1) return -1;
    // The view takes its place among the quote service's notify windows; a
    // window that already holds one is refused.
    if (g_pStockMgr) {
        if (!g_pStockMgr->AddNotifyWnd(GetSafeHwnd())) return -1;
        m_bNotifyRegistered = TRUE;
    }
    // Must precede Create: the pane's OnCreate runs inside that call and already uses the type for
    // its presets and its chart class.
    m_wndPane.SetModuleType(m_nModuleType);
    // The pane starts with no size and gets its real one from OnSize.
    if (!m_wndPane.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), this,
                          CTickChartPaneModuleWnd::kControlId))
        return -1;
    return 0;
}

void CTickChartBaseModuleWnd::OnDestroy() {
    // Only a view that did register gives its place back, and it does so while its window handle
    // still exists.
    if (m_bNotifyRegistered && g_pStockMgr) g_pStockMgr->RemoveNotifyWnd(GetSafeHwnd());
    m_bNotifyRegistered = FALSE;
    CChildViewWnd::OnDestroy();
}

void CTickChartBaseModuleWnd::OnInitialUpdate() {
    if (!m_wndPane.GetSafeHwnd()) return;
    m_wndPane.SetModuleType(m_nModuleType);
    m_wndPane.InitialUpdate();
}

void CTickChartBaseModuleWnd::OnSize(UINT, int cx, int cy) {
    // A size message can arrive before the pane has been created, hence the test.
    if (m_wndPane.GetSafeHwnd()) m_wndPane.MoveWindow(0, 0, cx, cy, TRUE);
}

BOOL CTickChartBaseModuleWnd::OnMouseWheel(UINT flags, short delta, CPoint point) {
    // The cast to WORD keeps the bits of a negative delta: -120 travels as 0xFF88 in the high word
    // and does not spill into the flags.
    if (m_wndPane.GetSafeHwnd())
        m_wndPane.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(flags, static_cast<WORD>(delta)), MAKELPARAM(point.x, point.y));
    return TRUE;
}

// The view passes keys on to its pane with the key code only; the repeat count and key flags are
// sent as 0.
void CTickChartBaseModuleWnd::OnKeyDown(UINT ch, UINT, UINT) {
    if (m_wndPane.GetSafeHwnd()) m_wndPane.SendMessage(WM_KEYDOWN, ch, 0);
}

void CTickChartBaseModuleWnd::OnKeyUp(UINT ch, UINT, UINT) {
    if (m_wndPane.GetSafeHwnd()) m_wndPane.SendMessage(WM_KEYUP, ch, 0);
}

// The answer is 1 even when there is no pane to pass the message to.
LRESULT CTickChartBaseModuleWnd::OnColorsChanged(WPARAM, LPARAM) {
    if (m_wndPane.GetSafeHwnd()) m_wndPane.SendMessage(kMsgPaneColorsChanged, 0, 0);
    return 1;
}

LRESULT CTickChartBaseModuleWnd::OnReload(WPARAM, LPARAM) {
    if (m_wndPane.GetSafeHwnd()) m_wndPane.SendMessage(kMsgPaneReloadQuote, 0, 0);
    return 1;
}

LRESULT CTickChartBaseModuleWnd::OnToolAnswer(WPARAM, LPARAM) { return 1; }

void CTickChartBaseModuleWnd::OnFontCmd(UINT id) {
    if (m_wndPane.GetSafeHwnd()) m_wndPane.SendMessage(WM_COMMAND, id, 0);
}

// Without mode data there is no font size to change, so the command is greyed.
void CTickChartBaseModuleWnd::OnUpdateFontCmd(CCmdUI* pCmdUI) {
    CTickModeData* data = GetPaneModeData();
    if (!data) {
        pCmdUI->Enable(FALSE);
        return;
    }
    data->OnUpdateFontSizeCmd(pCmdUI);
}

// Choosing a tool takes three steps: find its cursor, switch it off if it is already on, or else
// select it if the pane's target child can use it.
void CTickChartBaseModuleWnd::OnToolCmd(UINT id) {
    if (!m_wndPane.GetSafeHwnd()) return;
    const int tool = static_cast<int>(id - kCmdToolFirst);
    CColorSet* scheme = GetColorSetOfWnd(this);
    // The cursors lie in a row in the resources, from the colour set's base: tool 1 uses the base
    // itself and tool 4 the base plus 3. Tool 0, or a missing colour set, gives the arrow.
    HCURSOR cursor = tool == 0 || !scheme ? ::LoadCursor(nullptr, IDC_ARROW)
                                          : ::LoadCursor(AfxGetResourceHandle(),
                                                         MAKEINTRESOURCE(scheme->GetToolCursorResBase() + tool - 1));
    if (!cursor) cursor = ::LoadCursor(nullptr, IDC_ARROW);
    auto* frame = dynamic_cast<IFrameTools*>(MainFrameOf(this));
    CToolMgr* tools = frame ? frame->GetToolMgr() : nullptr;
    if (!tools) return;
    // Choosing the active tool a second time turns it off and hides its option bar. Command 7150
    // is left out, as it already means no tool.
    if (id != kCmdToolFirst && tools->GetCurrentToolID() == tool) {
        frame->HideToolOptionBar(TRUE);
        tools->SetCurrentTool(0);
        ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
        return;
    }
    CTickChildWnd* target = m_wndPane.GetToolTarget();
    if (!target) return;
    if (id == kCmdToolFirst)
        tools->SetCurrentTool(0);
    else if (target->CanUseTool(tool))
        tools->SetCurrentTool(tool);
    ::SetCursor(cursor);
    // The inspector needs more than being selected: the pane itself is told that tool 13 is now
    // on.
    if (id == kCmdToolFirst + kToolDataWindow && target->CanUseTool(kToolDataWindow)) {
        tools->SetCurrentTool(kToolDataWindow);
        m_wndPane.SendMessage(kMsgToolChanged, kToolDataWindow, 1);
    }
}

void CTickChartBaseModuleWnd::OnUpdateToolCmd(CCmdUI* pCmdUI) {
    auto* frame = dynamic_cast<IFrameTools*>(MainFrameOf(this));
    CToolMgr* tools = frame ? frame->GetToolMgr() : nullptr;
    if (!tools) return;
    const int tool = static_cast<int>(pCmdUI->m_nID - kCmdToolFirst);
    pCmdUI->SetCheck(tools->GetCurrentToolID() == tool);
    CTickChildWnd* target = m_wndPane.GetSafeHwnd() ? m_wndPane.GetToolTarget() : nullptr;
    // Enabled by the same CanUseTool test that OnToolCmd applies, so the button's state agrees
    // with what a click would do.
    pCmdUI->Enable(target && target->CanUseTool(tool));
}

BOOL CTickChartBaseModuleWnd::GetViewSymbol(CString& out) {
    // Cleared first, so a failed call leaves no earlier symbol in the caller's string.
    out.Empty();
    CTickModeData* data = GetPaneModeData();
    if (!data) return FALSE;
    out = data->GetSymbolID();
    return out.IsEmpty() ? FALSE : TRUE;
}

BOOL CTickChartBaseModuleWnd::GetAddressParams(CString& out) { return GetViewSymbol(out); }

CTickModeData* CTickChartBaseModuleWnd::GetPaneModeData() {
    // Null until the pane has a window and again after it is destroyed.
    return m_wndPane.GetSafeHwnd() ? m_wndPane.GetTickModeData(1) : nullptr;
}

void CTickChartBaseModuleWnd::WriteSymbolToAddress() {
    IPageDocument* doc = GetDocument();
    CString symbol;
    if (!doc || !doc->IsModuleDoc() || !GetViewSymbol(symbol)) return;
    CPageUrl url = doc->GetPageUrl();
    // An address that already names the symbol is left alone, which also spares the title and
    // history an update.
    if (url.GetQuery() == symbol) return;
    // The address is changed in a local copy and handed to the document only if the new parts were
    // accepted.
    if (!url.Set(url.GetKind(), url.GetAddress(), symbol)) return;
    doc->SetPageUrl(url);
    // The title follows the address, and so does the history's entry.
    doc->UpdateTitleFromAddress();
}

// The whole-number enlargement at which a client of w by h fits the printable area of hr by v. The
// tighter direction decides: 4800 by 6600 for 600 by 400 gives 8 across against 16 down, so (4800
// - 300) / 600 = 7. It is at least 1, even if the page is too small.
int CTickChartBaseModuleWnd::PrintFactor(int hr, int v, int w, int h, int heightAllowance, int widthAllowance) {
    if (w <= 0 || h <= 0) return 1;
    const int s = v / h < hr / w ? (v - heightAllowance) / h : (hr - widthAllowance) / w;
    return std::max(s, 1);
}

void CTickChartBaseModuleWnd::PrintPaneAt(CDC* pDC, int s, int x, int y) {
    CRect client;
    m_wndPane.GetClientRect(&client);
    // SaveDC and RestoreDC bracket the mapping, so the caller's device context comes back
    // unchanged.
    const int saved = pDC->SaveDC();
    pDC->SetMapMode(MM_ISOTROPIC);
    // In isotropic mode the window extent has to be set before the viewport extent, or the scale
    // comes out wrong. One client pixel then covers s device units in both directions.
    pDC->SetWindowExt(client.Width(), client.Height());
    pDC->SetViewportExt(s * client.Width(), s * client.Height());
    pDC->SetViewportOrg(x, y);
    m_wndPane.DrawToDC(pDC, s);
    pDC->RestoreDC(saved);
}

void CTickChartBaseModuleWnd::PrintView(CDC* pDC, int printKind, int, int) {
    if (!pDC || !m_wndPane.GetSafeHwnd()) return;
    CRect client;
    m_wndPane.GetClientRect(&client);
    const int hr = pDC->GetDeviceCaps(HORZRES), v = pDC->GetDeviceCaps(VERTRES);
    const int s = PrintFactor(hr, v, client.Width(), client.Height(), 400, 300);
    const bool centred = printKind == 1 || printKind == 2;
    // Kinds 1 and 2 are centred across, 200 units from the top, half of the height allowance: 4800
    // wide with a client of 600 at factor 7 starts at 300. Other kinds start in the corner.
    PrintPaneAt(pDC, s, centred ? (hr - client.Width() * s) / 2 : 0, centred ? 200 : 0);
}

// Without print information the page numbers are passed as 0; PrintView does not use them.
void CTickChartBaseModuleWnd::PrintContent(CDC* pDC, int nPrintMode, int, CPrintInfo* pInfo) {
    PrintView(pDC, nPrintMode, pInfo ? static_cast<int>(pInfo->m_nCurPage) : 0,
              pInfo ? static_cast<int>(pInfo->GetMaxPage()) : 0);
}
