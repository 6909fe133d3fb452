// The K-line pane's watch list from outside and its printed picture: a list
// handed over by message 0x602 becomes the settings' list and the pane's
// list object (steps go through it); a special list's members answer the
// quotes the pane's own key does not take, through the pane's table of the
// members; the pane drawn into a bitmap (a printed or saved page) shows the
// panel, the chart, the scroll bar and the buttons; session event 31 has the
// chart read its bars again.
#include "chart/kchartmodedata.h"
#include "chart/tabasewnd.h"
#include "common/paint/colorset.h"
#include "common/paint/fontmgr.h"
#include "common/stock/pseudosymbollist.h"
#include "common/stock/stocklist.h"
#include "common/stock/stockmgr.h"
#include "dizi/flatscrollbar.h"
#include "dizi/qviconbutton.h"
#include "pages/view/paneservices.h"
#include "pane_fixtures.h"
#include "panes/kchart/inspwnd.h"
#include "panes/kchart/kchartpanewnd.h"
#include "qvstock/qvdefs.h"
#include "qvstock/stockkey.h"
#include "qvsymbol/qvsymbol.h"
#include "resources/ui.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using sorvik::test::PaneFrameFixture;

class KChartListAndPrint : public PaneFrameFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(PaneFrameFixture::SetUp());
        sorvik::res::InstallResourceLoaders();
        if (g_pFontMgr->GetTextFace().IsEmpty()) g_pFontMgr->Init();
        ASSERT_TRUE(mgr->GetSymbolListMgr()->AddSymbolList("WL1", LISTTYPE_USER, "Watch", "2330.TW,2317.TW", 0));
        ASSERT_TRUE(
            mgr->GetSymbolListMgr()->AddSymbolList("WL2", LISTTYPE_USER, "Other", "1165.TW,1101.TW,1133.TW", 0));
    }

    CKChartPaneWnd* MakeListPane(int width = 800, int height = 480) {
        auto* data = new CKChartModeData;
        data->SetInit(1);
        data->SetSymbol("2330.TW", TRUE, FALSE);
        CListID list(LISTTYPE_USER, "WL1");
        data->SetListID(list);
        data->Normalize();
        return MakePane<CKChartPaneWnd>(10, data, width, height, "K-line pane");
    }

    static LRESULT SendList(CKChartPaneWnd* pane, CListID* list) {
        return pane->SendMessage(kMsgPaneSymbolList, reinterpret_cast<WPARAM>(list), 0);
    }

    static std::vector<std::string> Symbols(CKChartPaneWnd* pane) {
        std::vector<std::string> out;
        for (const CString& s : pane->GetWatchListSymbols()) out.emplace_back(s.GetString());
        return out;
    }

    static std::string Shown(CKChartPaneWnd* pane) {
        CString symbol;
        pane->GetChartModeData()->GetSymbol(symbol);
        return symbol.GetString();
    }
};

TEST_F(KChartListAndPrint, AListHandedOverBecomesTheWatchListItSteps) {
    CKChartPaneWnd* pane = MakeListPane();
    ASSERT_NE(pane, nullptr);
    ASSERT_EQ(Symbols(pane), (std::vector<std::string>{"2330.TW", "2317.TW"}));

    CListID other(LISTTYPE_USER, "WL2");
    EXPECT_EQ(SendList(pane, &other), 1);
    ASSERT_NE(pane->GetWatchList(), nullptr);
    EXPECT_EQ(pane->GetWatchList()->GetActualID(), other);
    EXPECT_EQ(pane->GetChartModeData()->GetWatchListID(), other) << "the settings keep the list";
    EXPECT_EQ(Symbols(pane), (std::vector<std::string>{"1165.TW", "1101.TW", "1133.TW"}));
    EXPECT_EQ(Shown(pane), "2330.TW") << "the symbol stays until the user steps";
    // A symbol outside the list steps to its first item, then on and round.
    const char* steps[] = {"1165.TW", "1101.TW", "1133.TW", "1165.TW"};
    for (const char* expected : steps) {
        pane->SendMessage(WM_COMMAND, 6205, 0);
        EXPECT_EQ(Shown(pane), expected);
        EXPECT_EQ(std::string(pane->GetStockKey()->GetID()), expected) << "the key follows";
    }
    pane->SendMessage(WM_COMMAND, 6204, 0);
    EXPECT_EQ(Shown(pane), "1133.TW");

    // No list: nothing changes. An empty list is taken but answers 0.
    EXPECT_EQ(SendList(pane, nullptr), 0);
    EXPECT_EQ(pane->GetWatchList()->GetActualID(), other);
    CListID empty(LISTTYPE_ADHOC, "");
    EXPECT_EQ(SendList(pane, &empty), 0);
    EXPECT_EQ(pane->GetChartModeData()->GetWatchListID().GetType(), LISTTYPE_ADHOC);
    EXPECT_TRUE(Symbols(pane).empty());
    // The settings' own id handed back is taken as it is.
    CListID again(LISTTYPE_USER, "WL1");
    EXPECT_EQ(SendList(pane, &again), 1);
    EXPECT_EQ(SendList(pane, const_cast<CListID*>(&pane->GetChartModeData()->GetWatchListID())), 1);
    EXPECT_EQ(Symbols(pane), (std::vector<std::string>{"2330.TW", "2317.TW"}));
}

