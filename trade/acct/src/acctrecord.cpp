// The fill and order record model of the account-query reports.
#include "trade/acct/acctrecord.h"

#include "common/stock/stockmgr.h"
#include "qvsymbol/qvsymbol.h"
#include "trade/acct/acctanswers.h"
#include "trade/acct/acctformat.h"
#include "trade/acct/acctstats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <tuple>

namespace {

// A fixed-width field without its blanks (both sides).
std::string Field(const char* rec, int from, int to) {
    int a = from, b = to;
    while (a < b && (rec[a] == ' ' || rec[a] == '\0')) ++a;
    while (b > a && (rec[b - 1] == ' ' || rec[b - 1] == '\0')) --b;
    return std::string(rec + a, static_cast<std::size_t>(b - a));
}

// A fixed-width text without its trailing blanks.
CString RightTrimmed(const char* rec, int from, int to) {
    int b = to;
    while (b > from && (rec[b - 1] == ' ' || rec[b - 1] == '\0')) --b;
    return CString(rec + from, b - from);
}

// A decimal number of a fixed-width field: blanks and leading zeros do not
// count; a field without digits is 0.
long long Number(const char* rec, int from, int to) {
    std::string t = Field(rec, from, to);
    return std::strtoll(t.c_str(), nullptr, 10);
}

// A price field as units: the integer text, or a text with a decimal point
// rounded to the nearest unit.
long long PriceField(const char* rec, int from, int to) {
    std::string t = Field(rec, from, to);
    if (t.find('.') == std::string::npos)
        return std::strtoll(t.c_str(), nullptr, 10);
    return std::llround(std::strtod(t.c_str(), nullptr));
}

int SideOf(char c) { return c == 'B' ? 'B' : c == 'S' ? 'S' : 'N'; }

// An event field: digits, blank-padded on either side (" 1", "01", "88").
bool IsEventField(const char* rec, int from, int to) {
    int a = from, b = to;
    while (a < b && rec[a] == ' ') ++a;
    while (b > a && rec[b - 1] == ' ') --b;
    if (a == b)
        return false;
    for (int i = a; i < b; ++i)
        if (rec[i] < '0' || rec[i] > '9')
            return false;
    return true;
}

// Quantities add up over a day's records; each stays far below the int range.
constexpr long long kMaxQty = 1000000000LL;

int Saturated(long long v) {
    return v > 2147483647LL ? 2147483647 : v < -2147483647LL ? -2147483647 : static_cast<int>(v);
}

int Cmp(const CString& a, const CString& b) {
    return std::strcmp(a.GetString(), b.GetString());
}
template <typename T>
int Cmp(T a, T b) {
    return a < b ? -1 : b < a ? 1 : 0;
}

bool IsFutOptMarket(int m) { return m == 1 || m == 2 || m == 3 || m == 6; }

bool DecodeStock(const char* rec, int length, AuthMatchData& r) {
    if (length < 77)
        return false;
    const int event = static_cast<int>(Number(rec, 2, 4));
    switch (event) {
    case 1:
    case 2: r.Kind = ACCT_KIND_ORDER; r.ChangeCode = 0; break;
    case 3: r.Kind = ACCT_KIND_CHANGE; r.ChangeCode = 2; break;
    case 4: r.Kind = ACCT_KIND_CANCEL; r.ChangeCode = 1; break;
    case 88: r.Kind = ACCT_KIND_FILL; break;
    default: return false;
    }
    // the event field must be digits: "1x" or blanks are not an event
    if (!IsEventField(rec, 2, 4))
        return false;
    const char cls = rec[16];
    if (cls == '3' && length < 128)
        return false;
    r.AuthNo = CString(rec + 11, 5);
    r.TradeClass = cls == '0' ? 0 : cls == '1' ? 2 : cls == '2' ? 1 : cls == '3' ? 9 : 999;
    r.Market = cls == '3' ? ACCT_MARKET_EMERGING : ACCT_MARKET_TWSTOCK;
    r.CreditKind = rec[17] == '3' ? 5 : rec[17] == '4' ? 6 : 0;
    r.Side = SideOf(rec[18]);
    r.Symbol = RightTrimmed(rec, 19, 25);
    r.Divisor = CReportRecordModel::GetPriceDivisor(r.Market);
    r.PriceUnits = PriceField(rec, 25, 33);
    r.Price = static_cast<double>(r.PriceUnits) / r.Divisor;
    long long qty = Number(rec, 33, 41);
    long long qty2 = Number(rec, 41, 49);
    r.NoteChar = RightTrimmed(rec, 54, 55);
    r.Time = CReportRecordModel::MakeTime(static_cast<int>(Number(rec, 55, 63)), static_cast<int>(Number(rec, 63, 69)));
    r.SeqNo = static_cast<int>(Number(rec, 69, 77));
    if (r.TradeClass != 1 && r.TradeClass != 9) {
        const int lot = CReportRecordModel::GetLotSize(r.Market, r.TradeClass, r.Symbol.GetString());
        qty *= lot;
        qty2 *= lot;
    }
    // quantities beyond what a report can hold are not a record of this stream
    if (qty > kMaxQty || qty2 > kMaxQty || qty < 0 || qty2 < 0)
        return false;
    r.Qty = static_cast<int>(qty);
    r.Qty2 = static_cast<int>(qty2);
    if (r.Kind == ACCT_KIND_FILL) {
        r.AmountUnits = static_cast<std::int64_t>(r.Qty) * r.PriceUnits;
        r.Amount = static_cast<double>(r.AmountUnits) / r.Divisor;
    }
    return true;
}

bool DecodeFutOpt(const char* rec, int length, AuthMatchData& r) {
    if (length < 94)
        return false;
    if (!IsEventField(rec, 3, 5))
        return false;
    const int event = static_cast<int>(Number(rec, 3, 5));
    switch (event) {
    case 1:
    case 2: r.Kind = ACCT_KIND_ORDER; r.ChangeCode = 0; break;
    case 3: r.Kind = ACCT_KIND_CHANGE; r.ChangeCode = 2; break;
    case 4: r.Kind = ACCT_KIND_CANCEL; r.ChangeCode = 1; break;
    case 6: r.Kind = ACCT_KIND_CHANGE; r.ChangeCode = 3; break;
    case 88: r.Kind = ACCT_KIND_FILL; break;
    default: return false;
    }
    r.AuthNo = CString(rec + 12, 5);
    r.Side = SideOf(rec[17]);
    r.PriceType = rec[18] == '1' ? 4 : 0;
    r.CodeChar = static_cast<unsigned char>(rec[19]);
    r.Condition = rec[20] == '0' ? 0 : rec[20] == '1' ? 1 : rec[20] == '2' ? 3 : 4;
    const std::string leg1 = Field(rec, 21, 31);
    const std::string leg2 = Field(rec, 42, 52);
    const char product = rec[2];
    if (product == 'F') {
        r.Market = leg2.empty() ? ACCT_MARKET_FUTURES : ACCT_MARKET_FUTSPREAD;
        r.TradeClass = leg2.empty() ? 5 : 10;
    } else if (product == 'O') {
        r.Market = leg2.empty() ? ACCT_MARKET_OPTIONS : ACCT_MARKET_OPTCOMBO;
        r.TradeClass = leg2.empty() ? 6 : 8;
    } else {
        r.Market = ACCT_MARKET_FUTURES;
        r.TradeClass = 999;
    }
    r.Divisor = CReportRecordModel::GetPriceDivisor(r.Market);
    r.PriceUnits = PriceField(rec, 32, 42);
    r.Price = static_cast<double>(r.PriceUnits) / r.Divisor;
    if (product == 'F' || product == 'O') {
        r.Symbol = leg1.c_str();
        if (!leg2.empty()) {
            r.Leg2Symbol = leg2.c_str();
            r.Leg1Side = SideOf(rec[31]);
            r.Leg2Side = SideOf(rec[52]);
        }
    }
    if (r.Market == ACCT_MARKET_OPTCOMBO || r.Market == ACCT_MARKET_FUTSPREAD) {
        r.Leg2Price = static_cast<double>(PriceField(rec, 53, 63)) / r.Divisor;
        r.Leg1Price = r.Price;
    }
    r.Qty = static_cast<int>(Number(rec, 63, 67));
    r.Qty2 = static_cast<int>(Number(rec, 67, 71));
    r.NoteChar = RightTrimmed(rec, 71, 72);
    r.Time = CReportRecordModel::MakeTime(static_cast<int>(Number(rec, 72, 80)), static_cast<int>(Number(rec, 80, 86)));
    r.SeqNo = static_cast<int>(Number(rec, 86, 94));
    return true;
}

} // namespace

