// The quote service calls.
#include "quote/vdapi.h"
#include "quote/market.h"

#include "service.h"
#include "win32/winuser.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <shared_mutex>
#include <strings.h>
#include <thread>
#include <type_traits>

namespace qvq {
namespace {

// Holds the state behind the VD calls: one service at a time, plus the handle tables that live
// beside it. The market factory, clock and callback are kept here so that they can be set before a
// service exists; VDInitData passes them on when it makes one. VDFiniData drops the service and
// the tables together, because the indexes and dates held in the tables mean something only to
// that service.
struct Globals {
    std::unique_ptr<QuoteService> service;
    MarketFactory makeMarket;             // VDSetMarket
    market::Clock* clock = nullptr;
    bool initialised = false;
    std::string appId;
    std::string lastError;
    HWND timerWnd = nullptr;
    VDNotifyCallback callback = nullptr;
    void* callbackContext = nullptr;
    struct StockNews {
        // items and dates run in parallel: dates[i] is the day of items[i] as a number, which
        // VDGetStockNewsDetail needs to fetch the text. Fill and clear them together.
        std::vector<QVStockNews> items;
        std::vector<int> dates;
        int symbol = -1;
        int start = 0;   // the day the listing went back from
    };
    std::map<int, StockNews> stockNews;
    // Handles count from 1 because the calls that issue them return 0 for failure. The same holds
    // for nextNewsStream and nextSymbol.
    int nextStockNews = 1;
    struct NewsStream {
        std::string provider;
        int date;
    };
    std::map<int, NewsStream> newsStreams;
    int nextNewsStream = 1;
    std::map<int, int> symbols;           // symbol handles: instrument index
    int nextSymbol = 1;
    std::thread::id owner;                // the thread that owns the quote layer
};

// The function-local static is built on first use, so any VD call may come first, even one made
// while other static objects are being set up.
Globals& G() {
    static Globals g;
    return g;
}

// History downloads run on workers' threads: each holds this shared while it
// runs, and closing the service aborts them and waits for them to return
// before the service goes.
std::shared_mutex& BackHistGate() {
    // A VDBackHistExec holds this shared, so several downloads can run side by side; VDFiniData
    // takes it exclusively. A thread already inside VDBackHistExec must not call VDFiniData, since
    // it would wait for a lock that it holds itself.
    static std::shared_mutex gate;
    return gate;
}

// VDSInit starts the timer and VDSFini stops it by this id, so both must use the same value.
constexpr UINT_PTR kPumpTimer = 0x5D51;

// Windows calls this when the notify window's thread dispatches the timer message, so the pump
// runs on that thread and pauses while its message loop is blocked.
void CALLBACK PumpTimer(HWND, UINT, UINT_PTR, DWORD) { VDPump(); }

// The last error of a call made on another thread than the owner's (refresh
// and history downloads run on workers).
thread_local std::string workerError;

// The owner is set by the VDInitData call that opens the service. Until then owner is the empty
// thread id, which equals no running thread, so each thread counts as a worker and finds its
// errors in its own workerError.
bool OnOwner() { return std::this_thread::get_id() == G().owner; }

// Keeps the error text for VDLastError and always returns false, so a caller can write "return
// Fail(...)" whether it returns bool or BOOL. Calls that return a handle or an index call it first
// and then return 0 or -1 themselves.
bool Fail(const std::string& text) {
    // The thread is tested before the service, so a worker's error never writes to the service's
    // lastError, which the owner may be reading. VDLastError chooses in the same order; change the
    // two together.
    if (!OnOwner()) workerError = text;
    else if (G().service) G().service->lastError = text;
    else G().lastError = text;
    return false;
}

// Copies records into a block that the caller owns and releases with VDFree. The block is
// allocated as a char array because VDFree deletes it as one, and the copy is by bytes, so T must
// be a plain record. An empty list gives a null block and a count of 0, which the calls here still
// report as success.
template <class T>
void* Hand(const std::vector<T>& records, int* count) {
    if (count) *count = static_cast<int>(records.size());
    if (records.empty()) return nullptr;
    char* block = new char[sizeof(T) * records.size()];
    std::memcpy(block, records.data(), sizeof(T) * records.size());
    return block;
}

// Called ahead of any use of G().service, which is null before VDInitData and after VDFiniData. It
// also sets the error, so callers just return their failure value.
bool Ready() {
    if (!G().service) return Fail("the quote service is not initialised");
    return true;
}

// The instrument index of one symbol id; a clear error for none or an unknown one.
int FindOne(const char* id) {
    // Null and empty ids are caught here, before Find. The service is used without a check, so
    // callers must have passed Ready first.
    if (!id || !*id) {
        Fail("no symbol given");
        return -1;
    }
    int idx = G().service->Find(id);
    if (idx < 0) Fail(std::string("unknown symbol \"") + id + "\"");
    return idx;
}

// Ids of a list text: comma-joined ids, or "#<group type>,<group id>".
bool ResolveIds(const char* text, std::vector<int>& out) {
    QuoteService& s = *G().service;
    // The list is emptied before the first check, so a failed call never leaves ids of an earlier
    // one; a failure halfway can leave the ids resolved up to there.
    out.clear();
    if (!text || !*text) return Fail("no symbol given");
    // For a text such as "#3,ABC" only the part after the first comma, "ABC", is looked up; the
    // group type before it is not compared. Without a comma there is no id to look up and the text
    // is refused.
    if (text[0] == '#') {
        const char* comma = std::strchr(text, ',');
        const Group* g = comma ? s.FindGroup(comma + 1) : nullptr;
        if (!g) return Fail(std::string("unknown group \"") + text + "\"");
        out = g->members;
        return true;
    }
    for (const std::string& id : SplitIds(text)) {
        int idx = s.Find(id);
        // An id that is no instrument may still be an alert. An alert travels in the same list as
        // kAlertBase - alert, so whoever receives these indexes has to tell the two ranges apart.
        if (idx < 0) {
            int alert = s.Exchange().FindAlert(id);
            if (alert >= 0) idx = QuoteService::kAlertBase - alert;
        }
        // Tests for -1 itself and not for any negative number, so that an alert's index passes
        // even when it is below zero. One unknown id fails the whole list.
        if (idx == -1) return Fail("unknown symbol \"" + id + "\"");
        out.push_back(idx);
    }
    return true;
}

// One record per symbol of a list text (ResolveIds), filled by `fill`.
template <class T, class Fill>
BOOL SymbolRecords(const char* text, void** records, int* count, Fill fill) {
    // The outputs are cleared before anything can fail, so after a FALSE the caller sees a null
    // block and a count of 0 and has nothing to free.
    if (records) *records = nullptr;
    if (count) *count = 0;
    if (!Ready()) return FALSE;
    if (!records || !count) return Fail("no place for the records");
    static_assert(std::is_trivially_copyable_v<T>);
    std::vector<int> ids;
    if (!ResolveIds(text, ids)) return FALSE;
    // A group without members is a success with no records; records stays null.
    if (ids.empty()) return TRUE;
    // filled in the block handed out (freed by VDFree), no copy of a whole table
    char* block = new char[sizeof(T) * ids.size()];
    std::memset(block, 0, sizeof(T) * ids.size());
    T* out = reinterpret_cast<T*>(block);
    // Record i belongs to id i of the list, duplicates included, so callers can match records to
    // their ids by position. Placement new starts each record's life in the raw block before fill
    // writes to it.
    for (size_t i = 0; i < ids.size(); ++i) fill(ids[i], *new (out + i) T);
    *records = block;
    *count = static_cast<int>(ids.size());
    return TRUE;
}

} // namespace

// The pointer stays owned by the globals: it is null while no service is open and dangles once
// VDFiniData has run, so fetch it anew instead of keeping it.
QuoteService* Service() { return G().service.get(); }

} // namespace qvq

using namespace qvq;

// ---- start-up and shut-down --------------------------------------------------------------------

BOOL VDInit(HINSTANCE instance, const char* programFolder, const char* text1, const char* text2) {
    (void)instance;
    (void)programFolder;
    (void)text1;
    (void)text2;
    // Only sets the flag that VDInitData and VDRegisterClassFactory ask for; the service itself is
    // made in VDInitData.
    G().initialised = true;
    return TRUE;
}

// Reports the command line as not handled, with result 0, and still succeeds, so the program goes
// on to treat its arguments itself.
BOOL VDProcessCmdLine(const char* commandLine, BOOL* handled, int* result) {
    (void)commandLine;
    if (handled) *handled = FALSE;
    if (result) *result = 0;
    return TRUE;
}

// Opens the service. VDInit must have run and VDSetMarket must have given a factory. A repeated
// call while the service is open changes the stored appId and leaves the service, its owner and
// its state alone.
BOOL VDInitData(const char* dataSet, const char* appId, const char* region) {
    (void)dataSet;
    (void)region;
    if (!G().initialised) return Fail("VDInit has not run");
    G().appId = appId ? appId : "";
    if (!G().service) {
        if (!G().makeMarket) return Fail("no market is set for the quote service (VDSetMarket)");
        // The service is built in a local and moved into the globals only after HasMarket agrees,
        // so a failure leaves no half-open service and the call can be tried again.
        auto service = std::make_unique<QuoteService>(G().makeMarket, G().clock);
        if (!service->HasMarket()) return Fail("the quote service's market could not be made");
        // The calling thread becomes the owner, which decides where Fail and VDLastError keep
        // their text from now on. Call this from the thread that will read the errors.
        G().owner = std::this_thread::get_id();
        G().service = std::move(service);
        // A callback set by VDSetNotifyCallback before the service existed is handed over here;
        // without this it would never reach the service.
        G().service->callback = G().callback;
        G().service->callbackContext = G().callbackContext;
        // Makes this service the quote source that code outside this API reads through qv.
        // VDFiniData takes it back before the service is destroyed.
        qv::SetQuoteSource(G().service.get());
    }
    return TRUE;
}

