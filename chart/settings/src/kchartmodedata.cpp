// Settings of a K-line chart pane: construction, copies, reading and
// writing, the per-frequency records, chart areas and zoom.
#include "chart/kchartmodedata.h"

#include "common/stock/quotecheck.h"
#include "common/stock/stockmgr.h"
#include "msxml/com.h"
#include "qvlog/qvlog.h"
#include "zirevu/attrset.h"

#include <utility>

using kchart::KChartMainSettings;
using kchart::KChartSubChart;

namespace {

// The log is a local static, built on the first call, so it exists whenever a method here needs
// it, whatever the order of static construction across the program.
CQVLog& SettingsLog()
{
    static CQVLog log("KChartModeData");
    return log;
}

constexpr int kModeNo = 10;
constexpr int kSymbolKindField = 110;
constexpr int kDefaultInspWidth = 165;
constexpr int kDefaultNullSize = 3;
// Bar width in pixels of each StatusIdx.
constexpr int kBarWidths[22] = {3, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 27, 30, 33, 36, 39, 42, 46, 50, 54, 1};
// Steps index kBarWidths, and index order is not width order at the end: step 20 is 54 pixels,
// step 21 is 1 pixel. Zooming therefore goes through CStatusIdxIterator instead of adding or
// subtracting one.
constexpr int kWidestStep = 20;
constexpr int kNarrowestStep = 21;

// The format must hold exactly one %d, as a single int is passed to it.
CString Text(const char* format, int value)
{
    CString s;
    s.Format(format, value);
    return s;
}

// The child names of frequency f: "Main" / "Sub" followed by f - 1.
CString MainKey(int freq) { return Text("Main%d", freq - 1); }
// The number in the name is one below the frequency code: code 14 is stored under "Main13" and
// "Sub13", code 17 under "Main16" and "Sub16". Reader and writer share these helpers, so a change
// here orphans the children of documents already saved.
CString SubKey(int freq) { return Text("Sub%d", freq - 1); }
CString IndexText(int j) { return Text("%d", j); }

// Calls f with each frequency code that CFreqIterator yields. A return inside a lambda passed here
// ends the work for that one frequency; the loop goes on with the next.
template <class F>
void ForEachFreq(F&& f)
{
    for (CFreqIterator it = CFreqIterator::Begin(); it != CFreqIterator::End(); ++it)
        f(*it);
}

// The range must match the 22 entries of kBarWidths, since BarWidthOf indexes the table on the
// strength of this check.
bool IsValidStatusIdx(int idx) { return idx >= 0 && idx <= 21; }

} // namespace

// MFC creates the class by its run-time class through this macro, which needs the default
// constructor to stay available.
IMPLEMENT_DYNCREATE(CKChartModeData, CModeData)

CKChartModeData::CKChartModeData() : CModeData(kModeNo)
{
    BuildDefaults();
}

// Skips BuildDefaults because the copy supplies the values: Assign takes the base part, the
// assignment the fields of this class. Both steps are needed, as operator= leaves the base alone.
CKChartModeData::CKChartModeData(const CKChartModeData& other) : CModeData(kModeNo)
{
    Assign(other);
    *this = other;
}

CKChartModeData::~CKChartModeData() = default;

// Copies the fields of this class one by one. A new member has to be added here and in Swap, and
// in operator== if a change to it should count as a changed setting. Callers who want fonts and
// the other base settings too use CopyFrom.
CKChartModeData& CKChartModeData::operator=(const CKChartModeData& other)
{
    if (this == &other)
        return *this;
    // Own fields only: the base part is copied by Assign (CopyFrom). The
    // parameter store goes with the copy, so that an editor's copy gives a
    // newly chosen indicator the parameters the pane remembers.
    m_paramStore = other.m_paramStore;
    m_showTitle = other.m_showTitle;
    m_lockSymbol = other.m_lockSymbol;
    m_symbolID = other.m_symbolID;
    m_storedSymbolID = other.m_storedSymbolID;
    m_freq = other.m_freq;
    m_templateMain = other.m_templateMain;
    m_templateSubs = other.m_templateSubs;
    m_main = other.m_main;
    m_subs = other.m_subs;
    m_statusIdx = other.m_statusIdx;
    m_watchListID = other.m_watchListID;
    m_showGrid = other.m_showGrid;
    m_lineWidth = other.m_lineWidth;
    m_symbolRotate = other.m_symbolRotate;
    m_symbolCycleTime = other.m_symbolCycleTime;
    m_showSymbolID = other.m_showSymbolID;
    m_showHighLowPrice = other.m_showHighLowPrice;
    m_selectedArea = other.m_selectedArea;
    m_inspWndWidth = other.m_inspWndWidth;
    m_layoutChanged = other.m_layoutChanged;
    m_loaded = other.m_loaded;
    m_showPan = other.m_showPan;
    m_showPriceAxis = other.m_showPriceAxis;
    m_showBarFlag = other.m_showBarFlag;
    m_showOverlays = other.m_showOverlays;
    m_showMAOverlays = other.m_showMAOverlays;
    m_fixedShowInspectWnd = other.m_fixedShowInspectWnd;
    m_userDualSymbol = other.m_userDualSymbol;
    m_nullSize = other.m_nullSize;
    m_tickNullSize = other.m_tickNullSize;
    m_showDR = other.m_showDR;
    m_showTickSignal = other.m_showTickSignal;
    m_syncTradeBar = other.m_syncTradeBar;
    return *this;
}

