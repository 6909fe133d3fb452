// The pane frame's cross-line and font commands, the update of the pop-ups it
// owns, and the tab strip's menu.
#include "frame_fixture.h"

#include "dizi/multidoctabctrl.h"
#include "kit/xtpcommandbars.h"
#include "kit/xtpcommandbarsbar.h"
#include "kit/xtpcommandbarscontrols.h"
#include "pages/view/panetools.h"
#include "win32/menu.h"
#include "win32/wndtest.h"

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

using namespace panetest;

namespace {

// Checks which commands a pane frame offers, which it passes on to its active pane, and what its
// menus show. State is the common currency: StateOf asks the frame's command routing directly,
// MenuState reads a real menu, and the pop-up bar responders copy the controls of a tab strip
// menu. FrameMenuTest puts CFontTestPane in place of the usual pane for mode 12 before a page is
// opened, so the pane's recorded commands and its over-generous update handler show whether the
// frame or the pane gave an answer.
constexpr int kFontMode = 12;   // a pane mode that keeps a font of its own
constexpr int kUserMode = 13;   // the user pane's mode: no font commands
constexpr UINT kCrossLine = 6200;
constexpr UINT kLarger = 6105;
constexpr UINT kSmaller = 6106;
constexpr UINT kReset = 6107;
// An item whose update handler removes it, and one nobody answers.
constexpr UINT kSelfRemoving = 4301;
constexpr UINT kUnanswered = 4302;

} // namespace

// A test pane that runs the font commands and would enable them itself.
class CFontTestPane : public CSymbolPane {
    DECLARE_DYNCREATE(CFontTestPane)
public:
    void OnFont(UINT id) { fontCommands.push_back(id); }
    // Enables whatever font command it is asked about, so a disabled answer in the tests must come
    // from the frame and not from the pane.
    void OnUpdateFont(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }
    // Shortens the menu while the frame is still walking it. The items behind move up one place,
    // so a walk that simply went on to the next position would skip one.
    void OnUpdateSelfRemoving(CCmdUI* pCmdUI)
    {
        // The update may come without a menu, as with the probe in StateOf, and there is then
        // nothing to delete.
        if (pCmdUI->m_pMenu)
            pCmdUI->m_pMenu->DeleteMenu(kSelfRemoving, MF_BYCOMMAND);
    }
    // Kept in order of arrival, so a test can compare the whole sequence.
    std::vector<UINT> fontCommands;

protected:
    DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(CFontTestPane, CSymbolPane)

BEGIN_MESSAGE_MAP(CFontTestPane, CSymbolPane)
    ON_COMMAND_RANGE(kLarger, kReset, OnFont)
    ON_UPDATE_COMMAND_UI_RANGE(kLarger, kReset, OnUpdateFont)
    ON_UPDATE_COMMAND_UI(kSelfRemoving, OnUpdateSelfRemoving)
END_MESSAGE_MAP()

namespace {

struct State {
    bool enabled;
    bool checked;
    bool operator==(const State&) const = default;
};

// Lets a failed comparison print words in place of raw bytes.
std::ostream& operator<<(std::ostream& os, const State& s)
{
    return os << (s.enabled ? "enabled" : "disabled") << (s.checked ? ", checked" : "");
}

// Sends the update notice through OnCmdMsg to a probe that records Enable and SetCheck without any
// menu. The probe starts disabled and unchecked, so a command that nobody answers, or whose
// handler does not call Enable, reads as disabled.
State StateOf(CPaneFrame* area, UINT id)
{
    struct Probe : CCmdUI {
        State state{false, false};
        void Enable(BOOL on) override { state.enabled = on != FALSE; }
        void SetCheck(int check) override { state.checked = check != 0; }
    } probe;
    probe.m_nID = id;
    area->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &probe, nullptr);
    return probe.state;
}

// An id that is not in the menu makes GetMenuState return a value with all bits set, which reads
// here as disabled and checked. Check by other means, such as the item count, that the item
// exists.
State MenuState(CMenu& menu, UINT id)
{
    const UINT flags = menu.GetMenuState(id, MF_BYCOMMAND);
    return {(flags & (MF_GRAYED | MF_DISABLED)) == 0, (flags & MF_CHECKED) != 0};
}

class FrameMenuTest : public PageFrameTest {
protected:
    void SetUp() override
    {
        PageFrameTest::SetUp();
        // Must follow the base SetUp, which sets mode 12 to CSymbolPane, and must precede
        // OpenPage, which makes the panes.
        CPaneFrame::SetPaneClassOf(kFontMode, RUNTIME_CLASS(CFontTestPane));
    }
    void TearDown() override
    {
        // The responders installed by the tests refer to local variables of the test body, so none
        // may stay in place beyond this point.
        xtpkit::SetPopupBarResponder(nullptr);
        CPaneFrame::SetPaneClassOf(kFontMode, RUNTIME_CLASS(CSymbolPane));
        PageFrameTest::TearDown();
    }
    // Gives null when the first tab holds another kind of pane. The area itself must exist.
    CFontTestPane* FontPane() const { return dynamic_cast<CFontTestPane*>(Frame(0)->GetPaneWnd(0)); }
};

} // namespace

