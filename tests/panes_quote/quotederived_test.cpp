// The quote list's derived columns on the simulated exchange: warrant values
// computed from each row's underlying (subscribed once for every row that
// has one) and a volatility per symbol, kept current as the underlying
// trades; a column set without derived fields subscribes nothing more.
#include "quotepane_fixture.h"

#include "common/paint/quotetablemodel.h"
#include "dizi/fontref.h"
#include "qvstock/qvdefs.h"
#include "qvstock/stockkey.h"
#include "qvsymbol/qvsymbol.h"
#include "qvtitle/qvtitle.h"
#include "win32/wnddc.h"
#include "win32/wndtest.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace panetest {
namespace {

// The warrants of the exchange's first warrant group and their base.
std::string FirstWarrants(std::vector<std::string>& warrants) {
    void* records = nullptr;
    int count = 0;
    if (!VDGetSubGroup("WRT", "", &records, &count) || count < 1) return {};
    GroupInfo first{};
    std::memcpy(&first, records, sizeof first);
    VDFree(records);
    const std::string group(first.id);
    void* recs = nullptr;
    int n = 0;
    if (VDGetGroupSymbol(group.c_str(), "", &recs, &n, 1)) {
        const auto* infos = static_cast<const SymbolInfo*>(recs);
        for (int i = 0; i < n; ++i) {
            char sid[21] = {};
            std::memcpy(sid, infos[i].id, 20);
            std::string s(sid);
            while (!s.empty() && s.back() == ' ') s.pop_back();
            warrants.push_back(s);
        }
        VDFree(recs);
    }
    return group.substr(3) + ".TW";
}

class QuoteDerived : public QuotePaneFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(QuotePaneFixture::SetUp());
        base = FirstWarrants(warrants);
        ASSERT_FALSE(base.empty()) << "the exchange issues warrants";
        ASSERT_GE(warrants.size(), 2u);
    }
    // A pane of the base's warrant group with the column set `title`.
    CQuotePaneWnd* MakeGroupPane(const char* title, int showType) {
        auto* data = new CQuoteModeData;
        data->SetInit(1);
        data->SetShowType(showType);
        data->SetBaseSymbol(base.c_str());
        CListID list(LISTTYPE_GROUP, ("WRT" + base.substr(0, base.find('.'))).c_str());
        data->SetListID(list);
        data->SetTitleListID(title);
        data->SetFontSize(14);
        data->Normalize();
        CPaneWnd* made = MakePaneFrame(4, data, CRect(0, 0, 900, 500));
        pane = dynamic_cast<CQuotePaneWnd*>(made);
        if (!pane) return nullptr;
        if (!pane->IsReady()) pane->InitialUpdate();
        pane->SetSubscribed(TRUE);
        pane->MoveWindow(0, 0, 900, 500, TRUE);
        pane->ShowWindow(SW_SHOW);
        pane->SendMessage(WM_SIZE, 0, MAKELPARAM(900, 500));
        Run(1);
        return pane;
    }
    std::string Cell(int row, int field) {
        CString text;
        CQuoteTableModel* model = pane->GetQuoteModel();
        if (!model) return "<no model>";
        model->GetCellText(static_cast<UINT>(row), field, text);
        return text.GetString();
    }
    std::string base;
    std::vector<std::string> warrants;
};

} // namespace

