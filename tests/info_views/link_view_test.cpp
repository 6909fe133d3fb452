// The link list laid out row by row (keys, clicks, hovering, scrolling, font
// fitting) and the link view of module 4: its address query and activation
// text, and the view in a main frame on the simulated market listing a
// market's industry groups, whose picked entry opens the quote page of that
// group.
#include "view_fixture.h"

#include "pages/records/pageurl.h"
#include "info/linkview.h"
#include "win32/preview.h"
#include "common/paint/colorset.h"
#include "dizi/fontref.h"
#include "qvstock/qvdefs.h"
#include "qvsymbol/qvsymbol.h"

#include <QImage>

#include <algorithm>
#include <string>
#include <vector>

using namespace viewtest;

namespace {

std::string LinkStr(const CString& s) { return s.GetString(); }

TEST(LinkAddress, QueryParts) {
    const struct {
        const char* query;
        bool ok;
        int type;
        const char* name;
        int action, columns;
        const char* suffix;   // null: none
    } cases[] = {
        {"1,TSE?11,3;x", true, 1, "TSE", 11, 3, ";x"},
        {"1,TSE?11", true, 1, "TSE", 11, 4, nullptr},
        {"3,G7?12;a;b", true, 3, "G7", 12, 4, ";a;b"},
        {"1,TSE?,3", true, 1, "TSE", 0, 4, nullptr},   // a comma first is no column part
        {"TSE?11", false, 1, "", 0, 4, nullptr},        // no comma before the "?"
        {",TSE?11;s", false, 1, "", 0, 4, ";s"},        // the suffix is read before the group
        {"?11", false, 1, "", 0, 4, nullptr},
        {"1,TSE", false, 1, "", 0, 4, nullptr},
        {"1,TSE?;x", false, 1, "", 0, 4, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        const CLinkViewWnd::Query q = CLinkViewWnd::ParseQuery(c.query);
        EXPECT_EQ(q.ok != FALSE, c.ok);
        EXPECT_EQ(q.groupType, c.type);
        EXPECT_EQ(LinkStr(q.groupName), c.name);
        EXPECT_EQ(q.action, c.action);
        EXPECT_EQ(q.columns, c.columns);
        EXPECT_EQ(q.hasSuffix != FALSE, c.suffix != nullptr);
        if (c.suffix) EXPECT_EQ(LinkStr(q.suffix), c.suffix);
    }
}

TEST(LinkAddress, ActivationTextAndHiddenEntries) {
    EXPECT_EQ(LinkStr(CLinkViewWnd::ActivationText(1, "TSE", "TSE01", ";x")), "2,TSE,TSE01;x");
    EXPECT_EQ(LinkStr(CLinkViewWnd::ActivationText(3, "G", "E1", "")), "3,G,E1");   // types 3 and 5 stay
    EXPECT_EQ(LinkStr(CLinkViewWnd::ActivationText(5, "G", "E1", "")), "5,G,E1");
    EXPECT_EQ(LinkStr(CLinkViewWnd::ActivationText(4, "G", "E1", "")), "5,G,E1");
    auto row = [](std::vector<const char*> texts) {
        CStringArray r;
        for (const char* t : texts) r.Add(t);
        return r;
    };
    CArray<CStringArray> table;
    table.Add(row({"a", "b", "c", "d", "L1,L2", "1"}));
    table.Add(row({"a", "b", "c", "d", "L3", "0"}));
    table.Add(row({"a", "b", "c", "d", "L4", ""}));
    table.Add(row({"a", "b", "c", "d", "L5"}));   // fewer than six columns
    const struct {
        const char* ids;
        bool hidden;
    } cases[] = {{"L1,L2", true}, {"l1,l2", true}, {"L3", false}, {"L4", false}, {"L5", false}, {"L9", false}};
    for (const auto& c : cases) EXPECT_EQ(CLinkViewWnd::IsMarkedHidden(c.ids, &table) != FALSE, c.hidden) << c.ids;
    EXPECT_FALSE(CLinkViewWnd::IsMarkedHidden("L1,L2", nullptr));
}

// The parent of a list: the indexes it was told of.
class CListParent : public CWnd {
public:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override {
        const auto* notice = reinterpret_cast<const NMNAVLIST*>(lParam);
        if (wParam == kLinkListId && notice) picked.push_back(notice->nItem);
        *pResult = 0;
        return TRUE;
    }
    std::vector<int> picked;
};

class LinkList : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        faces[0] = g_pFontMgr->GetTextFace();
        g_pFontMgr->SetTextFace(CStrUtil::LoadResourceString(36021));
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "links", WS_OVERLAPPED, 0, 0, 900, 500, nullptr, nullptr));
        ASSERT_TRUE(list.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), &parent, kLinkListId));
        list.SetColors(0, RGB(0, 0, 0), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 0), RGB(0, 255, 255));
    }
    void TearDown() override {
        list.DestroyWindow();
        parent.DestroyWindow();
        g_pFontMgr->SetTextFace(faces[0]);
    }
    void Fill(int count, int columns, int width, int height) {
        list.ClearTexts();
        list.ClearKeys();
        for (int i = 0; i < count; ++i) {
            list.AddText(("類股" + std::to_string(i)).c_str());
            list.AddKey(("G" + std::to_string(i)).c_str());
        }
        list.SetColumns(columns);
        list.CalcRows();
        list.ApplyFont(32, 32);
        list.SetWindowPos(nullptr, 0, 0, width, height, SWP_NOZORDER);
    }
    CString faces[1];
    CListParent parent;
    CLinkListCtrl list;
};

