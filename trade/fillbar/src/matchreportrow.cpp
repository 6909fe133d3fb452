// The broker's report texts as rows, and the row stores of the grids.
#include "trade/fillbar/matchreportrow.h"

#include "common/managers/msgsymbol.h"
#include "common/stock/stockmgr.h"
#include "common/symbol/symbolinput.h"
#include "qvstock/stockkey.h"
#include "quote/vdapi.h"
#include "resources/strings.h"
#include "trade/fillbar/matchreportbardata.h"
#include "trade/fillbar/matchreportmarquee.h"
#include "zirevu/textutil.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>

namespace {

// IDS_COND_0 is the first of three consecutive strings: OrderKindText loads 47463 and 47464 as
// IDS_COND_0 + 1 and + 2, so these two ids are in use although they have no name here.
enum : UINT {
    IDS_CLASS_TAKEN = 47456,
    IDS_CLASS_FILLED = 47457,
    IDS_CLASS_CANCELLED = 47458,
    IDS_CLASS_CHANGED = 47459,
    IDS_CLASS_TYPE6 = 47460,
    IDS_PLACEHOLDER = 47461,
    IDS_COND_0 = 47462,
    IDS_FILL_BUY = 47471,
    IDS_FILL_SELL = 47472,
    IDS_BUY = 47473,
    IDS_SELL = 47474,
    IDS_KIND_0 = 47475,
    IDS_KIND_3 = 47476,
    IDS_KIND_4 = 47477,
    IDS_ORDER_F = 47478,
    IDS_ORDER_I = 47479,
    IDS_ORDER_R = 47480,
    IDS_LEG_BUY = 47481,
    IDS_LEG_SELL = 47482,
    IDS_MARKET_PRICE = 37229,
};

CString Str(UINT id) { return CStrUtil::LoadResourceString(id); }

// Report texts are cut by fixed positions and may be shorter than the layout. A start at or past
// the end gives an empty string, and a field that runs over the end is shortened: in a text of 80
// characters, position 78 with length 4 yields 2 characters.
CString Field(const CString& text, int pos, int len) {
    if (pos >= text.GetLength()) return CString();
    return text.Mid(pos, std::min(len, text.GetLength() - pos));
}

int Number(const CString& text, int pos, int len) { return LeadingNumber(Field(text, pos, len).GetString()); }

// The '\0' for a position past the end matches none of the characters the parsers test for, so a
// short text takes their default branches.
char CharAt(const CString& text, int pos) { return pos < text.GetLength() ? text[pos] : '\0'; }

// The time is a number of the form hhmmss without its leading zero: 93005 gives 9, 930 % 100 = 30
// and 5, hence "09:30:05".
CString TimeText(int time) {
    CString t;
    t.Format("%.2d:%.2d:%.2d", time / 10000, time / 100 % 100, time % 100);
    return t;
}

// Class bits of a report type; 0 for a type the parsers do not know.
int ClassBits(int type, BOOL futures) {
    switch (type) {
    case 1:
    case 2: return 1;
    case 3: return 64;
    case 4: return 32;
    // Type 6 exists for futures alone, where it shares bit 64 with type 3. For a stock report it
    // counts as unknown, and ParseStockReport returns FALSE.
    case 6: return futures ? 64 : 0;
    case 88: return 4;
    default: return 0;
    }
}

// The reportClass numbers are a separate scale from the class bits: type 4 has class 3 but bits
// 32. An unknown type leaves both fields as they were.
void SetReportClass(CMatchReportRow& row, int type) {
    switch (type) {
    case 1:
    case 2:
        row.reportClass = 1;
        row.reportText = Str(IDS_CLASS_TAKEN);
        break;
    case 3:
        row.reportClass = 4;
        row.reportText = Str(IDS_CLASS_CHANGED);
        break;
    case 4:
        row.reportClass = 3;
        row.reportText = Str(IDS_CLASS_CANCELLED);
        break;
    case 6:
        row.reportClass = 5;
        row.reportText = Str(IDS_CLASS_TYPE6);
        break;
    case 88:
        row.reportClass = 2;
        row.reportText = Str(IDS_CLASS_FILLED);
        break;
    default: break;
    }
}

// Side text and class of a side character.
void SetSide(CMatchReportRow& row, char side, BOOL fill) {
    // Assigns the side text rather than adding to it, so the parsers must call this before they
    // append the order-kind text. Fills use classes 1 and 2 for buy and sell, the other reports 3
    // and 4.
    if (side == 'B') {
        row.sideClass = fill ? 1 : 3;
        row.sideText = Str(fill ? IDS_FILL_BUY : IDS_BUY);
    } else if (side == 'S') {
        row.sideClass = fill ? 2 : 4;
        row.sideText = Str(fill ? IDS_FILL_SELL : IDS_SELL);
    } else {
        row.sideClass = 0;
        row.sideText.Empty();
    }
}

// Falls back to the code without its trailing blanks when there is no converter or the conversion
// yields nothing, so the row still has a symbol to show. The optional converted flag tells the
// caller which of the two it got; quote library lookups for futures legs depend on it.
CString SymbolOf(const CString& code, IMatchReportSymbols* symbols, BOOL* converted) {
    CString trimmed = code;
    trimmed.TrimRight(" ");
    CString id;
    const BOOL ok = symbols && !trimmed.IsEmpty() && symbols->ToSymbolId(trimmed, id) && !id.IsEmpty();
    if (converted) *converted = ok;
    return ok ? id : trimmed;
}

// Reads row.symbol and row.date, so both must be set first. Reference prices of another day than
// the report's are left out, since they would not belong to its trade date.
void SetRefPrices(CMatchReportRow& row, IMatchReportSymbols* symbols) {
    int day = 0, ref1 = 0, ref2 = 0;
    if (symbols && symbols->GetRefPrices(row.symbol, day, ref1, ref2) && day == row.date) {
        row.refPrice1 = ref1;
        row.refPrice2 = ref2;
    }
}

CString QuantityText(int quantity, BOOL lots) {
    CString q;
    q.Format(lots ? "@%d" : "%d", quantity);
    return CNumberUtil::ConvertNumber(q, -1);
}

// The condition and order-kind texts of a futures report: "(cond kind)".
CString OrderKindText(const CString& text) {
    // The two characters are read in reverse of their display order: the condition at 20 is shown
    // first, the kind at 19 second.
    UINT cond = 0;
    switch (CharAt(text, 20)) {
    case '0': cond = IDS_COND_0; break;
    case '1': cond = IDS_COND_0 + 1; break;
    case '2': cond = IDS_COND_0 + 2; break;
    default: break;
    }
    UINT kind = 0;
    switch (CharAt(text, 19)) {
    case 'F': kind = IDS_ORDER_F; break;
    case 'I': kind = IDS_ORDER_I; break;
    case 'R': kind = IDS_ORDER_R; break;
    // The kind decides whether there is any text: without a known one the result is empty even if
    // the condition was recognised. A known kind with an unknown condition leaves the first place
    // blank.
    default: return CString();
    }
    CString out;
    // The strings made by Str are temporaries that live until the end of this statement. Keep the
    // calls inside it, or the pointers handed to Format would dangle.
    out.Format("(%s %s)", cond ? Str(cond).GetString() : "", Str(kind).GetString());
    return out;
}

// The price field of a futures leg without blanks and leading zeros.
CString LegPriceField(const CString& text, int pos) {
    // "0000012500" becomes "12500", while a field of zeros becomes empty just like a blank one.
    // ParseFutOptLeg therefore looks at another character to tell the two apart.
    CString f = Field(text, pos, 10);
    f.Trim(" ");
    f.TrimLeft("0");
    return f;
}

// The price text of a futures leg; a symbol the quote library knows also
// takes the price into its own decimals, as the reference prices are.
CString FutOptPriceText(int& value, BOOL converted, const CString& symbol, IMatchReportSymbols* symbols) {
    // The value arrives in thousandths and is changed in place on the first path, so the row's
    // number and its text agree. With 2 decimals 12500 becomes 1250; for a symbol without known
    // decimals it stays 12500 and the text is "12.5".
    int decimals = 0;
    if (converted && symbols && symbols->GetDecimals(symbol, decimals)) {
        value = ScaleReportPrice(value, 3, decimals);
        return symbols->FormatPrice(symbol, value);
    }
    CString t;
    t.Format("%g", value * 0.001);
    return t;
}

// The quote service's symbols; the keys made for decimals and price texts
// are kept for the program's life (one per symbol a report named). A symbol
// the quote library cannot set a key up for is not known.
class CQuoteReportSymbols : public IMatchReportSymbols {
public:
    BOOL ToSymbolId(const CString& code, CString& id) override {
        char buffer[24];
        // The cleared buffer and the terminator forced into its last byte make the assignment to
        // id stop within the 24 bytes, whatever length the library wrote.
        std::memset(buffer, 0, sizeof buffer);
        if (code.IsEmpty() || !VDGetTarvelID(-1, code.GetString(), buffer)) return FALSE;
        buffer[sizeof buffer - 1] = '\0';
        id = buffer;
        return !id.IsEmpty();
    }
    BOOL GetDecimals(const CString& id, int& decimals) override {
        CStockKey* key = Key(id);
        if (!key) return FALSE;
        decimals = key->GetDecimalPt();
        return TRUE;
    }
    CString FormatPrice(const CString& id, int value) override {
        CString text;
        if (CStockKey* key = Key(id)) key->GetPriceString(value, text, 0);
        return text;
    }
    BOOL GetRefPrices(const CString& id, int& day, int& ref1, int& ref2) override {
        if (!g_pStockMgr || id.IsEmpty()) return FALSE;
        long d = 0, a = 0, b = 0;
        // The day decides the result: without it there is nothing to compare with the report's
        // date. The two prices start from 0 before their own lookups.
        if (!g_pStockMgr->LookUpSymbolGetValue(169, id.GetString(), nullptr, &d)) return FALSE;
        g_pStockMgr->LookUpSymbolGetValue(170, id.GetString(), nullptr, &a);
        g_pStockMgr->LookUpSymbolGetValue(171, id.GetString(), nullptr, &b);
        day = static_cast<int>(d);
        ref1 = static_cast<int>(a);
        ref2 = static_cast<int>(b);
        return TRUE;
    }
    CString GetCaption(const CString& id) override { return GetSymbolCaption(id); }

private:
    // Returns a cached key or makes one. The map owns the keys, so callers must not delete the
    // pointer. A failure is not stored, which means a symbol that could not be set up is tried
    // again on the next call.
    CStockKey* Key(const CString& id) {
        if (id.IsEmpty()) return nullptr;
        const std::string name(id.GetString());
        if (auto it = m_keys.find(name); it != m_keys.end()) return it->second.get();
        CStockKey* key = nullptr;
        if (!g_pStockMgr || !g_pStockMgr->NewStockKey(id.GetString(), &key, 0) || !key) return nullptr;
        return m_keys.emplace(name, std::unique_ptr<CStockKey>(key)).first->second.get();
    }
    std::map<std::string, std::unique_ptr<CStockKey>> m_keys;
};

} // namespace

