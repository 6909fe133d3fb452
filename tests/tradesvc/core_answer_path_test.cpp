// The answer's way through the library: code page conversion with its ASCII
// runs, "M1" decipherment in place, RC4 keys used again after a final call,
// attribute reads and the row parser's reused buffers.
#include "crypt/crypto.h"
#include "crypt/wincrypt.h"
#include "gzip/gzip.h"
#include "tshld/razcrypto.h"
#include "tshld/razhttp.h"
#include "tshld/razrowparser.h"
#include "tshld/razsecrets.h"
#include "tshld/razxml.h"
#include "tsapi/tsobject.h"
#include "win32/encoding.h"

#include "razbig5.h"
#include "requests/stock/tsstock.h"
#include "razpull.h"
#include "razsame.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

using namespace std::literals;

namespace {

struct Conversion {
    UINT codePage;
    std::string_view in;
    std::string_view out;
    bool ok;
};

// Code page bytes to UTF-8: ASCII runs of every length next to pairs whose
// second byte is ASCII, lead bytes cut short by '<', a line end or the end of
// the text, bytes that are no character, zero bytes.
const Conversion kToUtf8[] = {
    {CP_BIG5, "<Row State='\xA5\xFE\xB3\xA1\xA6\xA8\xA5\xE6' />"sv,
     "<Row State='\xE5\x85\xA8\xE9\x83\xA8\xE6\x88\x90\xE4\xBA\xA4' />"sv, true},
    {CP_BIG5, "abcdefghijk\xA4@xyz"sv, "abcdefghijk\xE4\xB8\x80xyz"sv, true},
    {CP_BIG5, "\xA4" "AABC\xA4<tail"sv, "\xE4\xB9\x99" "ABC\xEF\xBF\xBD<tail"sv, false},
    {CP_BIG5, "ends with a lead byte \xA4"sv, "ends with a lead byte \xEF\xBF\xBD"sv, false},
    {CP_BIG5, "\x80\xFF" "abc\xA4\x0A" "def"sv, "\xC2\x80\xEF\xA3\xB8" "abc\xEF\xBF\xBD\x0A" "def"sv, false},
    {CP_BIG5, "nul\0inside\xA5x\0"sv, "nul\0inside\xE5\x8F\xB0\0"sv, true},
    {CP_BIG5, "\xF9\xD6\xC8@0123456789abcdef"sv, "\xE7\xA2\x81\xEF\x9E\xAC" "0123456789abcdef"sv, true},
    {CP_GB2312, "x\xD6\xD0\xB9\xFA" "A=\xD6'"sv, "x\xE4\xB8\xAD\xE5\x9B\xBD" "A=\xEF\xBF\xBD'"sv, false},
    {CP_GB2312, "12345678\x80" "12345678\xFF"sv, "12345678\xE2\x82\xAC" "12345678\xEF\xA3\xB5"sv, true},
};

// UTF-8 to code page bytes: characters the code page lacks and invalid UTF-8
// between ASCII runs.
const Conversion kFromUtf8[] = {
    {CP_BIG5, "<Row State='\xE5\x85\xA8\xE9\x83\xA8\xE6\x88\x90\xE4\xBA\xA4' />"sv,
     "<Row State='\xA5\xFE\xB3\xA1\xA6\xA8\xA5\xE6' />"sv, true},
    {CP_BIG5, "0123456789\xF0\x9F\x98\x80" "abcdefgh\xE5\x8F\xB0"sv, "0123456789?abcdefgh\xA5x"sv, false},
    {CP_BIG5, "bad \xC3 utf-8 \xED\xA0\x80 and \xE5\x8F"sv, "bad ? utf-8 ??? and ?"sv, false},
    {CP_GB2312, "\xE4\xB8\xAD\xE5\x9B\xBD" "abc\xC3\xA9"sv, "\xD6\xD0\xB9\xFA" "abc\xA8\xA6"sv, true},
};

std::string Hex(std::string_view s) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : s) {
        out += digits[c >> 4];
        out += digits[c & 15];
        out += ' ';
    }
    return out;
}

} // namespace

TEST(AnswerPath, CodePageConversionsAroundAsciiRuns) {
    for (const Conversion& c : kToUtf8) {
        SCOPED_TRACE(Hex(c.in));
        std::string out;
        EXPECT_EQ(win32::ToUtf8(c.in, c.codePage, out), c.ok);
        EXPECT_EQ(Hex(out), Hex(c.out));
    }
    for (const Conversion& c : kFromUtf8) {
        SCOPED_TRACE(Hex(c.in));
        std::string out;
        EXPECT_EQ(win32::FromUtf8(c.in, c.codePage, out), c.ok);
        EXPECT_EQ(Hex(out), Hex(c.out));
    }
    // A long answer converts the same whole as in pieces cut before '<'.
    std::string big5;
    std::string utf8;
    for (int i = 0; i < 300; ++i) {
        big5 += "<Row N='" + std::to_string(i) + "' S='\xA5\xFE\xB3\xA1' />";
        utf8 += "<Row N='" + std::to_string(i) + "' S='\xE5\x85\xA8\xE9\x83\xA8' />";
    }
    EXPECT_EQ(win32::ToUtf8(big5, CP_BIG5), utf8);
    EXPECT_EQ(win32::FromUtf8(utf8, CP_BIG5), big5);
}

TEST(AnswerPath, AnswersAreDecodedInPlace) {
    RAZCrypto& crypto = RAZAppCrypto();
    ASSERT_EQ(crypto.Open(), 0);
    auto saved = RAZCurrentSecrets();
    RAZSetCurrentSecrets(std::make_shared<RAZSecrets>(RAZGenerateSecrets()));
    std::string key;
    ASSERT_EQ(crypto.BuildM1Key(20260305, 35, *RAZCurrentSecrets(), key), 0);
    const std::string text = "<?xml version='1.0' encoding='big5' ?><Result><Data><Row A='\xA5x' /></Data></Result>";
    std::string cipher;
    ASSERT_EQ(crypto.EncryptBytes(key, text, cipher), 0);

    std::string bytes = cipher;
    ASSERT_EQ(crypto.DecryptInPlace(key, bytes), 0);
    EXPECT_EQ(bytes, text);  // cut at the enciphered zero byte

    struct Case {
        const char* encoding;
        std::string received;
        int failure;
    };
    const Case cases[] = {
        {"gzip", gzip::Compress(cipher), RAZ_FAIL_NONE},
        {"x-gzip", gzip::Compress(cipher), RAZ_FAIL_NONE},
        {"GZIP", gzip::Compress(cipher), RAZ_FAIL_NONE},  // the name in any case
        {"", cipher, RAZ_FAIL_NONE},
        {"gzip", cipher, RAZ_FAIL_GZIP},            // not gzip
        {"gzip", gzip::Compress(""), RAZ_FAIL_GZIP},  // nothing inside
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.encoding);
        std::string in = c.received;
        EXPECT_EQ(RAZHttpSender::DecodeBytes(in, c.encoding, "M1", "20260305-35"), c.failure);
        if (c.failure == RAZ_FAIL_NONE) {
            EXPECT_EQ(in, text);
        }
    }
    // A bad key leaves the bytes as they were; another method is no cipher.
    std::string in = cipher;
    EXPECT_EQ(RAZHttpSender::DecryptM1KeyInPlace(in, "M1", "20260305"), RAZ_FAIL_DECRYPT);
    EXPECT_EQ(in, cipher);
    EXPECT_EQ(RAZHttpSender::DecryptM1KeyInPlace(in, "M2", "20260305-35"), RAZ_FAIL_NONE);
    EXPECT_EQ(in, cipher);

    RAZJob job;
    job.received = gzip::Compress(cipher);
    RAZHttpSender sender(1, 1, "M1");
    ASSERT_EQ(sender.DecodeAnswer(job, {"Content-Encoding", "gzip", "X-Vexo-EncMethod", "M1", "X-Vexo-EncKey",
                                        "20260305-35"}),
              1);
    EXPECT_EQ(job.answer.str(), "<?xml version='1.0' encoding='big5' ?><Result><Data><Row A='\xE5\x8F\xB0' />"
                                "</Data></Result>");
    EXPECT_EQ(job.received, gzip::Compress(cipher));  // the received bytes are kept
    RAZSetCurrentSecrets(saved);
}

