// Settings of the quote-list pane.
#include "panes/quotelist/quotelistmodedata.h"

#include "common/stock/stockmgr.h"
#include "msxml/com.h"
#include "common/base/sysparam.h"
#include "qvlog/qvlog.h"
#include "resources/strings.h"
#include "zirevu/attrset.h"

#include <cstdlib>

namespace {

// Holds what a quote-list pane remembers and carries it between a stored attribute set, the
// settings sheet and the pane. Load fills the members and Save writes them under the same
// attribute names, so the two have to stay in step, and CopyFrom hands the settings from one
// record to another. Ids that arrive from storage or from a command are kept without a test that
// they exist; Normalize and GetListID bring them in line later. The global stock manager answers
// the questions about symbols and column sets and may be null, which the code tests first.
constexpr int kSymbolKindField = 110;
constexpr int kRefusedSymbolKind = 5;

// Fails both when there is no stock manager and when the symbol isn't found, so a caller can't
// tell the two apart. The kind is meaningful only after TRUE.
BOOL LookUpSymbolKind(const CString& symbol, int& kind) {
    return g_pStockMgr && g_pStockMgr->LookUpSymbolGetInt(kSymbolKindField, symbol, "", &kind);
}

// The log is built at the first call and shared by all later ones, so nothing is created while no
// load is refused.
CQVLog& SettingsLog() {
    static CQVLog log("QuoteModeData");
    return log;
}

} // namespace

IMPLEMENT_DYNCREATE(CQuoteModeData, CModeData)

CQuoteModeData::CQuoteModeData() : CModeData(4) {}

// ---- the mode's operations ----------------------------------------------------------------

void CQuoteModeData::Normalize() {
    CModeData::Normalize();
    RegisterListID(m_listID);
    // GetListID leaves lists of type 5, and all lists while the show type is 2, without
    // validation; this call covers those as well.
    ValidateListID(*GetListID(0), 0);
    if (g_pStockMgr) {
        CString fallback;
        // An id is replaced when it is empty or no longer names a column set. If the manager has
        // no usable default either, the old id stays, so the title id can still be empty or
        // unknown afterwards.
        if ((m_titleListID.IsEmpty() || !g_pStockMgr->HasTitle(m_titleListID)) &&
            g_pStockMgr->GetDefaultTitleID(fallback) && !fallback.IsEmpty())
            m_titleListID = fallback;
        if (g_pStockMgr->GetSymbolListMgr()) CQVSymbolListMgr::ReplaceSymbolListExchID(m_activeSymbol, "TE", "TW");
    }
}

// A record of another mode class is ignored and leaves this one unchanged. Members are copied one
// by one, so a new setting has to be added here as well as in Save and Load, or it is lost
// whenever the sheet or a dialog works on a copy.
void CQuoteModeData::CopyFrom(const CModeData& other) {
    const auto* src = dynamic_cast<const CQuoteModeData*>(&other);
    if (!src) return;
    Assign(other);
    m_showTitle = src->m_showTitle;
    m_showSubTitle = src->m_showSubTitle;
    m_subTitleCnt = src->m_subTitleCnt;
    m_lockSymbol = src->m_lockSymbol;
    m_lockGroup = src->m_lockGroup;
    m_row = src->m_row;
    m_column = src->m_column;
    m_titleListID = src->m_titleListID;
    m_cycleMode = src->m_cycleMode;
    m_partialSort = src->m_partialSort;
    // The MFC arrays can't be assigned with =, hence Copy, which replaces the content and the
    // size.
    m_columnWidths.Copy(src->m_columnWidths);
    m_sortColumn = src->m_sortColumn;
    m_ascending = src->m_ascending;
    m_autoFit = src->m_autoFit;
    m_listID = src->m_listID;
    m_activeSymbol = src->m_activeSymbol;
    // Copied along with the active symbol so that DropUnsavedSymbol decides the same way on the
    // copy.
    m_loadedSymbol = src->m_loadedSymbol;
    m_cycleTime = src->m_cycleTime;
    m_sortIdxInList.Copy(src->m_sortIdxInList);
    m_sortIdx.Copy(src->m_sortIdx);
    m_groupIDs.Copy(src->m_groupIDs);
    m_groupTypes.Copy(src->m_groupTypes);
    m_selectedGroups.Copy(src->m_selectedGroups);
    m_firstCol = src->m_firstCol;
    m_screenStart = src->m_screenStart;
    m_gridAlign = src->m_gridAlign;
    m_showHeader = src->m_showHeader;
    m_showUpDownSymbol = src->m_showUpDownSymbol;
    m_showSuttle = src->m_showSuttle;
    m_showCursor = src->m_showCursor;
    m_bkCue = src->m_bkCue;
    m_signalCue = src->m_signalCue;
    m_gridOrder = src->m_gridOrder;
    m_selectAlertIDs.Copy(src->m_selectAlertIDs);
    m_checkedAlertIDs.Copy(src->m_checkedAlertIDs);
    m_conditions = src->m_conditions;
    m_showMessageField = src->m_showMessageField;
    m_showType = src->m_showType;
    m_baseSymbol = src->m_baseSymbol;
    m_basePrice = src->m_basePrice;
    m_volatility = src->m_volatility;
    m_holdDays = src->m_holdDays;
    m_wrtChartType = src->m_wrtChartType;
    m_wrtActiveID = src->m_wrtActiveID;
}

