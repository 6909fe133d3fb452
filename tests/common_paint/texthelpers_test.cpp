// Text helpers: number texts, cutting a text at its front in both editions'
// scripts, ampersands, market suffixes and HTML wrapping.
#include "common/paint/texthelpers.h"

#include "common/paint/pricetext.h"
#include "common/stock/stockmgr.h"
#include "common/symbol/symbolsearch.h"

#include "dizi/fontref.h"
#include "qvstock/source.h"
#include "qvstock/stockkey.h"
#include "resources/ui.h"
#include "resources/strings.h"
#include "win32/encoding.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// The value is divided by ten to the power of the scale: 12345 with scale 2 is 123.45. A larger
// precision pads with zeros, though 6 gives four decimals here. Scales 12 and -1 are ignored and
// leave 12345 whole, and a precision of -2 counts as 0, so 7 at scale 3, which is 0.007, reads
// "0".
TEST(PriceTexts, ScaledPricesAndExtraDecimalZeros) {
    struct Scaled {
        int value, scale, precision;
        const char* out;
    } const scaled[] = {{12345, 2, 2, "123.45"}, {12345, 2, 6, "123.4500"}, {12345, 0, 0, "12345"},
                        {-5, 1, 1, "-0.5"},      {12345, 12, 2, "12345.00"}, {12345, -1, 0, "12345"},
                        {7, 3, -2, "0"}};
    for (const Scaled& c : scaled) {
        CString out = "kept?";
        FormatScaledPrice(c.value, c.scale, c.precision, out);
        EXPECT_STREQ(out.GetString(), c.out) << c.value << " " << c.scale << " " << c.precision;
    }
    // Radix 16 and 32 change just the separator, from "." to "*"; the digits stay decimal, so
    // 12345 still ends in 45. The radix 8 case has scale and precision 0 and therefore no
    // separator to change.
    struct Radix {
        int value, radix, scale, precision;
        const char* out;
    } const radixes[] = {{12345, 10, 2, 2, "123.45"}, {12345, 32, 2, 2, "123*45"}, {12345, 8, 0, 0, "12345"},
                         {-5, 16, 1, 1, "-0*5"}};
    for (const Radix& c : radixes) {
        CString out;
        FormatScaledPrice(c.value, c.radix, c.scale, c.precision, out);
        EXPECT_STREQ(out.GetString(), c.out) << c.value << " radix " << c.radix;
    }
    // At most two trailing zeros go, and at least two decimals stay: "1.00000" loses two and keeps
    // "1.000", while "1.20" loses none, since a cut would leave one decimal.
    struct Trim {
        const char* in;
        const char* out;
    } const trims[] = {{"1.2300", "1.23"}, {"1.230", "1.23"}, {"1.2000", "1.20"}, {"1.00000", "1.000"},
                       {"1.20", "1.20"},   {"12", "12"},      {"1.235", "1.235"}, {"", ""}};
    for (const Trim& t : trims) {
        CString s = t.in;
        TrimExtraDecimalZeros(s);
        EXPECT_STREQ(s.GetString(), t.out) << t.in;
    }
}

TEST(SymbolOrder, IdsAreAppendedInTheOrderOfTheirCodes) {
    ASSERT_EQ(g_pStockMgr, nullptr);
    CStringArray in, out;
    // An empty list gives FALSE. A later success adds behind what out already holds, so "kept"
    // stays first and is not sorted in.
    EXPECT_FALSE(SortSymbolIdsByCode(in, out));
    out.Add("kept");
    in.Add("2330.TW");
    in.Add("0005.hk");
    in.Add("1101.TW");
    in.Add(".TW");
    in.Add("abc");
    ASSERT_TRUE(SortSymbolIdsByCode(in, out));
    std::vector<std::string> got;
    for (int i = 0; i < out.GetSize(); ++i) got.push_back(out[i].GetString());
    // ".TW" has no code part before its "." and sorts by the whole id.
    EXPECT_EQ(got, (std::vector<std::string>{"kept", ".TW", "0005.hk", "1101.TW", "2330.TW", "abc"}));
    CStringArray one, single;
    one.Add("2330.TW");
    ASSERT_TRUE(SortSymbolIdsByCode(one, single));
    ASSERT_EQ(single.GetSize(), 1);
    EXPECT_STREQ(single[0].GetString(), "2330.TW");
}

