// The sector pane: notifications, value types and rotation, keys, commands,
// menus and applying new settings.
#include "panes/sector/sectorpanewnd.h"

#include "common/base/appwnd.h"
#include "common/paint/colorset.h"
#include "common/stock/stocklist.h"
#include "common/stock/stockmgr.h"
#include "dizi/fontref.h"
#include "kit/xtpcommandbars.h"
#include "pages/view/paneactivator.h"
#include "pages/modes/modedata.h"
#include "panes/sector/sectormodedata.h"
#include "panes/sector/sectorsheet.h"
#include "qvstock/qvdefs.h"
#include "qvsymbol/qvsymbol.h"
#include "resources/strings.h"
#include "zirevu/dbchecker.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// These ids repeat, as constants, numbers that the message map writes out literally.
// OnUpdateToggle, OnFontSize and ShowSymbolMenu compare against the constants, so a number changed
// here must change in the map too, or a command arrives that its handler takes for another one.
constexpr UINT kCmdTitle = 7502;
constexpr UINT kCmdHeader = 7503;
constexpr UINT kCmdUpDown = 7505;
constexpr UINT kCmdSuttle = 7506;
constexpr UINT kCmdLarger = 6105;
constexpr UINT kCmdDefaultSize = 6107;
constexpr UINT kCmdAddToList = 6120;
// Byte offset of the int that OnServiceNotify reads from the notification block. The block must
// therefore hold at least 72 + 4 = 76 bytes.
constexpr int kServiceCodeOffset = 72;

// Decides whether a tick notification carries something to act on. A reload counts only when its
// record count is exactly 1; for the other kinds one entry equal to 1 among the listed kinds is
// enough. Null data gives false.
bool NewTick(int kind, LPARAM data)
{
    if (!data)
        return false;
    // The record is copied out byte by byte, so the address in the LPARAM need not be aligned for
    // the struct. It must still point to at least sizeof rec readable bytes.
    VDSSymbolRecord rec;
    std::memcpy(&rec, reinterpret_cast<const void*>(data), sizeof rec);
    if (kind == VDS_TICK_RELOAD)
        return rec.count == 1;
    // The count comes from the sender, so it is clamped to the array before the loop uses it: -2
    // becomes 0 and nothing is scanned, while a count above QV_NOTIFY_MAX_KINDS stops at that
    // limit.
    const int n = std::min<int>(std::max<int>(rec.count, 0), QV_NOTIFY_MAX_KINDS);
    for (int i = 0; i < n; ++i)
        if (rec.kinds[i] == 1)
            return true;
    return false;
}

} // namespace

// Routes messages to the handlers below. The value type can change by tab, key, timer or settings,
// and these paths meet in AfterTypeChange. The switches of the right-hand windows meet in
// ApplyColumnSwitches, whether they come from a menu command or from the settings sheet.
BEGIN_MESSAGE_MAP(CSectorPaneWnd, CPaneWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_WM_KEYDOWN()
    ON_WM_MOUSEWHEEL()
    ON_WM_CONTEXTMENU()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_SETCURSOR()
    ON_WM_CAPTURECHANGED()
    ON_COMMAND(7502, OnToggleTitle)
    ON_COMMAND(7503, OnToggleHeader)
    ON_COMMAND(7505, OnToggleUpDown)
    ON_COMMAND(7506, OnToggleSuttle)
    ON_UPDATE_COMMAND_UI(7502, OnUpdateToggle)
    ON_UPDATE_COMMAND_UI(7503, OnUpdateToggle)
    ON_UPDATE_COMMAND_UI(7505, OnUpdateToggle)
    ON_UPDATE_COMMAND_UI(7506, OnUpdateToggle)
    ON_COMMAND(CSectorPaneWnd::kCmdShowIdxInfo, OnToggleIdxInfo)
    ON_COMMAND(CSectorPaneWnd::kCmdShowScatter, OnToggleScatter)
    ON_UPDATE_COMMAND_UI(CSectorPaneWnd::kCmdShowIdxInfo, OnUpdateColumnSwitch)
    ON_UPDATE_COMMAND_UI(CSectorPaneWnd::kCmdShowScatter, OnUpdateColumnSwitch)
    ON_COMMAND_RANGE(6105, 6107, OnFontSize)
    ON_COMMAND(6120, OnAddToList)
    ON_COMMAND(6121, OnRestorePage)
    ON_COMMAND(6115, OnSettings)
    ON_CONTROL(CQVTabCtrl::kTabChosen, CSectorPaneWnd::kTabId, OnTabSelChange)
    ON_MESSAGE(WM_QUOTE_NOTIFY, OnQuoteNotify)
    ON_MESSAGE(WM_SESSION_NOTIFY, OnServiceNotify)
    ON_MESSAGE(0x604, OnColorSetChange)
    ON_MESSAGE(0x605, OnReloadQuotes)
END_MESSAGE_MAP()

// ---- grid notifications and the rotation button ----

BOOL CSectorPaneWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // The meaning of the record's code field depends on wParam: a column for a header click, the
    // drag state for a column drag, a visible row for a cell click. The notice goes on to the base
    // class in every case.
    const auto* record = reinterpret_cast<const GRIDNOTIFY*>(lParam);
    if (record && record->hwndFrom == m_memberList.GetSafeHwnd()) {
        const int code = static_cast<int>(record->code);
        switch (wParam) {
        case GN_HEADERCLICK:
            SortByColumn(code);
            m_memberList.SyncSelection();
            break;
        case GN_COLUMNDRAG:
            // The grid keeps its drag state from the notice (1 begins, 0 ends).
            m_gridFocus = code;
            m_memberList.SetDragging(m_gridFocus ? TRUE : FALSE);
            break;
        case GN_CELLCLICK:
            m_memberList.SelectVisibleRow(code);
            break;
        default:
            break;
        }
    }
    return CPaneWnd::OnNotify(wParam, lParam, pResult);
}

// Catches only the tab control's rotation switch, recognised by both control id and notification
// code. Other commands, including the tab choice that the message map handles, pass to the base
// class.
BOOL CSectorPaneWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == kTabId && HIWORD(wParam) == CQVTabCtrl::kRotateSwitched) {
        // The rotation button: the timer keeps running and checks the switch.
        if (CSectorModeData* settings = GetSettings())
            settings->SetChartRotate(settings->GetChartRotate() ? 0 : 1);
        return TRUE;
    }
    return CPaneWnd::OnCommand(wParam, lParam);
}

