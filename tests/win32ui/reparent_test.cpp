// Moving a window that holds controls to another parent (a docking pane's
// content going into a floating frame and back, a window made top-level and
// back): the controls keep their Qt widgets and their contents, answer their
// messages, paint in their new place and are destroyed cleanly.
#include "ui_fixture.h"

#include "test_home.h"
#include "win32/commctrl.h"

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QWidget>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

// The background of the plain windows: wherever no control paints, this colour shows.
constexpr COLORREF kBlue = RGB(0, 0, 200);

LRESULT CALLBACK PlainProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) { return DefWindowProc(h, msg, wp, lp); }

// The static makes the registration run once per process, since registering the same class name
// again would fail. The function returns void because ASSERT_TRUE needs that.
void RegisterPlain() {
    static ATOM atom = [] {
        WNDCLASS wc{};
        wc.lpfnWndProc = PlainProc;
        wc.lpszClassName = "TestReparentPlain";
        wc.hbrBackground = CreateSolidBrush(kBlue);
        return RegisterClass(&wc);
    }();
    ASSERT_TRUE(atom);
}

enum Id { kEdit = 101, kButton, kList, kCombo };

// Where the controls sit in the container's client area.
constexpr RECT kListRect{10, 70, 170, 170};
// The container's place in its parent. Tests that bring it back from elsewhere set it again, as
// the picture checks count from it.
constexpr POINT kContainerAt{10, 10};

struct Controls {
    HWND container = nullptr, edit = nullptr, button = nullptr, list = nullptr, combo = nullptr;
};