TEST(NumberTexts, TrimCountAndTruncate) {
    // A decimal point left bare goes with its zeros, "3.000000" to "3", while "100" has no point
    // and keeps its zeros, which are part of the value.
    struct Trim {
        const char* in;
        const char* out;
    } const trims[] = {{"12.500000", "12.5"}, {"3.000000", "3"}, {"", ""}, {"0.0", "0"}, {"100", "100"}};
    for (const Trim& t : trims) {
        CString s = t.in;
        TrimTrailingZeros(s);
        EXPECT_STREQ(s.GetString(), t.out) << t.in;
    }
    // Trailing zeros are not counted, so "0.050000" has 2 places. A text that starts with the
    // point, ".5", counts as 0.
    struct Count {
        const char* in;
        int places;
    } const counts[] = {{"0.050000", 2}, {"7.000000", 0}, {".5", 0}, {"12", 0}, {"1.25", 2}};
    for (const Count& c : counts) EXPECT_EQ(CountDecimalPlaces(c.in), c.places) << c.in;
    // A short fraction is padded: "123.4" at 3 places becomes "123.400". That needs a decimal
    // point, so "42" stays "42", and a text ending in K or M is left as it is, even "1.5M" at 0
    // places.
    struct Cut {
        const char* in;
        int places;
        const char* out;
    } const cuts[] = {{"123.4", 3, "123.400"}, {"12.5K", 1, "12.5K"}, {"3.14159", 2, "3.14"},
                      {"3.14159", 0, "3"},     {"42", 2, "42"},       {"1.5M", 0, "1.5M"}};
    for (const Cut& c : cuts) {
        CString s = c.in;
        TruncateDecimals(s, c.places);
        EXPECT_STREQ(s.GetString(), c.out) << c.in;
    }
}

TEST(Decoration, AmpersandsReplaceAndHtml) {
    // The pair "&&" is not taken as already escaped: it becomes four, which DrawText shows as two.
    EXPECT_STREQ(DoubleAmpersands("A&B&&C").GetString(), "A&&B&&&&C");
    CString style = "font-size:[FONTSIZE_NORMAL]px;h1{[FONTSIZE_NORMAL]}";
    ReplaceString(style, "[FONTSIZE_NORMAL]", "16");
    EXPECT_STREQ(style.GetString(), "font-size:16px;h1{16}");
    CString html;
    BuildHtmlDocument("<style/>", "<body>x</body>", &html);
    EXPECT_STREQ(html.GetString(), "<html><head><style/></head><body>x</body></html>");
}

TEST(Symbols, StripSuffixWithoutSymbolTable) {
    // With useTable true the text is cut at the point, so ".TW" ends up empty and "2330" is
    // untouched. With it false the suffix stays and just the trailing blanks go.
    struct Case {
        const char* in;
        bool useTable;
        const char* out;
    } const cases[] = {{"2330.TW", true, "2330"}, {".TW", true, ""},           {"2330", true, "2330"},
                       {"2330.TW  ", false, "2330.TW"}, {"TX00.TF", true, "TX00"}};
    for (const Case& c : cases) {
        CString s = c.in;
        StripExchangeSuffix(s, c.useTable);
        EXPECT_STREQ(s.GetString(), c.out) << c.in;
    }
    CStringArray list;
    list.Add("2330.TW");
    list.Add("0005.HK");
    CString out = "kept";
    GetListSymbolText(&out, list, 1, true);
    EXPECT_STREQ(out.GetString(), "0005");
    // Index 2 is past the end of the two entries: out is not cleared but keeps the "0005" of the
    // call before.
    GetListSymbolText(&out, list, 2, true);
    EXPECT_STREQ(out.GetString(), "0005");
}

