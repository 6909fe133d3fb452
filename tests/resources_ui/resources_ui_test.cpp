// Resources of both editions through the window layer: dialogs, menus,
// accelerators, icons and cursors by id; icons made, copied, drawn, put into
// image lists and shown by controls and windows.
#include "resources/ui.h"
#include "test_home.h"

#include "win32/afxwin.h"
#include "win32/commctrl.h"
#include "win32/ctrl.h"
#include "win32/dlg.h"
#include "win32/dlgtemplate.h"
#include "win32/icon.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cstdlib>
#include <string>
#include <vector>

using sorvik::res::Edition;

namespace {

// Common ground of the tests here. SetUp and TearDown run around each test, so the calls in them
// are repeated many times in one process and must bear that.
class ResUi : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        InitCommonControls();
        sorvik::res::InstallResourceLoaders();
    }
    void TearDown() override {
        // A test may leave the process-wide edition on Simplified, even when it stops early at an
        // ASSERT; resetting it here covers both ways out.
        sorvik::res::SelectEdition(Edition::Traditional);
        // Messages still queued are delivered now, so they do not turn up in the middle of the
        // next test.
        win32ui::PumpPendingMessages();
    }
};

std::string MenuText(HMENU menu, UINT id) {
    // The zeroed buffer makes an id that is not found come back as an empty string. Longer texts
    // are cut at 255 characters.
    char buf[256] = {};
    // A search by command also goes into popups, so an item of a submenu is found from the top
    // menu handle.
    GetMenuString(menu, id, buf, sizeof buf, MF_BYCOMMAND);
    return buf;
}

// Share of opaque pixels and whether every opaque pixel is grey.
struct Look {
    // Counts pixels with any alpha above 0, so faint edge pixels are included.
    int opaque = 0;
    // Starts true and is cleared by the first coloured pixel; a fully transparent icon therefore
    // stays grey.
    bool grey = true;
    int maxAlpha = 0;
};
Look LookOf(HICON icon, win32::IconState state, int size) {
    Look l;
    int w = 0, h = 0;
    std::vector<std::uint32_t> px;
    // EXPECT rather than ASSERT, because ASSERT returns without a value and this function has to
    // return a Look.
    EXPECT_TRUE(win32::IconPixels(icon, size, size, state, w, h, px));
    EXPECT_EQ(w, size);
    for (std::uint32_t p : px) {
        // Pixels are 32-bit ARGB with alpha in the top byte. Where alpha is 0 the colour bits mean
        // nothing, so the pixel is skipped.
        int a = static_cast<int>(p >> 24);
        if (!a) continue;
        ++l.opaque;
        l.maxAlpha = std::max(l.maxAlpha, a);
        // Grey means three equal channels: 0xFF808080 passes, 0xFFFFC000 does not.
        int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        if (r != g || g != b) l.grey = false;
    }
    return l;
}

} // namespace

struct EditionCase {
    Edition edition;
    const char* region;
    const char* loginCaption;
    // Expected with its ampersand, since the menu text is read back raw with the mnemonic mark
    // still in it.
    const char* menuItem;
};

// ResUi is a plain fixture without parameters, so the parameter interface is mixed in here to keep
// its SetUp and TearDown.
class PerEdition : public ResUi, public ::testing::WithParamInterface<EditionCase> {};