// One shared object, built on the first call. The caller gets a pointer it does not own, and the
// key cache inside is common to all users.
IMatchReportSymbols* GetMatchReportSymbols() {
    static CQuoteReportSymbols symbols;
    return &symbols;
}

// Moves a whole-number price from base decimals to the wanted ones: 1234 with base 2 becomes 12340
// for 3 decimals and 123 for 1, the division dropping the rest. The loop stops at nine steps so
// that scale itself, at most 1000000000, still fits an int.
int ScaleReportPrice(int value, int base, int decimals) {
    if (decimals == base) return value;
    int scale = 1;
    for (int i = 0; i < std::abs(base - decimals) && i < 9; ++i) scale *= 10;
    return decimals < base ? value / scale : value * scale;
}

int MarketCodeOf(char c) {
    switch (c) {
    case '0': return 3;
    case '1': return 2;
    case '2': return 1;
    case '3': return 9;
    case 'F': return 5;
    case 'O': return 6;
    default: return 999;
    }
}

// The key by which InsertRow recognises a repeated report. Fills (bits 4) are told apart by
// serial, so two fills of one order with equal quantities both stay. Other reports are told apart
// by class and quantity instead. The symbol keeps the two legs of one order separate.
CString BuildRowKey(const CMatchReportRow& row) {
    CString key;
    if (row.classBits == 4)
        key.Format("%s %d %s %s %d", row.msgId.GetString(), row.account, row.orderNo.GetString(),
                   row.symbol.GetString(), row.serial);
    else
        key.Format("%s %d %s %s %d %d", row.msgId.GetString(), row.account, row.orderNo.GetString(),
                   row.symbol.GetString(), row.classBits, row.quantity);
    return key;
}