TEST(AnswerPath, Rc4KeyStartsAnewAfterAFinalCall) {
    HCRYPTPROV prov = 0;
    ASSERT_TRUE(CryptAcquireContext(&prov, nullptr, nullptr, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT));
    HCRYPTHASH hash = 0;
    ASSERT_TRUE(CryptCreateHash(prov, CALG_MD5, 0, 0, &hash));
    ASSERT_TRUE(CryptHashData(hash, reinterpret_cast<const BYTE*>("key"), 3, 0));
    HCRYPTKEY key = 0;
    ASSERT_TRUE(CryptDeriveKey(prov, CALG_RC4, hash, 40u << 16, &key));
    auto encrypt = [key](BOOL final) {
        std::string data = "the same text";
        DWORD length = static_cast<DWORD>(data.size());
        EXPECT_TRUE(CryptEncrypt(key, 0, final, 0, reinterpret_cast<BYTE*>(data.data()), &length,
                                 static_cast<DWORD>(data.size())));
        return data;
    };
    std::string first = encrypt(TRUE);
    EXPECT_EQ(encrypt(TRUE), first);   // a final call ends the stream
    std::string part = encrypt(FALSE);
    EXPECT_EQ(part, first);
    EXPECT_NE(encrypt(TRUE), first);   // a call that is not final goes on with it
    EXPECT_EQ(encrypt(TRUE), first);
    CryptDestroyKey(key);
    CryptDestroyHash(hash);
    CryptReleaseContext(prov, 0);
}

TEST(AnswerPath, AttributeReadsByAnyName) {
    const std::string longName(300, 'n');
    MSXML2::IXMLDOMDocumentPtr doc;
    ASSERT_TRUE(LoadXmlText(("<Row A='1' AB='2' " + longName + "='3' Empty='' />").c_str(), doc));
    MSXML2::IXMLDOMElementPtr row = doc->documentElement();
    struct Case {
        std::string_view name;
        const char* value;  // null: absent
    };
    const Case cases[] = {
        {"A", "1"}, {"AB", "2"}, {"ABC", nullptr}, {"", nullptr}, {"Empty", ""},
        {longName, "3"}, {std::string_view(longName).substr(0, 299), nullptr},
        {"AB\0junk"sv, "2"},  // a name ends at a zero character
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name.substr(0, 10)));
        CString text = "unchanged";
        HRESULT hr = row->getAttribute(c.name, &text);
        MSXML2::Variant v = row->getAttribute(c.name);
        if (c.value) {
            EXPECT_EQ(hr, S_OK);
            EXPECT_EQ(text.str(), c.value);
            EXPECT_EQ(v.ToString().str(), c.value);
        } else {
            EXPECT_EQ(hr, S_FALSE);
            EXPECT_EQ(text.str(), "unchanged");
            EXPECT_TRUE(v.IsNull());
        }
    }
}

TEST(AnswerPath, AttributeReadsFollowChangesToTheElement) {
    MSXML2::IXMLDOMDocumentPtr doc;
    ASSERT_TRUE(LoadXmlText("<R><Row A='1' B='2' C='3' A='dup' /><Row B='other' /></R>", doc));
    MSXML2::IXMLDOMElementPtr row = doc->selectSingleNode("/R/Row");
    MSXML2::IXMLDOMElementPtr other = doc->selectSingleNode("/R/Row[2]");
    auto read = [](const MSXML2::IXMLDOMElementPtr& e, const char* name) {
        CString v = "absent";
        e->getAttribute(name, &v);
        return v.str();
    };
    EXPECT_EQ(read(row, "C"), "3");
    EXPECT_EQ(read(row, "A"), "1");  // the first of two of that name
    EXPECT_EQ(read(other, "B"), "other");
    EXPECT_EQ(read(row, "B"), "2");
    ASSERT_EQ(row->setAttribute("D", "4"), S_OK);  // added after the others
    EXPECT_EQ(read(row, "D"), "4");
    ASSERT_EQ(row->setAttribute("B", "changed"), S_OK);
    EXPECT_EQ(read(row, "B"), "changed");
    ASSERT_EQ(row->removeAttribute("A"), S_OK);  // the duplicate is now the first
    EXPECT_EQ(read(row, "A"), "dup");
    ASSERT_EQ(row->removeAttribute("C"), S_OK);
    EXPECT_EQ(read(row, "C"), "absent");
    ASSERT_EQ(row->setAttribute("C", "again"), S_OK);
    EXPECT_EQ(read(row, "C"), "again");
    EXPECT_EQ(read(row, "D"), "4");

    // Another document with an element at the same place reads its own values.
    for (int i = 0; i < 3; ++i) {
        MSXML2::IXMLDOMDocumentPtr next;
        std::string xml = "<Row A='" + std::to_string(i) + "' />";
        ASSERT_TRUE(LoadXmlText(xml.c_str(), next));
        MSXML2::IXMLDOMElementPtr e = next->documentElement();
        EXPECT_EQ(read(e, "A"), std::to_string(i));
    }
}

namespace {

class HiddenSink : public ITSRowSink {
public:
    std::string seen;
    int OnRowBegin(const RAZRowView&, int, int, RAZRowParser*) override { return 1; }
    int OnRowMissing(const RAZRowView&, const ColumnDesc&, int, int, RAZRowParser*) override {
        return 1;
    }
    int OnRowEnd(const RAZRowView&, int, int, RAZRowParser* p) override {
        seen += "[" + p->GetHidden(0).str() + "|" + p->GetColumn(1).str() + "|" + p->GetColumn(5).str() + "]";
        if (p->GetColumn(0) == "set")
            p->SetColumn(5, "extra");  // beyond the table: never seen by the next row
        return 1;
    }
    int OnDetailBegin(const RAZRowView&, int, int, int, RAZRowParser*) override { return 1; }
    int OnDetailMissing(const RAZRowView&, const ColumnDesc&, int, int, int, RAZRowParser*) override {
        return 1;
    }
    int OnDetailEnd(const RAZRowView&, int, int, int, RAZRowParser*) override { return 1; }
};

} // namespace

