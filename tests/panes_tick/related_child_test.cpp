// The related-symbol children of the tick pane (kinds 18 and 19): the width
// sharing and sort rules, and the grids of a stock's warrants and industry
// peers on the simulated market.
#include "pane_fixtures.h"
#include "client_picture.h"

#include "common/paint/quotetablemodel.h"
#include "panes/tick/pane/tickmodedata.h"
#include "panes/tick/pane/tickpanewnd.h"
#include "qvstock/stockkey.h"
#include "win32/wndtest.h"
#include "panes/tick/related/tickrelatedwnd.h"
#include "panes/tick/hk/hkmoduleview.h"
#include "panes/tick/hk/hkpagewnd.h"
#include "panes/tick/pane/ticknotoolchild.h"
#include "kit/xtpcommandbars.h"
#include "win32/tooltip.h"
#include "kit/xtpcommandbarsbar.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>


namespace {

using sorvik::test::ClientPicture;
using G = CTickRelatedGridWnd;
using Widths = std::array<int, G::kColumnCount>;

int Sum(const Widths& w) {
    int s = 0;
    for (int v : w) s += v;
    return s;
}

TEST(RelatedGridRules, WidthsShareTheWindowAndDropInOrder) {
    const struct {
        Widths need;
        int available;
        Widths given;
    } cases[] = {
        // room to spare: every column one share more, the last the remainder
        {{40, 60, 50, 40, 40, 30, 40, 50}, 363, {41, 61, 51, 41, 41, 31, 41, 56}},
        // exactly the room: unchanged
        {{40, 60, 50, 40, 40, 30, 40, 50}, 350, {40, 60, 50, 40, 40, 30, 40, 50}},
        // too narrow: column 0 goes, then 7; the rest share what is left
        {{40, 60, 50, 40, 40, 30, 40, 50}, 290, {0, 65, 55, 45, 45, 35, 45, 0}},
        // only name and price fit after every drop
        {{40, 60, 50, 40, 40, 30, 40, 50}, 120, {0, 65, 55, 0, 0, 0, 0, 0}},
        // not even those: the name keeps its width, the price the rest
        {{40, 60, 50, 40, 40, 30, 40, 50}, 90, {0, 60, 30, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.available);
        Widths w = c.need;
        G::DistributeWidths(w, c.available);
        EXPECT_EQ(w, c.given);
        EXPECT_EQ(Sum(w), c.available);
    }
}

TEST(RelatedGridRules, SortValuesAndStates) {
    const struct {
        int field;
        double value;
        const char* text;
        double sorted;
    } values[] = {
        {48, 12, "612.00", 612.0},   {48, 12, "--", CSymbolPoolGridWnd::kNoValue},
        {78, -3, "3.50", -3.5},      {78, 3, "3.50", 3.5},
        {79, 1, "1.25", 1.25},       {121, -5, "", 0},
        {52, 777, "777", 777},
    };
    for (const auto& v : values)
        EXPECT_DOUBLE_EQ(CSymbolPoolGridWnd::ParseSortValue(v.field, v.value, v.text), v.sorted) << v.field << v.text;
    // one column three times: descending, ascending, none; another starts
    // descending; back on the first column it starts over
    CSymbolPoolGridWnd::ResetLastClickedColumn();
    int state = 0;
    for (int expected : {1, 2, 0, 1}) EXPECT_EQ(state = CSymbolPoolGridWnd::NextSortState(3, state), expected);
    EXPECT_EQ(CSymbolPoolGridWnd::NextSortState(4, 0), 1);
    EXPECT_EQ(CSymbolPoolGridWnd::NextSortState(3, 2), 1);
}

TEST(RelatedGridRules, SortReplyNamesTheExchanges) {
    const std::map<short, CString> names = {{1, "TW"}, {4, "TF"}};
    EXPECT_STREQ(G::ConvertSortReply("<Result ID=\"2330.1,TX00.4,X,.1\"/>  ", names).GetString(), "2330.TW,TX00.TF");
    EXPECT_TRUE(G::ConvertSortReply("<Result/>", names).IsEmpty());
    EXPECT_TRUE(G::ConvertSortReply("not xml", names).IsEmpty());
}

TEST(RelatedGridRules, EntitlementsInKeyOrder) {
    EXPECT_STREQ(G::JoinEntitlements({{"TWSE", "3"}, {"OTC", "1"}, {"HK", ""}}).GetString(), "OTC:1;TWSE:3");
    EXPECT_TRUE(G::JoinEntitlements({{"HK", ""}}).IsEmpty());
    EXPECT_TRUE(G::JoinEntitlements({}).IsEmpty());
}

// A tick pane in a pane frame under a frame manager (the grids count their
// rows against the window's frame, as in the program).
class RelatedChild : public sorvik::test::PaneHostFixture {
protected:
    G* Show(const char* symbol, int kind, int layout = 2) {
        auto* data = new CTickModeData;
        data->SetInit(1);
        data->SetSymbol(symbol, TRUE, FALSE);
        data->SetLayout(layout);
        data->SetFontSize(14);
        data->Normalize();
        pane = dynamic_cast<CTickPaneWnd*>(MakePaneFrame(1, data, CRect(0, 0, 900, 560)));
        if (!pane) return nullptr;
        CRect inside;
        frame->GetClientRect(&inside);
        pane->MoveWindow(&inside, TRUE);
        pane->ShowWindow(SW_SHOW);
        if (!pane->IsPaneReady()) pane->InitialUpdate();
        pane->SendMessage(WM_SIZE, 0, MAKELPARAM(inside.Width(), inside.Height()));
        CUIntArray kinds;
        kinds.Add(3);
        kinds.Add(static_cast<UINT>(kind));
        pane->GetTickModeData(1)->SetRotatePaneIDs(kinds);
        pane->UpdateTabCtrl();
        if (!pane->SetSubMode(kind)) return nullptr;
        return dynamic_cast<G*>(pane->GetChild(kind));
    }
    void Picture(const char* name) {
        const char* dir = std::getenv("SORVIK_PICS");
        if (!dir || !*dir) return;
        host->ShowWindow(SW_SHOW);
        pane->InvalidateRect(nullptr, TRUE);
        win32ui::PumpPendingMessages();
        pane->ShowWindow(SW_SHOW);   // the frame shows its pane when its page is shown
        pane->UpdateWindow();
        for (CWnd* child = pane->GetWindow(GW_CHILD); child; child = child->GetWindow(GW_HWNDNEXT)) {
            child->UpdateWindow();
            for (CWnd* inner = child->GetWindow(GW_CHILD); inner; inner = inner->GetWindow(GW_HWNDNEXT))
                inner->UpdateWindow();
        }
        EXPECT_TRUE(win32ui::RenderWindowToPng(pane->m_hWnd, (std::string(dir) + "/" + name).c_str()));
        host->ShowWindow(SW_HIDE);
    }
    // The prices the grid shows, in display order.
    static std::vector<double> ShownPrices(G* w) {
        std::vector<double> out;
        CSymbolPoolGridWnd& list = w->GetList();
        for (int d = 0; d < list.GetRowCount(); ++d) {
            CString text;
            w->GetModel()->GetCellText(static_cast<UINT>(list.GetRowModelIndex(d)), FID_PRICE, text);
            out.push_back(std::atof(text));
        }
        return out;
    }
    CTickPaneWnd* pane = nullptr;
};

// A stock's warrants in kind 18, its industry in kind 19: live rows, a
// header click sorts by price, and the picture of each.
TEST_F(RelatedChild, StockShowsItsWarrantsAndPeers) {
    const struct {
        int kind;
        const char* picture;
    } kinds[] = {{CTickDerivedWnd::kKind, "tick-related-derived.png"}, {CTickCompareWnd::kKind, "tick-related-compare.png"}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.kind);
        G* w = Show("2330.TW", k.kind);
        ASSERT_NE(w, nullptr);
        ASSERT_NE(w->GetSafeHwnd(), nullptr);
        EXPECT_GE(pane->FindAllowedKind(k.kind), 0) << "offered for a stock";
        Run(30);
        const std::vector<CString>& symbols = w->GetSymbols();
        ASSERT_GE(symbols.size(), 2u);
        for (const CString& s : symbols) {
            CStockKey key(s);
            ASSERT_TRUE(key.IsBound()) << s.GetString();
            if (k.kind == CTickDerivedWnd::kKind) {
                CString under;
                key.GetFieldString(FID_UNDERLYING, under, 0);
                EXPECT_STREQ(under.GetString(), "2330.TW") << "a warrant on the stock";
            } else {
                EXPECT_EQ(key.GetSymbolType(), 1) << "a stock of the same industry";
            }
        }
        ASSERT_NE(w->GetModel(), nullptr);
        EXPECT_EQ(w->GetModel()->GetRowCount(), static_cast<int>(symbols.size()));
        EXPECT_EQ(w->GetList().GetRowCount(), static_cast<int>(symbols.size()));
        CString price;
        w->GetModel()->GetCellText(0, FID_PRICE, price);
        EXPECT_STRNE(price.GetString(), "--");
        CRect client;
        w->GetClientRect(&client);
        EXPECT_EQ(Sum(w->GetColumnWidths()), client.Width() - (w->NeedsGridScrollBar(client.Height()) ? 16 : 0));

        // the price header clicked: descending, then ascending
        CSymbolPoolGridWnd::ResetLastClickedColumn();
        w->GetList().SetSortState(2, 0);
        for (int order : {1, 2}) {
            w->SendMessage(WM_NOTIFY, GN_HEADERCLICK, [&] {
                static NMHDR header;
                header = NMHDR{w->GetList().GetSafeHwnd(), CTickRelatedGridWnd::kListId, 2};
                return reinterpret_cast<LPARAM>(&header);
            }());
            EXPECT_EQ(w->GetList().GetSortOrder(), order);
            const std::vector<double> prices = ShownPrices(w);
            EXPECT_TRUE(order == 1 ? std::is_sorted(prices.rbegin(), prices.rend())
                                   : std::is_sorted(prices.begin(), prices.end()));
            int column = -1, stored = -1;
            w->GetHostModeData()->GetGridSortState(column, stored, w->Traits().sortSubMode);
            EXPECT_EQ(stored, order) << "kept in the settings under the kind's sub-mode";
        }
        EXPECT_GT(w->GetList().GetVisibleRowCount(), 0);
        Picture(k.picture);
        DropPaneFrame();
        pane = nullptr;
    }
}

// The right button on a warrant's code gives the symbol's menu with adding
// it to a list and sending it on; the menu's symbol is the row's.
TEST_F(RelatedChild, RightClickOnACodeGivesItsMenu) {
    G* w = Show("2330.TW", CTickDerivedWnd::kKind);
    ASSERT_NE(w, nullptr);
    Run(30);
    CSymbolPoolGridWnd& list = w->GetList();
    ASSERT_GE(list.GetRowCount(), 1);
    RECT cell{};
    ASSERT_TRUE(list.GetCellRect(0, 0, &cell));
    ASSERT_GT(cell.right - cell.left, 0) << "the code column is shown";
    const CPoint on(cell.left + 4, (cell.top + cell.bottom) / 2);
    list.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(on.x, on.y));
    ASSERT_EQ(list.GetHoverRow(), 0) << "the pointer is on the code's link";
    static std::vector<int>* seen;
    std::vector<int> ids;
    seen = &ids;
    xtpkit::SetPopupBarResponder([](CXTPPopupBar* bar) -> int {
        for (int i = 0; i < bar->GetControlCount(); ++i) seen->push_back(bar->GetControl(i)->GetID());
        return 0;
    });
    CPoint screen = on;
    list.ClientToScreen(&screen);
    list.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list.GetSafeHwnd()), MAKELPARAM(screen.x, screen.y));
    xtpkit::SetPopupBarResponder(nullptr);
    ASSERT_FALSE(ids.empty()) << "a menu was shown";
    EXPECT_NE(std::find(ids.begin(), ids.end(), 6118), ids.end()) << "add to a list";
    EXPECT_STREQ(pane->GetMenuSymbol().GetString(), list.GetRowSymbol(0).GetString());
}

