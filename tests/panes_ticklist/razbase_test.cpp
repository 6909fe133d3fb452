// The tick-list base window in a tick pane on the simulated exchange: rows
// appended by notifications are painted alone, at the row height the rows are
// drawn with, so that the window after many partial repaints equals a full
// paint; a view scrolled back does not move.
#include "tick_pane_fixture.h"
#include "client_picture.h"

#include "panes/tick/lists/razbase.h"

#include "dizi/flatscrollbar.h"

#include <cstdlib>
#include <string>
#include <vector>

using namespace ticktest;
using sorvik::test::ClientPicture;

namespace {

// The base window that paints its partial repaints into a picture of its
// own as well, the way the screen would show them.
class CPictureRAZ : public RAZBaseWnd {
    DECLARE_DYNCREATE(CPictureRAZ)
public:
    void PaintNow(const CRect& rect) override {
        RAZBaseWnd::PaintNow(rect);
        if (screen && !rect.IsRectEmpty()) {
            PaintRect(screen, rect);
            strips.push_back(rect);
        }
    }
    // The single steps, counted while `count` is set.
    void DrawHeaderCell(CDC* pDC, CFontRef* font, const CRect& cell, int code, int limit, BOOL marks,
                        int markWidth) override {
        if (count) titles.push_back(code);
        RAZBaseWnd::DrawHeaderCell(pDC, font, cell, code, limit, marks, markWidth);
    }
    void DrawPriceCell2(CDC* pDC, CFontRef* digit, const CRect& cell, int row) override {
        if (count) ++secondPrices;
        RAZBaseWnd::DrawPriceCell2(pDC, digit, cell, row);
    }
    int GetTickFieldText(int entry, int field, CString& text, int format) override {
        if (count) ++fieldReads;
        return RAZBaseWnd::GetTickFieldText(entry, field, text, format);
    }
    CDC* screen = nullptr;
    std::vector<CRect> strips;
    bool count = false;
    std::vector<int> titles;
    int secondPrices = 0;
    int fieldReads = 0;
};
IMPLEMENT_DYNCREATE(CPictureRAZ, RAZBaseWnd)

class CRAZTickPane : public CTickPaneWnd {
    DECLARE_DYNCREATE(CRAZTickPane)
public:
    CRuntimeClass* GetChildClass(int kind) override {
        return kind == 3 ? RUNTIME_CLASS(CPictureRAZ) : CTickPaneWnd::GetChildClass(kind);
    }
};
IMPLEMENT_DYNCREATE(CRAZTickPane, CTickPaneWnd)

class TickListBase : public TickPaneFixture {
protected:
    CPictureRAZ* MakeList(const char* symbol) {
        host.CreateEx(0, AfxRegisterWndClass(0), "tick list test", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                      CRect(0, 0, 900, 560), nullptr, 0);
        record = new CPaneRecord;
        record->SetModeNo(1);
        auto* data = new CTickModeData;
        data->SetInit(1);
        data->SetSymbol(symbol, TRUE, FALSE);
        data->SetLayout(4);
        data->SetFontSize(14);
        data->Normalize();
        record->AddModeData(data, 1);
        records.push_back(record);
        CPaneFrame::SetPaneClassOf(1, RUNTIME_CLASS(CRAZTickPane));
        frame = new CPaneFrame;
        CRect client;
        host.GetClientRect(&client);
        if (!frame->CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, client, &host, 1, &records))
            return nullptr;
        pane = dynamic_cast<CTickPaneWnd*>(frame->GetPaneWnd(0));
        if (!pane) return nullptr;
        CRect inside;
        frame->GetClientRect(&inside);
        pane->MoveWindow(&inside, TRUE);
        pane->ShowWindow(SW_SHOW);
        if (!pane->IsPaneReady()) pane->InitialUpdate();
        pane->SendMessage(WM_SIZE, 0, MAKELPARAM(inside.Width(), inside.Height()));
        for (int p = 0; p < 8; ++p)
            if (pane->GetPositionKind(p) == 3)
                if (auto* list = dynamic_cast<CPictureRAZ*>(pane->GetChildAt(p)); list && list->GetSafeHwnd())
                    return list;
        return nullptr;
    }

