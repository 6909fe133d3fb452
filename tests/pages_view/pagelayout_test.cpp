// Page layouts in their layout-document form: what a layout document must
// hold to be read, the panes a layout writes, and the outline it draws.
#include "pages/records/pagelayout.h"

#include "win32/afxwin.h"
#include "win32/wndtest.h"
#include "zirevu/attrset.h"
#include "zirevu/xmldoc.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The tests take CPageLayout through its document form in both directions and then through its
// preview. ReadText parses a text and accepts it only when the layout can be read and is also
// valid; Panes supplies the pane elements for it. The write test reads its own output back into a
// second layout, and the preview test checks single pixels of a memory bitmap.
bool ReadText(const std::string& xml, CPageLayout& layout) {
    CXmlDoc doc;
    if (!doc.LoadString(xml.c_str())) return false;
    IAttrSetPtr root(CXmlAttrSet::Create(doc.GetRoot(), FALSE), false);
    return root && layout.Read(root) && layout.IsValid();
}

// Gives each pane a strip 28 wide: pane 0 spans 1 to 29 and pane 31 spans 931 to 959. Even a 33rd
// pane ends at 989, inside the width of 1000, so the 33-pane case tests the count and not the
// bounds.
std::string Panes(int count) {
    std::string s;
    for (int i = 0; i < count; ++i)
        s += "<Pane Index=\"" + std::to_string(i) + "\" Rect=\"" + std::to_string(i * 30 + 1) + ",1," +
             std::to_string(i * 30 + 29) + ",999\"/>";
    return s;
}

TEST(PageLayout, ALayoutDocumentIsReadOnlyWhenWhole) {
    const struct Case {
        const char* what;
        std::string xml;
        bool read;
    } cases[] = {
        {"one pane", "<Layout Version=\"100\"><Param Size=\"1000,1000\" PaneNo=\"1\"/>" + Panes(1) + "</Layout>", true},
        {"32 panes", "<Layout Version=\"100\"><Param Size=\"1000,1000\" PaneNo=\"32\"/>" + Panes(32) + "</Layout>", true},
        {"another version", "<Layout Version=\"101\"><Param Size=\"1000,1000\" PaneNo=\"1\"/>" + Panes(1) + "</Layout>",
         false},
        {"no version", "<Layout><Param Size=\"1000,1000\" PaneNo=\"1\"/>" + Panes(1) + "</Layout>", false},
        {"no panes", "<Layout Version=\"100\"><Param Size=\"1000,1000\" PaneNo=\"0\"/></Layout>", false},
        {"33 panes", "<Layout Version=\"100\"><Param Size=\"1000,1000\" PaneNo=\"33\"/>" + Panes(33) + "</Layout>", false},
        {"no width", "<Layout Version=\"100\"><Param Size=\"0,1000\" PaneNo=\"1\"/>" + Panes(1) + "</Layout>", false},
        {"a pane missing", "<Layout Version=\"100\"><Param Size=\"1000,1000\" PaneNo=\"2\"/>" + Panes(1) + "</Layout>",
         false},
        {"an empty pane", "<Layout Version=\"100\"><Param Size=\"1000,1000\" PaneNo=\"1\"/><Pane Index=\"0\" Rect=\"5,5,5,9\"/></Layout>",
         false},
        {"no parameters", "<Layout Version=\"100\">" + Panes(1) + "</Layout>", false},
    };
    for (const Case& c : cases) {
        // A new layout for each case, so that nothing read earlier can make a broken document
        // pass.
        CPageLayout layout;
        EXPECT_EQ(ReadText(c.xml, layout), c.read) << c.what;
    }
}

TEST(PageLayout, WritesOnePaneElementPerAreaAndReadsItBack) {
    CPageLayout layout;
    layout.SetSize(1000, 1000);
    layout.SetPaneCount(3);
    layout.SetPaneRect(0, CRect(1, 1, 499, 999));
    layout.SetPaneRect(1, CRect(501, 1, 999, 499));
    layout.SetPaneRect(2, CRect(501, 501, 999, 999));
    CXmlDoc doc;
    ASSERT_TRUE(doc.LoadString("<Layout/>"));
    {
        // The set is created with TRUE for writing and with FALSE where the tests only read. The
        // block lets go of it before the document is searched.
        IAttrSetPtr root(CXmlAttrSet::Create(doc.GetRoot(), TRUE), false);
        ASSERT_TRUE(layout.Write(root));
    }
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(doc.SelectSingleNode(("/Layout/Pane[@Index='" + std::to_string(i) + "']").c_str())) << i;
    // The indexes start at 0, so three panes end at 2 and an index of 3 would be one too many.
    EXPECT_FALSE(doc.SelectSingleNode("/Layout/Pane[@Index='3']"));
    CPageLayout back;
    IAttrSetPtr root(CXmlAttrSet::Create(doc.GetRoot(), FALSE), false);
    ASSERT_TRUE(back.Read(root));
    ASSERT_EQ(back.GetPaneCount(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(back.GetPaneRect(i), layout.GetPaneRect(i)) << i;
    EXPECT_EQ(back.GetSize(), CSize(1000, 1000));
}

TEST(PageLayout, ASinglePaneOutlineSitsOneBorderInsideTheTarget) {
    win32ui::EnsureTestApplication();
    CPageLayout layout;
    layout.SetSinglePane(1000, 1000);   // pane (1, 1, 999, 999)
    CDC mem;
    ASSERT_TRUE(mem.CreateCompatibleDC(nullptr));
    CBitmap bitmap;
    // The depth is given as 32 bits, because a bitmap made compatible with a fresh memory context
    // would be monochrome.
    ASSERT_TRUE(bitmap.CreateBitmap(120, 120, 1, 32, nullptr));
    CBitmap* old = mem.SelectObject(&bitmap);
    // Black differs from the white inside, so a pixel outside the target shows whether the preview
    // touched it.
    mem.FillSolidRect(0, 0, 120, 120, RGB(0, 0, 0));
    layout.DrawPreview(&mem, 10, 10, 110, 110);
    const COLORREF line = GetSysColor(COLOR_BTNSHADOW);
    // The largest edges are 999: the scale is 9.99 per pixel; the right and
    // bottom edges are pulled in by the border (998 / 9.99 = 99.9 -> 99).
    EXPECT_EQ(mem.GetPixel(10 + 50, 10 + 0), line) << "top edge at pane top 1 / 9.99 = 0";
    EXPECT_EQ(mem.GetPixel(10 + 0, 10 + 50), line) << "left edge";
    // The edge falls on 10 + 99 = 109, the last pixel before the target's end at 110.
    EXPECT_EQ(mem.GetPixel(10 + 99, 10 + 50), line) << "right edge";
    EXPECT_EQ(mem.GetPixel(10 + 50, 10 + 99), line) << "bottom edge";
    EXPECT_EQ(mem.GetPixel(10 + 50, 10 + 50), RGB(255, 255, 255)) << "the inside is white";
    EXPECT_EQ(mem.GetPixel(5, 5), RGB(0, 0, 0)) << "nothing outside the target";
    // The bitmap is declared after the context and so destroyed before it; it must no longer be
    // selected by then.
    mem.SelectObject(old);
}

} // namespace