// ---- quote and service notifications ----

void CSectorPaneWnd::RowStep(int listIndex)
{
    // The list index from the notification is the sector's place in the stock list, while the
    // views work with the sorted display position. A negative result means the sector is not
    // displayed, and nothing is done.
    const int row = FindDisplayIndex(listIndex);
    if (row < 0)
        return;
    // Row and chart data are refreshed before the busy check, so only flashing and painting are
    // put off while the page is being split. The pending flag records that a repaint is still
    // owed.
    m_memberList.RefreshRow(row, TRUE);
    const BOOL widened = m_barChart.Refresh();
    if (IsPageSplitBusy()) {
        SetRepaintPending(TRUE);
        return;
    }
    m_memberList.FlashCell(row, -1);
    if (!m_barChart.IsWindowVisible())
        return;
    RECT slot;
    m_barChart.GetSlotRect(row, &slot);
    // Repainting one slot is enough only if the chart as a whole kept its shape. When Refresh
    // reports a widening, or the row has no slot rectangle, the entire chart is invalidated.
    if (!widened && !::IsRectEmpty(&slot))
        m_barChart.InvalidateRect(&slot, TRUE);
    else
        m_barChart.Invalidate(TRUE);
    m_barChart.UpdateWindow();
}

// Offers a notification to each benchmark key and refreshes all rows when one accepts it, since a
// benchmark touches the whole list and not just one row. A full quote refreshes columns, layout,
// sorting mark and scroll position; a tick takes the shorter path and needs both NewTick and an
// updated quote.
void CSectorPaneWnd::BenchmarkStep(int kind, LPARAM data)
{
    for (CStockKey* key : m_benchmarks) {
        if (!key || !key->OnVDSDataNotify(static_cast<WPARAM>(kind), data))
            continue;
        // Read once per key, before the refresh work. A busy page still gets its data updated; the
        // flashes and the chart repaint are replaced by the pending flag, and the loop moves on to
        // the next benchmark.
        const BOOL held = IsPageSplitBusy();
        if (kind == VDS_QUOTE) {
            key->UpdateQuote();
            key->UpdateTick(1, 0, 0);
            m_memberList.FillField177Column();
            m_memberList.RefreshAll(FALSE);
            m_memberList.RefreshLayout();
            m_barChart.Refresh();
            const int top = m_memberList.GetTopRow();
            // The top row is kept if it still exists and otherwise goes back to the start: with 10
            // sectors, top row 4 stays and top row 12 becomes 0.
            m_memberList.SetTopRow(top < GetSectorCount() ? top : 0);
            // A direction of 0 means the list is unsorted, so -1 is passed instead of the column
            // to show no sorting mark.
            m_memberList.SetSortColumn(m_order.GetDirection() ? m_order.GetColumn() : -1);
            m_memberList.UpdateScrollInfo();
            if (held) {
                SetRepaintPending(TRUE);
                continue;
            }
            for (int row = 0; row < GetSectorCount(); ++row)
                for (int column : {6, 8, 7})
                    m_memberList.FlashCell(row, column);
            m_barChart.Invalidate(TRUE);
        } else if ((kind == VDS_QUOTE_TICK || kind == VDS_TICK || kind == VDS_TICK_RELOAD) && NewTick(kind, data) &&
                   key->IsQuoteUpdated()) {
            key->UpdateQuote();
            m_memberList.RefreshAll(FALSE);
            m_barChart.Refresh();
            if (held) {
                SetRepaintPending(TRUE);
                continue;
            }
            for (int row = 0; row < GetSectorCount(); ++row)
                for (int column : {6, 8})
                    m_memberList.FlashCell(row, column);
            m_barChart.Invalidate(TRUE);
        }
    }
}

// Handles a quote notification in three stages. Symbol table changes rebuild the sectors, group
// changes reload the group if the current list is absent or outdated, and everything else is
// matched against the list to update one row, the benchmarks or both. Each stage that is reached
// also passes the notification to the index windows.
LRESULT CSectorPaneWnd::OnQuoteNotify(WPARAM wParam, LPARAM lParam)
{
    if (!IsReady())
        return 0;
    const int kind = static_cast<int>(wParam);
    if (kind == VDS_SYMBOL_TABLE || kind == VDS_EXCH_SYMBOL_CHANGE) {
        // The reloaded sectors keep the order the list was sorted in.
        const int direction = m_order.GetDirection();
        const int column = m_order.GetColumn();
        StartSectorData();
        ResetSectorOrder();
        if (direction != 0 && column >= 0) {
            m_order.SetDirection(direction);
            SortSectors(column);
        }
        ResetViews();
        m_barChart.Refresh();
        UpdateActiveSector();
        RepaintViews();
        NotifyColumnOfQuotes(kind, lParam);
        return 0;
    }
    // Group notifications reload only when there is no list or the list is no longer current. With
    // a current list they fall through to the ordinary matching below.
    if ((kind == VDS_GROUP_TYPE || kind == VDS_GROUP) && (!m_list || !m_list->IsCurrent())) {
        LoadSectorGroup();
        SubscribeBenchmarks();
        ResetSectorOrder();
        ResetViews();
        m_barChart.Refresh();
        UpdateActiveSector();
        CRect client;
        GetClientRect(&client);
        RecalcLayout(client.Width(), client.Height());
        RepaintViews();
        Invalidate();
        NotifyColumnOfQuotes(kind, lParam);
        return 0;
    }
    // Matching needs a list and a settled benchmark: either the first benchmark key exists or the
    // group is marked as having none.
    if (!m_list || !(m_benchmarks[0] || m_noBenchmark))
        return 0;
    // The extra reference keeps this list object alive through the calls below, even if one of
    // them makes m_list point elsewhere. It is paired with the Release at the end, so a new early
    // return in between would have to release it as well.
    CStockList* list = m_list;
    list->AddRef();
    const int result = list->MatchNotify(kind, lParam);
    m_sectorPool.DoVDSDataNotify(wParam, lParam);
    if (kind == VDS_INFO_DATA && lParam) {
        // The first int of the data names the table that arrived. Only the sector table leads to
        // rebuilding the group tables and names.
        int table = 0;
        std::memcpy(&table, reinterpret_cast<const void*>(lParam), sizeof table);
        if (table == INFO_SECTORS) {
            BuildGroupTables();
            LoadSectorNames();
        }
    }
    // The upper 16 bits of the match result hold the list index: 0x00030001 gives 3. The lower
    // bits may be set with index 0, which is why the test for no match looks at the whole result
    // and not at the index.
    const int listIndex = (result >> 16) & 0xFFFF;
    if (result == 0) {
        BenchmarkStep(kind, lParam);
    } else if (kind == VDS_QUOTE || ((kind == VDS_QUOTE_TICK || kind == VDS_TICK || kind == VDS_TICK_RELOAD) &&
                                     NewTick(kind, lParam))) {
        CStockKey* key = GetSectorKey(FindDisplayIndex(listIndex));
        // A quote record steps the row only when the quote itself moved.
        const BOOL quoteMoved = key && key->IsQuoteUpdated();
        if (key && (kind != VDS_QUOTE || quoteMoved)) {
            key->UpdateQuote();
            if (kind != VDS_QUOTE)
                m_memberList.FillField177Column();
            // A row whose shown content did not change is neither refreshed nor flashed, and the
            // benchmark step is skipped with it.
            if (!m_memberList.IsRowUnchanged(key, FindDisplayIndex(listIndex))) {
                RowStep(listIndex);
                BenchmarkStep(kind, lParam);
            }
        }
    } else if (kind != VDS_QUOTE && kind != VDS_QUOTE_TICK && kind != VDS_TICK && kind != VDS_TICK_RELOAD) {
        BenchmarkStep(kind, lParam);
    }
    NotifyColumnOfQuotes(kind, lParam);
    list->Release();
    return 0;
}

