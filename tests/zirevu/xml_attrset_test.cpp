/*
 * Checks how settings travel between typed values, attribute sets, XML documents and files on
 * disk. Writing goes through CAttrSetHelper into a CXmlAttrSet over a document's element, and the
 * text it produces is parsed into a second document before values are read back, so nothing is
 * compared with itself in memory. The writer tests carry on to encoded bytes in a file, which is
 * then loaded through the DOM. Some state is process-wide: the active code page, the resource
 * loader and the save hook are changed by tests and must be put back before the next one runs.
 */
#include "zirevu/attrset.h"
#include "zirevu/xmldoc.h"

#include "test_home.h"
#include "win32/encoding.h"
#include "win32/files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

namespace {

std::string ReadFile(const std::string& path) {
    // Binary mode keeps line ends and code-page bytes exactly as stored, which the byte
    // comparisons below rely on. A file that cannot be opened reads as empty text.
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// Restores the edition after a test changes it.
struct EditionGuard {
    // Taken when the guard is built, so the guard has to exist before the code page is changed.
    // The destructor puts it back even when a failed ASSERT leaves the test early.
    UINT saved = win32::GetACP();
    ~EditionGuard() { win32::SetACP(saved); }
};

// A writing set over a fresh "<Mode/>" document.
struct WriteSet {
    // Declared before the set so that it is destroyed after it: members go in reverse order, and
    // the set works on this document's root.
    CXmlDoc doc;
    IAttrSetPtr set;
    WriteSet() {
        EXPECT_TRUE(doc.LoadString("<Mode/>"));
        // Attach takes over the reference that Create returns without adding another. TRUE opens
        // the set for writing.
        set.Attach(CXmlAttrSet::Create(doc.GetRoot(), TRUE));
    }
};

// A minimal MFC-style array, as the settings records use.
struct UIntArray {
    std::vector<UINT> v;
    long long GetSize() const { return static_cast<long long>(v.size()); }
    UINT GetAt(long long i) const { return v[static_cast<size_t>(i)]; }
    UINT operator[](long long i) const { return v[static_cast<size_t>(i)]; }
    void Add(UINT x) { v.push_back(x); }
    void RemoveAll() { v.clear(); }
};

} // namespace

// ---------------------------------------------------------------- attribute sets

TEST(AttrSet, TypedValuesRoundTripThroughTheXmlText) {
    WriteSet w;
    CAttrSetHelper h(w.set);
    h.SetAttr("Int", -12);
    // Above the signed 32-bit maximum of 2147483647, so it comes back right only if it is written
    // and read as unsigned.
    h.SetAttr("Dword", static_cast<DWORD>(4000000000u));
    h.SetAttr("Color", static_cast<COLORREF>(RGB(1, 2, 3)));
    h.SetAttr("Bool", true);
    h.SetAttr("Double", 0.1);
    h.SetAttr("Text", CString("it's <a> & \"b\" 臺灣"));
    h.SetAttr("Empty", "");
    h.SetAttr("Point", CPoint(-3, 4));
    h.SetAttr("Size", CSize(640, 480));
    h.SetAttr("Rect", CRect(1, 2, 30, 40));
    h.SetAttr("Ids", std::vector<UINT>{5, 6, 7});
    UIntArray mfc;
    mfc.Add(9);
    h.SetAttr("Mfc", mfc);
    // A comma inside a name, an empty name and a backslash: joining with plain commas would lose
    // the borders between entries, so the stored form has to escape them.
    h.SetAttr("Names", std::vector<CString>{"a,b", "", "c\\d"});
    int fixed[3] = {1, -2, 3};
    h.SetAttr("Fixed", fixed, 3);

    // Read back from a document parsed from the text written.
    CXmlDoc back;
    ASSERT_TRUE(back.LoadString(w.set->GetXml()));
    // The second argument, false, means the pointer adopts the reference it is given instead of
    // adding one. The same form is used wherever Create or GetChild hands back a set.
    IAttrSetPtr r(CXmlAttrSet::Create(back.GetRoot(), FALSE), false);
    CAttrSetHelper g(r);
    int i = 0;
    DWORD d = 0;
    COLORREF c = 0;
    bool b = false;
    double dbl = 0;
    // Starts as "x" so that a stored empty text can be told from an attribute that was not read at
    // all.
    CString t, e("x");
    CPoint p;
    CSize s;
    CRect rc;
    g.GetAttr("Int", i);
    g.GetAttr("Dword", d);
    g.GetAttr("Color", c);
    g.GetAttr("Bool", b);
    g.GetAttr("Double", dbl);
    g.GetAttr("Text", t);
    g.GetAttr("Empty", e);
    g.GetAttr("Point", p);
    g.GetAttr("Size", s);
    g.GetAttr("Rect", rc);
    EXPECT_EQ(i, -12);
    EXPECT_EQ(d, 4000000000u);
    EXPECT_EQ(c, RGB(1, 2, 3));
    EXPECT_TRUE(b);
    // Compared exactly, not within a tolerance: the text must carry enough digits to give back the
    // very same double.
    EXPECT_EQ(dbl, 0.1);
    EXPECT_EQ(t, "it's <a> & \"b\" 臺灣");
    EXPECT_EQ(e, "");
    EXPECT_EQ(p, CPoint(-3, 4));
    EXPECT_EQ(s, CSize(640, 480));
    EXPECT_EQ(rc, CRect(1, 2, 30, 40));
    std::vector<UINT> ids;
    g.GetAttr("Ids", ids);
    EXPECT_EQ(ids, (std::vector<UINT>{5, 6, 7}));
    UIntArray mfcBack;
    g.GetAttr("Mfc", mfcBack);
    EXPECT_EQ(mfcBack.v, (std::vector<UINT>{9}));
    std::vector<CString> names;
    g.GetAttr("Names", names);
    EXPECT_EQ(names, (std::vector<CString>{"a,b", "", "c\\d"}));
    int fixedBack[3] = {};
    int defaults[3] = {7, 7, 7};
    g.GetOptionalAttr("Fixed", fixedBack, 3, defaults);
    EXPECT_EQ(std::vector<int>(fixedBack, fixedBack + 3), (std::vector<int>{1, -2, 3}));
}

TEST(AttrSet, OptionalReadsGiveDefaultsAndRequiredReadsRaise) {
    CXmlDoc doc;
    ASSERT_TRUE(doc.LoadString("<Mode Init='1' Bad='12x' Flag='false' Short='4,5' Old='1,2'/>"));
    IAttrSetPtr set(CXmlAttrSet::Create(doc.GetRoot(), FALSE), false);
    CAttrSetHelper h(set);
    int i = 99;
    h.GetOptionalAttr("Missing", i, 3);
    EXPECT_EQ(i, 3);
    CString s;
    h.GetOptionalAttr("Missing", s, "def");
    EXPECT_EQ(s, "def");
    bool b = true;
    // The stored 'false' wins over a default of true; a default stands in for a missing attribute,
    // not for a false or zero one.
    h.GetOptionalAttr("Flag", b, true);
    EXPECT_FALSE(b);
    CRect rc(1, 1, 2, 2);
    h.GetOptionalAttr("Missing", rc, CRect());
    EXPECT_TRUE(rc.IsRectNull());
    std::vector<UINT> list{1};
    h.GetOptionalAttr("Missing", list);
    EXPECT_EQ(list, (std::vector<UINT>{1}));  // no default: unchanged
    h.GetOptionalAttr("Missing", list, std::vector<UINT>{8, 9});
    EXPECT_EQ(list, (std::vector<UINT>{8, 9}));

    // A fixed list: shorter than the full length but not than the shortest
    // stored length takes defaults for the rest; a list of an older layout
    // takes the defaults whole.
    int v[4] = {};
    int defs[4] = {10, 20, 30, 40};
    // Two numbers are stored and the shortest accepted length is 2, so 4 and 5 are kept and places
    // three and four take 30 and 40 from the defaults.
    h.GetOptionalAttr("Short", v, 4, defs, 2);
    EXPECT_EQ(std::vector<int>(v, v + 4), (std::vector<int>{4, 5, 30, 40}));
    // Here two numbers are stored but three are required, so the stored 1 and 2 are dropped and
    // the 4 and 5 left by the call before are overwritten as well.
    h.GetOptionalAttr("Old", v, 4, defs, 3);
    EXPECT_EQ(std::vector<int>(v, v + 4), (std::vector<int>{10, 20, 30, 40}));

    // The error code tells the causes apart: E_FAIL for a required attribute that is missing, a
    // type mismatch for one that cannot be read, E_POINTER for a helper without a set. An optional
    // read of "12x" raises too, because the default covers absence and not damage.
    struct Raise {
        const char* what;
        std::function<void()> call;
        HRESULT code;
    } cases[] = {
        {"required missing", [&] { int x; h.GetAttr("Missing", x); }, E_FAIL},
        {"required text missing", [&] { CString x; h.GetAttr("Missing", x); }, E_FAIL},
        {"unreadable int", [&] { int x; h.GetAttr("Bad", x); }, DISP_E_TYPEMISMATCH},
        {"unreadable optional", [&] { int x; h.GetOptionalAttr("Bad", x, 0); }, DISP_E_TYPEMISMATCH},
        {"unreadable rect", [&] { CRect x; h.GetAttr("Init", x); }, DISP_E_TYPEMISMATCH},
        {"unreadable list", [&] { std::vector<int> x; h.GetAttr("Bad", x); }, DISP_E_TYPEMISMATCH},
        {"no set", [&] { int x; CAttrSetHelper(nullptr).GetOptionalAttr("Init", x, 0); }, E_POINTER},
    };
    for (const Raise& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << c.what << ": nothing raised";
        } catch (const _com_error& e) {
            EXPECT_EQ(e.Error(), c.code) << c.what;
            EXPECT_STRNE(e.ErrorMessage(), "") << c.what;
        }
    }
    // The set stays usable after the errors above: a normal read from it still succeeds.
    int init = 0;
    h.GetAttr("Init", init);
    EXPECT_EQ(init, 1);
}

