#pragma once
// The quote data library (qvStock): a symbol's attributes (CStockAttr), its
// quote and tick rows (CStockKey), bar and minute data (CTAStockKey), reads of
// a symbol without a subscription (CStaticKey) and the subscription pool of a
// window (CStockkeyPoolMgr).
//
// A key is a view of the quote service's store of its symbol: values are read
// where the service writes them, so reading costs no copy. What a key keeps of
// its own is what its holder has taken: IsQuoteUpdated and IsTickUpdated say
// what changed since the holder last called UpdateQuote and UpdateTick, and
// IsFieldUpdated names the fields.
#include "qvstock/qvdefs.h"
#include "qvstock/source.h"
#include "qvstock/store.h"
#include "win32/afxcoll.h"
#include "win32/cstring.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// An information table as a list of entries of texts.
using QVInfoData = CArray<CStringArray>;

// ---- CStockAttr -------------------------------------------------------------------

class CStockAttr {
public:
    CStockAttr() = default;
    virtual ~CStockAttr() = default;

    BOOL IsBound() const { return m_data != nullptr; }

    // The symbol id ("2330.TW"); with bCodeOnly the code without its market ("2330").
    CString GetID(BOOL bCodeOnly = FALSE) const;
    // The id that the quote service reads the symbol under (for a continuous
    // futures month: the contract month it stands for).
    CString GetReadID() const;
    // The id of the next key of the quote library's chain of linked listings
    // (a continuous month links to its contract month, a contract month to
    // the same month of the product's sibling); empty at the chain's end.
    CString GetNextLinkedID() const;
    // The underlying or spot symbol of a derivative (empty when none).
    CString GetSpotID() const;
    CString GetName() const;
    CString GetCurrency() const;
    CString GetSubExchange() const;
    int GetSymbolType() const;
    int GetSubType() const;
    int GetExchID() const;
    int GetDecimalPt() const;
    BOOL IsMyID(const char* id) const;

    // Price texts. flag: QVFMT_SIGNED adds '+' to positive values.
    int GetPriceString(int value, CString& text, int flag = 0) const;
    int GetPriceChangeString(int value, int ref, CString& text, int flag = 0) const;
    // Ratio of value against ref in percent with two decimals ("1.25", "+1.25" with
    // QVFMT_SIGNED, "1.25%" with QVFMT_PERCENT); returns hundredths of a percent.
    int GetPriceChangeRatioString(int value, int ref, CString& text, int flag = 0) const;
    // A price difference against the underlying (a basis), in the symbol's
    // price units, as text with the symbol's decimals and its sign ("+12.50",
    // "-3", "0.00"); "--" when missing. Returns the value.
    int GetBaseDifString(int value, CString& text) const;
    int CalcPriceDiff(int a, int b) const;
    int CalcPriceRatio(int value, int ref) const;   // hundredths of a percent

    // Tick size at a price (price units); *pDecimals receives the decimals shown.
    // The average size of `volume` over `count` (orders or trades), in
    // hundredths; QV_MISSING when either is missing or the count is 0.
    static int CalcVolumeAverage(int volume, int count);
    int FindSpread(int price, int* pDecimals = nullptr) const;
    // Next valid price above / below. Variant 1 stops at the daily limit;
    // variant 2 gives QV_MISSING beyond it.
    int FindUpperPrice(int price) const;
    int FindLowerPrice(int price) const;
    int FindUpperPrice1(int price) const;
    int FindLowerPrice1(int price) const;
    int FindUpperPrice2(int price) const;
    int FindLowerPrice2(int price) const;
    // Whether a price is within the daily limits (always TRUE without limits).
    BOOL CheckUpperPrice(int price) const;
    BOOL CheckLowerPrice(int price) const;

