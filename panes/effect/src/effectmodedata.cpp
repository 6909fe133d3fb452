// Settings of the performance pane.
#include "panes/effect/effectmodedata.h"

#include "common/stock/stockmgr.h"
#include "common/stock/stocklist.h"
#include "msxml/com.h"
#include "common/base/sysparam.h"
#include "zirevu/attrset.h"

#include <cstdlib>

// Holds the settings of a performance pane (watch list, main and compared symbols, period and
// drawing switches) and moves them between memory and an attribute set. Load gives missing
// attributes a default and Save writes the record back, with dates as YYYYMMDD text both ways.
// Normalize settles the watch list before the symbol, because an empty symbol is chosen from that
// list. ApplyCommandText changes the same list and symbol from a line of text. Code that needs the
// global stock manager tests its pointer first, so a record also works without one.
IMPLEMENT_DYNCREATE(CEffectModeData, CModeData)

namespace {

// The same month and day of the previous year at 00:00.
CTime LastYearToday()
{
    const CTime now = CTime::GetCurrentTime();
    // 29 February has no counterpart a year earlier: 29 Feb 2024 gives 28 Feb 2023, where the
    // unchanged day would roll over to 1 March.
    int day = now.GetDay();
    if (now.GetMonth() == 2 && day == 29)
        day = 28;
    return CTime(now.GetYear() - 1, now.GetMonth(), day, 0, 0, 0);
}

CTime Today()
{
    const CTime now = CTime::GetCurrentTime();
    return CTime(now.GetYear(), now.GetMonth(), now.GetDay(), 0, 0, 0);
}

} // namespace

CEffectModeData::CEffectModeData() : CModeData(kModeNo)
{
    // Blank slots exist from the start, so an index means the same compared symbol in a new record
    // as in one loaded without OthersID.
    m_othersId.SetSize(kOthers);
    m_histDate = LastYearToday();
    m_startDate = m_histDate;
    // Carries the time of day, unlike the two dates above; FormatDate drops it on saving.
    m_endDate = CTime::GetCurrentTime();
}

CEffectModeData& CEffectModeData::operator=(const CEffectModeData& other)
{
    if (&other == this)
        return *this;
    // Assign copies the base part and the lines below copy this class's own fields one by one. A
    // field added to the class has to be added here too, or CopyFrom loses it.
    Assign(other);
    m_watchListId = other.m_watchListId;
    m_symbolId = other.m_symbolId;
    m_loadedSymbolId = other.m_loadedSymbolId;
    m_othersId.Copy(other.m_othersId);
    m_lockSymbol = other.m_lockSymbol;
    m_showSymbolId = other.m_showSymbolId;
    m_rotate = other.m_rotate;
    m_cycleTime = other.m_cycleTime;
    m_freqType = other.m_freqType;
    m_rangeType = other.m_rangeType;
    m_rangeMode = other.m_rangeMode;
    m_histDate = other.m_histDate;
    m_startDate = other.m_startDate;
    m_endDate = other.m_endDate;
    m_lineWidth = other.m_lineWidth;
    m_drawGrid = other.m_drawGrid;
    m_drawTitle = other.m_drawTitle;
    m_hidePrice = other.m_hidePrice;
    return *this;
}

void CEffectModeData::CopyFrom(const CModeData& other)
{
    const auto* src = dynamic_cast<const CEffectModeData*>(&other);
    // A record of another mode is not taken (its base part carries its own
    // mode number).
    if (!src)
        return;
    *this = *src;
}

void CEffectModeData::Normalize()
{
    CModeData::Normalize();
    // Called for its effect on m_watchListId; the symbol step below relies on that list.
    GetListID(0);
    if (m_symbolId.IsEmpty() && g_pStockMgr)
        g_pStockMgr->GetValidSymbolID(m_symbolId, GetListID(1));
    if (g_pStockMgr && g_pStockMgr->GetSymbolListMgr())
        CQVSymbolListMgr::ReplaceSymbolListExchID(m_symbolId, "TE", "TW");
}

void CEffectModeData::ResetFont()
{
    CModeData::ResetFont();
    // Despite the method's name, the watch list and the symbol are reset too: a type 1 list with
    // an empty name, and no symbol.
    CListID list(1, "");
    SetListID(list);
    SetSymbolID("", FALSE, FALSE);
    ResetFontSize();
}

