// The sub-chart page of the K-line chart settings sheet as its user works it:
// a slot switched to an indicator another sub chart of the frequency shows
// starts from that chart's parameters, Enter in a compared symbol's box looks
// the symbol up without closing the sheet, and a frequency picked by the
// keyboard after coming back to the page is shown.
#include "chart/kchartmodedata.h"
#include "common/paint/fontmgr.h"
#include "common/stock/stockmgr.h"
#include "common/symbol/symbolinput.h"
#include "panes/kchart/kchartmodesheet.h"
#include "quote/vdapi.h"
#include "qvcommon/qvcommon.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "sim/exchange.h"
#include "sim/quotemarket.h"
#include "test_home.h"
#include "win32/app.h"
#include "win32/msgbox.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Drives the real settings sheet through its control ids while the modal loop runs, then checks
// the record the sheet holds after closing. Each test prepares `record`, copies it into the sheet,
// and hands over a callback that the dialog responder runs once the sheet is open. The callback
// must work the controls and close the sheet itself, because the modal call returns only then.
// Values read from controls are kept in locals of the test and compared afterwards. Only the
// symbol test starts the quote feed, and TearDown undoes that only where it happened.
constexpr int kSlotFreq = 8;
// Sets both the simulated exchange and the manual clock, so the quotes and the time stay on the
// same day.
constexpr int kSlotDate = 20240605;

class SlotTestApp : public CWinApp {
public:
    SlotTestApp() { SetRegistryKey("Velmora\\KChartSlotTest"); }
};

