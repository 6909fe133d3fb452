// Order checks, order-list copies and the texts of order kinds.
#include "qvtrade/orderutil.h"

#include "market/tickrules.h"
#include "qvstock/qvdefs.h"
#include "qvstock/stockkey.h"
#include "qvtrade/dealmgr.h"
#include "qvtrade/stockmgr.h"
#include "quote/vdapi.h"
#include "zirevu/textutil.h"

#include <climits>
#include <cmath>
#include <limits>
#include <cstring>
#include <string>

namespace {

// String ids of the check codes, VT_CHECK_NO_ACCOUNT (-1) first.
constexpr UINT kCheckText[] = {57750, 57751, 57752, 57753, 57754, 57755, 57756, 57757, 57758,
                               57759, 57760, 57761, 57762, 57763, 57764, 57765, 57766, 54800, 54807};

// An id with no string resource leaves s empty, so callers get an empty text and no error.
CString Load(UINT id) {
    CString s;
    s.LoadString(id);
    return s;
}

bool IsStockDeal(int deal) { return deal == VT_DEAL_STOCK || deal == VT_DEAL_EMERGING; }

} // namespace

// ---- COrderUtil --------------------------------------------------------------

CString COrderUtil::OrderCheckErrorString(int code) {
    // Code -1 lands on entry 0 and -3 on entry 2 (57752), down to -19 on entry 18. Code 0 gives -1
    // and positive codes go lower still, so the range test below answers them with an empty text.
    // A new check code needs its string id at the matching place in the table.
    int i = -code - 1;
    if (i < 0 || i >= static_cast<int>(std::size(kCheckText)))
        return CString();
    return Load(kCheckText[i]);
}

CString COrderUtil::OrderCheckErrorString(int code, const char* symbol) {
    CString words = OrderCheckErrorString(code);
    // A code without a text stays empty even when a symbol is given, so a caller can still test
    // the result for emptiness.
    if (!symbol || !*symbol || words.IsEmpty())
        return words;
    CString text;
    text.Format("[%s] %s", symbol, words.GetString());
    return text;
}

// Cuts the text at its last dot and puts the same base into both outputs: "2330.TW" gives "2330"
// twice. A text such as ".TW" leaves an empty base, which IsValidSymbol refuses. id and code are
// written only on success, and deal has no influence.
BOOL COrderUtil::ConvertSymbol(const char* text, int deal, CString& id, CString& code) {
    (void)deal;
    if (!text || !*text)
        return FALSE;
    const char* dot = std::strrchr(text, '.');
    CString base = dot ? CString(text, static_cast<int>(dot - text)) : CString(text);
    if (!IsValidSymbol(base))
        return FALSE;
    id = base;
    code = base;
    return TRUE;
}

// Every negative count of decimals is passed on as -1, so the number helper sees one single
// negative value.
CString COrderUtil::ConvertNumber(const CString& text, int decimals) {
    return CNumberUtil::ConvertNumber(text, decimals < 0 ? -1 : decimals);
}

// Joins code and name with a space. If one is empty the other is returned alone, without a stray
// space; if both are empty the result is empty.
CString COrderUtil::ConvertBroker(const CString& code, const CString& name) {
    if (code.IsEmpty() || name.IsEmpty())
        return code.IsEmpty() ? name : code;
    CString s(code);
    s += " ";
    s += name;
    return s;
}

CString COrderUtil::FormatSymbolString(const CString& code, const CString& name, int form) {
    if (form == 0 || name.IsEmpty())
        return code;
    CString s(code);
    s += " ";
    s += name;
    return s;
}

// Sorts a trade type into the query types that Convert reads: 2 for futures and options, 3 for
// other codes from 100 up, 1 for the rest. The named cases are matched before the test against
// 100, so they give 2 whatever their values are.
int COrderUtil::Transform(int tt) {
    switch (tt) {
    case VT_TT_FUTURE:
    case VT_TT_OPTION:
    case VT_TT_OPTION_COMBO:
    case VT_TT_FUTURE_COMBO: return 2;
    default: return tt >= 100 ? 3 : 1;
    }
}

