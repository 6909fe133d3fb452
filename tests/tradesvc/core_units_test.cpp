// Units of the library: text helpers, parameter text, message crypto, result
// XML, the row parser, the request base and the factory.
#include "core_env.h"
#include "crypt/crypto.h"
#include "tshld/razcrypto.h"
#include "tshld/razfactory.h"
#include "tshld/razhttp.h"
#include "tshld/razparam.h"
#include "tshld/raztext.h"
#include "tshld/razsecrets.h"
#include "tshld/razxml.h"
#include "win32/files.h"
#include "simbroker/store.h"
#include "tshost.h"

#include <cstring>
#include <charconv>
#include <ctime>
#include <filesystem>
#include <map>

#include <sys/stat.h>
#include <random>
#include <regex>

// ---------------------------------------------------------------------------
// Text buffer and helpers

TEST(RAZText, BufferGrowsInWholeStepsAndFormatsLongTexts) {
    RAZTextBuffer b(1024, 1024);
    std::string big(3000, 'x');
    b.Append(big.c_str(), static_cast<long>(big.size()));
    EXPECT_EQ(b.GetCapacity(), 3072u);
    EXPECT_EQ(std::string(b.GetText()), big);
    b.Reset();
    // A formatted text longer than the scratch size is appended in full.
    b.AppendFormat("F0='%s'", big.c_str());
    EXPECT_EQ(b.GetLength(), big.size() + 5);
    b.Append("", 0);
    b.Append(nullptr, 5);
    EXPECT_EQ(b.GetLength(), big.size() + 5);
}

TEST(RAZText, EncodingsAndSmallHelpers) {
    EXPECT_EQ(UrlDecodeBytes("a+b%41%4"), "a bA");
    EXPECT_EQ(UrlDecodeBytes("x%00y"), "x");
    EXPECT_EQ(UrlDecodeBytes("%4a"), "");  // lower-case hexadecimal is not an escape
    EXPECT_EQ(UrlEncode("A B&C"), "A+B%26C");
    EXPECT_EQ(UrlEncode("x-y.z_*"), "x%2Dy%2Ez%5F%2A");
    EXPECT_EQ(UrlEncode("中"), "%A4%A4");  // the wire is Big5
    EXPECT_EQ(UrlDecode("%A4%A4"), "中");
    CString b64;
    ASSERT_TRUE(Base64Encode(reinterpret_cast<const unsigned char*>("abc"), 3, b64));
    EXPECT_EQ(b64, "YWJj");
    ASSERT_TRUE(Base64Encode(reinterpret_cast<const unsigned char*>("ab"), 2, b64));
    EXPECT_EQ(b64, "YWI=");
    EXPECT_FALSE(Base64Encode(nullptr, 2, b64));
    EXPECT_EQ(ComparePairs(20260101, 900, 20260101, 1000), -1);
    EXPECT_EQ(ComparePairs(20260101, 900, 20260101, 900), 0);
    EXPECT_EQ(ComparePairs(20260102, 0, 20260101, 900), 1);
    EXPECT_EQ(XmlEscaped("a&b<c"), "a&amp;b&lt;c");
    EXPECT_EQ(XmlEscaped("\"'>"), "&quot;&apos;&gt;");
}

TEST(RAZText, FieldWriter) {
    RAZFieldWriter single(',', 0);
    single.AddText("A");
    single.AddText("B");
    single.AddText("C");
    EXPECT_EQ(single.GetText(), "A,B,C");
    RAZFieldWriter pairs('&', '=', true);
    pairs.AddText("t0");
    pairs.AddNumber(1);
    pairs.AddText("t1");
    pairs.AddDigit('x');
    EXPECT_EQ(pairs.GetText(), "t0=1&t1=0");
    RAZFieldWriter dates(' ', 0);
    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 11;
    t.tm_mday = 16;
    t.tm_hour = 9;
    t.tm_min = 5;
    t.tm_sec = 7;
    dates.AddDate(t, false);
    dates.AddDate(t, true);
    dates.AddTime(&t);
    dates.AddTime(nullptr);
    dates.AddSecondsOfDay(3 * 3600 + 4 * 60 + 5);
    EXPECT_EQ(dates.GetText(), "1151216 20261216 090507 000000 030405");
}

TEST(RAZText, Base64ReportsATextThatCannotBeHad) {
    // A length no text can hold fails before any byte is read.
    const unsigned char one = 'a';
    CString b64 = "kept";
    EXPECT_FALSE(Base64Encode(&one, static_cast<size_t>(-1) / 2, b64));
    EXPECT_EQ(b64, "kept");
}

// ---------------------------------------------------------------------------
// XML document helpers

TEST(RAZXml, NumbersTextsAndAttributesWithTheirDefaults) {
    MSXML2::IXMLDOMDocumentPtr doc;
    ASSERT_TRUE(LoadXmlText("<a><b>12x</b><c></c><d>0042</d><e V='' N='-17' T='x&amp;y' /></a>", doc));
    const MSXML2::IXMLDOMNodePtr root = doc->documentElement();
    long n = 5;
    EXPECT_EQ(SelectNumber(root, "/a/b", n), 0);
    EXPECT_EQ(n, 5);
    EXPECT_EQ(SelectNumber(root, "/a/c", n), 1);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(SelectNumber(root, "/a/d", n), 1);
    EXPECT_EQ(n, 42);
    EXPECT_EQ(SelectNumber(root, "/a/none", n), 0);
    CString text = "kept";
    EXPECT_EQ(SelectText(root, "/a/none", text), 0);
    EXPECT_EQ(text, "kept");
    // An absolute path works from any node.
    const MSXML2::IXMLDOMNodePtr e = root->selectSingleNode("/a/e");
    ASSERT_FALSE(e == nullptr);
    EXPECT_EQ(SelectText(e, "/a/d", text), 1);
    EXPECT_EQ(text, "0042");

    EXPECT_EQ(GetAttrOr(e, "Missing", "def"), "def");
    EXPECT_EQ(GetAttrOr(e, "V", "def"), "");
    EXPECT_EQ(GetAttrOr(e, "T", "def"), "x&y");
    long number = 0;
    EXPECT_EQ(GetAttrNumber(e, "N", number), 1);
    EXPECT_EQ(number, -17);
    EXPECT_EQ(GetAttrNumberOr(e, "Missing", number, 9), 0);
    EXPECT_EQ(number, 9);
    text = "kept";
    EXPECT_EQ(GetAttrText(e, "", text), 0);
    EXPECT_EQ(GetAttrText(MSXML2::IXMLDOMNodePtr(), "V", text), 0);
    EXPECT_EQ(GetAttrText(e, "Missing", text), 0);
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(GetAttrTextOr(e, "Missing", text, "dflt"), 0);
    EXPECT_EQ(text, "dflt");
    MSXML2::Variant v;
    EXPECT_EQ(GetAttribute(e, "V", v), 1);
    EXPECT_EQ(GetAttribute(e, "Missing", v), 0);
}

TEST(RAZXml, DocumentsKeepTheirElementUntilANewTextParses) {
    RAZXmlDoc x;
    EXPECT_EQ(x.LoadText(""), 0);
    EXPECT_EQ(x.LoadText(nullptr), 0);
    EXPECT_TRUE(x.GetElement() == nullptr);
    ASSERT_EQ(x.LoadText("<r><s/></r>"), 1);
    EXPECT_EQ(x.LoadText("<broken"), 0);
    EXPECT_EQ(x.GetElement().nodeName(), "r");
    RAZXmlDoc copy = x;  // shares the element
    x.Release();
    EXPECT_TRUE(x.GetElement() == nullptr);
    EXPECT_EQ(copy.GetElement().nodeName(), "r");
    MSXML2::IXMLDOMDocumentPtr doc;
    EXPECT_EQ(LoadXmlText("<a></b>", doc), 0);
    EXPECT_EQ(LoadXmlText(nullptr, doc), 0);

    CString escaped = "a&b<c";
    XmlEscape(escaped);
    EXPECT_EQ(escaped, "a&amp;b&lt;c");
    CString plain = "abc";
    XmlEscape(plain);
    EXPECT_EQ(plain, "abc");
    EXPECT_EQ(XmlEscaped("&amp;"), "&amp;amp;");  // escaped once, the ampersand first
}

// ---------------------------------------------------------------------------
// Parameter text

