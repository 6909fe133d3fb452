// CTickSubModeTabCtrl: the tick pane's sub-mode tab strip.
#include "panes/tick/pane/ticksubmodetab.h"
#include "panes/tick/pane/tickpanerules.h"

#include "panes/tick/pane/tickmodedata.h"
#include "panes/tick/pane/tickpanewnd.h"

// Keeps the tab strip in step with its parent tick pane, which supplies the list of sub-modes, the
// default one and the chart that is shown. Queries go to the parent and fall back to fixed answers
// without one. Refresh checks the stored kind, rebuilds the tabs and then selects, and
// m_nCurrentSubMode remembers the kind selected last.
CTickPaneWnd* CTickSubModeTabCtrl::GetPane() const {
    return m_hWnd ? dynamic_cast<CTickPaneWnd*>(GetParent()) : nullptr;
}

CTickModeData* CTickSubModeTabCtrl::GetSettings() const {
    CTickPaneWnd* pane = GetPane();
    return pane ? pane->GetTickModeData(1) : nullptr;
}

int CTickSubModeTabCtrl::GetSubModeCount() const {
    CTickPaneWnd* pane = GetPane();
    return pane ? pane->GetSubModeCount() : kNoParentCount;
}

int CTickSubModeTabCtrl::GetSubModeAt(int index) const {
    CTickPaneWnd* pane = GetPane();
    return pane ? pane->GetSubModeAt(index) : index;
}

int CTickSubModeTabCtrl::FindSubMode(int kind) const {
    CTickPaneWnd* pane = GetPane();
    return pane ? pane->FindSubModeIndex(kind) : kind;
}

int CTickSubModeTabCtrl::GetDefaultSubMode() const {
    CTickPaneWnd* pane = GetPane();
    CTickModeData* data = GetSettings();
    return pane && data ? pane->GetDefaultSubMode(data->GetLayout()) : kNoParentDefault;
}

int CTickSubModeTabCtrl::GetTabCountForLayout() const {
    return GetSettings() ? GetSubModeCount() : kNoParentCount;
}

BOOL CTickSubModeTabCtrl::Refresh() {
    CTickModeData* data = GetSettings();
    if (!data) return FALSE;
    const int layout = data->GetLayout();
    int kind = data->GetSubchart();
    EnsureSubMode(kind);
    // Rebuilding removes all tabs, so the selection can only be set afterwards.
    RebuildTabs();
    SelectSubMode(layout, kind);
    Invalidate(TRUE);
    UpdateWindow();
    return TRUE;
}

// The kind is passed by reference: one the pane does not offer is replaced by the default, and
// Refresh goes on with that. A valid kind that is already current returns early, so its chart is
// not shown again.
void CTickSubModeTabCtrl::EnsureSubMode(int& kind) {
    if (FindSubMode(kind) < 0) kind = GetDefaultSubMode();
    else if (kind == m_nCurrentSubMode) return;
    if (CTickPaneWnd* pane = GetPane()) pane->ShowSubChart(kind);
}

void CTickSubModeTabCtrl::RebuildTabs() {
    RemoveAllTabs();
    const int count = GetSubModeCount();
    // A single sub-mode needs no choice, so the strip stays empty.
    if (count <= 1) return;
    for (int i = 0; i < count; ++i) {
        const int kind = GetSubModeAt(i);
        CString text;
        text.LoadString(tickpane::KindCaptionId(kind));
        // The tab index equals the sub-mode index, which SelectSubMode relies on.
        InsertTab(i, text, static_cast<LPARAM>(kind));
    }
    RecalcTabLayout();
}

BOOL CTickSubModeTabCtrl::SelectSubMode(int, int kind) {
    int index = FindSubMode(kind);
    if (index == -1) {
        kind = GetSubModeAt(0);
        index = 0;
    }
    // The kind is recorded even when no tab exists for it, as with an empty strip, where the
    // method returns FALSE.
    m_nCurrentSubMode = kind;
    if (index < 0 || index >= GetTabCount()) return FALSE;
    SetCurSel(index, FALSE);
    return TRUE;
}

BOOL CTickSubModeTabCtrl::Reselect() {
    CTickModeData* data = GetSettings();
    if (!data) return FALSE;
    return SelectSubMode(data->GetLayout(), data->GetSubchart());
}
