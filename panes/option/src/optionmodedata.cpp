// Settings of the option T-quote pane.
#include "panes/option/optionmodedata.h"

#include "common/stock/stockmgr.h"
#include "msxml/com.h"
#include "qvstock/stockkey.h"
#include "qvsymbol/qvsymbol.h"
#include "zirevu/attrset.h"

#include <cstdlib>

namespace {

// Holds the settings of an option quote pane and moves them between the attribute store, the
// settings sheet and copies of the record. Load fills the fields, Normalize forces the cycle into
// range, and Save leaves out scalar values that equal their default, so Load must supply the same
// defaults. A symbol can come from Load, from SetSymbol after a check against the product table,
// from ApplyCommandText, or from GetSymbol, which falls back to the table and stores what it
// finds. The table and the symbol groups come from CStockKey and g_pStockMgr, and the code allows
// for either being absent.
void SetUnlessDefault(CAttrSetHelper& h, LPCTSTR name, int value, int def)
{
    if (value != def)
        h.SetAttr(name, value);
}

void SetUnlessEmpty(CAttrSetHelper& h, LPCTSTR name, const CString& value)
{
    if (!value.IsEmpty())
        h.SetAttr(name, value);
}

// A fixed-width text field of a group record.
template <size_t N>
CString Field(const char (&text)[N])
{
    // The text may fill the whole array with no terminating zero, so the scan stops at N too: a
    // 4-byte field holding ABCD gives all four characters.
    size_t n = 0;
    while (n < N && text[n])
        ++n;
    return CString(text, static_cast<int>(n));
}

void DefaultTitles(CUIntArray& ids)
{
    // Shared by the constructor and Load, so a new record and one saved without TitleID get the
    // same list.
    static const UINT kTitles[] = {49, 50, 48, 78, 51, 52};
    ids.RemoveAll();
    for (UINT id : kTitles)
        ids.Add(id);
}

} // namespace

IMPLEMENT_DYNCREATE(COptionModeData, CModeData)

COptionModeData::COptionModeData() : CModeData(6)
{
    DefaultTitles(m_titleId);
}

// Copies this class's own fields, not those of CModeData; callers pair it with Assign, as CopyFrom
// does. A new field must be added here as well as in Save and Load, or copies lose it.
COptionModeData& COptionModeData::operator=(const COptionModeData& other)
{
    if (this == &other)
        return *this;
    m_symbolId = other.m_symbolId;
    m_loadedSymbolId = other.m_loadedSymbolId;
    m_type = other.m_type;
    m_cycleMode = other.m_cycleMode;
    m_cycleSec = other.m_cycleSec;
    m_titleId.Copy(other.m_titleId);
    m_callWidths.Copy(other.m_callWidths);
    m_putWidths.Copy(other.m_putWidths);
    m_spreadWidths.Copy(other.m_spreadWidths);
    m_activeItem = other.m_activeItem;
    m_scrollPosInfo = other.m_scrollPosInfo;
    m_sortColumn = other.m_sortColumn;
    m_call = other.m_call;
    m_ascending = other.m_ascending;
    m_firstCol = other.m_firstCol;
    m_gridAlign = other.m_gridAlign;
    m_fitColumnWidth = other.m_fitColumnWidth;
    m_showType = other.m_showType;
    m_spreadQuoteType = other.m_spreadQuoteType;
    m_priceSortType = other.m_priceSortType;
    m_fieldType = other.m_fieldType;
    m_showQuote = other.m_showQuote;
    m_showArbitrage = other.m_showArbitrage;
    m_callProdId = other.m_callProdId;
    m_putProdId = other.m_putProdId;
    m_separator = other.m_separator;
    m_symbolGroupInfo = other.m_symbolGroupInfo;
    m_priceGapInfo = other.m_priceGapInfo;
    return *this;
}

void COptionModeData::Normalize()
{
    // A value beyond either limit falls back to the lower one, so 200 becomes 3, not 180.
    if (m_cycleSec < 3 || m_cycleSec > 180)
        m_cycleSec = 3;
    CModeData::Normalize();
    if (g_pStockMgr && g_pStockMgr->GetSymbolListMgr())
        CQVSymbolListMgr::ReplaceSymbolListExchID(m_symbolId, "TE", "TW");
}

