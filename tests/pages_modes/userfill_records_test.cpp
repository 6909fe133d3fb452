// The user pane, trade pane and fill-report pane settings records.
#include "modes_support.h"

#include "pages/modes/matchreportmodedata.h"
#include "pages/modes/modeclasstable.h"
#include "pages/modes/tradepanemodedata.h"
#include "pages/modes/userpanemodedata.h"

#include <memory>
#include <string>
#include <vector>

using modes_test::ModesTest;

namespace {

// Saves a settings record into a new set and returns its XML, so that two records can be compared
// as text instead of field by field. The tests send records through Load, Save and CopyFrom and
// expect the same text at the end, with modes_test::Read turning XML back into a set. Normalize is
// checked apart from these, because it changes the values a record holds: it joins a link's query
// to the parameter, or cuts a long account list.
std::string UserFillWritten(CModeData& data)
{
    auto out = modes_test::NewForWriting();
    EXPECT_TRUE(data.Save(out->set, 116));
    // Copied into a std::string, because the set goes away with out when the function returns.
    return out->set->GetXml().GetString();
}

} // namespace

TEST_F(ModesTest, UserPaneDefaultsAndReadBack)
{
    auto empty = modes_test::Read("<Mode/>");
    ASSERT_TRUE(empty);
    CUserPaneModeData fresh;
    // Set beforehand to show that Load puts the default in place of an attribute that is not
    // there, rather than leaving the old value.
    fresh.SetLinkAddr("x");
    ASSERT_TRUE(fresh.Load(empty->set, 116));
    EXPECT_EQ(fresh.GetModeNo(), 13);
    EXPECT_EQ(fresh.GetLinkAddr(), "about:blank");
    EXPECT_EQ(fresh.GetShowScroll(), 1);
    EXPECT_TRUE(fresh.GetFilterParam().IsEmpty());
    EXPECT_EQ(fresh.GetActiveItem(), 25220);
    EXPECT_EQ(fresh.GetCollapse(), 0);
    EXPECT_TRUE(fresh.GetPreClient().IsRectNull());

    CUserPaneModeData data;
    // The ampersand and quotes have a meaning of their own in XML, so this link comes back whole
    // only if it is escaped on writing.
    data.SetLinkAddr("http://host/page.aspx?a=1&b='2'");
    data.SetShowScroll(0);
    data.SetFilterParam("k?<![CDATA[x]]>");
    data.SetActiveItem(25224);
    data.SetCollapse(1);
    data.SetPreClient(CRect(1, 2, 300, 400));
    const std::string first = UserFillWritten(data);
    auto in = modes_test::Read(first);
    ASSERT_TRUE(in) << first;
    CUserPaneModeData again;
    ASSERT_TRUE(again.Load(in->set, 116));
    // Writing what was read must give the first text again; a field lost or changed on the way
    // would show as a difference.
    EXPECT_EQ(UserFillWritten(again), first);
    CUserPaneModeData copy;
    copy.CopyFrom(data);
    EXPECT_EQ(UserFillWritten(copy), first);
    // An empty parameter keeps the stored one.
    copy.SetFilterParam("");
    EXPECT_EQ(copy.GetFilterParam(), "k?<![CDATA[x]]>");
}

TEST_F(ModesTest, UserPaneParameterTakesItsLinksQuery)
{
    // In the first row the link's query "a=1" goes before the parameter with a question mark
    // between them: "a=1?x". An empty parameter stays empty, one already in the form
    // name?<![CDATA[...]]> is left alone, and a link without a query adds nothing.
    struct Row {
        const char* link;
        const char* param;
        const char* result;
    } rows[] = {
        {"page.aspx?a=1", "x", "a=1?x"},
        {"page.aspx?a=1", "", ""},
        {"page.aspx?a=1", "b?<![CDATA[y]]>", "b?<![CDATA[y]]>"},
        {"page.aspx", "x", "x"},
    };
    for (const Row& r : rows) {
        // A new record for each row: SetFilterParam ignores an empty string, so a reused one would
        // carry "a=1?x" into the second row.
        CUserPaneModeData data;
        data.SetLinkAddr(r.link);
        data.SetFilterParam(r.param);
        data.Normalize();
        EXPECT_EQ(data.GetFilterParam(), r.result) << r.link << " " << r.param;
    }
}

