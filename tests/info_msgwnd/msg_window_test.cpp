// The main frame's message window: its page texts, and a main frame on the
// simulated market whose news panes (a headline list and a ticker) open the
// headline the user clicks in it; a record without a story; saving; a picture
// when SORVIK_MSG_PICTURES names a folder.
#include "app/framemgr/framemgr.h"
#include "app/mainframe/menuconfigservices.h"
#include "app/mainframe/mainframe.h"
#include "app/mainframe/newsbarhost.h"
#include "common/controls/qvdockframe.h"
#include "common/controls/waitdlg.h"
#include "common/menu/menuconfig.h"
#include "app/startup/sorvikapp.h"
#include "common/stock/stockmgr.h"
#include "common/stock/stocknewslist.h"
#include "dizi/qviconbutton.h"
#include "info/mapifunctions.h"
#include "info/msghtmlbuilder.h"
#include "info/newsbarwnd.h"
#include "common/stock/newslists.h"
#include "info/newsmodedata.h"
#include "pages/view/paneframe.h"
#include "pages/records/panerecord.h"
#include "common/base/sysparam.h"
#include "pane_test_env.h"
#include "panes/news/newsmarqueewnd.h"
#include "panes/news/newspanewnd.h"
#include "quote/vdapi.h"
#include "qvcommon/qvcommon.h"
#include "qvstock/qvstock.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "scoped_responder.h"
#include "sim/exchange.h"
#include "test_home.h"
#include "web/htmlexternal.h"
#include "web/qvhtmlctrl.h"
#include "win32/dlg.h"
#include "win32/files.h"
#include "win32/print.h"
#include "win32/timeutil.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// ---- page texts ---------------------------------------------------------------------------------------------

TEST(MsgPage, ExtraTextAndOwnLook) {
    // Each row gives a body, an extra text and the whole page expected. "links  \t " loses its
    // trailing blanks and is followed by two <br>, while an empty extra text adds no breaks at
    // all. A body that carries the z-rud id brings its own look: the head stays on the page but is
    // left empty, with or without extra text.
    const CString style = "<STYLE>s</STYLE>";
    struct Case {
        const char* body;
        const char* extra;
        const char* page;
    } cases[] = {
        {"<p>story</p>", "", "<html><head><STYLE>s</STYLE></head><p>story</p></html>"},
        {"<p>story</p>", "links  \t ", "<html><head><STYLE>s</STYLE></head>links<br><br><p>story</p></html>"},
        {"<DIV id=z-rud>own</DIV>", "", "<html><head></head><DIV id=z-rud>own</DIV></html>"},
        {"<DIV id=z-rud>own</DIV>", "x", "<html><head></head>x<br><br><DIV id=z-rud>own</DIV></html>"},
        {"", "", "<html><head><STYLE>s</STYLE></head></html>"},
    };
    for (const Case& c : cases) EXPECT_STREQ(BuildMsgPage(style, c.body, c.extra), c.page) << c.body << "|" << c.extra;
}

TEST(MsgPage, HtmlServerMarkBecomesTheServer) {
    // The mark stands twice in this body, so replacing just the first one would fail the
    // comparison.
    const CString body = "<img src=\"[SORVIK.HTMLSERVER]/a.gif\"><a href=\"[SORVIK.HTMLSERVER]/b\">b</a>";
    EXPECT_STREQ(BuildMsgPage("", body, "", "http://news.example"),
                 "<html><head></head><img src=\"http://news.example/a.gif\"><a href=\"http://news.example/b\">b</a></html>");
    EXPECT_STREQ(BuildMsgPage("", "[SORVIK.HTMLSERVER]x", ""), "<html><head></head>x</html>") << "no server: the mark goes";
}

// The folders are tried in order: temporary, templates, program. Asking must not leave traces
// either, so the templates folder has to be absent still after the first call and may appear only
// once it is the one chosen.
TEST(MsgPage, MailFileFolder) {
    const std::filesystem::path base = std::filesystem::temp_directory_path() / "sorvik-mailfolder-test";
    // The error_code overload keeps remove_all from throwing, so a folder left by an earlier run
    // is cleared and a missing one does no harm.
    std::error_code ec;
    std::filesystem::remove_all(base, ec);
    const std::string templates = (base / "Templates").string();
    EXPECT_EQ(MsgMailFolder("/tmp/t", templates, "/prog"), "/tmp/t") << "the temporary folder first";
    EXPECT_FALSE(std::filesystem::exists(templates));
    EXPECT_EQ(MsgMailFolder("", templates, "/prog"), templates) << "no temporary folder: the templates folder";
    EXPECT_TRUE(std::filesystem::is_directory(templates)) << "made when missing";
    EXPECT_EQ(MsgMailFolder("", "", "/prog"), "/prog") << "neither: the program's folder";
    std::filesystem::remove_all(base, ec);
}