// Resets more than the font: the list becomes an empty user list and the column set returns to the
// default. Without a default the current column set stays.
void CQuoteModeData::ResetFont() {
    CModeData::ResetFont();
    // Needs a named variable because SetListID takes a non-const reference.
    CListID empty(LISTTYPE_USER, "");
    SetListID(empty);
    CString fallback;
    if (g_pStockMgr && g_pStockMgr->GetDefaultTitleID(fallback) && !fallback.IsEmpty()) m_titleListID = fallback;
}

// Splits the text at the first semicolon. "a|b;c" gives the list part "a|b" and the column set
// "c"; "a|b" or "a|b;" leaves the column set as it is. A list that is empty or can't be parsed
// leaves the current list in place, and the column set is still applied.
void CQuoteModeData::ApplyCommandText(const CString& text, int /*flag*/) {
    const int semi = text.Find(';');
    const CString listPart = semi < 0 ? text : text.Left(semi);
    const CString params = semi < 0 ? CString() : text.Mid(semi + 1);
    const CString list = CStrUtil::GetSubstringAfter(listPart, '|');
    CListID id;
    if (!list.IsEmpty() && id.FromString(list)) SetListID(id);
    if (!params.IsEmpty()) m_titleListID = params;
}

BOOL CQuoteModeData::Save(IAttrSet* set, int /*version*/) {
    try {
        CAttrSetHelper h(set);
        // A record that isn't initialised is stored without font, list, column set and symbol.
        // Load accepts that, since it reads the last three as optional with an empty default.
        if (IsInit()) {
            SaveFontAttrs(set);
            h.SetAttr("ListID", m_listID.ToListString());
            h.SetAttr("TitleListID", m_titleListID);
            h.SetAttr("ActiveSymbolID", m_activeSymbol);
        }
        // Load reads some of these as required, such as "ShowTitle", "Column" and "CycleTime".
        // They must be written unconditionally, or the saved record would be refused at the next
        // load.
        h.SetAttr("ShowTitle", m_showTitle);
        h.SetAttr("ShowSubTitle", m_showSubTitle);
        h.SetAttr("SubTitleCnt", m_subTitleCnt);
        h.SetAttr("LockSymbol", m_lockSymbol);
        h.SetAttr("LockGroup", m_lockGroup);
        h.SetAttr("Row", m_row);
        h.SetAttr("Column", m_column);
        h.SetAttr("CycleMode", m_cycleMode);
        h.SetAttr("PartialSort", m_partialSort);
        // Widths fitted automatically are fitted again at the next load.
        if (m_defaultWidths == 0 && m_autoFit == 0) h.SetAttr("ColumnWidth", m_columnWidths);
        h.SetAttr("SortColumn", m_sortColumn);
        h.SetAttr("Ascending", m_ascending);
        h.SetAttr("CycleTime", m_cycleTime);
        h.SetAttr("SortIdxInList", m_sortIdxInList);
        h.SetAttr("SortIdx", m_sortIdx);
        h.SetAttr("FirstCol", m_firstCol);
        h.SetAttr("ScreenStart", m_screenStart);
        h.SetAttr("GridAlign", m_gridAlign);
        h.SetAttr("ShowHeader", m_showHeader);
        h.SetAttr("ShowUpDownSymbol", m_showUpDownSymbol);
        h.SetAttr("ShowSuttle", m_showSuttle);
        h.SetAttr("ShowCursor", m_showCursor);
        // From here on a value is mostly left out when it equals the default Load supplies, which
        // keeps the stored record small. The default in each test must match the one in Load: a
        // show type of 1 is skipped and comes back as 1, but if Load's default became 2 the
        // skipped value would come back as 2.
        if (m_bkCue != 0) h.SetAttr("BkCue", m_bkCue);
        // Written like "BkCue": a cue the user switched on survives the save.
        if (m_signalCue != 0) h.SetAttr("SignalCue", m_signalCue);
        if (m_groupTypes.GetSize() > 0) h.SetAttr("GroupType", m_groupTypes);
        if (m_groupIDs.GetSize() > 0) h.SetAttr("GroupID", m_groupIDs);
        if (m_selectedGroups.GetSize() > 0) h.SetAttr("SelectedGroup", m_selectedGroups);
        SaveUserSwitches(set);
        if (m_checkedAlertIDs.GetSize() > 0) h.SetAttr("CheckedAlertID", m_checkedAlertIDs);
        if (m_selectAlertIDs.GetSize() > 0) h.SetAttr("SelectAlertID", m_selectAlertIDs);
        if (!m_conditions.empty()) {
            CString text;
            FormatAlertConditions(text);
            h.SetAttr("AlertCondition", text);
        }
        if (m_showMessageField != 0) h.SetAttr("ShowMessageField", m_showMessageField);
        if (m_showType != 1) h.SetAttr("ShowType", m_showType);
        // The comparison ignores case, so "tse.tw" is skipped too and comes back as "TSE.TW".
        if (m_baseSymbol.CompareNoCase("TSE.TW") != 0) h.SetAttr("BaseSymbol", m_baseSymbol);
        if (m_basePrice != "--") h.SetAttr("BasePrice", m_basePrice);
        if (m_volatility != "--") h.SetAttr("Volatility", m_volatility);
        if (m_holdDays != "0") h.SetAttr("HoldDays", m_holdDays);
        if (m_wrtChartType != 0) h.SetAttr("WrtChartType", m_wrtChartType);
        if (!m_wrtActiveID.IsEmpty()) h.SetAttr("WrtActiveID", m_wrtActiveID);
        return TRUE;
    } catch (const _com_error&) {
        return FALSE;
    } catch (...) {
        // What was written before the failure stays.
        return FALSE;
    }
}

