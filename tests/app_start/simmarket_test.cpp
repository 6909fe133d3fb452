// The embedded simulated market: its command-line options, the session server
// it starts with the default user, and the login-server list naming it.
#include "app/loginserverlist.h"
#include "app/simmarket.h"
#include "futures_books.h"
#include "quote/simexchange.h"
#include "quote/vdapi.h"
#include "qvs/qvsapi.h"
#include "simbroker/broker.h"
#include "simsession/server.h"
#include "win32/files.h"

#include "test_home.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

struct OptionCase {
    std::vector<std::string> in;
    std::vector<std::string> out;
    bool enabled;
    bool firstPaint;
    const char* picture;  // "" when the default applies
};

const OptionCase kOptions[] = {
    {{"sorvikhld", "x", "tick", "2330.TW"}, {"sorvikhld", "x", "tick", "2330.TW"}, true, false, ""},
    {{"sorvikhld", "--no-sim", "x", "k", "2317.TW"}, {"sorvikhld", "x", "k", "2317.TW"}, false, false, ""},
    {{"sorvikhld", "--png", "/tmp/a.png", "x"}, {"sorvikhld", "x"}, true, false, "/tmp/a.png"},
    {{"sorvikhld", "--first-paint", "--offscreen"}, {"sorvikhld"}, true, true, ""},
    // A --png without a file is not an option: it stays for the shell command.
    {{"sorvikhld", "--png"}, {"sorvikhld", "--png"}, true, false, ""},
};

class SimMarketOptions : public ::testing::TestWithParam<OptionCase> {};

TEST_P(SimMarketOptions, TakesItsOwnOptionsOut) {
    const OptionCase& c = GetParam();
    std::vector<std::string> storage = c.in;
    std::vector<char*> argv;
    for (std::string& s : storage) argv.push_back(s.data());
    argv.push_back(nullptr);
    CSimMarket market;
    const int argc = market.TakeOptions(static_cast<int>(c.in.size()), argv.data());
    std::vector<std::string> out(argv.begin(), argv.begin() + argc);
    EXPECT_EQ(out, c.out);
    EXPECT_EQ(argv[static_cast<size_t>(argc)], nullptr);
    EXPECT_EQ(market.IsEnabled() != FALSE, c.enabled);
    EXPECT_EQ(market.IsFirstPaintRun() != FALSE, c.firstPaint);
    // Tests run offscreen: the picture goes to the given file or the default.
    EXPECT_TRUE(market.IsOffscreen());
    if (*c.picture) {
        EXPECT_STREQ(market.GetPicturePath(), c.picture);
    } else if (!c.firstPaint) {
        EXPECT_STREQ(market.GetPicturePath(), (win32::HomeFolder() + "/sorvikhld-main.png").c_str());
    }
}

INSTANTIATE_TEST_SUITE_P(Table, SimMarketOptions, ::testing::ValuesIn(kOptions));

