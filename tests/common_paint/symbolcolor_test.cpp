// Symbol colours on the simulated exchange: the category of a symbol found
// through the symbol table, its position in the quote library's category
// table, the user's category colours per style, and the name colour of a
// symbol whose exchange the user may not see.
#include "common/paint/colorset.h"
#include "common/stock/stockmgr.h"
#include "common/paint/texthelpers.h"
#include "paint_fixture.h"
#include "quote/vdapi.h"
#include "qvstock/stockkey.h"
#include "qvsymbol/qvsymbol.h"
#include "sim/exchange.h"
#include "test_home.h"
#include "win32/wndtest.h"
#include "sim/quotemarket.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using painttest::Entry;

namespace {

constexpr int kDate = 20240605;

class SymbolColorTest : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        const std::string doc = painttest::DistinctPresetDocument();
        ASSERT_TRUE(CColorSet::LoadPresetsFromBytes(doc.data(), doc.size()));
        ASSERT_TRUE(m_frame.CreateEx(0, nullptr, "frame", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr));
        sim::SetQuoteExchange(kDate, kDate);
        VDSetClock(&m_clock);
        ASSERT_TRUE(VDInit(nullptr, "", "", ""));
        ASSERT_TRUE(VDInitData("", "test", "TW"));
        VDRTConnectInfo info;
        ASSERT_TRUE(VDRTConnect(&info));
        m_mgr = new CStockMgr();
        g_pStockMgr = m_mgr;
        ASSERT_TRUE(m_mgr->CreateNotifyWnd(&m_frame));
        m_mgr->SetUserDataFolder(m_home.str().c_str());
        ASSERT_TRUE(m_mgr->Init());
    }
    void TearDown() override {
        delete m_mgr;
        VDFini();
        VDSetClock(nullptr);
        m_frame.DestroyWindow();
        CColorSet::LoadPresets(kColorSetResourceId);
    }
    // The category code of a symbol and its row in the category table, read
    // here from the two tables directly.
    static int CategoryRow(const char* symbol) {
        long code = 0;
        if (!g_pStockMgr->GetSymbolTableMgr()->LookUpSymbolGetValue(172, symbol, "", &code) || code <= 0) return -1;
        const CArray<CStringArray>* table = CStockKey::GetInfoArray(6);
        for (INT_PTR i = 0; table && i < table->GetSize(); ++i)
            if (std::atoi(table->GetAt(i).GetAt(0).GetString()) == code) return static_cast<int>(i);
        return -1;
    }

    sorvik::test::TempHome m_home;
    sim::ManualClock m_clock{sim::ExchangeMs(kDate, 10 * 3600)};
    CWnd m_frame;
    CStockMgr* m_mgr = nullptr;
};

TEST_F(SymbolColorTest, CategoryColoursByStyleFromTheUsersTable) {
    const int row = CategoryRow("2330.TW");
    ASSERT_GT(row, 0) << "2330.TW needs a category that is not the first";
    // Colour 100 * row + style for every category of the table.
    const CArray<CStringArray>* table = CStockKey::GetInfoArray(6);
    std::string colours;
    for (INT_PTR i = 0; i < table->GetSize(); ++i)
        for (int style = 0; style < 3; ++style) colours += std::to_string(100 * i + style) + ",";
    colours.pop_back();
    const CString previous = g_pSysParam->GetSymbolColor();
    g_pSysParam->SetSymbolColor(colours.c_str());
    CColorSet scheme;
    for (int preset : {0, 1, 2, 4}) {
        scheme.SetPreset(preset);
        scheme.SelectPreset(preset);
        const int style = CColorSet::RuleStyle(preset);
        EXPECT_EQ(GetSymbolColor("2330.TW", &scheme), static_cast<COLORREF>(100 * row + style)) << preset;
        EXPECT_EQ(GetSymbolColorForPreset("2330.TW", &scheme, 1), static_cast<COLORREF>(100 * row + 1)) << preset;
    }
    // A symbol without a category takes entry 24 of the style.
    scheme.SetPreset(2);
    scheme.SelectPreset(2);
    EXPECT_EQ(GetSymbolColor("TSE.TW", &scheme), Entry(24, 2));
    // Without the user's table, a symbol with a category takes the fixed
    // category colour of the style (black in style 2).
    g_pSysParam->SetSymbolColor("");
    scheme.ReloadSymbolColors();
    EXPECT_EQ(GetSymbolColor("2330.TW", &scheme), RGB(0, 0, 0));
    EXPECT_EQ(GetSymbolColorForPreset("2330.TW", &scheme, 0), RGB(255, 255, 255));
    g_pSysParam->SetSymbolColor(previous);
}

TEST_F(SymbolColorTest, NamesOfUnknownOrHiddenSymbolsTakeTheWithheldColour) {
    CColorSet scheme;
    scheme.SelectPreset(0);
    BOOL authorized = FALSE;
    m_mgr->IsSymbolExchAuthorized("2330.TW", &authorized);
    EXPECT_EQ(GetSymbolNameColor("2330.TW", &scheme),
              authorized ? GetSymbolColor("2330.TW", &scheme) : Entry(25, 0));
    EXPECT_EQ(GetSymbolNameColor("NOSUCH.TW", &scheme), Entry(25, 0));
    EXPECT_EQ(GetSymbolNameColorForPreset("NOSUCH.TW", &scheme, 2), Entry(25, 2));
}

TEST_F(SymbolColorTest, SuffixThroughTheSymbolTable) {
    CString id = "2330.TW ";
    StripExchangeSuffix(id, true);
    EXPECT_STREQ(id.GetString(), "2330");
}

} // namespace