TEST(MsgPage, StyleSheetWritesRedFirst) {
    // A COLORREF keeps red in its lowest byte: RGB(255, 0, 0) is 0x0000ff as a number, yet CSS
    // wants #ff0000. The three colours are background, text and links in that order, and RGB(0,
    // 128, 255) must come out as #0080ff.
    const CString style = BuildMsgStyleSheet(RGB(255, 0, 0), RGB(0, 0, 255), RGB(0, 128, 255), "Face", 15);
    EXPECT_EQ(style.Find("<STYLE type=\"text/css\">\n <!--BODY{\n "), 0);
    EXPECT_NE(style.Find("BACKGROUND: #ff0000;\nCOLOR: #0000ff;\nFONT-FAMILY: Face;\nFONT-SIZE: 15px;\n"), -1);
    EXPECT_NE(style.Find("-->\n<!--TABLE{\nBACKGROUND: #ff0000;"), -1) << "the table takes the same rules";
    EXPECT_NE(style.Find("<!--A{\nCOLOR: #0080ff;"), -1) << "links in their own colour";
    EXPECT_EQ(style.Right(static_cast<int>(std::strlen("--></STYLE>\n"))), CString("--></STYLE>\n"));
}

// The ending is compared without regard to case, so STORY.HTM stays as it is. It must be exactly
// .htm: story.html does not count and becomes story.html.htm.
TEST(MsgPage, SaveNameGetsHtmOnce) {
    const char* cases[][2] = {
        {"/tmp/story", "/tmp/story.htm"}, {"/tmp/story.htm", "/tmp/story.htm"},
        {"/tmp/STORY.HTM", "/tmp/STORY.HTM"}, {"/tmp/story.html", "/tmp/story.html.htm"}, {"a", "a.htm"},
    };
    for (auto& c : cases) EXPECT_STREQ(MsgSaveFileName(c[0]), c[1]);
}

// ---- a main frame on the simulated market -------------------------------------------------------------------

constexpr int kDate = 20240605;

// Gives the application a registry key and a profile name of its own, which keeps the settings of
// these tests apart from others.
class MsgTestApp : public CSorvikApp {
public:
    MsgTestApp() {
        SetRegistryKey("Velmora\\MsgWindowTest");
        m_pszProfileName = "SORVIKTEST";
    }
};

