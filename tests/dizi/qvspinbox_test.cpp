// Spin boxes in a dialog, driven with keys and the arrows as a user would, and
// their data exchange with range checks.
#include "dizi/qvspinbox.h"
#include "win32/afxwin.h"
#include "win32/commctrl.h"
#include "win32/dlgtemplate.h"
#include "win32/msgbox.h"
#include "win32/wndtest.h"
#include "scoped_responder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Drives a dialog that holds two number boxes, through simulated keys, arrow clicks and data
// exchange. Values travel as scaled integers: with two decimals, 1250 is the price shown as
// "12.50". Creating the dialog fills the boxes from the members, UpdateData(TRUE) reads them back,
// and both directions run through one DoDataExchange. The fixture pumps messages after input so
// that results are in place before a test reads them, and collects message boxes in a list instead
// of letting them block.
constexpr UINT kDialogId = 47101;
constexpr int kPrice = 1001, kQty = 1002;

const char* const kTemplate = R"(<dialog id="47101" caption="設定" x="0" y="0" width="200" height="80"
    style="WS_POPUP|WS_CAPTION|DS_MODALFRAME">
  <control id="1001" class="Edit" x="10" y="10" width="80" height="14" style="ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP"/>
  <control id="1002" class="Edit" x="10" y="30" width="80" height="14" style="ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP"/>
  <control id="IDOK" class="Button" x="120" y="60" width="50" height="14" style="BS_DEFPUSHBUTTON|WS_TABSTOP" text="確定"/>
</dialog>)";

// A price from -10.00 to 50.00 (two decimals) and a quantity from 1 to 999 in
// steps of 5.
class CSpinDialog : public CDialog {
public:
    CSpinDialog() : CDialog(kDialogId) {}
    int price = 1250;
    int qty = 10;
    bool inner = false;
    CQVSpinBox m_price;
    CDeltaSpinBox m_qty;

protected:
    // Each box is first given its range and value by DDX, then checked by DDV. The settings before
    // each pair must stay there, because they have to be in force when the exchange runs. The
    // fifth and sixth arguments are limits in scaled units followed by the decimals, so -1000,
    // 5000 and 2 mean -10.00 to 50.00.
    void DoDataExchange(CDataExchange* pDX) override {
        m_price.SetUseInnerMinMax(inner);
        DDX_SpinBox(pDX, kPrice, m_price, -1000, 5000, 2, price);
        DDV_MinMaxSpinBox(pDX, kPrice, m_price, -1000, 5000, 2, price);
        m_qty.SetDelta(5);
        DDX_DeltaSpinBox(pDX, kQty, m_qty, 1, 999, 0, qty);
        DDV_MinMaxDeltaSpinBox(pDX, kQty, m_qty, 1, 999, 0, qty);
    }
};

class SpinBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        // A function-local static registers the template once per process, although SetUp runs for
        // each test.
        static bool registered = AfxRegisterDialogTemplate(kTemplate);
        ASSERT_TRUE(registered);
        // Installed before the dialog exists, so that even a message box raised during creation is
        // answered and recorded.
        responder.Install(win32ui::SetMessageBoxResponder, sorvik::test::Answer(IDOK, &boxes));
        ASSERT_TRUE(dlg.Create(kDialogId));
        dlg.ShowWindow(SW_SHOW);
        win32ui::PumpPendingMessages();
    }
    void TearDown() override {
        responder.Restore();
        // TearDown runs even when an assertion in SetUp failed, so there may be no dialog window
        // to destroy.
        if (::IsWindow(dlg.m_hWnd)) dlg.DestroyWindow();
        win32ui::PumpPendingMessages();
    }
    std::string Text(CWnd& w) {
        CString s;
        w.GetWindowText(s);
        return s.GetString();
    }
    void Type(CWnd& w, const std::string& chars) {
        w.SetFocus();
        for (char c : chars) {
            const char text[2] = {c, 0};
            // Digits have virtual key codes equal to their characters, and letters use the
            // upper-case code. Point and minus need a mapping: as raw codes 0x2E and 0x2D they
            // would be Delete and Insert. The character itself goes along with the key-down only.
            UINT vk = c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c == '.' ? VK_OEM_PERIOD : c == '-' ? VK_OEM_MINUS : c;
            win32ui::SimulateKey(w.m_hWnd, vk, true, 0, text);
            win32ui::SimulateKey(w.m_hWnd, vk, false);
            win32ui::PumpPendingMessages();
        }
    }
    // For keys that carry no text, such as arrows and paging. The queue is pumped once, after the
    // last repeat.
    void Key(CWnd& w, UINT vk, int times = 1) {
        w.SetFocus();
        for (int i = 0; i < times; ++i) {
            win32ui::SimulateKey(w.m_hWnd, vk, true);
            win32ui::SimulateKey(w.m_hWnd, vk, false);
        }
        win32ui::PumpPendingMessages();
    }
    CSpinDialog dlg;
    std::vector<std::string> boxes;
    // Declared after boxes, so it is destroyed first and the list outlives the responder that
    // refers to it.
    sorvik::test::ScopedResponder<win32ui::MessageBoxResponder> responder;
};