// Reads the text up to the first semicolon as a symbol, a list id, or both as symbol|list; a comma
// marks a list id. AAA|1,BBB;rest offers list 1,BBB and symbol AAA, while a plain AAA sets just
// the symbol. The lock holds back the symbol but not the list.
void CEffectModeData::ApplyCommandText(const CString& text, int keepLocked)
{
    const int semi = text.Find(';');
    const CString part = semi < 0 ? text : text.Left(semi);
    if (part.IsEmpty())
        return;
    CString symbol;
    CString listPart = part;
    const int bar = part.Find('|');
    if (bar > 0) {
        symbol = part.Left(bar);
        listPart = part.Mid(bar + 1);
    }
    if (listPart.Find(',') > 0) {
        CListID id;
        if (id.FromString(listPart)) {
            SetListID(id);
            if (symbol.IsEmpty() && g_pStockMgr) {
                // The list's first symbol.
                CStockList* list = nullptr;
                // The list comes with a reference that Release gives back. An empty list leaves
                // symbol blank, so the current symbol stays.
                if (g_pStockMgr->CreateStockList(&id, &list, TRUE) && list) {
                    if (list->GetCount() > 0)
                        list->GetSymbolIdString(0, symbol, FALSE);
                    list->Release();
                }
            }
        }
    } else if (symbol.IsEmpty()) {
        symbol = listPart;
    }
    if (symbol.IsEmpty() || (keepLocked && m_lockSymbol == 1))
        return;
    if (m_symbolId.CompareNoCase(symbol) != 0)
        SetSymbolID(symbol, FALSE, FALSE);
}

// Returns a pointer into the record, not a copy: it lives as long as the record, and changes made
// through it change the settings.
CListID* CEffectModeData::GetListID(int checkFlag)
{
    if (g_pStockMgr)
        g_pStockMgr->GetValidListID(g_pStockMgr->GetSymbolListMgr(), &m_watchListId, checkFlag);
    return &m_watchListId;
}

// The caller's object is rewritten too, as it comes by non-const reference.
void CEffectModeData::SetListID(CListID& id)
{
    // The id sets itself again from its own text, then from its own type.
    id.FromString(id.ToString());
    id.SetData(id.GetType(), id.GetID(), 1);
    m_watchListId = id;
}

void CEffectModeData::RebindWatchList() { RebindSymbolList(m_watchListId); }

// On FALSE the output stays untouched, whereas GetParamText hands out even an empty symbol and
// reports TRUE.
BOOL CEffectModeData::GetSymbolID(CString& out) const
{
    if (m_symbolId.IsEmpty())
        return FALSE;
    out = m_symbolId;
    return TRUE;
}

BOOL CEffectModeData::SetSymbolID(const CString& symbol, BOOL, BOOL)
{
    m_symbolId = symbol;
    return TRUE;
}

BOOL CEffectModeData::IsSymbolKnown(int) const
{
    if (!g_pStockMgr || m_symbolId.IsEmpty())
        return FALSE;
    CSymbolTableMgr* table = g_pStockMgr->GetSymbolTableMgr();
    // The value found is dropped; what counts is whether the lookup succeeds.
    int value = 0;
    return table && table->LookUpSymbolGetInt(110, m_symbolId, "", &value);
}

BOOL CEffectModeData::GetParamText(CString& out) const
{
    out = m_symbolId;
    return TRUE;
}

void CEffectModeData::ResetUnsharedSettings()
{
    // A zero size and empty faces are what Save leaves out, so a later Load takes the system's
    // default faces.
    if (!GetUseUserFont()) {
        SetFontSize(0);
        SetTextFontFace("");
        SetDigitFontFace("");
    }
    if (!GetUseUserList())
        m_watchListId.SetData(1, "", 1);
}

void CEffectModeData::RestoreLoadedSymbol()
{
    // Drops a symbol that was set after a Load that found none. A record loaded with a symbol
    // keeps its current one, even if that has changed since.
    if (m_loadedSymbolId.IsEmpty())
        m_symbolId.Empty();
}

// Reads YYYYMMDD by position; short text or a part out of range gives the current time. A day the
// month lacks rolls over: 20230230 becomes 2 March 2023.
CTime CEffectModeData::ParseDate(const CString& text)
{
    if (text.GetLength() < 8)
        return CTime::GetCurrentTime();
    const int year = std::atoi(text.Mid(0, 4));
    const int month = std::atoi(text.Mid(4, 2));
    const int day = std::atoi(text.Mid(6, 2));
    if (year < 1970 || month < 1 || month > 12 || day < 1 || day > 31)
        return CTime::GetCurrentTime();
    return CTime(year, month, day, 0, 0, 0);
}

CString CEffectModeData::FormatDate(const CTime& t)
{
    CString text;
    text.Format("%04d%02d%02d", t.GetYear(), t.GetMonth(), t.GetDay());
    return text;
}