TEST(AttrSet, ChildrenAreCreatedWhenWritingAndFoundWhenReading) {
    WriteSet w;
    CAttrSetHelper(w.set).SetAttr("ModeNo", 2);
    for (int i = 0; i < 2; ++i) {
        // On a writing set GetChild looks for a "Modes" element whose Index has this value and
        // adds one if there is none, with the Index already filled in. That is why Index comes
        // before StrKey in the text compared below.
        IAttrSetPtr child(w.set->GetChild("Modes", "Index", std::to_string(i).c_str()), false);
        ASSERT_TRUE(child);
        CAttrSetHelper(child).SetAttr("StrKey", CString("style ") + std::to_string(i).c_str());
        IAttrSetPtr main(child->GetChild("Main"), false);
        ASSERT_TRUE(main);
        CAttrSetHelper(main).SetAttr("Type", i);
    }
    // Asking again finds the same child rather than adding one.
    IAttrSetPtr again(w.set->GetChild("Modes", "Index", "1"), false);
    // Compares the element itself and not its content, so a second element with equal attributes
    // would not pass.
    EXPECT_EQ(again->GetElement(), w.doc.SelectSingleNode("/Mode/Modes[@Index='1']"));
    EXPECT_EQ(w.set->GetXml(),
              "<Mode ModeNo=\"2\"><Modes Index=\"0\" StrKey=\"style 0\"><Main Type=\"0\"/></Modes>"
              "<Modes Index=\"1\" StrKey=\"style 1\"><Main Type=\"1\"/></Modes></Mode>");

    CXmlDoc doc;
    ASSERT_TRUE(doc.LoadString(w.set->GetXml()));
    IAttrSetPtr r(CXmlAttrSet::Create(doc.GetRoot(), FALSE), false);
    // On a reading set a child that does not exist gives a null pointer and leaves the document as
    // it was.
    EXPECT_FALSE(IAttrSetPtr(r->GetChild("Modes", "Index", "2"), false));
    EXPECT_FALSE(IAttrSetPtr(r->GetChild("Nothing"), false));
    IAttrSetPtr one(r->GetChild("Modes", "Index", "1"), false);
    ASSERT_TRUE(one);
    CString key;
    CAttrSetHelper(one).GetAttr("StrKey", key);
    EXPECT_EQ(key, "style 1");
    EXPECT_EQ(doc.GetRoot()->childNodes()->length(), 2);  // reading added nothing
    EXPECT_EQ(CXmlAttrSet::Create(nullptr, TRUE), nullptr);
    // A blank is not allowed in an XML attribute name, so the DOM's refusal has to reach the
    // caller as an exception and not be swallowed.
    EXPECT_THROW(CAttrSetHelper(w.set).SetAttr("bad name", 1), _com_error);
}

