// The exchange rankings of the tick pane (kinds 51 to 54) on the simulated
// Shanghai and Shenzhen markets: the number texts, the rows read from the
// ranking pseudo-symbols, the exchange strip, unfolding an industry, the
// two layouts, and where the pane offers them.
#include "common/paint/fontmgr.h"
#include "common/stock/stockmgr.h"
#include "kit/xtpcommandbars.h"
#include "win32/dlg.h"
#include "panes/tick/stats/tickcancelrankwnd.h"
#include "panes/tick/pane/tickmodesheet.h"
#include "panes/tick/stats/tickrankwnd.h"
#include "qvs/qvsapi.h"
#include "qvstock/qvdefs.h"
#include "qvstock/store.h"
#include "resources/strings.h"
#include "tick_pane_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

namespace ticktest {
namespace {

// A ranking on the base alone: five columns a side, each 40 pixels wide,
// ten rows a side and nothing drawn in them.
class CFixedWidthRank : public CRankBase {
    DECLARE_DYNCREATE(CFixedWidthRank)
public:
    CFixedWidthRank() {
        for (int s = 0; s < 2; ++s) {
            m_columnCount[s] = 5;
            for (size_t i = 0; i < 5; ++i) m_columns[s][i] = 62540 + static_cast<int>(i);
            m_rowCount[s] = 10;
        }
    }
    tickrank::Widths MeasureHeaders(int, bool* changed) override {
        tickrank::Widths w{};
        for (int i = 0; i < m_columnCount[0]; ++i) w[static_cast<size_t>(i)] = 40;
        if (changed) *changed = w != m_widths;
        return w;
    }
    void SetColumnCount(int n) { m_columnCount[0] = m_columnCount[1] = n; }
};
IMPLEMENT_DYNCREATE(CFixedWidthRank, CRankBase)

// A tick pane that shows the fixed ranking as its total-order kind.
class CFixedRankPane : public CTickPaneWnd {
    DECLARE_DYNCREATE(CFixedRankPane)
public:
    CRuntimeClass* GetChildClass(int kind) override {
        return kind == CTotalOrderRank::kKind ? RUNTIME_CLASS(CFixedWidthRank) : CTickPaneWnd::GetChildClass(kind);
    }
};
IMPLEMENT_DYNCREATE(CFixedRankPane, CTickPaneWnd)

TEST(RankTexts, NumbersIdsAndPrices) {
    const std::pair<int, const char*> thousands[] = {
        {999, "999"}, {-123, "-123"}, {-1234, "-1,234"}, {1234567, "1,234,567"}, {0, "0"}};
    for (const auto& [v, text] : thousands) EXPECT_STREQ(tickrank::FormatThousands(v), text) << v;
    EXPECT_STREQ(tickrank::FormatThousands2f(1234567.891), "1,234,567.89");
    EXPECT_STREQ(tickrank::FormatThousands2f(-1234.5), "-1,234.50");
    const std::pair<const char*, const char*> texts[] = {
        {"1234567", "1,234,567"}, {"-123456", "-123,456"}, {"1234.5", "1,234.5"}, {"--", "--"}, {"12:30:05", "12:30:05"}};
    for (const auto& [in, out] : texts) EXPECT_STREQ(tickrank::InsertThousands(in), out) << in;
    struct Price {
        int value, decimals;
        const char* text;
    } prices[] = {{1234567, 3, "1,234.56"}, {1234567, 0, "1,234,567.00"}, {0, 2, "--"}, {585, 2, "5.85"},
                  {-1234567, 3, "-1,234.56"}};
    for (const Price& p : prices) EXPECT_STREQ(tickrank::FormatRankPrice(p.value, p.decimals), p.text) << p.value;
    // The id takes the suffix of the ranking's exchange.
    EXPECT_STREQ(tickrank::FormatRankSymbolId("600000", 0), "600000.SH");
    EXPECT_STREQ(tickrank::FormatRankSymbolId("000002", 1), "000002.SZ");
    EXPECT_STREQ(tickrank::FormatRankSymbolId("6000001234", 0), "600000.SH");
    EXPECT_STREQ(tickrank::FormatRankSymbolId("", 0), "--");
    // The amount of a total-order row: C x D x 0.0001 with a scale D, else
    // C x 0.0001; "--" without C.
    struct Amount {
        int c, d;
        const char* text;
    } amounts[] = {{123456, 2500, "30,864.00"}, {123456, 0, "12.35"}, {123456, tickrank::kMissing, "12.35"},
                   {tickrank::kMissing, 2500, "--"}};
    for (const Amount& a : amounts) {
        TotalOrderRankRow row;
        row.c = a.c;
        row.d = a.d;
        EXPECT_STREQ(CTotalOrderRank::CellText(row, 62553), a.text) << a.c << " " << a.d;
    }
    EXPECT_STREQ(CTotalOrderRank::CellText(TotalOrderRankRow{}, 62544), "--");
}

// A tick pane that notes the page change levels it asks for.
class CRankLevelTickPane : public CTickPaneWnd {
    DECLARE_DYNCREATE(CRankLevelTickPane)
public:
    void MarkPageModified(int level) override {
        levels.push_back(level);
        CTickPaneWnd::MarkPageModified(level);
    }
    std::vector<int> levels;
};
IMPLEMENT_DYNCREATE(CRankLevelTickPane, CTickPaneWnd)

class RankWindows : public TickPaneFixture {
protected:
    void SetUp() override {
        TickPaneFixture::SetUp();
        QVSSetLoginInfo(28, "68", "8");
        QVSSetLoginInfo(28, "69", "9");
        // The status texts take the font manager's text font, as at start-up.
        g_pFontMgr->Init();
        // The stock manager names the ranked shares and makes their keys.
        ASSERT_TRUE(notify.CreateEx(0, AfxRegisterWndClass(0), "stocks", WS_OVERLAPPED, CRect(0, 0, 10, 10), nullptr, 0));
        ASSERT_NO_FATAL_FAILURE(sorvik::test::StartStockMgr(stocks, &notify, home.str().c_str()));
    }
    void TearDown() override {
        TearDownPane();
        if (stocks && g_pStockMgr == stocks) g_pStockMgr = nullptr;
        if (stocks) {
            stocks->Fini();
            delete stocks;
            stocks = nullptr;
        }
        if (notify.GetSafeHwnd()) notify.DestroyWindow();
        QVSSetLoginInfo(28, "", "8");
        QVSSetLoginInfo(28, "", "9");
        TickPaneFixture::TearDown();
    }
    CWnd notify;
    CStockMgr* stocks = nullptr;
    template <class W>
    W* Show(int kind, const char* symbol = "600000.SH", int layout = 2) {
        auto* w = dynamic_cast<W*>(ShowSubKind(symbol, kind, layout));
        if (w) Run(20);
        return w;
    }
    // Renders a window into a memory DC as the pane's picture does; the
    // top-left pixel is the background.
    static void RenderToMemory(CTickChildWnd* w) {
        CClientDC screen(w);
        CDC mem;
        CBitmap bitmap;
        CRect client;
        w->GetClientRect(&client);
        ASSERT_TRUE(mem.CreateCompatibleDC(&screen));
        ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, client.Width(), client.Height()));
        CBitmap* old = mem.SelectObject(&bitmap);
        w->DrawToDC(&mem, 1);
        EXPECT_EQ(mem.GetPixel(client.right - 1, 0), w->SchemeColor(20));
        mem.SelectObject(old);
    }
    // Clicks a button of the exchange strip as the user does.
    void Choose(CExchSelWnd& strip, int index) {
        strip.SendMessage(WM_COMMAND, CExchSelWnd::kFirstButton + static_cast<UINT>(index), 0);
        win32ui::PumpPendingMessages();
    }
};