BOOL VDRegisterClassFactory() { return G().initialised ? TRUE : FALSE; }

// Attaches the notify window, opening the service first when VDInitData has not been called.
// VDInit is still required, since VDInitData checks for it.
BOOL VDSInit(HWND notifyWnd, int mode, const char* appId, const char* text, int flags) {
    (void)mode;
    (void)text;
    (void)flags;
    if (!G().service && !VDInitData("", appId, "")) return FALSE;
    QuoteService& s = *G().service;
    s.notifyWnd = notifyWnd;
    if (notifyWnd && IsWindow(notifyWnd)) {
        // the wall-clock pace of the program: a pump on the notify window's thread
        if (SetTimer(notifyWnd, kPumpTimer, 100, PumpTimer)) G().timerWnd = notifyWnd;
    }
    return TRUE;
}

BOOL VDSetAuth(const char* vdKey, const char* exchanges, const char* news, const char* apps) {
    (void)vdKey;
    (void)exchanges;
    (void)news;
    (void)apps;
    return Ready() ? TRUE : FALSE;
}

// Undoes VDSInit but keeps the service open, so another VDSInit can attach a new window. Calling
// it twice, or with nothing attached, does nothing.
void VDSFini() {
    if (G().timerWnd) {
        // The window may have been destroyed already, and its timers with it; KillTimer is called
        // only while it still exists.
        if (IsWindow(G().timerWnd)) KillTimer(G().timerWnd, kPumpTimer);
        G().timerWnd = nullptr;
    }
    if (G().service) G().service->notifyWnd = nullptr;
}

// Closes the service. VDInit's flag stays set, so VDInitData can open a new service afterwards;
// VDFini clears the flag too.
void VDFiniData() {
    // The abort has to come before the lock: the lock waits for running downloads to return, and
    // without the abort it would wait for them to run to their end.
    if (G().service) G().service->AbortAllBackHist();
    // Held until the function returns. A VDBackHistExec that starts meanwhile waits at the gate,
    // then finds no service in Ready and fails instead of using one that is being destroyed.
    const std::unique_lock<std::shared_mutex> drained(BackHistGate());
    // Runs while the service still exists, because it clears the service's notifyWnd; it also
    // stops the timer from pumping during the rest.
    VDSFini();
    // The source is withdrawn only if it is still this service, so a source installed by someone
    // else in the meantime stays in place.
    if (qv::GetQuoteSource() == G().service.get()) qv::SetQuoteSource(nullptr);
    G().service.reset();
    // The tables go, but the next-handle counters keep counting. A handle left over from the old
    // service is therefore reported as unknown and does not match one issued later.
    G().stockNews.clear();
    G().newsStreams.clear();
    G().symbols.clear();
}

void VDFini() {
    VDFiniData();
    G().initialised = false;
}

// ---- connections ----------------------------------------------------------------------------------

BOOL VDDBConnect(const char* server) {
    (void)server;
    if (!Ready()) return FALSE;
    G().service->dbConnected = true;
    return TRUE;
}

BOOL VDDBDisconnect() {
    if (!Ready()) return FALSE;
    G().service->dbConnected = false;
    return TRUE;
}

// Marks the link as up and queues two notices, the connect state first and then the news
// synchronisation. Both are only queued here. For example dataMode 2 gives pullState 1 and
// VDCONN_UP_PULL, 3 gives 0 and VDCONN_UP_HTTP, and any other mode gives 0 and VDCONN_UP.
BOOL VDRTConnect(const VDRTConnectInfo* info) {
    if (!Ready()) return FALSE;
    if (!info) return Fail("no connection information");
    QuoteService& s = *G().service;
    s.rtConnected = true;
    s.pullState = info->dataMode == 2 ? 1 : 0;
    s.QueueConnectState(info->dataMode == 2 ? VDCONN_UP_PULL : (info->dataMode == 3 ? VDCONN_UP_HTTP : VDCONN_UP));
    // the news providers are to be synchronised (all of them: no provider code)
    char none[8] = {};
    s.QueueRecord(VDS_NEWS_SYNC, none, sizeof none);
    return TRUE;
}

BOOL VDRTDisconnect() {
    if (!Ready()) return FALSE;
    QuoteService& s = *G().service;
    // The notice is queued only when the link was up, so a second disconnect succeeds without
    // telling the program again. The test has to come before rtConnected is cleared.
    if (s.rtConnected) s.QueueConnectState(VDCONN_DOWN);
    s.rtConnected = false;
    // -1 is also what VDRTGetPullState returns without a service, so callers see one value for
    // "not connected" in both cases.
    s.pullState = -1;
    return TRUE;
}

// These link settings are accepted and their values dropped; the answer only says whether the
// service is open.
BOOL VDRTSetEcho(int) { return Ready() ? TRUE : FALSE; }
BOOL VDRTSetNoDelay(int) { return Ready() ? TRUE : FALSE; }
BOOL VDRTSetEchoPeriod(int) { return Ready() ? TRUE : FALSE; }
BOOL VDRTSetMonitorSymbol(const char*) { return Ready() ? TRUE : FALSE; }
int VDRTGetPullState() { return G().service ? G().service->pullState : -1; }
BOOL VDServerOK() { return G().service && G().service->rtConnected ? TRUE : FALSE; }

// Nothing is added: the call succeeds when the service lists the exchange and fails otherwise.
// VDRemoveExchange and VDSetPullFreq use it as their check that the exchange exists.
BOOL VDAddExchange(int exchId) {
    if (!Ready()) return FALSE;
    std::vector<QVExchRecord> ex;
    G().service->Exchanges(ex);
    for (const QVExchRecord& e : ex)
        if (e.exchId == exchId) return TRUE;
    return Fail("unknown exchange " + std::to_string(exchId));
}

BOOL VDRemoveExchange(int exchId) { return VDAddExchange(exchId); }
BOOL VDSetPullFreq(int exchId, int seconds) { return seconds >= 0 ? VDAddExchange(exchId) : FALSE; }

// Fetches the record behind a handle that came with a notification. The service looks the handle
// up, and a handle it does not know is an error.
BOOL VDGetNotify(LPARAM handle, void** record, int* code, WPARAM kind) {
    (void)kind;
    if (!Ready()) return FALSE;
    return G().service->GetRecord(handle, record, code) ? TRUE : Fail("a notification handle never issued");
}

BOOL VDGetFrameSummary(int* first, int* second, int* third, int64_t* lastFrameTime) {
    if (!Ready()) return FALSE;
    const QuoteService& s = *G().service;
    // The counters are 64 bits wide and the outputs are int, so a larger count stays at INT32_MAX
    // instead of wrapping to a negative number.
    auto clip = [](int64_t v) { return static_cast<int>(std::min<int64_t>(v, INT32_MAX)); };
    if (first) *first = clip(s.notesDelivered);
    if (second) *second = clip(s.framesReceived);
    if (third) *third = clip(s.recordsLost);
    // The service keeps milliseconds; the caller gets whole seconds, rounded down.
    if (lastFrameTime) *lastFrameTime = s.lastFrameMs / 1000;
    return TRUE;
}

// ---- exchange rights ---------------------------------------------------------------------------------

BOOL VDSetExch(const char* exchanges) {
    if (!Ready()) return FALSE;
    return G().service->SetRights(exchanges, false) ? TRUE : FALSE;
}

BOOL VDRTSetExch(const char* exchanges) {
    if (!Ready()) return FALSE;
    return G().service->SetRights(exchanges, true) ? TRUE : FALSE;
}

// ---- server clock -----------------------------------------------------------------------------------

int VDGetServerDate() { return G().service ? G().service->ServerDate() : 0; }
int VDGetServerTime() { return G().service ? G().service->ServerTime() : 0; }

BOOL VDSetServerTime(int date, int time) {
    if (!Ready()) return FALSE;
    // (-1, -1): forget the server time after the machine's clock was set. The
    // service's time is read afresh from its clock on every call, so nothing
    // is held to forget.
    if (date == -1 && time == -1) return TRUE;
    // The cast gives null both for no clock at all and for a clock of another kind, so only a
    // ManualClock handed in through VDSetClock can be set.
    auto* manual = dynamic_cast<market::ManualClock*>(G().clock);
    if (!manual) return Fail("the server clock follows the machine's clock");
    if (!market::IsValidDate(date) || time < 0 || time > 235959) return Fail("invalid date or time");
    // The time comes as hhmmss and is turned into seconds of the day. 93015 gives 93015 / 10000 =
    // 9 hours, 930 % 100 = 30 minutes and 15 seconds: 32400 + 1800 + 15 = 34215.
    manual->Set(market::ExchangeMs(date, time / 10000 * 3600 + time / 100 % 100 * 60 + time % 100));
    // Queued after the clock is set, so whoever handles the notice reads the new time. The record
    // carries no data; the time is read from the service.
    G().service->QueueRecord(VDS_SERVER_TIME, nullptr, 0);
    return TRUE;
}