    // Pixels that differ between two pictures.
    static int Differences(const ClientPicture& a, const ClientPicture& b) {
        int n = 0;
        for (int y = 0; y < a.client().Height(); ++y)
            for (int x = 0; x < a.client().Width(); ++x)
                if (a.Pixel(x, y) != b.Pixel(x, y)) ++n;
        return n;
    }

    // Paints what the window left to WM_PAINT into the picture too, then
    // marks the window painted.
    static void PaintPending(CPictureRAZ* list, ClientPicture& picture) {
        CRect pending;
        if (list->GetUpdateRect(&pending, FALSE) && !pending.IsRectEmpty()) list->PaintRect(&picture.dc(), pending);
        list->ValidateRect(nullptr);
    }
};

// A listed stock and a time at which it has a few trades and a handful more
// come within two minutes (the list then needs no scroll bar).
bool FindQuietStock(std::string& symbol, int& secs) {
    sim::Exchange exchange(kSeed, kDate);
    for (int i = 0; i < exchange.Count(); ++i) {
        const sim::Instrument& in = exchange.At(i);
        if (in.kind != sim::Kind::Stock || in.exch != 1 || !exchange.IsTradingDay(i, kDate)) continue;
        auto tape = exchange.Tape(i, kDate);
        const auto& trades = tape->trades;
        if (trades.size() < 20) continue;
        const int start = trades[4].secs + 1;
        int upToStart = 0, upToEnd = 0;
        for (const auto& t : trades) {
            if (t.secs <= start) ++upToStart;
            if (t.secs <= start + 120) ++upToEnd;
        }
        if (upToStart >= 3 && upToEnd > upToStart + 2 && upToEnd <= 12) {
            symbol = in.id;
            secs = start;
            return true;
        }
    }
    return false;
}

TEST_F(TickListBase, PartialRepaintsEqualAFullPaint) {
    std::string quiet;
    int quietSecs = 0;
    ASSERT_TRUE(FindQuietStock(quiet, quietSecs));
    struct Case {
        const char* name;
        std::string symbol;
        int startSecs;       // the clock at the start
        bool scrolled;       // the list has more rows than fit
        int step;            // seconds of each of six steps
    } cases[] = {
        {"quiet", quiet, quietSecs, false, 20},
        {"busy", "2330.TW", 10 * 3600, true, 1},
    };
    for (const Case& c : cases) {
        clock.Set(sim::ExchangeMs(kDate, c.startSecs));
        VDPump();
        CPictureRAZ* list = MakeList(c.symbol.c_str());
        ASSERT_TRUE(list) << c.name;
        Run(0);
        ASSERT_EQ(list->NeedsScrollBar() == TRUE, c.scrolled) << c.name << " rows " << list->GetRows().GetRowCount();
        ASSERT_GT(list->GetRowHeight(), 0);
        ClientPicture shown(list);
        list->PaintRect(&shown.dc(), shown.client());
        list->ValidateRect(nullptr);
        list->screen = &shown.dc();
        const int before = list->GetRows().GetRowCount();
        for (int step = 0; step < 6; ++step) {
            Run(c.step);
            PaintPending(list, shown);
        }
        list->screen = nullptr;
        EXPECT_GT(list->GetRows().GetRowCount(), before) << c.name;
        EXPECT_FALSE(list->strips.empty()) << c.name << ": new rows were painted alone";
        // Every strip starts at a row boundary of the drawn rows.
        CRect body;
        list->GetBodyRect(body, list->NeedsScrollBar());
        for (const CRect& s : list->strips) {
            if (s.top > body.top && s.top < body.bottom) {
                EXPECT_EQ((s.top - body.top) % list->GetRowHeight(), 0) << c.name << " strip at " << s.top;
            }
        }

        ClientPicture full(list);
        list->PaintRect(&full.dc(), full.client());
        EXPECT_EQ(Differences(shown, full), 0) << c.name;
        TearDownPane();
    }
}

