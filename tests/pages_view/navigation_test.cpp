// The navigation view: its address query, the rights rule of its links, and
// its list laid out column by column, moved by keys and activated by a click.
#include "pages/view/navigationview.h"

#include "pages/view/navlistctrl.h"
#include "ridaravir/drawfunc.h"
#include "qvs/qvsapi.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

TEST(NavigationView, TheQueryNamesTheGroupTheFirstLinkAndASuffix)
{
    struct Case {
        const char* query;
        int group, selected;
        const char* suffix;
    } const cases[] = {
        {"12", 12, 0, ""}, {"12,0", 12, 0, ""}, {"12,3", 12, 3, ""}, {",5", 0, 0, ""},
        {"12,3;X", 12, 3, ";X"}, {"100;tab=2", 100, 0, ";tab=2"},
    };
    for (const Case& c : cases) {
        int group = -1, selected = -1;
        CString suffix = "old";
        CNavigationViewWnd::ParseQuery(c.query, &group, &selected, &suffix);
        EXPECT_EQ(group, c.group) << c.query;
        EXPECT_EQ(selected, c.selected) << c.query;
        EXPECT_STREQ(suffix.GetString(), c.suffix) << c.query;
    }
    // A user of account-query level 1 sees the masks that share its bit.
    for (int mask : {0, 1, 3, 5}) EXPECT_TRUE(CNavigationViewWnd::IsLinkAllowed(mask, 1)) << mask;
    for (int mask : {2, 4}) EXPECT_FALSE(CNavigationViewWnd::IsLinkAllowed(mask, 1)) << mask;
}

// The parent of a list: the indexes it was told of.
class CListParent : public CWnd {
public:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        const auto* notice = reinterpret_cast<const NMNAVLIST*>(lParam);
        if (wParam == kNavListId && notice)
            picked.push_back(notice->nItem);
        *pResult = 0;
        return TRUE;
    }
    std::vector<int> picked;
};

TEST(NavigationList, ColumnsKeysAndClicks)
{
    win32ui::EnsureTestApplication();
    CListParent parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "nav", WS_OVERLAPPED, 0, 0, 900, 500, nullptr, nullptr));
    CNavListCtrl list;
    ASSERT_TRUE(list.Create(&parent));
    list.SetTitle("報價頁面");
    const char* names[] = {"台股報價", "期貨選擇權", "港股報價", "外匯報價", "市場總覽",
                           "上市類股", "上櫃類股", "熱門排行", "自選股", "新聞"};
    for (const char* n : names) {
        list.AddText(n);
        list.AddKey(CString("page://") + n);
    }
    EXPECT_FALSE(list.AddText(""));
    list.SetColumns(4);
    EXPECT_EQ(list.CalcRows(), 3);   // four columns of ten: 0-2, 3-5, 6-8 and 9
    list.ApplyFont(16, 16);
    list.SetColors(0, RGB(0, 0, 0), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 0), RGB(0, 255, 255));
    list.SetWindowPos(nullptr, 0, 0, 900, 500, SWP_NOZORDER);
    // Without a current item, right is the same row of the next column of row
    // -1: the first column's last row.
    list.OnKey(VK_RIGHT);
    EXPECT_EQ(list.GetCurrent(), 2);
    ASSERT_TRUE(list.SetCurrent(0));
    EXPECT_FALSE(list.SetCurrent(10));
    struct Step {
        UINT key;
        int current;
    } const steps[] = {{VK_RIGHT, 3}, {VK_DOWN, 4}, {VK_UP, 3}, {VK_LEFT, 0},
                       {VK_LEFT, 9},   // from the first column to the same row of the last one
                       {VK_SPACE, 0},  // after the last item the first
                       {VK_NEXT, 2},  {VK_PRIOR, 0}, {VK_RIGHT, 3}};
    for (const Step& s : steps) {
        list.OnKey(s.key);
        EXPECT_EQ(list.GetCurrent(), s.current) << s.key;
    }
    list.OnKey(VK_RETURN);
    ASSERT_EQ(parent.picked, std::vector<int>{3});
    // A click on the cell of item 4 (second column, second row).
    CNavGridWnd& grid = list.GetGrid();
    const CRect cell = grid.GetItemRect(4);
    grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(cell.CenterPoint().x, cell.CenterPoint().y));
    EXPECT_EQ(parent.picked, (std::vector<int>{3, 4}));
    CString text, key;
    ASSERT_TRUE(list.GetItem(4, &text, &key));
    EXPECT_STREQ(key.GetString(), "page://市場總覽");
    if (const char* dir = std::getenv("SORVIK_PICS_DIR")) {
        parent.ShowWindow(SW_SHOWNA);
        win32ui::PumpPendingMessages();
        win32ui::RenderWindowToPng(list.GetSafeHwnd(), (std::string(dir) + "/navigation_list.png").c_str());
    }
    // A message takes the place of the items and cannot be picked.
    list.ShowMessage(CString());
    EXPECT_EQ(list.GetItemCount(), 1);
    list.OnKey(VK_RETURN);
    grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(grid.GetItemRect(0).CenterPoint().x, 10));
    EXPECT_EQ(parent.picked.size(), 2u) << "neither a key nor a click picks the message";
    list.DestroyWindow();
    parent.DestroyWindow();
}

