/*
 * Drives an XML document interface through its smart pointers: text, bytes or files are loaded,
 * nodes are selected by XPath or moved about, and the outcome is compared as serialised text, node
 * identity or HRESULT. Several operations come in two forms, and both are checked: the wrapper
 * form returns its result and throws _com_error on failure, the raw form fills an out parameter
 * and returns a code. The tests that save work in a temporary home, and compare the bytes on disk
 * as well as what a second document reads back. Parameterised tables cover the XPath selections
 * and the parse errors.
 */
#include "msxml/msxml.h"

#include "test_home.h"
#include "win32/encoding.h"
#include "win32/files.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

using namespace msxml;

namespace {

// The three records differ in F1 on purpose: an escaped value, an empty value and no attribute at
// all. The counts expected from the selections depend on that difference.
const char* kResult =
    "<?xml version='1.0' encoding='big5' ?>\r\n"
    "<Result Code='0'>\r\n"
    "\t<Data>\r\n"
    "\t\t<ServerTime>20240102 093000</ServerTime>\r\n"
    "\t\t<Records>\r\n"
    "\t\t\t<Record F0='2330' F1='a&lt;b' />\r\n"
    "\t\t\t<Record F0='2317' F1='' />\r\n"
    "\t\t\t<Record F0='1101' />\r\n"
    "\t\t</Records>\r\n"
    "\t</Data>\r\n"
    "</Result>";

// Uses EXPECT because the ASSERT macros return without a value and so can't stand in a function
// that returns a pointer. After a failed load the document is still handed back, and the caller's
// own checks go on.
IXMLDOMDocumentPtr Load(const char* text) {
    IXMLDOMDocumentPtr doc;
    EXPECT_EQ(doc.CreateInstance(CLSID_DOMDocument30), S_OK);
    EXPECT_EQ(doc->loadXML(text), VARIANT_TRUE) << doc->parseError()->reason().GetString();
    return doc;
}

// Built from the source root, so the fixtures are found whatever the working directory is.
std::string Fixture(const char* name) {
    return (sorvik::test::SourceRoot() / "tests/msxml/fixtures" / name).string();
}

// Opened in binary so that Big5 bytes and line ends arrive unchanged. A file that can't be opened
// gives an empty string, which the comparisons then show as a difference.
std::string ReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

} // namespace

// A nullptr firstText means that nothing matches, while an empty string means that a node matches
// and has no text, as a Record element does.
struct SelectCase {
    const char* xpath;
    long count;
    const char* firstText;  // text of the first node, or nullptr when none
};

// The plain TEST cases of the same name don't use this fixture. The parameterised ones are
// registered as Paths/Selection, so the two groups stay apart.
class Selection : public ::testing::TestWithParam<SelectCase> {};

TEST_P(Selection, SelectsFromDocumentAndFromANode) {
    const SelectCase& c = GetParam();
    IXMLDOMDocumentPtr doc = Load(kResult);
    IXMLDOMNodeListPtr list = doc->selectNodes(c.xpath);
    ASSERT_TRUE(list);
    // No match is still a valid list, of length 0; the null result belongs to selectSingleNode.
    EXPECT_EQ(list->length(), c.count);
    IXMLDOMNodePtr single = doc->selectSingleNode(c.xpath);
    if (c.firstText) {
        ASSERT_TRUE(single);
        EXPECT_EQ(single->text(), c.firstText);
        // Pointers compare by the node they stand for, so handles obtained through two separate
        // queries are equal.
        EXPECT_EQ(single, list->item(0));
    } else {
        EXPECT_TRUE(single == nullptr);
        EXPECT_EQ(list->item(0), nullptr);
    }
    // Absolute paths work from any node, including a deep one.
    if (c.xpath[0] == '/') {
        // The starting node is the first Record, three levels below Result. A path with a leading
        // slash must give the same count from there as from the document.
        IXMLDOMNodePtr deep = doc->selectSingleNode("//Record");
        EXPECT_EQ(deep->selectNodes(c.xpath)->length(), c.count);
    }
}

// Worked from the sample: [@F1] matches two records because an empty attribute still exists,
// not(@F1) leaves the one with F0 1101, and the first @F1 reads a<b because its reference has been
// resolved.
INSTANTIATE_TEST_SUITE_P(
    Paths, Selection,
    ::testing::Values(SelectCase{"/Result/Data/ServerTime", 1, "20240102 093000"},
                      SelectCase{"/Result/Data/Records/Record", 3, ""},
                      SelectCase{"//Record[@F0='2317']", 1, ""},
                      SelectCase{"//Record[@F1]", 2, ""},
                      SelectCase{"//Record[not(@F1)]/@F0", 1, "1101"},
                      SelectCase{"/Result/@Code", 1, "0"},
                      SelectCase{"//Record/@F1", 2, "a<b"},
                      SelectCase{"/Result/Missing", 0, nullptr},
                      SelectCase{"//Record[@F0='9999']", 0, nullptr},
                      SelectCase{"/Other", 0, nullptr}));

TEST(Selection, RelativePathsAreFromTheContextNode) {
    IXMLDOMDocumentPtr doc = Load(kResult);
    IXMLDOMNodePtr data = doc->selectSingleNode("/Result/Data");
    ASSERT_TRUE(data);
    EXPECT_EQ(data->selectNodes("Records/Record")->length(), 3);
    EXPECT_EQ(data->selectSingleNode("ServerTime")->text(), "20240102 093000");
    // Result is the parent of Data and not its child, so a relative step by that name finds
    // nothing.
    EXPECT_EQ(data->selectSingleNode("Result"), nullptr);
}

