// The bid/ask pane's commands: its menu, title, fonts, chart type, interval,
// keys and the mouse wheel.
#include "panes/bidask/bidaskpanewnd.h"

#include "chart/toolmgr.h"
#include "common/base/appwnd.h"
#include "kit/xtpcommandbars.h"
#include "panes/bidask/bidaskchart.h"
#include "panes/bidask/bidaskmodedata.h"
#include "panes/bidask/bidaskmodesheet.h"
#include "panes/bidask/bidaskquotetable.h"
#include "panes/bidask/bidasksplitwnd.h"
#include "zirevu/dbchecker.h"

// Turns the user's input on the pane into changes of the settings record from GetSettings() and
// carries them through to the screen. A handler that changes something typically stops when there
// is no record, writes the new value, places or repaints the split, chart or table, and marks the
// page modified. The OnUpdate handlers read the same record to enable and check the matching menu
// items. The context menu and the settings sheet run modal loops, so both test that the window
// still exists before they touch members again.
void CBidAskPaneWnd::OnContextMenu(CWnd*, CPoint point)
{
    CBidAskModeData* settings = GetSettings();
    if (!settings)
        return;
    ActivateInPage();
    CMenu menu;
    if (!menu.LoadMenu(kPaneMenu))
        return;
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup)
        return;
    // Only the chart types the settings offer.
    const CUIntArray& offered = settings->GetActiveChartIDs();
    // Walks the ten chart type commands and deletes each one whose number is not offered: with 0
    // and 2 offered, only kCmdTypeFirst and kCmdTypeFirst + 2 stay.
    for (UINT j = 0; j < 10; ++j) {
        bool listed = false;
        for (INT_PTR i = 0; i < offered.GetSize(); ++i)
            listed |= offered[i] == j;
        if (!listed)
            popup->DeleteMenu(kCmdTypeFirst + j, MF_BYCOMMAND);
    }
    // Windows sends (-1, -1) when the menu is opened from the keyboard; it then appears at the
    // pane's top left corner.
    if (point.x == -1 && point.y == -1) {
        CRect r;
        GetWindowRect(&r);
        point = r.TopLeft();
    }
    m_menuOpen = TRUE;
    FilterContextMenu(popup);
    AppendPanePrefMenuItem(popup);
    // The items the login's mode does not offer.
    TrimMenuForSimpleMode(popup);
    // The handle is kept in a local because the pane can be destroyed while the menu is up, and
    // m_hWnd could not be read after that.
    HWND self = m_hWnd;
    // Owned by the main frame: the items' states come through its command
    // routing, which ends at this pane, the active one of its page.
    CWnd* main = RoutingMainFrame();
    // TPM_RETURNCMD makes the call return the picked command instead of posting it, so the choice
    // is run below, once m_menuOpen is cleared.
    const UINT chosen =
        CXTPCommandBars::TrackPopupMenu(popup, TPM_RIGHTBUTTON | TPM_RETURNCMD, point.x, point.y, main ? main : this);
    if (!::IsWindow(self))
        return;
    m_menuOpen = FALSE;
    RunMenuCommand(chosen);
}

// A null result tells OnContextMenu to make the pane itself the menu's owner.
CWnd* CBidAskPaneWnd::RoutingMainFrame()
{
    // A pane held by the frame manager's own window (no main frame above it)
    // keeps its menu to itself: that window's routing does not reach it.
    CWnd* main = GetMainFrameOfWnd(this);
    return main && IsMainFrameWnd(main) ? main : nullptr;
}

void CBidAskPaneWnd::OnToggleTitle()
{
    CBidAskModeData* settings = GetSettings();
    if (!settings)
        return;
    // A nonzero state becomes 0 and 0 becomes 1.
    settings->SetShowTitle(settings->GetShowTitle() ? 0 : 1);
    PlaceSplit();
    m_split->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    Invalidate(FALSE);
    SetPageModified(2, FALSE, FALSE);
}

