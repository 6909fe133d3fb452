// The chart-type tab strip of the bid/ask chart.
#include "panes/bidask/bidasktypetabctrl.h"

#include "pages/view/panewnd.h"
#include "panes/bidask/bidaskmodedata.h"
#include "resources/strings.h"

// Builds one tab per active chart type and selects the one in use. Both steps look up the settings
// through the window's ancestors and do nothing without them. Filling ends with selecting, so a
// rebuilt strip shows the current type.
IMPLEMENT_DYNAMIC(CBidAskChartTabCtrl, CQVColorTabCtrl)

CBidAskModeData* CBidAskChartTabCtrl::GetBidAskSettings() const
{
    if (!m_hWnd)
        return nullptr;
    for (HWND h = ::GetParent(m_hWnd); h; h = ::GetParent(h)) {
        // The nearest pane ends the search, giving null if its mode data is of another type.
        if (auto* pane = dynamic_cast<CPaneWnd*>(CWnd::FromHandlePermanent(h)))
            return dynamic_cast<CBidAskModeData*>(pane->GetCurrentModeData());
    }
    return nullptr;
}

void CBidAskChartTabCtrl::FillTabs()
{
    CBidAskModeData* settings = GetBidAskSettings();
    if (!settings)
        return;
    RemoveAllTabs();
    const CUIntArray& types = settings->GetActiveChartIDs();
    // Some optional data sets but not the first summed.
    const bool partial = settings->HasPartialDataSets() != FALSE;
    for (int i = 0; i < types.GetSize(); ++i) {
        UINT id = kStrFirstType + types[i];
        // Only the second and third labels change; the tab data stays the type id.
        if (partial && (i == 1 || i == 2))
            id = kStrPartialFirst + static_cast<UINT>(i - 1);
        InsertTab(i, CStrUtil::LoadResourceString(id).GetString(), static_cast<LPARAM>(types[i]));
    }
    SelectCurrentType();
}

void CBidAskChartTabCtrl::SelectCurrentType()
{
    CBidAskModeData* settings = GetBidAskSettings();
    if (!settings)
        return;
    const CUIntArray& types = settings->GetActiveChartIDs();
    int position = 0;
    for (int i = 0; i < types.GetSize(); ++i) {
        // Ids count from 0, GetType from 1: id 2 matches type 3. Without a match the first tab is
        // taken.
        if (static_cast<int>(types[i]) + 1 == settings->GetType()) {
            position = i;
            break;
        }
    }
    // An empty strip fails the count test, so nothing is selected.
    if (position < GetTabCount() && position != GetCurSel())
        SetCurSel(position);
}
