// Command bars on an MDI frame: a menu bar built at run time (its controls
// offered to the frame first), pop-ups filled by the frame and updated by its
// command-update handlers, commands reaching their handlers, tool bars updated
// at idle time, shortcuts, keyboard tracking, tool-bar layout saved and loaded.
#include "kit/xtpframe.h"
#include "kit/xtppropexchange.h"
#include "kit_fixture.h"
#include "win32/frame.h"

namespace {

constexpr UINT ID_OPEN = 32001;
constexpr UINT ID_DISABLED = 32002;
constexpr UINT ID_NOHANDLER = 32003;
constexpr UINT ID_CHECKED = 32004;
constexpr UINT ID_RECENT = 32010;   // filled in when its pop-up opens
constexpr UINT ID_TOPMENU = 6450;   // a top menu whose control the frame makes itself
constexpr UINT ID_SPLIT = 6201;     // a tool-bar button the frame turns into a split button
constexpr UINT ID_EXECUTE = 32020;  // handled through the execute notification

Recorder* g_rec = nullptr;

class CBarsFrame : public CXTPMDIFrameWnd {
    DECLARE_DYNCREATE(CBarsFrame)
public:
    int opens = 0;
    int disabledRuns = 0;
    int executeNotifications = 0;
    int executeCommands = 0;
    int recentRuns = 0;
    std::vector<int> createdIds;
    std::vector<int> popupIds;

    int OnCreate(LPCREATESTRUCT lpcs) {
        if (CXTPMDIFrameWnd::OnCreate(lpcs) == -1) return -1;
        if (!InitCommandBars()) return -1;
        return 0;
    }
    // The kit asks before it makes each control.
    LRESULT OnCreateControl(WPARAM, LPARAM lParam) {
        auto* cc = reinterpret_cast<XTP_COMMANDBARS_CREATECONTROL*>(lParam);
        createdIds.push_back(cc->nID);
        if (cc->nID == static_cast<int>(ID_TOPMENU) && !cc->bToolBar) {
            // The frame's own pop-up with its own pop-up bar.
            auto* popup = CXTPControlPopup::CreateControlPopup(xtpControlPopup);
            CXTPPopupBar* bar = CXTPPopupBar::CreatePopupBar(GetCommandBars());
            bar->GetControls()->Add(xtpControlButton, ID_OPEN)->SetCaption("Open from top");
            popup->SetCommandBar(bar);
            bar->InternalRelease();
            popup->SetCaption(cc->strCaption.GetString());
            cc->pControl = popup;
            return 1;
        }
        if (cc->nID == static_cast<int>(ID_SPLIT) && cc->bToolBar) {
            cc->controlType = xtpControlSplitButtonPopup;
            return 1;
        }
        return 0;
    }
    // ... and before a pop-up opens.
    LRESULT OnInitCommandsPopup(WPARAM, LPARAM lParam) {
        auto* popup = reinterpret_cast<CXTPPopupBar*>(lParam);
        CXTPControlPopup* opener = popup->GetControlPopup();
        popupIds.push_back(opener ? opener->GetID() : 0);
        if (popup->FindControl(ID_RECENT)) {
            // A list that changes at run time: replaced on every opening.
            popup->GetControls()->RemoveAll();
            for (int i = 0; i < 3; ++i) {
                CXTPControl* c = popup->GetControls()->Add(xtpControlButton, static_cast<int>(ID_RECENT + 1 + i));
                CString caption;
                caption.Format("&%d recent", i + 1);
                c->SetCaption(caption.GetString());
            }
        }
        return 0;
    }
    int uninits = 0;
    LRESULT OnUninit(WPARAM, LPARAM) {
        ++uninits;
        return 0;   // answered with 0: not handled
    }
    void OnOpen() {
        ++opens;
        if (g_rec) g_rec->Add("open");
    }
    void OnDisabled() { ++disabledRuns; }
    void OnUpdateDisabled(CCmdUI* ui) { ui->Enable(FALSE); }
    void OnUpdateChecked(CCmdUI* ui) { ui->SetCheck(1); }
    void OnChecked() {}
    void OnRecent(UINT id) {
        recentRuns = static_cast<int>(id - ID_RECENT);
    }
    void OnExecuteNotify(NMHDR* hdr, LRESULT* result) {
        auto* nm = reinterpret_cast<NMXTPCONTROL*>(hdr);
        if (nm->pControl && nm->pControl->GetID() == static_cast<int>(ID_EXECUTE)) ++executeNotifications;
        *result = 1;
    }
    void OnExecuteCommand() { ++executeCommands; }
    void OnUpdateFolder(CCmdUI* ui) { ui->Enable(TRUE); }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CBarsFrame, CXTPMDIFrameWnd)
BEGIN_MESSAGE_MAP(CBarsFrame, CXTPMDIFrameWnd)
    ON_WM_CREATE()
    ON_MESSAGE(WM_XTP_CREATECONTROL, OnCreateControl)
    ON_MESSAGE(WM_XTP_INITCOMMANDSPOPUP, OnInitCommandsPopup)
    ON_MESSAGE(WM_XTP_UNINITCOMMANDSPOPUP, OnUninit)
    ON_COMMAND(ID_OPEN, OnOpen)
    ON_COMMAND(ID_DISABLED, OnDisabled)
    ON_UPDATE_COMMAND_UI(ID_DISABLED, OnUpdateDisabled)
    ON_COMMAND(ID_CHECKED, OnChecked)
    ON_UPDATE_COMMAND_UI(ID_CHECKED, OnUpdateChecked)
    ON_COMMAND_RANGE(ID_RECENT + 1, ID_RECENT + 9, OnRecent)
    ON_XTP_EXECUTE(ID_EXECUTE, OnExecuteNotify)
    ON_COMMAND(ID_EXECUTE, OnExecuteCommand)
    ON_UPDATE_COMMAND_UI(25342, OnUpdateFolder)
END_MESSAGE_MAP()

// The menu the program builds at run time.
void BuildMenu(CMenu& menu) {
    menu.CreateMenu();
    CMenu file;
    file.CreatePopupMenu();
    file.AppendMenu(MF_STRING, ID_OPEN, "&Open\tCtrl+O");
    file.AppendMenu(MF_SEPARATOR);
    file.AppendMenu(MF_STRING, ID_DISABLED, "&Disabled");
    file.AppendMenu(MF_STRING, ID_NOHANDLER, "&Nobody");
    file.AppendMenu(MF_STRING, ID_CHECKED, "&Checked");
    CMenu recent;
    recent.CreatePopupMenu();
    recent.AppendMenu(MF_STRING, ID_RECENT, "(none)");
    file.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(recent.Detach()), "&Recent");
    menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(file.Detach()), "&File");
    CMenu view;
    view.CreatePopupMenu();
    view.AppendMenu(MF_STRING, ID_EXECUTE, "&Execute");
    HMENU hView = view.Detach();
    MENUITEMINFO mii{};
    mii.cbSize = sizeof(mii);
    mii.fMask = MIIM_ID | MIIM_SUBMENU | MIIM_STRING;
    mii.wID = ID_TOPMENU;
    mii.hSubMenu = hView;
    mii.dwTypeData = const_cast<LPSTR>("&View");
    ::InsertMenuItem(menu.m_hMenu, 1, TRUE, &mii);
}

