// The K-line chart settings record against the simulated market: symbols
// checked in the symbol table, lists and their first symbols, normalising,
// compare symbols.
#include "../common_stock/stock_fixture.h"

#include "chart/kchartmodedata.h"
#include "common/base/sysparam.h"
#include "common/stock/stocklist.h"
#include "qvsymbol/qvsymbol.h"
#include "zirevu/attrset.h"
#include "zirevu/xmldoc.h"

namespace {

class KChartMarket : public stocktest::StockFixture {};

CString SymbolOf(const CKChartModeData& data)
{
    CString symbol;
    data.GetSymbol(symbol);
    return symbol;
}

} // namespace

TEST_F(KChartMarket, SymbolsAreCheckedUnlessForced)
{
    CKChartModeData data;
    EXPECT_TRUE(data.SetSymbol("2330.TW", FALSE, TRUE));
    EXPECT_TRUE(data.IsSymbolKnown(0));
    EXPECT_FALSE(data.SetSymbol("NOPE.TW", FALSE, TRUE));
    EXPECT_EQ(SymbolOf(data), CString("2330.TW"));
    EXPECT_TRUE(data.SetSymbol("NOPE.TW", TRUE, TRUE));
    EXPECT_FALSE(data.IsSymbolKnown(0));

    // Command texts: a bare symbol; an unknown one keeps the old symbol.
    data.ApplyCommandText("2317.TW", 0);
    EXPECT_EQ(SymbolOf(data), CString("2317.TW"));
    data.ApplyCommandText("XXXX.TW;M_2_1", 0);
    EXPECT_EQ(SymbolOf(data), CString("2317.TW"));
    EXPECT_EQ(data.GetMainSettings(8)->GetType(), 2);
}

TEST_F(KChartMarket, AListGivesItsFirstSymbolWhenNoneIsNamed)
{
    // The group's first member, as its stock list gives it.
    CListID group(2, "TSE");
    CStockList* list = nullptr;
    ASSERT_TRUE(mgr->CreateStockList(&group, &list, TRUE));
    ASSERT_GT(list->GetCount(), 0);
    CString first;
    list->GetSymbolIdString(0, first, TRUE);
    list->Release();
    ASSERT_FALSE(first.IsEmpty());

    CKChartModeData data;
    data.ApplyCommandText("2,TSE", 0);
    EXPECT_EQ(data.GetWatchListID().GetID(), CString("TSE"));
    EXPECT_EQ(SymbolOf(data), first);

    // A named symbol wins over the list's first.
    CKChartModeData named;
    named.ApplyCommandText("2317.TW|2,TSE", 0);
    EXPECT_EQ(SymbolOf(named), CString("2317.TW"));
    EXPECT_EQ(named.GetWatchListID().GetID(), CString("TSE"));
}

TEST_F(KChartMarket, NormalizeFillsTheSymbolAndRepairsTheRecord)
{
    CKChartModeData data;
    data.SetFreq(30);
    data.GetSubChart(5, 1)->SetParam(0, -1);
    data.GetSubChart(5, 1)->SetParam(1, 77);
    data.Normalize();
    EXPECT_FALSE(SymbolOf(data).IsEmpty());
    EXPECT_TRUE(data.IsSymbolKnown(0));
    EXPECT_EQ(data.GetFreq(), 8);
    // MACD of the 10-minute chart again.
    const auto* sub = data.GetSubChart(5, 1);
    EXPECT_EQ(sub->GetParam(0), 15);
    EXPECT_EQ(sub->GetParam(1), 19);
    EXPECT_EQ(sub->GetParam(2), 10);

    CKChartModeData exchange;
    exchange.SetSymbol("2330.TE", TRUE, FALSE);
    exchange.Normalize();
    EXPECT_EQ(SymbolOf(exchange), CString("2330.TW"));
}