// Builds a running program around one main frame for each test. The raw pointers to the frame
// manager, main frame and message window are not deleted here: those windows go by handle in
// TearDown. The stock manager is deleted here only if it is still the global one, and the pane
// record belongs to the fixture.
class MsgWindow : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterProgramMenuServices();
        win32ui::EnsureTestApplication();
        // The temporary home comes before the application and the menu configuration, and TearDown
        // gives it up last, so both live entirely inside it.
        home = std::make_unique<sorvik::test::TempHome>();
        sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
        sorvik::res::InstallResourceLoaders();
        app = std::make_unique<MsgTestApp>();
        GetMenuConfig()->Load();
        // Message boxes are answered with No at once; otherwise a box would wait for a user and
        // hold the test.
        responder.Install(qvSetMessageResponder, [](const QvMessageBox&) { return IDNO; });
        // The clock counts milliseconds and the factor 1000 turns them into microseconds. The
        // program's time is set to the same moment that the simulated market starts from.
        win32::Clock::SetTestTime(clock.NowMs() * 1000);
        frames = new CFrameMgr;
        ASSERT_TRUE(frames->CreateEx(0, nullptr, "FrameMgr", WS_OVERLAPPED, CRect(0, 0, 10, 10), nullptr, 0));
        // The handle is kept beside the pointer so that TearDown can ask IsWindow whether the
        // manager's window still exists before it touches the object.
        framesHwnd = frames->m_hWnd;
        app->m_pMainWnd = frames;
        ASSERT_TRUE(sorvik::test::InitSimQuotes(kDate, kDate, &clock, &sorvik::test::RelayQuoteToStockMgr, nullptr));
        // A fatal failure inside a helper only returns from that helper. The wrapper makes SetUp
        // stop as well, so the lines below never use a manager that did not start.
        ASSERT_NO_FATAL_FAILURE(sorvik::test::StartStockMgr(mgr, frames, home->str().c_str()));
        ASSERT_TRUE(sorvik::test::ConnectSimQuotes());
        // The tests pick headlines by position and search for particular ones, so a nearly empty
        // news store is caught here and not in the middle of a test.
        ASSERT_GT(mgr->GetNewsCage()->GetTitleCount(), 20);
        ASSERT_TRUE(frames->CreateMainFrames(1, 0));
        frame = frames->GetMainFrame(0);
        ASSERT_NE(frame, nullptr);
        frame->MoveWindow(0, 0, 1200, 900, FALSE);
        win32ui::PumpPendingMessages();
        message = frame->GetMsgHtmlBuilder();
        ASSERT_NE(message, nullptr) << "every main frame has its message window";
        ASSERT_NE(message->GetSafeHwnd(), nullptr);
        auto* dock = dynamic_cast<CQvDockFrame*>(message->m_pMiniFrame);
        ASSERT_NE(dock, nullptr) << "it floats in the program's dock frame";
        EXPECT_EQ(dock->GetCarriedBar(), message);
    }
    // GoogleTest runs TearDown even when an assertion ended SetUp early, so the steps have to cope
    // with members that are still null. The order is panes, main frames, frame manager, stock
    // manager, quotes, and at the end the application and its home.
    void TearDown() override {
        // The pane frame was created with a pointer to records, so its window goes before the
        // vector is emptied and the record deleted. Deleting a null record, in a test without a
        // pane, does nothing.
        if (paneFrame && paneFrame->GetSafeHwnd()) paneFrame->DestroyWindow();
        records.clear();
        delete record;
        if (::IsWindow(framesHwnd)) {
            frames->SetClosing(TRUE);
            // The handles are gathered before the first WM_CLOSE, because a closing frame may
            // change the manager's list while it would still be read by index. Each handle is
            // checked again, as closing one window can take another with it.
            std::vector<HWND> open;
            for (int i = 0; i < frames->GetMainFrameCount(); ++i) open.push_back(frames->GetMainFrame(i)->m_hWnd);
            for (HWND h : open)
                if (::IsWindow(h)) ::SendMessage(h, WM_CLOSE, 0, 0);
        }
        win32ui::PumpPendingMessages();
        // The frame manager ends the stock manager when it goes itself.
        if (::IsWindow(framesHwnd)) ::DestroyWindow(framesHwnd);
        win32ui::PumpPendingMessages();
        // Only the two pointers are compared, so mgr is not dereferenced if it has already been
        // ended. The branch serves the case where the global still names this manager, for example
        // when SetUp stopped before the frame manager had a window.
        if (mgr && g_pStockMgr == mgr) {
            g_pStockMgr = nullptr;
            mgr->Fini();
            delete mgr;
        }
        mgr = nullptr;
        win32ui::PumpPendingMessages();
        sorvik::test::StopSimQuotes();
        win32::Clock::ClearTestTime();
        responder.Restore();
        // The frame manager's window is gone by now, so the application must not keep pointing to
        // it while it is destroyed.
        if (app) app->m_pMainWnd = nullptr;
        GetMenuConfig()->Clear();
        app.reset();
        home.reset();
    }

    // A news pane of a Type in a pane frame inside the main frame.
    CNewsPaneWnd* MakePane(int type, int width, int height) {
        record = new CPaneRecord;
        record->SetModeNo(11);
        auto* data = new CNewsModeData;
        data->SetInit(1);
        data->SetType(type);
        data->SetShowDetailWnd(0);
        data->SetSplitSizes(1, 1);
        data->SetFontSize(14);
        data->Normalize();
        // The mode data is filed under 11, the same number the record was given as its mode above;
        // the two have to agree.
        record->AddModeData(data, 11);
        records.push_back(record);
        paneFrame = new CPaneFrame;
        if (!paneFrame->CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, width, height),
                                 frame, 1, &records)) {
            // ASSERT macros return without a value and so cannot be used in a function that
            // returns a pointer. The failure is recorded here and the caller's ASSERT_TRUE on the
            // null result ends the test.
            ADD_FAILURE() << "no pane frame";
            return nullptr;
        }
        pane = dynamic_cast<CNewsPaneWnd*>(paneFrame->GetPaneWnd(0));
        if (!pane) {
            ADD_FAILURE() << "no news pane in the frame";
            return nullptr;
        }
        // Both windows get their size before the first update, so the pane lays itself out for the
        // size under test. InitialUpdate runs only if creating the frame has not already made the
        // pane ready.
        paneFrame->MoveWindow(0, 0, width, height, FALSE);
        pane->MoveWindow(0, 0, width, height, TRUE);
        if (!pane->IsReady()) pane->InitialUpdate();
        pane->ShowWindow(SW_SHOW);
        return pane;
    }
    // Looks at the floating frame and not at the message window inside it, since the frame is what
    // gets shown and hidden. A missing frame or one without a window counts as not shown.
    bool MessageShown() const {
        return message->m_pMiniFrame && message->m_pMiniFrame->GetSafeHwnd() && message->m_pMiniFrame->IsWindowVisible();
    }
    // The window shows headline `e`: its record, its story from the news
    // service, the links and the story on the page, its title on the frame.
    void ExpectShows(const CNewsTitleItem& e) {
        // The expected story is fetched anew from the stock manager, so the window is compared
        // with the source and not with itself.
        EXPECT_TRUE(MessageShown());
        EXPECT_STREQ(message->GetHeadline().provider, e.Record.provider);
        EXPECT_STREQ(message->GetHeadline().date, e.Record.date);
        EXPECT_EQ(message->GetHeadline().serial, e.Record.serial);
        CString story, extra;
        // This assertion leaves only the helper. A calling test goes on with its next line,
        // although it is marked as failed.
        ASSERT_TRUE(mgr->GetNewsDetail(&e.Record, &story, &extra));
        EXPECT_TRUE(message->HasDetail());
        EXPECT_STREQ(message->GetDetailText(), story);
        EXPECT_NE(message->GetPageHtml().Find(story), -1);
        // Headline titles can end in blanks; the window shows them without, on the page's title
        // and on the caption alike.
        CString title = e.TitleText();
        title.TrimRight();
        EXPECT_STREQ(message->GetShownTitle(), title);
        CString caption;
        message->m_pMiniFrame->GetWindowText(caption);
        EXPECT_STREQ(caption, title) << "the floating frame's caption is the title";
        const CString links = BuildMsgSymbolLinks(e.SymbolsText);
        EXPECT_STREQ(message->GetExtraText(), links);
        if (!links.IsEmpty()) {
            // GetExtraText returns the links as they were handed over, whereas the page holds them
            // with the blanks at the end cut off and two breaks added. The search text is
            // therefore trimmed first.
            CString trimmed = links;
            trimmed.TrimRight();
            EXPECT_NE(message->GetPageHtml().Find(trimmed + "<br><br>"), -1);
        }
    }
    void Picture(const char* name) {
        // Without the variable, or with an empty one, the helper does nothing, so ordinary runs
        // write no pictures.
        const char* folder = std::getenv("SORVIK_MSG_PICTURES");
        if (!folder || !*folder || !MessageShown()) return;
        frame->ShowWindow(SW_SHOW);
        message->m_pMiniFrame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        // The condition is never true, so messages are pumped for the full 300 ms, which gives the
        // page time to draw.
        win32ui::PumpMessagesUntil([] { return false; }, 300);
        // Two files result from one call: for msg_from_list.png the whole floating window under
        // that name, and the page alone as page_msg_from_list.png.
        EXPECT_TRUE(win32ui::RenderWindowToPng(message->m_pMiniFrame->GetSafeHwnd(),
                                               (std::string(folder) + "/" + name).c_str()));
        EXPECT_TRUE(message->GetHtml()->SaveViewToImage((std::string(folder) + "/page_" + name).c_str()));
    }

    std::unique_ptr<sorvik::test::TempHome> home;
    std::unique_ptr<MsgTestApp> app;
    sorvik::test::ScopedResponder<QvMessageResponder> responder;
    // 10 * 3600 seconds after midnight, so the simulated day stands at ten in the morning.
    sim::ManualClock clock{sim::ExchangeMs(kDate, 10 * 3600)};
    CFrameMgr* frames = nullptr;
    HWND framesHwnd = nullptr;
    CMainFrame* frame = nullptr;
    CMsgHtmlBuilder* message = nullptr;
    CStockMgr* mgr = nullptr;
    CPaneRecord* record = nullptr;
    std::vector<CPaneRecord*> records;
    CPaneFrame* paneFrame = nullptr;
    CNewsPaneWnd* pane = nullptr;
};