void COptionModeData::CopyFrom(const CModeData& other)
{
    // A record of another kind makes the cast give null and is ignored.
    const auto* src = dynamic_cast<const COptionModeData*>(&other);
    if (!src || src == this)
        return;
    Assign(other);
    *this = *src;
}

void COptionModeData::ApplyCommandText(const CString& text, int /*flag*/)
{
    // Takes the text before the first ';' and then before the first '|', so "A|B;C" yields "A".
    // What remains is either a symbol or a path of kind, group and sub-group.
    CString part = text;
    int cut = part.Find(';');
    if (cut >= 0)
        part = part.Left(cut);
    cut = part.Find('|');
    if (cut >= 0)
        part = part.Left(cut);
    CString symbol;
    // The search starts at index 1, so a comma in first place does not make the text a path.
    if (part.GetLength() <= 1 || part.Find(',', 1) < 0) {
        symbol = part;
    } else {
        // "kind,group,sub-group": the sub-group's first list id.
        CString kindText, group, sub;
        int pos = 0;
        kindText = part.Tokenize(",", pos);
        // Tokenize sets pos to -1 once the text is used up and must not be called again with that
        // value, so absent parts become empty strings.
        group = pos >= 0 ? part.Tokenize(",", pos) : CString();
        sub = pos >= 0 ? part.Tokenize(",", pos) : CString();
        CQVSymbolListMgr* mgr = g_pStockMgr ? g_pStockMgr->GetSymbolListMgr() : nullptr;
        if (!mgr)
            return;
        const int kind = std::atoi(kindText);
        const int count = mgr->GetGroupCount(kind, nullptr);
        // Looks for a top group whose caption matches, ignoring case, then for the sub-group
        // inside it. Captions serve the comparison and ids the handle lookup. A matching group
        // that yields no symbol does not end the search; the loop goes on to later groups with the
        // same caption.
        for (int i = 0; i < count && symbol.IsEmpty(); ++i) {
            GroupInfo top{};
            if (!mgr->GetGroupInfo(kind, nullptr, i, &top) || group.CompareNoCase(Field(top.caption)) != 0)
                continue;
            void* topHandle = nullptr;
            if (!mgr->GetGroupHandle(kind, Field(top.id), &topHandle, 0) || !topHandle)
                continue;
            const int subCount = mgr->GetGroupCount(kind, topHandle);
            for (int j = 0; j < subCount; ++j) {
                GroupInfo info{};
                if (!mgr->GetGroupInfo(kind, topHandle, j, &info) || sub.CompareNoCase(Field(info.caption)) != 0)
                    continue;
                void* handle = nullptr;
                CStringArray ids;
                if (mgr->GetGroupHandle(kind, Field(info.id), &handle, 0) && handle &&
                    mgr->GetGroupListIDs(kind, handle, ids) && ids.GetSize() > 0) {
                    CString first = ids[0];
                    const int comma = first.Find(',');
                    symbol = comma >= 0 ? first.Left(comma) : first;
                }
                // The first sub-group with the caption decides, even when it has no lists.
                break;
            }
        }
    }
    // A lookup that finds nothing leaves the present symbol in place.
    if (!symbol.IsEmpty())
        m_symbolId = symbol;
}

