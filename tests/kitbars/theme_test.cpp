// Themes, images and drawing helpers: theme descriptions by name, icons from
// a bitmap strip with a transparent colour, icons blended over what is under
// them, the buffered DC, keyboard cues, controls made by run-time class, and
// a pane dragged by its caption (cancelled by the site, then allowed).
#include "kit/xtpbufferdc.h"
#include "kit/xtpdocking.h"
#include "kit/xtpframe.h"
#include "kit_fixture.h"

#include <cstring>

namespace {

BOOL LoadTheme(HINSTANCE, LPCSTR name, CString& text) {
    if (std::strcmp(name, "OFFICE2007AQUA.INI") != 0) return FALSE;
    text = "; the Aqua look\n[Colors]\nAccent = 10 130 200\nBarFace=250 251 252\nStatusBar=#E0F0FF\n[Other]\nBarFace=1 2 3\n";
    return TRUE;
}

COLORREF PixelOf(CDC& dc, int x, int y) { return dc.GetPixel(x, y); }

class CMyButton : public CXTPControlButton {
    DECLARE_DYNCREATE(CMyButton)
public:
    int value = 0;
    void Copy(CXTPControl* pControl, BOOL bRecursive) override {
        CXTPControlButton::Copy(pControl, bRecursive);
        if (auto* other = dynamic_cast<CMyButton*>(pControl)) value = other->value;
    }
};
IMPLEMENT_DYNCREATE(CMyButton, CXTPControlButton)

} // namespace

class Themes : public KitTest {};

TEST_F(Themes, DescriptionsByNameSetTheColours) {
    RefreshXtremeColors();
    COLORREF face = GetXtremeColor(XPCOLOR_TOOLBAR_FACE);
    XTPSetThemeResourceLoader(LoadTheme);
    EXPECT_FALSE(XTPOffice2007Images()->SetHandle(nullptr, "OFFICE2007BLACK.INI"));
    EXPECT_EQ(GetXtremeColor(XPCOLOR_TOOLBAR_FACE), face);
    ASSERT_TRUE(XTPOffice2007Images()->SetHandle(nullptr, "OFFICE2007AQUA.INI"));
    EXPECT_EQ(XTPOffice2007Images()->GetCurrentName(), "OFFICE2007AQUA.INI");
    EXPECT_EQ(GetXtremeColor(XPCOLOR_TOOLBAR_FACE), RGB(250, 251, 252));   // [Other] is not read
    EXPECT_EQ(GetXtremeColor(XPCOLOR_ACCENT), RGB(10, 130, 200));
    EXPECT_EQ(GetXtremeColor(XPCOLOR_HIGHLIGHT_PUSHED_BORDER), RGB(10, 130, 200));   // follows the accent
    EXPECT_EQ(GetXtremeColor(XPCOLOR_STATUSBAR_FACE), RGB(0xE0, 0xF0, 0xFF));
    EXPECT_FALSE(XTPOffice2007Images()->LoadFromText("[Colors]\nNoSuchName=1 2 3\n"));
    RefreshXtremeColors();
    EXPECT_EQ(GetXtremeColor(XPCOLOR_TOOLBAR_FACE), face);
    XTPSetThemeResourceLoader(nullptr);
    // Unset slots say so; system colours below 30.
    EXPECT_EQ(GetXtremeColor(XPCOLOR_CAPTION_BUTTON_HOT2), CLR_NONE);
    EXPECT_EQ(XTPColorManager()->GetColor(COLOR_BTNTEXT), ::GetSysColor(COLOR_BTNTEXT));
    // Themes by number.
    CXTPPaintManager::SetTheme(xtpThemeRibbon);
    EXPECT_TRUE(XTPPaintManager()->IsOffice2007Theme());
    EXPECT_TRUE(XTPPaintManager()->IsKindOf(RUNTIME_CLASS(CXTPRibbonTheme)));
    CXTPPaintManager::SetTheme(xtpThemeOffice2000);
    EXPECT_FALSE(XTPPaintManager()->IsOffice2007Theme());
    CXTPPaintManager::Done();
}

