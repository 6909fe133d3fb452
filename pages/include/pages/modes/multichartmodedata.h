#pragma once
// Settings of the multi-chart pane (mode 12): a grid of small intraday charts
// over the symbols of a list, with an optional reference series, paging by
// timer and the pane's current (linked) symbol.
//
// Attributes, in write order: while initialised the font attributes,
// "ListID", "MarkID", "SymbolID"; always "LockSymbol", "Col", "Row", "Mark",
// "VolChart", "CycleMode", "CycleTime", "ScreenStart", "LineWidth",
// "ShowSymbolID"; then the user switches. All are optional on reading.
#include "pages/modes/modedata.h"
#include "qvsymbol/qvsymbol.h"

class CMultiChartModeData : public CModeData {
    DECLARE_DYNCREATE(CMultiChartModeData)
public:
    CMultiChartModeData();

    // Base; a list carrying its own symbols is registered; Col and Row
    // outside 1..5 become 3, CycleTime outside 3..180 becomes 3; the
    // symbol's "TE" suffix becomes "TW".
    void Normalize() override;
    void CopyFrom(const CModeData& other) override;
    // Every persisted setting of `other` (the settings sheet's copies).
    CMultiChartModeData& operator=(const CMultiChartModeData& other);
    BOOL Save(IAttrSet* set, int version) override;
    BOOL Load(IAttrSet* set, int version) override;
    // The list id after the first '|' of the text.
    void ApplyListText(const CString& text) override;
    // "MC,<cols>,<rows>": the grid's columns and rows (repaired by Normalize).
    void ApplyParamText(const CString& text) override;
    CListID* GetListID(int checkFlag) override;
    void SetListID(CListID& id) override;
    BOOL HasListID() const override { return TRUE; }
    BOOL AcceptsListType(int) const override { return TRUE; }
    BOOL GetSymbol(CString& out) const override;
    // Refuses an empty text and symbols of kind 5; an unknown symbol only
    // with `acceptUnknown`.
    BOOL SetSymbol(const CString& symbol, BOOL acceptUnknown, BOOL testOnly) override;
    BOOL IsSymbolKnown(int reserved) const override;
    void ClearSymbol() override { m_symbolID.Empty(); }
    // Font (unless UseUserFont) and list (unless UseUserList); the symbol stays.
    void StripUserSettings() override;
    // The symbol is dropped when the page held none.
    void DropUnsavedSymbol() override;
    BOOL IsSymbolLocked() const override { return m_lockSymbol != 0; }

    void SetLockSymbol(int on) { m_lockSymbol = on; }
    int GetCols() const { return m_cols; }
    void SetCols(int n) { m_cols = n; }
    int GetRows() const { return m_rows; }
    void SetRows(int n) { m_rows = n; }
    int GetMark() const { return m_mark; }
    void SetMark(int on) { m_mark = on; }
    const CString& GetMarkID() const { return m_markID; }
    void SetMarkID(const CString& symbol) { m_markID = symbol; }
    int GetVolChart() const { return m_volChart; }
    void SetVolChart(int on) { m_volChart = on; }
    int GetCycleMode() const { return m_cycleMode; }
    void SetCycleMode(int on) { m_cycleMode = on; }
    int GetCycleTime() const { return m_cycleTime; }
    void SetCycleTime(int seconds) { m_cycleTime = seconds; }
    int GetScreenStart() const { return m_screenStart; }
    void SetScreenStart(int value) { m_screenStart = value; }
    int GetLineWidth() const { return m_lineWidth; }
    void SetLineWidth(int width) { m_lineWidth = width; }
    int GetShowSymbolID() const { return m_showSymbolID; }
    void SetShowSymbolID(int on) { m_showSymbolID = on; }
    // Re-attaches the list id to the current symbol-list manager.
    void RebindList();

private:
    CListID m_listID;
    CString m_markID;
    CString m_symbolID;
    CString m_loadedSymbolID;  // as read from the page
    int m_lockSymbol = 0;
    int m_cols = 3;
    int m_rows = 3;
    int m_mark = 0;
    int m_volChart = 0;
    int m_cycleMode = 0;
    int m_cycleTime = 3;
    int m_screenStart = 0;
    int m_lineWidth = 2;
    int m_showSymbolID = 0;
};
