#pragma once
// The rows of the signal table: the signal ticks of the pane's alert symbols,
// kept per alert symbol and tick kind in event sets, filtered by the pane's
// settings and merged into one array of messages sorted newest first.
//
// Row order: time value descending, then signal id, tick index and target id
// (a row equal in all four is the same event and is replaced). While every
// alert symbol is shown together and there are several, the rows never
// exceed 300; a full scan keeps at most 300 ticks per set, and showing one
// alert symbol alone reads its older ticks too.
#include "panes/signal/signalmsg.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class CSignalModeData;
class CStockKey;
class CStockList;
class CStockkeyPoolMgr;

// One accepted signal tick.
struct CSignalTickRec {
    CString timeText;
    CString stockId;
    CString priceText;
    int timeValue = 0;
    int date = 0;
    int price = 0;
    int volume = 0;
    int total = 0;
    int ref = 0;
    int inOut = 0;
    int tickIndex = 0;
    int avgVolume = 0;
    // Reads tick `tick` of kind `kind`; TRUE when it has a time.
    BOOL Fill(CStockKey& key, int kind, int tick);
};

// The accepted ticks of one alert symbol and tick kind, newest first.
struct CSignalEventSet {
    std::vector<CSignalTickRec> records;
    CString name;
    CString id;
    int kind = 24;
    int stopIndex = -1;   // where the last full scan stopped; -1 at tick 0; 0 after ContinueScan
};

class CSignalTableSource {
public:
    static constexpr int kScanLimit = 300;
    static constexpr int kRowCap = 300;

    CSignalTableSource() = default;
    virtual ~CSignalTableSource() = default;
    CSignalTableSource(const CSignalTableSource&) = delete;
    CSignalTableSource& operator=(const CSignalTableSource&) = delete;

    // Stores the list (null detaches), forgets the processed tick indexes
    // and rebuilds the sets.
    virtual void Attach(CStockList* alerts);
    // Reads the sets of one alert symbol again (kind -1: every set).
    virtual void RescanAlert(int alert, int kind);

    void SetQuotePool(CStockkeyPoolMgr* pool) { m_pool = pool; }
    void SetModeData(CSignalModeData* settings);
    CSignalModeData* GetModeData() const { return m_settings; }
    // The ids of the settings' watch list, for the member filter.
    BOOL LoadMemberIds();
    void SelectAlert(int shown) { m_shown = shown; }
    int GetShownAlert() const { return m_shown; }

    // Takes the ticks of `kind` after the last one processed up to `tick`;
    // FALSE only when the alert symbol has no key.
    BOOL OnNewTicks(int alert, int tick, int kind);
    void RebuildVisible(int shown);
    // Shows the rows of one alert symbol again (reason 3: its own rows are
    // dropped first).
    void ShowAlertRows(int alert, int reason);
    void ClearRows() { m_rows.clear(); }

    int GetRowCount() const { return static_cast<int>(m_rows.size()); }
    const CSignalRecord& GetRow(int n) const { return m_rows[static_cast<size_t>(n)]; }
    void SetRow(int n, const CSignalRecord& rec);
    const CString& GetLongestCaption() const { return m_longestCaption; }
    CString GetLongestAlertCaption() const;
    CStockKey* GetAlertKey(int alert) const;
    int GetAlertCount() const { return m_alertCount; }
    const std::vector<std::unique_ptr<CSignalEventSet>>* GetSets(int alert) const;

    // ---- the rules, for the table and tests ----
    // The threshold of an alert symbol: from the first enabled condition of
    // its market (1 TW, 7 HK, 8 SH) with its kind; 0 when there is none.
    double GetThreshold(int market, int kind) const;
    BOOL PassesVolumeRule(const CSignalTickRec* rec, int kind, double threshold);
    BOOL PassesFilters(const CSignalTickRec* rec, int market) const;
    // The display name of an alert symbol: its name with its market text and,
    // for the threshold alert symbols, the condition values.
    CString AlertName(int alert, CStockKey& key) const;
    long LotSize(const CString& stockId);

private:
    void Rebuild();
    void ScanSet(int alert, CSignalEventSet& set);
    void ContinueScan(int alert, CSignalEventSet& set);
    BOOL AcceptTick(CStockKey& key, int alert, const CSignalEventSet& set, int tick, double threshold,
                    CSignalTickRec& out);
    void MergeSet(const CSignalEventSet& set);
    void InsertRow(const CSignalRecord& rec);
    void RemoveAlertRows(const CString& id);
    void InsertEvent(CSignalEventSet& set, const CSignalTickRec& rec);
    CSignalRecord FormatSignalMessage(const CSignalTickRec& rec, const CString& name, const CString& id) const;
    void UpdateLongestCaption();
    BOOL Capped() const { return m_shown == 0 && m_alertCount > 1; }

    CStockkeyPoolMgr* m_pool = nullptr;
    CStockList* m_list = nullptr;
    CSignalModeData* m_settings = nullptr;
    std::vector<CSignalRecord> m_rows;
    std::vector<std::vector<std::unique_ptr<CSignalEventSet>>> m_sets;
    std::vector<CString> m_memberIds;
    CString m_longestCaption;
    int m_shown = 0;
    int m_alertCount = 0;
    std::map<std::string, long> m_lotSizes;
    std::map<std::string, int> m_lastIndex;
};

// Orders rows: TRUE when `a` comes before `b` (newer first); `same` is set
// when they are the same event.
bool SignalRowBefore(const CSignalRecord& a, const CSignalRecord& b, bool* same);