TEST_F(Themes, IconsFromAStripAreBlendedOverTheBackground) {
    // A strip of two 4 x 4 icons on magenta: a red square and a blue one.
    DWORD bits[8 * 4];
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) {
            bool inner = (x % 4) >= 1 && (x % 4) <= 2 && y >= 1 && y <= 2;
            bits[y * 8 + x] = !inner ? 0x00FF00FF : (x < 4 ? 0x00FF0000 : 0x000000FF);
        }
    CBitmap strip;
    ASSERT_TRUE(strip.CreateBitmap(8, 4, 1, 32, bits));
    CXTPImageManager images;
    const UINT ids[] = {101, 0, 102};   // 0: a separator, no image
    ASSERT_TRUE(images.SetIcons(strip, ids, 3, CSize(4, 4)));
    EXPECT_EQ(images.GetCount(), 2);
    CXTPImageManagerIcon* red = images.GetImage(101);
    CXTPImageManagerIcon* blue = images.GetImage(102, 16);   // the closest size
    ASSERT_TRUE(red && blue);
    EXPECT_EQ(red->GetWidth(), 4);
    EXPECT_EQ(images.GetImage(103), nullptr);

    // Drawn over green: the magenta edge stays green, the inside is the icon.
    CDC mem;
    ASSERT_TRUE(mem.CreateCompatibleDC(nullptr));
    CBitmap target;
    ASSERT_TRUE(target.CreateBitmap(16, 8, 1, 32, nullptr));
    CBitmap* old = mem.SelectObject(&target);
    mem.FillSolidRect(0, 0, 16, 8, RGB(0, 200, 0));
    red->Draw(&mem, CPoint(0, 0));
    blue->Draw(&mem, CPoint(8, 0), xtpImageDisabled);   // no disabled image: a faded grey copy
    EXPECT_EQ(PixelOf(mem, 0, 0), RGB(0, 200, 0));
    EXPECT_EQ(PixelOf(mem, 1, 1), RGB(255, 0, 0));
    COLORREF faded = PixelOf(mem, 9, 1);
    EXPECT_NE(faded, RGB(0, 0, 255));
    EXPECT_NE(faded, RGB(0, 200, 0));
    // Straight-alpha pixels: a half-transparent white over green.
    DWORD half[4] = {0x80FFFFFF, 0x80FFFFFF, 0x80FFFFFF, 0x80FFFFFF};
    ASSERT_TRUE(images.SetIcon(half, 2, 2, 104));
    images.GetImage(104)->Draw(&mem, CPoint(4, 6));
    COLORREF mixed = PixelOf(mem, 4, 6);
    EXPECT_NEAR(GetRValue(mixed), 128, 2);
    EXPECT_NEAR(GetGValue(mixed), 228, 2);
    // Copying one state's image into another (as a blinking indicator does).
    EXPECT_FALSE(red->HasImage(xtpImagePressed));
    EXPECT_TRUE(red->CopyImage(xtpImageNormal, xtpImagePressed));
    EXPECT_TRUE(red->HasImage(xtpImagePressed));
    mem.SelectObject(old);
}

TEST_F(Themes, BufferedDrawingReachesTheDestinationUnlessDiscarded) {
    CDC mem;
    ASSERT_TRUE(mem.CreateCompatibleDC(nullptr));
    CBitmap target;
    ASSERT_TRUE(target.CreateBitmap(20, 20, 1, 32, nullptr));
    CBitmap* old = mem.SelectObject(&target);
    mem.FillSolidRect(0, 0, 20, 20, RGB(255, 255, 255));
    {
        CXTPBufferDC buffer(&mem, CRect(5, 5, 15, 15));
        ASSERT_TRUE(buffer.IsBuffered());
        buffer.FillSolidRect(5, 5, 10, 10, RGB(0, 0, 0));   // the destination's coordinates
        buffer.FillSolidRect(5, 5, 2, 2, RGB(255, 0, 0));
        EXPECT_EQ(mem.GetPixel(6, 6), RGB(255, 255, 255));   // nothing shows before the end
    }
    EXPECT_EQ(mem.GetPixel(6, 6), RGB(255, 0, 0));
    EXPECT_EQ(mem.GetPixel(10, 10), RGB(0, 0, 0));
    EXPECT_EQ(mem.GetPixel(16, 16), RGB(255, 255, 255));
    {
        CXTPBufferDC buffer(&mem, CRect(0, 0, 20, 20));
        buffer.FillSolidRect(0, 0, 20, 20, RGB(0, 0, 255));
        buffer.Discard();
    }
    EXPECT_EQ(mem.GetPixel(10, 10), RGB(0, 0, 0));
    {
        CXTPPenDC pen(&mem, RGB(0, 128, 0));
        mem.MoveTo(0, 19);
        mem.LineTo(20, 19);
        CXTPBrushDC brush(&mem, RGB(1, 2, 3));
    }
    EXPECT_EQ(mem.GetPixel(3, 19), RGB(0, 128, 0));
    mem.SelectObject(old);
}

