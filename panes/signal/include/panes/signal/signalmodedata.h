#pragma once
// The settings of a signal pane (mode 8): the alert lists it shows, the
// exchange, price and average-volume filters, the view (table or scrolling
// messages) and its speed, tab rotation, the watch list that limits the
// symbols, the columns and column widths of its tables, and the alert
// conditions (alertcondition.h).
//
// Stored as the pane's "Mode" element in the page XML. "AlertID" and "ExchID"
// are required on reading: a record without them refuses to load (and with
// it the page). Loading replaces the conditions the record held.
//
// One column-width set per signal table: set 0 for the table of all lists,
// set k for alert list k - 1 when there is more than one list; one set for a
// single list, none for no list. Set 0 is stored as "ColumnWidth", set k as
// the list id followed by "ColumnWidth".
#include "pages/modes/modedata.h"
#include "panes/shared/alertcondition.h"
#include "qvsymbol/qvsymbol.h"
#include "win32/afxcoll.h"

#include <vector>

class CSignalModeData : public CModeData {
    DECLARE_DYNCREATE(CSignalModeData)
public:
    static constexpr int kMarketCount = 6;  // Shanghai A/B, Shenzhen A/B, Hong Kong, Taiwan
    static constexpr int kColumnCount = 8;

    CSignalModeData();
    CSignalModeData(const CSignalModeData&) = delete;
    // Copies every signal field and the font; leaves the base's switches
    // alone (CopyFrom copies those too).
    CSignalModeData& operator=(const CSignalModeData& other);

    // ---- the base's operations ----
    // Aligns the column-width sets and start columns with the alert lists,
    // turns on the market switches of the exchanges chosen (7 Hong Kong,
    // 8 Shanghai, 9 Shenzhen) when all of theirs are off, then the fonts.
    void Normalize() override;
    void CopyFrom(const CModeData& other) override;
    BOOL Save(IAttrSet* set, int version) override;
    BOOL Load(IAttrSet* set, int version) override;
    // Registers the watch list with the symbol-list manager and gives it.
    CListID* GetListID(int checkFlag) override;
    void SetListID(CListID& id) override;
    BOOL HasListID() const override { return TRUE; }
    BOOL AcceptsListType(int) const override { return TRUE; }
    BOOL GetSymbol(CString& out) const override;
    // The pane takes no symbol: FALSE, nothing stored.
    BOOL SetSymbol(const CString& symbol, BOOL acceptUnknown, BOOL testOnly) override;
    void ClearSymbol() override { m_symbol.Empty(); }
    // Drops the font unless UseUserFont, the watch list unless UseUserList.
    void StripUserSettings() override;
    // Drops the symbol unless it is guarded.
    void DropUnsavedSymbol() override;
    // The symbol type of the record's symbol (0 when unknown).
    int LookUpSymbolValue() const;
    // The base's symbol look-up: the same value.
    BOOL IsSymbolKnown(int /*reserved*/) const override { return LookUpSymbolValue(); }

    // ---- filters per market (0..5); -1 / ignored outside ----
    int GetPriceLimit(int i) const { return Get(m_priceLimit, i); }
    int GetAvgVolLimit(int i) const { return Get(m_avgVolLimit, i); }
    int IsPriceFilterOn(int i) const { return Get(m_priceFilter, i); }
    int IsAvgVolFilterOn(int i) const { return Get(m_avgVolFilter, i); }
    void SetPriceLimit(int value, int i) { Put(m_priceLimit, i, value); }
    void SetAvgVolLimit(int value, int i) { Put(m_avgVolLimit, i, value); }
    void SetPriceFilter(int value, int i) { Put(m_priceFilter, i, value); }
    void SetAvgVolFilter(int value, int i) { Put(m_avgVolFilter, i, value); }

    int GetTSE() const { return m_tse; }
    void SetTSE(int v) { m_tse = v; }
    int GetOTC() const { return m_otc; }
    void SetOTC(int v) { m_otc = v; }
    int GetHKStock() const { return m_hkStock; }
    void SetHKStock(int v) { m_hkStock = v; }
    int GetHKFutOpt() const { return m_hkFutOpt; }
    void SetHKFutOpt(int v) { m_hkFutOpt = v; }
    int GetShanghai() const { return m_shanghai; }
    void SetShanghai(int v) { m_shanghai = v; }
    int GetShenzhen() const { return m_shenzhen; }
    void SetShenzhen(int v) { m_shenzhen = v; }
    int GetFilterByExch() const { return m_filterByExch; }
    void SetFilterByExch(int v) { m_filterByExch = v; }