TEST(Selection, DetachedNodesAreNeverTheFirstMatch) {
    IXMLDOMDocumentPtr doc = Load("<a><r i='1'/><r i='2'/></a>");
    IXMLDOMNodePtr first = doc->selectSingleNode("//r");
    // Taking out the record with i='1' leaves i='2' as the first match and brings the count from 2
    // down to 1. The handle in first keeps the removed node usable.
    doc->documentElement()->removeChild(first);
    EXPECT_EQ(IXMLDOMElementPtr(doc->selectSingleNode("//r"))->getAttribute("i").ToString(), "2");
    EXPECT_EQ(doc->selectNodes("//r")->length(), 1);
    // From the detached node itself, its own subtree is found.
    EXPECT_EQ(first->selectSingleNode("self::r"), first);
    doc->documentElement()->removeChild(doc->selectSingleNode("//r"));
    EXPECT_EQ(doc->selectSingleNode("//r"), nullptr);
}

// A malformed path is an error in both forms, but a valid path without a match is not: the raw
// form tells them apart as E_INVALIDARG and S_FALSE, with S_OK for a match.
TEST(Selection, InvalidExpressionThrowsFromWrapperAndReturnsCodeFromRawForm) {
    IXMLDOMDocumentPtr doc = Load(kResult);
    try {
        doc->selectSingleNode("/Result[");
        // Without this line the test would pass if the call did not throw.
        FAIL() << "no error";
    } catch (const _com_error& e) {
        EXPECT_EQ(e.Error(), E_INVALIDARG);
        // The message must quote the expression, so that a failing path can be found from the
        // error alone.
        EXPECT_NE(std::string(e.ErrorMessage()).find("/Result["), std::string::npos);
    }
    IXMLDOMNodePtr out;
    EXPECT_EQ(doc->selectSingleNode("/Result[", &out), E_INVALIDARG);
    EXPECT_EQ(doc->selectSingleNode("/Nope", &out), S_FALSE);
    EXPECT_EQ(doc->selectSingleNode("/Result", &out), S_OK);
    EXPECT_EQ(out->nodeName(), "Result");
    // count() is valid XPath but yields a number and not a set of nodes, so there is no list to
    // return and the call throws.
    EXPECT_THROW(doc->selectNodes("count(//Record)"), _com_error);
}

TEST(Selection, NodeListIteratesByIndexNextNodeAndRange) {
    IXMLDOMDocumentPtr doc = Load(kResult);
    IXMLDOMNodeListPtr list = doc->selectNodes("//Record");
    std::vector<std::string> ids;
    for (long i = 0; i < list->length(); ++i)
        ids.push_back(IXMLDOMElementPtr(list->item(i))->getAttribute("F0").ToString().str());
    EXPECT_EQ(ids, (std::vector<std::string>{"2330", "2317", "1101"}));
    ids.clear();
    // nextNode advances a cursor kept in the list and returns a null pointer after the last node,
    // which ends the loop. The cursor then stays at the end until reset.
    while (IXMLDOMNodePtr n = list->nextNode())
        ids.push_back(n->selectSingleNode("@F0")->text().str());
    EXPECT_EQ(ids.size(), 3u);
    list->reset();
    EXPECT_TRUE(list->nextNode());
    int n = 0;
    // One node has just been taken through nextNode, yet the range loop still visits all three, so
    // it does not start from the cursor.
    for (IXMLDOMNodePtr node : list) {
        EXPECT_EQ(node->nodeType(), NODE_ELEMENT);
        ++n;
    }
    EXPECT_EQ(n, 3);
    // An index past the end or below zero gives a null pointer and does not throw.
    EXPECT_EQ(list->item(3), nullptr);
    EXPECT_EQ(list->item(-1), nullptr);
}

TEST(Attributes, GetSetRemoveAndTypedValues) {
    IXMLDOMDocumentPtr doc = Load("<a x='1' empty=''/>");
    IXMLDOMElementPtr a = doc->documentElement();
    ASSERT_TRUE(a);
    // The variant type separates an absent attribute, VT_NULL, from one that is present but empty,
    // VT_BSTR with an empty string.
    EXPECT_EQ(a->getAttribute("x").vt, VT_BSTR);
    EXPECT_EQ(a->getAttribute("x").ToString(), "1");
    EXPECT_EQ(a->getAttribute("missing").vt, VT_NULL);
    EXPECT_EQ(a->getAttribute("empty").vt, VT_BSTR);
    EXPECT_EQ(a->getAttribute("empty").ToString(), "");
    // For a missing attribute the raw form returns S_FALSE and leaves the out string as it was, so
    // a caller can put a default there beforehand.
    CString s = "unchanged";
    EXPECT_EQ(a->getAttribute("missing", &s), S_FALSE);
    EXPECT_EQ(s, "unchanged");

    EXPECT_EQ(a->setAttribute("n", 42), S_OK);
    EXPECT_EQ(a->setAttribute("d", 0.5), S_OK);
    EXPECT_EQ(a->setAttribute("t", CString("it's <&>")), S_OK);
    EXPECT_EQ(a->setAttribute("x", "2"), S_OK);
    // A name with a space is not a valid XML name. The refused call must leave nothing behind,
    // which the serialised text below confirms.
    EXPECT_EQ(a->setAttribute("bad name", 1), E_INVALIDARG);
    // Overwriting x keeps its place, while new attributes follow in the order they were set.
    // Values stand in double quotes, so the apostrophe needs no escape, and > is left as it is.
    EXPECT_EQ(a->xml(), "<a x=\"2\" empty=\"\" n=\"42\" d=\"0.5\" t=\"it's &lt;&amp;>\"/>");

    std::int32_t v = 0;
    EXPECT_EQ(a->getAttribute("n").ToInt32(v), S_OK);
    EXPECT_EQ(v, 42);
    EXPECT_EQ(a->removeAttribute("n"), S_OK);
    // Removing an attribute that is already gone is reported as S_FALSE, not as an error.
    EXPECT_EQ(a->removeAttribute("n"), S_FALSE);
    // Left after the removal of n are x, empty, d and t.
    EXPECT_EQ(a->attributes()->length(), 4);
    EXPECT_EQ(a->attributes()->item(0)->nodeName(), "x");
    EXPECT_EQ(a->attributes()->getNamedItem("t")->text(), "it's <&>");
}