// Both tables of the total orders hold the ranked Shanghai shares, largest
// first; the second exchange's button switches to Shenzhen's pseudo-symbols
// and keeps the choice in the pane's settings.
TEST_F(RankWindows, TotalOrdersFollowTheChosenExchange) {
    auto* w = Show<CTotalOrderRank>(CTotalOrderRank::kKind);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->GetStyle() & WS_VISIBLE);
    EXPECT_STREQ(w->GetSymbolIdAt(0), "01AB.SH");
    EXPECT_STREQ(w->GetSymbolIdAt(1), "01AA.SH");
    for (int side = 0; side < 2; ++side) {
        const auto& rows = w->GetRows(side);
        ASSERT_EQ(rows.size(), 10u);
        EXPECT_STREQ(rows[0].rank, "1");
        EXPECT_STREQ(rows[9].rank, "10");
        ASSERT_NE(rows[0].id, "--") << side;
        EXPECT_EQ(rows[0].id.Right(3), ".SH");
        EXPECT_NE(rows[0].name.Find('('), -1) << "name and code: " << rows[0].name.GetString();
        EXPECT_GE(rows[0].b, rows[1].b) << "ranked by lots";
        EXPECT_NE(CTotalOrderRank::CellText(rows[0], 62553), "--");
    }
    SavePanePicture("tick-rank-total-orders.png");

    CTickModeData* data = pane->GetTickModeData(1);
    Choose(w->Selector(), 1);
    Run(10);
    EXPECT_EQ(data->GetRankType(), 2);
    EXPECT_EQ(w->GetExchangeIndex(), 1);
    EXPECT_STREQ(w->GetSymbolIdAt(0), "01BB.SH");
    EXPECT_STREQ(w->GetSymbolIdAt(1), "01BA.SH");
    ASSERT_NE(w->GetRows(0)[0].id, "--");
    EXPECT_EQ(w->GetRows(0)[0].id.Right(3), ".SZ") << "Shenzhen shares keep their own suffix";
    EXPECT_NE(w->GetRows(0)[0].name, w->GetRows(0)[0].id) << "the symbol table knows the share";
    EXPECT_EQ(w->VBar().GetScrollPos(), 0);
    // Shown again, the strip follows the settings without a message.
    const std::pair<int, int> stored[] = {{1, 0}, {2, 1}, {1, 0}};
    for (const auto& [type, selection] : stored) {
        data->SetRankType(type);
        w->OnShowChild(TRUE);
        EXPECT_EQ(w->Selector().GetSelection(), selection) << type;
        EXPECT_EQ(w->GetExchangeIndex(), selection) << type;
        EXPECT_EQ(data->GetRankType(), selection + 1) << type;
    }
    EXPECT_STREQ(w->GetSymbolIdAt(0), "01AB.SH");
    // Clicking the checked button again still tells the window.
    Choose(w->Selector(), 0);
    EXPECT_EQ(data->GetRankType(), 1);
    EXPECT_EQ(w->GetExchangeIndex(), 0);
    // The pane's picture takes the window through its own rendering.
    RenderToMemory(w);
}