// Goes from a query type and trade type to a deal kind. Within query type 2 an unknown trade type
// counts as a plain future; query type 3 ignores tt; any other query type is treated as stocks,
// where only VT_TT_EMERGING is told apart.
int COrderUtil::Convert(int queryType, int tt) {
    switch (queryType) {
    case 2:
        switch (tt) {
        case VT_TT_OPTION: return VT_DEAL_OPTION;
        case VT_TT_OPTION_COMBO: return VT_DEAL_OPTION_COMBO;
        case VT_TT_FUTURE_COMBO: return VT_DEAL_FUTURE_COMBO;
        default: return VT_DEAL_FUTURE;
        }
    case 3: return VT_DEAL_OVERSEAS;
    default: return tt == VT_TT_EMERGING ? VT_DEAL_EMERGING : VT_DEAL_STOCK;
    }
}

// Accepts 1 to 20 characters: letters, digits, dot, slash and hyphen. The slash must stay allowed,
// because a spread id such as "TXFK6/L6" carries one. Spaces are refused, so the text has to be
// trimmed beforehand.
BOOL COrderUtil::IsValidSymbol(const char* text) {
    if (!text)
        return FALSE;
    size_t n = std::strlen(text);
    if (n == 0 || n > 20)
        return FALSE;
    for (size_t i = 0; i < n; ++i) {
        char c = text[i];
        bool ok = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '.' ||
                  c == '/' || c == '-';
        if (!ok)
            return FALSE;
    }
    return TRUE;
}

namespace {

// Reads p[1] only after p[0] passed as a letter, so a text that ends early stops at its
// terminator. "K6" passes; "M6" does not, since the letters end at L.
bool IsMonthCode(const char* p) { return p[0] >= 'A' && p[0] <= 'L' && p[1] >= '0' && p[1] <= '9'; }

// The product letters of a month contract ("TXF" of "TXFK6"): two to four
// letters followed by exactly a month code; 0 when the text is no contract.
size_t ProductLength(const std::string& text) {
    // For "TXFK6" the count stops at n = 4, the text is n + 1 = 5 long, "K6" is the month code and
    // 3 is returned. "TXFK16" has six characters and gives 0. The text must already be upper case.
    size_t n = 0;
    while (n < text.size() && text[n] >= 'A' && text[n] <= 'Z')
        ++n;
    // The last letter belongs to the month code.
    if (n < 3 || n > 5 || text.size() != n + 1)
        return 0;
    return IsMonthCode(text.c_str() + n - 1) ? n - 1 : 0;
}

} // namespace

// Splits a spread id into its two contracts: "txfk6/l6.tw" gives "TXFK6.TW" and "TXFL6.TW". The
// second leg may also be written out, as in "TXFK6/TXFL6". Both outputs are emptied before symbol
// is read, so symbol must not point into either of them; after a FALSE both are empty.
BOOL COrderUtil::FutureMID2TwoID(const char* symbol, CString& first, CString& second) {
    first.Empty();
    second.Empty();
    if (!symbol || !*symbol)
        return FALSE;
    std::string text = symbol;
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    // The market suffix is kept with its dot and taken off the text, so that the leg tests see
    // bare contracts; it is put back on both legs at the end. A lone dot without a market is
    // refused.
    std::string market;
    const size_t dot = text.rfind('.');
    if (dot != std::string::npos) {
        market = text.substr(dot);
        text.erase(dot);
        if (market.size() < 2)
            return FALSE;
    }
    // Exactly one slash is required; a chain of three contracts is no two-leg spread.
    const size_t slash = text.find('/');
    if (slash == std::string::npos || text.find('/', slash + 1) != std::string::npos)
        return FALSE;
    const std::string near = text.substr(0, slash);
    std::string far = text.substr(slash + 1);
    const size_t product = ProductLength(near);
    if (product == 0)
        return FALSE;
    // Two characters can only be a month code, so the product is borrowed from the near leg: "TXF"
    // + "L6". Anything else must be a full contract of the same product.
    if (far.size() == 2) {
        if (!IsMonthCode(far.c_str()))
            return FALSE;
        far = near.substr(0, product) + far;
    } else if (ProductLength(far) != product || far.compare(0, product, near, 0, product) != 0) {
        return FALSE;
    }
    // The same contract on both sides is no spread.
    if (far == near)
        return FALSE;
    first = (near + market).c_str();
    second = (far + market).c_str();
    return TRUE;
}