TEST_F(KChartMarket, ANewSymbolByListTextBringsACompareSymbolToEveryFrequency)
{
    CKChartModeData data;
    data.ApplyListText("2330.TW");
    EXPECT_EQ(SymbolOf(data), CString("2330.TW"));
    CString compare;
    data.GetCompareSymbol(compare);
    EXPECT_FALSE(compare.IsEmpty());
    for (int f = 1; f <= 22; ++f)
        EXPECT_EQ(data.GetMainSettings(f)->GetCompareSymbol(), compare) << f;

    // The current frequency without one takes frequency 1's.
    data.GetMainSettings(9)->SetCompareSymbol(CString());
    data.SetFreq(9);
    CString resolved;
    EXPECT_TRUE(data.ResolveCompareSymbol(resolved));
    EXPECT_EQ(resolved, compare);

    // The switches of a shared page drop it unless the user keeps it.
    data.StripUserSettings();
    data.GetCompareSymbol(compare);
    EXPECT_TRUE(compare.IsEmpty());
    EXPECT_TRUE(SymbolOf(data).IsEmpty());
}

TEST_F(KChartMarket, ACompareSymbolOfTheFirstFrequencyIsKept)
{
    CKChartModeData data;
    data.SetCompareSymbol("2317.TW");
    data.GetMainSettings(9)->SetCompareSymbol("1101.TW");
    EXPECT_TRUE(data.EnsureCompareSymbol());
    EXPECT_EQ(data.GetMainSettings(1)->GetCompareSymbol(), CString("2317.TW"));
    EXPECT_EQ(data.GetMainSettings(9)->GetCompareSymbol(), CString("1101.TW"));
}

TEST_F(KChartMarket, ResetFontEmptiesTheSymbolAndTheList)
{
    CKChartModeData data;
    data.ApplyCommandText("2330.TW|2,TSE", 0);
    ASSERT_EQ(data.GetWatchListID().GetID(), CString("TSE"));
    data.ResetFont();
    EXPECT_EQ(data.GetWatchListID().GetType(), static_cast<int>(LISTTYPE_USER));
    EXPECT_TRUE(data.GetWatchListID().GetID().IsEmpty());
    EXPECT_TRUE(SymbolOf(data).IsEmpty());
    EXPECT_EQ(data.GetFontSize(), g_pSysParam->m_defaultFont);
}

TEST_F(KChartMarket, AnAdHocListStopsNormalizingBeforeTheSymbol)
{
    // The symbols of the text itself: no symbol is filled in, no sub chart
    // repaired and the frequency left as it is.
    CKChartModeData data;
    CListID adhoc;
    adhoc.SetData(LISTTYPE_ADHOC, "2330.TW,2317.TW", TRUE);
    data.SetListID(adhoc);
    data.SetFreq(30);
    data.GetSubChart(5, 1)->SetParam(0, -1);
    data.Normalize();
    EXPECT_TRUE(SymbolOf(data).IsEmpty());
    EXPECT_EQ(data.GetFreq(), 30);
    EXPECT_EQ(data.GetSubChart(5, 1)->GetParam(0), -1);
    EXPECT_EQ(data.GetWatchListID().GetType(), static_cast<int>(LISTTYPE_ADHOC));
}

TEST_F(KChartMarket, OnlyASymbolTheDocumentHadOutlivesDropping)
{
    // Filled in by normalizing: dropped again.
    CKChartModeData filled;
    filled.Normalize();
    ASSERT_FALSE(SymbolOf(filled).IsEmpty());
    filled.DropUnsavedSymbol();
    EXPECT_TRUE(SymbolOf(filled).IsEmpty());

    // Read from the document: kept, even after another symbol was set.
    CXmlDoc doc;
    ASSERT_TRUE(doc.LoadString("<Mode ShowTitle=\"1\" LockSymbol=\"0\" Freq=\"8\" SymbolID=\"2330.TW\"/>"));
    IAttrSetPtr set;
    set.Attach(CXmlAttrSet::Create(doc.GetRoot(), FALSE));
    CKChartModeData stored;
    ASSERT_TRUE(stored.Load(set, 116));
    stored.SetSymbol("2317.TW", TRUE, FALSE);
    stored.DropUnsavedSymbol();
    EXPECT_EQ(SymbolOf(stored), CString("2317.TW"));
}