// The strip's buttons as the user clicks them: a new exchange is kept in
// the pane's settings and marks the page changed; the checked button clicked
// again still tells the window (same exchange) and gives the keyboard to the
// pane, without a page change.
TEST_F(RankWindows, TheStripKeepsTheChoiceInThePage) {
    paneClass = RUNTIME_CLASS(CRankLevelTickPane);
    auto* w = Show<CTotalOrderRank>(CTotalOrderRank::kKind);
    ASSERT_NE(w, nullptr);
    auto& levels = static_cast<CRankLevelTickPane*>(pane)->levels;
    const size_t before = levels.size();
    CTickModeData* data = pane->GetTickModeData(1);
    ASSERT_EQ(data->GetRankType(), 1);
    EXPECT_EQ(w->Selector().GetSelection(), 0) << "the first exchange comes up checked";
    struct Step {
        int button;
        int rankType, exchange;
        size_t changes;
    } steps[] = {{1, 2, 1, 1}, {1, 2, 1, 1}, {0, 1, 0, 2}, {0, 1, 0, 2}};
    for (const Step& step : steps) {
        w->SetFocus();
        Choose(w->Selector(), step.button);
        EXPECT_EQ(data->GetRankType(), step.rankType) << step.button;
        EXPECT_EQ(w->GetExchangeIndex(), step.exchange) << step.button;
        EXPECT_EQ(w->Selector().GetSelection(), step.exchange) << step.button;
        EXPECT_EQ(::GetFocus(), pane->GetSafeHwnd()) << "the keyboard goes to the pane";
        ASSERT_EQ(levels.size(), before + step.changes) << step.button;
        EXPECT_EQ(levels.back(), 2) << "a settings change";
    }
}

