#pragma once
// Raw loopback peers of the simulated servers: whole frames in and out, the
// process's thread count and resident memory, for the tests of their limits.
#include "qvnotice/msgwire.h"

#include <dirent.h>
#include <fstream>
#include <memory>
#include <string>

namespace rawpeer {

inline int ThreadCount() {
    int n = 0;
    if (DIR* d = ::opendir("/proc/self/task")) {
        while (dirent* e = ::readdir(d))
            n += e->d_name[0] != '.';
        ::closedir(d);
    }
    return n;
}

inline long ResidentKiB() {
    std::ifstream in("/proc/self/status");
    std::string key;
    long value = 0;
    while (in >> key) {
        if (key == "VmRSS:") {
            in >> value;
            return value;
        }
        in.ignore(4096, '\n');
    }
    return 0;
}

inline std::unique_ptr<qvmsg::Link> Connect(int port) {
    auto link = std::make_unique<qvmsg::Link>();
    if (!link->Connect("127.0.0.1", port, 3000))
        return nullptr;
    return link;
}

// Whether the server ends the connection (within a bounded wait), reading
// past any frames it sends first.
inline bool ClosedByServer(qvmsg::Link& link, int ms = 5000) {
    for (int frames = 0; frames < 64; ++frames) {
        qvmsg::Frame f;
        std::string error;
        bool timedOut = false;
        if (link.Read(f, ms, &error, &timedOut))
            continue;
        return !timedOut;
    }
    return false;
}

} // namespace rawpeer
