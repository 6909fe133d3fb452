// Which of the four servers of the set-up each overseas, batch and named-page
// request goes to, and with which password level: only the server a request
// belongs to is reachable in each run, the others point at a closed port.
#include "overseas_host_env.h"

using namespace hktest;

namespace {

enum RouteServer { kRouteStock, kRouteStockTrade, kRouteHK, kRouteHKTrade };

const char* kRouteDead = "http://127.0.0.1:9/closed/";

// The broker's set-up text with each server either the broker's own prefix
// or the closed port.
std::string RouteSetup(const bool live[4], int stockLevel = 0, int hkLevel = 0) {
    std::string xml = Broker().SetupXml(1, 10);
    const std::string stock = Broker().StockServer(), hk = Broker().OverseasServer();
    auto pick = [&](int which, const std::string& own) { return live[which] ? own : std::string(kRouteDead); };
    auto swap = [&xml](const std::string& from, const std::string& to) {
        size_t at = xml.find(from);
        if (at != std::string::npos)
            xml.replace(at, from.size(), to);
    };
    swap("<StockServer>" + stock + "</StockServer>", "<StockServer>" + pick(kRouteStock, stock) + "</StockServer>");
    swap("<HKStockServer>" + hk + "</HKStockServer>", "<HKStockServer>" + pick(kRouteHK, hk) + "</HKStockServer>");
    swap("</TSInitData>", "<StockServerForTrade>" + pick(kRouteStockTrade, stock) + "</StockServerForTrade>" +
                              "<HKStockServerForTrade>" + pick(kRouteHKTrade, hk) + "</HKStockServerForTrade>" +
                              "<StockPwdLevel>" + std::to_string(stockLevel) + "</StockPwdLevel><HKPwdLevel>" +
                              std::to_string(hkLevel) + "</HKPwdLevel></TSInitData>");
    return xml;
}

struct RouteCase {
    int type;
    int sub;
    const char* batchMode;  // null: slot 6 (Request); else slot 8 (RequestBatch)
    const char* page;
    RouteServer server;
};

// The call of a case; the batch holds one overseas order or cancel that the
// broker answers per row (refused for an unknown order, which still is an
// answer of the server).
Call RouteCall(const RouteCase& c) {
    if (!c.batchMode)
        return Request(c.type, c.sub, {&Customer()}, {{kAccount, "HKD", "abc"}});
    RAZBatchMap map;
    RAZBatchGroup& g = map["0"];
    g.ca = RAZTextList(7);
    g.descs = {{"g", 3}};
    if (c.sub == 2 || c.sub == 4)
        g.rows = {{kAccount, "", "", "US", "0", "H-none", "H-none", "MSFT", "1"}};
    else
        g.rows = {{kAccount, "", "US", "MSFT", "1", "L", "1", "1"}};
    g.extras.resize(1);
    return RequestBatch(c.type, c.sub, c.batchMode, {&Customer()}, {{"US"}}, &map);
}

// Whether the broker answered the call: a success, or a refusal of the
// broker's own (its codes begin with "E"), never a transport failure.
bool RouteAnswered(const Call& call) {
    return call.outcome == 1 || (!call.result.errCode.empty() && call.result.errCode[0] == 'E');
}

} // namespace

TEST_F(OverseasTest, EachRequestGoesToTheServerItBelongsTo) {
    const RouteCase cases[] = {
        {6, 1, "", "eXMultiOrder.aspx", kRouteStockTrade},
        {6, 2, "", "eXMultiCancelOrder.aspx", kRouteStockTrade},
        {6, 3, "", "eXMultiOrder.aspx", kRouteHKTrade},
        {6, 4, "", "eXMultiCancelOrder.aspx", kRouteHKTrade},
        {6, 5, "eHKStockInfo", "eHKStockInfo.aspx", kRouteStock},
        {6, 6, "eHKStockInfo", "eHKStockInfo.aspx", kRouteHK},
        {5, 15, nullptr, "eHKWithdraw.aspx", kRouteHK},
        {5, 16, nullptr, "eHKWithdrawCancel.aspx", kRouteHK},
        {5, 18, nullptr, "eHKQueryWithdraw.aspx", kRouteHKTrade},
        {5, 24, nullptr, "eHKQueryAll.aspx", kRouteHK},
        {5, 6, nullptr, "eHKTrans.aspx", kRouteHK},
        {5, 7, nullptr, "eHKRtPosition.aspx", kRouteHK},
        {5, 25, nullptr, "eHKRtPosition.aspx", kRouteHK},
    };
    for (const RouteCase& c : cases) {
        bool only[4] = {false, false, false, false};
        only[c.server] = true;
        ASSERT_EQ(Svc()->Init(RouteSetup(only).c_str()), 1);
        Call reached = RouteCall(c);
        EXPECT_TRUE(RouteAnswered(reached)) << c.type << "/" << c.sub << " " << reached.xml.str();

        bool others[4] = {true, true, true, true};
        others[c.server] = false;
        ASSERT_EQ(Svc()->Init(RouteSetup(others).c_str()), 1);
        Call missed = RouteCall(c);
        EXPECT_EQ(missed.outcome, 0) << c.type << "/" << c.sub;
        EXPECT_FALSE(RouteAnswered(missed)) << c.type << "/" << c.sub << " " << missed.xml.str();
    }
}

TEST_F(OverseasTest, BatchesOfTheOverseasServerUseTheOverseasPasswordLevel) {
    const bool all[4] = {true, true, true, true};
    struct Case {
        int stockLevel, hkLevel, sub;
        const char* page;
        bool hash;
    } cases[] = {
        {2, 0, 3, "eXMultiOrder.aspx", true},   {0, 2, 3, "eXMultiOrder.aspx", false},
        {0, 2, 1, "eXMultiOrder.aspx", true},   {2, 0, 1, "eXMultiOrder.aspx", false},
        {2, 1, 4, "eXMultiCancelOrder.aspx", true}, {1, 2, 2, "eXMultiCancelOrder.aspx", true},
        {1, 2, 4, "eXMultiCancelOrder.aspx", false},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Svc()->Init(RouteSetup(all, c.stockLevel, c.hkLevel).c_str()), 1);
        RouteCall({6, c.sub, "", c.page, kRouteStock});
        std::map<std::string, std::string> sent = Broker().LastParams(c.page);
        ASSERT_TRUE(sent.count("p0")) << c.sub;
        EXPECT_EQ(sent.count("u4") != 0, c.hash) << c.sub << " levels " << c.stockLevel << "/" << c.hkLevel;
    }
}
