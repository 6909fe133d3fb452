#pragma once
// Settings of the quote-list pane (mode 4): the symbol list, the column set
// of its quote grids and how many grids it shows, the sort, the grids'
// layout switches, the symbol groups, the alert lists and alert conditions it
// watches, and the inputs of its warrant calculation.
//
// Attributes, in write order (the value forms are CAttrSetHelper's):
//   while initialised: "FontSize", "TextFontFace", "DigitFontFace" (when
//     set), "ListID" (list form), "TitleListID", "ActiveSymbolID";
//   always: "ShowTitle", "ShowSubTitle", "SubTitleCnt", "LockSymbol",
//     "LockGroup", "Row", "Column", "CycleMode", "PartialSort";
//   "ColumnWidth" unless the default widths are in use;
//   always: "SortColumn", "Ascending", "CycleTime", "SortIdxInList",
//     "SortIdx", "FirstCol", "ScreenStart", "GridAlign", "ShowHeader",
//     "ShowUpDownSymbol", "ShowSuttle", "ShowCursor";
//   when not 0 / not empty / not the default: "BkCue", "SignalCue",
//     "GroupType", "GroupID", "SelectedGroup", "UseUserFont", "UseUserList",
//     "UseUserSymbol", "CheckedAlertID", "SelectAlertID", "AlertCondition"
//     (present, possibly empty, whenever conditions exist),
//     "ShowMessageField", "ShowType", "BaseSymbol", "BasePrice",
//     "Volatility", "HoldDays", "WrtChartType", "WrtActiveID".
// Required on reading: "ShowTitle", "LockSymbol", "Column", "CycleMode",
// "SortColumn", "Ascending", "CycleTime"; a record lacking one is refused
// (Load answers FALSE) and the page that holds it is refused by name.
#include "pages/modes/modedata.h"
#include "pages/modes/panecolumnsettings.h"
#include "pages/records/pagesortsettings.h"
#include "qvsymbol/qvsymbol.h"
#include "win32/afxcoll.h"

#include "panes/shared/alertcondition.h"

#include <vector>

// One alert condition of the quote list (alertcondition.h): a numbered rule
// with a kind, an on/off switch and integer parameters; the list index names
// the entry of CheckedAlertID it feeds (-1 none; never stored).
using QuoteAlertCondition = CAlertCondition;
using QuoteAlertConditionList = CAlertConditionList;

class CQuoteModeData : public CModeData, public IPaneColumnSettings, public IPageSortSettings {
    DECLARE_DYNCREATE(CQuoteModeData)
public:
    CQuoteModeData();

    // ---- the mode's operations ----
    // Base; the list registered and validated (an invalid one becomes the
    // default group list); an unknown column set becomes the default one;
    // the active symbol's "TE" exchange becomes "TW".
    void Normalize() override;
    void CopyFrom(const CModeData& other) override;
    // Base reset; the list becomes an empty user list; the column set the
    // default one.
    void ResetFont() override;
    // "list;params": the list id after the list part's '|', the parameter
    // part becomes the column set (TitleListID).
    void ApplyCommandText(const CString& text, int flag) override;
    BOOL Save(IAttrSet* set, int version) override;
    BOOL Load(IAttrSet* set, int version) override;
    // ShowType 2 shows the list as a group (type 2, or 5 for other types);
    // a list of type 5 stays one; any other list is validated.
    CListID* GetListID(int checkFlag) override;
    void SetListID(CListID& id) override;
    BOOL HasListID() const override { return TRUE; }
    BOOL AcceptsListType(int) const override { return TRUE; }
    BOOL GetSymbol(CString& out) const override;
    // Symbol-table kind 5 is refused; an unknown symbol only with
    // `acceptUnknown`.
    BOOL SetSymbol(const CString& symbol, BOOL acceptUnknown, BOOL testOnly) override;
    BOOL IsSymbolKnown(int reserved) const override;
    void ClearSymbol() override { m_activeSymbol.Empty(); }
    BOOL GetTitleID(CString& out) const override;
    // Font (unless UseUserFont), symbol (unless UseUserSymbol), list (unless
    // UseUserList); a column set not beginning with "_" is dropped; widths
    // emptied and FirstCol 1.
    void StripUserSettings() override;
    void DropUnsavedSymbol() override;
    BOOL IsSymbolLocked() const override { return m_lockSymbol != 0; }

