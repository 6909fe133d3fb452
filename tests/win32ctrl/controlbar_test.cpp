// Control bars in a frame: a dialog bar docked, floated, hidden and shown
// again; a tool bar whose buttons send commands to the frame and follow the
// frame's update handlers.
#include "ctrl_fixture.h"

#include "win32/afxext.h"
#include "win32/icon.h"

#include <cstdlib>
#include <filesystem>

namespace {

constexpr UINT kBarTemplate = 9171;
constexpr UINT IDC_QUERY = 3201;
constexpr UINT ID_BUY = 3301;
constexpr UINT ID_SELL = 3302;
constexpr UINT ID_UNHANDLED = 3303;
constexpr UINT ID_CANCEL_ALL = 3304;
constexpr UINT kDialogBarId = 0xE810;

const char* kQueryBar = R"(<?xml version="1.0" encoding="UTF-8"?>
<dialog id="9171" width="160" height="20" style="WS_CHILD|WS_VISIBLE" caption="查詢列">
  <control id="IDC_STATIC" class="Static" x="4" y="6" width="30" height="8" text="代號"/>
  <control id="3201" class="Button" x="100" y="3" width="50" height="14" text="查詢" style="WS_TABSTOP"/>
</dialog>)";

class CBarFrame : public CFrameWnd {
public:
    CDialogBar m_queryBar;
    CToolBar m_toolBar;
    CWnd m_pane;
    std::vector<UINT> commands;
    bool sellAllowed = true;

    void OnQuery() { commands.push_back(IDC_QUERY); }
    void OnBuy() { commands.push_back(ID_BUY); }
    void OnSell() { commands.push_back(ID_SELL); }
    void OnCancelAll() { commands.push_back(ID_CANCEL_ALL); }
    void OnUpdateSell(CCmdUI* ui) { ui->Enable(sellAllowed); }
    void OnUpdateCancelAll(CCmdUI* ui) { ui->SetCheck(1); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CBarFrame, CFrameWnd)
    ON_COMMAND(IDC_QUERY, OnQuery)
    ON_COMMAND(ID_BUY, OnBuy)
    ON_COMMAND(ID_SELL, OnSell)
    ON_COMMAND(ID_CANCEL_ALL, OnCancelAll)
    ON_UPDATE_COMMAND_UI(ID_SELL, OnUpdateSell)
    ON_UPDATE_COMMAND_UI(ID_CANCEL_ALL, OnUpdateCancelAll)
END_MESSAGE_MAP()

// The check a menu item of a bar would get.
struct CheckProbe : CCmdUI {
    int checked = -1;
    void SetCheck(int nCheck) override { checked = nCheck; }
};

int MenuCheckOf(CFrameWnd& frame, UINT barId) {
    CheckProbe probe;
    probe.m_nID = barId;
    frame.OnUpdateControlBarMenu(&probe);
    return probe.checked;
}

CBarFrame* MakeFrame() {
    auto* frame = new CBarFrame;
    if (!frame->Create(nullptr, "下單", WS_OVERLAPPEDWINDOW, CRect(0, 0, 420, 300))) return nullptr;
    frame->m_pane.Create(AFX_WND, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), frame, AFX_IDW_PANE_FIRST);
    frame->ShowWindow(SW_SHOW);
    return frame;
}

// A window's rectangle in its parent's client coordinates.
CRect RectIn(CWnd& parent, CWnd& child) {
    CRect r;
    child.GetWindowRect(&r);
    parent.ScreenToClient(&r);
    return r;
}

void Click(CWnd& wnd, CPoint p) {
    LPARAM at = MAKELPARAM(p.x, p.y);
    wnd.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    wnd.SendMessage(WM_LBUTTONUP, 0, at);
}

CPoint CenterOf(CToolBar& bar, int index) {
    CRect r;
    bar.GetItemRect(index, &r);
    return r.CenterPoint();
}

// A strip of 16x16 images drawn from the standard icons.
HBITMAP IconStrip(const std::vector<LPCSTR>& icons) {
    HDC screen = ::GetDC(nullptr);
    HDC mem = ::CreateCompatibleDC(screen);
    HBITMAP strip = ::CreateCompatibleBitmap(screen, 16 * static_cast<int>(icons.size()), 16);
    HGDIOBJ old = ::SelectObject(mem, strip);
    RECT all{0, 0, 16 * static_cast<int>(icons.size()), 16};
    ::FillRect(mem, &all, ::GetSysColorBrush(COLOR_BTNFACE));
    for (size_t i = 0; i < icons.size(); ++i)
        ::DrawIconEx(mem, 16 * static_cast<int>(i), 0, ::LoadIcon(nullptr, icons[i]), 16, 16, 0, nullptr, DI_NORMAL);
    ::SelectObject(mem, old);
    ::DeleteDC(mem);
    ::ReleaseDC(nullptr, screen);
    return strip;
}