// Reads straight into the members with no rollback. After FALSE the record can hold a mix of
// loaded and earlier values, so a caller shouldn't go on using it as a complete record.
BOOL CQuoteModeData::Load(IAttrSet* set, int /*version*/) {
    try {
        CAttrSetHelper h(set);
        LoadFontAttrs(set);
        CString list;
        h.GetOptionalAttr("ListID", list, "");
        CListID id;
        // An absent or empty list is fine and gives a default list id; only text that is present
        // and can't be parsed refuses the record. The id is parsed into a local first, so m_listID
        // isn't touched in that case.
        if (!list.IsEmpty() && !id.FromStringForList(list)) return FALSE;
        m_listID = id;
        h.GetOptionalAttr("ActiveSymbolID", m_activeSymbol, "");
        // Remembers whether the stored record named a symbol at all, which DropUnsavedSymbol asks
        // about later.
        m_loadedSymbol = m_activeSymbol;
        h.GetOptionalAttr("TitleListID", m_titleListID, "");
        h.GetAttr("ShowTitle", m_showTitle);
        h.GetOptionalAttr("ShowSubTitle", m_showSubTitle, 1);
        h.GetOptionalAttr("SubTitleCnt", m_subTitleCnt, 0);
        h.GetAttr("LockSymbol", m_lockSymbol);
        h.GetOptionalAttr("LockGroup", m_lockGroup, false);
        h.GetOptionalAttr("Row", m_row, 1);
        h.GetAttr("Column", m_column);
        h.GetAttr("CycleMode", m_cycleMode);
        h.GetOptionalAttr("PartialSort", m_partialSort, true);
        h.GetOptionalAttr("ColumnWidth", m_columnWidths);
        h.GetAttr("SortColumn", m_sortColumn);
        h.GetAttr("Ascending", m_ascending);
        h.GetAttr("CycleTime", m_cycleTime);
        // Empty arrays that serve as the defaults for the optional array attributes below.
        const CUIntArray noNumbers;
        const CStringArray noTexts;
        h.GetOptionalAttr("SortIdxInList", m_sortIdxInList, noNumbers);
        h.GetOptionalAttr("SortIdx", m_sortIdx, noNumbers);
        h.GetOptionalAttr("FirstCol", m_firstCol, -1);
        h.GetOptionalAttr("ScreenStart", m_screenStart, 0);
        h.GetOptionalAttr("GridAlign", m_gridAlign, 1);
        h.GetOptionalAttr("ShowHeader", m_showHeader, 1);
        h.GetOptionalAttr("ShowUpDownSymbol", m_showUpDownSymbol, 1);
        h.GetOptionalAttr("ShowSuttle", m_showSuttle, 1);
        h.GetOptionalAttr("ShowCursor", m_showCursor, 0);
        h.GetOptionalAttr("BkCue", m_bkCue, 0);
        h.GetOptionalAttr("SignalCue", m_signalCue, 0);
        h.GetOptionalAttr("GroupType", m_groupTypes, noNumbers);
        h.GetOptionalAttr("GroupID", m_groupIDs, noTexts);
        h.GetOptionalAttr("SelectedGroup", m_selectedGroups, noNumbers);
        LoadUserSwitches(set);
        h.GetOptionalAttr("CheckedAlertID", m_checkedAlertIDs, noTexts);
        h.GetOptionalAttr("SelectAlertID", m_selectAlertIDs, noTexts);
        CString conditions;
        h.GetOptionalAttr("AlertCondition", conditions, "");
        ParseAlertConditions(conditions);
        h.GetOptionalAttr("ShowMessageField", m_showMessageField, 0);
        h.GetOptionalAttr("ShowType", m_showType, 1);
        h.GetOptionalAttr("BaseSymbol", m_baseSymbol, "TSE.TW");
        h.GetOptionalAttr("BasePrice", m_basePrice, "--");
        h.GetOptionalAttr("Volatility", m_volatility, "--");
        h.GetOptionalAttr("HoldDays", m_holdDays, "0");
        h.GetOptionalAttr("WrtChartType", m_wrtChartType, 0);
        h.GetOptionalAttr("WrtActiveID", m_wrtActiveID, "");
        return TRUE;
    } catch (const _com_error& e) {
        // Names the attribute that was missing or unreadable.
        SettingsLog().Write(QVLOG_WARN, "CQuoteModeData::Load refused: %s", e.ErrorMessage());
        return FALSE;
    } catch (...) {
        SettingsLog().Write(QVLOG_WARN, "CQuoteModeData::Load refused");
        return FALSE;
    }
}