// For a child window the menu argument of CreateWindowEx carries the control's id, hence the
// casts.
HWND MakeControl(const char* cls, DWORD style, int x, int y, int w, int h, HWND parent, int id) {
    return CreateWindowEx(0, cls, "", WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent,
                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
}

// The buffer starts zeroed, so a window that no longer exists gives an empty string.
// ExpectCleanDestruction relies on that.
std::string TextOf(HWND h) {
    char buf[128] = {};
    GetWindowText(h, buf, sizeof(buf));
    return buf;
}

// An error gives "<error>" and not an empty string, so a lost item cannot be mistaken for one
// without text.
std::string ListText(HWND list, int i) {
    char buf[128] = {};
    if (SendMessage(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(buf)) == LB_ERR) return "<error>";
    return buf;
}

std::string ComboText(HWND combo, int i) {
    char buf[128] = {};
    if (SendMessage(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(buf)) == CB_ERR) return "<error>";
    return buf;
}

// Two top-level windows and a container with four controls, which starts in first_. The tests move
// only the container and then check that the controls came along, using the three Expect methods.
class Reparent : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        InitCommonControls();
        RegisterPlain();
        first_ = Top("first", 40, 40);
        second_ = Top("second", 400, 60);
        ASSERT_TRUE(first_ && second_);
        // WS_CLIPCHILDREN keeps the container's blue background from being painted over the
        // controls.
        c_.container = CreateWindowEx(0, "TestReparentPlain", "content", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
                                      kContainerAt.x, kContainerAt.y, 200, 200, first_, nullptr, nullptr, nullptr);
        ASSERT_TRUE(c_.container);
        c_.edit = MakeControl(WC_EDIT, WS_BORDER | ES_AUTOHSCROLL, 10, 10, 160, 22, c_.container, kEdit);
        c_.button = MakeControl(WC_BUTTON, BS_PUSHBUTTON, 10, 38, 80, 24, c_.container, kButton);
        c_.list = MakeControl(WC_LISTBOX, WS_BORDER | LBS_NOTIFY, kListRect.left, kListRect.top,
                              kListRect.right - kListRect.left, kListRect.bottom - kListRect.top, c_.container, kList);
        c_.combo = MakeControl(WC_COMBOBOX, CBS_DROPDOWNLIST, 100, 38, 90, 120, c_.container, kCombo);
        ASSERT_TRUE(c_.edit && c_.button && c_.list && c_.combo);
        SetWindowText(c_.edit, "2330 台積電");
        SetWindowText(c_.button, "買進");
        for (const char* s : {"委託", "成交", "庫存"}) SendMessage(c_.list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
        // Neither this selection nor the combo box's below is the first item, so a control that
        // was rebuilt or reset on the way would be noticed.
        SendMessage(c_.list, LB_SETCURSEL, 1, 0);
        for (const char* s : {"現股", "融資", "融券"}) SendMessage(c_.combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
        SendMessage(c_.combo, CB_SETCURSEL, 2, 0);
        win32ui::PumpPendingMessages();
    }
    void TearDown() override {
        // Tests may have destroyed any of these windows already, so each is checked first. The
        // container normally goes with its parent; the check after the loop catches one left on
        // the desktop or under HWND_MESSAGE.
        for (HWND h : {first_, second_})
            if (IsWindow(h)) DestroyWindow(h);
        if (IsWindow(c_.container)) DestroyWindow(c_.container);
        UiTest::TearDown();
    }

    // A pop-up without caption or border, so its client area starts at the window's corner and
    // client coordinates serve as pixel positions in the rendered picture.
    static HWND Top(const char* title, int x, int y) {
        HWND h = CreateWindowEx(0, "TestReparentPlain", title, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, x, y, 260, 260,
                                nullptr, nullptr, nullptr, nullptr);
        win32ui::PumpPendingMessages();
        return h;
    }

    // The controls still hold what was put into them, answer their messages
    // and take new contents.
    void ExpectControlsWork(const char* where) {
        SCOPED_TRACE(where);
        for (HWND h : {c_.edit, c_.button, c_.list, c_.combo}) {
            EXPECT_TRUE(IsWindow(h));
            EXPECT_EQ(::GetParent(h), c_.container);
            // A control may be invisible only if its container is too.
            EXPECT_TRUE(IsWindowVisible(h) || !IsWindowVisible(c_.container));
        }
        EXPECT_EQ(TextOf(c_.edit), "2330 台積電");
        EXPECT_EQ(TextOf(c_.button), "買進");
        EXPECT_EQ(SendMessage(c_.list, LB_GETCOUNT, 0, 0), 3);
        EXPECT_EQ(ListText(c_.list, 2), "庫存");
        EXPECT_EQ(SendMessage(c_.list, LB_GETCURSEL, 0, 0), 1);
        EXPECT_EQ(SendMessage(c_.combo, CB_GETCOUNT, 0, 0), 3);
        EXPECT_EQ(SendMessage(c_.combo, CB_GETCURSEL, 0, 0), 2);
        EXPECT_EQ(ComboText(c_.combo, 0), "現股");

        // New contents go in and come back; the old ones are put back after.
        SetWindowText(c_.edit, "2317 鴻海");
        EXPECT_EQ(TextOf(c_.edit), "2317 鴻海");
        SetWindowText(c_.edit, "2330 台積電");
        SetWindowText(c_.button, "賣出");
        EXPECT_EQ(TextOf(c_.button), "賣出");
        SetWindowText(c_.button, "買進");
        const LRESULT added = SendMessage(c_.list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("損益"));
        // The new item goes to the end, at index 3 after 0 to 2. The lines below need that index,
        // so the test stops here otherwise.
        ASSERT_EQ(added, 3);
        EXPECT_EQ(ListText(c_.list, 3), "損益");
        // LB_DELETESTRING returns the number of items left, which is 3 again.
        EXPECT_EQ(SendMessage(c_.list, LB_DELETESTRING, 3, 0), 3);
        SendMessage(c_.combo, CB_SETCURSEL, 0, 0);
        EXPECT_EQ(SendMessage(c_.combo, CB_GETCURSEL, 0, 0), 0);
        EXPECT_EQ(TextOf(c_.combo), "現股");
        // Back to the selection made in SetUp, as tests call this method several times and each
        // call expects the original contents.
        SendMessage(c_.combo, CB_SETCURSEL, 2, 0);
        SendMessage(c_.button, BM_CLICK, 0, 0);  // notifies the container
        InvalidateRect(c_.container, nullptr, TRUE);
        win32ui::PumpPendingMessages();
    }

    // The list box paints its white base where it now sits in `top`, over
    // the blue of the windows around it.
    void ExpectListPaintedIn(HWND top, POINT containerAt, const char* name) {
        SCOPED_TRACE(name);
        const std::string path = (home_.path() / name).string();
        ASSERT_TRUE(win32ui::RenderWindowToPng(top, path.c_str()));
        QImage img(QString::fromStdString(path));
        ASSERT_FALSE(img.isNull());
        // For a look at the pictures: SORVIK_PICTURES names a folder to copy them to.
        if (const char* pics = std::getenv("SORVIK_PICTURES")) img.save(QString::fromStdString(std::string(pics) + "/" + name));
        // With the container at (10, 10) this is x 10 + 90 = 100 and y 10 + 170 - 10 = 170: the
        // middle of the list box, near its lower edge, where its three items leave the base bare.
        const int x = containerAt.x + (kListRect.left + kListRect.right) / 2;
        const int y = containerAt.y + kListRect.bottom - 10;  // below the items
        EXPECT_EQ(QColor(img.pixel(x, y)), QColor(Qt::white)) << "inside the list box";
        // At (15, 190) for the same container: 10 below the list box but still inside the
        // container, which is 200 high.
        EXPECT_EQ(QColor(img.pixel(containerAt.x + 5, containerAt.y + kListRect.bottom + 10)), QColor(0, 0, 200))
            << "the container below it";
    }

    void ExpectCleanDestruction() {
        // Only the container is destroyed; its child windows must go with it.
        ASSERT_TRUE(DestroyWindow(c_.container));
        for (HWND h : {c_.container, c_.edit, c_.button, c_.list, c_.combo}) EXPECT_FALSE(IsWindow(h));
        win32ui::PumpPendingMessages();  // deferred deletions of the widgets run
        // The handles are stale on purpose: a message to a destroyed window must come back with 0
        // and reach no deleted widget.
        EXPECT_EQ(SendMessage(c_.list, LB_GETCOUNT, 0, 0), 0);
        EXPECT_EQ(TextOf(c_.edit), "");
    }

    sorvik::test::TempHome home_;
    HWND first_ = nullptr, second_ = nullptr;
    Controls c_;
};

} // namespace

