// The bid/ask pane's split window: the chart above the table.
#include "panes/bidask/bidasksplitwnd.h"

#include "common/base/appwnd.h"
#include "chart/toolmgr.h"
#include "common/paint/colorset.h"
#include "panes/bidask/bidaskchart.h"
#include "panes/bidask/bidaskmodedata.h"
#include "panes/bidask/bidaskpanewnd.h"
#include "panes/bidask/bidaskquotetable.h"

#include <algorithm>
#include <utility>

// When both parts exist, the chart is area 0 and the table area 1. GetTable, KeepOnly and
// CreateParts depend on that order, and AddPane restores it after a split.
IMPLEMENT_DYNCREATE(CBidAskSplitWnd, CPaneSplitWnd)

BEGIN_MESSAGE_MAP(CBidAskSplitWnd, CPaneSplitWnd)
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

BOOL CBidAskSplitWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    // OnEraseBkgnd fills the whole client area; clipping keeps that off the chart and the table.
    cs.style |= WS_CLIPCHILDREN;
    return CPaneSplitWnd::PreCreateWindow(cs);
}

CBidAskPaneWnd* CBidAskSplitWnd::GetPane() const
{
    return GetSafeHwnd() ? dynamic_cast<CBidAskPaneWnd*>(GetParent()) : nullptr;
}

CBidAskModeData* CBidAskSplitWnd::GetSettings() const
{
    CBidAskPaneWnd* pane = GetPane();
    return pane ? pane->GetSettings() : nullptr;
}

// Searches the areas by class and ignores the settings, so it finds a chart even while settings
// and areas differ, as they do in the middle of SetPanes. GetChart instead trusts the settings and
// looks only at area 0.
CBidAskChart* CBidAskSplitWnd::FindChart() const
{
    for (int i = 0; i < m_nAreaCount; ++i)
        if (auto* chart = dynamic_cast<CBidAskChart*>(GetAreaWnd(i)))
            return chart;
    return nullptr;
}

CBidAskQuoteTable* CBidAskSplitWnd::FindTable() const
{
    for (int i = 0; i < m_nAreaCount; ++i)
        if (auto* table = dynamic_cast<CBidAskQuoteTable*>(GetAreaWnd(i)))
            return table;
    return nullptr;
}

CBidAskChart* CBidAskSplitWnd::GetChart() const
{
    CBidAskModeData* settings = GetSettings();
    if (!settings || !settings->GetShowChart() || m_nAreaCount < 1)
        return nullptr;
    return dynamic_cast<CBidAskChart*>(GetAreaWnd(0));
}

CBidAskQuoteTable* CBidAskSplitWnd::GetTable() const
{
    CBidAskModeData* settings = GetSettings();
    if (!settings || !settings->GetShowTable())
        return nullptr;
    // The table moves up to area 0 when no chart is shown.
    const int index = settings->GetShowChart() ? 1 : 0;
    if (index >= m_nAreaCount)
        return nullptr;
    return dynamic_cast<CBidAskQuoteTable*>(GetAreaWnd(index));
}

BOOL CBidAskSplitWnd::CreateParts(int width, int height)
{
    CBidAskModeData* settings = GetSettings();
    if (!settings)
        return FALSE;
    int top = 1, down = 1;
    settings->GetSplitSizes(top, down);
    CPaneSplitArea layout;
    layout.SetBar(2);
    layout.SetMinSize(1);
    // The lower limit of 40 gives the layout room to divide even if the window is created with no
    // size.
    layout.SetSinglePane(std::max(width, 40), std::max(height, 40));
    const BOOL chart = settings->GetShowChart(), table = settings->GetShowTable();
    layout.SplitRows(TRUE, chart && table, top, down);
    m_nBorder = 1;
    // The first area gets the chart if it is shown, otherwise the table. The second entry matters
    // only when both are shown, and then it is the table.
    CRuntimeClass* classes[2] = {CBidAskPaneWnd::GetPartClass(chart ? 0 : 1), CBidAskPaneWnd::GetPartClass(1)};
    if (!CreatePanes(layout, nullptr, classes))
        return FALSE;
    RecalcLayout();
    return TRUE;
}