TEST_P(PerEdition, StringDialogMenuIconAndCursorLoadById) {
    const EditionCase& c = GetParam();
    // The ids below are the same for both editions; this call alone decides which texts they lead
    // to, so it must come before the first load.
    sorvik::res::SelectEdition(c.edition);
    CString region;
    ASSERT_TRUE(region.LoadString(60108));
    EXPECT_EQ(std::string(region), c.region);

    DlgTemplateEx t;
    ASSERT_TRUE(AfxFindDialogTemplate(371u, t));
    EXPECT_EQ(t.caption, c.loginCaption);

    HMENU menu = LoadMenu(AfxGetResourceHandle(), MAKEINTRESOURCE(2));
    ASSERT_TRUE(menu);
    EXPECT_EQ(MenuText(menu, 1923), c.menuItem);
    // The popup belongs to the menu. Destroying the menu takes the popup with it, so tray gets no
    // call of its own and must not be used afterwards.
    HMENU tray = GetSubMenu(menu, 0);
    ASSERT_TRUE(tray);
    EXPECT_EQ(GetMenuItemID(tray, 0), 1923u);
    DestroyMenu(menu);
    HACCEL keys = LoadAccelerators(AfxGetResourceHandle(), MAKEINTRESOURCE(2));
    ASSERT_TRUE(keys);
    // Room for eight although three are expected: a table that has grown then shows up in n
    // instead of being cut to a matching three.
    ACCEL a[8];
    int n = CopyAcceleratorTable(keys, a, 8);
    ASSERT_EQ(n, 3);
    EXPECT_EQ(a[2].cmd, 1942);
    EXPECT_EQ(a[2].key, VK_F4);
    // Alt+F4. FVIRTKEY matters, because without it the value of VK_F4, 0x73, would be read as the
    // character s.
    EXPECT_EQ(a[2].fVirt, FVIRTKEY | FALT);
    DestroyAcceleratorTable(keys);

    HICON close = LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(6545));
    ASSERT_TRUE(close);
    EXPECT_EQ(LoadIcon(nullptr, MAKEINTRESOURCE(6545)), close);  // shared
    // More than half of the icon must be painted: over 512 of its 1024 pixels.
    EXPECT_GT(LookOf(close, win32::IconState::Normal, 32).opaque, 32 * 32 / 2);

    CBitmap button;
    ASSERT_TRUE(button.LoadBitmap(10053u));
    BITMAP bm{};
    button.GetBitmap(&bm);
    EXPECT_EQ(bm.bmWidth, 24);
    EXPECT_EQ(bm.bmHeight, 20);
    // If the process has no application object there is nothing to ask, and close is compared with
    // itself.
    EXPECT_EQ(AfxGetApp() ? AfxGetApp()->LoadIcon(6545u) : close, close);

    // The colour preset's hand: its hot spot at the finger's tip.
    HCURSOR hand = LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(992));
    ASSERT_TRUE(hand);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(hand, &info));
    // fIcon is false for a cursor, and only then do the hot spot fields carry a meaning.
    EXPECT_FALSE(info.fIcon);
    EXPECT_EQ(info.xHotspot, 13u);
    EXPECT_EQ(info.yHotspot, 2u);
    // GetIconInfo makes new bitmaps that the caller must delete. The cursor itself is shared and
    // stays.
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
}

INSTANTIATE_TEST_SUITE_P(Editions, PerEdition,
                         ::testing::Values(EditionCase{Edition::Traditional, "TW", "登入", "系統記錄檔(&G)"},
                                           EditionCase{Edition::Simplified, "CN", "登录", "系统日志(&G)"}));

// A picture with words is drawn in the user's edition where the words
// differ (內盤 / 内盘); one whose words read alike in both is shared.
TEST_F(ResUi, PicturesWithWordsFollowTheEdition) {
    // Gives the raw bits of a picture as one edition loads it, or an empty vector if it does not
    // load. The edition stays selected afterwards, so each call sets its own.
    const auto pixels = [](Edition e, UINT id) {
        sorvik::res::SelectEdition(e);
        CBitmap picture;
        std::vector<unsigned char> bits;
        if (!picture.LoadBitmap(id)) return bits;
        BITMAP bm{};
        picture.GetBitmap(&bm);
        // bmWidthBytes is the length of a row in bytes with padding, not its pixel width; a row of
        // 24 pixels at 32 bits takes 96 bytes.
        bits.resize(static_cast<size_t>(bm.bmWidthBytes) * static_cast<size_t>(bm.bmHeight));
        picture.GetBitmapBits(static_cast<DWORD>(bits.size()), bits.data());
        return bits;
    };
    for (UINT id : {7626u, 7627u, 7628u, 7632u, 7633u, 7634u}) {
        const auto tw = pixels(Edition::Traditional, id), cn = pixels(Edition::Simplified, id);
        ASSERT_FALSE(tw.empty()) << id;
        // Sizes are compared first, so that the next check can only pass through a difference in
        // the pixels. Since tw is not empty, this also shows that cn loaded.
        ASSERT_EQ(tw.size(), cn.size()) << id << " the same size in both";
        EXPECT_NE(tw, cn) << id;
    }
    EXPECT_EQ(pixels(Edition::Traditional, 7620), pixels(Edition::Simplified, 7620));
}