TEST_F(ModesTest, TradePaneKeepsNothingInTheFileAndJoinsItsTextToTheQuery)
{
    std::unique_ptr<CModeData> made(CModeClassTable::CreateModeData(17));
    // A borrowed pointer, valid while made holds the record. The cast also checks that the table
    // creates this class for mode 17.
    auto* data = dynamic_cast<CTarvelTradePaneModeData*>(made.get());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetModeNo(), 17);
    EXPECT_EQ(data->GetAddress(), "about:blank");
    EXPECT_EQ(data->GetOption(), 1);
    EXPECT_EQ(data->GetNumber(), 25220);
    data->SetAddress("page.aspx?a=1");
    data->SetText("b=2");
    // A record with address and text set writes the same XML as an untouched one, so neither value
    // reaches the file.
    EXPECT_EQ(UserFillWritten(*data), UserFillWritten(*std::make_unique<CTarvelTradePaneModeData>())) << "no attributes";
    auto in = modes_test::Read("<Mode Address='x'/>");
    ASSERT_TRUE(in);
    CTarvelTradePaneModeData loaded;
    ASSERT_TRUE(loaded.Load(in->set, 116));
    // The Address attribute in the XML is passed over on loading as well.
    EXPECT_EQ(loaded.GetAddress(), "about:blank");
    CTarvelTradePaneModeData copy;
    // CopyFrom does carry address and text, unlike a save and load, which would lose both.
    copy.CopyFrom(*data);
    EXPECT_EQ(copy.GetAddress(), "page.aspx?a=1");
    EXPECT_EQ(copy.GetText(), "b=2");

    // The same joining as for the user pane: "a=1" and "b=2" give "a=1?b=2". The default address
    // about:blank has no query, so the text stays "b=2".
    struct Row {
        const char* address;
        const char* text;
        const char* result;
    } rows[] = {
        {"page.aspx?a=1", "b=2", "a=1?b=2"},
        {"about:blank", "b=2", "b=2"},
        {"page.aspx?a=1", "k?<![CDATA[x]]>", "k?<![CDATA[x]]>"},
        {"page.aspx?a=1", "", ""},
    };
    for (const Row& r : rows) {
        CTarvelTradePaneModeData row;
        row.SetAddress(r.address);
        row.SetText(r.text);
        row.Normalize();
        EXPECT_EQ(row.GetText(), r.result) << r.address << " " << r.text;
    }
}

TEST_F(ModesTest, FillReportDefaultsKindsAndAccountLimit)
{
    CMatchReportModeData data;
    EXPECT_EQ(data.GetModeNo(), 14);
    EXPECT_EQ(data.GetShowType(), 0);
    EXPECT_EQ(data.GetShowTitle(), 1);
    EXPECT_EQ(data.GetSpeed(), 2);
    CUIntArray kinds;
    // Without an array to fill the call answers FALSE; with one it gives the default kinds, 1 and
    // 2.
    EXPECT_FALSE(data.GetDisType(nullptr));
    ASSERT_TRUE(data.GetDisType(&kinds));
    ASSERT_EQ(kinds.GetSize(), 2);
    EXPECT_EQ(kinds[0], 1u);
    EXPECT_EQ(kinds[1], 2u);

    CStringArray many;
    // Each number spells its own index, 0000000 to 0001004, so the entry at 999 tells which end of
    // the list was cut.
    for (int i = 0; i < 1005; ++i) {
        CString a;
        a.Format("%07d", i);
        many.Add(a);
    }
    // The setter accepts all 1005 accounts; the checks on the limit follow Normalize, which must
    // keep the first 1000 in their order.
    ASSERT_TRUE(data.SetAccounts(&many));
    data.Normalize();
    CStringArray kept;
    ASSERT_TRUE(data.GetAccounts(&kept));
    ASSERT_EQ(kept.GetSize(), 1000);
    EXPECT_EQ(kept[999], "0000999");
}