// The members of a special list answer the quotes and tick reloads of their
// symbols with their position; other kinds, other symbols and other lists
// leave the answer to the pane's own key.
TEST_F(KChartListAndPrint, ASpecialListsMembersAnswerThroughThePanesTable) {
    CKChartPaneWnd* pane = MakeListPane();
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->GetSpecialListTable().GetCount(), 0) << "a user list has no table";

    auto member = [](int16_t exch, const char* id) {
        SymbolInfo info{};
        info.exchId = exch;
        std::strncpy(info.id, id, sizeof(info.id) - 1);
        return info;
    };
    const SymbolInfo members[] = {member(1, "1101.TW"), member(1, "2317.TW"), member(1, "2603.TW")};
    auto* special = new CSpecialList;
    ASSERT_TRUE(special->SetItemsFromRecords(members, 3));
    pane->AdoptWatchList(special);
    ASSERT_EQ(pane->GetWatchList(), special);
    const CStockTable& table = pane->GetSpecialListTable();
    EXPECT_EQ(table.GetCount(), 3);
    EXPECT_EQ(table.LookupFirst("2317.TW"), 1);
    EXPECT_EQ(table.LookupFirst("2603.TW"), 2);
    EXPECT_EQ(table.LookupFirst("2330.TW"), -1);

    auto notify = [&](int kind, const char* id) {
        VDSSymbolRecord record{};
        std::strncpy(record.symbol, id, sizeof(record.symbol) - 1);
        return pane->SendMessage(WM_QUOTE_NOTIFY, static_cast<WPARAM>(kind), reinterpret_cast<LPARAM>(&record));
    };
    struct Case {
        int kind;
        const char* id;
        LRESULT answer;
    } const cases[] = {
        {VDS_QUOTE, "2317.TW", 1 * 65536 + 1},
        {VDS_TICK_RELOAD, "2603.TW", 2 * 65536 + 1},
        {VDS_QUOTE, "1101.TW", 0 * 65536 + 1},
        {VDS_QUOTE, "2882.TW", 0},   // not a member
        {VDS_TICK, "2317.TW", 0},    // trade ticks are the key's only
        {VDS_QUOTE_TICK, "2317.TW", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(notify(c.kind, c.id), c.answer) << c.kind << " " << c.id;

    // Another list drops the table.
    CListID other(LISTTYPE_USER, "WL2");
    EXPECT_EQ(SendList(pane, &other), 1);
    EXPECT_EQ(pane->GetSpecialListTable().GetCount(), 0);
    EXPECT_EQ(notify(VDS_QUOTE, "2317.TW"), 0);
}

// The pane drawn into a bitmap, as the page's print and its saved picture
// draw it: nothing of the paper is left in the panel, the chart, the
// scroll bar and each button, and the chart's part is the chart window's
// own picture.
TEST_F(KChartListAndPrint, APrintedPaneShowsItsParts) {
    CKChartPaneWnd* pane = MakeListPane(900, 520);
    ASSERT_NE(pane, nullptr);
    ASSERT_NE(pane->GetChartWnd(), nullptr);
    CRect client;
    pane->GetClientRect(&client);
    ASSERT_FALSE(client.IsRectEmpty());

    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateBitmap(client.Width() + 40, client.Height() + 30, 1, 32, nullptr));
    CBitmap* old = dc.SelectObject(&bitmap);
    const COLORREF paper = RGB(1, 2, 3);   // a colour the pane never draws
    dc.FillSolidRect(0, 0, client.Width() + 40, client.Height() + 30, paper);
    // Drawn where the page puts it: at an offset in the page's picture.
    dc.SetViewportOrg(40, 30);
    pane->DrawContent(&dc, 1);
    dc.SetViewportOrg(0, 0);

    auto partRect = [&](CWnd* part) {
        CRect r;
        part->GetWindowRect(&r);
        pane->ScreenToClient(&r);
        r.OffsetRect(40, 30);
        return r;
    };
    auto paperLeft = [&](const CRect& r) {
        int white = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) white += dc.GetPixel(x, y) == paper ? 1 : 0;
        return white;
    };
    EXPECT_EQ(paperLeft(CRect(40, 30, 40 + client.Width(), 30 + client.Height())), 0) << "the whole pane is drawn";
    EXPECT_EQ(paperLeft(CRect(0, 0, 40, 30 + client.Height())), 40 * (client.Height() + 30)) << "nothing left of it";

    // Each part differs from the plain background somewhere.
    CColorSet* colors = pane->GetChartColorSet();
    ASSERT_NE(colors, nullptr);
    const COLORREF background = colors->GetColor(20);
    auto inked = [&](const CRect& r) {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) n += dc.GetPixel(x, y) != background ? 1 : 0;
        return n;
    };
    ASSERT_TRUE(pane->GetInspectWnd()->GetStyle() & WS_VISIBLE);
    EXPECT_GT(inked(partRect(pane->GetInspectWnd())), 100) << "the inspect panel";
    const CRect chartRect = partRect(pane->GetChartWnd());
    EXPECT_GT(inked(chartRect), chartRect.Width() * 4) << "the chart";
    EXPECT_GT(inked(partRect(pane->GetHScrollBar())), 20) << "the scroll bar";
    for (int i = 0; i < CKChartPaneWnd::kButtonCount; ++i)
        EXPECT_GT(inked(partRect(pane->GetStripButton(i))), 10) << "button " << i;

    // The chart's part is what the chart window itself prints.
    CDC own;
    ASSERT_TRUE(own.CreateCompatibleDC(nullptr));
    CBitmap ownBitmap;
    ASSERT_TRUE(ownBitmap.CreateBitmap(chartRect.Width(), chartRect.Height(), 1, 32, nullptr));
    CBitmap* ownOld = own.SelectObject(&ownBitmap);
    pane->GetChartWnd()->PrintToDC(&own, 1);
    int differ = 0;
    for (int y = 0; y < chartRect.Height(); y += 3)
        for (int x = 0; x < chartRect.Width(); x += 3)
            differ += own.GetPixel(x, y) != dc.GetPixel(chartRect.left + x, chartRect.top + y) ? 1 : 0;
    EXPECT_EQ(differ, 0);
    own.SelectObject(ownOld);

    dc.SelectObject(old);
    if (const char* dir = std::getenv("SORVIK_PICS"); dir && *dir) {
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(win32ui::SaveBitmapToPng(static_cast<HBITMAP>(bitmap.GetSafeHandle()),
                                             (std::string(dir) + "/kchart-printed.png").c_str()));
        SavePicture(pane->GetSafeHwnd(), "kchart-screen.png");
    }
}

// Session event 31 (the trade information changed): the chart reads its
// bars again and repaints.
TEST_F(KChartListAndPrint, TradeInformationEventReloadsTheChart) {
    CKChartPaneWnd* pane = MakeListPane();
    ASSERT_NE(pane, nullptr);
    CTABaseWnd* chart = pane->GetChartWnd();
    ASSERT_NE(chart, nullptr);
    std::vector<char> event(512, 0);
    const int32_t type = 31;
    std::memcpy(event.data(), &type, sizeof type);
    std::memcpy(event.data() + 72, &type, sizeof type);
    chart->ValidateRect(nullptr);
    EXPECT_EQ(pane->SendMessage(WM_SESSION_NOTIFY, 3, reinterpret_cast<LPARAM>(event.data())), 0);
    EXPECT_EQ(pane->GetChartWnd(), chart);
    CRect update;
    EXPECT_TRUE(chart->GetUpdateRect(&update, FALSE)) << "the chart repaints";
}

} // namespace