// Text becomes an integer only if the whole of it is a number: blanks around it and a sign are
// accepted, an empty string or trailing letters are a type mismatch. Halves go to the even
// neighbour, so 2.5 gives 2 and 3.5 gives 4. 3000000000 is above 2147483647 and overflows.
TEST(Variants, ConvertAsTheSystemDoes) {
    struct Case {
        const char* text;
        HRESULT hr;
        std::int32_t value;
    } cases[] = {
        {"12", S_OK, 12},       {" -7 ", S_OK, -7},      {"+3", S_OK, 3},
        {"2.5", S_OK, 2},       {"3.5", S_OK, 4},        {"", DISP_E_TYPEMISMATCH, 0},
        {"12x", DISP_E_TYPEMISMATCH, 0}, {"abc", DISP_E_TYPEMISMATCH, 0},
        {"3000000000", DISP_E_OVERFLOW, 0},
    };
    for (const Case& c : cases) {
        std::int32_t v = 0;
        EXPECT_EQ(Variant(c.text).ToInt32(v), c.hr) << c.text;
        // The out value is compared only on success; nothing is required of it after a failed
        // conversion.
        if (c.hr == S_OK) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
    std::int64_t big = 0;
    // Neither NaN nor 1e300 has a 64-bit integer value, so both must be reported as overflow and
    // not cast. -2.5 follows the same rule for halves and becomes -2.
    EXPECT_EQ(Variant(std::nan("")).ToInt64(big), DISP_E_OVERFLOW);
    EXPECT_EQ(Variant(1e300).ToInt64(big), DISP_E_OVERFLOW);
    EXPECT_EQ(Variant(-2.5).ToInt64(big), S_OK);
    EXPECT_EQ(big, -2);
    EXPECT_EQ(Variant(true).ToString(), "True");
    EXPECT_EQ(Variant(12u).ToString(), "12");
    EXPECT_TRUE(Variant::Null().IsNull());
}

TEST(Build, CreateModifySerializeRoundTrip) {
    IXMLDOMDocumentPtr doc = CreateDOMDocument();
    IXMLDOMElementPtr root = doc->createElement("Result");
    // A created node belongs to a document but has no parent until it is inserted.
    EXPECT_EQ(root->parentNode(), nullptr);
    doc->appendChild(root);
    EXPECT_EQ(doc->documentElement(), root);
    // The parent of the root element is the document node itself, not null.
    EXPECT_EQ(root->parentNode(), doc);
    root->setAttribute("Code", 0);
    IXMLDOMElementPtr data = doc->createElement("Data");
    root->appendChild(data);
    // Changes through a handle taken before insertion show in the tree.
    data->setAttribute("Code", 0);
    for (const char* name : {"VDKey", "App", "Exch"}) {
        IXMLDOMElementPtr e = doc->createElement(name);
        // put_text takes plain text, not markup. The characters & < > are stored as they are and
        // escaped only when the tree is written.
        e->put_text(std::string(name) + " & <" + "臺灣>");
        data->appendChild(e);
    }
    // Held because it is used twice: first as the place to insert the comment before, then as the
    // node that gives way to Exch.
    IXMLDOMNodePtr app = data->selectSingleNode("App");
    data->insertBefore(doc->createComment(" c "), app);
    // The sequence ]]> would end a CDATA section early, so the writer splits it into two sections,
    // x]] and >y. Reading them back gives x]]>y again.
    data->appendChild(doc->createCDATASection("x]]>y"));
    IXMLDOMNodePtr removed = data->removeChild(data->selectSingleNode("Exch"));
    EXPECT_EQ(removed->nodeName(), "Exch");
    EXPECT_EQ(removed->parentNode(), nullptr);
    EXPECT_EQ(doc->selectSingleNode("//Exch"), nullptr);  // detached nodes are not found
    // The new node comes first and the one it replaces second. Exch takes the place of App, behind
    // the comment and ahead of the CDATA section.
    data->replaceChild(removed, app);                      // and can be inserted again
    EXPECT_EQ(doc->selectSingleNode("//App"), nullptr);
    EXPECT_TRUE(doc->selectSingleNode("/Result/Data/Exch"));

    const char* expected =
        "<Result Code=\"0\"><Data Code=\"0\"><VDKey>VDKey &amp; &lt;臺灣&gt;</VDKey><!-- c -->"
        "<Exch>Exch &amp; &lt;臺灣&gt;</Exch><![CDATA[x]]]]><![CDATA[>y]]></Data></Result>\r\n";
    EXPECT_EQ(doc->xml(), expected);

    // Loading the output and writing it again must give the same text, so nothing is lost or
    // escaped twice.
    IXMLDOMDocumentPtr again = Load(doc->xml());
    EXPECT_EQ(again->xml(), expected);
    EXPECT_EQ(again->selectSingleNode("//Exch")->text(), "Exch & <臺灣>");
    // The text of an element joins that of its descendants in document order. The comment between
    // VDKey and Exch adds nothing to it.
    EXPECT_EQ(again->selectSingleNode("/Result/Data")->text(), "VDKey & <臺灣>Exch & <臺灣>x]]>y");

    // Navigation skips the detached store.
    EXPECT_EQ(doc->childNodes()->length(), 1);
    // App has been replaced and is detached by now; it must not turn up as a child of the document
    // or as a sibling of the root.
    EXPECT_EQ(doc->lastChild(), root);
    EXPECT_EQ(root->nextSibling(), nullptr);
    EXPECT_EQ(data->firstChild()->nodeName(), "VDKey");
    EXPECT_EQ(data->firstChild()->nextSibling()->nodeType(), NODE_COMMENT);
    EXPECT_EQ(data->lastChild()->nodeType(), NODE_CDATA_SECTION);
    EXPECT_EQ(data->lastChild()->ownerDocument(), doc);
}

// Each refused change goes through the throwing or the raw form, and the tree is compared once
// after them all, so a change that was half carried out would show there.
TEST(Build, RefusedChangesThrowOrReportAndLeaveTheTreeAlone) {
    IXMLDOMDocumentPtr doc = Load("<a><b><c/></b></a>");
    IXMLDOMNodePtr a = doc->documentElement();
    IXMLDOMNodePtr b = doc->selectSingleNode("//b");
    IXMLDOMNodePtr c = doc->selectSingleNode("//c");
    EXPECT_THROW(c->appendChild(a), _com_error);      // into its own descendant
    EXPECT_THROW(doc->appendChild(doc->createElement("z")), _com_error);  // second root
    EXPECT_THROW(doc->createElement("1bad"), _com_error);
    EXPECT_THROW(a->removeChild(c), _com_error);      // not a child of a
    IXMLDOMNodePtr out;
    // The raw form gives different codes for different refusals: E_INVALIDARG when the node is not
    // a child of this parent, E_FAIL when text is put directly under the document.
    EXPECT_EQ(a->removeChild(c, &out), E_INVALIDARG);
    EXPECT_EQ(doc->appendChild(doc->createTextNode("t"), &out), E_FAIL);
    EXPECT_EQ(doc->xml(), "<a><b><c/></b></a>\r\n");
    // Replacing the document element works.
    EXPECT_EQ(doc->putref_documentElement(doc->createElement("n")), S_OK);
    EXPECT_EQ(doc->xml(), "<n/>\r\n");
    // The handles a and b still name the old nodes, and their parent link has survived the
    // replacement.
    EXPECT_EQ(b->parentNode(), a);  // the old subtree is intact, detached
}

TEST(Build, NullPointersThrowComErrors) {
    IXMLDOMNodePtr none;
    EXPECT_TRUE(none == nullptr);
    EXPECT_TRUE(!none);
    // Using a null pointer raises a _com_error with E_POINTER and does not crash, so one handler
    // can deal with it and with failed calls alike.
    try {
        none->text();
        FAIL();
    } catch (const _com_error& e) {
        EXPECT_EQ(e.Error(), E_POINTER);
    }
    // Converting a null pointer to another interface type gives a null pointer; the throw comes
    // only when it is used.
    IXMLDOMElementPtr el = none;
    EXPECT_THROW(el->getAttribute("x"), _com_error);
    IXMLDOMDocumentPtr doc = Load("<a>t</a>");
    // QueryInterface: a text node is no element.
    EXPECT_FALSE(IXMLDOMElementPtr(doc->documentElement()->firstChild()));
    // The same text node converts to the text interface, so the conversion depends on the kind of
    // node and yields null where it does not fit.
    EXPECT_TRUE(IXMLDOMTextPtr(doc->documentElement()->firstChild()));
    EXPECT_EQ(IXMLDOMTextPtr(doc->documentElement()->firstChild())->data(), "t");
}

TEST(Build, CloneAndCopyBetweenDocuments) {
    IXMLDOMDocumentPtr a = Load("<a><x k='1'><y/></x></a>");
    IXMLDOMDocumentPtr b = Load("<b/>");
    IXMLDOMNodePtr x = a->selectSingleNode("//x");
    // A shallow clone keeps the attributes but leaves out the children, here the y element.
    IXMLDOMNodePtr shallow = x->cloneNode(false);
    EXPECT_EQ(shallow->xml(), "<x k=\"1\"/>");
    // Appending a node of another document moves it: x disappears from a, and the node returned
    // belongs to b.
    IXMLDOMNodePtr copy = b->documentElement()->appendChild(x);
    EXPECT_EQ(b->xml(), "<b><x k=\"1\"><y/></x></b>\r\n");
    EXPECT_EQ(a->xml(), "<a/>\r\n");
    EXPECT_EQ(copy->ownerDocument(), b);
    // Cloning the document with its contents gives equal text but a document of its own, so the
    // two pointers differ.
    IXMLDOMDocumentPtr c = b->cloneNode(true);
    EXPECT_EQ(c->xml(), b->xml());
    EXPECT_NE(c, b);
}

// Loading again replaces the tree of the document, but a handle into the old tree keeps that tree
// alive. Its owner is then no longer this document.
TEST(Load, ReloadKeepsOldHandlesUsable) {
    IXMLDOMDocumentPtr doc = Load("<a><b>old</b></a>");
    IXMLDOMNodePtr b = doc->selectSingleNode("//b");
    ASSERT_EQ(doc->loadXML("<c/>"), VARIANT_TRUE);
    EXPECT_EQ(b->text(), "old");
    EXPECT_EQ(doc->documentElement()->nodeName(), "c");
    EXPECT_NE(b->ownerDocument(), doc);
}

// Lines are counted from 1, and the line is where the error was noticed, not where the faulty
// element began.
struct ParseCase {
    const char* text;
    HRESULT code;
    long line;
};

class ParseErrors : public ::testing::TestWithParam<ParseCase> {};

// Besides code and line, the reason must be filled in and end with a line break, and a failed load
// must leave the document without a root element.
TEST_P(ParseErrors, AreReportedWithReasonAndLine) {
    const ParseCase& c = GetParam();
    IXMLDOMDocumentPtr doc = CreateDOMDocument();
    EXPECT_EQ(doc->loadXML(c.text), VARIANT_FALSE);
    IXMLDOMParseErrorPtr e = doc->parseError();
    EXPECT_EQ(e->errorCode(), c.code) << c.text;
    EXPECT_FALSE(e->reason().IsEmpty());
    EXPECT_EQ(e->reason().Right(2), "\r\n");
    EXPECT_EQ(e->line(), c.line) << c.text << " " << e->reason().GetString();
    EXPECT_EQ(doc->documentElement(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ParseErrors,
    ::testing::Values(ParseCase{"", XML_E_MISSINGROOT, 1},
                      ParseCase{"<?xml version='1.0'?>\n", XML_E_MISSINGROOT, 2},
                      ParseCase{"<a>\n<b>\n</a>", XML_E_ENDTAGMISMATCH, 3},
                      ParseCase{"<a/>\n<b/>", XML_E_MULTIPLEROOTS, 2},
                      ParseCase{"text<a/>", XML_E_SYNTAX, 1},
                      ParseCase{"<a x='1></a>", XML_E_SYNTAX, 1},
                      ParseCase{"<a>\xB0\xAA</a>", XML_E_INVALIDCHAR, 1},
                      // Characters no document may hold, as themselves or by reference.
                      ParseCase{"<a>\x01</a>", XML_E_INVALIDCHAR, 1},
                      ParseCase{"<a>&#1;</a>", XML_E_INVALIDCHAR, 1},
                      ParseCase{"<a>\n<b v='&#x1D;'/></a>", XML_E_INVALIDCHAR, 2},
                      ParseCase{"<a>&#xD800;</a>", XML_E_INVALIDCHAR, 1},
                      ParseCase{"<a>&#1114112;</a>", XML_E_INVALIDCHAR, 1},
                      ParseCase{"<a>&#3600899999999999999999999999999999999999999;</a>", XML_E_INVALIDCHAR, 1}));

TEST(Load, SuccessClearsTheError) {
    IXMLDOMDocumentPtr doc = CreateDOMDocument();
    // The document has to hold an error first, or the checks after the good load would prove
    // nothing.
    EXPECT_EQ(doc->loadXML("<a"), VARIANT_FALSE);
    EXPECT_NE(doc->parseError()->errorCode(), 0);
    EXPECT_EQ(doc->loadXML("<a/>"), VARIANT_TRUE);
    EXPECT_EQ(doc->parseError()->errorCode(), 0);
    EXPECT_EQ(doc->parseError()->reason(), "");
}

TEST(Load, Big5FileByDeclaredEncoding) {
    IXMLDOMDocumentPtr doc = CreateDOMDocument();
    ASSERT_EQ(doc->load(Fixture("big5.xml")), VARIANT_TRUE) << doc->parseError()->reason().GetString();
    IXMLDOMElementPtr ex = doc->selectSingleNode("/Result/Exchange");
    EXPECT_EQ(ex->getAttribute("Name").ToString(), "臺灣證券交易所");
    IXMLDOMNodeListPtr types = doc->selectNodes("//Result/Exchange/Type");
    ASSERT_EQ(types->length(), 2);
    // The blanks around the value are part of the attribute and are not trimmed.
    EXPECT_EQ(IXMLDOMElementPtr(types->item(1))->getAttribute("ID").ToString(), " 2 ");
    EXPECT_EQ(doc->url(), Fixture("big5.xml").c_str());
    // The xml text is Unicode and leaves the encoding out; save writes big5 again.
    EXPECT_EQ(doc->xml().Left(22), "<?xml version=\"1.0\"?>\r");
    std::string bytes = doc->saveToBytes();
    EXPECT_NE(bytes.find("encoding=\"big5\""), std::string::npos);
    // The name is looked for as Big5 bytes, which shows that the text was really converted and not
    // just labelled by the declaration.
    EXPECT_NE(bytes.find(win32::FromUtf8("臺灣證券交易所", CP_BIG5)), std::string::npos);
}

TEST(Load, Gb2312FileAndBytesBuffer) {
    IXMLDOMDocumentPtr doc = CreateDOMDocument();
    ASSERT_EQ(doc->load(Fixture("gb2312.xml")), VARIANT_TRUE);
    EXPECT_EQ(doc->documentElement()->getAttribute("n").ToString(), "上海证券交易所");
    // The test source is UTF-8, so the value is converted to Big5 to make the bytes match the
    // declared encoding.
    std::string wire = "<?xml version='1.0' encoding='big5'?><r v='" + win32::FromUtf8("證券", CP_BIG5) + "'/>";
    ASSERT_EQ(doc->loadBytes(wire), VARIANT_TRUE);
    EXPECT_EQ(doc->documentElement()->getAttribute("v").ToString(), "證券");
    // Without a declaration the encoding comes from the byte order mark, which must not end up as
    // part of the document.
    std::string bom = "\xEF\xBB\xBF<r>é</r>";
    ASSERT_EQ(doc->loadBytes(bom), VARIANT_TRUE);
    EXPECT_EQ(doc->documentElement()->text(), "é");
    // The length is given because the text holds zero bytes: two for the byte order mark and two
    // for each of the four characters, 10 in all. Without it the string would end at the first
    // zero.
    std::string utf16 = std::string("\xFF\xFE<\0r\0/\0>\0", 10);
    ASSERT_EQ(doc->loadBytes(utf16), VARIANT_TRUE);
    EXPECT_EQ(doc->documentElement()->nodeName(), "r");
    // An unknown encoding name fails with its own code and does not fall back to a default.
    EXPECT_EQ(doc->loadBytes("<?xml version='1.0' encoding='klingon'?><r/>"), VARIANT_FALSE);
    EXPECT_EQ(doc->parseError()->errorCode(), XML_E_BADENCODING);
}

// Characters below 0x80, among them the tab and the tilde, must come through both code pages
// unchanged.
TEST(Load, PlainAsciiInTheEditionsCodePages) {
    IXMLDOMDocumentPtr doc = CreateDOMDocument();
    for (const char* encoding : {"big5", "gb2312"}) {
        std::string bytes = std::string("<?xml version='1.0' encoding='") + encoding +
                            "' ?>\r\n<Config><Qvs Name='Sim &amp; Co' IP='127.0.0.1:80'>a\tb~</Qvs></Config>";
        ASSERT_EQ(doc->loadBytes(bytes), VARIANT_TRUE) << encoding;
        IXMLDOMElementPtr qvs = doc->documentElement()->firstChild();
        EXPECT_EQ(qvs->getAttribute("Name").ToString(), "Sim & Co") << encoding;
        EXPECT_EQ(qvs->text(), "a\tb~") << encoding;
    }
}

TEST(Load, MissingAndMalformedFiles) {
    IXMLDOMDocumentPtr doc = CreateDOMDocument();
    EXPECT_EQ(doc->load(Fixture("none.xml")), VARIANT_FALSE);
    EXPECT_EQ(doc->parseError()->errorCode(), XML_E_NOT_FOUND);
    EXPECT_EQ(doc->load(Fixture("malformed.xml")), VARIANT_FALSE);
    EXPECT_EQ(doc->parseError()->errorCode(), XML_E_ENDTAGMISMATCH);
    EXPECT_EQ(doc->parseError()->line(), 4);
    // Besides the position, the error keeps the text of the offending source line and the path of
    // the file, so a message can show both.
    EXPECT_EQ(doc->parseError()->srcText(), "</a>");
    EXPECT_EQ(doc->parseError()->url(), Fixture("malformed.xml").c_str());
}

TEST(Save, WritesDeclaredEncodingWithReferencesForMissingCharacters) {
    sorvik::test::TempHome home;
    IXMLDOMDocumentPtr doc = Load("<?xml version=\"1.0\" encoding=\"big5\"?><a t=\"證\">上海证券 €</a>");
    std::string path = home.str() + "/out.xml";
    ASSERT_EQ(doc->save(path), S_OK);
    std::string bytes = ReadFile(path);
    // 证 (simplified) is not in Big5: written as a character reference.
    EXPECT_NE(bytes.find("&#x8BC1;"), std::string::npos);
    // The reader resolves the reference, so the text comes back whole although the code page of
    // the file lacks one of its characters.
    IXMLDOMDocumentPtr back = CreateDOMDocument();
    ASSERT_EQ(back->load(path), VARIANT_TRUE);
    EXPECT_EQ(back->documentElement()->text(), "上海证券 €");
    EXPECT_EQ(back->documentElement()->getAttribute("t").ToString(), "證");
}

TEST(Save, DeclarationMadeByCreateProcessingInstructionSetsTheEncoding) {
    sorvik::test::TempHome home;
    IXMLDOMDocumentPtr doc = CreateDOMDocument();
    IXMLDOMProcessingInstructionPtr pi = doc->createProcessingInstruction("xml", "version='1.0' encoding='big5'");
    ASSERT_TRUE(pi);
    EXPECT_EQ(pi->nodeName(), "xml");
    EXPECT_EQ(pi->nodeType(), NODE_PROCESSING_INSTRUCTION);
    // The declaration is parsed and written anew, which is why the single quotes come back as
    // double quotes.
    EXPECT_EQ(pi->data(), "version=\"1.0\" encoding=\"big5\"");
    doc->appendChild(pi);
    IXMLDOMElementPtr root = doc->createElement("Root");
    root->setAttribute("Name", "證券");
    doc->appendChild(root);
    EXPECT_EQ(doc->firstChild(), pi);
    // The xml property leaves the encoding out; the file is written in it.
    EXPECT_EQ(doc->xml(), "<?xml version=\"1.0\"?>\r\n<Root Name=\"證券\"/>\r\n");
    std::string path = home.str() + "/decl.xml";
    ASSERT_EQ(doc->save(path), S_OK);
    EXPECT_EQ(ReadFile(path), "<?xml version=\"1.0\" encoding=\"big5\"?>\r\n<Root Name=\"" +
                                  win32::FromUtf8("證券", CP_BIG5) + "\"/>\r\n");

    // One declaration, and only as the first node.
    IXMLDOMNodePtr out;
    // The document has a declaration already, so a second one is refused.
    EXPECT_EQ(doc->appendChild(doc->createProcessingInstruction("xml", "version='1.0'"), &out), E_FAIL);
    IXMLDOMDocumentPtr late = Load("<a/>");
    IXMLDOMNodePtr decl = late->createProcessingInstruction("xml", "version='1.0' encoding='gb2312'");
    // Appending would put the declaration behind the root element, where XML does not allow it.
    // The refused node stays usable and is accepted when inserted before the root.
    EXPECT_EQ(late->appendChild(decl, &out), E_FAIL);
    EXPECT_EQ(late->insertBefore(decl, late->documentElement(), &out), S_OK);
    EXPECT_EQ(late->firstChild()->nodeName(), "xml");
    // Its text can be changed as a whole, and must stay a declaration.
    IXMLDOMProcessingInstructionPtr first(late->firstChild());
    ASSERT_TRUE(first);
    first->Putdata("version='1.0' encoding='big5'");
    EXPECT_EQ(first->nodeValue().ToString(), "version=\"1.0\" encoding=\"big5\"");
    // The text has no version and an unfinished encoding, so it is refused here by code, and the
    // same kind of fault makes createProcessingInstruction throw.
    EXPECT_EQ(first->put_data("encoding="), E_INVALIDARG);
    EXPECT_THROW(late->createProcessingInstruction("xml", "version="), _com_error);
    // Removed, copied and put back like any other node.
    IXMLDOMNodePtr copy = first->cloneNode(false);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->parentNode(), nullptr);
    IXMLDOMNodePtr gone = late->removeChild(first);
    EXPECT_EQ(gone->parentNode(), nullptr);
    EXPECT_EQ(late->childNodes()->length(), 1);
    EXPECT_EQ(late->xml(), "<a/>\r\n");
    EXPECT_EQ(late->insertBefore(copy, late->documentElement(), &out), S_OK);
    EXPECT_EQ(late->xml(), "<?xml version=\"1.0\"?>\r\n<a/>\r\n");
    EXPECT_EQ(late->lastChild()->nodeName(), "a");
}

TEST(Save, FailedSaveKeepsTheOldFile) {
    sorvik::test::TempHome home;
    std::string path = home.str() + "/keep.xml";
    ASSERT_TRUE(win32::AtomicSave(path, "<old/>"));
    // The hook answers false for the step named rename, which makes the save fail just before the
    // new contents would take the place of the old.
    win32::SetAtomicSaveHook([](const char* step) { return std::string(step) != "rename"; });
    HRESULT hr = Load("<new/>")->save(path);
    // Removed straight after the save, so that the next save in this test, and the tests after it,
    // run without the forced failure.
    win32::SetAtomicSaveHook(nullptr);
    EXPECT_EQ(hr, E_FAIL);
    EXPECT_EQ(ReadFile(path), "<old/>");
    // The missing folders are not created; the save reports a failure.
    EXPECT_EQ(Load("<n/>")->save(home.str() + "/no/such/folder/x.xml"), E_FAIL);
}

TEST(Save, CharacterWithoutAPlaceForAReferenceFailsAndKeepsTheOldFile) {
    // 证 (U+8BC1) is not in Big5; XML allows a character reference for it only
    // in text and attribute values.
    struct Case {
        const char* body;
        bool saved;
    };
    // The first two cases can be written with a reference. In CDATA, a comment, a processing
    // instruction or a name the characters &#x8BC1; would be read as plain text or be malformed,
    // so the save must fail there.
    const Case cases[] = {
        {"<a>证</a>", true},
        {"<a t=\"证\"/>", true},
        {"<a><![CDATA[证]]></a>", false},
        {"<a><!--证--></a>", false},
        {"<a><?pi 证?></a>", false},
        {"<证/>", false},
        {"<a 证=\"1\"/>", false},
    };
    sorvik::test::TempHome home;
    const std::string path = home.str() + "/keep.xml";
    for (const Case& c : cases) {
        // Written afresh for every case, because the cases that succeed overwrite it and a later
        // check expects the old contents.
        ASSERT_TRUE(win32::AtomicSave(path, "<old/>"));
        IXMLDOMDocumentPtr doc = Load((std::string("<?xml version=\"1.0\" encoding=\"big5\"?>") + c.body).c_str());
        HRESULT hr = doc->save(path);
        if (c.saved) {
            EXPECT_EQ(hr, S_OK) << c.body;
            IXMLDOMDocumentPtr back = CreateDOMDocument();
            EXPECT_EQ(back->load(path), VARIANT_TRUE) << c.body;
            // Reading the file back has to give the character itself, not the text of its
            // reference.
            EXPECT_NE(back->xml().Find("证"), -1) << c.body;
        } else {
            // This failure has a code of its own, apart from E_FAIL, and saveError names the
            // character by its code point. Making the bytes in memory fails in the same way and
            // gives an empty string.
            EXPECT_EQ(hr, kSaveNotRepresentable) << c.body;
            EXPECT_EQ(ReadFile(path), "<old/>") << c.body;
            EXPECT_NE(doc->saveError().Find("U+8BC1"), -1) << doc->saveError().GetString();
            EXPECT_EQ(doc->saveToBytes(), "") << c.body;
        }
    }
    // In UTF-8 everything can be written.
    EXPECT_EQ(Load("<a><![CDATA[证]]></a>")->save(path), S_OK);
}

TEST(Whitespace, DroppedUnlessPreserved) {
    const char* text = "<a>\n  <b> x </b>\n</a>";
    IXMLDOMDocumentPtr doc = Load(text);
    // The runs of white space around b are dropped, which leaves one child. The blanks in " x "
    // stay because that text is not white space alone.
    EXPECT_EQ(doc->documentElement()->childNodes()->length(), 1);
    EXPECT_EQ(doc->selectSingleNode("//b")->text(), " x ");
    IXMLDOMDocumentPtr keep = CreateDOMDocument();
    // Has to be set before the load, since the white space is dropped while reading. The three
    // children are then the text before b, b itself and the text after it.
    keep->put_preserveWhiteSpace(VARIANT_TRUE);
    ASSERT_EQ(keep->loadXML(text), VARIANT_TRUE);
    EXPECT_EQ(keep->documentElement()->childNodes()->length(), 3);
}

TEST(Escape, ReplacesTheFiveCharactersAmpersandFirst) {
    // The order matters: if the ampersand were replaced after the others, the &lt; made from <
    // would become &amp;lt;.
    EXPECT_EQ(XmlEscape("a&b<c"), "a&amp;b&lt;c");
    EXPECT_EQ(XmlEscape("abc"), "abc");
    EXPECT_EQ(XmlEscape("'\">"), "&apos;&quot;&gt;");
}

// What is escaped into an attribute reads back as it was: white space kept by
// references, control characters (which no document can hold) left out so
// that the document still reads.
TEST(Escape, AttributeValuesReadBackAndTheDocumentStaysReadable) {
    // Each value is paired with what must be read back. Only the last pair differs: \x01 and \x1d
    // are dropped, while \x7f is a character XML 1.0 allows and stays.
    const struct {
        const char* value;
        const char* read;
    } cases[] = {
        {"tab\there", "tab\there"},
        {"two\r\nlines\n", "two\r\nlines\n"},
        {"ctl\x01\x1d\x7f", "ctl\x7f"},
    };
    for (const auto& c : cases) {
        // A parser turns raw tabs and line breaks in an attribute into spaces, so they survive
        // only as references. The value also stands as element text, where it only has to leave
        // the document readable.
        const std::string text = "<a v='" + XmlEscape(c.value) + "'>" + XmlEscape(c.value) + "</a>";
        IXMLDOMDocumentPtr doc;
        ASSERT_EQ(doc.CreateInstance(CLSID_DOMDocument30), S_OK);
        ASSERT_EQ(doc->loadXML(text.c_str()), VARIANT_TRUE) << c.value;
        EXPECT_EQ(doc->documentElement()->getAttribute("v").ToString().str(), c.read) << c.value;
    }
}

TEST(Documents, CreateInstanceAcceptsKnownClassesOnly) {
    IXMLDOMDocumentPtr doc;
    EXPECT_EQ(doc.CreateInstance("Msxml2.DOMDocument.3.0"), S_OK);
    EXPECT_TRUE(doc);
    EXPECT_EQ(doc.CreateInstance("Some.Other"), REGDB_E_CLASSNOTREG);
    // A failed CreateInstance also clears the pointer, so the document created before it is no
    // longer reachable through doc.
    EXPECT_FALSE(doc);
    EXPECT_EQ(CreateDOMDocument()->setProperty("SelectionLanguage", "XPath"), S_OK);
}

TEST(Idioms, CodeWrittenForComSmartPointersCompilesAndBehaves) {
    MSXML2::IXMLDOMDocumentPtr doc;
    ASSERT_EQ(doc.CreateInstance(MSXML2::CLSID_DOMDocument30), S_OK);
    doc->put_async(VARIANT_FALSE);
    doc->put_validateOnParse(VARIANT_FALSE);
    ASSERT_EQ(doc->loadXML("<Mode Version='111'><Data/></Mode>"), VARIANT_TRUE);
    MSXML2::IXMLDOMNodeListPtr nodes = doc->selectNodes("/Mode");
    // The node list hands out plain nodes, and the assignment converts to the element interface.
    // It would give null for another kind of node, hence the check that follows.
    MSXML2::IXMLDOMElementPtr el = nodes->Getitem(0);
    ASSERT_FALSE(el == NULL);
    EXPECT_TRUE(el != NULL);
    MSXML2::_variant_t v = el->getAttribute("Version");
    ASSERT_EQ(v.vt, MSXML2::VT_BSTR);
    // With a single argument the variant is converted in place: v itself becomes an integer, and
    // ToString then writes it as text again.
    EXPECT_EQ(v.ChangeType(MSXML2::VT_I4), S_OK);
    EXPECT_EQ(v.ToString(), "111");
    CString xml;
    EXPECT_EQ(el->get_xml(&xml), S_OK);
    EXPECT_EQ(xml, el->Getxml());
    // Assigning NULL or calling Release empties this handle only. The document still holds the
    // nodes, so the selection after it works.
    el = NULL;
    EXPECT_TRUE(el == nullptr);
    MSXML2::IXMLDOMNodePtr data = doc->selectSingleNode("//Data");
    data.Release();
    EXPECT_FALSE(data);
    EXPECT_THROW(_com_issue_error(E_FAIL), _com_error);
}