CBarsFrame* MakeFrame() {
    auto* frame = new CBarsFrame;
    if (!frame->LoadFrame(0, WS_OVERLAPPEDWINDOW)) return nullptr;
    frame->MoveWindow(0, 0, 800, 600);
    frame->ShowWindow(SW_SHOW);
    AfxGetApp()->m_pMainWnd = frame;
    return frame;
}

CXTPControl* FindByCaption(CXTPCommandBar* bar, const char* caption) {
    for (int i = 0; i < bar->GetControlCount(); ++i)
        if (bar->GetControl(i)->GetCaption() == caption) return bar->GetControl(i);
    return nullptr;
}

void Click(CXTPCommandBar* bar, CXTPControl* c) {
    CRect rc = c->GetRect();
    CPoint p = rc.CenterPoint();
    win32ui::SimulateMouse(bar->GetSafeHwnd(), WM_LBUTTONDOWN, p.x, p.y, MK_LBUTTON);
    win32ui::PumpPendingMessages();
    if (bar->GetSafeHwnd()) {
        win32ui::SimulateMouse(bar->GetSafeHwnd(), WM_LBUTTONUP, p.x, p.y, 0);
        win32ui::PumpPendingMessages();
    }
}

void Destroy(CFrameWnd* frame) {
    AfxGetApp()->m_pMainWnd = nullptr;
    frame->DestroyWindow();
    win32ui::PumpPendingMessages();
}

} // namespace

class CommandBars : public KitTest {};

