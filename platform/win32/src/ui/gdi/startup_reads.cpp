// Reads done on threads of their own while the program starts, so that the
// user-interface thread finds their results ready.
//
// The fonts' configuration (fontconfig's files and its caches of the
// installed fonts) is read from the program's start, while Qt and the
// program come up: it is the largest single step of a first text, and
// nothing needs it before the first font or picture is made. fontconfig
// keeps one configuration per process, set once: a second reader that starts
// before the first has finished reads the whole configuration again and
// throws its copy away. So whoever is about to make the first font (the GDI
// fonts, pictures that may hold text) waits for the reader instead, or reads
// the configuration itself when the reader's thread has not started yet (as
// on a busy machine). Code that does not wait still works; it may only read
// the files twice.
//
// Other reads (pictures decoded ahead, handles.cpp) run on threads kept here
// too, so that the program's end joins every one of them.
#include "gdi/gdi_internal.h"
#include "win32/prefetch.h"

#include <fontconfig/fontconfig.h>

#include <condition_variable>
#include <system_error>
#include <thread>

namespace win32::gdi::detail {

namespace {

struct StartupReads {
    std::mutex mu;
    std::condition_variable done;
    std::atomic<bool> readingConfig{false};
    bool configStarted = false;
    // Taken by whoever reads the configuration: the thread, or the first
    // that waits for it while the thread has not started yet.
    std::atomic<bool> configClaimed{false};
    std::vector<std::thread> threads;
};

StartupReads& Reads() {
    static StartupReads* reads = new StartupReads;  // lives for the whole process
    return *reads;
}

// Reads the fonts' configuration and wakes whoever waits for it.
void ReadFontConfig(StartupReads& r) {
    FcInit();
    {
        std::lock_guard<std::mutex> lock(r.mu);
        r.readingConfig.store(false, std::memory_order_release);
    }
    r.done.notify_all();
}

} // namespace

bool RunStartupRead(std::function<void()> read) {
    StartupReads& r = Reads();
    std::lock_guard<std::mutex> lock(r.mu);
    try {
        r.threads.emplace_back(std::move(read));
        return true;
    } catch (const std::system_error&) {
        return false;  // no thread to spare: the caller does without
    }
}

void StartFontConfigRead() {
    StartupReads& r = Reads();
    {
        std::lock_guard<std::mutex> lock(r.mu);
        if (r.configStarted) return;
        r.configStarted = true;
        r.readingConfig.store(true, std::memory_order_release);
    }
    const bool started = RunStartupRead([&r] {
        if (!r.configClaimed.exchange(true)) ReadFontConfig(r);
    });
    if (!started) {
        // The first font reads the configuration itself.
        std::lock_guard<std::mutex> lock(r.mu);
        r.readingConfig.store(false, std::memory_order_release);
    }
}

void AwaitFontConfig() {
    StartupReads& r = Reads();
    if (!r.readingConfig.load(std::memory_order_acquire)) return;
    // Read here rather than waited for when the thread has not started.
    if (!r.configClaimed.exchange(true)) return ReadFontConfig(r);
    std::unique_lock<std::mutex> lock(r.mu);
    r.done.wait(lock, [&r] { return !r.readingConfig.load(std::memory_order_acquire); });
}

void EndStartupReads() {
    StartupReads& r = Reads();
    std::vector<std::thread> threads;
    {
        std::lock_guard<std::mutex> lock(r.mu);
        threads.swap(r.threads);
    }
    for (std::thread& t : threads) t.join();
}

} // namespace win32::gdi::detail

void win32::EndStartupReads() { win32::gdi::detail::EndStartupReads(); }

bool win32::RunStartupRead(std::function<void()> read) {
    return win32::gdi::detail::RunStartupRead(std::move(read));
}
