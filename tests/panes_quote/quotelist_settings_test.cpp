// The quote-list settings record: its attribute set both ways, the alert
// condition texts, the alert-list synchronisation and a page whose record
// lacks a required attribute.
#include "panes/quotelist/quotelistmodedata.h"

#include "app/doc/qvdoc.h"
#include "pages/modes/modeclasstable.h"
#include "pages/records/pagerecord.h"
#include "pages/records/pagesetrecord.h"
#include "pages/records/panerecord.h"
#include "qvcommon/qvcommon.h"
#include "resources/strings.h"
#include "scoped_responder.h"
#include "test_home.h"
#include "win32/wndtest.h"
#include "zirevu/attrset.h"
#include "zirevu/xmldoc.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The attribute set is created over the root of this very document, so the two are kept together.
// Members are destroyed in reverse order, which releases `set` while `doc` still exists; keep
// `doc` declared first.
struct Element {
    CXmlDoc doc;
    IAttrSetPtr set;
};

// Returns null when the text does not parse, so callers assert the result before they touch `set`.
std::unique_ptr<Element> Read(const std::string& xml) {
    auto e = std::make_unique<Element>();
    if (!e->doc.LoadString(xml.c_str())) return nullptr;
    e->set = IAttrSetPtr(CXmlAttrSet::Create(e->doc.GetRoot(), FALSE), false);
    return e;
}

// Starts from an empty element, so each attribute a test finds afterwards was put there by Save.
std::unique_ptr<Element> ForWriting() {
    auto e = std::make_unique<Element>();
    e->doc.LoadString("<Mode/>");
    e->set = IAttrSetPtr(CXmlAttrSet::Create(e->doc.GetRoot(), TRUE), false);
    return e;
}

std::string Xml(Element& e) { return std::string(e.set->GetXml().GetString()); }

// The arguments stand in the order of the text form: "7,1,0,3,10" is Condition(7, 1, 0, {3, 10}).
// `m_listIndex` keeps its default here; SyncAlertLists is what assigns it.
QuoteAlertCondition Condition(int id, int kind, int enabled, std::vector<int> params) {
    QuoteAlertCondition c;
    c.m_id = id;
    c.m_kind = kind;
    c.m_enabled = enabled;
    c.m_params = std::move(params);
    return c;
}

class QuoteListSettings : public ::testing::Test {
protected:
    // Runs before each test, so a test does not depend on the edition an earlier one selected.
    void SetUp() override {
        win32ui::EnsureTestApplication();
        sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
    }
};

TEST_F(QuoteListSettings, TheModeTableMakesTheRecordOfMode4) {
    // The table hands out a raw pointer that the caller owns. The cast below also yields null for
    // a null record, so the assertion covers both a missing record and one of another type.
    std::unique_ptr<CModeData> data(CModeClassTable::CreateModeData(4));
    ASSERT_NE(dynamic_cast<CQuoteModeData*>(data.get()), nullptr);
    EXPECT_EQ(data->GetModeNo(), 4);
}