TEST(NavigationView, OnlyConnectionStatesTwoAndThreeRefreshTheLinks)
{
    struct Case {
        WPARAM code;
        int32_t type;
        const char* text;
        bool refresh;
    } const cases[] = {
        {QVS_NOTIFY_EVENT, 18, "2 TS1", true}, {QVS_NOTIFY_EVENT, 18, "3", true},
        {QVS_NOTIFY_EVENT, 18, "4 TS1", false}, {QVS_NOTIFY_EVENT, 18, "", false},
        {QVS_NOTIFY_EVENT, 17, "2 TS1", false}, {QVS_NOTIFY_AUTHORITY, 18, "2", false},
    };
    for (const Case& c : cases) {
        char block[512] = {};
        std::memcpy(block, &c.type, sizeof c.type);
        std::strcpy(block + 76, c.text);
        EXPECT_EQ(!!CNavigationViewWnd::IsRefreshingEvent(c.code, reinterpret_cast<LPARAM>(block)), c.refresh)
            << c.code << " " << c.type << " '" << c.text << "'";
    }
    EXPECT_FALSE(CNavigationViewWnd::IsRefreshingEvent(QVS_NOTIFY_EVENT, 0));
}

TEST(NavigationList, AScrollBarAppearsWhenTheRowsDoNotFitAndFollowsTheKeys)
{
    win32ui::EnsureTestApplication();
    CListParent parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "nav", WS_OVERLAPPED, 0, 0, 600, 400, nullptr, nullptr));
    CNavListCtrl list;
    ASSERT_TRUE(list.Create(&parent));
    list.SetTitle("報價頁面");
    for (int i = 0; i < 40; ++i) {
        CString name;
        name.Format("畫面%02d", i);
        list.AddText(name);
        list.AddKey("page://" + name);
    }
    list.SetColumns(2);
    ASSERT_EQ(list.CalcRows(), 20);
    list.ApplyFont(16, 16);
    list.SetColors(1, RGB(0, 0, 0), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 0), RGB(0, 255, 255));
    list.SetWindowPos(nullptr, 0, 0, 600, 200, SWP_NOZORDER);
    CFlatScrollbar& bar = list.GetVScrollBar();
    ASSERT_TRUE(bar.GetStyle() & WS_VISIBLE) << "twenty rows do not fit 200 pixels";
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    ASSERT_TRUE(bar.GetScrollInfo(&info));
    EXPECT_EQ(info.nMax, 19);
    const int page = static_cast<int>(info.nPage);
    ASSERT_EQ(page, 6) << "rows of the fixture's font in the grid's height";
    CRect barRect;
    bar.GetWindowRect(&barRect);
    EXPECT_EQ(barRect.Width(), 16);
    // Scroll codes, one after the other from the top.
    struct Step {
        UINT code, pos;
        int first;
    } const steps[] = {
        {SB_LINEUP, 0, 0},      {SB_LINEDOWN, 0, 1},   {SB_PAGEDOWN, 0, 7},   {SB_PAGEDOWN, 0, 13},
        {SB_PAGEDOWN, 0, 14},   // the last page
        {SB_LINEDOWN, 0, 14},   {SB_PAGEUP, 0, 8},     {SB_THUMBTRACK, 3, 3}, {SB_TOP, 0, 2},
        {SB_THUMBPOSITION, 40, 14},   // pulled back to the last page
    };
    for (const Step& st : steps) {
        list.SendMessage(WM_VSCROLL, MAKEWPARAM(st.code, st.pos), 0);
        EXPECT_EQ(list.GetFirstRow(), st.first) << st.code << " " << st.pos;
    }
    // On the last page a click into the strip below the last drawn row hits
    // the item of that row's place, the top of the next column, and its cell
    // lies at that place.
    {
        CNavGridWnd& grid = list.GetGrid();
        CRect client;
        grid.GetClientRect(&client);
        const int r = (client.bottom - 3 - 2) / grid.m_rowHeight;
        ASSERT_EQ(r, page) << "the fixture leaves a strip below the drawn rows";
        CRect cell;
        const int index = grid.HitTest(CPoint(grid.m_margin + 4, client.bottom - 3), &cell);
        EXPECT_EQ(index, 14 + page);
        EXPECT_EQ(cell.top, 2 + page * grid.m_rowHeight);
        EXPECT_EQ(cell.left, grid.m_margin + grid.GetItemRect(20).Width());
    }
    // A key move below the view makes the item's row the top row.
    list.ScrollToStart();
    EXPECT_EQ(list.GetFirstRow(), 0);
    ASSERT_TRUE(list.SetCurrent(0));
    for (int i = 0; i < page; ++i) list.OnKey(VK_DOWN);
    EXPECT_EQ(list.GetCurrent(), page);
    EXPECT_EQ(list.GetFirstRow(), page);
    list.OnKey(VK_UP);
    EXPECT_EQ(list.GetFirstRow(), page - 1);
    if (const char* dir = std::getenv("SORVIK_PICS_DIR")) {
        parent.ShowWindow(SW_SHOWNA);
        win32ui::PumpPendingMessages();
        win32ui::RenderWindowToPng(list.GetSafeHwnd(), (std::string(dir) + "/navigation_list_scroll.png").c_str());
    }
    // Printed at a scale, the bar stands at its place times the scale.
    for (int scale : {1, 2}) {
        CMemDC memory;
        CDC* dc = memory.GetDC(600 * scale, 200 * scale);
        ASSERT_NE(dc, nullptr);
        dc->SetMapMode(MM_ISOTROPIC);
        dc->SetWindowExt(600, 200);
        dc->SetViewportExt(600 * scale, 200 * scale);
        list.PrintTo(dc, scale);
        dc->SetMapMode(MM_TEXT);
        CRect place;
        bar.GetWindowRect(&place);
        list.ScreenToClient(&place);
        int drawn = 0, count = 0;
        for (int y = place.top * scale; y < place.bottom * scale; y += 3)
            for (int x = place.left * scale; x < place.right * scale; x += 2, ++count)
                drawn += dc->GetPixel(x, y) != RGB(0, 0, 0);
        EXPECT_GT(drawn, count * 9 / 10) << "the bar at scale " << scale;
    }
    // A list that fits hides the bar and starts again at the top.
    list.SetWindowPos(nullptr, 0, 0, 600, 2000, SWP_NOZORDER);
    EXPECT_FALSE(bar.GetStyle() & WS_VISIBLE);
    EXPECT_EQ(list.GetFirstRow(), 0);
    list.DestroyWindow();
    parent.DestroyWindow();
}

} // namespace