BOOL COptionModeData::Save(IAttrSet* set, int /*version*/)
{
    try {
        CAttrSetHelper h(set);
        SaveFontAttrs(set);
        // Written even when empty, because Load reads it with GetAttr and not as an optional
        // attribute.
        h.SetAttr("SymbolID", m_symbolId);
        // The last argument must equal the default in Load. A cycle of 5 seconds is not written
        // and comes back as 5; if Load's default alone became 10, records saved with 5 would
        // change to 10.
        SetUnlessDefault(h, "Type", m_type, 1);
        SetUnlessDefault(h, "CycleMode", m_cycleMode, 1);
        SetUnlessDefault(h, "CycleSec", m_cycleSec, 5);
        h.SetAttr("TitleID", m_titleId);
        h.SetAttr("CallGridColWidth", m_callWidths);
        h.SetAttr("PutGridColWidth", m_putWidths);
        h.SetAttr("SpreadQuoteGridColWidth", m_spreadWidths);
        SetUnlessEmpty(h, "ActiveItem", m_activeItem);
        SetUnlessEmpty(h, "ScrollPosInfo", m_scrollPosInfo);
        SetUnlessDefault(h, "SortColumn", m_sortColumn, -1);
        SetUnlessDefault(h, "Call", m_call, 1);
        SetUnlessDefault(h, "Ascending", m_ascending, 0);
        SetUnlessDefault(h, "FirstCol", m_firstCol, -1);
        SetUnlessDefault(h, "GridAlign", m_gridAlign, 1);
        SetUnlessDefault(h, "FitColumnWidth", m_fitColumnWidth, 1);
        SetUnlessDefault(h, "ShowType", m_showType, 1);
        SetUnlessDefault(h, "SpreadQuoteType", m_spreadQuoteType, 1);
        SetUnlessDefault(h, "PriceSortType", m_priceSortType, 1);
        SetUnlessDefault(h, "FieldType", m_fieldType, 1);
        SetUnlessDefault(h, "ShowQuote", m_showQuote, 0);
        SetUnlessDefault(h, "ShowArbitrage", m_showArbitrage, 0);
        SetUnlessEmpty(h, "CallProdID", m_callProdId);
        SetUnlessEmpty(h, "PutProdID", m_putProdId);
        // A null rectangle has four zero coordinates, which is what Load puts back when the
        // attribute is absent.
        if (!m_separator.IsRectNull())
            h.SetAttr("Separator", m_separator);
        SetUnlessEmpty(h, "SymbolGroupInfo", m_symbolGroupInfo);
        h.SetAttr("PriceGapInfo", m_priceGapInfo);
        SaveUserSwitches(set);
        return TRUE;
    } catch (const _com_error&) {
        return FALSE;
    }
}

BOOL COptionModeData::Load(IAttrSet* set, int /*version*/)
{
    try {
        CAttrSetHelper h(set);
        LoadFontAttrs(set);
        h.GetAttr("SymbolID", m_symbolId);
        // Remembers what the store held, so DropUnsavedSymbol can tell a saved symbol from one
        // filled in later.
        m_loadedSymbolId = m_symbolId;
        h.GetOptionalAttr("Type", m_type, 1);
        h.GetOptionalAttr("CycleMode", m_cycleMode, 1);
        h.GetOptionalAttr("CycleSec", m_cycleSec, 5);
        CUIntArray titles, none;
        DefaultTitles(titles);
        h.GetOptionalAttr("TitleID", m_titleId, titles);
        h.GetOptionalAttr("CallGridColWidth", m_callWidths, none);
        h.GetOptionalAttr("PutGridColWidth", m_putWidths, none);
        h.GetOptionalAttr("SpreadQuoteGridColWidth", m_spreadWidths, none);
        h.GetOptionalAttr("ActiveItem", m_activeItem, "");
        h.GetOptionalAttr("ScrollPosInfo", m_scrollPosInfo, "");
        h.GetOptionalAttr("SortColumn", m_sortColumn, -1);
        h.GetOptionalAttr("Call", m_call, 1);
        h.GetOptionalAttr("Ascending", m_ascending, 0);
        h.GetOptionalAttr("FirstCol", m_firstCol, -1);
        h.GetOptionalAttr("GridAlign", m_gridAlign, 1);
        h.GetOptionalAttr("FitColumnWidth", m_fitColumnWidth, 1);
        h.GetOptionalAttr("ShowType", m_showType, 1);
        h.GetOptionalAttr("SpreadQuoteType", m_spreadQuoteType, 1);
        h.GetOptionalAttr("PriceSortType", m_priceSortType, 1);
        h.GetOptionalAttr("FieldType", m_fieldType, 1);
        h.GetOptionalAttr("ShowQuote", m_showQuote, 0);
        h.GetOptionalAttr("ShowArbitrage", m_showArbitrage, 0);
        h.GetOptionalAttr("CallProdID", m_callProdId, "");
        h.GetOptionalAttr("PutProdID", m_putProdId, "");
        h.GetOptionalAttr("Separator", m_separator, CRect(0, 0, 0, 0));
        h.GetOptionalAttr("SymbolGroupInfo", m_symbolGroupInfo, "");
        h.GetOptionalAttr("PriceGapInfo", m_priceGapInfo, "");
        LoadUserSwitches(set);
        return TRUE;
    } catch (const _com_error&) {
        // Fields read before the failure keep their new values, so FALSE does not mean an
        // untouched record.
        return FALSE;
    }
}