// Fixed layout: type at 2, account 4, order number 11, market 16, kind 17, side 18, symbol 19,
// price 25, quantity 33, date 55, time 63, serial 69 to 76. On an unknown type it returns FALSE
// with just the message, date, time, order and account fields filled.
BOOL ParseStockReport(const CString& text, int item, const CString& msgId, CMatchReportRow& row,
                      IMatchReportSymbols* symbols) {
    row.itemIndex = item;
    row.msgId = msgId;
    row.date = Number(text, 55, 8);
    row.time = Number(text, 63, 6);
    if (row.time != 0) row.timeText = TimeText(row.time);
    row.orderNo = Field(text, 11, 5);
    row.account = Number(text, 4, 7);
    if (row.account >= 1) row.accountText.Format("%.7d", row.account);
    const int type = Number(text, 2, 2);
    row.classBits = ClassBits(type, FALSE);
    if (!row.classBits) return FALSE;
    SetSide(row, CharAt(text, 18), type == 88);
    switch (CharAt(text, 17)) {
    case '0': row.sideText += Str(IDS_KIND_0); break;
    case '3': row.sideText += Str(IDS_KIND_3); break;
    case '4': row.sideText += Str(IDS_KIND_4); break;
    default: break;
    }
    SetReportClass(row, type);
    row.symbol = SymbolOf(Field(text, 19, 6), symbols, nullptr);
    row.price = Number(text, 25, 8);
    // A price of 0 stands for a market order: the text says so and the number stays 0.
    if (row.price == 0) {
        row.priceText = Str(IDS_MARKET_PRICE);
    } else {
        int decimals = 0;
        if (!symbols || !symbols->GetDecimals(row.symbol, decimals)) {
            row.priceText.Empty();
            // Without decimals the price cannot be scaled. The marker value keeps this case
            // distinct from the 0 of a market order.
            row.price = kMatchReportMissingPrice;
        } else {
            // Stock prices carry two implied decimals: 5050 stays 5050 for a symbol with 2
            // decimals and becomes 505 for one with 1.
            row.price = ScaleReportPrice(row.price, 2, decimals);
            row.priceText = symbols->FormatPrice(row.symbol, row.price);
        }
    }
    SetRefPrices(row, symbols);
    row.quantity = Number(text, 33, 8);
    // The market code has to be known before the quantity text, because codes 1 and 9 (market
    // characters '2' and '3') show the quantity with the "@" form.
    row.marketCode = MarketCodeOf(CharAt(text, 16));
    row.quantityText = QuantityText(row.quantity, row.marketCode == 1 || row.marketCode == 9);
    row.symbolText = symbols ? symbols->GetCaption(row.symbol) : row.symbol;
    row.extraText.Empty();
    row.serial = Number(text, 69, 8);
    return TRUE;
}

