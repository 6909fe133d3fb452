// The data bar of the main frame and the frame it floats in: the
// column layouts of the items, the frame's place beside the chart, the
// answers to the frame's sizing and the painting of the cells.
#include "chart/databar.h"

#include "pages/view/frametools.h"
#include "common/base/appwnd.h"
#include "chart/toolmgr.h"
#include "chart/toolpanebase.h"
#include "common/paint/colorset.h"
#include "dizi/fontref.h"
#include "ridaravir/drawfunc.h"
#include "win32/monitor.h"
#include "resources/strings.h"
#include "win32/wnddc.h"

#include <algorithm>
#include <new>

// Shows label and value pairs in a floating frame that keeps out of the way of the chart point
// being read. ShowInspect takes the items, measures them into a list of layouts from one column
// upward, and places the frame; the sizing code picks from the same list and DoPaint draws the
// current entry. Two flags link these steps: m_bSizeDirty makes the next size query reset the
// scroll bar, and m_bSizeChanged makes the next paint start over. Metrics must be computed before
// layouts, and the frame is laid out away from its final place before it is moved there.
BEGIN_MESSAGE_MAP(CInspectBar, CDialogBar)
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_WM_VSCROLL()
    ON_WM_WINDOWPOSCHANGED()
    ON_MESSAGE(CInspectBar::kHideUnlessOwnerMsg, OnHideUnlessOwner)
    ON_MESSAGE(CInspectBar::kRepaintMsg, OnRepaint)
END_MESSAGE_MAP()

namespace {

constexpr int kFarAway = 3000;      // where the frame waits while it is laid out
constexpr int kScreenSpare = 50;    // height a layout leaves free on the screen
constexpr int kFollowSlack = 8;     // cursor distance from the frame's edges that moves it
constexpr int kFrameExtra = 16;     // the frame's width beyond its window for placement

CString ValueWithMark(const InspectItem& item) { return item.Value + item.Mark; }

// Shared edges count as inside, so a frame placed exactly in a corner passes.
bool Inside(const RECT& r, const RECT& outer) {
    return r.left >= outer.left && r.top >= outer.top && r.right <= outer.right && r.bottom <= outer.bottom;
}

// IntersectRect yields an empty result for rectangles that only touch, so a frame flush against
// the main window counts as outside it.
bool Apart(const RECT& r, const RECT& other) {
    RECT x;
    return !IntersectRect(&x, &r, &other);
}

} // namespace

CInspectBar::CInspectBar() = default;
CInspectBar::~CInspectBar() = default;

// ---- creation ----

BOOL CInspectBar::Create(CFrameWnd* frame, UINT captionId, UINT barId, const CFontSet& fonts) {
    if (!frame || !CDialogBar::Create(frame, kTemplateId, kBarStyle, barId)) return FALSE;
    SetWindowText(CStrUtil::LoadResourceString(captionId));
    // Docking style 0 keeps the bar floating: it cannot be docked to any side of the main frame.
    EnableDocking(0);
    CRuntimeClass* oldClass = frame->m_pFloatingFrameClass;
    // FloatControlBar creates its frame from this class pointer. It is swapped only for this call
    // and put back at once, so that other bars keep their usual floating frame.
    frame->m_pFloatingFrameClass = RUNTIME_CLASS(CInspectFrame);
    m_pDockFrame = frame->FloatControlBar(this, CPoint(kFarAway, kFarAway), kFloatStyle);
    frame->m_pFloatingFrameClass = oldClass;
    frame->ShowControlBar(this, FALSE, FALSE);
    // The frame was created far away so that it would not flash up; now that the bar is hidden it
    // can return to the origin.
    if (m_pDockFrame)
        m_pDockFrame->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOZORDER);
    if (!m_scrollBar.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, RECT{}, this, kScrollBarId)) return FALSE;
    m_scrollBar.ShowWindow(SW_HIDE);
    ModifyStyleEx(0, WS_EX_TRANSPARENT);
    m_fontSet = fonts;
    // m_fontSetGood holds the last font set that produced layouts; BuildWithFallback updates it on
    // success.
    m_fontSetGood = fonts;
    m_cxScroll = ::GetSystemMetrics(SM_CXVSCROLL);
    return TRUE;
}

// ---- metrics and layouts ----

CFontRef* CInspectBar::TextFont() {
    CFontRef* font = nullptr;
    if (!g_pFontMgr || !g_pFontMgr->GetTextFont(m_fontSet.GetSize(), &font)) return nullptr;
    return font;
}

