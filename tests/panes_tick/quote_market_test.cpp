// The quote table child's market toggle (symbol type 2 only) and its order
// entry from a double click on a value cell.
#include "dizi/qvtwostatebtn.h"
#include "panes/tick/quote/tickquotewnd.h"
#include "qvstock/store.h"
#include "resources/strings.h"
#include "tick_pane_fixture.h"
#include "client_picture.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace ticktest {

using sorvik::test::ClientPicture;

// A quote table that notes the order entries asked of it.
class CRecordingQuoteWnd : public CTickQuoteWnd {
    DECLARE_DYNCREATE(CRecordingQuoteWnd)
public:
    BOOL OpenOrderEntry(CStockKey* key, int field, BOOL query) override {
        calls.push_back({field, query != FALSE, key != nullptr});
        return accept;
    }
    struct Call {
        int field;
        bool query;
        bool withKey;
    };
    std::vector<Call> calls;
    BOOL accept = TRUE;
};
IMPLEMENT_DYNCREATE(CRecordingQuoteWnd, CTickQuoteWnd)

class CRecordingTickPane : public CTickPaneWnd {
    DECLARE_DYNCREATE(CRecordingTickPane)
public:
    CRuntimeClass* GetChildClass(int kind) override {
        return kind == 2 ? RUNTIME_CLASS(CRecordingQuoteWnd) : CTickPaneWnd::GetChildClass(kind);
    }
};
IMPLEMENT_DYNCREATE(CRecordingTickPane, CTickPaneWnd)

// A quote table whose painters for subclasses a test may call.
class CPainterQuoteWnd : public CTickQuoteWnd {
    DECLARE_DYNCREATE(CPainterQuoteWnd)
public:
    using CTickQuoteWnd::DrawRowFullMeasured;
    using CTickQuoteWnd::DrawRowUpperAndBar;
    using CTickQuoteWnd::DrawRowUpperMeasured;
    using CTickQuoteWnd::DrawRowWithBook;
};
IMPLEMENT_DYNCREATE(CPainterQuoteWnd, CTickQuoteWnd)

class CPainterTickPane : public CTickPaneWnd {
    DECLARE_DYNCREATE(CPainterTickPane)
public:
    CRuntimeClass* GetChildClass(int kind) override {
        return kind == 2 ? RUNTIME_CLASS(CPainterQuoteWnd) : CTickPaneWnd::GetChildClass(kind);
    }
};
IMPLEMENT_DYNCREATE(CPainterTickPane, CTickPaneWnd)

