// The instruments of the simulated exchange. Codes follow the markets' numbering
// habits; every company name is made up from syllables.
#include "universe.h"

#include "rng.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>

namespace sim::detail {

namespace {

struct Industry {
    int code;             // two-digit industry code (code prefix of its stocks)
    const char* name;     // industry name
    const char* suffix;   // company name ending
    const char* suffixEn;
    int count;            // listed stocks
    double price;         // typical price (currency)
    int trades;           // typical trades per day
};

constexpr Industry kListed[] = {
    {11, "水泥工業", "水泥", "Cement", 3, 40, 500},
    {12, "食品工業", "食品", "Foods", 5, 60, 300},
    {13, "塑膠工業", "塑化", "Plastics", 5, 70, 700},
    {14, "紡織纖維", "紡織", "Textiles", 5, 35, 250},
    {15, "電機機械", "機電", "Machinery", 6, 90, 400},
    {16, "電器電纜", "電纜", "Cables", 3, 30, 250},
    {17, "化學生技", "化工", "Chemical", 6, 55, 300},
    {20, "鋼鐵工業", "鋼鐵", "Steel", 5, 30, 600},
    {22, "汽車工業", "車業", "Motors", 3, 120, 400},
    {23, "半導體業", "半導體", "Semiconductor", 12, 180, 1500},
    {24, "電腦週邊", "電通", "Computer", 10, 110, 1100},
    {25, "建材營造", "建設", "Development", 5, 45, 300},
    {26, "航運業", "海運", "Marine", 5, 65, 1200},
    {27, "觀光餐旅", "旅遊", "Leisure", 3, 80, 200},
    {28, "金融保險", "金控", "Financial", 10, 28, 900},
    {29, "貿易百貨", "百貨", "Retail", 4, 50, 300},
};

constexpr Industry kOtc[] = {
    {53, "半導體業", "微電", "Microelectronics", 8, 95, 700},
    {54, "電腦週邊", "數位", "Digital", 6, 70, 500},
    {61, "生技醫療", "生醫", "Biomedical", 6, 85, 500},
    {62, "資訊服務", "資訊", "Infotech", 5, 60, 300},
    {80, "其他", "實業", "Industries", 5, 40, 200},
};

constexpr const char* kFirst[] = {"瑞", "宏", "聯", "泰", "鼎", "冠", "昇", "凱", "迅", "智", "順", "豐",
                                  "銘", "碩", "富", "盛", "匯", "旭", "崇", "億", "祥", "晟", "群", "佳",
                                  "嘉", "康", "遠", "榮", "德", "興", "璞", "靖", "沛", "舜", "綺", "曜"};
constexpr const char* kFirstEn[] = {"Rui", "Hong", "Lian", "Tai", "Ding", "Guan", "Sheng", "Kai", "Xun", "Zhi",
                                    "Shun", "Feng", "Ming", "Shuo", "Fu", "Cheng", "Hui", "Xu", "Chong", "Yi",
                                    "Xiang", "Cheng", "Qun", "Jia", "Jia", "Kang", "Yuan", "Rong", "De", "Xing",
                                    "Pu", "Jing", "Pei", "Shun", "Qi", "Yao"};
constexpr const char* kSecond[] = {"澄", "毅", "岳", "穎", "鈞", "璟", "瀚", "朗", "瑋", "翔", "銓", "湛",
                                   "暉", "霖", "鑫", "頤", "綸", "峰", "瀾", "蔚", "峻", "珩", "澈", "琦"};
constexpr const char* kSecondEn[] = {"cheng", "yi", "yue", "ying", "jun", "jing", "han", "lang", "wei", "xiang",
                                     "quan", "zhan", "hui", "lin", "xin", "yi", "lun", "feng", "lan", "wei",
                                     "jun", "heng", "che", "qi"};

constexpr int kFirstCount = static_cast<int>(sizeof(kFirst) / sizeof(kFirst[0]));
constexpr int kSecondCount = static_cast<int>(sizeof(kSecond) / sizeof(kSecond[0]));

// Taiwan stock session: opening auction 08:30, continuous 09:00-13:25,
// closing auction to 13:30.
void TaiwanStockSession(Instrument& in) {
    in.calendar = Calendar::Taiwan;
    in.preOpen = 8 * 3600 + 30 * 60;
    in.sessions = {{9 * 3600, 13 * 3600 + 25 * 60}};
    in.closeAuction = 13 * 3600 + 25 * 60;
    in.closeTime = 13 * 3600 + 30 * 60;
}

void TaiwanIndexSession(Instrument& in) {
    in.calendar = Calendar::Taiwan;
    in.sessions = {{9 * 3600, 13 * 3600 + 30 * 60 + 1}};
}

// Futures: night session 15:00 of the evening before to 05:00, day session
// 08:45-13:45.
void FuturesSession(Instrument& in) {
    in.calendar = Calendar::Taiwan;
    in.preOpen = 14 * 3600 + 50 * 60 - 86400;
    in.sessions = {{15 * 3600 - 86400, 5 * 3600}, {8 * 3600 + 45 * 60, 13 * 3600 + 45 * 60}};
}

void OptionSession(Instrument& in) {
    in.calendar = Calendar::Taiwan;
    in.preOpen = 8 * 3600 + 30 * 60;
    in.sessions = {{8 * 3600 + 45 * 60, 13 * 3600 + 45 * 60}};
}

void HongKongSession(Instrument& in) {
    in.calendar = Calendar::HongKong;
    in.preOpen = 9 * 3600;
    in.sessions = {{9 * 3600 + 30 * 60, 12 * 3600}, {13 * 3600, 16 * 3600}};
    in.closeAuction = 16 * 3600;
    in.closeTime = 16 * 3600 + 8 * 60;
}

// Emerging stocks: one continuous session 09:00-15:00, no auctions.
void EmergingSession(Instrument& in) {
    in.calendar = Calendar::Taiwan;
    in.sessions = {{9 * 3600, 15 * 3600}};
}

void FxSession(Instrument& in) {
    in.calendar = Calendar::Fx;
    in.sessions = {{0, 86400}};
}

// Appends v in decimal, at least `width` characters wide with zeros after
// any sign, as printf's "%0*d" writes it.
void AppendInt(std::string& out, int v, int width = 0) {
    char digits[16];
    const long long wide = v;
    const unsigned long long magnitude = wide < 0 ? 0ull - static_cast<unsigned long long>(wide)
                                                  : static_cast<unsigned long long>(wide);
    const int n = static_cast<int>(std::to_chars(digits, digits + sizeof digits, magnitude).ptr - digits);
    if (v < 0) {
        out += '-';
        --width;
    }
    if (n < width) out.append(static_cast<size_t>(width - n), '0');
    out.append(digits, static_cast<size_t>(n));
}

std::string Padded(int v, int width = 0) {
    std::string s;
    AppendInt(s, v, width);
    return s;
}

// A made-up company name: two syllables and the industry ending.
void MakeName(uint64_t h, const char* suffix, const char* suffixEn, std::string& name, std::string& nameEn) {
    int a = static_cast<int>(h % kFirstCount);
    int b = static_cast<int>((h >> 16) % kSecondCount);
    name = std::string(kFirst[a]) + kSecond[b] + suffix;
    nameEn = std::string(kFirstEn[a]) + kSecondEn[b] + " " + suffixEn;
}

double PriceSpread(uint64_t h, double typical) {
    // about a factor of three either way around the industry's typical price
    return typical * std::exp(Signed(h) * 1.1);
}

} // namespace

int ThirdWednesday(int yyyymm) {
    int first = yyyymm * 100 + 1;
    int w = Weekday(first);
    int offset = (3 - w + 7) % 7;     // first Wednesday
    return AddDays(first, offset + 14);
}

char MonthLetter(int month, bool put) { return static_cast<char>((put ? 'M' : 'A') + month - 1); }

namespace {

// Builds the instruments market by market, in a fixed order: later markets
// refer to earlier instruments by their index (indexes list their members,
// futures and options their underlying index, warrants their stock).
class UniverseBuilder {
public:
    UniverseBuilder(int listingDate, const ClosePriceFn& closeOf, const NextTradingDayFn& nextTradingDay)
        : date0_(listingDate), closeOf_(closeOf), nextTradingDay_(nextTradingDay) {}