TEST_F(QuoteListSettings, ARecordSurvivesItsAttributeSet) {
    CQuoteModeData out;
    // Needed for the round trip: without this flag Save leaves out the list, title and symbol, as
    // the next test shows.
    out.SetInit(1);
    out.SetFontSize(14);
    out.SetTitleListID("_MyColumns");
    out.SetSymbol("2330.TW", TRUE, FALSE);
    out.SetRow(2);
    out.SetColumn(3);
    out.SetCycleMode(1);
    out.SetCycleTime(9);
    out.SetSort(48, 2);
    out.GetColumnWidths().Add(60);
    out.GetColumnWidths().Add(72);
    out.SetGridAlign(3);
    out.SetShowCursor(1);
    out.SetBkCue(1);
    out.SetSignalCue(1);
    out.GetGroupIDs().Add("G1");
    out.GetGroupTypes().Add(2);
    out.SetAlertConditions({Condition(1, 0, 1, {5}), Condition(7, 1, 0, {3, 10})});
    out.SetBaseSymbol("2317.TW");
    out.SetHoldDays("30");
    out.SetWrtActiveID("030001.TW");

    // The record passes through plain text: one set is written, its XML is taken as a string and
    // parsed into a second document. Nothing can therefore survive merely by sharing an object
    // with the writer.
    auto set = ForWriting();
    ASSERT_TRUE(out.Save(set->set, 116));
    const std::string xml = Xml(*set);
    EXPECT_NE(xml.find("SignalCue=\"1\""), std::string::npos) << "a cue switched on is kept: " << xml;
    EXPECT_NE(xml.find("AlertCondition=\"1,0,1,5;7,1,0,3,10\""), std::string::npos) << xml;
    EXPECT_EQ(xml.find("BasePrice"), std::string::npos) << "defaults are left out";

    auto in = Read(xml);
    ASSERT_TRUE(in);
    CQuoteModeData back;
    ASSERT_TRUE(back.Load(in->set, 116));
    EXPECT_EQ(back.GetFontSize(), 14);
    EXPECT_EQ(back.GetTitleListID(), "_MyColumns");
    EXPECT_EQ(back.GetActiveSymbolID(), "2330.TW");
    EXPECT_EQ(back.GetRow(), 2);
    EXPECT_EQ(back.GetColumn(), 3);
    EXPECT_EQ(back.GetCycleMode(), 1);
    EXPECT_EQ(back.GetCycleTime(), 9);
    EXPECT_EQ(back.GetSortColumn(), 48);
    EXPECT_EQ(back.GetAscending(), 2);
    ASSERT_EQ(back.GetColumnWidths().GetSize(), 2);
    EXPECT_EQ(back.GetColumnWidths()[1], 72u);
    EXPECT_EQ(back.GetGridAlign(), 3);
    EXPECT_EQ(back.GetShowCursor(), 1);
    EXPECT_EQ(back.GetBkCue(), 1);
    EXPECT_EQ(back.GetSignalCue(), 1);
    ASSERT_EQ(back.GetGroupIDs().GetSize(), 1);
    EXPECT_EQ(back.GetGroupIDs()[0], "G1");
    EXPECT_EQ(back.GetAlertConditions(), out.GetAlertConditions());
    EXPECT_EQ(back.GetBaseSymbol(), "2317.TW");
    // No price was set and the text has no BasePrice, so this is the default that stands in for an
    // absent key.
    EXPECT_EQ(back.GetBasePrice(), "--");
    EXPECT_EQ(back.GetHoldDays(), "30");
    EXPECT_EQ(back.GetWrtActiveID(), "030001.TW");

    CQuoteModeData copy;
    copy.CopyFrom(back);
    EXPECT_EQ(copy.GetSignalCue(), 1);
    EXPECT_EQ(copy.GetAlertConditions(), out.GetAlertConditions());
}

TEST_F(QuoteListSettings, WithoutTheInitialisedFlagTheListTitleAndSymbolAreNotWritten) {
    CQuoteModeData out;
    out.SetTitleListID("_T");
    out.SetSymbol("2330.TW", TRUE, FALSE);
    // This is what keeps ColumnWidth out, not the missing flag: AutomaticWidthsAreNotWritten also
    // saves without SetInit and does get its width written.
    out.SetDefaultWidths(1);
    out.GetColumnWidths().Add(10);
    auto set = ForWriting();
    ASSERT_TRUE(out.Save(set->set, 116));
    const std::string xml = Xml(*set);
    // The search is by substring, so "ListID=" would also match inside "TitleListID=". That does
    // no harm here, since both have to be absent.
    for (const char* key : {"ListID", "TitleListID", "ActiveSymbolID", "ColumnWidth", "SignalCue", "AlertCondition"})
        EXPECT_EQ(xml.find(std::string(key) + "="), std::string::npos) << key << ": " << xml;
}

TEST_F(QuoteListSettings, AutomaticWidthsAreNotWritten) {
    // Both settings run through one expectation: with 0 the attribute must be found, with 1 it
    // must not. The case of 0 shows that the width would have been written otherwise.
    for (int automatic : {0, 1}) {
        CQuoteModeData out;
        out.GetColumnWidths().Add(60);
        out.SetAutoFit(automatic);
        auto set = ForWriting();
        ASSERT_TRUE(out.Save(set->set, 116));
        const std::string xml = Xml(*set);
        EXPECT_EQ(xml.find("ColumnWidth=") != std::string::npos, automatic == 0) << xml;
    }
}