// In the warrant analysis and in a plain list of the same warrants, every
// row's underlying is subscribed once, each row has its volatility, and the
// underlying's price, change and ratio columns follow the underlying's quote.
TEST_F(QuoteDerived, WarrantRowsFollowTheirUnderlying) {
    for (int showType : {2, 1}) {
        SCOPED_TRACE(showType);
        ASSERT_NE(MakeGroupPane("S004", showType), nullptr);
        ASSERT_GE(pane->GetRowCount(), 2);
        EXPECT_TRUE(pane->HasWarrantColumns());
        EXPECT_EQ(std::string(pane->GetUnderlyingCodes().GetString()), base) << "two warrants, one underlying";
        CStockKey* under = pane->GetUnderlyingKeyOf(pane->SymbolOfRow(0));
        ASSERT_NE(under, nullptr) << "the underlying is subscribed";
        EXPECT_EQ(under, pane->GetUnderlyingKeyOf(pane->SymbolOfRow(1)));
        CString price, change, ratio;
        under->GetFieldString(FID_PRICE, price, 0);
        for (int r = 0; r < 2; ++r) {
            SCOPED_TRACE(r);
            EXPECT_EQ(Cell(r, 268), price.GetString());
            EXPECT_NE(Cell(r, 141), "--") << "the implied volatility";
            if (showType == 1) EXPECT_TRUE(pane->GetWarrantValues().count(pane->SymbolOfRow(r)));
        }
        // the underlying trades on: its price column follows without a refresh
        CString moved = price;
        for (int i = 0; i < 60 && moved == price; ++i) {
            Run(60);
            win32ui::PumpPendingMessages();
            under->GetFieldString(FID_PRICE, moved, 0);
        }
        EXPECT_NE(moved, price) << "the simulated underlying traded";
        EXPECT_EQ(Cell(0, 268), moved.GetString());
        // the code column holds the six-character codes with the row mark
        {
            CClientDC dc(pane->GetGrid(0));
            CFontRef* font = pane->GetTextFont();
            ASSERT_NE(font, nullptr);
            CUIntArray widths;
            pane->GetGrid(0)->GetColumnWidths(widths);
            ASSERT_GT(widths.GetSize(), 0);
            const int needed = font->CalcTextSize(&dc, pane->SymbolOfRow(0).Left(6)).cx +
                               font->CalcTextSize(&dc, pane->GetRowMark()).cx;
            EXPECT_GE(static_cast<int>(widths[0]), needed + 4) << "the code and its margins are not cut";
        }
        if (showType == 2) {
            if (const char* dir = std::getenv("SORVIK_PICS")) {
                host->ShowWindow(SW_SHOW);
                pane->Invalidate(FALSE);
                for (int g = 0; g < pane->GetGridCount(); ++g) pane->GetGrid(g)->Invalidate(FALSE);
                win32ui::PumpPendingMessages();
                pane->ShowWindow(SW_SHOW);
                pane->UpdateWindow();
                pane->GetGrid(0)->UpdateWindow();
                win32ui::RenderWindowToPng(pane->m_hWnd, (std::string(dir) + "/quote_warrant_underlying.png").c_str());
                host->ShowWindow(SW_HIDE);
            }
        }
        TearDownPane();
    }
}

// A column set without derived fields subscribes no underlying and keeps no
// volatility.
TEST_F(QuoteDerived, NoDerivedColumnsNoUnderlyings) {
    ASSERT_NE(MakeGroupPane("UQ", 1), nullptr);
    EXPECT_FALSE(pane->HasWarrantColumns());
    EXPECT_TRUE(pane->GetUnderlyingCodes().IsEmpty());
    EXPECT_TRUE(pane->GetWarrantValues().empty());
}

// New base values of the warrants (information tables 14 and 15) compute
// the columns that depend on them again in the shown rows; another table
// leaves the cells as they are.
TEST_F(QuoteDerived, NewBaseValuesComputeTheDependentColumnsAgain) {
    RODIvuviRer* titles = mgr->GetTitleMgr();
    ASSERT_TRUE(titles->AddNewTitle("UW", "Warrant values", 5, "1,2,48,208,268,137,140,144,141"));
    ASSERT_NE(MakeGroupPane("UW", 1), nullptr);
    ASSERT_GE(pane->GetRowCount(), 2);
    std::vector<int> fields;
    ASSERT_TRUE(pane->CollectBaseDependentFields(fields));
    EXPECT_EQ(fields, (std::vector<int>{137, 140, 144}));
    const std::string computed = Cell(0, 137);
    ASSERT_NE(computed, "--");
    const struct {
        int16_t table;
        bool recomputed;
    } cases[] = {{3, false}, {14, true}, {15, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        pane->GetQuoteModel()->ResetRows();
        ASSERT_EQ(Cell(0, 137), "--");
        int16_t record[2] = {c.table, 0};
        pane->SendMessage(WM_QUOTE_NOTIFY, 11, reinterpret_cast<LPARAM>(record));
        for (int r = 0; r < 2; ++r) EXPECT_EQ(Cell(r, 137) != "--", c.recomputed) << r;
        if (c.recomputed) EXPECT_EQ(Cell(0, 137), computed);
    }
}

// In the warrant analysis the rows on its base are computed at the base
// price and the life of the condition: a higher base price raises a call's
// theoretical value, and the hold days shorten its life. New base values of
// the warrants recompute the cells also while a column border of the first
// grid is dragged (only their painting waits).
TEST_F(QuoteDerived, TheAnalysisBasePriceAndLifeComputeTheRowsOnItsBase) {
    RODIvuviRer* titles = mgr->GetTitleMgr();
    ASSERT_TRUE(titles->AddNewTitle("UV", "Warrant analysis", 5, "1,2,48,208,268,143,137,141"));
    ASSERT_NE(MakeGroupPane("UV", 2), nullptr);
    ASSERT_GE(pane->GetRowCount(), 2);
    CStockKey* under = pane->GetUnderlyingKeyOf(pane->SymbolOfRow(0));
    ASSERT_NE(under, nullptr);
    CString priceText;
    under->GetFieldString(FID_PRICE, priceText, 0);
    const double price = std::atof(priceText);
    ASSERT_GT(price, 0);
    auto condition = [&](double basePrice, int holdDays) {
        CString t;
        t.Format("WarrantAnalyze:%s,%.2f,30,%d", base.c_str(), basePrice, holdDays);
        return pane->SendMessage(0x68A, reinterpret_cast<WPARAM>(&t), 0x68A);
    };
    ASSERT_TRUE(condition(price, 0));
    // A call warrant among the rows (a positive delta: its value rises with
    // the base price).
    int row = -1;
    for (int r = 0; r < pane->GetRowCount() && row < 0; ++r)
        if (Cell(r, 137) != "--" && std::atof(Cell(r, 137).c_str()) > 0) row = r;
    ASSERT_GE(row, 0);
    const double atPrice = std::atof(Cell(row, 143).c_str());
    ASSERT_TRUE(condition(price * 1.5, 0));
    const double higher = std::atof(Cell(row, 143).c_str());
    EXPECT_GT(higher, atPrice) << "a call is worth more on a higher base";
    // Holding to beyond the warrant's life leaves it its intrinsic value.
    ASSERT_TRUE(condition(price * 1.5, 3650));
    EXPECT_LE(std::atof(Cell(row, 143).c_str()), higher);

    // Table 14 while the first grid's border is dragged: computed anyway.
    pane->GetGrid(0)->SetDragging(TRUE);
    pane->GetQuoteModel()->ResetRows();
    ASSERT_EQ(Cell(row, 143), "--");
    int16_t record[2] = {14, 0};
    pane->SendMessage(WM_QUOTE_NOTIFY, 11, reinterpret_cast<LPARAM>(record));
    EXPECT_NE(Cell(row, 143), "--");
    pane->GetGrid(0)->SetDragging(FALSE);
}

} // namespace panetest