    std::vector<Instrument> Build(int extraListed) {
        // room for the usual market (about 490 instruments) and the extra
        // stocks, so that no instrument is moved as the list grows
        out_.reserve(512 + static_cast<size_t>(ExtraListedCount(extraListed)));
        AddStocks(kListed, std::size(kListed), 1, listedIdx_);
        size_t listedIndustries = industryMembers_.size();
        AddStocks(kOtc, std::size(kOtc), 2, otcIdx_);
        AddEtfs();
        AddTaiwanIndexes(listedIndustries);
        AddHongKong();
        AddFx();
        ChooseContractMonths();
        AddFutures();
        AddIndexOptions();
        AddWarrants();
        AddEmerging();
        AddQuoteServiceNames();
        AddRates();
        AddMarketCompanions();
        AddPioneerBoard();
        AddMainlandShares();
        AddCalendarSpreads();
        AddConnectShares();
        AddExtraListed(extraListed);
        return std::move(out_);
    }

private:
    // A Taiwan share (stock, fund or emerging stock) of an exchange: listed
    // (1), OTC (2) or emerging (3, dealer-quoted, no daily limits).
    static Instrument TaiwanShare(const std::string& code, int exch, int subType) {
        Instrument in;
        in.code = code;
        in.id = code + ".TW";
        in.exch = exch;
        in.symbolType = 1;
        in.subType = subType;
        in.kind = Kind::Stock;
        in.rule = TickRule::TwStock;
        in.decimals = 2;
        in.volUnit = 1000;
        in.hasLimits = exch != 3;
        if (exch == 3) EmergingSession(in);
        else TaiwanStockSession(in);
        in.key = HashText(in.id);
        return in;
    }

    // A stock's shares in issue, from its id: 200 million to 25 billion.
    static int64_t SharesOf(const std::string& id) {
        return static_cast<int64_t>(2e8 + static_cast<double>(Mix(HashText(id), 91) % 1000) * 2.5e7);
    }

    int Push(Instrument&& in) {
        if (in.kind == Kind::Stock && in.shares == 0) in.shares = SharesOf(in.id);
        out_.push_back(std::move(in));
        return static_cast<int>(out_.size()) - 1;
    }

    // Taiwan listed and OTC stocks, industry by industry.
    void AddStocks(const Industry* table, size_t n, int exch, std::vector<int>& all) {
        for (size_t t = 0; t < n; ++t) {
            const Industry& ind = table[t];
            std::vector<int> members;
            int step = std::max(1, 96 / ind.count);
            for (int i = 0; i < ind.count; ++i) {
                int suffix = 1 + i * step;
                if (ind.code == 23 && i == 3) suffix = 30;     // 2330
                if (ind.code == 11 && i == 0) suffix = 1;      // 1101
                int code = ind.code * 100 + suffix;
                Instrument in = IndustryShare(ind, Padded(code, 4), exch);
                if (code == 2330) {
                    // the market's largest company
                    in.basePrice = 600 * 100;
                    in.shares = 25'930'000'000;
                }
                // the market's busiest names trade tens of thousands of times a day
                if (ind.code == 23 && i < 3) in.tradesPerDay = kBusyTrades;
                if (code == 2330) in.tradesPerDay = kBusyTrades + 2000;
                if (in.tradesPerDay >= kBusyTrades) SetDayVolume(in);
                int idx = Push(std::move(in));
                members.push_back(idx);
                all.push_back(idx);
            }
            industryMembers_.push_back(std::move(members));
        }
    }

