// A news pane in a pane frame over the stock manager on the simulated market:
// the split of list and story, splitter drags, opening a story with its
// symbols, new headlines entering on top, and a picture when asked for.
#include "common/base/appwnd.h"
#include "win32/dlg.h"
#include "common/controls/waitdlg.h"
#include "app/framemgr/framemgr.h"
#include "common/paint/colorset.h"
#include "dizi/fontref.h"
#include "dizi/flatscrollbar.h"
#include "dizi/qviconbutton.h"
#include "dizi/qvtooltip.h"
#include "common/stock/stockmgr.h"
#include "common/stock/newslists.h"
#include "info/newsdetailhtml.h"
#include "info/newsmodedata.h"
#include "pages/view/paneframe.h"
#include "pages/records/panerecord.h"
#include "panes/news/newspanewnd.h"
#include "quote/vdapi.h"
#include "qvstock/qvstock.h"
#include "resources/strings.h"
#include "ridaravir/drawfunc.h"
#include "resources/ui.h"
#include "sim/exchange.h"
#include "keyboard.h"
#include "pane_fixtures.h"
#include "test_home.h"
#include "win32/encoding.h"
#include "win32/timeutil.h"
#include "win32/wndtest.h"

#include "kit/xtpcommandbars.h"
#include "qvsymbol/qvsymbol.h"
#include "web/qvhtmlctrl.h"
#include "win32/print.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <vector>
#include <string>

namespace {

class NewsPane : public sorvik::test::PaneHostFixture {
protected:
    NewsPane() : PaneHostFixture({.width = 1000, .height = 900, .connectAfterStockMgr = true}) {}
    void SetUp() override {
        sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
        ASSERT_NO_FATAL_FAILURE(PaneHostFixture::SetUp());
        ASSERT_GT(mgr->GetNewsCage()->GetTitleCount(), 20);
    }
    CNewsPaneWnd* MakePane(int type, int showDetail, int top, int down, int width, int height) {
        auto* data = new CNewsModeData;
        data->SetInit(1);
        data->SetType(type);
        data->SetShowDetailWnd(showDetail);
        data->SetSplitSizes(top, down);
        data->SetFontSize(14);
        data->Normalize();
        settings = data;
        CPaneWnd* made = MakePaneFrame(11, data, CRect(0, 0, width, height));
        if (!frame) return nullptr;
        pane = dynamic_cast<CNewsPaneWnd*>(made);
        if (!pane) {
            ADD_FAILURE() << "no news pane in the frame";
            return nullptr;
        }
        frame->MoveWindow(0, 0, width, height, FALSE);
        pane->MoveWindow(0, 0, width, height, TRUE);
        if (!pane->IsReady()) pane->InitialUpdate();
        pane->ShowWindow(SW_SHOW);
        pane->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        return pane;
    }
    CRect AreaOf(CWnd* wnd) {
        CRect r;
        wnd->GetWindowRect(&r);
        pane->GetSplit().ScreenToClient(&r);
        return r;
    }
    void Drag(int fromY, int toY) {
        CNewsSplitWnd& split = pane->GetSplit();
        const int x = 100;
        split.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, fromY));
        split.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, static_cast<WORD>(toY)));
        split.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(x, static_cast<WORD>(toY)));
    }
    void Picture(const char* name) {
        const char* folder = std::getenv("SORVIK_NEWS_PICTURES");
        if (!folder || !*folder) return;
        // A frame relayout still posted shows only the frame's active pane,
        // which this fixture's frame does not name: let it run first.
        win32ui::PumpPendingMessages();
        host->ShowWindow(SW_SHOW);   // the list grid paints only while it can be seen
        pane->ShowWindow(SW_SHOW);
        pane->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        win32ui::PumpPendingMessages();
        pane->UpdateWindow();
        EXPECT_TRUE(win32ui::RenderWindowToPng(pane->GetSafeHwnd(), (std::string(folder) + "/" + name).c_str()));
        // The story's page is drawn by the browser engine: its own picture.
        if (CNewsDetailWnd* detail = pane->GetSplit().GetDetailWnd(); detail && detail->GetHtml()) {
            // the engine draws a page only where it can be seen
            host->ShowWindow(SW_SHOW);
            pane->ShowWindow(SW_SHOW);
            win32ui::PumpMessagesUntil([] { return false; }, 300);
            EXPECT_TRUE(detail->GetHtml()->SaveViewToImage((std::string(folder) + "/story_" + name).c_str()));
        }
        sorvik::res::SelectEdition(sorvik::res::Edition::Simplified);
        pane->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        win32ui::PumpPendingMessages();
        EXPECT_TRUE(win32ui::RenderWindowToPng(pane->GetSafeHwnd(), (std::string(folder) + "/cn_" + name).c_str()));
        sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
    }

    CNewsPaneWnd* pane = nullptr;
    CNewsModeData* settings = nullptr;
};

TEST_F(NewsPane, ListOverStorySplitsByTheShares) {
    ASSERT_TRUE(MakePane(2, 1, 300, 100, 600, 401));
    CNewsSplitWnd& split = pane->GetSplit();
    ASSERT_EQ(split.GetAreaCount(), 2);
    ASSERT_NE(split.GetTitleWnd(), nullptr);
    ASSERT_NE(split.GetDetailWnd(), nullptr);
    EXPECT_EQ(AreaOf(split.GetTitleWnd()), CRect(1, 1, 599, 299));
    EXPECT_EQ(AreaOf(split.GetDetailWnd()), CRect(1, 301, 599, 400));
    EXPECT_EQ(split.GetDetailWnd()->GetCurrentIndex(), 0) << "the newest story opens";
}

TEST_F(NewsPane, TypeOneListsTheStoreNewestFirst) {
    ASSERT_TRUE(MakePane(1, 0, 1, 1, 600, 400));
    CNewsTitleList* list = pane->GetHeadlineList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetCount(), mgr->GetNewsCage()->GetTitleCount());
    EXPECT_EQ(pane->GetSplit().GetAreaCount(), 1);
    EXPECT_EQ(pane->GetSplit().GetDetailWnd(), nullptr);
    for (int i = 1; i < list->GetCount(); ++i)
        ASSERT_GE(list->GetEntry(i - 1)->Time, list->GetEntry(i)->Time);
}

TEST_F(NewsPane, DragStopsAtTheStoryCaption) {
    ASSERT_TRUE(MakePane(2, 1, 1, 1, 600, 400));
    CNewsDetailWnd* detail = pane->GetSplit().GetDetailWnd();
    ASSERT_NE(detail, nullptr);
    const int bar = AreaOf(pane->GetSplit().GetTitleWnd()).bottom;
    Drag(bar, 395);
    EXPECT_EQ(pane->GetSplit().GetAreaCount(), 2);
    EXPECT_EQ(AreaOf(detail).Height(), detail->GetCaptionHeight()) << "not lower than its caption";
    int top = 0, down = 0;
    settings->GetSplitSizes(top, down);
    EXPECT_EQ(down, detail->GetCaptionHeight());
    EXPECT_EQ(top, AreaOf(pane->GetSplit().GetTitleWnd()).Height());
    EXPECT_EQ(settings->GetType(), 2);
}

// Shrinking keeps the story at least as high as its caption; below the
// split window's least height nothing moves until the pane grows again,
// and growing brings the stored shares back.
TEST_F(NewsPane, ShrinkingKeepsTheMinimumHeightsAndTheShares) {
    ASSERT_TRUE(MakePane(2, 1, 9, 1, 600, 400));
    CNewsSplitWnd& split = pane->GetSplit();
    CNewsDetailWnd* detail = split.GetDetailWnd();
    CNewsTitleWnd* list = split.GetTitleWnd();
    ASSERT_TRUE(detail && list);
    const CRect listBefore = AreaOf(list);
    const int least = split.CalcMinHeight();
    ASSERT_GT(least, detail->GetCaptionHeight());
    // A height where the story's share (a tenth) is below its caption.
    const int low = least + 40;
    ASSERT_LT(low / 10, detail->GetCaptionHeight());
    split.MoveWindow(0, 0, 600, low, TRUE);
    EXPECT_EQ(AreaOf(detail).Height(), detail->GetCaptionHeight());
    EXPECT_GE(AreaOf(list).Height(), list->GetMinHeight());
    const CRect listLow = AreaOf(list), detailLow = AreaOf(detail);
    split.MoveWindow(0, 0, 600, least - 1, TRUE);
    EXPECT_EQ(AreaOf(list), listLow);
    EXPECT_EQ(AreaOf(detail), detailLow);
    split.MoveWindow(0, 0, 600, 400, TRUE);
    EXPECT_EQ(AreaOf(list), listBefore);
}

TEST_F(NewsPane, DragBeyondTheTopLeavesTheStoryAlone) {
    ASSERT_TRUE(MakePane(2, 1, 1, 1, 600, 400));
    const int bar = AreaOf(pane->GetSplit().GetTitleWnd()).bottom;
    Drag(bar, 0);
    EXPECT_EQ(pane->GetSplit().GetAreaCount(), 1);
    EXPECT_NE(pane->GetSplit().GetDetailWnd(), nullptr);
    EXPECT_EQ(pane->GetSplit().GetTitleWnd(), nullptr);
    EXPECT_EQ(settings->GetType(), 4);
    EXPECT_EQ(pane->GetSplit().GetActiveChild(), pane->GetSplit().GetDetailWnd()) << "the part left is active";
}

TEST_F(NewsPane, DragBeyondTheBottomLeavesTheListAlone) {
    ASSERT_TRUE(MakePane(2, 1, 1, 1, 600, 400));
    const int bar = AreaOf(pane->GetSplit().GetTitleWnd()).bottom;
    Drag(bar, 399);
    EXPECT_EQ(pane->GetSplit().GetAreaCount(), 1);
    EXPECT_NE(pane->GetSplit().GetTitleWnd(), nullptr);
    EXPECT_EQ(pane->GetSplit().GetDetailWnd(), nullptr);
    EXPECT_EQ(settings->GetType(), 1);
    EXPECT_EQ(pane->GetSplit().GetActiveChild(), pane->GetSplit().GetTitleWnd()) << "the part left is active";
}