// The name under the mouse is the hovered row; a right click on it opens
// the share's symbol menu with adding to a list, which acts on that share.
TEST_F(RankWindows, TheHoveredNameOpensItsSymbolMenu) {
    auto* w = Show<CTotalOrderRank>(CTotalOrderRank::kKind);
    ASSERT_NE(w, nullptr);
    w->UpdateWindow();
    const CRect names = w->GetHitRect(1);
    ASSERT_FALSE(names.IsRectEmpty());
    CPoint third(names.left + 3, names.top + 2 * w->GetRowHeight() + 2);
    EXPECT_EQ(w->HitTest(third), 12);
    CPoint screen = third;
    w->ClientToScreen(&screen);
    ::SetCursorPos(screen.x, screen.y);
    w->SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(w->GetSafeHwnd()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    ASSERT_EQ(w->GetHoveredRow(), 12);
    std::vector<UINT> ids;
    xtpkit::SetPopupBarResponder([&ids](CXTPPopupBar* bar) {
        for (int i = 0; i < bar->GetControlCount(); ++i) ids.push_back(static_cast<UINT>(bar->GetControl(i)->GetID()));
        return static_cast<int>(tickrank::kCmdAddToList);
    });
    int dialogs = 0;
    win32ui::SetDialogResponder([&dialogs](const win32ui::DialogEvent& e) {
        ++dialogs;
        win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
    });
    w->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(w->GetSafeHwnd()), MAKELPARAM(screen.x, screen.y));
    xtpkit::SetPopupBarResponder(nullptr);
    win32ui::SetDialogResponder(nullptr);
    EXPECT_NE(std::find(ids.begin(), ids.end(), tickrank::kCmdAddToList), ids.end());
    EXPECT_STREQ(pane->GetMenuSymbol(), w->GetRows(1)[2].id);
    EXPECT_EQ(dialogs, 1) << "adding to a list asks for the list";
    // Off the names nothing is hovered and a right click opens no menu.
    CPoint off(names.right + 2, third.y);
    w->ClientToScreen(&off);
    ::SetCursorPos(off.x, off.y);
    w->SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(w->GetSafeHwnd()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(w->GetHoveredRow(), -1);
}

// A narrow window stacks the two tables and offers both scroll bars; the
// cells never get less than four pixels of extra width.
TEST_F(RankWindows, NarrowWindowsStackTheTables) {
    auto* w = Show<CTotalOrderRank>(CTotalOrderRank::kKind);
    ASSERT_NE(w, nullptr);
    struct Case {
        int width, height, mode;
    } cases[] = {{900, 500, 0}, {260, 300, 1}};
    for (const Case& c : cases) {
        w->MoveWindow(0, 0, c.width, c.height, TRUE);
        w->UpdateWindow();
        EXPECT_EQ(w->GetLayoutMode(), c.mode) << c.width;
        EXPECT_GE(w->GetExtra(), 4);
    }
    EXPECT_TRUE(w->IsVBarShown());
    EXPECT_TRUE(w->IsHBarShown());
    // Keys scroll: down a row, right a pixel; a line left from the bar stays.
    w->SendMessage(WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(w->VBar().GetScrollPos(), 1);
    w->SendMessage(WM_KEYDOWN, VK_RIGHT, 0);
    EXPECT_EQ(w->HBar().GetScrollPos(), 1);
    w->SendMessage(WM_HSCROLL, SB_LINERIGHT, 0);
    EXPECT_EQ(w->HBar().GetScrollPos(), 1);
    if (const char* dir = std::getenv("SORVIK_PICS"); dir && *dir) {
        w->SendMessage(WM_HSCROLL, SB_LEFT, 0);
        w->SendMessage(WM_VSCROLL, SB_LINEUP, 0);
        EXPECT_TRUE(win32ui::RenderWindowToPng(w->m_hWnd, (std::string(dir) + "/tick-rank-stacked.png").c_str()));
        w->SendMessage(WM_HSCROLL, SB_RIGHT, 0);
    }
    // The page picture holds both bars at their places: their arrows are
    // drawn there, not the window's background.
    {
        CClientDC screen(w);
        CDC mem;
        CBitmap bitmap;
        CRect client;
        w->GetClientRect(&client);
        ASSERT_TRUE(mem.CreateCompatibleDC(&screen));
        ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, client.Width(), client.Height()));
        CBitmap* old = mem.SelectObject(&bitmap);
        w->DrawToDC(&mem, 1);
        for (CFlatScrollbar* bar : {&w->VBar(), &w->HBar()}) {
            CRect r;
            bar->GetWindowRect(&r);
            w->ScreenToClient(&r);
            int drawn = 0;
            for (int x = r.left; x < r.right; ++x)
                for (int y = r.top; y < r.bottom; ++y) drawn += mem.GetPixel(x, y) != w->SchemeColor(20);
            EXPECT_GT(drawn, r.Width() * r.Height() / 10) << (bar == &w->VBar() ? "vertical" : "horizontal");
        }
        mem.SelectObject(old);
    }
    // The exchange switch scrolls both bars back.
    w->SendMessage(tickrank::kMsgExchangeChosen, 1, 0);
    EXPECT_EQ(w->VBar().GetScrollPos(), 0);
    EXPECT_EQ(w->HBar().GetScrollPos(), 0);
}

