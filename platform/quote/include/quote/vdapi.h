#pragma once
// The quote service (qvQuoteObj, qvQuoteProxy, qvQuoteService): start-up and
// shut-down, the real-time and database connections, symbols and their
// records, quote subscriptions, news, background processing, timer events and
// the server clock. The service runs in this process on the market set with
// VDSetMarket (quote/market.h); connecting (VDRTConnect) starts the flow of
// data.
//
// Notifications: the service posts message 1124 (WM_QUOTE_NOTIFY) to the
// window given to VDSInit with the kind in wParam and a handle in lParam;
// VDGetNotify turns the handle into the record (docs/quote-catalogue.md).
// A host without windows sets a callback instead (VDSetNotifyCallback).
//
// Record blocks that the calls return (`void** records`) are the caller's:
// free them with VDFree (or delete[] on a char pointer).
#include "qvstock/qvdefs.h"
#include "win32/afxcoll.h"
#include "win32/cstring.h"
#include "win32/types.h"

#include <cstdint>

namespace market {
class Clock;
}

// Connection information of VDRTConnect.
struct VDRTConnectInfo {
    const char* pushHost = "";
    const char* pullHost = "";
    int port = 0;
    int dataMode = 0;          // 0 auto, 1 streaming, 2 pulling, 3 HTTP auto
    int rtVersion = 0;
    int detectTime = 30;
    const char* version = "";
    int reserved = 0;
    const char* connectText = "";
};

// ---- start-up and shut-down ----------------------------------------------------------
BOOL VDInit(HINSTANCE instance, const char* programFolder, const char* text1, const char* text2);
// Handles a command line: *handled is set when the command line was meant for
// the service (it is not). Returns TRUE to go on with the start-up.
BOOL VDProcessCmdLine(const char* commandLine, BOOL* handled, int* result);
BOOL VDInitData(const char* dataSet, const char* appId, const char* region);
BOOL VDRegisterClassFactory();
BOOL VDSInit(HWND notifyWnd, int mode, const char* appId, const char* text, int flags);
BOOL VDSetAuth(const char* vdKey, const char* exchanges, const char* news, const char* apps);
void VDSFini();
void VDFiniData();
void VDFini();

// ---- connections --------------------------------------------------------------------------
BOOL VDDBConnect(const char* server);
BOOL VDDBDisconnect();
BOOL VDRTConnect(const VDRTConnectInfo* info);
BOOL VDRTDisconnect();
BOOL VDRTSetEcho(int echo);
BOOL VDRTSetNoDelay(int noDelay);
BOOL VDRTSetEchoPeriod(int seconds);
BOOL VDRTSetMonitorSymbol(const char* symbols);
int VDRTGetPullState();                 // 0 streaming, 1 pulling, -1 not connected
BOOL VDServerOK();
BOOL VDAddExchange(int exchId);
BOOL VDRemoveExchange(int exchId);
BOOL VDSetPullFreq(int exchId, int seconds);
// The record of a notification handle; *code receives the kind (VDS_INVALID
// when the record is gone). Returns FALSE for an unknown handle.
BOOL VDGetNotify(LPARAM handle, void** record, int* code, WPARAM kind);

// Counters of the real-time flow since the service started: *first the
// notifications delivered, *second the data frames received (each pump that
// brought new data to a subscribed symbol), *third the notifications read
// after their record was gone; *lastFrameTime the time of the last data frame
// in seconds since 1970 (0 before the first). Any pointer may be null.
BOOL VDGetFrameSummary(int* first, int* second, int* third, int64_t* lastFrameTime);

// ---- exchange rights ------------------------------------------------------------------------
// The exchanges granted to the user, "exchange:level" items joined by ";" (the
// exchange as its id or code, "1:1;4:1;12:68"): VDSetExch for history and
// stored data, VDRTSetExch for real-time data. A symbol of an exchange not
// granted gets no data of that kind and a clear error. Until a call sets them
// every exchange is granted; an empty text grants none. A malformed text or an
// unknown exchange is refused and leaves the rights as they were.
BOOL VDSetExch(const char* exchanges);
BOOL VDRTSetExch(const char* exchanges);

// ---- server clock ----------------------------------------------------------------------------
int VDGetServerDate();                  // yyyymmdd
int VDGetServerTime();                  // hhmmss
BOOL VDSetServerTime(int date, int time);   // moves the simulated clock (test clock only)

