// The pop-up (toast) control: shown, clicked, closed (by the owner, by its
// show time, after its animation), with the owner's notifications.
#include "kit/xtppopupcontrol.h"
#include "kit_fixture.h"

namespace {

// An owner that records the pop-up notifications and can act on them.
class CPopupOwner : public CWnd {
public:
    // One recorded notice. What arg points to depends on code: the pop-up for a state change, the
    // item for a click.
    struct Note {
        WPARAM code;
        LPARAM arg;
        XTPPopupState state;  // the pop-up's state when the note came (for state notes)
    };
    std::vector<Note> notes;
    // Optional reaction of a test; while it is empty, notices are just recorded.
    std::function<void(WPARAM, LPARAM)> onNote;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == XTPWM_POPUPCONTROL_NOTIFY) {
            // Merely a filler for other codes, where lParam is not a pop-up and must not be read
            // as one.
            XTPPopupState st = xtpPopupStateClosed;
            // The state is taken now because it moves on later, and the pop-up may even be deleted
            // by then.
            if (wParam == XTP_PCN_STATECHANGED) st = reinterpret_cast<CXTPPopupControl*>(lParam)->GetPopupState();
            // Recorded before the hook runs, since the hook may close or delete the pop-up and so
            // cause further notices; this keeps the list in order of arrival.
            notes.push_back({wParam, lParam, st});
            if (onNote) onNote(wParam, lParam);
            return 1;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    // Leaves out clicks and other notices, so tests can compare the whole sequence of states at
    // once.
    std::vector<XTPPopupState> States() const {
        std::vector<XTPPopupState> s;
        for (auto& n : notes)
            if (n.code == XTP_PCN_STATECHANGED) s.push_back(n.state);
        return s;
    }
};

// Builds a closed pop-up with four items, which get the indexes 0 to 3 in order of adding; the
// close button is 3. The caller owns the result and must delete it.
CXTPPopupControl* BuildNotice() {
    auto* popup = new CXTPPopupControl;
    // Coordinates are relative to the pop-up. The background covers the full 300 by 130 size set
    // below, and the other items lie on top of it.
    CRect bg(0, 0, 300, 130), frame(5, 25, 295, 125), text(50, 40, 200, 65), close(276, 5, 293, 21);
    popup->AddItem(new CXTPPopupItem(&bg, nullptr, RGB(0xC0, 0xE1, 0xFF)));
    popup->AddItem(new CXTPPopupItem(&frame, nullptr, RGB(0xFF, 0xFF, 0xD3), RGB(0x40, 0x40, 0x40)));
    CXTPPopupItem* caption = popup->AddItem(new CXTPPopupItem(&text, "新的系統訊息"));
    caption->SetTextColor(RGB(0, 0x3D, 0xB2));
    caption->SetBold(TRUE);
    CXTPPopupItem* link = popup->AddItem(new CXTPPopupItem(&close, "x"));
    // Being a button with an ID is what makes this item clickable; the caption has neither, and a
    // click on it gives no notice.
    link->SetButton(TRUE);
    link->SetID(6542);
    popup->SetPopupSize(CSize(300, 130));
    // Without animation, Show goes straight to the shown state. Tests that need fading or sliding
    // change this before they call Show.
    popup->SetPopupAnimation(xtpPopupAnimationNone);
    popup->SetShowDelay(0);
    return popup;
}

} // namespace

class Popup : public KitTest {
protected:
    sorvik::test::TempHome home;
    CPopupOwner owner;
    void SetUp() override {
        ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr));
        // A made-up monitor makes positions the same on any machine. Its work area ends at 760, 40
        // above the bottom of the screen.
        win32ui::SetTestMonitors({{CRect(0, 0, 1280, 800), CRect(0, 0, 1280, 760)}});
    }
    void TearDown() override {
        // Takes the made-up monitor away again, so that it doesn't stay for later tests in the
        // same process.
        win32ui::SetTestMonitors({});
        KitTest::TearDown();
    }
};

