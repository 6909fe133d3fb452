// The five-level best bid/ask window (tick child kind 30): the ladder and
// the table on the simulated market, their narrow forms, the layout button
// and its tip, "--" quotes, and quotes that repaint only the rows they
// change.
#include "tick_pane_fixture.h"
#include "panes/tick/quote/tickbestbuysell.h"
#include "resources/strings.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

namespace ticktest {

// The window over a book the test writes; fields it does not hold are
// missing.
class CScriptedBookWnd : public CTickBestBuySellExWnd2 {
    // The pane gets its child class as a CRuntimeClass pointer, so this window needs the run-time
    // class record that this macro and IMPLEMENT_DYNCREATE supply.
    DECLARE_DYNCREATE(CScriptedBookWnd)
public:
    // Looks up with find, not operator[], so reading an absent field does not add a zero to the
    // book. A stored 0 and a missing field stay different results.
    int ReadField(int field) override {
        auto it = book.find(field);
        return it == book.end() ? kMissing : it->second;
    }
    // Prices are held in hundredths: 58000 in field 17 becomes "580.00", while a volume of 15
    // stays "15". The raw number is returned beside the text, so the caller still sees kMissing
    // when the text is "--".
    int ReadFieldString(int field, CString& text) override {
        const int v = ReadField(field);
        if (v == kMissing) text = "--";
        else if ((field >= 17 && field <= 21) || (field >= 27 && field <= 31) || field == 6) text.Format("%.2f", v / 100.0);
        else text.Format("%d", v);
        return v;
    }
    // Query calls are answered TRUE but leave no record, so orders holds just the fields for which
    // entry was really requested.
    BOOL OpenOrderEntry(CStockKey*, int field, BOOL query) override {
        if (!query) orders.push_back(field);
        return TRUE;
    }
    // Prices 580.00 .. 576.00 for bids, 581.00 .. 585.00 for asks.
    void FillBook() {
        // The reference equals bid level 3 (58000 - 200). A filled book therefore has bids above,
        // at and below the reference, and every ask above it.
        book[6] = 57800;
        for (int i = 0; i < 5; ++i) {
            book[17 + i] = 58000 - 100 * i;
            book[27 + i] = 58100 + 100 * i;
            // Bid volumes run 10, 15, 20, 25, 30 and ask volumes 12, 15, 18, 21, 24. The largest
            // of the ten is 30, in field 26; the repaint test relies on a later value exceeding
            // it.
            book[22 + i] = 10 + 5 * i;
            book[32 + i] = 12 + 3 * i;
        }
        book[106] = 900;
        book[107] = 800;
    }
    // Public so that a test can change one field and then notify or paint the window. Changing the
    // map alone tells the window nothing.
    std::map<int, int> book;
    std::vector<int> orders;
};
IMPLEMENT_DYNCREATE(CScriptedBookWnd, CTickBestBuySellExWnd2)

class CScriptedBookPane : public CTickPaneWnd {
    DECLARE_DYNCREATE(CScriptedBookPane)
public:
    // Replaces kind 30 alone; every other kind still comes from the real pane.
    CRuntimeClass* GetChildClass(int kind) override {
        return kind == 30 ? RUNTIME_CLASS(CScriptedBookWnd) : CTickPaneWnd::GetChildClass(kind);
    }
};
IMPLEMENT_DYNCREATE(CScriptedBookPane, CTickPaneWnd)

namespace {

class BidAskWindow : public TickPaneFixture {
protected:
    // The pane on `symbol` in layout 4 with kind 30 in its sub-mode place.
    CTickBestBuySellExWnd2* Open(const char* symbol, int width = 900, int height = 560) {
        if (!MakePane(symbol, 4, false, width, height)) return nullptr;
        CTickModeData* data = pane->GetTickModeData(1);
        CUIntArray ids;
        ids.Add(3);
        ids.Add(30);
        data->SetRotatePaneIDs(ids);
        // The order matters: the ids are stored first, the sub-mode list is rebuilt from them, and
        // only then is kind 30 selected.
        pane->RebuildSubModeList();
        if (!pane->SetSubMode(30)) return nullptr;
        return dynamic_cast<CTickBestBuySellExWnd2*>(pane->GetChild(30));
    }
    // Draws into a throwaway bitmap so that the painted cells and bars can be inspected. It does
    // not go through BeginPaint, which is why the repaint test clears the update region itself
    // with ValidateRect.
    static void Paint(CTickChildWnd* child) {
        CClientDC screen(child);
        CRect client;
        child->GetClientRect(&client);
        CDC dc;
        dc.CreateCompatibleDC(&screen);
        CBitmap bitmap;
        // The bitmap is made from the screen DC because a new memory DC holds a monochrome one.
        // The minimum of 1 keeps a window with an empty client area from asking for a zero-sized
        // bitmap.
        bitmap.CreateCompatibleBitmap(&screen, std::max(1, client.Width()), std::max(1, client.Height()));
        CBitmap* old = dc.SelectObject(&bitmap);
        child->DrawToDC(&dc, 1);
        // The bitmap is declared after dc and so destroyed first; it must be out of the DC by
        // then, since GDI does not delete a selected bitmap.
        dc.SelectObject(old);
    }
    void Picture(const char* name) {
        // Pictures are written only when the variable names a directory; unset or empty, this does
        // nothing and the checks are unaffected.
        if (const char* dir = std::getenv("SORVIK_PICS"); dir && *dir) {
            std::filesystem::create_directories(dir);
            win32ui::RenderWindowToPng(pane->m_hWnd, (std::string(dir) + "/" + name).c_str());
        }
    }
    // A cell that was not painted fails the test but yields an empty static cell, so the caller's
    // further comparisons run without a null pointer.
    static const CTickBestBuySellWnd::PaintedCell& Cell(CTickBestBuySellWnd* w, int field) {
        static const CTickBestBuySellWnd::PaintedCell none;
        const auto* c = w->FindPaintedCell(field);
        EXPECT_NE(c, nullptr) << "field " << field << " was not painted";
        return c ? *c : none;
    }
    // The text colour entry expected for a price: 58100 against 57800 gives 28, 57700 gives 29,
    // and an equal price gives 27.
    static int RiseFallEntry(int value, int reference) {
        return value > reference ? 28 : value < reference ? 29 : 27;
    }
};

TEST_F(BidAskWindow, IsOfferedAsKindThirtyAndDrawsTheLadderLiveWithBars) {
    CTickBestBuySellExWnd2* book = Open("2330.TW");
    ASSERT_NE(book, nullptr);
    EXPECT_GE(pane->FindAllowedKind(30), 0);
    Run(2);
    Paint(book);
    EXPECT_EQ(book->GetQdtType(), 3);
    EXPECT_EQ(book->GetLastLayout(), 3);
    EXPECT_EQ(book->GetLastColumns(), 5) << "bid volume, bid bar, price, ask bar, ask volume";
    // Asks 5..1 above bids 1..5, in one price column.
    int top = -1;
    // The fields are listed in screen order. Starting from -1 lets the first row sit at 0, and
    // each later top must be strictly greater, so two prices sharing a row would fail.
    for (int f : {31, 30, 29, 28, 27, 17, 18, 19, 20, 21}) {
        const auto& c = Cell(book, f);
        EXPECT_GT(c.rect.top, top) << f;
        top = c.rect.top;
        EXPECT_EQ(c.rect.right, Cell(book, 27).rect.right) << f;
    }
    // Ask volumes right of the prices, bid volumes left; totals at the corners.
    EXPECT_GT(Cell(book, 32).rect.left, Cell(book, 27).rect.right);
    EXPECT_LT(Cell(book, 22).rect.right, Cell(book, 17).rect.left);
    EXPECT_LT(Cell(book, 107).rect.top, Cell(book, 31).rect.top);
    EXPECT_GT(Cell(book, 106).rect.top, Cell(book, 21).rect.top);
    // Red above the reference, green below.
    CStockKey* key = pane->GetStockKey();
    ASSERT_NE(key, nullptr);
    for (int f : {17, 27}) {
        const int v = key->GetField(f);
        // A price at field 10 or 11 takes its own limit entries instead of 27 to 29, and the
        // simulated market may reach one, so such a price is skipped here.
        if (v == key->GetField(10) || v == key->GetField(11)) continue;
        EXPECT_EQ(Cell(book, f).textEntry, RiseFallEntry(v, key->GetField(6))) << f;
    }
    EXPECT_FALSE(book->GetPaintedBars().empty());
    Picture("bidask-ladder.png");
}

TEST_F(BidAskWindow, SymbolsWithoutABookShowOnlyTheBackground) {
    CTickBestBuySellExWnd2* book = Open("TSE.TW");
    ASSERT_NE(book, nullptr);
    Run(1);
    Paint(book);
    EXPECT_EQ(book->GetCurrentLayout(), 0);
    EXPECT_TRUE(book->GetPaintedCells().empty());
    // The style bit is tested rather than IsWindowVisible, which would also be false whenever a
    // parent window is hidden.
    EXPECT_FALSE(book->GetLayoutButton().GetStyle() & WS_VISIBLE);
    EXPECT_FALSE(book->GetScrollBar().GetStyle() & WS_VISIBLE);
}

TEST_F(BidAskWindow, TheButtonSwitchesToTheTableKeepsTheSettingAndChangesItsTip) {
    CTickBestBuySellExWnd2* book = Open("2330.TW");
    ASSERT_NE(book, nullptr);
    Run(2);
    CTickModeData* data = pane->GetTickModeData(1);
    CQVTwoStateBtn& button = book->GetLayoutButton();
    ASSERT_TRUE(button.GetSafeHwnd());
    EXPECT_TRUE(button.GetStyle() & WS_VISIBLE);
    EXPECT_EQ(button.GetCheck(), BST_CHECKED) << "checked while the ladder shows";
    EXPECT_EQ(book->GetButtonTip(), CStrUtil::LoadResourceString(43710));

    // Only the notification is sent and the button itself is not clicked, so the new check state
    // below must be set by the window's handler. SendMessage returns after the handler has run, so
    // the results can be read at once.
    book->SendMessage(WM_COMMAND, MAKEWPARAM(CTickBestBuySellExWnd::kLayoutButtonId, BN_CLICKED),
                      reinterpret_cast<LPARAM>(button.m_hWnd));
    // The choice is kept in the pane's mode data and not only in the window, which is what lets it
    // outlast this showing.
    EXPECT_EQ(data->GetBestBuySellQdtType(), 4);
    EXPECT_EQ(button.GetCheck(), BST_UNCHECKED);
    EXPECT_EQ(book->GetButtonTip(), CStrUtil::LoadResourceString(43711));
    Paint(book);
    EXPECT_EQ(book->GetLastLayout(), 4);
    EXPECT_EQ(book->GetLastColumns(), 6);
    // Heading row: both totals; then level n on one row, bid left of ask.
    EXPECT_EQ(Cell(book, 106).rect.top, Cell(book, 107).rect.top);
    // Level n + 1 uses fields 22 + n, 17 + n, 27 + n and 32 + n from left to right; for n = 1 that
    // is 23, 18, 28 and 33.
    for (int n = 0; n < 5; ++n) {
        const int row = Cell(book, 17 + n).rect.top;
        for (int f : {22 + n, 27 + n, 32 + n}) EXPECT_EQ(Cell(book, f).rect.top, row) << f;
        EXPECT_LT(Cell(book, 22 + n).rect.right, Cell(book, 17 + n).rect.left);
        EXPECT_LT(Cell(book, 17 + n).rect.right, Cell(book, 27 + n).rect.left);
        EXPECT_LT(Cell(book, 27 + n).rect.right, Cell(book, 32 + n).rect.left);
        EXPECT_GT(row, Cell(book, 106).rect.top);
    }
    Picture("bidask-table.png");

    // The next window of the pane starts with the table; pressing again
    // brings the ladder back.
    book->OnShowChild(TRUE);
    EXPECT_EQ(book->GetQdtType(), 4);
    // With a zero lParam this has the form of a menu command. BN_CLICKED is 0, the same code a
    // menu command carries, so the handler is still reached.
    book->SendMessage(WM_COMMAND, MAKEWPARAM(CTickBestBuySellExWnd::kLayoutButtonId, BN_CLICKED), 0);
    EXPECT_EQ(data->GetBestBuySellQdtType(), 3);
    EXPECT_EQ(book->GetButtonTip(), CStrUtil::LoadResourceString(43710));
}

TEST_F(BidAskWindow, NarrowWindowsAndAnEmptyBookDropTheBars) {
    paneClass = RUNTIME_CLASS(CScriptedBookPane);
    auto* book = dynamic_cast<CScriptedBookWnd*>(Open("2330.TW"));
    ASSERT_NE(book, nullptr);
    book->FillBook();
    struct Case {
        int qdt;
        int width;
        bool zeroVolumes;
        int columns;
    } cases[] = {
        {3, 400, false, 5}, {3, 130, false, 3}, {3, 400, true, 3},
        {4, 400, false, 6}, {4, 150, false, 4}, {4, 400, true, 4},
    };
    for (const Case& c : cases) {
        pane->GetTickModeData(1)->SetBestBuySellQdtType(c.qdt);
        // The setting is written to the mode data first; showing the child again then lets the
        // same window take it up for this case.
        book->OnShowChild(TRUE);
        for (int i = 0; i < 5; ++i) book->book[22 + i] = book->book[32 + i] = c.zeroVolumes ? 0 : 10 + i;
        book->MoveWindow(0, 0, c.width, 400, FALSE);
        Paint(book);
        EXPECT_EQ(book->GetLastLayout(), c.qdt) << c.qdt << " " << c.width;
        EXPECT_EQ(book->GetLastColumns(), c.columns) << c.qdt << " " << c.width << " " << c.zeroVolumes;
    }
}

TEST_F(BidAskWindow, MissingQuotesShowDashesAndOpenNoOrder) {
    paneClass = RUNTIME_CLASS(CScriptedBookPane);
    auto* book = dynamic_cast<CScriptedBookWnd*>(Open("2330.TW"));
    ASSERT_NE(book, nullptr);
    for (int qdt : {3, 4}) {
        pane->GetTickModeData(1)->SetBestBuySellQdtType(qdt);
        book->OnShowChild(TRUE);
        Paint(book);
        // The first and last price of each side, the first bid volume and the last ask volume
        // stand for the whole empty book. All are expected in the neutral entry 27, since there is
        // nothing to compare with the reference.
        for (int f : {17, 21, 27, 31, 22, 36}) {
            EXPECT_EQ(Cell(book, f).text, "--") << f;
            EXPECT_EQ(Cell(book, f).textEntry, 27) << f;
        }
        EXPECT_EQ(Cell(book, 106).text, "(0)") << "a missing total counts as 0";
        EXPECT_TRUE(book->GetPaintedBars().empty());
    }
    // The loop ended on the table, so this position comes from the last table painted. Field 17 is
    // missing there, and the double-click must be refused.
    const CPoint at = Cell(book, 17).rect.CenterPoint();
    book->SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(at.x, at.y));
    EXPECT_TRUE(book->orders.empty()) << "no order at a price that is not there";