// Runs the common stock parser first and then reads the extension from 77 on. If the flag is
// neither '1' nor '2' the result is FALSE, but the common fields are already filled. The message
// ends at 82 + 46 = 128, the length ParseReportItem asks for.
BOOL ParseStockReportEx(const CString& text, int item, const CString& msgId, CMatchReportRow& row,
                        IMatchReportSymbols* symbols) {
    if (!ParseStockReport(text, item, msgId, row, symbols)) return FALSE;
    const char flag = CharAt(text, 77);
    if (flag != '1' && flag != '2') return FALSE;
    // The flag is stored shifted down by one: '1' becomes 0 and '2' becomes 1.
    row.extFlag = flag == '1' ? 0 : 1;
    row.extCode = Field(text, 78, 4);
    row.extMessage = Field(text, 82, 46);
    return TRUE;
}

// Fills a row from one leg of a futures or options report. Order number, account, type, quantity,
// time and serial are shared by the legs; symbol, side and price come from leg-specific positions.
// The market character at 2 pushes type, account and order number one place further than in a
// stock text.
BOOL ParseFutOptLeg(const CString& text, int leg, int item, const CString& msgId, CMatchReportRow& row,
                    IMatchReportSymbols* symbols) {
    row.itemIndex = item;
    row.msgId = msgId;
    row.date = Number(text, 72, 8);
    row.time = Number(text, 80, 6);
    if (leg == 0 || row.time != 0) row.timeText = TimeText(row.time);
    row.orderNo = Field(text, 12, 5);
    row.account = Number(text, 5, 7);
    row.accountText.Format("%.7d", row.account);
    row.secondLeg = leg == 1 ? 1 : 0;
    const int type = Number(text, 3, 2);
    row.classBits = type < 1 ? 0 : ClassBits(type, TRUE);
    if (!row.classBits) return FALSE;
    // The second leg repeats the first one's block 21 characters later: symbol 21 and 42, side 31
    // and 52, price 32 and 53.
    const int symbolPos = leg == 0 ? 21 : 42;
    const int sidePos = leg == 0 ? 31 : 52;
    const int pricePos = leg == 0 ? 32 : 53;
    SetSide(row, CharAt(text, sidePos), type == 88);
    row.sideText += OrderKindText(text);
    SetReportClass(row, type);
    BOOL converted = FALSE;
    row.symbol = SymbolOf(Field(text, symbolPos, 10), symbols, &converted);
    const CString priceField = LegPriceField(text, pricePos);
    row.price = LeadingNumber(priceField.GetString());
    // For the second leg, price text and quantity are filled for fills alone. In other reports
    // they stay at the row's defaults, so the order's price and quantity appear once, on the first
    // leg.
    if (leg == 0 || type == 88) {
        // An empty price field with a blank at 18 means no price to show. With any other character
        // there, a price of 0 is shown as a market price.
        if (priceField.IsEmpty() && CharAt(text, 18) == ' ')
            row.priceText.Empty();
        else if (row.price == 0)
            row.priceText = Str(IDS_MARKET_PRICE);
        else
            row.priceText = FutOptPriceText(row.price, converted, row.symbol, symbols);
        row.quantity = Number(text, 63, 4);
        row.quantityText = QuantityText(row.quantity, FALSE);
    }
    SetRefPrices(row, symbols);
    row.symbolText = symbols ? symbols->GetCaption(row.symbol) : row.symbol;
    row.extraText.Empty();
    row.serial = Number(text, 86, 8);
    row.marketCode = MarketCodeOf(CharAt(text, 2));
    return TRUE;
}

