// Company facts of the simulated market's stocks.
#include "sim/profiles.h"

#include "rng.h"
#include "sim/exchange.h"

namespace sim {

// Derives a company's facts from its id and industry alone: the id is hashed once and each pick
// mixes that hash with its own number, so repeated calls agree. Only the business text uses the
// industry.
CompanyFacts CompanyFactsOf(std::string_view id, std::string_view industry) {
    using detail::Mix;
    const uint64_t h = detail::HashText(id);
    // The picks below use a literal modulus, 20 for names and 8 for cities, so table length and
    // modulus must change together.
    static const char* const kSurnames[] = {"陳", "林", "黃", "張", "李", "王", "吳", "劉", "蔡", "楊",
                                            "許", "鄭", "謝", "郭", "洪", "曾", "邱", "廖", "賴", "徐"};
    static const char* const kGiven[] = {"志", "明", "家", "俊", "宏", "文", "建", "國", "永", "正",
                                         "德", "安", "信", "豪", "銘", "偉", "士", "嘉", "承", "立"};
    static const char* const kCities[] = {"臺北市", "新北市", "桃園市", "臺中市", "臺南市", "高雄市", "新竹市", "新竹縣"};
    CompanyFacts f;
    int foundedYear = 1950 + static_cast<int>(Mix(h, 1) % 55);
    int month = 1 + static_cast<int>(Mix(h, 2) % 12);
    // Days stop at 28 so that the date exists in every month.
    int day = 1 + static_cast<int>(Mix(h, 3) % 28);
    f.founded = foundedYear * 10000 + month * 100 + day;
    int listedYear = foundedYear + 3 + static_cast<int>(Mix(h, 4) % 20);
    // Founded in 2004 with the longest gap, 3 + 19 years, gives 2026, which becomes 2015.
    if (listedYear > 2015) listedYear = 2015;
    int lmonth = 1 + static_cast<int>(Mix(h, 5) % 12);
    int lday = 1 + static_cast<int>(Mix(h, 6) % 28);
    f.listed = listedYear * 10000 + lmonth * 100 + lday;
    if (f.listed <= f.founded) f.listed = AddDays(f.founded, 365 * 3);
    f.chairman = std::string(kSurnames[Mix(h, 7) % 20]) + kGiven[Mix(h, 8) % 20] + kGiven[Mix(h, 9) % 20];
    f.city = kCities[Mix(h, 10) % 8];
    f.business = industry.empty() ? std::string("各項產品之研發、製造與銷售")
                                  : std::string(industry) + "相關產品之研發、製造與銷售";
    return f;
}

} // namespace sim