TEST(AnswerPath, RowValuesNeverCarryOverToTheNextRow) {
    const ColumnDesc table[] = {{"A", 1, 0, -1}, {"B", 0, 1, -1}, {"H", 1, -1, 0}, {"", 0, 0, 0}};
    RAZAnswerText doc;
    ASSERT_TRUE(doc.Load("<Result><Data>"
                         "<Row A='set' B='a value longer than any short string' H='hidden one' />"
                         "<Row A='' />"
                         "<Row B='x&lt;y' H='' />"
                         "</Data></Result>"));
    HiddenSink sink;
    RAZRowParser parser;
    ASSERT_EQ(parser.ParseRows(doc.Root(), table, &sink, RAZ_PARSE_RECORDS, nullptr), 1);
    EXPECT_EQ(sink.seen, "[hidden one|a value longer than any short string|][||][|x<y|]");
    EXPECT_STREQ(parser.GetText(), "<Records><Record F0='set' F1='a value longer than any short string' F5='extra'  />"
                                   "<Record F0='' F1=''  /><Record F0='' F1='x&lt;y'  /></Records>");
}

namespace {

// Reads the row's texts without a copy, sets a column from one, and drops the
// rows and details marked "drop".
class DroppingSink : public ITSRowSink {
public:
    std::string seen;
    int OnRowBegin(const RAZRowView&, int, int, RAZRowParser*) override { return 1; }
    int OnRowMissing(const RAZRowView&, const ColumnDesc&, int, int, RAZRowParser*) override { return 1; }
    int OnRowEnd(const RAZRowView&, int, int, RAZRowParser* p) override {
        EXPECT_STREQ(p->ColumnText(1), p->GetColumn(1).GetString());
        EXPECT_STREQ(p->HiddenText(0), p->GetHidden(0).GetString());
        EXPECT_EQ(p->HiddenView(0), p->GetHidden(0).str());
        EXPECT_EQ(p->HiddenView(7), "");
        EXPECT_STREQ(p->ColumnText(9), "");
        seen += std::string("[") + p->HiddenText(0) + "|" + p->ColumnText(1);
        if (std::strcmp(p->ColumnText(0), "drop") == 0) {
            seen += "]";
            return 0;
        }
        p->SetColumn(2, p->ColumnText(1));
        seen += std::string("|") + p->ColumnText(2) + "|" + p->GetColumn(2).str() + "]";
        return 1;
    }
    int OnDetailBegin(const RAZRowView&, int, int, int, RAZRowParser*) override { return 1; }
    int OnDetailMissing(const RAZRowView&, const ColumnDesc&, int, int, int, RAZRowParser*) override {
        return 1;
    }
    int OnDetailEnd(const RAZRowView&, int, int, int, RAZRowParser* p) override {
        EXPECT_EQ(p->DetailHiddenView(0), p->GetDetailHidden(0).str());
        if (std::strcmp(p->DetailHiddenText(0), "drop") == 0)
            return 0;
        seen += std::string("(") + p->DetailColumnText(0) + "|" + p->GetDetailColumn(0).str() + ")";
        return 1;
    }
};

} // namespace

// Hooks read the values straight from the answer or as texts alike; a row or
// detail that its hook drops leaves nothing in the records text.
TEST(AnswerPath, DroppedRowsAndDetailsLeaveNoTrace) {
    const ColumnDesc table[] = {{"A", 1, 0, -1}, {"B", 1, 1, -1}, {"H", 1, -1, 0}, {"", 0, 0, 0}};
    const ColumnDesc details[] = {{"D", 1, 0, -1}, {"E", 1, -1, 0}, {"", 0, 0, 0}};
    RAZAnswerText doc;
    ASSERT_TRUE(doc.Load("<Result><Data>"
                         "<Row A='a1' B='b1' H='h1'><Detail><Subrow D='d1' E='keep'/><Subrow D='d2' E='drop'/>"
                         "</Detail></Row>"
                         "<Row A='drop' B='b2' H='h2'><Detail><Subrow D='d3' E='keep'/></Detail></Row>"
                         "<Row A='a3' B='b&amp;3' H='h&amp;3'><Detail><Subrow D='d4' E='drop'/></Detail></Row>"
                         "<Row A='a4'><Detail><Subrow E='drop'/><Subrow D='d5'/></Detail></Row>"
                         "</Data></Result>"));
    DroppingSink sink;
    RAZRowParser parser;
    ASSERT_EQ(parser.ParseRows(doc.Root(), table, &sink, RAZ_PARSE_RECORDS, details), 1);
    EXPECT_EQ(sink.seen, "[h1|b1|b1|b1](d1|d1)[h2|b2][h&3|b&3|b&3|b&3][|||](d5|d5)");
    EXPECT_STREQ(parser.GetText(), "<Records>"
                                   "<Record F0='a1' F1='b1' F2='b1'  ><Detail F0='d1'  /></Record>"
                                   "<Record F0='a3' F1='b&amp;3' F2='b&amp;3'  />"
                                   "<Record F0='a4' F1='' F2=''  ><Detail F0='d5'  /></Record>"
                                   "</Records>");
}