// A click on an industry unfolds its members under it, a second click folds
// it; another exchange starts with nothing unfolded.
TEST_F(RankWindows, IndustriesUnfoldTheirMembers) {
    auto* w = Show<CTransIndustryRank>(CTransIndustryRank::kKind);
    ASSERT_NE(w, nullptr);
    const auto& rows = w->GetRows();
    ASSERT_EQ(rows.size(), 3u) << "three industries on each exchange";
    for (const IndustryRankRow& row : rows) {
        EXPECT_NE(row.name, "--") << "named by the information table: " << row.code.GetString();
        EXPECT_EQ(row.members.size(), 3u);
    }
    EXPECT_GE(rows[0].value, rows[1].value);
    w->UpdateWindow();
    const CRect industries = w->GetHitRect(0);
    ASSERT_FALSE(industries.IsRectEmpty());
    const int h = w->GetRowHeight();
    const CPoint second(industries.left + 4, industries.top + h + h / 2);
    w->SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(second.x, second.y));
    EXPECT_EQ(w->GetUnfolded(), 1);
    w->UpdateWindow();
    const CRect members = w->GetMemberRect();
    ASSERT_FALSE(members.IsRectEmpty());
    EXPECT_EQ(members.Height(), 3 * h);
    EXPECT_EQ(w->HitTest(CPoint(members.left + 2, members.top + 1), 1), 0);
    EXPECT_EQ(w->HitTest(CPoint(members.left + 2, members.bottom + h / 2), 0), 2) << "the industry below the members";
    const IndustryMemberRow& member = rows[1].members[0];
    EXPECT_NE(member.name.Find('('), -1) << member.name.GetString();
    EXPECT_EQ(member.id.Right(3), ".SH");
    SavePanePicture("tick-rank-industries.png");
    RenderToMemory(w);
    // A double click does not fold.
    w->SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(second.x, second.y));
    EXPECT_EQ(w->GetUnfolded(), 1);
    w->SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(second.x, second.y));
    EXPECT_EQ(w->GetUnfolded(), -1);
    w->SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(second.x, second.y));
    EXPECT_EQ(w->GetUnfolded(), 1);
    w->SendMessage(tickrank::kMsgExchangeChosen, 1, 0);
    EXPECT_EQ(w->GetUnfolded(), -1);
    ASSERT_FALSE(w->GetRows().empty());
    EXPECT_EQ(w->GetRows()[0].members[0].id.Right(3), ".SZ");
    w->SendMessage(tickrank::kMsgExchangeChosen, 0, 0);
    EXPECT_EQ(w->GetUnfolded(), -1) << "leaving an exchange folds it";
}

// The unfolded industry follows its code when a refresh ranks it elsewhere.
TEST_F(RankWindows, TheUnfoldedIndustryFollowsItsCode) {
    auto* w = Show<CTransIndustryRank>(CTransIndustryRank::kKind);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->GetRows().size(), 3u);
    w->UpdateWindow();
    const CRect industries = w->GetHitRect(0);
    const CPoint first(industries.left + 4, industries.top + w->GetRowHeight() / 2);
    w->SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(first.x, first.y));
    ASSERT_EQ(w->GetUnfolded(), 0);
    const CString code = w->GetRows()[0].code;
    // The server's next ranking puts the first industry third.
    auto* series = const_cast<qv::TickSeries*>(w->GetKey()->GetData()->Ticks(TICK_TRADE));
    ASSERT_NE(series, nullptr);
    const int column = series->Column(1);
    ASSERT_TRUE(series->IsText(column));
    const std::string a = series->Text(0, column), c = series->Text(2, column);
    series->SetText(0, column, c);
    series->SetText(2, column, a);
    w->BuildRows();
    EXPECT_EQ(w->GetUnfolded(), 2);
    EXPECT_STREQ(w->GetRows()[2].code, code);
    series->SetText(0, column, a);
    series->SetText(2, column, c);
}