TEST_F(NewsPane, ClickOpensTheStoryWithItsSymbols) {
    ASSERT_TRUE(MakePane(2, 0, 3, 2, 700, 500));
    CNewsSplitWnd& split = pane->GetSplit();
    ASSERT_EQ(split.GetDetailWnd(), nullptr) << "story hidden";
    CNewsTitleList* list = pane->GetHeadlineList();
    ASSERT_NE(list, nullptr);
    int withSymbol = -1;
    for (int i = 0; i < list->GetCount() && i < 12 && withSymbol < 0; ++i)
        if (!list->GetEntry(i)->SymbolsText.IsEmpty()) withSymbol = i;
    ASSERT_GE(withSymbol, 0) << "company news names its stock";
    CNewsTitleWnd* titles = split.GetTitleWnd();
    ASSERT_NE(titles->GetGrid(), nullptr);
    const int y = withSymbol * titles->GetRowHeight() + titles->GetRowHeight() / 2;
    titles->GetGrid()->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, y));
    CNewsDetailWnd* detail = split.GetDetailWnd();
    ASSERT_NE(detail, nullptr) << "a click shows the story";
    EXPECT_EQ(settings->GetShowDetailWnd(), 1);
    EXPECT_EQ(detail->GetCurrentIndex(), withSymbol);
    ASSERT_NE(split.GetTitleWnd(), nullptr);
    EXPECT_EQ(split.GetTitleWnd()->GetSelected(), withSymbol) << "the list keeps its selection";
    const CString title = list->GetEntry(withSymbol)->TitleText();
    EXPECT_NE(detail->GetArticle().Find(title), -1) << "the story is fetched";
    // The page holds the article and a link per related symbol, named.
    const CString page = detail->GetPageHtml();
    EXPECT_NE(page.Find(detail->GetArticle()), -1);
    const CString symbol = list->GetEntry(withSymbol)->SymbolsText;
    const CString code = symbol.Find('.') > 0 ? symbol.Left(symbol.Find('.')) : symbol;
    CString name;
    ASSERT_TRUE(mgr->LookUpSymbolGetString(2, symbol, "", name));
    name.Trim();
    CString link;
    link.Format("<a href=TarvelEvent>%s(%s)</a>", name.GetString(), code.GetString());
    EXPECT_NE(page.Find(link), -1) << page.GetString();
    // What the control shows is that page.
    win32ui::PumpPendingMessages();
    EXPECT_NE(detail->GetDocumentContent().Find("TarvelEvent"), -1);
    Picture("news_type2.png");
}

// The mail command hands the page to the desktop's mail program in a file of
// its own that only the user can read; a stand-in program records what it got.
TEST_F(NewsPane, MailHandsAPrivateFileOfThePageToTheMailProgram) {
    // the story looks for the mail program when it is made
    const std::filesystem::path bin = home.path() / "bin";
    std::filesystem::create_directories(bin);
    const std::filesystem::path log = home.path() / "mail.log";
    {
        std::ofstream script(bin / "xdg-email");
        script << "#!/bin/sh\n"
               << "for a; do last=\"$a\"; done\n"
               << "out=$(printf '%s\\n' \"$@\"; stat -c %a \"$last\"; grep -c TarvelEvent \"$last\")\n"
               << "printf '%s\\n' \"$out\" >> '" << log.string() << "'\n";   // one write: the two runs do not mix
    }
    std::filesystem::permissions(bin / "xdg-email", std::filesystem::perms::owner_all);
    const std::string path = std::string(std::getenv("PATH") ? std::getenv("PATH") : "");
    setenv("PATH", (bin.string() + ":" + path).c_str(), 1);
    const bool made = MakePane(2, 1, 300, 100, 600, 401);
    setenv("PATH", path.c_str(), 1);
    ASSERT_TRUE(made);
    CNewsDetailWnd* detail = pane->GetSplit().GetDetailWnd();
    ASSERT_NE(detail, nullptr);
    win32ui::PumpPendingMessages();
    // each send runs the moment's wait (dialog 245) first
    int waits = 0;
    const win32ui::DialogResponder previous = win32ui::SetDialogResponder([&](const win32ui::DialogEvent& ev) {
        if (ev.templateId == CWaitDlg::IDD) ++waits;
    });
    const bool sent = detail->SendByMail() && detail->SendByMail();
    win32ui::SetDialogResponder(previous);
    ASSERT_TRUE(sent);
    EXPECT_EQ(waits, 2);
    std::vector<std::string> lines;
    win32ui::PumpMessagesUntil([&] {
        lines.clear();
        std::ifstream in(log);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines.size() >= 12;
    }, 10000);
    std::string all;
    for (const auto& l : lines) all += l + "\n";
    ASSERT_EQ(lines.size(), 12u) << all;
    CString title = pane->GetHeadlineList()->GetEntry(detail->GetCurrentIndex())->TitleText();
    for (int send = 0; send < 2; ++send) {
        const auto* l = &lines[static_cast<size_t>(send) * 6];
        EXPECT_EQ(l[0], "--subject");
        EXPECT_EQ(l[1], std::string(title.TrimRight().GetString()));
        EXPECT_EQ(l[2], "--attach");
        EXPECT_NE(l[3].find("sorvik-news-"), std::string::npos) << l[3];
        EXPECT_EQ(l[4], "600") << "only the user reads the file";
        EXPECT_EQ(l[5], "1") << "the file holds the page";
    }
    EXPECT_NE(lines[3], lines[9]) << "each mail has its own file";
}

TEST_F(NewsPane, NewHeadlineEntersOnTopKeepingTheSelection) {
    ASSERT_TRUE(MakePane(1, 0, 1, 1, 600, 400));
    CNewsTitleWnd* titles = pane->GetSplit().GetTitleWnd();
    ASSERT_NE(titles, nullptr);
    titles->Select(2);
    const CString selectedKey = pane->GetHeadlineList()->GetEntry(2)->KeyText;
    const int before = pane->GetHeadlineList()->GetCount();
    for (int step = 0; step < 240 && pane->GetHeadlineList()->GetCount() == before; ++step) {
        clock.Advance(30000);
        VDPump();
    }
    const int added = pane->GetHeadlineList()->GetCount() - before;
    ASSERT_GT(added, 0);
    EXPECT_EQ(titles->GetSelected(), 2 + added);
    EXPECT_EQ(pane->GetHeadlineList()->GetEntry(titles->GetSelected())->KeyText, selectedKey);
    EXPECT_EQ(titles->GetTop(), 0) << "the newest stays in view";
    EXPECT_GT(pane->GetHeadlineList()->GetEntry(0)->Time, pane->GetHeadlineList()->GetEntry(added)->Time - 1);
    Picture("news_type1.png");
}

// A synchronisation that brings no new headline keeps the pane's list as
// it is; a failed query (no category chosen under the category filter)
// counts as an empty list and empties it.
TEST_F(NewsPane, SynchronisationWithoutNewHeadlinesChangesNothing) {
    ASSERT_TRUE(MakePane(1, 0, 1, 1, 600, 400));
    CNewsTitleList* before = pane->GetHeadlineList();
    ASSERT_TRUE(before && before->GetCount() > 0);
    pane->GetSplit().GetTitleWnd()->Select(3);
    for (int kind : {VDS_NEWS, VDS_NEWS_SYNC, VDS_NEWS_DAYS, VDS_NEWS_HEADLINES}) {
        pane->SendMessage(WM_QUOTE_NOTIFY, static_cast<WPARAM>(kind), 0);
        EXPECT_EQ(pane->GetHeadlineList(), before) << kind;
    }
    EXPECT_EQ(pane->GetSplit().GetTitleWnd()->GetSelected(), 3);
    settings->SetFilterCat(1);
    settings->SetCategoryList(CStringArray());
    pane->SendMessage(WM_QUOTE_NOTIFY, VDS_NEWS, 0);
    EXPECT_EQ(pane->GetHeadlineList(), nullptr);
    pane->SendMessage(WM_QUOTE_NOTIFY, VDS_NEWS, 0);  // nothing before, nothing now
    EXPECT_EQ(pane->GetHeadlineList(), nullptr);
}

TEST_F(NewsPane, TickerRunsTheNewestHeadlines) {
    ASSERT_TRUE(MakePane(3, 0, 1, 1, 700, 30));
    CNewsMarqueeWnd& ticker = pane->GetTicker();
    EXPECT_TRUE(ticker.GetStyle() & WS_VISIBLE);
    EXPECT_FALSE(pane->GetSplit().GetStyle() & WS_VISIBLE);
    EXPECT_TRUE(ticker.IsActive());
    EXPECT_FALSE(ticker.IsPaused());
    host->ShowWindow(SW_SHOW);   // a ticker loads once it can be seen
    EXPECT_EQ(ticker.GetFeed().GetPendingCount(), NewsMarqueeFeed::kQueueLimit);
    for (int i = 0; i < 400; ++i) ticker.Step();
    ASSERT_TRUE(ticker.IsLoaded());
    ASSERT_GT(ticker.GetSegmentCount(), 0);
    auto* first = dynamic_cast<CNewsMarqueeItem*>(ticker.GetSegment(0).front());
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->m_title, pane->GetHeadlineList()->GetEntry(0)->TitleText()) << "the newest comes first";
    EXPECT_EQ(first->m_time.GetLength(), 5);
    EXPECT_GT(first->GetWidth(), first->GetTextWidth());
    Picture("news_type3.png");
}

// A headline's time fills "--:--" from its first four digits; its title
// follows the time straight on, centred in 10 pixels more than it needs. The
// ticker takes no double clicks: a second click is a second press.
TEST_F(NewsPane, TickerItemsLayTheirTimeAndTitleOut) {
    ASSERT_TRUE(MakePane(3, 0, 1, 1, 700, 30));
    CNewsMarqueeWnd& ticker = pane->GetTicker();
    EXPECT_FALSE(::GetClassLongPtr(ticker.m_hWnd, GCL_STYLE) & CS_DBLCLKS);
    CFontRef* font = settings->GetFont(0);
    ASSERT_NE(font, nullptr);
    CClientDC dc(&ticker);
    struct Case {
        const char* time;
        const char* title;
        const char* shown;
    } cases[] = {{"093015", "Rates  ", "09:30"}, {"0930", "", "09:30"}, {"9", "x", "9-:--"}, {"", "y", "--:--"}};
    for (const Case& c : cases) {
        NewsMarqueeItem headline;
        headline.TimeText = c.time;
        headline.Title = c.title;
        CNewsMarqueeItem item;
        item.SetHeadline(headline, &dc, font);
        EXPECT_EQ(item.m_time, CString(c.shown)) << c.time;
        CString title(c.title);
        title.TrimRight();
        EXPECT_EQ(item.m_title, title);
        EXPECT_EQ(item.m_timeRect.left, 20);
        EXPECT_EQ(item.m_titleRect.left, item.m_timeRect.right) << c.title;
        const int need = title.IsEmpty() ? 0 : font->CalcTextSize(&dc, title).cx + 10;
        EXPECT_EQ(item.m_titleRect.right - item.m_titleRect.left, need) << c.title;
    }
}

TEST_F(NewsPane, ProviderFilterOfGoneProvidersIsSwitchedOff) {
    ASSERT_TRUE(MakePane(1, 0, 1, 1, 600, 400));
    CStringArray gone;
    gone.Add("OLD");
    settings->SetProviderList(gone);
    settings->SetFilterProvider(1);
    pane->ApplySettings();
    EXPECT_EQ(settings->GetFilterProvider(), 0);
    EXPECT_EQ(settings->GetProviderList().GetSize(), 0);
    EXPECT_EQ(pane->GetHeadlineList()->GetCount(), mgr->GetNewsCage()->GetTitleCount());

    CStringArray co;
    co.Add("CO");
    settings->SetProviderList(co);
    settings->SetFilterProvider(1);
    pane->ApplySettings();
    ASSERT_GT(pane->GetHeadlineList()->GetCount(), 0);
    for (int i = 0; i < pane->GetHeadlineList()->GetCount(); ++i)
        EXPECT_STREQ(pane->GetHeadlineList()->GetEntry(i)->ProviderCode(), "CO");
}