// ---- symbols ---------------------------------------------------------------------------------------

BOOL VDGetExch(void** records, int* count, int flag) {
    (void)flag;
    if (!Ready()) return FALSE;
    if (!records || !count) return Fail("no place for the records");
    std::vector<QVExchRecord> ex;
    G().service->Exchanges(ex);
    *records = Hand(ex, count);
    return TRUE;
}

BOOL VDGetBaseAttrs(const char* text, void** records, int* count, int flag) {
    (void)flag;
    // The record type picks the layout and the size, and SymbolRecords does the rest: checks, list
    // text, block and count. The lambda needs no captures because it reaches the service through
    // G().
    return SymbolRecords<QVBaseAttr>(text, records, count,
                                     [](int index, QVBaseAttr& out) { G().service->FillBaseAttr(index, out); });
}

BOOL VDGetSymbolInfos(const char* text, void** records, int* count) {
    return SymbolRecords<SymbolInfo>(text, records, count,
                                     [](int index, SymbolInfo& out) { G().service->FillInfo(index, out); });
}

BOOL VDFindSymbol(const char* text, void** records, int* count, int exchId, int option) {
    // The text made by to_string is a temporary that lasts until the whole call has returned, so
    // its c_str() may be passed on. Do not split it off into a const char* variable of its own. An
    // exchId of 0 or less searches all exchanges.
    return VDFindSymbol2(text, exchId > 0 ? std::to_string(exchId).c_str() : "", records, count, 0, option);
}

// Searches the whole instrument table in table order. Finding nothing is a success with no
// records, while an empty search text is an error. A maxCount of 0 or less means no limit.
BOOL VDFindSymbol2(const char* text, const char* exchText, void** records, int* count, int maxCount, int option) {
    (void)option;
    if (records) *records = nullptr;
    if (count) *count = 0;
    if (!Ready()) return FALSE;
    if (!records || !count) return Fail("no place for the records");
    if (!text || !*text) return Fail("nothing to search for");
    int exch = exchText && *exchText ? std::atoi(exchText) : 0;
    std::string needle(text);
    std::string upper = Upper(needle);
    std::vector<SymbolInfo> out;
    const auto& all = G().service->Exchange().Instruments();
    for (size_t i = 0; i < all.size(); ++i) {
        const market::Instrument& in = all[i];
        if (exch > 0 && in.exch != exch) continue;
        std::string code = Upper(in.code);
        // A hit is a code that starts with the text in any case, or a name that contains it
        // exactly as typed. "23" finds code 2330 but not 1234. compare stops at the end of a code
        // shorter than the text, so such a code simply does not match.
        bool hit = code.compare(0, upper.size(), upper) == 0 || in.name.find(needle) != std::string::npos;
        if (!hit) continue;
        SymbolInfo si;
        // The position in Instruments() is the instrument index that FillInfo and the symbol
        // handles use, which is why these loops count instead of running over the elements.
        G().service->FillInfo(static_cast<int>(i), si);
        out.push_back(si);
        if (maxCount > 0 && static_cast<int>(out.size()) >= maxCount) break;
    }
    *records = Hand(out, count);
    return TRUE;
}

// Accepts a code or a full id in any case and writes the full id of the first match in table
// order. With an exchId of 0 or less a code listed on two exchanges gives the earlier entry;
// VDEX2TarvelID2 returns them all.
BOOL VDGetTarvelID(int exchId, const char* code, char* buffer) {
    if (!Ready()) return FALSE;
    if (!buffer) return Fail("no place for the id");
    buffer[0] = '\0';
    if (!code || !*code) return Fail("no symbol given");
    const auto& all = G().service->Exchange().Instruments();
    for (const market::Instrument& in : all) {
        if (exchId > 0 && in.exch != exchId) continue;
        if (strcasecmp(in.code.c_str(), code) == 0 || strcasecmp(in.id.c_str(), code) == 0) {
            // The call has no size argument: the buffer must hold 20 bytes, 19 characters and the
            // terminator. A longer id is cut.
            std::snprintf(buffer, 20, "%s", in.id.c_str());
            return TRUE;
        }
    }
    return Fail(std::string("unknown code \"") + code + "\"");
}

BOOL VDEX2TarvelID2(int exchId, const char* code, void** records, int* count) {
    if (records) *records = nullptr;
    if (count) *count = 0;
    if (!Ready()) return FALSE;
    if (!records || !count) return Fail("no place for the records");
    if (!code || !*code) return Fail("no symbol given");
    QuoteService& s = *G().service;
    const auto& all = s.Exchange().Instruments();
    std::vector<SymbolInfo> out;
    for (size_t i = 0; i < all.size(); ++i) {
        if (exchId > 0 && all[i].exch != exchId) continue;
        if (strcasecmp(all[i].code.c_str(), code) != 0) continue;
        SymbolInfo si;
        s.FillInfo(static_cast<int>(i), si);
        out.push_back(si);
    }
    // Unlike the search calls, this one names an exact code, so no match is an error and not an
    // empty list.
    if (out.empty()) return Fail(std::string("unknown code \"") + code + "\"");
    *records = Hand(out, count);
    return TRUE;
}

namespace qvq {
namespace {

// The instrument that orders of a symbol go to: itself, or for a continuous
// futures month the month contract of the server's trade date; -1 (with the
// error set) for a symbol that is not traded.
int TradedInstrument(int idx) {
    QuoteService& s = *G().service;
    const market::Instrument& in = s.Exchange().At(idx);
    // These kinds are quotes without a contract of their own to order, so they are refused by name
    // before the contract lookup.
    if (in.kind == market::Kind::Index || in.kind == market::Kind::Fx || in.kind == market::Kind::Rate) {
        Fail("\"" + in.id + "\" is not traded");
        return -1;
    }
    if (in.kind == market::Kind::Spread) {
        Fail("\"" + in.id + "\" is traded as its two month contracts");
        return -1;
    }
    // A negative rollRank marks an instrument that is its own contract; only the others need the
    // lookup by date.
    if (in.rollRank < 0) return idx;
    // The trade date comes from the exchange at the server's time and not from the calendar day,
    // since the two need not agree; the current contract depends on it.
    int date = s.Exchange().TradeDateAt(idx, s.ServerEpochMs());
    int current = s.Exchange().CurrentContract(idx, date);
    if (current < 0) Fail("\"" + in.id + "\" has no month contract on " + std::to_string(date));
    return current;
}

} // namespace
} // namespace qvq

// Gives the code under which orders for the symbol go. The buffer is emptied before the other
// checks, so the caller holds an empty text after most failures instead of an old id.
BOOL VDGetTradeID(const char* id, char* buffer, int size) {
    if (buffer && size > 0) buffer[0] = '\0';
    if (!Ready()) return FALSE;
    if (!buffer || size <= 0) return Fail("no place for the id");
    int idx = FindOne(id);
    if (idx < 0) return FALSE;
    int traded = TradedInstrument(idx);
    if (traded < 0) return FALSE;
    const std::string& code = G().service->Exchange().At(traded).code;
    // The terminator needs a place too: a code of 5 characters fits from size 6 on. A code that
    // does not fit is refused and never cut, since a shortened code could name another contract.
    if (static_cast<int>(code.size()) >= size) return Fail("the buffer is too small for the trade id");
    std::memcpy(buffer, code.c_str(), code.size() + 1);
    return TRUE;
}

BOOL VDGetTradeSymbolInfo2(const char* id, void* record) {
    if (!Ready()) return FALSE;
    if (!record) return Fail("no place for the record");
    int idx = FindOne(id);
    if (idx < 0) return FALSE;
    // Used only as a check that the symbol can be traded. The record then describes the symbol
    // that was asked for, so a continuous month is described as itself and not as its current
    // contract.
    if (TradedInstrument(idx) < 0) return FALSE;
    SymbolInfo si;
    G().service->FillInfo(idx, si);
    // The caller's record must have room for a whole SymbolInfo; no size is passed in to check
    // against.
    std::memcpy(record, &si, sizeof si);
    return TRUE;
}

// The records of the groups directly under `parent` (of kind `type`, or of
// any kind when it is negative).
static void AppendGroups(const std::string& parent, int type, std::vector<GroupInfo>& out) {
    for (const Group& g : G().service->Groups()) {
        // Parent ids are compared exactly, so callers pass them as the table spells them. An empty
        // parent picks the groups at the top, whose own parent is empty.
        if (g.parent != parent || (type >= 0 && g.type != type)) continue;
        GroupInfo gi{};
        gi.groupType = static_cast<int16_t>(g.type);
        CopyText(gi.id, sizeof gi.id, g.id);
        CopyText(gi.caption, sizeof gi.caption, g.caption);
        gi.hasSubGroups = g.children.empty() ? 0 : 1;
        out.push_back(gi);
    }
}

