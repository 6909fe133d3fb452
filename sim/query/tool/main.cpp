// sorvik-simservices: runs the simulated message server and account-query
// server on 127.0.0.1 over the simulated broker's books until interrupted.
//
//   sorvik-simservices [--db FILE] [--notice-port N] [--query-port N] [--auth-key-file FILE]
//                      [--set-query-password QUERY_ID]
//
// The books are the broker's database file (sorvik-simbroker --db FILE).
// --set-query-password reads the new password from standard input (one line)
// and exits. --auth-key-file names a file whose first line is the key that
// message channels must present (none: any key). Prints the two addresses.
#include "simbroker/store.h"
#include "simnotice/notice_server.h"
#include "simquery/query_server.h"
#include "win32/files.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <unistd.h>

namespace {
volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }
} // namespace

int main(int argc, char** argv) {
    win32::MakeFilesOwnerOnly();  // the data folder holds account data
    std::string db = "simbroker.db", keyFile, passwordFor;
    int noticePort = 0, queryPort = 0;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--db") && i + 1 < argc) {
            db = argv[++i];
        } else if (!std::strcmp(argv[i], "--notice-port") && i + 1 < argc) {
            noticePort = std::atoi(argv[++i]);
        } else if (!std::strcmp(argv[i], "--query-port") && i + 1 < argc) {
            queryPort = std::atoi(argv[++i]);
        } else if (!std::strcmp(argv[i], "--auth-key-file") && i + 1 < argc) {
            keyFile = argv[++i];
        } else if (!std::strcmp(argv[i], "--set-query-password") && i + 1 < argc) {
            passwordFor = argv[++i];
        } else {
            std::fprintf(stderr,
                         "usage: %s [--db FILE] [--notice-port N] [--query-port N] [--auth-key-file FILE] "
                         "[--set-query-password QUERY_ID]\n",
                         argv[0]);
            return 2;
        }
    }
    sim::BrokerStore books;
    std::string error;
    if (!books.Open(db, &error)) {
        std::fprintf(stderr, "cannot open the books %s: %s\n", db.c_str(), error.c_str());
        return 1;
    }
    sim::NoticeOptions no;
    no.port = noticePort;
    no.books = &books;
    no.verifiedStreamsOnly = true;
    if (!keyFile.empty()) {
        std::ifstream in(keyFile);
        if (!std::getline(in, no.authKey) || no.authKey.empty()) {
            std::fprintf(stderr, "no key in %s\n", keyFile.c_str());
            return 1;
        }
    }
    sim::NoticeServer notices(no);
    sim::QueryOptions qo;
    qo.port = queryPort;
    qo.books = &books;
    qo.notices = &notices;
    sim::QueryServer query(qo);
    if (!passwordFor.empty()) {
        std::string password;
        std::getline(std::cin, password);
        bool ok = query.SetQueryPassword(passwordFor, password);
        std::fill(password.begin(), password.end(), '\0');
        if (!ok) {
            std::fprintf(stderr, "cannot set the query password of %s (an account of the books, at most 10 "
                                 "characters)\n", passwordFor.c_str());
            return 1;
        }
        return 0;
    }
    if (!notices.Start(&error) || !query.Start(&error)) {
        std::fprintf(stderr, "cannot start: %s\n", error.c_str());
        return 1;
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    std::printf("messages 127.0.0.1:%d\nqueries %s\\TDS\n", notices.Port(), query.Host().c_str());
    std::fflush(stdout);
    while (!g_stop)
        ::pause();
    query.Stop();
    notices.Stop();
    return 0;
}