TEST_F(Popup, ShownAtTheWorkAreaCornerAndClosedByItsOwnerOnAClick) {
    CXTPPopupControl* popup = BuildNotice();
    ASSERT_TRUE(popup->Show(&owner));
    EXPECT_FALSE(popup->Show(&owner));  // already open
    EXPECT_EQ(popup->GetPopupState(), xtpPopupStateShow);
    ASSERT_TRUE(::IsWindow(popup->m_hWnd));
    EXPECT_TRUE(popup->IsWindowVisible());
    EXPECT_TRUE(popup->GetExStyle() & WS_EX_TOPMOST);
    CRect rc;
    popup->GetWindowRect(&rc);
    // The lower right corner of the work area minus the size: 1280 - 300 = 980 and 760 - 130 =
    // 630.
    EXPECT_EQ(rc, CRect(980, 630, 1280, 760));
    ASSERT_EQ(owner.States(), std::vector<XTPPopupState>{xtpPopupStateShow});

    QImage img = RenderPng(popup->m_hWnd, home.str() + "/popup.png");
    ASSERT_EQ(img.width(), 300);
    // (2, 2) lies outside the frame, which starts at (5, 25), so the background shows there; (10,
    // 110) is inside the frame and clear of the caption.
    EXPECT_EQ(QColor(img.pixel(2, 2)), QColor(0xC0, 0xE1, 0xFF));    // background item
    EXPECT_EQ(QColor(img.pixel(10, 110)), QColor(0xFF, 0xFF, 0xD3)); // frame item fill

    // The owner answers a click on the close button by closing and deleting
    // the pop-up, as notice handlers do.
    CXTPPopupItem* closeItem = popup->GetItem(3);
    // Captures the pointer by reference, so that setting it to null is seen by the test. The hook
    // serves two notices in turn: the click closes the pop-up, and the closed state that follows
    // deletes it. The control must therefore bear being deleted by a handler of its own notice.
    owner.onNote = [&](WPARAM code, LPARAM arg) {
        // The code is tested before the cast, because arg is an item only for a click.
        if (code == XTP_PCN_ITEMCLICK && reinterpret_cast<CXTPPopupItem*>(arg)->GetID() == 6542) popup->Close();
        if (code == XTP_PCN_STATECHANGED && reinterpret_cast<CXTPPopupControl*>(arg)->GetPopupState() == xtpPopupStateClosed) {
            delete popup;
            popup = nullptr;
        }
    };
    // Kept aside because the pop-up object is gone by the time the window is checked.
    HWND hPopup = popup->m_hWnd;
    CPoint pt = closeItem->GetRect().CenterPoint();
    win32ui::SimulateMouse(hPopup, WM_LBUTTONDOWN, pt.x, pt.y, MK_LBUTTON);
    win32ui::SimulateMouse(hPopup, WM_LBUTTONUP, pt.x, pt.y, 0);
    win32ui::PumpPendingMessages();
    // Shown, clicked, closed. It must stop the test on a mismatch, as the entries are read by
    // index below.
    ASSERT_EQ(owner.notes.size(), 3u);
    EXPECT_EQ(owner.notes[1].code, static_cast<WPARAM>(XTP_PCN_ITEMCLICK));
    // Compares addresses only; the item is not read, since its pop-up has been deleted.
    EXPECT_EQ(owner.notes[1].arg, reinterpret_cast<LPARAM>(closeItem));
    EXPECT_EQ(owner.notes[2].code, static_cast<WPARAM>(XTP_PCN_STATECHANGED));
    EXPECT_EQ(owner.notes[2].state, xtpPopupStateClosed);
    EXPECT_EQ(popup, nullptr);
    EXPECT_FALSE(::IsWindow(hPopup));
}

