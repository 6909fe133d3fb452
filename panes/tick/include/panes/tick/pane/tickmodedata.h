/*
 * Keeps a pane's settings as plain fields with starting values, while the settings sheet edits a
 * separate record that it holds by value. The inline setters differ in what they tell the caller:
 * some answer whether the value changed, some return the stored value, some return nothing and
 * some silently drop a value outside their range. None of the inline setters notifies a window or
 * saves, so acting on a change is up to the caller. Some fields are read together: the temporary
 * layout hides the saved one, and the ticked rotation list takes precedence over the full one.
 */
#pragma once
// The settings of a tick pane (mode 1): the symbol and watch list it follows,
// its layout and sub-mode, the tick chart's options, the sub-mode and symbol
// rotation, the sort state of the two related-symbol grids and the switches
// the tick children read.
//
// Stored as the pane's "Mode" element in the page XML (attribute names below
// in Save). Ranged fields are repaired by their getters: TabAlignType 1 or 2,
// PVHFreq 1 or 2, BestBuySellQdtType 3 or 4, PVHZoom 0..6, RankType 1 or 2.
// TempLayout lives only in memory.
#include "pages/modes/modedata.h"
#include "qvsymbol/qvsymbol.h"
#include "win32/afxcoll.h"

#include <array>
#include <memory>
#include <utility>
#include <vector>

class CFontRef;
class CTickBenchmarkList;
// An incomplete type in this header. The unique_ptr that owns one can be destroyed only where
// CFontSet is fully defined, so the record's destructor must not become inline or defaulted here.
class CFontSet;

class CTickModeData : public CModeData {
    DECLARE_DYNCREATE(CTickModeData)
public:
    // DECLARE_DYNCREATE creates objects by class name through this constructor, so one without
    // arguments has to remain.
    CTickModeData();
    ~CTickModeData() override;
    // Copying is written by hand because the unique_ptr member rules out a generated copy. A field
    // added to the class therefore needs handling in the copy code as well, or the sheet's working
    // copy and the pane's record would differ in it.
    CTickModeData(const CTickModeData& other);
    CTickModeData& operator=(const CTickModeData& other);

    // ---- the base's operations ----
    void Normalize() override;
    void CopyFrom(const CModeData& other) override;
    void ResetFont() override;
    void ApplyCommandText(const CString& text, int respectLock) override;
    BOOL Save(IAttrSet* set, int version) override;
    BOOL Load(IAttrSet* set, int version) override;
    CListID* GetListID(int checkState) override;
    void SetListID(CListID& id) override;
    BOOL HasListID() const override { return TRUE; }
    BOOL AcceptsListType(int) const override { return TRUE; }
    BOOL GetSymbol(CString& out) const override;
    // force stores the symbol unchecked; keepStored only checks it.
    BOOL SetSymbol(const CString& symbol, BOOL force, BOOL keepStored) override;
    BOOL IsSymbolKnown(int reserved) const override;
    // Empties the current symbol and nothing else: the loaded symbol, the watch list and the lock
    // keep their values.
    void ClearSymbol() override { m_symbolId.Empty(); }
    void StripUserSettings() override;
    void DropUnsavedSymbol() override;
    int GetFreqType() const override { return m_freqType; }
    BOOL IsSymbolLocked() const override { return m_lockSymbol != 0; }
    // SyncTradeBar and UserSubMode.
    BOOL GetPaneSwitch(int which, int& on) const override;
    BOOL SetPaneSwitch(int which, int on) override;

    // ---- fonts at the record's size and faces (0 text, 1 digit, 2 bold
    // digit); borrowed: a holder that keeps one takes a reference ----
    CFontRef* GetFont(int kind);
    CFontRef* GetFontUncached(int kind);
    CFontRef* GetSmallerFont(int kind);
    CFontRef* GetLargerFont(int kind);

    // ---- list and symbol ----
    void ReloadWatchList();
    void RegisterWatchList();
    const CListID& GetWatchListID() const { return m_watchListId; }
    const CString& GetSymbolID() const { return m_symbolId; }
    const CString& GetLoadedSymbolID() const { return m_loadedSymbolId; }

