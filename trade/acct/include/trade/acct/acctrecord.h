#pragma once
// The record model of the account-query report windows: the customer's order,
// fill, cancel and change events read from the message service's fixed-width
// records, kept per stream (stock; futures and options) without duplicates,
// grouped by order number into orders with their fills, and turned into the
// display lines of the fill rows. The statistics and merged fills are in
// trade/acct/acctstats.h, the account-query answers in trade/acct/acctanswers.h.
//
// Prices of the records are kept in the record's own integer units
// (hundredths for stocks, thousandths for futures and options) beside the
// shown price (`Price` = units / divisor); amounts are exact integer products
// of quantity and units, divided once when shown.
//
// CReportNoticeQuery reads one stream of the message service into a model:
// queries from the continuation mark, pushes and answers.
//
// Everything runs on the user-interface thread.
#include "qvnotice/qvnotice.h"
#include "win32/cstring.h"

#include <cstdint>
#include <ctime>
#include <memory>
#include <unordered_set>
#include <string>
#include <vector>

struct TradeMergerData;
struct BSStatisticsData;
struct FinanceDetailData;
struct FXOPTOIPair;
struct StoreItemData;

// Markets of the records.
enum : int {
    ACCT_MARKET_TWSTOCK = 0,
    ACCT_MARKET_FUTURES = 1,
    ACCT_MARKET_OPTIONS = 2,
    ACCT_MARKET_OPTCOMBO = 3,
    ACCT_MARKET_HKSTOCK = 4,
    ACCT_MARKET_EMERGING = 5,
    ACCT_MARKET_FUTSPREAD = 6,
    ACCT_MARKET_NONE = 99,
};
// Event kinds, order statuses.
enum : int { ACCT_KIND_ORDER = 1, ACCT_KIND_FILL = 4, ACCT_KIND_CANCEL = 32, ACCT_KIND_CHANGE = 64 };
enum : int { ACCT_STATUS_PENDING = 500, ACCT_STATUS_PARTLY = 501, ACCT_STATUS_FILLED = 502 };

// One order event of the message service, or one display line of a fill row.
struct AuthMatchData {
    int Kind = 1;            // 1 order, 4 fill, 32 cancel, 64 change
    CString AuthNo;          // order number
    CString Symbol;          // stock code, or the first leg
    int CreditKind = 0;      // 0 cash, 5 margin purchase, 6 short sale
    int Side = 'N';          // 'B', 'S', 'N'
    int TradeClass = 999;
    int PriceType = 0;       // 4: market-price futures/options order
    int CodeChar = ' ';
    int Condition = 4;
    int Qty = 0;
    int FilledQty = 0;
    int Qty2 = 0;
    int CumQty = 0;
    int Market = 99;
    double Price = 0;        // PriceUnits / the market's divisor
    double FillPrice = 0;
    double Amount = 0;       // stock fill: Qty x Price
    time_t Time = 0;
    time_t FillTime = 0;
    CString NoteChar;
    int SeqNo = 0;
    int ChangeCode = 0;      // 0 order, 1 cancel, 2 quantity change, 3 price change
    int Status = 0;          // after grouping: 0, 500, 501, 502
    CString Leg2Symbol;
    int Leg1Side = 'N';
    int Leg2Side = 'N';
    double Leg1Price = 0;
    double Leg2Price = 0;
    int FillAmount = 0;      // display line: price x quantity, truncated
    int Spare = 0;
    std::vector<AuthMatchData> SubLines;

    // The price in the record's units and the units' divisor (1 when the
    // market has none); AmountUnits = Qty x PriceUnits for a stock fill.
    std::int64_t PriceUnits = 0;
    std::int64_t AmountUnits = 0;
    std::int64_t FillPriceUnits = 0;
    int Divisor = 1;
};

// The continuation mark of a stream (trade date, last sequence number,
// generation).
struct MsgContinueMark {
    std::int32_t Values[3] = {0, 0, 0};
    void Reset() { Values[0] = Values[1] = Values[2] = 0; }
};

// One fill line of an order.
struct MatchFillRow {
    double Price = 0;
    int Qty = 0;
    int Side = 'N';
    time_t Time = 0;
    int Amount = 0;
    int CumQty = 0;
    std::int64_t PriceUnits = 0;
};

// One order with its fills.
struct AuthArrangeData {
    int CumQty = -1;
    AuthMatchData Order;
    std::vector<AuthMatchData> Fills;
    std::vector<int> FillQtys;
    std::vector<double> LegPrices;