// Turns both legs into a single row: the names are joined with "/", the side comes from the
// character at 17 instead of the legs' own, and the price is derived from both legs. The row's
// symbol is that of the first leg.
BOOL ParseFutOptSpread(const CString& text, int item, const CString& msgId, CMatchReportRow& row,
                       IMatchReportSymbols* symbols) {
    row.itemIndex = item;
    row.msgId = msgId;
    row.time = Number(text, 80, 6);
    row.timeText = TimeText(row.time);
    row.orderNo = Field(text, 12, 5);
    row.account = Number(text, 5, 7);
    if (row.account > 0) row.accountText.Format("%.7d", row.account);
    const int type = Number(text, 3, 2);
    row.classBits = type < 1 ? 0 : ClassBits(type, TRUE);
    if (!row.classBits) return FALSE;
    CString names[2], prices[2];
    char sides[2] = {CharAt(text, 31), CharAt(text, 52)};
    for (int k = 0; k < 2; ++k) {
        const CString code = Field(text, k == 0 ? 21 : 42, 10);
        BOOL converted = FALSE;
        const CString id = SymbolOf(code, symbols, &converted);
        CString name = id;
        // A leg the converter does not know keeps its plain code as name and an empty price
        // string.
        if (converted) {
            name = symbols->GetCaption(id);
            CString raw = Field(text, k == 0 ? 32 : 53, 10);
            raw.Trim(" ");
            prices[k] = raw;
            const int value = LeadingNumber(raw.GetString());
            int decimals = 0;
            // Setting the price text here also switches off the calculation after the loop, which
            // runs only while the text is empty. A market price on the first leg thus wins over
            // whatever the second leg holds.
            if (k == 0 && value == 0)
                row.priceText = Str(IDS_MARKET_PRICE);
            else if (!symbols->GetDecimals(id, decimals))
                prices[k] = "0";
            else
                prices[k] = symbols->FormatPrice(id, ScaleReportPrice(value, 3, decimals));
        }
        if (sides[k] == 'B') name += Str(IDS_LEG_BUY);
        else if (sides[k] == 'S') name += Str(IDS_LEG_SELL);
        names[k] = name;
        if (k == 0) row.symbol = id;
    }
    row.symbolText = names[0];
    // The trimmed copy serves just for the test: a blank second name adds neither a slash nor a
    // trailing gap.
    CString second = names[1];
    second.Trim(" ");
    if (!second.IsEmpty()) row.symbolText += "/" + names[1];
    SetSide(row, CharAt(text, 17), type == 88);
    row.sideText += OrderKindText(text);
    SetReportClass(row, type);
    if (row.priceText.IsEmpty()) {
        const int p1 = LeadingNumber(prices[0].GetString());
        const int p2 = LeadingNumber(prices[1].GetString());
        // A fill combines the legs: equal sides add up, opposite sides give second minus first.
        // With 30 and 45 that is 75 for two buys and 15 for a buy and a sell. Other reports show
        // the first leg's 30.
        const int value = type == 88 ? (sides[0] == sides[1] ? p2 + p1 : p2 - p1) : p1;
        row.priceText.Format("%d", value);
    }
    row.quantity = Number(text, 63, 4);
    row.quantityText = QuantityText(row.quantity, FALSE);
    row.serial = Number(text, 86, 8);
    row.marketCode = MarketCodeOf(CharAt(text, 2));
    return TRUE;
}