// Cutting a text at its front keeps whole characters, in either edition.
class EllipsizeFrontTest : public ::testing::TestWithParam<UINT> {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        m_previous = win32::GetACP();
        win32::SetACP(GetParam());
        m_font = CFontRef::Acquire(GetParam() == CP_BIG5 ? "新細明體" : "宋体", 16, FW_NORMAL);
        ASSERT_NE(m_font, nullptr);
    }
    void TearDown() override {
        // A fatal failure in SetUp skips the test body but not TearDown, so m_font can still be
        // null here.
        if (m_font) m_font->Release();
        win32::SetACP(m_previous);
    }
    // Traditional characters for Big5 and simplified ones for GB2312, so that each text can be
    // encoded in its own code page. The digits in the middle, one byte each, let cuts fall between
    // narrow characters as well as wide ones.
    const char* Sample() const {
        return GetParam() == CP_BIG5 ? "台積電2330漲停價格穩定措施觀察中" : "台积电2330涨停价格稳定措施观察中";
    }
    UINT m_previous = 0;
    CFontRef* m_font = nullptr;
};

TEST_P(EllipsizeFrontTest, KeepsTheEndInWholeCharacters) {
    const std::string original = Sample();
    const int full = m_font->CalcTextSize(nullptr, original.c_str()).cx;
    // The loop begins at 20 and steps by 7, so a text over 60 wide gives at least six cuts.
    ASSERT_GT(full, 60);
    for (int width = 20; width < full; width += 7) {
        CString text = original.c_str();
        EllipsizeFront(nullptr, m_font, &text, CRect(0, 0, width, 20));
        const std::string cut = text.GetString();
        // rfind from position 0 tests for a prefix. It has to be an ASSERT, since substr(3) throws
        // on a text shorter than three bytes.
        ASSERT_EQ(cut.rfind("...", 0), 0u) << width;
        const std::string rest = cut.substr(3);
        // The rest is the original's end and starts on a character boundary.
        ASSERT_LE(rest.size(), original.size());
        EXPECT_EQ(original.compare(original.size() - rest.size(), rest.size(), rest), 0) << width;
        // UTF-16 converts to well-formed UTF-8, so the stray bytes of a character cut in the
        // middle could not come back unchanged.
        EXPECT_EQ(win32::Utf16ToUtf8(win32::Utf8ToUtf16(rest)), rest) << width;
        EXPECT_TRUE(win32::IsEncodable(rest)) << width;
        // In the edition's code page each Chinese character is two bytes, and
        // no byte of one is left behind.
        const std::string encoded = win32::FromUtf8(rest);
        EXPECT_EQ(win32::EncodedBoundary(encoded, GetParam(), encoded.size()), encoded.size()) << width;
        // Never wider than the uncut text.
        EXPECT_LE(m_font->CalcTextSize(nullptr, text).cx, full) << width;
    }
}

TEST_P(EllipsizeFrontTest, ATextThatFitsOrAnEmptyAreaIsLeftAlone) {
    CString text = Sample();
    EllipsizeFront(nullptr, m_font, &text, CRect(0, 0, 2000, 20));
    EXPECT_STREQ(text.GetString(), Sample());
    // Left and right are both 5, a width of zero although the right edge is not zero. The text
    // stays whole instead of shrinking to dots.
    EllipsizeFront(nullptr, m_font, &text, CRect(5, 0, 5, 20));
    EXPECT_STREQ(text.GetString(), Sample());
}

INSTANTIATE_TEST_SUITE_P(Editions, EllipsizeFrontTest, ::testing::Values(CP_BIG5, CP_GB2312),
                         [](const ::testing::TestParamInfo<UINT>& info) {
                             return std::string(info.param == CP_BIG5 ? "Big5" : "GB2312");
                         });