// ---- shared operations ----------------------------------------------------------------

int CReportRecordModel::GetPriceDivisor(int market) {
    switch (market) {
    case 0:
    case 5: return 100;
    case 1:
    case 2:
    case 3:
    case 6: return 1000;
    default: return 1;
    }
}

int CReportRecordModel::GetLotSize(int market, int tradeClass, const char* symbol) {
    if (market != ACCT_MARKET_TWSTOCK || tradeClass == 1 || !symbol || !*symbol || !g_pStockMgr)
        return 1;
    CQVSymbolListMgr* lists = g_pStockMgr->GetSymbolListMgr();
    if (!lists)
        return 1;
    const int lot = lists->GetTradeLotSize(symbol, g_pStockMgr->GetSymbolTableMgr());
    return lot > 0 ? lot : 1;
}

int CReportRecordModel::GetMarketOfSymbol(const char* symbolId) {
    if (!symbolId)
        return 0;
    const char* dot = std::strchr(symbolId, '.');
    if (!dot)
        return 0;
    if (std::strcmp(dot + 1, "TE") == 0)
        return 5;
    if (std::strcmp(dot + 1, "HK") == 0)
        return 4;
    return 0;
}

time_t CReportRecordModel::MakeTime(int yyyymmdd, int hhmmss) {
    if ((yyyymmdd == 0 && hhmmss == 0) || yyyymmdd / 10000 < 1900)
        return 0;
    const int hour = hhmmss / 10000, minute = hhmmss / 100 % 100, second = hhmmss % 100;
    // A day's records share their dates and hours: the local time of the
    // start of each hour is worked out once (the zone's offsets change on
    // whole hours), minutes and seconds are added to it.
    thread_local long long lastKey = -1;
    thread_local time_t lastStart = 0;
    const long long key = static_cast<long long>(yyyymmdd) * 100 + hour;
    if (minute >= 0 && minute < 60 && second >= 0 && second < 60 && hour >= 0 && hour < 24) {
        if (key != lastKey) {
            std::tm t{};
            t.tm_year = yyyymmdd / 10000 - 1900;
            t.tm_mon = yyyymmdd / 100 % 100 - 1;
            t.tm_mday = yyyymmdd % 100;
            t.tm_hour = hour;
            t.tm_isdst = -1;
            lastStart = std::mktime(&t);
            lastKey = key;
        }
        return lastStart == static_cast<time_t>(-1) ? lastStart : lastStart + minute * 60 + second;
    }
    std::tm t{};
    t.tm_year = yyyymmdd / 10000 - 1900;
    t.tm_mon = yyyymmdd / 100 % 100 - 1;
    t.tm_mday = yyyymmdd % 100;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    t.tm_isdst = -1;
    return std::mktime(&t);
}

