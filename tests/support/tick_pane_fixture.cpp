/*
 * Puts a tick pane in a frame window and drives it from the simulated quote service. SetUp starts
 * the service with Relay as its callback; MakePane then builds the host, record, frame and pane in
 * that order. Run advances the clock, lets Relay gather notices in relayed while the service
 * pumps, and sends them to the pane afterwards. Tear-down ends the windows first and the service
 * after them.
 */
#include "tick_pane_fixture.h"

#include "resources/ui.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace ticktest {

IMPLEMENT_DYNCREATE(CCountingChild, CTickChildWnd)
IMPLEMENT_DYNCREATE(CCountingTickPane, CTickPaneWnd)

void TickPaneFixture::SetUp() {
    ASSERT_TRUE(scheme.ok());
    ASSERT_TRUE(sorvik::test::StartSimQuotes(kSeed, kDate, &clock, &TickPaneFixture::Relay, this));
}

// Null pointers and a missing host window are passed over, so this also works after MakePane
// stopped half way. The frame was given the address of records, so it goes before the list and
// record. Call it before a second MakePane, which overwrites both pointers.
void TickPaneFixture::TearDownPane() {
    // A frame deletes itself when its window goes.
    if (frame && frame->GetSafeHwnd()) frame->DestroyWindow();
    else delete frame;
    frame = nullptr;
    pane = nullptr;
    // The override is set on the class, not on one frame, and would otherwise outlast this test.
    CPaneFrame::SetPaneClassOf(1, nullptr);
    if (host.GetSafeHwnd()) host.DestroyWindow();
    records.clear();
    delete record;
    record = nullptr;
}

void TickPaneFixture::TearDown() {
    TearDownPane();
    VDFini();
    // The clock and the callback's context belong to this fixture, so the service lets go of both
    // before they are destroyed.
    VDSetClock(nullptr);
    VDSetNotifyCallback(nullptr, nullptr);
}

CTickPaneWnd* TickPaneFixture::MakePane(const char* symbol, int layout, bool counting, int width, int height) {
    host.CreateEx(0, AfxRegisterWndClass(0), "tick pane test", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CRect(0, 0, width, height), nullptr, 0);
    record = new CPaneRecord;
    record->SetModeNo(1);
    auto* data = new CTickModeData;
    data->SetInit(1);
    data->SetSymbol(symbol, TRUE, FALSE);
    data->SetLayout(layout);
    data->SetFontSize(14);
    data->Normalize();
    record->AddModeData(data, 1);
    records.push_back(record);
    // A set paneClass wins over counting; with neither, null is passed.
    CPaneFrame::SetPaneClassOf(1, paneClass ? paneClass : counting ? RUNTIME_CLASS(CCountingTickPane) : nullptr);
    frame = new CPaneFrame;
    CRect client;
    host.GetClientRect(&client);
    if (!frame->CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, client, &host, 1, &records)) {
        ADD_FAILURE() << "the pane frame was not created";
        if (frame->GetSafeHwnd()) frame->DestroyWindow();
        else delete frame;
        frame = nullptr;
        return nullptr;
    }
    pane = dynamic_cast<CTickPaneWnd*>(frame->GetPaneWnd(0));
    if (!pane) ADD_FAILURE() << "no tick pane in the frame (" << frame->GetPaneCount() << " panes)";
    if (pane) {
        // The frame lays its panes out for a page's area; here the pane takes
        // the whole frame.
        CRect inside;
        frame->GetClientRect(&inside);
        pane->MoveWindow(&inside, TRUE);
        pane->ShowWindow(SW_SHOW);
        if (!pane->IsPaneReady()) pane->InitialUpdate();
        pane->SendMessage(WM_SIZE, 0, MAKELPARAM(inside.Width(), inside.Height()));
    }
    return pane;
}

void TickPaneFixture::Relay(void* ctx, UINT msg, WPARAM kind, LPARAM handle) {
    auto* self = static_cast<TickPaneFixture*>(ctx);
    sorvik::test::CopyQuoteNotice(msg, kind, handle, &self->relayed);
}

CTickChildWnd* TickPaneFixture::ShowSubKind(const char* symbol, int kind, int layout) {
    if (!MakePane(symbol, layout, false)) return nullptr;
    CTickModeData* data = pane->GetTickModeData(1);
    CUIntArray kinds;
    kinds.Add(3);
    kinds.Add(static_cast<UINT>(kind));
    data->SetRotatePaneIDs(kinds);
    pane->UpdateTabCtrl();
    if (!pane->SetSubMode(kind)) return nullptr;
    return pane->GetChild(kind);
}

void TickPaneFixture::SavePanePicture(const char* name) {
    host.ShowWindow(SW_SHOW);
    pane->InvalidateRect(nullptr, TRUE);
    // The condition never holds, so pumping ends only at the limit of 100.
    win32ui::PumpMessagesUntil([] { return false; }, 100);
    if (const char* dir = std::getenv("SORVIK_PICS"); dir && *dir) {
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(win32ui::RenderWindowToPng(pane->m_hWnd, (std::string(dir) + "/" + name).c_str()));
    }
}

void TickPaneFixture::Run(int seconds) {
    // Seconds become milliseconds in 64 bits: Run(90) advances 90000.
    clock.Advance(static_cast<int64_t>(seconds) * 1000);
    // Drops notices from connecting or an earlier Run, leaving those of this pump.
    relayed.clear();
    VDPump();
    if (!pane) return;
    for (auto& [code, bytes] : relayed)
        pane->SendMessage(WM_QUOTE_NOTIFY, static_cast<WPARAM>(code), reinterpret_cast<LPARAM>(bytes.data()));
}

} // namespace ticktest
