// Settings of the signal pane.
#include "panes/signal/signalmodedata.h"

#include "common/stock/stockmgr.h"
#include "msxml/com.h"
#include "qvlog/qvlog.h"
#include "quote/vdapi.h"
#include "qvstock/qvdefs.h"
#include "resources/strings.h"
#include "zirevu/attrset.h"

#include <cstring>

namespace {

CQVLog g_log("SignalModeData");

// Attribute keys of the four per-market groups, markets 0..5.
constexpr const char* kPriceKeys[] = {"ShanghaiAPrice", "ShanghaiBPrice", "ShenzhenAPrice",
                                      "ShenzhenBPrice", "HKPrice",        "TWCPrice"};
constexpr const char* kAvgVolKeys[] = {"ShanghaiAAvgVol", "ShanghaiBAvgVol", "ShenzhenAAvgVol",
                                       "ShenzhenBAvgVol", "HKAvgVol",        "TWCAvgVol"};
constexpr const char* kPriceFilterKeys[] = {"FilterByShanghaiAPrice", "FilterByShanghaiBPrice",
                                            "FilterByShenzhenAPrice", "FilterByShenzhenBPrice",
                                            "FilterByHKPrice",        "FilterByTWCPrice"};
constexpr const char* kAvgVolFilterKeys[] = {"FilterByShanghaiAAvgVol", "FilterByShanghaiBAvgVol",
                                             "FilterByShenzhenAAvgVol", "FilterByShenzhenBAvgVol",
                                             "FilterByHKAvgVol",        "FilterByTWCAvgVol"};

// Names of the alert groups of each market contain these texts.
constexpr UINT kTaiwanGroupText = 47343;
constexpr UINT kHongKongGroupText = 47344;
constexpr UINT kChinaGroupText = 47345;
constexpr int kAlertGroupType = 12;
constexpr int kAlertListKind = 21;
constexpr size_t kBaseAttrIdOffset = 2;

void SetUnlessDefault(CAttrSetHelper& h, LPCTSTR name, int value, int def)
{
    if (value != def)
        h.SetAttr(name, value);
}

void DefaultColumnOrder(CUIntArray& a)
{
    a.RemoveAll();
    for (UINT k = 0; k < CSignalModeData::kColumnCount; ++k)
        a.Add(k);
}

void DefaultShownColumns(CUIntArray& a)
{
    a.RemoveAll();
    for (UINT k = 2; k <= 6; ++k)
        a.Add(k);
}

BOOL Contains(const char* name, UINT textId)
{
    const CString part = CStrUtil::LoadResourceString(textId);
    return !part.IsEmpty() && std::strstr(name, part.GetString()) != nullptr;
}

} // namespace

IMPLEMENT_DYNCREATE(CSignalModeData, CModeData)

CSignalModeData::CSignalModeData() : CModeData(8)
{
    InitGroupLists();
    m_alertSelectIds.Copy(m_alertIds);
    DefaultColumnOrder(m_allFieldSort);
    DefaultShownColumns(m_selectField);
    m_columnWidths.resize(m_alertIds.GetSize() <= 1 ? 1 : static_cast<size_t>(m_alertIds.GetSize() + 1));
    for (size_t t = 0; t < m_columnWidths.size(); ++t)
        m_startColumn.Add(2);
}

CSignalModeData& CSignalModeData::operator=(const CSignalModeData& other)
{
    if (this == &other)
        return *this;
    SetFontSize(other.GetFontSize());
    SetTextFontFace(other.GetTextFontFace());
    SetDigitFontFace(other.GetDigitFontFace());
    m_alertIds.Copy(other.m_alertIds);
    m_alertSelectIds.Copy(other.m_alertSelectIds);
    m_exchIds.Copy(other.m_exchIds);
    m_columnWidths = other.m_columnWidths;
    m_tse = other.m_tse;
    m_otc = other.m_otc;
    m_hkStock = other.m_hkStock;
    m_hkFutOpt = other.m_hkFutOpt;
    m_shanghai = other.m_shanghai;
    m_shenzhen = other.m_shenzhen;
    m_filterByExch = other.m_filterByExch;
    for (int i = 0; i < kMarketCount; ++i) {
        m_priceLimit[i] = other.m_priceLimit[i];
        m_avgVolLimit[i] = other.m_avgVolLimit[i];
        m_priceFilter[i] = other.m_priceFilter[i];
        m_avgVolFilter[i] = other.m_avgVolFilter[i];
    }
    m_type = other.m_type;
    m_speed = other.m_speed;
    m_symbol = other.m_symbol;
    m_symbolGuard = other.m_symbolGuard;
    m_showTab = other.m_showTab;
    m_rotate = other.m_rotate;
    m_cycleTime = other.m_cycleTime;
    m_symbolList = other.m_symbolList;
    m_watchList = other.m_watchList;
    m_allFieldSort.Copy(other.m_allFieldSort);
    m_selectField.Copy(other.m_selectField);
    m_startColumn.Copy(other.m_startColumn);
    m_showDB = other.m_showDB;
    m_conditions = other.m_conditions;
    return *this;
}

