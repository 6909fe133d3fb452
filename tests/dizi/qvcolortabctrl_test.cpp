// The colour-scheme tab strip: when it scrolls and where its buttons go,
// which tabs stay in view, hit tests on the slanted edges, painting from the
// tag strip in the scheme's colours, keys and the font it keeps.
#include "dizi/qvcolortabctrl.h"
#include "dizi/qvtooltip.h"
#include "win32/afxwin.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kTabText = 40;  // every tab's text is this wide
constexpr COLORREF kBack = RGB(10, 20, 30), kSelFace = RGB(250, 240, 200), kOtherFace = RGB(90, 90, 120);

COLORREF Scheme(CWnd*, int entry) {
    switch (entry) {
    case CQVColorTabCtrl::kColorBack: return kBack;
    case CQVColorTabCtrl::kColorSelText: return RGB(200, 0, 0);
    default: return RGB(255, 255, 255);
    }
}

class CFixedTabs : public CQVColorTabCtrl {
public:
    int GetTabTextWidth(int, BOOL, const CString&) override { return kTabText; }
};

class CChoiceLog : public CWnd {
public:
    std::vector<std::string> log;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM) override {
        log.push_back(std::to_string(LOWORD(wParam)) + ":" + std::to_string(HIWORD(wParam)));
        return TRUE;
    }
};

class ColorTabTest : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        CQVColorTabCtrl::SetSchemeColorSource(&Scheme);
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "pane", WS_POPUP | WS_CLIPCHILDREN, 0, 0, 400, 100, nullptr, nullptr));
        parent.ShowWindow(SW_SHOW);
    }
    void TearDown() override {
        CQVColorTabCtrl::SetSchemeColorSource(nullptr);
        if (::IsWindow(parent.m_hWnd)) parent.DestroyWindow();
        win32ui::PumpPendingMessages();
    }
    void Make(int width, int tabs) {
        ASSERT_TRUE(strip.Create(WS_VISIBLE, CRect(0, 0, width, 20), &parent, 6945));
        strip.ShowMenuButton(TRUE);
        for (int i = 0; i < tabs; ++i) strip.InsertTab(i, ("頁" + std::to_string(i)).c_str(), i);
        strip.SetCurSel(0);
    }
    CRect ButtonAt(CQVTabCtrl::Button b) {
        CRect r;
        strip.GetButton(b)->GetWindowRect(&r);
        strip.ScreenToClient(&r);
        return r;
    }
    CChoiceLog parent;
    CFixedTabs strip;
};

// Three tabs need 3 x (40 + 10) = 150 pixels, plus the height and 10.
TEST_F(ColorTabTest, TabsThatJustFitKeepTheMenuButtonAfterThem) {
    Make(180, 3);
    EXPECT_FALSE(strip.IsScrollMode());
    EXPECT_EQ(strip.GetVisibleCount(), 3);
    EXPECT_TRUE(strip.GetButton(CQVTabCtrl::ButtonMenu)->IsWindowVisible());
    EXPECT_EQ(ButtonAt(CQVTabCtrl::ButtonMenu).left, 160);
    EXPECT_FALSE(strip.GetButton(CQVTabCtrl::ButtonBack)->IsWindowVisible());
}

TEST_F(ColorTabTest, OnePixelLessScrollsWithTheButtonsAtTheEnd) {
    Make(179, 3);
    strip.SetCurSel(2);
    EXPECT_TRUE(strip.IsScrollMode());
    EXPECT_EQ(strip.GetButtonAreaWidth(), 81);
    EXPECT_EQ(ButtonAt(CQVTabCtrl::ButtonMenu), CRect(159, 0, 179, 20));
    EXPECT_EQ(ButtonAt(CQVTabCtrl::ButtonRotate).left, 139);
    EXPECT_EQ(ButtonAt(CQVTabCtrl::ButtonOn).left, 119);
    EXPECT_EQ(ButtonAt(CQVTabCtrl::ButtonBack).left, 99);
    EXPECT_LE(strip.GetFirstVisible(), 2);
    EXPECT_GT(strip.GetFirstVisible() + strip.GetVisibleCount(), 2);
    EXPECT_EQ(strip.GetToolTip()->GetToolCount(), 4);  // the four buttons have tips
}