    // ---- alert conditions ----
    // Appends the "AlertCondition" text, "id,kind,enabled,p1,...;..." of the
    // conditions that have parameters, to `text`. FALSE (text unchanged)
    // without conditions.
    BOOL FormatAlertConditions(CString& text) const;
    // Appends the conditions of a text, read as the signal pane's record
    // reads them (alertcond::ParseAlertConditions: a condition that lacks fields
    // or parameters keeps those of the condition before it, the first starts
    // from the defaults; a field that is no number reads as 0; empty pieces
    // are skipped). FALSE for an empty text.
    BOOL ParseAlertConditions(const CString& text);
    // Keeps CheckedAlertID in step with the enabled conditions 1, 7 and 8.
    void SyncAlertLists();

    // ---- accessors ----
    int GetShowTitle() const { return m_showTitle; }
    void SetShowTitle(int v) { m_showTitle = v; }
    int GetShowSubTitle() const { return m_showSubTitle; }
    void SetShowSubTitle(int v) { m_showSubTitle = v; }
    int GetSubTitleCnt() const { return m_subTitleCnt; }
    void SetSubTitleCnt(int v) { m_subTitleCnt = v; }
    int GetLockSymbol() const { return m_lockSymbol; }
    void SetLockSymbol(int v) { m_lockSymbol = v; }
    bool GetLockGroup() const { return m_lockGroup; }
    void SetLockGroup(bool v) { m_lockGroup = v; }
    int GetRow() const { return m_row; }
    void SetRow(int v) { m_row = v; }
    int GetColumn() const override { return m_column; }
    void SetColumn(int v) override { m_column = v; }
    const CString& GetTitleListID() const { return m_titleListID; }
    void SetTitleListID(const CString& v) { m_titleListID = v; }
    int GetCycleMode() const { return m_cycleMode; }
    void SetCycleMode(int v) { m_cycleMode = v; }
    bool GetPartialSort() const { return m_partialSort; }
    void SetPartialSort(bool v) { m_partialSort = v; }
    CUIntArray& GetColumnWidths() { return m_columnWidths; }
    const CUIntArray& GetColumnWidths() const { return m_columnWidths; }
    // Stores a width (plus 6 with `padded`) at an index inside a non-empty list.
    void SetColumnWidth(int index, UINT width, BOOL padded);
    void ResetColumnWidths(int count);
    int GetSortColumn() const { return m_sortColumn; }
    int GetAscending() const { return m_ascending; }
    void SetSort(int field, int state) {
        m_sortColumn = field;
        m_ascending = state;
    }
    int GetAutoFit() const { return m_autoFit; }
    void SetAutoFit(int v) { m_autoFit = v; }
    const CString& GetActiveSymbolID() const { return m_activeSymbol; }
    int GetCycleTime() const { return m_cycleTime; }
    void SetCycleTime(int v) { m_cycleTime = v; }
    CUIntArray& GetSortIdxInList() { return m_sortIdxInList; }
    CUIntArray& GetSortIdx() { return m_sortIdx; }
    void SetSortIdxInList(const CUIntArray& indexes) { m_sortIdxInList.Copy(indexes); }
    void SetSortIdx(const CUIntArray& indexes) { m_sortIdx.Copy(indexes); }
    // A page rule's sort: the list as the symbol (unknown symbols taken), the
    // row order both in the list and on screen, then the first row, the
    // column and the direction unless -1.
    void ApplyPageSort(const CString& list, const CUIntArray& indexes, int screenStart, int column,
                       int ascending) override;
    CStringArray& GetGroupIDs() { return m_groupIDs; }
    CUIntArray& GetGroupTypes() { return m_groupTypes; }
    CUIntArray& GetSelectedGroups() { return m_selectedGroups; }
    void SetGroupID(const CStringArray& ids) { m_groupIDs.Copy(ids); }
    void SetGroupType(const CUIntArray& kinds) { m_groupTypes.Copy(kinds); }
    void SetSelectedGroup(const CUIntArray& positions) { m_selectedGroups.Copy(positions); }
    int GetFirstCol() const { return m_firstCol; }
    void SetFirstCol(int v) { m_firstCol = v; }
    int GetScreenStart() const { return m_screenStart; }
    void SetScreenStart(int v) { m_screenStart = v; }
    int GetGridAlign() const { return m_gridAlign; }
    void SetGridAlign(int v) { m_gridAlign = v; }
    int GetShowHeader() const { return m_showHeader; }
    void SetShowHeader(int v) { m_showHeader = v; }
    int GetShowUpDownSymbol() const { return m_showUpDownSymbol; }
    void SetShowUpDownSymbol(int v) { m_showUpDownSymbol = v; }
    int GetShowSuttle() const { return m_showSuttle; }
    void SetShowSuttle(int v) { m_showSuttle = v; }
    int GetDefaultWidths() const { return m_defaultWidths; }
    void SetDefaultWidths(int v) { m_defaultWidths = v; }
    int GetShowCursor() const { return m_showCursor; }
    void SetShowCursor(int v) { m_showCursor = v; }
    int GetBkCue() const { return m_bkCue; }
    void SetBkCue(int v) { m_bkCue = v; }
    int GetSignalCue() const { return m_signalCue; }
    void SetSignalCue(int v) { m_signalCue = v; }
    int GetGridOrder() const { return m_gridOrder; }
    void SetGridOrder(int v) { m_gridOrder = v; }
    const CStringArray& GetSelectAlertID() const { return m_selectAlertIDs; }
    void SetSelectAlertID(const CStringArray& ids) { m_selectAlertIDs.Copy(ids); }
    const CStringArray& GetCheckedAlertID() const { return m_checkedAlertIDs; }
    void SetCheckedAlertID(const CStringArray& ids) { m_checkedAlertIDs.Copy(ids); }
    const QuoteAlertConditionList& GetAlertConditions() const { return m_conditions; }
    void SetAlertConditions(const QuoteAlertConditionList& list) { m_conditions = list; }
    int GetShowMessageField() const { return m_showMessageField; }
    void SetShowMessageField(int v) { m_showMessageField = v; }
    int GetShowType() const { return m_showType; }
    void SetShowType(int v) { m_showType = v; }
    const CString& GetBaseSymbol() const { return m_baseSymbol; }
    void SetBaseSymbol(const CString& v) { m_baseSymbol = v; }
    const CString& GetBasePrice() const { return m_basePrice; }
    void SetBasePrice(const CString& v) { m_basePrice = v; }
    const CString& GetVolatility() const { return m_volatility; }
    void SetVolatility(const CString& v) { m_volatility = v; }
    const CString& GetHoldDays() const { return m_holdDays; }
    void SetHoldDays(const CString& v) { m_holdDays = v; }
    int GetWrtChartType() const { return m_wrtChartType; }
    void SetWrtChartType(int v) { m_wrtChartType = v; }
    const CString& GetWrtActiveID() const { return m_wrtActiveID; }
    void SetWrtActiveID(const CString& v) { m_wrtActiveID = v; }
    // The list id as stored (GetListID checks and may rewrite it).
    const CListID& GetStoredListID() const { return m_listID; }
    // Re-attaches the list id to the current symbol-list manager.
    void RebindList() { RebindSymbolList(m_listID); }

private:
    int m_showTitle = 1;
    int m_showSubTitle = 1;
    int m_subTitleCnt = 0;
    int m_lockSymbol = 0;
    bool m_lockGroup = false;
    int m_row = 1;
    int m_column = 1;
    CString m_titleListID;
    int m_cycleMode = 0;
    bool m_partialSort = true;
    CUIntArray m_columnWidths;
    int m_sortColumn = -1;
    int m_ascending = 0;
    // run-time only: set while the widths are fitted automatically (no
    // width set when the pane was laid out); ColumnWidth is not saved then
    int m_autoFit = 0;
    CListID m_listID;
    CString m_activeSymbol;
    CString m_loadedSymbol;         // ActiveSymbolID as read at the last load
    int m_cycleTime = 3;
    CUIntArray m_sortIdxInList;
    CUIntArray m_sortIdx;
    CStringArray m_groupIDs;
    CUIntArray m_groupTypes;
    CUIntArray m_selectedGroups;
    int m_firstCol = -1;
    int m_screenStart = 0;
    int m_gridAlign = 1;
    int m_showHeader = 1;
    int m_showUpDownSymbol = 1;
    int m_showSuttle = 1;
    int m_defaultWidths = 0;        // run-time only: ColumnWidth is not saved while set
    int m_showCursor = 0;
    int m_bkCue = 0;
    int m_signalCue = 0;
    int m_gridOrder = 0;            // run-time only
    CStringArray m_selectAlertIDs;
    CStringArray m_checkedAlertIDs;
    QuoteAlertConditionList m_conditions;
    int m_showMessageField = 0;
    int m_showType = 1;
    CString m_baseSymbol = "TSE.TW";
    CString m_basePrice = "--";
    CString m_volatility = "--";
    CString m_holdDays = "0";
    int m_wrtChartType = 0;
    CString m_wrtActiveID;
};