// Not a plain getter: it may rewrite or validate m_listID before returning it. The result points
// at the member itself, is never null, and writing through it changes the record.
CListID* CQuoteModeData::GetListID(int checkFlag) {
    const int type = m_listID.GetType();
    // A list given by its codes may carry them as its name (page files):
    // they become its id once; a list whose id holds them keeps it.
    const CString codes = m_listID.GetName();
    // With show type 2, a list of type 2 stays, and so does one of type 5 with an empty name. A
    // list of type 1 named "X" becomes type 5 with "X" as its codes; with no name it becomes an
    // empty type 5 list.
    if (m_showType == 2) {
        // A warrant analysis shows the group of the base symbol's warrants,
        // or an empty list for a base without warrants.
        if (type != 2 && (type != 5 || !codes.IsEmpty())) m_listID.SetData(5, codes, TRUE);
    } else if (type == 5) {
        if (!codes.IsEmpty()) m_listID.SetData(5, codes, TRUE);
    } else {
        ValidateListID(m_listID, checkFlag);
    }
    return &m_listID;
}

// Stores the id unchecked; the next GetListID or Normalize deals with it.
void CQuoteModeData::SetListID(CListID& id) { m_listID = id; }

// When no symbol is set, out keeps whatever the caller had in it.
BOOL CQuoteModeData::GetSymbol(CString& out) const {
    if (m_activeSymbol.IsEmpty()) return FALSE;
    out = m_activeSymbol;
    return TRUE;
}