TEST(FitTextToCell, EmptiesOrAlignsByTheCellWidth) {
    win32ui::EnsureTestApplication();
    CFontRef* font = CFontRef::Acquire("Arial", 14, FW_NORMAL);
    ASSERT_NE(font, nullptr);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    const int one = font->CalcTextSize(&dc, "1").cx;
    const int oneDots = font->CalcTextSize(&dc, "1...").cx;
    ASSERT_LT(one + 1, oneDots);
    // Field 48 holds a number and field 2 a text. The long number is kept whole even where the
    // cell is too narrow for it: one pixel past "1" it gets align 0, four pixels past "1..." it
    // gets align 2. The text keeps align 0 at both widths tried, and at width 1 it is emptied.
    struct Case {
        int width;
        int field;
        const char* in;
        const char* out;
        int align;
    } const cases[] = {
        {one - 1, 48, "123456789", "", 0},            // narrower than "1": nothing fits
        {one + 1, 48, "123456789", "123456789", 0},   // between "1" and "1...": kept, left
        {oneDots + 4, 48, "123456789", "123456789", 2},
        {200, 48, "12", "12", 2},
        {200, 2, "台積電", "台積電", 0},                // text fields stay left
        {1, 2, "台積電", "", 0},
    };
    for (const Case& c : cases) {
        CString text = c.in;
        int align = -1;
        FitTextToCell(&dc, font, &text, &align, CRect(0, 0, c.width, 20), c.field);
        EXPECT_STREQ(text.GetString(), c.out) << c.width << " field " << c.field;
        EXPECT_EQ(align, c.align) << c.width << " field " << c.field;
    }
    CString text = "1";
    // Without a DC the text is emptied, although the cell has room for "1"; a null align pointer
    // is accepted.
    FitTextToCell(nullptr, font, &text, nullptr, CRect(0, 0, 50, 20), 48);
    EXPECT_TRUE(text.IsEmpty());
    font->Release();
}

// A number too wide for its cell keeps its leading digits: decimals go first,
// then ten thousands (萬) or hundred millions (億) with the unit's word; a
// time loses its seconds; other texts are not numbers and stay as they are.
TEST(FitNumberText, KeepsTheLeadingDigits) {
    win32ui::EnsureTestApplication();
    sorvik::res::InstallResourceLoaders();
    CFontRef* font = CFontRef::Acquire("Arial", 14, FW_NORMAL);
    ASSERT_NE(font, nullptr);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    // Most cases use the width of their own expected text, an exact fit, so the table needs no
    // pixel counts that depend on the font.
    const auto w = [&](const std::string& t) { return font->CalcTextSize(&dc, t.c_str()).cx; };
    const std::string wan = CStrUtil::LoadResourceString(41461).GetString();
    const std::string yi = CStrUtil::LoadResourceString(41463).GetString();
    ASSERT_FALSE(wan.empty());
    ASSERT_FALSE(yi.empty());
    // 738067 is 73.8067 ten thousands: 73.8 with the unit if that fits, otherwise rounded to 74.
    // 101030456 is 10103 ten thousands or, where that is too wide, 1.0 hundred million. Plain
    // decimals are cut, not rounded, as -1.56% gives -1.5%.
    struct Case {
        std::string in;
        int width;
        std::string out;
        BOOL number;
    } const cases[] = {
        {"10291.82", w("10291.82"), "10291.82", TRUE},   // fits: kept
        {"10291.82", w("10291.8"), "10291.8", TRUE},
        {"10291.82", w("10291"), "10291", TRUE},
        {"10291.8", w("10291."), "10291", TRUE},    // never a bare decimal point
        {"738067", w("73.8" + wan), "73.8" + wan, TRUE},
        {"738067", w("74" + wan), "74" + wan, TRUE},
        {"15272.25", w("1.5" + wan), "1.5" + wan, TRUE},
        {"101030456", w("10103" + wan), "10103" + wan, TRUE},
        {"101030456", w("1.0" + yi), "1.0" + yi, TRUE},
        {"-1.56%", w("-1.5%"), "-1.5%", TRUE},           // sign and mark stay
        {"+141.08", w("+141"), "+141", TRUE},
        {"13:30:00", w("13:30"), "13:30", TRUE},
        {"10292.5億", 1, "10292億", TRUE},   // a unit of its own: never scaled again
        {"738067", 1, "74" + wan, TRUE},                   // nothing fits: the shortest
        {"38/0", 1, "38/0", FALSE},
        {"台積電", 1, "台積電", FALSE},
        {"--", 1, "--", FALSE},
    };
    for (const Case& c : cases) {
        CString text = c.in.c_str();
        // The result tells whether the text is a number, not whether it now fits: 738067 at width
        // 1 returns TRUE with a text wider than the cell.
        const BOOL number = FitNumberText(&dc, font, &text, c.width);
        EXPECT_EQ(std::string(text.GetString()), c.out) << c.in << " in " << c.width;
        EXPECT_EQ(number, c.number) << c.in;
        // Never a leading ellipsis on a number.
        EXPECT_NE(std::string(text.GetString()).rfind("...", 0), 0u) << c.in;
    }
    font->Release();
}