    book->FillBook();
    // Painted again so that the cell positions and contents match the filled book before the next
    // double-click is aimed at bid level 2.
    Paint(book);
    const CPoint bid = Cell(book, 18).rect.CenterPoint();
    book->SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(bid.x, bid.y));
    ASSERT_EQ(book->orders.size(), 1u);
    EXPECT_EQ(book->orders[0], 18);
}

TEST_F(BidAskWindow, LimitPricesAndRiseFallColours) {
    paneClass = RUNTIME_CLASS(CScriptedBookPane);
    auto* book = dynamic_cast<CScriptedBookWnd*>(Open("2330.TW"));
    ASSERT_NE(book, nullptr);
    book->FillBook();
    book->book[10] = 58500;   // ask level 5 at the limit-up price
    book->book[11] = 57600;   // bid level 5 at the limit-down price
    book->book[6] = 58000;    // bid level 1 at the reference
    Paint(book);
    struct Case {
        int field, text, back;
    } cases[] = {{31, 347, 31}, {21, 348, 33}, {17, 27, -1}, {18, 29, -1}, {27, 28, -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(Cell(book, c.field).textEntry, c.text) << c.field;
        EXPECT_EQ(Cell(book, c.field).backEntry, c.back) << c.field;
    }
    EXPECT_EQ(Cell(book, 107).text.Left(1), "(") << "a present total in brackets";
}

TEST_F(BidAskWindow, AQuoteRepaintsOnlyTheRowsItChanges) {
    paneClass = RUNTIME_CLASS(CScriptedBookPane);
    auto* book = dynamic_cast<CScriptedBookWnd*>(Open("2330.TW"));
    ASSERT_NE(book, nullptr);
    book->FillBook();
    book->UpdateWindow();
    // No notification follows FillBook, so painting is what makes the window take in the filled
    // book. The first notification below finds nothing changed only because of this.
    Paint(book);
    CRect client;
    book->GetClientRect(&client);
    // The area waiting to be painted, or an empty rectangle. GetUpdateRect only reads the region,
    // so each step must validate the window before the next one is measured.
    auto pending = [&] {
        CRect r;
        return book->GetUpdateRect(&r, FALSE) ? r : CRect();
    };
    book->ValidateRect(nullptr);

    // Nothing changed, or another symbol's quote: nothing to paint.
    book->OnVDDataNotify(VDS_QUOTE, 0, TRUE);
    EXPECT_TRUE(pending().IsRectEmpty());
    book->book[28] = 58300;
    // Field 28 has already moved from 58200 to 58300, but FALSE marks the quote as another
    // symbol's. The change must stay unnoticed until the TRUE call below reports it.
    book->OnVDDataNotify(VDS_QUOTE, 0, FALSE);
    EXPECT_TRUE(pending().IsRectEmpty());

    // Ask level 2 moves by one tick: its row alone.
    book->OnVDDataNotify(VDS_QUOTE, 0, TRUE);
    const CRect row = Cell(book, 28).rect;
    const CRect dirty = pending();
    EXPECT_EQ(dirty.top, row.top);
    EXPECT_LE(dirty.bottom, row.bottom + 1);
    EXPECT_EQ(dirty.Width(), client.Width());
    book->ValidateRect(nullptr);
    // Makes 58300 the painted state, so the next notification differs from it by the volume alone.
    Paint(book);

    // A new largest volume rescales every bar: the whole window.
    book->book[36] = 500;
    book->OnVDDataNotify(VDS_QUOTE, 0, TRUE);
    EXPECT_EQ(pending(), client);
    book->ValidateRect(nullptr);
    Paint(book);

    // While the pane holds painting (a menu open) the repaint waits in the pane.
    pane->HoldRepaint(TRUE);
    // Cleared first so that the flag seen below can only come from this quote.
    pane->SetRepaintPending(FALSE);
    book->book[17] = 57900;
    book->OnVDDataNotify(VDS_QUOTE, 0, TRUE);
    EXPECT_TRUE(pending().IsRectEmpty());
    EXPECT_TRUE(pane->IsRepaintPending());
    pane->HoldRepaint(FALSE);
}

// In a window too short for every row, scrolling to the end brings the last
// rows into view whole: the table's level 5 and the ladder's bid total, and
// no painted cell passes the window's bottom.
TEST_F(BidAskWindow, ScrollingToTheEndShowsTheLastRowsWhole) {
    paneClass = RUNTIME_CLASS(CScriptedBookPane);
    auto* book = dynamic_cast<CScriptedBookWnd*>(Open("2330.TW"));
    ASSERT_NE(book, nullptr);
    book->FillBook();
    struct Case {
        int qdt;
        // The table's last row is level 5, found by its bid price in field 21; the ladder ends
        // with the bid total in field 106.
        int lastField;   // the field of the last row
    } cases[] = {{4, 21}, {3, 106}};
    for (const Case& c : cases) {
        pane->GetTickModeData(1)->SetBestBuySellQdtType(c.qdt);
        book->OnShowChild(TRUE);
        CClientDC dc(book);
        const int h = book->GetRowHeight(&dc);
        ASSERT_GT(h, 0);
        // Room for three rows and a half.
        book->MoveWindow(0, 0, 400, 16 + 3 * h + h / 2, FALSE);
        ASSERT_TRUE(book->GetScrollBar().IsWindowEnabled()) << c.qdt;
        // Twenty pages are more than either layout has rows, so the end is reached even if a page
        // were a single row.
        for (int i = 0; i < 20; ++i) book->SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
        EXPECT_GT(book->GetScrollBar().GetScrollPos(), 0) << c.qdt;
        Paint(book);
        CRect client;
        book->GetClientRect(&client);
        const auto* last = book->FindPaintedCell(c.lastField);
        ASSERT_NE(last, nullptr) << c.qdt << ": the last row was not painted";
        EXPECT_GE(last->rect.top, client.top) << c.qdt;
        for (const auto& cell : book->GetPaintedCells())
            EXPECT_LE(cell.rect.bottom, client.bottom + 1) << c.qdt << " field " << cell.field;
    }
}

} // namespace
} // namespace ticktest