TEST_F(TickListBase, AScrolledBackViewStays) {
    CPictureRAZ* list = MakeList("2330.TW");
    ASSERT_TRUE(list);
    Run(0);
    ASSERT_TRUE(list->NeedsScrollBar());
    const int page = list->GetScrollPage();
    EXPECT_EQ(list->GetScrollPosition(), list->GetRows().GetRowCount() - page);
    list->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 7), 0);
    ASSERT_EQ(list->GetScrollPosition(), 7);
    list->strips.clear();
    ClientPicture shown(list);
    list->screen = &shown.dc();
    Run(60);
    list->screen = nullptr;
    EXPECT_EQ(list->GetScrollPosition(), 7);
    EXPECT_TRUE(list->strips.empty()) << "rows appended out of view paint nothing";
    // Page Down on the last page leaves the position at max - page + 1.
    list->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, list->GetRows().GetRowCount()), 0);
    list->SendMessage(WM_KEYDOWN, VK_NEXT, 0);
    EXPECT_EQ(list->GetScrollPosition(), list->GetRows().GetRowCount() - list->GetScrollPage());
}

// A window that derives from the base replaces single steps of the painting:
// the titles, the second price column and the reading of tick fields are
// each reached through the base's painting.
TEST_F(TickListBase, PaintingGoesThroughTheSingleSteps) {
    CPictureRAZ* list = MakeList("2330.TW");
    ASSERT_TRUE(list);
    Run(0);
    ASSERT_TRUE(list->NeedsScrollBar());
    ClientPicture shown(list);
    list->count = true;
    list->PaintRect(&shown.dc(), shown.client());
    list->count = false;
    EXPECT_EQ(list->titles, (std::vector<int>{47, 49, 50, 48, 51, 52})) << "a stock's six columns";
    int first = -1;
    int last = -1;
    list->GetVisibleRange(TRUE, first, last);
    ASSERT_GE(first, 0);
    EXPECT_EQ(list->secondPrices, last - first + 1) << "one second price per row in view";
    EXPECT_GT(list->fieldReads, 0);
    // Measuring titles alone only widens: the columns keep the rows' widths.
    const std::vector<int> widths = list->GetColumnWidths();
    list->RecalcColumnWidths(FALSE);
    EXPECT_EQ(list->GetColumnWidths(), widths);
}

// The picture of the whole pane holds the scroll bar at its place.
TEST_F(TickListBase, PictureHoldsTheScrollBar) {
    CPictureRAZ* list = MakeList("2330.TW");
    ASSERT_TRUE(list);
    Run(0);
    ASSERT_TRUE(list->NeedsScrollBar());
    ASSERT_TRUE(list->GetScrollBar()->GetStyle() & WS_VISIBLE);
    const COLORREF unpainted = RGB(255, 0, 255);
    ClientPicture whole(list, unpainted);
    ClientPicture bar(list, unpainted);
    list->DrawToDC(&whole.dc(), 1);
    list->GetScrollBar()->Printing(&bar.dc());
    CRect place;
    list->GetScrollBar()->GetWindowRect(&place);
    list->ScreenToClient(&place);
    ASSERT_FALSE(place.IsRectEmpty());
    int same = 0;
    for (int y = place.top; y < place.bottom; ++y)
        for (int x = place.left; x < place.right; ++x)
            if (whole.Pixel(x, y) == bar.Pixel(x, y) && bar.Pixel(x, y) != unpainted) ++same;
    EXPECT_EQ(same, place.Width() * place.Height());
    if (const char* folder = std::getenv("SORVIK_PICS"); folder && *folder)
        EXPECT_TRUE(whole.SavePng(std::string(folder) + "/ticklist-base-picture.png"));
}

// A picture of the base window in a tick pane when SORVIK_PICS names a folder.
TEST_F(TickListBase, Picture) {
    const char* folder = std::getenv("SORVIK_PICS");
    if (!folder) return;
    CPictureRAZ* list = MakeList("2330.TW");
    ASSERT_TRUE(list);
    Run(60);
    const std::string path = std::string(folder) + "/ticklist-base-2330.TW.png";
    host.ShowWindow(SW_SHOW);   // the children as on screen, the list's bar among them
    pane->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    EXPECT_TRUE(win32ui::RenderWindowToPng(pane->GetSafeHwnd(), path.c_str()));
    EXPECT_TRUE(win32ui::RenderWindowToPng(list->GetSafeHwnd(), (std::string(folder) + "/ticklist-base-list.png").c_str()));
    host.ShowWindow(SW_HIDE);
}

} // namespace
