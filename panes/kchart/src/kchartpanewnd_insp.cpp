// The K-line chart pane's inspect panel: when it is shown, where it lies,
// what it shows, and the splitter between it and the chart.
#include "panes/kchart/kchartpanewnd.h"

#include "chart/commenttool.h"
#include "chart/kchartmodedata.h"
#include "chart/tachartwnd.h"
#include "chart/taindicator.h"
#include "chart/tadataseries.h"
#include "chart/taobj.h"
#include "pages/records/tatoolpoint.h"
#include "chart/toolmgr.h"
#include "pages/records/pagerecord.h"
#include "common/base/appwnd.h"
#include "pages/view/frametools.h"
#include "pages/view/paneframe.h"
#include "pages/view/pagesplitwnd.h"
#include "pages/view/pageviewwnd.h"
#include "common/base/sysparam.h"
#include "common/symbol/symbolinput.h"
#include "panes/kchart/inspwnd.h"
#include "qvstock/qvstock.h"
#include "win32/wnddc.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// The same types as HasNoSubCharts in the edit commands. For them IsInspectPanelShown answers no
// before any setting is looked at.
bool HasOwnWindowKind(int type) { return type == 3 || type == 4 || type == 6; }

// Rows an indicator lists in the inspector: the legend entries it writes
// (its shown title lines; none where it has no legend for the symbol, one
// more where a candle legend leads with the symbol).
int ShownLineCount(CTAIndicator& ind) {
    // The engine writes four strings per entry through the cursor, so the buffer must hold the
    // largest possible legend: one entry per title line and one for the leading symbol. Three
    // title lines need (3 + 1) * 4 = 16 strings; an indicator without title lines still gets room
    // for two entries.
    std::vector<CString> e(static_cast<size_t>(std::max(ind.GetTitleLineCount(), 1) + 1) * 4);
    CString* cursor = e.data();
    // A negative answer counts as no rows, so the sums in BuildInspectGroups cannot shrink.
    return std::max(ind.GetLegendEntries(-1, 0, &cursor, TRUE), 0);
}

// Rows lie flat in the vector, four strings each: label, value, colour, mark. Row 2 is strings 8
// to 11. There is no range check, so the caller must have made sure that the row exists.
InspectItem ItemOfRow(const std::vector<CString>& rows, size_t row) {
    InspectItem item;
    item.Label = rows[row * 4];
    item.Value = rows[row * 4 + 1];
    // The colour comes as decimal text; an empty text gives 0, which is black.
    item.Color = static_cast<COLORREF>(std::strtoul(rows[row * 4 + 2].GetString(), nullptr, 10));
    item.Mark = rows[row * 4 + 3];
    return item;
}

// The order counts too: the same rectangles in another order are a change.
bool SameRects(const std::vector<RECT>& a, const std::vector<RECT>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].left != b[i].left || a[i].top != b[i].top || a[i].right != b[i].right || a[i].bottom != b[i].bottom)
            return false;
    return true;
}

bool SameGroups(const std::vector<InspectGroup>& a, const std::vector<InspectGroup>& b) {
    if (a.size() != b.size()) return false;
    for (size_t g = 0; g < a.size(); ++g) {
        if (a[g].Items.size() != b[g].Items.size()) return false;
        for (size_t i = 0; i < a[g].Items.size(); ++i) {
            const InspectItem& x = a[g].Items[i];
            const InspectItem& y = b[g].Items[i];
            // A changed colour or mark alone makes the groups differ, even when the texts are
            // equal.
            if (x.Label != y.Label || x.Value != y.Value || x.Color != y.Color || x.Mark != y.Mark) return false;
        }
    }
    return true;
}

} // namespace

// ---- shown or hidden, and where ----

BOOL CKChartPaneWnd::IsInspectPanelShown() {
    CKChartModeData* data = GetChartModeData();
    const int type = data ? data->GetMainChartType(data->GetFreqType()) : m_chartType;
    if (HasOwnWindowKind(type)) return FALSE;
    // The chart's own fixed setting wins over the system setting and the page's layout tested
    // below it.
    if (data && data->GetFixedShowInspectWnd()) return TRUE;
    if (!g_pSysParam || !g_pSysParam->GetSingleFrameDockingInspect()) return FALSE;
    CPageViewWnd* view = GetPageView();
    CPageRecord* page = view ? view->GetPageRecord() : nullptr;
    if (!page) return FALSE;
    // Alone on its page, or the active pane of a page showing one area.
    if (page->GetAreaCount() == 1) return TRUE;
    if (view->GetActivePane() != this) return FALSE;
    CPageSplitWnd* split = view->GetCurrentSplit();
    // The conditional covers the whole "or": either a current split with a single area or a zoomed
    // page is enough.
    return (split && split->GetAreaCount() == 1) || page->GetZoom() ? TRUE : FALSE;
}