namespace panetest {
namespace {

// Sorting by a warrant column computes the value of every row, also of the
// rows outside the subscribed window (their volatilities and underlyings
// are taken for the sort).
TEST_F(QuoteDerived, ASortByAWarrantColumnValuesEveryRow) {
    // The warrants of every warrant group, as one list given by its codes.
    void* records = nullptr;
    int count = 0;
    ASSERT_TRUE(VDGetSubGroup("WRT", "", &records, &count));
    std::vector<GroupInfo> groups(static_cast<size_t>(count));
    std::memcpy(groups.data(), records, sizeof(GroupInfo) * groups.size());
    VDFree(records);
    CString codes;
    int listed = 0;
    for (const GroupInfo& group : groups) {
        void* recs = nullptr;
        int n = 0;
        if (!VDGetGroupSymbol(group.id, "", &recs, &n, 1)) continue;
        const auto* infos = static_cast<const SymbolInfo*>(recs);
        for (int i = 0; i < n; ++i) {
            char sid[21] = {};
            std::memcpy(sid, infos[i].id, 20);
            CString id(sid);
            id.TrimRight();
            codes += (codes.IsEmpty() ? "" : ",") + id;
            ++listed;
        }
        VDFree(recs);
    }
    ASSERT_GT(listed, 8);
    auto* data = new CQuoteModeData;
    data->SetInit(1);
    // (a list given by its codes keeps them as its name)
    CListID list(LISTTYPE_ADHOC, codes);
    list.SetNameAndList(codes, "");
    data->SetListID(list);
    data->SetTitleListID("S004");
    data->SetFontSize(14);
    data->Normalize();
    // A pane a few rows high: the window is shorter than the list.
    pane = dynamic_cast<CQuotePaneWnd*>(MakePaneFrame(4, data, CRect(0, 0, 900, 90)));
    ASSERT_NE(pane, nullptr);
    if (!pane->IsReady()) pane->InitialUpdate();
    pane->SetSubscribed(TRUE);
    pane->ShowWindow(SW_SHOW);
    pane->SendMessage(WM_SIZE, 0, MAKELPARAM(900, 90));
    Run(1);
    const int window = 3 * pane->GetRowsPerScreen();
    ASSERT_GT(pane->GetRowCount(), window) << pane->GetRowsPerScreen() << " rows a screen";
    ASSERT_TRUE(pane->RequestSort(141, 1));
    for (int i = 0; i < 20 && pane->GetRows().front().sortValue == -2147483648.0; ++i) Run(1);
    ASSERT_EQ(pane->GetSortState(), 1);
    int valued = 0;
    double last = 1e300;
    for (const QuoteRowEntry& row : pane->GetRows()) {
        if (row.sortValue == -2147483648.0) continue;
        ++valued;
        EXPECT_LE(row.sortValue, last) << row.text.GetString() << " largest first";
        last = row.sortValue;
    }
    EXPECT_GT(valued, window) << "rows outside the window have their volatility too";
}

} // namespace
} // namespace panetest