// The cancel rankings read their own pseudo-symbols: the single ranking its
// time and price columns, the accumulated one the lots alone.
TEST_F(RankWindows, CancelRankingsShowTheirColumns) {
    struct Case {
        int kind;
        const char* ids[4];
        size_t columns;
        const char* picture;
    } cases[] = {
        {CSingleOrderCancelRank::kKind, {"03AB.SH", "03AA.SH", "03BB.SH", "03BA.SH"}, 5, "tick-rank-single-cancel.png"},
        {CAccOrderCancelRank::kKind, {"04AB.SH", "04AA.SH", "04BB.SH", "04BA.SH"}, 3, "tick-rank-acc-cancel.png"},
    };
    for (const Case& c : cases) {
        auto* w = Show<COrderCancelRankWnd>(c.kind);
        ASSERT_NE(w, nullptr) << c.kind;
        Run(20);
        EXPECT_STREQ(w->GetSymbolIdAt(0), c.ids[0]);
        EXPECT_STREQ(w->GetSymbolIdAt(1), c.ids[1]);
        ASSERT_GE(w->GetRows(0).size(), 1u) << c.kind;
        bool missing = true;
        const CString name = w->CellText(0, 0, COrderCancelRankWnd::kColName, &missing);
        EXPECT_FALSE(missing);
        EXPECT_NE(name.Find('('), -1) << name.GetString();
        EXPECT_NE(w->CellText(0, 0, COrderCancelRankWnd::kColValue, nullptr), "--");
        if (c.columns == 5) {
            EXPECT_EQ(w->CellText(0, 0, COrderCancelRankWnd::kColTime, nullptr).GetLength(), 8);
            const CString price = w->CellText(0, 0, COrderCancelRankWnd::kColPrice, nullptr);
            EXPECT_NE(price.Find('.'), -1) << price.GetString();
        }
        // Rows past the server's show the rank and "--".
        EXPECT_STREQ(w->CellText(1, 9, COrderCancelRankWnd::kColRank, nullptr), "10");
        EXPECT_GT(w->GetWidths()[1], 0);
        SavePanePicture(c.picture);
        RenderToMemory(w);
        w->SendMessage(tickrank::kMsgExchangeChosen, 1, 0);
        EXPECT_STREQ(w->GetSymbolIdAt(0), c.ids[2]);
        EXPECT_STREQ(w->GetSymbolIdAt(1), c.ids[3]);
        Run(10);
        ASSERT_GE(w->GetRows(0).size(), 1u);
        TearDownPane();
    }
}

// The hit test knows the name column of the ten rows of each side.
TEST_F(RankWindows, TheNameUnderTheMouseIsTheHoveredRow) {
    auto* w = Show<COrderCancelRankWnd>(CAccOrderCancelRank::kKind);
    ASSERT_NE(w, nullptr);
    w->UpdateWindow();
    const CRect names = w->GetNameArea(1);
    ASSERT_FALSE(names.IsRectEmpty());
    const CPoint third(names.left + 2, names.top + 2 * w->GetLine() + 2);
    EXPECT_EQ(w->HitTestName(third), 12);
    EXPECT_EQ(w->HitTestName(CPoint(names.right + 1, third.y)), -1) << "off the name column";
    EXPECT_EQ(w->HitTestName(CPoint(names.left + 2, 5)), -1) << "the strip above the tables";
}

// Offered on Shanghai and Shenzhen symbols to a user with the exchange's
// data level only.
TEST_F(RankWindows, OfferedOnMainlandSymbolsWithTheRight) {
    struct Case {
        const char* symbol;
        const char* level8;
        const char* level9;
        bool offered;
    } cases[] = {{"600000.SH", "68", "69", true}, {"000002.SZ", "68", "69", true}, {"2330.TW", "68", "69", false},
                 {"600000.SH", "", "69", false}, {"000002.SZ", "68", "", false}, {"000002.SZ", "68", "68", false}};
    for (const int kind : {CTotalOrderRank::kKind, CTransIndustryRank::kKind, CSingleOrderCancelRank::kKind,
                           CAccOrderCancelRank::kKind}) {
        for (const Case& c : cases) {
            QVSSetLoginInfo(28, c.level8, "8");
            QVSSetLoginInfo(28, c.level9, "9");
            CTickChildWnd* child = ShowSubKind(c.symbol, kind);
            EXPECT_EQ(child != nullptr, c.offered) << kind << " " << c.symbol << " " << c.level8 << c.level9;
            TearDownPane();
        }
    }
}

// The sub-mode list of the pane's menu offers the rankings on a Shanghai
// share, and choosing one shows it.
TEST_F(RankWindows, ThePaneMenuOffersTheRankings) {
    ASSERT_NE(ShowSubKind("600000.SH", CTotalOrderRank::kKind), nullptr);
    CTickModeData* data = pane->GetTickModeData(1);
    CUIntArray kinds;
    for (UINT k : {3u, 50u, 51u, 52u, 53u, 54u, 55u, 56u}) kinds.Add(k);
    data->SetRotatePaneIDs(kinds);
    pane->UpdateTabCtrl();
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(7510));
    CMenu* popup = menu.GetSubMenu(0);
    ASSERT_NE(popup, nullptr);
    pane->PrepareContextMenu(popup);
    CMenu* list = popup->GetSubMenu(2);
    ASSERT_NE(list, nullptr);
    std::vector<UINT> ids;
    for (int i = 0; i < list->GetMenuItemCount(); ++i) ids.push_back(list->GetMenuItemID(i));
    for (UINT id : {7565u, 7566u, 7567u, 7568u, 7569u, 7570u, 7571u})
        EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
    pane->SendMessage(WM_COMMAND, 7568, 0);
    CTickChildWnd* shown = pane->GetChild(CSingleOrderCancelRank::kKind);
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->GetSafeHwnd() && (shown->GetStyle() & WS_VISIBLE));
}