// Exchanges the same members that operator= copies, the parameter store included. The base part is
// not exchanged, so each record keeps its own fonts and user switches.
void CKChartModeData::Swap(CKChartModeData& o) noexcept
{
    using std::swap;
    m_paramStore.swap(o.m_paramStore);
    swap(m_showTitle, o.m_showTitle);
    swap(m_lockSymbol, o.m_lockSymbol);
    swap(m_symbolID, o.m_symbolID);
    swap(m_storedSymbolID, o.m_storedSymbolID);
    swap(m_freq, o.m_freq);
    swap(m_templateMain, o.m_templateMain);
    swap(m_templateSubs, o.m_templateSubs);
    swap(m_main, o.m_main);
    swap(m_subs, o.m_subs);
    swap(m_statusIdx, o.m_statusIdx);
    swap(m_watchListID, o.m_watchListID);
    swap(m_showGrid, o.m_showGrid);
    swap(m_lineWidth, o.m_lineWidth);
    swap(m_symbolRotate, o.m_symbolRotate);
    swap(m_symbolCycleTime, o.m_symbolCycleTime);
    swap(m_showSymbolID, o.m_showSymbolID);
    swap(m_showHighLowPrice, o.m_showHighLowPrice);
    swap(m_selectedArea, o.m_selectedArea);
    swap(m_inspWndWidth, o.m_inspWndWidth);
    swap(m_layoutChanged, o.m_layoutChanged);
    swap(m_loaded, o.m_loaded);
    swap(m_showPan, o.m_showPan);
    swap(m_showPriceAxis, o.m_showPriceAxis);
    swap(m_showBarFlag, o.m_showBarFlag);
    swap(m_showOverlays, o.m_showOverlays);
    swap(m_showMAOverlays, o.m_showMAOverlays);
    swap(m_fixedShowInspectWnd, o.m_fixedShowInspectWnd);
    swap(m_userDualSymbol, o.m_userDualSymbol);
    swap(m_nullSize, o.m_nullSize);
    swap(m_tickNullSize, o.m_tickNullSize);
    swap(m_showDR, o.m_showDR);
    swap(m_showTickSignal, o.m_showTickSignal);
    swap(m_syncTradeBar, o.m_syncTradeBar);
}

// Builds the state that Save, SaveStyle and the readers compare against through a freshly
// constructed record. The templates have to be complete first, because every frequency starts as a
// copy of them and then gets the periods and parameters of its own frequency.
void CKChartModeData::BuildDefaults()
{
    // Template sub charts: volume, MACD and KD shown; the rest hidden.
    m_templateSubs = {};
    m_templateSubs[0].SetShown(TRUE);
    m_templateSubs[0].SetIndicatorID(0, 2000);
    m_templateSubs[0].SetIndicatorID(1, 2001);
    m_templateSubs[1].SetShown(TRUE);
    m_templateSubs[1].SetIndicatorID(0, 1000);
    m_templateSubs[1].SetIndicatorID(1, 1004);
    m_templateSubs[2].SetShown(TRUE);
    m_templateSubs[2].SetIndicatorID(0, 1000);
    m_templateSubs[2].SetIndicatorID(1, 1002);
    m_templateMain = KChartMainSettings();
    kchart::SetDefaultMAPeriods(kDefaultFreq, &m_templateMain);
    // Comes after the indicator ids are set, since the parameters are chosen by the sub chart's
    // indicator.
    for (SubChart& sub : m_templateSubs)
        InitSubChartParams(kDefaultFreq, &sub);
    m_main.clear();
    for (auto& subs : m_subs)
        subs.clear();
    // Gives each frequency an entry in m_main and in the map of each sub chart. SaveFreqSettings
    // and LoadFrequency read these maps with at(), which throws for a missing key, so no frequency
    // may be left out.
    ForEachFreq([this](int f) {
        MainSettings& main = m_main[f] = m_templateMain;
        // The copied template carries the periods of kDefaultFreq; they are replaced here by those
        // of f.
        kchart::SetDefaultMAPeriods(f, &main);
        for (int j = 0; j < kSubCount; ++j) {
            SubChart& sub = m_subs[static_cast<size_t>(j)][f] = m_templateSubs[static_cast<size_t>(j)];
            InitSubChartParams(f, &sub);
        }
    });
    m_fixedShowInspectWnd = 1;
}

// Compares settings, not working state. Left out are the parameter store, the stored symbol, the
// selected area, the layout and loaded marks, and the price axis, bar flag and overlay switches,
// so two records that differ in just these count as equal.
bool CKChartModeData::operator==(const CKChartModeData& o) const
{
    return GetFontSize() == o.GetFontSize() && GetTextFontFace() == o.GetTextFontFace() &&
           GetDigitFontFace() == o.GetDigitFontFace() && GetUseUserFont() == o.GetUseUserFont() &&
           GetUseUserList() == o.GetUseUserList() && GetUseUserSymbol() == o.GetUseUserSymbol() &&
           m_showTitle == o.m_showTitle && m_lockSymbol == o.m_lockSymbol && m_symbolID == o.m_symbolID &&
           m_freq == o.m_freq && m_templateMain == o.m_templateMain && m_templateSubs == o.m_templateSubs &&
           m_main == o.m_main && m_subs == o.m_subs && m_statusIdx == o.m_statusIdx &&
           m_watchListID == o.m_watchListID && m_showGrid == o.m_showGrid && m_lineWidth == o.m_lineWidth &&
           m_symbolRotate == o.m_symbolRotate && m_symbolCycleTime == o.m_symbolCycleTime &&
           m_showSymbolID == o.m_showSymbolID && m_showHighLowPrice == o.m_showHighLowPrice &&
           m_inspWndWidth == o.m_inspWndWidth && m_showPan == o.m_showPan &&
           m_fixedShowInspectWnd == o.m_fixedShowInspectWnd && m_userDualSymbol == o.m_userDualSymbol &&
           m_nullSize == o.m_nullSize && m_tickNullSize == o.m_tickNullSize && m_showDR == o.m_showDR &&
           m_showTickSignal == o.m_showTickSignal && m_syncTradeBar == o.m_syncTradeBar;
}

// ---- operations of the settings model ----

void CKChartModeData::Normalize()
{
    CModeData::Normalize();
    // The list is registered before GetListID checks it below.
    RegisterWatchList();
    CListID* list = GetListID(0);
    if (g_pStockMgr && list)
        g_pStockMgr->GetValidListID(g_pStockMgr->GetSymbolListMgr(), list, 0);
    list = GetListID(1);
    // A list of type 5 ends the work here: no symbol is filled in, and the sub chart parameters
    // and the frequency are left as they are.
    if (list && list->GetType() == 5)
        return;
    // An empty symbol is filled from the list first, so that the exchange replacement below also
    // sees the symbol just chosen.
    if (m_symbolID.IsEmpty() && g_pStockMgr)
        g_pStockMgr->GetValidSymbolID(m_symbolID, list);
    if (g_pStockMgr && g_pStockMgr->GetSymbolListMgr())
        CQVSymbolListMgr::ReplaceSymbolListExchID(m_symbolID, "TE", "TW");
    // Sub charts whose first parameters are missing take them again.
    ForEachFreq([this](int f) {
        for (int j = 0; j < kSubCount; ++j) {
            SubChart* sub = GetSubChart(f, j);
            // -1 marks a missing parameter. The first three are tested; a -1 in the fourth alone
            // does not trigger a refill. InitSubChartParams then sets all four, so parameters that
            // were present are replaced along with the missing one.
            if (sub->GetParam(0) == -1 || sub->GetParam(1) == -1 || sub->GetParam(2) == -1)
                InitSubChartParams(f, sub);
        }
    });
    if (!kchart::IsValidFreq(m_freq))
        m_freq = kDefaultFreq;
}

