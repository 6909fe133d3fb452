// The settings record base: font rules, command texts, attribute conventions.
#include "modes_support.h"

#include "common/paint/fontmgr.h"
#include "pages/modes/advmodedata.h"
#include "pages/modes/modedata.h"
#include "pages/modes/multichartmodedata.h"

#include <string>
#include <utility>
#include <vector>

using modes_test::ModesTest;

namespace {

// Records which text hooks a command text reaches.
class ProbeModeData : public CModeData {
public:
    void ApplyListText(const CString& text) override { calls.emplace_back("list", text.GetString()); }
    void ApplyParamText(const CString& text) override { calls.emplace_back("param", text.GetString()); }
    std::vector<std::pair<std::string, std::string>> calls;
};

} // namespace

TEST_F(ModesTest, NormalizeRepairsTheFontSize)
{
    struct Row {
        int screenWidth, stored, expected;
    } rows[] = {
        {1024, 0, 12},  // 0: the system default size
        {1024, 9, 15},  {1023, 9, 14},  {1025, 9, 16},  // out of range: the screen's size
        {1024, 40, 15}, {1024, 17, 17},                 // in range but not in the table: kept
        {1024, 10, 10}, {1024, 32, 32},
    };
    for (const Row& r : rows) {
        win32ui::SetTestMonitors({{{0, 0, r.screenWidth, 768}, {0, 0, r.screenWidth, 740}}});
        CModeData data;
        data.SetFontSize(r.stored);
        data.Normalize();
        EXPECT_EQ(data.GetFontSize(), r.expected) << r.stored << " at " << r.screenWidth;
        EXPECT_STREQ(data.GetTextFontFace(), "SysText");
        EXPECT_STREQ(data.GetDigitFontFace(), "SysDigit");
    }
    CModeData own;
    own.SetTextFontFace("Mine");
    own.Normalize();
    EXPECT_STREQ(own.GetTextFontFace(), "Mine");
}

TEST_F(ModesTest, CommandTextSplitsAtTheFirstSemicolon)
{
    using Calls = std::vector<std::pair<std::string, std::string>>;
    const struct Row {
        const char* text;
        Calls expected;
    } rows[] = {
        {"1,L;MC,4", {{"list", "1,L"}, {"param", "MC,4"}}},
        {"1,L;", {{"list", "1,L"}}},
        {";MC,4", {{"param", "MC,4"}}},
        {"1,L", {{"list", "1,L"}}},
        {"a;b;c", {{"list", "a"}, {"param", "b;c"}}},
        {"", {}},
        {";", {}},
    };
    for (const Row& r : rows) {
        ProbeModeData probe;
        probe.ApplyCommandText(r.text, 1);
        EXPECT_EQ(probe.calls, r.expected) << '"' << r.text << '"';
    }
}

TEST_F(ModesTest, FontStepsFollowTheSizeTable)
{
    struct Row {
        int size;
        bool up;
        BOOL changed;
        int after;
    } rows[] = {
        {16, true, TRUE, 18}, {18, false, TRUE, 16}, {10, true, TRUE, 11},
        {32, true, FALSE, 32}, {10, false, FALSE, 10}, {17, true, FALSE, 17}, {17, false, FALSE, 17},
    };
    for (const Row& r : rows) {
        CModeData data;
        data.SetFontSize(r.size);
        EXPECT_EQ(r.up ? data.IncreaseFontSize() : data.DecreaseFontSize(), r.changed) << r.size;
        EXPECT_EQ(data.GetFontSize(), r.after) << r.size;
    }
    CModeData data;
    data.SetFontSize(12);
    EXPECT_TRUE(data.ResetFontSize() == FALSE);
    data.SetFontSize(20);
    EXPECT_TRUE(data.ResetFontSize());
    EXPECT_EQ(data.GetFontSize(), 12);
}

TEST_F(ModesTest, FontAttributesOnlyWhileInitialised)
{
    for (int init : {0, 1}) {
        CAdvModeData data;
        data.SetFontSize(14);
        data.SetTextFontFace("T");
        data.SetDigitFontFace("D");
        data.SetUseUserList(1);
        data.SetInit(init);
        auto out = modes_test::NewForWriting();
        ASSERT_TRUE(data.Save(out->set, 116));
        const std::string xml = out->set->GetXml().GetString();
        const bool hasFont = xml.find("FontSize=\"14\"") != std::string::npos &&
                             xml.find("TextFontFace=\"T\"") != std::string::npos &&
                             xml.find("DigitFontFace=\"D\"") != std::string::npos;
        EXPECT_EQ(hasFont, init == 1) << xml;
        EXPECT_NE(xml.find("UseUserList=\"1\""), std::string::npos) << xml;
        EXPECT_EQ(xml.find("UseUserFont"), std::string::npos) << xml;
    }
}