TEST_F(CommandBars, MenuBarBuiltAtRunTimeRunsCommandsAndDisablesByUpdate) {
    CBarsFrame* frame = MakeFrame();
    ASSERT_TRUE(frame);
    CXTPCommandBars* bars = frame->GetCommandBars();
    ASSERT_TRUE(bars);
    CXTPMenuBar* menuBar = bars->SetMenu("Menu", 0);
    ASSERT_TRUE(menuBar);
    CMenu menu;
    BuildMenu(menu);
    ASSERT_TRUE(menuBar->LoadMenu(&menu));
    frame->RecalcLayout();
    win32ui::PumpPendingMessages();

    // Every item was offered to the frame: the sub-menu items, then the top
    // items; the pop-up without an id comes as -1.
    EXPECT_NE(std::find(frame->createdIds.begin(), frame->createdIds.end(), static_cast<int>(ID_OPEN)),
              frame->createdIds.end());
    EXPECT_NE(std::find(frame->createdIds.begin(), frame->createdIds.end(), -1), frame->createdIds.end());
    EXPECT_NE(std::find(frame->createdIds.begin(), frame->createdIds.end(), static_cast<int>(ID_TOPMENU)),
              frame->createdIds.end());
    ASSERT_EQ(menuBar->GetControlCount(), 2);
    CXTPControl* fileControl = FindByCaption(menuBar, "&File");
    ASSERT_TRUE(fileControl);
    EXPECT_EQ(fileControl->GetType(), xtpControlPopup);
    // The frame's own top-menu control kept its pop-up bar.
    auto* viewControl = dynamic_cast<CXTPControlPopup*>(menuBar->FindControl(static_cast<int>(ID_TOPMENU)));
    ASSERT_TRUE(viewControl);
    EXPECT_EQ(viewControl->GetCaption(), "&View");
    EXPECT_EQ(viewControl->GetCommandBar()->GetControl(0)->GetCaption(), "Open from top");
    EXPECT_EQ(viewControl->GetCommandBar()->GetTitle(), "View");
    EXPECT_FALSE(fileControl->GetRect().IsRectEmpty());

    // Opening File: the frame hears of the pop-up, the update handlers run,
    // items without handlers are disabled, the chosen item runs.
    struct Seen {
        BOOL openEnabled = FALSE, disabledEnabled = TRUE, nobodyEnabled = TRUE, checked = FALSE;
        CString shortcut;
        int calls = 0;
    } seen;
    xtpkit::SetPopupBarResponder([&](CXTPPopupBar* popup) {
        ++seen.calls;
        seen.openEnabled = popup->FindControl(ID_OPEN)->GetEnabled();
        seen.disabledEnabled = popup->FindControl(ID_DISABLED)->GetEnabled();
        seen.nobodyEnabled = popup->FindControl(ID_NOHANDLER)->GetEnabled();
        seen.checked = popup->FindControl(ID_CHECKED)->GetChecked();
        seen.shortcut = popup->FindControl(ID_OPEN)->GetShortcutText();
        EXPECT_TRUE(popup->GetSafeHwnd() && popup->IsWindowVisible());
        EXPECT_TRUE(popup->FindControl(ID_DISABLED)->GetBeginGroup());
        return static_cast<int>(ID_OPEN);
    });
    Recorder rec;
    g_rec = &rec;
    Click(menuBar, fileControl);
    g_rec = nullptr;
    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(frame->opens, 1);
    EXPECT_TRUE(seen.openEnabled);
    EXPECT_FALSE(seen.disabledEnabled);
    EXPECT_FALSE(seen.nobodyEnabled);
    EXPECT_TRUE(seen.checked);
    EXPECT_EQ(seen.shortcut, "Ctrl+O");
    ASSERT_FALSE(frame->popupIds.empty());
    EXPECT_EQ(frame->popupIds.back(), -1);   // a top pop-up of the menu bar without an id
    EXPECT_EQ(frame->uninits, 1);            // told when it closed
    EXPECT_FALSE(fileControl->GetPopuped());

    // A disabled item is not run even when chosen.
    xtpkit::SetPopupBarResponder([](CXTPPopupBar*) { return static_cast<int>(ID_DISABLED); });
    Click(menuBar, fileControl);
    EXPECT_EQ(frame->disabledRuns, 0);

    // A sub-pop-up that the frame fills when it opens; its item runs.
    xtpkit::SetPopupBarResponder([](CXTPPopupBar* popup) {
        auto* recent = dynamic_cast<CXTPControlPopup*>(popup->FindControl(xtpControlPopup, -1, TRUE, FALSE));
        EXPECT_TRUE(recent);
        if (!recent) return 0;
        // Open it as the pointer resting on it would.
        popup->OpenPopupControl(recent->GetIndex());
        CXTPCommandBar* sub = recent->GetCommandBar();
        EXPECT_TRUE(sub->GetSafeHwnd());
        EXPECT_EQ(sub->GetControlCount(), 3);
        EXPECT_EQ(sub->GetControl(1)->GetCaption(), "&2 recent");
        return static_cast<int>(ID_RECENT + 2);
    });
    Click(menuBar, fileControl);
    EXPECT_EQ(frame->recentRuns, 2);

    // The execute notification comes before the command; handled, no WM_COMMAND.
    xtpkit::SetPopupBarResponder([](CXTPPopupBar*) { return static_cast<int>(ID_EXECUTE); });
    Click(menuBar, viewControl);
    EXPECT_EQ(frame->opens, 1);   // the view pop-up's own bar has "Open from top" with ID_OPEN, not chosen
    EXPECT_EQ(frame->executeNotifications, 0);   // ID_EXECUTE is not in the frame's own pop-up
    xtpkit::SetPopupBarResponder([](CXTPPopupBar*) { return static_cast<int>(ID_OPEN); });
    Click(menuBar, viewControl);
    EXPECT_EQ(frame->opens, 2);

    // Dismissed: nothing runs and the pop-up closes.
    xtpkit::SetPopupBarResponder([](CXTPPopupBar*) { return 0; });
    Click(menuBar, fileControl);
    EXPECT_EQ(frame->opens, 2);
    EXPECT_FALSE(bars->IsTracking());
    Destroy(frame);
}