TEST_F(MsgWindow, StartsHiddenAndFloating) {
    EXPECT_TRUE(message->IsFloating());
    EXPECT_FALSE(MessageShown());
    EXPECT_TRUE(message->GetHeadline().provider[0] == 0);
    // Its floating frame shows through the bar.
    EXPECT_NE(message->GetExStyle() & WS_EX_TRANSPARENT, 0u);
    for (int i = 0; i < CMsgHtmlBuilder::kButtonCount; ++i) {
        ASSERT_NE(message->GetButton(i), nullptr);
        CString text;
        message->GetButton(i)->GetWindowText(text);
        // Button i takes string 47349 + i, so string 47351, measured below, is the label of button
        // 2.
        EXPECT_STREQ(text, CStrUtil::LoadResourceString(47349 + i)) << i;
    }
    // The buttons stand in a row along the top, 20 pixels high and each as
    // wide as the mail button's text in the window's font, 16 pixels either side.
    CClientDC own(message);
    // A fresh DC holds the system font, which would give another width than the window's own. The
    // old font is put back before the DC goes.
    CFont* old = own.SelectObject(message->GetFont());
    const int width = own.GetTextExtent(CStrUtil::LoadResourceString(47351)).cx + 32;
    own.SelectObject(old);
    // An empty label would measure 0 + 32, and the row could then match while the text is missing.
    ASSERT_GT(width, 32);
    for (int i = 0; i < CMsgHtmlBuilder::kButtonCount; ++i) {
        CRect r;
        // GetWindowRect answers in screen coordinates, so the rectangle is converted before
        // comparing. With a width of 60, button 2 must span 120 to 180, with no gap to its
        // neighbours.
        message->GetButton(i)->GetWindowRect(&r);
        message->ScreenToClient(&r);
        EXPECT_EQ(r, CRect(i * width, 0, (i + 1) * width, 20)) << i;
    }
    // The buttons' pictures: one 16 x 16 cell per button.
    CBitmap strip;
    ASSERT_TRUE(strip.LoadBitmap(9600));
    BITMAP bm{};
    strip.GetBitmap(&bm);
    EXPECT_EQ(bm.bmWidth, 16 * CMsgHtmlBuilder::kButtonCount);
    EXPECT_EQ(bm.bmHeight, 16);
}