    // A listed or OTC stock of an industry: its name, price and trading made
    // from the hash of its id.
    static Instrument IndustryShare(const Industry& ind, const std::string& code, int exch) {
        Instrument in = TaiwanShare(code, exch, 0);
        uint64_t h = in.key;
        MakeName(h, ind.suffix, ind.suffixEn, in.name, in.nameEn);
        in.industry = ind.name;
        in.industryCode = ind.code;
        in.basePrice = PriceSpread(Mix(h, 1), ind.price) * 100;
        in.amp = 0.75 + 0.6 * Unit(Mix(h, 2));
        in.intraVol = 0.008 + 0.01 * Unit(Mix(h, 3));
        in.tradesPerDay = static_cast<int>(ind.trades * (0.4 + 1.2 * Unit(Mix(h, 4))));
        in.shares = SharesOf(in.id);
        SetDayVolume(in);
        return in;
    }

    // The share of a stock's shares in issue that an ordinary day trades: the
    // usual market's listed stocks trade some 4,500 hundred million a day,
    // its largest company some 35,000 lots.
    static constexpr double kDayTurnoverRate = 0.0025;
    // A trade's size is log-normal (mean e^0.245 of its typical lots) and
    // larger at both ends of the day (a mean of 1.375).
    static constexpr double kMeanTradeSize = 1.2776 * 1.375;

    // The typical lots of a stock's trade, from the lots of an ordinary day:
    // its shares in issue times a turnover rate of its own (a third to three
    // times the market's, higher for a smaller company); a thinly traded
    // stock trades less often, two lots a trade on the average. A busy name
    // keeps its trades, a lot or two each (some 1.3 on the average).
    static void SetDayVolume(Instrument& in) {
        const double value = static_cast<double>(in.shares) * in.basePrice / std::pow(10.0, in.decimals);
        const double rate = kDayTurnoverRate * std::pow(std::max(value, 1e9) / 1e12, -0.7) *
                            std::exp(0.8 * Signed(Mix(in.key, 5)));
        double lots = static_cast<double>(in.shares) * rate / std::max(1, in.volUnit);
        if (in.tradesPerDay >= kBusyTrades) lots = 0.8 * in.tradesPerDay;   // a lot or two a trade
        else in.tradesPerDay = std::clamp(static_cast<int>(lots / 2), 20, std::max(20, in.tradesPerDay));
        in.lotsPerTrade = lots / (in.tradesPerDay * kMeanTradeSize);
    }

    // How many extra listed stocks are made of `count` asked for: at most a
    // four-digit serial's worth in each listed industry.
    static constexpr int kIndustries = static_cast<int>(std::size(kListed));
    static int ExtraListedCount(int count) {
        constexpr int kMaxSerial = 9999;
        return std::clamp(count, 0, kIndustries * kMaxSerial);
    }

    // More listed stocks, for a market larger than the usual one: stock k
    // (from 0) joins listed industry k modulo the industries' count, under the
    // industry's two digits followed by its four-digit serial in that
    // industry ("230001.TW"). Each one depends on k alone, so a larger market
    // starts with the stocks of a smaller one. They are no members of the
    // indexes and are listed last, so every other instrument keeps its place.
    void AddExtraListed(int count) {
        count = ExtraListedCount(count);
        for (int k = 0; k < count; ++k) {
            const Industry& ind = kListed[k % kIndustries];
            Push(IndustryShare(ind, Padded(ind.code, 2) + Padded(1 + k / kIndustries, 4), 1));
        }
    }

    // Exchange-traded funds, listed on the stock exchange.
    void AddEtfs() {
        for (int k = 0; k < 2; ++k) {
            Instrument in = TaiwanShare(k == 0 ? "0050" : "0056", 1, 1);
            in.name = k == 0 ? "台灣領航五十" : "台灣高息精選";
            in.nameEn = k == 0 ? "Taiwan Leaders 50 ETF" : "Taiwan High Yield ETF";
            in.industry = "指數股票型基金";
            in.industryCode = 0;
            in.basePrice = (k == 0 ? 150 : 35) * 100.0;
            in.amp = 0.6;
            in.intraVol = 0.005;
            in.tradesPerDay = 1200;
            in.lotsPerTrade = 6;
            listedIdx_.push_back(Push(std::move(in)));
        }
    }

    int AddTaiwanIndex(const std::string& id, const std::string& name, const std::string& nameEn, int type,
                       int exch, double level, const std::vector<int>& members) {
        Instrument in;
        in.id = id;
        in.code = id.substr(0, id.find('.'));
        in.name = name;
        in.nameEn = nameEn;
        in.exch = exch;
        in.symbolType = type;
        in.kind = Kind::Index;
        in.rule = TickRule::Index;
        in.decimals = 2;
        in.volUnit = 1;
        TaiwanIndexSession(in);
        in.key = HashText(id);
        in.basePrice = level * 100;
        in.amp = 0.7;
        in.intraVol = 0.006;
        in.members = members;
        return Push(std::move(in));
    }

    // The weighted and OTC indexes, one index per listed industry, Taiwan 50.
    void AddTaiwanIndexes(size_t listedIndustries) {
        tse_ = AddTaiwanIndex("TSE.TW", "加權指數", "Weighted Index", 2, 1, 18000, listedIdx_);
        AddTaiwanIndex("OTC.TW", "櫃買指數", "OTC Index", 2, 2, 230, otcIdx_);
        for (size_t t = 0; t < listedIndustries; ++t) {
            const Industry& ind = kListed[t];
            AddTaiwanIndex("TSE" + Padded(ind.code, 2) + ".TW", std::string(ind.name) + "類指數",
                           std::string(ind.suffixEn) + " Index", 3, 1, 100 + 700 * Unit(Mix(HashText(ind.name), 7)),
                           industryMembers_[t]);
        }
        // Taiwan 50: the fifty listed stocks of the largest market value
        std::vector<int> top;
        for (int m : listedIdx_)
            if (out_[static_cast<size_t>(m)].subType == 0) top.push_back(m);
        auto value = [&](int m) {
            const Instrument& s = out_[static_cast<size_t>(m)];
            return static_cast<double>(s.shares) * s.basePrice;
        };
        std::stable_sort(top.begin(), top.end(), [&](int a, int b) { return value(a) > value(b); });
        top.resize(std::min<size_t>(50, top.size()));
        std::sort(top.begin(), top.end());
        AddTaiwanIndex("TW50.TW", "台灣五十指數", "Taiwan 50 Index", 4, 1, 13000, top);
    }