// The owner sets the widths: a border drag resizes nothing. A negative row
// count is refused; a field's column is found among the columns made.
TEST_F(RelatedChild, OwnerKeepsWidthsRowsAndFieldColumns) {
    G* w = Show("2330.TW", CTickDerivedWnd::kKind);
    ASSERT_NE(w, nullptr);
    Run(30);
    CSymbolPoolGridWnd& list = w->GetList();
    EXPECT_FALSE(list.IsResizable());
    const int rows = list.GetRowCount();
    EXPECT_FALSE(list.SetRowCount(-1));
    EXPECT_EQ(list.GetRowCount(), rows);
    const int field = list.GetColumnFieldId(0);
    ASSERT_NE(field, 0);
    EXPECT_EQ(list.FindColumn(field), 0);
    EXPECT_EQ(list.FindColumn(-12345), -1);
    CSymbolPoolGridWnd bare;
    EXPECT_EQ(bare.FindColumn(0), -1) << "no columns made";
}

// The tip of a row's code: nine lines of label and value, on a tip window
// that breaks lines and shows "&" as it stands.
TEST_F(RelatedChild, CodeTipHasNineLines) {
    G* w = Show("2330.TW", CTickDerivedWnd::kKind);
    ASSERT_NE(w, nullptr);
    Run(30);
    CSymbolPoolGridWnd& list = w->GetList();
    ASSERT_GE(list.GetRowCount(), 1);
    CToolTipCtrl tip;
    ASSERT_TRUE(tip.Create(&list));
    NMTTDISPINFOA info{};
    info.hdr = NMHDR{tip.GetSafeHwnd(), 100, TTN_NEEDTEXTA};
    list.SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
    ASSERT_NE(info.lpszText, nullptr);
    const std::string text(info.lpszText);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 9) << text;
    EXPECT_NE(text.find(list.GetRowSymbol(0).GetString()), std::string::npos);
    EXPECT_EQ(tip.GetMaxTipWidth(), 500);
    EXPECT_TRUE(tip.GetStyle() & TTS_NOPREFIX);
    // the code's cell has a tip, the name's not while the code is shown
    RECT code{}, name{};
    ASSERT_TRUE(list.GetCellRect(0, 0, &code));
    ASSERT_TRUE(list.GetCellRect(0, 1, &name));
    EXPECT_EQ(list.OnToolHitTest(CPoint(code.left + 4, (code.top + code.bottom) / 2), nullptr), 100);
    EXPECT_EQ(list.OnToolHitTest(CPoint(name.left + 4, (name.top + name.bottom) / 2), nullptr), -1);
    tip.DestroyWindow();
}

