/*
 * Holds the settings of one tick pane: the symbol and watch list it shows, its fonts, and its
 * chart, grid and rotation options. Load fills the record from an attribute set, Normalize can
 * then settle list, symbol and bar frequency against the stock manager, and Save writes the fields
 * back. Save leaves out some values that equal a default, so its conditions and the defaults in
 * Load have to agree. Some getters correct an out-of-range field as they read it. Copying sends
 * the fields of this class through CopyOwn, while the base class handles its own.
 */
#include "panes/tick/pane/tickmodedata.h"

#include "common/paint/fontmgr.h"
#include "common/stock/stocklist.h"
#include "common/stock/stockmgr.h"
#include "msxml/com.h"
#include "common/base/sysparam.h"
#include "panes/tick/related/tickbenchmark.h"
#include "qvsymbol/qvsymbol.h"
#include "zirevu/attrset.h"

#include <algorithm>

// MFC creates the record through its runtime class, which needs the constructor without arguments
// to stay available.
IMPLEMENT_DYNCREATE(CTickModeData, CModeData)

// In tickmodedata_freq.cpp: the frequency utility's names clash with the quote
// library's.
BOOL IsValidTickFrequency(int freq);

namespace {

constexpr int kTickMode = 1;

// The symbol kind (symbol-table field 110) of a symbol; FALSE when the
// symbol table does not hold it.
BOOL LookUpSymbolKind(const CString& symbol, int& kind) {
    // A missing manager and an empty symbol give the same FALSE as an unknown symbol, so callers
    // cannot tell these cases apart. On these early exits kind is not written, which is why
    // callers start it at 0.
    if (!g_pStockMgr || symbol.IsEmpty()) return FALSE;
    CSymbolTableMgr* table = g_pStockMgr->GetSymbolTableMgr();
    return table && table->LookUpSymbolGetInt(110, symbol, "", &kind);
}

// Replaces the whole content of an array, since CUIntArray has no usable assignment operator. The
// two arrays must be different objects, because the target is emptied before the source is read.
void CopyIds(CUIntArray& to, const CUIntArray& from) {
    to.RemoveAll();
    to.Append(from);
}

} // namespace

// Gives null for an index other than 0 or 1. The list stays owned by the record through its shared
// pointer.
CTickBenchmarkList* CTickModeData::GetBenchmarkList(int index) const {
    return index == 0 || index == 1 ? m_benchmarks[static_cast<size_t>(index)].get() : nullptr;
}

// Pairs of a sub mode and the anchor it is placed next to. The order of the pairs matters: 32 is
// anchored on 23, 33 on 32, and so on to 35, so each anchor must already be in place when its pair
// is applied. The settings sheet orders its kind lists from the same table.
const std::vector<std::pair<UINT, UINT>>& CTickModeData::GetDefaultSubModeMoves() {
    static const std::vector<std::pair<UINT, UINT>> moves = {
        {20, 14}, {21, 5}, {22, 8}, {23, 17}, {24, 17}, {25, 17}, {30, 6}, {31, 7}, {32, 23}, {33, 32}, {34, 33}, {35, 34},
    };
    return moves;
}

CTickModeData::CTickModeData() : CModeData(kTickMode) {
    m_benchmarks[0] = std::make_shared<CTickBenchmarkList>(0);
    m_benchmarks[1] = std::make_shared<CTickBenchmarkList>(1);
    m_benchmarkListIndex = CTickBenchmarkList::GetDefaultIndex();
    // Starts from the plain order 0 to 49 and then moves single modes directly behind their
    // anchors. Pairs that share an anchor end up reversed: 23, 24 and 25 all go behind 17, which
    // gives 17, 25, 24, 23, and the chain on 23 then makes it 17, 25, 24, 23, 32, 33, 34, 35, 18.
    for (UINT i = 0; i < 50; ++i) m_subModeOrder.push_back(i);
    for (const auto& [mode, anchor] : GetDefaultSubModeMoves()) {
        auto it = std::find(m_subModeOrder.begin(), m_subModeOrder.end(), mode);
        if (it != m_subModeOrder.end()) m_subModeOrder.erase(it);
        // The anchor is looked up after the erase, because erasing shifts the later elements and
        // invalidates iterators to them. A mode whose anchor is not in the list would be dropped
        // from the order.
        auto at = std::find(m_subModeOrder.begin(), m_subModeOrder.end(), anchor);
        if (at != m_subModeOrder.end()) m_subModeOrder.insert(at + 1, mode);
    }
}

