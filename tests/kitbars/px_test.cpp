// Property exchange over XML: every PX_ kind written and read back in compact
// and normal mode, defaults, enumerated sections, files with an encoding, and
// run-time classes by name.
#include "kit/xtppropexchange.h"
#include "test_home.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

struct Values {
    BOOL b = FALSE;
    bool b2 = false;
    BYTE by = 0;
    short sh = 0;
    USHORT us = 0;
    int i = 0;
    long l = 0;
    DWORD dw = 0;
    UINT ui = 0;
    float f = 0;
    double d = 0;
    CString s;
    POINT pt{};
    SIZE sz{};
    RECT rc{};
    COleDateTime dt;
    int e = 0;
};

void ExchangeAll(CXTPPropExchange* px, Values& v) {
    PX_Bool(px, "Bool", v.b, FALSE);
    PX_Bool(px, "Bool2", v.b2, false);
    PX_Byte(px, "Byte", v.by, 0);
    PX_Short(px, "Short", v.sh, 0);
    PX_UShort(px, "UShort", v.us, 0);
    PX_Int(px, "Int", v.i, 0);
    PX_Long(px, "Long", v.l, 0);
    PX_DWord(px, "DWord", v.dw, 0);
    PX_UInt(px, "UInt", v.ui, 0);
    PX_Float(px, "Float", v.f, 0);
    PX_Double(px, "Double", v.d, 0);
    PX_String(px, "String", v.s, "");
    PX_Point(px, "Point", v.pt, POINT{-1, -1});
    PX_Size(px, "Size", v.sz, SIZE{0, 0});
    PX_Rect(px, "Rect", v.rc, RECT{0, 0, 0, 0});
    PX_DateTime(px, "Time", v.dt);
    PX_Enum(px, "Enum", v.e, 0);
}

Values Sample() {
    Values v;
    v.b = TRUE;
    v.b2 = true;
    v.by = 200;
    v.sh = -1234;
    v.us = 65000;
    v.i = -2147483647 - 1;
    v.l = 123456789;
    v.dw = 0xFFFFFFFFu;
    v.ui = 4000000000u;
    v.f = 1.5f;
    v.d = 0.1 + 0.2;
    v.s = "A & <b> \"q\" 國";
    v.pt = POINT{508, 3};
    v.sz = SIZE{16, -15};
    v.rc = RECT{-1, 2, 300, 400};
    v.dt = COleDateTime(2024, 2, 29, 23, 59, 58);
    v.e = 5;
    return v;
}

void ExpectSame(const Values& a, const Values& b) {
    EXPECT_EQ(a.b, b.b);
    EXPECT_EQ(a.b2, b.b2);
    EXPECT_EQ(a.by, b.by);
    EXPECT_EQ(a.sh, b.sh);
    EXPECT_EQ(a.us, b.us);
    EXPECT_EQ(a.i, b.i);
    EXPECT_EQ(a.l, b.l);
    EXPECT_EQ(a.dw, b.dw);
    EXPECT_EQ(a.ui, b.ui);
    EXPECT_EQ(a.f, b.f);
    EXPECT_EQ(a.d, b.d);
    EXPECT_EQ(a.s, b.s);
    EXPECT_EQ(a.pt.x, b.pt.x);
    EXPECT_EQ(a.pt.y, b.pt.y);
    EXPECT_EQ(a.sz.cx, b.sz.cx);
    EXPECT_EQ(a.sz.cy, b.sz.cy);
    EXPECT_EQ(a.rc.left, b.rc.left);
    EXPECT_EQ(a.rc.bottom, b.rc.bottom);
    EXPECT_EQ(a.dt.GetStatus(), b.dt.GetStatus());
    EXPECT_EQ(a.dt.GetSecond(), b.dt.GetSecond());
    EXPECT_EQ(a.dt.GetDay(), b.dt.GetDay());
    EXPECT_EQ(a.e, b.e);
}

} // namespace

class PropExchangeModes : public ::testing::TestWithParam<bool> {};