TEST_F(CommandBars, ToolBarsUpdateAtIdleAndRunCommandsWithExecuteNotification) {
    CBarsFrame* frame = MakeFrame();
    ASSERT_TRUE(frame);
    CXTPCommandBars* bars = frame->GetCommandBars();
    CXTPToolBar* tb = bars->Add("Standard", xtpBarTop);
    ASSERT_TRUE(tb);
    const UINT buttons[] = {ID_OPEN, 0, ID_DISABLED, ID_NOHANDLER, ID_SPLIT, ID_EXECUTE};
    ASSERT_TRUE(tb->SetButtons(buttons, 6));
    frame->RecalcLayout();
    win32ui::PumpPendingMessages();
    ASSERT_EQ(tb->GetControlCount(), 5);
    EXPECT_TRUE(tb->GetControl(1)->GetBeginGroup());
    EXPECT_EQ(tb->FindControl(ID_SPLIT)->GetType(), xtpControlSplitButtonPopup);   // the frame chose the type
    EXPECT_EQ(frame->createdIds.size(), 5u);

    // Idle time: update handlers and auto-disabling.
    app->OnIdle(0);
    EXPECT_TRUE(tb->FindControl(ID_OPEN)->GetEnabled());
    EXPECT_FALSE(tb->FindControl(ID_DISABLED)->GetEnabled());
    EXPECT_FALSE(tb->FindControl(ID_NOHANDLER)->GetEnabled());

    // A click runs the command when the button comes up over it.
    Click(tb, tb->FindControl(ID_OPEN));
    EXPECT_EQ(frame->opens, 1);
    Click(tb, tb->FindControl(ID_DISABLED));
    EXPECT_EQ(frame->disabledRuns, 0);
    // The execute notification handler takes the command first.
    Click(tb, tb->FindControl(ID_EXECUTE));
    EXPECT_EQ(frame->executeNotifications, 1);
    EXPECT_EQ(frame->executeCommands, 0);

    // Controls added and removed at run time.
    CXTPControl* added = tb->GetControls()->Add(xtpControlButton, ID_CHECKED, nullptr, 0);
    added->SetCaption("Checked");
    added->SetStyle(xtpButtonCaption);
    tb->RepositionControls();
    app->OnIdle(0);
    EXPECT_EQ(tb->GetControl(0), added);
    EXPECT_TRUE(added->GetChecked());
    int before = tb->GetControlCount();
    tb->GetControls()->Remove(added);
    EXPECT_EQ(tb->GetControlCount(), before - 1);
    EXPECT_EQ(tb->FindControl(ID_CHECKED), nullptr);

    // Replacing a control by one of another type keeps its place and id.
    CXTPControl* open = tb->FindControl(ID_OPEN);
    int index = open->GetIndex();
    CXTPControl* asPopup = tb->GetControls()->SetControlType(open, xtpControlButtonPopup);
    EXPECT_EQ(asPopup->GetIndex(), index);
    EXPECT_EQ(asPopup->GetID(), static_cast<int>(ID_OPEN));
    EXPECT_TRUE(dynamic_cast<CXTPControlPopup*>(asPopup));
    Destroy(frame);
}

TEST_F(CommandBars, StripMnemonicsAndControlMnemonics) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{"&File", "File"}, {"Save && Exit", "Save & Exit"}, {"A&&B&C", "A&BC"}, {"&", ""}, {"", ""}, {"國&1", "國1"}};
    for (const Case& c : cases) {
        CString s = c.in;
        CXTPPaintManager::StripMnemonics(s);
        EXPECT_EQ(s, c.out) << c.in;
    }
    CXTPControlButton b;
    b.SetCaption("Save && E&xit");
    EXPECT_EQ(b.GetMnemonic(), 'X');
}