CTickModeData::~CTickModeData() = default;

// Builds the font set on first use and brings it in line with the record on every call, so a
// changed face or size takes effect at the next font request without any notification. All four
// font getters go through here.
CFontSet& CTickModeData::FontSet() {
    if (!m_fontSet) m_fontSet = std::make_unique<CFontSet>();
    const CString text = GetTextFontFace();
    const CString digit = GetDigitFontFace();
    // The caches are cleared when a face differs, not on every call, so repeated requests with
    // unchanged faces can reuse cached fonts.
    if (m_fontSet->GetTextFace() != text || m_fontSet->GetDigitFace() != digit) {
        m_fontSet->SetTextFace(text);
        m_fontSet->SetDigitFace(digit);
        m_fontSet->ClearCaches();
    }
    m_fontSet->SetSize(GetFontSize());
    return *m_fontSet;
}

// A kind whose face the record leaves empty takes the edition's default face.
BOOL CTickModeData::UsesDefaultFace(int kind) const {
    return (kind == 0 ? GetTextFontFace() : GetDigitFontFace()).IsEmpty() ? TRUE : FALSE;
}

CFontRef* CTickModeData::GetFont(int kind) { return FontSet().GetFont(kind, UsesDefaultFace(kind)); }
CFontRef* CTickModeData::GetFontUncached(int kind) { return FontSet().GetFontUncached(kind, UsesDefaultFace(kind)); }
CFontRef* CTickModeData::GetSmallerFont(int kind) { return FontSet().GetSmallerFont(1, kind, UsesDefaultFace(kind)); }
CFontRef* CTickModeData::GetLargerFont(int kind) { return FontSet().GetLargerFont(1, kind, UsesDefaultFace(kind)); }

// Delegates to the default constructor first, so that both benchmark lists exist before CopyOwn
// writes into them. The font set is not copied; the new record builds its own when a font is asked
// for.
CTickModeData::CTickModeData(const CTickModeData& other) : CTickModeData() {
    Assign(other);
    CopyOwn(other);
}

// Narrower than the copy constructor and CopyFrom: of the base part, font size and the two faces
// are taken over, whereas those two pass the whole base part to Assign.
CTickModeData& CTickModeData::operator=(const CTickModeData& other) {
    if (this != &other) {
        // The font set comes with the base part; the other base fields stay.
        SetFontSize(other.GetFontSize());
        SetTextFontFace(other.GetTextFontFace());
        SetDigitFontFace(other.GetDigitFontFace());
        CopyOwn(other);
    }
    return *this;
}

