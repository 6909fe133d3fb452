// The tick pane's title and group band on the simulated exchange: the
// symbol's groups in the band and the menu's command numbers, the group
// order and item numbering, the group page address, the caption's hover mark
// and its rectangle, the title's symbol box, and the pictures.
#include "tick_pane_fixture.h"

#include "common/stock/stockmgr.h"
#include "common/symbol/symboleditbar.h"
#include "panes/tick/pane/ticktitleline.h"

#include <cstdlib>
#include <memory>
#include <string>

using namespace ticktest;

namespace {

class TickTitle : public TickPaneFixture {
protected:
    void TearDown() override {
        TearDownPane();
        if (mgr) {
            g_pStockMgr = nullptr;
            mgr->Fini();
            mgr.reset();
        }
        TickPaneFixture::TearDown();
    }
    // The pane on `symbol` with the group band switched on.
    void MakeWithGroups(const char* symbol, int layout) {
        ASSERT_TRUE(MakePane(symbol, layout, false));
        CTickModeData* data = pane->GetTickModeData(1);
        ASSERT_NE(data, nullptr);
        data->SetShowGroupInfo(1);
        pane->RebuildGroups();
        CClientDC dc(pane);
        pane->ArrangeChildren(&dc, layout);
        Run(0);
    }
    std::unique_ptr<CStockMgr> mgr;
    std::vector<std::string> Ids() const {
        std::vector<std::string> out;
        for (const auto& g : pane->GetGroups()) out.emplace_back(g.id.GetString());
        return out;
    }
};

TEST_F(TickTitle, TheSymbolsGroupsFillTheBandAndOnlyWhileShown) {
    MakeWithGroups("2330.TW", 4);
    ASSERT_EQ(Ids(), (std::vector<std::string>{"TSE"}));
    const auto& group = pane->GetGroups()[0];
    ASSERT_EQ(group.items.size(), 1u);
    EXPECT_EQ(group.items[0].first, "TSE23");
    EXPECT_FALSE(group.items[0].second.IsEmpty());
    EXPECT_EQ(group.lastCommand, 0);
    const CRect band = pane->GetGroupBandRect();
    ASSERT_FALSE(band.IsRectEmpty());
    EXPECT_GE(band.top, pane->GetTitleRect().bottom) << "the band lies under the title";
    EXPECT_FALSE(group.rect.IsRectEmpty());
    EXPECT_TRUE(band.PtInRect(group.rect.TopLeft()));
    CString id, item;
    EXPECT_TRUE(pane->FindGroupCommand(1, id, item));
    EXPECT_EQ(id, "TSE");
    EXPECT_EQ(item, "TSE23");
    EXPECT_FALSE(pane->FindGroupCommand(2, id, item));

    // Hovering over the entry marks it and names its first item.
    EXPECT_TRUE(pane->HitTestGroups(group.rect.CenterPoint(), id, item));
    EXPECT_TRUE(pane->GetGroups()[0].hover);
    EXPECT_FALSE(pane->HitTestGroups(CPoint(band.right + 5, band.bottom + 5), id, item));
    EXPECT_FALSE(pane->GetGroups()[0].hover);

    if (const char* dir = std::getenv("SORVIK_PICS"); dir && *dir) {
        pane->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        EXPECT_TRUE(win32ui::RenderWindowToPng(pane->m_hWnd, (std::string(dir) + "/tick-title-band.png").c_str()));
    }

    // Switched off, the band goes and the children take its place.
    pane->GetTickModeData(1)->SetShowGroupInfo(0);
    pane->RebuildGroups();
    CClientDC dc(pane);
    pane->ArrangeChildren(&dc, 4);
    EXPECT_TRUE(pane->GetGroups().empty());
    EXPECT_TRUE(pane->GetGroupBandRect().IsRectEmpty());
}

TEST_F(TickTitle, ASymbolWithoutGroupsHasNoBand) {
    MakeWithGroups("TXFF.TF", 4);
    EXPECT_TRUE(pane->GetGroups().empty());
    EXPECT_TRUE(pane->GetGroupBandRect().IsRectEmpty());
}

// Groups as they are added: a repeated header is listed once and keeps the
// items given to it; an item of no group, or of a group not listed, is
// dropped; the exchange's list decides the first groups; items are numbered
// for the menu group after group.
TEST_F(TickTitle, GroupsAreOrderedAndTheirItemsNumbered) {
    ASSERT_TRUE(MakePane("2330.TW", 4, false));
    pane->AddGroupItem("", "X1", "orphan");
    pane->AddGroup("G09999", "A");
    pane->AddGroupItem("G09999", "A2", "a2");
    pane->AddGroup("G04010", "B");
    pane->AddGroupItem("G04010", "B1", "b1");
    pane->AddGroup("G09999", "A again");
    pane->AddGroupItem("G09999", "A1", "a1");
    pane->AddGroup("G00030", "C");
    pane->AddGroupItem("NOSUCH", "Z1", "dropped");
    pane->OrderGroups(CTickPaneWnd::GroupPriorityIds(1));
    pane->AssignGroupCommands();
    EXPECT_EQ(Ids(), (std::vector<std::string>{"G00030", "G04010", "G09999"}));
    struct Case {
        int command;
        bool found;
        const char* id;
        const char* item;
    };
    // C has no items, B one (command 1), A two in arrival order (2, 3).
    const Case cases[] = {{0, false, "", ""},         {1, true, "G04010", "B1"}, {2, true, "G09999", "A2"},
                          {3, true, "G09999", "A1"}, {4, false, "", ""},        {101, false, "", ""}};
    for (const Case& c : cases) {
        CString id, item;
        EXPECT_EQ(pane->FindGroupCommand(c.command, id, item) != FALSE, c.found) << c.command;
        if (c.found) {
            EXPECT_EQ(id, c.id) << c.command;
            EXPECT_EQ(item, c.item) << c.command;
        }
    }
    EXPECT_EQ(pane->GetGroups()[0].lastCommand, -1);
    EXPECT_EQ(pane->GetGroups()[1].lastCommand, 0);
    EXPECT_EQ(pane->GetGroups()[2].lastCommand, 2);
}

// As the title narrows the quote items drop out in reverse priority: time,
// change in percent, volume, change, and last the price; the first item that
// does not fit ends the measuring, also when a later one would fit.
TEST(TickTitleLine, ItemsDropOutInReversePriority) {
    EXPECT_EQ(tickpane::kTitleItemPriority[0], 48);
    EXPECT_EQ(tickpane::kTitleItemPriority[4], 47);
    struct Case {
        int widths[tickpane::kTitleItemCount];
        int right;
        int kept;
    };
    const Case cases[] = {
        {{50, 40, 60, 30, 70}, 1000, 5}, {{50, 40, 60, 30, 70}, 260, 5}, {{50, 40, 60, 30, 70}, 259, 4},
        {{50, 40, 60, 30, 70}, 189, 3},  {{50, 40, 60, 30, 70}, 159, 2}, {{50, 40, 60, 30, 70}, 99, 1},
        {{50, 40, 60, 30, 70}, 59, 0},   {{50, 200, 10, 10, 10}, 100, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(tickpane::FitTitleItems(c.widths, 10, c.right), c.kept) << c.right;
}

TEST(TickGroupLink, PlaceholdersTakeTheGroupAndItemAndNothingElseIsFormatted) {
    struct Case {
        const char* pattern;
        const char* url;
    };
    const Case cases[] = {
        {"page://Quote.qvp?%s|2,%s", "page://Quote.qvp?TSE|2,TSE23"},
        {"a%sb%sc%s", "aTSEbTSE23c%s"},
        {"x%n%d%%s", "x%n%d%TSE"},
        {"plain", "plain"},
        {"q.qvp?|2,%2$s", "q.qvp?|2,TSE23"},
        {"%2$s/%1$s/%s", "TSE23/TSE/TSE"},
    };
    for (const Case& c : cases) EXPECT_EQ(CTickPaneWnd::GroupLinkUrl(c.pattern, "TSE", "TSE23"), c.url) << c.pattern;
}

// The caption's rectangle starts the title; the mouse over it sets the hover
// mark, leaving the caption or the pane clears it.
TEST_F(TickTitle, HoverOverTheCaptionUnderlinesItUntilTheMouseLeaves) {
    ASSERT_TRUE(MakePane("2330.TW", 4, false));
    Run(0);
    const CRect title = pane->GetTitleRect();
    const CRect caption = pane->GetTitleRect(4, TRUE);
    ASSERT_FALSE(caption.IsRectEmpty());
    EXPECT_EQ(caption.left, title.left + 2 + (pane->GetTradeIconRect().IsRectEmpty() ? 0 : pane->GetTradeIconRect().Width() + 8));
    EXPECT_LE(caption.right, title.right);
    const CPoint over = caption.CenterPoint();
    pane->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(over.x, over.y));
    EXPECT_TRUE(pane->IsTitleHover());
    pane->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(caption.right + 40, over.y));
    EXPECT_FALSE(pane->IsTitleHover());
    pane->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(over.x, over.y));
    pane->SendMessage(WM_MOUSELEAVE, 0, 0);
    EXPECT_FALSE(pane->IsTitleHover());
    // Without a title there is no caption.
    pane->GetTickModeData(1)->SetShowTitle(0);
    EXPECT_TRUE(pane->GetTitleRect(4, TRUE).IsRectEmpty());
}

} // namespace