// Lists the groups of one type under a parent, or the top groups when no parent is given. The
// parent id is put in upper case first because AppendGroups compares exactly. A type outside the
// four accepted ones gives an empty list, not an error.
BOOL VDFindSymbolGroup(int groupType, const char* parentId, const char* reserved, void** records, int* count) {
    (void)reserved;
    if (records) *records = nullptr;
    if (count) *count = 0;
    if (!Ready()) return FALSE;
    if (!records || !count) return Fail("no place for the records");
    std::vector<GroupInfo> out;
    if (groupType == 1 || groupType == 3 || groupType == 4 || groupType == 12) AppendGroups(Upper(parentId ? parentId : ""), groupType, out);
    *records = Hand(out, count);
    return TRUE;
}

// This overload goes the other way: from a symbol to the groups that hold it. A symbol that is
// absent or unknown gives success with no records, which is why Find is used here and not FindOne,
// which would set an error.
BOOL VDFindSymbolGroup(const char* symbolId, const char* info2, const char* info3, void** records, int* count) {
    (void)info2;
    (void)info3;
    if (records) *records = nullptr;
    if (count) *count = 0;
    if (!Ready()) return FALSE;
    if (!records || !count) return Fail("no place for the records");
    const int idx = symbolId && *symbolId ? G().service->Find(symbolId) : -1;
    std::vector<GroupInfo> out;
    if (idx >= 0) {
        const QuoteService& s = *G().service;
        // Only the parent's record is flagged as having sub-groups. A reader can rebuild the tree
        // from the flat list: each record flagged 1 opens a block, and the records flagged 0 after
        // it belong to it.
        auto record = [](const Group& g, bool header) {
            GroupInfo gi{};
            gi.groupType = static_cast<int16_t>(g.type);
            CopyText(gi.id, sizeof gi.id, g.id);
            CopyText(gi.caption, sizeof gi.caption, g.caption);
            gi.hasSubGroups = header ? 1 : 0;
            return gi;
        };
        // Parents in the order of the group table, each with its sub-groups
        // holding the symbol.
        for (const Group& parent : s.Groups()) {
            if (parent.children.empty()) continue;
            bool headed = false;
            for (const std::string& childId : parent.children) {
                const Group* child = s.FindGroup(childId);
                if (!child || std::find(child->members.begin(), child->members.end(), idx) == child->members.end())
                    continue;
                // The parent is written just before its first matching child and only once. If the
                // symbol is in children A and C of parent P, the records are P, A, C; a parent
                // with no match does not appear.
                if (!headed) out.push_back(record(parent, true));
                headed = true;
                out.push_back(record(*child, false));
            }
        }
    }
    *records = Hand(out, count);
    return TRUE;
}

BOOL VDGetSubGroup(const char* group, const char* name, void** records, int* count) {
    (void)name;
    if (records) *records = nullptr;
    if (count) *count = 0;
    if (!Ready()) return FALSE;
    if (!records || !count) return Fail("no place for the records");
    if (!group || !*group) return Fail("no group given");
    std::string text(group);
    // A text of digits only is a group type and lists the top groups of that type; anything else
    // is a group id and lists its children. "12" is thus always read as type 12. An empty text
    // would also pass this test, so it is refused above.
    bool isType = text.find_first_not_of("0123456789") == std::string::npos;
    std::string parent;
    int type = 0;
    if (isType) {
        type = std::atoi(text.c_str());
    } else {
        const Group* g = G().service->FindGroup(text);
        if (!g) return Fail("unknown group \"" + text + "\"");
        parent = g->id;
        // The children are asked for with the parent's own type, so a child of another type is
        // left out.
        type = g->type;
    }
    std::vector<GroupInfo> out;
    AppendGroups(parent, type, out);
    *records = Hand(out, count);
    return TRUE;
}

// Lists a group's content in a fixed order: member instruments, then numbered pages, then special
// lists. The last two are not instruments, so their records are built here by hand and fill only
// exchange, id, code and name.
BOOL VDGetGroupSymbol(const char* groupId, const char* name, void** records, int* count, int flag) {
    (void)name;
    (void)flag;
    if (records) *records = nullptr;
    if (count) *count = 0;
    if (!Ready()) return FALSE;
    if (!records || !count) return Fail("no place for the records");
    const Group* g = groupId ? G().service->FindGroup(groupId) : nullptr;
    if (!g) return Fail(std::string("unknown group \"") + (groupId ? groupId : "") + "\"");
    // Sized for the members first so that they are filled in place; pages and specials are then
    // appended behind them. Record i is member i up to that point.
    std::vector<SymbolInfo> out(g->members.size());
    for (size_t i = 0; i < g->members.size(); ++i) G().service->FillInfo(g->members[i], out[i]);
    for (const std::string& page : g->pages) {
        const market::FixPage* p = G().service->Exchange().FindFixPage(page);
        if (!p) continue;
        // a page of the Hong Kong market's numbered pages: its number as code
        SymbolInfo si{};
        si.exchId = 12;
        CopyText(si.id, sizeof si.id, p->symbol);
        // The code is the part of the id before the first dot. An id without a dot is used whole,
        // because find then returns npos and substr takes everything.
        CopyText(si.code2, sizeof si.code2, p->symbol.substr(0, p->symbol.find('.')));
        CopyText(si.name, sizeof si.name, p->title);
        out.push_back(si);
    }
    for (const std::string& special : g->specials) {
        // a special list's pseudo-symbol
        const int at = QuoteService::FindSpecial(special);
        // A name that the service's list does not know is passed over, as is an unknown page
        // above; the rest of the group is still returned.
        if (at < 0) continue;
        SymbolInfo si{};
        si.exchId = 1;
        CopyText(si.id, sizeof si.id, special);
        CopyText(si.code2, sizeof si.code2, special.substr(0, special.find('.')));
        CopyText(si.name, sizeof si.name, QuoteService::SpecialLists()[static_cast<size_t>(at)].name);
        out.push_back(si);
    }
    *records = Hand(out, count);
    return TRUE;
}

BOOL VDGetExtendAttr(const char* ids, int group, void** records, int* count) {
#pragma pack(push, 2)
    struct Rec {
        int16_t group;
        char text[128];
    };
#pragma pack(pop)
    // Callers step through the block by 130 bytes, 2 for the group and 128 for the text, so the
    // layout must not change.
    static_assert(sizeof(Rec) == 130);
    // Each symbol gets a record even when it has no text for this group, so position still matches
    // the id list. VDGetExtendedAttr does the opposite: one symbol, and only the groups that have
    // text.
    return SymbolRecords<Rec>(ids, records, count, [group](int index, Rec& out) {
        out.group = static_cast<int16_t>(group);
        CopyText(out.text, sizeof out.text, G().service->ExtAttrText(index, group));
    });
}

namespace {
// Instruments related to one by a relation kind (1 underlying, 2 its warrants
// and options, 3 same industry, 4 index members, 5 futures on it, 6 options of
// the same underlying, 7 the other listings: other months of the same futures
// product, or the futures listed on a market index of type 2).
bool Related(int idx, int kind, std::vector<int>& related) {
    related.clear();
    const auto& all = G().service->Exchange().Instruments();
    const market::Instrument& me = all[static_cast<size_t>(idx)];
    if (kind < 1 || kind > 7) return Fail("unknown relation kind " + std::to_string(kind));
    // One pass over the whole table for each request, so the result is in table order whatever the
    // relation is.
    for (size_t i = 0; i < all.size(); ++i) {
        const market::Instrument& in = all[i];
        int j = static_cast<int>(i);
        bool take = false;
        switch (kind) {
        // An instrument without an underlying has no matching index, so the list stays empty and
        // the call still succeeds.
        case 1: take = j == me.underlying; break;
        case 2: take = in.underlying == idx && (in.kind == market::Kind::Warrant || in.kind == market::Kind::Option); break;
        // The industry code must not be 0: otherwise all stocks without an industry would count as
        // one and be listed as related to each other.
        case 3: take = j != idx && in.kind == market::Kind::Stock && me.industryCode && in.industryCode == me.industryCode; break;
        case 4: take = std::find(me.members.begin(), me.members.end(), j) != me.members.end(); break;
        case 5: take = in.kind == market::Kind::Future && in.underlying == idx; break;
        case 6:
            // an option: the options of its product's underlying; a Hong
            // Kong stock: the indexes it is a member of
            if (me.kind == market::Kind::HongKong)
                take = in.kind == market::Kind::Index && std::find(in.members.begin(), in.members.end(), idx) != in.members.end();
            else
                take = in.kind == market::Kind::Option && !me.product.empty() && in.underlying == me.underlying;
            break;
        default:
            // An index with symbolType 2 lists the futures written on it. Anything else lists the
            // futures of its own product without itself, and the test for an empty product keeps
            // instruments without one from matching each other.
            take = in.kind == market::Kind::Future &&
                   (me.symbolType == 2 && me.kind == market::Kind::Index
                        ? in.underlying == idx
                        : !me.product.empty() && in.product == me.product && j != idx);
            break;
        }
        if (take) related.push_back(j);
    }
    return true;
}
} // namespace

BOOL VDGetSymbolRelation(const char* id, int kind, void** records, int* count) {
    if (records) *records = nullptr;
    if (count) *count = 0;
    if (!Ready()) return FALSE;
    if (!records || !count) return Fail("no place for the records");
    QuoteService& s = *G().service;
    int idx = FindOne(id);
    if (idx < 0) return FALSE;
    std::vector<int> related;
    if (!Related(idx, kind, related)) return FALSE;
    std::vector<SymbolInfo> out(related.size());
    for (size_t i = 0; i < related.size(); ++i) s.FillInfo(related[i], out[i]);
    *records = Hand(out, count);
    return TRUE;
}

