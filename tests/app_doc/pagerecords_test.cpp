// Page records: the page document's XML form read and written back, the
// damage check, and layouts.
#include "pages/records/pagelayout.h"
#include "pages/modes/modedata.h"
#include "pages/records/pagerecord.h"
#include "pages/records/panerecord.h"
#include "pages/records/pagesetrecord.h"

#include "qvsymbol/qvsymbol.h"
#include "qvtitle/qvtitle.h"
#include "zirevu/attrset.h"
#include "zirevu/xmldoc.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Keeps the document together with the attribute set that reads from it. Members are destroyed in
// reverse order, so `root` is gone before `doc`.
struct Loaded {
    CXmlDoc doc;
    IAttrSetPtr root;
};

// Text that is not well-formed XML gives a null pointer. The result lives on the heap, so the
// document stays at one address while `root` refers to it.
std::unique_ptr<Loaded> Parse(const std::string& text)
{
    auto l = std::make_unique<Loaded>();
    if (!l->doc.LoadString(text.c_str()))
        return nullptr;
    l->root = IAttrSetPtr(CXmlAttrSet::Create(l->doc.GetRoot(), FALSE), false);
    return l;
}

CString Write(const CPageSetRecord& set)
{
    CXmlDoc doc;
    // An empty element supplies the root that Save fills in.
    doc.LoadString("<Page/>");
    IAttrSetPtr root(CXmlAttrSet::Create(doc.GetRoot(), TRUE), false);
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(set.Save(root));
    return root->GetXml();
}

// A two-tab page: tab 0 with two areas (one holding two panes), tab 1 with one.
const char* kTwoTabs =
    R"(<Page Version="116" PageNo="2" Active="1" ShowTab="1" RotateTimer="5">)"
    R"(<Pages Index="0"><Param Size="800,600" Active="1" PaneNo="2" Zoom="0" Inherit="0" Name="Quotes"/>)"
    R"(<PageRule Content="SplitPage"/>)"
    R"(<Pane Index="0" ModeNo="2" Active="1" RotateTime="3">)"
    R"(<Modes Index="0"><Param Rect="0,0,400,600" Mode="4" SyncID="2"/><Mode Index="4" Init="1" ActiveSymbolID="2330.TW" ShowTitle="1" LockSymbol="0" Column="1" CycleMode="0" SortColumn="-1" Ascending="0" CycleTime="3"/></Modes>)"
    R"(<Modes Index="1"><Param Rect="0,0,400,600" Mode="1" SyncID="-1" PaneName="Tick"/></Modes></Pane>)"
    R"(<Pane Index="1" ModeNo="1" Active="0" RotateTime="3"><Modes Index="0"><Param Rect="402,0,800,600" Mode="10" SyncID="-1"/></Modes></Pane>)"
    R"(</Pages>)"
    R"(<Pages Index="1"><Param Size="1000,1000" Active="0" PaneNo="1"/>)"
    R"(<Pane Index="0"><Param Rect="1,1,999,999" Mode="0" SyncID="-1"/></Pane></Pages></Page>)";

} // namespace