TEST_F(MsgWindow, HeadlinesOnlyPaneOpensTheClickedStory) {
    ASSERT_TRUE(MakePane(1, 600, 400));
    CNewsTitleList* list = pane->GetHeadlineList();
    ASSERT_NE(list, nullptr);
    int withSymbol = -1;
    // The click below computes its place as if the list were not scrolled, so the search is kept
    // to the first 12 rows.
    for (int i = 0; i < list->GetCount() && i < 12 && withSymbol < 0; ++i)
        if (!list->GetEntry(i)->SymbolsText.IsEmpty()) withSymbol = i;
    ASSERT_GE(withSymbol, 0) << "company news names its stock";
    CNewsTitleWnd* titles = pane->GetSplit().GetTitleWnd();
    ASSERT_NE(titles, nullptr);
    // Aims at the middle of the row: with rows 20 pixels high, index 3 gives 3 * 20 + 10 = 70.
    const int y = withSymbol * titles->GetRowHeight() + titles->GetRowHeight() / 2;
    // The press alone opens the story in the list; no button-up is sent. The ticker differs, as it
    // waits for the release.
    titles->GetGrid()->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, y));
    EXPECT_EQ(pane->GetSplit().GetDetailWnd(), nullptr) << "no story view in a headlines-only pane";
    ExpectShows(*list->GetEntry(withSymbol));
    EXPECT_NE(message->GetExtraText().Find("<a href=TarvelEvent>"), -1);
    Picture("msg_from_list.png");

    // Enter on another headline replaces the item.
    titles->Select(withSymbol + 1);
    // No key is sent here: the call to Select is itself enough to bring the other headline into
    // the message window.
    EXPECT_EQ(message->GetHeadline().serial, list->GetEntry(withSymbol + 1)->Record.serial);
    // Closing hides the window; it keeps its item.
    message->SendMessage(WM_COMMAND, CMsgHtmlBuilder::kCloseId, 0);
    EXPECT_FALSE(MessageShown());
    titles->GetGrid()->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, y));
    EXPECT_TRUE(MessageShown()) << "opening a headline shows it again";
}

TEST_F(MsgWindow, TickerClickOpensTheHeadline) {
    ASSERT_TRUE(MakePane(3, 700, 30));
    frame->ShowWindow(SW_SHOW);   // a ticker loads once it can be seen
    CNewsMarqueeWnd& ticker = pane->GetTicker();
    // The tape is moved by hand, 400 steps, so that headlines have come into view without waiting
    // for real time to pass.
    for (int i = 0; i < 400; ++i) ticker.Step();
    ASSERT_TRUE(ticker.IsLoaded());
    ticker.PauseThread(TRUE);   // the tape stands still while the test clicks
    CRect client;
    ticker.GetClientRect(&client);
    int x = -1, y = client.Height() / 2, code = 0;
    // Scans column by column from the left and stops at the first point that hits something.
    // HitTest gives 0 where there is no headline, which also serves as the loops' condition to go
    // on.
    for (int cx = 0; cx < client.Width() && code == 0; ++cx)
        for (int cy = 0; cy < client.Height() && code == 0; ++cy)
            if ((code = ticker.HitTest(cx, cy)) != 0) {
                x = cx;
                y = cy;
            }
    ASSERT_NE(code, 0) << "a headline is on the tape";
    // The hit code packs a position: code / 10000 is the segment and (code % 10000) / 10 the item
    // in it. For example 20031 means segment 2, item 3; the last digit is not needed here.
    auto* item = dynamic_cast<CNewsMarqueeItem*>(ticker.GetSegment(code / 10000)[(code % 10000) / 10]);
    ASSERT_NE(item, nullptr);
    ticker.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    ticker.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    CNewsTitleList* list = pane->GetHeadlineList();
    // The tape has its own item objects, so the item's record is looked up in the pane's headline
    // list to get the entry that ExpectShows compares with.
    const int index = list->FindTitle(&item->m_record);
    ASSERT_GE(index, 0);
    ExpectShows(*list->GetEntry(index));

    // A press on a headline released elsewhere (a drag) opens nothing.
    message->SendMessage(WM_COMMAND, CMsgHtmlBuilder::kCloseId, 0);
    ticker.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    // The release falls on the last pixel of the client area, away from the pressed headline, so
    // press and release do not belong to the same one.
    ticker.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(client.right - 1, client.bottom - 1));
    EXPECT_FALSE(MessageShown());
    // Code 0 stands for no headline, and 99 * 10000 + 1 names segment 99, which the tape does not
    // have. Both must be refused without reading a segment that is not there.
    EXPECT_FALSE(ticker.OpenHeadlineAt(0));
    EXPECT_FALSE(ticker.OpenHeadlineAt(99 * 10000 + 1));
}