TEST(RAZParam, FieldsAndBlocks) {
    RAZParamBuilder b;
    b.AddField("p0", "A B&C");
    b.AddField("p1", "x-y.z");
    b.AddField("p2", nullptr);
    b.AddField("", "v");
    b.AddField("p3", "");
    EXPECT_STREQ(b.GetText(), "p0=A+B%26C&p1=x%2Dy%2Ez&p3=");

    RAZParamBuilder ca;
    RAZTextList cert{"c0", "c1", "c2", "c3", "c4", "c5", "c6"};
    ca.AddCABlock(&cert);
    EXPECT_STREQ(ca.GetText(), "ca0=c3&ca1=c0&ca2=c1&ca3=c5&ca5=c2&ca6=c6&ca7=c4");

    RAZParamBuilder rows;
    RAZTextList row{"a|b", "c"};
    rows.AddJoinedField("p1", &row);
    EXPECT_STREQ(rows.GetText(), "p1=a%7Cb%7Cc");
    EXPECT_EQ(rows.AddRowFields(nullptr), 0);

    // Every byte of a double-byte character is escaped on its own (中 is A4 A4 in Big5).
    RAZParamBuilder big5;
    big5.AddField("p0", "\xE4\xB8\xAD");
    big5.AddIntField("p1", -12);
    big5.AddCharField("p2", 'Y');
    big5.AddField("p3", "a b", false);
    EXPECT_STREQ(big5.GetText(), "p0=%A4%A4&p1=-12&p2=Y&p3=a b");
}

namespace {

// The fields of a parameter text by name (values as sent).
std::map<std::string, std::string> FieldsOf(const std::string& text) {
    std::map<std::string, std::string> out;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t amp = text.find('&', pos);
        std::string field = text.substr(pos, amp == std::string::npos ? std::string::npos : amp - pos);
        size_t eq = field.find('=');
        out[field.substr(0, eq)] = eq == std::string::npos ? std::string() : field.substr(eq + 1);
        if (amp == std::string::npos)
            break;
        pos = amp + 1;
    }
    return out;
}

std::string Encoded(const std::string& value) { return UrlEncodeBytes(value); }

} // namespace

// Both credential schemes at 2026-03-05 09:07:08 (after the clock offset),
// with the shared values configured: every derived field is what the server
// computes from the same texts.
TEST(RAZParam, CredentialSchemesAtAFixedMoment) {
    RAZCrypto& crypto = RAZAppCrypto();
    ASSERT_EQ(crypto.Open(), 0);
    auto saved = RAZCurrentSecrets();
    RAZSecrets secrets = RAZGenerateSecrets();
    RAZSetCurrentSecrets(std::make_shared<RAZSecrets>(secrets));
    std::tm moment{};
    moment.tm_year = 2026 - 1900;
    moment.tm_mon = 2;
    moment.tm_mday = 5;
    moment.tm_hour = 9;
    moment.tm_min = 7;
    moment.tm_sec = 8;
    moment.tm_isdst = -1;
    RAZSetClockOffset(static_cast<int>(std::time(nullptr) - std::mktime(&moment)));

    RAZTextList acc(7);
    acc[1] = "A1";
    acc[2] = "pw 1";
    acc[3] = "second";
    acc[4] = "x";
    RAZAccountList one{&acc};

    RAZParamBuilder b100;
    b100.SetCredentialScheme("100");
    ASSERT_EQ(b100.AddAccountBlock(&one, true), 1);
    auto f = FieldsOf(b100.GetText());
    // The moment may have moved on by a second while the block was written.
    ASSERT_TRUE(f["t0"] == "202603050907%2D08" || f["t0"] == "202603050907%2D09") << f["t0"];
    const std::string t0 = f["t0"] == "202603050907%2D08" ? "202603050907-08" : "202603050907-09";
    std::string digest;
    ASSERT_EQ(crypto.Sha1Base64("A1" + t0 + secrets.tokenSalt, digest), 0);
    EXPECT_EQ(f["t1"], Encoded(digest.substr(0, 16)));
    EXPECT_EQ(f["u3"], "pw+1");
    std::string key, u4;
    ASSERT_EQ(crypto.DeriveKeyText(secrets.keySuffix, key), 0);
    ASSERT_EQ(crypto.EncryptText(key, "second", u4), 0);
    EXPECT_EQ(f["u4"], Encoded(u4));
    EXPECT_EQ(f.count("s0") + f.count("s1") + f.count("s2"), 0u);

    RAZParamBuilder b101;
    b101.SetCredentialScheme("101");
    ASSERT_EQ(b101.AddAccountBlock(&one, false), 1);
    const std::string text101 = b101.GetText();
    f = FieldsOf(text101);
    ASSERT_TRUE(f["s2"] == "20260305090708" || f["s2"] == "20260305090709") << f["s2"];
    const std::string stamp = f["s2"];
    std::string s0, s1;
    ASSERT_EQ(crypto.DeriveKeyText(stamp + secrets.keySuffix, key), 0);
    ASSERT_EQ(crypto.EncryptText(key, "pw 1", s0), 0);
    EXPECT_EQ(f["s0"], Encoded(s0));
    ASSERT_EQ(crypto.Sha1Base64("second" + stamp, s1), 0);
    EXPECT_EQ(f["s1"], Encoded(s1));
    EXPECT_EQ(f.count("u3") + f.count("t0") + f.count("t1") + f.count("u4"), 0u);
    EXPECT_NE(text101.find("&u9=&s0="), std::string::npos) << text101;  // scheme fields last, in order

    // Without the shared values the enciphered and salted fields go out empty.
    RAZSetCurrentSecrets(std::make_shared<RAZSecrets>());
    RAZParamBuilder none100, none101;
    none101.SetCredentialScheme("101");
    ASSERT_EQ(none100.AddAccountBlock(&one, true), 1);
    ASSERT_EQ(none101.AddAccountBlock(&one, false), 1);
    f = FieldsOf(none100.GetText());
    EXPECT_EQ(f["u4"], "");
    EXPECT_EQ(f["t1"], "");
    EXPECT_EQ(FieldsOf(none101.GetText())["s0"], "");

    RAZSetClockOffset(0);
    RAZSetCurrentSecrets(saved);
}

TEST(RAZParam, CredentialBlocks) {
    RAZTextList a1(7), a2(7);
    a1[1] = "A1";
    a1[2] = "pw1";
    a2[1] = "A2";
    a2[2] = "pw2";
    a2[6] = "7";
    RAZAccountList one{&a1};
    RAZAccountList two{&a1, nullptr, &a2};

    RAZParamBuilder b;
    RAZTextList tags{"x", "y", "x"};
    b.SetClientTag("");
    b.MergeClientLists(&tags, nullptr, "z");
    ASSERT_EQ(b.AddAccountBlock(&one, false), 1);
    std::string text = b.GetText();
    EXPECT_TRUE(std::regex_match(
        text, std::regex("u0=A1&u1=&u5=x%2Cy&u6=5&u7=0&u8=&u9=z&u3=pw1&t0=[0-9]{12}%2D[0-9]{2}&t1=.*")))
        << text;
    EXPECT_EQ(text.find("u4="), std::string::npos);

    RAZParamBuilder m;
    ASSERT_EQ(m.AddMultiAccountBlock(&two, true), 1);
    text = m.GetText();
    EXPECT_EQ(text.rfind("u0=A1%2CA2&", 0), 0u) << text;
    EXPECT_NE(text.find("&u4="), std::string::npos);
    EXPECT_NE(text.find("&u6=7&"), std::string::npos);
    EXPECT_NE(text.find("&u3=pw2&"), std::string::npos);

    RAZParamBuilder none;
    RAZAccountList empty;
    EXPECT_EQ(none.AddAccountBlock(&empty, false), 0);
    RAZAccountList nullFirst{nullptr};
    EXPECT_EQ(none.AddAccountBlock(&nullFirst, false), 0);
    EXPECT_EQ(none.AddMultiAccountBlock(nullptr, false), 0);
    EXPECT_STREQ(none.GetText(), "");
}

TEST(RAZParam, LogTextBlanksCredentialValues) {
    CString log = RAZParamBuilder::LogText("u0=A1&u3=secret&u4=abc%2B&t0=1%2D2&t1=tok&s0=x&s1=y&p0=%A4%A4+b");
    EXPECT_EQ(log, "u0=A1&u3=&u4=&t0=1-2&t1=&s0=&s1=&p0=中 b");
}

