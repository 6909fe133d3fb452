// The split buttons a user puts on a tool bar (the custom bars): back and
// forward list the active document's history and run a chosen entry; the
// favourites, drawing-tool and common-page buttons show their menus.
#include "frame_fixture.h"

#include "app/doc/pagedoctemplate.h"
#include "pages/records/pageurl.h"
#include "app/doc/qvdoc.h"
#include "common/base/qvcpathmgr.h"
#include "common/stock/stockmgr.h"
#include "kit/xtpcommandbars.h"
#include "kit/xtpcommandbarsbar.h"
#include "kit/xtpcommandbarscontrols.h"
#include "kit/xtpcommandbarsdefs.h"
#include "pages/view/navhistory.h"
#include "win32/files.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace frametest {
namespace {

struct Item {
    int id;
    std::string caption;
};

std::vector<Item> Items(CXTPCommandBar* bar)
{
    std::vector<Item> out;
    CXTPControls* controls = bar ? bar->GetControls() : nullptr;
    for (int i = 0; controls && i < controls->GetCount(); ++i)
        out.push_back({controls->GetAt(i)->GetID(), controls->GetAt(i)->GetCaption().GetString()});
    return out;
}

class SplitPopups : public FrameTest {
protected:
    // The first custom bar made with `ids`, as the customisation sheet does.
    CXTPToolBar* CustomBar(std::initializer_list<UINT> ids, int textOption = 0)
    {
        CMainFrame::CustomBar& custom = frame->GetCustomBar(0);
        custom.textOption = textOption;
        custom.commands.RemoveAll();
        for (UINT id : ids) custom.commands.Add(id);
        if (!frame->BuildCustomToolBar(0, TRUE))
            return nullptr;
        CXTPToolBar* bar = frame->GetToolBar(CMainFrame::kCustomBar0);
        if (bar) {
            bar->SetVisible(TRUE);
            frame->RecalcLayout();
            win32ui::PumpPendingMessages();
        }
        return bar;
    }
    CXTPControlPopup* Button(CXTPToolBar* bar, int id)
    {
        return bar ? dynamic_cast<CXTPControlPopup*>(bar->GetControls()->FindControl(id)) : nullptr;
    }
    // Opens the button's pop-up the way a click on its arrow does.
    CXTPPopupBar* Open(CXTPControlPopup* button)
    {
        auto* popup = button ? dynamic_cast<CXTPPopupBar*>(button->GetCommandBar()) : nullptr;
        if (!popup || !popup->Popup(button, FALSE))
            return nullptr;
        win32ui::PumpPendingMessages();
        return popup;
    }
    void Close(CXTPPopupBar* popup)
    {
        if (popup) popup->DestroyWindow();
        win32ui::PumpPendingMessages();
    }
    CqvDoc* OpenPage(const char* address)
    {
        CqvDoc* doc = frame->GetPageTemplate()->OpenPage(address, 0, 0);
        win32ui::PumpPendingMessages();
        return doc;
    }
};

TEST_F(SplitPopups, BackAndForwardListTheHistoryAndGoToTheChosenEntry)
{
    if (!g_pStockMgr) g_pStockMgr = new CStockMgr;
    CXTPToolBar* bar = CustomBar({6201, 6202});
    ASSERT_NE(bar, nullptr);
    CXTPControlPopup* back = Button(bar, 6201);
    CXTPControlPopup* forward = Button(bar, 6202);
    ASSERT_TRUE(back && forward);
    EXPECT_EQ(back->GetType(), xtpControlSplitButtonPopup);
    EXPECT_EQ(forward->GetType(), xtpControlSplitButtonPopup);

    const char* const addresses[] = {"module://5", "module://18", "module://5?2330.TW", "module://18?2317.TW"};
    CqvDoc* doc = nullptr;
    for (const char* address : addresses) {
        CqvDoc* opened = OpenPage(address);
        ASSERT_NE(opened, nullptr) << address;
        if (!doc) doc = opened;
        ASSERT_EQ(opened, doc) << "the pages go through one document";
    }
    ASSERT_EQ(frame->GetActiveDoc(), doc);
    std::vector<CNavHistoryItem*> history;
    // The screen's first page and the three pages left.
    ASSERT_EQ(doc->GetHistory().GetBackList(history), 4);
    const std::string last = doc->GetPageUrl().GetUrl().GetString();
    const std::string twoBack = history[2]->GetTarget().GetUrl().GetString();

    // Back: the newest first, as one, two, ... steps back.
    CXTPPopupBar* popup = Open(back);
    ASSERT_NE(popup, nullptr);
    std::vector<Item> items = Items(popup);
    ASSERT_EQ(items.size(), 4u);
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].id, 6301 + static_cast<int>(i));
        CNavHistoryItem* entry = history[history.size() - 1 - i];
        const std::string wanted = entry->GetTitle().IsEmpty() ? entry->GetTarget().GetUrl().GetString()
                                                               : entry->GetTitle().GetString();
        EXPECT_EQ(items[i].caption, wanted) << i;
    }
    Close(popup);
    // Forward is empty: nothing is listed.
    popup = Open(forward);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(Items(popup).empty());
    Close(popup);

    // Two steps back, then the forward list holds the two pages left.
    ::SendMessage(hFrame, WM_COMMAND, 6302, 0);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(std::string(doc->GetPageUrl().GetUrl().GetString()), twoBack);
    frame->GetCommandBars()->UpdateCommandBars();
    EXPECT_TRUE(forward->GetEnabled()) << "pages ahead: the button opens";
    popup = Open(forward);
    ASSERT_NE(popup, nullptr);
    items = Items(popup);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].id, 6351);
    EXPECT_EQ(items[1].id, 6352);
    Close(popup);
    ::SendMessage(hFrame, WM_COMMAND, 6352, 0);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(std::string(doc->GetPageUrl().GetUrl().GetString()), last);

    // Opened again, the lists are made again, not added to.
    popup = Open(back);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Items(popup).size(), 4u);
    Close(popup);
}