// The news bar at the bottom of the frame opens a headline in the message
// window: the one clicked, and the selected one on Enter, each with the line
// of its related symbols.
TEST_F(MsgWindow, NewsBarOpensTheClickedAndTheEnteredHeadline) {
    frame->ShowWindow(SW_SHOW);
    frame->EnsureNewsBar();
    // The frame's switch, as its menu gives it (this frame has no login, whose
    // gate would hold the command back).
    if (!frame->IsNewsBarShown()) frame->OnCmdMsg(CNewsBarWnd::kCmdShowBar, CN_COMMAND, nullptr, nullptr);
    ASSERT_TRUE(frame->IsNewsBarShown());
    win32ui::PumpPendingMessages();
    CNewsBarHost* host = frame->GetNewsBarHost();
    ASSERT_NE(host, nullptr);
    CNewsBarWnd* bar = host->GetNewsBarWnd();
    ASSERT_NE(bar->GetSafeHwnd(), nullptr);
    CNewsTitleList* list = bar->GetList();
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->GetCount(), 1);
    CNewsBarGrid* grid = bar->GetTitleWnd()->GetGrid();
    ASSERT_NE(grid, nullptr);
    ASSERT_GT(grid->GetVisibleRowCount(), 1);

    // A click on the second row.
    CRect row;
    // Rows count from 0, so row 1 is the second one. It is not the first row, which makes a click
    // that merely opens the top headline fail.
    ASSERT_TRUE(grid->GetRowRect(1, &row));
    grid->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(row.left + 40, row.CenterPoint().y));
    grid->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(row.left + 40, row.CenterPoint().y));
    EXPECT_EQ(grid->GetSelected(), 1);
    ExpectShows(*list->GetEntry(1));

    // Down to the first headline that names a stock the symbol table knows,
    // then Enter.
    message->SendMessage(WM_COMMAND, CMsgHtmlBuilder::kCloseId, 0);
    ASSERT_FALSE(MessageShown());
    CWnd* title = bar->GetTitleWnd();
    int linked = -1;
    // Row 1 is selected already, so the search begins at 2 and at least one key press is needed.
    // It tests the finished links and not the symbol text, because a headline can name symbols
    // that produce no link.
    for (int i = 2; i < list->GetCount() && linked < 0; ++i)
        if (!BuildMsgSymbolLinks(list->GetEntry(i)->SymbolsText).IsEmpty()) linked = i;
    ASSERT_GE(linked, 0) << "company news names its stock";
    // One press for each row between the current selection and the target: from row 1 to row 5 the
    // loop runs four times.
    for (int i = 1; i < linked; ++i) title->SendMessage(WM_KEYDOWN, VK_DOWN, 0);
    ASSERT_EQ(grid->GetSelected(), linked);
    EXPECT_FALSE(MessageShown()) << "moving the selection opens nothing";
    title->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
    ExpectShows(*list->GetEntry(linked));
    EXPECT_NE(message->GetExtraText().Find("<a href=TarvelEvent>"), -1);
    Picture("msg_from_news_bar.png");
}