// "&" marks the next character (as DrawText does without DT_NOPREFIX): the
// fit measures the text as shown, not its bytes.
TEST(FitTextToCell, PrefixMarksAreMeasuredAsDrawTextShowsThem) {
    win32ui::EnsureTestApplication();
    CFontRef* font = CFontRef::Acquire("Arial", 14, FW_NORMAL);
    ASSERT_NE(font, nullptr);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    const int oneDots = font->CalcTextSize(&dc, "1...").cx;
    // At a width of "1..." the text's own width decides the alignment.
    ASSERT_GE(font->CalcTextSize(&dc, "&1&2").cx, oneDots);
    // The two checks make the alignment telling: measured with its marks the text reaches the cell
    // width and would get align 0, measured as "12" it is narrower and gets 2.
    ASSERT_LT(font->CalcTextSize(&dc, "12").cx, oneDots);
    for (int pass = 0; pass < 2; ++pass) {   // the second pass reads remembered sizes
        CString text = "&1&2";
        int align = -1;
        FitTextToCell(&dc, font, &text, &align, CRect(0, 0, oneDots, 20), 48);
        EXPECT_STREQ(text.GetString(), "&1&2");
        EXPECT_EQ(align, 2);
        text = "8888";
        FitTextToCell(&dc, font, &text, &align, CRect(0, 0, oneDots, 20), 48);
        // Four digits may be wider or narrower than "1..." in the font at hand, so the expected
        // value is computed.
        EXPECT_EQ(align, font->CalcTextSize(&dc, "8888").cx < oneDots ? 2 : 0);
    }
    font->Release();
}

// A quote source that holds only information tables.
class InfoTableSource final : public qv::IQuoteSource {
public:
    // Maps a table type to its rows, a row being a list of column texts. The pointers are kept as
    // they are, so the texts must outlive the source; the test gives it literals.
    std::map<int, std::vector<std::vector<const char*>>> tables;
    bool InfoTable(int type, std::vector<CStringArray>& rows) override {
        // Cleared first, so that an unknown type returns false with no rows left from an earlier
        // call.
        rows.clear();
        auto it = tables.find(type);
        if (it == tables.end()) return false;
        for (const auto& r : it->second) {
            CStringArray a;
            for (const char* t : r) a.Add(t);
            rows.push_back(a);
        }
        return true;
    }
    std::shared_ptr<qv::SymbolData> Acquire(std::string_view) override { return nullptr; }
    void Release(qv::SymbolData*) override {}
    bool Describe(std::string_view, qv::SymbolStatic*) override { return false; }
    int TradingDate(const qv::SymbolData&) override { return 0; }
    int EndDate(const qv::SymbolData&) override { return 0; }
    int ServerDate() override { return 0; }
    int ServerTime() override { return 0; }
    int64_t ServerEpochMs() override { return 0; }
    int HistCount(const qv::SymbolData&, int) override { return 0; }
    int HistAckDate(const qv::SymbolData&, int) override { return 0; }
    int HistBars(const qv::SymbolData&, int, int, int, int, int, std::vector<QVHistData>&) override { return 0; }
    int HistTicks(const qv::SymbolData&, int, int, int, std::vector<QVHistTick>&) override { return 0; }
    int DayMinutes(const qv::SymbolData&, int, std::vector<QVMinTick>&) override { return 0; }
    bool TASupported(const qv::SymbolData&, int, int, int*) override { return false; }
    int TARecords(const qv::SymbolData&, int, int, std::string_view, int, int, std::vector<double>&, std::vector<int>&,
                  int*) override {
        return 0;
    }
    bool PastDay(const qv::SymbolData&, int, qv::SymbolData&) override { return false; }
    bool DBData(const qv::SymbolData&, int, std::string_view, std::vector<qv::DBItem>&, int*) override { return false; }
    void Exchanges(std::vector<QVExchRecord>& out) override { out.clear(); }
    void QueueSymbolNotify(int, const qv::SymbolData&, int, int) override {}
    void QueueValueNotify(int, int) override {}
    const std::vector<qv::FixPageDef>& FixPages() override { return noPages; }
    std::vector<qv::FixPageLine> RenderFixPage(int, const std::vector<const qv::SymbolData*>&) override { return {}; }
    std::vector<std::string> InfoPages(const qv::SymbolStatic&) override { return {}; }
    bool CompanyFactsOf(std::string_view, std::string_view, qv::CompanyFacts*) override { return false; }
    // FixPages returns a reference, so the empty list has to live as long as the source.
    std::vector<qv::FixPageDef> noPages;
};