TEST_F(QuoteListSettings, ARecordLackingARequiredKeyIsRefused) {
    const char* required[] = {"ShowTitle", "LockSymbol", "Column", "CycleMode", "SortColumn", "Ascending", "CycleTime"};
    // Each round leaves out a single key and gives the others the value 1, so every key is shown
    // to be required on its own.
    for (const char* missing : required) {
        std::string xml = "<Mode";
        for (const char* key : required)
            if (std::string(key) != missing) xml += std::string(" ") + key + "=\"1\"";
        xml += "/>";
        auto in = Read(xml);
        // The XML itself must parse; the failure expected below then comes from Load and not from
        // malformed text.
        ASSERT_TRUE(in);
        CQuoteModeData back;
        EXPECT_FALSE(back.Load(in->set, 116)) << missing;
    }
}

// ---- alert conditions ------------------------------------------------------------------

struct AlertTextCase {
    const char* name;
    const char* text;
    std::vector<QuoteAlertCondition> parsed;
    // Differs from `text` where reading fills in or changes something: a bare id is written out in
    // full, and a condition without parameters is not written at all.
    const char* written;
};

// The fixture already brings in ::testing::Test, so only the parameter interface is added.
// TestWithParam would bring a second Test base.
class AlertTexts : public QuoteListSettings, public ::testing::WithParamInterface<AlertTextCase> {};

TEST_P(AlertTexts, ParseAndWriteBack) {
    const AlertTextCase& c = GetParam();
    // A fresh record for each case, because parsing appends to the conditions already held.
    CQuoteModeData data;
    EXPECT_TRUE(data.ParseAlertConditions(c.text));
    EXPECT_EQ(data.GetAlertConditions(), c.parsed);
    CString written;
    // TRUE means that the record holds conditions, not that text was produced: the "Damaged" case
    // returns TRUE with an empty string, while an empty list returns FALSE.
    EXPECT_TRUE(data.FormatAlertConditions(written));
    EXPECT_EQ(written, c.written);
    // the text is appended to what the caller gives
    CString after = "AlertCondition=";
    EXPECT_TRUE(data.FormatAlertConditions(after));
    EXPECT_EQ(after, CString("AlertCondition=") + c.written);
}

// The names become part of the test names, so they must be unique and free of spaces and
// punctuation. In "SwitchWrittenAsOne" the 5 stays in the parsed condition and turns into 1 only
// when written.
INSTANTIATE_TEST_SUITE_P(
    Texts, AlertTexts,
    ::testing::Values(
        AlertTextCase{"TwoConditions", "1,0,1,5;7,1,0,3,10", {Condition(1, 0, 1, {5}), Condition(7, 1, 0, {3, 10})},
                      "1,0,1,5;7,1,0,3,10"},
        // The signal record's reader: a bare id keeps the kind, the switch
        // and the parameters of the condition before it.
        AlertTextCase{"BareId", "1,0,1,500;7", {Condition(1, 0, 1, {500}), Condition(7, 0, 1, {500})},
                      "1,0,1,500;7,0,1,500"},
        // A field that is no number reads as 0; an empty piece is skipped;
        // the first piece starts from the defaults (off, no parameters).
        AlertTextCase{"Damaged", "1,x;;7", {Condition(1, 0, 0, {}), Condition(7, 0, 0, {})}, ""},
        // A switch of 5 is on and written as 1.
        AlertTextCase{"SwitchWrittenAsOne", "8,0,5,1000", {Condition(8, 0, 5, {1000})}, "8,0,1,1000"},
        AlertTextCase{"NegativeParameter", "8,1,1,-20", {Condition(8, 1, 1, {-20})}, "8,1,1,-20"}),
    [](const ::testing::TestParamInfo<AlertTextCase>& info) { return std::string(info.param.name); });

TEST_F(QuoteListSettings, AnEmptyTextOrListChangesNothing) {
    CQuoteModeData data;
    EXPECT_FALSE(data.ParseAlertConditions(""));
    EXPECT_TRUE(data.GetAlertConditions().empty());
    CString text = "kept";
    EXPECT_FALSE(data.FormatAlertConditions(text));
    EXPECT_EQ(text, "kept");
}

// Reading a text keeps the conditions the record holds and appends its own.
TEST_F(QuoteListSettings, ReadingATextAppendsItsConditions) {
    CQuoteModeData data;
    data.SetAlertConditions({Condition(1, 0, 1, {5})});
    EXPECT_TRUE(data.ParseAlertConditions("7,1,0,3"));
    EXPECT_EQ(data.GetAlertConditions(),
              (std::vector<QuoteAlertCondition>{Condition(1, 0, 1, {5}), Condition(7, 1, 0, {3})}));
}