// Mail goes through the desktop's mail program: without one the command
// does nothing; a window that shows nothing offers a message without subject
// whose attachment is an empty file only the user can read.
TEST_F(MsgWindow, MailThroughTheDesktopsMailProgram) {
    const std::string bin = (home->path() / "bin").string(), record = (home->path() / "mail-args.txt").string();
    std::filesystem::create_directories(bin);
    const char* oldPath = std::getenv("PATH");
    // The value is copied, because the pointer from getenv may no longer hold the old text once
    // setenv has changed the variable.
    const std::string savedPath = oldPath ? oldPath : "";
    CMapiFunctions& mail = message->GetMailFunctions();

    ::setenv("PATH", bin.c_str(), 1);
    EXPECT_EQ(mail.Load(), 2) << "no mail program on the search path";
    EXPECT_FALSE(message->SendByMail());

    {
        // The script writes its arguments one to a line into a .tmp file and then renames it, so
        // the awaited file appears only when complete. The inner block closes the stream before
        // the script is run; a file still open for writing cannot be executed.
        std::ofstream script(bin + "/xdg-email");
        script << "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > " << record << ".tmp && mv " << record
               << ".tmp " << record << "\n";
    }
    std::filesystem::permissions(bin + "/xdg-email", std::filesystem::perms::owner_all);
    // Load finds the program while the search path holds nothing but bin, and keeps its full path.
    // The old search path is set again before mail is sent, because the script itself needs it to
    // find mv.
    EXPECT_EQ(mail.Load(), 0);
    EXPECT_STREQ(mail.GetProgram(), (bin + "/xdg-email").c_str());
    ::setenv("PATH", savedPath.c_str(), 1);
    // the moment's wait (dialog 245) runs before the mail program, and ends itself
    std::vector<int> dialogs;
    const win32ui::DialogResponder previous = win32ui::SetDialogResponder([&](const win32ui::DialogEvent& ev) {
        dialogs.push_back(static_cast<int>(ev.templateId));
        if (ev.templateId == CWaitDlg::IDD)
            EXPECT_FALSE(std::filesystem::exists(record)) << "the mail program ran first";
    });
    ASSERT_TRUE(message->SendByMail());
    win32ui::SetDialogResponder(previous);
    EXPECT_EQ(dialogs, std::vector<int>{CWaitDlg::IDD});
    // The mail program is a process of its own and finishes at its own pace, so the test waits for
    // its file, up to ten seconds.
    ASSERT_TRUE(win32ui::PumpMessagesUntil([&] { return std::filesystem::exists(record); }, 10000));
    std::ifstream in(record);
    std::vector<std::string> args;
    for (std::string line; std::getline(in, line);) args.push_back(line);
    ASSERT_EQ(args.size(), 2u) << "no subject for a window that shows nothing";
    EXPECT_EQ(args[0], "--attach");
    EXPECT_TRUE(std::filesystem::exists(args[1]));
    EXPECT_EQ(std::filesystem::file_size(args[1]), 0u);
    // Compares the complete set of permission bits, so reading or writing by the group or by
    // others would fail as well as a missing right of the owner.
    EXPECT_EQ(std::filesystem::status(args[1]).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

// A finished page asks the window to show itself again (its host callbacks);
// it stays where the user moved it.
TEST_F(MsgWindow, FinishedPageShowsTheWindowWhereItIs) {
    CNewsTitleList* list = mgr->NewNewsTitleList();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->QueryTitles(nullptr, nullptr, nullptr, "", "", -1));
    ASSERT_GT(list->GetCount(), 0);
    message->SetMessage(&list->GetEntry(0)->Record, "");
    list->Release();
    ASSERT_TRUE(MessageShown());
    ASSERT_NE(message->GetHtml(), nullptr);
    CHtmlExternal* callbacks = message->GetHtml()->GetHtmlExternal();
    ASSERT_NE(callbacks, nullptr) << "the page control has the window's host callbacks";
    // SWP_NOSIZE makes the two zeros for width and height count for nothing, so the frame is moved
    // but keeps its size.
    message->m_pMiniFrame->SetWindowPos(nullptr, 37, 41, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    CString address = "about:blank";
    // The callback is called directly, so the test does not depend on when the page control
    // finishes loading. Pumping afterwards lets through messages that were posted in answer,
    // before the place is measured.
    callbacks->OnDocumentComplete(address);
    win32ui::PumpPendingMessages();
    CRect placed;
    message->m_pMiniFrame->GetWindowRect(&placed);
    EXPECT_EQ(placed.TopLeft(), CPoint(37, 41));
    EXPECT_TRUE(MessageShown());
    // Other operations of the page do nothing.
    CString out;
    callbacks->GetBrowserSize(out);
    EXPECT_TRUE(out.IsEmpty());
}

// The print button prints the page at once on the default printer: no print
// dialog is shown.
TEST_F(MsgWindow, PrintButtonPrintsWithoutAsking) {
    CNewsTitleList* list = mgr->NewNewsTitleList();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->QueryTitles(nullptr, nullptr, nullptr, "", "", -1));
    ASSERT_GT(list->GetCount(), 0);
    message->SetMessage(&list->GetEntry(0)->Record, "");
    list->Release();
    ASSERT_TRUE(message->HasDetail());
    int asked = 0;
    // The responder counts the requests and answers as if the user had cancelled. A dialog would
    // thus show up in the count and could not lead to a printed page unnoticed.
    auto old = win32::print::SetPrintDlgResponder([&](PRINTDLG&) {
        ++asked;
        return FALSE;
    });
    message->SendMessage(WM_COMMAND, CMsgHtmlBuilder::kPrintId, 0);
    win32::print::SetPrintDlgResponder(old);
    EXPECT_EQ(asked, 0) << "the user is not asked";
    std::vector<std::filesystem::path> printed;
    // directory_iterator throws when the folder is missing, so its existence is checked first; the
    // size check below then reports the missing print.
    if (std::filesystem::exists(home->path() / "Print"))
        for (const auto& f : std::filesystem::directory_iterator(home->path() / "Print")) printed.push_back(f.path());
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_GT(std::filesystem::file_size(printed[0]), 1000u);
}

TEST_F(MsgWindow, AbsentOrUnknownStory) {
    // The page is noted before the first call, so the test can prove that a null record leaves it
    // untouched, including the extra text "x" that came with it.
    const CString emptyPage = message->GetPageHtml();
    message->SetMessage(nullptr, "x");
    EXPECT_FALSE(MessageShown()) << "no record: nothing happens";
    EXPECT_TRUE(message->GetExtraText().IsEmpty());
    EXPECT_STREQ(message->GetPageHtml(), emptyPage);
    message->SetStockNews(nullptr);
    EXPECT_FALSE(MessageShown());

    // A headline the news service does not know: its title over an empty body.
    NewsHeadlineRecord unknown{};
    std::strcpy(unknown.provider, "ZZZ");
    std::strcpy(unknown.date, "20240605");
    unknown.serial = 4321;
    std::strcpy(unknown.title, "<b>No such story</b>  ");
    message->SetMessage(&unknown, "");
    EXPECT_TRUE(MessageShown());
    EXPECT_FALSE(message->HasDetail());
    EXPECT_TRUE(message->GetDetailText().IsEmpty());
    EXPECT_STREQ(message->GetShownTitle(), "<b>No such story</b>");
    EXPECT_EQ(message->GetPageHtml().Find("No such story"), -1) << "the title is the caption, not page markup";
    // Nothing may stand between the end of the head and the end of the page: neither a story nor
    // extra text, and no line breaks for an absent one.
    EXPECT_NE(message->GetPageHtml().Find("</head></html>"), -1) << message->GetPageHtml().GetString();

    // The next item replaces it completely.
    CNewsTitleList* list = mgr->NewNewsTitleList();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->QueryTitles(nullptr, nullptr, nullptr, "", "", -1));
    ASSERT_GT(list->GetCount(), 0);
    // A null extra text is accepted and counts as none, just as the empty string does in the other
    // tests.
    message->SetMessage(&list->GetEntry(0)->Record, nullptr);
    EXPECT_TRUE(message->HasDetail());
    EXPECT_TRUE(message->GetExtraText().IsEmpty());
    list->Release();
}