// The returned function keeps both pointers, so it must not outlive `dc` or `font`. Callers select
// the font into `dc` before they use it.
CInspectBar::Measure CInspectBar::MeasureWith(CDC* dc, CFontRef* font) {
    return [dc, font](const CString& text) -> int {
        if (text.IsEmpty()) return 0;
        return static_cast<int>(font->CalcTextSizeCached(dc, text).cx);
    };
}

bool CInspectBar::CalcMetrics() {
    CFontRef* font = TextFont();
    if (!font) return false;
    // The gap between label and value equals the row height, so it scales with the font. The
    // minimum of 1 keeps rows from collapsing.
    m_nRowHeight = m_nGap = std::max(font->GetHeight(), 1);
    m_nMargin = 2;
    return true;
}

// Tries every column count and keeps the layouts that fit the screen, so the result may be empty.
// Items run down the columns: item i of column j is j * rows + k. The kept entries have strictly
// falling row counts and heights, which ChooseLayout relies on.
std::vector<InspectLayout> CInspectBar::CalcLayouts(const std::vector<InspectItem>& items, const Measure& measure,
                                                    int rowHeight, int margin, int gap, SIZE screen) {
    std::vector<InspectLayout> kept;
    const int count = static_cast<int>(items.size());
    for (int c = 1; c <= count; ++c) {
        // Rounds up. Five items give 5, 3, 2, 2 and 1 rows for one to five columns; the fourth is
        // skipped as it would only add an emptier column to the two-row layout.
        const int rows = (count + c - 1) / c;
        if (!kept.empty() && kept.back().Rows == rows) continue;
        InspectLayout l;
        l.Rows = rows;
        l.Cols = c;
        // Two margins per column and three for the borders. With margin 2, gap 16, a label of 50
        // and a value of 30, one column is 10 + 50 + 16 + 32 = 108 wide. DoPaint advances by the
        // same amounts, so the two must change together.
        int width = (2 * c + 3) * margin;
        for (int j = 0; j < c; ++j) {
            int lw = 0, vw = 0;
            for (int k = 0; k < rows; ++k) {
                const int i = j * rows + k;
                // The last column may be short, so its widths come from the items it really has.
                if (i >= count) break;
                lw = std::max(lw, measure(items[static_cast<size_t>(i)].Label));
                vw = std::max(vw, measure(ValueWithMark(items[static_cast<size_t>(i)])));
            }
            vw += margin;
            l.ColumnWidths.emplace_back(lw, vw);
            width += lw + gap + vw;
        }
        l.Width = width;
        // One margin between rows and the rest for the borders: five rows of 16 with margin 2 are
        // 80 + 18 = 98 high.
        l.Height = rows * rowHeight + (rows + 4) * margin;
        if (l.Height <= screen.cy - kScreenSpare && l.Width <= screen.cx) kept.push_back(std::move(l));
    }
    return kept;
}

// Compares only the widest label and the widest value, and only for growth. A widest value going
// from 40 to 44 needs new layouts; one going from 40 to 36 does not, so the frame does not resize
// with every reading.
bool CInspectBar::NeedsRelayout(const std::vector<InspectItem>& current, const InspectItem* items, int count,
                                const Measure& measure) {
    int oldLabel = 0, oldValue = 0, newLabel = 0, newValue = 0;
    for (const InspectItem& i : current) {
        oldLabel = std::max(oldLabel, measure(i.Label));
        oldValue = std::max(oldValue, measure(ValueWithMark(i)));
    }
    for (int k = 0; items && k < count; ++k) {
        newLabel = std::max(newLabel, measure(items[k].Label));
        newValue = std::max(newValue, measure(ValueWithMark(items[k])));
    }
    return newLabel > oldLabel || newValue > oldValue;
}

// Needs the metrics from CalcMetrics. The old layouts are replaced only when at least one new one
// fits; on failure the bar keeps its former layouts and size.
bool CInspectBar::BuildLayouts() {
    CFontRef* font = TextFont();
    if (!font || m_items.empty()) return false;
    CWindowDC dc(this);
    CFont* old = dc.SelectObject(font->GetFont());
    const SIZE screen{dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES)};
    std::vector<InspectLayout> layouts =
        CalcLayouts(m_items, MeasureWith(&dc, font), m_nRowHeight, m_nMargin, m_nGap, screen);
    dc.SelectObject(old);
    if (layouts.empty()) return false;
    m_layouts = std::move(layouts);
    // The first entry is the one with the fewest columns, so a rebuilt bar starts out tall and
    // narrow.
    m_nCurLayout = 0;
    m_cxSize = m_layouts[0].Width;
    m_cySize = m_layouts[0].Height;
    return true;
}

