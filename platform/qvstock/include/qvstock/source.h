#pragma once
// Where the quote data library gets its data: the quote service registers
// itself as the source (qvquote does at VDInit). The source owns the symbol
// stores and answers the history, stored-data and table requests of the keys.
// Every call is made on the thread that owns the quote layer.
#include "qvstock/store.h"
#include "win32/afxcoll.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// One item of stored data: its texts and its date (yyyymmdd, 0 when none).
struct DBItem {
    CStringArray texts;
    int date = 0;
};

// A fixed page the source publishes: a screen of characters (`text`: `rows`
// lines of `columns` characters) or a page of fields (`rows` fields of at most
// `columns` bytes) shown through the HTML template of its information type.
// Its member symbols' quotes fill it.
struct FixPageDef {
    std::string symbol;        // page symbol: "0100.HK", "MKT01.FP"
    std::string title;
    bool text = false;
    int columns = 0;
    int rows = 0;
    int infoType = -1;         // field page: information type of its template (-1 none)
    std::vector<std::string> members;
};

// One line of a text page or one field of a field page, with its mark: 1
// rising (shown red), 2 falling (green), 0 neither.
struct FixPageLine {
    std::string text;
    int mark = 0;
};

// What the source knows of a listed company.
struct CompanyFacts {
    int founded = 0;           // yyyymmdd
    int listed = 0;            // yyyymmdd
    std::string chairman;
    std::string city;
    std::string business;
};

class IQuoteSource {
public:
    virtual ~IQuoteSource() = default;

    // ---- symbols ----
    // The store of a symbol, subscribed (reference counted): null for an
    // unknown symbol. Release gives the subscription back.
    virtual std::shared_ptr<SymbolData> Acquire(std::string_view id) = 0;
    virtual void Release(SymbolData* data) = 0;
    // Static attributes without subscribing (false for an unknown symbol).
    virtual bool Describe(std::string_view id, SymbolStatic* out) = 0;

    // ---- dates ----
    virtual int TradingDate(const SymbolData& data) = 0;     // trade date of the data held
    virtual int EndDate(const SymbolData& data) = 0;         // trade date while the day trades, else QV_MISSING
    virtual int ServerDate() = 0;                            // yyyymmdd
    virtual int ServerTime() = 0;                            // hhmmss
    virtual int64_t ServerEpochMs() = 0;

    // ---- history (oldest first) ----
    virtual int HistCount(const SymbolData& data, int freq) = 0;
    virtual int HistAckDate(const SymbolData& data, int freq) = 0;
    // Bars that end at (endDate, endTime) (-1: the newest), after skipping
    // `skip` newer bars; at most `count`.
    virtual int HistBars(const SymbolData& data, int freq, int endDate, int endTime, int count, int skip,
                         std::vector<QVHistData>& out) = 0;
    virtual int HistTicks(const SymbolData& data, int date, int count, int skip, std::vector<QVHistTick>& out) = 0;
    // One-minute bars of a trade date (the current date: so far).
    virtual int DayMinutes(const SymbolData& data, int date, std::vector<QVMinTick>& out) = 0;
    // Server indicator data: record size code 1-4 and one record per date.
    virtual bool TASupported(const SymbolData& data, int type, int freq, int* format) = 0;
    virtual int TARecords(const SymbolData& data, int type, int freq, std::string_view text, int endDate, int count,
                          std::vector<double>& values, std::vector<int>& dates, int* format) = 0;
    // A past trade date: its closing quote and its trades.
    virtual bool PastDay(const SymbolData& data, int date, SymbolData& out) = 0;

    // ---- stored data, tables, attributes ----
    virtual bool DBData(const SymbolData& data, int kind, std::string_view text, std::vector<DBItem>& items,
                        int* date) = 0;
    virtual bool InfoTable(int type, std::vector<CStringArray>& rows) = 0;
    // Whether the symbol's history has ex-dividend or ex-rights days, so that
    // its adjusted bars differ from the traded ones.
    virtual bool HasAdjustments(const SymbolData& data) { (void)data; return false; }
    virtual void Exchanges(std::vector<QVExchRecord>& out) = 0;

    // ---- fixed pages and company facts ----
    // The fixed pages; a page is named by its index in this list.
    virtual const std::vector<FixPageDef>& FixPages() = 0;
    // A page's lines or fields from its members' stores, in member order.
    virtual std::vector<FixPageLine> RenderFixPage(int index, const std::vector<const SymbolData*>& members) = 0;
    // The information lines of a symbol (fixed-size texts); none for most symbols.
    virtual std::vector<std::string> InfoPages(const SymbolStatic& st) = 0;
    // The facts of a listed company (false when the source has none).
    virtual bool CompanyFactsOf(std::string_view id, std::string_view industry, CompanyFacts* out) = 0;

    // ---- requests that are answered by a notification ----
    // Queues a notification of a kind with a symbol record (kinds 6, 8, 10, 42)
    // or with a 16-bit value (kinds 11, 13, 14).
    virtual void QueueSymbolNotify(int kind, const SymbolData& data, int value16, int date) = 0;
    virtual void QueueValueNotify(int kind, int value16) = 0;
};

// The registered source (null before the quote service starts).
IQuoteSource* GetQuoteSource();
void SetQuoteSource(IQuoteSource* source);

} // namespace qv
