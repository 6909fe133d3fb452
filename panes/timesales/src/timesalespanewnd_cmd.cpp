// The time-and-sales pane's view commands: grid count, ticker speed, the
// switch between grids and ticker, fitting the grids to the width, and the
// font size; the list messages of the page and the login service.
#include "panes/timesales/timesalespanewnd.h"

#include "common/stock/stocklist.h"
#include "panes/timesales/timesalesmodedata.h"
#include "panes/timesales/timesalessheet.h"
#include "zirevu/dbchecker.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr UINT kCmdFirstColumn = 9003;   // 9003..9007: one to five grids
constexpr UINT kCmdSpeedFast = 9008;     // ticker speed 0 (4 pixels a step)
constexpr UINT kCmdSpeedSlow = 9010;     // ticker speed 6 (1 pixel a step)
constexpr UINT kCmdLarger = 6105;
constexpr UINT kCmdDefaultSize = 6107;

// The ticker speed of a speed command: 9008 fast (0), 9010 slow (6), any
// other the middle speed (3).
int SpeedOfCommand(UINT id)
{
    return id == kCmdSpeedFast ? 0 : id == kCmdSpeedSlow ? 6 : 3;
}

} // namespace

void RAZPaneWnd::SetColumnSetting(int column)
{
    RAZModeData* settings = GetSettings();
    if (!settings || settings->GetColumn() == column)
        return;
    settings->SetColumn(column);
    Layout();
    FillDisplay(1);
    Invalidate();
    SetPageModified(2, TRUE, 0);
}

void RAZPaneWnd::OnColumnCount(UINT id)
{
    SetColumnSetting(static_cast<int>(id - kCmdFirstColumn) + 1);
}

void RAZPaneWnd::OnUpdateColumnCount(CCmdUI* pCmdUI)
{
    RAZModeData* settings = GetSettings();
    const bool ticker = !settings || settings->GetType() == 2;
    pCmdUI->Enable(ticker ? FALSE : TRUE);
    pCmdUI->SetCheck(!ticker && settings->GetColumn() == static_cast<int>(pCmdUI->m_nID - kCmdFirstColumn) + 1);
}

void RAZPaneWnd::OnTickerSpeed(UINT id)
{
    RAZModeData* settings = GetSettings();
    const int speed = SpeedOfCommand(id);
    if (!settings || settings->GetMarqueeSpeed() == speed)
        return;
    settings->SetMarqueeSpeed(speed);
    m_marquee.SetSpeed(speed);
    SetPageModified(2, TRUE, 0);
}

void RAZPaneWnd::OnUpdateTickerSpeed(CCmdUI* pCmdUI)
{
    RAZModeData* settings = GetSettings();
    const bool grids = !settings || settings->GetType() == 1;
    pCmdUI->Enable(grids ? FALSE : TRUE);
    pCmdUI->SetCheck(!grids && settings->GetMarqueeSpeed() == SpeedOfCommand(pCmdUI->m_nID));
}

void RAZPaneWnd::OnSwitchView()
{
    RAZModeData* settings = GetSettings();
    if (!settings)
        return;
    // Grids alone become the ticker; the ticker (alone or under grids)
    // becomes grids alone. Layout pauses the ticker while it is hidden.
    settings->SetType(settings->GetType() == 1 ? 2 : 1);
    Layout();
    FillDisplay(2);
    Invalidate();
    SetPageModified(2, TRUE, 0);
}

void RAZPaneWnd::OnFitColumns()
{
    RAZModeData* settings = GetSettings();
    if (!settings || settings->GetType() == 2)
        return;
    CRect client;
    GetClientRect(&client);
    const int unit = m_grids[0].GetTotalColumnWidth();
    const int column = unit > 0 ? client.Width() / unit : 1;
    SetColumnSetting(std::max(column, 1));
}

void RAZPaneWnd::RefreshAppearance()
{
    if (!IsReady() || !GetSettings())
        return;
    SetupGridColumns();
    Layout();
    Invalidate();
    FillDisplay(2);
    m_marquee.RemeasureAll();
    m_marquee.Invalidate(FALSE);
}