// Turns an id into a handle for the calls that take one. Each successful call issues a new handle,
// even for the same symbol, and each is released on its own with VDReleaseSymbol.
int VDGetSymbol(const char* id) {
    if (!Ready()) return 0;
    // the id may come blank padded in a 20-byte buffer
    std::string text(id ? id : "");
    // Blanks at the end are taken off: "2330.TW" followed by 13 blanks becomes "2330.TW". A text
    // of blanks only becomes empty, and FindOne then reports that no symbol was given.
    size_t end = text.find_last_not_of(' ');
    text = end == std::string::npos ? std::string() : text.substr(0, end + 1);
    int idx = FindOne(text.c_str());
    if (idx < 0) return 0;
    int h = G().nextSymbol++;
    G().symbols.emplace(h, idx);
    return h;
}

// The table is used without asking for a service. After VDFiniData it is empty, so an old handle
// is reported as unknown.
BOOL VDReleaseSymbol(int handle) { return G().symbols.erase(handle) ? TRUE : Fail("unknown symbol handle"); }

BOOL VDGetSymbolRelationID(int handle, int kind, void** codes, int* count) {
    if (codes) *codes = nullptr;
    if (count) *count = 0;
    if (!Ready()) return FALSE;
    if (!codes || !count) return Fail("no place for the records");
    auto it = G().symbols.find(handle);
    if (it == G().symbols.end()) return Fail("unknown symbol handle");
    std::vector<int> related;
    if (!Related(it->second, kind, related)) return FALSE;
    // Each id is a fixed field of 19 bytes, filled up with blanks and without a terminator:
    // "2330.TW" is 7 characters and 12 blanks. Read it by length and not as a C string; a longer
    // id is cut.
    std::vector<std::array<char, 19>> out(related.size());
    for (size_t i = 0; i < related.size(); ++i) {
        out[i].fill(' ');
        const std::string& rid = G().service->Exchange().At(related[i]).id;
        std::memcpy(out[i].data(), rid.data(), std::min<size_t>(19, rid.size()));
    }
    *codes = Hand(out, count);
    return TRUE;
}

BOOL VDGetExtendedAttr(const char* id, void** records, int* count) {
#pragma pack(push, 2)
    struct Rec {
        int16_t group;
        char text[128];
    };
#pragma pack(pop)
    if (records) *records = nullptr;
    if (count) *count = 0;
    if (!Ready()) return FALSE;
    if (!records || !count) return Fail("no place for the records");
    int idx = FindOne(id);
    if (idx < 0) return FALSE;
    std::vector<Rec> out;
    // Asks for each group number from 1 to 255 and keeps those with text, so the records come in
    // rising group order and the group field tells which is which.
    for (int g = 1; g <= 255; ++g) {
        std::string text = G().service->ExtAttrText(idx, g);
        if (text.empty()) continue;
        Rec r{};
        r.group = static_cast<int16_t>(g);
        CopyText(r.text, sizeof r.text, text);
        out.push_back(r);
    }
    *records = Hand(out, count);
    return TRUE;
}

BOOL VDGetSymbolBenchmark(const char* id, void** records, int* count) {
    if (records) *records = nullptr;
    if (count) *count = 0;
    if (!Ready()) return FALSE;
    if (!records || !count) return Fail("no place for the records");
    QuoteService& s = *G().service;
    int idx = FindOne(id);
    if (idx < 0) return FALSE;
    const market::Instrument& me = s.Exchange().At(idx);
#pragma pack(push, 2)
    struct Rec {
        SymbolInfo info;
        int16_t pad;
        int32_t value;
    };
#pragma pack(pop)
    // Callers step by 100 bytes. The 2-byte packing and the pad field fix where value lies behind
    // the symbol's own record, so a change to SymbolInfo has to stop the build here.
    static_assert(sizeof(Rec) == 100);
    std::vector<Rec> out;
    // Adds one index to compare the symbol with. An index that is not in the table is skipped
    // without an error, and so is the symbol itself, so an index is never its own benchmark.
    auto add = [&](const std::string& bid, int value) {
        int b = s.Find(bid);
        if (b < 0 || b == idx) return;
        Rec r{};
        s.FillInfo(b, r.info);
        r.value = value;
        out.push_back(r);
    };
    if (me.exch == 1 || me.exch == 4) add("TSE.TW", 1);
    if (me.exch == 2) add("OTC.TW", 1);
    if (me.exch == 12) add("HSI.HK", 1);
    // Stocks of exchange 1 also get their industry's index, marked 2, where the market's index is
    // marked 1. Code 0 means no industry and adds nothing.
    if (me.kind == market::Kind::Stock && me.exch == 1 && me.industryCode) {
        char buf[16];
        // The code is written with at least two digits: industry 5 gives "TSE05.TW", industry 24
        // gives "TSE24.TW".
        std::snprintf(buf, sizeof buf, "TSE%02d.TW", me.industryCode);
        add(buf, 2);
    }
    *records = Hand(out, count);
    return TRUE;
}

// Failures before the service is asked give -1 and not 0, because 0 is a usable index.
int VDGetDataIndexByDate(int handle, int freq, int date1, int time1, int date2, int time2, const char* appId) {
    (void)appId;
    if (!Ready()) return -1;
    auto it = G().symbols.find(handle);
    if (it == G().symbols.end()) {
        Fail("unknown symbol handle");
        return -1;
    }
    return G().service->DataIndex(it->second, freq, date1, time1, date2, time2);
}

// ---- HTML data channels ------------------------------------------------------------------------------

namespace {

// The key of a channel: the three names cut to their fields' lengths; false
// (with the error set) when the first two are not given.
bool ChannelOf(const char* name1, const char* name2, const char* name3, QuoteService::ChannelKey& key) {
    // A null name counts as empty. A name that is too long is refused and not shortened, so two
    // long names that differ only at the end cannot fall on the same channel.
    std::string a(name1 ? name1 : ""), b(name2 ? name2 : ""), c(name3 ? name3 : "");
    if (a.empty() || b.empty()) return Fail("an HTML data channel needs its first two names");
    if (a.size() > 19 || b.size() > 16 || c.size() > 256) return Fail("an HTML data channel name is too long");
    key = {a, b, c};
    return true;
}

} // namespace

// Registers interest in a channel. Registrations are counted, so each successful call needs its
// own VDRemoveHtmlData.
BOOL VDAddHtmlData(const char* name1, const char* name2, const char* name3, int flag) {
    (void)flag;
    if (!Ready()) return FALSE;
    QuoteService::ChannelKey key;
    if (!ChannelOf(name1, name2, name3, key)) return FALSE;
    QuoteService& s = *G().service;
    std::string text;
    // The text is fetched before the table is touched: indexing htmlChannels creates the entry,
    // and a channel that the service does not know must not leave one behind.
    if (!s.HtmlText(key, text)) return FALSE;
    QuoteService::HtmlChannel& ch = s.htmlChannels[key];
    // Only the first registration stores the text. Later ones just raise the count and leave the
    // stored copy as it is.
    if (ch.refs++ == 0) {
        ch.text = std::move(text);
        ch.haveText = true;
    }
    return TRUE;
}

BOOL VDRemoveHtmlData(const char* name1, const char* name2, const char* name3) {
    if (!Ready()) return FALSE;
    QuoteService::ChannelKey key;
    if (!ChannelOf(name1, name2, name3, key)) return FALSE;
    QuoteService& s = *G().service;
    auto it = s.htmlChannels.find(key);
    if (it == s.htmlChannels.end() || it->second.refs <= 0) return Fail("the HTML data channel is not registered");
    // The entry goes with its last registration. With two adds, the first removal brings refs from
    // 2 to 1 and keeps it, and the second erases it.
    if (--it->second.refs == 0) s.htmlChannels.erase(it);
    return TRUE;
}

BOOL VDClearHtmlData(const char* name1, const char* name2, const char* name3) {
    if (!Ready()) return FALSE;
    QuoteService::ChannelKey key;
    if (!ChannelOf(name1, name2, name3, key)) return FALSE;
    QuoteService& s = *G().service;
    std::string text;
    if (!s.HtmlText(key, text)) return FALSE;     // an unknown channel
    auto it = s.htmlChannels.find(key);
    // Forgets the stored text but keeps the entry and its refs, so the channel stays registered. A
    // channel that is known but not registered has nothing to forget, and the call succeeds.
    if (it != s.htmlChannels.end()) {
        it->second.text.clear();
        it->second.haveText = false;
        it->second.checked = INT64_MIN;
    }
    return TRUE;
}

