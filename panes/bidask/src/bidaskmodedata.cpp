// Settings of the bid/ask pane.
#include "panes/bidask/bidaskmodedata.h"

#include "common/stock/stockmgr.h"
#include "msxml/com.h"
#include "qvsymbol/qvsymbol.h"
#include "qvlog/qvlog.h"
#include "zirevu/attrset.h"

#include <cstring>

namespace {

// Holds the settings of one bid/ask pane, copies them between records, and saves them to and loads
// them from an attribute set. Save leaves out several keys that stand at their defaults, and Load
// supplies the same defaults, so the two must change together. Code that brings in outside values,
// such as the pane's ApplySettings, runs CopyFrom and then Normalize before it uses the result.
// IsGroupSymbol looks a symbol up in the stock manager's two-level group tree.
CQVLog g_log("BidAskModeData");

// Writes an int key only when it differs from its default.
void SetUnlessDefault(CAttrSetHelper& h, LPCTSTR name, int value, int def)
{
    if (value != def)
        h.SetAttr(name, value);
}

} // namespace

IMPLEMENT_DYNCREATE(CBidAskModeData, CModeData)

CBidAskModeData::CBidAskModeData() : CModeData(kModeNo)
{
    // Kinds here count from zero, 0 to kChartTypes - 1, while m_type counts from 1. The list is
    // the fallback in GetActiveChartIDs and Load; operator= leaves it alone because the
    // constructor fills it alike in each record.
    for (UINT type = 0; type < static_cast<UINT>(kChartTypes); ++type)
        m_allChartIds.Add(type);
}

CBidAskModeData& CBidAskModeData::operator=(const CBidAskModeData& other)
{
    // Without this test a self-assignment would lose both id lists, since RemoveAll empties them
    // before Append reads them.
    if (this == &other)
        return *this;
    m_showTitle = other.m_showTitle;
    SetFontSize(other.GetFontSize());
    SetTextFontFace(other.GetTextFontFace());
    SetDigitFontFace(other.GetDigitFontFace());
    m_id = other.m_id;
    m_showChart = other.m_showChart;
    m_showTab = other.m_showTab;
    m_showTable = other.m_showTable;
    m_freq = other.m_freq;
    m_type = other.m_type;
    m_topSize = other.m_topSize;
    m_downSize = other.m_downSize;
    m_rotate = other.m_rotate;
    m_cycleTime = other.m_cycleTime;
    m_lineWidth = other.m_lineWidth;
    m_dataMode = other.m_dataMode;
    m_chartIds.RemoveAll();
    m_chartIds.Append(other.m_chartIds);
    m_selectChartIds.RemoveAll();
    m_selectChartIds.Append(other.m_selectChartIds);
    for (int i = 0; i < kColumnFlags; ++i)
        m_showCol[i] = other.m_showCol[i];
    m_dataType = other.m_dataType;
    m_upDownLimit = other.m_upDownLimit;
    for (int i = 0; i < kDataSets; ++i)
        m_bidAskSet[i] = other.m_bidAskSet[i];
    return *this;
}

void CBidAskModeData::Normalize()
{
    // With neither part switched on the pane would have nothing to show, so the table comes on.
    if (m_showChart == 0 && m_showTable == 0)
        m_showTable = 1;
    if (m_freq != 101 && m_freq != 105 && m_freq != 115)
        m_freq = 105;
    // Types run from 1, so a stored 0 is out of range and becomes 5, the default that Load uses as
    // well.
    if (m_type < 1 || m_type > kChartTypes)
        m_type = 5;
    CModeData::Normalize();
}

void CBidAskModeData::CopyFrom(const CModeData& other)
{
    const auto* src = dynamic_cast<const CBidAskModeData*>(&other);
    // A record of another class, or this record itself, leaves everything unchanged.
    if (!src || src == this)
        return;
    Assign(other);
    *this = *src;
}

const CUIntArray& CBidAskModeData::GetActiveChartIDs() const
{
    // No chosen kinds means all kinds; chosen kinds with none switched on means all the chosen
    // ones. With m_chartIds {4, 1, 7} and m_selectChartIds {4, 7} the result is {4, 7}. The
    // reference points into this record, so copy the list before changing the record.
    if (m_chartIds.GetSize() == 0)
        return m_allChartIds;
    return m_selectChartIds.GetSize() > 0 ? m_selectChartIds : m_chartIds;
}

BOOL CBidAskModeData::IsGroupSymbol(const CString& symbol) const
{
    if (symbol.IsEmpty() || !g_pStockMgr)
        return FALSE;
    CQVSymbolListMgr* lists = g_pStockMgr->GetSymbolListMgr();
    if (!lists)
        return FALSE;
    const int groups = lists->GetGroupCount(kStatisticsGroupType, nullptr);
    for (int g = 0; g < groups; ++g) {
        GroupInfo top{};
        void* handle = nullptr;
        if (!lists->GetGroupInfo(kStatisticsGroupType, nullptr, g, &top))
            continue;
        // The id goes on as a C string, so its last byte is forced to zero in case the text fills
        // the field.
        top.id[sizeof top.id - 1] = '\0';
        if (!lists->GetGroupHandle(kStatisticsGroupType, top.id, &handle, 0) || !handle)
            continue;
        const int subs = lists->GetGroupCount(kStatisticsGroupType, handle);
        for (int j = 0; j < subs; ++j) {
            GroupInfo sub{};
            void* subHandle = nullptr;
            if (!lists->GetGroupInfo(kStatisticsGroupType, handle, j, &sub))
                continue;
            sub.id[sizeof sub.id - 1] = '\0';
            if (!lists->GetGroupHandle(kStatisticsGroupType, sub.id, &subHandle, 0) || !subHandle)
                continue;
            const int n = lists->GetGroupSymbolCount(subHandle);
            SymbolInfo last{};
            // The test n > 0 keeps the index from becoming -1. The symbol's id need not end in a
            // zero, because strnlen stops at the size of the field.
            if (n > 0 && lists->GetGroupSymbolInfo(subHandle, n - 1, &last) &&
                symbol.CompareNoCase(CString(last.id, static_cast<int>(strnlen(last.id, sizeof last.id)))) == 0)
                return TRUE;
        }
    }
    return FALSE;
}