// The ids sit on the edges of the ranges. The tool cursors of a preset take 20 ids and the presets
// start 50 apart, so 1420 exists, 1421 falls into the gap before 1451, and 1521 is past the last
// one.
TEST_F(ResUi, CursorAndIconIdsOutsideTheResourcesGiveNothing) {
    struct Case {
        const char* what;
        bool cursor;
        UINT id;
        bool exists;
    } cases[] = {
        {"chart cursor of preset 2", true, 994, true},
        {"link cursor", true, 997, true},
        {"first tool cursor", true, 1401, true},
        {"last tool cursor of preset 0", true, 1420, true},
        {"after the tools of preset 0", true, 1421, false},
        {"last tool cursor of preset 2", true, 1520, true},
        {"after every tool cursor", true, 1521, false},
        {"no such icon", false, 6549, false},
        {"id 0", false, 0, false},
        {"standard warning icon", false, 32515, true},
        {"bookmark folder", false, 25358, true},
    };
    for (const Case& c : cases) {
        // One variable serves both loaders because a cursor handle and an icon handle are the same
        // type in Win32.
        HICON h = c.cursor ? LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(c.id)) : LoadIcon(nullptr, MAKEINTRESOURCE(c.id));
        EXPECT_EQ(h != nullptr, c.exists) << c.what;
    }
    // A resource id has 16 bits, and MAKEINTRESOURCE would cut 70000 down to 4464. LoadIconState
    // takes the number itself, so here the large value really reaches the check.
    EXPECT_EQ(win32::LoadIconState(70000, 16, 16, win32::IconState::Normal), nullptr);
    // The standard cursors stay the standard ones.
    EXPECT_TRUE(LoadCursor(nullptr, IDC_SIZEWE));
}

TEST_F(ResUi, EachDrawingToolHasItsOwnCursorInEveryPreset) {
    // The shape (where the cursor is opaque) of each tool differs from every
    // other tool's, and is the same in the three colour presets; the hot spot
    // is the cross-hair's centre.
    auto shape = [](UINT id) {
        // Reduces a cursor to 1024 flags, one for each pixel of 32 by 32. Colour is dropped, which
        // is what makes the presets comparable.
        HCURSOR c = LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(id));
        int w = 0, h = 0;
        std::vector<std::uint32_t> px;
        std::vector<bool> out;
        // The && keeps a null cursor away from IconPixels. The vector then stays empty and the
        // failure names the id.
        EXPECT_TRUE(c && win32::IconPixels(c, 32, 32, win32::IconState::Normal, w, h, px)) << id;
        // Half of full alpha is the limit, so soft edge pixels fall clearly on one side.
        for (std::uint32_t p : px) out.push_back((p >> 24) >= 128);
        return out;
    };
    std::vector<std::vector<bool>> tools;
    for (UINT tool = 1; tool <= 20; ++tool) {
        std::vector<bool> s = shape(1400 + tool);
        // Comparing with the tools kept so far covers each pair once, 190 pairs for 20 tools. The
        // index starts at 0, hence other + 1 in the message.
        for (size_t other = 0; other < tools.size(); ++other) EXPECT_NE(s, tools[other]) << "tools " << other + 1 << " and " << tool;
        // The base is the id of tool 1, so tool 5 is 1405 in the first preset and 1455 and 1505 in
        // the other two.
        for (UINT base : {1451u, 1501u}) EXPECT_EQ(shape(base + tool - 1), s) << "tool " << tool << " of preset " << base;
        tools.push_back(s);
        ICONINFO info{};
        ASSERT_TRUE(GetIconInfo(LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(1400 + tool)), &info));
        EXPECT_EQ(info.xHotspot, 8u);
        EXPECT_EQ(info.yHotspot, 8u);
        // Deleted inside the loop, because each GetIconInfo call hands out a new pair of bitmaps.
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
    }
}