TEST_F(CommandBars, ShortcutsTranslateKeysAndSaveAndLoad) {
    CBarsFrame* frame = MakeFrame();
    ASSERT_TRUE(frame);
    CXTPShortcutManager* sm = frame->GetCommandBars()->GetShortcutManager();
    ACCEL accel[] = {{FVIRTKEY | FCONTROL, 'O', static_cast<WORD>(ID_OPEN)}, {FVIRTKEY, VK_F5, static_cast<WORD>(ID_DISABLED)}};
    HACCEL h = ::CreateAcceleratorTable(accel, 2);
    sm->SetDefaultAccelerator(h);
    ::DestroyAcceleratorTable(h);
    CString text;
    ASSERT_TRUE(sm->FindDefaultAccelerator(ID_DISABLED, text));
    EXPECT_EQ(text, "F5");

    // Ctrl+O from the keyboard reaches the frame's handler; F5 is disabled by
    // its update handler and does nothing.
    win32ui::SimulateKey(frame->GetSafeHwnd(), 'O', true, MK_CONTROL);
    win32ui::PumpPendingMessages();
    win32ui::SimulateKey(frame->GetSafeHwnd(), 'O', false, MK_CONTROL);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(frame->opens, 1);
    win32ui::SimulateKey(frame->GetSafeHwnd(), VK_F5, true, 0);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(frame->disabledRuns, 0);

    // The user's change survives a save and load; Reset goes back.
    sm->AddShortcut(ID_CHECKED, FVIRTKEY | FCONTROL | FSHIFT, 'K');
    sm->SaveShortcuts("1\\BarState");
    sm->Reset();
    EXPECT_FALSE(sm->FindDefaultAccelerator(ID_CHECKED, text));
    sm->LoadShortcuts("1\\BarState");
    ASSERT_TRUE(sm->FindDefaultAccelerator(ID_CHECKED, text));
    EXPECT_EQ(text, "Ctrl+Shift+K");
    EXPECT_EQ(sm->GetShortcutCount(), 3);
    Destroy(frame);
}

TEST_F(CommandBars, ToolBarLayoutIsSavedAndRestoredInANewFrame) {
    auto build = [](CBarsFrame* frame) {
        CXTPCommandBars* bars = frame->GetCommandBars();
        const UINT ids[] = {ID_OPEN, ID_CHECKED, ID_DISABLED};
        for (int i = 0; i < 3; ++i) {
            CString title;
            title.Format("Bar %d", i);
            CXTPToolBar* tb = bars->Add(title.GetString(), i == 2 ? xtpBarLeft : xtpBarTop);
            tb->SetBarID(100 + i);
            tb->SetButtons(ids, 3);
        }
        frame->RecalcLayout();
    };
    CBarsFrame* frame = MakeFrame();
    ASSERT_TRUE(frame);
    build(frame);
    CXTPCommandBars* bars = frame->GetCommandBars();
    EXPECT_EQ(bars->GetToolBar(100)->GetPosition(), xtpBarTop);
    EXPECT_EQ(bars->GetToolBar(102)->GetPosition(), xtpBarLeft);
    // The two top bars take two rows; the left one a column.
    EXPECT_EQ(bars->GetToolBar(100)->GetDockRow(), 0);
    EXPECT_EQ(bars->GetToolBar(101)->GetDockRow(), 1);

    // Change: bar 1 shares row 0 at an offset, bar 0 floats, bar 2 goes to the
    // bottom and is hidden.
    bars->GetToolBar(101)->SetDockPlace(0, 300);
    CXTPToolBar* floating = bars->GetToolBar(100);
    floating->SetFloatingRect(CRect(200, 220, 300, 260));
    ASSERT_TRUE(floating->SetPosition(xtpBarFloating));
    ASSERT_TRUE(bars->GetToolBar(102)->SetPosition(xtpBarBottom));
    bars->GetToolBar(102)->SetVisible(FALSE);
    frame->RecalcLayout();
    bars->GetCommandBarsOptions()->bLargeIcons = TRUE;
    bars->SaveBarState("1\\BarState");
    bars->SaveOptions("1\\BarState");
    EXPECT_EQ(bars->GetToolBar(101)->GetDockRow(), 0);
    CRect barRect;
    bars->GetToolBar(101)->GetWindowRect(&barRect);
    Destroy(frame);

    // A new frame with the same bars in their first places takes the saved layout.
    frame = MakeFrame();
    ASSERT_TRUE(frame);
    build(frame);
    bars = frame->GetCommandBars();
    EXPECT_EQ(bars->GetToolBar(100)->GetPosition(), xtpBarTop);
    bars->LoadBarState("1\\BarState");
    bars->LoadOptions("1\\BarState");
    EXPECT_TRUE(bars->GetCommandBarsOptions()->bLargeIcons);
    CXTPToolBar* b0 = bars->GetToolBar(100);
    CXTPToolBar* b1 = bars->GetToolBar(101);
    CXTPToolBar* b2 = bars->GetToolBar(102);
    EXPECT_EQ(b0->GetPosition(), xtpBarFloating);
    EXPECT_TRUE(b0->IsVisible());
    CRect rcFloat;
    ::GetWindowRect(::GetParent(b0->GetSafeHwnd()), &rcFloat);
    EXPECT_EQ(rcFloat.left, 200);
    EXPECT_EQ(rcFloat.top, 220);
    EXPECT_EQ(b1->GetPosition(), xtpBarTop);
    EXPECT_EQ(b1->GetDockRow(), 0);
    EXPECT_EQ(b1->GetDockOffset(), 300);
    EXPECT_EQ(b2->GetPosition(), xtpBarBottom);
    EXPECT_FALSE(b2->IsVisible());
    EXPECT_FALSE(b2->IsWindowVisible());
    // Nothing saved under another name: the layout stays.
    bars->LoadBarState("2\\BarState");
    EXPECT_EQ(b0->GetPosition(), xtpBarFloating);

    // The same layout through XML.
    CXTPPropExchangeXMLNode px(FALSE, nullptr, "CommandBars");
    bars->DoPropExchange(&px);
    CString xml = px.GetXML();
    EXPECT_NE(xml.Find("<Bar BarID=\"101\""), -1) << xml.GetString();
    b0->SetPosition(xtpBarTop);
    CXTPPropExchangeXMLNode back(TRUE, nullptr, "CommandBars");
    ASSERT_TRUE(back.LoadFromString(xml));
    bars->DoPropExchange(&back);
    EXPECT_EQ(b0->GetPosition(), xtpBarFloating);
    Destroy(frame);
}

