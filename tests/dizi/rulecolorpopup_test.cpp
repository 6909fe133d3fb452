// The rule-capable colour pop-ups: picking a rule code by keyboard and a
// colour by mouse, cancelling, the default row and the 64-colour limit.
#include "dizi/rulecolorpopup.h"
#include "win32/afxwin.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Opens colour pop-ups over a palette and checks which message and value come back to the opening
// window. That window logs the two end messages, selection and cancel, with the colour or rule
// code in wParam, before passing them on. Keys and mouse messages go to the pop-up's window
// handle, and pending messages are pumped before the log is compared. A test with two pop-ups
// finds both answers in one log, in order.
class Cell : public CWnd {
public:
    std::vector<std::pair<UINT, COLORREF>> heard;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == CPN_XT_SELENDOK || message == CPN_XT_SELENDCANCEL)
            heard.emplace_back(message, static_cast<COLORREF>(wParam));
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class RulePopupTest : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        ASSERT_TRUE(cell.CreateEx(0, AfxRegisterWndClass(0), "規則", WS_OVERLAPPEDWINDOW, 100, 100, 300, 200, nullptr,
                                  nullptr));
        cell.ShowWindow(SW_SHOW);
        win32ui::PumpPendingMessages();
        // Gives 16 distinct colours with every part inside 0 to 255: entry 4 is (64, 191, 40) and
        // entry 15 is (240, 15, 40). A reported colour therefore identifies its cell.
        for (int i = 0; i < 16; ++i) palette.push_back(RGB(i * 16, 255 - i * 16, 40));
    }
    void TearDown() override {
        cell.DestroyWindow();
        win32ui::PumpPendingMessages();
    }
    // The rectangle is laid out in the opener's client area and turned into screen coordinates for
    // the pop-up.
    CRect At() {
        CRect r(10, 10, 60, 28);
        cell.ClientToScreen(&r);
        return r;
    }
    // Takes the handle and not the object, since a key such as Return closes the pop-up.
    void Key(HWND h, UINT vk) {
        ::SendMessage(h, WM_KEYDOWN, vk, 1);
        win32ui::PumpPendingMessages();
    }
    Cell cell;
    std::vector<COLORREF> palette;
};

TEST_F(RulePopupTest, KeyboardReachesTheRuleRowAndPicksARuleCode) {
    auto* popup = new CMyXTColorPopup2;
    // The field dialog's default is a rule code: no default row.
    ASSERT_TRUE(popup->Create(At(), &cell, 16, palette.data(), palette[9], CMyXTColorPopup2::kRuleWhiteBlack, 1));
    // Kept because the checks after Return use only the handle, not the pointer.
    HWND h = popup->m_hWnd;
    // 16 colours and 3 rule cells; a default row would have made it 20.
    EXPECT_EQ(popup->GetCellCount(), 16 + 3);
    EXPECT_EQ(popup->GetHotCell(), 9);  // starts on the present colour (row 2, column 2)
    Key(h, VK_DOWN);                     // below the palette: the rule under column 2
    EXPECT_EQ(popup->GetCellValue(popup->GetHotCell()), CMyXTColorPopup2::kRuleWhiteBlack);
    // Two steps right from the white-black rule reach the green-red one, which Return then picks.
    Key(h, VK_RIGHT);
    Key(h, VK_RIGHT);
    Key(h, VK_RETURN);
    EXPECT_FALSE(::IsWindow(h));
    ASSERT_EQ(cell.heard.size(), 1u);
    EXPECT_EQ(cell.heard[0], std::make_pair(static_cast<UINT>(CPN_XT_SELENDOK), CMyXTColorPopup2::kRuleGreenRed));
}

TEST_F(RulePopupTest, ClickPicksAColourAndEscapeGivesThePresentValueBack) {
    auto* popup = new CMyXTColorPopup2;
    // The present value is a rule code here, so the highlight starts in the rule row and not in
    // the palette.
    ASSERT_TRUE(popup->Create(At(), &cell, 16, palette.data(), CMyXTColorPopup2::kRuleRedGreen, RGB(1, 2, 3)));
    HWND h = popup->m_hWnd;
    EXPECT_EQ(popup->GetCellValue(popup->GetHotCell()), CMyXTColorPopup2::kRuleRedGreen);
    const CPoint at = popup->GetCellRect(4).CenterPoint();
    win32ui::SimulateMouse(h, WM_MOUSEMOVE, at.x, at.y, 0);
    win32ui::SimulateMouse(h, WM_LBUTTONDOWN, at.x, at.y, MK_LBUTTON);
    win32ui::SimulateMouse(h, WM_LBUTTONUP, at.x, at.y, 0);
    win32ui::PumpPendingMessages();
    EXPECT_FALSE(::IsWindow(h));

    popup = new CMyXTColorPopup2;
    ASSERT_TRUE(popup->Create(At(), &cell, 16, palette.data(), CMyXTColorPopup2::kRuleRedGreen, RGB(1, 2, 3)));
    Key(popup->m_hWnd, VK_ESCAPE);
    // The log spans both pop-ups: entry 0 is the click on cell 4, entry 1 the Escape, which
    // carries the value the pop-up was opened with.
    ASSERT_EQ(cell.heard.size(), 2u);
    EXPECT_EQ(cell.heard[0], std::make_pair(static_cast<UINT>(CPN_XT_SELENDOK), palette[4]));
    EXPECT_EQ(cell.heard[1],
              std::make_pair(static_cast<UINT>(CPN_XT_SELENDCANCEL), CMyXTColorPopup2::kRuleRedGreen));
}

TEST_F(RulePopupTest, CustomColourPopupKeepsSixtyFourColoursAndOffersTheDefault) {
    std::vector<COLORREF> many(80);
    for (size_t i = 0; i < many.size(); ++i) many[i] = RGB(i, i, 200);
    auto* popup = new CMyXTColorPopup3;
    ASSERT_TRUE(popup->Create(At(), &cell, 80, many.data(), RGB(5, 5, 200), RGB(255, 255, 255)));
    HWND h = popup->m_hWnd;
    // Of the 80 colours offered 64 are kept; with 3 rule cells and the default row, which appears
    // because the default is a plain colour, that makes 68.
    ASSERT_EQ(popup->GetCellCount(), 64 + 3 + 1);
    // RGB(5, 5, 200) is entry 5 of the colours built above.
    EXPECT_EQ(popup->GetHotCell(), 5);
    Key(h, VK_END);  // the default row is last
    Key(h, VK_SPACE);
    ASSERT_EQ(cell.heard.size(), 1u);
    EXPECT_EQ(cell.heard[0], std::make_pair(static_cast<UINT>(CPN_XT_SELENDOK), RGB(255, 255, 255)));
}

TEST_F(RulePopupTest, NoOpenerOrColoursIsRefused) {
    // One object serves all three calls, each lacking one thing: the opener, the colour count, the
    // colour array.
    CMyXTColorPopup2 popup(FALSE);
    EXPECT_FALSE(popup.Create(At(), nullptr, 16, palette.data(), 0, 0));
    EXPECT_FALSE(popup.Create(At(), &cell, 0, palette.data(), 0, 0));
    EXPECT_FALSE(popup.Create(At(), &cell, 16, nullptr, 0, 0));
}

}  // namespace