TEST_F(Themes, KeyboardCuesFollowTheOptionAndTheAltKey) {
    auto* frame = new CXTPFrameWnd;
    ASSERT_TRUE(frame->LoadFrame(0, WS_OVERLAPPEDWINDOW));
    frame->ShowWindow(SW_SHOW);
    ASSERT_TRUE(frame->InitCommandBars());
    CXTPCommandBars* bars = frame->GetCommandBars();
    EXPECT_TRUE(bars->IsKeyboardCuesVisible());
    bars->GetCommandBarsOptions()->ShowKeyboardCues(xtpKeyboardCuesShowNever);
    EXPECT_FALSE(bars->IsKeyboardCuesVisible());
    bars->GetCommandBarsOptions()->ShowKeyboardCues(xtpKeyboardCuesShowWindowsDefault);
    EXPECT_FALSE(bars->IsKeyboardCuesVisible());
    constexpr UINT kAlt = 0x20;
    win32ui::SimulateKey(frame->GetSafeHwnd(), VK_MENU, true, kAlt);
    win32ui::PumpPendingMessages();
    EXPECT_TRUE(bars->IsKeyboardCuesVisible());
    win32ui::SimulateKey(frame->GetSafeHwnd(), VK_MENU, false, 0);
    win32ui::PumpPendingMessages();
    EXPECT_FALSE(bars->IsKeyboardCuesVisible());

    // Controls made by run-time class, and copies of the same class.
    CXTPToolBar* tb = bars->Add("Custom", xtpBarTop);
    CXTPControl* c = tb->GetControls()->Add(RUNTIME_CLASS(CMyButton), 40001);
    ASSERT_TRUE(c->IsKindOf(RUNTIME_CLASS(CMyButton)));
    static_cast<CMyButton*>(c)->value = 7;
    CXTPControl* copy = tb->GetControls()->AddClone(c);
    ASSERT_TRUE(copy->IsKindOf(RUNTIME_CLASS(CMyButton)));
    EXPECT_EQ(static_cast<CMyButton*>(copy)->value, 7);
    EXPECT_EQ(copy->GetID(), 40001);
    frame->DestroyWindow();
    win32ui::PumpPendingMessages();
}

namespace {
class CDragFrame : public CXTPFrameWnd {
public:
    CXTPDockingPaneManager manager;
    BOOL cancel = TRUE;
    int dragging = 0;
    LRESULT OnNotify(WPARAM wParam, LPARAM lParam) {
        if (wParam == XTP_DPN_ACTION) {
            auto* a = reinterpret_cast<XTP_DOCKINGPANE_ACTION*>(lParam);
            if (a->action == xtpPaneActionDragging) {
                ++dragging;
                a->bCancel = cancel;
                return cancel;
            }
        }
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CDragFrame, CXTPFrameWnd)
    ON_MESSAGE(XTPWM_DOCKINGPANE_NOTIFY, OnNotify)
END_MESSAGE_MAP()
} // namespace

TEST_F(Themes, APaneDraggedByItsCaptionFloatsUnlessTheSiteRefuses) {
    auto* frame = new CDragFrame;
    ASSERT_TRUE(frame->LoadFrame(0, WS_OVERLAPPEDWINDOW));
    frame->MoveWindow(0, 0, 640, 480);
    frame->ShowWindow(SW_SHOW);
    ASSERT_TRUE(frame->manager.InstallDockingPanes(frame));
    CXTPDockingPane* pane = frame->manager.CreatePane(7, CRect(0, 0, 200, 100), xtpPaneDockBottom);
    frame->RecalcLayout();
    auto drag = [&]() {
        CXTPDockingPaneTabbedContainer* c = pane->GetTabbedContainer();
        CRect cap = c->GetCaptionRect();
        CPoint p = cap.CenterPoint();
        HWND h = c->GetSafeHwnd();
        win32ui::SimulateMouse(h, WM_LBUTTONDOWN, p.x, p.y, MK_LBUTTON);
        win32ui::PumpPendingMessages();
        win32ui::SimulateMouse(h, WM_MOUSEMOVE, p.x + 20, p.y - 60, MK_LBUTTON);
        win32ui::PumpPendingMessages();
        HWND now = pane->GetTabbedContainer() ? pane->GetTabbedContainer()->GetSafeHwnd() : h;
        win32ui::SimulateMouse(now, WM_LBUTTONUP, p.x + 20, p.y - 60, 0);
        win32ui::PumpPendingMessages();
    };
    drag();
    EXPECT_EQ(frame->dragging, 1);
    EXPECT_TRUE(pane->IsDocked());   // refused
    frame->cancel = FALSE;
    drag();
    EXPECT_EQ(frame->dragging, 2);
    EXPECT_TRUE(pane->IsFloating());
    frame->DestroyWindow();
    win32ui::PumpPendingMessages();
}
