// Page records: their XML form, the damage check, damaged page files refused
// with their reason, and the operations on tabs and areas.
#include "pages/records/pagerecord.h"
#include "pages/records/pagesetrecord.h"
#include "pages/records/panerecord.h"

#include "app/doc/qvdoc.h"
#include "qvcommon/qvcommon.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "scoped_responder.h"
#include "test_home.h"
#include "zirevu/attrset.h"
#include "zirevu/xmldoc.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// root is created from doc's root element, so doc is declared first: members are destroyed in
// reverse order, and root goes before the document it was made from.
struct Parsed {
    CXmlDoc doc;
    IAttrSetPtr root;
};

// Gives null when the text is not well-formed XML. A test that dereferences the result at once
// relies on its text being parseable, as text from Write is; the hand-written forms are asserted
// first in ReadsTheOlderForms.
std::unique_ptr<Parsed> Parse(const std::string& text)
{
    auto p = std::make_unique<Parsed>();
    if (!p->doc.LoadString(text.c_str()))
        return nullptr;
    p->root = IAttrSetPtr(CXmlAttrSet::Create(p->doc.GetRoot(), FALSE), false);
    return p;
}

// Saves into the root of a bare Page element and returns that root's XML. A refused save is
// reported as a test failure here, so a test that expects a refusal has to call Save itself, as
// AreaWithoutPanesLeavesAnEmptySlotThatIsNotSaved does.
std::string Write(const CPageSetRecord& set)
{
    CXmlDoc doc;
    doc.LoadString("<Page/>");
    IAttrSetPtr root(CXmlAttrSet::Create(doc.GetRoot(), TRUE), false);
    EXPECT_TRUE(set.Save(root));
    return root->GetXml().GetString();
}

std::string Attr(const std::string& text, const std::string& name)
{
    const size_t at = text.find(" " + name + "=\"");
    if (at == std::string::npos)
        return "<none>";
    // The 3 covers the blank, the equals sign and the opening quote: for Lock="1" the value starts
    // 4 + 3 = 7 characters after the blank.
    const size_t from = at + name.size() + 3;
    return text.substr(from, text.find('"', from) - from);
}

// The record is allocated here and passes to the page that accepts it. When a page refuses it, the
// caller still owns it and must delete it, as InsertStopsAtThirtyTwo does.
CPaneRecord* Pane(int mode, int sync)
{
    auto* p = new CPaneRecord;
    p->SetModeNo(mode);
    p->SetSyncID(sync);
    p->SetRect(CRect(0, 0, 100, 100));
    return p;
}

// A page of `areas` areas, area i holding one pane in link group groups[i].
std::unique_ptr<CPageRecord> PageOf(std::initializer_list<int> groups)
{
    auto page = std::make_unique<CPageRecord>();
    page->SetSize(CSize(1000, 1000));
    // Index -1 appends, which keeps area i in step with groups[i]. An empty list gives a page
    // without areas, to which a test can add its own.
    for (int g : groups)
        EXPECT_TRUE(page->InsertArea(-1, Pane(4, g)));
    return page;
}

// Carries "Rect" because a pane without it makes the reader refuse the page, as the
// PaneWithoutRect case shows. SyncID -1 means no link group.
const char* kPane = R"(<Param Rect="1,1,499,999" Mode="4" SyncID="-1"/>)";

// A one-tab page of two areas in the tab-list form; `area1` replaces the
// second area's element.
std::string OneTab(const std::string& area1, int version = 116)
{
    // PaneNo is fixed at 2, so area1 has to supply the element with Index 1. The text has no
    // CheckSum, so tests pass FALSE as Load's third argument when they read it.
    return "<Page Version=\"" + std::to_string(version) + "\" PageNo=\"1\" Active=\"0\">"
           "<Pages Index=\"0\"><Param Size=\"1000,1000\" Active=\"0\" PaneNo=\"2\"/>"
           "<Pane Index=\"0\" ModeNo=\"1\" Active=\"0\"><Modes Index=\"0\">" + std::string(kPane) +
           "</Modes></Pane>" + area1 + "</Pages></Page>";
}

} // namespace

// ---------------------------------------------------------------- XML form