// ---------------------------------------------------------------- documents

TEST(XmlDoc, LoadSelectAndReadAttributes) {
    CXmlDoc doc;
    ASSERT_TRUE(doc.LoadString("<Source><Stock><T TradeID='1' TradeName='A'/><T TradeID='2'/></Stock></Source>"));
    msxml::IXMLDOMNodeListPtr kids = doc.SelectSingleNode("/Source/Stock")->childNodes();
    ASSERT_EQ(kids->length(), 2);
    CString name("unchanged");
    EXPECT_TRUE(CXmlUtil::GetAttr(kids->item(0), "TradeName", name));
    EXPECT_EQ(name, "A");
    // The second element has no TradeName: the call returns false and the variable keeps the "A"
    // read from the first.
    EXPECT_FALSE(CXmlUtil::GetAttr(kids->item(1), "TradeName", name));
    EXPECT_EQ(name, "A");
    int id = 0;
    EXPECT_TRUE(CXmlUtil::GetAttr(kids->item(1), "TradeID", id));
    EXPECT_EQ(id, 2);
    EXPECT_EQ(CXmlUtil::GetAttr(nullptr, "x", "d"), "d");
    EXPECT_EQ(CXMLHelper::GetOptionalAttr(kids->item(0), "TradeID", 7), 1);
    EXPECT_EQ(CXMLHelper::GetOptionalAttr(kids->item(0), "Nope", 7), 7);
    CString text;
    EXPECT_TRUE(CXmlUtil::GetValue(doc.GetRoot(), "Stock", text));
    EXPECT_FALSE(CXmlUtil::GetValue(doc.GetRoot(), "BlockData", text));
    // Invalid paths never throw from the helpers.
    EXPECT_EQ(doc.SelectSingleNode("/Source["), nullptr);
    // A bad path gives an empty list and not a null one, so callers can ask for the length without
    // checking first, unlike the single-node call above.
    EXPECT_EQ(doc.SelectNodes("/Source[")->length(), 0);
}