// Shared by the copy constructor, the assignment operator and CopyFrom. A new setting that should
// survive copying needs a line here as well as in Save and Load.
void CTickModeData::CopyOwn(const CTickModeData& o) {
    m_showTitle = o.m_showTitle;
    m_showGroupInfo = o.m_showGroupInfo;
    m_lockSymbol = o.m_lockSymbol;
    m_symbolId = o.m_symbolId;
    // The symbol as loaded travels with the current one, so DropUnsavedSymbol decides the same way
    // on the copy.
    m_loadedSymbolId = o.m_loadedSymbolId;
    m_watchListId = o.m_watchListId;
    m_layout = o.m_layout;
    m_subchart = o.m_subchart;
    m_showTab = o.m_showTab;
    m_tabAlignType = o.m_tabAlignType;
    m_chart = o.m_chart;
    m_yScale = o.m_yScale;
    m_percent = o.m_percent;
    m_yScaleL = o.m_yScaleL;
    m_yScaleU = o.m_yScaleU;
    m_yLabel = o.m_yLabel;
    m_lineColor = o.m_lineColor;
    m_showBenchmark = o.m_showBenchmark;
    m_benchmarkListIndex = o.m_benchmarkListIndex;
    // Each list takes the other's content in place: holders of a list keep
    // a valid one.
    for (size_t i = 0; i < m_benchmarks.size(); ++i)
        if (m_benchmarks[i] && o.m_benchmarks[i]) *m_benchmarks[i] = *o.m_benchmarks[i];
    m_volume = o.m_volume;
    m_volumeScale = o.m_volumeScale;
    m_showInd = o.m_showInd;
    m_ind = o.m_ind;
    m_pvhFreq = o.m_pvhFreq;
    m_bestBuySellQdtType = o.m_bestBuySellQdtType;
    m_pvhZoom = o.m_pvhZoom;
    m_freqType = o.m_freqType;
    m_rotate = o.m_rotate;
    m_cycleTime = o.m_cycleTime;
    m_lineWidth = o.m_lineWidth;
    CopyIds(m_rotatePaneIds, o.m_rotatePaneIds);
    CopyIds(m_selectRotatePaneIds, o.m_selectRotatePaneIds);
    m_symbolRotate = o.m_symbolRotate;
    m_symbolCycleTime = o.m_symbolCycleTime;
    m_showSymbolId = o.m_showSymbolId;
    m_gridSort[0] = o.m_gridSort[0];
    m_gridSort[1] = o.m_gridSort[1];
    m_baVertical = o.m_baVertical;
    m_baShow = o.m_baShow;
    m_rankType = o.m_rankType;
    m_showMOPrice = o.m_showMOPrice;
    m_showAlertPrice = o.m_showAlertPrice;
    m_showMaxMinPrice = o.m_showMaxMinPrice;
    m_showCDP = o.m_showCDP;
    m_showPriceDiff = o.m_showPriceDiff;
    m_showMaxMinuteVol = o.m_showMaxMinuteVol;
    m_htmlSetting = o.m_htmlSetting;
    m_latestAtTop = o.m_latestAtTop;
    m_baMarket = o.m_baMarket;
    m_preMarketSim = o.m_preMarketSim;
    m_noUpDown = o.m_noUpDown;
    m_tseMarket = o.m_tseMarket;
    m_subMarket = o.m_subMarket;
    m_openBAMarket = o.m_openBAMarket;
    m_stockSimBtnState = o.m_stockSimBtnState;
    m_htType = o.m_htType;
    m_syncTradeBar = o.m_syncTradeBar;
}

// Accepts a record of any mode. From another mode just the base part is taken over, and the tick
// fields keep their values.
void CTickModeData::CopyFrom(const CModeData& other) {
    const auto* tick = dynamic_cast<const CTickModeData*>(&other);
    Assign(other);
    if (tick && tick != this) CopyOwn(*tick);
}

// ---- ranged getters ----

int CTickModeData::GetPVHFreq() {
    if (m_pvhFreq != 1 && m_pvhFreq != 2) m_pvhFreq = 1;
    return m_pvhFreq;
}

// Save omits the value 1 and Load then yields 0, which this getter brings back to 1. Code that
// reads the field directly would see the 0.
int CTickModeData::GetRankType() {
    if (m_rankType != 1 && m_rankType != 2) m_rankType = 1;
    return m_rankType;
}

// Accepts 3 and 4. An omitted attribute loads as 0 from version 110 on and becomes 3 here,
// matching the value that Save leaves out.
int CTickModeData::GetBestBuySellQdtType() {
    if (m_bestBuySellQdtType != 3 && m_bestBuySellQdtType != 4) m_bestBuySellQdtType = 3;
    return m_bestBuySellQdtType;
}

// An out-of-range zoom falls back to 0 and is not clamped to the nearest end: 6 stays 6, but 7
// becomes 0.
int CTickModeData::GetPVHZoom() {
    if (m_pvhZoom < 0 || m_pvhZoom > 6) m_pvhZoom = 0;
    return m_pvhZoom;
}

void CTickModeData::SetRotatePaneIDs(const CUIntArray& ids) { CopyIds(m_rotatePaneIds, ids); }
void CTickModeData::SetSelectRotatePaneIDs(const CUIntArray& ids) { CopyIds(m_selectRotatePaneIds, ids); }

// The ticked panes take part in the rotation; when none is ticked, the full list does. An empty
// selection therefore means all panes, not no rotation.
const CUIntArray& CTickModeData::GetActiveRotatePaneIDs() const {
    return m_selectRotatePaneIds.GetSize() > 0 ? m_selectRotatePaneIds : m_rotatePaneIds;
}

