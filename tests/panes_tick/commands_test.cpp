// The tick pane's commands, menu, keys, quick codes, wheel and rotation, by
// messages to a pane in a pane frame on the simulated exchange.
#include "tick_pane_fixture.h"

#include <cstring>

#include "common/base/sysparam.h"
#include "common/stock/stockmgr.h"
#include "dizi/qvtabctrl.h"
#include "qvcommon/qvcommon.h"
#include "resources/strings.h"
#include "scoped_responder.h"
#include "win32/menu.h"

#include <string>
#include <vector>

using namespace ticktest;

namespace {

// Notes what an update handler does to its item.
class Probe : public CCmdUI {
public:
    // Both overrides record the state and leave the base class out, so an update handler can be
    // run without a real menu item behind it.
    void Enable(BOOL on) override { enabled = on; }
    void SetCheck(int check) override { checked = check; }
    // The value -1 means that the handler never touched the state. A handler that sets no check
    // therefore fails a comparison with 0 as well as one with 1.
    BOOL enabled = -1;
    int checked = -1;
};

// Sends the update request straight through command routing, as a menu would before it opens, with
// the probe in place of the menu item. OnCmdMsg must return true, so an id that no handler takes
// fails here, before its states are compared.
Probe Update(CWnd* wnd, UINT id) {
    Probe probe;
    probe.m_nID = id;
    EXPECT_TRUE(wnd->OnCmdMsg(id, static_cast<int>(CN_UPDATE_COMMAND_UI), &probe, nullptr)) << id;
    return probe;
}

// Sets the keyboard type of the system parameters for one test.
class KeyBoardTypeScope {
public:
    // The old type is read in the initialiser list, which runs before the body overwrites it. The
    // parameters are global, so the destructor has to put the type back even when an ASSERT leaves
    // the test early.
    explicit KeyBoardTypeScope(int type) : old_(g_pSysParam->GetKeyBoardType()) { g_pSysParam->SetKeyBoardType(type); }
    ~KeyBoardTypeScope() { g_pSysParam->SetKeyBoardType(old_); }

private:
    int old_;
};

class TickPaneCommands : public TickPaneFixture {
protected:
    // Takes a position, not a kind. The cast gives null for an empty position or a child of
    // another class, so check the result before using it.
    CCountingChild* Shown(int position) { return dynamic_cast<CCountingChild*>(pane->GetChildAt(position)); }
    // SendMessage returns only after the pane has handled the command, so its effects can be
    // checked on the next line.
    void Command(UINT id) { pane->SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0); }
    std::vector<std::string> boxes;
    // Answers each message box with IDOK and notes its text in boxes, so no test waits for a user.
    // It holds the address of boxes and must stay declared after it: members are destroyed in
    // reverse order, so the responder goes first.
    sorvik::test::ScopedResponder<QvMessageResponder> responder{qvSetMessageResponder,
                                                                sorvik::test::Answer(IDOK, &boxes)};
};

TEST(RotationRule, ContinuesAfterTheLastSmallerKindWhenTheCurrentIsNotListed) {
    struct Case {
        std::vector<UINT> kinds;
        int current;
        int next;
    } cases[] = {
        {{5, 2, 9}, 2, 9}, {{5, 2, 9}, 9, 5}, {{5, 2, 9}, 7, 9}, {{5, 2, 9}, 1, 2}, {{5, 2, 9}, 30, 5},
        {{4}, 4, 4},       {{}, 3, 0},
    };
    // The next kind follows list order, not numeric order: in {5, 2, 9}, 2 leads to 9, and 9 wraps
    // to 5. The unlisted 7 goes on from 2, the last entry below it, to 9. For 1 no entry is
    // smaller and the second entry, 2, is expected. An empty list gives 0.
    for (const Case& c : cases) EXPECT_EQ(tickpane::NextRotationKind(c.kinds, c.current), c.next) << c.current;
}

