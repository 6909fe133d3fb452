#pragma once
// Set-up shared by the tests of panes on the simulated market.
//
// TestColorScheme: while it lives, every test window takes one colour scheme
// (a preset of the program's colour resource) through the application's
// scheme hook; the hooks as they were come back when it goes.
//
// The quote service on the simulated exchange, driven by a test clock, its
// notifications handed to a callback: InitSimQuotes starts it,
// ConnectSimQuotes connects it, StartSimQuotes does both and StopSimQuotes
// ends it. RelayQuoteToStockMgr is the callback that hands every
// notification to the stock manager as the quote manager relays it (record
// read with VDGetNotify, then message 1124), and StartStockMgr starts the
// program's stock manager. CopyQuoteNotice keeps a copy of a notification's
// record (its code and 512 bytes) for a test that hands it on after a pump.
#include "common/base/appwnd.h"
#include "common/paint/colorset.h"
#include "quote/vdapi.h"
#include "resources/ui.h"
#include "win32/wndtest.h"

#include <cstdint>
#include <utility>
#include <vector>

class CStockMgr;
class CWnd;

namespace sorvik::test {

// The listing date of the simulated market the pane tests run on (a Wednesday).
inline constexpr int kSimDate = 20240605;

class TestColorScheme {
public:
    explicit TestColorScheme(int preset = 0);
    ~TestColorScheme();
    TestColorScheme(const TestColorScheme&) = delete;
    TestColorScheme& operator=(const TestColorScheme&) = delete;

    bool ok() const { return m_ok; }
    CColorSet* get() { return &m_scheme; }

private:
    CColorSet m_scheme;
    CAppWndHooks m_saved;
    bool m_ok = false;
};

// Starts the quote service on the market of `seed` listed on `date`, without
// connecting it; false when a step fails. VDFini ends it.
bool InitSimQuotes(uint64_t seed, int date, market::Clock* clock, VDNotifyCallback relay, void* context);
// Connects the started service; with `pump`, delivers what connecting brings.
bool ConnectSimQuotes(bool pump = true);
// InitSimQuotes, then ConnectSimQuotes.
bool StartSimQuotes(uint64_t seed, int date, market::Clock* clock, VDNotifyCallback relay, void* context);
// Ends the service and lets go of its clock and callback.
void StopSimQuotes();

// A quote-service callback handing each notification to the stock manager.
void RelayQuoteToStockMgr(void* context, UINT message, WPARAM kind, LPARAM handle);

// Makes a stock manager the program's (g_pStockMgr), with its notify window
// on `wnd` and the user files of `folder`, and starts it. `mgr` holds it from
// the first step, so that a tear-down ends it when a later step fails (a
// fatal failure then).
void StartStockMgr(CStockMgr*& mgr, CWnd* wnd, const char* folder);

// Notifications copied as they arrived: code and record.
using QuoteNotices = std::vector<std::pair<int, std::vector<unsigned char>>>;
// Appends the record of a quote notification (other messages are ignored).
void CopyQuoteNotice(UINT message, WPARAM kind, LPARAM handle, QuoteNotices* out);

} // namespace sorvik::test