// The reverse of FutureMID2TwoID: "TXFK6.TW" and "TXFL6.TW" give "TXFK6/L6.TW". spread is emptied
// before the legs are read, so neither leg may point into it, and it stays empty on FALSE.
BOOL COrderUtil::MakeFutureMProdID(const char* first, const char* second, CString& spread) {
    spread.Empty();
    if (!first || !*first || !second || !*second)
        return FALSE;
    // Upper-cases an id and parts it at the last dot; market keeps the dot, or is empty when there
    // is none.
    auto split = [](const char* id, std::string& code, std::string& market) {
        code = id;
        for (char& c : code)
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
        const size_t dot = code.rfind('.');
        market = dot == std::string::npos ? std::string() : code.substr(dot);
        if (dot != std::string::npos)
            code.erase(dot);
    };
    std::string near, far, market, market2;
    split(first, near, market);
    split(second, far, market2);
    const size_t product = ProductLength(near);
    // Both legs need the same market suffix and the same product but different months, because the
    // short form states product and market only once.
    if (product == 0 || market != market2 || ProductLength(far) != product ||
        far.compare(0, product, near, 0, product) != 0 || far == near)
        return FALSE;
    const std::string id = near + "/" + far.substr(product) + market;
    // The id must read back as the same two contracts.
    CString a, b;
    // This catches what the tests above let through: two legs ending in a lone dot have equal
    // suffixes, yet FutureMID2TwoID refuses such an id. The comparison ignores case since the id
    // was built in upper case.
    if (!FutureMID2TwoID(id.c_str(), a, b) || a.CompareNoCase(first) != 0 || b.CompareNoCase(second) != 0)
        return FALSE;
    spread = id.c_str();
    return TRUE;
}

// Rounds to the nearest whole number, halves away from zero (2.5 gives 3, -2.5 gives -3), and
// holds the result within the int range although the type is long. Infinities end at the nearer
// limit.
long COrderUtil::Double2Long(double value) {
    // NaN has to be caught first: it compares false with both limits and would reach lround, whose
    // result is then unspecified.
    if (std::isnan(value)) return 0;
    constexpr double hi = std::numeric_limits<int>::max();
    constexpr double lo = std::numeric_limits<int>::min() + 1;   // the lowest int marks a missing value
    if (value >= hi) return std::numeric_limits<int>::max();
    if (value <= lo) return std::numeric_limits<int>::min() + 1;
    return std::lround(value);
}

// Gives the side to preset after a trade on side bs. Rule 1 keeps the side, rule 2 leaves it open,
// and any other value turns it round.
char COrderUtil::GetTradeSetBS(int deal, char bs) {
    if (bs != VT_BS_BUY && bs != VT_BS_SELL)
        return VT_BS_NONE;
    // If the manager, its settings or the entry for this deal is absent, the rule stays 0, which
    // means the opposite side: a buy gives a sell.
    int rule = 0;
    if (CDealMgr* mgr = DealMgr())
        if (CTradePriceSetting* setting = mgr->GetTradeSetting())
            if (CTPSettingType* type = setting->GetTPSettingType(deal))
                rule = type->GetRTBSType();
    switch (rule) {
    case 1: return bs;
    case 2: return VT_BS_NONE;
    default: return bs == VT_BS_BUY ? VT_BS_SELL : VT_BS_BUY;
    }
}

// Reads the quote on the order's own side: the bid for a buy and the ask for a sell, the other way
// round from FitField. price may be null when only the existence of a quote matters, and it is
// left alone when the result is FALSE.
BOOL COrderUtil::GetQuoteSidePrice(const char* quoteId, char side, VTPrice* price) {
    CStockMgr2* pool = StockMgr();
    if (!quoteId || !*quoteId || !pool || !pool->AddPoolStockKey(quoteId))
        return FALSE;
    BOOL found = FALSE;
    if (CStockKey* key = pool->GetPoolStockKey(quoteId)) {
        key->UpdateQuote();
        const int fid = side == VT_BS_BUY ? FID_BID : side == VT_BS_SELL ? FID_ASK : FID_PRICE;
        const int v = key->GetField(fid);
        // A missing value and a zero or negative one both count as no price.
        if (!QVIsMissing(v) && v > 0) {
            if (price)
                *price = VTPrice::FromScaled(v, key->GetDecimalPt());
            found = TRUE;
        }
    }
    // Takes back the AddPoolStockKey above. Every path after a successful add has to come through
    // here, so don't return early from the block before it.
    pool->DelPoolStockKey(quoteId);
    return found;
}