BOOL VDGetHtmlData(const char* name1, const char* name2, const char* name3, void** buffer, int* length,
                   const char* appId) {
    (void)appId;
    if (buffer) *buffer = nullptr;
    if (length) *length = 0;
    if (!Ready()) return FALSE;
    if (!buffer || !length) return Fail("no place for the data");
    QuoteService::ChannelKey key;
    if (!ChannelOf(name1, name2, name3, key)) return FALSE;
    QuoteService& s = *G().service;
    std::string text;
    if (!s.HtmlText(key, text)) return FALSE;
    auto it = s.htmlChannels.find(key);
    // The answer is always the text just fetched, registered or not. For a registered channel the
    // stored copy is renewed too, so it matches what the caller has now seen.
    if (it != s.htmlChannels.end()) {
        it->second.text = text;
        it->second.haveText = true;
    }
    // One byte more than the text, so the caller can also read it as a C string; length does not
    // count that byte. A text of 5 bytes gives a block of 6 and a length of 5. Even an empty text
    // gets a block that has to go to VDFree.
    char* block = new char[text.size() + 1];
    std::memcpy(block, text.c_str(), text.size() + 1);
    *buffer = block;
    *length = static_cast<int>(text.size());
    return TRUE;
}

BOOL VDGetInfoData(int type, void** buffer, int* length) {
    if (buffer) *buffer = nullptr;
    if (length) *length = 0;
    if (!Ready()) return FALSE;
    if (!buffer || !length) return Fail("no place for the data");
    std::string xml;
    if (!G().service->InfoXml(type, xml)) return FALSE;
    // Same terms as in VDGetHtmlData: a terminator that length leaves out, and a block released
    // with VDFree.
    char* block = new char[xml.size() + 1];
    std::memcpy(block, xml.c_str(), xml.size() + 1);
    *buffer = block;
    *length = static_cast<int>(xml.size());
    return TRUE;
}

// ---- quote subscriptions -------------------------------------------------------------------------------

int VDAddQuote(const char* ids, int flags, int mode) {
    (void)flags;
    (void)mode;
    if (!Ready()) return 0;
    return G().service->AddQuoteList(ids);
}

BOOL VDUpdateQuote(int handle, const char* ids, int flags, int mode) {
    (void)flags;
    (void)mode;
    if (!Ready()) return FALSE;
    return G().service->UpdateQuoteList(handle, ids) ? TRUE : Fail("unknown quote handle");
}

BOOL VDRemoveQuote(int handle, int flags, int mode) {
    (void)flags;
    (void)mode;
    if (!Ready()) return FALSE;
    return G().service->RemoveQuoteList(handle) ? TRUE : Fail("unknown quote handle");
}

// Fills an array that the caller provides. Each entry starts with the symbol id set by the caller;
// the attributes and four numbers are written behind it. An entry that fails ends the call, and
// the entries before it are already filled.
BOOL VDGetQuote(void* block, int length, int count, const char* versionKey) {
    (void)versionKey;
    if (!Ready()) return FALSE;
    if (!block || count <= 0) return Fail("no quote block");
    // One entry is 19 bytes of id, 96 for the attributes and 16 for four 32-bit numbers: 131 in
    // all. Entry i starts at 131 * i, so three entries need 393 bytes.
    constexpr int kEntry = 19 + 96 + 16;
    // Compared in 64 bits, because 131 * count can pass the range of int for a large count, and a
    // wrapped product would let a short block through.
    if (static_cast<int64_t>(length) < static_cast<int64_t>(kEntry) * count) return Fail("quote block too short");
    char* p = static_cast<char*>(block);
    for (int i = 0; i < count; ++i, p += kEntry) {
        char id[20];
        // The id field has no room for a terminator, so it is copied into 20 bytes and ended there
        // before use as a C string.
        std::memcpy(id, p, 19);
        id[19] = '\0';
        if (!id[0]) return Fail("no symbol given");
        auto data = G().service->Store(id, false);
        if (!data) return FALSE;     // the store says why (unknown, or not granted)
        QVQuoteAttr attr{};
        const qv::SymbolStatic& st = data->Static();
        std::snprintf(attr.id, sizeof attr.id, "%s", st.id.c_str());
        attr.exchId = static_cast<int16_t>(st.exchId);
        attr.symbolType = static_cast<int16_t>(st.symbolType);
        attr.subType = static_cast<int16_t>(st.subType);
        attr.decimals = static_cast<int16_t>(st.decimals);
        attr.version = data->version;
        std::memcpy(p + 19, &attr, sizeof attr);
        // The order is fixed by position: trade date, time, price, total volume. They are copied
        // by bytes because an entry of 131 bytes leaves them at odd addresses.
        int32_t q[4] = {data->tradeDate, data->Field(FID_TIME), data->Field(FID_PRICE), data->Field(FID_TOTAL_VOLUME)};
        std::memcpy(p + 19 + 96, q, sizeof q);
    }
    return TRUE;
}

// ---- news ------------------------------------------------------------------------------------------------

// The day a symbol's news listing starts from: a yyyymmdd or yymmdd text no
// later than the news day, else the news day.
static int StockNewsStart(const char* text, int newsDate) {
    if (!text) return newsDate;
    const size_t n = std::strlen(text);
    if (n != 6 && n != 8) return newsDate;
    // Only plain digits are accepted, so a sign or a blank, which atoi would take, leads to the
    // news day instead.
    for (size_t i = 0; i < n; ++i)
        if (text[i] < '0' || text[i] > '9') return newsDate;
    int date = std::atoi(text);
    // Six digits are a year of this century: "240315" becomes 240315 + 20000000 = 20240315.
    if (n == 6) date += 20000000;
    return market::IsValidDate(date) && date <= newsDate ? date : newsDate;
}

// Gathers a symbol's headlines once and keeps them under a handle; headlines that appear later
// need a new handle. A symbol without news still gets a handle, with an empty list, so 0 always
// means an error.
int VDGetStockNewsSymbol(const char* symbol, const char* text2, int count) {
    if (!Ready()) return 0;
    QuoteService& s = *G().service;
    int idx = FindOne(symbol);
    if (idx < 0) return 0;
    Globals::StockNews list;
    // A count of 0 or less asks for the usual 20.
    int want = count > 0 ? count : 20;
    int date = StockNewsStart(text2, s.NewsDate());
    list.symbol = idx;
    list.start = date;
    // Goes back one day at a time from the start day, over 10 days at most, and stops early once
    // enough items are found. The limit ends the search for a symbol that has little or no news.
    for (int back = 0; back < 10 && static_cast<int>(list.items.size()) < want; ++back) {
        std::vector<market::NewsItem> items = s.NewsUntilNow(date);
        // Each day is read from its end to its start, so the listing runs backwards through the
        // day just as the outer loop runs backwards through the days. The count is tested here
        // too, since one day can hold more than is still wanted.
        for (auto it = items.rbegin(); it != items.rend() && static_cast<int>(list.items.size()) < want; ++it) {
            if (it->symbol != idx) continue;
            list.items.push_back(StockNewsRecord(s.Exchange().At(idx).id, *it));
            list.dates.push_back(it->date);
        }
        date = market::AddDays(date, -1);
    }
    int h = G().nextStockNews++;
    G().stockNews.emplace(h, std::move(list));
    return h;
}

BOOL VDGetStockNewsHeadline(int handle, const char* versionKey, void** records, int* count) {
    (void)versionKey;
    if (records) *records = nullptr;
    if (count) *count = 0;
    // Returns a copy of the whole stored list, so the block stays good after the handle is cleared
    // or released.
    auto it = G().stockNews.find(handle);
    if (!records || !count || it == G().stockNews.end()) return Fail("unknown news handle");
    *records = Hand(it->second.items, count);
    return TRUE;
}

BOOL VDGetStockNewsDetail(int handle, const char* key1, const char* key2, int serial, const char* appId, CString& text) {
    // key1 names the provider, key2 the day ("YYYYMMDD") of the headline.
    (void)appId;
    text.Empty();
    auto it = G().stockNews.find(handle);
    if (it == G().stockNews.end() || !Ready()) return Fail("unknown news handle");
    // Provider and day narrow the search only when given. With the serial alone the first item in
    // the list with that number wins, so callers should pass both where a number may occur more
    // than once.
    const bool byProvider = key1 && *key1, byDay = key2 && *key2;
    for (size_t i = 0; i < it->second.items.size(); ++i) {
        const QVStockNews& r = it->second.items[i];
        if (r.serial != serial) continue;
        // The provider field has a fixed size and may be full without a terminator, so comparing
        // and copying are bounded by its size.
        if (byProvider && std::strncmp(r.provider, key1, sizeof r.provider) != 0) continue;
        if (byDay && std::strncmp(r.date, key2, sizeof r.date) != 0) continue;
        text = G().service->Exchange().NewsDetail(it->second.dates[i], std::string(r.provider, strnlen(r.provider, sizeof r.provider)), serial).c_str();
        return TRUE;
    }
    // An item of the listing's first day that the listing's count left out.
    if (byProvider && (!byDay || std::atoi(key2) == it->second.start)) {
        // Looks through the start day again, reading it from the service. The provider must be
        // given here because the match asks for symbol, serial and provider together.
        for (const market::NewsItem& n : G().service->NewsUntilNow(it->second.start)) {
            if (n.symbol != it->second.symbol || n.serial != serial || n.provider != key1) continue;
            text = G().service->Exchange().NewsDetail(it->second.start, n.provider, serial).c_str();
            return TRUE;
        }
    }
    return Fail("no such headline");
}

BOOL VDClearStockNewsHeadline(int handle, int flag) {
    (void)flag;
    auto it = G().stockNews.find(handle);
    if (it == G().stockNews.end()) return Fail("unknown news handle");
    // Only the items go; the handle, its symbol and its start day stay. A detail of the start day
    // can therefore still be found when the provider is named.
    it->second.items.clear();
    it->second.dates.clear();
    return TRUE;
}