// The settings sheet's rotation page offers the four by their tab texts, in
// both editions; a ranking on a Shenzhen share page in the simplified one.
TEST_F(RankWindows, TheRotationPageOffersThemInBothEditions) {
    const std::vector<int> kinds = tickmodesheet::RotationKinds(false);
    const std::pair<int, const char*> texts[] = {
        {51, "委託總量排行"}, {52, "類股成交排行"}, {53, "單筆刪單排行"}, {54, "累計刪單排行"}};
    for (const auto& [kind, text] : texts) {
        EXPECT_NE(std::find(kinds.begin(), kinds.end(), kind), kinds.end()) << kind;
        EXPECT_STREQ(tickmodesheet::KindText(kind), text);
    }
    struct Simplified {
        Simplified() { sorvik::res::SelectEdition(sorvik::res::Edition::Simplified); }
        ~Simplified() { sorvik::res::SelectEdition(sorvik::res::Edition::Traditional); }
    } simplified;
    EXPECT_STREQ(tickmodesheet::KindText(51), "委托总量排行");
    EXPECT_STREQ(tickmodesheet::KindText(52), "行业成交排行");
    auto* w = Show<CTotalOrderRank>(CTotalOrderRank::kKind, "000002.SZ");
    ASSERT_NE(w, nullptr);
    SavePanePicture("tick-rank-total-orders-cn.png");
    TearDownPane();
    auto* s = Show<COrderCancelRankWnd>(CSingleOrderCancelRank::kKind, "000002.SZ");
    ASSERT_NE(s, nullptr);
    SavePanePicture("tick-rank-single-cancel-cn.png");
    TearDownPane();
    auto* i = Show<CTransIndustryRank>(CTransIndustryRank::kKind, "000002.SZ");
    ASSERT_NE(i, nullptr);
    i->UpdateWindow();
    const CRect industries = i->GetHitRect(0);
    i->SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(industries.left + 4, industries.top + 2));
    SavePanePicture("tick-rank-industries-cn.png");
}

// The base lays out by the widths its columns need: 5 columns of 40 pixels
// a side need 440 side by side; narrower stacks them; the extra width never
// drops below 4 and the horizontal bar takes over; scrolling stops at the
// last page.
TEST_F(RankWindows, TheBaseLaysOutByTheWidthsItsColumnsNeed) {
    paneClass = RUNTIME_CLASS(CFixedRankPane);
    auto* w = Show<CFixedWidthRank>(CTotalOrderRank::kKind);
    ASSERT_NE(w, nullptr);
    const int h = w->GetRowHeight();
    ASSERT_GT(h, 0);
    EXPECT_EQ(w->GetWidths()[0], 40);
    EXPECT_EQ(w->GetWidths()[5], 0);
    const int tall = 30 + 14 * h;   // 14 rows fit, more than side by side needs
    struct Case {
        int width, mode, extra;
        bool hBar;
    } cases[] = {{300, 1, 16, false}, {460, 0, 6, false}, {700, 0, 30, false}, {150, 1, 4, true}};
    for (const Case& c : cases) {
        w->MoveWindow(0, 0, c.width, tall, TRUE);
        EXPECT_EQ(w->GetLayoutMode(), c.mode) << c.width;
        EXPECT_EQ(w->GetExtra(), c.extra) << c.width;
        EXPECT_EQ(w->IsHBarShown(), c.hBar) << c.width;
    }
    // Stacked and short: the rows scroll a page at a time up to the last page.
    w->MoveWindow(0, 0, 300, 30 + 8 * h, TRUE);
    ASSERT_TRUE(w->IsVBarShown());
    for (int i = 0; i < 10; ++i) w->SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    ASSERT_TRUE(w->VBar().GetScrollInfo(&info));
    EXPECT_EQ(info.nMax, 10 + 10 + 3);
    EXPECT_EQ(info.nPos, info.nMax - static_cast<int>(info.nPage) + 1);
    // Without columns every column gets the least extra.
    w->SetColumnCount(0);
    EXPECT_EQ(w->GetColumnExtra(500), 4);
}

