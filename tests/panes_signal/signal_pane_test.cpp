// The signal pane in a pane frame over the simulated market: its alert list,
// tabs, rows as the clock runs, rotation and keys, the caption of a single
// alert symbol, and a picture of the table.
#include "panes/signal/signalmodedata.h"
#include "panes/signal/signalpanewnd.h"

#include "app/startup/appwnd.h"
#include "app/framemgr/framemgr.h"
#include "common/stocklist.h"
#include "common/stockmgr.h"
#include "pages/paneframe.h"
#include "pages/panerecord.h"
#include "pane_test_env.h"
#include "quote/vdapi.h"
#include "qvstock/qvstock.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "ridaravir/drawfunc.h"
#include "dizi/fontref.h"
#include "sim/exchange.h"
#include "test_home.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kDate = 20240605;

class SignalPane : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        sorvik::res::InstallResourceLoaders();
        ASSERT_TRUE(scheme.ok());
        ASSERT_TRUE(notify.CreateEx(0, nullptr, "frame", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr));
        ASSERT_TRUE(sorvik::test::StartSimQuotes(kDate, kDate, &clock, &SignalPane::Relay, nullptr));
        mgr = new CStockMgr();
        g_pStockMgr = mgr;
        ASSERT_TRUE(mgr->CreateNotifyWnd(&notify));
        mgr->SetUserDataFolder(home.str().c_str());
        ASSERT_TRUE(mgr->Init());
        VDPump();
    }
    void TearDown() override {
        if (frame && frame->GetSafeHwnd())
            frame->DestroyWindow();
        frame = nullptr;
        if (::IsWindow(hostHwnd))
            ::DestroyWindow(hostHwnd);
        win32ui::PumpPendingMessages();
        records.clear();
        delete record;
        // the frame manager ends the stock manager it found
        if (g_pStockMgr == mgr)
            delete mgr;
        g_pStockMgr = nullptr;
        VDFini();
        VDSetNotifyCallback(nullptr, nullptr);
        VDSetClock(nullptr);
        notify.DestroyWindow();
    }
    static void Relay(void*, UINT message, WPARAM kind, LPARAM handle) {
        if (message != WM_QUOTE_NOTIFY)
            return;
        void* rec = nullptr;
        int code = -1;
        if (!VDGetNotify(handle, &rec, &code, kind) || code == VDS_INVALID)
            return;
        RelayToStockMgr(WM_QUOTE_NOTIFY, static_cast<WPARAM>(code), reinterpret_cast<LPARAM>(rec));
    }
    CSignalPaneWnd* MakePane(std::vector<const char*> alerts, int width = 760, int height = 420) {
        auto* host = new CFrameMgr;
        if (!host->CreateEx(0, nullptr, "FrameMgr", WS_OVERLAPPED | WS_CLIPCHILDREN, CRect(0, 0, width, height),
                            nullptr, 0)) {
            ADD_FAILURE() << "no frame";
            return nullptr;
        }
        hostHwnd = host->m_hWnd;
        host->ShowWindow(SW_SHOW);
        record = new CPaneRecord;
        record->SetModeNo(8);
        auto* data = new CSignalModeData;
        data->SetInit(1);
        data->SetFontSize(14);
        data->SetTextFontFace(CStrUtil::LoadResourceString(36021));
        data->SetDigitFontFace(CStrUtil::LoadResourceString(36022));
        CStringArray ids;
        for (const char* a : alerts)
            ids.Add(a);
        data->SetAlertID(ids);
        data->SetShowTab(1);
        data->Normalize();
        record->AddModeData(data, 8);
        records.push_back(record);
        frame = new CPaneFrame;
        CRect client;
        host->GetClientRect(&client);
        if (!frame->CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, client, host, 1, &records)) {
            ADD_FAILURE() << "no pane frame";
            return nullptr;
        }
        auto* pane = dynamic_cast<CSignalPaneWnd*>(frame->GetPaneWnd(0));
        if (!pane) {
            ADD_FAILURE() << "no signal pane";
            return nullptr;
        }
        CRect inside;
        frame->GetClientRect(&inside);
        pane->MoveWindow(&inside, TRUE);
        pane->ShowWindow(SW_SHOW);
        if (!pane->IsReady())
            pane->InitialUpdate();
        pane->SendMessage(WM_SIZE, 0, MAKELPARAM(inside.Width(), inside.Height()));
        return pane;
    }
    void Run(int seconds, int step = 5) {
        for (int i = 0; i < seconds; i += step) {
            clock.Advance(step * 1000);
            VDPump();
        }
    }
    void SavePicture(CSignalPaneWnd* pane, const char* name) {
        const char* dir = std::getenv("SORVIK_PICS");
        if (!dir || !*dir)
            return;
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(win32ui::RenderWindowToPng(pane->m_hWnd, (std::string(dir) + "/" + name).c_str()));
    }

    sorvik::test::TempHome home;
    sim::ManualClock clock{sim::ExchangeMs(kDate, 10 * 3600)};
    sorvik::test::TestColorScheme scheme;
    CWnd notify;
    CStockMgr* mgr = nullptr;
    HWND hostHwnd = nullptr;
    CPaneRecord* record = nullptr;
    CPaneRecordList records;
    CPaneFrame* frame = nullptr;
};