    // The weighted index's companion "TSEADV.TW", which trades as the index
    // and carries snapshots of its market statistics, and the Shanghai and
    // Shenzhen indexes (exchange 31): two sessions, 09:30-11:30 and
    // 13:00-15:00, the shares their markets trade as their volume, and an
    // equal-weight line beside the index.
    void AddMarketCompanions() {
        Instrument adv;
        adv.id = "TSEADV.TW";
        adv.code = "TSEADV";
        adv.name = "加權指數統計";
        adv.nameEn = "Weighted Index Statistics";
        adv.exch = 1;
        adv.symbolType = 4;
        adv.kind = Kind::Index;
        adv.rule = TickRule::Index;
        adv.decimals = 2;
        TaiwanIndexSession(adv);
        adv.underlying = tse_;
        adv.key = HashText(adv.id);
        adv.basePrice = out_[static_cast<size_t>(tse_)].basePrice;
        adv.amp = 0.7;
        adv.intraVol = 0.006;
        Push(std::move(adv));
        struct Mainland { const char* id; const char* name; const char* nameEn; double level; double gain; };
        constexpr Mainland kMainland[] = {{"000001.SH", "上證綜合指數", "SSE Composite Index", 3100, 1.3},
                                          {"399001.SZ", "深證成份指數", "SZSE Component Index", 10500, 1.2}};
        for (const Mainland& m : kMainland) {
            Instrument in;
            in.id = m.id;
            in.code = in.id.substr(0, in.id.find('.'));
            in.name = m.name;
            in.nameEn = m.nameEn;
            in.exch = 31;
            in.symbolType = 11;
            in.kind = Kind::Index;
            in.rule = TickRule::Index;
            in.decimals = 2;
            in.calendar = Calendar::Taiwan;
            in.sessions = {{9 * 3600 + 30 * 60, 11 * 3600 + 30 * 60}, {13 * 3600, 15 * 3600 + 1}};
            in.key = HashText(in.id);
            in.basePrice = m.level * 100;
            in.amp = 0.8;
            in.intraVol = 0.008;
            in.lotsPerTrade = 1.0e7;     // shares of the market per five seconds
            in.equalWeightGain = m.gain;
            Push(std::move(in));
        }
    }

    // Hong Kong stocks with their board lots, and the market's indexes.
    void AddHongKong() {
        constexpr int kHkCodes[] = {1, 2, 3, 5, 11, 16, 27, 66, 388, 700, 939, 941, 1299, 2318, 3988};
        constexpr const char* kHkSuffix[] = {"集團", "電力", "煤氣", "控股", "銀行", "地產", "娛樂", "鐵路",
                                             "交易所", "科技", "建設銀行", "移動", "保險", "人壽", "中銀"};
        constexpr const char* kHkSuffixEn[] = {"Group", "Power", "Gas", "Holdings", "Bank", "Properties",
                                               "Entertainment", "Railway", "Exchange", "Technology",
                                               "Construction Bank", "Mobile", "Insurance", "Life", "Bank of Asia"};
        constexpr int kHkLots[] = {500, 500, 1000, 400, 100, 500, 1000, 500, 100, 100, 1000, 500, 200, 500, 1000};
        std::vector<int> hkIdx;
        for (size_t k = 0; k < std::size(kHkCodes); ++k) {
            Instrument in;
            in.code = Padded(kHkCodes[k], 4);
            in.id = in.code + ".HK";
            uint64_t h = HashText(in.id);
            MakeName(h, kHkSuffix[k], kHkSuffixEn[k], in.name, in.nameEn);
            in.industry = "港股";
            in.exch = 12;
            in.symbolType = 16;
            in.subType = 2;                      // a Hong Kong main-board stock
            in.kind = Kind::HongKong;
            in.rule = TickRule::HongKong;
            in.decimals = 3;
            in.volUnit = 1;
            in.multiplier = kHkLots[k];          // board lot
            HongKongSession(in);
            in.key = h;
            in.basePrice = PriceSpread(Mix(h, 1), 60) * 1000;
            in.amp = 0.8;
            in.intraVol = 0.009;
            in.tradesPerDay = 300 + static_cast<int>(1200 * Unit(Mix(h, 4)));
            in.lotsPerTrade = kHkLots[k] * (1 + 6 * Unit(Mix(h, 5)));
            hkIdx.push_back(Push(std::move(in)));
        }
        // The Hang Seng index over every stock, then the market's other
        // indexes over some of them.
        struct HkIndexDef {
            const char* code;
            const char* name;
            const char* nameEn;
            double base;
            std::vector<int> codes;   // member stock codes; empty: all
        };
        const HkIndexDef kHkIndexes[] = {
            {"HSI", "恒生指數", "Hang Seng Index", 18000, {}},
            {"HSCEI", "恒生中國企業指數", "Hang Seng China Enterprises Index", 6300, {700, 939, 941, 2318, 3988}},
            {"HSTECH", "恒生科技指數", "Hang Seng TECH Index", 3900, {700, 941, 388}},
            {"GEM", "標普香港創業板指數", "S&P/HKEX GEM Index", 320, {27, 66, 16}},
        };
        for (const HkIndexDef& d : kHkIndexes) {
            Instrument in;
            in.code = d.code;
            in.id = in.code + ".HK";
            in.name = d.name;
            in.nameEn = d.nameEn;
            in.exch = 12;
            in.symbolType = 11;
            in.kind = Kind::Index;
            in.rule = TickRule::Index;
            in.decimals = 2;
            in.calendar = Calendar::HongKong;
            in.sessions = {{9 * 3600 + 30 * 60, 12 * 3600}, {13 * 3600, 16 * 3600 + 1}};
            in.key = HashText(in.id);
            in.basePrice = d.base * 100.0;
            in.amp = 0.8;
            in.intraVol = 0.007;
            if (d.codes.empty()) in.members = hkIdx;
            for (int code : d.codes)
                for (size_t k = 0; k < std::size(kHkCodes); ++k)
                    if (kHkCodes[k] == code) in.members.push_back(hkIdx[k]);
            Push(std::move(in));
        }
    }