// A grid too short for its rows shows its scroll bar, and the picture of the
// pane holds the bar at its place.
TEST_F(RelatedChild, PictureHoldsTheScrollBar) {
    G* w = Show("2330.TW", CTickDerivedWnd::kKind);
    ASSERT_NE(w, nullptr);
    Run(30);
    ASSERT_GE(w->GetSymbols().size(), 2u);
    CRect place;
    w->GetWindowRect(&place);
    pane->ScreenToClient(&place);
    const int rowHeight = w->GetList().GetRowHeight();
    w->MoveWindow(place.left, place.top, place.Width(), w->GetList().GetHeaderHeight() + rowHeight * 3 / 2, TRUE);
    CRect client;
    w->GetClientRect(&client);
    ASSERT_TRUE(w->NeedsGridScrollBar(client.Height()));
    ASSERT_TRUE(w->GetScrollBar().GetStyle() & WS_VISIBLE);
    ClientPicture whole(w, RGB(255, 0, 255));
    ClientPicture bar(w, RGB(255, 0, 255));
    w->DrawToDC(&whole.dc(), 1);
    w->GetScrollBar().Printing(&bar.dc());
    CRect at;
    w->GetScrollBar().GetWindowRect(&at);
    w->ScreenToClient(&at);
    ASSERT_FALSE(at.IsRectEmpty());
    int same = 0;
    for (int y = at.top; y < at.bottom; ++y)
        for (int x = at.left; x < at.right; ++x)
            if (whole.Pixel(x, y) == bar.Pixel(x, y) && bar.Pixel(x, y) != RGB(255, 0, 255)) ++same;
    EXPECT_EQ(same, at.Width() * at.Height());
    if (const char* dir = std::getenv("SORVIK_PICS"); dir && *dir) {
        host->ShowWindow(SW_SHOW);
        w->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        EXPECT_TRUE(win32ui::RenderWindowToPng(w->m_hWnd, (std::string(dir) + "/tick-related-derived-short.png").c_str()));
        host->ShowWindow(SW_HIDE);
    }
}