// A list given by its codes keeps them however often the record is asked
// for its list; codes carried as the list's name become its id once.
TEST_F(QuoteListSettings, AListOfCodesKeepsItsCodes) {
    for (int showType : {1, 2}) {
        CQuoteModeData data;
        data.SetShowType(showType);
        CListID byId(LISTTYPE_ADHOC, "2330.TW,2317.TW");
        data.SetListID(byId);
        // Asked three times because reading must not alter the list: a getter that moved name to
        // id on each call would empty the id on a later one.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(data.GetListID(0)->GetID(), "2330.TW,2317.TW") << showType << " " << i;
        CListID byName(LISTTYPE_ADHOC, "");
        byName.SetNameAndList("1101.TW,2603.TW", "");
        data.SetListID(byName);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(data.GetListID(0)->GetID(), "1101.TW,2603.TW") << showType << " " << i;
        EXPECT_EQ(data.GetListID(0)->GetType(), LISTTYPE_ADHOC);
    }
    // A warrant analysis of a user list shows no list (the base's warrants come instead).
    CQuoteModeData warrants;
    // The same show type kept its codes in the loop above; here the list is a user list, and an
    // empty ad hoc list is returned in its place.
    warrants.SetShowType(2);
    CListID user(LISTTYPE_USER, "Mine");
    warrants.SetListID(user);
    EXPECT_EQ(warrants.GetListID(0)->GetType(), LISTTYPE_ADHOC);
    EXPECT_TRUE(warrants.GetListID(0)->GetID().IsEmpty());
}

TEST_F(QuoteListSettings, ConditionsWithoutParametersAreSavedAsAnEmptyText) {
    CQuoteModeData data;
    // The list is not empty, so the attribute is written, but its only condition has no parameters
    // and adds no text. With no conditions the attribute is left out altogether.
    data.SetAlertConditions({Condition(1, 0, 1, {})});
    auto set = ForWriting();
    ASSERT_TRUE(data.Save(set->set, 116));
    EXPECT_NE(Xml(*set).find("AlertCondition=\"\""), std::string::npos) << Xml(*set);
}

TEST_F(QuoteListSettings, AlertListsFollowTheEnabledConditions) {
    CQuoteModeData data;
    CStringArray checked;
    checked.Add("MINE");
    checked.Add("AL000057.HK");   // one of the six: taken out first
    data.SetCheckedAlertID(checked);
    // The first two conditions each bring a list. The other three fail for a different reason
    // each: switched off, a kind without a list, an id without lists. As condition 7 is off, the
    // Hong Kong list taken out is not put back.
    data.SetAlertConditions({Condition(1, 0, 1, {5}), Condition(1, 1, 1, {6}), Condition(7, 0, 0, {1}),
                             Condition(8, 3, 1, {2}), Condition(4, 0, 1, {9})});
    data.SyncAlertLists();
    const CStringArray& ids = data.GetCheckedAlertID();
    ASSERT_EQ(ids.GetSize(), 3);
    EXPECT_EQ(ids[0], "MINE");
    EXPECT_EQ(ids[1], "AL000134.TW");
    EXPECT_EQ(ids[2], "AL000135.TW");
    const auto& conditions = data.GetAlertConditions();
    // The index is the position in the checked list: "MINE" stays at 0, so the added lists take 1
    // and 2.
    EXPECT_EQ(conditions[0].m_listIndex, 1);
    EXPECT_EQ(conditions[1].m_listIndex, 2);
    EXPECT_EQ(conditions[2].m_listIndex, -1) << "disabled";
    EXPECT_EQ(conditions[3].m_listIndex, -1) << "a kind without a list";
    EXPECT_EQ(conditions[4].m_listIndex, -1) << "an id without lists";

    // The two lists added by the first run are taken out again before they are added, so the count
    // stays 3 instead of growing to 5.
    data.SyncAlertLists();
    EXPECT_EQ(data.GetCheckedAlertID().GetSize(), 3) << "a second run replaces, never duplicates";
}