// Leaves column and state untouched when no slot belongs to the sub mode, so callers must give
// them a starting value.
void CTickModeData::GetGridSortState(int& column, int& state, int subMode) const {
    for (const GridSort& g : m_gridSort)
        if (g.subMode == subMode) {
            column = g.column;
            state = g.state;
            return;
        }
}

// Updates an existing slot and never makes one: a sub mode without a slot is silently ignored.
void CTickModeData::SetGridSortState(int column, int state, int subMode) {
    for (GridSort& g : m_gridSort)
        if (g.subMode == subMode) {
            g.column = column;
            g.state = state;
            return;
        }
}

// ---- list and symbol ----

CListID* CTickModeData::GetListID(int checkState) {
    if (m_watchListId.GetType() == 5)
        m_watchListId.SetData(m_watchListId.GetType(), m_watchListId.GetID(), 1);
    else
        ValidateListID(m_watchListId, checkState);
    return &m_watchListId;
}

// Works on the caller's id before storing it, so the argument may come back changed and cannot be
// a temporary.
void CTickModeData::SetListID(CListID& id) {
    // The id sets itself again from its own text, then from its own type.
    id.FromString(id.ToString());
    id.SetData(id.GetType(), id.GetID(), 1);
    m_watchListId = id;
}

void CTickModeData::ReloadWatchList() { RebindSymbolList(m_watchListId); }

void CTickModeData::RegisterWatchList() {
    // Lists of a type other than 1 are left unregistered without any report.
    if (m_watchListId.GetType() == 1) RegisterListID(m_watchListId);
}

BOOL CTickModeData::GetSymbol(CString& out) const {
    out = m_symbolId;
    return TRUE;
}

// Returns whether the symbol was recognised, not whether it was stored. An empty or unknown symbol
// gives FALSE. A known symbol of an unsuited kind gives TRUE but leaves the stored one alone, for
// example kind 5 or kind 28. With keepStored the call is a pure check.
BOOL CTickModeData::SetSymbol(const CString& symbol, BOOL force, BOOL keepStored) {
    // Forcing skips every check and also overrides keepStored. This is how an empty symbol gets
    // stored, as StripUserSettings and ResetFont do.
    if (force) {
        m_symbolId = symbol;
        return TRUE;
    }
    if (symbol.IsEmpty()) return FALSE;
    int kind = 0;
    if (!LookUpSymbolKind(symbol, kind)) return FALSE;
    if (kind == 5 || kind == 8 || kind == 21 || kind == 22 || kind == 25 || kind < 1 || kind > 27) return TRUE;
    if (!keepStored) m_symbolId = symbol;
    return TRUE;
}

// Asks about presence in the symbol table alone, so kinds that SetSymbol would not store count as
// known too. The argument has no influence.
BOOL CTickModeData::IsSymbolKnown(int) const {
    int kind = 0;
    return LookUpSymbolKind(m_symbolId, kind);
}

// When the record was loaded without a symbol, one that was filled in later, for instance by
// Normalize from the watch list, is removed again. A symbol that replaced a loaded one stays.
void CTickModeData::DropUnsavedSymbol() {
    if (m_loadedSymbolId.IsEmpty()) m_symbolId.Empty();
}

// For an unknown switch the result is FALSE and the output keeps its old value.
BOOL CTickModeData::GetPaneSwitch(int which, int& on) const {
    if (which == kPaneSwitchSyncTradeBar) on = m_syncTradeBar;
    else if (which == kPaneSwitchUserSubMode) on = m_userSubMode;
    else return FALSE;
    return TRUE;
}

BOOL CTickModeData::SetPaneSwitch(int which, int on) {
    // Any nonzero input is stored as 1, so the saved attribute is 0 or 1 after a call here.
    if (which == kPaneSwitchSyncTradeBar) m_syncTradeBar = on ? 1 : 0;
    else if (which == kPaneSwitchUserSubMode) m_userSubMode = on ? 1 : 0;
    else return FALSE;
    return TRUE;
}

// Puts back to neutral values the settings that the user flags do not claim. Each flag guards its
// own group, so a page can keep its own font while losing its symbol and list.
void CTickModeData::StripUserSettings() {
    if (!GetUseUserFont()) {
        SetFontSize(0);
        SetTextFontFace("");
        SetDigitFontFace("");
    }
    if (!GetUseUserSymbol()) SetSymbol("", TRUE, FALSE);
    if (!GetUseUserList()) m_watchListId.SetData(1, "", 1);
    if (!m_userSubMode) m_rotatePaneIds.RemoveAll();
}

