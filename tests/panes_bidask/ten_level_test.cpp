// The extended best bid/ask window's ten-level ladder and columns, its
// exchange right, its own kind of the tick pane, and the scroll bar of the
// five-level window.
#include "tick_pane_fixture.h"
#include "panes/tick/pane/tickmodesheet.h"
#include "win32/wndtest.h"
#include "panes/tick/quote/tickbestbuysell.h"
#include "qvs/qvsapi.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace ticktest {

// Ten levels over a book the test writes, drawn as if the exchange granted
// them.
class CScriptedTenLevelWnd : public CTickBestBuySellExWnd {
    DECLARE_DYNCREATE(CScriptedTenLevelWnd)
public:
    // Any symbol gets mode 3 without the exchange right being consulted; only a null key is
    // refused, with mode 0.
    BOOL GetTableMode(CStockKey* key, int& mode) override {
        mode = key ? 3 : 0;
        return key != nullptr;
    }
    int ReadField(int field) override {
        auto it = book.find(field);
        return it == book.end() ? kMissing : it->second;
    }
    int ReadFieldString(int field, CString& text) override {
        const int v = ReadField(field);
        if (v == kMissing) text = "--";
        else if (IsPrice(field)) text.Format("%.2f", v / 100.0);
        else text.Format("%d", v);
        return v;
    }
    // Fields shown with two decimals: levels 1 to 5 at 17 and 27 upwards, levels 6 to 10 at 231
    // and 241 upwards, and 6, 251 and 252. Everything else is printed as a whole number, so 57800
    // in field 251 reads "578.00" but 5500 in field 259 reads "5500".
    static bool IsPrice(int f) {
        return (f >= 17 && f <= 21) || (f >= 27 && f <= 31) || (f >= 231 && f <= 235) || (f >= 241 && f <= 245) ||
               f == 6 || f == 251 || f == 252;
    }
    void FillBook() {
        book[6] = 58000;
        for (int level = 1; level <= 10; ++level) {
            // The field numbers jump after level 5: bid level 5 is 21 and level 6 is 231, ask
            // level 5 is 31 and level 6 is 241. The volume lies five above its price in both
            // ranges, so bid level 6 has it in 236.
            const int bidPrice = level <= 5 ? 16 + level : 225 + level;
            const int askPrice = level <= 5 ? 26 + level : 235 + level;
            // Bids fall from 58000 to 57100 and asks rise from 58100 to 59000 over the ten levels.
            book[bidPrice] = 58000 - 100 * (level - 1);
            book[askPrice] = 58100 + 100 * (level - 1);
            book[bidPrice + 5] = 10 * level;
            book[askPrice + 5] = 7 * level;
        }
        book[251] = 57800;   // equal to bid level 3
        book[252] = 60000;   // far above ask level 10
        // These are not the sums of the volumes above, which are 550 and 385. A window that added
        // up the levels instead of reading the field would show another number.
        book[259] = 5500;
        book[260] = 3850;
    }
    std::map<int, int> book;
};
IMPLEMENT_DYNCREATE(CScriptedTenLevelWnd, CTickBestBuySellExWnd)

class CScriptedTenLevelPane : public CTickPaneWnd {
    DECLARE_DYNCREATE(CScriptedTenLevelPane)
public:
    CRuntimeClass* GetChildClass(int kind) override {
        return kind == 30 ? RUNTIME_CLASS(CScriptedTenLevelWnd) : CTickPaneWnd::GetChildClass(kind);
    }
};
IMPLEMENT_DYNCREATE(CScriptedTenLevelPane, CTickPaneWnd)

// The extended window itself as kind 30, offered for every symbol (as its
// own kind it is offered only where the ten levels show).
class CAnyBookExWnd : public CTickBestBuySellExWnd {
    DECLARE_DYNCREATE(CAnyBookExWnd)
public:
    // Only the availability check is lifted. GetTableMode is left as it is, so the window still
    // picks its layout by symbol, which is what the tests of this class look at.
    BOOL IsAvailable() override { return TRUE; }
};
IMPLEMENT_DYNCREATE(CAnyBookExWnd, CTickBestBuySellExWnd)