// Copies the base part and then the fields of this class. A record of another type is ignored
// whole: not even its base settings are taken.
void CKChartModeData::CopyFrom(const CModeData& other)
{
    const auto* src = dynamic_cast<const CKChartModeData*>(&other);
    if (!src)
        return;
    Assign(other);
    *this = *src;
}

// Goes further than the fonts: the watch list becomes an empty user list and the symbol is
// cleared. The symbol is set with force, as an empty one would otherwise have to pass the lookup.
void CKChartModeData::ResetFont()
{
    CModeData::ResetFont();
    CListID empty;
    empty.SetData(LISTTYPE_USER, "", TRUE);
    SetListID(empty);
    SetSymbol(CString(), TRUE, TRUE);
}

BOOL CKChartModeData::GetSymbol(CString& out) const
{
    out = m_symbolID;
    return !m_symbolID.IsEmpty();
}

// The lookup runs when check is set and force is not. If it fails, or there is no stock manager,
// the old symbol stays and FALSE is returned. With force or without check any text is accepted,
// the empty one included.
BOOL CKChartModeData::SetSymbol(const CString& symbol, BOOL force, BOOL check)
{
    if (!force && check) {
        int kind = 0;
        if (!g_pStockMgr || !g_pStockMgr->LookUpSymbolGetInt(kSymbolKindField, symbol, "", &kind))
            return FALSE;
    }
    m_symbolID = symbol;
    return TRUE;
}

BOOL CKChartModeData::IsSymbolKnown(int /*reserved*/) const
{
    int kind = 0;
    return g_pStockMgr && g_pStockMgr->LookUpSymbolGetInt(kSymbolKindField, m_symbolID, "", &kind);
}

// Validates the list on each call, with checkFlag passed on to the check. The pointer refers to
// the record's own member: it is never null, must not be deleted, and is good as long as the
// record lives.
CListID* CKChartModeData::GetListID(int checkFlag)
{
    ValidateListID(m_watchListID, checkFlag);
    return &m_watchListID;
}

void CKChartModeData::SetListID(CListID& id)
{
    m_watchListID = id;
}

// Keeps the fonts, the symbol, the list and the compare symbol just where the matching user switch
// is on, and clears the others. The inspect window width has no such switch and goes back to 165
// in any case.
void CKChartModeData::StripUserSettings()
{
    if (!GetUseUserFont()) {
        SetFontSize(0);
        SetTextFontFace(CString());
        SetDigitFontFace(CString());
    }
    if (!GetUseUserSymbol())
        SetSymbol(CString(), TRUE, FALSE);
    if (!GetUseUserList())
        m_watchListID.SetData(LISTTYPE_USER, "", TRUE);
    m_inspWndWidth = kDefaultInspWidth;
    if (!m_userDualSymbol)
        SetCompareSymbol(CString());
}

// m_storedSymbolID is the symbol as Load read it. If the document had none, the present symbol was
// filled in later, for instance by Normalize, and is dropped so that it does not pass for a stored
// choice.
void CKChartModeData::DropUnsavedSymbol()
{
    if (m_storedSymbolID.IsEmpty())
        m_symbolID.Empty();
}

// For an unknown switch the result is FALSE and on keeps the caller's value.
BOOL CKChartModeData::GetPaneSwitch(int which, int& on) const
{
    if (which == kPaneSwitchSyncTradeBar)
        on = m_syncTradeBar;
    else if (which == kPaneSwitchUserDualSymbol)
        on = m_userDualSymbol;
    else
        return FALSE;
    return TRUE;
}

BOOL CKChartModeData::SetPaneSwitch(int which, int on)
{
    if (which == kPaneSwitchSyncTradeBar)
        SetSyncTradeBar(on ? 1 : 0);
    else if (which == kPaneSwitchUserDualSymbol)
        SetUserDualSymbol(on);
    else
        return FALSE;
    return TRUE;
}

// ---- reading and writing ----

BOOL CKChartModeData::Save(IAttrSet* set, int version)
{
    try {
        // A default record, used to leave out values that have not changed. Whatever is left out
        // must come back on reading, so the defaults here and those given to GetOptionalAttr in
        // Load have to agree.
        const CKChartModeData d;
        CAttrSetHelper h(set);
        h.SetAttr("ShowTitle", m_showTitle);
        // Fonts, symbol, list and bar width step are written just when IsInit() holds. Load reads
        // the symbol, the list and the step as optional, so a document without them can still be
        // read.
        if (IsInit()) {
            SaveFontAttrs(set);
            h.SetAttr("SymbolID", m_symbolID);
            CListIDUtil::SetAttr(h, "WatchListID", m_watchListID);
            h.SetAttr("StatusIdx", m_statusIdx);
        }
        h.SetAttr("LockSymbol", m_lockSymbol);
        h.SetAttr("Freq", m_freq);
        h.SetAttr("ShowGrid", m_showGrid);
        h.SetAttr("LineWidth", m_lineWidth);
        h.SetAttr("SymbolRotate", m_symbolRotate);
        h.SetAttr("SymbolCycleTime", m_symbolCycleTime);
        h.SetAttr("ShowSymbolID", m_showSymbolID);
        h.SetAttr("ShowHighLowPrice", m_showHighLowPrice);
        h.SetAttr("FixedShowInspectWnd", m_fixedShowInspectWnd);
        h.SetAttr("InspWndWidth", m_inspWndWidth);
        h.SetAttr("ShowPan", m_showPan.data(), static_cast<int>(m_showPan.size()));
        h.SetAttr("ShowDR", m_showDR);
        h.SetAttr("ShowTickSignal", m_showTickSignal);
        if (m_nullSize != d.m_nullSize)
            h.SetAttr("NullSize", m_nullSize);
        if (m_tickNullSize != d.m_tickNullSize)
            h.SetAttr("TickNullSize", m_tickNullSize);
        SaveUserSwitches(set);
        // Written when it is on; a missing attribute reads back as 0. SyncTradeBar below follows
        // the same rule.
        if (m_userDualSymbol)
            h.SetAttr("UserDualSymbol", m_userDualSymbol);
        if (m_syncTradeBar)
            h.SetAttr("SyncTradeBar", m_syncTradeBar);
        return SaveFreqSettings(set, version, d);
    } catch (const _com_error& e) {
        // Attributes set before the COM error stay in the set, so after FALSE its content is
        // incomplete.
        SettingsLog().Write(QVLOG_WARN, "CKChartModeData::Save: %s", e.ErrorMessage());
        return FALSE;
    }
}

