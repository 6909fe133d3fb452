// The whole terminal run inside a test process, offscreen on the simulated
// market, as sorvikhld starts: the test prepares the run, installs its
// responders, arms its walk from the application's InitInstance, and runs.
#pragma once

#include "test_home.h"

#include <functional>
#include <string>

namespace sorvik::test {

class OffscreenProgram {
public:
    // A runtime folder of its own in `home` (the single-instance rendezvous
    // lives there, which keeps other copies of the terminal out of the run),
    // the simulated market's options taken, no picture (the walk closes the
    // program), the resources' loaders installed.
    explicit OffscreenProgram(const TempHome& home);
    OffscreenProgram(const OffscreenProgram&) = delete;
    OffscreenProgram& operator=(const OffscreenProgram&) = delete;

    // Runs the program to its end.
    void Run();

private:
    std::string prog_ = "sorvikhld", offscreen_ = "--offscreen";
    char* argv_[3] = {prog_.data(), offscreen_.data(), nullptr};
    int argc_ = 2;
};

// Called from the application's InitInstance: once the default user is
// logged in and the main frame has had three seconds to settle (or after
// 90 seconds, logged in or not), `walk` runs once with whether the login
// came, and the program is then closed.
void WalkOnceLoggedIn(std::function<void(bool loggedIn)> walk);

} // namespace sorvik::test
