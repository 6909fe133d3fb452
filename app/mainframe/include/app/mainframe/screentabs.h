#pragma once
// CScreenTabCtrl: the strip of screen tabs in the leftmost pane (5061) of the
// main status bar. Each tab carries a screen id and a screen kind: 1 the
// standard screens 0..n-1, 2 the account-query screen 3, 3 screen 4 (the
// frame's trade view), 4-6 the extra screens 5-7. Selecting a tab sends the
// main frame command 9450 + screen id (through the bar).
#include "kit/xtptabcontrol.h"
#include "win32/afxcoll.h"

class CScreenTabCtrl : public CXTPTabControl {
    DECLARE_DYNAMIC(CScreenTabCtrl)
public:
    static constexpr UINT kControlId = 5061;

    struct ScreenEntry {
        int screen = 0;
        int kind = 0;
    };

    CScreenTabCtrl();
    ~CScreenTabCtrl() override;

    // Creates the strip in the bar with the tabs of n screens and screen 4,
    // selects tab 0 and puts the strip into pane 5061.
    BOOL CreateScreenTabs(int nScreens);
    void AddTab(int position, LPCSTR caption, int screen, int kind);
    BOOL DeleteScreenTab(int screen);
    int GetScreenKind(int screen) const;
    // Screen id of the selected tab, -1 when none.
    int GetCurrentScreen() const;
    int GetCurrentScreenIndex() const { return GetCurSel(); }
    void SelectScreen(int screen);
    // Screen id of the first tab of kind 3, -1 when none.
    int FindKindScreen() const;
    BOOL AddReportScreenTab();
    BOOL RemoveReportScreenTab();
    BOOL AddExtraScreenTab(int screen);
    BOOL RemoveExtraScreenTab(int screen);
    // Renames the tab at a position (at most 16 bytes of caption).
    BOOL RenameScreenTab(int position, LPCSTR caption);
    // Width pane 5061 needs for the tabs.
    int GetStripWidth();
    int GetEntryCount() const { return static_cast<int>(m_entries.GetSize()); }
    const ScreenEntry& GetEntry(int position) const { return m_entries[position]; }

    BOOL OnBeforeItemClick(CXTPTabManagerItem* pItem) override;
    // The strip's tip is the main frame's (asked with TTN_GETDISPINFO as
    // tool kControlId); a tab's own tip comes first.
    INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) const override;

protected:
    // Sizes pane 5061 and lets the bar place its controls again.
    void UpdateStripPane();
    // After tabs were added or removed: back to tab 0 when the selected tab
    // is not a standard screen, then resize.
    void AfterTabsChanged();

    CArray<ScreenEntry, const ScreenEntry&> m_entries;
};

// Text of screen tabs: the application's account-query service kind (0: none),
// read through the application object.
int GetAccountQueryKind();