BOOL CKChartModeData::Load(IAttrSet* set, int version)
{
    // Cleared first, so that a COM error at any later point leaves the record marked as not
    // loaded.
    m_loaded = FALSE;
    try {
        CAttrSetHelper h(set);
        LoadFontAttrs(set);
        h.GetOptionalAttr("SymbolID", m_symbolID, "");
        // Remembered before anything can fill in a symbol; DropUnsavedSymbol relies on it.
        m_storedSymbolID = m_symbolID;
        CListIDUtil::GetOptionalAttr(h, "WatchListID", m_watchListID, CListID());
        h.GetOptionalAttr("StatusIdx", m_statusIdx, kDefaultStatusIdx);
        // A bad step is corrected and logged instead of refusing the document, as the step is used
        // to index the bar width table.
        if (!IsValidStatusIdx(m_statusIdx)) {
            SettingsLog().Write(QVLOG_WARN, "CKChartModeData::Load: StatusIdx %d is not a bar-width step, 3 taken",
                                m_statusIdx);
            m_statusIdx = kDefaultStatusIdx;
        }
        // ShowTitle, LockSymbol and Freq are read without a default, unlike the attributes around
        // them, which name the value to take when they are missing.
        h.GetAttr("ShowTitle", m_showTitle);
        h.GetAttr("LockSymbol", m_lockSymbol);
        h.GetAttr("Freq", m_freq);
        // The code is translated before it is checked: 14 in a document of version 111 becomes 17,
        // while in version 112 it stays 14. The limit must match the one in LoadFreqSettings, or
        // the pane would select one frequency and find its charts under another.
        if (m_freq == 14 && version <= 111)
            m_freq = 17;
        // Applies to documents of any version: a pane stored on frequency 1 opens on frequency 2.
        if (m_freq == 1)
            m_freq = 2;
        if (!kchart::IsValidFreq(m_freq)) {
            SettingsLog().Write(QVLOG_WARN, "CKChartModeData::Load: Freq %d is not a chart frequency, 8 taken",
                                m_freq);
            m_freq = kDefaultFreq;
        }
        h.GetOptionalAttr("LineWidth", m_lineWidth, 1);
        h.GetOptionalAttr("ShowGrid", m_showGrid, 1);
        h.GetOptionalAttr("SymbolRotate", m_symbolRotate, 0);
        h.GetOptionalAttr("SymbolCycleTime", m_symbolCycleTime, 5);
        h.GetOptionalAttr("ShowSymbolID", m_showSymbolID, 1);
        h.GetOptionalAttr("ShowHighLowPrice", m_showHighLowPrice, 0);
        h.GetOptionalAttr("FixedShowInspectWnd", m_fixedShowInspectWnd, 1);
        h.GetOptionalAttr("InspWndWidth", m_inspWndWidth, kDefaultInspWidth);
        LoadUserSwitches(set);
        h.GetOptionalAttr("SyncTradeBar", m_syncTradeBar, 0);
        h.GetOptionalAttr("UserDualSymbol", m_userDualSymbol, 0);
        h.GetOptionalAttr("NullSize", m_nullSize, kDefaultNullSize);
        h.GetOptionalAttr("TickNullSize", m_tickNullSize, kDefaultNullSize);
        // A document without ShowPan gets all four pan switches turned on.
        const std::array<int, 4> pans{1, 1, 1, 1};
        h.GetOptionalAttr("ShowPan", m_showPan.data(), 4, pans.data());
        h.GetOptionalAttr("ShowDR", m_showDR, 0);
        h.GetOptionalAttr("ShowTickSignal", m_showTickSignal, 0);
        m_loaded = LoadFreqSettings(set, version);
        return m_loaded;
    } catch (const _com_error& e) {
        // Names the attribute, so that a refused page can be traced to it.
        SettingsLog().Write(QVLOG_WARN, "CKChartModeData::Load refused: %s", e.ErrorMessage());
        return FALSE;
    }
}

// Writes the difference from the default record d. A frequency equal to its defaults leaves no
// child, and from version 109 LoadFrequency rebuilds the defaults when it finds none. The template
// records are not written here.
BOOL CKChartModeData::SaveFreqSettings(IAttrSet* set, int version, const CKChartModeData& d) const
{
    ForEachFreq([&](int f) {
        // This method is const, so it reads with at() and cannot add an entry as GetMainSettings
        // may. Both records must hold f.
        const MainSettings& main = m_main.at(f);
        const MainSettings& dMain = d.m_main.at(f);
        if (main != dMain) {
            // The false makes the smart pointer take over the reference that GetChild returned
            // without adding one, so it is released exactly once. The same holds for the other
            // children fetched in this file.
            IAttrSetPtr child(set->GetChild(MainKey(f)), false);
            if (!child)
                return;  // the frequency is left out, sub charts too
            main.Save(child, version, dMain);
        }
        for (int j = 0; j < kSubCount; ++j) {
            const SubChart& sub = m_subs[static_cast<size_t>(j)].at(f);
            const SubChart& dSub = d.m_subs[static_cast<size_t>(j)].at(f);
            if (sub == dSub)
                continue;
            IAttrSetPtr child(set->GetChild(SubKey(f), "Index", IndexText(j)), false);
            if (child)
                sub.Save(child, version, dSub);
        }
    });
    return TRUE;
}

