/*
 * Drives a real chart window from a simulated market whose clock the tests advance by hand. The
 * market is opened first, then the chart is created, since creation loads from the pane's key and
 * settings. The quote callback only queues kind and handle in `notes`; `Run` later resolves them
 * into records for the key and the chart.
 */
#include "chartwnd_fixture.h"

#include "quote/vdapi.h"
#include "resources/ui.h"
#include "ridaravir/drawfunc.h"
#include "win32/wndtest.h"
#include "sim/quotemarket.h"

void ChartWindow::SetUp() {
    win32ui::EnsureTestApplication();
    sorvik::res::InstallResourceLoaders();
    ASSERT_TRUE(CColorSet::LoadPresets(kColorSetResourceId));
    ASSERT_TRUE(colors.SelectPreset(0));
    pane.colors = &colors;
}

void ChartWindow::TearDown() {
    // Destroying the pane also destroys its child chart, while the key the pane points to is still
    // set up.
    if (pane.GetSafeHwnd()) pane.DestroyWindow();
    if (!opened) return;
    VDSetNotifyCallback(nullptr, nullptr);
    key.Reset();
    VDFini();
    VDSetClock(nullptr);
}

void ChartWindow::OpenMarket(int secondsOfDay, const char* symbol) {
    clock = std::make_unique<sim::ManualClock>(sim::ExchangeMs(kDate, secondsOfDay));
    sim::SetQuoteExchange(kDate, kDate);
    VDSetClock(clock.get());
    ASSERT_TRUE(VDInit(nullptr, "", "", ""));
    ASSERT_TRUE(VDInitData("", "test", "TW"));
    VDRTConnectInfo info;
    ASSERT_TRUE(VDRTConnect(&info));
    VDSetNotifyCallback(
        [](void* context, UINT, WPARAM kind, LPARAM handle) {
            static_cast<ChartWindow*>(context)->notes.emplace_back(kind, handle);
        },
        this);
    opened = true;
    VDPump();
    ASSERT_TRUE(key.Setup(symbol));
    VDPump();
    notes.clear();
    pane.key = &key;
}

void ChartWindow::CreateChart(int w, int h, int freq) {
    pane.freq = freq;
    ASSERT_TRUE(pane.CreateEx(0, nullptr, "pane", WS_OVERLAPPED, CRect(0, 0, w + 40, h + 40), nullptr, 0));
    chart = new CTAChartWnd;
    ASSERT_TRUE(chart->CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, w, h), &pane, 101));
    chart->ApplySettings();
}

void ChartWindow::Run(int seconds) {
    // Drops handles queued by earlier pumps, so the loop sees only this pump's notifications.
    notes.clear();
    clock->Advance(static_cast<int64_t>(seconds) * 1000);
    VDPump();
    for (auto [kind, handle] : notes) {
        void* record = nullptr;
        int code = 0;
        if (!VDGetNotify(handle, &record, &code, kind) || code == VDS_INVALID) continue;
        // The key must take the record first, because the chart is told whether the key accepted
        // it.
        const BOOL handled = key.OnVDSDataNotify(kind, reinterpret_cast<LPARAM>(record)) ? TRUE : FALSE;
        chart->OnVDDataNotify(static_cast<int>(kind), static_cast<const char*>(record), handled);
    }
}

CDC* ChartWindow::Paint() {
    RECT client{};
    chart->GetClientRect(&client);
    // The DC belongs to `mem`, so callers must not delete it.
    CDC* dc = mem.GetDC(client.right, client.bottom);
    chart->DrawChart(dc, client);
    return dc;
}
