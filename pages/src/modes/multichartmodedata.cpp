// Settings of the multi-chart pane.
#include "pages/modes/multichartmodedata.h"

#include "common/stock/stockmgr.h"
#include "msxml/com.h"
#include "resources/strings.h"
#include "zirevu/attrset.h"

#include <cstdlib>

namespace {

constexpr int kSymbolKindField = 110;
constexpr int kRefusedSymbolKind = 5;

// The symbol's kind from the symbol table; FALSE when the symbol is unknown
// or there is no symbol table.
BOOL LookUpSymbolKind(const CString& symbol, int& kind)
{
    return g_pStockMgr && g_pStockMgr->LookUpSymbolGetInt(kSymbolKindField, symbol, "", &kind);
}

} // namespace

IMPLEMENT_DYNCREATE(CMultiChartModeData, CModeData)

CMultiChartModeData::CMultiChartModeData() : CModeData(12) {}

void CMultiChartModeData::Normalize()
{
    CModeData::Normalize();
    RegisterListID(m_listID);
    if (m_cols < 1 || m_cols > 5)
        m_cols = 3;
    if (m_rows < 1 || m_rows > 5)
        m_rows = 3;
    if (m_cycleTime < 3 || m_cycleTime > 180)
        m_cycleTime = 3;
    if (g_pStockMgr && g_pStockMgr->GetSymbolListMgr())
        CQVSymbolListMgr::ReplaceSymbolListExchID(m_symbolID, "TE", "TW");
}

void CMultiChartModeData::CopyFrom(const CModeData& other)
{
    const auto* src = dynamic_cast<const CMultiChartModeData*>(&other);
    if (!src)
        return;
    Assign(other);
    m_listID = src->m_listID;
    m_markID = src->m_markID;
    m_symbolID = src->m_symbolID;
    m_loadedSymbolID = src->m_loadedSymbolID;
    m_lockSymbol = src->m_lockSymbol;
    m_cols = src->m_cols;
    m_rows = src->m_rows;
    m_mark = src->m_mark;
    m_volChart = src->m_volChart;
    m_cycleMode = src->m_cycleMode;
    m_cycleTime = src->m_cycleTime;
    m_screenStart = src->m_screenStart;
    m_lineWidth = src->m_lineWidth;
    m_showSymbolID = src->m_showSymbolID;
}

CMultiChartModeData& CMultiChartModeData::operator=(const CMultiChartModeData& other)
{
    if (this != &other)
        CopyFrom(other);
    return *this;
}

BOOL CMultiChartModeData::Save(IAttrSet* set, int /*version*/)
{
    try {
        CAttrSetHelper h(set);
        if (IsInit()) {
            SaveFontAttrs(set);
            h.SetAttr("ListID", m_listID.ToListString());
            h.SetAttr("MarkID", m_markID);
            h.SetAttr("SymbolID", m_symbolID);
        }
        h.SetAttr("LockSymbol", m_lockSymbol);
        h.SetAttr("Col", m_cols);
        h.SetAttr("Row", m_rows);
        h.SetAttr("Mark", m_mark);
        h.SetAttr("VolChart", m_volChart);
        h.SetAttr("CycleMode", m_cycleMode);
        h.SetAttr("CycleTime", m_cycleTime);
        h.SetAttr("ScreenStart", m_screenStart);
        h.SetAttr("LineWidth", m_lineWidth);
        h.SetAttr("ShowSymbolID", m_showSymbolID);
        SaveUserSwitches(set);
        return TRUE;
    } catch (const _com_error&) {
        return FALSE;
    }
}

BOOL CMultiChartModeData::Load(IAttrSet* set, int /*version*/)
{
    try {
        CAttrSetHelper h(set);
        LoadFontAttrs(set);
        CString list;
        h.GetOptionalAttr("ListID", list, "");
        CListID id;
        if (!list.IsEmpty() && !id.FromStringForList(list))
            return FALSE;
        m_listID = id;
        h.GetOptionalAttr("MarkID", m_markID, "");
        h.GetOptionalAttr("SymbolID", m_symbolID, "");
        m_loadedSymbolID = m_symbolID;
        h.GetOptionalAttr("LockSymbol", m_lockSymbol, 0);
        h.GetOptionalAttr("Col", m_cols, 3);
        h.GetOptionalAttr("Row", m_rows, 3);
        h.GetOptionalAttr("Mark", m_mark, 0);
        h.GetOptionalAttr("VolChart", m_volChart, 0);
        h.GetOptionalAttr("CycleMode", m_cycleMode, 0);
        h.GetOptionalAttr("CycleTime", m_cycleTime, 3);
        h.GetOptionalAttr("ScreenStart", m_screenStart, 0);
        h.GetOptionalAttr("LineWidth", m_lineWidth, 2);
        h.GetOptionalAttr("ShowSymbolID", m_showSymbolID, 0);
        LoadUserSwitches(set);
        return TRUE;
    } catch (const _com_error&) {
        return FALSE;
    }
}

void CMultiChartModeData::ApplyListText(const CString& text)
{
    const CString part = CStrUtil::GetSubstringAfter(text, '|');
    if (part.IsEmpty())
        return;
    CListID id;
    if (id.FromStringForList(part))
        SetListID(id);
}

void CMultiChartModeData::ApplyParamText(const CString& text)
{
    if (text.GetLength() <= 2 || text.Left(2) != "MC")
        return;
    const int first = text.Find(',');
    if (first < 0)
        return;
    const int second = text.Find(',', first + 1);
    const CString cols = second < 0 ? text.Mid(first + 1) : text.Mid(first + 1, second - first - 1);
    if (!cols.IsEmpty())
        m_cols = std::atoi(cols);
    if (second >= 0 && second + 1 < text.GetLength())
        m_rows = std::atoi(text.Mid(second + 1));
}

CListID* CMultiChartModeData::GetListID(int checkFlag)
{
    ValidateListID(m_listID, checkFlag);
    return &m_listID;
}

void CMultiChartModeData::SetListID(CListID& id)
{
    m_listID = id;
}

BOOL CMultiChartModeData::GetSymbol(CString& out) const
{
    if (m_symbolID.IsEmpty())
        return FALSE;
    out = m_symbolID;
    return TRUE;
}

BOOL CMultiChartModeData::SetSymbol(const CString& symbol, BOOL acceptUnknown, BOOL testOnly)
{
    if (symbol.IsEmpty())
        return FALSE;
    int kind = 0;
    if (LookUpSymbolKind(symbol, kind)) {
        if (kind == kRefusedSymbolKind)
            return FALSE;
        if (!testOnly)
            m_symbolID = symbol;
        return TRUE;
    }
    if (!acceptUnknown)
        return FALSE;
    if (!testOnly)
        m_symbolID = symbol;
    return TRUE;
}

BOOL CMultiChartModeData::IsSymbolKnown(int /*reserved*/) const
{
    int kind = 0;
    return LookUpSymbolKind(m_symbolID, kind);
}

void CMultiChartModeData::StripUserSettings()
{
    if (!GetUseUserFont()) {
        SetFontSize(0);
        SetTextFontFace(CString());
        SetDigitFontFace(CString());
    }
    if (!GetUseUserList())
        m_listID.SetData(LISTTYPE_USER, "", TRUE);
}

void CMultiChartModeData::DropUnsavedSymbol()
{
    if (m_loadedSymbolID.IsEmpty())
        m_symbolID.Empty();
}

void CMultiChartModeData::RebindList()
{
    RebindSymbolList(m_listID);
}