    // Text of a static attribute field (code, name, names, industry, underlying ...).
    int GetFieldString(int fid, CString& text, int flag = 0) const;
    // Information field of the symbol (186 contract multiplier, 187 trading unit, 188 volume unit).
    BOOL GetStockInfoString(int field, CString& text) const;
    // Kind of the rows of a tick kind: 7 for futures and options (their trades carry
    // the trade date in field 535), 1 otherwise.
    int GetTickType(int kind) const;
    // Emerging-stock volume text of a value and a scale.
    CString GetEMGStockFormat(int value, double scale) const;
    // Quote attribute record and the length of the quote block of the symbol.
    BOOL GetQuoteAttrAndLength(QVQuoteAttr* attr, int* length) const;
    // Size in bytes of the quote attribute record of the symbol
    // (GetQuoteAttrAndLength); -1 for an attribute bound to no symbol.
    int GetHeaderSize() const;
    // Number of a symbol attribute: 183 shares of the underlying per unit (a
    // warrant's exercise ratio, 1 for an option), 186 contract multiplier, 187
    // trading unit, 188 volume unit, 210 strike price, 211 last trading date
    // (yyyymmdd). QV_MISSING_DBL when the symbol has no such attribute.
    double GetFieldValue(int fid) const;

    // Tables shared by all attributes (tick sizes); kept for the start-up sequence.
    static BOOL SetSpreadInfo();
    static void FreeSpreadInfo();
    static void DebugStart();

    const qv::SymbolData* GetData() const { return m_data.get(); }

protected:
    std::shared_ptr<qv::SymbolData> m_data;
};

// ---- CStockKey ----------------------------------------------------------------------

class CStockKey : public CStockAttr {
public:
    CStockKey();
    explicit CStockKey(const char* symbolId);   // Setup with the id
    ~CStockKey() override;
    CStockKey(const CStockKey&) = delete;
    CStockKey& operator=(const CStockKey&) = delete;

    // Binds the key to a symbol and subscribes it. The base attribute record
    // and version key are accepted as the callers pass them.
    BOOL Setup(const char* symbolId, int flag = 0, const void* baseAttr = nullptr, const char* versionKey = nullptr,
               int mode = 1);
    void Reset();                   // unbinds and unsubscribes
    // Error text of the last failed Setup ("unknown symbol ...").
    const CString& GetLastError() const { return m_lastError; }
    // The application id given to Setup (or SetupFixPage) as its version
    // key; empty when none was given.
    const char* GetAppID() const { return m_appId; }

    // ---- current quote ----
    int GetField(int fid) const;
    int GetFieldString(int fid, CString& text, int flag = 0) const;
    int GetFieldString(int fid, CString* text, int flag = 0) const { return text ? GetFieldString(fid, *text, flag) : GetField(fid); }
    double GetDoubleFieldString(int fid, CString& text, int flag = 0) const;
    BOOL IsQuoteValid() const;

    // ---- ticks ----
    int GetTickCurrentIndex(int kind) const;
    int GetTickField(int kind, int index, int fid) const;
    int GetTickFieldString(int kind, int index, int fid, CString& text, int flag = 0) const;

    // ---- what changed ----
    BOOL IsQuoteUpdated() const;
    BOOL IsTickUpdated(int kind) const;
    BOOL IsFieldUpdated(int fid) const;   // changed since the last UpdateQuote
    int GetTakenTickCount(int kind) const; // rows taken by the last UpdateTick
    BOOL UpdateQuote();
    BOOL UpdateOtherQuote();
    BOOL UpdateTick(int kind, int arg1 = 0, int arg2 = 0);
    BOOL UpdateNotsequenceTick(int kind);
    // Asks for a tick kind without taking its rows (what is new stays new for
    // the next UpdateTick). A subscribed symbol is served every kind, so this
    // only checks the kind: FALSE for an unbound key or a kind out of range.
    BOOL AddTickID(int kind);
    BOOL UpdateData(int type);
    BOOL ClearBuffer(int flag);
    BOOL UpdatePageupTickData(int kind, int firstRow, int count);
    // A relayed quote notification: non-zero when it concerns this key's symbol.
    int OnVDSDataNotify(WPARAM kind, LPARAM data);

    // ---- sessions and dates ----
    int GetTradeTime(int i) const;          // HHMMhhmm of section i, -1 past the last
    int GetTradingDate() const;
    int GetEndDate() const;
    int GetSegDate(int secs) const;          // calendar date of a second of the trade date
    // The trading sessions of the trade date in time order (as GetTradeTime,
    // a closing auction counted in), each with the calendar date it opens on
    // (a night session opens the evening before), its opening and its end as
    // HHMM. Returns the number of sessions; 0 for
    // an unbound key.
    struct SegParam {
        int date;
        int start;
        int end;
    };
    int GetSegDataParam(std::vector<SegParam>& out) const;

