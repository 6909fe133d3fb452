// The resource check: both editions hold the same ids, and every id the
// program's code loads exists in both.
#include "resources/check.h"

#include <gtest/gtest.h>

using namespace sorvik::res;

TEST(ResourceCheck, BothEditionsHoldTheSameIds) {
    IdSet tw = BuiltInIds(Edition::Traditional), cn = BuiltInIds(Edition::Simplified);
    // CompareEditions looks for gaps in both directions, and Describe turns them into text so that
    // a failure names the ids.
    std::vector<Missing> missing = CompareEditions(tw, cn);
    EXPECT_TRUE(missing.empty()) << Describe(missing);
    // Two empty sets would compare as equal too, so these lines pin ids that have to be present,
    // one for each of four kinds, and a cursor id that has to be absent.
    EXPECT_TRUE(tw[Kind::String].count(60108));
    EXPECT_TRUE(tw[Kind::Dialog].count(371));
    EXPECT_TRUE(tw[Kind::Menu].count(2));
    EXPECT_TRUE(tw[Kind::Cursor].count(1470));
    EXPECT_FALSE(tw[Kind::Cursor].count(1471));
}

TEST(ResourceCheck, AnIdMissingFromOneEditionIsNamed) {
    // Each set lacks one id of the other: string 6 is only in tw and dialog 372 only in cn. The
    // two expected entries therefore cover both directions.
    IdSet tw{{Kind::String, {5, 6}}, {Kind::Dialog, {371}}};
    IdSet cn{{Kind::String, {5}}, {Kind::Dialog, {371, 372}}};
    std::vector<Missing> missing = CompareEditions(tw, cn);
    ASSERT_EQ(missing.size(), 2u);
    std::string text = Describe(missing);
    EXPECT_NE(text.find("string 6 missing from zh_CN"), std::string::npos) << text;
    EXPECT_NE(text.find("dialog 372 missing from zh_TW"), std::string::npos) << text;

    std::vector<ResourceRef> refs{{Kind::String, 5, "a.cpp:1"}, {Kind::String, 6, "a.cpp:2"}, {Kind::Menu, 9, "b.cpp:3"}};
    // String 5 is in both sets and gives no entry, string 6 is lacking in cn, and neither set has
    // a Menu key at all, so menu 9 is reported as missing from both.
    missing = CheckReferences(refs, tw, cn);
    text = Describe(missing);
    EXPECT_EQ(missing.size(), 2u) << text;
    EXPECT_NE(text.find("string 6 missing from zh_CN (used at a.cpp:2)"), std::string::npos) << text;
    EXPECT_NE(text.find("menu 9 missing from both (used at b.cpp:3)"), std::string::npos) << text;
}

TEST(ResourceCheck, UsesAreFoundInSourceText) {
    struct Case {
        const char* code;
        Kind kind;
        UINT id;
    } cases[] = {
        {"CString s; s.LoadString(60108);", Kind::String, 60108},
        {"text = CStrUtil::LoadResourceString(36075u);", Kind::String, 36075},
        {"qvShowMessage(this, 35042, MB_OK, path);", Kind::String, 35042},
        {"_qvSetErrCode(35059, \"\", \"\");", Kind::String, 35059},
        {"enum { IDD = 371 };", Kind::Dialog, 371},
        {"CDialog dlg(387);", Kind::Dialog, 387},
        {"HMENU m = ::LoadMenu(AfxGetResourceHandle(), MAKEINTRESOURCE(2));", Kind::Menu, 2},
        {"menu.LoadMenu(7015);", Kind::Menu, 7015},
        {"LoadAccelerators(h, MAKEINTRESOURCE(2))", Kind::Accelerators, 2},
        {"HICON i = LoadIcon(nullptr, MAKEINTRESOURCE(6545));", Kind::Icon, 6545},
        {"SetCursor(LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(992)));", Kind::Cursor, 992},
        {"bmp.LoadBitmap(10053);", Kind::Bitmap, 10053},
        {"::PlaySound(MAKEINTRESOURCE(825), AfxGetResourceHandle(), SND_RESOURCE | SND_ASYNC);", Kind::Sound, 825},
    };
    for (const Case& c : cases) {
        // A new list for each snippet, so that the count below speaks of this snippet alone.
        // ScanSource appends to the list it is given.
        std::vector<ResourceRef> refs;
        ScanSource(c.code, "x.cpp", refs);
        // This has to stop the test on failure, because the lines below read refs[0].
        ASSERT_EQ(refs.size(), 1u) << c.code;
        EXPECT_EQ(refs[0].kind, c.kind) << c.code;
        EXPECT_EQ(refs[0].id, c.id) << c.code;
        // The place is the given name and a line number counted from 1; each snippet is a single
        // line.
        EXPECT_EQ(refs[0].where, "x.cpp:1");
    }
    std::vector<ResourceRef> none;
    // None of these gives a literal id to check: a variable, a named constant, a number above the
    // 16-bit limit of 65535, and a sound given by file name.
    ScanSource("LoadString(id); LoadIcon(nullptr, IDI_WARNING); LoadString(70000); PlaySound(\"a.wav\", 0, 0);", "y.cpp", none);
    EXPECT_TRUE(none.empty());
}

TEST(ResourceCheck, EveryIdTheCodeLoadsExistsInBothEditions) {
    std::vector<ResourceRef> refs;
    // Only the folders listed here are scanned, so the ids used in a new source folder are checked
    // once its name is added.
    for (const char* part : {"platform", "tradesvc", "sim", "resources", "tools", "app", "common", "pages", "panes", "chart", "info", "trade"})
        ScanTree(std::string(SORVIK_SOURCE_DIR) + "/" + part, refs);
    std::vector<Missing> missing =
        CheckReferences(refs, BuiltInIds(Edition::Traditional), BuiltInIds(Edition::Simplified));
    EXPECT_TRUE(missing.empty()) << "resource ids used by the code but missing:\n" << Describe(missing);
}