TEST(PageXml, RoundTripKeepsTabsAreasAndFlags)
{
    CPageSetRecord set;
    set.m_nShowTab = 1;
    set.m_nSyncSymbol = 1;
    set.m_nRotate = 1;
    set.m_nRotateTimer = 7;
    // The two tabs differ in name and zoom, and the second is made active later, so the checks
    // through GetActivePage also prove that the right tab was chosen.
    for (int t = 0; t < 2; ++t) {
        auto* page = new CPageRecord;
        page->SetSize(CSize(800, 600));
        page->SetName(t ? "Second" : "First");
        page->SetContent("Warrant_HK");
        page->SetZoom(t);
        ASSERT_TRUE(page->InsertArea(-1, Pane(4, 2)));
        ASSERT_TRUE(page->InsertArea(-1, Pane(10, -1)));
        page->SetActiveArea(1);
        page->SetAreaActiveTab(1, 1);
        page->SetActiveArea(1);
        // InsertPaneRecord takes no area index: it works on the active area, so area 1 has to be
        // active at this point. Area 1 then holds modes 10 and 1, in that order.
        ASSERT_TRUE(page->InsertPaneRecord(5, Pane(1, -1)));  // past the end: appended
        page->SetAreaMultiSync(1, TRUE);
        page->SetAreaRotate(1, TRUE);
        page->SetAreaRotateTime(1, 9);
        page->SetAreaShowModeTB(1, TRUE);
        // Switched off on purpose: reading turns it on again, and the check after loading would
        // prove nothing if it had been on from the start.
        page->SetShowCrossLine(FALSE);
        set.AddPage(-1, page);
    }
    set.m_nActive = 1;
    const std::string text = Write(set);
    EXPECT_EQ(Attr(text, "Version"), "116");
    EXPECT_EQ(Attr(text, "FileDate"), "<none>");  // only system pages carry it

    auto in = Parse(text);
    CPageSetRecord back;
    // The second argument FALSE reads the set as a user page and the third asks for the sum to be
    // checked, so this also proves that Save wrote a sum matching its own content.
    ASSERT_TRUE(back.Load(in->root, FALSE, TRUE)) << back.GetLoadErrorText().GetString();
    EXPECT_EQ(back.GetTabCount(), 2);
    EXPECT_EQ(back.m_nActive, 1);
    EXPECT_EQ(back.m_nShowTab, 1);
    EXPECT_EQ(back.m_nSyncSymbol, 1);
    EXPECT_EQ(back.m_nRotate, 1);
    EXPECT_EQ(back.m_nRotateTimer, 7);
    const CPageRecord* second = back.GetActivePage();
    ASSERT_TRUE(second);
    EXPECT_STREQ(second->GetName(), "Second");
    EXPECT_TRUE(second->IsWarrantPage());
    EXPECT_TRUE(second->GetZoom());
    EXPECT_TRUE(second->GetShowCrossLine());  // always on after reading
    EXPECT_EQ(second->GetAreaCount(), 2);
    EXPECT_EQ(second->GetActiveArea(), 1);
    const CPaneAreaRecord* area = second->GetArea(1);
    ASSERT_TRUE(area);
    ASSERT_EQ(area->GetPaneCount(), 2);
    EXPECT_EQ(area->m_panes[1]->GetModeNo(), 1);
    EXPECT_EQ(area->m_nActive, 1);
    EXPECT_TRUE(area->m_bMultiSync);
    EXPECT_TRUE(area->m_bRotate);
    EXPECT_EQ(area->m_nRotateTime, 9);
    EXPECT_TRUE(area->m_bShowModeTB);
    EXPECT_TRUE(area->m_bShowTab);  // two panes always show their tabs
    EXPECT_EQ(second->GetActivePaneRecord(0)->GetSyncID(), 2);
    // Each of the two tabs has one pane in area 0 and two in area 1: 2 x (1 + 2) = 6.
    EXPECT_EQ(back.GetPaneCount(), 6);
    // Written again (the cross line now on), the page reads back to the same text.
    const std::string again = Write(back);
    EXPECT_EQ(Attr(again, "ShowCrossLine"), "1");
    auto in2 = Parse(again);
    CPageSetRecord third;
    ASSERT_TRUE(third.Load(in2->root, FALSE, TRUE));
    // The second and third writings are compared, not the first: the first was saved with the
    // cross line off and so differs from what a loaded page writes.
    EXPECT_EQ(Write(third), again);
}