TEST_F(TickPaneCommands, SubModeCommandsAndTheirMenuStates) {
    ASSERT_TRUE(MakePane("2330.TW", 1, true));
    CTickModeData* data = pane->GetTickModeData(1);
    ASSERT_EQ(pane->GetAllowedKinds(), (std::vector<UINT>{1, 2, 3}));
    // The kind is the command id less 7515, so 7517 selects kind 2.
    Command(7517);
    EXPECT_EQ(data->GetSubchart(), 2);
    EXPECT_EQ(pane->GetPositionKind(0), 2);
    Command(7515);   // no kind
    EXPECT_EQ(pane->GetPositionKind(0), 2);
    // In a layout with one changeable place the three items act like radio buttons: all are
    // enabled and just the current kind is checked.
    for (UINT id : {7516u, 7517u, 7518u}) {
        const Probe p = Update(pane, id);
        EXPECT_TRUE(p.enabled) << id;
        EXPECT_EQ(p.checked, id == 7517u ? 1 : 0) << id;
    }
    TearDownPane();

    // Layout 4 shows kinds 1 and 2 at fixed places: their items are checked
    // and disabled.
    ASSERT_TRUE(MakePane("2330.TW", 4, true));
    for (UINT id : {7516u, 7517u}) {
        const Probe p = Update(pane, id);
        EXPECT_FALSE(p.enabled) << id;
        EXPECT_EQ(p.checked, 1) << id;
    }
    const Probe three = Update(pane, 7518);
    EXPECT_TRUE(three.enabled);
    EXPECT_EQ(three.checked, 1) << "the kind at the sub-mode place";
}

// A child hands the pane's keys up: space and backspace step the sub-mode
// tab; other keys and a child without a pane are refused.
TEST_F(TickPaneCommands, AChildHandsThePanesKeysUp) {
    ASSERT_TRUE(MakePane("2330.TW", 1, true));
    CTickModeData* data = pane->GetTickModeData(1);
    Command(7517);
    ASSERT_EQ(data->GetSubchart(), 2);
    // GetChild looks a child up by kind, while GetChildAt uses the position. This child of kind 2
    // also hands up the backspace below, when the sub-mode has already moved on to 3.
    CTickChildWnd* child = pane->GetChild(2);
    ASSERT_NE(child, nullptr);
    EXPECT_TRUE(child->ForwardCharToHostPane(VK_SPACE));
    EXPECT_EQ(data->GetSubchart(), 3);
    EXPECT_TRUE(child->ForwardCharToHostPane(VK_BACK));
    EXPECT_EQ(data->GetSubchart(), 2);
    EXPECT_FALSE(child->ForwardCharToHostPane('A'));
    EXPECT_EQ(data->GetSubchart(), 2);
    // This child has no window and no parent, so the search for a host pane must end in a refusal
    // or a null view.
    CTickChildWnd loose;
    EXPECT_FALSE(loose.ForwardCharToHostPane(VK_SPACE)) << "no pane above it";
    EXPECT_EQ(loose.GetHostActiveView(nullptr), nullptr);
}

TEST_F(TickPaneCommands, TheMenuOffersOnlyAllowedKindsAndThePercentageScale) {
    ASSERT_TRUE(MakePane("2330.TW", 4, true));
    // Set before the menu is prepared, because the text of item 7594 is built from this
    // percentage.
    pane->GetTickModeData(1)->SetPercent(7);
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(7510));
    CMenu* popup = menu.GetSubMenu(0);
    ASSERT_NE(popup, nullptr);
    // Changes the loaded popup in place, so its submenus are fetched and counted only afterwards.
    pane->PrepareContextMenu(popup);
    CMenu* kinds = popup->GetSubMenu(2);
    ASSERT_NE(kinds, nullptr);
    // Kinds 1 and 2 already have fixed places in layout 4, which leaves kind 3, command 7518, as
    // the only choice.
    ASSERT_EQ(kinds->GetMenuItemCount(), 1);
    EXPECT_EQ(kinds->GetMenuItemID(0), 7518u);
    CMenu* scales = popup->GetSubMenu(3);
    ASSERT_NE(scales, nullptr);
    ASSERT_EQ(scales->GetMenuItemCount(), 5);
    const UINT order[] = {7591, 7592, 7593, 7594, 7595};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(scales->GetMenuItemID(i), order[i]) << i;
    char text[128] = {};
    scales->GetMenuString(7594, text, sizeof text, MF_BYCOMMAND);
    CString expected;
    expected.Format(CStrUtil::LoadResourceString(59400).GetString(), 7);
    EXPECT_EQ(CString(text), expected);
    // Comparing with the formatted resource would also pass if that string had no placeholder, so
    // the digit itself is looked for too.
    EXPECT_NE(std::string(text).find('7'), std::string::npos);
}

