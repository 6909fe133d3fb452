#pragma once
// The split page view: a page whose panes are made from a symbol list rather
// than designed. It shows N consecutive symbols of one list (N = 2, 3, 4, 6
// or 9), each in a tick pane, and pages through the list N symbols at a time
// (Page Up / Page Down, commands 6204 / 6205). The layout comes from the
// template page of N in the packed system store ("4.qvs", "6_1.qvs",
// "9.qvs"); for N of 2 or 3 each symbol is shown twice, once in an upper pane
// with the first sub-chart kind and once in a lower pane with the second.
// Space and Backspace cycle the sub-chart kind of the active group.
//
// The variant whose extra text holds "BRVSPPage" always has nine areas:
// area 3 is a tick pane of sub-chart kind 39, area 4 a quick-report pane, and
// the seven other areas show symbols in the slot order 0, 1, 2, 3, 6, 5, 4
// over areas 0, 1, 2, 5, 6, 7, 8; it pages by 7 and ignores Space and
// Backspace.
//
// The view keeps its settings as one "<data .../>" element in the page
// record's split-data text, so the page file stores them with the layout.
// The page view (CqvView) makes this view for a page whose content is
// "SplitPage".
#include "pages/view/pageviewwnd.h"
#include "qvsymbol/qvsymbol.h"

class CMenu;
class CStockList;
class CPaneWnd;
class CTickModeData;

// The view's settings record.
struct CSplitPageSettings {
    int SymbolCount = 0;  // N
    int SubChart1 = 0;    // sub-chart kind of the first N panes
    int SubChart2 = 0;    // sub-chart kind of the panes from N on
    int FontSize = 0;     // 0: the system default size
    CString TextFontFace;
    CString DigitFontFace;
    CString WatchListID;  // text form of a symbol-list id
    int BaseSymbolIndex = 0;  // list index of the symbol of pane 0
    CString Extra;

    BOOL IsSpecial() const { return !Extra.IsEmpty() && Extra.Find("BRVSPPage") >= 0; }
    // The settings as the "<data/>" element text.
    CString ToText() const;
    // Reads the element text; "Extra" is optional. A font size of 0 becomes
    // the system default size and an empty face name makes both faces the
    // system defaults. FALSE for a text that does not parse or lacks a
    // required attribute (the record is then unchanged).
    BOOL FromText(const CString& text);
    // The settings of a new page: N = 3, kinds 3 and 1, the system fonts,
    // the default list and index 0.
    void SetDefaults();
};

class CSplitPageView : public CPageViewWnd {
    DECLARE_DYNCREATE(CSplitPageView)

public:
    CSplitPageView();
    ~CSplitPageView() override;

    // ---- the tables and the arithmetic of the view (no window needed) ----
    // The nine sub-chart kinds in their cyclic order, and their commands.
    static constexpr int kSubChartCount = 9;
    static const int kSubChartKinds[kSubChartCount];
    static const UINT kSubChartCommands[kSubChartCount];
    // The position of a kind in the table, -1 for a kind not in it.
    static int SubChartPosition(int kind);
    // The kind one position on (after the last comes the first), 0 for a
    // kind not in the table.
    static int NextSubChart(int kind, BOOL forward);
    // Command 8020..8024 <-> N; 0 for anything else.
    static int CountOfCommand(UINT id);
    static UINT CommandOfCount(int n);
    // The template page of N ("" for a count not in the table).
    static CString TemplateOfCount(int n);
    // The base index after one step through a list of `count` symbols by
    // `step`: forward wraps to 0 at the end; backward from before 0 goes to
    // the start of the last group. The base unchanged when either is 0.
    static int StepBase(int base, int count, int step, BOOL forward);
    // The symbol slot of area `area`: the area itself, or in the special
    // variant the slot of the seven symbol areas (-1 for areas 3 and 4).
    static int SlotOfArea(int area, BOOL special);
    // The list index the slot shows: base + slot, or base + slot - N for a
    // slot from N on (N counts as N - 2 in the special variant).
    static int ListIndexOfSlot(int slot, int n, int base, BOOL special);

    // ---- the view ----
    const CSplitPageSettings& GetSettings() const { return m_settings; }
    CStockList* GetStockList() const { return m_pList; }
    BOOL LoadSettings();
    BOOL SaveSettings();
    void RebuildList();
    // Remakes the page record's areas from the template of N; with symbols
    // the panes get their symbols too. FALSE when the template cannot be read.
    BOOL BuildLayout(BOOL withSymbols);
    void Rebuild();
    void AssignSymbols();
    void StepGroup(BOOL forward);
    void CycleSubChart(BOOL forward);
    void SetSubChart(UINT command);
    // Takes new settings (the settings dialog's) and rebuilds.
    void ApplySettings(const CSplitPageSettings& settings);
    // Runs the settings dialog (command 6115).
    void EditSettings();

    // ---- view-window operations
    void OnInitialUpdate() override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    // Orders from the prices of the special variant's pane children take
    // route 2.
    int GetPaneChildOrderRoute() const override { return m_settings.IsSpecial() ? 2 : -1; }
    // A right click on a pane opens this view's menu: it holds the pane's
    // font commands with the view's own.
    BOOL TakesPaneRightClick() const override { return TRUE; }

protected:
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnDestroy();
    void OnContextMenu(CWnd* pWnd, CPoint point);
    void OnUpdateSubChart(CCmdUI* pCmdUI);
    void OnUpdateSymbolCount(CCmdUI* pCmdUI);
    void OnUpdateDisabled(CCmdUI* pCmdUI);
    void OnUpdateGroupStep(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

private:
    CTickModeData* TickDataOfArea(int area) const;
    CPaneWnd* PaneOfArea(int area) const;
    void SendSymbolToArea(int area, const CString& symbol);
    void ApplyFontCommand(UINT id);
    void ApplyDefaultFontsToSettings();
    void RunMenuChoice(UINT id);
    void MarkMenu(CMenu* menu);
    void SetSymbolCount(int n);
    int AreaCount() const;

    CSplitPageSettings m_settings;
    CStockList* m_pList = nullptr;  // owned through its reference count
    CCriticalSection* m_pLock = nullptr;
    BOOL m_bNewPage = FALSE;
};