TEST(PageRecords, ReadWriteReadKeepsEveryField)
{
    auto in = Parse(kTwoTabs);
    ASSERT_TRUE(in);
    CPageSetRecord first;
    // The second argument marks a system page and the third asks for the checksum test.
    ASSERT_TRUE(first.Load(in->root, FALSE, FALSE));  // no CheckSum in a hand-made text
    const CString written = Write(first);

    auto again = Parse(written.GetString());
    ASSERT_TRUE(again);
    CPageSetRecord second;
    // Now the check is on, so this passes only if Save wrote a sum that matches its own content.
    ASSERT_TRUE(second.Load(again->root, FALSE, TRUE)) << written.GetString();
    EXPECT_EQ(second.m_nTabCount, 2);
    EXPECT_EQ(second.m_nActive, 1);
    EXPECT_EQ(second.m_nShowTab, 1);
    EXPECT_EQ(second.m_nRotateTimer, 5);
    ASSERT_EQ(second.GetPageCount(), 2);
    const CPageRecord* tab0 = second.GetPage(0);
    EXPECT_EQ(tab0->GetSize(), CSize(800, 600));
    EXPECT_EQ(tab0->GetAreaCount(), 2);
    EXPECT_STREQ(tab0->GetName(), "Quotes");
    EXPECT_STREQ(tab0->GetContent(), "SplitPage");
    const CPaneAreaRecord* area0 = tab0->GetArea(0);
    ASSERT_TRUE(area0);
    ASSERT_EQ(area0->m_panes.size(), 2u);
    EXPECT_TRUE(area0->m_bShowTab);  // two panes always show their tabs
    const CPaneRecord* quote = area0->m_panes[0];
    EXPECT_EQ(quote->GetModeNo(), 4);
    EXPECT_EQ(quote->GetSyncID(), 2);
    EXPECT_EQ(quote->GetRect(), CRect(0, 0, 400, 600));
    CString symbol;
    ASSERT_NE(quote->GetModeData(4), nullptr);
    EXPECT_TRUE(quote->GetModeData(4)->GetSymbol(symbol));
    EXPECT_EQ(symbol, "2330.TW");
    EXPECT_STREQ(area0->m_panes[1]->GetPaneName(), "Tick");
    // The argument is the area index. Area 1 holds a single pane of mode 10.
    EXPECT_EQ(tab0->GetActivePaneRecord(1)->GetModeNo(), 10);
    // The older single-pane form of tab 1 reads as one area of one pane.
    EXPECT_EQ(second.GetPage(1)->GetAreaCount(), 1);
    // The only pane of tab 1 has mode 0, which counts as empty. The set as a whole is not empty,
    // because tab 0 has panes with other modes.
    EXPECT_TRUE(second.GetPage(1)->IsEmpty());
    EXPECT_FALSE(second.AllPagesEmpty());
    // Writing the second reading gives the same text.
    EXPECT_STREQ(Write(second), written);
}

TEST(PageRecords, CopyIsDeep)
{
    auto in = Parse(kTwoTabs);
    CPageSetRecord original;
    ASSERT_TRUE(original.Load(in->root, FALSE, FALSE));
    CPageSetRecord copy(original);
    // The change is made after copying, so a pane shared by both sets would show 7 in the copy.
    original.GetPage(0)->GetArea(0)->m_panes[0]->SetSyncID(7);
    EXPECT_EQ(copy.GetPage(0)->GetArea(0)->m_panes[0]->GetSyncID(), 2);
    original.RemoveAllPages();
    // Area 0 has Active="1", which counts from 0 and so names its second pane, "Tick". It must
    // still be readable after the original has dropped its pages.
    EXPECT_EQ(copy.GetPage(0)->GetActivePaneRecord(0)->GetPaneName(), CString("Tick"));
}

struct CheckSumCase {
    const char* text;
    const char* sum;
};
class PageCheckSum : public ::testing::TestWithParam<CheckSumCase> {};
// The sum covers what follows the '>' and skips spaces, tabs, line ends and both kinds of quote.
// Each character is XORed in at shift 0, 8, 16, 24 and then 0 again. The result is printed in hex
// with at least four digits, so no content gives "0000", while a text without '>' gives an empty
// string.
TEST_P(PageCheckSum, Folds)
{
    EXPECT_STREQ(ComputePageCheckSum(GetParam().text), GetParam().sum);
}
// 'a','b','c' at byte shifts 0, 8, 16: 0x61 ^ 0x6200 ^ 0x630000.
INSTANTIATE_TEST_SUITE_P(Texts, PageCheckSum,
                         ::testing::Values(CheckSumCase{"a>abc", "636261"}, CheckSumCase{"x>a bc", "636261"},
                                           CheckSumCase{"x>'a'\"b\"\r\n\tc", "636261"},
                                           CheckSumCase{"no tag end", ""}, CheckSumCase{">", "0000"},
                                           CheckSumCase{">\x80", "ffffff80"},  // a high byte is sign-extended
                                           CheckSumCase{">abcde", "64636204"}));  // "dcba" then e (0x65) ^ a (0x61) at shift 0