TEST_F(ResUi, DisabledIconIsGreyAndFainterAndHotIsBrighter) {
    HICON normal = win32::LoadIconState(6546, 16, 16, win32::IconState::Normal);
    HICON disabled = win32::LoadIconState(6546, 16, 16, win32::IconState::Disabled);
    ASSERT_TRUE(normal && disabled);
    EXPECT_NE(normal, disabled);
    Look n = LookOf(normal, win32::IconState::Normal, 16);
    // The disabled look is already in the pixels of this icon. Reading it in the Normal state
    // takes them as they are, without a second change.
    Look d = LookOf(disabled, win32::IconState::Normal, 16);
    // Needed for the next check to mean anything: an icon that was grey to begin with would prove
    // nothing.
    EXPECT_FALSE(n.grey);
    EXPECT_TRUE(d.grey);
    EXPECT_LT(d.maxAlpha, n.maxAlpha);
    // Fading lowers alpha but must not bring it to 0 anywhere, so the number of painted pixels
    // stays the same.
    EXPECT_EQ(d.opaque, n.opaque);
    // hot: no channel darker than normal, some brighter
    int w = 0, h = 0;
    std::vector<std::uint32_t> pn, ph;
    ASSERT_TRUE(win32::IconPixels(normal, 16, 16, win32::IconState::Normal, w, h, pn));
    // The hot pixels come from the same normal icon, with the state applied while reading.
    ASSERT_TRUE(win32::IconPixels(normal, 16, 16, win32::IconState::Hot, w, h, ph));
    bool brighter = false;
    for (size_t i = 0; i < pn.size(); ++i) {
        if (!(pn[i] >> 24)) continue;
        // The shifts pick blue, green and red; alpha is left out of the comparison.
        for (int s : {0, 8, 16}) {
            int a = (pn[i] >> s) & 0xFF, b = (ph[i] >> s) & 0xFF;
            EXPECT_GE(b, a);
            // One brighter channel in the whole icon is enough, as a channel already at 255 cannot
            // rise.
            brighter |= b > a;
        }
    }
    EXPECT_TRUE(brighter);
}

