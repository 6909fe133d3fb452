// Mode settings against the simulated market: symbol kinds and list ids.
#include "../common_stock/stock_fixture.h"

#include "pages/modes/modedata.h"
#include "pages/modes/multichartmodedata.h"
#include "qvsymbol/qvsymbol.h"

namespace {

// The simulated market has no ranking pseudo-symbols in its symbol table; this
// manager answers kind 5 for one, as the ranking exchange would.
class RankingStockMgr : public CStockMgr {
public:
    BOOL LookUpSymbolGetInt(int field, const char* symbol, const char* second, int* out) override
    {
        if (field == 110 && CString(symbol) == "01AB.SH") {
            *out = 5;
            return TRUE;
        }
        return CStockMgr::LookUpSymbolGetInt(field, symbol, second, out);
    }
};

class MarketModes : public stocktest::StockFixture {
protected:
    CStockMgr* MakeManager() override { return new RankingStockMgr(); }
};

} // namespace

TEST_F(MarketModes, MultiChartTakesKnownSymbolsButNotRankings)
{
    struct Row {
        const char* symbol;
        BOOL acceptUnknown;
        BOOL taken;
    } rows[] = {
        {"2330.TW", FALSE, TRUE},  {"TSE.TW", FALSE, TRUE},
        {"01AB.SH", TRUE, FALSE},  // a ranking pseudo-symbol is refused even when unknown ones are taken
        {"NOPE.TW", FALSE, FALSE}, {"NOPE.TW", TRUE, TRUE},
    };
    for (const Row& r : rows) {
        CMultiChartModeData data;
        EXPECT_EQ(data.SetSymbol(r.symbol, r.acceptUnknown, FALSE), r.taken) << r.symbol;
        CString symbol;
        EXPECT_EQ(data.GetSymbol(symbol), r.taken) << r.symbol;
    }
    CMultiChartModeData known;
    known.SetSymbol("2330.TW", FALSE, FALSE);
    EXPECT_TRUE(known.IsSymbolKnown(0));
    known.SetSymbol("NOPE.TW", TRUE, FALSE);
    EXPECT_FALSE(known.IsSymbolKnown(0));
}

TEST_F(MarketModes, ListIdsAreCheckedAndOwnListsRegistered)
{
    CMultiChartModeData data;
    CListID gone(LISTTYPE_USER, "Gone");
    data.SetListID(gone);
    const CListID* checked = data.GetListID(1);
    EXPECT_FALSE(checked->GetType() == LISTTYPE_USER && checked->GetID() == "Gone");

    // A list carried in a page with its own symbols is entered on Normalize.
    CListID carried;
    carried.SetData(LISTTYPE_USER, "PageList");
    carried.SetNameAndList("From a page", "2330.TW,2317.TW");
    data.SetListID(carried);
    data.Normalize();
    CString symbols;
    ASSERT_TRUE(mgr->GetSymbolListMgr()->GetSymbolList("PageList", symbols, LISTTYPE_USER));
    EXPECT_EQ(symbols, CString("2330.TW,2317.TW"));

    // The same id carried with no symbols leaves the user's list as it is.
    CListID empty;
    empty.SetData(LISTTYPE_USER, "PageList");
    EXPECT_FALSE(RegisterListID(empty));
    ASSERT_TRUE(mgr->GetSymbolListMgr()->GetSymbolList("PageList", symbols, LISTTYPE_USER));
    EXPECT_EQ(symbols, CString("2330.TW,2317.TW"));

    CListID filled;
    FillListIDByKind(&filled, LISTTYPE_USER, "PageList");
    EXPECT_EQ(filled.GetType(), LISTTYPE_USER);
    EXPECT_EQ(filled.GetName(), CString("From a page"));
    EXPECT_EQ(filled.GetSymbolList(), CString("2330.TW,2317.TW"));
    FillListIDByKind(nullptr, LISTTYPE_USER, "PageList");  // nothing to fill
}