// ---------------------------------------------------------------------------
// Message crypto

TEST(RAZCryptoTest, KeysAreForty_BitRc4FromMd5WithZeroSalt) {
    RAZCrypto& c = RAZAppCrypto();
    ASSERT_EQ(c.Open(), 0);
    std::string cipher;
    ASSERT_EQ(c.EncryptBytes("key text", "hello", cipher), 0);
    ASSERT_EQ(cipher.size(), 6u);  // the terminating zero is enciphered too
    // RC4 with the first five MD5 bytes of "key text" and eleven zero bytes as
    // its key, computed apart from this library.
    EXPECT_EQ(crypto::HexLower(cipher.data(), cipher.size()), "f07c320d58cd");
    std::string plain;
    ASSERT_EQ(c.DecryptBytes("key text", cipher, plain), 0);
    EXPECT_EQ(plain, "hello");
    EXPECT_NE(c.EncryptBytes("", "x", cipher), 0);
}

TEST(RAZCryptoTest, DerivedKeysAndDigests) {
    RAZCrypto& c = RAZAppCrypto();
    ASSERT_EQ(c.Open(), 0);
    // Seeds of six characters and more (every seed the protocol builds) give
    // 16 characters; shorter ones give what the two rounds leave.
    for (const char* seed : {"abcdef", "20260305-35-Phrase three.", "a much longer seed text than usual"}) {
        std::string k;
        ASSERT_EQ(c.DeriveKeyText(seed, k), 0);
        EXPECT_EQ(k.size(), 16u) << seed;
    }
    std::string shortKey;
    ASSERT_EQ(c.DeriveKeyText("a", shortKey), 0);
    EXPECT_EQ(shortKey.size(), 8u);
    std::string d;
    ASSERT_EQ(c.Sha1Base64("abc", d), 0);
    EXPECT_EQ(d, "qZk+NkcGgWq6PiVxeFDCbJzQ2J0=");
    RAZSecrets none;
    std::string k;
    EXPECT_NE(c.BuildM1Key(20260305, 35, none, k), 0);  // no pass phrases configured
}

// The shared values are kept protected for the user: the file never holds
// them in clear, reads back whole, and an altered file is refused. A file
// found in clear is read and written back protected.
TEST(RAZCryptoTest, SharedValuesFileIsProtected) {
    const std::string path = win32::HomeFolder() + "/tshld-test/TSSecrets.ini";
    const RAZSecrets secrets = RAZGenerateSecrets();
    ASSERT_TRUE(RAZSaveSecretsFile(path, secrets));
    std::string stored;
    ASSERT_TRUE(win32::ReadWholeFile(path, stored));
    EXPECT_EQ(stored.find(secrets.keySuffix), std::string::npos);
    EXPECT_EQ(stored.find(secrets.tokenSalt), std::string::npos);
    EXPECT_EQ(stored.find(secrets.passPhrases[0]), std::string::npos);
    EXPECT_EQ(stored.find("KeySuffix"), std::string::npos);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    RAZSecrets back;
    ASSERT_TRUE(RAZLoadSecretsFile(path, back));
    EXPECT_EQ(back.keySuffix, secrets.keySuffix);
    EXPECT_EQ(back.tokenSalt, secrets.tokenSalt);
    EXPECT_EQ(back.passPhrases, secrets.passPhrases);

    std::string altered = stored;
    altered[altered.size() / 2] ^= 1;
    ASSERT_TRUE(win32::AtomicSave(path, altered));
    RAZSecrets refused;
    EXPECT_FALSE(RAZLoadSecretsFile(path, refused));
    EXPECT_FALSE(refused.HasKeySuffix());

    ASSERT_TRUE(win32::AtomicSave(path, "KeySuffix=" + secrets.keySuffix + "\nTokenSalt=" + secrets.tokenSalt + "\n"));
    RAZSecrets legacy;
    ASSERT_TRUE(RAZLoadSecretsFile(path, legacy));
    EXPECT_EQ(legacy.keySuffix, secrets.keySuffix);
    ASSERT_TRUE(win32::ReadWholeFile(path, stored));
    EXPECT_EQ(stored.find(secrets.keySuffix), std::string::npos);
    ASSERT_TRUE(RAZLoadSecretsFile(path, legacy));
    EXPECT_EQ(legacy.tokenSalt, secrets.tokenSalt);
    std::filesystem::remove_all(win32::HomeFolder() + "/tshld-test");
}

// The key numbers of a moment: the date, and minute plus second, whose
// remainder by 32 picks the pass phrase.
TEST(RAZCryptoTest, M1KeyNumbersOfAMoment) {
    const struct {
        int hour, minute, second;
        int number;
        int phrase;
    } cases[] = {
        {9, 5, 30, 35, 3},
        {0, 0, 0, 0, 0},
        {0, 59, 59, 118, 22},
        {23, 31, 1, 32, 0},
    };
    for (const auto& c : cases) {
        std::tm t{};
        t.tm_year = 2026 - 1900;
        t.tm_mon = 2;
        t.tm_mday = 5;
        t.tm_hour = c.hour;
        t.tm_min = c.minute;
        t.tm_sec = c.second;
        int date = 0, number = -1;
        RAZHttpSender::M1KeyNumbers(t, date, number);
        EXPECT_EQ(date, 20260305);
        EXPECT_EQ(number, c.number) << c.hour << ":" << c.minute << ":" << c.second;
        EXPECT_EQ(number % 32, c.phrase);
    }
}

// A body is enciphered only when the path's switch is on, the request class
// allows it and the method is "M1"; otherwise it is the parameter text as it
// is, with no encryption header.
TEST(RAZCryptoTest, BodiesAreEncipheredOnlyWhenEverythingAllowsIt) {
    ASSERT_EQ(RAZAppCrypto().Open(), 0);
    auto saved = RAZCurrentSecrets();
    RAZSetCurrentSecrets(std::make_shared<RAZSecrets>(RAZGenerateSecrets()));
    const struct {
        int pathSwitch;
        int allow;
        const char* method;
        bool enciphered;
    } cases[] = {
        {1, 1, "M1", true}, {1, 1, "", true}, {1, 0, "M1", false}, {0, 1, "M1", false}, {1, 1, "M2", false},
    };
    const char* params = "u0=A1&p0=1";
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + std::to_string(c.pathSwitch) + std::to_string(c.allow));
        RAZHttpSender sender(c.pathSwitch, 0, c.method);
        std::string body;
        RAZTextList headers;
        ASSERT_EQ(sender.EncryptBody(params, c.pathSwitch, c.allow, body, headers), RAZ_FAIL_NONE);
        if (!c.enciphered) {
            EXPECT_EQ(body, params);
            EXPECT_TRUE(headers.empty());
            continue;
        }
        ASSERT_EQ(headers.size(), 4u);
        EXPECT_EQ(body.size(), std::strlen(params) + std::strlen("&Enc=M1") + 1);
        std::string plain;
        ASSERT_EQ(RAZHttpSender::DecryptM1Key(body, headers[1], headers[3], plain), RAZ_FAIL_NONE);
        EXPECT_EQ(plain, std::string(params) + "&Enc=M1");
    }
    // Without the pass phrases the body cannot be enciphered (E006), and nothing is sent.
    RAZSetCurrentSecrets(std::make_shared<RAZSecrets>());
    RAZHttpSender sender(1, 0, "M1");
    std::string body;
    RAZTextList headers;
    EXPECT_EQ(sender.EncryptBody(params, 1, 1, body, headers), RAZ_FAIL_ENCRYPT);
    EXPECT_TRUE(headers.empty());
    RAZSetCurrentSecrets(saved);
}