// A 4x4 icon: left half red, right half masked away; drawn over white.
TEST_F(ResUi, IconFromPixelsDrawsThroughItsMaskAndEndsWithDestroyIcon) {
    HDC screen = GetDC(nullptr);
    HBITMAP color = CreateCompatibleBitmap(screen, 4, 4);
    HBITMAP mask = CreateCompatibleBitmap(screen, 4, 4);
    HDC mem = CreateCompatibleDC(screen);
    // The bitmap that came with the DC. It is kept to be put back, since a bitmap cannot be
    // deleted while it is selected.
    HGDIOBJ old = SelectObject(mem, color);
    RECT all{0, 0, 4, 4};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(mem, &all, red);
    SelectObject(mem, mask);
    // In a mask white means transparent and black means painted. The whole mask is made white
    // first, then columns 0 and 1 turn black.
    FillRect(mem, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    RECT left{0, 0, 2, 4};
    FillRect(mem, &left, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    // Takes the mask out of the DC, so that both bitmaps are free when the icon is made from them.
    SelectObject(mem, old);
    // TRUE asks for an icon, so the two hot spot zeros do not count. CreateIconIndirect copies the
    // bitmaps, which is why the originals are still deleted at the end.
    ICONINFO info{TRUE, 0, 0, mask, color};
    HICON icon = CreateIconIndirect(&info);
    ASSERT_TRUE(icon);

    HBITMAP target = CreateCompatibleBitmap(screen, 8, 8);
    old = SelectObject(mem, target);
    RECT eight{0, 0, 8, 8};
    FillRect(mem, &eight, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    // Width and height 0 without DI_DEFAULTSIZE draw the icon at its own size. It covers columns 2
    // to 5: red at 2 and 3, masked at 4 and 5, so (4, 3) stays white, as does (1, 3) outside it.
    ASSERT_TRUE(DrawIconEx(mem, 2, 2, icon, 0, 0, 0, nullptr, DI_NORMAL));
    EXPECT_EQ(GetPixel(mem, 2, 3), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(mem, 4, 3), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(mem, 1, 3), RGB(255, 255, 255));

    HICON copy = CopyIcon(icon);
    ASSERT_TRUE(copy);
    EXPECT_TRUE(DestroyIcon(icon));
    // The handle is dead after the first call, so destroying it again and drawing with it both
    // have to fail.
    EXPECT_FALSE(DestroyIcon(icon));
    EXPECT_FALSE(DrawIconEx(mem, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL));
    EXPECT_TRUE(DrawIcon(mem, 0, 0, copy));  // the copy lives on
    EXPECT_TRUE(DestroyIcon(copy));
    // shared icons survive DestroyIcon
    HICON shared = LoadIcon(nullptr, IDI_WARNING);
    // On a shared icon the call reports success but frees nothing.
    EXPECT_TRUE(DestroyIcon(shared));
    EXPECT_TRUE(win32::IsIcon(shared));

    // The target has to leave the DC before it can be deleted. A DC from CreateCompatibleDC ends
    // with DeleteDC, one from GetDC with ReleaseDC.
    SelectObject(mem, old);
    DeleteObject(target);
    DeleteObject(red);
    DeleteObject(color);
    DeleteObject(mask);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
}

TEST_F(ResUi, LoadImageSizesAndOwnership) {
    // Without LR_SHARED the call makes a new icon that the caller has to destroy; with it the
    // handle belongs to the system and is not destroyed here.
    HICON owned = static_cast<HICON>(LoadImage(AfxGetResourceHandle(), MAKEINTRESOURCE(25357), IMAGE_ICON, 16, 16, 0));
    HICON shared = static_cast<HICON>(LoadImage(AfxGetResourceHandle(), MAKEINTRESOURCE(25357), IMAGE_ICON, 16, 16, LR_SHARED));
    // Size 0 with LR_DEFAULTSIZE means the default icon size, checked below as 32 through the
    // width of the colour bitmap.
    HICON big = static_cast<HICON>(LoadImage(AfxGetResourceHandle(), MAKEINTRESOURCE(25357), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
    ASSERT_TRUE(owned && shared && big);
    EXPECT_NE(owned, shared);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(big, &info));
    BITMAP bm{};
    GetObject(info.hbmColor, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 32);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    EXPECT_TRUE(DestroyIcon(owned));
    EXPECT_FALSE(win32::IsIcon(owned));
    EXPECT_EQ(LoadImage(nullptr, "no-such-file.svg", IMAGE_ICON, 0, 0, LR_LOADFROMFILE), nullptr);
    // Type 7 is none of the image kinds, so the call gives null although the id itself exists.
    EXPECT_EQ(LoadImage(nullptr, MAKEINTRESOURCE(6545), 7, 0, 0, 0), nullptr);
}

TEST_F(ResUi, IconsGoIntoImageListsAndComeBack) {
    HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 2, 2);
    HICON a = LoadIcon(nullptr, MAKEINTRESOURCE(25357));
    HICON b = LoadIcon(nullptr, MAKEINTRESOURCE(25358));
    EXPECT_EQ(ImageList_AddIcon(list, a), 0);
    EXPECT_EQ(ImageList_AddIcon(list, b), 1);
    EXPECT_EQ(ImageList_ReplaceIcon(list, 0, b), 0);
    // Index 5 is past the end of a list of two. Replacing does not append, so the count checked
    // next is still 2.
    EXPECT_EQ(ImageList_ReplaceIcon(list, 5, b), -1);
    EXPECT_EQ(ImageList_GetImageCount(list), 2);
    // ImageList_GetIcon builds a new icon that belongs to the caller. Entry 1 was not touched by
    // the replacement and still comes from b.
    HICON back = ImageList_GetIcon(list, 1, 0);
    ASSERT_TRUE(back);
    int w = 0, h = 0;
    std::vector<std::uint32_t> fromList, direct;
    ASSERT_TRUE(win32::IconPixels(back, 16, 16, win32::IconState::Normal, w, h, fromList));
    // b is asked for at 16 by 16, the size of the list, so the two pixel vectors line up index by
    // index.
    ASSERT_TRUE(win32::IconPixels(b, 16, 16, win32::IconState::Normal, w, h, direct));
    int differ = 0;
    for (size_t i = 0; i < direct.size(); ++i)
        if ((direct[i] >> 24) != (fromList[i] >> 24)) ++differ;
    EXPECT_LE(differ, 8);  // rounding at the edges only
    DestroyIcon(back);
    ImageList_Destroy(list);
}

TEST_F(ResUi, WindowsAndStaticsKeepTheirIcons) {
    CWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "top", WS_POPUP, 0, 0, 100, 60, nullptr, nullptr));
    HWND top = wnd.m_hWnd;
    HICON big = LoadIcon(nullptr, MAKEINTRESOURCE(2));
    HICON small = win32::LoadIconState(2, 16, 16, win32::IconState::Normal);
    // WM_SETICON answers with the icon it replaces, so 0 says that the window had none of that
    // size before.
    EXPECT_EQ(SendMessage(top, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big)), 0);
    EXPECT_EQ(SendMessage(top, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small)), 0);
    EXPECT_EQ(reinterpret_cast<HICON>(SendMessage(top, WM_GETICON, ICON_BIG, 0)), big);
    // Setting 0 removes the small icon and hands back the one that was set.
    EXPECT_EQ(reinterpret_cast<HICON>(SendMessage(top, WM_SETICON, ICON_SMALL, 0)), small);
    // With the small icon gone, ICON_SMALL2 falls back to the big one.
    EXPECT_EQ(reinterpret_cast<HICON>(SendMessage(top, WM_GETICON, ICON_SMALL2, 0)), big);

    HWND icon = CreateWindowEx(0, WC_STATIC, "", WS_CHILD | WS_VISIBLE | SS_ICON, 0, 0, 32, 32, top, nullptr, nullptr, nullptr);
    ASSERT_TRUE(icon);
    SendMessage(icon, STM_SETICON, reinterpret_cast<WPARAM>(big), 0);
    EXPECT_EQ(reinterpret_cast<HICON>(SendMessage(icon, STM_GETICON, 0, 0)), big);
    // Destroys the static too, being a child. The loaded icons are not destroyed by this test.
    wnd.DestroyWindow();
}

