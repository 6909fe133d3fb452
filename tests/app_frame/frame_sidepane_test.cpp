// The main frame's side pane: commands 6256 (docked) and 6255 (floating)
// with their check mark, the pane following the document's address, its
// state kept in the frame's registry key, and pictures of the frame with the
// pane docked and floating in both editions (into SORVIK_FRAME_PICTURES when
// it names a folder, else the test's own folder).
#include "frame_fixture.h"
#include "../common_grid/quote_market.h"

#include "app/doc/qvdoc.h"
#include "chart/kchartmodedata.h"
#include "common/base/qvcpathmgr.h"
#include "kit/xtpcommandbars.h"
#include "pages/view/pageviewwnd.h"
#include "pages/view/paneframe.h"
#include "pages/view/qvview.h"
#include "panes/kchart/kchartpanewnd.h"
#include "qvrcfile/qvrcfile.h"
#include "trade/sidepane/sidepanepages.h"
#include "trade/sidepane/tarveldockmanager.h"
#include "win32/files.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

namespace frametest {
namespace {

// Stands in for a menu item during a command update and records what the handler sets. The value
// -1 means that the handler did not call the method, which keeps it apart from 0, off.
struct CheckProbe : CCmdUI {
    int enabled = -1;
    int checked = -1;
    void Enable(BOOL on) override { enabled = on ? 1 : 0; }
    void SetCheck(int check) override { checked = check; }
};

// Asks the window for a command's state as the framework does for a menu. With FALSE, a command
// that has no handler is not disabled automatically, so `enabled` stays -1 and does not turn to 0.
CheckProbe AskState(CWnd* wnd, UINT id) {
    CheckProbe ui;
    ui.m_nID = id;
    ui.DoUpdate(wnd, FALSE);
    return ui;
}

// Runs the frame beside a simulated market, so the pane's trees have markets and symbols to list.
class SidePaneFrame : public FrameTest {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        marketHome = std::make_unique<sorvik::test::TempHome>();
        market = std::make_unique<quotemarket::QuoteMarket>(marketHome->str() + "/market");
        ASSERT_TRUE(market->ok) << market->failure;
        FrameTest::SetUp();
        manager = frame->GetSidePaneManager();
        ASSERT_NE(manager, nullptr);
        pane = manager->GetSidePane();
        ASSERT_NE(pane, nullptr);
    }
    // The frame goes first, then the market, then the folder the market was opened in. If the
    // global manager is no longer the market's, the market's pointer is cleared before its
    // destruction.
    void TearDown() override {
        FrameTest::TearDown();
        if (market && g_pStockMgr != market->mgr) market->mgr = nullptr;
        market.reset();
        marketHome.reset();
    }
    std::unique_ptr<sorvik::test::TempHome> marketHome;
    std::unique_ptr<quotemarket::QuoteMarket> market;
    // Both pointers are borrowed from the frame and are not to be used after
    // FrameTest::TearDown().
    CTarvelDockingPaneManager* manager = nullptr;
    CTarvelPane* pane = nullptr;
};

// Each command is sent twice, first to show the pane and then to hide it, and the check mark is
// asked for after each change.
TEST_F(SidePaneFrame, CommandsShowAndHideThePaneWithACheckMark) {
    EXPECT_FALSE(frame->IsHelpPaneShown()) << "made hidden";
    EXPECT_EQ(AskState(frame, 6256).checked, 0);
    EXPECT_EQ(AskState(frame, 6256).enabled, 1);
    ::SendMessage(hFrame, WM_COMMAND, 6256, 0);
    EXPECT_TRUE(pane->IsDocked());
    EXPECT_EQ(AskState(frame, 6256).checked, 1);
    // The docked pane was brought up by 6256, yet 6255 is checked too: both marks tell that the
    // pane is shown, not which way.
    EXPECT_EQ(AskState(frame, 6255).checked, 1);
    EXPECT_TRUE(pane->GetDialog().IsWindowVisible());
    ::SendMessage(hFrame, WM_COMMAND, 6256, 0);
    EXPECT_FALSE(frame->IsHelpPaneShown());
    EXPECT_EQ(AskState(frame, 6256).checked, 0);
    ::SendMessage(hFrame, WM_COMMAND, 6255, 0);
    EXPECT_TRUE(pane->IsFloating());
    EXPECT_EQ(AskState(frame, 6255).checked, 1);
    ::SendMessage(hFrame, WM_COMMAND, 6255, 0);
    EXPECT_FALSE(frame->IsHelpPaneShown());
}

// A web page without the help marker auto-hides the pane, and its script
// takes the menu away (the pane closes from there); the floating command
// then brings the pane up floating, as it floated before.
TEST_F(SidePaneFrame, FloatingCommandAfterAWebPageClosedTheAutoHiddenPane) {
    ::SendMessage(hFrame, WM_COMMAND, 6255, 0);
    // The pane is floated once, put away and then docked, so that it has a floating state from
    // before when the last command asks for one.
    ASSERT_TRUE(pane->IsFloating());
    ::SendMessage(hFrame, WM_COMMAND, 6255, 0);
    ::SendMessage(hFrame, WM_COMMAND, 6256, 0);
    ASSERT_TRUE(pane->IsDocked());
    frame->UpdateSidePaneForUrl("http://127.0.0.1/news.aspx?id=5");
    // The two steps leave different states: the address only hides the docked pane, while
    // ShowSidePaneForPage(FALSE) closes it. Both are asserted because the floating command has to
    // start from the closed one.
    ASSERT_TRUE(pane->IsHidden());
    frame->ShowSidePaneForPage(FALSE);
    ASSERT_TRUE(pane->IsClosed());
    ::SendMessage(hFrame, WM_COMMAND, 6255, 0);
    win32ui::PumpPendingMessages();
    EXPECT_TRUE(pane->IsFloating());
    EXPECT_EQ(AskState(frame, 6255).checked, 1);
}

// A floating pane goes away with a web page that has no help marker, and
// the floating command brings it back floating.
TEST_F(SidePaneFrame, AWebPageWithoutTheMarkerHidesTheFloatingPane) {
    ::SendMessage(hFrame, WM_COMMAND, 6255, 0);
    ASSERT_TRUE(pane->IsFloating());
    // The same address as in the test before, but met by a floating pane; there it was docked.
    frame->UpdateSidePaneForUrl("http://127.0.0.1/news.aspx?id=5");
    EXPECT_FALSE(frame->IsHelpPaneShown());
    EXPECT_EQ(AskState(frame, 6255).checked, 0);
    ::SendMessage(hFrame, WM_COMMAND, 6255, 0);
    win32ui::PumpPendingMessages();
    EXPECT_TRUE(pane->IsFloating());
    EXPECT_TRUE(frame->IsHelpPaneShown());
}

TEST_F(SidePaneFrame, HideButtonCollapsesThePaneThatMayNotClose) {
    ::SendMessage(hFrame, WM_COMMAND, 6256, 0);
    frame->RecalcLayout();
    // The docking pane kit announces an action by a notification with a pointer to this record.
    // SendMessage returns after the handler has run, so a local record lives long enough.
    XTP_DOCKINGPANE_ACTION action{xtpPaneActionClosing, pane, nullptr, xtpPaneDockLeft, FALSE};
    ::SendMessage(hFrame, XTPWM_DOCKINGPANE_NOTIFY, XTP_DPN_ACTION, reinterpret_cast<LPARAM>(&action));
    EXPECT_TRUE(pane->GetDialog().IsCollapsed());
    EXPECT_TRUE(pane->IsDocked()) << "the pane stays, as its arrow strip";
    // Dragging the pane away is refused.
    XTP_DOCKINGPANE_ACTION drag{xtpPaneActionDragging, pane, nullptr, xtpPaneDockLeft, FALSE};
    ::SendMessage(hFrame, XTPWM_DOCKINGPANE_NOTIFY, XTP_DPN_ACTION, reinterpret_cast<LPARAM>(&drag));
    // The record was sent with bCancel FALSE; the frame refuses the drag by setting it through the
    // pointer.
    EXPECT_TRUE(drag.bCancel);
}

TEST_F(SidePaneFrame, PaneFollowsTheDocumentsAddress) {
    frame->UpdateSidePaneForUrl("http://127.0.0.1/help.aspx?id=5;TarvelHELP");
    EXPECT_TRUE(frame->IsHelpPaneShown());
    EXPECT_EQ(pane->GetDialog().GetTabOrder(), (std::vector<unsigned>{0, 4}));
    frame->UpdateSidePaneForUrl("page://quotes.qvp");
    EXPECT_FALSE(frame->IsHelpPaneShown());
    EXPECT_EQ(pane->GetDialog().GetTabOrder(), (std::vector<unsigned>{0, 1, 2, 3}));
}

TEST_F(SidePaneFrame, StateIsKeptInTheFramesKey) {
    CTarvelPaneDlg& dialog = pane->GetDialog();
    // A page address comes first, since it gives the dialog the tab order 0 to 3 that is saved
    // below.
    frame->UpdateSidePaneForUrl("page://quotes.qvp");
    dialog.ShowTabs(TRUE);
    dialog.SelectPage(CTarvelPaneDlg::kPageIndicator);
    frame->SaveSettings();
    // Tabs and order are changed after saving. Otherwise the checks would pass even if
    // LoadSettings read nothing.
    dialog.ShowTabs(FALSE);
    dialog.SetTabOrder({0, 4});
    frame->LoadSettings();
    EXPECT_TRUE(dialog.IsTabsVisible());
    EXPECT_EQ(dialog.GetTabOrder(), (std::vector<unsigned>{0, 1, 2, 3}));
    EXPECT_EQ(dialog.GetCurrentPage(), CTarvelPaneDlg::kPageIndicator);
}

// A page saved in a folder of the user's favourites, chosen in the side
// pane's favourite tree, opens in the frame.
TEST_F(SidePaneFrame, AFavouriteChosenInThePaneOpensItsPage) {
    namespace fs = std::filesystem;
    // The path manager's folder is turned into a native path so that the test can write the link
    // file on disk, where the favourite tree looks for it.
    const fs::path favourites = win32::NativePath(GetQvcPathMgr().GetUserFavoriteDir().GetString());
    fs::create_directories(favourites / "Daily");
    // The tree shows the file name without its extension, "Close", and opens the address in the
    // Url attribute.
    std::ofstream(favourites / "Daily" / "Close.qal") << "<Link Version='100'><Param Url='module://4'/></Link>";
    // Gives an empty text when no document is active, so the comparisons need no null check.
    auto activeUrl = [this] {
        CqvDoc* doc = frame->GetActiveDoc();
        return doc ? std::string(doc->GetUrlText().GetString()) : std::string();
    };
    // If the page were already open, the check at the end would prove nothing.
    ASSERT_NE(activeUrl(), "module://4");
    frame->UpdateSidePaneForUrl("page://quotes.qvp");
    CTarvelPaneDlg& dialog = pane->GetDialog();
    dialog.ShowTabs(TRUE);
    ASSERT_TRUE(dialog.SelectPage(CTarvelPaneDlg::kPageFavorite));
    CTarvelPaneTreeCtrl& tree = dialog.GetTree();
    HTREEITEM daily = tree.GetRootItem();
    ASSERT_NE(daily, nullptr);
    EXPECT_STREQ(tree.GetItemText(daily), "Daily");
    // The child is asked for only after the expansion has been sent with its notification, the
    // order used for the trees throughout these tests.
    ASSERT_TRUE(tree.ExpandWithNotify(daily, TVE_EXPAND));
    HTREEITEM page = tree.GetChildItem(daily);
    ASSERT_NE(page, nullptr);
    EXPECT_STREQ(tree.GetItemText(page), "Close");
    // Selecting the item is enough to choose it. The messages are pumped before the address is
    // compared, so that any posted work is done.
    tree.SelectItem(page);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(activeUrl(), "module://4");
}

// A right click on a symbol of a market's industry in the docked pane: the
// frame takes the symbol and its list as the menu's context and shows its
// pop-up menu of the symbol.
TEST_F(SidePaneFrame, ARightClickOnASymbolOpensTheFramesSymbolMenu) {
    // The address gives the pane its browsing tabs; the pane is then docked and laid out, because
    // the click below needs an item with a real position.
    frame->UpdateSidePaneForUrl("page://quotes.qvp");
    CTarvelPaneDlg& dialog = pane->GetDialog();
    dialog.ShowTabs(TRUE);
    ::SendMessage(hFrame, WM_COMMAND, 6256, 0);
    frame->RecalcLayout();
    ASSERT_TRUE(dialog.SelectPage(CTarvelPaneDlg::kPageSymbol));
    auto* page = static_cast<CSymbolTreePage*>(dialog.GetPage(CTarvelPaneDlg::kPageSymbol));
    CTarvelPaneTreeCtrl& tree = dialog.GetTree();
    HTREEITEM market = nullptr;
    // Goes along the top level to the first item that is not one of the list roots, which is a
    // market. Below it come the industry and then the symbol.
    for (HTREEITEM at = tree.GetRootItem(); at && !market; at = tree.GetNextSiblingItem(at))
        if (!page->IsRootItem(&tree, at)) market = at;
    ASSERT_NE(market, nullptr);
    ASSERT_TRUE(tree.ExpandWithNotify(market, TVE_EXPAND));
    HTREEITEM industry = tree.GetChildItem(market);
    ASSERT_NE(industry, nullptr);
    ASSERT_TRUE(tree.ExpandWithNotify(industry, TVE_EXPAND));
    HTREEITEM symbol = tree.GetChildItem(industry);
    ASSERT_NE(symbol, nullptr);
    win32ui::PumpPendingMessages();
    // The records supply the market and industry ids from which the expected context text is built
    // below.
    GroupInfo marketRecord{}, industryRecord{};
    ASSERT_TRUE(page->ResolveGroup(&tree, market, marketRecord));
    ASSERT_TRUE(page->ResolveGroup(&tree, industry, industryRecord));

    std::vector<UINT> ids;
    // Takes the place of the pop-up menu: it notes the command ids and returns 0, so no command is
    // chosen. It holds `ids` by reference and must be removed before this test returns.
    xtpkit::SetPopupBarResponder([&](CXTPPopupBar* bar) {
        for (int i = 0; i < bar->GetControlCount(); ++i) ids.push_back(static_cast<UINT>(bar->GetControl(i)->GetID()));
        return 0;
    });
    CRect row;
    // TRUE asks for the rectangle of the text alone. The point is 4 pixels inside its left edge at
    // half height: for a text from (40,100) to (120,116) it is (44,108).
    ASSERT_TRUE(tree.GetItemRect(symbol, &row, TRUE));
    const LPARAM at = MAKELPARAM(row.left + 4, row.CenterPoint().y);
    tree.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, at);
    tree.SendMessage(WM_RBUTTONUP, 0, at);
    // Both clicks were sent, not posted, so the menu has come and gone by now and the responder
    // can be taken out.
    xtpkit::SetPopupBarResponder(nullptr);
    EXPECT_EQ(tree.GetSelectedItem(), symbol) << "the clicked symbol is selected";