TEST(SimMarket, StartsTheServerWithTheDefaultUserAndNamesItInTheServerList) {
    sorvik::test::TempHome home;
    std::string firstPassword;
    CString firstUser;
    for (int start = 0; start < 2; ++start) {
        CSimMarket market;
        CString error;
        ASSERT_TRUE(market.Start(&error)) << error.GetString();
        ASSERT_TRUE(market.IsRunning());
        const CString address = market.GetServerAddress();
        EXPECT_EQ(address.Find("127.0.0.1:"), 0) << address.GetString();

        // The password lives only in the user's 0600 file.
        const std::string userFile = simsession::DefaultUserFile();
        struct stat st {};
        ASSERT_EQ(::stat(userFile.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        const std::string userDir = userFile.substr(0, userFile.rfind('/'));
        ASSERT_EQ(::stat(userDir.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u) << "nobody else may look into the folder, even while the file is written";
        std::string id, password;
        ASSERT_TRUE(simsession::ReadDefaultUser(userFile, &id, &password));
        EXPECT_STREQ(market.GetDefaultUserId(), id.c_str());
        EXPECT_GE(password.size(), 12u);

        // The login-server list reads back one primary server: this one.
        CLoginServerList list(win32::HomeProgramFolder().c_str());
        ASSERT_TRUE(list.ReadFile((win32::HomeProgramFolder() + "/Qvs.cfg").c_str()));
        ASSERT_EQ(list.GetCount(), 1);
        EXPECT_STREQ(list.GetAt(0).Host, address);
        EXPECT_STREQ(list.GetAt(0).Path, "qvssvr");
        EXPECT_EQ(list.GetAt(0).Backup, 0);
        std::string cfg;
        ASSERT_TRUE(win32::ReadWholeFile(win32::HomeProgramFolder() + "/Qvs.cfg", cfg));
        EXPECT_EQ(cfg.find(password), std::string::npos);

        // A later start keeps the user made at the first.
        if (start == 0) {
            firstPassword = password;
            firstUser = market.GetDefaultUserId();
        } else {
            EXPECT_EQ(password, firstPassword);
            EXPECT_STREQ(market.GetDefaultUserId(), firstUser);
        }
        market.Stop();
        EXPECT_FALSE(market.IsRunning());
        EXPECT_TRUE(market.GetServerAddress().IsEmpty());
    }
}

// A start takes the port of the last one when it is free, and then leaves
// the login-server list as it is; when the port is taken it takes another
// and writes the list again.
TEST(SimMarket, TakesTheListedPortAgainWhenFree) {
    sorvik::test::TempHome home;
    const std::string listPath = win32::HomeProgramFolder() + "/Qvs.cfg";
    auto inode = [&] {
        struct stat st {};
        EXPECT_EQ(::stat(listPath.c_str(), &st), 0);
        return st.st_ino;
    };
    CString error;
    CSimMarket first;
    ASSERT_TRUE(first.Start(&error)) << error.GetString();
    const CString address = first.GetServerAddress();
    const ino_t written = inode();
    first.Stop();

    CSimMarket again;
    ASSERT_TRUE(again.Start(&error)) << error.GetString();
    EXPECT_STREQ(again.GetServerAddress(), address);
    EXPECT_EQ(inode(), written);

    // The port is in use (by the running one): another, named in the list.
    CSimMarket other;
    ASSERT_TRUE(other.Start(&error)) << error.GetString();
    EXPECT_STRNE(other.GetServerAddress(), address);
    CLoginServerList list(win32::HomeProgramFolder().c_str());
    ASSERT_TRUE(list.ReadFile(listPath.c_str()));
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_STREQ(list.GetAt(0).Host, other.GetServerAddress());
    other.Stop();
    again.Stop();
}

// The program's start lists every futures and option contract of the quote
// service's exchange in the simulated broker, by the trade ids orders send,
// so an order on a TXO contract of the option chain is taken; a start again
// lists nothing new.
TEST(SimMarket, TheBrokerTakesOrdersOnTheExchangesFuturesAndOptions) {
    sorvik::test::TempHome home;
    if (!VDGetSimExchange()) {
        ASSERT_TRUE(VDInit(nullptr, "", "", ""));
        ASSERT_TRUE(VDInitData("", "test", "TW"));
    }
    const std::vector<sim::FuturesContract> listed = CSimMarket::ExchangeContracts();
    auto find = [&](const std::string& id) {
        return std::find_if(listed.begin(), listed.end(),
                            [&](const sim::FuturesContract& c) { return c.commId == id; });
    };
    // The continuous months trade as month contracts that are listed.
    for (const char* month : {"TX00.TF", "TX01.TF", "MTX00.TF"}) {
        char code[20] = {};
        ASSERT_TRUE(VDGetTradeID(month, code, sizeof code)) << month;
        auto it = find(code);
        ASSERT_NE(it, listed.end()) << code;
        EXPECT_EQ(it->productType, "0");
        EXPECT_EQ(it->marginCents, it->multiplier * 92000) << code;
        EXPECT_EQ(it->keepCents, it->multiplier * 70500) << code;
    }
    size_t options = 0;
    const sim::FuturesContract* call = nullptr;
    for (const sim::FuturesContract& c : listed) {
        SCOPED_TRACE(c.commId);
        // Every contract is the trade id of a symbol of the quote service.
        char code[20] = {};
        ASSERT_TRUE(VDGetTradeID((c.commId + ".TF").c_str(), code, sizeof code));
        EXPECT_EQ(c.commId, code);
        EXPECT_GT(c.refPrice, 0);
        EXPECT_FALSE(c.name.empty());
        if (c.productType == "1") {
            ++options;
            EXPECT_EQ(c.multiplier, 50);
            EXPECT_EQ(c.marginCents, 3500000);
            EXPECT_EQ(c.keepCents, 2700000);
            const std::string strike = std::to_string(std::stoi(c.commId.substr(3, 5)));
            EXPECT_NE(c.longName.find(" " + strike + " "), std::string::npos) << c.longName;
            if (!call && c.commId.rfind("TXO", 0) == 0 && c.longName.find("買權") != std::string::npos) call = &c;
        }
    }
    EXPECT_GT(options, 200u) << "the near month's ladder of strikes, calls and puts";
    ASSERT_TRUE(call);

    CString error;
    size_t books = 0;
    for (int start = 0; start < 2; ++start) {
        CSimMarket market;
        ASSERT_TRUE(market.Start(&error)) << error.GetString();
        EXPECT_FALSE(market.GetBroker());
        market.PrepareLogin();
        ASSERT_TRUE(market.GetBroker());
        sim::futures::FuturesBooks futures(market.GetBroker()->Store());
        const std::vector<sim::futures::Contract> held = futures.Contracts();
        if (start == 0) {
            books = held.size();
            EXPECT_GE(books, listed.size() + 7) << "the broker's own contracts stay";
        } else {
            EXPECT_EQ(held.size(), books);
        }
        const std::optional<sim::futures::Contract> got = futures.FindContract(call->commId);
        ASSERT_TRUE(got);
        EXPECT_EQ(got->refPrice, call->refPrice);
        EXPECT_EQ(got->name, call->name);
        if (start == 0) {
            // A limit buy at the reference price fills at once.
            sim::futures::FuturesBooks::NewOrder order;
            order.accountId = "F900001";
            order.productType = "1";
            order.commId = call->commId;
            order.side = "B";
            order.priceType = "L";
            order.price = sim::futures::PriceText(call->refPrice);
            order.quantity = "1";
            order.offset = "0";
            order.cond = "R";
            order.orderType = "0";
            sim::futures::Order placed;
            const sim::futures::Outcome outcome = futures.PlaceOrder(order, &placed);
            ASSERT_TRUE(outcome.ok()) << outcome.code << " " << outcome.message;
            EXPECT_EQ(placed.state, sim::futures::kStateFilled);
            EXPECT_EQ(placed.commName, call->name);
        }
        market.Stop();
    }
}

TEST(SimMarket, SilentLoginNeedsTheRunningMarket) {
    CSimMarket market;
    EXPECT_FALSE(market.StartSilentLogin());
}

} // namespace