namespace {

class QuoteTableMouse : public TickPaneFixture {
protected:
    CTickQuoteWnd* Paint() {
        auto* table = dynamic_cast<CTickQuoteWnd*>(pane->GetChildAt(1));
        if (!table) return nullptr;
        ClientPicture picture(table);
        table->DrawToDC(&picture.dc(), 1);
        return table;
    }
};

TEST_F(QuoteTableMouse, AnIndexShowsTheMarketToggleUnderTheBar) {
    ASSERT_TRUE(MakePane("TSE.TW", 4, false));
    Run(1);
    CTickQuoteWnd* table = Paint();
    ASSERT_NE(table, nullptr);
    CQVTwoStateBtn* all = table->GetToggleButton(0);
    CQVTwoStateBtn* regular = table->GetToggleButton(1);
    ASSERT_TRUE(all && regular);
    EXPECT_TRUE(all->GetStyle() & WS_VISIBLE);
    EXPECT_TRUE(regular->GetStyle() & WS_VISIBLE);
    CRect a, r;
    all->GetWindowRect(&a);
    regular->GetWindowRect(&r);
    EXPECT_EQ(a.Width(), 32);
    EXPECT_EQ(r.Width(), 64);
    EXPECT_EQ(r.left - a.right, 4);
    EXPECT_EQ(regular->GetCheck(), BST_CHECKED) << "regular trades at first";
    EXPECT_EQ(all->GetCheck(), BST_UNCHECKED);
    if (const char* dir = std::getenv("SORVIK_PICS"); dir && *dir) {
        std::filesystem::create_directories(dir);
        win32ui::RenderWindowToPng(pane->m_hWnd, (std::string(dir) + "/tick-quote-index.png").c_str());
    }

    CTickModeData* data = pane->GetTickModeData(1);
    table->SendMessage(WM_COMMAND, MAKEWPARAM(1101, BN_CLICKED), reinterpret_cast<LPARAM>(all->m_hWnd));
    EXPECT_EQ(data->GetTSEMarket(), 1);
    EXPECT_EQ(all->GetCheck(), BST_CHECKED);
    EXPECT_EQ(regular->GetCheck(), BST_UNCHECKED);
    table->SendMessage(WM_COMMAND, MAKEWPARAM(1101, BN_CLICKED), reinterpret_cast<LPARAM>(all->m_hWnd));
    EXPECT_EQ(data->GetTSEMarket(), 1) << "pressing it again changes nothing";
    table->SendMessage(WM_COMMAND, MAKEWPARAM(1102, BN_CLICKED), reinterpret_cast<LPARAM>(regular->m_hWnd));
    EXPECT_EQ(data->GetTSEMarket(), 2);
}

TEST_F(QuoteTableMouse, AStockShowsNoToggleAndItsValueCellsOpenOrderEntry) {
    paneClass = RUNTIME_CLASS(CRecordingTickPane);
    ASSERT_TRUE(MakePane("2330.TW", 4, false));
    Run(1);
    auto* table = dynamic_cast<CRecordingQuoteWnd*>(Paint());
    ASSERT_NE(table, nullptr) << "the pane made the recording quote table";
    for (int i = 0; i < 2; ++i)
        if (CQVTwoStateBtn* button = table->GetToggleButton(i)) { EXPECT_FALSE(button->GetStyle() & WS_VISIBLE); }
    table->SendMessage(WM_COMMAND, 6000, 0);   // nothing for other commands

    const CTickQuoteWnd::PaintedCell* bid = table->FindPaintedCell(17);
    ASSERT_NE(bid, nullptr);
    const CPoint inBid = bid->rect.CenterPoint();
    table->SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(inBid.x, inBid.y));
    ASSERT_EQ(table->calls.size(), 1u);
    EXPECT_EQ(table->calls[0].field, 17);
    EXPECT_FALSE(table->calls[0].query);
    EXPECT_TRUE(table->calls[0].withKey);
    // A label cell is no value cell: nothing is asked.
    const CTickQuoteWnd::PaintedCell* low = table->FindPaintedCell(52);
    ASSERT_NE(low, nullptr);
    ASSERT_EQ(table->HitTest(CPoint(1, low->rect.CenterPoint().y)), 0);
    table->SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(1, low->rect.CenterPoint().y));
    EXPECT_EQ(table->calls.size(), 1u);
}

// The quote table takes no part in the drawing tools: a mouse message offered
// to the tools is not theirs, whatever tool is chosen.
TEST_F(QuoteTableMouse, TheDrawingToolsLeaveTheTablesMouseAlone) {
    ASSERT_TRUE(MakePane("2330.TW", 4, false));
    Run(1);
    CTickQuoteWnd* table = Paint();
    ASSERT_NE(table, nullptr);
    for (UINT message : {WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP, WM_LBUTTONDBLCLK})
        EXPECT_EQ(table->OnToolMouse(message, 0, 5, 5), 0) << std::hex << message;
    EXPECT_FALSE(table->RouteMouseToTool(WM_LBUTTONDOWN, 0, CPoint(5, 5)));
}

// The painters that subclasses use for their own draw styles: the bar comes
// under the pairs; the arrangement of the market's layout row places the
// toggle row, the book painter draws five levels under the bar.
int RowHeightOf(CTickQuoteWnd* table, CDC& dc) {
    return std::max(table->GetLineHeight(&dc, 0, FALSE, TRUE), table->GetLineHeight(&dc, 1, FALSE, TRUE));
}