// The same checks without a move, so a failure here means that the trouble is not in the
// reparenting.
TEST_F(Reparent, ControlsWorkBeforeAnyMove) {
    ExpectControlsWork("in the first window");
    ExpectListPaintedIn(first_, kContainerAt, "before.png");
    ExpectCleanDestruction();
}

TEST_F(Reparent, WindowWithControlsMovesToAnotherTopLevelWindowAndBack) {
    // SetParent returns the previous parent, which shows that the container really was in first_.
    EXPECT_EQ(SetParent(c_.container, second_), first_);
    EXPECT_EQ(::GetParent(c_.container), second_);
    win32ui::PumpPendingMessages();
    ExpectControlsWork("in the second window");
    ExpectListPaintedIn(second_, kContainerAt, "second.png");
    // The container was the only child of first_, so nothing may be left there.
    EXPECT_EQ(GetWindow(first_, GW_CHILD), nullptr);

    EXPECT_EQ(SetParent(c_.container, first_), second_);
    win32ui::PumpPendingMessages();
    ExpectControlsWork("back in the first window");
    ExpectListPaintedIn(first_, kContainerAt, "back.png");

    // The window it left is destroyed: nothing of the controls goes with it.
    ASSERT_TRUE(DestroyWindow(second_));
    win32ui::PumpPendingMessages();
    ExpectControlsWork("after the second window was destroyed");
    ExpectCleanDestruction();
}

TEST_F(Reparent, MfcSetParentMovesTheControlsAlong) {
    // The same move through CWnd. FromHandle gives a wrapper for a handle that no CWnd object of
    // the test created.
    CWnd* content = CWnd::FromHandle(c_.container);
    ASSERT_TRUE(content->SetParent(CWnd::FromHandle(second_)));
    win32ui::PumpPendingMessages();
    // The first window goes away with the content elsewhere.
    ASSERT_TRUE(DestroyWindow(first_));
    win32ui::PumpPendingMessages();
    ExpectControlsWork("in the second window");
    ExpectListPaintedIn(second_, kContainerAt, "mfc.png");
    // Destroying the new parent destroys the controls with it.
    ASSERT_TRUE(DestroyWindow(second_));
    // This time the container is not destroyed directly: it has to be among the children of
    // second_ for these handles to die.
    for (HWND h : {c_.container, c_.edit, c_.button, c_.list, c_.combo}) EXPECT_FALSE(IsWindow(h));
    win32ui::PumpPendingMessages();
}