// Two alert symbols: a tab for all and one for each, the rows of both
// newest first, and new signals entering on top as the clock runs.
TEST_F(SignalPane, TwoAlertsShowTheirSignalsAsTheClockRuns) {
    CSignalPaneWnd* pane = MakePane({"AL000001.TW", "AL000002.TW"});
    ASSERT_NE(pane, nullptr);
    ASSERT_NE(pane->GetAlertList(), nullptr);
    EXPECT_TRUE(pane->HasSubscription());
    EXPECT_EQ(pane->GetTabCtrl().GetTabCount(), 3);
    EXPECT_EQ(pane->GetCaptionHeight(), 0);   // tab 0 of several: no caption
    CSignalTableSource& rows = pane->GetTable().GetSource();
    const int before = rows.GetRowCount();
    ASSERT_GT(before, 0);
    const int newest = rows.GetRow(0).timeValue;
    EXPECT_LE(newest, 10 * 3600);
    CString text;
    EXPECT_TRUE(pane->GetTabText(2, text));
    EXPECT_EQ(text, CString("盤中創新低"));
    EXPECT_FALSE(pane->GetTabText(3, text));

    Run(600);
    EXPECT_LE(rows.GetRowCount(), CSignalTableSource::kRowCap);   // both shown together: the newest 300
    EXPECT_GE(rows.GetRowCount(), before);
    EXPECT_GT(rows.GetRow(0).timeValue, newest);
    EXPECT_LE(rows.GetRow(0).timeValue, 10 * 3600 + 600);
    for (int i = 1; i < rows.GetRowCount(); ++i)
        ASSERT_GE(rows.GetRow(i - 1).timeValue, rows.GetRow(i).timeValue) << i;
    SavePicture(pane, "signal-table.png");

    // the second tab shows the new-low alert alone, with its caption
    pane->GetTabCtrl().SetCurSel(2, TRUE);
    ASSERT_GT(rows.GetRowCount(), 0);
    for (int i = 0; i < rows.GetRowCount(); ++i)
        ASSERT_EQ(rows.GetRow(i).signalId, CString("AL000002.TW"));
    EXPECT_GT(pane->GetCaptionHeight(), 0);
    EXPECT_EQ(pane->GetCaptionText(), CString("盤中創新低(台股)"));
    SavePicture(pane, "signal-table-tab2.png");
}

