#pragma once
// Settings of a K-line chart pane (mode 10): what the pane shows (symbol,
// symbol list, frequency, title, grid, rotation through the list), how the
// chart looks (bar-width step, line width, inspection window, which settings
// pages the user may open) and, for each of the 22 chart frequencies, one
// main-chart record and six sub-chart records (kchartsettings.h).
//
// Stored as the pane's "Mode" element in the page XML. Flat attributes, in
// write order: "ShowTitle"; while initialised "FontSize", "TextFontFace",
// "DigitFontFace" (when set), "SymbolID", "WatchListID", "StatusIdx"; then
// "LockSymbol", "Freq", "ShowGrid", "LineWidth", "SymbolRotate",
// "SymbolCycleTime", "ShowSymbolID", "ShowHighLowPrice",
// "FixedShowInspectWnd", "InspWndWidth", "ShowPan" (4 values), "ShowDR",
// "ShowTickSignal"; "NullSize" and "TickNullSize" when not 3; the switches
// "UseUserFont", "UseUserList", "UseUserSymbol", "UserDualSymbol" and
// "SyncTradeBar" when not 0. Then one child per frequency f whose records
// differ from a newly made record's: <Main{f-1}/> with the main-chart
// attributes that differ, and <Sub{f-1} Index="j"/> per differing sub chart
// j (0-5). A new record therefore writes no child at all.
//
// "ShowTitle", "LockSymbol" and "Freq" are required on reading: without one
// (or with an unreadable value anywhere) Load answers FALSE, names the key in
// the log, and the page refuses to load, so that its file is not overwritten.
//
// Reading converts older documents: "Freq" 14 of version 111 or lower is 17
// (and so are the children stored under 14), "Freq" 1 is 2; a "StatusIdx"
// outside 0-21 reads as 3 and a "Freq" outside 1-22 as 8, each with a log
// line. Frequencies without a child take the defaults (version 109 and
// later) or, in older documents that hold them, the document's template
// children "Main" and "Sub".
//
// Chart styles (ChartStyle.xml) store a whole record with SaveStyle and
// LoadStyle.
#include "chart/taparamstore.h"
#include "chart/kchartsettings.h"
#include "pages/modes/charttoolsettings.h"
#include "pages/modes/modedata.h"
#include "qvsymbol/qvsymbol.h"

#include <array>
#include <map>

class CKChartModeData : public CModeData, public IChartToolSettings {
    DECLARE_DYNCREATE(CKChartModeData)
public:
    static constexpr int kSubCount = 6;       // sub charts 0-4 and the sixth area
    static constexpr int kFreqCount = 22;     // frequency codes 1-22
    static constexpr int kDefaultFreq = 8;    // day: the default and the fallback
    static constexpr int kDefaultStatusIdx = 3;

    using MainSettings = kchart::KChartMainSettings;
    using SubChart = kchart::KChartSubChart;

    CKChartModeData();
    CKChartModeData(const CKChartModeData& other);
    CKChartModeData& operator=(const CKChartModeData& other);
    ~CKChartModeData() override;
    void Swap(CKChartModeData& other) noexcept;

    // Every saved setting (base font and switches included) equal; run-time
    // state (selected area, area states, display flags) is left out.
    bool operator==(const CKChartModeData& other) const;
    bool operator!=(const CKChartModeData& other) const { return !(*this == other); }