TEST_F(LinkList, RowByRowKeysAndClicks) {
    Fill(10, 4, 900, 500);
    EXPECT_EQ(list.CalcRows(), 3);   // four columns of ten: 0-3, 4-7 and 8-9
    ASSERT_EQ(list.GetGrid().GetVisibleRows(), 3);
    EXPECT_FALSE(list.IsScrollBarShown());
    // Items follow each other along the rows.
    CLinkGridWnd& grid = list.GetGrid();
    EXPECT_EQ(grid.GetItemRect(1).top, grid.GetItemRect(0).top);
    EXPECT_GT(grid.GetItemRect(1).left, grid.GetItemRect(0).left);
    EXPECT_EQ(grid.GetItemRect(4).left, grid.GetItemRect(0).left);
    EXPECT_GT(grid.GetItemRect(4).top, grid.GetItemRect(0).top);
    ASSERT_TRUE(list.SetCurrent(0));
    EXPECT_FALSE(list.SetCurrent(10));
    EXPECT_EQ(list.GetCurrent(), 0);
    const struct {
        UINT key;
        int current;
    } steps[] = {
        {VK_RIGHT, 1}, {VK_DOWN, 5},  {VK_DOWN, 9},  {VK_DOWN, 1},  // past the last row: top of the column
        {VK_UP, 9},                                                  // above the first row: its column's last
        {VK_LEFT, 8},  {VK_SPACE, 9}, {VK_SPACE, 0},                  // after the last: the first
        {VK_LEFT, 9},  {VK_UP, 5},    {VK_PRIOR, 1},  {VK_NEXT, 9},
        {VK_HOME, 9},
    };
    for (const auto& s : steps) {
        list.OnKey(s.key);
        EXPECT_EQ(list.GetCurrent(), s.current) << "key " << s.key;
    }
    list.OnKey(VK_RETURN);
    // A click activates the item under the pointer; a click past the items nothing.
    const CRect six = grid.GetItemRect(6);
    grid.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(six.CenterPoint().x, six.CenterPoint().y));
    const CRect eleven = grid.GetItemRect(11);
    grid.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(eleven.CenterPoint().x, eleven.CenterPoint().y));
    EXPECT_EQ(parent.picked, (std::vector<int>{9, 6}));
    EXPECT_EQ(list.GetCurrent(), 6);
    // Emptied, the keys move nothing and Enter still names the item of before.
    list.ClearTexts();
    list.ClearKeys();
    list.OnKey(VK_RIGHT);
    EXPECT_EQ(list.GetCurrent(), 6);
    list.OnKey(VK_RETURN);
    EXPECT_EQ(parent.picked.back(), 6);
    // Empty texts and keys are not stored: a later key moves to the item before.
    EXPECT_TRUE(list.AddText("甲"));
    EXPECT_TRUE(list.AddText("乙"));
    EXPECT_FALSE(list.AddText(""));
    EXPECT_FALSE(list.AddKey(""));
    EXPECT_TRUE(list.AddKey("K2"));
    CString text, key = "none";
    EXPECT_TRUE(list.GetItem(0, &text, &key));
    EXPECT_EQ(LinkStr(key), "K2");
    key = "none";
    EXPECT_TRUE(list.GetItem(1, &text, &key));
    EXPECT_EQ(LinkStr(text), "乙");
    EXPECT_EQ(LinkStr(key), "none") << "no key for the second item: the output stays";
    EXPECT_FALSE(list.GetItem(2, &text, &key));
}

