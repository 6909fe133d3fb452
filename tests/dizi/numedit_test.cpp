// Number edits typed into as a user would (characters refused as they come,
// values clamped when the focus leaves) and the price edit that selects its
// text on focus.
#include "dizi/numedit.h"
#include "win32/afxwin.h"
#include "win32/dlg.h"
#include "win32/dlgtemplate.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// This id and the three control ids are written out again in the template text below; the two
// places must change together.
constexpr UINT kDialogId = 47131;
constexpr int kStep = 1121, kPrice = 1122, kCount = 1123;

const char* const kTemplate = R"(<dialog id="47131" caption="步長" x="0" y="0" width="200" height="80"
    style="WS_POPUP|WS_CAPTION|DS_MODALFRAME">
  <control id="1121" class="Edit" x="10" y="10" width="80" height="14" style="ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP"/>
  <control id="1122" class="Edit" x="10" y="30" width="80" height="14" style="ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP"/>
  <control id="1123" class="Edit" x="10" y="50" width="80" height="14" style="ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP"/>
</dialog>)";

class NumEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        // SetUp runs for every test, but the static makes the registration happen once and keeps
        // its result for the later checks.
        static bool registered = AfxRegisterDialogTemplate(kTemplate);
        ASSERT_TRUE(registered);
        ASSERT_TRUE(dlg.Create(kDialogId));
        // The edits are windows the template has already created; these calls attach the objects
        // to them, so they have to come after Create.
        ASSERT_TRUE(step.SubclassDlgItem(kStep, &dlg));
        ASSERT_TRUE(price.SubclassDlgItem(kPrice, &dlg));
        ASSERT_TRUE(count.SubclassDlgItem(kCount, &dlg));
        step.SetRange(-20, 20);  // one decimal, negatives allowed
        step.SetDecimalPlaces(1);
        count.SetRange(1, 500);  // whole numbers only
        dlg.ShowWindow(SW_SHOW);
        win32ui::PumpPendingMessages();
    }
    void TearDown() override {
        if (::IsWindow(dlg.m_hWnd)) dlg.DestroyWindow();
        win32ui::PumpPendingMessages();
    }
    static std::string Text(CWnd& w) {
        CString s;
        w.GetWindowText(s);
        return s.GetString();
    }
    // Sends a key down and a key up for each character to the focused edit. Text already there
    // stays, so what happens to it depends on the caret or selection the edit has after gaining
    // focus.
    static void Type(CEdit& w, const std::string& chars) {
        w.SetFocus();
        for (char c : chars) {
            const char text[2] = {c, 0};
            // Capital letters, digits, space and Backspace have key codes equal to their
            // characters. The point and the minus need their own: as plain characters, 0x2E and
            // 0x2D, they would be the Delete and Insert keys.
            UINT vk = c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c == '.' ? VK_OEM_PERIOD : c == '-' ? VK_OEM_MINUS : c;
            win32ui::SimulateKey(w.m_hWnd, vk, true, 0, text);
            win32ui::SimulateKey(w.m_hWnd, vk, false);
            win32ui::PumpPendingMessages();
        }
    }
    CDialog dlg;
    CNumEdit step, count;
    CFocusEdit price;
};

struct TypingCase {
    bool decimals;  // the step edit (one decimal, -20..20), else the count (1..500)
    const char* start;
    const char* typed;
    const char* expected;
};

class NumEditTyping : public NumEditTest, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(NumEditTyping, OnlyCharactersOfANumberAreTaken) {
    const TypingCase& c = GetParam();
    CNumEdit& box = c.decimals ? step : count;
    box.SetWindowText(c.start);
    // Puts the caret behind the starting text. In front of it, the minus typed after "3" would be
    // in a permitted place and the case would prove nothing.
    box.SetSel(static_cast<int>(strlen(c.start)), static_cast<int>(strlen(c.start)));
    Type(box, c.typed);
    EXPECT_EQ(Text(box), c.expected) << c.typed;
}

// Typing ".5." after "2" gives "2.", then "2.5", and the second point is refused. "12\b3" runs 12,
// 1, 13: Backspace has to get through the character filter.
INSTANTIATE_TEST_SUITE_P(Cases, NumEditTyping,
                         ::testing::Values(TypingCase{true, "", "1a2", "12"},       // letters refused
                                           TypingCase{true, "2", ".5.", "2.5"},     // one point
                                           TypingCase{true, "2.5", "7", "2.5"},     // one decimal only
                                           TypingCase{true, "", "-3", "-3"},        // negative range
                                           TypingCase{true, "3", "-", "3"},         // minus only in front
                                           TypingCase{false, "", "-4", "4"},        // no negatives
                                           TypingCase{false, "7", ".x+ 1", "71"},   // no decimals
                                           TypingCase{false, "", "12\b3", "13"}));  // Backspace goes on

struct ClampCase {
    bool decimals;
    const char* typed;
    const char* shown;  // after the focus left
    double value;
};

class NumEditClamp : public NumEditTest, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(NumEditClamp, LeavingTheEditBringsTheValueIntoRange) {
    const ClampCase& c = GetParam();
    CNumEdit& box = c.decimals ? step : count;
    // Gives the edit a value to fall back on. When what was typed is no number, as with "-" or
    // nothing at all, leaving the edit brings back 2.0 or 10.
    box.SetValue(c.decimals ? 2 : 10);
    box.SetWindowText("");
    Type(box, c.typed);
    // Moving the focus to another edit is what triggers the clamping; while typing, "9999" is
    // still allowed to stand in the count.
    price.SetFocus();
    win32ui::PumpPendingMessages();
    EXPECT_EQ(Text(box), c.shown);
    EXPECT_DOUBLE_EQ(box.GetValue(), c.value);
}

INSTANTIATE_TEST_SUITE_P(Cases, NumEditClamp,
                         ::testing::Values(ClampCase{true, "35", "20.0", 20}, ClampCase{true, "-99", "-20.0", -20},
                                           ClampCase{true, "1.5", "1.5", 1.5}, ClampCase{true, "-", "2.0", 2},
                                           ClampCase{false, "0", "1", 1}, ClampCase{false, "9999", "500", 500},
                                           ClampCase{false, "", "10", 10}));

TEST_F(NumEditTest, ValuesSetByCodeAreClampedAndFormatted) {
    step.SetValue(0.26);
    EXPECT_EQ(Text(step), "0.3");
    // Rounds to zero at one decimal, and the zero is shown without a minus sign.
    step.SetValue(-0.04);
    EXPECT_EQ(Text(step), "0.0");
    step.SetValue(1e6);
    EXPECT_EQ(Text(step), "20.0");
    count.SetValue(-5);
    EXPECT_EQ(Text(count), "1");
    EXPECT_DOUBLE_EQ(count.GetValue(), 1);
}

TEST_F(NumEditTest, PriceEditSelectsItsTextWhenFocused) {
    price.SetWindowText("101.5");
    // The focus is put elsewhere first, so that the price edit really gains it below.
    step.SetFocus();
    win32ui::PumpPendingMessages();
    price.SetFocus();
    win32ui::PumpPendingMessages();
    int a = -1, b = -1;
    price.GetSel(a, b);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 5);
    // The selected text is replaced by the first character typed, so the result is "99" and not
    // "101.599".
    Type(price, "99");
    EXPECT_EQ(Text(price), "99");
}

}  // namespace