TEST_F(TickPaneCommands, ScaleTitleAndSymbolCommands) {
    ASSERT_TRUE(MakePane("2330.TW", 4, true));
    CTickModeData* data = pane->GetTickModeData(1);
    // The scale is the command id less 7590, so 7593 sets scale 3. After each command the inner
    // loop makes sure that the check mark has left the previous item.
    for (int scale : {3, 5, 1}) {
        Command(7590 + static_cast<UINT>(scale));
        EXPECT_EQ(data->GetYScale(), scale);
        for (UINT id = 7591; id <= 7595; ++id) {
            const Probe p = Update(pane, id);
            EXPECT_TRUE(p.enabled);
            EXPECT_EQ(p.checked, id == 7590u + static_cast<UINT>(scale) ? 1 : 0) << id;
        }
    }
    // The starting value is read rather than assumed; the command must flip it and, sent again,
    // bring it back.
    const int title = data->GetShowTitle();
    Command(7502);
    EXPECT_NE(data->GetShowTitle(), title);
    EXPECT_EQ(Update(pane, 7502).checked, data->GetShowTitle() ? 1 : 0);
    Command(7502);
    EXPECT_EQ(data->GetShowTitle(), title);

    EXPECT_TRUE(Update(pane, 7513).enabled);
    EXPECT_TRUE(Update(pane, 6118).enabled);
    data->SetSymbolLocked(1);
    EXPECT_FALSE(Update(pane, 7513).enabled) << "a locked symbol is not searched";
    EXPECT_FALSE(Update(pane, 6204).enabled);
    EXPECT_FALSE(Update(pane, 6205).enabled);
}

TEST_F(TickPaneCommands, WheelStepsAPageOnlyByWholeNotches) {
    ASSERT_TRUE(MakePane("2330.TW", 4, true));
    EXPECT_EQ(pane->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 60), 0), 0);
    // The cast to WORD keeps the low 16 bits of the negative delta, which the pane reads back as
    // signed. Two notches in one message still make one page step.
    EXPECT_EQ(pane->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-240)), 0), 1);
    EXPECT_EQ(pane->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0), 1);
    for (int p = 0; p < 3; ++p) {
        ASSERT_NE(Shown(p), nullptr);
        // The exact list also proves that the half notch of 60 scrolled nothing, and that each of
        // the three children got both page steps.
        EXPECT_EQ(Shown(p)->scrolls, (std::vector<int>{SB_PAGEDOWN, SB_PAGEUP})) << p;
    }
}

TEST_F(TickPaneCommands, SpaceAndBackspaceStepTheSubModeTab) {
    KeyBoardTypeScope keys(0);
    ASSERT_TRUE(MakePane("2330.TW", 1, true));
    Command(7516);
    ASSERT_EQ(pane->GetPositionKind(0), 1);
    const struct {
        UINT key;
        int kind;
    } steps[] = {{VK_SPACE, 2}, {VK_SPACE, 3}, {VK_SPACE, 1}, {VK_BACK, 3}, {VK_BACK, 2}};
    for (const auto& s : steps) {
        // Fetched before the key is sent, because the key changes which child is shown and the old
        // one is asked what it heard.
        CCountingChild* before = Shown(0);
        ASSERT_NE(before, nullptr);
        // The steps go round the three kinds and return to earlier ones, so keys from a former
        // turn must not count.
        before->keys.clear();
        pane->SendMessage(WM_KEYDOWN, s.key, 0);
        EXPECT_EQ(before->keys, (std::vector<UINT>{s.key})) << "the shown child hears the key first";
        EXPECT_EQ(pane->GetPositionKind(0), s.kind);
    }
    EXPECT_FALSE(pane->StepSubModeTab(VK_MULTIPLY)) << "numeric * belongs to the / keyboard";
}

