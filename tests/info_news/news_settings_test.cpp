// The news pane's settings record: its attribute set both ways, the split
// shares, command texts against the simulated providers, and a page whose
// record lacks "Type".
#include "info/newsmodedata.h"
#include "news_fixture.h"

#include "app/doc/qvdoc.h"
#include "pages/modes/modeclasstable.h"
#include "pages/records/pagerecord.h"
#include "pages/records/pagesetrecord.h"
#include "pages/records/panerecord.h"
#include "qvcommon/qvcommon.h"
#include "resources/strings.h"
#include "scoped_responder.h"
#include "zirevu/attrset.h"
#include "zirevu/xmldoc.h"

#include <fstream>
#include <memory>
#include <sstream>

namespace {

// The attribute set is made from the root of the document next to it, so the two are kept
// together. The set is declared last and is therefore released before the document.
struct Element {
    CXmlDoc doc;
    IAttrSetPtr set;
};

// Gives null when the text does not parse, which the callers check or rely on not happening with
// XML they have just written.
std::unique_ptr<Element> Read(const std::string& xml) {
    auto e = std::make_unique<Element>();
    if (!e->doc.LoadString(xml.c_str())) return nullptr;
    e->set = IAttrSetPtr(CXmlAttrSet::Create(e->doc.GetRoot(), FALSE), false);
    return e;
}

// Starts from an empty element and passes TRUE where Read passes FALSE, to get a set that Save can
// write into.
std::unique_ptr<Element> ForWriting() {
    auto e = std::make_unique<Element>();
    e->doc.LoadString("<Mode/>");
    e->set = IAttrSetPtr(CXmlAttrSet::Create(e->doc.GetRoot(), TRUE), false);
    return e;
}

std::string Xml(Element& e) { return std::string(e.set->GetXml().GetString()); }

CStringArray Texts(std::initializer_list<const char*> texts) {
    CStringArray out;
    for (const char* t : texts) out.Add(t);
    return out;
}

// Turns the array into a vector of strings, which the test macros can compare and print.
std::vector<std::string> Std(const CStringArray& a) {
    std::vector<std::string> out;
    for (INT_PTR i = 0; i < a.GetSize(); ++i) out.emplace_back(a[i].GetString());
    return out;
}

class NewsSettings : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        // The edition is a global choice, so it is set before each test instead of being inherited
        // from the one before.
        sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
    }
};

TEST_F(NewsSettings, TheModeTableMakesTheRecordOfMode11) {
    // The table hands over a new record, which the unique_ptr deletes. The cast shows that mode 11
    // gives the news record, and the values after it are those of a fresh one.
    std::unique_ptr<CModeData> data(CModeClassTable::CreateModeData(11));
    auto* news = dynamic_cast<CNewsModeData*>(data.get());
    ASSERT_NE(news, nullptr);
    EXPECT_EQ(data->GetModeNo(), 11);
    EXPECT_EQ(news->GetType(), 1);
    EXPECT_EQ(news->GetSpeed(), 2);
    EXPECT_EQ(news->GetShowTitle(), 1);
    EXPECT_EQ(news->GetShowDetailWnd(), 0);
}

TEST_F(NewsSettings, ARecordSurvivesItsAttributeSet) {
    CNewsModeData out;
    // Without this flag Save leaves out the fonts and the watch list, and the comparisons below
    // would fail.
    out.SetInit(1);
    out.SetFontSize(14);
    out.SetTextFontFace("Noto Sans CJK TC");
    out.SetDigitFontFace("DejaVu Sans Mono");
    out.SetType(2);
    out.SetSpeed(3);
    out.SetSplitSizes(300, 100);
    out.SetProviderList(Texts({"MKT", "CO"}));
    out.SetCategoryList(Texts({"2"}));
    out.SetFilterProvider(1);
    out.SetFilterCat(1);
    out.SetShowTitle(0);
    out.SetShowDetailWnd(1);
    out.SetUseUserList(1);
    auto e = ForWriting();
    ASSERT_TRUE(out.Save(e->set, 116));
    const std::string xml = Xml(*e);
    EXPECT_NE(xml.find("WatchListID="), std::string::npos) << xml;

    auto in = Read(xml);
    ASSERT_TRUE(in);
    CNewsModeData back;
    ASSERT_TRUE(back.Load(in->set, 116)) << xml;
    EXPECT_EQ(back.GetFontSize(), 14);
    EXPECT_STREQ(back.GetTextFontFace(), "Noto Sans CJK TC");
    EXPECT_EQ(back.GetType(), 2);
    EXPECT_EQ(back.GetSpeed(), 3);
    int top = 0, down = 0;
    back.GetSplitSizes(top, down);
    EXPECT_EQ(top, 300);
    EXPECT_EQ(down, 100);
    EXPECT_EQ(Std(back.GetProviderList()), (std::vector<std::string>{"MKT", "CO"}));
    EXPECT_EQ(Std(back.GetCategoryList()), (std::vector<std::string>{"2"}));
    EXPECT_EQ(back.GetFilterProvider(), 1);
    EXPECT_EQ(back.GetFilterCat(), 1);
    // This filter was not set above, so it must come back as 0 while its two neighbours come back
    // as 1.
    EXPECT_EQ(back.GetFilterSymbol(), 0);
    EXPECT_EQ(back.GetShowTitle(), 0);
    EXPECT_EQ(back.GetShowDetailWnd(), 1);
    EXPECT_EQ(back.GetUseUserList(), 1);

    CNewsModeData copy;
    copy.CopyFrom(back);
    EXPECT_EQ(copy.GetType(), 2);
    EXPECT_EQ(Std(copy.GetProviderList()), Std(back.GetProviderList()));
    // An assignment that cleared its lists before copying would lose them here, where source and
    // target are the same object.
    copy = copy;
    EXPECT_EQ(copy.GetType(), 2) << "self-assignment leaves it alone";
}

