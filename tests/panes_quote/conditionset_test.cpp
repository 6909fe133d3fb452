// The warrant analysis condition panel: the condition text and its bounds,
// the numeric box's character filter, and the panel under a window that takes
// its message (applying, a refused value, a new base symbol, fixed values).
#include "quotepane_fixture.h"

#include "common/base/appwnd.h"
#include "common/symbol/symboleditbar.h"
#include "panes/quotelist/conditionsetdlg.h"
#include "win32/msgbox.h"
#include "win32/msgmap.h"
#include "win32/wndtest.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace panetest {
namespace {

// Reads the expected wording from the string resources, so the tests do not repeat the texts
// themselves.
CString Str(UINT id) {
    CString text;
    text.LoadString(id);
    return text;
}

TEST(ConditionField, BoundsLengthAndPlaceHolder) {
    // The maximum stands before the minimum, in the argument order of CheckConditionField.
    struct Case {
        const char* text;
        const char* max;
        const char* min;
        ConditionCheck expected;
    };
    // Both bounds are inclusive, and "--" passes as the sign for no value. "abc" is valid only
    // because neither bound is given; with bounds, a text that is not a number counts as below the
    // minimum. "123456.00" has nine characters, one more than "99999.99", and is reported for its
    // length although it is above the maximum too.
    const Case cases[] = {
        {"--", "99999.99", "1.00", ConditionCheck::Valid},
        {"abc", "", "", ConditionCheck::Valid},
        {"", "99999.99", "1.00", ConditionCheck::Empty},
        {"123456.00", "99999.99", "1.00", ConditionCheck::TooLong},   // length before value
        {"100000", "99999.99", "1.00", ConditionCheck::AboveMaximum},
        {"0.5", "99999.99", "1.00", ConditionCheck::BelowMinimum},
        {"1.00", "99999.99", "1.00", ConditionCheck::Valid},
        {"99999.99", "99999.99", "1.00", ConditionCheck::Valid},
        {"1000", "999.99", "1.00", ConditionCheck::AboveMaximum},
        {"721", "720", "0", ConditionCheck::AboveMaximum},
        {"0", "720", "0", ConditionCheck::Valid},
        {"1x", "720", "0", ConditionCheck::BelowMinimum},   // not a number
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckConditionField(c.text, c.max, c.min), c.expected) << c.text << " in " << c.min << "~" << c.max;
}

using ConditionText = QuotePaneFixture;

TEST_F(ConditionText, JoinsTheValuesOrNamesEveryFailingBox) {
    CString out;
    int failed = 0;
    ASSERT_TRUE(BuildConditionText("2330.TW", "--", "--", "0", out, failed));
    EXPECT_STREQ(out, "WarrantAnalyze:2330.TW,--,--,0");
    // No box is at fault, which is told by -1.
    EXPECT_EQ(failed, -1);
    ASSERT_TRUE(BuildConditionText("2330.TW", "580.5", "30", "5", out, failed));
    EXPECT_STREQ(out, "WarrantAnalyze:2330.TW,580.5,30,5");

    // All three out of bounds: one line each, the price box first.
    ASSERT_FALSE(BuildConditionText("2330.TW", "0.5", "1000", "721", out, failed));
    // The id is that of the first failing box, although 0.5 is below 1.00, 1000 is above 999.99
    // and 721 is above 720. On failure the output text holds the message in place of the
    // condition, so a caller must look at the return value before using it.
    EXPECT_EQ(failed, static_cast<int>(IDC_WRTCOND_PRICE));
    const std::string text = out.GetString();
    // A search that may match only at position 0, which makes this a test for how the text begins.
    EXPECT_EQ(text.rfind(Str(40143).GetString(), 0), 0u) << text;
    CString limit;
    // The longest text allowed, which is the length of "99999.99". The length note is expected
    // behind the range in the price line.
    limit.Format(Str(40144), 8);
    for (const CString& line : {Str(40138) + "1.00~99999.99," + limit, Str(40139) + "1.00~999.99,",
                                Str(40140) + "0~720,"})
        EXPECT_NE(text.find(line.GetString()), std::string::npos) << line.GetString() << " in " << text;

    // Only the hold days: the failing box is the hold-days box.
    ASSERT_FALSE(BuildConditionText("2330.TW", "--", "30", "", out, failed));
    // An empty box is refused; it does not stand for "--" or 0.
    EXPECT_EQ(failed, static_cast<int>(IDC_WRTCOND_HOLDDAYS));
    // No symbol.
    ASSERT_FALSE(BuildConditionText("", "--", "--", "0", out, failed));
    EXPECT_STREQ(out, Str(40145));
    // Success gives -1 as well, so only the return value tells a missing symbol from a good
    // condition.
    EXPECT_EQ(failed, -1);
}

TEST(UIEditBox, DigitsOnePointAndRefusedCharacters) {
    struct Case {
        const char* text;
        UINT c;
        bool refusePoint;
        bool accepted;
    };
    // A point needs a digit before it and may occur once. Backspace and paste arrive as control
    // characters and must pass, although they are not digits. The last two rows refuse the point
    // altogether, and digits still go in.
    const Case cases[] = {
        {"", '5', false, true},   {"", '.', false, false},  {"12", '.', false, true},
        {"1.2", '.', false, false}, {"12", 'a', false, false}, {"12", '-', false, false},
        {"12", '\b', false, true}, {"12", 0x16, false, true}, // backspace, paste
        {"12", '.', true, false},  {"12", '7', true, true},
    };
    // Every case gets a new box, so refused characters set for one case cannot reach the next.
    for (const Case& c : cases) {
        CUIEditBox box;
        if (c.refusePoint) box.SetRefusedChars({'.'});
        EXPECT_EQ(box.Accepts(c.text, c.c), c.accepted) << "'" << c.text << "' + " << c.c;
    }
}

TEST(ConditionApplyButton, OneImageOfTheStripPerColourSchemeStyle) {
    // The position is the style and the value is the image, so style 3 shows image 5. Each of the
    // six images is used exactly once.
    const int images[] = {0, 2, 1, 5, 3, 4};
    for (int style = 0; style < 6; ++style) EXPECT_EQ(ApplyImageOfStyle(style), images[style]) << style;
    // Styles outside 0 to 5 fall back to the first image.
    EXPECT_EQ(ApplyImageOfStyle(-1), 0);
    EXPECT_EQ(ApplyImageOfStyle(6), 0);
    // The strip holds the six images side by side.
    CBitmap strip;
    ASSERT_TRUE(strip.LoadBitmap(kConditionApplyBitmap));
    BITMAP bm{};
    ASSERT_TRUE(strip.GetBitmap(&bm));
    EXPECT_EQ(bm.bmWidth, 6 * kConditionApplyWidth);
    EXPECT_EQ(bm.bmHeight, kConditionApplyHeight);
}

// The window the panel sits in: it keeps the condition texts it is sent.
class ConditionHost : public CWnd {
public:
    std::vector<std::string> texts;
    // wParam carries a pointer to the sender's CString. The text is copied during the call, so the
    // record does not depend on how long that string lives. A null pointer or another lParam is
    // not recorded, but still answered with TRUE.
    LRESULT OnAnalyze(WPARAM wParam, LPARAM lParam) {
        if (lParam == kMsgWarrantAnalyze && wParam) texts.push_back(reinterpret_cast<CString*>(wParam)->GetString());
        return TRUE;
    }
    DECLARE_MESSAGE_MAP()
};

// The same constant is the message number here and the lParam value that the handler checks.
BEGIN_MESSAGE_MAP(ConditionHost, CWnd)
    ON_MESSAGE(kMsgWarrantAnalyze, OnAnalyze)
END_MESSAGE_MAP()

class ConditionPanel : public QuotePaneFixture {
protected:
    void SetUp() override {
        QuotePaneFixture::SetUp();
        // A failed ASSERT leaves only the function it stands in, so the base SetUp can fail and
        // still return here. Going on would use a window that may not exist.
        if (HasFatalFailure()) return;
        // The host sits under the fixture's window. The test with a loose popup shows that Apply
        // sends nothing without a main frame above the panel.
        ASSERT_TRUE(panelHost.CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 700, 200),
                                       CWnd::FromHandle(hostHwnd), 0));
        ASSERT_TRUE(panel.Create(&panelHost));
        ASSERT_TRUE(panel.GetSymbolBar());
        panel.SetFonts(panel.GetFont());
        panel.SetColors(RGB(0, 0, 0), RGB(230, 230, 230));
        panel.MoveWindow(0, 0, 700, panel.GetPanelHeight());
        panel.ShowWindow(SW_SHOW);
        // Records the text of each message box and answers OK at once, so no test waits for a
        // user. The earlier responder is kept for TearDown.
        previous = win32ui::SetMessageBoxResponder([this](const win32ui::MessageBoxEvent& e) {
            boxes.push_back(e.text);
            return IDOK;
        });
    }
    void TearDown() override {
        // The responder captures this fixture, so it has to be replaced before the fixture is
        // destroyed.
        win32ui::SetMessageBoxResponder(previous);
        // TearDown also runs after a SetUp that stopped halfway, hence the handle checks. The
        // child window goes before its parent.
        if (panel.GetSafeHwnd()) panel.DestroyWindow();
        if (panelHost.GetSafeHwnd()) panelHost.DestroyWindow();
        QuotePaneFixture::TearDown();
    }
    // Clears the box, then sends each character as WM_CHAR, so the text passes the box's filter as
    // typed keys do. The result can therefore be shorter than the text given.
    void Type(CUIEditBox& box, const char* text) {
        box.SetWindowText("");
        for (const char* p = text; *p; ++p) box.SendMessage(WM_CHAR, static_cast<WPARAM>(*p), 1);
    }
    CString Text(CWnd& w) {
        CString t;
        w.GetWindowText(t);
        return t;
    }
    ConditionHost panelHost;
    CConditionSetDlg panel;
    std::vector<std::string> boxes;
    win32ui::MessageBoxResponder previous;
};