// Under a category filter the chosen categories decide: the chosen
// providers do not narrow them.
TEST_F(NewsPane, CategoryFilterIsNotNarrowedByTheProviders) {
    ASSERT_TRUE(MakePane(1, 0, 1, 1, 600, 400));
    // A category and a provider with no headline in it.
    std::map<std::string, std::set<std::string>> byCategory;
    std::set<std::string> allProviders;
    for (int i = 0; i < pane->GetHeadlineList()->GetCount(); ++i) {
        const CNewsTitleItem* item = pane->GetHeadlineList()->GetEntry(i);
        allProviders.insert(item->ProviderCode().GetString());
        std::string codes = item->CategoriesText.GetString();
        for (size_t at = 0; at <= codes.size();) {
            const size_t end = std::min(codes.find(',', at), codes.size());
            if (end > at) byCategory[codes.substr(at, end - at)].insert(item->ProviderCode().GetString());
            at = end + 1;
        }
    }
    std::string category, other;
    for (const auto& [code, providers] : byCategory)
        for (const std::string& p : allProviders)
            if (category.empty() && !providers.count(p)) category = code, other = p;
    ASSERT_FALSE(category.empty()) << "a category that one provider has no headline in";
    CStringArray categories;
    categories.Add(category.c_str());
    settings->SetCategoryList(categories);
    settings->SetFilterCat(1);
    pane->ApplySettings();
    const int inCategory = pane->GetHeadlineList()->GetCount();
    ASSERT_GT(inCategory, 0);
    CStringArray one;
    one.Add(other.c_str());
    settings->SetProviderList(one);
    settings->SetFilterProvider(1);
    pane->ApplySettings();
    EXPECT_EQ(settings->GetFilterProvider(), 1);
    EXPECT_EQ(pane->GetHeadlineList()->GetCount(), inCategory);
}

// A pinned story stays while the selection moves; opening a headline
// replaces it all the same. After a reload the pinned story comes back
// once its headline is delivered again.
TEST_F(NewsPane, PinnedStoryStaysUntilAHeadlineIsOpened) {
    ASSERT_TRUE(MakePane(2, 1, 3, 2, 700, 500));
    CNewsSplitWnd& split = pane->GetSplit();
    CNewsDetailWnd* detail = split.GetDetailWnd();
    CNewsTitleWnd* titles = split.GetTitleWnd();
    ASSERT_TRUE(detail && titles && titles->GetGrid());
    ASSERT_EQ(detail->GetCurrentIndex(), 0);
    detail->SendMessage(WM_COMMAND, 9078, 0);
    ASSERT_TRUE(detail->IsPinned());
    titles->SendMessage(WM_KEYDOWN, VK_DOWN, 0);
    titles->SendMessage(WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(titles->GetSelected(), 2);
    EXPECT_EQ(detail->GetCurrentIndex(), 0) << "pinned";
    const CString pinnedTitle = pane->GetHeadlineList()->GetEntry(1)->TitleText();
    const int y = titles->GetRowHeight() + titles->GetRowHeight() / 2;
    titles->GetGrid()->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, y));
    detail = split.GetDetailWnd();
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->GetCurrentIndex(), 1) << "a click opens the headline";
    ASSERT_TRUE(detail->IsPinned());

    pane->SendMessage(CNewsPaneWnd::kRefreshMessage, 0, 0);
    EXPECT_TRUE(detail->IsPageEmpty()) << "the reload empties the page";
    EXPECT_EQ(detail->GetCurrentIndex(), 1) << "its headline is kept";
    EXPECT_EQ(detail->GetPageHtml().Find(pinnedTitle), -1);
    RelayToStockMgr(WM_QUOTE_NOTIFY, VDS_NEWS, 0);
    ASSERT_GT(pane->GetHeadlineList()->GetCount(), 1);
    titles = split.GetTitleWnd();
    ASSERT_TRUE(titles);
    titles->SendMessage(WM_KEYDOWN, VK_DOWN, 0);
    ASSERT_GE(detail->GetCurrentIndex(), 0) << "the pinned story is back";
    EXPECT_EQ(pane->GetHeadlineList()->GetEntry(detail->GetCurrentIndex())->TitleText(), pinnedTitle);
}

// A refill that leaves the story's headline out leaves the story without a
// headline to show (its page stays); a later refill that lists it again
// gives the story its headline back at its new place.
TEST_F(NewsPane, StoryFindsItsHeadlineAgainInALaterRefill) {
    ASSERT_TRUE(MakePane(2, 1, 3, 2, 700, 500));
    CNewsSplitWnd& split = pane->GetSplit();
    CNewsDetailWnd* detail = split.GetDetailWnd();
    CNewsTitleWnd* titles = split.GetTitleWnd();
    ASSERT_TRUE(detail && titles);
    titles->SendMessage(WM_KEYDOWN, VK_DOWN, 0);
    ASSERT_EQ(detail->GetCurrentIndex(), 1);
    CNewsTitleList* list = pane->GetHeadlineList();
    const CString title = list->GetEntry(1)->TitleText();
    list->Clear();
    split.TitleListChanged(FALSE);
    EXPECT_EQ(detail->GetCurrentIndex(), -1) << "the headline is not listed";
    EXPECT_NE(detail->GetPageHtml().Find(title), -1) << "the page stays";
    ASSERT_TRUE(list->QueryTitles(nullptr, nullptr, nullptr, "", "", -1));
    split.TitleListChanged(FALSE);
    ASSERT_GE(detail->GetCurrentIndex(), 0) << "listed again, it is the story's headline";
    EXPECT_EQ(list->GetEntry(detail->GetCurrentIndex())->TitleText(), title);
}

// A reload from the server empties the list and the story's page while the
// story keeps its headline; the list starts over at the top, and once the
// headlines are back the newest one is shown (the story is not pinned).
TEST_F(NewsPane, ReloadEmptiesTheStoryPageAndKeepsItsHeadline) {
    ASSERT_TRUE(MakePane(2, 1, 3, 2, 700, 500));
    CNewsSplitWnd& split = pane->GetSplit();
    CNewsDetailWnd* detail = split.GetDetailWnd();
    CNewsTitleWnd* titles = split.GetTitleWnd();
    ASSERT_TRUE(detail && titles && titles->GetGrid());
    titles->SendMessage(WM_KEYDOWN, VK_DOWN, 0);
    ASSERT_EQ(detail->GetCurrentIndex(), 1);
    ASSERT_FALSE(detail->IsPageEmpty());
    pane->SendMessage(CNewsPaneWnd::kRefreshMessage, 0, 0);
    EXPECT_TRUE(detail->IsPageEmpty());
    EXPECT_NE(detail->GetPageHtml().Find("<html><body></body></html>"), -1);
    EXPECT_EQ(detail->GetCurrentIndex(), 1) << "the story keeps its headline";
    EXPECT_EQ(titles->GetSelected(), 0);
    EXPECT_EQ(titles->GetTop(), 0);
    RelayToStockMgr(WM_QUOTE_NOTIFY, VDS_NEWS, 0);
    ASSERT_GT(pane->GetHeadlineList()->GetCount(), 1);
    EXPECT_EQ(detail->GetCurrentIndex(), 0) << "the newest headline shown";
    EXPECT_FALSE(detail->IsPageEmpty());
}

// A font change empties the headlines' hit areas: the pointer finds a
// headline again only where the rows are drawn in the new font.
TEST_F(NewsPane, FontChangeEmptiesTheHitAreas) {
    ASSERT_TRUE(MakePane(1, 0, 1, 1, 600, 400));
    CNewsTitleWnd* titles = pane->GetSplit().GetTitleWnd();
    ASSERT_TRUE(titles && titles->GetGrid());
    CNewsTitleGrid* grid = titles->GetGrid();
    CRect client;
    grid->GetClientRect(&client);
    CMemDC mem;
    CDC* dc = mem.GetDC(client.Width(), client.Height());
    ASSERT_NE(dc, nullptr);
    grid->OnDraw(dc);
    CRect row;
    ASSERT_TRUE(grid->GetRowRect(0, &row));
    CRect time;
    ASSERT_TRUE(grid->GetColumnRect(1, &time));
    const CPoint onTime(time.left + 2, row.CenterPoint().y);
    ASSERT_EQ(grid->HitTestHeadline(onTime), 0);
    titles->OnFontChanged();
    EXPECT_EQ(grid->HitTestHeadline(onTime), -1);
    grid->OnDraw(dc);
    EXPECT_EQ(grid->HitTestHeadline(onTime), 0);
}

// The list's tip follows the pointer: the tool is the headline's absolute
// index over its whole row, and its text ("MM/DD HH:MM " and the title) is
// asked back in ANSI or wide.
TEST_F(NewsPane, ListTipNamesTheHeadlineUnderThePointer) {
    ASSERT_TRUE(MakePane(1, 0, 1, 1, 600, 400));
    CNewsTitleWnd* titles = pane->GetSplit().GetTitleWnd();
    ASSERT_TRUE(titles && titles->GetGrid());
    CNewsTitleGrid* grid = titles->GetGrid();
    grid->Navigate(NEWS_NAV_SCROLL_TO, 3);
    ASSERT_EQ(grid->GetTop(), 3);
    CRect client;
    grid->GetClientRect(&client);
    CMemDC mem;
    CDC* dc = mem.GetDC(client.Width(), client.Height());
    ASSERT_NE(dc, nullptr);
    grid->OnDraw(dc);
    CRect row, time;
    ASSERT_TRUE(grid->GetRowRect(1, &row));
    ASSERT_TRUE(grid->GetColumnRect(1, &time));
    grid->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(time.left + 2, row.CenterPoint().y));
    EXPECT_EQ(grid->GetTipTool(), 4) << "the tool id is the headline's index";
    EXPECT_EQ(grid->GetHover(), 1);
    TOOLINFO info{};
    info.cbSize = sizeof info;
    ASSERT_EQ(grid->OnToolHitTest(CPoint(time.left + 2, row.CenterPoint().y), &info), 4);
    EXPECT_EQ(CRect(info.rect), row) << "the whole row is the tool's rectangle";
    const std::string expected = grid->TipText(4).GetString();
    ASSERT_GE(expected.size(), 12u);
    EXPECT_EQ(expected[2], '/');
    EXPECT_EQ(expected[8], ':');
    EXPECT_EQ(expected[11], ' ');
    for (UINT code : {static_cast<UINT>(TTN_NEEDTEXTA), static_cast<UINT>(TTN_NEEDTEXTW)}) {
        NMTTDISPINFOA a{};
        NMTTDISPINFOW w{};
        NMHDR* hdr = code == TTN_NEEDTEXTA ? &a.hdr : &w.hdr;
        hdr->hwndFrom = host->m_hWnd;   // stands in for the tip window
        hdr->idFrom = 4;
        hdr->code = code;
        grid->SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(hdr));
        const std::string text = code == TTN_NEEDTEXTA
                                     ? std::string(a.lpszText ? a.lpszText : "")
                                     : win32::Utf16ToUtf8(std::u16string_view(w.lpszText ? w.lpszText : u""));
        EXPECT_EQ(text, expected) << code;
    }
    grid->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(1, row.CenterPoint().y));
    EXPECT_EQ(grid->GetTipTool(), -1) << "the marker cell has no tip";
    EXPECT_EQ(grid->GetHover(), -1);
}