// A bar keeping an area of 4000 square pixels: a given width decides the
// height and a given height the width; the first floating size is 100 x 40.
class CAreaBar : public CDialogBar {
public:
    std::vector<std::pair<int, DWORD>> asked;
    CSize CalcDynamicLayout(int nLength, DWORD nMode) override {
        asked.emplace_back(nLength, nMode);
        if (nMode & (LM_HORZDOCK | LM_VERTDOCK)) return CDialogBar::CalcDynamicLayout(nLength, nMode);
        if (nMode & LM_MRUWIDTH) return CSize(100, 40);
        if (nMode & LM_LENGTHY) return CSize(4000 / nLength, nLength);
        return CSize(nLength, 4000 / nLength);
    }
};

class ControlBars : public CtrlTest {
protected:
    void SetUp() override {
        CtrlTest::SetUp();
        std::string err;
        ASSERT_TRUE(AfxRegisterDialogTemplate(kQueryBar, &err)) << err;
    }
};

TEST_F(ControlBars, DialogBarDocksFloatsHidesAndShowsAgain) {
    CBarFrame* frame = MakeFrame();
    ASSERT_TRUE(frame);
    CDialogBar& bar = frame->m_queryBar;
    ASSERT_TRUE(bar.Create(frame, kBarTemplate, CBRS_TOP, kDialogBarId));
    bar.EnableDocking(CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM);
    frame->EnableDocking(CBRS_ALIGN_ANY);
    frame->DockControlBar(&bar);
    ASSERT_GT(bar.m_sizeDefault.cy, 0);
    const int h = bar.m_sizeDefault.cy;

    CRect client;
    frame->GetClientRect(&client);
    EXPECT_EQ(RectIn(*frame, bar), CRect(0, 0, client.right, h));
    EXPECT_EQ(RectIn(*frame, frame->m_pane), CRect(0, h, client.right, client.bottom));
    // With SORVIK_PICS_DIR set, the frame with its docked bar is rendered there.
    if (const char* dir = std::getenv("SORVIK_PICS_DIR")) {
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(win32ui::RenderWindowToPng(frame->m_hWnd, (std::filesystem::path(dir) / "dialogbar.png").c_str()));
    }
    CWnd* query = bar.GetDlgItem(IDC_QUERY);
    ASSERT_TRUE(query);
    query->SendMessage(BM_CLICK);
    EXPECT_EQ(frame->commands, std::vector<UINT>{IDC_QUERY});

    // Floating: the bar moves into a small frame of its own sized to it, and
    // the frame's pane takes the whole client area.
    CMiniDockFrameWnd* mini = frame->FloatControlBar(&bar, CPoint(60, 80));
    ASSERT_TRUE(mini);
    EXPECT_TRUE(bar.IsFloating());
    EXPECT_EQ(::GetParent(bar.m_hWnd), mini->m_hWnd);
    EXPECT_TRUE(mini->IsWindowVisible());
    CRect miniClient;
    mini->GetClientRect(&miniClient);
    EXPECT_EQ(miniClient.Size(), bar.m_sizeDefault);
    EXPECT_EQ(RectIn(*frame, frame->m_pane), client);
    query->SendMessage(BM_CLICK);
    EXPECT_EQ(frame->commands.size(), 2u);

    // Hidden and shown again, by the frame and by the small frame's close box.
    EXPECT_EQ(frame->GetControlBar(kDialogBarId), &bar);
    EXPECT_EQ(MenuCheckOf(*frame, kDialogBarId), 1);
    frame->ShowControlBar(&bar, FALSE, FALSE);
    EXPECT_FALSE(mini->IsWindowVisible());
    EXPECT_FALSE(bar.IsVisible());
    EXPECT_EQ(MenuCheckOf(*frame, kDialogBarId), 0);
    frame->ShowControlBar(&bar, TRUE, FALSE);
    EXPECT_TRUE(mini->IsWindowVisible());
    mini->SendMessage(WM_CLOSE);
    ASSERT_TRUE(::IsWindow(mini->m_hWnd));
    EXPECT_FALSE(mini->IsWindowVisible());
    frame->ShowControlBar(&bar, TRUE, FALSE);
    EXPECT_TRUE(mini->IsWindowVisible());

    // Docked again at the bottom: the small frame goes away.
    HWND miniWnd = mini->m_hWnd;
    frame->DockControlBar(&bar, AFX_IDW_DOCKBAR_BOTTOM);
    win32ui::PumpPendingMessages();
    EXPECT_FALSE(::IsWindow(miniWnd));
    EXPECT_FALSE(bar.IsFloating());
    EXPECT_EQ(::GetParent(bar.m_hWnd), frame->m_hWnd);
    EXPECT_EQ(RectIn(*frame, bar), CRect(0, client.bottom - h, client.right, client.bottom));
    EXPECT_EQ(RectIn(*frame, frame->m_pane), CRect(0, 0, client.right, client.bottom - h));

    // A hidden docked bar leaves its room to the pane.
    EXPECT_EQ(frame->GetControlBar(kDialogBarId), &bar);
    frame->ShowControlBar(&bar, FALSE, FALSE);
    EXPECT_EQ(RectIn(*frame, frame->m_pane), client);
    EXPECT_EQ(MenuCheckOf(*frame, kDialogBarId), 0);
    EXPECT_EQ(frame->GetControlBar(AFX_IDW_PANE_FIRST), nullptr);
    frame->DestroyWindow();
}