    // ---- operations of the settings model ----
    // Base; registers and validates the list; fills an empty symbol from
    // the list; "TE" symbols become "TW"; sub charts whose parameters are
    // missing get them again; an invalid frequency becomes 8. Stops after
    // the list for a list of type 5.
    void Normalize() override;
    void CopyFrom(const CModeData& other) override;
    // Base; the list becomes an empty user list and the symbol empty.
    void ResetFont() override;
    // "symbol|list;params", "list;params" or "symbol;params".
    void ApplyCommandText(const CString& text, int lockFlag) override;
    void ApplyListText(const CString& text) override;
    // Tokens "M_type_coord", "S<i>_id_p0_p1_p2_p3_text" and "N".
    void ApplyParamText(const CString& text) override;
    BOOL Save(IAttrSet* set, int version) override;
    BOOL Load(IAttrSet* set, int version) override;
    CListID* GetListID(int checkFlag) override;
    void SetListID(CListID& id) override;
    BOOL HasListID() const override { return TRUE; }
    BOOL AcceptsListType(int) const override { return TRUE; }
    BOOL GetLinkSymbol(CString& out) const override { return GetSymbol(out); }
    BOOL GetSymbol(CString& out) const override;
    // With `force` 0 and `check` set, a symbol the symbol table does not
    // know is refused (FALSE, nothing changed).
    BOOL SetSymbol(const CString& symbol, BOOL force, BOOL check) override;
    BOOL IsSymbolKnown(int reserved) const override;
    void ClearSymbol() override { m_symbolID.Empty(); }
    // What the user switches do not keep: font, symbol, list, inspection
    // width and (without UserDualSymbol) the compare symbols.
    void StripUserSettings() override;
    // The symbol is dropped when the page held none.
    void DropUnsavedSymbol() override;
    int GetFreqType() const override { return m_freq; }
    BOOL IsSymbolLocked() const override { return m_lockSymbol != 0; }
    // SyncTradeBar and UserDualSymbol.
    BOOL GetPaneSwitch(int which, int& on) const override;
    BOOL SetPaneSwitch(int which, int on) override;

    // ---- chart styles ----
    // One style: "StrKey", "BCheck", "Freq", the template <Main/> and the
    // frequency children. FALSE when the set cannot take them.
    BOOL SaveStyle(IAttrSet* set, int version, const CString& name, BOOL check) const;
    // Reads a style over this record (only the frequency, the template and
    // the frequency records change). FALSE for a damaged style.
    BOOL LoadStyle(IAttrSet* set, int version, CString& name, BOOL& check);
    BOOL SaveFreqSettings(IAttrSet* set, int version, const CKChartModeData& defaults) const;
    BOOL LoadFreqSettings(IAttrSet* set, int version);

    // ---- symbol and list ----
    void GetSymbolAndFreq(CString& symbol, int& freq) const;
    // A compare symbol for every frequency unless frequency 1 has one: the
    // symbol's benchmark, else a symbol of the list.
    BOOL EnsureCompareSymbol();
    // The current frequency's compare symbol, taken from frequency 1 (and
    // spread to every frequency) when the current one has none.
    BOOL ResolveCompareSymbol(CString& out);
    void RegisterWatchList();
    // Binds the watch list again through the symbol-list service.
    void RebindWatchList();
    const CListID& GetWatchListID() const { return m_watchListID; }

