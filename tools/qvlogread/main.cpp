// qvlogread: prints log files in clear.
//
//   qvlogread FILE...
//
// Plain files are printed as they are; enciphered files are opened with the
// log key of the user who runs the program ($SORVIK_HOME/qvlog.key, see
// qvlog/qvlogfile.h), so only the owner of the logs can read them.
#include "qvlog/qvlogfile.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

void Usage(FILE* to) {
    std::fprintf(to,
                 "usage: qvlogread FILE...\n"
                 "Prints each log file in clear, one entry per line. Enciphered logs are\n"
                 "read with this user's log key (%s).\n",
                 qvlog::KeyFilePath().c_str());
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        Usage(stderr);
        return 2;
    }
    int status = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-h") == 0 || std::strcmp(argv[i], "--help") == 0) {
            Usage(stdout);
            return 0;
        }
    }
    for (int i = 1; i < argc; ++i) {
        std::string text, error;
        bool ok = qvlog::ReadAllText(argv[i], text, &error);
        std::fwrite(text.data(), 1, text.size(), stdout);
        if (!ok) {
            std::fprintf(stderr, "qvlogread: %s\n", error.c_str());
            status = 1;
        }
    }
    std::fflush(stdout);
    return status;
}