BOOL COptionModeData::GetLinkSymbol(CString& out) const
{
    // The early exits leave out unchanged; an empty first id also returns FALSE, but with out
    // emptied.
    if (m_symbolId.IsEmpty() || !g_pStockMgr)
        return FALSE;
    CStringArray related;
    if (!g_pStockMgr->GetRelationIDs(m_symbolId, 3, related) || related.GetSize() == 0)
        return FALSE;
    out = related[0];
    return !out.IsEmpty();
}

// Changes the record despite being const: with no symbol it takes column 4 of the first table row
// that has one and stores it, so a later Save writes it. m_loadedSymbolId stays as it was, which
// lets DropUnsavedSymbol undo this.
BOOL COptionModeData::GetSymbol(CString& out) const
{
    CString symbol = m_symbolId;
    if (symbol.IsEmpty()) {
        if (const CArray<CStringArray>* table = CStockKey::GetInfoArray(17)) {
            for (INT_PTR i = 0; i < table->GetSize(); ++i) {
                if ((*table)[i].GetSize() > 4) {
                    symbol = (*table)[i][4];
                    break;
                }
            }
        }
        const_cast<COptionModeData*>(this)->m_symbolId = symbol;
    }
    out = symbol;
    return !out.IsEmpty();
}

// Stores the symbol only when it is in the product list; testOnly runs the check alone. FALSE
// leaves the record as it was.
BOOL COptionModeData::SetSymbol(const CString& symbol, BOOL /*acceptUnknown*/, BOOL testOnly)
{
    CString id;
    if (symbol.IsEmpty() || !IsOptionProduct(symbol, id))
        return FALSE;
    if (!testOnly)
        m_symbolId = symbol;
    return TRUE;
}

void COptionModeData::StripUserSettings()
{
    if (GetUseUserFont())
        return;
    SetFontSize(0);
    SetTextFontFace(CString());
    SetDigitFontFace(CString());
    m_callWidths.RemoveAll();
    m_putWidths.RemoveAll();
    m_spreadWidths.RemoveAll();
}

void COptionModeData::DropUnsavedSymbol()
{
    if (m_loadedSymbolId.IsEmpty())
        m_symbolId.Empty();
}

BOOL COptionModeData::GetOptionProductList(CString& out)
{
    // Builds a list such as "A,B,", whose trailing comma IsOptionProduct relies on. A row needs at
    // least 5 columns to have an id, and a 1 in column 5 leaves it out. TRUE means that the table
    // exists, even if the list is empty.
    out.Empty();
    const CArray<CStringArray>* table = CStockKey::GetInfoArray(17);
    if (!table)
        return FALSE;
    for (INT_PTR i = 0; i < table->GetSize(); ++i) {
        const CStringArray& row = (*table)[i];
        if (row.GetSize() < 5)
            continue;
        if (row.GetSize() > 5 && std::atoi(row[5]) == 1)
            continue;
        out += row[4];
        out += ",";
    }
    return TRUE;
}

BOOL COptionModeData::IsOptionProduct(const CString& id, CString& out)
{
    CString list;
    GetOptionProductList(list);
    if (list.IsEmpty() || id.IsEmpty())
        return FALSE;
    // Whole entries only: "TXO" must not match inside "TXO1".
    const CString entry = id + ",";
    // The comma in front guards the start of an entry: without it "XO," would be found inside
    // "TXO,".
    if (("," + list).Find("," + entry) < 0)
        return FALSE;
    out = id;
    return TRUE;
}

int COptionModeData::GetSymbolLookupValue() const
{
    int value = 0;
    if (g_pStockMgr)
        g_pStockMgr->LookUpSymbolGetInt(110, m_symbolId, "", &value);
    return value;
}
