#pragma once
// Set-up shared by the tests of panes on the simulated market.
//
// TestColorScheme: while it lives, every test window takes one colour scheme
// (a preset of the program's colour resource) through the application's
// scheme hook; the hooks as they were come back when it goes.
//
// StartSimQuotes: the quote service on the simulated exchange, driven by a
// test clock, its notifications handed to `relay` (with `context`).
#include "app/startup/appwnd.h"
#include "common/colorset.h"
#include "quote/vdapi.h"
#include "resources/ui.h"
#include "win32/wndtest.h"

namespace sorvik::test {

class TestColorScheme {
public:
    explicit TestColorScheme(int preset = 0) {
        win32ui::EnsureTestApplication();
        sorvik::res::InstallResourceLoaders();
        m_ok = CColorSet::LoadPresets(141) && m_scheme.SelectPreset(preset);
        m_saved = GetAppWndHooks();
        Current() = &m_scheme;
        CAppWndHooks hooks = m_saved;
        hooks.colorSetOfWindow = &Answer;
        SetAppWndHooks(hooks);
    }
    ~TestColorScheme() {
        Current() = nullptr;
        SetAppWndHooks(m_saved);
    }
    TestColorScheme(const TestColorScheme&) = delete;
    TestColorScheme& operator=(const TestColorScheme&) = delete;

    bool ok() const { return m_ok; }
    CColorSet* get() { return &m_scheme; }

private:
    static CColorSet*& Current() {
        static CColorSet* scheme = nullptr;
        return scheme;
    }
    static int Answer(CWnd*, CColorSet** out) {
        if (!Current()) return 0;
        *out = Current();
        return 1;
    }

    CColorSet m_scheme;
    CAppWndHooks m_saved;
    bool m_ok = false;
};

// Starts the quote service; false when a step fails. VDFini ends it.
inline bool StartSimQuotes(uint64_t seed, int date, sim::Clock* clock, VDNotifyCallback relay, void* context) {
    VDSetSimulation(seed, date);
    VDSetClock(clock);
    VDSetNotifyCallback(relay, context);
    if (!VDInit(nullptr, "", "", "") || !VDInitData("", "test", "TW")) return false;
    VDRTConnectInfo info;
    if (!VDRTConnect(&info)) return false;
    VDPump();
    return true;
}

} // namespace sorvik::test