void CSectorPaneWnd::NotifyColumnOfQuotes(int kind, LPARAM data)
{
    // The index windows, with a group and its benchmark (or a group without one).
    if (!m_showIdxInfo || !m_list || !(m_benchmarks[0] || m_noBenchmark))
        return;
    if (m_idxInfoFI.GetSafeHwnd())
        m_idxInfoFI.OnQuoteNotify(static_cast<UINT>(kind), data);
    if (m_idxInfo.GetSafeHwnd())
        m_idxInfo.OnQuoteNotify(static_cast<UINT>(kind), data);
}

// Handles only service notifications of kind 3 that carry data. Code 18 is forwarded to the
// right-hand windows that exist, while the index windows are switched on; codes 28 and 29 just
// repaint the pane.
LRESULT CSectorPaneWnd::OnServiceNotify(WPARAM kind, LPARAM data)
{
    if (!IsReady() || kind != 3 || !data)
        return 0;
    int code = 0;
    std::memcpy(&code, reinterpret_cast<const char*>(data) + kServiceCodeOffset, sizeof code);
    if (code == 18 && m_showIdxInfo) {
        for (CWnd* wnd : {static_cast<CWnd*>(&m_idxInfoFI), static_cast<CWnd*>(&m_idxInfo), static_cast<CWnd*>(&m_scatter)})
            if (wnd->GetSafeHwnd())
                wnd->SendMessage(WM_SESSION_NOTIFY, 3, data);
    }
    if (code == 28 || code == 29)
        Invalidate();
    return 0;
}

// Drops the buffered data of every benchmark and sector key and reads it again, then rebuilds the
// views from it. The keys come first because the list and the charts take their values from them.
LRESULT CSectorPaneWnd::OnReloadQuotes(WPARAM, LPARAM)
{
    auto reload = [](CStockKey* key) {
        if (!key)
            return;
        key->ClearBuffer(1);
        key->UpdateQuote();
        key->UpdateTick(1, 0, 0);
        key->UpdateData(1);
    };
    for (CStockKey* key : m_benchmarks)
        reload(key);
    for (int i = 0; i < GetSectorCount(); ++i)
        reload(GetSectorKey(i));
    m_memberList.ResetRows();
    m_memberList.RefreshNames();
    m_memberList.RefreshAll(TRUE);
    m_barChart.Reset();
    m_barChart.Refresh();
    if (m_showIdxInfo) {
        m_idxInfoFI.ResetAndRefresh();
        m_idxInfo.ResetAndRefresh();
    }
    // The scroll position is set again after the rows were rebuilt, and falls back to row 0 if the
    // old top row lies past the last sector.
    const int top = m_memberList.GetTopRow();
    if (m_scatter.GetSafeHwnd())
        m_scatter.SendMessage(0x605, 0, 0);
    m_memberList.SetTopRow(top < GetSectorCount() ? top : 0);
    m_memberList.UpdateScrollInfo();
    Invalidate();
    m_memberList.Invalidate(FALSE);
    m_barChart.Invalidate(FALSE);
    UpdateWindow();
    return 0;
}

LRESULT CSectorPaneWnd::OnColorSetChange(WPARAM wParam, LPARAM lParam)
{
    // The scatter window receives the same message number with the same parameters, so it runs its
    // own colour change. The index windows are called directly, and only while they are shown.
    if (m_scatter.GetSafeHwnd())
        m_scatter.SendMessage(0x604, wParam, lParam);
    m_memberList.SetColorSet(GetColorSetOfWnd(&m_memberList));
    m_memberList.ApplyColorSetChange();
    m_tabs.ApplyScheme();
    if (m_showIdxInfo) {
        m_idxInfoFI.OnColorSetChange();
        m_idxInfo.OnColorSetChange();
    }
    Invalidate();
    m_memberList.Invalidate(FALSE);
    m_barChart.Invalidate(FALSE);
    m_tabs.Invalidate(FALSE);
    return 0;
}

// ---- value types and rotation ----