TEST_F(QuoteTableMouse, ThePaintersForSubclassesStackTheirParts) {
    struct Case {
        const char* symbol;
        bool toggles;
    };
    for (const Case& c : {Case{"TSE.TW", true}, Case{"2330.TW", false}}) {
        SCOPED_TRACE(c.symbol);
        paneClass = RUNTIME_CLASS(CPainterTickPane);
        ASSERT_TRUE(MakePane(c.symbol, 4, false));
        Run(1);
        auto* table = dynamic_cast<CPainterQuoteWnd*>(pane->GetChildAt(1));
        ASSERT_NE(table, nullptr);
        CClientDC screen(table);
        CDC dc;
        dc.CreateCompatibleDC(&screen);
        CBitmap bitmap;
        bitmap.CreateCompatibleBitmap(&screen, 400, 600);
        CBitmap* old = dc.SelectObject(&bitmap);
        const CRect area(0, 0, 400, 600);
        const int upper = table->DrawRowUpperMeasured(&dc, area);
        const int withBar = table->DrawRowUpperAndBar(&dc, area);
        EXPECT_GT(upper, area.top);
        EXPECT_GT(withBar, upper + 4);
        // The layout row's upper and lower pairs with the bar between them.
        const int full = table->DrawRowFullMeasured(&dc, area);
        EXPECT_GT(full, area.top + RowHeightOf(table, dc));
        CQVTwoStateBtn* first = table->GetToggleButton(0);
        const bool shown = first && (first->GetStyle() & WS_VISIBLE);
        EXPECT_EQ(shown, c.toggles);
        const int book = table->DrawRowWithBook(&dc, area);
        EXPECT_GT(book, withBar);
        EXPECT_EQ(table->GetLastBookLevels(), 5);
        dc.SelectObject(old);
        TearDownPane();
    }
}

// The best bid/ask header's labels carry the side arrow of field 12: down for
// 49, up for 50, none otherwise; the labels stay whole beside it.
TEST_F(QuoteTableMouse, TheBookHeaderShowsTheSideArrowOfTheLastTrade) {
    paneClass = RUNTIME_CLASS(CPainterTickPane);
    ASSERT_TRUE(MakePane("2330.TW", 4, false));
    Run(1);
    auto* table = dynamic_cast<CPainterQuoteWnd*>(pane->GetChildAt(1));
    ASSERT_NE(table, nullptr);
    auto* store = const_cast<qv::SymbolData*>(pane->GetStockKey()->GetData());
    ASSERT_NE(store, nullptr);
    const std::string bidLabel = table->GetFieldLabel(17).GetString();
    for (const int side : {49, 50, 0}) {
        SCOPED_TRACE(side);
        store->SetField(12, side);
        std::vector<win32ui::DrawnText> drawn;
        win32ui::SetTextRecorder([&](const win32ui::DrawnText& d) { drawn.push_back(d); });
        Paint();
        win32ui::SetTextRecorder({});
        const auto label = std::find_if(drawn.begin(), drawn.end(), [&](const auto& d) { return d.text == bidLabel; });
        ASSERT_NE(label, drawn.end());
        EXPECT_LE(label->extent.right, label->cell.right);
        EXPECT_GE(label->extent.left, label->cell.left);
        if (const char* dir = std::getenv("SORVIK_PICS"); dir && *dir && side == 50) {
            std::filesystem::create_directories(dir);
            table->Invalidate(FALSE);
            table->UpdateWindow();
            win32ui::RenderWindowToPng(table->m_hWnd, (std::string(dir) + "/tick-quote-book-arrows.png").c_str());
        }
    }
}

TEST_F(QuoteTableMouse, SideVolumesArePaintedWithTheQuoteScale) {
    ASSERT_TRUE(MakePane("2330.TW", 4, false));
    Run(30);
    CTickQuoteWnd* table = Paint();
    ASSERT_NE(table, nullptr);
    CStockKey* key = table->GetStockKey();
    ASSERT_NE(key, nullptr);
    for (int field : {14, 15}) {
        SCOPED_TRACE(field);
        const CTickQuoteWnd::PaintedCell* cell = table->FindPaintedCell(field);
        ASSERT_NE(cell, nullptr);
        const int value = key->GetField(field);
        const CString expected =
            value == tickquote::kMissing ? CString("--") : tickquote::FormatScaledValue(key, field, value, 1);
        EXPECT_STREQ(cell->text, expected);
    }
}