// Resets more than the font: the watch list goes back to type 1 with an empty id and the symbol is
// cleared.
void CTickModeData::ResetFont() {
    CModeData::ResetFont();
    // A named variable is needed because SetListID takes a reference it may write to.
    CListID list(1, "");
    SetListID(list);
    SetSymbol("", TRUE, TRUE);
    ResetFontSize();
}

// Brings the record into a usable state in a fixed order: the list is registered and validated
// before a symbol is taken from it.
void CTickModeData::Normalize() {
    CModeData::Normalize();
    RegisterWatchList();
    if (CListID* id = GetListID(0)) {
        ValidateListID(*id, 0);
    } else {
        CListID empty;
        ValidateListID(empty, 0);
        SetListID(empty);
    }
    // With a list of type 5 the work ends here, so neither the symbol nor the bar frequency below
    // is adjusted.
    if (m_watchListId.GetType() == 5) return;
    // A symbol already set is kept; the list supplies one just for a record without any.
    if (m_symbolId.IsEmpty() && g_pStockMgr) g_pStockMgr->GetValidSymbolID(m_symbolId, GetListID(1));
    if (g_pStockMgr && g_pStockMgr->GetSymbolListMgr())
        CQVSymbolListMgr::ReplaceSymbolListExchID(m_symbolId, "TE", "TW");
    // 8 is also the frequency that Load assumes and Save omits, so the three places must change
    // together.
    if (!IsValidTickFrequency(m_freqType)) m_freqType = 8;
}

// Takes a symbol, a list or both from a command text, of which the part before the first semicolon
// counts. The text "ABC|1,x;rest" sets list "1,x" and symbol "ABC". The lock holds back the symbol
// alone; the list is replaced even on a locked pane.
void CTickModeData::ApplyCommandText(const CString& text, int respectLock) {
    const int semi = text.Find(';');
    const CString part = semi < 0 ? text : text.Left(semi);
    if (part.IsEmpty()) return;
    CString symbol;
    CString listPart = part;
    // "symbol|list"; "|list" names the list alone.
    const int bar = part.Find('|');
    if (bar > 0) {
        symbol = part.Left(bar);
        listPart = part.Mid(bar + 1);
    } else if (bar == 0) {
        listPart = part.Mid(1);
    }
    // A comma after the first character marks a list id. Without one the text is taken as a
    // symbol, so "ABC" and "|ABC" both select ABC, while in "ABC|DEF" the second part is ignored.
    if (listPart.Find(',') > 0) {
        CListID id;
        // A text that does not parse leaves the current list in place, and a symbol given before
        // the bar is still applied.
        if (id.FromString(listPart)) {
            SetListID(id);
            if (symbol.IsEmpty() && g_pStockMgr) {
                // The list's first symbol, from a list object made for the id
                // (any kind of list: user, group, numbered...).
                CListID wanted = id;
                // Works on a copy of the id, so the original is still intact for the fallback
                // below. The created list is released once its first symbol has been read.
                CStockList* list = nullptr;
                if (g_pStockMgr->CreateStockList(&wanted, &list, FALSE) && list) {
                    if (list->GetCount() > 0) list->GetSymbolIdString(0, symbol, FALSE);
                    list->Release();
                }
                if (symbol.IsEmpty()) {
                    // A list id that carries its own symbols.
                    const CString symbols = id.GetSymbolList();
                    // Cuts at whichever separator comes first: "A,B|C" gives "A", and a text
                    // without separators is used whole.
                    const int end = symbols.FindOneOf(",|");
                    symbol = end < 0 ? symbols : symbols.Left(end);
                }
            }
        }
    } else if (symbol.IsEmpty()) {
        symbol = listPart;
    }
    if (!symbol.IsEmpty() && (respectLock == 0 || !IsSymbolLocked())) {
        // A symbol that differs just in letter case counts as the same, so the stored spelling
        // stays and no lookup is made.
        if (m_symbolId.CompareNoCase(symbol) != 0) SetSymbol(symbol, FALSE, FALSE);
    }
}