TEST_F(SplitPopups, HistoryItemCaptionsDoubleTheirAmpersands)
{
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    CNavHistoryItem titled;
    titled.m_strTitle = "R&D";
    CNavHistoryItem untitled;
    ASSERT_TRUE(untitled.m_pTarget->Parse("module://5?a&b"));
    EXPECT_TRUE(CMainFrame::AppendHistoryItem(&menu, &titled, 6301));
    EXPECT_TRUE(CMainFrame::AppendHistoryItem(&menu, &untitled, 6302));
    EXPECT_FALSE(CMainFrame::AppendHistoryItem(&menu, nullptr, 6303));
    ASSERT_EQ(menu.GetMenuItemCount(), 2);
    CString text;
    menu.GetMenuString(6301, text, MF_BYCOMMAND);
    EXPECT_EQ(std::string(text.GetString()), "R&&D");
    menu.GetMenuString(6302, text, MF_BYCOMMAND);
    EXPECT_EQ(std::string(text.GetString()), "module://5?a&&b");
}

TEST_F(SplitPopups, FavouritesDrawingToolsAndCommonPagesShowTheirMenus)
{
    ASSERT_TRUE(GetQvcPathMgr().Init());
    const fs::path favourites(win32::NativePath(GetQvcPathMgr().GetUserFavoriteDir().GetString()));
    fs::create_directories(favourites / "Sub");
    std::ofstream(favourites / "One.qal") << "<Link Version='100'><Param Url='page://'/></Link>";
    std::ofstream(favourites / "Sub" / "Two.qal") << "<Link Version='100'><Param Url='page://'/></Link>";
    CXTPToolBar* bar = CustomBar({6257, 6259, 6269});
    ASSERT_NE(bar, nullptr);

    CXTPControlPopup* button = Button(bar, 6257);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetType(), xtpControlButtonPopup);
    CXTPPopupBar* popup = Open(button);
    ASSERT_NE(popup, nullptr);
    std::vector<Item> items = Items(popup);
    ASSERT_GE(items.size(), 4u);
    EXPECT_EQ(items[0].id, 6430);
    EXPECT_EQ(items[items.size() - 2].caption, "Sub");
    EXPECT_EQ(items.back().caption, "One");
    EXPECT_GE(items.back().id, 50001);
    Close(popup);
    popup = Open(button);   // made again
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Items(popup).size(), items.size());
    Close(popup);

    popup = Open(Button(bar, 6259));
    ASSERT_NE(popup, nullptr);
    items = Items(popup);
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items[0].id, 7150);
    Close(popup);

    popup = Open(Button(bar, 6269));
    ASSERT_NE(popup, nullptr);
    items = Items(popup);
    ASSERT_EQ(items.size(), 1u);   // no common page yet: the organiser alone
    EXPECT_EQ(items[0].id, 6000);
    Close(popup);
}