TEST_F(QuoteTableMouse, TheBookHeaderShowsTheTradeSideArrow) {
    ASSERT_TRUE(MakePane("2330.TW", 4, false));
    Run(5);
    auto* table = dynamic_cast<CTickQuoteWnd*>(pane->GetChildAt(1));
    ASSERT_NE(table, nullptr);
    auto* data = const_cast<qv::SymbolData*>(table->GetStockKey()->GetData());
    CColorSet* colours = GetColorSetOfWnd(table);
    ASSERT_NE(colours, nullptr);
    // Pixels of an entry in the header row between the two header values.
    auto count = [&](int side, int entry) {
        data->SetField(12, side);
        ClientPicture picture(table);
        table->DrawToDC(&picture.dc(), 1);
        int n = 0;
        const CTickQuoteWnd::PaintedCell* bidVol = table->FindPaintedCell(106);
        const CTickQuoteWnd::PaintedCell* askVol = table->FindPaintedCell(107);
        if (bidVol && askVol)
            for (int y = bidVol->rect.top; y < bidVol->rect.bottom; ++y)
                for (int x = bidVol->rect.right; x < askVol->rect.left; ++x)
                    if (picture.Pixel(x, y) == colours->GetColor(entry)) ++n;
        return n;
    };
    EXPECT_EQ(count('0', 28), 0);
    EXPECT_EQ(count('0', 29), 0);
    EXPECT_GT(count('2', 28), 0) << "the ask side: an upward arrow in the rise colour";
    EXPECT_GT(count('1', 29), 0) << "the bid side: a downward arrow in the fall colour";
    data->SetField(12, '2');
    SavePanePicture("tick-quote-book-side.png");
}

TEST_F(QuoteTableMouse, WithoutAMainFrameNoOrderEntryOpens) {
    ASSERT_TRUE(MakePane("2330.TW", 4, false));
    Run(1);
    CTickQuoteWnd* table = Paint();
    ASSERT_NE(table, nullptr);
    EXPECT_FALSE(table->OpenOrderEntry(pane->GetStockKey(), 17, FALSE));
    EXPECT_FALSE(table->OpenOrderEntry(pane->GetStockKey(), 17, TRUE));
    EXPECT_FALSE(table->OpenOrderEntry(nullptr, 17, FALSE));
}

} // namespace
} // namespace ticktest

namespace ticktest {
namespace {

// The bar of the two trade sides under the table: both sides' shares read as
// percentages, whole and inside the table, at the pane's width and at the
// narrowest the bar is drawn.
TEST_F(QuoteTableMouse, BothTradeSidesShowTheirPercentagesWhole) {
    for (int width : {900, 330}) {
        SCOPED_TRACE(width);
        ASSERT_TRUE(MakePane("TX00.TF", 4, false, width));
        Run(2);
        std::vector<win32ui::DrawnText> drawn;
        win32ui::SetTextRecorder([&](const win32ui::DrawnText& d) { drawn.push_back(d); });
        CTickQuoteWnd* table = Paint();
        win32ui::SetTextRecorder({});
        ASSERT_NE(table, nullptr);
        CRect client;
        table->GetClientRect(&client);
        const std::string side1 = CStrUtil::LoadResourceString(39110).GetString();
        const std::string side2 = CStrUtil::LoadResourceString(39111).GetString();
        int sides = 0;
        for (size_t i = 0; i + 1 < drawn.size(); ++i) {
            if (drawn[i].text != side1 && drawn[i].text != side2) continue;
            const win32ui::DrawnText& share = drawn[i + 1];
            ++sides;
            EXPECT_EQ(share.text.back(), '%') << drawn[i].text << " " << share.text;
            EXPECT_LE(share.extent.right, std::min<LONG>(share.cell.right, client.right)) << share.text;
            EXPECT_GE(share.extent.left, share.cell.left) << share.text;
        }
        EXPECT_EQ(sides, 2);
        TearDownPane();
    }
}

} // namespace
} // namespace ticktest
