#pragma once
// The settings of a sector pane (mode 9): which sector group it shows, which
// of its children are shown and how, the value type of the bars, the sort and
// the self-paging of the member list, the rotation of the value type, and the
// per-view selections and splitter positions.
//
// Stored as the pane's "Mode" element in the page XML. Integer keys are
// written only when they differ from their default; the texts, "CycleMode",
// "CycleSec", "ShowField" and the five arrays always. "GroupID" is required
// on reading: a record without it refuses to load (and with it the page).
// Nothing is clamped here: values are stored as given and the pane and its
// children decide what an odd value means.
//
// ShowIdxInfo and ShowScatter switch the pane's right-hand column on: the
// two index information windows and the scatter chart (0, the default, keeps
// it hidden and the keys unwritten).
#include "pages/modes/modedata.h"
#include "qvsymbol/qvsymbol.h"
#include "win32/afxcoll.h"

class CSectorModeData : public CModeData {
    DECLARE_DYNCREATE(CSectorModeData)
public:
    static constexpr int kFieldCount = 8;  // member-list columns 1..8 that can be hidden

    CSectorModeData();
    CSectorModeData(const CSectorModeData&) = delete;
    // Copies every sector field and the font (size and faces); leaves the
    // base's switches alone (CopyFrom copies those too).
    CSectorModeData& operator=(const CSectorModeData& other);

    void CopyFrom(const CModeData& other) override;
    BOOL Save(IAttrSet* set, int version) override;
    BOOL Load(IAttrSet* set, int version) override;

    int GetShowTitle() const { return m_showTitle; }
    void SetShowTitle(int v) { m_showTitle = v; }
    int GetShowTable() const { return m_showTable; }
    void SetShowTable(int v) { m_showTable = v; }
    int GetShowChart() const { return m_showChart; }
    void SetShowChart(int v) { m_showChart = v; }
    // 1: the member list carries the bars itself; 2: list above, chart below.
    int GetLayout() const { return m_layout; }
    void SetLayout(int v) { m_layout = v; }
    int GetShowTab() const { return m_showTab; }
    void SetShowTab(int v) { m_showTab = v; }
    // Value type 1..3: price change, share of volume, change of that share.
    int GetType() const { return m_type; }
    void SetType(int v) { m_type = v; }
    int GetDynamic() const { return m_dynamic; }
    void SetDynamic(int v) { m_dynamic = v; }
    int GetCSTabType() const { return m_csTabType; }
    void SetCSTabType(int v) { m_csTabType = v; }
    int GetFITabType() const { return m_fiTabType; }
    void SetFITabType(int v) { m_fiTabType = v; }
    // 0 list order, 1 descending, 2 ascending.
    int GetSortType() const { return m_sortType; }
    void SetSortType(int v) { m_sortType = v; }
    int GetSortColumn() const { return m_sortColumn; }
    // Stores the column while sorted; -1 while unsorted.
    void SetSortColumn(int column) { m_sortColumn = m_sortType != 0 ? column : -1; }
    int GetCycleMode() const { return m_cycleMode; }
    void SetCycleMode(int v) { m_cycleMode = v; }
    int GetCycleSec() const { return m_cycleSec; }
    void SetCycleSec(int v) { m_cycleSec = v; }
    int GetShowHeader() const { return m_showHeader; }
    void SetShowHeader(int v) { m_showHeader = v; }
    int GetShowUpDownSymbol() const { return m_showUpDownSymbol; }
    void SetShowUpDownSymbol(int v) { m_showUpDownSymbol = v; }
    int GetShowSuttle() const { return m_showSuttle; }
    void SetShowSuttle(int v) { m_showSuttle = v; }
    int GetShowScrollbar() const { return m_showScrollbar; }
    void SetShowScrollbar(int v) { m_showScrollbar = v; }
    int GetChartRotate() const { return m_chartRotate; }
    void SetChartRotate(int v) { m_chartRotate = v; }
    int GetNationalIndex() const { return m_nationalIndex; }
    void SetNationalIndex(int v) { m_nationalIndex = v; }
    int GetChartCycleTime() const { return m_chartCycleTime; }
    void SetChartCycleTime(int v) { m_chartCycleTime = v; }