// Takes the panel and its splitter off the left of r, so the caller can give what remains to the
// chart. A hidden panel leaves r as it came.
void CKChartPaneWnd::LayoutInspectPanel(CRect& r) {
    if (!m_inspect->GetSafeHwnd()) return;
    // The old place is kept because both the old and the new strip have to be repainted at the
    // end.
    const CRect oldSplitter = m_splitter;
    if (IsInspectPanelShown()) {
        CKChartModeData* data = GetChartModeData();
        // A negative stored width would turn the panel's rectangle inside out, so it counts as
        // zero.
        const int w = std::max(0, data ? data->GetInspWndWidth() : kDefaultInspectWidth);
        m_inspect->MoveWindow(CRect(r.left, r.top, r.left + w, r.bottom), TRUE);
        m_inspect->ShowWindow(SW_SHOW);
        // The splitter starts where the panel ends: with r.left 0 and a width of 150 it begins at
        // 150, and the chart begins kSplitterWidth further right.
        m_splitter = CRect(r.left + w, r.top, r.left + w + kSplitterWidth, r.bottom);
        // A pane narrower than its panel keeps an empty chart, never an
        // inverted one.
        r.left = std::min(r.left + w + kSplitterWidth, r.right);
    } else {
        // An empty splitter is also the sign for the mouse handlers that there is nothing to drag.
        m_splitter.SetRectEmpty();
        m_inspect->MoveWindow(CRect(0, 0, 0, 0), FALSE);
        m_inspect->ShowWindow(SW_HIDE);
    }
    InvalidateRect(&oldSplitter, TRUE);
    InvalidateRect(&m_splitter, TRUE);
    // The main frame's inspection bar and the panel take turns: on the
    // page's active area the bar shows while the inspector is the current
    // tool, the panel is hidden and the pane has a symbol.
    CPaneFrame* frame = GetPaneFrame();
    IFrameTools* tools = GetFrameToolsOfWnd(this);
    CControlBar* bar = tools ? tools->GetToolOptionBar() : nullptr;
    auto* main = dynamic_cast<CFrameWnd*>(GetMainFrameOfWnd(this));
    if (frame && frame->IsActiveFrame() && bar && bar->GetSafeHwnd() && main) {
        CToolMgr* mgr = GetToolMgr();
        const BOOL show = mgr && mgr->GetCurrentToolID() == CToolMgr::kInspector && !IsInspectPanelShown() && m_key;
        // Both sides are plain TRUE or FALSE here, so they can be compared directly, and the main
        // frame is asked only when the bar's visibility has to change.
        if ((bar->IsWindowVisible() ? TRUE : FALSE) != show) main->ShowControlBar(bar, show, FALSE);
    }
}

// ---- what it shows ----