// Adds the second part to a window that has exactly one, and returns FALSE without splitting in
// any other state. Afterwards the heights follow the sizes kept in the settings.
BOOL CBidAskSplitWnd::AddPane(CRuntimeClass* cls)
{
    if (m_nAreaCount != 1 || !cls || !CanSplit(0, 1))
        return FALSE;
    // Has to be read before the split, while area 0 is still the only part.
    const bool wasTable = dynamic_cast<CBidAskQuoteTable*>(GetAreaWnd(0)) != nullptr;
    m_pNextPaneClass = cls;
    if (!Split(0, 1, nullptr))
        return FALSE;
    if (wasTable) {
        // the chart always comes first
        std::swap(m_pAreaWnd[0], m_pAreaWnd[1]);
        // The swap changes only the window pointers, so both windows still have to be moved to
        // their new areas.
        SetPaneWindowPos(0);
        SetPaneWindowPos(1);
    }
    // The new part takes the settings' share of the height.
    if (CBidAskModeData* settings = GetSettings()) {
        int top = 1, down = 1;
        settings->GetSplitSizes(top, down);
        CRect client;
        GetClientRect(&client);
        CPaneSplitArea layout;
        layout.SetBar(2);
        layout.SetMinSize(1);
        layout.SetSinglePane(std::max<int>(client.Width(), 40), std::max<int>(client.Height(), 40));
        layout.SplitRows(TRUE, TRUE, top, down);
        // The layout is replaced as a whole, so the tables are synchronised before the windows are
        // placed by it.
        m_area = layout;
        SyncTables();
        SetPaneWindowPos(0);
        SetPaneWindowPos(1);
        SaveLastArea();
    }
    Invalidate(FALSE);
    return TRUE;
}

// Takes 0 to keep the chart or 1 to keep the table. With fewer than two areas there is nothing to
// merge away and the call has no effect.
void CBidAskSplitWnd::KeepOnly(int keep)
{
    if (m_nAreaCount != 2)
        return;
    // The other part is merged away by its neighbour: the chart (area 0) by
    // the table below it, the table (area 1) by the chart above it.
    if (keep == 0)
        MergedBy(1, 2);
    else
        MergedBy(0, 3);
}

// Goes from the parts that exist to the parts that are wanted, then stores the choice and reloads
// what is left. To replace one part by the other, the new one is added before the old one is
// merged away, so the window is not left without an area.
void CBidAskSplitWnd::SetPanes(BOOL wantChart, BOOL wantTable, BOOL hasChart, BOOL hasTable)
{
    CBidAskModeData* settings = GetSettings();
    if (!settings)
        return;
    if (wantChart && !wantTable) {
        if (hasChart && hasTable)
            KeepOnly(0);
        else if (hasTable && !hasChart) {
            AddPane(CBidAskPaneWnd::GetPartClass(0));
            KeepOnly(0);
        }
        settings->SetShowTable(0);
        settings->SetShowChart(1);
    } else if (wantTable && !wantChart) {
        if (hasChart && hasTable)
            KeepOnly(1);
        else if (hasChart && !hasTable) {
            AddPane(CBidAskPaneWnd::GetPartClass(1));
            KeepOnly(1);
        }
        settings->SetShowChart(0);
        settings->SetShowTable(1);
    } else if (wantChart && wantTable) {
        if (!(hasChart && hasTable) && m_nAreaCount == 1)
            AddPane(CBidAskPaneWnd::GetPartClass(hasChart ? 1 : 0));
        settings->SetShowChart(1);
        settings->SetShowTable(1);
    } else {
        // The pane never shows nothing.
        settings->SetShowChart(hasChart);
        // With nothing wanted, the present parts stay as they are, and the table is switched on if
        // there is no chart.
        settings->SetShowTable(hasTable || !hasChart);
    }
    RefreshPanes();
    for (int i = 0; i < m_nAreaCount; ++i)
        if (CWnd* part = GetAreaWnd(i))
            part->Invalidate(FALSE);
}