TEST_P(PropExchangeModes, EveryKindRoundTripsThroughXmlText) {
    const bool compact = GetParam();
    Values in = Sample();
    CXTPPropExchangeXMLNode store(FALSE, nullptr, "Root");
    store.SetCompactMode(compact);
    {
        CXTPPropExchangeSection sec(store.GetSection("Values"));
        ExchangeAll(&sec, in);
    }
    CString xml = store.GetXML(TRUE);
    // Compact mode keeps values as attributes, normal mode as child elements.
    if (compact) {
        EXPECT_NE(xml.Find("Int=\"-2147483648\""), -1) << xml.GetString();
        EXPECT_NE(xml.Find("Point=\"508, 3\""), -1) << xml.GetString();
    } else {
        EXPECT_NE(xml.Find("<Int>-2147483648</Int>"), -1) << xml.GetString();
        EXPECT_NE(xml.Find("<Time>2024-02-29 23:59:58</Time>"), -1) << xml.GetString();
    }

    CXTPPropExchangeXMLNode load(TRUE, nullptr, "Root");
    ASSERT_TRUE(load.LoadFromString(xml));
    load.SetCompactMode(compact);
    Values out;
    CXTPPropExchangeSection sec(load.GetSection("Values"));
    ExchangeAll(&sec, out);
    ExpectSame(in, out);

    // Either mode reads what the other wrote.
    CXTPPropExchangeXMLNode other(TRUE, nullptr, "Root");
    ASSERT_TRUE(other.LoadFromString(xml));
    other.SetCompactMode(!compact);
    Values out2;
    CXTPPropExchangeSection sec2(other.GetSection("Values"));
    ExchangeAll(&sec2, out2);
    ExpectSame(in, out2);
}

INSTANTIATE_TEST_SUITE_P(CompactAndNormal, PropExchangeModes, ::testing::Values(true, false));

TEST(PropExchange, DefaultsAreSkippedOnSaveAndGivenOnLoad) {
    CXTPPropExchangeXMLNode store(FALSE, nullptr, "Root");
    store.SetCompactMode(TRUE);
    DWORD initDoc = static_cast<DWORD>(-1);
    CString empty;
    POINT none{-1, -1};
    PX_DWord(&store, "InitDoc", initDoc, static_cast<DWORD>(-1));
    PX_String(&store, "Tips", empty, "");
    PX_Point(&store, "QueryView", none, POINT{-1, -1});
    EXPECT_TRUE(store.IsSectionEmpty());
    store.UseDefaultOnSave(FALSE);
    PX_DWord(&store, "InitDoc", initDoc, static_cast<DWORD>(-1));
    EXPECT_NE(store.GetXML().Find("InitDoc=\"4294967295\""), -1);

    CXTPPropExchangeXMLNode load(TRUE, nullptr, "Root");
    ASSERT_TRUE(load.LoadFromString("<Root Bad=\"x1\" Hex=\"0x1F\" Yes=\"true\"/>"));
    load.SetCompactMode(TRUE);
    int bad = 7;
    EXPECT_FALSE(PX_Int(&load, "Bad", bad, 42));
    EXPECT_EQ(bad, 42);  // unreadable text counts as absent
    int missing = 7;
    EXPECT_FALSE(PX_Int(&load, "Missing", missing));
    EXPECT_EQ(missing, 7);  // no default: left alone
    DWORD hex = 0;
    EXPECT_TRUE(PX_DWord(&load, "Hex", hex, 0));
    EXPECT_EQ(hex, 0x1Fu);
    BOOL yes = FALSE;
    EXPECT_TRUE(PX_Bool(&load, "Yes", yes, FALSE));
    EXPECT_TRUE(yes);
}

TEST(PropExchange, EnumeratedSectionsInDocumentOrder) {
    const char* text =
        "<VexoConfig ColorBase=\"1\">"
        "<GroupDoc ID=\"500\" Description=\"Stocks\"><View-0 Class=\"CQueryView\"/></GroupDoc>"
        "<Other/>"
        "<GroupDoc ID=\"508\" Description=\"Home\" QueryView=\"508, 2\"/>"
        "</VexoConfig>";
    CXTPPropExchangeXMLNode px(TRUE, nullptr, "VexoConfig");
    ASSERT_TRUE(px.LoadFromString(text));
    std::vector<DWORD> ids;
    std::vector<CString> views;
    CXTPPropExchangeEnumeratorPtr groups(px.GetEnumerator("GroupDoc"));
    POSITION pos = groups->GetPosition();
    while (pos) {
        CXTPPropExchangeSection group(groups->GetNext(pos));
        DWORD id = 0;
        PX_DWord(&group, "ID", id, 0);
        ids.push_back(id);
        CString cls;
        CXTPPropExchangeSection view(group->GetSection("View-0"));
        PX_String(&view, "Class", cls, "");
        views.push_back(cls);
        POINT q{-1, -1};
        PX_Point(&group, "QueryView", q, POINT{-1, -1});
        if (id == 508) {
            EXPECT_EQ(q.y, 2);
        }
    }
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_EQ(ids[0], 500u);
    EXPECT_EQ(ids[1], 508u);
    EXPECT_EQ(views[0], "CQueryView");
    EXPECT_EQ(views[1], "");

    // Storing through an enumerator replaces the sections of that name.
    px.SetLoading(FALSE);
    CXTPPropExchangeEnumeratorPtr out(px.GetEnumerator("GroupDoc"));
    pos = out->GetPosition(1);
    CXTPPropExchangeSection only(out->GetNext(pos));
    DWORD id = 501;
    PX_DWord(&only, "ID", id, 0);
    EXPECT_EQ(pos, nullptr);
    CString xml = px.GetXML();
    EXPECT_EQ(xml.Find("508"), -1) << xml.GetString();
    EXPECT_NE(xml.Find("<GroupDoc ID=\"501\"/>"), -1) << xml.GetString();
    EXPECT_NE(xml.Find("<Other/>"), -1);
}