BOOL CQuoteModeData::SetSymbol(const CString& symbol, BOOL acceptUnknown, BOOL testOnly) {
    int kind = 0;
    if (LookUpSymbolKind(symbol, kind)) {
        // Tested before acceptUnknown is looked at, so a known symbol of this kind is turned down
        // even for callers that accept unknown ones.
        if (kind == kRefusedSymbolKind) return FALSE;
        if (!testOnly) m_activeSymbol = symbol;
        return TRUE;
    }
    if (!acceptUnknown) return FALSE;
    m_activeSymbol = symbol;
    return TRUE;
}

// Asks only whether the lookup succeeds, so a symbol of the kind SetSymbol refuses counts as known
// here.
BOOL CQuoteModeData::IsSymbolKnown(int /*reserved*/) const {
    int kind = 0;
    return LookUpSymbolKind(m_activeSymbol, kind);
}

// Succeeds even when the id is empty, unlike GetSymbol, so callers have to test the text itself.
BOOL CQuoteModeData::GetTitleID(CString& out) const {
    out = m_titleListID;
    return TRUE;
}

void CQuoteModeData::StripUserSettings() {
    if (!GetUseUserFont()) {
        SetFontSize(0);
        SetTextFontFace(CString());
        SetDigitFontFace(CString());
    }
    // Unknown symbols are accepted here so that the empty one gets stored even if the lookup
    // doesn't find it.
    if (!GetUseUserSymbol()) SetSymbol(CString(), TRUE, FALSE);
    if (!GetUseUserList()) {
        CListID empty(LISTTYPE_USER, "");
        SetListID(empty);
    }
    // Only ids that begin with an underscore survive: "_A" stays, "A" is emptied. Normalize fills
    // an emptied id with the default column set if there is one.
    if (m_titleListID.Left(1) != "_") m_titleListID.Empty();
    m_columnWidths.RemoveAll();
    m_firstCol = 1;
}

// If the record was loaded without a symbol, one chosen since then is cleared. If it was loaded
// with "A" and the user moved to "B", "B" stays, because only the emptiness of the loaded symbol
// counts.
void CQuoteModeData::DropUnsavedSymbol() {
    if (m_loadedSymbol.IsEmpty()) m_activeSymbol.Empty();
}

// Changes an existing entry and never adds one, so ResetColumnWidths has to size the array first;
// other indexes are ignored. Padding adds 6, so a width of 80 is stored as 86.
void CQuoteModeData::SetColumnWidth(int index, UINT width, BOOL padded) {
    if (m_columnWidths.GetSize() == 0 || index < 0 || index >= m_columnWidths.GetSize()) return;
    m_columnWidths[index] = padded ? width + 6 : width;
}

// Leaves exactly count entries of 0. A count of zero or less leaves the array empty, and
// SetColumnWidth then does nothing.
void CQuoteModeData::ResetColumnWidths(int count) {
    m_columnWidths.RemoveAll();
    for (int i = 0; i < count; ++i) m_columnWidths.Add(0);
}

void CQuoteModeData::ApplyPageSort(const CString& list, const CUIntArray& indexes, int screenStart, int column,
                                   int ascending) {
    SetSymbol(list, TRUE, FALSE);
    SetSortIdxInList(indexes);
    SetSortIdx(indexes);
    // For the screen start, the column and the direction, -1 means "keep the current value". With
    // column -1 and ascending 0 the sort column stays and only the direction is set to 0.
    SetScreenStart(screenStart == -1 ? GetScreenStart() : screenStart);
    SetSort(column == -1 ? GetSortColumn() : column, ascending == -1 ? GetAscending() : ascending);
}

// ---- alert conditions -------------------------------------------------------------------

BOOL CQuoteModeData::FormatAlertConditions(CString& text) const {
    return alertcond::FormatAlertConditions(m_conditions, text);
}

// The same reader as the signal pane's record: a condition that lacks fields keeps
// the values of the condition before it.
BOOL CQuoteModeData::ParseAlertConditions(const CString& text) {
    return alertcond::ParseAlertConditions(text, m_conditions);
}

// Only the checked ids are passed along with the conditions; m_selectAlertIDs isn't touched.
void CQuoteModeData::SyncAlertLists() { alertcond::SyncAlertLists(m_conditions, m_checkedAlertIDs); }
