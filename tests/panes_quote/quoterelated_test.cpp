// The quote list's related columns on the simulated exchange: each row's
// other listing (the weighted index's near futures month, a futures month's
// sibling contract), subscribed once by its read id, with the related price
// (217) and the difference to the row's own price (66) kept current as the
// related listing trades.
#include "quotepane_fixture.h"

#include "common/paint/quotetablemodel.h"
#include "qvstock/qvdefs.h"
#include "qvstock/stockkey.h"
#include "qvtitle/qvtitle.h"
#include "win32/wndtest.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace panetest {
namespace {

// TSE.TW, TX00.TF and MTX00.TF have a related listing, OTC.TW and 2330.TW have none, so one pane
// covers both outcomes. The row count of 5 asserted below follows from this list.
const char* kRelatedList = "TSE.TW,OTC.TW,TX00.TF,MTX00.TF,2330.TW";

class QuoteRelated : public QuotePaneFixture {
protected:
    // Adds the QREL list to the home folder's symbol list by editing the file in place. The file
    // must hold a closing SymbolList tag: without one rfind gives npos and insert throws.
    void BeforeStockMgr() override {
        QuotePaneFixture::BeforeStockMgr();
        const auto path = home.path() / "SymbolList.xml";
        std::ifstream in(path, std::ios::binary);
        std::string xml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        in.close();
        const std::string list = std::string("<List Type=\"1\" ID=\"QREL\" Name=\"Related\">") + kRelatedList + "</List>";
        xml.insert(xml.rfind("</SymbolList>"), list);
        // The temporary stream truncates the file, then flushes and closes it at the end of this
        // statement, so the whole list is on disk when the hook returns.
        std::ofstream(path, std::ios::binary) << xml;
    }
    void SetUp() override {
        // A fatal assertion in the base set-up leaves only that function; the wrapper stops here
        // too, before mgr is used.
        ASSERT_NO_FATAL_FAILURE(QuotePaneFixture::SetUp());
        ASSERT_TRUE(mgr->GetTitleMgr()->AddNewTitle("RQ", "Related", 6, "1,2,48,217,66,78"));
    }
    // Builds a pane on the QREL list with the given column set and also leaves it in the fixture's
    // pane member, which Cell and the tests read. Returns null when the frame does not hold a
    // quote pane.
    CQuotePaneWnd* MakeRelatedPane(const char* title) {
        auto* data = new CQuoteModeData;
        data->SetInit(1);
        CListID list(LISTTYPE_USER, "QREL");
        list.SetNameAndList(mgr->GetSymbolListMgr());
        data->SetListID(list);
        data->SetTitleListID(title);
        data->SetFontSize(14);
        data->Normalize();
        pane = dynamic_cast<CQuotePaneWnd*>(MakePaneFrame(4, data, CRect(0, 0, 700, 300)));
        if (!pane) return nullptr;
        if (!pane->IsReady()) pane->InitialUpdate();
        pane->SetSubscribed(TRUE);
        pane->MoveWindow(0, 0, 700, 300, TRUE);
        pane->ShowWindow(SW_SHOW);
        // Sent by hand so the pane handles its size even if MoveWindow found nothing to change.
        pane->SendMessage(WM_SIZE, 0, MAKELPARAM(700, 300));
        Run(1);
        return pane;
    }
    // Takes a field id such as 217, not a column position, and asks the model, so nothing has to
    // be painted first.
    std::string Cell(int row, int field) {
        CString text;
        pane->GetQuoteModel()->GetCellText(static_cast<UINT>(row), field, text);
        return text.GetString();
    }
    // What the related columns of a row must show against a related key.
    static std::pair<std::string, std::string> Expected(CStockKey* own, CStockKey* related) {
        CString price;
        related->GetFieldString(FID_PRICE, price, 0);
        // Prices are integers in each key's own decimals, so the related one is brought to the
        // row's scale first. With 2 decimals for the row and 0 for the related key, 23000 becomes
        // 2300000; less an own price of 2298050 that leaves 1950, or 19.50. Rounding keeps a
        // floating-point error from costing a unit.
        const double scaled =
            related->GetField(FID_PRICE) * std::pow(10.0, own->GetDecimalPt() - related->GetDecimalPt());
        CString diff;
        own->GetBaseDifString(static_cast<int>(std::lround(scaled)) - own->GetField(FID_PRICE), diff);
        return {price.GetString(), diff.GetString()};
    }
};

} // namespace