TEST_F(LinkList, ScrollBarWhileTheRowsDoNotFit) {
    Fill(60, 4, 600, 330);
    CLinkGridWnd& grid = list.GetGrid();
    const int visible = grid.GetVisibleRows();
    ASSERT_GT(visible, 0);
    ASSERT_LT(visible, grid.CalcRows());
    EXPECT_TRUE(list.IsScrollBarShown());
    ASSERT_TRUE(list.SetCurrent(0));
    // Page down moves the rows a page and the item k x V further on.
    list.OnKey(VK_NEXT);
    EXPECT_EQ(list.GetCurrent(), 4 * visible);
    EXPECT_EQ(list.GetFirst(), 4 * visible);
    // Down past the last visible row scrolls one row, which becomes the last visible.
    for (int i = 0; i < visible; ++i) list.OnKey(VK_DOWN);
    const int current = list.GetCurrent();
    EXPECT_EQ(current, 8 * visible);
    EXPECT_EQ(list.GetFirst() + 4 * (visible - 1), current - current % 4);
    // The top and bottom scroll codes move one row.
    const int first = list.GetFirst();
    list.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_TOP, 0), 0);
    EXPECT_EQ(list.GetFirst(), first - 4);
    list.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0), 0);
    EXPECT_EQ(list.GetFirst(), first);
    // Printed at a scale, the bar stands at its place times the scale.
    CRect place;
    list.GetVScrollBar().GetWindowRect(&place);
    list.ScreenToClient(&place);
    ASSERT_EQ(place.right, 600);
    for (int scale : {1, 2}) {
        CDC memory;
        ASSERT_TRUE(memory.CreateCompatibleDC(nullptr));
        CBitmap bitmap;
        ASSERT_TRUE(bitmap.CreateBitmap(600 * scale, 330 * scale, 1, 32, nullptr));
        CBitmap* old = memory.SelectObject(&bitmap);
        CDC* dc = &memory;
        dc->SetMapMode(MM_ISOTROPIC);
        dc->SetWindowExt(600, 330);
        dc->SetViewportExt(600 * scale, 330 * scale);
        list.PrintTo(dc, scale);
        dc->SetMapMode(MM_TEXT);
        int drawn = 0, count = 0;
        for (int y = place.top * scale; y < place.bottom * scale; y += 3)
            for (int x = place.left * scale; x < place.right * scale; x += 2, ++count)
                drawn += dc->GetPixel(x, y) != RGB(0, 0, 0);
        EXPECT_GT(drawn, count * 9 / 10) << "the bar at scale " << scale;
        memory.SelectObject(old);
        const char* dir = std::getenv("SORVIK_PICS");
        if (scale == 2 && dir && *dir)
            EXPECT_TRUE(win32ui::SaveBitmapToPng(static_cast<HBITMAP>(bitmap.GetSafeHandle()),
                                                 (std::string(dir) + "/link_list_printed.png").c_str()));
    }
    // All rows fit again: the bar goes and the grid starts at its first item.
    list.SetWindowPos(nullptr, 0, 0, 900, 2400, SWP_NOZORDER);
    EXPECT_FALSE(list.IsScrollBarShown());
    EXPECT_EQ(list.GetFirst(), 0);
}

// A new list's scroll bars start in the style of the scheme it stands in,
// before its owner gives it colours.
TEST(LinkListScheme, ScrollBarsStartInTheSchemesStyle) {
    for (int preset : {0, 1, 2}) {
        sorvik::test::TestColorScheme scheme(preset);
        ASSERT_TRUE(scheme.ok());
        CWnd parent;
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "links", WS_OVERLAPPED, 0, 0, 400, 300, nullptr, nullptr));
        CLinkListCtrl list;
        ASSERT_TRUE(list.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), &parent, kLinkListId));
        EXPECT_EQ(list.GetSchemeStyle(), scheme.get()->GetStyle()) << preset;
        list.DestroyWindow();
        parent.DestroyWindow();
    }
}