// Appends zero, one or two rows for one item text. FALSE tells the caller to stop with the
// record's remaining items; it is returned just for a stock text with an unknown market character.
// Empty, short and other unhandled texts are skipped with TRUE.
BOOL ParseReportItem(const CString& text, int item, const CString& msgId, BOOL spreadAsOne,
                     std::vector<CMatchReportRow>& rows, IMatchReportSymbols* symbols) {
    if (text.IsEmpty()) return TRUE;
    const int kind = Number(text, 0, 2);
    if (kind == 10) {
        // A text too short to hold its market character is a short text:
        // skipped, the record's further items still count.
        if (text.GetLength() <= 16) return TRUE;
        const char market = CharAt(text, 16);
        if (market == '0' || market == '1' || market == '2') {
            // The last stock field, the serial, covers 69 to 76, so 77 characters are the least
            // that hold a whole report.
            if (text.GetLength() > 76) {
                CMatchReportRow row;
                ParseStockReport(text, item, msgId, row, symbols);
                rows.push_back(row);
            }
        } else if (market == '3') {
            if (text.GetLength() >= 128) {
                CMatchReportRow row;
                ParseStockReportEx(text, item, msgId, row, symbols);
                rows.push_back(row);
            }
        } else {
            return FALSE;
        }
    } else if (kind == 11 && text.GetLength() > 93) {
        // Position 42 is where the second leg's symbol begins, so a blank there marks a single-leg
        // report. The length test above ensures that the serial at 86 to 93 is present.
        const BOOL twoLegs = CharAt(text, 42) != ' ';
        CMatchReportRow first;
        if (twoLegs && spreadAsOne) {
            ParseFutOptSpread(text, item, msgId, first, symbols);
            rows.push_back(first);
        } else {
            ParseFutOptLeg(text, 0, item, msgId, first, symbols);
            if (twoLegs && !spreadAsOne) {
                // The second leg first: the store puts each later arrival of
                // the same time above, so the first leg shows above its second.
                CMatchReportRow second;
                ParseFutOptLeg(text, 1, item, msgId, second, symbols);
                rows.push_back(second);
            }
            rows.push_back(first);
        }
    }
    return TRUE;
}

// The items are not copied: m.items points into the symbol, which must outlive the returned
// message. The withdrawn indexes are copied.
CMatchReportMessage MessageOf(const CMsgSymbol& symbol) {
    CMatchReportMessage m;
    m.msgId = symbol.m_strMsgID;
    m.msgKey = symbol.m_strMsgKey;
    m.items = &symbol.m_arrRows;
    m.firstNew = symbol.m_nUpdateStart;
    m.newCount = symbol.m_nUpdateCount;
    for (INT_PTR i = 0; i < symbol.m_arrChanged.GetSize(); ++i) m.withdrawn.push_back(static_cast<int>(symbol.m_arrChanged[i]));
    return m;
}

// ---- the store ----

void CMatchReportRowStore::AddMessage(const CMatchReportMessage& message, IMatchReportSymbols* symbols) {
    // Withdrawals go first. If a message withdraws item 2 and delivers a new item 2, the reverse
    // order would delete the row just added. They also apply when the message has no items.
    if (!message.withdrawn.empty()) RemoveWithdrawn(message);
    if (!message.items) return;
    for (int i = message.firstNew; i < message.firstNew + message.newCount; ++i) {
        // Indexes outside the item array are skipped one by one, so a range that overlaps it
        // partly still delivers its valid items.
        if (i < 0 || i >= message.items->GetSize()) continue;
        std::vector<CMatchReportRow> rows;
        const BOOL go = ParseReportItem(message.items->GetAt(i), i, message.msgId, FALSE, rows, symbols);
        for (const CMatchReportRow& row : rows) InsertRow(row);
        if (!go) break;
    }
}

