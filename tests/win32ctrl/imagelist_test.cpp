// Image lists: cells cut from a bitmap with a mask colour, drawn by index,
// and shown by tree and list view items.
#include "ctrl_fixture.h"

#include <QImage>

namespace {

// 16 x 8: a red cell, then a cell whose left half is magenta (the mask colour).
void MakeStrip(CBitmap& bmp) {
    // Row by row from the top, 16 pixels to a row. Each value is 0x00RRGGBB, the reverse of
    // COLORREF's byte order: x=3 is red, x=9 magenta and x=14 blue.
    std::vector<DWORD> bits(16 * 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) bits[static_cast<size_t>(y * 16 + x)] = x < 8 ? 0x00FF0000u : (x < 12 ? 0x00FF00FFu : 0x000000FFu);
    ASSERT_TRUE(bmp.CreateBitmap(16, 8, 1, 32, bits.data()));
}

COLORREF PixelOf(CDC& dc, int x, int y) { return dc.GetPixel(x, y); }

TEST_F(CtrlTest, ImageListCutsMasksAndDraws) {
    CBitmap strip;
    MakeStrip(strip);
    CImageList list;
    ASSERT_TRUE(list.Create(8, 8, ILC_COLOR24 | ILC_MASK, 0, 4));
    // The 16-pixel strip is cut into two 8-pixel cells. Add returns the index of the first new
    // one, 0, while the count becomes 2.
    EXPECT_EQ(list.Add(&strip, RGB(255, 0, 255)), 0);
    EXPECT_EQ(list.GetImageCount(), 2);

    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap surface;
    ASSERT_TRUE(surface.CreateBitmap(32, 16, 1, 32, nullptr));
    CBitmap* old = dc.SelectObject(&surface);
    // Green occurs nowhere in the strip, so a green pixel after drawing can only be background.
    dc.FillSolidRect(0, 0, 32, 16, RGB(0, 255, 0));
    EXPECT_TRUE(list.Draw(&dc, 0, CPoint(0, 0), ILD_TRANSPARENT));
    EXPECT_TRUE(list.Draw(&dc, 1, CPoint(16, 0), ILD_TRANSPARENT));
    EXPECT_EQ(PixelOf(dc, 3, 3), RGB(255, 0, 0));
    EXPECT_EQ(PixelOf(dc, 17, 3), RGB(0, 255, 0));  // masked: the background shows
    // Cell 1 is drawn from x=16, so 22 is its column 6, in the blue half, while 17 is column 1, in
    // the masked half.
    EXPECT_EQ(PixelOf(dc, 22, 3), RGB(0, 0, 255));
    EXPECT_FALSE(list.Draw(&dc, 5, CPoint(0, 0), ILD_NORMAL));
    // The bitmap is selected out before the end of scope, where surface is destroyed ahead of dc.
    dc.SelectObject(old);

    EXPECT_TRUE(list.Remove(0));
    EXPECT_EQ(list.GetImageCount(), 1);
    CImageList* same = CImageList::FromHandle(list.GetSafeHandle());
    ASSERT_NE(same, nullptr);
    EXPECT_EQ(same->GetImageCount(), 1);
    // After Detach the object no longer owns the handle, so the test has to destroy it itself.
    HIMAGELIST h = list.Detach();
    EXPECT_TRUE(ImageList_Destroy(h));
    EXPECT_FALSE(ImageList_Destroy(h));  // a destroyed list's handle is refused
    EXPECT_EQ(ImageList_GetImageCount(h), 0);
}

TEST_F(CtrlTest, TreeAndListViewShowImages) {
    CBitmap strip;
    MakeStrip(strip);
    CImageList images;
    ASSERT_TRUE(images.Create(8, 8, ILC_COLOR24 | ILC_MASK, 0, 4));
    images.Add(&strip, RGB(255, 0, 255));
    RecordingParent parent;
    ASSERT_TRUE(parent.CreateTop(300, 200));

    CTreeCtrl tree;
    ASSERT_TRUE(tree.Create(WS_VISIBLE, CRect(0, 0, 140, 100), &parent, 1));
    // The return value is the list set before, and a new tree has none.
    EXPECT_EQ(tree.SetImageList(&images, TVSIL_NORMAL), nullptr);
    EXPECT_EQ(tree.GetImageList(TVSIL_NORMAL), CImageList::FromHandle(images.GetSafeHandle()));
    // The two numbers are the normal image and the one for the selected state.
    HTREEITEM item = tree.InsertItem("未勾選", 0, 1);
    int img = -1, sel = -1;
    ASSERT_TRUE(tree.GetItemImage(item, img, sel));
    EXPECT_EQ(img, 0);
    EXPECT_EQ(sel, 1);
    ASSERT_TRUE(tree.SetItemImage(item, 1, 1));
    ASSERT_TRUE(tree.GetItemImage(item, img, sel));
    EXPECT_EQ(img, 1);

    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_VISIBLE | LVS_REPORT | LVS_NOCOLUMNHEADER, CRect(150, 0, 290, 100), &parent, 2));
    list.SetImageList(&images, LVSIL_SMALL);
    list.InsertColumn(0, "a", LVCFMT_LEFT, 120);
    list.InsertItem(0, "紅", 0);
    const std::string pngPath = Png("win32ctrl-images.png");
    const char* png = pngPath.c_str();
    ASSERT_TRUE(win32ui::RenderWindowToPng(parent.GetSafeHwnd(), png));
    QImage shot(png);
    ASSERT_FALSE(shot.isNull());
    // The red image sits at the left of the first row.
    bool red = false;
    // The list starts at x=150 and has no column header, so its first row begins at the top. The
    // scan stops at the first pure red pixel.
    for (int x = 150; x < 170 && !red; ++x)
        for (int y = 0; y < 16 && !red; ++y) red = shot.pixelColor(x, y) == QColor(255, 0, 0);
    EXPECT_TRUE(red);
    tree.DestroyWindow();
    list.DestroyWindow();
    parent.DestroyWindow();
}

} // namespace