// A null rect repaints the whole part. While the page is in its split state the request is only
// noted on the pane, and nothing is invalidated here.
void CBidAskSplitWnd::RepaintPart(CWnd* part, const RECT* rect)
{
    if (!part || !part->GetSafeHwnd())
        return;
    CBidAskPaneWnd* pane = GetPane();
    if (pane && pane->GetPageSplitState()) {
        pane->SetRepaintPending(TRUE);
        return;
    }
    part->InvalidateRect(rect, TRUE);
}

// Kinds 1 and 3 reset both parts completely, whatever the show settings say. Kinds 4 to 6 update
// only parts that are switched on, and other kinds are ignored.
void CBidAskSplitWnd::OnQuoteNotify(int kind)
{
    CBidAskModeData* settings = GetSettings();
    if (!settings)
        return;
    CBidAskQuoteTable* table = FindTable();
    CBidAskChart* chart = FindChart();
    switch (kind) {
    case 1:
    case 3:
        if (table) {
            table->ResetToNewest();
            RepaintPart(table);
        }
        if (chart) {
            chart->UpdateToolValue(FALSE, 0, 0, 0);
            chart->RecalcSeries();
            chart->ResetDrawing();
            RepaintPart(chart);
            chart->EndInspector();
        }
        break;
    case 4:
    case 5:
    case 6:
        if (settings->GetShowTable() && table) {
            // Kind 6 starts the table afresh at the newest row. Kinds 4 and 5 go through
            // OnNewTicks, which leaves a reader who has scrolled back where they are.
            if (kind == 6) {
                table->ResetToNewest();
                RepaintPart(table);
            } else {
                RECT dirty{};
                table->OnNewTicks(&dirty);
                RepaintPart(table, &dirty);
            }
        }
        if (settings->GetShowChart() && chart) {
            RECT dirty{};
            // The chart decides from the kind whether anything changed, and no repaint is asked
            // for if it returns FALSE.
            if (chart->GetDirtyRect(kind, &dirty))
                RepaintPart(chart, &dirty);
        }
        break;
    default:
        break;
    }
}

// Reloads both parts after a change of layout or rows. The table also reads its data sets again,
// which RefreshAll does not ask for.
void CBidAskSplitWnd::RefreshPanes()
{
    if (CBidAskQuoteTable* table = FindTable()) {
        table->ResetToNewest();
        table->Invalidate(FALSE);
    }
    if (CBidAskChart* chart = FindChart()) {
        chart->RecalcSeries();
        chart->ResetDrawing();
        chart->Invalidate(FALSE);
    }
}

void CBidAskSplitWnd::RefreshAll()
{
    if (CBidAskQuoteTable* table = FindTable()) {
        table->ScrollToNewest();
        table->Invalidate(FALSE);
    }
    if (CBidAskChart* chart = FindChart()) {
        chart->RecalcSeries();
        // Besides keeping the table's data sets, this is what sets RefreshAll apart from
        // RefreshPanes: the inspector is refreshed too.
        chart->RefreshInspector();
        chart->ResetDrawing();
        chart->Invalidate(FALSE);
    }
}