void CSectorPaneWnd::AfterTypeChange(BOOL tabChange, BOOL resort)
{
    CSectorModeData* settings = GetSettings();
    if (!settings)
        return;
    // Layout 1 refreshes the member list and layout 2 the bar chart. Only the first can need
    // sorting: column 9 depends on the value type, so its order is outdated after a change, while
    // other sort columns keep theirs.
    if (settings->GetLayout() == 1) {
        if (resort && m_order.GetColumn() == 9 && m_order.GetDirection() != 0)
            SortSectors(9);
        m_memberList.RefreshAll(TRUE);
        if (resort)
            UpdateActiveSector();
        m_memberList.Invalidate(FALSE);
    } else if (settings->GetLayout() == 2) {
        m_barChart.Refresh();
        m_barChart.Invalidate(FALSE);
    }
    if (tabChange && !settings->GetShowTable())
        m_barChart.Invalidate(FALSE);
}

void CSectorPaneWnd::OnTabSelChange()
{
    CSectorModeData* settings = GetSettings();
    if (!settings)
        return;
    // Tabs count from 0 and value types from 1, so the first tab stands for type 1.
    settings->SetType(m_tabs.GetCurSel() + 1);
    SetPageModified(1, 0, 0);
    AfterTypeChange(TRUE, TRUE);
}

void CSectorPaneWnd::StepType(UINT key)
{
    CSectorModeData* settings = GetSettings();
    if (!settings)
        return;
    // Both directions wrap within types 1 to 3. From type 1 the tab is 0, so Backspace gives (0 +
    // 2) % 3 + 1 = 3 and Space gives 2; from type 3 Space gives (2 + 1) % 3 + 1 = 1. Adding 2
    // instead of subtracting 1 keeps the remainder from going negative.
    const int tab = settings->GetType() - 1;
    const int type = key == VK_BACK ? (tab + 2) % 3 + 1 : (tab + 1) % 3 + 1;
    settings->SetType(type);
    m_tabs.SelectTypeTab();
    // Resorting is off here, so stepping with the keys leaves the rows where they are even if the
    // list is sorted by column 9. Choosing a tab and the rotation do resort.
    AfterTypeChange(FALSE, FALSE);
    SetPageModified(1, 0, 0);
}

void CSectorPaneWnd::Rotate()
{
    CSectorModeData* settings = GetSettings();
    // The timer can fire while rotation is switched off or paused, so the check belongs here.
    // m_rotationPause is a counter: menus and dialogs raise it and lower it again, and rotation
    // runs only at 0.
    if (!settings || !settings->GetChartRotate() || m_rotationPause)
        return;
    // Cycles 1, 2, 3 and back to 1, since 3 % 3 + 1 = 1. Unlike a tab choice or a key step, the
    // rotation does not call SetPageModified.
    settings->SetType(settings->GetType() % 3 + 1);
    // A list sorted by the value type follows the new type.
    AfterTypeChange(FALSE, TRUE);
    Invalidate();
    m_tabs.SelectTypeTab();
}

void CSectorPaneWnd::OnTimer(UINT_PTR id)
{
    if (id == kRotationTimer)
        Rotate();
    CWnd::OnTimer(id);
}

// ---- keys and wheel ----

BOOL CSectorPaneWnd::WantsMessage(MSG* pMsg)
{
    // Claims only the character message of the space bar. The step to the next type itself happens
    // on WM_KEYDOWN in OnKeyDown.
    return pMsg && pMsg->message == WM_CHAR && pMsg->wParam == ' ';
}

void CSectorPaneWnd::OnKeyDown(UINT ch, UINT repeat, UINT flags)
{
    (void)repeat;
    (void)flags;
    // A right-hand window that was clicked last gets every key, including Space and Backspace, so
    // the pane's own stepping does not run while that window holds the keys.
    if (CWnd* target = GetKeyTarget()) {
        target->SendMessage(WM_KEYDOWN, ch, 0);
        return;
    }
    switch (ch) {
    case VK_BACK:
    case VK_SPACE:
        StepType(ch);
        break;
    case VK_PRIOR:
    case VK_NEXT:
    case VK_UP:
    case VK_DOWN:
    case VK_SCROLL:
        m_memberList.SendMessage(WM_KEYDOWN, ch, 0);
        break;
    default:
        break;
    }
}

BOOL CSectorPaneWnd::OnMouseWheel(UINT, short delta, CPoint)
{
    // One wheel message scrolls a whole page whatever the size of delta; its sign alone picks the
    // direction. TRUE is returned even when there is nothing to scroll, so the message counts as
    // handled.
    if (m_memberList.NeedsScrollBar())
        m_memberList.SendMessage(WM_VSCROLL, delta <= 0 ? SB_PAGEDOWN : SB_PAGEUP, 0);
    return TRUE;
}

// ---- commands ----

void CSectorPaneWnd::OnToggleTitle()
{
    CSectorModeData* settings = GetSettings();
    if (!settings)
        return;
    // The switch is stored before the layout is recalculated, because the new client division has
    // to see the new title state.
    settings->SetShowTitle(settings->GetShowTitle() ? 0 : 1);
    CRect client;
    GetClientRect(&client);
    RecalcLayout(client.Width(), client.Height());
    Invalidate();
    SetPageModified(2, 0, 0);
}

void CSectorPaneWnd::OnToggleHeader()
{
    CSectorModeData* settings = GetSettings();
    if (!settings)
        return;
    settings->SetShowHeader(settings->GetShowHeader() ? 0 : 1);
    // The list gets the value read back from the settings after the switch, and only then is the
    // pane laid out again, so the layout works with the new header state.
    m_memberList.SetHeaderShown(settings->GetShowHeader());
    SetPageModified(2, 0, 0);
    CRect client;
    GetClientRect(&client);
    RecalcLayout(client.Width(), client.Height());
    Invalidate();
    m_memberList.Invalidate(FALSE);
}

void CSectorPaneWnd::OnToggleUpDown()
{
    CSectorModeData* settings = GetSettings();
    if (!settings)
        return;
    settings->SetShowUpDownSymbol(settings->GetShowUpDownSymbol() ? 0 : 1);
    SetPageModified(2, 0, 0);
    m_memberList.RefreshLayout();
    m_memberList.Invalidate(FALSE);
}

void CSectorPaneWnd::OnToggleSuttle()
{
    CSectorModeData* settings = GetSettings();
    if (!settings)
        return;
    settings->SetShowSuttle(settings->GetShowSuttle() ? 0 : 1);
    SetPageModified(2, 0, 0);
    m_memberList.Invalidate(FALSE);
}