TEST_F(ModesTest, LoadInitCountsAMissingValueAsSet)
{
    struct Row {
        const char* xml;
        int expected;
    } rows[] = {{"<Mode Init=\"0\"/>", 0}, {"<Mode Init=\"1\"/>", 1}, {"<Mode/>", 1}, {"<Mode Init=\"x\"/>", 1}};
    for (const Row& r : rows) {
        auto in = modes_test::Read(r.xml);
        ASSERT_TRUE(in);
        CModeData data;
        EXPECT_TRUE(data.LoadInit(in->set, 116));
        EXPECT_EQ(data.IsInit(), r.expected) << r.xml;
    }
}

TEST_F(ModesTest, StrippingKeepsWhatTheUserPinned)
{
    for (int pinned : {0, 1}) {
        CMultiChartModeData data;
        data.SetFontSize(20);
        data.SetTextFontFace("T");
        data.SetUseUserFont(pinned);
        data.SetUseUserList(pinned);
        CListID list(LISTTYPE_GROUP, "TSE");
        data.SetListID(list);
        ASSERT_TRUE(data.SetSymbol("2330.TW", TRUE, FALSE));
        data.StripUserSettings();
        EXPECT_EQ(data.GetFontSize(), pinned ? 20 : 0);
        EXPECT_STREQ(data.GetTextFontFace(), pinned ? "T" : "");
        const CListID* after = data.GetListID(0);
        EXPECT_EQ(after->GetType(), pinned ? LISTTYPE_GROUP : LISTTYPE_USER);
        EXPECT_STREQ(after->GetID(), pinned ? "TSE" : "");
        CString symbol;
        EXPECT_TRUE(data.GetSymbol(symbol));  // the multi-chart keeps its symbol
        EXPECT_STREQ(symbol, "2330.TW");
    }
}

TEST_F(ModesTest, BaseAnswers)
{
    CModeData data;
    for (int type = 0; type <= 7; ++type)
        EXPECT_EQ(data.AcceptsListType(type), type != 3) << type;
    EXPECT_EQ(data.GetFreqType(), 8);
    EXPECT_FALSE(data.HasListID());
    EXPECT_EQ(data.GetListID(1), nullptr);
    CString symbol = "kept";
    EXPECT_FALSE(data.GetLinkSymbol(symbol));
    EXPECT_STREQ(symbol, "kept");
    EXPECT_EQ(data.SetInit(1), 0);
    EXPECT_EQ(data.SetInit(0), 1);
}

TEST_F(ModesTest, FontsFollowTheRecordsChoice)
{
    win32ui::EnsureTestApplication();
    CFontMgr fonts;
    CFontMgr* previous = g_pFontMgr;
    g_pFontMgr = &fonts;
    ASSERT_TRUE(fonts.Init());
    {
        CModeData data;
        data.SetFontSize(16);
        data.SetTextFontFace("Face T");
        data.SetDigitFontFace("Face D");
        struct Row {
            CFontRef* (CModeData::*get)(int);
            int kind, height;
            const char* face;
        } rows[] = {
            {&CModeData::GetFont, 0, 16, "Face T"},         {&CModeData::GetFont, 1, 16, "Face D"},
            {&CModeData::GetFontUncached, 2, 16, "Face D"}, {&CModeData::GetLargerFont, 0, 18, "Face T"},
            {&CModeData::GetLargerFontUncached, 1, 18, "Face D"}, {&CModeData::GetSmallerFont, 1, 15, "Face D"},
        };
        for (const Row& r : rows) {
            CFontRef* font = (data.*r.get)(r.kind);
            ASSERT_TRUE(font) << r.kind;
            EXPECT_EQ(font->GetLogFont().lfHeight, -r.height) << r.kind;
            EXPECT_STREQ(font->GetLogFont().lfFaceName, r.face);
        }
        // A changed choice gives the new font, not the one cached before.
        data.SetFontSize(20);
        EXPECT_EQ(data.GetFont(0)->GetLogFont().lfHeight, -20);
    }
    fonts.Term();
    g_pFontMgr = previous;
}

TEST_F(ModesTest, ListTypeChangeKeepsTheListsName)
{
    // A group of the symbol library that changed kind: the record's list keeps
    // its name under the new type.
    struct Row {
        int type;
        const char* id;
        int newType;
    } rows[] = {{6, "Mine", 2}, {6, "Mine", 7}, {2, "TSE", 0}};
    for (const Row& r : rows) {
        CMultiChartModeData data;
        CListID list(r.type, r.id);
        data.SetListID(list);
        data.SetListType(r.newType);
        const CListID* after = data.GetListID(0);
        EXPECT_EQ(after->GetType(), r.newType) << r.id;
        EXPECT_STREQ(after->GetID(), r.id);
        CString text;
        text.Format("%d,%s", r.newType, r.id);
        EXPECT_EQ(after->ToString(), text);
    }
    CAdvModeData noList;  // a mode without a list is left alone
    noList.SetListType(2);
    EXPECT_EQ(noList.GetListID(0), nullptr);
}