// Pictures of the history pop-ups in both editions, for a person to look
// at: into SORVIK_FRAME_PICTURES when it names a folder, else the test's
// folder.
class SplitPopupPicture : public SplitPopups, public ::testing::WithParamInterface<sorvik::res::Edition> {
protected:
    SplitPopupPicture() { edition = GetParam(); }
};

TEST_P(SplitPopupPicture, HistoryFavouritesAndDrawingTools)
{
    ASSERT_TRUE(GetQvcPathMgr().Init());
    if (!g_pStockMgr) g_pStockMgr = new CStockMgr;
    const bool tw = GetParam() == sorvik::res::Edition::Traditional;
    const fs::path favourites(win32::NativePath(GetQvcPathMgr().GetUserFavoriteDir().GetString()));
    fs::create_directories(favourites / (tw ? "期貨選擇權" : "期货期权"));
    std::ofstream(favourites / (tw ? "台股大盤.qal" : "台股大盘.qal")) << "<Link Version='100'><Param Url='page://'/></Link>";
    std::ofstream(favourites / (tw ? "期貨選擇權" : "期货期权") / "TX.qal") << "<Link Version='100'><Param Url='page://'/></Link>";
    CXTPToolBar* bar = CustomBar({6201, 6202, 6257, 6259, 6269}, 1);   // with captions
    ASSERT_NE(bar, nullptr);
    for (const char* address : {"module://5", "module://18", "module://5?2330.TW", "module://18?2317.TW", "module://5?2454.TW"})
        ASSERT_NE(OpenPage(address), nullptr) << address;
    ::SendMessage(hFrame, WM_COMMAND, 6302, 0);
    win32ui::PumpPendingMessages();

    const char* wanted = std::getenv("SORVIK_FRAME_PICTURES");
    const fs::path folder = wanted ? fs::path(wanted) : home->path();
    const std::string tag = tw ? "tw" : "cn";
    frame->GetCommandBars()->UpdateCommandBars();
    win32ui::PumpPendingMessages();
    const std::string barPng = (folder / ("splitbar-" + tag + ".png")).string();
    EXPECT_TRUE(win32ui::RenderWindowToPng(bar->GetSafeHwnd(), barPng.c_str())) << barPng;
    struct Shot {
        int id;
        const char* name;
    } shots[] = {{6201, "split-back-"}, {6202, "split-forward-"}, {6257, "split-favourites-"}, {6259, "split-drawing-"}};
    for (const Shot& shot : shots) {
        CXTPPopupBar* popup = Open(Button(bar, shot.id));
        ASSERT_NE(popup, nullptr) << shot.name;
        EXPECT_FALSE(Items(popup).empty()) << shot.name;
        const std::string png = (folder / (shot.name + tag + ".png")).string();
        EXPECT_TRUE(win32ui::RenderWindowToPng(popup->GetSafeHwnd(), png.c_str())) << png;
        Close(popup);
    }
}

INSTANTIATE_TEST_SUITE_P(MainFrame, SplitPopupPicture,
                         ::testing::Values(sorvik::res::Edition::Traditional, sorvik::res::Edition::Simplified),
                         [](const auto& info) {
                             return std::string(info.param == sorvik::res::Edition::Traditional ? "traditional" : "simplified");
                         });

} // namespace
} // namespace frametest