void CSectorPaneWnd::OnUpdateToggle(CCmdUI* pCmdUI)
{
    // Sets the check mark from the current setting. Enabling is left to OnUpdatePaneCmd, which is
    // called even without settings.
    CSectorModeData* settings = GetSettings();
    if (settings) {
        int on = 0;
        switch (pCmdUI->m_nID) {
        case kCmdTitle: on = settings->GetShowTitle(); break;
        case kCmdHeader: on = settings->GetShowHeader(); break;
        case kCmdUpDown: on = settings->GetShowUpDownSymbol(); break;
        case kCmdSuttle: on = settings->GetShowSuttle(); break;
        default: break;
        }
        pCmdUI->SetCheck(on ? 1 : 0);
    }
    OnUpdatePaneCmd(pCmdUI);
}

void CSectorPaneWnd::OnFontSize(UINT id)
{
    CSectorModeData* settings = GetSettings();
    if (!settings || !IsReady())
        return;
    // The range covers 6105 to 6107: 6105 enlarges, 6107 restores the default, and the remaining
    // 6106 makes the font smaller. Each call reports whether the size changed, so at a size that
    // does not move nothing is laid out or marked as modified.
    const BOOL changed = id == kCmdLarger ? settings->IncreaseFontSize()
                         : id == kCmdDefaultSize ? settings->ResetFontSize()
                                                 : settings->DecreaseFontSize();
    if (!changed)
        return;
    OnFontChanged();
}

void CSectorPaneWnd::OnFontChanged()
{
    CSectorModeData* settings = GetSettings();
    if (!settings || !IsReady())
        return;
    // Text height and tab font are updated before RecalcLayout, since the space that the parts
    // need follows from the new font. The repaints come last, when each window has its final
    // place.
    m_memberList.UpdateTextHeight();
    if (CFontRef* font = settings->GetFont(0))
        m_tabs.SetTabFont(font->GetFont(), TRUE);
    if (m_showIdxInfo) {
        m_idxInfoFI.Relayout();
        m_idxInfo.Relayout();
    }
    if (m_scatter.GetSafeHwnd())
        m_scatter.SendMessage(0x609, 0, 0);
    CRect client;
    GetClientRect(&client);
    RecalcLayout(client.Width(), client.Height());
    Invalidate();
    if (settings->GetShowTable() || settings->GetLayout() == 1)
        m_memberList.Invalidate(FALSE);
    if (settings->GetShowChart())
        m_barChart.Invalidate(FALSE);
    SetPageModified(2, 0, 0);
}

void CSectorPaneWnd::OnAddToList()
{
    // Uses the symbol that ShowSymbolMenu stored in m_menuSymbol before it opened the menu, so
    // that member must be set before this command runs.
    if (m_list)
        AddSymbolToList(m_menuSymbol, GetSettings());
}

void CSectorPaneWnd::OnRestorePage() { PostRestorePage(); }

void CSectorPaneWnd::OnSettings()
{
    CSectorModeData* settings = GetSettings();
    if (!settings || IsPageLocked())
        return;
    CSingleDBChecker gate;
    if (!gate.Check(this))
        return;
    // The sheet edits its own record, filled from the settings. The pane takes it over only after
    // IDOK, through ApplyModeData, so cancelling leaves this function without any change to apply.
    CSectorModeSheet sheet(this);
    sheet.GetRecord().Assign(*settings);
    sheet.GetRecord() = *settings;
    // No rotation while the sheet is open.
    ++m_rotationPause;
    HWND self = m_hWnd;
    const INT_PTR answer = qvDoModal(&sheet, 0, 1, 0);
    // The dialog runs its own message loop, in which the pane can be destroyed. The handle was
    // saved beforehand, and if the window is gone no member may be touched, not even the pause
    // counter.
    if (!::IsWindow(self))
        return;
    if (answer == IDOK) {
        // ApplyModeData raises the pause counter a second time within this one. That nesting works
        // because it is a count: it goes 1, 2, 1, and rotation stays off until the last decrement.
        ApplyModeData(&sheet.GetRecord());
        SetPageModified(2, TRUE, 0);
        Invalidate();
    }
    --m_rotationPause;
}

// ---- menus ----

void CSectorPaneWnd::OnContextMenu(CWnd*, CPoint point)
{
    // A drag ends where the bar stands.
    EndSplitterDrag();
    CPaneActivator activator(this);
    CMenu menu;
    if (!menu.LoadMenu(kMenuId))
        return;
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup)
        return;
    ++m_rotationPause;
    AppendPanePrefMenuItem(popup);
    FilterContextMenu(popup);
    TrimMenuForSimpleMode(popup);
    HWND self = m_hWnd;
    // The pane owns the menu: its update handlers check the switches and its
    // commands stay enabled.
    const UINT chosen = CXTPCommandBars::TrackPopupMenu(popup, TPM_RIGHTBUTTON | TPM_RETURNCMD, point.x, point.y, this);
    if (!::IsWindow(self))
        return;
    // The pause ends before the chosen command runs. A command that needs rotation stopped, such
    // as the settings sheet, raises the counter itself.
    --m_rotationPause;
    // The pane's own commands run here; the others go the usual way.
    RunMenuCommand(chosen);
}

// Opens the symbol menu for one sector and runs the choice. It falls back to the pane's own menu
// if the sector has no id or key, or if no menu could be built. fromList adds the list id to the
// current symbol and lets the right button select items too.
void CSectorPaneWnd::ShowSymbolMenu(CWnd* wnd, CPoint at, int display, BOOL fromList)
{
    CString id;
    GetSectorID(display, id);
    CStockKey* key = GetSectorKey(display);
    if (id.IsEmpty() || !key) {
        OnContextMenu(wnd, at);
        return;
    }
    // The main frame's commands of the sector, then the pane's.
    std::unique_ptr<CMenu> menu(BuildRowSymbolMenu(key, kCmdAddToList));
    if (!menu) {
        OnContextMenu(wnd, at);
        return;
    }
    m_menuSymbol = id;
    // The row menu names the sectors' own list with the symbol.
    CListID* list = fromList && m_list ? const_cast<CListID*>(&m_list->GetActualID()) : nullptr;
    SetCurrentSymbol(key, list, CString());
    HWND self = m_hWnd;
    ++m_rotationPause;
    const UINT flags = TPM_RETURNCMD | (fromList ? TPM_RIGHTBUTTON : 0);
    const UINT chosen = CXTPCommandBars::TrackPopupMenu(menu.get(), flags, at.x, at.y, this);
    if (!::IsWindow(self))
        return;
    --m_rotationPause;
    menu.reset();
    // Adding to a list is handled by the pane itself. A result of 0 means nothing was chosen, and
    // any other id is dispatched together with the sector's key.
    if (chosen == kCmdAddToList)
        OnAddToList();
    else if (chosen != 0)
        DispatchSymbolCommand(chosen, key);
}