// A list longer than its rows: the first-headline button over the scroll bar
// at the right edge below the caption, the grid beside them; the wheel over
// the rows scrolls one row a notch and leaves the selection; a real click on
// the button goes back to the newest headline. A list that fits shows
// neither, and the wheel does nothing there.
TEST_F(NewsPane, LongListShowsTheFirstButtonOverTheScrollBar) {
    ASSERT_TRUE(MakePane(1, 0, 1, 1, 600, 160));
    settings->SetShowTitle(1);
    CNewsTitleWnd* titles = pane->GetSplit().GetTitleWnd();
    ASSERT_TRUE(titles && titles->GetGrid());
    titles->RebuildLayout();
    CNewsTitleGrid* grid = titles->GetGrid();
    const int n = grid->Count(), v = grid->GetVisibleRowCount();
    ASSERT_GT(n, v);
    ASSERT_GT(v, 0);
    CRect client;
    titles->GetClientRect(&client);
    const int w = client.Width(), h = client.Height(), c = titles->GetCaptionHeight();
    ASSERT_GT(c, 0);
    auto Shown = [](CWnd* wnd) { return (wnd->GetStyle() & WS_VISIBLE) != 0; };
    auto place = [&](CWnd* wnd) {
        CRect r;
        wnd->GetWindowRect(&r);
        titles->ScreenToClient(&r);
        return r;
    };
    CQVIconButton* first = titles->GetFirstButton();
    ASSERT_TRUE(Shown(first));
    ASSERT_TRUE(Shown(titles->GetScrollBar()));
    EXPECT_EQ(place(first), CRect(w - 16, c, w, c + 16));
    EXPECT_EQ(place(titles->GetScrollBar()), CRect(w - 16, c + 16, w, h));
    EXPECT_EQ(place(grid), CRect(0, c, w - 16, h)) << "the rows stop before the bar";

    CRect row;
    ASSERT_TRUE(grid->GetRowRect(1, &row));
    win32ui::SimulateWheel(grid->m_hWnd, row.CenterPoint().x, row.CenterPoint().y, -120);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(grid->GetTop(), 1);
    EXPECT_EQ(grid->GetSelected(), 0);
    win32ui::SimulateWheel(grid->m_hWnd, row.CenterPoint().x, row.CenterPoint().y, 120);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(grid->GetTop(), 0);

    grid->Navigate(NEWS_NAV_SEL_PAGE_DOWN);
    ASSERT_GT(grid->GetSelected(), 0);
    ASSERT_GT(grid->GetTop(), 0);
    win32ui::SimulateMouse(first->m_hWnd, WM_LBUTTONDOWN, 8, 8, MK_LBUTTON);
    win32ui::SimulateMouse(first->m_hWnd, WM_LBUTTONUP, 8, 8);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(grid->GetSelected(), 0);
    EXPECT_EQ(grid->GetTop(), 0);
    EXPECT_EQ(titles->GetScrollBar()->GetScrollPos(), 0);
    Picture("list_with_bar.png");

    // tall enough for every headline
    const int tall = c + (n + 2) * grid->GetRowHeight() + 8;
    pane->MoveWindow(0, 0, 600, tall, TRUE);
    win32ui::PumpPendingMessages();
    titles->GetClientRect(&client);
    ASSERT_GE(client.Height() - c, n * grid->GetRowHeight());
    EXPECT_FALSE(Shown(first));
    EXPECT_FALSE(Shown(titles->GetScrollBar()));
    EXPECT_EQ(place(grid).Width(), client.Width());
    titles->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
    EXPECT_EQ(grid->GetTop(), 0) << "nothing to scroll";
}

// The pane's print draws the story's caption with its three buttons.
TEST_F(NewsPane, PrintDrawsTheStoryCaptionButtons) {
    ASSERT_TRUE(MakePane(2, 1, 1, 1, 600, 400));
    CNewsDetailWnd* detail = pane->GetSplit().GetDetailWnd();
    ASSERT_NE(detail, nullptr);
    CRect client;
    pane->GetClientRect(&client);
    CMemDC mem;
    CDC* dc = mem.GetDC(client.Width(), client.Height());
    ASSERT_NE(dc, nullptr);
    dc->FillSolidRect(&client, RGB(1, 2, 3));
    pane->DrawContent(dc, 1);
    CRect story;
    detail->GetWindowRect(&story);
    pane->ScreenToClient(&story);
    const int w = story.Width();
    const int top = story.top + (detail->GetCaptionHeight() - 16) / 2;
    // each button's cell differs from the caption around it somewhere
    const COLORREF caption = dc->GetPixel(story.left + 2, top);
    for (int left : {w - 17, w - 33, w - 49}) {
        int inked = 0;
        for (int y = top + 2; y < top + 14; ++y)
            for (int x = story.left + left + 2; x < story.left + left + 14; ++x) inked += dc->GetPixel(x, y) != caption;
        EXPECT_GT(inked, 0) << left;
    }
    if (const char* folder = std::getenv("SORVIK_NEWS_PICTURES"); folder && *folder)
        EXPECT_TRUE(win32ui::SaveBitmapToPng(static_cast<HBITMAP>(dc->GetCurrentBitmap()->GetSafeHandle()),
                                             (std::string(folder) + "/news_print.png").c_str()));
}

// The story's caption: its title is the caption's tip (whole characters, at
// most 80); the pin and mail buttons take the caption's colour (204 with the
// focus look, 203 without, 205 in a frame that is not active) while the
// close button keeps 203.
TEST_F(NewsPane, StoryCaptionTipAndButtonLooks) {
    ASSERT_TRUE(MakePane(2, 1, 1, 1, 600, 400));
    CNewsDetailWnd* detail = pane->GetSplit().GetDetailWnd();
    ASSERT_TRUE(detail && detail->GetTips());
    ASSERT_GE(detail->GetCurrentIndex(), 0);
    CString title = pane->GetHeadlineList()->GetEntry(detail->GetCurrentIndex())->TitleText();
    title.TrimRight();
    // the caption tool asks the story for its text (ANSI and wide)
    EXPECT_EQ(detail->GetTips()->GetToolCount(), 3);
    auto ask = [&](UINT code) {
        NMTTDISPINFOA a{};
        NMTTDISPINFOW w{};
        NMHDR* hdr = code == TTN_NEEDTEXTA ? &a.hdr : &w.hdr;
        hdr->hwndFrom = detail->GetTips()->GetSafeHwnd();
        hdr->idFrom = 1;
        hdr->code = code;
        detail->SendMessage(WM_NOTIFY, 1, reinterpret_cast<LPARAM>(hdr));
        if (code == TTN_NEEDTEXTA) return CString(a.lpszText ? a.lpszText : "");
        std::u16string wide;
        for (const WCHAR* p = w.lpszText; p && *p; ++p) wide += static_cast<char16_t>(*p);
        return CString(win32::Utf16ToUtf8(wide).c_str());
    };
    EXPECT_STREQ(ask(TTN_NEEDTEXTA), NewsLeftCharacters(title, 80));
    EXPECT_STREQ(ask(TTN_NEEDTEXTW), NewsLeftCharacters(title, 80));
    detail->ResetContent();
    EXPECT_EQ(detail->GetTips()->GetToolCount(), 2) << "no headline, no caption tip";
    EXPECT_TRUE(ask(TTN_NEEDTEXTA).IsEmpty());
    detail->ShowHeadline(0);

    CRect client;
    pane->GetClientRect(&client);
    CRect story;
    detail->GetWindowRect(&story);
    pane->ScreenToClient(&story);
    const int top = story.top + (detail->GetCaptionHeight() - 16) / 2, w = story.Width();
    CColorSet* colours = GetColorSetOfWnd(detail);
    ASSERT_NE(colours, nullptr);
    for (BOOL look : {TRUE, FALSE}) {
        detail->SetFocusLook(look);
        CMemDC mem;
        CDC* dc = mem.GetDC(client.Width(), client.Height());
        ASSERT_NE(dc, nullptr);
        pane->DrawContent(dc, 1);
        // 205 whenever the pane's frame is not the active one
        const int entry = !frame->IsActiveFrame() ? 205 : look ? 204 : 203;
        EXPECT_EQ(dc->GetPixel(story.left + 2, top), colours->GetColor(entry)) << "caption " << look;
        EXPECT_EQ(dc->GetPixel(story.left + w - 49, top), colours->GetColor(entry)) << "mail " << look;
        EXPECT_EQ(dc->GetPixel(story.left + w - 33, top), colours->GetColor(entry)) << "pin " << look;
        EXPECT_EQ(dc->GetPixel(story.left + w - 17, top), colours->GetColor(203)) << "close " << look;
    }
}

// The caption buttons' picture cells: column by the scheme's style, rows by
// pinned, focus look and the frame's activity; a disabled one column further.
TEST(NewsDetailButtonCellRule, CellFollowsTheStorysState) {
    struct Case { int style; BOOL pinned, look, active, enabled; int x, y; };
    const Case cases[] = {
        {0, FALSE, TRUE, TRUE, TRUE, 0, 0},    {0, TRUE, TRUE, TRUE, TRUE, 0, 16},
        {1, FALSE, FALSE, TRUE, TRUE, 16, 32}, {2, TRUE, FALSE, TRUE, TRUE, 32, 48},
        {0, FALSE, FALSE, FALSE, TRUE, 0, 64}, {2, TRUE, FALSE, FALSE, TRUE, 32, 80},
        {1, TRUE, TRUE, FALSE, TRUE, 16, 16},  {2, FALSE, TRUE, TRUE, FALSE, 48, 16},
    };
    for (const Case& c : cases) {
        const CPoint cell = NewsDetailButtonCell(c.style, c.pinned, c.look, c.active, c.enabled);
        EXPECT_EQ(cell.x, c.x) << c.style << c.pinned << c.look << c.active << c.enabled;
        EXPECT_EQ(cell.y, c.y) << c.style << c.pinned << c.look << c.active << c.enabled;
    }
}

// The pin's picture changes when the story is pinned (from the button).
TEST_F(NewsPane, PinButtonShowsThePinnedStory) {
    ASSERT_TRUE(MakePane(2, 1, 1, 1, 600, 400));
    CNewsDetailWnd* detail = pane->GetSplit().GetDetailWnd();
    ASSERT_NE(detail, nullptr);
    CButton* pin = static_cast<CButton*>(detail->GetDlgItem(CNewsDetailWnd::kPinId));
    ASSERT_NE(pin, nullptr);
    auto picture = [&] {
        CMemDC mem;
        CDC* dc = mem.GetDC(16, 16);
        DRAWITEMSTRUCT item{};
        item.hDC = dc->GetSafeHdc();
        item.rcItem = CRect(0, 0, 16, 16);
        item.CtlID = CNewsDetailWnd::kPinId;
        pin->DrawItem(&item);
        std::vector<COLORREF> pixels;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) pixels.push_back(dc->GetPixel(x, y));
        return pixels;
    };
    const std::vector<COLORREF> loose = picture();
    EXPECT_FALSE(detail->IsPinned());
    pin->Click();
    EXPECT_TRUE(detail->IsPinned());
    EXPECT_NE(picture(), loose);
    pin->Click();
    EXPECT_FALSE(detail->IsPinned());
    EXPECT_EQ(picture(), loose);
}