TEST_F(ColorTabTest, SelectionStaysInViewAndEarlierTabsComeBack) {
    Make(300, 10);  // 219 pixels for tabs: four whole tabs and a part
    strip.SetCurSel(9);
    // Tab 9 first, then tabs 8, 7 and 6 brought back into the room after it.
    EXPECT_EQ(strip.GetFirstVisible(), 6);
    EXPECT_EQ(strip.GetVisibleCount(), 4);
    strip.SetCurSel(2);  // left of the first visible tab: it becomes the first
    EXPECT_EQ(strip.GetFirstVisible(), 2);
    EXPECT_EQ(strip.GetVisibleCount(), 4);  // not the fifth, which would show only in part
}

// 155 pixels left of the buttons: three tabs (150) fill them, but only two
// leave room for the end piece, so choosing the third scrolls to it.
TEST_F(ColorTabTest, ATabFittingOnlyWithoutTheEndPieceScrollsIntoView) {
    Make(236, 5);
    ASSERT_TRUE(strip.IsScrollMode());
    EXPECT_EQ(strip.GetFirstVisible(), 0);
    EXPECT_EQ(strip.GetVisibleCount(), 2);
    for (int sel : {1, 4, 0, 2}) {
        strip.SetCurSel(sel);
        EXPECT_LE(strip.GetFirstVisible(), sel) << sel;
        EXPECT_GT(strip.GetFirstVisible() + strip.GetVisibleCount(), sel) << sel;
    }
    // Tab 2 is drawn first, its face left of the scroll buttons.
    strip.SetTagStyle(1, 1);
    strip.SetTagBitmap(strip.GetTagIndex(), CQVColorTabCtrl::MakeTagBitmap(kSelFace, kOtherFace, RGB(0, 0, 0), kBack));
    strip.Invalidate(FALSE);
    strip.UpdateWindow();
    CClientDC dc(&strip);
    EXPECT_EQ(dc.GetPixel(12, 4), kSelFace);
    if (const char* dir = std::getenv("SORVIK_PICS"); dir && *dir) {
        CBitmap shot;
        shot.CreateCompatibleBitmap(&dc, 236, 20);
        CDC mem;
        mem.CreateCompatibleDC(&dc);
        CBitmap* old = mem.SelectObject(&shot);
        mem.BitBlt(0, 0, 236, 20, &dc, 0, 0, SRCCOPY);
        mem.SelectObject(old);
        win32ui::SaveBitmapToPng(static_cast<HBITMAP>(shot.GetSafeHandle()), (std::string(dir) + "/colortab-scrolled.png").c_str());
    }
}

TEST_F(ColorTabTest, SlantedEdgesBelongToTheirTabs) {
    Make(300, 3);
    strip.SetCurSel(1);
    struct Case {
        int x, y, tab;
    } cases[] = {
        {1, 1, 0},    {8, 18, -1},               // before tab 0: its top-left half
        {30, 10, 0},                             // a body
        {58, 1, 1},   {51, 10, 0},  {55, 19, -1},  // before the selected tab
        {101, 1, 1},  {108, 10, 2}, {105, 19, -1}, // after it
        {151, 1, 2},  {158, 18, -1},             // the end piece
    };
    for (const Case& c : cases) EXPECT_EQ(strip.HitTestTab(CPoint(c.x, c.y), nullptr), c.tab) << c.x << "," << c.y;
    CRect body;
    EXPECT_EQ(strip.HitTestTab(CPoint(70, 5), &body), 1);
    EXPECT_EQ(body, CRect(60, 0, 100, 20));
}

TEST_F(ColorTabTest, ClicksAndKeysChooseTabsAndTellTheParent) {
    Make(300, 3);
    win32ui::SimulateMouse(strip.m_hWnd, WM_LBUTTONDOWN, 120, 10, MK_LBUTTON);
    win32ui::SimulateMouse(strip.m_hWnd, WM_LBUTTONUP, 120, 10, 0);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(strip.GetCurSel(), 2);
    strip.SetFocus();
    win32ui::SimulateKey(strip.m_hWnd, VK_LEFT, true);
    win32ui::SimulateKey(strip.m_hWnd, VK_HOME, true);
    win32ui::SimulateKey(strip.m_hWnd, VK_HOME, true);  // already first: nothing
    win32ui::PumpPendingMessages();
    EXPECT_EQ(strip.GetCurSel(), 0);
    EXPECT_EQ(parent.log, (std::vector<std::string>{"6945:1", "6945:1", "6945:1"}));
}