BOOL CKChartPaneWnd::BuildInspectGroups(CTAChartWnd* chart, CStockKey* key, const ToolPoint& pt,
                                        std::vector<InspectGroup>* out) {
    if (!out) return FALSE;
    // Clearing first means that every later FALSE return leaves the list empty. UpdateInspectPanel
    // relies on this: it ignores the result and shows whatever groups there are.
    out->clear();
    CTAObj* engine = chart ? chart->GetEngine() : nullptr;
    if (!engine || !key) return FALSE;
    // Adjusted weeks and months of these symbols have no values to show:
    // the panel stays empty.
    if (key->GetSymbolType() == 6 && key->GetSubType() == 1 && (chart->GetFreq() == 12 || chart->GetFreq() == 13))
        return FALSE;
    std::vector<CString> rows;
    // Area -1: the values of the bar without the value under the cursor.
    const int written = engine->GetInspectorRows(key, -1, pt, &rows, true);
    // Each row needs its four strings, which ItemOfRow reads without checking.
    if (written <= 0 || rows.size() < static_cast<size_t>(written) * 4) return FALSE;

    std::vector<int> mainLines;
    std::vector<int> subLines;
    // The engine returns one total for all rows. The indicators' rows are counted separately, so
    // that what is left over must belong to the bar itself.
    int indicatorRows = 0;
    for (const auto& ind : engine->GetMainIndicators()) {
        mainLines.push_back(ShownLineCount(*ind));
        indicatorRows += mainLines.back();
    }
    // Sub charts by their area: an area whose indicator could not be made
    // has no rows but keeps its number.
    std::vector<int> subAreas;
    for (int area = 1; area <= engine->GetSubChartCount(); ++area) {
        CTAIndicator* ind = engine->GetSubChartIndicator(area);
        if (!ind) continue;
        subAreas.push_back(area);
        subLines.push_back(ShownLineCount(*ind));
        indicatorRows += subLines.back();
    }
    // The bar's rows: the date, the time (intraday), the symbol, open, high,
    // low, close, the change and its percentage.
    const int barRows = written - indicatorRows;
    if (barRows < 8) return FALSE;
    const int timeRows = barRows - 8;

    // The rows are read strictly in the order written but dealt out to two groups: the head gets
    // the symbol, the change and the percentage, the bar group gets the date, time, prices and the
    // main chart's indicator lines.
    InspectGroup head;
    InspectGroup bar;
    head.Id = 0;
    bar.Id = 1;
    size_t row = 0;
    bar.Items.push_back(ItemOfRow(rows, row++));                        // date
    for (int i = 0; i < timeRows; ++i) bar.Items.push_back(ItemOfRow(rows, row++));
    InspectItem symbol = ItemOfRow(rows, row++);
    symbol.Label = GetSymbolCaption(key->GetID());                      // the header: the symbol alone
    symbol.Value.Empty();
    head.Items.push_back(symbol);
    for (int i = 0; i < 4; ++i) {
        // Prices read as prices, without the sign of a change.
        InspectItem price = ItemOfRow(rows, row++);
        // "+12.5" becomes "12.5"; a lone "+" is kept, as there would be nothing left to show.
        if (price.Value.GetLength() > 1 && price.Value[0] == '+') price.Value = price.Value.Mid(1);
        bar.Items.push_back(price);
    }
    while (row < static_cast<size_t>(barRows)) head.Items.push_back(ItemOfRow(rows, row++));
    // The row counter now stands at the first indicator row. The counts must be used up in the
    // order they were collected, or values would land under the wrong indicator.
    for (int n : mainLines)
        for (int i = 0; i < n; ++i) bar.Items.push_back(ItemOfRow(rows, row++));
    out->push_back(std::move(head));
    out->push_back(std::move(bar));

    // subLines and subAreas were filled together, so k names the same sub chart in both.
    for (size_t k = 0; k < subLines.size(); ++k) {
        InspectGroup sub;
        // Ids 0 and 1 are the head and the bar, so area 1 gets 2. If area 2 has no indicator, area
        // 3 still gets 4.
        sub.Id = subAreas[k] + 1;
        InspectItem title;
        // The pointer was tested when the area was added to subAreas, so it can be dereferenced
        // here.
        CTAIndicator& ind = *engine->GetSubChartIndicator(subAreas[k]);
        // The indicator's own entry heads its group; one that has none is
        // headed by its line names.
        CString entry[4];
        // The call may move the cursor on; entry itself still points to the four strings that are
        // read afterwards.
        CString* cursor = entry;
        if (ind.GetInspectEntries(&cursor) > 0 && !entry[0].IsEmpty()) {
            title.Label = entry[0];
            title.Value = entry[1];
            title.Color = static_cast<COLORREF>(std::strtoul(entry[2].GetString(), nullptr, 10));
        } else {
            for (int line = 0; line < std::max(ind.GetTitleLineCount(), 1); ++line) {
                // Hidden and unnamed lines are skipped and the others joined with a space: with
                // lines K, D and J and D hidden, the title is "K J".
                if (!ind.IsLineShown(line) || ind.GetLineName(line).IsEmpty()) continue;
                if (!title.Label.IsEmpty()) title.Label += " ";
                title.Label += ind.GetLineName(line);
            }
            // With no entry to give a colour, the title takes that of the symbol, the first item
            // of the head group pushed above.
            title.Color = out->front().Items.front().Color;
        }
        sub.Items.push_back(title);
        for (int i = 0; i < subLines[k]; ++i) sub.Items.push_back(ItemOfRow(rows, row++));
        out->push_back(std::move(sub));
    }
    return TRUE;
}

BOOL CKChartPaneWnd::IsChartInspectShown() {
    // The style bit tells whether the panel itself is meant to be visible. IsWindowVisible would
    // also be false while a parent is hidden.
    return m_inspect->GetSafeHwnd() && (m_inspect->GetStyle() & WS_VISIBLE) && IsInspectPanelShown() ? TRUE : FALSE;
}