class KChartSlots : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        sorvik::res::InstallResourceLoaders();
        // Init runs only while no text face is set, so a test that finds the fonts ready doesn't
        // load them again.
        if (g_pFontMgr && g_pFontMgr->GetTextFace().IsEmpty()) g_pFontMgr->Init();
        // Boxes are raised in two ways, and each needs its own responder. Both answer OK, so that
        // no box blocks a test, and collect the text in the same list.
        qvSetMessageResponder([this](const QvMessageBox& box) {
            messages.push_back(box.text);
            return IDOK;
        });
        win32ui::SetMessageBoxResponder([this](const win32ui::MessageBoxEvent& ev) {
            messages.push_back(ev.text);
            return IDOK;
        });
        record.SetInit(1);
        record.SetTextFontFace(CStrUtil::LoadResourceString(36021));
        record.SetDigitFontFace(CStrUtil::LoadResourceString(36022));
        record.SetFreq(kSlotFreq);
    }
    void TearDown() override {
        // The responders capture the fixture or locals of a test, so they must be gone before
        // those are.
        win32ui::SetDialogResponder(nullptr);
        win32ui::SetMessageBoxResponder(nullptr);
        qvSetMessageResponder(nullptr);
        // Set only by StartQuotes; tests without quotes skip this block.
        if (mgr) {
            // Cleared first, so that nothing reaches the manager through the global while it is
            // shut down and deleted.
            g_pStockMgr = nullptr;
            mgr->Fini();
            delete mgr;
            VDFini();
            // The clock is a member of the fixture; the feed must not keep a pointer to it.
            VDSetClock(nullptr);
        }
        app.reset();
    }
    // A quote feed and a stock manager, for the symbol look-ups.
    void StartQuotes() {
        app = std::make_unique<SlotTestApp>();
        sim::SetQuoteExchange(kSlotDate, kSlotDate);
        VDSetClock(&clock);
        ASSERT_TRUE(VDInit(nullptr, "", "", ""));
        ASSERT_TRUE(VDInitData("", "test", "TW"));
        VDRTConnectInfo info;
        ASSERT_TRUE(VDRTConnect(&info));
        VDPump();
        // Stored in the member before Init, so TearDown frees it even when Init fails.
        mgr = new CStockMgr;
        mgr->SetUserDataFolder(home.str().c_str());
        ASSERT_TRUE(mgr->Init());
        // Published only once Init has succeeded.
        g_pStockMgr = mgr;
    }

    // Runs the sheet on `record` opened at the sub-chart page; other dialogs
    // are cancelled.
    INT_PTR Run(CKChartModeSheet& sheet, const std::function<void(CKChartModeSheet&, HWND)>& respond) {
        // The sheet works on a record of its own. Results are therefore read from
        // sheet.GetRecord(), not from `record`.
        sheet.GetRecord().Assign(record);
        sheet.GetRecord() = record;
        // Called for each dialog that opens during the modal call, nested ones included. It holds
        // `respond` by reference, so it is removed before Run returns.
        win32ui::SetDialogResponder([&](const win32ui::DialogEvent& ev) {
            if (auto* s = dynamic_cast<CKChartModeSheet*>(ev.dialog)) {
                // The callbacks use this page's window handle, so the page is made active before
                // they run.
                s->SetActivePage(&s->GetIndicatorPage());
                respond(*s, ev.hDlg);
            } else {
                win32ui::ClickDlgItem(ev.hDlg, IDCANCEL);
            }
        });
        const INT_PTR result = qvDoModal(&sheet, 0, 1, 0);
        win32ui::SetDialogResponder(nullptr);
        return result;
    }
    // CB_SETCURSEL sends no notification of its own, so CBN_SELCHANGE is sent by hand; without it
    // the page would not learn of the choice. No CBN_DROPDOWN is sent, which makes this a choice
    // by keyboard.
    static void Pick(HWND page, int id, int index) {
        ::SendDlgItemMessage(page, id, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        ::SendMessage(page, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(::GetDlgItem(page, id)));
    }
    // The buffer starts zeroed and holds 255 characters: a control that can't be read gives an
    // empty string, a longer text is cut.
    static std::string Text(HWND dlg, int id) {
        char buf[256] = {};
        ::GetDlgItemText(dlg, id, buf, static_cast<int>(sizeof buf));
        return buf;
    }
    // Finds a frequency by its item data, not its position in the list. The result is -1 when it
    // isn't listed, and CB_SETCURSEL with -1 clears the selection.
    static int ItemOf(HWND page, int freq) {
        const int n = static_cast<int>(::SendDlgItemMessage(page, 1285, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i)
            if (static_cast<int>(::SendDlgItemMessage(page, 1285, CB_GETITEMDATA, static_cast<WPARAM>(i), 0)) == freq)
                return i;
        return -1;
    }

    sorvik::test::TempHome home;
    CKChartModeData record;
    std::vector<std::string> messages;
    sim::ManualClock clock{sim::ExchangeMs(kSlotDate, 10 * 3600)};
    std::unique_ptr<SlotTestApp> app;
    // Owned by the fixture and deleted in TearDown.
    CStockMgr* mgr = nullptr;
};

// Sub chart 1 shows RSI with the user's own periods; sub chart 2 switched to
// RSI starts from them, not from RSI's defaults.
TEST_F(KChartSlots, SwitchedSlotStartsFromTheFrequencysOwnParameters) {
    auto* rsi = record.GetSubChart(kSlotFreq, 0);
    ASSERT_NE(rsi, nullptr);
    rsi->SetShown(TRUE);
    rsi->SetIndicatorID(0, 1000);
    rsi->SetIndicatorID(1, 1001);
    // These must differ from RSI's defaults, or a slot filled from the defaults would pass as
    // well.
    rsi->SetParam(0, 7);
    rsi->SetParam(1, 21);
    auto* other = record.GetSubChart(kSlotFreq, 1);
    ASSERT_NE(other, nullptr);
    other->SetShown(TRUE);
    other->SetIndicatorID(0, 1000);
    // Slot 2 starts on 1007, so the pick below is a real change, to 1001.
    other->SetIndicatorID(1, 1007);
    CKChartModeSheet sheet(nullptr, 2);
    std::string first, second;
    ASSERT_EQ(Run(sheet,
                  [&](CKChartModeSheet& s, HWND h) {
                      HWND p = s.GetIndicatorPage().m_hWnd;
                      // Confirms that the page has loaded slot 1 before slot 2 is touched. Slot
                      // 1's first period is in box 1121, slot 2's two are in 1125 and 1126.
                      EXPECT_EQ(Text(p, 1121), "7");
                      Pick(p, 1276, 0);   // slot 2: RSI
                      first = Text(p, 1125);
                      second = Text(p, 1126);
                      win32ui::ClickDlgItem(h, IDOK);
                  }),
              IDOK);
    EXPECT_EQ(first, "7");
    EXPECT_EQ(second, "21");
    // Index 1 is slot 2: OK must store the new indicator together with the copied 7 and 21.
    auto* out = sheet.GetRecord().GetSubChart(kSlotFreq, 1);
    EXPECT_EQ(out->GetIndicatorID(1), 1001);
    EXPECT_EQ(out->GetParam(0), 7);
    EXPECT_EQ(out->GetParam(1), 21);
}

// Enter in the symbol box of a compared symbol looks the typed text up and
// keeps the sheet open; OK then stores the symbol's id.
TEST_F(KChartSlots, EnterInTheSymbolBoxLooksTheSymbolUp) {
    StartQuotes();
    CString name2317;
    // The expected text comes from the same symbol data, so no name is fixed in the test.
    ASSERT_TRUE(GetSymbolInfoName("2317.TW", name2317));
    auto* sub = record.GetSubChart(kSlotFreq, 0);
    ASSERT_NE(sub, nullptr);
    sub->SetShown(TRUE);
    sub->SetIndicatorID(0, 0);
    sub->SetIndicatorID(1, 37);
    // Starting from another symbol shows that the stored "2317.TW" comes from the typed text.
    sub->SetParamText("2330.TW");
    CKChartModeSheet sheet(nullptr, 2);
    bool openAfterEnter = false;
    std::string shown;
    ASSERT_EQ(Run(sheet,
                  [&](CKChartModeSheet& s, HWND h) {
                      HWND p = s.GetIndicatorPage().m_hWnd;
                      HWND edit = ::GetDlgItem(p, 1141);
                      ASSERT_TRUE(::IsWindowVisible(edit));
                      ::SetFocus(edit);
                      ::SetWindowText(edit, "2317");
                      win32ui::SimulateKey(edit, VK_RETURN, true, 0);
                      // Lets messages posted by the key run first, so a close set off by Enter
                      // would show in the next check.
                      win32ui::PumpPendingMessages();
                      openAfterEnter = !s.IsEnded() && ::IsWindowVisible(h);
                      shown = Text(p, 1141);
                      if (const char* dir = std::getenv("SORVIK_PICS_DIR"); dir && *dir) {
                          std::filesystem::create_directories(dir);
                          EXPECT_TRUE(win32ui::RenderWindowToPng(
                              h, (std::string(dir) + "/kchart-sheet-indicator-symbol.png").c_str()));
                      }
                      win32ui::ClickDlgItem(h, IDOK);
                  }),
              IDOK);
    EXPECT_TRUE(openAfterEnter);
    // The box shows the symbol's name, while the record keeps its id.
    EXPECT_EQ(shown, name2317.GetString());
    EXPECT_STREQ(sheet.GetRecord().GetSubChart(kSlotFreq, 0)->GetParamText().GetString(), "2317.TW");
}

// Leaving the page on another frequency and coming back shows the record's
// frequency; picking the left one again by the keyboard (no drop-down) shows
// that one's sub charts.
TEST_F(KChartSlots, KeyboardFrequencyChangeAfterComingBack) {
    // Index 3 is hidden on frequency 8 and shown on 9, so check box 1201 tells which frequency the
    // page displays.
    record.GetSubChart(kSlotFreq, 3)->SetShown(FALSE);
    record.GetSubChart(9, 3)->SetShown(TRUE);
    CKChartModeSheet sheet(nullptr, 1);
    // Both start at the wrong answer, so the test fails if the callback never gets to set them.
    bool dayShown = true, weekShownAgain = false;
    ASSERT_EQ(Run(sheet,
                  [&](CKChartModeSheet& s, HWND h) {
                      HWND p = s.GetIndicatorPage().m_hWnd;
                      ::SendMessage(p, WM_COMMAND, MAKEWPARAM(1285, CBN_DROPDOWN),
                                    reinterpret_cast<LPARAM>(::GetDlgItem(p, 1285)));
                      Pick(p, 1285, ItemOf(p, 9));
                      EXPECT_EQ(::IsDlgButtonChecked(p, 1201), BST_CHECKED);
                      s.SetActivePage(0);
                      s.SetActivePage(&s.GetIndicatorPage());
                      dayShown = ::IsDlgButtonChecked(p, 1201) == BST_CHECKED;
                      // Unlike the first pick, this one has no CBN_DROPDOWN before it.
                      Pick(p, 1285, ItemOf(p, 9));
                      weekShownAgain = ::IsDlgButtonChecked(p, 1201) == BST_CHECKED;
                      win32ui::ClickDlgItem(h, IDOK);
                  }),
              IDOK);
    EXPECT_FALSE(dayShown);
    EXPECT_TRUE(weekShownAgain);
    // Moving between the frequencies must not carry one's check box state into the other's record.
    EXPECT_TRUE(sheet.GetRecord().IsSubChartShown(9, 3));
    EXPECT_FALSE(sheet.GetRecord().IsSubChartShown(kSlotFreq, 3));
}

// A slow period below the fast one (indicator 1004) keeps the frequency list
// on the shown frequency and the values as typed.
TEST_F(KChartSlots, InvalidValueKeepsTheFrequency) {
    CKChartModeSheet sheet(nullptr, 2);
    // Not a frequency the test expects, so a callback that stops early can't pass.
    int selected = 0;
    std::string typed;
    Run(sheet, [&](CKChartModeSheet& s, HWND h) {
        HWND p = s.GetIndicatorPage().m_hWnd;
        ASSERT_EQ(::IsDlgButtonChecked(p, 1198), BST_CHECKED);
        Pick(p, 1280, 0);
        Pick(p, 1275, 3);   // 1004
        // The second value's box must be in use, or the pair 30 and 10 would not be tested.
        ASSERT_TRUE(::IsWindowVisible(::GetDlgItem(p, 1122)));
        ::SetDlgItemText(p, 1121, "30");
        ::SetDlgItemText(p, 1122, "10");
        ::SendMessage(p, WM_COMMAND, MAKEWPARAM(1285, CBN_DROPDOWN), reinterpret_cast<LPARAM>(::GetDlgItem(p, 1285)));
        // The slow period 10 is below the fast 30, so this change to 9 must be refused and the
        // list set back to 8.
        Pick(p, 1285, ItemOf(p, 9));
        const int at = static_cast<int>(::SendDlgItemMessage(p, 1285, CB_GETCURSEL, 0, 0));
        selected = static_cast<int>(::SendDlgItemMessage(p, 1285, CB_GETITEMDATA, static_cast<WPARAM>(at), 0));
        typed = Text(p, 1122);
        win32ui::ClickDlgItem(h, IDCANCEL);
    });
    EXPECT_EQ(selected, kSlotFreq);
    EXPECT_EQ(typed, "10");
    // The refusal has to be reported as well; the responders from SetUp collect its text.
    EXPECT_FALSE(messages.empty());
}

// Copying the shown frequency's sub charts: every other frequency but the
// first takes them on OK.
TEST_F(KChartSlots, CopyToFrequencies) {
    // Index 4 is switched off here, so finding it on later in 2, 9 or 22 proves the copy.
    for (int f : {1, 2, 9, 22}) record.GetSubChart(f, 4)->SetShown(FALSE);
    CKChartModeSheet sheet(nullptr, 2);
    sheet.GetRecord().Assign(record);
    sheet.GetRecord() = record;
    // Run would cancel the copy dialog, so this test answers the dialogs itself.
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& ev) {
        if (auto* s = dynamic_cast<CKChartModeSheet*>(ev.dialog)) {
            s->SetActivePage(&s->GetIndicatorPage());
            HWND p = s->GetIndicatorPage().m_hWnd;
            // A click toggles the box, so it is clicked only when unchecked.
            if (::IsDlgButtonChecked(p, 1202) != BST_CHECKED) win32ui::ClickDlgItem(p, 1202);
            win32ui::ClickDlgItem(p, 1101);
            win32ui::ClickDlgItem(ev.hDlg, IDOK);
        } else if (dynamic_cast<CFreqCopyDlg*>(ev.dialog)) {
            // Accepts the frequencies the dialog offers, without changing its selection.
            win32ui::ClickDlgItem(ev.hDlg, IDOK);
        } else {
            win32ui::ClickDlgItem(ev.hDlg, IDCANCEL);
        }
    });
    ASSERT_EQ(qvDoModal(&sheet, 0, 1, 0), IDOK);
    win32ui::SetDialogResponder(nullptr);
    for (int f : {2, kSlotFreq, 9, 22}) EXPECT_TRUE(sheet.GetRecord().IsSubChartShown(f, 4)) << f;
    // Frequency 1 is the one left out, so its index 4 stays off.
    EXPECT_FALSE(sheet.GetRecord().IsSubChartShown(1, 4));
}

} // namespace
