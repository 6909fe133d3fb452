/*
 * Loads trade-service libraries, sends requests to them and turns their answers into records a
 * caller can read. VTPGetTSObject loads a service's library and keeps one TSObject per service id,
 * which holds the logins, accounts and set-up choices. The VTPRequest_ functions build a Request
 * on that object; its Call hands it to a worker, where Produce asks the service and fills a
 * Result, and Finish stores it and tells the caller. The VTPResult_ functions then read that
 * Result. Objects handed out are reference-counted and belong to the receiver until released. The
 * state the threads share sits in the Proxy singleton, and VTPFini waits for running requests
 * before it lets the service objects go.
 */
#include "qvtradeproxy/tradeproxy.h"

#include "notify.h"

#include "msxml/msxml.h"
#include "qvcert/caplugin.h"
#include "qvs/qvsapi.h"
#include "tsapi/tsfutrecords.h"
#include "tsapi/tsobject.h"
#include "tsapi/tsstockrecords.h"
#include "win32/sync.h"
#include "win32/winuser.h"

#include <array>
#include <cctype>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <cstring>
#include <ctime>
#include <dlfcn.h>
#include <map>
#include <memory>
#include <mutex>
#include <regex>
#include <thread>
#include <unistd.h>

namespace {

// Codes of the proxy's own failures (the service's codes are 8001 and up).
constexpr int kCodeNotSetUp = 8100;   // the service refused to run the call (no set-up)
// Also the starting code of a Result, so an answer that was not filled in counts as a failure.
// LookUpOrder reports it too when the request for the fills gives no Result.
constexpr int kCodeNoAnswer = 8101;   // the service produced no result at all

// Copies at most N - 1 bytes and ends them with a zero, so a text that is too long is cut: an
// 8-byte field takes 7 bytes of text. The bytes behind the terminator keep what they held, which
// is why callers start from a zeroed structure.
template <size_t N>
void PutText(char (&field)[N], const std::string& text) {
    size_t n = text.size() < N - 1 ? text.size() : N - 1;
    std::memcpy(field, text.data(), n);
    field[n] = '\0';
}

// Stops at the first zero byte or at the end of the array, so a field filled to its last byte
// without a terminator is read as N characters and not beyond.
template <size_t N>
std::string GetText(const char (&field)[N]) {
    return std::string(field, strnlen(field, N));
}

// The writes go through a volatile pointer so that the compiler cannot drop them as writes to a
// string nobody reads again. They must come before clear(), after which size() is 0 and the loop
// would do nothing.
void Wipe(std::string& s) {
    volatile char* p = s.data();
    for (size_t i = 0; i < s.size(); ++i)
        p[i] = 0;
    s.clear();
}

// A certificate record is wiped when let go (it names the signer's key).
void Wipe(VTP_CAINFO& info) {
    // Every byte of the structure is zeroed, padding included. VTP_CAINFO must therefore stay
    // plain data: a member such as std::string would be broken by this.
    volatile char* p = reinterpret_cast<volatile char*>(&info);
    for (size_t i = 0; i < sizeof info; ++i)
        p[i] = 0;
}

// The count starts at 1 and that first reference belongs to whoever wrote `new`. The Release that
// brings it to 0 deletes the object, so these classes must live on the heap and are let go through
// Release, not with delete. The virtual destructor lets the derived class's clean-up run.
template <class I>
class RefCounted : public I {
public:
    long AddRef() override { return ++refs_; }
    long Release() override {
        // The new count is kept in a local because refs_ is gone once `delete this` has run, and
        // the return below must still give 0. Testing this value, and not refs_ again, also means
        // just one thread sees the 0.
        long n = --refs_;
        if (n == 0)
            delete this;
        return n;
    }

protected:
    virtual ~RefCounted() = default;

private:
    std::atomic<long> refs_{1};
};

// ---- proxy state ---------------------------------------------------------------

struct Proxy {
    // Guards the library folder, the loaded libraries, the objects, the service types and the
    // trade dates. The worker queue and its counters have their own mutex, workMu, so that
    // starting a request does not wait for users of these maps.
    std::mutex mu;
    std::string libraryDir;
    std::map<std::string, void*> libraries;         // path -> handle, kept loaded
    std::map<std::string, ITSObject*> objects;      // id -> object (one reference held)
    std::map<std::string, int> serviceTypes;
    // What the trade library keeps of each service until VTClearAllCache:
    // the trade dates it was given, by trade-date type (yyyymmdd), each with
    // the date it followed.
    struct KeptTDate {
        long date = 0;
        long last = 0;
    };
    // Service id to trade-date type to dates. VTSetTDate fills an entry, VTClearAllCache drops
    // those of one service and VTPFini drops them all.
    std::map<std::string, std::map<int, KeptTDate>> tdates;

    // Requests started and not yet finished (VTPFini waits for them).
    std::mutex workMu;
    // Signalled by Finish each time a request has ended; VTPFini sleeps on it until running is 0.
    std::condition_variable workDone;
    // Counts requests handed to workers, under workMu. Start raises it before the job is queued
    // and Finish lowers it as its last change. Requests run through RunHere are not counted, since
    // they end before their caller goes on.
    int running = 0;

    // The request workers: threads kept waiting for the next request, so
    // that starting a request wakes a thread instead of making one (a new
    // thread costs milliseconds on a loaded machine; a wake, microseconds).
    // A worker left idle for a while ends; more start when all are busy.
    std::deque<std::function<void()>> queue;   // under workMu
    std::condition_variable workReady;
    // Workers inside the wait of WorkerLoop, counted under workMu. A worker that has been woken
    // but has not yet taken its job still counts.
    int idle = 0;

    // Queues a job; FALSE when no worker could be started for it.
    bool Dispatch(std::function<void()> job) {
        bool spawn = false;
        {
            std::lock_guard lock(workMu);
            queue.push_back(std::move(job));
            // The queue length is compared, and not just `idle == 0`, because a woken worker stays
            // counted as idle until it takes its job. With one idle worker and a first job still
            // queued, a second job gives 1 < 2, so a thread is started; otherwise the second job
            // would wait until the first had finished.
            spawn = idle < static_cast<int>(queue.size());
        }
        if (spawn) {
            // The std::thread constructor throws system_error when the system cannot give another
            // thread. If a worker is waiting at that point the job can stay in the queue and the
            // call still succeeds, because that worker will take it.
            try {
                std::thread([this] { WorkerLoop(); }).detach();
            } catch (const std::system_error&) {
                std::lock_guard lock(workMu);
                if (idle == 0) {
                    queue.pop_back();
                    return false;
                }
            }
        }
        workReady.notify_one();
        return true;
    }

    // The loop of one detached worker. The wait tests the queue before it sleeps, so a job queued
    // before this thread came up is found even though its notify is long past. An exception
    // leaving a job would end the whole program, as nothing here catches it.
    void WorkerLoop() {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lock(workMu);
                ++idle;
                bool got = workReady.wait_for(lock, std::chrono::seconds(30), [&] { return !queue.empty(); });
                --idle;
                // Nothing came for 30 seconds. The queue was tested under the lock, so no job can
                // be left behind by this worker's end, and idle was lowered in the same locked
                // step, so Dispatch does not count on it any more.
                if (!got)
                    return;
                job = std::move(queue.front());
                queue.pop_front();
            }
            // Run without the lock: a job lasts as long as the service takes to answer, and
            // Dispatch and the other workers need workMu meanwhile.
            job();
        }
    }

    static Proxy& Get() {
        static Proxy* p = new Proxy;   // lives to the end: detached workers may still report
        return *p;
    }
};

// These four are kept per thread, so a failed load on one thread does not change what another
// reads. This one holds the full wording with paths, returned by VTPGetLastLoadError; a type of 0
// means the last load on this thread left no error.
thread_local std::string t_loadError;
thread_local int t_loadErrorType = 0;
thread_local std::string t_loadErrorCode;
thread_local std::string t_loadErrorText;   // the words for the customer

// Keeps the reason of a failed VTPGetTSObject for VTGetLastError.
void SetLoadError(int type, const char* code, const std::string& text) {
    // Both texts start out equal. When no library file could be opened, VTPGetTSObject replaces
    // t_loadError afterwards with the longer account of every file tried and leaves the customer's
    // words as they are.
    t_loadErrorType = type;
    t_loadErrorCode = code;
    t_loadError = text;
    t_loadErrorText = text;
}