void CKChartPaneWnd::SetChartInspectAreas(BOOL mainShown, const std::vector<RECT>& areas) {
    if (!m_inspect->GetSafeHwnd() || !m_chart || !m_chart->GetSafeHwnd()) return;
    // The chart's areas in the panel's coordinates.
    std::vector<RECT> mapped;
    for (RECT r : areas) {
        // Mapping changes the rectangle in place, so it is done on a copy and the caller's areas
        // stay in chart coordinates.
        CRect a(r);
        m_chart->MapWindowPoints(m_inspect.get(), &a);
        mapped.push_back(a);
    }
    m_inspect->SetShowMainValues(mainShown != FALSE);
    m_inspect->SetAreas(mapped);
}

void CKChartPaneWnd::SetChartInspectValues(const std::vector<InspectGroup>& groups) {
    if (!m_inspect->GetSafeHwnd()) return;
    m_inspect->SetGroups(groups);
    m_inspect->Invalidate(FALSE);
    // The panel paints at once instead of waiting for its next paint message.
    m_inspect->UpdateWindow();
}

bool CKChartPaneWnd::InspectSource::operator==(const InspectSource& o) const {
    // The bars are compared byte by byte, so padding counts too. A difference there costs no more
    // than reading the same values again.
    return chart == o.chart && revision == o.revision && groupsChanges == o.groupsChanges && bars == o.bars &&
           shownIndex == o.shownIndex && std::memcmp(&shown, &o.shown, sizeof shown) == 0 &&
           std::memcmp(&newest, &o.newest, sizeof newest) == 0;
}

void CKChartPaneWnd::UpdateInspectPanel(bool onlyWhenChanged) {
    // A hidden panel is not kept up to date, so no values are read for it.
    if (!m_inspect->GetSafeHwnd() || !(m_inspect->GetStyle() & WS_VISIBLE)) return;
    auto* chart = dynamic_cast<CTAChartWnd*>(m_chart);
    if (!chart || !chart->GetSafeHwnd()) return;
    // The areas, in the panel's coordinates.
    std::vector<RECT> areas;
    for (int i = 0; i < chart->GetAreaCount(); ++i) {
        CRect a = chart->GetAreaRect(i);
        // Areas without any extent are left out, so the panel is given only those that take up
        // room.
        if (a.IsRectEmpty()) continue;
        chart->MapWindowPoints(m_inspect.get(), &a);
        areas.push_back(a);
    }
    const bool mainShown = GetChartModeData() && GetChartModeData()->GetMainChartType(GetChartFreq()) != 5;
    // Both comparisons must come before the setters below, which overwrite the panel's old state.
    const bool areasChanged = !SameRects(areas, m_inspect->GetAreaRects()) || mainShown != m_inspect->IsShowMainValues();
    m_inspect->SetShowMainValues(mainShown);
    // With no areas to show, the panel keeps the ones it had.
    if (!areas.empty()) m_inspect->SetAreas(areas);
    // The data inspector on this chart keeps the values of the bar it
    // chose.
    if (CToolMgr* tools = GetToolMgr();
        tools && tools->GetCurrentToolID() == CToolMgr::kInspector && tools->IsToolOn(chart)) {
        // Only the geometry is refreshed here; the groups are left as the inspector set them.
        if (areasChanged) m_inspect->Invalidate(FALSE);
        return;
    }

    // What the values are read from: the same as last time (and nothing
    // fed by the quote) reads the same values again.
    CTAObj* engine = chart->GetEngine();
    InspectSource source;
    bool sourceKnown = false;
    // With an instant series the source stays unknown, so the shortcut below is not taken and the
    // values are read anew.
    if (engine && !engine->HasInstantSeries()) {
        const std::vector<QVHistData>& bars = engine->GetCachedBars();
        source.chart = chart;
        source.revision = chart->GetDataRevision();
        source.bars = bars.size();
        // The index of the last bar in view: a lead of 100 with 50 bars shown gives 149. It
        // differs from the newest bar when the chart is scrolled back, so both bars are part of
        // the source.
        if (auto price = engine->GetPriceSeries()) source.shownIndex = price->GetLead() + price->GetShown() - 1;
        // An index outside the cached bars leaves the shown bar at its initial value.
        if (source.shownIndex >= 0 && source.shownIndex < static_cast<int>(bars.size()))
            source.shown = bars[static_cast<size_t>(source.shownIndex)];
        if (!bars.empty()) source.newest = bars.back();
        sourceKnown = true;
    }
    if (onlyWhenChanged && !areasChanged && sourceKnown && m_inspectSourceValid) {
        // The panel's change count is part of the source, so groups put there in the meantime by
        // InspectAt or SetChartInspectValues are noticed although the chart's data is the same.
        source.groupsChanges = m_inspect->GetGroupsChangeCount();
        if (source == m_inspectSource) return;
    }

    // The newest shown bar.
    std::vector<InspectGroup> groups;
    int close = 0, date = 0, timeKey = 0;
    ToolPoint pt;
    int hasRange = 0;
    // If any of these steps fails the groups stay empty, and the panel is cleared rather than left
    // with old values.
    if (m_key && engine && engine->GetLastBarInfo(m_key, &close, &date, &timeKey, true) &&
        engine->FindToolPoint(m_key, true, date, timeKey, close, &pt, &hasRange))
        BuildInspectGroups(chart, m_key, pt, &groups);
    // Unchanged values in unchanged areas are not set again, which saves a repaint.
    if (areasChanged || !SameGroups(groups, m_inspect->GetGroups())) {
        m_inspect->SetGroups(groups);
        m_inspect->Invalidate(FALSE);
    }
    // The count is read after SetGroups, so this method's own update is not taken for a foreign
    // change the next time.
    source.groupsChanges = m_inspect->GetGroupsChangeCount();
    m_inspectSource = source;
    m_inspectSourceValid = sourceKnown;
}