// Tries the current font first. If no layout fits and m_bFallbackFont allows it, the fallback size
// is set and metrics and layouts are computed again.
bool CInspectBar::BuildWithFallback() {
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (attempt > 0) {
            if (!m_bFallbackFont) return false;
            m_fontSet.SetSize(kFallbackFontSize);
        }
        if (CalcMetrics() && BuildLayouts()) {
            m_fontSetGood = m_fontSet;
            return true;
        }
    }
    return false;
}

// Measures against m_items, so it has to run before the new items are copied over them.
bool CInspectBar::ItemsNeedRelayout(const InspectItem* items, int count) {
    CFontRef* font = TextFont();
    if (!font) return false;
    CWindowDC dc(this);
    CFont* old = dc.SelectObject(font->GetFont());
    const bool need = NeedsRelayout(m_items, items, count, MeasureWith(&dc, font));
    dc.SelectObject(old);
    return need;
}

// ---- placement ----

// The first candidate that fits wins: a frame fits when it lies on the
// monitor's work area, wholly inside or wholly outside the main window, and,
// for the candidates inside the chart or the main window, off the cursor's
// column. Beside the chart (left top, left bottom, right top, right bottom)
// and above or below it (left, right) come first, beside first for a frame
// taller than wide; then the chart's own corners, the main window's corners
// and those corners tested against the frame's present rectangle. Nothing
// fits: the main window's top-left corner.
CPoint CInspectBar::CalcPlacement(const RECT& c, const RECT& f, const RECT& m, const RECT& current, SIZE size,
                                  int pointX) {
    const int w = size.cx, h = size.cy;
    auto fits = [&](int x, int y, const RECT& main, bool avoidPoint) {
        const RECT r{x, y, x + w, y + h};
        // Wholly inside or wholly outside the main window, and on the
        // monitor: a frame beyond the work area would not be seen.
        if (!(Inside(r, main) || Apart(r, main))) return false;
        if (!Inside(r, m)) return false;
        if (x < 0 || y < 0) return false;
        // Both edges count: a frame at x = 100 with width 200 is refused for a point anywhere from
        // 100 to 300.
        return !(avoidPoint && pointX >= x && pointX <= x + w);
    };
    using Step = std::vector<POINT>;
    // With the chart at {400,100,900,500}, a main window of {0,0,1000,800} inside the work area
    // and a frame of 200 x 300, the first candidate is (200,100). It lies within the main window
    // and ends exactly at the chart's left edge, so it wins.
    const Step beside{{c.left - w, c.top}, {c.left - w, c.bottom - h}, {c.right, c.top}, {c.right, c.bottom - h}};
    const Step around{{c.left, c.top - h}, {c.right - w, c.top - h}, {c.left, c.bottom}, {c.right - w, c.bottom}};
    const Step inChart{{c.left, c.top}, {c.left, c.bottom - h}, {c.right - w, c.top}, {c.right - w, c.bottom - h}};
    const Step inMain{{f.left, f.top}, {f.left, f.bottom - h}, {f.right - w, f.top}, {f.right - w, f.bottom - h}};
    struct Pass {
        const Step* step;
        const RECT* main;
        bool avoidPoint;
    };
    // The first two passes need no test against the cursor because their frames lie outside the
    // chart; the later ones may cover it.
    const Pass passes[] = {
        {w < h ? &beside : &around, &f, false}, {w < h ? &around : &beside, &f, false}, {&inChart, &f, true},
        {&inMain, &f, true},                    {&inMain, &current, true},
    };
    for (const Pass& p : passes)
        for (const POINT& at : *p.step)
            if (fits(at.x, at.y, *p.main, p.avoidPoint)) return CPoint(at);
    return CPoint(f.left, f.top);
}