// A row that does not fit whole is not drawn, yet a click into the strip
// below the last drawn row hits the item of that row.
TEST_F(LinkList, TheRowThatDoesNotFitWholeIsNotDrawnButStillHit) {
    Fill(60, 4, 600, 330);
    CLinkGridWnd& grid = list.GetGrid();
    CRect client;
    grid.GetClientRect(&client);
    const int visible = grid.GetVisibleRows(), height = grid.m_rowHeight;
    const int stripTop = 2 + visible * height;
    ASSERT_LT(visible, grid.CalcRows());
    ASSERT_GT(client.bottom - 2 - stripTop, 2) << "the fixture leaves a strip below the drawn rows";
    CDC memory;
    ASSERT_TRUE(memory.CreateCompatibleDC(nullptr));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateBitmap(client.Width(), client.Height(), 1, 32, nullptr));
    CBitmap* old = memory.SelectObject(&bitmap);
    grid.PaintTo(&memory);
    int above = 0, below = 0;
    for (int y = 0; y < client.bottom; ++y)
        for (int x = 0; x < client.right; ++x)
            (y < stripTop ? above : below) += memory.GetPixel(x, y) != RGB(0, 0, 0);
    memory.SelectObject(old);
    EXPECT_GT(above, 0) << "the whole rows are drawn";
    EXPECT_EQ(below, 0) << "nothing of the row cut by the bottom";
    const CRect first = grid.GetItemRect(1);
    const CPoint at(first.CenterPoint().x, stripTop + (client.bottom - 2 - stripTop) / 2);
    grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    EXPECT_EQ(parent.picked, (std::vector<int>{visible * 4 + 1}));
}

TEST_F(LinkList, ThePointerMovesTheCurrentItemAndTheFontFitsTheWidth) {
    Fill(10, 4, 900, 500);
    CLinkGridWnd& grid = list.GetGrid();
    // The width of the widest text plus 12 in a font.
    auto cellWidth = [&](CFontRef* font) {
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CFont* old = dc.SelectObject(font->GetFont());
        int widest = 0;
        for (int i = 0; i < list.GetItemCount(); ++i) {
            CString text;
            list.GetItem(i, &text, nullptr);
            CRect r(0, 0, 0, 0);
            dc.DrawText(text, &r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
            widest = std::max(widest, r.Width());
        }
        dc.SelectObject(old);
        return widest + 12;
    };
    // Given a small size, a wide grid goes up to the largest size that fits.
    list.ApplyFont(12, 12);
    EXPECT_EQ(grid.m_fonts.GetSize(), 32) << "four cells of the widest text fit 900 pixels at the largest size";
    // A narrow one comes down to the largest size at which four cells and 4 pixels fit.
    list.SetWindowPos(nullptr, 0, 0, 300, 500, SWP_NOZORDER);
    CRect client;
    grid.GetClientRect(&client);
    const int fitted = grid.m_fonts.GetSize();
    ASSERT_GT(fitted, 10);
    ASSERT_LT(fitted, 32);
    ASSERT_NE(grid.m_fonts.GetFont(0), nullptr);
    EXPECT_LT(4 * cellWidth(grid.m_fonts.GetFont(0)) + 4, client.Width());
    CFontSet larger(grid.m_fonts);
    ASSERT_NE(larger.GetLargerFont(1, 0), nullptr);
    EXPECT_GE(4 * cellWidth(larger.GetLargerFont(1, 0)) + 4, client.Width()) << "one size larger no longer fits";
    EXPECT_EQ(grid.m_cellWidth, cellWidth(grid.m_fonts.GetFont(0)));

    // The pointer makes the item under it current; off the items it stays.
    list.SetWindowPos(nullptr, 0, 0, 900, 500, SWP_NOZORDER);
    auto hover = [&](CPoint p) { grid.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y)); };
    hover(grid.GetItemRect(6).CenterPoint());
    EXPECT_EQ(list.GetCurrent(), 6);
    hover(grid.GetItemRect(2).CenterPoint());
    EXPECT_EQ(list.GetCurrent(), 2);
    grid.GetClientRect(&client);
    hover(CPoint(client.CenterPoint().x, client.bottom - 3));
    EXPECT_EQ(list.GetCurrent(), 2) << "below the items: the last item touched stays current";
    EXPECT_TRUE(parent.picked.empty()) << "hovering activates nothing";
    // The current item is painted in the current colour, the others in the item colour.
    CDC memory;
    ASSERT_TRUE(memory.CreateCompatibleDC(nullptr));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateBitmap(client.Width(), client.Height(), 1, 32, nullptr));
    CBitmap* old = memory.SelectObject(&bitmap);
    grid.PaintTo(&memory);
    auto pixelsOf = [&](int index, COLORREF colour) {
        const CRect cell = grid.GetItemRect(index);
        int found = 0;
        for (int y = cell.top; y < cell.bottom; ++y)
            for (int x = cell.left; x < cell.right; ++x) found += memory.GetPixel(x, y) == colour;
        return found;
    };
    EXPECT_GT(pixelsOf(2, RGB(0, 255, 255)), 0);
    EXPECT_EQ(pixelsOf(2, RGB(255, 255, 0)), 0);
    EXPECT_GT(pixelsOf(6, RGB(255, 255, 0)), 0);
    EXPECT_EQ(pixelsOf(6, RGB(0, 255, 255)), 0);
    memory.SelectObject(old);
}