TEST_F(ControlBars, FloatingDynamicBarAnswersTheSizesTheUserGives) {
    CBarFrame* frame = MakeFrame();
    ASSERT_TRUE(frame);
    CAreaBar bar;
    ASSERT_TRUE(bar.Create(frame, kBarTemplate, CBRS_TOP | CBRS_SIZE_DYNAMIC, kDialogBarId));
    CMiniDockFrameWnd* mini = frame->FloatControlBar(&bar, CPoint(40, 40));
    ASSERT_TRUE(mini);
    auto clientOf = [&] {
        CRect r;
        mini->GetClientRect(&r);
        return r.Size();
    };
    EXPECT_EQ(clientOf(), CSize(100, 40));
    ASSERT_FALSE(bar.asked.empty());
    EXPECT_EQ(bar.asked.back(), (std::pair<int, DWORD>{-1, LM_HORZ | LM_MRUWIDTH}));

    // The frame is resized from outside; the bar's answer decides its client size.
    struct Case {
        CSize client;   // what the user makes of the client area
        CSize answer;   // the size the frame takes
        std::pair<int, DWORD> asked;
    };
    const Case cases[] = {
        {{200, 40}, {200, 20}, {200, LM_HORZ | LM_COMMIT}},
        {{200, 50}, {80, 50}, {50, LM_HORZ | LM_LENGTHY | LM_COMMIT}},
    };
    for (const Case& c : cases) {
        CRect now;
        mini->GetWindowRect(&now);
        CSize frameExtra = now.Size() - clientOf();
        ::SetWindowPos(mini->m_hWnd, nullptr, 0, 0, c.client.cx + frameExtra.cx, c.client.cy + frameExtra.cy,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        EXPECT_EQ(bar.asked.back(), c.asked);
        EXPECT_EQ(clientOf(), c.answer);
        EXPECT_EQ(RectIn(*mini, bar), CRect(CPoint(0, 0), c.answer));
    }
    HWND miniWnd = mini->m_hWnd;
    frame->DestroyWindow();
    win32ui::PumpPendingMessages();
    EXPECT_FALSE(::IsWindow(miniWnd));
    EXPECT_FALSE(::IsWindow(bar.m_hWnd));
}

TEST_F(ControlBars, DockedToolBarTakesItsRoomOnEachSide) {
    CBarFrame* frame = MakeFrame();
    ASSERT_TRUE(frame);
    CToolBar& bar = frame->m_toolBar;
    ASSERT_TRUE(bar.CreateEx(frame, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP, CRect(4, 4, 0, 0)));
    const UINT ids[] = {ID_BUY, ID_SELL, ID_CANCEL_ALL};
    ASSERT_TRUE(bar.SetButtons(ids, 3));
    bar.SetSizes(CSize(23, 22), CSize(16, 16));
    CRect c;
    frame->GetClientRect(&c);
    const int W = c.right, H = c.bottom;
    // Across: borders 4 (left, top) and 0 plus one button; the second button
    // follows the first along the bar.
    struct Case {
        UINT side;
        CRect bar, pane, second;
    };
    const Case cases[] = {
        {AFX_IDW_DOCKBAR_TOP, {0, 0, W, 26}, {0, 26, W, H}, {27, 4, 50, 26}},
        {AFX_IDW_DOCKBAR_BOTTOM, {0, H - 26, W, H}, {0, 0, W, H - 26}, {27, 4, 50, 26}},
        {AFX_IDW_DOCKBAR_LEFT, {0, 0, 27, H}, {27, 0, W, H}, {4, 26, 27, 48}},
        {AFX_IDW_DOCKBAR_RIGHT, {W - 27, 0, W, H}, {0, 0, W - 27, H}, {4, 26, 27, 48}},
    };
    for (const Case& k : cases) {
        frame->DockControlBar(&bar, k.side);
        EXPECT_EQ(RectIn(*frame, bar), k.bar) << k.side;
        EXPECT_EQ(RectIn(*frame, frame->m_pane), k.pane) << k.side;
        CRect second;
        bar.GetItemRect(1, &second);
        EXPECT_EQ(second, k.second) << k.side;
    }
    frame->DestroyWindow();
}

TEST_F(ControlBars, ToolBarCommandsReachTheFrameAndFollowUpdateHandlers) {
    CBarFrame* frame = MakeFrame();
    ASSERT_TRUE(frame);
    CToolBar& bar = frame->m_toolBar;
    ASSERT_TRUE(bar.CreateEx(frame, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP, CRect(4, 4, 0, 0)));
    const UINT ids[] = {ID_BUY, ID_SEPARATOR, ID_SELL, ID_UNHANDLED, ID_CANCEL_ALL};
    ASSERT_TRUE(bar.SetButtons(ids, 5));
    bar.SetSizes(CSize(23, 22), CSize(16, 16));
    HBITMAP strip = IconStrip({IDI_INFORMATION, IDI_WARNING, IDI_ERROR, IDI_QUESTION});
    ASSERT_TRUE(bar.SetBitmap(strip));
    ::DeleteObject(strip);
    frame->RecalcLayout();

    CRect client;
    frame->GetClientRect(&client);
    EXPECT_EQ(RectIn(*frame, bar), CRect(0, 0, client.right, 4 + 22));
    EXPECT_EQ(RectIn(*frame, frame->m_pane).top, 4 + 22);
    EXPECT_EQ(bar.CommandToIndex(ID_SELL), 2);
    EXPECT_EQ(bar.HitTest(CenterOf(bar, 1)), -1);  // a separator is no button

    // Every enabled button sends its command to the frame.
    Click(bar, CenterOf(bar, 0));
    Click(bar, CenterOf(bar, 2));
    EXPECT_EQ(frame->commands, (std::vector<UINT>{ID_BUY, ID_SELL}));

    frame->sellAllowed = false;
    bar.SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    struct Case {
        UINT id;
        bool disabled;
        bool checked;
    };
    const Case cases[] = {
        {ID_BUY, false, false},        // handled, no update handler
        {ID_SELL, true, false},        // its update handler disables it
        {ID_UNHANDLED, true, false},   // nobody handles it
        {ID_CANCEL_ALL, false, true},  // its update handler checks it
    };
    for (const Case& c : cases) {
        UINT style = bar.GetButtonStyle(bar.CommandToIndex(c.id));
        EXPECT_EQ((style & TBBS_DISABLED) != 0, c.disabled) << c.id;
        EXPECT_EQ((style & TBBS_CHECKED) != 0, c.checked) << c.id;
    }
    frame->commands.clear();
    Click(bar, CenterOf(bar, 2));
    Click(bar, CenterOf(bar, 3));
    EXPECT_TRUE(frame->commands.empty());

    // Released away from the pressed button: no command.
    bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(CenterOf(bar, 0).x, CenterOf(bar, 0).y));
    bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(CenterOf(bar, 4).x, CenterOf(bar, 4).y));
    EXPECT_TRUE(frame->commands.empty());

    frame->sellAllowed = true;
    bar.SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    EXPECT_EQ(bar.GetButtonStyle(2) & TBBS_DISABLED, 0u);
    Click(bar, CenterOf(bar, 2));
    EXPECT_EQ(frame->commands, std::vector<UINT>{ID_SELL});

    // With SORVIK_PICS_DIR set, the frame with its bar is rendered there.
    if (const char* dir = std::getenv("SORVIK_PICS_DIR")) {
        frame->sellAllowed = false;
        bar.SendMessage(WM_IDLEUPDATECMDUI, TRUE);
        bar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(CenterOf(bar, 0).x, CenterOf(bar, 0).y));
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(win32ui::RenderWindowToPng(frame->m_hWnd, (std::filesystem::path(dir) / "toolbar.png").c_str()));
    }
    frame->DestroyWindow();
}

} // namespace