// An attribute the set cannot read ends the load with FALSE: what was read
// before it keeps its new value, what follows is not read.
TEST_F(ModesTest, FillReportUnreadableAttributeEndsTheLoad)
{
    // Row one stops at ShowTitle, so ShowType is already 1 while Speed keeps the 3 set before the
    // load. Row two stops only at DisType, after the other three have taken the file's values.
    struct Row {
        const char* xml;
        int showType, showTitle, speed;
    } rows[] = {
        {"<Mode ShowType=\"1\" ShowTitle=\"x\" Speed=\"1\"/>", 1, 0, 3},
        {"<Mode ShowType=\"1\" ShowTitle=\"1\" Speed=\"1\" DisType=\"1,a\"/>", 1, 1, 1},
    };
    for (const Row& r : rows) {
        auto in = modes_test::Read(r.xml);
        ASSERT_TRUE(in);
        CMatchReportModeData data;
        // Neither value is a default (those are 1 and 2), so a record reset to its defaults cannot
        // pass for one left alone.
        data.SetShowTitle(0);
        data.SetSpeed(3);
        EXPECT_FALSE(data.Load(in->set, 116)) << r.xml;
        EXPECT_EQ(data.GetShowType(), r.showType) << r.xml;
        EXPECT_EQ(data.GetShowTitle(), r.showTitle) << r.xml;
        EXPECT_EQ(data.GetSpeed(), r.speed) << r.xml;
    }

    CMatchReportModeData data;
    EXPECT_FALSE(data.Save(nullptr, 116)) << "no set to write to";
    EXPECT_FALSE(data.Load(nullptr, 116)) << "no set to read from";
}

TEST_F(ModesTest, FillReportAccountsKeepOnlyTheSavedBranch)
{
    // With branch 9A95, "9A951234567" loses its first four characters and "9B001234567" is
    // dropped. A bare "1234567" stays, and "9A9512345" becomes "12345". With an empty branch
    // nothing is cut or dropped.
    struct Row {
        const char* bid;
        std::vector<const char*> stored;
        std::vector<const char*> kept;
    } rows[] = {
        {"9A95", {"9A951234567", "9B001234567"}, {"1234567"}},
        {"9A95", {"1234567", "9A9512345"}, {"1234567", "12345"}},
        {"", {"9A951234567", "12"}, {"9A951234567", "12"}},
    };
    for (const Row& r : rows) {
        CStringArray accounts;
        for (const char* a : r.stored)
            accounts.Add(a);
        // Works on the array in place, so both its size and its texts are checked afterwards.
        StripAccountIDs(nullptr, r.bid, accounts);
        ASSERT_EQ(accounts.GetSize(), static_cast<INT_PTR>(r.kept.size())) << r.bid;
        for (size_t i = 0; i < r.kept.size(); ++i)
            EXPECT_EQ(accounts[static_cast<INT_PTR>(i)], r.kept[i]);
    }

    // Without an account-query login the filter goes out as it is, with an
    // empty branch, and comes back unchanged.
    CMatchReportModeData data;
    data.SetShowType(1);
    data.SetSpeed(3);
    CStringArray accounts;
    accounts.Add("1234567");
    accounts.Add("98");
    data.SetAccounts(&accounts);
    CUIntArray kinds;
    // Only kind 2, not the default pair, so that a lost DisType would show in the comparison.
    kinds.Add(2);
    data.SetDisType(&kinds);
    data.SetInit(1);
    data.SetFontSize(16);
    data.SetTextFontFace("Text");
    data.SetDigitFontFace("Digits");
    const std::string first = UserFillWritten(data);
    // The empty branch matters for the way back: as in the third row above, it leaves the accounts
    // whole.
    EXPECT_NE(first.find("BID=\"\""), std::string::npos) << first;
    auto in = modes_test::Read(first);
    ASSERT_TRUE(in);
    CMatchReportModeData again;
    again.SetInit(1);
    ASSERT_TRUE(again.Load(in->set, 116));
    EXPECT_EQ(UserFillWritten(again), first);
    CStringArray back;
    ASSERT_TRUE(again.GetAccounts(&back));
    ASSERT_EQ(back.GetSize(), 2);
    // The short number tells that nothing was cut from its front.
    EXPECT_EQ(back[1], "98");
    CMatchReportModeData copy;
    copy.CopyFrom(data);
    EXPECT_EQ(UserFillWritten(copy), first);
}
