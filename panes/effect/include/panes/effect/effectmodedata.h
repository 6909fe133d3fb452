#pragma once
// Settings of the performance pane (mode 16): the watch list, the main symbol
// and up to six other symbols whose returns the pane compares, the bar
// frequency, the date range, the rotation through the watch list and the
// comparison chart's drawing options.
//
// FreqType 0..5 selects the bar frequencies 8..13 (daily, weekly, monthly,
// then the same with adjusted prices). RangeMode 0 is the preset RangeType
// (0 one month, 1 two, 2 three, 3 six months, 4 the year so far, 5..9 one to
// five years) ending today, 1 from HistDate to now, 2 from StartDate to
// EndDate.
//
// Attributes, in write order: "FontSize", "WordFont", "DigitalFont",
// "LineWidth", "DrawGrid", "SymbolID", "ShowSymbolID", "LockSymbol",
// "DrawTitle", "HidePrice" (only while initialised), then always
// "WatchListID", "OthersID", "Rotate", "CycleTime", "FreqType", "RangeMode",
// "RangeType", "HistDate", "StartDate", "EndDate" (dates as yyyymmdd), and
// the user switches. Every attribute is optional on reading; a missing
// "CycleTime" reads 3 and a missing "RangeType" 0, unlike a new record's 5
// and 5.
#include "pages/modes/modedata.h"
#include "qvsymbol/qvsymbol.h"
#include "win32/afxcoll.h"
#include "win32/timeutil.h"

class CEffectModeData : public CModeData {
    DECLARE_DYNCREATE(CEffectModeData)
public:
    static constexpr int kModeNo = 16;
    static constexpr int kOthers = 6;

    CEffectModeData();
    CEffectModeData(const CEffectModeData&) = delete;
    // The base part and every performance setting.
    CEffectModeData& operator=(const CEffectModeData& other);

    void Normalize() override;
    void CopyFrom(const CModeData& other) override;
    void ResetFont() override;
    // "symbol|list;..." as the other panes take it; the symbol is kept while
    // locked when `keepLocked` is set.
    void ApplyCommandText(const CString& text, int keepLocked) override;
    BOOL Save(IAttrSet* set, int version) override;
    BOOL Load(IAttrSet* set, int version) override;
    CListID* GetListID(int checkFlag) override;
    void SetListID(CListID& id) override;
    BOOL HasListID() const override { return TRUE; }
    BOOL GetLinkSymbol(CString& out) const override { return GetSymbolID(out); }
    BOOL GetSymbol(CString& out) const override { return GetSymbolID(out); }
    BOOL SetSymbol(const CString& symbol, BOOL force, BOOL notify) override { return SetSymbolID(symbol, force, notify); }
    BOOL IsSymbolKnown(int reserved) const override;
    void ClearSymbol() override { ClearSymbolID(); }
    BOOL GetTitleID(CString& out) const override { return GetParamText(out); }
    void StripUserSettings() override { ResetUnsharedSettings(); }
    void DropUnsavedSymbol() override { RestoreLoadedSymbol(); }
    BOOL IsSymbolLocked() const override { return m_lockSymbol == 1; }

    // FALSE for an empty symbol.
    BOOL GetSymbolID(CString& out) const;
    // Stores the text whatever the flags say.
    BOOL SetSymbolID(const CString& symbol, BOOL force, BOOL notify);
    const CString& GetSymbolText() const { return m_symbolId; }
    CString GetLoadedSymbol() const { return m_loadedSymbolId; }
    void ClearSymbolID() { m_symbolId.Empty(); }
    // The symbol, TRUE even when it is empty.
    BOOL GetParamText(CString& out) const;
    // The font unless UseUserFont, the watch list unless UseUserList.
    void ResetUnsharedSettings();
    // Empties the symbol when the page held none.
    void RestoreLoadedSymbol();
    // The watch list follows the current symbol-list manager.
    void RebindWatchList();
    CListID& GetWatchList() { return m_watchListId; }

    const CStringArray& GetOthersID() const { return m_othersId; }
    void SetOthersID(const CStringArray& ids) { m_othersId.Copy(ids); }

    int GetLockSymbol() const { return m_lockSymbol; }
    void SetLockSymbol(int v) { m_lockSymbol = v; }
    int GetShowSymbolID() const { return m_showSymbolId; }
    void SetShowSymbolID(int v) { m_showSymbolId = v; }
    int GetRotate() const { return m_rotate; }
    void SetRotate(int v) { m_rotate = v; }
    int GetCycleTime() const { return m_cycleTime; }
    void SetCycleTime(int v) { m_cycleTime = v; }
    int GetFreqType() const override { return m_freqType; }
    void SetFreqType(int v) { m_freqType = v; }
    int GetRangeType() const { return m_rangeType; }
    void SetRangeType(int v) { m_rangeType = v; }
    int GetRangeMode() const { return m_rangeMode; }
    void SetRangeMode(int v) { m_rangeMode = v; }
    CTime GetHistDate() const { return m_histDate; }
    void SetHistDate(const CTime& t) { m_histDate = t; }
    CTime GetStartDate() const { return m_startDate; }
    void SetStartDate(const CTime& t) { m_startDate = t; }
    CTime GetEndDate() const { return m_endDate; }
    void SetEndDate(const CTime& t) { m_endDate = t; }
    int GetLineWidth() const { return m_lineWidth; }
    void SetLineWidth(int v) { m_lineWidth = v; }
    int GetDrawGrid() const { return m_drawGrid; }
    void SetDrawGrid(int v) { m_drawGrid = v; }
    int GetDrawTitle() const { return m_drawTitle; }
    void SetDrawTitle(int v) { m_drawTitle = v; }
    int GetHidePrice() const { return m_hidePrice; }
    void SetHidePrice(int v) { m_hidePrice = v; }

    // "yyyymmdd" → that day at 00:00 local time; the current time when the
    // text cannot be cut.
    static CTime ParseDate(const CString& text);
    static CString FormatDate(const CTime& t);

private:
    CListID m_watchListId;
    CString m_symbolId;
    CString m_loadedSymbolId;
    CStringArray m_othersId;
    int m_lockSymbol = 0;
    int m_showSymbolId = 1;
    int m_rotate = 0;
    int m_cycleTime = 5;
    int m_freqType = 0;
    int m_rangeType = 5;
    int m_rangeMode = 0;
    CTime m_histDate;
    CTime m_startDate;
    CTime m_endDate;
    int m_lineWidth = 1;
    int m_drawGrid = 1;
    int m_drawTitle = 1;
    int m_hidePrice = 0;
};