struct TypingCase {
    int box;
    const char* start;
    const char* typed;
    const char* expected;
};

class SpinBoxTyping : public SpinBoxTest, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(SpinBoxTyping, OnlyNumbersOfTheControlCanBeTyped) {
    const TypingCase& c = GetParam();
    // The cast gives both arms the common type CEdit&, so box refers to the dialog's own control.
    CEdit& box = c.box == kPrice ? static_cast<CEdit&>(dlg.m_price) : dlg.m_qty;
    box.SetWindowText(c.start);
    // An empty selection at the end puts the caret there, so typed characters are appended.
    box.SetSel(static_cast<int>(strlen(c.start)), static_cast<int>(strlen(c.start)));
    Type(box, c.typed);
    EXPECT_EQ(Text(box), c.expected) << c.typed;
}

// Refused characters are dropped one by one without ending the input: ".5x0" after "12" loses only
// the x and gives "12.50".
INSTANTIATE_TEST_SUITE_P(
    Cases, SpinBoxTyping,
    ::testing::Values(TypingCase{kPrice, "12", "a3", "123"}, TypingCase{kPrice, "12", ".5x0", "12.50"},
                      TypingCase{kPrice, "1.25", "9", "1.25"},    // a third decimal
                      TypingCase{kPrice, "1.2", ".", "1.2"},      // a second point
                      TypingCase{kPrice, "", "-3", "-3"},         // negatives are in the price's range
                      TypingCase{kQty, "", "-3", "3"},            // but not in the quantity's
                      TypingCase{kQty, "7", ".q", "7"}));         // no decimals

