#pragma once
// The settings of a bid/ask pane (mode 7): the statistics symbol whose
// running totals of bid orders, ask orders and trades the pane shows, which
// of its chart and table are shown and in what proportion, the row interval,
// the chart type and its tab strip and rotation, the data sets summed, the
// table's columns.
//
// Stored as the pane's "Mode" element in the page XML. Integer keys are
// written only when they differ from their default, except "Freq",
// "CycleTime", "DataMode", "DataType", "UpDownLimit" and the lists, which are
// always written; "ID" and "Freq" are required on reading. Loading does not
// bring values into range: Normalize does.
//
// Chart types: Type is 1 to 10; the lists ChartID and SelectChartID hold
// zero-based types (Type - 1). The types offered are 0 to 9 while ChartID is
// empty, else SelectChartID when it has entries, else ChartID.
//
// DataType is the decimal digit mask of the four optional data sets
// (BidAskSet[0] the thousands digit ... BidAskSet[3] the units digit); 0 is
// the main data set alone.
#include "pages/modes/modedata.h"
#include "win32/afxcoll.h"

class CBidAskModeData : public CModeData {
    DECLARE_DYNCREATE(CBidAskModeData)
public:
    static constexpr int kModeNo = 7;
    static constexpr int kColumnFlags = 13;   // table columns 1..12, and one kept unused
    static constexpr int kDataSets = 4;
    static constexpr int kChartTypes = 10;
    static constexpr int kStatisticsGroupType = 4;   // symbol groups of the statistics symbols

    CBidAskModeData();
    CBidAskModeData(const CBidAskModeData&) = delete;
    // Copies every bid/ask field and the font; the base's switches and the
    // mode number are CopyFrom's (through the base assignment).
    CBidAskModeData& operator=(const CBidAskModeData& other);

    // ShowTable 1 when neither child is shown; Freq 105 unless 101, 105 or
    // 115; Type 5 outside 1..10; then the base's font rules.
    void Normalize() override;
    void CopyFrom(const CModeData& other) override;
    BOOL Save(IAttrSet* set, int version) override;
    BOOL Load(IAttrSet* set, int version) override;
    // Whether the text is a statistics symbol: the last symbol of one of the
    // sub-groups of the symbol groups of kind 4 (FALSE for an empty text).
    BOOL IsGroupSymbol(const CString& symbol) const override;

    int GetShowTitle() const { return m_showTitle; }
    void SetShowTitle(int v) { m_showTitle = v; }
    void GetSplitSizes(int& top, int& down) const { top = m_topSize; down = m_downSize; }
    void SetSplitSizes(const int& top, const int& down) { m_topSize = top; m_downSize = down; }
    CString GetID() const { return m_id; }
    void SetID(const CString& id) { m_id = id; }
    int GetShowChart() const { return m_showChart; }
    void SetShowChart(int v) { m_showChart = v; }
    int GetShowTab() const { return m_showTab; }
    void SetShowTab(int v) { m_showTab = v; }
    int GetShowTable() const { return m_showTable; }
    void SetShowTable(int v) { m_showTable = v; }
    // 101 a row a minute, 105 a row every five minutes, 115 a row an update.
    int GetFreq() const { return m_freq; }
    void SetFreq(int v) { m_freq = v; }
    int GetType() const { return m_type; }
    void SetType(int v) { m_type = v; }
    // 1 the change since the previous row, 0 running totals.
    int GetDataMode() const { return m_dataMode; }
    void SetDataMode(int v) { m_dataMode = v; }
    int GetRotate() const { return m_rotate; }
    void SetRotate(int v) { m_rotate = v; }
    int GetCycleTime() const { return m_cycleTime; }
    void SetCycleTime(int v) { m_cycleTime = v; }
    int GetLineWidth() const { return m_lineWidth; }
    void SetLineWidth(int v) { m_lineWidth = v; }
    CUIntArray& GetChartID() { return m_chartIds; }
    CUIntArray& GetSelectChartID() { return m_selectChartIds; }
    void SetChartID(const CUIntArray& ids) { m_chartIds.Copy(ids); }
    void SetSelectChartID(const CUIntArray& ids) { m_selectChartIds.Copy(ids); }
    // The chart types offered, as above.
    const CUIntArray& GetActiveChartIDs() const;
    // Table column i + 1 shown (1 outside 0..12; the setter ignores those).
    int GetShowCol(int i) const;
    void SetShowCol(int i, int value);
    int GetDataType() const { return m_dataType; }
    void SetDataType(int v) { m_dataType = v; }
    // Some optional data sets but not the first chosen (DataType 1..999).
    BOOL HasPartialDataSets() const { return m_dataType != 0 && m_dataType < 1000; }
    int GetUpDownLimit() const { return m_upDownLimit; }
    void SetUpDownLimit(int v) { m_upDownLimit = v; }
    // Optional data set i chosen (0 outside 0..3; the setter ignores those).
    int GetBidAskSet(int i) const;
    void SetBidAskSet(int i, int value);

private:
    int m_showTitle = 1;
    int m_topSize = 1;
    int m_downSize = 1;
    CString m_id = "TSE.TW";
    int m_showChart = 1;
    int m_showTab = 1;
    int m_showTable = 1;
    int m_freq = 105;
    int m_type = 5;
    int m_dataMode = 1;
    int m_rotate = 0;
    int m_cycleTime = 5;
    int m_lineWidth = 2;
    int m_showCol[kColumnFlags] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    CUIntArray m_chartIds;
    CUIntArray m_selectChartIds;
    CUIntArray m_allChartIds;   // 0..9, the offer while ChartID is empty; not stored
    int m_dataType = 0;
    int m_upDownLimit = 1;
    int m_bidAskSet[kDataSets] = {0, 0, 0, 0};
};
