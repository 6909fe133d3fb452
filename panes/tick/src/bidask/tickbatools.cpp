// The common base of the two bid/ask charts of a tick pane: the mode
// buttons, the two cursor labels, the mouse routing and the drawing-tool
// host operations over the charts' items (minute buckets or days).
#include "panes/tick/bidask/tickbachartwnd.h"

#include "common/base/appwnd.h"
#include "chart/chartcommand.h"
#include "chart/datawindowitem.h"
#include "chart/toolmgr.h"
#include "chart/toolyvaluewnd.h"
#include "common/paint/colorset.h"
#include "dizi/fontref.h"
#include "dizi/qvtwostatebtn.h"
#include "panes/tick/pane/tickmodedata.h"
#include "panes/tick/pane/tickpanewnd.h"
#include "qvstock/stockkey.h"
#include "resources/strings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

IMPLEMENT_DYNAMIC(CTickBAChartBase, CTickChildWnd)

BEGIN_MESSAGE_MAP(CTickBAChartBase, CTickChildWnd)
    ON_WM_CREATE()
    ON_WM_SHOWWINDOW()
    ON_WM_KEYDOWN()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

namespace {

// Empty or inverted. HitTestArea, StepToolPoint and ShowValueCaption refuse such an area, since no
// point or label can be placed in it.
bool Degenerate(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

} // namespace

// ---- rules ----

UINT CTickBAChartBase::UnitStringOf(int symbolType) {
    if (symbolType == 2) return 39104;
    if (symbolType == 6 || symbolType == 9) return 39102;
    return 39100;
}

// Type 2 values are scaled down by 10000 first: 123456 becomes 12.3456 and gives "12.3" with one
// decimal and "12" without. A small negative value such as -0.04 would print as "-0.0", so the
// sign is cut off. The unit is not part of the text; callers append it.
CString CTickBAChartBase::FormatBAValue(double value, int symbolType, bool oneDecimal) {
    if (symbolType == 2) value *= 0.0001;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", oneDecimal ? 1 : 0, value);
    CString text(buf);
    if (text == "-0" || text == "-0.0") text = text.Mid(1);
    return text;
}

// Linear scale with y growing downwards: with low 0, high 100, top 10 and bottom 110, the value 25
// gives 110 - 25 = 85. Equal low and high return bottom, which avoids a division by zero. The
// result is held to bottom - 1, so the lowest value lands on row 109, and std::max keeps the
// clamp's bounds in order when the area has no height.
int CTickBAChartBase::ValueToY(double value, double low, double high, int top, int bottom) {
    if (high == low) return bottom;
    const double y = bottom - (value - low) / (high - low) * (bottom - top);
    return std::clamp(static_cast<int>(y), top, std::max(top, bottom - 1));
}

// The reverse of ValueToY: on the same scale y 85 gives 25 again. A y outside the area yields the
// nearer end of the scale, and StepToolPoint relies on this to notice that an edge was reached.
// The min and max keep the clamp valid if low and high come in reverse.
double CTickBAChartBase::YToValue(int y, double low, double high, int top, int bottom) {
    if (bottom <= top) return low;
    const double v = low + static_cast<double>(bottom - y) / (bottom - top) * (high - low);
    return std::clamp(v, std::min(low, high), std::max(low, high));
}

// ---- window ----

CTickBAChartBase::CTickBAChartBase() = default;
CTickBAChartBase::~CTickBAChartBase() = default;

int CTickBAChartBase::SymbolType() {
    // Without a symbol the type is 0, which takes the default unit and no scaling.
    CStockKey* key = GetStockKey();
    return key ? key->GetSymbolType() : 0;
}

int CTickBAChartBase::OnCreate(LPCREATESTRUCT lpcs) {
    if (CTickChildWnd::OnCreate(lpcs) == -1) return -1;
    for (CToolYValueWnd** label : {&m_timeLabel, &m_valueLabel}) {
        auto* wnd = new CToolYValueWnd;
        const UINT id = label == &m_timeLabel ? kTimeLabelId : kValueLabelId;
        // The labels are created without WS_VISIBLE and with no size; ShowValueCaption sizes and
        // shows them. The member is set only after Create has succeeded, so it never points at the
        // deleted window.
        if (!wnd->Create(nullptr, "", WS_CHILD | WS_CLIPSIBLINGS, CRect(0, 0, 0, 0), this, id)) {
            delete wnd;
            return -1;
        }
        *label = wnd;
    }
    if (CTickModeData* data = GetHostModeData()) {
        const int saved = SavedMode(data);
        // A saved mode other than 1 or 2 is ignored and m_mode keeps its initial value.
        if (saved == 1 || saved == 2) m_mode = saved;
    }
    const DWORD flags = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_GROUP | BS_CENTER;
    const UINT first = AllButtonId();
    auto make = [&](std::unique_ptr<CQVTwoStateBtn>& button, UINT id) {
        button = std::make_unique<CQVTwoStateBtn>();
        if (!button->Create("", flags, CRect(0, 0, 0, 0), this, id)) button.reset();
        else button->SetButtonStyle(2, TRUE);
    };
    make(m_btnAll, first);
    make(m_btnRegular, first + 1);
    // The buttons exist as a pair or not at all. Their failure does not fail the window: the other
    // methods test the pointers, and TakeModeCommand then changes no mode.
    if (!m_btnAll || !m_btnRegular) {
        m_btnAll.reset();
        m_btnRegular.reset();
    }
    SetButtonPictures();
    ShowModeButtons(HasModeButtons(SymbolType()));
    return 0;
}

void CTickBAChartBase::SetButtonPictures(bool force) {
    CColorSet* scheme = GetColorScheme();
    const int style = PictureStyle(scheme ? scheme->GetStyle() : 0);
    // m_pictureStyle holds the style last loaded, so a colour change that keeps the style does not
    // load the bitmaps again. Passing force loads them regardless.
    if (!force && style == m_pictureStyle) return;
    m_pictureStyle = style;
    if (m_btnAll) m_btnAll->InitBitmap(kBitmapAll + static_cast<UINT>(style), CSize(32, 16), style);
    if (m_btnRegular) m_btnRegular->InitBitmap(kBitmapRegular + static_cast<UINT>(style), CSize(64, 16), style);
}

void CTickBAChartBase::OnColorChanged() {
    SetButtonPictures(false);
    for (CQVTwoStateBtn* b : {m_btnAll.get(), m_btnRegular.get()})
        if (b && b->GetSafeHwnd()) b->Invalidate(FALSE);
    CTickChildWnd::OnColorChanged();
}

void CTickBAChartBase::DrawToolFigure(CDC* dc) {
    // Also the inspector's cross-hair: a repaint wipes the one it drew, and
    // it is drawn again here at the point it stands on.
    CToolMgr* mgr = GetToolMgr();
    if (dc && mgr && !IsNoRubberBandAfterPaint()) mgr->DrawRubberBand(this, dc, FALSE);
}

void CTickBAChartBase::CheckModeButtons() {
    if (!m_btnAll || !m_btnRegular) return;
    // Any mode but 2 counts as the first button's, so exactly one of the two is checked.
    m_btnAll->SetCheck(m_mode != 2 ? BST_CHECKED : BST_UNCHECKED);
    m_btnRegular->SetCheck(m_mode == 2 ? BST_CHECKED : BST_UNCHECKED);
}

void CTickBAChartBase::ShowModeButtons(bool show) {
    for (CQVTwoStateBtn* b : {m_btnAll.get(), m_btnRegular.get()})
        if (b && b->GetSafeHwnd()) b->ShowWindow(show ? SW_SHOWNOACTIVATE : SW_HIDE);
    if (show) CheckModeButtons();
}

// Returns TRUE only when the mode really changed, so a caller can tell whether there is anything
// to do. The focus goes back to the pane in either case, because the click may have moved it to
// the button.
BOOL CTickBAChartBase::TakeModeCommand(int mode) {
    if (CWnd* pane = GetParentPane()) pane->SetFocus();
    if (!m_btnAll || !m_btnRegular || m_mode == mode) return FALSE;
    m_mode = mode;
    CheckModeButtons();
    return TRUE;
}

CFontRef* CTickBAChartBase::SmallDigitFont() {
    CTickModeData* data = GetHostModeData();
    return data ? data->GetSmallerFont(1) : nullptr;
}

void CTickBAChartBase::HideValueLabels() {
    for (CToolYValueWnd* w : {m_timeLabel, m_valueLabel})
        if (w && w->GetSafeHwnd()) w->ShowWindow(SW_HIDE);
}

void CTickBAChartBase::OnShowWindow(BOOL show, UINT status) {
    // The pane re-arms its drawing tool on the chart when it is the tool's.
    if (CTickPaneWnd* pane = FindHostTickPane(nullptr)) pane->OnChildShow(this, show);
    // Hiding a parent leaves the visible state of its children alone, so without this the labels
    // would reappear with the chart, still showing their old texts.
    if (!show) HideValueLabels();
    CTickChildWnd::OnShowWindow(show, status);
}

BOOL CTickBAChartBase::IsToolTarget() {
    CTickPaneWnd* pane = FindHostTickPane(nullptr);
    // FindHostTickPane may find no pane; the chart is then no target and mouse moves are not
    // passed to the tool.
    return pane && pane->GetToolTarget() == this ? TRUE : FALSE;
}

void CTickBAChartBase::OnLButtonDown(UINT flags, CPoint point) {
    CToolMgr* mgr = GetToolMgr();
    if (!mgr) return;
    // The pane takes the chart as its tool target and the press goes on to
    // the tool as it stands (not restarted on the newest item first).
    TakeToolTarget();
    // The call names CToolPaneBase and not CTickChildWnd, unlike the other mouse handlers here.
    // Without a tool manager the press is dropped before this point.
    CToolPaneBase::OnLButtonDown(flags, point);
}

void CTickBAChartBase::OnMouseMove(UINT flags, CPoint point) {
    CTickChildWnd::OnMouseMove(flags, point);
    // Moves steer the tool only while this chart is the pane's target, so crossing the other chart
    // does not drag the tool along.
    if (IsToolTarget()) RouteMouseToTool(WM_MOUSEMOVE, flags, point);
}

void CTickBAChartBase::OnLButtonDblClk(UINT flags, CPoint point) {
    if (InPlotForDblClk(point)) {
        // The data window tool on or off, for the tick pane or for the
        // window that holds the chart's own host.
        CWnd* pane = GetParentPane();
        CWnd* target = dynamic_cast<CTickPaneWnd*>(pane) ? pane : (pane ? pane->GetParent() : nullptr);
        if (target) CInspectorCommand().Execute(target);
    }
    CTickChildWnd::OnLButtonDblClk(flags, point);
}

// ---- feeding the tool ----

void CTickBAChartBase::FeedToolLast(BOOL attach, BOOL onlyShown, BOOL endFlag) {
    // There are two ways in. With attach the tool is cancelled and attached anew; without it the
    // tool must already be on this chart, and onlyShown further requires that a value is being
    // shown. Either way the tool ends up on the newest item.
    CToolMgr* mgr = GetToolMgr();
    if (!mgr || m_items.empty()) return;
    if (attach) {
        CancelTool();
        const int area = GetToolArea();
        // The cancel has already happened here, so an area other than 0 or 1 leaves the chart
        // without an attached tool.
        if (area != 0 && area != 1) return;
        AttachTool();
    } else if (!mgr->IsToolOn(this) || (onlyShown && !m_valueShown)) {
        return;
    }
    const int area = GetToolArea();
    const int last = static_cast<int>(m_items.size()) - 1;
    const TickBAItem& item = m_items.back();
    // The tool stands on d in area 1 and on a otherwise. The item's key and index go with the
    // value, the same pair that AnchorToToolPoint checks later.
    const double value = area == 1 ? item.d : item.a;
    mgr->UpdateValue(this, TRUE, value, item.key, last);
    mgr->EndUpdate(this, endFlag);
    m_valueShown = TRUE;
}

void CTickBAChartBase::OnToolActivate(BOOL active) {
    if (active) FeedToolLast(TRUE, FALSE, TRUE);
}

// ---- host operations ----

BOOL CTickBAChartBase::GetAreaRect(RECT* out, int area) {
    if (!out) return FALSE;
    RECT r{};
    // Any area other than 0 or 1 is asked for as -1. The return value is not looked at; the
    // rectangle starts zeroed, so it stays empty if nothing is filled in, and the call still
    // returns TRUE.
    GetAreaGeometry(area == 0 || area == 1 ? area : -1, &r, nullptr, nullptr);
    *out = r;
    return TRUE;
}

BOOL CTickBAChartBase::GetAreaKey(int area, CString* out) {
    if (!out || (area != 0 && area != 1)) return FALSE;
    *out = area == 0 ? "0" : "1";
    return TRUE;
}

// The reverse of GetAreaKey. A null key is treated as an empty one and gives -1, like any unknown
// key.
int CTickBAChartBase::FindAreaByKey(const char* key, BOOL) {
    const CString k = key ? key : "";
    if (k == "0") return 0;
    if (k == "1") return 1;
    return -1;
}

int CTickBAChartBase::HitTestArea(POINT* pt, ChartAreaInfo* out, BOOL) {
    if (!pt) return -1;
    int hit = -1;
    // The first area that contains the point wins. PtInRect leaves out the right and bottom edges,
    // so a point on the border shared by two touching areas belongs to one of them only.
    for (int area = 0; area < 2 && hit < 0; ++area) {
        RECT r{};
        if (GetAreaGeometry(area, &r, nullptr, nullptr) && !Degenerate(r) && PtInRect(&r, *pt)) hit = area;
    }
    // The info is filled even for a miss, with hit at -1, so callers must go by the return value
    // and not by the filled structure.
    if (out) GetAreaInfo(hit, out);
    return hit;
}

BOOL CTickBAChartBase::GetAreaInfo(int area, ChartAreaInfo* out) {
    if (out) {
        RECT r{};
        GetAreaGeometry(area == 0 || area == 1 ? area : -1, &r, nullptr, nullptr);
        out->area = r;
        out->bars = r;
        out->frequency = AreaFrequency();
    }
    return TRUE;
}

bool CTickBAChartBase::ItemPoint(int index, double value, ToolPoint* out) const {
    if (!out || index < 0 || index >= static_cast<int>(m_items.size())) return false;
    const TickBAItem& it = m_items[static_cast<size_t>(index)];
    // FirstDrawn is not const, hence the cast in this const method.
    const int first = const_cast<CTickBAChartBase*>(this)->FirstDrawn();
    // barIndex counts from the first drawn item and timeKey from the start of m_items: with first
    // 30, index 35 gives barIndex 5 and timeKey 35. An item before the first drawn one gets a
    // negative barIndex. The other methods look items up by timeKey.
    out->barIndex = index - first;
    out->value = value;
    out->tradeDate = it.key;
    out->timeKey = index;
    // The item's c, a, b and d go into open, high, low and close in that order, and the casts drop
    // any fraction.
    out->open = static_cast<int>(it.c);
    out->high = static_cast<int>(it.a);
    out->low = static_cast<int>(it.b);
    out->close = static_cast<int>(it.d);
    return true;
}

BOOL CTickBAChartBase::PointToToolPoint(int area, POINT* pt, ToolPoint* out) {
    if (!pt || !out || m_items.empty()) return FALSE;
    RECT r{};
    double low = 0, high = 0;
    if (!GetAreaGeometry(area, &r, &low, &high)) return FALSE;
    const int n = static_cast<int>(m_items.size());
    // bestGap -1 means that nothing has been compared yet. If no item is drawn, the loop does not
    // run and best stays at the last item.
    int best = std::min(FirstDrawn(), n - 1), bestGap = -1;
    for (int i = std::max(FirstDrawn(), 0); i < n; ++i) {
        const int gap = std::abs(pt->x - ItemX(i));
        // The comparison is strict, so of two items equally near the earlier one is kept.
        if (bestGap < 0 || gap < bestGap) {
            best = i;
            bestGap = gap;
        }
    }
    // The point snaps to an item sideways only. Its value comes from the mouse's y on the area's
    // scale, not from the item's figures.
    return ItemPoint(best, YToValue(pt->y, low, high, r.top, r.bottom), out) ? TRUE : FALSE;
}

BOOL CTickBAChartBase::FormatValue(int, double value, CString* out) {
    if (!out || !GetStockKey()) return FALSE;
    *out = FormatBAValue(value, SymbolType(), true);
    return TRUE;
}

// The return value tells whether a position could be computed, inRange whether the point counts as
// on the chart. With 100 items and the first drawn at 60, index 40 returns TRUE but inRange FALSE;
// as an anchor the same index has inRange TRUE, so a figure can start left of the drawn part. On
// the opening chart an anchor beyond the items still gets a position, with inRange FALSE.
BOOL CTickBAChartBase::ToolPointToClient(int area, POINT* out, ToolPoint* in, BOOL anchor, BOOL* inRange) {
    if (inRange) *inRange = FALSE;
    if (!out || !in) return FALSE;
    RECT r{};
    double low = 0, high = 0;
    if (!GetAreaGeometry(area, &r, &low, &high)) return FALSE;
    const int index = in->timeKey;
    const int n = static_cast<int>(m_items.size());
    const bool within = index >= 0 && index < n;
    // The opening chart places an index beyond its days by its position
    // formula; the bid/ask chart only the minutes it has.
    if (!within && !(anchor && OpeningChart())) return FALSE;
    out->x = ItemX(index);
    out->y = ValueToY(in->value, low, high, r.top, r.bottom);
    if (inRange) *inRange = anchor ? within : (within && index >= FirstDrawn());
    return within || (anchor && OpeningChart()) ? TRUE : FALSE;
}

// Stricter than ToolPointToClient: it succeeds only for an item that is drawn, although out may be
// filled even when it returns FALSE.
BOOL CTickBAChartBase::ToolPointToPoint(int area, ToolPoint* in, POINT* out) {
    BOOL inRange = FALSE;
    if (!ToolPointToClient(area, out, in, FALSE, &inRange)) return FALSE;
    return inRange;
}

BOOL CTickBAChartBase::AnchorToToolPoint(int, int, int key, int index, double value, ToolPoint* out,
                                         BOOL* inRange) {
    if (inRange) *inRange = FALSE;
    if (!out || index < 0 || index >= static_cast<int>(m_items.size())) return FALSE;
    // The index alone is not enough, since items may have moved within the list. If the item there
    // now has another key, the anchor is refused and out stays untouched.
    if (m_items[static_cast<size_t>(index)].key != key) return FALSE;
    ItemPoint(index, value, out);
    if (inRange) *inRange = index >= FirstDrawn() ? TRUE : FALSE;
    return TRUE;
}

// Keeps to the given area: with across FALSE a step past an edge stops at the end of that area's
// scale.
BOOL CTickBAChartBase::MoveToolPoint(int area, ToolPoint* in, ToolPoint* out, int indexStep, int yStep) {
    return StepToolPoint(area, in, out, indexStep, yStep, FALSE, nullptr);
}

BOOL CTickBAChartBase::MoveToolPointAcross(int area, ToolPoint* in, ToolPoint* out, int indexStep, int yStep,
                                           ToolStepArea* where) {
    return StepToolPoint(area, in, out, indexStep, yStep, TRUE, where);
}

// A step counts items sideways and pixels vertically, with a positive yStep going down. On a scale
// of 0 to 100 between y 10 and 110, the value 50 stands at y 60; a yStep of 5 gives y 65 and the
// value 45. out is a plain copy of in until the step succeeds, so it is usable after a FALSE as
// well.
BOOL CTickBAChartBase::StepToolPoint(int area, ToolPoint* in, ToolPoint* out, int indexStep, int yStep, BOOL across,
                                     ToolStepArea* where) {
    if (where) *where = ToolStepArea{area, FALSE, FALSE};
    if (!in || !out) return FALSE;
    *out = *in;
    const int index = in->timeKey + indexStep;
    const int n = static_cast<int>(m_items.size());
    // The step may not leave the drawn items on either side; it is refused, not clamped.
    if (index < FirstDrawn() || index >= n) return FALSE;
    RECT r{};
    double low = 0, high = 0;
    if (!GetAreaGeometry(area, &r, &low, &high)) return FALSE;
    const int y = ValueToY(in->value, low, high, r.top, r.bottom) + yStep;
    double value = YToValue(y, low, high, r.top, r.bottom);
    int reached = area;
    bool below = false, above = false;
    // Only a vertical step leaves its area: a point on an edge moved
    // sideways stays where it is.
    if (across && yStep > 0 && value <= low) {
        reached = std::min(area + 1, 1);
        below = true;
    } else if (across && yStep < 0 && value >= high) {
        reached = std::max(area - 1, 0);
        above = true;
    }
    if (reached != area) {
        // The same y is read again on the new area's scale, so the point goes on from where it was
        // on screen. A y that has not yet reached the new area gives the nearer end of its scale.
        // A neighbour with no size refuses the step.
        if (!GetAreaGeometry(reached, &r, &low, &high) || Degenerate(r)) return FALSE;
        value = YToValue(y, low, high, r.top, r.bottom);
    }
    ItemPoint(index, value, out);
    // Marks the value as shown, which FeedToolLast asks about when called with onlyShown.
    OnToolObjectSelect(reached, AreaFrequency(), out->tradeDate, index, value);
    if (where) *where = ToolStepArea{reached, below ? TRUE : FALSE, above ? TRUE : FALSE};
    return TRUE;
}

// Tests that the item at this index still has the key the point was taken with. The scroll
// position plays no part, so an item left of the drawn range passes too.
BOOL CTickBAChartBase::IsToolPointVisible(ToolPoint* pt, int, int) {
    if (!pt || pt->timeKey < 0 || pt->timeKey >= static_cast<int>(m_items.size())) return FALSE;
    return m_items[static_cast<size_t>(pt->timeKey)].key == pt->tradeDate ? TRUE : FALSE;
}

void CTickBAChartBase::FormatToolPoint(int, ToolPoint* pt, CString* out) {
    if (pt && out) *out = GetStatusText(*pt);
}

CFont* CTickBAChartBase::GetToolValueFont() {
    CFontRef* font = SmallDigitFont();
    return font ? font->GetFont() : nullptr;
}

void CTickBAChartBase::OnToolObjectSelect(int, int, int date, int time, double) {
    // The bid/ask chart accepts any selection as shown; the opening chart only one whose index and
    // date still match an item.
    if (!OpeningChart()) {
        m_valueShown = TRUE;
        return;
    }
    if (time >= 0 && time < static_cast<int>(m_items.size()) && m_items[static_cast<size_t>(time)].key == date)
        m_valueShown = TRUE;
}

int CTickBAChartBase::InspectAt(int, const ToolPoint& pt, InspectItem* items, int max) {
    return GetDataWindowRows(pt, items, max);
}

int CTickBAChartBase::GetDataWindowRows(const ToolPoint& pt, InspectItem* items, int max) {
    CStockKey* key = GetStockKey();
    CColorSet* scheme = GetColorScheme();
    if (!key || !scheme || !items || max <= 0) return 0;
    // The inner max keeps the clamp's bounds in order while the list is empty; the check for that
    // comes one line later.
    const int index = std::clamp(pt.timeKey, 0, std::max(static_cast<int>(m_items.size()) - 1, 0));
    if (m_items.empty()) return 0;
    const TickBAItem& it = m_items[static_cast<size_t>(index)];
    const int type = SymbolType();
    const CString unit = CStrUtil::LoadResourceString(UnitStringOf(type));
    int count = 0;
    auto add = [&](const CString& label, const CString& value, int entry) {
        // Once the caller's array is full, further rows are dropped, so count never passes max.
        if (count >= max) return;
        items[count].Label = label;
        items[count].Value = value;
        items[count].Color = scheme->GetColor(entry);
        ++count;
    };
    add(CStrUtil::LoadResourceString(kStrName), key->GetName(), 21);
    add(CStrUtil::LoadResourceString(kStrTime), KeyText(it.key, false), 21);
    std::vector<UINT> labels;
    std::vector<int> colours, which;
    ValueRows(labels, colours, which);
    for (size_t i = 0; i < labels.size(); ++i) {
        // ValueRows has to fill its three lists in step, and each entry of which must be 0 to 3,
        // because it picks one of these four values unchecked.
        const double values[4] = {it.a, it.b, it.c, it.d};
        CString text = FormatBAValue(values[which[i]], type, false);
        // Here the shown difference is taken from the rounded a and b, so that the rows agree with
        // each other. With a 126000 and b 34000 the rows read 13 and 3 and this one 10, while a d
        // of 92000 would have been printed as 9.
        if (which[i] == 3 && type == 2 && !OpeningChart()) {
            const double a = std::atof(FormatBAValue(it.a, type, false).GetString());
            const double b = std::atof(FormatBAValue(it.b, type, false).GetString());
            char buf[64];
            std::snprintf(buf, sizeof buf, "%.f", a - b);
            text = buf;
        }
        add(CStrUtil::LoadResourceString(labels[i]), text + unit, colours[i]);
    }
    return count;
}

CString CTickBAChartBase::GetStatusText(const ToolPoint& pt) {
    CStockKey* key = GetStockKey();
    if (!key || m_items.empty()) return CString();
    // An index outside the list is clamped to its nearest end, so a point from a longer list
    // describes the last item.
    const int index = std::clamp(pt.timeKey, 0, static_cast<int>(m_items.size()) - 1);
    const TickBAItem& it = m_items[static_cast<size_t>(index)];
    const int type = SymbolType();
    const CString unit = CStrUtil::LoadResourceString(UnitStringOf(type));
    CString text = key->GetName() + " " + KeyText(it.key, false);
    std::vector<UINT> labels;
    std::vector<int> colours, which;
    ValueRows(labels, colours, which);
    const double values[4] = {it.a, it.b, it.c, it.d};
    for (size_t i = 0; i < labels.size(); ++i)
        text += " " + CStrUtil::LoadResourceString(labels[i]) + ":" + FormatBAValue(values[which[i]], type, false) + unit;
    return text;
}

void CTickBAChartBase::ShowValueCaption(double value, int area, const ToolPoint& pt, COLORREF, BOOL show) {
    // Only these two conditions hide the labels. When something needed further down is missing,
    // the method returns and leaves them as they are.
    if (!show || area < 0) {
        HideValueLabels();
        return;
    }
    CFontRef* fontRef = SmallDigitFont();
    CFont* font = fontRef ? fontRef->GetFont() : nullptr;
    RECT r{};
    double low = 0, high = 0;
    if (!font || !m_timeLabel || !m_valueLabel || !m_timeLabel->GetSafeHwnd() || !m_valueLabel->GetSafeHwnd() ||
        !GetAreaGeometry(area, &r, &low, &high) || Degenerate(r) || m_items.empty())
        return;
    const int index = std::clamp(pt.timeKey, 0, static_cast<int>(m_items.size()) - 1);
    const RECT strip = TimeStrip();
    const CString timeText = KeyText(m_items[static_cast<size_t>(index)].key, true);
    const CString valueText = FormatBAValue(value, SymbolType(), true);
    m_timeLabel->SetColorSet(GetColorScheme());
    m_valueLabel->SetColorSet(GetColorScheme());
    m_timeLabel->SetWindowText(timeText);
    m_valueLabel->SetWindowText(valueText);
    RECT unused{};
    m_timeLabel->CalcTextRect(font, &unused);   // also the font each label paints with
    m_valueLabel->CalcTextRect(font, &unused);
    // Measured in the chart's DC: a hidden label of no size measures nothing.
    CClientDC dc(this);
    const CSize ts = fontRef->CalcTextSize(&dc, timeText), vs = fontRef->CalcTextSize(&dc, valueText);
    // The 4 added pixels leave a small margin beside the text.
    const int tw = static_cast<int>(ts.cx) + 4, th = static_cast<int>(ts.cy);
    const int vw = static_cast<int>(vs.cx) + 4, vh = static_cast<int>(vs.cy);
    int tx = ItemX(index) - tw / 2;
    // Centred on the item, then pushed inside the strip: with a strip from 0 to 300 and a width of
    // 40, an item at x 295 gives 275, which becomes 260. The left bound is applied last, so a
    // label wider than the strip starts at its left edge.
    tx = std::max(static_cast<int>(strip.left), std::min(tx, static_cast<int>(strip.right) - tw));
    int vy = ValueToY(value, low, high, r.top, r.bottom) - vh / 2;
    // The same rule vertically: near an edge the label stays within the area and is no longer
    // centred on the value.
    vy = std::max(static_cast<int>(r.top), std::min(vy, static_cast<int>(r.bottom) - vh));
    // wndTop puts the label above its sibling windows, and SWP_NOACTIVATE keeps it from being
    // activated while the mouse moves.
    m_timeLabel->SetWindowPos(&CWnd::wndTop, tx, strip.top, tw, th, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    m_valueLabel->SetWindowPos(&CWnd::wndTop, ValueStripLeft(), vy, vw, vh, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    m_timeLabel->Invalidate(TRUE);
    m_valueLabel->Invalidate(TRUE);
    UpdateWindow();
}
