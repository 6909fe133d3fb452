// The proxy's trade notifications. An order operation the broker took (a new
// order, a change or a cancel of any market) leaves one record per order it
// names; each is announced to the window given to VTPInit and fetched from
// there with VTGetNotify.
#include "notify.h"

#include "msxml/msxml.h"
#include "tsapi/tsfutrecords.h"
#include "tsapi/tsstockrecords.h"
#include "win32/winuser.h"

#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <vector>

namespace tradeproxy {
namespace {

using Clock = std::chrono::steady_clock;

// A record not fetched within this time is freed; at most this many wait.
constexpr auto kKeepFor = std::chrono::seconds(60);
constexpr size_t kMaxKept = 256;

struct Entry {
    LPARAM id = 0;
    std::string tsid, uid;
    Clock::time_point at;
    VTP_TRADE_NOTIFY record{};
};

struct Store {
    std::mutex mu;
    HWND wnd = nullptr;
    LPARAM lastId = 0;
    std::deque<Entry> entries;   // in the order they came

    // Frees what has waited too long (the oldest come first).
    void Age(Clock::time_point now) {
        while (!entries.empty() && now - entries.front().at > kKeepFor)
            entries.pop_front();
    }

    static Store& Get() {
        static Store* s = new Store;   // workers may still report at exit
        return *s;
    }
};

template <size_t N>
void Put(char (&field)[N], const std::string& text) {
    const size_t n = text.size() < N - 1 ? text.size() : N - 1;
    std::memcpy(field, text.data(), n);
    field[n] = '\0';
}

// One order the operation names.
struct Item {
    std::string account, orderNo, oid;
    int date = 0;
    bool filled = false;
    int action = 0;
};

std::string Text(const RAZRecord& r, int member) {
    return member <= r.MemberCount() ? r.Member(member).str() : std::string();
}

int Date(const std::string& text) {
    const long d = std::strtol(text.c_str(), nullptr, 10);
    return d > 19000101 && d < 99991231 ? static_cast<int>(d) : 0;
}

std::string RowField(const RAZRowList* rows, size_t row, size_t field) {
    if (!rows || row >= rows->size() || field >= (*rows)[row].size())
        return {};
    return (*rows)[row][field].str();
}

// What the operation did to its orders (row `row` of its items).
int Action(int type, int sub, const RAZRowList* rows, size_t row) {
    if (sub == 1 || sub == 10)
        return VTP_NOTIFY_ACT_NEW;
    switch (type) {
    case 2:
        if (sub == 12)
            return VTP_NOTIFY_ACT_CANCEL;
        // A change carries its new price as the thirteenth field.
        return RowField(rows, row, 12).empty() ? VTP_NOTIFY_ACT_CHANGE_VOL : VTP_NOTIFY_ACT_CHANGE_PRICE;
    case 4:
        if (sub == 11)
            return VTP_NOTIFY_ACT_CANCEL;
        if (sub == 48)
            return VTP_NOTIFY_ACT_CHANGE_VOL;
        // The change page's first field: 0 cancel, 1 quantity, 2 price.
        {
            const std::string what = RowField(rows, 0, 0);
            return what == "0" ? VTP_NOTIFY_ACT_CANCEL
                   : what == "2" ? VTP_NOTIFY_ACT_CHANGE_PRICE
                                 : VTP_NOTIFY_ACT_CHANGE_VOL;
        }
    default:
        if (sub == 11 || sub == 23)
            return VTP_NOTIFY_ACT_CANCEL;
        return RowField(rows, row, 8).empty() ? VTP_NOTIFY_ACT_CHANGE_VOL : VTP_NOTIFY_ACT_CHANGE_PRICE;
    }
}

// The account of item `row`: its first field, except in the futures change
// pages (whose first field says what changes); empty for the account block's.
std::string RowAccount(const OrderOperation& op, size_t row) {
    if (op.type == 4 && (op.sub == 2 || op.sub == 48))
        return {};
    return RowField(op.rows, row, 0);
}

// The orders of a stock or futures answer: one typed record per item; an
// item the broker refused within the call is left out (and counted).
std::vector<Item> TypedItems(const OrderOperation& op, int* refused) {
    const bool fut = op.type == 4;
    const int noMember = fut ? int{TSFutOrderRecord::OrderNo} : int{TSOrderRecord::OrderNo};
    const int oidMember = fut ? int{TSFutOrderRecord::OID} : int{TSOrderRecord::OID};
    const int matchedMember = fut ? int{TSFutOrderRecord::Qmatched} : int{TSOrderRecord::Qmatched};
    std::vector<Item> items;
    size_t row = 0;
    for (const auto& r : op.block->records) {
        const size_t index = row++;
        if (!r)
            continue;
        const std::string code = Text(*r, TSOrderRecord::ErrCode);
        if (!code.empty() && code != "0" && !Text(*r, TSOrderRecord::ErrMsg).empty()) {
            ++*refused;
            continue;
        }
        Item it;
        it.account = RowAccount(op, index);
        it.orderNo = Text(*r, noMember);
        it.oid = Text(*r, oidMember);
        it.date = Date(Text(*r, TSOrderRecord::TDate));
        it.filled = std::strtoll(Text(*r, matchedMember).c_str(), nullptr, 10) > 0;
        it.action = Action(op.type, op.sub, op.rows, index);
        items.push_back(std::move(it));
    }
    return items;
}

// The orders of an overseas answer, read from its result rows: a single new
// order gives F0 its date, F1 its id, F2 its number; a several-item answer
// gives per item F0 "8200" when refused, else F4 the number, F5 the id, F6
// the date. A change or cancel names its order in its own item (date,
// market, id, number).
std::vector<Item> OverseasItems(const OrderOperation& op, int* refused) {
    std::vector<Item> items;
    const bool multi = op.sub == 10 || op.sub == 11;
    std::vector<std::array<std::string, 4>> answer;   // refused mark, number, id, date
    try {
        MSXML2::IXMLDOMDocumentPtr doc = MSXML2::CreateDOMDocument();
        if (op.xml && !op.xml->empty() && doc->loadXML(*op.xml) == VARIANT_TRUE) {
            MSXML2::IXMLDOMNodeListPtr rows = doc->selectNodes("/Result/Data/Records/Record");
            for (long i = 0; rows != nullptr && i < rows->length(); ++i) {
                MSXML2::IXMLDOMElementPtr row = rows->item(i);
                if (row == nullptr)
                    continue;
                auto f = [&](int n) { return std::string(row->getAttribute("F" + std::to_string(n)).ToString()); };
                if (multi)
                    answer.push_back({f(0) == "8200" ? "1" : "", f(4), f(5), f(6)});
                else if (op.sub == 1)
                    answer.push_back({"", f(2), f(1), f(0)});
            }
        }
    } catch (const std::exception&) {
        answer.clear();
    }
    const size_t count = op.rows ? op.rows->size() : 0;
    for (size_t i = 0; i < count; ++i) {
        Item it;
        it.account = RowAccount(op, i);
        if (op.sub != 1 && op.sub != 10) {
            it.date = Date(RowField(op.rows, i, 1));
            it.oid = RowField(op.rows, i, 3);
            it.orderNo = RowField(op.rows, i, 4);
        }
        if (i < answer.size()) {
            if (!answer[i][0].empty()) {
                ++*refused;
                continue;
            }
            if (!answer[i][1].empty())
                it.orderNo = answer[i][1];
            if (!answer[i][2].empty())
                it.oid = answer[i][2];
            if (const int d = Date(answer[i][3]))
                it.date = d;
        }
        it.action = Action(op.type, op.sub, op.rows, i);
        items.push_back(std::move(it));
    }
    return items;
}

}  // namespace

bool IsOrderOperation(int type, int sub) {
    switch (type) {
    case 2: return sub == 1 || sub == 2 || sub == 10 || sub == 12;
    case 4: return sub == 1 || sub == 2 || sub == 10 || sub == 11 || sub == 48;
    case 5: return sub == 1 || sub == 2 || sub == 10 || sub == 11 || sub == 23;
    default: return false;
    }
}

void OnOrderOperationDone(const OrderOperation& op) {
    if (!IsOrderOperation(op.type, op.sub))
        return;
    Store& s = Store::Get();
    {
        std::lock_guard lock(s.mu);
        if (!s.wnd)
            return;   // nobody to tell
    }
    const int kind = op.type == 2 || op.type == 4 ? VTP_NOTIFY_ONE_ORDER : VTP_NOTIFY_OVERSEAS_ORDER;
    int refused = 0;
    std::vector<Item> items;
    if (op.type == 5)
        items = OverseasItems(op, &refused);
    else if (op.block)
        items = TypedItems(op, &refused);
    // An answer that names no order still changed the account's orders: the
    // windows then read them again in full.
    if (items.empty() && refused == 0) {
        Item it;
        it.action = Action(op.type, op.sub, op.rows, 0);
        items.push_back(it);
    }
    const std::string blockAccount = op.account ? std::string(op.account->tradeId, strnlen(op.account->tradeId, 32))
                                                : std::string();
    const int accountKind = op.account && op.account->type > 0 ? op.account->type : kind;

    std::vector<std::pair<HWND, LPARAM>> posts;
    {
        std::lock_guard lock(s.mu);
        if (!s.wnd)
            return;
        const auto now = Clock::now();
        s.Age(now);
        for (const Item& it : items) {
            Entry e;
            e.id = s.lastId = s.lastId >= 0x7FFFFFFF ? 1 : s.lastId + 1;
            e.tsid = op.tsid;
            e.uid = op.uid;
            e.at = now;
            VTP_TRADE_NOTIFY& r = e.record;
            Put(r.tsid, op.tsid);
            Put(r.account, it.account.empty() ? blockAccount : it.account);
            r.accountKind = accountKind;
            r.kind = kind;
            r.value = it.date;
            Put(r.orderNo, it.orderNo);
            Put(r.oid, it.oid);
            r.fillFlag = it.filled ? 1 : 0;
            r.action = it.action;
            while (s.entries.size() >= kMaxKept)
                s.entries.pop_front();
            posts.emplace_back(s.wnd, e.id);
            s.entries.push_back(std::move(e));
        }
    }
    // A window that has gone gets nothing; its records age out.
    for (const auto& [wnd, id] : posts)
        if (IsWindow(wnd))
            PostMessage(wnd, VTP_WM_TRADE_NOTIFY, sizeof(VTP_TRADE_NOTIFY), id);
}

void SetNotifyWindow(HWND wnd) {
    Store& s = Store::Get();
    std::lock_guard lock(s.mu);
    s.wnd = wnd;
    if (!wnd)
        s.entries.clear();
}

void DropNotifications(const std::string& tsid, const std::string* uid) {
    Store& s = Store::Get();
    std::lock_guard lock(s.mu);
    std::erase_if(s.entries, [&](const Entry& e) { return e.tsid == tsid && (!uid || e.uid == *uid); });
}

void ClearNotifications() {
    Store& s = Store::Get();
    std::lock_guard lock(s.mu);
    s.entries.clear();
}

}  // namespace tradeproxy

BOOL VTGetNotify(LPARAM id, void* buffer, int* length) {
    if (!length)
        return FALSE;
    const int room = *length;
    *length = 0;
    if (!buffer || room < static_cast<int>(sizeof(VTP_TRADE_NOTIFY)))
        return FALSE;
    auto& s = tradeproxy::Store::Get();
    std::lock_guard lock(s.mu);
    s.Age(tradeproxy::Clock::now());
    for (auto it = s.entries.begin(); it != s.entries.end(); ++it)
        if (it->id == id) {
            std::memcpy(buffer, &it->record, sizeof it->record);
            *length = static_cast<int>(sizeof it->record);
            s.entries.erase(it);
            return TRUE;
        }
    return FALSE;
}
