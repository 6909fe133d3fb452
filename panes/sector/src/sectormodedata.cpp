// Settings of the sector pane.
#include "panes/sector/sectormodedata.h"

#include "msxml/com.h"
#include "qvlog/qvlog.h"
#include "zirevu/attrset.h"

namespace {

CQVLog g_log("SectorModeData");

constexpr int kViewCount = 3;  // the pane and its two index-information windows

// Writes an int key only when it differs from its default.
void SetUnlessDefault(CAttrSetHelper& h, LPCTSTR name, int value, int def)
{
    if (value != def)
        h.SetAttr(name, value);
}

} // namespace

IMPLEMENT_DYNCREATE(CSectorModeData, CModeData)
IMPLEMENT_DYNCREATE(CSectorModeData_Unused, CSectorModeData)

CSectorModeData::CSectorModeData() : CModeData(9) {}

CSectorModeData& CSectorModeData::operator=(const CSectorModeData& other)
{
    if (this == &other)
        return *this;
    m_showTitle = other.m_showTitle;
    SetFontSize(other.GetFontSize());
    SetTextFontFace(other.GetTextFontFace());
    SetDigitFontFace(other.GetDigitFontFace());
    m_groupId = other.m_groupId;
    m_groupIdx = other.m_groupIdx;
    m_groupSubIdx = other.m_groupSubIdx;
    m_listId = other.m_listId;
    m_showTable = other.m_showTable;
    m_showChart = other.m_showChart;
    m_layout = other.m_layout;
    m_showTab = other.m_showTab;
    m_type = other.m_type;
    m_dynamic = other.m_dynamic;
    m_csTabType = other.m_csTabType;
    m_fiTabType = other.m_fiTabType;
    m_sortType = other.m_sortType;
    m_sortColumn = other.m_sortColumn;
    m_cycleMode = other.m_cycleMode;
    m_cycleSec = other.m_cycleSec;
    for (int i = 0; i < kFieldCount; ++i)
        m_showField[i] = other.m_showField[i];
    m_showHeader = other.m_showHeader;
    m_showUpDownSymbol = other.m_showUpDownSymbol;
    m_showIdxInfo = other.m_showIdxInfo;
    m_showScatter = other.m_showScatter;
    m_showSuttle = other.m_showSuttle;
    m_showScrollbar = other.m_showScrollbar;
    m_chartRotate = other.m_chartRotate;
    m_chartCycleTime = other.m_chartCycleTime;
    m_nationalIndex = other.m_nationalIndex;
    m_activeSymbolId.Copy(other.m_activeSymbolId);
    m_sortFieldId.Copy(other.m_sortFieldId);
    m_screenStart.Copy(other.m_screenStart);
    m_sortState.Copy(other.m_sortState);
    m_separateRate.Copy(other.m_separateRate);
    return *this;
}

void CSectorModeData::CopyFrom(const CModeData& other)
{
    const auto* src = dynamic_cast<const CSectorModeData*>(&other);
    if (!src || src == this)
        return;
    Assign(other);
    *this = *src;
}

int CSectorModeData::GetShowField(int i) const
{
    return i >= 0 && i < kFieldCount ? m_showField[i] : 0;
}

void CSectorModeData::SetShowField(int i, int value)
{
    if (i >= 0 && i < kFieldCount)
        m_showField[i] = value;
}

BOOL CSectorModeData::HasShownField() const
{
    for (int v : m_showField)
        if (v != 0)
            return TRUE;
    return FALSE;
}

CString CSectorModeData::GetActiveSymbolID(int i) const
{
    return i >= 0 && i < m_activeSymbolId.GetSize() ? m_activeSymbolId[i] : CString();
}

void CSectorModeData::SetActiveSymbolID(int i, const CString& id)
{
    m_activeSymbolId.SetSize(kViewCount);
    if (i >= 0 && i < kViewCount)
        m_activeSymbolId[i] = id;
}

UINT CSectorModeData::Entry(const CUIntArray& a, int i)
{
    return i >= 0 && i < a.GetSize() ? a[i] : 0;
}

void CSectorModeData::SetEntry(CUIntArray& a, int i, UINT v)
{
    const INT_PTR old = a.GetSize();
    a.SetSize(kViewCount);
    for (INT_PTR k = old; k < kViewCount; ++k)
        a[k] = 0;
    if (i >= 0 && i < kViewCount)
        a[i] = v;
}