void CBidAskPaneWnd::OnUpdateToggleTitle(CCmdUI* pCmdUI)
{
    CBidAskModeData* settings = GetSettings();
    pCmdUI->Enable(settings != nullptr);
    // Without settings the test stops early and the item is left unchecked.
    pCmdUI->SetCheck(settings && settings->GetShowTitle());
}

void CBidAskPaneWnd::OnFontCommand(UINT id)
{
    CBidAskModeData* settings = GetSettings();
    if (!IsReady() || !settings)
        return;
    // 6105 enlarges and 6106 shrinks; another id resets the size. A FALSE result means nothing
    // changed, so the layout stays and the page is not marked.
    const BOOL changed = id == 6105   ? settings->IncreaseFontSize()
                         : id == 6106 ? settings->DecreaseFontSize()
                                      : settings->ResetFontSize();
    if (!changed)
        return;
    PlaceSplit();
    m_split->ApplyFonts();
    Invalidate(FALSE);
    SetPageModified(2, FALSE, FALSE);
}

void CBidAskPaneWnd::OnUpdateFontCommand(CCmdUI* pCmdUI)
{
    if (CBidAskModeData* settings = GetSettings())
        settings->OnUpdateFontSizeCmd(pCmdUI);
    else
        pCmdUI->Enable(FALSE);
}

void CBidAskPaneWnd::OnChartType(UINT id)
{
    CBidAskModeData* settings = GetSettings();
    if (!settings)
        return;
    CBidAskChart* chart = GetChart();
    // Tells the drawing tool before the type changes; EndToolUpdate below closes the step once the
    // chart has reloaded.
    if (chart)
        chart->UpdateToolValue(FALSE, 0, 0, 0);
    // Command ids run on from type 0, so id 8517 gives type 3.
    const int type = static_cast<int>(id) - 8514;
    // Must be compared before SetType, or the two would match. Picking the current type again
    // still reloads the chart but does not mark the page modified.
    const bool changed = type != settings->GetType();
    settings->SetType(type);
    if (chart) {
        chart->Reload();
        chart->Invalidate(FALSE);
        chart->EndToolUpdate(FALSE);
    }
    Invalidate(FALSE);
    if (changed)
        SetPageModified(2, FALSE, FALSE);
}

void CBidAskPaneWnd::OnUpdateChartType(CCmdUI* pCmdUI)
{
    CBidAskModeData* settings = GetSettings();
    // Chart types can be picked only while the chart is shown.
    pCmdUI->Enable(settings && settings->GetShowChart());
    pCmdUI->SetCheck(settings && static_cast<UINT>(settings->GetType()) + 8514 == pCmdUI->m_nID);
}

void CBidAskPaneWnd::OnFrequency(UINT id)
{
    CBidAskModeData* settings = GetSettings();
    CToolMgr* tools = GetToolMgr();
    // The interval moves the drawing tools with it: nothing without them.
    if (!settings || !tools)
        return;
    CBidAskChart* chart = GetChart();
    // Nonzero only with a chart, so the block after the interval change can use the pointer
    // without testing it again.
    const BOOL toolOn = chart && tools->IsToolOn(chart);
    // The tool is taken off before rows and interval change and attached again afterwards.
    if (toolOn)
        chart->CancelTool();
    RebuildRows();
    const BOOL changed = SetFrequency(id);
    if (toolOn) {
        chart->AttachTool();
        chart->RefreshInspector();
    }
    if (changed)
        SetPageModified(2, FALSE, FALSE);
}

void CBidAskPaneWnd::OnUpdateFrequency(CCmdUI* pCmdUI)
{
    CBidAskModeData* settings = GetSettings();
    pCmdUI->Enable(settings != nullptr);
    const int freq = settings ? settings->GetFreq() : 0;
    // An interval of 105 checks item 8513. Without settings the interval is 0, which matches no
    // item.
    const UINT checked = freq == 101 ? 8512 : freq == 105 ? 8513 : freq == 115 ? 8514 : 0;
    pCmdUI->SetCheck(pCmdUI->m_nID == checked);
}

