// The mini-mode window on the simulated exchange. With SORVIK_PICS set to a
// folder, the window is also written there as a PNG to look at.
#include "qvminiapp/miniwnd.h"
#include "quote/vdapi.h"
#include "qvstock/stockkey.h"
#include "sim/exchange.h"
#include "test_home.h"
#include "win32/afxwin.h"
#include "win32/wndtest.h"
#include "sim/quotemarket.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace {

class MiniWndTest : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        sim::SetQuoteExchange(20240605, 20240605);
        VDSetClock(&clock);
        ASSERT_TRUE(VDInit(nullptr, "", "", ""));
        ASSERT_TRUE(VDInitData("", "test", "TW"));
        VDRTConnectInfo info;
        ASSERT_TRUE(VDRTConnect(&info));
        VDPump();
    }
    void TearDown() override {
        VDFini();
        VDSetClock(nullptr);
    }
    sorvik::test::TempHome home;
    sim::ManualClock clock{sim::ExchangeMs(20240605, 10 * 3600)};
};

std::string Text(const char* id, int fid) {
    CStockKey key(id);
    CString s;
    key.GetFieldString(fid, s);
    return s.GetString();
}

TEST_F(MiniWndTest, ListsTheSymbolsOfItsSettingsWithTheirQuotes) {
    const std::string file = home.str() + "/minimode.xml";
    std::ofstream(file) << "<MiniMode><HotKey Index=\"0\" Key=\"112\"/><Symbol Id=\"2330.TW\"/>"
                           "<Symbol Id=\"NOSUCH.XX\"/><Symbol Id=\"TSE.TW\"/></MiniMode>";
    CString settings(file.c_str());
    mInitParameter p;
    p.settingsFile = &settings;
    std::snprintf(p.title, sizeof p.title, "%s", "台股行情 Mini");
    IMiniTarvel* w = mCreateMiniTarvel(&p);
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->GetHwnd(), nullptr);
    EXPECT_FALSE(w->IsShown());
    ASSERT_EQ(w->RowCount(), 3);

    struct Row {
        const char* id;
        bool known;
    } rows[] = {{"2330.TW", true}, {"NOSUCH.XX", false}, {"TSE.TW", true}};
    for (int i = 0; i < 3; ++i) {
        CString name, price, change;
        ASSERT_TRUE(w->RowTexts(i, name, price, change));
        if (rows[i].known) {
            EXPECT_EQ(std::string(name.GetString()), Text(rows[i].id, 2));
            EXPECT_EQ(std::string(price.GetString()), Text(rows[i].id, 48));
            EXPECT_EQ(std::string(change.GetString()), Text(rows[i].id, 78));
        } else {
            EXPECT_EQ(std::string(name.GetString()), rows[i].id);
            EXPECT_EQ(std::string(price.GetString()), "--");
        }
    }
    CString a, b, c;
    EXPECT_FALSE(w->RowTexts(3, a, b, c));

    w->Show(TRUE);
    EXPECT_TRUE(w->IsShown());
    w->SetTransparency(300, 0);
    EXPECT_EQ(w->GetTransparency(), 255);
    if (const char* pics = std::getenv("SORVIK_PICS")) {
        const std::string png = std::string(pics) + "/miniwnd.png";
        EXPECT_TRUE(win32ui::RenderWindowToPng(w->GetHwnd(), png.c_str()));
    }
    w->Show(FALSE);
    w->OnHidden();
    EXPECT_FALSE(w->IsShown());
    EXPECT_EQ(w->Bind(nullptr), 0);
    mDestroyMiniTarvel(w);
}

TEST_F(MiniWndTest, WithoutSymbolsItListsTheMarketIndexes) {
    mInitParameter p;
    IMiniTarvel* w = mCreateMiniTarvel(&p);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->RowCount(), 2);
    CString name, price, change;
    ASSERT_TRUE(w->RowTexts(1, name, price, change));
    EXPECT_EQ(std::string(name.GetString()), Text("OTC.TW", 2));
    mDestroyMiniTarvel(w);
    EXPECT_EQ(mCreateMiniTarvel(nullptr), nullptr);
}

} // namespace