    void AddFx() {
        struct FxDef { const char* code; const char* name; const char* nameEn; double price; };
        constexpr FxDef kFx[] = {{"TWD", "美元/新台幣", "USD/TWD", 31.5}, {"JPY", "美元/日圓", "USD/JPY", 150.0},
                                 {"EUR", "歐元/美元", "EUR/USD", 1.08},   {"HKD", "美元/港幣", "USD/HKD", 7.81},
                                 {"CNY", "美元/人民幣", "USD/CNY", 7.2},  {"GBP", "英鎊/美元", "GBP/USD", 1.27}};
        for (const FxDef& f : kFx) {
            Instrument in;
            in.code = f.code;
            in.id = std::string(f.code) + ".FX";
            in.name = f.name;
            in.nameEn = f.nameEn;
            in.exch = 13;
            in.symbolType = 17;
            in.kind = Kind::Fx;
            in.rule = TickRule::Fx;
            in.decimals = 4;
            in.volUnit = 1;
            FxSession(in);
            in.key = HashText(in.id);
            in.basePrice = f.price * 10000;
            in.amp = 0.25;
            in.intraVol = 0.002;
            in.tradesPerDay = 2000;
            Push(std::move(in));
        }
    }

    static int AddMonths(int yyyymm, int n) {
        int y = yyyymm / 100, m = yyyymm % 100 - 1 + n;
        y += m / 12;
        m %= 12;
        return y * 100 + m + 1;
    }

    // Last trading day of a contract month: the trading day on or after its
    // third Wednesday.
    int ExpiryOf(int yyyymm) const { return nextTradingDay_(0, AddDays(ThirdWednesday(yyyymm), -1)); }

    // The three nearest contract months not yet expired on the listing date.
    void ChooseContractMonths() {
        int month0 = date0_ / 100;
        for (int k = 0; months_.size() < 3 && k < 6; ++k) {
            int ym = AddMonths(month0, k);
            if (ExpiryOf(ym) >= date0_) months_.push_back(ym);
        }
    }

    struct FutDef { const char* product; const char* exchCode; const char* name; int multiplier; int trades; };

    static Instrument FutureOf(const FutDef& f) {
        Instrument in;
        in.product = f.product;
        in.exch = 4;
        in.symbolType = 6;
        in.kind = Kind::Future;
        in.rule = TickRule::Future;
        in.decimals = 0;
        in.volUnit = 1;
        in.hasLimits = true;
        in.multiplier = f.multiplier;
        FuturesSession(in);
        in.amp = 1.0;
        in.intraVol = 0.007;
        return in;
    }

    // Index futures: continuous near and next months, then each listed month.
    void AddFutures() {
        constexpr FutDef kFut[] = {{"TX", "TXF", "臺股期貨", 200, 3000}, {"MTX", "MXF", "小型臺指", 50, 2000}};
        for (const FutDef& f : kFut) {
            for (int n = 0; n < 2; ++n) {
                Instrument in = FutureOf(f);
                in.id = std::string(f.product) + (n == 0 ? "00" : "01") + ".TF";
                in.code = in.id.substr(0, in.id.find('.'));
                in.name = std::string(f.name) + (n == 0 ? "近月" : "次月");
                in.nameEn = std::string(f.product) + (n == 0 ? " Near Month" : " Next Month");
                in.underlying = tse_;
                in.key = HashText(in.id);
                in.tradesPerDay = f.trades;
                in.lotsPerTrade = 3;
                in.expiry = n < static_cast<int>(months_.size()) ? ExpiryOf(months_[n]) : 0;
                Push(std::move(in));
            }
            for (size_t n = 0; n < months_.size(); ++n) {
                int ym = months_[n];
                Instrument in = FutureOf(f);
                in.id = f.exchCode;
                in.id += MonthLetter(ym % 100, false);
                AppendInt(in.id, ym / 100 % 10);
                in.id += ".TF";
                in.code = in.id.substr(0, in.id.find('.'));
                in.name = std::string(f.name) + Padded(ym % 100, 2);
                in.nameEn = std::string(f.product) + " " + Padded(ym, 6);
                in.underlying = tse_;
                in.key = HashText(in.id);
                in.tradesPerDay = f.trades / static_cast<int>(2 + 3 * n);
                in.lotsPerTrade = 2;
                in.expiry = ExpiryOf(ym);
                in.listDate = AddDays(in.expiry, -95);
                Push(std::move(in));
            }
        }
    }

    // The continuous months under the names the broker's quote service gives
    // them ("FI" and the product, then "*1"/"*2" for the first and second
    // month or "00" for the first; or the exchange's product code and "*1"):
    // symbols of their own that trade as the
    // month contract they stand for, like TX00.TF. Listed last, so the
    // instruments before them keep their places.
    void AddQuoteServiceNames() {
        struct Name { const char* id; const char* product; int rank; };
        constexpr Name kNames[] = {{"FITX*1.TF", "TX", 0}, {"FITX*2.TF", "TX", 1},
                                   {"FIMTX00.TF", "MTX", 0}, {"FIMTX*1.TF", "MTX", 0},
                                   // the near months under the exchange's product codes,
                                   // as the option products name their futures
                                   {"TXF*1.TF", "TX", 0}, {"MXF*1.TF", "MTX", 0}};
        for (const Name& n : kNames) {
            std::string same = std::string(n.product) + (n.rank == 0 ? "00" : "01") + ".TF";
            auto it = std::find_if(out_.begin(), out_.end(), [&](const Instrument& in) { return in.id == same; });
            if (it == out_.end()) continue;
            Instrument in = *it;
            in.id = n.id;
            in.code = in.id.substr(0, in.id.find('.'));
            in.key = HashText(in.id);
            in.rollRank = n.rank;
            Push(std::move(in));
        }
    }