    // ---- stored data ----
    BOOL UpdateDBData(int kind, const char* text = "");
    int GetDBItemCount(int kind, const char* text = "") const;
    const CStringArray* GetDBItemStringArrayAt(int kind, int index, const char* text = "") const;
    int GetDBItemDateAt(int kind, int index, const char* text = "") const;
    int GetDBDataDate(int kind, const char* text = "") const;
    // Stored data delivered as one text, a block: kind 15 is the symbol's
    // basic attributes as an HTML body ("<body>...</body>"). UpdateDBData
    // (15) makes the block and announces it (notification 8) unless the key
    // holds it already (ClearBuffer and ReleaseDBData drop it); GetDBBlockData
    // gives it (made when not held yet): FALSE with an empty text for a kind
    // that is no block or an unbound key. ReleaseDBData frees what the key
    // holds of a kind (block or items); FALSE when it held nothing.
    BOOL GetDBBlockData(int kind, CString& text, const char* filter = "");
    BOOL ReleaseDBData(int kind, const char* filter = "");

    // ---- information tables (shared) ----
    static BOOL AddInfoData(int type);
    static BOOL RemoveInfoData(int type);
    static BOOL SetInfoData(int type);       // reloads a table
    static void FreeInfoData();
    static const CArray<CStringArray>* GetInfoArray(int type);
    // A copy of a table (loaded when not held yet): one entry of texts per
    // row. FALSE, with the list emptied, for a table the service does not have.
    static BOOL GetInfoData(int type, QVInfoData& out);
    // Row of a table whose first text equals code; cols limits the texts copied.
    static BOOL GetInfoStringArray(int type, const char* code, CStringArray& out, const char* symbolId = nullptr,
                                   int cols = 0);
    static BOOL SetExchInfo();
    static void FreeExchInfo();
    static const void* GetExchInfo(int* count);   // 184-byte exchange records
    static BOOL SetSymbolTypeInfo();
    static void FreeSymbolTypeInfo();
    static BOOL SetTADataInfo();
    static void FreeTADataInfo();

    // ---- extended attributes ----
    BOOL GetExtendAttr(int group, CString& text) const;
    BOOL GetExtAttrField(int group, const char* item, CString& value) const;
    BOOL GetExtAttrIntField(int group, const char* item, int& value) const;
    static BOOL ParseExtAttr(const char* text, const char* item, CString& value);

    // ---- fixed pages ----
    // Binds the key to a page symbol of the market's fixed pages ("0100.HK"
    // screens, "MKT01.FP" field pages) instead of a symbol; its one page is
    // page 0. FALSE with an error text for an empty or unknown page symbol.
    BOOL SetupFixPage(const char* pageSymbol, const char* versionKey = nullptr);
    BOOL IsFixPageKey() const { return m_fixPage >= 0; }
    // The key's extended attribute records: a page key's page record (type
    // 201), a symbol's attribute groups otherwise. The records stay the key's
    // until its next call. FALSE for an unbound key.
    BOOL ReadExtendAttr(const ExtendedAttr** records, int* count);
    // Fixed pages of the key, numbered from 0: a page key has one, a Hong
    // Kong stock its information lines, other symbols none.
    int GetFixPageAttrCount() const;
    BOOL GetFixPageAttr(int page, FixPageAttr* attr) const;
    // Subscribes a page: its member symbols are kept up to date and each
    // change of the page is announced by notification 24 (the page symbol,
    // the page number as 16 bits at byte 20, no row list: read the page
    // again). Adding a page already added changes nothing.
    BOOL AddFixPage(int page, int flag = 1);
    BOOL RemoveFixPage(int page);
    // `count` units of a page from unit `first` (cut at the page's end);
    // *out points at them until the key's next read. Returns the bytes
    // delivered, 0 for a page or first unit out of range.
    int ReadFixPageField(int page, int first, int count, const char** out);
    // Whether a page changed since this key last read it (TRUE before the
    // first read).
    BOOL IsFixPageUpdated(int page) const;