// The cancel rankings as the user meets them: grouped values, a side the
// server sends nothing for, the name under the mouse underlined, the stacked
// tables scrolled back by another exchange, and no menu where the frame
// offers no symbol menu.
TEST_F(RankWindows, CancelRankingsFollowTheirRules) {
    auto* w = Show<COrderCancelRankWnd>(CSingleOrderCancelRank::kKind);
    ASSERT_NE(w, nullptr);
    ASSERT_GE(w->GetRows(0).size(), 1u);
    // Field 51 is read as text and grouped in threes.
    const std::regex grouped("-?[0-9]{1,3}(,[0-9]{3})*(\\.[0-9]+)?");
    for (size_t r = 0; r < std::min<size_t>(w->GetRows(0).size(), 10); ++r) {
        const CString v = w->CellText(0, static_cast<int>(r), COrderCancelRankWnd::kColValue, nullptr);
        EXPECT_TRUE(std::regex_match(v.GetString(), grouped)) << v.GetString();
    }
    // The mouse over the third name of side 1 makes that row the hovered one.
    w->UpdateWindow();
    const CRect names = w->GetNameArea(1);
    ASSERT_FALSE(names.IsRectEmpty());
    CPoint screen(names.left + 3, names.top + 2 * w->GetLine() + 3);
    w->ClientToScreen(&screen);
    ::SetCursorPos(screen.x, screen.y);
    w->SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(w->GetSafeHwnd()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(w->GetHoveredRow(), 12);
    SavePanePicture("tick-rank-single-cancel-hover.png");
    // No symbol menu from the frame: a right click shows nothing.
    int popups = 0;
    xtpkit::SetPopupBarResponder([&popups](CXTPPopupBar*) {
        ++popups;
        return 0;
    });
    w->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(w->GetSafeHwnd()), MAKELPARAM(screen.x, screen.y));
    xtpkit::SetPopupBarResponder(nullptr);
    EXPECT_EQ(popups, 0);
    CPoint off(names.right + 3, names.top + 3);
    w->ClientToScreen(&off);
    ::SetCursorPos(off.x, off.y);
    w->SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(w->GetSafeHwnd()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(w->GetHoveredRow(), -1);

    // A side the server sends no rows for shows its ranks and "--".
    auto* ticks = const_cast<qv::SymbolData*>(w->GetKey(1)->GetData())->Ticks(TICK_TRADE);
    ASSERT_NE(ticks, nullptr);
    ticks->Clear();
    w->BuildRows();
    EXPECT_TRUE(w->GetRows(1).empty());
    for (const int id : {COrderCancelRankWnd::kColName, COrderCancelRankWnd::kColTime, COrderCancelRankWnd::kColValue,
                         COrderCancelRankWnd::kColPrice}) {
        bool missing = false;
        EXPECT_STREQ(w->CellText(1, 0, id, &missing), "--") << id;
        EXPECT_TRUE(missing) << id;
    }
    EXPECT_STREQ(w->CellText(1, 3, COrderCancelRankWnd::kColRank, nullptr), "4");
    SavePanePicture("tick-rank-single-cancel-empty-side.png");

    // Narrow and short: stacked, 24 lines to scroll; another exchange
    // scrolls both bars back.
    w->MoveWindow(0, 0, 260, 300, TRUE);
    EXPECT_EQ(w->GetLayoutMode(), 1);
    ASSERT_TRUE(w->IsVBarShown());
    ASSERT_TRUE(w->IsHBarShown());
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    ASSERT_TRUE(w->VBar().GetScrollInfo(&info));
    EXPECT_EQ(info.nMax, 23);
    w->SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    w->SendMessage(WM_HSCROLL, SB_RIGHT, 0);
    EXPECT_EQ(w->VBar().GetScrollPos(), 1);
    EXPECT_EQ(w->HBar().GetScrollPos(), 1);
    w->SendMessage(WM_HSCROLL, SB_LINERIGHT, 0);
    EXPECT_EQ(w->HBar().GetScrollPos(), 1) << "a line right from the bar stays";
    if (const char* dir = std::getenv("SORVIK_PICS"); dir && *dir)
        EXPECT_TRUE(win32ui::RenderWindowToPng(w->m_hWnd, (std::string(dir) + "/tick-rank-single-cancel-stacked.png").c_str()));
    w->SendMessage(tickrank::kMsgExchangeChosen, 1, 0);
    EXPECT_STREQ(w->GetSymbolIdAt(0), "03BB.SH");
    EXPECT_EQ(w->VBar().GetScrollPos(), 0);
    EXPECT_EQ(w->HBar().GetScrollPos(), 0);
}

} // namespace
} // namespace ticktest