class CExtendedBookPane : public CTickPaneWnd {
    DECLARE_DYNCREATE(CExtendedBookPane)
public:
    // Puts the extended window in the place of kind 30, so the shared Open below can reach it the
    // same way as the five-level one.
    CRuntimeClass* GetChildClass(int kind) override {
        return kind == 30 ? RUNTIME_CLASS(CAnyBookExWnd) : CTickPaneWnd::GetChildClass(kind);
    }
};
IMPLEMENT_DYNCREATE(CExtendedBookPane, CTickPaneWnd)

namespace {

class TenLevelWindow : public TickPaneFixture {
protected:
    // W must fit the class that paneClass makes for kind 30; otherwise the cast gives null and the
    // caller's assertion stops the test.
    template <class W>
    W* Open(const char* symbol, int width = 900, int height = 700) {
        if (!MakePane(symbol, 4, false, width, height)) return nullptr;
        CUIntArray ids;
        ids.Add(3);
        ids.Add(30);
        pane->GetTickModeData(1)->SetRotatePaneIDs(ids);
        pane->RebuildSubModeList();
        if (!pane->SetSubMode(30)) return nullptr;
        return dynamic_cast<W*>(pane->GetChild(30));
    }
    // Fills the window's list of painted cells without needing a WM_PAINT; call it after every
    // change of size, layout or scroll position, before reading positions.
    static void Paint(CTickChildWnd* child) {
        CClientDC screen(child);
        CRect client;
        child->GetClientRect(&client);
        CDC dc;
        dc.CreateCompatibleDC(&screen);
        CBitmap bitmap;
        bitmap.CreateCompatibleBitmap(&screen, std::max(1, client.Width()), std::max(1, client.Height()));
        CBitmap* old = dc.SelectObject(&bitmap);
        child->DrawToDC(&dc, 1);
        // Put back before the locals go out of scope, because a bitmap still selected into a DC
        // cannot be deleted.
        dc.SelectObject(old);
    }
    // Returns a copy, so a position taken before a repaint can still be compared afterwards. An
    // unpainted field fails the test and gives an empty rectangle.
    static CRect Rect(CTickBestBuySellWnd* w, int field) {
        const auto* c = w->FindPaintedCell(field);
        EXPECT_NE(c, nullptr) << "field " << field << " was not painted";
        return c ? c->rect : CRect();
    }
};

TEST_F(TenLevelWindow, LadderStacksTotalsAsksAndBidsAndColumnsSplitTheSides) {
    paneClass = RUNTIME_CLASS(CScriptedTenLevelPane);
    auto* book = Open<CScriptedTenLevelWnd>("2330.TW");
    ASSERT_NE(book, nullptr);
    book->FillBook();
    // The book was empty when the pane opened the window, so it is shown again once the levels are
    // in place.
    book->OnShowChild(TRUE);
    Paint(book);
    ASSERT_EQ(book->GetCurrentLayout(), 3);
    int top = -1;
    // From top to bottom: field 252, asks 10 to 6 (245 to 241), asks 5 to 1 (31 to 27), bids 1 to
    // 5 (17 to 21), bids 6 to 10 (231 to 235), then 251. The strict comparison catches a wrong
    // order where the field numbers jump.
    for (int f : {252, 245, 244, 243, 242, 241, 31, 30, 29, 28, 27, 17, 18, 19, 20, 21, 231, 232, 233, 234, 235, 251}) {
        const CRect r = Rect(book, f);
        EXPECT_GT(r.top, top) << f;
        top = r.top;
    }
    // A level's volume on its row, right of its price; totals on their band.
    EXPECT_EQ(Rect(book, 236).top, Rect(book, 231).top);
    EXPECT_GT(Rect(book, 236).left, Rect(book, 231).right);
    // Field 251 holds 57800, the same price as bid level 3 (58000 - 200).
    EXPECT_EQ(book->FindPaintedCell(251)->backEntry, 399);
    EXPECT_EQ(book->FindPaintedCell(259)->text, "5500");
    // Field 241 is ask level 6 at 58100 + 500 = 58600, over the reference of 58000; field 232 is
    // bid level 7 at 58000 - 600 = 57400, under it.
    EXPECT_EQ(book->FindPaintedCell(241)->textEntry, 28) << "above the reference: red";
    EXPECT_EQ(book->FindPaintedCell(232)->textEntry, 29) << "below: green";
    if (const char* dir = std::getenv("SORVIK_PICS"); dir && *dir) {
        std::filesystem::create_directories(dir);
        win32ui::RenderWindowToPng(pane->m_hWnd, (std::string(dir) + "/bidask-ten-ladder.png").c_str());
    }

    book->SendMessage(WM_COMMAND, MAKEWPARAM(CTickBestBuySellExWnd::kLayoutButtonId, BN_CLICKED), 0);
    ASSERT_EQ(book->GetCurrentLayout(), 4);
    Paint(book);
    CRect client;
    book->GetClientRect(&client);
    for (int level = 0; level < 5; ++level) {
        EXPECT_EQ(Rect(book, 17 + level).top, Rect(book, 27 + level).top);
        // Both comparisons are strict, so neither price column may touch or cross the middle of
        // the window.
        EXPECT_LT(Rect(book, 17 + level).right, client.Width() / 2);
        EXPECT_GT(Rect(book, 27 + level).left, client.Width() / 2);
    }
    EXPECT_EQ(Rect(book, 251).top, Rect(book, 252).top) << "the totals head both sides";
}

TEST_F(TenLevelWindow, OtherSymbolsGetTheFiveLevelTablesWithoutButton) {
    paneClass = RUNTIME_CLASS(CExtendedBookPane);
    struct Case {
        const char* symbol;
        int layout;
    } cases[] = {{"2330.TW", 1}, {"0700.HK", 2}};
    for (const Case& c : cases) {
        auto* book = Open<CTickBestBuySellExWnd>(c.symbol);
        ASSERT_NE(book, nullptr) << c.symbol;
        Run(2);
        EXPECT_EQ(book->GetCurrentLayout(), c.layout) << c.symbol;
        EXPECT_FALSE(book->GetLayoutButton().GetStyle() & WS_VISIBLE) << c.symbol;
        EXPECT_FALSE(book->GetScrollBar().GetStyle() & WS_VISIBLE) << c.symbol;
        // Wide: volume bars beside the volumes; narrow: the four text columns.
        for (int width : {600, 160}) {
            book->MoveWindow(0, 0, width, 300, FALSE);
            Paint(book);
            EXPECT_EQ(book->GetLastColumns(), width == 600 ? 6 : 4) << c.symbol << " " << width;
            EXPECT_EQ(Rect(book, 106).top, Rect(book, 107).top);
            EXPECT_GT(Rect(book, 17).top, Rect(book, 106).top);
            EXPECT_LT(Rect(book, 17).right, Rect(book, 27).left);
        }
        // Open makes a new pane for each symbol, so the current one is taken down before the next
        // round.
        TearDownPane();
    }
}

TEST_F(TenLevelWindow, TenLevelsNeedTheExchangeRight) {
    struct Case {
        const char* key;
        const char* value;
        int exchange;
        BOOL granted;
    } cases[] = {{"8", "68", 8, TRUE}, {"9", "69", 9, TRUE}, {"9", "68", 9, FALSE}, {"8", "", 8, FALSE},
                 {"7", "68", 7, FALSE}};
    for (const Case& c : cases) {
        QVSSetLoginInfo(28, c.value, c.key);
        EXPECT_EQ(CTickBestBuySellExWnd::HasExchangeQuoteRight(c.exchange), c.granted) << c.exchange << " " << c.value;
        // The login entry outlives the call, so it is emptied to keep one case from granting the
        // right to the next or to another test.
        QVSSetLoginInfo(28, "", c.key);
    }
}

TEST_F(TenLevelWindow, TheScrollBarIsDisabledWhenEveryRowFits) {
    auto* book = Open<CTickBestBuySellExWnd2>("2330.TW");
    ASSERT_NE(book, nullptr);
    struct Case {
        int qdt, height;
        bool enabled;
    } cases[] = {{3, 600, false}, {3, 120, true}, {4, 300, false}, {4, 60, true}};
    for (const Case& c : cases) {
        pane->GetTickModeData(1)->SetBestBuySellQdtType(c.qdt);
        book->MoveWindow(0, 0, 400, c.height, FALSE);
        book->OnShowChild(TRUE);
        CFlatScrollbar& bar = book->GetScrollBar();
        // When all rows fit, the bar is disabled but stays visible, unlike the layouts without
        // scrolling, where it is hidden.
        EXPECT_TRUE(bar.GetStyle() & WS_VISIBLE);
        // IsWindowEnabled returns a BOOL, which may be any nonzero number; comparing with FALSE
        // turns it into a bool that can be matched with the expected one.
        EXPECT_EQ(bar.IsWindowEnabled() != FALSE, c.enabled) << c.qdt << " " << c.height;
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_ALL;
        bar.GetScrollInfo(&info);
        // The table has a heading row and five levels, six rows in all, hence positions 0 to 5.
        // The ladder's range ends at 12, and a disabled bar has an empty range.
        EXPECT_EQ(info.nMax, c.enabled ? (c.qdt == 3 ? 12 : 5) : 0);
        if (c.enabled) {
            // A line down moves the rows up by one.
            Paint(book);
            const int before = book->FindPaintedCell(c.qdt == 3 ? 107 : 22)->rect.top;
            book->SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
            EXPECT_EQ(bar.GetScrollPos(), 1);
            Paint(book);
            const auto* after = book->FindPaintedCell(c.qdt == 3 ? 107 : 22);
            // The scrolled row may have left the window and then has no painted cell, so a null
            // result is accepted here.
            if (after) {
                EXPECT_LT(after->rect.top, before);
            }
        }
    }
}

// The ten levels have a kind of their own in the pane's rotation list,
// offered where the exchange grants them: a Shanghai-listed Hong Kong share
// with the right shows the ten-level ladder, then the columns from its
// button; without the right the kind is not offered.
TEST_F(TenLevelWindow, TheTenLevelKindIsOfferedWithTheRight) {
    // The right is not yet set at this point: the kind belongs to the general list in any case,
    // and whether it is offered is decided later for the symbol.
    const std::vector<int> kinds = tickmodesheet::RotationKinds(false);
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), CTickBestBuySellExWnd::kKind), kinds.end());
    EXPECT_STREQ(tickmodesheet::KindText(CTickBestBuySellExWnd::kKind), "十檔報價");
    // Grants the right for its lifetime. A failed ASSERT returns from the test at once, and the
    // destructor still withdraws the right, so later tests do not inherit it.
    struct Right {
        Right() { QVSSetLoginInfo(28, "68", "8"); }
        ~Right() { QVSSetLoginInfo(28, "", "8"); }
    };
    {
        Right right;
        auto* book = dynamic_cast<CTickBestBuySellExWnd*>(ShowSubKind("00700.SH", CTickBestBuySellExWnd::kKind, 4));
        ASSERT_NE(book, nullptr);
        // The cast above would also accept a class derived from the extended window, so this one
        // rules out the five-level window.
        EXPECT_EQ(dynamic_cast<CTickBestBuySellExWnd2*>(book), nullptr) << "the ten-level window itself";
        Run(3);
        book->OnShowChild(TRUE);
        ASSERT_EQ(book->GetCurrentLayout(), 3);
        EXPECT_TRUE(book->GetLayoutButton().GetStyle() & WS_VISIBLE);
        Paint(book);
        // Ask levels 1, 6 and 10 and bid level 1 are all in the upper part of the ladder. Lower
        // bids are not asked for, as they may lie beyond the bottom edge.
        for (int f : {27, 241, 245, 17}) EXPECT_NE(book->FindPaintedCell(f), nullptr) << f;
        // Rows that would reach past the bottom wait for the scroll bar.
        CRect client;
        book->GetClientRect(&client);
        for (const auto& cell : book->GetPaintedCells())
            EXPECT_LE(cell.rect.bottom, client.bottom + 1) << "field " << cell.field;
        SavePanePicture("bidask-ten-kind-ladder.png");
        // The button at the bottom-right, clicked.
        CWnd& button = book->GetLayoutButton();
        // Press and release at the same point, given relative to the button, form a real click
        // through the button's own mouse handling, unlike the bare WM_COMMAND of the earlier test.
        // Pending messages are pumped before the layout is read.
        win32ui::SimulateMouse(button.m_hWnd, WM_LBUTTONDOWN, 8, 8, MK_LBUTTON);
        win32ui::SimulateMouse(button.m_hWnd, WM_LBUTTONUP, 8, 8, 0);
        win32ui::PumpPendingMessages();
        EXPECT_EQ(book->GetCurrentLayout(), 4);
        SavePanePicture("bidask-ten-kind-columns.png");
        // Done inside the block so that the pane is gone before the right is withdrawn; the next
        // pane is then made without it.
        TearDownPane();
    }
    EXPECT_EQ(ShowSubKind("00700.SH", CTickBestBuySellExWnd::kKind, 4), nullptr) << "no right, no kind";
    TearDownPane();
    // Kind 30 stays offered for the same symbol.
    EXPECT_NE(ShowSubKind("00700.SH", 30, 4), nullptr);
}