int CBidAskModeData::GetShowCol(int i) const
{
    // An index outside the array reads as shown, and SetShowCol ignores it, so neither touches
    // memory past m_showCol.
    return i >= 0 && i < kColumnFlags ? m_showCol[i] : 1;
}

void CBidAskModeData::SetShowCol(int i, int value)
{
    if (i >= 0 && i < kColumnFlags)
        m_showCol[i] = value;
}

int CBidAskModeData::GetBidAskSet(int i) const
{
    return i >= 0 && i < kDataSets ? m_bidAskSet[i] : 0;
}

void CBidAskModeData::SetBidAskSet(int i, int value)
{
    if (i >= 0 && i < kDataSets)
        m_bidAskSet[i] = value;
}

BOOL CBidAskModeData::Save(IAttrSet* set, int /*version*/)
{
    try {
        CAttrSetHelper h(set);
        SaveFontAttrs(set);
        // A key may be left out only while this default equals the one in Load: a LineWidth of 2
        // is not written and comes back as 2.
        SetUnlessDefault(h, "ShowTitle", m_showTitle, 1);
        SetUnlessDefault(h, "TopSize", m_topSize, 1);
        SetUnlessDefault(h, "DownSize", m_downSize, 1);
        h.SetAttr("ID", m_id);
        SetUnlessDefault(h, "ShowChart", m_showChart, 1);
        SetUnlessDefault(h, "ShowTab", m_showTab, 1);
        SetUnlessDefault(h, "ShowTable", m_showTable, 1);
        h.SetAttr("Freq", m_freq);
        SetUnlessDefault(h, "Type", m_type, 5);
        SetUnlessDefault(h, "Rotate", m_rotate, 0);
        h.SetAttr("CycleTime", m_cycleTime);
        SetUnlessDefault(h, "LineWidth", m_lineWidth, 2);
        h.SetAttr("DataMode", m_dataMode);
        h.SetAttr("DataType", m_dataType);
        h.SetAttr("UpDownLimit", m_upDownLimit);
        h.SetAttr("ChartID", m_chartIds);
        h.SetAttr("SelectChartID", m_selectChartIds);
        h.SetAttr("ShowCol", m_showCol, kColumnFlags);
        SaveUserSwitches(set);
        h.SetAttr("BidAskSet", m_bidAskSet, kDataSets);
        return TRUE;
    } catch (const _com_error& e) {
        g_log.Write(QVLOG_WARN, "CBidAskModeData::Save: %s", e.ErrorMessage());
        return FALSE;
    }
}

BOOL CBidAskModeData::Load(IAttrSet* set, int /*version*/)
{
    try {
        CAttrSetHelper h(set);
        LoadFontAttrs(set);
        h.GetOptionalAttr("ShowTitle", m_showTitle, 1);
        h.GetAttr("ID", m_id);
        h.GetOptionalAttr("ShowChart", m_showChart, 1);
        h.GetOptionalAttr("ShowTab", m_showTab, 1);
        h.GetOptionalAttr("ShowTable", m_showTable, 1);
        h.GetAttr("Freq", m_freq);
        // The short forms of older pages.
        if (m_freq == 1)
            m_freq = 101;
        else if (m_freq == 5)
            m_freq = 105;
        h.GetOptionalAttr("Type", m_type, 5);
        h.GetOptionalAttr("TopSize", m_topSize, 1);
        h.GetOptionalAttr("DownSize", m_downSize, 1);
        h.GetOptionalAttr("Rotate", m_rotate, 0);
        h.GetOptionalAttr("CycleTime", m_cycleTime, 5);
        h.GetOptionalAttr("LineWidth", m_lineWidth, 2);
        h.GetOptionalAttr("DataMode", m_dataMode, 1);
        h.GetOptionalAttr("DataType", m_dataType, 0);
        h.GetOptionalAttr("UpDownLimit", m_upDownLimit, 1);
        h.GetOptionalAttr("ChartID", m_chartIds, m_allChartIds);
        h.GetOptionalAttr("SelectChartID", m_selectChartIds, m_allChartIds);
        // One entry for each column flag. Entries not listed would be 0, which hides the column,
        // so the list has to grow with kColumnFlags.
        static const int kAllShown[kColumnFlags] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
        h.GetOptionalAttr("ShowCol", m_showCol, kColumnFlags, kAllShown);
        LoadUserSwitches(set);
        // Absent, the flags keep what they hold.
        const int kept[kDataSets] = {m_bidAskSet[0], m_bidAskSet[1], m_bidAskSet[2], m_bidAskSet[3]};
        // The copy in kept serves as the default, separate from the array being filled.
        h.GetOptionalAttr("BidAskSet", m_bidAskSet, kDataSets, kept);
        return TRUE;
    } catch (const _com_error& e) {
        // Values read before the error stay in the record, as nothing is rolled back.
        g_log.Write(QVLOG_WARN, "CBidAskModeData::Load: %s", e.ErrorMessage());
        return FALSE;
    }
}