bool CReportRecordModel::DecodeMessageRecord(const char* record, int length, AuthMatchData& out) {
    if (!record || length < 2 || record[0] != '1')
        return false;
    AuthMatchData r;
    bool ok = false;
    if (record[1] == '0')
        ok = DecodeStock(record, length, r);
    else if (record[1] == '1')
        ok = DecodeFutOpt(record, length, r);
    if (ok)
        out = std::move(r);
    return ok;
}

CString CReportRecordModel::MakeRecordKey(const AuthMatchData& r) {
    CString key;
    if (r.Kind == ACCT_KIND_FILL)
        key.Format("%s_%s_%d", r.AuthNo.GetString(), r.Symbol.GetString(), r.SeqNo);
    else if (r.ChangeCode == 3)
        key.Format("%lld_%s_%s_%d_%d_%d_%f", static_cast<long long>(r.Time), r.AuthNo.GetString(),
                   r.Symbol.GetString(), r.Kind, 3, r.Qty, r.Price);
    else
        key.Format("%s_%s_%d_%d_%d_%f", r.AuthNo.GetString(), r.Symbol.GetString(), r.Kind, r.ChangeCode, r.Qty,
                   r.Price);
    return key;
}

int CReportRecordModel::CompareRecords(const AuthMatchData& a, const AuthMatchData& b, int order) {
    int c = 0;
    switch (order) {
    case 1: return Cmp(a.Symbol, b.Symbol);
    case 3: return Cmp(a.Time, b.Time);
    case 5:
        if ((c = Cmp(a.AuthNo, b.AuthNo)) != 0) return c;
        return Cmp(a.Kind, b.Kind);
    case 8:
        if ((c = Cmp(a.Symbol, b.Symbol)) != 0) return c;
        if ((c = Cmp(a.CreditKind, b.CreditKind)) != 0) return c;
        if ((c = Cmp(a.Side, b.Side)) != 0) return c;
        if ((c = Cmp(a.Price, b.Price)) != 0) return c;
        return Cmp(a.AuthNo, b.AuthNo);
    case 9:
        if ((c = Cmp(a.Symbol, b.Symbol)) != 0) return c;
        if ((c = Cmp(a.AuthNo, b.AuthNo)) != 0) return c;
        if ((c = Cmp(a.Side, b.Side)) != 0) return c;
        return Cmp(a.Price, b.Price);
    case 10:
        if ((c = Cmp(a.Symbol, b.Symbol)) != 0) return c;
        if ((c = Cmp(a.Side, b.Side)) != 0) return c;
        return Cmp(a.Price, b.Price);
    default: return 0;
    }
}