TEST_F(TickPaneCommands, HotKeysFollowTheKeyboardTypeAndTheLayoutShape) {
    {
        KeyBoardTypeScope keys(0);
        ASSERT_TRUE(MakePane("2330.TW", 1, true));
        int passOn = 0;
        EXPECT_FALSE(pane->HandleHotKey(VK_UP, &passOn));
        EXPECT_EQ(passOn, 1);
        MSG space{};
        space.message = WM_CHAR;
        space.wParam = ' ';
        // With keyboard type 0 the pane wants the space character but not '*'; with type 1,
        // further down, it wants '*'.
        EXPECT_TRUE(pane->WantsMessage(&space));
        space.wParam = '*';
        EXPECT_FALSE(pane->WantsMessage(&space));
        TearDownPane();
    }
    KeyBoardTypeScope keys(1);
    ASSERT_TRUE(MakePane("2330.TW", 4, true));
    EXPECT_EQ(pane->GetLayoutShape(), 3);
    int passOn = 0;
    EXPECT_FALSE(pane->HandleHotKey(VK_UP, &passOn)) << "three children leave Up to the page";
    EXPECT_FALSE(pane->HandleHotKey(VK_ADD, &passOn));
    EXPECT_EQ(passOn, 0);
    TearDownPane();

    ASSERT_TRUE(MakePane("2330.TW", 1, true));
    EXPECT_EQ(pane->GetLayoutShape(), 1) << "one list-like child";
    EXPECT_TRUE(pane->HandleHotKey(VK_DOWN, &passOn));
    // passOn was still 0 after the layout 4 checks, so the 1 comes from this call. The return
    // value and passOn are separate answers: Up under type 0 gave FALSE with 1, Down here gives
    // TRUE with 1.
    EXPECT_EQ(passOn, 1);
    EXPECT_FALSE(pane->HandleHotKey(VK_PRIOR, &passOn)) << "page keys are the list's own";
    MSG star{};
    star.message = WM_CHAR;
    star.wParam = '*';
    EXPECT_TRUE(pane->WantsMessage(&star));
    // Puts the pane on kind 1, so that the step made by the multiply key has a known result, kind
    // 2.
    Command(7516);
    EXPECT_TRUE(pane->HandleHotKey(VK_MULTIPLY, &passOn));
    EXPECT_EQ(pane->GetPositionKind(0), 2);
}

TEST_F(TickPaneCommands, QuickCodesChooseKindsOrSayTheKindIsNotHere) {
    KeyBoardTypeScope keys(0);
    ASSERT_TRUE(MakePane("2330.TW", 1, true));
    EXPECT_FALSE(pane->RunQuickCode("*00"));
    EXPECT_FALSE(pane->RunQuickCode("/42")) << "the * keyboard knows only its own codes";
    EXPECT_TRUE(pane->RunQuickCode("*42"));
    EXPECT_EQ(pane->GetPositionKind(0), 2);
    EXPECT_TRUE(boxes.empty());
    TearDownPane();

    ASSERT_TRUE(MakePane("2330.TW", 4, true));
    EXPECT_TRUE(pane->RunQuickCode("*42")) << "kind 2 has its fixed place in layout 4";
    EXPECT_TRUE(boxes.empty());
    // TRUE means that the code was recognised, not that anything changed: kind 4 has no place
    // here, so the pane shows a message and keeps its children.
    EXPECT_TRUE(pane->RunQuickCode("*44"));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(CString(boxes[0].c_str()), CStrUtil::LoadResourceString(42069));
    EXPECT_EQ(pane->GetPositionKind(2), 3) << "nothing changes";
    EXPECT_TRUE(pane->RunQuickCode("*999"));
    // The list of boxes is not cleared between codes, so the second message is expected at index
    // 1.
    ASSERT_EQ(boxes.size(), 2u) << "a listed stock is not of the special kind";
    EXPECT_EQ(CString(boxes[1].c_str()), CStrUtil::LoadResourceString(35082));
}

TEST_F(TickPaneCommands, TheQuickCodesFollowTheKeyboardWhenTheSystemParametersChange) {
    KeyBoardTypeScope keys(0);
    ASSERT_TRUE(MakePane("2330.TW", 1, true));
    EXPECT_TRUE(pane->RunQuickCode("*42"));
    // Changing the parameter alone does not reach the pane, which keeps its loaded codes until the
    // notification below.
    g_pSysParam->SetKeyBoardType(1);
    EXPECT_FALSE(pane->RunQuickCode("/43")) << "the codes of the pane's start until it hears of the change";
    // Session event 12: the system parameters were saved.
    char event[128] = {};
    const int32_t type = 12;
    // The event type is read as a 32-bit value at byte 72; the rest of the buffer stays zero. The
    // buffer can live on the stack because SendMessage returns after the pane has handled it.
    std::memcpy(event + 72, &type, sizeof type);
    pane->SendMessage(WM_SESSION_NOTIFY, 3, reinterpret_cast<LPARAM>(event));
    EXPECT_TRUE(pane->RunQuickCode("/43"));
    EXPECT_EQ(pane->GetPositionKind(0), 3);
    EXPECT_FALSE(pane->RunQuickCode("*42"));
}