TEST_F(NewsSettings, UninitialisedRecordWritesNoFontOrWatchList) {
    CNewsModeData out;
    // The font size is set but SetInit is not called, so the size has to stay out of the text.
    out.SetFontSize(14);
    auto e = ForWriting();
    ASSERT_TRUE(out.Save(e->set, 116));
    const std::string xml = Xml(*e);
    for (const char* key : {"FontSize=", "TextFontFace=", "DigitFontFace=", "WatchListID="})
        EXPECT_EQ(xml.find(key), std::string::npos) << key << " in " << xml;
    std::string without = xml;
    // The piece cut out is 18 characters long: the blank, the 13 letters of the key, the equals
    // sign and the quoted 0.
    const size_t at = without.find(" ShowDetailWnd=\"0\"");
    ASSERT_NE(at, std::string::npos) << xml;
    without.erase(at, 18);
    auto in = Read(without);
    CNewsModeData back;
    ASSERT_TRUE(back.Load(in->set, 116));
    // The default on reading differs from that of a new record, where the value is 0. Records
    // written without the key therefore open with the story shown.
    EXPECT_EQ(back.GetShowDetailWnd(), 1) << "a record read without the key shows the story";
}

// Starts from a complete record and removes one key at a time, so a refusal can only come from
// that key.
TEST_F(NewsSettings, EveryRequiredKeyRefusesTheRecordWhenMissing) {
    const char* required[] = {"Type", "Speed", "TopSize", "DownSize", "FilterSymbol", "FilterProvider", "FilterCat",
                              "arProvider", "arCat"};
    CNewsModeData full;
    auto e = ForWriting();
    ASSERT_TRUE(full.Save(e->set, 116));
    const std::string xml = Xml(*e);
    for (const char* missing : required) {
        std::string text = xml;
        // The blank in front makes the search match a whole attribute name and not the end of a
        // longer one.
        const size_t at = text.find(std::string(" ") + missing + "=\"");
        ASSERT_NE(at, std::string::npos) << missing << " in " << xml;
        // The inner search finds the opening quote and the outer one the closing quote, and
        // everything from the blank to the closing quote goes. This also works for an empty value
        // such as that of arProvider.
        text.erase(at, text.find('"', text.find('"', at) + 1) + 1 - at);
        auto in = Read(text);
        ASSERT_TRUE(in);
        CNewsModeData back;
        EXPECT_FALSE(back.Load(in->set, 116)) << missing;
    }
}

struct SplitCase {
    int top, down, wantTop, wantDown;
};

class SplitShares : public NewsSettings, public ::testing::WithParamInterface<SplitCase> {};

TEST_P(SplitShares, EvenWhenUnusable) {
    const SplitCase& c = GetParam();
    CNewsModeData data;
    data.SetSplitSizes(c.top, c.down);
    int top = 0, down = 0;
    data.GetSplitSizes(top, down);
    EXPECT_EQ(top, c.wantTop);
    EXPECT_EQ(down, c.wantDown);
}

// A negative share or two zeros make the pair unusable, and both become 1. A single zero is kept:
// 0 and 3 stay as they are and give one part no height. For 5 and -5 the sum would be 0, and for
// -1 and 5 it would not, yet both are replaced.
INSTANTIATE_TEST_SUITE_P(Table, SplitShares,
                         ::testing::Values(SplitCase{5, -5, 1, 1}, SplitCase{0, 3, 0, 3}, SplitCase{0, 0, 1, 1},
                                           SplitCase{300, 100, 300, 100}, SplitCase{-1, 5, 1, 1}));

// A page opened by another reader keeps the font and the watch list only
// where the record says to use its own.
struct KeptCase {
    int useFont, useList;
};