    // ---- history ----
    // Bars of a frequency ending at (date, time) (-1: the newest), skipping `skip`
    // newer bars, oldest first unless bOldestFirst is FALSE. The caller frees
    // *out with delete[]. Returns the number of bars.
    int GetNewHistData(int freq, int date, int time, int count, int skip, QVHistData** out, BOOL bOldestFirst = TRUE,
                       BOOL bWithToday = TRUE);
    int GetHistDataCount(int freq) const;
    int GetHistAckDate(int freq) const;
    // Shown volume units per unit of the history's volumes (1: the history
    // counts in the symbol's volume unit).
    int GetDBLotSize(int freq) const;
    // Newest `count` K bars (the caller frees the result with delete[]).
    QVHistData* GetNewKData(int freq, int date, int time, int skip, int count, BOOL bOldestFirst, BOOL bWithToday,
                            int* outCount);
    int GetNewTickData(int date, int time, int count, int skip, QVHistTick** out, BOOL bOldestFirst = TRUE,
                       BOOL bWithToday = TRUE);
    BOOL AddHistDataType(int freq);
    BOOL RemoveHistDataType(int freq);
    BOOL IsAdjustDataAvailable() const;
    BOOL IsServerSupport(int freq) const;
    static int beta_From(int freq, BOOL toChart = FALSE);

    // ---- server indicator data ----
    BOOL IsTADataTypeSupported(int type, int freq, int* format) const;
    // Records of a type (format 1-4: 16 to 40 bytes each) up to endDate (-1 newest);
    // the caller frees *out with delete[] on a char pointer.
    int GetNewTAData(int type, int freq, const char* text, int endDate, int count, void** out, int* format,
                     BOOL bOldestFirst = TRUE);
    BOOL AddTADataType(int type, int freq, const char* text);
    BOOL RemoveTADataType(int type, int freq, const char* text);

    // ---- one past day ----
    BOOL AddHistDailyDataRequest(int freq, int date);
    BOOL UpdateHistDailyData(int date);
    void ClearHistDailyData();
    int GetHistDailyField(int date, int fid) const;
    int GetHistDailyFieldString(int date, int fid, CString& text, int flag = 0) const;
    int GetHistDailyTickCount(int date, int kind) const;
    int GetHistDailyTickField(int date, int kind, int index, int fid) const;
    int GetHistDailyTickFieldString(int date, int kind, int index, int fid, CString& text, int flag = 0) const;
    int GetHistDailyTimeSection(int date, int i) const;
    // Rows of a tick kind of the past day loaded last (AddHistDailyDataRequest
    // or UpdateHistDailyData that succeeded); 0 when no day is loaded.
    int GetHistDailyTickCurrentIndex(int kind) const;

    // ---- copies, computed values ----
    // A private copy of another key's store (quote and ticks) for a worker thread.
    BOOL fnDupCopy(const CStockKey& source);
    int ModifyHKTickID(int kind) const;
    // Option and warrant values (fields 137-144) computed from the underlying's
    // price: params[0] is the volatility in percent (the underlying's field 219
    // when absent), params[1] the interest rate in percent (field 185). The
    // result is the value (QV_MISSING_DBL when it cannot be computed): greeks as
    // numbers, 141 the implied volatility as a fraction, 143 and 144 in the
    // option's currency units; the text shows it ("--" when missing).
    double GetOptFieldString(int fid, const std::vector<double>& params, CStockKey* underlying, CString& text,
                             int flag = 0);
    // Both also give the warrant indicators of CWarrantCalcEngine against the
    // symbol's own price: 261 gearing, 262 effective gearing, 263 break-even
    // price of the underlying, 264 premium (a fraction, the text in percent),
    // and the underlying's last price (268), change (269) and change ratio
    // (270, hundredths of a percent) from the underlying's quote, else from
    // the symbol's own record, as whole units of its last decimal. A warrant
    // takes three values as (volatility in percent, the underlying's price,
    // years left), the inputs of a warrant analysis.
    double GetWarrantFieldString(int fid, CStockKey* underlying, std::vector<double>* params, int calcFlag,
                                 CString& text);
    double GetOptInnerValueFieldString(CStockKey* underlying, CString& text);
    // Fields 114 (inner value) and 151 (time value) of an option or warrant,
    // priced against the key set by SetUpInnerValueStockKey, else against the
    // underlying's price in the option's own record.
    double GetOptValueText(int fid, CString& text) const;
    // Forgets minute bars computed from the ticks (a plain key keeps none).
    virtual void ClearMinTickCache() {}
    double GetOptTimeValueFieldString(CStockKey* underlying, CString& text);
    BOOL SetUpInnerValueStockKey(CStockKey* underlying);
    // The key linked by SetUpInnerValueStockKey (the underlying that derived
    // values are computed against); null when none is linked. Not owned.
    CStockKey* GetRelatedStockKey() const { return m_innerValueKey; }
    // The key of GetNextLinkedID, bound on first use and held by this key
    // until it is set up again; null at the chain's end or for an unknown id.
    CStockKey* GetNextLinkedKey();
    double GetStockValue() const;            // market value in hundred millions
    static BOOL IsShowStockValueFieldAsVol(int symbolType);
    BOOL GetServerStockInfoString(int field, CString& text) const;
    CString GetEMGStockTitleUnit() const;
    BOOL SetQuoteData(const QVQuoteAttr* attr, const void* data, int length, BOOL own);