// Opens the symbol menu at the lower left corner of the label, converted from the coordinates of
// wnd to the screen. An invalid index or a missing key leads to the pane menu at the pointer
// instead, as a click beside any label does.
void CSectorPaneWnd::ShowSectorMenu(CWnd* wnd, CPoint screen, int display, const RECT& label)
{
    if (display < 0 || display >= GetSectorCount() || !wnd) {
        OnContextMenu(wnd, screen);
        return;
    }
    CPoint corner(label.left, label.bottom);
    wnd->ClientToScreen(&corner);
    if (!GetSectorKey(display)) {
        OnContextMenu(wnd, screen);
        return;
    }
    ShowSymbolMenu(wnd, corner, display, FALSE);
}

void CSectorPaneWnd::ShowRowMenu(CWnd* wnd, CPoint screen, int row, int column, const RECT& cell)
{
    // Only column 0 opens the symbol menu. A click in another column or outside the rows gets the
    // pane menu at the pointer position.
    if (row < 0 || row >= GetSectorCount() || column != 0 || !wnd) {
        OnContextMenu(wnd, screen);
        return;
    }
    CPoint corner(cell.left, cell.bottom);
    wnd->ClientToScreen(&corner);
    if (!GetSectorKey(row)) {
        OnContextMenu(wnd, screen);
        return;
    }
    ShowSymbolMenu(wnd, corner, row, TRUE);
}

// ---- settings ----

void CSectorPaneWnd::ApplyModeData(CModeData* data)
{
    // The cast lets through only sector settings; null or another kind of mode data is ignored.
    // Rotation is held meanwhile, so a timer tick handled during the update cannot change the
    // value type halfway.
    if (auto* edited = dynamic_cast<CSectorModeData*>(data)) {
        ++m_rotationPause;
        ApplySettings(*edited);
        --m_rotationPause;
        Invalidate();
    }
}

// Takes over the edited settings and updates only what differs, by comparing a copy of the old
// values with the new ones. Value types, fonts, group and column switches are handled in turn; the
// layout and full repaint come last, so they see the final state.
BOOL CSectorPaneWnd::ApplySettings(const CSectorModeData& edited)
{
    CSectorModeData* settings = GetSettings();
    if (!settings)
        return FALSE;
    SetPageModified(2, 0, 0);
    CSectorModeData old;
    old = *settings;
    old.CopyFrom(*settings);
    settings->CopyFrom(edited);
    auto relayout = [&] {
        CRect client;
        GetClientRect(&client);
        RecalcLayout(client.Width(), client.Height());
    };
    if (old.GetCycleMode() != settings->GetCycleMode() || old.GetCycleSec() != settings->GetCycleSec())
        m_memberList.SetCycle(settings->GetCycleMode(), settings->GetCycleSec());
    if (old.GetNationalIndex() != settings->GetNationalIndex()) {
        m_tabs.FillTabs(settings->GetNationalIndex());
        m_tabs.RecalcTabLayout();
    }
    if (old.GetChartRotate() != settings->GetChartRotate() || old.GetChartCycleTime() != settings->GetChartCycleTime()) {
        m_tabs.SetTabRotate(settings->GetChartRotate());
        // The period is given in seconds and kept at 1 or more: 0 gives 1000 ms and 5 gives 5000
        // ms. SetTimer with the same id on the same window replaces the running timer. Switching
        // rotation off leaves the timer alone, since Rotate checks the switch.
        if (settings->GetChartRotate())
            SetTimer(kRotationTimer, static_cast<UINT>(std::max(settings->GetChartCycleTime(), 1)) * 1000, nullptr);
    }
    const BOOL fontChanged = old.GetFontSize() != settings->GetFontSize() ||
                             old.GetTextFontFace() != settings->GetTextFontFace() ||
                             old.GetDigitFontFace() != settings->GetDigitFontFace();
    if (fontChanged) {
        m_memberList.UpdateTextHeight();
        if (CFontRef* font = settings->GetFont(0))
            m_tabs.SetTabFont(font->GetFont(), TRUE);
        if (m_showIdxInfo) {
            m_idxInfoFI.Relayout();
            m_idxInfo.Relayout();
        }
    }
    // The group differs if its main index changes or its sub index does, the latter compared
    // without regard to case.
    const BOOL groupChanged = old.GetGroupIdx() != settings->GetGroupIdx() ||
                              old.GetGroupSubIdx().CompareNoCase(settings->GetGroupSubIdx()) != 0;
    if (groupChanged) {
        // A sort order belongs to the group it was chosen for, so it is cleared both in the
        // settings and in m_order before the new sectors load. Scroll position, selection and
        // active sector start over for the same reason.
        settings->SetSortType(0);
        settings->SetSortColumn(-1);
        m_order.SetDirection(0);
        m_order.SetColumn(-1);
        m_memberList.ResetRows();
        m_barChart.Reset();
        StartSectorData();
        ResetSectorOrder();
        ResetViews();
        m_barChart.Refresh();
        settings->SetScreenStart(0, 0);
        m_memberList.SelectSymbol(CString());
        SetActiveSectorIndex(0);
        SyncListToGroup();
        // The scatter window reloads only for a new main group; a changed sub index alone does not
        // trigger it.
        if (old.GetGroupIdx() != settings->GetGroupIdx() && m_showScatter)
            m_scatter.Reload(TRUE);
        RefreshFrameTabs();
    }
    if (old.GetType() != settings->GetType()) {
        AfterTypeChange(FALSE, FALSE);
        m_tabs.SelectTypeTab();
    }
    m_memberList.SetHeaderShown(settings->GetShowHeader());
    if (old.GetShowHeader() != settings->GetShowHeader() || old.GetShowUpDownSymbol() != settings->GetShowUpDownSymbol())
        for (CSectorIdxInfo* info : {static_cast<CSectorIdxInfo*>(&m_idxInfoFI), &m_idxInfo}) {
            info->SetShowHeader(settings->GetShowHeader());
            info->SetShowUpDownSymbol(settings->GetShowUpDownSymbol());
        }
    // The members still hold the state from before the edit and are passed by value.
    // ApplyColumnSwitches can therefore overwrite them from the new settings and still compare
    // with the old state.
    ApplyColumnSwitches(m_showIdxInfo, m_showScatter);
    // Everything that changes what is shown or where: lay out and repaint.
    relayout();
    m_memberList.RefreshAll(TRUE);
    m_barChart.Refresh();
    Invalidate();
    m_memberList.Invalidate(FALSE);
    m_barChart.Invalidate(FALSE);
    m_tabs.Invalidate(FALSE);
    return TRUE;
}