    // The bills market's rates of five tenors: "RITnn.TW" the rate of each
    // trade, "RInn.TW" the day's accumulated (volume-weighted) rate, a
    // smoother series. A rate is a fraction times 10^5 (1450: 1.450 %);
    // volumes are millions of NTD.
    void AddRates() {
        struct RateDef { int months; const char* name; const char* nameEn; double rate; };
        constexpr RateDef kTenors[] = {{1, "1個月", "1M", 1.450},  {3, "3個月", "3M", 1.560}, {6, "6個月", "6M", 1.655},
                                       {9, "9個月", "9M", 1.720}, {12, "1年", "1Y", 1.795}};
        for (int accumulated = 0; accumulated < 2; ++accumulated) {
            for (const RateDef& t : kTenors) {
                Instrument in;
                in.code = (accumulated ? "RI" : "RIT") + Padded(t.months, 2);
                in.id = in.code + ".TW";
                in.name = std::string("票券") + t.name + (accumulated ? "累計利率" : "成交利率");
                in.nameEn = std::string("Bills ") + t.nameEn + (accumulated ? " Accumulated Rate" : " Trade Rate");
                in.industry = "票券利率";
                in.exch = 1;
                in.symbolType = kRateSymbolType;
                in.subType = accumulated ? 2 : 1;
                in.kind = Kind::Rate;
                in.rule = TickRule::Fx;
                in.decimals = 5;
                in.volUnit = 1;
                in.calendar = Calendar::Taiwan;
                in.sessions = {{9 * 3600, 15 * 3600 + 30 * 60}};
                in.key = HashText(in.id);
                in.basePrice = t.rate * 1000;
                in.amp = accumulated ? 0.08 : 0.12;
                in.intraVol = accumulated ? 0.004 : 0.012;
                in.tradesPerDay = 420 - 40 * static_cast<int>(&t - kTenors);
                in.lotsPerTrade = 120 + 60 * Unit(Mix(in.key, 5));
                Push(std::move(in));
            }
        }
        // The deals of the bills market's secondary trading: one record per
        // deal with its rate, its amount and the deal data of BillDeals.
        Instrument in;
        in.code = "SIRQ";
        in.id = "SIRQ.TW";
        in.name = "票券次級市場成交";
        in.nameEn = "Bills Secondary Market Deals";
        in.industry = "票券利率";
        in.exch = 1;
        in.symbolType = kRateSymbolType;
        in.subType = kBillDealSubType;
        in.kind = Kind::Rate;
        in.rule = TickRule::Fx;
        in.decimals = 5;
        in.volUnit = 1;
        in.calendar = Calendar::Taiwan;
        in.sessions = {{9 * 3600, 15 * 3600 + 30 * 60}};
        in.key = HashText(in.id);
        in.basePrice = 1.180 * 1000;
        in.amp = 0.15;
        in.intraVol = 0.03;
        in.tradesPerDay = 520;
        in.lotsPerTrade = 50 + 40 * Unit(Mix(in.key, 5));
        Push(std::move(in));
    }

    // Index options (TXO) around the index level of the listing date: the near
    // month lists a full ladder of strikes 50 points apart, later months fewer.
    void AddIndexOptions() {
        int32_t level = closeOf_(out_, tse_, date0_);
        int atm = static_cast<int>(std::lround(level / 100.0 / 100.0)) * 100;   // points, multiple of 100
        const size_t first = out_.size();
        for (size_t n = 0; n < months_.size(); ++n) {
            int ym = months_[n];
            int steps = n == 0 ? 50 : 4;
            int stride = n == 0 ? 50 : 200;
            for (int s = -steps; s <= steps; ++s) {
                int strike = atm + s * stride;
                if (strike <= 0) continue;
                for (int put = 0; put < 2; ++put) AddIndexOption(ym, strike, put != 0, std::abs(s), steps);
            }
        }
        AddOptionProduct(first);
    }

    // The option product itself ("TXO", also found as "TXO00.TF"), listed
    // like an index that trades as its underlying, the level its strikes are
    // listed around: it names the product's contracts (its members), its
    // underlying index and, through the quote service, its futures.
    void AddOptionProduct(size_t first) {
        Instrument in;
        in.id = "TXO";
        in.code = "TXO";
        in.name = "臺指選擇權";
        in.nameEn = "TAIEX Options";
        in.product = "TXO";
        in.exch = 4;
        in.kind = Kind::Index;
        in.rule = TickRule::Index;
        in.decimals = 2;
        TaiwanIndexSession(in);
        in.underlying = tse_;
        in.key = HashText(in.id);
        in.basePrice = out_[static_cast<size_t>(tse_)].basePrice;
        in.amp = 0.7;
        in.intraVol = 0.006;
        for (size_t i = first; i < out_.size(); ++i) in.members.push_back(static_cast<int>(i));
        Push(std::move(in));
    }