BOOL CSectorModeData::Save(IAttrSet* set, int /*version*/)
{
    try {
        CAttrSetHelper h(set);
        SaveFontAttrs(set);
        SetUnlessDefault(h, "ShowTitle", m_showTitle, 1);
        h.SetAttr("GroupID", m_groupId);
        h.SetAttr("GroupIdx", m_groupIdx);
        h.SetAttr("GroupSubIdx", m_groupSubIdx);
        SetUnlessDefault(h, "ShowTable", m_showTable, 1);
        SetUnlessDefault(h, "ShowChart", m_showChart, 1);
        SetUnlessDefault(h, "ShowTab", m_showTab, 1);
        SetUnlessDefault(h, "Layout", m_layout, 2);
        SetUnlessDefault(h, "Type", m_type, 1);
        SetUnlessDefault(h, "Dynamic", m_dynamic, 0);
        SetUnlessDefault(h, "CSTabType", m_csTabType, 1);
        SetUnlessDefault(h, "FITabType", m_fiTabType, 0);
        SetUnlessDefault(h, "SortType", m_sortType, 0);
        SetUnlessDefault(h, "SortColumn", m_sortColumn, -1);
        h.SetAttr("CycleMode", m_cycleMode);
        h.SetAttr("CycleSec", m_cycleSec);
        h.SetAttr("ShowField", m_showField, kFieldCount);
        SetUnlessDefault(h, "ShowHeader", m_showHeader, 1);
        SetUnlessDefault(h, "ShowUpDownSymbol", m_showUpDownSymbol, 1);
        SetUnlessDefault(h, "ShowIdxInfo", m_showIdxInfo, 0);
        SetUnlessDefault(h, "ShowScatter", m_showScatter, 0);
        SetUnlessDefault(h, "ShowSuttle", m_showSuttle, 1);
        SetUnlessDefault(h, "ShowScrollbar", m_showScrollbar, 1);
        SetUnlessDefault(h, "ChartRotate", m_chartRotate, 0);
        SetUnlessDefault(h, "NationalIndex", m_nationalIndex, 0);
        SetUnlessDefault(h, "ChartCycleTime", m_chartCycleTime, 5);
        h.SetAttr("ActiveSymbolID", m_activeSymbolId);
        h.SetAttr("SortFieldId", m_sortFieldId);
        h.SetAttr("ScreenStart", m_screenStart);
        h.SetAttr("SortState", m_sortState);
        h.SetAttr("SeparateRate", m_separateRate);
        SaveUserSwitches(set);
        return TRUE;
    } catch (const _com_error& e) {
        g_log.Write(QVLOG_WARN, "CSectorModeData::Save: %s", e.ErrorMessage());
        return FALSE;
    }
}

BOOL CSectorModeData::Load(IAttrSet* set, int /*version*/)
{
    try {
        CAttrSetHelper h(set);
        LoadFontAttrs(set);
        h.GetOptionalAttr("ShowTitle", m_showTitle, 1);
        h.GetAttr("GroupID", m_groupId);
        h.GetOptionalAttr("ShowTable", m_showTable, 1);
        h.GetOptionalAttr("ShowTab", m_showTab, 1);
        h.GetOptionalAttr("Layout", m_layout, 2);
        h.GetOptionalAttr("Type", m_type, 1);
        h.GetOptionalAttr("Dynamic", m_dynamic, 0);
        h.GetOptionalAttr("SortType", m_sortType, 0);
        h.GetOptionalAttr("CSTabType", m_csTabType, 1);
        h.GetOptionalAttr("FITabType", m_fiTabType, 0);
        h.GetOptionalAttr("SortColumn", m_sortColumn, -1);
        h.GetOptionalAttr("ShowChart", m_showChart, 1);
        h.GetOptionalAttr("CycleMode", m_cycleMode, 1);
        h.GetOptionalAttr("CycleSec", m_cycleSec, 5);
        h.GetOptionalAttr("GroupIdx", m_groupIdx, "");
        h.GetOptionalAttr("GroupSubIdx", m_groupSubIdx, "");
        static const int kAllShown[kFieldCount] = {1, 1, 1, 1, 1, 1, 1, 1};
        h.GetOptionalAttr("ShowField", m_showField, kFieldCount, kAllShown);
        h.GetOptionalAttr("ShowHeader", m_showHeader, 1);
        h.GetOptionalAttr("ShowUpDownSymbol", m_showUpDownSymbol, 1);
        h.GetOptionalAttr("ShowIdxInfo", m_showIdxInfo, 0);
        h.GetOptionalAttr("ShowScatter", m_showScatter, 0);
        h.GetOptionalAttr("ShowSuttle", m_showSuttle, 1);
        h.GetOptionalAttr("ShowScrollbar", m_showScrollbar, 1);
        h.GetOptionalAttr("ChartRotate", m_chartRotate, 0);
        h.GetOptionalAttr("ChartCycleTime", m_chartCycleTime, 5);
        h.GetOptionalAttr("NationalIndex", m_nationalIndex, 0);
        const CStringArray noTexts;
        const CUIntArray noNumbers;
        h.GetOptionalAttr("ActiveSymbolID", m_activeSymbolId, noTexts);
        h.GetOptionalAttr("SortFieldId", m_sortFieldId, noNumbers);
        h.GetOptionalAttr("ScreenStart", m_screenStart, noNumbers);
        h.GetOptionalAttr("SortState", m_sortState, noNumbers);
        h.GetOptionalAttr("SeparateRate", m_separateRate, noNumbers);
        LoadUserSwitches(set);
        return TRUE;
    } catch (const _com_error& e) {
        // Names the attribute, so that a refused page can be traced to it.
        g_log.Write(QVLOG_WARN, "CSectorModeData::Load: %s", e.ErrorMessage());
        return FALSE;
    }
}