TEST(PropExchange, FilesKeepTheirEncodingAndRootName) {
    sorvik::test::TempHome home;
    std::string path = home.str() + "/uid.xml";
    {
        CXTPPropExchangeXMLNode px(FALSE, nullptr, "TSUID");
        px.SetCompactMode(TRUE);
        CString uid = "A123", disp = "顯示";
        PX_String(&px, "UID", uid);
        PX_String(&px, "DispUID", disp);
        CXTPPropExchangeSection assoc(px.GetSection("Assoc"));
        PX_String(&assoc, "UID", uid);
        px.SetEncoding("big5");
        ASSERT_EQ(px.SaveToFile(path.c_str()), S_OK);
    }
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    std::string bytes = ss.str();
    EXPECT_NE(bytes.find("encoding=\"big5\""), std::string::npos);
    EXPECT_EQ(bytes.find("顯示"), std::string::npos);  // not UTF-8 in the file
    EXPECT_NE(bytes.find("\xC5\xE3\xA5\xDC"), std::string::npos);  // Big5 bytes of the text

    CXTPPropExchangeXMLNode back(TRUE, nullptr, "TSUID");
    ASSERT_TRUE(back.LoadFromFile(path.c_str()));
    back.SetCompactMode(TRUE);
    CString disp;
    PX_String(&back, "DispUID", disp);
    EXPECT_EQ(disp, "顯示");

    CXTPPropExchangeXMLNode wrongRoot(TRUE, nullptr, "Other");
    EXPECT_FALSE(wrongRoot.LoadFromFile(path.c_str()));
    EXPECT_FALSE(wrongRoot.LoadFromFile((home.str() + "/missing.xml").c_str()));
    EXPECT_FALSE(wrongRoot.LoadFromString("<Other><unclosed></Other>"));
}

TEST(PropExchange, RuntimeClassesByName) {
    EXPECT_EQ(CXTPPropExchange::FindRuntimeClass("CXTPPropExchangeXMLNode"), RUNTIME_CLASS(CXTPPropExchangeXMLNode));
    EXPECT_EQ(CXTPPropExchange::FindRuntimeClass("NoSuchClass"), nullptr);
    CXTPPropExchangeXMLNode store(FALSE, nullptr, "Root");
    store.SetCompactMode(TRUE);
    CRuntimeClass* cls = RUNTIME_CLASS(CXTPPropExchangeXMLNode);
    EXPECT_TRUE(store.ExchangeRuntimeClass("Class", cls, nullptr));
    CXTPPropExchangeXMLNode load(TRUE, nullptr, "Root");
    ASSERT_TRUE(load.LoadFromString(store.GetXML()));
    load.SetCompactMode(TRUE);
    CRuntimeClass* back = nullptr;
    EXPECT_TRUE(load.ExchangeRuntimeClass("Class", back, nullptr));
    EXPECT_EQ(back, cls);
    CXTPPropExchangeXMLNode unknown(TRUE, nullptr, "Root");
    ASSERT_TRUE(unknown.LoadFromString("<Root Class=\"CNoSuch\"/>"));
    unknown.SetCompactMode(TRUE);
    EXPECT_FALSE(unknown.ExchangeRuntimeClass("Class", back, nullptr));
}

TEST(PropExchange, PutSectionCopiesANodeIntoAnother) {
    CXTPPropExchangeXMLNode group(TRUE, nullptr, "GroupDoc");
    ASSERT_TRUE(group.LoadFromString("<GroupDoc ID=\"1\"><View-0 Class=\"X\"/></GroupDoc>"));
    group.SetLoading(FALSE);
    group.SetCompactMode(TRUE);
    DWORD id = 508;
    PX_DWord(&group, "ID", id);
    CXTPPropExchangeXMLNode main(FALSE, nullptr, "VexoConfig");
    ASSERT_TRUE(main.PutSection(&group));
    EXPECT_EQ(main.GetXML(), "<VexoConfig><GroupDoc ID=\"508\"><View-0 Class=\"X\"/></GroupDoc></VexoConfig>");
}