    void AddIndexOption(int ym, int strike, bool put, int stepsOut, int steps) {
        Instrument in;
        in.id = "TXO";
        AppendInt(in.id, strike, 5);
        in.id += MonthLetter(ym % 100, put);
        AppendInt(in.id, ym / 100 % 10);
        in.id += ".TF";
        in.code = in.id.substr(0, in.id.find('.'));
        in.name.reserve(32);     // longer than a string holds in place: one allocation each
        in.name = "臺指選";
        AppendInt(in.name, ym % 100, 2);
        in.name += put ? "賣" : "買";
        AppendInt(in.name, strike);
        in.nameEn.reserve(32);
        in.nameEn = "TXO ";
        AppendInt(in.nameEn, ym, 6);
        in.nameEn += put ? " P " : " C ";
        AppendInt(in.nameEn, strike);
        in.product = "TXO";
        in.exch = 4;
        in.symbolType = 9;
        in.subType = 2;
        in.kind = Kind::Option;
        in.rule = TickRule::Option;
        in.decimals = 1;
        in.volUnit = 1;
        in.hasLimits = true;
        in.multiplier = 50;
        OptionSession(in);
        in.underlying = tse_;
        in.strike = strike * 10;             // option price units (1 decimal)
        in.right = put ? 'P' : 'C';
        in.expiry = ExpiryOf(ym);
        in.listDate = AddDays(in.expiry, -95);
        in.key = HashText(in.id);
        in.volatility = 0.18 + 0.04 * stepsOut / steps;
        in.tradesPerDay = std::max(15, 240 - 25 * stepsOut);
        in.lotsPerTrade = 4;
        in.intraVol = 0.01;
        Push(std::move(in));
    }

    // A call and a put warrant on each of the highest-priced listed stocks.
    void AddWarrants() {
        std::vector<int> byPrice(listedIdx_.begin(), listedIdx_.end());
        std::sort(byPrice.begin(), byPrice.end(),
                  [&](int a, int b) { return out_[a].basePrice > out_[b].basePrice; });
        int serial = 1;
        for (size_t k = 0; k < 8 && k < byPrice.size(); ++k) {
            int u = byPrice[k];
            if (out_[u].subType != 0) continue;
            int32_t uPrice = closeOf_(out_, u, date0_);
            for (int put = 0; put < 2; ++put) {
                Instrument in;
                in.code = put ? "03" + Padded(serial, 3) + "P" : "03" + Padded(serial, 4);
                ++serial;
                in.id = in.code + ".TW";
                const std::string& uName = out_[u].name;
                in.name = uName.substr(0, uName.size() >= 6 ? 6 : uName.size()) + (put ? "售" : "購") +
                          Padded(static_cast<int>(k + 1), 2);
                in.nameEn = out_[u].nameEn + (put ? " Put" : " Call");
                in.exch = 1;
                in.symbolType = 9;
                in.subType = put ? 1 : 0;
                in.kind = Kind::Warrant;
                in.rule = TickRule::TwWarrant;
                in.decimals = 2;
                in.volUnit = 1000;
                TaiwanStockSession(in);
                in.underlying = u;
                int strikeRaw = static_cast<int>(uPrice * (put ? 0.9 : 1.1));
                in.strike = RoundToTick(TickRule::TwStock, strikeRaw);
                in.right = put ? 'P' : 'C';
                in.expiry = nextTradingDay_(0, AddDays(date0_, 150 + static_cast<int>(k) * 10));
                in.listDate = AddDays(date0_, -120);
                in.multiplier = 10;                    // 10 warrants per share (ratio 0.1)
                in.key = HashText(in.id);
                in.volatility = 0.3 + 0.1 * Unit(Mix(in.key, 1));
                in.tradesPerDay = 20 + static_cast<int>(60 * Unit(Mix(in.key, 2)));
                in.lotsPerTrade = 5;
                in.intraVol = 0.01;
                Push(std::move(in));
            }
        }
    }

    // Emerging stocks: quoted by dealers, without daily limits.
    void AddEmerging() {
        constexpr Industry kEmerging[] = {
            {64, "生技醫療", "新藥", "Pharma", 4, 45, 60},
            {74, "光電業", "光電", "Optronics", 4, 30, 40},
        };
        for (const Industry& ind : kEmerging)
            for (int i = 0; i < ind.count; ++i)
                Push(EmergingShare(ind, Padded(ind.code * 100 + 11 + i * 17, 4), 3));
    }

    // A share of the emerging market in industry `ind`: its name, price and
    // trading made from its key; `lotSpread` the spread of lots per trade.
    Instrument EmergingShare(const Industry& ind, const std::string& code, double lotSpread) {
        Instrument in = TaiwanShare(code, 3, 0);
        uint64_t h = in.key;
        MakeName(h, ind.suffix, ind.suffixEn, in.name, in.nameEn);
        in.industry = ind.name;
        in.industryCode = ind.code;
        in.basePrice = PriceSpread(Mix(h, 1), ind.price) * 100;
        in.amp = 1.3;
        in.intraVol = 0.02 + 0.01 * Unit(Mix(h, 3));
        in.tradesPerDay = static_cast<int>(ind.trades * (0.4 + 1.2 * Unit(Mix(h, 4))));
        in.lotsPerTrade = 1 + lotSpread * Unit(Mix(h, 5));
        return in;
    }

    // The emerging market's pioneer board: shares quoted by their
    // recommending dealers, each dealer with its own bid or ask price and
    // quantity. Listed last, so the instruments before them keep their places.
    void AddPioneerBoard() {
        constexpr Industry kPioneer[] = {
            {64, "生技醫療", "新創", "Ventures", 3, 55, 30},
        };
        for (const Industry& ind : kPioneer)
            for (int i = 0; i < ind.count; ++i) {
                Instrument in = EmergingShare(ind, Padded(7765 + i * 15, 4), 2);
                in.symbolType = kDealerQuotedSymbolType;
                Push(std::move(in));
            }
    }