    // ---- lists and view ----
    const CStringArray& GetAlertID() const { return m_alertIds; }
    void SetAlertID(const CStringArray& ids) { m_alertIds.Copy(ids); }
    const CStringArray& GetAlertSelectID() const { return m_alertSelectIds; }
    void SetAlertSelectID(const CStringArray& ids) { m_alertSelectIds.Copy(ids); }
    const CUIntArray& GetExchID() const { return m_exchIds; }
    void SetExchID(const CUIntArray& ids) { m_exchIds.Copy(ids); }
    // 1 table view, 2 scrolling messages.
    int GetType() const { return m_type; }
    void SetType(int v) { m_type = v; }
    int GetSpeed() const { return m_speed; }
    void SetSpeed(int v) { m_speed = v; }
    int GetShowTab() const { return m_showTab; }
    void SetShowTab(int v) { m_showTab = v; }
    int GetRotate() const { return m_rotate; }
    void SetRotate(int v) { m_rotate = v; }
    int GetCycleTime() const { return m_cycleTime; }
    void SetCycleTime(int v) { m_cycleTime = v; }
    int GetSymbolList() const { return m_symbolList; }
    void SetSymbolList(int v) { m_symbolList = v; }
    const CListID& GetWatchListID() const { return m_watchList; }
    // Re-attaches the watch list to the current symbol-list manager.
    void RebindWatchList();
    int GetShowDB() const { return m_showDB; }
    void SetShowDB(int v) { m_showDB = v; }
    void SetSymbolText(const CString& symbol) { m_symbol = symbol; }
    void SetSymbolGuard(const CString& guard) { m_symbolGuard = guard; }

    // ---- columns ----
    const CUIntArray& GetAllFieldSort() const { return m_allFieldSort; }
    void SetAllFieldSort(const CUIntArray& a) { m_allFieldSort.Copy(a); }
    const CUIntArray& GetSelectField() const { return m_selectField; }
    void SetSelectField(const CUIntArray& a) { m_selectField.Copy(a); }
    const CUIntArray& GetStartColumn() const { return m_startColumn; }
    void SetStartColumns(const CUIntArray& a) { m_startColumn.Copy(a); }
    // Column k of the column order is one of the shown columns.
    BOOL IsColumnSelected(int k) const;
    // Per column-width set, the first shown column from 2 on (2 when none).
    void GetDefaultStartColumns(CUIntArray& out) const;
    const std::vector<CUIntArray>& GetColumnWidthSets() const { return m_columnWidths; }
    void SetColumnWidths(int t, const CUIntArray& widths);
    void SetColumnWidthSets(const std::vector<CUIntArray>& sets) { m_columnWidths = sets; }

    // ---- alert lists and conditions ----
    // Adds the first Taiwan alert group's list (see the source).
    void InitGroupLists();
    const CAlertConditionList& GetConditions() const { return m_conditions; }
    void SetConditions(const CAlertConditionList& list) { m_conditions = list; }
    void SyncAlertLists() { alertcond::SyncAlertLists(m_conditions, m_alertIds); }
    BOOL FillConditionText(int listIndex, CString& text) const {
        return alertcond::FillConditionText(m_conditions, listIndex, text);
    }
    static BOOL FormatAlertConditions(const CAlertConditionList& list, CString& text) {
        return alertcond::FormatAlertConditions(list, text);
    }
    static BOOL ParseAlertConditions(const CString& text, CAlertConditionList& list) {
        return alertcond::ParseAlertConditions(text, list);
    }

private:
    static int Get(const int (&a)[kMarketCount], int i) { return i >= 0 && i < kMarketCount ? a[i] : -1; }
    static void Put(int (&a)[kMarketCount], int i, int v) {
        if (i >= 0 && i < kMarketCount) a[i] = v;
    }
    // Sets the widths the alert lists ask for: 0 for none, 1 for one, n + 1
    // for n; all emptied when the count changes.
    INT_PTR WantedSetCount() const;
    void AlignColumnSets();
    void AlignStartColumns();

    CStringArray m_alertIds;
    CUIntArray m_exchIds;
    int m_tse = 1;
    int m_otc = 1;
    int m_hkStock = 1;
    int m_hkFutOpt = 1;
    int m_shanghai = 1;
    int m_shenzhen = 1;
    int m_priceLimit[kMarketCount] = {};
    int m_avgVolLimit[kMarketCount] = {};
    int m_filterByExch = 0;
    int m_priceFilter[kMarketCount] = {};
    int m_avgVolFilter[kMarketCount] = {};
    int m_type = 1;
    int m_speed = 2;
    CString m_symbol;
    CString m_symbolGuard;
    CStringArray m_alertSelectIds;
    int m_showTab = 1;
    int m_rotate = 0;
    int m_cycleTime = 3;
    int m_symbolList = 0;
    CListID m_watchList;
    CUIntArray m_allFieldSort;
    CUIntArray m_selectField;
    CUIntArray m_startColumn;
    std::vector<CUIntArray> m_columnWidths;
    int m_showDB = 1;
    CAlertConditionList m_conditions;
};