// Rotation goes 1, 2, 1 and never to tab 0; space and backspace reach it.
TEST_F(SignalPane, RotationSkipsTheAllTabKeysDoNot) {
    CSignalPaneWnd* pane = MakePane({"AL000001.TW", "AL000002.TW"});
    ASSERT_NE(pane, nullptr);
    pane->GetSignalModeData()->SetRotate(1);
    CSignalTabCtrl& tabs = pane->GetTabCtrl();
    std::vector<int> seen;
    for (int i = 0; i < 3; ++i) {
        pane->RotateTab();
        seen.push_back(tabs.GetCurSel());
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 1}));
    pane->SendMessage(WM_KEYDOWN, VK_BACK, 0);
    EXPECT_EQ(tabs.GetCurSel(), 0);
    pane->SendMessage(WM_KEYDOWN, VK_BACK, 0);
    EXPECT_EQ(tabs.GetCurSel(), 2);
    pane->SendMessage(WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_EQ(tabs.GetCurSel(), 0);
    pane->GetSignalModeData()->SetRotate(0);
    pane->RotateTab();
    EXPECT_EQ(tabs.GetCurSel(), 0);
}

// One alert symbol: the strip holds tab 0 only and stays hidden, the
// caption names the alert, rotation does nothing; the message column is
// hidden.
TEST_F(SignalPane, OneAlertHasItsCaptionAndNoTabs) {
    CSignalPaneWnd* pane = MakePane({"AL000001.TW"});
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->GetTabCtrl().GetTabCount(), 1);
    EXPECT_FALSE(pane->GetTabCtrl().IsWindowVisible());
    EXPECT_GT(pane->GetCaptionHeight(), 0);
    EXPECT_EQ(pane->GetCaptionText(), CString("盤中創新高(台股)"));
    pane->GetSignalModeData()->SetRotate(1);
    pane->RotateTab();
    EXPECT_EQ(pane->GetTabCtrl().GetCurSel(), 0);
    CSignalTableWnd& table = pane->GetTable();
    for (int k = 0; k < table.GetColumnCount(); ++k) {
        if (table.FieldAt(k) == 7) {
            EXPECT_FALSE(table.IsColumnShown(k));
        }
    }
    // scrolling: End shows the last page, Home the first
    ASSERT_TRUE(table.RowsExceedView());
    table.SendMessage(WM_KEYDOWN, VK_END, 0);
    EXPECT_EQ(table.GetTopRow(), table.GetSource().GetRowCount() - table.GetVisibleRowCount());
    table.SendMessage(WM_KEYDOWN, VK_HOME, 0);
    EXPECT_EQ(table.GetTopRow(), 0);
    SavePicture(pane, "signal-table-one.png");
}

// A dragged border stores the tab's eight widths; a double click on a
// border gives the column its automatic width again; 9174 forgets them.
TEST_F(SignalPane, ColumnWidthsAreKeptPerTab) {
    CSignalPaneWnd* pane = MakePane({"AL000001.TW", "AL000002.TW"});
    ASSERT_NE(pane, nullptr);
    CSignalTableWnd& table = pane->GetTable();
    CSignalModeData* settings = pane->GetSignalModeData();
    const int automatic = table.GetColumn(2)->width;
    GRIDNOTIFY resized{table.m_hWnd, static_cast<UINT_PTR>(automatic + 40), 2};
    pane->SendMessage(WM_NOTIFY, GN_COLUMNRESIZED, reinterpret_cast<LPARAM>(&resized));
    ASSERT_EQ(settings->GetColumnWidthSets()[0].GetSize(), 8);
    EXPECT_EQ(static_cast<int>(settings->GetColumnWidthSets()[0][2]), automatic + 40);
    EXPECT_EQ(table.GetColumn(2)->width, automatic + 40);
    EXPECT_EQ(settings->GetColumnWidthSets()[1].GetSize(), 0);   // the other tabs keep theirs
    GRIDNOTIFY reset{table.m_hWnd, static_cast<UINT_PTR>(table.GetDlgCtrlID()), 2};
    pane->SendMessage(WM_NOTIFY, GN_BORDERDBLCLK, reinterpret_cast<LPARAM>(&reset));
    EXPECT_EQ(table.GetColumn(2)->width, automatic);
    pane->SendMessage(WM_COMMAND, 9174, 0);
    EXPECT_EQ(settings->GetColumnWidthSets()[0].GetSize(), 0);
    EXPECT_EQ(table.GetColumn(2)->width, automatic);
}