TEST_F(FrameMenuTest, TheCrossLineIsSwitchedOnAndOffAndMarksThePage)
{
    OpenPage({AreaSpec{{{kFontMode, -1}}}});
    CPaneFrame* area = Frame(0);
    CPageRecord* page = area ? area->GetPageRecord() : nullptr;
    ASSERT_TRUE(page);
    ASSERT_TRUE(page->GetShowCrossLine()) << "a page read shows the cross line";
    EXPECT_EQ(StateOf(area, kCrossLine), (State{true, true}));

    // Clears the page's mark first, so that the level 1 read below comes from the command.
    doc->SetPageModified(0, FALSE, TRUE);
    area->SendMessage(WM_COMMAND, kCrossLine, 0);
    EXPECT_FALSE(page->GetShowCrossLine());
    EXPECT_EQ(doc->GetModifiedLevel(), 1);
    // Switched off, the command stays on offer so that it can be switched on again.
    EXPECT_EQ(StateOf(area, kCrossLine), (State{true, false}));

    area->SendMessage(WM_COMMAND, kCrossLine, 0);
    EXPECT_TRUE(page->GetShowCrossLine());
    EXPECT_EQ(StateOf(area, kCrossLine), (State{true, true}));

    // The menu bar's command reaches the page's active area the same way.
    page->SetShowCrossLine(TRUE);
    // Sent to the main frame this time, not to the area, so the command has to find its way down
    // to the active area.
    frame->SendMessage(WM_COMMAND, kCrossLine, 0);
    EXPECT_FALSE(page->GetShowCrossLine());
}

TEST_F(FrameMenuTest, FontCommandsFollowTheActivePanesFontAndGoOnToIt)
{
    OpenPage({AreaSpec{{{kFontMode, -1}, {kUserMode, -1}}}});
    CPaneFrame* area = Frame(0);
    CFontTestPane* pane = FontPane();
    ASSERT_TRUE(area && pane);
    // These are the settings of tab 0. The loop below changes their font size even when tab 1 is
    // active, where the expected answer is disabled whatever the size.
    CModeData* data = area->GetPaneRecordAt(0)->GetCurrentModeData();
    ASSERT_TRUE(data);

    struct Case {
        const char* what;
        int tab;
        int fontSize;
        State larger, smaller, reset;
    };
    // The sizes 10 and 32 are the two ends: at 10 only the smaller command is off, at 32 only the
    // larger one. At 14 the three commands are on.
    const Case cases[] = {
        {"middle size", 0, 14, {true, false}, {true, false}, {true, false}},
        {"smallest size", 0, 10, {true, false}, {false, false}, {true, false}},
        {"largest size", 0, 32, {false, false}, {true, false}, {true, false}},
        {"user pane", 1, 14, {false, false}, {false, false}, {false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        area->ActivateTab(c.tab, FALSE);
        data->SetFontSize(c.fontSize);
        // The frame's rules answer before the pane's own handler.
        EXPECT_EQ(StateOf(area, kLarger), c.larger);
        EXPECT_EQ(StateOf(area, kSmaller), c.smaller);
        EXPECT_EQ(StateOf(area, kReset), c.reset);
    }

    // The last case left the user pane active, and the commands go to the active tab.
    area->ActivateTab(0, FALSE);
    for (UINT id : {kLarger, kSmaller, kReset})
        area->SendMessage(WM_COMMAND, id, 0);
    EXPECT_EQ(pane->fontCommands, (std::vector<UINT>{kLarger, kSmaller, kReset})) << "the pane runs them";
}

TEST_F(FrameMenuTest, APopupOfTheFrameIsUpdatedThroughItsHandlers)
{
    OpenPage({AreaSpec{{{kFontMode, -1}}}});
    CPaneFrame* area = Frame(0);
    ASSERT_TRUE(area && FontPane());
    // At the largest size the frame must turn the larger command off, although the pane's handler
    // would enable it.
    area->GetPaneRecordAt(0)->GetCurrentModeData()->SetFontSize(32);

    CMenu sub;
    ASSERT_TRUE(sub.CreatePopupMenu());
    sub.AppendMenu(MF_STRING, kReset, "reset");
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    // The items start in the opposite state to the one expected: cross line and smaller begin
    // greyed and must be enabled, larger begins enabled and must be greyed. An update that did
    // nothing would therefore fail.
    menu.AppendMenu(MF_STRING | MF_GRAYED, kCrossLine, "cross line");
    menu.AppendMenu(MF_SEPARATOR, 0, static_cast<LPCSTR>(nullptr));
    menu.AppendMenu(MF_STRING, kSelfRemoving, "goes");
    menu.AppendMenu(MF_STRING, kLarger, "larger");
    menu.AppendMenu(MF_STRING | MF_GRAYED, kSmaller, "smaller");
    menu.AppendMenu(MF_STRING | MF_GRAYED | MF_CHECKED, kUnanswered, "nobody's");
    menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(sub.GetSafeHmenu()), "font");

    area->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu.GetSafeHmenu()), MAKELPARAM(0, FALSE));
    // Seven entries were appended, counting the separator and the submenu, and one deletes itself.
    EXPECT_EQ(menu.GetMenuItemCount(), 6) << "the item that removed itself is gone";
    EXPECT_EQ(MenuState(menu, kCrossLine), (State{true, true}));
    EXPECT_EQ(MenuState(menu, kLarger), (State{false, false})) << "the item after the removed one is updated";
    EXPECT_EQ(MenuState(menu, kSmaller), (State{true, false}));
    EXPECT_EQ(MenuState(menu, kUnanswered), (State{false, true})) << "an item nobody answers keeps its state";
    // The submenu now belongs to the menu it was appended to and is destroyed with it. Without
    // Detach both objects would destroy the same handle.
    sub.Detach();
}

