// sorvik-simbroker: runs the simulated broker on 127.0.0.1 until interrupted.
//
//   sorvik-simbroker [--port N] [--db FILE] [--web-trade] [--add-user LOGIN PASSWORD ACCOUNT MARKET NAME]
//
// Prints the set-up text for the trading-service library. The shared secrets
// file of the home folder is created on first start.
#include "simbroker/broker.h"
#include "win32/files.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {
volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }
} // namespace

int main(int argc, char** argv) {
    win32::MakeFilesOwnerOnly();  // the data folder holds account data
    sim::BrokerOptions options;
    options.dbPath = "simbroker.db";
    struct NewUser {
        std::string login, password, account, market, name;
    };
    std::vector<NewUser> users;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--port") && i + 1 < argc) {
            options.port = static_cast<std::uint16_t>(std::atoi(argv[++i]));
        } else if (!std::strcmp(argv[i], "--db") && i + 1 < argc) {
            options.dbPath = argv[++i];
        } else if (!std::strcmp(argv[i], "--web-trade")) {
            options.webTrading = true;
        } else if (!std::strcmp(argv[i], "--add-user") && i + 5 < argc) {
            users.push_back({argv[i + 1], argv[i + 2], argv[i + 3], argv[i + 4], argv[i + 5]});
            i += 5;
        } else {
            std::fprintf(stderr,
                         "usage: %s [--port N] [--db FILE] [--web-trade] [--add-user LOGIN PASSWORD ACCOUNT MARKET NAME]\n",
                         argv[0]);
            return 2;
        }
    }
    sim::SimBroker broker(options);
    std::string error;
    if (!broker.Start(&error)) {
        std::fprintf(stderr, "cannot start: %s\n", error.c_str());
        return 1;
    }
    for (const auto& u : users) {
        if (!broker.Store().AddUser(u.login, u.password, u.name) ||
            !broker.Store().AddAccount({u.account, u.login, u.market, u.name})) {
            std::fprintf(stderr, "cannot add user %s: %s\n", u.login.c_str(), broker.Store().LastError().c_str());
            return 1;
        }
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    std::printf("%s\n", broker.SetupXml().c_str());
    std::fflush(stdout);
    while (!g_stop)
        ::pause();
    broker.Stop();
    return 0;
}