void CReportRecordModel::SortRecords(AuthMatchList& list, int order) {
    std::sort(list.begin(), list.end(),
              [order](const AuthMatchData& a, const AuthMatchData& b) { return CompareRecords(a, b, order) < 0; });
}

void CReportRecordModel::CopySortedRecords(const AuthMatchList& source, bool fillsOnly, int order, AuthMatchList& out) {
    out.clear();
    out.reserve(source.size());
    for (const auto& r : source)
        if (!fillsOnly || r.Kind == ACCT_KIND_FILL)
            out.push_back(r);
    SortRecords(out, order);
}

bool CReportRecordModel::BuildArrangeList(const AuthMatchList& source, int groupOrder, bool merge,
                                          AuthArrangeList& out) {
    try {
        // sorted by order number and kind through pointers: each record is
        // copied once, into its group
        std::vector<const AuthMatchData*> sorted;
        sorted.reserve(source.size());
        for (const auto& r : source)
            sorted.push_back(&r);
        std::sort(sorted.begin(), sorted.end(),
                  [](const AuthMatchData* a, const AuthMatchData* b) { return CompareRecords(*a, *b, 5) < 0; });
        std::vector<AuthMatchList> groups;
        for (const AuthMatchData* p : sorted) {
            const AuthMatchData& rec = *p;
            bool fresh = groups.empty();
            if (!fresh) {
                const AuthMatchData& head = groups.back().front();
                fresh = IsFutOptMarket(rec.Market) ? Cmp(rec.AuthNo, head.AuthNo) != 0
                                                   : Cmp(rec.AuthNo, head.AuthNo) != 0 || Cmp(rec.Symbol, head.Symbol) != 0;
            }
            if (fresh) {
                if (!groups.empty())
                    SortRecords(groups.back(), 3);
                groups.emplace_back();
                groups.back().push_back(rec);
                continue;
            }
            AuthMatchList& group = groups.back();
            if (rec.Kind == ACCT_KIND_FILL && (rec.Market == ACCT_MARKET_OPTIONS || rec.Market == ACCT_MARKET_OPTCOMBO)) {
                // a leg of a two-leg fill: merged into the other leg of the same sequence number
                const AuthMatchData* order = nullptr;
                AuthMatchData* earlier = nullptr;
                for (auto& g : group) {
                    if (g.Kind == ACCT_KIND_ORDER)
                        order = &g;
                    else if (!earlier && g.SeqNo == rec.SeqNo)
                        earlier = &g;
                    if (order && earlier)
                        break;
                }
                if (order && earlier && (order->Market == ACCT_MARKET_OPTCOMBO || order->Market == ACCT_MARKET_FUTSPREAD)) {
                    earlier->Market = order->Market;
                    earlier->TradeClass = order->TradeClass;
                    earlier->Symbol = order->Symbol;
                    earlier->Leg2Symbol = order->Leg2Symbol;
                    earlier->Leg1Side = order->Leg1Side;
                    earlier->Leg2Side = order->Leg2Side;
                    earlier->Side = order->Side;
                    if (Cmp(rec.Symbol, earlier->Leg2Symbol) == 0) {
                        earlier->Leg2Price = rec.Price;
                        earlier->Leg1Price = earlier->Price;
                    } else {
                        earlier->Leg1Price = rec.Price;
                        earlier->Leg2Price = earlier->Price;
                    }
                    continue;
                }
            }
            group.push_back(rec);
        }
        if (!groups.empty())
            SortRecords(groups.back(), 3);
        if (groupOrder != 0)
            std::sort(groups.begin(), groups.end(), [groupOrder](const AuthMatchList& a, const AuthMatchList& b) {
                return CompareRecords(a.front(), b.front(), groupOrder) < 0;
            });
        out.clear();
        out.reserve(groups.size());
        for (auto& g : groups) {
            out.emplace_back();
            out.back().Build(std::move(g), merge);
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// ---- orders with their fills ----------------------------------------------------------

void AuthArrangeData::Build(std::vector<AuthMatchData> group, bool merge) {
    CumQty = -1;
    Fills.clear();
    FillQtys.clear();
    LegPrices.clear();
    long long filled = 0, cancelled = 0;
    for (auto& r : group) {
        switch (r.Kind) {
        case ACCT_KIND_ORDER:
            Order = std::move(r);
            break;
        case ACCT_KIND_FILL:
            filled += r.Qty;
            if (Order.TradeClass == 8 || Order.TradeClass == 10) {
                LegPrices.push_back(r.Leg1Price);
                LegPrices.push_back(r.Leg2Price);
                FillQtys.push_back(r.Qty);
                FillQtys.push_back(r.Qty);
                Fills.push_back(r);
                Fills.push_back(std::move(r));
            } else if (!merge) {
                if (!Fills.empty() && Fills.back().Time == r.Time && Fills.back().PriceUnits == r.PriceUnits) {
                    FillQtys.back() = Saturated(static_cast<long long>(FillQtys.back()) + r.Qty);
                } else {
                    FillQtys.push_back(r.Qty);
                    Fills.push_back(std::move(r));
                }
            } else {
                auto it = std::find_if(Fills.begin(), Fills.end(),
                                       [&](const AuthMatchData& f) { return f.PriceUnits == r.PriceUnits; });
                if (it != Fills.end()) {
                    int& q = FillQtys[static_cast<std::size_t>(it - Fills.begin())];
                    q = Saturated(static_cast<long long>(q) + r.Qty);
                } else {
                    FillQtys.push_back(r.Qty);
                    Fills.push_back(std::move(r));
                }
            }
            break;
        case ACCT_KIND_CANCEL:
            Order.ChangeCode = 1;
            cancelled += r.Qty;
            break;
        case ACCT_KIND_CHANGE:
            Order.ChangeCode = r.ChangeCode;
            if (r.ChangeCode == 2) {
                cancelled += r.Qty2 - r.Qty;
            } else if (r.ChangeCode == 3) {
                Order.Price = r.Price;
                Order.PriceUnits = r.PriceUnits;
                Order.PriceType = r.PriceType;
                Order.CodeChar = r.CodeChar;
            }
            break;
        default:
            break;
        }
    }
    Order.Qty = Saturated(static_cast<long long>(Order.Qty) - cancelled);
    Order.FilledQty = Saturated(filled);
    if (Order.Qty == 0)
        Order.Status = 0;
    else if (filled == 0)
        Order.Status = Order.ChangeCode == 1 ? 0 : ACCT_STATUS_PENDING;
    else
        Order.Status = filled == Order.Qty ? ACCT_STATUS_FILLED : ACCT_STATUS_PARTLY;
}

bool AuthArrangeData::GetFillRow(int index, MatchFillRow& out) const {
    if (index < 0 || index >= static_cast<int>(FillQtys.size()) || index >= static_cast<int>(Fills.size()))
        return false;
    const auto i = static_cast<std::size_t>(index);
    const AuthMatchData& fill = Fills[i];
    out = MatchFillRow();
    out.Qty = FillQtys[i];
    out.Time = fill.Time;
    // A two-leg order's lines carry the leg prices; a fill taken before the
    // order record came in its group has none and reads as a plain fill.
    if ((Order.TradeClass == 8 || Order.TradeClass == 10) && i < LegPrices.size()) {
        out.Price = LegPrices[i];
        out.Side = (index % 2) ? Order.Leg2Side : Order.Leg1Side;
        out.Amount = 0;
        out.PriceUnits = std::llround(out.Price * fill.Divisor);
        return true;
    }
    out.Side = fill.Side;
    out.Price = fill.Price;
    out.PriceUnits = fill.PriceUnits;
    const int divisor = fill.Divisor > 0 ? fill.Divisor : 1;
    out.Amount = static_cast<int>(static_cast<std::int64_t>(out.Qty) * fill.PriceUnits / divisor);
    if (CumQty != -1) {
        int after = 0;
        for (std::size_t k = i + 1; k < FillQtys.size(); ++k)
            after += FillQtys[k];
        out.CumQty = CumQty - after;
    }
    return true;
}

// ---- the model ------------------------------------------------------------------------

CReportRecordModel::CReportRecordModel() = default;

CReportRecordModel::~CReportRecordModel() {
    ClearStock();
    ClearFutOpt();
    ClearTradeMerger();
    ResetMark(0);
    ResetMark(1);
}

bool CReportRecordModel::AddRecord(const AuthMatchData& rec) {
    AuthMatchList* list = nullptr;
    std::unordered_set<std::string>* keys = nullptr;
    if (rec.Market == ACCT_MARKET_TWSTOCK || rec.Market == ACCT_MARKET_EMERGING) {
        list = &StockRecords;
        keys = &m_stockKeys;
    } else if (IsFutOptMarket(rec.Market)) {
        list = &FutOptRecords;
        keys = &m_futOptKeys;
    } else {
        return false;
    }
    if (!keys->insert(MakeRecordKey(rec).GetString()).second)
        return false;
    if (list->size() == list->capacity())
        list->reserve(std::max<std::size_t>(64, list->capacity() * 2));
    list->push_back(rec);
    return true;
}

int CReportRecordModel::LoadRecords(const char* records, int count, int length) {
    if (count < 0 || length < 0 || (count > 0 && (!records || length == 0)))
        return 0;
    for (int i = 0; i < count; ++i) {
        AuthMatchData rec;
        if (DecodeMessageRecord(records + static_cast<std::size_t>(i) * static_cast<std::size_t>(length), length, rec))
            AddRecord(rec);
    }
    return 1;
}

int CReportRecordModel::LoadMessages(IMSGData* answer) {
    if (!answer)
        return 0;
    const int count = answer->GetCount();
    const int length = answer->GetLength();
    if (count < 0 || length < 0 || (count > 0 && length == 0))
        return 0;
    if (count == 0)
        return 1;
    const std::size_t size = static_cast<std::size_t>(count) * static_cast<std::size_t>(length);
    if (size / static_cast<std::size_t>(count) != static_cast<std::size_t>(length) || size > (std::size_t(1) << 31))
        return 0;
    std::vector<char> buffer(size);
    if (!answer->ReadRecords(buffer.data()))
        return 0;
    return LoadRecords(buffer.data(), count, length);
}

void CReportRecordModel::ClearStock() {
    StockRecords.clear();
    StockArrange.clear();
    m_stockKeys.clear();
}

void CReportRecordModel::ClearFutOpt() {
    FutOptRecords.clear();
    FutOptArrange.clear();
    m_futOptKeys.clear();
}

void CReportRecordModel::SetMark(const MsgContinueMark& mark, int index) {
    if (index == 0)
        StockMark = mark;
    else if (index == 1)
        FutOptMark = mark;
}

void CReportRecordModel::GetMark(int index, MsgContinueMark& out) const {
    if (index == 0)
        out = StockMark;
    else if (index == 1)
        out = FutOptMark;
}

void CReportRecordModel::ResetMark(int index) {
    if (index == 0)
        StockMark.Reset();
    else if (index == 1)
        FutOptMark.Reset();
}

void CReportRecordModel::GetSortedStockFills(int order, AuthMatchList& out) const {
    CopySortedRecords(StockRecords, true, order, out);
}

AuthArrangeList* CReportRecordModel::ArrangeByAuthNo(int groupOrder, bool futures, bool merge) {
    if (futures)
        return BuildArrangeList(FutOptRecords, groupOrder, false, FutOptArrange) ? &FutOptArrange : nullptr;
    if (!BuildArrangeList(StockRecords, groupOrder, merge, StockArrange))
        return nullptr;
    if (merge) {
        // running filled totals per symbol, side and credit kind, in list order
        std::map<std::tuple<std::string, int, int>, int> running;
        for (auto& a : StockArrange) {
            auto key = std::make_tuple(std::string(a.Order.Symbol.GetString()), a.Order.Side, a.Order.CreditKind);
            auto it = running.find(key);
            if (it == running.end()) {
                running.emplace(key, a.Order.FilledQty);
                a.CumQty = a.Order.FilledQty;
            } else {
                it->second += a.Order.FilledQty;
                a.CumQty = it->second;
            }
        }
    }
    return &StockArrange;
}

bool CReportRecordModel::MakeDisplayRecord(const AuthArrangeData& arr, AuthMatchData& out) {
    out = arr.Order;
    out.Symbol = GetQuoteSymbolID(out.Symbol);
    if (out.Market == ACCT_MARKET_OPTCOMBO || out.Market == ACCT_MARKET_FUTSPREAD) {
        out.Leg2Symbol = GetQuoteSymbolID(out.Leg2Symbol);
        AuthMatchData leg;
        leg.Leg1Side = arr.Order.Leg2Side;
        out.SubLines.push_back(leg);
    }
    const int rows = arr.GetFillRowCount();
    if (rows > 0) {
        auto fill = [](AuthMatchData& line, const MatchFillRow& row) {
            line.FilledQty = row.Qty;
            line.Leg1Side = row.Side;
            line.FillPrice = row.Price;
            line.FillPriceUnits = row.PriceUnits;
            line.FillTime = row.Time;
            line.FillAmount = row.Amount;
            line.CumQty = row.CumQty;
        };
        MatchFillRow row;
        if (!arr.GetFillRow(0, row))
            return false;
        fill(out, row);
        out.SubLines.clear();
        for (int i = 1; i < rows; ++i) {
            if (!arr.GetFillRow(i, row))
                return false;
            AuthMatchData line;
            fill(line, row);
            out.SubLines.push_back(std::move(line));
        }
    }
    if (out.ChangeCode == 1) {
        int sum = out.FilledQty;
        for (const auto& s : out.SubLines)
            sum += s.FilledQty;
        out.Qty = sum;
    }
    return true;
}

// ---- reading a stream -----------------------------------------------------------------

CReportNoticeQuery::CReportNoticeQuery(int markIndex) : m_index(markIndex) {}

CReportNoticeQuery::~CReportNoticeQuery() {
    if (m_handle) {
        VDMCancel(m_handle);
        VDMRelease(m_handle);
    }
}

bool CReportNoticeQuery::SetStream(const char* msgId, const char* msgKey) {
    if (!msgId || !msgKey || !*msgId || !*msgKey || std::strlen(msgId) >= sizeof m_param.msgId ||
        std::strlen(msgKey) >= sizeof m_param.msgKey)
        return false;
    std::memset(m_param.msgId, 0, sizeof m_param.msgId);
    std::memset(m_param.msgKey, 0, sizeof m_param.msgKey);
    std::memcpy(m_param.msgId, msgId, std::strlen(msgId));
    std::memcpy(m_param.msgKey, msgKey, std::strlen(msgKey));
    return true;
}

void CReportNoticeQuery::CopyMark(const CReportRecordModel& model) {
    MsgContinueMark mark;
    model.GetMark(m_index, mark);
    std::memcpy(m_param.mark, mark.Values, sizeof m_param.mark);
}

bool CReportNoticeQuery::Send(CReportRecordModel& model) {
    CopyMark(model);
    DWORD handle = 0;
    if (!m_param.msgId[0] || !VDMQuery(&m_param, &handle) || handle == 0) {
        // a refused send leaves nothing outstanding: the next push tries again
        m_handle = 0;
        m_outstanding = false;
        return false;
    }
    m_handle = handle;
    m_outstanding = true;
    return true;
}

void CReportNoticeQuery::EmptyModel(CReportRecordModel& model) const {
    if (m_index == 0) {
        model.ClearTradeMerger();
        model.ClearStock();
    } else {
        model.ClearFutOpt();
    }
    model.ResetMark(m_index);
}

bool CReportNoticeQuery::OnNoticePush(int event, const char* msgId, const char* msgKey, CReportRecordModel& model) {
    if (!msgId || !msgKey || std::strcmp(msgId, m_param.msgId) != 0 || std::strcmp(msgKey, m_param.msgKey) != 0)
        return false;
    switch (event) {
    case MSGN_RESET:
    case MSGN_HEADER:
        return Requery(model);
    case MSGN_ROW:
    case MSGN_ROWS:
        // the key always carries the latest mark, even while a query runs
        CopyMark(model);
        if (m_outstanding)
            return false;
        return Send(model);
    default:
        return false;
    }
}

bool CReportNoticeQuery::Requery(CReportRecordModel& model) {
    EmptyModel(model);
    if (m_handle) {
        VDMCancel(m_handle);
        VDMRelease(m_handle);
    }
    m_handle = 0;
    m_outstanding = false;
    if (!m_param.msgId[0])
        return false;
    VDMsgClearBuffer(m_param.msgId, m_param.msgKey);
    return Send(model);
}

bool CReportNoticeQuery::OnNoticeAnswer(WPARAM wParam, LPARAM lParam, CReportRecordModel& model, bool* loaded) {
    if (loaded)
        *loaded = false;
    if (wParam != 0 || m_handle == 0 || static_cast<DWORD>(lParam) != m_handle)
        return false;
    IMSGData* answer = nullptr;
    if (!VDMGetInterfaceQuery(m_handle, &answer) || !answer || answer->GetStatus() != 0) {
        // a failed answer is released and asks nothing more: the next push queries again
        VDMRelease(m_handle);
        m_handle = 0;
        m_outstanding = false;
        return true;
    }
    const bool changed = ReadAnswer(*answer, model);
    if (loaded)
        *loaded = changed;
    VDMRelease(m_handle);
    m_handle = 0;
    m_outstanding = false;
    return true;
}

bool CReportNoticeQuery::ReadAnswer(IMSGData& answer, CReportRecordModel& model) const {
    const bool full = answer.GetKind() == '1';
    if (full)
        EmptyModel(model);
    // records that cannot be read are asked for again: the mark stays before them
    if (!model.LoadMessages(&answer))
        return full;
    if (const MsgHeader* header = answer.GetHeader()) {
        MsgContinueMark mark;
        mark.Values[0] = header->tradeDate;
        mark.Values[1] = header->lastSeq;
        mark.Values[2] = answer.GetMark3();
        model.SetMark(mark, m_index);
    }
    return true;
}

void CReportNoticeQuery::Clear() {
    if (m_handle) {
        VDMCancel(m_handle);
        VDMRelease(m_handle);
    }
    m_handle = 0;
    m_outstanding = false;
    // the stream's names go too: a cleared report holds no account or query id
    std::memset(&m_param, 0, sizeof m_param);
}