// ---- attributes ----

BOOL CTickModeData::Save(IAttrSet* set, int) {
    try {
        CAttrSetHelper h(set);
        // Fonts, symbol and list are written from an initialised record alone; the options below
        // are written in either case.
        if (IsInit()) {
            if (GetFontSize() != 0) h.SetAttr("FontSize", GetFontSize());
            if (!GetTextFontFace().IsEmpty()) h.SetAttr("TextFontFace", GetTextFontFace());
            if (!GetDigitFontFace().IsEmpty()) h.SetAttr("DigitFontFace", GetDigitFontFace());
            h.SetAttr("SymbolID", m_symbolId);
            h.SetAttr("WatchListID", m_watchListId.ToString());
        }
        // Attributes that Load reads through GetAttr without a default must be written
        // unconditionally, as they are here.
        h.SetAttr("ShowTitle", m_showTitle);
        h.SetAttr("ShowGroupInfo", m_showGroupInfo);
        h.SetAttr("LockSymbol", m_lockSymbol);
        h.SetAttr("Layout", m_layout);
        h.SetAttr("Subchart", m_subchart);
        h.SetAttr("ShowTab", m_showTab);
        h.SetAttr("TabAlignType", m_tabAlignType);
        h.SetAttr("Chart", m_chart);
        h.SetAttr("YScale", m_yScale);
        h.SetAttr("Percent", m_percent);
        h.SetAttr("YScaleL", m_yScaleL);
        h.SetAttr("YScaleU", m_yScaleU);
        h.SetAttr("YLabel", m_yLabel);
        h.SetAttr("LineColor", m_lineColor);
        h.SetAttr("ShowBenchmark", m_showBenchmark);
        h.SetAttr("Volume", m_volume);
        h.SetAttr("VolumeScale", m_volumeScale);
        h.SetAttr("ShowInd", m_showInd);
        h.SetAttr("Ind", m_ind);
        h.SetAttr("PVHFreq", m_pvhFreq);
        // A skipped value has to be one that Load, or the ranged getter after it, restores.
        // Changing a default in one place alone would alter pages that were saved without the
        // attribute.
        if (m_bestBuySellQdtType != 3) h.SetAttr("BestBuySellQdtType", m_bestBuySellQdtType);
        if (m_pvhZoom != 0) h.SetAttr("PVHZoom", m_pvhZoom);
        if (m_freqType != 8) h.SetAttr("FreqType", m_freqType);
        if (m_rotate != 0) h.SetAttr("Rotate", m_rotate);
        h.SetAttr("CycleTime", m_cycleTime);
        h.SetAttr("LineWidth", m_lineWidth);
        if (m_rotatePaneIds.GetSize() > 0) h.SetAttr("RotatePaneID", m_rotatePaneIds);
        if (m_selectRotatePaneIds.GetSize() > 0) h.SetAttr("SelectRotatePaneID", m_selectRotatePaneIds);
        if (m_symbolRotate != 0) h.SetAttr("SymbolRotate", m_symbolRotate);
        h.SetAttr("SymbolCycleTime", m_symbolCycleTime);
        h.SetAttr("ShowSymbolID", m_showSymbolId);
        // The attribute names are tied to the slot position: slot 0 is the derived grid and slot 1
        // the compare grid. Reordering the slots would swap the saved sorting.
        if (m_gridSort[0].column != -1) h.SetAttr("TickDerivedGridSortedCol", m_gridSort[0].column);
        if (m_gridSort[0].state != 0) h.SetAttr("TickDerivedGridSortedState", m_gridSort[0].state);
        if (m_gridSort[1].column != -1) h.SetAttr("TickCompareGridSortedCol", m_gridSort[1].column);
        if (m_gridSort[1].state != 0) h.SetAttr("TickCompareGridSortedState", m_gridSort[1].state);
        if (GetUseUserFont() != 0) h.SetAttr("UseUserFont", GetUseUserFont());
        if (GetUseUserList() != 0) h.SetAttr("UseUserList", GetUseUserList());
        if (GetUseUserSymbol() != 0) h.SetAttr("UseUserSymbol", GetUseUserSymbol());
        if (m_userSubMode != 0) h.SetAttr("UserSubMode", m_userSubMode);
        h.SetAttr("BAVertical", m_baVertical);
        h.SetAttr("BAShow", m_baShow);
        if (m_rankType != 1) h.SetAttr("RankType", m_rankType);
        h.SetAttr("ShowMOPrice", m_showMOPrice);
        if (m_showAlertPrice != 0) h.SetAttr("ShowAlertPrice", m_showAlertPrice);
        if (m_showMaxMinPrice != 0) h.SetAttr("ShowMaxMinPrice", m_showMaxMinPrice);
        if (m_showCDP != 0) h.SetAttr("ShowCDP", m_showCDP);
        if (m_showPriceDiff != 0) h.SetAttr("ShowPriceDiff", m_showPriceDiff);
        if (m_showMaxMinuteVol != 0) h.SetAttr("ShowMaxMinuteVol", m_showMaxMinuteVol);
        if (!m_htmlSetting.IsEmpty()) h.SetAttr("HtmlSetting", m_htmlSetting);
        if (m_syncTradeBar != 0) h.SetAttr("SyncTradeBar", m_syncTradeBar);
        if (m_latestAtTop != 0) h.SetAttr("LatestAtTop", m_latestAtTop);
        if (m_baMarket != 1) h.SetAttr("BAMarket", m_baMarket);
        if (m_preMarketSim != 1) h.SetAttr("PreMarketSim", m_preMarketSim);
        if (m_noUpDown != 0) h.SetAttr("NoUpDown", m_noUpDown);
        if (m_tseMarket != 2) h.SetAttr("TSEMarket", m_tseMarket);
        if (m_subMarket != 2) h.SetAttr("SubMarket", m_subMarket);
        h.SetAttr("OpenBAMarket", m_openBAMarket);
        h.SetAttr("StockSimBtnState", m_stockSimBtnState);
        if (m_htType != 0) h.SetAttr("HTType", m_htType);
    } catch (const _com_error&) {
        return FALSE;
    }
    return TRUE;
}