    // Shanghai (exchange 8, ".SH") and Shenzhen (exchange 9, ".SZ") A shares:
    // three industries of three shares on each exchange, quoted in yuan by
    // the hundred-share lot, two sessions 09:30-11:30 and 13:00-15:00 on the
    // Taiwan calendar, an opening auction from 09:15, a closing auction from
    // 14:57 and limits of 10 % of the reference. Listed after every other
    // market, so the instruments before them keep their places.
    void AddMainlandShares() {
        struct Board { int exch; const char* suffix; int firstCode; Industry industries[3]; };
        const Board kBoards[] = {
            {8, ".SH", 600000,
             {{81, "銀行", "銀行", "Bank", 3, 6, 900}, {82, "鋼鐵", "鋼鐵", "Steel", 3, 4, 700},
              {83, "電力", "電力", "Power", 3, 5, 600}}},
            {9, ".SZ", 2,
             {{91, "房地產", "地產", "Properties", 3, 7, 800}, {92, "電子", "電子", "Electronics", 3, 8, 900},
              {93, "醫藥", "醫藥", "Pharma", 3, 6, 700}}},
        };
        for (const Board& b : kBoards) {
            int n = 0;
            for (const Industry& ind : b.industries)
                for (int i = 0; i < ind.count; ++i, ++n) {
                    Instrument in;
                    in.code = Padded(b.firstCode + n * 37, 6);
                    in.id = in.code + b.suffix;
                    in.exch = b.exch;
                    in.symbolType = 1;
                    in.kind = Kind::Stock;
                    in.rule = TickRule::TwStock;   // 0.01 below 10 yuan
                    in.decimals = 2;
                    in.volUnit = 100;
                    in.hasLimits = true;
                    in.calendar = Calendar::Taiwan;
                    in.preOpen = 9 * 3600 + 15 * 60;
                    in.sessions = {{9 * 3600 + 30 * 60, 11 * 3600 + 30 * 60}, {13 * 3600, 14 * 3600 + 57 * 60}};
                    in.closeAuction = 14 * 3600 + 57 * 60;
                    in.closeTime = 15 * 3600;
                    in.key = HashText(in.id);
                    uint64_t h = in.key;
                    MakeName(h, ind.suffix, ind.suffixEn, in.name, in.nameEn);
                    in.industry = ind.name;
                    in.industryCode = ind.code;
                    in.basePrice = std::clamp(PriceSpread(Mix(h, 1), ind.price), 2.5, 9.5) * 100;
                    in.amp = 0.75 + 0.6 * Unit(Mix(h, 2));
                    in.intraVol = 0.008 + 0.01 * Unit(Mix(h, 3));
                    in.tradesPerDay = static_cast<int>(ind.trades * (0.6 + 0.8 * Unit(Mix(h, 4))));
                    in.lotsPerTrade = 5 + 40 * Unit(Mix(h, 5));
                    Push(std::move(in));
                }
        }
    }

    // The calendar spreads of the index futures: each pair of listed months
    // of a product, near month first, under the id the quote service gives
    // them ("TXFK6/L6.TF": the near contract, a slash, the far contract's
    // month code). Listed last, so the instruments before them keep their
    // places.
    void AddCalendarSpreads() {
        const size_t count = out_.size();
        for (size_t a = 0; a < count; ++a) {
            const Instrument& near = out_[a];
            if (near.kind != Kind::Future || !near.listDate) continue;
            for (size_t b = 0; b < count; ++b) {
                const Instrument& far = out_[b];
                if (far.kind != Kind::Future || !far.listDate || far.product != near.product ||
                    far.expiry <= near.expiry || far.code.size() < 2)
                    continue;
                Instrument in;
                in.code = near.code + "/" + far.code.substr(far.code.size() - 2);
                in.id = in.code + ".TF";
                in.product = near.product;
                in.name = near.name + "/" + Padded(far.expiry / 100 % 100, 2);
                in.nameEn = near.product + " ";
                AppendInt(in.nameEn, near.expiry / 100, 6);
                in.nameEn += '/';
                AppendInt(in.nameEn, far.expiry / 100, 6);
                in.nameEn += " Spread";
                in.exch = near.exch;
                in.symbolType = near.symbolType;
                in.subType = 1;
                in.kind = Kind::Spread;
                in.rule = near.rule;
                in.decimals = near.decimals;
                in.volUnit = near.volUnit;
                in.multiplier = near.multiplier;
                FuturesSession(in);
                in.preOpen = kNone;     // no opening auction of its own
                in.expiry = near.expiry;
                in.listDate = std::max(near.listDate, far.listDate);
                in.nearLeg = static_cast<int>(a);
                in.farLeg = static_cast<int>(b);
                in.key = HashText(in.id);
                in.lotsPerTrade = 1;
                Push(std::move(in));
            }
        }
    }

    // Hong Kong shares traded through Shanghai (exchange 8, Hong Kong
    // symbol type 16 of the main board): three of the Hong Kong stocks under
    // their five-digit codes ("00700.SH"), with the Hong Kong sessions, tick
    // rule and board lots and a tape of their own. Listed last, so every
    // instrument before them keeps its place.
    void AddConnectShares() {
        for (int code : {700, 941, 388}) {
            const std::string hkId = Padded(code, 4) + ".HK";
            const auto hk = std::find_if(out_.begin(), out_.end(), [&](const Instrument& in) { return in.id == hkId; });
            if (hk == out_.end()) continue;
            Instrument in = *hk;
            in.code = Padded(code, 5);
            in.id = in.code + ".SH";
            in.exch = 8;
            in.industry = "港股通";
            in.key = HashText(in.id);
            in.tradesPerDay = std::max(200, in.tradesPerDay / 2);
            Push(std::move(in));
        }
    }

    int date0_;
    const ClosePriceFn& closeOf_;
    const NextTradingDayFn& nextTradingDay_;
    std::vector<Instrument> out_;
    std::vector<int> listedIdx_, otcIdx_;
    std::vector<std::vector<int>> industryMembers_;
    std::vector<int> months_;   // the three nearest contract months
    int tse_ = -1;              // the weighted index
};

} // namespace

std::vector<Instrument> BuildUniverse(int listingDate, const ClosePriceFn& closeOf,
                                      const NextTradingDayFn& nextTradingDay, int extraListed) {
    return UniverseBuilder(listingDate, closeOf, nextTradingDay).Build(extraListed);
}

} // namespace sim::detail