    const std::string text = frame->GetCurrentSymbolText().GetString();
    // The context reads "symbol|2,market,industry", and the part before the bar is the symbol's
    // id. From "A|2,B,C" this takes "A", which must also stand in brackets in the tree item's
    // text.
    const std::string id = text.substr(0, text.find('|'));
    EXPECT_NE(std::string(tree.GetItemText(symbol).GetString()).find("(" + id + ")"), std::string::npos) << text;
    EXPECT_EQ(text, id + "|2," + marketRecord.id + "," + industryRecord.id);
    // One command within 3501 to 4000 is enough; the rest of the menu is left open here.
    EXPECT_TRUE(std::any_of(ids.begin(), ids.end(), [](UINT c) { return c >= 3501 && c <= 4000; }))
        << "the frame's menu of the symbol";
}

// An indicator chosen in the pane goes to the sub chart the user picked on
// the symbol page's K-line chart.
TEST_F(SidePaneFrame, AnIndicatorChosenInThePaneGoesToTheActiveChart) {
    // This test opens a real page, so it also needs the market's notify window, the user's paths
    // and the resource files. They are set up in this order because the resource path is taken
    // from the path manager.
    ASSERT_TRUE(market->mgr->CreateNotifyWnd(mgr));
    ASSERT_TRUE(GetQvcPathMgr().Init());
    ASSERT_TRUE(qvRCSetPath(GetQvcPathMgr().GetUserDataDir()));
    ASSERT_TRUE(qvRCFileInit("TW")) << qvRcGetLastError();
    // A failed ASSERT returns from the test at once; the destructor still closes the resource
    // files on that way out.
    struct RcFiles {
        ~RcFiles() { qvRCFileFini(); }
    } rcFiles;
    const CString url = app->ExpandUrlMacros(CString("page://[SORVIK.RCFILE]\\Quote\\Symbol.qvp"));
    ASSERT_TRUE(frame->ExecuteUrl(url, 0)) << url.GetString();
    frame->ShowWindow(SW_RESTORE);
    // The frame gets a real size and layout before the chart is looked for and used.
    frame->MoveWindow(0, 0, 1280, 760);
    frame->RecalcLayout();
    win32ui::PumpPendingMessages();
    auto* view = dynamic_cast<CqvView*>(frame->GetActiveViewWnd());
    // Each cast is guarded by the one before, so a missing view, a view of another kind or a
    // missing child all end in the one assertion below.
    auto* pageView = view ? dynamic_cast<CPageViewWnd*>(view->GetChildWnd()) : nullptr;
    ASSERT_NE(pageView, nullptr);
    CPaneFrame* chartFrame = pageView->GetFrame(1);
    auto* kline = chartFrame ? dynamic_cast<CKChartPaneWnd*>(chartFrame->GetActivePaneWnd()) : nullptr;
    ASSERT_NE(kline, nullptr);
    ASSERT_TRUE(pageView->ActivatePaneFrame(kline));
    CKChartModeData* data = kline->GetChartModeData();
    ASSERT_NE(data, nullptr);
    data->SetSelectedArea(1);   // the first sub chart, as a click on it picks it
    // Turns the selected area into the index of the sub chart shown there. A negative result means
    // there is none, and it must not reach GetSubChart.
    const int index = CKChartPaneWnd::ShownSubChartIndex(data, 1);
    ASSERT_GE(index, 0);
    // Sub charts are looked up by the chart's current frequency type. This one is kept, because
    // the chosen indicator is later read back from it.
    CKChartModeData::SubChart* sub = data->GetSubChart(data->GetFreqType(), index);
    ASSERT_NE(sub, nullptr);

    frame->UpdateSidePaneForUrl("page://quotes.qvp");
    CTarvelPaneDlg& dialog = pane->GetDialog();
    dialog.ShowTabs(TRUE);
    ASSERT_TRUE(dialog.SelectPage(CTarvelPaneDlg::kPageIndicator));
    CTarvelPaneTreeCtrl& tree = dialog.GetTree();
    // The third category (0), and in it an indicator the sub chart does not
    // show yet.
    HTREEITEM category = tree.GetRootItem();
    // Two steps from the first root reach the third category. With fewer categories the loop ends
    // on null and the assertion below reports it.
    for (int i = 0; i < 2 && category; ++i) category = tree.GetNextSiblingItem(category);
    ASSERT_NE(category, nullptr);
    const int code = static_cast<int>(tree.GetItemData(category));
    ASSERT_TRUE(tree.ExpandWithNotify(category, TVE_EXPAND));
    EXPECT_EQ(code, 0);
    HTREEITEM entry = tree.GetChildItem(category);
    // An entry's item data is a command id that IndicatorOfCommand turns into a group and an id.
    // Entries that leave the id at -1 are passed over, and so is the indicator already shown, as
    // choosing it would change nothing. If none fits, `entry` ends as null.
    for (; entry; entry = tree.GetNextSiblingItem(entry)) {
        int group = -1, id = -1;
        CKChartPaneWnd::IndicatorOfCommand(static_cast<UINT>(tree.GetItemData(entry)), &group, &id);
        if (id != -1 && id != sub->GetIndicatorID(1)) break;
    }
    ASSERT_NE(entry, nullptr);
    int group = -1, id = -1;
    ASSERT_TRUE(CKChartPaneWnd::IndicatorOfCommand(static_cast<UINT>(tree.GetItemData(entry)), &group, &id));
    tree.SelectItem(entry);
    win32ui::PumpPendingMessages();
    // Slot 0 holds the group and slot 1 the indicator's id, the same pair the command gave.
    EXPECT_EQ(sub->GetIndicatorID(0), group);
    EXPECT_EQ(sub->GetIndicatorID(1), id);
    // Repaints the chart and its children at once, so the picture shows the new indicator.
    kline->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    const char* wanted = std::getenv("SORVIK_FRAME_PICTURES");
    const std::string picture = (std::filesystem::path(wanted ? wanted : home->str()) / "sidepane-indicator.png").string();
    EXPECT_TRUE(win32ui::RenderWindowToPng(frame->m_hWnd, picture.c_str()));
}