void CSignalModeData::CopyFrom(const CModeData& other)
{
    const auto* src = dynamic_cast<const CSignalModeData*>(&other);
    if (!src || src == this)
        return;
    Assign(other);
    *this = *src;
}

// ---- alert lists ----

void CSignalModeData::InitGroupLists()
{
    CQVSymbolListMgr* manager = g_pStockMgr ? g_pStockMgr->GetSymbolListMgr() : nullptr;
    if (!g_pStockMgr) {
        m_alertIds.Add("AL000001.TW");
        return;
    }
    if (!manager)
        return;
    const int count = manager->GetGroupCount(kAlertGroupType, nullptr);
    for (int i = 0; i < count; ++i) {
        GroupInfo info{};
        if (!manager->GetGroupInfo(kAlertGroupType, nullptr, i, &info))
            continue;
        info.caption[sizeof(info.caption) - 1] = '\0';
        int exch = -1;
        if (Contains(info.caption, kTaiwanGroupText))
            exch = 1;
        else if (Contains(info.caption, kHongKongGroupText))
            exch = 7;
        else if (Contains(info.caption, kChinaGroupText))
            exch = 8;
        void* records = nullptr;
        int n = 0;
        const BOOL got = manager->GetBaseAttrs(exch, kAlertListKind, &records, &n, 0);
        const bool taiwan = exch == 1;
        if (got && records && n > 0 && taiwan) {
            const char* id = static_cast<const char*>(records) + kBaseAttrIdOffset;
            m_alertIds.Add(CString(id));
            VDFree(records);
            return;
        }
        if (records)
            VDFree(records);
    }
}

// ---- columns ----

BOOL CSignalModeData::IsColumnSelected(int k) const
{
    if (k < 0 || k >= m_allFieldSort.GetSize())
        return FALSE;
    const UINT column = m_allFieldSort[k];
    for (UINT shown : m_selectField)
        if (shown == column)
            return TRUE;
    return FALSE;
}

void CSignalModeData::GetDefaultStartColumns(CUIntArray& out) const
{
    out.RemoveAll();
    UINT first = 2;
    for (int k = 2; k < m_allFieldSort.GetSize(); ++k) {
        if (IsColumnSelected(k)) {
            first = static_cast<UINT>(k);
            break;
        }
    }
    for (size_t t = 0; t < m_columnWidths.size(); ++t)
        out.Add(first);
}

void CSignalModeData::SetColumnWidths(int t, const CUIntArray& widths)
{
    if (t >= 0 && t < static_cast<int>(m_columnWidths.size()))
        m_columnWidths[static_cast<size_t>(t)].Copy(widths);
}

INT_PTR CSignalModeData::WantedSetCount() const
{
    const INT_PTR lists = m_alertIds.GetSize();
    return lists > 1 ? lists + 1 : lists;
}

void CSignalModeData::AlignColumnSets()
{
    const INT_PTR wanted = WantedSetCount();
    if (static_cast<INT_PTR>(m_columnWidths.size()) != wanted) {
        m_columnWidths.clear();
        m_columnWidths.resize(static_cast<size_t>(wanted));
    }
}

void CSignalModeData::AlignStartColumns()
{
    AlignColumnSets();
    if (m_startColumn.GetSize() != static_cast<INT_PTR>(m_columnWidths.size()))
        GetDefaultStartColumns(m_startColumn);
}

// ---- the base's operations ----