// Counts the pixels of a rectangle of a picture that `pick` accepts.
template <class F>
int Count(const QImage& img, QRect r, F pick) {
    int n = 0;
    // QRect::right and bottom are the last column and row inside the rectangle, so the loops run
    // up to and including them: QRect(10, 10, 40, 40) covers 10 to 49. The rectangle must lie
    // within the image.
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (pick(QColor(img.pixel(x, y)))) ++n;
    return n;
}

TEST_F(ResUi, IconButtonsAndIconStaticsShowTheirIcons) {
    sorvik::test::TempHome home;
    CWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "icons", WS_POPUP | WS_VISIBLE, 0, 0, 120, 60, nullptr, nullptr));
    HWND button = CreateWindowEx(0, WC_BUTTON, "", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON | BS_ICON, 10, 10, 40, 40, wnd.m_hWnd, nullptr,
                                 nullptr, nullptr);
    HWND stat = CreateWindowEx(0, WC_STATIC, "", WS_CHILD | WS_VISIBLE | SS_ICON, 70, 10, 32, 32, wnd.m_hWnd, nullptr, nullptr, nullptr);
    ASSERT_TRUE(button && stat);
    SendMessage(button, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(win32::LoadIconState(6546, 24, 24, win32::IconState::Normal)));
    SendMessage(stat, STM_SETICON, reinterpret_cast<WPARAM>(LoadIcon(nullptr, MAKEINTRESOURCE(6688))), 0);
    // Handles what is still queued for the new windows before their picture is taken.
    win32ui::PumpPendingMessages();
    std::string path = home.str() + "/icons.png";
    ASSERT_TRUE(win32ui::RenderWindowToPng(wnd.m_hWnd, path.c_str()));
    QImage img(QString::fromStdString(path));
    ASSERT_FALSE(img.isNull());
    // The limits are wide, so that shaded and smoothed pixels of the icon count as well as the
    // pure colour.
    auto yellow = [](QColor c) { return c.red() > 200 && c.green() > 140 && c.blue() < 80; };
    auto green = [](QColor c) { return c.green() > 140 && c.red() < 100 && c.blue() < 100; };
    EXPECT_GT(Count(img, QRect(10, 10, 40, 40), yellow), 40);  // the bell
    EXPECT_GT(Count(img, QRect(70, 10, 32, 32), green), 80);   // the plug
    // The bell's colour must not show up in the static, which would mean that the icons were mixed
    // up.
    EXPECT_EQ(Count(img, QRect(70, 10, 32, 32), yellow), 0);
    wnd.DestroyWindow();
}