// The answer text is refused or taken by the same rules as the DOM's loadXML.
TEST(AnswerPath, AnswerTextLoadsWhatTheDomLoads) {
    const struct {
        std::string text;
        bool ok;
    } cases[] = {
        {"<Result/>", true},
        {"<?xml version='1.0' encoding='big5' ?>\r\n<!-- c --><Result a='&#x4E2D;&amp;'/>\r\n", true},
        {"  <Result/>  ", true},
        {"", false},
        {"<Result>", false},
        {"<A/><B/>", false},               // two document elements
        {"text<Result/>", false},          // text at the top level
        {"<Result a='\xC3\x28'/>", false},  // invalid UTF-8
        {"<Result a='\xED\xA0\x80'/>", false},  // an encoded surrogate
        {"<Result a='x' a='y'/>", true},
        {"<Result a=1/>", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        RAZAnswerText answer;
        MSXML2::IXMLDOMDocumentPtr dom;
        EXPECT_EQ(answer.Load(c.text.c_str()) == 1, c.ok);
        EXPECT_EQ(LoadXmlText(c.text.c_str(), dom) == 1, c.ok);
        EXPECT_EQ(answer.Root().IsNull(), !c.ok);
    }
    RAZAnswerText answer;
    ASSERT_EQ(answer.Load("<Result a='&#x4E2D;&amp;' b='1&#10;2' a='dup'><Data n='1'/><X/><Data n='2'/></Result>"), 1);
    RAZRowView root = answer.Root();
    EXPECT_STREQ(root.Find("a"), "\xE4\xB8\xAD&");  // the first of a repeated name
    EXPECT_STREQ(root.Find("b"), "1\n2");
    EXPECT_EQ(root.Find("c"), nullptr);
    std::string pairs;
    for (const auto& a : root)
        pairs += std::string(a.Name()) + "=" + a.Value() + ";";
    EXPECT_EQ(pairs, "a=\xE4\xB8\xAD&;b=1\n2;a=dup;");
    EXPECT_EQ(root.Attr("c"), "");
    EXPECT_EQ(RAZResultData(root).Attr("n"), "1");
    EXPECT_EQ(root.Children("Data").size(), 2u);
    EXPECT_EQ(root.Child("Data").Next("Data").Attr("n"), "2");
    EXPECT_TRUE(root.Child("None").IsNull());
    ASSERT_NE(root.Child("Data").Next("Data").Dom(), nullptr);
    EXPECT_EQ(NodeXml(root.Child("Data").Next("Data").Dom()), "<Data n=\"2\"/>");
}

namespace {

class KeyedSink : public RAZRequest {
public:
    bool keyed = true;
    int keysRead = 0;
    std::string order;
    int OnRowEnd(const RAZRowView&, int, int, RAZRowParser* p) override {
        order += p->GetColumn(0).str() + (p->GetHidden(0) == p->GetColumn(0) ? " " : "! ");
        return 1;
    }
    int RowSortKey(const int*, const RAZRowView& row, RAZRowKey& key) override {
        if (!keyed)
            return 0;
        ++keysRead;
        key.a = LeadingInt(row.Attr("D"));
        key.text = row.Find("S");
        return 1;
    }
    int CompareRows(const int*, const RAZRowView& a, const RAZRowView& b) override {
        return ComparePairs(LeadingInt(a.Attr("D")), 0, LeadingInt(b.Attr("D")), 0);
    }
};

} // namespace

// Rows sorted by keys read once per row keep the server's order for equal
// keys, as rows compared by the comparer do; attributes in any order, a name
// listed twice in the table and a repeated attribute read the same way.
TEST(AnswerPath, RowsReadByKeysAndAttributesInAnyOrder) {
    const ColumnDesc table[] = {{"A", 1, 0, -1}, {"D", 1, 1, -1}, {"A", 1, -1, 0}, {"S", 1, 2, -1}, {"", 0, 0, 0}};
    RAZAnswerText doc;
    ASSERT_TRUE(doc.Load("<Result><Data>"
                         "<Row A='r1' D='2' S='b' />"
                         "<Row D='1' A='r2' S='a' />"
                         "<Row S='a' D='2' A='r3' A='ignored' />"
                         "<Row A='r4' D='1' S='a' />"
                         "<Row A='r5' />"
                         "</Data></Result>"));
    const struct {
        bool keyed;
        int direction;
        const char* order;
    } cases[] = {
        {true, 1, "r5 r2 r4 r3 r1 "},   // by D, then S
        {true, -1, "r1 r3 r2 r4 r5 "},
        {false, 1, "r5 r2 r4 r1 r3 "},  // the comparer: by D only
        {false, -1, "r1 r3 r2 r4 r5 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.keyed) + " " + std::to_string(c.direction));
        KeyedSink sink;
        sink.keyed = c.keyed;
        RAZRowParser parser;
        parser.SetSort(&sink, 1, c.direction);
        ASSERT_EQ(parser.ParseRows(doc.Root(), table, &sink, RAZ_PARSE_RECORDS, nullptr), 1);
        EXPECT_EQ(sink.order, c.order);
        EXPECT_EQ(sink.keysRead, c.keyed ? 5 : 0);
        if (c.keyed && c.direction == 1) {
            EXPECT_STREQ(parser.GetText(),
                         "<Records><Record F0='r5' F1='' F2=''  /><Record F0='r2' F1='1' F2='a'  />"
                         "<Record F0='r4' F1='1' F2='a'  /><Record F0='r3' F1='2' F2='a'  />"
                         "<Record F0='r1' F1='2' F2='b'  /></Records>");
        }
    }
}

namespace {

// Writes down every slot of each row and detail, as views and as texts.
class SlotSink : public RAZRequest {
public:
    std::string seen;
    int OnRowEnd(const RAZRowView&, int, int, RAZRowParser* p) override {
        seen += "[";
        for (int i = 0; i < 4; ++i)
            seen += std::string(p->ColumnText(i)) + "|" + p->GetColumn(i).str() + "|";
        for (int i = 0; i < 3; ++i)
            seen += std::string(p->HiddenView(i)) + "|" + p->GetHidden(i).str() + "|";
        return 1;
    }
    int OnDetailEnd(const RAZRowView&, int, int, int, RAZRowParser* p) override {
        seen += "(" + std::string(p->DetailHiddenView(0)) + "|" + p->DetailColumnText(0) + "|" +
                p->GetDetailHidden(1).str() + ")";
        return 1;
    }
};

} // namespace

// Rows read without a records text fill the same slots as rows read with
// one: columns and hidden slots, a name listed twice, a slot two entries
// fill (the later one counts), absent attributes, rows of other shapes and
// their details.
TEST(AnswerPath, SlotsReadWithAndWithoutTheRecordsTextAlike) {
    const ColumnDesc table[] = {{"A", 1, 0, -1}, {"B", 1, -1, 0}, {"A", 1, -1, 1}, {"C", 1, 2, -1},
                                {"D", 1, 2, -1}, {"E", 1, -1, -1}, {"F", 1, -1, 2}, {"", 0, 0, 0}};
    const ColumnDesc detail[] = {{"X", 1, -1, 0}, {"Y", 1, 0, -1}, {"X", 1, -1, 1}, {"", 0, 0, 0}};
    RAZAnswerText doc;
    ASSERT_TRUE(doc.Load("<Result><Data>"
                         "<Row A='a1' B='b1' C='c1' D='d1' E='e1' F='f1'><Detail><Subrow X='x1' Y='y1' />"
                         "<Subrow Y='y2' /></Detail></Row>"
                         "<Row A='a2' B='b2' C='c2' D='d2' E='e2' F='f2' />"
                         "<Row F='f3' C='c3' A='a3' A='again' />"
                         "<Row />"
                         "<Row Z='z' D='d5' B='b&amp;5'><Detail><Subrow X='x&lt;3' Y='' /></Detail></Row>"
                         "</Data></Result>"));
    std::string read[2];
    for (int mode = 0; mode < 2; ++mode) {
        SlotSink sink;
        RAZRowParser parser(mode);
        ASSERT_EQ(parser.ParseRows(doc.Root(), table, &sink, RAZ_PARSE_RECORDS, detail), 1);
        read[mode] = sink.seen;
    }
    EXPECT_EQ(read[0], read[1]);
    EXPECT_EQ(read[0], "[a1|a1|||d1|d1|||b1|b1|a1|a1|f1|f1|(x1|y1|x1)(|y2|)"
                       "[a2|a2|||d2|d2|||b2|b2|a2|a2|f2|f2|"
                       "[a3|a3|||||||||a3|a3|f3|f3|"
                       "[||||||||||||||"
                       "[||||d5|d5|||b&5|b&5|||||(x<3||x<3)");
}

namespace {

// Makes a record of each row (its A and its place in the order) and throws on
// the row A names "throw", after making its record.
class RecordingSink : public RAZRequest {
public:
    int OnRowEnd(const RAZRowView&, int, int rowIndex, RAZRowParser* p) override {
        auto r = std::make_unique<RAZRecord>();
        r->Member(1) = p->GetColumn(0);
        r->Member(2) = std::to_string(rowIndex).c_str();
        p->GetResult()->GetCallerBlock()->records.push_back(std::move(r));
        if (p->GetColumn(0) == "throw")
            throw std::runtime_error("a hook's failure");
        return 1;
    }
    int RowSortKey(const int*, const RAZRowView& row, RAZRowKey& key) override {
        key.a = LeadingInt(row.Attr("D"));
        return 1;
    }
    int CompareRows(const int*, const RAZRowView&, const RAZRowView&) override { return 0; }
};

// The records of a parse in the host's list: "A@place" each.
std::string ReadRecords(const char* answer, bool inAnswerOrder, int direction, int* ok) {
    const ColumnDesc table[] = {{"A", 1, 0, -1}, {"D", 1, 1, -1}, {"", 0, 0, 0}};
    RAZAnswerText doc;
    EXPECT_TRUE(doc.Load(answer));
    RAZCallerBlock block;
    block.records.push_back(std::make_unique<RAZRecord>());   // the host's own, kept first
    block.records[0]->Member(1) = "host";
    RAZResult result;
    result.SetCallerBlock(&block);
    RecordingSink sink;
    RAZRowParser parser(0);
    parser.SetResult(&result);
    parser.SetSort(&sink, 1, direction);
    parser.SetReadInAnswerOrder(inAnswerOrder);
    *ok = parser.ParseRows(doc.Root(), table, &sink, RAZ_PARSE_RECORDS, nullptr);
    std::string out;
    for (const auto& r : block.records)
        out += r->Member(1).str() + "@" + r->Member(2).str() + " ";
    return out;
}

} // namespace

// Sorted rows read in the answer's order leave the host's list as a read in
// sorted order does: the same records in the same order (each hook told the
// row's index in the answer, where a read in sorted order tells its place in
// that order); after a row that fails, the rows sorted before it and its own
// record, none after it.
TEST(AnswerPath, RowsReadInTheAnswersOrderLeaveTheSortedRecords) {
    const struct {
        const char* answer;
        int direction;
        const char* sorted;       // A@index, read in sorted order
        const char* inAnswer;     // the same, read in the answer's order
        int ok;
    } cases[] = {
        {"<Result><Data><Row A='r1' D='3'/><Row A='r2' D='1'/><Row A='r3' D='2'/><Row A='r4' D='1'/></Data></Result>",
         1, "host@ r2@0 r4@1 r3@2 r1@3 ", "host@ r2@1 r4@3 r3@2 r1@0 ", 1},
        {"<Result><Data><Row A='r1' D='3'/><Row A='r2' D='1'/><Row A='r3' D='2'/><Row A='r4' D='1'/></Data></Result>",
         -1, "host@ r1@0 r3@1 r2@2 r4@3 ", "host@ r1@0 r3@2 r2@1 r4@3 ", 1},
        // the failing row sorts second: the first and its own record stay
        {"<Result><Data><Row A='r1' D='4'/><Row A='throw' D='2'/><Row A='r3' D='3'/><Row A='r4' D='1'/></Data>"
         "</Result>",
         1, "host@ r4@0 throw@1 ", "host@ r4@3 throw@1 ", 0},
        // two fail: the one sorted first ends it
        {"<Result><Data><Row A='throw' D='3'/><Row A='r2' D='2'/><Row A='throw' D='1'/><Row A='r4' D='4'/></Data>"
         "</Result>",
         1, "host@ throw@0 ", "host@ throw@2 ", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        int sortedOk = -1, answerOk = -1;
        EXPECT_EQ(ReadRecords(c.answer, false, c.direction, &sortedOk), c.sorted);
        EXPECT_EQ(sortedOk, c.ok);
        EXPECT_EQ(ReadRecords(c.answer, true, c.direction, &answerOk), c.inAnswer);
        EXPECT_EQ(answerOk, c.ok);
    }
}

// Rows the server lists already in order, in exactly the opposite order, or
// nearly so, leave the records a stable sort leaves: equal keys keep the
// server's order (a list falling but for two equal keys is not simply turned
// round), and a failing row ends the list where it sorts.
TEST(AnswerPath, RowsInOrderOrTheOppositeOneSortStably) {
    const struct {
        const char* keys;     // D of r1, r2, ... (a key "t" marks the row that throws, D=2)
        int direction;
        const char* sorted;
        const char* inAnswer;
        int ok;
    } cases[] = {
        {"1223", 1, "host@ r1@0 r2@1 r3@2 r4@3 ", "host@ r1@0 r2@1 r3@2 r4@3 ", 1},
        {"4321", 1, "host@ r4@0 r3@1 r2@2 r1@3 ", "host@ r4@3 r3@2 r2@1 r1@0 ", 1},
        {"3221", 1, "host@ r4@0 r2@1 r3@2 r1@3 ", "host@ r4@3 r2@1 r3@2 r1@0 ", 1},
        {"3221", -1, "host@ r1@0 r2@1 r3@2 r4@3 ", "host@ r1@0 r2@1 r3@2 r4@3 ", 1},
        {"1223", -1, "host@ r4@0 r2@1 r3@2 r1@3 ", "host@ r4@3 r2@1 r3@2 r1@0 ", 1},
        {"555", 1, "host@ r1@0 r2@1 r3@2 ", "host@ r1@0 r2@1 r3@2 ", 1},
        {"555", -1, "host@ r1@0 r2@1 r3@2 ", "host@ r1@0 r2@1 r3@2 ", 1},
        {"1230", 1, "host@ r4@0 r1@1 r2@2 r3@3 ", "host@ r4@3 r1@0 r2@1 r3@2 ", 1},
        {"0321", -1, "host@ r2@0 r3@1 r4@2 r1@3 ", "host@ r2@1 r3@2 r4@3 r1@0 ", 1},
        {"43t1", 1, "host@ r4@0 throw@1 ", "host@ r4@3 throw@2 ", 0},
        {"1t34", -1, "host@ r4@0 r3@1 throw@2 ", "host@ r4@3 r3@2 throw@1 ", 0},
    };
    for (const auto& c : cases) {
        std::string answer = "<Result><Data>";
        for (size_t i = 0; c.keys[i]; ++i) {
            const bool fails = c.keys[i] == 't';
            answer += "<Row A='" + (fails ? std::string("throw") : "r" + std::to_string(i + 1)) + "' D='" +
                      (fails ? '2' : c.keys[i]) + "'/>";
        }
        answer += "</Data></Result>";
        SCOPED_TRACE(answer + " " + std::to_string(c.direction));
        int sortedOk = -1, answerOk = -1;
        EXPECT_EQ(ReadRecords(answer.c_str(), false, c.direction, &sortedOk), c.sorted);
        EXPECT_EQ(sortedOk, c.ok);
        EXPECT_EQ(ReadRecords(answer.c_str(), true, c.direction, &answerOk), c.inAnswer);
        EXPECT_EQ(answerOk, c.ok);
    }
}

// A name looked up with a hint gives what Find gives, on rows of one shape,
// of another shape, with the name repeated or absent, and in another parse
// whose elements carry the same shape numbers with other names.
TEST(AnswerPath, HintedLookupsFindWhatFindFinds) {
    const char* texts[] = {
        "<Result><Row A='1' K='k1' /><Row A='2' K='k2' /><Row K='k3' A='3' /><Row A='4' /><Row K='a' K='b' />"
        "<Row A='5' K='k5' /></Result>",
        "<Result><Row K='x' A='y' /><Row Z='z' /><Row K='p' A='q' /></Result>",
    };
    RAZFindHint hint;
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        RAZAnswerText doc;
        ASSERT_TRUE(doc.Load(text));
        for (RAZRowView row = doc.Root().Child("Row"); row; row = row.Next("Row")) {
            const char* plain = row.Find("K");
            const char* hinted = row.Find("K", hint);
            if (plain)
                EXPECT_STREQ(hinted, plain);
            else
                EXPECT_EQ(hinted, nullptr);
        }
    }
}

// A creation time read in place gives the numbers the general reading gives,
// for the usual form and for texts a byte short, long or off.
TEST(AnswerPath, CreationTimesReadInPlaceAsTheGeneralWay) {
    const char* texts[] = {"20240105 093015", "20240105 09301",  "20240105 0930155", "2024010 093015",
                           "20240105-093015", "2024a105 093015", "20240105 09301x", "", "20240105",
                           "20240105 ",       " 20240105 09301", "00000000 000000"};
    for (const char* text : texts) {
        long long d1 = -1, t1 = -1, d2 = -1, t2 = -1;
        tsstock::DateTimeKey(text, d1, t1);
        tsstock::DateTimeKey(CString(text), d2, t2);
        EXPECT_EQ(d1, d2) << text;
        EXPECT_EQ(t1, t2) << text;
    }
    long long d = -1, t = -1;
    tsstock::DateTimeKey("20240105 093015", d, t);
    EXPECT_EQ(d, 20240105);
    EXPECT_EQ(t, 93015);
}

// The table's Big5 decoding gives what the platform's converter gives, for
// every single byte and every pair, alone and between ASCII, and refuses what
// it refuses.
TEST(AnswerPath, Big5TableAgreesWithThePlatformConverter) {
    auto same = [](const std::string& bytes) {
        std::string platform, table;
        bool platformOk = win32::ToUtf8(bytes, CP_BIG5, platform);
        bool tableOk = RAZBig5ToUtf8(bytes, table);
        EXPECT_EQ(tableOk, platformOk) << crypto::HexLower(bytes.data(), bytes.size());
        if (platformOk && tableOk) {
            EXPECT_EQ(table, platform) << crypto::HexLower(bytes.data(), bytes.size());
        }
        if (!tableOk) {
            EXPECT_TRUE(table.empty());
        }
        return tableOk;
    };
    int valid = 0;
    for (int lead = 0x80; lead <= 0xFF; ++lead) {
        same(std::string(1, static_cast<char>(lead)));
        same("<R A='" + std::string(1, static_cast<char>(lead)) + "' />");
        for (int trail = 0x20; trail <= 0xFF; ++trail) {
            std::string pair{static_cast<char>(lead), static_cast<char>(trail)};
            if (same("<R A='" + pair + "x' B='" + pair + "' />"))
                ++valid;
        }
    }
    EXPECT_GT(valid, 13000);  // Big5 has 13,000-odd characters
    // Longer texts: a row of Chinese between ASCII, a pair cut at the end.
    std::string row = win32::FromUtf8("<Row Name='台灣積體電路製造' State='全部成交' Note='ＡＢＣ１２３' />", CP_BIG5);
    std::string text;
    for (int i = 0; i < 50; ++i)
        text += row;
    EXPECT_TRUE(same(text));
    EXPECT_FALSE(same(text.substr(0, text.find('\xA5') + 1)));
}

// Markup a well-formed answer may not hold is refused, whatever the DOM
// would make of it; what it may hold (declaration, comments, instructions,
// CDATA, text with references) is read past.
TEST(AnswerPath, AnswerTextRefusesMalformedMarkup) {
    const struct {
        std::string text;
        bool ok;
    } cases[] = {
        {"\xEF\xBB\xBF<?xml version=\"1.0\"?><Result/>", true},
        {"<Result><!-- x --><?pi data?><![CDATA[<not an element>]]>a &amp; &#65; b<Data/></Result>", true},
        {"<Result></Result ><!-- after --> \r\n", true},
        {"<!DOCTYPE Result><Result/>", false},
        {"<Result a='&unknown;'/>", false},
        {"<Result a='a & b'/>", false},
        {"<Result>a & b</Result>", false},
        {"<Result a='<'/>", false},
        {"<Result a='1'b='2'/>", false},
        {"<Result a='1\"/>", false},
        {"<Result><Data></Result></Data>", false},
        {"<Result><Data></Datum></Result>", false},
        {"<Result a='&#0;'/>", false},
        {"<Result a='&#xD800;'/>", false},
        {"<Result a='&#x110000;'/>", false},
        {"<Result a='&#;'/>", false},
        {"<!-- c --><?xml version='1.0'?><Result/>", false},  // a declaration not first
        {"<![CDATA[x]]><Result/>", false},
        {"<Result><!x></Result>", false},
        {"<Result><!-- open</Result>", false},
        {"<Result/>x", false},
        {std::string("<Result a='1\0'/>", 16), false},
        {std::string("<Result a='12345678\0abcdefgh'/>", 31), false},  // a NUL inside an ASCII run
        {std::string("<Result a='\xE4\xB8\xAD\0'/>", 18), false},      // and after a character
        {"<Result a='12345678\xE4\xB8\xAD" "abcdefgh'/>", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        RAZAnswerText answer;
        EXPECT_EQ(answer.Load(c.text.data(), c.text.size()) == 1, c.ok);
        EXPECT_EQ(answer.Root().IsNull(), !c.ok);
    }
    // Values: references resolved, white space normalised (CR LF as one
    // space), character references kept as written.
    RAZAnswerText answer;
    ASSERT_EQ(answer.Load("<Result a=\"x\r\ny\tz\rw\" b='&#13;&#x9;&quot;&apos;' c='\xE4\xB8\xAD&#x1F600;'/>"), 1);
    RAZRowView root = answer.Root();
    EXPECT_STREQ(root.Find("a"), "x y z w");
    EXPECT_STREQ(root.Find("b"), "\r\t\"'");
    EXPECT_STREQ(root.Find("c"), "\xE4\xB8\xAD\xF0\x9F\x98\x80");
    EXPECT_EQ(root.AttrEnd() - root.AttrBegin(), 3);
    EXPECT_EQ(root.AttrBegin()[2].Value(root.Text()).size(), 7u);
}

// Attributes are read alike however the blanks around them and their '='
// stand (one blank before a name and none around '=' is the answers' own
// way, read on a shorter path); a name that does not follow a blank, or a
// broken end of the tag, refuses the text.
TEST(AnswerPath, AttributesReadAlikeWithAnyBlanks) {
    const struct {
        const char* text;
        const char* read;  // name=value; of the document element, or null when refused
    } cases[] = {
        {"<R a='1' b=\"2\"/>", "a=1;b=2;"},
        {"<R  a='1'\t\tb='2' >", nullptr},  // no end tag
        {"<R  a='1'\t\tb='2' ></R>", "a=1;b=2;"},
        {"<R\ta = '1'\nb=\t'2'\r\n/>", "a=1;b=2;"},
        {"<R a= '1' b ='2'/>", "a=1;b=2;"},
        {"<R a='1' b='2' />", "a=1;b=2;"},
        {"<R a='1'b='2'/>", nullptr},
        {"<R a='1' 'b'/>", nullptr},
        {"<R a='1' =b/>", nullptr},
        {"<R a=='1'/>", nullptr},
        {"<R a='1' b/>", nullptr},
        {"<R a=1/>", nullptr},
        {"<R a='1'/ >", nullptr},
        {"<R a='1' /", nullptr},
        {"<R a='1' ", nullptr},
        {"<R a=", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        RAZAnswerText answer;
        const int loaded = answer.Load(c.text);
        ASSERT_EQ(loaded == 1, c.read != nullptr);
        if (!loaded)
            continue;
        std::string read;
        for (const auto& a : answer.Root())
            read += std::string(a.Name()) + "=" + a.Value() + ";";
        EXPECT_EQ(read, c.read);
    }
}

// The copy's checks hold wherever in a long run of plain bytes the byte of
// another kind stands (the runs are read 64, 16 and 8 bytes at a time): a
// character of three bytes is kept, a NUL byte or a broken sequence refuses
// the text, in a value and in text content alike.
TEST(AnswerPath, TextChecksHoldAtEveryPlaceOfALongRun) {
    for (size_t at = 0; at <= 150; ++at) {
        SCOPED_TRACE(at);
        const std::string before(at, 'x'), after(150 - at, 'y');
        const struct {
            std::string inner;
            bool ok;
        } kinds[] = {{"\xE4\xB8\xAD", true},
                     {std::string(1, '\0'), false},
                     {"\xC3\x28", false},
                     {"\xE4\xB8", false},
                     {"\xC3\xA9\xF0\x9F\x98\x80\xE8\x87\xBA\xE6\x8C\x87", true},
                     {"\xE8\x87\xBA\xED\xA0\x80", false},
                     {"\xC3\xA9" + std::string(1, '\0') + "\xC3\xA9", false}};
        for (const auto& k : kinds) {
            const std::string value = before + k.inner + after;
            const struct {
                std::string text, a;
            } places[] = {{"<Result a='" + value + "'/>", value}, {"<Result a='v'>" + value + "</Result>", "v"}};
            for (const auto& place : places) {
                RAZAnswerText answer;
                ASSERT_EQ(answer.Load(place.text.data(), place.text.size()) == 1, k.ok) << place.text.size();
                if (k.ok)
                    EXPECT_EQ(answer.Root().Attr("a").str(), place.a);
            }
        }
    }
}

// Names are compared by exactly their bytes: equal texts of every length up to
// past sixteen, and a difference at any place, each side held in a buffer of
// just its length.
TEST(AnswerPath, ShortNamesCompareByEveryByte) {
    for (size_t n = 0; n <= 24; ++n) {
        std::string text;
        for (size_t i = 0; i < n; ++i)
            text += static_cast<char>('A' + i);
        std::unique_ptr<char[]> a(new char[n ? n : 1]);
        std::unique_ptr<char[]> b(new char[n ? n : 1]);
        std::memcpy(a.get(), text.data(), n);
        std::memcpy(b.get(), text.data(), n);
        EXPECT_TRUE(razsame::SameBytes(a.get(), b.get(), n)) << n;
        for (size_t at = 0; at < n; ++at) {
            b[at] = '#';
            EXPECT_FALSE(razsame::SameBytes(a.get(), b.get(), n)) << n << " " << at;
            EXPECT_FALSE(razsame::SameBytes(b.get(), a.get(), n)) << n << " " << at;
            b[at] = text[at];
        }
    }
}

// Rows share a shape only when their attribute names agree byte for byte and
// in order; the row parser matches names again whenever the shape changes, so
// each row's values land in their own columns whatever the rows before held.
// Elements side by side whose names start alike are told apart by their
// whole names, at every depth.
TEST(AnswerPath, ElementsAreFoundByTheirWholeNames) {
    RAZAnswerText doc;
    ASSERT_TRUE(doc.Load("<Result><Row n='1'><Row n='1a'/><Ro n='1b'/><Row n='1c'/></Row><Ro n='2'/>"
                         "<Rowx n='3'/><Row n='4'/><R n='5'/><Row n='6'/><Rowx n='7'/></Result>"));
    auto names = [](const RAZRowView& parent, const char* name) {
        std::string out;
        for (RAZRowView r = parent.Child(name); r; r = r.Next(name))
            out += std::string(r.Name()) + ":" + r.Attr("n").str() + " ";
        return out;
    };
    const RAZRowView root = doc.Root();
    EXPECT_EQ(names(root, "Row"), "Row:1 Row:4 Row:6 ");
    EXPECT_EQ(names(root, "Ro"), "Ro:2 ");
    EXPECT_EQ(names(root, "Rowx"), "Rowx:3 Rowx:7 ");
    EXPECT_EQ(names(root, "R"), "R:5 ");
    EXPECT_EQ(names(root, nullptr), "Row:1 Ro:2 Rowx:3 Row:4 R:5 Row:6 Rowx:7 ");
    EXPECT_EQ(names(root.Child("Row"), "Row"), "Row:1a Row:1c ");
    EXPECT_EQ(names(root.Child("Row"), "Ro"), "Ro:1b ");
}

// Each attribute name is first tried as the name at the same place on the
// element before it at its depth; a name that only starts or ends alike, one
// spaced from its '=', or one at the end of the text is still read whole, and
// elements share a shape exactly when all their names agree.
TEST(AnswerPath, NamesTriedAsTheRowBeforesAreReadWhole) {
    const struct {
        const char* rows;
        const char* read;  // name=value of each row's attributes, rows parted by '|'
        const char* same;  // per row after the first: '=' shares the shape of the row before, 'x' does not
    } cases[] = {
        {"<R Price='1' B='2'/><R PriceType='3' B='4'/>", "Price=1;B=2;|PriceType=3;B=4;", "x"},
        {"<R PriceType='1'/><R Price='2'/><R Price='3'/>", "PriceType=1;|Price=2;|Price=3;", "x="},
        {"<R a='1' b='2'/><R a ='3' b\t=\t'4'/>", "a=1;b=2;|a=3;b=4;", "="},
        {"<R a='1' b='2'/><R a='3'/><R a='4' b='5' c='6'/>", "a=1;b=2;|a=3;|a=4;b=5;c=6;", "xx"},
        {"<R b='1' a='2'/><R a='3' b='4'/><R a='5' b='6'/>", "b=1;a=2;|a=3;b=4;|a=5;b=6;", "x="},
        {"<R LongerName0001='1' x='2'/><R LongerName0001='3' x='4'/>", "LongerName0001=1;x=2;|LongerName0001=3;x=4;", "="},
        {"<R LongerName0001='1'/><R LongerName0002='2'/>", "LongerName0001=1;|LongerName0002=2;", "x"},
        {"<R a.b='1'/><R a.b-c='2'/><R a='3'/>", "a.b=1;|a.b-c=2;|a=3;", "xx"},
        {"<R a='1'/><R a='2'></R><R/><R a='3'/>", "a=1;|a=2;||a=3;", "=xx"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows);
        const std::string text = std::string("<Result>") + c.rows + "</Result>";
        RAZAnswerText doc;
        ASSERT_EQ(doc.Load(text.data(), text.size()), 1);
        std::string read, same;
        std::uint32_t shape = 0;
        for (RAZRowView r = doc.Root().Child(); r; r = r.Next()) {
            if (!read.empty() || shape)
                read += "|";
            for (const auto& a : r)
                read += std::string(a.Name()) + "=" + a.Value() + ";";
            if (shape)
                same += r.Node()->shape == shape ? "=" : "x";
            shape = r.Node()->shape;
        }
        EXPECT_EQ(read, c.read);
        EXPECT_EQ(same, c.same);
    }
    // The document element's own names end at the text's last bytes.
    RAZAnswerText doc;
    ASSERT_EQ(doc.Load("<R><R ab='1'/><R ab='2'/></R>"), 1);
    EXPECT_STREQ(doc.Root().Child().Next().Find("ab"), "2");
    // A text past what 32-bit offsets reach is refused before it is read.
    EXPECT_EQ(doc.Load("<Result/>", size_t{1} << 32), 0);
    EXPECT_TRUE(doc.Root().IsNull());
}

TEST(AnswerPath, KeepingSwitchedWithinADocumentReadsEveryElement) {
    // Before each start: '+' keeps attributes from then on, '-' stops keeping
    // them, 't' takes those kept, '.' changes nothing. Keeping first begins
    // two levels down, stops, begins again, and the kept ones are taken
    // halfway; each element still reads its own attributes, and only one
    // following a kept element of its depth with the same names says so.
    const struct {
        char before;
        const char* read;  // name, then name=value of its attributes, then '=' when named as the last
    } steps[] = {
        {'.', "D;"},           {'.', "R;a=1;b=2;"}, {'+', "C;x=1;"},  {'.', "R;a=3;b=4;"}, {'-', "C;x=2;"},
        {'+', "C;x=3;"},       {'.', "C;x=4;="},    {'t', "R;a=5;b=6;"}, {'.', "R;a=7;b=8;="},
    };
    std::string text = "<D><R a='1' b='2'><C x='1'/></R><R a='3' b='4'><C x='2'/><C x='3'/><C x='4'/></R>"
                       "<R a='5' b='6'/><R a='7' b='8'/></D>";
    razpull::PullParser parser(text.data(), text.size());
    size_t step = 0, done = std::size(steps);  // done: the step whose change was made
    for (;;) {
        if (step < std::size(steps) && step != done) {
            done = step;
            const char before = steps[step].before;
            if (before == '+' || before == '-') {
                parser.KeepAttributes(before == '+');
            } else if (before == 't') {
                ASSERT_FALSE(parser.TakeAttributes().empty()) << "nothing was kept";
            }
        }
        const razpull::Event e = parser.Next();
        if (e != razpull::Event::Start) {
            ASSERT_NE(e, razpull::Event::Error);
            if (e == razpull::Event::Done)
                break;
            continue;
        }
        ASSERT_LT(step, std::size(steps));
        std::string read = std::string(parser.Name()) + ";";
        const auto& attrs = parser.Attributes();
        for (size_t k = parser.FirstAttribute(); k < attrs.size(); ++k)
            read += std::string(attrs[k].Name(parser.Text())) + "=" + std::string(attrs[k].Value(parser.Text())) + ";";
        if (parser.SameNamesAsLast())
            read += "=";
        EXPECT_EQ(read, steps[step].read) << "element " << step;
        ++step;
    }
    EXPECT_EQ(step, std::size(steps));
}

TEST(AnswerPath, RowsOfOtherNamesAreMatchedAgain) {
    const ColumnDesc table[] = {{"Name0001", 1, 0, -1}, {"Name0002", 1, 1, -1}, {"LongerName0001", 1, 2, -1},
                                {"LongerName0002", 1, 3, -1}, {"B", 1, 4, -1}, {"", 0, 0, 0}};
    RAZAnswerText doc;
    ASSERT_TRUE(doc.Load("<Result><Data>"
                         "<Row Name0001='a' B='1' />"
                         "<Row Name0002='b' B='2' />"                // differs in the last of eight bytes
                         "<Row Name0002='c' B='3' />"                // the same names as the row before
                         "<Row LongerName0001='d' B='4' />"
                         "<Row LongerName0002='e' B='5' />"          // differs past the eighth byte
                         "<Row B='6' LongerName0002='f' />"          // the same names, another order
                         "<Row B='7' LongerName0002='g' B='8' />"    // the first of a repeated name counts
                         "</Data></Result>"));
    std::vector<RAZRowView> rows = RAZResultData(doc.Root()).Children("Row");
    ASSERT_EQ(rows.size(), 7u);
    std::vector<std::uint32_t> shapes;
    for (const RAZRowView& r : rows)
        shapes.push_back(r.Node()->shape);
    EXPECT_NE(shapes[0], shapes[1]);
    EXPECT_EQ(shapes[1], shapes[2]);
    EXPECT_NE(shapes[3], shapes[4]);
    EXPECT_NE(shapes[4], shapes[5]);
    EXPECT_NE(shapes[5], shapes[6]);
    RAZRowParser parser;
    ASSERT_EQ(parser.ParseRows(doc.Root(), table, nullptr, RAZ_PARSE_RECORDS, nullptr), 1);
    EXPECT_STREQ(parser.GetText(),
                 "<Records><Record F0='a' F1='' F2='' F3='' F4='1'  />"
                 "<Record F0='' F1='b' F2='' F3='' F4='2'  />"
                 "<Record F0='' F1='c' F2='' F3='' F4='3'  />"
                 "<Record F0='' F1='' F2='d' F3='' F4='4'  />"
                 "<Record F0='' F1='' F2='' F3='e' F4='5'  />"
                 "<Record F0='' F1='' F2='' F3='f' F4='6'  />"
                 "<Record F0='' F1='' F2='' F3='g' F4='7'  /></Records>");
}