class SharedPage : public NewsSettings, public ::testing::WithParamInterface<KeptCase> {};

// The font flag covers the size and both faces, and the list flag the watch list. The four rows
// try each flag with and without the other, so that neither can affect what the other keeps.
TEST_P(SharedPage, DropsWhatItDoesNotKeep) {
    const KeptCase& c = GetParam();
    CNewsModeData data;
    data.SetFontSize(14);
    data.SetTextFontFace("Text Face");
    data.SetDigitFontFace("Digit Face");
    CListID watch(2, "TSE23");
    data.SetListID(watch);
    data.SetUseUserFont(c.useFont);
    data.SetUseUserList(c.useList);
    data.StripUserSettings();
    EXPECT_EQ(data.GetFontSize(), c.useFont ? 14 : 0);
    EXPECT_EQ(std::string(data.GetTextFontFace()), c.useFont ? "Text Face" : "");
    EXPECT_EQ(std::string(data.GetDigitFontFace()), c.useFont ? "Digit Face" : "");
    // "2,TSE23" is the list's type and its ID. An emptied list reads "1," and not as an empty
    // text.
    EXPECT_EQ(std::string(data.GetWatchListID().ToString()), c.useList ? "2,TSE23" : "1,");
}

INSTANTIATE_TEST_SUITE_P(Table, SharedPage,
                         ::testing::Values(KeptCase{0, 0}, KeptCase{1, 0}, KeptCase{0, 1}, KeptCase{1, 1}));

TEST_F(NewsSettings, FontResetAlsoEmptiesTheWatchList) {
    CNewsModeData data;
    data.SetFontSize(30);
    CListID watch(2, "TSE23");
    data.SetListID(watch);
    data.ResetFont();
    // Checks only that the old size is gone, not which size replaces it.
    EXPECT_NE(data.GetFontSize(), 30);
    EXPECT_EQ(std::string(data.GetWatchListID().ToString()), "1,");
    // The emptied list "1," still counts as a list ID, so callers cannot use HasListID to find out
    // whether a list was chosen.
    EXPECT_TRUE(data.HasListID());
}

// ---- command texts and provider names, on the simulated providers ----------------------------------

using NewsCommands = newstest::NewsFixture;

TEST_F(NewsCommands, KnownProvidersKeepTheProvidersOrder) {
    CStringArray out;
    // The result follows the order in which the service lists its providers, so MKT comes before
    // CO. The second CO is dropped as a repeat and NOPE as unknown.
    CNewsModeData::KeepKnownProviders(Texts({"CO", "MKT", "CO", "NOPE"}), out);
    EXPECT_EQ(Std(out), (std::vector<std::string>{"MKT", "CO"}));
}

TEST_F(NewsCommands, NormalizeKeepsAWatchListCarriedInThePage) {
    // A page's own list with its symbols is entered into the symbol-list
    // manager when the record is normalised, and the record keeps it.
    auto in = Read("<Mode WatchListID=\"1,NewsPageList|From a page|2330.TW,2317.TW\" Type=\"1\" Speed=\"2\" "
                   "TopSize=\"1\" DownSize=\"1\" FilterSymbol=\"1\" FilterProvider=\"0\" FilterCat=\"0\" "
                   "arProvider=\"\" arCat=\"\"/>");
    ASSERT_TRUE(in);
    CNewsModeData data;
    ASSERT_TRUE(data.Load(in->set, 0));
    data.Normalize();
    CString symbols;
    // The list is looked up by the ID at the start of the text, not by the title between the bars.
    ASSERT_TRUE(mgr->GetSymbolListMgr()->GetSymbolList("NewsPageList", symbols, LISTTYPE_USER));
    EXPECT_EQ(symbols, CString("2330.TW,2317.TW"));
    // After normalising, the record refers to the entered list by type and ID, so the symbols can
    // be found through the manager.
    EXPECT_EQ(data.GetWatchListID().GetType(), LISTTYPE_USER);
    EXPECT_EQ(data.GetWatchListID().GetID(), CString("NewsPageList"));
}

// The last three members are the state expected after the command. The category filter is included
// because a provider code must leave it alone.
struct CommandCase {
    const char* name;
    const char* text;
    int filterProvider;
    std::vector<std::string> providers;
    int filterCat;
};

class CommandTexts : public newstest::NewsFixture, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(CommandTexts, Apply) {
    const CommandCase& c = GetParam();
    sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
    CNewsModeData data;
    // Both filters start switched on, with FX as the provider, so a command that is ignored can be
    // told from one that clears or replaces something.
    data.SetFilterCat(1);
    data.SetCategoryList(Texts({"2"}));
    data.SetFilterProvider(1);
    data.SetProviderList(Texts({"FX"}));
    data.ApplyCommandText(c.text, 0);
    EXPECT_EQ(data.GetFilterProvider(), c.filterProvider);
    EXPECT_EQ(Std(data.GetProviderList()), c.providers);
    EXPECT_EQ(data.GetFilterCat(), c.filterCat);
}