// ---- CTradeFormatUtil ----------------------------------------------------------

CString CTradeFormatUtil::FormatStockTypeString(int tt) {
    switch (tt) {
    case VT_TT_CASH: return Load(57767);
    case VT_TT_ODDLOT: return Load(57768);
    case VT_TT_MARGIN: return Load(57769);
    case VT_TT_SHORT: return Load(57770);
    case VT_TT_EMERGING: return Load(57771);
    default: return CString();
    }
}

CString CTradeFormatUtil::FormatFutOptTypeString(int offset) {
    switch (offset) {
    case VT_OFFSET_OPEN: return Load(57772);
    case VT_OFFSET_CLOSE: return Load(57773);
    case VT_OFFSET_DAYTRADE: return Load(57774);
    case VT_OFFSET_AUTO: return Load(57775);
    default: return CString();
    }
}

// Writes the price type and condition into text and returns the condition's number: 0 ROD, 1 IOC,
// 2 FOK. An unknown condition is shown and returned as ROD, and every price type other than market
// gets the text 57776.
int CTradeFormatUtil::FormatGTCType(int pt, char cond, CString& text) {
    text = Load(pt == VT_PT_MARKET ? 57777 : 57776);
    switch (cond) {
    case VT_COND_IOC: text += " IOC"; return 1;
    case VT_COND_FOK: text += " FOK"; return 2;
    default: text += " ROD"; return 0;
    }
}

// The range is tested before the cast, since a negative rule would otherwise wrap into a huge
// unsigned id.
CString CTradeFormatUtil::FormatGTCRule(int rule) {
    return rule >= 0 && rule <= 2 ? Load(50000 + static_cast<UINT>(rule)) : CString();
}

// Unlike the other text functions, an unknown action gets a text of its own (57783) and not an
// empty one.
CString CTradeFormatUtil::GetProcessString(int action) {
    switch (action) {
    case 6901:
    case 6906: return Load(57780);
    case 6902: return Load(57781);
    case 6903: return Load(57782);
    default: return Load(57783);
    }
}

namespace {

// A usable price field of a key (the first of `fids` that holds a price above 0).
int FitField(CStockKey* key, char bs) {
    // A sell is matched against the bid and a buy against the ask, the prices at which the other
    // side stands ready. If that field is empty, the last price and then the reference price step
    // in.
    const int first = bs == VT_BS_SELL ? FID_BID : bs == VT_BS_BUY ? FID_ASK : FID_PRICE;
    for (int fid : {first, static_cast<int>(FID_PRICE), static_cast<int>(FID_REF)}) {
        const int v = key->GetField(fid);
        if (!QVIsMissing(v) && v > 0)
            return v;
    }
    return 0;
}

} // namespace

// Returns the raw scaled integer; only together with decimals does it become a price. Without a
// key or a usable field both are 0.
long COrderUtil::GetFitPriceLong(CStockKey* key, char bs, int* decimals) {
    if (decimals)
        *decimals = 0;
    if (!key)
        return 0;
    const int v = FitField(key, bs);
    if (decimals && v > 0)
        *decimals = key->GetDecimalPt();
    return v;
}

// Divides by ten to the number of decimals: 23150 with 2 decimals gives 231.5. A result of 0 means
// no price was found.
double COrderUtil::GetFitPrice(CStockKey* key, char bs) {
    int decimals = 0;
    const long v = GetFitPriceLong(key, bs, &decimals);
    double unit = 1.0;
    for (int i = 0; i < decimals; ++i)
        unit *= 10.0;
    return static_cast<double>(v) / unit;
}

// q counts from 1, so 1 to 18 map to entries 0 to 17; anything else reads as 0.
std::int64_t CTradeFormatUtil::GetTT3(const COrder& order, int q) {
    return q >= 1 && q <= 18 ? order.HoldingValue[q - 1] : 0;
}

// The part of a holding that does not fill a trading unit: 2350 shares give 350, 2000 give 0. Zero
// and negative holdings give 0, which keeps a negative remainder out.
std::int64_t CTradeFormatUtil::GetTT1(const COrder& order, int q) {
    const int unit = 1000;   // shares of a Taiwan stock's trading unit
    const std::int64_t shares = GetTT3(order, q);
    return shares > 0 ? shares % unit : 0;
}