BOOL CKChartPaneWnd::InspectAt(POINT chartPoint) {
    auto* chart = dynamic_cast<CTAChartWnd*>(m_chart);
    CTAObj* engine = chart ? chart->GetEngine() : nullptr;
    if (!engine || !m_key || !m_inspect->GetSafeHwnd() || !(m_inspect->GetStyle() & WS_VISIBLE)) return FALSE;
    ToolPoint pt;
    bool beyond = false;
    // A point that finds no bar, or lies beyond the bars, returns FALSE and leaves the panel's
    // values standing.
    if (!engine->GetPointAt(m_key, 0, chart->GetAreaRect(0), chartPoint.x, chartPoint.y, &pt, &beyond) || beyond)
        return FALSE;
    std::vector<InspectGroup> groups;
    if (!BuildInspectGroups(chart, m_key, pt, &groups)) return FALSE;
    m_inspect->SetGroups(groups);
    m_inspect->Invalidate(FALSE);
    m_inspect->UpdateWindow();
    return TRUE;
}

// ---- the splitter ----

CRect CKChartPaneWnd::ClampSplitterBar(const CRect& client, const CRect& bar, int x) {
    const int width = bar.Width();
    CRect out(x, bar.top, x + width, bar.bottom);
    // The left edge is held first and the right limit second, so in a client too narrow for both
    // the limit of one third wins.
    if (out.left < client.left + kMinInspectEdge) out.OffsetRect(client.left + kMinInspectEdge - out.left, 0);
    // In a client from 0 to 900 the limit is 300. A bar 4 wide dragged to x = 500 would end at
    // 504, so it is moved back by 204 and lies from 296 to 300.
    const int limit = client.left + client.Width() / 3;
    if (out.right > limit) out.OffsetRect(limit - out.right, 0);
    return out;
}

void CKChartPaneWnd::InvertSplitter(const CRect& bar) {
    if (bar.IsRectEmpty()) return;
    CClientDC dc(this);
    CBrush brush;
    brush.CreateSolidBrush(RGB(128, 128, 128));
    CBrush* old = dc.SelectObject(&brush);
    // PATINVERT combines the brush with the screen by exclusive or, so drawing the same bar twice
    // restores the pixels. Each bar drawn has to be drawn once more, at the same place, to remove
    // it.
    dc.PatBlt(bar.left, bar.top, bar.Width(), bar.Height(), PATINVERT);
    // The old brush goes back before the local one is destroyed, since GDI does not delete an
    // object that is still selected.
    dc.SelectObject(old);
}

void CKChartPaneWnd::OnLButtonDown(UINT flags, CPoint point) {
    if (!IsReady() || m_splitter.IsRectEmpty() || !m_splitter.PtInRect(point)) {
        CPaneWnd::OnLButtonDown(flags, point);
        return;
    }
    // The capture brings the moves and the button release here even when the cursor leaves the
    // pane.
    SetCapture();
    ::SetCursor(::LoadCursor(nullptr, IDC_SIZEWE));
    m_splitDrag = TRUE;
    // The drag moves a copy; m_splitter keeps its place until the layout runs again.
    m_splitBar = m_splitter;
    InvertSplitter(m_splitBar);
}