void RAZPaneWnd::OnFontSize(UINT id)
{
    RAZModeData* settings = GetSettings();
    if (!settings || !IsReady())
        return;
    const BOOL changed = id == kCmdLarger ? settings->IncreaseFontSize()
                         : id == kCmdDefaultSize ? settings->ResetFontSize()
                                                 : settings->DecreaseFontSize();
    if (!changed)
        return;
    RefreshAppearance();
    SetPageModified(2, TRUE, 0);
}

void RAZPaneWnd::OnUpdateFontSize(CCmdUI* pCmdUI)
{
    RAZModeData* settings = GetSettings();
    pCmdUI->Enable(settings != nullptr);
    if (settings)
        settings->OnUpdateFontSizeCmd(pCmdUI);
}

LRESULT RAZPaneWnd::OnRepaintAll(WPARAM, LPARAM)
{
    if (!IsReady())
        return 0;
    Invalidate();
    m_marquee.Invalidate(FALSE);
    RepaintGrids();
    return 0;
}

LRESULT RAZPaneWnd::OnAppearanceChanged(WPARAM, LPARAM)
{
    RefreshAppearance();
    return 0;
}

void RAZPaneWnd::OnSettings()
{
    RAZModeData* settings = GetSettings();
    if (!settings || IsPageLocked())
        return;
    CSingleDBChecker gate;
    if (!gate.Check(this))
        return;
    const BOOL busy = m_busy;
    m_busy = TRUE;
    RAZModeSheet sheet(this);
    sheet.GetRecord().Assign(*settings);
    sheet.GetRecord() = *settings;
    const INT_PTR result = qvDoModal(&sheet, 0, 1, 0);
    m_busy = busy;
    if (result != IDOK)
        return;
    ApplyModeData(&sheet.GetRecord());
    RefreshFrameTabs();
    SetPageModified(2, TRUE, 0);
    Invalidate();
}

// ---- list messages ----

namespace {

// The kind of a login-service record that reports a change of the user's lists.
constexpr int kServiceKindOffset = 72;
constexpr int kUserListsChanged = 4;

} // namespace

LRESULT RAZPaneWnd::OnServiceNotify(WPARAM kind, LPARAM data)
{
    if (!IsReady() || kind != 3 || !data || !m_list)
        return 0;
    int code = 0;
    std::memcpy(&code, reinterpret_cast<const char*>(data) + kServiceKindOffset, sizeof code);
    if (code != kUserListsChanged || m_list->IsCurrent())
        return 0;
    const CListID before = m_list->GetActualID();
    Rebuild(TRUE);
    RAZModeData* settings = GetSettings();
    if (!settings || !m_list || m_list->GetActualID() == before)
        return 0;
    // The list had to be replaced (it was deleted or renamed): keep the new one.
    CListID now = m_list->GetActualID();
    settings->SetListID(now);
    settings->ReloadListID();
    SetPageModified(1, TRUE, FALSE);
    return 0;
}

LRESULT RAZPaneWnd::OnSetList(WPARAM wParam, LPARAM)
{
    auto* id = reinterpret_cast<CListID*>(wParam);
    RAZModeData* settings = GetSettings();
    if (!id || !settings || id->GetType() == 3 || settings->IsSymbolLocked())
        return 0;
    if (*id != settings->GetListIDValue()) {
        CListID copy = *id;
        settings->SetListID(copy);
        settings->ReloadListID();
        SetPageModified(1, TRUE, FALSE);
        Rebuild(TRUE);
    }
    RefreshFrameTabs();
    return 0;
}

LRESULT RAZPaneWnd::OnSetListText(WPARAM wParam, LPARAM)
{
    const char* text = reinterpret_cast<const char*>(wParam);
    RAZModeData* settings = GetSettings();
    if (!text || !settings)
        return 0;
    CListID id;
    if (!id.FromString(text))
        return 0;
    settings->SetListID(id);
    settings->ReloadListID();
    Rebuild(TRUE);
    return 0;
}