TEST_F(Popup, ClosesByItselfAfterItsShowTimeAndCanShowAgain) {
    // Here no hook deletes the pop-up, so the smart pointer can own it.
    std::unique_ptr<CXTPPopupControl> popup(BuildNotice());
    popup->SetShowDelay(60);
    popup->SetPopupPos(CPoint(500, 400));
    ASSERT_TRUE(popup->Show(&owner));
    CRect rc;
    popup->GetWindowRect(&rc);
    // The position set is the lower right corner, not the upper left: at 300 by 130 the window
    // spans (200, 270) to (500, 400).
    EXPECT_EQ(rc.BottomRight(), CPoint(500, 400));
    // A click on an item without id, link or button is no click.
    CPoint pt(60, 50);
    win32ui::SimulateMouse(popup->m_hWnd, WM_LBUTTONDOWN, pt.x, pt.y, MK_LBUTTON);
    win32ui::SimulateMouse(popup->m_hWnd, WM_LBUTTONUP, pt.x, pt.y, 0);
    ::SetCursorPos(0, 0);  // the pop-up stays while the mouse is on it
    // Pumps messages until the state is reached, with 3000 as the limit, so a pop-up that stays
    // open fails the check instead of hanging the run.
    EXPECT_TRUE(win32ui::PumpMessagesUntil([&] { return popup->GetPopupState() == xtpPopupStateClosed; }, 3000));
    // Closing destroys the window but leaves the control and its items, which is why Show can work
    // again below.
    EXPECT_EQ(popup->GetSafeHwnd(), nullptr);
    EXPECT_EQ(owner.States(), (std::vector<XTPPopupState>{xtpPopupStateShow, xtpPopupStateClosed}));
    for (auto& n : owner.notes) EXPECT_NE(n.code, static_cast<WPARAM>(XTP_PCN_ITEMCLICK));
    // The same control opens again, with its items.
    popup->SetShowDelay(0);
    ASSERT_TRUE(popup->Show(&owner));
    EXPECT_EQ(popup->GetItemCount(), 4);
    popup->Close();
    EXPECT_EQ(popup->GetPopupState(), xtpPopupStateClosed);
}

TEST_F(Popup, FadeRunsTheOpacityUpToItsTransparency) {
    std::unique_ptr<CXTPPopupControl> popup(BuildNotice());
    popup->SetPopupAnimation(xtpPopupAnimationFade);
    popup->SetAnimateDelay(60);
    popup->SetShowDelay(0);
    popup->SetTransparency(200);
    ASSERT_TRUE(popup->Show(&owner));
    // Starts at 255 so that the 0 read next must have come from the call.
    BYTE alpha = 255;
    ASSERT_TRUE(GetLayeredWindowAttributes(popup->GetSafeHwnd(), nullptr, &alpha, nullptr));
    EXPECT_EQ(alpha, 0);  // starts clear
    ASSERT_TRUE(win32ui::PumpMessagesUntil([&] { return popup->GetPopupState() == xtpPopupStateShow; }, 3000));
    ASSERT_TRUE(GetLayeredWindowAttributes(popup->GetSafeHwnd(), nullptr, &alpha, nullptr));
    // The fade ends at the transparency set above, not at full opacity.
    EXPECT_EQ(alpha, 200);
    CRect rc;
    popup->GetWindowRect(&rc);
    EXPECT_EQ(rc, CRect(980, 630, 1280, 760));  // fading does not move it
    // On a shown pop-up the new value takes effect at once, without pumping.
    popup->SetTransparency(120);
    ASSERT_TRUE(GetLayeredWindowAttributes(popup->GetSafeHwnd(), nullptr, &alpha, nullptr));
    EXPECT_EQ(alpha, 120);
    popup->Close();
}

TEST_F(Popup, SlideAnimationExpandsThenCollapsesBeforeClosing) {
    std::unique_ptr<CXTPPopupControl> popup(BuildNotice());
    popup->SetPopupAnimation(xtpPopupAnimationSlide);
    popup->SetAnimateDelay(60);
    // A delay other than 0 makes the pop-up close by itself, which starts the collapse without a
    // call to Close.
    popup->SetShowDelay(40);
    ::SetCursorPos(0, 0);
    ASSERT_TRUE(popup->Show(&owner));
    EXPECT_EQ(popup->GetPopupState(), xtpPopupStateExpanding);
    ASSERT_TRUE(win32ui::PumpMessagesUntil([&] { return popup->GetPopupState() == xtpPopupStateShow; }, 3000));
    CRect rc;
    popup->GetWindowRect(&rc);
    // Same place as without animation: the slide changes the way there, not the end.
    EXPECT_EQ(rc, CRect(980, 630, 1280, 760));  // in place once shown
    ASSERT_TRUE(win32ui::PumpMessagesUntil([&] { return popup->GetPopupState() == xtpPopupStateClosed; }, 3000));
    // The waits above look at single states; the recorded list also proves that the collapse came
    // between shown and closed, and that no state was repeated.
    EXPECT_EQ(owner.States(), (std::vector<XTPPopupState>{xtpPopupStateExpanding, xtpPopupStateShow,
                                                          xtpPopupStateCollapsing, xtpPopupStateClosed}));
}