TEST_F(ConditionPanel, ApplySendsTheConditionTextAndARefusedValueStaysInThePanel) {
    EXPECT_EQ(panel.GetValues(), (std::vector<CString>{"--", "--", "0"}));
    EXPECT_GT(panel.GetPanelHeight(), 20);
    // The apply button is the strip's picture, 32 x 16, 20 pixels after the
    // hold-days box; a click on it applies like Enter.
    CRect days, button;
    panel.HoldDaysEdit().GetWindowRect(&days);
    panel.ApplyButton().GetWindowRect(&button);
    EXPECT_EQ(button.Size(), CSize(32, 16));
    EXPECT_EQ(button.left - days.right, 20);
    EXPECT_TRUE(panel.ApplyButton().IsFlat());
    // Only the bare code is set; the suffix ".TW" is there by the time the condition is sent.
    panel.GetSymbolBar()->SetSymbolText("2330");
    // Presses and releases at the middle of the 32 x 16 button, since a click needs both. The pump
    // afterwards handles whatever was posted before the result is checked.
    win32ui::SimulateMouse(panel.ApplyButton().m_hWnd, WM_LBUTTONDOWN, 16, 8, MK_LBUTTON);
    win32ui::SimulateMouse(panel.ApplyButton().m_hWnd, WM_LBUTTONUP, 16, 8, 0);
    win32ui::PumpPendingMessages();
    ASSERT_EQ(panelHost.texts.size(), 1u);
    EXPECT_EQ(panelHost.texts[0], "WarrantAnalyze:2330.TW,--,--,0");
    EXPECT_STREQ(panel.GetSymbol(), "2330.TW");

    // Typed through the boxes' filter: the point goes in once, never in the
    // hold-days box.
    Type(panel.PriceEdit(), ".0.5");
    // The first point is dropped because the box is still empty; the second follows the 0 and
    // stays.
    EXPECT_STREQ(Text(panel.PriceEdit()), "0.5");
    Type(panel.VolatilityEdit(), "1000");
    Type(panel.HoldDaysEdit(), "72.1");
    // Losing the point turns 72.1 into 721, just above the limit of 720. All three boxes now hold
    // refused values.
    EXPECT_STREQ(Text(panel.HoldDaysEdit()), "721");
    panel.Apply();
    EXPECT_EQ(panelHost.texts.size(), 1u) << "nothing reaches the pane";
    ASSERT_EQ(boxes.size(), 1u);
    // The hold-days line is the last of the three, so finding it in the only box shows that the
    // failures are reported together.
    EXPECT_NE(boxes[0].find(Str(40140).GetString()), std::string::npos);
    // The focus goes to the first failing box, so the user can correct the value there.
    EXPECT_EQ(CWnd::GetFocus(), &panel.PriceEdit());

    // Enter in a box applies.
    Type(panel.PriceEdit(), "580");
    Type(panel.VolatilityEdit(), "30");
    Type(panel.HoldDaysEdit(), "5");
    // The message is built by hand and given straight to PreTranslateMessage. TRUE means the panel
    // has used it up, so the key is not dispatched to the box as well.
    MSG enter{panel.HoldDaysEdit().m_hWnd, WM_KEYDOWN, VK_RETURN, 0, 0, {}};
    EXPECT_TRUE(panel.PreTranslateMessage(&enter));
    ASSERT_EQ(panelHost.texts.size(), 2u);
    EXPECT_EQ(panelHost.texts[1], "WarrantAnalyze:2330.TW,580,30,5");

    // Writes a picture only when the variable names a folder. The window is shown for the painting
    // and hidden again, so the checks after it start from a hidden window as before.
    if (const char* dir = std::getenv("SORVIK_PICS_DIR")) {
        CWnd::FromHandle(hostHwnd)->ShowWindow(SW_SHOW);
        panel.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        win32ui::PumpPendingMessages();
        win32ui::RenderWindowToPng(panel.m_hWnd, (std::string(dir) + "/warrant_condition.png").c_str());
        CWnd::FromHandle(hostHwnd)->ShowWindow(SW_HIDE);
    }

    // Another base symbol starts from its own price and volatility.
    panel.GetSymbolBar()->SetSymbolText("2317");
    panel.Apply();
    ASSERT_EQ(panelHost.texts.size(), 3u);
    // The boxes still held 580, 30 and 5 from the last symbol; none of them is sent for the new
    // one.
    EXPECT_EQ(panelHost.texts[2], "WarrantAnalyze:2317.TW,--,--,0");
}