void CBidAskSplitWnd::RefreshAndFeed()
{
    if (CBidAskQuoteTable* table = FindTable())
        table->ResetToNewest();
    if (CBidAskChart* chart = FindChart()) {
        chart->RecalcSeries();
        chart->ResetDrawing();
        ToolPoint latest{};
        // The tool is fed only if there is a latest point; otherwise latest would still hold
        // zeros.
        if (chart->GetLatestPoint(&latest)) {
            chart->UpdateToolValue(TRUE, latest.value, latest.tradeDate, latest.timeKey);
            chart->EndToolUpdate(TRUE);
            chart->SetFollowLatest(TRUE);
        }
    }
    for (int i = 0; i < m_nAreaCount; ++i)
        if (CWnd* part = GetAreaWnd(i); part && part->GetSafeHwnd()) {
            part->Invalidate(FALSE);
            // Paints at once instead of waiting for the next WM_PAINT, so the new state is on
            // screen when the call returns.
            part->UpdateWindow();
        }
}

void CBidAskSplitWnd::ResetCharts()
{
    if (CBidAskChart* chart = FindChart()) {
        chart->UpdateToolValue(FALSE, 0, 0, 0);
        chart->RecalcSeries();
        chart->ResetDrawing();
        chart->Invalidate(FALSE);
        chart->EndInspector();
    }
}

void CBidAskSplitWnd::OnRowsCleared()
{
    CBidAskModeData* settings = GetSettings();
    // Pending paints are carried out first, before the table and chart are reset below.
    for (int i = 0; i < m_nAreaCount; ++i)
        if (CWnd* part = GetAreaWnd(i); part && part->GetSafeHwnd())
            part->UpdateWindow();
    if (CBidAskQuoteTable* table = FindTable()) {
        table->ResetToNewest();
        table->Invalidate(FALSE);
    }
    CBidAskChart* chart = FindChart();
    CToolMgr* tools = chart ? chart->GetToolMgr() : nullptr;
    // With a tool active, its value and the inspector have to be cleared as well, which
    // ResetCharts does. Otherwise it is enough to compute the series again.
    if (chart && settings && settings->GetShowChart() && tools && tools->IsToolOn(chart))
        ResetCharts();
    else if (chart) {
        chart->RecalcSeries();
        chart->ResetDrawing();
        chart->Invalidate(FALSE);
    }
}

// The order matters: the rows are cleared, the parts drop what they derived from them, and only
// then are the rows built again. The closing RefreshPanes makes the parts pick up the new rows.
void CBidAskSplitWnd::OnRefresh()
{
    if (CBidAskPaneWnd* pane = GetPane()) {
        pane->ClearRows();
        OnRowsCleared();
        pane->RebuildRows();
    }
    RefreshPanes();
}

void CBidAskSplitWnd::OnColorChange()
{
    if (CBidAskChart* chart = FindChart())
        chart->OnColorChange();
    if (CBidAskQuoteTable* table = FindTable())
        table->OnColorChange();
    // Erasing is asked for because the borders are drawn in OnEraseBkgnd and would otherwise keep
    // the old colours.
    Invalidate(TRUE);
}

void CBidAskSplitWnd::OnFontChange()
{
    if (CBidAskChart* chart = FindChart())
        chart->OnFontChange();
    if (CBidAskQuoteTable* table = FindTable())
        table->OnFontChange();
    Invalidate(TRUE);
}

void CBidAskSplitWnd::OnToolChanged(BOOL flag)
{
    if (!flag)
        return;
    if (CBidAskChart* chart = FindChart()) {
        // The tool is cancelled before it is attached again, so the chart starts with a fresh one.
        chart->CancelTool();
        chart->AttachTool();
        chart->FeedInspectorLatest(TRUE);
    }
}

// Does the same as OnToolChanged, but only if a tool is already on, and without feeding the
// inspector.
void CBidAskSplitWnd::ReattachTools()
{
    CBidAskChart* chart = FindChart();
    CToolMgr* tools = chart ? chart->GetToolMgr() : nullptr;
    if (chart && tools && tools->IsToolOn(chart)) {
        chart->CancelTool();
        chart->AttachTool();
    }
}

void CBidAskSplitWnd::CancelChartTool()
{
    CBidAskChart* chart = FindChart();
    CToolMgr* tools = chart ? chart->GetToolMgr() : nullptr;
    if (chart && tools && tools->IsToolOn(chart))
        chart->CancelTool();
}