// Keeps the rows sorted by time, latest first, a new row going above those of equal time. With
// times 100, 90, 90, 80 a row of 90 lands at index 1 and one of 85 at index 3. FALSE means the row
// was a duplicate or found no room.
BOOL CMatchReportRowStore::InsertRow(const CMatchReportRow& row) {
    size_t at = m_rows.size();
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].time < row.time) {
            at = i;
            break;
        }
        if (m_rows[i].time == row.time) {
            const CString key = BuildRowKey(row);
            // The key is compared with the whole store, not just the rows of this time.
            for (const CMatchReportRow& r : m_rows)
                if (BuildRowKey(r) == key) return FALSE;
            at = i;
            break;
        }
    }
    if (at < m_rows.size()) {
        // A full store gives up its last row, the one with the earliest time. The position stays
        // valid, since it was at most the index of the dropped row and so is now at most the end.
        if (static_cast<int>(m_rows.size()) >= kMaxRows) m_rows.pop_back();
        m_rows.insert(m_rows.begin() + static_cast<std::ptrdiff_t>(at), row);
        return TRUE;
    }
    // The row is older than everything stored, so in a full store it is the one left out.
    if (static_cast<int>(m_rows.size()) >= kMaxRows) return FALSE;
    m_rows.push_back(row);
    return TRUE;
}

// An item index is unique only within its message, hence the match on message id and on account
// text against the message key as well.
void CMatchReportRowStore::RemoveWithdrawn(const CMatchReportMessage& message) {
    std::erase_if(m_rows, [&](const CMatchReportRow& r) {
        return r.msgId == message.msgId && r.accountText == message.msgKey &&
               std::find(message.withdrawn.begin(), message.withdrawn.end(), r.itemIndex) != message.withdrawn.end();
    });
}

// With remove set, rows listed in both arrays go; otherwise only those stay. The arrays are
// checked independently, not as pairs: ids A, B and accounts 1, 2 also match A with 2. An empty
// array matches nothing, so remove deletes nothing and its opposite clears the store.
void CMatchReportRowStore::RemoveByIdAndKey(const CStringArray& ids, const CStringArray& accounts, BOOL remove) {
    auto listed = [](const CStringArray& list, const CString& text) {
        for (INT_PTR i = 0; i < list.GetSize(); ++i)
            if (list[i] == text) return true;
        return false;
    };
    std::erase_if(m_rows, [&](const CMatchReportRow& r) {
        const bool match = listed(ids, r.msgId) && listed(accounts, r.accountText);
        return remove ? match : !match;
    });
}

BOOL CMatchReportRowStore::GetRow(int n, CMatchReportRow& out) const {
    if (n < 0 || n >= GetCount()) return FALSE;
    out = m_rows[static_cast<size_t>(n)];
    return TRUE;
}

// The pointer leads into the vector and is valid until the store next changes. GetRow hands out a
// copy instead.
const CMatchReportRow* CMatchReportRowStore::RowAt(int n) const {
    return n >= 0 && n < GetCount() ? &m_rows[static_cast<size_t>(n)] : nullptr;
}

// Any n is clamped to 0 up to the row count. The rows are appended in this store's order without
// passing through InsertRow.
void CMatchReportRowStore::CopyTo(int n, CMatchReportRowStore& other) const {
    const int count = std::min(std::max(n, 0), GetCount());
    for (int i = 0; i < count; ++i) other.m_rows.push_back(m_rows[static_cast<size_t>(i)]);
}

// ---- the linked list ----

CMatchReportRowList::~CMatchReportRowList() {
    // Nodes are allocated in arrays, so the blocks are freed as a whole, including the nodes on
    // the free list; a node must never be deleted singly.
    for (Node* block : m_blocks) delete[] block;
}

// Takes a node from the free list, and when that is empty first allocates ten and chains them in.
// The links are cleared because next still points to the following free node.
CMatchReportRowList::Node* CMatchReportRowList::NewNode() {
    if (!m_free) {
        Node* block = new Node[10];
        m_blocks.push_back(block);
        for (int i = 0; i < 10; ++i) {
            block[i].next = m_free;
            m_free = &block[i];
        }
    }
    Node* node = m_free;
    m_free = node->next;
    node->prev = node->next = nullptr;
    return node;
}

// Expects a node already unlinked from the list, as its next pointer is reused for the free chain.
// Resetting the row releases its contents while the node waits for reuse.
void CMatchReportRowList::FreeNode(Node* node) {
    node->row = CMatchReportRow{};
    node->prev = nullptr;
    node->next = m_free;
    m_free = node;
}