// The story measured whole: its rectangle is the document's size plus 16,
// the window keeps its size, and the pane's picture saved alone holds the
// whole article below the pane's own height (the view's save-bitmap command
// sizes its bitmap by GetPictureSize and then draws DrawContent).
TEST_F(NewsPane, WholeStoryPictureHoldsTheWholeDocument) {
    ASSERT_TRUE(MakePane(2, 1, 3, 1, 600, 240));
    // the engine lays a page out, and the list paints, where they can be seen
    host->ShowWindow(SW_SHOW);
    frame->ShowWindow(SW_SHOW);
    CNewsDetailWnd* detail = pane->GetSplit().GetDetailWnd();
    ASSERT_TRUE(detail && detail->GetHtml());
    CQVHtmlCtrl* html = detail->GetHtml();
    // the page laid out and steady: its size the same over a quiet spell
    auto settle = [&] {
        win32ui::PumpMessagesUntil([&] { return html->IsDocumentComplete() && detail->GetCurrentIndex() >= 0; }, 3000);
        auto docSize = [&] { return html->GetHtmlDocHeight() * 10000 + html->GetHtmlDocWidth(); };
        for (int i = 0, last = -1; i < 20; ++i) {
            const int now = docSize();
            if (now == last) break;
            last = now;
            win32ui::PumpMessagesUntil([&] { return docSize() != now; }, 150);
        }
    };
    settle();
    pane->ShowWindow(SW_SHOW);   // the frame shows its pane once it has settled
    settle();
    const int h = html->GetHtmlDocHeight(), w = html->GetHtmlDocWidth();
    ASSERT_GT(h, 0);
    CRect before;
    detail->GetWindowRect(&before);
    CRect doc(1, 1, 2, 2);
    detail->MeasureDocument(doc);
    EXPECT_EQ(doc, CRect(0, 0, w + 16, h + 16));
    CRect after;
    detail->GetWindowRect(&after);
    EXPECT_EQ(after, before) << "the old size back, not moved";
    EXPECT_GE(detail->GetImageHeight(), std::min(h, 20000) - 1);
    EXPECT_GT(detail->GetImageWidth(), 0);
    detail->ForgetDocumentImage();
    settle();

    CSize size;
    ASSERT_TRUE(pane->GetPictureSize(&size));
    CRect story;
    detail->GetWindowRect(&story);
    pane->ScreenToClient(&story);
    EXPECT_EQ(size, CSize(story.left + w + 16, story.top + detail->GetCaptionHeight() + h + 16));
    CMemDC mem;
    CDC* dc = mem.GetDC(size.cx, size.cy);
    ASSERT_NE(dc, nullptr);
    const COLORREF blank = RGB(1, 2, 3);
    dc->FillSolidRect(CRect(0, 0, size.cx, size.cy), blank);
    pane->DrawContent(dc, 1);
    EXPECT_EQ(detail->GetImageHeight(), 0) << "the image was for that picture only";
    CRect client;
    pane->GetClientRect(&client);
    if (size.cy > client.Height() + 20) {
        int drawn = 0;   // the article continues below the pane's own bottom
        for (int y = client.Height() + 2; y < size.cy - 16; y += 3)
            for (int x = story.left + 2; x < story.left + w; x += 7) drawn += dc->GetPixel(x, y) != blank;
        EXPECT_GT(drawn, 0);
    }
    if (const char* folder = std::getenv("SORVIK_NEWS_PICTURES"); folder && *folder)
        EXPECT_TRUE(win32ui::SaveBitmapToPng(static_cast<HBITMAP>(dc->GetCurrentBitmap()->GetSafeHandle()),
                                             (std::string(folder) + "/news_whole_story.png").c_str()));
    DropPaneFrame();
    ASSERT_TRUE(MakePane(1, 0, 1, 1, 600, 400));  // no story: the window's size
    EXPECT_FALSE(pane->GetPictureSize(&size));
}

// The part clicked last is the split window's active part; the list's
// grid shows its focus look only while the list is that part.
TEST_F(NewsPane, ActivePartCarriesTheListsFocusLook) {
    ASSERT_TRUE(MakePane(2, 1, 1, 1, 600, 400));
    CNewsSplitWnd& split = pane->GetSplit();
    CNewsTitleWnd* list = split.GetTitleWnd();
    CNewsDetailWnd* detail = split.GetDetailWnd();
    ASSERT_TRUE(list && detail && list->GetGrid());
    split.SetActiveChild(detail);
    EXPECT_EQ(split.GetActiveChild(), detail);
    EXPECT_FALSE(list->GetGrid()->GetFocusLook());
    split.SetActiveChild(list);
    EXPECT_TRUE(list->GetGrid()->GetFocusLook());
    // a press in the story's page: the page reports it, and the story becomes the active part
    EXPECT_EQ(detail->SendMessage(WM_QVHTML_CLICK, 0, 0), 1);
    EXPECT_EQ(split.GetActiveChild(), detail);
    EXPECT_FALSE(list->GetGrid()->GetFocusLook());
}

// The story alone that gains the list above it stays the active part; the
// list alone that gains the story keeps being the active part.
TEST_F(NewsPane, PartShownAloneStaysActiveWhenTheOtherJoins) {
    ASSERT_TRUE(MakePane(4, 1, 1, 1, 600, 400));
    CNewsSplitWnd& split = pane->GetSplit();
    settings->SetType(2);
    ASSERT_TRUE(split.SetLayout(2, TRUE));
    ASSERT_EQ(split.GetAreaCount(), 2);
    CNewsTitleWnd* list = split.GetTitleWnd();
    ASSERT_TRUE(list && list->GetGrid() && split.GetDetailWnd());
    EXPECT_EQ(split.GetChild(0), list) << "the list is on top";
    EXPECT_EQ(split.GetActiveChild(), split.GetDetailWnd());
    EXPECT_TRUE(split.GetDetailWnd()->IsActiveChild());
    EXPECT_FALSE(list->IsActiveChild());
    EXPECT_FALSE(list->GetGrid()->GetFocusLook());

    ASSERT_TRUE(split.SetLayout(1, FALSE));
    ASSERT_TRUE(split.SetLayout(2, TRUE));
    EXPECT_EQ(split.GetActiveChild(), split.GetTitleWnd());
    ASSERT_TRUE(split.GetTitleWnd()->GetGrid());
    EXPECT_TRUE(split.GetTitleWnd()->GetGrid()->GetFocusLook());
}

// A split window outside a news pane has no list or settings to show: it
// builds no parts.
TEST_F(NewsPane, SplitWindowOutsideAPaneBuildsNoParts) {
    ASSERT_TRUE(MakePane(2, 1, 1, 1, 600, 400));
    CNewsSplitWnd loose;
    ASSERT_TRUE(loose.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), pane->GetParent(), 9999));
    EXPECT_FALSE(loose.SetLayout(2, TRUE));
    EXPECT_EQ(loose.GetAreaCount(), 0);
    EXPECT_EQ(loose.GetTitleWnd(), nullptr);
    loose.DestroyWindow();
}

// The pane names the window class of each part, and the split window builds
// its parts from those classes: the list on top, the story below or alone.
TEST_F(NewsPane, PartsAreOfTheClassesThePaneNames) {
    ASSERT_TRUE(MakePane(2, 1, 1, 1, 600, 400));
    EXPECT_EQ(pane->GetChildClass(0), RUNTIME_CLASS(CNewsTitleWnd));
    EXPECT_EQ(pane->GetChildClass(1), RUNTIME_CLASS(CNewsDetailWnd));
    EXPECT_EQ(pane->GetChildClass(2), nullptr);
    EXPECT_EQ(pane->GetChildClass(-1), nullptr);
    CNewsSplitWnd& split = pane->GetSplit();
    ASSERT_EQ(split.GetAreaCount(), 2);
    EXPECT_EQ(split.GetChild(0)->GetRuntimeClass(), pane->GetChildClass(0));
    EXPECT_EQ(split.GetChild(1)->GetRuntimeClass(), pane->GetChildClass(1));
    ASSERT_TRUE(split.SetLayout(4, TRUE));
    ASSERT_EQ(split.GetAreaCount(), 1);
    EXPECT_EQ(split.GetChild(0)->GetRuntimeClass(), pane->GetChildClass(1)) << "the story alone";
    ASSERT_TRUE(split.SetLayout(1, FALSE));
    ASSERT_EQ(split.GetAreaCount(), 1);
    EXPECT_EQ(split.GetChild(0)->GetRuntimeClass(), pane->GetChildClass(0)) << "the list alone";
}

// The list joining a story shown alone leaves the story with its headline
// and its pin.
TEST_F(NewsPane, StoryShownAloneKeepsItsHeadlineWhenTheListJoins) {
    ASSERT_TRUE(MakePane(4, 1, 1, 1, 600, 400));
    CNewsSplitWnd& split = pane->GetSplit();
    ASSERT_TRUE(split.GetDetailWnd());
    ASSERT_TRUE(split.GetDetailWnd()->ShowHeadline(3));
    split.GetDetailWnd()->SetPinned(TRUE);
    const CString key = pane->GetHeadlineList()->GetEntry(3)->KeyText;
    settings->SetType(2);
    ASSERT_TRUE(split.SetLayout(2, TRUE));
    ASSERT_EQ(split.GetAreaCount(), 2);
    CNewsDetailWnd* detail = split.GetDetailWnd();
    ASSERT_TRUE(detail);
    ASSERT_EQ(detail->GetCurrentIndex(), 3);
    EXPECT_EQ(pane->GetHeadlineList()->GetEntry(3)->KeyText, key);
    EXPECT_TRUE(detail->IsPinned());
    EXPECT_FALSE(detail->IsPageEmpty());
    CNewsTitleWnd* list = split.GetTitleWnd();
    ASSERT_TRUE(list && list->GetGrid());
    EXPECT_EQ(list->GetGrid()->Count(), pane->GetHeadlineList()->GetCount());
    EXPECT_EQ(list->GetGrid()->GetTop(), 0);
    Picture("news_story_list_joins.png");
}

// The story under the list goes away the ways a user sends it: the close
// button of its caption, Escape in the list, a double click on the open
// headline and Enter on it a second time; the list then fills the pane and a
// click brings the story back.
TEST_F(NewsPane, StoryUnderTheListIsHiddenAndShownAgain) {
    const std::vector<std::string> ways = {"close", "escape", "double click", "enter twice"};
    for (const std::string& way : ways) {
        SCOPED_TRACE(way);
        ASSERT_TRUE(MakePane(2, 1, 3, 2, 700, 500));
        CNewsSplitWnd& split = pane->GetSplit();
        CNewsTitleWnd* titles = split.GetTitleWnd();
        CNewsDetailWnd* detail = split.GetDetailWnd();
        ASSERT_TRUE(titles && detail && titles->GetGrid());
        ASSERT_EQ(split.GetAreaCount(), 2);
        const int y = titles->GetRowHeight() / 2;
        if (way == "close") {
            detail->SendMessage(WM_COMMAND, 9077, 0);
        } else if (way == "escape") {
            titles->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
        } else if (way == "enter twice") {
            titles->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
            win32ui::PumpPendingMessages();
            ASSERT_NE(split.GetDetailWnd(), nullptr) << "the first Enter opens the story";
            titles->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
        } else {
            titles->GetGrid()->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, y));
            titles->GetGrid()->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(50, y));
        }
        win32ui::PumpPendingMessages();
        EXPECT_EQ(settings->GetShowDetailWnd(), 0);
        EXPECT_EQ(split.GetAreaCount(), 1) << "the list alone";
        EXPECT_EQ(split.GetDetailWnd(), nullptr);
        titles = split.GetTitleWnd();
        ASSERT_TRUE(titles && titles->GetGrid());
        CRect client, area;
        split.GetClientRect(&client);
        titles->GetWindowRect(&area);
        EXPECT_GT(area.Height(), client.Height() - 10) << "the list fills the pane";
        if (way == "close") Picture("news_type2_story_hidden.png");
        titles->GetGrid()->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, y + titles->GetRowHeight()));
        win32ui::PumpPendingMessages();
        ASSERT_NE(split.GetDetailWnd(), nullptr) << "a click shows the story again";
        EXPECT_EQ(split.GetDetailWnd()->GetCurrentIndex(), 1);
        EXPECT_EQ(settings->GetShowDetailWnd(), 1);
        DropPaneFrame();
        pane = nullptr;
    }
}