    // ---- integers kept per symbol type and per symbol (user data folder) ----
    static BOOL fnSymbolTypeGetInt(int symbolType, const char* key, int& value);
    static BOOL fnSymbolTypeSetInt(int symbolType, const char* key, int value);
    static BOOL fnUpdateSymbolFile();
    BOOL fnStockDataGetInt(const char* key, int& value) const;
    BOOL fnStockDataSetInt(const char* key, int value);
    BOOL fnStockDataRemoveInt(const char* key);
    // Lists of texts and of integers kept per symbol under a key, in the
    // order they were added; fnUpdateStockFile writes them with the integers.
    BOOL fnStockDataArrayAddString(const char* key, const char* text);
    BOOL fnStockDataArrayAddInt(const char* key, int value);
    BOOL fnStockDataRemoveStringArray(const char* key);
    BOOL fnStockDataRemoveIntArray(const char* key);
    int fnStockDataGetSizeOfStringArray(const char* key) const;   // 0 when none
    int fnStockDataGetSizeOfIntArray(const char* key) const;
    BOOL fnStockDataGetStringFromArray(const char* key, int index, CString& text) const;
    BOOL fnStockDataGetIntFromArray(const char* key, int index, int& value) const;
    BOOL fnUpdateStockFile();

protected:
    BOOL Bind(std::shared_ptr<qv::SymbolData> data, BOOL subscribed);
    const qv::SymbolData* Data() const { return m_data.get(); }

private:
    struct DBCache {
        std::vector<qv::DBItem> items;
        int date = 0;
    };
    struct HistDay {
        std::unique_ptr<qv::SymbolData> data;
    };

    CString m_lastError;
    CString m_appId;
    bool m_subscribed = false;
    bool m_owned = false;                       // a private copy (fnDupCopy)
    uint64_t m_takenQuote = 0;
    std::array<uint32_t, QV_TICK_KIND_COUNT> m_takenTick{};
    std::array<int32_t, QV_TICK_KIND_COUNT> m_takenRows{};
    mutable std::map<std::pair<int, std::string>, DBCache> m_db;
    std::map<std::pair<int, std::string>, std::string> m_blocks;
    std::map<int, HistDay> m_histDays;
    int m_histDate = 0;                         // the past day loaded last
    CStockKey* m_innerValueKey = nullptr;
    std::unique_ptr<CStockKey> m_nextLinkedKey;
    struct FixPages;
    void DropFixPages();
    int m_fixPage = -1;                         // page of a page key (index in the market's pages)
    std::shared_ptr<FixPages> m_fix;            // pages read, added and announced
    friend struct FixPageAccess;
};

// ---- CTickReader ---------------------------------------------------------------------

// The rows of one tick kind of a key, read as GetTickCurrentIndex and
// GetTickField read them, with the series looked up once: Column finds a
// field's column once for all the rows read after it, Get reads a row of a
// column. Get gives QV_MISSING for a row out of range, a field the kind has
// not or a text field (Column -1), as GetTickField does. A reader holds the
// series of the moment it is made; it is made for one pass over the rows.
class CTickReader {
public:
    CTickReader() = default;
    CTickReader(const CStockKey& key, int kind) : m_series(key.GetData() ? key.GetData()->Ticks(kind) : nullptr) {}

    int Count() const { return m_series ? m_series->Count() : 0; }
    int Column(int fid) const {
        if (!m_series) return -1;
        const int c = m_series->Column(fid);
        return c < 0 || m_series->IsText(c) ? -1 : c;
    }
    int Get(int index, int column) const {
        if (!m_series || column < 0 || index < 0 || index >= m_series->Count()) return QV_MISSING;
        return m_series->Get(index, column);
    }
    int Field(int index, int fid) const { return Get(index, Column(fid)); }

private:
    const qv::TickSeries* m_series = nullptr;
};