// An id ends up in a file name (see LibraryCandidates), so '/', '.' and spaces must not pass. The
// length check leaves room for the terminator in VTP_TSINFO::id; a longer id would be cut when
// copied there and no longer match itself.
bool ValidId(const char* id) {
    if (!id || !*id)
        return false;
    size_t n = std::strlen(id);
    if (n >= sizeof(VTP_TSINFO::id))
        return false;
    for (size_t i = 0; i < n; ++i) {
        char c = id[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    }
    return true;
}

// Asks the session's list afresh at each call and compares the whole id with case. An entry that
// cannot be read is passed over and the search goes on.
bool InSession(const std::string& id) {
    int n = QVSGetTSCount();
    for (int i = 0; i < n; ++i) {
        QVS_TSINFO info{};
        if (QVSGetTSInfo(i, &info) && GetText(info.ID) == id)
            return true;
    }
    return false;
}

// readlink writes no terminator, so the path is built from the returned length. When the link
// cannot be read, or the path has no '/', the current folder "." is given.
std::string ProgramDir() {
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return ".";
    std::string path(buf, static_cast<size_t>(n));
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

// The file name is "lib", the id in lower case and ".so". With the folder "/opt/x", the id "AB_1"
// gives just "/opt/x/libab_1.so"; with no folder set, the lib folder beside the program's own is
// tried first and then the program's folder. Two ids that differ in case alone name the same file.
std::vector<std::string> LibraryCandidates(const std::string& id) {
    std::string file = "lib";
    for (char c : id)
        file += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    file += ".so";
    std::string dir;
    {
        Proxy& p = Proxy::Get();
        std::lock_guard lock(p.mu);
        // Copied under the lock, because VTInit may set another folder while this thread goes on
        // without it.
        dir = p.libraryDir;
    }
    if (!dir.empty())
        return {dir + "/" + file};
    std::string exe = ProgramDir();
    return {exe + "/../lib/" + file, exe + "/" + file};
}

// ---- results -------------------------------------------------------------------

class Result : public RefCounted<ITSResult> {
public:
    int code = kCodeNoAnswer;
    std::string errCode;
    std::string desc;
    std::string xml;
    // Owns the records of the answer. The pointers GetRecord and ResultList give point into it and
    // hold while this Result lives.
    RAZCallerBlock block;
    std::string loginId;   // for a login's answer
    VTP_TDATE_RESULT tdates;   // a login's trade dates (read after its answer)
    int tdateAccountType = 0;  // a trade-date query's account type (0: all)

    int GetResultCode() override { return code; }
    const char* GetErrorCode() override { return errCode.c_str(); }
    const char* GetDescription() override { return desc.c_str(); }
    int GetRecordCount() override { return static_cast<int>(block.records.size()); }
    const void* GetRecord(int index) override {
        if (index < 0 || index >= GetRecordCount())
            return nullptr;
        // The slot itself may be empty, so a valid index can still give null. ResultList skips
        // such slots.
        return block.records[static_cast<size_t>(index)].get();
    }
    const char* GetResultXml() override { return xml.c_str(); }
};

// Seconds since 1970 of a local "yyyymmdd hhmmss" written with any separators;
// 0 when the text holds no such date.
long ParseServerTime(const std::string& text) {
    // Just the digits count: "2024/03/05 09:30:15" becomes "20240305093015", read as 4, 2, 2, 2, 2
    // and 2 digits. Month, day and time must therefore be written with two digits each; "2024/3/5
    // 9:30:15" leaves 11 digits and gives 0. Digits after the fourteenth, such as milliseconds,
    // are ignored.
    std::string digits;
    for (char c : text)
        if (c >= '0' && c <= '9')
            digits += c;
    if (digits.size() < 14)
        return 0;
    std::tm tm{};
    tm.tm_year = std::stoi(digits.substr(0, 4)) - 1900;
    tm.tm_mon = std::stoi(digits.substr(4, 2)) - 1;
    tm.tm_mday = std::stoi(digits.substr(6, 2));
    tm.tm_hour = std::stoi(digits.substr(8, 2));
    tm.tm_min = std::stoi(digits.substr(10, 2));
    tm.tm_sec = std::stoi(digits.substr(12, 2));
    // -1 lets mktime find out whether summer time held at that date; the 0 left by the initialiser
    // would claim it did not.
    tm.tm_isdst = -1;
    std::time_t t = std::mktime(&tm);
    return t < 0 ? 0 : static_cast<long>(t);
}

// The market letter is compared with case. A letter other than "S" and "F", or an empty one,
// counts as overseas.
int AccountKind(const std::string& market) {
    if (market == "S")
        return VTP_ACC_STOCK;
    if (market == "F")
        return VTP_ACC_FUTOPT;
    return VTP_ACC_OVERSEAS;
}

// The account type of a trade-date type: 0-2 stock, 3-99 futures and
// options, 100 and above overseas.
int AccountTypeOfTDateType(int type) {
    // Tested from the top down: a type of 100 or more also passes the test for 3, so it has to be
    // ruled out first. For example 3 gives futures and options, 2 gives stock.
    if (type >= 100)
        return VTP_ACC_OVERSEAS;
    if (type >= 3)
        return VTP_ACC_FUTOPT;
    return VTP_ACC_STOCK;
}

// The trade dates of a calendar answer ("etdate.aspx": fields 0 trade type,
// 5 last, 6 current and 11 next trade date, 12 trade-date type, 9 and 10 the
// date and time of the next change), keeping the account type asked for (0:
// every one). The first row of a trade-date type gives its dates.
VTP_TDATE_RESULT ReadTDates(const std::string& xml, const std::string& serverTime, int accountType) {
    // Works on one row after another: read its type, drop it if the account type does not fit or
    // its trade-date type is already there, then add its dates. A text that does not parse gives a
    // result with no dates, with the server time the caller passed in.
    VTP_TDATE_RESULT out;
    out.serverTime = ParseServerTime(serverTime);
    try {
        MSXML2::IXMLDOMDocumentPtr doc = MSXML2::CreateDOMDocument();
        if (doc->loadXML(xml) != VARIANT_TRUE)
            return out;
        // The time given by the caller goes first; the answer's own ServerTime element is read
        // when that one was empty or held too few digits.
        if (out.serverTime == 0)
            if (MSXML2::IXMLDOMNodePtr n = doc->selectSingleNode("/Result/Data/ServerTime"))
                out.serverTime = ParseServerTime(n->text().str());
        MSXML2::IXMLDOMNodeListPtr rows = doc->selectNodes("/Result/Data/Records/Record");
        for (long i = 0; rows != nullptr && i < rows->length(); ++i) {
            MSXML2::IXMLDOMElementPtr row = rows->item(i);
            if (row == nullptr)
                continue;
            auto field = [&](int n) { return std::string(row->getAttribute(("F" + std::to_string(n)).c_str()).ToString()); };
            // An empty field, or one with anything but digits in it, counts as 0, so "12a" gives 0
            // and not the 12 that atoi alone would make of it.
            auto number = [&](int n) {
                const std::string t = field(n);
                return t.empty() || t.find_first_not_of("0123456789") != std::string::npos ? 0 : std::atoi(t.c_str());
            };
            VTP_TDATE_ENTRY e{};
            e.type = number(12);
            e.date.accountType = AccountTypeOfTDateType(e.type);
            if (accountType != 0 && e.date.accountType != accountType)
                continue;
            // The dates already taken are searched, so of two rows with the same trade-date type
            // the earlier one stands and the later one is dropped.
            bool known = false;
            for (const VTP_TDATE_ENTRY& d : out.dates)
                known = known || d.type == e.type;
            if (known)
                continue;
            e.date.date = e.date.dateValue = number(6);
            e.date.dateNext = e.date.nextValue = number(11);
            e.date.dateLast = number(5);
            // Date and time are joined before parsing, because ParseServerTime needs 14 digits:
            // "2024/03/05" and "13:45:00" give "2024/03/0513:45:00", whose digits are
            // 20240305134500. A row with just the date gives 0.
            const std::string change = field(9) + field(10);
            e.date.nextAdjust = change.empty() ? 0 : static_cast<int>(ParseServerTime(change));
            out.dates.push_back(e);
            // The per-account list takes one entry for each account type, from the first row kept
            // of that type. With rows of types 0, 1 and 3 it gets the date of type 0 for stock and
            // that of type 3 for futures and options.
            bool haveAccount = false;
            for (const VTP_ACCTDATE_ENTRY& a : out.accountDates)
                haveAccount = haveAccount || a.accountType == e.date.accountType;
            if (!haveAccount)
                out.accountDates.push_back({e.date.accountType, {e.date.date, e.date.nextAdjust, e.date.accountType}});
        }
    } catch (const std::exception&) {
        // A failure midway gives an empty result, server time included, so a caller does not
        // mistake half a calendar for a whole one.
        return VTP_TDATE_RESULT{};
    }
    return out;
}

// The answer of a login in the form the caller reads. VTPResult_Login fills it with copies, so it
// stays valid after the Result it came from has been released. Its text getters point into its own
// members and hold while it lives.
class LoginResult : public RefCounted<ITSResultLogin> {
public:
    std::vector<VTP_TDATE_ENTRY> tdates;
    int GetTDateCount() override { return static_cast<int>(tdates.size()); }
    // As with the other indexed getters here: 1 and a copy on success, 0 with the caller's
    // structure untouched when the index is out of range or the pointer is null.
    int GetTDate(int index, VTP_TDATE_ENTRY* entry) override {
        if (!entry || index < 0 || index >= GetTDateCount())
            return 0;
        *entry = tdates[static_cast<size_t>(index)];
        return 1;
    }

    int code = 0;
    std::string errCode, desc, tradeId;
    long serverTime = 0;
    std::vector<VTP_ACCOUNT_INFO> accounts;
    std::vector<VTP_CAINFO> certificates;

    ~LoginResult() override {
        for (VTP_CAINFO& c : certificates)
            Wipe(c);
        for (auto& [name, value] : session)
            std::fill(value.begin(), value.end(), '\0');
    }
    int GetCACount() override { return static_cast<int>(certificates.size()); }
    int GetCAInfo(int index, VTP_CAINFO* info) override {
        if (!info || index < 0 || index >= GetCACount())
            return 0;
        *info = certificates[static_cast<size_t>(index)];
        return 1;
    }
    int GetLoginCode() override { return code; }
    const char* GetErrorCode() override { return errCode.c_str(); }
    const char* GetDescription() override { return desc.c_str(); }
    long GetServerTime() override { return serverTime; }
    const char* GetTradeID() override { return tradeId.c_str(); }
    int GetAccCount() override { return static_cast<int>(accounts.size()); }
    int GetAccount(int index, VTP_ACCOUNT_INFO* account) override {
        if (!account || index < 0 || index >= GetAccCount())
            return 0;
        *account = accounts[static_cast<size_t>(index)];
        return 1;
    }
    int IsTestAccount() override { return 0; }

    // The session items of the answer (see ReadLoginSession).
    std::map<std::string, std::string> session;

    const char* GetAuthKey() override { return Item("AuthKey"); }
    const char* GetReportToken() override { return Item("ReportToken"); }
    const char* GetWebTradeToken() override { return Item("WebTradeToken"); }
    const char* GetUpdateValue() override { return Item("Update"); }
    // Unlike the getters above, a missing item gives null and not "", so the caller can tell "not
    // sent" from "sent empty". Kind 1, for example, reads the item "TradeExtra".
    const char* GetExtraText(int kind) override {
        static const char* const kNames[] = {"Extra", "TradeExtra", "UserExtra"};
        if (kind < 0 || kind > 2)
            return nullptr;
        auto it = session.find(kNames[kind]);
        return it == session.end() ? nullptr : it->second.c_str();
    }
    // Follows GetExtraText: null for an unknown kind or for an item the answer did not carry.
    const char* GetNotice(int kind) override {
        static const char* const kNames[] = {"Notice", "NoticeCookie"};
        if (kind < 0 || kind > 1)
            return nullptr;
        auto it = session.find(kNames[kind]);
        return it == session.end() ? nullptr : it->second.c_str();
    }
    // The row "QuoteUserID" decides whether there is quote account information at all, even if its
    // value is empty. The other items may be missing; they then come out as empty text or 0.
    int GetQuoteAccInfo(VTP_QUOTEACC_INFO* info) override {
        if (!info || !session.count("QuoteUserID"))
            return 0;
        *info = VTP_QUOTEACC_INFO{};
        PutText(info->quoteUserId, Item("QuoteUserID"));
        // The item names count from 1 and the array from 0, so "QuoteServer1" goes to server[0]
        // and "QuoteServer4" to server[3].
        for (int i = 0; i < 4; ++i)
            PutText(info->server[i], Item(("QuoteServer" + std::to_string(i + 1)).c_str()));
        info->serverFlag = static_cast<short>(std::atoi(Item("QuoteServerFlag")));
        PutText(info->rightText, Item("Rights"));
        PutText(info->pullFreq, Item("PullFreq"));
        PutText(info->userName, Item("UserName"));
        return 1;
    }

private:
    // Looks up with find and not with [], which would add an empty entry and change what the
    // null-returning getters and the count in GetQuoteAccInfo see. The pointer leads into the map
    // and holds until that entry changes.
    const char* Item(const char* name) {
        auto it = session.find(name);
        return it == session.end() ? "" : it->second.c_str();
    }
};

// The account table of the login answer: rows of account number, market
// letter and name.
std::vector<VTP_ACCOUNT_INFO> ReadLoginAccounts(const std::string& xml, const std::string& loginId) {
    // The Info element carries HTML as text, so the XML is parsed first and the table is then
    // searched in that text. An answer that cannot be read gives no accounts.
    std::vector<VTP_ACCOUNT_INFO> out;
    std::string info;
    try {
        MSXML2::IXMLDOMDocumentPtr doc = MSXML2::CreateDOMDocument();
        if (doc->loadXML(xml) != VARIANT_TRUE)
            return out;
        if (MSXML2::IXMLDOMNodePtr n = doc->selectSingleNode("/Result/Data/Info"))
            info = n->text().str();
    } catch (const std::exception&) {
        return out;
    }
    // Matches rows of exactly three plain cells, anywhere in the text. The two-cell session rows
    // and the longer certificate rows do not fit the pattern and are thus left out without looking
    // for a table first. Being static, the pattern is compiled once.
    static const std::regex row("<tr><td>([^<]*)</td><td>([^<]*)</td><td>([^<]*)</td></tr>");
    for (auto it = std::sregex_iterator(info.begin(), info.end(), row); it != std::sregex_iterator(); ++it) {
        VTP_ACCOUNT_INFO a{};
        a.type = AccountKind((*it)[2].str());
        PutText(a.tradeId, (*it)[1].str());
        PutText(a.uid, loginId);
        PutText(a.displayUid, loginId);
        PutText(a.message, (*it)[3].str());
        out.push_back(a);
    }
    return out;
}

// The text of an HTML cell: its character entities read.
std::string HtmlCellText(const std::string& cell) {
    // The text is read once from left to right and what was written is not read again. "&amp;lt;"
    // therefore gives "&lt;": the "&amp;" becomes '&', and the following "lt;" is copied as it is.
    // A '&' that starts none of the listed entities stays as it stands.
    static const std::pair<const char*, char> kEntities[] = {
        {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}, {"&#39;", '\''}, {"&amp;", '&'}};
    std::string out;
    for (size_t i = 0; i < cell.size();) {
        bool done = false;
        if (cell[i] == '&')
            for (const auto& [name, c] : kEntities)
                if (cell.compare(i, std::strlen(name), name) == 0) {
                    out += c;
                    i += std::strlen(name);
                    done = true;
                    break;
                }
        if (!done)
            out += cell[i++];
    }
    return out;
}

// The certificate table of the login answer (<table class="ca">): rows of
// market, require flag, class id, parameter, signer, signer key, notice, text
// to sign, sign mode, further text and value.
std::vector<VTP_CAINFO> ReadLoginCertificates(const std::string& xml) {
    std::vector<VTP_CAINFO> out;
    std::string info;
    try {
        MSXML2::IXMLDOMDocumentPtr doc = MSXML2::CreateDOMDocument();
        if (doc->loadXML(xml) != VARIANT_TRUE)
            return out;
        if (MSXML2::IXMLDOMNodePtr n = doc->selectSingleNode("/Result/Data/Info"))
            info = n->text().str();
    } catch (const std::exception&) {
        return out;
    }
    // The search is limited to this one table, so rows of the other tables in the text cannot be
    // taken for certificates. Without a closing tag the rest of the text counts as the table.
    const size_t start = info.find("<table class=\"ca\">");
    if (start == std::string::npos)
        return out;
    const size_t end = info.find("</table>", start);
    const std::string table = info.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // Two steps are needed because a repeated group keeps just its last match: the row pattern
    // captures the run of cells as one text, and the cell pattern then takes it apart.
    static const std::regex row("<tr>((?:<td>[^<]*</td>)+)</tr>");
    static const std::regex cell("<td>([^<]*)</td>");
    for (auto it = std::sregex_iterator(table.begin(), table.end(), row); it != std::sregex_iterator(); ++it) {
        std::vector<std::string> f;
        // Must be a named string: the iterators below keep positions inside it, and those into a
        // temporary would point at freed memory.
        const std::string cells = (*it)[1].str();
        // Entities are read after the cells have been split, so a "&lt;" in a signed text turns
        // into '<' without disturbing the search for tags.
        for (auto c = std::sregex_iterator(cells.begin(), cells.end(), cell); c != std::sregex_iterator(); ++c)
            f.push_back(HtmlCellText((*c)[1].str()));
        // A row with fewer than 11 cells is skipped whole, since the code below reads f[0] to
        // f[10]. Further cells are ignored.
        if (f.size() < 11)
            continue;
        VTP_CAINFO ca{};
        ca.type = AccountKind(f[0]);
        ca.require = std::atoi(f[1].c_str());
        PutText(ca.classId, f[2]);
        PutText(ca.param, f[3]);
        PutText(ca.signer, f[4]);
        PutText(ca.signerKey, f[5]);
        PutText(ca.message, f[6]);
        PutText(ca.signText, f[7]);
        ca.signMode = std::atoi(f[8].c_str());
        PutText(ca.extra, f[9]);
        ca.extraValue = std::atoi(f[10].c_str());
        out.push_back(ca);
    }
    return out;
}

// The session items of the login answer (<table class="session">): rows of
// name and value, giving the UID's authentication key, the session extras
// and the quote account information. A later row of a name replaces an
// earlier one.
std::map<std::string, std::string> ReadLoginSession(const std::string& xml) {
    std::map<std::string, std::string> out;
    std::string info;
    try {
        MSXML2::IXMLDOMDocumentPtr doc = MSXML2::CreateDOMDocument();
        if (doc->loadXML(xml) != VARIANT_TRUE)
            return out;
        if (MSXML2::IXMLDOMNodePtr n = doc->selectSingleNode("/Result/Data/Info"))
            info = n->text().str();
    } catch (const std::exception&) {
        return out;
    }
    // Found and cut out in the same way as the certificate table. An answer without this table
    // gives an empty map, which the readers take as "nothing sent".
    const size_t start = info.find("<table class=\"session\">");
    if (start == std::string::npos)
        return out;
    const size_t end = info.find("</table>", start);
    const std::string table = info.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // Rows of exactly two cells. Names and values both have their entities read, so names are
    // looked up in their plain form, for example "LoginID" in Produce.
    static const std::regex row("<tr><td>([^<]*)</td><td>([^<]*)</td></tr>");
    for (auto it = std::sregex_iterator(table.begin(), table.end(), row); it != std::sregex_iterator(); ++it)
        out[HtmlCellText((*it)[1].str())] = HtmlCellText((*it)[2].str());
    return out;
}

// ---- service objects -----------------------------------------------------------

// The verdict a page answers in the Data element of its info (the sign check
// and the password change): its Code, Msg and Serial attributes.
struct InfoVerdict {
    std::string code, message, serial;
};
// TRUE means that the Data element was there and could be read, not that the verdict is good: the
// callers compare code with "0" themselves. When this returns FALSE, `out` may be partly filled
// and is not to be used.
bool ReadInfoVerdict(const std::string& xml, InfoVerdict* out) {
    try {
        MSXML2::IXMLDOMDocumentPtr doc = MSXML2::CreateDOMDocument();
        if (doc->loadXML(xml) != VARIANT_TRUE)
            return false;
        MSXML2::IXMLDOMElementPtr data = doc->selectSingleNode("/Result/Data/Info/Data");
        if (data == nullptr)
            return false;
        out->code = data->getAttribute("Code").str();
        out->message = data->getAttribute("Msg").str();
        out->serial = data->getAttribute("Serial").str();
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

// Config points to its TSObject and TSObject creates Configs, so one has to be declared ahead. The
// Config methods that use the owner are defined below TSObject for the same reason.
class TSObject;

// The set-up side of a service. Some questions go straight to the service; others, such as the
// login id types, branches and server, are answered from the choices SetInitData stored in the
// owning TSObject. GetConfig makes a new Config at each call, so anything that must last belongs
// in the owner and not here.
class Config : public RefCounted<ITSConfig> {
public:
    Config(TSObject* owner, IRAZService* svc);
    ~Config() override;
    int SetInitData(const char* setupXml) override;
    int GetBrokerID(char* buffer, int size) override { return svc_->GetBrokerID(buffer, size); }
    int GetBrokerName(char* buffer, int size) override { return svc_->GetBrokerName(buffer, size); }
    const char* GetConfigText(int index) override { return svc_->GetConfigText(index); }
    void SetProductMask(int mask) override { svc_->SetProductMask(mask); }
    int GetProductMask() override {
        // Starts at 0, so that is what the caller gets if the service leaves the mask unset.
        int mask = 0;
        svc_->GetProductMask(&mask);
        return mask;
    }
    int LoadConfigTexts() override { return svc_->LoadConfigTexts(); }
    int GetIDTypes() override;
    int GetBrokerRecord(VTP_BRANCH_INFO* broker) override;
    int GetBranchCount() override;
    int GetBranch(int index, VTP_BRANCH_INFO* branch) override;
    int GetOrderTypeSetting(VTP_ORDERTYPE_SETTING* setting) override;
    int GetServicePage(char* buffer, int size) override;
    int GetBrokerLogoPicture(const unsigned char** data, size_t* size) override {
        return svc_->GetBrokerLogoPicture(data, size);
    }
    int GetConfigItem(const char* name, char* buffer, int size) override;
    int GetServerInfo(VTP_SERVER_INFO* info) override;

private:
    // Counted: the constructor takes a reference and the destructor gives it back. svc_ is a plain
    // pointer that this class does not release.
    TSObject* owner_;
    IRAZService* svc_;
};

// One trade service with all that is known of its logins: the main login, further logins,
// accounts, certificates and set-up choices. Callers and request workers use it at the same time,
// so mu_ guards all of this; state_ is atomic and id_ stays as constructed. mu_ is not recursive:
// a method that holds it must not call another one that locks it.
class TSObject : public RefCounted<ITSObject> {
public:
    TSObject(std::string id, IRAZService* svc) : id_(std::move(id)), svc_(svc) {}
    ~TSObject() override {
        Wipe(password_);
        for (auto& [id, pw] : further_)
            Wipe(pw);
    }

    IRAZService* Service() const { return svc_; }

    int GetConfig(ITSConfig** config) override {
        if (!config)
            return 0;
        *config = new Config(this, svc_);
        return 1;
    }
    void SetState(int state) override { state_ = state; }
    int GetState() override { return state_; }
    // Null counts as empty text. The old password is zeroed before the new one goes in, since a
    // shorter one written over it could leave its tail in the buffer.
    void SetLoginInfo(const char* loginId, const char* password) override {
        std::lock_guard lock(mu_);
        loginId_ = loginId ? loginId : "";
        Wipe(password_);
        password_ = password ? password : "";
    }
    void ClearAccounts() override {
        std::lock_guard lock(mu_);
        for (auto& a : accounts_)
            std::memset(&a, 0, sizeof a);
        accounts_.clear();
        for (auto& c : certificates_)
            Wipe(c.info);
        certificates_.clear();
    }
    // Holds one record for each pair of login and account type; adding the same pair again
    // replaces the record. A null uid is stored as "", a login of its own in this comparison.
    int AddCAInfo(const VTP_CAINFO* info, const char* uid) override {
        if (!info)
            return 0;
        std::lock_guard lock(mu_);
        const std::string owner = uid ? uid : "";
        for (auto& c : certificates_)
            if (c.uid == owner && c.info.type == info->type) {
                c.info = *info;
                return 1;
            }
        certificates_.push_back({owner, *info});
        return 1;
    }
    // Without a uid, the record added first for this account type is given, whichever login it
    // belongs to. With a uid, that login must match exactly, so records stored under "" are not
    // found by it.
    int GetCAInfo(int accountType, VTP_CAINFO* info, const char* uid) override {
        if (!info)
            return 0;
        std::lock_guard lock(mu_);
        for (const auto& c : certificates_)
            if (c.info.type == accountType && (!uid || !*uid || c.uid == uid)) {
                *info = c.info;
                return 1;
            }
        return 0;
    }
    // Appends without looking for the same account, so adding it twice lists it twice.
    // UpdateAccount is the call that replaces.
    int AddAccount(const VTP_ACCOUNT_INFO* account) override {
        if (!account)
            return 0;
        std::lock_guard lock(mu_);
        accounts_.push_back(*account);
        return 1;
    }
    // An account is known by its type and trade id together, as a stock and a futures account may
    // share a number. The first match is overwritten whole, password and trade key included; 0
    // means there was none and nothing was added.
    int UpdateAccount(const VTP_ACCOUNT_INFO* account) override {
        if (!account)
            return 0;
        std::lock_guard lock(mu_);
        for (auto& a : accounts_)
            if (a.type == account->type && GetText(a.tradeId) == GetText(account->tradeId)) {
                a = *account;
                return 1;
            }
        return 0;
    }
    int GetAccCount() override {
        std::lock_guard lock(mu_);
        return static_cast<int>(accounts_.size());
    }
    int GetAccount(int index, VTP_ACCOUNT_INFO* account) override {
        std::lock_guard lock(mu_);
        if (!account || index < 0 || index >= static_cast<int>(accounts_.size()))
            return 0;
        *account = accounts_[static_cast<size_t>(index)];
        return 1;
    }
    const char* GetID() override { return id_.c_str(); }

    // The credential record [1] login id, [2] password: of `uid` when that
    // login is known here, else of the main login.
    RAZTextList Credentials(const std::string& uid = {}) {
        std::lock_guard lock(mu_);
        // Just entries 1 and 2 of the 7 are filled here. The caller gets a copy with the password
        // in it and wipes it after use, as Produce and GetParam do.
        RAZTextList a(7);
        auto it = further_.find(uid);
        // With main login "A1" and further login "B2", the uid "B2" gives B2's credentials, while
        // "", "A1" and an unknown "C3" give those of A1. The main login is ruled out first, so its
        // own password is used even if further_ had an entry of that name.
        if (!uid.empty() && uid != loginId_ && it != further_.end()) {
            a[1] = uid.c_str();
            a[2] = it->second.c_str();
        } else {
            a[1] = loginId_.c_str();
            a[2] = password_.c_str();
        }
        return a;
    }

    // A successful login: the first one (while no main login is set) becomes
    // the main login; later ones of other ids are further logins, whose
    // credentials go with requests for their accounts.
    void LoggedIn(const std::string& uid, const std::string& password) {
        {
            std::lock_guard lock(mu_);
            // A repeated login of the main id does not come in here; it falls through and renews
            // the main password.
            if (!loginId_.empty() && uid != loginId_) {
                Wipe(further_[uid]);
                further_[uid] = password;
                return;
            }
        }
        // Called after the lock's scope has ended, because SetLoginInfo takes mu_ itself and would
        // otherwise wait for it forever.
        SetLoginInfo(uid.c_str(), password.c_str());
    }
    // The login a request names by default (the main login).
    std::string MainLogin() {
        std::lock_guard lock(mu_);
        return loginId_;
    }
    // The broker changed `uid`'s password: what goes in its name from now on
    // carries the new one (nothing for a login not known here).
    void PasswordChanged(const std::string& uid, const std::string& password) {
        std::lock_guard lock(mu_);
        // The test for an empty uid matters while nobody is logged in: loginId_ is then "" as
        // well, and a password would be stored for no login.
        if (!uid.empty() && uid == loginId_) {
            Wipe(password_);
            password_ = password;
            return;
        }
        auto it = further_.find(uid);
        if (it != further_.end()) {
            Wipe(it->second);
            it->second = password;
        }
    }
    // The notification records a logout of `uid` drops: every record of the
    // service for the main login, a further login's own.
    void DropNotificationsOf(const std::string& uid) {
        // Decided under the lock, while the call below is made after it is released. An empty uid
        // counts as the main login, and a null pointer passed on means every login of the service.
        bool further;
        {
            std::lock_guard lock(mu_);
            further = !uid.empty() && uid != loginId_;
        }
        tradeproxy::DropNotifications(id_, further ? &uid : nullptr);
    }
    // Logging out the main login forgets every login and the accounts; a
    // further login forgets only itself.
    void LoggedOut(const std::string& uid) {
        {
            std::lock_guard lock(mu_);
            auto it = further_.find(uid);
            // Any uid other than the main one ends in this branch, even one not known here: then
            // no credentials are removed, but records kept under its name are still dropped.
            if (!uid.empty() && uid != loginId_) {
                if (it != further_.end()) {
                    Wipe(it->second);
                    further_.erase(it);
                }
                tradeproxy::DropNotifications(id_, &uid);
                return;
            }
            for (auto& [id, pw] : further_)
                Wipe(pw);
            further_.clear();
        }
        // The lock is released by now, since SetLoginInfo and ClearAccounts lock mu_ themselves.
        // With the main login empty, the next successful login becomes the main one again.
        tradeproxy::DropNotifications(id_, nullptr);
        SetLoginInfo("", "");
        ClearAccounts();
    }

    // The login choices of the set-up text (see ITSConfig::GetIDTypes).
    struct LoginChoices {
        // This value and marginKind are what GetIDTypes and GetOrderTypeSetting answer until a
        // set-up text gives others.
        int idTypes = 1;
        int marginKind = 2;
        std::vector<VTP_BRANCH_INFO> branches;
        std::string servicePage;
        std::string setupXml;   // the whole set-up text
    };
    void SetLoginChoices(LoginChoices choices) {
        std::lock_guard lock(mu_);
        choices_ = std::move(choices);
    }
    // Gives a copy, so a Config can work through the texts and branches without the lock while
    // another SetInitData replaces them.
    LoginChoices GetLoginChoices() {
        std::lock_guard lock(mu_);
        return choices_;
    }

private:
    std::string id_;
    IRAZService* svc_;
    LoginChoices choices_;
    std::atomic<int> state_{0};
    std::mutex mu_;
    std::string loginId_, password_;
    std::map<std::string, std::string> further_;
    std::vector<VTP_ACCOUNT_INFO> accounts_;
    struct CAEntry {
        // "" for a certificate added without a login.
        std::string uid;
        VTP_CAINFO info;
    };
    std::vector<CAEntry> certificates_;
};

// The reference keeps the TSObject, and with it the stored choices, alive for a caller who still
// holds this Config after VTPFini has released the proxy's own reference.
Config::Config(TSObject* owner, IRAZService* svc) : owner_(owner), svc_(svc) { owner_->AddRef(); }
Config::~Config() { owner_->Release(); }

namespace {
// The login choices of a set-up text; a text that does not parse gives the
// defaults (the service itself judges the rest of it).
TSObject::LoginChoices ReadLoginChoices(const char* setupXml) {
    TSObject::LoginChoices out;
    try {
        MSXML2::IXMLDOMDocumentPtr doc = MSXML2::CreateDOMDocument();
        if (doc->loadXML(setupXml) != VARIANT_TRUE)
            return out;
        if (MSXML2::IXMLDOMNodePtr n = doc->selectSingleNode("/TSInitData/LoginIDTypes")) {
            // Of the mask, the low four bits count: 19 (binary 10011) gives 3. A text that is no
            // number, 0 or a negative one leaves the default.
            const int mask = std::atoi(n->text().str().c_str());
            if (mask > 0)
                out.idTypes = mask & 0x0F;
        }
        if (MSXML2::IXMLDOMNodePtr n = doc->selectSingleNode("/TSInitData/MarginKind"))
            out.marginKind = std::atoi(n->text().str().c_str());
        if (MSXML2::IXMLDOMNodePtr n = doc->selectSingleNode("/TSInitData/ServicePage"))
            out.servicePage = n->text().str();
        MSXML2::IXMLDOMNodeListPtr list = doc->selectNodes("/TSInitData/Branches/Branch");
        for (long i = 0; list && i < list->length(); ++i) {
            MSXML2::IXMLDOMElementPtr el = list->item(i);
            if (!el)
                continue;
            // Zeroed for each branch, so an attribute that is not there leaves its field empty and
            // does not take over the value of the branch before.
            VTP_BRANCH_INFO b{};
            CString v;
            if (el->getAttribute("Code", &v) == S_OK)
                PutText(b.code, v.GetString());
            if (el->getAttribute("Name", &v) == S_OK)
                PutText(b.name, v.GetString());
            if (el->getAttribute("Market", &v) == S_OK)
                PutText(b.market, v.GetString());
            out.branches.push_back(b);
        }
    } catch (const std::exception&) {
    }
    // Reached after an exception too: what had been read until then is kept and the rest has its
    // defaults.
    return out;
}
} // namespace

// The service judges the text first. If it refuses, the choices of the last accepted text stay in
// force. The whole text is stored along with the choices, because GetConfigItem and GetServerInfo
// look up elements in it later.
int Config::SetInitData(const char* setupXml) {
    if (!setupXml || !svc_->Init(setupXml))
        return 0;
    TSObject::LoginChoices choices = ReadLoginChoices(setupXml);
    choices.setupXml = setupXml;
    owner_->SetLoginChoices(std::move(choices));
    return 1;
}

namespace {
// An XML element name of plain letters, digits, '_', '-' and '.', not
// starting with a digit, '-' or '.' (nothing else reaches the path query).
bool IsPlainConfigElementName(const char* name) {
    // The name becomes part of the path query, where a '/' or '[' would select something else:
    // "StockServer" passes, "a/b" does not. The casts are needed because isalnum and isdigit are
    // undefined for negative char values.
    if (!name || !*name || std::isdigit(static_cast<unsigned char>(*name)) || *name == '-' || *name == '.')
        return false;
    for (const char* p = name; *p; ++p)
        if (!std::isalnum(static_cast<unsigned char>(*p)) && *p != '_' && *p != '-' && *p != '.')
            return false;
    return true;
}

// The text of the set-up text's element /TSInitData/<name> (`outer`: with
// its tags); FALSE when there is none.
bool ReadConfigElement(const std::string& setupXml, const char* name, bool outer, std::string* out) {
    // The text is empty until a SetInitData has succeeded. `out` is written just on success.
    if (setupXml.empty() || !IsPlainConfigElementName(name))
        return false;
    try {
        MSXML2::IXMLDOMDocumentPtr doc = MSXML2::CreateDOMDocument();
        if (doc->loadXML(setupXml.c_str()) != VARIANT_TRUE)
            return false;
        MSXML2::IXMLDOMNodePtr n = doc->selectSingleNode((std::string("/TSInitData/") + name).c_str());
        if (!n)
            return false;
        *out = outer ? n->xml().str() : n->text().str();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}
} // namespace

// Gives the element with its tags. A buffer that is too small gets nothing instead of a cut text:
// the item must be shorter than size to leave room for the terminator, so 10 bytes take at most 9.
// The pointer and size are tested before the text is parsed.
int Config::GetConfigItem(const char* name, char* buffer, int size) {
    std::string item;
    if (!buffer || size <= 0 || !ReadConfigElement(owner_->GetLoginChoices().setupXml, name, true, &item) ||
        item.size() >= static_cast<size_t>(size))
        return 0;
    std::memcpy(buffer, item.c_str(), item.size() + 1);
    return 1;
}

int Config::GetServerInfo(VTP_SERVER_INFO* info) {
    if (!info)
        return 0;
    *info = VTP_SERVER_INFO{};
    const std::string xml = owner_->GetLoginChoices().setupXml;
    std::string url;
    // The trade server goes first; if it is missing or empty, the general stock server is read in
    // its place.
    if (!ReadConfigElement(xml, "StockServerForTrade", false, &url) || url.empty())
        if (!ReadConfigElement(xml, "StockServer", false, &url))
            return 0;
    // "scheme://host[:port]/path": the host with its port, and the path
    // without its leading '/'.
    std::string rest = url;
    if (auto scheme = rest.find("://"); scheme != std::string::npos)
        rest = rest.substr(scheme + 3);
    const auto slash = rest.find('/');
    const std::string host = rest.substr(0, slash);
    std::string path = slash == std::string::npos ? std::string() : rest.substr(slash + 1);
    while (!path.empty() && path.back() == '/')
        path.pop_back();
    // A part that does not fit fails the call, since a cut host name would be a different server.
    // The caller's structure stays zeroed then. An empty path is allowed.
    if (host.empty() || host.size() >= sizeof info->server || path.size() >= sizeof info->path)
        return 0;
    std::memcpy(info->server, host.c_str(), host.size() + 1);
    std::memcpy(info->path, path.c_str(), path.size() + 1);
    return 1;
}

int Config::GetIDTypes() { return owner_->GetLoginChoices().idTypes; }

// When the set-up named no page, the buffer still gets an empty text, but the return value is 0.
int Config::GetServicePage(char* buffer, int size) {
    const std::string page = owner_->GetLoginChoices().servicePage;
    if (!buffer || size <= 0 || page.size() >= static_cast<size_t>(size))
        return 0;
    std::memcpy(buffer, page.c_str(), page.size() + 1);
    return page.empty() ? 0 : 1;
}

// Asked from the service, not from the set-up text. The record is zeroed first, so a part the
// service does not fill reads as empty; one of the two is enough for a 1.
int Config::GetBrokerRecord(VTP_BRANCH_INFO* broker) {
    if (!broker)
        return 0;
    *broker = VTP_BRANCH_INFO{};
    svc_->GetBrokerID(broker->code, sizeof broker->code);
    svc_->GetBrokerName(broker->name, sizeof broker->name);
    return broker->code[0] || broker->name[0] ? 1 : 0;
}

// Works before any set-up as well: marginKind then has its default.
int Config::GetOrderTypeSetting(VTP_ORDERTYPE_SETTING* setting) {
    if (!setting)
        return 0;
    setting->set = 1;
    setting->marginKind = owner_->GetLoginChoices().marginKind;
    return 1;
}

int Config::GetBranchCount() { return static_cast<int>(owner_->GetLoginChoices().branches.size()); }

int Config::GetBranch(int index, VTP_BRANCH_INFO* branch) {
    // A fresh copy at each call. The index is tested against this copy and not against an earlier
    // GetBranchCount, since a SetInitData in between may have changed the list.
    const auto choices = owner_->GetLoginChoices();
    if (!branch || index < 0 || index >= static_cast<int>(choices.branches.size()))
        return 0;
    *branch = choices.branches[static_cast<size_t>(index)];
    return 1;
}

// ---- requests ------------------------------------------------------------------

class Request : public RefCounted<ITSRequest> {
public:
    // A request goes from New to Running to Done and is sent once. Its login, account, rows and
    // signature are set while it is New; afterwards the worker reads them without the lock, which
    // works because nothing changes them any more. The reference on the TSObject keeps the service
    // object alive until the request is gone.
    Request(TSObject* obj, int type, int subCmd, RAZRowList rows) : obj_(obj), type_(type), sub_(subCmd),
                                                                    rows_(std::move(rows)) {
        obj_->AddRef();
    }
    ~Request() override {
        // The rows are wiped as well, because a password change carries the new password in one of
        // them. The result loses just this request's reference; a caller who took one with
        // GetResult can go on reading it.
        Wipe(loginPassword_);
        Wipe(newPassword_);
        for (RAZTextList& row : rows_)
            for (CString& field : row)
                Wipe(field.str());
        if (result_)
            result_->Release();
        obj_->Release();
    }

    // A login carries its own credentials and, answered with success, makes
    // them the object's.
    void SetLogin(const std::string& loginId, const std::string& password) {
        isLogin_ = true;
        loginId_ = loginId;
        loginPassword_ = password;
    }

    // A password change goes with the credentials of the login whose
    // password changes (the old password proves it) and, answered with the
    // broker's yes, gives the object's credentials of that login the new one.
    void SetPasswordChange(const std::string& loginId, const std::string& oldPassword,
                           const std::string& newPassword) {
        isPwdChange_ = true;
        loginId_ = loginId;
        loginPassword_ = oldPassword;
        newPassword_ = newPassword;
    }

    // A trade-date query: its answer keeps the account type asked for.
    void SetTDateQuery(int accountType) { tdateAccountType_ = accountType; }

    // The broker keeps no session: a logout forgets the login's credentials
    // and accounts here and sends nothing.
    void SetLogout(const std::string& loginId) {
        isLogout_ = true;
        loginId_ = loginId;
    }

    // Returns -1 for a null account and -2 once the request has been started, since the worker
    // then reads account_ without a lock. A second call before the start replaces the account.
    int SetAccountInfo(const VTP_ACCOUNT_INFO* account) override {
        if (!account)
            return -1;
        std::lock_guard lock(mu_);
        if (state_ != State::New)
            return -2;
        account_ = *account;
        hasAccount_ = true;
        return 0;
    }
    int Call(const VTP_NOTIFYPARAM* notify) override {
        if (!notify)
            return -1;
        return Start(*notify);
    }
    // An all-zero target matches neither way of telling in Finish, so nobody is told; the caller
    // asks with IsPending and GetResult.
    int CallNoWait() override { return Start(VTP_NOTIFYPARAM{nullptr, 0, 0}); }
    // Just suppresses the message or event. A request already started runs to its end, an order
    // included, and its result can still be fetched.
    void Cancel() override {
        std::lock_guard lock(mu_);
        cancelled_ = true;
    }
    int IsPending() override {
        std::lock_guard lock(mu_);
        return state_ == State::Running ? 1 : 0;
    }
    // Adds a reference for the caller, who must release it. 0 while the request is new or running.
    int GetResult(ITSResult** result) override {
        if (!result)
            return 0;
        std::lock_guard lock(mu_);
        if (state_ != State::Done || !result_)
            return 0;
        result_->AddRef();
        *result = result_;
        return 1;
    }
    // Until there is a result, this is the error of the last Sign, or empty text if that went
    // well.
    const char* GetErrorText() override {
        std::lock_guard lock(mu_);
        return result_ ? result_->desc.c_str() : signError_.c_str();
    }
    int SetSignText(const char* text) override {
        std::lock_guard lock(mu_);
        if (state_ != State::New)
            return -2;
        signText_ = text ? text : "";
        return 0;
    }
    // `plugin` must point to an ICAPlugin, as the cast cannot check it; the last three arguments
    // are ignored. To be called after SetSignText and before Call: Produce sends along the
    // certificate texts stored here. Returns 0, -1 with the reason in signError_, or -2 once the
    // request has been started.
    int Sign(void* plugin, const char* signer, const char*, const char*, const char*) override {
        auto* ca = static_cast<ICAPlugin*>(plugin);
        std::string text;
        {
            std::lock_guard lock(mu_);
            if (state_ != State::New)
                return -2;
            // A copy is taken so that the text the plug-in signs and the text sent in ca_[3] are
            // the same one, even if SetSignText is called while the password is being asked for.
            text = signText_;
            signError_.clear();
        }
        if (!ca || !signer || !*signer) {
            std::lock_guard lock(mu_);
            signError_ = qvcert::CertErrorText(qvcert::CERT_NOT_FOUND);
            return -1;
        }
        // The plug-in may ask for the password: no lock is held meanwhile.
        qvcert::SignedText out;
        int rc = ca->SignText(signer, text, &out);
        std::lock_guard lock(mu_);
        if (rc != qvcert::CERT_OK) {
            signError_ = ca->GetErrorText();
            return -1;
        }
        // The certificate texts as the service sends them: [0] the signer,
        // [1] the signature, [3] the signed text, [5] the certificate.
        ca_ = RAZTextList(7);
        ca_[0] = out.serial.c_str();
        ca_[1] = out.signature.c_str();
        ca_[3] = text.c_str();
        ca_[5] = out.certificate.c_str();
        return 0;
    }
    // 0 stands both for success and for "no answer yet"; IsPending or GetResult tells them apart.
    int GetErrorNo() override {
        std::lock_guard lock(mu_);
        return result_ ? result_->code : 0;
    }
    int GetAccCount() override {
        std::lock_guard lock(mu_);
        return hasAccount_ ? 1 : 0;
    }
    // There is at most one account, at index 0. The caller's copy has the password and the trade
    // key blanked.
    int GetAccount(int index, VTP_ACCOUNT_INFO* account) override {
        if (!account)
            return 0;
        std::lock_guard lock(mu_);
        if (!hasAccount_ || index != 0)
            return 0;
        *account = account_;
        std::memset(account->password, 0, sizeof account->password);
        std::memset(account->tradeKey, 0, sizeof account->tradeKey);
        return 1;
    }
    // The request's rows, field by field, as a parameter list; a field that
    // is one of the request's credentials (its login's or its account's
    // password, the account's trade key, a new password) is masked.
    int GetParam(ITSParam** param) override {
        if (!param)
            return 0;
        *param = nullptr;
        if (!VTPCreateTSParam(param) || !*param)
            return 0;
        std::vector<std::string> secrets;
        {
            std::lock_guard lock(mu_);
            // These are copies, wiped at the end of the method. The credentials taken from the
            // object further down join them, because they go out with the request too.
            secrets = {loginPassword_, newPassword_};
            if (hasAccount_) {
                secrets.push_back(GetText(account_.password));
                secrets.push_back(GetText(account_.tradeKey));
            }
        }
        RAZTextList credentials = hasAccount_ ? obj_->Credentials(GetText(account_.uid)) : obj_->Credentials();
        if (credentials.size() > 2)
            secrets.push_back(credentials[2].str());
        for (CString& t : credentials)
            Wipe(t.str());
        for (const RAZTextList& row : rows_)
            for (const CString& field : row) {
                const std::string text = field.str();
                bool secret = false;
                // A field is masked when it equals a secret as a whole: with the password "abc",
                // the field "abc" is hidden and "abcd" is not. Empty secrets are left out, or
                // every empty field would show as masked.
                for (const std::string& s : secrets)
                    secret = secret || (!s.empty() && s == text);
                (*param)->AddField(secret ? "********" : text.c_str());
            }
        for (std::string& s : secrets)
            Wipe(s);
        return 1;
    }

private:
    enum class State { New, Running, Done };

    int Start(const VTP_NOTIFYPARAM& notify) {
        {
            std::lock_guard lock(mu_);
            // Tested and changed to Running in one locked step, so of two threads that call Call
            // at once, one starts the request and the other gets -2.
            if (state_ != State::New)
                return -2;    // a request is sent once
            state_ = State::Running;
            notify_ = notify;
        }
        Proxy& p = Proxy::Get();
        {
            std::lock_guard lock(p.workMu);
            // Raised before the job is queued. Otherwise VTPFini could find 0 while the job waits,
            // or a fast worker could lower the count before it was raised.
            ++p.running;
        }
        // A logout drops the waiting notification records when it is sent,
        // so none is fetched after the caller let the login go (and again
        // when it has run, for records of answers that came meanwhile).
        if (isLogout_)
            obj_->DropNotificationsOf(loginId_);
        // The caller may release the request right after Call returns; this reference keeps it
        // alive until Finish gives it back.
        AddRef();   // the worker's
        if (!p.Dispatch([this] { Run(); })) {
            Release();
            std::lock_guard lock(p.workMu);
            --p.running;
            std::lock_guard lock2(mu_);
            // The request is New again, so the caller may try Call once more after the -3.
            state_ = State::New;
            return -3;
        }
        return 0;
    }

public:
    // Runs the request on the caller's thread and gives its answer (with a
    // reference for the caller); null when the request was already started.
    Result* RunHere() {
        {
            std::lock_guard lock(mu_);
            if (state_ != State::New)
                return nullptr;
            state_ = State::Running;
        }
        // Runs without the lock, like on a worker. This path tells no window or event and
        // announces no orders; the answer is just returned.
        Result* r = Produce();
        // Produce's own reference goes to result_ and is released by the destructor; this second
        // one is the caller's. The Result thus outlives the request if the caller releases that
        // first, as LookUpOrder does.
        r->AddRef();
        std::lock_guard lock(mu_);
        result_ = r;
        state_ = State::Done;
        return r;
    }

private:
    void Run() { Finish(Produce()); }

    // Builds the credentials, calls the service, turns its answer into a code and then does what a
    // successful login or password change needs. Runs without mu_, as the service may take long
    // and IsPending must go on working. The Result returned carries one reference.
    Result* Produce() {
        auto* r = new Result;
        if (isLogout_) {
            obj_->LoggedOut(loginId_);
            r->code = 0;
            return r;
        }
        r->tdateAccountType = tdateAccountType_;
        // A login or a password change brings its own credentials, filled in below, and must not
        // go out with those stored in the object. Other requests take the login of their account
        // if that is known, else the main login.
        RAZTextList credentials = isLogin_ || isPwdChange_ ? RAZTextList(7)
                                  : hasAccount_ ? obj_->Credentials(GetText(account_.uid))
                                                : obj_->Credentials();
        if (isLogin_ || isPwdChange_) {
            credentials[1] = loginId_.c_str();
            credentials[2] = loginPassword_.c_str();
            r->loginId = loginId_;
        }
        // Holds the address of `credentials`, not a copy. The change of the id further down
        // therefore reaches the calendar request too, and the wipe must wait until both requests
        // are done.
        RAZAccountList accounts{&credentials};
        RAZTextList ca = ca_.empty() ? RAZTextList(7) : ca_;
        RAZRowList rowList;
        CString xml;
        int outcome = obj_->Service()->Request(type_, sub_, &accounts, &ca, &rows_, &rowList, &xml, &r->block);
        r->xml = xml.str();
        // A code in the answer's records counts more than the outcome of the call. Without one, a
        // good outcome gives 0. A failed call gives 8100 if no result text came and 8101 if there
        // was one, and errCode then repeats that number as text.
        if (!r->block.text[0].IsEmpty()) {
            r->code = std::atoi(r->block.text[0].GetString());
            r->errCode = r->block.text[1].str();
            r->desc = r->block.text[2].str();
        } else if (outcome == RAZ_OUTCOME_OK) {
            r->code = 0;
        } else {
            r->code = r->xml.empty() ? kCodeNotSetUp : kCodeNoAnswer;
            r->errCode = std::to_string(r->code);
        }
        if (isLogin_ && r->code == 0) {
            // A login by account number acts for the account's owner: the
            // broker names that UID, which the login's answer and the
            // object's credentials then carry.
            const std::string uid = ReadLoginSession(r->xml)["LoginID"];
            // An answer that names no login gives an empty text here, and the id the user typed
            // stays in use.
            if (!uid.empty() && uid != loginId_) {
                r->loginId = uid;
                credentials[1] = uid.c_str();
            }
        }
        if (isLogin_ && r->code == 0) {
            // The login's trade dates: the broker's calendar of every market,
            // asked with the login's credentials. A calendar that cannot be
            // read leaves the login without dates.
            RAZTextList noCa(7);
            RAZRowList noRows, dateRows;
            CString dateXml;
            RAZCallerBlock dateBlock;
            // Asked within the login request, before its caller is told, so the dates are there as
            // soon as the login's answer can be read. Any failure here leaves the login itself a
            // success.
            if (obj_->Service()->Request(2, 61, &accounts, &noCa, &noRows, &dateRows, &dateXml, &dateBlock) ==
                    RAZ_OUTCOME_OK &&
                (dateBlock.text[0].IsEmpty() || std::atoi(dateBlock.text[0].GetString()) == 0))
                r->tdates = ReadTDates(dateXml.str(), dateBlock.text[3].str(), 0);
        }
        // The last use of the credentials was the calendar request; wiped any earlier, that would
        // go out without a login.
        for (CString& t : credentials)
            Wipe(t.str());
        // Stored just after the service has said yes, so a wrong password does not replace one
        // that works. The id is the one the broker named.
        if (isLogin_ && r->code == 0)
            obj_->LoggedIn(r->loginId, loginPassword_);
        // Two answers must be good: code 0 says that the page answered, the verdict "0" that the
        // password was changed. If the broker refuses, the old password stays in use.
        if (isPwdChange_ && r->code == 0) {
            InfoVerdict verdict;
            if (ReadInfoVerdict(r->xml, &verdict) && verdict.code == "0")
                obj_->PasswordChanged(loginId_, newPassword_);
        }
        return r;
    }

    // Keeps the answer, tells the caller and ends the worker.
    void Finish(Result* r) {
        // Comes before the state changes, so the records of the orders have been handed over by
        // the time the caller learns that the request is done.
        AnnounceOrders(r);
        VTP_NOTIFYPARAM target{};
        bool tell = false;
        {
            std::lock_guard lock(mu_);
            // Takes over the reference Produce returned.
            result_ = r;
            state_ = State::Done;
            // Target and cancel flag are copied so that the telling happens without mu_: a caller
            // woken by it calls GetResult, which needs that lock.
            target = notify_;
            tell = !cancelled_;
        }
        if (tell) {
            // Two ways to tell: a window gets its message posted with lParam unchanged; without a
            // window, msg 0 and a non-zero lParam mean that lParam is an event handle to set. Any
            // other mix tells nobody.
            if (target.hWnd) {
                // A window that has gone gets nothing.
                if (IsWindow(target.hWnd))
                    PostMessage(target.hWnd, target.msg, 0, target.lParam);
            } else if (target.msg == 0 && target.lParam) {
                SetEvent(reinterpret_cast<HANDLE>(target.lParam));
            }
        }
        Proxy& p = Proxy::Get();
        // May delete this request, so nothing of it may be used below; that is why the Proxy is
        // fetched first. The release comes before the count goes down so that, once VTPFini sees
        // 0, the worker no longer holds the request or, through it, the TSObject.
        Release();
        {
            std::lock_guard lock(p.workMu);
            --p.running;
        }
        p.workDone.notify_all();
    }

    // An order operation the broker took: the windows are told of its orders.
    void AnnounceOrders(const Result* r) {
        // Logins, logouts, failed requests and those that are no order operation announce nothing.
        // The fields are read without the lock, which is possible because the request is still
        // Running and they are fixed by then.
        if (isLogin_ || isLogout_ || r->code != 0 || !tradeproxy::IsOrderOperation(type_, sub_))
            return;
        tradeproxy::OrderOperation op;
        op.tsid = obj_->GetID();
        op.uid = hasAccount_ ? GetText(account_.uid) : std::string();
        op.type = type_;
        op.sub = sub_;
        // The operation gets pointers to this request's and this Result's own data, not copies.
        // They hold for the length of the call below.
        op.rows = &rows_;
        op.account = hasAccount_ ? &account_ : nullptr;
        op.block = &r->block;
        op.xml = &r->xml;
        tradeproxy::OnOrderOperationDone(op);
    }

    TSObject* obj_;
    int type_, sub_;
    RAZRowList rows_;
    bool isLogin_ = false;
    bool isLogout_ = false;
    bool isPwdChange_ = false;
    int tdateAccountType_ = 0;
    std::string loginId_, loginPassword_, newPassword_;
    std::string signText_, signError_;
    RAZTextList ca_;   // the certificate texts of a signed request

    std::mutex mu_;
    State state_ = State::New;
    bool cancelled_ = false;
    bool hasAccount_ = false;
    VTP_ACCOUNT_INFO account_{};
    VTP_NOTIFYPARAM notify_{};
    Result* result_ = nullptr;
};

// The cast is unchecked: every ITSObject passed in must be one that VTPGetTSObject gave out.
TSObject* Impl(ITSObject* object) { return static_cast<TSObject*>(object); }

class ResultList : public RefCounted<ITSResultList> {
public:
    // Collects pointers to the records without copying them and skips empty slots. With the slots
    // a, empty, b, GetCount is 2 and index 1 gives b, while Result::GetRecord(1) gives null, so
    // the indexes of the two do not always agree.
    explicit ResultList(Result* owner) : owner_(owner) {
        owner_->AddRef();
        for (const auto& r : owner_->block.records)
            if (r)
                records_.push_back(r.get());
    }
    ~ResultList() override { owner_->Release(); }
    int GetCount() override { return static_cast<int>(records_.size()); }
    const RAZRecord* GetRecord(int index) override {
        return index >= 0 && index < GetCount() ? records_[static_cast<size_t>(index)] : nullptr;
    }

private:
    Result* owner_;   // keeps the records alive
    std::vector<const RAZRecord*> records_;
};

// The symbols of a holdings answer: member 6 of a stock holding record (its
// stock id), members 6 and 9 of a futures position (the two legs' codes).
class ResultHolding : public RefCounted<ITSResultHolding> {
public:
    // `symbolMember`: the record member that holds the symbol.
    ResultHolding(Result* owner, bool twoLegs, int symbolMember = 6) {
        // Copies the symbols, so unlike a ResultList it does not need the Result afterwards. A
        // record too short to hold the symbol still gives an item, with empty text, so the items
        // keep the order and number of the non-empty records.
        for (const auto& r : owner->block.records) {
            if (!r)
                continue;
            std::array<std::string, 2> legs;
            if (r->MemberCount() >= symbolMember)
                legs[0] = r->Member(symbolMember).GetString();
            if (twoLegs && r->MemberCount() >= 9)
                legs[1] = r->Member(9).GetString();
            items_.push_back(std::move(legs));
        }
    }
    int GetCount() override { return static_cast<int>(items_.size()); }
    const char* GetSymbol(int index, int leg) override {
        if (index < 0 || index >= GetCount() || leg < 0 || leg > 1)
            return "";
        return items_[static_cast<size_t>(index)][static_cast<size_t>(leg)].c_str();
    }

private:
    std::vector<std::array<std::string, 2>> items_;
};

// The output is nulled before anything is tested, so the caller does not go on with an old pointer
// after FALSE. `result` must be one of this proxy's Results, as the cast is unchecked. On TRUE the
// caller holds the only reference.
BOOL MakeHolding(ITSResult* result, ITSResultHolding** holding, bool twoLegs) {
    if (!holding)
        return FALSE;
    *holding = nullptr;
    if (!result || result->GetResultCode() != 0)
        return FALSE;
    *holding = new ResultHolding(static_cast<Result*>(result), twoLegs);
    return TRUE;
}

// `info` is tested for null and otherwise not read: the request goes out without rows, and the
// account is set on it by the caller with SetAccountInfo.
BOOL MakeQuery(ITSObject* object, ITSRequest** request, const void* info, int type, int subCmd) {
    if (!object || !request || !info)
        return FALSE;
    *request = new Request(Impl(object), type, subCmd, {});
    return TRUE;
}

// A filter that is not null is refused, so the caller is not given an unfiltered list in its
// place. An answer with an error code gives FALSE and no list; a good answer without records gives
// TRUE and a count of 0.
BOOL MakeList(ITSResult* result, ITSResultList** list, const void* filter) {
    if (!list)
        return FALSE;
    *list = nullptr;
    if (!result || filter || result->GetResultCode() != 0)
        return FALSE;
    *list = new ResultList(static_cast<Result*>(result));
    return TRUE;
}

// ---- single-order look-ups ------------------------------------------------------

thread_local int t_matchError = 0;

// Where an order or fill record keeps its account, order number and order id.
struct RecordKeys {
    // Member numbers count from 1, as KeyIs tests. The orders and the fills of one market have
    // their own set each, because the same three keys sit at different members there.
    int account;
    int orderNo;
    int oid;
};
constexpr RecordKeys kStockOrderKeys{TSOrderRecord::AID, TSOrderRecord::OrderNo, TSOrderRecord::OID};
constexpr RecordKeys kStockFillKeys{1, 14, 19};   // TSMatchRecord: AID, OrderNo, OID
constexpr RecordKeys kFutOrderKeys{TSFutOrderRecord::AID, TSFutOrderRecord::OrderNo, TSFutOrderRecord::OID};
constexpr RecordKeys kFutFillKeys{TSFutMatchRecord::AID, TSFutMatchRecord::OrderNo, TSFutMatchRecord::OID};

// A member number outside the record counts as "no match", so a short record is passed over and
// not read past its end.
bool KeyIs(const RAZRecord* r, int member, const std::string& text) {
    return member >= 1 && member <= r->MemberCount() && r->Member(member) == text.c_str();
}

// Out of range gives empty text, which LookUpOrder treats as a key the order does not have.
std::string KeyOf(const RAZRecord* r, int member) {
    return member >= 1 && member <= r->MemberCount() ? r->Member(member).str() : std::string();
}

// The order and its fills, taken out of the answers they came in (the rest
// of the day's lists is freed at once).
class OrderMatch : public RefCounted<ITSResultOrderMatch> {
public:
    OrderMatch(std::unique_ptr<RAZRecord> order, std::vector<std::unique_ptr<RAZRecord>> matches)
        : order_(std::move(order)), matches_(std::move(matches)) {}
    const RAZRecord* GetOrder() override { return order_.get(); }
    int GetMatchCount() override { return static_cast<int>(matches_.size()); }
    const RAZRecord* GetMatch(int index) override {
        return index >= 0 && index < GetMatchCount() ? matches_[static_cast<size_t>(index)].get() : nullptr;
    }

private:
    std::unique_ptr<RAZRecord> order_;
    std::vector<std::unique_ptr<RAZRecord>> matches_;
};

// An empty text means "not asked for". At least one of the two must be given; if both are, an
// order has to match both.
struct MatchKey {
    std::string orderNo;
    std::string oid;
    bool withFills = false;
};

template <size_t N>
std::string KeyText(const char (&field)[N]) {
    return std::string(field, strnlen(field, N));
}

// Reads the day's orders of the service (type 2 stock, 4 futures and
// options) for the account on this thread and keeps the one the key names;
// with fills, the day's fills of that order too. The service has no page for
// one order: its day's lists are read and kept to the key.
BOOL LookUpOrder(ITSObject* object, const VTP_ACCOUNT_INFO* account, int type, const RecordKeys& orderKeys,
                 const RecordKeys& fillKeys, const MatchKey& key, ITSResultOrderMatch** out) {
    // Cleared first, so that after FALSE a 0 means a missing argument or no such order, while any
    // other value is the code of the failed request.
    t_matchError = 0;
    if (!out)
        return FALSE;
    *out = nullptr;
    if (!object || !account || (key.orderNo.empty() && key.oid.empty()))
        return FALSE;
    // Each call sends a new request and blocks until it is answered: 3 asks for the day's orders,
    // 4 for its fills. The request can be released at once because RunHere gave a reference on the
    // Result.
    auto run = [&](int subCmd) {
        auto* request = new Request(Impl(object), type, subCmd, {});
        request->SetAccountInfo(account);
        Result* r = request->RunHere();
        request->Release();
        return r;
    };
    const std::string acc = KeyText(account->tradeId);
    // An account without a trade id puts no limit on the account, so the search runs over all
    // records of the answer.
    auto ofAccount = [&](const RAZRecord* r, const RecordKeys& k) { return acc.empty() || KeyIs(r, k.account, acc); };
    Result* orders = run(3);
    if (!orders)
        return FALSE;
    if (orders->code != 0) {
        t_matchError = orders->code;
        orders->Release();
        return FALSE;
    }
    std::unique_ptr<RAZRecord> found;
    for (auto& r : orders->block.records) {
        if (r && ofAccount(r.get(), orderKeys) && (key.orderNo.empty() || KeyIs(r.get(), orderKeys.orderNo, key.orderNo)) &&
            (key.oid.empty() || KeyIs(r.get(), orderKeys.oid, key.oid))) {
            // Moved out of the answer, which leaves an empty slot there. That harms nobody, as
            // this Result was made for this call and is released right after. The first match ends
            // the search.
            found = std::move(r);
            break;
        }
    }
    orders->Release();
    if (!found)
        return FALSE;
    std::vector<std::unique_ptr<RAZRecord>> matches;
    if (key.withFills) {
        Result* fills = run(4);
        if (!fills || fills->code != 0) {
            // Without its fills the order is not given either, since an order with an empty list
            // would look as if nothing had been filled.
            t_matchError = fills ? fills->code : kCodeNoAnswer;
            if (fills)
                fills->Release();
            return FALSE;
        }
        // A fill belongs to the order by its order number (by its order id
        // while the order has no number).
        const std::string no = KeyOf(found.get(), orderKeys.orderNo);
        // An order with number "A01" and id "77" takes the fills with number "A01" and ignores
        // their id. With no number, the fills with id "77" count; with neither, no fill is taken.
        const std::string oid = KeyOf(found.get(), orderKeys.oid);
        for (auto& r : fills->block.records)
            if (r && ofAccount(r.get(), fillKeys) &&
                (!no.empty() ? KeyIs(r.get(), fillKeys.orderNo, no) : !oid.empty() && KeyIs(r.get(), fillKeys.oid, oid)))
                matches.push_back(std::move(r));
        fills->Release();
    }
    *out = new OrderMatch(std::move(found), std::move(matches));
    return TRUE;
}

} // namespace

// ---- the trade library ---------------------------------------------------------

BOOL VTInit(HINSTANCE, const char*, const char* libraryDir, void*) {
    Proxy& p = Proxy::Get();
    std::lock_guard lock(p.mu);
    p.libraryDir = libraryDir ? libraryDir : "";
    // LibraryCandidates adds a '/' of its own, so "/opt/x//" becomes "/opt/x". A lone "/" is kept,
    // as it would otherwise turn into "no folder set".
    while (p.libraryDir.size() > 1 && p.libraryDir.back() == '/')
        p.libraryDir.pop_back();
    return TRUE;
}

BOOL VTFini() { return VTPFini(); }

BOOL VTSetTDate(const char* tsId, int type, long tdate) {
    if (!ValidId(tsId) || tdate < 19000101 || tdate > 29991231)
        return FALSE;
    // The number is taken apart by division: 20240305 gives the year 2024, stored as 124, the
    // month 3, stored as 2 since struct tm counts from 0, and the day 5.
    std::tm tm{};
    tm.tm_year = static_cast<int>(tdate / 10000) - 1900;
    tm.tm_mon = static_cast<int>(tdate / 100 % 100) - 1;
    tm.tm_mday = static_cast<int>(tdate % 100);
    tm.tm_isdst = -1;
    if (tm.tm_mon < 0 || tm.tm_mon > 11 || tm.tm_mday < 1 || tm.tm_mday > 31)
        return FALSE;
    // A yyyymmdd date as the session keeps it: its local midnight.
    auto midnight = [](long yyyymmdd) {
        std::tm t{};
        t.tm_year = static_cast<int>(yyyymmdd / 10000) - 1900;
        t.tm_mon = static_cast<int>(yyyymmdd / 100 % 100) - 1;
        t.tm_mday = static_cast<int>(yyyymmdd % 100);
        t.tm_isdst = -1;
        return static_cast<LONG>(std::mktime(&t));
    };
    QVS_TDATE date{};
    {
        // The date kept before this one becomes the last trade date (the
        // same date again keeps its last one); the first date after a clear
        // has none.
        Proxy& p = Proxy::Get();
        std::lock_guard lock(p.mu);
        // The first use creates an entry with both dates 0, which is how "no date before this one"
        // is known below.
        Proxy::KeptTDate& kept = p.tdates[tsId][type];
        // Setting 20240304 and then 20240305 gives the second a last date of 20240304. Setting
        // 20240305 again changes nothing; without this test it would become its own last trade
        // date.
        if (kept.date != tdate) {
            kept.last = kept.date;
            kept.date = tdate;
        }
        date.Last = kept.last != 0 ? midnight(kept.last) : 0;
    }
    date.Date = midnight(tdate);
    date.Value = static_cast<LONG>(tdate);
    return QVSSetTDate(tsId, type, &date);
}

// The next VTSetTDate for this service starts without a last date. The waiting notification
// records of all its logins go too; the loaded object, its logins and the service type stay.
BOOL VTClearAllCache(const char* tsId) {
    if (!ValidId(tsId))
        return FALSE;
    {
        Proxy& p = Proxy::Get();
        std::lock_guard lock(p.mu);
        p.tdates.erase(tsId);
    }
    tradeproxy::DropNotifications(tsId, nullptr);
    return TRUE;
}

BOOL VTGetTSServiceType(const char* tsId, int* type) {
    if (!ValidId(tsId) || !type)
        return FALSE;
    Proxy& p = Proxy::Get();
    std::lock_guard lock(p.mu);
    // A service whose type was not set gives 0 and still TRUE; FALSE is just for a bad id or a
    // null pointer.
    auto it = p.serviceTypes.find(tsId);
    *type = it == p.serviceTypes.end() ? 0 : it->second;
    return TRUE;
}

BOOL VTSetTSServiceType(const char* tsId, int type) {
    if (!ValidId(tsId))
        return FALSE;
    Proxy& p = Proxy::Get();
    std::lock_guard lock(p.mu);
    p.serviceTypes[tsId] = type;
    return TRUE;
}

// ---- the proxy -----------------------------------------------------------------

BOOL VTPInit(HWND notifyWnd, const char*, int) {
    tradeproxy::SetNotifyWindow(notifyWnd);
    return TRUE;
}

BOOL VTPFini() {
    Proxy& p = Proxy::Get();
    {
        std::unique_lock lock(p.workMu);
        // First of all, because running requests still use the objects and may add notification
        // records. It must not be called from a job on a worker: that job is itself counted and
        // the wait would not end.
        p.workDone.wait(lock, [&] { return p.running == 0; });
    }
    // Comes after the wait, so the operations that were under way could still be announced.
    tradeproxy::SetNotifyWindow(nullptr);
    std::lock_guard lock(p.mu);
    // Gives up the proxy's own reference; an object that a caller still holds lives on until
    // released there. The libraries stay loaded, since such objects go on calling into them.
    for (auto& [id, obj] : p.objects)
        obj->Release();
    p.objects.clear();
    p.tdates.clear();
    return TRUE;
}

int VTPGetTSCount() { return QVSGetTSCount(); }

BOOL VTPGetTSInfo(int index, VTP_TSINFO* info) {
    QVS_TSINFO ts{};
    if (!info || !QVSGetTSInfo(index, &ts))
        return FALSE;
    std::memset(info, 0, sizeof *info);
    PutText(info->id, GetText(ts.ID));
    PutText(info->name, GetText(ts.Name));
    return TRUE;
}

const char* VTPGetLastLoadError() { return t_loadError.c_str(); }

// A type of 0 means that the last VTPGetTSObject on this thread left no error; nothing is written
// then. Each of the three outputs may be null if not wanted.
BOOL VTGetLastError(int* type, std::string* code, std::string* text) {
    if (t_loadErrorType == 0)
        return FALSE;
    if (type)
        *type = t_loadErrorType;
    if (code)
        *code = t_loadErrorCode;
    if (text)
        *text = t_loadErrorText;
    return TRUE;
}

BOOL VTPGetTSObject(const char* tsId, ITSObject** object, const VTP_NOTIFYPARAM*) {
    // Cleared before anything else, so the reason of an earlier failure cannot be read after a
    // success.
    SetLoadError(0, "", "");
    if (!object)
        return FALSE;
    *object = nullptr;
    if (!ValidId(tsId)) {
        SetLoadError(VTP_LOADERR_NOT_LISTED, "TS01", "bad service id");
        return FALSE;
    }
    if (!InSession(tsId)) {
        SetLoadError(VTP_LOADERR_NOT_LISTED, "TS01", std::string("service ") + tsId + " is not in the session's list");
        return FALSE;
    }
    Proxy& p = Proxy::Get();
    {
        // A service already loaded is answered from the map. The added reference is the caller's.
        // The lock is let go before the library is loaded, since that can take long and may run
        // code of the library.
        std::lock_guard lock(p.mu);
        auto it = p.objects.find(tsId);
        if (it != p.objects.end()) {
            it->second->AddRef();
            *object = it->second;
            return TRUE;
        }
    }
    std::string errors, shortError;
    void* handle = nullptr;
    std::string path;
    for (const std::string& candidate : LibraryCandidates(tsId)) {
        // RTLD_NOW makes a library with unresolved symbols fail here and not later in the middle
        // of a request. RTLD_LOCAL keeps its symbols to itself, which matters as every service
        // library exports the same entry name.
        handle = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle) {
            path = candidate;
            break;
        }
        // dlerror gives its text once and then forgets it, so it is called a single time per
        // failure and the result kept.
        const char* e = dlerror();
        errors += (errors.empty() ? "" : "; ") + std::string(e ? e : candidate);
        // The words for the customer: the file's name and the system's last
        // words ("libx.so: No such file or directory"), not the folder.
        const std::string said = e ? e : "";
        const size_t slash = candidate.rfind('/');
        // "/opt/x/liba.so: cannot open shared object file: No such file or directory" is cut at
        // its last ": ", which gives "liba.so: No such file or directory". shortError is set anew
        // for each file, so the customer reads about the last one tried, while `errors` collects
        // them all.
        const size_t last = said.rfind(": ");
        shortError = candidate.substr(slash == std::string::npos ? 0 : slash + 1);
        if (last != std::string::npos)
            shortError += said.substr(last);
    }
    if (!handle) {
        SetLoadError(VTP_LOADERR_NO_LIBRARY, "TS02", shortError);
        // Done after SetLoadError, which has just put the short text here too.
        t_loadError = errors;
        return FALSE;
    }
    auto get = reinterpret_cast<GetTSObjectFn>(dlsym(handle, TSHLD_EXPORT_NAME));
    IRAZService* svc = nullptr;
    if (!get) {
        SetLoadError(VTP_LOADERR_BAD_LIBRARY, "TS03", path + ": no export " TSHLD_EXPORT_NAME);
        // Can be unloaded because its entry was not found and so not called, unlike in the next
        // case.
        dlclose(handle);
        return FALSE;
    }
    if (!get(&svc) || !svc) {
        SetLoadError(VTP_LOADERR_NO_OBJECT, "TS04", path + ": " TSHLD_EXPORT_NAME " gave no object");
        return FALSE;   // stays loaded: its code may have started threads
    }
    std::lock_guard lock(p.mu);
    p.libraries.emplace(path, handle);
    // Looked up once more, because another thread may have created the object while the lock was
    // free. The one in the map is then used, so a service has a single TSObject and its logins are
    // not split over two.
    auto it = p.objects.find(tsId);
    if (it == p.objects.end())
        it = p.objects.emplace(tsId, new TSObject(tsId, svc)).first;
    // The reference from `new` stays with the map until VTPFini; this one goes to the caller.
    it->second->AddRef();
    *object = it->second;
    return TRUE;
}

// A class id for which no plug-in can be made gives FALSE, a null plug-in and ERROR_NOT_SUPPORTED
// as the last error.
BOOL VTPGetCAObject(const char* classId, void** plugin) {
    if (!plugin)
        return FALSE;
    *plugin = qvcert::CreateCAPlugin(classId);
    if (!*plugin) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return FALSE;
    }
    return TRUE;
}

BOOL VTPRequest_CASignCheck(ITSObject* object, ITSRequest** request, const VTP_CASIGNCHECK* info) {
    if (!object || !request || !info)
        return FALSE;
    // The text to sign is set already. The caller still calls Sign on the request before Call;
    // otherwise it goes out with empty certificate texts.
    auto* r = new Request(Impl(object), 1, 8, {});
    r->SetSignText(GetText(info->signText).c_str());
    *request = r;
    return TRUE;
}

// TRUE means that a verdict was read, and `ok` says whether it was good. FALSE with a code and
// message means that the request failed, FALSE with an empty answer that the verdict could not be
// read.
BOOL VTPResult_CASignCheck(ITSResult* result, VTP_CASIGNCHECK_RESULT* answer) {
    if (!result || !answer)
        return FALSE;
    *answer = VTP_CASIGNCHECK_RESULT{};
    auto* r = static_cast<Result*>(result);
    if (r->code != 0) {
        PutText(answer->code, r->errCode);
        PutText(answer->message, r->desc);
        return FALSE;
    }
    InfoVerdict verdict;
    if (!ReadInfoVerdict(r->xml, &verdict))
        return FALSE;
    PutText(answer->code, verdict.code);
    PutText(answer->message, verdict.message);
    PutText(answer->serial, verdict.serial);
    answer->ok = verdict.code == "0" ? 1 : 0;
    return TRUE;
}

BOOL VTPRequest_ChangePwd(ITSObject* object, ITSRequest** request, const VTP_CHANGEPWD_INFO* info) {
    if (!object || !request || !info)
        return FALSE;
    *request = nullptr;
    std::string account = GetText(info->account);
    std::string fresh = GetText(info->newPassword);
    // Type 10 has to name its account. For the other types an empty one means the main login,
    // filled in below. An empty new password is refused for every type.
    if ((info->type == 10 && account.empty()) || fresh.empty()) {
        Wipe(fresh);
        return FALSE;
    }
    if (account.empty())
        account = Impl(object)->MainLogin();
    // Nobody is logged in and no account was named, so there is no one whose password could
    // change.
    if (account.empty()) {
        Wipe(fresh);
        return FALSE;
    }
    std::string old = GetText(info->oldPassword);
    // The row carries the account and the new password; the old one is not in it but travels as
    // the password of the credentials that Produce builds.
    RAZRowList rows(1);
    rows[0].emplace_back(account.c_str());
    rows[0].emplace_back(fresh.c_str());
    auto* r = new Request(Impl(object), 1, 12, std::move(rows));
    r->SetPasswordChange(account, old, fresh);
    // The request has its own copies by now and wipes them when it is destroyed, so these locals
    // can go.
    Wipe(old);
    Wipe(fresh);
    *request = r;
    return TRUE;
}

// As with the sign check, TRUE says just that the broker's verdict was read. By that time Produce
// has already given the object the new password, if the verdict was "0".
BOOL VTPResult_ChangePwd(ITSResult* result, VTP_CHANGEPWD_RESULT* answer) {
    if (!result || !answer)
        return FALSE;
    *answer = VTP_CHANGEPWD_RESULT{};
    auto* r = static_cast<Result*>(result);
    if (r->code != 0) {
        PutText(answer->code, r->errCode);
        PutText(answer->message, r->desc);
        return FALSE;
    }
    InfoVerdict verdict;
    if (!ReadInfoVerdict(r->xml, &verdict))
        return FALSE;
    PutText(answer->code, verdict.code);
    PutText(answer->message, verdict.message);
    answer->ok = verdict.code == "0" ? 1 : 0;
    return TRUE;
}

BOOL VTPRequest_Login(ITSObject* object, ITSRequest** request, const VTP_LOGIN_INFO* info) {
    if (!object || !request || !info)
        return FALSE;
    *request = nullptr;
    int t = info->loginType;
    if (!((t >= 0 && t <= 4) || t == 9 || t == 10))
        return FALSE;
    std::string loginId = GetText(info->loginId);
    if (loginId.empty())
        return FALSE;
    // Making the request changes nothing in the object. The login is stored there by Produce, once
    // the service has answered with success.
    auto* r = new Request(Impl(object), 1, 10, {});
    r->SetLogin(loginId, GetText(info->password));
    *request = r;
    return TRUE;
}

BOOL VTPRequest_Logout(ITSObject* object, ITSRequest** request, const VTP_LOGOUT_INFO* info) {
    if (!object || !request || !info)
        return FALSE;
    *request = nullptr;
    // Type and command are 0 because they are not sent: Produce ends a logout before it reaches
    // the service. An empty login id logs out the main login.
    auto* r = new Request(Impl(object), 0, 0, {});
    r->SetLogout(GetText(info->loginId));
    *request = r;
    return TRUE;
}

// The general way in, with type, command and rows chosen by the caller; the rows are copied and
// may be empty. An order operation sent this way is announced when it succeeds, just like any
// other request.
BOOL VTPRequest_Service(ITSObject* object, ITSRequest** request, int type, int subCmd, const VTPRows& rows) {
    if (!object || !request)
        return FALSE;
    *request = nullptr;
    if (type <= 0 || subCmd <= 0)
        return FALSE;
    RAZRowList list;
    list.reserve(rows.size());
    for (const auto& row : rows) {
        RAZTextList r;
        r.reserve(row.size());
        for (const auto& field : row)
            r.emplace_back(field.c_str());
        list.push_back(std::move(r));
    }
    *request = new Request(Impl(object), type, subCmd, std::move(list));
    return TRUE;
}

BOOL VTPResult_Login(ITSResult* result, ITSResultLogin** login) {
    if (!result || !login)
        return FALSE;
    *login = nullptr;
    // The reader is created for a failed login as well, so TRUE does not mean logged in: the
    // caller checks GetLoginCode. On failure accounts, certificates and dates stay empty.
    auto* r = static_cast<Result*>(result);
    auto* l = new LoginResult;
    l->code = r->code;
    l->errCode = r->errCode;
    l->desc = r->desc;
    l->serverTime = ParseServerTime(r->block.text[3].str());
    if (r->code == 0) {
        l->tradeId = r->loginId;
        l->accounts = ReadLoginAccounts(r->xml, r->loginId);
        l->certificates = ReadLoginCertificates(r->xml);
        l->session = ReadLoginSession(r->xml);
        // The broker demands a new password before the login's accounts trade.
        if (l->session["ChangePwd"] == "1")
            for (VTP_ACCOUNT_INFO& a : l->accounts)
                a.changePassword = 1;
        // The accounts whose login the broker's overseas web page takes.
        const std::string web = "," + l->session["WebLoginAccounts"] + ",";
        for (VTP_ACCOUNT_INFO& a : l->accounts)
            if (a.tradeId[0] && web.find("," + std::string(a.tradeId) + ",") != std::string::npos)
                a.webLogin = 1;
        // Read by Produce while the login ran, so nothing is sent here.
        l->tdates = r->tdates.dates;
    } else if (r->code == 17) {
        // A forced update: the answer's version data.
        l->session = ReadLoginSession(r->xml);
    }
    *login = l;
    return TRUE;
}

BOOL VTPRequest_QueryAll(ITSObject* object, ITSRequest** request, const VTP_QUERY_INFO* info) {
    return MakeQuery(object, request, info, 2, 3);
}
BOOL VTPRequest_QueryMatch(ITSObject* object, ITSRequest** request, const VTP_QUERY_INFO* info) {
    return MakeQuery(object, request, info, 2, 4);
}
BOOL VTPRequest_TFXQueryAll(ITSObject* object, ITSRequest** request, const VTP_TFX_QUERY_INFO* info) {
    return MakeQuery(object, request, info, 4, 3);
}
BOOL VTPRequest_TFXQueryMatch(ITSObject* object, ITSRequest** request, const VTP_TFX_QUERY_INFO* info) {
    return MakeQuery(object, request, info, 4, 4);
}
// The day's whole trade of an account: the stock service's "eQueryTrade.aspx"
// (type 2, 22) and the futures service's "efQueryTrade.aspx" (type 4, 30).
BOOL VTPRequest_QueryTrade(ITSObject* object, ITSRequest** request) {
    // This page has no settings, but MakeQuery refuses a null info. The address of a constant
    // satisfies it, and the value is not read.
    static const int none = 0;
    return MakeQuery(object, request, &none, 2, 22);
}
BOOL VTPRequest_TFX_QueryTrade(ITSObject* object, ITSRequest** request) {
    static const int none = 0;
    return MakeQuery(object, request, &none, 4, 30);
}
// Holdings: the stock service's short current-position page (type 2, 18) and
// the futures service's short open-position page (type 4, 26).
BOOL VTPRequest_QueryMyHolding(ITSObject* object, ITSRequest** request, const VTP_QUERY_INFO2* info) {
    return MakeQuery(object, request, info, 2, 18);
}
BOOL VTPRequest_TFXQueryMyOI(ITSObject* object, ITSRequest** request, const VTP_TFX_QUERYOI_INFO* info) {
    return MakeQuery(object, request, info, 4, 26);
}
// A stock position has one symbol, so leg 1 of each item is an empty text.
BOOL VTPResult_QueryMyHolding(ITSResult* result, ITSResultHolding** holding) {
    return MakeHolding(result, holding, false);
}
// Asks for both legs; a position with a single one has whatever member 9 holds as its second,
// empty if the record is shorter.
BOOL VTPResult_TFXQueryMyOI(ITSResult* result, ITSResultHolding** holding) {
    return MakeHolding(result, holding, true);
}
BOOL VTPRequest_QueryHolding(ITSObject* object, ITSRequest** request, const VTP_QUERY_INFO2* info) {
    return MakeQuery(object, request, info, 2, 6);
}
BOOL VTPRequest_TFXQueryOI(ITSObject* object, ITSRequest** request, const VTP_TFX_QUERYOI_INFO* info) {
    return MakeQuery(object, request, info, 4, 7);
}
BOOL VTPRequest_TFXQueryOI2(ITSObject* object, ITSRequest** request, const VTP_TFX_QUERYOI_INFO* info) {
    return MakeQuery(object, request, info, 4, 7);
}
BOOL VTPResult_QueryHolding(ITSResult* result, ITSResultQueryHolding** list, const void* filter) {
    return MakeList(result, list, filter);
}
BOOL VTPResult_TFXQueryOI(ITSResult* result, ITSResultTFXQueryOI** list, const void* filter) {
    return MakeList(result, list, filter);
}
BOOL VTPResult_TFXQueryOI2(ITSResult* result, ITSResultTFXQueryOI** list, const void* filter) {
    return MakeList(result, list, filter);
}
namespace {

// The text of the answer's whole-text records (/Result/Data/Info/Data).
class PrivilegeText : public RefCounted<ITSResultTFXQueryPrivilege> {
public:
    // Keeps its own copy of the text, so the Result can be released before this object.
    explicit PrivilegeText(std::string html) : html_(std::move(html)) {}
    const char* GetHtmlText() override { return html_.c_str(); }

private:
    std::string html_;
};

} // namespace

BOOL VTPRequest_TFXQueryPrivilege(ITSObject* object, ITSRequest** request, const VTP_TFX_QUERYPrivilege_INFO* info) {
    if (!object || !request || !info)
        return FALSE;
    *request = nullptr;
    const std::string currency(info->currency, strnlen(info->currency, sizeof info->currency));
    // One to five capital letters A to Z. The check comes before the request is made, so a refused
    // currency leaves `request` null and nothing to release.
    if (currency.empty() || currency.size() > 5)
        return FALSE;
    for (char c : currency)
        if (c < 'A' || c > 'Z')
            return FALSE;
    RAZRowList rows;
    // The page takes its three values by position: date, currency, flag. The numbers are sent as
    // text.
    rows.push_back(RAZTextList{CString(std::to_string(info->date).c_str()), CString(currency.c_str()),
                               CString(std::to_string(info->flag).c_str())});
    *request = new Request(Impl(object), 4, 47, std::move(rows));
    return TRUE;
}

BOOL VTPResult_TFXQueryPrivilege(ITSResult* result, ITSResultTFXQueryPrivilege** privilege) {
    if (!privilege)
        return FALSE;
    *privilege = nullptr;
    if (!result || result->GetResultCode() != 0)
        return FALSE;
    std::string html;
    try {
        MSXML2::IXMLDOMDocumentPtr doc = MSXML2::CreateDOMDocument();
        if (doc->loadXML(static_cast<Result*>(result)->xml) != VARIANT_TRUE)
            return FALSE;
        // Just the first Data element is read. An answer without one gives FALSE, whereas an empty
        // element gives TRUE and an empty text.
        MSXML2::IXMLDOMElementPtr data = doc->selectSingleNode("/Result/Data/Info/Data");
        if (data == nullptr)
            return FALSE;
        html = data->text().str();
    } catch (const std::exception&) {
        return FALSE;
    }
    *privilege = new PrivilegeText(std::move(html));
    return TRUE;
}

// The held symbols of an overseas account: the current-position page (type
// 5, 7), each position's StockID (member 5).
BOOL VTPRequest_QueryHKMyHolding(ITSObject* object, ITSRequest** request, const VTP_QUERY_INFO2* info) {
    return MakeQuery(object, request, info, 5, 7);
}
BOOL VTPResult_QueryHKMyHolding(ITSResult* result, ITSResultHolding** holding) {
    if (!holding)
        return FALSE;
    *holding = nullptr;
    if (!result || result->GetResultCode() != 0)
        return FALSE;
    *holding = new ResultHolding(static_cast<Result*>(result), false, 5);
    return TRUE;
}

// The overseas service (type 5): the day's orders (24), fills (5) and the
// wide current-position page (7).
BOOL VTPRequest_HKQueryMergeOrder(ITSObject* object, ITSRequest** request, const VTP_QUERY_INFO* info) {
    return MakeQuery(object, request, info, 5, 24);
}
BOOL VTPRequest_HKQueryMatch(ITSObject* object, ITSRequest** request, const VTP_QUERY_INFO* info) {
    return MakeQuery(object, request, info, 5, 5);
}
BOOL VTPRequest_HKQueryHolding(ITSObject* object, ITSRequest** request, const VTP_QUERY_INFO2* info) {
    return MakeQuery(object, request, info, 5, 7);
}
BOOL VTPResult_HKQueryMergeOrder(ITSResult* result, ITSResultHKQueryOrder** list) {
    return MakeList(result, list, nullptr);
}
BOOL VTPResult_HKQueryMatch(ITSResult* result, ITSResultHKQueryMatch** list) {
    return MakeList(result, list, nullptr);
}
BOOL VTPResult_HKQueryHolding(ITSResult* result, ITSResultHKHolding** holding) {
    return MakeList(result, holding, nullptr);
}

BOOL VTPResult_QueryAll(ITSResult* result, ITSResultQueryOrder** list, const void* filter) {
    return MakeList(result, list, filter);
}
BOOL VTPResult_QueryMatch(ITSResult* result, ITSResultQueryMatch** list, const void* filter) {
    return MakeList(result, list, filter);
}
BOOL VTPResult_TFXQueryAll(ITSResult* result, ITSResultTFXQueryOrder** list, const void* filter) {
    return MakeList(result, list, filter);
}
BOOL VTPResult_TFXQueryMatch(ITSResult* result, ITSResultTFXQueryMatch** list, const void* filter) {
    return MakeList(result, list, filter);
}

BOOL VTPRequest_TDate(ITSObject* object, ITSRequest** request, const VTP_TDATE_Param* param) {
    if (!object || !request || !param || param->accountType < 0)
        return FALSE;
    *request = nullptr;
    // Account type 0 asks for every market and is sent as a request without rows, not as a row
    // with "0".
    RAZRowList rows;
    if (param->accountType > 0)
        rows.push_back(RAZTextList{CString(std::to_string(param->accountType).c_str())});
    auto* r = new Request(Impl(object), 2, 61, std::move(rows));
    // The Result has to remember the account type, because VTPResult_TDate is given nothing but
    // the result and filters the rows by it.
    r->SetTDateQuery(param->accountType);
    *request = r;
    return TRUE;
}

BOOL VTPResult_TDate(ITSResult* result, VTP_TDATE_RESULT* tdate) {
    if (!tdate)
        return FALSE;
    *tdate = VTP_TDATE_RESULT{};
    if (!result || result->GetResultCode() != 0)
        return FALSE;
    // The answer's text is parsed anew at each call, with the account type asked for as the
    // filter. TRUE can come with no dates, if the calendar could not be read or had no row of that
    // type.
    auto* r = static_cast<Result*>(result);
    *tdate = ReadTDates(r->xml, r->block.text[3].str(), r->tdateAccountType);
    return TRUE;
}

// ---- one order and its fills ------------------------------------------------------

BOOL VTPGet_QueryOrderMatch(ITSObject* object, const VTP_ACCOUNT_INFO* account, const VTP_QUERYOID_INFO* key,
                            ITSResultOrderMatch** result) {
    MatchKey k;
    // A null key is not answered here: the account is then passed on as null, and LookUpOrder
    // clears the output and the error before it returns FALSE. Kind 2 asks for the fills as well;
    // any other gives the order alone and saves the second request.
    if (key) {
        k.oid = KeyText(key->oid);
        k.withFills = key->kind == 2;
    }
    return LookUpOrder(object, key ? account : nullptr, 2, kStockOrderKeys, kStockFillKeys, k, result);
}

BOOL VTPGet_QueryOrderMatch2(ITSObject* object, const VTP_ACCOUNT_INFO* account, const VTP_QUERYORDERNO_INFO* key,
                             ITSResultOrderMatch** result) {
    MatchKey k;
    // Like the call above, but the order may be named by its number, by its id or by both, in
    // which case both must match.
    if (key) {
        k.orderNo = KeyText(key->orderNo);
        k.oid = KeyText(key->oid);
        k.withFills = key->kind == 2;
    }
    return LookUpOrder(object, key ? account : nullptr, 2, kStockOrderKeys, kStockFillKeys, k, result);
}

BOOL VTPGet_TFXQueryOrderMatch(ITSObject* object, const VTP_ACCOUNT_INFO* account,
                               const VTP_TFX_QUERYOID_INFO* key, ITSResultOrderMatch** result) {
    MatchKey k;
    // The futures and options counterpart of the stock look-up: the same search in the lists of
    // type 4, with the member numbers of the futures records.
    if (key) {
        k.oid = KeyText(key->oid);
        k.withFills = key->kind == 2;
    }
    return LookUpOrder(object, key ? account : nullptr, 4, kFutOrderKeys, kFutFillKeys, k, result);
}

BOOL VTPGet_TFXQueryOrderMatch2(ITSObject* object, const VTP_ACCOUNT_INFO* account,
                                const VTP_TFX_QUERYORDERNO_INFO* key, ITSResultOrderMatch** result) {
    MatchKey k;
    if (key) {
        k.orderNo = KeyText(key->orderNo);
        k.oid = KeyText(key->oid);
        k.withFills = key->kind == 2;
    }
    return LookUpOrder(object, key ? account : nullptr, 4, kFutOrderKeys, kFutFillKeys, k, result);
}

BOOL VTPGet_TFXQueryOI(ITSObject* object, const VTP_ACCOUNT_INFO* account, const VTP_TFX_QUERYOI_INFO* info,
                       ITSResult** result) {
    if (!result)
        return FALSE;
    *result = nullptr;
    if (!object || !account || !info)
        return FALSE;
    // Sent on the caller's thread, so the call blocks until the service has answered.
    auto* request = new Request(Impl(object), 4, 7, {});
    request->SetAccountInfo(account);
    Result* r = request->RunHere();
    // The Result carries the reference RunHere took for the caller and outlives the request.
    request->Release();
    // A failed query does not end here: its Result is given with TRUE, so the caller must look at
    // GetResultCode and release the Result in either case.
    if (!r)
        return FALSE;
    *result = r;
    return TRUE;
}

// Belongs to the last order look-up on the calling thread, so it has to be read on that same
// thread and before the next look-up clears it.
int VTPGetLastMatchError() { return t_matchError; }