TEST(XmlDoc, MalformedFileGivesAClearError) {
    sorvik::test::TempHome home;
    std::string path = home.str() + "/bad.xml";
    ASSERT_TRUE(win32::AtomicSave(path, "<?xml version='1.0'?>\n<a>\n<b></a>\n"));
    CXmlDoc doc;
    EXPECT_FALSE(doc.LoadFile(path.c_str()));
    EXPECT_FALSE(doc.IsLoaded());
    EXPECT_NE(doc.GetLastError().Find("line 3"), -1) << doc.GetLastError().GetString();
    EXPECT_NE(doc.GetLastError().Find("End tag"), -1);
    msxml::IXMLDOMDocumentPtr dom;
    CString error;
    EXPECT_FALSE(CXMLHelper::ParseXMLFile(path.c_str(), dom, &error));
    EXPECT_FALSE(dom);
    EXPECT_FALSE(error.IsEmpty());
    EXPECT_FALSE(CXMLHelper::ParseXMLFile((home.str() + "/none.xml").c_str(), dom, &error));
    EXPECT_FALSE(CXMLHelper::ParseXML("<a><", dom));
    EXPECT_TRUE(CXMLHelper::ParseXML("<a/>", dom));
    EXPECT_TRUE(dom);
}

TEST(XmlDoc, ResourcesComeFromTheRegisteredLoader) {
    CXmlDoc doc;
    // Without a registered loader the load fails quietly. The loader is static and shared by all
    // documents, which is why the test ends by setting it back to null.
    EXPECT_FALSE(doc.LoadRes(141));
    CXmlDoc::SetResourceLoader([](UINT id, std::string& bytes) {
        if (id != 141)
            return false;
        // The bytes really are Big5, matching the declaration, so the right text appears only if
        // the parser honours the declared encoding.
        bytes = "<?xml version='1.0' encoding='big5'?><Result>" + win32::FromUtf8("紅", CP_BIG5) + "</Result>";
        return true;
    });
    EXPECT_TRUE(doc.LoadRes(141));
    EXPECT_EQ(doc.GetRoot()->text(), "紅");
    EXPECT_FALSE(doc.LoadRes(142));
    CXmlDoc::SetResourceLoader(nullptr);
}