TEST_F(ResUi, MenuAndAcceleratorFilesWithFaultsAreRefused) {
    struct Case {
        const char* xml;
        // Chooses the parser: ParseMenu when true, ParseAccelerators when false.
        bool menu;
        // A part of the expected message, not the whole. It shows that the text was refused for
        // the intended fault and not for another one; an id of 70000 counts as no id because it
        // does not fit 16 bits.
        const char* reason;
    } cases[] = {
        {"<menu id=\"9\"><popup text=\"a\"><item id=\"1\" text=\"x\"/>", true, "does not parse"},
        {"<menu id=\"9\"><item text=\"x\"/></menu>", true, "without an id"},
        {"<menu id=\"9\"><item id=\"70000\" text=\"x\"/></menu>", true, "without an id"},
        {"<menu id=\"9\"><bogus/></menu>", true, "unknown element"},
        {"<dialog/>", true, "no <menu>"},
        {"<accelerators><key id=\"5\" key=\"VK_F99\"/></accelerators>", false, "bad key"},
        {"<accelerators><key id=\"0\" key=\"A\"/></accelerators>", false, "bad key"},
    };
    for (const Case& c : cases) {
        std::string error;
        if (c.menu) {
            EXPECT_EQ(sorvik::res::ParseMenu(c.xml, &error), nullptr) << c.xml;
        } else {
            std::vector<ACCEL> keys;
            EXPECT_FALSE(sorvik::res::ParseAccelerators(c.xml, keys, &error)) << c.xml;
        }
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.xml << ": " << error;
    }
}