    // ---- settings ----
    int GetShowTitle() const { return m_showTitle; }
    BOOL SetShowTitle(int v) { return Change(m_showTitle, v); }
    int GetShowGroupInfo() const { return m_showGroupInfo; }
    BOOL SetShowGroupInfo(int v) { return Change(m_showGroupInfo, v); }
    BOOL SetLockSymbol(int v) { return Change(m_lockSymbol, v); }
    // Writes the same field as SetLockSymbol but gives no word on whether it changed. Any nonzero
    // value counts as locked in IsSymbolLocked.
    void SetSymbolLocked(int v) { m_lockSymbol = v; }
    // The temporary layout while one is set, else the saved one.
    int GetLayout() const { return m_tempLayout != 0 ? m_tempLayout : m_layout; }
    int GetSavedLayout() const { return m_layout; }
    // Writes the saved layout and returns the value just stored, not a changed flag. While a
    // temporary layout is set, GetLayout goes on answering that one: with saved 4 and temporary 1,
    // SetLayout(2) still leaves GetLayout at 1 until SetTempLayout(0) uncovers the 2.
    int SetLayout(int v) { return m_layout = v; }
    int GetTempLayout() const { return m_tempLayout; }
    // Zero means no temporary layout, so it ends the override and can't itself be shown as a
    // layout.
    void SetTempLayout(int v) { m_tempLayout = v; }
    int GetSubchart() const { return m_subchart; }
    // Stores the kind without checking it against the layout, and SetLayout doesn't adjust it
    // either. Code that changes one has to keep the pair valid, for instance with
    // IsSubchartAllowed and DefaultSubchart from the settings sheet.
    void SetSubchart(int v) { m_subchart = v; }
    int GetShowTab() const { return m_showTab; }
    BOOL SetShowTab(int v) { return Change(m_showTab, v); }
    // A damaged page's value outside 1..2 is answered as 2.
    int GetTabAlignType() const { return m_tabAlignType == 1 || m_tabAlignType == 2 ? m_tabAlignType : 2; }
    // A value other than 1 or 2 is ignored and the earlier one stays: after 1, a call with 3 still
    // reads back as 1.
    void SetTabAlignType(int v) {
        if (v == 1 || v == 2) m_tabAlignType = v;
    }
    int GetChart() const { return m_chart; }
    void SetChart(int v) { m_chart = v; }
    int GetYScale() const { return m_yScale; }
    int SetYScale(int v) { return m_yScale = v; }
    int GetPercent() const { return m_percent; }
    // Accepts any number; the range of 1 to 100 is enforced by the chart page, so other callers
    // have to keep to it themselves.
    BOOL SetPercent(int v) { return Change(m_percent, v); }
    int GetYScaleL() const { return m_yScaleL; }
    int GetYScaleU() const { return m_yScaleU; }
    int GetYLabel() const { return m_yLabel; }
    void SetYLabel(int v) { m_yLabel = v; }
    int GetLineColor() const { return m_lineColor; }
    void SetLineColor(int v) { m_lineColor = v; }
    bool GetShowBenchmark() const { return m_showBenchmark; }
    void SetShowBenchmark(bool v) { m_showBenchmark = v; }
    int GetBenchmarkListIndex() const { return m_benchmarkListIndex; }
    // Stores any index unchecked. GetBenchmarkList answers null for one other than 0 or 1, so test
    // its result before use when passing this index on.
    void SetBenchmarkListIndex(int v) { m_benchmarkListIndex = v; }
    // Benchmark list 0 (indexes of the symbol) or 1 (related symbols); any
    // other index answers null.
    CTickBenchmarkList* GetBenchmarkList(int index) const;
    int GetVolume() const { return m_volume; }
    void SetVolume(int v) { m_volume = v; }
    int GetVolumeScale() const { return m_volumeScale; }
    void SetVolumeScale(int v) { m_volumeScale = v; }
    // The switch of the indicator area under the tick chart.
    int GetShowInd() const { return m_showInd; }
    BOOL SetShowInd(int v) { return Change(m_showInd, v); }
    int GetInd() const { return m_ind; }
    BOOL SetInd(int v) { return Change(m_ind, v); }
    // Not const, unlike the plain getters, because reading may repair the stored value. Code that
    // holds a const record can't call it, and the same goes for the getters of RankType,
    // BestBuySellQdtType and PVHZoom.
    int GetPVHFreq();
    void SetPVHFreq(int v) {
        if (v == 1 || v == 2) m_pvhFreq = v;
    }
    int GetRankType();
    void SetRankType(int v) {
        if (v == 1 || v == 2) m_rankType = v;
    }
    int GetBestBuySellQdtType();
    void SetBestBuySellQdtType(int v) {
        if (v == 3 || v == 4) m_bestBuySellQdtType = v;
    }
    int GetPVHZoom();
    // Zero is a valid zoom here, so it can't serve as a marker for unset. A value such as 7 or -1
    // leaves the zoom as it was.
    void SetPVHZoom(int v) {
        if (v >= 0 && v <= 6) m_pvhZoom = v;
    }
    int SetFreqType(int v) { return m_freqType = v; }
    int GetRotate() const { return m_rotate; }
    void SetRotate(int v) { m_rotate = v; }
    int GetCycleTime() const { return m_cycleTime; }
    void SetCycleTime(int v) { m_cycleTime = v; }
    int GetLineWidth() const { return m_lineWidth; }
    void SetLineWidth(int v) { m_lineWidth = v; }
    const CUIntArray& GetRotatePaneIDs() const { return m_rotatePaneIds; }
    void SetRotatePaneIDs(const CUIntArray& ids);
    const CUIntArray& GetSelectRotatePaneIDs() const { return m_selectRotatePaneIds; }
    void SetSelectRotatePaneIDs(const CUIntArray& ids);
    // SelectRotatePaneID when it is not empty, else RotatePaneID.
    const CUIntArray& GetActiveRotatePaneIDs() const;
    int GetSymbolRotate() const { return m_symbolRotate; }
    void SetSymbolRotate(int v) { m_symbolRotate = v; }
    int GetSymbolCycleTime() const { return m_symbolCycleTime; }
    void SetSymbolCycleTime(int v) { m_symbolCycleTime = v; }
    int GetShowSymbolID() const { return m_showSymbolId; }
    void SetShowSymbolID(int v) { m_showSymbolId = v; }
    const std::vector<UINT>& GetSubModeOrder() const { return m_subModeOrder; }
    int GetUserSubMode() const { return m_userSubMode; }
    void SetUserSubMode(int v) { m_userSubMode = v; }
    // The column and state come back through the first two arguments, while subMode, given last,
    // picks the grid. The record has entries for sub-modes 18 and 19.
    void GetGridSortState(int& column, int& state, int subMode) const;
    void SetGridSortState(int column, int state, int subMode);
    int GetBAVertical() const { return m_baVertical; }
    void SetBAVertical(int v) { m_baVertical = v; }
    int GetBAShow() const { return m_baShow; }
    void SetBAShow(int v) { m_baShow = v; }
    int GetShowMOPrice() const { return m_showMOPrice; }
    void SetShowMOPrice(int v) { m_showMOPrice = v; }
    int GetShowAlertPrice() const { return m_showAlertPrice; }
    void SetShowAlertPrice(int v) { m_showAlertPrice = v; }
    int GetShowMaxMinPrice() const { return m_showMaxMinPrice; }
    void SetShowMaxMinPrice(int v) { m_showMaxMinPrice = v; }
    int GetShowCDP() const { return m_showCDP; }
    void SetShowCDP(int v) { m_showCDP = v; }
    int GetShowPriceDiff() const { return m_showPriceDiff; }
    void SetShowPriceDiff(int v) { m_showPriceDiff = v; }
    int GetShowMaxMinuteVol() const { return m_showMaxMinuteVol; }
    void SetShowMaxMinuteVol(int v) { m_showMaxMinuteVol = v; }
    CString GetHtmlSetting() const { return m_htmlSetting; }
    void SetHtmlSetting(const CString& v) { m_htmlSetting = v; }
    int GetLatestAtTop() const { return m_latestAtTop; }
    void SetLatestAtTop(int v) { m_latestAtTop = v; }
    int GetBAMarket() const { return m_baMarket; }
    int SetBAMarket(int v) { return m_baMarket = v; }
    int GetPreMarketSim() const { return m_preMarketSim; }
    int SetPreMarketSim(int v) { return m_preMarketSim = v; }
    int GetNoUpDown() const { return m_noUpDown; }
    int SetNoUpDown(int v) { return m_noUpDown = v; }
    int GetTSEMarket() const { return m_tseMarket; }
    void SetTSEMarket(int v) { m_tseMarket = v; }
    int GetSubMarket() const { return m_subMarket; }
    void SetSubMarket(int v) { m_subMarket = v; }
    int GetOpenBAMarket() const { return m_openBAMarket; }
    void SetOpenBAMarket(int v) { m_openBAMarket = v; }
    int GetStockSimBtnState() const { return m_stockSimBtnState; }
    void SetStockSimBtnState(int v) { m_stockSimBtnState = v; }
    int GetHTType() const { return m_htType; }
    void SetHTType(int v) { m_htType = v; }
    // The trade bar follows the pane's symbol ("SyncTradeBar").
    int GetSyncTradeBar() const { return m_syncTradeBar; }
    void SetSyncTradeBar(int v) { m_syncTradeBar = v; }

