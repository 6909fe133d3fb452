#pragma once
// The tick pane's sub-mode tab strip: one tab per kind the pane offers in
// its sub-chart place, titled by the kind's tab text
// (tickpane::KindCaptionId; the tab's data is the kind). It is the pane's member; every question about sub-modes goes
// to the parent pane, and the strip only remembers the kind it selected
// last (3 at first). Without a parent pane or settings record the queries
// answer the fallbacks below, and Refresh and Reselect answer FALSE.
#include "dizi/qvcolortabctrl.h"

class CTickModeData;
class CTickPaneWnd;

class CTickSubModeTabCtrl : public CQVColorTabCtrl {
public:
    static constexpr UINT kStrKindBase = 39050;
    static constexpr int kNoParentCount = 19;
    static constexpr int kNoParentDefault = 3;

    CTickSubModeTabCtrl() = default;
    ~CTickSubModeTabCtrl() override = default;

    // ---- questions to the parent pane ----
    // The pane's settings record; null without a pane.
    CTickModeData* GetSettings() const;
    // The pane's number of sub-modes (19 without a pane). Named apart from
    // the control's own GetTabCount, the tabs there are now.
    int GetSubModeCount() const;
    // The pane's sub-mode at an index (the index itself without a pane).
    int GetSubModeAt(int index) const;
    // The index of a kind in the pane's list (-1 absent; the kind itself
    // without a pane).
    int FindSubMode(int kind) const;
    // The pane's default kind for the record's layout (3 without pane or
    // record).
    int GetDefaultSubMode() const;
    // The sub-mode count, also 19 when the pane has no record.
    int GetTabCountForLayout() const;
    int GetCurrentSubMode() const { return m_nCurrentSubMode; }
    BOOL HasTabs() const { return GetSubModeCount() > 1; }

    // ---- operations ----
    // Makes the record's sub-chart kind valid, rebuilds the tabs and selects
    // the kind's tab; FALSE without a record.
    BOOL Refresh();
    // A kind not in the pane's list becomes the default kind; a kind other
    // than the current one is shown in the pane's sub-chart place.
    void EnsureSubMode(int& kind);
    // One tab per sub-mode, none when there is only one.
    void RebuildTabs();
    // Selects the kind's tab (an unlisted kind: the first tab and its kind)
    // without notifying; the kind becomes current. FALSE when the index is
    // past the tabs. The layout is not used.
    BOOL SelectSubMode(int layout, int kind);
    // SelectSubMode with the record's layout and sub-chart kind; FALSE
    // without a record.
    BOOL Reselect();

private:
    CTickPaneWnd* GetPane() const;

    int m_nCurrentSubMode = 3;
};