class LinkView : public ModuleViewTest {
protected:
    // The names and ids of a market's industry groups, from the symbol lists.
    void Industries(const char* market, std::vector<std::string>& names, std::vector<std::string>& ids) {
        CQVSymbolListMgr* lists = mgr->GetSymbolListMgr();
        void* handle = nullptr;
        ASSERT_TRUE(lists->GetGroupHandle(1, market, &handle, 0));
        for (int i = 0; i < lists->GetGroupCount(1, handle); ++i) {
            GroupInfo info{};
            ASSERT_TRUE(lists->GetGroupInfo(1, handle, i, &info));
            names.push_back(info.caption);
            ids.push_back(info.id);
        }
        ASSERT_GT(names.size(), 4u);
    }
    void Picture(const char* name) {
        const std::string dir = PictureFolder();
        if (dir.empty()) return;
        frame->ShowWindow(SW_SHOW);
        win32ui::PumpMessagesUntil([] { return false; }, 300);
        EXPECT_TRUE(win32ui::RenderWindowToPng(frame->m_hWnd, (dir + "/" + name + ".png").c_str()));
    }
};

TEST_F(LinkView, ListsTheGroupsEntriesAndOpensThePickedOne) {
    EXPECT_EQ(CqvDoc::GetModuleViewClass(4), RUNTIME_CLASS(CLinkViewWnd));
    std::vector<std::string> names, ids;
    ASSERT_NO_FATAL_FAILURE(Industries("TSE", names, ids));
    auto* view = Open<CLinkViewWnd>("module://4?1,TSE?11,3;x");
    ASSERT_NE(view, nullptr);
    CLinkListCtrl& list = view->GetList();
    EXPECT_EQ(list.GetDlgCtrlID(), static_cast<int>(kLinkListId));
    EXPECT_EQ(LinkStr(list.GetTitle()), "上市");
    EXPECT_EQ(list.GetColumns(), 3);
    ASSERT_EQ(list.GetItemCount(), static_cast<int>(names.size()));
    for (int i = 0; i < list.GetItemCount(); ++i) {
        CString text, key;
        ASSERT_TRUE(list.GetItem(i, &text, &key));
        EXPECT_EQ(LinkStr(text), names[static_cast<size_t>(i)]);
        EXPECT_EQ(LinkStr(key), ids[static_cast<size_t>(i)]);
    }
    EXPECT_EQ(list.GetCurrent(), 0);
    // A refresh that finds the same names changes nothing, not even the columns.
    list.SetColumns(2);
    view->SendMessage(WM_QUOTE_NOTIFY, 13, 0);
    EXPECT_EQ(list.GetColumns(), 2);
    EXPECT_FALSE(view->Activate(static_cast<int>(names.size())));
    // An entry picked: the main frame's group action opens its quote page
    // (in place of the view).
    ASSERT_TRUE(view->Activate(1));
    win32ui::PumpPendingMessages();
    CqvDoc* doc = frame->GetActiveDoc();
    ASSERT_NE(doc, nullptr);
    const std::string opened = LinkStr(doc->GetPageUrl().GetUrl());
    EXPECT_NE(opened.find("TWStock.qvp"), std::string::npos) << opened;
    EXPECT_NE(opened.find("|2," + ids[1]), std::string::npos) << opened;
    EXPECT_TRUE(asked.empty()) << asked.front();
}