void CSectorPaneWnd::OnScatterSymbolClicked(const CString& id)
{
    CSectorModeData* settings = GetSettings();
    // A symbol that is already the active one is skipped, compared without regard to case, so a
    // repeated click does not select it again.
    if (!m_showIdxInfo || !settings || id.CompareNoCase(settings->GetActiveSymbolID(1)) == 0)
        return;
    m_idxInfoFI.SelectSymbol(id);
}

void CSectorPaneWnd::ReloadIndexInfo()
{
    if (m_idxInfo.GetSafeHwnd())
        m_idxInfo.Reload();
}

void CSectorPaneWnd::ApplyIdxInfoSettings()
{
    CSectorModeData* settings = GetSettings();
    // Both index windows must exist, because the switches, tab types and tabs below are set on the
    // pair.
    if (!settings || !m_idxInfoFI.GetSafeHwnd() || !m_idxInfo.GetSafeHwnd())
        return;
    for (CSectorIdxInfo* info : {static_cast<CSectorIdxInfo*>(&m_idxInfoFI), &m_idxInfo}) {
        info->SetShowHeader(settings->GetShowHeader());
        info->SetShowUpDownSymbol(settings->GetShowUpDownSymbol());
    }
    // The tab types are set before the loop calls SetupTabs, which builds the tabs for them.
    m_idxInfoFI.SetTabType(settings->GetFITabType());
    m_idxInfo.SetTabType(settings->GetCSTabType());
    for (CSectorIdxInfo* info : {static_cast<CSectorIdxInfo*>(&m_idxInfoFI), &m_idxInfo}) {
        if (m_showIdxInfo)
            info->Activate(TRUE);
        info->SetupTabs(TRUE);
    }
}

// ---- the right-hand column ----

void CSectorPaneWnd::ApplyColumnSwitches(int oldIdxInfo, int oldScatter)
{
    CSectorModeData* settings = GetSettings();
    if (!settings)
        return;
    // The flags are reduced to 0 or 1, so that the comparisons with the old state see on and off
    // and not two different nonzero values. They are stored even when the pane is not ready yet;
    // the windows are left alone in that case.
    m_showIdxInfo = settings->GetShowIdxInfo() ? 1 : 0;
    m_showScatter = settings->GetShowScatter() ? 1 : 0;
    if (!IsReady())
        return;
    if (m_showIdxInfo != (oldIdxInfo ? 1 : 0)) {
        // Switching on applies the settings before the windows go live. Switching off ends the
        // live state first and deactivates them afterwards.
        if (m_showIdxInfo) {
            ApplyIdxInfoSettings();
            m_idxInfoFI.SetLive(TRUE);
            m_idxInfo.SetLive(TRUE);
        } else {
            m_idxInfoFI.SetLive(FALSE);
            m_idxInfo.SetLive(FALSE);
            m_idxInfoFI.Activate(FALSE);
            m_idxInfo.Activate(FALSE);
        }
    }
    if (m_showScatter != (oldScatter ? 1 : 0))
        m_scatter.Reload(m_showScatter ? TRUE : FALSE);
    // When the whole right-hand column is gone, no window there may go on receiving the pane's
    // keys.
    if (m_keyTarget && !HasRightColumn())
        m_keyTarget = nullptr;
    RelayoutClient();
    Invalidate();
}

void CSectorPaneWnd::OnToggleIdxInfo() { ToggleColumnSwitch(FALSE); }

void CSectorPaneWnd::OnToggleScatter() { ToggleColumnSwitch(TRUE); }

void CSectorPaneWnd::ToggleColumnSwitch(BOOL scatter)
{
    CSectorModeData* settings = GetSettings();
    if (!settings)
        return;
    // The old state is saved first, because ApplyColumnSwitches overwrites both members and acts
    // only on a difference.
    const int oldIdx = m_showIdxInfo;
    const int oldScatter = m_showScatter;
    if (scatter)
        settings->SetShowScatter(settings->GetShowScatter() ? 0 : 1);
    else
        settings->SetShowIdxInfo(settings->GetShowIdxInfo() ? 0 : 1);
    ApplyColumnSwitches(oldIdx, oldScatter);
    SetPageModified(2, 0, 0);
}

void CSectorPaneWnd::OnUpdateColumnSwitch(CCmdUI* pCmdUI)
{
    if (CSectorModeData* settings = GetSettings()) {
        const int on = pCmdUI->m_nID == kCmdShowIdxInfo ? settings->GetShowIdxInfo() : settings->GetShowScatter();
        pCmdUI->SetCheck(on ? 1 : 0);
    }
    OnUpdatePaneCmd(pCmdUI);
}

int CSectorPaneWnd::HitSplitter(CPoint point) const
{
    // Returns the index of the bar under the point, or -1. Empty rectangles stand for bars that
    // are not shown; if two overlap, the lower index wins.
    for (int i = 0; i < kSplitterCount; ++i)
        if (!m_splitRect[i].IsRectEmpty() && m_splitRect[i].PtInRect(point))
            return i;
    return -1;
}