// Names by code from the quote library's information tables: type 8 joins
// columns 0 and 3; a row without column 3 reads "undefined" in the edition's
// words (never an English word); no row gives an empty text; other types
// give the code itself.
TEST(InfoTables, NamesByCodeAndTheFirstCode) {
    InfoTableSource source;
    source.tables[8] = {{"獲利能力", "A", "ROE", "股東權益報酬率"}, {"獲利能力", "A", "EPS"}};
    source.tables[10] = {{"原物料", "1", "GOLD", "黃金現貨"}};
    // The source is a local object, so the previous pointer has to be back in place before the
    // test ends.
    qv::IQuoteSource* previous = qv::GetQuoteSource();
    qv::SetQuoteSource(&source);
    // Drops information tables loaded earlier, which could otherwise answer in place of this
    // source; the same call before the switch back keeps these rows from later tests.
    CStockKey::FreeInfoData();
    const CString undefined = CStrUtil::LoadResourceString(41117);
    ASSERT_FALSE(undefined.IsEmpty());
    // The code is matched in column 2. "GOLD" in type 10 gives column 3 alone, without the "原物料"
    // of column 0, unlike "ROE" in type 8, which gives both.
    struct Case {
        CString code;
        int type;
        CString name;
    } const cases[] = {
        {"ROE", 8, "獲利能力股東權益報酬率"}, {"EPS", 8, "獲利能力" + undefined}, {"GOLD", 10, "黃金現貨"},
        {"NONE", 8, ""},                      {"ROE", 9, "ROE"},                   {"X", 11, "X"},
    };
    for (const Case& c : cases) {
        CString name = "?";
        GetInfoNameByCode(&name, c.code, c.type);
        EXPECT_STREQ(name.GetString(), c.name.GetString()) << c.code.GetString() << " " << c.type;
    }
    CString first;
    GetFirstMarketInfoCode(&first);
    EXPECT_STREQ(first.GetString(), "ROE");
    // first still holds "ROE", the code in the first row of type 8; type 9 has no table here, so
    // the call must empty it.
    GetFirstInfoCode(&first, 9);
    EXPECT_TRUE(first.IsEmpty());
    CStockKey::FreeInfoData();
    qv::SetQuoteSource(previous);
}

// The symbol's id and names are label fields; prices, volumes and the other
// text fields are not.
TEST(FieldKinds, LabelFieldsAreTheIdAndTheNames) {
    // The label fields listed are text fields too, but not the reverse: 81 and 208 are texts
    // without being labels. 0 and -1 give 0 for both.
    const struct {
        int field;
        int label;
        int text;
    } cases[] = {{1, 1, 1}, {2, 1, 1}, {155, 1, 1}, {156, 1, 1}, {157, 1, 1}, {164, 1, 1},
                 {81, 0, 1}, {208, 0, 1}, {48, 0, 0}, {51, 0, 0}, {0, 0, 0}, {-1, 0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(IsLabelField(c.field), c.label) << c.field;
        EXPECT_EQ(IsTextField(c.field), c.text) << c.field;
    }
}

} // namespace