TEST(RAZCryptoTest, M1BodiesRoundTripAndNameTheirKey) {
    RAZCrypto& c = RAZAppCrypto();
    ASSERT_EQ(c.Open(), 0);
    auto saved = RAZCurrentSecrets();
    RAZSetCurrentSecrets(std::make_shared<RAZSecrets>(RAZGenerateSecrets()));
    RAZSetClockOffset(3600);
    std::tm before = AdjustedNow();
    std::string body;
    RAZTextList headers;
    ASSERT_EQ(RAZHttpSender::EncryptM1("p0=1&Enc=M1", body, headers), RAZ_FAIL_NONE);
    std::tm after = AdjustedNow();
    RAZSetClockOffset(0);
    EXPECT_EQ(body.size(), std::string("p0=1&Enc=M1").size() + 1);
    ASSERT_EQ(headers.size(), 4u);
    EXPECT_EQ(headers[0], "X-Vexo-EncMethod");
    EXPECT_EQ(headers[1], "M1");
    auto keyOf = [](const std::tm& t) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%04d%02d%02d-%d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                      t.tm_min + t.tm_sec);
        return std::string(buf);
    };
    EXPECT_TRUE(headers[3].str() == keyOf(before) || headers[3].str() == keyOf(after)) << headers[3].str();

    std::string plain;
    EXPECT_EQ(RAZHttpSender::DecryptM1Key(body, "M1", headers[3], plain), RAZ_FAIL_NONE);
    EXPECT_EQ(plain, "p0=1&Enc=M1");
    EXPECT_EQ(RAZHttpSender::DecryptM1Key(body, "M1", headers[3].Left(8), plain), RAZ_FAIL_DECRYPT);
    EXPECT_EQ(RAZHttpSender::DecryptM1Key(body, "M1", "20260101--3", plain), RAZ_FAIL_DECRYPT);
    EXPECT_EQ(RAZHttpSender::DecryptM1Key("plain", "m1", "", plain), RAZ_FAIL_NONE);
    EXPECT_EQ(plain, "plain");
    RAZSetCurrentSecrets(saved);
}

// Known answers of the "M1" scheme, computed apart from this library (MD5,
// a textbook RC4 with the 40-bit key and eleven zero bytes, Base64 and the
// two reversing rounds written out anew) for the pass phrases
// "Phrase NN of the test".
TEST(RAZCryptoTest, M1KnownAnswers) {
    RAZCrypto& c = RAZAppCrypto();
    ASSERT_EQ(c.Open(), 0);
    RAZSecrets secrets;
    for (int i = 0; i < 32; ++i) {
        char phrase[32];
        std::snprintf(phrase, sizeof phrase, "Phrase %02d of the test", i);
        secrets.passPhrases.push_back(phrase);
    }
    const struct {
        int date;
        int number;
        const char* key;
        const char* bodyHex;  // "p0=1&u0=A123456789&Enc=M1" and its zero byte
    } cases[] = {
        {20260305, 35, "p3elwWGgjv7NcIIF", "c97e178108a65bec9b45a201f572fde263d9a1b4caf04f67eee0"},
        {20260101, 0, "XGrh1HEKSQ9CogMf", "d7131f98ae9e070bf8d967fbd38f43c059fee2112118f00b702c"},
        {20261231, 118, "Dra3irFMseDQTK2m", "d6418d0e338545a301ed5abea33915b52faeb6ebef4a94b4056f"},
    };
    const std::string plain = "p0=1&u0=A123456789&Enc=M1";
    auto saved = RAZCurrentSecrets();
    RAZSetCurrentSecrets(std::make_shared<RAZSecrets>(secrets));
    for (const auto& k : cases) {
        std::string key;
        ASSERT_EQ(c.BuildM1Key(k.date, k.number, secrets, key), 0);
        EXPECT_EQ(key, k.key) << k.date;
        std::string body;
        ASSERT_EQ(c.EncryptBytes(key, plain, body), 0);
        EXPECT_EQ(crypto::HexLower(body.data(), body.size()), k.bodyHex) << k.date;
        std::string back;
        CString header;
        header.Format("%d-%d", k.date, k.number);
        std::string cipher;
        for (size_t i = 0; i + 1 < std::strlen(k.bodyHex); i += 2)
            cipher += static_cast<char>(std::stoi(std::string(k.bodyHex + i, 2), nullptr, 16));
        EXPECT_EQ(RAZHttpSender::DecryptM1Key(cipher, "M1", header, back), RAZ_FAIL_NONE);
        EXPECT_EQ(back, plain) << k.date;
    }
    std::string derived;
    ASSERT_EQ(c.DeriveKeyText("abcdef", derived), 0);
    EXPECT_EQ(derived, "w4RZYIhak2hd+ASx");
    ASSERT_EQ(c.DeriveKeyText("a", derived), 0);
    EXPECT_EQ(derived, "=IngKB7y");
    RAZSetCurrentSecrets(saved);
}

// Derived key texts are kept for the seeds met lately; however many seeds
// pass through, each seed keeps giving its own key.
TEST(RAZCryptoTest, KeptKeyTextsFollowTheirSeeds) {
    RAZCrypto& c = RAZAppCrypto();
    ASSERT_EQ(c.Open(), 0);
    std::vector<std::string> seeds, first;
    for (int i = 0; i < 40; ++i) {
        seeds.push_back("seed text " + std::to_string(i));
        std::string k;
        ASSERT_EQ(c.DeriveKeyText(seeds.back(), k), 0);
        first.push_back(k);
    }
    for (int i = 39; i >= 0; --i) {
        std::string k;
        ASSERT_EQ(c.DeriveKeyText(seeds[i], k), 0);
        EXPECT_EQ(k, first[i]) << seeds[i];
        ASSERT_EQ(c.DeriveKeyText("abcdef", k), 0);
        EXPECT_EQ(k, "w4RZYIhak2hd+ASx");
    }
    EXPECT_NE(first[0], first[1]);
}

// ---------------------------------------------------------------------------
// Result XML

TEST(RAZResultTest, FreshAndFailedResults) {
    RAZResult r;
    EXPECT_EQ(r.ToXml(), "<?xml version='1.0' encoding='big5' ?>\r\n<Result Code='0'>\r\n\t<Data>\r\n"
                         "\t\t<ServerTime></ServerTime>\r\n\t</Data>\r\n</Result>");
    RAZCallerBlock block;
    r.SetCallerBlock(&block);
    r.SetCode(8003, 1);
    EXPECT_EQ(r.ToXml(), "<?xml version='1.0' encoding='big5' ?>\r\n<Result Code='8003'>\r\n\t<Error>\r\n"
                         "\t\t<ErrCode></ErrCode>\r\n\t\t<Desc></Desc>\r\n\t\t<ClientError>1</ClientError>\r\n"
                         "\t</Error>\r\n\t<Data>\r\n\t\t<ServerTime></ServerTime>\r\n\t</Data>\r\n</Result>");
    EXPECT_EQ(block.text[0], "8003");
    EXPECT_EQ(block.text[4], "1");
    r.SetErrCode("E<1>");
    r.SetMessage("a&b");
    EXPECT_EQ(block.text[1], "E<1>");  // the host gets the text itself
    EXPECT_NE(r.ToXml().Find("<ErrCode>E&lt;1&gt;</ErrCode>"), -1);
    EXPECT_EQ(r.GetOutcome(), 0);
}

TEST(RAZResultTest, RecordsDetailsSummaryAndBlocks) {
    RAZResult r;
    r.AddRecord({"a<b", "2"});
    auto rec = std::make_unique<RAZResult::Record>();
    rec->fields = {"x"};
    rec->details = {{"d1"}, {"d2", "d3"}};
    r.AddRecordPtr(std::move(rec));
    r.SetSummary({"s"});
    r.SetServerTime("20260101 090000");
    r.AddOrderBlock("g1", "S");
    r.AddOrderBlock("g2", "F");
    r.GetLastOrderBlockRecords()->push_back({"0", "", ""});
    CString xml = r.ToXml();
    EXPECT_NE(xml.Find("\t\t\t<Record   F0='a&lt;b'  F1='2'  />\r\n"), -1) << xml.str();
    EXPECT_NE(xml.Find("\t\t\t<Record   F0='x'  >\r\n\t\t\t\t<Detail  F0='d1'  />\r\n"), -1) << xml.str();
    EXPECT_NE(xml.Find("\t\t\t</Record>\r\n\t\t</Records>\r\n"), -1);
    EXPECT_NE(xml.Find("\t\t<Summary   F0='s'  />\r\n"), -1);
    EXPECT_EQ(xml.Find("id='g1'"), -1);  // a block without records is left out
    EXPECT_NE(xml.Find("<OrderBlocks>\r\n<OrderBlock id='g2' mk='F'>\r\n<Record  F0='0'  F1=''  F2=''  />"), -1);
    EXPECT_TRUE(tshost::ReadResult(xml).wellFormed);

    RAZResult only;
    only.AddOrderBlock("g", "S");
    EXPECT_NE(only.ToXml().Find("<OrderBlocks>\r\n</OrderBlocks>\r\n"), -1);
}

