#pragma once
// Settings of the option T-quote pane (mode 6): the option product, the
// arrangement of its series (by expiry month or by strike), page rotation,
// the grid columns and their saved widths, the chosen series and its scroll
// position, the column sort, the show type and the arbitrage columns.
//
// Attributes, in write order (optional keys only when they differ from
// their defaults; the list and rectangle forms are CAttrSetHelper's):
//   font attributes while initialised; "SymbolID" (always, required on
//   reading); "Type"; "CycleMode"; "CycleSec"; "TitleID",
//   "CallGridColWidth", "PutGridColWidth", "SpreadQuoteGridColWidth"
//   (always); "ActiveItem"; "ScrollPosInfo"; "SortColumn"; "Call";
//   "Ascending"; "FirstCol"; "GridAlign"; "FitColumnWidth"; "ShowType";
//   "SpreadQuoteType"; "PriceSortType"; "FieldType"; "ShowQuote";
//   "ShowArbitrage"; "CallProdID"; "PutProdID"; "Separator";
//   "SymbolGroupInfo"; "PriceGapInfo" (always, also empty); the user
//   switches.
//
// Composite texts (composed and parsed by the pane):
//   "ActiveItem"     "1,<yyyy/mm><week>" (week left out for the monthly
//                    series "W6") or "2,<strike>";
//   "ScrollPosInfo"  "<series key>,<first shown row>";
//   "SymbolGroupInfo" "<group>,<sub-group>,<symbol>".
#include "pages/modes/modedata.h"
#include "win32/afxcoll.h"

class COptionModeData : public CModeData {
    DECLARE_DYNCREATE(COptionModeData)
public:
    COptionModeData();
    COptionModeData& operator=(const COptionModeData& other);

    // ---- the mode's operations ----
    // "CycleSec" outside 3..180 becomes 3; the base font normalisation; a
    // "TE" exchange of the symbol becomes "TW".
    void Normalize() override;
    void CopyFrom(const CModeData& other) override;
    // The text before ';' and '|': a plain symbol id, or "kind,group,
    // sub-group" naming a symbol-list group whose first list id becomes the
    // symbol. Anything that names nothing leaves the record unchanged.
    void ApplyCommandText(const CString& text, int flag) override;
    BOOL Save(IAttrSet* set, int version) override;
    // FALSE when "SymbolID" is missing or a value cannot be read.
    BOOL Load(IAttrSet* set, int version) override;
    // The first symbol related to the product by relation kind 3.
    BOOL GetLinkSymbol(CString& out) const override;
    // An empty symbol is first filled from the option product table.
    BOOL GetSymbol(CString& out) const override;
    // Accepts only a non-empty option product id; stored unless `testOnly`.
    BOOL SetSymbol(const CString& symbol, BOOL acceptUnknown, BOOL testOnly) override;
    void ClearSymbol() override { m_symbolId.Empty(); }
    // Without UseUserFont: font size 0, faces and the width lists emptied.
    // The symbol is always kept.
    void StripUserSettings() override;
    // The symbol is dropped when the record was loaded without one.
    void DropUnsavedSymbol() override;

    // ---- products ----
    // "id1,id2,..." of information table 17 (entries of five fields or more,
    // less those whose field 5 is 1). FALSE only without the table.
    static BOOL GetOptionProductList(CString& out);
    // TRUE (and `out` = id) when the product list holds `id`.
    static BOOL IsOptionProduct(const CString& id, CString& out);
    // Kind of the quote-service information notice on which the pane checks
    // its product again.
    static int GetProductInfoKind() { return 5; }
    // The symbol table's integer of kind 110 for the product.
    int GetSymbolLookupValue() const;

    // ---- fields ----
    const CString& GetSymbolID() const { return m_symbolId; }
    void SetSymbolID(const CString& id) { m_symbolId = id; }
    const CString& GetLoadedSymbolID() const { return m_loadedSymbolId; }
    int GetType() const { return m_type; }
    void SetType(int v) { m_type = v; }
    int GetCycleMode() const { return m_cycleMode; }
    void SetCycleMode(int v) { m_cycleMode = v; }
    int GetCycleSec() const { return m_cycleSec; }
    void SetCycleSec(int v) { m_cycleSec = v; }
    const CUIntArray& GetTitleID() const { return m_titleId; }
    void SetTitleID(const CUIntArray& ids) { m_titleId.Copy(ids); }
    const CUIntArray& GetCallGridColWidth() const { return m_callWidths; }
    void SetCallGridColWidth(const CUIntArray& w) { m_callWidths.Copy(w); }
    const CUIntArray& GetPutGridColWidth() const { return m_putWidths; }
    void SetPutGridColWidth(const CUIntArray& w) { m_putWidths.Copy(w); }
    const CUIntArray& GetSpreadQuoteGridColWidth() const { return m_spreadWidths; }
    void SetSpreadQuoteGridColWidth(const CUIntArray& w) { m_spreadWidths.Copy(w); }
    CString GetActiveItem() const { return m_activeItem; }
    void SetActiveItem(const CString& v) { m_activeItem = v; }
    CString GetScrollPosInfo() const { return m_scrollPosInfo; }
    void SetScrollPosInfo(const CString& v) { m_scrollPosInfo = v; }
    int GetCall() const { return m_call; }
    int GetSortColumn() const { return m_sortColumn; }
    int GetAscending() const { return m_ascending; }
    void SetSortState(int call, int column, int ascending) {
        m_call = call;
        m_sortColumn = column;
        m_ascending = ascending;
    }
    int GetFirstCol() const { return m_firstCol; }
    void SetFirstCol(int v) { m_firstCol = v; }
    int GetGridAlign() const { return m_gridAlign; }
    void SetGridAlign(int v) { m_gridAlign = v; }
    int GetFitColumnWidth() const { return m_fitColumnWidth; }
    void SetFitColumnWidth(int v) { m_fitColumnWidth = v; }
    CString GetCallProdID() const { return m_callProdId; }
    void SetCallProdID(const CString& v) { m_callProdId = v; }
    CString GetPutProdID() const { return m_putProdId; }
    void SetPutProdID(const CString& v) { m_putProdId = v; }
    CRect GetSeparator() const { return m_separator; }
    void SetSeparator(const CRect& r) { m_separator = r; }
    CString GetSymbolGroupInfo() const { return m_symbolGroupInfo; }
    void SetSymbolGroupInfo(const CString& v) { m_symbolGroupInfo = v; }

    // Read and written directly by the pane and the settings pages.
    int m_showType = 1;          // 1 calls and puts, 2 calls, 3 puts, 4 spread quotes
    int m_spreadQuoteType = 1;
    int m_priceSortType = 1;     // 2 strikes descending
    int m_fieldType = 1;         // 2 with Type 2: grids transposed
    int m_showQuote = 0;
    int m_showArbitrage = 0;
    CString m_priceGapInfo;

private:
    CString m_symbolId;
    CString m_loadedSymbolId;
    int m_type = 1;
    int m_cycleMode = 1;
    int m_cycleSec = 5;
    CUIntArray m_titleId;
    CUIntArray m_callWidths;
    CUIntArray m_putWidths;
    CUIntArray m_spreadWidths;
    CString m_activeItem;
    CString m_scrollPosInfo;
    int m_sortColumn = -1;
    int m_call = 1;
    int m_ascending = 0;
    int m_firstCol = -1;
    int m_gridAlign = 1;
    int m_fitColumnWidth = 1;
    CString m_callProdId;
    CString m_putProdId;
    CRect m_separator;
    CString m_symbolGroupInfo;
};
