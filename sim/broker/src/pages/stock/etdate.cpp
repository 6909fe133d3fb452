// "etdate.aspx": the trading calendar state of each trade type: trading
// dates (weekdays), state, and the trading, halt and next-change times. The
// broker's trade date is its own day; the next one takes effect at its
// midnight (the next-change time). "Type" is the trade-date type: 0 Taiwan
// stock, 3 futures and options. A request naming an account type (p0: 1
// stock, 2 futures and options) gets the rows of that type's markets.
#include "stock/stock_page.h"

#include <ctime>

namespace sim::stock {

namespace {

// The weekday `step` days (+1 or -1) away from `date` (YYYYMMDD).
std::string NextWeekday(const std::string& date, int step) {
    std::tm t{};
    t.tm_year = std::atoi(date.substr(0, 4).c_str()) - 1900;
    t.tm_mon = std::atoi(date.substr(4, 2).c_str()) - 1;
    t.tm_mday = std::atoi(date.substr(6, 2).c_str());
    t.tm_hour = 12;
    do {
        t.tm_mday += step;
        std::mktime(&t);
    } while (t.tm_wday == 0 || t.tm_wday == 6);
    char buf[16];
    std::strftime(buf, sizeof buf, "%Y%m%d", &t);
    return buf;
}

} // namespace

BrokerAnswer PageStockTradeDate(BrokerCall& call) {
    std::string today = BrokerToday();
    std::string last = NextWeekday(today, -1);
    std::string next = NextWeekday(today, 1);
    struct Session {
        const char* tt;
        const char* trade;
        const char* halt;
        int type;   // trade-date type
    };
    static const Session sessions[] = {
        {"0", "0900-1330", "", 0},
        {"1", "0900-1330", "1330-1340", 0},
        {"2", "0900-1330", "", 0},
        {"5", "0845-1345", "", 3},
    };
    const std::string accountType = call.Param("p0");
    std::string rows;
    for (const Session& s : sessions) {
        if ((accountType == "1" && s.type >= 3) || (accountType == "2" && (s.type < 3 || s.type >= 100)) ||
            accountType == "3")
            continue;
        XmlElement row("Row");
        row.A("TT", s.tt)
            .A("LastTDate", last)
            .A("TDate", today)
            .A("State", "1")
            .A("NextState", "2")
            .A("NextTDate", next)
            .A("Type", std::to_string(s.type))
            .A("TradeTime", s.trade)
            .A("HaltTime", s.halt)
            .A("NextChangTime", next + " 000000");
        rows += row.Close();
    }
    return XmlAnswer(DataResult(rows));
}

} // namespace sim::stock