// With form 1 the short spread id is tried first. Legs that make no spread, for instance two
// different products, fall through to the plain "leg1/leg2".
CString CTradeFormatUtil::FormatFutOpt2FootToOne(const CString& leg1, const CString& leg2, int form) {
    if (leg2.IsEmpty())
        return leg1;
    CString spread;
    if (form == 1 && COrderUtil::MakeFutureMProdID(leg1, leg2, spread))
        return spread;
    return leg1 + "/" + leg2;
}

CString CTradeFormatUtil::FormatSideString(char bs) {
    if (bs == VT_BS_BUY)
        return Load(57778);
    if (bs == VT_BS_SELL)
        return Load(57779);
    return CString();
}

// ---- CTradeUtility -------------------------------------------------------------

BOOL CTradeUtility::DupOrderArray(const COrderArray& orders, COrderArray& copy) {
    COrderArray made;
    for (INT_PTR i = 0; i < orders.GetSize(); ++i) {
        if (!orders.GetAt(i)) {
            DeleteOrderArray(made);
            return FALSE;
        }
        made.Add(new COrder(*orders.GetAt(i)));
    }
    copy = made;
    return TRUE;
}

// Writes the copies back over the originals by position, then frees them. The originals must
// therefore keep their order while the copy is in use. Copies past the end of orders, or facing a
// null entry, are only freed.
void CTradeUtility::DeleteOrderArrayCopy(COrderArray& orders, COrderArray& copy) {
    for (INT_PTR i = 0; i < copy.GetSize(); ++i) {
        if (i < orders.GetSize() && orders.GetAt(i) && copy.GetAt(i))
            *orders.GetAt(i) = *copy.GetAt(i);
    }
    DeleteOrderArray(copy);
}

// The list must be the sole owner of heap-made orders. Null entries do no harm, as deleting null
// does nothing.
void CTradeUtility::DeleteOrderArray(COrderArray& orders) {
    for (INT_PTR i = 0; i < orders.GetSize(); ++i)
        delete orders.GetAt(i);
    orders.RemoveAll();
}

// Starts from defaults for the deal kind and then refines them with the symbol's base record. If
// that record can't be read the defaults stand, so the caller always gets a usable rule, just
// without daily limits.
VTPriceRule CTradeUtility::GetPriceRule(const COrder& order) {
    VTPriceRule rule;
    switch (order.DealType) {
    case VT_DEAL_FUTURE: rule.decimals = 0; rule.tickRule = static_cast<int>(market::TickRule::Future); break;
    case VT_DEAL_FUTURE_COMBO:
        rule.decimals = 0;
        rule.tickRule = static_cast<int>(market::TickRule::Future);
        rule.signedPrices = true;
        break;
    case VT_DEAL_OPTION: rule.decimals = 1; rule.tickRule = static_cast<int>(market::TickRule::Option); break;
    case VT_DEAL_OPTION_COMBO:
        rule.decimals = 1;
        rule.tickRule = static_cast<int>(market::TickRule::Option);
        rule.signedPrices = true;
        break;
    case VT_DEAL_OVERSEAS:
        if (OverseasMarket(order) == "HK") {
            rule.decimals = 3;
            rule.tickRule = static_cast<int>(market::TickRule::HongKong);
        } else {
            // Other overseas markets trade in cents; the broker knows their steps.
            rule.decimals = 2;
            rule.tickRule = -1;
        }
        break;
    default: rule.decimals = 2; rule.tickRule = static_cast<int>(market::TickRule::TwStock); break;
    }
    // A two-leg order's price is the difference of its legs: no single
    // symbol's limits apply to it.
    if (order.StockID.IsEmpty() || order.IsTwoLeg())
        return rule;
    void* records = nullptr;
    int count = 0;
    if (!VDGetBaseAttrs(order.StockID, &records, &count, 0) || count < 1 || !records) {
        VDFree(records);
        return rule;
    }
    // a points into records, so everything needed from it must be read before the VDFree below.
    const QVBaseAttr& a = *static_cast<const QVBaseAttr*>(records);
    // This has to come before the limits, which are scaled with rule.decimals: a limit of 2545 is
    // 25.45 with 2 decimals but 254.5 with 1.
    if (a.decimals >= 0 && a.decimals <= VTPrice::kMaxDecimals)
        rule.decimals = a.decimals;
    if (a.symbolType == 9 && (a.subType == 0 || a.subType == 1))
        rule.tickRule = static_cast<int>(market::TickRule::TwWarrant);
    // The limits count only as a pair: both present, above 0 and in the right order. Otherwise
    // neither is taken over.
    if (!QVIsMissing(a.limitUp) && !QVIsMissing(a.limitDown) && a.limitUp > 0 && a.limitDown > 0 &&
        a.limitUp >= a.limitDown) {
        rule.hasLimits = true;
        rule.limitUp = VTPrice::FromScaled(a.limitUp, rule.decimals).Micros();
        rule.limitDown = VTPrice::FromScaled(a.limitDown, rule.decimals).Micros();
    }
    VDFree(records);
    return rule;
}