TEST_F(QuoteRelated, RowsReadTheirOtherListing) {
    ASSERT_NE(MakeRelatedPane("RQ"), nullptr);
    ASSERT_EQ(pane->GetRowCount(), 5);
    ASSERT_TRUE(pane->HasRelatedColumns());
    CStockKey near("TX00.TF"), miniNear("MTX00.TF");
    const std::string contract = near.GetReadID().GetString();
    const std::string mini = miniNear.GetReadID().GetString();
    // The alias must resolve to a real contract, or the comparisons below would pass on unresolved
    // names.
    ASSERT_NE(contract, "TX00.TF");
    // row symbol -> the read id of its related listing; none for the rest
    const std::map<std::string, std::string> expected = {
        {"TSE.TW", contract}, {"TX00.TF", mini}, {"MTX00.TF", contract}};
    std::map<std::string, std::string> got;
    for (const auto& [row, related] : pane->GetRelatedMap()) got[row.GetString()] = related.GetString();
    EXPECT_EQ(got, expected);
    // TSE.TW and MTX00.TF share the contract, so three mapped rows give two codes.
    EXPECT_EQ(std::string(pane->GetRelatedCodes().GetString()), contract + "," + mini) << "each subscribed once";

    // Expected values are computed from the live keys at each call, so the same check serves
    // before and after trading. A failed ASSERT leaves only the lambda, not the test.
    auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        for (int r = 0; r < pane->GetRowCount(); ++r) {
            const CString symbol = pane->SymbolOfRow(r);
            SCOPED_TRACE(symbol.GetString());
            CStockKey* own = pane->GetPoolKey(symbol);
            ASSERT_NE(own, nullptr);
            CStockKey* related = pane->GetRelatedKeyOf(symbol);
            if (!expected.count(symbol.GetString())) {
                EXPECT_EQ(related, nullptr);
                EXPECT_EQ(Cell(r, 217), "--");
                EXPECT_EQ(Cell(r, 66), "--");
                continue;
            }
            ASSERT_NE(related, nullptr);
            const auto [price, diff] = Expected(own, related);
            // Without this, a related key with no price yet would match an equally blank cell.
            EXPECT_NE(price, "--");
            EXPECT_EQ(Cell(r, 217), price);
            EXPECT_EQ(Cell(r, 66), diff);
        }
    };
    check("on the first build");
    CString before;
    pane->GetRelatedKeyOf("TSE.TW")->GetFieldString(FID_PRICE, before, 0);
    // Messages are pumped after each 60-second step, so window updates are handled while trading
    // goes on.
    for (int i = 0; i < 10; ++i) {
        Run(60);
        win32ui::PumpPendingMessages();
    }
    CString after;
    pane->GetRelatedKeyOf("TSE.TW")->GetFieldString(FID_PRICE, after, 0);
    // If the price had not moved, the second check could pass on columns that were never
    // refreshed.
    EXPECT_NE(after, before) << "the related contract traded";
    check("after ten minutes of trading");
    if (const char* dir = std::getenv("SORVIK_PICS")) {
        host->ShowWindow(SW_SHOW);
        pane->Invalidate(FALSE);
        // The grids are windows of their own and are invalidated separately from the pane.
        for (int g = 0; g < pane->GetGridCount(); ++g) pane->GetGrid(g)->Invalidate(FALSE);
        win32ui::PumpPendingMessages();
        pane->ShowWindow(SW_SHOW);
        pane->UpdateWindow();
        pane->GetGrid(0)->UpdateWindow();
        win32ui::RenderWindowToPng(pane->m_hWnd, (std::string(dir) + "/quote_related_columns.png").c_str());
        host->ShowWindow(SW_HIDE);
    }
}

// Uses the same symbols as the test above, so the empty map and codes come from the column set
// alone.
TEST_F(QuoteRelated, NoRelatedColumnsNoRelatedListings) {
    ASSERT_NE(MakeRelatedPane("UQ"), nullptr);
    EXPECT_FALSE(pane->HasRelatedColumns());
    EXPECT_TRUE(pane->GetRelatedCodes().IsEmpty());
    EXPECT_TRUE(pane->GetRelatedMap().empty());
}

} // namespace panetest