    // The switches of the right-hand column (0 keeps it hidden).
    int GetShowIdxInfo() const { return m_showIdxInfo; }
    void SetShowIdxInfo(int v) { m_showIdxInfo = v; }
    int GetShowScatter() const { return m_showScatter; }
    void SetShowScatter(int v) { m_showScatter = v; }

    CString GetGroupID() const { return m_groupId; }
    void SetGroupID(const CString& v) { m_groupId = v; }
    CString GetGroupIdx() const { return m_groupIdx; }
    void SetGroupIdx(const CString& v) { m_groupIdx = v; }
    CString GetGroupSubIdx() const { return m_groupSubIdx; }
    void SetGroupSubIdx(const CString& v) { m_groupSubIdx = v; }

    // Column i + 1 of the member list shown (0 <= i < 8; 0 outside).
    int GetShowField(int i) const;
    void SetShowField(int i, int value);
    BOOL HasShownField() const;

    // Per view: 0 the pane's sector, 1 and 2 the index-information windows.
    // The setters size the arrays to exactly three entries first.
    CString GetActiveSymbolID(int i) const;
    void SetActiveSymbolID(int i, const CString& id);
    UINT GetScreenStart(int i) const { return Entry(m_screenStart, i); }
    void SetScreenStart(int i, const UINT& v) { SetEntry(m_screenStart, i, v); }
    UINT GetSortFieldId(int i) const { return Entry(m_sortFieldId, i); }
    void SetSortFieldId(int i, const UINT& v) { SetEntry(m_sortFieldId, i, v); }
    UINT GetSortState(int i) const { return Entry(m_sortState, i); }
    void SetSortState(int i, const UINT& v) { SetEntry(m_sortState, i, v); }
    const CUIntArray& GetSeparateRate() const { return m_separateRate; }
    void SetSeparateRate(const CUIntArray& v) { m_separateRate.Copy(v); }

    // A list id carried with copies of the record, never stored.
    const CListID& GetSectorListID() const { return m_listId; }
    void SetSectorListID(const CListID& id) { m_listId = id; }

private:
    static UINT Entry(const CUIntArray& a, int i);
    static void SetEntry(CUIntArray& a, int i, UINT v);

    int m_showTitle = 1;
    CString m_groupId;
    int m_showTable = 1;
    int m_showChart = 1;
    int m_layout = 2;
    int m_showTab = 1;
    int m_type = 1;
    CListID m_listId;
    int m_sortType = 0;
    int m_sortColumn = -1;
    int m_cycleMode = 0;
    int m_cycleSec = 5;
    int m_showField[kFieldCount] = {1, 1, 1, 1, 1, 1, 1, 1};
    int m_showHeader = 1;
    int m_showUpDownSymbol = 1;
    int m_showSuttle = 1;
    int m_showIdxInfo = 0;
    int m_showScrollbar = 1;
    int m_chartRotate = 0;
    int m_showScatter = 0;
    int m_chartCycleTime = 5;
    CStringArray m_activeSymbolId;
    CUIntArray m_screenStart;
    CUIntArray m_sortFieldId;
    CUIntArray m_sortState;
    CUIntArray m_separateRate;
    int m_csTabType = 1;
    int m_fiTabType = 0;
    CString m_groupIdx;
    CString m_groupSubIdx;
    int m_nationalIndex = 0;
    int m_dynamic = 0;
};

// A second class of the same record, kept so that its dynamic-creation entry
// exists; it behaves exactly like CSectorModeData.
class CSectorModeData_Unused : public CSectorModeData {
    DECLARE_DYNCREATE(CSectorModeData_Unused)
public:
    CSectorModeData_Unused() = default;
};