// Fills the fields in sequence. If an attribute fails with a COM error, the fields before it
// already have their new values and the later ones keep the old.
BOOL CTickModeData::Load(IAttrSet* set, int version) {
    try {
        CAttrSetHelper h(set);
        int size = 0;
        h.GetOptionalAttr("FontSize", size, 0);
        SetFontSize(size);
        CString textFace;
        CString digitFace;
        // Needs g_pSysParam to be set before any record is loaded. A page without face attributes
        // gets these default faces, not empty ones.
        g_pSysParam->GetDefaultFontFaces(textFace, digitFace);
        CString face;
        h.GetOptionalAttr("TextFontFace", face, textFace);
        SetTextFontFace(face);
        h.GetOptionalAttr("DigitFontFace", face, digitFace);
        SetDigitFontFace(face);
        h.GetOptionalAttr("SymbolID", m_symbolId, "");
        // Remembers what the page itself contained, before Normalize or a command can fill in a
        // symbol.
        m_loadedSymbolId = m_symbolId;
        CString list;
        h.GetOptionalAttr("WatchListID", list, "");
        // Emptied first, so that a page without a list does not keep the list from an earlier
        // load.
        m_watchListId.Empty();
        if (!list.IsEmpty()) m_watchListId.FromString(list);

        h.GetAttr("LockSymbol", m_lockSymbol);
        h.GetAttr("ShowTitle", m_showTitle);
        h.GetAttr("Layout", m_layout);
        h.GetAttr("Subchart", m_subchart);
        h.GetAttr("ShowTab", m_showTab);
        h.GetAttr("Chart", m_chart);
        h.GetAttr("YScale", m_yScale);
        h.GetAttr("Percent", m_percent);
        h.GetAttr("YScaleL", m_yScaleL);
        h.GetAttr("YScaleU", m_yScaleU);
        h.GetAttr("YLabel", m_yLabel);
        h.GetAttr("LineColor", m_lineColor);
        h.GetAttr("ShowBenchmark", m_showBenchmark);
        h.GetAttr("Volume", m_volume);
        h.GetAttr("VolumeScale", m_volumeScale);
        h.GetOptionalAttr("ShowInd", m_showInd, 0);
        h.GetAttr("Ind", m_ind);
        h.GetOptionalAttr("PVHFreq", m_pvhFreq, 0);
        // The attribute is ignored below version 110: a page of version 109 gets 4 whatever it
        // contains.
        if (version >= 110)
            h.GetOptionalAttr("BestBuySellQdtType", m_bestBuySellQdtType, 0);
        else
            m_bestBuySellQdtType = 4;
        h.GetOptionalAttr("PVHZoom", m_pvhZoom, 0);
        h.GetOptionalAttr("FreqType", m_freqType, 8);
        h.GetOptionalAttr("Rotate", m_rotate, 0);
        h.GetOptionalAttr("CycleTime", m_cycleTime, 5);
        h.GetOptionalAttr("LineWidth", m_lineWidth, 2);
        // The array reads take no default, so the old ids are removed beforehand; otherwise they
        // could outlive a missing attribute.
        m_rotatePaneIds.RemoveAll();
        h.GetOptionalAttr("RotatePaneID", m_rotatePaneIds);
        m_selectRotatePaneIds.RemoveAll();
        h.GetOptionalAttr("SelectRotatePaneID", m_selectRotatePaneIds);
        h.GetOptionalAttr("SymbolRotate", m_symbolRotate, 0);
        h.GetOptionalAttr("SymbolCycleTime", m_symbolCycleTime, 5);
        h.GetOptionalAttr("ShowSymbolID", m_showSymbolId, 1);
        h.GetOptionalAttr("TickDerivedGridSortedCol", m_gridSort[0].column, -1);
        h.GetOptionalAttr("TickDerivedGridSortedState", m_gridSort[0].state, 0);
        h.GetOptionalAttr("TickCompareGridSortedCol", m_gridSort[1].column, -1);
        h.GetOptionalAttr("TickCompareGridSortedState", m_gridSort[1].state, 0);
        // These three flags belong to the base class and are set through its setters, hence the
        // detour over a local variable.
        int flag = 0;
        h.GetOptionalAttr("UseUserFont", flag, 0);
        SetUseUserFont(flag);
        h.GetOptionalAttr("UseUserList", flag, 0);
        SetUseUserList(flag);
        h.GetOptionalAttr("UseUserSymbol", flag, 0);
        SetUseUserSymbol(flag);
        h.GetOptionalAttr("UserSubMode", m_userSubMode, 0);
        h.GetOptionalAttr("TabAlignType", m_tabAlignType, 2);
        h.GetOptionalAttr("ShowGroupInfo", m_showGroupInfo, 0);
        h.GetOptionalAttr("BAVertical", m_baVertical, 0);
        h.GetOptionalAttr("BAShow", m_baShow, 1);
        h.GetOptionalAttr("RankType", m_rankType, 0);
        h.GetOptionalAttr("ShowMOPrice", m_showMOPrice, 0);
        h.GetOptionalAttr("ShowAlertPrice", m_showAlertPrice, 0);
        h.GetOptionalAttr("ShowMaxMinPrice", m_showMaxMinPrice, 0);
        h.GetOptionalAttr("ShowCDP", m_showCDP, 0);
        h.GetOptionalAttr("ShowPriceDiff", m_showPriceDiff, 0);
        h.GetOptionalAttr("ShowMaxMinuteVol", m_showMaxMinuteVol, 0);
        h.GetOptionalAttr("HtmlSetting", m_htmlSetting, "");
        h.GetOptionalAttr("SyncTradeBar", m_syncTradeBar, 0);
        h.GetOptionalAttr("LatestAtTop", m_latestAtTop, 0);
        h.GetOptionalAttr("BAMarket", m_baMarket, 1);
        h.GetOptionalAttr("PreMarketSim", m_preMarketSim, 1);
        h.GetOptionalAttr("NoUpDown", m_noUpDown, 0);
        h.GetOptionalAttr("TSEMarket", m_tseMarket, 2);
        h.GetOptionalAttr("SubMarket", m_subMarket, 2);
        h.GetOptionalAttr("OpenBAMarket", m_openBAMarket, 2);
        h.GetOptionalAttr("HTType", m_htType, 0);
        // Written by Save, so read back too; a page without it keeps the
        // record's state.
        h.GetOptionalAttr("StockSimBtnState", m_stockSimBtnState, m_stockSimBtnState);
    } catch (const _com_error&) {
        return FALSE;
    }
    return TRUE;
}