// A reset empties what the requests collected and keeps the follow-up list,
// the prepared fragments and the caller block.
TEST(RAZResultTest, ResetKeepsTheFragmentsAndTheCallerBlock) {
    RAZCallerBlock block;
    RAZResult r;
    EXPECT_EQ(r.NewRecordBlock(), nullptr);
    EXPECT_EQ(r.GetCallerEntry(0), nullptr);
    r.SetCallerBlock(&block);
    EXPECT_EQ(block.text[0], "0");
    RAZCallerEntry* first = r.NewRecordBlock();
    RAZCallerEntry* second = r.NewRecordBlock();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(r.GetCallerEntry(0), first);
    EXPECT_EQ(r.GetCallerEntry(-1), second);
    EXPECT_EQ(r.GetCallerEntry(2), second);
    EXPECT_TRUE(first->text[0].IsEmpty() && first->text[1].IsEmpty() && first->records.empty());

    r.SetFollowUp(100, {"5", "20", "0"});
    EXPECT_EQ(block.text[0], "100");
    EXPECT_EQ(block.text[4], "0");
    r.SetRecordsText("\t\t<Records/>\r\n");
    r.AddRecord({"gone"});
    r.AddOrderBlock("g", "S");
    r.SetSummary({"s"});
    r.SetInfo("i");
    r.SetServerTime("t");
    r.Reset();
    EXPECT_EQ(r.GetCode(), 0);
    EXPECT_TRUE(r.GetRecords().empty() && r.GetOrderBlocks().empty() && r.GetSummary().empty());
    EXPECT_EQ(r.GetCallerBlock(), &block);
    EXPECT_EQ(r.ToXml(), "<?xml version='1.0' encoding='big5' ?>\r\n<Result Code='0'>\r\n\t<Data>\r\n"
                         "\t\t<ServerTime></ServerTime>\r\n\t\t<Records/>\r\n\t</Data>\r\n</Result>");
    r.SetCode(100, 0);
    EXPECT_EQ(r.ToXml().Find("<Request Cmd='5' SubCmd= '20'>"), 0);
    EXPECT_EQ(block.entries.size(), 2u);
}

TEST(RAZResultTest, FollowUpRequest) {
    RAZResult r;
    r.SetFollowUp(100, {"12", "3", "x&y"});
    EXPECT_EQ(r.GetOutcome(), 2);
    EXPECT_EQ(r.ToXml(), "<Request Cmd='12' SubCmd= '3'>\r\n\t<ParametersArray Count='1'>\r\n"
                         "\t\t<Parameters Count='1'>\r\n\t\t\t<P0>x&amp;y</P0>\r\n\t\t</Parameters>\r\n"
                         "\t</ParametersArray>\r\n</Request>\r\n");
}

// ---------------------------------------------------------------------------
// Row parser

namespace {

class Sink : public RAZRequest {
public:
    int dropRow = -1;
    std::vector<std::string> hiddenSeen;
    int OnRowEnd(const RAZRowView&, int, int rowIndex, RAZRowParser* p) override {
        hiddenSeen.push_back(p->GetHidden(0).str());
        return rowIndex == dropRow ? 0 : 1;
    }
    int CompareRows(const int*, const RAZRowView& a, const RAZRowView& b) override {
        return ComparePairs(LeadingInt(a.Attr("D")), LeadingInt(a.Attr("T")), LeadingInt(b.Attr("D")),
                            LeadingInt(b.Attr("T")));
    }
};

const ColumnDesc kTable[] = {
    {"A", 1, 0, -1},
    {"B", 1, 1, -1},
    {"C", 1, 3, -1},
    {"H", 1, -1, 0},
    {"X", 1, -1, -1},
    {"", 0, 0, 0},
};

std::string Parse(const char* answer, Sink& sink, int mode, bool sort = false) {
    RAZAnswerText doc;
    EXPECT_TRUE(doc.Load(answer));
    RAZRowParser p;
    RAZResult r;
    p.SetResult(&r);
    if (sort)
        p.SetSort(&sink, 1, -1);
    EXPECT_EQ(p.ParseRows(doc.Root(), kTable, &sink, mode, nullptr), 1);
    return p.GetText();
}

} // namespace

TEST(RAZRowParserTest, ColumnsHiddenValuesAndEscaping) {
    Sink sink;
    std::string text =
        Parse("<Result><Data><Row A='1' C='&amp;&lt;&gt;&quot;&apos;' H='h1' X='x'/><Row A='2' B='b'/></Data></Result>",
              sink, RAZ_PARSE_RECORDS);
    EXPECT_EQ(text, "<Records><Record F0='1' F1='' F3='&amp;&lt;&gt;&quot;&apos;'  /><Record F0='2' F1='b' F3=''  />"
                    "</Records>");
    EXPECT_EQ(sink.hiddenSeen, (std::vector<std::string>{"h1", ""}));
}

TEST(RAZRowParserTest, DroppedRowsSummaryAndSorting) {
    Sink sink;
    sink.dropRow = 1;
    EXPECT_EQ(Parse("<Result><Data><Row A='1'/><Row A='2'/><Row A='3'/></Data></Result>", sink, RAZ_PARSE_RECORDS),
              "<Records><Record F0='1' F1='' F3=''  /><Record F0='3' F1='' F3=''  /></Records>");
    Sink s2;
    EXPECT_EQ(Parse("<Result><Data><Row A='1'/><Row A='2'/></Data></Result>", s2, RAZ_PARSE_SUMMARY), "");
    EXPECT_EQ(Parse("<Result><Data><Row A='1'/></Data></Result>", s2, RAZ_PARSE_SUMMARY),
              "<Summary F0='1' F1='' F3=''  />");
    EXPECT_EQ(Parse("<Result><Other/></Result>", s2, RAZ_PARSE_RECORDS), "");
    Sink s3;
    EXPECT_EQ(Parse("<Result><Data><Row A='old' D='20260101' T='900'/><Row A='new' D='20260102' T='100'/>"
                    "<Row A='mid' D='20260101' T='1000'/></Data></Result>",
                    s3, RAZ_PARSE_RECORDS, true),
              "<Records><Record F0='new' F1='' F3=''  /><Record F0='mid' F1='' F3=''  />"
              "<Record F0='old' F1='' F3=''  /></Records>");
}

TEST(RAZRowParserTest, DetailsAndRequiredAttributes) {
    const ColumnDesc required[] = {{"A", 0, 0, -1}, {"", 0, 0, 0}};
    const ColumnDesc detail[] = {{"Q", 1, 0, -1}, {"", 0, 0, 0}};
    RAZAnswerText doc;
    ASSERT_TRUE(doc.Load("<Result><Data><Row A='1'><Detail><Subrow Q='q1'/><Subrow Q='q2'/></Detail></Row>"
                         "<Row/></Data></Result>"));
    Sink sink;
    RAZRowParser p;
    EXPECT_EQ(p.ParseRows(doc.Root(), required, &sink, RAZ_PARSE_RECORDS, detail), 1);
    EXPECT_STREQ(p.GetText(), "<Records><Record F0='1'  ><Detail F0='q1'  /><Detail F0='q2'  /></Record></Records>");
    EXPECT_EQ(p.ParseRows(RAZRowView(), required, &sink, RAZ_PARSE_RECORDS, nullptr), 0);
    EXPECT_EQ(p.ParseRows(doc.Root(), required, &sink, 7, nullptr), 0);
}

namespace {

// Notes the tags the hooks were told and what each detail saw of the one
// before it when it began.
class TagSink : public RAZRequest {
public:
    std::vector<int> rowTags;
    std::vector<std::string> seenAtDetailBegin;
    int OnRowBegin(const RAZRowView&, int tag, int, RAZRowParser*) override {
        rowTags.push_back(tag);
        return 1;
    }
    int OnDetailBegin(const RAZRowView&, int, int, int, RAZRowParser* p) override {
        seenAtDetailBegin.push_back(p->GetDetailColumn(0).str() + "|" + p->GetDetailHidden(0).str());
        return 1;
    }
};

} // namespace