void CKChartModeData::LoadFrequency(IAttrSet* set, int version, int f, int target, const CKChartModeData& d,
                                    const std::array<bool, kSubCount + 1>& stored)
{
    // Before version 109 a frequency without a child took the document's
    // template; a document that holds no template (the default settings file
    // keeps version 100 and writes the current form) takes the defaults.
    IAttrSetPtr main(set->GetChild(MainKey(f)), false);
    // A child found under f goes to target, which differs from f just when code 14 is read for 17.
    // With no child, f itself is set: in version 108 from the document's "Main" template if there
    // was one, in version 109 always from the defaults.
    if (main)
        GetMainSettings(target)->Load(main, version, d.m_main.at(target));
    else if (version >= 109 || !stored[kSubCount]) {
        *GetMainSettings(f) = d.m_templateMain;
        // The default template holds the periods of kDefaultFreq, so those of f are put in after
        // the copy. The document's own template in the branch below is taken as it stands.
        kchart::SetDefaultMAPeriods(f, GetMainSettings(f));
    } else {
        *GetMainSettings(f) = m_templateMain;
    }
    // The choice is made anew for each sub chart, so one may come from its child, the next from a
    // template and another from the defaults.
    for (int j = 0; j < kSubCount; ++j) {
        IAttrSetPtr sub(set->GetChild(SubKey(f), "Index", IndexText(j)), false);
        if (sub) {
            GetSubChart(target, j)->Load(sub, version, d.m_subs[static_cast<size_t>(j)].at(target));
        } else if (version >= 109 || !stored[static_cast<size_t>(j)]) {
            *GetSubChart(f, j) = d.m_templateSubs[static_cast<size_t>(j)];
            // The copied template has the parameters of kDefaultFreq. They are renewed for f, from
            // the parameter store if it knows the indicator, else from the defaults.
            InitSubChartParams(f, GetSubChart(f, j));
        } else {
            *GetSubChart(f, j) = m_templateSubs[static_cast<size_t>(j)];
        }
    }
}

// The document's version decides whether code 14 still means the charts now kept under 17.
// LoadStyle calls ReadFreqSettings directly because it must answer no whatever the version.
BOOL CKChartModeData::LoadFreqSettings(IAttrSet* set, int version)
{
    return ReadFreqSettings(set, version, version <= 111);
}

BOOL CKChartModeData::ReadFreqSettings(IAttrSet* set, int version, bool codesMoved)
{
    const CKChartModeData d;
    // Which template children the document holds: sub charts 0-5, then the main chart.
    std::array<bool, kSubCount + 1> stored{};
    // The templates are read before the frequencies, since LoadFrequency copies them for
    // frequencies without a child. stored tells a template read from this document from one that
    // was merely in the record before.
    IAttrSetPtr main(set->GetChild("Main"), false);
    if (main) {
        stored[kSubCount] = true;
        m_templateMain.Load(main, version, d.m_templateMain);
    }
    for (int j = 0; j < kSubCount; ++j) {
        IAttrSetPtr sub(set->GetChild("Sub", "Index", IndexText(j)), false);
        if (sub) {
            stored[static_cast<size_t>(j)] = true;
            m_templateSubs[static_cast<size_t>(j)].Load(sub, version, d.m_templateSubs[static_cast<size_t>(j)]);
        }
    }
    // Older documents kept the 15-minute charts under code 14.
    const bool moved = codesMoved;
    ForEachFreq([&](int f) { LoadFrequency(set, version, f, moved && f == 14 ? 17 : f, d, stored); });
    // The loop has already put the code-14 children into 17, but its visit to 17 resets that
    // record when the document has no child for it. Reading "Main13" and the "Sub13" children once
    // more restores them, whatever order the frequencies came in. If 17 had children of its own,
    // the values of 14 are applied last.
    if (moved) {
        IAttrSetPtr old(set->GetChild(MainKey(14)), false);
        if (old)
            GetMainSettings(17)->Load(old, version, d.m_main.at(17));
        for (int j = 0; j < kSubCount; ++j) {
            IAttrSetPtr sub(set->GetChild(SubKey(14), "Index", IndexText(j)), false);
            if (sub)
                GetSubChart(17, j)->Load(sub, version, d.m_subs[static_cast<size_t>(j)].at(17));
        }
    }
    m_loaded = TRUE;
    return TRUE;
}

// A style holds a name, a check mark, the frequency, the main template and the differences per
// frequency. Symbol, list, fonts and sub chart templates are not part of it.
BOOL CKChartModeData::SaveStyle(IAttrSet* set, int version, const CString& name, BOOL check) const
{
    try {
        const CKChartModeData d;
        CAttrSetHelper h(set);
        h.SetAttr("StrKey", name);
        h.SetAttr("BCheck", check ? 1 : 0);
        h.SetAttr("Freq", m_freq);
        // The main template is written even when it equals the default, so LoadStyle finds a
        // "Main" child in a style saved here.
        IAttrSetPtr main(set->GetChild("Main"), false);
        if (!main)
            return FALSE;
        if (!m_templateMain.Save(main, version, d.m_templateMain))
            return FALSE;
        return SaveFreqSettings(set, version, d);
    } catch (const _com_error& e) {
        SettingsLog().Write(QVLOG_WARN, "CKChartModeData::SaveStyle: %s", e.ErrorMessage());
        return FALSE;
    }
}

BOOL CKChartModeData::LoadStyle(IAttrSet* set, int version, CString& name, BOOL& check)
{
    m_loaded = FALSE;
    try {
        CAttrSetHelper h(set);
        h.GetOptionalAttr("StrKey", name, "");
        // Each value goes into the record as it is read: a style that breaks
        // off later keeps what came before.
        int freq = 0;
        int checked = 0;
        h.GetAttr("Freq", freq);
        // An unknown frequency is replaced by the default before it reaches m_freq, so one bad
        // value does not cost the rest of the style.
        if (!kchart::IsValidFreq(freq)) {
            SettingsLog().Write(QVLOG_WARN, "CKChartModeData::LoadStyle: Freq %d is not a chart frequency, 8 taken",
                                freq);
            freq = kDefaultFreq;
        }
        m_freq = freq;
        h.GetAttr("BCheck", checked);
        check = checked != 0;
        // A style is written with today's frequency codes whatever version it
        // is read as: its code 14 stays 14, or a style read back would hand
        // its code-14 charts to code 17.
        m_loaded = ReadFreqSettings(set, version, false);
        return m_loaded;
    } catch (const _com_error& e) {
        SettingsLog().Write(QVLOG_WARN, "CKChartModeData::LoadStyle refused: %s", e.ErrorMessage());
        return FALSE;
    }
}