struct StateCmdUI : CCmdUI {
    int enabled = -1;
    int checked = -1;
    void Enable(BOOL on) override { enabled = on ? 1 : 0; }
    void SetCheck(int check) override { checked = check; }
};

StateCmdUI AskState(CWnd* wnd, UINT id)
{
    StateCmdUI ui;
    ui.m_nID = id;
    ui.DoUpdate(wnd, FALSE);
    return ui;
}

// Type 2: the ticker fills the pane and runs, the table and strip are
// hidden; new signals become its messages and it prints in place.
TEST_F(SignalPane, ScrollingViewShowsTheSignalsAsMessages) {
    CSignalPaneWnd* pane = MakePane({"AL000001.TW", "AL000002.TW"});
    ASSERT_NE(pane, nullptr);
    CSignalModeData edited;
    edited.CopyFrom(*pane->GetSignalModeData());
    edited.SetType(2);
    pane->ApplyModeData(&edited);
    CSignalMarqueeWnd& tape = pane->GetMarquee();
    EXPECT_TRUE(tape.IsWindowVisible());
    EXPECT_FALSE(tape.IsPaused());
    EXPECT_FALSE(pane->GetTable().IsWindowVisible());
    EXPECT_FALSE(pane->GetTabCtrl().IsWindowVisible());
    EXPECT_EQ(pane->GetCaptionHeight(), 0);
    CRect client, placed;
    pane->GetClientRect(&client);
    tape.GetWindowRect(&placed);
    EXPECT_EQ(placed.Width(), client.Width());
    EXPECT_EQ(placed.Height(), client.Height());

    Run(600);
    EXPECT_GT(tape.GetSource().GetHistoryCount(), 0);
    for (int i = 0; i < 400; ++i)
        tape.Step();
    ASSERT_GT(tape.GetSegmentCount(), 0);
    int messages = 0;
    for (int s = 0; s < tape.GetSegmentCount(); ++s)
        for (CMarqueeItem* item : tape.GetSegment(s)) {
            auto* signal = dynamic_cast<CSignalMarqueeItem*>(item);
            ASSERT_NE(signal, nullptr);
            if (signal->GetRecord().caption.IsEmpty())
                continue;
            ++messages;
            EXPECT_FALSE(signal->GetRecord().message.IsEmpty());
            EXPECT_GT(signal->GetWidth(), 0);
            EXPECT_EQ(signal->GetPartRect(1).left, signal->m_timeRect.right + 5);
        }
    EXPECT_GT(messages, 0);
    SavePicture(pane, "signal-marquee.png");

    CMemDC mem;
    CDC* dc = mem.GetDC(client.Width(), client.Height());
    ASSERT_NE(dc, nullptr);
    dc->FillSolidRect(&client, RGB(1, 2, 3));
    pane->DrawContent(dc, 100);
    int painted = 0;
    for (int y = 0; y < client.Height(); y += 2)
        for (int x = 0; x < client.Width(); x += 3)
            painted += dc->GetPixel(x, y) != RGB(1, 2, 3);
    EXPECT_GT(painted, 0);
}