// Works in two steps, first onto the market's decimals and then onto its tick. A buy goes down and
// a sell goes up, so the price never becomes worse for the customer than the one given.
VTPrice CTradeUtility::PriceOnTick(const COrder& order, const VTPriceRule& rule) {
    const int decimals = rule.decimals >= 0 && rule.decimals <= VTPrice::kMaxDecimals ? rule.decimals : 2;
    // The number of micros in one step of the last decimal. With a kMaxDecimals of 6 and 2
    // decimals, four rounds of the loop make it 10000.
    std::int64_t unit = 1;
    for (int i = decimals; i < VTPrice::kMaxDecimals; ++i)
        unit *= 10;
    const std::int64_t micros = order.Price.Micros();
    // Onto the decimals first: down for a buy, up for a sell, else nearest.
    std::int64_t scaled = micros / unit;
    // Division cuts towards zero, so only one direction per sign needs a correction. 10.507 at 2
    // decimals gives 1050 with a rest: a sell moves up to 1051, a buy stays. For -10.507 the cut
    // gives -1050, and it is the buy that moves, to -1051.
    const std::int64_t rest = micros % unit;
    if (rest != 0) {
        const bool up = order.BS == VT_BS_SELL ? true : order.BS == VT_BS_BUY ? false : (rest < 0 ? -rest : rest) * 2 >= unit;
        if (up && micros > 0)
            ++scaled;
        else if (!up && micros < 0)
            --scaled;
    }
    // The tick functions take a positive int. Signed spread prices, markets without a tick table
    // and values out of that range stop at the decimals.
    if (rule.signedPrices || rule.tickRule < 0 || scaled <= 0 || scaled > INT32_MAX)
        return VTPrice::FromScaled(scaled, decimals);
    const auto tick = static_cast<market::TickRule>(rule.tickRule);
    int p = static_cast<int>(scaled);
    // A price that RoundToTick leaves unchanged is on a tick already. Otherwise it steps over and
    // back: up then down for the tick below, which a buy takes, and down then up for the one
    // above, which a sell takes.
    if (market::RoundToTick(tick, p) != p) {
        const int below = market::PriceDown(tick, market::PriceUp(tick, p));
        const int above = market::PriceUp(tick, market::PriceDown(tick, p));
        p = order.BS == VT_BS_BUY ? below : order.BS == VT_BS_SELL ? above : market::RoundToTick(tick, p);
    }
    // A price outside the daily limits stays there: the check before the
    // send tells the customer so.
    return VTPrice::FromScaled(p, decimals);
}

// Tells whether the order's price is to be left out, kept or rounded. With 2 decimals, 231.5 is
// kept and 231.537 rounded; a market order or a zero price gets VT_PRICEOPT_NONE. The only failure
// is a null options.
BOOL CTradeUtility::GetPriceRuleOpt(const COrder& order, int connState, int* options) {
    if (!options)
        return FALSE;
    const VTPriceRule rule = GetPriceRule(order);
    int opt = 0;
    if (order.PT != VT_PT_LIMIT || order.Price.IsZero())
        opt = VT_PRICEOPT_NONE;
    else {
        // A price written with the market's decimals is the customer's or
        // the caller's and stays (the check before the send judges its
        // tick); one with more (a floating quote value) goes onto the tick.
        std::int64_t scaled = 0;
        const int decimals = rule.decimals >= 0 && rule.decimals <= VTPrice::kMaxDecimals ? rule.decimals : 2;
        opt = order.Price.ToScaled(decimals, &scaled) || PriceOnTick(order, rule) == order.Price ? VT_PRICEOPT_KEEP
                                                                                                : VT_PRICEOPT_ROUND;
    }
    // Added as a flag on top of the choice above, so both can be read from the one value.
    if (connState != VT_CONN_READY)
        opt |= VT_PRICEOPT_OFFLINE;
    *options = opt;
    return TRUE;
}

