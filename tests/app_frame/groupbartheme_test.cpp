// The trade group bar's paint theme: borders, background, caption colours by
// state and a picture of a bar painted with it.
#include "app/mainframe/groupbartheme.h"

#include "kit/xtpcommandbars.h"
#include "kit/xtpcommandbarsbar.h"
#include "test_home.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstdlib>
#include <string>

namespace {

// Checks the bar theme in two ways. The caption colour rule is a static function, so a plain table
// tests it with no window. Borders and painting need the fixture, which puts a tool bar with four
// buttons inside a host window, hands it the theme and pumps messages until layout and painting
// have run. Button 1 is checked and button 3 disabled, so the rendered picture holds several
// states at once. TearDown destroys the bar before the host that is its parent.
class GroupBarThemeTest : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        ASSERT_TRUE(host.CreateEx(0, nullptr, "Trade", WS_OVERLAPPED | WS_VISIBLE, CRect(0, 0, 420, 80), nullptr, 0));
        ASSERT_TRUE(bar.CreateToolBar(WS_CHILD | WS_VISIBLE, &host));
        theme = new CGroupBarTheme;
        bar.SetPaintManager(theme);
        CXTPControls* controls = bar.GetControls();
        const char* captions[] = {"證券", "期貨", "選擇權", "複委託"};
        for (int i = 0; i < 4; ++i) {
            CXTPControl* c = controls->Add(xtpControlButton, 500 + i);
            c->SetCaption(captions[i]);
            c->SetStyle(xtpButtonCaption);
        }
        controls->GetAt(1)->SetChecked(TRUE);
        controls->GetAt(3)->SetEnabled(FALSE);
        host.MoveWindow(0, 0, 420, 60);
        bar.MoveWindow(0, 0, 400, 34);
        win32ui::PumpPendingMessages();
    }
    void TearDown() override {
        bar.DestroyWindow();
        host.DestroyWindow();
    }
    sorvik::test::TempHome home;
    CWnd host;
    CXTPToolBar bar;
    CGroupBarTheme* theme = nullptr;  // the bar's from SetPaintManager on
};

// The rows fix which state wins. Disabled gives 40 even with every other flag set, and an open
// pop-up gives 46 although the button is hovered. A pressed value of 1 counts only together with
// hovering (47, else 45), while 2 gives 47 without it. With no state set, the bar position
// decides: 44 on a pop-up bar, 46 on the top bar.
TEST(GroupBarThemeRules, CaptionColourByButtonState) {
    struct Case {
        BOOL enabled, selected;
        int pressed;
        BOOL checked, popuped;
        XTPBarPosition position;
        int index;
    } const cases[] = {
        {FALSE, TRUE, 1, TRUE, TRUE, xtpBarTop, 40},  // disabled whatever else
        {TRUE, TRUE, 0, FALSE, TRUE, xtpBarTop, 46},  // pop-up open
        {TRUE, FALSE, 0, TRUE, FALSE, xtpBarTop, 45}, // checked, not hovered
        {TRUE, TRUE, 0, TRUE, FALSE, xtpBarTop, 47},  // checked and hovered
        {TRUE, FALSE, 2, FALSE, FALSE, xtpBarTop, 47},
        {TRUE, TRUE, 1, FALSE, FALSE, xtpBarTop, 47},
        {TRUE, TRUE, 0, FALSE, FALSE, xtpBarTop, 45},
        {TRUE, FALSE, 1, FALSE, FALSE, xtpBarTop, 45},
        {TRUE, FALSE, 0, FALSE, FALSE, xtpBarPopup, 44},
        {TRUE, FALSE, 0, FALSE, FALSE, xtpBarTop, 46},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(CGroupBarTheme::TextColorIndex(c.enabled, c.selected, c.pressed, c.checked, c.popuped, c.position),
                  c.index);
    }
}

TEST_F(GroupBarThemeTest, BordersAndGripperByBarType) {
    EXPECT_EQ(theme->GetCommandBarBorders(&bar), CRect(0, 5, 0, 5));
    // The pop-up and menu bars are never created as windows, so their borders have to follow from
    // the type of the object alone.
    CXTPPopupBar popup;
    EXPECT_EQ(theme->GetCommandBarBorders(&popup), CRect(1, 1, 1, 1));
    CXTPMenuBar menu;
    EXPECT_EQ(theme->GetCommandBarBorders(&menu), CRect(0, 0, 0, 0));
    // No device context is passed, so the gripper has to report its empty size without drawing.
    EXPECT_EQ(theme->DrawCommandBarGripper(nullptr, &bar, TRUE), CSize(0, 0));
}

TEST_F(GroupBarThemeTest, ToolBarsGetTheGradientWithLinesAndAPictureShowsIt) {
    // The variable names a folder in which the picture outlives the test; without it the picture
    // goes to the temporary home.
    const char* wanted = std::getenv("SORVIK_FRAME_PICTURES");
    const std::string png = std::string(wanted ? wanted : home.str().c_str()) + "/group-bar.png";
    // Hovering the first button adds that state to the checked, plain and disabled ones in the
    // picture.
    bar.GetControls()->GetAt(0)->OnSetSelected(TRUE);
    bar.Invalidate();
    win32ui::PumpPendingMessages();
    ASSERT_TRUE(win32ui::RenderWindowToPng(bar.m_hWnd, png.c_str()));
    const QImage image(QString::fromStdString(png));
    ASSERT_FALSE(image.isNull());
    // Row 1 carries a line in the top line colour, row 0 the gradient's top.
    const int x = image.width() - 3;
    const QColor line = image.pixelColor(x, 1);
    EXPECT_NEAR(line.red(), GetRValue(CGroupBarTheme::kLineTop), 3);
    EXPECT_NEAR(line.blue(), GetBValue(CGroupBarTheme::kLineTop), 3);
    const QColor top = image.pixelColor(x, 0);
    EXPECT_NEAR(top.red(), GetRValue(theme->GetGradientTop()), 3);
    EXPECT_NEAR(top.green(), GetGValue(theme->GetGradientTop()), 3);
}

} // namespace
