#pragma once
// Raw loopback peers of the simulated servers: whole frames in and out, the
// process's thread count and resident memory, strangers' connections that
// only open, only say hello or trickle it, for the tests of their limits.
#include "qvnotice/msgwire.h"

#include <cerrno>
#include <dirent.h>
#include <fstream>
#include <memory>
#include <string>
#include <sys/socket.h>
#include <vector>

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

// Connections of strangers on a server: half only open, half only say hello,
// and some trickle their hello a byte at a time.
struct Strangers {
    std::vector<std::unique_ptr<qvmsg::Link>> idle;
    std::vector<std::unique_ptr<qvmsg::Link>> trickling;
    std::vector<std::size_t> sent;  // bytes of the hello each trickler has sent
    std::string hello;

    void Open(const qvmsg::Frame& helloFrame, int port, int idleCount, int tricklingCount) {
        hello = qvmsg::EncodeFrame(helloFrame);
        for (int i = 0; i < idleCount; ++i) {
            auto link = Connect(port);
            qvmsg::Frame answer;
            if (link && i % 2 && link->Send(helloFrame))
                link->Read(answer, 5000);
            if (link)
                idle.push_back(std::move(link));
        }
        for (int i = 0; i < tricklingCount; ++i)
            if (auto link = Connect(port); link && link->SendBytes(hello.substr(0, 1))) {
                trickling.push_back(std::move(link));
                sent.push_back(1);
            }
    }
    // One more byte from each trickler still open; how many are.
    int Trickle() {
        int open = 0;
        for (std::size_t i = 0; i < trickling.size(); ++i) {
            if (!trickling[i])
                continue;
            char b[256];
            ssize_t got;
            while ((got = ::recv(trickling[i]->Fd(), b, sizeof b, MSG_DONTWAIT)) > 0) {
            }
            const bool ended = got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
            // the hello's last byte is never sent
            if (ended || (sent[i] + 1 < hello.size() && !trickling[i]->SendBytes(hello.substr(sent[i]++, 1)))) {
                trickling[i].reset();
                continue;
            }
            ++open;
        }
        return open;
    }
};

} // namespace rawpeer