// ---- symbol and list ----

void CKChartModeData::GetSymbolAndFreq(CString& symbol, int& freq) const
{
    symbol = m_symbolID;
    freq = m_freq;
}

// Returns TRUE in every case, also without a stock manager or when no symbol was found; whether
// there is a compare symbol has to be asked separately. The benchmark of the pane's symbol is
// tried first, then a valid symbol from the watch list.
BOOL CKChartModeData::EnsureCompareSymbol()
{
    if (!GetMainSettings(1)->GetCompareSymbol().IsEmpty())
        return TRUE;
    if (!g_pStockMgr)
        return TRUE;
    CString compare;
    if (!g_pStockMgr->GetBenchmarkSymbol(m_symbolID, compare) || compare.IsEmpty())
        g_pStockMgr->GetValidSymbolID(compare, GetListID(1));
    SetCompareSymbol(compare);
    return TRUE;
}

// Looks at the pane's own frequency first. If that has no compare symbol, the one of frequency 1
// is spread over the frequencies and the pane's is read again. The result is FALSE when both are
// empty.
BOOL CKChartModeData::ResolveCompareSymbol(CString& out)
{
    out = GetMainSettings(m_freq)->GetCompareSymbol();
    if (out.IsEmpty()) {
        CString first;
        GetCompareSymbol(first);
        if (!first.IsEmpty())
            SetCompareSymbol(first);
    }
    out = GetMainSettings(m_freq)->GetCompareSymbol();
    return !out.IsEmpty();
}

void CKChartModeData::RegisterWatchList()
{
    RegisterListID(m_watchListID);
}

void CKChartModeData::RebindWatchList()
{
    RebindSymbolList(m_watchListID);
}

// ---- accessors ----

int CKChartModeData::IsTickSignalShown()
{
    // All conditions must hold: the switch is on, the pane is at kDefaultFreq, and the effective
    // main chart type is 0, 1 or 2. A pane of sub charts alone with none shown counts as type 1
    // and so qualifies.
    return m_showTickSignal && m_freq == kDefaultFreq && GetMainChartType(kDefaultFreq) >= 0 &&
                   GetMainChartType(kDefaultFreq) <= 2
               ? 1
               : 0;
}

int CKChartModeData::GetShowPan(int i) const
{
    return i >= 0 && i < 4 ? m_showPan[static_cast<size_t>(i)] : 0;
}

// Returns the index, not the value. An index outside 0 to 3 changes nothing, and GetShowPan
// answers 0 for it.
int CKChartModeData::SetShowPan(int i, int value)
{
    if (i >= 0 && i < 4)
        m_showPan[static_cast<size_t>(i)] = value;
    return i;
}

// Tick frequencies share one size and all others share another, so a size set at one frequency
// holds for its whole group.
int CKChartModeData::GetNullSize(int freq) const
{
    return kchart::IsTickFreq(freq) ? m_tickNullSize : m_nullSize;
}

void CKChartModeData::SetNullSize(int freq, int size)
{
    (kchart::IsTickFreq(freq) ? m_tickNullSize : m_nullSize) = size;
}

// ---- main chart and sub charts ----

KChartMainSettings* CKChartModeData::GetMainSettings(int freq)
{
    // The map's [] adds a default-built entry for a frequency it does not hold, so the result is
    // never null, the method cannot be const, and a mere read may grow the record.
    return &m_main[freq];
}

// Null for an index outside 0 to kSubCount - 1, which the getters below turn into 0 or FALSE. The
// index is checked before the map is touched, so a bad one adds no entry.
KChartSubChart* CKChartModeData::GetSubChart(int freq, int i)
{
    if (i < 0 || i >= kSubCount)
        return nullptr;
    return &m_subs[static_cast<size_t>(i)][freq];
}

// A reference cannot be null, so an index out of range yields template 0.
const KChartSubChart& CKChartModeData::GetTemplateSub(int i) const
{
    return m_templateSubs[static_cast<size_t>(i >= 0 && i < kSubCount ? i : 0)];
}

int CKChartModeData::GetCoord()
{
    return GetMainSettings(m_freq)->GetCoord();
}

void CKChartModeData::SetCoord(int coord)
{
    // The coordinate is one setting for the whole pane: it is written to all frequencies and read
    // back from the current one.
    ForEachFreq([&](int f) { GetMainSettings(f)->SetCoord(coord); });
}

BOOL CKChartModeData::TakesTimeSection()
{
    // Holds at frequencies 8 and 11, unless the main chart is of type 3, 4 or 6. The type is the
    // effective one, so the fallback in GetMainChartType counts.
    const int freq = GetFreqType();
    if (freq != 8 && freq != 11)
        return FALSE;
    const int type = GetMainChartType(freq);
    return type != 3 && type != 4 && type != 6;
}

int CKChartModeData::GetMainChartType(int freq)
{
    const int type = GetMainSettings(freq)->GetType();
    if (type != kchart::kMainTypeNone)
        return type;
    // "None" is reported while one of the sub charts 0 to 4 is shown. Sub chart 5 is not
    // consulted: with that one alone shown, the answer is 1. The stored type does not change, so
    // "none" is back as soon as another sub chart is shown.
    for (int j = 0; j < kSubCount - 1; ++j)
        if (GetSubChart(freq, j)->IsShown())
            return type;
    return 1;  // sub charts only, but none shown: never an empty pane
}

void CKChartModeData::SetMainChartType(int type)
{
    // Types outside 0 to 6 are dropped without notice, so "none" passes just if its value lies in
    // that range.
    if (type < 0 || type > 6)
        return;
    ForEachFreq([&](int f) { GetMainSettings(f)->SetType(type); });
}

BOOL CKChartModeData::GetOXParam(int i, int& value)
{
    if (i < 0 || i > 2)
        return FALSE;
    // Read from frequency 1 alone, on the footing that SetOXParam gives all frequencies the same
    // value. GetTLBLines and GetCompareSymbol work the same way.
    value = GetMainSettings(1)->GetOXParam(i);
    return TRUE;
}