void CSignalModeData::Normalize()
{
    SyncAlertLists();
    AlignStartColumns();
    auto turnOn = [this](int& a, int* b) {
        if (a == 0 && (!b || *b == 0)) {
            a = 1;
            if (b)
                *b = 1;
            if (m_filterByExch == 0)
                m_filterByExch = 1;
        }
    };
    for (UINT exch : m_exchIds) {
        if (exch == 7)
            turnOn(m_hkStock, &m_hkFutOpt);
        else if (exch == 8)
            turnOn(m_shanghai, nullptr);
        else if (exch == 9)
            turnOn(m_shenzhen, nullptr);
    }
    CModeData::Normalize();
}

CListID* CSignalModeData::GetListID(int checkFlag)
{
    ValidateListID(m_watchList, checkFlag);
    return &m_watchList;
}

void CSignalModeData::SetListID(CListID& id)
{
    id.FromString(id.ToString());
    m_watchList = id;
}

void CSignalModeData::RebindWatchList() { RebindSymbolList(m_watchList); }

BOOL CSignalModeData::GetSymbol(CString& out) const
{
    if (m_symbol.IsEmpty())
        return FALSE;
    out = m_symbol;
    return TRUE;
}

BOOL CSignalModeData::SetSymbol(const CString&, BOOL, BOOL) { return FALSE; }

void CSignalModeData::StripUserSettings()
{
    if (!GetUseUserFont()) {
        SetFontSize(0);
        SetTextFontFace(CString());
        SetDigitFontFace(CString());
    }
    if (!GetUseUserList())
        m_watchList = CListID(1, "");
}

void CSignalModeData::DropUnsavedSymbol()
{
    if (m_symbolGuard.IsEmpty())
        m_symbol.Empty();
}

int CSignalModeData::LookUpSymbolValue() const
{
    int value = 0;
    if (g_pStockMgr && !m_symbol.IsEmpty())
        g_pStockMgr->LookUpSymbolGetInt(110, m_symbol, nullptr, &value);
    return value;
}

// ---- storage ----

BOOL CSignalModeData::Save(IAttrSet* set, int /*version*/)
{
    try {
        CAttrSetHelper h(set);
        // The special lists follow the conditions before anything is
        // written, so that "AlertID" and the per-list column widths agree.
        SyncAlertLists();
        AlignColumnSets();
        SaveFontAttrs(set);
        h.SetAttr("AlertID", m_alertIds);
        h.SetAttr("ExchID", m_exchIds);
        SetUnlessDefault(h, "TSE", m_tse, 1);
        SetUnlessDefault(h, "OTC", m_otc, 1);
        h.SetAttr("HKSTOCK", m_hkStock);
        h.SetAttr("HKFUTOPT", m_hkFutOpt);
        h.SetAttr("SHSHANGHAI", m_shanghai);
        h.SetAttr("SHSHENZHEN", m_shenzhen);
        SetUnlessDefault(h, "FilterByExch", m_filterByExch, 0);
        for (int i = 0; i < kMarketCount; ++i)
            h.SetAttr(kPriceFilterKeys[i], m_priceFilter[i]);
        for (int i = 0; i < kMarketCount; ++i)
            h.SetAttr(kAvgVolFilterKeys[i], m_avgVolFilter[i]);
        for (int i = 0; i < kMarketCount; ++i)
            h.SetAttr(kPriceKeys[i], m_priceLimit[i]);
        for (int i = 0; i < kMarketCount; ++i)
            h.SetAttr(kAvgVolKeys[i], m_avgVolLimit[i]);
        SetUnlessDefault(h, "Type", m_type, 1);
        SetUnlessDefault(h, "Speed", m_speed, 2);
        h.SetAttr("AlertSelectID", m_alertSelectIds);
        SetUnlessDefault(h, "ShowTab", m_showTab, 1);
        SetUnlessDefault(h, "Rotate", m_rotate, 0);
        h.SetAttr("CycleTime", m_cycleTime);
        SetUnlessDefault(h, "SymbolList", m_symbolList, 0);
        CListIDUtil::SetAttr(h, "WatchListID", m_watchList);
        h.SetAttr("AllFieldSort", m_allFieldSort);
        h.SetAttr("SelectField", m_selectField);

        // Set 0 is the table of all lists ("ColumnWidth"); with more than one
        // list, set k belongs to list k - 1 and is stored under its id.
        for (size_t t = 0; t < m_columnWidths.size(); ++t) {
            const CString key = t == 0 ? CString("ColumnWidth")
                                       : m_alertIds[static_cast<INT_PTR>(t - 1)] + "ColumnWidth";
            h.SetAttr(key, m_columnWidths[t]);
            if (m_columnWidths.size() < 2 || m_alertIds.GetSize() < 2)
                break;
        }
        AlignStartColumns();
        h.SetAttr("StartColumn", m_startColumn);
        h.SetAttr("ShowDB", m_showDB);
        SaveUserSwitches(set);
        CString conditions;
        FormatAlertConditions(m_conditions, conditions);
        h.SetAttr("Condition", conditions);
        return TRUE;
    } catch (const _com_error& e) {
        g_log.Write(QVLOG_WARN, "CSignalModeData::Save: %s", e.ErrorMessage());
        return FALSE;
    }
}