// In the cases below, versions 99 and 117 and a missing version are refused, while 102 and 116 are
// read. A missing sum passes at 102 but not at 103. A system page is read even with a wrong sum,
// though the test asks for the check each time.
struct RootCase {
    const char* name;
    std::string root;
    BOOL systemPage;
    bool reads;
};
class PageRootRead : public ::testing::TestWithParam<RootCase> {};
TEST_P(PageRootRead, AcceptsOrRefuses)
{
    auto in = Parse(GetParam().root);
    ASSERT_TRUE(in);
    CPageSetRecord set;
    EXPECT_EQ(set.Load(in->root, GetParam().systemPage, TRUE) != FALSE, GetParam().reads);
    if (GetParam().reads && GetParam().systemPage) {
        EXPECT_EQ(set.m_nSystem, 1);
    }
}
// A page in the older single-pane form, placed directly under the root without a Pages element.
// The cases that reuse it differ only in the root's attributes and the system flag.
const std::string kTab = R"(<Param Size="100,100" Active="0" PaneNo="1"/><Pane Index="0"><Param Rect="0,0,10,10" Mode="0" SyncID="-1"/></Pane>)";
INSTANTIATE_TEST_SUITE_P(
    Roots, PageRootRead,
    ::testing::Values(RootCase{"Version99", "<Page Version=\"99\">" + kTab + "</Page>", FALSE, false},
                      RootCase{"Version117", "<Page Version=\"117\">" + kTab + "</Page>", FALSE, false},
                      RootCase{"NoVersion", "<Page>" + kTab + "</Page>", FALSE, false},
                      RootCase{"Version102NoCheck", "<Page Version=\"102\">" + kTab + "</Page>", FALSE, true},
                      RootCase{"Version103NoSum", "<Page Version=\"103\">" + kTab + "</Page>", FALSE, false},
                      RootCase{"SystemSkipsSum", "<Page Version=\"116\" CheckSum=\"0bad\">" + kTab + "</Page>", TRUE, true},
                      RootCase{"ZeroWidth", "<Page Version=\"102\"><Param Size=\"0,100\" Active=\"0\" PaneNo=\"1\"/></Page>", FALSE, false},
                      RootCase{"PaneNo33", "<Page Version=\"102\"><Param Size=\"10,10\" Active=\"0\" PaneNo=\"33\"/></Page>", FALSE, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PageRecords, ChangedContentFailsTheCheckButLayoutDoesNot)
{
    auto in = Parse(kTwoTabs);
    CPageSetRecord set;
    ASSERT_TRUE(set.Load(in->root, FALSE, FALSE));
    // The hand-made text has no sum, so it is loaded unchecked and written once to obtain a text
    // that carries one.
    std::string text = Write(set).GetString();

    // Re-quoting and re-indenting keep the sum.
    std::string relaid = text;
    // Each "><" becomes ">", a line end, two spaces and "<". The search resumes inside the
    // inserted text, which holds no "><" itself, so the loop moves on and ends.
    for (size_t at = relaid.find("><"); at != std::string::npos; at = relaid.find("><", at + 3))
        relaid.replace(at, 2, ">\n  <");
    auto a = Parse(relaid);
    CPageSetRecord ok;
    EXPECT_TRUE(ok.Load(a->root, FALSE, TRUE));

    std::string changed = text;
    // Only the first match is replaced, seven characters for seven, so the text stays valid XML
    // and one digit differs.
    changed.replace(changed.find("800,600"), 7, "900,600");
    auto b = Parse(changed);
    CPageSetRecord refused;
    EXPECT_FALSE(refused.Load(b->root, FALSE, TRUE));
    CPageSetRecord unchecked;
    // The same root loads once the check is off, so the refusal above came from the sum and not
    // from the structure.
    EXPECT_TRUE(unchecked.Load(b->root, FALSE, FALSE));
}

TEST(PageLayouts, WriteReadAndRefusals)
{
    CPageLayout layout;
    layout.SetSize(1000, 800);
    // The count is set before the rectangles, which are then addressed by index from 0.
    layout.SetPaneCount(3);
    layout.SetPaneRect(0, CRect(1, 1, 499, 799));
    layout.SetPaneRect(1, CRect(501, 1, 999, 399));
    layout.SetPaneRect(2, CRect(501, 401, 999, 799));
    CXmlDoc doc;
    doc.LoadString("<Layout/>");
    IAttrSetPtr root(CXmlAttrSet::Create(doc.GetRoot(), TRUE), false);
    ASSERT_TRUE(layout.Write(root));
    const std::string text = root->GetXml().GetString();
    EXPECT_NE(text.find("<Pane Index=\"2\""), std::string::npos);

    auto in = Parse(text);
    CPageLayout back;
    ASSERT_TRUE(back.Read(in->root));
    EXPECT_EQ(back.GetSize(), CSize(1000, 800));
    ASSERT_EQ(back.GetPaneCount(), 3);
    EXPECT_EQ(back.GetPaneRect(2), CRect(501, 401, 999, 799));
    EXPECT_TRUE(back.IsValid());

    // Each pair spoils one thing in a text that reads correctly: the version, a pane count of 33,
    // and a rectangle whose left and right are both 501, so that it has no width.
    const std::pair<std::string, std::string> bad[] = {
        {"Version=\"100\"", "Version=\"101\""},
        {"PaneNo=\"3\"", "PaneNo=\"33\""},
        {"Rect=\"501,401,999,799\"", "Rect=\"501,401,501,799\""},
    };
    for (const auto& [from, to] : bad) {
        std::string t = text;
        // Without this check a pattern that no longer occurs in the written text would leave it
        // unspoiled, and the case would not test what it names.
        ASSERT_NE(t.find(from), std::string::npos) << from;
        t.replace(t.find(from), from.size(), to);
        auto p = Parse(t);
        CPageLayout refused;
        EXPECT_FALSE(refused.Read(p->root)) << to;
    }
}

TEST(PageLayouts, PageFromLayoutAndBack)
{
    CPageLayout layout;
    layout.SetSinglePane(1000, 1000);
    CPageRecord page;
    page.InitFromLayout(layout);
    EXPECT_EQ(page.GetAreaCount(), 1);
    // The single pane is set in by 1 on every side, so a 1000 by 1000 page gives 1 to 999 both
    // ways.
    EXPECT_EQ(page.GetActivePaneRecord(0)->GetRect(), CRect(1, 1, 999, 999));
    EXPECT_TRUE(page.IsEmpty());
    CPageLayout back;
    back.FromPageRecord(page);
    EXPECT_EQ(back.GetSize(), CSize(1000, 1000));
    EXPECT_EQ(back.GetPaneRect(0), CRect(1, 1, 999, 999));
}

TEST(PageRecords, EmbeddedListsAreAddedOnce)
{
    // Two records share the id U7, one has no ListID and one is of type 6. Only U7 is added, and
    // once, so the count of user lists below is 1.
    auto in = Parse(R"(<Pages Index="0"><Param Size="10,10" Active="0" PaneNo="1"/>)"
                    R"(<SymbolList Index="0" ListID="1,U7|Mine|2330.TW,2317.TW"/>)"
                    R"(<SymbolList Index="1"/>)"
                    R"(<SymbolList Index="2" ListID="1,U7|Other name|1101.TW"/>)"
                    R"(<SymbolList Index="3" ListID="6,S5|Service list|2330.TW"/>)"
                    R"(<TitleList Index="0" ID="T9" Name="Cols" CycleTime="5" Value="1,2,3"/>)"
                    R"(<TitleList Index="1"/></Pages>)");
    ASSERT_TRUE(in);
    CQVSymbolListMgr lists;
    RODIvuviRer titles;
    CPageRecord::ReadEmbeddedLists(in->root, &lists, &titles);
    EXPECT_TRUE(lists.CheckSymbolListExist("U7", LISTTYPE_USER));
    EXPECT_EQ(lists.GetQVSymbolListCount(LISTTYPE_USER), 1);
    EXPECT_FALSE(lists.CheckSymbolListExist("S5", LISTTYPE_TS));  // only user lists travel with a page
    const CQVTitle* title = titles.GetTitle("T9", FALSE);
    ASSERT_TRUE(title);
    // The value "1,2,3" gives three columns.
    EXPECT_EQ(title->GetCount(), 3);
    CPageRecord::ReadEmbeddedLists(in->root, nullptr, nullptr);  // no managers: nothing to add to
}