TEST(RAZRowParserTest, SummaryIsTagZeroAndEachRowsDetailsStartEmpty) {
    const ColumnDesc rowTable[] = {{"A", 1, 0, -1}, {"", 0, 0, 0}};
    const ColumnDesc detailTable[] = {{"Q", 1, 0, -1}, {"H", 1, -1, 0}, {"", 0, 0, 0}};
    RAZAnswerText doc;
    ASSERT_TRUE(doc.Load("<Result><Data><Row A='1'/></Data></Result>"));
    TagSink summary;
    RAZRowParser p;
    ASSERT_EQ(p.ParseDataNode(RAZResultData(doc.Root()), rowTable, &summary, 3, RAZ_PARSE_SUMMARY, nullptr), 1);
    EXPECT_STREQ(p.GetText(), "<Summary F0='1'  />");
    EXPECT_EQ(summary.rowTags, std::vector<int>{0});
    TagSink records;
    ASSERT_EQ(p.ParseDataNode(RAZResultData(doc.Root()), rowTable, &records, 3, RAZ_PARSE_RECORDS, nullptr), 1);
    EXPECT_EQ(records.rowTags, std::vector<int>{3});
    // Mode 0 reads no row and leaves no text; a mode of neither kind fails
    // only when there are rows to read.
    EXPECT_EQ(p.ParseRows(doc.Root(), rowTable, &records, RAZ_PARSE_NONE, nullptr), 1);
    EXPECT_STREQ(p.GetText(), "");
    EXPECT_EQ(records.rowTags.size(), 1u);
    EXPECT_EQ(p.ParseRows(doc.Root(), rowTable, &records, 7, nullptr), 0);
    RAZAnswerText empty;
    ASSERT_TRUE(empty.Load("<Result><Data/></Result>"));
    EXPECT_EQ(p.ParseRows(empty.Root(), rowTable, &records, 7, nullptr), 1);

    RAZAnswerText details;
    ASSERT_TRUE(details.Load("<Result><Data><Row A='1'><Detail><Subrow Q='q1' H='h1'/><Subrow Q='q2' H='h2'/>"
                             "</Detail></Row><Row A='2'><Detail><Subrow Q='q3' H='h3'/></Detail></Row>"
                             "</Data></Result>"));
    TagSink sink;
    RAZRowParser d;
    ASSERT_EQ(d.ParseRows(details.Root(), rowTable, &sink, RAZ_PARSE_RECORDS, detailTable), 1);
    EXPECT_EQ(sink.seenAtDetailBegin, (std::vector<std::string>{"|", "q1|h1", "|"}));
    EXPECT_STREQ(d.GetText(), "<Records><Record F0='1'  ><Detail F0='q1'  /><Detail F0='q2'  /></Record>"
                              "<Record F0='2'  ><Detail F0='q3'  /></Record></Records>");
}

// ---------------------------------------------------------------------------
// Request base

namespace {

class RowsRequest : public RAZRequest {
public:
    int rowsResult = 1;
    bool rowsCalled = false;
    int listParams = 0;
    CString GetPageName() const override { return "eTest.aspx"; }
    int HasXmlAnswer() const override { return 1; }
    int HasRowListParams() const override { return listParams; }
    int ParseRows(const RAZRowView&, RAZResult*) override {
        rowsCalled = true;
        return rowsResult;
    }
};

} // namespace

TEST(RAZRequestTest, XmlAnswers) {
    struct Case {
        const char* answer;
        int rows;
        int ok;
        int code;
        const char* errCode;
        const char* desc;
        bool rowsCalled;
    };
    const Case cases[] = {
        {"<Result><Error Code='E12' Msg='x'/></Result>", 1, 0, 8200, "E12", "x", false},
        {"not xml", 1, 0, 8200, "8200", "(E003)處理錯誤：不正確的資料格式。", false},
        {"<Result><Data/></Result>", 0, 0, 8200, "8200", "(E004)處理錯誤：非預期的資料格式。", true},
        {"<html><body>proxy error</body></html>", 1, 0, 8200, "8200", "(E003)處理錯誤：不正確的資料格式。", false},
        {"<Result ServerTime='20260101 090000'><Data/></Result>", 1, 1, 0, "", "", true},
    };
    for (const Case& c : cases) {
        RowsRequest r;
        r.rowsResult = c.rows;
        RAZResult result;
        RAZJob job;
        job.answer = c.answer;
        EXPECT_EQ(r.ParseAnswer(&job, &result), c.ok) << c.answer;
        EXPECT_EQ(result.GetCode(), c.code) << c.answer;
        EXPECT_EQ(result.GetErrCode(), c.errCode) << c.answer;
        EXPECT_EQ(result.GetMessage(), c.desc) << c.answer;
        EXPECT_EQ(r.rowsCalled, c.rowsCalled) << c.answer;
        EXPECT_EQ(result.GetClientError(), 0);
    }
}

TEST(RAZRequestTest, ParameterForms) {
    RAZTextList a1(7), a2(7);
    a1[1] = "A1";
    a2[1] = "A2";
    RAZAccountList two{&a1, &a2};
    RAZRowList rows{{"1", "a"}, {"2", "b"}, {"3", "c"}};
    RowsRequest r;
    RAZResult result;
    CString text = r.BuildParams(0, &two, nullptr, &rows, &result, 0);
    EXPECT_EQ(text.Find("u0="), -1);  // several accounts, no multi-account block
    EXPECT_EQ(text.Find("p"), -1);    // three rows in the single-row form: no parameters
    r.listParams = 1;
    text = r.BuildParams(0, nullptr, nullptr, &rows, &result, 0);
    EXPECT_EQ(text, "p0=3&p1=1%7Ca&p2=2%7Cb&p3=3%7Cc");
    r.Build(0, "http://s/ts/", nullptr, nullptr, &rows, &result);
    EXPECT_EQ(r.GetUrl(), "http://s/ts/eTest.aspx");
}

TEST(RAZRequestTest, BatchFormEscapesItsValues) {
    RowsRequest r;
    RAZBatchMap map;
    RAZBatchGroup g;
    g.ca = {"c0", "c1", "c2", "c3", "c4", "c5", "c6"};
    g.rows = {{"A1", "x'y", "<z>"}};
    g.extras = {{"e"}};
    g.descs = {{"G1", 3}};
    map[CString("0")] = g;
    RAZResult result;
    RAZCallerBlock block;
    result.SetCallerBlock(&block);
    r.BuildBatch(0, "http://s/", nullptr, nullptr, &map, &result);
    EXPECT_EQ(block.entries.size(), 1u);
    CString decoded = UrlDecode(r.GetParamText());
    EXPECT_EQ(decoded, "p0=<Result><Data id='G1' mk='HK'><Row aid='A1'  p0='x&apos;y' p1='&lt;z&gt;' />"
                       "<CA0>c3</CA0><CA1>c0</CA1><CA2>c1</CA2><CA3>c5</CA3><CA5>c2</CA5><CA6>c6</CA6>"
                       "<CA7>c4</CA7></Data></Result>");
}