// The text counts up to the first semicolon or bar: "CO;x" gives CO and "MKT|abc;" gives MKT. In
// ";CO" that part is empty and the CO behind it is not looked at. ALL switches off both filters
// and empties the provider list, while an unknown code leaves FX in place.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandTexts,
    ::testing::Values(CommandCase{"ProviderCode", "CO;x", 1, {"CO"}, 1},
                      CommandCase{"ProviderBeforeBar", "MKT|abc;", 1, {"MKT"}, 1},
                      CommandCase{"All", "ALL", 0, {}, 0},
                      CommandCase{"UnknownCodeChangesNothing", "ZZZ", 1, {"FX"}, 1},
                      CommandCase{"EmptyChangesNothing", ";CO", 1, {"FX"}, 1}),
    [](const ::testing::TestParamInfo<CommandCase>& info) { return std::string(info.param.name); });

// ---- a page with a damaged news record ----------------------------------------------------------------

std::string ReadAll(const std::string& path) {
    // Binary mode keeps line ends as they are, so that the text can be edited, written back and
    // compared byte for byte.
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Puts a new checksum into an edited page. Otherwise the page could be refused for its checksum
// and the test would say nothing about the missing attribute. The 10 is the length of the
// attribute name with its equals sign and opening quote, so only the value is replaced.
std::string Resummed(const std::string& text) {
    CXmlDoc doc;
    EXPECT_TRUE(doc.LoadString(text.c_str()));
    IAttrSetPtr root(CXmlAttrSet::Create(doc.GetRoot(), FALSE), false);
    const std::string sum = ComputePageCheckSum(root->GetXml()).GetString();
    const size_t at = text.find("CheckSum=\"") + 10;
    return text.substr(0, at) + sum + text.substr(text.find('"', at));
}

TEST_F(NewsSettings, APageWhoseRecordLacksTypeIsRefusedAndKept) {
    sorvik::test::TempHome home;
    std::vector<std::string> asked;
    sorvik::test::ScopedResponder<QvMessageResponder> responder;
    // Message boxes are answered with OK and their texts kept, so the test runs without a user and
    // can check what was said.
    responder.Install(qvSetMessageResponder, [&](const QvMessageBox& box) {
        asked.push_back(box.text);
        return IDOK;
    });
    // The error code outlasts a single test, so one left by an earlier test is cleared first.
    qvResetErrCode();

    std::string path;
    {
        // The inner block ends the life of this document before its file is edited and opened
        // again.
        CqvDoc doc;
        ASSERT_TRUE(doc.OnNewDocument());
        auto in = Read("<Modes><Param Rect=\"0,0,100,100\" Mode=\"11\" SyncID=\"-1\"/>"
                       "<Mode Index=\"11\" Init=\"1\" FontSize=\"12\" TextFontFace=\"Arial\" DigitFontFace=\"Arial\" Type=\"2\" Speed=\"2\" TopSize=\"3\" DownSize=\"1\" "
                       "FilterSymbol=\"0\" FilterProvider=\"0\" FilterCat=\"0\" arProvider=\"\" arCat=\"\"/></Modes>");
        ASSERT_TRUE(in);
        CPaneRecord* pane = doc.GetPageInfo()->GetActivePaneRecord(0);
        ASSERT_TRUE(pane->LoadCurrentMode(in->set, 116));
        doc.SetPageModified(2, FALSE, FALSE);
        path = (home.path() / "news page.xml").string();
        ASSERT_TRUE(doc.OnSaveDocument(path.c_str())) << qvGetErrText();
    }
    std::string text = ReadAll(path);
    const size_t mode = text.find("<Mode Index=\"11\"");
    ASSERT_NE(mode, std::string::npos) << text;
    // The search starts at the news record, so a Type attribute earlier in the page is not cut by
    // mistake. The piece removed is nine characters long, from the blank to the closing quote.
    const size_t at = text.find(" Type=\"2\"", mode);
    ASSERT_NE(at, std::string::npos) << text;
    text.erase(at, 9);
    text = Resummed(text);
    // The stream is a temporary and closes at the end of this statement, so the whole text is on
    // disk before the page is opened.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;

    // Drops what saving may have reported, so that the first text left is the first one from
    // opening.
    asked.clear();
    CqvDoc doc;
    EXPECT_FALSE(doc.OnOpenDocument(("page://" + path).c_str()));
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.front(), std::string(CStrUtil::LoadResourceString(35090)));
    // A refused page must not be repaired or saved over, so the file still has to equal the edited
    // text.
    EXPECT_EQ(ReadAll(path), text) << "left on disk as it was";
    responder.Restore();
}

} // namespace