// ---- CTAStockKey ---------------------------------------------------------------------

class CTAStockKey : public CStockKey {
public:
    CTAStockKey() = default;
    explicit CTAStockKey(const char* symbolId) : CStockKey(symbolId) {}

    // Minute bars of the trade date at a minute frequency (one-minute bars merged).
    BOOL UpdateMinTickData(int freq);
    const std::vector<QVMinTick>& GetMinTickData(int freq);
    // The library keeps the records; *out stays valid until the next call.
    int GetNewMinTickData(int kind, int freq, QVMinTick** out, BOOL update = TRUE);
    // The minute bars of every frequency are computed again when next asked.
    void ClearMinTickCache() override {
        m_minTicks.clear();
        m_newMin.clear();
    }
    // Minute values of some fields of a tick kind; the caller frees *out with delete[].
    int GetNewTAMinTickData(int kind, int count, const int* fids, int nfids, int freq, void** out);

    // The newest value of server indicator data computed from the live quote.
    BOOL GetInstant_InOut(TAData_2* rec, int kind);
    BOOL GetInstant_OpenBidAsk(TAData_2* rec, BOOL open);
    BOOL GetInstant_BidAsk(TAData_3* rec);
    BOOL GetInstant_AvgBidAsk(TAData_2* rec);
    BOOL GetInstant_AvgTrade(TAData_1* rec);
    BOOL GetInstant_OI(TAData_1* rec);
    BOOL GetInstant_BasDif(TAData_1* rec);
    BOOL GetInstant_InnerValue(TAData_1* rec);
    BOOL GetInstant_TimeValue(TAData_1* rec);
    BOOL GetInstant_Volatility(TAData_1* rec);
    BOOL GetInstant_Delta(TAData_1* rec);
    BOOL GetInstant_Gamma(TAData_1* rec);
    BOOL GetInstant_Theta(TAData_1* rec);
    BOOL GetInstant_Vega(TAData_1* rec);
    BOOL GetInstant_Rho(TAData_1* rec);
    BOOL GetInstant_TheoryPrice(TAData_1* rec);
    BOOL GetInstant_ProbVolatility(TAData_1* rec);
    BOOL GetInstant_VolatilityImply(TAData_1* rec);
    BOOL GetInstant_ProbVolatilityImply(TAData_1* rec);
    BOOL GetInstant_RatioVol(TAData_1* rec);
    BOOL GetInstant_OIPC(TAData_1* rec);
    BOOL GetInstant_StockValue(TAData_1* rec);

private:
    BOOL OptionValue(int fid, TAData_1* rec);
    std::map<int, std::vector<QVMinTick>> m_minTicks;
    std::vector<QVMinTick> m_newMin;
};

// ---- CStaticKey ----------------------------------------------------------------------

// Reads of a symbol that nobody subscribed: the quote at the time of the call.
class CStaticKey {
public:
    static int GetFieldString(const char* symbolId, int fid, CString& text, int flag = 0);
    static BOOL GetExtAttrField(const char* symbolId, int group, const char* item, CString& value);
};

// ---- CStockkeyPoolMgr ------------------------------------------------------------------

class CStockkeyPoolMgr;

// Quote notifications of one symbol, whose record opens with the symbol's id
// (up to 19 bytes): a pool gives them to its key of that id only. Other kinds
// concern every key or none.
inline bool QVIsSymbolNotify(int kind) {
    switch (kind) {
    case VDS_QUOTE: case VDS_QUOTE_TICK: case VDS_TICK: case VDS_TICK_RELOAD:
    case VDS_DB_DATA: case VDS_BAR_DATA: case VDS_HIST_DAY:
        return true;
    default:
        return false;
    }
}

// What a relay keeps of the ids of the pools bound to it
// (CStockkeyPoolMgr::BindRelay): a bound pool tells it of every id it takes in
// and lets go, as the pool changes, and that it ends. The ids are the pool's
// own (its keys' symbol ids).
class CStockkeyPoolRelay {
public:
    virtual void OnPoolIdAdded(CStockkeyPoolMgr* pool, std::string_view id) = 0;
    virtual void OnPoolIdRemoved(CStockkeyPoolMgr* pool, std::string_view id) = 0;
    // The pool ends: all its ids go.
    virtual void OnPoolEnded(CStockkeyPoolMgr* pool) = 0;

protected:
    ~CStockkeyPoolRelay() = default;
};

