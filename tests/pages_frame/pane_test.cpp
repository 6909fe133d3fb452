// The pane base on its own: life-cycle flags, held painting, the symbol text,
// the menu of the simplified interface.
#include "frame_fixture.h"

#include "pages/view/paneservices.h"
#include "pages/view/unassignedpanewnd.h"

using namespace panetest;

namespace {

struct JoinCase {
    const char* symbol;
    const char* list;
    const char* joined;
};

class JoinSymbolAndListTest : public ::testing::TestWithParam<JoinCase> {};

TEST_P(JoinSymbolAndListTest, Joins)
{
    EXPECT_EQ(JoinSymbolAndList(GetParam().symbol, GetParam().list), GetParam().joined);
}

// The bar appears only if both parts are there. Without a symbol the list is dropped too: "" and
// "6,mine" give "".
INSTANTIATE_TEST_SUITE_P(Texts, JoinSymbolAndListTest,
                         ::testing::Values(JoinCase{"2330.TW", "6,mine", "2330.TW|6,mine"},
                                           JoinCase{"2330.TW", "", "2330.TW"}, JoinCase{"", "6,mine", ""},
                                           JoinCase{"", "", ""}));

// A pane in a plain parent window (no frame, no page).
class LonePaneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        win32ui::EnsureTestApplication();
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "host", WS_POPUP, CRect(0, 0, 200, 100), nullptr, 0));
        // The pane is a child of `parent`, so destroying the parent in TearDown takes the pane's
        // window along.
        pane = new CSymbolPane;
        ASSERT_TRUE(pane->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100), &parent, 101));
    }
    void TearDown() override
    {
        // The handle is null if SetUp failed before the window was created.
        if (parent.m_hWnd)
            parent.DestroyWindow();
    }
    CWnd parent;
    CSymbolPane* pane = nullptr;
};

// Closing is final: after PrepareClose a second InitialUpdate does not make the pane ready again.
TEST_F(LonePaneTest, ReadyOnlyBetweenInitialUpdateAndPrepareClose)
{
    EXPECT_FALSE(pane->IsReady());
    pane->InitialUpdate();
    EXPECT_TRUE(pane->IsReady());
    EXPECT_TRUE(pane->PrepareClose());
    EXPECT_FALSE(pane->IsReady());
    pane->InitialUpdate();
    EXPECT_FALSE(pane->IsReady()) << "closing wins over the ready flag";
}

// UpdateWindow forces the paint at once, so the paint request arrives while the pane is held and
// leaves only the pending mark. Letting go has to clear that mark by itself, before the next
// UpdateWindow.
TEST_F(LonePaneTest, PaintWhileHeldWaitsForTheRelease)
{
    pane->HoldRepaint(TRUE);
    pane->Invalidate();
    pane->UpdateWindow();
    EXPECT_TRUE(pane->IsRepaintPending());
    pane->HoldRepaint(FALSE);
    EXPECT_FALSE(pane->IsRepaintPending());
    pane->UpdateWindow();
    EXPECT_FALSE(pane->IsRepaintPending()) << "painted normally once let go";
}

// A pane must work without its surroundings: lookups give null, 0 or an empty text, symbols are
// not accepted, and the pane still counts as visible.
TEST_F(LonePaneTest, WithoutFrameOrPageEveryServiceAnswersEmpty)
{
    EXPECT_FALSE(pane->GetPaneFrame());
    EXPECT_FALSE(pane->GetPageView());
    EXPECT_FALSE(pane->GetPaneRecord());
    EXPECT_FALSE(pane->GetCurrentModeData());
    EXPECT_EQ(pane->GetCurrentModeNo(), 0);
    EXPECT_TRUE(pane->GetModeName().IsEmpty());
    EXPECT_FALSE(pane->BuildModeMenu()) << "no mode menu outside a page";
    EXPECT_TRUE(pane->IsVisibleInPage());
    EXPECT_FALSE(pane->AcceptsSymbol("2330.TW"));
    // Starts at 7 so that the 0 below proves the value was written and not just left alone.
    int value = 7;
    EXPECT_TRUE(pane->QueryCommandText("anything", &value));
    EXPECT_EQ(value, 0);
    CString title;
    pane->GetCaption(&title, TRUE);
    CString expected;
    expected.LoadString(58450);
    // Without this check a missing string resource would let two empty texts pass as equal.
    EXPECT_FALSE(expected.IsEmpty());
    EXPECT_EQ(title, expected) << "the title of a pane without a mode";
    // A symbol sent without a page goes nowhere and does not fail.
    pane->SyncSymbol("2330.TW");
    pane->NotifyPageSymbol("2330.TW", FALSE, TRUE, "", -1);
}

// The smaller second request gets the same context back. Callers share one object, so a caller
// must not count on its contents after someone else has asked for it.
TEST(SharedMemDC, OneDeviceContextThatOnlyGrows)
{
    win32ui::EnsureTestApplication();
    CDC* first = GetSharedMemDC(100, 50);
    ASSERT_TRUE(first);
    CDC* second = GetSharedMemDC(40, 20);
    EXPECT_EQ(first, second);
    EXPECT_FALSE(GetSharedMemDC(0, 0)) << "an empty size gives none";
}

} // namespace