    // ---- accessors ----
    int GetShowTitle() const { return m_showTitle; }
    int SetShowTitle(int on) { return m_showTitle = on ? 1 : 0; }
    int GetLockSymbol() const { return m_lockSymbol; }
    int SetLockSymbol(int on) { return m_lockSymbol = on ? 1 : 0; }
    int GetFreq() const { return m_freq; }
    int SetFreq(int freq) { return m_freq = freq; }
    int GetShowGrid() const { return m_showGrid; }
    int SetShowGrid(int on) { return m_showGrid = on ? 1 : 0; }
    int GetLineWidth() const { return m_lineWidth; }
    void SetLineWidth(int width) { m_lineWidth = width; }
    int GetSymbolRotate() const { return m_symbolRotate; }
    int SetSymbolRotate(int on) { return m_symbolRotate = on ? 1 : 0; }
    int GetSymbolCycleTime() const { return m_symbolCycleTime; }
    void SetSymbolCycleTime(int seconds) { m_symbolCycleTime = seconds; }
    int GetShowSymbolID() const { return m_showSymbolID; }
    int SetShowSymbolID(int on) { return m_showSymbolID = on ? 1 : 0; }
    int GetShowHighLowPrice() const { return m_showHighLowPrice; }
    int SetShowHighLowPrice(int on) { return m_showHighLowPrice = on ? 1 : 0; }
    int GetShowDR() const { return m_showDR; }
    void SetShowDR(int on) { m_showDR = on; }
    // ShowDR on frequencies 8-16 only.
    int GetShowDRForFreq() const { return m_freq >= 8 && m_freq <= 16 ? m_showDR : 0; }
    int GetShowTickSignal() const { return m_showTickSignal; }
    void SetShowTickSignal(int on) { m_showTickSignal = on; }
    // Tick signals on the day chart of kinds 0-2 only.
    int IsTickSignalShown();
    int GetSelectedArea() const { return m_selectedArea; }
    // 0-6; anything else stores 0.
    void SetSelectedArea(int area) { m_selectedArea = area >= 0 && area <= 6 ? area : 0; }
    // Whether the chart's area layout is to be made anew (the chart windows
    // clear it once they laid their areas out); not stored.
    BOOL IsLayoutChanged() const { return m_layoutChanged; }
    void SetLayoutChanged(BOOL changed) { m_layoutChanged = changed ? TRUE : FALSE; }
    int GetInspWndWidth() const { return m_inspWndWidth; }
    void SetInspWndWidth(int width) { m_inspWndWidth = width; }
    int GetFixedShowInspectWnd() const { return m_fixedShowInspectWnd; }
    int SetFixedShowInspectWnd(int on) { return m_fixedShowInspectWnd = on ? 1 : 0; }
    int GetUserDualSymbol() const { return m_userDualSymbol; }
    int SetUserDualSymbol(int on) { return m_userDualSymbol = on ? 1 : 0; }
    int GetSyncTradeBar() const { return m_syncTradeBar; }
    void SetSyncTradeBar(int on) { m_syncTradeBar = on; }
    // Entries 0-3; 0 outside (the setter then does nothing). The setter
    // answers the index.
    int GetShowPan(int i) const;
    int SetShowPan(int i, int value);
    BOOL ShowPriceAxis() const { return m_showPriceAxis; }
    void ShowPriceAxis(BOOL on) { m_showPriceAxis = on ? TRUE : FALSE; }
    BOOL ShowBarFlag() const { return m_showBarFlag; }
    void ShowBarFlag(BOOL on) { m_showBarFlag = on ? TRUE : FALSE; }
    BOOL ShowOverlays() const { return m_showOverlays; }
    void ShowOverlays(BOOL on) { m_showOverlays = on ? TRUE : FALSE; }
    BOOL ShowMAOverlays() const { return m_showMAOverlays; }
    void ShowMAOverlays(BOOL on) { m_showMAOverlays = on ? TRUE : FALSE; }
    BOOL IsLoaded() const { return m_loaded; }
    void SetLoaded(BOOL on) { m_loaded = on; }
    // TickNullSize on the tick frequency, else NullSize.
    int GetNullSize(int freq) const;
    void SetNullSize(int freq, int size);
    int GetStatusIdx() const { return m_statusIdx; }
    void SetStatusIdx(int idx) { m_statusIdx = idx; }

    // ---- main chart and sub charts ----
    int GetCoord();
    // Only 1 and 2, on every frequency.
    void SetCoord(int coord);
    // The kind of the frequency's main chart; 5 (sub charts only) reads as
    // 1 while none of sub charts 0-4 is shown.
    int GetMainChartType(int freq);
    // The time section (drawing tool 20) fits frequencies 8 and 11 whose main
    // chart is neither point-and-figure, two-symbol nor three-line break
    // (kinds 3, 4, 6).
    BOOL TakesTimeSection() override;
    int GetToolBarWidth() override { return GetBarWidth(); }
    // 0-6 on every frequency; other values change nothing.
    void SetMainChartType(int type);
    BOOL GetOXParam(int i, int& value);
    BOOL SetOXParam(int i, int value);
    BOOL GetTLBLines(int& value);
    BOOL SetTLBLines(int value);
    BOOL GetCompareSymbol(CString& out);
    BOOL SetCompareSymbol(const CString& symbol);
    // Never null: a code without a record gets a new default one.
    MainSettings* GetMainSettings(int freq);
    // Null only for an index outside 0-5.
    SubChart* GetSubChart(int freq, int i);
    const MainSettings& GetTemplateMain() const { return m_templateMain; }
    const SubChart& GetTemplateSub(int i) const;
    int GetMainY(int freq) { return GetMainSettings(freq)->GetY(); }
    void SetMainY(int freq, int y) { GetMainSettings(freq)->SetY(y); }
    double GetMainYRatio(int freq) { return GetMainSettings(freq)->GetYRatio(); }
    void SetMainYRatio(int freq, double r) { GetMainSettings(freq)->SetYRatio(r); }
    int GetSubY(int freq, int i);
    void SetSubY(int freq, int i, int y);
    double GetSubYRatio(int freq, int i);
    void SetSubYRatio(int freq, int i, double r);
    int GetSubChart5Y(int freq) { return GetSubY(freq, 5); }
    void SetSubChart5Y(int freq, int y) { SetSubY(freq, 5, y); }
    BOOL IsMainChartShown(int freq) { return GetMainChartType(freq) != kchart::kMainTypeNone; }
    BOOL IsSubChartShown(int freq, int i);
    BOOL IsSubChart5Shown(int freq) { return IsSubChartShown(freq, 5); }
    // Main chart (when shown) plus the shown sub charts 0-5 of the current
    // frequency.
    int CountShownCharts();