// A symbol's news item that is not the newest of its day opens its own story;
// no record drops the item shown.
TEST_F(MsgWindow, SymbolNewsItemOpensItsOwnStory) {
    CStockNewsList news;
    ASSERT_TRUE(news.Open("TSE.TW", "20240605", 30));
    const QVStockNews* older = nullptr;
    // Starts at 1 because each item is compared with the one before it. The item found shares its
    // date with its neighbour, so opening by day alone could bring up the wrong story. The sizeof
    // does not evaluate its operand, so the null pointer is not read.
    for (int i = 1; i < news.GetCount() && !older; ++i)
        if (std::strncmp(news.GetEntry(i)->date, news.GetEntry(i - 1)->date, sizeof older->date) == 0)
            older = news.GetEntry(i);
    ASSERT_NE(older, nullptr) << "two items of the index on one day";
    message->ShowStockNews(older);
    ASSERT_TRUE(message->HasDetail());
    // The title is a field of fixed size that may be filled to the end without a closing zero, so
    // its length is measured within the field.
    const CString title(older->title, static_cast<int>(strnlen(older->title, sizeof older->title)));
    // Find must give 0: the story begins with the item's own title, which tells it apart from the
    // other item of that day.
    EXPECT_EQ(message->GetDetailText().Find(title), 0) << message->GetDetailText().GetString();
    message->ShowStockNews(nullptr);
    EXPECT_FALSE(message->HasDetail());
    EXPECT_TRUE(message->GetDetailText().IsEmpty());
}

TEST_F(MsgWindow, FontStepsAndSaving) {
    CNewsTitleList* list = mgr->NewNewsTitleList();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->QueryTitles(nullptr, nullptr, nullptr, "", "", -1));
    message->SetMessage(&list->GetEntry(0)->Record, "");
    list->Release();
    const int size = message->GetFontSize();
    // The news font size is a setting shared by the whole program. It is kept here and put back
    // once the size steps are done.
    const int savedNewsFont = g_pSysParam->GetNewsFont();
    message->SendMessage(WM_COMMAND, CMsgHtmlBuilder::kLargerId, 0);
    const int larger = message->GetFontSize();
    EXPECT_GT(larger, size);
    EXPECT_EQ(g_pSysParam->GetNewsFont(), larger) << "the size is kept for the next window";
    CString px;
    px.Format("FONT-SIZE: %dpx;", larger);
    EXPECT_NE(message->GetPageHtml().Find(px), -1);
    // Forty steps are meant to reach the upper limit from whatever size the test began with; one
    // step more must then change neither the window nor the stored setting.
    for (int i = 0; i < 40; ++i) message->SendMessage(WM_COMMAND, CMsgHtmlBuilder::kLargerId, 0);
    const int largest = message->GetFontSize();
    message->SendMessage(WM_COMMAND, CMsgHtmlBuilder::kLargerId, 0);
    EXPECT_EQ(message->GetFontSize(), largest) << "the largest size stays";
    EXPECT_EQ(g_pSysParam->GetNewsFont(), largest);
    message->SendMessage(WM_COMMAND, CMsgHtmlBuilder::kDefaultFontId, 0);
    message->SendMessage(WM_COMMAND, CMsgHtmlBuilder::kSmallerId, 0);
    EXPECT_LT(message->GetFontSize(), largest);
    g_pSysParam->SetNewsFont(savedNewsFont);

    // Saving writes the story as the service gave it.
    const std::filesystem::path folder = home->path() / "saved";
    std::filesystem::create_directories(folder);
    // The name is given without an ending and the file is read back as story.htm, so saving goes
    // through the same rule for names as MsgSaveFileName.
    ASSERT_TRUE(message->SaveDetailTo((folder / "story").string().c_str()));
    // Binary mode keeps line ends as they are, so the comparison is byte for byte.
    std::ifstream in(folder / "story.htm", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), std::string(message->GetDetailText().GetString()));
    // The folders no/such do not exist, and saving neither creates them nor reports success.
    EXPECT_FALSE(message->SaveDetailTo((folder / "no" / "such" / "x.htm").string().c_str()));
    // A save over an earlier file that fails on the way leaves that file whole.
    {
        std::ofstream earlier(folder / "kept.HTM", std::ios::binary);
        earlier << "earlier story";
    }
    // The hook lets the other steps pass and fails the one named "rename", the moment when the new
    // file would take the place of the old. The target is called kept.HTM so that no second ending
    // is added and the earlier file really is the one at stake.
    win32::SetAtomicSaveHook([](const char* step) { return std::strcmp(step, "rename") != 0; });
    EXPECT_FALSE(message->SaveDetailTo((folder / "kept.HTM").string().c_str()));
    win32::SetAtomicSaveHook(nullptr);
    std::ifstream kept(folder / "kept.HTM", std::ios::binary);
    std::stringstream keptText;
    keptText << kept.rdbuf();
    EXPECT_EQ(keptText.str(), "earlier story");
    // A failed save must also end the saving state, or the window would go on taking itself to be
    // busy.
    EXPECT_FALSE(message->IsSaving());
}

} // namespace
