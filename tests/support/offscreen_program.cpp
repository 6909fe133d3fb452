/*
 * Runs the terminal's own AfxWinMain inside the test process and drives it from a timer. The
 * constructor prepares the environment and arguments, which must happen before Run;
 * WalkOnceLoggedIn stores the walk that WalkTimer later calls from the program's message loop. The
 * timer's state is static and is not reset, so a process gets one walk.
 */
#include "offscreen_program.h"

#include "app/framemgr/framemgr.h"
#include "app/managers/qvcmgr.h"
#include "app/simmarket/simmarket.h"
#include "common/base/appwnd.h"
#include "resources/ui.h"
#include "win32/app.h"
#include "win32/process.h"

#include <cstdlib>
#include <filesystem>
#include <utility>

namespace sorvik::test {

OffscreenProgram::OffscreenProgram(const TempHome& home) {
    const std::filesystem::path runtime = home.path() / "run";
    std::filesystem::create_directories(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    argc_ = CSimMarket::Get().TakeOptions(argc_, argv_, true);
    CSimMarket::Get().SetPicturePath("");
    sorvik::res::InstallResourceLoaders();
}

void OffscreenProgram::Run() {
    win32::SetCommandLine(argc_, argv_);
    AfxWinMain(argc_, argv_);
}

namespace {

std::function<void(bool)>& Walk() {
    static std::function<void(bool)> walk;
    return walk;
}

void CALLBACK WalkTimer(HWND, UINT, UINT_PTR id, DWORD) {
    static const DWORD start = ::GetTickCount();
    static DWORD loggedInAt = 0;
    static bool running = false;
    if (running) return;
    CFrameMgr* mgr = GetFrameMgr();
    const bool loggedIn = GetPrimaryConnState() == FRAMEMGR_LOGGED_IN && mgr && mgr->GetMainFrame(0);
    const DWORD now = ::GetTickCount();
    if (loggedIn && !loggedInAt) loggedInAt = now;
    // With login first seen at tick 10000 the walk starts at 13000 or later; without one it waits
    // until 90000 ms after the first tick.
    if (!(loggedInAt && now - loggedInAt >= 3000) && now - start < 90000) return;
    // Set before the walk, which may pump messages and let another tick in.
    running = true;
    ::KillTimer(nullptr, id);
    if (Walk()) Walk()(loggedIn);
    // Posted, so the close is handled after this callback returns.
    if (GetFrameMgr() && GetFrameMgr()->m_hWnd) GetFrameMgr()->PostMessage(WM_CLOSE);
}

} // namespace

void WalkOnceLoggedIn(std::function<void(bool loggedIn)> walk) {
    Walk() = std::move(walk);
    ::SetTimer(nullptr, 0, 250, &WalkTimer);
}

} // namespace sorvik::test