TEST_F(ColorTabTest, PaintsTheTagSlicesInTheSchemesColours) {
    Make(300, 3);
    strip.SetTagStyle(1, 1);
    strip.SetTagBitmap(strip.GetTagIndex(), CQVColorTabCtrl::MakeTagBitmap(kSelFace, kOtherFace, RGB(0, 0, 0), kBack));
    strip.SetCurSel(1);
    strip.Invalidate(FALSE);
    strip.UpdateWindow();
    CClientDC dc(&strip);
    EXPECT_EQ(dc.GetPixel(12, 4), kOtherFace);   // tab 0's body
    EXPECT_EQ(dc.GetPixel(62, 4), kSelFace);     // the selected body
    EXPECT_EQ(dc.GetPixel(250, 10), kBack);      // right of the end piece
    // Without a tag strip only the background is painted.
    strip.SetTagBitmap(strip.GetTagIndex(), nullptr);
    strip.Invalidate(FALSE);
    strip.UpdateWindow();
    EXPECT_EQ(dc.GetPixel(62, 4), kBack);
}

// A text wider than its tab is cut with "..." and stays centred inside the
// body: the body's first columns keep the tab's face.
TEST_F(ColorTabTest, TextTooWideForItsTabEndsWithAnEllipsis) {
    Make(300, 0);
    strip.InsertTab(0, "成交明細與五檔報價", 0);
    strip.InsertTab(1, "頁1", 1);
    strip.SetCurSel(1);
    strip.SetTagStyle(1, 1);
    strip.SetTagBitmap(strip.GetTagIndex(), CQVColorTabCtrl::MakeTagBitmap(kSelFace, kOtherFace, RGB(0, 0, 0), kBack));
    strip.Invalidate(FALSE);
    strip.UpdateWindow();
    CClientDC dc(&strip);
    int textPixels = 0;
    for (int x = 10; x < 50; ++x)
        for (int y = 1; y < 20; ++y) {
            const bool text = dc.GetPixel(x, y) != kOtherFace;
            if (x < 12) EXPECT_FALSE(text) << x << "," << y;
            textPixels += text;
        }
    EXPECT_GT(textPixels, 20);  // the cut text and its dots are drawn
    if (const char* dir = std::getenv("SORVIK_PICS"); dir && *dir) {
        CBitmap shot;
        shot.CreateCompatibleBitmap(&dc, 300, 20);
        CDC mem;
        mem.CreateCompatibleDC(&dc);
        CBitmap* old = mem.SelectObject(&shot);
        mem.BitBlt(0, 0, 300, 20, &dc, 0, 0, SRCCOPY);
        mem.SelectObject(old);
        win32ui::SaveBitmapToPng(static_cast<HBITMAP>(shot.GetSafeHandle()), (std::string(dir) + "/colortab-ellipsis.png").c_str());
    }
}

// Printing gives the strip as on screen, at the origin of the target.
TEST_F(ColorTabTest, PrintsTheStripAsShown) {
    Make(300, 3);
    strip.SetTagStyle(1, 1);
    strip.SetTagBitmap(strip.GetTagIndex(), CQVColorTabCtrl::MakeTagBitmap(kSelFace, kOtherFace, RGB(0, 0, 0), kBack));
    strip.SetCurSel(1);
    CClientDC screen(nullptr);
    CDC target;
    CBitmap page;
    ASSERT_TRUE(target.CreateCompatibleDC(&screen));
    ASSERT_TRUE(page.CreateCompatibleBitmap(&screen, 320, 40));
    CBitmap* old = target.SelectObject(&page);
    target.FillSolidRect(0, 0, 320, 40, RGB(1, 2, 3));
    strip.PrintTabs(&target);
    EXPECT_EQ(target.GetPixel(12, 4), kOtherFace);   // tab 0's body
    EXPECT_EQ(target.GetPixel(62, 4), kSelFace);     // the selected body
    EXPECT_EQ(target.GetPixel(250, 10), kBack);      // right of the end piece
    EXPECT_EQ(target.GetPixel(310, 30), RGB(1, 2, 3));  // outside the strip's size
    target.SelectObject(old);
    if (const char* dir = std::getenv("SORVIK_PICS"); dir && *dir)
        win32ui::SaveBitmapToPng(static_cast<HBITMAP>(page.GetSafeHandle()), (std::string(dir) + "/colortab-print.png").c_str());
}

TEST_F(ColorTabTest, KeepsItsFontTwelvePixelsHigh) {
    Make(300, 3);
    CFont big;
    big.CreatePointFont(200, "新細明體");
    strip.SetTabFont(&big, TRUE);
    LOGFONT lf{};
    strip.m_font.GetLogFont(&lf);
    EXPECT_EQ(lf.lfHeight, -12);
    strip.SetTabFont(nullptr, TRUE);  // nothing changes
    strip.m_font.GetLogFont(&lf);
    EXPECT_EQ(lf.lfHeight, -12);
}

}  // namespace