TEST_F(Reparent, WindowWithControlsMadeTopLevelAndBack) {
    RECT before{};
    GetWindowRect(c_.container, &before);
    // As on Windows, the caller turns the child style into a pop-up one first.
    SetWindowLong(c_.container, GWL_STYLE, (GetWindowLong(c_.container, GWL_STYLE) & ~WS_CHILD) | WS_POPUP);
    // A null parent makes the container a top-level window; the return value is still the parent
    // it left.
    EXPECT_EQ(SetParent(c_.container, nullptr), first_);
    win32ui::PumpPendingMessages();
    // A window that is its own root has no parent above it.
    EXPECT_EQ(GetAncestor(c_.container, GA_ROOT), c_.container);
    RECT after{};
    GetWindowRect(c_.container, &after);
    EXPECT_EQ(after.left, before.left);  // stays where it was on the screen
    EXPECT_EQ(after.top, before.top);
    ExpectControlsWork("on the desktop");
    // The container is itself the rendered window now, so the offset is (0, 0) and the list box is
    // looked for at (90, 160).
    ExpectListPaintedIn(c_.container, POINT{0, 0}, "desktop.png");

    // The styles are swapped back before the move, so the container is a child window again when
    // it gets its parent.
    SetWindowLong(c_.container, GWL_STYLE, (GetWindowLong(c_.container, GWL_STYLE) & ~WS_POPUP) | WS_CHILD);
    // For a top-level window the previous parent is reported as the desktop window.
    EXPECT_EQ(SetParent(c_.container, first_), GetDesktopWindow());
    // The position held on the desktop means nothing inside first_, so the container is put back
    // where the picture check expects it.
    SetWindowPos(c_.container, nullptr, kContainerAt.x, kContainerAt.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(::GetParent(c_.container), first_);
    ExpectControlsWork("back in the first window");
    ExpectListPaintedIn(first_, kContainerAt, "desktop-back.png");
    ExpectCleanDestruction();
}

TEST_F(Reparent, RepeatedMovesKeepTheControls) {
    for (int i = 0; i < 4; ++i) {
        // Even rounds move to second_, odd ones to first_. Four rounds go second, first, second,
        // first, so the container ends in first_, where the picture is taken.
        ASSERT_TRUE(SetParent(c_.container, i % 2 ? first_ : second_));
        win32ui::PumpPendingMessages();
    }
    ExpectControlsWork("after four moves");
    ExpectListPaintedIn(first_, kContainerAt, "repeated.png");
    ExpectCleanDestruction();
}

TEST_F(Reparent, MessageOnlyParkingKeepsTheControlsHidden) {
    // Counts the visible top-level Qt widgets. A parked container that wrongly showed as a window
    // of its own would raise the count.
    auto shownTopLevels = [] {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets()) n += w->isVisible() ? 1 : 0;
        return n;
    };
    const int shown = shownTopLevels();
    // A window under HWND_MESSAGE exists and answers messages but has no place on the screen.
    EXPECT_EQ(SetParent(c_.container, HWND_MESSAGE), first_);
    win32ui::PumpPendingMessages();
    ShowWindow(c_.container, SW_HIDE);
    ShowWindow(c_.container, SW_SHOW);  // no place on the screen: nothing shows
    win32ui::PumpPendingMessages();
    EXPECT_EQ(shownTopLevels(), shown);
    // The parked controls must still answer with their contents while hidden.
    EXPECT_EQ(SendMessage(c_.list, LB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(TextOf(c_.edit), "2330 台積電");

    SetWindowLong(c_.container, GWL_STYLE, GetWindowLong(c_.container, GWL_STYLE) | WS_CHILD);
    // Leaving the parking place reports HWND_MESSAGE as the previous parent.
    EXPECT_EQ(SetParent(c_.container, first_), HWND_MESSAGE);
    SetWindowPos(c_.container, nullptr, kContainerAt.x, kContainerAt.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    win32ui::PumpPendingMessages();
    ExpectControlsWork("back from HWND_MESSAGE");
    ExpectListPaintedIn(first_, kContainerAt, "message-back.png");
    ExpectCleanDestruction();
}

namespace {

// The widget that shows a window, found among Qt's widgets.
QWidget* WidgetOf(HWND h) {
    // A window's widget carries the handle in its "win32_hwnd" property. Call this with a real
    // handle: a widget without the property reads as 0 and would match a null one. Null comes back
    // if no widget shows the window.
    for (QWidget* w : QApplication::allWidgets())
        if (w->property("win32_hwnd").toULongLong() == reinterpret_cast<quintptr>(h)) return w;
    return nullptr;
}

} // namespace

// The windows belong to a worker thread while their Qt widgets live on the UI thread. The worker
// makes and moves them, the UI thread checks the widgets, then the worker reads the controls and
// destroys the windows; stage passes the turn between the two.
TEST_F(Reparent, WorkerThreadWindowMovesWithItsControls) {
    std::atomic<HWND> target{nullptr}, container{nullptr}, edit{nullptr};
    std::atomic<int> stage{0};  // 1 made, 2 moved, 3 checked: destroy
    std::atomic<bool> done{false};
    // Plain variables are enough for text and count: the worker writes them, and this thread reads
    // them only after join.
    std::string text;
    LRESULT count = -1;
    std::thread worker([&] {
        HWND one = CreateWindowEx(0, "TestReparentPlain", "w1", WS_POPUP | WS_VISIBLE, 20, 20, 240, 200, nullptr, nullptr,
                                  nullptr, nullptr);
        HWND two = CreateWindowEx(0, "TestReparentPlain", "w2", WS_POPUP | WS_VISIBLE, 300, 20, 240, 200, nullptr, nullptr,
                                  nullptr, nullptr);
        HWND c = CreateWindowEx(0, "TestReparentPlain", "", WS_CHILD | WS_VISIBLE, 5, 5, 200, 150, one, nullptr, nullptr,
                                nullptr);
        HWND e = MakeControl(WC_EDIT, WS_BORDER, 5, 5, 150, 22, c, kEdit);
        HWND l = MakeControl(WC_LISTBOX, WS_BORDER, 5, 40, 150, 80, c, kList);
        SetWindowText(e, "6505 台塑化");
        for (const char* s : {"一", "二"}) SendMessage(l, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
        target = two;
        container = c;
        edit = e;
        // Set after the three handles are stored, so a thread that sees stage 1 or later also sees
        // the handles.
        stage = 1;
        MSG msg;
        // Waits for a stage while still dispatching this thread's messages, so the worker's
        // windows keep answering. The short sleep keeps the loop from using a whole processor.
        auto pumpUntil = [&](int s) {
            while (stage.load() < s) {
                while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        };
        SetParent(c, two);
        stage = 2;
        pumpUntil(3);
        char buf[64] = {};
        GetWindowText(e, buf, sizeof(buf));
        text = buf;
        count = SendMessage(l, LB_GETCOUNT, 0, 0);
        // The controls are read before this point, since destroying `two` takes the moved
        // container and its controls with it.
        DestroyWindow(one);
        DestroyWindow(two);
        done = true;
    });
    // The UI thread runs the queued moves of the worker's peers.
    ASSERT_TRUE(win32ui::PumpMessagesUntil([&] { return stage.load() >= 2; }, 10000));
    // Stage 2 says only that SetParent has returned in the worker; the widgets may follow later.
    // This waits until the edit's widget is visible inside the target's. The result is not checked
    // here because the expectations below tell more exactly what is missing.
    win32ui::PumpMessagesUntil([&] {
        QWidget* e = WidgetOf(edit.load());
        QWidget* t = WidgetOf(target.load());
        return e && t && e->window() == t && e->isVisible();
    }, 5000);
    QWidget* e = WidgetOf(edit.load());
    ASSERT_TRUE(e);
    // The edit keeps its direct parent, the container's widget; only the top-level window above
    // them changes.
    EXPECT_EQ(e->parentWidget(), WidgetOf(container.load()));
    EXPECT_EQ(e->window(), WidgetOf(target.load()));
    EXPECT_TRUE(e->isVisible());
    stage = 3;
    // The UI thread goes on pumping while the worker reads and destroys its windows, so work
    // queued for the widgets can run. Simply joining would leave that work waiting.
    EXPECT_TRUE(win32ui::PumpMessagesUntil([&] { return done.load(); }, 10000));
    worker.join();
    win32ui::PumpPendingMessages();
    EXPECT_EQ(text, "6505 台塑化");
    EXPECT_EQ(count, 2);
}