BOOL CKChartModeData::SetOXParam(int i, int value)
{
    if (i < 0 || i > 2)
        return FALSE;
    ForEachFreq([&](int f) { GetMainSettings(f)->SetOXParam(i, value); });
    return TRUE;
}

BOOL CKChartModeData::GetTLBLines(int& value)
{
    value = GetMainSettings(1)->GetTLB();
    return TRUE;
}

BOOL CKChartModeData::SetTLBLines(int value)
{
    ForEachFreq([&](int f) { GetMainSettings(f)->SetTLB(value); });
    return TRUE;
}

BOOL CKChartModeData::GetCompareSymbol(CString& out)
{
    out = GetMainSettings(1)->GetCompareSymbol();
    return TRUE;
}

BOOL CKChartModeData::SetCompareSymbol(const CString& symbol)
{
    ForEachFreq([&](int f) { GetMainSettings(f)->SetCompareSymbol(symbol); });
    return TRUE;
}

int CKChartModeData::GetSubY(int freq, int i)
{
    SubChart* sub = GetSubChart(freq, i);
    return sub ? sub->GetY() : 0;
}

void CKChartModeData::SetSubY(int freq, int i, int y)
{
    if (SubChart* sub = GetSubChart(freq, i))
        sub->SetY(y);
}

double CKChartModeData::GetSubYRatio(int freq, int i)
{
    SubChart* sub = GetSubChart(freq, i);
    return sub ? sub->GetYRatio() : 0.0;
}

void CKChartModeData::SetSubYRatio(int freq, int i, double r)
{
    if (SubChart* sub = GetSubChart(freq, i))
        sub->SetYRatio(r);
}

BOOL CKChartModeData::IsSubChartShown(int freq, int i)
{
    SubChart* sub = GetSubChart(freq, i);
    return sub ? sub->IsShown() : FALSE;
}

int CKChartModeData::CountShownCharts()
{
    int count = IsMainChartShown(m_freq) ? 1 : 0;
    for (int j = 0; j < kSubCount; ++j)
        count += IsSubChartShown(m_freq, j) ? 1 : 0;
    return count;
}

// ---- chart areas ----

void CKChartModeData::MaximizeArea(int freq, int mainFlag, int subIndex)
{
    // Two forms are accepted: -1 with a sub chart index maximizes that sub chart, and another flag
    // with index -1 maximizes the main chart. For example (8, -1, 2) leaves sub chart 2 maximized
    // and hides the main chart and the other sub charts. Any other pair changes nothing.
    if (mainFlag == -1 && subIndex >= 0 && subIndex < kSubCount) {
        GetMainSettings(freq)->SetAreaState(kchart::kAreaHidden);
        for (int j = 0; j < kSubCount; ++j)
            GetSubChart(freq, j)->SetAreaState(j == subIndex ? kchart::kAreaMaximized : kchart::kAreaHidden);
    } else if (mainFlag != -1 && subIndex == -1) {
        GetMainSettings(freq)->SetAreaState(kchart::kAreaMaximized);
        for (int j = 0; j < kSubCount; ++j)
            GetSubChart(freq, j)->SetAreaState(kchart::kAreaHidden);
    }
}

void CKChartModeData::RestoreAreas(int freq)
{
    GetMainSettings(freq)->SetAreaState(kchart::kAreaNormal);
    for (int j = 0; j < kSubCount; ++j)
        GetSubChart(freq, j)->SetAreaState(kchart::kAreaNormal);
}

BOOL CKChartModeData::IsAreaMaximized(int freq)
{
    // MaximizeArea sets the main chart to maximized or hidden in both its forms, so this test
    // usually settles it. The loop catches a sub chart whose state was set by other means.
    if (GetMainSettings(freq)->GetAreaState() != kchart::kAreaNormal)
        return TRUE;
    for (int j = 0; j < kSubCount; ++j)
        if (GetSubChart(freq, j)->GetAreaState() != kchart::kAreaNormal)
            return TRUE;
    return FALSE;
}

// ---- bar width and zoom ----

int CKChartModeData::BarWidthOf(int statusIdx)
{
    // Step 0 gives 3 pixels, step 20 gives 54 and step 21 gives 1. A step outside the table takes
    // the width of the default step, so the index stays within bounds.
    return kBarWidths[IsValidStatusIdx(statusIdx) ? statusIdx : kDefaultStatusIdx];
}

int CKChartModeData::GetBarWidth() const
{
    return BarWidthOf(m_statusIdx);
}

BOOL CKChartModeData::ZoomIn()
{
    // FALSE means that the widest step was already reached. A step outside the table is set to the
    // widest and also gives FALSE.
    if (!IsValidStatusIdx(m_statusIdx) || m_statusIdx == kWidestStep) {
        m_statusIdx = kWidestStep;
        return FALSE;
    }
    CStatusIdxIterator it(m_statusIdx);
    ++it;
    m_statusIdx = *it;
    return TRUE;
}

BOOL CKChartModeData::ZoomOut()
{
    // Unlike in ZoomIn, a step outside the table gives TRUE here, although it too lands on the
    // widest.
    if (!IsValidStatusIdx(m_statusIdx)) {
        m_statusIdx = kWidestStep;
        return TRUE;
    }
    if (m_statusIdx == kNarrowestStep)
        return FALSE;
    CStatusIdxIterator it(m_statusIdx);
    --it;
    m_statusIdx = *it;
    return TRUE;
}

BOOL CKChartModeData::ResetZoom()
{
    m_statusIdx = kDefaultStatusIdx;
    return TRUE;
}

// ---- indicator parameters ----

void CKChartModeData::InitSubChartParams(int freq, SubChart* sub)
{
    // The parameters last remembered for the indicator win over the defaults for the frequency.
    // The sub chart must have its indicator id before the call.
    if (!sub)
        return;
    int p[4] = {0, 0, 0, 0};
    CString text;
    int labelType = 0;
    std::vector<int> flags;
    if (!m_paramStore.GetParams(sub->GetIndicator(), &p[0], &p[1], &p[2], &p[3], &text, &labelType, &flags)) {
        SetDefaultSubChartParams(freq, sub);
        return;
    }
    for (int i = 0; i < 4; ++i)
        sub->SetParam(i, p[i]);
    sub->SetParamText(text);
    sub->SetLabelShowType(labelType);
    // The list of flags may be shorter than four; lines without a flag are hidden.
    for (int i = 0; i < 4; ++i)
        sub->ShowLine(i, i < static_cast<int>(flags.size()) && flags[static_cast<size_t>(i)] ? TRUE : FALSE);
}