TEST_F(CommandBars, KeyboardTrackingInThePopupLoop) {
    CBarsFrame* frame = MakeFrame();
    ASSERT_TRUE(frame);
    CXTPCommandBars* bars = frame->GetCommandBars();
    CXTPMenuBar* menuBar = bars->SetMenu("Menu", 0);
    CMenu menu;
    BuildMenu(menu);
    menuBar->LoadMenu(&menu);
    frame->RecalcLayout();
    // The real tracking loop with keys queued for the open pop-up: down to the
    // first enabled item after Open (Checked), then Enter.
    xtpkit::SetPopupBarResponder([](CXTPPopupBar* popup) {
        HWND h = popup->GetSafeHwnd();
        ::PostMessage(h, WM_KEYDOWN, VK_DOWN, 0);   // Open (selected first)
        ::PostMessage(h, WM_KEYDOWN, VK_UP, 0);     // wraps to the last enabled item
        ::PostMessage(h, WM_KEYDOWN, VK_DOWN, 0);   // back to Open
        ::PostMessage(h, WM_KEYDOWN, VK_RETURN, 0);
        return xtpkit::PopupRunLoop;
    });
    // Alt+F opens File from the keyboard.
    constexpr UINT kAlt = 0x20;
    win32ui::SimulateKey(frame->GetSafeHwnd(), 'F', true, kAlt);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(frame->opens, 1);
    EXPECT_FALSE(bars->IsTracking());
    // Escape ends the loop without a command.
    xtpkit::SetPopupBarResponder([](CXTPPopupBar* popup) {
        ::PostMessage(popup->GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE, 0);
        return xtpkit::PopupRunLoop;
    });
    win32ui::SimulateKey(frame->GetSafeHwnd(), 'F', true, kAlt);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(frame->opens, 1);
    Destroy(frame);
}

TEST_F(CommandBars, TrackPopupMenuReturnsTheChosenCommand) {
    CBarsFrame* frame = MakeFrame();
    ASSERT_TRUE(frame);
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, ID_OPEN, "Open");
    menu.AppendMenu(MF_STRING, ID_DISABLED, "Disabled");
    xtpkit::SetPopupBarResponder([](CXTPPopupBar* popup) {
        EXPECT_EQ(popup->GetControlPopup(), nullptr);
        return static_cast<int>(ID_OPEN);
    });
    UINT id = CXTPCommandBars::TrackPopupMenu(&menu, TPM_RETURNCMD, 100, 100, frame);
    EXPECT_EQ(id, ID_OPEN);
    EXPECT_EQ(frame->opens, 0);   // returned, not run
    EXPECT_EQ(CXTPCommandBars::TrackPopupMenu(&menu, 0, 100, 100, frame), static_cast<UINT>(TRUE));
    EXPECT_EQ(frame->opens, 1);
    xtpkit::SetPopupBarResponder([](CXTPPopupBar*) { return static_cast<int>(ID_DISABLED); });
    EXPECT_EQ(CXTPCommandBars::TrackPopupMenu(&menu, TPM_RETURNCMD, 100, 100, frame), 0u);
    Destroy(frame);
}