// The list holds the group's names in another order and under other keys:
// a refresh leaves it exactly as it is, the current item and columns too.
TEST_F(LinkView, ARefreshFindingTheSameNamesInAnotherOrderChangesNothing) {
    std::vector<std::string> names, ids;
    ASSERT_NO_FATAL_FAILURE(Industries("TSE", names, ids));
    auto* view = Open<CLinkViewWnd>("module://4?1,TSE?11,3");
    ASSERT_NE(view, nullptr);
    CLinkListCtrl& list = view->GetList();
    list.ClearTexts();
    list.ClearKeys();
    for (size_t i = names.size(); i-- > 0;) {
        list.AddText(CString(names[i].c_str()));
        list.AddKey(CString(("k" + std::to_string(i)).c_str()));
    }
    list.SetCurrent(2);
    list.SetColumns(5);
    view->SendMessage(WM_QUOTE_NOTIFY, 14, 0);
    ASSERT_EQ(list.GetItemCount(), static_cast<int>(names.size()));
    CString text, key;
    ASSERT_TRUE(list.GetItem(0, &text, &key));
    EXPECT_EQ(LinkStr(text), names.back());
    EXPECT_EQ(LinkStr(key), "k" + std::to_string(names.size() - 1));
    EXPECT_EQ(list.GetCurrent(), 2);
    EXPECT_EQ(list.GetColumns(), 5);

    // One name gone from the list: the group is read again, in its order.
    list.ClearTexts();
    for (size_t i = 1; i < names.size(); ++i) list.AddText(CString(names[i].c_str()));
    list.AddText("other");
    view->SendMessage(WM_QUOTE_NOTIFY, 13, 0);
    ASSERT_TRUE(list.GetItem(0, &text, &key));
    EXPECT_EQ(LinkStr(text), names.front());
    EXPECT_EQ(LinkStr(key), ids.front());
    EXPECT_EQ(list.GetCurrent(), 0);
    EXPECT_EQ(list.GetColumns(), 3);
    // Other notification kinds read nothing.
    list.SetColumns(5);
    view->SendMessage(WM_QUOTE_NOTIFY, 12, 0);
    EXPECT_EQ(list.GetColumns(), 5);
}

TEST_F(LinkView, AGroupThatIsNotThereLeavesAnEmptyList) {
    auto* view = Open<CLinkViewWnd>("module://4?1,NOPE?11");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(LinkStr(view->GetList().GetTitle()), LinkStr(CStrUtil::LoadResourceString(CLinkViewWnd::kStrNoGroup)));
    EXPECT_EQ(view->GetList().GetItemCount(), 0);
    EXPECT_EQ(view->GetList().GetCurrent(), -1);
    EXPECT_EQ(view->GetList().GetColumns(), 4);
    EXPECT_FALSE(view->Activate(0));
}

// A printed page: the frame's title and the page number in the header, the
// list scaled up below it; without a page count no header.
TEST_F(LinkView, PrintsTheListScaledUnderItsHeader) {
    auto* view = Open<CLinkViewWnd>("module://4?1,TSE?11");
    ASSERT_NE(view, nullptr);
    CClientDC screen(view);
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(&screen));
    const int H = dc.GetDeviceCaps(HORZRES), V = dc.GetDeviceCaps(VERTRES);
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, H, V));
    CBitmap* old = dc.SelectObject(&bitmap);
    auto inked = [&](const CRect& r) {
        int n = 0;
        for (int y = r.top; y < r.bottom; y += 2)
            for (int x = r.left; x < r.right; x += 2) n += dc.GetPixel(x, y) != RGB(255, 255, 255);
        return n;
    };
    const CRect header(150, 0, H - 150, 190), body(0, 200, H, V);
    CPrintInfo info;
    for (const UINT pages : {0u, 2u}) {
        dc.FillSolidRect(0, 0, H, V, RGB(255, 255, 255));
        info.SetMaxPage(pages);
        info.m_nCurPage = pages ? 1 : 0;
        view->PrintContent(&dc, 1, 0, &info);
        EXPECT_GT(inked(body), 0) << pages;
        if (pages) EXPECT_GT(inked(header), 0);
        else EXPECT_EQ(inked(header), 0);
    }
    dc.SelectObject(old);
    if (const std::string dir = PictureFolder(); !dir.empty())
        EXPECT_TRUE(win32ui::SaveBitmapToPng(static_cast<HBITMAP>(bitmap.GetSafeHandle()),
                                             (dir + "/link_view_print.png").c_str()));
}

