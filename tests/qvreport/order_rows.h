/*
 * Supplies the report grid's test orders and the means to show them. MakeOrders generates plain
 * field values, and COrderRow turns one set of them into the cells of a grid record. The Column
 * enum ties the parts together: cells are added in its order, and the column table and the
 * captions are indexed by it, so a new column has to be entered in all four places. Caption ids
 * from kCaptionBase upward are answered by TestStrings once InstallStrings has made it the loader.
 */
#pragma once
// Order rows for the report grid's tests, pictures and benchmark: the fields
// an order report shows (the trade library's order record is not needed to
// show them), a row class on CStockTradeRec, the order grid's column table
// and a string loader with its captions.
#include "qvreport/qvreport.h"
#include "resources/strings.h"

#include <cstdio>
#include <string>
#include <vector>

namespace orderrows {

// Prices stay whole cents so that generated values are exact; COrderRow divides by 100.0 when it
// makes the cells, so 10250 becomes 102.5.
struct OrderFields {
    std::string orderNo;
    std::string account;
    std::string symbol;
    std::string name;
    char side = 'B';
    long long priceCents = 0;  // price x 100
    long long refCents = 0;    // the day's reference price x 100
    int lots = 0;
    int filled = 0;
    int status = 0;            // 0 working, 1 partly filled, 2 filled, 3 cancelled
    int time = 0;              // seconds after midnight
};

// Each value is both the index of a cell in COrderRow and the position of its entry in
// ColumnTable. kColumns is the count and has to stay last.
enum Column { kCheck, kOrderNo, kAccount, kSymbol, kSide, kPrice, kLots, kFilled, kStatus, kTime, kColumns };

constexpr UINT kCaptionBase = 990000;  // the tests' own caption ids

inline const char* StatusText(int s) {
    static const char* kTexts[] = {"委託成功", "部分成交", "全部成交", "已刪單"};
    // A status outside 0 to 3 gives an empty text instead of reading past the array.
    return s >= 0 && s < 4 ? kTexts[s] : "";
}

class COrderRow : public CStockTradeRec {
public:
    // Takes its own copy of the fields, so the argument may be a temporary. The AddItem calls
    // below must keep the order of Column, because cells are found by position.
    explicit COrderRow(const OrderFields& f) : CStockTradeRec(FALSE, nullptr, nullptr, nullptr), m_f(f) {
        AddItem(new CDatRecItemCheck(FALSE, ""));
        AddItem(new CXTPReportRecordItemText(f.orderNo.c_str()));
        AddItem(new CXTPReportRecordItemText(f.account.c_str()));
        AddItem(new CReportRecordItemProdID(f.symbol.c_str(), f.name.c_str()));
        // The cell's value is the character code itself, so 'B' goes in as 66 and 'S' as 83.
        auto* side = new CDatRecItemCombo(static_cast<DWORD_PTR>(f.side));
        AddItem(side);
        auto* price = new CReportRecordItemNumber(static_cast<double>(f.priceCents) / 100.0, 2);
        price->SetUpDownBase(static_cast<double>(f.refCents) / 100.0);
        AddItem(price);
        AddItem(new CReportRecordItemNumber(f.lots, 0, "", "", TRUE));
        AddItem(new CReportRecordItemNumber(f.filled, 0, "", "", TRUE));
        auto* status = new CXTPReportRecordItemText(StatusText(f.status));
        char tip[128];
        std::snprintf(tip, sizeof tip, "%s：委託 %d 張，已成交 %d 張", StatusText(f.status), f.lots, f.filled);
        status->SetTooltip(tip);
        AddItem(status);
        char t[16];
        // 34207 seconds gives 9 hours, 570 % 60 = 30 minutes and 7 seconds: 09:30:07.
        std::snprintf(t, sizeof t, "%02d:%02d:%02d", f.time / 3600, f.time / 60 % 60, f.time % 60);
        AddItem(new CXTPReportRecordItemText(t));
        SetBuySellMode(static_cast<DWORD>(f.side));
        SetPriceTable(0, 2);
    }
    const OrderFields& Fields() const { return m_f; }

private:
    OrderFields m_f;
};

// The order grid's columns: check, order number, account, symbol, side,
// price, lots, filled, status, time.
inline const SorvikFieldReport* ColumnTable() {
    static const SorvikFieldReport kTable[kColumns] = {
        {RUNTIME_CLASS(CDatRepColCheck), kCheck, kCaptionBase + 0, 32, -1, 0, 5, 1, 1, 0},
        {RUNTIME_CLASS(CDatReportCol), kOrderNo, kCaptionBase + 1, 70, -1, 1, 5, 0, 1, 1},
        {RUNTIME_CLASS(CDatReportCol), kAccount, kCaptionBase + 2, 90, -1, 1, 4, 0, 1, 1},
        {RUNTIME_CLASS(CDatReportCol), kSymbol, kCaptionBase + 3, 110, -1, 1, 4, 0, 1, 1},
        {RUNTIME_CLASS(CDatRepColBS), kSide, kCaptionBase + 4, 48, -1, 1, 5, 0, 1, 0},
        {RUNTIME_CLASS(CDatRepColPrice), kPrice, kCaptionBase + 5, 70, -1, 1, 6, 0, 1, 1},
        {RUNTIME_CLASS(CDatRepColVol), kLots, kCaptionBase + 6, 60, -1, 1, 6, 0, 1, 1},
        {RUNTIME_CLASS(CDatReportCol), kFilled, kCaptionBase + 7, 60, -1, 1, 6, 0, 1, 1},
        {RUNTIME_CLASS(CDatReportCol), kStatus, kCaptionBase + 8, 80, -1, 1, 5, 0, 1, 1},
        {RUNTIME_CLASS(CDatReportCol), kTime, kCaptionBase + 9, 72, -1, 1, 5, 0, 1, 1},
    };
    // The table is static, so the pointer stays valid; it carries no length, and callers pass
    // kColumns along with it.
    return kTable;
}

inline bool TestStrings(UINT id, std::string& out) {
    static const char* kCaptions[kColumns] = {"", "委託書號", "帳號", "商品", "買賣", "價格", "委託量", "成交量", "狀態", "時間"};
    // Id 990005 reads entry 5, the price caption. Ids outside the ten fall through to the resource
    // strings.
    if (id >= kCaptionBase && id < kCaptionBase + kColumns) {
        out = kCaptions[id - kCaptionBase];
        return true;
    }
    return sorvik::res::FindString(id, out);
}

inline void InstallStrings() {
    sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
    SetStringResourceLoader(&TestStrings);
}

// n orders with deterministic, varied fields.
inline std::vector<OrderFields> MakeOrders(int n) {
    static const char* kSymbols[][2] = {{"2330", "台積電"}, {"2317", "鴻海"}, {"2454", "聯發科"}, {"2412", "中華電"},
                                        {"2882", "國泰金"}, {"1301", "台塑"},  {"2603", "長榮"},   {"3008", "大立光"}};
    std::vector<OrderFields> out;
    // n must not be negative: as a size_t it would be huge and reserve would throw. Zero gives an
    // empty list.
    out.reserve(static_cast<size_t>(n));
    // The fixed start makes each run produce the same orders, and a shorter list equals the
    // beginning of a longer one. Unsigned arithmetic is needed because the multiplication below
    // overflows and has to wrap.
    unsigned seed = 20261217u;
    for (int i = 0; i < n; ++i) {
        seed = seed * 1103515245u + 12345u;
        OrderFields f;
        char no[16];
        std::snprintf(no, sizeof no, "A%05d", i);
        f.orderNo = no;
        f.account = i % 3 == 0 ? "9801-1234567" : "9801-7654321";
        // Fields are taken from higher bits, as the lowest bits of such a generator repeat after a
        // few steps. The 8 must match the number of symbols.
        int s = static_cast<int>((seed >> 8) % 8);
        f.symbol = kSymbols[s][0];
        f.name = kSymbols[s][1];
        f.side = (seed >> 12) & 1 ? 'S' : 'B';
        // References run from 100.00 to 450.00. With s = 2 the reference is 20000 cents, and an
        // offset of -3 makes the price 19850, or 198.50.
        f.refCents = 10000 + s * 5000;
        // Within 5 % of the reference, on a 0.5 step.
        long long off = static_cast<long long>((seed >> 4) % 21) - 10;
        f.priceCents = f.refCents + off * 50;
        f.lots = 1 + static_cast<int>((seed >> 16) % 20);
        f.status = static_cast<int>((seed >> 20) % 4);
        // A partly filled order has half its lots filled, rounded down, so 7 lots give 3; working
        // and cancelled orders have none.
        f.filled = f.status == 2 ? f.lots : (f.status == 1 ? f.lots / 2 : 0);
        // Times start at 09:00:00, step by 7 seconds and wrap before 13:30:00: order 2314 gets
        // 13:29:58 and order 2315 gets 09:00:05.
        f.time = 9 * 3600 + (i * 7) % 16200;
        out.push_back(f);
    }
    return out;
}

} // namespace orderrows
