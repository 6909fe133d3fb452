#pragma once
// What the broker's web trade pages need of its books, and their addresses
// (see simbroker/webpages.h).
#include <string>
#include <vector>

namespace sim {

// The broker's home page, on the program's HTML host (the set-up text names
// it; the trading-service library names the web trade pages).
inline constexpr const char* kBrokerServicePage = "http://[SORVIK.HTMLSERVER]/broker/web/home.aspx";

// One line of the web trade pages' order and fill lists.
struct WebTradeRow {
    std::string account, orderNo, time, stockId, stockName, side, price, quantity, matched, state;
};

// What the web trade pages do in the broker's stock books, at the market's
// clock (SimBroker is one).
class WebTradeBook {
public:
    virtual ~WebTradeBook() = default;
    // A board-lot limit order of a stock account (side "B" or "S", price as
    // text): the order number, or empty with the broker's refusal in `why`.
    virtual std::string PlaceWebStockOrder(const std::string& account, const std::string& side,
                                           const std::string& stockId, int lots, const std::string& price,
                                           std::string* why) = 0;
    // The trade date's orders or fills of the accounts, oldest first.
    virtual std::vector<WebTradeRow> WebStockDay(const std::vector<std::string>& accounts, bool fills) = 0;
};

} // namespace sim