// A short comparison grid: pages by key and wheel, Page Down on the last
// page selects the last row, Page Up near the top row 0, Up on row 0 stays;
// a wheel turn that is not a whole notch and thumb tracking do not scroll.
TEST_F(RelatedChild, KeysAndWheelMoveTheSelectionAndView) {
    G* w = Show("2330.TW", CTickCompareWnd::kKind);
    ASSERT_NE(w, nullptr);
    Run(30);
    const int count = static_cast<int>(w->GetSymbols().size());
    ASSERT_GE(count, 6);
    CRect place;
    w->GetWindowRect(&place);
    pane->ScreenToClient(&place);
    CSymbolPoolGridWnd& list = w->GetList();
    w->MoveWindow(place.left, place.top, place.Width(), list.GetHeaderHeight() + list.GetRowHeight() * 4, TRUE);
    CRect client;
    w->GetClientRect(&client);
    ASSERT_TRUE(w->NeedsGridScrollBar(client.Height()));
    const int v = list.GetVisibleRowCount(client.Height());
    ASSERT_GT(v, 0);
    ASSERT_LT(v, count);
    EXPECT_EQ(w->GetSelRow(), 0);
    w->SendMessage(WM_KEYDOWN, VK_NEXT, 0);
    EXPECT_EQ(w->GetSelRow(), std::min(v, count - 1));
    for (int i = 0; i < count; ++i) w->SendMessage(WM_KEYDOWN, VK_NEXT, 0);
    EXPECT_EQ(w->GetSelRow(), count - 1) << "the last row";
    EXPECT_EQ(w->GetTopRow(), count - v) << "the last page";
    for (int i = 0; i < count; ++i) w->SendMessage(WM_KEYDOWN, VK_PRIOR, 0);
    EXPECT_EQ(w->GetSelRow(), 0);
    EXPECT_EQ(w->GetTopRow(), 0);
    w->SendMessage(WM_KEYDOWN, VK_UP, 0);
    EXPECT_EQ(w->GetSelRow(), 0) << "up on the first row changes nothing";
    w->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-60)), 0);
    EXPECT_EQ(w->GetTopRow(), 0) << "half a notch";
    w->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 2), 0);
    EXPECT_EQ(w->GetTopRow(), 0) << "thumb tracking";
    w->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
    EXPECT_EQ(w->GetTopRow(), std::min(v, count - v)) << "a notch down is a page";
    EXPECT_EQ(list.GetTopRow(), w->GetTopRow());
}

