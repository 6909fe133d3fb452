// Thread message hooks: WH_CALLWNDPROC and WH_CALLWNDPROCRET see every
// message sent to a window of the hooked thread, before and after its window
// procedure. The newest hook is called first; it passes the message on with
// CallNextHookEx (a hook that does not call it ends the chain). WH_KEYBOARD
// sees each key of the keyboard before the focused window gets it.
#include "core/wndcore.h"
#include "win32/winerror.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

namespace win32ui {

namespace {

struct Hook {
    HHOOK id;
    int kind;
    HOOKPROC proc;
    DWORD thread;
};

std::mutex& HookLock() {
    static auto* m = new std::mutex;
    return *m;
}
std::vector<Hook>& Hooks() {
    static auto* v = new std::vector<Hook>;
    return *v;
}
std::atomic<uintptr_t> g_nextHook{1};

// The chain being run on this thread (for CallNextHookEx).
struct Chain {
    std::vector<HOOKPROC> procs;
    size_t at = 0;
};
thread_local std::vector<Chain*> t_chains;

std::vector<HOOKPROC> HooksFor(int kind, DWORD thread) {
    std::vector<HOOKPROC> out;
    std::lock_guard lk(HookLock());
    const auto& hs = Hooks();
    for (auto it = hs.rbegin(); it != hs.rend(); ++it)
        if (it->kind == kind && it->thread == thread) out.push_back(it->proc);
    return out;
}

LRESULT RunChain(int kind, WPARAM wParam, LPARAM lParam) {
    std::vector<HOOKPROC> procs = HooksFor(kind, CurrentThreadId());
    if (procs.empty()) return 0;
    Chain chain{std::move(procs), 0};
    t_chains.push_back(&chain);
    LRESULT result = 0;
    try {
        result = chain.procs[0](HC_ACTION, wParam, lParam);
    } catch (...) {
        t_chains.pop_back();
        throw;
    }
    t_chains.pop_back();
    return result;
}

std::atomic<int> g_keyboardHookCount{0};

} // namespace

std::atomic<int> g_sendHookCount{0};

void RunSendHooksBefore(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (g_sendHookCount.load(std::memory_order_relaxed) == 0) return;
    CWPSTRUCT cwp{lp, wp, msg, h};
    RunChain(WH_CALLWNDPROC, 0, reinterpret_cast<LPARAM>(&cwp));
}

void RunSendHooksAfter(HWND h, UINT msg, WPARAM wp, LPARAM lp, LRESULT result) {
    if (g_sendHookCount.load(std::memory_order_relaxed) == 0) return;
    CWPRETSTRUCT ret{result, lp, wp, msg, h};
    RunChain(WH_CALLWNDPROCRET, 0, reinterpret_cast<LPARAM>(&ret));
}

bool RunKeyboardHooks(UINT vk, LPARAM flags) {
    if (g_keyboardHookCount.load(std::memory_order_relaxed) == 0) return false;
    return RunChain(WH_KEYBOARD, vk, flags) != 0;
}

} // namespace win32ui

using namespace win32ui;

HHOOK SetWindowsHookEx(int idHook, HOOKPROC lpfn, HINSTANCE, DWORD dwThreadId) {
    if (!lpfn || (idHook != WH_CALLWNDPROC && idHook != WH_CALLWNDPROCRET && idHook != WH_KEYBOARD)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto id = reinterpret_cast<HHOOK>(g_nextHook.fetch_add(1));
    {
        std::lock_guard lk(HookLock());
        Hooks().push_back(Hook{id, idHook, lpfn, dwThreadId ? dwThreadId : CurrentThreadId()});
    }
    (idHook == WH_KEYBOARD ? g_keyboardHookCount : g_sendHookCount).fetch_add(1);
    return id;
}

BOOL UnhookWindowsHookEx(HHOOK hhk) {
    std::lock_guard lk(HookLock());
    auto& hs = Hooks();
    auto it = std::find_if(hs.begin(), hs.end(), [hhk](const Hook& h) { return h.id == hhk; });
    if (it == hs.end()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    (it->kind == WH_KEYBOARD ? g_keyboardHookCount : g_sendHookCount).fetch_sub(1);
    hs.erase(it);
    return TRUE;
}

LRESULT CallNextHookEx(HHOOK, int nCode, WPARAM wParam, LPARAM lParam) {
    if (t_chains.empty()) return 0;
    Chain* c = t_chains.back();
    if (c->at + 1 >= c->procs.size()) return 0;
    ++c->at;
    return c->procs[c->at](nCode, wParam, lParam);
}