// ---------------------------------------------------------------- the writer

struct EditionCase {
    UINT codePage;
    const char* encoding;
    const char* name;  // a name of that edition's script
};

class Writer : public ::testing::TestWithParam<EditionCase> {};

TEST_P(Writer, EscapesDeclaresAndEncodesByEdition) {
    EditionGuard guard;
    const EditionCase& c = GetParam();
    win32::SetACP(c.codePage);
    sorvik::test::TempHome home;
    std::string value = std::string("O'Neil <&> \"") + c.name;

    // Built after SetACP because a writer made without a code page follows the active one, both
    // for the encoding it declares and for the bytes it saves.
    CXmlWriter w;
    w.WriteDeclaration("\r\n");
    w.StartElement("QvsInfo");
    w.WriteAttribute("Name", value.c_str());
    w.WriteAttribute("Port", 443);
    w.EndEmptyElement("\r\n");
    // Attributes are written between single quotes, so the apostrophe in the value has to become
    // &apos; or it would end the value early.
    EXPECT_EQ(w.GetText(), CString("<?xml version='1.0' encoding='") + c.encoding +
                               "' ?>\r\n<QvsInfo Name='O&apos;Neil &lt;&amp;&gt; &quot;" + c.name +
                               "' Port='443' />\r\n");
    std::string path = home.str() + "/Login.xml";
    CString error;
    ASSERT_TRUE(w.Save(path.c_str(), &error)) << error.GetString();

    std::string bytes = ReadFile(path);
    EXPECT_NE(bytes.find(win32::FromUtf8(c.name, c.codePage)), std::string::npos);
    EXPECT_EQ(bytes.find(c.name), std::string::npos);  // not UTF-8
    // A character the code page lacks is written as a character reference.
    EXPECT_EQ(CXmlWriter::Encode((std::string("<a t='") + c.name + "😀'/>").c_str(), c.codePage),
              "<a t='" + win32::FromUtf8(c.name, c.codePage) + "&#x1F600;'/>");

    // Read back through the DOM, which honours the declared encoding.
    CXmlDoc doc;
    ASSERT_TRUE(doc.LoadFile(path.c_str())) << doc.GetLastError().GetString();
    EXPECT_EQ(doc.GetRoot()->getAttribute("Name").ToString(), value.c_str());
    EXPECT_EQ(CXMLHelper::GetOptionalAttr(doc.GetRoot(), "Port", 0), 443);
}

INSTANTIATE_TEST_SUITE_P(Editions, Writer,
                         ::testing::Values(EditionCase{CP_BIG5, "big5", "臺灣證券"},
                                           EditionCase{CP_GB2312, "gb2312", "上海证券"}));