BOOL VDReleaseStockNewsSymbol(int handle) { return G().stockNews.erase(handle) ? TRUE : Fail("unknown news handle"); }

BOOL VDUpdateNews(const char* provider) {
    if (!Ready()) return FALSE;
    // The provider's news (every provider's for an empty code) is delivered
    // again: the service asks for its synchronisation as after a connect.
    char code[8] = {};
    // Copies at most 7 characters into a zeroed array of 8, so the code is always terminated. A
    // null provider leaves it empty, the same record that VDRTConnect queues for all providers.
    if (provider) std::strncpy(code, provider, sizeof code - 1);
    G().service->QueueRecord(VDS_NEWS_SYNC, code, sizeof code);
    return TRUE;
}

namespace {

struct ProviderDef {
    const char* code;
    const char* name;
};
// The one list of provider codes: KnownProvider accepts just these, and VDGetNewsProviderInfos
// hands them out in this order. The comparison is exact, so case matters.
constexpr ProviderDef kProviders[] = {
    {"MKT", "市場快訊"}, {"CO", "公司動態"}, {"FUT", "期貨新聞"}, {"INTL", "國際財經"}, {"FX", "匯市"}};

bool KnownProvider(std::string_view code) {
    for (const ProviderDef& p : kProviders)
        if (code == p.code) return true;
    return false;
}

std::string ProviderOf(const QVNewsProvider* provider) {
    // The code field may be filled to its last byte without a terminator, so its length is
    // measured within the field. A null provider becomes an empty code, which KnownProvider
    // refuses.
    return provider ? std::string(provider->code, strnlen(provider->code, sizeof provider->code)) : std::string();
}

// The headlines of one provider's day published by now.
std::vector<market::NewsItem> StreamItems(const std::string& provider, int date) {
    std::vector<market::NewsItem> items = G().service->NewsUntilNow(date);
    // The filter keeps the order of the day's list, which matters because VDGetNewsSymbolInfos
    // takes the last item's serial as the latest.
    items.erase(std::remove_if(items.begin(), items.end(), [&](const market::NewsItem& n) { return n.provider != provider; }),
                items.end());
    return items;
}

// Fills one headline and allocates its list of codes separately. The receiver owns that list; it
// is a char array, so VDFree is the fitting release. The record is wiped first without freeing
// anything, so release an old list before using the record again.
void FillNewsHeadline(const market::NewsItem& n, QVNewsHeadline& h) {
    std::memset(&h, 0, sizeof h);
    char buf[32];
    CopyText(h.provider, sizeof h.provider, n.provider);
    std::snprintf(buf, sizeof buf, "%08d", n.date);
    CopyText(h.date, sizeof h.date, buf);
    // Seconds of the day become hhmmss: 34215 gives 9 hours, 570 % 60 = 30 minutes and 15 seconds,
    // hence "093015".
    std::snprintf(buf, sizeof buf, "%02d%02d%02d", n.secs / 3600, n.secs / 60 % 60, n.secs % 60);
    CopyText(h.time, sizeof h.time, buf);
    std::snprintf(buf, sizeof buf, "%d", n.category);
    CopyText(h.category, sizeof h.category, buf);
    h.serial = static_cast<int16_t>(n.serial);
    // related codes: the symbol (when there is one) and the category
    std::vector<std::string> codes;
    if (n.symbol >= 0) codes.push_back(G().service->Exchange().At(n.symbol).id);
    // buf still holds the category text written last. Anything else formatted into buf before this
    // line would end up in the list of codes.
    codes.emplace_back(buf);
    h.codes = new char[19 * codes.size()];
    // Each code takes 19 bytes, filled with blanks and not terminated, the same form as in
    // VDGetSymbolRelationID. Clearing the block to blanks first provides the padding.
    std::memset(h.codes, ' ', 19 * codes.size());
    for (size_t i = 0; i < codes.size(); ++i) std::memcpy(h.codes + 19 * i, codes[i].data(), std::min<size_t>(19, codes[i].size()));
    h.codeCount = static_cast<int16_t>(codes.size());
    CopyText(h.title, sizeof h.title, n.title);
}

} // namespace

BOOL VDGetNewsProviderInfos(void** records, int* count) {
    if (records) *records = nullptr;
    if (count) *count = 0;
    if (!Ready()) return FALSE;
    if (!records || !count) return Fail("no place for the records");
    std::vector<QVNewsProvider> out(std::size(kProviders));
    for (size_t i = 0; i < out.size(); ++i) {
        std::memset(&out[i], 0, sizeof out[i]);
        CopyText(out[i].code, sizeof out[i].code, kProviders[i].code);
        CopyText(out[i].name, sizeof out[i].name, kProviders[i].name);
    }
    *records = Hand(out, count);
    return TRUE;
}

BOOL VDGetNewsCategoryInfos(void** records, int* count) {
    if (records) *records = nullptr;
    if (count) *count = 0;
    if (!Ready()) return FALSE;
    if (!records || !count) return Fail("no place for the records");
    // The codes are the decimal texts that FillNewsHeadline makes from an item's category number,
    // so a reader can match a headline to its name here.
    constexpr ProviderDef kCategories[] = {{"1", "市場"}, {"2", "公司"}, {"3", "期貨"}, {"4", "國際"}, {"5", "外匯"}};
    std::vector<QVNewsCategory> out(std::size(kCategories));
    for (size_t i = 0; i < out.size(); ++i) {
        std::memset(&out[i], 0, sizeof out[i]);
        CopyText(out[i].code, sizeof out[i].code, kCategories[i].code);
        CopyText(out[i].name, sizeof out[i].name, kCategories[i].name);
    }
    *records = Hand(out, count);
    return TRUE;
}

BOOL VDAddNews(const QVNewsProvider* provider) {
    if (!Ready()) return FALSE;
    std::string code = ProviderOf(provider);
    if (!KnownProvider(code)) return Fail("unknown news provider \"" + code + "\"");
    G().service->newsProviders.insert(code);
    return TRUE;
}

// Removing a provider that was not added is an error. The code is not checked against kProviders,
// because an unknown one cannot have been added.
BOOL VDRemoveNews(const QVNewsProvider* provider) {
    if (!Ready()) return FALSE;
    std::string code = ProviderOf(provider);
    if (!G().service->newsProviders.erase(code)) return Fail("news provider \"" + code + "\" is not subscribed");
    return TRUE;
}

BOOL VDGetNewsSymbolInfos(const QVNewsProvider* provider, void** days, int* count) {
    if (days) *days = nullptr;
    if (count) *count = 0;
    if (!Ready()) return FALSE;
    if (!days || !count) return Fail("no place for the records");
    std::string code = ProviderOf(provider);
    if (!KnownProvider(code)) return Fail("unknown news provider \"" + code + "\"");
    // the last week of calendar days that have headlines, and the running day
    int today = G().service->NewsDate();
    std::vector<QVNewsDay> out;
    // Runs from six days ago up to today, so the days come oldest first.
    for (int back = 6; back >= 0; --back) {
        int date = market::AddDays(today, -back);
        std::vector<market::NewsItem> items = StreamItems(code, date);
        // A day without headlines is skipped except today, which is always listed so that the
        // caller has a stream to open before the first headline. Today's record then has
        // lastSerial 0 and mark 1.
        if (items.empty() && back > 0) continue;
        QVNewsDay d{};
        CopyText(d.provider, sizeof d.provider, code);
        char buf[16];
        std::snprintf(buf, sizeof buf, "%08d", date);
        CopyText(d.date, sizeof d.date, buf);
        d.lastSerial = static_cast<int16_t>(items.empty() ? 0 : items.back().serial);
        d.mark = back == 0 ? 1 : 0;
        out.push_back(d);
    }
    *days = Hand(out, count);
    return TRUE;
}

// Opens the stream of one provider's day. A date text, when given, replaces the day in the record.
// Days after the news day are refused.
int VDGetNewsSymbol(const QVNewsDay* day, const char* date) {
    if (!Ready()) return 0;
    if (!day) {
        Fail("no day stream");
        return 0;
    }
    std::string code(day->provider, strnlen(day->provider, sizeof day->provider));
    int d = date && *date ? std::atoi(date) : std::atoi(std::string(day->date, strnlen(day->date, sizeof day->date)).c_str());
    if (!KnownProvider(code)) {
        Fail("unknown news provider \"" + code + "\"");
        return 0;
    }
    if (!market::IsValidDate(d) || d > G().service->NewsDate()) {
        Fail("no news stream of " + std::to_string(d));
        return 0;
    }
    int h = G().nextNewsStream++;
    // The handle stands for provider and day only, not for a list of items. Headlines are read
    // anew on each request, so the stream of the running day grows under the same handle.
    G().newsStreams.emplace(h, Globals::NewsStream{code, d});
    return h;
}

BOOL VDReleaseNewsSymbol(int handle) {
    return G().newsStreams.erase(handle) ? TRUE : Fail("unknown news stream handle");
}