    // The twelve (sub-mode, anchor) moves that make the default sub-mode order.
    static const std::vector<std::pair<UINT, UINT>>& GetDefaultSubModeMoves();

private:
    // Compares before storing so that the caller can skip work when nothing changed. The
    // comparison is by number, not by on or off: going from 1 to 2 answers TRUE although both are
    // nonzero.
    static BOOL Change(int& field, int v) {
        if (field == v) return FALSE;
        field = v;
        return TRUE;
    }
    void CopyOwn(const CTickModeData& other);
    CFontSet& FontSet();
    BOOL UsesDefaultFace(int kind) const;

    // The member order is relied on by the brace initializers of m_gridSort, where {18, -1, 0}
    // means sub-mode 18, column -1 and state 0. Reordering the members would silently mix these
    // values up, as all three are int.
    struct GridSort {
        int subMode;
        int column;
        int state;
    };

    int m_showTitle = 1;
    int m_showGroupInfo = 0;
    int m_lockSymbol = 0;
    CString m_symbolId;
    CString m_loadedSymbolId;
    CListID m_watchListId;
    // The starting layout and the sub-chart below belong together: 3 is the kind DefaultSubchart
    // gives for layout 4. Change them as a pair, as kinds 1 and 2 aren't allowed in layout 4.
    int m_layout = 4;
    int m_subchart = 3;
    int m_showTab = 1;
    // The same value GetTabAlignType falls back to, so a new record and a damaged one read alike.
    int m_tabAlignType = 2;
    int m_chart = 1;
    int m_yScale = 1;
    int m_percent = 5;
    int m_yScaleL = 0;
    int m_yScaleU = 0;
    int m_yLabel = 1;
    int m_lineColor = 1;
    bool m_showBenchmark = true;
    int m_benchmarkListIndex = 1;
    // Copying this array member by member makes both records share the same list objects, so a
    // change made through one would show in the other.
    std::array<std::shared_ptr<CTickBenchmarkList>, 2> m_benchmarks;
    int m_volume = 2;
    int m_volumeScale = 1;
    int m_showInd = 0;
    int m_ind = 0;
    int m_pvhFreq = 1;
    // Starts at the lower of its two allowed values; zero would be out of range here, unlike for
    // most of the switches.
    int m_bestBuySellQdtType = 3;
    int m_pvhZoom = 0;
    int m_freqType = 8;
    int m_rotate = 0;
    int m_cycleTime = 5;
    int m_lineWidth = 2;
    CUIntArray m_rotatePaneIds;
    CUIntArray m_selectRotatePaneIds;
    int m_symbolRotate = 0;
    int m_symbolCycleTime = 5;
    int m_showSymbolId = 1;
    std::vector<UINT> m_subModeOrder;
    int m_tempLayout = 0;
    int m_userSubMode = 0;
    int m_baVertical = 0;
    int m_baShow = 1;
    int m_rankType = 1;
    int m_showMOPrice = 0;
    int m_showAlertPrice = 0;
    int m_showMaxMinPrice = 0;
    int m_showCDP = 0;
    int m_showPriceDiff = 0;
    int m_showMaxMinuteVol = 0;
    CString m_htmlSetting;
    int m_latestAtTop = 0;
    int m_baMarket = 1;
    int m_noUpDown = 0;
    int m_tseMarket = 2;
    int m_subMarket = 2;
    int m_openBAMarket = 2;
    int m_preMarketSim = 1;
    int m_stockSimBtnState = 0;
    int m_htType = 0;
    int m_syncTradeBar = 0;
    GridSort m_gridSort[2] = {{18, -1, 0}, {19, -1, 0}};
    std::unique_ptr<CFontSet> m_fontSet;   // the fonts handed out, kept in step with the base's choice
};
