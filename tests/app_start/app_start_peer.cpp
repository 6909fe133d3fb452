// A second instance for the tests: hands its command line to the running
// frame manager and ends.
//   app_start_peer forward ARG...   sends "ShellCmd:" + the joined arguments
//   app_start_peer new              asks for another main frame
// Exit code 0 when the running instance was reached, 3 when none was found,
// 2 for a bad call.
#include "app/framemgr/framemgr.h"
#include "win32/ipc.h"

#include <cstring>
#include <string>

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    if (!std::strcmp(argv[1], "new")) return RequestNewMainFrame() ? 0 : 3;
    if (!std::strcmp(argv[1], "forward")) {
        // The arguments after the mode stand for those after the program path.
        const std::string joined = win32::ipc::JoinArguments(argc - 1, argv + 1);
        return ForwardShellCommand(joined.c_str()) ? 0 : 3;
    }
    return 2;
}