namespace {

// A pop-up control that fills its bar each time it opens (as a folder button
// of a bookmark bar does) and empties the list when it closes.
class CFolderPopup : public CXTPControlPopup {
    DECLARE_DYNCREATE(CFolderPopup)
public:
    static int s_opened;
    static int s_closed;
    BOOL OnSetPopup(BOOL bPopup) override {
        if (!bPopup) {
            ++s_closed;
            return CXTPControlPopup::OnSetPopup(FALSE);
        }
        if (!GetCommandBar()) {
            CXTPPopupBar* bar = CXTPPopupBar::CreatePopupBar(GetParent()->GetCommandBars());
            bar->SetTitle(CXTPPaintManager::StripMnemonics("&Folder").GetString());
            SetCommandBar(bar);
            bar->InternalRelease();
        }
        GetCommandBar()->GetControls()->RemoveAll();
        ++s_opened;
        for (int i = 0; i < s_opened; ++i) {
            CXTPControl* c = GetCommandBar()->GetControls()->Add(xtpControlButton, static_cast<int>(ID_RECENT + 1 + i));
            c->SetStyle(xtpButtonIconAndCaption);
            c->SetCaption("bookmark");
        }
        return CXTPControlPopup::OnSetPopup(TRUE);
    }
};
int CFolderPopup::s_opened = 0;
int CFolderPopup::s_closed = 0;
IMPLEMENT_DYNCREATE(CFolderPopup, CXTPControlPopup)

} // namespace

// A combo box whose style shows its caption has the caption before its box
// on a tool bar; one of another style shows the box alone.
TEST_F(CommandBars, ComboBoxOfCaptionStyleShowsItsCaptionBeforeTheBox) {
    CBarsFrame* frame = MakeFrame();
    ASSERT_TRUE(frame);
    CXTPToolBar* tb = frame->GetCommandBars()->Add("Combos", xtpBarTop);
    struct Case {
        XTPButtonStyle style;
        bool caption;
    } cases[] = {{xtpButtonCaption, true}, {xtpButtonIconAndCaption, true}, {xtpButtonAutomatic, false},
                 {xtpButtonIcon, false}};
    std::vector<CXTPControlComboBox*> combos;
    for (const Case& c : cases) {
        auto* combo = dynamic_cast<CXTPControlComboBox*>(tb->GetControls()->Add(xtpControlComboBox, ID_EXECUTE));
        ASSERT_TRUE(combo);
        combo->SetCaption("商品");
        combo->SetStyle(c.style);
        combo->SetWidth(90);
        combos.push_back(combo);
    }
    frame->RecalcLayout();
    win32ui::PumpPendingMessages();
    tb->RepositionControls();
    CClientDC dc(tb);
    CRect bar;
    tb->GetClientRect(&bar);
    for (size_t i = 0; i < combos.size(); ++i) {
        SCOPED_TRACE(static_cast<int>(i));
        const CRect rc = combos[i]->GetRect();
        const CRect box = combos[i]->GetEditRect();
        if (cases[i].caption) {
            EXPECT_GT(rc.Width(), 90 + dc.GetTextExtent("商").cx) << "room for the caption";
            EXPECT_GT(box.left, rc.left + dc.GetTextExtent("商品").cx) << "the box sits after the caption";
        } else {
            EXPECT_EQ(rc.Width(), 90);
        }
    }
    // Painted: the caption's text lies left of the box.
    CDC mem;
    ASSERT_TRUE(mem.CreateCompatibleDC(&dc));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&dc, bar.Width(), bar.Height()));
    CBitmap* old = mem.SelectObject(&bitmap);
    const COLORREF paper = RGB(1, 2, 3);
    mem.FillSolidRect(0, 0, bar.Width(), bar.Height(), paper);
    tb->GetPaintManager()->DrawControlComboBox(&mem, combos[0], TRUE);
    const CRect rc = combos[0]->GetRect();
    int inked = 0;
    for (int x = rc.left; x < rc.right - 90; ++x)
        for (int y = rc.top; y < rc.bottom; ++y)
            if (mem.GetPixel(x, y) != paper) ++inked;
    mem.SelectObject(old);
    EXPECT_GT(inked, 10);
}