// Space in the list moves to the story, the pin returns to the list; a list
// alone has no story to move to.
TEST_F(NewsPane, FocusMovesBetweenTheListAndTheStory) {
    ASSERT_TRUE(MakePane(2, 1, 1, 1, 600, 400));
    CNewsSplitWnd& split = pane->GetSplit();
    CNewsTitleWnd* titles = split.GetTitleWnd();
    CNewsDetailWnd* detail = split.GetDetailWnd();
    ASSERT_TRUE(titles && detail);
    titles->SetFocus();
    titles->SendMessage(WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_EQ(split.GetActiveChild(), detail);
    EXPECT_TRUE(detail->GetFocusLook()) << "the story has the focus";
    detail->SendMessage(WM_COMMAND, 9078, 0);
    EXPECT_EQ(split.GetActiveChild(), titles) << "the pin returns to the list";
    EXPECT_FALSE(detail->GetFocusLook());
    EXPECT_TRUE(titles->GetGrid()->GetFocusLook());
    // Escape in the story's page returns to the list and keeps the story.
    pane->FocusChild(4);
    ASSERT_EQ(split.GetActiveChild(), detail);
    ASSERT_NE(detail->GetHtml(), nullptr);
    MSG escape{detail->GetHtml()->GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE, 0};
    EXPECT_TRUE(detail->GetHtml()->PreTranslateMessage(&escape));
    win32ui::PumpPendingMessages();
    EXPECT_EQ(split.GetActiveChild(), titles);
    EXPECT_EQ(split.GetDetailWnd(), detail);
    EXPECT_EQ(settings->GetShowDetailWnd(), 1);
    EXPECT_TRUE(pane->FocusChild(1));
    EXPECT_FALSE(pane->FocusChild(2));
    pane->SetDetailFocusLook(TRUE);
    EXPECT_TRUE(detail->GetFocusLook());
    pane->SetDetailFocusLook(FALSE);
    EXPECT_FALSE(detail->GetFocusLook());
    DropPaneFrame();
    ASSERT_TRUE(MakePane(1, 0, 1, 1, 600, 400));
    EXPECT_FALSE(pane->FocusChild(4));
    EXPECT_TRUE(pane->FocusChild(1));
}

TEST_F(NewsPane, RefreshEmptiesUntilTheServiceDeliversAgain) {
    ASSERT_TRUE(MakePane(1, 0, 1, 1, 600, 400));
    pane->SendMessage(CNewsPaneWnd::kRefreshMessage, 0, 0);
    EXPECT_EQ(pane->GetHeadlineList()->GetCount(), 0);
    EXPECT_EQ(mgr->GetNewsCage()->GetTitleCount(), 0);
    RelayToStockMgr(WM_QUOTE_NOTIFY, VDS_NEWS, 0);
    EXPECT_GT(pane->GetHeadlineList()->GetCount(), 0);
}

} // namespace

namespace {

TEST_F(NewsPane, TypeTwoListsTheNewestFirstOverItsStory) {
    ASSERT_TRUE(MakePane(2, 1, 300, 100, 600, 401));
    CNewsTitleList* list = pane->GetHeadlineList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetCount(), mgr->GetNewsCage()->GetTitleCount());
    for (int i = 1; i < list->GetCount(); ++i)
        ASSERT_GE(list->GetEntry(i - 1)->Time, list->GetEntry(i)->Time);
    CNewsTitleWnd* titles = pane->GetSplit().GetTitleWnd();
    ASSERT_NE(titles, nullptr);
    EXPECT_EQ(titles->GetTop(), 0);
    EXPECT_EQ(titles->GetSelected(), 0) << "the newest is chosen";
}

// A page saved after the splitter was dragged up to the top holds Type 4: the
// split window shows the story alone, on the newest headline, and keeps that
// story while new headlines come in.
TEST_F(NewsPane, TypeFourShowsTheStoryAloneInTheSplitWindow) {
    ASSERT_TRUE(MakePane(4, 1, 1, 1, 600, 400));
    CNewsSplitWnd& split = pane->GetSplit();
    EXPECT_TRUE(split.GetStyle() & WS_VISIBLE);
    EXPECT_FALSE(pane->GetTicker().GetStyle() & WS_VISIBLE);
    EXPECT_FALSE(pane->GetTicker().IsActive());
    ASSERT_EQ(split.GetAreaCount(), 1);
    EXPECT_EQ(split.GetTitleWnd(), nullptr);
    CNewsDetailWnd* detail = split.GetDetailWnd();
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(AreaOf(detail), CRect(1, 1, 599, 399));
    ASSERT_EQ(detail->GetCurrentIndex(), 0) << "the newest story opens";
    const CString key = pane->GetHeadlineList()->GetEntry(0)->KeyText;
    EXPECT_NE(detail->GetArticle().Find(pane->GetHeadlineList()->GetEntry(0)->TitleText()), -1);

    const int before = pane->GetHeadlineList()->GetCount();
    for (int step = 0; step < 240 && pane->GetHeadlineList()->GetCount() == before; ++step) {
        clock.Advance(30000);
        VDPump();
    }
    const int added = pane->GetHeadlineList()->GetCount() - before;
    ASSERT_GT(added, 0);
    EXPECT_EQ(detail->GetCurrentIndex(), added) << "the story shown stays";
    EXPECT_EQ(pane->GetHeadlineList()->GetEntry(detail->GetCurrentIndex())->KeyText, key);
    EXPECT_EQ(settings->GetType(), 4);
    Picture("news_type4.png");
}

} // namespace