// A fill's amount: price times quantity with two decimals, rounded from the
// exact binary value (ties to even), never cut short.
TEST(RAZRequestTest, ProductTextRoundsLikeTwoDecimals) {
    const struct {
        const char* a;
        const char* b;
        const char* text;
    } cases[] = {
        {"12.5", "1000", "12500.00"},
        {"0.125", "1", "0.12"},      // an exact tie goes to the even digit
        {"0.375", "1", "0.38"},
        {"1.005", "1", "1.00"},      // 1.005 is a little under it in binary
        {"-2.5", "3", "-7.50"},
        {"", "5", "0.00"},
        {"abc", "2", "0.00"},
        {"1e100", "1",
         "10000000000000000159028911097599180468360808563945281389781327557747838772170381060813469985856815104.00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RAZRequest::ProductText(c.a, c.b), c.text) << c.a << " * " << c.b;
}

// Plain prices and quantities are multiplied in whole cents: the text is the
// one the product of the two doubles gives, over many values near the
// limits of that way (two decimals in all, large products) and past them.
TEST(RAZRequestTest, ProductTextOfPlainDecimalsMatchesTheProductOfDoubles) {
    auto viaDoubles = [](const std::string& a, const std::string& b) {
        char buf[400];
        double v = std::atof(a.c_str()) * std::atof(b.c_str());
        return std::string(buf, std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 2).ptr);
    };
    std::mt19937_64 rng(7);
    auto digits = [&rng](int n) {
        std::string s;
        for (int i = 0; i < n; ++i)
            s += static_cast<char>('0' + rng() % 10);
        return s;
    };
    const char* fixed[][2] = {{"0.01", "1"}, {"0.1", "0.1"}, {"0.29", "3"},  {"99999999999.99", "1"},
                              {"9999999", "999999"}, {"1.", "5"}, {"007.5", "2"}, {"12.345", "10"},
                              {"99999999999.9", "10"}, {"999999999999999", "1"}};
    for (const auto& f : fixed)
        EXPECT_EQ(RAZRequest::ProductText(f[0], f[1]).str(), viaDoubles(f[0], f[1])) << f[0] << " * " << f[1];
    for (int i = 0; i < 20000; ++i) {
        const int whole = 1 + static_cast<int>(rng() % 9), dec = static_cast<int>(rng() % 4);
        std::string a = digits(whole);
        if (dec)
            a += "." + digits(dec);
        std::string b = digits(1 + static_cast<int>(rng() % 7));
        if (rng() % 3 == 0)
            b += "." + digits(1 + static_cast<int>(rng() % 2));
        EXPECT_EQ(RAZRequest::ProductText(a.c_str(), b.c_str()).str(), viaDoubles(a, b)) << a << " * " << b;
    }
}

TEST(RAZRequestTest, Converters) {
    EXPECT_EQ(RAZRequest::SideToCode("MS"), "4");
    EXPECT_EQ(RAZRequest::SideToCode("X"), "");
    EXPECT_EQ(RAZRequest::CodeToSide("6"), "OS");
    EXPECT_EQ(RAZRequest::CodeToSide("7"), "");
    EXPECT_EQ(RAZRequest::TifToCode(""), "99");
    EXPECT_EQ(RAZRequest::TifToCode("IOC"), "2");
    EXPECT_EQ(RAZRequest::CodeToTif("1"), "F");
    EXPECT_EQ(RAZRequest::MarketToCode("1"), "F");
    EXPECT_EQ(RAZRequest::OneTwoToCode("3"), "0");
    EXPECT_EQ(RAZRequest::YesFlags4("Y", "n", "y", "N"), "9");
    EXPECT_EQ(RAZRequest::YesFlags3("n", "Y", "y"), "6");
    EXPECT_EQ(RAZRequest::CentsToText("12345"), "123.45");
    EXPECT_EQ(RAZRequest::ProductText("1.5", "2"), "3.00");
    EXPECT_EQ(RAZRequest::SumDiffText("10", "5", "3"), "12");
    EXPECT_EQ(RAZRequest::RemainText("10", "4", "3", "97"), "7");
    EXPECT_EQ(RAZRequest::RemainText("10", "4", "3", "95"), "0");
    EXPECT_EQ(RAZRequest::RemainText("10", "4", "3", "10"), "6");
    EXPECT_EQ(RAZRequest::RemainText("10", "4", "3", "50"), "7");
    EXPECT_EQ(RAZRequest::RemainText2("10", "4", "95"), "0");
    EXPECT_EQ(RAZRequest::TestStatusSetA("95"), "1");
    EXPECT_EQ(RAZRequest::TestStatusSetA("98"), "0");
    EXPECT_EQ(RAZRequest::TestStatusSetA("A95"), "0");
    EXPECT_EQ(RAZRequest::TestStatusSetB("25"), "0");
    EXPECT_EQ(RAZRequest::TestStatusSetC("25"), "1");
    CString code = "30";
    EXPECT_EQ(RAZRequest::CheckCodeSetA(code), 1);
    code = "31";
    EXPECT_EQ(RAZRequest::CheckCodeSetA(code), 0);
    EXPECT_EQ(code, "99");
    code = "69";
    EXPECT_EQ(RAZRequest::CheckCodeSetB(code), 1);
    CString d = "x", t = "y";
    EXPECT_EQ(RAZRequest::SplitDateTime("20260101 093000", d, t), 1);
    EXPECT_EQ(d, "20260101");
    EXPECT_EQ(t, "093000");
    d = "x";
    EXPECT_EQ(RAZRequest::SplitDateTime("2026010 1093000", d, t), 0);
    EXPECT_EQ(d, "x");
    // Fifteen bytes with the first blank ninth, and nothing else.
    const struct {
        const char* text;
        int split;
    } splits[] = {
        {"", 0}, {"20260101 09300", 0}, {"20260101 0930000", 0}, {"20260101x093000", 0},
        {"2026 101 093000", 0}, {"20260101  93000", 1}, {"20260101 09 300", 1}, {"20260101", 0},
    };
    for (const auto& c : splits) {
        CString sd = "x", st = "y";
        EXPECT_EQ(RAZRequest::SplitDateTime(c.text, sd, st), c.split) << c.text;
        if (c.split) {
            EXPECT_EQ(sd.str(), std::string(c.text, 8));
            EXPECT_EQ(st.str(), std::string(c.text + 9));
        } else {
            EXPECT_EQ(sd, "x");
        }
    }
    EXPECT_EQ(RAZRequest::SplitDateTime(nullptr, d, t), 0);
    EXPECT_EQ(RAZRequest::DatePart("a b c"), "a");
    EXPECT_EQ(RAZRequest::TimePart("a b c"), "b c");
    EXPECT_EQ(RAZRequest::TimePart("abc"), "abc");
}

TEST(RAZRequestTest, LogMaskAndRowCursor) {
    RowsRequest r;
    EXPECT_EQ(r.MatchesLogLevel(7), 0);
    EXPECT_EQ(r.SelectRow(0), 0);  // no list
    RAZRowList list{{"a"}, {"b"}};
    EXPECT_EQ(r.SetRowList(nullptr), 0);
    EXPECT_EQ(r.SetRowList(&list), 1);
    EXPECT_EQ(r.SelectRow(1), 1);
    EXPECT_EQ((*r.GetRow())[0], "b");
    EXPECT_EQ(r.SelectRow(2), 0);
    EXPECT_EQ(r.GetRow(), nullptr);
    EXPECT_EQ(r.GetRow(0), &list[0]);
}

// ---------------------------------------------------------------------------
// Factory

TEST(RAZFactoryTest, PageTableAndGates) {
    EXPECT_FALSE(RAZGateOpen(0, RAZ_TYPE_STOCK));
    EXPECT_TRUE(RAZGateOpen(RAZ_PRODUCT_OPTIONS, RAZ_TYPE_FUTURES));
    EXPECT_TRUE(RAZGateOpen(0, RAZ_TYPE_BATCH));
    EXPECT_FALSE(RAZGateOpen(RAZ_PRODUCT_STOCK, RAZ_TYPE_OVERSEAS));
    auto page = [](int type, int sub) {
        auto e = RAZPageEntries(type, sub);
        std::string s;
        for (const auto& x : e)
            s += std::string(s.empty() ? "" : ",") + x.page + "#" + std::to_string(x.variant);
        return s;
    };
    EXPECT_EQ(page(2, 3), "eQueryAll.aspx#1");
    EXPECT_EQ(page(2, 48), "eQueryAll.aspx#1");
    EXPECT_EQ(page(2, 16), "");
    EXPECT_EQ(page(2, 62), "");
    EXPECT_EQ(page(2, 7), "eCredit.aspx#1,ePositionlist.aspx#1");
    EXPECT_EQ(page(2, 43), "ePositionList.aspx#1");
    EXPECT_EQ(page(4, 38), "eIExecute.aspx#2");
    EXPECT_EQ(page(5, 19), "eHKBankBalance.aspx#2");
    EXPECT_EQ(page(6, 6), "%s.aspx#1");
    EXPECT_EQ(page(6, 7), "");
    EXPECT_EQ(RAZPageEntries(2, 6)[0].flag, 1);
    EXPECT_EQ(RAZPageEntries(2, 18)[0].flag, 0);

    RAZRequestList list;
    EXPECT_EQ(CreateTSRequests(0, RAZ_TYPE_GENERAL, 10, list), 1);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->GetPageName(), "eAccountStatusHtm.aspx");
    EXPECT_EQ(CreateTSRequests(0, RAZ_TYPE_STOCK, 1, list), 0);
    EXPECT_EQ(list.size(), 1u);
    EXPECT_FALSE(RAZRegisterRequestClass("eAccountStatusHtm.aspx", 1, [](int) -> RAZRequest* { return nullptr; }));
}