void CBidAskPaneWnd::OnRestorePage() { PostPageCommand(); }

void CBidAskPaneWnd::OnSettings()
{
    CBidAskModeData* settings = GetSettings();
    if (!settings || IsPageLocked())
        return;
    CSingleDBChecker gate;
    if (!gate.Check(this))
        return;
    CBidAskModeSheet sheet(this);
    // The sheet edits its own record; the pane's settings are handed to ApplySettings only after
    // IDOK, so cancelling skips that step.
    sheet.GetRecord().Assign(*settings);
    sheet.GetRecord() = *settings;
    // The chart keeps still while the sheet is open.
    m_settingsOpen = TRUE;
    // Shares the flag the context menu uses, as both keep a modal loop running.
    m_menuOpen = TRUE;
    HWND self = m_hWnd;
    const INT_PTR result = qvDoModal(&sheet, 0, 1, 0);
    if (!::IsWindow(self))
        return;
    if (result == IDOK && ApplySettings(settings, sheet.GetRecord())) {
        m_split->RefreshPanes();
        // The reloaded chart ends the drawing tool's update on its new series.
        if (CBidAskChart* chart = GetChart())
            chart->EndToolUpdate(TRUE);
        Invalidate();
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    }
    // Reached after cancel as well as OK, so neither flag stays set while the window lives.
    m_settingsOpen = FALSE;
    m_menuOpen = FALSE;
}

void CBidAskPaneWnd::OnKeyDown(UINT ch, UINT repeat, UINT flags)
{
    CBidAskModeData* settings = GetSettings();
    CBidAskChart* chart = GetChart();
    // The drawing tool has first claim on a key; one it takes does not reach the shortcuts below.
    if (chart && chart->RouteKeyToTool(WM_KEYDOWN, ch, repeat, flags))
        return;
    if (!settings)
        return;
    switch (ch) {
    case VK_BACK:
        if (settings->GetShowChart() && chart) {
            chart->PreviousChartType();
            Invalidate(FALSE);
            SetPageModified(2, FALSE, FALSE);
        }
        break;
    // Space steps the chart type if the chart is shown, otherwise the table's interval. With
    // neither shown the page is not marked.
    case VK_SPACE: {
        bool stepped = false;
        if (settings->GetShowChart() && chart) {
            chart->NextChartType();
            Invalidate(FALSE);
            stepped = true;
        } else if (settings->GetShowTable()) {
            const int freq = settings->GetFreq();
            // Cycles 105, 101, 115 and back to 105; another value also goes to 105.
            settings->SetFreq(freq == 105 ? 101 : freq == 101 ? 115 : 105);
            // BuildRow reads the interval from the settings, so the rows are rebuilt after SetFreq
            // and before the table refreshes from them.
            RebuildRows();
            Invalidate(FALSE);
            if (CBidAskQuoteTable* table = GetTable()) {
                table->Refresh();
                table->Invalidate(FALSE);
            }
            stepped = true;
        }
        if (stepped)
            SetPageModified(1, FALSE, FALSE);
        break;
    }
    case VK_PRIOR:
    case VK_NEXT:
    case VK_UP:
    case VK_DOWN:
        // Paging and arrow keys belong to the table, which gets them as if it had the focus.
        if (CBidAskQuoteTable* table = m_split->GetTable())
            table->SendMessage(WM_KEYDOWN, ch, 0);
        break;
    default:
        break;
    }
}

BOOL CBidAskPaneWnd::OnMouseWheel(UINT, short delta, CPoint)
{
    if (CBidAskQuoteTable* table = m_split->GetTable()) {
        // 120 is one wheel notch. Only the sign of the result matters: 120 and 240 both page up
        // once, and 60 divides to 0 and does not scroll.
        const int steps = delta / 120;
        if (steps > 0)
            table->SendMessage(WM_VSCROLL, SB_PAGEUP, 0);
        else if (steps < 0)
            table->SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
    }
    // Reports the wheel as handled even when there is no table.
    return TRUE;
}
