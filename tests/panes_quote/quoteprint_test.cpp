// The quote-list pane's print: its whole list as a table, paginated down the
// rows and across the columns, every row's values fetched for the print.
#include "quotepane_fixture.h"

#include "dizi/flatscrollbar.h"
#include "dizi/qvcombos.h"
#include "dizi/qvtwostatebtn.h"
#include "panes/quotelist/quotecolbutton.h"
#include "win32/wndtest.h"

#include <cstdlib>
#include <filesystem>

namespace panetest {
namespace {

using QuotePrint = QuotePaneFixture;

// A white page of the printer's size, as a memory DC.
struct Page {
    explicit Page(CWnd* wnd, int width, int height) {
        CClientDC screen(wnd);
        dc.CreateCompatibleDC(&screen);
        bitmap.CreateCompatibleBitmap(&screen, width, height);
        old = dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, width, height, RGB(255, 255, 255));
    }
    ~Page() { dc.SelectObject(old); }
    CDC dc;
    CBitmap bitmap;
    CBitmap* old = nullptr;
};

TEST_F(QuotePrint, TheWholeListPrintsPageByPageDownTheRowsAndAcrossTheColumns) {
    ASSERT_NE(MakePane("Q200", 2, 1, 20), nullptr);
    int scale = 0;
    ASSERT_TRUE(pane->GetPrintScale(&scale));
    EXPECT_EQ(scale, 3) << "the pane paginates itself";

    struct Case {
        int width, height;   // the printable area
        bool severalColumnPages;
    } const cases[] = {{2400, 3000, false}, {900, 3000, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        const int pages = pane->PreparePrint(scale, 0, 0, c.width, c.height, 0, 0);
        const int perPage = pane->GetPrintRowsPerPage();
        ASSERT_GT(perPage, 0);
        EXPECT_EQ(pane->GetPrintRowPages(), (kListSize + perPage - 1) / perPage);
        EXPECT_EQ(pages, pane->GetPrintRowPages() * pane->GetPrintColumnPages());
        EXPECT_EQ(pane->GetPrintColumnPages() > 1, c.severalColumnPages);
        const std::vector<int>& starts = pane->GetPrintColumnPageStarts();
        ASSERT_GE(starts.size(), 2u);
        EXPECT_EQ(starts.front(), 0);
        EXPECT_EQ(starts.back(), 10) << "the ten columns of the set, each on one page";
        EXPECT_TRUE(std::is_sorted(starts.begin(), starts.end()));
    }
    // Every row has its values, not only those on screen: the last row's code.
    pane->PreparePrint(scale, 0, 0, 2400, 3000, 0, 0);
    const std::string last = ids.back().substr(0, ids.back().find('.'));
    EXPECT_EQ(std::string(pane->GetPrintText(kListSize - 1, 0).GetString()), last);
    EXPECT_FALSE(pane->GetPrintText(kListSize - 1, 2).IsEmpty()) << "its price";

    // The first and the last page, as the page view prints them (three
    // printer units a pane unit).
    for (int n : {1, pane->GetPrintRowPages()}) {
        Page page(pane, 2400, 3000);
        page.dc.SetMapMode(MM_ISOTROPIC);
        page.dc.SetWindowExt(800, 1000);
        page.dc.SetViewportExt(2400, 3000);
        CRect area(0, 0, 800, 1000);
        pane->PrintInRect(&page.dc, scale, n, area, 0, 0);
        page.dc.SetMapMode(MM_TEXT);
        const char* wanted = std::getenv("SORVIK_PANE_PICTURES");
        const std::string path =
            (std::filesystem::path(wanted ? wanted : home.str()) / ("quote-print-" + std::to_string(n) + ".png")).string();
        ASSERT_TRUE(win32ui::SaveBitmapToPng(static_cast<HBITMAP>(page.bitmap.GetSafeHandle()), path.c_str())) << path;
    }
}

// A heading row prints as one caption cell across the table: no column
// frame inside it, and no texts of its own; a price cell keeps the tick's
// direction mark at its right, left of it the price.
TEST_F(QuotePrint, AHeadingRowPrintsAsOneCaptionCellAcrossTheTable) {
    ASSERT_NE(MakePane("QSUB", 1, 1, 20), nullptr);
    int scale = 0;
    ASSERT_TRUE(pane->GetPrintScale(&scale));
    const int pages = pane->PreparePrint(scale, 0, 0, 2400, 3000, 0, 0);
    ASSERT_EQ(pages, pane->GetPrintRowPages() * pane->GetPrintColumnPages());
    const std::vector<QuoteRowEntry>& rows = pane->GetRows();
    int heading = -1;
    for (int r = 0; r < pane->GetRowCount() && heading < 0; ++r)
        if (rows[static_cast<size_t>(r)].listIndex >= kQuoteCaptionRowBase) heading = r;
    ASSERT_GE(heading, 0);
    ASSERT_LT(heading, pane->GetPrintRowsPerPage()) << "on the first page";
    EXPECT_TRUE(pane->GetPrintText(rows[static_cast<size_t>(heading)].listIndex, 0).IsEmpty());

    Page page(pane, 2400, 3000);
    page.dc.SetMapMode(MM_ISOTROPIC);
    page.dc.SetWindowExt(800, 1000);
    page.dc.SetViewportExt(2400, 3000);
    pane->PrintInRect(&page.dc, scale, 1, CRect(0, 0, 800, 1000), 0, 0);
    page.dc.SetMapMode(MM_TEXT);
    // Lines on paper: the header, then the rows, each as high as the
    // frames say; the heading's line has no frame between its two ends.
    const int x0 = 160;   // right of the first column's texts
    std::vector<int> borders;   // y of each horizontal frame line down the first column
    for (int y = 0; y < 3000; ++y)
        if (page.dc.GetPixel(x0, y) == RGB(0, 0, 0) && (borders.empty() || y > borders.back() + 3)) borders.push_back(y);
    ASSERT_GT(borders.size(), static_cast<size_t>(heading + 2));
    const int yHeading = (borders[static_cast<size_t>(heading + 1)] + borders[static_cast<size_t>(heading + 2)]) / 2;
    const int yRow = (borders[0] + borders[1]) / 2;
    auto frames = [&](int y) {
        int n = 0;
        bool dark = false;
        for (int x = 600; x < 2400; ++x) {   // right of the caption's text
            const bool d = page.dc.GetPixel(x, y) == RGB(0, 0, 0);
            if (d && !dark) ++n;
            dark = d;
        }
        return n;
    };
    EXPECT_GT(frames(yRow), 5) << "the header line's cells";
    EXPECT_EQ(frames(yHeading), 1) << "only the caption cell's right side";
    if (const char* wanted = std::getenv("SORVIK_PANE_PICTURES"); wanted && *wanted)
        EXPECT_TRUE(win32ui::SaveBitmapToPng(static_cast<HBITMAP>(page.bitmap.GetSafeHandle()),
                                             (std::filesystem::path(wanted) / "quote-print-heading.png").string().c_str()));
}

// The pane's picture (a copy of the page, a page preview) is the pane as on
// screen, its grids included.
TEST_F(QuotePrint, ThePicturesGridsAreThoseOnScreen) {
    ASSERT_NE(MakePane("Q200", 2, 1, 20), nullptr);
    CRect client;
    pane->GetClientRect(&client);
    Page page(pane, client.Width(), client.Height());
    page.dc.FillSolidRect(0, 0, client.Width(), client.Height(), RGB(255, 0, 255));
    pane->DrawContent(&page.dc, 1);
    CRect grid;
    pane->GetGrid(0)->GetWindowRect(&grid);
    pane->ScreenToClient(&grid);
    // Inside the first grid nothing of the page's own fill is left.
    int untouched = 0;
    for (int x = grid.left + 2; x < grid.right - 2; x += 7)
        for (int y = grid.top + 2; y < grid.bottom - 2; y += 7)
            if (page.dc.GetPixel(x, y) == RGB(255, 0, 255)) ++untouched;
    EXPECT_EQ(untouched, 0);
    // The title strip's list box is drawn where it stands, with its arrow.
    CWnd* box = pane->GetListCombo();
    ASSERT_TRUE(box && (box->GetStyle() & WS_VISIBLE));
    CRect place;
    box->GetWindowRect(&place);
    pane->ScreenToClient(&place);
    const COLORREF strip = page.dc.GetPixel(place.right + 3, place.top + 2);
    int boxUntouched = 0, inked = 0;
    for (int x = place.right - 20; x < place.right; ++x)   // the arrow and the frame's right side
        for (int y = place.top + 1; y < std::min<int>(place.bottom, place.top + 20) - 1; ++y) {
            const COLORREF c = page.dc.GetPixel(x, y);
            if (c == RGB(255, 0, 255)) ++boxUntouched;
            if (c != strip) ++inked;
        }
    EXPECT_EQ(boxUntouched, 0);
    EXPECT_GT(inked, 20) << "the box's frame and arrow";
    const char* wanted = std::getenv("SORVIK_PANE_PICTURES");
    const std::string path = (std::filesystem::path(wanted ? wanted : home.str()) / "quote-picture.png").string();
    EXPECT_TRUE(win32ui::SaveBitmapToPng(static_cast<HBITMAP>(page.bitmap.GetSafeHandle()), path.c_str()));
}

// The picture holds the pane's buttons and scroll bar where the screen
// shows them: the column buttons while the columns are cut, the paging
// button and the scroll bar while the rows do not all fit.
TEST_F(QuotePrint, ThePictureHoldsTheButtonsAndTheScrollBar) {
    ASSERT_NE(MakePane("Q200", 1, 1, 20, true, 420), nullptr);
    CRect client;
    pane->GetClientRect(&client);
    Page page(pane, client.Width(), client.Height());
    page.dc.FillSolidRect(0, 0, client.Width(), client.Height(), RGB(255, 0, 255));
    pane->DrawContent(&page.dc, 1);
    auto untouched = [&](CWnd* child) {
        CRect place;
        child->GetWindowRect(&place);
        pane->ScreenToClient(&place);
        int left = 0, seen = 0;
        for (int x = place.right - 20; x < place.right - 1; ++x)   // the arrow's end, past the list's name
            for (int y = place.top + 1; y < place.bottom - 1; ++y, ++seen)
                if (page.dc.GetPixel(x, y) == RGB(255, 0, 255)) ++left;
        return seen > 0 ? left : -1;
    };
    const struct {
        CWnd* child;
        const char* what;
    } children[] = {{pane->GetScrollBar(), "scroll bar"},
                    {pane->GetCycleButton(), "paging button"},
                    {pane->GetColumnButton(TRUE), "forward column button"},
                    {pane->GetColumnButton(FALSE), "back column button"}};
    for (const auto& c : children) {
        ASSERT_TRUE(c.child && (c.child->GetStyle() & WS_VISIBLE)) << c.what;
        EXPECT_EQ(untouched(c.child), 0) << c.what;
    }
    const char* wanted = std::getenv("SORVIK_PANE_PICTURES");
    if (wanted && *wanted)
        EXPECT_TRUE(win32ui::SaveBitmapToPng(static_cast<HBITMAP>(page.bitmap.GetSafeHandle()),
                                             (std::filesystem::path(wanted) / "quote-picture-buttons.png").string().c_str()));
}

// On paper the picture fills no background without a title strip, and it
// draws the column buttons while the columns are cut, the header hidden too.
TEST_F(QuotePrint, ThePrintPictureDrawsTheColumnButtonsWhateverTheHeaderShows) {
    ASSERT_NE(MakePane("Q200", 1, 1, 20, true, 420), nullptr);
    CQuoteColButton* forward = pane->GetColumnButton(TRUE);
    ASSERT_TRUE(forward->GetStyle() & WS_VISIBLE) << "the columns are cut";
    CRect place;
    forward->GetWindowRect(&place);
    pane->ScreenToClient(&place);
    pane->SendMessage(WM_COMMAND, 7503, 0);   // the header hidden
    ASSERT_FALSE(pane->GetQuoteModeData()->GetShowHeader());
    pane->SendMessage(WM_COMMAND, 7502, 0);   // the title strip hidden
    ASSERT_FALSE(pane->GetQuoteModeData()->GetShowTitle());
    CRect client;
    pane->GetClientRect(&client);
    auto untouched = [&](void (CQuotePaneWnd::*draw)(CDC*, int), const CRect& area) {
        Page page(pane, client.Width(), client.Height());
        page.dc.FillSolidRect(0, 0, client.Width(), client.Height(), RGB(255, 0, 255));
        (pane->*draw)(&page.dc, 1);
        int left = 0;
        for (int x = area.left + 1; x < area.right - 1; ++x)
            for (int y = area.top + 1; y < area.bottom - 1; ++y)
                if (page.dc.GetPixel(x, y) == RGB(255, 0, 255)) ++left;
        return left;
    };
    // The forward button's last place is drawn on paper.
    EXPECT_EQ(untouched(&CQuotePaneWnd::DrawPrintPage, place), 0);
    // The line under the grid: the screen's picture fills it, the paper's
    // leaves it without the title strip.
    CRect grid;
    pane->GetGrid(0)->GetWindowRect(&grid);
    pane->ScreenToClient(&grid);
    const CRect line(grid.left + 10, grid.bottom - 1, grid.left + 40, grid.bottom + 3);
    EXPECT_GT(untouched(&CQuotePaneWnd::DrawPrintPage, line), 0);
    EXPECT_EQ(untouched(&CQuotePaneWnd::DrawContent, line), 0);
}

} // namespace
} // namespace panetest