namespace {

// The symbol box of the title: armed by the mouse resting on the caption,
// shown in the caption's place when due, and a symbol confirmed in it becomes
// the pane's; a click elsewhere in the pane takes it away.
TEST_F(TickTitle, TheTitleSymbolBoxTakesTheCaptionsPlaceAndItsSymbol) {
    // The symbol table that resolves a typed symbol.
    mgr = std::make_unique<CStockMgr>();
    mgr->SetUserDataFolder(home.path().string().c_str());
    ASSERT_TRUE(mgr->Init());
    g_pStockMgr = mgr.get();
    ASSERT_TRUE(MakePane("2330.TW", 4, false));
    host.ShowWindow(SW_SHOWNA);
    Run(0);
    // Not hovered: the box's due time changes nothing.
    pane->SendMessage(WM_SHOW_SYMBOL_BAR, 0, 0);
    EXPECT_FALSE(pane->IsTitleBoxShown());

    const CPoint over = pane->GetTitleRect(4, TRUE).CenterPoint();
    pane->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(over.x, over.y));
    CQVSymbolEditToolBar* box = pane->GetTitleBox();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->IsDelayArmed()) << "the box shows after its delay";
    EXPECT_EQ(box->GetSymbolText(), "2330.TW");
    pane->SendMessage(WM_SHOW_SYMBOL_BAR, 0, 0);
    ASSERT_TRUE(pane->IsTitleBoxShown());
    EXPECT_TRUE(box->IsWindowVisible());
    const CRect placed = pane->GetTitleBoxRect();
    EXPECT_EQ(placed.TopLeft(), CPoint(0, 0));
    EXPECT_GT(placed.Width(), 0);
    EXPECT_GE(pane->GetTitleRect().Height(), placed.Height()) << "the title is at least as high as the box";
    if (const char* dir = std::getenv("SORVIK_PICS"); dir && *dir) {
        pane->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        EXPECT_TRUE(win32ui::RenderWindowToPng(pane->m_hWnd, (std::string(dir) + "/tick-title-box.png").c_str()));
    }

    // A symbol confirmed in the box becomes the pane's, and the box goes.
    box->SetSymbolText("2317.TW");
    box->GetCombo()->Execute();
    EXPECT_FALSE(pane->IsTitleBoxShown());
    EXPECT_FALSE(box->IsWindowVisible());
    EXPECT_EQ(pane->GetTickModeData(1)->GetSymbolID(), "2317.TW");

    // Shown again, a click elsewhere in the pane takes it away.
    pane->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(over.x, over.y));
    pane->SendMessage(WM_SHOW_SYMBOL_BAR, 0, 0);
    ASSERT_TRUE(pane->IsTitleBoxShown());
    MSG up{pane->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(300, 300)};
    pane->PreTranslateMessage(&up);
    EXPECT_FALSE(pane->IsTitleBoxShown());
}

} // namespace