TEST(PageXml, SystemSaveWritesAZeroPaddedDate)
{
    SYSTEMTIME day{};
    day.wYear = 2024;
    day.wMonth = 3;
    day.wDay = 5;
    EXPECT_STREQ(FormatPageFileDate(day), "20240305");
    day.wMonth = 11;
    day.wDay = 30;
    EXPECT_STREQ(FormatPageFileDate(day), "20241130");

    CPageSetRecord set;
    auto* page = new CPageRecord;
    page->SetSize(CSize(100, 100));
    page->InsertArea(-1, Pane(4, -1));
    set.AddPage(-1, page);
    set.m_nActive = 0;
    // This flag, not m_nSystem, is what makes Save add the FileDate attribute; the round-trip test
    // leaves it alone and finds no date.
    set.m_bSaveAsSystem = TRUE;
    set.m_nLock = 1;
    const std::string text = Write(set);
    EXPECT_EQ(Attr(text, "FileDate").size(), 8u);
    EXPECT_EQ(Attr(text, "Lock"), "1");
    EXPECT_EQ(text.find("SymbolList"), std::string::npos);
}

struct ReadCase {
    const char* name;
    std::string text;
    int areaCount;     // of tab 0
    int version;       // recorded in the page
    bool area0Shows;   // the first area shows its tab strip
};
class PageXmlRead : public ::testing::TestWithParam<ReadCase> {};
TEST_P(PageXmlRead, ReadsTheOlderForms)
{
    auto in = Parse(GetParam().text);
    ASSERT_TRUE(in);
    CPageSetRecord set;
    // The forms are written by hand without a sum, so the check is left off; with it on, the sum
    // could refuse them before the older layout was tried.
    ASSERT_TRUE(set.Load(in->root, FALSE, FALSE)) << set.GetLoadErrorText().GetString();
    ASSERT_TRUE(set.GetPage(0));
    EXPECT_EQ(set.GetPage(0)->GetAreaCount(), GetParam().areaCount);
    EXPECT_EQ(set.GetPage(0)->GetVersion(), GetParam().version);
    ASSERT_TRUE(set.GetPage(0)->GetArea(0));
    // Comparing with FALSE turns the BOOL into a plain bool, so that any non-zero value matches an
    // expected true.
    EXPECT_EQ(set.GetPage(0)->GetArea(0)->m_bShowTab != FALSE, GetParam().area0Shows);
}
INSTANTIATE_TEST_SUITE_P(
    Forms, PageXmlRead,
    ::testing::Values(
        // The root itself is the one page; its "Pane" is the one pane record.
        ReadCase{"RootIsThePage", std::string("<Page Version=\"102\"><Param Size=\"10,10\" Active=\"0\" PaneNo=\"1\"/>"
                                              "<Pane Index=\"0\">") + kPane + "</Pane></Page>", 1, 102, false},
        // Version 104 with "ShowTab" on an area reads as 105.
        ReadCase{"ShowTabRaisesTheVersion", OneTab("<Pane Index=\"1\" ModeNo=\"1\" Active=\"0\" ShowTab=\"0\">"
                                                   "<Modes Index=\"0\">" + std::string(kPane) + "</Modes></Pane>", 104),
                 2, 105, false},
        // One pane and "ShowTab" 1 shows the strip; so do two panes without it.
        ReadCase{"ShowTabOne", "<Page Version=\"116\" PageNo=\"1\" Active=\"0\"><Pages Index=\"0\"><Param Size=\"9,9\" "
                               "Active=\"0\" PaneNo=\"1\"/><Pane Index=\"0\" ModeNo=\"1\" Active=\"0\" ShowTab=\"1\">"
                               "<Modes Index=\"0\">" + std::string(kPane) + "</Modes></Pane></Pages></Page>", 1, 116, true},
        ReadCase{"TwoPanes", "<Page Version=\"116\" PageNo=\"1\" Active=\"0\"><Pages Index=\"0\"><Param Size=\"9,9\" "
                             "Active=\"0\" PaneNo=\"1\"/><Pane Index=\"0\" ModeNo=\"2\" Active=\"0\">"
                             "<Modes Index=\"0\">" + std::string(kPane) + "</Modes><Modes Index=\"1\">" + kPane +
                             "</Modes></Pane></Pages></Page>", 1, 116, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PageXml, AreaWithoutPanesLeavesAnEmptySlotThatIsNotSaved)
{
    // Its "Modes" children are missing: the slot stays empty, the page reads,
    // and a save refuses rather than writing a page without that area.
    auto in = Parse(OneTab("<Pane Index=\"1\" ModeNo=\"1\" Active=\"0\"/>"));
    CPageSetRecord set;
    ASSERT_TRUE(set.Load(in->root, FALSE, FALSE));
    EXPECT_EQ(set.GetPage(0)->GetAreaCount(), 2);
    // The area count still includes the empty slot, so an index below GetAreaCount does not
    // guarantee an area: code that walks the areas has to test the pointer.
    EXPECT_FALSE(set.GetPage(0)->GetArea(1));
    CXmlDoc doc;
    doc.LoadString("<Page/>");
    IAttrSetPtr root(CXmlAttrSet::Create(doc.GetRoot(), TRUE), false);
    // Save is called directly because Write would report the expected refusal as a failure.
    EXPECT_FALSE(set.Save(root));
}

// ModeNo alone decides the limit. With 64 and a single child at index 63 the area reads, so
// missing lower indexes are passed over and the last one is still tried. With 65 even a child at
// index 0 is not picked up.
struct AreaCountCase {
    int modeNo;       // the area's "ModeNo"
    int childIndex;   // "Index" of its one "Modes" child
    bool reads;
};
class PageXmlAreaCount : public ::testing::TestWithParam<AreaCountCase> {};
TEST_P(PageXmlAreaCount, MorePanesThanAPageHoldsLeaveAnEmptySlot)
{
    // A page holds at most 64 panes: an area listing more is not looked
    // through (a huge "ModeNo" would keep the reader busy for ever).
    const AreaCountCase& c = GetParam();
    auto in = Parse(OneTab("<Pane Index=\"1\" ModeNo=\"" + std::to_string(c.modeNo) + "\" Active=\"0\">"
                           "<Modes Index=\"" + std::to_string(c.childIndex) + "\">" + kPane + "</Modes></Pane>"));
    CPageSetRecord set;
    ASSERT_TRUE(set.Load(in->root, FALSE, FALSE)) << set.GetLoadErrorText().GetString();
    // Load succeeds in every case; an area over the limit shows up only as a null slot, not as a
    // load error.
    EXPECT_EQ(set.GetPage(0)->GetArea(1) != nullptr, c.reads);
}
INSTANTIATE_TEST_SUITE_P(Counts, PageXmlAreaCount,
                         ::testing::Values(AreaCountCase{64, 63, true}, AreaCountCase{65, 64, false},
                                           AreaCountCase{65, 0, false}));

TEST(PageXml, EmptyLinkAddressesReadAsTheDefaultThatASaveKeeps)
{
    // A save leaves an empty text out, so an empty one reads as the default
    // that the page has once saved and opened again.
    auto in = Parse("<Page Version=\"116\" PageNo=\"1\" Active=\"0\"><Pages Index=\"0\">"
                    "<Param Size=\"9,9\" Active=\"0\" PaneNo=\"1\"/><PageRule WLinkAddrs=\"\"/>"
                    "<Pane Index=\"0\" ModeNo=\"1\" Active=\"0\"><Modes Index=\"0\">" + std::string(kPane) +
                    "</Modes></Pane></Pages></Page>");
    CPageSetRecord set;
    ASSERT_TRUE(set.Load(in->root, FALSE, FALSE));
    EXPECT_STREQ(set.GetPage(0)->GetWLinkAddrs(), CPageRecord::DefaultWLinkAddrs());
    auto again = Parse(Write(set));
    CPageSetRecord back;
    ASSERT_TRUE(back.Load(again->root, FALSE, TRUE));
    EXPECT_STREQ(back.GetPage(0)->GetWLinkAddrs(), set.GetPage(0)->GetWLinkAddrs());
}

// ----------------------------------------------------------------- checksum

struct SumCase {
    // Counting starts after the greater-than sign; text without one gives an empty sum. Blanks,
    // tabs, line ends and double quotes are skipped, so a change in layout alone does not alter
    // the sum.
    const char* text;
    // Lower-case hex, padded to at least four digits but no further: zero gives "0000", while
    // 0x04030204 gives "4030204". In that case bytes 1 to 4 fill the four positions from the
    // lowest up, and the fifth is combined with the first: 1 ^ 5 = 4.
    const char* sum;
};
class PageCheckSumCases : public ::testing::TestWithParam<SumCase> {};
TEST_P(PageCheckSumCases, Folds)
{
    EXPECT_STREQ(ComputePageCheckSum(GetParam().text), GetParam().sum);
}
INSTANTIATE_TEST_SUITE_P(
    Texts, PageCheckSumCases,
    ::testing::Values(SumCase{"a>abc", "636261"},            // 0x61 ^ 0x62 << 8 ^ 0x63 << 16
                      SumCase{"x>a bc", "636261"},           // the blank is skipped
                      SumCase{"<P A='1'>\n\t\"a\"b\rc", "636261"},
                      SumCase{"no greater-than sign", ""},
                      SumCase{"x>", "0000"},
                      SumCase{"x>\xC0", "ffffffc0"},         // a high byte counts negative, on any CPU
                      SumCase{"x>\x01\x02\x03\x04\x05", "4030204"}));  // the fifth byte folds onto the first

TEST(PageCheckSum, SystemPageReadsWithAWrongSum)
{
    CPageSetRecord good;
    auto* page = new CPageRecord;
    page->SetSize(CSize(10, 10));
    page->InsertArea(-1, Pane(4, -1));
    good.AddPage(-1, page);
    good.m_nActive = 0;
    std::string text = Write(good);
    const std::string sum = Attr(text, "CheckSum");
    text.replace(text.find(sum), sum.size(), "0bad");
    auto in = Parse(text);
    CPageSetRecord user;
    EXPECT_FALSE(user.Load(in->root, FALSE, TRUE));
    EXPECT_EQ(user.GetLoadError(), kPageErrCheckSum);
    CPageSetRecord system;
    // Read as a system page, the same root is accepted although the third argument still asks for
    // the check. The second argument also sets m_nSystem, which the file itself does not have to
    // carry.
    EXPECT_TRUE(system.Load(in->root, TRUE, TRUE));
    EXPECT_EQ(system.m_nSystem, 1);
}

// ------------------------------------------------------ damaged page files

namespace {

// Binary mode keeps line ends untouched, so the result can be compared byte for byte with what was
// written. A file that cannot be opened gives an empty string.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A page file as the program writes it: one tab, two areas.
std::string SavedPage()
{
    CPageSetRecord set;
    auto* page = new CPageRecord;
    page->SetSize(CSize(1000, 1000));
    page->InsertArea(-1, Pane(4, -1));
    // Mode 10 and group 3 differ from the first area's values, so the damage cases can find this
    // pane by its text. Changing these values, the page's shape or the rectangle in Pane means
    // changing the search strings of those cases too.
    page->InsertArea(-1, Pane(10, 3));
    set.AddPage(-1, page);
    set.m_nActive = 0;
    return Write(set);
}

// Changes the first match and no later one. A missing match is reported and the text comes back
// unchanged; the guard is needed because std::string::replace throws when the position is npos.
std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// The text of string `id` with its "%s" replaced in order.
std::string Expected(UINT id, std::initializer_list<std::string> args)
{
    std::string format;
    EXPECT_TRUE(sorvik::res::FindString(id, format)) << id;
    // Each argument fills the first "%s" still left, so the arguments go in the order of the
    // format. The format needs at least as many "%s" as there are arguments, or replace throws.
    for (const std::string& a : args)
        format.replace(format.find("%s"), 2, a);
    return format;
}

// One damaged file and the two levels at which it is refused: the document's error code and, below
// it, the page set's reason. The reason constants double as string ids, which is how Expected
// builds the text to look for.
struct DamageCase {
    const char* name;
    std::string file;
    int error;           // document error
    int reason;          // page set reason (0 when it does not get that far)
    std::string text;    // what the reason says
};

class DamagedPage : public ::testing::TestWithParam<DamageCase> {
protected:
    void SetUp() override
    {
        // The reasons are resource strings, so the loaders must be in place before a page is
        // refused; the reset keeps an error code left by an earlier test from passing for this
        // one's.
        sorvik::res::InstallResourceLoaders();
        qvResetErrCode();
    }
    sorvik::test::TempHome home;
};

// A page file whose sum is right for its (damaged) content, so the damage
// itself is what refuses it.
std::string Resummed(std::string text)
{
    auto in = Parse(text);
    // The sum is computed while the old CheckSum is still in the text. That works because the
    // attribute's own value does not enter the sum, so putting the new one in does not make it
    // wrong again.
    const std::string sum = ComputePageCheckSum(in->root->GetXml()).GetString();
    const std::string old = Attr(text, "CheckSum");
    return Replace(text, "CheckSum=\"" + old + "\"", "CheckSum=\"" + sum + "\"");
}

} // namespace

TEST_P(DamagedPage, IsRefusedWithItsReasonAndKeptOnDisk)
{
    const DamageCase& c = GetParam();
    const std::string path = (home.path() / "damaged.xml").string();
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the document opens it.
    std::ofstream(path, std::ios::binary) << c.file;
    CqvDoc doc;
    EXPECT_FALSE(doc.OnOpenDocument(("page://" + path).c_str()));
    EXPECT_EQ(qvGetErrCode(), c.error);
    EXPECT_FALSE(doc.GetPageSet());
    // A file that is not XML has reason 0 and stops here: Parse would return null for it, and
    // there is no page set to ask for a reason.
    if (c.reason) {
        EXPECT_NE(qvGetErrText().find(c.text), std::string::npos) << qvGetErrText();
        auto in = Parse(c.file);
        // The failed document keeps no page set, so the same text is loaded once more directly to
        // reach the reason code and to see that a refused load leaves no pages behind.
        CPageSetRecord set;
        EXPECT_FALSE(set.Load(in->root, FALSE, TRUE));
        EXPECT_EQ(set.GetLoadError(), c.reason);
        EXPECT_EQ(set.GetPageCount(), 0);
    }
    EXPECT_EQ(ReadAll(path), c.file);
}
// EditedAfterSaving keeps its old sum so that the sum refuses it; the later cases are resummed to
// get past that check. 117, 17 and 33 each lie one above the highest accepted value. The numbers
// in the texts count from one: "1", "2" is the first tab's second area.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedPage,
    ::testing::Values(
        DamageCase{"NotXml", "this is not a page <Page", kErrDocXml, 0, ""},
        DamageCase{"EditedAfterSaving", Replace(SavedPage(), "SyncID=\"3\"", "SyncID=\"4\""), kErrDocPageSet,
                   kPageErrCheckSum, Expected(kPageErrCheckSum, {})},
        DamageCase{"Version117", Resummed(Replace(SavedPage(), "Version=\"116\"", "Version=\"117\"")), kErrDocPageSet,
                   kPageErrVersion, Expected(kPageErrVersion, {"117"})},
        DamageCase{"SeventeenTabs", Resummed(Replace(SavedPage(), "PageNo=\"1\"", "PageNo=\"17\"")), kErrDocPageSet,
                   kPageErrTabCount, Expected(kPageErrTabCount, {"17"})},
        DamageCase{"PaneNo33", Resummed(Replace(SavedPage(), "PaneNo=\"2\"", "PaneNo=\"33\"")), kErrDocPageSet,
                   kPageErrTab, Expected(kPageErrTab, {"1"})},
        // A pane without "Rect": the page is refused whole, so no save can drop it.
        DamageCase{"PaneWithoutRect", Resummed(Replace(SavedPage(), "Rect=\"0,0,100,100\" Mode=\"10\"", "Mode=\"10\"")),
                   kErrDocPageSet, kPageErrArea, Expected(kPageErrArea, {"1", "2"})}),
    [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------- tab operations

TEST(PageSetOperations, ActivePageAndInsertRemove)
{
    CPageSetRecord set;
    EXPECT_EQ(set.m_nActive, 0);
    EXPECT_EQ(set.m_nRotateTimer, 3);
    for (const char* name : {"A", "B"}) {
        auto* p = new CPageRecord;
        p->SetName(name);
        ASSERT_TRUE(set.InsertPage(-1, p));
    }
    // A new page set starts on its first tab.
    ASSERT_TRUE(set.GetActivePage());
    EXPECT_STREQ(set.GetActivePage()->GetName(), "A");
    EXPECT_FALSE(set.InsertPage(0, nullptr));
    auto* c = new CPageRecord;
    c->SetName("C");
    ASSERT_TRUE(set.InsertPage(0, c));  // after position 0: the second tab
    ASSERT_EQ(set.GetTabCount(), 3);
    EXPECT_STREQ(set.GetPage(1)->GetName(), "C");
    auto* d = new CPageRecord;
    d->SetName("D");
    // The order grows from A, B to A, C, B and now to A, C, B, D, the order on which the index
    // checks below rest.
    ASSERT_TRUE(set.InsertPage(9, d));  // beyond the list: appended
    EXPECT_STREQ(set.GetPage(3)->GetName(), "D");
    EXPECT_TRUE(set.HasPageName("D"));
    EXPECT_FALSE(set.HasPageName("d"));

    // With four tabs the valid indexes are 0 to 3, so these are the nearest values outside on
    // either side; both give null instead of the closest tab.
    for (int active : {-1, 4}) {
        set.m_nActive = active;
        EXPECT_FALSE(set.GetActivePage()) << active;
    }
    set.m_nActive = 3;
    EXPECT_STREQ(set.GetActivePage()->GetName(), "D");

    EXPECT_FALSE(set.RemovePage(4));
    // Takes out C and closes the gap, leaving A, B, D. Code that removes a page has to lower the
    // tab count itself.
    ASSERT_TRUE(set.RemovePage(1));
    EXPECT_EQ(set.GetTabCount(), 4);   // the caller sets it
    EXPECT_FALSE(set.GetPage(3));      // still asked by the old count, past the list
    EXPECT_STREQ(set.GetPage(1)->GetName(), "B");
}

TEST(PageSetOperations, PaneLimitTellsTheUserAtSixtyFour)
{
    sorvik::res::InstallResourceLoaders();
    std::vector<std::string> shown;
    sorvik::test::ScopedResponder responder(qvSetMessageResponder, sorvik::test::Answer(IDOK, &shown));
    CPageSetRecord set;
    auto* page = new CPageRecord;
    // One page takes at most 32 areas, so reaching the pane limit needs a second tab: 32 + 31 = 63
    // panes.
    for (int i = 0; i < 32; ++i)
        page->InsertArea(-1, Pane(4, -1));
    auto* second = new CPageRecord;
    for (int i = 0; i < 31; ++i)
        second->InsertArea(-1, Pane(4, -1));
    set.AddPage(-1, page);
    set.AddPage(-1, second);
    EXPECT_EQ(set.GetPaneCount(), 63);
    // The argument is the number of panes about to be added, and TRUE means they do not fit: 63 +
    // 1 = 64 is still allowed and shows no message.
    EXPECT_FALSE(set.CheckPaneLimit(1));
    EXPECT_TRUE(shown.empty());
    // The set holds the page object itself, not a copy, so an area added through this pointer
    // counts at once: 64 + 1 = 65 is now too many.
    second->InsertArea(-1, Pane(4, -1));
    EXPECT_TRUE(set.CheckPaneLimit(1));
    ASSERT_EQ(shown.size(), 1u);
    std::string format;
    ASSERT_TRUE(sorvik::res::FindString(35092, format));
    EXPECT_EQ(shown[0], Replace(format, "%d", "64"));
}

// ------------------------------------------------------ area operations

TEST(PageAreaOperations, RemovingAreas)
{
    struct Case {
        int areas, active, removed;
        int activeAfter, countAfter;
    } cases[] = {
        {3, 2, 2, 0, 2},  // the last area while active: area 0 becomes active
        {4, 2, 0, 2, 3},  // an earlier one: the index stays (naming the area that moved there)
        {3, 1, 5, 1, 3},  // outside the areas: nothing
    };
    for (const Case& c : cases) {
        auto page = PageOf({});
        for (int i = 0; i < c.areas; ++i)
            page->InsertArea(-1, Pane(i + 1, -1));
        page->SetActiveArea(c.active);
        page->RemoveArea(c.removed);
        EXPECT_EQ(page->GetActiveArea(), c.activeAfter) << c.removed;
        EXPECT_EQ(page->GetAreaCount(), c.countAfter) << c.removed;
        // After the later areas move down, the slot behind the last one must be empty, or the
        // removed position would leave a second reference to an area.
        EXPECT_FALSE(page->GetArea(c.countAfter));
    }
    auto page = PageOf({-1, -1, -1});
    page->GetActivePaneRecord(2)->SetModeNo(7);
    page->RemoveArea(1);
    EXPECT_EQ(page->GetActivePaneRecord(1)->GetModeNo(), 7);  // moved down one slot
}

TEST(PageAreaOperations, InsertStopsAtThirtyTwo)
{
    auto page = PageOf({});
    for (int i = 0; i < kMaxPageAreas; ++i)
        ASSERT_TRUE(page->InsertArea(-1, Pane(4, -1)));
    // Kept in a variable because the refused record stays with the caller and has to be freed
    // here.
    auto* extra = Pane(4, -1);
    EXPECT_FALSE(page->InsertArea(-1, extra));
    delete extra;
    EXPECT_EQ(page->GetAreaCount(), kMaxPageAreas);
    EXPECT_FALSE(page->GetArea(-1));
    EXPECT_FALSE(page->GetArea(kMaxPageAreas));
}

TEST(PageAreaOperations, LinkGroups)
{
    // The free group is the lowest of 0 to 8 that no pane uses; -1 entries are ignored. So 0, 1,
    // 2, -1, 4 gives 3, and 8, 0 gives 1. With all nine in use the result is -1.
    struct Case {
        std::initializer_list<int> groups;
        int free;
    } cases[] = {
        {{0, 1, 2, -1, 4}, 3},
        {{0, 1, 2, 3, 4, 5, 6, 7, 8}, -1},
        {{}, 0},
        {{8, 0}, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PageOf(c.groups)->GetFreeSyncID(), c.free);

    auto page = PageOf({2, 5, 2, -1});
    // Group 5 has a single member and is dissolved to -1, while group 2 is shared by areas 0 and 2
    // and stays.
    page->ClearLonelySyncIDs();
    EXPECT_EQ(page->GetActivePaneRecord(0)->GetSyncID(), 2);
    EXPECT_EQ(page->GetActivePaneRecord(1)->GetSyncID(), -1);
    EXPECT_EQ(page->GetActivePaneRecord(2)->GetSyncID(), 2);
}

TEST(PageAreaOperations, FindAndMoveAreas)
{
    auto page = PageOf({0, 1, 2});
    CPaneRecord* third = page->GetActivePaneRecord(2);
    EXPECT_EQ(page->FindAreaOfPaneRecord(third), page->GetArea(2));
    EXPECT_FALSE(page->FindAreaOfPaneRecord(nullptr));
    EXPECT_FALSE(page->FindAreaByFrame(nullptr));
    ASSERT_TRUE(page->MoveAreaOfPaneRecord(0, 0, third));
    EXPECT_EQ(page->GetActivePaneRecord(0), third);
    // The move is an exchange: the third area goes to slot 0, and the area that was there, in
    // group 0, takes slot 2.
    EXPECT_EQ(page->GetActivePaneRecord(2)->GetSyncID(), 0);
    // The result tells whether the target slot is valid, not whether something moved: slot 32
    // fails, while the unknown record below succeeds without any change.
    EXPECT_FALSE(page->MoveAreaOfPaneRecord(32, 0, third));
    CPaneRecord stranger;
    EXPECT_TRUE(page->MoveAreaOfPaneRecord(1, 0, &stranger));  // not found: nothing moves
    EXPECT_EQ(page->GetActivePaneRecord(1)->GetSyncID(), 1);
}

TEST(PageAreaOperations, PaneListOfTheActiveArea)
{
    auto page = PageOf({-1, -1});
    page->SetActiveArea(1);
    ASSERT_TRUE(page->InsertPaneRecord(0, Pane(10, -1)));
    ASSERT_TRUE(page->InsertPaneRecord(40, Pane(1, -1)));
    // Points at the area's own list, not at a copy, so the deletion below is visible through the
    // same pointer. The modes now run 10, 4, 1.
    auto* list = page->GetAreaPaneList(1);
    ASSERT_EQ(list->size(), 3u);
    EXPECT_EQ((*list)[0]->GetModeNo(), 10);
    EXPECT_EQ((*list)[2]->GetModeNo(), 1);
    EXPECT_FALSE(page->DeletePaneRecord(3));
    ASSERT_TRUE(page->DeletePaneRecord(0));
    EXPECT_EQ((*list)[0]->GetModeNo(), 4);
    // The count covers the whole page: one pane in area 0 and the two left in area 1.
    EXPECT_EQ(page->GetPaneCount(), 3);
    EXPECT_FALSE(page->IsEmpty());
}

TEST(PageAreaOperations, CopyShowsNoModeToolStrip)
{
    auto page = PageOf({1, 2});
    page->SetAreaShowModeTB(0, TRUE);
    page->SetAreaCaption(0, "caption");
    page->SetAreaRotate(1, TRUE);
    CPageRecord copy(*page);
    EXPECT_FALSE(copy.GetAreaShowModeTB(0));
    // Starts non-empty so that the check fails if GetAreaCaption leaves its output untouched
    // instead of clearing it.
    CString caption = "x";
    copy.GetAreaCaption(0, &caption);
    EXPECT_TRUE(caption.IsEmpty());
    EXPECT_TRUE(copy.GetAreaRotate(1));
    // The copy has pane records of its own with the same values, so changing a pane in one page
    // does not reach the other.
    EXPECT_NE(copy.GetActivePaneRecord(1), page->GetActivePaneRecord(1));
    EXPECT_EQ(copy.GetActivePaneRecord(1)->GetSyncID(), 2);
}

TEST(PageAreaOperations, WarrantPages)
{
    // The word is looked for anywhere in the content and with its exact case: "MyWarrant" counts,
    // "warrant" does not.
    const struct {
        const char* content;
        bool warrant;
    } cases[] = {{"Warrant_HK;x", true}, {"", false}, {"MyWarrant", true}, {"warrant", false}};
    for (const auto& c : cases) {
        CPageRecord page;
        page.SetContent(c.content);
        EXPECT_EQ(page.IsWarrantPage() != FALSE, c.warrant) << c.content;
    }
}
