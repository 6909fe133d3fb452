// The signal pane in a pane frame over the simulated market: its alert list,
// tabs, rows as the clock runs, rotation and keys, the caption of a single
// alert symbol, and a picture of the table.
#include "panes/signal/signalmodedata.h"
#include "panes/signal/signalpanewnd.h"

#include "common/paint/colorset.h"
#include "common/stock/stockmgr.h"
#include "dizi/fontref.h"
#include "ridaravir/drawfunc.h"
#include "signal_fixture.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

class SignalPane : public signaltest::SignalPaneFixture {};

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

using sorvik::test::AskState;
using sorvik::test::StateCmdUI;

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

    // A tick of another kind makes no message; clearing empties the queue
    // and the tape, and the next items enter at the right edge.
    const int kept = tape.GetSource().GetHistoryCount();
    EXPECT_FALSE(tape.OnQuote(0, 0, 1));
    EXPECT_EQ(tape.GetSource().GetHistoryCount(), kept);
    tape.Clear();
    EXPECT_EQ(tape.GetSource().GetHistoryCount(), 0);
    EXPECT_EQ(tape.GetSegmentCount(), 1);
    EXPECT_TRUE(tape.GetSegment(0).empty());
    EXPECT_EQ(tape.GetScrollOffset(), -client.Width());
    for (int i = 0; i < 40 && tape.GetSegment(0).empty(); ++i)
        tape.Step();
    ASSERT_FALSE(tape.GetSegment(0).empty());
    EXPECT_TRUE(static_cast<CSignalMarqueeItem*>(tape.GetSegment(0)[0])->GetRecord().caption.IsEmpty())
        << "nothing waiting: the status line";
    EXPECT_TRUE(::GetClassLongPtr(tape.m_hWnd, GCL_STYLE) & CS_DBLCLKS);
}

