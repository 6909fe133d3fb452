// The links a ticker headline hands to the message window: one per symbol the
// stock manager names, its caption written as text, never as markup.
#include "common/stock/stockmgr.h"
#include "info/msghtmlbuilder.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr UINT kRelatedLinks = 62635;   // the lead text of the links

// Names from a small table; the rest of the manager is the real one.
class NamingStockMgr : public CStockMgr {
public:
    BOOL LookUpSymbolGetString(int field, const char* symbol, const char*, CString& out) override {
        if (field != 2) return FALSE;
        const std::string id = symbol;
        if (id == "2330.TW") out = "台積電";
        else if (id == "9999.TW") out = "<b>A&B</b>";
        else if (id == "X<1>.TW") out = "Ｘ";
        else if (id == "8888.TW") out = "   ";
        else return FALSE;
        return TRUE;
    }
};

class TickerLinks : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        sorvik::res::InstallResourceLoaders();
        sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
        saved = g_pStockMgr;
        g_pStockMgr = &mgr;
    }
    void TearDown() override { g_pStockMgr = saved; }
    NamingStockMgr mgr;
    CStockMgr* saved = nullptr;
};

TEST_F(TickerLinks, CaptionsAreEscapedAndUnknownSymbolsLeftOut) {
    const std::string lead = CStrUtil::LoadResourceString(kRelatedLinks).GetString();
    ASSERT_FALSE(lead.empty());
    struct Case {
        const char* symbols;
        std::string links;
    } cases[] = {
        {"", ""},
        {"1234.TW", ""},   // unknown
        {"8888.TW", ""},   // a blank name
        {"2330.TW", lead + "<a href=TarvelEvent>台積電(2330.TW)</a> "},
        {" 2330.TW ,,1234.TW,9999.TW",
         lead + "<a href=TarvelEvent>台積電(2330.TW)</a> <a href=TarvelEvent>&lt;b&gt;A&amp;B&lt;/b&gt;(9999.TW)</a> "},
        {"X<1>.TW", lead + "<a href=TarvelEvent>Ｘ(X&lt;1&gt;.TW)</a> "},
    };
    for (const Case& c : cases) EXPECT_EQ(std::string(BuildMsgSymbolLinks(c.symbols).GetString()), c.links) << c.symbols;
}

} // namespace