// Every page of the table has its request class: with every product the
// factory creates, for each type and sub-command, the requests of the table's
// pages in order, and nothing for the pairs the table leaves out.
TEST(RAZFactoryTest, EveryPageOfTheTableHasItsRequestClass) {
    const int all = RAZ_PRODUCT_STOCK | RAZ_PRODUCT_FUTURES | RAZ_PRODUCT_OPTIONS | RAZ_PRODUCT_OPTION_COMBO |
                    RAZ_PRODUCT_OVERSEAS;
    int pages = 0;
    for (int type = 0; type <= 7; ++type)
        for (int sub = -1; sub <= 70; ++sub) {
            const std::vector<RAZPageEntry> entries = RAZPageEntries(type, sub);
            for (const RAZPageEntry& e : entries)
                EXPECT_NE(RAZFindRequestClass(e.page, e.variant), nullptr)
                    << type << "/" << sub << ": " << e.page << "#" << e.variant;
            RAZRequestList list;
            EXPECT_EQ(CreateTSRequests(all, type, sub, list), entries.empty() ? 0 : 1) << type << "/" << sub;
            ASSERT_EQ(list.size(), entries.size()) << type << "/" << sub;
            for (std::size_t i = 0; i < entries.size(); ++i)
                if (std::strcmp(entries[i].page, "%s.aspx") != 0)
                    EXPECT_EQ(list[i]->GetPageName(), entries[i].page) << type << "/" << sub;
            pages += static_cast<int>(entries.size());
        }
    EXPECT_GE(pages, 150);   // the table is all there
    // Type 4 opens with any one of its three products.
    for (int mask : {RAZ_PRODUCT_FUTURES, RAZ_PRODUCT_OPTIONS, RAZ_PRODUCT_OPTION_COMBO}) {
        RAZRequestList list;
        EXPECT_EQ(CreateTSRequests(mask, RAZ_TYPE_FUTURES, 1, list), 1) << mask;
    }
    RAZRequestList none;
    EXPECT_EQ(CreateTSRequests(RAZ_PRODUCT_STOCK, RAZ_TYPE_OVERSEAS, 1, none), 0);
    EXPECT_EQ(CreateTSRequests(all & ~RAZ_PRODUCT_STOCK, RAZ_TYPE_IPO, 1, none), 0);
    EXPECT_TRUE(none.empty());
}

// The multi-order classes empty an item holding "|" only in the text form,
// where "|" joins an item's values; the several-accounts form sends the
// values as XML attributes, where "|" is an ordinary character.
TEST(RAZRequestTest, SeparatorGuardOnlyInTheTextForm) {
    const struct {
        int type;
        int sub;
        int kind;  // the batch group's market: 1 stock, 2 futures, 3 overseas
        RAZTextList item;
    } cases[] = {
        {RAZ_TYPE_STOCK, 10, 1, {"9801234", "0", "0", "2330", "1", "600", "1", "0", "0", "0", "0", "a|b"}},
        {RAZ_TYPE_FUTURES, 10, 2, {"F000111", "0", "0", "TXFF4", "1", "M", "", "1", "0", "0", "", "", "0", "c|d"}},
        {RAZ_TYPE_OVERSEAS, 10, 3, {"HK1", "20260105", "HK", "0700", "1", "L", "300", "100", "e|f"}},
        {RAZ_TYPE_OVERSEAS, 11, 3, {"HK1", "20260105", "HK", "7", "H000007", "0700", "2", "g|h"}},
    };
    for (const auto& c : cases) {
        const std::string piped = c.item.back().str();
        RAZRequestList list;
        ASSERT_EQ(CreateTSRequests(RAZ_PRODUCT_STOCK | RAZ_PRODUCT_FUTURES | RAZ_PRODUCT_OVERSEAS, c.type, c.sub,
                                   list),
                  1);
        ASSERT_EQ(list.size(), 1u);
        RAZRequest& r = *list[0];

        RAZBatchMap map;
        RAZBatchGroup g;
        g.ca = RAZTextList(7);
        g.rows = {c.item};
        g.extras = {{""}};
        g.descs = {{"G1", c.kind}};
        map[CString("0")] = g;
        RAZResult batchResult;
        RAZCallerBlock block;
        batchResult.SetCallerBlock(&block);
        r.BuildBatch(0, "http://s/", nullptr, nullptr, &map, &batchResult);
        EXPECT_NE(UrlDecode(r.GetParamText()).Find(("='" + piped + "'").c_str()), -1)
            << c.type << ": " << UrlDecode(r.GetParamText()).str();

        RAZRowList rows{c.item};
        RAZResult textResult;
        CString text = UrlDecode(r.BuildParams(0, nullptr, nullptr, &rows, &textResult, 0));
        EXPECT_NE(text.Find("p0=1&p1="), -1) << text.str();
        EXPECT_EQ(text.Find(piped.c_str()), -1) << text.str();
    }
}

// ---------------------------------------------------------------------------
// The simulated broker's books keep prices as fixed decimals

TEST(BrokerBooks, PricesAreFixedDecimals) {
    const struct {
        const char* text;
        bool ok;
        std::int64_t units;
        const char* back;
    } texts[] = {
        {"17500", true, 175000000, "17500"}, {"65.5", true, 655000, "65.5"}, {"0.0125", true, 125, "0.0125"},
        {"0.1", true, 1000, "0.1"},          {"12.30", true, 123000, "12.3"}, {"1.00001", false, 0, ""},
        {"-1", false, 0, ""},                {"1e3", false, 0, ""},          {".5", false, 0, ""},
        {"5.", false, 0, ""},                {"", false, 0, ""},             {"1234567890123", false, 0, ""},
    };
    for (const auto& t : texts) {
        std::int64_t units = -1;
        EXPECT_EQ(sim::ParsePriceUnits(t.text, units), t.ok) << t.text;
        if (t.ok) {
            EXPECT_EQ(units, t.units) << t.text;
            EXPECT_EQ(sim::PriceUnitsText(units), t.back) << t.text;
        }
    }

    // Prices that binary floating point cannot hold are booked exactly, and
    // the position's cost is the exact sum; part of it closed keeps its share.
    sim::BrokerStore store;
    ASSERT_TRUE(store.Open(":memory:"));
    ASSERT_TRUE(store.AddUser("L1", "pw", "n"));
    ASSERT_TRUE(store.AddAccount({"A1", "L1", "S", "n"}));
    auto order = [&](const char* side, std::int64_t qty) {
        sim::BrokerOrder o;
        o.accountId = "A1";
        o.market = "S";
        o.symbol = "2330";
        o.side = side;
        o.quantity = qty;
        o.state = "NEW";
        o.tradeDate = "20260105";
        auto placed = store.AddOrder(o);
        return placed ? placed->orderNo : std::string();
    };
    std::int64_t p1 = 0, p2 = 0, p3 = 0;
    ASSERT_TRUE(sim::ParsePriceUnits("0.1", p1));
    ASSERT_TRUE(sim::ParsePriceUnits("0.2", p2));
    ASSERT_TRUE(sim::ParsePriceUnits("33.35", p3));
    ASSERT_TRUE(store.AddFill(order("B", 3), 3, p1, "20260105 090000"));
    ASSERT_TRUE(store.AddFill(order("B", 7), 7, p2, "20260105 090001"));
    auto fills = store.Fills("A1", "20260105");
    ASSERT_EQ(fills.size(), 2u);
    EXPECT_EQ(sim::PriceUnitsText(fills[0].price), "0.1");
    EXPECT_EQ(sim::PriceUnitsText(fills[1].price), "0.2");
    auto pos = store.Positions("A1");
    ASSERT_EQ(pos.size(), 1u);
    EXPECT_EQ(pos[0].quantity, 10);
    EXPECT_EQ(pos[0].cost, 3 * 1000 + 7 * 2000);  // 1.7 exactly
    EXPECT_EQ(pos[0].AveragePrice(), 1700);       // 0.17
    ASSERT_TRUE(store.AddFill(order("S", 4), 4, p3, "20260105 090002"));
    pos = store.Positions("A1");
    ASSERT_EQ(pos.size(), 1u);
    EXPECT_EQ(pos[0].quantity, 6);
    EXPECT_EQ(pos[0].cost, 17000 * 6 / 10);
    ASSERT_TRUE(store.AddFill(order("S", 10), 10, p3, "20260105 090003"));  // turns short
    pos = store.Positions("A1");
    ASSERT_EQ(pos.size(), 1u);
    EXPECT_EQ(pos[0].quantity, -4);
    EXPECT_EQ(pos[0].cost, 4 * 333500);
}