class SidePanePicture : public SidePaneFrame, public ::testing::WithParamInterface<sorvik::res::Edition> {
protected:
    // The edition is set in the constructor because gtest calls SetUp() only afterwards, and the
    // inherited set-up makes the frame there.
    SidePanePicture() { edition = GetParam(); }
};

// Goes through the pane's states in one run: docked, collapsed, list browser, floating. Each step
// starts from the state the one before left, so the order matters.
TEST_P(SidePanePicture, FrameWithThePaneDockedAndFloating) {
    const char* wanted = std::getenv("SORVIK_FRAME_PICTURES");
    const std::filesystem::path folder = wanted ? wanted : home->str();
    const std::string tag = GetParam() == sorvik::res::Edition::Traditional ? "tw" : "cn";
    frame->ShowWindow(SW_RESTORE);
    // A fixed size keeps the pictures of both editions comparable.
    frame->MoveWindow(0, 0, 1200, 760);
    if (CXTPMenuBar* menuBar = frame->GetCommandBars()->GetMenuBar()) menuBar->SetVisible(TRUE);
    // A page document: the four browsing tabs, the symbol tree opened at the
    // user's lists and the first market.
    frame->UpdateSidePaneForUrl("page://quotes.qvp");
    CTarvelPaneDlg& dialog = pane->GetDialog();
    dialog.ShowTabs(TRUE);
    ::SendMessage(hFrame, WM_COMMAND, 6256, 0);
    frame->RecalcLayout();
    dialog.SelectPage(CTarvelPaneDlg::kPageSymbol);
    CTarvelPaneTreeCtrl& tree = dialog.GetTree();
    // The markets reloaded by the quote service keep the list roots in front.
    const int16_t marketKind = 1;
    // The address of a local is passed, which works because SendMessage returns only after the
    // dialog has read it.
    dialog.SendMessage(CTarvelPaneDlg::kMsgQuoteNotify, 13, reinterpret_cast<LPARAM>(&marketKind));
    HTREEITEM market = nullptr;
    CString userRoot, systemRoot;
    // The root captions come from the resources, so the comparison holds in both editions.
    userRoot.LoadString(tarvelpane::kStrUserListRoot);
    systemRoot.LoadString(tarvelpane::kStrSystemListRoot);
    EXPECT_EQ(tree.GetItemText(tree.GetRootItem()), userRoot);
    for (HTREEITEM at = tree.GetRootItem(); at && !market; at = tree.GetNextSiblingItem(at))
        if (tree.GetItemText(at) != userRoot && tree.GetItemText(at) != systemRoot) market = at;
    // A missing market or industry does not end this test; the picture is then taken of the tree
    // as it stands.
    if (market) tree.ExpandWithNotify(market, TVE_EXPAND);
    if (HTREEITEM industry = market ? tree.GetChildItem(market) : nullptr) {
        tree.ExpandWithNotify(industry, TVE_EXPAND);
        if (HTREEITEM first = tree.GetChildItem(industry)) tree.SelectItem(first);
    }
    // The framework refreshes command states when a message loop is idle. The test has no such
    // loop, so the message is sent by hand to bring the check marks up to date before the picture.
    frame->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    win32ui::PumpPendingMessages();
    const std::string docked = (folder / ("sidepane-docked-" + tag + ".png")).string();
    ASSERT_TRUE(win32ui::RenderWindowToPng(frame->m_hWnd, docked.c_str()));
    // The size check catches a picture that was written but holds next to nothing.
    EXPECT_GT(std::filesystem::file_size(docked), 10000u);

    // Collapsed to its strip, the pane shows the arrow alone, and it expands
    // to the width it had.
    CPaneArrowButton& arrow = dialog.GetArrowButton();
    // The same message a click on the arrow button would send to its dialog. Sent again below, it
    // expands the pane.
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(CTarvelPaneDlg::kArrowId, BN_CLICKED), 0);
    frame->RecalcLayout();
    win32ui::PumpPendingMessages();
    CRect strip;
    arrow.GetWindowRect(&strip);
    // WindowFromPoint gives the window on top at that spot, so this proves that the arrow is
    // visible there and not covered by another window.
    EXPECT_EQ(::WindowFromPoint(strip.CenterPoint()), arrow.m_hWnd);
    const std::string collapsed = (folder / ("sidepane-collapsed-" + tag + ".png")).string();
    ASSERT_TRUE(win32ui::RenderWindowToPng(frame->m_hWnd, collapsed.c_str()));
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(CTarvelPaneDlg::kArrowId, BN_CLICKED), 0);
    frame->RecalcLayout();
    win32ui::PumpPendingMessages();
    EXPECT_TRUE(dialog.GetTabCtrl().IsWindowVisible());

    // The list browser: the markets, then the special lists opened.
    dialog.SelectPage(CTarvelPaneDlg::kPageList);
    HTREEITEM special = nullptr;
    // The high bit of the item data marks a special list. The loop runs to the end but keeps the
    // first one found.
    for (HTREEITEM at = tree.GetRootItem(); at; at = tree.GetNextSiblingItem(at))
        if (tree.GetItemData(at) & 0x80000000u) special = special ? special : at;
    EXPECT_NE(special, nullptr);
    if (special) tree.ExpandWithNotify(special, TVE_EXPAND);
    win32ui::PumpPendingMessages();
    const std::string lists = (folder / ("sidepane-lists-" + tag + ".png")).string();
    ASSERT_TRUE(win32ui::RenderWindowToPng(frame->m_hWnd, lists.c_str()));

    // The help menu of a web page, the pane floating.
    ::SendMessage(hFrame, WM_COMMAND, 6256, 0);
    ::SendMessage(hFrame, WM_COMMAND, 6255, 0);
    // The pane was docked, so 6256 put it away and 6255 brought it up floating.
    ASSERT_TRUE(pane->IsFloating());
    dialog.SelectPage(CTarvelPaneDlg::kPageIndicator);
    if (HTREEITEM first = dialog.GetTree().GetRootItem()) dialog.GetTree().ExpandWithNotify(first, TVE_EXPAND);
    win32ui::PumpPendingMessages();
    // A floating pane lives in a window of its own, which a picture of the frame does not contain.
    // So two pictures are made: the pane's window and the frame without it.
    CXTPDockingPaneMiniWnd* mini = pane->GetMiniWnd();
    ASSERT_NE(mini, nullptr);
    const std::string floating = (folder / ("sidepane-floating-" + tag + ".png")).string();
    ASSERT_TRUE(win32ui::RenderWindowToPng(mini->GetSafeHwnd(), floating.c_str()));
    const std::string frameOnly = (folder / ("sidepane-floating-frame-" + tag + ".png")).string();
    ASSERT_TRUE(win32ui::RenderWindowToPng(frame->m_hWnd, frameOnly.c_str()));
}

INSTANTIATE_TEST_SUITE_P(MainFrame, SidePanePicture,
                         ::testing::Values(sorvik::res::Edition::Traditional, sorvik::res::Edition::Simplified),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so each
                             // edition gets a plain word.
                             return std::string(info.param == sorvik::res::Edition::Traditional ? "traditional" : "simplified");
                         });

} // namespace
} // namespace frametest