// ---- symbols ------------------------------------------------------------------------------------
// Exchange records (QVExchRecord, 184 bytes each).
BOOL VDGetExch(void** records, int* count, int flag);
// Base attribute records (QVBaseAttr, 940 bytes) of a comma-joined list of ids
// or of a group key ("#<group type>,<group id>"). FALSE when an id is unknown.
BOOL VDGetBaseAttrs(const char* text, void** records, int* count, int flag);
// Symbol records (SymbolInfo, 94 bytes) of a comma-joined list of ids.
BOOL VDGetSymbolInfos(const char* text, void** records, int* count);
// Symbols whose code or name starts with (or, for names, contains) the text.
BOOL VDFindSymbol(const char* text, void** records, int* count, int exchId, int option);
BOOL VDFindSymbol2(const char* text, const char* exchText, void** records, int* count, int maxCount, int option);
// The symbol id of an exchange code (exchId -1: any exchange); buffer of 20 bytes.
BOOL VDGetTarvelID(int exchId, const char* code, char* buffer);
// Symbol records (SymbolInfo) of every symbol whose exchange code is `code`
// (exchId -1: any exchange). FALSE when none has it.
BOOL VDEX2TarvelID2(int exchId, const char* code, void** records, int* count);
// The code a symbol is ordered by at its exchange (a continuous futures month
// gives the month contract it stands for today); buffer of `size` bytes.
// FALSE, with an empty buffer, for an unknown symbol or one that is not traded
// (indexes, currency rates).
BOOL VDGetTradeID(const char* id, char* buffer, int size);
// The symbol record (SymbolInfo, 94 bytes) of a symbol that can be traded;
// FALSE for an unknown symbol or one that is not traded.
BOOL VDGetTradeSymbolInfo2(const char* id, void* record);
// Groups (GroupInfo, 72 bytes) of a group type below a parent group id (empty: top).
BOOL VDFindSymbolGroup(int groupType, const char* parentId, const char* reserved, void** records, int* count);
// The groups a symbol belongs to (GroupInfo records): each group that has a
// sub-group holding the symbol comes as a header (hasSubGroups 1) followed by
// those sub-groups as its items (hasSubGroups 0). `info2` and `info3` are the
// symbol's information texts the group query may be narrowed by; this market
// keys its groups by the symbol alone. An unknown symbol has no groups.
BOOL VDFindSymbolGroup(const char* symbolId, const char* info2, const char* info3, void** records, int* count);
// Sub-groups (GroupInfo) of a group: `group` is a group id, or a group type
// as a bare number ("1") for the top groups of that type; `name` is the
// group's caption as the caller has it (not needed to find it). A type with no
// groups gives an empty list; an unknown group id is an error.
BOOL VDGetSubGroup(const char* group, const char* name, void** records, int* count);
// Symbols of a group (SymbolInfo records).
BOOL VDGetGroupSymbol(const char* groupId, const char* name, void** records, int* count, int flag);
// Extended attributes of ids: records of 130 bytes, a 16-bit group and 128 bytes of text.
BOOL VDGetExtendAttr(const char* ids, int group, void** records, int* count);
// Symbols related to one: kind 1 underlying, 2 derivatives, 3 same industry,
// 4 index members, 5 futures of an index, 6 options of the product, 7 the
// other listings (other months of a futures product, the futures on a market
// index).
BOOL VDGetSymbolRelation(const char* id, int kind, void** records, int* count);
// Benchmark records of a symbol: its market index and industry index (SymbolInfo + int32 value, 100 bytes).
BOOL VDGetSymbolBenchmark(const char* id, void** records, int* count);

// ---- symbol handles ---------------------------------------------------------------------------------
// A handle on one symbol (the id may be blank padded); 0 when unknown. Each
// handle is given back with VDReleaseSymbol.
int VDGetSymbol(const char* id);
BOOL VDReleaseSymbol(int handle);
// Ids related to the symbol by a kind of VDGetSymbolRelation, as 19-character
// blank-padded codes.
BOOL VDGetSymbolRelationID(int handle, int kind, void** codes, int* count);
// Every extended attribute of one symbol: records of a 16-bit group and 128
// bytes of text ("V1=...;V2=...").
BOOL VDGetExtendedAttr(const char* id, void** records, int* count);