TEST_F(TickPaneCommands, TemporaryLayoutAndTabCaption) {
    ASSERT_TRUE(MakePane("2330.TW", 4, true));
    CTickModeData* data = pane->GetTickModeData(1);
    CString caption;
    pane->GetPaneTitle(&caption, FALSE);
    EXPECT_EQ(caption, CStrUtil::LoadResourceString(36002));
    // The first toggle goes to the single layout and remembers layout 4 as the saved one; the
    // second goes back to it.
    pane->ToggleTempLayout();
    EXPECT_EQ(data->GetLayout(), 1);
    EXPECT_EQ(data->GetSavedLayout(), 4);
    EXPECT_NE(pane->GetChildAt(0), nullptr);
    EXPECT_EQ(pane->GetChildAt(1), nullptr);
    pane->GetPaneTitle(&caption, FALSE);
    // With one child the caption names the kind shown, from string 39050 plus the kind; with
    // several it names the layout.
    EXPECT_EQ(caption, CStrUtil::LoadResourceString(39050 + static_cast<UINT>(pane->GetPositionKind(0))));
    pane->ToggleTempLayout();
    EXPECT_EQ(data->GetLayout(), 4);
    EXPECT_NE(pane->GetChildAt(2), nullptr);
    pane->GetPaneTitle(&caption, TRUE);
    // The layout name must end the caption: in a caption of 12 characters with a name of 5, it has
    // to be found at 7.
    EXPECT_EQ(caption.Find(CStrUtil::LoadResourceString(36002)), caption.GetLength() - CStrUtil::LoadResourceString(36002).GetLength());
    EXPECT_GT(caption.Find(' '), 0) << "the symbol's name comes first";
}

TEST_F(TickPaneCommands, SubchartTitleFollowsTheChosenTabInEveryLayout) {
    ASSERT_TRUE(MakePane("2330.TW", 1, true));
    CUIntArray kinds;
    kinds.Add(3);
    kinds.Add(8);
    pane->GetTickModeData(1)->SetRotatePaneIDs(kinds);
    // The tabs are rebuilt from the new kinds before a sub-mode is chosen, since kind 8 was not
    // among the pane's kinds until now.
    pane->UpdateTabCtrl();
    ASSERT_TRUE(pane->SetSubMode(3));
    EXPECT_EQ(pane->GetSubchartTitle(), CStrUtil::LoadResourceString(39053));
    ASSERT_TRUE(pane->SetSubMode(8));
    EXPECT_EQ(pane->GetSubchartTitle(), CStrUtil::LoadResourceString(39058));
    CString caption;
    pane->GetPaneTitle(&caption, FALSE);
    EXPECT_EQ(caption, pane->GetSubchartTitle());
    // A layout of several children keeps the sub-chart's title, while the
    // pane's caption names the layout.
    pane->GetTickModeData(1)->SetLayout(4);
    EXPECT_EQ(pane->GetSubchartTitle(), CStrUtil::LoadResourceString(39058));
    pane->GetPaneTitle(&caption, FALSE);
    EXPECT_EQ(caption, CStrUtil::LoadResourceString(36002));
}

TEST_F(TickPaneCommands, RotationStepsThroughTheTabsOnlyWhileSwitchedOn) {
    ASSERT_TRUE(MakePane("2330.TW", 1, true));
    Command(7516);
    pane->StepRotation();
    EXPECT_EQ(pane->GetPositionKind(0), 2);
    pane->StepRotation();
    EXPECT_EQ(pane->GetPositionKind(0), 3);
    pane->StepRotation();
    EXPECT_EQ(pane->GetPositionKind(0), 1);
    CTickModeData* data = pane->GetTickModeData(1);
    const BOOL on = pane->IsRotateOn();
    CWnd* strip = pane->GetDlgItem(9115);
    ASSERT_NE(strip, nullptr);
    // Sent in the strip's place, in the form of a control notification: id in the low word, code
    // in the high word, window handle in lParam.
    pane->SendMessage(WM_COMMAND, MAKEWPARAM(9115, CQVTabCtrl::kRotateSwitched),
                      reinterpret_cast<LPARAM>(strip->GetSafeHwnd()));
    EXPECT_NE(pane->IsRotateOn(), on);
    // Both sides are reduced to true or false, so different nonzero values still agree.
    EXPECT_EQ(data->GetRotate() != 0, pane->IsRotateOn() != 0);
}

} // namespace
