// A frame that maps the control-creation message under its other name sees
// every tool bar button before it is made and may change its button style.
#include "kit/xtpframe.h"
#include "kit_fixture.h"
#include "win32/frame.h"

#include <vector>

namespace {

// LoadFrame leads to OnCreate, which sets up the command bars the test then adds a tool bar to.
// SetButtons makes the frame receive one message per id, and OnControlCreate logs the id and
// answers it. The test compares that log with the order of the ids, then checks the style each
// button ended up with.
constexpr UINT ID_FIRST = 41001, ID_SECOND = 41002;

class CCreateFrame : public CXTPFrameWnd {
    DECLARE_DYNCREATE(CCreateFrame)
public:
    std::vector<int> seen;
    // Returning -1 makes window creation fail, so a failed InitCommandBars surfaces in the test as
    // a failed LoadFrame.
    int OnCreate(LPCREATESTRUCT lpcs) {
        if (CXTPFrameWnd::OnCreate(lpcs) == -1) return -1;
        return InitCommandBars() ? 0 : -1;
    }
    LRESULT OnControlCreate(WPARAM, LPARAM lParam) {
        auto* cc = reinterpret_cast<XTP_COMMANDBARS_CREATECONTROL*>(lParam);
        seen.push_back(cc->nID);
        EXPECT_NE(cc->pCommandBar, nullptr);
        // Only ID_SECOND gets a new style and the result 1; ID_FIRST gets 0 and must keep
        // xtpButtonAutomatic.
        if (cc->nID == static_cast<int>(ID_SECOND)) {
            cc->buttonStyle = xtpButtonIconAndCaption;
            return 1;
        }
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(CCreateFrame, CXTPFrameWnd)

BEGIN_MESSAGE_MAP(CCreateFrame, CXTPFrameWnd)
    ON_WM_CREATE()
    ON_MESSAGE(WM_XTP_CONTROLRCREATE, OnControlCreate)
END_MESSAGE_MAP()

}  // namespace

class ControlCreate : public KitTest {};

TEST_F(ControlCreate, SiteSeesEachButtonAndMaySetItsStyle) {
    auto* frame = new CCreateFrame;
    ASSERT_TRUE(frame->LoadFrame(0, WS_OVERLAPPEDWINDOW));
    CXTPToolBar* tb = frame->GetCommandBars()->Add("Quote", xtpBarTop);
    ASSERT_TRUE(tb);
    const UINT buttons[] = {ID_FIRST, ID_SECOND};
    ASSERT_TRUE(tb->SetButtons(buttons, 2));
    EXPECT_EQ(frame->seen, (std::vector<int>{static_cast<int>(ID_FIRST), static_cast<int>(ID_SECOND)}));
    ASSERT_EQ(tb->GetControlCount(), 2);
    EXPECT_EQ(tb->GetControl(0)->GetStyle(), xtpButtonAutomatic);
    EXPECT_EQ(tb->GetControl(1)->GetStyle(), xtpButtonIconAndCaption);
    frame->DestroyWindow();
    win32ui::PumpPendingMessages();
}