// Two records are the same signal when their ten texts and their values from
// the ratio sign to the tick index match; colour and server text aside.
// Assignment leaves the target's server text.
TEST(SignalRecord, EqualityAndAssignment) {
    CSignalMsgRec base;
    EXPECT_EQ(base.volume, -1);
    EXPECT_EQ(base.total, -1);
    EXPECT_EQ(base.tickIndex, -1);
    base.timeText = "09:30:00";
    base.caption = "台積電(2330)";
    base.targetId = "2330.TW";
    base.message = "盤中創新高";
    base.signalId = "AL000001.TW";
    base.price = 58000;
    base.tickIndex = 4;
    base.serverInfo = "a";
    struct Case {
        const char* what;
        void (*change)(CSignalMsgRec&);
        BOOL equal;
    } cases[] = {
        {"same", [](CSignalMsgRec&) {}, TRUE},
        {"colour", [](CSignalMsgRec& r) { r.colour = RGB(1, 2, 3); }, TRUE},
        {"server text", [](CSignalMsgRec& r) { r.serverInfo = "b"; }, TRUE},
        {"time text", [](CSignalMsgRec& r) { r.timeText = "09:30:01"; }, FALSE},
        {"source id", [](CSignalMsgRec& r) { r.signalId = "AL000002.TW"; }, FALSE},
        {"a longer text", [](CSignalMsgRec& r) { r.message += " "; }, FALSE},
        {"ratio sign", [](CSignalMsgRec& r) { r.ratioSign = 1; }, FALSE},
        {"price", [](CSignalMsgRec& r) { r.price = 58100; }, FALSE},
        {"symbol type", [](CSignalMsgRec& r) { r.symbolType = 2; }, FALSE},
        {"tick index", [](CSignalMsgRec& r) { r.tickIndex = 5; }, FALSE},
    };
    for (const Case& c : cases) {
        CSignalMsgRec other(base);
        EXPECT_EQ(other.serverInfo, CString("a")) << "a copy takes every field";
        c.change(other);
        EXPECT_EQ(base.IsEqual(other), c.equal) << c.what;
        EXPECT_EQ(other.IsEqual(base), c.equal) << c.what;
    }
    // Assignment, copying or moving, takes every field too.
    CSignalMsgRec target;
    target.serverInfo = "replaced";
    target.colour = RGB(9, 9, 9);
    target = base;
    EXPECT_TRUE(target.IsEqual(base));
    EXPECT_EQ(target.serverInfo, CString("a"));
    EXPECT_EQ(target.colour, base.colour);
    CSignalMsgRec moved;
    moved = CSignalMsgRec(base);
    EXPECT_TRUE(moved.IsEqual(base));
    EXPECT_EQ(moved.serverInfo, CString("a"));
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
        {1100, 1000, 1100, 900, 1, "冠霖半導體(2330)", 31, 28, true},
        {900, 1000, 1100, 900, -1, "冠霖半導體(2330)", 33, 29, true},
        {1000, 1000, 1100, 900, 0, "冠霖半導體(2330)", -1, -1, true},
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

TEST_F(SignalPane, RecordIsMeasuredOnlyWhenAsked) {
    CSignalPaneWnd* pane = MakePane({"AL000001.TW"});
    ASSERT_NE(pane, nullptr);
    CSignalModeData* settings = pane->GetSignalModeData();
    CSignalMsgRec rec;
    rec.timeText = "10:00:00";
    rec.caption = "冠霖半導體(2330)";
    rec.priceText = "110.0";
    rec.changeText = "10.0";
    rec.message = "盤中創新高";
    CMemDC mem;
    CDC* dc = mem.GetDC(600, 40);
    ASSERT_NE(dc, nullptr);
    CSignalMarqueeItem queued;
    queued.SetRecord(rec, FALSE, dc, settings->GetFont(0), settings->GetFont(1));
    EXPECT_EQ(queued.m_messageRect.right, 0);
    EXPECT_EQ(queued.GetRecord().caption, rec.caption);
    CSignalMarqueeItem measured, reference;
    measured.SetRecord(rec, TRUE, dc, settings->GetFont(0), settings->GetFont(1));
    reference.SetRecord(rec);
    reference.Measure(dc, settings->GetFont(0), settings->GetFont(1));
    EXPECT_GT(measured.m_messageRect.right, 50);
    EXPECT_TRUE(EqualRect(&measured.m_messageRect, &reference.m_messageRect));
    EXPECT_TRUE(EqualRect(&measured.m_captionRect, &reference.m_captionRect));
}

} // namespace