TEST(Writer, CharactersMissingFromTheCodePageBecomeReferences) {
    sorvik::test::TempHome home;
    std::string path = home.str() + "/x.xml";
    // The first character is missing from Big5. Inside an attribute value a numeric reference can
    // stand for it, and the parser turns that back into the character.
    CString text = CXmlWriter::Declaration(CP_BIG5) + "\r\n<a v='证 €'/>";
    ASSERT_TRUE(CXmlWriter::SaveText(path.c_str(), text, CP_BIG5));
    CXmlDoc doc;
    ASSERT_TRUE(doc.LoadFile(path.c_str()));
    EXPECT_EQ(doc.GetRoot()->getAttribute("v").ToString(), "证 €");
}

// References are not recognised in comments, CDATA sections or element names, so a character
// missing there has no valid spelling and the save must fail, naming its code point. The last case
// holds the byte FF, which cannot occur in UTF-8.
TEST(Writer, TextThatCannotBeWrittenFailsAndKeepsTheOldFile) {
    struct Case {
        const char* text;
        const char* why;   // part of the error
    };
    const Case cases[] = {
        {"<a><!-- 证 --></a>", "U+8BC1"},
        {"<a><![CDATA[证]]></a>", "U+8BC1"},
        {"<证 />", "U+8BC1"},
        {"<a v='\xFF'/>", "UTF-8"},
    };
    sorvik::test::TempHome home;
    const std::string path = home.str() + "/keep.xml";
    for (const Case& c : cases) {
        // The old file is written afresh for each case, so a file damaged by one case cannot
        // affect the next.
        ASSERT_TRUE(win32::AtomicSave(path, "<old/>"));
        CXmlWriter w(CP_BIG5);
        w.Write(c.text);
        CString error;
        EXPECT_FALSE(w.Save(path.c_str(), &error)) << c.text;
        EXPECT_NE(error.Find(c.why), -1) << error.GetString();
        EXPECT_EQ(ReadFile(path), "<old/>") << c.text;
        EXPECT_EQ(w.GetBytes(), "") << c.text;
    }
}

TEST(Writer, FailedSaveKeepsTheOldFile) {
    sorvik::test::TempHome home;
    std::string path = home.str() + "/keep.xml";
    CXmlWriter w(CP_BIG5);
    w.Write("<old/>");
    ASSERT_TRUE(w.Save(path.c_str()));
    // The hook is called with the name of each saving step, and returning false makes that step
    // fail. Failing at "fsync" stops the save before the new content takes the old file's place.
    win32::SetAtomicSaveHook([](const char* step) { return std::string(step) != "fsync"; });
    CXmlWriter w2(CP_BIG5);
    w2.Write("<new/>");
    CString error;
    BOOL ok = w2.Save(path.c_str(), &error);
    // Removed before the checks, so that a failing check cannot leave the hook active for later
    // saves.
    win32::SetAtomicSaveHook(nullptr);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(error.IsEmpty());
    EXPECT_EQ(ReadFile(path), "<old/>");

    // CXmlDoc::SaveFile goes the same way.
    CXmlDoc doc;
    ASSERT_TRUE(doc.LoadString("<Page Version='100'/>"));
    win32::SetAtomicSaveHook([](const char*) { return false; });
    EXPECT_FALSE(doc.SaveFile(path.c_str(), CP_BIG5));
    win32::SetAtomicSaveHook(nullptr);
    EXPECT_EQ(ReadFile(path), "<old/>");
    ASSERT_TRUE(doc.SaveFile(path.c_str(), CP_BIG5));
    // SaveFile adds the declaration and the CRLF line ends itself. The attribute now stands in
    // double quotes, because the element text comes from the DOM and not from CXmlWriter's
    // attribute calls.
    EXPECT_EQ(ReadFile(path), "<?xml version='1.0' encoding='big5' ?>\r\n<Page Version=\"100\"/>\r\n");
}