// 9166-9168 store Speed 1-3 and give the ticker steps 0, 3, 6; the table
// view disables them.
TEST_F(SignalPane, SpeedCommandsSetTheTickerSpeed) {
    CSignalPaneWnd* pane = MakePane({"AL000001.TW"});
    ASSERT_NE(pane, nullptr);
    CSignalModeData* settings = pane->GetSignalModeData();
    settings->SetType(1);
    EXPECT_EQ(AskState(pane, 9167).enabled, 0);
    EXPECT_EQ(AskState(pane, 9167).checked, 0);
    settings->SetType(2);
    struct Case {
        UINT id;
        int speed;
        int index;
    } const cases[] = {{9166, 1, 0}, {9168, 3, 6}, {9167, 2, 3}};
    for (const Case& c : cases) {
        pane->SendMessage(WM_COMMAND, c.id, 0);
        EXPECT_EQ(settings->GetSpeed(), c.speed);
        EXPECT_EQ(pane->GetMarquee().GetSpeedIndex(), c.index);
        for (UINT id = 9166; id <= 9168; ++id) {
            const StateCmdUI ui = AskState(pane, id);
            EXPECT_EQ(ui.enabled, 1);
            EXPECT_EQ(ui.checked, id == c.id ? 1 : 0) << c.id << " " << id;
        }
    }
}

// A message item's colours: limit prices on their fields, the change's
// triangle by its sign (none when flat), and a status line (no caption) in
// the text colour whatever its own colour.
TEST_F(SignalPane, MessageItemColours) {
    CSignalPaneWnd* pane = MakePane({"AL000001.TW"});
    ASSERT_NE(pane, nullptr);
    CSignalModeData* settings = pane->GetSignalModeData();
    CColorSet* colours = scheme.get();
    struct Case {
        int price;
        int ref;
        int limitUp;
        int limitDown;
        int sign;
        const char* caption;
        int priceBack;      // colour entry filling the price, -1 none
        int triangle;       // colour entry of the triangle, -1 none
        bool messageOwn;    // the message in its own colour
    } const cases[] = {
        {1100, 1000, 1100, 900, 1, "台積電(2330)", 31, 28, true},
        {900, 1000, 1100, 900, -1, "台積電(2330)", 33, 29, true},
        {1000, 1000, 1100, 900, 0, "台積電(2330)", -1, -1, true},
        {1000, 1000, 1100, 900, 1, "", -1, 28, false},
    };
    for (const Case& c : cases) {
        CSignalMsgRec rec;
        rec.timeText = "10:00:00";
        rec.caption = c.caption;
        rec.targetId = "2330.TW";
        rec.priceText = "110.0";
        rec.changeText = "10.0";
        rec.message = "盤中創新高";
        rec.price = c.price;
        rec.ref = c.ref;
        rec.limitUp = c.limitUp;
        rec.limitDown = c.limitDown;
        rec.changeSign = c.sign;
        rec.colour = RGB(0, 0, 254);
        CSignalMarqueeItem item;
        item.SetRecord(rec);
        CMemDC mem;
        CDC* dc = mem.GetDC(600, 40);
        ASSERT_NE(dc, nullptr);
        item.Measure(dc, settings->GetFont(0), settings->GetFont(1));
        dc->FillSolidRect(0, 0, 600, 40, RGB(1, 2, 3));
        item.Draw(dc, colours, RECT{0, 0, 600, 40}, 0, 0, 0, settings->GetFont(0)->GetFont(),
                  settings->GetFont(1)->GetFont());
        auto count = [&](const RECT& r, COLORREF colour) {
            int n = 0;
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x)
                    n += dc->GetPixel(x, y) == colour;
            return n;
        };
        const CRect price(item.m_priceRect);
        if (c.priceBack >= 0) {
            EXPECT_GT(count(price, colours->GetColor(c.priceBack)), price.Width() * price.Height() / 2) << c.price;
        }
        const CRect change(item.m_changeRect);
        const CRect square(change.left, change.top, change.left + change.Height(), change.bottom);
        if (c.triangle >= 0) {
            EXPECT_GT(count(square, colours->GetColor(c.triangle)), 0) << c.sign;
        } else {
            EXPECT_EQ(count(square, RGB(1, 2, 3)), square.Width() * square.Height()) << c.sign;
        }
        EXPECT_EQ(count(item.m_messageRect, RGB(0, 0, 254)) > 0, c.messageOwn) << c.caption;
        EXPECT_EQ(item.HitTest(item.m_captionRect.left + 1, 2), *c.caption ? 1 : 0);
    }
}

} // namespace
