/*
 * Supplies the pane tests with a colour scheme, a simulated quote service and a stock manager.
 * TestColorScheme answers the application's colour hook through a shared static pointer, so one
 * instance should live at a time. Quotes travel from the service's callback through
 * RelayQuoteToStockMgr, which unpacks the handle and passes code and record on to the stock
 * manager.
 */
#include "pane_test_env.h"

#include "common/stock/stockmgr.h"
#include "resources/ui.h"
#include "win32/wndtest.h"
#include "sim/quotemarket.h"

#include <gtest/gtest.h>

namespace sorvik::test {

namespace {

CColorSet*& CurrentScheme() {
    static CColorSet* scheme = nullptr;
    return scheme;
}

int AnswerScheme(CWnd*, CColorSet** out) {
    if (!CurrentScheme()) return 0;
    *out = CurrentScheme();
    return 1;
}

} // namespace

TestColorScheme::TestColorScheme(int preset) {
    win32ui::EnsureTestApplication();
    sorvik::res::InstallResourceLoaders();
    m_ok = CColorSet::LoadPresets(141) && m_scheme.SelectPreset(preset);
    m_saved = GetAppWndHooks();
    CurrentScheme() = &m_scheme;
    // Only the colour hook is replaced; the others stay as they were, and the destructor puts the
    // saved set back.
    CAppWndHooks hooks = m_saved;
    hooks.colorSetOfWindow = &AnswerScheme;
    SetAppWndHooks(hooks);
}

TestColorScheme::~TestColorScheme() {
    CurrentScheme() = nullptr;
    SetAppWndHooks(m_saved);
}

bool InitSimQuotes(uint64_t seed, int date, sim::Clock* clock, VDNotifyCallback relay, void* context) {
    // Exchange, clock and callback are in place before VDInit, so the service starts with them.
    sim::SetQuoteExchange(seed, date);
    VDSetClock(clock);
    VDSetNotifyCallback(relay, context);
    return VDInit(nullptr, "", "", "") && VDInitData("", "test", "TW");
}

bool ConnectSimQuotes(bool pump) {
    VDRTConnectInfo info;
    if (!VDRTConnect(&info)) return false;
    if (pump) VDPump();
    return true;
}

bool StartSimQuotes(uint64_t seed, int date, sim::Clock* clock, VDNotifyCallback relay, void* context) {
    return InitSimQuotes(seed, date, clock, relay, context) && ConnectSimQuotes();
}

void StopSimQuotes() {
    // The service ends while its callback and clock are still set; the clock belongs to the caller
    // and must outlive this call.
    VDFini();
    VDSetNotifyCallback(nullptr, nullptr);
    VDSetClock(nullptr);
}

void RelayQuoteToStockMgr(void*, UINT message, WPARAM kind, LPARAM handle) {
    if (message != WM_QUOTE_NOTIFY) return;
    void* rec = nullptr;
    int code = -1;
    if (!VDGetNotify(handle, &rec, &code, kind) || code == VDS_INVALID) return;
    RelayToStockMgr(WM_QUOTE_NOTIFY, static_cast<WPARAM>(code), reinterpret_cast<LPARAM>(rec));
}

void CopyQuoteNotice(UINT message, WPARAM kind, LPARAM handle, QuoteNotices* out) {
    if (message != WM_QUOTE_NOTIFY) return;
    void* rec = nullptr;
    int code = 0;
    if (!VDGetNotify(handle, &rec, &code, kind) || !rec) return;
    const auto* bytes = static_cast<const unsigned char*>(rec);
    // The bytes are copied so that a test can read the notice after the callback has returned.
    out->emplace_back(code, std::vector<unsigned char>(bytes, bytes + 512));
}

// Returns void because ASSERT_TRUE leaves the function on failure. `mgr` is assigned before the
// first assertion, so the caller's tear-down can still release it.
void StartStockMgr(CStockMgr*& mgr, CWnd* wnd, const char* folder) {
    mgr = new CStockMgr;
    g_pStockMgr = mgr;
    ASSERT_TRUE(mgr->CreateNotifyWnd(wnd));
    mgr->SetUserDataFolder(folder);
    ASSERT_TRUE(mgr->Init());
}

} // namespace sorvik::test
