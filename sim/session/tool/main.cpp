// sorvik-simsession: runs the simulated session server on 127.0.0.1 until
// interrupted.
//
//   sorvik-simsession [--port N (7450)] [--db FILE] [--name NAME]
//                     [--add-user ID PASSWORD NAME] [--lock ID] [--unlock ID]
//
// On first start the store gets a server group, the trading date and the
// default user, whose password is written to <home>/simsession/default-user.ini
// (mode 0600). Prints "listening on 127.0.0.1:<port>".
#include "simsession/server.h"
#include "win32/files.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {
volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }
} // namespace

int main(int argc, char** argv) {
    win32::MakeFilesOwnerOnly();  // the data folder holds account data
    simsession::Options options;
    options.dbPath = win32::HomeFolder() + "/simsession/session.db";
    options.port = 7450;  // the session library's port when a host names none
    struct NewUser {
        std::string id, password, name;
    };
    std::vector<NewUser> users;
    std::vector<std::pair<std::string, bool>> locks;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--port") && i + 1 < argc) {
            options.port = std::atoi(argv[++i]);
        } else if (!std::strcmp(argv[i], "--db") && i + 1 < argc) {
            options.dbPath = argv[++i];
        } else if (!std::strcmp(argv[i], "--name") && i + 1 < argc) {
            options.name = argv[++i];
        } else if (!std::strcmp(argv[i], "--add-user") && i + 3 < argc) {
            users.push_back({argv[i + 1], argv[i + 2], argv[i + 3]});
            i += 3;
        } else if ((!std::strcmp(argv[i], "--lock") || !std::strcmp(argv[i], "--unlock")) && i + 1 < argc) {
            locks.emplace_back(argv[i + 1], !std::strcmp(argv[i], "--lock"));
            ++i;
        } else {
            std::fprintf(stderr,
                         "usage: %s [--port N] [--db FILE] [--name NAME] [--add-user ID PASSWORD NAME] "
                         "[--lock ID] [--unlock ID]\n",
                         argv[0]);
            return 2;
        }
    }
    std::string error;
    std::string dir = options.dbPath.substr(0, options.dbPath.rfind('/'));
    if (options.dbPath.find('/') != std::string::npos && !win32::CreateFolders(dir, &error)) {
        std::fprintf(stderr, "cannot create %s: %s\n", dir.c_str(), error.c_str());
        return 1;
    }
    simsession::Server server(options);
    if (!server.Start(&error)) {
        std::fprintf(stderr, "cannot start: %s\n", error.c_str());
        return 1;
    }
    if (simsession::SeedDefaults(server.GetStore(), simsession::DefaultUserFile(), &error).empty()) {
        std::fprintf(stderr, "cannot set up the default user: %s\n", error.c_str());
        return 1;
    }
    for (const auto& u : users)
        if (!server.GetStore().AddUser(u.id, u.password, u.name)) {
            std::fprintf(stderr, "cannot add user %s: %s\n", u.id.c_str(), server.GetStore().LastError().c_str());
            return 1;
        }
    for (const auto& [id, lock] : locks)
        if (!server.GetStore().SetLocked(id, lock)) {
            std::fprintf(stderr, "no user %s\n", id.c_str());
            return 1;
        }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    std::printf("listening on %s\n", server.Address().c_str());
    std::fflush(stdout);
    while (!g_stop)
        pause();
    server.Stop();
    return 0;
}