BOOL CEffectModeData::Save(IAttrSet* set, int /*version*/)
{
    if (!set)
        return FALSE;
    try {
        CAttrSetHelper h(set);
        // Font, drawing and symbol settings go out for an initialised record; the list, the
        // compared symbols and the period go out either way.
        if (IsInit()) {
            if (GetFontSize() != 0)
                h.SetAttr("FontSize", GetFontSize());
            if (!GetTextFontFace().IsEmpty())
                h.SetAttr("WordFont", GetTextFontFace());
            if (!GetDigitFontFace().IsEmpty())
                h.SetAttr("DigitalFont", GetDigitFontFace());
            h.SetAttr("LineWidth", m_lineWidth);
            h.SetAttr("DrawGrid", m_drawGrid);
            h.SetAttr("SymbolID", m_symbolId);
            h.SetAttr("ShowSymbolID", m_showSymbolId);
            h.SetAttr("LockSymbol", m_lockSymbol);
            h.SetAttr("DrawTitle", m_drawTitle);
            h.SetAttr("HidePrice", m_hidePrice);
        }
        h.SetAttr("WatchListID", m_watchListId.ToString());
        h.SetAttr("OthersID", m_othersId);
        h.SetAttr("Rotate", m_rotate);
        h.SetAttr("CycleTime", m_cycleTime);
        h.SetAttr("FreqType", m_freqType);
        h.SetAttr("RangeMode", m_rangeMode);
        h.SetAttr("RangeType", m_rangeType);
        h.SetAttr("HistDate", FormatDate(m_histDate));
        h.SetAttr("StartDate", FormatDate(m_startDate));
        h.SetAttr("EndDate", FormatDate(m_endDate));
        SaveUserSwitches(set);
        return TRUE;
    } catch (const _com_error&) {
        return FALSE;
    }
}

BOOL CEffectModeData::Load(IAttrSet* set, int /*version*/)
{
    if (!set)
        return FALSE;
    try {
        CAttrSetHelper h(set);
        CString textFace, digitFace;
        if (g_pSysParam)
            g_pSysParam->GetDefaultFontFaces(textFace, digitFace);
        int size = 0;
        CString face;
        h.GetOptionalAttr("FontSize", size, 0);
        SetFontSize(size);
        h.GetOptionalAttr("WordFont", face, textFace);
        SetTextFontFace(face);
        h.GetOptionalAttr("DigitalFont", face, digitFace);
        SetDigitFontFace(face);
        h.GetOptionalAttr("LineWidth", m_lineWidth, 1);
        h.GetOptionalAttr("DrawGrid", m_drawGrid, 1);
        h.GetOptionalAttr("SymbolID", m_symbolId, "");
        // Kept apart from m_symbolId, which may change later, so RestoreLoadedSymbol can tell
        // whether the set had a symbol.
        m_loadedSymbolId = m_symbolId;
        CString list;
        h.GetOptionalAttr("WatchListID", list, "");
        // Cleared first because an empty or missing attribute skips FromString and would leave the
        // old list in place.
        m_watchListId.Empty();
        if (!list.IsEmpty())
            m_watchListId.FromString(list);
        h.GetOptionalAttr("ShowSymbolID", m_showSymbolId, 1);
        h.GetOptionalAttr("LockSymbol", m_lockSymbol, 0);
        CStringArray empty;
        empty.SetSize(kOthers);
        h.GetOptionalAttr("OthersID", m_othersId, empty);
        h.GetOptionalAttr("Rotate", m_rotate, 0);
        h.GetOptionalAttr("CycleTime", m_cycleTime, 3);
        h.GetOptionalAttr("FreqType", m_freqType, 0);
        h.GetOptionalAttr("RangeMode", m_rangeMode, 0);
        h.GetOptionalAttr("RangeType", m_rangeType, 0);
        h.GetOptionalAttr("DrawTitle", m_drawTitle, 1);
        h.GetOptionalAttr("HidePrice", m_hidePrice, 0);
        CString date;
        h.GetOptionalAttr("HistDate", date, FormatDate(Today()));
        m_histDate = ParseDate(date);
        // 31536000 seconds are 365 days. Across a 29 February this lands one day later than
        // LastYearToday: 10 March 2024 gives 11 March 2023.
        const CTime yearBack(CTime::GetCurrentTime().GetTime() - 31536000);
        h.GetOptionalAttr("StartDate", date, FormatDate(yearBack));
        m_startDate = ParseDate(date);
        h.GetOptionalAttr("EndDate", date, FormatDate(Today()));
        m_endDate = ParseDate(date);
        LoadUserSwitches(set);
        return TRUE;
    } catch (...) {
        return FALSE;   // the settings read so far stay
    }
}