CPoint CInspectBar::PlaceFrame(CWnd* chart, POINT screenPoint) {
    if (!chart || !chart->GetSafeHwnd() || !m_pDockFrame) return CPoint(0, 0);
    CRect c, f, current;
    chart->GetWindowRect(&c);
    m_pDockFrame->GetWindowRect(&current);
    CWnd* site = m_pDockSite;
    auto* mdi = dynamic_cast<CMDIFrameWnd*>(site);
    // The main window's rectangle is the MDI client area where there is one, so the frame stays
    // clear of toolbars and menus; otherwise it is the whole site, or the chart itself without a
    // site.
    if (mdi && mdi->m_hWndMDIClient) ::GetWindowRect(mdi->m_hWndMDIClient, &f);
    else if (site && site->GetSafeHwnd()) site->GetWindowRect(&f);
    else f = c;
    // Stays in force if the monitor cannot be queried, so placement then keeps to the main window.
    RECT m = f;
    if (HMONITOR monitor = ::MonitorFromRect(&f, MONITOR_DEFAULTTONEAREST)) {
        MONITORINFO info{};
        info.cbSize = sizeof info;
        if (::GetMonitorInfo(monitor, &info)) m = info.rcWork;
    }
    const SIZE size{current.Width() + kFrameExtra, current.Height()};
    return CalcPlacement(c, f, m, current, size, screenPoint.x);
}

// With `away` the frame goes to its waiting place and `at` is ignored. Without `show` the move
// also hides the frame.
void CInspectBar::MoveFrame(CPoint at, BOOL show, bool away) {
    if (!m_pDockFrame || !m_pDockFrame->GetSafeHwnd()) return;
    const UINT flags = SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER | (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW);
    // SetWindowPos sends its position messages before it returns, so the flag is up for exactly
    // the messages this move causes.
    m_pDockFrame->m_bMovingByCode = TRUE;
    m_pDockFrame->SetWindowPos(nullptr, away ? kFarAway : at.x, away ? kFarAway : at.y, 0, 0, flags);
    m_pDockFrame->m_bMovingByCode = FALSE;
    // The position is read back from the window, since the system may have placed it differently
    // from what was asked.
    CRect placed;
    m_pDockFrame->GetWindowRect(&placed);
    m_pDockFrame->m_ptPlaced = placed.TopLeft();
}

// ---- the data window tool's entry ----

void CInspectBar::ShowInspect(CWnd* chart, const ToolPoint& pt, int ownerKey, int area, int count,
                              const InspectItem* items, BOOL follow, BOOL show) {
    if (!GetSafeHwnd() || !m_pDockFrame || !chart || count <= 0 || !items) return;
    // Visibility and rectangle are read before anything moves the frame, as the steps below use
    // the old place to decide on the new one.
    const bool wasVisible = m_pDockFrame->IsWindowVisible() != FALSE;
    CRect old;
    m_pDockFrame->GetWindowRect(&old);
    // The screen position of the chosen point.
    POINT screen{};
    ToolPoint p = pt;
    // If the chart cannot map the point, the cursor position stands in for it.
    if (auto* host = dynamic_cast<CToolPaneBase*>(chart); !host || !host->ToolPointToPoint(area, &p, &screen))
        ::GetCursorPos(&screen);
    else
        chart->ClientToScreen(&screen);
    CFrameWnd* site = m_pDockSite;

    if (chart != m_pOwner || count != GetCount() || ownerKey != m_nOwnerKey) {
        // A new shape: new layouts and a new place.
        const bool grew = !m_items.empty() && ItemsNeedRelayout(items, count);
        // Without the memory for the items or the layouts the call is
        // abandoned and the bar forgets its owner.
        try {
            m_items.assign(items, items + count);
            m_point = pt;
            m_nOwnerKey = ownerKey;
            m_pOwner = chart;
            if (!BuildWithFallback() && m_layouts.empty()) {
                m_pOwner = nullptr;
                return;
            }
        } catch (const std::bad_alloc&) {
            m_pOwner = nullptr;
            return;
        }
        // The next CalcDynamicLayout query for the current size clears this flag and hides the
        // scroll bar.
        m_bSizeDirty = true;
        m_pDockFrame->RecalcLayout();
        MoveFrame(CPoint(), show, true);
        ShowWindow(SW_SHOWNA);
        if (site) site->RecalcLayout();
        CRect chartRect;
        chart->GetWindowRect(&chartRect);
        CPoint at;
        // The frame keeps its place only if it was visible, its texts did not grow, it lay wholly
        // inside the chart and the point is not in its columns. In any other case a new place is
        // sought.
        if (!wasVisible || grew || !Inside(old, chartRect)) at = PlaceFrame(chart, screen);
        else if (screen.x < old.left || screen.x > old.right) at = old.TopLeft();
        else at = PlaceFrame(chart, screen);
        MoveFrame(at, show, false);
        Invalidate(FALSE);
        UpdateWindow();
        return;
    }
    // With an unchanged owner, key and count, a hidden frame stays hidden and its values are not
    // updated.
    if (!wasVisible) return;
    m_point = pt;
    m_nOwnerKey = ownerKey;
    const bool relayout = ItemsNeedRelayout(items, count);
    // The branch above has taken every call with a different count, so the items fit into m_items
    // exactly.
    std::copy(items, items + count, m_items.begin());
    if (relayout) {
        try {
            BuildWithFallback();
        } catch (const std::bad_alloc&) {
            m_pOwner = nullptr;
            return;
        }
        m_bSizeDirty = true;
        m_pDockFrame->RecalcLayout();
        MoveFrame(CPoint(), show, true);
        ShowWindow(SW_SHOWNA);
        if (site) site->RecalcLayout();
        // With the frame from 100 to 300 the limits are 92 and 308: a point at 91 leaves the
        // resized frame where it was, one at 92 has a new place sought.
        const bool farOut = screen.x < old.left - kFollowSlack || screen.x > old.right + kFollowSlack;
        MoveFrame(farOut ? old.TopLeft() : PlaceFrame(chart, screen), show, false);
    } else if (follow && screen.x >= old.left - kFollowSlack && screen.x <= old.right + kFollowSlack) {
        const CPoint at = PlaceFrame(chart, screen);
        if (at != old.TopLeft()) {
            MoveFrame(at, show, false);
            // Repaints the part of the chart the frame has just uncovered at once, so no trail is
            // left while the point is dragged.
            chart->UpdateWindow();
        }
    }
    // Only the cells are redrawn, without erasing, so the border does not flicker with each
    // reading. Margin 2 takes 4 pixels off each side, and a visible scroll bar is left out too.
    CRect items_;
    GetClientRect(&items_);
    items_.DeflateRect(2 * m_nMargin, 2 * m_nMargin);
    if (m_bScrollShown) items_.right -= m_cxScroll;
    InvalidateRect(&items_, FALSE);
    UpdateWindow();
}