// Copies headlines from firstSerial on into the caller's array and returns how many were written.
// 0 means either nothing new or an error. To go on, pass the last serial received plus one.
int VDGetNewsHeadline(int handle, QVNewsHeadline* records, int firstSerial, int count, const char* appId) {
    (void)appId;
    if (!Ready()) return 0;
    auto it = G().newsStreams.find(handle);
    if (it == G().newsStreams.end()) {
        Fail("unknown news stream handle");
        return 0;
    }
    if (!records || count <= 0) {
        Fail("no place for the records");
        return 0;
    }
    int n = 0;
    for (const market::NewsItem& item : StreamItems(it->second.provider, it->second.date)) {
        if (item.serial < firstSerial) continue;
        if (n >= count) break;
        // Each record written here carries its own allocated codes, which the caller has to
        // release for the number of records returned.
        FillNewsHeadline(item, records[n++]);
    }
    return n;
}

// Finds one headline by serial and returns its text. extra receives the id of the symbol concerned
// and stays empty for news that concerns none.
BOOL VDGetNewsDetail(int handle, int serial, CString& text, CString& extra, const char* appId) {
    (void)appId;
    text.Empty();
    extra.Empty();
    if (!Ready()) return FALSE;
    auto it = G().newsStreams.find(handle);
    if (it == G().newsStreams.end()) return Fail("unknown news stream handle");
    QuoteService& s = *G().service;
    for (const market::NewsItem& n : StreamItems(it->second.provider, it->second.date)) {
        if (n.serial != serial) continue;
        text = s.Exchange().NewsDetail(n.date, n.provider, n.serial).c_str();
        if (n.symbol >= 0) extra = s.Exchange().At(n.symbol).id.c_str();
        return TRUE;
    }
    return Fail("no such headline");
}

// ---- background processing, timers -------------------------------------------------------------------------

BOOL VDBackProcAllItems(const char* ids, int* handle) {
    // The handle is set to 0 before the checks, so after a failure the caller holds no handle left
    // from an earlier request.
    if (handle) *handle = 0;
    if (!Ready()) return FALSE;
    if (!handle) return Fail("no place for the handle");
    *handle = G().service->StartBackProc(ids);
    return TRUE;
}

BOOL VDBackProcAbort(int handle) {
    if (!Ready()) return FALSE;
    return G().service->AbortBackProc(handle) ? TRUE : Fail("unknown background request");
}

int VDAddTimerEvent(int milliseconds, VDTimerProc proc, void* context) {
    if (!Ready()) return 0;
    return G().service->AddTimer(milliseconds, proc, context);
}

BOOL VDRemoveTimerEvent(int id) {
    if (!Ready()) return FALSE;
    return G().service->RemoveTimer(id) ? TRUE : Fail("unknown timer event");
}

// ---- reference-data refresh ---------------------------------------------------------------------------------

BOOL VDRefreshBegin(const char* dbServer, const char* key, const char* text) {
    (void)dbServer;
    (void)key;
    (void)text;
    if (!Ready()) return FALSE;
    return G().service->RefreshBegin() ? TRUE : Fail("a refresh is already open");
}

namespace {
// Two conditions in one: a service and an open refresh. The order matters because RefreshOpen is
// asked of the service.
bool RefreshReady() {
    if (!Ready()) return false;
    if (!G().service->RefreshOpen()) return Fail("no refresh is open (VDRefreshBegin)");
    return true;
}
} // namespace

BOOL VDRefreshSetting(unsigned kinds, unsigned* done, int mode) {
    (void)mode;
    if (done) *done = 0;
    if (!RefreshReady()) return FALSE;
    unsigned got = G().service->RefreshSetting(kinds);
    // Written before the outcome is judged, so after a FALSE the caller still learns which kinds
    // were refreshed.
    if (done) *done = got;
    const unsigned known = VDREFRESH_EXCHANGES | VDREFRESH_TICK_SIZES | VDREFRESH_INFO;
    // Unknown kinds are tested first. Only when all requested kinds are known does a smaller
    // result mean that the refresh was stopped.
    if (kinds & ~known) return Fail("unknown setting data kinds");
    if (got != kinds) return Fail("the refresh was stopped");
    return TRUE;
}

// Refreshes the exchanges one by one. One that is unknown does not end the loop: the others are
// still refreshed, done lists those that worked, and the call reports FALSE at the end.
BOOL VDRefreshSymbol(const CUIntArray& exchIds, CUIntArray& done, int mode1, int mode2) {
    (void)mode1;
    (void)mode2;
    done.RemoveAll();
    if (!RefreshReady()) return FALSE;
    bool all = true;
    for (INT_PTR i = 0; i < exchIds.GetSize(); ++i) {
        UINT id = exchIds.GetAt(i);
        // Asked before each exchange, so a VDRefreshAbort takes effect between two of them. done
        // keeps what was finished by then.
        if (G().service->RefreshAborted()) return Fail("the refresh was stopped");
        if (G().service->RefreshExchange(static_cast<int>(id))) done.Add(id);
        else all = false;
    }
    return all ? TRUE : Fail("an exchange to refresh is unknown");
}

BOOL VDRefreshGroup(unsigned kinds, unsigned* done, int mode, const char* param) {
    (void)mode;
    (void)param;
    if (done) *done = 0;
    if (!RefreshReady()) return FALSE;
    unsigned got = G().service->RefreshGroups(kinds);
    if (done) *done = got;
    // Follows the order of VDRefreshSetting: the result is written first, then unknown kinds are
    // reported, then a stop.
    if (kinds & ~VDREFRESH_GROUPS) return Fail("unknown group data kinds");
    if (got != kinds) return Fail("the refresh was stopped");
    return TRUE;
}

BOOL VDRefreshEnd() {
    if (!Ready()) return FALSE;
    return G().service->RefreshEnd() ? TRUE : Fail("no refresh is open");
}

// Only asks the service to stop. The refresh call that is running notices and returns its own
// error.
BOOL VDRefreshAbort() {
    if (!Ready()) return FALSE;
    G().service->RefreshAbort();
    return TRUE;
}

// ---- background history downloads ---------------------------------------------------------------------------

BOOL VDNewBackHistObj(int exchId, int symbolKind, int item, int freq, const char* text, int* object, int* count,
                      const char* subTypes) {
    (void)text;
    if (object) *object = 0;
    if (count) *count = 0;
    if (!Ready()) return FALSE;
    if (!object || !count) return Fail("no place for the object");
    std::string error;
    // The service returns its reason in a local string instead of setting its own error text, so
    // that Fail can store it for the calling thread.
    if (!G().service->NewBackHist(exchId, symbolKind, item, freq, subTypes, object, count, error)) return Fail(error);
    return TRUE;
}

// Runs one part of a history object on the calling thread, which is meant to be a worker. An error
// is kept for that thread, so read it with VDLastError there and not on the owner's thread.
BOOL VDBackHistExec(int object, int index) {
    // Taken before Ready: the service that Ready sees then cannot be destroyed until this call has
    // returned. In the other order VDFiniData could remove it between the check and the use.
    const std::shared_lock<std::shared_mutex> running(BackHistGate());
    if (!Ready()) return FALSE;
    std::string error;
    return G().service->ExecBackHist(object, index, error) ? TRUE : Fail(error);
}

BOOL VDReleaseBackHistObj(int exchId, int symbolKind, int item, int freq, const char* text, int object) {
    (void)exchId;
    (void)symbolKind;
    (void)item;
    (void)freq;
    (void)text;
    if (!Ready()) return FALSE;
    return G().service->ReleaseBackHist(object) ? TRUE : Fail("unknown history object");
}

// Does not take the gate, so it can reach a download that is holding it.
BOOL VDBackHistAbort(int object) {
    if (!Ready()) return FALSE;
    return G().service->AbortBackHist(object) ? TRUE : Fail("unknown history object");
}

// ---- this implementation -------------------------------------------------------------------------------------

void VDFree(void* records) { delete[] static_cast<char*>(records); }

// May be called before or after the service is opened: the globals keep the pair for the next
// VDInitData, and an open service gets it at once.
void VDSetNotifyCallback(VDNotifyCallback callback, void* context) {
    G().callback = callback;
    G().callbackContext = context;
    if (G().service) {
        G().service->callback = callback;
        G().service->callbackContext = context;
    }
}

// Takes effect when VDInitData next makes a service; one that is already open keeps its market.
void VDSetMarket(MarketFactory factory) { G().makeMarket = std::move(factory); }

// The clock is not owned here and must outlive its use by the service. It is kept in the globals
// too, because VDSetServerTime needs to find it there.
void VDSetClock(market::Clock* clock) {
    G().clock = clock;
    if (G().service) G().service->SetClock(clock);
}

// The market belongs to the service, so the pointer ends with VDFiniData.
const IMarket* VDGetMarket() { return G().service ? &G().service->Exchange() : nullptr; }

int64_t VDGetNowMs() { return G().service ? G().service->NowMs() : 0; }

// Does the service's periodic work. The timer set by VDSInit calls it, and a program without a
// notify window calls it itself; without a service it returns 0.
int VDPump() { return G().service ? G().service->Pump() : 0; }

// Returns the text of the last failure for the calling thread. A success does not clear it, so
// read it only after a call that failed. Copy it if it is to be kept: the next failure overwrites
// it, and closing the service ends the service's own text.
const char* VDLastError() {
    if (!OnOwner()) return workerError.c_str();
    return G().service ? G().service->lastError.c_str() : G().lastError.c_str();
}