CString CTradeUtility::SymbolName(const char* quoteId) {
    if (!quoteId || !*quoteId)
        return CString();
    void* records = nullptr;
    int count = 0;
    CString name;
    if (VDGetBaseAttrs(quoteId, &records, &count, 0) && count >= 1 && records) {
        const SymbolInfo& info = static_cast<const QVBaseAttr*>(records)->info;
        // The name field has a fixed size and may fill it without a terminator, so its length is
        // bounded. The text is copied here because the record is freed below.
        name = CString(info.name, static_cast<int>(strnlen(info.name, sizeof info.name)));
        name.Trim();
    }
    VDFree(records);
    return name;
}

CString CTradeUtility::VolumeUnitText(const COrder& order) {
    const bool fut = (order.DealType >= VT_DEAL_FUTURE && order.DealType <= VT_DEAL_OPTION_COMBO) ||
                     order.DealType == VT_DEAL_FUTURE_COMBO;
    CString text;
    text.LoadString(fut ? 57790 : order.GetVolUnit() > 1 ? 57789 : 57791);
    return text;
}

CString CTradeUtility::OverseasMarket(const COrder& order) {
    CString m = order.Exchange;
    m.Trim();
    // Without an exchange the quote id's suffix ("AAPL.US") names the market.
    if (const int dot = order.StockID.ReverseFind('.'); m.IsEmpty() && dot >= 0) {
        // Only the part after the last dot counts, as the search runs from the end.
        m = order.StockID.Mid(dot + 1);
        m.Trim();
    }
    m.MakeUpper();
    // With neither exchange nor suffix the market is taken as Hong Kong. The result is trimmed and
    // in upper case, which lets callers compare it with "HK" directly.
    return m.IsEmpty() ? CString("HK") : m;
}

// Returns the first failure in the order sign, decimals, tick, limits. A price that is off the
// tick and also above the limit is thus reported as off the tick.
int CTradeUtility::CheckPrice(VTPrice price, const VTPriceRule& rule) {
    if (!rule.signedPrices && price.Micros() <= 0)
        return VT_CHECK_NO_PRICE;
    std::int64_t scaled = 0;
    // The price must fit the decimals exactly: 10.505 fails at 2 decimals and is not rounded here.
    if (!price.ToScaled(rule.decimals, &scaled))
        return VT_CHECK_BAD_DECIMALS;
    // The bound is the same on both sides, so that the narrowing to int and the negation below
    // can't overflow.
    if (scaled > INT32_MAX || scaled < -static_cast<std::int64_t>(INT32_MAX))
        return VT_CHECK_OFF_TICK;
    auto tickRule = static_cast<market::TickRule>(rule.tickRule);
    if (rule.tickRule < 0) {
        // no tick table: the decimals are the step
    } else if (scaled > 0 || !rule.signedPrices) {
        int p = static_cast<int>(scaled);
        // The tick of the band the price lies in: a price on a band's
        // lower edge takes the finer tick below it.
        int tick = market::TickSize(tickRule, p - 1);
        if (tick > 0 && p % tick != 0)
            return VT_CHECK_OFF_TICK;
    } else {
        // A spread price at or below zero lies in no band of the tick table, so it is measured by
        // the tick at 0, with the sign removed.
        int tick = market::TickSize(tickRule, 0);
        if (tick > 0 && (-scaled) % tick != 0)
            return VT_CHECK_OFF_TICK;
    }
    // Compared in micros, the unit GetPriceRule stored the limits in. A price equal to a limit
    // passes.
    if (rule.hasLimits) {
        if (price.Micros() > rule.limitUp)
            return VT_CHECK_ABOVE_LIMIT;
        if (price.Micros() < rule.limitDown)
            return VT_CHECK_BELOW_LIMIT;
    }
    return VT_CHECK_OK;
}