// ---- the frame's sizing ----

int CInspectBar::ChooseLayout(const std::vector<InspectLayout>& layouts, int length, bool byHeight) {
    if (layouts.empty()) return -1;
    const int n = static_cast<int>(layouts.size());
    if (byHeight) {
        for (int i = 0; i < n; ++i)
            if (layouts[static_cast<size_t>(i)].Height <= length) return i;
        return n - 1;
    }
    if (layouts[0].Width >= length) return 0;
    int chosen = 0;
    // Stops at the first layout wider than `length`. Widths 108, 200 and 290 give index 1 for 250.
    for (int i = 0; i < n && layouts[static_cast<size_t>(i)].Width <= length; ++i) chosen = i;
    return chosen;
}

// Answers the size queries of the docking code. Docked queries get the default size, a query for
// the last used size gets the current one, and a drag picks the layout closest to the dragged
// length.
CSize CInspectBar::CalcDynamicLayout(int length, DWORD mode) {
    if (mode & (LM_HORZDOCK | LM_VERTDOCK)) {
        CSize size = m_sizeDefault;
        // 32767 is the usual MFC value for a bar that stretches along the whole side.
        if (mode & LM_STRETCH) (mode & LM_HORZ ? size.cx : size.cy) = 32767;
        return size;
    }
    if (mode & LM_MRUWIDTH) {
        if (m_bSizeDirty) {
            m_bSizeDirty = false;
            if (m_scrollBar.GetSafeHwnd()) m_scrollBar.ShowWindow(SW_HIDE);
            m_bScrollShown = false;
        }
        return CSize(m_cxSize, m_cySize);
    }
    // LM_LENGTHY says that `length` is a height; without it, it is a width.
    const int chosen = ChooseLayout(m_layouts, length, (mode & LM_LENGTHY) != 0);
    if (chosen < 0) return CSize(m_cxSize, m_cySize);
    m_nCurLayout = chosen;
    m_cxSize = m_layouts[static_cast<size_t>(chosen)].Width;
    m_cySize = m_layouts[static_cast<size_t>(chosen)].Height;
    // Makes the next DoPaint ask for one more full repaint instead of drawing at once.
    m_bSizeChanged = true;
    return CSize(m_cxSize, m_cySize);
}