void CSectorPaneWnd::EndSplitterDrag()
{
    // The drag state is copied and cleared before ReleaseCapture, which sends WM_CAPTURECHANGED
    // while it runs. OnCaptureChanged then finds m_dragSplitter at -1 and does not enter this
    // function a second time.
    const int splitter = m_dragSplitter;
    const BOOL moved = m_dragMoved;
    m_dragSplitter = -1;
    m_dragMoved = FALSE;
    if (GetCapture() == this)
        ReleaseCapture();
    // Without a drag, or after a press that never moved the bar, nothing is saved and the page is
    // not marked as modified.
    if (splitter < 0 || !moved)
        return;
    SaveSplitRatios();
    SetPageModified(2, 0, 0);
    // The children painted nothing while the bar moved.
    RelayoutClient();
    Invalidate();
    for (CWnd* wnd : {static_cast<CWnd*>(&m_memberList), static_cast<CWnd*>(&m_barChart),
                      static_cast<CWnd*>(&m_idxInfoFI), static_cast<CWnd*>(&m_idxInfo), static_cast<CWnd*>(&m_scatter)})
        if (wnd->GetSafeHwnd() && wnd->IsWindowVisible())
            wnd->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void CSectorPaneWnd::OnLButtonDown(UINT flags, CPoint point)
{
    const int splitter = HitSplitter(point);
    if (splitter >= 0) {
        m_dragSplitter = splitter;
        m_dragMoved = FALSE;
        m_dragStart = point;
        // The bar keeps the place under the pointer where it was taken.
        const CRect& bar = m_splitRect[splitter];
        // Splitter 0 moves left and right, the others up and down, so only the matching coordinate
        // counts. With the bar at x = 400 and a press at 403 the grab is 3; a pointer at 453 later
        // puts the bar at 450 and not at 453.
        m_dragGrab = splitter == 0 ? point.x - bar.left : point.y - bar.top;
        SetCapture();
        return;
    }
    CWnd::OnLButtonDown(flags, point);
}

void CSectorPaneWnd::OnMouseMove(UINT flags, CPoint point)
{
    if (m_dragSplitter < 0 || GetCapture() != this) {
        CWnd::OnMouseMove(flags, point);
        return;
    }
    // A mouse message at the starting point is not a movement, so a plain click on the bar stays
    // without effect. Once the bar has moved, returning to the start counts like any other
    // position.
    if (point == m_dragStart && !m_dragMoved)
        return;
    m_dragMoved = TRUE;
    const int i = m_dragSplitter;
    const int extent = m_splitExtent[i];
    // An extent of 0 would divide by zero below.
    if (extent <= 0)
        return;
    // The bar follows the pointer; the layout keeps every window its least size.
    const int pos = (i == 0 ? point.x : point.y) - m_dragGrab;
    // The position is kept as a share of the extent, so it carries over to other window sizes.
    // Position 450 in an extent of 900 gives 0.5; position 10 gives about 0.011 and is raised to
    // 0.05.
    m_ratio[i] = std::clamp(static_cast<double>(pos) / extent, 0.05, 0.95);
    RelayoutClient();
    Invalidate();
}

void CSectorPaneWnd::OnLButtonUp(UINT flags, CPoint point)
{
    EndSplitterDrag();
    CWnd::OnLButtonUp(flags, point);
}

void CSectorPaneWnd::OnCaptureChanged(CWnd* pWnd)
{
    // Losing the capture to another window ends the drag and keeps the position reached, just as
    // releasing the button does.
    if (m_dragSplitter >= 0 && pWnd != this)
        EndSplitterDrag();
    CWnd::OnCaptureChanged(pWnd);
}

BOOL CSectorPaneWnd::OnSetCursor(CWnd* pWnd, UINT hitTest, UINT message)
{
    CPoint point;
    ::GetCursorPos(&point);
    ScreenToClient(&point);
    // A drag in progress keeps its own cursor even when the pointer has left the bar; otherwise
    // the bar under the pointer decides.
    const int splitter = m_dragSplitter >= 0 ? m_dragSplitter : HitSplitter(point);
    if (pWnd == this && splitter >= 0) {
        ::SetCursor(::LoadCursor(nullptr, splitter == 0 ? IDC_SIZEWE : IDC_SIZENS));
        return TRUE;
    }
    return CPaneWnd::OnSetCursor(pWnd, hitTest, message);
}

BOOL CSectorPaneWnd::PreTranslateMessage(MSG* pMsg)
{
    // The base class goes first, and a message it consumes does not change the key target. The
    // clicks noted below are not consumed: FALSE is returned and they reach their window as usual.
    if (CPaneWnd::PreTranslateMessage(pMsg))
        return TRUE;
    if (pMsg && (pMsg->message == WM_LBUTTONDOWN || pMsg->message == WM_LBUTTONDBLCLK ||
                 pMsg->message == WM_RBUTTONDOWN || pMsg->message == WM_RBUTTONDBLCLK)) {
        // A click in a right-hand window hands it the keys; elsewhere the pane keeps them.
        m_keyTarget = nullptr;
        for (CWnd* wnd : {static_cast<CWnd*>(&m_idxInfoFI), static_cast<CWnd*>(&m_idxInfo), static_cast<CWnd*>(&m_scatter)})
            if (HWND hwnd = wnd->GetSafeHwnd();
                hwnd && wnd->IsWindowVisible() && (pMsg->hwnd == hwnd || ::IsChild(hwnd, pMsg->hwnd)))
                m_keyTarget = hwnd;
    }
    return FALSE;
}

CWnd* CSectorPaneWnd::GetKeyTarget() const
{
    // The target is kept as a plain handle, so it is checked on each use: the window may have been
    // destroyed or hidden since the click. In both cases the pane handles the key itself.
    if (!m_keyTarget || !::IsWindow(m_keyTarget) || !::IsWindowVisible(m_keyTarget))
        return nullptr;
    // The handle is matched against the three right-hand windows to get the pane's own object for
    // it. If none of them has this handle, null is returned.
    for (const CWnd* wnd : {static_cast<const CWnd*>(&m_idxInfoFI), static_cast<const CWnd*>(&m_idxInfo),
                            static_cast<const CWnd*>(&m_scatter)})
        if (wnd->GetSafeHwnd() == m_keyTarget)
            return const_cast<CWnd*>(wnd);
    return nullptr;
}