    // ---- chart areas (run-time only) ----
    // Main flag -1 with sub index 0-5: that sub chart maximised, the rest
    // hidden; another main flag with sub index -1: the main chart maximised,
    // every sub chart hidden; anything else changes nothing.
    void MaximizeArea(int freq, int mainFlag, int subIndex);
    void RestoreAreas(int freq);
    // The run-time values of a frequency's main chart and six sub charts
    // back to their start (the area states, which are never saved): a chart
    // made anew of another kind starts with every area in its place.
    void ResetChartRuntimeValues(int freq) { RestoreAreas(freq); }
    BOOL IsAreaMaximized(int freq);

    // ---- bar width and zoom ----
    // Width in pixels of one bar at StatusIdx (3-54, 1 at step 21).
    int GetBarWidth() const;
    static int BarWidthOf(int statusIdx);
    // Next wider step; FALSE at the widest (54 pixels).
    BOOL ZoomIn();
    // Next narrower step; FALSE at the narrowest (1 pixel).
    BOOL ZoomOut();
    BOOL ResetZoom();

    // ---- indicator parameters ----
    // A sub chart's parameters by its indicator and the frequency.
    void InitSubChartParams(int freq, SubChart* sub);
    // The frequency fallback of a sub chart's indicator parameters.
    void SetDefaultSubChartParams(int freq, SubChart* sub);
    // The parameters sub chart `index` of a frequency uses for indicator
    // `id`: its own when it shows that indicator, else the parameter store's
    // entry for the id, else the id's defaults. FALSE, nothing written, for
    // an index outside 0-5 or a frequency without that sub chart.
    BOOL GetIndicatorParams(int freq, int index, int id, int params[4], CString* text, int* labelType,
                            std::vector<int>* lineFlags);
    // The parameter store filled from the settings of a frequency (the
    // overlays, then sub charts 4 to 0, so a lower sub chart wins an id);
    // SyncParamStore does it for the shown frequency.
    void SyncParamStoreForFreq(int freq);
    void SyncParamStore() { SyncParamStoreForFreq(GetFreq()); }
    IndicatorParamStore& GetParamStore() { return m_paramStore; }
    static int GetCategoryForIndicator(int id) { return kchart::GetCategoryForIndicator(id); }

private:
    IndicatorParamStore m_paramStore;   // never saved
    int m_showTitle = 1;
    int m_lockSymbol = 0;
    CString m_symbolID;
    CString m_storedSymbolID;
    int m_freq = kDefaultFreq;
    MainSettings m_templateMain;
    std::array<SubChart, kSubCount> m_templateSubs;
    std::map<int, MainSettings> m_main;
    std::array<std::map<int, SubChart>, kSubCount> m_subs;
    int m_statusIdx = kDefaultStatusIdx;
    CListID m_watchListID;
    int m_showGrid = 1;
    int m_lineWidth = 1;
    int m_symbolRotate = 0;
    int m_symbolCycleTime = 5;
    int m_showSymbolID = 1;
    int m_showHighLowPrice = 0;
    int m_selectedArea = 0;
    int m_inspWndWidth = 165;
    BOOL m_layoutChanged = FALSE;
    BOOL m_loaded = FALSE;
    std::array<int, 4> m_showPan{1, 1, 1, 1};
    BOOL m_showPriceAxis = TRUE;
    BOOL m_showBarFlag = TRUE;
    BOOL m_showOverlays = TRUE;
    BOOL m_showMAOverlays = TRUE;
    int m_fixedShowInspectWnd = 1;
    int m_userDualSymbol = 0;
    int m_nullSize = 3;
    int m_tickNullSize = 3;
    int m_showDR = 0;
    int m_showTickSignal = 0;
    int m_syncTradeBar = 0;

    void BuildDefaults();
    BOOL ReadFreqSettings(IAttrSet* set, int version, bool codesMoved);
    void LoadFrequency(IAttrSet* set, int version, int freq, int target, const CKChartModeData& d,
                       const std::array<bool, kSubCount + 1>& stored);
};