// Answers from three sources in turn: the sub chart itself if it is shown with this indicator, the
// parameter store, and the defaults for the frequency. On FALSE the outputs are untouched. text,
// labelType and lineFlags may be null, params may not.
BOOL CKChartModeData::GetIndicatorParams(int freq, int index, int id, int params[4], CString* text, int* labelType,
                                         std::vector<int>* lineFlags)
{
    if (index < 0 || index > 5)
        return FALSE;
    SubChart* own = GetSubChart(freq, index);
    if (!own)
        return FALSE;
    // Declared outside the branch because from may point to it until the end of the method.
    SubChart scratch;
    const SubChart* from = own;
    if (!own->IsShown() || own->GetIndicator() != id) {
        CString name;
        int extra = 0;
        std::vector<int> flags;
        int p[4] = {0, 0, 0, 0};
        // What the frequency's other charts use for the id, else its defaults.
        if (m_paramStore.GetParams(id, &p[0], &p[1], &p[2], &p[3], &name, &extra, &flags)) {
            for (int i = 0; i < 4; ++i)
                params[i] = p[i];
            if (text)
                *text = name;
            if (labelType)
                *labelType = extra;
            if (lineFlags) {
                // Callers get four flags from every source; a shorter list is filled up with 0.
                flags.resize(4, 0);
                *lineFlags = flags;
            }
            return TRUE;
        }
        // Slot 1 is the one BuildDefaults fills with the specific indicator, such as 1004 or 1002,
        // and the defaults below are chosen by GetIndicator().
        scratch.SetIndicatorID(1, id);
        SetDefaultSubChartParams(freq, &scratch);
        from = &scratch;
    }
    for (int i = 0; i < 4; ++i)
        params[i] = from->GetParam(i);
    if (text)
        *text = from->GetParamText();
    if (labelType)
        *labelType = from->GetLabelShowType();
    if (lineFlags) {
        lineFlags->assign(4, 0);
        for (int i = 0; i < 4; ++i)
            (*lineFlags)[static_cast<size_t>(i)] = from->IsLineShown(i) ? 1 : 0;
    }
    return TRUE;
}

// Carries the frequency's present parameters into the store, from which InitSubChartParams and
// GetIndicatorParams later draw. Overlays count just while switched on; a switched-off one leaves
// the store's earlier entry alone.
void CKChartModeData::SyncParamStoreForFreq(int freq)
{
    MainSettings* main = GetMainSettings(freq);
    if (!main)
        return;
    const std::vector<int> none(4, 0);
    // The eight averages take the ids 3001 to 3008, so the third average with period 20 is stored
    // as 3003 with 20, 0, 0, 0.
    for (int i = 0; i < 8; ++i)
        if (main->IsMAShown(i))
            m_paramStore.SetParams(3001 + i, main->GetMAPeriod(i), 0, 0, 0, CString(), 0, none);
    auto four = [&](int id, auto get) {
        m_paramStore.SetParams(id, get(0), get(1), get(2), get(3), CString(), 0, none);
    };
    if (main->GetMAChannel())
        four(3010, [&](int i) { return main->GetMAChannelParam(i); });
    if (main->GetBBand())
        four(3011, [&](int i) { return main->GetBBandParam(i); });
    // SAR and IKH have three parameters while the store takes four, so the fourth is given as 0
    // instead of being read.
    if (main->GetSAR())
        four(3012, [&](int i) { return i < 3 ? main->GetSARParam(i) : 0; });
    if (main->GetIKH())
        four(3014, [&](int i) { return i < 3 ? main->GetIKHParam(i) : 0; });
    if (main->GetPVHAccum())
        m_paramStore.SetParams(3015, main->GetPVHAccumParam(0), -1, 0, 0, CString(), 0, none);
    if (main->GetZigZag())
        m_paramStore.SetParams(3016, main->GetZGParam(), 0, 0, 0, CString(), 0, none);
    if (main->GetCtrlCost())
        m_paramStore.SetParams(3017, 0, 0, 0, 0, CString(), 0, none);
    // Runs downward so that, when two sub charts have the same indicator, the one with the lower
    // index is stored last. Hidden sub charts are stored as well, and sub chart 5 is not.
    for (int j = 4; j >= 0; --j) {
        const SubChart* sub = GetSubChart(freq, j);
        if (!sub)
            continue;
        std::vector<int> flags(4, 0);
        for (int i = 0; i < 4; ++i)
            flags[static_cast<size_t>(i)] = sub->IsLineShown(i) ? 1 : 0;
        m_paramStore.SetParams(sub->GetIndicator(), sub->GetParam(0), sub->GetParam(1), sub->GetParam(2),
                               sub->GetParam(3), sub->GetParamText(), sub->GetLabelShowType(), flags);
    }
}

// Sets the four parameters by indicator and frequency and clears the parameter text. The label
// type and line flags keep their values.
void CKChartModeData::SetDefaultSubChartParams(int freq, SubChart* sub)
{
    if (!sub)
        return;
    sub->SetParamText(CString());
    const int id = sub->GetIndicator();
    auto set4 = [sub](int a, int b, int c, int d) {
        sub->SetParam(0, a);
        sub->SetParam(1, b);
        sub->SetParam(2, c);
        sub->SetParam(3, d);
    };
    switch (id) {
    case 1002:
        // For this indicator just the first value depends on the frequency; 1004 takes three such
        // values, and 2001 leaves the writing to its own helper.
        set4(kchart::DefaultParam1002(freq), 3, 3, 2);
        break;
    case 1004: {
        int fast = 0, slow = 0, signal = 0;
        kchart::DefaultParams1004(freq, fast, slow, signal);
        set4(fast, slow, signal, 2);
        break;
    }
    case 2001:
        kchart::SetDefaultParams2001(freq, sub);
        break;
    case 1030:
        set4(9, 3, 3, 1);
        break;
    case 48:
        set4(5, 20, 2, 2);
        break;
    default:
        // An indicator without its own case gets 2 in all four places, which also replaces any -1
        // that Normalize would read as missing.
        set4(2, 2, 2, 2);
        break;
    }
}