namespace {

// Notes what an update handler does to its item.
class Probe : public CCmdUI {
public:
    void Enable(BOOL on) override { enabled = on; }
    void SetCheck(int check) override { checked = check; }
    BOOL enabled = -1;
    int checked = -1;
};

Probe Update(CWnd* wnd, UINT id) {
    Probe probe;
    probe.m_nID = id;
    EXPECT_TRUE(wnd->OnCmdMsg(id, static_cast<int>(CN_UPDATE_COMMAND_UI), &probe, nullptr)) << id;
    return probe;
}

// The font commands step the settings' size, 7502 switches the list's title
// line (and its caption) off and on.
TEST_F(NewsPane, FontAndTitleCommandsChangeTheSettings) {
    ASSERT_TRUE(MakePane(1, 0, 1, 1, 600, 400));
    CNewsTitleWnd* titles = pane->GetSplit().GetTitleWnd();
    ASSERT_NE(titles, nullptr);
    const int size = settings->GetFontSize();
    pane->SendMessage(WM_COMMAND, 6105, 0);
    const int larger = settings->GetFontSize();
    EXPECT_GT(larger, size);
    pane->SendMessage(WM_COMMAND, 6106, 0);
    EXPECT_LT(settings->GetFontSize(), larger);
    pane->SendMessage(WM_COMMAND, 6107, 0);
    CNewsModeData plain;
    plain.ResetFontSize();
    EXPECT_EQ(settings->GetFontSize(), plain.GetFontSize()) << "the default size";

    ASSERT_EQ(settings->GetShowTitle(), 1);
    EXPECT_GT(titles->GetCaptionHeight(), 0);
    EXPECT_EQ(Update(pane, 7502).checked, 1);
    pane->SendMessage(WM_COMMAND, 7502, 0);
    EXPECT_EQ(settings->GetShowTitle(), 0);
    titles = pane->GetSplit().GetTitleWnd();
    ASSERT_NE(titles, nullptr);
    EXPECT_EQ(titles->GetCaptionHeight(), 0);
    const Probe off = Update(pane, 7502);
    EXPECT_EQ(off.checked, 0);
    EXPECT_EQ(off.enabled, TRUE);
}

// The speed items only show the ticker's speed: always disabled (the
// settings choose it), the current one checked in ticker mode; the title
// item is off in ticker mode.
TEST_F(NewsPane, SpeedItemsShowTheTickersSpeed) {
    struct Case {
        int type;
        int speed;
        UINT id;
        int checked;
    } cases[] = {
        {3, 2, 9053, 1}, {3, 2, 9052, 0}, {3, 1, 9052, 1}, {3, 3, 9054, 1}, {1, 2, 9053, 0},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(MakePane(c.type, 0, 1, 1, 700, c.type == 3 ? 30 : 300));
        settings->SetSpeed(c.speed);
        const Probe p = Update(pane, c.id);
        EXPECT_EQ(p.enabled, FALSE) << c.id;
        EXPECT_EQ(p.checked, c.checked) << c.type << " " << c.speed << " " << c.id;
        if (c.type == 3) {
            const Probe title = Update(pane, 7502);
            EXPECT_EQ(title.enabled, FALSE);
            EXPECT_EQ(title.checked, 0);
        }
        // disabled items do not run: the speed is chosen in the settings
        pane->SendMessage(WM_COMMAND, c.speed == 3 ? 9052 : 9054, 0);
        EXPECT_EQ(settings->GetSpeed(), c.speed);
        DropPaneFrame();
    }
}

// A watch list handed over by the page filters the headlines by its symbols
// when the symbol filter is on; otherwise, or for a list of kind 3, nothing
// changes.
TEST_F(NewsPane, WatchListFromThePageFiltersByItsSymbols) {
    ASSERT_TRUE(MakePane(1, 0, 1, 1, 600, 400));
    const int all = pane->GetHeadlineList()->GetCount();
    CString symbol;
    for (int i = 0; i < all && symbol.IsEmpty(); ++i) {
        CString text = pane->GetHeadlineList()->GetEntry(i)->SymbolsText;
        if (!text.IsEmpty() && text.Find(',') < 0) symbol = text;
    }
    ASSERT_FALSE(symbol.IsEmpty());
    CListID one(LISTTYPE_ADHOC, symbol);
    pane->SendMessage(0x602, reinterpret_cast<WPARAM>(&one), 0);
    EXPECT_EQ(pane->GetHeadlineList()->GetCount(), all) << "the symbol filter is off";
    EXPECT_NE(settings->GetWatchListID(), one);

    settings->SetFilterSymbol(1);
    CListID special(LISTTYPE_SPECIAL, "X");
    pane->SendMessage(0x602, reinterpret_cast<WPARAM>(&special), 0);
    EXPECT_NE(settings->GetWatchListID(), special);

    pane->SendMessage(0x602, reinterpret_cast<WPARAM>(&one), 0);
    EXPECT_EQ(settings->GetWatchListID(), one);
    ASSERT_NE(pane->GetWatchList(), nullptr);
    CNewsTitleList* list = pane->GetHeadlineList();
    ASSERT_GT(list->GetCount(), 0);
    EXPECT_LT(list->GetCount(), all);
    for (int i = 0; i < list->GetCount(); ++i)
        EXPECT_NE(list->GetEntry(i)->SymbolsText.Find(symbol), -1) << list->GetEntry(i)->SymbolsText.GetString();
}

// A provider code from the page becomes the one provider of the filter.
TEST_F(NewsPane, ProviderFromThePageFiltersByIt) {
    ASSERT_TRUE(MakePane(1, 0, 1, 1, 600, 400));
    pane->SendMessage(0x608, reinterpret_cast<WPARAM>("CO"), 0);
    EXPECT_EQ(settings->GetFilterProvider(), 1);
    ASSERT_EQ(settings->GetProviderList().GetSize(), 1);
    CNewsTitleList* list = pane->GetHeadlineList();
    ASSERT_GT(list->GetCount(), 0);
    EXPECT_LT(list->GetCount(), mgr->GetNewsCage()->GetTitleCount());
    for (int i = 0; i < list->GetCount(); ++i) EXPECT_STREQ(list->GetEntry(i)->ProviderCode(), "CO");
}

// The printed page holds the list's title line only while it is shown, the
// visible headlines and the story.
TEST_F(NewsPane, PrintedPageHoldsTheListAndTheStory) {
    for (int title : {1, 0}) {
        ASSERT_TRUE(MakePane(2, 1, 1, 1, 600, 400));
        settings->SetShowTitle(title);
        CNewsTitleWnd* titles = pane->GetSplit().GetTitleWnd();
        ASSERT_NE(titles, nullptr);
        const CString html = pane->BuildPrintHtml();
        EXPECT_EQ(html.Left(12), "<html><body>");
        EXPECT_EQ(html.Find(titles->CaptionText()) >= 0, title == 1) << html.GetString();
        CString first = pane->GetHeadlineList()->GetEntry(0)->TitleText();
        first.TrimRight();
        EXPECT_NE(html.Find(first), -1);
        EXPECT_NE(html.Find("border = 1"), -1) << "the story's frame";
        DropPaneFrame();
    }
    CString main;
    if (CWnd* w = GetMainFrameOfWnd(host)) w->GetWindowText(main);
    ASSERT_TRUE(MakePane(1, 0, 1, 1, 600, 400));
    CString header;
    header.Format(CStrUtil::LoadResourceString(47024).GetString(), main.GetString());
    EXPECT_EQ(pane->BuildPrintHeader(), header);

    // Through the browser's print: a cancelled dialog prints nothing.
    auto old = win32::print::SetPrintDlgResponder([](PRINTDLG&) { return FALSE; });
    EXPECT_FALSE(pane->PrintHtml());
    win32::print::SetPrintDlgResponder([](PRINTDLG&) { return TRUE; });
    EXPECT_TRUE(pane->PrintHtml());
    win32::print::SetPrintDlgResponder(old);
    std::vector<std::filesystem::path> printed;
    if (std::filesystem::exists(home.path() / "Print"))
        for (const auto& f : std::filesystem::directory_iterator(home.path() / "Print")) printed.push_back(f.path());
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_GT(std::filesystem::file_size(printed[0]), 1000u);
    if (const char* folder = std::getenv("SORVIK_NEWS_PICTURES"); folder && *folder)
        std::filesystem::copy_file(printed[0], std::filesystem::path(folder) / "news_printed.pdf",
                                   std::filesystem::copy_options::overwrite_existing);
}

// The print preview shows the same page as the print, on as many pages as
// the list and the story take; the control made for it goes with it.
TEST_F(NewsPane, PreviewShowsThePrintedPage) {
    ASSERT_TRUE(MakePane(2, 1, 1, 1, 600, 400));
    // The newest story's text is in its page.
    CNewsDetailWnd* detail = pane->GetSplit().GetDetailWnd();
    ASSERT_TRUE(detail);
    CString article = detail->GetArticle();
    int cut = std::min(article.GetLength(), 12);
    while (cut > 0 && cut < article.GetLength() && (static_cast<unsigned char>(article[cut]) & 0xC0) == 0x80) --cut;  // whole characters
    article = article.Left(cut);
    ASSERT_FALSE(article.IsEmpty());
    ASSERT_TRUE(win32ui::PumpMessagesUntil([&] { return detail->GetDocumentContent().Find(article) >= 0; }, 5000));
    int pages = 0, dark = 0;
    SIZE size{};
    auto old = CQVHtmlCtrl::SetPreviewResponder([&](HWND wnd, HDC dc, int count) {
        EXPECT_TRUE(::IsWindow(wnd));
        pages = count;
        EXPECT_TRUE(win32::print::PreviewPageSize(dc, 0, &size));
        // The body between the header line and the footer line (a third and
        // four fifths of an inch from the page's edges) holds the rows.
        const int dpi = 96, edge = dpi / 3 + dpi / 5 * 2 + 2;
        for (int y = edge; y < size.cy - edge; y += 2)
            for (int x = edge; x < size.cx - edge; x += 2)
                if (const COLORREF c = win32::print::PreviewPixel(dc, 0, x, y);
                    GetRValue(c) + GetGValue(c) + GetBValue(c) < 240)
                    ++dark;
        if (const char* folder = std::getenv("SORVIK_NEWS_PICTURES"); folder && *folder)
            win32ui::RenderWindowToPng(wnd, (std::string(folder) + "/news_preview.png").c_str());
    });
    EXPECT_TRUE(pane->PreviewOwnContent());  // what the view's preview command calls
    CQVHtmlCtrl::SetPreviewResponder(old);
    EXPECT_GE(pages, 1);
    EXPECT_GT(size.cy, size.cx) << "a portrait page";
    EXPECT_GT(dark, 200) << "the headlines and the story are on the page";
    EXPECT_EQ(pane->GetDlgItem(9084), nullptr) << "the print control is gone";
}

// The page count follows the story's document height at the scale: with
// paging the whole pages plus 2, else 1; the remainder stays beside it.
TEST_F(NewsPane, PrintPageCountFollowsTheStory) {
    ASSERT_TRUE(MakePane(2, 1, 1, 1, 600, 400));
    CNewsDetailWnd* detail = pane->GetSplit().GetDetailWnd();
    ASSERT_TRUE(detail && detail->GetHtml());
    win32ui::PumpMessagesUntil([&] { return detail->GetHtml()->IsDocumentComplete() && detail->GetCurrentIndex() >= 0; },
                               3000);
    const int h = detail->GetHtml()->GetHtmlDocHeight();
    ASSERT_GT(h, 0);
    // scale, area height, paging -> pages, remainder
    const struct { int scale, area, paging, pages, rest; } cases[] = {
        {1, h, 1, 3, 0}, {3, h, 1, 5, 0}, {1, 2 * h, 1, 2, h}, {2, h, 0, 1, 0}, {1, 0, 1, 1, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(pane->PreparePrint(c.scale, 0, 100, 500, 100 + c.area, c.paging, 0), c.pages)
            << c.scale << " " << c.area << " " << c.paging;
        EXPECT_EQ(pane->GetPrintRemainder(), c.rest);
    }
    DropPaneFrame();
    ASSERT_TRUE(MakePane(1, 0, 1, 1, 600, 400));  // no story: an empty document
    EXPECT_EQ(pane->PreparePrint(1, 0, 0, 500, 300, 1, 0), 2);
    EXPECT_EQ(pane->GetPrintRemainder(), 0);
}

// A right click on the ticker's empty tape opens the pane menu, with the
// ticker held while it is open; a chosen command reaches the pane.
TEST_F(NewsPane, TickerTapeOpensThePaneMenu) {
    ASSERT_TRUE(MakePane(3, 0, 1, 1, 700, 30));
    CNewsMarqueeWnd& ticker = pane->GetTicker();
    ASSERT_FALSE(ticker.IsLoaded()) << "the tape is still empty";
    int items = 0;
    BOOL held = FALSE;
    xtpkit::SetPopupBarResponder([&](CXTPPopupBar* popup) {
        items = popup->GetControlCount();
        held = ticker.IsBusy();
        if (const char* folder = std::getenv("SORVIK_NEWS_PICTURES"); folder && *folder && popup->GetSafeHwnd())
            EXPECT_TRUE(win32ui::RenderWindowToPng(popup->GetSafeHwnd(), (std::string(folder) + "/news_menu.png").c_str()));
        return 6105;
    });
    const int size = settings->GetFontSize();
    CRect r;
    ticker.GetWindowRect(&r);
    ticker.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(ticker.m_hWnd), MAKELPARAM(r.left + 5, r.top + 5));
    xtpkit::SetPopupBarResponder(nullptr);
    EXPECT_GE(items, 5);
    EXPECT_TRUE(held);
    EXPECT_FALSE(ticker.IsBusy());
    EXPECT_GT(settings->GetFontSize(), size);
}

// A right click on the headline list opens the pane menu too.
TEST_F(NewsPane, HeadlineListOpensThePaneMenu) {
    ASSERT_TRUE(MakePane(1, 0, 1, 1, 600, 400));
    CNewsTitleWnd* titles = pane->GetSplit().GetTitleWnd();
    ASSERT_TRUE(titles && titles->GetGrid());
    int menus = 0;
    xtpkit::SetPopupBarResponder([&](CXTPPopupBar*) {
        ++menus;
        return 7502;
    });
    CRect r;
    titles->GetGrid()->GetWindowRect(&r);
    titles->GetGrid()->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(titles->GetGrid()->m_hWnd),
                                   MAKELPARAM(r.left + 40, r.top + 10));
    xtpkit::SetPopupBarResponder(nullptr);
    EXPECT_EQ(menus, 1);
    EXPECT_EQ(settings->GetShowTitle(), 0) << "the chosen title item ran";
}

// A right click in the story where nothing is selected opens the pane menu of
// the news pane; a pane that shows another mode gets no menu from the story.
TEST_F(NewsPane, StoryOpensThePaneMenu) {
    ASSERT_TRUE(MakePane(2, 1, 3, 2, 600, 400));
    CNewsDetailWnd* detail = pane->GetSplit().GetDetailWnd();
    ASSERT_NE(detail, nullptr);
    win32ui::PumpPendingMessages();
    int menus = 0;
    xtpkit::SetPopupBarResponder([&](CXTPPopupBar*) {
        ++menus;
        return 0;
    });
    CRect r;
    detail->GetWindowRect(&r);
    const LPARAM at = MAKELPARAM(r.left + 40, r.top + 40);
    ASSERT_FALSE(detail->GetHtml()->IsSelectedNow());
    detail->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(detail->m_hWnd), at);
    EXPECT_EQ(menus, 1);
    ASSERT_NE(pane->GetPaneRecord(), nullptr);
    pane->GetPaneRecord()->SetModeNo(12);
    detail->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(detail->m_hWnd), at);
    pane->GetPaneRecord()->SetModeNo(11);
    xtpkit::SetPopupBarResponder(nullptr);
    EXPECT_EQ(menus, 1) << "only a news pane's own menu";
}