// An index without futures has no related derivatives: an empty grid with
// no model and no scroll bar.
TEST_F(RelatedChild, NoGroupNoRows) {
    G* w = Show("OTC.TW", CTickDerivedWnd::kKind);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->GetSymbols().empty());
    EXPECT_EQ(w->GetList().GetRowCount(), 0);
    EXPECT_FALSE(w->GetScrollBar().IsWindowVisible());
}

// The Hong Kong page's comparison tab in a frame: the Hong Kong board's rows
// and the picture of the whole page.
TEST_F(RelatedChild, HongKongPageComparesTheBoard) {
    Show("0005.HK", CTickHKWnd::kKind, 1);
    ASSERT_NE(pane, nullptr);
    auto* child = dynamic_cast<CTickHKWnd*>(pane->GetChild(CTickHKWnd::kKind));
    ASSERT_TRUE(child && child->GetModuleView());
    CHKPageWnd& page = child->GetModuleView()->GetPage();
    auto* tabs = dynamic_cast<CTabContainerWnd*>(page.GetChild(9));
    ASSERT_NE(tabs, nullptr);
    ASSERT_TRUE(tabs->SelectPage(1));
    auto* compare = dynamic_cast<CTickHKModuleCompareWnd*>(tabs->GetPage(1));
    ASSERT_NE(compare, nullptr);
    Run(30);
    ASSERT_GE(compare->GetList().GetRowCount(), 2);
    EXPECT_GT(compare->GetList().GetVisibleRowCount(), 0);
    CString price;
    compare->GetModel()->GetCellText(0, FID_PRICE, price);
    EXPECT_STRNE(price.GetString(), "--");
    Picture("tick-hk-page-compare.png");
}

} // namespace