// The keys of one window, by symbol id (ids compare without regard to case).
class CStockkeyPoolMgr {
public:
    explicit CStockkeyPoolMgr(int flag = 0);
    ~CStockkeyPoolMgr();
    CStockkeyPoolMgr(const CStockkeyPoolMgr&) = delete;
    CStockkeyPoolMgr& operator=(const CStockkeyPoolMgr&) = delete;

    BOOL Init(const char* name);
    const CString& GetName() const { return m_name; }

    BOOL AddPoolStockKey(const char* id, bool bReplace = false, bool bSubscribe = true, bool bUpdate = true);
    CStockKey* GetPoolStockKey(const char* id) const;
    // Takes a key the caller set up (a chart key keeping minute bars, say)
    // into the pool under its symbol id, in place of a key of that id; the
    // pool owns it from then on. Null (and the key freed) without an id.
    CStockKey* AdoptPoolStockKey(std::unique_ptr<CStockKey> key);
    CStockKey* GetPoolStockKey(std::string_view id) const;
    // The pool's key of a symbol id (blanks around it ignored); null when the
    // pool has none.
    CStockKey* Search(const char* id) const;
    BOOL DelPoolStockKey(const char* id);
    BOOL DelPoolStockKey(CStockKey* key);
    void ClearPoolStockKey();
    int GetPoolCount() const { return static_cast<int>(m_keys.size()); }

    // Subscribes a comma-joined list of ids; returns a list handle (0 when none of
    // the ids is known).
    int AddQuoteListWithData(const char* ids, bool bSubscribe = true, bool bWithTicks = false, bool bUpdate = true);
    BOOL UpdateQuoteListWithData(int handle, const char* ids, bool bSubscribe = true, bool bWithTicks = false);
    BOOL RemoveQuoteListWithData(int handle);
    BOOL UpdateStocksData(int kind, const char* ids);

    // Passes a quote notification to the keys it concerns; returns the key of the
    // notification's symbol (null when none of the pool's keys is concerned).
    CStockKey* DoVDSDataNotify(WPARAM kind, LPARAM data);

    // The relay the pool tells of its ids (null: none). The relay calls it
    // (CStockMgr::AddNotifyPool): binding tells it every id held, and it is
    // told nothing when it unbinds the pool itself.
    void BindRelay(CStockkeyPoolRelay* relay);
    CStockkeyPoolRelay* GetRelay() const { return m_relay; }
    // The ids the pool holds, in no order (its keys' symbol ids).
    std::vector<std::string> GetPoolIds() const;

private:
    struct IdHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const noexcept;
    };
    struct IdEqual {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const noexcept;
    };
    struct Entry {
        std::unique_ptr<CStockKey> key;
        int lists = 0;          // quote lists holding the key
        bool single = false;    // added by AddPoolStockKey
    };
    CStockKey* Add(std::string_view id, bool fromList, bool* added);
    void DropFromList(std::string_view id);

    // The keys by the hash of their ids for the notifications (FindForNotify):
    // one bit of 256 for each key's hash, and an open-addressed index of the
    // hashes, made again after the keys change.
    // The id is kept in the slot (ids are short), so that the answer needs
    // no read of the key's map node.
    struct FastSlot {
        size_t hash = 0;
        CStockKey* key = nullptr;
        const std::string* id = nullptr;   // the id when it does not fit in `text`
        uint8_t length = 0;
        char text[23] = {};
    };
    CStockKey* FindForNotify(std::string_view id);
    void RebuildFastIndex();
    void KeepFastIndex();
    std::vector<FastSlot> m_fast;
    uint64_t m_idBits[4] = {};
    bool m_fastStale = true;

    // Every change of the keys goes through these two, which tell the relay.
    using KeyMap = std::unordered_map<std::string, Entry, IdHash, IdEqual>;
    KeyMap::iterator Insert(std::string id, Entry entry);
    void Erase(KeyMap::iterator it);

    CString m_name;
    CStockkeyPoolRelay* m_relay = nullptr;
    KeyMap m_keys;
    std::map<int, std::vector<std::string>> m_lists;
    int m_nextHandle = 1;
};