namespace {

// A message's colour is the direction of its alert symbol in the signal
// groups: the new-high alert's rising, the new-low alert's falling, the
// others' and an unknown alert's flat.
TEST_F(SignalPane, MessageColourFollowsTheAlertsDirection) {
    CSignalPaneWnd* pane = MakePane({"AL000001.TW", "AL000002.TW", "AL000134.TW"});
    ASSERT_NE(pane, nullptr);
    EXPECT_GT(pane->GetSignalGroupCount(), 0);
    struct Case {
        const char* id;
        int entry;
    } const cases[] = {{"AL000001.TW", 28}, {"AL000002.TW", 29}, {"AL000134.TW", 27}, {"AL999999.TW", 27}};
    for (const Case& c : cases) {
        CSignalMsgRec rec;
        rec.signalId = c.id;
        EXPECT_EQ(pane->GetMessageColor(rec), scheme.get()->GetColor(c.entry)) << c.id;
    }
    // the table's rows and the scrolling line's messages take it
    Run(600);
    CSignalTableSource& rows = pane->GetTable().GetSource();
    ASSERT_GT(rows.GetRowCount(), 0);
    for (int i = 0; i < rows.GetRowCount(); ++i) {
        const CSignalMsgRec& row = rows.GetRow(i);
        const int entry = row.signalId == "AL000001.TW" ? 28 : row.signalId == "AL000002.TW" ? 29 : 27;
        ASSERT_EQ(pane->GetMessageColor(row), scheme.get()->GetColor(entry)) << i << " " << row.signalId.GetString();
    }
    SavePicture(pane, "signal-table-colours.png");
    CSignalMsgRec rec;
    CSignalMsgSource& source = pane->GetMarquee().GetSource();
    ASSERT_GT(source.GetHistoryCount(), 0);
    while (source.TakeNext(rec) && rec.signalId != "AL000002.TW") {
    }
    ASSERT_EQ(rec.signalId, CString("AL000002.TW"));
    EXPECT_EQ(rec.colour, scheme.get()->GetColor(29));
}

// Settings taken back unchanged keep the stored widths and the messages;
// a new font size drops the widths, a new alert list reloads the lists.
TEST_F(SignalPane, SettingsRedoOnlyWhatChanged) {
    CSignalPaneWnd* pane = MakePane({"AL000001.TW", "AL000002.TW"});
    ASSERT_NE(pane, nullptr);
    CSignalTableWnd& table = pane->GetTable();
    CSignalModeData* settings = pane->GetSignalModeData();
    // the grid's column drag notices set its drag state
    GRIDNOTIFY drag{table.m_hWnd, static_cast<UINT_PTR>(table.GetDlgCtrlID()), 1};
    pane->SendMessage(WM_NOTIFY, GN_COLUMNDRAG, reinterpret_cast<LPARAM>(&drag));
    EXPECT_TRUE(table.IsDragging());
    drag.code = 0;
    pane->SendMessage(WM_NOTIFY, GN_COLUMNDRAG, reinterpret_cast<LPARAM>(&drag));
    EXPECT_FALSE(table.IsDragging());
    const int automatic = table.GetColumn(2)->width;
    GRIDNOTIFY resized{table.m_hWnd, static_cast<UINT_PTR>(automatic + 30), 2};
    pane->SendMessage(WM_NOTIFY, GN_COLUMNRESIZED, reinterpret_cast<LPARAM>(&resized));
    Run(300);
    const int messages = pane->GetMarquee().GetSource().GetHistoryCount();
    ASSERT_GT(messages, 0);
    const CSignalModeData* before = settings;

    CSignalModeData same;
    same.Assign(*settings);
    same = *settings;
    EXPECT_TRUE(pane->ApplySettings(same));
    EXPECT_EQ(pane->GetSignalModeData(), before);
    ASSERT_EQ(settings->GetColumnWidthSets()[0].GetSize(), 8);
    EXPECT_EQ(static_cast<int>(settings->GetColumnWidthSets()[0][2]), automatic + 30);
    EXPECT_EQ(table.GetColumn(2)->width, automatic + 30);
    EXPECT_EQ(pane->GetMarquee().GetSource().GetHistoryCount(), messages);

    CSignalModeData larger;
    larger.Assign(*settings);
    larger = *settings;
    larger.SetFontSize(settings->GetFontSize() + 2);
    EXPECT_TRUE(pane->ApplySettings(larger));
    EXPECT_EQ(settings->GetColumnWidthSets()[0].GetSize(), 0);
    EXPECT_EQ(pane->GetMarquee().GetSource().GetHistoryCount(), messages);

    CSignalModeData one;
    one.Assign(*settings);
    one = *settings;
    CStringArray ids;
    ids.Add("AL000002.TW");
    one.SetAlertID(ids);
    EXPECT_TRUE(pane->ApplySettings(one));
    EXPECT_EQ(pane->GetTabCtrl().GetTabCount(), 1);
    EXPECT_EQ(pane->GetMarquee().GetSource().GetHistoryCount(), 0);
    EXPECT_EQ(pane->GetCaptionText(), CString("盤中創新低(台股)"));
}

// A symbol-table reload (kind 32 with 1, 7, 8 or 9) builds the alert list
// again: the scrolling line starts over and the chosen tab stays chosen,
// the table on it; the other reload kinds leave everything as it was.
TEST_F(SignalPane, TableReloadsRebuildTheAlertsOnTheChosenTab) {
    CSignalPaneWnd* pane = MakePane({"AL000001.TW", "AL000002.TW"});
    ASSERT_NE(pane, nullptr);
    pane->GetTabCtrl().SetCurSel(2, TRUE);
    CSignalMsgSource& source = pane->GetMarquee().GetSource();
    for (int detail = 1; detail <= 10; ++detail) {
        Run(120);
        ASSERT_GT(source.GetHistoryCount(), 0) << detail;
        const int messages = source.GetHistoryCount();
        pane->SendMessage(WM_QUOTE_NOTIFY, 32, detail);
        const bool reloads = detail == 1 || detail == 7 || detail == 8 || detail == 9;
        EXPECT_EQ(source.GetHistoryCount(), reloads ? 0 : messages) << detail;
        ASSERT_NE(pane->GetAlertList(), nullptr);
        EXPECT_EQ(pane->GetTabCtrl().GetCurSel(), 2) << detail;
        EXPECT_EQ(pane->GetTable().GetSelectedTab(), 2) << detail;
        CSignalTableSource& rows = pane->GetTable().GetSource();
        ASSERT_GT(rows.GetRowCount(), 0) << detail;
        for (int i = 0; i < rows.GetRowCount(); ++i)
            ASSERT_EQ(rows.GetRow(i).signalId, CString("AL000002.TW")) << detail;
    }
}

// A new login (kind 3, event 26 at byte 72) starts the signals again;
// other events leave them. The page's list reaches a pane set to take it.
TEST_F(SignalPane, LoginEventAndThePagesList) {
    CSignalPaneWnd* pane = MakePane({"AL000001.TW", "AL000002.TW"});
    ASSERT_NE(pane, nullptr);
    Run(300);
    CSignalMsgSource& source = pane->GetMarquee().GetSource();
    const int messages = source.GetHistoryCount();
    ASSERT_GT(messages, 0);
    const int rows = pane->GetTable().GetSource().GetRowCount();
    char record[96] = {};
    int event = 28;
    std::memcpy(record + 72, &event, sizeof event);
    pane->SendMessage(WM_SESSION_NOTIFY, 3, reinterpret_cast<LPARAM>(record));
    EXPECT_EQ(source.GetHistoryCount(), messages);
    event = 26;
    std::memcpy(record + 72, &event, sizeof event);
    pane->SendMessage(WM_SESSION_NOTIFY, 2, reinterpret_cast<LPARAM>(record));
    EXPECT_EQ(source.GetHistoryCount(), messages);
    pane->SendMessage(WM_SESSION_NOTIFY, 3, reinterpret_cast<LPARAM>(record));
    EXPECT_EQ(source.GetHistoryCount(), 0);
    EXPECT_EQ(pane->GetTable().GetSource().GetRowCount(), rows);   // rebuilt from the same signals

    CSignalModeData* settings = pane->GetSignalModeData();
    const CListID kept = *settings->GetListID(0);
    // a list of the page's own symbols
    const CString other = "2330.TW,2317.TW";
    CListID list(LISTTYPE_ADHOC, other);
    pane->SendMessage(0x602, reinterpret_cast<WPARAM>(&list), 0);
    EXPECT_EQ(settings->GetListID(0)->GetID(), kept.GetID()) << "SymbolList off: the pane keeps its list";
    settings->SetSymbolList(1);
    CListID groups(3, "1");
    pane->SendMessage(0x602, reinterpret_cast<WPARAM>(&groups), 0);
    EXPECT_EQ(settings->GetListID(0)->GetID(), kept.GetID()) << "a list of groups is not taken";
    pane->SendMessage(0x602, reinterpret_cast<WPARAM>(&list), 0);
    EXPECT_EQ(settings->GetListID(0)->GetType(), LISTTYPE_ADHOC);
    EXPECT_EQ(settings->GetListID(0)->GetID(), other);
}

// The page's hold stops the scrolling line; animation runs and pauses only
// the scrolling view; ShowDB answers only when asked.
TEST_F(SignalPane, HoldAnimationAndShowDB) {
    CSignalPaneWnd* pane = MakePane({"AL000001.TW"});
    ASSERT_NE(pane, nullptr);
    CSignalModeData* settings = pane->GetSignalModeData();
    CSignalMarqueeWnd& tape = pane->GetMarquee();
    pane->EnableAnimation(TRUE);
    EXPECT_TRUE(tape.IsPaused()) << "the table view has nothing to animate";
    CSignalModeData edited;
    edited.Assign(*settings);
    edited = *settings;
    edited.SetType(2);
    pane->ApplyModeData(&edited);
    EXPECT_FALSE(tape.IsPaused());
    pane->EnableAnimation(FALSE);
    EXPECT_TRUE(tape.IsPaused());
    pane->EnableAnimation(TRUE);
    EXPECT_FALSE(tape.IsPaused());
    // The page view hiding and showing its panes reaches the animation.
    CPaneWnd* asPane = pane;
    asPane->OnViewShow(FALSE);
    EXPECT_TRUE(tape.IsPaused()) << "hidden with its page";
    asPane->OnViewShow(TRUE);
    EXPECT_FALSE(tape.IsPaused()) << "shown again";
    pane->HoldRepaint(TRUE);
    EXPECT_TRUE(tape.SetBusy(TRUE)) << "held";
    pane->HoldRepaint(FALSE);
    EXPECT_FALSE(tape.SetBusy(FALSE));
    settings->SetShowDB(1);
    EXPECT_EQ(pane->QueryShowDB(TRUE), 1);
    EXPECT_EQ(pane->QueryShowDB(FALSE), 0);
    EXPECT_TRUE(asPane->HasModeToolBar());
    settings->SetShowDB(0);
    EXPECT_FALSE(asPane->HasModeToolBar());
}

// Each tab starts from its own column when the columns are cut off: a tab
// left after stepping on comes back at that column, another tab starts at
// its own; with every column shown a tab starts at its default.
TEST_F(SignalPane, TabsKeepTheirStartColumns) {
    CSignalPaneWnd* pane = MakePane({"AL000001.TW", "AL000002.TW"}, 300, 420);
    ASSERT_NE(pane, nullptr);
    CSignalTableWnd& table = pane->GetTable();
    CSignalModeData* settings = pane->GetSignalModeData();
    ASSERT_TRUE(table.ColumnsExceedWidth());
    const int first = table.GetScrollColumn();
    // the page's settings: tab 1 starts from the fifth column
    const int stepped = first + 2;
    pane->SaveStartColumn(1, stepped);
    pane->GetTabCtrl().SetCurSel(1, TRUE);
    EXPECT_EQ(table.GetScrollColumn(), stepped);
    pane->GetTabCtrl().SetCurSel(2, TRUE);
    EXPECT_EQ(table.GetScrollColumn(), static_cast<int>(settings->GetStartColumn()[2]));
    EXPECT_NE(table.GetScrollColumn(), stepped);
    pane->GetTabCtrl().SetCurSel(1, TRUE);
    EXPECT_EQ(table.GetScrollColumn(), stepped);
    // wide enough: the tab's default, stored
    pane->GetParent()->MoveWindow(0, 0, 2000, 420, FALSE);
    pane->MoveWindow(0, 0, 2000, 420, TRUE);
    ASSERT_FALSE(table.ColumnsExceedWidth());
    EXPECT_EQ(table.GetScrollColumn(), first);
    EXPECT_EQ(static_cast<int>(settings->GetStartColumn()[1]), first);
}

} // namespace