void CKChartPaneWnd::OnMouseMove(UINT flags, CPoint point) {
    if (!m_splitDrag) {
        if (!m_splitter.IsRectEmpty() && m_splitter.PtInRect(point)) ::SetCursor(::LoadCursor(nullptr, IDC_SIZEWE));
        CPaneWnd::OnMouseMove(flags, point);
        return;
    }
    CRect client;
    GetClientRect(&client);
    // The old bar is erased before the position changes, as afterwards its place would be lost and
    // its trace would stay on the screen.
    InvertSplitter(m_splitBar);
    m_splitBar = ClampSplitterBar(client, m_splitBar, point.x);
    InvertSplitter(m_splitBar);
    ::SetCursor(::LoadCursor(nullptr, IDC_SIZEWE));
}

void CKChartPaneWnd::EndSplitterDrag(BOOL commit, int x) {
    // Without a drag nothing happens, so OnCancelMode can call this unconditionally.
    if (!m_splitDrag) return;
    CRect client;
    GetClientRect(&client);
    InvertSplitter(m_splitBar);
    // The flag is cleared before the capture is released, so a message sent by the release finds
    // no drag in progress.
    m_splitDrag = FALSE;
    if (GetCapture() == this) ReleaseCapture();
    if (!commit) return;
    // The release point may differ from the last move, so it is clamped again in the same way.
    m_splitBar = ClampSplitterBar(client, m_splitBar, x);
    CRect panel;
    m_inspect->GetWindowRect(&panel);
    ScreenToClient(&panel);
    if (CKChartModeData* data = GetChartModeData()) {
        // Both edges are in client coordinates: a panel starting at 0 with the bar at 220 gives a
        // width of 220, which LayoutInspectPanel reads back from the mode data.
        const int width = m_splitBar.left - panel.left;
        // A drag that ends where it began does not mark the page as modified.
        if (width != data->GetInspWndWidth()) {
            data->SetInspWndWidth(width);
            // The page keeps the new width when it is saved.
            SetPageModified(2);
        }
    }
    RelayoutClient(client);
}

void CKChartPaneWnd::OnLButtonUp(UINT flags, CPoint point) {
    if (m_splitDrag) EndSplitterDrag(TRUE, point.x);
    else CPaneWnd::OnLButtonUp(flags, point);
}

void CKChartPaneWnd::OnCancelMode() {
    // The bar is erased and the width stays as it was.
    EndSplitterDrag(FALSE, 0);
    CPaneWnd::OnCancelMode();
}

void CKChartPaneWnd::OnKillFocus(CWnd* newWnd) {
    CPaneWnd::OnKillFocus(newWnd);
    if (!m_chart || !m_chart->GetSafeHwnd() || !m_chart->IsToolTracking()) return;
    CToolMgr* tools = GetToolMgr();
    if (tools && tools->GetCurrentToolID() == CToolMgr::kComment) {
        auto comment = std::dynamic_pointer_cast<CCommentTool>(tools->GetCurrentTool());
        // Focus moving away while a comment is being edited does not end the tool, or the text
        // could not be finished.
        if (comment && comment->IsEditing()) return;
    }
    // The chart handles this message before SendMessage returns, so its own cancel handling comes
    // before CancelTool.
    m_chart->SendMessage(WM_CANCELMODE);
    m_chart->CancelTool();
    m_chart->Invalidate(FALSE);
}

BOOL CKChartPaneWnd::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
    // The message also reaches the parent for its child windows; those keep their own cursors.
    if (wnd == this && hitTest == HTCLIENT) {
        CPoint pt;
        ::GetCursorPos(&pt);
        // The message carries no position, so the cursor's screen position is read and converted.
        ScreenToClient(&pt);
        // During a drag the sizing cursor stays even when the mouse has run past the clamped bar.
        // Returning TRUE keeps the default handling from setting another one.
        if (m_splitDrag || (!m_splitter.IsRectEmpty() && m_splitter.PtInRect(pt))) {
            ::SetCursor(::LoadCursor(nullptr, IDC_SIZEWE));
            return TRUE;
        }
    }
    return CPaneWnd::OnSetCursor(wnd, hitTest, message);
}