BOOL CSignalModeData::Load(IAttrSet* set, int /*version*/)
{
    try {
        CAttrSetHelper h(set);
        LoadFontAttrs(set);
        h.GetAttr("AlertID", m_alertIds);
        h.GetAttr("ExchID", m_exchIds);
        h.GetOptionalAttr("TSE", m_tse, 1);
        h.GetOptionalAttr("OTC", m_otc, 1);
        h.GetOptionalAttr("HKSTOCK", m_hkStock, 0);
        h.GetOptionalAttr("HKFUTOPT", m_hkFutOpt, 0);
        h.GetOptionalAttr("SHSHANGHAI", m_shanghai, 0);
        h.GetOptionalAttr("SHSHENZHEN", m_shenzhen, 0);
        h.GetOptionalAttr("FilterByExch", m_filterByExch, 0);
        for (int i = 0; i < kMarketCount; ++i)
            h.GetOptionalAttr(kPriceFilterKeys[i], m_priceFilter[i], 0);
        for (int i = 0; i < kMarketCount; ++i)
            h.GetOptionalAttr(kAvgVolFilterKeys[i], m_avgVolFilter[i], 0);
        for (int i = 0; i < kMarketCount; ++i)
            h.GetOptionalAttr(kPriceKeys[i], m_priceLimit[i], 0);
        for (int i = 0; i < kMarketCount; ++i)
            h.GetOptionalAttr(kAvgVolKeys[i], m_avgVolLimit[i], 0);
        h.GetOptionalAttr("Type", m_type, 1);
        h.GetOptionalAttr("Speed", m_speed, 2);
        h.GetOptionalAttr("AlertSelectID", m_alertSelectIds, m_alertIds);
        h.GetOptionalAttr("ShowTab", m_showTab, 1);
        h.GetOptionalAttr("Rotate", m_rotate, 0);
        h.GetOptionalAttr("CycleTime", m_cycleTime, 3);
        h.GetOptionalAttr("SymbolList", m_symbolList, 0);
        CListIDUtil::GetOptionalAttr(h, "WatchListID", m_watchList, CListID());

        CUIntArray order, shown;
        DefaultColumnOrder(order);
        DefaultShownColumns(shown);
        h.GetOptionalAttr("AllFieldSort", m_allFieldSort, order);
        h.GetOptionalAttr("SelectField", m_selectField, shown);
        if (m_allFieldSort.GetSize() < kColumnCount) {
            m_allFieldSort.Copy(order);
            m_selectField.Copy(shown);
        }

        m_columnWidths.clear();
        const CUIntArray none;
        CUIntArray widths;
        h.GetOptionalAttr("ColumnWidth", widths, none);
        m_columnWidths.push_back(widths);
        if (m_alertIds.GetSize() > 1) {
            for (const CString& id : m_alertIds) {
                h.GetOptionalAttr(id + "ColumnWidth", widths, none);
                m_columnWidths.push_back(widths);
            }
        }
        CUIntArray starts;
        GetDefaultStartColumns(starts);
        h.GetOptionalAttr("StartColumn", m_startColumn, starts);
        if (m_startColumn.GetSize() != static_cast<INT_PTR>(m_columnWidths.size()))
            m_startColumn.Copy(starts);

        h.GetOptionalAttr("ShowDB", m_showDB, 1);
        LoadUserSwitches(set);
        CString conditions;
        h.GetOptionalAttr("Condition", conditions, "");
        // The stored conditions replace those the record held: loading a
        // page twice must not double them.
        CAlertConditionList loaded;
        ParseAlertConditions(conditions, loaded);
        m_conditions = std::move(loaded);
        return TRUE;
    } catch (const _com_error& e) {
        // Names the attribute, so that a refused page can be traced to it.
        g_log.Write(QVLOG_WARN, "CSignalModeData::Load: %s", e.ErrorMessage());
        return FALSE;
    }
}