// The index (oldest 0, counted as the history of the frequency counts its bars)
// of the bar whose period holds date1/time1 (hhmmss, calendar date of the
// moment), or else of the first bar after it that is not after date2/time2;
// -1 (with the last error set) when there is none. `handle` is of VDGetSymbol.
int VDGetDataIndexByDate(int handle, int freq, int date1, int time1, int date2, int time2, const char* appId);

// ---- HTML data channels ------------------------------------------------------------------------
// A channel is named by three texts (at most 19, 16 and 256 characters). The
// simulated market serves [<symbol id>][QUOTE][] (the symbol's last price),
// [MARKET][SUMMARY][] (the main indexes) and [NEWS][<provider>][] (the
// provider's latest headlines today), each as an HTML fragment. A registered
// channel whose data change is announced by notification 39 (VDS_HTML_DATA:
// the three names at bytes 0, 20 and 37). Registrations are counted.
inline constexpr int VDS_HTML_DATA = 39;
BOOL VDAddHtmlData(const char* name1, const char* name2, const char* name3, int flag);
BOOL VDRemoveHtmlData(const char* name1, const char* name2, const char* name3);
// Forgets what the channel last delivered, so that its next reading is fresh
// and its next change announced as such.
BOOL VDClearHtmlData(const char* name1, const char* name2, const char* name3);
// The channel's data now: *buffer (the caller's, VDFree) of *length bytes.
BOOL VDGetHtmlData(const char* name1, const char* name2, const char* name3, void** buffer, int* length,
                   const char* appId);
// Information table `type` as an XML document whose root's first child holds
// the table as an HTML page: *buffer (the caller's, VDFree) of *length bytes.
// FALSE for an unknown type.
BOOL VDGetInfoData(int type, void** buffer, int* length);

// ---- quote subscriptions --------------------------------------------------------------------------
// Subscribes a comma-joined list of ids; returns a handle (0: none known).
int VDAddQuote(const char* ids, int flags, int mode);
BOOL VDUpdateQuote(int handle, const char* ids, int flags, int mode);
BOOL VDRemoveQuote(int handle, int flags, int mode);
// Fills a block of entries (19-byte id, 96-byte quote attributes, L bytes of
// quote) for `count` entries; the quote is four 32-bit values: trade date,
// last time, last price, total volume.
BOOL VDGetQuote(void* block, int length, int count, const char* versionKey);

// ---- news ------------------------------------------------------------------------------------------
// Providers (QVNewsProvider) and categories (QVNewsCategory).
BOOL VDGetNewsProviderInfos(void** records, int* count);
BOOL VDGetNewsCategoryInfos(void** records, int* count);
// Subscribes a provider: its new headlines arrive as notification 18 (a
// QVNewsNotify), a new day as 17.
BOOL VDAddNews(const QVNewsProvider* provider);
BOOL VDRemoveNews(const QVNewsProvider* provider);
// The provider's day streams (QVNewsDay), oldest first, the running day last.
BOOL VDGetNewsSymbolInfos(const QVNewsProvider* provider, void** days, int* count);
// A handle on one day stream (0 when there is none); given back with
// VDReleaseNewsSymbol.
int VDGetNewsSymbol(const QVNewsDay* day, const char* date);
BOOL VDReleaseNewsSymbol(int handle);
// Fills up to `count` caller's records with the stream's headlines from serial
// `firstSerial` on and returns how many; their arrays become the caller's.
int VDGetNewsHeadline(int handle, QVNewsHeadline* records, int firstSerial, int count, const char* appId);
// The body of one headline; `extra` receives its related symbol ids.
BOOL VDGetNewsDetail(int handle, int serial, CString& text, CString& extra, const char* appId);
// Headlines of one symbol: a handle for VDGetStockNewsHeadline (0 when none).
int VDGetStockNewsSymbol(const char* symbol, const char* text2, int count);
BOOL VDGetStockNewsHeadline(int handle, const char* versionKey, void** records, int* count);
BOOL VDGetStockNewsDetail(int handle, const char* key1, const char* key2, int serial, const char* appId,
                          CString& text);
BOOL VDClearStockNewsHeadline(int handle, int flag);
BOOL VDReleaseStockNewsSymbol(int handle);
// Delivers the news of a provider again (every provider for an empty code):
// a synchronisation notice follows, as after a connect.
BOOL VDUpdateNews(const char* provider);