// The strip's menu holds the tabs, a separator and the ten entries of the
// simplified interface, nothing more: with one tab delete, organise and
// rotation are off and the tab strip entry on; a frame with 16 tabs offers
// no further tab.
TEST_F(FrameMenuTest, TheStripsMenuHoldsTheTabsAndTheTabCommandsOnly)
{
    struct Item {
        int id;
        std::string caption;
        State state;
    };
    std::vector<Item> items;
    xtpkit::SetPopupBarResponder([&](CXTPPopupBar* popup) {
        // Starts afresh at each pop-up, so the list describes the latest one only.
        items.clear();
        for (int i = 0; i < popup->GetControlCount(); ++i) {
            CXTPControl* control = popup->GetControl(i);
            // The values are copied, because the checks run after the pop-up has closed.
            items.push_back({control->GetID(), control->GetCaption().GetString(),
                             State{control->GetEnabled() != FALSE, control->GetChecked() != FALSE}});
        }
        // SORVIK_PANE_FRAME_MENU_PNG=<file> writes the picture of the menu.
        if (const char* path = std::getenv("SORVIK_PANE_FRAME_MENU_PNG"))
            EXPECT_TRUE(win32ui::RenderWindowToPng(popup->GetSafeHwnd(), path));
        // Chooses nothing, so that only the contents of the menu are tested.
        return 0;
    });
    // Expected captions come from the string resources, so the test does not fix their wording.
    auto textOf = [](UINT id) {
        CString text;
        text.LoadString(id);
        return std::string(text.GetString());
    };
    // Finds an entry by its caption, not by its id. A missing entry is reported as a failure and
    // reads as disabled, so a check for disabled cannot pass unnoticed.
    auto stateOf = [&](UINT stringId) {
        for (const Item& item : items)
            if (item.caption == textOf(stringId))
                return item.state;
        ADD_FAILURE() << "no entry " << stringId;
        return State{false, false};
    };

    OpenPage({AreaSpec{{{kFontMode, -1}}}});
    CPaneFrame* area = Frame(0);
    ASSERT_TRUE(area && area->GetPageRecord());
    POINT at{4, 4};
    // The message carries a pointer to the point. SendMessage returns only when it has been
    // handled, so a local variable is enough.
    EXPECT_EQ(area->SendMessage(CMultiDocTabCtrl::kTabContextMenu, reinterpret_cast<WPARAM>(&at), 0), 255);
    // One tab, then 59328 59323 59324 59322 | 59320 | 59329 | 59336 (the
    // separators start groups of the pop-up bar).
    ASSERT_EQ(items.size(), 8u);
    EXPECT_EQ(items[0].id, 1) << "a tab's item id is its position + 1";
    EXPECT_TRUE(items[0].state.checked);
    // Entry i of this list is control i + 1, since the single tab takes place 0.
    const std::vector<UINT> order{59328, 59323, 59324, 59322, 59320, 59329, 59336};
    for (size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ(items[i + 1].caption, textOf(order[i])) << i;
    EXPECT_EQ(stateOf(59328), (State{true, false})) << "add";
    EXPECT_FALSE(stateOf(59323).enabled) << "delete with one tab";
    EXPECT_FALSE(stateOf(59322).enabled) << "organise with one tab";
    EXPECT_FALSE(stateOf(59336).enabled) << "rotation with one tab";
    EXPECT_TRUE(stateOf(59329).enabled) << "tab strip with one tab";

    // Sixteen tabs: the add entry is off.
    xtpkit::SetPopupBarResponder(nullptr);
}

TEST_F(FrameMenuTest, TheStripsMenuOfSixteenTabsOffersNoFurtherTab)
{
    std::vector<State> states;
    std::vector<std::string> captions;
    // Captions and states are filled side by side, so one index serves both.
    xtpkit::SetPopupBarResponder([&](CXTPPopupBar* popup) {
        for (int i = 0; i < popup->GetControlCount(); ++i) {
            CXTPControl* control = popup->GetControl(i);
            captions.emplace_back(control->GetCaption().GetString());
            states.push_back(State{control->GetEnabled() != FALSE, control->GetChecked() != FALSE});
        }
        return 0;
    });
    auto stateOf = [&](UINT stringId) {
        CString text;
        text.LoadString(stringId);
        for (size_t i = 0; i < captions.size(); ++i)
            if (captions[i] == text.GetString())
                return states[i];
        ADD_FAILURE() << "no entry " << stringId;
        return State{false, false};
    };
    POINT at{4, 4};
    OpenPage({AreaSpec{std::vector<std::pair<int, int>>(16, {kFontMode, -1})}});
    CPaneFrame* area = Frame(0);
    area = Frame(0);
    ASSERT_TRUE(area);
    // Makes sure that the page was read with its full sixteen tabs, or a disabled add entry would
    // prove nothing.
    ASSERT_EQ(area->GetPaneCount(), 16);
    area->SendMessage(CMultiDocTabCtrl::kTabContextMenu, reinterpret_cast<WPARAM>(&at), 0);
    EXPECT_FALSE(stateOf(59328).enabled);
    EXPECT_TRUE(stateOf(59323).enabled);
}

// Message 2024 (a mode tool strip's settings changed) is answered 1 and
// command 6137 (a strip's corner button) does nothing: the frame holds no strip.
TEST_F(FrameMenuTest, AStripsNoticesReachTheFrameAndChangeNothing)
{
    OpenPage({AreaSpec{{{kFontMode, -1}}}});
    CPaneFrame* area = Frame(0);
    ASSERT_TRUE(area && FontPane());
    CRect before;
    FontPane()->GetWindowRect(&before);
    EXPECT_EQ(area->SendMessage(2024, 0, 0), 1);
    area->SendMessage(WM_COMMAND, 6137, 0);
    // Lets any layout that was only posted take place before the second measurement.
    win32ui::PumpPendingMessages();
    CRect after;
    FontPane()->GetWindowRect(&after);
    EXPECT_EQ(after, before) << "no strip takes room";
    EXPECT_TRUE(FontPane()->applied.empty());
}

TEST_F(FrameMenuTest, ASwitchedModeStartsWithNoDrawingTool)
{
    OpenPage({AreaSpec{{{kFontMode, -1}}}});
    CPaneFrame* area = Frame(0);
    ASSERT_TRUE(area);
    IPaneToolMgr* tools = PaneToolMgrOf(area->GetToolMgr());
    ASSERT_TRUE(tools);
    tools->SetCurrentTool(1);
    // Without a tool chosen beforehand, the 0 expected after the switch would say nothing.
    ASSERT_EQ(tools->GetCurrentToolID(), 1);
    ASSERT_TRUE(area->SwitchMode(kUserMode, FALSE));
    EXPECT_EQ(tools->GetCurrentToolID(), 0);
}