TEST_F(ConditionPanel, NothingIsAppliedOutsideAMainFrame) {
    // A panel in a window of its own, under no main frame.
    ConditionHost loose;
    // A popup without a parent, so the search for a main frame above the panel finds none.
    ASSERT_TRUE(loose.CreateEx(0, nullptr, "", WS_POPUP, CRect(0, 0, 700, 200), nullptr, 0));
    CConditionSetDlg alone;
    ASSERT_TRUE(alone.Create(&loose));
    ASSERT_EQ(GetMainFrameOfWnd(&alone), nullptr);
    ASSERT_TRUE(alone.GetSymbolBar());
    // A symbol is set so that a missing one cannot be the reason why nothing is sent.
    alone.GetSymbolBar()->SetSymbolText("2330");
    alone.Apply();
    EXPECT_TRUE(loose.texts.empty());
    // Apply gives up silently here: no message box, and the symbol is not taken over either.
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(alone.GetSymbol().IsEmpty());
    alone.DestroyWindow();
    loose.DestroyWindow();
}

TEST_F(ConditionPanel, ValuesFromThePaneStopOnceBothAreReal) {
    panel.SetValues({"580.00", "--", ""});
    // The empty hold-days value leaves "0" in place. The "--" does not count as a real volatility,
    // so later values are still accepted.
    EXPECT_EQ(panel.GetValues(), (std::vector<CString>{"580.00", "--", "0"}));
    EXPECT_FALSE(panel.IsValuesFixed());
    panel.SetValues({"", "30", "1"});   // an empty price: ignored
    // The whole call is dropped, including its usable 30 and 1.
    EXPECT_EQ(panel.GetValues(), (std::vector<CString>{"580.00", "--", "0"}));
    panel.SetValues({"581.00", "32.5", "2"});
    // Price and volatility are both numbers now, which fixes the values; the next call changes
    // none of the three.
    EXPECT_TRUE(panel.IsValuesFixed());
    panel.SetValues({"590.00", "40", "3"});
    EXPECT_EQ(panel.GetValues(), (std::vector<CString>{"581.00", "32.5", "2"}));
}

} // namespace
} // namespace panetest