TEST_F(CommandBars, InputControlsAndPopupsFilledWhenTheyOpen) {
    CBarsFrame* frame = MakeFrame();
    ASSERT_TRUE(frame);
    CXTPCommandBars* bars = frame->GetCommandBars();
    CXTPToolBar* tb = bars->Add("Inputs", xtpBarTop);

    // A folder button that fills its pop-up on every opening.
    CFolderPopup::s_opened = 0;
    CFolderPopup::s_closed = 0;
    auto* folder = new CFolderPopup;
    folder->SetControlType(xtpControlSplitButtonPopup);
    tb->GetControls()->Add(folder, 25342);
    folder->SetCaption("Folder");
    // A combo box: the drop-down list answers with the item's position plus one.
    auto* combo = dynamic_cast<CXTPControlComboBox*>(tb->GetControls()->Add(xtpControlComboBox, ID_EXECUTE));
    ASSERT_TRUE(combo);
    combo->AddString("2330");
    combo->AddString("2317");
    combo->SetItemData(1, 17);
    combo->SetCurSel(0);
    // An edit field.
    auto* edit = dynamic_cast<CXTPControlEdit*>(tb->GetControls()->Add(xtpControlEdit, ID_NOHANDLER));
    ASSERT_TRUE(edit);
    edit->SetEditText("abc");
    frame->RecalcLayout();
    win32ui::PumpPendingMessages();
    tb->RepositionControls();

    int seenCount = 0;
    xtpkit::SetPopupBarResponder([&](CXTPPopupBar* popup) {
        seenCount = popup->GetControlCount();
        return static_cast<int>(ID_RECENT + 1);
    });
    CPoint arrow;
    auto clickArrow = [&]() {
        arrow = CPoint(folder->GetRect().right - 3, folder->GetRect().CenterPoint().y);
        win32ui::SimulateMouse(tb->GetSafeHwnd(), WM_LBUTTONDOWN, arrow.x, arrow.y, MK_LBUTTON);
        win32ui::PumpPendingMessages();
        win32ui::SimulateMouse(tb->GetSafeHwnd(), WM_LBUTTONUP, arrow.x, arrow.y, 0);
        win32ui::PumpPendingMessages();
    };
    clickArrow();
    EXPECT_EQ(seenCount, 1);
    EXPECT_EQ(frame->recentRuns, 1);
    EXPECT_EQ(CFolderPopup::s_closed, 1);
    clickArrow();
    EXPECT_EQ(seenCount, 2);   // refilled
    EXPECT_EQ(folder->GetCommandBar()->GetTitle(), "Folder");

    // The combo's list: choosing the second item selects it and runs the control.
    xtpkit::SetPopupBarResponder([](CXTPPopupBar* popup) {
        EXPECT_TRUE(popup->IsKindOf(RUNTIME_CLASS(CXTPControlComboBoxList)));
        return 2;
    });
    int before = frame->executeNotifications;
    combo->ShowDropDown(TRUE);
    EXPECT_EQ(combo->GetCurSel(), 1);
    EXPECT_EQ(combo->GetEditText(), "2317");
    EXPECT_EQ(combo->GetItemData(combo->GetCurSel()), 17u);
    EXPECT_EQ(frame->executeNotifications, before + 1);
    EXPECT_FALSE(combo->GetDroppedState());
    EXPECT_EQ(combo->FindStringExact(-1, "2330"), 0);
    EXPECT_EQ(combo->FindString(-1, "23"), 0);
    EXPECT_EQ(combo->DeleteItem(0), 1);
    EXPECT_EQ(combo->GetCurSel(), 0);

    // The edit control shows a real edit window with the text.
    ASSERT_TRUE(edit->GetEditCtrl() && edit->GetEditCtrl()->GetSafeHwnd());
    CString text;
    edit->GetEditCtrl()->GetWindowText(text);
    EXPECT_EQ(text, "abc");
    edit->GetEditCtrl()->SetWindowText("xyz");
    EXPECT_EQ(edit->GetEditText(), "xyz");
    EXPECT_TRUE(edit->GetEditCtrl()->IsWindowVisible());
    edit->SetVisible(FALSE);
    tb->RepositionControls();
    EXPECT_FALSE(edit->GetEditCtrl()->IsWindowVisible());

    // A gallery in a pop-up: clicking an item runs the gallery with it selected.
    CXTPControlGalleryItems* items = CXTPControlGalleryItems::CreateItems(bars, 7005);
    items->SetItemSize(CSize(30, 24));
    items->AddItem("1", 1);
    items->AddLabel("Numbers");
    for (int i = 2; i <= 4; ++i) items->AddItem(std::to_string(i).c_str(), i);
    CXTPPopupBar* popup = CXTPPopupBar::CreatePopupBar(bars);
    auto* gallery = dynamic_cast<CXTPControlGallery*>(popup->GetControls()->Add(xtpControlGallery, ID_EXECUTE));
    ASSERT_TRUE(gallery);
    gallery->SetItems(items);
    items->InternalRelease();
    gallery->SetWidth(96);
    int chosenItem = -1;
    xtpkit::SetPopupBarResponder([&](CXTPPopupBar* p) {
        auto* g = dynamic_cast<CXTPControlGallery*>(p->GetControl(0));
        CRect rc = g->GetItemDrawRect(3);
        EXPECT_FALSE(rc.IsRectEmpty());
        EXPECT_EQ(g->HitTestItem(rc.CenterPoint()), 3);
        EXPECT_EQ(g->HitTestItem(g->GetItemDrawRect(1).CenterPoint()), -1);   // a label
        g->OnClick(FALSE, rc.CenterPoint());
        chosenItem = g->GetSelectedItem();
        return xtpkit::PopupRunLoop;   // the click ended the tracking already
    });
    before = frame->executeNotifications;
    CXTPCommandBars::TrackPopupMenu(popup, 0, 50, 50, frame);
    EXPECT_EQ(chosenItem, 3);
    EXPECT_EQ(frame->executeNotifications, before + 1);
    popup->InternalRelease();
    Destroy(frame);
}