// Stocks are counted in shares: 499 lots of 1000, or 999 when the order's unit is 1. Futures and
// options are counted in contracts, fewer for market orders. 0 means no cap, and CheckOrder skips
// the test then.
std::int64_t CTradeUtility::MaxOrderUnits(const COrder& order) {
    switch (order.DealType) {
    case VT_DEAL_STOCK:
    case VT_DEAL_EMERGING: return order.GetVolUnit() > 1 ? 499 * 1000 : 999;
    case VT_DEAL_FUTURE:
    case VT_DEAL_OPTION:
    case VT_DEAL_OPTION_COMBO:
    case VT_DEAL_FUTURE_COMBO: return order.PT == VT_PT_MARKET ? 10 : 100;
    default: return 0;
    }
}

// Returns the first failure, VT_CHECK_OK if there is none; OrderCheckErrorString turns the code
// into a text. The rule should come from GetPriceRule for the same order, since the price is
// judged by it alone.
int CTradeUtility::CheckOrder(const COrder& order, const VTPriceRule& rule) {
    if (order.DealType < VT_DEAL_STOCK || order.DealType > VT_DEAL_FUTURE_COMBO)
        return VT_CHECK_BAD_MARKET;
    if (order.DealType == VT_DEAL_OVERSEAS) {
        // A market code is two to four letters ("HK", "US").
        CString m = OverseasMarket(order);
        bool letters = m.GetLength() >= 2 && m.GetLength() <= 4;
        // Upper-case letters are enough here because OverseasMarket has already converted the
        // code.
        for (int i = 0; letters && i < m.GetLength(); ++i)
            letters = m[i] >= 'A' && m[i] <= 'Z';
        if (!letters)
            return VT_CHECK_BAD_MARKET;
    }
    if (order.Account.IsEmpty())
        return VT_CHECK_NO_ACCOUNT;
    // A trade type left open (an order from a quote cell) is chosen in the
    // order-entry bar; it never goes to the broker as it is.
    if (IsStockDeal(order.DealType) && order.TT == VT_TT_NONE)
        return VT_CHECK_NO_TRADE_TYPE;
    if (!COrderUtil::IsValidSymbol(order.ID))
        return VT_CHECK_NO_SYMBOL;
    if (order.BS != VT_BS_BUY && order.BS != VT_BS_SELL)
        return VT_CHECK_BAD_SIDE;
    if (order.IsTwoLeg()) {
        if (!COrderUtil::IsValidSymbol(order.Leg2ID))
            return VT_CHECK_NO_SECOND_LEG;
        if (order.Leg2BS != VT_BS_BUY && order.Leg2BS != VT_BS_SELL)
            return VT_CHECK_BAD_SIDE;
    }
    if (order.Vol <= 0)
        return VT_CHECK_NO_QUANTITY;
    // Vol is in the smallest unit: with a unit of 1000, 2000 shares pass and 1500 do not.
    // Quantities of 0 or less are already gone at this point.
    if (order.Vol % order.GetVolUnit() != 0)
        return VT_CHECK_BAD_LOT;
    std::int64_t most = MaxOrderUnits(order);
    if (most > 0 && order.Vol > most)
        return VT_CHECK_TOO_MANY;
    if (order.PT != VT_PT_LIMIT && order.PT != VT_PT_MARKET)
        return VT_CHECK_BAD_PRICE_TYPE;
    // Condition and offset are tested for futures and options only; stock and overseas orders pass
    // with whatever these fields hold.
    if (!IsStockDeal(order.DealType) && order.DealType != VT_DEAL_OVERSEAS) {
        if (order.Cond != VT_COND_ROD && order.Cond != VT_COND_IOC && order.Cond != VT_COND_FOK)
            return VT_CHECK_BAD_CONDITION;
        // A market order has no price at which it could rest in the book, so it must be IOC or
        // FOK.
        if (order.PT == VT_PT_MARKET && order.Cond == VT_COND_ROD)
            return VT_CHECK_BAD_CONDITION;
        // Open, close or automatic: the services take no day-trade code.
        if (order.Offset != VT_OFFSET_OPEN && order.Offset != VT_OFFSET_CLOSE && order.Offset != VT_OFFSET_AUTO)
            return VT_CHECK_BAD_CONDITION;
    }
    // The price of a market order is not looked at.
    if (order.PT == VT_PT_LIMIT)
        return CheckPrice(order.Price, rule);
    return VT_CHECK_OK;
}