// ---- background processing ---------------------------------------------------------------------------
// Loads the quotes of every symbol of a list in the background; progress
// arrives as notification kind 26. *handle receives the request handle.
BOOL VDBackProcAllItems(const char* ids, int* handle);
BOOL VDBackProcAbort(int handle);

// ---- timer events ------------------------------------------------------------------------------------
using VDTimerProc = void (*)(void* context, int id);
int VDAddTimerEvent(int milliseconds, VDTimerProc proc, void* context);
BOOL VDRemoveTimerEvent(int id);

// ---- reference-data refresh ----------------------------------------------------------------------------
// The service's copies of reference data are refreshed between VDRefreshBegin
// and VDRefreshEnd (one refresh open at a time), from a worker thread while the
// owning thread keeps pumping; each part refreshed is announced at the next
// pump (exchanges by notification 31 per exchange, information tables by 11 per
// table, tick sizes by 15, an exchange's symbols by 1, groups by 13). A call
// returns when its work is done or, after VDRefreshAbort from another thread,
// with what was done by then (FALSE when that is not all).
inline constexpr unsigned VDREFRESH_EXCHANGES = 0x10000;   // setting data: exchanges and calendars
inline constexpr unsigned VDREFRESH_TICK_SIZES = 0x20000;  // setting data: tick-size tables
inline constexpr unsigned VDREFRESH_INFO = 0x80000;        // setting data: information tables
inline constexpr unsigned VDREFRESH_SYMBOLS = 0x400000;    // symbols of an exchange (id in the low 16 bits)
inline constexpr unsigned VDREFRESH_GROUPS = 0x800000;     // group data
BOOL VDRefreshBegin(const char* dbServer, const char* key, const char* text);
// *done receives the kinds of `kinds` that were refreshed.
BOOL VDRefreshSetting(unsigned kinds, unsigned* done, int mode);
// Refreshes the symbols of each exchange of `exchIds`; `done` receives the ids
// done, in order.
BOOL VDRefreshSymbol(const CUIntArray& exchIds, CUIntArray& done, int mode1, int mode2);
BOOL VDRefreshGroup(unsigned kinds, unsigned* done, int mode, const char* param);
BOOL VDRefreshEnd();
BOOL VDRefreshAbort();

// ---- background history downloads ---------------------------------------------------------------------
// An object lists the symbols of one kind (symbol type) of an exchange, limited
// to the sub types of `subTypes` ("1,2"; empty: all); *count receives how many.
// Item VDBACKHIST_BARS downloads the bars of `freq`, items 11, 12, 14, 15, 16,
// 22 and 59 the server indicator data of that type (by day, week or month).
// VDBackHistExec(object, i) fetches symbol i: the days since its last download
// (a first download takes about a year of day-based data, 20 days of minute
// data, the last day of ticks); it may run on a worker thread, and
// VDBackHistAbort from another thread makes it return FALSE.
inline constexpr int VDBACKHIST_BARS = 1;
BOOL VDNewBackHistObj(int exchId, int symbolKind, int item, int freq, const char* text, int* object, int* count,
                      const char* subTypes);
BOOL VDBackHistExec(int object, int index);
BOOL VDReleaseBackHistObj(int exchId, int symbolKind, int item, int freq, const char* text, int object);
BOOL VDBackHistAbort(int object);

// ---- this implementation -------------------------------------------------------------------------------
// Frees a record block returned by the service.
void VDFree(void* records);
// Receives the notifications instead of a window (hosts and tests without windows).
using VDNotifyCallback = void (*)(void* context, UINT message, WPARAM kind, LPARAM handle);
void VDSetNotifyCallback(VDNotifyCallback callback, void* context);
// The clock of the service and its market (null: the machine's clock;
// market/exchangetime.h). The market itself is set with VDSetMarket
// (quote/market.h) before VDInitData.
void VDSetClock(market::Clock* clock);
// Advances the service to the clock's time and delivers the notifications that
// result; returns how many were delivered. The host calls it on the thread that
// owns the quote layer (a timer of the notify window does when there is one).
int VDPump();
// Text of the last error of a call on this thread ("unknown symbol ...").
const char* VDLastError();