    // The group is taken by value: a caller done with it moves it in.
    void Build(std::vector<AuthMatchData> group, bool merge);
    int GetFillRowCount() const { return static_cast<int>(FillQtys.size()); }
    bool GetFillRow(int index, MatchFillRow& out) const;
};

// Summary values of the account answers.
struct ReportSummary {
    int Status = -1;
    char Flag = ' ';
    double Value1 = 0, Value2 = 0, Value3 = 0, Value4 = 0, Value5 = 0, Value6 = 0, Value7 = 0;
};
struct ReportQuerySummary {
    double QueryValue1 = 0, QueryValue2 = 0, QueryValue3 = 0, QueryValue4 = 0;
    double QueryValue5 = 0, QueryValue6 = 0, QueryValue7 = 0, QueryValue8 = 0;
};

using AuthMatchList = std::vector<AuthMatchData>;
using AuthArrangeList = std::vector<AuthArrangeData>;
using FinanceDetailList = std::vector<std::shared_ptr<FinanceDetailData>>;
using OIPairList = std::vector<std::shared_ptr<FXOPTOIPair>>;
using StoreItemList = std::vector<std::shared_ptr<StoreItemData>>;

// Which open-interest list an answer goes to.
enum OIListKind : int { OI_HOLD = 0 /* "Q030" */, OI_DETAIL = 1 /* "Q050" */, OI_OFFSET = 2 /* "Q020" */ };

class CReportRecordModel {
public:
    CReportRecordModel();
    virtual ~CReportRecordModel();
    CReportRecordModel(const CReportRecordModel&) = delete;
    CReportRecordModel& operator=(const CReportRecordModel&) = delete;

    // ---- shared operations ----
    static int GetPriceDivisor(int market);
    // Trading-unit size: the symbol library's for a Taiwan stock of a class
    // other than 1 (1 when the library has no size for it), else 1.
    static int GetLotSize(int market, int tradeClass, const char* symbol);
    static int GetMarketOfSymbol(const char* symbolId);
    static time_t MakeTime(int yyyymmdd, int hhmmss);
    // Decodes one "10" or "11" record of `length` bytes; false for a record
    // that is not one, is shorter than its layout or has an unknown event.
    static bool DecodeMessageRecord(const char* record, int length, AuthMatchData& out);
    static CString MakeRecordKey(const AuthMatchData& rec);
    // Record comparison of a sort order (1, 3, 5, 8, 9, 10): <0, 0, >0.
    static int CompareRecords(const AuthMatchData& a, const AuthMatchData& b, int order);
    static void SortRecords(AuthMatchList& list, int order);
    static void CopySortedRecords(const AuthMatchList& source, bool fillsOnly, int order, AuthMatchList& out);
    static bool BuildArrangeList(const AuthMatchList& source, int groupOrder, bool merge, AuthArrangeList& out);

    // ---- message records ----
    // Reads the answer's records and adds them: 1 when read, 0 when the
    // records cannot be read (nothing changes).
    int LoadMessages(IMSGData* answer);
    // The same from a block of `count` records of `length` bytes each.
    int LoadRecords(const char* records, int count, int length);
    // Adds one decoded record unless its list holds an equal one; whether added.
    bool AddRecord(const AuthMatchData& rec);
    void ClearStock();
    void ClearFutOpt();
    void SetMark(const MsgContinueMark& mark, int index);
    void GetMark(int index, MsgContinueMark& out) const;
    void ResetMark(int index);
    void GetSortedStockFills(int order, AuthMatchList& out) const;
    // Builds StockArrange (or FutOptArrange with `futures`); null on failure.
    AuthArrangeList* ArrangeByAuthNo(int groupOrder, bool futures, bool merge);
    static bool MakeDisplayRecord(const AuthArrangeData& arrangement, AuthMatchData& out);

    // ---- statistics and merged fills (trade/acct/acctstats.h) ----
    bool CalcBSStatistics(BSStatisticsData& out) const;
    std::vector<TradeMergerData>& BuildTradeMerger(bool byClass);
    void ClearTradeMerger();

    // ---- account-query answers (trade/acct/acctanswers.h) ----
    void ResetSummary();
    void ClearQuerySummary();
    // One summary record of `length` bytes; 0 for a null pointer or a record
    // shorter than the layout of the type (refused and logged), else 1.
    int SetSummaryValues(const void* data, int type, int length);
    // "F023" records of `length` bytes each; a null pointer empties the list
    // and gives 0, as does a record length shorter than the layout (logged).
    int LoadFinanceDetails(const void* records, int count, const char* code, int length);
    void ClearFinanceDetails();
    const FinanceDetailList& GetSortedFinanceDetails();
    int LoadOIRecords(OIListKind list, const void* records, int count, int length);
    void ClearOIHold();
    void ClearOIDetail();
    void ClearOIOffset();
    const OIPairList& GetOIHold() const { return OIHoldList; }
    const OIPairList& GetOIDetail() const { return OIDetailList; }
    const OIPairList& GetOIOffset() const { return OIOffsetList; }