TEST_F(LinkView, PictureOfTheView) {
    ASSERT_NE(Open<CLinkViewWnd>("module://4?1,TSE?11"), nullptr);
    Picture("link_view");
}

class LinkViewSimplified : public LinkView {
protected:
    void SetUp() override {
        edition = sorvik::res::Edition::Simplified;
        LinkView::SetUp();
    }
};

TEST_F(LinkViewSimplified, PictureOfTheView) {
    ASSERT_NE(Open<CLinkViewWnd>("module://4?1,OTC?11"), nullptr);
    Picture("link_view_cn");
}

} // namespace

namespace {

// Keys pressed on the view with the keyboard focus move the list's current
// item (the space key steps on like the arrows), and Enter opens the current
// entry.
TEST_F(LinkView, KeysPressedOnTheViewMoveAndOpen) {
    auto* view = Open<CLinkViewWnd>("module://4?1,TSE?11");
    ASSERT_NE(view, nullptr);
    frame->ShowWindow(SW_SHOW);
    view->SetFocus();
    win32ui::PumpPendingMessages();
    CLinkListCtrl& list = view->GetList();
    ASSERT_GT(list.GetItemCount(), 4);
    ASSERT_EQ(list.GetCurrent(), 0);
    EXPECT_EQ(list.GetColumns(), 4) << "no column part: four columns";
    auto press = [&](UINT vk, const char* text) {
        HWND focus = ::GetFocus();
        win32ui::SimulateKey(focus, vk, true, 0, text);
        win32ui::SimulateKey(focus, vk, false, 0, text);
        win32ui::PumpPendingMessages();
    };
    press(VK_RIGHT, nullptr);
    EXPECT_EQ(list.GetCurrent(), 1);
    press(VK_SPACE, " ");
    EXPECT_EQ(list.GetCurrent(), 2);
    CString key;
    ASSERT_TRUE(list.GetItem(2, nullptr, &key));
    press(VK_RETURN, "\r");
    CqvDoc* doc = frame->GetActiveDoc();
    ASSERT_NE(doc, nullptr);
    const std::string opened = LinkStr(doc->GetPageUrl().GetUrl());
    EXPECT_NE(opened.find("|2," + LinkStr(key)), std::string::npos) << opened;
}

// The frame's menus and bars ask the view for its commands' states: the font
// commands and the refresh are greyed, and so are the bars' category and list
// boxes. The colour scheme's entries reach the list; the messages the view
// leaves alone answer 0, and quote notices of other kinds read nothing again.
TEST_F(LinkView, CommandStatesColoursAndOtherMessages) {
    auto* view = Open<CLinkViewWnd>("module://4?1,TSE?11");
    ASSERT_NE(view, nullptr);
    struct Probe : CCmdUI {
        int enabled = -1;
        void Enable(BOOL on) override { enabled = on ? 1 : 0; }
    };
    for (UINT id : {6105u, 6106u, 6107u, 6203u, 5022u, 5023u}) {
        Probe probe;
        probe.m_nID = id;
        frame->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &probe, nullptr);
        EXPECT_EQ(probe.enabled, 0) << id;
    }
    CColorSet* scheme = GetColorSetOfWnd(view);
    ASSERT_NE(scheme, nullptr);
    CLinkListCtrl& list = view->GetList();
    list.SetColors(0, RGB(1, 2, 3), RGB(1, 2, 3), RGB(1, 2, 3), RGB(1, 2, 3), RGB(1, 2, 3));
    EXPECT_EQ(view->SendMessage(1540, 0, 0), 0);
    const int entries[] = {20, 336, 337, 335};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(list.GetColour(i), scheme->GetColor(entries[i])) << i;
    EXPECT_EQ(list.GetColour(CLinkListCtrl::kColourCount - 1), scheme->GetColor(334));
    EXPECT_EQ(list.GetSchemeStyle(), scheme->GetStyle());
    EXPECT_EQ(view->SendMessage(1541, 1, 0), 0);
    EXPECT_EQ(view->SendMessage(1545, 1, 0), 0);
    // With the list emptied, only kinds 13 and 14 fill it again.
    const int count = list.GetItemCount();
    for (WPARAM kind : {12, 15, 14}) {
        list.ClearTexts();
        list.ClearKeys();
        EXPECT_EQ(view->SendMessage(WM_QUOTE_NOTIFY, kind, 0), 0);
        EXPECT_EQ(list.GetItemCount(), kind == 14 ? count : 0) << kind;
    }
}

} // namespace