TEST_F(SpinBoxTest, ValuesShowWithTheirDecimalsAndExchangeBothWays) {
    EXPECT_EQ(Text(dlg.m_price), "12.50");
    EXPECT_EQ(Text(dlg.m_qty), "10");
    int lo = 0, hi = 0, dp = 0;
    dlg.m_price.GetRange(lo, hi, dp);
    EXPECT_EQ(lo, -1000);
    EXPECT_EQ(hi, 5000);
    EXPECT_EQ(dp, 2);
    // Two decimals give a base of 10 x 10 = 100, the factor between shown and stored values.
    EXPECT_EQ(dlg.m_price.GetDpBase(), 100);
    dlg.m_price.SetWindowText("0.02");
    dlg.m_qty.SetWindowText("35");
    ASSERT_TRUE(dlg.UpdateData(TRUE));
    EXPECT_EQ(dlg.price, 2);
    EXPECT_EQ(dlg.qty, 35);
    // A missing decimal counts as zero, and the sign must survive a whole part of 0: "-0.5" is
    // read as -50.
    dlg.m_price.SetWindowText("-0.5");
    ASSERT_TRUE(dlg.UpdateData(TRUE));
    EXPECT_EQ(dlg.price, -50);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(SpinBoxTest, KeysStepWithinTheRange) {
    // One step is the last decimal, 0.01. From 49.98 two presses reach 50.00 and the other three
    // change nothing.
    dlg.m_price.SetValue(4998);
    Key(dlg.m_price, VK_UP, 5);
    EXPECT_EQ(Text(dlg.m_price), "50.00");
    Key(dlg.m_price, VK_DOWN);
    EXPECT_EQ(Text(dlg.m_price), "49.99");
    Key(dlg.m_price, VK_NEXT);   // ten steps
    EXPECT_EQ(Text(dlg.m_price), "49.89");
    // 3 - 5 would be -2, so the value stops at the minimum 1. Steps then count from there, not
    // from multiples of five: 1, 6, 11.
    dlg.m_qty.SetValue(3);
    Key(dlg.m_qty, VK_DOWN);
    EXPECT_EQ(Text(dlg.m_qty), "1");
    Key(dlg.m_qty, VK_UP, 2);
    EXPECT_EQ(Text(dlg.m_qty), "11");   // steps of five
    dlg.m_qty.SetValue(5000);             // a value set by code is clamped too
    EXPECT_EQ(Text(dlg.m_qty), "999");
}

TEST_F(SpinBoxTest, TheArrowsStepTheBox) {
    HWND arrows = nullptr;
    // The arrows are separate child windows of the dialog, so the right one is found by its class
    // and by the buddy it reports.
    for (HWND h = ::GetWindow(dlg.m_hWnd, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
        char cls[64] = {};
        ::GetClassName(h, cls, sizeof cls);
        if (std::string(cls) == UPDOWN_CLASS && ::SendMessage(h, UDM_GETBUDDY, 0, 0) == reinterpret_cast<LRESULT>(dlg.m_qty.m_hWnd))
            arrows = h;
    }
    ASSERT_NE(arrows, nullptr);
    RECT r;
    ::GetClientRect(arrows, &r);
    // Two pixels below the top edge lies in the up arrow; two above the bottom, further down, lies
    // in the down arrow.
    win32ui::SimulateMouse(arrows, WM_LBUTTONDOWN, r.right / 2, 2, MK_LBUTTON);
    win32ui::SimulateMouse(arrows, WM_LBUTTONUP, r.right / 2, 2, 0);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(Text(dlg.m_qty), "15");
    win32ui::SimulateMouse(arrows, WM_LBUTTONDOWN, r.right / 2, r.bottom - 2, MK_LBUTTON);
    win32ui::SimulateMouse(arrows, WM_LBUTTONUP, r.right / 2, r.bottom - 2, 0);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(Text(dlg.m_qty), "10");
}

TEST_F(SpinBoxTest, SavingAValueOutOfRangeIsRefusedWithAMessage) {
    dlg.m_price.SetWindowText("80");
    EXPECT_FALSE(dlg.UpdateData(TRUE));
    // A FALSE from UpdateData does not mean the members are unchanged: DDX has already stored
    // 80.00 as 8000 when DDV refuses it.
    EXPECT_EQ(dlg.price, 8000);   // read, then refused by the range check
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("-10"), std::string::npos);
    EXPECT_NE(boxes[0].find("50"), std::string::npos);
    EXPECT_EQ(::GetFocus(), dlg.m_price.m_hWnd);

    boxes.clear();
    dlg.m_price.SetWindowText("-");
    EXPECT_FALSE(dlg.UpdateData(TRUE));   // not a number
    // The first failure ends the exchange, so one bad text gives one message and not a second from
    // the range check.
    EXPECT_EQ(boxes.size(), 1u);

    // Clamping to its own range instead.
    boxes.clear();
    // DoDataExchange passes the flag to the box at the start of the next UpdateData. The 8000 then
    // becomes 5000 before the range check, which has nothing left to refuse.
    dlg.inner = true;
    dlg.m_price.SetWindowText("80");
    EXPECT_TRUE(dlg.UpdateData(TRUE));
    EXPECT_EQ(dlg.price, 5000);
    EXPECT_TRUE(boxes.empty());
}

} // namespace