    // ---- inventory lines (trade/acct/acctinventory.h) ----
    // `count` "F011" records of `length` bytes: 1 when applied; a null
    // pointer empties the lines and gives 0, as does a short record length.
    int LoadInventory(const void* records, int count, int length);
    void ClearInventory();
    // The answer's balance date (yyyymmdd, 0 for none).
    void SetBalanceDate(int yyyymmdd);
    // The lines with the day's orders added (an order of a symbol without a
    // line gets one when it has a fill, or always with `allOrders`), sorted
    // by symbol and derived; kept in StoreList.
    const StoreItemList& BuildStoreList(bool allOrders);

    ReportSummary Summary;
    FinanceDetailList FinanceDetails;
    time_t BalanceDate = 0;
    ReportQuerySummary QuerySummary;
    AuthMatchList StockRecords;
    AuthArrangeList StockArrange;
    std::vector<TradeMergerData> TradeMerger;
    MsgContinueMark StockMark;
    AuthMatchList FutOptRecords;
    AuthArrangeList FutOptArrange;
    MsgContinueMark FutOptMark;
    FinanceDetailList SortedFinance;
    OIPairList OIHoldList, OIDetailList, OIOffsetList;
    StoreItemList InventoryItems;
    StoreItemList StoreList;

private:
    std::unordered_set<std::string> m_stockKeys, m_futOptKeys;
};

// One message-service stream read into a record model (mark index 0 the
// stock stream, 1 the futures and options stream). A push of event 2 or 3
// sends a query from the model's mark unless one is outstanding; events 1
// and 4 start the stream again; an answer is merged into the model. A
// refused send or a failed answer clears the outstanding flag, so the next
// push sends again.
class CReportNoticeQuery {
public:
    explicit CReportNoticeQuery(int markIndex = 0);
    ~CReportNoticeQuery();  // cancels, then releases what it holds
    CReportNoticeQuery(const CReportNoticeQuery&) = delete;
    CReportNoticeQuery& operator=(const CReportNoticeQuery&) = delete;

    // The stream: message id (at most 8 characters) and key (at most 16);
    // false, and nothing kept, for an empty or over-long text.
    bool SetStream(const char* msgId, const char* msgKey);
    const char* GetMsgId() const { return m_param.msgId; }
    const char* GetMsgKey() const { return m_param.msgKey; }
    DWORD GetHandle() const { return m_handle; }
    bool IsOutstanding() const { return m_outstanding; }
    const MSGParamQuery& GetParam() const { return m_param; }

    // A push (1144) of the stream `msgId`/`msgKey`: events 2 and 3 query
    // from the mark, 1 and 4 start again (Requery). Whether a query was sent.
    bool OnNoticePush(int event, const char* msgId, const char* msgKey, CReportRecordModel& model);
    // Starts the stream again: the model's records of this stream and its
    // mark are emptied, the held copy dropped, and everything asked for.
    bool Requery(CReportRecordModel& model);
    // The model's mark of this stream copied into the query key.
    void CopyMark(const CReportRecordModel& model);
    // A query answer (1164): false when it is not this query's. `loaded`
    // tells whether the model changed (a full answer emptied it, or records
    // were merged), so the report is to be rebuilt from it.
    bool OnNoticeAnswer(WPARAM wParam, LPARAM lParam, CReportRecordModel& model, bool* loaded = nullptr);
    // A successful answer into the model: a full answer ("1") empties this
    // stream's records and mark first; the records are merged, and only when
    // they could be read does the mark move on to the answer's header (else
    // the next query asks for them again). Whether the model changed.
    bool ReadAnswer(IMSGData& answer, CReportRecordModel& model) const;
    // Cancels what is outstanding and forgets it and the stream: message id,
    // key and mark are zeroed (the record model is the caller's to empty).
    void Clear();

private:
    bool Send(CReportRecordModel& model);
    void EmptyModel(CReportRecordModel& model) const;

    int m_index;
    MSGParamQuery m_param{};
    DWORD m_handle = 0;
    bool m_outstanding = false;
};