// Pictures for a person to look at: SORVIK_PICS=<folder> writes the icon set at
// 16 and 32 pixels (normal, disabled, hot) and the login dialog of both editions.
TEST_F(ResUi, PicturesWhenAsked) {
    const char* dir = std::getenv("SORVIK_PICS");
    // Without the variable the test ends here and passes; no ordinary run writes pictures.
    if (!dir) return;
    const unsigned ids[] = {2, 159, 160, 161, 162, 6545, 6546, 6547, 6548, 6687, 6688, 7020, 7023, 7024, 7025, 25357, 25358,
                            32512, 32513, 32514, 32515, 32516};
    const int n = static_cast<int>(sizeof ids / sizeof ids[0]);
    // Cells are 40 pixels apart with a margin of 8. For 22 ids that gives 888 by 248 pixels, the
    // six rows being two sizes times three states.
    QImage sheet(n * 40 + 8, 6 * 40 + 8, QImage::Format_ARGB32);
    sheet.fill(0xFFF0F0F0);
    int row = 0;
    for (int size : {16, 32})
        for (auto state : {win32::IconState::Normal, win32::IconState::Disabled, win32::IconState::Hot}) {
            for (int i = 0; i < n; ++i) {
                HICON h = win32::LoadIconState(ids[i], size, size, state);
                int w = 0, hh = 0;
                std::vector<std::uint32_t> px;
                // An icon that does not load leaves its cell empty. The state was applied by
                // LoadIconState, so the pixels are read as Normal.
                if (!h || !win32::IconPixels(h, size, size, win32::IconState::Normal, w, hh, px)) continue;
                // QImage only refers to the buffer and does not copy it, so px must live until the
                // drawing is done.
                QImage img(reinterpret_cast<const uchar*>(px.data()), w, hh, QImage::Format_ARGB32);
                // The painter ends with the loop body. It has to be gone before the next one opens
                // on the same sheet.
                QPainter p(&sheet);
                p.drawImage(8 + i * 40, 8 + row * 40, img);
            }
            ++row;
        }
    sheet.save(QString::fromUtf8(dir) + "/icons.png");
    // The chart cursors on a grey ground, then the 20 drawing-tool cursors of
    // each colour preset on the ground of the charts it is meant for.
    QImage cursors(20 * 40 + 8, 4 * 40 + 8, QImage::Format_ARGB32);
    cursors.fill(0xFF808080);
    auto drawCursor = [&](unsigned id, int col, int row) {
        HCURSOR c = LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(id));
        int w = 0, hh = 0;
        std::vector<std::uint32_t> px;
        if (!c || !win32::IconPixels(c, 32, 32, win32::IconState::Normal, w, hh, px)) return;
        QImage img(reinterpret_cast<const uchar*>(px.data()), w, hh, QImage::Format_ARGB32);
        QPainter p(&cursors);
        p.drawImage(8 + col * 40, 8 + row * 40, img);
    };
    int col = 0;
    for (unsigned id : {992u, 993u, 994u, 995u, 996u, 997u, 998u, 999u}) drawCursor(id, col++, 0);
    const unsigned grounds[] = {0xFF000000, 0xFFFFFFFF, 0xFF202040};
    for (int preset = 0; preset < 3; ++preset) {
        {
            // The inner block ends this painter before drawCursor opens its own, since an image
            // takes one active painter at a time.
            QPainter p(&cursors);
            // The strip begins 4 pixels above the cursors of its row, which leaves 4 pixels over
            // and under a 32-pixel cursor.
            p.fillRect(0, 4 + (preset + 1) * 40, cursors.width(), 40, QColor::fromRgba(grounds[preset]));
        }
        // Tools count from 0 here, so preset 2 and tool 19 give 1501 + 19 = 1520, the last tool
        // cursor.
        for (int tool = 0; tool < 20; ++tool) drawCursor(1401u + 50u * preset + tool, tool, preset + 1);
    }
    cursors.save(QString::fromUtf8(dir) + "/cursors.png");
    for (Edition e : {Edition::Traditional, Edition::Simplified}) {
        sorvik::res::SelectEdition(e);
        CDialog dlg(371u);
        std::string path = std::string(dir) + (e == Edition::Traditional ? "/login-tw.png" : "/login-cn.png");
        // Set before DoModal, which does not return until the dialog ends; the responder fills the
        // dialog, saves it and closes it. It captures locals of this round by reference, so it
        // must be taken out again before the round ends.
        win32ui::SetDialogResponder([&](const win32ui::DialogEvent& ev) {
            HWND combo = GetDlgItem(ev.hDlg, 6514);
            ShowWindow(GetDlgItem(ev.hDlg, 6517), SW_HIDE);
            SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("127.0.0.1:8443"));
            SendMessage(combo, CB_SETCURSEL, 0, 0);
            SetDlgItemText(ev.hDlg, 1121, e == Edition::Traditional ? "請輸入帳號及密碼" : "请输入账号及密码");
            // An image of 0 leaves the button without an icon.
            SendMessage(GetDlgItem(ev.hDlg, 6900), BM_SETIMAGE, IMAGE_ICON, 0);
            // Has to come before the click, because IDCANCEL ends the dialog.
            win32ui::RenderWindowToPng(ev.hDlg, path.c_str());
            win32ui::ClickDlgItem(ev.hDlg, IDCANCEL);
        });
        dlg.DoModal();
        win32ui::SetDialogResponder(nullptr);
    }
}