// The pane's right-click menu lists the ten levels among its kinds where they
// are offered, and choosing the item shows them.
TEST_F(TenLevelWindow, ThePaneMenuOffersTheTenLevels) {
    struct Right {
        Right() { QVSSetLoginInfo(28, "68", "8"); }
        ~Right() { QVSSetLoginInfo(28, "", "8"); }
    } right;
    // Starts on kind 3, so the ten-level window seen at the end can only have been brought up by
    // the menu command.
    ASSERT_NE(ShowSubKind("00700.SH", 3, 4), nullptr);
    CTickModeData* data = pane->GetTickModeData(1);
    CUIntArray kinds;
    // The elements of a braced list in a range-for must share one type, hence the cast of the
    // constant to UINT.
    for (UINT k : {3u, 30u, static_cast<UINT>(CTickBestBuySellExWnd::kKind)}) kinds.Add(k);
    data->SetRotatePaneIDs(kinds);
    pane->UpdateTabCtrl();
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(7510));
    CMenu* popup = menu.GetSubMenu(0);
    ASSERT_NE(popup, nullptr);
    // The pane adapts the loaded menu to its current kinds, so this must come before the submenu
    // is fetched and its items are read.
    pane->PrepareContextMenu(popup);
    CMenu* list = popup->GetSubMenu(2);
    ASSERT_NE(list, nullptr);
    // The command id carries the kind as an offset from 7515; the same id is used to read the
    // item's text and to choose it.
    const UINT item = 7515 + CTickBestBuySellExWnd::kKind;
    CString text;
    list->GetMenuString(item, text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "十檔報價");
    pane->SendMessage(WM_COMMAND, item, 0);
    CTickChildWnd* shown = pane->GetChild(CTickBestBuySellExWnd::kKind);
    ASSERT_NE(shown, nullptr);
    // The handle is tested first, so the style is not asked of a child that exists as an object
    // but has no window.
    EXPECT_TRUE(shown->GetSafeHwnd() && (shown->GetStyle() & WS_VISIBLE));
}

} // namespace
} // namespace ticktest