// In an empty list the new node becomes the tail too; head and tail are either both null or both
// set.
void CMatchReportRowList::AddHead(const CMatchReportRow& row) {
    Node* node = NewNode();
    node->row = row;
    node->next = m_head;
    if (m_head) m_head->prev = node;
    else m_tail = node;
    m_head = node;
    ++m_count;
}

void CMatchReportRowList::AddTail(const CMatchReportRow& row) {
    Node* node = NewNode();
    node->row = row;
    node->prev = m_tail;
    if (m_tail) m_tail->next = node;
    else m_head = node;
    m_tail = node;
    ++m_count;
}

CMatchReportRow CMatchReportRowList::RemoveHead() {
    if (!m_head) return CMatchReportRow{};
    Node* node = m_head;
    // The row has to be copied before FreeNode resets it. An empty list yields a default row.
    CMatchReportRow row = node->row;
    m_head = node->next;
    if (m_head) m_head->prev = nullptr;
    else m_tail = nullptr;
    FreeNode(node);
    --m_count;
    return row;
}

void CMatchReportRowList::RemoveTail() {
    if (!m_tail) return;
    Node* node = m_tail;
    m_tail = node->prev;
    if (m_tail) m_tail->next = nullptr;
    else m_head = nullptr;
    FreeNode(node);
    --m_count;
}

// The nodes go back to the free list, so a refill reuses them; their blocks are released in the
// destructor.
void CMatchReportRowList::RemoveAll() {
    while (m_head) RemoveTail();
}

// Walks from the head, so the cost grows with n. A negative n skips the loop and is refused in the
// return.
const CMatchReportRow* CMatchReportRowList::GetAt(int n) const {
    const Node* node = m_head;
    for (int i = 0; node && i < n; ++i) node = node->next;
    return n >= 0 && node ? &node->row : nullptr;
}

// ---- the feed ----

void CMatchReportFillStore::AddRow(const CMatchReportRow& row) {
    // Both lists get the row at the head and drop their oldest end when full. In m_pending this
    // means a new report is handed out next, ahead of the rows still waiting.
    for (CMatchReportRowList* list : {&m_latest, &m_pending}) {
        if (list->GetCount() >= kMaxRows) list->RemoveTail();
        list->AddHead(row);
    }
}

void CMatchReportFillStore::AddMessage(const CMatchReportMessage& message, IMatchReportSymbols* symbols) {
    if (!message.items) return;
    for (int i = message.firstNew; i < message.firstNew + message.newCount; ++i) {
        if (i < 0 || i >= message.items->GetSize()) continue;
        std::vector<CMatchReportRow> rows;
        // Unlike the row store, the feed asks for a two-leg report as a single row.
        const BOOL go = ParseReportItem(message.items->GetAt(i), i, message.msgId, TRUE, rows, symbols);
        for (const CMatchReportRow& row : rows) AddRow(row);
        if (!go) break;
    }
}

// Replaces both lists. Adding at the tail keeps the store's order, latest first.
void CMatchReportFillStore::FillFromStore(const CMatchReportRowStore& store) {
    m_latest.RemoveAll();
    m_pending.RemoveAll();
    for (int i = 0; i < store.GetCount(); ++i) {
        m_latest.AddTail(*store.RowAt(i));
        m_pending.AddTail(*store.RowAt(i));
    }
}

CMatchReportRow CMatchReportFillStore::NextRow() {
    // Once the pending rows are used up they are refilled from m_latest, so the feed runs round
    // and round over the latest rows.
    if (m_pending.GetCount() == 0)
        for (int i = 0; i < m_latest.GetCount(); ++i) m_pending.AddTail(*m_latest.GetAt(i));
    // Still empty means there are no reports at all. The placeholder row gives RemoveHead
    // something to return, and since it is not put into m_latest it disappears once real rows
    // arrive.
    if (m_pending.GetCount() == 0) {
        CMatchReportRow placeholder;
        placeholder.extraText = Str(IDS_PLACEHOLDER);
        m_pending.AddTail(placeholder);
    }
    return m_pending.RemoveHead();
}

// The items are checked before any row is taken, so a refused call uses up nothing. Filling runs
// from the last item to the first: with three items and pending rows A, B, C, the third gets A,
// the second B and the first C.
BOOL CMatchReportFillStore::FillItems(const std::vector<CMatchReportMarqueeItem*>& items) {
    if (items.empty() || std::find(items.begin(), items.end(), nullptr) != items.end()) return FALSE;
    for (auto it = items.rbegin(); it != items.rend(); ++it) (*it)->SetRecord(NextRow());
    return TRUE;
}