// The headline list has a class of its own: no class style, cursor, brush or
// icon; it clips its children.
TEST_F(NewsPane, HeadlineListOfABareClassThatClipsItsChildren) {
    ASSERT_TRUE(MakePane(2, 1, 3, 2, 600, 400));
    CNewsTitleWnd* titles = pane->GetSplit().GetTitleWnd();
    ASSERT_TRUE(titles && titles->m_hWnd);
    EXPECT_EQ(::GetClassLongPtr(titles->m_hWnd, GCL_STYLE), 0u);
    EXPECT_EQ(::GetClassLongPtr(titles->m_hWnd, GCLP_HCURSOR), 0u);
    EXPECT_EQ(::GetClassLongPtr(titles->m_hWnd, GCLP_HBRBACKGROUND), 0u);
    EXPECT_EQ(::GetClassLongPtr(titles->m_hWnd, GCLP_HICON), 0u);
    EXPECT_TRUE(titles->GetStyle() & WS_CLIPCHILDREN);
}

// A right click in the story's page, as a person's mouse gives it, opens the
// pane's menu; over selected text it opens the story's own menu of copy and
// select all, which the menu key opens at the pointer.
TEST_F(NewsPane, RightClickInThePageOpensTheStoryMenus) {
    ASSERT_TRUE(MakePane(2, 1, 3, 2, 600, 400));
    CNewsDetailWnd* detail = pane->GetSplit().GetDetailWnd();
    ASSERT_NE(detail, nullptr);
    // on the screen, as a page shows it
    win32ui::PumpPendingMessages();
    for (CWnd* wnd = pane; wnd; wnd = wnd->GetParent()) wnd->ShowWindow(SW_SHOW);
    CQVHtmlCtrl* html = detail->GetHtml();
    ASSERT_TRUE(html && html->GetSafeHwnd());
    ASSERT_TRUE(win32ui::PumpMessagesUntil([&] { return detail->GetDocumentContent().Find("TarvelEvent") >= 0; }, 10000))
        << "the story's page is shown";
    std::vector<std::vector<UINT>> menus;
    CPoint menuAt;
    xtpkit::SetPopupBarResponder([&](CXTPPopupBar* popup) {
        std::vector<UINT> ids;
        for (int i = 0; i < popup->GetControlCount(); ++i) ids.push_back(static_cast<UINT>(popup->GetControl(i)->GetID()));
        menus.push_back(ids);
        CRect r;
        if (popup->GetSafeHwnd()) popup->GetWindowRect(&r);
        menuAt = r.TopLeft();
        if (const char* folder = std::getenv("SORVIK_NEWS_PICTURES"); folder && *folder && popup->GetSafeHwnd() && ids.size() == 2)
            EXPECT_TRUE(win32ui::RenderWindowToPng(popup->GetSafeHwnd(), (std::string(folder) + "/news_story_menu.png").c_str()));
        return 0;
    });
    CRect page;
    html->GetClientRect(&page);
    const POINT below{page.Width() / 2, page.Height() - 10};   // under the article's lines
    ASSERT_TRUE(sorvik::test::ClickAt(html->m_hWnd, below, true));
    win32ui::PumpMessagesUntil([&] { return !menus.empty(); }, 5000);
    ASSERT_EQ(menus.size(), 1u) << "a right click in the page opens a menu";
    EXPECT_GE(menus[0].size(), 5u) << "the pane's menu";
    html->SelectAll();
    ASSERT_TRUE(win32ui::PumpMessagesUntil([&] { return html->IsSelectedNow() != FALSE; }, 5000));
    ASSERT_TRUE(sorvik::test::ClickAt(html->m_hWnd, below, true));
    win32ui::PumpMessagesUntil([&] { return menus.size() > 1; }, 5000);
    ASSERT_EQ(menus.size(), 2u);
    EXPECT_EQ(menus[1], (std::vector<UINT>{CNewsDetailWnd::kCopyId, CNewsDetailWnd::kSelectAllId}))
        << "the story's copy menu over selected text";
    // From the keyboard (menu key) the copy menu opens at the pointer.
    ::SetCursorPos(260, 210);
    POINT pointer{};
    ::GetCursorPos(&pointer);
    detail->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(detail->m_hWnd), MAKELPARAM(-1, -1));
    xtpkit::SetPopupBarResponder(nullptr);
    ASSERT_EQ(menus.size(), 3u);
    EXPECT_EQ(menus[2], menus[1]);
    EXPECT_EQ(menuAt, CPoint(pointer)) << "at the pointer, not the screen's corner";
}

} // namespace

// The service's word that a story's text arrived (kind 20) reads the story
// under the list again; the story alone (Type 4) is left as it is.
class NewsPaneArticleData : public NewsPane {
protected:
    void Check(int type, bool reread) {
        ASSERT_TRUE(MakePane(type, 1, 3, 2, 700, 500));
        CNewsDetailWnd* detail = pane->GetSplit().GetDetailWnd();
        ASSERT_NE(detail, nullptr);
        ASSERT_EQ(detail->GetCurrentIndex(), 0);
        detail->ShowEmptyPage();
        const CString title = pane->GetHeadlineList()->GetEntry(0)->TitleText();
        ASSERT_EQ(detail->GetPageHtml().Find(title), -1);
        EXPECT_EQ(pane->SendMessage(WM_QUOTE_NOTIFY, 20, 0), 0);
        EXPECT_EQ(detail->GetCurrentIndex(), 0);
        EXPECT_EQ(detail->GetPageHtml().Find(title) >= 0, reread);
    }
};
TEST_F(NewsPaneArticleData, StoryUnderTheListIsReadAgain) { Check(2, true); }
TEST_F(NewsPaneArticleData, StoryAloneIsLeft) { Check(4, false); }

// A size change shows the window of the Type and hides the other; a Type the
// pane does not know shows neither, and Arrange leaves it alone. The focus
// goes to the split window for Types 1, 2 and 4 only.
class NewsPaneSize : public NewsPane {
protected:
    void Check(int type, bool split, bool ticker) {
        ASSERT_TRUE(MakePane(type == 7 ? 1 : type, 1, 1, 1, 600, 400));
        settings->SetType(type);
        pane->Arrange();
        pane->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(580, 380));
        EXPECT_EQ((pane->GetSplit().GetStyle() & WS_VISIBLE) != 0, split);
        EXPECT_EQ((pane->GetTicker().GetStyle() & WS_VISIBLE) != 0, ticker);
        CRect r;
        pane->GetSplit().GetWindowRect(&r);
        EXPECT_EQ(r.Width(), 580);
        ::SetFocus(nullptr);
        pane->SendMessage(WM_SETFOCUS, 0, 0);
        CWnd* focus = CWnd::GetFocus();
        const bool inSplit = focus && (focus == &pane->GetSplit() || pane->GetSplit().IsChild(focus));
        EXPECT_EQ(inSplit, split) << "focus";
    }
};
TEST_F(NewsPaneSize, ListShowsTheSplitWindow) { Check(1, true, false); }
TEST_F(NewsPaneSize, ListAndStoryShowTheSplitWindow) { Check(2, true, false); }
TEST_F(NewsPaneSize, TickerShowsTheTicker) { Check(3, false, true); }
TEST_F(NewsPaneSize, StoryAloneShowsTheSplitWindow) { Check(4, true, false); }
TEST_F(NewsPaneSize, UnknownTypeShowsNeither) { Check(7, false, false); }

namespace {

// The list alone laid out again (settings, fonts, a refresh) is kept as it
// is, with its place, and is the active part.
TEST_F(NewsPane, ListAloneLaidOutAgainIsKept) {
    ASSERT_TRUE(MakePane(1, 0, 3, 2, 700, 500));
    CNewsSplitWnd& split = pane->GetSplit();
    win32ui::PumpPendingMessages();
    for (CWnd* wnd = pane; wnd; wnd = wnd->GetParent()) wnd->ShowWindow(SW_SHOW);
    CNewsTitleWnd* titles = split.GetTitleWnd();
    ASSERT_NE(titles, nullptr);
    ASSERT_EQ(split.GetDetailWnd(), nullptr);
    const int top = titles->GetTop();
    split.SetActiveChild(nullptr);
    ASSERT_TRUE(split.SetLayout(1, FALSE));
    EXPECT_EQ(split.GetTitleWnd(), titles) << "the list is kept";
    EXPECT_EQ(titles->GetTop(), top);
    EXPECT_EQ(split.GetActiveChild(), titles) << "the list is the active part again";
}

// Opening a hidden story from the list lays the parts out anew: the list
// keeps the keys, and a second Enter on the same headline hides the story
// again.
TEST_F(NewsPane, StoryOpenedFromTheListLeavesTheKeysWithTheList) {
    ASSERT_TRUE(MakePane(2, 1, 3, 2, 700, 500));
    CNewsSplitWnd& split = pane->GetSplit();
    auto listHasFocus = [&] {
        CNewsTitleWnd* titles = split.GetTitleWnd();
        CWnd* focus = CWnd::GetFocus();
        return titles && focus && focus->m_hWnd == titles->m_hWnd;
    };
    // on the screen with its story shown; the keys from the keyboard
    win32ui::PumpPendingMessages();
    for (CWnd* wnd = pane; wnd; wnd = wnd->GetParent()) wnd->ShowWindow(SW_SHOW);
    ASSERT_NE(split.GetDetailWnd(), nullptr);
    ASSERT_TRUE(win32ui::PumpMessagesUntil(
        [&] { return split.GetDetailWnd()->GetDocumentContent().Find("<body") >= 0; }, 10000));
    ASSERT_NE(split.GetTitleWnd(), nullptr);
    split.GetTitleWnd()->SetFocus();
    ASSERT_TRUE(sorvik::test::PressKey(VK_ESCAPE));
    ASSERT_EQ(split.GetDetailWnd(), nullptr) << "Escape hides the story";
    ASSERT_TRUE(listHasFocus());
    ASSERT_TRUE(sorvik::test::PressKey(VK_RETURN));
    ASSERT_NE(split.GetDetailWnd(), nullptr) << "Enter shows the story";
    EXPECT_EQ(split.GetDetailWnd()->GetCurrentIndex(), 0);
    EXPECT_TRUE(listHasFocus()) << "Enter leaves the keys with the list";
    ASSERT_TRUE(sorvik::test::PressKey(VK_RETURN));
    EXPECT_EQ(split.GetDetailWnd(), nullptr) << "a second Enter on the same headline hides the story";
    EXPECT_EQ(settings->GetShowDetailWnd(), 0);
    EXPECT_TRUE(listHasFocus());
    // A click that shows the story gives the list the keys, whoever had them.
    pane->SetFocus();
    ::SetFocus(nullptr);
    CNewsTitleWnd* titles = split.GetTitleWnd();
    ASSERT_TRUE(titles && titles->GetGrid());
    const int y = titles->GetRowHeight() / 2 + titles->GetRowHeight();
    titles->GetGrid()->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, y));
    win32ui::PumpPendingMessages();
    ASSERT_NE(split.GetDetailWnd(), nullptr);
    EXPECT_EQ(split.GetDetailWnd()->GetCurrentIndex(), 1);
    EXPECT_TRUE(listHasFocus()) << "the click gives the list the keys";
    EXPECT_FALSE(split.GetDetailWnd()->GetFocusLook());
    ASSERT_TRUE(sorvik::test::PressKey(VK_DOWN));
    EXPECT_EQ(split.GetDetailWnd()->GetCurrentIndex(), 2) << "Down then shows the next headline";
}

} // namespace