void CBidAskSplitWnd::DrawSplitter(CDC* dc, const CRect& rect)
{
    if (!dc)
        return;
    CColorSet* scheme = GetColorSetOfWnd(this);
    const COLORREF back = scheme ? scheme->GetColor(20) : RGB(0, 0, 0);
    CPen pen(PS_SOLID, 3, back);
    CPen* old = dc->SelectObject(&pen);
    CRect grown = rect;
    // The frame lies one pixel outside the area, so it does not cut into the part itself.
    grown.InflateRect(1, 1);
    dc->Draw3dRect(&grown, back, ::GetSysColor(COLOR_3DHILIGHT));
    dc->MoveTo(rect.right, rect.top);
    dc->LineTo(rect.right, rect.bottom);
    CRect client;
    GetClientRect(&client);
    // Only an area that reaches the bottom of the window gets a line along its lower edge.
    if (grown.bottom >= client.bottom) {
        dc->MoveTo(rect.left, rect.bottom);
        dc->LineTo(rect.right, rect.bottom);
    }
    // The pen is destroyed at the end of this method and must not still be selected then.
    dc->SelectObject(old);
}

void CBidAskSplitWnd::OnDrawPaneBorder(CDC* dc, CWnd*, const CRect& rect) { DrawSplitter(dc, rect); }

void CBidAskSplitWnd::OnAction(ActionType action)
{
    CPaneSplitWnd::OnAction(action);
    // A resize changes no data, so the parts are not reloaded for it. Other actions may have added
    // or replaced a part, which then has to be filled.
    if (action != ActionResize && GetSafeHwnd())
        RefreshPanes();
}

BOOL CBidAskSplitWnd::OnEraseBkgnd(CDC* dc)
{
    if (m_nAreaCount >= 1) {
        CColorSet* scheme = GetColorSetOfWnd(this);
        CRect client;
        GetClientRect(&client);
        dc->FillSolidRect(&client, scheme ? scheme->GetColor(20) : RGB(0, 0, 0));
        // Shrinking by one pixel leaves the first fill visible as a thin edge, matching the border
        // of 1 set in CreateParts.
        client.DeflateRect(1, 1);
        dc->FillSolidRect(&client, ::GetSysColor(COLOR_BTNFACE));
        for (int i = 0; i < m_nAreaCount; ++i)
            OnDrawPaneBorder(dc, GetAreaWnd(i), CRect(m_rcArea[i]));
    }
    // TRUE tells Windows that the background is done, so it does not erase it again.
    return TRUE;
}

void CBidAskSplitWnd::OnLButtonUp(UINT flags, CPoint point)
{
    // Read before the base class runs, because releasing the button ends the tracking.
    const bool wasTracking = m_bTracking != 0;
    CQVSplitWnd::OnLButtonUp(flags, point);
    CBidAskModeData* settings = GetSettings();
    if (!wasTracking || !settings || m_nAreaCount != 2)
        return;
    const int top = m_rcArea[0].bottom - m_rcArea[0].top;
    const int down = m_rcArea[1].bottom - m_rcArea[1].top;
    // The heights are stored in pixels, for example 300 and 150. AddPane and CreateParts pass them
    // on as the shares of the two rows.
    settings->SetSplitSizes(top, down);
    if (CBidAskPaneWnd* pane = GetPane())
        pane->SetPageModified(2, FALSE, FALSE);
}

void CBidAskSplitWnd::OnMouseMove(UINT flags, CPoint point)
{
    CBidAskPaneWnd* pane = GetPane();
    CRect client;
    GetClientRect(&client);
    // Before the pane is ready, or in a window of four pixels or less, there is no splitter to
    // drag, so the move is ignored.
    if (!pane || !pane->IsReady() || client.Width() <= 4 || client.Height() <= 4)
        return;
    CQVSplitWnd::OnMouseMove(flags, point);
}