// ---- painting ----

CColorSet* CInspectBar::Colors() {
    // The scheme of the chart whose values are shown.
    CWnd* owner = m_pOwner && m_pOwner->GetSafeHwnd() ? m_pOwner : nullptr;
    if (auto* host = dynamic_cast<CToolPaneBase*>(owner))
        if (CColorSet* colors = host->GetToolColorSet()) return colors;
    // Without a live owner window the bar's own scheme is used.
    return GetColorSetOfWnd(owner ? owner : this);
}

// "U" and "D" draw an arrow and "N" an equals sign; any other mark draws nothing.
void CInspectBar::DrawMark(CDC* dc, const CString& mark, COLORREF, int x, const RECT& cell, int rightEdge) {
    CColorSet* colors = Colors();
    if (!colors || mark.IsEmpty()) return;
    // The arrow takes the size of the mark's letter, which the layout already reserved because it
    // measures value and mark together.
    const CSize size = dc->GetTextExtent(mark);
    const int height = cell.bottom - cell.top;
    if (mark == "U" || mark == "D") {
        const bool up = mark == "U";
        CDrawFunc::DrawArrow(dc, up ? 1 : 0, colors->GetColor(up ? 28 : 29), x, cell.top, size.cx, size.cy, height);
    } else if (mark == "N") {
        RECT r{x, cell.top, rightEdge, cell.bottom};
        const COLORREF oldText = dc->SetTextColor(colors->GetColor(21));
        const int oldMode = dc->SetBkMode(TRANSPARENT);
        dc->DrawText(CString("="), &r, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        dc->SetBkMode(oldMode);
        dc->SetTextColor(oldText);
    }
}

void CInspectBar::DoPaint(CDC* dc) {
    if (!dc || m_items.empty() || m_layouts.empty()) return;
    if (m_bSizeChanged) {
        m_bSizeChanged = false;
        Invalidate(FALSE);
        return;
    }
    CFontRef* font = TextFont();
    CColorSet* colors = Colors();
    if (!font || !colors) return;
    // Clamped because a rebuilt list can be shorter than the one the index was chosen from.
    const InspectLayout& l = m_layouts[static_cast<size_t>(std::clamp(m_nCurLayout, 0, static_cast<int>(m_layouts.size()) - 1))];
    CFont* oldFont = dc->SelectObject(font->GetFont());
    const COLORREF back = colors->GetColor(20);
    const COLORREF oldBack = dc->SetBkColor(back);
    const COLORREF oldText = dc->GetTextColor();
    const int m = m_nMargin, rh = m_nRowHeight, gap = m_nGap;
    // Half a digit's width separates the value from its mark.
    const int nine = static_cast<int>(dc->GetTextExtent(CString("9")).cx);
    int x = 0;
    const int count = GetCount();
    for (int j = 0; j < l.Cols && j < static_cast<int>(l.ColumnWidths.size()); ++j) {
        const int lw = l.ColumnWidths[static_cast<size_t>(j)].first, vw = l.ColumnWidths[static_cast<size_t>(j)].second;
        for (int r = 0; r < l.Rows; ++r) {
            const int i = j * l.Rows + r;
            // With rows of 16 and margin 2, row 2 starts at 32 + 8 = 40.
            const int y = r * rh + (r + 2) * m;
            const int x0 = x + 2 * m;
            // Label and value rectangles meet at the middle of the gap, and each reaches down to
            // the next row. Their opaque backgrounds thus cover the old text without a separate
            // erase.
            const RECT labelRect{x0 - m / 2, y - m / 2, x0 + lw + gap / 2, y + m + rh};
            const RECT valueRect{x0 + lw + gap / 2, y - m / 2, x0 + lw + gap + vw + 3 * m / 2 + 1, y + m + rh};
            if (i >= count) {
                // Cells past the last item are filled too, or values from an earlier reading would
                // remain there.
                dc->FillSolidRect(&labelRect, back);
                dc->FillSolidRect(&valueRect, back);
                continue;
            }
            const InspectItem& item = m_items[static_cast<size_t>(i)];
            dc->SetTextColor(item.Color);
            dc->SetBkColor(back);
            dc->ExtTextOut(x0, y, ETO_OPAQUE, &labelRect, item.Label, nullptr);
            dc->ExtTextOut(x0 + lw + gap, y, ETO_OPAQUE, &valueRect, item.Value, nullptr);
            const int markX = x0 + lw + gap + static_cast<int>(dc->GetTextExtent(item.Value).cx) + nine / 2;
            DrawMark(dc, item.Mark, item.Color, markX, RECT{markX, y, valueRect.right, y + rh}, valueRect.right);
        }
        // Must match the width per column in CalcLayouts; otherwise the last column would miss the
        // frame's edge.
        x += lw + 2 * m + gap + vw;
    }
    CRect client;
    GetClientRect(&client);
    client.DeflateRect(m, m);
    // The edge is drawn last because the cells' backgrounds may reach into it.
    dc->DrawEdge(&client, EDGE_SUNKEN, BF_RECT);
    dc->SetTextColor(oldText);
    dc->SetBkColor(oldBack);
    dc->SelectObject(oldFont);
}

// ---- messages ----

void CInspectBar::OnPaint() {
    CPaintDC dc(this);
    DoPaint(&dc);
}

void CInspectBar::OnSize(UINT type, int cx, int cy) {
    CDialogBar::OnSize(type, cx, cy);
    // A minimised or collapsed window has no area to fill.
    if (cx <= 0 || cy <= 0) return;
    CClientDC dc(this);
    dc.FillSolidRect(0, 0, cx, cy, ::GetSysColor(COLOR_BTNFACE));
}

void CInspectBar::OnVScroll(UINT, UINT, CScrollBar*) {}

void CInspectBar::OnWindowPosChanged(WINDOWPOS* pos) {
    CDialogBar::OnWindowPosChanged(pos);
    if (!pos || !(pos->flags & SWP_HIDEWINDOW)) return;
    // A hidden bar forgets what it showed: the next ShowInspect starts anew.
    m_items.clear();
    m_point = ToolPoint{};
    m_pOwner = nullptr;
    m_nOwnerKey = kHiddenOwnerKey;
}

// The pointer in lParam is only compared and never followed, so it need not refer to a living
// window.
LRESULT CInspectBar::OnHideUnlessOwner(WPARAM, LPARAM lParam) {
    auto* chart = reinterpret_cast<CWnd*>(lParam);
    if (chart != m_pOwner && m_pDockSite) m_pDockSite->ShowControlBar(this, FALSE, FALSE);
    return 0;
}

LRESULT CInspectBar::OnRepaint(WPARAM, LPARAM) {
    Invalidate(FALSE);
    return 0;
}

// ---- the frame ----

IMPLEMENT_DYNCREATE(CInspectFrame, CMiniDockFrameWnd)

BEGIN_MESSAGE_MAP(CInspectFrame, CMiniDockFrameWnd)
    ON_WM_NCHITTEST()
    ON_WM_CLOSE()
END_MESSAGE_MAP()

CInspectFrame::CInspectFrame() = default;

// The side edges answer as caption, so dragging them moves the frame instead of resizing it; the
// corners keep their own codes and still size it.
LRESULT CInspectFrame::OnNcHitTest(CPoint point) {
    const LRESULT hit = CWnd::OnNcHitTest(point);
    switch (hit) {
    case HTLEFT:
    case HTRIGHT:
    case HTTOP:
    case HTBOTTOM: return HTCAPTION;
    default: return hit;
    }
}

void CInspectFrame::OnClose() {
    // Closing the frame puts the data window tool away; the frame stays for the
    // next reading.
    auto* main = dynamic_cast<IFrameTools*>(m_pDockSite);
    if (CToolMgr* tools = main ? main->GetToolMgr() : nullptr) {
        // The running tool is cancelled on its pane before the current tool is reset, while the
        // manager still knows which tool that is.
        if (CToolPaneBase* pane = tools->GetToolPane()) tools->CancelTool(pane);
        tools->SetCurrentTool(0);
    }
    // The main frame hides the bar and tells the active pane that the
    // inspector is off.
    if (main) main->HideToolOptionBar(TRUE);
    // Hides the bar here if the main frame has not done so already. A frame without a bar has
    // nothing to hide through the docking code, so it hides itself.
    if (m_pBar && m_pBar->GetSafeHwnd() && m_pBar->IsWindowVisible() && m_pDockSite)
        m_pDockSite->ShowControlBar(m_pBar, FALSE, FALSE);
    else if (!m_pBar) ShowWindow(SW_HIDE);
}