TEST_F(QuoteListSettings, StrippingUserSettingsKeepsOnlySharedColumnSets) {
    CQuoteModeData data;
    // The leading underscore decides: "_Shared" outlives the stripping, "Mine" below is cleared.
    // The widths go even where the column set stays.
    data.SetTitleListID("_Shared");
    data.GetColumnWidths().Add(40);
    data.StripUserSettings();
    EXPECT_EQ(data.GetTitleListID(), "_Shared");
    EXPECT_EQ(data.GetColumnWidths().GetSize(), 0);
    EXPECT_EQ(data.GetFirstCol(), 1);
    data.SetTitleListID("Mine");
    data.StripUserSettings();
    EXPECT_EQ(data.GetTitleListID(), "");
}

// ---- a page with a damaged quote-list record ---------------------------------------------

std::string ReadAll(const std::string& path) {
    // Binary mode keeps line ends as they are on disk, so the comparison at the end of the page
    // test is byte for byte. A file that cannot be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Puts a newly computed sum into an edited page, so that a refusal is due to the edit and not to a
// stale sum. The text must already hold a CheckSum attribute.
std::string Resummed(const std::string& text) {
    CXmlDoc doc;
    EXPECT_TRUE(doc.LoadString(text.c_str()));
    IAttrSetPtr root(CXmlAttrSet::Create(doc.GetRoot(), FALSE), false);
    const std::string sum = ComputePageCheckSum(root->GetXml()).GetString();
    // CheckSum=" is 10 characters long, so `at` is the first character of the old value; the tail
    // starts at its closing quote. A new sum of another length fits too.
    const size_t at = text.find("CheckSum=\"") + 10;
    return text.substr(0, at) + sum + text.substr(text.find('"', at));
}

TEST_F(QuoteListSettings, APageWhoseRecordLacksColumnIsRefusedAndKept) {
    sorvik::test::TempHome home;
    // Declared before the responder, whose callback holds a reference to it, so that it is
    // destroyed after the responder.
    std::vector<std::string> asked;
    sorvik::test::ScopedResponder<QvMessageResponder> responder;
    responder.Install(qvSetMessageResponder, [&](const QvMessageBox& box) {
        asked.push_back(box.text);
        return IDOK;
    });
    qvResetErrCode();

    std::string path;
    {
        // The inner block ends this document before the file is read and edited, so the later open
        // starts from a new one.
        CqvDoc doc;
        ASSERT_TRUE(doc.OnNewDocument());
        auto in = Read("<Modes><Param Rect=\"0,0,100,100\" Mode=\"4\" SyncID=\"-1\"/>"
                       "<Mode Index=\"4\" Init=\"1\" FontSize=\"12\" TextFontFace=\"Arial\" DigitFontFace=\"Arial\" ShowTitle=\"1\" LockSymbol=\"0\" Column=\"2\" CycleMode=\"0\" "
                       "SortColumn=\"-1\" Ascending=\"0\" CycleTime=\"3\"/></Modes>");
        ASSERT_TRUE(in);
        CPaneRecord* pane = doc.GetPageInfo()->GetActivePaneRecord(0);
        ASSERT_TRUE(pane->LoadCurrentMode(in->set, 116));
        doc.SetPageModified(2, FALSE, FALSE);
        path = (home.path() / "quote list page.xml").string();
        ASSERT_TRUE(doc.OnSaveDocument(path.c_str())) << qvGetErrText();
    }
    std::string text = ReadAll(path);
    // The search for Column starts at the quote-list element, so an attribute of that name earlier
    // in the page is not hit.
    const size_t mode = text.find("<Mode Index=\"4\"");
    ASSERT_NE(mode, std::string::npos) << text;
    const size_t at = text.find(" Column=\"2\"", mode);
    ASSERT_NE(at, std::string::npos) << text;
    // The 11 characters are the whole of ` Column="2"`, including the leading space, which also
    // keeps SortColumn from matching.
    text.erase(at, 11);
    text = Resummed(text);
    // The temporary stream closes at the end of this statement, so the page is completely on disk
    // before it is opened.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;

    // Drops messages raised while the page was made and saved; front() is then the first one from
    // opening it.
    asked.clear();
    CqvDoc doc;
    EXPECT_FALSE(doc.OnOpenDocument(("page://" + path).c_str()));
    // Must stop the test, as front() on an empty vector is undefined.
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.front(), std::string(CStrUtil::LoadResourceString(35090)));
    EXPECT_EQ(ReadAll(path), text) << "left on disk as it was";
    responder.Restore();
}

} // namespace
